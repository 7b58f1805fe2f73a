// The waypoint manager's searches over a full store (2,700 waypoints filed in 9 groups), each
// beside a plain loop over the same items read beforehand: the name search beside strcasestr over
// the same names, the distance search beside the same rhumb distances of the same points.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "bench_task.h"
#include "navscreens/t_nav_group_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"

namespace {

// setUp fills the store and keeps the same names and points in s_names and s_points, so the
// reference loops run over identical data without touching the store. Each benchmark first times
// its reference loop, then the manager's search, and reports search time over reference time. The
// reference's match count is also the expected length of the manager's result list, and a
// difference turns the run into an error.
constexpr int kGroups = 9, kPerGroup = 300;

POINT s_boat;
std::vector<std::string> s_names;
std::vector<POINT> s_points;

// Ends the process, so nothing is measured on a partly filled store.
void need(bool ok, const char* what) {
    if (ok) return;
    fprintf(stderr, "nav_group_search_bench: %s failed\n", what);
    abort();
}

void setUp() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    POSITION p = {45.0, 10.0};
    nv_DegrToMeter(&p, &s_boat);
    // ILAT takes y and ILON takes x, in the units of nv_DegrToMeter and not in degrees.
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), s_boat.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), s_boat.x, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SUDS"), 3, P_NORMAL);
    s_names.clear();
    s_points.clear();
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (int g = 0; g < kGroups; g++) {
        GROUP_HEADER h = {};
        h.u8Status = WPT_STATUS_GROUP_HEADER;
        h.u32DateTime = 100 + (U32)g;
        h.u16ParentIndex = NAV_NO_INDEX;
        h.u16FirstBodyIndex = NAV_NO_INDEX;
        snprintf(h.sName, sizeof h.sName, "Lake %d", g);
        const U16 group = T_NAV_GROUP_DATA_nNewGroup(&h);
        need(group != NAV_NO_INDEX && T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), group), "a group");
        std::vector<U16> filed;
        for (int k = 0; k < kPerGroup; k++) {
            // 7919 shares no factor with 2700, so m takes each value from 0 to 2699 once, in
            // scattered order: k = 1 and 2 of the first group give 2519 and 2338. Other group
            // sizes must keep that property or names and points repeat.
            const int m = ((g * kPerGroup + k) * 7919) % (kGroups * kPerGroup);
            WAYPOINT w = {};
            w.u8Status = WPT_STATUS_WAYPOINT;
            w.u8Icon = (U8)(m % 83);
            w.u32DateTime = 1000 + (U32)m;
            // 60 columns by 45 rows around the boat: m = 2519 is column 59, row 41, so 18350 in x
            // and 10420 in y from it.
            w.pt = {s_boat.x + (m % 60) * 650 - 20000, s_boat.y + (m / 60) * 620 - 15000};
            snprintf(w.sName, sizeof w.sName, m % 2 ? "wp%04d" : "Spot %04d", m);
            const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
            need(slot != NAV_NO_INDEX, "a waypoint");
            filed.push_back(slot);
            s_names.emplace_back(w.sName, strnlen(w.sName, sizeof w.sName));
            s_points.push_back(w.pt);
        }
        need(T_NAV_GROUP_DATA_bAddLinks(group, filed.data(), (U32)filed.size()), "filing");
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
}

// Ties the filled store to one call of a benchmark function. It must outlive the final count
// check, which reads the manager's list, so it is declared first and destroyed last.
struct Store {
    Store() { setUp(); }
    ~Store() {
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        s_names.clear();
        s_points.clear();
    }
};

// The reference's best time per call over a few rounds of calls.
template <typename F>
double referenceNs(int calls, F f) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int round = 0; round < 6; round++) {
        const auto t0 = Clock::now();
        for (int i = 0; i < calls; i++) f();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / calls;
        // Round 0 is a warm-up and is dropped. The lowest of the other five is kept, since
        // interruptions only add time.
        if (round > 0 && ns < best) best = ns;
    }
    return best;
}

void BM_NavGroupSearchByName(benchmark::State& state) {
    const Store store;
    SEARCHBYMODE form{};
    // Occurs only in the even-numbered names Spot 0700 to Spot 0798, so 50 matches are expected.
    strcpy(form.sName, "t 07");
    double ratio = 0;
    size_t found = 0;
    bench::run(true, [&] {
        const double refNs = referenceNs(40, [&] {
            // Starts from zero in each call, so found is the count of one pass and not of all the
            // repeats.
            size_t n = 0;
            for (const std::string& name : s_names) n += strcasestr(name.c_str(), form.sName) != nullptr;
            benchmark::DoNotOptimize(n);
            found = n;
        });
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        for (auto _ : state) {
            T_NAV_GROUP_eSearchbyFlag() = SEARCHBY_NAME;
            T_NAV_GROUP_vSearchData(&form, SEARCHBY_NAME);
            benchmark::DoNotOptimize(NAV_GROUP_S().u16ListCount);
        }
        // The search's mean per iteration over the reference's best round, so a disturbed run
        // raises the ratio.
        ratio = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (double)state.iterations() / refNs;
    });
    if (NAV_GROUP_S().u16ListCount != found) state.SkipWithError("the search and the reference disagree");
    state.counters["vs_strcasestr"] = ratio;
}
BENCHMARK(BM_NavGroupSearchByName)->Unit(benchmark::kMicrosecond);

void BM_NavGroupSearchByDistance(benchmark::State& state) {
    const Store store;
    SEARCHBYMODE form{};
    form.fDistanceMin = 0;
    form.fDistanceMax = 8;
    double ratio = 0;
    size_t found = 0;
    bench::run(true, [&] {
        const double refNs = referenceNs(20, [&] {
            size_t n = 0;
            for (const POINT& pt : s_points) {
                const double d = T_NAV_GROUP_dSearchDistance(s_boat, pt);
                // Both limits are included, and the distance comes from the manager's own
                // function, so the two counts can be compared exactly.
                n += d >= form.fDistanceMin && d <= form.fDistanceMax;
            }
            benchmark::DoNotOptimize(n);
            found = n;
        });
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        for (auto _ : state) {
            T_NAV_GROUP_eSearchbyFlag() = SEARCHBY_DISTANCE;
            T_NAV_GROUP_vSearchData(&form, SEARCHBY_DISTANCE);
            benchmark::DoNotOptimize(NAV_GROUP_S().u16ListCount);
        }
        ratio = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (double)state.iterations() / refNs;
    });
    // Compares the list left by the last search, by length only.
    if (NAV_GROUP_S().u16ListCount != found) state.SkipWithError("the search and the reference disagree");
    state.counters["vs_rhumb_loop"] = ratio;
}
BENCHMARK(BM_NavGroupSearchByDistance)->Unit(benchmark::kMicrosecond);

}  // namespace
