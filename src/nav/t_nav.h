#pragma once
// Navigation task (mailbox 16, "TNAV"): its start-up and message loop, the one-second navigation
// cycle with the simulated boat, current-track recording, the busy notice and the scale bars (the
// view predicates are view/t_nav_view.h's). Store and navigation-state changes happen under mutex 9
// (RES_NAV_DATA).

#include "base/u_nav_twr.h"
#include "nav/t_nav_main.h"
#include "navstore/t_nav_twr.h"
#include "runtime/message.h"
#include "runtime/system_state.h"
#include "view/t_nav_view.h"
#include "view/u_view.h"

// The start-up of the task, called once by T_NAV_vMain before the loop.
void T_NAV_vInit(void);
// Installs pattern table 49 and the navigation symbol bitmap tables 4, 5 and 8 to 12 in the
// raster graphics library (the last step of the start-up).
void T_NAV_vRegisterNavBitmaps(void);
// Handlers of the loop, one call each as the loop makes it.
void T_NAV_vHandleMessage(MsgHeader* pMsg);
void T_NAV_vHandleRunSystem(void);
void T_NAV_vHandleResetPos(void);
// Registers the chart and pilot-book split view while a card carries a pilot book, removes it
// (leaving for the chart view when it is shown) when none does.
void T_NAV_vRegisterHTMLView(bool bAvailable);
// Shows the format notice, erases the navigation folders, shuts the other tasks down (view and
// display excepted) and ends the process with status 5.
[[noreturn]] void T_NAV_bWipeFlash(void);
// Long go-to press: man overboard at the boat, unless one exists.
void T_NAV_vStartMOB(void);
// Starts the one-second timer once (at the first GPS detection).
void T_NAV_vStartUpdateTimer(void);
// Restarts the auto-zoom restore timer (5 s, one shot).
void T_NAV_vRestoreAutoZoom(void);

// The one-second cycle (semaphore SEMA_TIMER_NAV).
void T_NAV_vHandleUpdateTimer(void);
// The cycle's AIS scan: drops timed-out targets (looking at the same index again after a
// removal), raises and clears each target's alarm, then tells the target list of the removals.
// Takes RES_AIS_DATA itself; the caller must not hold it.
void T_NAV_vCheckAisAlarms(void);
// Moves the simulated boat by the time since its previous move.
void T_NAV_vUpdateBoatPosition(void);
// Distance to go plus the legs after the current one (the legs whose two waypoints exist).
float T_NAV_vCalcDistanceToFinalWpt(float fDistanceToGo, U32 u32NavIndex);
// "IDEP" in centimetres (limited to 655.35 m), 0 without a valid depth.
U16 T_NAV_u16GetDepth(void);
// Logs the ring entries from u16FirstNew on to the current-track log; mutex 9 held.
void T_NAV_vAddCurrentTrackPointsToNVRAM(U16 u16FirstNew);

// "ICBH" (bearing, degrees) and "ICBD" (rhumb-line distance, metres) from the boat to the cursor.
void T_NAV_vUpdateCursorDistAndBearing(POINT ptBoat, POINT ptCursor);
// Rhumb-line distance in metres between two Mercator points; 0 off the plane.
float T_NAV_fDistanceBetweenPoints(POINT pt1, POINT pt2);

// (Re)starts the simulated receiver and boat at "SNLN"/"SNLT" (or the default start).
void T_NAV_vInitSimulation(void);
// Menu action: the cursor becomes the simulation start.
void T_NAV_vSetBoatSimulationStartPosition(void);

