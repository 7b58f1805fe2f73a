// The overlays of the perspective views: target rings, grid, alarm limits, route, tracks, pins,
// AIS targets and the boat, then the compass ribbon. Lines go through the perspective pen of
// t_nav_highway_lines; circles are sampled from Q16 sines at close range with rescaled geometry so
// that the integer projection keeps its precision.
#include "nav/t_nav_highway.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "charttask/t_chart_3d.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_image.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "sensors/t_nmea_ais.h"
#include "texts/u_text_nav.h"

// Draws the navigation overlays of one perspective view in a single pass, and the compass ribbon
// in a separate call. The overlay pass holds the navigation mutex while it runs the renderers in a
// fixed order, so that later ones paint over earlier ones, and draws the boat after releasing it.
// Map positions become offsets from the view centre, are tested or clipped by NAV_PERSPECTIVE,
// then projected and handed to the pen or an icon call. The value below links the two passes: the
// compass lowers it to the screen height of its posts, and the boat is left out when it would lie
// above it.
std::atomic<U32> s_u32SkyviewEdge{480};

namespace {

// Scratch for the relative route points, refilled on each route drawing. It is shared between the
// drawing tasks, so it may be touched only while RES_NAV_DATA is held, as
// T_NAV_vDrawHighwayOverlay does.
POINT ptRoutePoint[MAX_ROUTE_POINTS];

bool bKeyU32(const char (&k)[5], U32* p) {
    return H_DATABASE_bFetchU32(FCC(k), p) != FALSE;
}
bool bKeyFloat(const char (&k)[5], float* p) {
    return H_DATABASE_bFetchFloat(FCC(k), p) != FALSE;
}
// A missing key reads as false, the same as a stored FALSE.
bool bKeyTrue(const char (&k)[5]) {
    BOOLEAN b = FALSE;
    return H_DATABASE_bFetchBoolean(FCC(k), &b) && b;
}

// True metres to Mercator metres at the view centre.
S32 s32Scaled(const NAV_VIEW_INFO* pNVI, S64 s64Metres) {
    // The scaling factor has 1024 as one: a factor of 2048 turns 1000 m into 2000. The product is
    // formed in 64 bits and clamped before it is narrowed to S32.
    const S64 v = (S64)U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) * s64Metres / 1024;
    return (S32)std::max<S64>(-0x3FFFFFFF, std::min<S64>(0x3FFFFFFF, v));
}

// A used waypoint with a status other than free.
const WAYPOINT* pLiveWaypoint(U32 u32Slot) {
    // The range test comes before the narrowing to U16; otherwise a key value of 0x10005 would be
    // taken for slot 5. 0xFFFF is the marker for no waypoint.
    return u32Slot < 0xFFFF ? navact::pWaypoint((U16)u32Slot) : nullptr;
}

// The rescaling of one circle group: geometry shifted left by nShift, the scale right by it.
struct CircleGroup {
    NAV_PERSPECTIVE p;
    S32 nShift = 0;

    // Shifting the lengths and the eye offset left by the same amount as the pixel scale goes
    // right leaves the screen position unchanged, but the projection's whole-number quotient keeps
    // that many more bits. Points and radii must therefore pass through up() before they are given
    // to p; mixing shifted and unshifted lengths would misplace them.
    CircleGroup(const NAV_VIEW_INFO* pNVI, std::initializer_list<S32> radii,
                std::initializer_list<POINT> centres, bool bLimitByRadius)
        : p(pNVI) {
        // The 3D projection does not read the two rescaled fields, so its geometry must stay
        // unshifted. Below 65536 the shift would come out as zero or less anyway.
        if (pNVI->bPremiumRender || pNVI->nPixelsPerMMM < 65536) return;
        S32 s = U_NAV_nIntLog2(pNVI->nPixelsPerMMM) - 15;
        // Keeps the shifted radius below 2^15: for 1000 the limit is 14 - 9 = 5, giving 32000. A
        // radius of 32768 or more makes the limit negative, which ends as no shift. Target rings
        // pass false because ptOnRing reduces large radii itself.
        if (bLimitByRadius)
            for (S32 r : radii)
                if (r > 0) s = std::min(s, 14 - U_NAV_nIntLog2(r));
        // Far centres must stay in 32 bits once shifted.
        S64 far = (S64)std::abs((S64)pNVI->nEyeOffsetMM) * 4;
        for (POINT c : centres) far = std::max<S64>(far, std::max(std::llabs(c.x), std::llabs(c.y)));
        for (S32 r : radii) far = std::max<S64>(far, 2 * (S64)std::abs(r));
        while (s > 0 && (far << s) > 0x3FFFFFFF) s--;
        nShift = std::max(0, s);
        // With a scale of 0x40000 and no tighter limit, the shift is 18 - 15 = 3: the scale drops
        // to 0x8000 and lengths grow eightfold.
        p.nPixelsPerMMM >>= nShift;
        p.nEyeOffsetMM <<= nShift;
    }
    // Multiplies instead of shifting because relative coordinates can be negative.
    S32 up(S32 v) const { return (S32)((S64)v * (1 << nShift)); }
    POINT up(POINT v) const { return POINT{up(v.x), up(v.y)}; }
};

