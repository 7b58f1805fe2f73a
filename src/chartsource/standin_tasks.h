#pragma once
// Stand-in until the chart-selection task is built: the task entries take and drop their mail.

void T_CHART_SELECT_vMain(void);
