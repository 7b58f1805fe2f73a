/*
 * Turns the raw readings of two water temperature sensors into Celsius values in the database and
 * raises an alarm when a setpoint is reached. T_TEMP_vMain first runs vStartUp, which claims the
 * mailbox, waits for a first reading and subscribes to the settings, then works through its
 * messages one at a time. An accepted reading passes through conversion, discovery, publishing and
 * the alarm check in that order, because the last two depend on which sensors have been found. In
 * demo mode an arriving reading merely clocks a simulated sweep. Each sensor has its own control
 * block, used by the task alone.
 */
#include "sensors/t_temp.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "menu/t_info.h"
#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "sensors/t_alarm.h"
#include "texts/u_text_sensors.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"

namespace {

// Working state of one sensor. fTemperature, the alarm window and the hysteresis are in Celsius
// whatever the display units, while fCalibration is in the units held by eUnits; T_TEMP_bConvert
// brings the two together.
struct TEMP_SENSOR_CONTROL {
    U32 u32Source;
    BOOLEAN bSensorFound;
    BOOLEAN bMenusUp;
    BOOLEAN bAlarmEnabled;
    U8 u8SensorType;
    U32 u32RawCounts;
    UNIT_TYPE eUnits;
    FOURCHARID fcidInfoItem;
    FOURCHARID fcidAlarmItem;
    FOURCHARID fcidCalibrationItem;
    float fTemperature;
    float fAlarmSetpoint;
    float fCalibration;
    float fAlarmHysteresis;
    float fAlarmWindow;
    const char* const* pString;
    // Timeout of the raw entry, with 0 standing for none.
    U32 u32AdcTimeOut;
    // Place in the demo sweep, 0 to 479.
    U16 u16SimPosition;
    TEMP_ALARM_STATE eTempAlarmState;
};

// Half a degree Fahrenheit expressed in Celsius (0.5 / 1.8), because the alarm compares Celsius
// values.
constexpr float kFahrenheitStep = 0.2777778f;
constexpr float kCelsiusStep = 0.5f;
constexpr U32 kStartDelayMs = 5000;

// Only the temperature task touches these, apart from the found flags, which others may ask for.
TEMP_SENSOR_CONTROL s_sTempControl[2];
std::atomic<bool> s_abFound[2] = {{false}, {false}};
BOOLEAN s_bPOS_mode = FALSE;
BOOLEAN s_bStartDelayComplete = FALSE;
BOOLEAN s_bShutdown = FALSE;
U32 s_StartTimeStamp = 0;
U32 nInitializedCount = 0;
std::atomic<U32 (*)(void)> s_pfnNow{H_TICK_u32ReadFreeRunningTimerInMilliSeconds};

// One range serves both units, which is why vUnitsChanged clamps a converted offset to the same 10
// degrees.
const MENU_LIMITS kOffsetLimits[] = {{U_NONE, -10.0f, 10.0f, 0.5f}};
const MENU_LIMITS kAlarmLimits[] = {
    {U_FAHRENHEIT, 32.0f, 120.0f, 1.0f}, {U_CELSIUS, 0.0f, 50.0f, 1.0f}, {U_NONE, 0.0f, 50.0f, 1.0f}};

float fStepOf(UNIT_TYPE units) {
    return units == U_FAHRENHEIT ? kFahrenheitStep : kCelsiusStep;
}

// Puts a sensor back to not found, with no calibration and its alarm off. The two demo sweeps
// start at different positions, so the simulated sensors do not show the same temperature.
void vInitSensor(U32 s) {
    TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    c = {};
    c.u32Source = s;
    c.u8SensorType = (U8)s;
    c.eUnits = U_CELSIUS;
    c.fcidInfoItem = s == 0 ? FCC("ITMT") : FCC("ITMS");
    c.fcidAlarmItem = FCC("SATM");
    c.fcidCalibrationItem = FCC("SCAT");
    c.fAlarmHysteresis = kCelsiusStep;
    c.fAlarmWindow = kCelsiusStep;
    c.pString = Sensors_Temperature;
    c.u16SimPosition = s == 0 ? 34 : 0;
    c.eTempAlarmState = INITIAL_STATE;
}

// The sensor whose value also goes out as ITMP and whose alarm sounds: sensor 0 once it is found,
// else sensor 1. With neither found the answer is 0, so the result is a valid index in any case.
U32 primarySensor() {
    if (s_sTempControl[0].bSensorFound) return 0;
    if (s_sTempControl[1].bSensorFound) return 1;
    return 0;
}

// Start-up passes P_DEFAULT_SETTING here; a reset message or the change into demo mode passes
// P_NORMAL. The alarm default of 0 means off, see vSetSetpoint.
void vWriteDefaults(U32 priority) {
    U32 lns = 0;
    // A missing SLNS leaves lns at 0, so the model alone then decides the units.
    const bool bCelsius = (H_DATABASE_bFetchU32(FCC("SLNS"), &lns) && lns == 1) || !MODEL_bDomesticModel();
    static const U32 kDomesticUnits[] = {U_FAHRENHEIT};
    H_DATABASE_vCheckForValidUnits(FCC("SUTE"), kDomesticUnits, 1, U_FAHRENHEIT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUTE"), bCelsius ? U_CELSIUS : U_FAHRENHEIT, priority, D_UNITS,
                                    nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SATM"), 0.0f, priority, D_TEMPERATURE, Sensors_Temp_Alarm,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SATX"), 0.0f, priority, D_TEMPERATURE, Sensors_Temp_Alarm,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SCAT"), 0.0f, priority, D_FLOAT, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SCAX"), 0.0f, priority, D_FLOAT, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SFTM"), FALSE, priority, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("IFTS"), FALSE, priority, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("IFTA"), FALSE, priority, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void vInitializeMenus() {
    // Both sensors can get here through vFound. The count lets the first one in and turns the
    // second away, so the menus are registered once.
    if (nInitializedCount++) return;
    U_MENU_bRegisterMainSliderMenu(Sensors_Temp_Offset, Setup, MENU_TEMP_OFFSET, FCC("SCAT"), kOffsetLimits,
                                   nullptr, nullptr, Sensors_Degree, M_ADVANCED);
    H_DATABASE_bUpdateEverythingU32(FCC("BTMP"), FCC("ITMP"), P_NORMAL, D_FCID, Sensors_Temperature,
                                    DB_NO_TIMEOUT);
    U_MENU_bRegisterMainSliderMenu(Sensors_Temp_Alarm, Alarms, MENU_TEMPERATURE_ALARM, FCC("SATM"),
                                   kAlarmLimits, Off, nullptr, nullptr, M_BASIC);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    BOOLEAN bPlaced = FALSE;
    // Outside demo mode a true SFTM keeps the box from being placed again. The flag is set only
    // after a successful placement, so a failed one is not recorded as done.
    if (s_bPOS_mode || !H_DATABASE_bFetchBoolean(FCC("SFTM"), &bPlaced) || !bPlaced) {
        if (U_INFO_bDisplayInInfoBox(FCC("BTMP"), 1))
            H_DATABASE_bUpdateValueBoolean(FCC("SFTM"), TRUE, P_NORMAL);
    }
}

