// Runtime hot paths: a mailbox round trip between two tasks, and pool allocation.

#include <benchmark/benchmark.h>
#include <pthread.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "bench_task.h"
#include "runtime/lsvc.h"

namespace {

constexpr TASK kEchoTask = 40;
constexpr MBOX kRequest = M_KDEBUG, kReply = M_DUMMY;
constexpr SEMA kRequestSema = KDEBUGSEMA, kReplySema = KDEBUGSEMA2;

// Sends every message straight back.
void echoTask() {
    const SEMA wait[] = {kRequestSema, 0};
    for (;;) {
        L_SEMA_WaitMultiple(wait);
        while (MsgHeader* m = L_MBOX_Receive(kRequest)) L_MBOX_Send(kReply, m, MSG_PRIORITY_NORMAL, 0);
    }
}

void BM_MailboxRoundTrip(benchmark::State& state) {
    static std::atomic<bool> started{false};
    if (!started.exchange(true)) {
        L_MBOX_DefineSema(kRequest, kRequestSema);
        L_MBOX_DefineSema(kReply, kReplySema);
        L_TASK_Start(kEchoTask);
    }
    auto* msg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    msg->Cmd = CMD_ID_USER_TEST;
    for (auto _ : state) {
        L_MBOX_Send(kRequest, &msg->msghdr, MSG_PRIORITY_NORMAL, 0);
        L_SEMA_Wait(kReplySema);
        MsgHeader* back = L_MBOX_Receive(kReply);
        benchmark::DoNotOptimize(back);
    }
    H_MEMORY_vFree(msg);
}
BENCHMARK(BM_MailboxRoundTrip)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// Holds held blocks of the smallest class: one freed early lies below them, the other free ones lie
// scattered among them, as after a run of long-lived and short-lived blocks.
std::vector<void*> holdSmallBlocks(U32 held) {
    constexpr U32 kSmallBlocks = 4050;
    std::vector<void*> all, kept;
    for (U32 i = 0; i < kSmallBlocks && held; i++) all.push_back(H_MEMORY_pvMallocNoWait(40));
    const U32 freed = kSmallBlocks - held;
    for (U32 i = 0; i < all.size(); i++) {
        if (i == 0 || (U64)i * (freed - 1) / kSmallBlocks != (U64)(i + 1) * (freed - 1) / kSmallBlocks)
            H_MEMORY_vFree(all[i]);
        else
            kept.push_back(all[i]);
    }
    return kept;
}

// A message and its answer in flight: each iteration allocates a block while the one of the
// iteration before is still held, then frees that one, so the time is that of one allocation and
// one free; against the same with malloc and free of the size (counter vs_malloc_free), with some
// of the smallest class held, in a task or a plain thread.
void BM_PoolAllocateFree(benchmark::State& state) {
    const U32 size = (U32)state.range(0);
    std::vector<void*> held = holdSmallBlocks((U32)state.range(1));
    H_MEMORY_vFree(H_MEMORY_pvMalloc(size));
    void* previous = nullptr;
    void* previousPool = nullptr;
    state.counters["vs_malloc_free"] = bench::ratioToReference(
        state, state.range(2) != 0,
        [size, &previous] {
            void* p = malloc(size);
            benchmark::DoNotOptimize(p);
            free(previous);
            previous = p;
        },
        [size, &previousPool] {
            void* p = H_MEMORY_pvMalloc(size);
            benchmark::DoNotOptimize(p);
            if (previousPool) H_MEMORY_vFree(previousPool);
            previousPool = p;
        });
    free(previous);
    if (previousPool) H_MEMORY_vFree(previousPool);
    for (void* p : held) H_MEMORY_vFree(p);
}
BENCHMARK(BM_PoolAllocateFree)
    ->ArgNames({"bytes", "held", "task"})
    ->Args({40, 0, 0})
    ->Args({40, 0, 1})
    ->Args({40, 3000, 0})
    ->Args({40, 3000, 1})
    ->Args({1000, 0, 1});

// A runtime mutex locked and unlocked by a thread that is not a task (the benchmark's own), which
// finds its identity in a thread-local. The counter is the cost in units of a plain
// pthread_mutex_lock and unlock.
void BM_RuntimeMutexFromHelperThread(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    static pthread_mutex_t plain = PTHREAD_MUTEX_INITIALIZER;
    constexpr int kBaselineRounds = 1000000;
    const auto b0 = Clock::now();
    for (int i = 0; i < kBaselineRounds; i++) {
        pthread_mutex_lock(&plain);
        benchmark::ClobberMemory();
        pthread_mutex_unlock(&plain);
    }
    const double baseline = std::chrono::duration<double>(Clock::now() - b0).count() / kBaselineRounds;

    const auto t0 = Clock::now();
    for (auto _ : state) {
        L_MUTEX_Lock(RES_DATABASE);
        benchmark::ClobberMemory();
        L_MUTEX_Unlock(RES_DATABASE);
    }
    const double perLock =
        std::chrono::duration<double>(Clock::now() - t0).count() / (double)state.iterations();
    state.counters["vs_pthread_mutex"] = perLock / baseline;
}
BENCHMARK(BM_RuntimeMutexFromHelperThread);

}  // namespace

void BENCH_vInstallTaskEntries() {
    TaskParams[kEchoTask - 1].TParamStartFunction = echoTask;
    TaskParams[bench::kBenchTask - 1].TParamStartFunction = bench::taskEntry;
    // The fast map reads the chart with the view task's read recovery.
    TaskParams[VIEWTASK - 1].TParamStartFunction = bench::taskEntry;
}
