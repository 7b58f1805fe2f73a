/*
 * Turns key mail into menu navigation and setting changes. handleKeyMail settles the hold on EXIT,
 * then handleKeys chooses by key and by s_activeMenu, passing cursor keys to handleCursor and EXIT
 * to handleExit. Up and down move the highlight, while left and right edit, run or open what is
 * highlighted. Opening a sub menu pushes its caller on a stack indexed by s_menuLevel, and EXIT
 * pops it. All of this works on the shared menu state, so the caller must hold RES_MENU, and most
 * outcomes end in a good or bad key tone.
 */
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
#include "menu/t_menu.h"
#include "menu/t_menu_internal.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav.h"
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
#include "runtime/u_hook.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

using namespace tmenu;

// --- Keys ---

namespace tmenu {

void goodTone() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
// A held left or right clicks on the first step of the press only.
void editTone() {
    // leftRight stores the key's repeat count here before any edit, so counts 0 and 1 click and a
    // held key stays silent from 2 on.
    if (s_u32EditRepeat <= 1) goodTone();
}
void badTone() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

}  // namespace tmenu

namespace {

// Called by removeQuickSetup when the quick set-up menu is put away.
U_HOOK<void()> s_QuickSetupClosed;

// Relies on the enumerators from ESKERRIT_SUB_MENU to MAIN_SUB_MENU_3 standing together in order.
// INFO_SUB_MENU lies outside that run and is tested by itself.
bool isSubMenuState(ACTIVE_MENU state) {
    return (state >= ESKERRIT_SUB_MENU && state <= MAIN_SUB_MENU_3) || state == INFO_SUB_MENU;
}

// Selectors of "SN01".."SN16" and "SO01".."SO16" keep bits 2 to 4 of their setting.
bool keepsHighBits(FOURCHARID key) {
    // The key holds its first character in the lowest byte. For "SN07" the low bytes are 'S' and
    // 'N', and the upper two give 0 * 10 + 7 = 7, which is within 1 to 16.
    const char c0 = (char)(key & 0xFF), c1 = (char)((key >> 8) & 0xFF);
    const int n = ((int)((key >> 16) & 0xFF) - '0') * 10 + ((int)(key >> 24) - '0');
    return c0 == 'S' && (c1 == 'N' || c1 == 'O') && n >= 1 && n <= 16;
}

// Stores the selector's current choice in the item and in the database. A selector without a value
// array, or with a choice past its end, writes nothing.
void writeSelection(MENU_ITEM* p) {
    M_SELECTION_BOX_PARAMETERS& s = p->parameters.selector;
    if (!s.pSelectionValueArray || s.CurSelection >= s.numberSelections) return;
    U32 v = s.pSelectionValueArray[s.CurSelection];
    // Only the low two bits come from the choice. A stored 0x15 with choice value 2 gives (0x15 &
    // 0x1C) | 2 = 0x16, so the setting's other field survives the edit.
    if (keepsHighBits(s.FourCharId)) v = (fetchU32(s.FourCharId, 0) & 0x1C) | (v & 0x3);
    p->value = DB_dbFromU32(v);
    H_DATABASE_bUpdateValueU32(s.FourCharId, v, kWriterPriority);
    // leftRight hides the hot menu's list while an item is edited; a change of this setting brings
    // the list back at once.
    if (s.FourCharId == FCC("CVAS")) s_bShowMenuList = TRUE;
}

FOURCHARID numericKey(const MENU_ITEM* p) {
    return p->control == M_NUMERIC_ENTRY ? p->parameters.numEntry.FourCharId
                                         : p->parameters.slider.FourCharId;
}

void writeValue(MENU_ITEM* p) {
    H_DATABASE_bUpdateValue(numericKey(p), p->value, kWriterPriority);
}

// Speeds up a held key: repeats up to 20 move one step, then each further repeat adds one, so 21
// moves 2 steps and 30 moves 11.
U32 stepCount(U32 repeat) {
    return repeat < 20 ? 1 : repeat - 19;
}

// The slider kinds whose value handleCursor writes when the key is released or turned.
bool isSlider(const MENU_ITEM* p) {
    return p->control == M_SLIDER || p->control == M_SLIDER_VARIABLE_STEP || p->control == M_SLIDER_IMMEDIATE;
}

}  // namespace

void T_MENU_vSetQuickSetupClosedHook(void (*pfnHook)(void)) {
    s_QuickSetupClosed.vSet(pfnHook);
}

