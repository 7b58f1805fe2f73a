// Group link operations: what a group or route refuses, where a link goes (the root's two parts,
// new bodies in the group's zone), lists filed at once, removals that free emptied bodies, and
// the same inside a data space. Every operation answers what it did.

#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <set>

#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"

using namespace navtest;

namespace {

// Builds small navigation trees with the fixture's helpers, calls one link operation at a time,
// and checks its answer against the records in memory and, for the store, the files in the data
// directory. Two readers follow the body chains without the code under test: chain() walks the
// store and spaceChain() a data space. The expectations rest on a body holding twelve links, on
// the low 14 bits of a link giving its slot, and on 0xCFFF naming the root's locked body. The
// space tests derive from this fixture, so the store exists beside the space and can be checked
// for staying untouched. Tests on damaged chains write the bad link into the records themselves
// and then expect the operations to end.
class NavGroupLinks : public NavTree {
protected:
    U16 root() const { return T_NAV_GROUP_DATA_nGetRootGroup(); }
};

// The links of a group's chain (or of a part, from a body), body by body.
std::vector<std::vector<U16>> chain(U16 first) {
    // Reads bodies through bodyOf() and stops after ten, so a looping chain cannot hang a test. A
    // longer chain would be cut short without notice; the longest one read here has three bodies.
    std::vector<std::vector<U16>> out;
    for (U16 link = first; link != NAV_NO_INDEX && out.size() < 10;) {
        const GROUP_BODY b = bodyOf(link);
        out.emplace_back(b.u16Item, b.u16Item + 12);
        // The size was just raised, so a walk that starts at the locked body sees 1 here and goes
        // on through the locked part. A walk that arrives from the shared part sees 2 or more and
        // ends after the first locked body.
        if (link == NAV_LINK_ROOT_LOCKED_BODY && out.size() > 1) break;
        link = b.u16NextIndex;
    }
    return out;
}

// Flattens the chain in filing order and skips empty entries, so comparing with a vector checks
// order and repeats too. For the root it would miss locked bodies after the first, because chain()
// stops there.
std::vector<U16> itemsOf(U16 group) {
    std::vector<U16> out;
    for (const auto& body : chain(headerOf(group).u16FirstBodyIndex))
        for (U16 item : body)
            if (item != NAV_NO_INDEX) out.push_back(item);
    return out;
}

// Every case must fail for its own reason, so all other parts of the pair are valid.
// IntoAGroupBelowIt, for instance, uses two existing groups, but filing G under SUB while SUB lies
// in G would close a ring of parents.
TEST_F(NavGroupLinks, RefusalsChangeNothing) {
    const U16 g = newGroup(root(), "G");
    const U16 sub = newGroup(g, "SUB");
    const U16 w = newWaypoint(g, 1, "W");
    const U16 free = 1500;
    const struct {
        const char* name;
        U16 group, link;
    } cases[] = {
        {"AlreadyThere", g, w},
        {"TheRoot", g, root()},
        {"IntoItself", g, g},
        {"IntoAGroupBelowIt", sub, g},
        {"AFreeSlot", g, free},
        {"ABodySlotAsRouteMember", (U16)(NAV_LINK_ROUTE | 0), headerOf(g).u16FirstBodyIndex},
        {"NoGroup", 0xC777, w},
        {"IntoAWaypoint", w, w},
        {"AnEmptyTrackSlot", g, (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | 9)},
        {"None", g, NAV_NO_INDEX},
    };
    // Route 0 has to exist, or ABodySlotAsRouteMember would be refused for the missing route and
    // not for the body slot. The file snapshot comes after this so that the new route is part of
    // it.
    ROUTE r = makeRoute({w}, "R");
    ASSERT_EQ(T_NAV_u16RouteAdd(&r), 0);
    const auto before = readFiles(data());
    for (const auto& c : cases) EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(c.group, c.link)) << c.name;
    EXPECT_EQ(readFiles(data()), before);
    EXPECT_EQ(itemsOf(g), (std::vector<U16>{sub, w}));
    EXPECT_EQ(headerOf(g).u16ParentIndex, root());
}

