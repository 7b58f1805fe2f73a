#pragma once
// The SHA-1 hash (FIPS 180-1) with an incremental context.

#include "runtime/types.h"

typedef struct _tag_SHA1_CTX {
    U32 H[5];  // chaining words; the digest after the final step, each most significant byte first
    U32 u32LengthLow;  // message length in bits
    U32 u32LengthHigh;
    U8 au8Block[64];
    int nIndex;  // bytes in au8Block
    BOOLEAN bComputed;
    BOOLEAN bCorrupted;  // too long a message, or input after the final step
} SHA1_CTX;

void U_SHA1_vReset(SHA1_CTX* pSha1);
void U_SHA1_vInput(SHA1_CTX* pSha1, const void* pvData, U32 u32Length);
// Pads and finishes once; returns bCorrupted (FALSE: H holds the digest).
BOOLEAN U_SHA1_bFinal(SHA1_CTX* pSha1);
void U_SHA1_vProcessBlock(SHA1_CTX* pSha1);
U32 U_SHA1_u32CircularShift(int nBits, U32 u32Word);
