#include "navscreens/t_nav_group.h"

#include <stdio.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "base/u_wstring.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"

namespace {

char s_acDefaultName[16];
char s_acDefaultWideName[32];

S32 s32NextCounter() {
    const S32 next = T_NAV_s32GetMaxWayPointCounter() + 1;
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), next, P_NORMAL, D_SIGNED32, nullptr, 0xFFFFFFFF);
    return next;
}

}  // namespace

void T_NAV_GROUP_vShutdown(void) {}

char* T_NAV_GROUP_pGetDefaultWaypointName(void) {
    BOOLEAN ice = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    snprintf(s_acDefaultName, sizeof s_acDefaultName, ice ? "IC%03d" : "WP%03d", (int)s32NextCounter());
    return s_acDefaultName;
}

char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void) {
    char digits[16];
    snprintf(digits, sizeof digits, "%03d", (int)s32NextCounter());
    U_WSTRING_vAscii2Unicode(s_acDefaultWideName, digits, sizeof s_acDefaultWideName, TRUE);
    return s_acDefaultWideName;
}

U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint) {
    return T_NAV_TWR_u16FindWaypointEX(nullptr, pWaypoint);
}

void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pcText, U32 u32Ticks) {
    log_me("NAV note (%u ticks): %s", (unsigned)u32Ticks, pcText ? pcText : "");
}

int T_NAV_GROUP_vKeepInputStateMode(void) {
    return 1;
}

void T_NAV_GROUP_vRefreshData(void) {}

namespace {
std::atomic<U32> s_u32GroupNameCounter{1};
std::mutex s_selectionLock;
std::vector<U16> s_selection;
}  // namespace

void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection) {
    if (!pSelection) return;
    std::lock_guard<std::mutex> lock(s_selectionLock);
    const size_t n = s_selection.size() < MAX_WAYPOINTS ? s_selection.size() : MAX_WAYPOINTS;
    pSelection->SelectedExportCount = (U16)n;
    for (size_t i = 0; i < n; i++) pSelection->SelectedExportIDs[i] = s_selection[i];
}

void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count) {
    std::lock_guard<std::mutex> lock(s_selectionLock);
    s_selection.assign(pu16Links, pu16Links + (pu16Links ? u16Count : 0));
}

void T_NAV_GROUP_vReturnToBrowseState(void) {}

void T_NAV_GROUP_vUpdateGroupNameCounter(void) {
    s_u32GroupNameCounter++;
}

U32 T_NAV_GROUP_u32GetGroupNameCounter(void) {
    return s_u32GroupNameCounter;
}

U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN, U16, U16 u16Link) {
    if (NAV_bIsWaypointLink(u16Link)) {
        const U8 status = T_NAV_pGetWaypoint(u16Link)->u8Status;
        return status == WPT_STATUS_FREE ? NAV_NO_INDEX : u16Link;
    }
    if ((u16Link & 0xC800) == NAV_LINK_ROUTE) {
        const ROUTE* r = NAV_bIsRouteLink(u16Link) ? T_NAV_pGetRoute(NAV_u16RouteIndex(u16Link)) : nullptr;
        return r && (r->nCount != 0 || r->u32DateTime != 0) ? u16Link : NAV_NO_INDEX;
    }
    return u16Link;
}

BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U16 u16Waypoint) {
    return T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(u16Waypoint);
}