// Twelve links fill the first body, so w[12] must open the second as its entry 0. The shared round
// leaves its group in the tree, so the locked round also shows that the two zones do not disturb
// each other.
TEST_F(NavGroupLinks, TheThirteenthLinkMakesABodyInTheGroupsZone) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "shared");
        const U16 g = newGroup(root(), locked ? "L" : "S", locked);
        std::vector<U16> w;
        // Adding the flag shifts the locked round by one (w[12] gets 1200 when shared and 1201
        // when locked), so no waypoint of one round has the number of one in the other.
        for (int i = 0; i < 13; i++) w.push_back(newWaypoint(g, 100 * i + locked, "W", locked));
        const U16 first = headerOf(g).u16FirstBodyIndex;
        const auto bodies = chain(first);
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_EQ(bodies[1][0], w[12]);
        // Kept before the removal, because afterwards no chain leads to this slot and the checks
        // for a free status and a missing file still need its number.
        const U16 second = bodyOf(first).u16NextIndex;
        EXPECT_EQ((bool)bodyOf(second).bWpNotShared, locked);
        EXPECT_EQ(bodyOf(second).u16NextIndex, NAV_NO_INDEX);
        EXPECT_EQ((bool)T_NAV_bIsNotSharedLink(second), locked) << "the slot lies in the zone";

        // Its only entry removed, the body goes and the first one ends the chain again.
        ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, w[12]));
        EXPECT_EQ(bodyOf(first).u16NextIndex, NAV_NO_INDEX);
        EXPECT_EQ(T_NAV_pGetWaypoint(second & 0x3FFF)->u8Status, WPT_STATUS_FREE);
        EXPECT_FALSE(exists("wpts", second & 0x3FFF));
        EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLink(g, w[12])) << "not there any more";
    }
}

// Both parts hang on one chain: the header leads to the shared bodies, the last of these names the
// locked body, and the locked bodies follow. A new shared body therefore has to go in before the
// locked one and not at the very end.
TEST_F(NavGroupLinks, TheRootFilesLockedItemsInItsLockedPart) {
    const U16 locked = newWaypoint(root(), 1, "L", true);
    const U16 shared = newWaypoint(root(), 2, "S");
    EXPECT_EQ(chain(NAV_LINK_ROOT_LOCKED_BODY)[0][0], locked);
    EXPECT_EQ(chain(0xC001)[0][0], shared);
    // Thirteen more shared items: a second shared body, still ending the shared part with 0xCFFF.
    for (int i = 0; i < 12; i++) newWaypoint(root(), 10 + i, "S");
    const U16 second = bodyOf(0xC001).u16NextIndex;
    // Without this stop the next two checks would read the locked body itself when no second
    // shared body was made.
    ASSERT_NE(second, NAV_LINK_ROOT_LOCKED_BODY);
    EXPECT_EQ(bodyOf(second).u16NextIndex, NAV_LINK_ROOT_LOCKED_BODY);
    EXPECT_EQ(bodyOf(second).bWpNotShared, 0);
    // And thirteen locked ones: the locked part grows past slot 2999.
    for (int i = 0; i < 12; i++) newWaypoint(root(), 100 + i, "L", true);
    const U16 lockedSecond = bodyOf(NAV_LINK_ROOT_LOCKED_BODY).u16NextIndex;
    ASSERT_NE(lockedSecond, NAV_NO_INDEX);
    EXPECT_EQ(bodyOf(lockedSecond).bWpNotShared, 1);
    EXPECT_EQ(bodyOf(lockedSecond).u16NextIndex, NAV_NO_INDEX);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root()));
}

