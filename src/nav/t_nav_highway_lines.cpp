// Perspective polylines, tracks and skipped route legs of the highway and 3D views: point tests,
// trivial rejection and clipping before anything is projected, all in integers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "charttask/t_chart_3d.h"
#include "graphics/g_icon.h"
#include "nav/t_nav_highway.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

U32 NAV_PERSPECTIVE::u32Flags(POINT ptRel) const {
    if (pNVI->bPremiumRender) {
        U32 f = 0;
        if (T_CHART_3D_bIn3DView(&ptRel, T_CHART_3D_CLIP_RIGHT, pNVI)) f |= NAV_PERSP_RIGHT;
        if (T_CHART_3D_bIn3DView(&ptRel, T_CHART_3D_CLIP_LEFT, pNVI)) f |= NAV_PERSP_LEFT;
        if (T_CHART_3D_bIn3DView(&ptRel, T_CHART_3D_CLIP_NEAR, pNVI)) f |= NAV_PERSP_NEAR;
        if (T_CHART_3D_bIn3DView(&ptRel, 0, pNVI)) f |= NAV_PERSP_HORIZON;
        return f;
    }
    // U_NAV_vRotatePoint's rounding, inline: this runs for every track point of a frame.
    const S64 c = pNVI->RotContext.IntCosAngle, sn = pNVI->RotContext.IntSinAngle;
    const S64 x = (c * ptRel.x - sn * ptRel.y + 512) >> 10, y = (sn * ptRel.x + c * ptRel.y + 512) >> 10;
    const S64 e = nEyeOffsetMM;
    U32 f = 0;
    if (2 * x - y <= e) f |= NAV_PERSP_RIGHT;
    if (2 * x + y >= -e) f |= NAV_PERSP_LEFT;
    if (2 * y >= -e) f |= NAV_PERSP_NEAR;
    // The far limit matters only between the side edges (visibility and the rejection test).
    if ((f & (NAV_PERSP_RIGHT | NAV_PERSP_LEFT)) == (NAV_PERSP_RIGHT | NAV_PERSP_LEFT) &&
        U_NAV_bDistanceLessThanOrEqual(ptRel, (S32)std::min<S64>(4 * e, 0x7FFFFFFF)))
        f |= NAV_PERSP_HORIZON;
    return f;
}

namespace {

// n1 / d and n2 / d rounded half away from zero, d > 0, as the maths library's projection divides.
// Below 2^52 one reciprocal's estimates are within one of the quotients; the remainders put them
// right.
inline void vDivRoundPair(S64 n1, S64 n2, S64 d, S64* pq1, S64* pq2) {
    const U64 h = (U64)(d / 2);
    const U64 m1 = (n1 >= 0 ? (U64)n1 : 0 - (U64)n1) + h, m2 = (n2 >= 0 ? (U64)n2 : 0 - (U64)n2) + h;
    U64 q1, q2;
    constexpr U64 kExact = (U64)1 << 52;
    if (m1 < kExact && m2 < kExact && (U64)d < kExact) {
        const double inv = 1.0 / (double)d;
        const auto one = [&](U64 m) {
            U64 q = (U64)(S64)((double)(S64)m * inv);
            const S64 r = (S64)(m - q * (U64)d);
            if (r < 0)
                q--;
            else if (r >= d)
                q++;
            return q;
        };
        q1 = one(m1), q2 = one(m2);
    } else {
        q1 = m1 / (U64)d, q2 = m2 / (U64)d;
    }
    *pq1 = n1 >= 0 ? (S64)q1 : -(S64)q1;
    *pq2 = n2 >= 0 ? (S64)q2 : -(S64)q2;
}

}  // namespace

