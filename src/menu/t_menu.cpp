#include "menu/t_menu.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "app/t_startup.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "menu/t_menu_internal.h"
#include "menu/t_messagebox.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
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

namespace {

constexpr const char* kSourceName = "./Working/SOURCE/t_menu";

constexpr U32 kMenuKeys = 0xFB8A;         // VIEW, EXIT, MARK, GO TO, INFO and 0x800..0x8000
constexpr U32 kCloseKeys = 0xFB92;        // the menu keys and the cursor key, EXIT kept apart
constexpr U32 kSingleCloseKeys = 0xFB9A;  // the same with EXIT
constexpr U32 kQuickMenuKeys = 0x1FFEE;
constexpr U32 kJumpSubMenuKeys = 0x1FF8E;
constexpr U32 kJumpTabMenuKeys = 0x1FF86;
constexpr U32 kExitHoldMs = 400;
constexpr U32 kLeftRightGuardMs = 500;
constexpr S32 kVisibleRows = 7;
constexpr S32 kMaxMenuLevel = 4;
constexpr S32 kMainMenuOffsetSkyview = 38;
constexpr U32 kDataBoxesOn = 2;
constexpr U32 kWriterPriority = P_NORMAL;

}  // namespace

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

namespace {

// Every entry point into the model holds the menu mutex; it nests.
class MenuLock {
public:
    MenuLock() { L_MUTEX_LockWait(RES_MENU); }
    ~MenuLock() { L_MUTEX_Unlock(RES_MENU); }
    MenuLock(const MenuLock&) = delete;
    MenuLock& operator=(const MenuLock&) = delete;
};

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

U32 userMode() {
    return fetchU32(FCC("CUSR"), 1);
}

// Mode 1 shows basic items and the items only basic users see; other modes show up to their level.
bool allowed(MENU_USER_LEVEL level, U32 mode) {
    if (mode == 1) return level <= M_BASIC || level == M_EXCLUSIVE_BASIC;
    return level != M_EXCLUSIVE_BASIC && (U32)level <= mode;
}

void publishActiveMenu() {
    H_DATABASE_bUpdateValueU32(FCC("CMNU"), s_activeMenu, kWriterPriority);
}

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
    for (MENU_ITEM* p = *ppFirst; p; p = p->pNextMenu) {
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
        // Before the first later item of no or equal-or-higher priority; never before the head.
        MENU_ITEM* prev = *ppFirst;
        MENU_ITEM* cur = prev->pNextMenu;
        while (cur && cur->priority != NO_PRIORITY && cur->priority < pNew->priority) {
            prev = cur;
            cur = cur->pNextMenu;
        }
        pNew->pNextMenu = cur;
        prev->pNextMenu = pNew;
        if (!cur) *ppLast = pNew;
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

// --- Display strings ---

U8 T_MENU_u8FindPrecision(float stepValue) {
    const S32 n = (S32)(stepValue * 1000.0f);
    if (n % 1000 == 0) return 0;
    if (n % 100 == 0) return 1;
    if (n % 10 == 0) return 2;
    return 3;
}

namespace {

void widenInPlace(char* text) {
    U_WSTRING_vReplaceNarrowWithWide(text);
}

void printNumber(char* out, size_t size, DATA_FORMAT format, DB_DATA_TYPE v, U8 precision) {
    if (format == DF_FLOAT)
        snprintf(out, size, "%.*f", precision > 3 ? 3 : precision, (double)v.fVal);
    else if (format == DF_UNSIGNED32)
        snprintf(out, size, "%u", v.u32Val);
    else
        snprintf(out, size, "%d", v.s32Val);
}

void copyText(char* out, MENU_TEXT text) {
    out[0] = out[1] = 0;
    if (text) U_WSTRING_vw_strncpy(out, text[nCurrentLanguage()], MENU_VALUE_STRING_SIZE - 2, FALSE);
}

// Units that have an abbreviation; the others would be fatal to ask for.
const char* unitsText(UNIT_TYPE units) {
    if (units == U_MINUTES || units >= U_USGAL_PER_HR) return "";
    return H_DATABASE_pcUnitsString(units, (U32)nCurrentLanguage());
}

const MENU_LIMITS* limitsRow(const MENU_LIMITS* pLimits, UNIT_TYPE units, U32* pRow) {
    U32 row = 0;
    while (pLimits[row].Units != U_NONE && pLimits[row].Units != units) row++;
    *pRow = row;
    return &pLimits[row];
}

// The fields the numeric rule touches, whichever numeric control holds them.
struct NumericFields {
    FOURCHARID key;
    DB_DATA_TYPE* pMin;
    DB_DATA_TYPE* pMax;
    DB_DATA_TYPE* pStep;
    MENU_TEXT suffix;
    MENU_TEXT left;
    MENU_TEXT right;
    char* maxString;
    char* minString;
    const MENU_LIMITS* pLimits;
    U8* pPrecision;
};

// Sliders, progress bars and numeric entries name these fields alike.
template <typename Params>
NumericFields numericFieldsOf(Params& s) {
    return {s.FourCharId,     &s.minValue, &s.maxValue, &s.stepValue, s.valueStrSuffix, s.pCtrlTextLeft,
            s.pCtrlTextRight, s.maxString, s.minString, s.pLimits,    &s.u8precision};
}

DB_DATA_TYPE fromFloat(DATA_FORMAT f, double v) {
    if (f == DF_FLOAT) return DB_dbFromFloat((float)v);
    if (f == DF_UNSIGNED32) return DB_dbFromU32(v <= 0 ? 0u : (U32)v);
    return DB_dbFromS32((S32)v);
}

double toDouble(DATA_FORMAT f, DB_DATA_TYPE v) {
    if (f == DF_FLOAT) return v.fVal;
    if (f == DF_UNSIGNED32) return v.u32Val;
    return v.s32Val;
}

void numericRule(MENU_ITEM* pItem, const NumericFields& n, bool bSlider, BOOLEAN bForce) {
    DB_DATA_TYPE v;
    BOOLEAN bValid = FALSE;
    if (bSlider) {
        if (bForce || !s_repeatActive) {
            if (H_DATABASE_bFetch(n.key, &v)) pItem->value = v;
        }
    } else {
        if (!H_DATABASE_bFetch(n.key, &v, &bValid) || !bValid) return;
        pItem->value = v;
    }
    if (!n.pLimits) return;
    UNIT_TYPE units = H_DATABASE_CurrentUnits(pItem->DataType);
    U32 row;
    const MENU_LIMITS* lim = limitsRow(n.pLimits, units, &row);
    if (bSlider && pItem->DataType == D_DISTANCE && lim->Units == U_NONE) {
        units = (units == U_KM || units == U_NAUT_MILES_M) ? U_METRES : U_FEET;
        lim = limitsRow(n.pLimits, units, &row);
    }
    pItem->units = units;
    const DATA_FORMAT f = pItem->dataFormat;
    const double shown = dConvertFromInternal(toDouble(f, pItem->value), pItem->DataType, units);
    pItem->unitsValue = fromFloat(f, shown);
    *n.pMin = fromFloat(f, lim->fMinimum);
    *n.pMax = fromFloat(f, lim->fMaximum);
    *n.pStep = fromFloat(f, lim->fIncrement);
    *n.pPrecision = f == DF_FLOAT ? T_MENU_u8FindPrecision(lim->fIncrement) : 0;
    // Half the field, so that the limit texts still fit when widened.
    printNumber(n.maxString, 12, f, *n.pMax, *n.pPrecision);
    printNumber(n.minString, 12, f, *n.pMin, *n.pPrecision);
    widenInPlace(n.maxString);
    widenInPlace(n.minString);
    if (pItem->control == M_SLIDER_VARIABLE_STEP) {
        M_SLIDER_PARAMETERS& s = pItem->parameters.slider;
        if (s.pLevels) {
            s.accelStep1 = fromFloat(f, s.pLevels[row].fStep1);
            s.accelStep2 = fromFloat(f, s.pLevels[row].fStep2);
            s.accelStep3 = fromFloat(f, s.pLevels[row].fStep3);
        }
        if (s.pMultipliers) s.multipliers = s.pMultipliers[row];
    }
    const bool bHidden = bSlider && n.suffix == Hidden;
    const char* suffix = n.suffix && !bHidden ? n.suffix[nCurrentLanguage()] : "";
    const char* unitsStr = unitsText(units);
    char number[32];
    const double uv = toDouble(f, pItem->unitsValue);
    bool bLimitText = false;
    if (uv <= toDouble(f, *n.pMin)) {
        pItem->unitsValue = *n.pMin;
        if (n.left) {
            copyText(pItem->value_string, n.left);
            bLimitText = true;
        }
    } else if (uv >= toDouble(f, *n.pMax)) {
        pItem->unitsValue = *n.pMax;
        if (n.right) {
            copyText(pItem->value_string, n.right);
            bLimitText = true;
        }
    }
    if (!bLimitText) {
        if (f == DF_UNSIGNED32 && bSlider && pItem->DataType == D_TIME)
            snprintf(number, sizeof number, "%u:%02u", pItem->unitsValue.u32Val / 60,
                     pItem->unitsValue.u32Val % 60);
        else
            printNumber(number, sizeof number, f, pItem->unitsValue, *n.pPrecision);
        snprintf(pItem->value_string, MENU_VALUE_STRING_SIZE / 2, "%s", number);
        widenInPlace(pItem->value_string);
    }
    const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
    // Frequencies always show their number and unit, even in place of a limit text.
    MENU_TEXT frequencyUnit = nullptr;
    if (bSlider && f == DF_UNSIGNED32 && pItem->DataType == D_FREQUENCY) {
        snprintf(pItem->value_string, MENU_VALUE_STRING_SIZE / 2, "%u ", pItem->unitsValue.u32Val);
        frequencyUnit = Freq_kHz;
    } else if (bSlider && f == DF_FLOAT && pItem->DataType == D_FREQUENCY_MHZ) {
        snprintf(pItem->value_string, MENU_VALUE_STRING_SIZE / 2, "%.3f ", (double)pItem->unitsValue.fVal);
        frequencyUnit = Freq_MHz;
    }
    if (frequencyUnit) {
        widenInPlace(pItem->value_string);
        const U32 used = U_WSTRING_u32w_strlen(pItem->value_string, FALSE);
        U_WSTRING_vw_strncat(pItem->value_string, frequencyUnit[nCurrentLanguage()],
                             MENU_VALUE_STRING_SIZE - 2 - used, FALSE);
    }
    if (bHidden) {
        pItem->value_string[0] = pItem->value_string[1] = 0;
        return;
    }
    if (bLimitText || frequencyUnit) return;
    const char* tail = suffix && suffix[0] ? suffix : unitsStr;
    if (tail && (tail[0] || (bWide && tail[1]))) {
        const U32 used = U_WSTRING_u32w_strlen(pItem->value_string, FALSE);
        if (used + (bWide ? 4 : 2) < MENU_VALUE_STRING_SIZE) {
            U_WSTRING_vw_strncat(pItem->value_string, bWide ? "\0 \0" : " ", bWide ? 2 : 1, FALSE);
            U_WSTRING_vw_strncat(pItem->value_string, tail, MENU_VALUE_STRING_SIZE - 4 - used, FALSE);
        }
    }
}

bool knownActionListKey(FOURCHARID key) {
    static const FOURCHARID kKeys[] = {FCC("IRT0"), FCC("IRT1"), FCC("IRT2"), FCC("IRT3"),
                                       FCC("IRT4"), FCC("CLRT"), FCC("CLWC"), FCC("ICWP")};
    for (FOURCHARID k : kKeys)
        if (k == key) return true;
    return false;
}

}  // namespace

void T_MENU_vUpdateDisplayStrings(MENU_ITEM* currentItem, BOOLEAN bForceUpdate) {
    if (!currentItem) return;
    MENU_ITEM* p = currentItem;
    CONTROL_PARAMETERS& c = p->parameters;
    switch (p->control) {
        case M_SLIDER:
        case M_SLIDER_VARIABLE_STEP:
        case M_SLIDER_IMMEDIATE: {
            numericRule(p, numericFieldsOf(c.slider), true, bForceUpdate);
            break;
        }
        case M_PROGRESS_BAR: {
            numericRule(p, numericFieldsOf(c.progress), false, bForceUpdate);
            break;
        }
        case M_NUMERIC_ENTRY: {
            numericRule(p, numericFieldsOf(c.numEntry), false, bForceUpdate);
            break;
        }
        case M_SELECTION_BOX: {
            M_SELECTION_BOX_PARAMETERS& s = c.selector;
            DB_DATA_TYPE v;
            BOOLEAN bValid = FALSE;
            if (!H_DATABASE_bFetch(s.FourCharId, &v, &bValid) || !bValid) break;
            p->value = v;
            U8 index = 0;
            for (U8 i = 0; s.pSelectionValueArray && i < s.numberSelections; i++) {
                if (s.pSelectionValueArray[i] == v.u32Val) {
                    index = i;
                    break;
                }
            }
            s.CurSelection = index;
            if (s.pSelectionList && index < s.numberSelections)
                copyText(p->value_string, s.pSelectionList[index]);
            else
                p->value_string[0] = p->value_string[1] = 0;
            break;
        }
        case M_ACTION:
        case M_ACTION_HOT:
        case M_ACTION_EXT:
        case M_SUB_MENU:
        case M_SUB_MENU_HOT:
        case M_TABBED_MENU:
            p->value_string[0] = p->value_string[1] = 0;
            break;
        case M_CHECK_LIST:
        case M_CHECK_BOX:
            p->unitsValue =
                DB_dbFromU32(c.checkList.getCheck ? c.checkList.getCheck(c.checkList.context) : 0);
            break;
        case M_ACTION_LIST:
        case M_ACTION_LIST_SHRUNKEN:
            // A key naming no record is a registration fault, not a reason to reset the unit.
            if (c.actionList.FourCharId && !knownActionListKey(c.actionList.FourCharId))
                log_me("[%d]%s: FCID Not in menu list %08x", __LINE__, "T_MENU_vUpdateDisplayStrings",
                       c.actionList.FourCharId);
            break;
        default:
            break;
    }
}

// --- Value arithmetic ---

namespace {

void toInternal(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE uv, DATA_FORMAT f, UNIT_TYPE units) {
    const double internal = dConvertToInternal(toDouble(f, uv), DataType, units);
    if (f == DF_FLOAT)
        *pValue = DB_dbFromFloat((float)internal);
    else if (f == DF_UNSIGNED32)
        *pValue = DB_dbFromU32(internal <= 0 ? 0u : (U32)internal);
    else
        *pValue = DB_dbFromS32((S32)internal);
}

}  // namespace

BOOLEAN T_MENU_bIncrementValue(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE units, DB_DATA_TYPE maxValue,
                               DB_DATA_TYPE stepValue, U32 count) {
    BOOLEAN bMoved = TRUE;
    if (dataFormat == DF_FLOAT) {
        const double uv = pUnitsValue->fVal, max = maxValue.fVal, step = stepValue.fVal;
        if (uv >= max) {
            *pUnitsValue = DB_dbFromFloat(maxValue.fVal);
            bMoved = FALSE;
        } else if (step <= 0) {
            bMoved = FALSE;  // a limits row without a step cannot move
        } else {
            const double n = nearbyint(uv / step);  // halves to the even number
            double nv = (n + count) * step;
            if (nv > max) nv = max;
            *pUnitsValue = DB_dbFromFloat((float)nv);
        }
    } else if (dataFormat == DF_UNSIGNED32) {
        const U64 uv = pUnitsValue->u32Val, max = maxValue.u32Val;
        if (uv < max) {
            const U64 nv = uv + (U64)count * stepValue.u32Val;
            *pUnitsValue = DB_dbFromU32((U32)(nv > max ? max : nv));
        } else {
            *pUnitsValue = maxValue;
            bMoved = FALSE;
        }
    } else {
        const S64 uv = pUnitsValue->s32Val, max = maxValue.s32Val;
        if (uv < max) {
            const S64 nv = uv + (S64)count * stepValue.s32Val;
            *pUnitsValue = DB_dbFromS32((S32)(nv > max ? max : nv));
        } else {
            *pUnitsValue = maxValue;
            bMoved = FALSE;
        }
    }
    toInternal(DataType, pValue, *pUnitsValue, dataFormat, units);
    return bMoved;
}

BOOLEAN T_MENU_bDecrementValue(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE units, DB_DATA_TYPE minValue,
                               DB_DATA_TYPE maxValue, DB_DATA_TYPE stepValue, U32 count) {
    BOOLEAN bMoved = TRUE;
    if (dataFormat == DF_FLOAT) {
        const double uv = pUnitsValue->fVal, min = minValue.fVal, step = stepValue.fVal;
        if (uv <= min) {
            *pUnitsValue = DB_dbFromFloat(minValue.fVal);
            bMoved = FALSE;
        } else if (step <= 0) {
            bMoved = FALSE;
        } else {
            const double n = nearbyint(uv / step);
            double nv = (n - count) * step;
            if (nv < min) nv = min;
            *pUnitsValue = DB_dbFromFloat((float)nv);
        }
    } else if (dataFormat == DF_UNSIGNED32) {
        const U32 uv = pUnitsValue->u32Val;
        if (uv > minValue.u32Val) {
            // Below zero the unsigned result wraps above the maximum: that is the minimum too.
            const U32 nv = uv - count * stepValue.u32Val;
            const bool bWrapped = (U64)count * stepValue.u32Val > uv;
            *pUnitsValue =
                DB_dbFromU32(bWrapped || nv < minValue.u32Val || nv > maxValue.u32Val ? minValue.u32Val : nv);
        } else {
            *pUnitsValue = minValue;
            bMoved = FALSE;
        }
    } else {
        const S64 uv = pUnitsValue->s32Val, min = minValue.s32Val;
        if (uv > min) {
            const S64 nv = uv - (S64)count * stepValue.s32Val;
            *pUnitsValue = DB_dbFromS32((S32)(nv < min ? min : nv));
        } else {
            *pUnitsValue = minValue;
            bMoved = FALSE;
        }
    }
    toInternal(DataType, pValue, *pUnitsValue, dataFormat, units);
    return bMoved;
}

float T_MENU_eGetStepLevel(float fValue, float fStep1, float fStep2, float fStep3, U32* pCount, BOOLEAN bUp,
                           const MENU_STEP_MULTIPLIER* pMultipliers) {
    STEP_LEVEL level;
    if (fValue < fStep1)
        level = VAR_STEP_1;
    else if (fValue < fStep2)
        level = VAR_STEP_2;
    else if (fValue < fStep3)
        level = VAR_STEP_3;
    else
        level = VAR_STEP_4;
    const U32 mults[4] = {pMultipliers->mult1, pMultipliers->mult2, pMultipliers->mult3, pMultipliers->mult4};
    const float bounds[3] = {fStep1, fStep2, fStep3};
    const float mult = (float)mults[level];
    const float reach = (float)*pCount * mult;
    // Acceleration never carries a value across a band boundary in one step.
    if (bUp && level != VAR_STEP_4) {
        const float upper = bounds[level];
        const bool bCut = level == VAR_STEP_1 ? fValue > upper - reach : fValue >= upper - reach;
        if (bCut) *pCount = 1;
    } else if (!bUp && level != VAR_STEP_1) {
        if (fValue < bounds[level - 1] + reach) *pCount = 1;
    }
    return mult;
}

// --- Language-mode change ---

namespace {

U32 languageMode() {
    return fetchU32(FCC("SLNS"), 0);
}

void askLanguageModeChange(bool bToAsian) {
    bSwitchingLanguage = TRUE;
    const int lang = bToAsian ? (int)LANGUAGE_ENGLISH_UNICODE : (int)LANGUAGE_ENGLISH;
    T_MESSAGEBOX_vSetupLanguageModeChangeWarnMessageWithTitle(
        bToAsian ? Asian_Mode[lang] : International_Mode[lang], Language_Mode_Warning[lang],
        T_MENU_vCancelLanguageModeChange, T_MENU_vConfirmLanguageModeChange, TRUE, 0);
}

void handleLanguageChange() {
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        const int lang = nCurrentLanguage();
        const bool bCyrillic = lang == (int)LANGUAGE_CROATIAN || lang == (int)LANGUAGE_RUSSIAN ||
                               lang == (int)LANGUAGE_BULGARIAN;
        G_TRUETYPE_vSelectFontSet(bCyrillic ? 1 : 0);
    }
    U_WSTRING_vUpdateCurrentLanguage();
    T_MENU_vUpdateActiveMenuList();
    if (bSwitchingLanguage) return;
    const U32 lang = (U32)nCurrentLanguage();
    const U32 mode = languageMode();
    if (lang == LANGUAGE_ENGLISH_UNICODE && mode == 0)
        askLanguageModeChange(true);
    else if (lang == LANGUAGE_ENGLISH && mode == 1)
        askLanguageModeChange(false);
}

}  // namespace

void T_MENU_vConfirmLanguageModeChange(void) {
    MenuLock lock;
    const U32 mode = languageMode();
    if (mode == 0) log_me("Language mode: western to Asian");
    H_DATABASE_bUpdateValueU32(FCC("SLNS"), mode == 0 ? 1 : 0, kWriterPriority);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SDBV"), TRUE, kWriterPriority, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateValueBoolean(FCC("SRDF"), TRUE, kWriterPriority);
    H_DATABASE_bUpdateValueBoolean(FCC("SSRD"), TRUE, kWriterPriority);
    const MBOX nav = U_MAIL_mbxTaskMailbox(FCC("TNAV"));
    if (nav) U_MAIL_bPost(nav, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_NAV_WIPE_FLASH), MSG_PRIORITY_NORMAL);
}

