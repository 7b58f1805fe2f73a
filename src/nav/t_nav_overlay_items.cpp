// Waypoints, the waypoint grid, routes and tracks of the overlay pass. The store records are only
// read: names are measured and drawn from local copies.

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_overlay.h"
#include "navscreens/t_nav_edit.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/model.h"

namespace {

// The key parameter takes exactly four characters plus the terminator, so a key of another length
// fails to compile. Callers preset *p with the value they want when the key has no entry.
BOOLEAN bFetchU32(const char (&key)[5], U32* p) {
    return H_DATABASE_bFetchU32(FCC(key), p);
}

// A null pointer counts as not drawable, so callers can pass a lookup result straight in. The grid
// does not use this test and accepts every status except 0.
bool bDrawable(const WAYPOINT* w) {
    return w && (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_TEMPORARY ||
                 w->u8Status == WPT_STATUS_MOB);
}

// The name as the renderers show it: at most its first ten bytes, ending in two zero bytes.
struct Name {
    char s[2 * NAV_WAYPOINT_NAME_SIZE + 4] = {};
    explicit Name(const WAYPOINT* w) {
        memcpy(s, w->sName, NAV_WAYPOINT_NAME_SIZE);
        // Two zero bytes end the text in both the narrow and the two-byte form. They overwrite the
        // last two bytes of the copy, so a name that fills its field is cut here.
        s[NAV_WAYPOINT_NAME_SIZE - 2] = s[NAV_WAYPOINT_NAME_SIZE - 1] = 0;
    }
};

// An icon number past the table falls back to entry 0, so a record with an unknown icon still gets
// drawn.
const ICON* pLarge(U8 u8Icon) {
    return g_NAV_Icons_Large[u8Icon < NAV_NUM_LARGE_ICONS ? u8Icon : 0];
}

// Text with a one-pixel outline: four offset copies, then the text.
void vOutlined(BITMAP* b, POINT q, const FONT_DEF* font, const char* text, COLOR fg, COLOR outline) {
    // The offsets are the four diagonal neighbours. The text itself must come last, or the outline
    // copies would cover its edges.
    static const S32 kOff[4][2] = {{-1, -1}, {1, 1}, {-1, 1}, {1, -1}};
    for (const auto& o : kOff) {
        POINT p{q.x + o[0], q.y + o[1]};
        G_STRING_vPut(b, outline, &p, font, text);
    }
    G_STRING_vPut(b, fg, &q, font, text);
}

// The width of the name part that fits below fAvail pixels, then "...".
void vShorten(const char* name, S32 avail, char* out, size_t outSize) {
    const FONT_DEF* font = U_MENU_pBold14();
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    size_t n = 0;
    S32 sum = 0;
    if (!wide) {
        for (size_t i = 0; i < NAV_WAYPOINT_NAME_SIZE && name[i]; i++) {
            const char one[2] = {name[i], 0};
            const S32 cw = (S32)G_STRING_u32GetWidth(font, one);
            if (sum + cw >= avail) break;
            sum += cw, n = i + 1;
        }
        memcpy(out, name, n);
        snprintf(out + n, outSize - n, "...");
        return;
    }
    // Wide names hold two bytes per character, high byte first, and end at a pair of zero bytes.
    // The loop index counts characters while n counts bytes, hence the doubling below.
    for (size_t i = 0; i < NAV_WAYPOINT_NAME_SIZE / 2 && (name[2 * i] || name[2 * i + 1]); i++) {
        const U8 lo = (U8)name[2 * i + 1];
        S32 cw;
        // The first character alone can be measured by its full 16-bit code, on this model and
        // outside language 22. In the other cases the low byte decides the width.
        if (i == 0 && MODEL_bInternationalModel4() && nCurrentLanguage() != 22)
            cw = (S32)T_NAV_EDIT_u32GetWidthChineseWypt(font, (U16)(((U8)name[0] << 8) | (U8)name[1]));
        else
            cw = (S32)G_FONTS_u32GetWidth(font, lo);
        if (sum + cw >= avail) break;
        sum += cw, n = 2 * (i + 1);
    }
    memcpy(out, name, n);
    // Eight bytes hold three two-byte dots and their two-byte terminator, so the conversion can be
    // done in place.
    char dots[8] = "...";
    U_WSTRING_vReplaceNarrowWithWide(dots);
    memcpy(out + n, dots, std::min(outSize - n, sizeof dots));
}

U32 u32Table(U32 n) {
    return GL_DIRECT_COLOUR | COLOR_colEntry(n);
}

// The visibility box of routes and tracks: the larger image side in Mercator metres.
S32 s32ViewExtent(const NAV_VIEW_INFO* pNVI) {
    const S64 side = std::max(pNVI->pBitmap->pixels_wide, pNVI->pBitmap->pixels_high);
    return (S32)std::min<S64>(0x3FFFFFFF, (side << 20) / pNVI->nPixelsPerMMM);
}

}  // namespace

