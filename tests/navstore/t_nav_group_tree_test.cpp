// The group tree's start-up and the whole-store operations: the root on an empty store, the unit
// id, the rebuild of an upgrade, a root found behind waypoints and told from a group cut off
// before it was filed, a root that lost its locked body, the default group, a three-deep tree in
// both zones loaded by another process, delete-all (also killed), the networked variant, and the
// RAM copy of the shared zone.

#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "fixtures/test_util.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/system_state.h"

using namespace navtest;

namespace {

class NavGroupTree : public NavTree {
protected:
    // A store without tree whose waypoints fill slots 0 to 4, started: the rebuild puts the root
    // in slot 5. Its link.
    U16 rootBehindWaypoints();
};

U32 key(const char* k, U32 missing = 0xDEAD) {
    U32 v = missing;
    H_DATABASE_bFetchU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), &v);
    return v;
}

void setKey(const char* k, U32 v) {
    H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, P_NORMAL);
}

bool filed(U16 link) {
    return T_NAV_GROUP_DATA_bIsInAnyGroup(link);
}

TEST_F(NavGroupTree, AnEmptyStoreStartsWithTheRootInSlotZero) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    ASSERT_EQ(root, 0xC000);
    const GROUP_HEADER h = headerOf(root);
    EXPECT_EQ(h.u16ParentIndex, NAV_NO_INDEX);
    EXPECT_EQ(h.u8Icon, 1);
    EXPECT_EQ(h.u32DateTime, 0u);
    EXPECT_EQ(h.bHide, 0);
    EXPECT_EQ(h.bWpNotShared, 0);
    EXPECT_EQ(h.u16FirstBodyIndex, 0xC001);
    EXPECT_EQ(bodyOf(0xC001).u16NextIndex, NAV_LINK_ROOT_LOCKED_BODY);
    EXPECT_EQ(key("SNDG"), 0xC000u);
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), 0xC000);
    EXPECT_EQ(key("CGRP"), 1u);

    // The files, as a reader that knows only the format sees them.
    const auto files = readFiles(data());
    EXPECT_EQ(files.at("wpts/0").at("kind"), "G");
    EXPECT_EQ(files.at("wpts/0").at("name"), "Home");
    EXPECT_EQ(files.at("wpts/0").at("parent"), "65535");
    EXPECT_EQ(files.at("wpts/0").at("first"), std::to_string(0xC001));
    EXPECT_EQ(files.at("wpts/1").at("kind"), "B");
    EXPECT_EQ(files.at("wpts/1").at("locked"), "0");
    EXPECT_EQ(files.at("wpts/1").at("next"), std::to_string(0xCFFF));
    EXPECT_EQ(files.at("wpts/2999").at("kind"), "B");
    EXPECT_EQ(files.at("wpts/2999").at("locked"), "1");
    EXPECT_EQ(files.at("wpts/2999").at("next"), "65535");
    EXPECT_EQ(files.size(), 3u);
    EXPECT_TRUE(readTree(data()).problems.empty());
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root));
}

struct UnitIdCase {
    const char* name;
    bool bSuid;
    U32 suid;
    U32 smdl, senu;
    U32 expected;
};

// Only multiples of 64 fit the unit bits of a track link: anything else is generated anew.
const UnitIdCase kUnitIds[] = {
    {"Generated", false, 0, 596, 0, 1856},       {"GeneratedWithSerial", false, 0, 596, 123456, 768},
    {"NoModelNoSerial", false, 0, 0, 0, 64},     {"StoredKept", true, 640, 596, 0, 640},
    {"HighestKept", true, 1984, 596, 0, 1984},   {"Above1984", true, 2000, 596, 0, 1856},
    {"NotAMultipleOf64", true, 5, 596, 0, 1856}, {"Zero", true, 0, 596, 123456, 768},
};

TEST_F(NavGroupTree, TheUnitIdIsKeptOrGenerated) {
    for (const UnitIdCase& c : kUnitIds) {
        SCOPED_TRACE(c.name);
        H_DATABASE_vInit();
        setKey("SMDL", c.smdl);
        setKey("SENU", c.senu);
        if (c.bSuid) setKey("SUID", c.suid);
        vRestart();
        EXPECT_EQ(T_NAV_GROUP_DATA_u16Getu7UnitID(), c.expected);
        EXPECT_EQ(key("SUID"), c.expected);
    }
}

