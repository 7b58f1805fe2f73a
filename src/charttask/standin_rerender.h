#pragma once
// Stand-in until the chart task is built: the re-rendering of every chart the map offset asks for.

// Renders every chart pane again; the stand-in only counts the requests.
void T_CHART_vReRenderAll(void);
unsigned T_CHART_uReRenderRequests(void);
