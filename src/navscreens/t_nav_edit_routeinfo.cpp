// The route info screen: a route's points with the distance and bearing of every leg, the first
// leg from the boat. Legs between points are worked out at opening, the boat's at every redraw.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_string.h"
#include "menu/u_info.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_navedit.h"

// Shows a route read-only from a copy taken at opening, with cached legs beside it: entry i of
// fDTG, fBRG and abLeg belongs to the leg from point i to point i + 1. Setup fills all of this
// before the screen opens, keys only move nRteTop, and drawing combines the cached legs with fresh
// waypoint names and the boat's leg. Row -1 stands for the boat and rows from 0 for the points, so
// nRteTop starts at -1. Both bearings pass through shown(), which needs unitsBRG set first.
NAV_RTE_INFO s_RteInfo;

namespace {

constexpr S32 kRows = 8;

S32 count() {
    return (S32)s_RteInfo.Route.nCount;
}

// The bearing in the heading units of the screen: magnetic with a valid variation.
double shown(double dTrue) {
    float variation = 0;
    BOOLEAN valid = FALSE;
    if (s_RteInfo.unitsBRG == U_DEG_MAGNETIC && H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, &valid) && valid &&
        std::isfinite(variation))
        return fmod(dTrue + 360.0 - variation, 360.0);
    return dTrue;
}

// Distance (internal units) and true bearing from a to b; false when either cannot be worked out.
bool leg(const POINT& a, const POINT& b, double* pdDistance, double* pdBearing) {
    double bearing = 0, nm = 0;
    POSITION pa, pb;
    if (!NV_bSucceeded(nv_RouteAngle(&a, &b, &bearing)) || !NV_bSucceeded(nv_MeterToDegr(&a, &pa)) ||
        !NV_bSucceeded(nv_MeterToDegr(&b, &pb)) || !NV_bSucceeded(nv_CalcDistance(&pa, &pb, bearing, &nm)))
        return false;
    *pdDistance = dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
    *pdBearing = bearing;
    return std::isfinite(*pdDistance) && std::isfinite(bearing);
}

}  // namespace

void T_NAV_EDIT_vRouteInfoSetup(U32 nIndex, const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_RteInfo.nRteTop = -1;
    s_RteInfo.nIndex = nIndex;
    s_RteInfo.nLang = (U32)nCurrentLanguage();
    memset(&s_RteInfo.Route, 0, sizeof s_RteInfo.Route);
    T_NAV_vCopyRoute((U16)nIndex, &s_RteInfo.Route);
    if (s_RteInfo.Route.nCount > MAX_ROUTE_POINTS) s_RteInfo.Route.nCount = MAX_ROUTE_POINTS;
    s_RteInfo.unitsBRG = H_DATABASE_CurrentUnits(D_HEADING);
    s_RteInfo.unitsDTG = H_DATABASE_CurrentUnits(D_DISTANCE);
    // Legs not worked out are shown blank, never with an earlier route's values.
    memset(s_RteInfo.fBRG, 0, sizeof s_RteInfo.fBRG);
    memset(s_RteInfo.fDTG, 0, sizeof s_RteInfo.fDTG);
    memset(s_RteInfo.abLeg, 0, sizeof s_RteInfo.abLeg);
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 i = 0; i + 1 < count(); i++) {
        const WAYPOINT* from = T_NAV_pGetWaypoint(s_RteInfo.Route.anWaypoint[i]);
        const WAYPOINT* to = T_NAV_pGetWaypoint(s_RteInfo.Route.anWaypoint[i + 1]);
        if (!from || !to || from->u8Status == WPT_STATUS_FREE || to->u8Status == WPT_STATUS_FREE) continue;
        double d, b;
        if (!leg(from->pt, to->pt, &d, &b)) continue;
        s_RteInfo.fDTG[i] = d;
        s_RteInfo.fBRG[i] = shown(b);
        s_RteInfo.abLeg[i] = TRUE;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE_INFO, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

BOOLEAN T_NAV_EDIT_bRouteInfoKeys(const MSG_KEY_CHANGE* pMsg) {
    if (pMsg->key == KEYBIT_EXIT) {
        T_NAV_EDIT_vClose();
        T_NAV_EDIT_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) return FALSE;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
            if (s_RteInfo.nRteTop <= -1) {
                T_NAV_EDIT_vBad();
                break;
            }
            s_RteInfo.nRteTop--;
            T_NAV_EDIT_vGoodOnce(pMsg);
            break;
        case CURSOR_SOUTH:
            if (s_RteInfo.nRteTop + kRows >= count()) {
                T_NAV_EDIT_vBad();
                break;
            }
            s_RteInfo.nRteTop++;
            T_NAV_EDIT_vGoodOnce(pMsg);
            break;
        case CURSOR_EAST:
        case CURSOR_WEST:
            T_NAV_EDIT_vBad();
            break;
        default:
            break;
    }
    return TRUE;
}

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