// Everything the rebuild must file: waypoints of both zones, routes, a track, in a user group.
struct Content {
    U16 shared, locked, route, track, group;
};

Content fill(U16 group) {
    Content c;
    c.group = group;
    c.shared = newWaypoint(group, 100, "S");
    c.locked = newWaypoint(T_NAV_GROUP_DATA_nGetRootGroup(), 200, "L", true);
    ROUTE r = makeRoute({c.shared}, "R");
    c.route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, c.route));
    auto t = makeTrack({{0, 0}, {50, 50}});
    c.track = NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | T_NAV_nAddTrack(t.get(), 9, "T", FALSE);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, c.track));
    return c;
}

// A detected upgrade lasts for the life of the process, as on the unit; the tests after this one
// start on a unit that is not upgrading.
struct UpgradeUndone {
    ~UpgradeUndone() {
        setKey("SFVR", VERSION_NUMBER);
        setKey("SAGS", 2);
        setKey("SAGE", 2);
        VERSION_bDetectVersionChange();
    }
};

void expectInLockedPart(U16 link) {
    bool inLockedPart = false;
    for (U16 item : bodyOf(NAV_LINK_ROOT_LOCKED_BODY).u16Item) inLockedPart = inLockedPart || item == link;
    EXPECT_TRUE(inLockedPart);
}

void vLookLikeAnUpgrade() {
    setKey("SFVR", 1);
    setKey("SAGS", 1);
    setKey("SAGE", 2);
    VERSION_bDetectVersionChange();
    ASSERT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement());
}

// A store from a unit without groups: everything is filed into a new root.
TEST_F(NavGroupTree, AnUpgradeFilesEverythingIntoANewRoot) {
    const UpgradeUndone undone;
    const Content c = fill(T_NAV_GROUP_DATA_nGetRootGroup());
    vRemoveGroupSlots();
    vLookLikeAnUpgrade();
    vRestart();

    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    EXPECT_EQ(T_NAV_TWR_nGetGroupVisibleCount(), 1) << "only the new root";
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), root);
    for (U16 link : {c.shared, c.locked, c.route, c.track}) {
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(root, link)) << link;
        EXPECT_TRUE(readTree(data()).bHas(link)) << link;
    }
    expectInLockedPart(c.locked);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root));
}

// Missing settings files (a fresh settings folder beside the navigation folder) look like an
// upgrade; the groups of a store that has them stay with all they hold, the root too, and so does
// a user group whose root was lost with its file.
TEST_F(NavGroupTree, SettingsThatLookLikeAnUpgradeKeepTheGroups) {
    const UpgradeUndone undone;
    for (const bool rootLost : {false, true}) {
        SCOPED_TRACE(rootLost ? "root header lost" : "store whole");
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
        const U16 user = newGroup(root, "USER");
        const U16 inner = newGroup(user, "INNER");
        const U16 deep = newWaypoint(inner, 300, "DEEP");
        const Content c = fill(user);
        ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(user));
        if (rootLost) {
            ASSERT_EQ(truncate(file("wpts", root & 0x3FFF).c_str(), 20), 0);
        }
        vLookLikeAnUpgrade();
        vRestart();

        const U16 now = T_NAV_GROUP_DATA_nGetRootGroup();
        if (!rootLost) {
            EXPECT_EQ(now, root);
        }
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(now, user));
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(user, inner));
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(inner, deep));
        for (U16 link : {c.shared, c.route, c.track})
            EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(user, link)) << link;
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(now, c.locked));
        expectInLockedPart(c.locked);
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), user);
        const FileTree files = readTree(data());
        EXPECT_TRUE(files.problems.empty()) << files.problems.front();
        for (U16 link : {user, inner, deep, c.shared, c.locked, c.route, c.track})
            EXPECT_TRUE(files.bHas(link)) << link;
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, now));
    }
}

