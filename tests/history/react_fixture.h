#pragma once
// Settings notices handed to the history task's handler as its loop does (under mutex 28), with
// the reaction state and the view switch back at their start values around each test.

#include <initializer_list>

#include "history/history_fixture.h"
#include "history/t_n_history_react.h"
#include "history/t_n_history_react_colour.h"
#include "history/t_n_history_view.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_codes.h"
#include "runtime/lsvc_objects.h"

namespace history_test {

class ReactTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        T_N_HISTORY_vResetReactState();
        T_N_HISTORY_vCreateHistoryBitmaps();
        L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    }
    void TearDown() override {
        T_N_HISTORY_vResetReactState();
        HistoryTest::TearDown();
    }
    static void notify(FOURCHARID key, DB_DATA_TYPE v) {
        MESSAGE_NEW_DATA m = {};
        m.Header.Cmd = CMD_ID_NEW_DATA;
        m.FourCharId = key;
        m.dbValue = v;
        m.bValid = TRUE;
        L_MUTEX_LockWait(RES_S_INFO);
        T_N_HISTORY_vHandleNewData(&m.Header);
        L_MUTEX_Unlock(RES_S_INFO);
    }
    static void notifyU32(const char (&key)[5], U32 v) { notify(FCC(key), DB_dbFromU32(v)); }
    static void notifyFloat(const char (&key)[5], float v) { notify(FCC(key), DB_dbFromFloat(v)); }
    // The value in the database and the notice the subscriber would get.
    static void changeU32(const char (&key)[5], U32 v) {
        setU32(key, v);
        notifyU32(key, v);
    }
    static void changeFloat(const char (&key)[5], float v) {
        setFloat(key, v);
        notifyFloat(key, v);
    }
    static void clearFlags() {
        for (SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = FALSE;
        g_sHistory.bForceResample = FALSE;
        L_SEMA_SetPending(SEMA_VIEW_UPDATE);
    }
    static bool allRedrawn() {
        for (const SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window)
            if (!w.bTriggerTotalScreenUpdate) return false;
        return true;
    }
    static bool noneRedrawn() {
        for (const SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window)
            if (w.bTriggerTotalScreenUpdate) return false;
        return true;
    }
    // Whether the view was woken since the last clearFlags (the probe clears it again).
    static bool viewWoken() {
        const bool fired = L_SEMA_Signal(SEMA_VIEW_UPDATE) == -lsSEMA_OVERRUN;
        L_SEMA_SetPending(SEMA_VIEW_UPDATE);
        return fired;
    }
    static void inView(LAYER_ID view, SPLIT_WINDOW_TYPE split = SPLIT_FULL_WINDOW) {
        setView(view, split);
        T_N_HISTORY_vResetViewState();
        vVerifyAndUpdateWindowSettings(view);
        clearFlags();
    }
};

}  // namespace history_test
