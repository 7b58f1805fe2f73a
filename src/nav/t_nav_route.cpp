// Route navigation: go-to, route travel, skip, arrival, reverse, save and the end of navigation.

#include <math.h>
#include <string.h>

#include "base/u_wstring.h"
#include "livemap/t_quarvis_live.h"
#include "menu/t_menu.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nav.h"

POINT s_ptRoutePoint[MAX_ROUTE_POINTS];
S32 s_nRoutePointUsed = 0;
S32 s_nRoutePointTarget = 1;
ROUTE* s_pCurrentRoute = nullptr;
BOOLEAN s_bCurrentRouteHasChanged = FALSE;
BOOLEAN s_bCurrentRouteIsInReverse = FALSE;
WAYPOINT s_RouteStartWaypoint;
S16 s_s16RouteStartWPIndex = -1;
S32 s_s32MiddleWPIndex = -1;
BOOLEAN s_bStartedRouteInMiddle = FALSE;
S16 s_s16RouteWPCount = 0;
BOOLEAN s_bReverse = FALSE, s_bInitialTravelBackwards = FALSE, s_bShortenedRoute = FALSE,
        s_bRecalculate = FALSE;
POINT s_ptRecalculateOrigin;
NAV_COMPLETION_FN s_pEndNavigationComplete = nullptr;
S16 s_s16UnifiedRouteSave = -1;
BOOLEAN s_bUnifiedTempRoute = FALSE;
S32 s_aRoutesUnderCursor[5] = {-1, -1, -1, -1, -1};
BOOLEAN s_bCurrentActiveRouteMenuCreated = FALSE;

using namespace navact;

namespace {

U32 u32Count() {
    return s_CurrentRoute.nCount < MAX_ROUTE_POINTS ? s_CurrentRoute.nCount : MAX_ROUTE_POINTS;
}

U32 u32Inip() {
    U32 v = 0;
    return H_DATABASE_bFetchU32(FCC("INIP"), &v) ? v : 0;
}

bool bLiveMapState() {
    const SYSTEM_STATE s = eState();
    return s == STATE_SIMULATION || s == STATE_POINT_OF_SALE;
}

void vPushRoutePoint(POINT pt) {
    if (s_nRoutePointUsed < (S32)MAX_ROUTE_POINTS) s_ptRoutePoint[s_nRoutePointUsed++] = pt;
}

U16 u16BoatDepth() {
    float d = 0;
    if (!bFloat("IDEP", &d) || !(d > 0)) return 0;
    if (d > 655.35f) d = 655.35f;
    return (U16)lround(d * 100.0);
}

void vQuestionSave() {
    T_NAV_CONF_vShowOptions(Confirm[nCurrentLanguage()], nullptr, Save_Current_Route[nCurrentLanguage()],
                            No[nCurrentLanguage()], Yes[nCurrentLanguage()], T_NAV_vEndNavigationOnly,
                            T_NAV_vSaveRouteAndEndNavigation);
}

// Ends navigation, asking first to save a route of more than two points when bAsk.
void vEnd(bool bAsk) {
    if (bAsk && u32Count() > 2 && eState() != STATE_POINT_OF_SALE)
        vQuestionSave();
    else
        T_NAV_vEndNavigationNow();
}

void vDeleteRouteStart() {
    if (s_s16RouteStartWPIndex >= 0) T_NAV_bDeleteTemporaryWaypoint((U16)s_s16RouteStartWPIndex);
    s_s16RouteStartWPIndex = -1;
}

void vSlotTravel(U32 slot, BOOLEAN bReverse) {
    S32 route = -1;
    H_DATABASE_bFetchS32(fccRouteSlot(slot), &route);
    const U32 key = fccRouteSlot(slot);
    log_me("[%d]%s: (%c%c%c%c) travel route %d %s\n", __LINE__, __func__, (char)(key >> 24),
           (char)(key >> 16), (char)(key >> 8), (char)key, (int)route, bReverse ? "reverse" : "forward");
    if (route < 0) {
        vBad();
        return;
    }
    T_NAV_vTravelSavedRoute((U32)route, 0, bReverse);
}

void vSlotEdit(U32 slot) {
    S32 route = -1;
    if (H_DATABASE_bFetchS32(fccRouteSlot(slot), &route) && route >= 0)
        T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup((U16)route);
}

// Removes point a of the current route; the drawn line and the leg follow (mutex 9 held).
void vRemovePoint(U32 a) {
    const U32 n = u32Count();
    memmove(&s_CurrentRoute.anWaypoint[a], &s_CurrentRoute.anWaypoint[a + 1], (n - 1 - a) * sizeof(U16));
    s_CurrentRoute.nCount = n - 1;
}

}  // namespace

