#pragma once
// Runs benchmark code inside a runtime task, where the runtime knows the thread without a search.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "runtime/lsvc.h"

namespace bench {

// A task id the unit never starts; its entry is installed before the runtime starts.
constexpr TASK kBenchTask = 41;

struct TaskJob {
    std::function<void()> fn;
    std::mutex m;
    std::condition_variable cv;
    bool done = true;
};
inline TaskJob s_job;

inline void taskEntry() {
    s_job.fn();
    std::lock_guard<std::mutex> lock(s_job.m);
    s_job.done = true;
    s_job.cv.notify_all();
}

// Runs fn in the bench task (or the task given, whose entry is taskEntry too), or in this thread,
// and returns when it has.
inline void run(bool bInTask, std::function<void()> fn, TASK task = kBenchTask) {
    if (!bInTask) {
        fn();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s_job.m);
        s_job.fn = std::move(fn);
        s_job.done = false;
    }
    if (L_TASK_Start(task) != 0) abort();
    std::unique_lock<std::mutex> lock(s_job.m);
    s_job.cv.wait(lock, [] { return s_job.done; });
}

// Runs the timed loop of state in the bench task or in this thread, and before it the reference
// operation in the same thread; returns the loop's time per iteration over the reference's per call.
template <typename Ref, typename Body>
double ratioToReference(benchmark::State& state, bool bInTask, Ref&& reference, Body&& body) {
    using Clock = std::chrono::steady_clock;
    constexpr int kReferenceCalls = 50000;
    double ratio = 0;
    run(bInTask, [&] {
        // The best of a few rounds, so that a stall of the machine does not shrink the ratio.
        double refNs = 1e300;
        for (int round = 0; round < 6; round++) {
            auto r0 = Clock::now();
            for (int i = 0; i < kReferenceCalls; i++) reference();
            double ns = std::chrono::duration<double, std::nano>(Clock::now() - r0).count() / kReferenceCalls;
            if (round > 0 && ns < refNs) refNs = ns;  // round 0 warms up
        }
        auto t0 = Clock::now();
        for (auto _ : state) body();
        double ns =
            std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (double)state.iterations();
        ratio = ns / refNs;
    });
    return ratio;
}

}  // namespace bench
