#pragma once
// Stand-ins until the waypoint manager and the chart object info window are built: they are never
// shown, so they take no key and open nothing; the default route name, the group link removal and
// the info window's calls (recorded) are what the navigation task needs of them meanwhile.

#include "base/u_nav_twr.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

struct MESSAGE_NEW_DATA;

void T_NAV_GROUP_vSetup(void);
void T_NAV_GROUP_vWaypointSettings_Setup(void);
// Keys for a shown screen; TRUE when it took the key.
BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Editors of one stored waypoint or route; FALSE when nothing opened.
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Waypoint);
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route);
// The waypoint icon choosers before a mark; without the screens they mark nothing.
void T_NAV_GROUP_vSelectWaypointIconForMark(void);
void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void);
// The manager's view of a new mark: shown, and highlighted.
void T_NAV_GROUP_vSetWaypointVisible(U16 u16Waypoint);
void T_NAV_GROUP_vSetCurrentHighlight(U16 u16Link);
// The next default route name ("RT%03d"), or null when all 50 routes are in use.
char* T_NAV_GROUP_pGetDefaultRouteName(void);
// Removes every link to the item from the group and its subgroups.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link);
// The navigation information window at the boat.
void T_NAV_INFO_vSetup(U32 u32Mode, U32 u32Page);
// Settings of the screens restored with the navigation defaults; they keep none yet.
void T_NAV_GROUP_vReset(U32 u32Priority);
void T_NAV_INFO_vReset(void);
// The waypoint manager's share of a settings notice: nothing while it is never open.
void T_NAV_GROUP_vHandleNewData(const struct MESSAGE_NEW_DATA* pMsg);
