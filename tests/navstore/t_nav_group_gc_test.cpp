// Garbage collection and integrity: what the collection keeps and deletes, duplicates merged into
// one, damaged trees found at start-up repaired in bounded time, the collection inside a data
// space, and the integrity check.

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <map>

#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"

using namespace navtest;

namespace {

class NavCollection : public NavTree {
protected:
    U16 root() const { return T_NAV_GROUP_DATA_nGetRootGroup(); }
    void collect() { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root()); }
};

bool filed(U16 link) {
    return T_NAV_GROUP_DATA_bIsInAnyGroup(link);
}

U8 status(U16 slot) {
    return T_NAV_pGetWaypoint(slot)->u8Status;
}

TEST_F(NavCollection, WhatNoGroupReachesIsDeleted) {
    const U16 g = newGroup(root(), "G");
    const U16 kept = newWaypoint(g, 1, "KEPT");
    WAYPOINT loose = makeWaypoint(WPT_STATUS_WAYPOINT, 2, 2, "LOOSE");
    const U16 unfiled = T_NAV_nAddWaypoint(&loose, TRUE);
    WAYPOINT temp = makeWaypoint(WPT_STATUS_TEMPORARY, 3, 3, "TEMP");
    const U16 temporary = T_NAV_nAddWaypoint(&temp, TRUE);
    ROUTE r = makeRoute({kept}, "LOOSE");
    const U16 route = T_NAV_u16RouteAdd(&r);
    auto t = makeTrack({{0, 0}, {1, 1}});
    const U16 track = T_NAV_nAddTrack(t.get(), 4, "LOOSE", FALSE);
    // A group made and never linked, and a slot taken for one and never written.
    const GROUP_HEADER h = makeGroup("ORPHAN");
    const U16 orphan = T_NAV_GROUP_DATA_nNewGroup(&h);
    const U16 reserved = T_NAV_nAllocGroupSlot(FALSE);
    ASSERT_TRUE(exists("wpts", orphan & 0x3FFF));

    collect();
    EXPECT_EQ(status(kept), WPT_STATUS_WAYPOINT);
    EXPECT_EQ(status(unfiled), WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", unfiled));
    EXPECT_EQ(status(temporary), WPT_STATUS_TEMPORARY) << "temporary waypoints stay";
    EXPECT_EQ(T_NAV_pGetRoute(route)->u32DateTime, 0u);
    EXPECT_FALSE(exists("routes", route));
    EXPECT_EQ(T_NAV_pGetTrackHeader(track)->u16Count, 0);
    EXPECT_FALSE(exists("tracks", track));
    EXPECT_EQ(status(orphan & 0x3FFF), WPT_STATUS_FREE);
    EXPECT_EQ(status(reserved & 0x3FFF), WPT_STATUS_FREE);
    EXPECT_FALSE(exists("wpts", orphan & 0x3FFF)) << "its file goes too, or it would come back";
    vRestart();
    EXPECT_EQ(status(orphan & 0x3FFF), WPT_STATUS_FREE);
    EXPECT_TRUE(filed(kept));
}

TEST_F(NavCollection, DuplicatesAreMergedIntoTheFirst) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "locked" : "shared");
        const U16 g = newGroup(root(), locked ? "L" : "S", locked);
        const U16 a = newWaypoint(g, 5, "SAME", locked);
        WAYPOINT twin = *T_NAV_pGetWaypoint(a);
        const U16 b = T_NAV_nAddWaypoint(&twin, TRUE);
        const U16 other = newGroup(g, "OTHER", locked);
        // The twin filed where the content check of a link does not look: a group below, and
        // both in one body (written past the link operations).
        GROUP_SLOT body;
        memcpy(&body, T_NAV_pGetGroupSlot(headerOf(g).u16FirstBodyIndex), sizeof body);
        body.body.u16Item[5] = b;
        ASSERT_TRUE(T_NAV_bSetGroupSlot(headerOf(g).u16FirstBodyIndex, &body));
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(other, b));
        ROUTE r = makeRoute({a, b}, "R", locked);
        const U16 route = T_NAV_u16RouteAdd(&r);
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, NAV_LINK_ROUTE | route));
        const U16 origin = locked ? std::max(a, b) : std::min(a, b);
        const U16 dup = locked ? std::min(a, b) : std::max(a, b);

        collect();
        EXPECT_EQ(status(dup), WPT_STATUS_FREE);
        EXPECT_EQ(status(origin), WPT_STATUS_WAYPOINT);
        int inG = 0;
        for (U16 item : bodyOf(headerOf(g).u16FirstBodyIndex).u16Item) inG += item == origin || item == dup;
        EXPECT_EQ(inG, 1) << "a group that held both keeps one";
        EXPECT_EQ(bodyOf(headerOf(other).u16FirstBodyIndex).u16Item[0], origin);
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
    const U16 link = T_NAV_nAllocGroupSlot(FALSE);
    ASSERT_TRUE(T_NAV_bSetGroupSlot(link, &body));
    GROUP_SLOT h;
    memcpy(&h, T_NAV_pGetGroupSlot(g), sizeof h);
    h.header.u16FirstBodyIndex = link;
    ASSERT_TRUE(T_NAV_bSetGroupSlot(g, &h));
    collect();
    EXPECT_EQ(T_NAV_pGetRoute(b)->u32DateTime, 0u);
    EXPECT_EQ(bodyOf(link).u16Item[0], NAV_LINK_ROUTE | a);
}

