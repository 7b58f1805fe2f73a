// Stand-ins until the navigation data screens are built (see the header).
#include "navscreens/standin_navtask.h"

void T_NAV_vHandleUpdateNAVUITimer(void) {}

void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void) {}

int T_NAV_GROUP_vWindowExist(void) {
    return 0;
}

void T_NAV_GROUP_vRefreshDirectory(void) {}
