// The per-ping signal path after bottom detection: spike filter, decayed average and noise floor
// over one 4,000-sample ping, fish detection and merge, and resampling into an 800-row column.
// Each round is timed against a memcpy of the same 4,000 bytes in the same run, with warm caches
// and with the caches flushed before both.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <random>
#include <vector>

#include "sonar/s_filter.h"
#include "sonar/s_fresamp.h"
#include "sonar/s_pescal.h"

namespace {

constexpr U32 kSamples = 4000;
constexpr U32 kRows = 800;
// Touched one byte per 64, this makes 524,288 writes per flush.
constexpr size_t kFlushBytes = 32u << 20;

// The ping descriptor points into raw and tvg, so neither may be resized, and a copied PingPath
// would still point at the first one's buffers. Samples past kSamples stay 0.
struct PingPath {
    std::vector<U8> raw = std::vector<U8>(PING_MAX_SAMPLES, 0);
    std::vector<U8> previous = std::vector<U8>(PING_MAX_SAMPLES, 0);
    std::vector<U8> tvg = std::vector<U8>(PING_MAX_SAMPLES, 0);
    std::vector<U8> column = std::vector<U8>(kRows, 0);
    PING_DESCRIPTOR ping = {};
    FISH_TARGET_LIST accumulated = {};

    PingPath() {
        std::mt19937 rng(1);
        // Surface clutter, a water column of weak noise with a few fish, a bottom at 3,200.
        for (U32 i = 0; i < kSamples; i++) raw[i] = (U8)(i < 40 ? 230 : (rng() % 4 == 0 ? rng() % 30 : 0));
        // Each fish is 9 samples rising from 120 to 160 at k = 4 and falling back to 120. The
        // first starts at 400 and the last at 400 + 330 * 7 = 2710, clear of the bottom.
        for (U32 f = 0; f < 8; f++)
            for (U32 k = 0; k < 9; k++) raw[400 + 330 * f + k] = (U8)(120 + 10 * (k < 4 ? k : 8 - k));
        // Falls from 250 at sample 3200 to 250 - 799 / 4 = 51 at sample 3999, so the U8 never
        // wraps.
        for (U32 i = 3200; i < kSamples; i++) raw[i] = (U8)(250 - (i - 3200) / 4);
        memcpy(previous.data(), raw.data(), kSamples);
        ping.Beam = 1;
        ping.u8TransmitCycles = 16;
        ping.u32SamplePeriodMicroSeconds = 26;
        ping.u32NumberOfSamples = kSamples;
        ping.u32TransmitFrequencyHertz = 200000;
        // Repeats the bottom sample and the sample period set above, so the three must change
        // together. The integer product, 121,721,600, fits 32 bits and gives about 60.9 metres.
        ping.fDepthMetres = 3200 * 26 * 1463 * 5e-7f;
        ping.pu8RawSonarData = raw.data();
        ping.pu8TvgdData = tvg.data();
        S_FILTER_vInitExponentialAverageData();
    }

    // The first filter fills tvg from raw and previous, and the next two work on it in place. The
    // fish scan reaches its samples through the ping's pointers, so it has to follow them.
    void run() {
        S_FILTER_v2of2Filter(kSamples, raw.data(), previous.data(), tvg.data(), FALSE);
        S_FILTER_vGetExponentialAverageData(kSamples, 1, tvg.data(), tvg.data(), 4);
        S_FILTER_vNoiseRemoval(kSamples, raw.data(), tvg.data(), tvg.data(), 8);
        FISH_TARGET_LIST fish;
        S_PESCAL_vScanForFish(&fish, &ping, WATER_FRESH, 5);
        // Emptied each round, or the merge would start from the targets of the round before.
        accumulated.u8NumberOfTargets = 0;
        S_PESCAL_vMergeFishTargetLists(&accumulated, &fish);
        S_FRESAMPLE_vFastResample(tvg.data(), kSamples, kSamples, column.data(), kRows);
        benchmark::DoNotOptimize(column.data());
    }
};

// Writing to every 64-byte line of a buffer larger than the caches pushes other data out. An empty
// buffer does nothing.
void flushCaches(std::vector<U8>& junk) {
    for (size_t i = 0; i < junk.size(); i += 64) junk[i]++;
    benchmark::ClobberMemory();
}

void pingRounds(benchmark::State& state, bool cold) {
    using Clock = std::chrono::steady_clock;
    PingPath path;
    std::vector<U8> junk(cold ? kFlushBytes : 0, 1);
    std::vector<U8> src(kSamples, 3), dst(kSamples, 4);
    double pathSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        if (cold) flushCaches(junk);
        const auto t0 = Clock::now();
        path.run();
        const auto t1 = Clock::now();
        // The path has just refilled the caches, so the copy needs its own flush to start equally
        // cold.
        if (cold) flushCaches(junk);
        const auto t2 = Clock::now();
        memcpy(dst.data(), src.data(), kSamples);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        pathSeconds += each;
        copySeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    // A ratio of sums over all rounds, which evens out clock jitter on the very short copy; 0 if
    // the clock saw no time pass.
    state.counters["vs_memcpy_4000"] = copySeconds > 0 ? pathSeconds / copySeconds : 0;
    state.counters["fish"] = path.accumulated.u8NumberOfTargets;
}

void BM_SonarPing4000To800RowsWarm(benchmark::State& state) {
    pingRounds(state, false);
}
BENCHMARK(BM_SonarPing4000To800RowsWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SonarPing4000To800RowsCold(benchmark::State& state) {
    pingRounds(state, true);
}
// The two flushes per round lie outside the manual time, so a count chosen by the library from
// that time alone could run very long.
BENCHMARK(BM_SonarPing4000To800RowsCold)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
