#include "sensors/t_battery.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

#include "menu/u_menu.h"
#include "menu/u_menu_priority.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "sensors/t_alarm.h"
#include "texts/u_text_sensors.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_view.h"

namespace {

constexpr float kAlarmOff = 8.0f;
constexpr float kPowerOffVolts = 8.0f;
constexpr float kHighVolts = 18.0f;
const float s_f32volt[10] = {11.60f, 11.65f, 11.75f, 11.85f, 11.95f, 12.05f, 12.10f, 12.20f, 12.25f, 12.35f};
const MENU_LIMITS alowBattLimits[] = {{U_NONE, 8.0f, 13.5f, 0.5f}};

U32 s_u32AdcTimeOut = 0;
float s_fLowVoltageAlarmSetpoint = kAlarmOff;
BOOLEAN s_bBatAlarmActive = FALSE;
BOOLEAN bBatHighWarningActive = FALSE;
std::atomic<bool> s_bWaitingForShutdown{false};
float fRegister = 169.0f;
S8 s_s8DisplayPercentage = -1;

void vSleepMs(U32 ms) {
    L_TASK_Deactivate();
    usleep(ms * 1000);
    L_TASK_Activate();
}

U32 timeout() {
    return s_u32AdcTimeOut ? 2 * s_u32AdcTimeOut : 1;
}

void vRequestPowerOff() {
    U32 keyboard = 0;
    if (!H_DATABASE_bFetchU32(FCC("TKBD"), &keyboard)) return;
    auto* pMsg = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_SHUTDOWN);
    U_MAIL_bPost((MBOX)keyboard, pMsg, MSG_PRIORITY_NORMAL);
    s_bWaitingForShutdown = true;
    log_me("[%d]%s: supply below %.1f V, powering off", __LINE__, "T_BATTERY_vHandleNewData",
           (double)kPowerOffVolts);
}

void vNewReading(U32 raw) {
    const float V = T_BATTERY_fVolts(raw);
    fRegister = V + fRegister * 0.9230769f;
    const float smoothed = fRegister * 0.07692308f;
    if (smoothed < kPowerOffVolts && !s_bWaitingForShutdown) vRequestPowerOff();
    const U32 l = (U32)nCurrentLanguage();
    if (V >= kHighVolts && !bBatHighWarningActive) {
        T_ALARM_bRaise(VOLTAGE_HIGH_WARNING, Sensors_Input_Voltage_High[l], TONE_USE_CUSTOM, TONE_USE_CUSTOM,
                       nullptr);
        bBatHighWarningActive = TRUE;
    } else if (V < kHighVolts && bBatHighWarningActive) {
        T_ALARM_bClear(VOLTAGE_HIGH_WARNING);
        bBatHighWarningActive = FALSE;
    }
    if (s_fLowVoltageAlarmSetpoint > kAlarmOff) {
        if (V > s_fLowVoltageAlarmSetpoint) {
            s_bBatAlarmActive = FALSE;
        } else if (!s_bBatAlarmActive) {
            T_ALARM_bRaise(LOW_BATTERY_ALARM, Sensors_Low_Voltage[l], TONE_GENERAL_ALERT, TONE_USE_CUSTOM,
                           nullptr);
            s_bBatAlarmActive = TRUE;
        }
    }
    H_DATABASE_bUpdateEverythingFloat(FCC("IVLT"), V, P_NORMAL, D_VOLTAGE, Sensors_Voltage, timeout());
    s_s8DisplayPercentage = T_BATTERY_s8DisplayPercentage(s_s8DisplayPercentage, T_BATTERY_s32Percentage(V));
    H_DATABASE_bUpdateEverythingS32(FCC("IBAT"), s_s8DisplayPercentage, P_NORMAL, D_PERCENT, Sensors_Battery,
                                    timeout());
}