void T_MENU_vCancelLanguageModeChange(void) {
    MenuLock lock;
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    const U32 lang = languageMode() == 1 ? LANGUAGE_CHINESE_TRADITIONAL : LANGUAGE_TURKISH;
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), lang, kWriterPriority);
    bSwitchingLanguage = FALSE;
}

// --- Opening and closing ---

namespace {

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
    s_activeMenuItemIndex = remembered >= 0 && remembered < s_numActiveMenuItems ? remembered : 0;
    s_TopMenuItem = 0;
    showRow(s_activeMenuItemIndex);
    fixBottom();
}

void updateStrings(MENU_ITEM* pFirst) {
    for (MENU_ITEM* p = pFirst; p; p = p->pNextMenu) T_MENU_vUpdateDisplayStrings(p, TRUE);
}

void activateMainMenu() {
    if (s_activeMenu == ESKERRIT_MENU) s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
    s_activeMenu = MAIN_MENU;
    publishActiveMenu();
    s_menuLevel = 0;
    removeLayer(ESKERRIT_MENU_LAYER);
    s_bMenuItemActive = FALSE;
    s_activeMenuItemIndex = 0;
    s_TopMenuItem = 0;
    updateStrings(s_mainMenuTabs[s_activeTab].pFirstItem);
    s_bActivatingMainMenu = TRUE;
    registerLayer(MAIN_MENU_LAYER);
    T_MENU_vUpdateActiveMenuList();
}

