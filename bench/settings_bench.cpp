// The settings database's hot paths: an update that notifies three subscribed mailboxes, and a
// fetch.

#include <benchmark/benchmark.h>

#include <map>
#include <mutex>

#include "bench_task.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {

constexpr MBOX kBoxes[] = {M_DEVELOPMENT, M_DOWNRIGGER, M_BATHYMETRY};
constexpr FOURCHARID kKey = FCC("IBCH");

void fillStore() {
    H_DATABASE_vInit();
    // A store of about the system's size, so that chains are realistic.
    const char* d = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < 1300; i++)
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID("SICF"[i % 4], 'B', d[i / 36 % 36], d[i % 36]), (U32)i,
                                   P_NORMAL);
}

void drain(MBOX mbox) {
    while (MsgHeader* m = L_MBOX_Receive(mbox)) H_MEMORY_vDumpMail(m);
}

void BM_SettingsUpdateNotifyThree(benchmark::State& state) {
    fillStore();
    for (MBOX b : kBoxes) H_DATABASE_bRegisterForDataWithConditions(kKey, b, TRUE, FALSE, FALSE);
    U32 v = 0;
    for (auto _ : state) {
        H_DATABASE_bUpdateValueU32(kKey, ++v, P_NORMAL);
        // The subscribers' share of the traffic: take the notices out again.
        for (MBOX b : kBoxes) drain(b);
    }
}
BENCHMARK(BM_SettingsUpdateNotifyThree);

// A fetch of a key, against a read of a std::map of the same size under a std::mutex (counter
// vs_locked_map_read), in a task or a plain thread.
void BM_SettingsFetch(benchmark::State& state) {
    fillStore();
    H_DATABASE_bUpdateValueU32(kKey, 1, P_NORMAL);
    std::map<U32, U32> plain;
    for (U32 i = 0; i < 1300; i++) plain[i * 7919u] = i;
    plain[kKey] = 1;
    std::mutex plainMutex;
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    state.counters["vs_locked_map_read"] = bench::ratioToReference(
        state, state.range(0) != 0,
        [&] {
            std::lock_guard<std::mutex> lock(plainMutex);
            auto it = plain.find(kKey);
            benchmark::DoNotOptimize(v = it->second);
        },
        [&] {
            H_DATABASE_bFetchU32(kKey, &v, &bValid);
            benchmark::DoNotOptimize(v);
        });
}
BENCHMARK(BM_SettingsFetch)->ArgName("task")->Arg(0)->Arg(1);

}  // namespace