void vPublishTemperature(FOURCHARID key, const TEMP_SENSOR_CONTROL& c) {
    // Twice the timeout of the source leaves room for a late reading: a source timeout of 1500
    // gives 3000. Without a source timeout the value 1 is passed.
    const U32 timeout = c.u32AdcTimeOut ? 2 * c.u32AdcTimeOut : 1;
    H_DATABASE_bUpdateEverythingFloat(key, c.fTemperature, P_NORMAL, D_TEMPERATURE, c.pString, timeout);
}

// Nothing is evaluated during the start delay, so the state stays at INITIAL_STATE and the first
// check afterwards merely picks a side of the setpoint.
void vCheckForTemperatureAlarm(U32 s) {
    TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    if (!s_bStartDelayComplete || !c.bAlarmEnabled) return;
    BOOLEAN bRaise = FALSE;
    c.eTempAlarmState = T_TEMP_eNextAlarmState(c.eTempAlarmState, c.fTemperature, c.fAlarmSetpoint,
                                               c.fAlarmWindow, c.fAlarmHysteresis, &bRaise);
    // The secondary sensor still moves through its states but stays silent, so two sensors in the
    // same water do not raise the alarm twice.
    if (bRaise && s == primarySensor())
        T_ALARM_bRaise(WATER_TEMPERATURE_ALARM, Sensors_Temp_Alarm[nCurrentLanguage()], TONE_GENERAL_ALERT,
                       TONE_USE_CUSTOM, nullptr);
}

