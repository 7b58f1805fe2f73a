// Live-map rasters into the 16-bit chart image. Per-pixel work is integer: 16.16 fixed-point
// stepping, 8-bit premultiplied components, no division.
#include "nav/t_nav_livemap_blit.h"

#include <algorithm>
#include <cmath>

#include "base/u_nav.h"
#include "graphics/g_pixel.h"

// Turns a depth palette into colour lookups and draws two 8-bit map images, depth and bottom, into
// a 16-bit chart bitmap at any angle. The palette update has to run before the depth blitter,
// which reads the shared lookups and draws nothing while their opacity is 0; the bottom blitter
// takes colours and opacity from its own overlay record. Both turn the image corners forward to
// find a screen box, then walk that box and map screen positions back into the image, so the
// turned picture has no holes. Two converters at the end bring map points to pixels.
U16 s_u16QuarvisTransparency;
COLOR s_QuarvisNeonLookup[32];
U8 s_QuarvisNeonLookupRed[32];
U8 s_QuarvisNeonLookupGreen[32];
U8 s_QuarvisNeonLookupBlue[32];

namespace {

const int kPaletteSize = 32;
// A rotation this small is drawn unrotated with nearest-pixel sampling.
const double kRotationThreshold = 0.001;
// 1.0 in 16.16 fixed point. Being 64-bit, it also widens the products it takes part in.
const S64 kOne = 65536;
// Keeps mapped corners from wild record values well inside int.
const double kCoordLimit = 1e8;

// Drops the low bits without rounding: (200, 100, 50) becomes 0xC800 | 0x0320 | 6 = 0xCB26.
inline COLOR pack565(U32 r, U32 g, U32 b) {
    return (COLOR)(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// Destination scaled by 256 - alpha plus the premultiplied colour. A weighted sum rounding past
// 255 is held at 255 so that it cannot carry into the next channel.
inline COLOR blend(U32 dst, U32 r, U32 g, U32 b, U32 u32Alpha) {
    // All in 32 bits: a 16-bit intermediate here costs a stalled store and reload per pixel.
    const U32 na = 256 - u32Alpha;
    // The channel is widened back to 8 bits, scaled, then added to a colour that must already
    // carry its opacity. With opacity 128, a white pixel and r = 127, red is (248 * 128 >> 8) +
    // 127 = 251, stored as 248.
    const U32 dr = std::min<U32>((((dst >> 8) & 0xF8) * na >> 8) + r, 255);
    const U32 dg = std::min<U32>((((dst >> 3) & 0xFC) * na >> 8) + g, 255);
    const U32 db = std::min<U32>((((dst << 3) & 0xF8) * na >> 8) + b, 255);
    return (COLOR)(((dr & 0xF8) << 8) | ((dg & 0xFC) << 3) | (db >> 3));
}

// The blend at one opacity: the scaled destination channels come from tables.
struct FixedBlend {
    // Indexed by the raw 5-bit or 6-bit channel value of the destination pixel.
    U8 r5[32], g6[64], b5[32];
    explicit FixedBlend(U32 u32Alpha) {
        const U32 na = 256 - u32Alpha;
        for (U32 i = 0; i < 64; i++) {
            // At opacity 128, na is 128 and g6[63] is 252 * 128 >> 8 = 126. At opacity 0 the
            // entries are the widened channels themselves, up to 252, so they still fit a byte.
            g6[i] = (U8)((i << 2) * na >> 8);
            if (i < 32) r5[i] = b5[i] = (U8)((i << 3) * na >> 8);
        }
    }
    // Gives the same result as blend() at the same opacity. Keep the two in step: one image draws
    // its uniform areas with this and its mixed pixels with blend().
    COLOR operator()(U32 dst, U32 r, U32 g, U32 b) const {
        const U32 dr = std::min<U32>(r5[(dst >> 11) & 0x1F] + r, 255);
        const U32 dg = std::min<U32>(g6[(dst >> 5) & 0x3F] + g, 255);
        const U32 db = std::min<U32>(b5[dst & 0x1F] + b, 255);
        return (COLOR)(((dr & 0xF8) << 8) | ((dg & 0xFC) << 3) | (db >> 3));
    }
};

// Both corners are inclusive, so x0 equal to x1 is a box one column wide.
struct Box {
    S32 x0, y0, x1, y1;
};

// Applied before a double is cast to an integer, because a cast of a value outside the integer's
// range is undefined.
double limited(double d) {
    return std::max(-kCoordLimit, std::min(kCoordLimit, d));
}

// Screen box of corners given as offsets from the clip centre, turned by (s, c), rounded, and
// cut to the clip rectangle and the bitmap. False when nothing is left.
bool screenBox(const BITMAP* pDest, const double adOffX[4], const double adOffY[4], double s, double c,
               S32 cx, S32 cy, int nClipX, int nClipY, int nClipW, int nClipH, Box* pBox) {
    // Reversed extremes, so that the first corner sets all four sides.
    Box b = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int k = 0; k < 4; k++) {
        const S32 x = cx + (S32)limited(c * adOffX[k] - s * adOffY[k] + 0.5);
        const S32 y = cy + (S32)limited(c * adOffY[k] + s * adOffX[k] + 0.5);
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
    }
    b.x0 = std::max({b.x0, nClipX, 0});
    b.y0 = std::max({b.y0, nClipY, 0});
    // The far edges are inclusive, hence the - 1: a clip starting at 100 with width 50 ends at
    // 149. The 64-bit sum keeps the addition itself from overflowing.
    b.x1 = std::min({b.x1, (S32)((S64)nClipX + nClipW - 1), pDest->pixels_wide - 1});
    b.y1 = std::min({b.y1, (S32)((S64)nClipY + nClipH - 1), pDest->pixels_high - 1});
    *pBox = b;
    return b.x0 <= b.x1 && b.y0 <= b.y1;
}

// Both sides must exceed 1 because a bilinear read also takes the cell to the right and the one in
// the next row.
bool usable(const BITMAP* pDest, const IMAGE32* pImage, double dAngle) {
    return pDest != nullptr && pDest->pBuffer != nullptr && pImage != nullptr && pImage->data != nullptr &&
           pImage->s32Width > 1 && pImage->s32Height > 1 && std::isfinite(dAngle);
}

}  // namespace

// Rebuilds the lookups from the palette. A count of 0, below 0 or above 32 means all 32 entries,
// so the palette must then really hold 32.
void T_NAV_vUpdateZQLNeonColorPaletteVector(const Union_CLR* pZQLPalette, int s32ValidColorNum) {
    if (pZQLPalette == nullptr) return;
    const int n =
        (s32ValidColorNum <= 0 || s32ValidColorNum > kPaletteSize) ? kPaletteSize : s32ValidColorNum;
    const U32 a0 = pZQLPalette[0].rgba.a;
    // The whole layer takes its opacity from entry 0. The ends snap: 249 and up become 256, which
    // selects plain stores, 7 and below become 0, which switches the layer off, and 128 stays 128.
    s_u16QuarvisTransparency = (U16)(a0 > 248 ? 256 : a0 <= 7 ? 0 : a0);
    for (int i = 0; i < n; i++) {
        const U32 r = pZQLPalette[i].rgba.r, g = pZQLPalette[i].rgba.g, b = pZQLPalette[i].rgba.b;
        const U32 a = pZQLPalette[i].rgba.a;
        s_QuarvisNeonLookup[i] = pack565(r, g, b);
        if (a <= 7) {
            s_QuarvisNeonLookupRed[i] = s_QuarvisNeonLookupGreen[i] = s_QuarvisNeonLookupBlue[i] = 0;
        } else if (a > 248) {
            s_QuarvisNeonLookupRed[i] = (U8)r;
            s_QuarvisNeonLookupGreen[i] = (U8)g;
            s_QuarvisNeonLookupBlue[i] = (U8)b;
        } else {
            // Multiplied here once, so the blitter need not do it per pixel: r = 200 at a = 128 is
            // stored as 100.
            s_QuarvisNeonLookupRed[i] = (U8)(r * a >> 8);
            s_QuarvisNeonLookupGreen[i] = (U8)(g * a >> 8);
            s_QuarvisNeonLookupBlue[i] = (U8)(b * a >> 8);
        }
    }
    for (int i = n; i < kPaletteSize; i++)
        s_QuarvisNeonLookupRed[i] = s_QuarvisNeonLookupGreen[i] = s_QuarvisNeonLookupBlue[i] = 0;
}

// Corners give the box, the box gives the start position in the image, and fixed-point steps do
// the rest. One of three readers then runs: straight rows, nearest pixel or bilinear.
BOOLEAN vPutRotatedZQL_V2(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, int s32ScreenClipXLeft,
                          int s32ScreenClipYBottom, int s32ScreenClipWidth, int s32ScreenClipHeight,
                          const ZQL_OVERLAY* pZqlOverlay) {
    if (!usable(pDest, pImage32, dRotateAngle) || pZqlOverlay == nullptr) return FALSE;
    const U32 alpha = s_u16QuarvisTransparency;
    if (alpha == 0) return FALSE;
    const bool bOpaque = alpha >= 256;
    const double cpx = pZqlOverlay->dScrCenterPixX, cpy = pZqlOverlay->dScrCenterPixY;
    if (!std::isfinite(cpx) || !std::isfinite(cpy)) return FALSE;
    const ZQL_OVERLAY& z = *pZqlOverlay;
    // An empty frame means nothing was mapped since the window was placed.
    if (z.s32FrameMinX > z.s32FrameMaxX || z.s32FrameMinY > z.s32FrameMaxY) return FALSE;

    const S32 w = pImage32->s32Width, h = pImage32->s32Height;
    const U8* data = static_cast<const U8*>(pImage32->data);
    const int transparent = z.s32QuarvisTransparentColorIndex;
    const S32 cx = s32ScreenClipXLeft + s32ScreenClipWidth / 2;
    const S32 cy = s32ScreenClipYBottom + s32ScreenClipHeight / 2;
    const double s = std::sin(dRotateAngle), c = std::cos(dRotateAngle);

    const double u0 = z.s32FrameMinX, u1 = z.s32FrameMaxX;
    // The frame counts Y from the opposite edge to the image rows, so its maximum becomes the
    // first row. With h = 480 and a frame of 100 to 200, rows 280 to 380 are used.
    const double v0 = (double)h - z.s32FrameMaxY, v1 = (double)h - z.s32FrameMinY;
    const double ox[4] = {u0 - cpx, u1 - cpx, u0 - cpx, u1 - cpx};
    const double oy[4] = {v0 - cpy, v0 - cpy, v1 - cpy, v1 - cpy};
    Box box;
    if (!screenBox(pDest, ox, oy, s, c, cx, cy, s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth,
                   s32ScreenClipHeight, &box))
        return FALSE;

    const bool bBilinear = std::fabs(dRotateAngle) > kRotationThreshold;
    const double dx = box.x0 - cx, dy = box.y0 - cy;
    // The inverse of the turn in screenBox, taken at the box's top-left pixel. One pixel right
    // then adds (c, -s) to the image position and one row down adds (s, c).
    S64 rowU = (S64)((cpx + c * dx + s * dy) * kOne);
    S64 rowV = (S64)((cpy - s * dx + c * dy) * kOne);
    if (!bBilinear) {
        // The shift by 16 rounds down, so almost half a pixel is added to get the nearest one:
        // 10.6 reads column 11 and 10.4 reads column 10.
        rowU += 0x7FFF;
        rowV += 0x7FFF;
    }
    const S64 cStep = (S64)(c * kOne), sStep = (S64)(s * kOne);
    // Local lookups over every byte value: the stores into the image cannot alias them, and
    // indexes past the palette (no colour) read as no data.
    struct {
        COLOR c565[256];
        U8 r[256], g[256], b[256], clear[256];
    } L;
    for (U32 i = 0; i < 256; i++) {
        const bool none = (int)i == transparent || i >= (U32)kPaletteSize;
        L.clear[i] = none;
        L.c565[i] = none ? 0 : s_QuarvisNeonLookup[i];
        L.r[i] = none ? 0 : s_QuarvisNeonLookupRed[i];
        L.g[i] = none ? 0 : s_QuarvisNeonLookupGreen[i];
        L.b[i] = none ? 0 : s_QuarvisNeonLookupBlue[i];
    }
    // Opaque drawing never calls this, since put() stores the ready colour and returns first.
    const FixedBlend fixed(bOpaque ? 0 : alpha);
    // Runs of one colour over one background repeat the last result.
    U32 lastDst = 0x10000, lastIndex = 0, lastOut = 0;
    bool drawn = false;
    const auto put = [&](U16* px, U32 i) {
        drawn = true;
        if (bOpaque) {
            *px = L.c565[i];
            return;
        }
        const U32 dst = *px;
        // lastDst starts at 0x10000, which no 16-bit pixel can equal, so the first pixel is
        // computed rather than taken from the empty cache.
        if (dst != lastDst || i != lastIndex) {
            lastDst = dst;
            lastIndex = i;
            lastOut = fixed(dst, L.r[i], L.g[i], L.b[i]);
        }
        *px = (U16)lastOut;
    };

    // Only exact unit steps qualify. An angle of 0.0005 gives an sStep of 32 and goes through the
    // strips below, still with nearest-pixel reads.
    if (!bBilinear && sStep == 0 && cStep == kOne) {
        // Straight: one image row per screen row, one image column per pixel.
        for (S32 y = box.y0; y <= box.y1; y++, rowV += kOne) {
            const S64 iv = rowV >> 16;
            if (iv < 0 || iv >= h) continue;
            const S64 iu0 = rowU >> 16;
            // Both ends are cut before the loop, so it needs no range test per pixel. If the box
            // starts at image column -3, the first three pixels are skipped; if it starts at
            // column 90 of 100, ten pixels remain.
            const S32 xs = (S32)std::max<S64>(box.x0, box.x0 - iu0);
            const S32 xe = (S32)std::min<S64>(box.x1, box.x0 + (w - 1 - iu0));
            if (xs > xe) continue;
            const U8* src = data + iv * w + (iu0 + (xs - box.x0));
            U16* px = G_PIXEL_pu16Logical(pDest, xs, y);
            for (S32 n = xe - xs + 1; n > 0; n--, src++, px++) {
                const U32 i = *src;
                if (!L.clear[i]) put(px, i);
            }
        }
        return drawn ? TRUE : FALSE;
    }

    // Turned, the image is read along slanted lines: narrow strips of the screen keep the lines
    // one strip reads in the cache.
    const S32 kStrip = 64;
    for (S32 sx = box.x0; sx <= box.x1; sx += kStrip) {
        const S32 ex = std::min(box.x1, sx + kStrip - 1);
        // Each strip starts from the box origin, at the value that stepping across the row would
        // have reached, so neighbouring strips join without a seam.
        S64 stripU = rowU + (S64)(sx - box.x0) * cStep, stripV = rowV - (S64)(sx - box.x0) * sStep;
        for (S32 y = box.y0; y <= box.y1; y++, stripU += sStep, stripV += cStep) {
            U16* px = G_PIXEL_pu16Logical(pDest, sx, y);
            S64 u = stripU, v = stripV;
            for (S32 x = sx; x <= ex; x++, px++, u += cStep, v -= sStep) {
                const S64 iu = u >> 16, iv = v >> 16;
                if (!bBilinear) {
                    if (iu < 0 || iv < 0 || iu >= w || iv >= h) continue;
                    const U32 i = data[iv * w + iu];
                    if (!L.clear[i]) put(px, i);
                    continue;
                }
                // The last column and row are left out because p[1] and p[w] are read as well.
                if (u < 0 || v < 0 || iu >= w - 1 || iv >= h - 1) continue;
                const U8* p = data + iv * w + iu;
                const U32 i0 = p[0], i1 = p[1], i2 = p[w], i3 = p[w + 1];
                // Four equal cells would interpolate to the same colour, so the weights are
                // skipped and the run cache in put() can help.
                if (i0 == i1 && i0 == i2 && i0 == i3) {
                    if (!L.clear[i0]) put(px, i0);
                    continue;
                }
                const U64 fx = (U64)(u & 0xFFFF), fy = (U64)(v & 0xFFFF);
                // Neighbours without data weigh nothing, so the edges fade out.
                const U32 w0 = L.clear[i0] ? 0 : (U32)(((kOne - fx) * (kOne - fy)) >> 16);
                // The four weights are shares of 65536. Midway between cells each is 16384; with
                // one neighbour clear the sum is 49152, and a layer opacity of 200 drops to 150.
                const U32 w1 = L.clear[i1] ? 0 : (U32)((fx * (kOne - fy)) >> 16);
                const U32 w2 = L.clear[i2] ? 0 : (U32)(((kOne - fx) * fy) >> 16);
                const U32 w3 = L.clear[i3] ? 0 : (U32)((fx * fy) >> 16);
                const U32 sum = w0 + w1 + w2 + w3;
                if (sum == 0) continue;
                const U32 r =
                    (U32)(((U64)w0 * L.r[i0] + (U64)w1 * L.r[i1] + (U64)w2 * L.r[i2] + (U64)w3 * L.r[i3]) >>
                          16);
                const U32 g =
                    (U32)(((U64)w0 * L.g[i0] + (U64)w1 * L.g[i1] + (U64)w2 * L.g[i2] + (U64)w3 * L.g[i3]) >>
                          16);
                const U32 b =
                    (U32)(((U64)w0 * L.b[i0] + (U64)w1 * L.b[i1] + (U64)w2 * L.b[i2] + (U64)w3 * L.b[i3]) >>
                          16);
                *px = blend(*px, r, g, b, (U32)(((U64)alpha * sum) >> 16));
                drawn = true;
            }
        }
    }
    return drawn ? TRUE : FALSE;
}

BOOLEAN vPutRotatedBT(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, int s32ScreenClipXLeft,
                      int s32ScreenClipYBottom, int s32ScreenClipWidth, int s32ScreenClipHeight,
                      const BT_OVERLAY* pBtOverlay) {
    if (!usable(pDest, pImage32, dRotateAngle) || pBtOverlay == nullptr || !pBtOverlay->bValidBT)
        return FALSE;
    const BT_OVERLAY& bt = *pBtOverlay;
    const double scale = bt.dScale;
    const double cpx = bt.dScrCenterPixX, cpy = bt.dScrCenterPixY;
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(cpx) || !std::isfinite(cpy)) return FALSE;
    const double k = 1.0 / scale;
    const U32 alpha = std::min<U32>(bt.u16BTTransparency, 256);
    const bool bOpaque = alpha == 256;
    const bool bRotated = std::fabs(dRotateAngle) > kRotationThreshold;
    // Below 1 a cell covers more than one pixel and values are interpolated; from 1 upwards a
    // single cell is read.
    const bool bZoomed = scale < 1;
    const double s = bRotated ? std::sin(dRotateAngle) : 0.0, c = bRotated ? std::cos(dRotateAngle) : 1.0;

