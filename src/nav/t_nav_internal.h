#pragma once
// Shared between the navigation task's own files.

#include <atomic>

#include "nav/t_nav.h"

// Step 7 of the cycle: a track point when the interval has passed and the boat has moved.
void T_NAV_vRecordCurrentTrack(POINT ptBoat, SYSTEM_STATE eCycleState);
// Reverse playback: the points recorded after the boat's position go.
void T_NAV_vTrimCurrentTrack(POINT ptBoat);
// The simulator step of the cycle; FALSE (and nothing moved) without "ISOG", "IHDG" or "IDTM".
BOOLEAN T_NAV_bSimulatorStep(POINT* pptBoat);
// Rhumb line from a to b: bearing (degrees) and distance (metres); FALSE off the plane.
BOOLEAN T_NAV_bRhumbLine(POINT a, POINT b, double* pdBearing, double* pdMetres);

#include "nav/t_nav_actions.h"

// Route navigation state (mutex 9): the drawn route line, the leg being steered and how the route
// was started.
extern POINT s_ptRoutePoint[MAX_ROUTE_POINTS];
extern S32 s_nRoutePointUsed;
extern S32 s_nRoutePointTarget;
extern ROUTE* s_pCurrentRoute;
extern BOOLEAN s_bCurrentRouteHasChanged;
extern BOOLEAN s_bCurrentRouteIsInReverse;
extern WAYPOINT s_RouteStartWaypoint;
extern S16 s_s16RouteStartWPIndex;
extern S32 s_s32MiddleWPIndex;
extern BOOLEAN s_bStartedRouteInMiddle;
extern S16 s_s16RouteWPCount;
extern BOOLEAN s_bReverse, s_bInitialTravelBackwards, s_bShortenedRoute, s_bRecalculate;
extern POINT s_ptRecalculateOrigin;
extern NAV_COMPLETION_FN s_pEndNavigationComplete;
extern S16 s_s16UnifiedRouteSave;
extern BOOLEAN s_bUnifiedTempRoute;
extern S32 s_aRoutesUnderCursor[5];
extern BOOLEAN s_bCurrentActiveRouteMenuCreated;
// Set by any task whose change may hide or show waypoints; the navigation task's timer reads it.
extern std::atomic<BOOLEAN> s_bUpdateHideStatus;
// Keys and cursor state.
extern BOOLEAN s_bCursorKeyBeep, s_bChartSnapEnable, s_bCursorMoveKeyDown, s_bOnMarkedWaypoint, s_bGoToMenu,
    s_bSonarCursorView, s_bMarkMenu;
extern U32 s_nSnapCount;
extern POINT s_ptLastSnap;
extern S32 s_lastKeyDownDirection;

namespace navact {

// A used waypoint record (waypoint, temporary or man overboard), else null.
const WAYPOINT* pWaypoint(U16 u16Slot);
// A value that exists and is valid.
bool bU32(const char (&key)[5], U32* pu);
bool bS32(const char (&key)[5], S32* ps);
bool bFloat(const char (&key)[5], float* pf);
bool bTrue(const char (&key)[5]);
// Boat ("ILAT", "ILON") and cursor ("ICLT", "ICLN") positions.
bool bBoat(POINT* pt);
bool bCursor(POINT* pt);
void vWriteU32(const char (&key)[5], U32 v, DATA_TYPE eType = D_UNKNOWN);
void vWriteS32(const char (&key)[5], S32 v);
void vWriteFloat(const char (&key)[5], double v, DATA_TYPE eType);
void vGood();
void vBad();
void vRedraw();
// The current view ("CVEW") and pane ("CVAS"; the full window for the full chart views).
LAYER_ID eView();
SPLIT_WINDOW_TYPE eSplit();
SPLIT_WINDOW_TYPE eHotSplit();
SYSTEM_STATE eState();
// A store name as text for the notes (the record's own form; see T_NAV_vSetNavUINote).
void vName(U16 u16Slot, char* pcName);
// The boat position; without a fix the error "GPS Fix required for this operation" and the bad click.
bool bFixOrRefuse(POINT* pt);
// Lists the routes through the waypoint into s_aRoutesUnderCursor and registers an entry for each.
void vRegisterRoutesOfWaypoint(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U16 u16Waypoint);
// "IRT0" to "IRT4".
FOURCHARID fccRouteSlot(U32 u32Slot);
// Removes every queued question with that statement, in any language.
void vRemoveQuestions(const char* const* pStatement);
// Bearing from a to b in degrees (0 when it cannot be had).
double dBearing(POINT a, POINT b);

}  // namespace navact

// Task copies of settings (the navigation task's own).
extern U32 s_u32CurrentLanguage;
// Read by the view task while it draws the live map.
extern std::atomic<U32> s_eCurrentMenu;
extern U32 s_u32CurrentDepthUnit;
extern U32 s_eSlotType[2];
// The live-map settings the overlays read: TRUE when the key is one of them (transparencies are
// kept as 100 minus the value).
bool T_NAV_bStoreLiveSetting(FOURCHARID id, U32 u32Value);
U32 T_NAV_u32LiveSetting(FOURCHARID id);