// Runs its body on the first accepted reading of a sensor. The flag has to be set before vPublish
// and the alarm check, since primarySensor reads it.
void vFound(U32 s) {
    TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    if (c.bSensorFound) return;
    c.bSensorFound = TRUE;
    s_abFound[s] = true;
    H_DATABASE_bUpdateEverythingBoolean(s == 0 ? FCC("IFTS") : FCC("IFTA"), TRUE, P_NORMAL, D_UNKNOWN,
                                        nullptr, DB_NO_TIMEOUT);
    c.bMenusUp = TRUE;
    vInitializeMenus();
}

// Writes the sensor's own entry, and ITMP as well if it is the primary one. ITMP therefore moves
// from sensor 1 to sensor 0 when sensor 0 is found later.
void vPublish(U32 s) {
    const TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    vPublishTemperature(c.fcidInfoItem, c);
    if (s == primarySensor()) vPublishTemperature(FCC("ITMP"), c);
}

// A reading outside the table or the plausible range ends here: the last good temperature stays,
// nothing is published and the sensor does not count as found. The raw counts are kept even then.
void vUpdateDatabaseNormal(U32 s, U32 raw) {
    TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    c.u32RawCounts = raw;
    float celsius = 0.0f;
    if (!T_TEMP_bConvert(raw, c.fCalibration, c.eUnits == U_FAHRENHEIT, &celsius)) return;
    // Written as a negated range so that a NaN, which fails both comparisons, is rejected too. The
    // limits themselves are excluded.
    if (!(celsius > -20.0f && celsius < 80.0f)) return;
    c.fTemperature = celsius;
    vFound(s);
    vPublish(s);
    vCheckForTemperatureAlarm(s);
}

// Ignores the real reading and moves one step along a triangle of 480 steps, so the sweep runs at
// the pace of the incoming data.
void vUpdateDatabaseDemo(U32 s) {
    TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    c.u16SimPosition = (U16)((c.u16SimPosition + 1) % 480);
    const U32 p = c.u16SimPosition;
    // Falls from 41600 to 35200 in the first half and climbs back in the second. Positions 120 and
    // 360 both give 38400, which is table index 600. Multiplying before dividing keeps the integer
    // steps fine.
    const U32 raw = p < 240 ? 41600 - 6400 * p / 240 : 35200 + 6400 * (p - 240) / 240;
    c.u32RawCounts = raw;
    T_TEMP_bConvert(raw, c.fCalibration, c.eUnits == U_FAHRENHEIT, &c.fTemperature);
    vFound(s);
    vPublish(s);
    vCheckForTemperatureAlarm(s);
}

// Clearing the alarm of a disabled sensor: the slot it would have raised into.
void vClearSensorAlarm(U32 s) {
    // With both sensors found, sensor 1 maps to the auxiliary slot, so switching off its alarm
    // leaves the one of sensor 0 standing. If sensor 1 is the only one found, it maps to the main
    // slot.
    const bool bAuxSlot = s_sTempControl[0].bSensorFound || !s_sTempControl[1].bSensorFound;
    const ALARM_PRIORITY eSensor1 = bAuxSlot ? AUX_WATER_TEMPERATURE_ALARM : WATER_TEMPERATURE_ALARM;
    const ALARM_PRIORITY eSensor0 =
        eSensor1 == AUX_WATER_TEMPERATURE_ALARM ? WATER_TEMPERATURE_ALARM : AUX_WATER_TEMPERATURE_ALARM;
    T_ALARM_bClear(s == 1 ? eSensor1 : eSensor0);
}