// A receiver sending GGA and VTG but no RMC leaves "IDTM" unset: what is made then is dated by
// the unit's clock, filed by the groups like anything else, and kept by the next start. Records
// stored undated (by an older build, or received that way) are dated at the start and stay filed.
TEST_F(NavGroupTree, ItemsMadeBeforeTheReceiverSentADateAreFiledAndKept) {
    ASSERT_FALSE(H_DATABASE_bFetch(FCC("IDTM"), nullptr));
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 user = newGroup(root, "USER");
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 10, 10, "WP001", false, 0);
    const U16 waypoint = T_NAV_nAddWaypoint(&w, FALSE);
    WAYPOINT m = makeWaypoint(WPT_STATUS_MOB, 20, 20, "MOB", false, 0);
    const U16 mob = T_NAV_nAddWaypoint(&m, FALSE);
    ROUTE r = makeRoute({waypoint}, "R", false, 0);
    const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
    auto t = makeTrack({{0, 0}, {5, 5}});
    const U16 track =
        NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | T_NAV_nAddTrack(t.get(), 0, nullptr, FALSE);
    EXPECT_NE(T_NAV_pGetWaypoint(waypoint)->u32DateTime, 0u);
    EXPECT_NE(T_NAV_pGetTrackHeader(track & 0x3F)->u32DateTime, 0u);
    for (U16 link : {waypoint, mob, route, track}) EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(user, link)) << link;

    // Undated records in the files, filed in the root.
    WAYPOINT old = makeWaypoint(WPT_STATUS_WAYPOINT, 30, 30, "OLD", false, 0);
    const U16 undated = T_NAV_nAddWaypoint(&old, TRUE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, undated));
    old = *T_NAV_pGetWaypoint(undated);
    old.u32DateTime = 0;
    writeSlotFile(undated, &old);
    ROUTE oldRoute = makeRoute({undated}, "OLDR");
    const U16 undatedRoute = T_NAV_u16RouteAdd(&oldRoute);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, NAV_LINK_ROUTE | undatedRoute));
    T_NAV_vCopyRoute(undatedRoute, &oldRoute);
    oldRoute.u32DateTime = 0;
    T_NAV_NVRAM_vSaveRoute(&oldRoute, undatedRoute, TRUE);

    vRestart();
    for (U16 link : {waypoint, mob, route, track})
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(user, link)) << link;
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(root, undated));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(root, NAV_LINK_ROUTE | undatedRoute));
    EXPECT_NE(T_NAV_pGetWaypoint(undated)->u32DateTime, 0u);
    const auto files = readFiles(data());
    EXPECT_NE(files.at("wpts/" + std::to_string(undated)).at("time"), "0") << "dated in its file too";
    EXPECT_NE(files.at("routes/" + std::to_string(undatedRoute)).at("time"), "0");
    const FileTree tree = readTree(data());
    for (U16 link : {waypoint, mob, route, track, undated}) EXPECT_TRUE(tree.bHas(link)) << link;
}

U16 NavGroupTree::rootBehindWaypoints() {
    vRemoveGroupSlots();
    for (S32 i = 0; i < 5; i++) {
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, i, i, "LOW");
        EXPECT_EQ(T_NAV_nAddWaypoint(&w, TRUE), i);
    }
    vRestart();
    return T_NAV_GROUP_DATA_nGetRootGroup();
}

// A rebuild with waypoints in the lowest slots puts the root above them: later starts find it
// there and keep the user's groups.
TEST_F(NavGroupTree, ARootBehindWaypointsIsFound) {
    const U16 root = rootBehindWaypoints();
    ASSERT_EQ(root, 0xC005);
    const U16 user = newGroup(root, "USER");
    const U16 w = newWaypoint(user, 77, "KEEP");
    vRestart();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), root);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(user, w));
    EXPECT_TRUE(filed(4)) << "the low waypoints stay filed";
}

// A group is made without parent and gets one when it is filed: a power cut in between leaves a
// second header without parent, in a lower slot when the root lies behind waypoints. The root
// must still be the root, or the collection would delete the whole tree.
struct OrphanCase {
    const char* name;
    bool bOrphanLooksLikeRoot;  // named Home, icon 1, no date-time
    bool bRootRenamed;          // a root named in another language than the current one
};

const OrphanCase kOrphans[] = {
    {"PlainGroup", false, false},
    {"OrphanShapedLikeTheRoot", true, false},
    {"RootUnderAnotherName", false, true},
};