namespace tmenu {

// Opens sub menu slot one level below the open menu and remembers pCaller for the way back. Every
// refusal comes before the first lasting change except the saved main menu index, so a bad slot,
// an empty sub menu or a full stack leaves the open menu as it was.
void activateSubMenu(S32 slot, MENU_ITEM* pCaller) {
    if (slot < 0 || slot >= (S32)MENU_NUM_SUB_MENUS || s_subMenus[slot].numMenuItems == 0) {
        badTone();
        return;
    }
    ACTIVE_MENU next;
    switch (s_activeMenu) {
        case ESKERRIT_MENU:
            next = ESKERRIT_SUB_MENU;
            break;
        case MAIN_MENU:
        case MAIN_TAB_MENU:
            next = MAIN_SUB_MENU;
            s_u32LastMainMenuIndex = s_activeMenuItemIndex;
            break;
        case ESKERRIT_SUB_MENU:
            next = ESKERRIT_SUB_MENU1;
            break;
        case MAIN_SUB_MENU:
        case MAIN_SUB_MENU_1:
        case MAIN_SUB_MENU_2:
            // Needs MAIN_SUB_MENU to MAIN_SUB_MENU_3 to be consecutive values. The last of them
            // has no successor and falls to the default case.
            next = (ACTIVE_MENU)(s_activeMenu + 1);
            break;
        case INFO_MENU:
            next = INFO_SUB_MENU;
            break;
        default:
            // No deeper level to remember: the key does nothing.
            badTone();
            return;
    }
    // The stack arrays have kMaxMenuLevel + 1 = 5 entries and the level is raised before it is
    // used as an index, so 4 is the deepest level that fits.
    if (s_menuLevel >= kMaxMenuLevel) {
        badTone();
        return;
    }
    updateStrings(s_subMenus[slot].pFirstItem);
    if (s_activeMenu == ESKERRIT_MENU) s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
    // How far down its window the calling row stands, taken before the index and the state change.
    // Item 9 in a window that starts at 5 gives 4.
    s_currentSubMenuTopOffset = s_activeMenuItemIndex - topOfOpenMenu();
    s_menuLevel++;
    // The entries of the new level are what deactivateSubMenu reads to return, so the level must
    // be raised first and the old state saved before s_activeMenu is overwritten.
    s_callingMenu[s_menuLevel] = s_activeMenu;
    s_activeSubMenu[s_menuLevel] = slot;
    s_subMenuCallingItem[s_menuLevel] = pCaller;
    // The layer is registered on entering the first sub menu; deeper ones are shown on the layer
    // already there.
    if (next == ESKERRIT_SUB_MENU || next == MAIN_SUB_MENU || next == INFO_SUB_MENU)
        registerLayer(SUB_MENU_LAYER);
    s_activeMenu = next;
    publishActiveMenu();
    s_activeMenuItemIndex = 0;
    s_TopSubMenuItem = 0;
    // The list is rebuilt only after the new state, slot and row are in place, because it has to
    // describe the menu just opened.
    T_MENU_vUpdateActiveMenuList();
    goodTone();
}

}  // namespace tmenu

