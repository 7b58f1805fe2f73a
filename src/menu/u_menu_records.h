#pragma once
// The waypoint and route store's readers that the menus and data boxes call (navstore/t_nav_twr.h,
// whose promises hold: copies under the store's lock). The store lies above the menus and hands
// them down before any task starts (T_NAV_TWR_vRegisterHooks); unset, a copy is left as it was, a
// name is empty and an icon 0. Any task.

#include "base/u_nav_twr.h"
#include "runtime/types.h"

void U_MENU_vSetRecordHooks(void (*pfnCopyWaypoint)(U16 u16Slot, WAYPOINT* pWaypoint),
                            void (*pfnCopyRoute)(U16 u16Index, ROUTE* pRoute),
                            void (*pfnCopyWaypointName)(U16 u16Slot, char* pcName, U32 u32Limit),
                            U8 (*pfnGetWaypointIcon)(U16 u16Slot));
// T_NAV_vCopyWaypoint, T_NAV_vCopyRoute, T_NAV_vCopyWaypointName and T_NAV_u8GetWaypointIcon.
void U_MENU_vCopyWaypoint(U16 u16Slot, WAYPOINT* pWaypoint);
void U_MENU_vCopyRoute(U16 u16Index, ROUTE* pRoute);
void U_MENU_vCopyWaypointName(U16 u16Slot, char* pcName, U32 u32Limit);
U8 U_MENU_u8GetWaypointIcon(U16 u16Slot);
