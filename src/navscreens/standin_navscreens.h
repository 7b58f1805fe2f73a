#pragma once
// Stand-ins until the chart object info window and the deleting of the waypoint manager are
// built: the info window is never shown, so it takes no key; its calls are recorded.

#include "navscreens/t_nav_group.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Removes every link to the item from the group and its subgroups.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link);
// The navigation information window at the boat.
void T_NAV_INFO_vSetup(U32 u32Mode, U32 u32Page);
void T_NAV_INFO_vReset(void);