// A narrow text in the current language's form.
void textForm(const char* narrow, char* out, U32 size) {
    U_WSTRING_vAscii2Unicode(out, narrow, size, FALSE);
}

void rightAligned(BITMAP* b, S32 right, S32 y, const FONT_DEF* font, const char* text) {
    T_NAV_EDIT_vText(b, right - (S32)G_STRING_u32GetWidth(font, text), y, font, 131, text);
}

// Distance right-aligned to x 595, bearing to x 665.
void legValues(BITMAP* b, S32 y, const FONT_DEF* font, double dDistance, double dBearing) {
    const U32 lang = s_RteInfo.nLang;
    UNIT_TYPE units = s_RteInfo.unitsDTG;
    char value[T_INFO_VALUE_SIZE] = {};
    T_INFO_vFormatDistance(dDistance, &units, value);
    char line[2 * T_INFO_VALUE_SIZE + 40] = {};
    U_WSTRING_vw_strncpy(line, value, sizeof line - 40, FALSE);
    if (const char* u = T_NAV_EDIT_pcUnits(units, lang)) U_WSTRING_vw_strncat(line, u, 36, FALSE);
    rightAligned(b, 595, y, font, line);
    char degrees[16], form[40] = {};
    snprintf(degrees, sizeof degrees, "%03.0f", dBearing);
    textForm(degrees, form, sizeof form - 4);
    memset(line, 0, sizeof line);
    U_WSTRING_vw_strncpy(line, form, sizeof line - 40, FALSE);
    if (const char* u = T_NAV_EDIT_pcUnits(s_RteInfo.unitsBRG, lang)) U_WSTRING_vw_strncat(line, u, 36, FALSE);
    rightAligned(b, 665, y, font, line);
}

}  // namespace

BOOLEAN T_NAV_EDIT_bRouteInfoBoatLeg(double* pdDistance, double* pdBearing) {
    if (count() < 1) return FALSE;
    S32 y = 0, x = 0;
    float lat = 0, lon = 0;
    BOOLEAN v1 = FALSE, v2 = FALSE, v3 = FALSE, v4 = FALSE;
    if (!H_DATABASE_bFetchS32(FCC("ILAT"), &y, &v1) || !H_DATABASE_bFetchS32(FCC("ILON"), &x, &v2) ||
        !H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, &v3) || !H_DATABASE_bFetchFloat(FCC("ILND"), &lon, &v4) || !v1 ||
        !v2 || !v3 || !v4 || !std::isfinite(lat) || !std::isfinite(lon) || fabsf(lat) > 90 || fabsf(lon) > 180)
        return FALSE;
    const WAYPOINT* w = T_NAV_pGetWaypoint(s_RteInfo.Route.anWaypoint[0]);
    if (!w || w->u8Status == WPT_STATUS_FREE) return FALSE;
    const POINT boat = {x, y};
    double bearing = 0, nm = 0;
    POSITION from = {lat, lon}, to;
    if (!NV_bSucceeded(nv_RouteAngle(&boat, &w->pt, &bearing)) || !NV_bSucceeded(nv_MeterToDegr(&w->pt, &to)) ||
        !NV_bSucceeded(nv_CalcDistance(&from, &to, bearing, &nm)))
        return FALSE;
    *pdDistance = dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
    *pdBearing = shown(bearing);
    return std::isfinite(*pdDistance) && std::isfinite(*pdBearing);
}

