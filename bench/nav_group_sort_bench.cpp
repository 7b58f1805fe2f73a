// The waypoint manager's six orders over a 3,000-entry listing (keys read from the store, sorted,
// the listing rewritten), each beside std::sort of the same keys read beforehand with the same
// comparisons. One group holds
// fewer than 3,000 items (group slots share the waypoint table), so the listing is the store's
// groups, routes and waypoints, some waypoints listed twice, as a search result may list them.

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <vector>

#include "base/gp_navig.h"
#include "bench_task.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "thread_clock.h"

namespace {

constexpr U32 kListed = 3000;
constexpr int kGroups = 100, kPerGroup = 25, kRoutes = 50, kRoutePoints = 20;

std::vector<U16> s_listing;

void need(bool ok, const char* what) {
    if (ok) return;
    fprintf(stderr, "nav_group_sort_bench: %s failed\n", what);
    abort();
}

U16 newGroup(int n) {
    GROUP_HEADER h = {};
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.u32DateTime = 100 + (U32)((n * 37) % kGroups);
    h.u16ParentIndex = NAV_NO_INDEX;
    h.u16FirstBodyIndex = NAV_NO_INDEX;
    snprintf(h.sName, sizeof h.sName, "Lake %d", (n * 61) % kGroups);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    return g != NAV_NO_INDEX && T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), g) ? g : NAV_NO_INDEX;
}

// Names, times, icons and places in no order, around a boat at 45 N 10 E.
void setUp() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    T_NAV_NVRAM_vInit();
    T_NAV_vInitTracksWaypointsRoutes();
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    POSITION p = {45.0, 10.0};
    POINT boat;
    nv_DegrToMeter(&p, &boat);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), boat.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), boat.x, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SUDS"), 3, P_NORMAL);
    s_listing.clear();
    std::vector<U16> waypoints;
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (int g = 0; g < kGroups; g++) {
        const U16 group = newGroup(g);
        need(group != NAV_NO_INDEX, "a group");
        s_listing.push_back(group);
        std::vector<U16> filed;
        for (int k = 0; k < kPerGroup; k++) {
            const int i = g * kPerGroup + k, m = (i * 7919) % (kGroups * kPerGroup);
            WAYPOINT w = {};
            w.u8Status = WPT_STATUS_WAYPOINT;
            w.u8Icon = (U8)(m % 83);
            w.u32DateTime = 1000 + (U32)m;
            w.pt = {boat.x + (m % 60) * 650 - 20000, boat.y + (m / 60) * 620 - 15000};
            snprintf(w.sName, sizeof w.sName, m % 2 ? "wp%04d" : "WP%04d", m);
            const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
            need(slot != NAV_NO_INDEX, "a waypoint");
            filed.push_back(slot);
        }
        need(T_NAV_GROUP_DATA_bAddLinks(group, filed.data(), (U32)filed.size()), "filing");
        waypoints.insert(waypoints.end(), filed.begin(), filed.end());
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    for (int r = 0; r < kRoutes; r++) {
        ROUTE route = {};
        route.u32DateTime = 5000 + (U32)((r * 13) % kRoutes);
        snprintf(route.sName, sizeof route.sName, "Route %d", (r * 29) % kRoutes);
        for (int k = 0; k < kRoutePoints; k++) route.anWaypoint[route.nCount++] = waypoints[(size_t)(r * 41 + k * 7) % waypoints.size()];
        // Stored by index: adds keep one route slot free as the zones' separator.
        need(T_NAV_bSaveRoute((U16)r, &route, FALSE), "a route");
        s_listing.push_back((U16)(NAV_LINK_ROUTE | r));
    }
    for (size_t i = 0; s_listing.size() < kListed; i++) s_listing.push_back(waypoints[(i * 13) % waypoints.size()]);
}

void tearDown() {
    T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
    s_listing.clear();
}

struct Store {
    Store() { setUp(); }
    ~Store() { tearDown(); }
};

// The plain reference: each entry's key as the order reads it (a group's farthest waypoint, a
// route's nearest, 40075004 for a route without waypoints; icons 200 and 201 for groups and routes),
// read before the timing, compared as the order compares them.
struct Key {
    std::array<char, NAV_GROUP_NAME_KEY> name{};
    U32 time = 0;
    float distance = 0;
    U8 icon = 0;
    U16 id = 0;
};

float distanceKey(U16 id) {
    double d = 0;
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
        T_NAV_GROUP_vCalDistance(w->pt.x, w->pt.y, &d);
    } else if (T_NAV_GROUP_pGroupHeader(id)) {
        T_NAV_GROUP_vCalGroupDistance(id, &d);
    } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
        float best = 40075004.0f;
        for (U32 i = 0; i < r->nCount; i++)
            if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(r->anWaypoint[i])) {
                double e = 0;
                T_NAV_GROUP_vCalDistance(w->pt.x, w->pt.y, &e);
                best = std::min(best, (float)e);
            }
        d = best;
    }
    return (float)d;
}

