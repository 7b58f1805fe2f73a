#pragma once
// The menu task's state as its drawing and layout code share it; all of it is read and written
// under RES_MENU only. Not for use outside the menu task's own modules.

#include "menu/t_menu.h"
#include "navstore/t_nav_twr.h"

namespace tmenu {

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

// Closes every menu; bNewMenu keeps the open state for a menu about to open.
void vDoRemoveMenus(BOOLEAN bNewMenu);

}  // namespace tmenu