// s32Declutter is the distance to the neighbour in Mercator metres, or -1 for a waypoint that gets
// no rings and, with decluttering on, no name. The icon is drawn in both cases.
void T_NAV_vRenderWaypoint(U16 nIndex, WAYPOINT* pWaypoint, NAV_VIEW_INFO* pNVI, S32 s32Declutter) {
    if (!bDrawable(pWaypoint) || pNVI->nPixelsPerMMM <= 0) return;
    const POINT off = T_NAV_ptOffset(pNVI, pWaypoint->pt);
    if (!T_NAV_bInsideLimit(off, T_NAV_s32ClipLimit(pNVI))) return;
    U32 declutterOn = 0;
    bFetchU32("SNWD", &declutterOn);
    const ICON* icon = pLarge(pWaypoint->u8Icon);
    // Icon 30 keeps its own picture even when decluttered. The start icon is chosen afterwards, so
    // it wins over both the large and the decluttered one.
    if (declutterOn && pWaypoint->u8Icon != 30 && s32Declutter == -1) icon = &Waypoint_dctr_icon;
    if (s_CurrentRoute.nCount != 0 && s_CurrentRoute.anWaypoint[0] == nIndex) icon = &WaypointStart_icon;
    const S32 w = (S32)G_ICON_u32GetWidth(icon), h = (S32)G_ICON_u32GetHeight(icon);
    const POINT p = T_NAV_ptToPixel(pNVI, off);
    // The icon is centred on the waypoint's pixel: with p.x = 100 and a width of 16, the left edge
    // is 100 + 1 - 8 = 93.
    POINT ll{p.x + 1 - w / 2, p.y - h / 2};
    G_ICON_vPut(pNVI->pBitmap, icon, &ll);
    const Name name(pWaypoint);
    if (s32Declutter != -1) {
        POINT c{ll.x + w / 2, ll.y + h / 2};
        T_NAV_vDrawCastingRings(pNVI, &c);
    }
    BOOLEAN prox = FALSE;
    float speed = 0;
    H_DATABASE_bFetchFloat(FCC("ISPD"), &speed);
    // Waypoints join the proximity table at chart scale 16 or below and speed 15 or below, until
    // it is full. This runs before the decluttering return, so a waypoint shown without its name
    // is still entered.
    if (H_DATABASE_bFetchBoolean(FCC("SNWP"), &prox) && prox && pNVI->nChartScale <= 16 && speed <= 15.0f &&
        s_u32WPPCount < NAV_PROX_TABLE_SIZE)
        s_ProxTable[s_u32WPPCount++] = (S16)nIndex;

    const FONT_DEF* font = U_MENU_pBold14();
    char text[2 * NAV_WAYPOINT_NAME_SIZE + 8] = {};
    const char* shown = name.s;
    // Without SNWD a value of -1 does not suppress the name: it is drawn in full.
    if (declutterOn && s32Declutter == -1) return;
    if (declutterOn) {
        // Metres become pixels with the same 2^20 scale: 1000 metres at 131072 give 125 pixels.
        // The product needs 64 bits.
        const S32 D = (S32)(((S64)s32Declutter * pNVI->nPixelsPerMMM) >> 20);
        // The icon and the full name must fit into D, else the name is shortened. With D = 125, an
        // icon 16 wide and dots 9 wide, 100 pixels remain for the letters. If not even the dots
        // fit, the icon stands alone. A D of 0 skips this and shows the full name.
        if (D > 0 && D < w + (S32)T_NAV_EDIT_u32GetWidthWaypointName(font, name.s)) {
            char dots[8] = "...";
            if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(dots);
            const S32 E = (S32)G_STRING_u32GetWidth(font, dots);
            if (D <= w + E) return;
            vShorten(name.s, D - w - E, text, sizeof text);
            shown = text;
        }
    }
    U32 pal = 0;
    bFetchU32("SPAL", &pal);
    // Palette 1 swaps the two entries, so text and outline trade colours.
    const COLOR fg = COLOR_colEntry(pal == 1 ? 32 : 35), outline = COLOR_colEntry(pal == 1 ? 35 : 32);
    vOutlined(pNVI->pBitmap, POINT{p.x + 1 + w / 2, p.y - 9}, font, shown, fg, outline);
}

