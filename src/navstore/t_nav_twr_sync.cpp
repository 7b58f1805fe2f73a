// Shared navigation data of networked units: single-slot changes.

#include <string.h>

#include "nav/t_nav.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"

using namespace twr;

void T_NAV_vDeleteGpWpSlot(U16 u16Slot) {
    if (u16Slot >= MAX_WAYPOINTS) return;
    T_NAV_vUpdateCurrentRouteArray(u16Slot);
    memset(&s_Waypoint[u16Slot], 0, sizeof(WAYPOINT));
    T_NAV_NVRAM_vDeleteWaypoint(u16Slot, FALSE);
}
