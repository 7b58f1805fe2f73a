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

// Draws polylines, tracks and skipped route legs in perspective, working on offsets from the chart
// centre. Each point goes through the edge tests and then the projection; a segment not wholly
// visible is rejected, or clipped before its ends are projected. PerspectivePen carries the last
// point and its edge flags from one segment to the next, so a line has to start with a move. The
// three NAV_PERSPECTIVE methods choose between the premium 3D view and the highway view, so the
// drawing code above them serves both.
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
    // The rotation factors are scaled by 1024, so adding 512 before the shift rounds to the
    // nearest unit; the products are 64-bit and cannot overflow.
    const S64 x = (c * ptRel.x - sn * ptRel.y + 512) >> 10, y = (sn * ptRel.x + c * ptRel.y + 512) >> 10;
    const S64 e = nEyeOffsetMM;
    U32 f = 0;
    // With e = 1000 and no rotation, the point (600, 0) gives 1200 and loses the right bit, while
    // (600, 400) gives 800 and keeps it: the view widens with distance.
    if (2 * x - y <= e) f |= NAV_PERSP_RIGHT;
    if (2 * x + y >= -e) f |= NAV_PERSP_LEFT;
    if (2 * y >= -e) f |= NAV_PERSP_NEAR;
    // The far limit matters only between the side edges (visibility and the rejection test).
    if ((f & (NAV_PERSP_RIGHT | NAV_PERSP_LEFT)) == (NAV_PERSP_RIGHT | NAV_PERSP_LEFT) &&
        U_NAV_bDistanceLessThanOrEqual(ptRel, (S32)std::min<S64>(4 * e, 0x7FFFFFFF)))
        f |= NAV_PERSP_HORIZON;
    return f;
}

POINT NAV_PERSPECTIVE::ptProject(POINT ptRel) const {
    if (pNVI->bPremiumRender) {
        T_CHART_3D_vProjectPoint(&ptRel, 0, pNVI->ptOffsetCenterMM, pNVI->ptDataOrigin, nullptr);
        return ptRel;
    }
    U_NAV_vConvertMMToHighwayViewPixel(&ptRel, 0, &pNVI->RotContext, &pNVI->CenterOffset, nPixelsPerMMM,
                                       nEyeOffsetMM);
    return ptRel;
}

bool NAV_PERSPECTIVE::bClip(POINT* ppt0, POINT* ppt1) const {
    if (pNVI->bPremiumRender) return T_CHART_3D_bClipLineTo3DView(ppt0, ppt1, &pNVI->RotContext, pNVI);
    return U_NAV_bClipLineToHighwayView(ppt0, ppt1, &pNVI->RotContext, nEyeOffsetMM);
}

namespace {

// T_NAV_ptOffset inline, for every point of a track.
inline POINT ptRelative(const NAV_VIEW_INFO* pNVI, POINT pt) {
    // The difference takes the short way round in x: a point at 20000000 seen from a centre at
    // -20000000 gives 40000000, which becomes -76600. Without this a track across the seam would
    // run over the whole chart.
    S64 dx = (S64)pt.x - pNVI->ptCenterMM.x;
    if (dx > 20038300) dx -= 40076600;
    if (dx < -20038300) dx += 40076600;
    const S64 dy = (S64)pt.y - pNVI->ptCenterMM.y;
    return POINT{(S32)dx, (S32)std::max<S64>(INT32_MIN, std::min<S64>(INT32_MAX, dy))};
}

// The pen of a perspective line: valid while the last point was fully visible.
class PerspectivePen {
public:
    PerspectivePen(const NAV_PERSPECTIVE& p, GR_CONTEXT* gc) : m_p(p), m_gc(gc) {}

    void move(POINT pt) {
        m_flags = m_p.u32Flags(pt);
        m_prev = pt;
        // Only a fully visible point places the graphics pen; otherwise the next line sets its own
        // start after clipping.
        m_valid = m_flags == NAV_PERSP_ALL;
        if (m_valid) {
            const POINT s = m_p.ptProject(pt);
            gr_SetAbsPenPos(m_gc, s.x, s.y);
        }
    }

    void line(POINT pt) {
        const U32 f = m_p.u32Flags(pt);
        if (f == NAV_PERSP_ALL && m_valid) {
            const POINT s = m_p.ptProject(pt);
            gr_DrawAbsLine(m_gc, s.x, s.y);
        } else if (!bReject(m_flags, f)) {
            // Copies are clipped because bClip changes the ends in place, and the unclipped pt is
            // still needed as the start of the next segment.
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
        // Two ends beyond the same straight edge rule the segment out. The horizon bit counts only
        // when both ends lie between the sides, because the highway test leaves it clear,
        // untested, for points outside them.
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
    U16 it = 0, depth = 0;
    POINT pt{0, 0};
    for (;;) {
        const TRACKPOINT_TYPE t = U_NAV_eScanTrack(pTrack, &it, &pt, &depth);
        if (t == TRACKPOINT_INVALID) break;
        const POINT rel = ptRelative(pNVI, pt);
        if (!persp.bVisible(rel)) continue;
        const POINT s = persp.ptProject(rel);
        // Dots are thinned against the last point kept, not the last one scanned, so a slow drift
        // still yields a dot once it passes 3 pixels on an axis. Points that are not normal also
        // count as kept, though they draw nothing.
        if (std::abs(s.x - last.x) <= 3 && std::abs(s.y - last.y) <= 3) continue;
        last = s;
        if (t != TRACKPOINT_NORMAL) continue;
        // Picks one of 11 icons by height on the screen: with CenterOffset.y = 240, s.y = 120
        // gives 5, and s.y = 240 gives 11, cut to 10.
        S32 index = pNVI->CenterOffset.y > 0 ? (S32)((S64)s.y * 11 / pNVI->CenterOffset.y) : 10;
        index = std::max<S32>(0, std::min<S32>(10, index));
        const POINT ll{s.x - 1, s.y - 1};
        G_ICON_vPut(pNVI->pBitmap, icons[index], &ll);
    }
}

}  // namespace

// The points must already be offsets from the chart centre. The caller sets the colour and resets
// the pen; brush and size 2 stay set on return.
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
    // A current track needs only one point, because a line to the boat follows its last point; a
    // saved track needs two to make a segment.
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
    U16 it = 0, depth = 0;
    POINT pt{0, 0};
    bool first = true, prevNormal = false;
    for (;;) {
        const TRACKPOINT_TYPE t = U_NAV_eScanTrack(pTrack, &it, &pt, &depth);
        if (t == TRACKPOINT_INVALID) break;
        const POINT rel = ptRelative(pNVI, pt);
        const bool normal = t == TRACKPOINT_NORMAL;
        // A line joins two normal points in a row and anything else starts a new stretch: if point
        // 3 of five is not normal, only 1-2 and 4-5 are drawn.
        if (!first && normal && prevNormal)
            pen.line(rel);
        else
            pen.move(rel);
        first = false;
        prevNormal = normal;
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
        // With route A B C D and C D still navigated, A and B are skipped: the legs C-A, A-B and
        // B-C are drawn, C-D is not. With nothing navigated every waypoint counts as skipped.
        skipped[i] = std::find(s_CurrentRoute.anWaypoint, s_CurrentRoute.anWaypoint + navigated,
                               pRoute->anWaypoint[i]) == s_CurrentRoute.anWaypoint + navigated;
        const WAYPOINT* w = navact::pWaypoint(pRoute->anWaypoint[i]);
        // A waypoint that is not found keeps its slot, so neighbours still match by index, but
        // legs touching it are left out.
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
