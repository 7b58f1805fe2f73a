#pragma once
// The waypoint and route store's copy services (stand-in until the store exists: it holds no
// waypoints and no routes, so every copy is an empty record).

#include "runtime/types.h"

constexpr U32 NAV_NO_INDEX = 0xFFFF;
constexpr U32 NAV_ROUTE_NAME_SIZE = 21;     // 20 characters and the end
constexpr U32 NAV_WAYPOINT_NAME_SIZE = 13;  // 12 characters and the end

struct ROUTE {
    char sName[NAV_ROUTE_NAME_SIZE];
};

struct WAYPOINT {
    char sName[NAV_WAYPOINT_NAME_SIZE];
    U8 u8Icon;
};

// Copy route or waypoint nIndex into the record under the store's lock; NAV_NO_INDEX copies
// nothing.
void T_NAV_vCopyRoute(U32 nIndex, ROUTE* pRoute);
void T_NAV_vCopyWaypoint(U32 nIndex, WAYPOINT* pWaypoint);