POINT NAV_PERSPECTIVE::ptProject(POINT ptRel) const {
    if (pNVI->bPremiumRender) {
        T_CHART_3D_vProjectPoint(&ptRel, 0, pNVI->ptOffsetCenterMM, pNVI->ptDataOrigin, nullptr);
        return ptRel;
    }
    if (nPixelsPerMMM > 0x40000 || nEyeOffsetMM <= 0) {
        U_NAV_vConvertMMToHighwayViewPixel(&ptRel, 0, &pNVI->RotContext, &pNVI->CenterOffset, nPixelsPerMMM,
                                           nEyeOffsetMM);
        return ptRel;
    }
    // U_NAV_vConvertMMToHighwayViewPixel at ground level without its fine-scale rescaling, inline:
    // every visible track point of a frame comes here. Same rotation, rounding and wrap-around.
    S32 x, y;
    u_nav_detail::vRotate(&pNVI->RotContext, ptRel.x, ptRel.y, &x, &y);
    const S64 e = nEyeOffsetMM;
    if (y <= -e) return POINT{0, 0};
    const S64 d = y + e;
    S64 px, py;
    vDivRoundPair(e * x, -e * (e / 2), d, &px, &py);
    const S64 ppm = nPixelsPerMMM;
    return POINT{(S32)(pNVI->CenterOffset.x + (((S64)((U64)px * (U64)ppm) + 0x80000) >> 20)),
                 (S32)(pNVI->CenterOffset.y + (((S64)((U64)py * (U64)ppm) + 0x80000) >> 20))};
}

bool NAV_PERSPECTIVE::bClip(POINT* ppt0, POINT* ppt1) const {
    if (pNVI->bPremiumRender) return T_CHART_3D_bClipLineTo3DView(ppt0, ppt1, &pNVI->RotContext, pNVI);
    return U_NAV_bClipLineToHighwayView(ppt0, ppt1, &pNVI->RotContext, nEyeOffsetMM);
}

bool NAV_PERSPECTIVE::bBoxRejected(POINT ptLow, POINT ptHigh) const {
    if (pNVI->bPremiumRender) return false;
    // The edge forms are linear, so their extremes over the box lie at its corners. They are taken
    // unrounded (x1024); the point test rounds each rotated coordinate by at most half a metre,
    // hence the margin of two metres.
    const S64 c = pNVI->RotContext.IntCosAngle, sn = pNVI->RotContext.IntSinAngle;
    const S64 e = nEyeOffsetMM, inner = 1024 * (e - 2), outer = 1024 * (e + 2);
    S64 minR = INT64_MAX, maxR = INT64_MIN, minL = INT64_MAX, maxL = INT64_MIN, maxY = INT64_MIN;
    for (const S64 x : {(S64)ptLow.x, (S64)ptHigh.x})
        for (const S64 y : {(S64)ptLow.y, (S64)ptHigh.y}) {
            const S64 rx = c * x - sn * y, ry = sn * x + c * y;
            minR = std::min(minR, 2 * rx - ry), maxR = std::max(maxR, 2 * rx - ry);
            minL = std::min(minL, 2 * rx + ry), maxL = std::max(maxL, 2 * rx + ry);
            maxY = std::max(maxY, ry);
        }
    if (minR > outer || maxL < -outer || 2 * maxY < -outer) return true;
    if (maxR >= inner || minL <= -inner) return false;
    // Both side flags everywhere: rejected when the box is wholly beyond the horizon distance.
    // U_NAV_bDistanceLessThanOrEqual drops low bits from large limits, each worth at most one step.
    const S64 t = std::min<S64>(4 * e, 0x7FFFFFFF);
    const S64 slack = t >= 32768 ? (S64)1 << (U_NAV_nIntLog2((S32)t) - 14) : 0;
    const auto nearest = [&](S64 lo, S64 hi) {
        const S64 m = lo > 0 ? lo : hi < 0 ? -hi : 0;
        return (U64)std::max<S64>(0, m - slack);
    };
    const U64 mx = nearest(ptLow.x, ptHigh.x), my = nearest(ptLow.y, ptHigh.y);
    return (unsigned __int128)mx * mx + (unsigned __int128)my * my > (unsigned __int128)(t * t);
}

