#pragma once
// Palettes and 8-bit palette bitmaps of the lake chart library: find-or-add colours, remap colour
// indices between palettes, convert from and to BMP colour quads; create, clear, rotate-copy and
// load bitmaps. Pixels come from the library heap (cl_malloc.h); rows are stored bottom row first,
// exactly width bytes each.

#include "lakechart/cl_types.h"
#include "runtime/types.h"

// A palette entry of tiles and BMP files.
struct CL_RGBQUAD {
    U8 rgbBlue;
    U8 rgbGreen;
    U8 rgbRed;
    U8 rgbReserved;
};

struct ClPaletteBitmap {
    ClPalette palette;
    int width;
    int height;
    U8* pixels;  // width x height on the library heap; NULL: not valid
};

// Source index -> destination index while copying between palettes, and which are mapped.
struct ClColorIndexMap {
    U8 index[256];
    U8 mapped[32];
};
static_assert(sizeof(ClColorIndexMap) == 288, "the map is 288 bytes");

// The int colour 0x00BBGGRR of a quad.
inline int CL_iQuadColor(const CL_RGBQUAD& q) {
    return q.rgbRed | (q.rgbGreen << 8) | (q.rgbBlue << 16);
}

void PaletteCopy(ClPalette* dst, const ClPalette* src);
void PaletteClear(ClPalette* palette);
// The index of colour, added when new: 1, or 0 (index 0) when the palette is full.
int PaletteColorAdd(ClPalette* palette, int colour, int* index);
void PaletteMapInit(ClColorIndexMap* map);
// The destination index of srcIndex with colour: mapped already, found, or added; 0 without
// writing *dstPixel when the palette is full and the colour is new.
int PaletteColorIndexGet(ClPalette* palette, ClColorIndexMap* map, int colour, int srcIndex, U8* dstPixel);
void PaletteCopyFromRgbQuad(ClPalette* palette, const CL_RGBQUAD* quads, int n);
void PaletteCopyToRgbQuad(CL_RGBQUAD* quads, int n, const ClPalette* palette);

void BmInit(ClPaletteBitmap* bitmap);
// width x height uninitialised pixels with paletteSource's palette (an empty one for NULL): 1, or
// 0 with no pixels and zero size when the heap has no room or a size is below 1.
int BmCreate(ClPaletteBitmap* bitmap, int width, int height, const ClPalette* paletteSource);
// Frees the pixels; palette and size stay.
void BmDestroy(ClPaletteBitmap* bitmap);
void BmClear(ClPaletteBitmap* bitmap, int index);
int BmIsValid(const ClPaletteBitmap* bitmap);
// Fills dst (dstWidth x dstHeight, rows bottom first) with src turned by angle degrees about the
// source point (cx, cy); a destination pixel whose source lies outside src is left as it was.
void BmRotateCopy(const ClPaletteBitmap* src, int cx, int cy, int angle, U8* dst, int dstWidth,
                  int dstHeight);
// Reads an uncompressed 8-bit BMP file with a 40-byte information header: 0, clError_FileIo for a
// file that cannot be read or is of another form, clError_MemAlloc when the heap has no room. On
// failure the bitmap has no pixels.
ClError BmLoad(ClPaletteBitmap* bitmap, const char* path);
