// Back-end lines: thin solid and patterned lines, brush lines, line clipping and the two chart
// line styles (undulating and cross-tick).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "graphics/raster/gf_priv.h"

namespace {

// Pattern table 0 numbers that select the special line styles.
constexpr PTTRNTABLENDX kUndulatedPattern = 255;
constexpr PTTRNTABLENDX kCrossPattern = 254;

// Cuts the line to the rectangle left..right by top..bottom in double arithmetic; the cut
// coordinate is truncated toward zero and kept on the rectangle. False when nothing is left.
bool bClipToRect(S64 left, S64 top, S64 right, S64 bottom, SINT* x0, SINT* r0, SINT* x1, SINT* r1,
                 SINT* startcut, SINT* endcut) {
    *startcut = *endcut = 0;
    if (left > right || top > bottom) return false;
    const double fx0 = *x0, fr0 = *r0, fx1 = *x1, fr1 = *r1;
    const double dx = fx1 - fx0, dr = fr1 - fr0;
    if (*x0 >= left && *x0 <= right && *r0 >= top && *r0 <= bottom && *x1 >= left && *x1 <= right &&
        *r1 >= top && *r1 <= bottom)
        return true;
    // Liang-Barsky: which side cuts each end. Sides: 0 left, 1 right, 2 top, 3 bottom.
    double t0 = 0.0, t1 = 1.0;
    int side0 = -1, side1 = -1;
    const double p[4] = {-dx, dx, -dr, dr};
    const double q[4] = {fx0 - left, right - fx0, fr0 - top, bottom - fr0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1) return false;
            if (t > t0) t0 = t, side0 = i;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t, side1 = i;
        }
    }
    const double sides[4] = {(double)left, (double)right, (double)top, (double)bottom};
    auto cut = [&](int side, SINT* x, SINT* r) {
        double cx, cr;
        if (side < 2) {
            cx = sides[side];
            cr = fr0 + dr / dx * (sides[side] - fx0);
        } else {
            cr = sides[side];
            cx = fx0 + dx / dr * (sides[side] - fr0);
        }
        S64 ix = (S64)cx, ir = (S64)cr;
        if (ix < left) ix = left;
        if (ix > right) ix = right;
        if (ir < top) ir = top;
        if (ir > bottom) ir = bottom;
        *x = (SINT)ix;
        *r = (SINT)ir;
    };
    if (side0 >= 0) {
        cut(side0, x0, r0);
        *startcut = 1;
    }
    if (side1 >= 0) {
        cut(side1, x1, r1);
        *endcut = 1;
    }
    return true;
}

// Bresenham walk from (x0, r0) to (x1, r1) along the major axis; a value of 0 or more moves on
// both axes, so 45-degree lines move diagonally every step. Calls plot(x, r, sx, sr, last) with
// the unit step that reached the point; the start is visited when withstart, the end when withend.
template <class F>
inline void vWalk(SINT x0, SINT r0, SINT x1, SINT r1, bool withstart, bool withend, F&& plot) {
    const SINT dx = x1 - x0, dr = r1 - r0;
    const SINT sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const SINT sr = dr > 0 ? 1 : (dr < 0 ? -1 : 0);
    const SINT ax = std::abs(dx), ar = std::abs(dr);
    const bool xmajor = ax >= ar;
    const SINT major = xmajor ? ax : ar, minor = xmajor ? ar : ax;
    if (major == 0) {
        if (withstart || withend) plot(x0, r0, 0, 0, true);
        return;
    }
    SINT d = 2 * minor - major;
    SINT x = x0, r = r0, stx = 0, str = 0;
    const SINT last = withend ? major : major - 1;
    for (SINT i = 0;; ++i) {
        if (i > 0 || withstart) plot(x, r, stx, str, i == major);
        if (i >= last) break;
        if (d >= 0) {
            x += sx;
            r += sr;
            stx = sx;
            str = sr;
            d += 2 * (minor - major);
        } else {
            if (xmajor) {
                x += sx;
                stx = sx;
                str = 0;
            } else {
                r += sr;
                stx = 0;
                str = sr;
            }
            d += 2 * minor;
        }
    }
}