namespace {

// Makes the first enabled tab of that title active with the titled item highlighted.
void highlightInTab(MENU_TEXT pTab, MENU_TEXT pItem) {
    // s_lastTabIndex is itself a valid index, hence the inclusive bound. When no enabled tab has
    // the title, nothing changes.
    for (S32 i = 0; i <= s_lastTabIndex && i < (S32)NUM_TAB_PRIORITIES; i++) {
        if (s_mainMenuTabs[i].pTabTitle != pTab || !s_mainMenuTabs[i].bTabActive) continue;
        s_activeTab = i;
        s_bMenuItemActive = TRUE;
        s_pActiveItemTitle = nullptr;
        s_activeMenuItemIndex = 0;
        s_TopMenuItem = 0;
        T_MENU_vUpdateActiveMenuList();
        // The search needs the list just rebuilt for the new tab. If the item is not in it, row 0
        // stays highlighted and s_pActiveItemTitle stays null.
        for (S32 r = 0; r < s_numActiveMenuItems; r++) {
            if (s_activeMenuList[r]->pMenuTitle != pItem) continue;
            s_activeMenuItemIndex = r;
            s_pActiveItemTitle = pItem;
            showRow(r);
            break;
        }
        fixBottom();
        return;
    }
}

// Pops one level of the stack that activateSubMenu pushed. It must be called with a sub menu open,
// as it reads the entry at s_menuLevel and then lowers the level.
void deactivateSubMenu() {
    MENU_ITEM* pCaller = s_subMenuCallingItem[s_menuLevel];
    s_subMenuCallingItem[s_menuLevel] = nullptr;
    s_activeMenu = s_callingMenu[s_menuLevel];
    s_menuLevel--;
    if (s_activeMenu < MAIN_SUB_MENU || s_activeMenu > MAIN_SUB_MENU_3) removeLayer(SUB_MENU_LAYER);
    T_MENU_vUpdateActiveMenuList();
    // The caller is found again by item rather than by a saved index, since the rebuilt list may
    // have gained or lost rows. When it is no longer listed, the highlight is left alone.
    const S32 row = pCaller ? rowOf(pCaller) : -1;
    if (row >= 0) {
        s_activeMenuItemIndex = row;
        showRow(row);
        fixBottom();
    }
    // The return to the downrigger item serves the jump that armed it, once.
    if (s_bDovrigReturn && s_activeMenu == MAIN_MENU) {
        s_bDovrigReturn = FALSE;
        s_pDovrigJumpName = nullptr;
        highlightInTab(Accessories, Dovrig);
    }
}

// The highlighted item when its choice list is open.
MENU_ITEM* openChoiceList() {
    // While the main menu's tab strip has the focus no row is being edited, so an open list there
    // does not count.
    MENU_ITEM* p = highlightedItem();
    if (!p || (s_activeMenu == MAIN_MENU && !s_bMenuItemActive)) return nullptr;
    if ((p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) && p->parameters.submenu.bIsActive)
        return p;
    if ((p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) &&
        p->parameters.actionList.bIsActive)
        return p;
    return nullptr;
}

void moveUp() {
    // leftRight measures its guard time from this stamp. It is set even when the move is then
    // refused.
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_bConfirmActive || s_activeMenu == SINGLE_CENTERED_MENU) {
        if (s_bConfirmActive) badTone();
        return;
    }
    s_bShowMenuList = TRUE;
    // In an open choice list the item's value is the index of the marked choice. It stops at the
    // first choice instead of wrapping.
    if (MENU_ITEM* p = openChoiceList()) {
        if (p->value.u32Val == 0) return badTone();
        p->value.u32Val--;
        return goodTone();
    }
    // Up from the first row gives the focus to the tab strip, and up from the strip goes to the
    // last row. The main menu cycles the same way, while menus without a strip wrap straight from
    // the first row to the last.
    if (s_activeMenu == MAIN_TAB_MENU && s_bTabMenuItemActive && s_activeMenuItemIndex == 0) {
        s_bTabMenuItemActive = FALSE;
        return goodTone();
    }
    if (s_activeMenu == MAIN_TAB_MENU && !s_bTabMenuItemActive) {
        if (s_numActiveMenuItems == 0) return badTone();
        s_bTabMenuItemActive = TRUE;
        s_activeMenuItemIndex = s_numActiveMenuItems - 1;
        showRow(s_activeMenuItemIndex);
    } else if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) {
        if (s_numActiveMenuItems == 0) return badTone();
        s_bMenuItemActive = TRUE;
        s_activeMenuItemIndex = s_numActiveMenuItems - 1;
        showRow(s_activeMenuItemIndex);
    } else if (s_numActiveMenuItems == 0) {
        return badTone();
    } else if (s_activeMenuItemIndex > 0) {
        s_activeMenuItemIndex--;
        showRow(s_activeMenuItemIndex);
    } else if (s_activeMenu == MAIN_MENU) {
        s_bMenuItemActive = FALSE;
        s_pActiveItemTitle = nullptr;
    } else {
        s_activeMenuItemIndex = s_numActiveMenuItems - 1;
        showRow(s_activeMenuItemIndex);
    }
    // Empty lists have already returned with a bad tone, so there is a row to take the title from.
    if (s_activeMenu == MAIN_MENU && s_bMenuItemActive) s_pActiveItemTitle = highlightedItem()->pMenuTitle;
    fixBottom();
    goodTone();
}

// Mirrors moveUp with one difference: below the last row the main menu goes back to its tab strip,
// but a tabbed menu wraps to row 0 without passing its strip.
void moveDown() {
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_bConfirmActive || s_activeMenu == SINGLE_CENTERED_MENU) {
        if (s_bConfirmActive) badTone();
        return;
    }
    s_bShowMenuList = TRUE;
    if (MENU_ITEM* p = openChoiceList()) {
        const U32 choices = p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT
                                ? p->parameters.submenu.numberChoices
                                : p->parameters.actionList.numberChoices;
        // With three choices the index stops at 2. Adding before comparing also refuses a list of
        // zero choices.
        if (p->value.u32Val + 1 >= choices) return badTone();
        p->value.u32Val++;
        return goodTone();
    }
    if (s_numActiveMenuItems == 0) return badTone();
    if (s_activeMenu == MAIN_TAB_MENU && !s_bTabMenuItemActive) {
        s_bTabMenuItemActive = TRUE;
        s_activeMenuItemIndex = 0;
        s_TopTabMenuItem = 0;
    } else if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) {
        s_bMenuItemActive = TRUE;
        s_activeMenuItemIndex = 0;
        s_TopMenuItem = 0;
    } else if (s_activeMenuItemIndex < s_numActiveMenuItems - 1) {
        s_activeMenuItemIndex++;
        showRow(s_activeMenuItemIndex);
    } else if (s_activeMenu == MAIN_MENU) {
        s_bMenuItemActive = FALSE;
        s_pActiveItemTitle = nullptr;
        s_activeMenuItemIndex = 0;
        s_TopMenuItem = 0;
    } else {
        s_activeMenuItemIndex = 0;
        topOfOpenMenu() = 0;
    }
    if (s_activeMenu == MAIN_MENU && s_bMenuItemActive) s_pActiveItemTitle = highlightedItem()->pMenuTitle;
    fixBottom();
    goodTone();
}