TEST_F(NavGroupTree, AGroupCutOffBeforeItWasFiledIsNotTakenForTheRoot) {
    for (const OrphanCase& c : kOrphans) {
        SCOPED_TRACE(c.name);
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        const U16 root = rootBehindWaypoints();
        ASSERT_EQ(root, 0xC005);
        const U16 user = newGroup(root, "USER");
        const U16 w = newWaypoint(user, 77, "KEEP");
        // Slot 2 freed: the next group header lands there.
        ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(root, 2));
        T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root);
        GROUP_HEADER h = makeGroup(c.bOrphanLooksLikeRoot ? "Home" : "ORPHAN");
        if (c.bOrphanLooksLikeRoot) {
            h.u8Icon = 1;
            h.u32DateTime = 0;
        }
        ASSERT_EQ(T_NAV_GROUP_DATA_nNewGroup(&h), 0xC002);
        if (c.bRootRenamed) {
            GROUP_HEADER r = headerOf(root);
            setName(r.sName, sizeof r.sName, "Casa");
            ASSERT_TRUE(T_NAV_GROUP_DATA_bModifyGroup(root, &r));
        }
        const FileTree before = readTree(data());
        EXPECT_EQ(before.root, root) << "the reader's choice";
        EXPECT_TRUE(before.bHas(w));

        vRestart();
        EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), root);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(user, w));
        EXPECT_TRUE(filed(4));
        // The user made it: it is filed into the root, not lost.
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(root, 0xC002)) << "the orphan is filed";
        EXPECT_EQ(headerOf(0xC002).u16ParentIndex, root);
        const FileTree after = readTree(data());
        EXPECT_EQ(after.root, root);
        EXPECT_TRUE(after.problems.empty());
        EXPECT_TRUE(after.bHas(w));
    }
}

// What a power cut while the root was being built, or a lost file, leaves: a root without its
// locked body. The next start gives it one, so that locked items can be filed and stay.
struct LostBodyCase {
    const char* name;
    bool bHeaderOnly;  // the root's header without any body, as the first write leaves it
};

const LostBodyCase kLostBodies[] = {{"HeaderOnly", true}, {"SharedBodyOnly", false}};

TEST_F(NavGroupTree, ARootWithoutItsLockedBodyGetsItBack) {
    for (const LostBodyCase& c : kLostBodies) {
        SCOPED_TRACE(c.name);
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
        ASSERT_EQ(root, 0xC000);
        const U16 shared = newWaypoint(root, 5, "S");
        if (c.bHeaderOnly) {
            GROUP_HEADER h = headerOf(root);
            h.u16FirstBodyIndex = NAV_NO_INDEX;
            writeSlotFile(0, &h);
            T_NAV_NVRAM_vDeleteWaypoint(1, TRUE);
        }
        T_NAV_NVRAM_vDeleteWaypoint(MAX_WAYPOINTS - 1, TRUE);
        vRestart();
        ASSERT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), root);
        const GROUP_BODY locked = bodyOf(NAV_LINK_ROOT_LOCKED_BODY);
        EXPECT_EQ(locked.u8Status, WPT_STATUS_GROUP_BODY);
        EXPECT_EQ(locked.bWpNotShared, 1);
        EXPECT_TRUE(exists("wpts", MAX_WAYPOINTS - 1));
        EXPECT_TRUE(filed(shared)) << "what the shared body held, filed again if the body went";

        const U16 l = newWaypoint(root, 6, "L", true);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(root, l));
        vRestart();
        EXPECT_TRUE(filed(l)) << "not collected";
        const FileTree files = readTree(data());
        EXPECT_TRUE(files.problems.empty());
        EXPECT_TRUE(files.bHas(l));
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, root));
    }
}

// Delete-all killed at random points: the next start always finds a root that can file locked
// items.
TEST(NavGroupChild, DISABLED_DeleteAllOverAndOver) {
    tessix_test::TempDir root;
    vSetUpUnit(root.path(), getenv("TESSIX_CWD"));
    T_NAV_vInitTracksWaypointsRoutes();
    for (U32 n = 0;; n++) {
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        reportToParent(&n, sizeof n);
    }
}

TEST_F(NavGroupTree, AKilledDeleteAllLeavesARootWithItsLockedBody) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 12; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        int fd = -1;
        const pid_t pid = spawnChild("NavGroupChild.DISABLED_DeleteAllOverAndOver", {}, &fd);
        U32 n = 0;
        for (U32 rounds = 1 + random() % 3; rounds > 0; rounds--)
            ASSERT_EQ(read(fd, &n, sizeof n), (ssize_t)sizeof n);
        const U32 spin = random() % 400000;
        for (U32 i = 0; i < spin; i++) asm volatile("");
        kill(pid, SIGKILL);
        close(fd);
        ASSERT_EQ(waitChild(pid), 128 + SIGKILL);

        vRestart();
        const U16 home = T_NAV_GROUP_DATA_nGetRootGroup();
        ASSERT_NE(home, NAV_NO_INDEX);
        EXPECT_EQ(bodyOf(NAV_LINK_ROOT_LOCKED_BODY).u8Status, WPT_STATUS_GROUP_BODY);
        const U16 l = newWaypoint(home, 6, "L", true);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(home, l));
        EXPECT_TRUE(readTree(data()).problems.empty());
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, home));
    }
}

