// Group records and membership: new, changed and deleted groups, what counts as filed and as
// visibly filed, the step bound of the queries, and the unit id carried by track links.

#include <gtest/gtest.h>
#include <string.h>

#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"

using namespace navtest;

namespace {

// Groups are built below the root through the link functions, then queried, changed, deleted or
// collected, and the slots are read back to see what is left. A link carries its kind in the upper
// bits, so the tests mask a group or body link with 0x3FFF to get its slot, while a waypoint link
// is used as the slot directly. Being filed means being reachable from the root, and the garbage
// collection frees what is not.
class NavGroupRecords : public NavTree {
protected:
    U16 root() const { return T_NAV_GROUP_DATA_nGetRootGroup(); }
};

TEST_F(NavGroupRecords, ANewGroupIsFiledOnlyOnceLinked) {
    const GROUP_HEADER h = makeGroup("NEW");
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    ASSERT_NE(g, NAV_NO_INDEX);
    const U16 w = newWaypoint(root(), 1, "W");
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
    // W now hangs only below g, which nothing links to. The direct question about g and W is still
    // answered yes, but neither can be reached from the root, so the collection takes both.
    ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(root(), w));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(g));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(w));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(g, w));
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    EXPECT_EQ(T_NAV_pGetWaypoint(g & 0x3FFF)->u8Status, WPT_STATUS_FREE);
    EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WPT_STATUS_FREE);
    GROUP_HEADER bad = h;
    bad.u8Status = WPT_STATUS_GROUP_BODY;
    EXPECT_EQ(T_NAV_GROUP_DATA_nNewGroup(&bad), NAV_NO_INDEX) << "a header is needed";
}

TEST_F(NavGroupRecords, MembershipCountsRoutePointsAndVisibility) {
    const U16 shown = newGroup(root(), "SHOWN");
    const U16 hidden = newGroup(root(), "HIDDEN");
    GROUP_HEADER h = headerOf(hidden);
    h.bHide = 1;
    ASSERT_TRUE(T_NAV_GROUP_DATA_bModifyGroup(hidden, &h));
    const U16 inHidden = newWaypoint(hidden, 1, "H");
    const U16 deep = newWaypoint(newGroup(hidden, "BELOW"), 2, "D");
    WAYPOINT p = makeWaypoint(WPT_STATUS_WAYPOINT, 3, 3, "POINT");
    const U16 point = T_NAV_nAddWaypoint(&p, TRUE);
    ROUTE r = makeRoute({point}, "R");
    const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(shown, route));
    // This route is hidden but its link sits in a shown group. The link therefore counts as
    // visible, while its point inHidden does not; a point of the shown route R does.
    ROUTE hr = makeRoute({inHidden}, "HR");
    hr.bHide = 1;
    const U16 hiddenRoute = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&hr);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(shown, hiddenRoute));
    const GROUP_HEADER e = makeGroup("EMPTY");
    const U16 empty = T_NAV_GROUP_DATA_nNewGroup(&e);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(shown, empty));

    const struct {
        U16 link;
        bool bFiled, bVisible;
    } cases[] = {
        {point, true, true},          // only a point of a filed route
        {route, true, true},          //
        {inHidden, true, false},      // in a hidden group
        {deep, true, false},          // below one
        {hiddenRoute, true, true},    // the link itself is in a shown group
        {empty, true, true},          //
        {hidden, true, true},         // the hidden group's own link is shown
        {(U16)1700, false, false},    // a free slot
        {(U16)0xCFFF, false, false},  //
    };
    for (const auto& c : cases) {
        EXPECT_EQ((bool)T_NAV_GROUP_DATA_bIsInAnyGroup(c.link), c.bFiled) << c.link;
        EXPECT_EQ((bool)T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(c.link), c.bVisible) << c.link;
    }
    // The empty group has no body to search, so the answer must be no even though the point is
    // visible elsewhere.
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInVisibleGroup(empty, point)) << "a group without bodies";
    // A hidden root hides everything.
    h = headerOf(root());
    h.bHide = 1;
    ASSERT_TRUE(T_NAV_GROUP_DATA_bModifyGroup(root(), &h));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(point));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(point));
}

// A tree that loops as no walk expects: the queries give up after their steps and answer no.
TEST_F(NavGroupRecords, QueriesEndOnALoopingTree) {
    const U16 a = newGroup(root(), "A");
    const U16 b = newGroup(a, "B");
    // Twenty waypoints give B a second body, which the edit below needs.
    for (int i = 0; i < 20; i++) newWaypoint(b, 10 * i, "W");
    // Written past the link operations: B holds A again, and B's bodies loop.
    GROUP_SLOT body;
    const U16 first = headerOf(b).u16FirstBodyIndex;
    const U16 second = bodyOf(first).u16NextIndex;
    memcpy(&body, T_NAV_pGetGroupSlot(second), sizeof body);
    // This closes two loops: A holds B, which holds A, and B's second body leads back to its
    // first. A query for an item that is not there would otherwise go round without end.
    body.body.u16Item[11] = a;
    body.body.u16NextIndex = first;
    memcpy(T_NAV_pGetGroupSlot(second), &body, sizeof body);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(1700));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(1700));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(a)) << "what lies before the loop is found";
    U32 steps = 0;
    // The id passed is the one already in use, so the call serves to measure the walk. The step
    // that passes the limit may itself be counted, hence the 1 added below.
    T_NAV_GROUP_DATA_bChangeu7UnitIDInGroup(root(), T_NAV_GROUP_DATA_u16Getu7UnitID(), &steps);
    EXPECT_LE(steps, GROUP_QUERY_STEP_LIMIT + 1) << "the rewrite's walk ends too";
    EXPECT_FALSE(T_NAV_GROUP_DATA_bDeleteGroup(root())) << "the root stays";
    // B still lists A here, so the delete meets A again on its way down and must end with both
    // headers freed.
    EXPECT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(a));
    EXPECT_EQ(T_NAV_pGetWaypoint(a & 0x3FFF)->u8Status, WPT_STATUS_FREE);
    EXPECT_EQ(T_NAV_pGetWaypoint(b & 0x3FFF)->u8Status, WPT_STATUS_FREE);
}

