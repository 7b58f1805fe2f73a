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
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

// The model: fixed tables for the life of the process, shared with the drawing.
namespace tmenu {
MENU_TAB s_mainMenuTabs[NUM_TAB_PRIORITIES];
HOT_MENU s_hotMenus[MENU_NUM_HOT_MENUS];
USED_BY_ALL_HOT_MENUS s_savedHotMenuItems;
QUICK_MENU s_quickMenu;
SUB_MENU s_subMenus[MENU_NUM_SUB_MENUS];
TAB_MENU s_tabMenus[MENU_NUM_TAB_MENUS];
INFO_MENU_TYPE s_infoMenus[MENU_NUM_INFO_MENUS];
FLOATING_MENU_TYPE s_floatingMenus[MENU_NUM_FLOATING_MENUS];
SINGLE_CENTERED_MENU_TYPE s_singleCenteredMenus[1];

MENU_ITEM* s_activeMenuList[MENU_MAX_ACTIVE_ITEMS];
S16 s_numActiveMenuItems = 0;
ACTIVE_MENU s_activeMenu = NO_MENU;
S32 s_activeMenuItemIndex = 0;
MENU_TEXT s_pActiveItemTitle = nullptr;
BOOLEAN s_bMenuItemActive = FALSE;
BOOLEAN s_bTabMenuItemActive = FALSE;
S32 s_TopMenuItem = 0, s_TopSubMenuItem = 0, s_TopTabMenuItem = 0, s_TopInfoMenuItem = 0,
    s_TopFloatingMenuItem = 0, s_TopSingleCenteredMenuItem = 0;
S32 s_BottomMenuItem = 0;
S32 s_currentSubMenuTopOffset = 0;
MENU_ITEM_RANGE MenuItemRange[kMaxMenuLevel + 1];
S32 s_menuLevel = 0;
ACTIVE_MENU s_callingMenu[kMaxMenuLevel + 1];
S32 s_activeSubMenu[kMaxMenuLevel + 1];
MENU_ITEM* s_subMenuCallingItem[kMaxMenuLevel + 1];
S32 s_activeTab = SETUP_TAB_PRIORITY;
S32 s_lastTabIndex = 0;
U8 s_activeHotMenu = 0;
S32 s_activeTabMenu = 0, s_activeInfoMenu = 0, s_activeFloatingMenu = 0, s_activeSingleCenteredMenu = 0;
S32 s_SubMenuIndex = 0, s_InfoMenuIndex = 0, s_TabMenuIndex = 0;
S32 s_u32LastMainMenuIndex = 0;
BOOLEAN s_bShowMenuList = TRUE;
BOOLEAN s_bConfirmActive = FALSE;
BOOLEAN s_repeatActive = FALSE;
U32 s_u32EditRepeat = 1;  // repeat count of the left/right event being handled
U32 s_u32LastCursorDown = CURSOR_ILLEGAL;
U32 s_timer = 0;
BOOLEAN s_bLoopSelections = FALSE;
BOOLEAN s_bMenuHidden = FALSE;
BOOLEAN s_bViewkeysRegistered = FALSE;
TIMER_INFO* s_pExitTimer = nullptr;
BOOLEAN s_bExitTimerRunning = FALSE;
S32 s_s32MainMenuOffset = 0;
BOOLEAN s_bIceModel = FALSE;
MENU_TEXT s_pLastSubMenuTitle = nullptr;
BOOLEAN bSwitchingLanguage = FALSE;
BOOLEAN s_bReregisterCursorKey = FALSE;
U32 s_minMenuWidth = 0;
U32 s_minSelectorWidth = 0;
POINT s_activeItemAnchor = {0, 0};
BOOLEAN s_bActivatingMainMenu = FALSE;
BOOLEAN s_bLeftRightActionStarted = FALSE;
BOOLEAN s_bJumpReady = FALSE;
BOOLEAN s_bDovrigReturn = FALSE;
MENU_TEXT s_pDovrigJumpName = nullptr;
MENU_TEXT s_pTabJumpName = nullptr;
ROUTE s_CursoredRouteList[5];
ROUTE s_LastSavedRoute;
ROUTE s_CurrentTravelingRoute;
WAYPOINT s_LastCreatedWaypoint;
WAYPOINT s_CursorWaypoint;
char s_acCursoredRouteName[5][MENU_ROUTE_NAME_TEXT];
char s_acLastSavedRouteName[MENU_ROUTE_NAME_TEXT];
char s_acCurrentTravelingRouteName[MENU_ROUTE_NAME_TEXT];
char s_acLastCreatedWaypointName[MENU_WAYPOINT_NAME_TEXT];
char s_acCursorWaypointName[MENU_WAYPOINT_NAME_TEXT];

}  // namespace tmenu

