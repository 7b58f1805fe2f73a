// The fixed-point harmonic engine on a 37-constituent station (rows 0 to 36 with a harbour's
// amplitudes): one height (astronomy, terms and sum, as compute_primary_tide makes them), a day's
// four high and low waters, and a year of 6-minute heights, each warm and with the CPU caches
// flushed first (cold). The reference, timed in the same run, is a plain double-precision cosine
// sum of the same 37 amplitudes, speeds and phases at the same times: vs_double_sum is its time
// over ours.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "frame_timing.h"
#include "vectorkit/tc_primary.h"

namespace {

constexpr ULONG kStart = 788000000;  // 2024-12-21
constexpr ULONG kYear = 366 * 240;

struct Station {
    std::vector<tide_component> components;
    HARMONIC_STATION h = {};
    std::vector<double> amplitude, speed, phase;  // the double sum's constants, radians per second

    Station() {
        for (UINT16 row = 0; row < 37; row++) {
            const UINT16 a = row == 0 ? 1400 : row < 4 ? 300 : row < 16 ? 120 : 30;
            const fixed p = (fixed)((row * 40503u) & 0xFFFF);
            components.push_back({p, a, row});
            const CONSTITUENT& c = constituent_table[row];
            amplitude.push_back(a);
            speed.push_back(2 * M_PI * std::ldexp(1.0, (int)c.Shift) / c.Period);
            phase.push_back(2 * M_PI * (c.V0 - p) / 65536.0);
        }
        h.Datum = 1500;
        h.Count = (ULONG)components.size();
        h.Components = components.data();
    }
    double sum(double t) const {
        double s = h.Datum;
        for (size_t k = 0; k < amplitude.size(); k++) s += amplitude[k] * std::cos(speed[k] * t + phase[k]);
        return s;
    }
};

const Station& station() {
    static const Station s;
    return s;
}

using tessix_bench::Cold;

void BM_TideEngineHeight(benchmark::State& state) {
    const Station& s = station();
    Cold cold(state.range(0) != 0);
    tessix_bench::againstReference(
        state, "vs_double_sum", [&](int) { cold.flush(); },
        [&](int i) { benchmark::DoNotOptimize(compute_primary_tide(&s.h, kStart + 997u * (ULONG)i)); },
        [&](int i) { benchmark::DoNotOptimize(s.sum(kStart + 997.0 * i)); });
}
// Cold runs pay a 32 MB cache flush per iteration: a fixed count keeps them short.
BENCHMARK(BM_TideEngineHeight)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TideEngineHeight)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A day's extremes: four next_primary_tide searches, each from just after the last. The reference
// is the double sum at the 1440 minutes of the day, the least a minute-exact search by sampling
// would evaluate.
void BM_TideEngineDayExtremes(benchmark::State& state) {
    const Station& s = station();
    Cold cold(state.range(0) != 0);
    fixed ratios[MAX_STATION_COMPONENTS];
    tessix_bench::againstReference(
        state, "vs_double_sum", [&](int) { cold.flush(); },
        [&](int i) {
            TIDE_EVENT e = {0, kStart + 3607u * (ULONG)i};
            for (int k = 0; k < 4; k++) {
                next_primary_tide(&e, &s.h, e.Time + 60, ratios);
                benchmark::DoNotOptimize(e);
            }
        },
        [&](int i) {
            double total = 0;
            for (int m = 0; m < 1440; m++) total += s.sum(kStart + 3607.0 * i + 60.0 * m);
            benchmark::DoNotOptimize(total);
        });
}
BENCHMARK(BM_TideEngineDayExtremes)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TideEngineDayExtremes)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_TideEngineYearOfHeights(benchmark::State& state) {
    const Station& s = station();
    Cold cold(state.range(0) != 0);
    std::vector<SLONG> heights(kYear);
    std::vector<double> reference(kYear);
    tessix_bench::againstReference(
        state, "vs_double_sum", [&](int) { cold.flush(); },
        [&](int) {
            compute_primary_tide_array(&s.h, kStart, 360, kYear, heights.data());
            benchmark::DoNotOptimize(heights.data());
        },
        [&](int) {
            for (ULONG k = 0; k < kYear; k++) reference[k] = s.sum(kStart + 360.0 * k);
            benchmark::DoNotOptimize(reference.data());
        });
}
BENCHMARK(BM_TideEngineYearOfHeights)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