void activateHotMenu() {
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    const LAYER_ID view = (LAYER_ID)(S32)fetchU32(FCC("CVEW"), (U32)USED_BY_NONE);
    const SPLIT_WINDOW_TYPE split = (SPLIT_WINDOW_TYPE)(S32)fetchU32(FCC("CVAS"), SPLIT_FULL_WINDOW);
    const bool bFound = hotMenuFound(view, split);
    setActiveHotMenuFor(view, split, true);
    captureMenuKeys();
    HOT_MENU& h = s_hotMenus[s_activeHotMenu];
    if (bFound && h.numMenuItems > 0) {
        s_activeMenu = ESKERRIT_MENU;
        publishActiveMenu();
        s_bMenuItemActive = TRUE;
        s_bShowMenuList = TRUE;
        showHotMenuRows(h.lastUsedMenuItem);
        updateStrings(h.pFirstItem);
        registerLayer(ESKERRIT_MENU_LAYER);
    } else {
        activateMainMenu();
    }
}

// Opens the menu that a message names, after closing what is open; keys are captured by the caller.
void openListMenu(ACTIVE_MENU state) {
    s_activeMenu = state;
    publishActiveMenu();
    s_menuLevel = 0;
    s_activeMenuItemIndex = 0;
    topOfOpenMenu() = 0;
}

}  // namespace