void stepTab(bool bRight) {
    const S32 count = s_lastTabIndex + 1;
    for (S32 n = 1; n <= count; n++) {
        // The second addition of count keeps the remainder from going negative: of 5 tabs, left
        // from tab 0 gives -1, then 4. The last step tried is the current tab itself, so with no
        // other tab enabled the focus stays. With a count of zero the loop never runs and nothing
        // is divided.
        const S32 i = ((s_activeTab + (bRight ? n : -n)) % count + count) % count;
        if (s_mainMenuTabs[i].bTabActive) {
            s_activeTab = i;
            break;
        }
    }
    goodTone();
    T_MENU_vUpdateActiveMenuList();
}

void stepTabMenuTab(bool bRight) {
    TAB_MENU& m = s_tabMenus[s_activeTabMenu];
    const S32 n = m.numTabs, before = m.activeTab;
    for (S32 k = 1; k <= n; k++) {
        const S32 i = (((before + (bRight ? k : -k)) % n) + n) % n;
        const BOOLEAN* pOn = m.tabs[i].pTabActive;
        // A tab without a flag counts as enabled; one with a flag is enabled while the flag is
        // set.
        if (!pOn || *pOn) {
            m.activeTab = i;
            break;
        }
    }
    // The search ends on the starting tab when no other is enabled, which is answered with a bad
    // tone. The row and window are reset either way.
    if (m.activeTab != before)
        goodTone();
    else
        badTone();
    s_activeMenuItemIndex = 0;
    s_TopTabMenuItem = 0;
    T_MENU_vUpdateActiveMenuList();
}

}  // namespace

namespace tmenu {

// Opens tabbed menu slot with its tab strip focused; false when it has no tabs.
bool openTabMenu(S32 slot) {
    if (slot < 0 || slot >= (S32)MENU_NUM_TAB_MENUS || !s_tabMenus[slot].menuRegistered ||
        s_tabMenus[slot].numTabs == 0)
        return false;
    TAB_MENU& m = s_tabMenus[slot];
    s_bShowMenuList = TRUE;
    // handleExit highlights this row again when the tabbed menu closes without a pending jump.
    s_u32LastMainMenuIndex = s_activeMenuItemIndex;
    for (S32 i = 0; i < m.numTabs; i++) updateStrings(m.tabs[i].pFirstItem);
    // Only the main menu changes state and registers the layer here. Called in another state, the
    // function keeps that state and adds no layer.
    if (s_activeMenu == MAIN_MENU) {
        s_activeMenu = MAIN_TAB_MENU;
        registerLayer(TAB_MENU_LAYER);
    }
    publishActiveMenu();
    s_activeTabMenu = slot;
    s_currentSubMenuTopOffset = s_activeMenuItemIndex - topOfOpenMenu();
    s_activeMenuItemIndex = 0;
    s_TopTabMenuItem = 0;
    s_bTabMenuItemActive = FALSE;
    // The menu reopens on the tab it was left on, unless that index no longer fits its tabs.
    if (m.activeTab < 0 || m.activeTab >= m.numTabs) m.activeTab = 0;
    T_MENU_vUpdateActiveMenuList();
    return true;
}

}  // namespace tmenu

namespace {

// Moves a numeric item by count steps towards its limit. The limits and step are taken by pointer
// from the parameter block that belongs to the control, so a new step is stored in the item too.
void stepNumeric(MENU_ITEM* p, bool bRight, U32 count) {
    T_MENU_vUpdateDisplayStrings(p, FALSE);
    DB_DATA_TYPE* pMin;
    DB_DATA_TYPE* pMax;
    DB_DATA_TYPE* pStep;
    if (p->control == M_NUMERIC_ENTRY) {
        pMin = &p->parameters.numEntry.minValue;
        pMax = &p->parameters.numEntry.maxValue;
        pStep = &p->parameters.numEntry.stepValue;
    } else if (p->control == M_PROGRESS_BAR) {
        pMin = &p->parameters.progress.minValue;
        pMax = &p->parameters.progress.maxValue;
        pStep = &p->parameters.progress.stepValue;
    } else {
        pMin = &p->parameters.slider.minValue;
        pMax = &p->parameters.slider.maxValue;
        pStep = &p->parameters.slider.stepValue;
    }
    // The step size depends on where the current value lies against three thresholds. The helper
    // gets count by address, so it can also change how many steps are made.
    if (p->control == M_SLIDER_VARIABLE_STEP) {
        M_SLIDER_PARAMETERS& s = p->parameters.slider;
        const float v = (float)toDouble(p->dataFormat, p->unitsValue);
        const float mult = T_MENU_eGetStepLevel(
            v, (float)toDouble(p->dataFormat, s.accelStep1), (float)toDouble(p->dataFormat, s.accelStep2),
            (float)toDouble(p->dataFormat, s.accelStep3), &count, bRight, &s.multipliers);
        *pStep = fromFloat(p->dataFormat, mult);
    }
    const BOOLEAN bMoved = bRight
                               ? T_MENU_bIncrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat,
                                                        p->units, *pMax, *pStep, count)
                               : T_MENU_bDecrementValue(p->DataType, &p->value, &p->unitsValue, p->dataFormat,
                                                        p->units, *pMin, *pMax, *pStep, count);
    // The kinds differ in when they reach the database. An immediate slider writes on every press,
    // even at its limit, and a numeric entry also writes on a right press at its limit but not on
    // a left one. The plain and variable-step sliders change only the item here; handleCursor
    // writes them once the key lets go or turns.
    switch (p->control) {
        case M_PROGRESS_BAR:
            if (!bMoved) return badTone();
            writeValue(p);
            break;
        case M_NUMERIC_ENTRY:
            if (!bMoved && !bRight) return badTone();
            writeValue(p);
            if (!bMoved) return badTone();
            break;
        case M_SLIDER_IMMEDIATE:
            writeValue(p);
            if (!bMoved) return badTone();
            break;
        default:
            if (!bMoved) return badTone();
            break;
    }
    editTone();
}

