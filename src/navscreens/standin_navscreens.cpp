// Stand-in of the manager's deleting (see the header).
#include "navscreens/standin_navscreens.h"

#include "navstore/t_nav_group_data.h"

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link) {
    for (int i = 0; i < MAX_WAYPOINTS && T_NAV_GROUP_DATA_bRemoveLink(u16Group, u16Link); i++) {
    }
}
