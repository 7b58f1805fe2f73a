/*
 * Keeps the list of registered views and decides which of them is current. A view is a chain of
 * panes: chains are sorted by layer number and linked by next, the panes of one chain by pSplit,
 * and RES_VIEW_LIST guards both. The chosen view is held in the database key CVEW and in
 * s_eCurrentLayer, which are changed together under s_currentLock when a view is chosen.
 * T_VIEW_vMain runs startUp once and then serves semaphores, passing each mail through
 * handleMessage. Where locks nest, RES_VIEW_LIST comes first, then s_currentLock, then the
 * database hold.
 */
#include "view/t_view.h"

#include <ctype.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "menu/gui_view_select.h"
#include "menu/u_menu.h"
#include "runtime/error.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "texts/u_text_view.h"
#include "view/t_view_review_internal.h"
#include "view/u_keyboard.h"
#include "view/view_icons.h"

namespace {

constexpr const char* kSourceName = "./Working/SOURCE/t_view";
constexpr U32 kPlaybackModeStop = 13;
constexpr U32 kPlaybackModePaused = 6;
// Names are compared in a work buffer of this size.
constexpr size_t kViewNameBuffer = 44;

// Head of the chain with the lowest layer number, or null while nothing is registered.
LAYER_ITEM* s_pLayerList = nullptr;
std::atomic<S32> s_eCurrentLayer{NO_VIEW_PRIORITY};
// Pairs each write of "CVEW" with the current layer it sets, whichever task writes it.
std::mutex s_currentLock;

void applyView(LAYER_ID eLayer);
// A view chosen before its task registered it, shown in its place by the refresh meanwhile.
std::atomic<S32> s_eAwaitedView{NO_VIEW_PRIORITY};
std::atomic<bool> s_bViewNamesLogged{false};
// True while the cursor key is registered for the review view; applyView flips it with exchange so
// that each change of state registers or unregisters once.
std::atomic<bool> s_bReviewCursorKey{false};
bool s_bSystemStarted = false;

const DB_TEXT kHiddenVisible[] = {Hidden, Visible};
// Paired by index with kHiddenVisible: 0 is Hidden and 1 is Visible. Readers of the stored value
// take anything but 0 as visible.
const U32 kHiddenVisibleValues[] = {0, 1};
const DB_TEXT kLeftRight[] = {Left, Right};
const DB_TEXT kUpperLower[] = {Upper, Lower};
// Serves both kLeftRight and kUpperLower by index, so in a horizontal split the upper pane is
// SPLIT_LEFT_WINDOW and the lower one SPLIT_RIGHT_WINDOW.
const U32 kPaneValues[] = {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW};
const MENU_LIMITS kSplitLimits[] = {{U_NONE, 20.0f, 80.0f, 10.0f}};

// Tells whether a chain may be picked as the current view: it is used by no other view and is not
// hidden. Looking at the head is enough, because appendPane and applyLayerSetting keep these
// fields equal in all panes.
bool isShownBackground(const LAYER_ITEM* chain) {
    return chain->where_used == USED_BY_NONE && chain->bCurrentDisplayMode;
}

// Every pane of a chain carries the head of the following chain.
void setNextOfChain(LAYER_ITEM* chain, LAYER_ITEM* next) {
    // When the head pane is unregistered, its pSplit becomes the head. A pane with an outdated
    // next would then cut off or misdirect the rest of the list.
    for (LAYER_ITEM* pane = chain; pane; pane = pane->pSplit) pane->next = next;
}

// Changes of the key reach this task's mailbox as CMD_ID_NEW_DATA and end in handleNewData.
void subscribe(FOURCHARID key) {
    H_DATABASE_bRegisterForDataWithConditions(key, M_VIEW, TRUE, FALSE, FALSE);
}

// Display and split settings of a chain that has just entered the list.
void setUpNewChain(LAYER_ITEM* item) {
    // A chain without a display key cannot be hidden, gets no entry in the Views menu and keeps a
    // null pString.
    if (item->fcidDisplay == 0) {
        item->bCurrentDisplayMode = TRUE;
    } else {
        DB_DATA_TYPE value;
        DB_ATTRIBUTES attributes = {};
        if (H_DATABASE_bFetch(item->fcidDisplay, &value, nullptr, &attributes)) {
            item->bCurrentDisplayMode = value.u32Val != 0;
            subscribe(item->fcidDisplay);
            // The texts stored with the key name the view, one per language;
            // T_VIEW_GetSelectableView searches by them.
            item->pString = attributes.ppcText;
            U_MENU_bRegisterMainSelectorMenu(item->pString, Views, (MENU_PRIORITY)item->layer,
                                             item->fcidDisplay, 2, kHiddenVisible, kHiddenVisibleValues,
                                             M_BASIC);
            GUI_vSetViewRegisteration((U32)item->layer, TRUE);
        } else {
            // Nothing would ever show it: the key is not followed.
            item->bCurrentDisplayMode = FALSE;
        }
    }
    S32 percent;
    // Without a readable split key the percentage stays at the 0 left by the zeroed allocation.
    if (item->fcidSplitControl != 0 && H_DATABASE_bFetchS32(item->fcidSplitControl, &percent)) {
        item->s32SplitPercentage = percent;
        subscribe(item->fcidSplitControl);
    }
}

// Appends a further pane to a chain; false when the chain refuses it.
bool appendPane(LAYER_ITEM* head, LAYER_ITEM* item) {
    // Panes of one chain share one split position, so they must name the same split key, and a
    // full window leaves no room for a second pane.
    if (item->eSplit == SPLIT_FULL_WINDOW || item->fcidSplitControl != head->fcidSplitControl) return false;
    LAYER_ITEM* last = head;
    for (LAYER_ITEM* pane = head; pane; pane = pane->pSplit) {
        // Each side can be taken once. With a left pane registered, a right one is accepted, but a
        // second left one is refused.
        if (pane->eSplit == item->eSplit || pane->eSplit == SPLIT_FULL_WINDOW) return false;
        last = pane;
    }
    // Takes over whatever belongs to the chain as a whole, replacing what the registration message
    // said about use, display key and default. The draw function, user and message strings remain
    // the pane's own.
    item->next = last->next;
    item->where_used = last->where_used;
    item->fcidDisplay = last->fcidDisplay;
    item->bDefault = last->bDefault;
    item->bCurrentDisplayMode = last->bCurrentDisplayMode;
    item->s32SplitPercentage = last->s32SplitPercentage;
    item->pString = last->pString;
    item->bHorizontalSplit = last->bHorizontalSplit;
    last->pSplit = item;
    return true;
}

// The hot-menu controls of a pane: which pane is active, and where the split lies.
void registerSplitControls(const LAYER_ITEM* item) {
    const bool horizontal = item->bHorizontalSplit;
    U_MENU_bRegisterEskerritMenu(item->layer, item->eSplit);
    U_MENU_bRegisterHotSelectorMenu(Active_Pane, &select_active_side, MENU_SELECT_ACTIVE_SIDE, FCC("CVAS"), 2,
                                    horizontal ? kUpperLower : kLeftRight, kPaneValues, M_BASIC, item->layer,
                                    item->eSplit);
    // The flasher views keep their split where it is.
    const bool fixedSplit = !horizontal && (item->layer == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY ||
                                            item->layer == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ||
                                            item->layer == CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
    if (!fixedSplit)
        U_MENU_bRegisterHotSliderMenu(Split_Position, &adjust_screen_size, MENU_SET_SPLIT_LOCATION,
                                      item->fcidSplitControl, kSplitLimits, horizontal ? Upper : Left,
                                      horizontal ? Lower : Right, nullptr, M_BASIC, item->layer,
                                      item->eSplit);
}

}  // namespace

// Picks the next shown background view after the current one, wrapping round to the start of the
// list. With 5, 12 and 30 shown, 12 leads to 30 and 30 leads to 5. The second scan covers the
// current view too, so a view that is the only one shown is chosen again. With none shown the
// result is NO_VIEW_PRIORITY.
LAYER_ID T_VIEW_eNextBackgroundLayer(void) {
    L_MUTEX_LockWait(RES_VIEW_LIST);
    const S32 current = s_eCurrentLayer.load();
    LAYER_ITEM* from = nullptr;
    for (LAYER_ITEM* c = s_pLayerList; c; c = c->next) {
        // A current view that is hidden or no longer registered leaves from null, and the search
        // then begins at the head of the list.
        if (c->layer == current && c->bCurrentDisplayMode) {
            from = c->next;
            break;
        }
    }
    LAYER_ID chosen = NO_VIEW_PRIORITY;
    for (LAYER_ITEM* c = from; c && chosen == NO_VIEW_PRIORITY; c = c->next) {
        if (isShownBackground(c)) chosen = c->layer;
    }
    for (LAYER_ITEM* c = s_pLayerList; c && chosen == NO_VIEW_PRIORITY; c = c->next) {
        if (isShownBackground(c)) chosen = c->layer;
    }
    L_MUTEX_Unlock(RES_VIEW_LIST);
    return chosen;
}

namespace {

void switchView(LAYER_ID view) {
    log_me("[%d]%s: update CVEW to %d", __LINE__, "T_VIEW_vSetBackgroundLayer", (int)view);
    T_VIEW_vWriteCurrentView(view);
}

// A display or split key changed: the first chain following it takes the value.
void applyLayerSetting(FOURCHARID key, U32 value) {
    L_MUTEX_LockWait(RES_VIEW_LIST);
    for (LAYER_ITEM* c = s_pLayerList; c; c = c->next) {
        // Only the head's keys are compared, since all panes of a chain carry the same display and
        // split keys. The value then goes to each pane, which keeps them in agreement.
        if (c->fcidDisplay == key) {
            for (LAYER_ITEM* pane = c; pane; pane = pane->pSplit) pane->bCurrentDisplayMode = value != 0;
            break;
        }
        if (c->fcidSplitControl == key) {
            for (LAYER_ITEM* pane = c; pane; pane = pane->pSplit) pane->s32SplitPercentage = (S32)value;
            break;
        }
    }
    L_MUTEX_Unlock(RES_VIEW_LIST);
}

void handleNewData(const MESSAGE_NEW_DATA* m) {
    const U32 value = m->dbValue.u32Val;
    switch (m->FourCharId) {
        case FCC("CVEW"): {
            // Mails of several writers can arrive out of the order of their writes; the stored
            // value is the last write, so that is the view.
            S32 latest;
            {
                // Under the lock, CVEW and s_eCurrentLayer are seen as a pair. Without it the mail
                // of a write made here could be handled between the two assignments, look like a
                // foreign choice and drop the awaited view.
                std::lock_guard<std::mutex> g(s_currentLock);
                // If 12 and then 30 were written and the mail for 12 comes last, both mails still
                // read 30 from the database. The mailed value serves only when the key cannot be
                // read.
                if (!H_DATABASE_bFetchS32(FCC("CVEW"), &latest)) latest = (S32)value;
                // Another task chose a view: the one awaited is no longer wanted.
                if (latest != s_eCurrentLayer.load()) T_VIEW_vForgetAwaitedView();
                s_eCurrentLayer = latest;
            }
            applyView((LAYER_ID)latest);
            break;
        }
        case FCC("CVAS"):
            T_VIEW_vSetActiveWindow((SPLIT_WINDOW_TYPE)(S32)value);
            // Wakes the main loop, which answers with T_VIEW_vHandleViewUpdateRequest.
            L_SEMA_Signal(SEMA_VIEW_UPDATE);
            break;
        case FCC("SDBO"):
            T_VIEW_vSetDataBoxOption(value);
            break;
        case FCC("CCST"):
        case FCC("CSRE"):
        case FCC("SMSG"):
        case FCC("CPSP"):
        case FCC("CPSM"):
        case FCC("CSD0"):
        case FCC("CSD1"):
        case FCC("SCSC"):
            T_VIEW_vReviewNewData(m->FourCharId, value);
            break;
        default:
            // The remaining keys are the display and split keys that setUpNewChain subscribed to;
            // a key that no chain follows changes nothing.
            applyLayerSetting(m->FourCharId, value);
            break;
    }
}

// Factory reset: every background view shows or hides as it did out of the box.
void restoreViewDefaults() {
    U32 state = 0;
    // The reset is skipped only when the state was read and is the inline test; an unreadable
    // state does not stop it.
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state) && state == STATE_INLINE_TEST) return;
    L_MUTEX_LockWait(RES_VIEW_LIST);
    for (LAYER_ITEM* c = s_pLayerList; c; c = c->next) {
        // Only the database is written here. The panes take the value over when the key comes back
        // as a mail and reaches applyLayerSetting.
        if (c->where_used == USED_BY_NONE && c->fcidDisplay != 0)
            H_DATABASE_bUpdateValueU32(c->fcidDisplay, c->bDefault, P_NORMAL);
    }
    L_MUTEX_Unlock(RES_VIEW_LIST);
}