BOOLEAN T_NAV_bWaypointToCurrentRoute(U16 u16Waypoint) {
    if (eState() == STATE_PLAYBACK) return FALSE;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* p = pWaypoint(u16Waypoint);
    if (!p) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        return FALSE;
    }
    const U32 n = u32Count();
    if (n == 0) {
        POINT boat;
        BOOLEAN r = FALSE;
        if (bBoat(&boat))
            r = T_NAV_bStartRouteWithWayptOrigin(u16Waypoint, boat);
        else
            T_NAV_vSetNavUIError(GPS_Fix_Required);
        L_MUTEX_Unlock(RES_NAV_DATA);
        return r;
    }
    if (n == 2)
        T_NAV_vRegisterHotActionInViews(Save_Current_Route, MENU_SAVE_CROUTE, T_NAV_vSaveCurrentRoute, TRUE,
                                        0, NAV_VIEW_COUNT - 1);
    char name[NAV_WAYPOINT_NAME_SIZE + 2];
    vName(u16Waypoint, name);
    if (s_CurrentRoute.anWaypoint[n - 1] == u16Waypoint) {
        T_NAV_vSetNavUINote(Waypoint_Already_In_Route, name, TRUE);
        L_MUTEX_Unlock(RES_NAV_DATA);
        return TRUE;
    }
    if (n >= MAX_ROUTE_POINTS) {
        T_NAV_vSetNavUIError(No_More_Route_Waypoints);
        L_MUTEX_Unlock(RES_NAV_DATA);
        return FALSE;
    }
    s_CurrentRoute.anWaypoint[n] = u16Waypoint;
    s_CurrentRoute.nCount = n + 1;
    vPushRoutePoint(p->pt);
    T_NAV_vSetNavUINote(Waypoint_Added_To_Route, name, TRUE);
    s_bCurrentRouteHasChanged = TRUE;
    L_MUTEX_Unlock(RES_NAV_DATA);
    return TRUE;
}

BOOLEAN T_NAV_bStartRouteWithWayptOrigin(U16 u16Waypoint, POINT ptOrigin) {
    const WAYPOINT* pDest = pWaypoint(u16Waypoint);
    if (!pDest) return FALSE;
    vWriteU32("IAZR", bTrue("SARS") ? FALSE : TRUE);
    U32 dateTime = 0;
    if (!bU32("IDTM", &dateTime)) dateTime = 0;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U16 depth = u16BoatDepth();
    U16 start = T_NAV_nFindWaypointAtPosition(ptOrigin, FALSE);
    if (start == NAV_NO_INDEX) {
        WAYPOINT w;
        memset(&w, 0, sizeof w);
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.pt = ptOrigin;
        w.u16Depth = depth;
        if (U_WSTRING_bIsUnicodeLanguage())
            U_WSTRING_vw_strncpy(w.sName, Start_Name[nCurrentLanguage()], NAV_WAYPOINT_NAME_SIZE - 1, FALSE);
        else
            strncpy(w.sName, Start_Name[nCurrentLanguage()], NAV_WAYPOINT_NAME_SIZE - 1);
        start = T_NAV_nAddWaypoint(&w, FALSE);
    }
    if (s_s16RouteStartWPIndex == -1) {
        memset(&s_RouteStartWaypoint, 0, sizeof s_RouteStartWaypoint);
        s_RouteStartWaypoint.u8Status = WPT_STATUS_TEMPORARY;
        s_RouteStartWaypoint.pt = ptOrigin;
        s_RouteStartWaypoint.u16Depth = depth;
        s_RouteStartWaypoint.u8Icon = 23;
        strncpy(s_RouteStartWaypoint.sName, "BEGIN", NAV_WAYPOINT_NAME_SIZE);
        s_s16RouteStartWPIndex = start == NAV_NO_INDEX ? -1 : (S16)start;
    }
    if (start == NAV_NO_INDEX) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        T_NAV_vSetNavUIError(Out_Of_Waypoint_Memory);
        return FALSE;
    }
    char name[NAV_WAYPOINT_NAME_SIZE + 2];
    vName(u16Waypoint, name);
    T_NAV_vSetNavUINote(Navigation_Started_Toward, name, TRUE);
    s_nRoutePointTarget = 1;
    s_nRoutePointUsed = 0;
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = start;
    s_CurrentRoute.anWaypoint[1] = u16Waypoint;
    s_CurrentRoute.u32DateTime = dateTime;
    vPushRoutePoint(ptOrigin);
    vPushRoutePoint(pDest->pt);
    s_ptOWT = ptOrigin;
    s_u32TimeOWT = s_u32NavStartTime = dateTime;
    s_fDistTraveled = -1.0f;
    const POINT dest = pDest->pt;
    L_MUTEX_Unlock(RES_NAV_DATA);

    {
        // The navigation cycle runs in its own task and reads the leg in one look: a new destination
        // seen with the last leg's track reads as passed at once, and its alarm ends the navigation.
        // The leg is written whole before "INIP" says that it runs.
        H_DATABASE_Hold hold;
        vWriteU32("IARO", FALSE);
        vWriteU32("IARA", TRUE);
        vWriteU32("IOWP", start, D_WAYPOINT);
        vWriteU32("IDWP", u16Waypoint, D_WAYPOINT);
        vWriteFloat("ITRK", dBearing(ptOrigin, dest), D_HEADING);
        vWriteU32("INIP", 1);
    }
    if (bLiveMapState()) vWriteU32("CACL", FALSE);
    if (!s_bTrackEnable) {
        T_NAV_vUnregisterHotItemInViews(Clear_Current_Track, 0, NAV_VIEW_COUNT - 1);
        T_NAV_vUnregisterHotItemInViews(Save_Current_Track, 0, NAV_VIEW_COUNT - 1);
    }
    U_MENU_bRegisterHotActionMenu(Cancel_Navigation, nullptr, MENU_CANCEL_NAV, T_NAV_vCancelNavigation, TRUE,
                                  M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
    return TRUE;
}

