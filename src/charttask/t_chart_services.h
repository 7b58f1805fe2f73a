#pragma once
// Small services of the chart task: the GPS check behind the "No GPS" notes, the chart rotation of
// the orientation setting, the speed ranges of auto zoom, the auto-range zoom level, the temporary
// chart declutter and the registration flags of the overlay transparency item.

#include "graphics/g_types.h"
#include "runtime/types.h"

enum GPS_STATE : U8 {
    GPS_STATE_NONE = 0,
    GPS_STATE_NO_RECEIVER = 1,
    GPS_STATE_NO_FIX = 2,
    GPS_STATE_FIX = 3,
};

// Reads the boat's position and heading and advances the GPS state; FALSE only without "IPFI".
BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading);
GPS_STATE T_CHART_eGPSState(void);
// Where the chart is drawn while no GPS receiver is known ("IPFI" missing): the position when one
// is there ("ILAT", "ILON"), else the last position a receiver gave ("SLAT", "SLON"), else the
// unit's default position, where its simulator starts ("SNLT", "SNLN"). FALSE when none is known.
BOOLEAN T_CHART_bPositionWithoutReceiver(S32* pnLat, S32* pnLon);
// Whether the unit is still looking for its GPS receiver (the NMEA task's scan of the receiver's
// baud rates until a sentence or the end of its acquisition period, T_NMEA_bSearchingForReceiver,
// handed down by T_NMEA_vRegisterHooks before any task starts). Meanwhile a missing fix indicator
// is not counted towards "No GPS Receiver Connected": no receiver can be said to be missing before
// it was looked for. Unset, FALSE.
void T_CHART_vSetReceiverSearchHook(BOOLEAN (*pfnSearching)(void));
// Chart rotation in whole degrees for "SCOR".
S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive);
// Once per render tick: TRUE when the speed has settled in a neighbouring range.
BOOLEAN T_CHART_bCrossSpeedRange(void);
S32 T_CHART_s32GetSpeedRange(float fSpeedOverGroundMPH);
// 0, or 13 to 15 for the speed ranges 1 to 3.
S32 T_CHART_s32GetAutoZoomScale(void);
// The zoom level at which boat and waypoint fit a window of xSize x ySize pixels.
S32 T_CHART_sGetAutoRangeScale(POINT* pptBoatMM, POINT* pptWaypoint, U32 xSize, U32 ySize);
// The declutter hot action and its end; the chart task ends it when its time-out fires.
void T_CHART_vChartDeclutter(void);
void T_CHART_vChartDeclutterHandleZoom(void);
BOOLEAN T_CHART_bChartDeclutterActive(void);
BOOLEAN T_CHART_bSetTransparencyRegister(BOOLEAN bRegister, BOOLEAN bRight);
BOOLEAN T_CHART_bTransparencyRegistered(BOOLEAN bRight);
// Forgets everything latched since the start (tests).
void T_CHART_vResetServices(void);
