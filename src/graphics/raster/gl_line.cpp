// Interface lines, rectangles and arcs (y counted up from the bottom row).

#include <cmath>
#include <cstdlib>

#include "graphics/raster/gf_priv.h"

namespace {

// Turns lines, rectangles and arcs given with y upward into rows counted from the top, and passes
// most of them on to the gf_ drawing routines. The pen position in the context is the start of the
// plain line calls and moves to their end, whereas gr_SmartDrawLine takes both ends and leaves the
// pen alone. That call clips and paints by itself, and an arc is drawn as a chain of short chords
// between tabulated points.
constexpr int kArcSteps = 200;
// The 200 steps of a circle divided by 2 pi, so a quarter turn is 50 steps.
constexpr double kStepsPerRadian = 31.830989161357202;

// Cosine and sine of k * 1.8 degrees, rounded to six decimal places.
struct ArcTables {
    double cosv[kArcSteps];
    double sinv[kArcSteps];
    ArcTables() {
        for (int k = 0; k < kArcSteps; ++k) {
            const double a = k * 1.8 * 3.14159265358979323846 / 180.0;
            cosv[k] = std::round(std::cos(a) * 1e6) / 1e6;
            sinv[k] = std::round(std::sin(a) * 1e6) / 1e6;
        }
    }
};

const ArcTables& arcTables() {
    // Built on the first call and then shared by later arcs.
    static const ArcTables tables;
    return tables;
}

SINT stepOf(double angle) {
    // The remainder keeps the sign of the angle, so negative steps are moved up by a turn: minus a
    // quarter turn gives -50, then 150.
    SINT s = gf_RoundHalfAway(angle * kStepsPerRadian) % kArcSteps;
    return s < 0 ? s + kArcSteps : s;
}

// Walks the line with integer error steps and no clip test, so both ends must already lie inside
// the picture.
template <int M>
void vSmartWalk(const GR_CONTEXT* gc, SINT x0, SINT r0, SINT x1, SINT r1, UINT16 c) {
    SINT dx = x1 - x0, dr = r1 - r0;
    const bool xmajor = std::abs(dx) > std::abs(dr);
    // From the left end, or from the upper end for steep lines; the far end is not painted.
    if ((xmajor && dx < 0) || (!xmajor && dr < 0)) {
        // After the swap, a sloping line covers the same pixels whichever end was given first.
        std::swap(x0, x1);
        std::swap(r0, r1);
        dx = -dx;
        dr = -dr;
    }
    const SINT ax = std::abs(dx), ar = std::abs(dr);
    const SINT major = xmajor ? ax : ar, minor = xmajor ? ar : ax;
    const ptrdiff_t pitch = gf_Pitch(gc);
    const ptrdiff_t stepx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const ptrdiff_t stepr = dr > 0 ? pitch : (dr < 0 ? -pitch : 0);
    const ptrdiff_t smajor = xmajor ? stepx : stepr, sboth = stepx + stepr;
    GF_PIX* p = gf_pPixel(gc, x0, r0);
    // The sign of d decides whether the next step also moves sideways. For dx = 5 and dr = 2, d
    // runs -1, 3, -3, 1, and columns 0 to 4 are painted in rows 0, 0, 1, 1, 2.
    SINT d = 2 * minor - major;
    for (SINT i = 0; i < major; ++i) {
        *p = gf_Rop<M>(*p, c);
        if (i + 1 == major) break;
        if (d >= 0) {
            p += sboth;
            d += 2 * (minor - major);
        } else {
            p += smajor;
            d += 2 * minor;
        }
    }
}

// Outcodes: 1 below the clip bottom, 2 above the clip top, 4 right, 8 left.
int outcodeRow(const GR_CONTEXT* gc, double r) {
    return (r > gc->cliplim.py ? 1 : 0) | (r < gc->cliporig.py ? 2 : 0);
}
int outcodeCol(const GR_CONTEXT* gc, double x) {
    return (x > gc->cliplim.px ? 4 : 0) | (x < gc->cliporig.px ? 8 : 0);
}

// Moves each outer end along the line to the clip side it crosses, until both ends are inside. It
// returns false, with the coordinates unchanged, when nothing is visible.
bool bSmartClip(const GR_CONTEXT* gc, SINT* px0, SINT* pr0, SINT* px1, SINT* pr1) {
    double x[2] = {(double)*px0, (double)*px1}, r[2] = {(double)*pr0, (double)*pr1};
    int code[2] = {outcodeRow(gc, r[0]) | outcodeCol(gc, x[0]), outcodeRow(gc, r[1]) | outcodeCol(gc, x[1])};
    for (int guard = 0; (code[0] | code[1]) != 0; ++guard) {
        // A shared bit means both ends lie beyond the same side. The guard ends the loop if
        // rounding keeps an end outside.
        if ((code[0] & code[1]) != 0 || guard > 8) return false;
        const int e = code[0] ? 0 : 1, o = 1 - e;
        // Takes the lowest set bit, so an end that is both below and to the right (code 5) is cut
        // at the bottom first.
        const int bit = code[e] & -code[e];
        if (bit & 3) {
            const double side = (bit == 1) ? gc->cliplim.py : gc->cliporig.py;
            // The divisor is not zero: the other end lacks this bit, so the rows differ. With the
            // bottom at 99, a line from (0, 89) to (20, 109) is cut at column 10.
            x[e] = x[e] + (x[o] - x[e]) / (r[o] - r[e]) * (side - r[e]);
            r[e] = side;
            // The row now lies exactly on the side, so only the column is tested again.
            code[e] = outcodeCol(gc, x[e]);
        } else {
            const double side = (bit == 4) ? gc->cliplim.px : gc->cliporig.px;
            r[e] = r[e] + (r[o] - r[e]) / (x[o] - x[e]) * (side - x[e]);
            x[e] = side;
            code[e] = outcodeRow(gc, r[e]);
        }
    }
    // The fraction is dropped, and the limits keep a rounding error from putting an end outside
    // the clip rectangle.
    auto clampTo = [](double v, SINT lo, SINT hi) {
        SINT i = (SINT)v;
        return i < lo ? lo : (i > hi ? hi : i);
    };
    *px0 = clampTo(x[0], gc->cliporig.px, gc->cliplim.px);
    *px1 = clampTo(x[1], gc->cliporig.px, gc->cliplim.px);
    *pr0 = clampTo(r[0], gc->cliporig.py, gc->cliplim.py);
    *pr1 = clampTo(r[1], gc->cliporig.py, gc->cliplim.py);
    return true;
}

UINT32 drawTo(GRCONTEXTPTR gc, SINT x, SINT r) {
    const UINT32 st = gf_DrawAbsLine(gc, x, r);
    // The pen moves to the requested end whatever the status, so a chain of lines continues from
    // the right place after clipping.
    gc->cp = {x, r};
    return st;
}

}  // namespace