void T_MENU_vRemoveMenus(void) {
    MenuLock lock;
    removeMenusClearingGoTo();
}

void T_MENU_vRemoveHotMenuListIfActive(MENU_TEXT pTitle) {
    MenuLock lock;
    if (s_activeMenu != ESKERRIT_MENU || s_bShowMenuList) return;
    const MENU_ITEM* p = highlightedItem();
    if (p && p->pMenuTitle == pTitle) doRemoveMenus(false);
}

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
}

void T_MENU_vDoRemoveSingleCenteredMenu(void) {
    MenuLock lock;
    removeLayer(CONFIRM_MENU_LAYER);
    removeLayer(SUB_MENU_LAYER);
    if (s_bViewkeysRegistered) U_KEYBOARD_bUnregisterKeys(M_MENU, kSingleCloseKeys);
    s_bViewkeysRegistered = FALSE;
    closeChoiceList(highlightedItem());
    s_repeatActive = FALSE;
    s_activeMenu = NO_MENU;
    publishActiveMenu();
    s_bConfirmActive = FALSE;
    for (MENU_ITEM*& p : s_subMenuCallingItem) p = nullptr;
    s_menuLevel = 0;
}

U32 T_MENU_u32GetMinMenuWidth(void) {
    MenuLock lock;
    return s_minMenuWidth + 1;
}

