// 16.16 fixed-point sine, cosine, square root and vector helpers.

#include "base/u_fixed_point.h"

#include <cmath>

namespace {

constexpr FIXED_POINT kOne = 65536;
constexpr U32 kDeg90 = 90u << 16;
constexpr U32 kDeg180 = 180u << 16;
constexpr U32 kDeg360 = 360u << 16;
// 90 * 16 steps plus one, so that both 0 and 90 degrees have an entry.
constexpr int kTableSize = 1441;

// sin(i/16 degree) in 16.16 for 0 to 90 degrees.
struct SIN_TABLE {
    FIXED_POINT value[kTableSize];
};

SIN_TABLE makeSinTable() {
    SIN_TABLE t;
    for (int i = 0; i < kTableSize; i++) {
        t.value[i] = (FIXED_POINT)std::lround(std::sin(i / 16.0 * (3.14159265358979323846 / 180.0)) * kOne);
    }
    return t;
}

const FIXED_POINT* fpnSinLookupTable() {
    static const SIN_TABLE s_table = makeSinTable();
    return s_table.value;
}

// Integer square root, two bits at a time from the top.
U64 u64IntegerSqrt(U64 value, int steps) {
    U64 root = 0, rem = 0;
    // Puts the 2 * steps operand bits at the top, where the loop takes them in pairs. steps must
    // be 1 to 32, since 0 would shift by 64.
    value <<= 64 - 2 * steps;
    for (int i = 0; i < steps; i++) {
        rem = (rem << 2) | (value >> 62);
        value <<= 2;
        // Appending a 1 bit to root r adds (2r + 1)² - (2r)² = 4r + 1 to the square.
        U64 trial = (root << 2) + 1;
        root <<= 1;
        if (rem >= trial) {
            rem -= trial;
            root |= 1;
        }
    }
    return root;
}

U64 u64SumOfSquares(S64 x, S64 y, S64 z) {
    // Each square is at most 2^62, so the sum of three still fits in 64 unsigned bits.
    return (U64)(x * x) + (U64)(y * y) + (U64)(z * z);
}

}  // namespace

FIXED_POINT U_FIXED_POINT_fpnSin(FIXED_POINT fpnAngle) {
    bool negative = fpnAngle < 0;
    // Negating as unsigned gives even the most negative angle a valid magnitude.
    U32 a = negative ? 0u - (U32)fpnAngle : (U32)fpnAngle;
    while (a > kDeg360) a -= kDeg360;
    if (a < kDeg180) {
        if (a > kDeg90) a = kDeg180 - a;
    } else {
        // The second half turn mirrors the first with the sign flipped: 210 degrees becomes 30 and
        // yields -32768. An exact 360 folds to 180, then to 0.
        a -= kDeg180;
        negative = !negative;
        if (a > kDeg90) a = kDeg180 - a;
    }
    // One table step is 4096 (a sixteenth of a degree) and 2048 rounds to the nearest; 90 degrees
    // reaches index 1440, the last.
    FIXED_POINT v = fpnSinLookupTable()[(a + 2048) >> 12];
    return negative ? -v : v;
}

FIXED_POINT U_FIXED_POINT_fpnCos(FIXED_POINT fpnAngle) {
    return U_FIXED_POINT_fpnSin((FIXED_POINT)((U32)fpnAngle + kDeg90));
}

FIXED_POINT U_FIXED_POINT_fpnSqrt(FIXED_POINT fpnA) {
    if (fpnA <= 0) return 0;
    // The root of a 16.16 value is short by a factor of 256: 4.0 is 262144, its root 512, and 512
    // << 8 is 131072, or 2.0.
    return (FIXED_POINT)(u64IntegerSqrt((U32)fpnA, 16) << 8);
}

FIXED_POINT U_FIXED_POINT_fpnVectorLength(const VECTOR_3D* pv3) {
    return (FIXED_POINT)u64IntegerSqrt(u64SumOfSquares(pv3->x, pv3->y, pv3->z), 32);
}

void U_FIXED_POINT_vNormalizedCrossProduct(VECTOR_3D* pv3Result, const VECTOR_3D* pv3L,
                                           const VECTOR_3D* pv3R) {
    // Built in a local, so the result may be the same object as either operand.
    VECTOR_3D v;
    v.x = (FIXED_POINT)((((S64)pv3L->y * pv3R->z) >> 16) - (((S64)pv3L->z * pv3R->y) >> 16));
    v.y = (FIXED_POINT)((((S64)pv3L->z * pv3R->x) >> 16) - (((S64)pv3L->x * pv3R->z) >> 16));
    v.z = (FIXED_POINT)((((S64)pv3L->x * pv3R->y) >> 16) - (((S64)pv3L->y * pv3R->x) >> 16));
    FIXED_POINT length = U_FIXED_POINT_fpnVectorLength(&v);
    if (length != 0) {
        // Scaling before dividing keeps the fraction: 3.0 over a length of 5.0 gives 39321, about
        // 0.6.
        v.x = (FIXED_POINT)((S64)v.x * kOne / length);
        v.y = (FIXED_POINT)((S64)v.y * kOne / length);
        v.z = (FIXED_POINT)((S64)v.z * kOne / length);
    }
    *pv3Result = v;
}
