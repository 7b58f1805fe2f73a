#pragma once
// 16.16 fixed-point maths; angles are degrees in the same form.

#include "runtime/types.h"

typedef S32 FIXED_POINT;

typedef struct {
    FIXED_POINT x;
    FIXED_POINT y;
    FIXED_POINT z;
} VECTOR_3D;

// To the nearest sixteenth of a degree.
FIXED_POINT U_FIXED_POINT_fpnSin(FIXED_POINT fpnAngle);
FIXED_POINT U_FIXED_POINT_fpnCos(FIXED_POINT fpnAngle);
// Eight significant fraction bits; 0 for 0 and below.
FIXED_POINT U_FIXED_POINT_fpnSqrt(FIXED_POINT fpnA);
FIXED_POINT U_FIXED_POINT_fpnVectorLength(const VECTOR_3D* pv3);
// The zero vector stays unnormalised.
void U_FIXED_POINT_vNormalizedCrossProduct(VECTOR_3D* pv3Result, const VECTOR_3D* pv3L,
                                           const VECTOR_3D* pv3R);