// Draws the waypoint named by ICWP with its rings and a larger name on a filled box. Here there is
// no decluttering or shortening, and 0xFFFF means that none is selected.
void T_NAV_vRenderCursorWaypoint(NAV_VIEW_INFO* pNVI) {
    U32 icwp = 0xFFFF;
    if (!bFetchU32("ICWP", &icwp) || icwp == 0xFFFF || pNVI->nPixelsPerMMM <= 0) return;
    const WAYPOINT* wpt = T_NAV_pGetWaypoint((U16)icwp);
    if (!bDrawable(wpt)) return;
    const POINT off = T_NAV_ptOffset(pNVI, wpt->pt);
    if (!T_NAV_bInsideLimit(off, T_NAV_s32ClipLimit(pNVI))) return;
    const ICON* icon = pLarge(wpt->u8Icon);
    const S32 w = (S32)G_ICON_u32GetWidth(icon), h = (S32)G_ICON_u32GetHeight(icon);
    const POINT p = T_NAV_ptToPixel(pNVI, off);
    POINT ll{p.x + 1 - w / 2, p.y - h / 2};
    G_ICON_vPut(pNVI->pBitmap, icon, &ll);
    const Name name(wpt);
    POINT c{ll.x + w / 2, ll.y + h / 2};
    T_NAV_vDrawCastingRings(pNVI, &c);
    const FONT_DEF* font = U_MENU_pBold17();
    const S32 X = p.x + 1 + w / 2, Y = p.y - 12;
    // The box starts 4 pixels left of the text and is 9 wider than it, which leaves 5 on the
    // right. A name 60 wide gets a box of 69.
    const POINT box{X - 3, Y};
    G_BOX_vDrawFilled(pNVI->pBitmap, COLOR_colEntry(238), &box,
                      T_NAV_EDIT_u32GetWidthWaypointName(font, name.s) + 9, 23);
    POINT at{X + 1, Y + 1};
    T_NAV_EDIT_vRenderWyptRteTrkName(pNVI->pBitmap, COLOR_colEntry(35), &at, font, name.s);
}

// Draws a square grid around the waypoint named by IGWP, turned by the angle in SNGA. If either
// value or the scale row is missing, nothing is drawn.
void T_NAV_vRenderWaypointGrid(NAV_VIEW_INFO* pNVI) {
    U32 igwp = 0xFFFF;
    float angle = 0;
    if (!bFetchU32("IGWP", &igwp) || igwp == 0xFFFF || pNVI->nPixelsPerMMM <= 0) return;
    const WAYPOINT* wpt = T_NAV_pGetWaypoint((U16)igwp);
    if (!wpt || wpt->u8Status == 0 || !H_DATABASE_bFetchFloat(FCC("SNGA"), &angle)) return;
    const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(pNVI->nChartScale);
    if (!row) return;
    // The cell size in Mercator metres uses the scale at the latitude of the view centre, not of
    // the waypoint. A scale of 1500 and a row of 2048 give 1500 * 2048 >> 10 = 3000. The product
    // is 32-bit.
    const S32 d = (S32)(((U32)U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y) * row->nMeters) >> 10);
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    gr_SetRotationAngle(&rc, angle);
    const POINT origin = T_NAV_ptOffset(pNVI, wpt->pt);
    // Grid points are given relative to the waypoint. They must be rotated before the waypoint's
    // offset is added, or the grid would swing around the view centre.
    auto place = [&](POINT q) {
        POINT r;
        U_NAV_vRotatePoint(&rc, &q, &r);
        return POINT{r.x + origin.x, r.y + origin.y};
    };
    T_NAV_vSetPen(pNVI, 23, BRUSH, 2);
    // Seven lines run each way, from -3d to 3d, which makes six by six cells.
    for (S32 k = 3; k >= -3; k--) {
        const S32 t = k * d;
        T_NAV_vClippedSegment(pNVI, place(POINT{-3 * d, t}), place(POINT{3 * d, t}));
        T_NAV_vClippedSegment(pNVI, place(POINT{t, -3 * d}), place(POINT{t, 3 * d}));
    }
    const S32 L = T_NAV_s32ClipLimit(pNVI);
    const char* texts[3] = {row->sNumber, row->sNumber2, row->sNumber3};
    for (S32 k = 1; k <= 3; k++) {
        // The labels sit one, two and three cells from the waypoint along the negative y axis of
        // the grid and turn with it. One outside the clip limit is skipped before its pixel is
        // computed.
        const POINT q = place(POINT{0, -k * d});
        if (q.x < -L || q.x > L || q.y < -L || q.y > L) continue;
        T_NAV_vBoxedLabel(pNVI, T_NAV_ptToPixel(pNVI, q), texts[k - 1]);
    }
    T_NAV_vResetPen(pNVI);
}

