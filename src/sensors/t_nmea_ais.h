#pragma once
// The AIS target pool of the NMEA task: closest-approach values, time-outs, the collision test,
// accessors for the navigation screens and overlays and the navigation cycle's AIS scan. Unless a comment
// says otherwise the caller holds RES_AIS_DATA (mutex 68).

#include "base/gp_navig.h"
#include "runtime/types.h"
#include "sensors/u_ais.h"

// Seconds without a message after which a target is dropped.
constexpr U32 AIS_TARGET_TIMEOUT_S = 960;

extern AISPOOL s_aAisDB;

// Recomputes CPA and TCPA of every target against the own boat ("ISOG", "IHDG" or "IHDC",
// "ILAT", "ILON"); nothing changes without them.
void T_NMEA_vAisCalculateCollisionValue(void);
// The same for entry nIndex alone, after a message changed that target: against the own motion
// of the last whole-pool pass while there is one (the next fix brings it up to date).
void T_NMEA_vAisCalculateCollisionValueOf(S32 nIndex);
// After a position fix: the whole pool, unless the own values are those of the last whole-pool
// pass (then every target is up to date already).
void T_NMEA_vAisOwnFixCollisionValues(void);
// Removes the target when "IDTM" is AIS_TARGET_TIMEOUT_S or more past its last message and
// records the removal for T_NMEA_vAisFlushRemovals; true when it was removed.
BOOLEAN T_NMEA_bAisCheckTimeout(ais_DeviceInfo* pAisInfo, U32 nIndex);
// True when the target is a collision risk under "SCPA" and "STCP".
BOOLEAN T_NMEA_bAisHasAlarm(const ais_DeviceInfo* pAisInfo);
// Entry nIndex while it is below NumOfTargets.
BOOLEAN T_NMEA_bScanAisPoints(U32 nIndex, ais_DeviceInfo** ppAisInfo);
// A target dropped from the pool leaves the AIS target list of the edit screens
// (T_NAV_vDeleteTargetListIndex, handed down by T_NAV_EDIT_vRegisterHooks before any task starts).
// Unset, nothing.
void T_NMEA_vSetTargetRemovedHook(void (*pfnRemoved)(U32 nMMSI, U32 nIndex));
// Hands down what lower folders ask of the NMEA task (the waypoint store's AIS scan, the factory
// test's internal GPS) and registers the NMEA task's own hooks. Main calls it before any task starts.
void T_NMEA_vRegisterHooks(void);
U32 T_NMEA_u32GetAisNumOfTargets(void);
// The lowest index holding the MMSI, or -1. Takes RES_AIS_DATA itself.
S32 T_NMEA_s32GetAisIndex(U32 nMMSI);
// The ship type text in language nLang; pShipTypeStr holds AIS_SHIP_TYPE_TEXT_SIZE bytes.
constexpr U32 AIS_SHIP_TYPE_TEXT_SIZE = 56;
void T_NMEA_vGetShipTypeStr(U32 nShipType, U32 nLang, char* pShipTypeStr);
// Dead reckoning in Mercator metres: speed in knots, course in degrees, time in minutes.
void T_NMEA_vCalFuturePos(const POINT* ptCurPointMM, POINT* ptFuturePointMM, double dSpeed, double dCog,
                          double dTimeMin);
// Great-circle distance in the unit the CPA limit "SCPA" is compared with.
void T_NMEA_vCalculateDistance(const POINT* pFrom, const POINT* pTo, double* pdDistance);

// Tells the target list of the navigation screens about the removals recorded since the last
// call. The caller must NOT hold RES_AIS_DATA: the list takes RES_NAV_EDIT before it.
void T_NMEA_vAisFlushRemovals(void);
