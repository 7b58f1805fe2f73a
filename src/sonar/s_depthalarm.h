#pragma once
// The shallow-water depth alarm, raised and cleared through the alarm task ("TALR"). Called by the
// process task after every depth update; the alarm task calls the cancel callbacks.

#include "runtime/alarm_message.h"
#include "runtime/types.h"

enum DEPTH_SOURCE : U32 { DEPTH_SOURCE_LOCAL_DEPTH = 0, DEPTH_SOURCE_REMOTE_DEPTH = 1 };
enum DEPTH_ALARM_STATE : U32 {
    DEPTH_ALARM_ACTIVE = 0,
    DEPTH_ALARM_MANUALLY_CANCELLED = 1,
    DEPTH_ALARM_CLEARED = 2
};

extern const TONE_BURST g_tDepthAlarmTone;
extern const TONE_BURST g_tDepthAlarmReminderTone;

void S_DEPTHALARM_vInitDepthAlarms(void);
// Depths and set points in metres; a set point of 0 turns the alarm off. Raises the alarm at or
// above the set point (unless the user cancelled it), clears it once the depth is more than 10 ft
// deeper or 5 s have passed since the last shallow reading.
void S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                       float fAlarmSetPoint);
// Shallow and deep set points sharing one alarm per source: each set point raises and clears only
// the alarm it raised.
void S_DEPTH2ALARM_vCompareNewDepthAgainstAlarmSetPoint(DEPTH_SOURCE eDepthSource, float fCurrentDepth,
                                                        float fShallowAlarmSetPoint,
                                                        float fDeepAlarmSetPoint);
// Mails the set (DEPTH_ALARM_ACTIVE) or clear message of the source's alarm slot; pAlarmMsg is a
// 27-language text, null for the default. Nothing when "TALR" is absent.
void vPostDepthAlarmMessage(DEPTH_SOURCE eDepthSource, DEPTH_ALARM_STATE AlarmState,
                            const char* const* pAlarmMsg);
void vAlarmCancelledCallback(void);
void vRemoteAlarmCancelledCallback(void);
