// Raster graphics library hot paths: polygon fill of a chart-sized area, lines and text.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graphics/raster/gp_gl.h"
#include "graphics/raster/u_poly.h"

namespace {

constexpr SINT kW = 800, kH = 480;

struct Screen {
    std::vector<UINT32> pixels = std::vector<UINT32>((size_t)(kW / 2) * kH);
    GR_CONTEXT gc{};
    Screen() { gr_InitGC(&gc, PIXELDIM{kW, kH}, pixels.data()); }
};

// A closed outline of 2,000 edges over most of the screen: a wobbly ellipse whose radius
// alternates, so that many edges are active on each row.
std::vector<PIXELPOS> outline() {
    std::vector<PIXELPOS> v;
    for (int i = 0; i <= 2000; ++i) {
        const double a = 2 * 3.14159265358979 * (i % 2000) / 2000;
        const double k = (i % 2) ? 1.0 : 0.93;
        v.push_back({400 + (int)(395 * k * std::cos(a)), 240 + (int)(238 * k * std::sin(a))});
    }
    return v;
}

void BM_RasterPolyFill2000Edges(benchmark::State& state) {
    static auto pf = std::make_unique<GL_POLYFILL>();
    std::vector<UINT32> mask((size_t)(kW + 31) / 32 * kH);
    Screen s;
    pf->inversefillmask = nullptr;
    gr_PolyFillInit(pf.get(), kW, kH, mask.data());
    const std::vector<PIXELPOS> v = outline();
    for (auto _ : state) {
        gr_PolyFillStart(pf.get(), nullptr, 1);
        U_POLY_eClipSegment(pf.get(), v.data(), (SINT)v.size());
        gr_PolyFillProcess(pf.get(), nullptr);
        gr_PolyFillDraw(pf.get(), &s.gc, GL_DIRECT_COLOUR | 0x07E0, nullptr);
        benchmark::DoNotOptimize(s.pixels.data());
    }
}
BENCHMARK(BM_RasterPolyFill2000Edges)->Unit(benchmark::kMillisecond);

void BM_RasterLines(benchmark::State& state) {
    Screen s;
    gr_SetColor(&s.gc, GL_DIRECT_COLOUR | 0xF800);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            gr_SetAbsPenPos(&s.gc, -50 + i * 9, -20);
            gr_DrawAbsLine(&s.gc, 850 - i * 9, 500);
        }
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RasterLines);

void BM_RasterText(benchmark::State& state) {
    static FONT font;
    fnt_INIT_Zadavezor09x15(&font);
    gr_AddFont(&font, 2);
    Screen s;
    gr_SetFontType(&s.gc, 2);
    gr_SetTranspAttr(&s.gc, 1, 15);
    for (auto _ : state) {
        gr_SetAbsPenPos(&s.gc, 10, 200);
        gr_PrintString(&s.gc, "Harbour entrance 12.5 m");
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 23);
}
BENCHMARK(BM_RasterText);

}  // namespace
