// Garbage collection and integrity: what the collection keeps and deletes, duplicates merged into
// one, damaged trees found at start-up repaired in bounded time, the collection inside a data
// space, and the integrity check.

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"

using namespace navtest;

namespace {

// Checks how the store keeps its tree of group headers, bodies and filed links sound, both when
// the collector runs and when a damaged store is started. The live tests build a tree, collect,
// and then look at slots and files. The start-up tests put a built or damaged tree into the files,
// call vRestart so the store loads it, and compare memory with what readTree finds in the files. A
// second restart then has to leave the slots unchanged. The data space tests fill the space's
// tables directly, because the collection there works on those tables and leaves the files alone.
class NavCollection : public NavTree {
protected:
    U16 root() const { return T_NAV_GROUP_DATA_nGetRootGroup(); }
    void collect() { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root()); }
};

bool filed(U16 link) {
    return T_NAV_GROUP_DATA_bIsInAnyGroup(link);
}

// Takes a plain slot number. A group link has to be masked with 0x3FFF first, as the callers do
// for headers and bodies.
U8 status(U16 slot) {
    return T_NAV_pGetWaypoint(slot)->u8Status;
}

TEST_F(NavCollection, WhatNoGroupReachesIsDeleted) {
    const U16 g = newGroup(root(), "G");
    const U16 kept = newWaypoint(g, 1, "KEPT");
    WAYPOINT loose = makeWaypoint(WPT_STATUS_WAYPOINT, 2, 2, "LOOSE");
    // Added but not linked to a group, so the collection has no path to it from the root.
    const U16 unfiled = T_NAV_nAddWaypoint(&loose, TRUE);
    WAYPOINT temp = makeWaypoint(WPT_STATUS_TEMPORARY, 3, 3, "TEMP");
    const U16 temporary = T_NAV_nAddWaypoint(&temp, TRUE);
    // The route names a filed waypoint but is itself in no group. Being valid does not save it,
    // and its deletion must leave KEPT in place.
    ROUTE r = makeRoute({kept}, "LOOSE");
    const U16 route = T_NAV_u16RouteAdd(&r);
    auto t = makeTrack({{0, 0}, {1, 1}});
    const U16 track = T_NAV_nAddTrack(t.get(), 4, "LOOSE", FALSE);
    // A group made and never linked, and a slot taken for one and never written.
    const GROUP_HEADER h = makeGroup("ORPHAN");
    const U16 orphan = T_NAV_GROUP_DATA_nNewGroup(&h);
    const U16 reserved = T_NAV_nAllocGroupSlot(FALSE);
    // The orphan's file must exist before the collection, otherwise finding no file afterwards
    // would prove nothing.
    ASSERT_TRUE(exists("wpts", orphan & 0x3FFF));

    collect();
    EXPECT_EQ(status(kept), WPT_STATUS_WAYPOINT);
    EXPECT_EQ(status(unfiled), WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", unfiled));
    EXPECT_EQ(status(temporary), WPT_STATUS_TEMPORARY) << "temporary waypoints stay";
    // A free route shows as date 0 and a free track as point count 0, since neither has a status
    // byte like a waypoint slot.
    EXPECT_EQ(T_NAV_pGetRoute(route)->u32DateTime, 0u);
    EXPECT_FALSE(exists("routes", route));
    EXPECT_EQ(T_NAV_pGetTrackHeader(track)->u16Count, 0);
    EXPECT_FALSE(exists("tracks", track));
    EXPECT_EQ(status(orphan & 0x3FFF), WPT_STATUS_FREE);
    EXPECT_EQ(status(reserved & 0x3FFF), WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", orphan & 0x3FFF)) << "its file goes too, or it would come back";
    // The restart reads the files again, so a leftover orphan file would show up here as a slot in
    // use.
    vRestart();
    EXPECT_EQ(status(orphan & 0x3FFF), WPT_STATUS_FREE);
    EXPECT_TRUE(filed(kept));
}

TEST_F(NavCollection, DuplicatesAreMergedIntoTheFirst) {
    // Both passes run in the same store, so the second collection also walks the tree that the
    // first pass left behind.
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "shared");
        const U16 g = newGroup(root(), locked ? "L" : "S", locked);
        const U16 a = newWaypoint(g, 5, "SAME", locked);
        // Copies the stored record rather than building a new one, so the twin matches in content
        // and the two differ just by slot.
        WAYPOINT twin = *T_NAV_pGetWaypoint(a);
        const U16 b = T_NAV_nAddWaypoint(&twin, TRUE);
        const U16 other = newGroup(g, "OTHER", locked);
        // The twin filed where the content check of a link does not look: a group below, and
        // both in one body (written past the link operations).
        GROUP_SLOT body;
        memcpy(&body, T_NAV_pGetGroupSlot(headerOf(g).u16FirstBodyIndex), sizeof body);
        // Entry 5 lies past the two links g holds by now, so a and b end up in one body without
        // replacing anything.
        body.body.u16Item[5] = b;
        ASSERT_TRUE(T_NAV_bSetGroupSlot(headerOf(g).u16FirstBodyIndex, &body));
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(other, b));
        ROUTE r = makeRoute({a, b}, "R", locked);
        const U16 route = T_NAV_u16RouteAdd(&r);
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, NAV_LINK_ROUTE | route));
        // The survivor depends on the zone: the lower slot among shared waypoints, the higher
        // among locked ones. For slots 5 and 6 the shared pass would keep 5 and the locked pass 6.
        const U16 origin = locked ? std::max(a, b) : std::min(a, b);
        const U16 dup = locked ? std::min(a, b) : std::max(a, b);

        collect();
        EXPECT_EQ(status(dup), WPT_STATUS_FREE);
        EXPECT_EQ(status(origin), WPT_STATUS_WAYPOINT);
        int inG = 0;
        // Counts either slot, so a body still holding both, or holding the survivor twice after a
        // plain replacement, gives 2 and fails.
        for (U16 item : bodyOf(headerOf(g).u16FirstBodyIndex).u16Item) inG += item == origin || item == dup;
        EXPECT_EQ(inG, 1) << "a group that held both keeps one";
        // This group held just b, so its entry has to name the survivor whichever of the two that
        // is.
        EXPECT_EQ(bodyOf(headerOf(other).u16FirstBodyIndex).u16Item[0], origin);
        // Route points are redirected but not collapsed: the route a, b becomes the survivor twice
        // and keeps its length, unlike the entries of a group.
        EXPECT_EQ(T_NAV_pGetRoute(route)->anWaypoint[0], origin);
        EXPECT_EQ(T_NAV_pGetRoute(route)->anWaypoint[1], origin);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root()));
    }
}