S32 T_MENU_s32GetMenuIndex(void) {
    MenuLock lock;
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
        default:
            return s_subMenus[s_activeSubMenu[s_menuLevel]].pSubMenuName;
    }
}

U32 T_MENU_u32GetHotMenuView(void) {
    MenuLock lock;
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

// --- Registration commands ---

namespace {

void registerTab(const MSG_ADD_MENU_TAB* m) {
    if ((U32)m->priority >= NUM_TAB_PRIORITIES) return;
    MENU_TAB& t = s_mainMenuTabs[m->priority];
    t.pTabTitle = m->pTabName;
    t.pTabIcon = m->pTabIcon;
    t.activeLevel = m->menuUserLevel;
    t.bTabActive = TRUE;
    if ((S32)m->priority > s_lastTabIndex) s_lastTabIndex = (S32)m->priority;
    T_MENU_vUpdateActiveMenuList();
}

S32 claimHotMenu(LAYER_ID view, SPLIT_WINDOW_TYPE type) {
    for (U32 i = 0; i < MENU_NUM_HOT_MENUS; i++) {
        HOT_MENU& h = s_hotMenus[i];
        if (h.view != USED_BY_NONE) continue;
        h.view = view;
        h.type = type;
        h.numMenuItems = 0;
        h.pFirstItem = h.pLastItem = nullptr;
        h.lastUsedMenuItem = 0;
        // The shared items are copied in but not counted.
        for (MENU_ITEM* p = s_savedHotMenuItems.pFirstItem; p; p = p->pNextMenu) {
            MENU_ITEM* pCopy = copyItem(p);
            pCopy->bUncounted = TRUE;
            T_MENU_bInsertItem(&h.pFirstItem, &h.pLastItem, pCopy);
        }
        return (S32)i;
    }
    return -1;
}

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

void insertCounted(MENU_ITEM** ppFirst, MENU_ITEM** ppLast, S16* pCount, MENU_ITEM* pItem,
                   bool bRebuild = true) {
    if (T_MENU_bInsertItem(ppFirst, ppLast, pItem)) {
        if (pCount) (*pCount)++;
        if (bRebuild) T_MENU_vUpdateActiveMenuList();
    }
}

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
        MENU_ITEM* pItem = T_MENU_pMenuItemInitEntry(m);
        if (pItem) addToHotMenus(m, pItem);
    }
}

// Slots are taken in order and never given back, so the used ones come first.
void registerHotMenu(const MSG_ADD_HOT_MENU* m) {
    for (const HOT_MENU& h : s_hotMenus) {
        if (h.view == USED_BY_NONE) break;
        if (h.view == m->view && h.type == m->type) return;
    }
    claimHotMenu(m->view, m->type);
}

void registerInfoMenu(const MSG_ADD_INFO_MENU* m) {
    for (S32 i = 0; i < (S32)MENU_NUM_INFO_MENUS; i++) {
        INFO_MENU_TYPE& info = s_infoMenus[i];
        if (info.pInfoMenuName == m->pInfoMenuName) return;
        if (info.pInfoMenuName) continue;
        info.pInfoMenuName = m->pInfoMenuName;
        if (i > s_InfoMenuIndex) s_InfoMenuIndex = i;
        return;
    }
}

void registerFloatingMenu(const MSG_ADD_FLOATING_MENU* m) {
    if (s_activeMenu == FLOATING_MENU) return;
    S32 slot = MENU_NUM_FLOATING_MENUS - 1;
    for (S32 i = 0; i < (S32)MENU_NUM_FLOATING_MENUS; i++) {
        if (!s_floatingMenus[i].pFloatingMenuName ||
            s_floatingMenus[i].pFloatingMenuName == m->pFloatingMenuName) {
            slot = i;
            break;
        }
    }
    FLOATING_MENU_TYPE& f = s_floatingMenus[slot];
    freeList(&f.pFirstItem, &f.pLastItem);
    f.numMenuItems = 0;
    f.pFloatingMenuName = m->pFloatingMenuName;
    f.GoToKeyHandler = m->GoToKeyHandler;
    f.ExitKeyHandler = m->ExitKeyHandler;
    f.bDisplayAltName = m->bDisplayAltName;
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
    f.pFloatingMenuName = nullptr;
}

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

void cancelExitHold() {
    if (s_bExitTimerRunning) {
        stopExitTimer();
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
    }
}

void activateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* m) {
    if (s_activeMenu == FLOATING_MENU) return;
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

void openSingleCentered(const MENU_ITEM* pSource, BOOLEAN bDisplayMenu, BOOLEAN bLoop) {
    emptySingleCentered();
    SINGLE_CENTERED_MENU_TYPE& s = s_singleCenteredMenus[0];
    MENU_ITEM* pItem = copyItem(pSource);
    T_MENU_vUpdateDisplayStrings(pItem, TRUE);
    pItem->bActive = TRUE;
    T_MENU_bInsertItem(&s.pFirstItem, &s.pLastItem, pItem);
    s.numMenuItems = 1;
    s.pSingleCenteredMenuName = pItem->pMenuTitle;
    s.bLoopSelection = bLoop;
    s_activeSingleCenteredMenu = 0;
    openListMenu(SINGLE_CENTERED_MENU);
    T_MENU_vUpdateActiveMenuList();
    if (bDisplayMenu) registerLayer(SUB_MENU_LAYER);
}

void unregisterSingleCentered(const MSG_REMOVE_SINGLE_CENTERED_MENU* m) {
    // Its only row is always the highlighted one while it is open: it stays.
    if (s_activeMenu != SINGLE_CENTERED_MENU) return;
    if (s_singleCenteredMenus[0].pSingleCenteredMenuName != m->pSingleCenteredMenuName) return;
    if (s_numActiveMenuItems > 0) return;
    emptySingleCentered();
}

void registerSingleCenteredItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m) {
    MENU_ITEM* pItem = initEntry(m->pMenuIcon, m->descriptor);
    if (!pItem) return;
    openSingleCentered(pItem, m->bDisplayMenu, m->bLoopSelection);
    H_MEMORY_vFree(pItem);
}

const MENU_ITEM* findItem(const MENU_ITEM* p, MENU_TEXT pTitle) {
    for (; p; p = p->pNextMenu)
        if (p->pMenuTitle == pTitle) return p;
    return nullptr;
}

