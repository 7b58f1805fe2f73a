/*
 * Keeps 8-bit bitmaps with their palettes: it builds and converts palettes, allocates and frees
 * pixels, copies a bitmap rotated, and loads one from a BMP file. A pixel is one byte indexing the
 * palette, and rows follow each other without padding, bottom row first. Pixels live in the
 * library heap, and a null pixel pointer marks a bitmap as empty whatever its size fields say. A
 * bitmap must pass through BmInit, directly or by BmCreate or BmLoad, before BmDestroy may see it.
 */
#include "lakechart/cl_bitmap.h"

#include <stdio.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/qmk_coords.h"
#include "runtime/fs.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kColourTableBytes = 1024;

// Red sits in the low byte: 0x0000FF is pure red.
ClColor colourOf(int colour) {
    return {(unsigned char)(colour & 0xFF), (unsigned char)((colour >> 8) & 0xFF),
            (unsigned char)((colour >> 16) & 0xFF)};
}

bool sameColour(const ClColor& a, const ClColor& b) {
    return a.ucRed == b.ucRed && a.ucGreen == b.ucGreen && a.ucBlue == b.ucBlue;
}

// Assembles little-endian bytes one by one, so p needs no alignment. Each byte is widened to U32
// first, since shifting a high top byte as int would overflow.
S32 s32At(const U8* p) {
    return (S32)((U32)p[0] | (U32)p[1] << 8 | (U32)p[2] << 16 | (U32)p[3] << 24);
}

U16 u16At(const U8* p) {
    return (U16)(p[0] | p[1] << 8);
}

// Reads from offset 10 onwards, so the first ten bytes of head stay unset and must not be used.
// The bitmap's fields are filled only after the last read has succeeded; a failure leaves it empty
// and frees the pixels.
ClError loadFile(ClPaletteBitmap* bitmap, FILE* f) {
    U8 head[kFileHeaderBytes + kInfoHeaderBytes];
    long fileSize = -1;
    if (fseek(f, 0, SEEK_END) != 0 || (fileSize = ftell(f)) < 0 || fseek(f, 10, SEEK_SET) != 0 ||
        fread(head + 10, 1, sizeof head - 10, f) != sizeof head - 10)
        return clError_FileIo;
    const U8* info = head + kFileHeaderBytes;
    const U32 pixelOffset = (U32)s32At(head + 10);
    const S32 biSize = s32At(info), biWidth = s32At(info + 4), biHeight = s32At(info + 8);
    const U16 biBitCount = u16At(info + 14);
    const S32 biCompression = s32At(info + 16);
    const U32 biClrUsed = (U32)s32At(info + 32);
    // Only the one form this reader understands; any other would be read as garbage.
    if (biSize != kInfoHeaderBytes || biBitCount != 8 || biCompression != 0 || biWidth < 1 || biHeight == 0 ||
        biHeight < -0x7FFFFFFF || biClrUsed > 256)
        return clError_FileIo;
    const S64 width = biWidth, height = biHeight < 0 ? -(S64)biHeight : biHeight;
    // File rows are padded to a multiple of four: a width of 5 gives (-5) & 3 = 3, a stride of 8.
    const S64 stride = width + ((-width) & 3);
    // The last row may lack its padding. With width 5, height 2 and pixels at 1078, a file of 1091
    // bytes is enough.
    if ((S64)pixelOffset + stride * (height - 1) + width > fileSize) return clError_FileIo;
    const int colours = biClrUsed == 0 ? 256 : (int)biClrUsed;

    BmInit(bitmap);
    if (width * height > 0x7FFFFFFF || !cl_chkmalloc((size_t)(width * height))) return clError_MemAlloc;
    U8* pixels = static_cast<U8*>(cl_malloc((size_t)(width * height)));
    if (!pixels) return clError_MemAlloc;

    // A short colour table may end the file; only the quads in use must be there.
    CL_RGBQUAD quads[256];
    // For a short table this also reads bytes beyond it. They do no harm, because only the first
    // colours quads are used and the seek sets the position again.
    const size_t got = fread(quads, 1, kColourTableBytes, f);
    bool ok = got >= (size_t)colours * sizeof(CL_RGBQUAD) && fseek(f, (long)pixelOffset, SEEK_SET) == 0;
    for (S64 row = 0; ok && row < height; row++) {
        ok = fread(pixels + row * width, 1, (size_t)width, f) == (size_t)width &&
             (stride == width || row == height - 1 || fseek(f, (long)(stride - width), SEEK_CUR) == 0);
    }
    if (!ok) {
        cl_free(pixels);
        return clError_FileIo;
    }
    // A negative height means the file stores its top row first. Swapping from both ends turns it
    // bottom first: of five rows, 0 and 4 then 1 and 3 change places, and 2 stays.
    if (biHeight < 0) {
        U8* scratch = static_cast<U8*>(cl_malloc((size_t)width));
        if (scratch) {
            for (S64 top = 0, bottom = height - 1; top < bottom; top++, bottom--) {
                memcpy(scratch, pixels + top * width, (size_t)width);
                memcpy(pixels + top * width, pixels + bottom * width, (size_t)width);
                memcpy(pixels + bottom * width, scratch, (size_t)width);
            }
            cl_free(scratch);
        }
    }
    PaletteCopyFromRgbQuad(&bitmap->palette, quads, colours);
    bitmap->width = (int)width;
    bitmap->height = (int)height;
    bitmap->pixels = pixels;
    return clError_Success;
}

}  // namespace

