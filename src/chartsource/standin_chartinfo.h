#pragma once
// Stand-in until the chart information screens are built: what the info key asks of them.

#include "base/u_nav.h"
#include "graphics/g_types.h"

// Chart objects at a position (Mercator metres, and degrees); the stand-in counts the requests.
void T_CHART_INFO_vHandlePortInfoMenu(POINT pt, double dLat, double dLon);
void T_CHART_INFO_vRequest(POINT pt, double dLat, double dLon);
unsigned T_CHART_INFO_uRequests(void);
