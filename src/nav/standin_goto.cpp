/*
 * Makes the cursor waypoint the navigation target, checking it first so that without one the menus
 * stay open.
 */
#include "nav/standin_goto.h"

#include "base/u_nav_twr.h"
#include "menu/t_menu.h"
#include "runtime/h_database.h"

void T_NAV_vGoToWaypointInMenu(void) {
    U32 u32Waypoint = NAV_NO_INDEX;
    if (!H_DATABASE_bFetchU32(FCC("ICWP"), &u32Waypoint) || u32Waypoint == NAV_NO_INDEX) return;
    T_MENU_vRemoveMenus();
    H_DATABASE_bUpdateValueU32(FCC("ITWP"), u32Waypoint, P_NORMAL);
}