// A finished route is shown as one line from the boat to its last waypoint. Otherwise the left-out
// legs are drawn first and the active route over them. With the cursor active, a patterned line
// from the last waypoint to the view centre follows in both cases.
void T_NAV_vRenderRoute(NAV_VIEW_INFO* pNVI) {
    if (s_CurrentRoute.nCount == 0 || pNVI->nPixelsPerMMM <= 0) return;
    // nCount is not zero here, so count is at least 1 and count - 1 is a valid index.
    const U32 count = std::min<U32>(s_CurrentRoute.nCount, MAX_ROUTE_POINTS);
    const WAYPOINT* last = navact::pWaypoint(s_CurrentRoute.anWaypoint[count - 1]);
    U32 pal = 0;
    bFetchU32("SPAL", &pal);
    U32 legColour = u32Table(pal == 1 ? 32 : 35);
    BOOLEAN done = FALSE;
    // A set man-overboard waypoint rules out the finished display, so the route legs stay visible.
    if (s_u16MOBWaypoint == 0xFFFF && H_DATABASE_bFetchBoolean(FCC("CCNC"), &done) && done) {
        if (!last) return;
        T_NAV_vSetPen(pNVI, 20, BRUSH, 1);
        T_NAV_vClippedSegment(pNVI, T_NAV_ptOffset(pNVI, pNVI->ptBoatMM), T_NAV_ptOffset(pNVI, last->pt));
        legColour = GL_DIRECT_COLOUR | 0;
    } else {
        if (s_pCurrentRoute) {
            // Legs of the stored route that navigation left out.
            const ROUTE* stored = s_pCurrentRoute;
            const U32 n = std::min<U32>(stored->nCount, MAX_ROUTE_POINTS);
            bool skipped[MAX_ROUTE_POINTS] = {};
            POINT pts[MAX_ROUTE_POINTS] = {};
            bool have[MAX_ROUTE_POINTS] = {};
            for (U32 i = 0; i < n; i++) {
                skipped[i] = true;
                // A stored point counts as skipped when its waypoint does not occur anywhere in
                // the active route.
                for (U32 j = 0; j < count; j++)
                    if (s_CurrentRoute.anWaypoint[j] == stored->anWaypoint[i]) skipped[i] = false;
                const WAYPOINT* w = navact::pWaypoint(stored->anWaypoint[i]);
                have[i] = w != nullptr;
                if (w) pts[i] = T_NAV_ptOffset(pNVI, w->pt);
            }
            // The first stored point is treated as skipped even if it is still in use. That way
            // the first stored leg is drawn, along with the line that joins it to the active
            // route's first waypoint.
            if (n > 0) skipped[0] = true;
            T_NAV_vSetPen(pNVI, 7, BRUSH, 2);
            const WAYPOINT* first = navact::pWaypoint(s_CurrentRoute.anWaypoint[0]);
            if (n > 0 && skipped[0] && first && have[0])
                T_NAV_vClippedSegment(pNVI, T_NAV_ptOffset(pNVI, first->pt), pts[0]);
            // A leg is drawn if at least one end was skipped. With A B C D stored and C D active,
            // A-B and B-C are drawn and C-D is left to the active route. A waypoint that no longer
            // exists drops the legs on both sides of it.
            for (U32 i = 0; i + 1 < n; i++)
                if ((skipped[i] || skipped[i + 1]) && have[i] && have[i + 1])
                    T_NAV_vClippedSegment(pNVI, pts[i], pts[i + 1]);
            T_NAV_vResetPen(pNVI);
        }
        POINT pts[MAX_ROUTE_POINTS];
        // Both numbers are limited before they index pts: used to 0..MAX_ROUTE_POINTS and target
        // to 0..used.
        const S32 used = std::max<S32>(0, std::min<S32>(s_nRoutePointUsed, MAX_ROUTE_POINTS));
        const S32 target = std::max<S32>(0, std::min<S32>(s_nRoutePointTarget, used));
        for (S32 i = 0; i < used; i++) pts[i] = T_NAV_ptOffset(pNVI, s_ptRoutePoint[i]);
        gr_SetDrawingTool(&pNVI->GrContext, BRUSH);
        gr_SetPixelSize(&pNVI->GrContext, 2);
        if (target >= 1) {
            gr_SetColor(&pNVI->GrContext, u32Table(32));
            T_NAV_vRenderPolyLineMM(&pts[1], target, pNVI);
        }
        gr_SetColor(&pNVI->GrContext, legColour);
        U32 inip = 0;
        bFetchU32("INIP", &inip);
        // The leg being sailed starts at point 0 and goes to point INIP after a start in the
        // middle. Otherwise it joins target - 1 and target.
        if (s_bStartedRouteInMiddle) {
            if (used > 0 && (S32)inip < used) T_NAV_vClippedSegment(pNVI, pts[0], pts[inip]);
        } else if (target >= 1 && target < used) {
            T_NAV_vClippedSegment(pNVI, pts[target - 1], pts[target]);
        }
        // What lies ahead begins at the target itself: with 5 points and target 2, points 2, 3 and
        // 4 are drawn.
        if (target < used) {
            gr_SetColor(&pNVI->GrContext, u32Table(238));
            T_NAV_vRenderPolyLineMM(&pts[target], used - target, pNVI);
        }
    }
    T_NAV_vResetPen(pNVI);
    if (pNVI->bCursorActive && last) {
        GR_CONTEXT* gc = &pNVI->GrContext;
        gr_SetColor(gc, legColour);
        gr_SetPixelSize(gc, 3);
        gr_SetPatternType(gc, 49);
        gr_SetPatternIndex(gc, 0);
        gr_ResetPattern(gc);
        gr_SetPatternStatus(gc, TRUE);
        const S32 L = T_NAV_s32ClipLimit(pNVI);
        // Point a is the view centre, since offsets are measured from it. Clipping moves the far
        // end to the box edge, so a distant waypoint still gives usable pixel coordinates.
        POINT a{0, 0}, b = T_NAV_ptOffset(pNVI, last->pt);
        U_NAV_vClipLineToBox(&a, &b, -L, L);
        const POINT pb = T_NAV_ptToPixel(pNVI, b);
        gr_SetAbsPenPos(gc, pb.x, pb.y);
        gr_DrawAbsLine(gc, pNVI->CenterOffset.x, pNVI->CenterOffset.y);
        // The pen was already reset above, so pattern and size are put back by hand. Otherwise
        // later lines would come out patterned.
        gr_SetPatternStatus(gc, FALSE);
        gr_SetPixelSize(gc, 1);
    }
}

