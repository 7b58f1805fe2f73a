#pragma once
// Stand-in until the 2D chart task is built: the chart pane draws no chart yet, only a plain sea.

#include "graphics/g_types.h"
#include "view/u_view.h"

// Draw function of a 2D chart pane.
void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
