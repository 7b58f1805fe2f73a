/*
 * Draws an arc by sorting the eight 45-degree octants into absent, full or cut by an end, then
 * stepping one eighth of the circle and mirroring each point into all eight. A cut octant compares
 * a coordinate of the point with that of the arc's end, so no angle is computed per pixel.
 */
#include "graphics/g_arc.h"

#include <math.h>

#include "graphics/g_pixel.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453;

// The cast binds first: 359.9 becomes 359, then octant 7. The angle must lie in 0 to below 360 to
// index parts.
S32 octantOf(float angle) {
    return (S32)angle / 45;
}

}  // namespace

void G_ARC_vDraw(BITMAP* pDest, COLOR color, POINT* pCenter, U32 u32Radius, float fStartAngle,
                 float fEndAngle) {
    // Written so that NaN and infinite angles are refused too.
    if (!(fStartAngle >= 0 && fEndAngle >= 0 && isfinite(fStartAngle) && isfinite(fEndAngle))) return;
    // The upper limit keeps 2 * radius, used by the stepping below, within a signed 32-bit value.
    if (u32Radius == 0 || u32Radius >= (1u << 30)) return;
    fStartAngle = fmodf(fStartAngle, 360.0f);
    fEndAngle = fmodf(fEndAngle, 360.0f);

    ARC_CONDITIONS parts[8];
    const S32 os = octantOf(fStartAngle), oe = octantOf(fEndAngle);
    // 10 to 30 degrees draws only a piece of octant 0. 30 to 10 runs the long way round: seven
    // full octants, and octant 0 without the gap between the ends.
    if (os == oe) {
        const bool within = fStartAngle <= fEndAngle;
        for (auto& p : parts) p = within ? NO_PART : ENTIRELY_FILLED;
        parts[os] = within ? ALL_HERE : STARTS_ENDS_HERE;
    } else {
        for (auto& p : parts) p = NO_PART;
        parts[os] = STARTS_HERE;
        parts[oe] = ENDS_HERE;
        // Wraps past octant 7: 100 to 10 degrees starts in octant 2, fills 3 to 7 and ends in 0.
        for (S32 o = (os + 1) % 8; o != oe; o = (o + 1) % 8) parts[o] = ENTIRELY_FILLED;
    }

    const S32 cx = pCenter->x, cy = pCenter->y;
    const double r = u32Radius;
    const double as = fStartAngle * kRadiansPerDegree, ae = fEndAngle * kRadiansPerDegree;
    const S32 xs = (S32)(cx + r * cos(as)), ys = (S32)(cy + r * sin(as));
    const S32 xe = (S32)(cx + r * cos(ae)), ye = (S32)(cy + r * sin(ae));
    // Per octant: start and end bounds of a test value that grows with the angle.
    const S32 startBound[8] = {ys, -xs, -xs, -ys, -ys, xs, xs, ys};
    const S32 endBound[8] = {ye, -xe, -xe, -ye, -ye, xe, xe, ye};

    auto offer = [&](S32 o, PIXEL px, PIXEL py, S32 t) {
        bool draw;
        switch (parts[o]) {
            case ENTIRELY_FILLED:
                draw = true;
                break;
            case STARTS_HERE:
                draw = t >= startBound[o];
                break;
            case ENDS_HERE:
                draw = t <= endBound[o];
                break;
            case ALL_HERE:
                draw = t >= startBound[o] && t <= endBound[o];
                break;
            case STARTS_ENDS_HERE:
                draw = t <= endBound[o] || t >= startBound[o];
                break;
            default:
                draw = false;
                break;
        }
        if (draw) G_PIXEL_vPut(pDest, px, py, color);
    };

    // X2 and Y2 count half pixels. S stays equal to X2² + Y2² - (2R)² - 2R, so both updates must
    // use the counters exactly in this order.
    S32 X2 = 0, Y2 = 2 * (S32)u32Radius, S = -2 * (S32)u32Radius;
    do {
        const S32 x = X2 / 2, y = Y2 / 2;
        offer(0, cx + y, cy + x, cy + x);
        offer(1, cx + x, cy + y, -(cx + x));
        offer(2, cx - x, cy + y, -(cx - x));
        offer(3, cx - y, cy + x, -(cy + x));
        offer(4, cx - y, cy - x, -(cy - x));
        offer(5, cx - x, cy - y, cx - x);
        offer(6, cx + x, cy - y, cx + x);
        offer(7, cx + y, cy - x, cy - x);
        S += 2 * X2 + 1;
        X2++;
        if (S > 0) {
            Y2--;
            S -= 2 * Y2 + 1;
        }
    } while (X2 <= Y2);
}
