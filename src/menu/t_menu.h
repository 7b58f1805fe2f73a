#pragma once
// The menu task (task 15, mailbox 15, "TMNU") and its model: the main-menu tabs, hot menus, sub
// menus, tabbed, info and floating menus, the quick set-up and single-centred menus, and the list
// of rows shown for the open menu. All of it is guarded by mutex 8 (RES_MENU), a nesting mutex:
// the task holds it while handling a message, and the functions below take it themselves.
// Item callbacks run on the menu task with the lock held; a task calling in here must not hold a
// lock that such a callback takes.

#include "graphics/g_types.h"
#include "menu/u_menu.h"
#include "runtime/types.h"

// "CMNU": which menu is open.
enum ACTIVE_MENU : U32 {
    NO_MENU = 0,
    QUICK_SETUP_MENU = 1,
    ESKERRIT_MENU = 2,
    MAIN_MENU = 3,
    ESKERRIT_SUB_MENU = 4,
    ESKERRIT_SUB_MENU1 = 5,
    MAIN_SUB_MENU = 6,
    MAIN_SUB_MENU_1 = 7,
    MAIN_SUB_MENU_2 = 8,
    MAIN_SUB_MENU_3 = 9,
    INFO_MENU = 10,
    FLOATING_MENU = 11,
    SINGLE_CENTERED_MENU = 12,
    INFO_SUB_MENU = 13,
    MAIN_GRP_MENU = 14,
    MAIN_TAB_MENU = 15,
};

// Value band of a variable-step slider.
enum STEP_LEVEL : U32 {
    VAR_STEP_1 = 0,
    VAR_STEP_2 = 1,
    VAR_STEP_3 = 2,
    VAR_STEP_4 = 3,
};

constexpr U32 MENU_NUM_HOT_MENUS = 100;
constexpr U32 MENU_NUM_SUB_MENUS = 100;
constexpr U32 MENU_NUM_TAB_MENUS = 4;
constexpr U32 MENU_NUM_TAB_MENU_TABS = 6;
constexpr U32 MENU_NUM_INFO_MENUS = 4;
constexpr U32 MENU_NUM_FLOATING_MENUS = 4;
constexpr U32 MENU_MAX_ACTIVE_ITEMS = 80;
constexpr U32 MENU_VALUE_STRING_SIZE = 80;

// One item, owned by the list that holds it.
struct MENU_ITEM {
    MENU_TEXT pMenuTitle;  // identity
    DB_DATA_TYPE value;    // internal units: the setting, the chosen choice, or 0
    char value_string[MENU_VALUE_STRING_SIZE];
    MENU_CONTROL control;
    CONTROL_PARAMETERS parameters;
    MENU_USER_LEVEL activeLevel;
    MENU_PRIORITY priority;
    MENU_ITEM* pNextMenu;
    const ICON* pMenuIcon;
    UNIT_TYPE units;
    DB_DATA_TYPE unitsValue;  // the value in units, within the limits
    DATA_TYPE DataType;
    DATA_FORMAT dataFormat;
    BOOLEAN bActive;     // shown in info, floating and single-centred menus
    BOOLEAN bUncounted;  // a hot menu's copy of a shared item, left out of its item count
};

struct MENU_TAB {
    MENU_TEXT pTabTitle;
    MENU_USER_LEVEL activeLevel;
    const ICON* pTabIcon;
    S16 numMenuItems;
    BOOLEAN bTabActive;  // registered and allowed by the user mode
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
};

struct HOT_MENU {
    LAYER_ID view;  // USED_BY_NONE: a free slot
    SPLIT_WINDOW_TYPE type;
    S16 numMenuItems;  // shared items are not counted
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
    S32 lastUsedMenuItem;
};

struct USED_BY_ALL_HOT_MENUS {
    S16 numMenuItems;
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
};

struct SUB_MENU {
    MENU_TEXT pSubMenuName;
    const ICON* pHelperIcon;
    BOOLEAN menuRegistered;
    S16 numMenuItems;
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
    S32 lastUsedMenuItem;
};

struct TAB_MENU_TAB {
    MENU_TEXT pTabName;
    S16 numMenuItems;  // stays 0
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
    S32 lastUsedMenuItem;
    const ICON* pTabIconActive;
    const ICON* pTabIconInactive;
    BOOLEAN* pTabActive;  // the registering task's enable flag
};

struct TAB_MENU {
    MENU_TEXT pTabMenuName;
    const MENU_TEXT* pTabNames;
    BOOLEAN menuRegistered;
    S16 numTabs;
    TAB_MENU_TAB tabs[MENU_NUM_TAB_MENU_TABS];
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
    S32 lastUsedMenuItem;
    MENU_DRAW_DATABOX pDrawDatabox;
    S32 activeTab;
};

