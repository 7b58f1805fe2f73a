/*
 * Copies, scales, rotates and linearly transforms pixel images of 8, 16 (565) and 24 bits. The
 * public entry points pick a member function from a table by depth pair and method, and each
 * member is one instance of a few templates: plainCopy, scaledCopy and mapImage. Copies first pass
 * their rectangles through itlCheckRects, which clips both together so the scale between them
 * holds; mapImage instead works out for each destination row which pixels land inside the source.
 * Bilinear members share the weight table gBiLin, so itlInit has to run before them. Positions are
 * integers with fraction bits, and floats are converted once per call.
 */
#include "terrain/itl_image.h"

#include <math.h>
#include <string.h>

#include "runtime/h_memory.h"

// Bilinear weights in 32nds, indexed [fy][fx] by the vertical and horizontal fraction in eighths.
// The names give the corner: left or right, top or bottom.
S32 gLT[8][8];
S32 gRT[8][8];
S32 gLB[8][8];
S32 gRB[8][8];
// The four weights of one position packed a byte each, left-top lowest, so a pixel needs a single
// table read. Until itlInit fills it the weights are zero and bilinear output is black.
U32 gBiLin[8][8];

namespace {

bool hasPixels(const ItlImage* im) {
    // imageSize may be larger than the pixels need but not smaller, so a record whose dimensions
    // were changed without a new buffer is refused.
    return im && im->data && im->width > 0 && im->height > 0 && im->depth > 0 &&
           (U64)im->width * (U64)im->height * (U64)im->depth <= im->imageSize;
}

// v x r / 2^18 rounded half up; 64-bit, as v x r passes 32 bits for large reductions.
S32 rescale(S32 v, S64 r) {
    // Shifting by 17 keeps one fraction bit for the rounding. With v = 3 and a ratio of one half
    // (r = 131072) the shift gives 3, adding 1 gives 4, and the last shift gives 2, which is 1.5
    // rounded up.
    return (S32)(((((S64)v * r) >> 17) + 1) >> 1);
}

// The first byte goes to the top five bits and the third to the lowest five; the low bits of each
// channel are cut, not rounded.
U16 to565(const U8* p) {
    return (U16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
}

U16 word(const U8* p) {
    // memcpy lets the pixel sit at any byte address; a U16 pointer would need alignment.
    U16 w;
    memcpy(&w, p, 2);
    return w;
}

// A 565 pixel with room above each channel for a sum of weights up to 32.
U32 spread(U16 p) {
    // The channels land at bits 0, 10 and 22. At a weight sum of 32 they reach at most 31 x 32 =
    // 992, 63 x 32 = 2016 and 992, which fit the 10, 11 and 10 bits available, so no channel
    // carries into the next.
    return (U32)(p & 0x1F) | (U32)(p & 0x7E0) << 5 | (U32)(p & 0xF800) << 11;
}

// Each field is read five bits above where spread put it, which divides the weighted sum by 32,
// and is then packed back at its 565 place.
U16 unspread(U32 s) {
    return (U16)(((s >> 5) & 0x1F) | ((s >> 15) & 0x3F) << 5 | ((s >> 27) & 0x1F) << 11);
}

// A grey sample as the 565 word of the colour with that value in all three channels.
U16 grey565(U8 g) {
    return (U16)((g >> 3) << 11 | (g >> 2) << 5 | (g >> 3));
}

// The source depth is a template argument, so the choice is fixed per member and costs nothing per
// pixel.
template <int SD>
U16 read565(const U8* p) {
    return SD == 2 ? word(p) : SD == 1 ? grey565(p[0]) : to565(p);
}

// A 16-bit source with a 24-bit destination would fall into the three-byte copy below; no member
// uses that pair, and a new one would need its own branch.
template <int SD, int DD>
void putNear(const U8* s, U8* d) {
    if (DD == 3 && SD == 1) {
        d[0] = d[1] = d[2] = s[0];
    } else if (DD == 3) {
        d[0] = s[0], d[1] = s[1], d[2] = s[2];
    } else {
        const U16 w = read565<SD>(s);
        memcpy(d, &w, 2);
    }
}

// The weights in w have to add up to 32: the shift by 5 then returns four equal samples unchanged,
// and no channel can exceed its largest input.
template <int SD, int DD>
void putLinear(const U8* tl, const U8* tr, const U8* bl, const U8* br, U32 w, U8* d) {
    const U32 lt = w & 0xFF, rt = (w >> 8) & 0xFF, lb = (w >> 16) & 0xFF, rb = w >> 24;
    if (DD == 3 && SD == 1) {
        d[0] = d[1] = d[2] = (U8)((lt * tl[0] + rt * tr[0] + lb * bl[0] + rb * br[0]) >> 5);
    } else if (DD == 3) {
        for (int k = 0; k < 3; k++) d[k] = (U8)((lt * tl[k] + rt * tr[k] + lb * bl[k] + rb * br[k]) >> 5);
    } else {
        // One multiplication weighs all three channels of a pixel at once. A 24-bit source is cut
        // to 565 before mixing, so its low bits do not take part.
        const U32 sum = lt * spread(read565<SD>(tl)) + rt * spread(read565<SD>(tr)) + lb * spread(read565<SD>(bl)) +
                        rb * spread(read565<SD>(br));
        const U16 out = unspread(sum);
        memcpy(d, &out, 2);
    }
}

// The templates step through pixels by SD and DD while at() uses the record's depth, so the two
// have to agree before any pixel is touched.
bool pairUsable(const ItlImage* src, const ItlImage* dst, int sd, int dd) {
    return hasPixels(src) && hasPixels(dst) && src->depth == sd && dst->depth == dd;
}

// Rows follow each other without padding. The position is not checked here; callers clip first.
const U8* at(const ItlImage* im, S64 x, S64 y) {
    return im->data + (y * im->width + x) * im->depth;
}
U8* at(ItlImage* im, S64 x, S64 y) {
    return im->data + (y * im->width + x) * im->depth;
}

// Rows of the source or destination rectangle's size copied as they are (depths equal) or converted to 565, never outside
// either image.
template <int SD, int DD>
int plainCopy(const ItlImage* src, ItlImage* dst, ItlRect* sr, ItlRect* dr, bool sourceSize) {
    // itlCheckRects clips sr and dr in place, so the caller's rectangles change.
    if (!pairUsable(src, dst, SD, DD) || !itlCheckRects(src, dst, sr, dr)) return 0;
    // With unequal rectangles nothing is scaled, and sourceSize says whose size counts. A source
    // 100 wide going to a destination rectangle 50 wide copies up to 100 columns when it is set,
    // stopping at the edge of either image.
    S32 width = sourceSize ? sr->width : dr->width, height = sourceSize ? sr->height : dr->height;
    if (width > src->width - sr->left) width = src->width - sr->left;
    if (width > dst->width - dr->left) width = dst->width - dr->left;
    if (height > src->height - sr->top) height = src->height - sr->top;
    if (height > dst->height - dr->top) height = dst->height - dr->top;
    for (S64 j = 0; j < height; j++) {
        const U8* s = at(src, sr->left, sr->top + j);
        U8* d = at(dst, dr->left, dr->top + j);
        // Equal depths allow a whole row in one memcpy, which requires that source and destination
        // rows do not overlap.
        if (SD == DD)
            memcpy(d, s, (size_t)width * SD);
        else
            for (S64 i = 0; i < width; i++) putNear<SD, DD>(s + i * SD, d + i * DD);
    }
    return 1;
}

template <int SD, int DD, bool LINEAR>
int scaledCopy(const ItlImage* src, ItlImage* dst, ItlRect* sr, ItlRect* dr) {
    if (!pairUsable(src, dst, SD, DD) || !itlCheckRects(src, dst, sr, dr)) return 0;
    // The step is cut, not rounded, so the last sample stays inside the source rectangle. From 100
    // to 30 pixels the step is 873813, and pixel 29 reads column 29 x 873813 >> 18 = 96.
    const S64 stepX = ((S64)sr->width << 18) / dr->width;
    const S64 stepY = ((S64)sr->height << 18) / dr->height;
    S64 v = 0;
    for (S64 j = 0; j < dr->height; j++, v += stepY) {
        const S64 y = sr->top + (v >> 18);
        U8* d = at(dst, dr->left, dr->top + j);
        S64 u = 0;
        if (!LINEAR) {
            // Nearest takes the pixel at or before the position here, without the rounding that
            // mapImage applies.
            for (S64 i = 0; i < dr->width; i++, u += stepX, d += DD) putNear<SD, DD>(at(src, sr->left + (u >> 18), y), d);
            continue;
        }
        // The image's last row has no row below it, so it is blended with itself at fraction 0.
        // The test is against the image, not the rectangle: samples just outside the source
        // rectangle can be mixed in at its right and bottom edges.
        const bool lastRow = y == src->height - 1;
        const int fy = lastRow ? 0 : (int)((v >> 15) & 7);
        const S64 y1 = lastRow ? y : y + 1;
        for (S64 i = 0; i < dr->width; i++, u += stepX, d += DD) {
            const S64 x = sr->left + (u >> 18);
            const bool lastColumn = x == src->width - 1;
            // The top three of the 18 fraction bits give eighths. Enlarging 2 pixels to 4 makes a
            // step of 131072, so every second pixel has fx = 4, halfway between two columns.
            const int fx = lastColumn ? 0 : (int)((u >> 15) & 7);
            const S64 x1 = lastColumn ? x : x + 1;
            putLinear<SD, DD>(at(src, x, y), at(src, x1, y), at(src, x, y1), at(src, x1, y1), gBiLin[fy][fx], d);
        }
    }
    return 1;
}

// The first i in [0, n) where test(i) holds, n if none; test turns true once and stays true.
template <typename Test>
S64 firstWhere(S64 n, Test&& test) {
    // Halves the range until lo and hi meet, so a row costs about log2(n) tests. When the test
    // never holds, hi is never lowered and lo ends at n.
    S64 lo = 0, hi = n;
    while (lo < hi) {
        const S64 mid = lo + (hi - lo) / 2;
        if (test(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// The run of i in [0, n) where 0 <= pos(i) < limit, for pos monotonic in i (rising when up).
template <typename Pos>
void inside(S64 n, bool up, S64 limit, Pos&& pos, S64* from, S64* to) {
    // Both bounds come from one search each, and an empty run gives equal bounds. For pos(i) = i -
    // 3, n = 10 and limit 5 the run is 3 to 8, the end excluded. A constant pos counts as rising
    // and gives either the whole row or nothing.
    if (up) {
        *from = firstWhere(n, [&](S64 i) { return pos(i) >= 0; });
        *to = firstWhere(n, [&](S64 i) { return pos(i) >= limit; });
    } else {
        *from = firstWhere(n, [&](S64 i) { return pos(i) < limit; });
        *to = firstWhere(n, [&](S64 i) { return pos(i) < 0; });
    }
}

// Every destination pixel maps to the source offset X = dx a + dy b, Y = dx c + dy d with
// `bits` fraction bits. Nearest rounds; bilinear takes the pixel at or before the position.
// lastNear: whether nearest may take the source's last column and row. Source positions are
// monotonic along a row, so each row's pixels that land inside the source form one run.
template <int SD, int DD, bool LINEAR>
void mapImage(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S64 a, S64 b, S64 c, S64 d,
              int bits, bool lastNear) {
    if (!pairUsable(src, dst, SD, DD)) return;
    // Bilinear also reads the next column and row, so the last ones may not be a starting pixel.
    // Without the reduced limit, p + SD and p + row would leave the source.
    const S64 limitX = LINEAR || !lastNear ? (S64)src->width - 1 : src->width;
    const S64 limitY = LINEAR || !lastNear ? (S64)src->height - 1 : src->height;
    // The column offset of destination column 0 from the destination centre.
    const S64 dx0 = -(S64)dcx, width = dst->width, height = dst->height;
    const S64 row = (S64)src->width * SD;
    const U8* const pixels = src->data;
    // With 12 bits an offset of 6144 (1.5) gives 2 for nearest and 1 for bilinear, with the
    // fraction left for the weights. The shifts round negative offsets down, so a position
    // slightly left of the centre falls on the pixel before it.
    auto sourceX = [&](S64 X) { return LINEAR ? scx + (X >> bits) : scx + (((X >> (bits - 1)) + 1) >> 1); };
    auto sourceY = [&](S64 Y) { return LINEAR ? scy + (Y >> bits) : scy + (((Y >> (bits - 1)) + 1) >> 1); };
    for (S64 j = 0; j < height; j++) {
        const S64 dy = j - dcy;
        // Source offsets for column 0 of this row; each further column adds a to X and c to Y.
        const S64 X0 = dx0 * a + dy * b, Y0 = dx0 * c + dy * d;
        S64 fromX, toX, fromY, toY;
        // The sign of a tells whether source columns rise or fall along the row. The search uses
        // the same sourceX as the drawing loop, so both agree on which pixels are inside.
        inside(
            width, a >= 0, limitX, [&](S64 i) { return sourceX(X0 + i * a); }, &fromX, &toX);
        inside(
            width, c >= 0, limitY, [&](S64 i) { return sourceY(Y0 + i * c); }, &fromY, &toY);
        // A pixel is drawn only where both axes are inside. If the runs do not meet, from is not
        // below to and the loop is skipped. Destination pixels outside the run keep their old
        // content, so a caller wanting a background has to fill it beforehand.
        const S64 from = fromX > fromY ? fromX : fromY, to = toX < toY ? toX : toY;
        // Jumps straight to the first visible pixel. The additions are exact integers, so they
        // reach the same positions as the products tested above, with no drift.
        S64 X = X0 + from * a, Y = Y0 + from * c;
        U8* out = at(dst, from, j);
        for (S64 i = from; i < to; i++, X += a, Y += c, out += DD) {
            const U8* p = pixels + sourceY(Y) * row + sourceX(X) * SD;
            if (!LINEAR) {
                putNear<SD, DD>(p, out);
            } else {
                // The three highest fraction bits pick the weight row (vertical) and column
                // (horizontal). For 6144 with 12 bits, 6144 >> 9 is 12, and 12 & 7 is 4.
                const U32 w = gBiLin[(Y >> (bits - 3)) & 7][(X >> (bits - 3)) & 7];
                putLinear<SD, DD>(p, p + SD, p + row, p + row + SD, w, out);
            }
        }
    }
}

// Maps destination back to source, with c and s in 4096ths. At 90 degrees c is 0 and s is 4096, so
// the pixel one column right of the destination centre takes the source pixel one row below the
// source centre.
template <int SD, int DD, bool LINEAR>
void rotate(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s) {
    mapImage<SD, DD, LINEAR>(src, dst, scx, scy, dcx, dcy, c, -(S64)s, s, c, 12, true);
}

// q holds the destination-to-source matrix row by row in 16384ths. Unlike rotate, nearest also
// leaves out the source's last column and row.
template <int SD, int DD, bool LINEAR>
void transform(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, const S32 q[4]) {
    mapImage<SD, DD, LINEAR>(src, dst, scx, scy, dcx, dcy, q[0], q[1], q[2], q[3], 14, false);
}

// A float in fixed point as (trunc(v x 2^(bits+1)) + 1) >> 1; false when it is not finite or does
// not fit 32 bits.
bool fixedPoint(double v, int bits, S32* out) {
    // One bit more than needed is kept for rounding: 1.5 with 14 bits becomes 49152, and (49152 +
    // 1) >> 1 is 24576, or 1.5 x 16384.
    const double scaled = v * (double)(1LL << (bits + 1));
    // The limit applies to the doubled value, so with 14 bits the magnitude has to stay below
    // about 65536. Checking before the cast matters, as converting a NaN or an oversized float to
    // an integer is undefined.
    if (!isfinite(scaled) || fabs(scaled) >= 2147483647.0) return false;
    *out = (S32)(((S64)trunc(scaled) + 1) >> 1);
    // *out is written only on success.
    return true;
}

}  // namespace

// Fills the weight tables; running it again writes the same values.
void itlInit(void) {
    for (int fy = 0; fy < 8; fy++)
        for (int fx = 0; fx < 8; fx++) {
            // The four products add up to 64 and are odd together or even together. Rounding two
            // up and two down therefore keeps the sum at exactly 32: fx = fy = 1 gives 25, 3, 3
            // and 1.
            gLT[fy][fx] = ((8 - fx) * (8 - fy) + 1) / 2;
            gRT[fy][fx] = fx * (8 - fy) / 2;
            gLB[fy][fx] = (8 - fx) * fy / 2;
            gRB[fy][fx] = (fx * fy + 1) / 2;
            gBiLin[fy][fx] = (U32)gLT[fy][fx] | (U32)gRT[fy][fx] << 8 | (U32)gLB[fy][fx] << 16 | (U32)gRB[fy][fx] << 24;
        }
}

// Gives the record a new pixel buffer, which itlDeallocateImage returns. A buffer already held is
// overwritten, not freed, so release it first. When 0 is returned the record is unchanged.
int itlAllocateImage(ItlImage* image, S32 width, S32 height, S32 depth, int clear) {
    if (!image || width < 1 || height < 1 || depth < 1) return 0;
    // Computed in 64 bits and compared with the pool's limit before it is narrowed to the U32 that
    // the request and imageSize take.
    const U64 size = (U64)width * (U64)height * (U64)depth;
    if (size > H_MEMORY_MAX_REQUEST) return 0;
    image->width = width;
    image->height = height;
    image->depth = depth;
    image->imageSize = (U32)size;
    image->data = (U8*)H_MEMORY_pvMalloc((U32)size);
    if (clear) memset(image->data, 0, size);
    return 1;
}

// Frees the pixels, not the record. The dimensions stay, but the null data makes the copies and
// mappings refuse the image, and a second call does nothing.
void itlDeallocateImage(ItlImage* image) {
    if (!image) return;
    if (image->data) H_MEMORY_vFree(image->data);
    image->data = nullptr;
    image->imageSize = 0;
}

void itlSetRect(ItlRect* rect, S32 left, S32 top, S32 width, S32 height) {
    rect->left = left;
    rect->top = top;
    rect->width = width;
    rect->height = height;
}

// Returns whether the rectangles share at least one pixel. out is written either way: columns 0 to
// 10 against 20 to 30 give a width of -10, and touching edges give 0, so test the result before
// using it.
int itlRectIntersect(const ItlRect* a, const ItlRect* b, ItlRect* out) {
    // 64-bit sums keep left + width from overflowing. Both inputs are fully read before out is
    // written, so out may be one of them.
    const S64 left = a->left > b->left ? a->left : b->left;
    const S64 top = a->top > b->top ? a->top : b->top;
    const S64 ar = (S64)a->left + a->width, br = (S64)b->left + b->width;
    const S64 ab = (S64)a->top + a->height, bb = (S64)b->top + b->height;
    const S64 right = ar < br ? ar : br, bottom = ab < bb ? ab : bb;
    out->left = (S32)left;
    out->top = (S32)top;
    out->width = (S32)(right - left);
    out->height = (S32)(bottom - top);
    return right - left >= 1 && bottom - top >= 1;
}

namespace {

bool rectUsable(const ItlRect* r) {
    // Sizes above zero also keep the divisions by width and height in the clipping and scaling
    // code valid.
    return r->width > 0 && r->height > 0 && r->width < ITL_MAX_SIDE && r->height < ITL_MAX_SIDE;
}

}  // namespace

// Clips both rectangles to their images, carrying each cut over to the other rectangle at the
// scale between them. Returns 0 when nothing is left. The early returns leave the rectangles
// alone; a later failure still stores them partly clipped.
int itlCheckRects(const ItlImage* src, const ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    if (!src || !dst || !srcRect || !dstRect || !rectUsable(srcRect) || !rectUsable(dstRect)) return 0;
    if (src->width < 1 || src->height < 1 || dst->width < 1 || dst->height < 1) return 0;
    // Both source axes are cut before either destination axis, as the steps go.
    ItlRect s = *srcRect, d = *dstRect;
    // Destination pixels per source pixel, with 18 fraction bits, taken before any cut so that the
    // cuts do not change the scale they are measured by.
    const S64 rx = ((S64)d.width << 18) / s.width, ry = ((S64)d.height << 18) / s.height;
    auto sourceCut = [](S32 side, S64 r, S32* sPos, S32* sLen, S32* dPos, S32* dLen) {
        // Example: source left -10 and width 100, destination left 0 and width 50. The ratio is
        // one half, the source becomes 0 and 90, the cut is 5, and the destination becomes left 5
        // and width 45.
        if (*sPos < 0) {
            *sLen += *sPos;
            if (*sLen < 1) return false;
            const S32 cut = rescale(-*sPos, r);
            *dLen -= cut;
            *dPos += cut;
            if (*dLen < 1) return false;
            *sPos = 0;
        }
        // The far end is not cut by a difference: the destination length is worked out anew from
        // the remaining source length. Continuing the example with a source image 80 wide, the
        // lengths become 80 and 40.
        if ((S64)*sPos + *sLen > side) {
            *sLen = side - *sPos;
            if (*sLen <= 0) return false;
            *dLen = rescale(*sLen, r);
            if (*dLen < 1) return false;
        }
        return true;
    };
    auto destinationCut = [](S32 side, S32* sPos, S32* sLen, S32* dPos, S32* dLen) {
        // The inverse ratio, source per destination pixel, from the lengths that the source cuts
        // left. sourceCut leaves *dLen at 1 or more, so the division holds.
        const S64 g = ((S64)*sLen << 18) / *dLen;
        if (*dPos < 0) {
            *dLen += *dPos;
            if (*dLen < 1) return false;
            // The destination's overhang moves the source start forward by the same share, so the
            // visible part still shows the right piece of the picture.
            const S32 cut = rescale(-*dPos, g);
            *sLen -= cut;
            *sPos += cut;
            if (*sLen < 1) return false;
            *dPos = 0;
        }
        if ((S64)*dPos + *dLen > side) {
            *dLen = side - *dPos;
            if (*dLen < 1) return false;
            *sLen = rescale(*dLen, g);
            if (*sLen < 1) return false;
        }
        return true;
    };
    // The first axis that comes out empty ends the chain, and the later cuts are not made.
    const bool ok = sourceCut(src->width, rx, &s.left, &s.width, &d.left, &d.width) &&
                    sourceCut(src->height, ry, &s.top, &s.height, &d.top, &d.height) &&
                    destinationCut(dst->width, &s.left, &s.width, &d.left, &d.width) &&
                    destinationCut(dst->height, &s.top, &s.height, &d.top, &d.height);
    *srcRect = s;
    *dstRect = d;
    return ok;
}

namespace {

// Row of the member tables for a depth pair, -1 for a pair without members. Grey sources come
// from decoders: only the copies take them.
int depthPair(const ItlImage* src, const ItlImage* dst) {
    // The results 0 to 2 index the first rows of the member tables, so their order has to match. A
    // 16-bit source with a 24-bit destination has no row.
    if (!src || !dst) return -1;
    if (src->depth == 2 && dst->depth == 2) return 0;
    if (src->depth == 3 && dst->depth == 2) return 1;
    if (src->depth == 3 && dst->depth == 3) return 2;
    return -1;
}

}  // namespace

// The public members clip the given rectangles in place; itlCopyImage passes them its own copies.
int itlCopyImage_16to16(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return plainCopy<2, 2>(src, dst, srcRect, dstRect, true);
}
int itlCopyImage_24to24(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return plainCopy<3, 3>(src, dst, srcRect, dstRect, true);
}
// Takes its size from the destination rectangle, as the 8 to 16 copy does; the other plain copies
// use the source's.
int itlCopyImage_24to16(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return plainCopy<3, 2>(src, dst, srcRect, dstRect, false);
}
int itlCopyImage_8to16(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return plainCopy<1, 2>(src, dst, srcRect, dstRect, false);
}
int itlCopyImage_8to24(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return plainCopy<1, 3>(src, dst, srcRect, dstRect, true);
}
int itlCopyImage_16to16Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<2, 2, false>(src, dst, srcRect, dstRect);
}
int itlCopyImage_24to16Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<3, 2, false>(src, dst, srcRect, dstRect);
}
int itlCopyImage_24to24Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<3, 3, false>(src, dst, srcRect, dstRect);
}
int itlCopyImage_8to16Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<1, 2, false>(src, dst, srcRect, dstRect);
}
int itlCopyImage_8to24Near(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<1, 3, false>(src, dst, srcRect, dstRect);
}
int itlCopyImage_16to16Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<2, 2, true>(src, dst, srcRect, dstRect);
}
int itlCopyImage_24to16Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<3, 2, true>(src, dst, srcRect, dstRect);
}
int itlCopyImage_24to24Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<3, 3, true>(src, dst, srcRect, dstRect);
}
int itlCopyImage_8to16Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<1, 2, true>(src, dst, srcRect, dstRect);
}
int itlCopyImage_8to24Linear(const ItlImage* src, ItlImage* dst, ItlRect* srcRect, ItlRect* dstRect) {
    return scaledCopy<1, 3, true>(src, dst, srcRect, dstRect);
}

