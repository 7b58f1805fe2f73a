// Blending the live depth layer into a chart pane, turned (bilinear) and straight (nearest
// pixel), against a memcpy of the pane measured in the same run, both in thread CPU time.

#include <benchmark/benchmark.h>
#include <string.h>

#include <vector>

#include "graphics/g_buffers.h"
#include "nav/t_nav_livemap_blit.h"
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
    ZQL_OVERLAY zql{};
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

}  // namespace
