#pragma once
// Writes RGB565 pixels as an 8-bit RGB PNG file.

#include "graphics/g_types.h"

// Rows top first, pitch in pixels. FALSE when the file cannot be written.
BOOLEAN G_PNG_bWriteRGB565(const char* path, const U16* pixels, U32 u32Width, U32 u32Height, U32 u32Pitch);
// The whole logical bitmap.
BOOLEAN G_PNG_bWriteBitmap(const char* path, const BITMAP* pBitmap);