using namespace tmenu;

namespace tmenu {

[[noreturn]] void fatal(U32 line, const char* text) {
    ERROR_error(kSourceName, line, text);
    U_RESET_vReset(FALSE, FALSE);
    for (;;) pause();
}

U32 fetchU32(FOURCHARID key, U32 fallback) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(key, &v);
    return v;
}

}  // namespace tmenu

namespace {

U32 userMode() {
    return fetchU32(FCC("CUSR"), 1);
}

// Mode 1 shows basic items and the items only basic users see; other modes show up to their level.
bool allowed(MENU_USER_LEVEL level, U32 mode) {
    if (mode == 1) return level <= M_BASIC || level == M_EXCLUSIVE_BASIC;
    return level != M_EXCLUSIVE_BASIC && (U32)level <= mode;
}

}  // namespace

namespace tmenu {

void publishActiveMenu() {
    H_DATABASE_bUpdateValueU32(FCC("CMNU"), s_activeMenu, kWriterPriority);
}

}  // namespace tmenu

namespace {

DRAW_FUNCTION* drawerOf(LAYER_ID layer) {
    switch (layer) {
        case MAIN_MENU_LAYER:
            return T_MENU_vDrawMainMenuLayer;
        case SUB_MENU_LAYER:
            return T_MENU_vDrawSubMenuLayer;
        case ESKERRIT_MENU_LAYER:
            return T_MENU_vDrawHotMenuLayer;
        case QUICK_CONFIGURE_LAYER:
            return T_MENU_vDrawQuickMenuLayer;
        case TAB_MENU_LAYER:
            return T_MENU_vDrawTabMenuLayer;
        default:
            return T_MENU_vDrawConfirmMenuLayer;
    }
}

}  // namespace

