/*
 * Blends 32-bit RGBA pictures into an RGB565 bitmap. Most entry points give walkRows a small
 * function that decides whether a pixel shows; walkRows decodes the records in order, and putShift
 * or putDiv then blends and writes. G_IMAGE32_vPut_Half decodes in a loop of its own, because its
 * windows change how records are read. The rotating entry points share putRotated, which goes from
 * screen pixels back to picture pixels and indexes the data directly, so it needs one record per
 * pixel.
 */
#include <math.h>

#include <algorithm>

#include "graphics/g_image.h"
#include "graphics/g_pixel.h"

namespace {

// Laid directly over the picture data. Red 90 with alpha 0 marks a run, so a transparent pixel of
// that red cannot be stored as itself. The record (90, 44, 1, 0) repeats 44 + 256 = 300 times.
struct Rec {
    U8 r, g, b, a;
    COLOR color() const { return G_COLOR_colorFromRGB888(r, g, b); }
    bool isRun() const { return r == 90 && a == 0; }
    U32 runLength() const { return g + 256u * b; }
};
static_assert(sizeof(Rec) == 4, "records are four bytes");

// What a run repeats when no literal pixel has come before it.
constexpr Rec kOpaqueBlack = {0, 0, 0, 255};

const Rec* records(const void* data) {
    return static_cast<const Rec*>(data);
}

// (A x s + (255 - A) x d) >> 8 per channel.
COLOR blendShift(COLOR s, COLOR d, U32 a) {
    // The weights add up to 255 but the shift divides by 256, so results come out slightly low: 31
    // over 31 at any alpha gives 31 * 255 >> 8 = 30. Opaque pixels that should keep their exact
    // colour must bypass this blend.
    const U32 na = 255 - a;
    return G_COLOR_colorFromChannels((G_COLOR_u32Red(s) * a + G_COLOR_u32Red(d) * na) >> 8,
                                     (G_COLOR_u32Green(s) * a + G_COLOR_u32Green(d) * na) >> 8,
                                     (G_COLOR_u32Blue(s) * a + G_COLOR_u32Blue(d) * na) >> 8);
}

// (A x s + (255 - A) x d) / 255 per channel.
COLOR blendDiv(COLOR s, COLOR d, U32 a) {
    // Dividing by the sum of the weights keeps equal colours unchanged: 31 * 255 / 255 = 31.
    const U32 na = 255 - a;
    return G_COLOR_colorFromChannels((G_COLOR_u32Red(s) * a + G_COLOR_u32Red(d) * na) / 255,
                                     (G_COLOR_u32Green(s) * a + G_COLOR_u32Green(d) * na) / 255,
                                     (G_COLOR_u32Blue(s) * a + G_COLOR_u32Blue(d) * na) / 255);
}

// Walks the records of the first nRows rows, expanding runs within their row, and calls
// fn(col, row, rec, fromRun) for every pixel position.
template <typename Fn>
void walkRows(const void* data, S32 width, S32 nRows, Fn fn) {
    const Rec* p = records(data);
    // Kept from row to row, so a run that opens a row repeats the last literal pixel of an earlier
    // one.
    Rec prev = kOpaqueBlack;
    for (S32 row = 0; row < nRows; row++) {
        S32 col = 0;
        while (col < width) {
            const Rec rec = *p++;
            if (rec.isRun()) {
                // What is left of a run at the row's end is dropped: in a row 4 wide, a run of 10
                // from column 1 fills 3 pixels, and the next record opens the next row.
                for (U32 n = rec.runLength(); n > 0 && col < width; n--) fn(col++, row, prev, true);
            } else {
                prev = rec;
                fn(col++, row, rec, false);
            }
        }
    }
}

// Per-pixel write with the shift-by-8 blend, straight into the buffer.
void putShift(const BITMAP* b, PIXEL x, PIXEL y, const Rec& rec) {
    if (rec.a == 0) return;
    // This tests the bitmap's size and not the clip rectangle; the callers check the whole picture
    // against the clip first.
    if (x < 0 || x >= b->pixels_wide || y < 0 || y >= b->pixels_high) return;
    U16* p = G_PIXEL_pu16Logical(b, x, y);
    *p = rec.a == 255 ? rec.color() : blendShift(rec.color(), *p, rec.a);
}

// Clipped write with the divide-by-255 blend; the background is read only inside the clip.
void putDiv(const BITMAP* b, PIXEL x, PIXEL y, const Rec& rec) {
    if (rec.a == 0 || !G_PIXEL_bInClip(b, x, y)) return;
    if (rec.a == 255) {
        G_PIXEL_vPut(b, x, y, rec.color());
        return;
    }
    U16* p = G_PIXEL_pu16Logical(b, x, y);
    *p = blendDiv(rec.color(), *p, rec.a);
}

// The clip edges are inclusive, hence the - 1: with a right edge of 799, a picture 100 wide fits
// at x = 700 but not at 701.
bool wholeInClip(const BITMAP* b, const POINT* ll, S32 w, S32 h) {
    return ll->x >= b->s32ClipLeft && ll->x + w - 1 <= b->s32ClipRight && ll->y >= b->s32ClipBottom &&
           ll->y + h - 1 <= b->s32ClipTop;
}

// A row fraction above 1 would send walkRows past the last record; a negative one becomes 0 and
// draws nothing.
float clampFraction(float f) {
    return f < 0 ? 0 : (f > 1 ? 1 : f);
}

// Saturating conversion for line tests whose slope can be huge.
S32 truncSat(double v) {
    // NaN is the one value that differs from itself. It and the out-of-range values must be caught
    // before the cast, which is undefined for them.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return (S32)0x80000000u;
    return (S32)v;
}

void putImage32(BITMAP* pDest, const void* data, S32 w, S32 h, const POINT* ll) {
    if (!wholeInClip(pDest, ll, w, h)) return;
    walkRows(data, w, h,
             [&](S32 col, S32 row, const Rec& rec, bool) { putShift(pDest, ll->x + col, ll->y + row, rec); });
}

// How much of a quadrant the sector of G_IMAGE32_vPutCondition covers.
enum tag_ePARTSTATUS { EMPTY = 0, START = 1, FULL = 2, END = 3, SAME_LOW = 4, SAME_HIGH = 5 };

// Rotation shared by both variants: Div selects the divide-by-255 colour, and the scan limits.
template <bool Div>
void putRotated(BITMAP* pDest, const void* data, S32 W, S32 H, const POINT* anchor, const POINT* centre,
                double angle, S32 maxX, S32 maxY) {
    // Unrotated images are the common case: sin and cos of 0 are exact, and no corner is NaN.
    const bool flat = angle == 0;
    const double s = flat ? angle : sin(angle), c = flat ? 1.0 : cos(angle);
    const S32 ax = anchor->x, ay = anchor->y, cx = centre->x, cy = centre->y;
    double minx = 1e300, maxx = -1e300, miny = 1e300, maxy = -1e300;
    const S32 cornersX[4] = {0, W, 0, W}, cornersY[4] = {0, 0, H, H};
    // Turns the picture's corners about the centre and moves them to the anchor; their bounding
    // box limits the scan. For a 10 by 4 picture turned 90 degrees about its corner (0, 0) onto
    // (100, 100), the box is x 96 to 100 and y 100 to 110.
    for (int i = 0; i < 4; i++) {
        const double u = cornersX[i] - cx, v = cornersY[i] - cy;
        const double X = ax + c * u - s * v, Y = ay + s * u + c * v;
        if (flat) {
            minx = std::min(minx, X), maxx = std::max(maxx, X), miny = std::min(miny, Y), maxy = std::max(maxy, Y);
        } else {
            minx = fmin(minx, X), maxx = fmax(maxx, X), miny = fmin(miny, Y), maxy = fmax(maxy, Y);
        }
    }
    auto lim = [](S64 v, S32 hi) { return (S32)(v < 0 ? 0 : (v > hi ? hi : v)); };
    // The margins make up for truncation and for the excluded upper end. They are added in 64 bits
    // because truncSat may return the largest S32.
    const S32 x0s = lim(truncSat(minx) - 1LL, maxX), x1s = lim(truncSat(maxx) + 2LL, maxX);
    const S32 y0s = lim(truncSat(miny) - 1LL, maxY), y1s = lim(truncSat(maxy) + 2LL, maxY);
    // 16.16 fixed point, held to the range -1 to 1: 0.5 becomes 32768.
    auto fix = [](double v) {
        S64 f = (S64)(v * 65536);
        return f < -65536 ? -65536 : (f > 65536 ? 65536 : f);
    };
    const S64 S = fix(s), C = fix(c);
    const Rec* img = records(data);
    // The colour of a pixel from its weighted sums; a pixel of too little weight stays as it is.
    auto shade = [pDest](S32 x, S32 y, U64 sumA, U64 sumR, U64 sumG, U64 sumB) {
        // sumA is alpha times weight, and the four weights add up to 65536, so the limit equals
        // alpha 1 at full weight.
        if (sumA <= 65536) return;
        U64 red, green, blue;
        // From alpha 254 at full weight the background is ignored. The sums still carry alpha and
        // weight: red 200 at alpha 255 gives (200 >> 3) = 25 with the division, while the shift by
        // 27 (3 for the five-bit channel, 8 for alpha, 16 for weight) gives 24.
        if (sumA >= 0xFE0000) {
            if (Div) {
                red = (sumR >> 3) / 255 / 65536, green = (sumG >> 2) / 255 / 65536,
                blue = (sumB >> 3) / 255 / 65536;
            } else {
                red = sumR >> 27, green = sumG >> 26, blue = sumB >> 27;
            }
        } else {
            COLOR d = 0;
            if (G_PIXEL_bInClip(pDest, x, y)) d = *G_PIXEL_pu16Logical(pDest, x, y);
            // The background takes the rest of 256 * 65536: alpha 128 at full weight makes sumA
            // 0x800000 and leaves the same for the background.
            const U64 b = 0x1000000 - sumA;
            const U64 r0 = (sumR >> 3) + G_COLOR_u32Red(d) * b;
            const U64 g0 = (sumG >> 2) + G_COLOR_u32Green(d) * b;
            const U64 b0 = (sumB >> 3) + G_COLOR_u32Blue(d) * b;
            if (Div) {
                red = r0 / 255 / 65536, green = g0 / 255 / 65536, blue = b0 / 255 / 65536;
            } else {
                red = r0 >> 24, green = g0 >> 24, blue = b0 >> 24;
            }
        }
        if (red > 31) red = 31;
        if (green > 63) green = 63;
        if (blue > 31) blue = 31;
        G_PIXEL_vPut(pDest, x, y, G_COLOR_colorFromChannels((U32)red, (U32)green, (U32)blue));
    };
    if (S == 0 && C == 65536) {
        // Unrotated: every image pixel falls on one pixel with the whole weight, and the pixels
        // around the image get none; only the image's own pixels are visited.
        const S32 xa = (S32)std::max<S64>(x0s, (S64)ax - cx), xb = (S32)std::min<S64>(x1s, (S64)ax - cx + W);
        const S32 ya = (S32)std::max<S64>(y0s, (S64)ay - cy), yb = (S32)std::min<S64>(y1s, (S64)ay - cy + H);
        for (S32 x = xa; x < xb; x++)
            for (S32 y = ya; y < yb; y++) {
                const Rec& r = img[((S64)x - ax + cx) + (S64)W * ((S64)y - ay + cy)];
                // Alpha is part of w here, so the products match the alpha-weighted sums that the
                // rotating loop below builds.
                const U64 w = (U64)r.a * 65536;
                shade(x, y, w, r.r * w, r.g * w, r.b * w);
            }
        return;
    }
    for (S32 x = x0s; x < x1s; x++) {
        for (S32 y = y0s; y < y1s; y++) {
            // The inverse rotation finds the picture position, in 16.16, for a screen pixel.
            // Working from the screen side leaves no holes in the turned picture.
            const S64 u = (S64)cx * 65536 + C * (x - ax) + S * (y - ay);
            const S64 v = (S64)cy * 65536 - S * (x - ax) + C * (y - ay);
            // Positions less than one pixel outside still touch an edge pixel, and blending them
            // in softens the border.
            if (u < -65535 || u > (S64)W * 65536 + 65535 || v < -65535 || v > (S64)H * 65536 + 65535)
                continue;
            const S64 ix0 = u >> 16, iy0 = v >> 16;
            // Weights run from 0 to 256 per axis. At u = 2.25 (147456), column 2 gets (196608 -
            // 147456) >> 8 = 192 and column 3 gets 64.
            const S64 wx0 = ((ix0 + 1) * 65536 - u) >> 8, wy0 = ((iy0 + 1) * 65536 - v) >> 8;
            const S64 wxs[2] = {wx0, 256 - wx0}, wys[2] = {wy0, 256 - wy0};
            U64 sumA = 0, sumR = 0, sumG = 0, sumB = 0;
            for (int i = 0; i < 2; i++) {
                for (int j = 0; j < 2; j++) {
                    const S64 sx = ix0 + i, sy = iy0 + j;
                    if (sx < 0 || sx >= W || sy < 0 || sy >= H) continue;
                    const Rec& r = img[sx + (S64)W * sy];
                    if (r.a == 0) continue;
                    const U64 w = (U64)(wxs[i] * wys[j]);
                    sumA += r.a * w;
                    // Colour is weighted by alpha as well, so that nearly transparent neighbours
                    // hardly tint the result.
                    sumR += (U64)r.r * r.a * w;
                    sumG += (U64)r.g * r.a * w;
                    sumB += (U64)r.b * r.a * w;
                }
            }
            shade(x, y, sumA, sumR, sumG, sumB);
        }
    }
}

}  // namespace

