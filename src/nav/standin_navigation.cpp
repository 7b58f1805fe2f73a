// Stand-ins of the navigation task's later parts (see the header).
#include "nav/standin_navigation.h"

#include <atomic>

#include "nav/t_nav.h"
#include "nav/t_nav_conf.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {
std::atomic<bool> s_b_GPSDetected{false};
}

void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
    if (pMsg->FourCharId == FCC("CCST") && pMsg->bValid) s_eCurrentState = (SYSTEM_STATE)pMsg->dbValue.u32Val;
    if (pMsg->FourCharId == FCC("SICE")) s_bInIceMode = pMsg->bValid && pMsg->dbValue.u32Val;
}

void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    if (T_NAV_CONF_bHandleKeys(pMsg)) return;
    if (pMsg->key == KEYBIT_EXIT && s_bTrackingMemoryWarningDisplayed) {
        U_VIEW_bUnRegisterLayer(INFO_TRACKING_MEMORY_WARNING_LAYER);
        s_bTrackingMemoryWarningDisplayed = FALSE;
        U_KEYBOARD_bUnregisterKeys(M_NAV, KEYBIT_EXIT);
    }
}

void T_NAV_vOnArrival(NAV_COMPLETION_FN pComplete) {
    if (pComplete) pComplete();
}

void T_NAV_vEndNavigationNow(void) {
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
}

void T_NAV_vStopNavigating(void) {
    T_NAV_vEndNavigationNow();
    T_NAV_vRestoreAutoZoom();
}

void T_NAV_vStartMOBNavigation(void) {
    S32 x = 0, y = 0;
    H_DATABASE_bFetchS32(FCC("ILON"), &x);
    H_DATABASE_bFetchS32(FCC("ILAT"), &y);
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_ptOWT = POINT{x, y};
    H_DATABASE_bFetchU32(FCC("IDTM"), &s_u32TimeOWT);
    s_u32NavStartTime = 0;
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = s_u16MOBWaypoint;
    s_CurrentRoute.anWaypoint[1] = s_u16MOBWaypoint;
    L_MUTEX_Unlock(RES_NAV_DATA);
    H_DATABASE_bUpdateValueU32(FCC("IDWP"), s_u16MOBWaypoint, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IOWP"), NAV_NO_INDEX, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 1, P_NORMAL);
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
    s_b_GPSDetected = true;
    T_NAV_vStartUpdateTimer();
}

BOOLEAN T_NAV_bGPSDetected(void) {
    return s_b_GPSDetected;
}

void T_NAV_vRegisterRemoveTarget(void) {}

void T_NAV_vTrackMemoryWarning(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

void T_NAV_vHandleCursorStop(void) {}