TEST_F(NavCollection, DuplicateRoutesAreMerged) {
    const U16 w = newWaypoint(root(), 5, "W");
    ROUTE r = makeRoute({w}, "R");
    const U16 a = T_NAV_u16RouteAdd(&r);
    const U16 b = T_NAV_u16RouteAdd(&r);
    const U16 g = newGroup(root(), "G");
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root(), NAV_LINK_ROUTE | a));
    GROUP_SLOT body = makeBody({(U16)(NAV_LINK_ROUTE | b)});
    // The body is written to its slot before the header is pointed at it, so the header does not
    // name an unwritten slot in between.
    const U16 link = T_NAV_nAllocGroupSlot(FALSE);
    ASSERT_TRUE(T_NAV_bSetGroupSlot(link, &body));
    GROUP_SLOT h;
    memcpy(&h, T_NAV_pGetGroupSlot(g), sizeof h);
    h.header.u16FirstBodyIndex = link;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(g, &h));
    collect();
    EXPECT_EQ(T_NAV_pGetRoute(b)->u32DateTime, 0u);
    // The entry for b is redirected to a instead of being blanked, so group G still holds the
    // route after the merge.
    EXPECT_EQ(bodyOf(link).u16Item[0], NAV_LINK_ROUTE | a);
}

TEST_F(NavCollection, BadEntriesAreClearedAndOtherUnitsTracksKept) {
    const U16 g = newGroup(root(), "G");
    const U16 w = newWaypoint(g, 1, "W");
    // Slot 1700 holds no waypoint, which makes the second point of this route a dangling one.
    ROUTE r = makeRoute({w, 1700}, "BADPOINT");
    const U16 route = T_NAV_u16RouteAdd(&r);
    // Bits 6 to 10 of a track link carry the unit and the low six bits the track. Adding 64 gives
    // the next unit, and the mask wraps it: 0x040 becomes 0x080, and 0x7C0 becomes 0. The result
    // therefore differs from this unit's own number.
    const U16 otherUnit = (U16)(NAV_LINK_TRACK | ((T_NAV_GROUP_DATA_u16Getu7UnitID() + 64) & 0x7C0) | 3);
    // A track of this unit with no points, so it can be checked here and found empty, unlike the
    // other unit's track.
    const U16 emptyTrack = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | 7);
    GROUP_SLOT body;
    memcpy(&body, T_NAV_pGetGroupSlot(headerOf(g).u16FirstBodyIndex), sizeof body);
    // These land in entries 1 to 7: a route with a dangling point, the foreign track, an empty
    // track, a free waypoint slot, a link to a body instead of a header, the root itself, and a
    // group link to the free slot 0x777.
    const U16 entries[] = {
        (U16)(NAV_LINK_ROUTE | route), otherUnit, emptyTrack, 1800, 0xC001, root(), 0xC777};
    for (size_t i = 0; i < std::size(entries); i++) body.body.u16Item[1 + i] = entries[i];
    ASSERT_TRUE(T_NAV_bSetGroupSlot(headerOf(g).u16FirstBodyIndex, &body));
    collect();
    const GROUP_BODY after = bodyOf(headerOf(g).u16FirstBodyIndex);
    EXPECT_EQ(after.u16Item[0], w);
    EXPECT_EQ(after.u16Item[2], otherUnit) << "another unit's track stays";
    // Entry 2 is left out because it is the foreign track. Cleared entries become blanks where
    // they stand; the others do not move up.
    for (int i : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(after.u16Item[i], NAV_NO_INDEX) << i;
    EXPECT_EQ(T_NAV_pGetRoute(route)->u32DateTime, 0u) << "a route with a point naming a free slot";
    // The file must show the same repair as memory: twelve entries, with 65535 as the blank, so
    // the bad links do not return at the next start.
    EXPECT_EQ(
        readFiles(data()).at("wpts/" + std::to_string(headerOf(g).u16FirstBodyIndex & 0x3FFF)).at("items"),
        std::to_string(w) + ",65535," + std::to_string(otherUnit) +
            ",65535,65535,65535,65535,65535,65535,65535,65535,65535");
}