// Angles are whole degrees clockwise from the positive y axis: 0 lies at c.y + r and 90 at c.x +
// r. Callers also pass angles outside 0 to 359, such as -90 for the left end of an arc on track 0.
POINT ptOnCircle(POINT c, S32 r, S32 a) {
    return POINT{(S32)(c.x + (((S64)r * U_NAV_nIntSin(a)) >> 16)),
                 (S32)(c.y + (((S64)r * U_NAV_nIntCos(a)) >> 16))};
}

// Target rings keep the radius below 2^15 before the Q16 product.
POINT ptOnRing(POINT c, S32 r, S32 a) {
    if (r < 32768) return ptOnCircle(c, r, a);
    const S32 u = U_NAV_nIntLog2(r);
    // Keeps the top 15 bits of the radius and makes up for the dropped ones in the final shift.
    // For r = 100000, u is 16 and rr is 25000; a sine of one (65536) shifted right by 14 then
    // gives 100000 again.
    const S64 rr = r >> (u - 14);
    return POINT{(S32)(c.x + ((rr * U_NAV_nIntSin(a)) >> (30 - u))),
                 (S32)(c.y + ((rr * U_NAV_nIntCos(a)) >> (30 - u)))};
}

// Visible 5-degree points joined to their visible predecessors.
void vArc(const NAV_PERSPECTIVE& P, GR_CONTEXT* gc, POINT c, S32 r, S32 from, S32 to) {
    // The pen is merely placed at the first visible point after a hidden one, so up to five
    // degrees are left open where the arc meets the view's edge. The span from..to has to be a
    // multiple of 5 for the last point to fall exactly on the end angle.
    bool prev = false;
    for (S32 a = from; a <= to; a += 5) {
        const POINT q = ptOnCircle(c, r, a);
        const bool vis = P.bVisible(q);
        if (vis) {
            const POINT s = P.ptProject(q);
            if (prev)
                gr_DrawAbsLine(gc, s.x, s.y);
            else
                gr_SetAbsPenPos(gc, s.x, s.y);
        }
        prev = vis;
    }
}

// A ring whose ends at the region's edge are found to the degree.
void vRing(const NAV_PERSPECTIVE& P, GR_CONTEXT* gc, POINT c, S32 r) {
    const auto at = [&](S32 a) { return ptOnRing(c, r, a); };
    const auto vis = [&](S32 a) { return P.bVisible(at(a)); };
    const auto pen = [&](S32 a) {
        const POINT s = P.ptProject(at(a));
        gr_SetAbsPenPos(gc, s.x, s.y);
    };
    const auto line = [&](S32 a) {
        const POINT s = P.ptProject(at(a));
        gr_DrawAbsLine(gc, s.x, s.y);
    };
    // Starts with the state of the point before 0, so that the first pass can tell an arc that
    // runs through north from one that begins there.
    bool prev = vis(355);
    for (S32 a = 0; a <= 360; a += 5) {
        const bool cur = vis(a);
        if (cur && prev) {
            // At 0 there is no earlier pen position to draw from; the piece from 355 is drawn when
            // the loop reaches 360.
            if (a == 0)
                pen(0);
            else
                line(a);
        } else if (cur) {
            // The ring enters the view between a - 5 and a. With a = 40 and 38 the first visible
            // degree, the pen is placed at 38 and a line drawn to 40. If none of the four degrees
            // between is visible, k stops at a and just the pen is placed.
            S32 k = a - 4;
            while (k < a && !vis(k)) k++;
            pen(k);
            if (k != a) line(a);
        } else if (prev && a != 0) {
            // Leaving the view: single degrees are added until the first hidden one. At a = 0 this
            // is skipped, since no pen position exists yet and the same gap comes round again at
            // 360.
            for (S32 k = a - 4; k < a && vis(k); k++) line(k);
        }
        prev = cur;
    }
}

// After each circle group: the pen reset on the view. The 3D view draws its overlays on the top of
// its view stack, which is pNVI; popping it (nothing was pushed) would end the unit.
void vResetAfterGroup(NAV_VIEW_INFO* pNVI) {
    gr_SetDrawingTool(&pNVI->GrContext, STD_PEN);
    gr_SetPixelSize(&pNVI->GrContext, 1);
}

void vClippedLine(const NAV_PERSPECTIVE& P, GR_CONTEXT* gc, POINT a, POINT b) {
    // Clipping has to come before projecting: the flat projection returns 0,0 for a point at or
    // behind the eye, which would send the line to a screen corner. The points are copies, so the
    // caller's ends stay as they were.
    if (!P.bClip(&a, &b)) return;
    const POINT sa = P.ptProject(a), sb = P.ptProject(b);
    gr_SetAbsPenPos(gc, sa.x, sa.y);
    gr_DrawAbsLine(gc, sb.x, sb.y);
}

