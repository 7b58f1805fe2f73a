#pragma once
// The records of the mail to the alarm task ("TALR", sensors/t_alarm.h) and of the tones it and the
// tone task ("TTON", sensors/t_tone.h) play: every folder that raises an alarm mails them.

#include "runtime/message.h"
#include "runtime/types.h"

typedef struct tag_ICON ICON;  // graphics/g_types.h

struct TONE_FREQUENCY {
    float fHigh;
    float fNormal;
    float fLow;
};

struct TONE_PULSE {
    TONE_FREQUENCY sFreq;
    TICKS ticksToneDuration;
    TICKS ticksSpaceDuration;
};

struct TONE_BURST {
    U32 u32NumPulses;    // 1 to 5
    S32 s32RepeatCount;  // 0 or less: repeats until another burst replaces it
    TONE_PULSE tone[5];
    TICKS ticksSpaceBetweenBurstDuration;
};

enum TONE_SEQUENCE : U32 {
    TONE_USE_CUSTOM = 0,
    TONE_TEST = 1,
    TONE_START = 2,
    TONE_KEYCLICK_GOOD = 3,
    TONE_KEYCLICK_BAD = 4,
    TONE_LARGE_FISH = 5,
    TONE_MEDIUM_FISH = 6,
    TONE_SMALL_FISH = 7,
    TONE_GENERAL_ALERT = 8,
    TONE_ALARM_ALERT = 9,
    NUM_STANDARD_TONES = 10
};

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