void T_NAV_vRenderSavedRoute(ROUTE* pRoute, NAV_VIEW_INFO* pNVI, BOOLEAN bHighlightedRoute) {
    // The buffer is static and shared between calls, so two calls must not overlap.
    static POINT ptRoutePoint[MAX_ROUTE_POINTS];
    if (!pRoute || pRoute->nCount == 0 || pNVI->nPixelsPerMMM <= 0) return;
    const U32 n = std::min<U32>(pRoute->nCount, MAX_ROUTE_POINTS);
    const S32 E = s32ViewExtent(pNVI);
    S32 minX = 0x7FFFFFFF, minY = 0x7FFFFFFF, maxX = -0x7FFFFFFF, maxY = -0x7FFFFFFF;
    U32 m = 0;
    for (U32 i = 0; i < n; i++) {
        const WAYPOINT* w = navact::pWaypoint(pRoute->anWaypoint[i]);
        // A missing waypoint is left out and its neighbours are joined directly.
        if (!w) continue;
        const POINT o = T_NAV_ptOffset(pNVI, w->pt);
        minX = std::min(minX, o.x), maxX = std::max(maxX, o.x), minY = std::min(minY, o.y),
        maxY = std::max(maxY, o.y);
        ptRoutePoint[m++] = o;
    }
    // The route is dropped when its bounding box lies wholly outside the view. Testing the box
    // rather than the points keeps a long leg that crosses the view with both ends outside.
    if (m == 0 || minX > E || minY > E || maxX < -E || maxY < -E) return;
    if (U_CHART_GENERIC_bIsPOSMode()) return;
    U32 pal = 0;
    bFetchU32("SPAL", &pal);
    GR_CONTEXT* gc = &pNVI->GrContext;
    gr_SetPatternStatus(gc, FALSE);
    gr_SetColor(gc, bHighlightedRoute ? u32Table(36) : pal == 1 ? u32Table(32) : (GL_DIRECT_COLOUR | 0xBDD7));
    gr_SetDrawingTool(gc, BRUSH);
    gr_SetPixelSize(gc, 2);
    T_NAV_vRenderPolyLineMM(ptRoutePoint, (S32)m, pNVI);
    T_NAV_vResetPen(pNVI);

    const WAYPOINT* first = navact::pWaypoint(pRoute->anWaypoint[0]);
    if (!first) return;
    const POINT off = T_NAV_ptOffset(pNVI, first->pt);
    if (!T_NAV_bInsideLimit(off, T_NAV_s32ClipLimit(pNVI))) return;
    char label[4 * NAV_ROUTE_NAME_SIZE] = {};
    // The lookup gets the start waypoint, not the route, so routes that share a start ask for the
    // same label.
    if (!T_NAV_TWR_bGetNameOfLastRouteStartingAt(pRoute->anWaypoint[0], label)) return;
    label[sizeof label - 2] = label[sizeof label - 1] = 0;
    const POINT p = T_NAV_ptToPixel(pNVI, off);
    const POINT q{p.x + 16, p.y - 39};
    U32 icwp = 0xFFFF;
    const bool isCursor = bFetchU32("ICWP", &icwp) && icwp == pRoute->anWaypoint[0];
    const FONT_DEF* font = isCursor ? U_MENU_pBold17() : U_MENU_pBold14();
    const S32 W = (S32)G_STRING_u32GetWidth(font, label);
    COLOR fg = COLOR_colEntry(bHighlightedRoute ? 35 : 101);
    if (isCursor) {
        if (!bHighlightedRoute) {
            G_BOX_vDrawFilled(pNVI->pBitmap, COLOR_colEntry(100), &q, (U32)(W + 1), 25);
        } else {
            const POINT box{q.x - 4, q.y - 1};
            G_BOX_vDrawFilled(pNVI->pBitmap, COLOR_colEntry(238), &box, (U32)(W + 9), 23);
        }
    }
    // The colours are compared, not the highlight flag, so text is not outlined in its own colour
    // even if entries 35 and 101 hold the same value.
    const COLOR outline = fg == COLOR_colEntry(35) ? COLOR_colEntry(32) : COLOR_colEntry(35);
    vOutlined(pNVI->pBitmap, q, font, label, fg, outline);
}