// Busy notice of long store operations. T_NAV_vStartBusy sleeps the caller one second so the
// notice is on screen before the work starts.
void T_NAV_vStartBusy(void);
void T_NAV_vStopBusy(void);
void T_NAV_vRefreshBusy(void);
BOOLEAN T_NAV_bIsBusyNotice(void);
void T_NAV_vSetBusyNotice(BOOLEAN notice);
// Layer draw functions (view task).
void T_NAV_vBusyNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_NAV_vBusyFormatNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// One row of scale-bar lengths: the texts of the three divisions, the unit and the metres of the
// first division.
struct SCALE_BAR_LENGTHS {
    const char* sNumber;
    const char* sNumber2;
    const char* sNumber3;
    const char* const* sUnits;
    U32 nMeters;
};
// The row of a chart scale (8 to 25; a scale outside is taken as the nearest end, with a log
// line) for the distance unit in use. Never null.
const SCALE_BAR_LENGTHS* T_NAV_pGetScaleBarLengths(S32 s32ChartScale);
// True once a GPS receiver has been detected since start.
BOOLEAN T_NAV_bGPSDetected(void);
// SEMA_GPS_DETECTED: registers the chart views, data boxes, tabs, menu items, hot items, the GO TO
// and MARK keys and the one-second timer; once-only steps are skipped on later calls.
void T_NAV_vHandleGPSDetected(void);
// Registers (or removes) the chart-plus-sonar split views for the transducer.
void T_NAV_vEnableSonarDisplays(BOOLEAN bEnable, U32 u32Transducer);
// Registers or removes the perspective views for the chart source in use.
void T_NAV_vRefreshSkyViewsViews(void);
// Menu action: opens the saved-track defaults screen.
void T_NAV_vTrackDefaults(void);
// The task's copy of the chart source (CHART_SOURCE_MODE), and whether a fishing-spot card was found.
extern U32 s_eCurrentMapSource;
extern BOOLEAN s_bLurecastAvailable;
// True while a man-overboard waypoint exists.
BOOLEAN T_NAV_bIsMOBInProgress(void);

// The simulated boat.
struct BOAT_DESCRIPTOR {
    double fHeadingDegrees;
    float fSpeedMetresPerSecond;
    float fSpeedLimitMetresPerSecond;
    float fTurnGain;
    float fRudderAngle;
    float fAccelerationMetresPerSecondPerSecond;
    struct {
        double x, y;
    } CurrentPositionDoubleMM;
};

struct SIMULATION_STEP {
    float fAcceleration;
    float fSpeedLimit;
    POINT ptAimpoint;
};

// Navigation state (mutex 9). The route being navigated, s_CurrentRoute, is declared with the store
// (navstore/t_nav_twr.h), which compares it with saved routes.
extern TRACK s_CurrentTrack;
extern U16 s_u16MOBWaypoint;
extern POINT s_ptOWT;
extern U32 s_u32TimeOWT;
extern U32 s_u32NavStartTime;
extern float s_fDistTraveled;
extern BOOLEAN s_bTrackEnable;
extern BOOLEAN s_bAddPowerOnGapPoint;
extern BOOLEAN s_bTrackingMemoryWarning;
extern BOOLEAN s_bTrackingMemoryWarningDisplayed;
extern U8 s_u8TrackingMemoryWarningTime;
extern U32 s_nTrackTickCounter;
extern SYSTEM_STATE s_eCurrentState;
extern BOOLEAN s_bInIceMode;
extern BOAT_DESCRIPTOR s_BoatDescriptor;
extern POINT s_ptSimulationStart;
extern POINT s_ptAbsoluteAimPoint;
extern U32 s_u32IndexInAimpointList;
extern BOOLEAN s_bSimulatingSquare;
extern U32 s_u32ZoomKeyDownTime;
extern const SIMULATION_STEP s_BoatSimulatorAimPoints[4];

// Removes the snapshot preview shown over a chart, when one is shown.
void T_NAV_vUnRegisterSnapshotPreviewLayer(void);
// Clears the flag that a go-to menu is open (none is opened yet).
void T_NAV_vClearGoToMenu(void);
// The cursor waypoint becomes u16Waypoint ("ICWP").
void T_NAV_vUpdateCursorWaypoint(U16 u16Waypoint);
// Target and grid waypoints removed ("ITWP", "IGWP" none), without a key click.
void T_NAV_vRemoveTargetNow(void);
void T_NAV_vRemoveGridNow(void);
// Hot menus of the last waypoint, the cursor-to-waypoint action and the last saved route.
void T_NAV_vUnregister_Last_Waypoint_Menu(void);
void T_NAV_vUpdateCursorToWaypointMenuRegistration(void);
// First registrations of the hot lists of the last waypoint, the last saved route and the route
// being travelled, as their keys appear.
void T_NAV_vRegister_Last_Waypoint_Menu(void);
void T_NAV_vRegister_Last_Saved_Route_Menu(void);
void T_NAV_vRegister_Current_Traveling_Route_Menu(void);
void T_NAV_vUnregister_Last_Saved_Route_Menu(void);
// A deleted waypoint leaves the route being navigated: its first occurrence among points 1 on
// (never point 0) is removed. Takes mutex 9.
void T_NAV_vUpdateCurrentRouteArray(U16 u16Waypoint);