// Sets up a root whose header points straight at the locked part, with no shared body at all.
// Adding a shared item must then put a new body between the two: header to new body, new body to
// the locked one. The slot it gets is left open and need not be slot 1 again.
TEST_F(NavGroupLinks, TheRootsSharedPartStartsAgainAfterItWasEmptied) {
    const U16 shared = newWaypoint(root(), 2, "S");
    GROUP_SLOT h;
    memcpy(&h, T_NAV_pGetGroupSlot(root()), sizeof h);
    h.header.u16FirstBodyIndex = NAV_LINK_ROOT_LOCKED_BODY;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(root(), &h));
    // The header is turned away from slot 1 before the slot is freed, so the root never names a
    // free slot.
    T_NAV_vFreeGroupSlot(0xC001);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(shared));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root(), shared));
    const U16 first = headerOf(root()).u16FirstBodyIndex;
    EXPECT_NE(first, NAV_LINK_ROOT_LOCKED_BODY);
    EXPECT_EQ(bodyOf(first).u16Item[0], shared);
    EXPECT_EQ(bodyOf(first).u16NextIndex, NAV_LINK_ROOT_LOCKED_BODY);
}

// The group is made without being filed anywhere, so its parent can only come from the add. Memory
// and file are both checked, since a parent set in memory alone would be lost at the next start.
TEST_F(NavGroupLinks, ALinkedGroupNamesItsParent) {
    const U16 a = newGroup(root(), "A");
    const GROUP_HEADER h = makeGroup("B");
    const U16 b = T_NAV_GROUP_DATA_nNewGroup(&h);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(a, b));
    EXPECT_EQ(headerOf(b).u16ParentIndex, a);
    EXPECT_EQ(readFiles(data()).at("wpts/" + std::to_string(b & 0x3FFF)).at("parent"), std::to_string(a));
}

// The zones keep a shared item out of a locked group (the manager's copy is not made): nothing
// is filed, and the answer says so.
TEST_F(NavGroupLinks, AnItemOfTheOtherZoneIsNotFiled) {
    const U16 locked = newGroup(root(), "L", true);
    const U16 w = newWaypoint(root(), 1, "S");
    EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(locked, w));
    EXPECT_TRUE(itemsOf(locked).empty());
    auto t = makeTrack({{0, 0}, {1, 1}});
    // A track link joins the type bits, this unit's ID and the track's number. Without the unit ID
    // it would be a different link.
    const U16 track =
        NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | T_NAV_nAddTrack(t.get(), 1, "T", FALSE);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(locked, track)) << "tracks have no zone";
}

// ---- Routes --------------------------------------------------------------------------------

TEST_F(NavGroupLinks, RoutePointsAreAppendedAndRemoved) {
    std::vector<U16> w;
    for (int i = 0; i < 10; i++) w.push_back(newWaypoint(root(), 10 * i, ("P" + std::to_string(i)).c_str()));
    ROUTE r = makeRoute({w[1], w[7], w[9]}, "R");
    const U16 index = T_NAV_u16RouteAdd(&r);
    const U16 route = NAV_LINK_ROUTE | index;
    ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(route, w[7]));
    EXPECT_EQ(readFiles(data()).at("routes/" + std::to_string(index)).at("points"),
              std::to_string(w[1]) + "," + std::to_string(w[9]));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteRemoveLink(route, w[7]));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(route, w[9])) << "the same as the last point";
    // The twin has its own slot and so a different link. Its refusal shows that the last point is
    // compared by content and not just by number.
    WAYPOINT twin = *T_NAV_pGetWaypoint(w[9]);
    const U16 copy = T_NAV_nAddWaypoint(&twin, TRUE);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(route, copy)) << "equal in content to the last point";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(route, w[4])) << "a route link as group appends";
    EXPECT_EQ(T_NAV_pGetRoute(index)->anWaypoint[2], w[4]);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(route, 0xC001)) << "a body slot is no point";
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(route, 1500)) << "a free slot is no point";
    // Three points are present (w[1], w[9], w[4]), so i runs from 3 to 49 and adds 47 more. It
    // starts with w[5], which differs from w[4], and ends with w[5], so the refusal of w[0]
    // afterwards can only come from the count.
    for (int i = 3; i < 50; i++) ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLink(route, w[i % 2 ? 5 : 6])) << i;
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(route, w[0])) << "fifty points";
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLink(NAV_LINK_ROUTE | 50, w[0]));
}