// Solid segment with pointer stepping; no clipping.
template <int M>
void vSolidSegment(const GR_CONTEXT* gc, SINT x0, SINT r0, SINT x1, SINT r1, bool withstart, bool withend,
                   UINT16 c) {
    const SINT dx = x1 - x0, dr = r1 - r0;
    const SINT ax = std::abs(dx), ar = std::abs(dr);
    const bool xmajor = ax >= ar;
    const SINT major = xmajor ? ax : ar, minor = xmajor ? ar : ax;
    GF_PIX* p = gf_pPixel(gc, x0, r0);
    if (major == 0) {
        if (withstart || withend) *p = gf_Rop<M>(*p, c);
        return;
    }
    const ptrdiff_t pitch = gf_Pitch(gc);
    const ptrdiff_t stepx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const ptrdiff_t stepr = dr > 0 ? pitch : (dr < 0 ? -pitch : 0);
    const ptrdiff_t smajor = xmajor ? stepx : stepr;
    const ptrdiff_t sboth = stepx + stepr;
    if (minor == 0) {
        // Horizontal and vertical lines are spans.
        SINT first = withstart ? 0 : 1, last = withend ? major : major - 1;
        if (xmajor && last >= first) {
            SINT xs = dx > 0 ? x0 + first : x0 - last;
            gf_vSpan<M>(gc, xs, r0, last - first + 1, c);
            return;
        }
        p += smajor * first;
        for (SINT i = first; i <= last; ++i, p += smajor) *p = gf_Rop<M>(*p, c);
        return;
    }
    SINT d = 2 * minor - major;
    const SINT incboth = 2 * (minor - major), incmajor = 2 * minor;
    const SINT last = withend ? major : major - 1;
    if (withstart) *p = gf_Rop<M>(*p, c);
    // Selects rather than branches: the minor steps of short lines are not predictable.
    for (SINT i = 1; i <= last; ++i) {
        const bool both = d >= 0;
        p += both ? sboth : smajor;
        d += both ? incboth : incmajor;
        *p = gf_Rop<M>(*p, c);
    }
}

// The pixels of every line within kShort on both axes, as drawn from its start without its end
// (an inside line's), padded with the start: replaced in a fixed number of stores without
// branches, since the steps of short lines (track points) are not predictable.
constexpr SINT kShort = 8;
struct ShortLines {
    int8_t step[2 * kShort + 1][2 * kShort + 1][kShort][2] = {};
    ShortLines() {
        for (SINT dr = -kShort; dr <= kShort; ++dr) {
            for (SINT dx = -kShort; dx <= kShort; ++dx) {
                auto& e = step[dr + kShort][dx + kShort];
                int n = 0;
                vWalk(0, 0, dx, dr, true, false, [&](SINT x, SINT r, SINT, SINT, bool) {
                    e[n][0] = (int8_t)x;
                    e[n++][1] = (int8_t)r;
                });
            }
        }
    }
};

bool bShortLine(SINT x0, SINT r0, SINT x1, SINT r1) {
    return std::llabs((S64)x1 - x0) <= 1 && std::llabs((S64)r1 - r0) <= 1;
}

bool bInsideClip(const GR_CONTEXT* gc, SINT x0, SINT r0, SINT x1, SINT r1) {
    return gf_bInClip(gc, x0, r0) && gf_bInClip(gc, x1, r1);
}

// Orders the clipped line for drawing: when only the start was cut, it is traced from its
// inside end toward the cut point, which is painted instead of the given end.
struct Segment {
    SINT x0, r0, x1, r1;
    bool withstart, withend, extraend;
};

