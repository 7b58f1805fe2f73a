#include "storage/u_crcst.h"

namespace {

struct CrcTable {
    U32 entry[256];
    constexpr CrcTable() : entry() {
        for (U32 i = 0; i < 256; i++) {
            U32 r = i << 24;
            for (int bit = 0; bit < 8; bit++) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            entry[i] = r;
        }
    }
};

constexpr CrcTable s_au32CrcTable;
static_assert(s_au32CrcTable.entry[1] == 0x04C11DB7u, "MSB-first table of 0x04C11DB7");

}  // namespace

U32 U_CRCST_u32Calc(U32 u32Crc, const U32* pu32Data, int nLen) {
    U32 crc = u32Crc;
    for (int i = 0; i < nLen; i++) {
        U32 w = pu32Data[i];
        for (int k = 0; k < 4; k++) {
            crc = s_au32CrcTable.entry[(crc ^ w) >> 24] ^ (crc << 8);
            w <<= 8;
        }
    }
    return crc;
}