void activateSingleCentered(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* m) {
    if (s_activeMenu == SINGLE_CENTERED_MENU) return;
    const MENU_ITEM* pFound = nullptr;
    if (m->pMenuLocation) {
        for (S32 i = 0; i <= s_lastTabIndex && !pFound; i++) {
            const MENU_TAB& t = s_mainMenuTabs[i];
            if (t.pTabTitle == m->pMenuLocation && t.numMenuItems > 0)
                pFound = findItem(t.pFirstItem, m->pSingleCenteredMenuName);
        }
        const S32 sub = pFound ? -1 : findSubMenu(m->pMenuLocation);
        if (sub >= 0) pFound = findItem(s_subMenus[sub].pFirstItem, m->pSingleCenteredMenuName);
    } else {
        for (const HOT_MENU& h : s_hotMenus) {
            if (pFound) break;
            if (h.view == USED_BY_NONE || h.view != m->eCurrentView || h.numMenuItems == 0) continue;
            pFound = findItem(h.pFirstItem, m->pSingleCenteredMenuName);
        }
    }
    if (pFound) openSingleCentered(pFound, m->bDisplayMenu, m->bLoopSelection);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void unregisterTab(const MSG_REMOVE_TAB* m) {
    const S32 tab = findTab(m->pTabName);
    if (tab < 0) return;
    s_mainMenuTabs[tab].pTabTitle = nullptr;
    s_mainMenuTabs[tab].bTabActive = FALSE;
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
        if (m->view == USED_BY_ALL &&
            T_MENU_bDeleteItem(&s_savedHotMenuItems.pFirstItem, &s_savedHotMenuItems.pLastItem, m->pMenuName))
            s_savedHotMenuItems.numMenuItems--;
        for (HOT_MENU& h : s_hotMenus) {
            if (h.view == USED_BY_NONE) continue;
            const bool bMatch =
                m->view == USED_BY_ALL ||
                (h.view == m->view && (m->splitType == SPLIT_FULL_WINDOW || h.type == m->splitType));
            if (!bMatch) continue;
            // A shared copy was never counted, so its removal leaves the count alone.
            const MENU_ITEM* pItem = findItem(h.pFirstItem, m->pMenuName);
            const bool bCounted = pItem && !pItem->bUncounted;
            if (T_MENU_bDeleteItem(&h.pFirstItem, &h.pLastItem, m->pMenuName)) {
                if (bCounted) h.numMenuItems--;
                bDeleted = true;
            }
        }
        if (bDeleted) T_MENU_vUpdateActiveMenuList();
    }
}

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
    removeMenusClearingGoTo();
    T_NAV_GROUP_vShutdown();
}

// --- Settings notices ---

void chooseHotMenuAgain() {
    if (s_activeMenu != ESKERRIT_MENU) return;
    s_TopMenuItem = 0;
    s_bShowMenuList = TRUE;
    const LAYER_ID view = (LAYER_ID)(S32)fetchU32(FCC("CVEW"), (U32)USED_BY_NONE);
    const SPLIT_WINDOW_TYPE split = (SPLIT_WINDOW_TYPE)(S32)fetchU32(FCC("CVAS"), SPLIT_FULL_WINDOW);
    setActiveHotMenuFor(view, split, false);
    s_bMenuItemActive = TRUE;
    showHotMenuRows(s_hotMenus[s_activeHotMenu].lastUsedMenuItem);
}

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

void handleNewData(const MESSAGE_NEW_DATA* m) {
    const FOURCHARID key = m->FourCharId;
    if (key == FCC("SDBO")) {
        setReadoutsLevel(m->dbValue.u32Val);
    } else if (key == FCC("SDt0") || key == FCC("SDt1") || key == FCC("SDt2")) {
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
        s_s32MainMenuOffset = m->dbValue.s32Val == SKYVIEW_VIEW_PRIORITY ? kMainMenuOffsetSkyview : 0;
    }
}

}  // namespace

// --- Keys ---

namespace {

void goodTone() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
// A held left or right clicks on the first step of the press only.
void editTone() {
    if (s_u32EditRepeat <= 1) goodTone();
}
void badTone() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

bool isSubMenuState(ACTIVE_MENU state) {
    return (state >= ESKERRIT_SUB_MENU && state <= MAIN_SUB_MENU_3) || state == INFO_SUB_MENU;
}

// Selectors of "SN01".."SN16" and "SO01".."SO16" keep bits 2 to 4 of their setting.
bool keepsHighBits(FOURCHARID key) {
    const char c0 = (char)(key & 0xFF), c1 = (char)((key >> 8) & 0xFF);
    const int n = ((int)((key >> 16) & 0xFF) - '0') * 10 + ((int)(key >> 24) - '0');
    return c0 == 'S' && (c1 == 'N' || c1 == 'O') && n >= 1 && n <= 16;
}

void writeSelection(MENU_ITEM* p) {
    M_SELECTION_BOX_PARAMETERS& s = p->parameters.selector;
    if (!s.pSelectionValueArray || s.CurSelection >= s.numberSelections) return;
    U32 v = s.pSelectionValueArray[s.CurSelection];
    if (keepsHighBits(s.FourCharId)) v = (fetchU32(s.FourCharId, 0) & 0x1C) | (v & 0x3);
    p->value = DB_dbFromU32(v);
    H_DATABASE_bUpdateValueU32(s.FourCharId, v, kWriterPriority);
    if (s.FourCharId == FCC("CVAS")) s_bShowMenuList = TRUE;
}

FOURCHARID numericKey(const MENU_ITEM* p) {
    return p->control == M_NUMERIC_ENTRY ? p->parameters.numEntry.FourCharId
                                         : p->parameters.slider.FourCharId;
}

void writeValue(MENU_ITEM* p) {
    H_DATABASE_bUpdateValue(numericKey(p), p->value, kWriterPriority);
}

U32 stepCount(U32 repeat) {
    return repeat < 20 ? 1 : repeat - 19;
}

bool isSlider(const MENU_ITEM* p) {
    return p->control == M_SLIDER || p->control == M_SLIDER_VARIABLE_STEP || p->control == M_SLIDER_IMMEDIATE;
}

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
    if (s_menuLevel >= kMaxMenuLevel) {
        badTone();
        return;
    }
    updateStrings(s_subMenus[slot].pFirstItem);
    if (s_activeMenu == ESKERRIT_MENU) s_hotMenus[s_activeHotMenu].lastUsedMenuItem = s_activeMenuItemIndex;
    s_currentSubMenuTopOffset = s_activeMenuItemIndex - topOfOpenMenu();
    s_menuLevel++;
    s_callingMenu[s_menuLevel] = s_activeMenu;
    s_activeSubMenu[s_menuLevel] = slot;
    s_subMenuCallingItem[s_menuLevel] = pCaller;
    if (next == ESKERRIT_SUB_MENU || next == MAIN_SUB_MENU || next == INFO_SUB_MENU)
        registerLayer(SUB_MENU_LAYER);
    s_activeMenu = next;
    publishActiveMenu();
    s_activeMenuItemIndex = 0;
    s_TopSubMenuItem = 0;
    T_MENU_vUpdateActiveMenuList();
    goodTone();
}

