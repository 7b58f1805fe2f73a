// Shared and locked zones: where new waypoints and routes go, the margins at the separator, and
// the rebalancing that moves items when the zones come too close, with every link to a moved
// waypoint following it.

#include <gtest/gtest.h>
#include <string.h>

#include "nav_store_fixture.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"

using namespace navtest;

namespace {

class NavZones : public NavStore {
protected:
    // A waypoint put straight into a slot, as loaded from flash.
    static void put(U16 slot, bool locked, const char* name = "Z") {
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, slot, slot, name, locked);
        T_NAV_vSaveWaypoint(slot, &w, FALSE, FALSE);
    }
    static U16 add(bool locked, U8 status = WPT_STATUS_WAYPOINT) {
        WAYPOINT w = makeWaypoint(status, 1, 1, "N", locked);
        return T_NAV_nAddWaypoint(&w, TRUE);
    }
    static void statistics(BOOLEAN only) { T_NAV_TWR_vStatisticWaypointStore(only); }
    static void routeStatistics(BOOLEAN only) {
        L_MUTEX_LockWait(RES_NAV_DATA);
        T_NAV_TWR_vStatisticRouteStore(only);
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    // Files are frozen: for tests that fill the whole table in RAM.
    static void ramOnly() { H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL); }
    static U16 item(U16 bodySlot, int i) {
        GROUP_BODY b;
        memcpy(&b, T_NAV_pGetWaypoint(bodySlot), sizeof b);
        return b.u16Item[i];
    }
    static void putBody(U16 slot, std::initializer_list<U16> items) {
        GROUP_BODY b;
        memset(&b, 0xFF, sizeof b);
        b.u8Status = WPT_STATUS_GROUP_BODY;
        b.bWpNotShared = 1;
        int i = 0;
        for (U16 it : items) b.u16Item[i++] = it;
        memcpy(T_NAV_pGetWaypoint(slot), &b, sizeof b);
    }
};

TEST_F(NavZones, AnEmptyTableHasNoZones) {
    statistics(TRUE);
    EXPECT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), -1);
    EXPECT_EQ(T_NAV_s16GetMinLockWaypointIndex(), 2999);
    EXPECT_EQ(add(false), 0);
    EXPECT_EQ(add(true), 2998) << "2999 belongs to the root group's locked body";
    EXPECT_TRUE(T_NAV_vRoomForWptOrGroup(FALSE));
    EXPECT_TRUE(T_NAV_vRoomForWptOrGroup(TRUE));
}

TEST_F(NavZones, EachZoneGrowsFromItsEnd) {
    for (U16 i = 0; i < 10; i++) put(i, false);
    for (U16 i = 2990; i < 2999; i++) put(i, true);
    statistics(FALSE);
    EXPECT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 9);
    EXPECT_EQ(T_NAV_s16GetMinLockWaypointIndex(), 2990);
    EXPECT_EQ(add(false), 10);
    EXPECT_EQ(add(true), 2989);
}