TEST_F(NavGroupTree, TheDefaultGroupIsAGroupHeader) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    const U16 user = newGroup(root, "USER");
    const U16 w = newWaypoint(user, 1, "W");
    const U16 body = headerOf(user).u16FirstBodyIndex;
    for (U16 link : {(U16)0x8801, w, body, (U16)NAV_LINK_ROOT_LOCKED_BODY, (U16)0xC999, (U16)NAV_NO_INDEX}) {
        EXPECT_FALSE(T_NAV_GROUP_DATA_bSetDefaultGroup(link)) << link;
        EXPECT_EQ(key("SNDG"), root) << link;
    }
    EXPECT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(user));
    EXPECT_EQ(key("SNDG"), user);
    vRestart();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), user);

    // A default group that went is the root again at once, and at the next start.
    ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(root, user));
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root);
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), root);
    setKey("SNDG", user);
    vRestart();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), root);
    EXPECT_EQ(key("SNDG"), root);
}

// ---- A three-deep tree in both zones, loaded by another process -------------------------------

struct Deep {
    U16 groups[6];
    U16 items[12];
};

// Three levels under the root in each zone, each level with a waypoint, a route and (shared) a
// track; the deepest shared group is the default.
Deep buildDeep() {
    Deep d;
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    int n = 0;
    for (int zone = 0; zone < 2; zone++) {
        const bool locked = zone == 1;
        U16 parent = root;
        for (int level = 0; level < 3; level++) {
            const std::string name = std::string(locked ? "L" : "S") + std::to_string(level);
            const U16 g = newGroup(parent, name.c_str(), locked);
            d.groups[3 * zone + level] = g;
            const U16 w = newWaypoint(g, 1000 * n, (name + "W").c_str(), locked);
            ROUTE r = makeRoute({w}, (name + "R").c_str(), locked);
            const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, route));
            d.items[n++] = w;
            d.items[n++] = route;
            parent = g;
        }
    }
    auto t = makeTrack({{0, 0}, {10, 10}});
    const U16 track =
        NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | T_NAV_nAddTrack(t.get(), 3, "DEEP", FALSE);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(d.groups[2], track));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(d.groups[2]));
    return d;
}

struct Sent {
    Deep deep;
    StoreTables tables;
};

TEST(NavGroupChild, DISABLED_BuildDeepTree) {
    tessix_test::TempDir root;
    vSetUpUnit(root.path(), getenv("TESSIX_CWD"));
    T_NAV_vInitTracksWaypointsRoutes();
    auto sent = std::make_unique<Sent>();
    sent->deep = buildDeep();
    vTakeTables(&sent->tables);
    reportToParent(sent.get(), sizeof *sent);
}

TEST_F(NavGroupTree, AThreeDeepTreeInBothZonesSurvivesARestart) {
    int fd = -1;
    const pid_t pid = spawnChild("NavGroupChild.DISABLED_BuildDeepTree", {}, &fd);
    const std::string got = readAll(fd);
    ASSERT_EQ(waitChild(pid), 0);
    auto sent = std::make_unique<Sent>();
    ASSERT_EQ(got.size(), sizeof *sent);
    memcpy(sent.get(), got.data(), sizeof *sent);

    // Settings persist on their own: the default group's key as the child left it.
    setKey("SNDG", sent->deep.groups[2]);
    vRestart();
    auto loaded = std::make_unique<StoreTables>();
    vTakeTables(loaded.get());
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        ASSERT_EQ(memcmp(&loaded->waypoints[i], &sent->tables.waypoints[i], sizeof(WAYPOINT)), 0)
            << "slot " << i;
    EXPECT_EQ(memcmp(loaded->routes, sent->tables.routes, sizeof loaded->routes), 0);
    EXPECT_EQ(memcmp(loaded->tracks, sent->tables.tracks, sizeof loaded->tracks), 0);

    const Deep& d = sent->deep;
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), d.groups[2]);
    for (int zone = 0; zone < 2; zone++) {
        U16 parent = T_NAV_GROUP_DATA_nGetRootGroup();
        for (int level = 0; level < 3; level++) {
            const U16 g = d.groups[3 * zone + level];
            const GROUP_HEADER h = headerOf(g);
            EXPECT_EQ(h.u16ParentIndex, parent);
            EXPECT_EQ(h.bWpNotShared, zone);
            EXPECT_EQ((bool)bodyOf(h.u16FirstBodyIndex).bWpNotShared, zone == 1)
                << "bodies in the group's zone";
            EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(parent, g));
            parent = g;
        }
    }
    const FileTree files = readTree(data());
    EXPECT_TRUE(files.problems.empty());
    for (U16 item : d.items) {
        EXPECT_TRUE(filed(item)) << item;
        EXPECT_TRUE(files.bHas(item)) << item;
    }
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, T_NAV_GROUP_DATA_nGetRootGroup()));
}