// A shared route must not point into the locked zone, so the add makes a shared waypoint and links
// that one. The comparison still calls the two equal although their zone flags differ, so it
// cannot be used to tell the copy from its source.
TEST_F(NavGroupLinks, ALockedWaypointJoinsASharedRouteAsACopy) {
    const U16 locked = newWaypoint(root(), 5, "L", true);
    ROUTE r = makeRoute({}, "R");
    r.u32DateTime = 9;
    const U16 index = T_NAV_u16RouteAdd(&r);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLink(NAV_LINK_ROUTE | index, locked));
    const U16 point = T_NAV_pGetRoute(index)->anWaypoint[0];
    EXPECT_NE(point, locked);
    EXPECT_EQ(T_NAV_pGetWaypoint(point)->bWpNotShared, 0);
    EXPECT_TRUE(T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(point), T_NAV_pGetWaypoint(locked)));
}

TEST_F(NavGroupLinks, TheImportPlacesPointsAndDropsARepeat) {
    std::vector<U16> w;
    for (int i = 0; i < 3; i++) w.push_back(newWaypoint(root(), 10 * i, "P"));
    // The zeros only reserve three places, which the import then overwrites one by one. Two points
    // get placed, and the stored list ends up with two and not three.
    ROUTE r = makeRoute({0, 0, 0}, "IMPORT");
    const U16 index = T_NAV_u16RouteAdd(&r);
    const U16 route = NAV_LINK_ROUTE | index;
    // The caller owns this state and passes it to every call: next is the place for the coming
    // point, last the link placed before it. A refused point leaves both alone, so after the
    // failed 3000 the first good point still lands at place 0, and the repeat leaves next at 2.
    S32 next = 0;
    U16 last = NAV_NO_INDEX;
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(route, 3000, 0, &next, &last));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("CANNOT ADD this data!"), std::string::npos);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(route, w[0], 0, &next, &last));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(route, w[1], 1, &next, &last));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(route, w[1], 2, &next, &last)) << "a repeat";
    EXPECT_EQ(next, 2);
    EXPECT_EQ(last, w[1]);
    EXPECT_EQ(readFiles(data()).at("routes/" + std::to_string(index)).at("points"),
              std::to_string(w[0]) + "," + std::to_string(w[1]));
}

// ---- Lists ---------------------------------------------------------------------------------

TEST_F(NavGroupLinks, AListFilesWhatIsNotThereYet) {
    const U16 g = newGroup(root(), "G");
    std::vector<U16> w;
    for (int i = 0; i < 3; i++) w.push_back(newWaypoint(root(), 10 * i, "W"));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w[0]));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w[1]));
    // Mixes both kinds of repeat: w[0] and w[1] are in the group already, and w[2] comes twice
    // within the list. Checking only against the group as it was before the call would file w[2]
    // twice.
    const U16 list[] = {w[0], w[1], w[2], w[2]};
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinks(g, list, 4));
    EXPECT_EQ(itemsOf(g), w) << "each once";
    const auto before = readFiles(data());
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinks(g, list, 3));
    EXPECT_EQ(readFiles(data()), before) << "nothing new, nothing written";
    EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinks(g, list, 0));
}

// A list longer than the root's first locked body fills further locked bodies, written.
TEST_F(NavGroupLinks, ALongLockedListExtendsTheLockedPart) {
    std::vector<U16> w;
    for (int i = 0; i < 30; i++) {
        WAYPOINT x = makeWaypoint(WPT_STATUS_WAYPOINT, i, i, "L", true);
        // Added straight to the table, so these waypoints lie in no group until the list is filed.
        // That makes the count after the restart meaningful, as a link that never reached the
        // files would leave its waypoint unfiled.
        w.push_back(T_NAV_nAddWaypoint(&x, TRUE));
    }
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinks(root(), w.data(), (U32)w.size()));
    const auto bodies = chain(NAV_LINK_ROOT_LOCKED_BODY);
    // 30 links need 12 + 12 + 6, so the root's own locked body is followed by two new ones.
    ASSERT_EQ(bodies.size(), 3u);
    vRestart();
    for (U16 x : w) EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(x)) << x;
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 30) << "none collected";
}