namespace tmenu {

void registerLayer(LAYER_ID layer) {
    U_VIEW_bRegisterLayer(drawerOf(layer), layer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}
void removeLayer(LAYER_ID layer) {
    U_VIEW_bUnRegisterLayer(layer);
}

void freeList(MENU_ITEM** ppFirst, MENU_ITEM** ppLast) {
    for (MENU_ITEM* p = *ppFirst; p;) {
        MENU_ITEM* next = p->pNextMenu;
        H_MEMORY_vFree(p);
        p = next;
    }
    *ppFirst = *ppLast = nullptr;
}

MENU_ITEM* copyItem(const MENU_ITEM* pItem) {
    auto* p = static_cast<MENU_ITEM*>(H_MEMORY_pvMalloc(sizeof(MENU_ITEM)));
    *p = *pItem;
    p->pNextMenu = nullptr;
    return p;
}

}  // namespace tmenu

namespace {

// Reads the item's setting into value; the type and format follow when the value is valid.
void readSetting(MENU_ITEM* pItem, FOURCHARID key) {
    DB_DATA_TYPE v;
    BOOLEAN bValid = FALSE;
    DB_ATTRIBUTES attrs = {};
    if (!H_DATABASE_bFetch(key, &v, &bValid, &attrs)) return;
    pItem->value = v;
    if (bValid) {
        pItem->DataType = attrs.DataType;
        pItem->dataFormat = H_DATABASE_DataType(attrs.DataType);
    }
}

// --- Tabbed menus ---

S32 registerTabMenu(MENU_ITEM* pItem) {
    M_TAB_MENU_PARAMETERS& p = pItem->parameters.tabmenu;
    const U32 tabs = p.numberChoices < MENU_NUM_TAB_MENU_TABS ? p.numberChoices : MENU_NUM_TAB_MENU_TABS;
    for (U32 slot = 0; slot < MENU_NUM_TAB_MENUS; slot++) {
        TAB_MENU& t = s_tabMenus[slot];
        if (t.menuRegistered && t.pTabMenuName == pItem->pMenuTitle) {
            if (pItem->pMenuTitle == Dovrig && p.pTabActiveIcons) {
                for (U32 i = 0; i < tabs; i++) {
                    t.tabs[i].pTabIconActive = p.pTabActiveIcons[i];
                    t.tabs[i].pTabIconInactive = p.pTabInactiveIcons ? p.pTabInactiveIcons[i] : nullptr;
                }
            }
            return (S32)slot;
        }
        if (t.menuRegistered) continue;
        for (U32 i = 0; i < tabs; i++) {
            TAB_MENU_TAB& tab = t.tabs[i];
            memset(&tab, 0, sizeof tab);
            tab.pTabName = p.pTabMenuNames ? p.pTabMenuNames[i] : nullptr;
            tab.pTabActive = p.pTabActive ? &p.pTabActive[i] : nullptr;
            if (p.pTabActiveIcons) tab.pTabIconActive = p.pTabActiveIcons[i];
            if (p.pTabInactiveIcons) tab.pTabIconInactive = p.pTabInactiveIcons[i];
        }
        t.pTabMenuName = pItem->pMenuTitle;
        t.numTabs = (S16)tabs;
        t.pTabNames = p.pTabMenuNames;
        t.pDrawDatabox = p.pDrawDatabox;
        t.menuRegistered = TRUE;
        t.activeTab = (S32)tabs;
        for (U32 i = 0; i < tabs; i++) {
            if (t.tabs[i].pTabActive && *t.tabs[i].pTabActive) {
                t.activeTab = (S32)i;
                break;
            }
        }
        if ((S32)slot > s_TabMenuIndex) s_TabMenuIndex = (S32)slot;
        return (S32)slot;
    }
    return -1;
}

}  // namespace

namespace tmenu {

MENU_ITEM* initEntry(const ICON* pMenuIcon, const MENU_DESCRIPTOR& d) {
    auto* pItem = static_cast<MENU_ITEM*>(H_MEMORY_pvCalloc(1, sizeof(MENU_ITEM)));
    pItem->pMenuTitle = d.pMenuName;
    pItem->activeLevel = d.menuUserLevel;
    pItem->control = d.control;
    pItem->priority = d.menuPriority;
    pItem->pMenuIcon = pMenuIcon;
    pItem->dataFormat = DF_UNSIGNED32;
    const CONTROL_PARAMETERS& in = d.parameters;
    CONTROL_PARAMETERS& out = pItem->parameters;
    switch (d.control) {
        case M_SLIDER:
        case M_SLIDER_IMMEDIATE:
        case M_SLIDER_VARIABLE_STEP:
            out.slider.FourCharId = in.slider.FourCharId;
            out.slider.pLimits = in.slider.pLimits;
            out.slider.valueStrSuffix = in.slider.valueStrSuffix;
            out.slider.pCtrlTextLeft = in.slider.pCtrlTextLeft;
            out.slider.pCtrlTextRight = in.slider.pCtrlTextRight;
            out.slider.pSelectorIcon = in.slider.pSelectorIcon;
            if (d.control == M_SLIDER_VARIABLE_STEP) {
                out.slider.pLevels = in.slider.pLevels;
                out.slider.pMultipliers = in.slider.pMultipliers;
            }
            readSetting(pItem, in.slider.FourCharId);
            break;
        case M_PROGRESS_BAR:
        case M_NUMERIC_ENTRY:
            // Both layouts keep these fields at the same places.
            out.progress.FourCharId = in.progress.FourCharId;
            out.progress.valueStrSuffix = in.progress.valueStrSuffix;
            out.progress.pCtrlTextLeft = in.progress.pCtrlTextLeft;
            out.progress.pCtrlTextRight = in.progress.pCtrlTextRight;
            out.progress.pLimits = in.progress.pLimits;
            readSetting(pItem, in.progress.FourCharId);
            break;
        case M_SELECTION_BOX:
            out.selector.FourCharId = in.selector.FourCharId;
            out.selector.pSelectionList = in.selector.pSelectionList;
            out.selector.pSelectionIcons = in.selector.pSelectionIcons;
            out.selector.pSelectionValueArray = in.selector.pSelectionValueArray;
            out.selector.numberSelections = in.selector.numberSelections;
            break;
        case M_ACTION:
        case M_ACTION_HOT:
            out.action = in.action;
            break;
        case M_SUB_MENU:
        case M_SUB_MENU_HOT: {
            out.submenu.pSubMenuChoices = in.submenu.pSubMenuChoices;
            out.submenu.pSubMenuIcons = in.submenu.pSubMenuIcons;
            out.submenu.numberChoices = in.submenu.numberChoices;
            out.submenu.pt2Function = in.submenu.pt2Function;
            for (U32 i = 0; i < in.submenu.numberChoices && in.submenu.pSubMenuNames; i++) {
                const S32 slot =
                    T_MENU_s32RegisterSubMenu(in.submenu.pSubMenuNames, in.submenu.pSubMenuIcons, i);
                if (slot < 0) {
                    H_MEMORY_vFree(pItem);
                    return nullptr;
                }
                if (i == 0) out.submenu.subMenuID = slot;
            }
            break;
        }
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN:
            out.actionList.pActionListChoices = in.actionList.pActionListChoices;
            out.actionList.numberChoices = in.actionList.numberChoices;
            out.actionList.pt2Function = in.actionList.pt2Function;
            if (d.control == M_ACTION_LIST) out.actionList.pSelectorIcon = in.actionList.pSelectorIcon;
            out.actionList.FourCharId = in.actionList.FourCharId;
            out.actionList.bConfirm = in.actionList.bConfirm;
            break;
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            out.checkList = in.checkList;
            break;
        case M_ACTION_EXT:
            out.actionExt = in.actionExt;
            break;
        case M_LEFT_RIGHT_ACTION:
            out.leftRightAction = in.leftRightAction;
            out.leftRightAction.left.bContinuousAction = FALSE;
            out.leftRightAction.right.bContinuousAction = FALSE;
            break;
        case M_TABBED_MENU: {
            out.tabmenu.pTabMenuNames = in.tabmenu.pTabMenuNames;
            out.tabmenu.numberChoices = in.tabmenu.numberChoices;
            out.tabmenu.pTabActiveIcons = in.tabmenu.pTabActiveIcons;
            out.tabmenu.pTabInactiveIcons = in.tabmenu.pTabInactiveIcons;
            out.tabmenu.pDrawDatabox = in.tabmenu.pDrawDatabox;
            out.tabmenu.pTabActive = in.tabmenu.pTabActive;
            // A tabbed menu holds six tabs; more cannot be shown.
            if (in.tabmenu.numberChoices > MENU_NUM_TAB_MENU_TABS) {
                H_MEMORY_vFree(pItem);
                return nullptr;
            }
            const S32 slot = registerTabMenu(pItem);
            if (slot < 0) {
                H_MEMORY_vFree(pItem);
                return nullptr;
            }
            out.tabmenu.tabMenuID = slot;
            break;
        }
        case M_CHECK_MARK:
            out.checkMark.FourCharId = in.checkMark.FourCharId;
            readSetting(pItem, in.checkMark.FourCharId);
            break;
        default:
            break;
    }
    return pItem;
}

// --- Lookups ---

S32 findTab(MENU_TEXT pName) {
    for (S32 i = 0; i <= s_lastTabIndex && i < (S32)NUM_TAB_PRIORITIES; i++)
        if (pName && s_mainMenuTabs[i].pTabTitle == pName) return i;
    return -1;
}

S32 findSubMenu(MENU_TEXT pName) {
    for (S32 i = 0; i <= s_SubMenuIndex && i < (S32)MENU_NUM_SUB_MENUS; i++)
        if (s_subMenus[i].menuRegistered && s_subMenus[i].pSubMenuName == pName) return i;
    return -1;
}

S32 findInfoMenu(MENU_TEXT pName) {
    for (S32 i = 0; i <= s_InfoMenuIndex && i < (S32)MENU_NUM_INFO_MENUS; i++)
        if (pName && s_infoMenus[i].pInfoMenuName == pName) return i;
    return -1;
}

S32 findFloatingMenu(MENU_TEXT pName) {
    for (S32 i = 0; i < (S32)MENU_NUM_FLOATING_MENUS; i++)
        if (pName && s_floatingMenus[i].pFloatingMenuName == pName) return i;
    return -1;
}

TAB_MENU_TAB* findTabMenuTab(MENU_TEXT pTabMenuName, MENU_TEXT pTab) {
    for (S32 i = 0; i <= s_TabMenuIndex && i < (S32)MENU_NUM_TAB_MENUS; i++) {
        TAB_MENU& t = s_tabMenus[i];
        if (!t.menuRegistered || t.pTabMenuName != pTabMenuName) continue;
        for (S32 k = 0; k < t.numTabs; k++)
            if (t.tabs[k].pTabName == pTab) return &t.tabs[k];
        return nullptr;
    }
    return nullptr;
}

S32 firstEnabledTabFromSetup() {
    for (S32 i = SETUP_TAB_PRIORITY; i <= s_lastTabIndex; i++)
        if (s_mainMenuTabs[i].bTabActive) return i;
    return 0;
}

// --- Key captures and closing ---

void captureMenuKeys() {
    U_KEYBOARD_bRegisterKeys(M_MENU, kMenuKeys, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_MENU);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
    s_bViewkeysRegistered = TRUE;
}

void stopExitTimer() {
    if (s_pExitTimer) {
        L_TIMER_Stop(s_pExitTimer);
        L_TIMER_Release(s_pExitTimer);
        s_pExitTimer = nullptr;
    }
    s_bExitTimerRunning = FALSE;
}

void closeChoiceList(MENU_ITEM* pItem) {
    if (!pItem) return;
    switch (pItem->control) {
        case M_SUB_MENU:
        case M_SUB_MENU_HOT:
            pItem->parameters.submenu.bIsActive = FALSE;
            pItem->value.u32Val = 0;
            break;
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN:
            pItem->parameters.actionList.bIsActive = FALSE;
            pItem->value.u32Val = 0;
            break;
        default:
            break;
    }
}

bool choiceListOpen(const MENU_ITEM* p) {
    if (!p) return false;
    switch (p->control) {
        case M_SUB_MENU:
        case M_SUB_MENU_HOT:
            return p->parameters.submenu.bIsActive;
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN:
            return p->parameters.actionList.bIsActive;
        default:
            return false;
    }
}

MENU_ITEM* highlightedItem() {
    if (s_numActiveMenuItems == 0 || s_activeMenuItemIndex < 0 ||
        s_activeMenuItemIndex >= s_numActiveMenuItems)
        return nullptr;
    return s_activeMenuList[s_activeMenuItemIndex];
}

void doRemoveMenus(bool bNewMenu) {
    removeLayer(CONFIRM_MENU_LAYER);
    removeLayer(SUB_MENU_LAYER);
    removeLayer(MAIN_MENU_LAYER);
    removeLayer(ESKERRIT_MENU_LAYER);
    removeLayer(TAB_MENU_LAYER);
    s_pTabJumpName = nullptr;
    if (s_bViewkeysRegistered) {
        U_KEYBOARD_bUnregisterKeys(M_MENU, kCloseKeys);
        // EXIT stays captured briefly so that the press closing the menu is not passed on.
        if (s_bExitTimerRunning) {
            U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
        } else {
            s_pExitTimer = L_TIMER_Start(nullptr, kExitHoldMs, 0, SEMA_TIMER_EXIT_KEY);
            s_bExitTimerRunning = s_pExitTimer != nullptr;
            if (!s_bExitTimerRunning) U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
        }
        s_bViewkeysRegistered = FALSE;
    }
    if (s_activeMenu == ESKERRIT_MENU) s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
    closeChoiceList(highlightedItem());
    s_repeatActive = FALSE;
    s_bLeftRightActionStarted = FALSE;
    if (!bNewMenu) {
        s_activeMenu = NO_MENU;
        publishActiveMenu();
        // The rows of a closed menu may be freed before it opens again.
        s_numActiveMenuItems = 0;
    }
    s_bConfirmActive = FALSE;
    for (MENU_ITEM*& p : s_subMenuCallingItem) p = nullptr;
    s_menuLevel = 0;
}

void removeMenusClearingGoTo() {
    if (s_activeMenu == FLOATING_MENU) T_NAV_vClearGoToMenu();
    if (s_activeMenu != QUICK_SETUP_MENU) doRemoveMenus(false);
}

}  // namespace tmenu

namespace {

// --- Active list ---

void collect(MENU_ITEM* pFirst, U32 mode, bool bNeedActive, MENU_TEXT pWatch = nullptr,
             S32* pWatchRow = nullptr) {
    for (MENU_ITEM* p = pFirst; p; p = p->pNextMenu) {
        const bool bIn = allowed(p->activeLevel, mode) && (!bNeedActive || p->bActive);
        if (pWatch && pWatchRow && p->pMenuTitle == pWatch && *pWatchRow < 0)
            *pWatchRow = bIn ? s_numActiveMenuItems : s_numActiveMenuItems - 1;
        if (!bIn) continue;
        if (s_numActiveMenuItems >= (S16)MENU_MAX_ACTIVE_ITEMS) break;
        s_activeMenuList[s_numActiveMenuItems++] = p;
    }
}

bool virtualDisplayItem(const MENU_ITEM* p) {
    if (p->pMenuTitle == View_Sonar || p->pMenuTitle == View_Radar || p->pMenuTitle == View_Chart ||
        p->pMenuTitle == View_System)
        return true;
    const char* title = p->pMenuTitle ? p->pMenuTitle[nCurrentLanguage()] : nullptr;
    return title && strncmp(title, "NMEA 2000", 9) == 0;
}

void refreshTabs(U32 mode) {
    S32 last = 0;
    for (S32 i = 0; i < (S32)NUM_TAB_PRIORITIES; i++) {
        MENU_TAB& t = s_mainMenuTabs[i];
        t.bTabActive = t.pTabTitle && (U32)t.activeLevel <= mode;
        if (t.bTabActive) last = i;
    }
    if (!s_mainMenuTabs[s_activeTab].bTabActive) s_activeTab = SETUP_TAB_PRIORITY;
    s_lastTabIndex = last;
}

}  // namespace

namespace tmenu {

S32& topOfOpenMenu() {
    switch (s_activeMenu) {
        case MAIN_MENU:
        case ESKERRIT_MENU:
        case QUICK_SETUP_MENU:
            return s_TopMenuItem;
        case MAIN_TAB_MENU:
            return s_TopTabMenuItem;
        case INFO_MENU:
            return s_TopInfoMenuItem;
        case FLOATING_MENU:
            return s_TopFloatingMenuItem;
        case SINGLE_CENTERED_MENU:
            return s_TopSingleCenteredMenuItem;
        default:
            return s_TopSubMenuItem;
    }
}

}  // namespace tmenu

namespace {

S32 visibleRows() {
    if (s_activeMenu == QUICK_SETUP_MENU) return s_bIceModel ? 6 : 4;
    if (s_activeMenu == MAIN_TAB_MENU && s_tabMenus[s_activeTabMenu].pTabMenuName == Dovrig) return 4;
    return kVisibleRows;
}

// A left/right action needs each press and release of the cursor key, without repeats.
void adjustCursorKey() {
    const MENU_ITEM* p = highlightedItem();
    if (p && p->control == M_LEFT_RIGHT_ACTION) {
        if (s_bReregisterCursorKey) return;
        U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, FALSE, FALSE, CURSOR_4, REGISTER_MENU);
        s_bReregisterCursorKey = TRUE;
    } else if (s_bReregisterCursorKey) {
        U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
        s_bReregisterCursorKey = FALSE;
    }
}

}  // namespace

