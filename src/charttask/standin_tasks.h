#pragma once
// Stand-in until the chart tasks are built: the 3D chart task takes and drops its mail; the chart
// display task keeps the vector chart files and layer keys (see the source).

void T_CHART_vMain(void);
void T_CHART_3D_vMain(void);