struct INFO_MENU_TYPE {
    MENU_TEXT pInfoMenuName;
    char aStrAltName[MENU_ALT_NAME_SIZE];
    BOOLEAN bDisplayAltName;
    S16 numMenuItems;
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
};

struct FLOATING_MENU_TYPE {
    MENU_TEXT pFloatingMenuName;
    char aStrAltName[MENU_ALT_NAME_SIZE];
    BOOLEAN bDisplayAltName;
    MENU_ACTION GoToKeyHandler;
    MENU_ACTION ExitKeyHandler;
    S16 numMenuItems;
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
};

struct SINGLE_CENTERED_MENU_TYPE {
    MENU_TEXT pSingleCenteredMenuName;
    S16 numMenuItems;
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
    BOOLEAN bLoopSelection;
};

struct QUICK_MENU {
    S16 numMenuItems;
    MENU_ITEM* pFirstItem;
    MENU_ITEM* pLastItem;
};

// A read-only view of the model for the drawing and for tests; read under RES_MENU.
struct MENU_MODEL {
    const MENU_TAB* pMainMenuTabs;  // NUM_TAB_PRIORITIES
    const HOT_MENU* pHotMenus;      // MENU_NUM_HOT_MENUS
    const USED_BY_ALL_HOT_MENUS* pSavedHotMenuItems;
    const QUICK_MENU* pQuickMenu;
    const SUB_MENU* pSubMenus;  // MENU_NUM_SUB_MENUS
    const TAB_MENU* pTabMenus;  // MENU_NUM_TAB_MENUS
    const INFO_MENU_TYPE* pInfoMenus;
    const FLOATING_MENU_TYPE* pFloatingMenus;
    const SINGLE_CENTERED_MENU_TYPE* pSingleCenteredMenu;
    MENU_ITEM* const* pActiveMenuList;  // MENU_MAX_ACTIVE_ITEMS
    S16 numActiveMenuItems;
    ACTIVE_MENU activeMenu;
    S32 activeMenuItemIndex;
    S32 topMenuItem;  // first visible row of the open menu
    S32 bottomMenuItem;
    S32 activeTab;
    S32 lastTabIndex;
    U8 activeHotMenu;
    BOOLEAN bMenuItemActive;
    BOOLEAN bMenuHidden;
};
MENU_MODEL T_MENU_sGetModel(void);

void T_MENU_vMain(void);
// What the start-up task does when the quick set-up menu closes by EXIT (it unregisters the menu's
// items and keys); it hands this down at its start. Run on the menu task; nothing while unset.
void T_MENU_vSetQuickSetupClosedHook(void (*pfnHook)(void));
// Handles one message as the task's loop does, under RES_MENU; the caller keeps the message.
void T_MENU_vHandleMessage(GENERIC_MESSAGE* pMsg);

// Model operations of the menu task; the caller holds RES_MENU.
// A new item from a registration, or none when its sub menus or tabbed menu found no slot.
MENU_ITEM* T_MENU_pMenuItemInitEntry(const MSG_ADD_MENU_ITEM* pMsg);
// True when the item was added; false when it replaced (and freed) an item of the same title,
// which keeps its place in the list.
BOOLEAN T_MENU_bInsertItem(MENU_ITEM** ppFirst, MENU_ITEM** ppLast, MENU_ITEM* pNew);
// Unlinks and frees the first item with the title; true when one was removed.
BOOLEAN T_MENU_bDeleteItem(MENU_ITEM** ppFirst, MENU_ITEM** ppLast, MENU_TEXT pTitle);
// The slot of the sub menu with names[choice]; -1 when all 100 slots hold other names.
S32 T_MENU_s32RegisterSubMenu(const MENU_TEXT* pNames, const ICON* const* pIcons, U32 choice);
void T_MENU_vUpdateActiveMenuList(void);
// Display string, units, converted value and current limits of the item; bForceUpdate reads a
// slider's setting even while a held key edits it.
void T_MENU_vUpdateDisplayStrings(MENU_ITEM* currentItem, BOOLEAN bForceUpdate);
U8 T_MENU_u8FindPrecision(float stepValue);

// Value arithmetic on the display value; value follows in internal units. True when it moved.
BOOLEAN T_MENU_bIncrementValue(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE units, DB_DATA_TYPE maxValue,
                               DB_DATA_TYPE stepValue, U32 count);
BOOLEAN T_MENU_bDecrementValue(DATA_TYPE DataType, DB_DATA_TYPE* pValue, DB_DATA_TYPE* pUnitsValue,
                               DATA_FORMAT dataFormat, UNIT_TYPE units, DB_DATA_TYPE minValue,
                               DB_DATA_TYPE maxValue, DB_DATA_TYPE stepValue, U32 count);
