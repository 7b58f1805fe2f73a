#pragma once
// Stand-in until the 3D chart task is built: it takes and drops its mail.

void T_CHART_3D_vMain(void);
