/*
 * Runs the menu task: its loop takes one mail at a time, and a dispatcher hands each to the code
 * that registers, opens, changes or closes menus. Other tasks also call straight in, through
 * functions that take the same nesting lock, so mail and direct calls never work on the model at
 * the same time. Opening a menu means setting the shared state (open menu, level, highlighted row,
 * first visible row), publishing it, rebuilding the row list and registering a display layer. Keys
 * must be captured as well, by the opener or by its caller. The language-mode question runs
 * alongside this, with a flag that holds back a second question while one is pending.
 */
#include "menu/t_menu.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "menu/t_menu_internal.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav_actions.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_nav_view.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

using namespace tmenu;

// --- Language-mode change ---

namespace {

U32 languageMode() {
    return fetchU32(FCC("SLNS"), 0);
}

// The flag goes up before the box appears, so handleLanguageChange stops short of asking again
// while the question is open. The first callback passed is the cancel answer, the second the
// confirm answer. The warning is worded in the English variant of the target mode.
void askLanguageModeChange(bool bToAsian) {
    bSwitchingLanguage = TRUE;
    const int lang = bToAsian ? (int)LANGUAGE_ENGLISH_UNICODE : (int)LANGUAGE_ENGLISH;
    T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(
        bToAsian ? Asian_Mode[lang] : International_Mode[lang], Language_Mode_Warning[lang],
        T_MENU_vCancelLanguageModeChange, T_MENU_vConfirmLanguageModeChange, TRUE, 0);
}

}  // namespace

namespace tmenu {

// Brings fonts, strings and the row list in line with the current language, then checks whether
// that language fits the stored mode. Two pairs lead to a question: Unicode English with mode 0,
// and plain English with mode 1. Any other pair is accepted silently.
void handleLanguageChange() {
    // The choice between font set 1 (Croatian, Russian, Bulgarian) and set 0 is made for
    // non-Unicode languages; a Unicode language leaves the selected set as it is.
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        const int lang = nCurrentLanguage();
        const bool bCyrillic = lang == (int)LANGUAGE_CROATIAN || lang == (int)LANGUAGE_RUSSIAN ||
                               lang == (int)LANGUAGE_BULGARIAN;
        G_TRUETYPE_vSelectFontSet(bCyrillic ? 1 : 0);
    }
    U_WSTRING_vUpdateCurrentLanguage();
    T_MENU_vUpdateActiveMenuList();
    // Fonts and rows are already refreshed here, so a pending question holds back just the new
    // question, not the language update.
    if (bSwitchingLanguage) return;
    const U32 lang = (U32)nCurrentLanguage();
    const U32 mode = languageMode();
    if (lang == LANGUAGE_ENGLISH_UNICODE && mode == 0)
        askLanguageModeChange(true);
    else if (lang == LANGUAGE_ENGLISH && mode == 1)
        askLanguageModeChange(false);
}

}  // namespace tmenu

// Runs when the user accepts the mode change. bSwitchingLanguage stays set, so a later language
// change refreshes the texts without asking again.
void T_MENU_vConfirmLanguageModeChange(void) {
    MenuLock lock;
    // Read once before the write below, since the new value is derived from the old one: 0 becomes
    // 1, and anything else becomes 0.
    const U32 mode = languageMode();
    if (mode == 0) log_me("Language mode: western to Asian");
    H_DATABASE_bUpdateValueU32(FCC("SLNS"), mode == 0 ? 1 : 0, kWriterPriority);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SDBV"), TRUE, kWriterPriority, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateValueBoolean(FCC("SRDF"), TRUE, kWriterPriority);
    H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, kWriterPriority);
    // The mail is created after the mailbox is known to exist, so none is allocated without a
    // receiver.
    const MBOX nav = U_MAIL_mbxTaskMailbox(FCC("TNAV"));
    if (nav) U_MAIL_bPost(nav, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_NAV_WIPE_FLASH), MSG_PRIORITY_NORMAL);
}

void T_MENU_vCancelLanguageModeChange(void) {
    MenuLock lock;
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    // Falls back to a language that does not raise the question again: mode 1 gets traditional
    // Chinese and mode 0 gets Turkish, and neither pair is one that handleLanguageChange asks
    // about.
    const U32 lang = languageMode() == 1 ? LANGUAGE_CHINESE_TRADITIONAL : LANGUAGE_TURKISH;
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), lang, kWriterPriority);
    bSwitchingLanguage = FALSE;
}

