#pragma once
// Stand-in of the card files module until the card export and import exist: the start-up
// rewrite of waypoint files of an older record version, which keeps the older files as they are.

#include "base/u_nav_twr.h"

// Called for every waypoint file the start-up scan reads, with its record version.
void T_NAV_DATA_vFixBadTallekIcon(U16 u16Index, U8 u8Version, WAYPOINT* pWaypt);
// Writes again, in the current version, the slots whose files were older; the store's table.
void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT* pWaypoints);
