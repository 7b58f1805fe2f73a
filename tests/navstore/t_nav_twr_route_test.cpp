// The route store: adds, saves and deletes with their files and backup copies, the zone of a new
// route, lookups, the routes through a waypoint and the newest route starting at one.

#include <gtest/gtest.h>
#include <string.h>

#include "nav_store_fixture.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

using namespace navtest;

namespace {

// Adds two helpers to NavStore: copyOf snapshots one table slot and same compares two routes byte
// for byte. The tests use them to check that the table, the backup copy and the file stay in step.
class NavRoutes : public NavStore {
protected:
    static ROUTE copyOf(U16 i) {
        ROUTE r;
        T_NAV_vCopyRoute(i, &r);
        return r;
    }
    static bool same(const ROUTE& a, const ROUTE& b) { return memcmp(&a, &b, sizeof a) == 0; }
};

TEST_F(NavRoutes, AnAddStampsTheTimeAndWritesEvenAnEmptyNamedRoute) {
    H_DATABASE_bUpdateValueU32(FCC("IDTM"), 900, P_NORMAL);
    ROUTE r = makeRoute({}, "Empty", false, 0);
    const U16 i = T_NAV_u16RouteAdd(&r);
    ASSERT_NE(i, NAV_NO_INDEX);
    EXPECT_EQ(copyOf(i).u32DateTime, 900u);
    EXPECT_TRUE(exists("routes", i));
    EXPECT_TRUE(same(*T_NAV_pGetOldRoute(i), copyOf(i)));
}

// A route made before the receiver sent a date still gets one, or no group would file it and
// the next start would lose it: the unit's clock stands in.
TEST_F(NavRoutes, WithoutTheTimeARouteIsDatedByTheClock) {
    // Read before the adds as a lower bound: the clock may tick meanwhile, so an equality would
    // fail now and then.
    const U32 before = (U32)L_CLOCK_tGetWallTime();
    for (const bool points : {false, true}) {
        // The route with neither points nor name has nothing but its date to tell it from a free,
        // all-zero slot.
        ROUTE r = points ? makeRoute({1, 2}, "Points", false, 0) : makeRoute({}, "", false, 0);
        const U16 i = T_NAV_u16RouteAdd(&r);
        ASSERT_NE(i, NAV_NO_INDEX);
        EXPECT_GE(copyOf(i).u32DateTime, before) << points;
        EXPECT_TRUE(exists("routes", i)) << points;
    }
}

TEST_F(NavRoutes, RoutesWithMoreThanFiftyPointsAreRefused) {
    ROUTE r = makeRoute({1, 2}, "Long");
    // One more than the 50 points a route can hold. Both ways in must refuse it, and the refused
    // save must not leave a file for slot 3.
    r.nCount = 51;
    EXPECT_EQ(T_NAV_u16RouteAdd(&r), NAV_NO_INDEX);
    EXPECT_FALSE(T_NAV_bSaveRoute(3, &r, FALSE));
    EXPECT_FALSE(exists("routes", 3));
}

TEST_F(NavRoutes, TheLastSavedRouteKeyNamesANewRoute) {
    ROUTE r = makeRoute({1, 2}, "R");
    ::testing::internal::CaptureStdout();
    const U16 i = T_NAV_nAddRoute(&r);
    const std::string log = ::testing::internal::GetCapturedStdout();
    // This starts at 0, which is also the index expected for the first shared route, so the ASSERT
    // on the fetch is what shows that the key exists.
    U32 clrt = 0;
    ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("CLRT"), &clrt));
    EXPECT_EQ(clrt, i);
    EXPECT_NE(log.find("T_NAV_nAddRoute: CLRT updated to 0"), std::string::npos) << log;
}

TEST_F(NavRoutes, DeletingFreesTheSlotItsFileAndItsBackup) {
    ROUTE r = makeRoute({1, 2}, "R");
    const U16 i = T_NAV_u16RouteAdd(&r);
    EXPECT_TRUE(T_NAV_bDeleteRoute(i, FALSE));
    static const ROUTE kZero = {};
    EXPECT_TRUE(same(copyOf(i), kZero));
    EXPECT_TRUE(same(*T_NAV_pGetOldRoute(i), kZero));
    EXPECT_FALSE(exists("routes", i));
    EXPECT_FALSE(T_NAV_bDeleteRoute(i, FALSE)) << "free";
}

TEST_F(NavRoutes, AnEmptiedRouteDoesNotComeBackAfterARestart) {
    ROUTE r = makeRoute({1, 2}, "R");
    const U16 i = T_NAV_u16RouteAdd(&r);
    static const ROUTE kEmpty = {};
    // Saving an all-zero route succeeds and works as a delete: the file goes and the backup is
    // cleared.
    ASSERT_TRUE(T_NAV_bSaveRoute(i, &kEmpty, FALSE));
    EXPECT_FALSE(exists("routes", i));
    EXPECT_TRUE(same(*T_NAV_pGetOldRoute(i), kEmpty));
    vRestart();
    EXPECT_TRUE(same(copyOf(i), kEmpty));
}

