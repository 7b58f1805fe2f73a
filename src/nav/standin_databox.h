#pragma once
// Stand-ins until the navigation task is built: what the data-box layers ask of it.

#include "view/u_view.h"

// True while a man-overboard waypoint is navigated to (never, until navigation exists).
BOOLEAN T_NAV_bIsMOBInProgress(void);
// True when the cursor of that view and pane (-3 = current) belongs to a chart pane.
BOOLEAN T_NAV_bIsMyChartCursorView(S32 s32View, S32 s32Pane);
