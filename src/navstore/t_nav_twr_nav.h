#pragma once
// What the store asks of the navigation task above it (nav/t_nav.h, t_nav_actions.h and
// t_nav_alarm.h, whose promises hold): a deleted waypoint or route leaves the task's cursor, target,
// grid, current route and menus, the overlays' hidden items are looked at again after an import or
// export, the notes are the task's, and the declutter boxes are as large as the waypoint icon. The
// task hands its functions down before any task starts (T_NAV_vRegisterHooks); unset, nothing is
// told and the boxes have no size.

#include "graphics/g_types.h"
#include "runtime/types.h"

struct T_NAV_TWR_NAV_HOOKS {
    void (*pfnUpdateCursorWaypoint)(U16 u16Waypoint);         // T_NAV_vUpdateCursorWaypoint
    void (*pfnUnregisterLastWaypointMenu)(void);              // T_NAV_vUnregister_Last_Waypoint_Menu
    void (*pfnUnregisterLastSavedRouteMenu)(void);            // T_NAV_vUnregister_Last_Saved_Route_Menu
    void (*pfnUpdateCursorToWaypointMenuRegistration)(void);  // T_NAV_vUpdateCursorToWaypointMenuRegistration
    void (*pfnRemoveTargetNow)(void);                         // T_NAV_vRemoveTargetNow
    void (*pfnRemoveGridNow)(void);                           // T_NAV_vRemoveGridNow
    void (*pfnUpdateCurrentRouteArray)(U16 u16Waypoint);      // T_NAV_vUpdateCurrentRouteArray
    U32 (*pfnActivateUpdateHideStatus)(U32 u32Any);           // T_NAV_vActivateUpdateHideStatus
    void (*pfnSetNavUINote)(const char* const* pMessageText, const char* sParam,
                            BOOLEAN bParamWyptName);  // T_NAV_vSetNavUINote
    void (*pfnSetNavUIRawNote)(const char* pString);  // T_NAV_ALARM_vSetNavUIRawNote
    const ICON* pWaypointIcon;                        // g_NAV_Icons_Large[0]
};
// Copies the table; null unsets every hook.
void T_NAV_TWR_vSetNavHooks(const T_NAV_TWR_NAV_HOOKS* pHooks);

void T_NAV_TWR_vNavUpdateCursorWaypoint(U16 u16Waypoint);
void T_NAV_TWR_vNavUnregisterLastWaypointMenu(void);
void T_NAV_TWR_vNavUnregisterLastSavedRouteMenu(void);
void T_NAV_TWR_vNavUpdateCursorToWaypointMenuRegistration(void);
void T_NAV_TWR_vNavRemoveTargetNow(void);
void T_NAV_TWR_vNavRemoveGridNow(void);
void T_NAV_TWR_vNavUpdateCurrentRouteArray(U16 u16Waypoint);
U32 T_NAV_TWR_u32NavActivateUpdateHideStatus(U32 u32Any);
void T_NAV_TWR_vNavSetNavUINote(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName);
void T_NAV_TWR_vNavSetNavUIRawNote(const char* pString);
// Null while unset.
const ICON* T_NAV_TWR_pNavWaypointIcon(void);
