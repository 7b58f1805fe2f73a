/*
 * Finds a brace-delimited message in a byte buffer and converts Bluetooth addresses between text
 * and BD_ADDR_t. The functions share no state, so a caller with a partial message simply asks
 * again once more bytes have arrived.
 */
#include "accessory/accessory_link.h"

#include <stdio.h>

BOOLEAN U_ACCESSORY_LINK_bCompleteMessage(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize) {
    *pnStartIndex = 0;
    *pnMessageSize = 0;
    if (!pu8Data || nDataSize <= 0) return FALSE;
    int start = 0;
    while (start < nDataSize && pu8Data[start] != '{') start++;
    if (start == nDataSize) return FALSE;
    *pnStartIndex = start;
    int depth = 0;
    // For "ab{x{y}}c" the start is 2, the depth returns to 0 at index 7 and the size is 6.
    for (int i = start; i < nDataSize; i++) {
        if (pu8Data[i] == '{') {
            depth++;
        } else if (pu8Data[i] == '}' && --depth == 0) {
            *pnMessageSize = i - start + 1;
            return TRUE;
        }
    }
    return FALSE;
}

BOOLEAN U_ACCESSORY_LINK_bReadAddress(const char* pcText, BD_ADDR_t* pAddress, BOOLEAN bKeepLowBits) {
    if (!pcText || !pAddress) return FALSE;
    U8 bytes[6];
    const char* p = pcText;
    for (int i = 0; i < 6; i++) {
        unsigned value = 0;
        int digits = 0;
        for (;; p++, digits++) {
            const char c = *p;
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else break;
            value = value * 16 + (unsigned)d;
            // Checked after each digit, so a long group cannot overflow: with bKeepLowBits "1A2"
            // becomes 0xA2.
            if (value > 0xFF) {
                if (!bKeepLowBits) return FALSE;
                value &= 0xFF;
            }
        }
        if (digits == 0) return FALSE;
        bytes[i] = (U8)value;
        if (i < 5) {
            // Stops at the terminator before p++ could step past it. Text after the sixth group is
            // not looked at.
            if (!*p) return FALSE;
            p++;
        }
    }
    // Written only once all six groups are read; a refused text leaves the address untouched.
    pAddress->BD_ADDR5 = bytes[0];
    pAddress->BD_ADDR4 = bytes[1];
    pAddress->BD_ADDR3 = bytes[2];
    pAddress->BD_ADDR2 = bytes[3];
    pAddress->BD_ADDR1 = bytes[4];
    pAddress->BD_ADDR0 = bytes[5];
    return TRUE;
}

void U_ACCESSORY_LINK_vWriteAddress(const BD_ADDR_t* pAddress, char* pcText, int nSize) {
    snprintf(pcText, (size_t)nSize, "%02X:%02X:%02X:%02X:%02X:%02X", pAddress->BD_ADDR5, pAddress->BD_ADDR4,
             pAddress->BD_ADDR3, pAddress->BD_ADDR2, pAddress->BD_ADDR1, pAddress->BD_ADDR0);
}
