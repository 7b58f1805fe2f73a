#pragma once
// The alarm task ("TALR", mailbox 20): collects the alarms of the whole system, one per
// ALARM_PRIORITY slot, shows the most important one as a banner or a choice dialog over every
// view, sounds its tones through the tone task and removes it when the user presses a key.
// It also hosts the countdown timer, whose expiry is itself an alarm.

#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/types.h"
#include "sensors/t_tone.h"

struct WINDOW_SPECIFICATION;

enum ALARM_PRIORITY : S32 {
    ALARM_PRIORITY_NONE = -1,
    MOST_SERIOUS_ALARM = 0,
    HARDWARE_FAULT_ALARM = 1,
    SOFTWARE_FAULT_ALARM = 2,
    DEPTH_ALARM = 3,
    REMOTE_DEPTH_ALARM = 4,
    LOW_BATTERY_ALARM = 5,
    DOWNRIGGER_DEPTH_ALARM = 6,
    NAV_OFF_COURSE_ALARM = 7,
    NAV_IP_OFFCOURSE_ALARM = 8,
    NAV_PAST_WAYPOINT_ALARM = 9,
    NAV_ARRIVAL_ALARM = 10,
    NAV_IP_ARRIVAL_ALARM = 11,
    NAV_DRIFT_ALARM = 12,
    NAV_UI_ALARM = 13,
    GATEWAY_UI_ALARM = 14,
    AIS_CPA_ALARM = 15,
    BAROMETER_FAILURE_ALARM = 16,
    ATMOSPHERIC_PRESSURE_RISING_ALARM = 17,
    ATMOSPHERIC_PRESSURE_FALLING_ALARM = 18,
    WEATHER_LINK_ALARM_HARDWARE_FAILURE = 19,
    WEATHER_LINK_ALARM_CHECK_ANTENNA = 20,
    WEATHER_LINK_ALARM_NVN_CLEAR_SUCCESS = 21,
    WEATHER_LINK_ALARM_NVN_CLEAR_FAILURE = 22,
    BAROMETER_BATTERY_LOW_ALARM = 23,
    AUX_WATER_TEMPERATURE_ALARM = 24,
    WATER_TEMPERATURE_ALARM = 25,
    REMOTE_AUX_WATER_TEMPERATURE_ALARM = 26,
    REMOTE_WATER_TEMPERATURE_ALARM = 27,
    HEADING_LOST_ALARM = 28,
    WATER_TEMP_LOST = 29,
    ACCESSORY_LOST_ALARM = 30,
    TIMER_ALARM = 31,
    VOLTAGE_LOW_WARNING = 32,
    VOLTAGE_HIGH_WARNING = 33,
    LEAST_IMPORTANT_ALARM = 34,
    NUMBER_OF_SUPPORTED_ALARMS = 35
};

typedef void (*ALARM_CALLBACK)(void);

// CMD_ID_SET_ALARM (a banner any key dismisses) or CMD_ID_SET_EXT_ALARM (two choices on the
// cursor pad), mailed to "TALR" at priority 3. The alarm task copies the texts (cut to
// ALARM_TEXT_BYTES) and the custom bursts when it stores the alarm, so they need only outlive the
// message. The callbacks run in the alarm task with the alarm list locked: they must not wait
// for the alarm task.
struct ALARM_SET_MESSAGE {
    GENERIC_MESSAGE header;
    ALARM_PRIORITY Priority;     // 0 to 34; anything else is refused
    BOOLEAN bExtended;           // set by the alarm task from the command
    const ICON* pLeftIcon;       // not drawn
    const ICON* pRightIcon;      // not drawn
    const char* pMessageString;  // in the current language; null draws nothing
    const char* pLeftChoice;
    const char* pRightChoice;
    ALARM_CALLBACK pFunctionCbLeftKeyAction;
    ALARM_CALLBACK pFunctionCbRightKeyAction;
    TONE_SEQUENCE InitialToneID;  // played once, when first shown
    const TONE_BURST* pInitialCustomTone;
    TONE_SEQUENCE ReminderToneID;  // repeated while shown
    const TONE_BURST* pReminderCustomTone;
    ALARM_CALLBACK pFunctionAlarmCancel;  // dismissed by a key, replaced in its slot, or refused
};

// CMD_ID_CLEAR_ALARM; a Priority of -1 or of a free slot changes nothing.
struct ALARM_CLEAR_MESSAGE {
    GENERIC_MESSAGE header;
    ALARM_PRIORITY Priority;
};

// Bytes kept of each alarm text, its terminator included (two zero bytes for wide text).
constexpr U32 ALARM_TEXT_BYTES = 256;

void T_ALARM_vMain(void);

// Mail to the alarm task ("TALR"); false when it is absent. The set request's texts are in the
// current language; pCancel may be null.
BOOLEAN T_ALARM_bRaise(ALARM_PRIORITY ePriority, const char* pText, TONE_SEQUENCE eInitialTone,
                       TONE_SEQUENCE eReminderTone, ALARM_CALLBACK pCancel);
BOOLEAN T_ALARM_bClear(ALARM_PRIORITY ePriority);

// The slot shown, -1 when none. Takes the alarm list lock.
ALARM_PRIORITY T_ALARM_eShownAlarm(void);
// Number of stored alarms. Takes the alarm list lock.
U32 T_ALARM_u32AlarmCount(void);
// Copies the shown alarm's text (its stored copy) into pOut, at most size bytes, terminated;
// false when no alarm with a text is shown. Takes the alarm list lock.
BOOLEAN T_ALARM_bShownText(char* pOut, U32 size);

// Render callback of ALARM_LAYER; runs in the view task.
void vDrawCurrentAlarm(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);

// The countdown timer. Its state is locked by RES_ALARM, so the menu, info, view and alarm tasks
// may call these.
void T_ALARM_vInitTimer(void);   // menu action "Timer Setup"
void T_ALARM_vStartTimer(void);  // menu action "Start Timer"
void T_ALARM_vClearTimer(void);  // menu action "Stop Timer", and "Clear" in the expiry dialog
// Called once a second by the info task: counts down, raises the expiry, ends an unanswered one.
void T_ALARM_vCheckTimer(void);
void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
// The millisecond counter the timer runs on; null restores the free-running one. For tests.
void T_ALARM_vSetTimerClock(U32 (*pfnNow)(void));

// Countdown timer state as the dialogs show it.
struct ALARM_TIMER_STATE {
    U32 u32Duration;  // seconds
    U32 u32Hours, u32Minutes, u32Seconds;
    BOOLEAN bLaunched;     // running
    BOOLEAN bToConfirm;    // expired, the expiry dialog waits
    BOOLEAN bDisplayed;    // the set-up dialog is open
    BOOLEAN bExitWarning;  // the set-up dialog asks "Save Changes?"
    U32 u32Highlight;      // TIMER_ITEM
    U32 u32ConfirmSeconds;
};
ALARM_TIMER_STATE T_ALARM_sTimerState(void);