// Makes the first enabled tab of that title active with the titled item highlighted.
void highlightInTab(MENU_TEXT pTab, MENU_TEXT pItem) {
    for (S32 i = 0; i <= s_lastTabIndex && i < (S32)NUM_TAB_PRIORITIES; i++) {
        if (s_mainMenuTabs[i].pTabTitle != pTab || !s_mainMenuTabs[i].bTabActive) continue;
        s_activeTab = i;
        s_bMenuItemActive = TRUE;
        s_pActiveItemTitle = nullptr;
        s_activeMenuItemIndex = 0;
        s_TopMenuItem = 0;
        T_MENU_vUpdateActiveMenuList();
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

void deactivateSubMenu() {
    MENU_ITEM* pCaller = s_subMenuCallingItem[s_menuLevel];
    s_subMenuCallingItem[s_menuLevel] = nullptr;
    s_activeMenu = s_callingMenu[s_menuLevel];
    s_menuLevel--;
    if (s_activeMenu < MAIN_SUB_MENU || s_activeMenu > MAIN_SUB_MENU_3) removeLayer(SUB_MENU_LAYER);
    T_MENU_vUpdateActiveMenuList();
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
    s_timer = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (s_bConfirmActive || s_activeMenu == SINGLE_CENTERED_MENU) {
        if (s_bConfirmActive) badTone();
        return;
    }
    s_bShowMenuList = TRUE;
    if (MENU_ITEM* p = openChoiceList()) {
        if (p->value.u32Val == 0) return badTone();
        p->value.u32Val--;
        return goodTone();
    }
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
    if (s_activeMenu == MAIN_MENU && s_bMenuItemActive) s_pActiveItemTitle = highlightedItem()->pMenuTitle;
    fixBottom();
    goodTone();
}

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
        if (!pOn || *pOn) {
            m.activeTab = i;
            break;
        }
    }
    if (m.activeTab != before)
        goodTone();
    else
        badTone();
    s_activeMenuItemIndex = 0;
    s_TopTabMenuItem = 0;
    T_MENU_vUpdateActiveMenuList();
}

// Opens tabbed menu slot with its tab strip focused; false when it has no tabs.
bool openTabMenu(S32 slot) {
    if (slot < 0 || slot >= (S32)MENU_NUM_TAB_MENUS || !s_tabMenus[slot].menuRegistered ||
        s_tabMenus[slot].numTabs == 0)
        return false;
    TAB_MENU& m = s_tabMenus[slot];
    s_bShowMenuList = TRUE;
    s_u32LastMainMenuIndex = s_activeMenuItemIndex;
    for (S32 i = 0; i < m.numTabs; i++) updateStrings(m.tabs[i].pFirstItem);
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
    if (m.activeTab < 0 || m.activeTab >= m.numTabs) m.activeTab = 0;
    T_MENU_vUpdateActiveMenuList();
    return true;
}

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
        doRemoveMenus(false);
    }
    goodTone();
    if (fn) fn();
}