// Unlike the saved route on the chart, this has no visibility test, highlight or name label.
void T_NAV_vRenderRouteForPopupWindow(ROUTE* pRoute, NAV_VIEW_INFO* pNVI) {
    if (!pRoute || pNVI->nPixelsPerMMM <= 0) return;
    POINT pts[MAX_ROUTE_POINTS];
    S32 m = 0;
    for (U32 i = 0; i < std::min<U32>(pRoute->nCount, MAX_ROUTE_POINTS); i++) {
        const WAYPOINT* w = navact::pWaypoint(pRoute->anWaypoint[i]);
        if (w) pts[m++] = T_NAV_ptOffset(pNVI, w->pt);
    }
    U32 pal = 0;
    bFetchU32("SPAL", &pal);
    T_NAV_vSetPen(pNVI, u32Table(pal == 1 ? 32 : 236), BRUSH, 2);
    T_NAV_vRenderPolyLineMM(pts, m, pNVI);
    T_NAV_vResetPen(pNVI);
}

namespace {

// Decoded points come a block at a time from next(&points, &types), which returns the block's size
// (0 at the end).
template <typename Next>
void vRenderTrackPoints(NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style, U32 u32Color, Next&& next) {
    if (pNVI->nPixelsPerMMM <= 0) return;
    if (s_bInIceMode && (s_eCurrentState == STATE_SIMULATION || s_eCurrentState == STATE_POINT_OF_SALE))
        return;
    BOOLEAN visible = TRUE;
    // SCTV hides the track being recorded; saved tracks pass bCurrentTrack as FALSE and ignore it.
    if (bCurrentTrack && H_DATABASE_bFetchBoolean(FCC("SCTV"), &visible) && !visible) return;
    const S32 E = s32ViewExtent(pNVI);
    auto inside = [E](POINT o) { return o.x > -E && o.x < E && o.y > -E && o.y < E; };
    U32 pal = 0;
    bFetchU32("SPAL", &pal);
    // The low byte is the palette index. The else-if chain applies at most one replacement, so a
    // 15 turned into 0 is not looked at again.
    U32 colour = u32Color & 0xFF;
    if (colour == 15 && pal == 1)
        colour = 0;
    else if (colour == 12 && pal == 2)
        colour = 15;
    else if (colour == 0 && pal == 3)
        colour = 15;
    if (U_CHART_GENERIC_bIsPOSMode()) return;
    GR_CONTEXT* gc = &pNVI->GrContext;
    // Style 0 stamps dots, 1 draws a patterned line, 3 a line two pixels wide, and other values a
    // plain thin line.
    const bool dots = u32Style == 0;
    if (!dots) {
        gr_SetDrawingTool(gc, STD_PEN);
        gr_SetPixelSize(gc, 1);
        gr_SetColor(gc, colour);
        if (u32Style == 1) {
            gr_SetPatternType(gc, 49);
            gr_SetPatternIndex(gc, 0);
            gr_ResetPattern(gc);
            gr_SetPatternStatus(gc, TRUE);
        }
        if (u32Style == 3) {
            gr_SetDrawingTool(gc, BRUSH);
            gr_SetPixelSize(gc, 2);
        }
    } else {
        gr_SetColor(gc, colour);
    }
    // The start value lies far outside the image, so the first visible point passes the distance
    // test.
    POINT lastDot{-1000, -1000};
    bool prevVisible = false, prevNormal = false;
    // Connected points are drawn as one polyline.
    constexpr SINT kRun = 256;
    // The run leaves out its starting point, which is the pen position. After a full buffer is
    // flushed, the next run goes on from where the polyline left the pen.
    PIXELPOS run[kRun];
    SINT runLength = 0;
    auto flush = [&] {
        gr_DrawAbsPolyLine(gc, run, runLength);
        runLength = 0;
    };
    const POINT* aPoints = nullptr;
    const TRACKPOINT_TYPE* aTypes = nullptr;
    // The flags and the run live outside this loop, so a line continues across block borders.
    // Pixels are copied into the run, so the source may reuse its arrays.
    for (U32 n; (n = next(&aPoints, &aTypes)) != 0;) {
        for (U32 k = 0; k < n; k++) {
            const TRACKPOINT_TYPE t = aTypes[k];
            const POINT o = T_NAV_ptOffset(pNVI, aPoints[k]);
            // A point outside the box breaks the line. The next visible point moves the pen
            // without drawing.
            if (!inside(o)) {
                prevVisible = false;
                continue;
            }
            const POINT p = T_NAV_ptToPixel(pNVI, o);
            if (dots) {
                // A dot needs more than 3 pixels of distance in x or y: after (100,50), the point
                // (103,47) is passed over and (104,50) is taken.
                if (std::abs(p.x - lastDot.x) > 3 || std::abs(p.y - lastDot.y) > 3) {
                    gr_SetAbsPenPos(gc, p.x - 1, p.y - 1);
                    if (t == TRACKPOINT_NORMAL) gr_PrintBitmapWithType(gc, bCurrentTrack ? 4 : 5, 0);
                    lastDot = p;
                }
            } else if (t == TRACKPOINT_NORMAL && prevVisible) {
                run[runLength++] = PIXELPOS{p.x, p.y};
                if (runLength == kRun) flush();
            } else {
                // The pending run has to be drawn before the pen moves, or it would start from the
                // new point.
                flush();
                gr_SetAbsPenPos(gc, p.x, p.y);
            }
            prevVisible = true;
            prevNormal = t == TRACKPOINT_NORMAL;
        }
    }
    if (dots) return;
    flush();
    // The current track is extended to the boat when its last point was visible and of the normal
    // type. The flush before this leaves the pen at that point.
    if (bCurrentTrack && prevVisible && prevNormal) {
        const POINT b = T_NAV_ptOffset(pNVI, pNVI->ptBoatMM);
        if (inside(b)) {
            const POINT p = T_NAV_ptToPixel(pNVI, b);
            gr_DrawAbsLine(gc, p.x, p.y);
        }
    }
    gr_SetPatternStatus(gc, FALSE);
    T_NAV_vResetPen(pNVI);
}

// Saved tracks decoded once and kept while their files stay the same (device, inode, size and
// times): every frame draws every saved track near the view, and reading and decoding them again
// was much of a frame. Kept under mutex 9.
struct DecodedTrack {
    bool bKept = false;
    struct stat file {};
    TRACK_HEADER header{};  // the store's, when decoded: a file deleted and written again within
                            // one tick of the file times can come back with the same identity
    std::vector<POINT> points;
    // Runs parallel to points: entry i is the type of point i.
    std::vector<TRACKPOINT_TYPE> types;
};
DecodedTrack s_aDecodedTracks[MAX_TRACKS];

// The change time is compared as well, because a program can set the modification time back to an
// old value but not the change time.
bool bSameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

// Returns pointers into the cached slot. They hold until the slot is decoded again or cleared, so
// the caller keeps the mutex while using them. A track without points gives TRUE and a count of 0;
// a bad slot or missing file gives FALSE and leaves the outputs alone.
BOOLEAN T_NAV_bDecodedTrackPoints(S32 s32Slot, const POINT** ppPoints, const TRACKPOINT_TYPE** ppTypes,
                                  U32* pu32Count) {
    if (s32Slot < 0 || s32Slot >= MAX_TRACKS) return FALSE;
    DecodedTrack& d = s_aDecodedTracks[s32Slot];
    char path[256];
    T_NAV_NVRAM_vRecordPath(NAV_FILE_TRACK, (U32)s32Slot, path, sizeof path);
    struct stat now {};
    if (stat(path, &now) != 0) {
        // Clearing the slot frees its points and makes a later file in this slot decode afresh.
        d = DecodedTrack{};
        return FALSE;
    }
    const TRACK_HEADER* stored = T_NAV_pGetTrackHeader((U16)s32Slot);
    if (!d.bKept || !bSameFile(d.file, now) || !stored || memcmp(&d.header, stored, sizeof d.header) != 0) {
        TRACK_V3* track = T_NAV_NVRAM_pLoadTrackPoints(s32Slot);
        const U32 count = track ? track->sHeader.u16Count : 0;
        // The header's count sizes the arrays and limits the scan, which may deliver fewer points.
        // With 500 announced and 480 decoded, both shrink to 480 below.
        d.points.resize(count);
        d.types.resize(count);
        U16 it = 0;
        POINT pt{0, 0};
        const U32 n =
            count ? U_NAV_u32ScanTrackPoints(track, &it, &pt, d.points.data(), d.types.data(), count) : 0;
        d.points.resize(n);
        d.types.resize(n);
        T_NAV_NVRAM_vReleaseTrack();
        // This state was read before the load, so a file rewritten meanwhile differs at the next
        // call and is decoded again.
        d.file = now;
        if (stored) d.header = *stored;
        d.bKept = true;
    }
    *ppPoints = d.points.data();
    *ppTypes = d.types.data();
    *pu32Count = (U32)d.points.size();
    return TRUE;
}

void T_NAV_vRenderTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                        U32 u32Color) {
    if (!pTrack) return;
    // Decoded a block at a time: the walk over every point is most of a frame.
    constexpr U32 kBlock = 256;
    POINT aPoints[kBlock];
    TRACKPOINT_TYPE aTypes[kBlock];
    // The scan position survives between blocks through the captured references: 600 points in
    // full blocks come as 256, 256 and 88, then 0 ends the drawing.
    U16 it = 0;
    POINT pt{0, 0};
    vRenderTrackPoints(pNVI, bCurrentTrack, u32Style, u32Color,
                       [&](const POINT** ppPoints, const TRACKPOINT_TYPE** ppTypes) {
                           *ppPoints = aPoints;
                           *ppTypes = aTypes;
                           return U_NAV_u32ScanTrackPoints(pTrack, &it, &pt, aPoints, aTypes, kBlock);
                       });
}