// --- Opening and closing ---

namespace tmenu {

// Picks the first slot that fits, not the closest fit. With bAnyFullWindow set, a full-window menu
// in slot 3 wins over an exact split match in slot 7. Slot 0 is also the result when nothing fits,
// so the index alone does not prove a match; hotMenuFound answers that.
void setActiveHotMenuFor(LAYER_ID view, SPLIT_WINDOW_TYPE split, bool bAnyFullWindow) {
    for (U32 i = 0; i < MENU_NUM_HOT_MENUS; i++) {
        const HOT_MENU& h = s_hotMenus[i];
        if (h.view == USED_BY_NONE || h.view != view) continue;
        if (h.type == split || (bAnyFullWindow && h.type == SPLIT_FULL_WINDOW)) {
            s_activeHotMenu = (U8)i;
            return;
        }
    }
    s_activeHotMenu = 0;
}

// Uses the same test as setActiveHotMenuFor with bAnyFullWindow set. The two must stay alike, or
// activateHotMenu would open slot 0 for a view that has no hot menu.
bool hotMenuFound(LAYER_ID view, SPLIT_WINDOW_TYPE split) {
    for (U32 i = 0; i < MENU_NUM_HOT_MENUS; i++) {
        const HOT_MENU& h = s_hotMenus[i];
        if (h.view != USED_BY_NONE && h.view == view && (h.type == split || h.type == SPLIT_FULL_WINDOW))
            return true;
    }
    return false;
}

// Lists the active hot menu with its remembered row highlighted (row 0 when that row is gone).
void showHotMenuRows(S32 remembered) {
    s_numActiveMenuItems = 0;
    T_MENU_vUpdateActiveMenuList();
    // Checked against the count just rebuilt, because rows may have gone since the menu was last
    // open: with 5 rows, a remembered 4 is kept and a remembered 5 becomes 0. An empty list gives
    // 0 too, so row 0 need not exist.
    s_activeMenuItemIndex = remembered >= 0 && remembered < s_numActiveMenuItems ? remembered : 0;
    s_TopMenuItem = 0;
    showRow(s_activeMenuItemIndex);
    fixBottom();
}

// Forces a fresh read of each item's value, even for a slider being edited by a held key. An empty
// list is fine: the loop does not start.
void updateStrings(MENU_ITEM* pFirst) {
    for (MENU_ITEM* p = pFirst; p; p = p->pNextMenu) T_MENU_vUpdateDisplayStrings(p, TRUE);
}

void activateMainMenu() {
    // Must come before s_activeMenu changes: it stores the highlighted row of the hot menu being
    // left, which activateHotMenu later hands to showHotMenuRows.
    if (s_activeMenu == ESKERRIT_MENU) s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
    s_activeMenu = MAIN_MENU;
    publishActiveMenu();
    s_menuLevel = 0;
    removeLayer(ESKERRIT_MENU_LAYER);
    // The main menu opens without an active item; openMainMenuWithFocus sets this flag again for
    // jumps that need one.
    s_bMenuItemActive = FALSE;
    s_activeMenuItemIndex = 0;
    s_TopMenuItem = 0;
    updateStrings(s_mainMenuTabs[s_activeTab].pFirstItem);
    s_bActivatingMainMenu = TRUE;
    registerLayer(MAIN_MENU_LAYER);
    T_MENU_vUpdateActiveMenuList();
}

// Opens the hot menu of the current view and split, or the main menu when there is none with items
// of its own. Keys are captured before that choice, so both outcomes have them.
void activateHotMenu() {
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const LAYER_ID view = (LAYER_ID)(S32)fetchU32(FCC("CVEW"), (U32)USED_BY_NONE);
    const SPLIT_WINDOW_TYPE split = (SPLIT_WINDOW_TYPE)(S32)fetchU32(FCC("CVAS"), SPLIT_FULL_WINDOW);
    const bool bFound = hotMenuFound(view, split);
    setActiveHotMenuFor(view, split, true);
    captureMenuKeys();
    HOT_MENU& h = s_hotMenus[s_activeHotMenu];
    // Shared items are left out of numMenuItems, so a hot menu holding nothing but shared items
    // counts as 0 and the main menu opens instead.
    if (bFound && h.numMenuItems > 0) {
        s_activeMenu = ESKERRIT_MENU;
        publishActiveMenu();
        s_bMenuItemActive = TRUE;
        s_bShowMenuList = TRUE;
        showHotMenuRows(h.lastUsedMenuItem);
        updateStrings(h.pFirstItem);
        registerLayer(ESKERRIT_MENU_LAYER);
        // For whoever drives the unit by its keys (a key click does not say which key it was for).
        log_me("menu: hot menu of view %d open on row %d", (int)view, (int)s_activeMenuItemIndex);
    } else {
        activateMainMenu();
    }
}

// Opens the menu that a message names, after closing what is open; keys are captured by the caller.
void openListMenu(ACTIVE_MENU state) {
    // State and level are set before topOfOpenMenu() is used, because it refers to the first
    // visible row of whichever menu is open; resetting it earlier would clear the position of the
    // previous menu.
    s_activeMenu = state;
    publishActiveMenu();
    s_menuLevel = 0;
    s_activeMenuItemIndex = 0;
    topOfOpenMenu() = 0;
}

}  // namespace tmenu