TEST_F(NavZones, ZonesTenApartAreLeftAlone) {
    put(1490, false);
    put(1500, true);
    statistics(FALSE);
    EXPECT_EQ(T_NAV_pGetWaypoint(1500)->u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_EQ(T_NAV_s16GetMinLockWaypointIndex(), 1500);
}

TEST_F(NavZones, CloseZonesMoveTheLowestLockedWaypointToTheTopWithItsLinks) {
    put(1490, false);
    put(1499, true, "MOVED");
    put(1500, true);
    ROUTE r = makeRoute({1499, 1490, 1499}, "Via");
    T_NAV_bSaveRoute(7, &r, FALSE);
    putBody(2999, {1490, 1499});
    T_NAV_NVRAM_vSaveWaypoint(T_NAV_pGetWaypoint(2999), 2999, FALSE);
    H_DATABASE_bUpdateValueU32(FCC("ICWP"), 1490, P_NORMAL);

    statistics(FALSE);
    EXPECT_EQ(T_NAV_pGetWaypoint(1499)->u8Status, WPT_STATUS_FREE);
    EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(2998)->sName, "MOVED", 5), 0);
    EXPECT_EQ(T_NAV_s16GetMinLockWaypointIndex(), 1500);
    EXPECT_EQ(T_NAV_pGetRoute(7)->anWaypoint[0], 2998);
    EXPECT_EQ(T_NAV_pGetRoute(7)->anWaypoint[1], 1490);
    EXPECT_EQ(T_NAV_pGetRoute(7)->anWaypoint[2], 2998);
    EXPECT_EQ(item(2999, 0), 1490);
    EXPECT_EQ(item(2999, 1), 2998);

    // What the files say after a restart.
    const auto files = readFiles(data());
    EXPECT_EQ(files.count("wpts/1499"), 0u);
    EXPECT_EQ(files.at("wpts/2998").at("namehex").substr(0, 10), hexOf("MOVED", 5));
    EXPECT_EQ(files.at("routes/7").at("points"), "2998,1490,2998");
    EXPECT_EQ(files.at("wpts/2999").at("items"),
              "1490,2998,65535,65535,65535,65535,65535,65535,65535,65535,65535,65535");
}

// Rebalancing that runs out of room after a first move still takes the links of what moved.
TEST_F(NavZones, AnEarlyStopStillMovesTheLinksOfWhatMoved) {
    ramOnly();
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (U16 i = 0; i <= 1000; i++) put(i, false);
    for (U16 i = 1001; i <= 2997; i++) put(i, true);
    putBody(2999, {1001});
    ROUTE r = makeRoute({1001, 5}, "Via");
    T_NAV_bSaveRoute(0, &r, FALSE);
    statistics(FALSE);
    EXPECT_EQ(T_NAV_pGetWaypoint(1001)->u8Status, WPT_STATUS_FREE) << "the one move there was room for";
    EXPECT_EQ(T_NAV_pGetWaypoint(2998)->u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_EQ(T_NAV_pGetRoute(0)->anWaypoint[0], 2998);
    EXPECT_EQ(item(2999, 0), 2998);
    EXPECT_EQ(add(false), NAV_NO_INDEX) << "full";
}

TEST_F(NavZones, AManOverboardWaypointFitsWhereAWaypointDoesNot) {
    put(1492, false);
    put(1505, true);
    statistics(FALSE);  // separator 1498: a normal waypoint needs 6 slots of margin
    EXPECT_EQ(add(false), NAV_NO_INDEX);
    EXPECT_EQ(add(true), NAV_NO_INDEX);
    EXPECT_EQ(add(false, WPT_STATUS_MOB), 0);
    EXPECT_EQ(add(true, WPT_STATUS_MOB), 2998);
    EXPECT_EQ(T_NAV_pGetWaypoint(1505)->u8Status, WPT_STATUS_WAYPOINT) << "13 apart: nothing moved";
}

TEST_F(NavZones, WithTheSeparatorOffAFreeSlotZeroRefusesSharedAdds) {
    T_NAV_TWR_bDisableShareLockSeperator(TRUE);
    EXPECT_EQ(add(false), NAV_NO_INDEX);
    EXPECT_EQ(add(true), 2998);
    put(0, false);
    EXPECT_EQ(add(false), 1);
}

// Adds only look at the bounds the last statistics found; when those say full while slots are
// free, the zones are recomputed and the add goes on.
TEST_F(NavZones, AddsGoOnWhileSlotsAreFree) {
    ramOnly();
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (int n = 0; n < 2000; n++) ASSERT_NE(add(false), NAV_NO_INDEX) << n;
    for (int n = 0; n < 900; n++) ASSERT_NE(add(true), NAV_NO_INDEX) << n;
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 2900);
    EXPECT_LT(T_NAV_s16GetMaxShareWaypointIndex() + 9, T_NAV_s16GetMinLockWaypointIndex());
}

