#pragma once
// Times one frame against a memcpy of the same number of 16-bit pixels, both warm or both with the
// caches flushed first, so that a frame's cost reads as a ratio to the memory it covers; and any
// operation against a plain reference measured in the same run.

#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "runtime/types.h"

namespace tessix_bench {

constexpr size_t kFlushBytes = 32u << 20;

inline void flushCaches(std::vector<U8>& junk) {
    for (size_t i = 0; i < junk.size(); i += 64) junk[i]++;
    benchmark::ClobberMemory();
}

// A 32 MB buffer whose walk pushes everything else out of the CPU caches; empty when warm.
struct Cold {
    std::vector<U8> junk;
    explicit Cold(bool cold) : junk(cold ? kFlushBytes : 0, 1) {}
    void flush() {
        if (!junk.empty()) flushCaches(junk);
    }
};

// Runs frame() once per iteration as the manual time; returns the frames' total time over the
// copies' total time. When cold, coldToo() also runs, untimed, before each frame (caches of its own).
template <typename F, typename C = void (*)()>
double frameVsMemcpy(
    benchmark::State& state, bool cold, size_t pixels, F&& frame, C coldToo = [] {}) {
    using Clock = std::chrono::steady_clock;
    std::vector<U8> junk(cold ? kFlushBytes : 0, 1);
    std::vector<U16> src(pixels, 3), dst(pixels, 4);
    double frameSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        if (cold) {
            flushCaches(junk);
            coldToo();
        }
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        if (cold) flushCaches(junk);
        const auto t2 = Clock::now();
        memcpy(dst.data(), src.data(), dst.size() * sizeof dst[0]);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += each;
        copySeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    return copySeconds > 0 ? frameSeconds / copySeconds : 0;
}

inline double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Times ours(i) and ref(i) alternately, each after prepare(i) (untimed): our time is the
// iteration time, and the counter the reference's total over ours. Returns our total seconds.
// seconds() is the clock: the wall clock, or threadSeconds() where the work is the calling
// thread's alone and the machine may be loaded.
template <typename Prepare, typename Ours, typename Ref>
double againstReference(benchmark::State& state, const char* counter, Prepare&& prepare, Ours&& ours,
                        Ref&& ref, double (*seconds)() = steadySeconds) {
    double oursSeconds = 0, refSeconds = 0;
    int i = 0;
    for (auto _ : state) {
        prepare(i);
        const double t0 = seconds();
        ours(i);
        const double t1 = seconds();
        prepare(i);
        const double t2 = seconds();
        ref(i);
        const double t3 = seconds();
        const double each = t1 - t0;
        oursSeconds += each;
        refSeconds += t3 - t2;
        state.SetIterationTime(each);
        i++;
    }
    state.counters[counter] = oursSeconds > 0 ? refSeconds / oursSeconds : 0;
    return oursSeconds;
}

}  // namespace tessix_bench
