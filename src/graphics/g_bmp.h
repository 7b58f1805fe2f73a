#pragma once
// Bitmap-to-bitmap operations used to compose screens. Only G_BMP_vCopyPhysicalToLogical clips;
// the others expect rectangles inside both buffers.

#include "graphics/g_types.h"

// Means "no transparent colour" to G_BMP_vCopyPhysicalToLogical.
constexpr COLOR G_BMP_NO_TRANSPARENCY = 0xFFFE;

// Fills the whole buffer, padding included.
void G_BMP_vSet(const BITMAP* pDest, const COLOR color);
// For every row of the source, u32Length pixels from element pixSource + row x source pitch to
// element pixDestination + row x destination pitch.
void G_BMP_vCopyRegion(BITMAP* pbitmapSource, BITMAP* pbitmapDestination, PIXEL pixSource,
                       PIXEL pixDestination, U32 u32Length);
// The block whose top-left corner is physical pSrc goes to the logical rectangle whose
// bottom-left corner is pLogicalDest; pixels equal to colorTransparency are skipped.
void G_BMP_vCopyPhysicalToLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest,
                                  const BITMAP* pSrcBitmap, const POINT* pSrc, U32 u32Width, U32 u32Height,
                                  const COLOR colorTransparency);
void G_BMP_vPlaceLogicalOnLogical(const BITMAP* pDestBitmap, const POINT* pLogicalDest,
                                  const BITMAP* pSrcBitmap, const POINT* pLogicalSrc, U32 u32Width,
                                  U32 u32Height);