Segment segClipped(SINT x0, SINT r0, SINT x1, SINT r1, SINT startcut, SINT endcut) {
    if (startcut && !endcut) return {x1, r1, x0, r0, false, true, true};
    return {x0, r0, x1, r1, true, endcut != 0, endcut != 0};
}

void vFullBrush(const GR_CONTEXT* gc, SINT x, SINT r, SINT k, UINT16 c) {
    for (SINT row = r - k; row <= r + k; ++row) gf_bClippedSpan(gc, x - k, x + k, row, c);
}

void vBrushEdge(const GR_CONTEXT* gc, SINT x, SINT r, SINT sx, SINT sr, SINT k, UINT16 c) {
    if (sx == 0 && sr == 0) return;
    if (sx == 0) {
        gf_bClippedSpan(gc, x - k, x + k, r + sr * k, c);
        return;
    }
    if (sr == 0) {
        gf_bClippedColumn(gc, x + sx * k, r - k, r + k, c);
        return;
    }
    if (sx > 0) {
        gf_bClippedSpan(gc, x - k, x + k - 1, r + sr * k, c);
    } else {
        gf_bClippedSpan(gc, x - k + 1, x + k, r + sr * k, c);
    }
    gf_bClippedColumn(gc, x + sx * k, r - k, r + k, c);
}

// Brush line whose every pixel lies inside the clip: the edges go straight to the buffer.
template <int M>
void vBrushInside(const GR_CONTEXT* gc, SINT x0, SINT r0, SINT x1, SINT r1, bool fromPen, SINT k, UINT16 c) {
    const ptrdiff_t pitch = gf_Pitch(gc);
    // Brush edges are a few pixels: a plain loop beats the word-aligned span.
    auto span = [&](SINT xa, SINT xb, SINT r) {
        GF_PIX* p = gf_pPixel(gc, xa, r);
        for (SINT x = xa; x <= xb; ++x, ++p) *p = gf_Rop<M>(*p, c);
    };
    auto column = [&](SINT x, SINT ra, SINT rb) {
        GF_PIX* p = gf_pPixel(gc, x, ra);
        for (SINT r = ra; r <= rb; ++r, p += pitch) *p = gf_Rop<M>(*p, c);
    };
    vWalk(x0, r0, x1, r1, true, false, [&](SINT x, SINT r, SINT sx, SINT sr, bool) {
        if (sx == 0 && sr == 0) {
            if (fromPen && x == x0 && r == r0)
                for (SINT row = r - k; row <= r + k; ++row) span(x - k, x + k, row);
            return;
        }
        if (sx == 0) {
            span(x - k, x + k, r + sr * k);
            return;
        }
        if (sr != 0) {
            if (sx > 0)
                span(x - k, x + k - 1, r + sr * k);
            else
                span(x - k + 1, x + k, r + sr * k);
        }
        column(x + sx * k, r - k, r + k);
    });
}

bool bPlotClipped(const GR_CONTEXT* gc, SINT x, SINT r, UINT16 c) {
    if (!gf_bInClip(gc, x, r)) return false;
    gf_vPutPixelColour(gc, x, r, c);
    return true;
}

}  // namespace

UINT32 gf_ClipLine(GRCONTEXTPTR gc, SINT* x0, SINT* r0, SINT* x1, SINT* r1, SINT* startcut, SINT* endcut) {
    if (!bClipToRect(gc->cliporig.px, gc->cliporig.py, gc->cliplim.px, gc->cliplim.py, x0, r0, x1, r1,
                     startcut, endcut))
        return GL_WARN_OUTSIDE_CLIP;
    return GL_OK;
}