int itlCopyImage(const ItlImage* src, ItlImage* dst, const ItlRect* srcRect, const ItlRect* dstRect, int method) {
    if (!src || !dst) return 0;
    // Working copies, so the caller's rectangles survive the clipping; a null rectangle means the
    // whole image.
    ItlRect s, d;
    if (srcRect)
        s = *srcRect;
    else
        itlSetRect(&s, 0, 0, src->width, src->height);
    if (dstRect)
        d = *dstRect;
    else
        itlSetRect(&d, 0, 0, dst->width, dst->height);
    // Equal sizes need no scaling, so the requested method is replaced before it is checked: even
    // an unknown method copies in that case.
    if (s.width == d.width && s.height == d.height) method = ITL_PLAIN;
    typedef int (*Member)(const ItlImage*, ItlImage*, ItlRect*, ItlRect*);
    static const Member table[5][3] = {
        // nearest, bilinear, plain; rows 16 to 16, 24 to 16, 24 to 24, grey to 16, grey to 24
        {itlCopyImage_16to16Near, itlCopyImage_16to16Linear, itlCopyImage_16to16},
        {itlCopyImage_24to16Near, itlCopyImage_24to16Linear, itlCopyImage_24to16},
        {itlCopyImage_24to24Near, itlCopyImage_24to24Linear, itlCopyImage_24to24},
        {itlCopyImage_8to16Near, itlCopyImage_8to16Linear, itlCopyImage_8to16},
        {itlCopyImage_8to24Near, itlCopyImage_8to24Linear, itlCopyImage_8to24},
    };
    int pair = depthPair(src, dst);
    // Adds the two grey rows, 3 and 4, which depthPair leaves out because rotation and
    // transformation have no members for them.
    if (pair < 0 && src->depth == 1 && (dst->depth == 2 || dst->depth == 3)) pair = dst->depth == 2 ? 3 : 4;
    if (pair < 0) return 0;
    // The method is the table's column, so anything outside 0 to 2 returns 0 with nothing drawn.
    if (method < 0 || method > 2) return 0;
    return table[pair][method](src, dst, &s, &d);
}

