/*
 * Draws straight lines into an RGB565 bitmap. Horizontal and vertical lines are clipped once as a
 * whole and then written straight into the buffer, so the clip step must succeed before a pixel
 * address is taken. Sloped lines go pixel by pixel through G_PIXEL_vPut. Patterned lines use the
 * separate full-screen clip limits and write by screen row, and thick lines are built from shifted
 * copies of a thin one.
 */
#include "graphics/g_line.h"

#include <math.h>

#include <algorithm>
#include <utility>

#include "graphics/g_pixel.h"

namespace {

inline PIXEL clampTo(PIXEL v, PIXEL lo, PIXEL hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Per-pixel blend over a run, vectorised: the cursor bar and shaded boxes blend long runs. Every
// intermediate fits 16 bits (63 * 256 + 63 * 255), so the run goes eight or more pixels to a vector
// instruction, twice as many as in 32-bit lanes.
__attribute__((optimize("tree-vectorize"))) void blendRun(U16* p, S32 n, COLOR color, U8 u8Alpha) {
    // Alpha is the weight of the background, out of 256. Red 31 over 0 at alpha 64 gives 31 * 192
    // >> 8 = 23.
    const U16 a = u8Alpha, na = (U16)(256 - a);
    // The line colour's share is the same for the whole run, so it is worked out once, outside the
    // loop.
    const U16 r = (U16)(G_COLOR_u32Red(color) * na), g = (U16)(G_COLOR_u32Green(color) * na),
              b = (U16)(G_COLOR_u32Blue(color) * na);
    for (S32 i = 0; i < n; i++) {
        const U16 d = p[i];
        const U16 rr = (U16)((U16)(r + (U16)(d >> 11) * a) >> 8);
        const U16 gg = (U16)((U16)(g + (U16)((d >> 5) & 0x3F) * a) >> 8);
        const U16 bb = (U16)((U16)(b + (U16)(d & 0x1F) * a) >> 8);
        p[i] = (U16)((rr << 11) | (gg << 5) | bb);
    }
}

// Clamps a vertical run into the clip rectangle; false when nothing of it is visible.
bool clipVertical(const BITMAP* b, PIXEL x, PIXEL& y1, PIXEL& y2) {
    if (x < b->s32ClipLeft || x > b->s32ClipRight) return false;
    // Lines wholly outside must be rejected before the clamping, which would otherwise turn them
    // into a dot on the border: with a top edge of 479, 500 to 600 would become 479 to 479.
    if (y1 < b->s32ClipBottom && y2 < b->s32ClipBottom) return false;
    if (y1 > b->s32ClipTop && y2 > b->s32ClipTop) return false;
    y1 = clampTo(y1, b->s32ClipBottom, b->s32ClipTop);
    y2 = clampTo(y2, b->s32ClipBottom, b->s32ClipTop);
    // Callers count upward from y1 and take the address at y2, so the ends must leave here in
    // order.
    if (y1 > y2) std::swap(y1, y2);
    return true;
}

// The same steps as clipVertical, along x. On success x1 <= x2, so a run has at least one pixel.
bool clipHorizontal(const BITMAP* b, PIXEL y, PIXEL& x1, PIXEL& x2) {
    if (y < b->s32ClipBottom || y > b->s32ClipTop) return false;
    if (x1 < b->s32ClipLeft && x2 < b->s32ClipLeft) return false;
    if (x1 > b->s32ClipRight && x2 > b->s32ClipRight) return false;
    x1 = clampTo(x1, b->s32ClipLeft, b->s32ClipRight);
    x2 = clampTo(x2, b->s32ClipLeft, b->s32ClipRight);
    if (x1 > x2) std::swap(x1, x2);
    return true;
}

void line_FastVertical(const BITMAP* b, COLOR color, PIXEL x, PIXEL y1, PIXEL y2) {
    if (!clipVertical(b, x, y1, y2)) return;
    // Upper y is the smaller row.
    U16* p = G_PIXEL_pu16Logical(b, x, y2);
    const ptrdiff_t pitch = b->__u32PixelWidthOfBuffer;
    // y merely counts the pixels; p starts at the top end and moves down one buffer row at a time.
    for (PIXEL y = y1; y <= y2; y++, p += pitch) *p = color;
}

void line_FastHorizontal(const BITMAP* b, COLOR color, PIXEL x1, PIXEL x2, PIXEL y) {
    if (!clipHorizontal(b, y, x1, x2)) return;
    std::fill_n(G_PIXEL_pu16Logical(b, x1, y), x2 - x1 + 1, color);
}

// Pixels of a column lie a full buffer row apart, so they are blended singly; blendRun needs them
// side by side.
void line_FastVerticalAlpha(const BITMAP* b, COLOR color, PIXEL x, PIXEL y1, PIXEL y2, U8 u8Alpha) {
    if (!clipVertical(b, x, y1, y2)) return;
    U16* p = G_PIXEL_pu16Logical(b, x, y2);
    const ptrdiff_t pitch = b->__u32PixelWidthOfBuffer;
    for (PIXEL y = y1; y <= y2; y++, p += pitch) *p = G_PIXEL_colorBlend(color, *p, u8Alpha);
}

void line_FastHorizontalAlpha(const BITMAP* b, COLOR color, PIXEL x1, PIXEL x2, PIXEL y, U8 u8Alpha) {
    if (!clipHorizontal(b, y, x1, x2)) return;
    blendRun(G_PIXEL_pu16Logical(b, x1, y), x2 - x1 + 1, color, u8Alpha);
}

// Symmetric double-step line: plots from both ends toward the middle, four pixels per step.
void line_Draw(const BITMAP* bm, COLOR color, PIXEL xa, PIXEL ya, PIXEL xb, PIXEL yb) {
    S32 dx = xb - xa, dy = yb - ya;
    const S32 sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    // The line is later walked toward larger x, so y rises if both differences have the same sign
    // and falls otherwise. From (0, 0) to (-8, 3) the walk starts at (-8, 3) and y goes down.
    const S32 step = sx == sy ? 1 : -1;
    // Steep lines trade their axes so that x is the longer one below; plot trades them back.
    const bool swapped = dy > dx;
    if (swapped) {
        std::swap(xa, ya);
        std::swap(xb, yb);
        std::swap(dx, dy);
    }
    S32 x, y, x1, y1;
    if (xb < xa) {
        x = xb, y = yb, x1 = xa, y1 = ya;
    } else {
        x = xa, y = ya, x1 = xb, y1 = yb;
    }
    auto plot = [&](S32 a, S32 b) {
        if (swapped)
            G_PIXEL_vPut(bm, b, a, color);
        else
            G_PIXEL_vPut(bm, a, b, color);
    };

    plot(x, y);
    plot(x1, y1);
    // Between the ends lie dx - 1 pixels. A pass draws two from either end, and up to three
    // remain: dx = 10 gives two passes and one pixel left.
    const S32 n = (dx - 1) / 4;
    const S32 left = (dx - 1) % 4;

    // Below a slope of 1/2, two steps in x raise y at most once. D picks the pattern: negative
    // means no rise, below c a rise on the second step, otherwise on the first.
    if (4 * dy - 2 * dx < 0) {
        const S32 c = 2 * dy;
        // For (0, 0) to (10, 3), c is 6 and D starts at 2, so the first pass plots (1, 0), (2, 1),
        // (9, 3) and (8, 2). D falls to -6, the second pass stays level, and D = 6 then places the
        // last pixel at (5, 2).
        S32 D = 4 * dy - dx;
        for (S32 i = 0; i < n; i++) {
            x++;
            x1--;
            if (D < 0) {
                plot(x, y);
                plot(++x, y);
                plot(x1, y1);
                plot(--x1, y1);
                D += 4 * dy;
            } else if (D < c) {
                plot(x, y);
                x++, y += step;
                plot(x, y);
                plot(x1, y1);
                x1--, y1 -= step;
                plot(x1, y1);
                D += 4 * dy - 2 * dx;
            } else {
                y += step;
                plot(x, y);
                plot(++x, y);
                y1 -= step;
                plot(x1, y1);
                plot(--x1, y1);
                D += 4 * dy - 2 * dx;
            }
        }
        // The first two leftover pixels continue from the left end, the third from the right,
        // using the pattern D would pick next.
        if (left > 0) {
            if (D < 0) {
                plot(++x, y);
                if (left > 1) plot(++x, y);
                if (left > 2) plot(--x1, y1);
            } else if (D < c) {
                plot(++x, y);
                if (left > 1) {
                    x++, y += step;
                    plot(x, y);
                }
                if (left > 2) plot(--x1, y1);
            } else {
                x++, y += step;
                plot(x, y);
                if (left > 1) plot(++x, y);
                if (left > 2) {
                    x1--, y1 -= step;
                    plot(x1, y1);
                }
            }
        }
    } else {
        // From a slope of 1/2 up, two steps raise y once or twice, and a positive D means twice.
        // At 45 degrees c is 0 and D stays at dx, so y rises on every step.
        const S32 c = 2 * (dy - dx);
        S32 D = 4 * (dy - dx) + dx;
        for (S32 i = 0; i < n; i++) {
            x++;
            x1--;
            if (D > 0) {
                y += step;
                plot(x, y);
                x++, y += step;
                plot(x, y);
                y1 -= step;
                plot(x1, y1);
                x1--, y1 -= step;
                plot(x1, y1);
                D += 4 * (dy - dx);
            } else if (D < c) {
                plot(x, y);
                x++, y += step;
                plot(x, y);
                plot(x1, y1);
                x1--, y1 -= step;
                plot(x1, y1);
                D += 4 * dy - 2 * dx;
            } else {
                y += step;
                plot(x, y);
                plot(++x, y);
                y1 -= step;
                plot(x1, y1);
                plot(--x1, y1);
                D += 4 * dy - 2 * dx;
            }
        }
        if (left > 0) {
            if (D > 0) {
                x++, y += step;
                plot(x, y);
                if (left > 1) {
                    x++, y += step;
                    plot(x, y);
                }
                if (left > 2) {
                    x1--, y1 -= step;
                    plot(x1, y1);
                }
            } else if (D < c) {
                plot(++x, y);
                if (left > 1) {
                    x++, y += step;
                    plot(x, y);
                }
                if (left > 2) plot(--x1, y1);
            } else {
                x++, y += step;
                plot(x, y);
                if (left > 1) plot(++x, y);
                if (left > 2) {
                    x1--;
                    // D is at least c in this branch, so y1 keeps its row just when the two are
                    // equal.
                    if (D > c) y1 -= step;
                    plot(x1, y1);
                }
            }
        }
    }
}

// Patterned run along one axis; true when the line is on that axis. The clamped ends are
// written back; pixel k is drawn when bit 31 - (k mod 32) of the widened pattern is set.
void line_PutPatterned(const BITMAP* b, COLOR color, PIXEL& start, PIXEL& end, PIXEL lo, PIXEL hi,
                       PATTERN pattern, bool vertical, PIXEL fixed) {
    // Has to be worked out before the clamping, which overwrites both ends. A line from 900 to
    // 1000 against a limit of 799 leaves both at 799 and draws nothing.
    const bool allBelow = start < lo && end < lo;
    const bool allAbove = start > hi && end > hi;
    start = clampTo(start, lo, hi);
    end = clampTo(end, lo, hi);
    if (allBelow || allAbove) return;
    // Direct writes count rows from the top: on a screen 480 high, y = 0 is row 479.
    auto put = [&](PIXEL v) {
        if (vertical)
            G_PIXEL_vPutDirect(b, fixed, b->pixels_high_full_screen - 1 - v, color);
        else
            G_PIXEL_vPutDirect(b, v, b->pixels_high_full_screen - 1 - fixed, color);
    };
    // A single point is drawn whatever the pattern says.
    if (start == end) {
        put(start);
        return;
    }
    // Copies a 16-bit pattern into both halves, 0x00FF giving 0x00FF00FF, so the dashes repeat
    // every 16 pixels. They are counted from the clamped start, so clipping that end shifts them.
    const U32 wide = (U32)pattern * 0x10001u;
    U32 mask = 0x80000000u;
    const PIXEL dir = end > start ? 1 : -1;
    for (PIXEL v = start;; v += dir) {
        if (wide & mask) put(v);
        mask = mask == 1 ? 0x80000000u : mask >> 1;
        // Leaving after the end pixel has been handled includes that pixel, in either direction.
        if (v == end) break;
    }
}

}  // namespace

void G_LINE_vDrawRow(const BITMAP* pDest, COLOR color, PIXEL x1, PIXEL x2, PIXEL y) {
    line_FastHorizontal(pDest, color, x1, x2, y);
}

// At alpha 0 nothing of the background would remain, so the plain fill gives the same pixels
// without reading them.
void G_LINE_vDrawRowAlpha(const BITMAP* pDest, COLOR color, PIXEL x1, PIXEL x2, PIXEL y, U8 u8Alpha) {
    if (u8Alpha == 0)
        line_FastHorizontal(pDest, color, x1, x2, y);
    else
        line_FastHorizontalAlpha(pDest, color, x1, x2, y, u8Alpha);
}

// Equal points take the vertical path and give one pixel, so line_Draw receives lines that differ
// in both x and y.
void G_LINE_vDraw(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd) {
    if (pStart->x == pEnd->x)
        line_FastVertical(pDest, color, pStart->x, pStart->y, pEnd->y);
    else if (pStart->y == pEnd->y)
        line_FastHorizontal(pDest, color, pStart->x, pEnd->x, pStart->y);
    else
        line_Draw(pDest, color, pStart->x, pStart->y, pEnd->x, pEnd->y);
}

// Sloped lines are drawn solid, whatever the alpha.
void G_LINE_vDrawAlpha(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, U8 u8Alpha) {
    if (u8Alpha == 0 || (pStart->x != pEnd->x && pStart->y != pEnd->y)) {
        G_LINE_vDraw(pDest, color, pStart, pEnd);
    } else if (pStart->x == pEnd->x) {
        line_FastVerticalAlpha(pDest, color, pStart->x, pStart->y, pEnd->y, u8Alpha);
    } else {
        line_FastHorizontalAlpha(pDest, color, pStart->x, pEnd->x, pStart->y, u8Alpha);
    }
}

// Sloped lines draw nothing. The caller's points are passed by reference, so they hold the clamped
// ends afterwards.
void G_LINE_vDrawPatterned(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, PATTERN pattern) {
    const BITMAP* b = pDest;
    if (pEnd->x == pStart->x) {
        if (pStart->x < b->s32ClipLeft_full_screen || pStart->x > b->s32ClipRight_full_screen) return;
        line_PutPatterned(b, color, pStart->y, pEnd->y, b->s32ClipBottom_full_screen,
                          b->s32ClipTop_full_screen, pattern, true, pStart->x);
    } else if (pEnd->y == pStart->y) {
        if (pStart->y < b->s32ClipBottom_full_screen || pStart->y > b->s32ClipTop_full_screen) return;
        line_PutPatterned(b, color, pStart->x, pEnd->x, b->s32ClipLeft_full_screen,
                          b->s32ClipRight_full_screen, pattern, false, pStart->y);
    }
}

void G_LINE_vDrawThick(BITMAP* pDest, COLOR color, POINT* pStart, POINT* pEnd, U8 thickness) {
    if (thickness == 0) return;
    POINT a = *pStart, b = *pEnd;
    G_LINE_vDraw(pDest, color, &a, &b);
    if (thickness == 1) return;
    const double dx = (double)pEnd->x - pStart->x, dy = (double)pEnd->y - pStart->y;
    // Equal ends have no direction, and the length below would be a zero divisor; the dot already
    // drawn is the result.
    if (dx * dx + dy * dy == 0) return;
    const double len = sqrt(dx * dx + dy * dy);
    const double nx = -dy / len, ny = dx / len;
    const bool alongX = fabs(nx) > fabs(ny);
    // Copies are shifted along the axis nearer to the line's normal, and a slanted line needs more
    // of them to reach its thickness: at 45 degrees, 5 / 0.7071 gives 7, shifted by -3 to 3. An
    // even count has one more on the negative side: 4 gives -2 to 1.
    const S32 n = (S32)(thickness / (alongX ? fabs(nx) : fabs(ny)));
    S32 lo, hi;
    if (n & 1) {
        lo = -(n - 1) / 2;
        hi = (n - 1) / 2;
    } else {
        lo = -n / 2;
        hi = n / 2 - 1;
    }
    for (S32 k = lo; k <= hi; k++) {
        // The unshifted line has already been drawn above.
        if (k == 0) continue;
        a = *pStart;
        b = *pEnd;
        if (alongX) {
            a.x += k;
            b.x += k;
        } else {
            a.y += k;
            b.y += k;
        }
        G_LINE_vDraw(pDest, color, &a, &b);
    }
}