// Groups made first, then both zones filled with marks: the bounds the last statistics found are
// stale by then (the shared bodies move the separator up into the filled locked zone), and a
// body still finds the room that is left.
TEST_F(NavGroupLinks, BodiesFindRoomAfterTheZonesFilledUp) {
    std::vector<U16> groups[2];
    for (int i = 0; i < 20; i++)
        groups[i % 2].push_back(newGroup(root(), ("G" + std::to_string(i)).c_str(), i % 2));
    std::vector<U16> w[2];
    // Stays on only while the marks are added and is off again before the first link is filed.
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    for (int i = 0; i < 2400; i++) {
        WAYPOINT x = makeWaypoint(WPT_STATUS_WAYPOINT, i, i, "W", i % 2, 100 + i);
        w[i % 2].push_back(T_NAV_nAddWaypoint(&x, TRUE));
        ASSERT_NE(w[i % 2].back(), NAV_NO_INDEX) << i;
    }
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    for (int zone = 0; zone < 2; zone++)
        for (size_t g = 0; g < groups[zone].size(); g++) {
            // Cuts the zone's waypoints into runs that do not overlap: group 0 gets 0 to 119,
            // group 1 gets 120 to 239, and group 9 ends at 1199.
            const std::vector<U16> list(w[zone].begin() + 120 * g, w[zone].begin() + 120 * (g + 1));
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinks(groups[zone][g], list.data(), (U32)list.size()))
                << zone << g;
        }
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root()));
}

// ---- Inside a data space, and the answers of the null-space forms ---------------------------

class NavGroupSpaceLinks : public NavGroupLinks {
protected:
    void SetUp() override {
        NavGroupLinks::SetUp();
        T_NAV_vInitializeNavDataBuffer();
        space = T_NAV_nGetSelectNavDataSpace();
        vFreshTree();
    }
    // The space's tables empty but for a root with its shared body (slot 1) and locked body.
    void vFreshTree() {
        memset(space->pWaypoint, 0, space->u16WaypointCount * sizeof(WAYPOINT));
        GROUP_HEADER h = makeGroup("Home");
        h.u16FirstBodyIndex = 0xC001;
        memcpy(&space->pWaypoint[0], &h, sizeof h);
        const GROUP_SLOT b = makeBody({}, NAV_LINK_ROOT_LOCKED_BODY);
        memcpy(&space->pWaypoint[1], &b, sizeof b);
        const GROUP_SLOT l = makeBody({}, NAV_NO_INDEX, true);
        memcpy(&space->pWaypoint[2999], &l, sizeof l);
    }
    void TearDown() override {
        T_NAV_vFreeNavDataBuffer();
        NavGroupLinks::TearDown();
    }
    // Puts a waypoint into the space without filing it. All of them have the same content, so
    // tests can tell them apart only by the returned link.
    U16 add(bool locked) {
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "X", locked);
        return T_NAV_u16WaypointAddEX(space, &w, TRUE);
    }
    // Belongs to the data buffer and not to the fixture, so it must not be deleted here or used
    // after TearDown.
    NAV_DATA_SPACE* space = nullptr;
};

