// Software 3D renderer: textures from height, shading and photo maps, and image scaling.
#include "charttask/ts_display.h"

namespace {

constexpr i32 kSize = TS_TEXTURE_SIZE;
constexpr u32 kSpreadMask = 0x07E0F81F;

// Red and blue in the low half, green in the high half, with free bits between: the three channels
// scale or add in one integer operation.
inline u32 spread(u16 p) {
    return (p * 0x10001u) & kSpreadMask;
}

inline u16 pack(u32 s) {
    return static_cast<u16>(s | s >> 16);
}

// p x f / 32 per channel.
inline u16 darken(u16 p, u32 f) {
    return pack(((spread(p) * f) >> 5) & kSpreadMask);
}

// First texel of texture row r in the block layout; column c adds (c >> 4) x 256 + (c & 15).
inline u16* textureRow(u16* pTexture, i32 r) {
    return pTexture + tsDisplay_TexelIndex(r, 0);
}

}  // namespace

void tsDisplay_FuseShadeHeight(u16* pTexture, const u8* pShade, const u8* pHeight, const u16* pColorMap) {
    // Block by block, so that the texture is written from its start to its end; a block row reads 16
    // map rows, which lie together as well.
    u16* texel = pTexture;
    for (i32 blockRow = 0; blockRow < kSize / 16; ++blockRow)
        for (i32 block = 0; block < kSize / 16; ++block)
            for (i32 r = blockRow * 16; r < blockRow * 16 + 16; ++r) {
                // The maps run from the south edge, the texture from the north edge.
                const i32 at = (kSize - 1 - r) * kSize + block * 16;
                const u8* h = pHeight + at;
                const u8* s = pShade + at;
                for (i32 c = 0; c < 16; ++c) *texel++ = pColorMap[h[c] * 256 + s[c]];
            }
}

void tsDisplay_FusePhotoShadeHeight(u16* pTexture, const u16* pPhoto, const u8* pShade, const u8* pHeight,
                                    const u16* pColorMap, BOOLEAN bEnlarge) {
    for (i32 r = 0; r < kSize; ++r) {
        const u8* h = pHeight + (kSize - 1 - r) * kSize;
        const u8* s = pShade + (kSize - 1 - r) * kSize;
        const u16* photo = bEnlarge ? pPhoto + (r >> 1) * (kSize / 2) : pPhoto + r * kSize;
        u16* row = textureRow(pTexture, r);
        for (i32 c = 0; c < kSize; ++c) {
            u16& texel = row[(c >> 4) * 256 + (c & 15)];
            if (h[c] <= 128) {
                texel = pColorMap[h[c] * 256 + s[c]];
            } else {
                const u32 f = static_cast<u32>(s[c] + 16 < 255 ? s[c] + 16 : 255) >> 3;
                texel = darken(bEnlarge ? photo[c >> 1] : photo[c], f);
            }
        }
    }
}

void tsDisplay_Shade(u16* pImage, const u8* pShade) {
    for (i32 y = 0; y < 256; ++y)
        for (i32 x = 0; x < 256; ++x) {
            const i32 shade = pShade[(2 * y) * kSize + 2 * x] + 33;
            u16& p = pImage[y * 256 + x];
            p = darken(p, static_cast<u32>(shade < 256 ? shade : 256) >> 3);
        }
}

namespace {

inline u16 rgb565(const u8* rgb) {
    return static_cast<u16>((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
}

void downScale24(u16* pDst, i32 width, i32 height, const u8* pSrc, bool flip) {
    const i32 rowStep = height / kSize, columnStep = width / kSize;
    for (i32 r = 0; r < kSize; ++r) {
        const u8* src = pSrc + static_cast<i64>(r) * rowStep * width * 3;
        u16* dst = pDst + (flip ? kSize - 1 - r : r) * kSize;
        for (i32 c = 0; c < kSize; ++c) dst[c] = rgb565(src + static_cast<i64>(c) * columnStep * 3);
    }
}

}  // namespace

void tsDisplay_DownScale24(u16* pDst, i32 width, i32 height, const u8* pSrc) {
    downScale24(pDst, width, height, pSrc, false);
}

void tsDisplay_FlipDownScale24(u16* pDst, i32 width, i32 height, const u8* pSrc) {
    downScale24(pDst, width, height, pSrc, true);
}

void tsDisplay_UpScale24(u8* pDst, i32 width, i32 height, const u16* pSrc) {
    for (i64 i = 0, n = static_cast<i64>(width) * height; i < n; ++i, pDst += 3) {
        const u16 p = pSrc[i];
        pDst[0] = static_cast<u8>((p & 0xF800) >> 8);
        pDst[1] = static_cast<u8>((p & 0x07E0) >> 3);
        pDst[2] = static_cast<u8>(p << 3);
    }
}

void tsDisplay_DownScale(u16* pDst, i32 width, i32 height, const u16* pSrc) {
    const i32 outWidth = width / 2, outHeight = height / 2;
    for (i32 y = 0; y < outHeight; ++y) {
        const u16* top = pSrc + static_cast<i64>(2 * y) * width;
        const u16* below = top + width;
        const bool lastRow = y == outHeight - 1;
        for (i32 x = 0; x < outWidth; ++x, ++pDst) {
            const u16* block = top + 2 * x;
            if (x == outWidth - 1) {
                *pDst = block[0];
            } else if (lastRow) {
                // The row below the last pair may lie beyond the image: pairs of one row only.
                *pDst = pack(((spread(block[0]) + spread(block[1])) >> 1) & kSpreadMask);
            } else {
                const u16* under = below + 2 * x;
                *pDst =
                    pack(((spread(block[0]) + spread(block[1]) + spread(under[0]) + spread(under[1])) >> 2) &
                         kSpreadMask);
            }
        }
    }
}

void tsDisplay_CreateMipMap(u16* pImage, i32 width, i32 height, i32 /*unused*/, i32 levels) {
    for (i32 level = 0; level < levels; ++level) {
        u16* const next = pImage + static_cast<i64>(width) * height;
        tsDisplay_DownScale(next, width, height, pImage);
        pImage = next;
        width /= 2;
        height /= 2;
    }
}