void T_NAV_vRenderSavedTracks(NAV_VIEW_INFO* pNVI) {
    if (U_CHART_GENERIC_bIsPOSMode() || pNVI->nPixelsPerMMM <= 0) return;
    // The lock spans the whole loop, since the headers and cached points are used in place while
    // drawing.
    L_MUTEX_LockWait(RES_NAV_DATA);
    S32 slot = -1;
    TRACK_HEADER* header = nullptr;
    while (T_NAV_bScanVisibleTracks(&pNVI->ptCenterMM, T_NAV_s32ClipLimit(pNVI), &slot, &header)) {
        if (!header || header->u16Count == 0) continue;
        const POINT* points = nullptr;
        const TRACKPOINT_TYPE* types = nullptr;
        U32 count = 0;
        if (!T_NAV_bDecodedTrackPoints(slot, &points, &types, &count)) continue;
        vRenderTrackPoints(pNVI, FALSE, (U32)T_NAV_nGetTrackStyle((U16)slot),
                           (U32)T_NAV_nGetTrackColor((U16)slot),
                           [&](const POINT** ppPoints, const TRACKPOINT_TYPE** ppTypes) {
                               *ppPoints = points;
                               *ppTypes = types;
                               // The whole cached track goes out as one block. Zeroing count makes
                               // the second call return 0 and end the loop.
                               const U32 n = count;
                               count = 0;
                               return n;
                           });
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}