void T_NAV_vRenderPerspectiveWaypointTarget(NAV_VIEW_INFO* pNVI) {
    U32 itwp = 0xFFFF;
    if (!bKeyU32("ITWP", &itwp) || itwp == 0xFFFF) return;
    const WAYPOINT* w = pLiveWaypoint(itwp);
    if (!w) return;
    // The table is clamped for the coarsest scales, whose row nChartScale - 2 does not exist.
    const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(pNVI->nChartScale - 2);
    if (!row) return;
    S32 r = s32Scaled(pNVI, row->nMeters);
    if (pNVI->bPremiumRender) r /= 2;
    const POINT c = T_NAV_ptOffset(pNVI, w->pt);
    // The three radii share one group, so the largest ring sets the shift for all of them and the
    // rings stay in exact proportion.
    const CircleGroup g(pNVI, {r, 2 * r, 3 * r}, {c}, false);
    T_NAV_vSetPen(pNVI, 23, BRUSH, 2);
    for (S32 k = 1; k <= 3; k++) vRing(g.p, &pNVI->GrContext, g.up(c), g.up(k * r));
    vResetAfterGroup(pNVI);
}

void T_NAV_vRenderPerspectiveWaypointGrid(NAV_VIEW_INFO* pNVI) {
    U32 igwp = 0xFFFF;
    float angle = 0;
    if (!bKeyU32("IGWP", &igwp) || igwp == 0xFFFF) return;
    const WAYPOINT* w = pLiveWaypoint(igwp);
    if (!w || !bKeyFloat("SNGA", &angle) || !std::isfinite(angle)) return;
    const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
    if (!row) return;
    const S32 s = s32Scaled(pNVI, row->nMeters);
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    gr_SetRotationAngle(&rc, angle);
    const POINT origin = T_NAV_ptOffset(pNVI, w->pt);
    // Grid points are rotated about 0,0 first and moved to the waypoint afterwards; the other
    // order would swing the whole grid around the view centre.
    const auto place = [&](POINT q) {
        POINT r;
        U_NAV_vRotatePoint(&rc, &q, &r);
        return POINT{r.x + origin.x, r.y + origin.y};
    };
    const NAV_PERSPECTIVE P(pNVI);
    T_NAV_vSetPen(pNVI, 23, BRUSH, 2);
    // Seven lines in each direction form six by six cells centred on the waypoint. With s = 100
    // the lines lie at -300 to 300 in steps of 100.
    for (S32 k = 3; k >= -3; k--) {
        vClippedLine(P, &pNVI->GrContext, place(POINT{-3 * s, k * s}), place(POINT{3 * s, k * s}));
        vClippedLine(P, &pNVI->GrContext, place(POINT{k * s, -3 * s}), place(POINT{k * s, 3 * s}));
    }
    T_NAV_vResetPen(pNVI);
}

