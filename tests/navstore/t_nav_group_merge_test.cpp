// Merge of a data space's grouped data into the store's tree: shared items only, nothing twice,
// and the space's unreached items filed into the root with their route points translated.

#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"

using namespace navtest;

namespace {

// A small tree of groups is written into a data space by hand, merged into the store, and the
// result is read back by name. Names serve as the key because a merged item gets a slot of the
// store's own, so the space's numbers can't find it. source() hands a group of the space to the
// merge; named() and route() then search the store.
class NavMerge : public NavTreeAndSpace {
protected:
    void SetUp() override {
        NavTreeAndSpace::SetUp();
        const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
        otherTrack = (U16)(NAV_LINK_TRACK | (unit == 0x40 ? 0x80 : 0x40) | 5);
        // The space: root 0 -> LAKE 10 -> (A 20, BAY 12 -> B 22, route 3, L 21 locked, a track of
        // another unit), LOCKED 14 -> C 23; D 30 and route 7 (D, A) reached by no group.
        put(0, group("Home", NAV_LINK_GROUP | 1));
        put(1, body({NAV_LINK_GROUP | 10, NAV_LINK_GROUP | 14}));
        put(10, group("LAKE", NAV_LINK_GROUP | 11));
        put(11, body({20, NAV_LINK_GROUP | 12, NAV_LINK_ROUTE | 3, 21, otherTrack}));
        put(12, group("BAY", NAV_LINK_GROUP | 13));
        put(13, body({22}));
        put(14, group("LOCKED", NAV_LINK_GROUP | 15, true));
        put(15, body({23}, true));
        space->pWaypoint[20] = makeWaypoint(WPT_STATUS_WAYPOINT, 100, 100, "A");
        space->pWaypoint[21] = makeWaypoint(WPT_STATUS_WAYPOINT, 110, 110, "L", true);
        space->pWaypoint[22] = makeWaypoint(WPT_STATUS_WAYPOINT, 120, 120, "B");
        space->pWaypoint[23] = makeWaypoint(WPT_STATUS_WAYPOINT, 130, 130, "C");
        space->pWaypoint[30] = makeWaypoint(WPT_STATUS_WAYPOINT, 140, 140, "D");
        space->pRoute[3] = makeRoute({20, 22, 21}, "R");
        space->pRoute[7] = makeRoute({30, 20}, "INDEP");
    }
    static GROUP_HEADER group(const char* name, U16 first, bool locked = false) {
        GROUP_HEADER h = makeGroup(name, locked, NAV_LINK_GROUP);
        h.u16FirstBodyIndex = first;
        return h;
    }
    static GROUP_SLOT body(std::initializer_list<U16> items, bool locked = false) {
        return makeBody(items, NAV_NO_INDEX, locked);
    }
    template <class T>
    void put(U16 slot, const T& record) {
        // Copies sizeof(WAYPOINT) bytes whatever T is, so T must be at least that large or the
        // copy reads past the record.
        memcpy(&space->pWaypoint[slot], &record, sizeof(WAYPOINT));
    }
    GROUP_HEADER* source(U16 slot) { return reinterpret_cast<GROUP_HEADER*>(&space->pWaypoint[slot]); }

    // Store slots of the waypoints with that name.
    static std::vector<U16> named(const char* name) {
        std::vector<U16> out;
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
            const WAYPOINT* w = T_NAV_pGetWaypoint(i);
            // Group headers and bodies share these slots, so the status test keeps a group's name
            // from counting as a waypoint's.
            if ((w->u8Status == WPT_STATUS_WAYPOINT) && strncmp(w->sName, name, sizeof w->sName) == 0)
                out.push_back(i);
        }
        return out;
    }
    static U16 route(const char* name) {
        for (U16 i = 0; i < MAX_ROUTES; i++)
            if (T_NAV_pGetRoute(i)->nCount && strncmp(T_NAV_pGetRoute(i)->sName, name, 16) == 0) return i;
        return NAV_NO_INDEX;
    }
    U16 otherTrack = 0;
};