TEST_F(NavGroupRecords, DeletingAGroupFreesTheHeadersBelowIt) {
    const U16 a = newGroup(root(), "A");
    const U16 b = newGroup(a, "B");
    const U16 c = newGroup(b, "C");
    const U16 w = newWaypoint(c, 1, "W");
    // The body's link is read before the delete, because afterwards the header that names it is
    // gone.
    const U16 body = headerOf(c).u16FirstBodyIndex;
    ASSERT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(a));
    for (U16 g : {a, b, c}) {
        EXPECT_EQ(T_NAV_pGetWaypoint(g & 0x3FFF)->u8Status, WPT_STATUS_FREE) << g;
        EXPECT_FALSE(exists("wpts", g & 0x3FFF)) << g;
    }
    EXPECT_EQ(T_NAV_pGetWaypoint(body & 0x3FFF)->u8Status, WPT_STATUS_GROUP_BODY) << "until the collection";
    EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bDeleteGroup(a));
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    EXPECT_EQ(T_NAV_pGetWaypoint(body & 0x3FFF)->u8Status, WPT_STATUS_FREE);
    EXPECT_EQ(T_NAV_pGetWaypoint(w)->u8Status, WPT_STATUS_FREE);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root()));
}

TEST_F(NavGroupRecords, AHeaderIsWrittenOverAHeaderOnly) {
    const U16 g = newGroup(root(), "G");
    // The waypoint gives G a first body; without it there would be no body link to try writing
    // over further down.
    newWaypoint(g, 1, "W");
    GROUP_HEADER h = headerOf(g);
    setName(h.sName, sizeof h.sName, "RENAMED");
    EXPECT_TRUE(T_NAV_GROUP_DATA_bModifyGroup(g, &h));
    EXPECT_EQ(readFiles(data()).at("wpts/" + std::to_string(g & 0x3FFF)).at("name"), "RENAMED");
    EXPECT_FALSE(T_NAV_GROUP_DATA_bModifyGroup(headerOf(g).u16FirstBodyIndex, &h)) << "over a body";
    EXPECT_FALSE(T_NAV_GROUP_DATA_bModifyGroup(5, &h)) << "a waypoint link";
    // G holds a waypoint and no group, so the list is empty. h.u16Depth merely serves as a buffer
    // with room for one link.
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetGroupChildList(g, 0, &h.u16Depth, 1), 0);
}

// Every walk keeps 750 groups: the store makes no more than a walk can keep.
TEST_F(NavGroupRecords, NoMoreGroupsThanAWalkKeeps) {
    U16 last = NAV_NO_INDEX;
    // Counting starts at 1 because the root is a group too: with a list of 750, the loop makes
    // 749, and the next one must be refused.
    for (U32 i = 1; i < GROUP_VISITED_LIST_SIZE; i++) {
        const GROUP_HEADER h = makeGroup(("G" + std::to_string(i)).c_str());
        last = T_NAV_GROUP_DATA_nNewGroup(&h);
        ASSERT_NE(last, NAV_NO_INDEX) << i;
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root(), last)) << i;
    }
    const GROUP_HEADER h = makeGroup("ONE TOO MANY");
    EXPECT_EQ(T_NAV_GROUP_DATA_nNewGroup(&h), NAV_NO_INDEX);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root());
    EXPECT_EQ(T_NAV_TWR_nGetGroupVisibleCount(), (S32)GROUP_VISITED_LIST_SIZE) << "all kept";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(last));
}

TEST_F(NavGroupRecords, ANewUnitIdFollowsTheTracksAndLasts) {
    const U16 g = newGroup(root(), "G");
    auto t = makeTrack({{0, 0}, {1, 1}});
    const U16 old = T_NAV_GROUP_DATA_u16Getu7UnitID();
    const U16 index = T_NAV_nAddTrack(t.get(), 2, "T", FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, NAV_LINK_TRACK | old | index));
    // Picks an id that differs from the current one: 64 gives 128, and anything else gives 64.
    const U16 other = old == 64 ? 128 : 64;
    // Id and index are ORed into one link, so the id must leave the low six bits clear. With 65,
    // index 4 would read as 5.
    EXPECT_FALSE(T_NAV_GROUP_DATA_bChangeu7UnitID(65)) << "not a multiple of 64";
    ASSERT_TRUE(T_NAV_GROUP_DATA_bChangeu7UnitID(other));
    // The link in the group has to change along with the id. Left with the old one, it would look
    // like another unit's track.
    EXPECT_EQ(bodyOf(headerOf(g).u16FirstBodyIndex).u16Item[0], NAV_LINK_TRACK | other | index);
    U32 suid = 0;
    H_DATABASE_bFetchU32(FCC("SUID"), &suid);
    EXPECT_EQ(suid, other);
    // The restart shows that id and link were both saved: if only one had been, they would no
    // longer match and the track would count as unreached.
    vRestart();
    EXPECT_EQ(T_NAV_GROUP_DATA_u16Getu7UnitID(), other);
    EXPECT_EQ(T_NAV_pGetTrackHeader(index)->u16Count, 2) << "still reached: not collected";
}

}  // namespace