// Steps to the neighbouring choice and writes it at once. Right wraps from the last choice to the
// first only when s_bLoopSelections is set, and left never wraps. A selector without choices gets
// a bad tone.
void stepSelection(MENU_ITEM* p, bool bRight) {
    T_MENU_vUpdateDisplayStrings(p, FALSE);
    M_SELECTION_BOX_PARAMETERS& s = p->parameters.selector;
    if (bRight) {
        if ((U32)s.CurSelection + 1 < s.numberSelections)
            s.CurSelection++;
        else if (s_bLoopSelections && s.numberSelections > 0)
            s.CurSelection = 0;
        else
            return badTone();
    } else {
        if (s.CurSelection == 0) return badTone();
        s.CurSelection--;
    }
    writeSelection(p);
    T_MENU_vUpdateDisplayStrings(p, TRUE);
    editTone();
}

// Runs an action, in two presses when it asks for confirmation: the first right sets
// s_bConfirmActive and shows the confirm layer, the second clears both and calls fn. Left cancels
// a pending confirmation and is otherwise refused.
void runAction(MENU_ACTION fn, BOOLEAN bConfirm, bool bRight) {
    if (!bRight) {
        if (s_bConfirmActive) {
            s_bConfirmActive = FALSE;
            removeLayer(CONFIRM_MENU_LAYER);
            return goodTone();
        }
        return badTone();
    }
    if (bConfirm && !s_bConfirmActive) {
        s_bConfirmActive = TRUE;
        registerLayer(CONFIRM_MENU_LAYER);
        return goodTone();
    }
    if (s_bConfirmActive) {
        s_bConfirmActive = FALSE;
        removeLayer(CONFIRM_MENU_LAYER);
    } else if (s_activeMenu == INFO_MENU) {
        // An unconfirmed action closes the info menu before it runs, so a menu that the action
        // opens is not closed again.
        doRemoveMenus(false);
    }
    goodTone();
    // Called last, when the confirm state is settled, because the action may itself open or close
    // menus.
    if (fn) fn();
}

