#pragma once
// Putting the live depth and bottom maps into the chart image: colour lookups built from the depth
// palette, rotating blitters (bilinear when the chart is turned) and transparency blending.

#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"
#include "livemap/u_mapgenerator_overlay.h"

// Depth-layer lookups: opacity 0..256, RGB565 colours, and 8-bit components premultiplied by
// each entry's opacity. Filled by T_NAV_vUpdateZQLNeonColorPaletteVector.
extern U16 s_u16QuarvisTransparency;
extern COLOR s_QuarvisNeonLookup[32];
extern U8 s_QuarvisNeonLookupRed[32];
extern U8 s_QuarvisNeonLookupGreen[32];
extern U8 s_QuarvisNeonLookupBlue[32];

void T_NAV_vUpdateZQLNeonColorPaletteVector(const Union_CLR* pZQLPalette, int s32ValidColorNum);

// Rotates the depth image by dRotateAngle (radians) about the clip centre, where the image point
// (dScrCenterPixX, dScrCenterPixY) lands; only the screen box of the valid-data frame is scanned.
// TRUE when a pixel of the map was put on the screen.
BOOLEAN vPutRotatedZQL_V2(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, int s32ScreenClipXLeft,
                          int s32ScreenClipYBottom, int s32ScreenClipWidth, int s32ScreenClipHeight,
                          const ZQL_OVERLAY* pZqlOverlay);

// The bottom image, dScale grid cells per pixel, rotated likewise; TRUE as above.
BOOLEAN vPutRotatedBT(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, int s32ScreenClipXLeft,
                      int s32ScreenClipYBottom, int s32ScreenClipWidth, int s32ScreenClipHeight,
                      const BT_OVERLAY* pBtOverlay);

// View-relative Mercator point to pixels in place; nPixelsPerMMM has 20 fraction bits.
void U_NAV_vConvertMMToPixelZQL(POINT* pPoint, int nPixelsPerMMM, int offsetX, int offsetY);
void U_NAV_vConvertMMToPixelZQLRotation(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, int nPixelsPerMMM,
                                        int offsetX, int offsetY);