// ---- Damaged trees found at start-up ---------------------------------------------------------

// A healthy tree written slot by slot: root 0 (body 1, locked body 2999), groups from slot 10,
// waypoints from slot 2000. Damage is then written over it, past every check of the store.
struct Builder {
    // The two counters must not meet. The largest case below takes group slots 10 to 1609 and
    // waypoint slots 2000 to 2799, which also stays clear of the root's locked body in 2999.
    U16 nextSlot = 10, nextWaypoint = 2000;
    std::vector<U16> waypoints;
    // The last record written to each slot, so that next and item can change one field and write
    // the whole slot again.
    std::map<U16, GROUP_SLOT> written;

    // Copies a full GROUP_SLOT whatever the kind, so the record passed in must be at least that
    // large.
    void write(U16 slot, const void* record) {
        memcpy(&written[slot], record, sizeof(GROUP_SLOT));
        writeSlotFile(slot, record);
    }
    U16 waypoint(bool locked = false) {
        const U16 slot = nextWaypoint++;
        // The slot number goes into the record's values, so no two waypoints are equal although
        // they share a name. Equal ones could be merged and would upset the checks on single
        // slots.
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, slot, slot, "W", locked, 100 + slot);
        write(slot, &w);
        waypoints.push_back(slot);
        return slot;
    }
    // A group with its items in bodies of twelve, linked by the caller.
    U16 group(U16 parent, const std::vector<U16>& items, bool locked = false) {
        // The header takes the next slot and its bodies the slots right after it, and the damage
        // cases rely on that. A first group of 24 items gets header 10 and bodies 11 and 12.
        const U16 header = nextSlot++;
        GROUP_HEADER h = makeGroup(("G" + std::to_string(header)).c_str(), locked, parent);
        // Rounds up: 13 items need (13 + 11) / 12 = 2 bodies, while 0 items give 0, and the header
        // is then written without a first body.
        const size_t bodies = (items.size() + 11) / 12;
        h.u16FirstBodyIndex = bodies ? (U16)(NAV_LINK_GROUP | nextSlot) : NAV_NO_INDEX;
        write(header, &h);
        for (size_t b = 0; b < bodies; b++) {
            const U16 slot = nextSlot++;
            GROUP_SLOT s =
                makeBody({}, b + 1 < bodies ? (U16)(NAV_LINK_GROUP | (slot + 1)) : NAV_NO_INDEX, locked);
            // The second condition ends a partly filled last body: with 13 items, the second body
            // takes item 12 and keeps its other entries blank.
            for (size_t i = 0; i < 12 && 12 * b + i < items.size(); i++)
                s.body.u16Item[i] = items[12 * b + i];
            write(slot, &s);
        }
        return (U16)(NAV_LINK_GROUP | header);
    }
    // Writes the root's two bodies but not its header in slot 0. Each list must fit one body, so
    // at most twelve links; the length is not checked.
    void rootItems(const std::vector<U16>& shared, const std::vector<U16>& locked) {
        GROUP_SLOT b = makeBody({}, NAV_LINK_ROOT_LOCKED_BODY);
        for (size_t i = 0; i < shared.size(); i++) b.body.u16Item[i] = shared[i];
        write(1, &b);
        b = makeBody({}, NAV_NO_INDEX, true);
        for (size_t i = 0; i < locked.size(); i++) b.body.u16Item[i] = locked[i];
        write(2999, &b);
    }
    // Rewrites a body's next link or an entry.
    void next(U16 body, U16 to) {
        // The link to the root's locked body is translated by hand, because its record lives in
        // slot 2999.
        const U16 slot = body == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : body & 0x3FFF;
        // Throws if the slot was not written through this builder, so a damage step has to follow
        // the calls that create its target.
        GROUP_SLOT s = written.at(slot);
        s.body.u16NextIndex = to;
        write(slot, &s);
    }
    // Does not translate the link of the root's locked body as next does, so it suits ordinary
    // body links.
    void item(U16 body, int i, U16 link) {
        GROUP_SLOT s = written.at(body & 0x3FFF);
        s.body.u16Item[i] = link;
        write(body & 0x3FFF, &s);
    }
};

struct Damage {
    const char* name;
    // Builds the tree and the damage; gives the links that must stay filed.
    std::function<std::vector<U16>(Builder&)> make;
};

std::vector<U16> items(Builder& b, int n, bool locked = false) {
    std::vector<U16> out;
    for (int i = 0; i < n; i++) out.push_back(b.waypoint(locked));
    return out;
}

