// Stand-in of the sky-view pane (see the header).
#include "charttask/standin_chartview.h"

#include "charttask/t_chart_highway.h"

void T_CHART_3D_vDrawPremium(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_CHART_vDrawHighwayView(pBitmap, psWindowSpec);
}