void vStartUp() {
    log_me("[%d]%s: LWP ID %ld", 380, "T_BATTERY_vMain", (long)syscall(SYS_gettid));
    s_bWaitingForShutdown = false;
    if (H_DATABASE_bUpdateEverythingU32(FCC("TBAT"), M_BATTERY, P_NORMAL, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT)) {
        ERROR_error("t_battery.c", 307, "Somebody else registered the Battery Task Maibox");
        U_RESET_vReset(FALSE, FALSE);
    }
    H_DATABASE_bRegisterForDataWithConditions(FCC("AD05"), M_BATTERY, TRUE, TRUE, TRUE);
    DB_ATTRIBUTES attributes;
    while (!H_DATABASE_bFetch(FCC("AD05"), nullptr, nullptr, &attributes)) vSleepMs(1);
    s_u32AdcTimeOut = attributes.u32TimeOut == DB_NO_TIMEOUT ? 0 : attributes.u32TimeOut;
    DB_DATA_TYPE value = DB_dbFromFloat(kAlarmOff);
    const DB_ATTRIBUTES setpoint = {D_VOLTAGE, Sensors_Low_Voltage, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("SLBV"), &value, P_NORMAL, &setpoint);
    s_fLowVoltageAlarmSetpoint = value.fVal;
    value = DB_dbFromU32(FCC("IVLT"));
    const DB_ATTRIBUTES voltage = {D_FCID, Sensors_Voltage, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("BVLT"), &value, P_NORMAL, &voltage);
    BOOLEAN bIce = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce);
    value = DB_dbFromU32(FCC("IBAT"));
    const DB_ATTRIBUTES battery = {D_FCID, bIce ? Sensors_Battery : nullptr, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("BBAT"), &value, P_NORMAL, &battery);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SLBV"), M_BATTERY, TRUE, FALSE, FALSE);
    s_bBatAlarmActive = FALSE;
    while (!U_MAIL_mbxTaskMailbox(FCC("TALR"))) vSleepMs(1);
}

void vHandleMessage(GENERIC_MESSAGE* pMsg) {
    switch (pMsg->Cmd) {
        case CMD_ID_NEW_DATA:
            T_BATTERY_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            H_DATABASE_bUpdateValueFloat(FCC("SLBV"), kAlarmOff, P_NORMAL);
            break;
        case CMD_ID_RUN_SYSTEM:
            U_MENU_bRegisterMainSliderMenu(Sensors_Low_Battery_Alarm, Alarms, MENU_LOW_BATT_ALARM,
                                           FCC("SLBV"), alowBattLimits, Off, nullptr, Sensors_Volts, M_BASIC);
            break;
        default:
            break;
    }
}

}  // namespace

float T_BATTERY_fVolts(U32 u32Raw) {
    const U32 n = ((u32Raw / 64) * 227 + 7147) / 100;
    return (float)n * 0.01f;
}

S32 T_BATTERY_s32Percentage(float V) {
    if (V > s_f32volt[9]) return 100;
    if (V < 10.5f) return 0;
    for (int i = 0; i < 10; i++) {
        if (V < s_f32volt[i]) {
            const float low = i == 0 ? 10.5f : s_f32volt[i - 1];
            return (S32)(10.0f * ((float)i + (V - low) / (s_f32volt[i] - low)));
        }
    }
    return 100;
}

S8 T_BATTERY_s8DisplayPercentage(S8 D, S32 P) {
    if (D == -1 || P < D || P == 100 || (D == 100 && P < 99) || P > D + 2) return (S8)P;
    return D;
}

BOOLEAN T_BATTERY_bWaitingForShutdown(void) {
    return s_bWaitingForShutdown;
}

void T_BATTERY_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    if (pMsg->FourCharId == FCC("AD05")) {
        if (!pMsg->bValid) {
            log_me("[%d]%s: BATTERY_VOLTAGE_ADC data lost\n", 145, "T_BATTERY_vHandleNewData");
            return;
        }
        vNewReading(pMsg->dbValue.u32Val);
    } else if (pMsg->FourCharId == FCC("SLBV")) {
        s_fLowVoltageAlarmSetpoint = pMsg->dbValue.fVal;
        s_bBatAlarmActive = FALSE;
        if (s_fLowVoltageAlarmSetpoint <= kAlarmOff) T_ALARM_bClear(LOW_BATTERY_ALARM);
    }
}

void T_BATTERY_vMain(void) {
    vStartUp();
    for (;;) {
        if (!s_bWaitingForShutdown) {
            if (L_SEMA_Wait(SEMA_MBOX_BATT) != 0) continue;
            while (!s_bWaitingForShutdown) {
                MsgHeader* pMsg = L_MBOX_Receive(M_BATTERY);
                if (!pMsg) break;
                vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(pMsg));
                H_MEMORY_vDumpMail(pMsg);
            }
        } else {
            H_MEMORY_vDumpMail(L_MBOX_ReceiveWait(M_BATTERY));
        }
    }
}
