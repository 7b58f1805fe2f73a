/*
 * Applies menu messages to shared static tables of tabs, sub-menus, info, floating, single
 * centered and hot menus. Registering usually finds the slot by name, builds an item, links it
 * into the slot's list, adjusts the count and has the active menu list rebuilt; unregistering runs
 * the same path backwards. A container has to be registered before its rows, because an item
 * naming an unknown tab, sub-menu, info menu or floating menu is dropped. Activation picks a slot,
 * marks its menu as the open one, rebuilds the list and registers a display layer. Database change
 * notices come in at the end and refresh whichever menu state depends on the changed key.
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
#include "navscreens/t_nav_group.h"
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
#include "view/t_view.h"
#include "view/u_keyboard.h"

using namespace tmenu;

// --- Registration commands ---

namespace tmenu {

void registerTab(const MSG_ADD_MENU_TAB* m) {
    // The cast makes one test cover both ends of the range: a priority of -1 turns into 4294967295
    // and is refused like one that is too high.
    if ((U32)m->priority >= NUM_TAB_PRIORITIES) return;
    MENU_TAB& t = s_mainMenuTabs[m->priority];
    t.pTabTitle = m->pTabName;
    t.pTabIcon = m->pTabIcon;
    t.activeLevel = m->menuUserLevel;
    t.bTabActive = TRUE;
    // Holds the highest slot filled so far, not a number of tabs. Priorities 0 and 3 leave it at 3
    // with slots 1 and 2 empty, so loops that run up to it must cope with gaps. unregisterTab does
    // not lower it.
    if ((S32)m->priority > s_lastTabIndex) s_lastTabIndex = (S32)m->priority;
    T_MENU_vUpdateActiveMenuList();
}

}  // namespace tmenu

namespace {

// Takes the first slot whose view is USED_BY_NONE and returns its index, or -1 when every slot is
// taken. It does not look for an existing slot with the same view and type; callers do that first.
S32 claimHotMenu(LAYER_ID view, SPLIT_WINDOW_TYPE type) {
    for (U32 i = 0; i < MENU_NUM_HOT_MENUS; i++) {
        HOT_MENU& h = s_hotMenus[i];
        if (h.view != USED_BY_NONE) continue;
        h.view = view;
        h.type = type;
        // The count covers only rows added after the claim. With three shared rows saved, the new
        // menu lists three rows but counts 0, and activateHotMenuOf does not open a menu whose
        // count is 0.
        h.numMenuItems = 0;
        h.pFirstItem = h.pLastItem = nullptr;
        h.lastUsedMenuItem = 0;
        // The shared items are copied in but not counted.
        for (MENU_ITEM* p = s_savedHotMenuItems.pFirstItem; p; p = p->pNextMenu) {
            MENU_ITEM* pCopy = copyItem(p);
            // The mark stays with the row so that unregisterItem can tell later whether taking it
            // out must lower the count.
            pCopy->bUncounted = TRUE;
            T_MENU_bInsertItem(&h.pFirstItem, &h.pLastItem, pCopy);
        }
        return (S32)i;
    }
    return -1;
}

// Takes over pItem: each matching list gets its own copy and the original is freed at the end, so
// the caller must not touch it afterwards. An item for USED_BY_ALL is counted in the hot menus
// that exist when it arrives, but not in those claimed later from the saved list.
void addToHotMenus(const MSG_ADD_MENU_ITEM* m, MENU_ITEM* pItem) {
    if (m->view != USED_BY_ALL) {
        bool bExists = false;
        for (const HOT_MENU& h : s_hotMenus)
            if (h.view != USED_BY_NONE && h.view == m->view) bExists = true;
        if (!bExists) claimHotMenu(m->view, m->splitType);
    }
    bool bAdded = false;
    for (HOT_MENU& h : s_hotMenus) {
        if (h.view == USED_BY_NONE) continue;
        if (m->view == USED_BY_ALL) {
            if (T_MENU_bInsertItem(&h.pFirstItem, &h.pLastItem, copyItem(pItem))) h.numMenuItems++;
            if (T_MENU_bInsertItem(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem,
                                   copyItem(pItem)))
                s_savedHotMenuItems.numMenuItems++;
            bAdded = true;
        } else if (h.view == m->view && h.type == m->splitType) {
            if (T_MENU_bInsertItem(&h.pFirstItem, &h.pLastItem, copyItem(pItem))) h.numMenuItems++;
            bAdded = true;
        }
    }
    H_MEMORY_vFree(pItem);
    if (bAdded) T_MENU_vUpdateActiveMenuList();
}

// Raises the count only if the insert succeeded, which keeps it in step with the list. pCount may
// be null for lists that keep no count, such as the tabs of a tabbed menu. The quick menu passes
// bRebuild as false, so adding to it leaves the active list alone.
void insertCounted(MENU_ITEM** ppFirst, MENU_ITEM** ppLast, S16* pCount, MENU_ITEM* pItem,
                   bool bRebuild = true) {
    if (T_MENU_bInsertItem(ppFirst, ppLast, pItem)) {
        if (pCount) (*pCount)++;
        if (bRebuild) T_MENU_vUpdateActiveMenuList();
    }
}

}  // namespace

namespace tmenu {

// The first name that is set decides the destination, in the order tab, sub-menu, info menu,
// tabbed menu; with none set, the split type chooses between the quick menu and the hot menus. The
// destination is looked up before the item is built, so an unknown name returns with nothing
// allocated that would need freeing.
void registerItem(const MSG_ADD_MENU_ITEM* m) {
    if (m->pTabName) {
        const S32 tab = findTab(m->pTabName);
        if (tab < 0) return;
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (!pItem) return;
        MENU_TAB& t = s_mainMenuTabs[tab];
        insertCounted(&t.pFirstItem, &t.pLastItem, &t.numMenuItems, pItem);
    } else if (m->pSubMenuName) {
        const S32 sub = findSubMenu(m->pSubMenuName);
        if (sub < 0) return;
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (!pItem) return;
        SUB_MENU& s = s_subMenus[sub];
        insertCounted(&s.pFirstItem, &s.pLastItem, &s.numMenuItems, pItem);
    } else if (m->pInfoMenuName) {
        const S32 info = findInfoMenu(m->pInfoMenuName);
        if (info < 0) return;
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (!pItem) return;
        INFO_MENU_TYPE& s = s_infoMenus[info];
        insertCounted(&s.pFirstItem, &s.pLastItem, &s.numMenuItems, pItem);
    } else if (m->pTabMenuName) {
        // An item for a tab the tabbed menu does not have is not inserted.
        TAB_MENU_TAB* tab = findTabMenuTab(m->pTabMenuName, m->descriptor.pTabMenuTab);
        if (!tab) return;
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (!pItem) return;
        insertCounted(&tab->pFirstItem, &tab->pLastItem, nullptr, pItem);
    } else if (m->splitType == SPLIT_QUICK_WINDOW) {
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (!pItem) return;
        insertCounted(&s_quickMenu.pFirstItem, &s_quickMenu.pLastItem, &s_quickMenu.numMenuItems, pItem,
                      false);
    } else {
        // Unlike the branches above, which link the item itself, this one hands it to
        // addToHotMenus, which links copies and frees it.
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (pItem) addToHotMenus(m, pItem);
    }
}

// Slots are taken in order and never given back, so the used ones come first.
void registerHotMenu(const MSG_ADD_HOT_MENU* m) {
    // The key is the pair of view and type, so one view can own a slot for each split type. A
    // repeated pair changes nothing, and neither does a request that comes when all slots are
    // taken.
    for (const HOT_MENU& h : s_hotMenus) {
        if (h.view == USED_BY_NONE) break;
        if (h.view == m->view && h.type == m->type) return;
    }
    claimHotMenu(m->view, m->type);
}

void registerInfoMenu(const MSG_ADD_INFO_MENU* m) {
    for (S32 i = 0; i < (S32)MENU_NUM_INFO_MENUS; i++) {
        INFO_MENU_TYPE& info = s_infoMenus[i];
        // Slots fill from 0 upwards, so reaching an empty one means the name is not registered
        // yet. This test comes before the one for a used slot, which also makes a null name match
        // the first empty slot and return without claiming it.
        if (info.pInfoMenuName == m->pInfoMenuName) return;
        if (info.pInfoMenuName) continue;
        info.pInfoMenuName = m->pInfoMenuName;
        if (i > s_InfoMenuIndex) s_InfoMenuIndex = i;
        return;
    }
}

void registerFloatingMenu(const MSG_ADD_FLOATING_MENU* m) {
    // The list of the chosen slot is freed below, which must not happen to rows that an open
    // floating menu is showing.
    if (s_activeMenu == FLOATING_MENU) return;
    // The last slot is the fallback: when all are held by other names, the loop finds nothing and
    // the newest menu replaces the one stored there.
    S32 slot = MENU_NUM_FLOATING_MENUS - 1;
    for (S32 i = 0; i < (S32)MENU_NUM_FLOATING_MENUS; i++) {
        if (!s_floatingMenus[i].pFloatingMenuName ||
            s_floatingMenus[i].pFloatingMenuName == m->pFloatingMenuName) {
            slot = i;
            break;
        }
    }
    FLOATING_MENU_TYPE& f = s_floatingMenus[slot];
    // Registering a name again starts it with an empty list, so its items have to be added once
    // more afterwards.
    freeList(&f.pFirstItem, &f.pLastItem);
    f.numMenuItems = 0;
    f.pFloatingMenuName = m->pFloatingMenuName;
    f.GoToKeyHandler = m->GoToKeyHandler;
    f.ExitKeyHandler = m->ExitKeyHandler;
    f.bDisplayAltName = m->bDisplayAltName;
    // Cleared even when no alternative name is wanted, so that text from the slot's former menu
    // cannot remain.
    memset(f.aStrAltName, 0, sizeof f.aStrAltName);
    if (m->bDisplayAltName) U_MENU_vCopyAltName(f.aStrAltName, m->aStrAltName);
}

// A menu that is shown is not emptied while its rows are listed.
void unregisterFloatingMenu(const MSG_REMOVE_FLOATING_MENU* m) {
    if (s_activeMenu != FLOATING_MENU) return;
    const S32 slot = findFloatingMenu(m->pFloatingMenuName);
    if (slot < 0 || slot == s_activeFloatingMenu) return;
    FLOATING_MENU_TYPE& f = s_floatingMenus[slot];
    freeList(&f.pFirstItem, &f.pLastItem);
    f.numMenuItems = 0;
    // A null name is what marks the slot as free for registerFloatingMenu.
    f.pFloatingMenuName = nullptr;
}

// For floating menus the message carries the menu's name in pTabName. The row is made active at
// once, whereas rows of an info menu get their state when that menu is activated.
void registerFloatingItem(const MSG_ADD_MENU_ITEM* m) {
    const S32 slot = findFloatingMenu(m->pTabName);
    if (slot < 0) return;
    MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
    if (!pItem) return;
    pItem->bActive = TRUE;
    FLOATING_MENU_TYPE& f = s_floatingMenus[slot];
    insertCounted(&f.pFirstItem, &f.pLastItem, &f.numMenuItems, pItem);
}

void unregisterFloatingItem(const MSG_REMOVE_MENU* m) {
    if (s_activeMenu != FLOATING_MENU) return;
    const S32 slot = findFloatingMenu(m->pTabName);
    if (slot < 0) return;
    FLOATING_MENU_TYPE& f = s_floatingMenus[slot];
    if (T_MENU_bDeleteItem(&f.pFirstItem, &f.pLastItem, m->pMenuName)) {
        f.numMenuItems--;
        T_MENU_vUpdateActiveMenuList();
    }
}

}  // namespace tmenu

namespace {

// The timer and the EXIT key registration are given up together. When the timer is not running,
// the key is left as it is, since it may be registered for an open menu.
void cancelExitHold() {
    if (s_bExitTimerRunning) {
        stopExitTimer();
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
    }
}

}  // namespace

namespace tmenu {

void activateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* m) {
    if (s_activeMenu == FLOATING_MENU) return;
    // Whatever is open is closed before the lookup, so a request for an unknown or empty floating
    // menu still ends the current menu, and the signal at the end is sent in that case too.
    removeMenusClearingGoTo();
    cancelExitHold();
    const S32 slot = findFloatingMenu(m->pFloatingMenuName);
    if (slot >= 0 && s_floatingMenus[slot].numMenuItems > 0) {
        FLOATING_MENU_TYPE& f = s_floatingMenus[slot];
        s_activeFloatingMenu = slot;
        openListMenu(FLOATING_MENU);
        T_MENU_vUpdateActiveMenuList();
        registerLayer(SUB_MENU_LAYER);
        captureMenuKeys();
        MENU_ITEM* first = f.pFirstItem;
        // A GoTo_ menu registered without a handler borrows the function of its first row,
        // provided that row is an action. The control value tells which parameter member is valid,
        // so it has to be checked before either is read. The handler stays in the slot until the
        // menu is registered again.
        if (f.pFloatingMenuName == GoTo_ && !f.GoToKeyHandler && first &&
            (first->control == M_ACTION || first->control == M_ACTION_EXT))
            f.GoToKeyHandler = first->control == M_ACTION ? first->parameters.action.pt2Function
                                                          : first->parameters.actionExt.pt2Function;
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void emptySingleCentered() {
    SINGLE_CENTERED_MENU_TYPE& s = s_singleCenteredMenus[0];
    freeList(&s.pFirstItem, &s.pLastItem);
    s.numMenuItems = 0;
    s.pSingleCenteredMenuName = nullptr;
}

}  // namespace tmenu

namespace {

// Opens a one-row menu from a copy of pSource, which remains the caller's. pSource must not be a
// row of the single centered menu itself, because that list is freed before the copy is made.
void openSingleCentered(const MENU_ITEM* pSource, BOOLEAN bDisplayMenu, BOOLEAN bLoop) {
    emptySingleCentered();
    SINGLE_CENTERED_MENU_TYPE& s = s_singleCenteredMenus[0];
    MENU_ITEM* pItem = copyItem(pSource);
    T_MENU_vUpdateDisplayStrings(pItem, TRUE);
    pItem->bActive = TRUE;
    T_MENU_bInsertItem(&s.pFirstItem, &s.pLastItem, pItem);
    // Set rather than incremented, as the list was emptied above and holds just this row.
    s.numMenuItems = 1;
    s.pSingleCenteredMenuName = pItem->pMenuTitle;
    s.bLoopSelection = bLoop;
    s_activeSingleCenteredMenu = 0;
    openListMenu(SINGLE_CENTERED_MENU);
    T_MENU_vUpdateActiveMenuList();
    // Without bDisplayMenu the menu still becomes the active one, but no layer is registered for
    // it.
    if (bDisplayMenu) registerLayer(SUB_MENU_LAYER);
}

}  // namespace

namespace tmenu {

void unregisterSingleCentered(const MSG_REMOVE_SINGLE_CENTERED_MENU* m) {
    // Its only row is always the highlighted one while it is open: it stays.
    if (s_activeMenu != SINGLE_CENTERED_MENU) return;
    if (s_singleCenteredMenus[0].pSingleCenteredMenuName != m->pSingleCenteredMenuName) return;
    if (s_numActiveMenuItems > 0) return;
    emptySingleCentered();
}

// Opens the menu straight away, with no separate activation message, and replaces the row of an
// earlier one. The item built here only serves as the source of the copy, so it is freed
// afterwards.
void registerSingleCenteredItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m) {
    MENU_ITEM* pItem = initEntry(m->pMenuIcon, m->descriptor);
    if (!pItem) return;
    openSingleCentered(pItem, m->bDisplayMenu, m->bLoopSelection);
    H_MEMORY_vFree(pItem);
}

}  // namespace tmenu

namespace {

const MENU_ITEM* findItem(const MENU_ITEM* p, MENU_TEXT pTitle) {
    for (; p; p = p->pNextMenu)
        if (p->pMenuTitle == pTitle) return p;
    return nullptr;
}

}  // namespace

namespace tmenu {

// Opens an existing row as a menu of its own, found by title. With a location, the tabs of that
// name are searched first and then the sub-menu; without one, the hot menus of the given view are.
// The first match wins, and if there is none the view update is still signalled.
void activateSingleCentered(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* m) {
    if (s_activeMenu == SINGLE_CENTERED_MENU) return;
    const MENU_ITEM* pFound = nullptr;
    if (m->pMenuLocation) {
        for (S32 i = 0; i <= s_lastTabIndex && !pFound; i++) {
            const MENU_TAB& t = s_mainMenuTabs[i];
            if (t.pTabTitle == m->pMenuLocation && t.numMenuItems > 0)
                pFound = findItem(t.pFirstItem, m->pSingleCenteredMenuName);
        }
        // The -1 skips the sub-menu search once a tab has supplied the row, so a tab wins over a
        // sub-menu of the same name.
        const S32 sub = pFound ? -1 : findSubMenu(m->pMenuLocation);
        if (sub >= 0) pFound = findItem(s_subMenus[sub].pFirstItem, m->pSingleCenteredMenuName);
    } else {
        for (const HOT_MENU& h : s_hotMenus) {
            if (pFound) break;
            // A count of 0 also skips a hot menu that holds nothing but uncounted shared rows.
            if (h.view == USED_BY_NONE || h.view != m->eCurrentView || h.numMenuItems == 0) continue;
            pFound = findItem(h.pFirstItem, m->pSingleCenteredMenuName);
        }
    }
    if (pFound) openSingleCentered(pFound, m->bDisplayMenu, m->bLoopSelection);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// Only the title and the active flag are cleared. The rows and their count stay in the slot, and
// registerTab does not reset them either, so a tab registered later at the same priority takes
// them over.
void unregisterTab(const MSG_REMOVE_TAB* m) {
    const S32 tab = findTab(m->pTabName);
    if (tab < 0) return;
    s_mainMenuTabs[tab].pTabTitle = nullptr;
    s_mainMenuTabs[tab].bTabActive = FALSE;
    // The active index must not stay on a tab that has just lost its title, so another one is
    // chosen before the list is rebuilt.
    if (tab == s_activeTab) s_activeTab = firstEnabledTabFromSetup();
    T_MENU_vUpdateActiveMenuList();
}

void unregisterItem(const MSG_REMOVE_MENU* m) {
    if (m->pTabName) {
        const S32 tab = findTab(m->pTabName);
        if (tab < 0) return;
        MENU_TAB& t = s_mainMenuTabs[tab];
        if (T_MENU_bDeleteItem(&t.pFirstItem, &t.pLastItem, m->pMenuName)) {
            t.numMenuItems--;
            T_MENU_vUpdateActiveMenuList();
        }
    } else if (m->pSubMenuName) {
        const S32 sub = findSubMenu(m->pSubMenuName);
        if (sub < 0) return;
        SUB_MENU& s = s_subMenus[sub];
        if (T_MENU_bDeleteItem(&s.pFirstItem, &s.pLastItem, m->pMenuName)) {
            s.numMenuItems--;
            T_MENU_vUpdateActiveMenuList();
        }
    } else if (m->pTabMenuName) {
        TAB_MENU_TAB* tab = findTabMenuTab(m->pTabMenuName, m->pTabMenuTab);
        if (tab && T_MENU_bDeleteItem(&tab->pFirstItem, &tab->pLastItem, m->pMenuName))
            T_MENU_vUpdateActiveMenuList();
    } else {
        bool bDeleted = false;
        // The open hot menu's chosen row going away (its action replaced it, as Start Recording is
        // replaced by Stop Recording) ends that menu: the next MENU opens the hot menu anew.
        const MENU_ITEM* pChosen = s_activeMenu == ESKERRIT_MENU ? highlightedItem() : nullptr;
        const HOT_MENU& open = s_hotMenus[s_activeHotMenu];
        // The menu is closed before the deletions below, while the highlighted row still exists.
        if (pChosen && pChosen->pMenuTitle == m->pMenuName &&
            (m->view == USED_BY_ALL || open.view == m->view))
            doRemoveMenus(false);
        // Taken out of the saved list as well, otherwise the next hot menu to be claimed would
        // receive the removed row again.
        if (m->view == USED_BY_ALL &&
            T_MENU_bDeleteItem(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem, m->pMenuName))
            s_savedHotMenuItems.numMenuItems--;
        for (HOT_MENU& h : s_hotMenus) {
            if (h.view == USED_BY_NONE) continue;
            // A removal for SPLIT_FULL_WINDOW reaches every split type of the view, while any
            // other type reaches only its own slot. Adding is stricter: there a full window item
            // goes only to the full window slot.
            const bool bMatch =
                m->view == USED_BY_ALL ||
                (h.view == m->view && (m->splitType == SPLIT_FULL_WINDOW || h.type == m->splitType));
            if (!bMatch) continue;
            // A shared copy was never counted, so its removal leaves the count alone.
            const MENU_ITEM* pItem = findItem(h.pFirstItem, m->pMenuName);
            // Read before the deletion, because the row cannot be examined after it. With three
            // rows of which one is uncounted the count is 2, and it stays 2 when the uncounted row
            // goes.
            const bool bCounted = pItem && !pItem->bUncounted;
            if (T_MENU_bDeleteItem(&h.pFirstItem, &h.pLastItem, m->pMenuName)) {
                if (bCounted) h.numMenuItems--;
                bDeleted = true;
            }
        }
        if (bDeleted) T_MENU_vUpdateActiveMenuList();
    }
}

// The message lists the titles that are to be active. Every row is first set inactive and then
// switched on if its title is listed, so nothing carries over from the last activation, and a null
// list leaves all rows inactive. This has to be done before the active list is rebuilt.
void activateInfoMenu(const MSG_ACTIVATE_INFO_MENU* m) {
    if (s_activeMenu == INFO_MENU) return;
    // No slot, no info menu to open.
    const S32 slot = findInfoMenu(m->pInfoMenuName);
    if (slot < 0) return;
    INFO_MENU_TYPE& info = s_infoMenus[slot];
    info.bDisplayAltName = m->bDisplayAltName;
    if (m->bDisplayAltName) U_MENU_vCopyAltName(info.aStrAltName, m->aStrAltName);
    for (MENU_ITEM* p = info.pFirstItem; p; p = p->pNextMenu) {
        p->bActive = FALSE;
        for (U8 i = 0; m->pActiveMenus && i < m->u8numActiveMenus; i++)
            if (m->pActiveMenus[i] == p->pMenuTitle) p->bActive = TRUE;
    }
    s_activeInfoMenu = slot;
    openListMenu(INFO_MENU);
    captureMenuKeys();
    T_MENU_vUpdateActiveMenuList();
    registerLayer(SUB_MENU_LAYER);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void activateHotMenuOf(const MSG_ACTIVATE_HOT_MENU* m) {
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    // Remembered because the menu's VIEW and EXIT keys are unregistered below only if a menu was
    // open.
    const bool bWasOpen = s_activeMenu != NO_MENU;
    removeLayer(CONFIRM_MENU_LAYER);
    removeLayer(SUB_MENU_LAYER);
    removeLayer(MAIN_MENU_LAYER);
    removeLayer(ESKERRIT_MENU_LAYER);
    if (bWasOpen) U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_VIEW | KEYBIT_EXIT);
    s_bConfirmActive = FALSE;
    s_repeatActive = FALSE;
    s_menuLevel = 0;
    s_TopMenuItem = 0;
    s_bShowMenuList = TRUE;
    const LAYER_ID view = (LAYER_ID)(S32)m->u32view;
    const SPLIT_WINDOW_TYPE split = (SPLIT_WINDOW_TYPE)(S32)fetchU32(FCC("CVAS"), SPLIT_FULL_WINDOW);
    const bool bFound = hotMenuFound(view, split);
    setActiveHotMenuFor(view, split, true);
    captureMenuKeys();
    HOT_MENU& h = s_hotMenus[s_activeHotMenu];
    // Both conditions are needed: the view must have a hot menu of its own, and that menu must
    // have at least one counted row. Shared rows alone do not open it.
    if (bFound && h.numMenuItems > 0) {
        s_activeMenu = ESKERRIT_MENU;
        publishActiveMenu();
        s_bMenuItemActive = TRUE;
        showHotMenuRows(0);
        updateStrings(h.pFirstItem);
        registerLayer(ESKERRIT_MENU_LAYER);
    }
}

void clearMenus() {
    // The PC link's page replaces every view, and its keys are the link's: even the quick set-up
    // of a first start goes, as by EXIT, and says so.
    if (s_activeMenu == QUICK_SETUP_MENU && fetchU32(FCC("CCST"), STATE_NORMAL_RUN) == STATE_PC_CONNECT) {
        removeQuickSetup();
    }
    removeMenusClearingGoTo();
    T_NAV_GROUP_vShutdown();
}

}  // namespace tmenu

namespace {

// --- Settings notices ---

void chooseHotMenuAgain() {
    // Does nothing unless a hot menu is open. It then selects the slot for the current view and
    // split and continues at that slot's last used row, whereas activateHotMenuOf starts at row 0.
    if (s_activeMenu != ESKERRIT_MENU) return;
    s_TopMenuItem = 0;
    s_bShowMenuList = TRUE;
    // View and split are fetched by key rather than passed in, so both kinds of notice can share
    // this function.
    const LAYER_ID view = (LAYER_ID)(S32)fetchU32(FCC("CVEW"), (U32)USED_BY_NONE);
    const SPLIT_WINDOW_TYPE split = (SPLIT_WINDOW_TYPE)(S32)fetchU32(FCC("CVAS"), SPLIT_FULL_WINDOW);
    setActiveHotMenuFor(view, split, false);
    s_bMenuItemActive = TRUE;
    showHotMenuRows(s_hotMenus[s_activeHotMenu].lastUsedMenuItem);
}

// Changes the user level that the two readout rows of the Setup tab require: M_ADVANCED for
// kDataBoxesOn, M_SUPER_USER for any other option. The rebuild follows each change so that the
// active list reflects the new level.
void setReadoutsLevel(U32 option) {
    const S32 tab = findTab(Setup);
    if (tab < 0) return;
    const MENU_USER_LEVEL level = option == kDataBoxesOn ? M_ADVANCED : M_SUPER_USER;
    for (MENU_ITEM* p = s_mainMenuTabs[tab].pFirstItem; p; p = p->pNextMenu) {
        if (p->pMenuTitle == Select_Readouts || p->pMenuTitle == Select_CNavigating_Readouts) {
            p->activeLevel = level;
            T_MENU_vUpdateActiveMenuList();
        }
    }
}

}  // namespace

namespace tmenu {

// Compares the key with each one that affects the menus; a notice with any other key has no
// effect.
void handleNewData(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID key = m->FourCharId;
    if (key == FCC("SDBO")) {
        setReadoutsLevel(m->dbValue.u32Val);
    } else if (key == FCC("SDt0") || key == FCC("SDt1") || key == FCC("SDt2")) {
        // A non-zero value adds one row to the range of the level above and zero takes one off, so
        // a last index of 5 becomes 6 or 4. The check on s_menuLevel keeps the index from becoming
        // -1 at the top level.
        if (s_menuLevel >= 1)
            MenuItemRange[s_menuLevel - 1].s32_LastActiveMenuIndex += m->dbValue.u32Val ? 1 : -1;
    } else if (key == FCC("SLNG")) {
        handleLanguageChange();
    } else if (key == FCC("CUSR")) {
        T_MENU_vUpdateActiveMenuList();
    } else if (key == FCC("IPCS")) {
        if (T_NAV_bGPSDetected()) L_SEMA_Signal(SEMA_GPS_DETECTED);
        T_MENU_vUpdateActiveMenuList();
    } else if (key == FCC("CVAS")) {
        chooseHotMenuAgain();
    } else if (key == FCC("CVEW")) {
        chooseHotMenuAgain();
        // Set on every view change, so leaving the sky view puts the offset back to 0.
        s_s32MainMenuOffset = m->dbValue.s32Val == SKYVIEW_VIEW_PRIORITY ? kMainMenuOffsetSkyview : 0;
    }
}

}  // namespace tmenu
