#pragma once
// Stand-in until the navigation task is built: what the sonar cursor asks of it.

#include "graphics/g_types.h"

// Bearing (degrees, "ICBH") and great-circle distance (metres, "ICBD") from the boat to the
// cursor, both Mercator positions, written as floats at P_NORMAL. Nothing when either point is
// off the Mercator plane.
void T_NAV_vUpdateCursorDistAndBearing(POINT ptBoat, POINT ptCursor);