// Draws two independent things: the drift circle around the position in IDLT and IDLN, and the
// limits of the leg being navigated, namely an arrival circle around its end and a corridor around
// the leg. A failed condition for the second part leaves the first one drawn.
void T_NAV_vRenderPerspectiveAlarmLimits(NAV_VIEW_INFO* pNVI) {
    GR_CONTEXT* gc = &pNVI->GrContext;
    float drift = 0;
    S32 dlt = 0, dln = 0;
    if (bKeyFloat("CNDA", &drift) && std::isfinite(drift) && drift > 0 &&
        H_DATABASE_bFetchS32(FCC("IDLT"), &dlt) && H_DATABASE_bFetchS32(FCC("IDLN"), &dln)) {
        const S32 r = s32Scaled(pNVI, (S64)drift);
        const POINT c = T_NAV_ptOffset(pNVI, POINT{dln, dlt});
        const CircleGroup g(pNVI, {r}, {c}, true);
        T_NAV_vSetPen(pNVI, 20, BRUSH, 2);
        vArc(g.p, gc, g.up(c), g.up(r), 0, 360);
        vResetAfterGroup(pNVI);
    }
    float snao = 0, snaa = 0;
    U32 inip = 0;
    // INIP is the route index of the leg's end point and INIP - 1 that of its start, so 0 has no
    // leg and would wrap below zero in the unsigned subtraction.
    if (s_u16MOBWaypoint != 0xFFFF || !bKeyFloat("SNAO", &snao) || !bKeyFloat("SNAA", &snaa) ||
        !bKeyU32("INIP", &inip) || inip == 0 || !std::isfinite(snao) || !std::isfinite(snaa))
        return;
    if (bKeyTrue("CCNC")) return;
    const S32 a = s32Scaled(pNVI, (S64)snaa), d = s32Scaled(pNVI, (S64)snao);
    const U32 count = std::min<U32>(s_CurrentRoute.nCount, MAX_ROUTE_POINTS);
    const WAYPOINT* end = inip < count ? pLiveWaypoint(s_CurrentRoute.anWaypoint[inip]) : nullptr;
    const WAYPOINT* start = inip - 1 < count ? pLiveWaypoint(s_CurrentRoute.anWaypoint[inip - 1]) : nullptr;
    const POINT T = end ? T_NAV_ptOffset(pNVI, end->pt) : POINT{0, 0};
    // After a recalculation the leg runs from the stored origin instead of the previous route
    // point.
    const POINT S = s_bRecalculate ? T_NAV_ptOffset(pNVI, s_ptRecalculateOrigin)
                                   : (start ? T_NAV_ptOffset(pNVI, start->pt) : POINT{0, 0});
    // Both radii and both ends go into one group, because the corridor's straight sides must meet
    // its arcs and so need the same shift.
    const CircleGroup g(pNVI, {a, d}, {T, S}, true);
    T_NAV_vSetPen(pNVI, 20, BRUSH, 2);
    if (a != 0 && end) vArc(g.p, gc, g.up(T), g.up(a), 0, 360);
    if (d != 0 && start && end) {
        float trk = 0;
        bKeyFloat("ITRK", &trk);
        const S32 t = std::isfinite(trk) ? (S32)trk : 0;
        const POINT gt = g.up(T), gs = g.up(S);
        const S32 gd = g.up(d);
        // The corridor is a half circle ahead of the end point, a half circle behind the start,
        // and two parallel sides. On track 0 the front arc runs from -90 to 90, the rear one from
        // 90 to 270, and the sides lie at distance d to the left and right. Using the same
        // whole-degree track throughout makes the sides end exactly on the arc ends.
        vArc(g.p, gc, gt, gd, t - 90, t + 90);
        vArc(g.p, gc, gs, gd, t + 90, t + 270);
        for (S32 b : {t - 90, t + 90}) {
            const POINT o = ptOnCircle(POINT{0, 0}, gd, b);
            vClippedLine(g.p, gc, POINT{gs.x + o.x, gs.y + o.y}, POINT{gt.x + o.x, gt.y + o.y});
        }
    }
    if ((S32)snao != 0)
        vResetAfterGroup(pNVI);
    else
        T_NAV_vResetPen(pNVI);
}

void T_NAV_vRenderPerspectiveRoute(NAV_VIEW_INFO* pNVI) {
    const U32 count = std::min<U32>(s_CurrentRoute.nCount, MAX_ROUTE_POINTS);
    if (count == 0) return;
    GR_CONTEXT* gc = &pNVI->GrContext;
    // With CCNC set and no MOB waypoint active, the legs are replaced by one straight line from
    // the boat to the last route point.
    if (s_u16MOBWaypoint == 0xFFFF && bKeyTrue("CCNC")) {
        const WAYPOINT* last = pLiveWaypoint(s_CurrentRoute.anWaypoint[count - 1]);
        if (!last) return;
        T_NAV_vSetPen(pNVI, 20, BRUSH, 1);
        vClippedLine(NAV_PERSPECTIVE(pNVI), gc, T_NAV_ptOffset(pNVI, pNVI->ptBoatMM),
                     T_NAV_ptOffset(pNVI, last->pt));
        T_NAV_vResetPen(pNVI);
        return;
    }
    // Skipped legs go first, so that the navigated route is painted over them.
    if (s_pCurrentRoute) T_NAV_vRenderPerspectiveSkipedLeg(s_pCurrentRoute, pNVI);
    const S32 used = std::max<S32>(0, std::min<S32>(s_nRoutePointUsed, MAX_ROUTE_POINTS));
    // Clamping gives 0 <= target <= used <= MAX_ROUTE_POINTS, on which the buffer indices and
    // counts below depend.
    const S32 target = std::max<S32>(0, std::min<S32>(s_nRoutePointTarget, used));
    for (S32 i = 0; i < used; i++) ptRoutePoint[i] = T_NAV_ptOffset(pNVI, s_ptRoutePoint[i]);
    U32 pal = 0;
    bKeyU32("SPAL", &pal);
    T_NAV_vSetPen(pNVI, 7, BRUSH, 2);
    // The route is split at the target point. With used = 5 and target = 2, points 0 to 1 are
    // drawn as passed, 1 to 2 as the active leg and 2 to 4 as still ahead. Pieces of fewer than
    // two points draw nothing, so targets of 0 and 1 need no special case here.
    T_NAV_vRenderPerspectivePolyLineMM(ptRoutePoint, target, pNVI);
    if (target >= 1 && target < used) {
        gr_SetColor(gc, pal == 1 ? 0 : 24);
        T_NAV_vRenderPerspectivePolyLineMM(&ptRoutePoint[target - 1], 2, pNVI);
    }
    if (target < used) {
        gr_SetColor(gc, GL_DIRECT_COLOUR | COLOR_colEntry(238));
        T_NAV_vRenderPerspectivePolyLineMM(&ptRoutePoint[target], used - target, pNVI);
    }
    T_NAV_vResetPen(pNVI);
}