const Damage kDamage[] = {
    {"BodyLinkedToItself",
     [](Builder& b) {
         const auto w = items(b, 24);
         const U16 g = b.group(0xC000, w);
         const U16 locked = b.waypoint(true);
         b.rootItems({g}, {locked});
         // Body 12 is the last of bodies 11 and 12, so all 24 waypoints come before the loop
         // closes and none may be lost.
         b.next(0xC000 | 12, 0xC000 | 12);
         std::vector<U16> keep = w;
         keep.push_back(locked);
         return keep;
     }},
    {"RootBodyLinkedToItself",
     [](Builder& b) {
         const auto w = items(b, 3);
         const U16 locked = b.waypoint(true);
         b.rootItems(w, {locked});
         // The self-link replaces the link to the locked body, so the locked waypoint is kept just
         // if the repair reconnects that part as well.
         b.next(0xC001, 0xC001);
         std::vector<U16> keep = w;
         keep.push_back(locked);
         return keep;
     }},
    {"LoopingBodies",
     [](Builder& b) {
         const auto w = items(b, 36);
         const U16 g = b.group(0xC000, w);
         b.rootItems({g}, {});
         // 36 items fill bodies 11, 12 and 13, and the last now leads back to the first. A walk
         // has to notice a body it has already visited.
         b.next(0xC000 | 13, 0xC000 | 11);
         return w;
     }},
    {"GroupLinkedTwice",
     [](Builder& b) {
         const auto w = items(b, 2);
         const U16 shared = b.group(0xC000, w);
         // The first group is now named both by the root and by this one. It must stay filed, but
         // the integrity check accepts one parent link.
         const U16 a = b.group(0xC000, {shared});
         b.rootItems({shared, a}, {});
         return std::vector<U16>{shared, a, w[0], w[1]};
     }},
    {"GroupsInACycle",
     [](Builder& b) {
         const auto w = items(b, 2);
         // Names slot 12 ahead of time: this group takes header 10 and body 11, so the next call
         // gets header 12. That group in turn names this one, which closes the cycle.
         const U16 a = b.group(0xC000, {w[0], 0xC000 | 12});
         const U16 c = b.group(a, {w[1], a});
         b.rootItems({a}, {});
         return std::vector<U16>{a, c, w[0], w[1]};
     }},
    {"NextLinkNamesAWaypoint",
     [](Builder& b) {
         const auto w = items(b, 24);
         const U16 g = b.group(0xC000, w);
         b.rootItems({g}, {});
         // Body 11 now points at a waypoint, which cuts off body 12. The first twelve stay in
         // place; the other twelve are not in the returned list but must still end up filed
         // somewhere.
         b.next(0xC000 | 11, w[3]);
         return std::vector<U16>(w.begin(), w.begin() + 12);
     }},
    {"BodyInTwoChains",
     [](Builder& b) {
         const auto w = items(b, 13);
         const U16 g = b.group(0xC000, w);
         const U16 h = b.group(0xC000, {w[0]});
         b.rootItems({g, h}, {});
         // Thirteen items give header 10 with bodies 11 and 12, so the second group has header 13
         // and body 14. Pointing 14 at 12 makes both chains end in the body that holds w[12].
         b.next(0xC000 | 14, 0xC000 | 12);
         (void)h;
         return w;
     }},
    {"LockedPartCutOff",
     [](Builder& b) {
         const auto shared = items(b, 2);
         const auto locked = items(b, 3, true);
         b.rootItems(shared, locked);
         b.next(0xC001, NAV_NO_INDEX);
         std::vector<U16> keep = shared;
         keep.insert(keep.end(), locked.begin(), locked.end());
         return keep;
     }},
    {"GroupChainEntersTheRootsLockedPart",
     [](Builder& b) {
         const auto w = items(b, 2);
         const U16 g = b.group(0xC000, w);
         const U16 locked = b.waypoint(true);
         b.rootItems({g}, {locked});
         // Body 11 now leads into slot 2999, which the root's own chain reaches too, so the locked
         // body must go back to the root alone.
         b.next(0xC000 | 11, NAV_LINK_ROOT_LOCKED_BODY);
         return std::vector<U16>{g, w[0], w[1], locked};
     }},
    {"RootHeaderWithoutFirstBody",
     [](Builder& b) {
         const U16 locked = b.waypoint(true);
         b.rootItems({}, {locked});
         GROUP_HEADER h = makeGroup("Home");
         h.u8Icon = 1;
         h.u32DateTime = 0;
         // 0xC555 names slot 1365, which was not written, so the root has to find its bodies
         // without the help of its header.
         h.u16FirstBodyIndex = 0xC555;
         writeSlotFile(0, &h);
         return std::vector<U16>{locked};
     }},
    // Deeper than a walk keeps: the groups beyond the 750th are dropped, the rest is kept.
    {"EightHundredGroupsInOneWalk",
     [](Builder& b) {
         std::vector<U16> keep;
         U16 parent = 0xC000;
         // Group k: header 10 + 2k, its one body 11 + 2k holding its waypoint and group k + 1.
         for (int k = 0; k < 800; k++) {
             const U16 w = b.waypoint();
             // Each group names its successor before that exists: for k = 0, header 10 and body 11
             // hold waypoint 2000 and a link to header 12.
             const U16 link = b.group(parent, {w, (U16)(0xC000 | (10 + 2 * (k + 1)))});
             // Keeps k = 0 to 748, which is 749 groups and, counting the root, 750. Waypoints of
             // the deeper groups are missing from this list but must still be filed, as the test
             // checks for every waypoint built.
             if (k < 749) {
                 keep.push_back(link);
                 keep.push_back(w);
             }
             parent = link;
         }
         // The last body, slot 1609, names header 1610, which does not exist. Blanking that entry
         // leaves depth as the one fault in the tree.
         b.item(0xC000 | (11 + 2 * 799), 1, NAV_NO_INDEX);
         b.rootItems({0xC000 | 10}, {});
         return keep;
     }},
};