void T_NAV_vRouteInfoRender(BITMAP* pBitmap) {
    const U32 lang = s_RteInfo.nLang;
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    const bool wide = U_WSTRING_bIsUnicodeLanguage();

    // Title: the screen's title, the separator and the route's name.
    char title[2 * 120 + 4] = {}, name[NAV_ROUTE_NAME_SIZE + 2];
    U_WSTRING_vw_strncpy(title, T_NAV_EDIT_pcText(s_pNavEditTitle, lang), 160, FALSE);
    U_WSTRING_vAscii2UnicodeCat(title, wide ? ":" : ": ", 8);
    T_NAV_vNameText(name, s_RteInfo.Route.sName, NAV_ROUTE_NAME_SIZE);
    U_WSTRING_vw_strncat(title, name, 2 * NAV_ROUTE_NAME_SIZE, FALSE);
    if (s_pNavEditTitle) T_NAV_vDrawTitleBoxString(pBitmap, title);

    T_NAV_EDIT_vRounded(pBitmap, 128, 289, 109, 382, 263, 4, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 290, 110, 380, 261, 4, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 291, 111, 378, 259, 2, false);
    T_NAV_EDIT_vRounded(pBitmap, 129, 292, 112, 376, 257, 2, true);
    const POINT tab = {669, 110};
    T_NAV_vDrawScrollTab(pBitmap, &tab, 40, s_RteInfo.nRteTop != -1, s_RteInfo.nRteTop + kRows < count());

    L_MUTEX_LockWait(RES_NAV_DATA);
    for (S32 j = 0; j < kRows; j++) {
        const S32 i = s_RteInfo.nRteTop + j;
        if (i >= count()) break;
        const S32 y = 340 - 32 * j;
        if (i < 0) {
            T_NAV_EDIT_vText(pBitmap, 296, y, font, 131, T_NAV_EDIT_pcText(Edit_Current_Position, lang));
            double d, b;
            if (T_NAV_EDIT_bRouteInfoBoatLeg(&d, &b)) legValues(pBitmap, y, font, d, b);
            continue;
        }
        const WAYPOINT* w = T_NAV_pGetWaypoint(s_RteInfo.Route.anWaypoint[i]);
        if (w && w->u8Status != WPT_STATUS_FREE) {
            char text[NAV_WAYPOINT_NAME_SIZE + 2];
            T_NAV_vNameText(text, w->sName, NAV_WAYPOINT_NAME_SIZE);
            POINT at = {296, y};
            T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_colEntry(131), &at, font, text);
        }
        if (j < kRows - 1 && i + 1 < count() && s_RteInfo.abLeg[i])
            legValues(pBitmap, y - 16, font, s_RteInfo.fDTG[i], s_RteInfo.fBRG[i]);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);

    T_NAV_EDIT_vRounded(pBitmap, 128, 289, 7, 382, 78, 6, true);
    T_NAV_EDIT_vRounded(pBitmap, 131, 290, 8, 380, 76, 5, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 291, 9, 378, 74, 3, false);
    char line[124], date[T_INFO_TIME_SIZE];
    // The date is centred between the line's end and x 670: no width limit drops the seconds.
    T_NAV_EDIT_vCreatedLine(s_RteInfo.Route.u32DateTime, lang, font, 0xFFFF, line, sizeof line, date);
    T_NAV_EDIT_vText(pBitmap, 310, 22, font, 131, line);
    const S32 end = 310 + (S32)G_STRING_u32GetWidth(font, line);
    T_NAV_EDIT_vText(pBitmap, end + (670 - end - (S32)G_STRING_u32GetWidth(font, date)) / 2, 22, font, 131, date);
    char n[16], form[40] = {}, points[84] = {};
    snprintf(n, sizeof n, "%d ", count());
    textForm(n, form, sizeof form - 4);
    U_WSTRING_vw_strncpy(points, form, sizeof points - 40, FALSE);
    U_WSTRING_vw_strncat(points, T_NAV_EDIT_pcText(Edit_Waypoints, lang), 36, FALSE);
    T_NAV_EDIT_vText(pBitmap, 310, 52, font, 131, points);
}