// The icon stands on the point; the text is centred over it.
POINT ptPinCorner(POINT s, const ICON* icon) {
    return POINT{s.x - (icon->nWidth - 1) / 2, s.y};
}
POINT ptOverPin(POINT ll, const ICON* icon, U32 u32TextWidth) {
    // Undoes the half-width shift of ptPinCorner and then centres the text: with an icon 21 wide
    // and text 40 wide, the text starts at ll.x + 10 - 20 + 1. Screen y grows upwards, so adding
    // the icon height puts it above the pin.
    return POINT{ll.x + (icon->nWidth - 1) / 2 - (S32)u32TextWidth / 2 + 1, ll.y + icon->nHeight + 1};
}

void T_NAV_vRenderPerspectiveWaypoint(NAV_VIEW_INFO* pNVI, U16 u16Index, const WAYPOINT* w, U32 pal,
                                      bool bHavePal) {
    const POINT rel = T_NAV_ptOffset(pNVI, w->pt);
    const NAV_PERSPECTIVE P(pNVI);
    if (!P.bVisible(rel)) return;
    const U32 count = std::min<U32>(s_CurrentRoute.nCount, MAX_ROUTE_POINTS);
    // A route of a single point marks neither a start nor an end. If a route begins and ends at
    // the same waypoint, the start icon is chosen.
    const bool isStart = count > 1 && s_CurrentRoute.anWaypoint[0] == u16Index;
    const bool isEnd = count > 1 && s_CurrentRoute.anWaypoint[count - 1] == u16Index;
    const bool light = bHavePal && pal == 1;
    const ICON* icon = light ? (isStart ? &Wpt_pin_start_icon
                                : isEnd ? &Wpt_pin_end_icon
                                        : &Wpt_pin_blk_icon)
                             : (isStart ? &Wpt_pin_end_wht_icon
                                : isEnd ? &Wpt_pin_start_wht_icon
                                        : &Wpt_pin_icon);
    const POINT ll = ptPinCorner(P.ptProject(rel), icon);
    G_ICON_vPut(pNVI->pBitmap, icon, &ll);
    // Names show ten bytes at most; the stored record is left as it is.
    char name[2 * NAV_WAYPOINT_NAME_SIZE + 4] = {};
    // The buffer is zeroed and larger than the copy, so the name is terminated even when all ten
    // bytes are in use.
    memcpy(name, w->sName, std::min<size_t>(10, NAV_WAYPOINT_NAME_SIZE));
    const FONT_DEF* font = U_MENU_pBold14();
    POINT at = ptOverPin(ll, icon, T_NAV_EDIT_u32GetWidthWaypointName(font, name));
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, COLOR_colEntry(light ? 32 : 35), &at, font, name);
}

}  // namespace

const ICON* T_NAV_sGetAisPerspetiveIcon(U32 u32ShipType, int iState) {
    struct Family {
        const ICON *normal, *grey, *red;
    };
    static const Family kDredge{&dredge_boat_skyview, &dredge_boat_skyview_grey, &dredge_boat_skyview_red},
        kCargo{&cargo_boat_skyview, &cargo_boat_skyview_grey, &cargo_boat_skyview_red},
        kPassenger{&passenger_boat_skyview, &passenger_boat_skyview_grey, &passenger_boat_skyview_red},
        kTug{&tug_boat_skyview, &tug_boat_skyview_grey, &tug_boat_skyview_red},
        kLaw{&law_boat_skyview, &law_boat_skyview_grey, &law_boat_skyview_red},
        kTow{&tow_boat_skyview, &tow_boat_skyview_grey, &tow_boat_skyview_red},
        kSail{&sail_boat_skyview, &sail_boat_skyview_grey, &sail_boat_skyview_red},
        kUnknown{&unknown_boat_skyview, &unknown_boat_skyview_grey, &unknown_boat_skyview_red};
    const U32 t = u32ShipType;
    const Family* f = &kUnknown;
    // The type ranges do not overlap, so the order of the tests is free. Types below 20, 51, and
    // 90 upwards keep the unknown family.
    if ((t >= 20 && t <= 29) || t == 33 || t == 34 || t == 38 || t == 39 || (t >= 54 && t <= 59))
        f = &kDredge;
    else if ((t >= 40 && t <= 49) || t == 53 || (t >= 70 && t <= 89))
        f = &kCargo;
    else if (t == 30 || t == 37 || (t >= 60 && t <= 69))
        f = &kPassenger;
    else if (t == 50 || t == 52)
        f = &kTug;
    else if (t == 35)
        f = &kLaw;
    else if (t == 31 || t == 32)
        f = &kTow;
    else if (t == 36)
        f = &kSail;
    return iState == 2 ? f->red : iState == 1 ? f->grey : f->normal;
}

