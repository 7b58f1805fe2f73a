// Sorted lists of the navigation screens: waypoints with man-overboard ones first, the mixed
// list of waypoints and route ends, and the names, times and distances of its entries.

#include <gtest/gtest.h>
#include <string.h>

#include "base/gp_navig.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

using namespace navtest;

namespace {

// Adds waypoints through the store and turns its sorted lists into vectors and short strings, so
// that each test compares a whole list at once.
class NavSort : public NavStore {
protected:
    static U16 add(U8 status, const char* name, U32 time, POINT pt = {0, 0}, U8 icon = 3) {
        WAYPOINT w = makeWaypoint(status, pt.x, pt.y, name, false, time);
        w.u8Icon = icon;
        // TRUE adds as an import, so the given names go in as they are.
        return T_NAV_nAddWaypoint(&w, TRUE);
    }
    static std::vector<U16> sorted(NAV_WPT_SORT_ORDER order, BOOLEAN temporary = FALSE) {
        S32 n = 0;
        std::vector<U16> slots(MAX_WAYPOINTS);
        T_NAV_vGetSortedWaypoints(order, &n, slots.data(), temporary);
        slots.resize((size_t)n);
        return slots;
    }
    // The mixed list as "w<slot>" and "r<index>[s|e]" entries.
    static std::string points(NAV_WPT_SORT_ORDER order, BOOLEAN startEnd, BOOLEAN temporary = FALSE) {
        S32 n = 0;
        // Room for 3000 waypoints and two entries for each of the 50 routes.
        std::vector<ST_POINT_TYPE_INDEX> list(3100);
        T_NAV_vGetSortedPointsList(order, &n, list.data(), temporary, FALSE, FALSE, startEnd);
        std::string out;
        for (S32 i = 0; i < n; i++) {
            const ST_POINT_TYPE_INDEX& e = list[(size_t)i];
            out += (i ? " " : "") + std::string(e.nType ? "r" : "w") + std::to_string(e.nIndex) +
                   (e.nRouteStartEnd == 1   ? "s"
                    : e.nRouteStartEnd == 2 ? "e"
                                            : "");
        }
        return out;
    }
    static POINT at(double lat, double lon) {
        POSITION p = {lat, lon};
        POINT pt;
        nv_DegrToMeter(&p, &pt);
        return pt;
    }
};

TEST_F(NavSort, ManOverboardComesFirstThenEachPartInItsOrder) {
    const U16 a = add(WPT_STATUS_WAYPOINT, "Cod", 10);
    const U16 m1 = add(WPT_STATUS_MOB, "Zed", 5);
    const U16 b = add(WPT_STATUS_WAYPOINT, "Bass", 30);
    const U16 m2 = add(WPT_STATUS_MOB, "Ann", 7);
    const U16 c = add(WPT_STATUS_WAYPOINT, "Pike", 20);
    const U16 t = add(WPT_STATUS_TEMPORARY, "Aaa", 99);
    // The man-overboard pair comes first, newest first (7, 5), then the others at 30, 20, 10. The
    // temporary waypoint is left out although its 99 is the newest.
    EXPECT_EQ(sorted(NAV_WPT_SORT_BY_TIME), (std::vector<U16>{m2, m1, b, c, a}));
    EXPECT_EQ(sorted(NAV_WPT_SORT_BY_NAME), (std::vector<U16>{m2, m1, b, a, c}));
    EXPECT_EQ(sorted(NAV_WPT_SORT_BY_ROUTES), (std::vector<U16>{m2, m1, b, a, c}))
        << "other orders sort by name";
    // With temporary waypoints wanted, Aaa sorts among the ordinary ones by name, still behind
    // both man-overboard entries.
    EXPECT_EQ(sorted(NAV_WPT_SORT_BY_NAME, TRUE), (std::vector<U16>{m2, m1, t, b, a, c}));
}

TEST_F(NavSort, DistancesAreMeasuredFromTheBoat) {
    const U16 far = add(WPT_STATUS_WAYPOINT, "Far", 1, at(1.0, 1.0));
    const U16 near = add(WPT_STATUS_WAYPOINT, "Near", 1, at(0.1, 0.1));
    const U16 boat = add(WPT_STATUS_WAYPOINT, "Boat", 1, at(0.9, 0.95));
    EXPECT_EQ(sorted(NAV_WPT_SORT_BY_DISTANCE), (std::vector<U16>{near, boat, far}))
        << "from 0, 0 without a fix";
    const POINT fix = at(0.9, 0.9);
    // The keys take the position in metres, latitude from y and longitude from x.
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), fix.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), fix.x, P_NORMAL);
    // From 0.9, 0.9 Boat is 0.05 degrees away, Far about 0.14 and Near about 1.13, so the order
    // changes.
    EXPECT_EQ(sorted(NAV_WPT_SORT_BY_DISTANCE), (std::vector<U16>{boat, far, near}));
    ST_POINT_TYPE_INDEX e = {};
    e.nIndex = boat;
    // The distance is in nautical miles: 0.05 degrees times 60 minutes is 3.
    EXPECT_NEAR(T_NAV_dGetTwrPointDistance(&e), 3.0, 0.05) << "0.05 degrees of longitude near the equator";
}

