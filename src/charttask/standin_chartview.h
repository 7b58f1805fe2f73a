#pragma once
// Stand-in until the 3D chart task is built: the sky-view pane's draw function has no 3D dataset to
// show and draws the highway view (charttask/t_chart_highway.h).

#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "view/u_view.h"

DRAW_FUNCTION T_CHART_3D_vDrawPremium;
