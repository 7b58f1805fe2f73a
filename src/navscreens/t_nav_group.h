#pragma once
// The waypoint manager: the full-screen browser of the group tree of waypoints, routes and tracks,
// with the pop-up chart of the highlighted item. It runs in the navigation task (keys, data hooks,
// operations) and draws in the view task through layer NAV_GROUP_MAIN_LAYER, holding the store's
// mutex 9 for the whole draw. The module also hands out default names, keeps the waypoint
// visibility marks of the chart overlays and answers the store's call-backs.

#include "base/u_nav_twr.h"
#include "navstore/t_nav_group_names.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

struct MESSAGE_NEW_DATA;
struct WINDOW_SPECIFICATION;

// ---- Opening, closing, drawing, keys ------------------------------------------------------------
void T_NAV_GROUP_vSetup(void);
// Hands the manager's code that the store calls down to it (navstore/t_nav_group_manager.h). Main
// calls it before any task starts.
void T_NAV_GROUP_vRegisterHooks(void);
// Closes without garbage collection (menus cleared, task shut down).
void T_NAV_GROUP_vShutdown(void);
// Closes as EXIT does, with garbage collection (restore defaults).
void T_NAV_GROUP_vReset(void);
void T_NAV_GROUP_vExitMainWindow(void);
void T_NAV_GROUP_vRender(BITMAP* pBitmap, struct WINDOW_SPECIFICATION* psWindowSpec);
// TRUE when the manager used the key (every key while it is open).
BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_GROUP_vHandleNewData(const struct MESSAGE_NEW_DATA* pMsg);
BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void);
// 1 while the manager is open (any input state but 0).
int T_NAV_GROUP_vWindowExist(void);
// 1 only while the manager is closed.
int T_NAV_GROUP_vKeepInputStateMode(void);
// Every navigation cycle: the timed notes.
void T_NAV_vHandleUpdateNAVUITimer(void);

// ---- Listing ------------------------------------------------------------------------------------
void T_NAV_GROUP_vRefreshDirectory(void);
void T_NAV_GROUP_vRefreshData(void);
void T_NAV_GROUP_vReturnToBrowseState(void);
void T_NAV_GROUP_vSetDirectoryForRender(void);

// ---- Notes --------------------------------------------------------------------------------------
// A timed note over the manager; the text is copied (at most 255 bytes). Countdown in navigation
// cycles, 0 or from 0xFFFF on: no time-out.
void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pcText, U32 u32Countdown);
void T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(const char* pcText, U32 u32Countdown);
// The same for a text in the language's form (wide in the wide languages), centred or left-aligned.
void T_NAV_GROUP_vSetNavUITextNoteWithTimeout(const char* pcText, U32 u32Countdown, BOOLEAN bLeft);

// ---- Visibility, hooks ----------------------------------------------------------------------
void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void);
void T_NAV_GROUP_vCheckWPVisible(U16 u16Group);
void T_NAV_GROUP_vSetWaypointVisible(int n);
BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 n);
void T_NAV_GROUP_vSetCurrentHighlight(U16 u16Id);
int T_NAV_GROUP_vNavGroup(void);
int T_NAV_vCheckShowItemExist(U16 u16Id);

// ---- Item actions and framing -------------------------------------------------------------------
void T_NAV_GROUP_vWaypointTarget(void);
void T_NAV_GROUP_vWaypointGrid(void);
void T_NAV_GROUP_vWaypointGoTo(void);
void T_NAV_GROUP_vWaypointCursorTo(void);
void T_NAV_GROUP_vTravelRouteForward(void);
void T_NAV_GROUP_vTravelRouteReverse(void);
void T_NAV_GROUP_vComputeChartScale(void);
void T_NAV_GROUP_vComputeCenterPosition(POINT* pCentre, POINT* pMin, POINT* pMax);
void T_NAV_GROUP_vAddRemoveGroup(void);
void T_NAV_GROUP_vSetAsDefaultGroup(void);

// ---- Edit windows opened from outside the manager -----------------------------------------------
void T_NAV_GROUP_vWaypointSettings_Setup(void);
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Index);
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Index);
void T_NAV_GROUP_vSelectWaypointIconForMark(void);
void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void);
// Leaves a search for the root group; the path of the highlighted search result.
void T_NAV_GROUP_vExitSearch(void);
void T_NAV_GROUP_vGetRootPath(void);
// Moves a waypoint of the shown route one place up (nUp 1) or down (0).
void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16 u16Entry, int nUp);
// Work on many items, the clipboard, sharing, deleting.
#include "navscreens/t_nav_group_multi.h"
