/*
 * Runs the task that turns VIEW and EXIT key events into changes of the background view.
 * T_VIEWKEY_vMain sleeps on two semaphores: mail goes through handleMessage to the handler for its
 * command, and the hold timer goes to handleQuickView. The key handlers and the timer handler
 * share s_eViewKeyState and one timer. The current view lives in the database under CVEW, while
 * SVEW carries it from a shutdown to the next start. The keys are registered only once
 * CMD_ID_RUN_SYSTEM has arrived.
 */
#include "view/t_viewkey.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "menu/gui_view_select.h"
#include "menu/u_menu.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/system_state.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

namespace {

constexpr const char* kSourceName = "./Working/SOURCE/t_view";

// Lets handleQuickView tell a key still held from a timer signal that is taken up after the
// release.
KEY_STATE s_eViewKeyState = KEY_UP;
TIMER_INFO* s_pQuickViewMenuTimer = nullptr;
bool s_bSystemStarted = false;

bool fetchState(U32* pState) {
    return H_DATABASE_bFetchU32(FCC("CCST"), pState);
}

// "CVEW" must be there whenever a key or the shutdown needs it.
LAYER_ID currentView() {
    S32 view;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchS32(FCC("CVEW"), &view, &bValid))
        ERROR_vFatal(kSourceName, __LINE__, "T_VIEW, no CVEW item");
    if (!bValid) ERROR_vFatal(kSourceName, __LINE__, "T_VIEW, CVEW invalid");
    return (LAYER_ID)view;
}

void stopQuickViewTimer() {
    if (s_pQuickViewMenuTimer) L_TIMER_Stop(s_pQuickViewMenuTimer);
}

// What follows a view change made by a key: the frame being drawn is dropped.
void afterKeySwitch() {
    T_VIEW_vMarkViewChanged();
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    T_VIEW_vResetViewScreenshot();
}

// A press only starts the hold timer; the step to the next view waits for the release, so that a
// hold can open the menu first.
void handleViewKey(KEY_STATE state) {
    if (state == KEY_DOWN) {
        L_TIMER_Start(s_pQuickViewMenuTimer, VIEWKEY_QUICK_VIEW_MS, 0, SEMA_TIMER_QUICK_VIEW);
        s_eViewKeyState = KEY_DOWN;
    } else if (state == KEY_UP) {
        stopQuickViewTimer();
        s_eViewKeyState = KEY_UP;
        T_VIEW_vSetNextBackgroundLayer();
        afterKeySwitch();
    }
}

void handleKey(const MSG_KEY_CHANGE* k) {
    if (k->key == KEYBIT_VIEW) {
        handleViewKey(k->state);
    } else if (k->key == KEYBIT_EXIT && k->state == KEY_DOWN) {
        T_VIEWKEY_vSetPriorBackgroundLayer();
        afterKeySwitch();
    } else if (k->state != KEY_UP) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    }
}

// VIEW held for a second: the view-selection menu, unless a demonstration drives the unit.
void handleQuickView() {
    if (s_eViewKeyState == KEY_DOWN) {
        U32 state = 0;
        BOOLEAN bPersonPressed = FALSE;
        H_DATABASE_bFetchBoolean(FCC("CKCK"), &bPersonPressed);
        // A state that can't be read counts as not point of sale, so the menu opens. In
        // STATE_POINT_OF_SALE it opens only if CKCK reads true.
        if (!(fetchState(&state) && state == STATE_POINT_OF_SALE) || bPersonPressed) {
            L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
            GUI_vUnRegisterSelectViewMenu();
            GUI_vRegisterSelectViewMenu();
            U_MENU_vActivateSpecifiedHotMenu((U32)VIRTUAL_DISPLAY_VIEW_LAYER);
        }
    }
    stopQuickViewTimer();
}

// The first view after power-up: the one kept at the last shutdown, unless the state says otherwise.
void handleSystemStart() {
    U32 state = 0;
    bool bChoose = true;
    // This default stands for point of sale, for an unreadable state and for a missing SVEW.
    // Inline test and diagnostic starts write no view here.
    LAYER_ID view = CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY;
    if (fetchState(&state)) {
        if (state == STATE_INLINE_TEST || state == STATE_DIAGNOSTIC) {
            bChoose = false;
        } else if (state != STATE_POINT_OF_SALE) {
            S32 saved;
            if (H_DATABASE_bFetchS32(FCC("SVEW"), &saved)) view = (LAYER_ID)saved;
        }
    }
    if (bChoose) T_VIEWKEY_vSetBackgroundLayer(view);
    // Retries until the keyboard grants both keys; the task serves no mail or timer meanwhile.
    while (!U_KEYBOARD_bRegisterKeys(M_VIEWKEY, KEYBIT_VIEW | KEYBIT_EXIT, KEY_CHANGE, FALSE, FALSE,
                                     NOT_CURSOR_KEY, REGISTER_EXCLUSIVE))
        L_CLOCK_Sleep(1);
}

