/*
 * Tracks scroll direction and end fill for the process task, and restarts accumulation when either
 * calls for it. The flags are atomic, and a reaction follows a change of value, not each call.
 */
#include "history/standin_process.h"

#include <atomic>

#include "history/t_n_history_intake.h"
#include "runtime/l_sema.h"
#include "sonar/s_pescal.h"
#include "sonar/t_n_process.h"

static std::atomic<U32> s_u32Preparations{0};
static std::atomic<BOOLEAN> s_bReverseScroll{FALSE};

void T_N_HISTORY_vPrepareForPlayback(void) {
    T_N_PROCESS_vClearAllAccumulators();
    s_u32Preparations++;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 mode, BOOLEAN bReverseScroll) {
    switch (mode) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 12:
            return TRUE;
        case 7:
        case 8:
        case 9:
        case 10:
        case 13:
            return FALSE;
        default:
            return bReverseScroll;
    }
}

void T_N_HISTORY_vSetReverseScroll(BOOLEAN r, BOOLEAN e) {
    // The exchange stores the new direction and returns the old one in a single step, so repeating
    // the same direction does nothing.
    if (r != s_bReverseScroll.exchange(r)) {
        g_sHistory.bReverseScroll = r;
        S_PESCAL_vSetReverseScroll(r);
        T_N_PROCESS_vClearAllAccumulators();
    }
    // The exchange runs even when e is FALSE, so the end of end fill is recorded; only a change
    // from FALSE to TRUE prepares for playback.
    if (e != s_bEndFill.exchange(e) && e) T_N_HISTORY_vPrepareForPlayback();
}

void T_N_HISTORY_vLookupColumnPingTimeStamps(BOOLEAN, U32 pu32TimeStamps[5]) {
    for (int b = 0; b < 5; b++) pu32TimeStamps[b] = 0;
}

U32 T_N_HISTORY_u32StandinColumns(BEAM Beam) {
    return T_N_HISTORY_u32ColumnsAdded(Beam);
}
U32 T_N_HISTORY_u32StandinPreparations(void) {
    return s_u32Preparations;
}
BOOLEAN T_N_HISTORY_bStandinReverseScroll(void) {
    return s_bReverseScroll;
}
