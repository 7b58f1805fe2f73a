// Blending the live depth layer into a chart pane, turned (bilinear) and straight (nearest
// pixel), against a memcpy of the pane measured in the same run, both in thread CPU time; and the
// live-map step of a chart frame on a unit without a live map.

#include <benchmark/benchmark.h>
#include <string.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "graphics/g_buffers.h"
#include "nav/t_nav_livemap_blit.h"
#include "nav/t_nav_overlay.h"
#include "nav/t_nav_zql.h"
#include "runtime/h_database.h"
#include "thread_clock.h"

namespace {

constexpr int kW = 800, kH = 480, kN = 1600;

double memcpySecondsPerPane() {
    std::vector<U16> a(kW * kH, 0x1234), b(kW * kH);
    const int n = 2000;
    const double t0 = tessix_bench::threadSeconds();
    for (int i = 0; i < n; ++i) {
        memcpy(b.data(), a.data(), a.size() * sizeof(U16));
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    return (tessix_bench::threadSeconds() - t0) / n;
}

void BM_LiveMapDepthBlend(benchmark::State& state) {
    const double angle = state.range(0) / 1000.0;
    const double budget = angle == 0 ? 0.002 : 0.006;
    std::vector<U8> data((size_t)kN * kN);
    for (int v = 0; v < kN; ++v)
        for (int u = 0; u < kN; ++u)
            data[(size_t)v * kN + u] = (U8)(((u / 23 + v / 31) % 14) + (((u ^ v) & 63) == 0) * 14);
    IMAGE32 image{data.data(), nullptr, kN, kN, 0};
    const std::unique_ptr<ZQL_OVERLAY> pZql = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& zql = *pZql;
    zql.dScrCenterPixX = zql.dScrCenterPixY = kN / 2.0;
    zql.s32FrameMaxX = zql.s32FrameMaxY = kN - 1;
    zql.s32QuarvisTransparentColorIndex = 14;
    Union_CLR pal[32] = {};
    for (int i = 0; i < 32; ++i) pal[i].rgba = {(U8)(i * 9), (U8)(255 - i * 7), (U8)(i * 5), 160};
    T_NAV_vUpdateZQLNeonColorPaletteVector(pal, 14);
    std::vector<U32> pixels(kW * kH / 2, 0x42084208);
    BITMAP bmp{};
    G_BUFFERS_pCreateBitmap(kW, kH, &bmp, pixels.data());
    const double reference = memcpySecondsPerPane();
    const double t0 = tessix_bench::threadSeconds();
    for (auto _ : state) {
        vPutRotatedZQL_V2(&bmp, &image, angle, 0, 0, kW, kH, &zql);
        benchmark::ClobberMemory();
    }
    const double each = (tessix_bench::threadSeconds() - t0) / (double)state.iterations();
    state.counters["vs_memcpy"] = each / reference;
    state.counters["of_budget"] = each / budget;
}
BENCHMARK(BM_LiveMapDepthBlend)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond);

long minorFaults() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt;
}

// The live-map step of a chart frame (T_NAV_vRenderZQL) on a unit that has built no live map, as
// on its first chart view: counter first_call_kb is the memory the process's first call touches
// (minor page faults times the page size), of_images that over the 7.1 MB of the panes' overlay
// images; the time is per later call.
void BM_ChartFrameLiveMapStepWithoutMap(benchmark::State& state) {
    H_DATABASE_vInit();
    std::vector<U32> pixels(kW * kH / 2, 0x42084208);
    BITMAP bmp{};
    G_BUFFERS_pCreateBitmap(kW, kH, &bmp, pixels.data());
    NAV_VIEW_INFO nvi{};
    nvi.pBitmap = &bmp;
    nvi.nPixelsPerMMM = 1 << 16;
    // Google Benchmark calls this more than once; the process's first call is the one that counts.
    static const double kb = [&] {
        const long before = minorFaults();
        T_NAV_vRenderZQL(&nvi, &bmp, 0, 0, 0, 0, kW, kH, TRUE);
        return (double)(minorFaults() - before) * (double)sysconf(_SC_PAGESIZE) / 1024;
    }();
    for (auto _ : state) {
        T_NAV_vRenderZQL(&nvi, &bmp, 0, 0, 0, 0, kW, kH, TRUE);
        benchmark::ClobberMemory();
    }
    state.counters["first_call_kb"] = kb;
    state.counters["of_images"] = kb * 1024 / (2.0 * kN * kN + 2.0 * 1024 * 1024);
}
BENCHMARK(BM_ChartFrameLiveMapStepWithoutMap)->Unit(benchmark::kMicrosecond);

}  // namespace
