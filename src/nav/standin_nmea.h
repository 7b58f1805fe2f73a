#pragma once
// Stand-ins of the navigation task's services that the NMEA task calls, until that task is built.

#include "runtime/types.h"
#include "view/u_view.h"

// Registers the AIS menus; here only remembered.
void T_NAV_vSetupAISMenuItems(void);
BOOLEAN T_NAV_bAISMenusRegistered(void);
// Whether the view (UNKNOWN_VIEW: the current one) shows a chart, or the sky view.
BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView);
BOOLEAN T_NAV_bIsMySkyViewView(LAYER_ID eView);