UINT32 gr_DrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y) {
    return drawTo(gc, x, gc->pixdim.ph - 1 - y);
}

UINT32 gr_DrawAbsPolyLine(GRCONTEXTPTR gc, const PIXELPOS* points, SINT n) {
    return gf_DrawAbsPolyLine(gc, points, n, gc->pixdim.ph - 1);
}

UINT32 gr_DrawRelLine(GRCONTEXTPTR gc, SINT dx, SINT dy) {
    return drawTo(gc, gc->cp.px + dx, gc->cp.py - dy);
}

UINT32 gr_ClipAndDrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y, SINT clip) {
    const SINT r = gc->pixdim.ph - 1 - y;
    UINT32 st;
    // A pattern takes precedence over the brush, and a brush of size 1 is drawn as a solid line.
    if (gc->ptrnattrib.status) {
        st = gf_DrawPttrnLine(gc, gc->cp.px, gc->cp.py, x, r, clip);
    } else if (gc->DrTool == BRUSH && gc->PixelSize > 1) {
        st = gf_DrawBrushLine(gc, gc->cp.px, gc->cp.py, x, r);
    } else {
        st = gf_DrawSolidLine(gc, gc->cp.px, gc->cp.py, x, r, clip);
    }
    gc->cp = {x, r};
    return st;
}