    const S32 w = pImage32->s32Width, h = pImage32->s32Height;
    const U8* data = static_cast<const U8*>(pImage32->data);
    // Image bytes hold the colour index plus 2 in their upper five bits. Index 5 gives the marker
    // 56, and an index that yields more than 255 matches no byte.
    const S64 marker = 8 * ((S64)bt.s32BTTransparentColorIndex + 2);
    const S32 cx = s32ScreenClipXLeft + s32ScreenClipWidth / 2;
    const S32 cy = s32ScreenClipYBottom + s32ScreenClipHeight / 2;

    const double ox0 = (0 - cpx) * k, ox1 = (w - 1 - cpx) * k, oy0 = (0 - cpy) * k, oy1 = (h - 1 - cpy) * k;
    const double ox[4] = {ox0, ox1, ox0, ox1}, oy[4] = {oy0, oy0, oy1, oy1};
    Box box;
    if (!screenBox(pDest, ox, oy, s, c, cx, cy, s32ScreenClipXLeft, s32ScreenClipYBottom, s32ScreenClipWidth,
                   s32ScreenClipHeight, &box))
        return FALSE;

    const double dx = box.x0 - cx, dy = box.y0 - cy;
    S64 rowU = (S64)(limited(cpx + scale * (c * dx + s * dy)) * kOne);
    S64 rowV = (S64)(limited(cpy + scale * (-s * dx + c * dy)) * kOne);
    if (bRotated && !bZoomed) {
        rowU += 0x7FFF;
        rowV += 0x7FFF;
    }
    const S64 cStep = (S64)(scale * c * kOne), sStep = (S64)(scale * s * kOne);
    bool drawn = false;