void G_IMAGE32_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft) {
    putImage32(pDest, pImage32->data, pImage32->s32Width, pImage32->s32Height, pptLowerLeft);
}

void G_IMAGE32_vPutBitmap(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft) {
    putImage32(pDest, pImage32->data, pImage32->s32Width, pImage32->s32Height, pptLowerLeft);
}

void G_IMAGE32_vPutOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptLowerLeft) {
    walkRows(pImage32->pBitmap, pImage32->nWidth, pImage32->nHeight,
             [&](S32 col, S32 row, const Rec& rec, bool) {
                 putDiv(pDest, pptLowerLeft->x + col, pptLowerLeft->y + row, rec);
             });
}

void G_IMAGE32_vPut_Half(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U8 u8Top,
                         U8 u8Left) {
    const S32 w = pImage32->s32Width, h = pImage32->s32Height;
    if (!wholeInClip(pDest, pptLowerLeft, w, h)) return;
    // Both bounds are inclusive, so the middle row belongs to either half: of 10 rows, the lower
    // half is 0 to 5 and the upper 5 to 9.
    const S32 rowLo = u8Top == 2 ? h / 2 : 0, rowHi = u8Top == 1 ? h / 2 : h;
    const S32 colLo = u8Left == 2 ? w / 2 : 0, colHi = u8Left == 1 ? w / 2 : w;
    auto inWindow = [&](S32 col, S32 row) {
        return row >= rowLo && row <= rowHi && col >= colLo && col <= colHi;
    };
    const Rec* p = records(pImage32->data);
    Rec prev = kOpaqueBlack;
    for (S32 row = 0; row < h; row++) {
        S32 col = 0;
        while (col < w) {
            const Rec rec = *p++;
            // Outside the windows a record counts as one pixel and is not remembered.
            if (!inWindow(col, row)) {
                col++;
                continue;
            }
            if (rec.isRun()) {
                // A run that starts inside the window is followed past its edge without drawing,
                // so that the column stays in step with the data.
                for (U32 n = rec.runLength(); n > 0 && col < w; n--, col++) {
                    if (inWindow(col, row))
                        putShift(pDest, pptLowerLeft->x + col, pptLowerLeft->y + row, prev);
                }
            } else {
                prev = rec;
                putShift(pDest, pptLowerLeft->x + col, pptLowerLeft->y + row, rec);
                col++;
            }
        }
    }
}

