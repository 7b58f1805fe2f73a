// Stand-in until the 3D chart task is built: no image toolkit to start and no 3D view yet.
#include "charttask/t_chart_3d.h"

void T_CHART_3D_vInitImageToolkit(void) {}

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(tag_NAV_VIEW_INFO*, void*) {
    return FALSE;
}

void T_CHART_3D_vProjectPoint(POINT*, S32, POINT, POINT, void*) {}
