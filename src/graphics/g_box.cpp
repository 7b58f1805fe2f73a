/*
 * Turns an anchor and size into inclusive pixel edges and draws the shape as lines and rows.
 * Opaque and blended outlines share their code through a line function pointer. Rounded shapes
 * step one eighth of a corner circle in half pixels and mirror it to the four corner centres.
 * Opaque fills may paint a row repeatedly, whereas the blended rounded fill must visit each row
 * once, because a second blend would change its colour.
 */
#include "graphics/g_box.h"

#include "graphics/g_line.h"
#include "graphics/g_pixel.h"

namespace {

// Edges are inclusive: x 10 with width 5 gives xr 14. A height of 0 puts yt below y0, so row loops
// do not run.
struct Box {
    PIXEL x0, y0, xr, yt;
    Box(const POINT* a, U32 w, U32 h) : x0(a->x), y0(a->y), xr(a->x + (S32)w - 1), yt(a->y + (S32)h - 1) {}
};

// Centres of the corner circles, r pixels in from each edge. If the box is lower than 2r + 1 rows,
// cb lies above ct and the middle band is empty.
struct Corners {
    PIXEL cl, cr, cb, ct;
    Corners(const Box& b, U32 r)
        : cl(b.x0 + (S32)r), cr(b.xr - (S32)r), cb(b.y0 + (S32)r), ct(b.yt - (S32)r) {}
};

// Common shape of both line drawers; the opaque one ignores the last argument.
typedef void LineFn(BITMAP*, COLOR, POINT*, POINT*, U8);

void opaqueLine(BITMAP* d, COLOR c, POINT* a, POINT* b, U8) {
    G_LINE_vDraw(d, c, a, b);
}

// Builds local points because the line functions take them by non-const pointer.
void line(LineFn* fn, BITMAP* d, COLOR c, PIXEL x1, PIXEL y1, PIXEL x2, PIXEL y2, U8 alpha) {
    POINT a = {x1, y1}, b = {x2, y2};
    fn(d, c, &a, &b, alpha);
}

void outline(LineFn* fn, BITMAP* d, COLOR c, const POINT* anchor, U32 w, U32 h, U8 alpha) {
    const Box b(anchor, w, h);
    line(fn, d, c, b.x0, b.y0, b.x0, b.yt, alpha);
    line(fn, d, c, b.xr, b.y0, b.xr, b.yt, alpha);
    line(fn, d, c, b.x0, b.y0, b.xr, b.y0, alpha);
    line(fn, d, c, b.x0, b.yt, b.xr, b.yt, alpha);
}

// Rounded outline; every corner step plots, so most corner pixels are plotted twice.
void roundedOutline(LineFn* fn, BITMAP* d, COLOR c, const POINT* anchor, U32 w, U32 h, U32 r, U8 alpha) {
    const Box b(anchor, w, h);
    const Corners k(b, r);
    // The straight edges include the points level with the corner centres, which the first corner
    // step plots again.
    line(fn, d, c, k.cr, b.y0, k.cl, b.y0, alpha);
    line(fn, d, c, k.cr, b.yt, k.cl, b.yt, alpha);
    line(fn, d, c, b.xr, k.ct, b.xr, k.cb, alpha);
    line(fn, d, c, b.x0, k.ct, b.x0, k.cb, alpha);
    auto put = [&](PIXEL x, PIXEL y) { G_PIXEL_vPutAlpha(d, x, y, c, alpha); };
    S32 X2 = 0, Y2 = 2 * (S32)r, S = -2 * (S32)r;
    do {
        const S32 x = X2 / 2, y = Y2 / 2;
        put(k.cl - y, k.ct + x);
        put(k.cl - y, k.cb - x);
        put(k.cl - x, k.ct + y);
        put(k.cl - x, k.cb - y);
        put(k.cr + y, k.ct + x);
        put(k.cr + y, k.cb - x);
        put(k.cr + x, k.ct + y);
        put(k.cr + x, k.cb - y);
        S += 2 * X2 + 1;
        X2++;
        if (S > 0) {
            Y2--;
            S -= 2 * Y2 + 1;
        }
    } while (X2 <= Y2);
}

}  // namespace

void G_BOX_vDraw(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
    outline(opaqueLine, pDest, color, pAnchor, u32Width, u32Height, 0);
}

void G_BOX_vDrawAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                      U8 u8Alpha) {
    outline(G_LINE_vDrawAlpha, pDest, color, pAnchor, u32Width, u32Height, u8Alpha);
}

