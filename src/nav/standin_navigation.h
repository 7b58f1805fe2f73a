#pragma once
// Stand-ins until the navigation task's settings reactions, keys, route navigation, man overboard,
// defaults, registrations and track actions are built: what the task loop and the one-second cycle
// call of them, each doing the least the loop and the cycle rely on.

#include "graphics/g_types.h"
#include "nav/t_nav_alarm.h"
#include "runtime/h_database.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

// Settings notices: keeps the system state ("CCST") and ice mode ("SICE") the cycle reads.
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// Keys: a shown confirmation question takes them first; otherwise a key ends the track-memory
// warning.
void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Arrival step of the route navigation: completes at once (no route is navigated yet).
void T_NAV_vOnArrival(NAV_COMPLETION_FN pComplete);
// Ends the navigation in progress: "INIP" becomes 0.
void T_NAV_vEndNavigationNow(void);
// Ends any navigation before man overboard and restarts the auto-zoom restore.
void T_NAV_vStopNavigating(void);
// Navigation to the man-overboard point: a go-to from the boat to it.
void T_NAV_vStartMOBNavigation(void);
// Seeds the navigation defaults the cycle reads ("SNTI", "SNTD", "SNAO", "SNAA", "CNDA",
// "SNCM"); with bRestore at priority 2, else at P_DEFAULT_SETTING.
void T_NAV_vSetDefaultSettings(BOOLEAN bRestore);
// First GPS detection: the one-second timer starts.
void T_NAV_vHandleGPSDetected(void);
// "Remove Target" hot item of the chart views (none are registered yet).
void T_NAV_vRegisterRemoveTarget(void);
// Draws nothing until the track actions exist.
void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// Cursor-stop timer: nothing (the chart cursor does not snap yet).
void T_NAV_vHandleCursorStop(void);