// Casts the mail to the type its Cmd stands for. The caller disposes of the mail as soon as this
// returns, so a handler must copy whatever it wants to keep.
void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_NEW_DATA:
            handleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_RESET_POS:
            restoreViewDefaults();
            T_VIEW_vReviewResetPOS();
            break;
        case CMD_ID_PING_START:
            T_VIEW_vHandlePingStart(reinterpret_cast<MSG_PING_VIEW_START*>(msg));
            break;
        case CMD_ID_REGISTER_LAYER:
            T_VIEW_vRegisterLayer(reinterpret_cast<MSG_REGISTER_LAYER*>(msg));
            break;
        case CMD_ID_UNREGISTER_LAYER:
            T_VIEW_vUnRegisterLayer(reinterpret_cast<MSG_UNREGISTER_LAYER*>(msg));
            break;
        case CMD_ID_KEY_CHANGE:
            T_VIEW_vHandleReviewKey(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_RUN_SYSTEM: {
            // The refresh priorities are set on the first run message only;
            // T_VIEW_vReviewSystemStart is called for each one and told whether it was the first.
            const bool first = !s_bSystemStarted;
            if (first) {
                s_bSystemStarted = true;
                T_VIEW_vSetRefreshPriorities((PRIORITY)L_TASK_GetPriority(0));
            }
            T_VIEW_vReviewSystemStart(first);
            break;
        }
        case CMD_ID_SET_VIEW:
            T_VIEW_vSetBackgroundLayer((LAYER_ID)(S32) reinterpret_cast<MSG_LAYER_FROM_HOT*>(msg)->layer);
            break;
        default:
            break;
    }
}

