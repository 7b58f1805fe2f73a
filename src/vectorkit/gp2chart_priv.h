#pragma once
// Helpers shared by the chart database modules.

#include <math.h>

#include "vectorkit/ch_read.h"
#include "vectorkit/gp2chart.h"

namespace ch2 {

// A double as an integer, truncated toward zero; values beyond the 32-bit range (card data can make
// them) saturate and NaN gives 0, where a plain conversion would be undefined.
inline S32 s32Trunc(double d) {
    if (!(d == d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return (-2147483647 - 1);
    return (S32)d;
}

// Stored as single precision, kept as a double. The narrowing goes through memory: at -O3 GCC 12's
// vectoriser packed two of these products into one vector multiply and dropped the round trip, so
// the optimised build kept the doubles (a map's left edge in degrees, among others).
inline double dSingle(double d) {
    volatile float f = (float)d;
    return f;
}

// 32-bit sums and differences that wrap instead of overflowing.
inline S32 s32Add(S32 a, S32 b) {
    return (S32)((U32)a + (U32)b);
}
inline S32 s32Sub(S32 a, S32 b) {
    return (S32)((U32)a - (U32)b);
}
// A 64-bit value wrapped to 32 bits.
inline S32 s32Wrap(S64 v) {
    return (S32)(U32)(U64)v;
}

// Arithmetic shifts that stay defined for any count: right by up to 31, left (of the bits) by up to
// 31 and 0 beyond.
inline S32 s32ShiftRight(S32 v, S32 n) {
    if (n <= 0) return v;
    return v >> (n > 31 ? 31 : n);
}
inline S32 s32ShiftLeft(S32 v, S32 n) {
    if (n <= 0) return v;
    if (n > 31) return 0;
    return (S32)((U32)v << n);
}

// Bytes from the cursor's address to the end of its record; 0 when the cursor is past it.
inline U32 u32Left(const RECORDCONTEXT2* r) {
    const U32 at = r->sChartContext.Address;
    return at < r->ulNextRecordAddress ? r->ulNextRecordAddress - at : 0;
}
// Whether n more bytes at the cursor stay within its record.
inline bool bFits(const RECORDCONTEXT2* r, U64 n) {
    return r->sChartContext.Address <= r->ulNextRecordAddress && n <= u32Left(r);
}

inline SLONG slReadSigned(CHARTCONTEXT2* c) {
    return (SLONG)ch2_ReadLong(c);
}

}  // namespace ch2
