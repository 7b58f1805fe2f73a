#pragma once
// 32-bit RGBA and 16-bit RGB565 image blitters. Image row 0 (the bottom row) is drawn at the
// anchor's y. In 32-bit data a record (90, n & 255, n >> 8, 0) repeats the previous pixel n
// times within its row; in 16-bit run-length data FFFF followed by n repeats the row's last
// colour n times.

#include "graphics/g_types.h"

// Nothing unless the whole image lies inside the clip rectangle.
void G_IMAGE32_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft);
void G_IMAGE32_vPutBitmap(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft);
// Clipped per pixel; the drawing of RGBA icons.
void G_IMAGE32_vPutOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptLowerLeft);
// u8Top 1 keeps the lower rows up to the middle one, 2 the upper rows from it; u8Left 1 keeps
// the left columns up to the middle one, 2 the right ones from it; other values keep all.
void G_IMAGE32_vPut_Half(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U8 u8Top,
                         U8 u8Left);
// The lower fHightPercent of the rows and the left fwidthPercent of each row (fractions 0 to 1).
void G_IMAGE32_PART_vPutNew(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                            float fwidthPercent, float fHightPercent);
// Literal pixels only on one side of a line through pptCenter at u32RotatedAngle degrees.
void G_IMAGE32_PART_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                         const POINT* pptCenter, U32 u32RotatedAngle);
// Only the pixels inside the sector about archor from fStartAngle to fEndAngle (degrees; for
// direction 1, 0 lies left of the centre and 90 below it).
void G_IMAGE32_vPutCondition(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, POINT* archor, S32 direction);
// Rotation (radians, counter-clockwise) about pptRotateCenter, which lands on pptAnchor, with
// bilinear filtering. The data must have no run markers.
void G_IMAGE32_vPutRotated(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                           const POINT* pptRotateCenter, double dRotateAngle);
void G_IMAGE32_vPutRotatedOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle);

// 16-bit images, clipped per pixel.
void G_IMAGE_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft);
// Plain data (no run markers).
void G_IMAGE_PART_vPut(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                       float fHightPercent);
void G_IMAGE_PART_vPutNew(BITMAP* pDest, const IMAGE* pImage, const POINT* pptLowerLeft, float fwidthPercent,
                          float fHightPercent);
