// One full refresh of a view made of three full-screen layers, against copying three pages.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "platform/dd_lcd.h"
#include "view/t_view.h"

namespace {

// Three full-screen pictures that the layers copy into the frame.
BITMAP* s_pictures[3];

void copyPicture(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER w) {
    G_BMP_vCopyRegion(s_pictures[w->u32User], pBitmap, 0, 0, (U32)pBitmap->pixels_wide);
}

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // The headless display stand-in in a folder of its own, unless another benchmark set it up.
    if (frame_buffer_fd != 1) {
        char root[] = "/tmp/tessix_bench_XXXXXX";
        if (!mkdtemp(root)) abort();
        setenv("TESSIX_ROOT", root, 1);
        setenv("TESSIX_DISPLAY", "none", 1);
        unsetenv("TESSIX_SCREENSHOT");
        DD_LCD_vInit();
        if (frame_buffer_fd != 1) abort();
    }
    for (U32 i = 0; i < 3; i++) {
        s_pictures[i] = G_BUFFERS_pCreateFullScreenBitmap();
        G_BMP_vSet(s_pictures[i], (COLOR)(0x1234 * (i + 1)));
    }
    // The registry is filled directly, as the view task would from the registration mail.
    const struct {
        LAYER_ID layer;
        LAYER_ID whereUsed;
    } kLayers[3] = {{SONAR_VIEW_PRIORITY, USED_BY_NONE},
                    {INFO_SONAR_VIEW_LAYER, SONAR_VIEW_PRIORITY},
                    {MAIN_MENU_LAYER, USED_BY_ALL}};
    for (U32 i = 0; i < 3; i++) {
        MSG_REGISTER_LAYER m = {};
        m.layer = kLayers[i].layer;
        m.where_used = kLayers[i].whereUsed;
        m.pDrawFunction = copyPicture;
        m.user = i;
        m.eLocation = SPLIT_FULL_WINDOW;
        T_VIEW_vRegisterLayer(&m);
        if (!m.flag) abort();
    }
    T_VIEW_vUpdateView(SONAR_VIEW_PRIORITY);
}

void copyThreePages(BITMAP* page) {
    for (BITMAP* p : s_pictures) G_BMP_vCopyRegion(p, page, 0, 0, (U32)page->pixels_wide);
}

void BM_CopyThreePages(benchmark::State& state) {
    setUp();
    BITMAP* page = G_BUFFERS_pCreateFullScreenBitmap();
    for (auto _ : state) {
        copyThreePages(page);
        benchmark::ClobberMemory();
    }
    G_BUFFERS_vFreeFullScreenBitmap(page);
}
BENCHMARK(BM_CopyThreePages);

// Lease a page, draw the view and its two overlays, flip. The counter gives the cost in units of
// copying three pages (target: at most 5).
void BM_ViewRefreshThreeLayers(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    setUp();
    BITMAP* page = G_BUFFERS_pCreateFullScreenBitmap();
    constexpr int kBaselineRounds = 50;
    const auto b0 = Clock::now();
    for (int i = 0; i < kBaselineRounds; i++) copyThreePages(page);
    const double baseline = std::chrono::duration<double>(Clock::now() - b0).count() / kBaselineRounds;
    G_BUFFERS_vFreeFullScreenBitmap(page);

    const auto t0 = Clock::now();
    for (auto _ : state) {
        T_VIEW_vHandleRefreshDisplay();
        benchmark::ClobberMemory();
    }
    const double perFrame =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_three_copies"] = perFrame / baseline;
}
BENCHMARK(BM_ViewRefreshThreeLayers);

}  // namespace
