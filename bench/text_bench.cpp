// TrueType text: 1,000 glyphs of the 17-pixel face with warm caches (target: under 2 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"

namespace {

constexpr char kLine[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";  // 50 glyphs, no spaces
constexpr int kLines = 20;

void BM_Text1000Glyphs17(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    std::vector<U32> buffer(800 * 480 / 2);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data());
    POINT warm = {0, 100};
    G_STRING_vPut(&bmp, 0xFFFF, &warm, sans_size17_font_def_ptr, kLine);
    for (auto _ : state) {
        for (int i = 0; i < kLines; i++) {
            POINT at = {4, 20 + 22 * i};
            G_STRING_vPut(&bmp, 0xFFFF, &at, sans_size17_font_def_ptr, kLine);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kLines * 50);
}
BENCHMARK(BM_Text1000Glyphs17)->Unit(benchmark::kMicrosecond);

void BM_TextWidth1000Glyphs17(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    for (auto _ : state) {
        U32 w = 0;
        for (int i = 0; i < kLines; i++) w += G_STRING_u32GetWidth(sans_size17_font_def_ptr, kLine);
        benchmark::DoNotOptimize(w);
    }
    state.SetItemsProcessed((int64_t)state.iterations() * kLines * 50);
}
BENCHMARK(BM_TextWidth1000Glyphs17)->Unit(benchmark::kMicrosecond);

}  // namespace