// ---- Delete-all ----------------------------------------------------------------------------

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(NavGroupTree, DeleteAllLeavesANewRootAndNothingElse) {
    const U16 user = newGroup(T_NAV_GROUP_DATA_nGetRootGroup(), "USER");
    const Content c = fill(user);
    ROUTE named = makeRoute({}, "EMPTY");
    const U16 emptyRoute = T_NAV_u16RouteAdd(&named);
    ASSERT_TRUE(tessix_test::writeBytes(data() + "/cr_track/track.1", std::vector<U8>(10, 1)));
    setKey("ICWP", c.shared);
    setKey("ITWP", c.locked);
    setKey("IGWP", c.locked);
    setKey("CLWC", c.shared);
    setKey("SWID", 42);

    T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);

    EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), 0xC000);
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), 0xC000);
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 s = T_NAV_pGetWaypoint(i)->u8Status;
        EXPECT_EQ(s != 0, i == 0 || i == 1 || i == 2999) << "slot " << i;
    }
    for (U16 i = 0; i < MAX_ROUTES; i++) EXPECT_EQ(T_NAV_pGetRoute(i)->u32DateTime, 0u);
    EXPECT_EQ(T_NAV_nGetTracksCount(), 0);
    EXPECT_EQ(key("SWID"), 0u);
    EXPECT_EQ(key("ICWP"), NAV_NO_INDEX);
    EXPECT_EQ(key("ITWP"), NAV_NO_INDEX);
    EXPECT_EQ(key("IGWP"), NAV_NO_INDEX);
    EXPECT_EQ(namesIn(data() + "/wpts"), (std::vector<std::string>{"0", "1", "2999"}));
    EXPECT_TRUE(namesIn(data() + "/routes").empty()) << "also the empty route " << emptyRoute;
    EXPECT_TRUE(namesIn(data() + "/tracks").empty());
    EXPECT_TRUE(namesIn(data() + "/cr_track").empty()) << "the current-track log goes with the wipe";
    vRestart();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), 0xC000);
    EXPECT_EQ(T_NAV_TWR_nGetGroupTotalCount(), 3);
}

TEST_F(NavGroupTree, DeleteAllWithOnlyTracksDeletesTheirFilesOneByOne) {
    auto t = makeTrack({{0, 0}, {1, 1}});
    const U16 track = T_NAV_nAddTrack(t.get(), 5, "T", FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(),
                                          NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | track));
    ASSERT_TRUE(tessix_test::writeBytes(data() + "/cr_track/track.1", std::vector<U8>(10, 1)));
    T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);
    EXPECT_EQ(namesIn(data() + "/cr_track"), (std::vector<std::string>{"track.1"})) << "no wipe";
    EXPECT_TRUE(namesIn(data() + "/tracks").empty());
    EXPECT_EQ(namesIn(data() + "/wpts"), (std::vector<std::string>{"0", "1", "2999"}));
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, T_NAV_GROUP_DATA_nGetRootGroup()));
}