TEST_F(NavCollection, BadEntriesAreClearedAndOtherUnitsTracksKept) {
    const U16 g = newGroup(root(), "G");
    const U16 w = newWaypoint(g, 1, "W");
    ROUTE r = makeRoute({w, 1700}, "BADPOINT");
    const U16 route = T_NAV_u16RouteAdd(&r);
    const U16 otherUnit = (U16)(NAV_LINK_TRACK | ((T_NAV_GROUP_DATA_u16Getu7UnitID() + 64) & 0x7C0) | 3);
    const U16 emptyTrack = (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | 7);
    GROUP_SLOT body;
    memcpy(&body, T_NAV_pGetGroupSlot(headerOf(g).u16FirstBodyIndex), sizeof body);
    const U16 entries[] = {
        (U16)(NAV_LINK_ROUTE | route), otherUnit, emptyTrack, 1800, 0xC001, root(), 0xC777};
    for (size_t i = 0; i < std::size(entries); i++) body.body.u16Item[1 + i] = entries[i];
    ASSERT_TRUE(T_NAV_bSetGroupSlot(headerOf(g).u16FirstBodyIndex, &body));
    collect();
    const GROUP_BODY after = bodyOf(headerOf(g).u16FirstBodyIndex);
    EXPECT_EQ(after.u16Item[0], w);
    EXPECT_EQ(after.u16Item[2], otherUnit) << "another unit's track stays";
    for (int i : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(after.u16Item[i], NAV_NO_INDEX) << i;
    EXPECT_EQ(T_NAV_pGetRoute(route)->u32DateTime, 0u) << "a route with a point naming a free slot";
    EXPECT_EQ(
        readFiles(data()).at("wpts/" + std::to_string(headerOf(g).u16FirstBodyIndex & 0x3FFF)).at("items"),
        std::to_string(w) + ",65535," + std::to_string(otherUnit) +
            ",65535,65535,65535,65535,65535,65535,65535,65535,65535");
}

// ---- Damaged trees found at start-up ---------------------------------------------------------

// A healthy tree written slot by slot: root 0 (body 1, locked body 2999), groups from slot 10,
// waypoints from slot 2000. Damage is then written over it, past every check of the store.
struct Builder {
    U16 nextSlot = 10, nextWaypoint = 2000;
    std::vector<U16> waypoints;
    std::map<U16, GROUP_SLOT> written;

    void write(U16 slot, const void* record) {
        memcpy(&written[slot], record, sizeof(GROUP_SLOT));
        writeSlotFile(slot, record);
    }
    U16 waypoint(bool locked = false) {
        const U16 slot = nextWaypoint++;
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, slot, slot, "W", locked, 100 + slot);
        write(slot, &w);
        waypoints.push_back(slot);
        return slot;
    }
    // A group with its items in bodies of twelve, linked by the caller.
    U16 group(U16 parent, const std::vector<U16>& items, bool locked = false) {
        const U16 header = nextSlot++;
        GROUP_HEADER h = makeGroup(("G" + std::to_string(header)).c_str(), locked, parent);
        const size_t bodies = (items.size() + 11) / 12;
        h.u16FirstBodyIndex = bodies ? (U16)(NAV_LINK_GROUP | nextSlot) : NAV_NO_INDEX;
        write(header, &h);
        for (size_t b = 0; b < bodies; b++) {
            const U16 slot = nextSlot++;
            GROUP_SLOT s =
                makeBody({}, b + 1 < bodies ? (U16)(NAV_LINK_GROUP | (slot + 1)) : NAV_NO_INDEX, locked);
            for (size_t i = 0; i < 12 && 12 * b + i < items.size(); i++)
                s.body.u16Item[i] = items[12 * b + i];
            write(slot, &s);
        }
        return (U16)(NAV_LINK_GROUP | header);
    }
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
        const U16 slot = body == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : body & 0x3FFF;
        GROUP_SLOT s = written.at(slot);
        s.body.u16NextIndex = to;
        write(slot, &s);
    }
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
         b.next(0xC000 | 13, 0xC000 | 11);
         return w;
     }},
    {"GroupLinkedTwice",
     [](Builder& b) {
         const auto w = items(b, 2);
         const U16 shared = b.group(0xC000, w);
         const U16 a = b.group(0xC000, {shared});
         b.rootItems({shared, a}, {});
         return std::vector<U16>{shared, a, w[0], w[1]};
     }},
    {"GroupsInACycle",
     [](Builder& b) {
         const auto w = items(b, 2);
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
         b.next(0xC000 | 11, w[3]);
         return std::vector<U16>(w.begin(), w.begin() + 12);
     }},
    {"BodyInTwoChains",
     [](Builder& b) {
         const auto w = items(b, 13);
         const U16 g = b.group(0xC000, w);
         const U16 h = b.group(0xC000, {w[0]});
         b.rootItems({g, h}, {});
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
             const U16 link = b.group(parent, {w, (U16)(0xC000 | (10 + 2 * (k + 1)))});
             if (k < 749) {
                 keep.push_back(link);
                 keep.push_back(w);
             }
             parent = link;
         }
         b.item(0xC000 | (11 + 2 * 799), 1, NAV_NO_INDEX);
         b.rootItems({0xC000 | 10}, {});
         return keep;
     }},
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class NavDamagedTree : public NavCollection, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavDamagedTree, IsRepairedAtStartUp) {
    Builder b;
    const std::vector<U16> keep = GetParam().make(b);
    vRestart();
    const U16 r = root();
    ASSERT_EQ(r, 0xC000);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, r));
    for (U16 link : keep) EXPECT_TRUE(filed(link)) << link;
    const FileTree files = readTree(data());
    EXPECT_TRUE(files.problems.empty()) << files.problems.front();
    for (U16 link : keep) EXPECT_TRUE(files.bHas(link)) << link;
    for (U16 w : b.waypoints) EXPECT_EQ(filed(w), status(w) == WPT_STATUS_WAYPOINT) << "filed or gone: " << w;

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

