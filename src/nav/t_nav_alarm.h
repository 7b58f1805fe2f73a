#pragma once
// Navigation alarms (off course, drift, past waypoint, arrival, AIS closest approach) and the
// navigation error and note popups, all shown by the alarm task ("TALR"). The update functions
// run in the navigation task; the acknowledgement callbacks run in the alarm task and only write
// single flags (the AIS one takes RES_AIS_DATA). Without "TALR" nothing is sent, but the flags
// change as if it had been.

#include "runtime/types.h"
#include "sensors/t_alarm.h"
#include "sensors/u_ais.h"

typedef void (*NAV_COMPLETION_FN)(void);
// The route's arrival step: moves on to the next leg (or ends the navigation) and then calls the
// completion it was given.
typedef void (*NAV_ARRIVAL_FN)(NAV_COMPLETION_FN pComplete);

void T_NAV_ALARM_vInit(void);
// Once per navigation cycle with its conditions; also runs the note countdown.
void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival,
                         NAV_ARRIVAL_FN pArrivalFunction);
// Once per AIS target and cycle; the caller holds RES_AIS_DATA. The text names the MMSI whole.
void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, ais_DeviceInfo* pAisInfo);
// The set message for NAV_OFF_COURSE_ALARM, NAV_PAST_WAYPOINT_ALARM, NAV_ARRIVAL_ALARM,
// NAV_DRIFT_ALARM and AIS_CPA_ALARM (pMessageString is used for the last only; the message
// carries its own copy); other ids send nothing.
void T_NAV_vSetAlarm(ALARM_PRIORITY AlarmPriority, const char* pMessageString);
void T_NAV_vClearAlarm(ALARM_PRIORITY AlarmPriority);

// Acknowledgement callbacks (alarm task).
void T_NAV_vOffCourseAlarmCancelled(void);
void T_NAV_vDriftAlarmCancelled(void);
void T_NAV_vPastWaypointAlarmCancelled(void);
void T_NAV_vArrivalAlarmCancelled(void);
// Marks every AIS target whose alarm is active as acknowledged; takes RES_AIS_DATA.
void T_NAV_vAisAlarmCancelled(void);
// Completion callbacks handed to the arrival step.
void T_NAV_vPastWaypointAlarmCancelledComplete(void);
void T_NAV_vArrivalAlarmCancelledComplete(void);

// Popups in slot NAV_UI_ALARM. A text argument is a 27-language text; its current language's
// entry is used. Each note message carries its own copy of its text.
void T_NAV_vSetNavUIError(const char* const* pMessageText);
void T_NAV_vClearNavUIError(void);
// The parameter takes the place of the template's first "{...}" (dropped when sParam is null);
// bParamWyptName tells that sParam is a waypoint name as the record stores it. Countdown 5.
void T_NAV_vSetNavUINote(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName);
void T_NAV_vSetNavUINoteWithTimeout(const char* const* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN bParamWyptName);
void T_NAV_ALARM_vSetNavUIRawNote(const char* pString);
void T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(const char* pString, S32 nUINoteCountdown);
void T_NAV_vUIErrorCancelled(void);
void T_NAV_vUINoteCancelled(void);

// Test access to the module state.
struct NAV_ALARM_STATE {
    BOOLEAN bOffCourseActive, bOffCourseCleared, bDriftActive, bDriftCleared;
    BOOLEAN bPastWaypointActive, bArrivalActive, bArrivalFunctionCalled;
    U32 nTick, nArrivalExpires;
    BOOLEAN bUIErrorActive;
    S32 nUINoteCount, nUINoteCountdown;
};
NAV_ALARM_STATE T_NAV_ALARM_sState(void);