void createControlKey(FOURCHARID key, U32 value) {
    H_DATABASE_bUpdateEverythingU32(key, value, P_DEFAULT_SETTING, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    subscribe(key);
}

// Runs once, before the main loop. The control keys get their starting values here, and CVEW and
// s_eCurrentLayer both begin as NO_VIEW_PRIORITY, so the two agree before the first view is
// chosen.
void startUp() {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_VIEW_vMain", (long)syscall(SYS_gettid));
    H_DATABASE_bUpdateEverythingS32(FCC("CVEW"), NO_VIEW_PRIORITY, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    // Every accepted write comes back, so the echo of the task's own write always clears its flag.
    H_DATABASE_bRegisterForDataWithConditions(FCC("CVEW"), M_VIEW, TRUE, FALSE, TRUE);
    s_eCurrentLayer = NO_VIEW_PRIORITY;
    createControlKey(FCC("CVAS"), (U32)SPLIT_RIGHT_WINDOW);
    T_VIEW_vSetActiveWindow(SPLIT_RIGHT_WINDOW);
    subscribe(FCC("CSD0"));
    subscribe(FCC("CSD1"));
    createControlKey(FCC("CSRE"), FALSE);
    createControlKey(FCC("CPSP"), kPlaybackModeStop);
    createControlKey(FCC("CPSM"), kPlaybackModePaused);
    subscribe(FCC("SDBO"));
    U32 option;
    // SDBO is followed but not created here, so a value already stored is read once; later changes
    // come by mail.
    if (H_DATABASE_bFetchU32(FCC("SDBO"), &option)) T_VIEW_vSetDataBoxOption(option);
    // Publishes the mailbox under TVUE. A TRUE result is taken as a clash with another owner and
    // is fatal.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_vFatal(kSourceName, __LINE__, "Somebody else registered the View Task Maibox");
    T_VIEW_vInitRefresh();
}

}  // namespace

// Hands out the head without locking. Chains are relinked and freed under RES_VIEW_LIST, so a
// caller has to hold it for as long as it walks the list.
LAYER_ITEM* T_VIEW_psLayerList(void) {
    return s_pLayerList;
}

LAYER_ID T_VIEW_eCurrentLayer(void) {
    return (LAYER_ID)s_eCurrentLayer.load();
}

// Active means registered: a hidden view also gives TRUE, because bCurrentDisplayMode is not
// looked at.
BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID TargeLayer) {
    L_MUTEX_LockWait(RES_VIEW_LIST);
    BOOLEAN bActive = FALSE;
    for (LAYER_ITEM* c = s_pLayerList; c && !bActive; c = c->next) bActive = c->layer == TargeLayer;
    L_MUTEX_Unlock(RES_VIEW_LIST);
    return bActive;
}