namespace {

void T_NAV_vRenderPerspectiveAis(NAV_VIEW_INFO* pNVI, const ais_DeviceInfo* t, bool bHaveNow, U32 u32Now) {
    const aisTargetINFO& info = t->aisInfo;
    const POSITION pos{info.Latitude, info.Longitude};
    POINT mm;
    if (nv_DegrToMeter(&pos, &mm) != NV_SUCCESS) return;
    const POINT rel = T_NAV_ptOffset(pNVI, mm);
    const NAV_PERSPECTIVE P(pNVI);
    if (!P.bVisible(rel)) return;
    // An alarm outranks silence. The comparison before the subtraction matters because the times
    // are unsigned: a last reception later than now would wrap to a huge age and turn the target
    // grey. An age of 659 is still normal, 660 is grey.
    const int state = t->bAisAlarmActive                                                                ? 2
                      : (bHaveNow && u32Now >= t->ReceiveLastTime && u32Now - t->ReceiveLastTime > 659) ? 1
                                                                                                        : 0;
    const ICON* icon = T_NAV_sGetAisPerspetiveIcon(info.ShipType, state);
    const POINT ll = ptPinCorner(P.ptProject(rel), icon);
    G_ICON_vPut(pNVI->pBitmap, icon, &ll);
    // Per call: the view and the 3D task may label targets at the same time.
    char sMMSI[2 * 24 + 2] = {};
    // The call sign may fill its field without a terminator, hence the bounded length; without a
    // call sign the MMSI number is the label.
    if (info.CallSign[0] != 0)
        memcpy(sMMSI, info.CallSign, strnlen((const char*)info.CallSign, sizeof info.CallSign));
    else
        snprintf(sMMSI, 24, "%ld", (long)info.MMSI);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(sMMSI);
    const FONT_DEF* font = U_MENU_pBold14();
    POINT at = ptOverPin(ll, icon, G_STRING_u32GetWidth(font, (const BYTE*)sMMSI));
    G_STRING_vPut(pNVI->pBitmap, COLOR_colEntry(101), &at, font, sMMSI);
}

void T_NAV_vRenderPerspectiveBoat(NAV_VIEW_INFO* pNVI) {
    U32 index = 0;
    float ichd = 0;
    if (T_NAV_bIsMySkyViewCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW) && bKeyFloat("ICHD", &ichd) && ichd != 0 &&
        std::isfinite(ichd) && std::isfinite(pNVI->fBoatHeading)) {
        // Rounds the heading difference to the nearest of 36 arrow images ten degrees apart. A
        // boat heading of 10 with ICHD at 350 gives 20, then 25 with the extra five degrees, so
        // image 2; a difference of 358 wraps to 3 and gives image 0.
        const double rel =
            std::fmod(std::fmod((double)pNVI->fBoatHeading - ichd + 360.0, 360.0) + 365.0, 360.0);
        index = (U32)(std::max(0.0, rel) * 0.1);
        // Just under 360 the product can round up to 36, one past the last image.
        if (index > 35) index = 0;
    }
    const ICON* img = skyviewarrow(index);
    const S32 w = img->nWidth, h = img->nHeight;
    const NAV_PERSPECTIVE P(pNVI);
    const POINT s = P.ptProject(T_NAV_ptOffset(pNVI, pNVI->ptBoatMM));
    const POINT ll{s.x - w / 2, s.y - (S32)((h / 2) * 0.7071067657322372)};
    // The cast also drops a boat whose lower edge is below the screen, since a negative y becomes
    // a very large unsigned value.
    if ((U32)ll.y > s_u32SkyviewEdge.load()) return;
    const double f = ll.y <= 240 ? 0.70710677 : 0.42261824;
    std::vector<U32> work((size_t)(w * h), 0);
    const U32* src = static_cast<const U32*>(img->pBitmap);
    for (S32 i = 0; i < h; i++) {
        // The image is flattened by mapping source rows onto fewer target rows, a later row
        // overwriting an earlier one: at 0.7071 rows 3 and 4 both land on row 2. As the factor is
        // below one, writes stay inside the buffer, and the rows left over at its end remain zero.
        const S32 row = (S32)(i * f);
        memcpy(&work[(size_t)(row * w)], &src[(size_t)(i * w)], (size_t)w * 4);
    }
    const IMAGE32 squashed{work.data(), nullptr, w, h, ICON_PNG_IMAGE32};
    G_IMAGE32_vPut(pNVI->pBitmap, &squashed, &ll);
}