// c and s are the cosine and sine in 4096ths, as itlRotateImage prepares them.
void itlRotateImage_16to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s) {
    rotate<2, 2, false>(src, dst, scx, scy, dcx, dcy, c, s);
}
void itlRotateImage_24to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s) {
    rotate<3, 2, false>(src, dst, scx, scy, dcx, dcy, c, s);
}
void itlRotateImage_24to24Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c, S32 s) {
    rotate<3, 3, false>(src, dst, scx, scy, dcx, dcy, c, s);
}
void itlRotateImage_16to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c,
                                 S32 s) {
    rotate<2, 2, true>(src, dst, scx, scy, dcx, dcy, c, s);
}
void itlRotateImage_24to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c,
                                 S32 s) {
    rotate<3, 2, true>(src, dst, scx, scy, dcx, dcy, c, s);
}
void itlRotateImage_24to24Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy, S32 c,
                                 S32 s) {
    rotate<3, 3, true>(src, dst, scx, scy, dcx, dcy, c, s);
}

// q is the matrix in 16384ths, as itlTransformImage prepares it.
void itlTransformImage_16to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                  const S32 q[4]) {
    transform<2, 2, false>(src, dst, scx, scy, dcx, dcy, q);
}
void itlTransformImage_24to16Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                  const S32 q[4]) {
    transform<3, 2, false>(src, dst, scx, scy, dcx, dcy, q);
}
void itlTransformImage_24to24Near(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                  const S32 q[4]) {
    transform<3, 3, false>(src, dst, scx, scy, dcx, dcy, q);
}
void itlTransformImage_16to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                    const S32 q[4]) {
    transform<2, 2, true>(src, dst, scx, scy, dcx, dcy, q);
}
void itlTransformImage_24to16Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                    const S32 q[4]) {
    transform<3, 2, true>(src, dst, scx, scy, dcx, dcy, q);
}
void itlTransformImage_24to24Linear(const ItlImage* src, ItlImage* dst, S32 scx, S32 scy, S32 dcx, S32 dcy,
                                    const S32 q[4]) {
    transform<3, 3, true>(src, dst, scx, scy, dcx, dcy, q);
}