// Adds one pane to the list and reports in pMsg->flag whether it was accepted. With 5, 12 and 30
// registered, a new 20 becomes a chain between 12 and 30, while another 12 has to join the
// existing chain through appendPane. If the pane completes the wait for an awaited view, that view
// is made current after the list is unlocked.
void T_VIEW_vRegisterLayer(MSG_REGISTER_LAYER* pMsg) {
    // Zeroed memory gives next, pSplit and pString their null start, which the code below relies
    // on for a new chain.
    auto* item = static_cast<LAYER_ITEM*>(H_MEMORY_pvCalloc(1, sizeof(LAYER_ITEM)));
    item->layer = pMsg->layer;
    item->where_used = pMsg->where_used;
    item->pDrawFunction = pMsg->pDrawFunction;
    item->fcidDisplay = pMsg->fcidDisplayFlag;
    item->bDefault = pMsg->bDisplay;
    item->user = pMsg->user;
    item->pPlaybackString = pMsg->pPlaybackString;
    item->pSimString = pMsg->pSimString;
    item->pPOSString = pMsg->pPOSString;
    item->eSplit = pMsg->eLocation;
    item->fcidSplitControl = pMsg->fcidSplitControl;
    item->bHorizontalSplit = pMsg->bHorizontalSplit;

    L_MUTEX_LockWait(RES_VIEW_LIST);
    LAYER_ITEM* before = nullptr;
    LAYER_ITEM* chain = s_pLayerList;
    // Stops at the first chain whose layer is not lower, which is either the chain to join or the
    // one to insert before.
    while (chain && chain->layer < item->layer) {
        before = chain;
        chain = chain->next;
    }
    bool inserted;
    if (chain && chain->layer == item->layer) {
        inserted = appendPane(chain, item);
    } else {
        item->next = chain;
        if (before)
            setNextOfChain(before, item);
        else
            s_pLayerList = item;
        setUpNewChain(item);
        inserted = true;
    }
    pMsg->flag = inserted;
    if (inserted && item->eSplit != SPLIT_FULL_WINDOW) registerSplitControls(item);
    // Decided while the list is locked, because it reads the item. The display mode counts as
    // well: an awaited view that is hidden does not become current by registering.
    const bool awaited = inserted && item->where_used == USED_BY_NONE && item->bCurrentDisplayMode &&
                         s_eAwaitedView.load() == item->layer;
    // Copied because the item must not be touched after the unlock: another task could unregister
    // and free it, and a refused item is freed just below.
    const LAYER_ID layer = item->layer;
    L_MUTEX_Unlock(RES_VIEW_LIST);
    // A refused item was never linked into the list, so nothing else can refer to it.
    if (!inserted) H_MEMORY_vFree(item);
    if (awaited) {
        // Another task may have chosen a view whose notice has not come yet (a PC announcing itself
        // as the system state brings the chart views): the newer choice stands. The look and the
        // write are one step under the database's hold, or a choice written between them (the PC's
        // page) would be overwritten and its notice then find this view stored.
        S32 stored = layer;
        bool meanwhile;
        {
            std::lock_guard<std::mutex> g(s_currentLock);
            H_DATABASE_Hold hold;
            // Suppose the current view is 5 and the awaited 12 has just registered. If CVEW still
            // holds 5 or already holds 12, then 12 is written; if it holds 30, another task chose
            // 30 and that is followed instead. An unreadable key also lets 12 be written.
            meanwhile = H_DATABASE_bFetchS32(FCC("CVEW"), &stored) && stored != s_eCurrentLayer.load() &&
                        stored != (S32)layer;
            if (meanwhile) {
                s_eCurrentLayer = stored;
            } else {
                H_DATABASE_bUpdateValueS32(FCC("CVEW"), layer, P_NORMAL);
                s_eCurrentLayer = layer;
            }
        }
        if (meanwhile) {
            log_me("[%d]%s: view %d chosen meanwhile", __LINE__, "T_VIEW_vRegisterLayer", (int)stored);
            T_VIEW_vForgetAwaitedView();
            applyView((LAYER_ID)stored);
        } else {
            // The awaited view, shown, stays awaited (T_VIEW_vWriteCurrentView).
            log_me("[%d]%s: view %d registered, shown as chosen", __LINE__, "T_VIEW_vRegisterLayer",
                   (int)layer);
            log_me("[%d]%s: update CVEW to %d", __LINE__, "T_VIEW_vSetBackgroundLayer", (int)layer);
            applyView(layer);
        }
    }
}