// Takes a new setpoint; anything below 0.1 switches the alarm off and clears it.
void vSetSetpoint(U32 s, float value) {
    TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
    c.fAlarmSetpoint = value;
    // The old state described a side of the old setpoint, so the next check has to choose the side
    // afresh.
    c.eTempAlarmState = INITIAL_STATE;
    c.bAlarmEnabled = value >= 0.1f;
    if (!c.bAlarmEnabled) vClearSensorAlarm(s);
}

// Rescales the calibration when the units change, so the offset keeps its physical size: 2.0 in
// Celsius becomes 3.6 in Fahrenheit, and 3.6 goes back to about 2.0.
void vUnitsChanged(UNIT_TYPE units) {
    for (U32 s = 0; s < 2; s++) {
        TEMP_SENSOR_CONTROL& c = s_sTempControl[s];
        // Without this test a repeated message with the same units would scale the calibration
        // again.
        if (units != c.eUnits) {
            if (units == U_FAHRENHEIT) {
                c.fCalibration *= 1.8000001f;
                // An offset of 8.0 in Celsius would become 14.4, beyond the slider, and is held at
                // 10.0. Going back then gives about 5.6, not 8.0.
                if (c.fCalibration > 10.0f) c.fCalibration = 10.0f;
                if (c.fCalibration < -10.0f) c.fCalibration = -10.0f;
            } else {
                c.fCalibration *= 0.5555556f;
            }
            c.eUnits = units;
            if (s == 1) H_DATABASE_bUpdateValueFloat(FCC("SCAX"), c.fCalibration, P_NORMAL);
            if (s == 0) H_DATABASE_bUpdateValueFloat(FCC("SCAT"), c.fCalibration, P_NORMAL);
        }
        c.fAlarmWindow = c.fAlarmHysteresis = fStepOf(c.eUnits);
    }
}

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    // The delay is checked as messages arrive, not by a timer. The unsigned difference stays right
    // when the millisecond count wraps around.
    if (!s_bStartDelayComplete && s_pfnNow.load()() - s_StartTimeStamp > kStartDelayMs)
        s_bStartDelayComplete = TRUE;
    const FOURCHARID key = pMsg->FourCharId;
    if (key == FCC("AD02") || key == FCC("AD00")) {
        if (!pMsg->bValid) return;
        const U32 s = key == FCC("AD02") ? 0 : 1;
        if (s_bPOS_mode)
            vUpdateDatabaseDemo(s);
        else
            vUpdateDatabaseNormal(s, pMsg->dbValue.u32Val);
    } else if (key == FCC("SATM")) {
        // SATM and SCAT set both sensors, while SATX and SCAX set sensor 1 alone. For sensor 1 the
        // message handled last wins.
        vSetSetpoint(0, pMsg->dbValue.fVal);
        vSetSetpoint(1, pMsg->dbValue.fVal);
    } else if (key == FCC("SATX")) {
        vSetSetpoint(1, pMsg->dbValue.fVal);
    } else if (key == FCC("SCAT")) {
        s_sTempControl[0].fCalibration = s_sTempControl[1].fCalibration = pMsg->dbValue.fVal;
    } else if (key == FCC("SCAX")) {
        s_sTempControl[1].fCalibration = pMsg->dbValue.fVal;
    } else if (key == FCC("SUTE")) {
        vUnitsChanged((UNIT_TYPE)pMsg->dbValue.u32Val);
    } else if (key == FCC("CCST")) {
        const U32 state = pMsg->dbValue.u32Val;
        const bool bDemo = state == STATE_POINT_OF_SALE || state == STATE_SIMULATION;
        // Defaults are written on entering demo mode, not on a change between the two demo states.
        if (bDemo && !s_bPOS_mode) vWriteDefaults(P_NORMAL);
        s_bPOS_mode = bDemo;
    }
}

