#pragma once
// The store's side of the waypoint manager's naming and matching: the default names of new
// waypoints and routes with their counters ("SWID", "SGID"), and the search for a waypoint equal to
// a record. The import, the merge of grouped data, the waypoint operations and the manager use them.

#include "base/u_nav_twr.h"
#include "runtime/types.h"

// "WP%03d" ("IC%03d" in ice mode) of one above the highest counter in use, written to "SWID".
// The text stays valid until the next call.
char* T_NAV_GROUP_pGetDefaultWaypointName(void);
// The same number as "%03d" in wide characters.
char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void);
// "RT%03d" ("RT%02d" wide) of the first free route slot + 1; null when all 50 are used.
char* T_NAV_GROUP_pGetDefaultRouteName(void);
// "SGID" + 1 (1 when absent).
void T_NAV_GROUP_vUpdateGroupNameCounter(void);
// The lowest slot (0-2999) holding a waypoint of status 1 or 3 equal to the record in zone, status,
// icon, depth, time, position and name; NAV_NO_INDEX when none.
U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint);
