// TrueType text: 1,000 glyphs of the regular face at nominal size 17, which is a 23-pixel em,
// drawn from warm caches (target: under 2 ms) and from caches emptied before every round. The
// counter "vs_ft_render" is the time in units of FreeType itself loading and rendering the same
// glyphs with FT_Load_Char, measured in the same run.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"

// Times whole rounds of 20 identical 50-glyph lines, either drawn into an off-screen page or only
// measured for width. Each benchmark first initialises the font module, then takes a FreeType
// reference time, runs the work once untimed, and only then starts its own clock. The average
// round divided by the reference becomes the counter, so the figure depends less on the speed of
// the machine than the raw time does.
extern "C" const U8 tessix_font_regular[], tessix_font_regular_end[];

namespace {

using Clock = std::chrono::steady_clock;

// Its length is repeated as the literal 50 in the item counts below, so the two must change
// together.
constexpr char kLine[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";  // 50 glyphs, no spaces
constexpr int kLines = 20;
constexpr U32 kSize = 17;

const FONT_DEF* font() {
    return &sans_fonts[1][kSize];
}

// Seconds for one round of the 1,000 glyphs through FreeType alone, at the same em.
double referenceRound() {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return 0;
    double seconds = 0;
    if (FT_New_Memory_Face(lib, tessix_font_regular, (FT_Long)(tessix_font_regular_end - tessix_font_regular),
                           0, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, kSize * 60 / 44, kSize * 60 / 44) == 0) {
        constexpr int kRounds = 10;
        const auto t0 = Clock::now();
        for (int r = 0; r < kRounds; r++) {
            for (int i = 0; i < kLines; i++) {
                for (const char* p = kLine; *p; p++) {
                    FT_Load_Char(face, (FT_ULong)(unsigned char)*p, FT_LOAD_RENDER);
                    benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
                }
            }
        }
        seconds = std::chrono::duration<double>(Clock::now() - t0).count() / kRounds;
    }
    // Also releases the face, which belongs to the library, so there is no separate FT_Done_Face.
    FT_Done_FreeType(lib);
    return seconds;
}

struct Page {
    // Two 16-bit pixels share each U32, hence half of 800 * 480 elements.
    std::vector<U32> buffer = std::vector<U32>(800 * 480 / 2);
    BITMAP bmp;
    Page() { G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data()); }
    void drawLines() {
        for (int i = 0; i < kLines; i++) {
            // Lines start at y = 20 and end at 20 + 22 * 19 = 438, inside the 480 rows.
            POINT at = {4, 20 + 22 * i};
            G_STRING_vPut(&bmp, 0xFFFF, &at, font(), kLine);
        }
    }
};

void textRounds(benchmark::State& state, bool cold) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    const double reference = referenceRound();
    Page page;
    // Fills the caches before the clock starts, so the warm case never pays for the first
    // rendering.
    page.drawLines();
    const auto t0 = Clock::now();
    for (auto _ : state) {
        // The flush lies inside the timed loop, so its own cost counts towards the cold figure.
        if (cold) G_TRUETYPE_vFlushCaches();
        page.drawLines();
        benchmark::ClobberMemory();
    }
    const double perRound =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    if (reference > 0) state.counters["vs_ft_render"] = perRound / reference;
    state.SetItemsProcessed((int64_t)state.iterations() * kLines * 50);
}

void BM_Text1000GlyphsSize17Em23Warm(benchmark::State& state) {
    textRounds(state, false);
}
BENCHMARK(BM_Text1000GlyphsSize17Em23Warm)->Unit(benchmark::kMicrosecond);

void BM_Text1000GlyphsSize17Em23Cold(benchmark::State& state) {
    textRounds(state, true);
}
BENCHMARK(BM_Text1000GlyphsSize17Em23Cold)->Unit(benchmark::kMicrosecond);

void BM_TextWidth1000GlyphsSize17Em23(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    const double reference = referenceRound();
    G_STRING_u32GetWidth(font(), kLine);
    const auto t0 = Clock::now();
    for (auto _ : state) {
        U32 w = 0;
        for (int i = 0; i < kLines; i++) w += G_STRING_u32GetWidth(font(), kLine);
        benchmark::DoNotOptimize(w);
    }
    const double perRound =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    // The reference still renders every glyph, so this ratio sets measuring text against drawing
    // it.
    if (reference > 0) state.counters["vs_ft_render"] = perRound / reference;
    state.SetItemsProcessed((int64_t)state.iterations() * kLines * 50);
}
BENCHMARK(BM_TextWidth1000GlyphsSize17Em23)->Unit(benchmark::kMicrosecond);

}  // namespace