bool NAV_PERSPECTIVE::bBoxVisible(POINT ptLow, POINT ptHigh) const {
    if (pNVI->bPremiumRender) return false;
    // As bBoxRejected: corners unrounded (x1024), two metres of margin for the point test's rounding.
    const S64 c = pNVI->RotContext.IntCosAngle, sn = pNVI->RotContext.IntSinAngle;
    const S64 e = nEyeOffsetMM, inner = 1024 * (e - 2);
    for (const S64 x : {(S64)ptLow.x, (S64)ptHigh.x})
        for (const S64 y : {(S64)ptLow.y, (S64)ptHigh.y}) {
            const S64 rx = c * x - sn * y, ry = sn * x + c * y;
            if (2 * rx - ry > inner || 2 * rx + ry < -inner || 2 * ry < -inner) return false;
        }
    const S64 t = std::min<S64>(4 * e, 0x7FFFFFFF);
    const S32 shift = t >= 32768 ? U_NAV_nIntLog2((S32)t) - 14 : 0;
    const S64 slack = shift > 0 ? (S64)1 << shift : 0, limit = (t >> shift) << shift;
    const auto farthest = [&](S64 lo, S64 hi) { return (U64)(std::max(std::abs(lo), std::abs(hi)) + slack); };
    const U64 fx = farthest(ptLow.x, ptHigh.x), fy = farthest(ptLow.y, ptHigh.y);
    return (unsigned __int128)fx * fx + (unsigned __int128)fy * fy <= (unsigned __int128)(limit * limit);
}

namespace {

// T_NAV_ptOffset inline, for every point of a track.
inline POINT ptRelative(const NAV_VIEW_INFO* pNVI, POINT pt) {
    S64 dx = (S64)pt.x - pNVI->ptCenterMM.x;
    if (dx > 20038300) dx -= 40076600;
    if (dx < -20038300) dx += 40076600;
    const S64 dy = (S64)pt.y - pNVI->ptCenterMM.y;
    return POINT{(S32)dx, (S32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, dy))};
}

// Track points decoded a run at a time with their bounding box, so that runs wholly off the view
// skip the point tests.
struct TrackRun {
    static constexpr int kMax = 32;
    POINT rel[kMax];
    TRACKPOINT_TYPE type[kMax];
    POINT lo, hi;
    int n = 0;

    bool read(TRACK_V3* pTrack, const NAV_VIEW_INFO* pNVI, U16* pIt, POINT* pPt) {
        n = (int)U_NAV_u32ScanTrackPoints(pTrack, pIt, pPt, rel, type, kMax);
        if (n == 0) return false;
        // Plain locals: reading back what was just stored stalls each point.
        S32 x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (int i = 0; i < n; i++) {
            const POINT r = ptRelative(pNVI, rel[i]);
            rel[i] = r;
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x), y1 = std::max(y1, r.y);
        }
        lo = POINT{x0, y0}, hi = POINT{x1, y1};
        return true;
    }

    // All points at once: the divisions of one point do not wait on the drawing of the last.
    void project(const NAV_PERSPECTIVE& p) {
        for (int i = 0; i < n; i++) px[i] = p.ptProject(rel[i]);
    }
    POINT px[kMax];
};

// The pen of a perspective line: valid while the last point was fully visible.
class PerspectivePen {
public:
    PerspectivePen(const NAV_PERSPECTIVE& p, GR_CONTEXT* gc) : m_p(p), m_gc(gc) {}

    void move(POINT pt) { move(pt, m_p.u32Flags(pt)); }
    void line(POINT pt) { line(pt, m_p.u32Flags(pt)); }

    // With the point's flags already known, and its projection when it is fully visible.
    void move(POINT pt, U32 f, const POINT* pScreen = nullptr) {
        m_flags = f;
        m_prev = pt;
        m_valid = m_flags == NAV_PERSP_ALL;
        if (m_valid) {
            const POINT s = pScreen ? *pScreen : m_p.ptProject(pt);
            gr_SetAbsPenPos(m_gc, s.x, s.y);
        }
    }