// Repeats the growth of the shared part inside a space: the thirteenth link opens a second body
// that ends in the locked part. The file snapshot stays equal throughout, which shows that nothing
// leaked into the store.
TEST_F(NavGroupSpaceLinks, LinksGoIntoTheSpaceOnly) {
    const auto before = readFiles(data());
    std::vector<U16> shared;
    for (int i = 0; i < 13; i++) {
        shared.push_back(add(false));
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(space, root(), shared.back())) << i;
    }
    const U16 locked = add(true);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(space, root(), locked));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(space, root(), locked)) << "already there";
    GROUP_BODY lb;
    memcpy(&lb, &space->pWaypoint[2999], sizeof lb);
    EXPECT_EQ(lb.u16Item[0], locked);
    GROUP_BODY first;
    memcpy(&first, &space->pWaypoint[1], sizeof first);
    const U16 second = first.u16NextIndex;
    ASSERT_NE(second, NAV_LINK_ROOT_LOCKED_BODY);
    GROUP_BODY sb;
    memcpy(&sb, &space->pWaypoint[second & 0x3FFF], sizeof sb);
    EXPECT_EQ(sb.u16Item[0], shared[12]);
    EXPECT_EQ(sb.u16NextIndex, NAV_LINK_ROOT_LOCKED_BODY);
    EXPECT_EQ(readFiles(data()), before) << "a space has no files";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, T_NAV_vGetRootGroupIDEx(space)));

    // Removed inside the space, the emptied body goes.
    ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(space, root(), shared[12]));
    // The local body is a copy made before the removal, so it has to be read again to see the new
    // next link.
    memcpy(&first, &space->pWaypoint[1], sizeof first);
    EXPECT_EQ(first.u16NextIndex, NAV_LINK_ROOT_LOCKED_BODY);
    EXPECT_EQ(space->pWaypoint[second & 0x3FFF].u8Status, WPT_STATUS_FREE);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinkEX(space, root(), shared[12]));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bReplaceLinkEX(space, root(), shared[0], 2998));
    // The same call fails the second time because the first one already took shared[0] out of the
    // chain.
    EXPECT_FALSE(T_NAV_GROUP_DATA_bReplaceLinkEX(space, root(), shared[0], 2998));
}

// Looping chains inside a space, as a received tree may bring them (nothing repairs a space at
// start): removals and replacements end, answer whether they found the link, cut the loop where
// they met it, and keep every other link.
enum class LoopIn { kGroup, kRootShared, kRootLocked };

// Describes a chain by counts. BackToTheMiddle has three bodies and loopTo 1, so the walk goes 0,
// 1, 2 and then 1 again, and body 0 lies outside the loop.
struct LoopCase {
    const char* name;
    LoopIn where;
    int bodies;  // in chain order, each holding one waypoint
    int loopTo;  // the body the last one names as next
};

const LoopCase kLoops[] = {
    {"SelfLinked", LoopIn::kGroup, 1, 0},          {"TwoBodies", LoopIn::kGroup, 2, 0},
    {"BackToTheMiddle", LoopIn::kGroup, 3, 1},     {"RootSharedPart", LoopIn::kRootShared, 2, 0},
    {"RootLockedPart", LoopIn::kRootLocked, 2, 0},
};

// The Last forms aim at the item in the body that closes the loop, the Absent forms at a link that
// no body holds, so their search has to run into the loop before it can answer.
enum class LoopOp { kRemoveLast, kRemoveAbsent, kReplaceLast, kReplaceAbsent };

// The items of a group's chain in the space (through 0xCFFF), and whether the chain ends.
struct SpaceChain {
    std::vector<U16> items;
    // Stays false when a body comes up a second time or a link leads to a slot that holds no body.
    bool bEnds = false;
    // Shows whether the walk reached slot 2999, that is, whether the root's locked part is still
    // joined to its chain.
    bool bThroughLocked = false;
};

// Remembers visited slots, so it ends on any loop and collects each body's items once. On a chain
// that still loops, the items are therefore complete and free of repeats.
SpaceChain spaceChain(const NAV_DATA_SPACE* s, U16 group) {
    SpaceChain out;
    GROUP_HEADER h;
    memcpy(&h, &s->pWaypoint[group & 0x3FFF], sizeof h);
    std::set<U16> seen;
    for (U16 link = h.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        // 0xCFFF needs its own case: masked like other links it would give 4095, not 2999.
        const U16 slot = link == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : link & 0x3FFF;
        if (!seen.insert(slot).second || s->pWaypoint[slot].u8Status != WPT_STATUS_GROUP_BODY) return out;
        out.bThroughLocked = out.bThroughLocked || slot == 2999;
        GROUP_BODY b;
        memcpy(&b, &s->pWaypoint[slot], sizeof b);
        for (U16 item : b.u16Item)
            if (item != NAV_NO_INDEX) out.items.push_back(item);
        link = b.u16NextIndex;
    }
    out.bEnds = true;
    return out;
}

