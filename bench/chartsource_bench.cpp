// The chart-source drivers' per-pass work. The lake chart's 1024 x 768 palette image into RGB565
// against a plain loop through a 256-entry colour table over the same pixels (vs_table: the loop's
// time over ours; ms: ours). The engine driver's settings pass, every key read and every engine
// setter called (a setter that does nothing), against reading the same keys alone (keys_share: the
// reads' time over the pass's; 0.5 or more means the pass costs at most twice its reads).

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "chartsource/u_chart_generic_calls.h"
#include "chartsource/u_chart_generic_priv.h"
#include "runtime/h_database.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// A lake picture: depth bands a few dozen pixels wide, contour pixels between them.
void BM_PaletteToRGB565(benchmark::State& state) {
    constexpr int W = 1024, H = 768;
    std::vector<U8> image((size_t)W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const int d = ((x - 400) * (x - 400) + (y - 300) * (y - 300)) / 900;
            image[(size_t)y * W + x] = (U8)(d % 37 == 0 ? 255 : 16 + d % 200);
        }
    ClPalette palette{};
    palette.nColorCount = 256;
    for (int i = 0; i < 256; i++) palette.colors[i] = ClColor{(U8)(i * 5), (U8)(255 - i), (U8)(i * 3)};
    std::vector<U32> pixels((size_t)W * H / 2);
    BITMAP dest{};
    dest.pBuffer = pixels.data();
    dest.pixels_wide = dest.pixels_wide_full_screen = W;
    dest.pixels_high = dest.pixels_high_full_screen = H;
    dest.__u32PixelWidthOfBuffer = W;
    dest.__u32PixelHeightOfBuffer = H;
    const ClBitmap source{W, H, image.data()};
    std::vector<U16> plain((size_t)W * H);
    double ours = 0, table = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        U_CHART_GENERIC_vPaletteToRGB565(&source, &palette, &dest);
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        U16 colours[256];
        for (int i = 0; i < 256; i++) {
            const ClColor& c = palette.colors[i];
            colours[i] = (U16)(((c.ucRed & 0xF8) << 8) + ((c.ucGreen & 0xFC) << 3) + (c.ucBlue >> 3));
        }
        for (int y = 0; y < H; y++) {
            U16* row = &plain[(size_t)(H - 1 - y) * W];
            const U8* in = &image[(size_t)y * W];
            for (int x = 0; x < W; x++) row[x] = colours[in[x]];
        }
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        table += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["vs_table"] = ours > 0 ? table / ours : 0;
    state.counters["ms"] = state.iterations() ? ours * 1000.0 / (double)state.iterations() : 0;
}
BENCHMARK(BM_PaletteToRGB565)->UseManualTime()->Unit(benchmark::kMillisecond);

#define NOOP_SETTER(name, type) \
    void name(type) {}
namespace noop {
U_CHART_GENERIC_ENGINE_SETTERS(NOOP_SETTER)
BOOLEAN bSetVossartGPSTimeInSec(U32) {
    return TRUE;
}
}  // namespace noop

// The keys of one pass of the main chart in style 0, in the pass's order and read the same way.
const char* const kBooleans[] = {"SCTS", "SCYS", "SDH0", "SH10", "SH20", "SH30", "SH40", "SHP0", "SSDS", "SDS0",
                                 "SCL0", "SYA0", "SYB0", "SYC0", "SYD0", "SYE0", "SYF0", "SCSS", "SYI0", "SYJ0",
                                 "SZA0", "SYL0", "SYM0", "SYO0", "SYQ0", "SYR0", "SYS0", "SYT0", "SYU0", "SYV0",
                                 "SYW0", "SYX0", "SYZ0", "SDt0", "SDu0", "SFB0", "SHSR", "SOSR", "SSDJ"};
const char* const kU32s[] = {"SCCS", "SPAL", "IDTM", "SJ10", "SJ20", "SJ30", "SJ40", "SHC0", "SDY0",
                             "SDZ0", "SDy0", "SDv0", "SCDT", "SCSY", "SUDP", "SUSP"};
const char* const kFloats[] = {"SCLO", "SM10", "SX10", "SM20", "SX20", "SM30", "SX30", "SM40", "SX40", "SWH0",
                               "SDX0", "SDW0", "SDx0", "SDw0", "SYH0", "SYN0", "SRDS"};

FOURCHARID key(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

void BM_VossartSettingsPass(benchmark::State& state) {
    H_DATABASE_vInit();
    for (const char* k : kBooleans) H_DATABASE_bUpdateValueBoolean(key(k), TRUE, P_NORMAL);
    for (const char* k : kU32s) H_DATABASE_bUpdateValueU32(key(k), 1, P_NORMAL);
    for (const char* k : kFloats) H_DATABASE_bUpdateValueFloat(key(k), 2.5f, P_NORMAL);
    U_CHART_GENERIC_ENGINE_CALLS calls = U_CHART_GENERIC_rRealEngine();
#define NOOP_INIT(name, type) calls.name = &noop::name;
    U_CHART_GENERIC_ENGINE_SETTERS(NOOP_INIT)
    calls.bSetVossartGPSTimeInSec = &noop::bSetVossartGPSTimeInSec;
    U_CHART_GENERIC_vUseEngineCalls(&calls);
    double pass = 0, reads = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        U_CHART_GENERIC_vPassVossartSettings(FALSE);
        const auto t1 = Clock::now();
        BOOLEAN b = FALSE, valid = FALSE;
        U32 u = 0;
        float f = 0;
        for (const char* k : kBooleans) H_DATABASE_bFetchBoolean(key(k), &b);
        for (const char* k : kU32s) H_DATABASE_bFetchU32(key(k), &u, &valid);
        for (const char* k : kFloats) H_DATABASE_bFetchFloat(key(k), &f);
        benchmark::DoNotOptimize(b + u + f);
        const auto t2 = Clock::now();
        pass += seconds(t0, t1);
        reads += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    U_CHART_GENERIC_vUseEngineCalls(nullptr);
    state.counters["keys_share"] = pass > 0 ? reads / pass : 0;
}
BENCHMARK(BM_VossartSettingsPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
