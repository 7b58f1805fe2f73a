/*
 * Builds a lookup table at compile time and steps a 16-bit register through it byte by byte; the
 * caller holds the register between calls, so a long input can be fed in pieces.
 */
#include "base/u_crc16.h"

namespace {

struct CrcTable {
    U16 entry[256];
    constexpr CrcTable() : entry() {
        for (U32 i = 0; i < 256; i++) {
            U32 r = i << 8;
            // Bits above the low 16 pile up in r; the test ignores them and the cast below drops
            // them.
            for (int bit = 0; bit < 8; bit++) r = (r & 0x8000) ? (r << 1) ^ 0x1021 : r << 1;
            entry[i] = (U16)r;
        }
    }
};

constexpr CrcTable s_CRCTab;
static_assert(s_CRCTab.entry[1] == 0x1021 && s_CRCTab.entry[2] == 0x2042, "MSB-first table of 0x1021");

}  // namespace

U16 U_CRC16_u16CrcByte(U8 u8_DataByte, U16 u16_Crc) {
    // Register 0x0100 with byte 0x05 gives entry[1] ^ 0x0005 = 0x1024.
    return (U16)(s_CRCTab.entry[u16_Crc >> 8] ^ (U16)((u16_Crc << 8) | u8_DataByte));
}

void U_CRC16_vCrc16(U16* u16_Crc, const U8* u8_DataPtr, U16 u16_NumberBytes, BOOLEAN bInitCrcFlag) {
    if (bInitCrcFlag) *u16_Crc = 0;
    U16 crc = *u16_Crc;
    for (U16 i = 0; i < u16_NumberBytes; i++) crc = U_CRC16_u16CrcByte(u8_DataPtr[i], crc);
    *u16_Crc = crc;
}

void U_CRC16_vCrcU16HighLow(U16* u16_Crc, const U16* u16_DataPtr, BOOLEAN bInitCrcFlag) {
    if (bInitCrcFlag) *u16_Crc = 0;
    const U16 value = *u16_DataPtr;
    *u16_Crc = U_CRC16_u16CrcByte((U8)value, U_CRC16_u16CrcByte((U8)(value >> 8), *u16_Crc));
}
