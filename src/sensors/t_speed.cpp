/*
 * Polls the boat's speed once a second, keeps the trip log and draws it in an info box. The task
 * sleeps on two semaphores: one brings mail with settings and commands, the other the poll timer,
 * which has an effect once the system runs. A poll corrects the sensor reading, lets a fresh
 * "ISOG" value replace it, and adds to the trip's distance and time. The first usable speed
 * registers the menus and loads the stored totals, so it must come before any adding up. Other
 * tasks see the results through the database and ask for a trip reset through a counter there,
 * which leaves the totals to the speed task alone.
 */
#include "sensors/t_speed.h"

#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cmath>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "platform/h_speed.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "texts/u_text_sensors.h"
#include "texts/u_text_system.h"

namespace {

// A small log line over a wake: the trip-log picture.
constexpr U8 T = 15, W = 4;
// A named object rather than a plain number because the icon keeps its address.
constexpr U8 kTransparent = T;
constexpr int kIconSize = 20;
// Drawn at compile time with two pixels to a byte, which makes 200 bytes for 20 by 20 pixels.
constexpr std::array<U8, kIconSize* kIconSize / 2> kTriplogPixels = [] {
    std::array<U8, kIconSize * kIconSize / 2> out{};
    for (int i = 0; i < kIconSize * kIconSize; i++) {
        const int x = i % kIconSize, y = i / kIconSize;
        const bool frame = (y == 3 || y == 11) && x >= 2 && x <= 17;
        const bool sides = (x == 2 || x == 17) && y >= 3 && y <= 11;
        const bool digits = y >= 5 && y <= 9 && x >= 4 && x <= 15 && (x % 4) != 3;
        // The lower row is shifted by two pixels, so its dashes fill the gaps of the row above.
        const bool wake = y >= 14 && y <= 15 && ((x + (y == 15 ? 2 : 0)) % 4) < 2;
        const U8 v = frame || sides || digits || wake ? W : T;
        // The even pixel goes into the high half of the byte. Pixels 62 and 63, at the frame's top
        // left corner, are both 4 and make byte 31 0x44.
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}();
const ICON triplog_icon = {kTriplogPixels.data(), &kTransparent, kIconSize, kIconSize,
                           ICON_TRANSPARENT_COLOR};

const SEMA s_aWaitList[] = {SEMA_MBOX_SPEED, SEMA_TIMER_SPEED, 0};
// The steps mirror each other around zero, so the simulated speed has no drift of its own.
const float kSimulationSteps[10] = {1.25f, 1.0f, 0.75f, 0.5f, 0.25f, -0.25f, -0.5f, -0.75f, -1.0f, -1.25f};

// The task's own state: only the speed task touches it.
float s_fTimeLogDistance = 0.0f;
// Whole seconds of the trip; the part of a second left over is kept in s_nExcessTicks.
U32 s_u32TimeLogTime = 0;
TICKS s_nExcessTicks = 0;
// Time mark for pfnGetElapsed, from which the next poll gets the ticks since the last one.
U32 s_nTicks = 0;
S32 s_s32SpeedCalibration = 0;
BOOLEAN s_bPOS_mode = FALSE;
BOOLEAN s_bInlinetest_mode = FALSE;
// Set when the previous poll had a valid reading. Water speed is announced on the second valid
// reading in a row, so a single stray one does not bring up its menu.
BOOLEAN s_bFirstPaddleWheelDetected = FALSE;
BOOLEAN s_bWaterSpeedDetected = FALSE;
BOOLEAN s_bSpeedDetected = FALSE;
BOOLEAN s_bRunning = FALSE;
BOOLEAN s_bPolling = TRUE;
float fCurrentSpeedx10 = 4.0f;
TIMER_INFO* s_pPollTimer = nullptr;

const SPEED_INPUT kDeviceInput = {H_SPEED_bGetSpeed, L_TIMER_GetElapsed};
// Where readings and elapsed time come from; T_SPEED_vSetInput can replace both together.
const SPEED_INPUT* s_pInput = &kDeviceInput;

// Must agree with kMaxCalibration below, or a value set in the menu would be refused when it comes
// back.
const MENU_LIMITS kCalibrationLimits = {U_NONE, -20.0f, 20.0f, 1.0f};
constexpr S32 kMaxCalibration = 20;

// Settings read back from storage are outside input: keep them to what the menu can set.
S32 s32Calibration(S32 percent) {
    // A value out of range is dropped, not clipped: 25 gives 0, not 20.
    if (percent < -kMaxCalibration || percent > kMaxCalibration) {
        log_me("[%d]%s: speed calibration %d ignored", __LINE__, "T_SPEED_vMain", (int)percent);
        return 0;
    }
    return percent;
}

float T_SPEED_fSimulateSpeed() {
    fCurrentSpeedx10 += kSimulationSteps[rand() % 10];
    // Leaving the range from 4.0 to 9.9 at either end restarts at 4.0; 9.5 plus 1.25 is 10.75 and
    // becomes 4.0.
    if (fCurrentSpeedx10 > 9.9f || fCurrentSpeedx10 < 4.0f) fCurrentSpeedx10 = 4.0f;
    return fCurrentSpeedx10;
}

// Domestic models get a shorter choice without metric units. Names and values are paired by
// position, and the count passed with them must match the length of both arrays.
void vRegisterUnitMenus() {
    if (MODEL_bDomesticModel()) {
        static const MENU_TEXT kSpeedNames[] = {Sensors_Mph, Sensors_Kts};
        static const U32 kSpeedValues[] = {U_MPH, U_KNOTS};
        static const MENU_TEXT kDistanceNames[] = {Sensors_Statute_Miles, Sensors_Nautical_Miles};
        static const U32 kDistanceValues[] = {U_STAT_MILES, U_NAUT_MILES_FT};
        U_MENU_bRegisterMainSelectorMenu(Sensors_Units_Speed, Setup, MENU_UNITS_SPEED, FCC("SUSP"), 2,
                                         kSpeedNames, kSpeedValues, M_BASIC);
        U_MENU_bRegisterMainSelectorMenu(Sensors_Units_Distance, Setup, MENU_UNITS_DISTANCE, FCC("SUDS"), 2,
                                         kDistanceNames, kDistanceValues, M_BASIC);
        return;
    }
    static const MENU_TEXT kSpeedNames[] = {Sensors_Kph, Sensors_Mph, Sensors_Kts};
    static const U32 kSpeedValues[] = {U_KPH, U_MPH, U_KNOTS};
    static const MENU_TEXT kDistanceNames[] = {Sensors_Meters_Kilometers, Sensors_Meters_Nautical_Miles,
                                               Sensors_Feet_Statute_Miles, Sensors_Feet_Nautical_Miles};
    static const U32 kDistanceValues[] = {U_KM, U_NAUT_MILES_M, U_STAT_MILES, U_NAUT_MILES_FT};
    U_MENU_bRegisterMainSelectorMenu(Sensors_Units_Speed, Setup, MENU_UNITS_SPEED, FCC("SUSP"), 3,
                                     kSpeedNames, kSpeedValues, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(Sensors_Units_Distance, Setup, MENU_UNITS_DISTANCE, FCC("SUDS"), 4,
                                     kDistanceNames, kDistanceValues, M_BASIC);
}

// Runs once, at the first confirmed water speed. It creates the entries with their type and
// timeout; later polls write just the value of "ISTW".
void T_SPEED_vHandleWaterSpeedDetected(float fSpeed) {
    s_bWaterSpeedDetected = TRUE;
    U_MENU_bRegisterMainProgBarMenu(Sensors_Speed_Calibration, Setup, MENU_SPEED_CALIBRATION, FCC("SCAS"),
                                    &kCalibrationLimits, nullptr, nullptr, Sensors_Percent, M_ADVANCED);
    H_DATABASE_bUpdateEverythingU32(FCC("BSTW"), FCC("ISTW"), P_NORMAL, D_FCID, Sensors_Water_Speed,
                                    DB_NO_TIMEOUT);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    H_DATABASE_bUpdateEverythingFloat(FCC("ISTW"), fSpeed, P_NORMAL, D_SPEED, nullptr, 4);
}

void vPublishAverage(double dSeconds) {
    // Distance divided by seconds gives the internal speed unit: 600 over 120 s is 5. Without any
    // time the average is 0 instead of a division by zero.
    const float average = dSeconds > 0.0 ? (float)(s_fTimeLogDistance / dSeconds) : 0.0f;
    H_DATABASE_bUpdateEverythingFloat(FCC("ITLS"), average, P_NORMAL, D_SPEED, nullptr, DB_NO_TIMEOUT);
}

// Runs once, at the first usable speed from whichever source. Until then there are no unit menus,
// no trip log and no "ISPD" entry from this task.
void T_SPEED_vHandleSpeedDetected(float fSpeed) {
    s_bSpeedDetected = TRUE;
    vRegisterUnitMenus();
    U_MENU_bRegisterMainActionMenu(Sensors_Triplog_Reset, Setup, MENU_RESET_TRIP_LOG, T_SPEED_vResetTripLog,
                                   TRUE, M_ADVANCED);
    H_DATABASE_bUpdateEverythingVoidPointer(FCC("BTLX"), (void*)IBRF_vRenderTripLogInfoBox, P_NORMAL,
                                            D_POINTER, Sensors_Triplog, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("BSPD"), FCC("ISPD"), P_NORMAL, D_FCID, Sensors_Speed, DB_NO_TIMEOUT);
    BOOLEAN bPlaced = FALSE;
    // "SFSP" remembers that the box has been placed, so a later start does not put it back after
    // the user has moved things. In point of sale mode it is placed regardless.
    if (s_bPOS_mode || !H_DATABASE_bFetchBoolean(FCC("SFSP"), &bPlaced) || !bPlaced) {
        if (U_INFO_bDisplayInInfoBox(FCC("BSPD"), 4))
            H_DATABASE_bUpdateValueBoolean(FCC("SFSP"), TRUE, P_NORMAL);
    }
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    // Sets the time mark, so the time before the first speed is not added to the trip.
    s_pInput->pfnGetElapsed(&s_nTicks);
    s_nExcessTicks = 0;
    H_DATABASE_bUpdateEverythingFloat(FCC("ISPD"), fSpeed, P_NORMAL, D_SPEED, nullptr, 2);
    DB_DATA_TYPE value = DB_dbFromFloat(0.0f);
    const DB_ATTRIBUTES distance = {D_DISTANCE, nullptr, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("STLD"), &value, P_NORMAL, &distance);
    // A stored value that is negative or not a number starts the trip at 0; a NaN would otherwise
    // spoil each later sum.
    s_fTimeLogDistance = std::isfinite(value.fVal) && value.fVal >= 0.0f ? value.fVal : 0.0f;
    value = DB_dbFromU32(0);
    const DB_ATTRIBUTES time = {D_TIME, nullptr, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("STLT"), &value, P_NORMAL, &time);
    s_u32TimeLogTime = value.u32Val;
    vPublishAverage(s_u32TimeLogTime);
}

// One poll. The sensor reading feeds "ISTW", while the speed used for the trip may come from
// "ISOG" instead.
void T_SPEED_vPollSensor() {
    U32 state = 0;
    // During playback the poll ends before it writes, so live readings do not mix with played back
    // data.
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_PLAYBACK) return;
    float fSpeed = 0.0f;
    BOOLEAN bValid = s_pInput->pfnGetSpeed(&fSpeed);
    if (!bValid && s_bPOS_mode) {
        fSpeed = T_SPEED_fSimulateSpeed();
        bValid = TRUE;
    }
    // The inline test accepts the first valid reading without waiting for a second.
    if (s_bInlinetest_mode) s_bFirstPaddleWheelDetected = TRUE;
    if (bValid) {
        // The calibration is a percentage of the reading: at -10 a speed of 5.0 becomes 4.5. It
        // does not touch the "ISOG" value taken further down.
        fSpeed += (float)s_s32SpeedCalibration * 0.01f * fSpeed;
        if (!s_bFirstPaddleWheelDetected) {
            s_bFirstPaddleWheelDetected = TRUE;
        } else if (s_bWaterSpeedDetected) {
            H_DATABASE_bUpdateValueFloat(FCC("ISTW"), fSpeed, P_NORMAL);
        } else {
            T_SPEED_vHandleWaterSpeedDetected(fSpeed);
        }
    } else {
        s_bFirstPaddleWheelDetected = FALSE;
    }
    float fSog = 0.0f;
    BOOLEAN bFresh = FALSE;
    // A stale value is not used. With neither a fresh value nor a valid reading the poll ends and
    // the trip stands still.
    if (H_DATABASE_bFetchFloat(FCC("ISOG"), &fSog, &bFresh) && bFresh)
        fSpeed = fSog;
    else if (!bValid)
        return;
    // The first speed just loads the totals and sets the time mark; adding begins with the next
    // poll.
    if (!s_bSpeedDetected) {
        T_SPEED_vHandleSpeedDetected(fSpeed);
        return;
    }
    const U32 elapsed = s_pInput->pfnGetElapsed(&s_nTicks);
    // The ticks are milliseconds, so the factor 0.001 turns them into seconds: a speed of 5 over
    // 1000 ticks adds 5.
    s_fTimeLogDistance += fSpeed * 0.001f * (float)elapsed;
    s_nExcessTicks += elapsed;
    // A late poll can cover several seconds. With 300 ticks left over and 2900 new ones, three
    // seconds are added and 200 ticks stay for the next poll.
    while (s_nExcessTicks >= 1000) {
        s_nExcessTicks -= 1000;
        s_u32TimeLogTime++;
    }
    H_DATABASE_bUpdateValueFloat(FCC("ISPD"), fSpeed, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("STLD"), s_fTimeLogDistance, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STLT"), s_u32TimeLogTime, P_NORMAL);
    // The average stays 0 until the first whole second, then includes the leftover ticks: 12 s and
    // 500 ticks divide by 12.5.
    vPublishAverage(s_u32TimeLogTime ? s_u32TimeLogTime + s_nExcessTicks * 0.001 : 0.0);
}

// In the speed task, between polls.
void vResetTripLog() {
    s_fTimeLogDistance = 0.0f;
    H_DATABASE_bUpdateValueFloat(FCC("STLD"), 0.0f, P_NORMAL);
    s_u32TimeLogTime = 0;
    // The leftover ticks go too, or up to 999 of them from the old trip would count towards the
    // new one.
    s_nExcessTicks = 0;
    H_DATABASE_bUpdateValueU32(FCC("STLT"), 0, P_NORMAL);
    vPublishAverage(0.0);
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_SPEED_vHandleShutdown() {
    // The timer is released first; clearing s_bPolling then makes a tick that was already
    // signalled do nothing. The null pointer keeps a second shutdown message from releasing the
    // timer twice.
    if (s_pPollTimer) L_TIMER_Release(s_pPollTimer);
    s_pPollTimer = nullptr;
    s_bPolling = FALSE;
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_SHUTDOWN:
            T_SPEED_vHandleShutdown();
            break;
        case CMD_ID_NEW_DATA:
            T_SPEED_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            T_SPEED_vSetDefaultSettings(TRUE);
            break;
        case CMD_ID_RUN_SYSTEM:
            T_SPEED_vHandleRunSystem();
            break;
        default:
            break;
    }
}

void T_SPEED_vInit() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_SPEED_vMain", (long)syscall(SYS_gettid));
    // A TRUE result means the mailbox name was already registered. Two speed tasks cannot share
    // it, so the unit is reset.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TSPD"), M_SPEED, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT)) {
        ERROR_error("t_speed.c", __LINE__, "Somebody else registered the Speed Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    // Defaults are written before the calibration is read, so the read finds an entry even on a
    // first start.
    T_SPEED_vSetDefaultSettings(FALSE);
    S32 calibration = 0;
    s_s32SpeedCalibration = H_DATABASE_bFetchS32(FCC("SCAS"), &calibration) ? s32Calibration(calibration) : 0;
    if (!H_DATABASE_bRegisterForDataWithConditions(FCC("SCAS"), M_SPEED, TRUE, FALSE, FALSE)) {
        ERROR_error("t_speed.c", __LINE__, "T_SPEED: Database problem");
        U_RESET_vReset(FALSE, FALSE);
    }
    // Changes of this counter are the trip reset requests sent by T_SPEED_vResetTripLog.
    H_DATABASE_bRegisterForDataWithConditions(FCC("CTLR"), M_SPEED, FALSE, FALSE, TRUE);
    H_SPEED_vInit();
    s_pPollTimer = L_TIMER_Start(nullptr, 1000, 1000, SEMA_TIMER_SPEED);
}

}  // namespace

// Serves both the start and a factory reset. The values are the same and just the priority
// differs: P_NORMAL when forced, P_DEFAULT_SETTING otherwise.
void T_SPEED_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults) {
    const U32 p = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
    const bool bDomestic = MODEL_bDomesticModel();
    H_DATABASE_bUpdateEverythingS32(FCC("SCAS"), 0, p, D_PERCENT, Sensors_Speed_Calibration, DB_NO_TIMEOUT);
    static const U32 kDistanceUnits[] = {U_STAT_MILES, U_NAUT_MILES_FT};
    static const U32 kShortUnits[] = {U_FEET};
    static const U32 kSpeedUnits[] = {U_MPH, U_KNOTS};
    H_DATABASE_vCheckForValidUnits(FCC("SUDS"), kDistanceUnits, 2, U_STAT_MILES);
    H_DATABASE_vCheckForValidUnits(FCC("SUSD"), kShortUnits, 1, U_FEET);
    H_DATABASE_bUpdateEverythingU32(FCC("SUDS"), bDomestic ? U_STAT_MILES : U_KM, p, D_UNITS, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUSD"), bDomestic ? U_FEET : U_METRES, p, D_UNITS, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_vCheckForValidUnits(FCC("SUSP"), kSpeedUnits, 2, U_MPH);
    H_DATABASE_bUpdateEverythingU32(FCC("SUSP"), bDomestic ? U_MPH : U_KPH, p, D_UNITS, nullptr,
                                    DB_NO_TIMEOUT);
    // With the flag cleared, the next first speed places the info box again.
    H_DATABASE_bUpdateEverythingBoolean(FCC("SFSP"), FALSE, p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// May be called outside the speed task, for example from the menu, as it changes none of the
// totals itself. Raising the counter gives a changed value to report, and the speed task then
// clears the trip between two polls. A missing counter starts from 0.
void T_SPEED_vResetTripLog(void) {
    U32 count = 0;
    H_DATABASE_bFetchU32(FCC("CTLR"), &count);
    H_DATABASE_bUpdateEverythingU32(FCC("CTLR"), count + 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void T_SPEED_vSetInput(const SPEED_INPUT* pInput) {
    // Null brings back the device's own sensor and timer.
    s_pInput = pInput ? pInput : &kDeviceInput;
}

void T_SPEED_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    if (pMsg->FourCharId == FCC("SCAS")) {
        // A value from the menu passes the same range check as the stored one.
        s_s32SpeedCalibration = s32Calibration(pMsg->dbValue.s32Val);
    } else if (pMsg->FourCharId == FCC("CCST")) {
        s_bPOS_mode = pMsg->dbValue.u32Val == STATE_POINT_OF_SALE;
    } else if (pMsg->FourCharId == FCC("CTLR")) {
        vResetTripLog();
    }
}

void T_SPEED_vHandleRunSystem(void) {
    U32 state = 0;
    // The mode is taken over once. If the state cannot be read, the task stays idle until another
    // run message or an inline test starts it.
    if (!s_bRunning && H_DATABASE_bFetchU32(FCC("CCST"), &state)) {
        s_bPOS_mode = state == STATE_POINT_OF_SALE;
        s_bInlinetest_mode = !s_bPOS_mode && state == STATE_INLINE_TEST;
        s_bRunning = TRUE;
    }
    // From here on changes of the state arrive as new data messages, which keep s_bPOS_mode up to
    // date.
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_SPEED, TRUE, FALSE, FALSE);
}

void T_SPEED_vTimerTick(void) {
    if (!s_bPolling) return;
    // Before the run message the inline test is the one state that starts polling by itself.
    if (!s_bRunning) {
        U32 state = 0;
        if (!H_DATABASE_bFetchU32(FCC("CCST"), &state) || state != STATE_INLINE_TEST) return;
        s_bPOS_mode = FALSE;
        s_bInlinetest_mode = TRUE;
        s_bRunning = TRUE;
    }
    T_SPEED_vPollSensor();
}

void IBRF_vRenderTripLogInfoBox(BITMAP* pBitmap, const POINT* ppt, U32, U32 nLang) {
    // Draws nothing until there is a speed entry.
    if (!H_DATABASE_bFetch(FCC("ISPD"), nullptr)) return;
    const bool bWide = U_WSTRING_bIsUnicodeLanguage();
    const FONT_DEF* bold21 = bWide ? wide_size21_font_def_ptr : sans_bold_size21_font_def_ptr;
    const FONT_DEF* bold19 = bWide ? wide_size19_font_def_ptr : sans_bold_size19_font_def_ptr;
    const FONT_DEF* bold17 = bWide ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr;
    const S32 x = ppt->x, y = ppt->y;
    T_INFO_vDrawInfoBar(pBitmap, 158, 94, x, y, IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR);
    // The box is 158 by 94: the upper part is 59 high, a rule takes 2 and the time below takes 33.
    // The upper part is split into 78 for the distance, 2 for the divider and 78 for the average.
    POINT line = {x + 4, y + 59};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(236), &line, 150, 2);
    POINT icon = {x + 4, y + 90 - (S32)G_ICON_u32GetHeight(&triplog_icon)};
    G_ICON_vPut(pBitmap, &triplog_icon, &icon);
    T_INFO_nDrawInfoBox(pBitmap, 158, 33, x, y + 61, FCC("STLT"), bold21, bold21, IBS_NONE,
                        INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
    POINT divider = {x + 78, y + 4};
    G_BOX_vDrawFilled(pBitmap, COLOR_colEntry(236), &divider, 2, 55);
    float distance = 0.0f;
    H_DATABASE_bFetchFloat(FCC("STLD"), &distance);
    const UNIT_TYPE unit = H_DATABASE_CurrentUnits(D_DISTANCE);
    // Works out the size of the number on display just to choose its font; the value is drawn from
    // "STLD" itself. Short distances count in feet or metres: 0.05 nautical miles are 92.6 m and
    // keep the large font, 0.09 are about 167 m and take the smaller one.
    double v = dConvertFromInternal(distance, D_DISTANCE, unit);
    if (v < 0) v = -v;
    if (unit == U_NAUT_MILES_FT && v < 0.1)
        v *= 6076.1;
    else if (unit == U_NAUT_MILES_M && v < 0.1)
        v *= 1852.0;
    else if (unit == U_KM && v < 1.0)
        v *= 1000.0;
    else if (unit != U_NAUT_MILES_FT && unit != U_NAUT_MILES_M && unit != U_KM && v < 0.1)
        v *= 5280.0;
    T_INFO_nDrawInfoBox(pBitmap, 78, 59, x, y, FCC("STLD"), v > 99.95 ? bold19 : bold21, bold17, IBS_NONE,
                        INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
    T_INFO_nDrawInfoBox(pBitmap, 78, 59, x + 80, y, FCC("ITLS"), bold21, bold17, IBS_NONE,
                        INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
}

// This task has no work: it logs its thread ID and ends itself.
void T_SOCKET_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_SOCKET_vMain", (long)syscall(SYS_gettid));
    L_TASK_Terminate(0);
}

void T_SOUND_vMain(void) {
    L_TASK_Terminate(0);
}

void T_SPEED_vMain(void) {
    T_SPEED_vInit();
    for (;;) {
        switch (L_SEMA_WaitMultiple(s_aWaitList)) {
            case SEMA_MBOX_SPEED:
                // The mailbox is emptied on each wake-up, as several messages may be waiting. A
                // message is released right after its handler returns, so handlers must not keep a
                // pointer to it.
                while (MsgHeader* pMsg = L_MBOX_Receive(M_SPEED)) {
                    vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(pMsg));
                    H_MEMORY_vDumpMail(pMsg);
                }
                break;
            case SEMA_TIMER_SPEED:
                T_SPEED_vTimerTick();
                break;
            default:
                break;
        }
    }
}
