/*
 * Switches the sonar history to another layer or pane in one locked pass: flasher keys are
 * exchanged, windows rebuilt, depth ranges filled in, and a redraw, a resample and a ping choice
 * set off. The last layer and pane are kept in g_sHistory, and a call with the same pair returns
 * without work. The steps build on each other, so their order has to stay.
 */
#include "history/t_n_history_view.h"

#include <algorithm>
#include <initializer_list>

#include "history/t_n_history_cursor.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_fishing.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_pingselect.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_ranges.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_renderdigits.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_task.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_transducer.h"
#include "view/u_keyboard.h"

namespace {

constexpr U32 kFlasherZoomKeys = KEYBIT_ZOOM_IN | KEYBIT_ZOOM_OUT;

bool viewIn(LAYER_ID v, std::initializer_list<S32> list) {
    return std::find(list.begin(), list.end(), (S32)v) != list.end();
}

// Panes where the flasher's own cursor and zoom keys apply.
bool isFlasherPane(LAYER_ID v, SPLIT_WINDOW_TYPE s) {
    // Unknown arguments stand for the current view or pane. The flasher's own layer counts in any
    // pane, the split layers only in their left one.
    if (v == UNKNOWN_VIEW) v = U_VIEW_eCurrentView();
    if (s == UNKNOWN_SPLIT) s = U_VIEW_eCurrentSplit();
    if (v == SONAR_FLASHER_ICE_PRIORITY) return true;
    return s == SPLIT_LEFT_WINDOW &&
           viewIn(v, {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY,
                      SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY});
}

// Acts only when a flasher pane is entered or left; going from one to another keeps the keys. The
// exit key is held only while the flasher cursor is on, so it is registered and given back under
// that condition.
void switchFlasherKeys(bool wasFlasher, bool isFlasher, LAYER_ID layer, SPLIT_WINDOW_TYPE split) {
    const BOOLEAN ice = g_sHistory.bFlasherICEOn;
    if (wasFlasher && !isFlasher && ice) {
        if (s_bFlasherCurorOn) U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_EXIT);
        U_KEYBOARD_bUnregisterKeys(M_HISTORY, kFlasherZoomKeys);
        U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYBIT_CURSOR);
        s_bFlasherCursorRegistered = FALSE;
        vCheckKeyRegistration(layer, split);
    }
    if (!wasFlasher && isFlasher) {
        if (ice) {
            if (s_bFlasherCurorOn)
                U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYBIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                         REGISTER_VIEW);
            U_KEYBOARD_bRegisterKeys(M_HISTORY, kFlasherZoomKeys, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                     REGISTER_VIEW);
            U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYBIT_CURSOR, KEY_CHANGE, FALSE, FALSE, CURSOR_8,
                                     REGISTER_VIEW);
            s_bFlasherCursorRegistered = TRUE;
        } else {
            // Outside ice mode no flasher keys are registered, which is why leaving such a pane
            // has none to give back.
            S_TRANSDUCER_vSet2DSonarColorModeMenu(TRUE);
        }
    }
}

}  // namespace

SPLIT_WINDOW_TYPE T_N_HISTORY_eCurrentSplit(void) {
    L_MUTEX_LockWait(RES_S_INFO);
    const SPLIT_WINDOW_TYPE s = g_sHistory.CurrentSplit;
    L_MUTEX_Unlock(RES_S_INFO);
    return s;
}

void T_N_HISTORY_vResetViewState(void) {
    L_MUTEX_LockWait(RES_S_INFO);
    g_sHistory.CurrentView = NO_VIEW_PRIORITY;
    g_sHistory.CurrentSplit = SPLIT_FULL_WINDOW;
    L_MUTEX_Unlock(RES_S_INFO);
    s_bFlasherCursorRegistered = FALSE;
}

void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId) {
    HISTORY_STATE& h = g_sHistory;
    const SPLIT_WINDOW_TYPE split = U_VIEW_eCurrentSplit();
    // The whole switch runs under mutex 28: the view task and the history task both call this, and
    // the process task reads the windows it rebuilds.
    L_MUTEX_LockWait(RES_S_INFO);
    if (LayerId == h.CurrentView && split == h.CurrentSplit) {
        L_MUTEX_Unlock(RES_S_INFO);
        return;
    }
    // Needs the old pair still in h.CurrentView and h.CurrentSplit, whereas vSetupSonarWindows
    // below reads the new view from there. The two assignments therefore stay between these calls.
    switchFlasherKeys(isFlasherPane(h.CurrentView, h.CurrentSplit), isFlasherPane(LayerId, split), LayerId,
                      split);
    T_N_HISTORY_vCircularFlasherSetup(h.bFlasherICEOn);
    h.CurrentView = LayerId;
    h.CurrentSplit = split;
    vSetupSonarWindows();
    // The history task reads this flag when it decides whether to pass pings on to the view.
    bRtsWindowUpdateable = viewIn(LayerId, {6, 21, 22, 26, 29, 32, 40, 53, 68, 69, 71, 72, 73, 77});

    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    const bool zoom = viewIn(LayerId, {SONAR_ZOOM_VIEW_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY,
                                       SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY});
    // Zoom views start from 0 and get their range from vSetupZoomRange. Other views take the
    // stored upper limit, or 0 when there is none.
    float upper = 0.0f;
    if (!zoom) H_DATABASE_bFetchFloat(FCC("SSUD"), &upper);
    v.Window[0].fUpperDisplayedMetres = upper;
    vCalculateDisplayedDepthRanges(TRUE);
    // At most one branch runs. The copying ones hand window 0's range to the second picture, so
    // they must follow the calculation above.
    if (zoom)
        vSetupZoomRange(TRUE, 0);
    else if (viewIn(LayerId, {24, 28, 29, 30, 36, 39, 40, 55, 56, 61}))
        vSetSideBeamRange();
    else if (viewIn(LayerId, {33, 74, 26}))
        T_N_HISTORY_vCopyDepthRange(v.Window[0], v.Window[1]);
    else if (LayerId == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY)
        T_N_HISTORY_vCopyDepthRange(v.Window[0], v.Window[3]);

    // The window setup has cleared the rings, so the picture must be drawn and resampled anew.
    vTriggerAllTotalScreenUpdate();
    h.bForceResample = TRUE;
    vSelectPingMode();
    L_MUTEX_Unlock(RES_S_INFO);
}