void PaletteCopy(ClPalette* dst, const ClPalette* src) {
    memcpy(dst, src, sizeof *dst);
}

void PaletteClear(ClPalette* palette) {
    memset(palette, 0, sizeof *palette);
}

// Finds the colour or appends it, so a full palette still succeeds for a colour it has. Otherwise
// it returns 0 with index 0, which is also a valid entry: check the result, not the index.
int PaletteColorAdd(ClPalette* palette, int colour, int* index) {
    *index = 0;
    const ClColor c = colourOf(colour);
    const int n = palette->nColorCount;
    for (int i = 0; i < n && i < 256; i++) {
        if (sameColour(palette->colors[i], c)) {
            *index = i;
            return 1;
        }
    }
    if (n < 0 || n >= 256) return 0;
    palette->colors[n] = c;
    *index = n;
    palette->nColorCount = n + 1;
    return 1;
}

void PaletteMapInit(ClColorIndexMap* map) {
    memset(map, 0, sizeof *map);
}

// Translates a source pixel into the destination palette, searching once per source index and then
// answering from the map. Source index 10 is remembered in bit 2 of mapped[1]. Once mapped, colour
// is no longer looked at, so a map serves one pair of palettes and needs PaletteMapInit before
// another.
int PaletteColorIndexGet(ClPalette* palette, ClColorIndexMap* map, int colour, int srcIndex, U8* dstPixel) {
    if (srcIndex < 0 || srcIndex > 255) return 0;
    const U8 bit = (U8)(1u << (srcIndex & 7));
    if (map->mapped[srcIndex >> 3] & bit) {
        *dstPixel = map->index[srcIndex];
        return 1;
    }
    const ClColor c = colourOf(colour);
    int found = -1;
    for (int i = 0; i < palette->nColorCount && i < 256; i++) {
        if (sameColour(palette->colors[i], c)) {
            found = i;
            break;
        }
    }
    if (found < 0) {
        if (palette->nColorCount < 0 || palette->nColorCount >= 256) return 0;
        found = palette->nColorCount++;
        palette->colors[found] = c;
    }
    map->index[srcIndex] = (U8)found;
    map->mapped[srcIndex >> 3] |= bit;
    *dstPixel = (U8)found;
    return 1;
}

void PaletteCopyFromRgbQuad(ClPalette* palette, const CL_RGBQUAD* quads, int n) {
    const int count = n < 0 ? 0 : n > 256 ? 256 : n;
    palette->nColorCount = count;
    for (int i = 0; i < count; i++)
        palette->colors[i] = {quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue};
}

