#pragma once
// The navigation task's actions: keys, route navigation, man overboard, marks, the chart cursor,
// target and grid, the track and navigation-data actions, the go-to and info keys and the hot
// menus of the chart panes. All run in the navigation task (menu actions are called there by the
// menu task's mail); the navigation state and the store are changed under mutex 9.

#include "base/u_nav_twr.h"
#include "menu/u_menu.h"
#include "nav/t_nav_alarm.h"
#include "navstore/t_nav_twr.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

// The chart panes in which the task offers hot menus.
struct VIEW_AND_SPLIT {
    LAYER_ID eView;
    SPLIT_WINDOW_TYPE eSplit;
};
constexpr U32 NAV_VIEW_COUNT = 19;
extern const VIEW_AND_SPLIT s_aNavViews[NAV_VIEW_COUNT];

// Hot action items in the table's entries first to last (inclusive), and their removal.
void T_NAV_vRegisterHotActionInViews(MENU_TEXT pName, MENU_PRIORITY ePriority, MENU_ACTION pAction,
                                     BOOLEAN bConfirm, U32 u32First, U32 u32Last);
void T_NAV_vUnregisterHotItemInViews(MENU_TEXT pName, U32 u32First, U32 u32Last);

// Keys (mailbox 16).
void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMsg);
// The cursor-stop timer fired: the last cursor event is handled again so that the cursor snaps.
void T_NAV_vHandleCursorStop(void);
void T_NAV_vHandleZoomIn(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vHandleZoomOut(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vHandleGoTo(void);
BOOLEAN T_NAV_bSnapshotPreviewHandleKeys(const MSG_KEY_CHANGE* pMsg);

// Route navigation.
BOOLEAN T_NAV_bWaypointToCurrentRoute(U16 u16Waypoint);
BOOLEAN T_NAV_bStartRouteWithWayptOrigin(U16 u16Waypoint, POINT ptOrigin);
BOOLEAN T_NAV_bStartCurrentRouteWithWaypt(U16 u16Waypoint);
void T_NAV_vGoToWaypoint(U16 u16Waypoint);
void T_NAV_vGoToCursorWaypoint(void);
void T_NAV_vGoToLastWaypoint(void);
void T_NAV_vHandleGoTo_GoToCursorPosition(void);
void T_NAV_vHandleGoTo_Waypoint(U16 u16Waypoint);
void T_NAV_vGoToPoint(ST_POINT_TYPE_INDEX sPoint);
void T_NAV_vTravelSavedRoute(U32 u32Route, S32 s32Start, BOOLEAN bReverse);
void T_NAV_vTravelSelectedRoute(U32 u32Route, S32 s32Start, BOOLEAN bReverse);
U32 T_NAV_vTravelMemoryRoute(ROUTE* pRoute, S32 s32Start, BOOLEAN bReverse);
void T_NAV_vTravelCursoredRouteFromPoint(U32 u32Slot, BOOLEAN bReverse);
void T_NAV_vTravelRoute(const ROUTE* pRoute, U16 u16Route, S32 s32Start, BOOLEAN bReverse, POINT ptStart);
void T_NAV_vReverseRoute(void);
void T_NAV_vUnifiedNextRouteWaypoint(U32 u32Route);
void T_NAV_vSkipNextWaypoint(void);
void T_NAV_vSkipCurrentRouteWaypoint(void);
void T_NAV_vOnArrival(NAV_COMPLETION_FN pComplete);
void T_NAV_vRecalculate(void);
void T_NAV_vResetXTE(void);
void T_NAV_vSaveCurrentRoute(void);
void T_NAV_vSaveRouteAndEndNavigation(void);
void T_NAV_vEndNavigationOnly(void);
void T_NAV_vSaveChangedRouteAndEndNav(BOOLEAN bConfirm, NAV_COMPLETION_FN pComplete, S16 s16Route,
                                      BOOLEAN bTempRoute);
// Two forms: with the question and completion of the route actions, and the man-overboard start's
// immediate end (no completion, auto-zoom restarted).
void T_NAV_vStopNavigating(BOOLEAN bConfirm, NAV_COMPLETION_FN pComplete);
void T_NAV_vStopNavigating(void);
void T_NAV_vCancelNavigation(void);
void T_NAV_vEndNavigationNow(void);
void T_NAV_vUpdateCurrentRoute(const ROUTE* pRoute);
BOOLEAN T_NAV_bIsRouteActive(U32 u32Route);
ROUTE* T_NAV_pGetCurrentRoute(void);
S32 T_NAV_nGetRoutesCount(void);
void T_NAV_vDeleteCursoredRoute(U32 u32Slot);
void T_NAV_vTravelForward(void);
void T_NAV_vTravelReverse(void);
void T_NAV_vTravelForwardRoute0(void);
void T_NAV_vTravelForwardRoute1(void);
void T_NAV_vTravelForwardRoute2(void);
void T_NAV_vTravelForwardRoute3(void);
void T_NAV_vTravelForwardRoute4(void);
void T_NAV_vTravelReverseRoute0(void);
void T_NAV_vTravelReverseRoute1(void);
void T_NAV_vTravelReverseRoute2(void);
void T_NAV_vTravelReverseRoute3(void);
void T_NAV_vTravelReverseRoute4(void);
void T_NAV_vForwardFromPoint0(void);
void T_NAV_vForwardFromPoint1(void);
void T_NAV_vForwardFromPoint2(void);
void T_NAV_vForwardFromPoint3(void);
void T_NAV_vForwardFromPoint4(void);
void T_NAV_vReverseFromPoint0(void);
void T_NAV_vReverseFromPoint1(void);
void T_NAV_vReverseFromPoint2(void);
void T_NAV_vReverseFromPoint3(void);
void T_NAV_vReverseFromPoint4(void);
void T_NAV_vEditCursoredRoute0(void);
void T_NAV_vEditCursoredRoute1(void);
void T_NAV_vEditCursoredRoute2(void);
void T_NAV_vEditCursoredRoute3(void);
void T_NAV_vEditCursoredRoute4(void);
void T_NAV_vDeleteCursoredRoute0(void);
void T_NAV_vDeleteCursoredRoute1(void);
void T_NAV_vDeleteCursoredRoute2(void);
void T_NAV_vDeleteCursoredRoute3(void);
void T_NAV_vDeleteCursoredRoute4(void);

// Man overboard.
void T_NAV_vInitiateMOB(U16 u16Waypoint);
void T_NAV_vStartMOBNavigation(void);
void T_NAV_vCancelMOB(void);
void T_NAV_vStopMOB(void);
U16 T_NAV_u16GetMOBWaypoint(void);

// Marks.
void T_NAV_vHandleMarkKey(void);
void T_NAV_vHandleMarkPreCheck(void);
void T_NAV_vBTRemoteHandleMarkPreCheck(U32 u32Ignored);
void T_NAV_vHandleMark(void);
void T_NAV_vHandleNamedMark(const char* pcName);
void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon);
void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPos, BOOLEAN* pbValid);
void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char* pcName, U8 u8Icon, POINT pt, BOOLEAN* pbValid);
void T_NAV_vHandleMarkAtPosition(void);
BOOLEAN T_NAV_vGetPosBeforeMark(POINT* pPos, BOOLEAN bAtVessel);
void T_NAV_vHandleMarkQZLiveIce(void);
void T_NAV_vBTRemoteHandleMarkQZLiveIce(void);
void T_NAV_vOnMarkedWaypoint(BOOLEAN bFlag);