void leftRight(bool bRight, U32 repeat) {
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    // Drops sideways presses without a tone for 500 ms after an up or down. The unsigned
    // difference stays right when the timer wraps: 0x100 - 0xFFFFFF00 is 0x200, or 512 ms, and
    // passes.
    if (now - s_timer <= kLeftRightGuardMs) return;
    s_u32EditRepeat = repeat;
    // A focused tab strip takes the key first; otherwise it would edit a row that is not in focus.
    if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) return stepTab(bRight);
    if (s_activeMenu == MAIN_TAB_MENU && !s_bTabMenuItemActive) return stepTabMenuTab(bRight);
    MENU_ITEM* p = highlightedItem();
    if (!p) return badTone();
    if (p->control == M_ACTION_HOT) {
        // A hot action runs only while the list is shown, and leaves any tone to its function.
        if (bRight && s_bShowMenuList && p->parameters.action.pt2Function) p->parameters.action.pt2Function();
        return;
    }
    if (p->control == M_SUB_MENU_HOT) {
        if (!bRight) return;
        M_SUB_MENU_PARAMETERS& s = p->parameters.submenu;
        // Runs on every right press, both the one that opens the choice list and the one that
        // picks from it.
        if (s.pt2Function) s.pt2Function();
        s_bShowMenuList = TRUE;
        if (s.numberChoices == 1) return activateSubMenu(s.subMenuID, p);
        if (!s.bIsActive) {
            s.bIsActive = TRUE;
            p->value.u32Val = 0;
            return goodTone();
        }
        // The choices lead to consecutive slots: subMenuID 12 with choice 2 opens slot 14. The
        // slot is worked out before the list is closed, so it does not depend on what closing does
        // to the value.
        const S32 slot = s.subMenuID + (S32)p->value.u32Val;
        closeChoiceList(p);
        return activateSubMenu(slot, p);
    }
    // The hot menu shows the edited item alone until up or down.
    if (s_activeMenu == ESKERRIT_MENU && s_bShowMenuList) s_bShowMenuList = FALSE;
    const U32 count = stepCount(repeat);
    switch (p->control) {
        case M_SLIDER:
        case M_SLIDER_IMMEDIATE:
        case M_SLIDER_VARIABLE_STEP:
        case M_PROGRESS_BAR:
        case M_NUMERIC_ENTRY:
            return stepNumeric(p, bRight, count);
        case M_SELECTION_BOX:
            return stepSelection(p, bRight);
        case M_ACTION:
            return runAction(p->parameters.action.pt2Function, p->parameters.action.confirm, bRight);
        case M_ACTION_EXT:
            return runAction(p->parameters.actionExt.pt2Function, p->parameters.actionExt.confirm, bRight);
        case M_SUB_MENU: {
            M_SUB_MENU_PARAMETERS& s = p->parameters.submenu;
            if (!bRight) {
                if (!s.bIsActive) return badTone();
                closeChoiceList(p);
                return goodTone();
            }
            // Taken before the sub menu opens, while the active title is still that of the calling
            // menu.
            s_pLastSubMenuTitle = T_MENU_aGetActiveMenuTitle();
            if (s.numberChoices == 1) return activateSubMenu(s.subMenuID, p);
            if (!s.bIsActive) {
                s.bIsActive = TRUE;
                p->value.u32Val = 0;
                return goodTone();
            }
            const S32 slot = s.subMenuID + (S32)p->value.u32Val;
            closeChoiceList(p);
            return activateSubMenu(slot, p);
        }
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN: {
            M_ACTION_LIST_PARAMETERS& a = p->parameters.actionList;
            if (!bRight) {
                // With a confirmation pending, left cancels only that and keeps the list open.
                // With the list already closed it ends in a bad tone.
                if (s_bConfirmActive || !a.bIsActive) return runAction(nullptr, FALSE, false);
                closeChoiceList(p);
                return goodTone();
            }
            if (!a.bIsActive) {
                a.bIsActive = TRUE;
                p->value.u32Val = 0;
                return goodTone();
            }
            const U32 choice = p->value.u32Val;
            if (choice >= a.numberChoices || !a.pt2Function) return badTone();
            // Both are noted beforehand because runAction clears the confirmation and the action
            // may change the menu.
            const bool bConfirmed = s_bConfirmActive;
            const bool bFromHot = s_activeMenu == ESKERRIT_MENU && p->control == M_ACTION_LIST;
            // A list registered without confirmations asks for none.
            runAction(a.pt2Function[choice], a.bConfirm ? a.bConfirm[choice] : FALSE, true);
            // After a confirmed action the hot menu is closed and opened again to list its rows
            // afresh, but only if the action left it open.
            if (bConfirmed && bFromHot && s_activeMenu == ESKERRIT_MENU) {
                doRemoveMenus(false);
                activateHotMenu();
            }
            return;
        }
        case M_TABBED_MENU: {
            M_TAB_MENU_PARAMETERS& t = p->parameters.tabmenu;
            if (!bRight) {
                if (!t.bIsActive || t.numberChoices <= 1) return badTone();
                t.bIsActive = FALSE;
                p->value.u32Val = 0;
                return goodTone();
            }
            if (!openTabMenu(t.tabMenuID)) return badTone();
            return goodTone();
        }
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            if (!bRight) return;
            if (p->control == M_CHECK_BOX) goodTone();
            if (p->parameters.checkList.setCheck)
                p->parameters.checkList.setCheck(p->parameters.checkList.context);
            return;
        case M_CHECK_MARK:
            // Any nonzero value counts as checked and becomes 0; zero becomes 1.
            p->value = DB_dbFromU32(p->value.u32Val == 0 ? 1 : 0);
            H_DATABASE_bUpdateValueU32(p->parameters.checkMark.FourCharId, p->value.u32Val, kWriterPriority);
            return goodTone();
        case M_LEFT_RIGHT_ACTION: {
            const CONTINUOUS_ACTION& a =
                bRight ? p->parameters.leftRightAction.right : p->parameters.leftRightAction.left;
            if (!a.fnSelected) return badTone();
            // The drawing shows the held arrow until the release ends the action.
            s_bLeftRightActionStarted = TRUE;
            a.fnSelected();
            return;
        }
        default:
            return;
    }
}