TEST_F(NavRoutes, SavingWritesTheFileAndTheBackup) {
    ROUTE r = makeRoute({4, 5, 6}, "Saved", true, 77);
    // The caller picks the slot, and the route's own time 77 is kept; unlike an add, a save stamps
    // nothing here.
    ASSERT_TRUE(T_NAV_bSaveRoute(9, &r, FALSE));
    EXPECT_TRUE(same(copyOf(9), r));
    EXPECT_TRUE(same(*T_NAV_pGetOldRoute(9), r));
    const auto files = readFiles(data());
    EXPECT_EQ(files.at("routes/9").at("points"), "4,5,6");
}

// Routes share the table from the bottom and lock from the top, kept apart by the separator.
TEST_F(NavRoutes, ANewRouteNeverTakesTheSeparator) {
    ROUTE shared = makeRoute({1}, "S");
    ROUTE locked = makeRoute({1}, "L", true);
    // Shared routes fill 0 to 24 and locked ones 27 to 49, which leaves 25 and 26 free.
    for (U16 i = 0; i < 25; i++) T_NAV_bSaveRoute(i, &shared, FALSE);
    for (U16 i = 27; i < 50; i++) T_NAV_bSaveRoute(i, &locked, FALSE);
    // The statistics are recounted with RES_NAV_DATA held by the caller. The recount finds 24 as
    // the highest shared and 27 as the lowest locked index.
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    L_MUTEX_Unlock(RES_NAV_DATA);
    EXPECT_EQ(T_NAV_s16GetMaxShareRouteIndex(), 24);
    EXPECT_EQ(T_NAV_s16GetMinLockRouteIndex(), 27);
    // A locked route goes just below the lowest locked one, 27 - 1 = 26. Then only 25 is free, and
    // neither zone may have it.
    EXPECT_EQ(T_NAV_u16RouteAdd(&locked), 26);
    EXPECT_EQ(T_NAV_u16RouteAdd(&locked), NAV_NO_INDEX) << "25 is the separator";
    EXPECT_EQ(T_NAV_u16RouteAdd(&shared), NAV_NO_INDEX);
    EXPECT_EQ(copyOf(25).u32DateTime, 0u);
}

TEST_F(NavRoutes, WithTheSeparatorOffRoutesFillFromEitherEnd) {
    T_NAV_TWR_bDisableShareLockSeperator(TRUE);
    ROUTE locked = makeRoute({1}, "L", true);
    // Locked routes count down from 49 to 0, through slot 25 as well, so all 50 fit and the next
    // add is refused.
    for (int n = 0; n < 50; n++) ASSERT_EQ(T_NAV_u16RouteAdd(&locked), 49 - n);
    EXPECT_EQ(T_NAV_u16RouteAdd(&locked), NAV_NO_INDEX);
}

TEST_F(NavRoutes, LookupsCompareWhatTheirNamesSay) {
    // The two differ only in name, so the full lookup gives 7 while the lookup by points stops at
    // the lower slot, 2.
    ROUTE a = makeRoute({3, 4, 5}, "Alpha");
    ROUTE b = makeRoute({3, 4, 5}, "Beta");
    T_NAV_bSaveRoute(2, &a, FALSE);
    T_NAV_bSaveRoute(7, &b, FALSE);
    EXPECT_EQ(T_NAV_u16FindRoute(&b), 7);
    EXPECT_EQ(T_NAV_u16FindRouteByPts(&b), 2) << "the points alone";
    ROUTE locked = b;
    locked.bRtNotShared = 1;
    EXPECT_EQ(T_NAV_u16FindRoute(&locked), NAV_NO_INDEX);
    ROUTE hidden = b;
    hidden.bHide = 1;
    EXPECT_EQ(T_NAV_u16FindRoute(&hidden), 7) << "hiding is not identity";
    ROUTE shorter = makeRoute({3, 4}, "Alpha");
    // With 3,4 as the second route the two points match and 5 is not looked at; with 3,4,5 second,
    // the third point has no match.
    EXPECT_TRUE(T_NAV_bCompareRoutes1(&a, &shorter)) << "over the second route's points";
    EXPECT_FALSE(T_NAV_bCompareRoutes1(&shorter, &a));
    EXPECT_TRUE(T_NAV_bWaypointUsedInRoute(5, &a));
    EXPECT_FALSE(T_NAV_bWaypointUsedInRoute(6, &a));
    EXPECT_TRUE(T_NAV_bWaypointUsedInSavedRoute(4));
    EXPECT_FALSE(T_NAV_bWaypointUsedInSavedRoute(6));
}

