#pragma once
// Stand-in until the deleting of the waypoint manager is built. The chart object info window's
// calls, which the navigation task makes through this header, are the window's own.

#include "navscreens/t_nav_group.h"
#include "navscreens/t_nav_info.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

// Removes every link to the item from the group and its subgroups.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link);
