#pragma once
// The viewer of the 3D dataset library: position, view direction, field of view and the four side
// planes of the view frustum, the screen error and projection distance that steer refinement, the
// vertical exaggeration; and the frustum tests of tile and supertile boxes. All in fixed point:
// positions in damFixed, directions × 64, angles in 512ths of a turn.

#include "runtime/types.h"
#include "terrain/dam_types.h"

struct DamCamera {
    S32 position[3];
    S32 tileRelativePosition[3];
    S32 viewDirection[3];
    S32 halfFovH;
    S32 halfFovV;
    S32 plane[4][3];  // left, right, upper, lower; outward, scale 16
    S32 verticalExaggeration;
    S32 screenError;
    S32 projectionDistance;
    float lightDirection[3];
    float lightValue;
    S32 horizontalScale;  // 256 = 1.0
};

extern DamCamera gDamCamera;
extern S32 cosTable[512];
extern S32 sinTable[512];

void InitCosSinTables();
void DamCamera_DamCamera(DamCamera* camera);
void DamCamera_SetViewDirection(DamCamera* camera, float x, float y, float z);
DamCamera* DamCamera_SetLightDir(DamCamera* camera, float x, float y, float z);
S32 DamCamera_BoxIsInViewFrustum(const DamCamera* camera, const S32 centre[3], S32 hx, S32 hy, S32 hz,
                                 S32 maxDistance);
S32 DamCamera_TileIsInViewFrustum(DamCamera* camera, S32 tile, S32 maxDistance);
S32 DamCamera_SuperTileIsInViewFrustum(DamCamera* camera, S32 superTile, S32 maxDistance);
S32 DamCamera_GetTilesInViewFrustum(DamCamera* camera, S32 maxDistance, S32* out, S32 max);

// The library's camera setters and getters, on gDamCamera. A value that is not finite, or whose
// eighths do not fit an S32, leaves the stored value as it was.
void SetCameraPos(float x, float y, float z);
void SetCameraPos_Fix(S32 x, S32 y, S32 z);
void GetCameraPos(float* x, float* y, float* z);
void GetCameraPos_Fix(S32* x, S32* y, S32* z);
void SetCameraViewDirection(float x, float y, float z);
void GetCameraViewDirection(float* x, float* y, float* z);
void SetScreenError(float e);
float GetScreenError();
void SetFieldOfViewParams(float h, float v, S32 width);
void SetVerticalExageration(float e);
float GetVerticalExageration();
void SetLightDir(float x, float y, float z);