TEST_F(NavMerge, SharedItemsAreMergedOnceIntoWhatTheTargetHolds) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 lake = newGroup(root, "LAKE");
    const U16 a = newWaypoint(lake, 100, "A");
    // The space's A is made with 100 for both coordinates. y is set to agree, so the merge meets
    // an equal waypoint and must use this slot.
    T_NAV_pGetWaypoint(a)->pt.y = 100;
    const U16 bay = newGroup(lake, "BAY");
    // The second round starts from the first one's result, so the same checks must hold when
    // everything is already there.
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(space, source(10), lake));
        EXPECT_EQ(named("A"), std::vector<U16>{a});
        ASSERT_EQ(named("B").size(), 1u);
        EXPECT_TRUE(named("L").empty()) << "locked items stay on their unit";
        EXPECT_TRUE(named("C").empty());
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(bay, named("B")[0])) << "the equal group is reused";
        EXPECT_EQ(T_NAV_TWR_nGetGroupVisibleCount(), 3);
        const U16 r = route("R");
        ASSERT_NE(r, NAV_NO_INDEX);
        const ROUTE* stored = T_NAV_pGetRoute(r);
        // In the space R lists A, B and L (20, 22, 21). Without L, A and B remain in their order.
        ASSERT_EQ(stored->nCount, 2u) << "the locked point is left out";
        EXPECT_EQ(stored->anWaypoint[0], a);
        EXPECT_EQ(stored->anWaypoint[1], named("B")[0]);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(lake, (U16)(NAV_LINK_ROUTE | r)));
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(lake, otherTrack));
    }
    // route() stops at its first match, so only this total shows that two rounds left one R and
    // not two.
    S32 routes = 0;
    U16 list[MAX_ROUTES];
    T_NAV_vGetRoutes(&routes, list);
    EXPECT_EQ(routes, 1);
    // Waypoint C is not locked itself, only its group and body are, so the group's lock has to
    // keep it out. Skipping the group still returns true, as does the null source below.
    EXPECT_TRUE(T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(space, source(14), lake)) << "a locked group";
    EXPECT_TRUE(named("C").empty());
    EXPECT_TRUE(T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(space, nullptr, lake));
}

TEST_F(NavMerge, LoopingChainsEnd) {
    // Two loops at once: BAY's body lists BAY as an item, and its next link leads back to the same
    // body. The merge must end on both and file B once.
    put(13, makeBody({22, NAV_LINK_GROUP | 12}, NAV_LINK_GROUP | 13));
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    EXPECT_TRUE(T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(space, source(12), root));
    EXPECT_EQ(named("B").size(), 1u);
}

TEST_F(NavMerge, UnreachedItemsGoToTheRootWithTheirPointsTranslated) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 a = newWaypoint(root, 100, "A");
    T_NAV_pGetWaypoint(a)->pt.y = 100;
    T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(NAV_LINK_GROUP | 5, space);
    EXPECT_TRUE(named("D").empty()) << "only from the root";
    T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(root, space);
    ASSERT_EQ(named("D").size(), 1u);
    EXPECT_TRUE(named("B").empty()) << "reached by a group";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(root, named("D")[0]));
    const U16 r = route("INDEP");
    ASSERT_NE(r, NAV_NO_INDEX);
    const ROUTE* stored = T_NAV_pGetRoute(r);
    ASSERT_EQ(stored->nCount, 2u);
    // Route 7 holds 30 and 20 in the space. 30 becomes the slot D has just been given, and 20
    // becomes a, the equal waypoint the store already had.
    EXPECT_EQ(stored->anWaypoint[0], named("D")[0]);
    EXPECT_EQ(stored->anWaypoint[1], a) << "points name the store's slots, not the space's";
    EXPECT_EQ(route("R"), NAV_NO_INDEX);
}

}  // namespace
