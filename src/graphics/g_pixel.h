#pragma once
// Single pixels in logical (y up from the bottom row) and physical (row down from the top)
// coordinates. These are the inner step of most primitives, so they are inline.

#include "graphics/g_types.h"

// Element of logical (x, y); no clipping.
inline U16* G_PIXEL_pu16Logical(const BITMAP* pBitmap, PIXEL nX, PIXEL nY) {
    return reinterpret_cast<U16*>(pBitmap->pBuffer) + nX +
           (ptrdiff_t)pBitmap->__u32PixelWidthOfBuffer * (pBitmap->pixels_high_full_screen - 1 - nY);
}

// Element of physical (x, row); no clipping.
inline U16* G_PIXEL_pu16Physical(const BITMAP* pBitmap, PIXEL nX, PIXEL nRow) {
    return reinterpret_cast<U16*>(pBitmap->pBuffer) + nX + (ptrdiff_t)pBitmap->__u32PixelWidthOfBuffer * nRow;
}

inline bool G_PIXEL_bInClip(const BITMAP* pBitmap, PIXEL nX, PIXEL nY) {
    return nX >= pBitmap->s32ClipLeft && nX <= pBitmap->s32ClipRight && nY >= pBitmap->s32ClipBottom &&
           nY <= pBitmap->s32ClipTop;
}

// u8Alpha is the weight of the pixel already there: 0 gives color, 255 leaves 1/256 of it.
inline COLOR G_PIXEL_colorBlend(COLOR color, COLOR existing, U8 u8Alpha) {
    const U32 a = u8Alpha, na = 256 - a;
    U32 r = ((G_COLOR_u32Red(color) * na + G_COLOR_u32Red(existing) * a) >> 8) & 0x1F;
    U32 g = ((G_COLOR_u32Green(color) * na + G_COLOR_u32Green(existing) * a) >> 8) & 0x3F;
    U32 b = ((G_COLOR_u32Blue(color) * na + G_COLOR_u32Blue(existing) * a) >> 8) & 0x1F;
    return (COLOR)((r << 11) | (g << 5) | b);
}

inline void G_PIXEL_vPut(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color) {
    if (G_PIXEL_bInClip(pDest, nX, nY)) *G_PIXEL_pu16Logical(pDest, nX, nY) = color;
}

inline void G_PIXEL_vPutAlpha(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color, U8 u8Alpha) {
    if (!G_PIXEL_bInClip(pDest, nX, nY)) return;
    U16* p = G_PIXEL_pu16Logical(pDest, nX, nY);
    *p = u8Alpha ? G_PIXEL_colorBlend(color, *p, u8Alpha) : color;
}

inline void G_PIXEL_vPutDirect(const BITMAP* pDest, PIXEL nX, PIXEL nY, COLOR color) {
    *G_PIXEL_pu16Physical(pDest, nX, nY) = color;
}

inline COLOR G_PIXEL_colorGetPhysicalPixel(const BITMAP* pSrc, PIXEL nX, PIXEL nY) {
    return *G_PIXEL_pu16Physical(pSrc, nX, nY);
}
