#include "storage/u_hex.h"

#include <stdio.h>

#include <vector>

U8 U_HEX_u8Convert2ASCII(U8 u8Nibble) {
    u8Nibble &= 0x0F;
    return (U8)(u8Nibble < 10 ? '0' + u8Nibble : 'A' + u8Nibble - 10);
}

U8 U_HEX_u8Convert2Hex(U8 u8Char) {
    if (u8Char > '9') {
        if (u8Char >= 'a' && u8Char <= 'z') u8Char = (U8)(u8Char - 'a' + 'A');
        return (U8)(u8Char - 55);
    }
    return (U8)(u8Char - '0');
}

void U_HEX_v2ASCII(const U8* u8Input, U8* u8Output, U32 u32Count) {
    for (U32 i = 0; i < u32Count; i++) {
        *u8Output++ = U_HEX_u8Convert2ASCII((U8)(u8Input[i] >> 4));
        *u8Output++ = U_HEX_u8Convert2ASCII(u8Input[i]);
    }
}

void U_HEX_v2Hex(const U8* pInput, U8* pOutput, U32 u32Count) {
    for (U32 i = 0; i < u32Count; i++) {
        const U8 high = U_HEX_u8Convert2Hex(pInput[2 * i]);
        const U8 low = U_HEX_u8Convert2Hex(pInput[2 * i + 1]);
        pOutput[i] = (U8)(high * 16 + low);
    }
}

BOOLEAN U_HEX_bReadKeyFile(const char* pszPath, U8* pu8Key, U32 u32Bytes) {
    FILE* f = fopen(pszPath, "r");
    if (!f) return FALSE;
    std::vector<U8> text;
    int c;
    bool bad = false;
    while ((c = fgetc(f)) != EOF) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
            if (text.size() > 2 * (size_t)u32Bytes) break;
            text.push_back((U8)c);
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ':') {
            bad = true;
            break;
        }
    }
    fclose(f);
    if (bad || text.size() != 2 * (size_t)u32Bytes) return FALSE;
    U_HEX_v2Hex(text.data(), pu8Key, u32Bytes);
    return TRUE;
}
