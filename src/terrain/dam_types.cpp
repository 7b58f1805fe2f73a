/*
 * Converts between doubles and eighths of a unit, rounds to integers, and passes buffers through
 * zlib.
 */
#include "terrain/dam_types.h"

#include <math.h>
#include <string.h>
#include <zlib.h>

damFixed FIX(double v) {
    if (v == 0) return 0;
    float f = (float)v;
    S32 t = (S32)(f * 16.0f);
    // Halves sixteenths: 1.3 gives 20, then 21 >> 1 = 10, which UNFIX turns into 1.25.
    return (S32)((U32)t + 1u) >> 1;
}

float UNFIX(damFixed n) {
    if (n == 0) return 0;
    return (float)n / 8.0f;
}

// Halves go away from zero: 2.5 gives 3, -2.5 gives -3.
S32 ROUND(double x) { return x > 0 ? (S32)(x + 0.5) : (S32)(x - 0.5); }

int Zipper_EncodeData(const U8* src, U32 srcLength, U8* dst, U32* dstLength, int level) {
    uLongf n = *dstLength;
    int rc = compress2(dst, &n, src, srcLength, level);
    if (rc == Z_OK) *dstLength = (U32)n;
    return rc;
}

int Zipper_DecodeData(const U8* src, U32 srcLength, U8* dst, U32* dstLength) {
    uLongf n = *dstLength;
    int rc = uncompress(dst, &n, src, srcLength);
    // zlib reports what it wrote even on failure; the caller's length stays its capacity.
    if (rc == Z_OK) *dstLength = (U32)n;
    return rc;
}