void leftRight(bool bRight, U32 repeat) {
    const U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (now - s_timer <= kLeftRightGuardMs) return;
    s_u32EditRepeat = repeat;
    if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) return stepTab(bRight);
    if (s_activeMenu == MAIN_TAB_MENU && !s_bTabMenuItemActive) return stepTabMenuTab(bRight);
    MENU_ITEM* p = highlightedItem();
    if (!p) return badTone();
    if (p->control == M_ACTION_HOT) {
        if (bRight && s_bShowMenuList && p->parameters.action.pt2Function) p->parameters.action.pt2Function();
        return;
    }
    if (p->control == M_SUB_MENU_HOT) {
        if (!bRight) return;
        M_SUB_MENU_PARAMETERS& s = p->parameters.submenu;
        if (s.pt2Function) s.pt2Function();
        s_bShowMenuList = TRUE;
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
            const bool bConfirmed = s_bConfirmActive;
            const bool bFromHot = s_activeMenu == ESKERRIT_MENU && p->control == M_ACTION_LIST;
            // A list registered without confirmations asks for none.
            runAction(a.pt2Function[choice], a.bConfirm ? a.bConfirm[choice] : FALSE, true);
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

void handleCursor(const MSG_KEY_CHANGE* k) {
    MENU_ITEM* p = highlightedItem();
    const bool bRelease = k->state == KEY_UP;
    const bool bTurned = s_repeatActive && k->cursor != s_u32LastCursorDown;
    const bool bHorizontal = s_u32LastCursorDown == CURSOR_EAST || s_u32LastCursorDown == CURSOR_WEST;
    if (p && (bRelease || bTurned || p->control == M_SLIDER_IMMEDIATE) && bHorizontal) {
        // A held slider shows its own value and writes it when the key lets go or turns.
        if (isSlider(p)) writeValue(p);
        if (p->control == M_LEFT_RIGHT_ACTION && s_bLeftRightActionStarted) {
            const CONTINUOUS_ACTION& a = s_u32LastCursorDown == CURSOR_EAST
                                             ? p->parameters.leftRightAction.right
                                             : p->parameters.leftRightAction.left;
            s_bLeftRightActionStarted = FALSE;
            if (a.fnRelease) a.fnRelease();
        }
    }
    if (bRelease) {
        s_repeatActive = FALSE;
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

void handleExit() {
    s_bMenuHidden = FALSE;
    const ACTIVE_MENU before = s_activeMenu;
    if (before == QUICK_SETUP_MENU) {
        T_STARTUP_vRemoveQuickConfigMenu();
        removeLayer(QUICK_CONFIGURE_LAYER);
        s_activeMenu = NO_MENU;
        s_numActiveMenuItems = 0;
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
    if (s_bMenuHidden) {
        if (!(k->key == KEYBIT_EXIT && bDown && s_activeMenu != NO_MENU)) return;
    }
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
        if (p && p->priority >= MENU_GO_TO_WAYPOINT && p->priority <= MENU_GOTO_ROUTE4) {
            T_NAV_vGoToWaypointInMenu();
            // Mailed, not done here: the action may itself have closed or reopened menus.
            U_MAIL_bPost(M_MENU, U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_CLEAR_MENU), MSG_PRIORITY_NORMAL);
            return goodTone();
        }
    }
    if (k->key == KEYBIT_MARK && s_activeMenu == FLOATING_MENU &&
        s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler)
        return s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler();
    if (k->key == KEYBIT_INFO) {
        if (s_activeMenu == INFO_MENU) {
            doRemoveMenus(false);
            return goodTone();
        }
        MENU_ITEM* p = highlightedItem();
        if (p && p->control == M_CHECK_MARK) {
            p->value = DB_dbFromU32(p->value.u32Val == 0 ? 1 : 0);
            H_DATABASE_bUpdateValueU32(p->parameters.checkMark.FourCharId, p->value.u32Val, kWriterPriority);
            return goodTone();
        }
    }
    badTone();
}

// Key mail: an EXIT within the hold after closing is swallowed; any other key ends the hold.
void handleKeyMail(const MSG_KEY_CHANGE* k) {
    if (s_bExitTimerRunning) {
        if (k->key == KEYBIT_EXIT) return;
        stopExitTimer();
        U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
        L_SEMA_SetPending(SEMA_TIMER_EXIT_KEY);
    }
    handleKeys(k);
    MENU_ITEM* p = highlightedItem();
    if (k->state != KEY_DOWN || !p) return;
    const bool bSideways = k->key == KEYBIT_CURSOR && (k->cursor == CURSOR_EAST || k->cursor == CURSOR_WEST);
    if (p->control == M_SLIDER || p->control == M_SLIDER_IMMEDIATE ||
        (p->control == M_SLIDER_VARIABLE_STEP && bSideways))
        L_SEMA_Signal(SEMA_VIEW_UPDATE);
    else
        T_VIEW_vRequestExpeditedViewUpdate();
}

// --- System commands ---

void runSystem() {
    U32 state = 0;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    const U32 mode = state == STATE_POINT_OF_SALE ? 1 : fetchU32(FCC("SUSR"), 1);
    H_DATABASE_bUpdateValueU32(FCC("CUSR"), mode, kWriterPriority);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CUSR"), M_MENU, TRUE, FALSE, FALSE);
    U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_MENU, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
    static const MENU_TEXT kModes[] = {Angler, Custom};
    static const U32 kModeValues[] = {1, 2};
    U_MENU_bRegisterMainSelectorMenu(User_Mode, Setup, MENU_USER_MODE, FCC("CUSR"), 2, kModes, kModeValues,
                                     M_BASIC);
}

void shutdown() {
    const U32 mode = fetchU32(FCC("CUSR"), 1) == 2 ? 2 : 1;
    H_DATABASE_bUpdateValueU32(FCC("SUSR"), mode, kWriterPriority);
    removeMenusClearingGoTo();
    U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_MENU);
}

void resetPos() {
    s_activeTab = firstEnabledTabFromSetup();
    H_DATABASE_bUpdateValueU32(FCC("CUSR"), 1, kWriterPriority);
    removeMenusClearingGoTo();
}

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
    if (H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, kWriterPriority, D_MAILBOX, nullptr,
                                        DB_NO_TIMEOUT))
        fatal(__LINE__, "Somebody else registered the Menu Task Maibox");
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
    const SEMA waitList[] = {SEMA_TIMER_EXIT_KEY, SEMA_MBOX_MENU, 0};
    for (;;) {
        const SEMA fired = L_SEMA_WaitMultiple(waitList);
        if (fired == SEMA_TIMER_EXIT_KEY) {
            MenuLock lock;
            if (s_pExitTimer) {
                U_KEYBOARD_bUnregisterKeys(M_MENU, KEYBIT_EXIT);
                stopExitTimer();
            }
            continue;
        }
        while (MsgHeader* msg = L_MBOX_Receive(M_MENU)) {
            T_MENU_vHandleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
            H_MEMORY_vDumpMail(msg);
        }
    }
}

// --- Jumps, selection and focus ---

namespace {

bool isDovrigSubMenu(MENU_TEXT pName) {
    return pName == Auto_Up || pName == Goto_Depth_Presets || pName == Cycle_Mode || pName == Bottom_Tracking;
}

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
    if (isDovrigSubMenu(pSubMenuName)) {
        s_pDovrigJumpName = pSubMenuName;
        s_bDovrigReturn = TRUE;
    }
    if (!s_bJumpReady) return;
    openMainMenuWithFocus();
    const S32 slot = findSubMenu(pSubMenuName);
    if (slot < 0) return;
    activateSubMenu(slot, nullptr);
    if (bCaptureKeys) {
        U_KEYBOARD_bRegisterKeys(M_MENU, kJumpSubMenuKeys, KEY_DOWN, FALSE, FALSE, CURSOR_4,
                                 REGISTER_CONTRAST);
        U_KEYBOARD_bRegisterKeys(M_MENU, KEYBIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_MENU);
    }
    s_bJumpReady = FALSE;
}

void T_MENU_vJumpIntoTabMenu(MENU_TEXT pTabMenuName) {
    MenuLock lock;
    openMainMenuWithFocus();
    for (S32 i = 0; i < (S32)MENU_NUM_TAB_MENUS; i++) {
        if (!s_tabMenus[i].menuRegistered || s_tabMenus[i].pTabMenuName != pTabMenuName) continue;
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
    if (s_activeMenu != SINGLE_CENTERED_MENU || !p || p->pMenuTitle != pTitle) return (U32)-1;
    if (p->control == M_SELECTION_BOX && !p->parameters.selector.pSelectionList)
        return p->parameters.selector.CurSelection;
    T_MENU_vUpdateDisplayStrings(p, TRUE);
    if (pText && u32Size >= 2) U_WSTRING_vw_strncpy(pText, p->value_string, u32Size, FALSE);
    return (U32)-1;
}

void T_MENU_vSetSubMenuFocus(MENU_TEXT pTitle) {
    MenuLock lock;
    if (!pTitle || s_numActiveMenuItems < 1) return;
    for (S32 r = 0; r < s_numActiveMenuItems; r++) {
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