    void line(POINT pt, U32 f, const POINT* pScreen = nullptr) {
        if (f == NAV_PERSP_ALL && m_valid) {
            const POINT s = pScreen ? *pScreen : m_p.ptProject(pt);
            gr_DrawAbsLine(m_gc, s.x, s.y);
        } else if (!bReject(m_flags, f)) {
            POINT a = m_prev, b = pt;
            if (m_p.bClip(&a, &b)) {
                const POINT sa = m_p.ptProject(a), sb = m_p.ptProject(b);
                gr_SetAbsPenPos(m_gc, sa.x, sa.y);
                gr_DrawAbsLine(m_gc, sb.x, sb.y);
            }
        }
        m_flags = f;
        m_prev = pt;
        m_valid = f == NAV_PERSP_ALL;
    }

private:
    bool bReject(U32 q, U32 p) const {
        if (m_valid) return false;
        const auto both = [&](U32 bit) { return (q & bit) == 0 && (p & bit) == 0; };
        const U32 sides = NAV_PERSP_RIGHT | NAV_PERSP_LEFT;
        return both(NAV_PERSP_RIGHT) || both(NAV_PERSP_LEFT) || both(NAV_PERSP_NEAR) ||
               ((q & sides) == sides && (p & sides) == sides && both(NAV_PERSP_HORIZON));
    }

    const NAV_PERSPECTIVE& m_p;
    GR_CONTEXT* m_gc;
    POINT m_prev{0, 0};
    U32 m_flags = 0;
    bool m_valid = false;
};

U32 u32TrackColour(U32 u32Color) {
    U32 pal = 0;
    H_DATABASE_bFetchU32(FCC("SPAL"), &pal);
    if (u32Color == 15 && pal == 1) return 0;
    if (u32Color == 12 && pal == 2) return 15;
    if (u32Color == 0 && pal == 3) return 15;
    return u32Color;
}

void vTrackDots(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack) {
    const NAV_PERSPECTIVE persp(pNVI);
    const ICON* const* icons = bCurrentTrack ? s_pCurrentTrackpointIcons : s_pSavedTrackpointIcons;
    POINT last{-1000, -1000};
    U16 it = 0;
    POINT pt{0, 0};
    TrackRun run;
    while (run.read(pTrack, pNVI, &it, &pt)) {
        if (persp.bBoxRejected(run.lo, run.hi)) continue;
        const bool visible = persp.bBoxVisible(run.lo, run.hi);
        for (int i = 0; i < run.n; i++) {
            if (!visible && !persp.bVisible(run.rel[i])) continue;
            const POINT s = persp.ptProject(run.rel[i]);
            if (std::abs(s.x - last.x) <= 3 && std::abs(s.y - last.y) <= 3) continue;
            last = s;
            if (run.type[i] != TRACKPOINT_NORMAL) continue;
            S32 index = pNVI->CenterOffset.y > 0 ? (S32)((S64)s.y * 11 / pNVI->CenterOffset.y) : 10;
            index = std::max<S32>(0, std::min<S32>(10, index));
            const POINT ll{s.x - 1, s.y - 1};
            G_ICON_vPut(pNVI->pBitmap, icons[index], &ll);
        }
    }
}

}  // namespace

void T_NAV_vRenderPerspectivePolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI) {
    if (!pptBuffer || !pNVI || nPointCount < 2) return;
    const NAV_PERSPECTIVE persp(pNVI);
    PerspectivePen pen(persp, &pNVI->GrContext);
    pen.move(pptBuffer[0]);
    gr_SetDrawingTool(&pNVI->GrContext, BRUSH);
    gr_SetPixelSize(&pNVI->GrContext, 2);
    for (S32 i = 1; i < nPointCount; i++) pen.line(pptBuffer[i]);
}