// GoogleTest finds this by argument type and prints the case name instead of a byte dump of the
// parameter.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class NavDamagedTree : public NavCollection, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavDamagedTree, IsRepairedAtStartUp) {
    Builder b;
    const std::vector<U16> keep = GetParam().make(b);
    // The builder has written files and not the running tables, so the damage takes effect when
    // the restart loads them.
    vRestart();
    const U16 r = root();
    ASSERT_EQ(r, 0xC000);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, r));
    for (U16 link : keep) EXPECT_TRUE(filed(link)) << link;
    const FileTree files = readTree(data());
    // The message is evaluated just on failure, so front() is not called on an empty list.
    EXPECT_TRUE(files.problems.empty()) << files.problems.front();
    for (U16 link : keep) EXPECT_TRUE(files.bHas(link)) << link;
    // What the walk could not reach is filed again, never deleted.
    for (U16 w : b.waypoints) {
        EXPECT_EQ(status(w), WPT_STATUS_WAYPOINT) << w;
        EXPECT_TRUE(filed(w)) << w;
    }

    // Repaired for good: the next start finds nothing more to do.
    auto before = std::make_unique<StoreTables>();
    vTakeTables(before.get());
    vRestart();
    auto after = std::make_unique<StoreTables>();
    vTakeTables(after.get());
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        // A deleted slot keeps its bytes in RAM until the next start zeroes it.
        if (before->waypoints[i].u8Status == 0 && after->waypoints[i].u8Status == 0) continue;
        EXPECT_EQ(memcmp(&before->waypoints[i], &after->waypoints[i], sizeof(WAYPOINT)), 0) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Start, NavDamagedTree, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

// ---- Nothing but unreadable records is lost at start-up ------------------------------------

// A store as a user makes it: waypoints in the root and in groups two deep, locked ones in the
// root's locked part and a locked group, routes over filed waypoints, tracks in groups. Every
// group has bodies enough for several links.
struct UserStore {
    U16 root = 0xC000, a = 0, inner = 0, locked = 0;
    std::vector<U16> waypoints;
    U16 routeWaypoint = 0;  // the second point of route 0
    // Waypoints are numbered in filing order: 0 to 13 in the root, 14 to 27 in A, 28 to 33 in
    // INNER, 34 to 36 in LOCKED, and 37 to 39 in the root's locked part, 40 in all. The tests
    // index the list by these ranges, so a changed count shifts them.
    void build() {
        a = newGroup(root, "A");
        inner = newGroup(a, "INNER");
        locked = newGroup(root, "LOCKED", true);
        const std::pair<U16, int> where[] = {{root, 14}, {a, 14}, {inner, 6}, {locked, 3}};
        // Every waypoint gets its own position, so the equal names do not make duplicates for the
        // start to merge.
        S32 x = 10;
        for (const auto& [group, n] : where)
            for (int i = 0; i < n; i++)
                waypoints.push_back(newWaypoint(group, x += 10, "W", group == locked));
        for (int i = 0; i < 3; i++) waypoints.push_back(newWaypoint(root, x += 10, "L", true));
        // Route 0 takes one point each from the root, A and INNER, so losing one waypoint leaves
        // it with points from two other groups.
        const std::vector<U16> points[] = {{waypoints[0], waypoints[15], waypoints[30]},
                                           {waypoints[1], waypoints[2]},
                                           {waypoints[16], waypoints[17], waypoints[18]}};
        routeWaypoint = waypoints[15];
        const U16 homes[] = {root, a, inner};
        for (int r = 0; r < 3; r++) {
            ROUTE route = makeRoute({}, ("R" + std::to_string(r)).c_str());
            const U16 i = T_NAV_u16RouteAdd(&route);
            // The route is added empty and its points are appended through the same link call that
            // files items, with the route as the container.
            for (U16 p : points[r]) EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(NAV_LINK_ROUTE | i, p));
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(homes[r], NAV_LINK_ROUTE | i));
        }
        for (int t = 0; t < 2; t++) {
            // The end point differs by t, so the two tracks are not copies of each other.
            auto track = makeTrack({{0, 0}, {50, 50 + t}});
            const U16 i = T_NAV_nAddTrack(track.get(), 0, nullptr, FALSE);
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(
                t ? inner : root, (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | i)));
        }
    }
};

struct Counts {
    int waypoints = 0, routes = 0, tracks = 0;
    bool operator==(const Counts& o) const {
        return waypoints == o.waypoints && routes == o.routes && tracks == o.tracks;
    }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << c.waypoints << " waypoints, " << c.routes << " routes, " << c.tracks << " tracks";
}

Counts counts() {
    Counts c;
    // Group headers, bodies and temporary waypoints are left out, so a start that rebuilds groups
    // does not change the count.
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        c.waypoints += status(i) == WPT_STATUS_WAYPOINT || status(i) == WPT_STATUS_MOB;
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE r;
        T_NAV_vCopyRoute(i, &r);
        // Either field marks a route as present, so one that lost all its points but kept its date
        // still counts.
        c.routes += r.nCount != 0 || r.u32DateTime != 0;
    }
    for (U16 i = 0; i < MAX_TRACKS; i++) c.tracks += T_NAV_pGetTrackHeader(i)->u16Count != 0;
    return c;
}

