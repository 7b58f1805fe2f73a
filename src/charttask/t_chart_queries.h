#pragma once
// What the navigation task and the chart-info window ask of the chart side to build chart menus
// and to decide how to draw the boat.

#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "runtime/types.h"

// An engine detail map on the card of slot 0 or slot 1.
BOOLEAN T_CHART_bZVLVectorCardAvailable(void);
// A legacy lake card (types 2 to 6) in slot 0.
BOOLEAN T_CHART_bZVLLegacyCardAvailable(void);
// The 27-language product name of the internal map.
const char* const* T_CHART_sGetInternalMapString(void);
// Asks the chart task to register the chart-selection menu item again (a GPS was found); any task.
void T_CHART_vCallRegisterTressetMenuItem(void);
