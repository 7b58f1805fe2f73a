#pragma once
// Navigation task (stand-in: the start-up installation of its raster symbols, and the services
// the views and keys rely on).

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
// The name of waypoint nIndex, at most u32Size bytes with its end (empty until the waypoint
// store exists).
void T_NAV_vCopyWaypointName(U32 nIndex, char* pName, U32 u32Size);
// True when the cursor of that view and pane (-3 = current) belongs to a perspective chart pane
// (never, until the 3D chart view exists).
BOOLEAN T_NAV_bIsMySkyViewCursorView(S32 s32View, S32 s32Pane);
