#pragma once
// Stand-in of the waypoint store's position copy until the store exists: a few waypoints that
// tests may place; every other index has no name and the point {0, 0}.

#include "graphics/g_types.h"
#include "runtime/types.h"

// Copies the Mercator position of waypoint nIndex (x, y in metres).
void T_NAV_vCopyWaypointPoint(U32 nIndex, POINT* ppt);

// Stand-in only: places waypoint nIndex (below 8) with a name of at most 12 characters.
void T_NAV_vStandinSetWaypoint(U32 nIndex, const char* pName, POINT pt);
void T_NAV_vStandinClearWaypoints(void);
// The placed name, for the name copy of the navigation task's stand-in; false when none.
BOOLEAN T_NAV_bStandinWaypointName(U32 nIndex, char* pName, U32 u32Size);
