// The secondary, rotary and BA engines against what they are built on, timed in the same run: a
// 25-hour series at 15 minutes of a secondary tide station and of a secondary rotary station
// against the primary series of its reference (vs_reference_series: the reference's time over
// ours), and one BA height against a plain double-precision sum of its 20 constituents
// (vs_double_sum). A secondary series finds its reference's twelve extremes around the start
// before its first value; the reference's series has none to find.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "frame_timing.h"
#include "vectorkit/tc_ba.h"
#include "vectorkit/tc_rotary.h"

namespace tide_secondary_bench {
namespace {

constexpr ULONG kStart = 788000000;  // 2024-12-21
constexpr ULONG kStep = 900, kCount = 100;

// M2, S2, K1, O1, N2, K2, P1, Q1, M4 of a harbour.
std::vector<tide_component> harbour(double scale) {
    const struct {
        UINT16 row, amplitude, phase;
    } rows[] = {{0, 1400, 11000}, {1, 400, 15000}, {2, 300, 30000}, {3, 250, 28000}, {12, 280, 9000},
                {14, 110, 15500}, {11, 95, 29500}, {10, 50, 25000}, {19, 40, 4000}};
    std::vector<tide_component> c;
    for (const auto& r : rows) c.push_back({(fixed)r.phase, (UINT16)(r.amplitude * scale), r.row});
    return c;
}

void BM_SecondaryTideSeries(benchmark::State& state) {
    std::vector<tide_component> components = harbour(1.0);
    SECONDARY_TIDE_STATION s = {};
    s.Reference = {1500, (ULONG)components.size(), components.data(), 0, 0};
    s.HighTimeOffset = 1800;
    s.LowTimeOffset = -1200;
    s.HighHeightRatio = 0x14000;
    s.LowHeightRatio = 0xE000;
    s.HighHeightOffset = 60;
    s.LowHeightOffset = -30;
    fixed ratios[MAX_STATION_COMPONENTS];
    std::vector<SLONG> ours(kCount), reference(kCount);
    tessix_bench::againstReference(
        state, "vs_reference_series", [](int) {},
        [&](int i) {
            compute_secondary_tide_array(&s, kStart + 3607u * (ULONG)i, kStep, kCount, ours.data(), ratios);
            benchmark::DoNotOptimize(ours.data());
        },
        [&](int i) {
            compute_primary_tide_array(&s.Reference, kStart + 3607u * (ULONG)i, kStep, kCount,
                                       reference.data());
            benchmark::DoNotOptimize(reference.data());
        });
}
BENCHMARK(BM_SecondaryTideSeries)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SecondaryRotarySeries(benchmark::State& state) {
    std::vector<tide_component> a = harbour(0.8), b = harbour(0.3);
    for (auto& c : b) c.phase = fixed_add(c.phase, 0x4000);
    ROTARY_STATION r = {};
    r.AxisA.Harmonics = {100, (ULONG)a.size(), a.data(), 0, 0};
    r.AxisB.Harmonics = {0, (ULONG)b.size(), b.data(), 0, 0};
    r.MajorDirection = 2000;
    r.FloodDirection = 2000;
    r.EbbDirection = 12800;
    SECONDARY_CURRENT_STATION s = {};
    s.Reference = &r;
    s.FloodTimeOffset = 1500;
    s.EbbTimeOffset = -900;
    s.SlackFloodTimeOffset = 600;
    s.SlackEbbTimeOffset = -300;
    s.FloodSpeedRatio = 0x12000;
    s.EbbSpeedRatio = 0xC000;
    s.FloodDirection = 2500;
    s.EbbDirection = 13500;
    fixed ratios[2 * MAX_STATION_COMPONENTS];
    std::vector<ROTARY_VELOCITY> ours(kCount), reference(kCount);
    std::vector<ULONG> states(kCount);
    tessix_bench::againstReference(
        state, "vs_reference_series", [](int) {},
        [&](int i) {
            compute_secondary_rotary_array(&s, kStart + 3607u * (ULONG)i, kStep, kCount, ours.data(),
                                           states.data(), ratios);
            benchmark::DoNotOptimize(ours.data());
        },
        [&](int i) {
            compute_primary_rotary_array(&r, kStart + 3607u * (ULONG)i, kStep, kCount, reference.data());
            benchmark::DoNotOptimize(reference.data());
        });
}
BENCHMARK(BM_SecondaryRotarySeries)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BaHeight(benchmark::State& state) {
    BA_TIDE_PARAMS p = {};
    p.MeanLevel = 2500;
    p.M2 = {7282, 1200};
    p.S2 = {13653, 400};
    p.K1 = {36409, 150};
    p.O1 = {33678, 120};
    p.F4 = {5461, 120};
    p.F6 = {45511, 40};
    // The double sum's constants: the groups' amplitudes, speeds and phases.
    BA_GROUPS g;
    build_ba_groups(&g, &p);
    std::vector<double> amplitude, speed, phase;
    for (const HARMONIC_STATION* h : {&g.A, &g.B, &g.C})
        for (ULONG k = 0; k < h->Count; k++) {
            const CONSTITUENT& c = constituent_table[h->Components[k].index];
            amplitude.push_back(h->Components[k].amplitude);
            speed.push_back(2 * M_PI * std::ldexp(1.0, (int)c.Shift) / c.Period);
            phase.push_back(2 * M_PI * (c.V0 - h->Components[k].phase) / 65536.0);
        }
    tessix_bench::againstReference(
        state, "vs_double_sum", [](int) {},
        [&](int i) { benchmark::DoNotOptimize(ba_compute_primary_tide(&p, kStart + 997u * (ULONG)i)); },
        [&](int i) {
            double s = p.MeanLevel;
            const double t = kStart + 997.0 * i;
            for (size_t k = 0; k < amplitude.size(); k++)
                s += amplitude[k] * std::cos(speed[k] * t + phase[k]);
            benchmark::DoNotOptimize(s);
        });
}
BENCHMARK(BM_BaHeight)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tide_secondary_bench
