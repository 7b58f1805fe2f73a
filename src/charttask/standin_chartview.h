#pragma once
// Stand-in until the chart tasks are built: the perspective pane's draw function paints a plain sky
// and water, publishes the perspective geometry ("IBCX", "IBCY", "IBEO", "IBPM", "IBCR") for the
// scale "SNBS" and draws the navigation overlay and compass over it; the chart selection item of the Chart
// tab is not offered, and the chart menu actions have no chart to act on.

#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "view/u_view.h"

DRAW_FUNCTION T_CHART_3D_vDrawPremium;
void T_CHART_vCallRegisterTressetMenuItem(void);
// Menu action: chart decluttering (charttask/standin_remote.cpp: the key click only, no chart yet).
void T_CHART_vChartDeclutter(void);
// Which pane's overlay transparency key the chart task applies (none drawn yet); kept for tests.
BOOLEAN T_CHART_bSetTransparencyRegister(BOOLEAN bRegister, BOOLEAN bRightPane);
BOOLEAN T_CHART_bTransparencyRegistered(BOOLEAN bRightPane);
