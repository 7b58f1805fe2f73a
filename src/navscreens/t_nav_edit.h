#pragma once
// Navigation edit screens, lists and info window (stand-in until the navigation data screens are
// built: no screen is ever shown, so none takes a key and every opening reports that nothing
// opened; the current-track appearance screen and the info window open nothing).

#include "base/u_nav_twr.h"
#include "navstore/t_nav_twr.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

typedef void (*NAV_SELECT_WAYPOINT_FN)(U16 u16Waypoint);
typedef void (*NAV_SELECT_POINT_FN)(ST_POINT_TYPE_INDEX sPoint);

// Keys for a shown screen; TRUE when it took the key.
BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Lists that call back with the chosen item; FALSE when the list could not open.
BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(const char* const* pTitle, NAV_SELECT_WAYPOINT_FN pCallback);
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(const char* const* pTitle, NAV_SELECT_POINT_FN pCallback);
void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void);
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