TEST_F(NavRoutes, ARouteOfADataSpaceMatchesByTheContentOfItsPoints) {
    WAYPOINT w1 = makeWaypoint(WPT_STATUS_WAYPOINT, 10, 10, "One");
    WAYPOINT w2 = makeWaypoint(WPT_STATUS_WAYPOINT, 20, 20, "Two");
    const U16 s1 = T_NAV_nAddWaypoint(&w1, TRUE), s2 = T_NAV_nAddWaypoint(&w2, TRUE);
    ROUTE local = makeRoute({s1, s2}, "Trip");
    T_NAV_bSaveRoute(4, &local, FALSE);
    // The same waypoints at other slots of a space of their own.
    WAYPOINT space[3] = {w2, w1, w1};
    // The space holds Two, One, One, so the remote points 1,0 read One, Two, the same as the
    // stored route's s1,s2.
    space[0].u8Status = space[1].u8Status = WPT_STATUS_WAYPOINT;
    NAV_DATA_SPACE ds = {space, nullptr, nullptr, 3, 0, 0};
    ROUTE remote = makeRoute({1, 0}, "Trip");
    EXPECT_EQ(T_NAV_u16FindRouteEx(&remote, &ds), 4);
    remote.bRtNotShared = 1;
    EXPECT_EQ(T_NAV_u16FindRouteEx(&remote, &ds), 4) << "the zone is not compared";
    ROUTE swapped = makeRoute({0, 1}, "Trip");
    EXPECT_EQ(T_NAV_u16FindRouteEx(&swapped, &ds), NAV_NO_INDEX);
    ROUTE outside = makeRoute({1, 3}, "Trip");
    EXPECT_EQ(T_NAV_u16FindRouteEx(&outside, &ds), NAV_NO_INDEX) << "slot 3 is beyond the space";
    EXPECT_TRUE(T_NAV_bCompareRoutesEX(&local, &local, nullptr));
}

TEST_F(NavRoutes, TheFiveNewestRoutesThroughAWaypointComeFirst) {
    // Seven routes through waypoint 9 in index order with these times; one route elsewhere.
    const U32 times[] = {30, 70, 10, 60, 50, 40, 20};
    // By time, the routes through 9 rank 1 (70), 3 (60), 4 (50), 5 (40), so the result must come
    // from the times and not the index order.
    for (U16 i = 0; i < 7; i++) {
        ROUTE r = makeRoute({1, 9, 2}, "R", false, times[i]);
        T_NAV_bSaveRoute(i, &r, FALSE);
    }
    ROUTE other = makeRoute({1, 2}, "O", false, 99);
    T_NAV_bSaveRoute(7, &other, FALSE);
    S32 list[5];
    EXPECT_EQ(T_NAV_vGetRoutesUsingWaypoint(9, list), 5);
    EXPECT_EQ(std::vector<S32>(list, list + 4), (std::vector<S32>{1, 3, 4, 5})) << "the four newest";
    EXPECT_EQ(list[4], 6) << "the last one not newer than the fourth";
    EXPECT_EQ(T_NAV_vGetRoutesUsingWaypoint(3, list), 0);
    EXPECT_EQ(list[0], -1);
}

TEST_F(NavRoutes, TheNewestVisibleRouteStartingAtAWaypointGivesItsName) {
    struct {
        U16 index;
        U16 first;
        U32 time;
        bool hidden;
        const char* name;
    } const routes[] = {
        {3, 8, 50, false, "Older"}, {5, 8, 80, false, "TWENTY-CHARS-LONG-NA"}, {6, 8, 80, false, "Same"},
        {7, 8, 99, true, "Hidden"}, {8, 9, 120, false, "Elsewhere"},
    };
    for (const auto& k : routes) {
        ROUTE r = makeRoute({k.first, 1}, k.name, false, k.time);
        r.bHide = k.hidden;
        T_NAV_bSaveRoute(k.index, &r, FALSE);
    }
    // Route 7 is newer but hidden and route 8 starts at 9, which leaves 5 and 6 tied at 80.
    EXPECT_EQ(T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(8), 5) << "equal times: the lower index";
    // Twenty bytes hold the full name with no room for a terminator, hence the explicit length
    // when the string is built.
    char name[20];
    ASSERT_TRUE(T_NAV_TWR_bGetNameOfLastRouteStartingAt(8, name));
    EXPECT_EQ(std::string(name, 20), "TWENTY-CHARS-LONG-NA");
    EXPECT_EQ(T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(NAV_NO_INDEX), -1);
    // Free route slots hold zero points; they start nowhere.
    EXPECT_EQ(T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(0), -1);
    EXPECT_FALSE(T_NAV_TWR_bGetNameOfLastRouteStartingAt(0, name));
}

TEST_F(NavRoutes, RoutesAreListedByNameWholeNamesCompared) {
    // The two long names differ only in their twentieth character; a comparison that stopped
    // earlier could not put NA before NB.
    const char* names[] = {"TWENTY-CHARS-LONG-NB", "Able", "TWENTY-CHARS-LONG-NA", "Zed"};
    for (U16 i = 0; i < 4; i++) {
        ROUTE r = makeRoute({1}, names[i]);
        T_NAV_bSaveRoute((U16)(i * 3), &r, FALSE);
    }
    S32 n = 0;
    U16 order[MAX_ROUTES];
    T_NAV_vGetRoutes(&n, order);
    EXPECT_EQ(std::vector<U16>(order, order + n), (std::vector<U16>{3, 6, 0, 9}));
    // One past the highest used index: slots 0, 3, 6 and 9 are taken, so 10.
    EXPECT_EQ(T_NAV_TWR_u16GetMaxUsedRoute(), 10);
}

}  // namespace
