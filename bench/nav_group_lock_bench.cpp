// "Select All and. . ." "Lock" of the waypoint manager over 1,000 shared waypoints filed in the root
// (the pause before each item and the busy notice's second pass on the test clock), beside adding
// the same records with the store's add alone.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>

#include <chrono>
#include <vector>

#include "bench_task.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"

namespace {

// Each iteration initialises the store again, adds the same 1,000 prepared records, files them in
// the root group, locks them all through the waypoint manager, then checks the outcome and empties
// the store. Adding and locking are timed apart with steady_clock, and the ratio is taken from
// their totals. The library's own time per iteration also takes in the initialisation and the
// adding, so only the counter singles out the lock.
constexpr int kLockWaypoints = 1000;

// x grows by 700 with each record, so no two share a position, while y repeats every 37 records:
// record 40 is wp0040 at x 1028000, y 5001950 (40 % 37 = 3, times 650).
std::vector<WAYPOINT> lockRecords() {
    std::vector<WAYPOINT> v;
    for (int i = 0; i < kLockWaypoints; i++) {
        WAYPOINT w = {};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.u32DateTime = 1000 + (U32)i;
        w.pt = {1000000 + i * 700, 5000000 + (i % 37) * 650};
        snprintf(w.sName, sizeof w.sName, "wp%04d", i);
        v.push_back(w);
    }
    return v;
}

void lockFreshStore() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
}

void BM_NavGroupLockAll(benchmark::State& state) {
    const std::vector<WAYPOINT> recs = lockRecords();
    double ratio = 0;
    bool locked = true;
    // In this thread, which then drives the test clock through its own waits.
    bench::run(false, [&] {
        L_CLOCK_vStartTestClock();
        using Clock = std::chrono::steady_clock;
        double addNs = 0, lockNs = 0;
        for (auto _ : state) {
            lockFreshStore();
            auto t0 = Clock::now();
            std::vector<U16> slots;
            // w is a copy, so whatever the add writes into it, recs is unchanged for the next
            // iteration.
            for (WAYPOINT w : recs) slots.push_back(T_NAV_nAddWaypoint(&w, TRUE));
            addNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            state.PauseTiming();
            const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
            T_NAV_GROUP_DATA_bAddLinks(root, slots.data(), (U32)slots.size());
            state.ResumeTiming();
            t0 = Clock::now();
            T_NAV_GROUP_vSelectAllAndLock(0);
            lockNs += std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
            state.PauseTiming();
            T_NAV_GROUP_bEnterGroup(root, NAV_NO_INDEX);
            for (U16 i = 0; i < NAV_GROUP_S().u16ListCount; i++) {
                const WAYPOINT* w = T_NAV_GROUP_pWaypoint(NAV_GROUP_S().au16ListIDs[i]);
                locked = locked && w && w->bWpNotShared;
            }
            // The loop above passes on an empty or short list, so the count is checked as well.
            // Once false, locked stays false through the later iterations.
            locked = locked && NAV_GROUP_S().u16ListCount == kLockWaypoints;
            T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
            state.ResumeTiming();
        }
        ratio = addNs > 0 ? lockNs / addNs : 0;
        L_CLOCK_vStopTestClock();
    });
    if (!locked) state.SkipWithError("not every waypoint was locked");
    state.counters["vs_store_add"] = ratio;
}
BENCHMARK(BM_NavGroupLockAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
