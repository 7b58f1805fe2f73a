#pragma once
// Stand-in until the chart tasks are built: the perspective pane's draw function paints a plain sky
// and water, publishes the perspective geometry ("IBCX", "IBCY", "IBEO", "IBPM", "IBCR") for the
// scale "SNBS" and draws the navigation overlay and compass over it.

#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "view/u_view.h"

DRAW_FUNCTION T_CHART_3D_vDrawPremium;
