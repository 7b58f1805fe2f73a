/*
 * Converts RGB565 pixels to PNG and back, with zlib doing the compression. Writing turns every row
 * into a filter byte plus RGB triples, compresses them as one block and assembles the whole file
 * in memory before the path is opened, so a failed compression leaves an existing file alone.
 * Reading walks the chunks, joins the compressed parts, inflates them in one call and then undoes
 * the row filters from top to bottom, since a row may depend on the one above it. The file and
 * bitmap entry points are thin layers over the two pixel routines, and no state survives a call.
 */
#include "graphics/g_png.h"

#include <stdio.h>
#include <string.h>
#include <zlib.h>

#include <vector>

#include "graphics/g_pixel.h"

namespace {

// Most significant byte first, as PNG stores its integers: 0x0102 goes out as 00 00 01 02.
void putU32(std::vector<U8>& out, U32 v) {
    out.push_back((U8)(v >> 24));
    out.push_back((U8)(v >> 16));
    out.push_back((U8)(v >> 8));
    out.push_back((U8)v);
}

// The length field counts the data alone, while the CRC covers the four type letters and the data.
// That is why start is taken after the length has been written. data may be null when n is 0.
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
// For example, 32 becomes 128 | 2 = 130.
inline U8 widen6(U32 v) {
    return (U8)((v << 2) | (v >> 4));
}

}  // namespace

BOOLEAN G_PNG_bWriteRGB565(const char* path, const U16* pixels, U32 u32Width, U32 u32Height, U32 u32Pitch) {
    std::vector<U8> raw;
    // The extra byte per row is the filter type that precedes its pixels.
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
    // compressBound gives the worst case, so the buffer cannot turn out too small. compress2 then
    // replaces packedSize with the length really used, and only that many bytes go into the IDAT
    // chunk.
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
    // fclose comes first in the condition, so the file is closed even after a short write, and a
    // failure to flush the last bytes also gives FALSE.
    return (fclose(f) == 0 && ok) ? TRUE : FALSE;
}

// Starts at the highest logical row and steps down by adding the pitch. With a full-screen height
// of 480 and 400 logical rows, y = 399 lies on buffer row 80.
BOOLEAN G_PNG_bWriteBitmap(const char* path, const BITMAP* pBitmap) {
    // The logical rows sit at the bottom of a buffer whose flip uses the full-screen height.
    const U16* top = G_PIXEL_pu16Logical(pBitmap, 0, pBitmap->pixels_high - 1);
    return G_PNG_bWriteRGB565(path, top, (U32)pBitmap->pixels_wide, (U32)pBitmap->pixels_high,
                              pBitmap->__u32PixelWidthOfBuffer);
}

namespace {

U32 getU32(const U8* p) {
    return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3];
}

// Picks whichever of left (a), above (b) and above left (c) is nearest to a + b - c; ties go to a,
// then b. For 10, 20 and 15 the estimate is 15, so c is returned.
U8 paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p;
    const int pb = p > b ? p - b : b - p;
    const int pc = p > c ? p - c : c - p;
    if (pa <= pb && pa <= pc) return (U8)a;
    return (U8)(pb <= pc ? b : c);
}

// Pictures larger than this are refused rather than decoded into a huge buffer.
constexpr U32 kMaxSide = 4096;

}  // namespace