namespace tmenu {

S32 rowOf(const MENU_ITEM* pItem) {
    for (S32 i = 0; i < s_numActiveMenuItems; i++)
        if (s_activeMenuList[i] == pItem) return i;
    return -1;
}

void fixBottom() {
    adjustCursorKey();
    S32& top = topOfOpenMenu();
    const S32 last = s_numActiveMenuItems - 1;
    if (last < 0) {
        s_BottomMenuItem = top;
        return;
    }
    s_BottomMenuItem = top + visibleRows() - 1;
    if (s_BottomMenuItem > last) {
        s_BottomMenuItem = last;
        top = last - visibleRows() + 1;
        if (top < 0) top = 0;
    }
}

// The window moves by the least distance that shows the row.
void showRow(S32 row) {
    S32& top = topOfOpenMenu();
    if (row < top) top = row;
    if (row > top + visibleRows() - 1) top = row - visibleRows() + 1;
}

}  // namespace tmenu

namespace {

// Keeps the highlighted item's offset from the first visible row; row 0 when it is gone.
void keepHighlight(MENU_ITEM* pBefore) {
    S32& top = topOfOpenMenu();
    const S32 row = pBefore ? rowOf(pBefore) : -1;
    if (row < 0) {
        s_activeMenuItemIndex = 0;
        top = 0;
        return;
    }
    const S32 offset = s_activeMenuItemIndex - top;
    s_activeMenuItemIndex = row;
    top = s_numActiveMenuItems <= visibleRows() ? 0 : row - offset;
    if (top < 0) top = 0;
}

}  // namespace