UINT32 gf_DrawSolidLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT) {
    gc->cp = {x1, r1};
    const UINT16 c = (UINT16)gc->colour;
    const S64 dx = (S64)x1 - x0, dr = (S64)r1 - r0;
    if (gc->mode == GL_MODE_REPLACE && dx >= -kShort && dx <= kShort && dr >= -kShort && dr <= kShort &&
        bInsideClip(gc, x0, r0, x1, r1)) {
        static const ShortLines lines;
        // Read the whole entry before the stores, which the compiler cannot tell apart from it.
        int8_t e[kShort][2];
        std::memcpy(e, lines.step[dr + kShort][dx + kShort], sizeof e);
        GF_PIX* p = gf_pPixel(gc, x0, r0);
        const ptrdiff_t pitch = gf_Pitch(gc);
        for (int i = 0; i < kShort; ++i) p[e[i][0] + e[i][1] * pitch] = c;
        return GL_OK;
    }
    if (bShortLine(x0, r0, x1, r1)) {
        if (!gf_bInClip(gc, x0, r0)) return GL_WARN_OUTSIDE_CLIP;
        gf_vPutPixelColour(gc, x0, r0, c);
        return GL_OK;
    }
    SINT sc = 0, ec = 0;
    // A line inside the clip comes out of clipping unchanged; a caller's promise of an inside
    // line is checked all the same, so that no line leaves the buffer.
    if (!bInsideClip(gc, x0, r0, x1, r1)) {
        UINT32 st = gf_ClipLine(gc, &x0, &r0, &x1, &r1, &sc, &ec);
        if (st != GL_OK) return st;
    }
    const Segment s = segClipped(x0, r0, x1, r1, sc, ec);
    if (gc->mode == GL_MODE_REPLACE) {
        vSolidSegment<GL_MODE_REPLACE>(gc, s.x0, s.r0, s.x1, s.r1, s.withstart, s.withend, c);
        return GL_OK;
    }
    gf_vWithMode(gc->mode, [&](auto m) {
        vSolidSegment<decltype(m)::value>(gc, s.x0, s.r0, s.x1, s.r1, s.withstart, s.withend, c);
    });
    return GL_OK;
}

UINT32 gf_DrawSolidLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1) {
    return gf_DrawSolidLine(gc, x0, r0, x1, r1, 1);
}

UINT32 gf_DrawPttrnLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT clip) {
    if (gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == kUndulatedPattern)
        return gf_DrawUndulatedLine(gc, x0, r0, x1, r1);
    if (gc->ptrnattrib.type == 0 && gc->ptrnattrib.index == kCrossPattern)
        return gf_DrawCrossLine(gc, x0, r0, x1, r1, 1);
    gc->cp = {x1, r1};
    const UINT16 c = (UINT16)gc->colour;
    if (bShortLine(x0, r0, x1, r1)) {
        if (!gf_bInClip(gc, x0, r0) || !gf_CheckPattern(gc)) return GL_WARN_OUTSIDE_CLIP;
        gf_vPutPixelColour(gc, x0, r0, c);
        return GL_OK;
    }
    SINT sc = 0, ec = 0;
    if (clip || !bInsideClip(gc, x0, r0, x1, r1)) {
        UINT32 st = gf_ClipLine(gc, &x0, &r0, &x1, &r1, &sc, &ec);
        if (st != GL_OK) return st;
    }
    const Segment s = segClipped(x0, r0, x1, r1, sc, ec);
    vWalk(s.x0, s.r0, s.x1, s.r1, s.withstart, s.withend, [&](SINT x, SINT r, SINT, SINT, bool last) {
        if ((last && s.extraend) || gf_CheckPattern(gc)) gf_vPutPixelColour(gc, x, r, c);
    });
    return GL_OK;
}

UINT32 gf_DrawPttrnLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1) {
    return gf_DrawPttrnLine(gc, x0, r0, x1, r1, 1);
}

void gf_PutBrushPixel(GRCONTEXTPTR gc, SINT x, SINT r, SINT sx, SINT sr) {
    const SINT k = gc->PixelSize - 1;
    const UINT16 c = (UINT16)gc->colour;
    if (x == gc->cp.px && r == gc->cp.py) {
        vFullBrush(gc, x, r, k, c);
    } else {
        vBrushEdge(gc, x, r, sx, sr, k, c);
    }
}

