// Stand-in of the chart panes (see the header).
#include "charttask/standin_chartview.h"

#include <atomic>

#include "graphics/g_box.h"

namespace {

// A darker tone than the 2D chart's water.
constexpr COLOR kSkyViewWater = G_COLOR_colorFromRGB888(0x5A, 0x8C, 0xBE);

void vFillPane(BITMAP* pBitmap, const WINDOW_SPECIFICATION* ps, COLOR color) {
    const WINDOW_LOCATION& w = ps->drawWindow;
    if (w.s32ClipRight < w.s32ClipLeft || w.s32ClipTop < w.s32ClipBottom) return;
    const POINT at = {w.s32ClipLeft, w.s32ClipBottom};
    G_BOX_vDrawFilled(pBitmap, color, &at, (U32)(w.s32ClipRight - w.s32ClipLeft + 1),
                      (U32)(w.s32ClipTop - w.s32ClipBottom + 1));
}

}  // namespace

void T_CHART_3D_vDrawPremium(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    vFillPane(pBitmap, psWindowSpec, kSkyViewWater);
}

void T_CHART_vCallRegisterTressetMenuItem(void) {}

void T_CHART_vChartDeclutter(void) {}

void T_CHART_vReloadCharts(U32) {}

namespace {
std::atomic<BOOLEAN> s_abTransparency[2] = {{FALSE}, {FALSE}};
}  // namespace

BOOLEAN T_CHART_bSetTransparencyRegister(BOOLEAN bRegister, BOOLEAN bRightPane) {
    s_abTransparency[bRightPane ? 1 : 0] = bRegister ? TRUE : FALSE;
    return TRUE;
}

BOOLEAN T_CHART_bTransparencyRegistered(BOOLEAN bRightPane) {
    return s_abTransparency[bRightPane ? 1 : 0].load();
}

void T_CHART_INFO_vAddNearestTargetVessel(void) {}
