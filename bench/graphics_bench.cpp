// Page presents and full-screen fills against a plain copy of one page.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "platform/dd_lcd.h"

namespace {

constexpr size_t kPageBytes = 800 * 480 * 2;

// The display stand-in, headless, in a folder of its own so that no real device is touched.
void setUpDisplay() {
    static bool done = false;
    if (done) return;
    done = true;
    char root[] = "/tmp/tessix_bench_XXXXXX";
    if (!mkdtemp(root)) abort();
    setenv("TESSIX_ROOT", root, 1);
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

// A frame drawn off screen shown by a page flip.
void BM_PresentPageFlip(benchmark::State& state) {
    setUpDisplay();
    for (auto _ : state) {
        U32* page = DD_LCD_pu32GetDisplayBuffer();
        DD_LCD_vDisplayScreen(page);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_PresentPageFlip);

// A full-screen bitmap that is no page copied into the visible page.
void BM_PresentBitmapCopy(benchmark::State& state) {
    setUpDisplay();
    DD_LCD_vDisplayScreen(DD_LCD_pu32GetDisplayBuffer());
    std::vector<U32> screen(kPageBytes / 4, 0x12345678);
    for (auto _ : state) {
        DD_LCD_vDisplayScreen(screen.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_PresentBitmapCopy);

void BM_FillScreenSet(benchmark::State& state) {
    std::vector<U32> buffer(kPageBytes / 4);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data());
    COLOR c = 0;
    for (auto _ : state) {
        G_BMP_vSet(&b, c++);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_FillScreenSet);

void BM_FillScreenBox(benchmark::State& state) {
    std::vector<U32> buffer(kPageBytes / 4);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data());
    POINT origin = {0, 0};
    COLOR c = 0;
    for (auto _ : state) {
        G_BOX_vDrawFilled(&b, c++, &origin, 800, 480);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_FillScreenBox);

void BM_FillScreenBoxAlpha(benchmark::State& state) {
    std::vector<U32> buffer(kPageBytes / 4);
    BITMAP b;
    G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data());
    POINT origin = {0, 0};
    for (auto _ : state) {
        G_BOX_vDrawFilledAlpha(&b, 0xF800, &origin, 800, 480, 128);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * kPageBytes);
}
BENCHMARK(BM_FillScreenBoxAlpha);

}  // namespace