BOOLEAN T_NAV_bStartCurrentRouteWithWaypt(U16 u16Waypoint) {
    POINT boat;
    if (!bBoat(&boat)) {
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        return FALSE;
    }
    return T_NAV_bStartRouteWithWayptOrigin(u16Waypoint, boat);
}

void T_NAV_vGoToWaypoint(U16 u16Waypoint) {
    if (T_NAV_bWaypointToCurrentRoute(u16Waypoint))
        vGood();
    else
        vBad();
    vRedraw();
}

void T_NAV_vGoToCursorWaypoint(void) {
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("ICWP"), &w);
    T_NAV_vGoToWaypoint((U16)w);
}

void T_NAV_vGoToLastWaypoint(void) {
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("CLWC"), &w);
    T_NAV_vGoToWaypoint((U16)w);
}

void T_NAV_vHandleGoTo_GoToCursorPosition(void) {
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("ICWP"), &w);
    L_MUTEX_LockWait(RES_QMK_ZVLIMAGE);
    T_MENU_vRemoveMenus();
    T_NAV_vHandleGoTo_Waypoint((U16)w);
    L_MUTEX_Unlock(RES_QMK_ZVLIMAGE);
}

void T_NAV_vHandleGoTo_Waypoint(U16 u16Waypoint) {
    if (u16Waypoint == NAV_NO_INDEX || !pWaypoint(u16Waypoint)) {
        POINT cursor;
        if (!bCursor(&cursor)) {
            vBad();
            return;
        }
        WAYPOINT w;
        memset(&w, 0, sizeof w);
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.pt = cursor;
        u16Waypoint = T_NAV_nAddWaypoint(&w, FALSE);
        if (u16Waypoint == NAV_NO_INDEX) {
            T_NAV_vSetNavUIError(Out_Of_Waypoint_Memory);
            vBad();
            return;
        }
        if (!s_bSonarCursorView) T_NAV_vUpdateCursorWaypoint(u16Waypoint);
    }
    if (T_NAV_bWaypointToCurrentRoute(u16Waypoint))
        vGood();
    else
        vBad();
}

void T_NAV_vGoToPoint(ST_POINT_TYPE_INDEX sPoint) {
    if (sPoint.nType == 0) {
        if (T_NAV_bWaypointToCurrentRoute((U16)sPoint.nIndex))
            vGood();
        else
            vBad();
    } else if (sPoint.nType == 1) {
        T_NAV_vTravelSavedRoute(sPoint.nIndex, 0, sPoint.nRouteStartEnd == 2 ? FALSE : TRUE);
    } else {
        vBad();
    }
    vRedraw();
}

void T_NAV_vTravelSavedRoute(U32 u32Route, S32 s32Start, BOOLEAN bReverse) {
    s_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
    T_NAV_vUnregisterHotItemInViews(Reverse, 0, NAV_VIEW_COUNT - 1);
    s_bCurrentActiveRouteMenuCreated = FALSE;
    L_MUTEX_LockWait(RES_NAV_DATA);
    ROUTE* p = u32Route < MAX_ROUTES ? T_NAV_pGetRoute((U16)u32Route) : nullptr;
    if (!p) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        vBad();
        return;
    }
    const U32 r = T_NAV_vTravelMemoryRoute(p, s32Start, bReverse);
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (r == 0) {
        vWriteS32("CCRT", (S32)u32Route);
        vGood();
    } else {
        vBad();
    }
}

void T_NAV_vTravelSelectedRoute(U32 u32Route, S32 s32Start, BOOLEAN bReverse) {
    T_NAV_vTravelSavedRoute(u32Route, s32Start, bReverse);
}

U32 T_NAV_vTravelMemoryRoute(ROUTE* pRoute, S32 s32Start, BOOLEAN bReverse) {
    log_me(
        "[%d]%s: start from waypoint %d in list, s_s32MiddleWPIndex = %d, s_bReverse = %d, bReverse = %d, "
        "initial travel backwards = %d\n",
        __LINE__, __func__, (int)s32Start, (int)s_s32MiddleWPIndex, (int)s_bReverse, (int)bReverse,
        (int)s_bInitialTravelBackwards);
    if (s_bShortenedRoute && !s_bInitialTravelBackwards) {
        s_bShortenedRoute = FALSE;
        s32Start++;
    }
    const ROUTE src = *pRoute;
    const S32 n = (S32)(src.nCount < MAX_ROUTE_POINTS ? src.nCount : MAX_ROUTE_POINTS);
    U32 result = 0;
    if (n == 0) {
        result = 1;
    } else {
        s_CurrentRoute = src;
        s_CurrentRoute.nCount = 0;
        s_nRoutePointTarget = 1;
        s_bCurrentRouteIsInReverse = bReverse;
        s_pCurrentRoute = pRoute;
        s_s16UnifiedRouteSave = -1;
        s_nRoutePointUsed = 0;
        bool ok = true;
        auto add = [&](U16 w) { ok = ok && T_NAV_bWaypointToCurrentRoute(w); };
        const S32 mid = s_s32MiddleWPIndex < n ? s_s32MiddleWPIndex : n - 1;
        const U16 begin = s_s16RouteStartWPIndex < 0 ? NAV_NO_INDEX : (U16)s_s16RouteStartWPIndex;
        char name[NAV_ROUTE_NAME_SIZE + 2] = {};
        memcpy(name, src.sName, NAV_ROUTE_NAME_SIZE);
        if (bReverse) {
            if (s_s32MiddleWPIndex == -1 || !s_bReverse || s_bInitialTravelBackwards) {
                for (S32 i = n - 1; i >= 0; i--) add(src.anWaypoint[i]);
            } else {
                for (S32 i = n - 1; i >= mid; i--) add(src.anWaypoint[i]);
                add(begin);
            }
            T_NAV_vSetNavUINote(Navigation_Begun_Along_Route_Reverse, name, FALSE);
        } else {
            if (s_s32MiddleWPIndex >= 0 && s_bReverse && s_bInitialTravelBackwards) {
                for (S32 i = 0; i <= mid; i++) add(src.anWaypoint[i]);
                add(begin);
            } else {
                for (S32 i = 0; i < n; i++) add(src.anWaypoint[i]);
            }
            T_NAV_vSetNavUINote(Navigation_Begun_Along_Route, name, FALSE);
        }
        result = ok ? 0 : 1;
        if (s32Start > 0 && u32Count() > 1) {
            if ((S32)u32Count() < s_s16RouteWPCount) {
                s_bShortenedRoute = TRUE;
                log_me("[%d]%s: shortened route = TRUE\n", __LINE__, __func__);
            }
            S32 target = bReverse ? n - s32Start : s32Start + 1;
            // A start past the points held stops at the last one.
            if (target < 1) target = 1;
            if (target > (S32)u32Count() - 1) target = (S32)u32Count() - 1;
            s_nRoutePointTarget = target;
            log_me("[%d]%s: start at %d\n", __LINE__, __func__, (int)target);
            vWriteU32("INIP", (U32)target);
            vWriteU32("IDWP", s_CurrentRoute.anWaypoint[target], D_WAYPOINT);
            T_NAV_vRecalculate();
        }
    }
    s_bCurrentRouteHasChanged = FALSE;
    s_bReverse = FALSE;
    return result;
}