// The view of a normal, playback or simulation run is kept for the next power-up.
void handleShutdown() {
    if (T_VIEW_bPlaybackRunning()) T_VIEW_vStopPlayback();
    U32 state = 0;
    if (!fetchState(&state)) return;
    if (state != STATE_NORMAL_RUN && state != STATE_PLAYBACK && state != STATE_SIMULATION) return;
    const LAYER_ID view = currentView();
    // NO_VIEW_PRIORITY is never stored, so SVEW keeps its earlier value.
    if (view != NO_VIEW_PRIORITY) H_DATABASE_bUpdateValueS32(FCC("SVEW"), view, P_NORMAL);
}

void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            handleShutdown();
            break;
        case CMD_ID_RESET_POS: {
            U32 state = 0;
            if (!(fetchState(&state) && state == STATE_INLINE_TEST))
                T_VIEWKEY_vSetBackgroundLayer(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
            break;
        }
        case CMD_ID_KEY_CHANGE:
            handleKey(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_RUN_SYSTEM:
            // Only the first run command chooses a view and registers the keys; repeats do
            // nothing.
            if (!s_bSystemStarted) {
                s_bSystemStarted = true;
                handleSystemStart();
            }
            break;
        default:
            break;
    }
}

}  // namespace

void T_VIEWKEY_vSetBackgroundLayer(LAYER_ID view) {
    log_me("[%d]%s: update CVEW to %d", __LINE__, "T_VIEWKEY_vSetBackgroundLayer", (int)view);
    T_VIEW_vWriteCurrentView(view);
}

// Walks the list up to the current layer, remembering the last eligible one passed. With eligible
// layers A, B, C, current C gives B; current A finds nothing before it, so the second walk runs to
// the end and gives C. If no layer is eligible, NO_VIEW_PRIORITY is written.
void T_VIEWKEY_vSetPriorBackgroundLayer(void) {
    const LAYER_ID current = currentView();
    // Held across both walks so they see the same list, and released before the view is written.
    L_MUTEX_LockWait(RES_VIEW_LIST);
    LAYER_ID prior = NO_VIEW_PRIORITY;
    LAYER_ITEM* c = T_VIEW_psLayerList();
    for (; c && c->layer != current; c = c->next) {
        if (c->where_used == USED_BY_NONE && c->bCurrentDisplayMode) prior = c->layer;
    }
    // From the first view, wrap to the last one.
    if (prior == NO_VIEW_PRIORITY) {
        for (c = T_VIEW_psLayerList(); c; c = c->next) {
            if (c->where_used == USED_BY_NONE && c->bCurrentDisplayMode) prior = c->layer;
        }
    }
    L_MUTEX_Unlock(RES_VIEW_LIST);
    T_VIEWKEY_vSetBackgroundLayer(prior);
}

void T_VIEWKEY_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_VIEWKEY_vMain", (long)syscall(SYS_gettid));
    // Must come before the loop, as handleViewKey starts this timer without a null check.
    s_pQuickViewMenuTimer = L_TIMER_Allocate();
    // A true result means the entry was already there, which is fatal.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TVKY"), M_VIEWKEY, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_vFatal(kSourceName, __LINE__, "Somebody else registered the View Key Task Maibox");
    const SEMA waitList[] = {SEMA_MBOX_VIEWKEY, SEMA_TIMER_QUICK_VIEW, 0};
    for (;;) {
        switch (L_SEMA_WaitMultiple(waitList)) {
            case SEMA_MBOX_VIEWKEY:
                // Empties the mailbox on each wake, since several messages may be waiting.
                while (MsgHeader* msg = L_MBOX_Receive(M_VIEWKEY)) {
                    handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    // Handlers must not keep the message pointer past this point.
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_TIMER_QUICK_VIEW:
                handleQuickView();
                break;
            default:
                break;
        }
    }
}