// Writes no more quads than the palette has colours; the rest of the caller's array keeps its
// contents.
void PaletteCopyToRgbQuad(CL_RGBQUAD* quads, int n, const ClPalette* palette) {
    const int count = n < palette->nColorCount ? n : palette->nColorCount;
    for (int i = 0; i < count && i < 256; i++) {
        const ClColor& c = palette->colors[i];
        quads[i] = {c.ucBlue, c.ucGreen, c.ucRed, 0};
    }
}

void BmInit(ClPaletteBitmap* bitmap) {
    memset(bitmap, 0, sizeof *bitmap);
}

// Drops any earlier pixel pointer without freeing it, so call BmDestroy first. paletteSource must
// not lie inside bitmap, which is zeroed before the copy. New pixels are not cleared.
int BmCreate(ClPaletteBitmap* bitmap, int width, int height, const ClPalette* paletteSource) {
    BmInit(bitmap);
    if (paletteSource) PaletteCopy(&bitmap->palette, paletteSource);
    if (width < 1 || height < 1) return 0;
    const U64 bytes = (U64)width * (U64)height;
    if (bytes > (size_t)-1 || !cl_chkmalloc((size_t)bytes)) return 0;
    bitmap->pixels = static_cast<U8*>(cl_malloc((size_t)bytes));
    if (!bitmap->pixels) return 0;
    bitmap->width = width;
    bitmap->height = height;
    return 1;
}

// Palette and size stay behind, which ClRenderChart uses to carry the palette over. The nulled
// pointer makes a second call do nothing.
void BmDestroy(ClPaletteBitmap* bitmap) {
    if (bitmap->pixels) cl_free(bitmap->pixels);
    bitmap->pixels = nullptr;
}

void BmClear(ClPaletteBitmap* bitmap, int index) {
    if (bitmap->pixels) memset(bitmap->pixels, index, (size_t)bitmap->width * (size_t)bitmap->height);
}

int BmIsValid(const ClPaletteBitmap* bitmap) {
    return bitmap->pixels ? 1 : 0;
}

// Walks the output and looks up the source pixel for each place, so rotation leaves no holes.
// Output pixels that fall outside the source keep what they held. At angle 0 with cx 10 and an
// output 4 wide, a row shows source columns 8 to 11.
void BmRotateCopy(const ClPaletteBitmap* src, int cx, int cy, int angle, U8* dst, int dstWidth,
                  int dstHeight) {
    if (!src->pixels || dstHeight <= 0 || dstWidth <= 0) return;
    const int a = -FxAngleFromDegrees(angle);
    const S64 c = FxCos(a), s = FxSin(a);
    const S64 halfW = dstWidth >> 1, halfH = dstHeight >> 1;
    const S64 w = src->width, h = src->height;
    // Source position of the first destination pixel, 8 fraction bits, x snapped to a pixel's middle.
    S64 rowX = (S64)cx * 256 + 128 - halfW * c + halfH * s;
    S64 rowY = (S64)cy * 256 + 128 - halfW * s - halfH * c;
    rowX = (rowX & ~(S64)255) + 128;
    // A column step moves by (c, s) in the source, a row step by the perpendicular (-s, c).
    for (int i = 0; i < dstHeight; i++, rowX -= s, rowY += c) {
        U8* out = dst + (size_t)i * (size_t)dstWidth;
        S64 x = rowX, y = rowY;
        for (int j = 0; j < dstWidth; j++, x += c, y += s) {
            const S64 px = x >> 8, py = y >> 8;
            // As unsigned, a negative coordinate becomes huge, so one comparison checks both
            // edges.
            if ((U64)px < (U64)w && (U64)py < (U64)h) out[j] = src->pixels[py * w + px];
        }
    }
}

// Overwrites bitmap without freeing it; on success the caller owns the pixels and releases them
// with BmDestroy.
ClError BmLoad(ClPaletteBitmap* bitmap, const char* path) {
    BmInit(bitmap);
    FILE* f = FS_pOpenCardFile(path, FS_CARD_LIST_BYTES);
    if (!f) return clError_FileIo;
    const ClError result = loadFile(bitmap, f);
    LS_fclose(f);
    return result;
}