// --- Model operations ---

MENU_ITEM* T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM* pMsg) {
    return initEntry(pMsg->pMenuIcon, pMsg->descriptor);
}

BOOLEAN T_MENU_bInsertItem(MENU_ITEM** ppFirst, MENU_ITEM** ppLast, MENU_ITEM* pNew) {
    // One walk both looks for the title and finds where a new item goes: after the head and the
    // run of later items of a priority below the new one's. A list of hundreds makes a second
    // walk cost as much as the first.
    MENU_ITEM* pAfter = *ppFirst;
    bool bInRun = true;
    for (MENU_ITEM* p = *ppFirst; p; p = p->pNextMenu) {
        if (p != *ppFirst && bInRun) {
            if (p->priority != NO_PRIORITY && p->priority < pNew->priority)
                pAfter = p;
            else
                bInRun = false;
        }
        if (p->pMenuTitle != pNew->pMenuTitle) continue;
        MENU_ITEM* next = p->pNextMenu;
        const BOOLEAN bUncounted = p->bUncounted;
        *p = *pNew;
        p->pNextMenu = next;
        p->bUncounted = bUncounted;
        H_MEMORY_vFree(pNew);
        T_MENU_vUpdateDisplayStrings(p, FALSE);
        return FALSE;
    }
    pNew->pNextMenu = nullptr;
    if (!*ppFirst) {
        *ppFirst = *ppLast = pNew;
    } else if (pNew->priority == NO_PRIORITY) {
        (*ppLast)->pNextMenu = pNew;
        *ppLast = pNew;
    } else if ((*ppFirst)->priority == NO_PRIORITY || pNew->priority < (*ppFirst)->priority) {
        pNew->pNextMenu = *ppFirst;
        *ppFirst = pNew;
    } else {
        // Never before the head.
        pNew->pNextMenu = pAfter->pNextMenu;
        pAfter->pNextMenu = pNew;
        if (!pNew->pNextMenu) *ppLast = pNew;
    }
    return TRUE;
}