// Runs five loops with four operations each. Every body holds a single waypoint, so a lost or
// doubled body shows up directly in the list of items.
TEST_F(NavGroupSpaceLinks, WalksOverALoopingChainEnd) {
    for (const LoopCase& c : kLoops) {
        for (LoopOp op :
             {LoopOp::kRemoveLast, LoopOp::kRemoveAbsent, LoopOp::kReplaceLast, LoopOp::kReplaceAbsent}) {
            SCOPED_TRACE(std::string(c.name) + " op " + std::to_string((int)op));
            vFreshTree();
            const bool locked = c.where == LoopIn::kRootLocked;
            std::vector<U16> items;
            for (int i = 0; i < c.bodies; i++) items.push_back(add(locked));
            // Filed nowhere and in the same zone as the items, so a replacement brings in a link
            // that the chain did not have.
            const U16 spare = add(locked);
            auto put = [&](U16 link, const void* record) {
                memcpy(&space->pWaypoint[link == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : link & 0x3FFF], record,
                       sizeof(WAYPOINT));
            };
            // The chain's bodies: the root's own first body of the part, then new slots.
            std::vector<U16> bodies;
            U16 group = root();
            if (c.where == LoopIn::kGroup) {
                // The group goes into the root's shared body, otherwise the integrity check, which
                // starts from the root, would not reach the bent chain.
                group = T_NAV_nAllocGroupSlotEX(space, FALSE);
                const GROUP_SLOT home = makeBody({group}, NAV_LINK_ROOT_LOCKED_BODY);
                put(0xC001, &home);
            } else {
                bodies.push_back(locked ? NAV_LINK_ROOT_LOCKED_BODY : 0xC001);
            }
            while ((int)bodies.size() < c.bodies) bodies.push_back(T_NAV_nAllocGroupSlotEX(space, locked));
            for (int i = 0; i < c.bodies; i++) {
                // Every body names its successor and the last one names loopTo. In RootSharedPart
                // the second body thus leads back to 0xC001 and not on to the locked part, which
                // the header can no longer reach until the loop is cut.
                const U16 next = bodies[i + 1 < c.bodies ? i + 1 : c.loopTo];
                const GROUP_SLOT b = makeBody({items[i]}, next, locked);
                put(bodies[i], &b);
            }
            if (c.where == LoopIn::kGroup) {
                GROUP_HEADER h = makeGroup("G");
                h.u16ParentIndex = root();
                h.u16FirstBodyIndex = bodies[0];
                put(group, &h);
            }

            const U16 last = items.back();
            const U16 absent = 2500;
            bool done = false, expected = false;
            switch (op) {
                case LoopOp::kRemoveLast:
                    done = T_NAV_GROUP_DATA_bRemoveLinkEX(space, group, last);
                    expected = true;
                    break;
                case LoopOp::kRemoveAbsent:
                    done = T_NAV_GROUP_DATA_bRemoveLinkEX(space, group, absent);
                    break;
                case LoopOp::kReplaceLast:
                    done = T_NAV_GROUP_DATA_bReplaceLinkEX(space, group, last, spare);
                    expected = true;
                    break;
                case LoopOp::kReplaceAbsent:
                    done = T_NAV_GROUP_DATA_bReplaceLinkEX(space, group, absent, spare);
                    break;
            }
            EXPECT_EQ(done, expected);
            const SpaceChain after = spaceChain(space, group);
            // A replacement found before the loop does not walk on to it.
            const bool met = op != LoopOp::kReplaceLast;
            EXPECT_EQ(after.bEnds, met) << "the loop is cut where a walk met it";
            // For items a, b, c the result is a, b after removing the last, a, b, spare after
            // replacing it, and a, b, c when the link was absent.
            std::vector<U16> want(items.begin(), items.end() - 1);
            if (op != LoopOp::kRemoveLast) want.push_back(op == LoopOp::kReplaceLast ? spare : last);
            std::vector<U16> got = after.items;
            // Sorting leaves the order open but still shows a lost or repeated link.
            std::sort(want.begin(), want.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, want);
            if (!met) continue;
            // Cutting with a plain end mark would also stop the loop but would drop the locked
            // part from the root, so the cut has to restore the link to 0xCFFF. An ordinary group
            // has no such part.
            if (c.where != LoopIn::kGroup) {
                EXPECT_TRUE(after.bThroughLocked) << "the locked part stays joined";
            }
            EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, T_NAV_vGetRootGroupIDEx(space)));
        }
    }
}

