// Stand-in until the 3D chart task is built: no image toolkit to start yet.
#include "charttask/t_chart_3d.h"

void T_CHART_3D_vInitImageToolkit(void) {}
