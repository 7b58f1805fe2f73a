#pragma once
// Navigation task (stand-in: the start-up installation of its raster symbols, the services the
// views and keys rely on, and what the store calls when an item it names goes away: the keys
// naming it become none, a waypoint leaves the route being navigated; no hot menu is registered
// yet, so there is none to remove).

#include "base/u_nav_twr.h"
#include "view/u_view.h"

// Installs pattern table 49 and the navigation symbol bitmap tables 4, 5 and 8 to 12 in the
// raster graphics library.
void T_NAV_vInit(void);
// True for the chart instrument views; UNKNOWN_VIEW means the current view.
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID eView);
// Removes the snapshot preview shown over a chart, when one is shown.
void T_NAV_vUnRegisterSnapshotPreviewLayer(void);
// Clears the flag that a go-to menu is open (none is opened yet).
void T_NAV_vClearGoToMenu(void);
// True once a GPS receiver has been detected since start (never, until GPS input exists).
BOOLEAN T_NAV_bGPSDetected(void);
// True when the cursor of that view and pane (-3 = current) belongs to a perspective chart pane
// (never, until the 3D chart view exists).
BOOLEAN T_NAV_bIsMySkyViewCursorView(S32 s32View, S32 s32Pane);

// The route being navigated (nothing is navigated yet: it stays empty).
extern ROUTE s_CurrentRoute;
// The cursor waypoint becomes u16Waypoint ("ICWP").
void T_NAV_vUpdateCursorWaypoint(U16 u16Waypoint);
// Target and grid waypoints removed ("ITWP", "IGWP" none), without a key click.
void T_NAV_vRemoveTargetNow(void);
void T_NAV_vRemoveGridNow(void);
// Hot menus of the last waypoint, the cursor-to-waypoint action and the last saved route.
void T_NAV_vUnregister_Last_Waypoint_Menu(void);
void T_NAV_vUpdateCursorToWaypointMenuRegistration(void);
void T_NAV_vUnregister_Last_Saved_Route_Menu(void);
// A deleted waypoint leaves the route being navigated: its first occurrence among points 1 on
// (never point 0) is removed. Takes mutex 9.
void T_NAV_vUpdateCurrentRouteArray(U16 u16Waypoint);
