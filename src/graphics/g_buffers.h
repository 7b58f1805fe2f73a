#pragma once
// Creation and release of bitmaps; headers and buffers come from the memory pools.

#include "graphics/g_types.h"

constexpr U32 G_SCREEN_WIDTH = 800;
constexpr U32 G_SCREEN_HEIGHT = 480;

// Fills pBitmap (or a pool header when it is none) for u32Width x u32Height with both clip
// rectangles on the whole bitmap, then attaches pu32Buffer or, when none, an allocated buffer.
BITMAP* G_BUFFERS_pCreateBitmap(U32 u32Width, U32 u32Height, BITMAP* pBitmap, const U32* pu32Buffer);
BITMAP* G_BUFFERS_pCreateBitmapHeader(U32 u32Width, U32 u32Height, BITMAP* pBitmap);
U32* G_BUFFERS_pu32CreateBitmapBuffer(BITMAP* pBitmap, const U32* pu32Buffer);
// Only for bitmaps whose header and buffer G_BUFFERS_pCreateBitmap allocated.
void G_BUFFERS_vFreeBitmap(BITMAP* pBitmap);
void G_BUFFERS_vFreeBitmapBuffer(BITMAP* pBitmap);

BITMAP* G_BUFFERS_pCreateFullScreenBitmap(void);
void G_BUFFERS_vFreeFullScreenBitmap(BITMAP* pBitmap);
// 800 x 480 header without a buffer; the caller attaches a display page.
BITMAP* G_BUFFERS_pCreateFullScreenBitmapHeader(void);
void G_BUFFERS_vFreeFullScreenBitmapHeader(BITMAP* pBitmap);