void T_MENU_vRemoveMenus(void) {
    MenuLock lock;
    removeMenusClearingGoTo();
}

void T_MENU_vRemoveHotMenuListIfActive(MENU_TEXT pTitle) {
    MenuLock lock;
    // While the whole list is showing, or another kind of menu is open, the call does nothing.
    if (s_activeMenu != ESKERRIT_MENU || s_bShowMenuList) return;
    const MENU_ITEM* p = highlightedItem();
    // Titles are compared by pointer, not by text, so the caller must pass the same title object
    // that the item was registered with.
    if (p && p->pMenuTitle == pTitle) doRemoveMenus(false);
}

// Changes and publishes the state without registering a layer, capturing keys or building the row
// list; a caller that wants a visible menu has to arrange those itself. With NO_MENU the state is
// simply overwritten and nothing is closed here.
void T_MENU_vUpdateActivateMenu(ACTIVE_MENU state) {
    MenuLock lock;
    if (state != NO_MENU) doRemoveMenus(true);
    s_activeMenu = state;
    publishActiveMenu();
}

void T_MENU_vActivateQuickMenu(void) {
    MenuLock lock;
    s_bShowMenuList = TRUE;
    s_menuLevel = 0;
    s_activeMenuItemIndex = 0;
    s_TopMenuItem = 0;
    s_activeMenu = QUICK_SETUP_MENU;
    publishActiveMenu();
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
    registerLayer(QUICK_CONFIGURE_LAYER);
    U_KEYBOARD_bRegisterKeys(M_MENU, kQuickMenuKeys, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
    log_me("menu: quick set-up open");
}

// Undoes everything an open single-centred menu holds: both layers, its keys, an open choice list,
// key repeat and the confirm state.
void T_MENU_vDoRemoveSingleCenteredMenu(void) {
    MenuLock lock;
    removeLayer(CONFIRM_MENU_LAYER);
    removeLayer(SUB_MENU_LAYER);
    // The flag guards against giving back keys that are not held, and is cleared afterwards so
    // that a second call skips this step.
    if (s_bViewkeysRegistered) U_KEYBOARD_bUnregisterKeys(M_MENU, kSingleCloseKeys);
    s_bViewkeysRegistered = FALSE;
    closeChoiceList(highlightedItem());
    s_repeatActive = FALSE;
    s_activeMenu = NO_MENU;
    publishActiveMenu();
    s_bConfirmActive = FALSE;
    // The loop variable is a reference to the pointer, so the array entries themselves are cleared
    // and no stale calling item remains.
    for (MENU_ITEM*& p : s_subMenuCallingItem) p = nullptr;
    s_menuLevel = 0;
}

U32 T_MENU_u32GetMinMenuWidth(void) {
    MenuLock lock;
    return s_minMenuWidth + 1;
}

S32 T_MENU_s32GetMenuIndex(void) {
    MenuLock lock;
    // Position of the highlight within the visible part of the list: row 7 with row 5 at the top
    // gives 2.
    return s_activeMenuItemIndex - topOfOpenMenu();
}

MENU_TEXT T_MENU_aGetActiveMenuTitle(void) {
    MenuLock lock;
    switch (s_activeMenu) {
        case ESKERRIT_MENU:
            return nullptr;
        case MAIN_MENU:
            return s_mainMenuTabs[s_activeTab].pTabTitle;
        case INFO_MENU:
            return s_infoMenus[s_activeInfoMenu].pInfoMenuName;
        case FLOATING_MENU:
            return s_floatingMenus[s_activeFloatingMenu].pFloatingMenuName;
        case SINGLE_CENTERED_MENU:
            return s_singleCenteredMenus[0].pSingleCenteredMenuName;
        // The states without a case of their own, NO_MENU among them, get the name from the
        // sub-menu slot recorded for the current level. A title returned here is therefore no
        // proof that a menu is open.
        default:
            return s_subMenus[s_activeSubMenu[s_menuLevel]].pSubMenuName;
    }
}

U32 T_MENU_u32GetHotMenuView(void) {
    MenuLock lock;
    // Reports the selected slot whether or not its menu is open; after a search without a match
    // that is slot 0.
    return (U32)s_hotMenus[s_activeHotMenu].view;
}

MENU_ACTION T_MENU_pGetFloatingMenuGoToKeyHandler(void) {
    MenuLock lock;
    return s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler;
}

MENU_TEXT T_MENU_pGetCurrentSubMenu(BOOLEAN) {
    MenuLock lock;
    return s_pLastSubMenuTitle;
}

// Counts, indexes and flags are copied, but the pointers lead to the live arrays. The lock taken
// here is released on return, so a caller that follows the pointers must hold RES_MENU around both
// the call and the reads; the mutex nests, which makes that possible.
MENU_MODEL T_MENU_sGetModel(void) {
    MenuLock lock;
    MENU_MODEL m;
    m.pMainMenuTabs = s_mainMenuTabs;
    m.pHotMenus = s_hotMenus;
    m.pSavedHotMenuItems = &s_savedHotMenuItems;
    m.pQuickMenu = &s_quickMenu;
    m.pSubMenus = s_subMenus;
    m.pTabMenus = s_tabMenus;
    m.pInfoMenus = s_infoMenus;
    m.pFloatingMenus = s_floatingMenus;
    m.pSingleCenteredMenu = s_singleCenteredMenus;
    m.pActiveMenuList = s_activeMenuList;
    m.numActiveMenuItems = s_numActiveMenuItems;
    m.activeMenu = s_activeMenu;
    m.activeMenuItemIndex = s_activeMenuItemIndex;
    m.topMenuItem = topOfOpenMenu();
    m.bottomMenuItem = s_BottomMenuItem;
    m.activeTab = s_activeTab;
    m.lastTabIndex = s_lastTabIndex;
    m.activeHotMenu = s_activeHotMenu;
    m.bMenuItemActive = s_bMenuItemActive;
    m.bMenuHidden = s_bMenuHidden;
    return m;
}
namespace {

// --- System commands ---

void runSystem() {
    // The fetch result is not checked, so the starting 0 stands in if nothing is written to it.
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    // A point-of-sale unit starts in mode 1 whatever was saved; otherwise the mode that shutdown
    // stored in SUSR is taken up again.
    const U32 mode = state == STATE_POINT_OF_SALE ? 1 : fetchU32(FCC("SUSR"), 1);
    H_DATABASE_bUpdateValueU32(FCC("CUSR"), mode, kWriterPriority);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CUSR"), M_MENU, TRUE, FALSE, FALSE);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
    // The two arrays run in parallel: Angler is 1 and Custom is 2. They are static so that the
    // pointers given to the registration stay valid after this function returns.
    static const MENU_TEXT kModes[] = {Angler, Custom};
    static const U32 kModeValues[] = {1, 2};
    U_MENU_bRegisterMainSelectorMenu(User_Mode, Setup, MENU_USER_MODE, FCC("CUSR"), 2, kModes, kModeValues,
                                     M_BASIC);
}

void shutdown() {
    // Anything but 2 is saved as 1, so the next runSystem finds one of the two selectable modes.
    const U32 mode = fetchU32(FCC("CUSR"), 1) == 2 ? 2 : 1;
    H_DATABASE_bUpdateValueU32(FCC("SUSR"), mode, kWriterPriority);
    removeMenusClearingGoTo();
    U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_MENU);
}

// Puts the current user mode back to 1 but leaves SUSR alone; the saved mode follows when shutdown
// next copies it.
void resetPos() {
    s_activeTab = firstEnabledTabFromSetup();
    H_DATABASE_bUpdateValueU32(FCC("CUSR"), 1, kWriterPriority);
    removeMenusClearingGoTo();
}

// Cmd alone decides which structure the mail is read as, so a sender must allocate the type that
// belongs to its command. Unknown commands are ignored. The message still belongs to the caller,
// and the lock must already be held.
void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_SHUTDOWN:
            shutdown();
            break;
        case CMD_ID_NEW_DATA:
            handleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_RESET_POS:
            resetPos();
            break;
        case CMD_ID_REGISTER_MENU_TAB:
            registerTab(reinterpret_cast<MSG_ADD_MENU_TAB*>(msg));
            break;
        case CMD_ID_REGISTER_MENU_ITEM:
            registerItem(reinterpret_cast<MSG_ADD_MENU_ITEM*>(msg));
            break;
        case CMD_ID_REGISTER_HOT_MENU:
            registerHotMenu(reinterpret_cast<MSG_ADD_HOT_MENU*>(msg));
            break;
        case CMD_ID_REGISTER_INFO_MENU:
            registerInfoMenu(reinterpret_cast<MSG_ADD_INFO_MENU*>(msg));
            break;
        case CMD_ID_REGISTER_FLOATING_MENU:
            registerFloatingMenu(reinterpret_cast<MSG_ADD_FLOATING_MENU*>(msg));
            break;
        case CMD_ID_UNREGISTER_FLOATING_MENU:
            unregisterFloatingMenu(reinterpret_cast<MSG_REMOVE_FLOATING_MENU*>(msg));
            break;
        case CMD_ID_REGISTER_FLOATING_MENU_ITEM:
            registerFloatingItem(reinterpret_cast<MSG_ADD_MENU_ITEM*>(msg));
            break;
        case CMD_ID_UNREGISTER_FLOATING_MENU_ITEM:
            unregisterFloatingItem(reinterpret_cast<MSG_REMOVE_MENU*>(msg));
            break;
        case CMD_ID_ACTIVATE_FLOATING_MENU:
            activateFloatingMenu(reinterpret_cast<MSG_ACTIVATE_FLOATING_MENU*>(msg));
            break;
        case CMD_ID_UNREGISTER_SINGLE_CENTERED_MENU:
            unregisterSingleCentered(reinterpret_cast<MSG_REMOVE_SINGLE_CENTERED_MENU*>(msg));
            break;
        case CMD_ID_REGISTER_SINGLE_CENTERED_MENU_ITEM:
            registerSingleCenteredItem(reinterpret_cast<MSG_ADD_SINGLE_CENTERED_MENU_ITEM*>(msg));
            break;
        case CMD_ID_ACTIVATE_SINGLE_CENTERED_MENU:
            activateSingleCentered(reinterpret_cast<MSG_ACTIVATE_SINGLE_CENTERED_MENU*>(msg));
            break;
        case CMD_ID_UNREGISTER_MENU_TAB:
            unregisterTab(reinterpret_cast<MSG_REMOVE_TAB*>(msg));
            break;
        case CMD_ID_UNREGISTER_MENU_ITEM:
            unregisterItem(reinterpret_cast<MSG_REMOVE_MENU*>(msg));
            break;
        case CMD_ID_ACTIVATE_INFO_MENU:
            activateInfoMenu(reinterpret_cast<MSG_ACTIVATE_INFO_MENU*>(msg));
            break;
        case CMD_ID_ACTIVATE_HOT_MENU:
            activateHotMenuOf(reinterpret_cast<MSG_ACTIVATE_HOT_MENU*>(msg));
            break;
        case CMD_ID_CLEAR_MENU:
            clearMenus();
            break;
        case CMD_ID_HIDE_MENU:
            // Hiding changes nothing but this flag: the open menu, its row and its keys stay as
            // they are, and a restore continues from there.
            s_bMenuHidden = TRUE;
            break;
        case CMD_ID_RESTORE_MENU:
            s_bMenuHidden = FALSE;
            break;
        case CMD_ID_KEY_CHANGE:
            handleKeyMail(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_RUN_SYSTEM:
            runSystem();
            break;
        default:
            break;
    }
}

