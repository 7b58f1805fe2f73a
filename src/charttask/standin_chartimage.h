#pragma once
// Stand-in until the 2D chart task is built: the chart of the source the switch has open, drawn
// under the overlays of a chart pane. The task renders into one kept 1024 x 768 image at each
// redraw (a fast pass for a new view, then detailed passes) and the pane shows its middle.

#include "graphics/g_types.h"
#include "nav/t_nav_overlay.h"

// Draws the open source's chart into the pane of pPage that pNVI describes; nothing when no
// source could render (the pane keeps what it has).
void T_CHART_vDrawSourceChart(const NAV_VIEW_INFO* pNVI, BITMAP* pPage, BOOLEAN bRight);
