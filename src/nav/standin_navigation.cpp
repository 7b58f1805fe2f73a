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

void T_NAV_vSetChartObjectDefaults(BOOLEAN) {}
void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN) {}
void T_NAV_vSetDepthDataSourceDefaults(BOOLEAN) {}

void T_NAV_vRawOrMapData(void) {
    U32 mode = 0;
    H_DATABASE_bFetchU32(FCC("SACM"), &mode);
    H_DATABASE_bUpdateValueU32(FCC("SACM"), mode == 0 ? 1 : 0, P_NORMAL);
}

void T_NAV_vSetupZVLChartMenus(void) {}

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