// Handles presses, repeats and releases of the cursor key. What the previous direction began is
// finished first, on the item still highlighted, and only then is the new direction acted on.
void handleCursor(const MSG_KEY_CHANGE* k) {
    MENU_ITEM* p = highlightedItem();
    const bool bRelease = k->state == KEY_UP;
    // A new direction can arrive without a release in between. Holding right on a slider and then
    // pressing up counts as a turn, so the slider is written before moveUp leaves it.
    const bool bTurned = s_repeatActive && k->cursor != s_u32LastCursorDown;
    const bool bHorizontal = s_u32LastCursorDown == CURSOR_EAST || s_u32LastCursorDown == CURSOR_WEST;
    if (p && (bRelease || bTurned || p->control == M_SLIDER_IMMEDIATE) && bHorizontal) {
        // A held slider shows its own value and writes it when the key lets go or turns.
        if (isSlider(p)) writeValue(p);
        if (p->control == M_LEFT_RIGHT_ACTION && s_bLeftRightActionStarted) {
            // The side is chosen by the last direction pressed, so the release function matches
            // the one that was started. Clearing the flag first makes it run once per start.
            const CONTINUOUS_ACTION& a = s_u32LastCursorDown == CURSOR_EAST
                                             ? p->parameters.leftRightAction.right
                                             : p->parameters.leftRightAction.left;
            s_bLeftRightActionStarted = FALSE;
            if (a.fnRelease) a.fnRelease();
        }
    }
    if (bRelease) {
        s_repeatActive = FALSE;
        // The second function of an action runs when right is let go. The item is the one
        // highlighted at the release, which can differ from the one pressed if the press changed
        // the menu.
        if (p && p->control == M_ACTION && p->parameters.action.pt2Function2 &&
            s_u32LastCursorDown == CURSOR_EAST)
            p->parameters.action.pt2Function2();
        return;
    }
    s_repeatActive = TRUE;
    s_u32LastCursorDown = k->cursor;
    switch (k->cursor) {
        case CURSOR_NORTH:
            return moveUp();
        case CURSOR_SOUTH:
            return moveDown();
        case CURSOR_EAST:
            return leftRight(true, k->count);
        case CURSOR_WEST:
            return leftRight(false, k->count);
        default:
            return;
    }
}

}  // namespace

void tmenu::removeQuickSetup() {
    // The hook runs while QUICK_SETUP_MENU is still the active state; the layer and state are
    // withdrawn after it.
    s_QuickSetupClosed();
    removeLayer(QUICK_CONFIGURE_LAYER);
    s_activeMenu = NO_MENU;
    publishActiveMenu();
    s_numActiveMenuItems = 0;
}

