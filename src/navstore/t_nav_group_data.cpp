#include "navstore/t_nav_group_data.h"

#include "navstore/t_nav_twr.h"

void T_NAV_GROUP_DATA_vInitGroups(void) {
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
}

void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char*, int) {}
