#pragma once
// Inside the software 3D renderer: the point transform and outcodes shared by vertex processing and
// rasterisation.

#include "charttask/ts_defines.h"
#include "charttask/ts_matrix.h"

// A transformed point, kept in 64 bits for the comparisons.
struct tsClipPoint {
    i64 X, Y, Z, W;
};

// (a, b, d) are the renderer axes (east, down, north) in the unit; products and sums wrap modulo 2^64
// as the machine's 64-bit arithmetic does.
inline i64 tsClip_Column(const tsMatrix& m, int c, i64 a, i64 b, i64 d) {
    const u64 sum = static_cast<u64>(a) * static_cast<u64>(m.m[0][c]) +
                    static_cast<u64>(b) * static_cast<u64>(m.m[1][c]) +
                    static_cast<u64>(d) * static_cast<u64>(m.m[2][c]);
    return (static_cast<i64>(sum) >> 16) + m.m[3][c];
}

inline tsClipPoint tsClip_Transform(const tsMatrix& m, i64 a, i64 b, i64 d) {
    return {tsClip_Column(m, 0, a, b, d), tsClip_Column(m, 1, a, b, d), tsClip_Column(m, 2, a, b, d),
            tsClip_Column(m, 3, a, b, d)};
}

// Outcode bits of a transformed point; a zero w gives TS_CLIP_WZERO alone.
inline u32 tsClip_Outcode(const tsClipPoint& c) {
    if (c.W == 0) return TS_CLIP_WZERO;
    u32 code = 0;
    if (c.Y < -c.W) code |= TS_CLIP_TOP;
    if (c.Y > c.W) code |= TS_CLIP_BOTTOM;
    if (c.X < -c.W) code |= TS_CLIP_LEFT;
    if (c.X > c.W) code |= TS_CLIP_RIGHT;
    if (c.Z < 0) code |= TS_CLIP_NEAR;
    if (c.Z > c.W) code |= TS_CLIP_FAR;
    return code;
}