namespace {

// Each EXIT undoes the innermost thing open: a confirmation, then a choice list, then the
// highlighted row, then a sub menu or tabbed menu, and at last the whole menu. The order of the
// tests is what makes it go back a single step.
void handleExit() {
    // EXIT brings a hidden menu back and in the same press also takes its step back.
    s_bMenuHidden = FALSE;
    const ACTIVE_MENU before = s_activeMenu;
    if (before == QUICK_SETUP_MENU) {
        removeQuickSetup();
        log_me("menu: quick set-up closed by EXIT");
        return goodTone();
    }
    MENU_ITEM* p = highlightedItem();
    const bool bChoiceOpen = choiceListOpen(p);
    if (s_bConfirmActive) {
        s_bConfirmActive = FALSE;
        removeLayer(CONFIRM_MENU_LAYER);
    } else if (bChoiceOpen && before != MAIN_TAB_MENU) {
        closeChoiceList(p);
    } else if (before == MAIN_MENU && s_bMenuItemActive) {
        s_bMenuItemActive = FALSE;
        s_activeMenuItemIndex = 0;
        s_TopMenuItem = 0;
    } else if (isSubMenuState(before)) {
        deactivateSubMenu();
    } else if (before == MAIN_TAB_MENU) {
        if (s_bTabMenuItemActive) {
            s_bTabMenuItemActive = FALSE;
            s_activeMenuItemIndex = 0;
            s_TopTabMenuItem = 0;
        } else {
            s_activeMenu = MAIN_MENU;
            removeLayer(TAB_MENU_LAYER);
            // A jump into a tabbed menu leaves the name of the item to return to. It is cleared
            // before use, so it serves one return; otherwise the row saved by openTabMenu is
            // restored.
            if (s_pTabJumpName) {
                const MENU_TEXT pName = s_pTabJumpName;
                s_pTabJumpName = nullptr;
                highlightInTab(Accessories, pName);
            } else {
                s_activeMenuItemIndex = s_u32LastMainMenuIndex;
                T_MENU_vUpdateActiveMenuList();
            }
        }
    } else {
        // The handler is fetched before the menus are removed and called after, so it does not
        // rely on the floating menu's state and may open another menu.
        const MENU_ACTION exitHandler =
            before == FLOATING_MENU ? s_floatingMenus[s_activeFloatingMenu].ExitKeyHandler : nullptr;
        if (before == FLOATING_MENU) T_NAV_vClearGoToMenu();
        doRemoveMenus(false);
        if (exitHandler) exitHandler();
    }
    goodTone();
}

void handleKeys(const MSG_KEY_CHANGE* k) {
    const bool bDown = k->state == KEY_DOWN;
    // While the menu is hidden only an EXIT press gets through, and only when some menu is open.
    if (s_bMenuHidden) {
        if (!(k->key == KEYBIT_EXIT && bDown && s_activeMenu != NO_MENU)) return;
    }
    // Repeated presses go from no menu to the hot menu, then the main menu, then none. From a sub
    // menu in the tested range, or with a confirmation pending in the hot menu, the key closes
    // everything; other menus refuse it.
    if (k->key == KEYBIT_MENU) {
        if (!bDown) return;
        if (s_activeMenu == NO_MENU) {
            activateHotMenu();
        } else if (s_activeMenu == ESKERRIT_MENU) {
            if (s_bConfirmActive)
                doRemoveMenus(false);
            else
                activateMainMenu();
        } else if (s_activeMenu == MAIN_MENU ||
                   (s_activeMenu >= ESKERRIT_SUB_MENU && s_activeMenu <= MAIN_SUB_MENU_3)) {
            doRemoveMenus(false);
        } else {
            return badTone();
        }
        return goodTone();
    }
    if (s_activeMenu == NO_MENU) return;
    // Must come before the test for a press, because handleCursor needs the releases to write
    // sliders and end held actions.
    if (k->key == KEYBIT_CURSOR) return handleCursor(k);
    if (!bDown) return;
    if (k->key == KEYBIT_EXIT) return handleExit();
    if (k->key == KEYBIT_GOTO && s_activeMenu == FLOATING_MENU) {
        const MENU_ACTION fn = s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler;
        if (!fn) return badTone();
        return fn();
    }
    if (k->key == KEYBIT_GOTO && s_activeMenu == INFO_MENU) {
        const MENU_ITEM* p = highlightedItem();
        // Depends on the priorities of the go-to rows forming one unbroken range. A row outside it
        // gets the bad tone at the end.
        if (p && p->priority >= MENU_GO_TO_WAYPOINT && p->priority <= MENU_GOTO_ROUTE4) {
            T_NAV_vGoToWaypointInMenu();
            // Mailed, not done here: the action may itself have closed or reopened menus.
            U_MAIL_bPost(M_MENU, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_CLEAR_MENU), MSG_PRIORITY_NORMAL);
            return goodTone();
        }
    }
    // MARK does the same as GO TO in a floating menu. Without a handler it falls through to the
    // bad tone.
    if (k->key == KEYBIT_MARK && s_activeMenu == FLOATING_MENU &&
        s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler)
        return s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler();
    if (k->key == KEYBIT_INFO) {
        if (s_activeMenu == INFO_MENU) {
            doRemoveMenus(false);
            return goodTone();
        }
        MENU_ITEM* p = highlightedItem();
        // Outside the info menu this key toggles a highlighted check mark, just as left or right
        // does.
        if (p && p->control == M_CHECK_MARK) {
            p->value = DB_dbFromU32(p->value.u32Val == 0 ? 1 : 0);
            H_DATABASE_bUpdateValueU32(p->parameters.checkMark.FourCharId, p->value.u32Val, kWriterPriority);
            return goodTone();
        }
    }
    badTone();
}

}  // namespace

namespace tmenu {

// Key mail: an EXIT within the hold after closing is swallowed; any other key ends the hold.
void handleKeyMail(const MSG_KEY_CHANGE* k) {
    if (s_bExitTimerRunning) {
        if (k->key == KEYBIT_EXIT) return;
        // The hold is ended before the key is handled, so that giving up EXIT cannot undo a
        // registration made by a menu that this key opens.
        stopExitTimer();
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
        L_SEMA_SetPending(SEMA_TIMER_EXIT_KEY);
    }
    handleKeys(k);
    // Read again after the key was handled, since the highlight may have moved or the menu closed.
    // Releases, and presses that leave nothing highlighted, ask for no redraw here.
    MENU_ITEM* p = highlightedItem();
    if (k->state != KEY_DOWN || !p) return;
    const bool bSideways = k->key == KEYBIT_CURSOR && (k->cursor == CURSOR_EAST || k->cursor == CURSOR_WEST);
    // Plain and immediate sliders signal the view semaphore on any press, a variable-step slider
    // only on left or right; the rest request an expedited update.
    if (p->control == M_SLIDER || p->control == M_SLIDER_IMMEDIATE ||
        (p->control == M_SLIDER_VARIABLE_STEP && bSideways))
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    else
        T_VIEW_vRequestExpeditedViewUpdate();
}

}  // namespace tmenu