void vHandleRunSystem() {
    U32 state = 0;
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state)) {
        // Set before the subscription below, so a CCST message that repeats a demo state does not
        // write the defaults a second time.
        s_bPOS_mode = state == STATE_POINT_OF_SALE || state == STATE_SIMULATION;
        if (s_bPOS_mode) vWriteDefaults(P_NORMAL);
    }
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_WTEMP, TRUE, FALSE, FALSE);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
    // After a shutdown messages are ignored, but T_TEMP_vMain goes on receiving and releasing
    // them.
    if (s_bShutdown) return;
    switch (pMsg->Cmd) {
        case CMD_ID_SHUTDOWN:
            s_bShutdown = TRUE;
            break;
        case CMD_ID_NEW_DATA:
            vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            vWriteDefaults(P_NORMAL);
            break;
        case CMD_ID_RUN_SYSTEM:
            vHandleRunSystem();
            break;
        default:
            break;
    }
}

void vSleepMs(U32 ms) {
    L_TASK_Deactivate();
    usleep(ms * 1000);
    L_TASK_Activate();
}

// Brings the task up in a fixed order. It blocks until AD02 has a first entry and until the alarm
// task has a mailbox; messages that arrive meanwhile wait for the main loop.
void vStartUp() {
    s_StartTimeStamp = s_pfnNow.load()();
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_TEMP_vMain", (long)syscall(SYS_gettid));
    if (H_DATABASE_bUpdateEverythingU32(FCC("TTEM"), M_WTEMP, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error("t_temp.c", 864, "Somebody else registered the Water Temperature Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    vWriteDefaults(P_DEFAULT_SETTING);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SUTE"), M_WTEMP, TRUE, FALSE, FALSE);
    vInitSensor(0);
    DB_DATA_TYPE raw;
    DB_ATTRIBUTES attributes;
    while (!H_DATABASE_bFetch(FCC("AD02"), &raw, nullptr, &attributes)) vSleepMs(10);
    s_sTempControl[0].u32AdcTimeOut = attributes.u32TimeOut == DB_NO_TIMEOUT ? 0 : attributes.u32TimeOut;
    // Setpoint and calibration are not loaded yet, so this first value is published uncorrected
    // and cannot raise an alarm.
    vUpdateDatabaseNormal(0, raw.u32Val);
    H_DATABASE_bRegisterForDataWithConditions(FCC("AD02"), M_WTEMP, TRUE, TRUE, TRUE);
    float value = 0.0f;
    if (H_DATABASE_bFetchFloat(FCC("SATM"), &value)) {
        s_sTempControl[0].fAlarmSetpoint = value;
        s_sTempControl[0].bAlarmEnabled = value > 0.1f;
    }
    if (H_DATABASE_bFetchFloat(FCC("SCAT"), &value)) s_sTempControl[0].fCalibration = value;
    H_DATABASE_bRegisterForDataWithConditions(FCC("SATM"), M_WTEMP, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SCAT"), M_WTEMP, TRUE, FALSE, FALSE);
    U32 units = U_CELSIUS;
    H_DATABASE_bFetchU32(FCC("SUTE"), &units);
    vInitSensor(1);
    // The units are set directly and not through vUnitsChanged, which would rescale the
    // calibration just read.
    for (TEMP_SENSOR_CONTROL& c : s_sTempControl) {
        c.eUnits = (UNIT_TYPE)units;
        c.fAlarmWindow = c.fAlarmHysteresis = fStepOf(c.eUnits);
    }
    H_DATABASE_bRegisterForDataWithConditions(FCC("AD00"), M_WTEMP, TRUE, TRUE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SATX"), M_WTEMP, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SCAX"), M_WTEMP, TRUE, FALSE, FALSE);
    if (!MODEL_bDomesticModel()) {
        static const MENU_TEXT kNames[] = {Sensors_Celsius, Sensors_Fahrenheit};
        static const U32 kValues[] = {U_CELSIUS, U_FAHRENHEIT};
        U_MENU_bRegisterMainSelectorMenu(Sensors_Units_Temp, Setup, MENU_UNITS_TEMP, FCC("SUTE"), 2, kNames,
                                         kValues, M_BASIC);
    }
    while (!U_MAIL_mbxTaskMailbox(FCC("TALR"))) vSleepMs(1);
    // Signalled last, when the subscriptions and menus above are in place.
    L_SEMA_Signal(SEMA_TEMP_INIT);
}

}  // namespace