TEST_F(NavSort, TheMixedListPutsARoutesStartBeforeItsEnd) {
    const U16 w0 = add(WPT_STATUS_WAYPOINT, "Mid", 50);
    // This icon makes the waypoint an anchoring point for the lists that filter by kind.
    const U16 w1 = add(WPT_STATUS_WAYPOINT, "Anchor", 40, {0, 0}, TORVANE_TALLEK_ICON);
    ROUTE r = makeRoute({w0, w1}, "Loop", false, 60);
    T_NAV_bSaveRoute(3, &r, FALSE);
    // Anchor, Loop, Mid by name. The route's two ends share its name, and its time of 60 below, so
    // the tie must resolve to start before end.
    EXPECT_EQ(points(NAV_WPT_SORT_BY_NAME, TRUE), "w1 r3s r3e w0");
    EXPECT_EQ(points(NAV_WPT_SORT_BY_NAME, FALSE), "w1 r3 w0");
    EXPECT_EQ(points(NAV_WPT_SORT_BY_TIME, TRUE), "r3s r3e w0 w1");
    EXPECT_EQ(points(NAV_WPT_SORT_BY_WAYPOINTS, TRUE), "w0") << "no routes, no anchoring points";
    EXPECT_EQ(points(NAV_WPT_SORT_BY_TALLEKS, TRUE), "w1");
    EXPECT_EQ(points(NAV_WPT_SORT_BY_ROUTES, TRUE), "r3s r3e") << "routes only";
    EXPECT_EQ(points(NAV_WPT_SORT_BY_WENDLES, TRUE), "");
    EXPECT_EQ(points((NAV_WPT_SORT_ORDER)9, TRUE), "");
    T_NAV_bDeleteWaypoint(w1, FALSE);
    EXPECT_EQ(points(NAV_WPT_SORT_BY_TALLEKS, TRUE), "") << "none left";
}

TEST_F(NavSort, EntriesGiveTheirNamesTimesAndPositions) {
    const U16 w0 = add(WPT_STATUS_WAYPOINT, "First", 50, {100, 200});
    const U16 w1 = add(WPT_STATUS_WAYPOINT, "Last", 40, {300, 400});
    ROUTE r = makeRoute({w0, w1}, "Loop", false, 60);
    T_NAV_bSaveRoute(3, &r, FALSE);
    ST_POINT_TYPE_INDEX e = {};
    e.nType = 1;
    e.nIndex = 3;
    e.nRouteStartEnd = 2;
    char name[24];
    T_NAV_vGetTwrPointName(&e, name, sizeof name, TRUE);
    EXPECT_STREQ(name, "Loop to end");
    // Eight bytes hold seven characters and the terminator, so the suffix is cut after "Loop to".
    T_NAV_vGetTwrPointName(&e, name, 8, TRUE);
    EXPECT_STREQ(name, "Loop to") << "cut at the buffer";
    e.nRouteStartEnd = 1;
    T_NAV_vGetTwrPointName(&e, name, sizeof name, TRUE);
    EXPECT_STREQ(name, "Loop to start");
    U32 time = 0;
    POINT pt = {};
    // The time is the route's own, 60, not that of a waypoint; the position is the first
    // waypoint's for a start and the last one's for an end.
    T_NAV_vGetTwrPointDateTime(&e, &time, &pt);
    EXPECT_EQ(time, 60u);
    EXPECT_EQ(pt.x, 100);
    e.nRouteStartEnd = 2;
    T_NAV_vGetTwrPointDateTime(&e, &time, &pt);
    EXPECT_EQ(pt.x, 300);
    // An unknown type must not leave the old text in name: it is logged, the name is emptied and
    // the distance is -1.
    e.nType = 5;
    ::testing::internal::CaptureStdout();
    T_NAV_vGetTwrPointName(&e, name, sizeof name, TRUE);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("WRONG TWR nType: 5"), std::string::npos);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(T_NAV_dGetTwrPointDistance(&e), -1.0);
}

TEST_F(NavSort, WideNamesCompareAsByteStrings) {
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 0, 0, "");
    // Each wide character starts with a zero byte, so a byte-string comparison sees two empty
    // names and answers 0, though B and A differ.
    memcpy(w.sName, "\0B\0B", 4);
    const U16 a = T_NAV_nAddWaypoint(&w, TRUE);
    memcpy(w.sName, "\0A\0A", 4);
    const U16 b = T_NAV_nAddWaypoint(&w, TRUE);
    // The comparator takes pointers to slot numbers, as qsort would hand them over.
    const U16 both[2] = {a, b};
    EXPECT_EQ(T_NAV_nCompareWaypointsByName(&both[0], &both[1]), 0) << "both end at their first byte";
}

}  // namespace
