// Page presents against a plain copy of one page; full-screen fills, which only write, against a
// plain memset of one page.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "platform/dd_lcd.h"
#include "unit_paths.h"

namespace {

constexpr size_t kPageBytes = 800 * 480 * 2;

// The display stand-in, headless, in a folder of its own so that no real device is touched.
void setUpDisplay() {
    static bool done = false;
    if (done) return;
    done = true;
    if (frame_buffer_fd == 1) return;  // another benchmark set it up
    setenv("TESSIX_ROOT", tessix_bench::processTempDir("tessix_bench_").c_str(), 1);
    setenv("TESSIX_DISPLAY", "none", 1);
    unsetenv("TESSIX_SCREENSHOT");
    DD_LCD_vInit();
    if (frame_buffer_fd != 1) abort();
}

void BM_MemcpyPage(benchmark::State& state) {
    std::vector<U8> a(kPageBytes, 1), b(kPageBytes, 2);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), kPageBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_MemcpyPage);

// Seconds of one memcpy of a page, measured now: the reference of the present benchmarks.
double memcpyPageSeconds() {
    using Clock = std::chrono::steady_clock;
    std::vector<U8> a(kPageBytes, 1), b(kPageBytes, 2);
    constexpr int kRounds = 50;
    memcpy(b.data(), a.data(), kPageBytes);
    const auto t0 = Clock::now();
    for (int i = 0; i < kRounds; i++) {
        memcpy(b.data(), a.data(), kPageBytes);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count() / kRounds;
}

// Runs the loop and reports its cost per iteration in units of a page memcpy.
template <typename Body>
void runAgainstMemcpy(benchmark::State& state, Body body) {
    using Clock = std::chrono::steady_clock;
    const double reference = memcpyPageSeconds();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        body();
        benchmark::ClobberMemory();
    }
    const double each = std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_memcpy_page"] = each / reference;
}

// A frame drawn off screen shown by a page flip. On a PC this is the memory stand-in, which pans
// without any vertical-sync wait (the unit's flip also sleeps 200 us and waits for the sync), so it
// measures the page bookkeeping only.
void BM_PresentPageFlipStandInNoVsync(benchmark::State& state) {
    setUpDisplay();
    runAgainstMemcpy(state, [] { DD_LCD_vDisplayScreen(DD_LCD_pu32GetDisplayBuffer()); });
}
BENCHMARK(BM_PresentPageFlipStandInNoVsync);

// A full-screen bitmap that is no page copied into the visible page.
void BM_PresentBitmapCopy(benchmark::State& state) {
    setUpDisplay();
    DD_LCD_vDisplayScreen(DD_LCD_pu32GetDisplayBuffer());
    std::vector<U32> screen(kPageBytes / 4, 0x12345678);
    runAgainstMemcpy(state, [&] { DD_LCD_vDisplayScreen(screen.data()); });
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_PresentBitmapCopy);

void BM_MemsetPage(benchmark::State& state) {
    std::vector<U8> b(kPageBytes, 2);
    U8 v = 0;
    for (auto _ : state) {
        memset(b.data(), v++, kPageBytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_MemsetPage);

// Seconds per call of f over n calls.
template <class F>
double secondsPerCall(int n, F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

// Times the fill and a memset of a page of the same size back to back and reports the fill's
// cost in memsets.
template <class F>
void vReportAgainstMemset(benchmark::State& state, F&& fill) {
    constexpr int kRounds = 200;
    std::vector<U8> page(kPageBytes, 1);
    U8 v = 0;
    const double own = secondsPerCall(kRounds, [&] {
        fill();
        benchmark::ClobberMemory();
    });
    const double reference = secondsPerCall(kRounds, [&] {
        memset(page.data(), v++, kPageBytes);
        benchmark::DoNotOptimize(page.data());
        benchmark::ClobberMemory();
    });
    state.counters["vs_memset_page"] = own / reference;
}

void BM_FillScreenSet(benchmark::State& state) {
    std::vector<U32> buffer(kPageBytes / 4);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data());
    COLOR c = 0;
    auto fill = [&] { G_BMP_vSet(&b, c++); };
    for (auto _ : state) {
        fill();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
    vReportAgainstMemset(state, fill);
}
BENCHMARK(BM_FillScreenSet);

void BM_FillScreenBox(benchmark::State& state) {
    std::vector<U32> buffer(kPageBytes / 4);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data());
    POINT origin = {0, 0};
    COLOR c = 0;
    auto fill = [&] { G_BOX_vDrawFilled(&b, c++, &origin, 800, 480); };
    for (auto _ : state) {
        fill();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
    vReportAgainstMemset(state, fill);
}
BENCHMARK(BM_FillScreenBox);

void BM_FillScreenBoxAlpha(benchmark::State& state) {
    std::vector<U32> buffer(kPageBytes / 4);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data());
    POINT origin = {0, 0};
    auto fill = [&] { G_BOX_vDrawFilledAlpha(&b, 0xF800, &origin, 800, 480, 128); };
    for (auto _ : state) {
        fill();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
    vReportAgainstMemset(state, fill);
}
BENCHMARK(BM_FillScreenBoxAlpha);

}  // namespace