void G_IMAGE32_PART_vPutNew(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                            float fwidthPercent, float fHightPercent) {
    const S32 rows = (S32)(clampFraction(fHightPercent) * pImage32->s32Height);
    const S32 cols = (S32)(clampFraction(fwidthPercent) * pImage32->s32Width);
    // The rest of each row is read past, so every row starts with its own data.
    walkRows(pImage32->data, pImage32->s32Width, rows, [&](S32 col, S32 row, const Rec& rec, bool) {
        if (col < cols) putDiv(pDest, pptLowerLeft->x + col, pptLowerLeft->y + row, rec);
    });
}

void G_IMAGE32_PART_vPut(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft,
                         const POINT* pptCenter, U32 u32RotatedAngle) {
    // At 0 degrees the slope is infinite; truncSat turns the products into usable limits.
    const double k = 1.0 / tan(u32RotatedAngle * 0.017453292519943295);
    const S32 cx = pptCenter->x, cy = pptCenter->y;
    // From 1 to 180 degrees, pixels show left of the centre and below the line; otherwise the
    // whole left side shows, plus the right side from the line upward. At 45 degrees about (100,
    // 100), column 90 shows the rows below about 90.
    const bool lowerLeft = u32RotatedAngle >= 1 && u32RotatedAngle <= 180;
    auto visible = [&](S32 px, S32 py) {
        if (lowerLeft) return px < cx && py < truncSat(cy - (double)(cx - px) * k);
        return px <= cx || py >= truncSat(cy + (double)(px - cx) * k);
    };
    walkRows(pImage32->data, pImage32->s32Width, pImage32->s32Height,
             [&](S32 col, S32 row, const Rec& rec, bool fromRun) {
                 const S32 px = pptLowerLeft->x + col, py = pptLowerLeft->y + row;
                 if (fromRun || visible(px, py)) putDiv(pDest, px, py, rec);
             });
}

