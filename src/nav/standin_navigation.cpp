// Stand-ins of the navigation task's later parts (see the header).
#include "nav/standin_navigation.h"

#include <atomic>

#include "nav/t_nav.h"
#include "nav/t_nav_conf.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "view/u_keyboard.h"

namespace {
std::atomic<bool> s_b_GPSDetected{false};
}

void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    if (pMsg->FourCharId == FCC("CCST") && pMsg->bValid) s_eCurrentState = (SYSTEM_STATE)pMsg->dbValue.u32Val;
    if (pMsg->FourCharId == FCC("SICE")) s_bInIceMode = pMsg->bValid && pMsg->dbValue.u32Val;
}

void T_NAV_vSetDefaultSettings(BOOLEAN bRestore) {
    const U32 p = bRestore ? P_NORMAL : P_DEFAULT_SETTING;
    H_DATABASE_bUpdateEverythingS32(FCC("SNTI"), 1, p, D_TIME, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SNTD"), 5.0f, p, D_DISTANCE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SNAO"), 100.0f, p, D_DISTANCE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("SNAA"), 50.0f, p, D_DISTANCE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("CNDA"), 0.0f, p, D_DISTANCE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SNCM"), FALSE, p, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void T_NAV_vHandleGPSDetected(void) {
    if (!s_b_GPSDetected) {
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_EXCLUSIVE);
        U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_MARK, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_EXCLUSIVE);
    }
    s_b_GPSDetected = true;
    T_NAV_vStartUpdateTimer();
}

BOOLEAN T_NAV_bGPSDetected(void) {
    return s_b_GPSDetected;
}