UINT32 gf_DrawBrushLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1) {
    const SINT k = gc->PixelSize - 1;
    const UINT16 c = (UINT16)gc->colour;
    // Points further than the brush radius from the clip rectangle paint nothing; cutting them
    // off keeps far-away lines from being walked pixel by pixel.
    SINT cx0 = x0, cr0 = r0, cx1 = x1, cr1 = r1, sc = 0, ec = 0;
    const bool fromPen = x0 == gc->cp.px && r0 == gc->cp.py;
    if (k >= 0 && std::min(x0, x1) - k >= gc->cliporig.px && std::max(x0, x1) + k <= gc->cliplim.px &&
        std::min(r0, r1) - k >= gc->cliporig.py && std::max(r0, r1) + k <= gc->cliplim.py) {
        gf_vWithMode(gc->mode,
                     [&](auto m) { vBrushInside<decltype(m)::value>(gc, x0, r0, x1, r1, fromPen, k, c); });
        gc->cp = {x1, r1};
        return GL_OK;
    }
    if (!gf_bClipEmpty(gc) &&
        bClipToRect((S64)gc->cliporig.px - k, (S64)gc->cliporig.py - k, (S64)gc->cliplim.px + k,
                    (S64)gc->cliplim.py + k, &cx0, &cr0, &cx1, &cr1, &sc, &ec)) {
        vWalk(cx0, cr0, cx1, cr1, true, ec != 0, [&](SINT x, SINT r, SINT sx, SINT sr, bool) {
            if (x == cx0 && r == cr0 && (sc || fromPen)) {
                vFullBrush(gc, x, r, k, c);
            } else {
                vBrushEdge(gc, x, r, sx, sr, k, c);
            }
        });
    }
    gc->cp = {x1, r1};
    return GL_OK;
}

UINT32 gf_DrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT r) {
    if (!gc->ptrnattrib.status) {
        if (gc->DrTool == BRUSH && gc->PixelSize > 1) return gf_DrawBrushLine(gc, gc->cp.px, gc->cp.py, x, r);
        return gf_DrawSolidLine(gc, gc->cp.px, gc->cp.py, x, r);
    }
    return gf_DrawPttrnLine(gc, gc->cp.px, gc->cp.py, x, r);
}

UINT32 gf_DrawAbsPolyLine(GRCONTEXTPTR gc, const PIXELPOS* points, SINT n, SINT bottom) {
    UINT32 st = GL_OK;
    for (SINT i = 0; i < n; ++i) {
        const SINT r = bottom - points[i].py;
        st = gf_DrawAbsLine(gc, points[i].px, r);
        gc->cp = {points[i].px, r};
    }
    return st;
}

UINT32 gf_DrawRelLine(GRCONTEXTPTR gc, SINT dx, SINT dr) {
    return gf_DrawAbsLine(gc, gc->cp.px + dx, gc->cp.py + dr);
}