// Turns the source about its centre point onto the destination's centre point. With an unsupported
// depth pair, a method other than 0 and 1, or an angle that is not finite, it returns silently and
// the destination stays as it was.
void itlRotateImage(const ItlImage* src, ItlImage* dst, S32 srcCentreX, S32 srcCentreY, S32 dstCentreX,
                    S32 dstCentreY, float angleDegrees, int method) {
    typedef void (*Member)(const ItlImage*, ItlImage*, S32, S32, S32, S32, S32, S32);
    static const Member table[3][2] = {
        {itlRotateImage_16to16Near, itlRotateImage_16to16Linear},
        {itlRotateImage_24to16Near, itlRotateImage_24to16Linear},
        {itlRotateImage_24to24Near, itlRotateImage_24to24Linear},
    };
    const int pair = depthPair(src, dst);
    if (pair < 0 || method < 0 || method > 1 || !isfinite(angleDegrees)) return;
    const float radians = angleDegrees * 0.017453292f;
    // 8192 is twice the 4096 that stands for 1, leaving a bit for rounding. It matters at 90
    // degrees, where a sine a hair below 1 is cut to 8191 and still ends as (8191 + 1) >> 1 =
    // 4096.
    const S32 c = (S32)((S64)trunc(cos((double)radians) * 8192) + 1) >> 1;
    const S32 s = (S32)((S64)trunc(sin((double)radians) * 8192) + 1) >> 1;
    table[pair][method](src, dst, srcCentreX, srcCentreY, dstCentreX, dstCentreY, c, s);
}

