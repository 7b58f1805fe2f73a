#pragma once
// Stand-in until the chart tasks are built: the chart panes' draw functions fill their pane with
// a plain chart colour, and the chart selection item of the Chart tab is not offered.

#include "view/u_view.h"

DRAW_FUNCTION T_CHART_vDrawChartView;
DRAW_FUNCTION T_CHART_3D_vDrawPremium;
void T_CHART_vCallRegisterTressetMenuItem(void);
