#include "navstore/t_nav_group_names.h"

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

namespace {

char Default_Waypoint_Name[20];
char s_acWideWaypointName[20];
char Default_Route_Name[20];
S32 s_s32OldWaypointCount2Name = 0;

S32 nextWaypointNumber() {
    s_s32OldWaypointCount2Name = T_NAV_s32GetMaxWayPointCounter();
    const S32 next = s_s32OldWaypointCount2Name + 1;
    H_DATABASE_bUpdateValueS32(FCC("SWID"), next, P_NORMAL);
    return next;
}

}  // namespace

char* T_NAV_GROUP_pGetDefaultWaypointName(void) {
    BOOLEAN ice = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("SICE"), &ice)) ice = FALSE;
    snprintf(Default_Waypoint_Name, sizeof Default_Waypoint_Name, ice ? "IC%03d" : "WP%03d",
             (int)nextWaypointNumber());
    return Default_Waypoint_Name;
}

char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void) {
    char digits[12];
    snprintf(digits, sizeof digits, "%03d", (int)nextWaypointNumber());
    U_WSTRING_vAscii2Unicode(s_acWideWaypointName, digits, sizeof s_acWideWaypointName, TRUE);
    return s_acWideWaypointName;
}

char* T_NAV_GROUP_pGetDefaultRouteName(void) {
    const U16 slot = T_NAV_u16FindAvailableRoute(FALSE);
    if (slot == NAV_NO_INDEX) return nullptr;
    char narrow[12];
    if (U_WSTRING_bIsUnicodeLanguage()) {
        snprintf(narrow, sizeof narrow, "RT%02d", slot + 1);
        U_WSTRING_vAscii2Unicode(Default_Route_Name, narrow, sizeof Default_Route_Name, TRUE);
    } else {
        snprintf(Default_Route_Name, sizeof Default_Route_Name, "RT%03d", slot + 1);
    }
    return Default_Route_Name;
}

void T_NAV_GROUP_vUpdateGroupNameCounter(void) {
    S32 n = 1;
    if (!H_DATABASE_bFetchS32(FCC("SGID"), &n)) n = 1;
    H_DATABASE_bUpdateValueS32(FCC("SGID"), n + 1, P_NORMAL);
}

U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint) {
    if (!pWaypoint) return NAV_NO_INDEX;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const WAYPOINT* w = T_NAV_pGetWaypoint(i);
        if (!w || (w->u8Status != WPT_STATUS_WAYPOINT && w->u8Status != WPT_STATUS_MOB)) continue;
        if (w->bWpNotShared == pWaypoint->bWpNotShared && w->u8Status == pWaypoint->u8Status &&
            w->u8Icon == pWaypoint->u8Icon && w->u16Depth == pWaypoint->u16Depth &&
            w->u32DateTime == pWaypoint->u32DateTime && w->pt.x == pWaypoint->pt.x &&
            w->pt.y == pWaypoint->pt.y && memcmp(w->sName, pWaypoint->sName, NAV_WAYPOINT_NAME_SIZE) == 0)
            return i;
    }
    return NAV_NO_INDEX;
}
