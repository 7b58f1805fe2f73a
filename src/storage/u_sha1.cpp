/*
 * Hashes a message given in pieces of any length. U_SHA1_vReset comes first, then U_SHA1_vInput as
 * often as needed, then U_SHA1_bFinal; all progress is in the context, so separate contexts do not
 * affect each other.
 */
#include "storage/u_sha1.h"

#include <string.h>

void U_SHA1_vReset(SHA1_CTX* pSha1) {
    pSha1->u32LengthLow = 0;
    pSha1->u32LengthHigh = 0;
    pSha1->nIndex = 0;
    pSha1->H[0] = 0x67452301u;
    pSha1->H[1] = 0xEFCDAB89u;
    pSha1->H[2] = 0x98BADCFEu;
    pSha1->H[3] = 0x10325476u;
    pSha1->H[4] = 0xC3D2E1F0u;
    pSha1->bComputed = FALSE;
    pSha1->bCorrupted = FALSE;
}

U32 U_SHA1_u32CircularShift(int nBits, U32 u32Word) {
    // A count of 0 is returned apart, because shifting a 32-bit word by 32 is undefined.
    nBits &= 31;
    return nBits ? (u32Word << nBits) | (u32Word >> (32 - nBits)) : u32Word;
}

void U_SHA1_vProcessBlock(SHA1_CTX* pSha1) {
    static const U32 K[4] = {0x5A827999u, 0x6ED9EBA1u, 0x8F1BBCDCu, 0xCA62C1D6u};
    U32 W[80];
    for (int t = 0; t < 16; t++) {
        const U8* p = pSha1->au8Block + 4 * t;
        // Built by shifts, so the byte order of the processor does not matter.
        W[t] = ((U32)p[0] << 24) | ((U32)p[1] << 16) | ((U32)p[2] << 8) | p[3];
    }
    for (int t = 16; t < 80; t++)
        W[t] = U_SHA1_u32CircularShift(1, W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16]);
    U32 A = pSha1->H[0], B = pSha1->H[1], C = pSha1->H[2], D = pSha1->H[3], E = pSha1->H[4];
    for (int t = 0; t < 80; t++) {
        U32 f;
        if (t < 20)
            f = (B & C) | (~B & D);
        else if (t < 40 || t >= 60)
            f = B ^ C ^ D;
        else
            f = (B & C) | (B & D) | (C & D);
        const U32 temp = U_SHA1_u32CircularShift(5, A) + f + E + W[t] + K[t / 20];
        E = D;
        D = C;
        C = U_SHA1_u32CircularShift(30, B);
        B = A;
        A = temp;
    }
    pSha1->H[0] += A;
    pSha1->H[1] += B;
    pSha1->H[2] += C;
    pSha1->H[3] += D;
    pSha1->H[4] += E;
    // The next byte starts a new block; U_SHA1_bFinal also relies on this after its extra block.
    pSha1->nIndex = 0;
}

void U_SHA1_vInput(SHA1_CTX* pSha1, const void* pvData, U32 u32Length) {
    if (pSha1->bComputed) {
        pSha1->bCorrupted = TRUE;
        return;
    }
    if (pSha1->bCorrupted) return;
    const U8* p = static_cast<const U8*>(pvData);
    for (U32 i = 0; i < u32Length; i++) {
        pSha1->au8Block[pSha1->nIndex++] = p[i];
        pSha1->u32LengthLow += 8;
        // The length grows in steps of 8, so it meets 0 exactly when it wraps, after 512 MiB.
        if (pSha1->u32LengthLow == 0) {
            pSha1->u32LengthHigh++;
            if (pSha1->u32LengthHigh == 0) {
                pSha1->bCorrupted = TRUE;
                return;
            }
        }
        // A full block is processed at once, so nIndex is below 64 between calls and the final
        // 0x80 has room.
        if (pSha1->nIndex == 64) U_SHA1_vProcessBlock(pSha1);
    }
}

BOOLEAN U_SHA1_bFinal(SHA1_CTX* pSha1) {
    if (pSha1->bComputed || pSha1->bCorrupted) return pSha1->bCorrupted;
    pSha1->au8Block[pSha1->nIndex++] = 0x80;
    // The length needs the last 8 bytes. A 60-byte remainder makes nIndex 61, so this block is
    // filled with zeros and the length goes into another; 55 bytes make 56 and still fit.
    if (pSha1->nIndex > 56) {
        memset(pSha1->au8Block + pSha1->nIndex, 0, 64 - pSha1->nIndex);
        U_SHA1_vProcessBlock(pSha1);
    }
    memset(pSha1->au8Block + pSha1->nIndex, 0, 56 - pSha1->nIndex);
    const U32 words[2] = {pSha1->u32LengthHigh, pSha1->u32LengthLow};
    for (int w = 0; w < 2; w++)
        for (int k = 0; k < 4; k++) pSha1->au8Block[56 + 4 * w + k] = (U8)(words[w] >> (24 - 8 * k));
    U_SHA1_vProcessBlock(pSha1);
    pSha1->bComputed = TRUE;
    return pSha1->bCorrupted;
}
