#pragma once
// Stand-ins until the navigation data screens are built: what the navigation task's loop and
// cycle call of the screens that run inside it. No screen is ever shown, so each does nothing.

#include "navscreens/t_nav_edit.h"

// The screens' one-second tick.
void T_NAV_vHandleUpdateNAVUITimer(void);
// Re-checks which waypoints the manager shows as hidden.
void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void);
// 1 while the waypoint manager window is open.
int T_NAV_GROUP_vWindowExist(void);
// Reloads the manager's directory listing.
void T_NAV_GROUP_vRefreshDirectory(void);