// The multiplier of the band of fValue; cuts *pCount to 1 when a step would cross a boundary.
float T_MENU_eGetStepLevel(float fValue, float fStep1, float fStep2, float fStep3, U32* pCount, BOOLEAN bUp,
                           const MENU_STEP_MULTIPLIER* pMultipliers);

// The two answers of the language-mode question.
void T_MENU_vConfirmLanguageModeChange(void);
void T_MENU_vCancelLanguageModeChange(void);

// Calls of other tasks; each takes RES_MENU.
// Closes every menu unless the quick set-up menu shows.
void T_MENU_vRemoveMenus(void);
// Closes the menus when the hot menu shows only its highlighted item (while it is edited) and
// that item has the given title.
void T_MENU_vRemoveHotMenuListIfActive(MENU_TEXT pTitle);
// Sets the open state and publishes it; a state other than NO_MENU closes the open menus first.
void T_MENU_vUpdateActivateMenu(ACTIVE_MENU state);
void T_MENU_vActivateQuickMenu(void);
void T_MENU_vDoRemoveSingleCenteredMenu(void);
// Queries on the open menu.
U32 T_MENU_u32GetMinMenuWidth(void);
S32 T_MENU_s32GetMenuIndex(void);
MENU_TEXT T_MENU_aGetActiveMenuTitle(void);
// The LAYER_ID of the view whose hot menu is the active one.
U32 T_MENU_u32GetHotMenuView(void);
MENU_ACTION T_MENU_pGetFloatingMenuGoToKeyHandler(void);
MENU_TEXT T_MENU_pGetCurrentSubMenu(BOOLEAN bFlag);

// Jumps of other tasks straight into a menu. A sub-menu jump acts once when armed by
// T_MENU_vSetJumpReady(TRUE) and stays armed while the sub menu is not registered; bCaptureKeys
// takes the whole keypad for the menu.
void T_MENU_vSetJumpReady(BOOLEAN bReady);
void T_MENU_vJumpIntoSubMenu(MENU_TEXT pSubMenuName, BOOLEAN bCaptureKeys);
void T_MENU_vJumpIntoTabMenu(MENU_TEXT pTabMenuName);
// In the open single-centred menu whose highlighted item has that title: the choice index of an
// icon selector, or -1 with the item's value text copied into pText (u32Size bytes, always
// terminated). -1 and nothing copied otherwise.
U32 T_MENU_u32GetSelection(MENU_TEXT pTitle, char* pText, U32 u32Size = MENU_VALUE_STRING_SIZE);
// Highlights the first row of the open menu with that title; nothing when none has it.
void T_MENU_vSetSubMenuFocus(MENU_TEXT pTitle);
// Kept for callers; both return their argument.
MENU_TEXT T_MENU_vActiveSubMenuByMenuName(MENU_TEXT pName);
const char* T_MENU_tmpFileLogMe(const char* pText);

// Layout of the open menu, under RES_MENU. The width of the rows of the open list (refreshing
// their display strings), at most what fits the screen; also sets the selector width.
U32 T_MENU_u32FindMinMenuWidths(S16 numMenuItems);
U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS* parameters, DATA_FORMAT dataFormat);
// The left edge of a menu as wide as the last width found; may be negative.
S32 T_MENU_s32FindLeftMenuAnchor(void);

// The menu layers; each takes RES_MENU itself and ignores the window.
void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawQuickMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawTabMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawConfirmMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// The highlighted row opened with its control; the caller holds RES_MENU.
void T_MENU_vDrawMenuActiveItem(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_MENU_vDrawControl(BITMAP* pBitmap, MENU_CONTROL controlType, POINT anchor, DB_DATA_TYPE dbValue,
                         CONTROL_PARAMETERS* parameters, DATA_FORMAT dataFormat, U32 u32controlWidth,
                         U32 u32controlHeight);
BOOLEAN T_MENU_bMenuNeedsBoldSeparatorAbove(MENU_PRIORITY priority);
BOOLEAN T_MENU_bMenuNeedsBoldSeparatorBelow(MENU_PRIORITY priority);

// The backdrop under a pop-up menu: the diagnostic and review views get a full-screen mask.
void T_MENU_vDrawMaskBackground(BITMAP* pBitmap);
// The footer mark of a list with hidden rows, centred in width over a 24-pixel strip at the anchor.
void T_MENU_vDrawMoreDownTab(BITMAP* pBitmap, POINT* pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown,
                             BOOLEAN bHotMenu = FALSE, BOOLEAN bNetworkSetup = FALSE);