UINT32 gr_SmartDrawLine(GRCONTEXTPTR gc, SINT clip, SINT x0, SINT y0, SINT x1, SINT y1) {
    SINT r0 = gc->pixdim.ph - 1 - y0, r1 = gc->pixdim.ph - 1 - y1;
    // An unclipped line must lie inside; one that does not is clipped all the same.
    if (clip == 1 || !gf_bInClip(gc, x0, r0) || !gf_bInClip(gc, x1, r1)) {
        // An empty clip rectangle must be caught first, as the clamping in bSmartClip needs at
        // least one column and row.
        if (gf_bClipEmpty(gc) || !bSmartClip(gc, &x0, &r0, &x1, &r1)) return GL_WARN_OUTSIDE_CLIP;
    }
    const UINT16 c = (UINT16)gc->colour;
    if (x0 == x1) {
        SINT n = r1 - r0;
        // The start is painted and the end is not, in either direction: from row 10 to row 6, n is
        // -4 and rows 7 to 10 are painted.
        SINT rs = n >= 0 ? r0 : r0 + n + 1;
        gf_vWithMode(gc->mode, [&](auto m) {
            constexpr int M = decltype(m)::value;
            GF_PIX* p = gf_pPixel(gc, x0, rs);
            const ptrdiff_t pitch = gf_Pitch(gc);
            for (SINT i = 0; i < std::abs(n); ++i, p += pitch) *p = gf_Rop<M>(*p, c);
        });
    } else if (r0 == r1) {
        SINT n = x1 - x0;
        gf_vSpanColour(gc, n >= 0 ? x0 : x0 + n + 1, r0, std::abs(n), c);
    } else {
        gf_vWithMode(gc->mode, [&](auto m) { vSmartWalk<decltype(m)::value>(gc, x0, r0, x1, r1, c); });
    }
    return GL_OK;
}

UINT32 gr_DrawRectangle(GRCONTEXTPTR gc, SINT x, SINT y, SINT width, SINT height) {
    // Worked out in 64 bits so that a large position plus a large size cannot overflow before
    // clipping.
    S64 left = x, right = (S64)x + width - 1;
    if (width < 0) std::swap(left, right);
    const S64 bottomRow = (S64)gc->pixdim.ph - 1 - y;
    S64 top = bottomRow - height + 1, bottom = bottomRow;
    if (top > bottom) std::swap(top, bottom);
    if (left > right || right < gc->cliporig.px || left > gc->cliplim.px || bottom < gc->cliporig.py ||
        top > gc->cliplim.py || gf_bClipEmpty(gc))
        return GL_WARN_OUTSIDE_CLIP;
    if (left < gc->cliporig.px) left = gc->cliporig.px;
    if (right > gc->cliplim.px) right = gc->cliplim.px;
    if (top < gc->cliporig.py) top = gc->cliporig.py;
    if (bottom > gc->cliplim.py) bottom = gc->cliplim.py;
    // The sides are inclusive, so the values passed are one less than the pixel counts: x = 10
    // with width 5 covers columns 10 to 14 and passes 4.
    gf_DrawRectangle(gc, (SINT)left, (SINT)top, (SINT)(right - left), (SINT)(bottom - top));
    return GL_OK;
}

UINT32 gr_DrawArc(GRCONTEXTPTR gc, SINT dx, SINT dy, DOUBLE start, DOUBLE end, SINT radius) {
    if (radius < 1) return GL_OK;
    // Starts every arc at the same point of the line pattern.
    gf_ResetPattern(gc);
    const ArcTables& t = arcTables();
    const SINT cx = gc->cp.px + dx, cr = gc->cp.py - dy;
    auto pointX = [&](SINT k) { return cx + gf_RoundHalfAway(t.cosv[k] * radius); };
    // The sine is subtracted from the row, so growing angles run counter-clockwise on the screen.
    auto pointR = [&](SINT k) { return cr - gf_RoundHalfAway(t.sinv[k] * radius); };
    const SINT s = stepOf(start);
    // One step past the last point, as the loop stops before e. From 0 to a quarter turn, s is 0,
    // e is 51, and k runs from 1 to 50.
    const SINT e = (stepOf(end) + 1) % kArcSteps;
    UINT32 st = GL_OK;
    SINT prev = s;
    for (SINT k = (s + 1) % kArcSteps; k != e; k = (k + 1) % kArcSteps) {
        // Each chord starts at the pen, so the pen is set to the previous point first.
        gc->cp = {pointX(prev), pointR(prev)};
        st = gf_DrawAbsLine(gc, pointX(k), pointR(k));
        if (GL_bIsError(st)) return st;
        prev = k;
    }
    const SINT lx = pointX(prev), lr = pointR(prev);
    // The pen is left on the last point of the arc, not where it was before the call.
    gc->cp = {lx, lr};
    if (!gf_bInClip(gc, lx, lr)) return GL_WARN_OUTSIDE_CLIP;
    if (gc->DrTool == BRUSH && gc->PixelSize > 1 && !gc->ptrnattrib.status) {
        gf_PutBrushPixel(gc, lx, lr, 0, 0);
    } else {
        gf_PutPixel(gc, lx, lr);
    }
    return st;
}
