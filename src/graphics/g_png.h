#pragma once
// Writes RGB565 pixels as an 8-bit RGB PNG file.

#include "graphics/g_types.h"

// Rows top first, pitch in pixels. FALSE when the file cannot be written.
BOOLEAN G_PNG_bWriteRGB565(const char* path, const U16* pixels, U32 u32Width, U32 u32Height, U32 u32Pitch);
// The whole logical bitmap.
BOOLEAN G_PNG_bWriteBitmap(const char* path, const BITMAP* pBitmap);
// Decodes a PNG held in memory (8-bit grey, RGB, RGBA or palette, not interlaced) into RGB565 rows
// top first: the picture's top-left part that fits u32Width x u32Height goes there, the rest of the
// area is left as it was. FALSE for anything else or damaged data (the area may be partly written).
BOOLEAN G_PNG_bDecodeRGB565(const U8* pData, size_t size, U16* pixels, U32 u32Width, U32 u32Height,
                            U32 u32Pitch);
// The same from a file.
BOOLEAN G_PNG_bReadRGB565(const char* path, U16* pixels, U32 u32Width, U32 u32Height, U32 u32Pitch);