void T_NAV_vTravelCursoredRouteFromPoint(U32 u32Slot, BOOLEAN bReverse) {
    S32 route = -1;
    U32 cursor = NAV_NO_INDEX;
    if (u32Slot > 4 || !H_DATABASE_bFetchS32(fccRouteSlot(u32Slot), &route) || route < 0 ||
        !H_DATABASE_bFetchU32(FCC("ICWP"), &cursor))
        return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const ROUTE* p = T_NAV_pGetRoute((U16)route);
    S32 at = -1, count = 0;
    if (p) {
        count = (S32)(p->nCount < MAX_ROUTE_POINTS ? p->nCount : MAX_ROUTE_POINTS);
        for (S32 i = 0; i < count && at < 0; i++)
            if (p->anWaypoint[i] == cursor) at = i;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (at < 0) return;
    log_me("[%d]%s: cursored waypoint is %d of %d\n", __LINE__, __func__, (int)(at + 1), (int)count);
    s_s32MiddleWPIndex = at;
    s_bStartedRouteInMiddle = TRUE;
    s_s16RouteWPCount = (S16)(count + 1);
    if (bReverse) s_bInitialTravelBackwards = TRUE;
    T_NAV_vTravelSavedRoute((U32)route, at, bReverse);
}

void T_NAV_vTravelRoute(const ROUTE* pRoute, U16 u16Route, S32 s32Start, BOOLEAN bReverse, POINT ptStart) {
    if (!pRoute) return;
    const ROUTE src = *pRoute;
    s_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_CurrentRoute = src;
    s_CurrentRoute.nCount = 0;
    s_bCurrentRouteIsInReverse = bReverse;
    s_s16UnifiedRouteSave = -1;
    if (u16Route != NAV_NO_INDEX) {
        s_pCurrentRoute = T_NAV_pGetRoute(u16Route);
        vWriteS32("CCRT", (S32)u16Route);
    } else {
        s_pCurrentRoute = nullptr;
    }
    s_nRoutePointTarget = 1;
    s_nRoutePointUsed = 0;
    const bool bStart = ptStart.x != 0 && ptStart.y != 0;
    const S32 n = (S32)(src.nCount < MAX_ROUTE_POINTS ? src.nCount : MAX_ROUTE_POINTS);
    bool first = true;
    auto add = [&](U16 w) {
        const bool ok =
            first && bStart ? T_NAV_bStartRouteWithWayptOrigin(w, ptStart) : T_NAV_bWaypointToCurrentRoute(w);
        first = false;
        return ok;
    };
    if (bReverse) {
        if (s32Start < 2 || s32Start > n) s32Start = n;
        for (S32 i = s32Start - 1; i >= 0; i--)
            if (!add(src.anWaypoint[i])) break;
    } else {
        if (s32Start > 0) s32Start--;
        for (S32 i = s32Start; i < n; i++)
            if (!add(src.anWaypoint[i])) break;
    }
    char name[NAV_ROUTE_NAME_SIZE + 2] = {};
    memcpy(name, src.sName, NAV_ROUTE_NAME_SIZE);
    T_NAV_vSetNavUINote(bReverse ? Navigation_Begun_Along_Route_Reverse : Navigation_Begun_Along_Route, name,
                        FALSE);
    s_bCurrentRouteHasChanged = FALSE;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vReverseRoute(void) {
    S32 route = -1;
    if (!H_DATABASE_bFetchS32(FCC("CCRT"), &route) || route < 0) return;
    const U32 stop = u32Inip();
    L_MUTEX_LockWait(RES_NAV_DATA);
    WAYPOINT w = s_RouteStartWaypoint;
    const U16 begin = w.u8Status ? T_NAV_nAddWaypoint(&w, FALSE) : NAV_NO_INDEX;
    s_s16RouteStartWPIndex = begin == NAV_NO_INDEX ? -1 : (S16)begin;
    const U32 count = u32Count();
    L_MUTEX_Unlock(RES_NAV_DATA);
    s_bReverse = TRUE;
    log_me("[%d]%s: current stop = %d, start WP index = %d, WP name = %s\n", __LINE__, __func__, (int)stop,
           (int)s_s16RouteStartWPIndex, s_RouteStartWaypoint.sName);
    if (stop < 2) {
        s_bReverse = FALSE;
        s_pEndNavigationComplete = nullptr;
        T_NAV_vEndNavigationNow();
        T_NAV_vRestoreAutoZoom();
        s_bRecalculate = FALSE;
        return;
    }
    const S32 start = s_bCurrentRouteIsInReverse ? (S32)(count - stop) : (S32)stop - 2;
    log_me("[%d]%s: currently going reverse, forward to wp index = %d, total WP = %d\n", __LINE__, __func__,
           (int)start, (int)count);
    T_NAV_vTravelSavedRoute((U32)route, start, s_bCurrentRouteIsInReverse ? FALSE : TRUE);
}

void T_NAV_vUnifiedNextRouteWaypoint(U32 u32Route) {
    const U32 a = u32Inip();
    if (a == 0) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (a < u32Count() - 1) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        T_NAV_vSkipCurrentRouteWaypoint();
        return;
    }
    const ROUTE* p = u32Route < MAX_ROUTES ? T_NAV_pGetRoute((U16)u32Route) : nullptr;
    ROUTE copy;
    if (p) copy = *p;
    L_MUTEX_Unlock(RES_NAV_DATA);
    POINT boat{0, 0};
    if (!p || !bBoat(&boat)) return;
    if (s_bCurrentRouteIsInReverse)
        T_NAV_vTravelRoute(&copy, (U16)u32Route, 2, FALSE, boat);
    else
        T_NAV_vTravelRoute(&copy, (U16)u32Route, (S32)copy.nCount - 1, TRUE, boat);
}

void T_NAV_vSkipNextWaypoint(void) {
    if (u32Inip() == 0) {
        vBad();
        return;
    }
    T_MENU_vRemoveMenus();
    T_NAV_vSkipCurrentRouteWaypoint();
    vGood();
}

void T_NAV_vSkipCurrentRouteWaypoint(void) {
    const U32 a = u32Inip();
    if (a == 0) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 n = u32Count();
    if (a + 1 >= n) {
        vEnd(true);
        T_NAV_vRestoreAutoZoom();
        s_bRecalculate = FALSE;
        L_MUTEX_Unlock(RES_NAV_DATA);
        return;
    }
    const U16 dest = s_CurrentRoute.anWaypoint[a];
    vRemovePoint(a);
    const WAYPOINT* p = pWaypoint(dest);
    if (p && p->u8Status == WPT_STATUS_TEMPORARY) {
        U32 cursor = NAV_NO_INDEX;
        const bool wasCursor = H_DATABASE_bFetchU32(FCC("ICWP"), &cursor) && cursor == dest;
        T_NAV_bDeleteTemporaryWaypoint(dest);
        if (wasCursor) T_NAV_vUpdateCursorWaypoint(NAV_NO_INDEX);
    }
    vWriteU32("IDWP", s_CurrentRoute.anWaypoint[a], D_WAYPOINT);
    T_NAV_vRecalculate();
    if (s_nRoutePointTarget < (S32)MAX_ROUTE_POINTS) {
        s_ptRoutePoint[s_nRoutePointTarget] = s_ptRecalculateOrigin;
        s_nRoutePointTarget++;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vOnArrival(NAV_COMPLETION_FN pComplete) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 a = u32Inip();
    const U32 n = u32Count();
    if (a != 0 && a + 1 < n) {
        vWriteU32("INIP", a + 1);
        s_nRoutePointTarget++;
        const U16 reached = s_CurrentRoute.anWaypoint[a], next = s_CurrentRoute.anWaypoint[a + 1];
        vWriteU32("IOWP", reached, D_WAYPOINT);
        POINT boat;
        if (bBoat(&boat)) s_ptOWT = boat;
        U32 now = 0;
        if (bU32("IDTM", &now)) s_u32TimeOWT = now;
        vWriteU32("IDWP", next, D_WAYPOINT);
        const WAYPOINT* pa = pWaypoint(reached);
        const WAYPOINT* pb = pWaypoint(next);
        if (pa && pb) vWriteFloat("ITRK", dBearing(pa->pt, pb->pt), D_HEADING);
        if (pComplete) pComplete();
        vWriteU32("IARO", FALSE);
    } else {
        s_pEndNavigationComplete = pComplete;
        vEnd(true);
        T_NAV_vRestoreAutoZoom();
    }
    s_bRecalculate = FALSE;
    s_bStartedRouteInMiddle = FALSE;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vRecalculate(void) {
    const U32 a = u32Inip();
    POINT boat;
    if (a == 0 || !bBoat(&boat)) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_ptRecalculateOrigin = boat;
    s_bRecalculate = TRUE;
    const WAYPOINT* d = a < u32Count() ? pWaypoint(s_CurrentRoute.anWaypoint[a]) : nullptr;
    if (d) vWriteFloat("ITRK", dBearing(boat, d->pt), D_HEADING);
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vResetXTE(void) {
    T_MENU_vRemoveMenus();
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_vRecalculate();
    if (s_nRoutePointUsed < (S32)MAX_ROUTE_POINTS && s_nRoutePointTarget <= s_nRoutePointUsed) {
        memmove(&s_ptRoutePoint[s_nRoutePointTarget + 1], &s_ptRoutePoint[s_nRoutePointTarget],
                (size_t)(s_nRoutePointUsed - s_nRoutePointTarget) * sizeof(POINT));
        s_ptRoutePoint[s_nRoutePointTarget] = s_ptRecalculateOrigin;
        s_nRoutePointUsed++;
        if (s_nRoutePointTarget < (S32)MAX_ROUTE_POINTS) s_nRoutePointTarget++;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    vGood();
}

void T_NAV_vSaveCurrentRoute(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 n = u32Count();
    if (n == 0) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        vGood();
        return;
    }
    ROUTE r;
    memset(&r, 0, sizeof r);
    r.bRtNotShared = s_CurrentRoute.bRtNotShared;
    for (U32 i = 1; i < n; i++) {
        r.anWaypoint[i - 1] = s_CurrentRoute.anWaypoint[i];
        T_NAV_vMakeWaypointPermanent(s_CurrentRoute.anWaypoint[i]);
    }
    r.nCount = n - 1;
    bool named = true;
    if (s_s16UnifiedRouteSave < 0) {
        const char* pName = T_NAV_GROUP_pGetDefaultRouteName();
        if (pName) {
            strncpy(r.sName, pName, NAV_ROUTE_NAME_SIZE - 1);
            memset(s_CurrentRoute.sName, 0, NAV_ROUTE_NAME_SIZE);
            U_WSTRING_vw_strncpy(s_CurrentRoute.sName, pName, NAV_ROUTE_NAME_SIZE / 2 - 1, TRUE);
        } else {
            named = false;
        }
    } else {
        memcpy(r.sName, s_CurrentRoute.sName, NAV_ROUTE_NAME_SIZE);
        r.u32DateTime = s_CurrentRoute.u32DateTime;
    }
    const U16 idx = named ? T_NAV_nAddRoute(&r) : NAV_NO_INDEX;
    s_bUpdateHideStatus = TRUE;
    if (idx != NAV_NO_INDEX) {
        T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(), (U16)(NAV_LINK_ROUTE | idx));
        char name[NAV_ROUTE_NAME_SIZE + 2] = {};
        memcpy(name, r.sName, NAV_ROUTE_NAME_SIZE);
        T_NAV_vSetNavUINote(Route_Saved, name, FALSE);
        vGood();
    } else {
        T_NAV_vSetNavUIError(Out_Of_Route_Memory);
        vBad();
    }
    if (s_s16UnifiedRouteSave >= 0) {
        T_NAV_bDeleteRoute((U16)s_s16UnifiedRouteSave, FALSE);
        s_s16UnifiedRouteSave = -1;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vSaveRouteAndEndNavigation(void) {
    T_NAV_vSaveCurrentRoute();
    T_NAV_vEndNavigationNow();
    vGood();
}

void T_NAV_vEndNavigationOnly(void) {
    T_NAV_vEndNavigationNow();
    vGood();
}

void T_NAV_vStopNavigating(BOOLEAN bConfirm, NAV_COMPLETION_FN pComplete) {
    s_pEndNavigationComplete = pComplete;
    L_MUTEX_LockWait(RES_NAV_DATA);
    vEnd(bConfirm);
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vRestoreAutoZoom();
    s_bRecalculate = FALSE;
    s_bShortenedRoute = FALSE;
    s_s32MiddleWPIndex = -1;
    s_bInitialTravelBackwards = FALSE;
}

void T_NAV_vStopNavigating(void) {
    T_NAV_EDIT_vResetState();
    s_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
}

void T_NAV_vSaveChangedRouteAndEndNav(BOOLEAN bConfirm, NAV_COMPLETION_FN pComplete, S16 s16Route,
                                      BOOLEAN bTempRoute) {
    s_s16UnifiedRouteSave = s16Route;
    s_bUnifiedTempRoute = bTempRoute;
    T_NAV_vStopNavigating(bConfirm && s_bCurrentRouteHasChanged, pComplete);
}

void T_NAV_vCancelNavigation(void) {
    s_pEndNavigationComplete = nullptr;
    U32 menu = 0;
    if (!H_DATABASE_bFetchU32(FCC("CMNU"), &menu) || menu != 2) T_MENU_vRemoveMenus();
    U32 state = 0;
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (u32Count() > 2 && H_DATABASE_bFetchU32(FCC("CCST"), &state) && state != STATE_POINT_OF_SALE)
        vQuestionSave();
    else
        T_NAV_vEndNavigationNow();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vRestoreAutoZoom();
    s_bRecalculate = FALSE;
    s_bShortenedRoute = FALSE;
    s_s32MiddleWPIndex = -1;
    s_bInitialTravelBackwards = FALSE;
    vDeleteRouteStart();
    vGood();
}

void T_NAV_vEndNavigationNow(void) {
    vRemoveQuestions(Save_Current_Route);
    const U32 was = u32Inip();
    vWriteU32("INIP", 0);
    if (bLiveMapState()) {
        float lat = 0, lon = 0;
        if (bFloat("ILTD", &lat) && bFloat("ILND", &lon)) T_QUARVIS_LIVE_vSetZQLSimulationPosition(lat, lon);
    }
    S32 travelled = -1;
    H_DATABASE_bFetchS32(FCC("CCRT"), &travelled);
    vWriteS32("CCRT", -1);
    if (travelled >= 0) {
        for (U32 k = 0; k < 5; k++) {
            if (s_aRoutesUnderCursor[k] != travelled) continue;
            const LAYER_ID v = eView();
            const SPLIT_WINDOW_TYPE s = eHotSplit();
            T_NAV_vUnregister_Routes_Under_Cursor_Menu((U32)v, (U32)s, (S32)k);
            U32 cursor = NAV_NO_INDEX;
            if (H_DATABASE_bFetchU32(FCC("ICWP"), &cursor) && cursor != NAV_NO_INDEX)
                T_NAV_vRegister_Routes_Under_Cursor_Menu((U32)v, (U32)s, k, (U32)travelled);
        }
    }
    if (was != 0) {
        U_MENU_bUnregisterHotMenuItem(Cancel_Navigation, USED_BY_ALL, SPLIT_FULL_WINDOW);
        if (!T_NAV_bIsMOBInProgress()) {
            T_NAV_vUnregisterHotItemInViews(Skip_Next_Waypoint, 0, NAV_VIEW_COUNT - 1);
            T_NAV_vUnregisterHotItemInViews(Save_Current_Route, 0, NAV_VIEW_COUNT - 1);
        }
        if (s_bTrackEnable) {
            T_NAV_vRegisterHotActionInViews(Clear_Current_Track, MENU_CLEAR_CTRACK, T_NAV_vClearCurrentTrack,
                                            TRUE, 0, NAV_VIEW_COUNT - 1);
            T_NAV_vRegisterHotActionInViews(Save_Current_Track, MENU_SAVE_CTRACK, T_NAV_vSaveCurrentTrack,
                                            TRUE, 0, NAV_VIEW_COUNT - 1);
        }
        L_MUTEX_LockWait(RES_NAV_DATA);
        const U32 n = u32Count();
        for (U32 i = 0; i < n; i++) {
            const U16 w = s_CurrentRoute.anWaypoint[i];
            const WAYPOINT* p = pWaypoint(w);
            if (!p || p->u8Status != WPT_STATUS_TEMPORARY) continue;
            // The store's deletion clears the cursor, target and grid keys that name it.
            T_NAV_bDeleteTemporaryWaypoint(w);
            U32 v = NAV_NO_INDEX;
            if (H_DATABASE_bFetchU32(FCC("ICWP"), &v) && v == w) T_NAV_vUpdateCursorWaypoint(NAV_NO_INDEX);
            if (H_DATABASE_bFetchU32(FCC("ITWP"), &v) && v == w) T_NAV_vRemoveTargetNow();
            if (H_DATABASE_bFetchU32(FCC("IGWP"), &v) && v == w) T_NAV_vRemoveGridNow();
        }
        s_CurrentRoute.nCount = 0;
        memset(s_CurrentRoute.sName, 0, NAV_ROUTE_NAME_SIZE);
        s_CurrentRoute.u32DateTime = 0;
        s_nRoutePointTarget = 1;
        s_nRoutePointUsed = 0;
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    if (s_pEndNavigationComplete) {
        const NAV_COMPLETION_FN fn = s_pEndNavigationComplete;
        s_pEndNavigationComplete = nullptr;
        fn();
    }
    s_bShortenedRoute = FALSE;
    s_s32MiddleWPIndex = -1;
    s_bInitialTravelBackwards = FALSE;
    // A reversal keeps the copy of the first start it has just stored, to end its new route there.
    if (!s_bReverse) vDeleteRouteStart();
    L_MUTEX_LockWait(RES_NAV_DATA);
    memset(&s_CurrentRoute, 0, sizeof s_CurrentRoute);
    s_CurrentRoute.bRtNotShared = 1;
    s_pCurrentRoute = nullptr;
    s_bCurrentRouteIsInReverse = FALSE;
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vUnregister_Current_Traveling_Route_Menu();
    vWriteU32("CCNC", FALSE);
    if (s_s16UnifiedRouteSave >= 0) {
        if (s_bUnifiedTempRoute) {
            L_MUTEX_LockWait(RES_NAV_DATA);
            if (const ROUTE* r = T_NAV_pGetRoute((U16)s_s16UnifiedRouteSave)) {
                const ROUTE copy = *r;
                for (U32 i = 0; i < copy.nCount && i < MAX_ROUTE_POINTS; i++)
                    T_NAV_bDeleteTemporaryWaypoint(copy.anWaypoint[i]);
            }
            T_NAV_bDeleteRoute((U16)s_s16UnifiedRouteSave, FALSE);
            L_MUTEX_Unlock(RES_NAV_DATA);
        }
        s_s16UnifiedRouteSave = -1;
    }
}

void T_NAV_vUpdateCurrentRouteArray(U16 u16Waypoint) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 n = u32Count();
    U32 at = 0;
    for (U32 i = 1; i < n && at == 0; i++)
        if (s_CurrentRoute.anWaypoint[i] == u16Waypoint) at = i;
    if (at == 0) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        return;
    }
    const U32 a = u32Inip();
    // The deleted destination: on to the next point, or the end when it was the last.
    if (a != 0 && at == a && a + 1 >= n) {
        s_pEndNavigationComplete = nullptr;
        T_NAV_vEndNavigationNow();
        L_MUTEX_Unlock(RES_NAV_DATA);
        return;
    }
    vRemovePoint(at);
    // The drawn line holds one position per point while fewer than 50 were added.
    if ((S32)at < s_nRoutePointUsed && s_nRoutePointUsed == (S32)n) {
        memmove(&s_ptRoutePoint[at], &s_ptRoutePoint[at + 1],
                (size_t)(s_nRoutePointUsed - 1 - (S32)at) * sizeof(POINT));
        s_nRoutePointUsed--;
        if (s_nRoutePointTarget > (S32)at) s_nRoutePointTarget--;
    }
    if (a != 0) {
        if (at < a) vWriteU32("INIP", a - 1);
        const U32 now = at < a ? a - 1 : a;
        vWriteU32("IDWP", s_CurrentRoute.anWaypoint[now], D_WAYPOINT);
        if (at == a) {
            vWriteU32("IOWP", s_CurrentRoute.anWaypoint[now - 1], D_WAYPOINT);
            const WAYPOINT* pa = pWaypoint(s_CurrentRoute.anWaypoint[now - 1]);
            const WAYPOINT* pb = pWaypoint(s_CurrentRoute.anWaypoint[now]);
            if (pa && pb) vWriteFloat("ITRK", dBearing(pa->pt, pb->pt), D_HEADING);
        }
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vUpdateCurrentRoute(const ROUTE* pRoute) {
    if (!pRoute) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 n = u32Count();
    if (n == (U32)pRoute->nCount + 1) {
        s_CurrentRoute.u32DateTime = pRoute->u32DateTime;
        for (U32 i = 1; i < n; i++) {
            const U16 old = s_CurrentRoute.anWaypoint[i];
            const WAYPOINT* p = pWaypoint(old);
            if (p && p->u8Status == WPT_STATUS_TEMPORARY) T_NAV_bClearTemporaryWaypoint(old);
            s_CurrentRoute.anWaypoint[i] = pRoute->anWaypoint[i - 1];
        }
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

BOOLEAN T_NAV_bIsRouteActive(U32 u32Route) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    const ROUTE* r = u32Route < MAX_ROUTES ? T_NAV_pGetRoute((U16)u32Route) : nullptr;
    BOOLEAN active = FALSE;
    if (r && r->nCount > 0) {
        for (U32 i = 0; i < r->nCount && i < MAX_ROUTE_POINTS && !active; i++)
            active = T_NAV_bWaypointUsedInRoute(r->anWaypoint[i], &s_CurrentRoute);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    return active;
}

ROUTE* T_NAV_pGetCurrentRoute(void) {
    return &s_CurrentRoute;
}

S32 T_NAV_nGetRoutesCount(void) {
    S32 n = 0;
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        const ROUTE* r = T_NAV_pGetRoute(i);
        if (r && r->nCount > 0 && !r->bHide) n++;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    return n;
}

void T_NAV_vDeleteCursoredRoute(U32 u32Slot) {
    if (u32Slot > 4) return;
    S32 route = -1;
    H_DATABASE_bFetchS32(fccRouteSlot(u32Slot), &route);
    const U32 key = fccRouteSlot(u32Slot);
    log_me("[%d]%s: %c%c%c%c route index = %d\n", __LINE__, __func__, (char)(key >> 24), (char)(key >> 16),
           (char)(key >> 8), (char)key, (int)route);
    const LAYER_ID v = eView();
    const SPLIT_WINDOW_TYPE s = eHotSplit();
    T_NAV_vUnregister_Routes_Under_Cursor_Menu((U32)v, (U32)s, -1);
    if (route >= 0) T_NAV_bDeleteRoute((U16)route, FALSE);
    U32 cursor = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("ICWP"), &cursor);
    vRegisterRoutesOfWaypoint(v, s, (U16)cursor);
}

void T_NAV_vTravelForward(void) {
    S32 r = -1;
    H_DATABASE_bFetchS32(FCC("CLRT"), &r);
    T_NAV_vTravelSavedRoute((U32)r, 0, FALSE);
}

void T_NAV_vTravelReverse(void) {
    S32 r = -1;
    H_DATABASE_bFetchS32(FCC("CLRT"), &r);
    T_NAV_vTravelSavedRoute((U32)r, 0, TRUE);
}

#define SLOT_FAMILY(n)                                 \
    void T_NAV_vTravelForwardRoute##n(void) {          \
        vSlotTravel(n, FALSE);                         \
    }                                                  \
    void T_NAV_vTravelReverseRoute##n(void) {          \
        vSlotTravel(n, TRUE);                          \
    }                                                  \
    void T_NAV_vForwardFromPoint##n(void) {            \
        T_NAV_vTravelCursoredRouteFromPoint(n, FALSE); \
    }                                                  \
    void T_NAV_vReverseFromPoint##n(void) {            \
        T_NAV_vTravelCursoredRouteFromPoint(n, TRUE);  \
    }                                                  \
    void T_NAV_vEditCursoredRoute##n(void) {           \
        vSlotEdit(n);                                  \
    }                                                  \
    void T_NAV_vDeleteCursoredRoute##n(void) {         \
        T_NAV_vDeleteCursoredRoute(n);                 \
    }
SLOT_FAMILY(0)
SLOT_FAMILY(1)
SLOT_FAMILY(2)
SLOT_FAMILY(3)
SLOT_FAMILY(4)