// A space's route is stricter about repeats than the store's: 5 is refused although 6 is the last
// point. It is looser about existence, as 5 and 6 are accepted without any waypoint having been
// added to the space.
TEST_F(NavGroupSpaceLinks, RoutesOfASpaceTakeEachPointOnce) {
    ROUTE r = makeRoute({}, "R");
    // A value other than zero, so the last check would notice if the route had landed in the
    // store's route 0.
    r.u32DateTime = 1;
    const U16 index = T_NAV_u16RouteAddEX(space, &r);
    ASSERT_EQ(index, 0);
    const U16 route = NAV_LINK_ROUTE | index;
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(space, route, 5));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkEX(space, route, 6));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkEX(space, route, 5)) << "anywhere in the route";
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkEX(space, route, 0xC005)) << "no waypoint link";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteRemoveLinkEX(space, route, 5));
    EXPECT_EQ(space->pRoute[0].nCount, 1u);
    // Point 6 moved up from place 1 to place 0, so a removal leaves no gap.
    EXPECT_EQ(space->pRoute[0].anWaypoint[0], 6);
    EXPECT_EQ(T_NAV_pGetRoute(0)->u32DateTime, 0u) << "the store's route 0 untouched";
}

// With a null space the calls act on the store. Each change is tried twice or against existing
// content, so both answers are seen. The waypoint outlives its removal from the root, its only
// group, and can be filed again.
TEST_F(NavGroupLinks, TheNullSpaceFormsAnswerWhatTheStoreDid) {
    const U16 w = newWaypoint(root(), 1, "W");
    EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(nullptr, root(), w)) << "already there";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(nullptr, root(), w));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinkEX(nullptr, root(), w));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(nullptr, root(), w));
    ROUTE r = makeRoute({w}, "R");
    const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkEX(nullptr, route, w)) << "the last point";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteRemoveLinkEX(nullptr, route, w));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteRemoveLinkEX(nullptr, route, w));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bReplaceLinkEX(nullptr, root(), w, w));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinks(root(), &w, 1));
}

// ---- Damaged chains ------------------------------------------------------------------------

TEST_F(NavGroupLinks, OperationsCutALoopWhereTheyMeetIt) {
    const U16 g = newGroup(root(), "G");
    std::vector<U16> w;
    for (int i = 0; i < 24; i++) w.push_back(newWaypoint(g, 10 * i, "W"));
    const U16 first = headerOf(g).u16FirstBodyIndex;
    const U16 second = bodyOf(first).u16NextIndex;
    GROUP_SLOT b;
    memcpy(&b, T_NAV_pGetWaypoint(second & 0x3FFF), sizeof b);
    b.body.u16NextIndex = first;
    // Writes straight into the table in memory and not through the setter, so only the loaded tree
    // is damaged.
    memcpy(T_NAV_pGetWaypoint(second & 0x3FFF), &b, sizeof b);
    // Filed in the root first, so taking it out of the group later leaves it in the tree.
    const U16 more = newWaypoint(root(), 999, "MORE");
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, more));
    // The new third body takes the place of the looping link, which both cuts the loop and extends
    // the chain.
    EXPECT_NE(bodyOf(second).u16NextIndex, first) << "cut";
    EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, more));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLink(g, 2500));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root()));
}

}  // namespace