    for (S32 y = box.y0; y <= box.y1; y++, rowU += sStep, rowV += cStep) {
        U16* px = G_PIXEL_pu16Logical(pDest, box.x0, y);
        S64 u = rowU, v = rowV;
        for (S32 x = box.x0; x <= box.x1; x++, px++, u += cStep, v -= sStep) {
            const S64 iu = u >> 16, iv = v >> 16;
            U32 value;
            if (bZoomed) {
                if (u < 0 || v < 0 || iu >= w - 1 || iv >= h - 1) continue;
                const U8* p = data + iv * w + iu;
                const S64 b00 = p[0], b01 = p[1], b10 = p[w], b11 = p[w + 1];
                // No fading into cells without data: the bottom layer stops hard there.
                if (b00 == marker || b01 == marker || b10 == marker || b11 == marker) continue;
                // The colour depends only on the upper five bits, so when those agree
                // interpolation could not change it.
                if ((b00 >> 3) == (b01 >> 3) && (b00 >> 3) == (b10 >> 3) && (b00 >> 3) == (b11 >> 3)) {
                    value = (U32)b00;
                } else {
                    const S64 fx = u & 0xFFFF, fy = v & 0xFFFF;
                    // Horizontal results keep 6 fraction bits, and the vertical step removes these
                    // and its own 16 in the shift by 22. Midway between a row of 40 and a row of
                    // 80, top is 2560, bottom 5120 and the value 60, which selects colour 5.
                    const S64 top = ((kOne - fx) * b00 + fx * b01 + 511) >> 10;
                    const S64 bottom = ((kOne - fx) * b10 + fx * b11 + 511) >> 10;
                    value = (U32)(((kOne - fy) * top + fy * bottom + 0x1FFFFF) >> 22);
                }
            } else {
                if (iu < 0 || iv < 0 || iu >= w || iv >= h) continue;
                value = data[iv * w + iu];
                if (value == marker) continue;
            }
            // Upper bits of 0 or 1 have no colour and would index before the table. The largest
            // byte, 255, reads BTColor[29].
            if (value < 16) continue;
            const Union_CLR& col = bt.BTColor[(value >> 3) - 2];
            *px = bOpaque ? pack565(col.rgba.r, col.rgba.g, col.rgba.b)
                          : blend(*px, col.rgba.r, col.rgba.g, col.rgba.b, alpha);
            drawn = true;
        }
    }
    return drawn ? TRUE : FALSE;
}

