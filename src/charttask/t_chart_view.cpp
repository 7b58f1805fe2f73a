// Stand-in of the 2D chart pane (see the header).
#include "charttask/t_chart_view.h"

#include "graphics/g_box.h"

namespace {
// Open water of a paper chart.
constexpr COLOR kChartWater = G_COLOR_colorFromRGB888(0xC8, 0xE6, 0xF5);
}  // namespace

void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    const WINDOW_LOCATION& w = psWindowSpec->drawWindow;
    if (w.s32ClipRight < w.s32ClipLeft || w.s32ClipTop < w.s32ClipBottom) return;
    const POINT at = {w.s32ClipLeft, w.s32ClipBottom};
    G_BOX_vDrawFilled(pBitmap, kChartWater, &at, (U32)(w.s32ClipRight - w.s32ClipLeft + 1),
                      (U32)(w.s32ClipTop - w.s32ClipBottom + 1));
}
