/*
 * Runs the history task, which builds the shared sonar state and then serves semaphores and mail.
 * Start-up fills the beams, column stores and windows under RES_S_INFO, signals SEMA_TNHIST_WAIT,
 * and lets the loop begin only once three database keys exist. In the loop a ping signal is passed
 * on to the view, a timer ends the display of cursor data, and mail goes through handle. A
 * shutdown message ends that loop but not the task, which goes on emptying its mailbox.
 */
#include "history/t_n_history_task.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "history/t_n_history.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_enhance.h"
#include "history/t_n_history_fishing.h"
#include "history/t_n_history_flasher.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_pingselect.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_ranges.h"
#include "history/t_n_history_react.h"
#include "history/t_n_history_settings.h"
#include "history/t_n_history_view.h"
#include "history/t_n_history_windows.h"
#include "menu/t_info_layers.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_reset.h"
#include "sonar/s_transducer.h"
#include "storage/t_mmc_playback.h"
#include "view/u_view.h"

TIMER_INFO* s_pTransducerSelectionDelay = nullptr;
std::atomic<U32> s_u32SonarZoomRtsWidth{0};
std::atomic<BOOLEAN> bRtsWindowUpdateable{FALSE};

namespace {

BOOLEAN s_bZavnImagingCapable = FALSE;
U32 s_u32SupportedBeams = 0;

// Both lists end with 0. While the second one is in use the task does not wait on SEMA_RTS, so
// pings do not wake it.
const SEMA SemaList[] = {SEMA_MBOX_HISTORY,        SEMA_UPDATE_HISTORY,          SEMA_RTS,
                         SEMA_TIMER_TRANSELECTION, SEMA_TIMER_FLASHER_CURSOR_ON, 0};
const SEMA SemaListNoRts[] = {SEMA_MBOX_HISTORY, SEMA_UPDATE_HISTORY, SEMA_TIMER_TRANSELECTION,
                              SEMA_TIMER_FLASHER_CURSOR_ON, 0};

TIMER_INFO* allocateTimer() {
    TIMER_INFO* t = L_TIMER_Allocate();
    if (!t) {
        ERROR_error(__FILE__, __LINE__, "No timers available");
        U_RESET_vReset(FALSE, FALSE);
    }
    return t;
}

// On the runtime's clock, so that a test clock follows the wait.
void waitForKey(const char (&key)[5]) {
    while (!H_DATABASE_bFetch(FCC(key), nullptr)) L_CLOCK_Sleep(5);
}

void startUp() {
    HISTORY_STATE& h = g_sHistory;
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_N_HISTORY_vMain", (long)syscall(SYS_gettid));
    // Index tables are rebuilt on first use; the standard table's is fixed.
    for (U32 i = 0; i < HISTORY_GRAYSCALE_TABLES; i++) {
        h.NadrelImagingGrayScaleTable[i].ps32IndexTable = nullptr;
        h.SidescanGrayScaleTable[i].ps32IndexTable = nullptr;
    }
    h.StandardBeamGrayScaleTable.ps32IndexTable = h.as32StandardIndex;
    vRegisterDatabaseItems(FALSE);
    if (h.eDataBoxOption == DATA_BOXES_ON) T_N_HISTORY_vCheckDataBoxes();
    s_bZavnImagingCapable = S_TRANSDUCER_bZavnImagingSupportedByModel();
    s_pTransducerSelectionDelay = allocateTimer();
    s_pCursorDataOnTimer = allocateTimer();
    s_u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();

    // Held until the windows exist, so that a task taking this lock finds no half-built beams or
    // stores. vVerifyAndUpdateWindowSettings locks it again further down, which works because the
    // mutex is recursive.
    L_MUTEX_LockWait(RES_S_INFO);
    for (BEAM_INFO& b : h.sBeamInfo) {
        b.bPinging = FALSE;
        b.beamBlend = NO_BEAM;
        b.pfBlend = nullptr;
        b.pMain = nullptr;
        b.pZoom = nullptr;
        b.s8Gain = 0;
        S_PESCAL_vInitialiseHistory(&b.FishHistory);
    }
    T_N_HISTORY_vInitColumnStores();
    memset(s_aColorColumnMain, 0, sizeof s_aColorColumnMain);
    memset(s_aColorColumnZoom, 0, sizeof s_aColorColumnZoom);
    T_N_HISTORY_vSetupBeamBlending();
    T_N_HISTORY_vCreateHistoryBitmaps();
    // The inset starts inactive with an update pending.
    h.WkZoomWin.bActive = FALSE;
    h.WkZoomWin.bForceUpdate = TRUE;
    h.WkZoomWin.pBitmap = G_BUFFERS_pCreateBitmap(320, 240, &h.WkZoomBitmap, h.au32WkZoomBuffer);
    if (h.WkZoomWin.pBitmap) G_BMP_vSet(h.WkZoomWin.pBitmap, COLOR_colEntry(0));
    // The windows of the view on screen exist before the process task adds columns.
    h.CurrentView = NO_VIEW_PRIORITY;
    // The stored view is NO_VIEW_PRIORITY at this point, so the early return for an unchanged view
    // does not apply. The bitmaps have to exist by now, since the window setup shapes only windows
    // that have one.
    vVerifyAndUpdateWindowSettings(U_VIEW_eCurrentView());
    L_MUTEX_Unlock(RES_S_INFO);

    // Signalled before the waits below, so that a task waiting for it can go on while the keys are
    // still absent. Those waits have no time limit, and no mail is handled until all three keys
    // exist.
    L_SEMA_Signal(SEMA_TNHIST_WAIT);
    waitForKey("TVUE");
    waitForKey("TPNG");
    waitForKey("TSNR");
    H_DATABASE_bUpdateValueU32(FCC("ICCV"), TRUE, P_NORMAL);
    U32 ice = 0;
    H_DATABASE_bFetchU32(FCC("SICE"), &ice);
    // The view task may already draw the flasher and lay its dial out again.
    L_MUTEX_LockWait(RES_S_INFO);
    T_N_HISTORY_vCircularFlasherSetup(ice != 0);
    L_MUTEX_Unlock(RES_S_INFO);
}

// Leaves the range alone while window 0 has a manual one or the cursor is active. Otherwise the
// lower range is chosen first, because the displayed ranges are calculated after it.
void autoRangeAfterKey() {
    HISTORY_STATE& h = g_sHistory;
    if (h.SonarViewInfo.Window[0].bManualDepthRange || s_bCursorActive) return;
    L_MUTEX_LockWait(RES_S_INFO);
    vAutoSelectLowerDepthRange();
    vCalculateDisplayedDepthRanges(0);
    L_MUTEX_Unlock(RES_S_INFO);
}

void factoryReset() {
    T_N_HISTORY_vResetFlasherKeys();
    vRegisterDatabaseItems(TRUE);
    if (s_bCursorActive) vMakeCursorInactive();
    T_N_HISTORY_vDestroyWkEnhanceDialog();
    H_DATABASE_bUpdateValueU32(FCC("YCFT"), 13, P_NORMAL);
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    if (state == STATE_POINT_OF_SALE) return;
    // The flasher mode changes only where it disagrees with the model: ice mode on another model
    // goes to open water, open water on an ice model goes to ice fishing. The point-of-sale state
    // returns before this and keeps its mode.
    const BOOLEAN iceModel = MODEL_bIceModel();
    if (g_sHistory.bFlasherICEOn && !iceModel)
        T_N_HISTORY_vActionOpenWater();
    else if (!g_sHistory.bFlasherICEOn && iceModel)
        T_N_HISTORY_vActionIceFishing();
}

// Shutdown only clears the flag, so messages queued behind it still arrive here: new data is then
// dropped, while key changes and resets are still carried out. The caller disposes of the message,
// so nothing here may keep the pointer.
void handle(GENERIC_MESSAGE* m, BOOLEAN& bTaskIsRunning) {
    switch (m->Cmd) {
        case CMD_ID_SHUTDOWN:
            bTaskIsRunning = FALSE;
            break;
        case CMD_ID_NEW_DATA:
            if (!bTaskIsRunning) break;
            L_MUTEX_LockWait(RES_S_INFO);
            T_N_HISTORY_vHandleNewData(m);
            L_MUTEX_Unlock(RES_S_INFO);
            break;
        case CMD_ID_RESET_POS:
            factoryReset();
            break;
        case CMD_ID_KEY_CHANGE:
            T_N_HISTORY_vHandleKeyChange(m);
            autoRangeAfterKey();
            break;
        case CMD_ID_RUN_SYSTEM:
            vSetupZoomLevelOrBottomRangeMenu();
            break;
        default:
            break;
    }
}

// Asked again before each wait while the sonar is enabled, so a change of view or cursor takes
// effect on the next pass. Example: in view 68 with s_u32SonarZoomRtsWidth at 0, pings are relayed
// while the cursor is active and ignored once it is not.
bool relayEveryPing() {
    const HISTORY_STATE& h = g_sHistory;
    const LAYER_ID v = U_VIEW_eCurrentView();
    if (h.SonarViewInfo.u32RTSWidth && s_u32SonarZoomRtsWidth && bRtsWindowUpdateable) return true;
    if ((int)v == 53 || (int)v == 77) return true;
    return s_bCursorActive && ((int)v == 68 || (int)v == 69);
}

}  // namespace