namespace {

S32 saturate(S64 v) {
    return (S32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, v));
}

}  // namespace

// The unrotated case is the rotating one with a null context, so both share scaling and rounding.
void U_NAV_vConvertMMToPixelZQL(POINT* pPoint, int nPixelsPerMMM, int offsetX, int offsetY) {
    U_NAV_vConvertMMToPixelZQLRotation(pPoint, nullptr, nPixelsPerMMM, offsetX, offsetY);
}

void U_NAV_vConvertMMToPixelZQLRotation(POINT* pPoint, const GP_ROTCONTEXT* pRotContext, int nPixelsPerMMM,
                                        int offsetX, int offsetY) {
    if (pPoint == nullptr) return;
    S64 ppm = nPixelsPerMMM;
    POINT pt = *pPoint;
    // The rotation works on whole units, so sixteenfold coordinates keep its rounding small once a
    // unit spans a visible part of a pixel.
    if (ppm > 65536) {
        // Keeps the fraction of a large scale; the point is saturated rather than wrapped.
        pt.x = saturate((S64)pt.x * 16);
        pt.y = saturate((S64)pt.y * 16);
        ppm /= 16;
    }
    if (pRotContext != nullptr) {
        POINT rotated;
        U_NAV_vRotatePoint(pRotContext, &pt, &rotated);
        pt = rotated;
    }
    // Adding half of 1 << 20 rounds to the nearest pixel. With x = 3 and a scale of 524288 (one
    // half), 48 * 32768 is 1.5 pixels and becomes 2 before the offset is added.
    pPoint->x = saturate((((S64)pt.x * ppm + (1 << 19)) >> 20) + offsetX);
    pPoint->y = saturate((((S64)pt.y * ppm + (1 << 19)) >> 20) + offsetY);
}