void T_NAV_vRenderPerspectiveTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color) {
    if (!pTrack || !pNVI) return;
    BOOLEAN shown = TRUE;
    if (bCurrentTrack && H_DATABASE_bFetchBoolean(FCC("SCTV"), &shown) && !shown) return;
    const U32 colour = u32TrackColour(u32Color);
    GR_CONTEXT* gc = &pNVI->GrContext;
    if (u32Style == 0) {
        gr_SetColor(gc, colour);
        vTrackDots(pTrack, pNVI, bCurrentTrack);
        return;
    }
    if (pTrack->sHeader.u16Count < (bCurrentTrack ? 1 : 2)) return;
    T_NAV_vSetPen(pNVI, colour, STD_PEN, 1);
    if (u32Style == 1) {
        gr_SetPatternType(gc, 49);
        gr_SetPatternIndex(gc, 0);
        gr_ResetPattern(gc);
        gr_SetPatternStatus(gc, TRUE);
    } else if (u32Style == 3) {
        gr_SetDrawingTool(gc, BRUSH);
        gr_SetPixelSize(gc, 2);
    }
    const NAV_PERSPECTIVE persp(pNVI);
    PerspectivePen pen(persp, gc);
    U16 it = 0;
    POINT pt{0, 0};
    bool first = true, prevNormal = false;
    const auto step = [&](POINT rel, TRACKPOINT_TYPE t, U32 f, const POINT* pScreen = nullptr) {
        const bool normal = t == TRACKPOINT_NORMAL;
        if (!first && normal && prevNormal)
            pen.line(rel, f, pScreen);
        else
            pen.move(rel, f, pScreen);
        first = false;
        prevNormal = normal;
    };
    TrackRun run;
    while (run.read(pTrack, pNVI, &it, &pt)) {
        if (run.n > 2 && persp.bBoxRejected(run.lo, run.hi)) {
            // Only the step into the run can draw; the pen then rests on its last point, invalid.
            step(run.rel[0], run.type[0], persp.u32Flags(run.rel[0]));
            pen.move(run.rel[run.n - 1]);
            prevNormal = run.type[run.n - 1] == TRACKPOINT_NORMAL;
            continue;
        }
        if (persp.bBoxVisible(run.lo, run.hi)) {
            run.project(persp);
            for (int i = 0; i < run.n; i++) step(run.rel[i], run.type[i], NAV_PERSP_ALL, &run.px[i]);
            continue;
        }
        for (int i = 0; i < run.n; i++) step(run.rel[i], run.type[i], persp.u32Flags(run.rel[i]));
    }
    if (bCurrentTrack && !first && prevNormal) pen.line(T_NAV_ptOffset(pNVI, pNVI->ptBoatMM));
    gr_SetPatternStatus(gc, FALSE);
    T_NAV_vResetPen(pNVI);
}

void T_NAV_vRenderPerspectiveSkipedLeg(ROUTE_V3* pRoute, NAV_VIEW_INFO* pNVI) {
    if (!pRoute || !pNVI) return;
    const U32 n = std::min<U32>(pRoute->nCount, MAX_ROUTE_POINTS);
    const U32 navigated = std::min<U32>(s_CurrentRoute.nCount, MAX_ROUTE_POINTS);
    bool skipped[MAX_ROUTE_POINTS] = {};
    bool have[MAX_ROUTE_POINTS] = {};
    POINT pts[MAX_ROUTE_POINTS] = {};
    for (U32 i = 0; i < n; i++) {
        skipped[i] = std::find(s_CurrentRoute.anWaypoint, s_CurrentRoute.anWaypoint + navigated,
                               pRoute->anWaypoint[i]) == s_CurrentRoute.anWaypoint + navigated;
        const WAYPOINT* w = navact::pWaypoint(pRoute->anWaypoint[i]);
        have[i] = w != nullptr;
        if (w) pts[i] = T_NAV_ptOffset(pNVI, w->pt);
    }
    T_NAV_vSetPen(pNVI, 7, BRUSH, 2);
    const WAYPOINT* first = navigated > 0 ? navact::pWaypoint(s_CurrentRoute.anWaypoint[0]) : nullptr;
    if (n > 0 && skipped[0] && first && have[0]) {
        POINT leg[2] = {T_NAV_ptOffset(pNVI, first->pt), pts[0]};
        T_NAV_vRenderPerspectivePolyLineMM(leg, 2, pNVI);
    }
    for (U32 i = 1; i < n; i++) {
        if (!(skipped[i - 1] || skipped[i]) || !have[i - 1] || !have[i]) continue;
        POINT leg[2] = {pts[i - 1], pts[i]};
        T_NAV_vRenderPerspectivePolyLineMM(leg, 2, pNVI);
    }
    T_NAV_vResetPen(pNVI);
}