// Chart cursor.
void T_NAV_vHandleCursor(CURSOR_POSITION eKey, U32 u32Count, KEY_STATE eState);
void T_NAV_vMakeCursorActive(void);
void T_NAV_vMakeCursorInactive(void);
void T_NAV_vCursorToWaypoint(U16 u16Waypoint);
float T_NAV_vGetTargetBearing(U32 u32Point);
void T_NAV_vSetMapOffset(void);
void T_NAV_vClearMapOffset(void);
void T_NAV_vSelectWaypointToCursorTo(void);
void T_NAV_vEditCursorWaypoint(void);
void T_NAV_vDeleteCursorWaypoint(void);

// Target and grid.
void T_NAV_vTargetWaypoint(U16 u16Waypoint);
void T_NAV_vAddWaypointTarget(U16 u16Waypoint);
void T_NAV_vTargetCursorWaypoint(void);
void T_NAV_vTargetLastWaypoint(void);
void T_NAV_vGridWaypoint(U16 u16Waypoint);
void T_NAV_vAddWaypointGrid(U16 u16Waypoint);
void T_NAV_vGridCursorWaypoint(void);
void T_NAV_vGridLastWaypoint(void);
void T_NAV_vRemoveTarget(void);
void T_NAV_vRemoveGrid(void);
void T_NAV_vTallekCursorWaypoint(void);
void T_NAV_vCircleCursorWaypoint(void);
void T_NAV_vTallekLastWaypoint(void);
void T_NAV_vCircleLastWaypoint(void);
int T_NAV_iProximitySortBoat(const void* pA, const void* pB);
int T_NAV_iProximitySortCenter(const void* pA, const void* pB);