// Every waypoint, route and track of the store, filed.
void expectAllFiled() {
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (status(i) == WPT_STATUS_WAYPOINT) {
            EXPECT_TRUE(filed(i)) << "waypoint " << i;
        }
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE r;
        T_NAV_vCopyRoute(i, &r);
        if (r.nCount != 0 || r.u32DateTime != 0) {
            EXPECT_TRUE(filed(NAV_LINK_ROUTE | i)) << "route " << i;
        }
    }
    for (U16 i = 0; i < MAX_TRACKS; i++)
        if (T_NAV_pGetTrackHeader(i)->u16Count != 0) {
            // The unit number must be part of the link; the bare track index would not match the
            // entry as it was filed.
            EXPECT_TRUE(filed((U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | i)))
                << "track " << i;
        }
}

struct StoreDamage {
    const char* name;
    // Damages the files of the data folder; gives how many records of each kind lost their own
    // file to it.
    std::function<Counts(const std::string& data, const UserStore&)> damage;
};

// Accepts links and plain slot numbers alike, since the mask leaves a small slot number unchanged.
std::string slotFile(const std::string& data, U16 link) {
    return data + "/wpts/" + std::to_string(link == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : link & 0x3FFF);
}

void cutShort(const std::string& path, off_t size = 20) {
    // A failed assertion returns from this helper alone; the damage case that called it carries
    // on.
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path;
}

void rewriteBody(U16 body, const std::function<void(GROUP_BODY&)>& change) {
    GROUP_BODY b = bodyOf(body);
    change(b);
    writeSlotFile(body == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : body & 0x3FFF, &b);
}

U16 firstBody(U16 group) {
    return headerOf(group).u16FirstBodyIndex;
}

// Links into the blank entries of a body, from the first blank on.
void fillBlanks(U16 body, std::initializer_list<U16> links) {
    // Links beyond the number of blanks are dropped silently, so a caller has to pick a body with
    // enough room.
    rewriteBody(body, [&](GROUP_BODY& b) {
        auto next = links.begin();
        for (U16& item : b.u16Item)
            if (item == NAV_NO_INDEX && next != links.end()) item = *next++;
    });
}

// The cases that hit group headers, bodies or links return zero counts: the items' own files are
// intact, so a start may rearrange the tree but must not lose a waypoint, route or track.
const StoreDamage kStoreDamage[] = {
    {"RootSharedBodyCutShort",
     [](const std::string& d, const UserStore& u) {
         cutShort(slotFile(d, firstBody(u.root)));
         return Counts{};
     }},
    {"RootSharedBodyEmpty",
     [](const std::string& d, const UserStore& u) {
         // A file of zero bytes, as opposed to the partial record that the default size leaves.
         cutShort(slotFile(d, firstBody(u.root)), 0);
         return Counts{};
     }},
    {"RootHeaderCutShort",
     [](const std::string& d, const UserStore& u) {
         cutShort(slotFile(d, u.root));
         return Counts{};
     }},
    {"RootLockedBodyCutShort",
     [](const std::string& d, const UserStore&) {
         cutShort(slotFile(d, NAV_LINK_ROOT_LOCKED_BODY));
         return Counts{};
     }},
    {"GroupHeaderCutShort",
     [](const std::string& d, const UserStore& u) {
         cutShort(slotFile(d, u.a));
         return Counts{};
     }},
    {"GroupBodyCutShort",
     [](const std::string& d, const UserStore& u) {
         cutShort(slotFile(d, firstBody(u.a)));
         return Counts{};
     }},
    {"NextLinkNamesAWaypoint",
     [](const std::string&, const UserStore& u) {
         rewriteBody(firstBody(u.a), [&](GROUP_BODY& b) { b.u16NextIndex = u.waypoints[0]; });
         return Counts{};
     }},
    {"RootChainLoops",
     [](const std::string&, const UserStore& u) {
         const U16 first = firstBody(u.root);
         // The root's second body is the target; its next link is overwritten, so whatever it led
         // to can no longer be reached through it.
         rewriteBody(bodyOf(first).u16NextIndex, [&](GROUP_BODY& b) { b.u16NextIndex = first; });
         return Counts{};
     }},
    {"GroupsLinkEachOther",
     [](const std::string&, const UserStore& u) {
         // INNER lies inside A, so a link back to A closes a cycle of two groups.
         fillBlanks(firstBody(u.inner), {u.a});
         return Counts{};
     }},
    {"StrayLinks",
     [](const std::string&, const UserStore& u) {
         const U16 second = bodyOf(firstBody(u.a)).u16NextIndex;
         // Seven links into A's second body, which has room: INNER, 14 waypoints and a route make
         // 16 entries, so 4 are used there and 8 blank. They name a free waypoint slot, a free
         // group slot, a missing route, the root's locked body, the body itself, an empty track
         // and the root.
         fillBlanks(second, {2500, 0xC000 | 2500, NAV_LINK_ROUTE | 45, NAV_LINK_ROOT_LOCKED_BODY, second,
                             (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | 40), u.root});
         return Counts{};
     }},
    {"WaypointOfARouteCutShort",
     [](const std::string& d, const UserStore& u) {
         cutShort(d + "/wpts/" + std::to_string(u.routeWaypoint));
         return Counts{1, 0, 0};
     }},
    {"RouteCutShort",
     [](const std::string& d, const UserStore&) {
         cutShort(d + "/routes/1", 100);
         return Counts{0, 1, 0};
     }},
    {"TrackCutShort",
     [](const std::string& d, const UserStore&) {
         cutShort(d + "/tracks/1", 100);
         return Counts{0, 0, 1};
     }},
};

