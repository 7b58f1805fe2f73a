#pragma once
// Stand-in until the chart tasks are built: the task entries take and drop their mail.

void T_CHART_vMain(void);
void T_CHART_3D_vMain(void);
void T_CHART_INFO_vMain(void);