void G_BOX_vDrawFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height) {
    const Box b(pAnchor, u32Width, u32Height);
    for (PIXEL y = b.y0; y <= b.yt; y++) line(opaqueLine, pDest, color, b.x0, y, b.xr, y, 0);
}

void G_BOX_vDrawFilledAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                            U8 u8Alpha) {
    const Box b(pAnchor, u32Width, u32Height);
    // Rows do not overlap, so the blend is even over the whole box.
    for (PIXEL y = b.y0; y <= b.yt; y++) line(G_LINE_vDrawAlpha, pDest, color, b.x0, y, b.xr, y, u8Alpha);
}

void G_BOX_vDrawRounded(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                        U32 u32Radius) {
    roundedOutline(opaqueLine, pDest, color, pAnchor, u32Width, u32Height, u32Radius, 0);
}

void G_BOX_vDrawRoundedAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                             U32 u32Radius, U8 u8Alpha) {
    roundedOutline(G_LINE_vDrawAlpha, pDest, color, pAnchor, u32Width, u32Height, u32Radius, u8Alpha);
}

void G_BOX_vDrawRoundedFilled(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                              U32 u32Radius) {
    const Box b(pAnchor, u32Width, u32Height);
    const Corners k(b, u32Radius);
    for (PIXEL y = k.cb; y <= k.ct; y++) line(opaqueLine, pDest, color, b.x0, y, b.xr, y, 0);
    S32 X2 = 0, Y2 = 2 * (S32)u32Radius, S = -2 * (S32)u32Radius;
    do {
        // An odd X2 halves to the same x as the step before, so only even steps draw. Radius 2
        // yields (0, 2) and (1, 2): the outermost rows reach 1 pixel past the corner centres, the
        // next ones 2.
        if ((X2 & 1) == 0) {
            const S32 x = X2 / 2, y = Y2 / 2;
            line(opaqueLine, pDest, color, k.cl - x, k.ct + y, k.cr + x, k.ct + y, 0);
            line(opaqueLine, pDest, color, k.cl - y, k.ct + x, k.cr + y, k.ct + x, 0);
            line(opaqueLine, pDest, color, k.cl - x, k.cb - y, k.cr + x, k.cb - y, 0);
            line(opaqueLine, pDest, color, k.cl - y, k.cb - x, k.cr + y, k.cb - x, 0);
        }
        S += X2;
        X2++;
        if (S >= 0) {
            S -= Y2;
            Y2--;
        }
    } while (Y2 >= X2);
}

void G_BOX_vDrawRoundedFilledAlpha(BITMAP* pDest, COLOR color, const POINT* pAnchor, U32 u32Width,
                                   U32 u32Height, U32 u32Radius, U8 u8Alpha) {
    const Box b(pAnchor, u32Width, u32Height);
    const Corners k(b, u32Radius);
    auto row = [&](PIXEL y, PIXEL x1, PIXEL x2) { G_LINE_vDrawRowAlpha(pDest, color, x1, x2, y, u8Alpha); };
    // The top and bottom halves meet in one row when the box is 2R + 1 high; blend it once.
    auto rows = [&](S32 dy, PIXEL x1, PIXEL x2) {
        row(k.ct + dy, x1, x2);
        if (k.cb - dy != k.ct + dy) row(k.cb - dy, x1, x2);
    };
    // Leaves out rows cb and ct, since the first step below draws them at full width with x = 0.
    for (PIXEL y = k.cb + 1; y < k.ct; y++) row(y, b.x0, b.xr);
    S32 X2 = 0, Y2 = 2 * (S32)u32Radius, S = -2 * (S32)u32Radius;
    S32 px = 0, py = (S32)u32Radius;
    // The cap rows of the last y are drawn once its x has reached its widest.
    bool capPending = false;
    auto caps = [&]() {
        rows(py, k.cl - px, k.cr + px);
        capPending = false;
    };
    do {
        if ((X2 & 1) == 0) {
            const S32 x = X2 / 2, y = Y2 / 2;
            // A lower y means the previous cap row has its final width, so it is drawn now. While
            // y stays the same, only px grows.
            if (y != py && capPending) caps();
            rows(x, k.cl - y, k.cr + y);
            px = x;
            py = y;
            // When x equals y, the side row just drawn is also the cap row, and drawing it again
            // would blend it twice.
            capPending = px != py;
        } else if (capPending && X2 == Y2) {
            caps();
        }
        S += X2;
        X2++;
        if (S >= 0) {
            S -= Y2;
            Y2--;
        }
    } while (Y2 >= X2);
    // The last cap has no later y to trigger it. With radius 2 the steps draw rows 0 and 1 beyond
    // the centres, and row 2 is drawn here, with px = 1.
    if (capPending) caps();
}
