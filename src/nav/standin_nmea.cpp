// Stand-in: the AIS menus are only remembered.
#include "nav/standin_nmea.h"

#include <atomic>

namespace {
std::atomic<bool> s_bAISMenus{false};
}

void T_NAV_vSetupAISMenuItems(void) {
    s_bAISMenus = true;
}

BOOLEAN T_NAV_bAISMenusRegistered(void) {
    return s_bAISMenus;
}