void startUp() {
    // Claims the task's name before any state is touched. A TRUE result is treated as an existing
    // owner and is fatal, since two tasks must not share the mailbox.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, kWriterPriority, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT))
        fatal(__LINE__, "Somebody else registered the Menu Task Maibox");
    // Held until the function returns, so other tasks cannot see a half-prepared model; it is
    // released before the main loop starts to wait.
    MenuLock lock;
    s_activeMenu = NO_MENU;
    s_activeMenuItemIndex = 0;
    s_bConfirmActive = FALSE;
    U_WSTRING_vUpdateCurrentLanguage();
    H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CVEW"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SBMO"), M_MENU, TRUE, FALSE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CVAS"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("IPCS"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bUpdateEverythingU32(FCC("CMNU"), NO_MENU, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                    DB_NO_TIMEOUT);
    for (INFO_MENU_TYPE& info : s_infoMenus) info.pInfoMenuName = nullptr;
    s_SubMenuIndex = s_InfoMenuIndex = s_TabMenuIndex = 0;
    for (FLOATING_MENU_TYPE& f : s_floatingMenus) {
        // Lists are released through their head and tail pointers, and the counts are zeroed along
        // with them so that the two agree.
        freeList(&f.pFirstItem, &f.pLastItem);
        f.pFloatingMenuName = nullptr;
        f.numMenuItems = 0;
    }
    emptySingleCentered();
    freeList(&s_quickMenu.pFirstItem, &s_quickMenu.pLastItem);
    s_quickMenu.numMenuItems = 0;
    freeList(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem);
    s_savedHotMenuItems.numMenuItems = 0;
    s_s32MainMenuOffset = 0;
    s_bIceModel = MODEL_bIceModel();
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDt0"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDt1"), M_MENU, TRUE, FALSE, FALSE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDt2"), M_MENU, TRUE, FALSE, FALSE);
}

}  // namespace

