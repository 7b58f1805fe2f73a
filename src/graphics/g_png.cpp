#include "graphics/g_png.h"

#include <stdio.h>
#include <zlib.h>

#include <vector>

#include "graphics/g_pixel.h"

namespace {

void putU32(std::vector<U8>& out, U32 v) {
    out.push_back((U8)(v >> 24));
    out.push_back((U8)(v >> 16));
    out.push_back((U8)(v >> 8));
    out.push_back((U8)v);
}

void chunk(std::vector<U8>& out, const char* type, const U8* data, size_t n) {
    putU32(out, (U32)n);
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (n) out.insert(out.end(), data, data + n);
    putU32(out, (U32)crc32(0, out.data() + start, (uInt)(n + 4)));
}

// Channels widened with their top bits repeated, so that 31 and 63 become 255.
inline U8 widen5(U32 v) {
    return (U8)((v << 3) | (v >> 2));
}
inline U8 widen6(U32 v) {
    return (U8)((v << 2) | (v >> 4));
}

}  // namespace

BOOLEAN G_PNG_bWriteRGB565(const char* path, const U16* pixels, U32 u32Width, U32 u32Height, U32 u32Pitch) {
    std::vector<U8> raw;
    raw.reserve((size_t)(u32Width * 3 + 1) * u32Height);
    for (U32 r = 0; r < u32Height; r++) {
        raw.push_back(0);  // no filter
        const U16* row = pixels + (size_t)r * u32Pitch;
        for (U32 x = 0; x < u32Width; x++) {
            raw.push_back(widen5(G_COLOR_u32Red(row[x])));
            raw.push_back(widen6(G_COLOR_u32Green(row[x])));
            raw.push_back(widen5(G_COLOR_u32Blue(row[x])));
        }
    }
    uLongf packedSize = compressBound((uLong)raw.size());
    std::vector<U8> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), (uLong)raw.size(), Z_BEST_SPEED) != Z_OK)
        return FALSE;

    std::vector<U8> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    U8 ihdr[13];
    for (int i = 0; i < 4; i++) {
        ihdr[i] = (U8)(u32Width >> (24 - 8 * i));
        ihdr[4 + i] = (U8)(u32Height >> (24 - 8 * i));
    }
    ihdr[8] = 8;   // bits per channel
    ihdr[9] = 2;   // RGB
    ihdr[10] = 0;  // deflate
    ihdr[11] = 0;  // adaptive filtering
    ihdr[12] = 0;  // not interlaced
    chunk(file, "IHDR", ihdr, sizeof ihdr);
    chunk(file, "IDAT", packed.data(), packedSize);
    chunk(file, "IEND", nullptr, 0);

    FILE* f = fopen(path, "wb");
    if (!f) return FALSE;
    const bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
    return (fclose(f) == 0 && ok) ? TRUE : FALSE;
}

BOOLEAN G_PNG_bWriteBitmap(const char* path, const BITMAP* pBitmap) {
    // The logical rows sit at the bottom of a buffer whose flip uses the full-screen height.
    const U16* top = G_PIXEL_pu16Logical(pBitmap, 0, pBitmap->pixels_high - 1);
    return G_PNG_bWriteRGB565(path, top, (U32)pBitmap->pixels_wide, (U32)pBitmap->pixels_high,
                              pBitmap->__u32PixelWidthOfBuffer);
}
