// One full refresh of a view whose layers draw (a filled background with a grid of lines, a
// column of text, a menu of boxes), against memcpy of one whole page: what presenting a finished
// frame costs at the least.
// The present at the end is a page flip of the PC stand-in, which has no vertical sync to wait for.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "graphics/g_box.h"
#include "graphics/g_line.h"
#include "graphics/g_truetype.h"
#include "platform/dd_lcd.h"
#include "view/t_view.h"
#include "unit_paths.h"

namespace {

constexpr U32 kLayers = 3;

void drawChart(BITMAP* b, WINDOW_SPECIFICATION_POINTER) {
    const POINT origin = {0, 0};
    G_BOX_vDrawFilled(b, 0x2945, &origin, 800, 480);
    for (PIXEL y = 0; y < 480; y += 10) {
        POINT a = {0, y}, e = {799, y};
        G_LINE_vDraw(b, 0x07E0, &a, &e);
    }
    for (PIXEL x = 0; x < 800; x += 10) {
        POINT a = {x, 0}, e = {x, 479};
        G_LINE_vDraw(b, 0x07E0, &a, &e);
    }
    // Slanted lines as a track or a contour would draw them.
    for (PIXEL i = 0; i < 40; i++) {
        POINT a = {i * 20, 0}, e = {799 - i * 20, 479};
        G_LINE_vDraw(b, 0xF800, &a, &e);
    }
}

void drawDataBoxes(BITMAP* b, WINDOW_SPECIFICATION_POINTER) {
    static const char* const kTexts[] = {"Depth 12.4 m",  "Speed 5.2 kn", "Water 14.8 C",  "N 45 30.000'",
                                         "W 093 15.500'", "Heading 271",  "Trip 12.75 km", "Time 10:42"};
    const POINT panel = {0, 0};
    G_BOX_vDrawFilledAlpha(b, 0x0000, &panel, 160, 480, 160);
    for (U32 i = 0; i < sizeof kTexts / sizeof kTexts[0]; i++) {
        POINT at = {6, 450 - (PIXEL)(i * 56)};
        G_TRUETYPE_vPut(b, kTexts[i], &at, 0xFFFF, 17, 1);
    }
}

void drawMenu(BITMAP* b, WINDOW_SPECIFICATION_POINTER) {
    const POINT box = {260, 60};
    G_BOX_vDraw(b, 0xFFFF, &box, 400, 360);
    const POINT inside = {261, 61};
    G_BOX_vDrawFilled(b, 0x18C3, &inside, 398, 358);
    for (PIXEL row = 0; row < 6; row++) {
        POINT at = {270, 70 + row * 58};
        G_BOX_vDraw(b, 0xFD20, &at, 380, 50);
        POINT text = {282, 100 + row * 58};
        G_TRUETYPE_vPut(b, "Backlight", &text, 0xFFFF, 17, 1);
    }
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // The headless display stand-in in a folder of its own, unless another benchmark set it up.
    if (frame_buffer_fd != 1) {
        setenv("TESSIX_ROOT", tessix_bench::processTempDir("tessix_bench_").c_str(), 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        unsetenv("TESSIX_SCREENSHOT");
        DD_LCD_vInit();
        if (frame_buffer_fd != 1) abort();
    }
    if (!G_TRUETYPE_bInit()) abort();
    // The registry is filled directly, as the view task would from the registration mail.
    const struct {
        LAYER_ID layer;
        LAYER_ID whereUsed;
        DRAW_FUNCTION* draw;
    } kRegistered[kLayers] = {{CHART_VIEW_PRIORITY, USED_BY_NONE, drawChart},
                              {INFO_CHART_LAYER, CHART_VIEW_PRIORITY, drawDataBoxes},
                              {MAIN_MENU_LAYER, USED_BY_ALL, drawMenu}};
    for (const auto& r : kRegistered) {
        MSG_REGISTER_LAYER m = {};
        m.layer = r.layer;
        m.where_used = r.whereUsed;
        m.pDrawFunction = r.draw;
        m.eLocation = SPLIT_FULL_WINDOW;
        T_VIEW_vRegisterLayer(&m);
        if (!m.flag) abort();
    }
    T_VIEW_vUpdateView(CHART_VIEW_PRIORITY);
}

struct Page {
    std::vector<U8> from = std::vector<U8>(DD_LCD_SCREEN_BYTES, 0x5A);
    std::vector<U8> to = std::vector<U8>(DD_LCD_SCREEN_BYTES, 0);
    void copy() {
        memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
};

void BM_MemcpyViewPage(benchmark::State& state) {
    Page page;
    for (auto _ : state) page.copy();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)page.to.size());
}
BENCHMARK(BM_MemcpyViewPage);

// Lease a page, draw the view and its two overlays, flip. The counter is the cost of a frame in
// units of a memcpy of one page, measured in the same run.
void BM_ViewRefreshDrawingLayers(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    setUp();
    Page page;
    constexpr int kReferenceRounds = 150;
    page.copy();
    const auto r0 = Clock::now();
    for (int i = 0; i < kReferenceRounds; i++) page.copy();
    const double reference = std::chrono::duration<double>(Clock::now() - r0).count() / kReferenceRounds;

    const auto t0 = Clock::now();
    for (auto _ : state) {
        T_VIEW_vHandleRefreshDisplay();
        benchmark::ClobberMemory();
    }
    const double perFrame =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_memcpy_page"] = perFrame / reference;
}
BENCHMARK(BM_ViewRefreshDrawingLayers)->Unit(benchmark::kMicrosecond);

}  // namespace
