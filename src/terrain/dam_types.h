#pragma once
// Records, units and conversions the 3D dataset library shares with its caller, and its zlib
// wrappers. Inside the library every length and height is a damFixed: eighths of a dataset unit.

#include <string.h>

#include "runtime/types.h"

typedef S32 damFixed;

struct DamRect {
    double x0, y0, x1, y1;  // west, south, east, north
};
struct DamRectFix {
    damFixed x0, y0, x1, y1;
};
struct DamTextureInfo {
    S32 width, height, bytesPerPixel, present;
};
struct DamTexture {
    U32 id;
    U32 width;
    U32 height;
    U8* image;
    U8 bytesPerPixel;
};
struct IPoint3d {
    S32 x, y, z;
};

// Coordinate modes of the calls that take one.
enum { DAM_COORD_WORLD = 0, DAM_COORD_DATASET = 1, DAM_COORD_W3D = 3 };

// To the nearest eighth, halves upward (in single precision, as the tables were built). The caller
// must pass a finite value whose sixteenfold fits an S32.
damFixed FIX(double v);
float UNFIX(damFixed n);
S32 ROUND(double x);
// True when FIX is defined for v (finite, and 16 × v within S32).
inline bool DamFixable(double v) {
    // Exactly the values whose single-precision sixteenfold, plus the 1 of FIX, fits an S32:
    // single precision rounds everything above 134217716 or at -134217724 and below out of range.
    // NaN fails both tests. Tables of boxes are checked at once, hence no branches.
    return (v > -134217724.0) & (v <= 134217716.0);
}

// zlib's compress2 / uncompress. dstLength holds dst's capacity on entry and the produced length on
// return; on failure it keeps its entry value.
int Zipper_EncodeData(const U8* src, U32 srcLength, U8* dst, U32* dstLength, int level);
int Zipper_DecodeData(const U8* src, U32 srcLength, U8* dst, U32* dstLength);

// Little-endian fields of the dataset files, at any alignment.
inline U16 DamGetU16(const U8* p) { return (U16)(p[0] | (p[1] << 8)); }
inline U32 DamGetU32(const U8* p) {
    return (U32)p[0] | ((U32)p[1] << 8) | ((U32)p[2] << 16) | ((U32)p[3] << 24);
}
inline S32 DamGetS32(const U8* p) { return (S32)DamGetU32(p); }
inline float DamGetF32(const U8* p) {
    U32 u = DamGetU32(p);
    float f;
    memcpy(&f, &u, 4);
    return f;
}
inline double DamGetF64(const U8* p) {
    U64 u = (U64)DamGetU32(p) | ((U64)DamGetU32(p + 4) << 32);
    double d;
    memcpy(&d, &u, 8);
    return d;
}