// Removes one pane, identified by layer and location, and reports in pMsg->flag whether it was
// found. The chain stays as long as another pane is left in it.
void T_VIEW_vUnRegisterLayer(MSG_UNREGISTER_LAYER* pMsg) {
    L_MUTEX_LockWait(RES_VIEW_LIST);
    // Moves on before unlinking, since the successor is found from the chain's place in the list.
    // With 5, 12 and 30 shown and 12 leaving, 30 follows; after the removal the search would begin
    // again at 5. The call locks RES_VIEW_LIST a second time, so that lock has to admit its own
    // holder.
    if (pMsg->layer == s_eCurrentLayer.load()) T_VIEW_vSetNextBackgroundLayer();
    LAYER_ITEM* before = nullptr;
    LAYER_ITEM* chain = s_pLayerList;
    while (chain && chain->layer != pMsg->layer) {
        before = chain;
        chain = chain->next;
    }
    LAYER_ITEM* removed = nullptr;
    if (chain && chain->eSplit == pMsg->eLocation) {
        removed = chain;
        // A second pane moves up to be the head. Its next already points to the following chain,
        // so nothing behind it needs relinking.
        LAYER_ITEM* replacement = chain->pSplit ? chain->pSplit : chain->next;
        // The menu entry belongs to the chain and goes with its last pane. Since appendPane copied
        // pString and fcidDisplay, it does not matter which pane is the last.
        if (!chain->pSplit && chain->fcidDisplay != 0) {
            U_MENU_bUnregisterMainMenuItem(chain->pString, Views);
            GUI_vSetViewRegisteration((U32)chain->layer, FALSE);
        }
        if (before)
            setNextOfChain(before, replacement);
        else
            s_pLayerList = replacement;
    } else if (chain) {
        // The head was ruled out above, so the search looks one pane ahead and keeps the
        // predecessor at hand for unlinking.
        for (LAYER_ITEM* pane = chain; pane->pSplit; pane = pane->pSplit) {
            if (pane->pSplit->eSplit == pMsg->eLocation) {
                removed = pane->pSplit;
                pane->pSplit = removed->pSplit;
                break;
            }
        }
    }
    if (removed) {
        // A full window never had the split controls registered.
        if (removed->eSplit != SPLIT_FULL_WINDOW) {
            U_MENU_bUnregisterHotMenuItem(Split_Position, removed->layer, removed->eSplit);
            U_MENU_bUnregisterHotMenuItem(Active_Pane, removed->layer, removed->eSplit);
        }
        H_MEMORY_vFree(removed);
    }
    pMsg->flag = removed != nullptr;
    L_MUTEX_Unlock(RES_VIEW_LIST);
}

