// Man-overboard navigation, the target and grid patterns and the proximity order.

#include <string.h>

#include "base/gp_navig.h"
#include "livemap/t_quarvis_live.h"
#include "nav/t_nav_internal.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "view/t_view.h"

using namespace navact;

namespace {

// Target (bTarget) or grid on a waypoint; the other pattern goes (without a click).
void vSetPattern(U16 u16Waypoint, bool bTarget) {
    // The waypoint's index is the whole state of a pattern: "ITWP" holds the target's and "IGWP"
    // the grid's, with NAV_NO_INDEX for none.
    vWriteU32(bTarget ? "ITWP" : "IGWP", u16Waypoint, D_WAYPOINT);
    T_NAV_vRegisterHotActionInViews(
        bTarget ? Remove_Target : Remove_Grid, bTarget ? MENU_REMOVE_TARGET : MENU_REMOVE_GRID,
        bTarget ? T_NAV_vRemoveTarget : T_NAV_vRemoveGrid, FALSE, 0, NAV_VIEW_COUNT - 1);
    // If the other key cannot be read, it counts as unset. Example: a target put on waypoint 5
    // while "IGWP" holds 9 sets "ITWP" to 5, then clears "IGWP" and takes Remove_Grid out of the
    // views.
    U32 other = NAV_NO_INDEX;
    if (H_DATABASE_bFetchU32(FCC(bTarget ? "IGWP" : "ITWP"), &other) && other != NAV_NO_INDEX) {
        if (bTarget)
            T_NAV_vRemoveGridNow();
        else
            T_NAV_vRemoveTargetNow();
    } else {
        vGood();
    }
}

U16 u16Key(const char (&key)[5]) {
    U32 v = NAV_NO_INDEX;
    // Reset after a failed fetch, so the result does not depend on what the fetch left in v.
    if (!H_DATABASE_bFetchU32(FCC(key), &v)) v = NAV_NO_INDEX;
    return (U16)v;
}

// Ascending order for qsort. The sign comes from comparisons, since a difference cast to int would
// make 0.2 and 0.7 equal.
int iCompare(float a, float b) {
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

}  // namespace

void T_NAV_vInitiateMOB(U16 u16Waypoint) {
    // An index that names no waypoint would navigate to nothing.
    if (!pWaypoint(u16Waypoint)) {
        vBad();
        return;
    }
    // T_NAV_vStartMOBNavigation locks RES_NAV_DATA again while it is held here, so the mutex has
    // to allow nested locking by one task.
    L_MUTEX_LockWait(RES_NAV_DATA);
    // Cleared first, so that ending the old navigation finds no completion handler left from an
    // earlier request.
    s_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
    s_u16MOBWaypoint = u16Waypoint;
    vSetPattern(u16Waypoint, true);
    const WAYPOINT* p = pWaypoint(u16Waypoint);
    POSITION pos;
    nv_MeterToDegr(&p->pt, &pos);
    // "MOBX" takes the latitude and "MOBY" the longitude, both in degrees; the waypoint itself is
    // stored in metres.
    vWriteFloat("MOBX", pos.lat, D_POSITION_LAT);
    vWriteFloat("MOBY", pos.lon, D_POSITION_LON);
    const U32 when = p->u32DateTime;
    T_NAV_vStartMOBNavigation();
    // Starting sets both times from "IDTM". A waypoint stored earlier moves them back: marked at
    // 1000 and started at 1060, the navigation counts from 1000.
    if (when < s_u32TimeOWT) {
        s_u32TimeOWT = s_u32NavStartTime = when;
        s_fDistTraveled = -1.0f;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_VIEW_vSetBackgroundLayer(s_bInIceMode ? CHART_ICE_VIEW_PRIORITY : CHART_VIEW_PRIORITY);
    T_NAV_vSetNavUINote(MOB_Navigation_Started, nullptr, FALSE);
}

void T_NAV_vStartMOBNavigation(void) {
    if (eState() == STATE_PLAYBACK) return;
    U32 dateTime = 0;
    if (!bU32("IDTM", &dateTime)) dateTime = 0;
    const U16 w = s_u16MOBWaypoint;
    L_MUTEX_LockWait(RES_NAV_DATA);
    // The route is the same waypoint twice with the second entry as target, so the code for
    // ordinary routes can steer to a single point.
    s_nRoutePointTarget = 1;
    s_nRoutePointUsed = 0;
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = w;
    s_CurrentRoute.anWaypoint[1] = w;
    s_CurrentRoute.u32DateTime = dateTime;
    const WAYPOINT* p = pWaypoint(w);
    // Without a waypoint s_nRoutePointUsed stays 0 and s_ptOWT keeps its old value; otherwise two
    // points are in use.
    if (p) {
        s_ptRoutePoint[s_nRoutePointUsed++] = p->pt;
        s_ptRoutePoint[s_nRoutePointUsed++] = p->pt;
        s_ptOWT = p->pt;
    }
    s_u32TimeOWT = s_u32NavStartTime = dateTime;
    s_fDistTraveled = -1.0f;
    L_MUTEX_Unlock(RES_NAV_DATA);
    vWriteU32("INIP", 1);
    const SYSTEM_STATE s = eState();
    if (s == STATE_SIMULATION || s == STATE_POINT_OF_SALE) vWriteU32("CACL", FALSE);
    vWriteU32("IOWP", w, D_WAYPOINT);
    vWriteU32("IDWP", w, D_WAYPOINT);
    vWriteFloat("ITRK", 0.0, D_HEADING);
    if (!s_bTrackEnable) {
        T_NAV_vUnregisterHotItemInViews(Clear_Current_Track, 0, NAV_VIEW_COUNT - 1);
        T_NAV_vUnregisterHotItemInViews(Save_Current_Track, 0, NAV_VIEW_COUNT - 1);
    }
    // T_NAV_vCancelMOB has to unregister this item with the same view and split, USED_BY_ALL and
    // SPLIT_FULL_WINDOW.
    U_MENU_bRegisterHotActionMenu(Cancel_MOB_Navigation, nullptr, MENU_CANCEL_NAV, T_NAV_vCancelMOB, TRUE,
                                  M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
}

// Ends the navigation and drops the target pattern. Its own steps leave "INIP" and the
// Cancel_MOB_Navigation item alone; T_NAV_vCancelMOB deals with those before it calls here.
void T_NAV_vStopMOB(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_pEndNavigationComplete = nullptr;
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
    vWriteU32("ITWP", NAV_NO_INDEX);
    T_NAV_vUnregisterHotItemInViews(Remove_Target, 0, NAV_VIEW_COUNT - 1);
    s_u16MOBWaypoint = NAV_NO_INDEX;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vCancelMOB(void) {
    // Read before "INIP" is cleared; afterwards it would be 0 and the cancel item would stay in
    // the menu.
    U32 was = 0;
    H_DATABASE_bFetchU32(FCC("INIP"), &was);
    vWriteU32("INIP", 0);
    const SYSTEM_STATE s = eState();
    float lat = 0, lon = 0;
    // The live map's simulated position is set from "ILTD" and "ILND", and left alone unless both
    // can be read.
    if ((s == STATE_SIMULATION || s == STATE_POINT_OF_SALE) && bFloat("ILTD", &lat) && bFloat("ILND", &lon))
        T_QUARVIS_LIVE_vSetZQLSimulationPosition(lat, lon);
    if (was != 0) U_MENU_bUnregisterHotMenuItem(Cancel_MOB_Navigation, USED_BY_ALL, SPLIT_FULL_WINDOW);
    T_NAV_vStopMOB();
    vGood();
}

BOOLEAN T_NAV_bIsMOBInProgress(void) {
    return s_u16MOBWaypoint != NAV_NO_INDEX;
}

U16 T_NAV_u16GetMOBWaypoint(void) {
    return s_u16MOBWaypoint;
}

void T_NAV_vTargetWaypoint(U16 u16Waypoint) {
    vSetPattern(u16Waypoint, true);
}

void T_NAV_vAddWaypointTarget(U16 u16Waypoint) {
    vSetPattern(u16Waypoint, true);
}

void T_NAV_vTargetCursorWaypoint(void) {
    vSetPattern(u16Key("ICWP"), true);
}

void T_NAV_vTargetLastWaypoint(void) {
    vSetPattern(u16Key("CLWC"), true);
}

void T_NAV_vGridWaypoint(U16 u16Waypoint) {
    vSetPattern(u16Waypoint, false);
}

void T_NAV_vAddWaypointGrid(U16 u16Waypoint) {
    vSetPattern(u16Waypoint, false);
}

void T_NAV_vGridCursorWaypoint(void) {
    vSetPattern(u16Key("ICWP"), false);
}

void T_NAV_vGridLastWaypoint(void) {
    vSetPattern(u16Key("CLWC"), false);
}

// The silent half of T_NAV_vRemoveTarget, which vSetPattern also uses when a grid replaces the
// target.
void T_NAV_vRemoveTargetNow(void) {
    H_DATABASE_bUpdateValueU32(FCC("ITWP"), NAV_NO_INDEX, P_NORMAL);
    T_NAV_vUnregisterHotItemInViews(Remove_Target, 0, NAV_VIEW_COUNT - 1);
}

void T_NAV_vRemoveGridNow(void) {
    H_DATABASE_bUpdateValueU32(FCC("IGWP"), NAV_NO_INDEX, P_NORMAL);
    T_NAV_vUnregisterHotItemInViews(Remove_Grid, 0, NAV_VIEW_COUNT - 1);
}

void T_NAV_vRemoveTarget(void) {
    T_NAV_vRemoveTargetNow();
    vGood();
}

void T_NAV_vRemoveGrid(void) {
    T_NAV_vRemoveGridNow();
    vGood();
}

void T_NAV_vTallekCursorWaypoint(void) {}
void T_NAV_vCircleCursorWaypoint(void) {}
void T_NAV_vTallekLastWaypoint(void) {}
void T_NAV_vCircleLastWaypoint(void) {}

// The sort key is the float at the start of each record. It is copied out with memcpy, so the
// record needs no particular type or alignment.
int T_NAV_iProximitySortBoat(const void* pA, const void* pB) {
    float a, b;
    memcpy(&a, pA, sizeof a);
    memcpy(&b, pB, sizeof b);
    return iCompare(a, b);
}

int T_NAV_iProximitySortCenter(const void* pA, const void* pB) {
    float a, b;
    // The second float of the record is the key here, so one array can be sorted either way.
    memcpy(&a, (const char*)pA + sizeof(float), sizeof a);
    memcpy(&b, (const char*)pB + sizeof(float), sizeof b);
    return iCompare(a, b);
}