// A saved track whose box every segment of it would be rejected in draws nothing in any style:
// it is neither loaded nor decoded. Boxes across the date line are not judged.
bool bTrackOffView(const NAV_VIEW_INFO* pNVI, const TRACK_HEADER& h) {
    if (pNVI->bPremiumRender || h.ptLowerLeft.x > h.ptUpperRight.x || h.ptLowerLeft.y > h.ptUpperRight.y)
        return false;
    // Offsets wrap at the date line, so if just one corner wraps, the relative box no longer has
    // the header's width. The comparison that follows catches this and keeps the track.
    const POINT lo = T_NAV_ptOffset(pNVI, h.ptLowerLeft), hi = T_NAV_ptOffset(pNVI, h.ptUpperRight);
    // Each point of the track is made relative with the same wrap as both corners only then.
    if ((S64)hi.x - lo.x != (S64)h.ptUpperRight.x - h.ptLowerLeft.x ||
        (S64)hi.y - lo.y != (S64)h.ptUpperRight.y - h.ptLowerLeft.y)
        return false;
    return NAV_PERSPECTIVE(pNVI).bBoxRejected(lo, hi);
}

}  // namespace

void T_NAV_vDrawHighwayOverlay(NAV_VIEW_INFO* pNVI) {
    if (!pNVI || !pNVI->pBitmap || pNVI->nPixelsPerMMM <= 0 || pNVI->nEyeOffsetMM <= 0) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_vRenderPerspectiveWaypointTarget(pNVI);
    T_NAV_vRenderPerspectiveWaypointGrid(pNVI);
    T_NAV_vRenderPerspectiveAlarmLimits(pNVI);
    T_NAV_vRenderPerspectiveRoute(pNVI);

    // In the flat view, four eye offsets is also the far limit used by the point visibility test,
    // so the scan and the drawing agree on the range.
    const S64 limit = pNVI->bPremiumRender ? pNVI->nHorizonMM : 4 * (S64)pNVI->nEyeOffsetMM;
    S32 slot = -1;
    TRACK_HEADER* header = nullptr;
    while (
        T_NAV_bScanVisibleTracks(&pNVI->ptCenterMM, (S32)std::min<S64>(limit, 0x7FFFFFFF), &slot, &header)) {
        if (header && bTrackOffView(pNVI, *header)) continue;
        TRACK_V3* track = T_NAV_NVRAM_pLoadTrackPoints(slot);
        if (track)
            T_NAV_vRenderPerspectiveTrack(track, pNVI, FALSE, (U32)T_NAV_nGetTrackStyle((U16)slot),
                                          (U32)T_NAV_nGetTrackColor((U16)slot));
        T_NAV_NVRAM_vReleaseTrack();
    }
    // Used when the keys are absent: style 2 is a plain thin line, while 0 draws dots, 1 a pattern
    // and 3 a two-pixel brush.
    U32 style = 2, colour = 0;
    bKeyU32("SNCP", &style);
    bKeyU32("SNCC", &colour);
    T_NAV_vRenderPerspectiveTrack(&s_CurrentTrack, pNVI, TRUE, style, colour);

    U32 pal = 0;
    const bool havePal = bKeyU32("SPAL", &pal);
    S32 index = -1;
    WAYPOINT* w = nullptr;
    while (T_NAV_bScanWaypoints(&index, &w, 0)) {
        if (!w || index < 0) continue;
        const U32 st = w->u8Status;
        if (st != WPT_STATUS_WAYPOINT && st != WPT_STATUS_TEMPORARY && st != WPT_STATUS_MOB) continue;
        // Temporary waypoints are shown regardless of their hide flag and group. The others need
        // the flag clear and a visible group.
        const bool shown =
            w->bHide ? st == WPT_STATUS_TEMPORARY
                     : (st == WPT_STATUS_TEMPORARY || T_NAV_GROUP_bCheckWaypointIsInVisibleGroup((U16)index));
        if (shown) T_NAV_vRenderPerspectiveWaypoint(pNVI, (U16)index, w, pal, havePal);
    }

    if (bKeyTrue("SAIS")) {
        U32 now = 0;
        BOOLEAN nowValid = FALSE;
        const bool haveNow = H_DATABASE_bFetchU32(FCC("IDTM"), &now, &nowValid) && nowValid;
        // Taken while RES_NAV_DATA is already held. Code that needs both mutexes must take them in
        // this order, or two tasks could block each other.
        L_MUTEX_LockWait(RES_AIS_DATA);
        ais_DeviceInfo* t = nullptr;
        for (U32 i = 0; T_NMEA_bScanAisPoints(i, &t); i++)
            if (t) T_NAV_vRenderPerspectiveAis(pNVI, t, haveNow, now);
        L_MUTEX_Unlock(RES_AIS_DATA);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vRenderPerspectiveBoat(pNVI);
}

U32 T_NAV_u32HighwayCompassPosts(const NAV_VIEW_INFO* pNVI, NAV_COMPASS_POST aPosts[17]) {
    if (!pNVI || !std::isfinite(pNVI->fHeading)) return 0;
    S32 m = 0;
    U32 unit = 0;
    float var = 0;
    if (bKeyU32("SUHD", &unit) && unit == U_DEG_MAGNETIC && bKeyFloat("IMGV", &var) && std::isfinite(var) &&
        std::fabs(var) <= 360)
        m = (S32)std::lround(var);
    const S32 h = (S32)std::lround(std::fmod((double)pNVI->fHeading, 360.0));
    // Starts 40 degrees left of the heading, at a multiple of five in the label's reference;
    // adding 320 does this without going negative for usual headings. Heading 92 with variation 3
    // gives 85, then 45, so the labels run from 45 to 125 and the first post stands at true
    // bearing 48.
    S32 b = (((h - m) / 5 * 5 + 320) % 360 + 360) % 360;
    const NAV_PERSPECTIVE P(pNVI);
    const S32 scale = pNVI->nChartScale;
    U32 n = 0;
    for (S32 k = 0; k < 17; k++, b = (b + 5) % 360) {
        const S32 a = ((b + m) % 360 + 360) % 360;
        S64 x = 4 * (S64)U_NAV_nIntSin(a), y = 4 * (S64)U_NAV_nIntCos(a);
        // Sets the distance of the posts by chart scale: 262144 at scale 22, halved for each step
        // below, so 65536 at scale 20, and doubled for each step above. The shift is capped at 63
        // because a wider one is undefined for 64 bits.
        if (scale < 22) {
            const S32 sh = std::min(63, 22 - scale);
            x >>= sh, y >>= sh;
        } else {
            // Multiplied: a shift of a negative value is undefined.
            const S64 f = (S64)1 << std::min(20, scale - 22);
            x *= f, y *= f;
        }
        const POINT q{(S32)x, (S32)y};
        if (pNVI->bPremiumRender) {
            if (!T_CHART_3D_bIn3DView(&q, T_CHART_3D_CLIP_RIGHT, pNVI) ||
                !T_CHART_3D_bIn3DView(&q, T_CHART_3D_CLIP_LEFT, pNVI))
                continue;
        } else {
            // Side edges only: a post behind the eye still counts.
            const U32 f = P.u32Flags(q);
            if (!(f & NAV_PERSP_RIGHT) || !(f & NAV_PERSP_LEFT)) continue;
        }
        aPosts[n++] = NAV_COMPASS_POST{b, a, P.ptProject(q)};
    }
    return n;
}

void T_NAV_vDrawHighwayCompass(NAV_VIEW_INFO* pNVI) {
    if (!pNVI || !pNVI->pBitmap) return;
    NAV_COMPASS_POST posts[17];
    const U32 n = T_NAV_u32HighwayCompassPosts(pNVI, posts);
    const FONT_DEF* font = U_MENU_pBold14();
    for (U32 i = 0; i < n; i++) {
        const S32 b = posts[i].s32Bearing;
        POINT s = posts[i].ptScreen;
        // Only ever lowered; both drawing tasks may race here.
        U32 edge = s_u32SkyviewEdge.load();
        // A failed exchange reloads edge, so the loop ends once this task has stored its value or
        // another has stored one as low. It runs before the post is moved down, so the edge
        // records the projected height.
        while ((U32)s.y < edge && !s_u32SkyviewEdge.compare_exchange_weak(edge, (U32)s.y)) {
        }
        if (pNVI->bPremiumRender)
            s.y -= 90;
        else if (T_INFO_u32XOrigin() == 0)
            s.y -= 79;
        const POINT ll{s.x - 1, s.y};
        // Multiples of 15 get the large post with a label, the bearings between them a small post
        // alone.
        if (b % 15 != 0) {
            G_ICON_vPut(pNVI->pBitmap, &PostSm_icon, &ll);
            continue;
        }
        G_ICON_vPut(pNVI->pBitmap, &PostLrg_icon, &ll);
        char label[2 * 8 + 2] = {};
        T_NAV_vHighwayCompassLabel(b, label);
        POINT at{ll.x + 5 - (S32)G_STRING_u32GetWidth(font, (const BYTE*)label) / 2,
                 ll.y + PostLrg_icon.nHeight + 4};
        G_STRING_vPut(pNVI->pBitmap, COLOR_colEntry(35), &at, font, label);
    }
}

void T_NAV_vHighwayCompassLabel(S32 s32Bearing, char* pcLabel) {
    const U32 lang = s_u32CurrentLanguage < NUMBER_OF_LANGUAGES ? s_u32CurrentLanguage : 0;
    const S32 b = s32Bearing;
    const char* const* named = b == 0     ? Direction_N
                               : b == 90  ? Direction_E
                               : b == 180 ? Direction_S
                               : b == 270 ? Direction_W
                                          : nullptr;
    // Just the exact values 0, 90, 180 and 270 select a direction text; 360 would print as 000. An
    // unknown language falls back to the first one.
    if (named) {
        U_WSTRING_vw_strncpy(pcLabel, named[lang], 16, FALSE);
    } else {
        // Eight bytes of narrow text at most, so that widening it in place still fits the caller's
        // 18 bytes. Bearing 5 becomes 005.
        snprintf(pcLabel, 8, "%03d", (int)((b % 360 + 360) % 360));
        if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(pcLabel);
    }
}