BOOLEAN T_MENU_bDeleteItem(MENU_ITEM** ppFirst, MENU_ITEM** ppLast, MENU_TEXT pTitle) {
    MENU_ITEM* prev = nullptr;
    for (MENU_ITEM* p = *ppFirst; p; prev = p, p = p->pNextMenu) {
        if (p->pMenuTitle != pTitle) continue;
        if (prev)
            prev->pNextMenu = p->pNextMenu;
        else
            *ppFirst = p->pNextMenu;
        if (*ppLast == p) *ppLast = prev;
        H_MEMORY_vFree(p);
        return TRUE;
    }
    return FALSE;
}

S32 T_MENU_s32RegisterSubMenu(const MENU_TEXT* pNames, const ICON* const* pIcons, U32 choice) {
    for (S32 i = 0; i < (S32)MENU_NUM_SUB_MENUS; i++) {
        SUB_MENU& s = s_subMenus[i];
        if (!s.menuRegistered) {
            memset(&s, 0, sizeof s);
            s.pSubMenuName = pNames[choice];
            s.pHelperIcon = pIcons ? pIcons[choice] : nullptr;
            s.menuRegistered = TRUE;
            if (i > s_SubMenuIndex) s_SubMenuIndex = i;
            return i;
        }
        if (s.pSubMenuName == pNames[choice]) {
            if (pIcons && pIcons[choice] != s.pHelperIcon) s.pHelperIcon = pIcons[choice];
            return i;
        }
    }
    return -1;
}