TEST_F(NavZones, MovingAWaypointTakesItToItsZoneAndDropsTheCursorOnIt) {
    put(3, false, "FLIP");
    WAYPOINT w = *T_NAV_pGetWaypoint(3);
    w.bWpNotShared = 1;
    T_NAV_vSaveWaypoint(3, &w, FALSE, FALSE);
    H_DATABASE_bUpdateValueU32(FCC("ICWP"), 3, P_NORMAL);
    EXPECT_EQ(T_NAV_u16MoveWaypoint(3), 2998);
    EXPECT_EQ(T_NAV_pGetWaypoint(3)->u8Status, WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", 3));
    EXPECT_TRUE(exists("wpts", 2998));
    U32 cursor = 0;
    H_DATABASE_bFetchU32(FCC("ICWP"), &cursor);
    EXPECT_EQ(cursor, NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_pGetWaypoint(2998)->u32DateTime, w.u32DateTime);
}

TEST_F(NavZones, RouteZonesThreeApartAreLeftAlone) {
    ROUTE shared = makeRoute({100}, "S");
    for (U16 i = 0; i < 3; i++) T_NAV_bSaveRoute(i, &shared, FALSE);
    ROUTE locked = makeRoute({100}, "L", true);
    T_NAV_bSaveRoute(5, &locked, FALSE);
    routeStatistics(FALSE);
    EXPECT_EQ(T_NAV_s16GetMinLockRouteIndex(), 5);
    EXPECT_EQ(T_NAV_pGetRoute(5)->nCount, 1u);
}

// A locked route two slots above the shared ones moves to the top, and its shared waypoints are
// replaced by locked copies; an original no other route uses goes away.
TEST_F(NavZones, AMovedRouteTakesItsWaypointsIntoItsZone) {
    put(10, false, "ONLYHERE");
    put(11, false, "SHARED");
    ROUTE shared = makeRoute({11}, "S");
    for (U16 i = 0; i < 3; i++) T_NAV_bSaveRoute(i, &shared, FALSE);
    ROUTE locked = makeRoute({10, 11}, "L", true);
    T_NAV_bSaveRoute(4, &locked, FALSE);
    routeStatistics(FALSE);
    EXPECT_EQ(T_NAV_pGetRoute(4)->nCount, 0u);
    EXPECT_FALSE(exists("routes", 4));
    const ROUTE* moved = T_NAV_pGetRoute(49);
    ASSERT_EQ(moved->nCount, 2u);
    EXPECT_EQ(memcmp(moved->sName, "L", 2), 0);
    for (int p = 0; p < 2; p++) {
        const WAYPOINT* copy = T_NAV_pGetWaypoint(moved->anWaypoint[p]);
        EXPECT_TRUE(copy->bWpNotShared);
        EXPECT_EQ(memcmp(copy->sName, p ? "SHARED" : "ONLYHERE", 6), 0);
    }
    EXPECT_EQ(T_NAV_pGetWaypoint(10)->u8Status, WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", 10));
    EXPECT_EQ(T_NAV_pGetWaypoint(11)->u8Status, WPT_STATUS_WAYPOINT) << "still used by the shared routes";
    const auto files = readFiles(data());
    EXPECT_EQ(files.at("routes/49").at("locked"), "1");
}

// Without room for its copies in the route's zone, a route keeps its waypoints where they are:
// an original goes only when a copy stands in for it.
TEST_F(NavZones, ARouteWhoseWaypointsCannotBeCopiedKeepsThem) {
    put(10, false, "ONLYHERE");
    ramOnly();
    while (add(true) != NAV_NO_INDEX) {
    }
    ROUTE locked = makeRoute({10}, "L", true);
    T_NAV_bSaveRoute(4, &locked, FALSE);
    routeStatistics(FALSE);
    U16 route = NAV_NO_INDEX;
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (T_NAV_pGetRoute(i)->nCount != 0) route = i;
    ASSERT_NE(route, NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_pGetRoute(route)->anWaypoint[0], 10);
    EXPECT_EQ(T_NAV_pGetWaypoint(10)->u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(10)->sName, "ONLYHERE", 8), 0);
}

}  // namespace