UINT32 gf_DrawUndulatedLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1) {
    gc->ptrnattrib.status = FALSE;
    const UINT16 c = (UINT16)gc->colour;
    if (x0 == x1 && r0 == r1) {
        bPlotClipped(gc, x0, r0, c);
        gc->ptrnattrib.status = TRUE;
        return GL_OK;
    }
    // The radius-2 circle, in one turning sense; every half circle runs from -v to +v.
    static const SINT kCircle[12][2] = {{2, 0},  {2, 1},   {1, 2},   {0, 2},  {-1, 2}, {-2, 1},
                                        {-2, 0}, {-2, -1}, {-1, -2}, {0, -2}, {1, -2}, {2, -1}};
    static const SINT kS1[4] = {0, 1, 1, 2};
    static const SINT kS2[4] = {2, 2, 2, 1};
    auto circleIndex = [&](SINT vx, SINT vr) {
        for (int i = 0; i < 12; ++i)
            if (kCircle[i][0] == vx && kCircle[i][1] == vr) return i;
        return 0;
    };
    auto halfCircle = [&](SINT px, SINT pr) {
        const SINT dx = x1 - px, dr = r1 - pr;
        SINT vx = 0, vr = -2;
        if (dx != 0 || dr != 0) {
            const SINT ax = std::abs(dx), ar = std::abs(dr);
            const bool rowAxis = ar >= ax;  // the axis of the larger component
            const SINT a = rowAxis ? ax : ar, b = rowAxis ? ar : ax;
            const SINT k = 3 * a / b;
            const SINT along = kS2[k], across = kS1[k];
            const SINT sgx = dx < 0 ? -1 : 1, sgr = dr < 0 ? -1 : 1;
            vx = sgx * (rowAxis ? across : along);
            vr = sgr * (rowAxis ? along : across);
        }
        const SINT cx = px + vx, cr = pr + vr;
        const int from = circleIndex(-vx, -vr), to = circleIndex(vx, vr);
        for (int i = from;; i = (i + 1) % 12) {
            bPlotClipped(gc, cx + kCircle[i][0], cr + kCircle[i][1], c);
            if (i == to) break;
        }
    };
    const SINT ax = std::abs(x1 - x0), ar = std::abs(r1 - r0);
    const bool everyFour = ax <= 20 || ar <= 20 || ax == ar;
    SINT step = 0, lastx = x0, lastr = r0;
    vWalk(x0, r0, x1, r1, true, false, [&](SINT x, SINT r, SINT, SINT, bool) {
        bool start;
        if (step == 0) {
            start = true;
        } else if (everyFour) {
            start = step % 4 == 0;
        } else {
            const S64 ddx = x - lastx, ddr = r - lastr;
            start = ddx * ddx + ddr * ddr > 16;
        }
        if (start) {
            halfCircle(x, r);
            lastx = x;
            lastr = r;
        }
        ++step;
    });
    gc->ptrnattrib.status = TRUE;
    return GL_OK;
}

UINT32 gf_DrawCrossLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT gap) {
    gc->ptrnattrib.status = FALSE;
    const UINT16 c = (UINT16)gc->colour;
    const S64 dx = (S64)x1 - x0, dr = (S64)r1 - r0;
    const bool xmajor = std::llabs(dx) >= std::llabs(dr);
    const S64 majorDiff = xmajor ? dx : dr, minorDiff = xmajor ? dr : dx;
    const SINT major0 = xmajor ? x0 : r0, minor0 = xmajor ? r0 : x0;
    const SINT smajor = majorDiff < 0 ? -1 : 1;
    const S64 n = std::llabs(majorDiff);
    const S64 adv = n ? (minorDiff * 65536) / n : 0;
    // Minor change per unit of the major coordinate: the tick runs along (-u, 1).
    const double u = (double)adv / 65536.0 * smajor;
    bool outside = false;
    auto plot = [&](SINT mj, SINT mn) {
        const SINT x = xmajor ? mj : mn, r = xmajor ? mn : mj;
        if (!bPlotClipped(gc, x, r, c)) outside = true;
    };
    S64 fminor = (S64)minor0 * 65536 + 32768;
    for (S64 i = 0; i <= n; ++i, fminor += adv) {
        const SINT mj = major0 + (SINT)(i * smajor);
        const SINT mn = (SINT)(fminor >> 16);
        const int phase = (int)(i % 7);
        if (phase == 0) {
            plot(mj, mn);
            plot((SINT)(mj - u), mn + 1);
            plot((SINT)(mj + u), mn - 1);
            plot((SINT)(mj - 2 * u), mn + 2);
            plot((SINT)(mj + 2 * u), mn - 2);
        } else if ((phase != 3 && phase != 4) || !gap) {
            plot(mj, mn);
        }
    }
    gc->ptrnattrib.status = TRUE;
    return outside ? GL_WARN_OUTSIDE_CLIP : GL_OK;
}
