// Stand-ins of the navigation data screens (see the header).
#include "navscreens/standin_navscreens.h"

#include "runtime/l_log.h"

void T_NAV_GROUP_vSetup(void) {
    log_me("[%d]%s: waypoint manager not built\n", __LINE__, __func__);
}

void T_NAV_GROUP_vWaypointSettings_Setup(void) {
    log_me("[%d]%s: waypoint settings not built\n", __LINE__, __func__);
}

void T_NAV_EDIT_vTrackDefaultsSetup(void) {
    log_me("[%d]%s: track defaults not built\n", __LINE__, __func__);
}
