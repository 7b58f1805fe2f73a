#pragma once
// Fixed-point 4 x 4 matrices of the software 3D renderer. Elements are 16.16 (0x10000 = 1.0) held in
// 64 bits, row-major; points are row vectors multiplied on the left (p' = p x M), the translation
// in row 3. Angles are unsigned, 0x40000 a turn; only the low 18 bits count.

#include "charttask/ts_types.h"

typedef struct _tsMatrix {
    i64 m[4][4];
} tsMatrix;

// Quarter sine wave at steps of 90/1024 degrees, 16384 = 1.0 (entries 0..1024).
extern const i16 SinTab[1025];

// pSinCos[0] = sine, pSinCos[1] = cosine of the angle, each a SinTab entry << 16 (0x40000000 = 1.0);
// no interpolation.
void tsMatrix_Trig(i32 angle, i32* pSinCos);
void tsMatrix_Identity(tsMatrix* pMatrix);
// out = B x A: B applied first, then A. out must differ from both inputs.
void tsMatrix_Multiply(tsMatrix* pOut, const tsMatrix* pA, const tsMatrix* pB);
// View matrix: translate by the centre (x, y, z), then yaw, then pitch; roll is not used. The
// translation stays in the centre's units.
void tsMatrix_Set(tsMatrix* pMatrix, i32 yaw, i32 pitch, i32 roll, const i32 centre[3]);
// Projection matrix for a vertical field of view in degrees; z' = 0 on the near plane, z' = w on the
// far one; elements truncated toward zero.
void tsMatrix_SetFOV(tsMatrix* pMatrix, float fov, float ratio, float zNear, float zFar);
// Adds x, y, z to row 3.
void tsMatrix_Translatex(tsMatrix* pMatrix, i32 x, i32 y, i32 z);
// Each element x 2^-16, row-major.
void tsMatrix_ToFloat(float* pOut16, const tsMatrix* pMatrix);
// The low 32 bits of each element, row-major.
void tsMatrix_ToFix(i32* pOut16, const tsMatrix* pMatrix);
