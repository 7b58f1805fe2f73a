#pragma once
// Stand-in until the alarm and tone tasks are built: the records a task mails to raise and clear
// an alarm, and the tone patterns such a record names.

#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/types.h"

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
    U32 u32NumPulses;  // 1 to 5
    S32 s32RepeatCount;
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

typedef void (*ALARM_CALLBACK)(void);

// CMD_ID_SET_ALARM or CMD_ID_SET_EXT_ALARM. Texts and tones are referenced, not copied: they must
// outlive the alarm.
struct ALARM_SET_MESSAGE {
    GENERIC_MESSAGE header;
    ALARM_PRIORITY Priority;
    BOOLEAN bExtended;
    const ICON* pLeftIcon;
    const ICON* pRightIcon;
    const char* pMessageString;
    const char* pLeftChoice;
    const char* pRightChoice;
    ALARM_CALLBACK pFunctionCbLeftKeyAction;
    ALARM_CALLBACK pFunctionCbRightKeyAction;
    TONE_SEQUENCE InitialToneID;
    const TONE_BURST* pInitialCustomTone;
    TONE_SEQUENCE ReminderToneID;
    const TONE_BURST* pReminderCustomTone;
    ALARM_CALLBACK pFunctionAlarmCancel;
};

// CMD_ID_CLEAR_ALARM.
struct ALARM_CLEAR_MESSAGE {
    GENERIC_MESSAGE header;
    ALARM_PRIORITY Priority;
};