// Leaves the current view for the next one shown. It writes CVEW itself instead of calling
// T_VIEW_vWriteCurrentView, which would forget the awaited view and take s_currentLock again, a
// lock its holder cannot take twice.
void T_VIEW_vSetNextBackgroundLayer(void) {
    const LAYER_ID from = T_VIEW_eCurrentLayer();
    const LAYER_ID view = T_VIEW_eNextBackgroundLayer();
    log_me("[%d]%s: call T_VIEWKEY_vSetBackgroundLayer(%d)", __LINE__, "T_VIEW_vSetNextBackgroundLayer",
           (int)view);
    {
        // Another task may have chosen a view since this one was left: the newer choice stands, and
        // its notice brings it here.
        std::lock_guard<std::mutex> g(s_currentLock);
        H_DATABASE_Hold hold;
        S32 stored;
        // Compared with the view read on entry: if 12 was left and CVEW still holds 12, nobody
        // interfered. Any other value is adopted and the view picked here is dropped.
        if (H_DATABASE_bFetchS32(FCC("CVEW"), &stored) && stored != from) {
            log_me("[%d]%s: view %d chosen meanwhile", __LINE__, "T_VIEW_vSetNextBackgroundLayer",
                   (int)stored);
            s_eCurrentLayer = stored;
            return;
        }
        log_me("[%d]%s: update CVEW to %d", __LINE__, "T_VIEW_vSetBackgroundLayer", (int)view);
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), view, P_NORMAL);
        // Set under the same lock as the write, so that the mail about this write finds both equal
        // and keeps the awaited view.
        s_eCurrentLayer = view;
    }
    applyView(view);
}

