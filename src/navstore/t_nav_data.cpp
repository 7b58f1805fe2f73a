#include "navstore/t_nav_data.h"

void T_NAV_DATA_vFixBadTallekIcon(U16, U8, WAYPOINT*) {}

void T_NAV_DATA_vRewriteFlaggedWaypoints(WAYPOINT*) {}