void T_N_HISTORY_vRegisterHooks(void) {
    T_INFO_vSetZoomWindowHook(T_N_HISTORY_bDrawWkZoomWindow);
    T_MMC_vSetPlaybackHistoryHooks(T_N_HISTORY_vLookupColumnPingTimeStamps, T_N_HISTORY_vPrepareForPlayback);
}

void T_N_HISTORY_vMain(void) {
    startUp();
    BOOLEAN bTaskIsRunning = TRUE;
    while (bTaskIsRunning) {
        if (T_N_HISTORY_bSonarEnabled()) {
            const S32 sema = L_SEMA_WaitMultiple(relayEveryPing() ? SemaList : SemaListNoRts);
            if (sema == SEMA_RTS) {
                L_SEMA_Signal(SEMA_VIEW_UPDATE);
                continue;
            }
            if (sema == SEMA_TIMER_FLASHER_CURSOR_ON) {
                log_me("[%d]%s: turn off flasher cursor data\n", __LINE__, "T_N_HISTORY_vMain");
                s_bShowCursorData = FALSE;
                continue;
            }
            // The remaining semaphores carry no work here; they only bring the loop round, so that
            // the sonar state and the semaphore list are evaluated afresh.
            if (sema != SEMA_MBOX_HISTORY) continue;
        } else {
            L_SEMA_Wait(SEMA_MBOX_HISTORY);
        }
        T_N_HISTORY_vServiceShowCursor();
        // One wake empties the whole mailbox. The running flag is tested only after that, so a
        // shutdown in the middle of a batch does not leave the rest unread.
        while (MsgHeader* msg = L_MBOX_Receive(M_HISTORY)) {
            handle(reinterpret_cast<GENERIC_MESSAGE*>(msg), bTaskIsRunning);
            H_MEMORY_vDumpMail(msg);
        }
    }
    // The task never returns; mail sent after the shutdown is still taken out and disposed of, so
    // it cannot pile up.
    for (;;) {
        MsgHeader* msg = L_MBOX_ReceiveWait(M_HISTORY);
        if (msg) H_MEMORY_vDumpMail(msg);
    }
}