void T_MENU_vHandleMessage(GENERIC_MESSAGE* pMsg) {
    MenuLock lock;
    handleMessage(pMsg);
}

void T_MENU_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_MENU_vMain", (long)syscall(SYS_gettid));
    startUp();
    // The 0 ends the list of semaphores.
    const SEMA waitList[] = {SEMA_TIMER_EXIT_KEY, SEMA_MBOX_MENU, 0};
    for (;;) {
        const SEMA fired = L_SEMA_WaitMultiple(waitList);
        if (fired == SEMA_TIMER_EXIT_KEY) {
            MenuLock lock;
            // The timer may have been stopped after its semaphore fired but before this task took
            // the lock. Without the test, such a late signal would unregister an EXIT key that
            // this timer no longer governs.
            if (s_pExitTimer) {
                U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
                stopExitTimer();
            }
            continue;
        }
        // Empties the mailbox on each wake-up, so several mails behind one signal are all handled;
        // a wake-up that finds no mail goes back to waiting.
        while (MsgHeader* msg = L_MBOX_Receive(M_MENU)) {
            // The lock is taken per message, which lets other tasks in between two mails.
            T_MENU_vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            // The mail is released once its handler returns, so a handler must copy whatever it
            // wants to keep.
            H_MEMORY_vDumpMail(msg);
        }
    }
}