std::vector<Key> readKeys(SORTBY_ORDER order) {
    std::vector<Key> keys;
    for (U16 id : s_listing) {
        Key k;
        k.id = id;
        U32 size = 0;
        if (const char* n = T_NAV_GROUP_pcName(id, &size)) memcpy(k.name.data(), n, std::min<U32>(size, NAV_ROUTE_NAME_SIZE));
        if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
            k.time = w->u32DateTime;
            k.icon = w->u8Icon;
        } else if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) {
            k.time = g->u32DateTime;
            k.icon = 200;
        } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
            k.time = r->u32DateTime;
            k.icon = 201;
        }
        if (order == SORTBY_DISTANCE) k.distance = distanceKey(id);
        keys.push_back(k);
    }
    return keys;
}

// Z to A: descending by the names with A to Z folded, then by the first case difference.
bool foldedAfter(const Key& a, const Key& b) {
    int caseDiff = 0;
    for (size_t i = 0; i < a.name.size(); i++) {
        const int x = (U8)a.name[i], y = (U8)b.name[i];
        const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x, fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (fx != fy) return fx > fy;
        if (caseDiff == 0) caseDiff = x - y;
        if (x == 0) break;
    }
    return caseDiff > 0;
}

bool lessBy(SORTBY_ORDER order, const Key& a, const Key& b) {
    switch (order) {
        case SORTBY_ATOZ: return memcmp(a.name.data(), b.name.data(), a.name.size()) < 0;
        case SORTBY_ZTOA: return foldedAfter(a, b);
        case SORTBY_NEWEST: return a.time > b.time;
        case SORTBY_OLDEST: return a.time < b.time;
        case SORTBY_DISTANCE: return a.distance < b.distance;
        case SORTBY_ICON:
            return a.icon != b.icon ? a.icon > b.icon : memcmp(a.name.data(), b.name.data(), a.name.size()) < 0;
    }
    return false;
}

// Our sort (the listing put back first) and the reference's (its keys put back first) take turns,
// each timed alone; vs_std_sort is our total over the reference's. moveBoat, when set, runs before
// each of our sorts, untimed.
void timeSorts(benchmark::State& state, SORTBY_ORDER order, void (*moveBoat)(int)) {
    const std::vector<Key> keys = readKeys(order);
    std::vector<Key> work;
    NAV_GROUP_STATE& s = *T_NAV_GROUP_psState();
    double ours = 0, reference = 0;
    bench::run(true, [&] {
        // The thread's CPU time: the machine may be loaded, and both sorts are this thread's work.
        using tessix_bench::threadSeconds;
        int i = 0;
        for (auto _ : state) {
            std::copy(s_listing.begin(), s_listing.end(), s.au16ListIDs);
            s.u16ListCount = (U16)s_listing.size();
            if (moveBoat) moveBoat(i++);
            const double t0 = threadSeconds();
            T_NAV_GROUP_vSortByOrder(order);
            const double t1 = threadSeconds();
            benchmark::DoNotOptimize(s.au16ListIDs[0]);
            work = keys;
            const double t2 = threadSeconds();
            std::sort(work.begin(), work.end(), [order](const Key& a, const Key& b) { return lessBy(order, a, b); });
            const double t3 = threadSeconds();
            benchmark::DoNotOptimize(work.data());
            ours += t1 - t0;
            reference += t3 - t2;
            state.SetIterationTime(t1 - t0);
        }
    });
    state.counters["vs_std_sort"] = reference > 0 ? ours / reference : 0;
}

void BM_NavGroupSort(benchmark::State& state) {
    const Store store;
    timeSorts(state, (SORTBY_ORDER)state.range(0), nullptr);
}
// Fixed iterations: the store is built once per order (thousands of file writes), not once per
// round of the library's iteration search.
constexpr int kSorts = 400;
BENCHMARK(BM_NavGroupSort)
    ->ArgName("order")
    ->DenseRange(SORTBY_ATOZ, SORTBY_ICON)
    ->Iterations(kSorts)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The distance order when the boat has moved since the last sort, so that every distance is
// computed again: the cost of the first sort after a position fix.
void BM_NavGroupSortBoatMoved(benchmark::State& state) {
    const Store store;
    timeSorts(state, SORTBY_DISTANCE, [](int i) {
        S32 y = 0;
        H_DATABASE_bFetchS32(FCC("ILAT"), &y);
        H_DATABASE_bUpdateValueS32(FCC("ILAT"), y + (i % 2 ? -1 : 1), P_NORMAL);
    });
}
BENCHMARK(BM_NavGroupSortBoatMoved)->Iterations(kSorts)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
