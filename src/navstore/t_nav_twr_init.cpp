// Store start-up: the tables are loaded back from the flash record files.

#include <string.h>

#include "base/u_nav.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

using namespace twr;

void T_NAV_vInitTracksWaypointsRoutes(void) {
    vLock();
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
    for (TRACK_HEADER& h : s_TrackHeader) U_NAV_vClearTrack(&h);
    for (WAYPOINT& w : s_Waypoint) w.u8Status = WPT_STATUS_FREE;
    memset(s_WaypointHashTable, 0, sizeof s_WaypointHashTable);
    s_nMaxUsedWaypointIndex = 0;
    for (ROUTE& r : s_Route) {
        r.nCount = 0;
        r.u32DateTime = 0;
    }

    T_NAV_NVRAM_vInit();
    T_NAV_NVRAM_vScan(s_TrackHeader, s_Waypoint, &s_nMaxUsedWaypointIndex, s_Route);
    T_NAV_DATA_vRewriteFlaggedWaypoints(s_Waypoint);

    for (WAYPOINT& w : s_Waypoint)
        if (w.u8Status == WPT_STATUS_FREE) memset(&w, 0, sizeof w);
    for (ROUTE& r : s_Route)
        if (!bRouteUsed(r)) memset(&r, 0, sizeof r);
    memcpy(s_RouteBackup, s_Route, sizeof s_RouteBackup);

    S32 stored = 0;
    H_DATABASE_bFetchS32(FCC("SWID"), &stored);
    S32 highest = T_NAV_s32GetMaxWayPointCounter();
    if (highest > 99999) highest = 99999;
    if (stored != highest)
        H_DATABASE_bUpdateEverythingS32(FCC("SWID"), highest, P_NORMAL, D_SIGNED32, nullptr, 0xFFFFFFFF);

    T_NAV_TWR_vHashWaypoints();
    T_NAV_GROUP_DATA_vInitGroups();
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(FALSE);
    vUnlock();
}