void T_VIEW_vSetBackgroundLayer(LAYER_ID layer) {
    switchView(layer);
    T_VIEW_vMarkViewChanged();
}

// Changes the current view without storing it: CVEW keeps its value.
void T_VIEW_vUpdateView(LAYER_ID eLayer) {
    s_eCurrentLayer = eLayer;
    applyView(eLayer);
}

// Catches up with CVEW without waiting for its mail. TRUE means that the current layer changed;
// applyView is not run here, so what follows from the change is left to the caller. FALSE covers
// both an equal value and an unreadable key.
BOOLEAN T_VIEW_bFollowStoredView(void) {
    std::lock_guard<std::mutex> g(s_currentLock);
    S32 stored;
    if (!H_DATABASE_bFetchS32(FCC("CVEW"), &stored) || stored == s_eCurrentLayer.load()) return FALSE;
    s_eCurrentLayer = stored;
    return TRUE;
}

void T_VIEW_vAwaitView(LAYER_ID view) {
    // The view chosen stays awaited while the refresh moves on from views that went (the splash
    // screen unregistered behind it), until another is chosen.
    S32 none = NO_VIEW_PRIORITY;
    // Succeeds only while nothing is awaited: with 12 awaited, a call for 20 leaves 12 in place.
    s_eAwaitedView.compare_exchange_strong(none, view);
}

void T_VIEW_vForgetAwaitedView(void) {
    s_eAwaitedView = NO_VIEW_PRIORITY;
}

void T_VIEW_vWriteCurrentView(LAYER_ID view) {
    // The awaited view chosen again stays awaited: the refresh may just be moving on from it,
    // missing, and would otherwise leave it for good. Any other choice forgets it.
    S32 awaited = s_eAwaitedView.load();
    // A failed exchange reloads awaited, so the test is repeated against the newest value. With 12
    // awaited, writing 12 ends the loop at once and keeps it, while writing 30 resets it to
    // NO_VIEW_PRIORITY.
    while (awaited != view && !s_eAwaitedView.compare_exchange_weak(awaited, NO_VIEW_PRIORITY)) {
    }
    {
        std::lock_guard<std::mutex> g(s_currentLock);
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), view, P_NORMAL);
        s_eCurrentLayer = view;
    }
    applyView(view);
}

