// The navigation actions a user repeats quickly, over a store of 3,000 waypoints: a held cursor
// key's repeat and a release with its waypoint search, each beside the store's nearest-waypoint
// search alone; and the start of travel along a 50-point route (ended again each time), beside 50
// writes of a settings key.

#include <benchmark/benchmark.h>

#include <vector>

#include "base/gp_navig.h"
#include "bench_task.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"

namespace {

POINT s_ptBoat;
std::vector<U16> s_slots;
U16 s_u16Route = NAV_NO_INDEX;

// Waypoints on a 60 by 50 grid 40 m apart around the boat (the table's group slots take the
// rest), a 50-point route through the first row, and the keys of a chart view with an active fix.
void setUp() {
    if (!s_slots.empty()) return;
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    POSITION p = {45.0, 10.0};
    nv_DegrToMeter(&p, &s_ptBoat);
    for (S32 i = 0; s_slots.size() < 2990 && i < 3000; i++) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.pt = POINT{s_ptBoat.x + 40 * (i % 60) - 1200, s_ptBoat.y + 40 * (i / 60) - 1000};
        const U16 slot = T_NAV_nAddWaypoint(&w, FALSE);
        if (slot == NAV_NO_INDEX) break;
        s_slots.push_back(slot);
    }
    ROUTE r{};
    for (U32 i = 0; i < MAX_ROUTE_POINTS; i++) r.anWaypoint[r.nCount++] = s_slots[i];
    s_u16Route = T_NAV_nAddRoute(&r);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), s_ptBoat.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), s_ptBoat.x, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0.0f, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), CHART_VIEW_PRIORITY, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_FULL_WINDOW, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ICPM"), 1 << 20, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SCOR"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("INIP"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("CCRT"), -1, P_NORMAL);
}

// The store is emptied after each benchmark: the store benchmarks that run after these in the
// same program need a data folder of their own making.
void tearDown() {
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    s_slots.clear();
    s_u16Route = NAV_NO_INDEX;
}

struct Store {
    Store() { setUp(); }
    ~Store() { tearDown(); }
};

void nearest() {
    S32 y = s_ptBoat.y, x = s_ptBoat.x;
    H_DATABASE_bFetchS32(FCC("ICLT"), &y);
    H_DATABASE_bFetchS32(FCC("ICLN"), &x);
    benchmark::DoNotOptimize(T_NAV_nFindNearbyWaypoint(POINT{x, y}, 10, 11));
}

void BM_NavCursorRepeat(benchmark::State& state) {
    const Store store;
    U32 n = 0;
    const double ratio = bench::ratioToReference(state, true, nearest, [&] {
        // A held key, north then back south, its repeat count climbing.
        n = n % 40 + 1;
        T_NAV_vHandleCursor((n / 20) % 2 ? CURSOR_SOUTH : CURSOR_NORTH, n % 20 + 1, KEY_DOWN);
    });
    state.counters["vs_nearest_search"] = ratio;
}
BENCHMARK(BM_NavCursorRepeat)->Unit(benchmark::kMicrosecond);

void BM_NavCursorReleaseWithSearch(benchmark::State& state) {
    const Store store;
    U32 n = 0;
    const double ratio = bench::ratioToReference(state, true, nearest, [&] {
        // A press and its release: the release looks for a waypoint to snap to.
        n++;
        T_NAV_vHandleCursor(n % 2 ? CURSOR_EAST : CURSOR_WEST, 1, KEY_DOWN);
        T_NAV_vHandleCursor(n % 2 ? CURSOR_EAST : CURSOR_WEST, 1, KEY_UP);
    });
    state.counters["vs_nearest_search"] = ratio;
}
BENCHMARK(BM_NavCursorReleaseWithSearch)->Unit(benchmark::kMicrosecond);

void BM_NavTravel50PointRoute(benchmark::State& state) {
    const Store store;
    const double ratio = bench::ratioToReference(
        state, true,
        [] {
            for (U32 i = 0; i < MAX_ROUTE_POINTS; i++) H_DATABASE_bUpdateValueU32(FCC("BNCH"), i, P_NORMAL);
        },
        [] {
            T_NAV_vTravelSavedRoute(s_u16Route, 0, FALSE);
            T_NAV_vEndNavigationNow();
        });
    state.counters["vs_50_key_writes"] = ratio;
}
BENCHMARK(BM_NavTravel50PointRoute)->Unit(benchmark::kMicrosecond);

}  // namespace