// Track and navigation data.
void T_NAV_vStartTrack(void);
void T_NAV_vStopTrack(void);
void T_NAV_vSaveCurrentTrack(void);
void T_NAV_vClearCurrentTrack(void);
void T_NAV_vCurrentTrackAppearance(void);
TRACK* T_NAV_pGetCurrentTrackPtr(void);
U32 T_NAV_vActivateUpdateHideStatus(U32 u32Any);
void T_NAV_vExportAllNavData(void);
void T_NAV_vDoExportAllNavData(void);
void T_NAV_vExportSelectNavData(void);
void T_NAV_vDeleteAllNavData(void);
void T_NAV_vDoDeleteAllNavData(void);
void T_NAV_vWipeNav(void);
void T_NAV_vEditLastSavedRoute(void);
void T_NAV_vDeleteLastSavedRoute(void);
void T_NAV_vEditLastWaypoint(void);
void T_NAV_vDeleteLastWaypoint(void);
// The "Current Track" list of the "Nav" tab as recording is on or off.
void T_NAV_vRegisterCurrentTrackMenu(void);
// Draws the track memory warning (its layer is registered by the recording).
void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Go-to menu, info key, AIS and snapshot.
void T_NAV_vHandleGoTo_Common(BOOLEAN bCursorActive);
void T_NAV_vHandleGoTo_NavData(void);
void T_NAV_vHandleInfo(void);
void T_NAV_vAisTargetList(void);
void T_NAV_vAisCPALimit(void);
BOOLEAN T_NAV_bIsAISAvailable(void);
void T_NAV_vViewSnapshot(void);

// Hot menus of the cursor waypoint's routes and the go-to info menu.
void T_NAV_vRegister_Routes_Under_Cursor_Menu(U32 u32CurrentView, U32 u32CurrentSplit, U32 u32Index,
                                              U32 u32RouteIndex);
void T_NAV_vUnregister_Routes_Under_Cursor_Menu(U32 u32CurrentView, U32 u32CurrentSplit, S32 s32Index);
void T_NAV_vUnregister_Current_Traveling_Route_Menu(void);
void T_NAV_vUnregister_CursorTo_Waypoint_Menu(void);
BOOLEAN T_NAV_bCursorToWaypointMenuCreated(void);
void T_NAV_vActivateGoToMenu(U32 u32RoutesUsingWP);
void T_NAV_vGoToWaypointInMenu(void);
void T_NAV_vRegisterArrivalAlarms(BOOLEAN bRemove);
void T_NAV_vRemoveMarkMenu(void);
void T_NAV_vDeleteRouteMenuInSkerritMenu(const ROUTE_V3* pRoute);
// The menus the task registers when the system runs.
void T_NAV_vRegisterRunSystemMenus(void);
// The go-to menu is open (test access).
BOOLEAN T_NAV_bGoToMenuOpen(void);