BOOLEAN G_PNG_bDecodeRGB565(const U8* d, size_t size, U16* pixels, U32 u32Width, U32 u32Height,
                            U32 u32Pitch) {
    static const U8 kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (size < 8 || memcmp(d, kSignature, 8) != 0) return FALSE;
    size_t at = 8;
    U32 w = 0, h = 0, colourType = 0;
    bool haveHeader = false;
    std::vector<U8> idat;
    U8 palette[256][3] = {};
    while (at + 12 <= size) {
        const U32 n = getU32(d + at);
        const U8* type = d + at + 4;
        // The loop condition guarantees that 12 bytes remain, so the subtraction cannot wrap;
        // adding n to at instead might overflow.
        if (n > size - at - 12) return FALSE;
        const U8* body = d + at + 8;
        if (memcmp(type, "IHDR", 4) == 0) {
            if (n < 13) return FALSE;
            w = getU32(body);
            h = getU32(body + 4);
            colourType = body[9];
            // Checked before anything is sized from w and h. At the limit an RGBA picture needs
            // (4096 * 4 + 1) * 4096 = 67112960 bytes.
            if (body[8] != 8 || body[12] != 0 || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
                return FALSE;
            if (colourType != 0 && colourType != 2 && colourType != 3 && colourType != 6) return FALSE;
            haveHeader = true;
        } else if (memcmp(type, "PLTE", 4) == 0) {
            // Entries the chunk does not supply stay black from the initialiser.
            for (U32 i = 0; i < n / 3 && i < 256; i++) memcpy(palette[i], body + 3 * i, 3);
        } else if (memcmp(type, "IDAT", 4) == 0) {
            // The IDAT chunks are pieces of a single zlib stream that may be cut anywhere, so they
            // are joined before inflating.
            idat.insert(idat.end(), body, body + n);
        } else if (memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at += 12 + (size_t)n;
    }
    if (!haveHeader) return FALSE;
    // Also the distance from a byte to its left neighbour in the filters below.
    const U32 bpp = colourType == 2 ? 3 : colourType == 6 ? 4 : 1;
    const size_t stride = (size_t)w * bpp;
    std::vector<U8> raw((stride + 1) * h);
    uLongf rawSize = (uLongf)raw.size();
    const int z = uncompress(raw.data(), &rawSize, idat.data(), (uLong)idat.size());
    // Z_BUF_ERROR with a full buffer means the stream holds more than the picture needs; the
    // surplus is dropped. A stream that yields too little is refused by the size test.
    if ((z != Z_OK && z != Z_BUF_ERROR) || rawSize != raw.size()) return FALSE;
    // The row above the first one counts as all zeros.
    std::vector<U8> prev(stride, 0), cur(stride);
    // Rows below the target area are unfiltered too, so an unknown filter type there also makes
    // the call fail.
    for (U32 y = 0; y < h; y++) {
        const U8* line = raw.data() + (size_t)y * (stride + 1);
        const U8 filter = line[0];
        for (size_t i = 0; i < stride; i++) {
            const int a = i >= bpp ? cur[i - bpp] : 0;
            const int b = prev[i];
            const int c = i >= bpp ? prev[i - bpp] : 0;
            const U8 x = line[1 + i];
            switch (filter) {
                case 0:
                    cur[i] = x;
                    break;
                case 1:
                    cur[i] = (U8)(x + a);
                    break;
                case 2:
                    cur[i] = (U8)(x + b);
                    break;
                case 3:
                    // The sum is formed as int, so 200 and 100 average to 150 instead of wrapping
                    // at 256.
                    cur[i] = (U8)(x + (a + b) / 2);
                    break;
                case 4:
                    cur[i] = (U8)(x + paeth(a, b, c));
                    break;
                default:
                    return FALSE;
            }
        }
        if (y < u32Height) {
            U16* out = pixels + (size_t)y * u32Pitch;
            for (U32 x = 0; x < w && x < u32Width; x++) {
                const U8* p = cur.data() + (size_t)x * bpp;
                U8 r, g, b;
                if (colourType == 0) {
                    r = g = b = p[0];
                } else if (colourType == 3) {
                    r = palette[p[0]][0];
                    g = palette[p[0]][1];
                    b = palette[p[0]][2];
                } else {
                    r = p[0];
                    g = p[1];
                    b = p[2];
                }
                // Dropping the low bits exactly reverses the widening used for writing: 16 was
                // widened to 132, and 132 >> 3 is 16. The alpha byte of RGBA is ignored.
                out[x] = (U16)((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
            }
        }
        // cur now holds an older row, which does no harm: each of its bytes is rewritten before
        // the filters read it.
        prev.swap(cur);
    }
    return TRUE;
}

BOOLEAN G_PNG_bReadRGB565(const char* path, U16* pixels, U32 u32Width, U32 u32Height, U32 u32Pitch) {
    FILE* f = fopen(path, "rb");
    if (!f) return FALSE;
    std::vector<U8> data;
    U8 block[65536];
    size_t n;
    // A file larger than any picture we take is not read to its end.
    while ((n = fread(block, 1, sizeof block, f)) > 0 && data.size() < 64u * 1024 * 1024)
        data.insert(data.end(), block, block + n);
    fclose(f);
    // An empty or truncated file is left to the decoder, whose length test comes before its first
    // access to the data.
    return G_PNG_bDecodeRGB565(data.data(), data.size(), pixels, u32Width, u32Height, u32Pitch);
}
