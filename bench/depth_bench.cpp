// Bottom detection per ping with the 2D lock (beam 1) and the imaging lock (beam 4), on the
// largest ping (89,000 samples) and a typical shallow one (4,000), with warm and cold caches.
// Counter vs_sum_pass: time per ping over one plain summing pass over the same samples, measured
// in the same run under the same cache condition.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "ping_generator.h"
#include "runtime/h_database.h"
#include "sonar/s_depth.h"

namespace {

using Clock = std::chrono::steady_clock;

// Larger than the last-level cache: writing it evicts the ping and the finder's state.
void evictCaches() {
    static std::vector<U8> s_big(64u << 20);
    static U8 s_round;
    s_round++;
    for (size_t i = 0; i < s_big.size(); i += 64) s_big[i] = s_round;
    benchmark::ClobberMemory();
}

U32 sumPass(const U8* p, U32 n) {
    U32 s = 0;
    for (U32 i = 0; i < n; i++) s += p[i];
    return s;
}

double secondsOf(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void findDepth(benchmark::State& state, BEAM beam, U32 samples, bool bCold) {
    H_DATABASE_vInit();
    S_DEPTH_vResetState();
    tessix_test::PingGenerator g(beam, samples, beam == 4 ? 455000 : 200000);
    g.clear(0);
    g.addNoise(11, 20, 100);
    const U32 bottom = samples * 3 / 5;
    g.addEcho(bottom, 120, 170);
    g.addEcho(bottom * 2 < samples ? bottom * 2 : samples - 200, 100, 120);
    U32 now = 1000;
    for (int k = 0; k < 30; k++, now += 100) {  // a locked bottom, as in a steady run
        g.setTime(now);
        S_DEPTH_u32FindDepth(g.ping(), 0, 0);
    }
    double finder = 0, reference = 0;
    for (auto _ : state) {
        g.setTime(now += 100);
        if (bCold) evictCaches();
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(S_DEPTH_u32FindDepth(g.ping(), 0, 0));
        const double s = secondsOf(t0);
        finder += s;
        state.SetIterationTime(s);
        if (bCold) evictCaches();
        t0 = Clock::now();
        benchmark::DoNotOptimize(sumPass(g.tvg(), samples));
        reference += secondsOf(t0);
    }
    if (reference > 0) state.counters["vs_sum_pass"] = finder / reference;
    state.SetItemsProcessed((int64_t)state.iterations() * samples);
}

void BM_BottomDetection2D(benchmark::State& state) {
    findDepth(state, 1, (U32)state.range(0), state.range(1) != 0);
}
BENCHMARK(BM_BottomDetection2D)
    ->ArgNames({"samples", "cold"})
    ->ArgsProduct({{4000, 89000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_BottomDetectionImaging(benchmark::State& state) {
    findDepth(state, 4, (U32)state.range(0), state.range(1) != 0);
}
BENCHMARK(BM_BottomDetectionImaging)
    ->ArgNames({"samples", "cold"})
    ->ArgsProduct({{4000, 89000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