// --- Jumps, selection and focus ---

namespace {

bool isDovrigSubMenu(MENU_TEXT pName) {
    return pName == Auto_Up || pName == Goto_Depth_Presets || pName == Cycle_Mode || pName == Bottom_Tracking;
}

// Brings up the main menu from any state. Another open menu is closed first, and keys are captured
// if they are not held yet. The row list is rebuilt a second time because activateMainMenu builds
// it with no item active.
void openMainMenuWithFocus() {
    if (!s_bViewkeysRegistered) captureMenuKeys();
    if (s_activeMenu != NO_MENU && s_activeMenu != MAIN_MENU) doRemoveMenus(true);
    activateMainMenu();
    s_bMenuItemActive = TRUE;
    T_MENU_vUpdateActiveMenuList();
}

}  // namespace

void tmenu::vDoRemoveMenus(BOOLEAN bNewMenu) {
    doRemoveMenus(bNewMenu);
}

void T_MENU_vSetJumpReady(BOOLEAN bReady) {
    MenuLock lock;
    s_bJumpReady = bReady;
}

void T_MENU_vJumpIntoSubMenu(MENU_TEXT pSubMenuName, BOOLEAN bCaptureKeys) {
    MenuLock lock;
    // These names are noted even if the jump is not armed, so the return information is set
    // although the function may leave just below.
    if (isDovrigSubMenu(pSubMenuName)) {
        s_pDovrigJumpName = pSubMenuName;
        s_bDovrigReturn = TRUE;
    }
    if (!s_bJumpReady) return;
    openMainMenuWithFocus();
    const S32 slot = findSubMenu(pSubMenuName);
    // The main menu is already open at this point and stays open. The jump also remains armed, so
    // a later call can succeed once the sub menu is registered.
    if (slot < 0) return;
    activateSubMenu(slot, nullptr);
    if (bCaptureKeys) {
        U_KEYBOARD_bRegisterKeys(M_MENU, kJumpSubMenuKeys, KEY_DOWN, FALSE, FALSE, CURSOR_4,
                                 REGISTER_CONTRAST);
        U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
    }
    // Disarmed after a successful jump, so a repeated call does not reopen the sub menu until it
    // is armed again.
    s_bJumpReady = FALSE;
}