void PrintTo(const StoreDamage& d, std::ostream* os) {
    *os << d.name;
}

class NavStoreDamage : public NavCollection, public ::testing::WithParamInterface<StoreDamage> {};

TEST_P(NavStoreDamage, TheStartKeepsEverythingButUnreadableRecords) {
    UserStore u;
    u.build();
    ASSERT_EQ(counts(), (Counts{40, 3, 2}));
    ASSERT_TRUE(readTree(data()).problems.empty());
    // Has to run between build and restart, because the cases read body and header links from the
    // running store to find which files to damage.
    const Counts lost = GetParam().damage(data(), u);
    vRestart();

    const Counts expected{40 - lost.waypoints, 3 - lost.routes, 2 - lost.tracks};
    EXPECT_EQ(counts(), expected);
    expectAllFiled();
    const U16 r = root();
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, r));
    const FileTree files = readTree(data());
    EXPECT_TRUE(files.problems.empty()) << files.problems.front();
    // Filed, or a point of a filed route (whose own link went with the damage).
    std::set<U16> inFiles(files.reached.begin(), files.reached.end());
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE route;
        T_NAV_vCopyRoute(i, &route);
        // Points count just for routes that the files reach, so a waypoint held by an unfiled
        // route would still fail below.
        if (files.bHas(NAV_LINK_ROUTE | i)) inFiles.insert(route.anWaypoint, route.anWaypoint + route.nCount);
    }
    // The record that was cut short is free after the start and is skipped; the counts above
    // already cover its loss.
    for (U16 w : u.waypoints)
        if (status(w) == WPT_STATUS_WAYPOINT) {
            EXPECT_TRUE(inFiles.count(w)) << w;
        }
    // The groups whose headers could be read stay, with what they hold.
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(u.inner, u.waypoints[28]));
    // Items 28 and 34 are the first waypoints filed in INNER and in LOCKED, two groups whose
    // headers none of the cases damage.
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(u.locked, u.waypoints[34]));
    if (lost.waypoints) {
        ROUTE route;
        T_NAV_vCopyRoute(0, &route);
        // Route 0 had three points and its second was cut short. A start removes that point,
        // whereas a collection deletes a route with a dangling point.
        EXPECT_EQ(route.nCount, 2u) << "the route loses only the point that did not load";
        EXPECT_TRUE(filed(NAV_LINK_ROUTE | 0));
    }
    // Repaired for good: the next start changes nothing more.
    auto before = std::make_unique<StoreTables>();
    vTakeTables(before.get());
    vRestart();
    auto after = std::make_unique<StoreTables>();
    vTakeTables(after.get());
    EXPECT_EQ(counts(), expected);
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (before->waypoints[i].u8Status != 0 || after->waypoints[i].u8Status != 0) {
            EXPECT_EQ(memcmp(&before->waypoints[i], &after->waypoints[i], sizeof(WAYPOINT)), 0) << i;
        }
}

INSTANTIATE_TEST_SUITE_P(Start, NavStoreDamage, ::testing::ValuesIn(kStoreDamage),
                         [](const ::testing::TestParamInfo<StoreDamage>& info) { return info.param.name; });

// ---- Inside a data space ---------------------------------------------------------------------

class NavSpaceCollection : public NavCollection {
protected:
    // The base fixture starts the store before the space is made, and TearDown frees the space
    // before the store is shut down. The pointer is valid just between those two steps.
    void SetUp() override {
        NavCollection::SetUp();
        T_NAV_vInitializeNavDataBuffer();
        space = T_NAV_nGetSelectNavDataSpace();
    }
    void TearDown() override {
        T_NAV_vFreeNavDataBuffer();
        NavCollection::TearDown();
    }
    // Copies a full WAYPOINT, so headers and bodies passed here must be at least that large.
    // Nothing reaches a file.
    void put(U16 slot, const void* record) { memcpy(&space->pWaypoint[slot], record, sizeof(WAYPOINT)); }
    // Slots 0, 1 and 2999 are taken by the root, so tests must put their own records elsewhere.
    // Each list must fit one body.
    void putRoot(std::initializer_list<U16> shared, std::initializer_list<U16> locked) {
        GROUP_HEADER h = makeGroup("Home");
        h.u16FirstBodyIndex = 0xC001;
        put(0, &h);
        GROUP_SLOT b = makeBody(shared, NAV_LINK_ROOT_LOCKED_BODY);
        put(1, &b);
        b = makeBody(locked, NAV_NO_INDEX, true);
        put(2999, &b);
    }
    U16 waypoint(U16 slot, bool locked = false) {
        const WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, slot, slot, "W", locked);
        put(slot, &w);
        return slot;
    }
    NAV_DATA_SPACE* space = nullptr;
};

