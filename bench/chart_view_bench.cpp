// The chart view layer's refresh of an unchanged full-width pane: the saved picture put back (one
// block copy) and the status string drawn over it, the overlays left out; against a plain copy of
// the 800 x 480 x 2 bytes in the same run, cold (caches flushed) and warm. Counter vs_memcpy (bound
// 1.3).

#include <benchmark/benchmark.h>

#include <vector>

#include "charttask/t_chart_scalebar.h"
#include "charttask/t_chart_view.h"
#include "frame_timing.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "texts/u_text_chart.h"

namespace {

void BM_ChartViewUnchangedRefresh(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    H_DATABASE_vInit();
    G_TRUETYPE_bInit();
    static std::vector<U32> pixels(800 * 480 / 2, 0x12341234);
    BITMAP page{};
    G_BUFFERS_pCreateBitmap(800, 480, &page, pixels.data());
    WINDOW_SPECIFICATION w{};
    w.currentLayer = CHART_VIEW_PRIORITY;
    w.drawWindow = {0, 479, 799, 0};
    BITMAP pane{};
    T_CHART_bPaneOf(&page, &w, &pane);
    T_CHART_vSavePanePicture(&pane);
    const double ratio = tessix_bench::frameVsMemcpy(state, cold, 800u * 480u, [&] {
        T_CHART_vRestorePanePicture(&pane);
        T_CHART_vDrawUpperRightStrings(&pane, &w, 800, nullptr, Loading_Charts, nullptr);
        benchmark::ClobberMemory();
    });
    state.counters["vs_memcpy"] = ratio;
}
BENCHMARK(BM_ChartViewUnchangedRefresh)
    ->ArgName("cold")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
