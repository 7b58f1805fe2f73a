#include "storage/u_ccittcrc.h"

U16 ccittcrc_Update(const U8* data, U16 length, U16 crc) {
    U16 c = crc;
    for (U16 i = 0; i < length; i++) {
        c = (U16)((c >> 8) | (c << 8));
        c ^= data[i];
        c ^= (U16)((c & 0xFF) >> 4);
        c ^= (U16)(c << 12);
        c ^= (U16)((c & 0xFF) << 5);
    }
    return c;
}

U16 ccittcrc_Calculate(const U8* data, U16 length) {
    return ccittcrc_Update(data, length, 0xFFFF);
}