namespace {

// Does what follows from a change of view: it asks for a quick refresh and adjusts the cursor key.
// It may run repeatedly for the same view and from several tasks, and is called after
// s_currentLock has been released.
void applyView(LAYER_ID eLayer) {
    T_VIEW_vRequestExpeditedViewUpdate();
    // The review view browses with the cursor key while it is shown.
    if (eLayer == CAPTURE_REVIEW_VIEW_PRIORITY) {
        // exchange returns the former state, so of two callers showing the review view at once
        // only one registers the key.
        if (!s_bReviewCursorKey.exchange(true))
            U_KEYBOARD_bRegisterKeys(M_VIEW, KEYBIT_CURSOR, KEY_DOWN, TRUE, FALSE, CURSOR_4, REGISTER_VIEW);
    } else if (s_bReviewCursorKey.exchange(false)) {
        U_KEYBOARD_bUnregisterKeys(M_VIEW, KEYBIT_CURSOR);
    }
}

}  // namespace

// Finds a view by its name in the current language and makes it visible, without switching to it.
// Only the stored name is put in upper case, so the caller must pass upper case already. If two
// views share a name, the lower layer wins; without a match the result is UNKNOWN_VIEW.
LAYER_ID T_VIEW_GetSelectableView(char* selectableView) {
    const int language = nCurrentLanguage();
    if (!s_bViewNamesLogged.exchange(true)) {
        L_MUTEX_LockWait(RES_VIEW_LIST);
        for (LAYER_ITEM* c = s_pLayerList; c; c = c->next) {
            if (c->fcidDisplay == 0) continue;
            if (c->pString)
                log_me("pmp - View %d, %s", (int)c->layer, c->pString[language]);
            else
                log_me("pmp - View %d, NULL", (int)c->layer);
        }
        L_MUTEX_Unlock(RES_VIEW_LIST);
    }
    LAYER_ID found = UNKNOWN_VIEW;
    L_MUTEX_LockWait(RES_VIEW_LIST);
    for (LAYER_ITEM* c = s_pLayerList; c && found == UNKNOWN_VIEW; c = c->next) {
        if (c->fcidDisplay == 0) continue;
        if (!c->pString) {
            log_me("pmp - layer %d", (int)c->layer);
            continue;
        }
        char name[kViewNameBuffer];
        // Copies at most 43 characters, and strncpy adds no terminator when it cuts, hence the
        // next line. A view name of 50 characters is compared by its first 43 only.
        strncpy(name, c->pString[language], sizeof name - 1);
        name[sizeof name - 1] = '\0';
        // The cast matters because toupper is undefined for negative values, which a plain char
        // above 127 can have.
        for (char* p = name; *p; p++) *p = (char)toupper((unsigned char)*p);
        if (strcmp(name, selectableView) == 0) {
            H_DATABASE_bUpdateValueU32(c->fcidDisplay, 1, P_NORMAL);
            found = c->layer;
        }
    }
    L_MUTEX_Unlock(RES_VIEW_LIST);
    return found;
}

void T_VIEW_vMain(void) {
    startUp();
    // The closing 0 ends the list for L_SEMA_WaitMultiple.
    const SEMA waitList[] = {SEMA_MBOX_VIEW,
                             SEMA_VIEW_RELEASE_BITMAP,
                             SEMA_KEYBOARD_LONG_MARK,
                             SEMA_TIMER_SIM_MSG,
                             SEMA_TIMER_VIEW_UPDATE,
                             SEMA_VIEW_UPDATE,
                             0};
    treview::s_bLoopRuns = true;
    for (;;) {
        switch (L_SEMA_WaitMultiple(waitList)) {
            case SEMA_MBOX_VIEW:
                // Empties the mailbox on each wake-up, so mails that arrive during the handling
                // are served in the same round.
                while (MsgHeader* msg = L_MBOX_Receive(M_VIEW)) {
                    handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_TIMER_VIEW_UPDATE:
                T_VIEW_vHandleRefreshTimer();
                break;
            case SEMA_VIEW_UPDATE:
                T_VIEW_vHandleViewUpdateRequest();
                break;
            case SEMA_KEYBOARD_LONG_MARK:
                T_VIEW_vHandleLongMark();
                break;
            case SEMA_VIEW_RELEASE_BITMAP:
                T_VIEW_vHandleReleaseBitmap();
                break;
            case SEMA_TIMER_SIM_MSG:
                T_VIEW_vSimMessageTick();
                break;
            default:
                break;
        }
        // Runs after every wake-up, whichever semaphore caused it, once the event itself has been
        // handled.
        treview::takeUpRequests();
    }
}
