/*
 * Steps one eighth of a circle and mirrors each point, as pixels for outlines or as horizontal
 * rows for the filled disc. The outline can pull points outside the bitmap back to its edge.
 */
#include "graphics/g_circle.h"

#include "graphics/g_line.h"
#include "graphics/g_pixel.h"

namespace {

inline PIXEL clampTo(PIXEL v, PIXEL lo, PIXEL hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Calls fn(x, y) with the halved counters at every even step.
template <typename Fn>
void stepCircle(U32 u32Diameter, Fn fn) {
    // S stays X2² + Y2² - D² - D for diameter D. Diameters 4 and 5 both reach 2 pixels from the
    // centre, but 4 yields (0, 2), (1, 1) and 5 yields (0, 2), (1, 2). Diameter 0 yields the
    // centre alone.
    S32 X2 = 0, Y2 = (S32)u32Diameter, S = -(S32)u32Diameter;
    do {
        if ((X2 & 1) == 0) fn(X2 / 2, Y2 / 2);
        S += 2 * X2 + 1;
        X2++;
        if (S >= 0) {
            Y2--;
            S -= 2 * Y2 + 1;
        }
    } while (X2 <= Y2);
}

void outline(BITMAP* d, COLOR color, const POINT* c, U32 u32Diameter, bool bound) {
    auto put = [&](PIXEL x, PIXEL y) {
        if (bound) {
            // Limits come from the bitmap's size, not its clip rectangle.
            x = clampTo(x, 0, d->pixels_wide - 1);
            y = clampTo(y, 0, d->pixels_high - 1);
        }
        G_PIXEL_vPut(d, x, y, color);
    };
    stepCircle(u32Diameter, [&](S32 x, S32 y) {
        put(c->x + x, c->y + y);
        put(c->x + x, c->y - y);
        put(c->x - x, c->y - y);
        put(c->x - x, c->y + y);
        put(c->x + y, c->y + x);
        put(c->x + y, c->y - x);
        put(c->x - y, c->y - x);
        put(c->x - y, c->y + x);
    });
}

}  // namespace

void G_CIRCLE_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter) {
    outline(pDest, color, pCenter, u32Diameter, true);
}

void G_CIRCLE_vDrawWithNoBound(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter) {
    outline(pDest, color, pCenter, u32Diameter, false);
}

void G_CIRCLE_vDrawFilled(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Diameter) {
    const PIXEL cx = pCenter->x, cy = pCenter->y;
    stepCircle(u32Diameter, [&](S32 x, S32 y) {
        // Rows can repeat from step to step, which does no harm with an opaque colour.
        G_LINE_vDrawRow(pDest, color, cx - x, cx + x, cy + y);
        G_LINE_vDrawRow(pDest, color, cx - y, cx + y, cy + x);
        G_LINE_vDrawRow(pDest, color, cx - x, cx + x, cy - y);
        G_LINE_vDrawRow(pDest, color, cx - y, cx + y, cy - x);
    });
}