void T_MENU_vUpdateActiveMenuList(void) {
    MenuLock lock;
    MENU_ITEM* pBefore = highlightedItem();
    s_bLoopSelections = FALSE;
    const U32 mode = userMode();
    s_numActiveMenuItems = 0;
    switch (s_activeMenu) {
        case QUICK_SETUP_MENU:
            for (MENU_ITEM* p = s_quickMenu.pFirstItem;
                 p && s_numActiveMenuItems < (S16)MENU_MAX_ACTIVE_ITEMS; p = p->pNextMenu)
                s_activeMenuList[s_numActiveMenuItems++] = p;
            break;
        case ESKERRIT_MENU: {
            const HOT_MENU& h = s_hotMenus[s_activeHotMenu];
            for (MENU_ITEM* p = h.pFirstItem; p && s_numActiveMenuItems < (S16)MENU_MAX_ACTIVE_ITEMS;
                 p = p->pNextMenu) {
                if (!allowed(p->activeLevel, mode)) continue;
                if (h.view == VIRTUAL_DISPLAY_VIEW_LAYER && !virtualDisplayItem(p)) continue;
                s_activeMenuList[s_numActiveMenuItems++] = p;
            }
            break;
        }
        case MAIN_MENU: {
            refreshTabs(mode);
            S32 watchRow = -1;
            collect(s_mainMenuTabs[s_activeTab].pFirstItem, mode, false, s_pActiveItemTitle, &watchRow);
            if (s_pActiveItemTitle && watchRow >= 0 && watchRow != s_activeMenuItemIndex) {
                s_activeMenuItemIndex = watchRow;
                showRow(watchRow);
            } else if (s_activeMenuItemIndex >= s_numActiveMenuItems) {
                s_bMenuItemActive = FALSE;
                s_pActiveItemTitle = nullptr;
                s_activeMenuItemIndex = 0;
                s_TopMenuItem = 0;
            }
            fixBottom();
            return;
        }
        case ESKERRIT_SUB_MENU:
        case ESKERRIT_SUB_MENU1:
        case MAIN_SUB_MENU:
        case MAIN_SUB_MENU_1:
        case MAIN_SUB_MENU_2:
        case MAIN_SUB_MENU_3:
        case INFO_SUB_MENU:
            collect(s_subMenus[s_activeSubMenu[s_menuLevel]].pFirstItem, mode, false);
            break;
        case INFO_MENU:
            collect(s_infoMenus[s_activeInfoMenu].pFirstItem, mode, true);
            break;
        case FLOATING_MENU:
            collect(s_floatingMenus[s_activeFloatingMenu].pFirstItem, mode, true);
            break;
        case SINGLE_CENTERED_MENU:
            collect(s_singleCenteredMenus[0].pFirstItem, mode, true);
            s_bLoopSelections = s_singleCenteredMenus[0].bLoopSelection;
            break;
        case MAIN_TAB_MENU: {
            const TAB_MENU& t = s_tabMenus[s_activeTabMenu];
            if (t.activeTab >= 0 && t.activeTab < t.numTabs)
                collect(t.tabs[t.activeTab].pFirstItem, mode, false);
            break;
        }
        default:
            break;
    }
    if (s_activeMenu == ESKERRIT_MENU) {
        const S32 row = pBefore ? rowOf(pBefore) : -1;
        s_activeMenuItemIndex = row < 0 ? 0 : row;
        showRow(s_activeMenuItemIndex);
    } else if (s_activeMenu != NO_MENU && s_activeMenu != QUICK_SETUP_MENU) {
        keepHighlight(pBefore);
    } else if (s_activeMenuItemIndex >= s_numActiveMenuItems) {
        s_activeMenuItemIndex = 0;
    }
    fixBottom();
}