void G_IMAGE32_vPutCondition(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptLowerLeft, U32 u32Radius,
                             float fStartAngle, float fEndAngle, POINT* archor, S32 direction) {
    const S32 cx = archor->x, cy = archor->y;
    // Quadrants count in steps of 90 degrees and wrap: 100 gives 1, and 370 gives 4 % 4 = 0.
    auto quadrant = [](float angle) { return (S32)(((U32)(S64)angle / 90) % 4); };
    const S32 qs = quadrant(fStartAngle), qe = quadrant(fEndAngle);
    const double r = u32Radius;
    const double as = fStartAngle * 0.017453, ae = fEndAngle * 0.017453;
    // Every call has its own sector: several tasks draw at once.
    tag_ePARTSTATUS parts[4];
    float ks, bs, ke, be;
    const S32 xs = truncSat(cx - r * cos(as));
    const S32 ys = truncSat(cy - direction * r * sin(as));
    const S32 xe = truncSat(cx - r * cos(ae));
    const S32 ye = truncSat(cy - direction * r * sin(ae));
    auto slopeLine = [&](S32 x, S32 y, bool vertical, float& k, float& b) {
        if (vertical) {
            k = (float)(direction * 10000);
            b = 0;
        } else {
            k = (float)(y - cy) / (float)(x - cx);
            b = (float)y - k * (float)x;
        }
    };
    slopeLine(xs, ys, xs - cx <= 1 && xs - cx >= -1, ks, bs);
    slopeLine(xe, ye, xe == cx, ke, be);

    for (auto& p : parts) p = EMPTY;
    // From 30 to 200 degrees, quadrant 0 is START, 1 is FULL, 2 is END and 3 stays EMPTY. The loop
    // wraps past 3, so 300 to 100 degrees makes quadrant 0 FULL.
    if (qs != qe) {
        parts[qs] = START;
        parts[qe] = END;
        for (S32 q = (qs + 1) % 4; q != qe; q = (q + 1) % 4) parts[q] = FULL;
    } else {
        parts[qs] = fmodf(fStartAngle, 360.0f) < fmodf(fEndAngle, 360.0f) ? SAME_LOW : SAME_HIGH;
    }
    const bool endNearCentre = xe - cx <= 2 && xe - cx >= -2;

    auto inSector = [&](S32 px, S32 py) {
        if (endNearCentre && px > cx) return false;
        const bool left = px <= cx, below = py <= cy;
        // Numbers the quadrants as the angles do: 0 is lower left, 1 lower right, 2 upper right, 3
        // upper left. Direction -1 mirrors them top to bottom, which swaps 0 with 3 and 1 with 2.
        S32 q = left ? (below ? 0 : 3) : (below ? 1 : 2);
        if (direction == -1) q = 3 - q;
        switch (parts[q]) {
            case START:
            case FULL:
                return true;
            case EMPTY:
                return false;
            default: {
                // Height of the end line above the pixel in this column. For direction 1, an end
                // at 45 degrees, centre (100, 100) and radius 50, the line is y = x: pixel (80,
                // 90) gives -10 and shows, (90, 80) gives 10 and does not.
                const float t = direction * (be + px * ke - py);
                return (q == 0 || q == 3) ? t <= 0 : t >= 0;
            }
        }
    };

    walkRows(pImage32->data, pImage32->s32Width, pImage32->s32Height,
             [&](S32 col, S32 row, const Rec& rec, bool fromRun) {
                 const S32 px = pptLowerLeft->x + col, py = pptLowerLeft->y + row;
                 if (rec.a == 0) return;
                 if (!fromRun && (px < 0 || px > 799 || py < 0 || py > 479)) return;
                 if (!inSector(px, py) || !G_PIXEL_bInClip(pDest, px, py)) return;
                 // A literal pixel of alpha 255 is stored as it is; a repeated one still goes
                 // through blendShift, where a channel of 31 over 0 becomes 30.
                 U16* p = G_PIXEL_pu16Logical(pDest, px, py);
                 *p = (!fromRun && rec.a == 255) ? rec.color() : blendShift(rec.color(), *p, rec.a);
             });
}

void G_IMAGE32_vPutRotated(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor,
                           const POINT* pptRotateCenter, double dRotateAngle) {
    putRotated<false>(pDest, pImage32->data, pImage32->s32Width, pImage32->s32Height, pptAnchor,
                      pptRotateCenter, dRotateAngle, pDest->pixels_wide, pDest->pixels_high);
}

// Differs from G_IMAGE32_vPutRotated in dividing by 255 and in scanning a fixed 800 by 480 area
// instead of the bitmap's own size.
void G_IMAGE32_vPutRotatedOld(BITMAP* pDest, const ICON* pImage32, const POINT* pptAnchor,
                              const POINT* pptRotateCenter, double dRotateAngle) {
    putRotated<true>(pDest, pImage32->pBitmap, pImage32->nWidth, pImage32->nHeight, pptAnchor,
                     pptRotateCenter, dRotateAngle, 800, 480);
}