// Needs no arming, unlike the sub-menu jump. The main menu opens first and stays behind if the
// tabbed menu cannot be opened; the keys are registered and the name is recorded in either case.
void T_MENU_vJumpIntoTabMenu(MENU_TEXT pTabMenuName) {
    MenuLock lock;
    openMainMenuWithFocus();
    for (S32 i = 0; i < (S32)MENU_NUM_TAB_MENUS; i++) {
        if (!s_tabMenus[i].menuRegistered || s_tabMenus[i].pTabMenuName != pTabMenuName) continue;
        // The tab count is tested first, so an empty tabbed menu sounds the bad tone without an
        // attempt to open it. A name that matches no slot gives no tone.
        if (s_tabMenus[i].numTabs == 0 || !openTabMenu(i)) badTone();
        break;
    }
    U_KEYBOARD_bRegisterKeys(M_MENU, kJumpTabMenuKeys, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_CONTRAST);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU);
    s_pTabJumpName = pTabMenuName;
}

U32 T_MENU_u32GetSelection(MENU_TEXT pTitle, char* pText, U32 u32Size) {
    MenuLock lock;
    MENU_ITEM* p = highlightedItem();
    // The -1 becomes the largest U32, and it is also returned when text was copied, so the number
    // alone does not tell a refusal from a text answer.
    if (s_activeMenu != SINGLE_CENTERED_MENU || !p || p->pMenuTitle != pTitle) return (U32)-1;
    // A selector without a text list has its choice index as the answer; pText is left untouched
    // in this case.
    if (p->control == M_SELECTION_BOX && !p->parameters.selector.pSelectionList)
        return p->parameters.selector.CurSelection;
    // Refreshed first, so the copied text shows the present value and not the one last drawn.
    T_MENU_vUpdateDisplayStrings(p, TRUE);
    if (pText && u32Size >= 2) U_WSTRING_vw_strncpy(pText, p->value_string, u32Size, FALSE);
    return (U32)-1;
}

void T_MENU_vSetSubMenuFocus(MENU_TEXT pTitle) {
    MenuLock lock;
    if (!pTitle || s_numActiveMenuItems < 1) return;
    for (S32 r = 0; r < s_numActiveMenuItems; r++) {
        // Rows are matched by title pointer. After a match the order is highlight, then scroll
        // into view, then the bottom row, as in showHotMenuRows; with no match the old highlight
        // stays.
        if (s_activeMenuList[r]->pMenuTitle != pTitle) continue;
        s_activeMenuItemIndex = r;
        showRow(r);
        fixBottom();
        return;
    }
}

MENU_TEXT T_MENU_vActiveSubMenuByMenuName(MENU_TEXT pName) {
    return pName;
}

const char* T_MENU_tmpFileLogMe(const char* pText) {
    return pText;
}