TEST_F(NavSpaceCollection, DeletesWhatTheSpacesTreeDoesNotReach) {
    putRoot({5, NAV_LINK_ROUTE | 2}, {6});
    waypoint(5);
    waypoint(6, true);
    waypoint(7);
    waypoint(8);
    // Waypoint 8 is in no group and hangs on filed route 2, while 7 hangs on route 3, which is not
    // filed. That separates being named by a route from being reached through one.
    space->pRoute[2] = makeRoute({8}, "IN");
    space->pRoute[3] = makeRoute({7}, "OUT");
    space->pTrackHeader[4].u16Count = 3;
    const auto before = readFiles(data());
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(space, root());
    EXPECT_EQ(space->pWaypoint[5].u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_EQ(space->pWaypoint[6].u8Status, WPT_STATUS_WAYPOINT) << "the root's locked part is walked";
    EXPECT_EQ(space->pWaypoint[8].u8Status, WPT_STATUS_WAYPOINT) << "a point of a reached route";
    EXPECT_EQ(space->pWaypoint[7].u8Status, WPT_STATUS_FREE);
    EXPECT_EQ(space->pRoute[2].u32DateTime, 2000u);
    EXPECT_EQ(space->pRoute[3].u32DateTime, 0u);
    EXPECT_EQ(space->pTrackHeader[4].u16Count, 0);
    EXPECT_EQ(space->pWaypoint[1].u8Status, WPT_STATUS_GROUP_BODY);
    EXPECT_EQ(readFiles(data()), before) << "the store is not touched";
}

TEST_F(NavSpaceCollection, ASpaceWithoutItsRootKeepsEverything) {
    // With slot 0 empty there is no tree to compare with, and treating everything as unreached
    // would empty the space.
    waypoint(5);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(space, root());
    EXPECT_EQ(space->pWaypoint[5].u8Status, WPT_STATUS_WAYPOINT);
    // A full space is collected before it answers that it is full.
    putRoot({5}, {});
    // Fills the gap between the root's bodies, so slots 0 to 2999 are all in use and 5 is the one
    // filed waypoint.
    for (U16 i = 2; i < 2999; i++)
        if (i != 5) waypoint(i);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "NEW");
    // The first call still fails, but it triggers the collection that frees the unfiled slots. The
    // second then gets slot 2, the lowest one free.
    EXPECT_EQ(T_NAV_u16WaypointAddEX(space, &w, TRUE), NAV_NO_INDEX);
    EXPECT_EQ(T_NAV_u16WaypointAddEX(space, &w, TRUE), 2);
}

TEST_F(NavSpaceCollection, TheIntegrityCheckFindsWhatBreaksTheTree) {
    const struct {
        const char* name;
        std::function<void()> damage;
        bool bIntegral;
    } cases[] = {
        {"WellFormed", [] {}, true},
        {"BodyLinkedToItself",
         [&] {
             // Replacing body 1 also drops its link to the locked body, so the self-link is what
             // the walk meets after entry 5.
             GROUP_SLOT b = makeBody({5}, 0xC001);
             put(1, &b);
         },
         false},
        {"GroupLinkedTwice",
         [&] {
             GROUP_SLOT b = makeBody({5, 0xC010, 0xC010}, NAV_LINK_ROOT_LOCKED_BODY);
             put(1, &b);
         },
         false},
        {"EntryNamesAFreeSlot",
         [&] {
             GROUP_SLOT b = makeBody({5, 9}, NAV_LINK_ROOT_LOCKED_BODY);
             put(1, &b);
         },
         false},
        {"RoutePointNamesAFreeSlot",
         [&] {
             // The group entries stay correct here, so the check has to follow the route to its
             // points to find free slot 9.
             space->pRoute[2] = makeRoute({5, 9}, "R");
         },
         false},
        {"EntryNamesABody",
         [&] {
             GROUP_SLOT b = makeBody({5, 0xC011}, NAV_LINK_ROOT_LOCKED_BODY);
             put(1, &b);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears just the slots; route 2 is written anew below, so damage to it does not carry
        // over into the next case.
        memset(space->pWaypoint, 0, sizeof(WAYPOINT) * MAX_WAYPOINTS);
        putRoot({5, 0xC010, NAV_LINK_ROUTE | 2}, {6});
        waypoint(5);
        waypoint(6, true);
        const GROUP_HEADER h = makeGroup("G");
        put(0x10, &h);
        GROUP_SLOT b = makeBody({});
        // Slot 0x11 holds a real body, so EntryNamesABody must be rejected for the kind of record
        // and not because the slot is free.
        put(0x11, &b);
        space->pRoute[2] = makeRoute({5}, "R");
        // Runs after the sound tree is complete, since the damage overwrites records that were
        // just put there.
        c.damage();
        EXPECT_EQ((bool)T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, 0xC000), c.bIntegral);
    }
    memset(space->pWaypoint, 0, sizeof(WAYPOINT) * MAX_WAYPOINTS);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, 0xC000)) << "no tree";
    // Route 2 is left over from the last case and names slot 5, which is now free. No entry leads
    // to that route, so it does not count against the tree.
    putRoot({}, {});
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, 0xC000)) << "an empty tree";
}

}  // namespace