// ---- Inside a data space ---------------------------------------------------------------------

class NavSpaceCollection : public NavCollection {
protected:
    void SetUp() override {
        NavCollection::SetUp();
        T_NAV_vInitializeNavDataBuffer();
        space = T_NAV_nGetSelectNavDataSpace();
    }
    void TearDown() override {
        T_NAV_vFreeNavDataBuffer();
        NavCollection::TearDown();
    }
    void put(U16 slot, const void* record) { memcpy(&space->pWaypoint[slot], record, sizeof(WAYPOINT)); }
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
    waypoint(5);
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(space, root());
    EXPECT_EQ(space->pWaypoint[5].u8Status, WPT_STATUS_WAYPOINT);
    // A full space is collected before it answers that it is full.
    putRoot({5}, {});
    for (U16 i = 2; i < 2999; i++)
        if (i != 5) waypoint(i);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "NEW");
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
        memset(space->pWaypoint, 0, sizeof(WAYPOINT) * MAX_WAYPOINTS);
        putRoot({5, 0xC010, NAV_LINK_ROUTE | 2}, {6});
        waypoint(5);
        waypoint(6, true);
        const GROUP_HEADER h = makeGroup("G");
        put(0x10, &h);
        GROUP_SLOT b = makeBody({});
        put(0x11, &b);
        space->pRoute[2] = makeRoute({5}, "R");
        c.damage();
        EXPECT_EQ((bool)T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, 0xC000), c.bIntegral);
    }
    memset(space->pWaypoint, 0, sizeof(WAYPOINT) * MAX_WAYPOINTS);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, 0xC000)) << "no tree";
    putRoot({}, {});
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(space, 0xC000)) << "an empty tree";
}

}  // namespace
