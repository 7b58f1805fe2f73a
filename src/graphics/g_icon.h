#pragma once
// Icons: RGBA pictures drawn by the image code, or 4-bit palette pictures in one of five forms
// drawn through a put-pixel function (which gives the quarter turns). 4-bit pixel v is drawn in
// colour v of the icon palette.

#include "graphics/g_types.h"

void G_ICON_vPut(BITMAP* pDest, const ICON* pIcon, const POINT* pptLowerLeft);
// An RGBA icon draws nothing here; values outside 1 to 3 mean no rotation.
void G_ICON_vPutRotated(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor, G_ICON_ROTATION eRotation);
// RGBA icons turn freely (counter-clockwise) about pptRotateCenter; palette icons take the
// nearest quarter turn (clockwise for a positive angle) about pptAnchor.
void G_ICON_vPutRotatedAngle(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                             const POINT* pptRotateCenter, double dRotateAngle);
// Calls pPutPixel for every visible pixel of a palette icon, top row first.
void G_ICON_vDecompressAndPutIndirect(BITMAP* pDest, const ICON* pIcon, const POINT* pptAnchor,
                                      G_ICON_PUT_PIXEL_FUNCTION* pPutPixel, void* vpOther);
U32 G_ICON_u32GetWidth(const ICON* pIcon);
U32 G_ICON_u32GetHeight(const ICON* pIcon);
// Sixteen colours; set at platform set-up to entry 80 of the colour table.
void G_ICON_vSetIconPalette(const COLOR* pcolorTable);

G_ICON_PUT_PIXEL_FUNCTION G_ICON_vRot0PutPixel;
G_ICON_PUT_PIXEL_FUNCTION G_ICON_vRot90PutPixel;
G_ICON_PUT_PIXEL_FUNCTION G_ICON_vRot180PutPixel;
G_ICON_PUT_PIXEL_FUNCTION G_ICON_vRot270PutPixel;
