/*
 * Zeroes the caller's record for any index but NAV_NO_INDEX, which leaves its old content
 * standing.
 */
#include "navstore/t_nav_store.h"

#include <string.h>

void T_NAV_vCopyRoute(U32 nIndex, ROUTE* pRoute) {
    if (nIndex == NAV_NO_INDEX || !pRoute) return;
    // Zero bytes make sName a terminated empty string.
    memset(pRoute, 0, sizeof *pRoute);
}

void T_NAV_vCopyWaypoint(U32 nIndex, WAYPOINT* pWaypoint) {
    if (nIndex == NAV_NO_INDEX || !pWaypoint) return;
    memset(pWaypoint, 0, sizeof *pWaypoint);
}
