#pragma once
// The menu task's state and helpers as its model, key, registration, drawing and layout code share
// them; all of it is read and written under RES_MENU only. Not for use outside the menu task's own
// modules.

#include "base/u_nav_twr.h"
#include "menu/t_menu.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "view/u_keyboard.h"

namespace tmenu {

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

// What a panel last showed at each level, for returning to it.
struct MENU_ITEM_RANGE {
    S32 s32_BottomMenuItem;
    S32 s32_TopMenuItem;
    S32 s32_LastActiveMenuIndex;
};

extern MENU_TAB s_mainMenuTabs[NUM_TAB_PRIORITIES];
extern HOT_MENU s_hotMenus[MENU_NUM_HOT_MENUS];
extern QUICK_MENU s_quickMenu;
extern SUB_MENU s_subMenus[MENU_NUM_SUB_MENUS];
extern TAB_MENU s_tabMenus[MENU_NUM_TAB_MENUS];
extern INFO_MENU_TYPE s_infoMenus[MENU_NUM_INFO_MENUS];
extern FLOATING_MENU_TYPE s_floatingMenus[MENU_NUM_FLOATING_MENUS];
extern SINGLE_CENTERED_MENU_TYPE s_singleCenteredMenus[1];

extern MENU_ITEM* s_activeMenuList[MENU_MAX_ACTIVE_ITEMS];
extern S16 s_numActiveMenuItems;
extern ACTIVE_MENU s_activeMenu;
extern S32 s_activeMenuItemIndex;
extern BOOLEAN s_bMenuItemActive;
extern BOOLEAN s_bTabMenuItemActive;
extern S32 s_TopMenuItem, s_TopSubMenuItem, s_TopTabMenuItem, s_TopInfoMenuItem, s_TopFloatingMenuItem,
    s_TopSingleCenteredMenuItem;
extern S32 s_BottomMenuItem;
extern MENU_ITEM_RANGE MenuItemRange[5];
extern S32 s_menuLevel;
extern S32 s_activeSubMenu[5];
extern S32 s_activeTab;
extern S32 s_lastTabIndex;
extern U8 s_activeHotMenu;
extern S32 s_activeTabMenu, s_activeInfoMenu, s_activeFloatingMenu;
extern BOOLEAN s_bShowMenuList;
extern BOOLEAN s_bConfirmActive;
extern BOOLEAN s_repeatActive;
extern U32 s_u32LastCursorDown;
extern BOOLEAN s_bMenuHidden;
extern BOOLEAN s_bIceModel;
extern U32 s_minMenuWidth;
extern U32 s_minSelectorWidth;
extern POINT s_activeItemAnchor;
extern BOOLEAN s_bActivatingMainMenu;
extern BOOLEAN s_bLeftRightActionStarted;
extern ROUTE s_CursoredRouteList[5];
extern ROUTE s_LastSavedRoute;
extern ROUTE s_CurrentTravelingRoute;
extern WAYPOINT s_LastCreatedWaypoint;
extern WAYPOINT s_CursorWaypoint;
// The names of the records above as the menu draws them: terminated (a full stored name fills its
// field without an end) and wide in a Unicode language.
constexpr U32 MENU_ROUTE_NAME_TEXT = 2 * NAV_ROUTE_NAME_SIZE + 2;
constexpr U32 MENU_WAYPOINT_NAME_TEXT = 2 * NAV_WAYPOINT_NAME_SIZE + 2;
extern char s_acCursoredRouteName[5][MENU_ROUTE_NAME_TEXT];
extern char s_acLastSavedRouteName[MENU_ROUTE_NAME_TEXT];
extern char s_acCurrentTravelingRouteName[MENU_ROUTE_NAME_TEXT];
extern char s_acLastCreatedWaypointName[MENU_WAYPOINT_NAME_TEXT];
extern char s_acCursorWaypointName[MENU_WAYPOINT_NAME_TEXT];
extern USED_BY_ALL_HOT_MENUS s_savedHotMenuItems;
extern MENU_TEXT s_pActiveItemTitle;
extern S32 s_currentSubMenuTopOffset;
extern ACTIVE_MENU s_callingMenu[kMaxMenuLevel + 1];
extern MENU_ITEM* s_subMenuCallingItem[kMaxMenuLevel + 1];
extern S32 s_activeSingleCenteredMenu;
extern S32 s_SubMenuIndex, s_InfoMenuIndex, s_TabMenuIndex;
extern S32 s_u32LastMainMenuIndex;
extern U32 s_u32EditRepeat;
extern U32 s_timer;
extern BOOLEAN s_bLoopSelections;
extern BOOLEAN s_bViewkeysRegistered;
extern TIMER_INFO* s_pExitTimer;
extern BOOLEAN s_bExitTimerRunning;
extern S32 s_s32MainMenuOffset;
extern MENU_TEXT s_pLastSubMenuTitle;
extern BOOLEAN bSwitchingLanguage;
extern BOOLEAN s_bJumpReady;
extern BOOLEAN s_bDovrigReturn;
extern MENU_TEXT s_pDovrigJumpName;
extern MENU_TEXT s_pTabJumpName;

// Closes every menu; bNewMenu keeps the open state for a menu about to open.
void vDoRemoveMenus(BOOLEAN bNewMenu);

// Every entry point into the model holds the menu mutex; it nests.
class MenuLock {
public:
    MenuLock() { L_MUTEX_LockWait(RES_MENU); }
    ~MenuLock() { L_MUTEX_Unlock(RES_MENU); }
    MenuLock(const MenuLock&) = delete;
    MenuLock& operator=(const MenuLock&) = delete;
};

[[noreturn]] void fatal(U32 line, const char* text);
U32 fetchU32(FOURCHARID key, U32 fallback);
void publishActiveMenu();
void registerLayer(LAYER_ID layer);
void removeLayer(LAYER_ID layer);
void freeList(MENU_ITEM** ppFirst, MENU_ITEM** ppLast);
MENU_ITEM* copyItem(const MENU_ITEM* pItem);
MENU_ITEM* initEntry(const ICON* pMenuIcon, const MENU_DESCRIPTOR& d);
S32 findTab(MENU_TEXT pName);
S32 findSubMenu(MENU_TEXT pName);
S32 findInfoMenu(MENU_TEXT pName);
S32 findFloatingMenu(MENU_TEXT pName);
TAB_MENU_TAB* findTabMenuTab(MENU_TEXT pTabMenuName, MENU_TEXT pTab);
S32 firstEnabledTabFromSetup();
void captureMenuKeys();
void stopExitTimer();
void closeChoiceList(MENU_ITEM* pItem);
bool choiceListOpen(const MENU_ITEM* p);
MENU_ITEM* highlightedItem();
void doRemoveMenus(bool bNewMenu);
void removeMenusClearingGoTo();
S32& topOfOpenMenu();
S32 rowOf(const MENU_ITEM* pItem);
void fixBottom();
// The window moves by the least distance that shows the row.
void showRow(S32 row);
DB_DATA_TYPE fromFloat(DATA_FORMAT f, double v);
double toDouble(DATA_FORMAT f, DB_DATA_TYPE v);
void handleLanguageChange();
void setActiveHotMenuFor(LAYER_ID view, SPLIT_WINDOW_TYPE split, bool bAnyFullWindow);
bool hotMenuFound(LAYER_ID view, SPLIT_WINDOW_TYPE split);
// Lists the active hot menu with its remembered row highlighted (row 0 when that row is gone).
void showHotMenuRows(S32 remembered);
void updateStrings(MENU_ITEM* pFirst);
void activateMainMenu();
void activateHotMenu();
// Opens the menu that a message names, after closing what is open; keys are captured by the caller.
void openListMenu(ACTIVE_MENU state);
void registerTab(const MSG_ADD_MENU_TAB* m);
void registerItem(const MSG_ADD_MENU_ITEM* m);
// Slots are taken in order and never given back, so the used ones come first.
void registerHotMenu(const MSG_ADD_HOT_MENU* m);
void registerInfoMenu(const MSG_ADD_INFO_MENU* m);
void registerFloatingMenu(const MSG_ADD_FLOATING_MENU* m);
// A menu that is shown is not emptied while its rows are listed.
void unregisterFloatingMenu(const MSG_REMOVE_FLOATING_MENU* m);
void registerFloatingItem(const MSG_ADD_MENU_ITEM* m);
void unregisterFloatingItem(const MSG_REMOVE_MENU* m);
void activateFloatingMenu(const MSG_ACTIVATE_FLOATING_MENU* m);
void emptySingleCentered();
void unregisterSingleCentered(const MSG_REMOVE_SINGLE_CENTERED_MENU* m);
void registerSingleCenteredItem(const MSG_ADD_SINGLE_CENTERED_MENU_ITEM* m);
void activateSingleCentered(const MSG_ACTIVATE_SINGLE_CENTERED_MENU* m);
void unregisterTab(const MSG_REMOVE_TAB* m);
void unregisterItem(const MSG_REMOVE_MENU* m);
void activateInfoMenu(const MSG_ACTIVATE_INFO_MENU* m);
void activateHotMenuOf(const MSG_ACTIVATE_HOT_MENU* m);
void clearMenus();
// The quick set-up menu put away as by EXIT: recorded as done, its layer and keys withdrawn.
void removeQuickSetup();
void handleNewData(const MESSAGE_NEW_DATA* m);
void goodTone();
// A held left or right clicks on the first step of the press only.
void editTone();
void badTone();
void activateSubMenu(S32 slot, MENU_ITEM* pCaller);
// Opens tabbed menu slot with its tab strip focused; false when it has no tabs.
bool openTabMenu(S32 slot);
// Key mail: an EXIT within the hold after closing is swallowed; any other key ends the hold.
void handleKeyMail(const MSG_KEY_CHANGE* k);

}  // namespace tmenu