TEST_F(NavGroupTree, DeleteAllKeepingNetworkDataKeepsTheTableInRam) {
    const Content c = fill(T_NAV_GROUP_DATA_nGetRootGroup());
    setKey("SWID", 42);
    auto before = std::make_unique<StoreTables>();
    vTakeTables(before.get());
    T_NAV_vDeleteAllTracksWaypointsRoutesForKeepDataOnNetwork(FALSE);
    auto after = std::make_unique<StoreTables>();
    vTakeTables(after.get());
    EXPECT_EQ(memcmp(before->waypoints, after->waypoints, sizeof before->waypoints), 0);
    EXPECT_EQ(T_NAV_pGetRoute(NAV_u16RouteIndex(c.route))->u32DateTime, 0u);
    EXPECT_EQ(T_NAV_nGetTracksCount(), 0);
    EXPECT_TRUE(namesIn(data() + "/wpts").empty());
    EXPECT_TRUE(namesIn(data() + "/routes").empty());
    EXPECT_TRUE(namesIn(data() + "/tracks").empty());
    EXPECT_EQ(key("SWID"), 0u);
}

// ---- The RAM copy of the shared zone -------------------------------------------------------

struct Locked {
    Locked() { L_MUTEX_LockWait(RES_NAV_DATA); }
    ~Locked() { L_MUTEX_Unlock(RES_NAV_DATA); }
};

TEST_F(NavGroupTree, ARestoreTakesTheSharedZoneBack) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    std::vector<U16> first;
    for (int i = 0; i < 8; i++) first.push_back(newWaypoint(root, i, "OLD"));
    ROUTE r = makeRoute({first[0], first[1]}, "R");
    const U16 route = T_NAV_u16RouteAdd(&r);
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    ASSERT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 9) << "root, body and eight waypoints";
    const Locked lock;
    auto before = std::make_unique<StoreTables>();
    vTakeTables(before.get());
    ASSERT_TRUE(T_NAV_bBackupAllWaypointsRoutes());
    EXPECT_FALSE(T_NAV_bBackupAllWaypointsRoutes()) << "one copy at a time";

    // Five waypoints and the body that takes the thirteenth link of the root's shared part.
    for (int i = 0; i < 5; i++) newWaypoint(root, 100 + i, "NEW");
    WAYPOINT changed = *T_NAV_pGetWaypoint(first[3]);
    setName(changed.sName, sizeof changed.sName, "CHANGED");
    T_NAV_vSaveWaypoint(first[3], &changed, FALSE, FALSE);
    T_NAV_bDeleteRoute(route, FALSE);
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    ASSERT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 15);

    ASSERT_TRUE(T_NAV_bRestoreAllWaypointsRoutes());
    auto after = std::make_unique<StoreTables>();
    vTakeTables(after.get());
    for (U16 i = 0; i < 10; i++)
        EXPECT_EQ(memcmp(&after->waypoints[i], &before->waypoints[i], sizeof(WAYPOINT)), 0) << i;
    for (U16 i = 10; i < 16; i++) {
        EXPECT_EQ(after->waypoints[i].u8Status, 0) << i;
        EXPECT_FALSE(exists("wpts", i)) << i;
    }
    EXPECT_EQ(memcmp(&after->routes[route], &before->routes[route], sizeof(ROUTE)), 0);
    EXPECT_TRUE(exists("routes", route));
    EXPECT_EQ(T_NAV_s16GetMaxShareWaypointIndex(), 9);
    EXPECT_FALSE(T_NAV_bRestoreAllWaypointsRoutes()) << "the copy is gone";

    // Its memory goes back to the pools: copies of a zone of 700 slots (blocks of the largest
    // classes, 18 of them) can be taken again and again. Files frozen, the RAM alone.
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_POINT_OF_SALE, P_NORMAL);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 1, "RAM");
    for (U16 i = 10; i < 700; i++) T_NAV_vSaveWaypoint(i, &w, FALSE, FALSE);
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    for (int i = 0; i < 40; i++) {
        ASSERT_TRUE(T_NAV_bBackupAllWaypointsRoutes()) << i;
        ASSERT_TRUE(T_NAV_bRestoreAllWaypointsRoutes()) << i;
    }
}

TEST_F(NavGroupTree, WritingEverythingAgainWritesEverySlotAndRoute) {
    const Locked lock;
    T_NAV_vSolidStoreAllWaypointsRoutes();
    EXPECT_EQ(namesIn(data() + "/wpts").size(), MAX_WAYPOINTS);
    EXPECT_EQ(namesIn(data() + "/routes").size(), MAX_ROUTES);
    vRestart();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), 0xC000);
    EXPECT_EQ(T_NAV_TWR_nGetGroupTotalCount(), 3);
}

}  // namespace
