// Stand-in: the AIS menus are only remembered, and no view counts as a chart or sky view.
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

BOOLEAN T_NAV_bIsMyChartView(LAYER_ID) {
    return FALSE;
}

BOOLEAN T_NAV_bIsMySkyViewView(LAYER_ID) {
    return FALSE;
}
