// Stand-ins of the waypoint manager and the info window (see the header).
#include "navscreens/standin_navscreens.h"

#include <stdio.h>

#include "navscreens/standin_navinfo.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

void T_NAV_GROUP_vSetup(void) {
    log_me("[%d]%s: waypoint manager not built\n", __LINE__, __func__);
}

void T_NAV_GROUP_vWaypointSettings_Setup(void) {
    log_me("[%d]%s: waypoint settings not built\n", __LINE__, __func__);
}

BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE*) {
    return FALSE;
}

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE*) {
    return FALSE;
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16) {
    return FALSE;
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16) {
    return FALSE;
}

void T_NAV_GROUP_vSelectWaypointIconForMark(void) {}

void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void) {}

void T_NAV_GROUP_vSetWaypointVisible(U16) {}

void T_NAV_GROUP_vSetCurrentHighlight(U16) {}

char* T_NAV_GROUP_pGetDefaultRouteName(void) {
    static char s_acName[NAV_ROUTE_NAME_SIZE];
    if (T_NAV_u16FindAvailableRoute(FALSE) == NAV_NO_INDEX) return nullptr;
    U32 n = 1;
    if (!H_DATABASE_bFetchU32(FCC("SRCN"), &n) || n == 0) n = 1;
    snprintf(s_acName, sizeof s_acName, "RT%03u", (unsigned)(n % 1000));
    H_DATABASE_bUpdateValueU32(FCC("SRCN"), n + 1, P_NORMAL);
    return s_acName;
}

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link) {
    for (int i = 0; i < MAX_WAYPOINTS && T_NAV_GROUP_DATA_bRemoveLink(u16Group, u16Link); i++) {
    }
}

void T_NAV_INFO_vSetup(U32 u32Mode, U32 u32Page) {
    T_NAV_INFO_vRecordCall("Setup %u %u", (unsigned)u32Mode, (unsigned)u32Page);
}

void T_NAV_GROUP_vReset(U32) {}

void T_NAV_INFO_vReset(void) {
    T_NAV_INFO_vRecordCall("Reset");
}

void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA*) {}
