// The view task's lookup of a chart image in a full cache of twenty images of which one fits the
// view (every lookup walks the whole list and places the match in it), against a plain
// loop that compares path, scale, transparency and window type of the twenty records. The counter
// vs_loop is the lookup's time over the loop's (the aim is 3 or less); both run in one task.

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_task.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart.h"
#include "charttask/t_chart_image.h"

namespace {

constexpr S32 kScale = 14;
const POINT kCentre = {500000, 600000};

struct Record {
    char path[T_CHART_PATH_ID_BYTES];
    S32 scale;
    U8 transparency, type;
};
Record s_records[T_CHART_IMAGES];

void fill() {
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    T_CHART_vFreeAll();
    T_CHART_vInitChartImages();
    T_CHART_vSetBorderPixels(400, 400, 300, 300);
    for (S32 i = 0; i < T_CHART_IMAGES; i++) {
        CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
        MAPCONTEXT2& m = p->MapContext;
        m = MAPCONTEXT2{};
        m.sMapHeader.slRightInMercatorMeters = m.sMapHeader.slTopInMercatorMeters = 1 << 24;
        m.sMapHeader.slResolutionX = m.sMapHeader.slResolutionY = 1 << 24;
        p->ptCenterRel = kCentre;
        gr_ResetRotationContext(&p->RotContext);
        p->nChartRotation = 0;
        // Only the first image taken (the oldest) is of the requested scale.
        p->nChartScale = i == 0 ? kScale : kScale + 1;
        p->nSuitability = -30;
        p->bRenderComplete = TRUE;
        p->bChartView = TRUE;
        strcpy(p->PathID, "0AB:1CDEF");
        p->QuarvisTransparency = 0;
        p->Chart_Type = CHART_TYPE_MAIN;
        Record& r = s_records[i];
        strcpy(r.path, p->PathID);
        r.scale = p->nChartScale;
        r.transparency = p->QuarvisTransparency;
        r.type = p->Chart_Type;
    }
}

void BM_ChartImageLookupInAFullCache(benchmark::State& state) {
    fill();
    const char* path = "0AB:1CDEF";
    auto loop = [path] {
        int matches = 0;
        for (const Record& r : s_records)
            matches += strcmp(r.path, path) == 0 && r.scale == kScale && r.transparency == 0 &&
                       r.type == CHART_TYPE_MAIN;
        benchmark::DoNotOptimize(matches);
    };
    bool found = true;
    const double ratio = bench::ratioToReference(state, true, loop, [&] {
        POINT centre = kCentre, at;
        BOOLEAN covered;
        CHART_IMAGE* p = T_CHART_pGetChartImage(&centre, 0, kScale, &at, &covered, TRUE, FALSE, path, 0,
                                                CHART_TYPE_MAIN, FALSE);
        found = found && p != nullptr;
        benchmark::DoNotOptimize(p);
    });
    state.counters["vs_loop"] = ratio;
    if (!found) state.SkipWithError("the image was not found");
}
BENCHMARK(BM_ChartImageLookupInAFullCache);

}  // namespace
