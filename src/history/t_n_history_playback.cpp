/*
 * Holds the playback scroll direction and end fill state, and empties or redraws the history when
 * either changes. A mode is first turned into a direction, which T_N_HISTORY_vSetReverseScroll
 * then applies; starting an end fill also runs the full reset. The flags are atomics read by
 * several tasks, while stores, rings and window flags are touched under their own mutexes, each
 * taken and released in turn.
 */
#include "history/t_n_history_playback.h"

#include "graphics/g_bmp.h"
#include "history/t_n_history_state.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "sonar/s_pescal.h"
#include "sonar/t_n_process.h"
#include "view/t_view.h"

std::atomic<BOOLEAN> s_bEndFill{FALSE};
std::atomic<BOOLEAN> s_bWaitEndFillDone{FALSE};
std::atomic<U32> s_u32OldPlaybackMode{PLAYBACK_MODE_FORWARD};

namespace {

// Takes RES_S_INFO itself and only marks the windows; the drawing happens later.
void redrawAllWindows() {
    L_MUTEX_LockWait(RES_S_INFO);
    for (SONAR_WINDOW& w : g_sHistory.SonarViewInfo.Window) w.bTriggerTotalScreenUpdate = TRUE;
    L_MUTEX_Unlock(RES_S_INFO);
}

}  // namespace

BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll) {
    switch (u32PlaybackMode) {
        case PLAYBACK_MODE_4XREVERSE:
        case PLAYBACK_MODE_2XREVERSE:
        case PLAYBACK_MODE_REVERSE:
        case PLAYBACK_MODE_REVERSE_SLOW:
        // End fill builds the picture from the end of the recording backwards, so it counts as a
        // reverse mode. Stop counts as forwards.
        case PLAYBACK_MODE_END_FILL:
            return TRUE;
        case PLAYBACK_MODE_FORWARD_SLOW:
        case PLAYBACK_MODE_FORWARD:
        case PLAYBACK_MODE_2XFORWARD:
        case PLAYBACK_MODE_4XFORWARD:
        case PLAYBACK_MODE_STOP:
            return FALSE;
        default:
            return bReverseScroll;
    }
}

void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill) {
    // Both arguments are reduced to TRUE or FALSE first, since the comparisons below would take
    // another non-zero value for a change.
    const BOOLEAN r = bReverseScroll ? TRUE : FALSE;
    const BOOLEAN e = bEndFill ? TRUE : FALSE;
    // The exchange stores the new direction and returns the old one in a single step, so repeating
    // the current direction costs no redraw and keeps the accumulators.
    if (g_sHistory.bReverseScroll.exchange(r) != r) {
        S_PESCAL_vSetReverseScroll(r);
        T_N_PROCESS_vClearAllAccumulators();
        redrawAllWindows();
    }
    if (e == s_bEndFill) return;
    if (e) {
        // The history is emptied and "CTCU" restarted before s_bEndFill is raised below, so a task
        // that sees the flag finds the reset already done.
        T_N_HISTORY_vPrepareForPlayback();
        H_DATABASE_bUpdateValueU32(FCC("CTCU"), 0, P_NORMAL);
    } else {
        redrawAllWindows();
        s_bWaitEndFillDone = FALSE;
    }
    s_bEndFill = e;
}

void T_N_HISTORY_vPrepareForPlayback(void) {
    HISTORY_STATE& h = g_sHistory;
    for (U32 b = 0; b < STORED_BEAMS; b++) {
        FULL_SCREEN_TSU* s = h.sBeamInfo[b].pTSUStore;
        // A beam may have no store here and is skipped, unlike in the time stamp lookup, where
        // that is fatal.
        if (!s) continue;
        L_MUTEX_LockWait(RES_TSU);
        s->u32NextFreeColumn = 0;
        s->u32ColumnsInUse = 0;
        for (TSU_STORE_COLUMN& c : s->aTsuStore) S_TSU_vResetColumn(&c);
        L_MUTEX_Unlock(RES_TSU);
    }
    // Under the ring mutex, so a renderer copying a ring never sees it half cleared.
    for (SONAR_WINDOW& w : h.SonarViewInfo.Window) {
        SONAR_HISTORY& r = w.ScreenHistory;
        if (!r.pBmp) continue;
        L_MUTEX_LockWait(r.Resource);
        G_BMP_vSet(r.pBmp, h.BackGroundColor);
        r.u16NextFreeColumn = 0;
        L_MUTEX_Unlock(r.Resource);
    }
    for (BEAM_INFO& bi : h.sBeamInfo) S_PESCAL_vInitialiseHistory(&bi.FishHistory);
    T_N_PROCESS_vClearAllAccumulators();
    redrawAllWindows();
    // Signalled last, when the stores are empty and every window is marked, so the view wakes to
    // the finished reset.
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN bReverseScroll, U32 pu32TimeStamps[5]) {
    for (U32 b = 0; b < STORED_BEAMS; b++) {
        const FULL_SCREEN_TSU* s = g_sHistory.sBeamInfo[b].pTSUStore;
        if (!s) ERROR_FATAL("No TSUStore for Beam");
        // The lock is taken per beam, so the five stamps are not one common snapshot.
        L_MUTEX_LockWait(RES_TSU);
        const U32 n = s->u32NextFreeColumn % TSU_STORE_COLUMNS;
        // Forwards takes the slot just before the write position, wrapping from 0 to the last
        // slot. Backwards takes the slot after the write position, wrapping from the last slot to
        // 0.
        const U32 at =
            bReverseScroll ? (n + 1) % TSU_STORE_COLUMNS : (n == 0 ? TSU_STORE_COLUMNS - 1 : n - 1);
        pu32TimeStamps[b] = s->aTsuStore[at].u32TimeStamp;
        L_MUTEX_Unlock(RES_TSU);
    }
}

// Writes the direction directly instead of going through T_N_HISTORY_vSetReverseScroll, so nothing
// is emptied or redrawn here, and RES_S_INFO, which the caller holds, is not taken again.
void T_N_HISTORY_vLeavePlayback(void) {
    s_bEndFill = FALSE;
    g_sHistory.u32ReadBeamPingMask = 0;
    g_sHistory.bReverseScroll = FALSE;
    s_bWaitEndFillDone = FALSE;
    s_u32OldPlaybackMode = PLAYBACK_MODE_FORWARD;
    S_PESCAL_vSetReverseScroll(FALSE);
}