// The matrix leads from destination offsets to source offsets, the inverse of how the picture
// appears to move: entries of 0.5 enlarge it twofold.
void itlTransformImage(const ItlImage* src, ItlImage* dst, S32 srcCentreX, S32 srcCentreY, S32 dstCentreX,
                       S32 dstCentreY, const ItlMatrix* matrix, int method) {
    typedef void (*Member)(const ItlImage*, ItlImage*, S32, S32, S32, S32, const S32*);
    static const Member table[3][2] = {
        {itlTransformImage_16to16Near, itlTransformImage_16to16Linear},
        {itlTransformImage_24to16Near, itlTransformImage_24to16Linear},
        {itlTransformImage_24to24Near, itlTransformImage_24to24Linear},
    };
    const int pair = depthPair(src, dst);
    if (pair < 0 || method < 0 || method > 1 || !matrix) return;
    S32 q[4];
    // A single entry that is not finite or too large stops the whole call before anything is
    // drawn.
    if (!fixedPoint(matrix->m00, 14, &q[0]) || !fixedPoint(matrix->m01, 14, &q[1]) ||
        !fixedPoint(matrix->m10, 14, &q[2]) || !fixedPoint(matrix->m11, 14, &q[3]))
        return;
    table[pair][method](src, dst, srcCentreX, srcCentreY, dstCentreX, dstCentreY, q);
}

void itlScaleRotateImage(const ItlImage* src, ItlImage* dst, S32 srcCentreX, S32 srcCentreY, S32 dstCentreX,
                         S32 dstCentreY, float scaleX, float scaleY, float angleDegrees, int method) {
    const float radians = angleDegrees * 0.017453292f;
    const float c = cosf(radians), s = sinf(radians);
    // Dividing by the scales builds the inverse mapping: scaleX = 2 at 0 degrees gives 0.5, so two
    // destination columns cover one source column. A scale of zero yields infinities or NaN, which
    // fixedPoint refuses, so nothing is drawn.
    const ItlMatrix m = {c / scaleX, -s / scaleX, s / scaleY, c / scaleY};
    itlTransformImage(src, dst, srcCentreX, srcCentreY, dstCentreX, dstCentreY, &m, method);
}