// Looks up one table entry per 64 raw counts and adds the offset; the result is in Celsius either
// way, bFahrenheit describes just the offset. An offset of 9.0 in Fahrenheit adds 5.0. On FALSE
// the output is left untouched.
BOOLEAN T_TEMP_bConvert(U32 u32Raw, float fCalibration, BOOLEAN bFahrenheit, float* pfCelsius) {
    const U32 index = u32Raw >> 6;
    if (index >= WATER_TEMP_TABLE_SIZE) return FALSE;
    *pfCelsius = s_fWaterTempLookup[index] + (bFahrenheit ? fCalibration * 0.5555556f : fCalibration);
    return TRUE;
}

// One step of the alarm for temperature T, setpoint S, window W and hysteresis H. It raises once
// on approaching S from either side and must then leave the band around S before it can raise
// again. With S = 20 and W = H = 0.5, a rising temperature raises at 19.5; it is armed again at 19
// or below, or for the way down once above 21.
TEMP_ALARM_STATE T_TEMP_eNextAlarmState(TEMP_ALARM_STATE eState, float T, float S, float W, float H,
                                        BOOLEAN* pbRaise) {
    *pbRaise = FALSE;
    switch (eState) {
        case INITIAL_STATE:
            // Picks the side without raising, so a temperature already past the setpoint at start
            // gives no alarm until it comes back.
            return T > S ? WAITING_TO_DROP_BELOW_SP : WAITING_TO_EXCEED_SP;
        case WAITING_TO_EXCEED_SP:
            if (T >= S - W) {
                *pbRaise = TRUE;
                return WAITING_TO_EXCEED_SP_PLUS_HYST;
            }
            return eState;
        case WAITING_TO_DROP_BELOW_SP:
            if (T < S + W) {
                *pbRaise = TRUE;
                return WAITING_TO_DROP_BELOW_SP_LESS_HYST;
            }
            return eState;
        case WAITING_TO_EXCEED_SP_PLUS_HYST:
            // Passed right through the band: the next alarm is the one for falling back.
            if (T > S + W + H) return WAITING_TO_DROP_BELOW_SP;
            // Turned round before passing the setpoint: wait for it to rise again.
            if (T <= S - (W + H)) return WAITING_TO_EXCEED_SP;
            return eState;
        case WAITING_TO_DROP_BELOW_SP_LESS_HYST:
            if (T < S - (W + H)) return WAITING_TO_EXCEED_SP;
            if (T >= S + W + H) return WAITING_TO_DROP_BELOW_SP;
            return eState;
        default:
            return INITIAL_STATE;
    }
}

// Can be called from other threads, as it reads the atomic flags and not the control blocks. An
// index above 1 gives FALSE.
BOOLEAN T_TEMP_bIsSensorPresent(U32 u32Sensor) {
    return u32Sensor < 2 && s_abFound[u32Sensor];
}

// Null restores the runtime timer.
void T_TEMP_vSetClock(U32 (*pfnNow)(void)) {
    s_pfnNow = pfnNow ? pfnNow : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}

void T_TEMP_vMain(void) {
    vStartUp();
    for (;;) {
        // One signal may stand for several messages, so the mailbox is emptied before the next
        // wait. Each message is released after its handler returns; handlers must not keep
        // pointers into it.
        if (L_SEMA_Wait(SEMA_MBOX_WTEMP) != 0) continue;
        while (MsgHeader* pMsg = L_MBOX_Receive(M_WTEMP)) {
            vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(pMsg));
            H_MEMORY_vDumpMail(pMsg);
        }
    }
}
