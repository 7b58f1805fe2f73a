// Flash record files: written byte for byte as the independent reader (tools/navfiles.py) reads
// them, loaded back by a new process, damaged files at start-up, the point-of-sale freeze, the
// shared track buffer, a full disk and a process killed in a burst of saves.

#include "navstore/t_nav_nvram.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "base/u_nav.h"
#include "fixtures/test_util.h"
#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"

using namespace navtest;
using tessix_test::readBytes;
using tessix_test::writeBytes;

namespace {

// Adds nothing to NavStore. It gives these tests a suite name of their own and a base for the
// parameterised classes further down.
class NavFiles : public NavStore {};

// Points of a small track across the 180-degree meridian.
std::vector<POINT> trackPoints() {
    // The x value changes sign between the third and fourth points, from 20038200 to -20038100.
    // This makes the step over the meridian part of each test that uses this track.
    return {{20037000, 5000}, {20037500, 5400}, {20038200, 5800}, {-20038100, 6200}, {-20037600, 6600}};
}

// The reader gives its values as text, so numbers are compared in decimal form. The name is
// compared as hex over the whole array, which also checks the padding bytes after a short name.
void expectWaypointLine(const Fields& f, U16 slot, const WAYPOINT& w) {
    EXPECT_EQ(f.at("kind"), "W");
    EXPECT_EQ(f.at("idx"), std::to_string(slot));
    EXPECT_EQ(f.at("ver"), "3");
    EXPECT_EQ(f.at("status"), std::to_string(w.u8Status));
    EXPECT_EQ(f.at("hide"), std::to_string(w.bHide));
    EXPECT_EQ(f.at("locked"), std::to_string(w.bWpNotShared));
    EXPECT_EQ(f.at("icon"), std::to_string(w.u8Icon));
    EXPECT_EQ(f.at("depth"), std::to_string(w.u16Depth));
    EXPECT_EQ(f.at("time"), std::to_string(w.u32DateTime));
    EXPECT_EQ(f.at("x"), std::to_string(w.pt.x));
    EXPECT_EQ(f.at("y"), std::to_string(w.pt.y));
    EXPECT_EQ(f.at("namehex"), hexOf(w.sName, sizeof w.sName));
}

TEST_F(NavFiles, RecordsAreWrittenAsTheFormatSays) {
    // The name has exactly twelve characters and fills the field, so no terminating zero is left
    // in the record. Code that treated the field as a C string would read past it.
    WAYPOINT w = makeWaypoint(WPT_STATUS_MOB, -123456, 7654321, "TWELVECHARSX");
    w.bHide = 1;
    const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
    ASSERT_NE(slot, NAV_NO_INDEX);
    ROUTE r = makeRoute({slot, 7, 2999}, "TWENTY-CHARS-LONG-NA", true);
    r.bHide = 1;
    const U16 route = T_NAV_u16RouteAdd(&r);
    ASSERT_NE(route, NAV_NO_INDEX);
    auto t = makeTrack(trackPoints());
    // The last point is added by itself with depth 77 and the gap flag set. It must come out of
    // the reader as "-20037000 7000 77 1".
    U_NAV_vAddTrackPoint(t.get(), {-20037000, 7000}, 77, TRUE);
    const U16 track = T_NAV_nAddTrack(t.get(), 4242, "Trip", FALSE);
    ASSERT_NE(track, NAV_NO_INDEX);
    GROUP_BODY body;
    // Filling with 0xFF first makes each 16-bit field that is not set below read back as 65535.
    // The expected "next" value and the ten middle items rely on this.
    memset(&body, 0xFF, sizeof body);
    body.u8Status = WPT_STATUS_GROUP_BODY;
    body.bWpNotShared = 1;
    body.u8Icon = 0;
    body.u16Item[0] = slot;
    body.u16Item[11] = 0x8801;
    // This goes straight to the file layer and not through the waypoint table. Index 2999 is the
    // last one a waypoint file may have, and the item 0x8801 must appear in decimal as 34817.
    T_NAV_NVRAM_vSaveWaypoint(&body, 2999, FALSE);

    auto files = readFiles(data(), true);
    expectWaypointLine(files.at("wpts/" + std::to_string(slot)), slot, w);

    const Fields& b = files.at("wpts/2999");
    EXPECT_EQ(b.at("kind"), "B");
    EXPECT_EQ(b.at("locked"), "1");
    EXPECT_EQ(b.at("next"), "65535");
    EXPECT_EQ(b.at("items"),
              std::to_string(slot) + ",65535,65535,65535,65535,65535,65535,65535,65535,65535,65535,34817");

    const Fields& rf = files.at("routes/" + std::to_string(route));
    EXPECT_EQ(rf.at("kind"), "R");
    EXPECT_EQ(rf.at("count"), "3");
    EXPECT_EQ(rf.at("hide"), "1");
    EXPECT_EQ(rf.at("locked"), "1");
    EXPECT_EQ(rf.at("time"), "2000");
    EXPECT_EQ(rf.at("points"), std::to_string(slot) + ",7,2999");
    EXPECT_EQ(rf.at("namehex"), hexOf(r.sName, sizeof r.sName));

    const Fields& tf = files.at("tracks/" + std::to_string(track));
    EXPECT_EQ(tf.at("kind"), "T");
    EXPECT_EQ(tf.at("time"), "4242");
    // The length is passed because the literal contains zero bytes: four letters and sixteen zeros
    // fill the 20-byte name.
    EXPECT_EQ(tf.at("namehex"), hexOf("Trip\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20));
    EXPECT_EQ(tf.at("first"), "20037000,5000");
    EXPECT_EQ(tf.at("last"), "-20037000,7000");
    // Across the 180-degree meridian the box spans the plane, as the point store keeps it.
    EXPECT_EQ(tf.at("box"), "-20038100,5000,20038200,7000");
    // The reader decodes the ring itself: every point with its depth, the gap before the last.
    EXPECT_EQ(
        files.at("tracks/" + std::to_string(track) + "#points").at("list"),
        "20037000 5000 0 0;20037500 5400 10 0;20038200 5800 20 0;-20038100 6200 30 0;-20037600 6600 40 0;"
        "-20037000 7000 77 1");

    // The header bytes themselves, and the sizes of the three kinds.
    const std::vector<U8> wf = readBytes(file("wpts", slot));
    // The file is an 8-byte header followed by the bare record, so a waypoint takes 8 + 28 = 36
    // bytes. By the same sum a route record is 128 bytes and a track record 131072.
    ASSERT_EQ(wf.size(), 36u);
    // Bytes 0 to 3 are the magic number, low byte first, byte 4 is the type, byte 5 the record
    // version, and bytes 6 and 7 the slot, again low byte first. recordFile below builds its
    // headers to the same layout.
    EXPECT_EQ(std::vector<U8>(wf.begin(), wf.begin() + 8),
              (std::vector<U8>{0x10, 0x42, 0x02, 0x00, 0x02, 0x03, (U8)slot, (U8)(slot >> 8)}));
    EXPECT_EQ(readBytes(file("routes", route)).size(), 136u);
    EXPECT_EQ(readBytes(file("tracks", track)).size(), 131080u);
}

// The hidden half of ANewProcessLoadsTheStoreBack: a unit that adds what the parent expects and
// files it into the root, as the unit files what it adds (the next start keeps what is filed).
void fillStore() {
    // The ASSERT macros return from this helper only, so after a failure the calling test still
    // goes on, though it counts as failed.
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    std::vector<U16> slots[2];
    for (int i = 0; i < 20; i++) {
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1000 * i, -500 * i, ("P" + std::to_string(i)).c_str(),
                                  i % 3 == 0, 100 + i);
        const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
        ASSERT_NE(slot, NAV_NO_INDEX);
        ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, slot));
        // slots[1] collects the points made with the flag set (i = 0, 3, 6 and so on, seven of
        // them) and slots[0] the other thirteen. Each route below takes its points from one of the
        // two lists, so no route mixes them.
        slots[i % 3 == 0].push_back(slot);
    }
    const std::vector<U16>& s = slots[0];
    // With the multiples of three left out, s holds i = 1, 2, 4, 5, 7 and onwards. These four
    // entries are therefore the points P1, P2, P4 and P7.
    ROUTE r = makeRoute({s[0], s[1], s[2], s[4]}, "Shared");
    U16 i = T_NAV_u16RouteAdd(&r);
    ASSERT_NE(i, NAV_NO_INDEX);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, NAV_LINK_ROUTE | i));
    r = makeRoute({slots[1][0], slots[1][1]}, "Locked", true);
    i = T_NAV_u16RouteAdd(&r);
    ASSERT_NE(i, NAV_NO_INDEX);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, NAV_LINK_ROUTE | i));
    auto t = makeTrack(trackPoints());
    ASSERT_EQ(T_NAV_nAddTrack(t.get(), 77, nullptr, FALSE), 0);
    // The link of the track carries the unit ID in its low bits, where the route links above carry
    // the slot number.
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID()));
}

// The tables as the child had them: waypoints, routes, track headers, hashes.
struct Tables {
    // The struct is sent through the pipe as raw bytes. That works because parent and child run
    // the same test program and so agree on its layout. It is kept on the heap, as the waypoints
    // alone take 3000 * 28 = 84000 bytes.
    WAYPOINT waypoints[MAX_WAYPOINTS];
    ROUTE routes[MAX_ROUTES];
    TRACK_HEADER tracks[MAX_TRACKS];
    U16 hashes[MAX_WAYPOINTS];
};

// Copies each table whole from the address of its entry 0, which needs the entries to lie one
// after another in memory.
void takeTables(Tables* t) {
    memcpy(t->waypoints, T_NAV_pGetWaypoint(0), sizeof t->waypoints);
    memcpy(t->routes, T_NAV_pGetRoute(0), sizeof t->routes);
    memcpy(t->tracks, T_NAV_pGetTrackHeader(0), sizeof t->tracks);
    memcpy(t->hashes, T_NAV_TWR_pu16GetWaypointsHash(), sizeof t->hashes);
}

// The DISABLED_ prefix keeps an ordinary run from executing this. The parent starts it by name
// through spawnChild. It must write into the parent's store, because the parent later loads these
// files, so only the root folder is its own.
TEST(NavStoreChild, DISABLED_Fill) {
    tessix_test::TempDir root;
    vSetUpUnit(root.path(), getenv("TESSIX_CWD"));
    T_NAV_vInitTracksWaypointsRoutes();
    fillStore();
    auto t = std::make_unique<Tables>();
    takeTables(t.get());
    reportToParent(t.get(), sizeof *t);
}

TEST_F(NavFiles, ANewProcessLoadsTheStoreBack) {
    int fd = -1;
    const pid_t pid = spawnChild("NavStoreChild.DISABLED_Fill", {}, &fd);
    // The pipe is read to its end before the child is waited for. The tables are larger than a
    // pipe usually holds, so a parent that waited first could leave the child blocked in its
    // write, and neither would finish.
    const std::string sent = readAll(fd);
    ASSERT_EQ(waitChild(pid), 0);
    auto child = std::make_unique<Tables>();
    ASSERT_EQ(sent.size(), sizeof *child);
    memcpy(child.get(), sent.data(), sizeof *child);
    // This has to be checked before the restart. It shows that whatever matches afterwards came
    // from the files and not from memory.
    EXPECT_FALSE(T_NAV_bWaypointsExist()) << "nothing of the child's in this process yet";

    vRestart();
    auto loaded = std::make_unique<Tables>();
    takeTables(loaded.get());
    // The comparison covers the slots of the group tree too, so the start-up must find the filed
    // tree and leave it as the child had it, not build another.
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        ASSERT_EQ(memcmp(&loaded->waypoints[i], &child->waypoints[i], sizeof(WAYPOINT)), 0) << "slot " << i;
    EXPECT_EQ(memcmp(loaded->routes, child->routes, sizeof loaded->routes), 0);
    EXPECT_EQ(memcmp(loaded->tracks, child->tracks, sizeof loaded->tracks), 0);
    EXPECT_EQ(memcmp(loaded->hashes, child->hashes, sizeof loaded->hashes), 0);
    // The group records share the waypoint table but are not counted here: the result is the
    // twenty waypoints that fillStore added.
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 20);
    EXPECT_EQ(memcmp(T_NAV_pGetOldRoute(0), T_NAV_pGetRoute(0), sizeof(ROUTE)), 0) << "backup copies loaded";

    // The points come back from the track file on demand.
    TRACK* t = T_NAV_NVRAM_pLoadTrack(0);
    std::vector<POINT> got;
    U16 it = 0, depth;
    POINT pt;
    while (U_NAV_eScanTrack(t, &it, &pt, &depth) != TRACKPOINT_INVALID) got.push_back(pt);
    // The buffer is given back before the next assertion, so a failing ASSERT cannot leave the
    // function with the buffer still held. The points were copied into got for this reason.
    T_NAV_NVRAM_vReleaseTrack();
    ASSERT_EQ(got.size(), trackPoints().size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_TRUE(got[i].x == trackPoints()[i].x && got[i].y == trackPoints()[i].y);
}

// ---- Damaged files at start-up -------------------------------------------------------------

std::vector<U8> recordFile(U32 magic, U8 type, U16 index, const void* record, size_t size) {
    // Builds a file from its parts without going through the store's own save, so that a test can
    // write headers and records the store would not produce.
    std::vector<U8> f(8 + size);
    memcpy(&f[0], &magic, 4);
    f[4] = type;
    f[5] = NAV_FS_RECORD_VERSION;
    memcpy(&f[6], &index, 2);
    if (size) memcpy(f.data() + 8, record, size);
    return f;
}

// The defaults make a file that loads. A caller changes one argument to spoil one thing and leave
// the rest valid.
std::vector<U8> waypointFile(U16 index, U32 magic = NAV_FS_VERSION, U8 type = NAV_FILE_WAYPOINT) {
    const WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 5, 6, "FROMFILE");
    return recordFile(magic, type, index, &w, sizeof w);
}

std::vector<U8> routeFile(U16 index, U32 count) {
    ROUTE r = makeRoute({1, 2}, "R");
    // The count is set after the route has been built with two points. The file keeps its correct
    // length while the count claims something else, for example 60.
    r.nCount = count;
    return recordFile(NAV_FS_VERSION, NAV_FILE_ROUTE, index, &r, sizeof r);
}

std::vector<U8> trackFile(U16 index, U16 count, U16 firstDelta) {
    auto t = makeTrack({{0, 0}, {10, 10}});
    // As with the route, count and first delta are overwritten in an otherwise valid two-point
    // track, so only the range checks on these fields can refuse the file.
    t->sHeader.u16Count = count;
    t->sHeader.u16FirstDelta = firstDelta;
    return recordFile(NAV_FS_VERSION, NAV_FILE_TRACK, index, t.get(), sizeof *t);
}

std::vector<U8> cut(std::vector<U8> v, size_t n) {
    // Shortens the file for the callers here. At 20 bytes a waypoint file keeps its header and
    // only 12 of the 28 record bytes.
    v.resize(n);
    return v;
}

std::vector<U8> grown(std::vector<U8> v) {
    v.push_back(0);
    return v;
}

// kSetAside means the file is renamed and reported. kKept means it stays under its own name and
// still loads nothing.
enum Fate { kSetAside, kKept };

struct Damage {
    const char* name;
    const char* dir;
    const char* file;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each call
    // builds the bytes afresh, and they come out the same each time.
    std::vector<U8> (*bytes)();
    Fate fate;
};

// What is loaded from the damaged file: nothing, whatever the file says.
// Nothing but the group tree the start-up builds.
void expectNothingLoaded() {
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 status = T_NAV_pGetWaypoint(i)->u8Status;
        // The start-up builds the group tree inside the waypoint table, so these slots are in use
        // even when no file was loaded.
        if (status == WPT_STATUS_GROUP_HEADER || status == WPT_STATUS_GROUP_BODY) continue;
        ASSERT_EQ(status, 0) << "slot " << i;
    }
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        ROUTE r;
        T_NAV_vCopyRoute(i, &r);
        ASSERT_TRUE(r.nCount == 0 && r.u32DateTime == 0) << "route " << i;
    }
    for (U16 i = 0; i < MAX_TRACKS; i++) ASSERT_EQ(T_NAV_pGetTrackHeader(i)->u16Count, 0) << "track " << i;
}

// The cases with index 3000 or 50 carry the same number in header and name, so they are refused
// for the range and not for a mismatch. The kept cases have the right magic but a type the folder
// does not load. A 136-byte route file among the waypoints is kept, not set aside, so its type
// must count before its length is held against a waypoint's.
const Damage kDamage[] = {
    {"TruncatedWaypoint", "wpts", "5", [] { return cut(waypointFile(5), 20); }, kSetAside},
    {"HeaderOnly", "wpts", "5", [] { return cut(waypointFile(5), 8); }, kSetAside},
    {"Empty", "wpts", "5", [] { return std::vector<U8>(); }, kSetAside},
    {"OverlongWaypoint", "wpts", "5", [] { return grown(waypointFile(5)); }, kSetAside},
    {"ForeignMagic", "wpts", "5", [] { return waypointFile(5, 147985); }, kSetAside},
    {"StatusNoRecordHas", "wpts", "5",
     [] {
         WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 5, 6, "ODD");
         w.u8Status = 5;
         return recordFile(NAV_FS_VERSION, NAV_FILE_WAYPOINT, 5, &w, sizeof w);
     },
     kSetAside},
    {"WaypointIndex3000", "wpts", "3000", [] { return waypointFile(3000); }, kSetAside},
    {"RouteIndex50", "routes", "50", [] { return routeFile(50, 2); }, kSetAside},
    {"RouteCount60", "routes", "4", [] { return routeFile(4, 60); }, kSetAside},
    {"TruncatedRoute", "routes", "4", [] { return cut(routeFile(4, 2), 100); }, kSetAside},
    {"TrackCountBeyondTheRing", "tracks", "3", [] { return trackFile(3, 21837, 0); }, kSetAside},
    {"TrackFirstDeltaBeyondTheRing", "tracks", "3", [] { return trackFile(3, 2, 21835); }, kSetAside},
    {"ShortTrack", "tracks", "3", [] { return cut(trackFile(3, 2, 0), 68); }, kSetAside},
    {"TrackIndex50", "tracks", "50", [] { return trackFile(50, 2, 0); }, kSetAside},
    {"Type7", "wpts", "5", [] { return waypointFile(5, NAV_FS_VERSION, 7); }, kKept},
    {"RouteTypeAmongWaypoints", "wpts", "5", [] { return routeFile(5, 2); }, kKept},
    {"WaypointTypeAmongTracks", "tracks", "5", [] { return waypointFile(5); }, kKept},
};

// GoogleTest finds this function by the argument's type and prints the name. Without it a failure
// would show the struct as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class NavFilesDamage : public NavFiles, public ::testing::WithParamInterface<Damage> {};

// A file the store cannot load is never deleted: it is kept under a ".damaged" name with every
// byte it had, logged, and passed over by later starts; a second damaged file of the same name
// takes the next such name.
TEST_P(NavFilesDamage, IsSetAsideOrIgnoredAndLoadsNothing) {
    const Damage& d = GetParam();
    const std::string path = data() + "/" + d.dir + "/" + d.file;
    ASSERT_TRUE(writeBytes(path, d.bytes()));
    ::testing::internal::CaptureStdout();
    vRestart();
    std::string log = ::testing::internal::GetCapturedStdout();
    expectNothingLoaded();
    // Compares two truth values: the file must still be there in the kept cases and be gone in the
    // others.
    EXPECT_EQ(access(path.c_str(), F_OK) == 0, d.fate == kKept);
    if (d.fate == kKept) return;
    EXPECT_NE(log.find(std::string(d.dir) + "/" + d.file + ": "), std::string::npos) << log;
    EXPECT_NE(log.find("kept as " + path + ".damaged"), std::string::npos) << log;
    EXPECT_EQ(readBytes(path + ".damaged"), d.bytes());

    // The same damage is written under the same name while the first ".damaged" file still exists.
    // The second start has to leave that file alone, not report it again, and move the new one to
    // ".damaged.2".
    ASSERT_TRUE(writeBytes(path, d.bytes()));
    ::testing::internal::CaptureStdout();
    vRestart();
    log = ::testing::internal::GetCapturedStdout();
    expectNothingLoaded();
    EXPECT_EQ(log.find(".damaged: "), std::string::npos) << "passed over: " << log;
    EXPECT_EQ(readBytes(path + ".damaged"), d.bytes());
    EXPECT_EQ(readBytes(path + ".damaged.2"), d.bytes());
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the name field of each table entry must keep to that.
INSTANTIATE_TEST_SUITE_P(Start, NavFilesDamage, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(NavFiles, TheHeaderNotTheNameSaysWhichSlotAFileFills) {
    // The file is named 17 but its header says 5.
    ASSERT_TRUE(writeBytes(file("wpts", 17), waypointFile(5)));
    vRestart();
    EXPECT_EQ(T_NAV_pGetWaypoint(5)->u8Status, WPT_STATUS_WAYPOINT);
    EXPECT_EQ(T_NAV_pGetWaypoint(17)->u8Status, WPT_STATUS_FREE);
    // One waypoint was put in, yet 6 is expected, so this function must not be taken for the
    // number of loaded waypoints.
    EXPECT_EQ(T_NAV_nGetWaypointsCount(), 6);
}

TEST_F(NavFiles, WaypointFilesOfAnOlderVersionAreWrittenAgainOnce) {
    std::vector<U8> older = waypointFile(5);
    // Byte 5 of the header is the record version. The other bytes stay valid, so the rewritten
    // file must differ from this one in that byte alone.
    older[5] = 2;
    ASSERT_TRUE(writeBytes(file("wpts", 5), older));
    // A file already in the current version, as a comparison: it must come through the start
    // unchanged.
    ASSERT_TRUE(writeBytes(file("wpts", 6), waypointFile(6)));
    vRestart();
    std::vector<U8> expected = older;
    expected[5] = NAV_FS_RECORD_VERSION;
    EXPECT_EQ(readBytes(file("wpts", 5)), expected) << "the record as it was, in the current version";
    EXPECT_EQ(readBytes(file("wpts", 6)), waypointFile(6));
    EXPECT_EQ(T_NAV_pGetWaypoint(5)->u8Status, WPT_STATUS_WAYPOINT);
}

TEST_F(NavFiles, AnUnfinishedSaveIsRemovedAndTheRecordKept) {
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "KEPT");
    const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
    const std::string unfinished = file("wpts", slot) + ".new";
    // Stands for a save that stopped after 20 of 36 bytes, before the rename. Such a file is
    // deleted and not set aside like a damaged one, because the last complete record still stands
    // under its own name.
    ASSERT_TRUE(writeBytes(unfinished, cut(waypointFile(slot), 20)));
    ASSERT_EQ(mkdir((data() + "/wpts/sub").c_str(), 0755), 0);
    vRestart();
    EXPECT_NE(access(unfinished.c_str(), F_OK), 0);
    EXPECT_EQ(access((data() + "/wpts/sub").c_str(), F_OK), 0) << "a folder is not a record";
    EXPECT_EQ(memcmp(T_NAV_pGetWaypoint(slot), &w, sizeof w), 0);
}

// ---- Syncing before publishing ---------------------------------------------------------------

// Each sync the file layer asks for: what it names, and what the record's file held at that moment.
struct SyncStep {
    std::string path;
    std::vector<U8> record;
};
// The sync hook is a plain function with no context argument, so what it records and what steers
// it are kept in these file-level variables.
std::vector<SyncStep> s_syncSteps;
// Must name the record under test before the hook is installed, since each recorded step reads
// this file.
std::string s_syncRecord;
bool s_failFileSync = false;

int recordSync(int fd) {
    char link[64], target[512] = {};
    // On Linux this link leads to the path behind an open descriptor, which is how the hook learns
    // what it was asked to sync. readlink adds no terminating zero, so the length it returns is
    // used below.
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    struct stat st;
    const bool folder = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    // Reads the record under its final name at this very moment. The test can then tell whether a
    // sync came before or after the rename.
    s_syncSteps.push_back({std::string(target, n > 0 ? (size_t)n : 0), readBytes(s_syncRecord)});
    // Folders are spared, so the failure hits the sync of the data, the step before the rename.
    if (s_failFileSync && !folder) {
        errno = EIO;
        return -1;
    }
    return 0;
}

// A power cut may keep any file the system had not brought to storage: a record is synced before
// the rename that publishes it, and the folder after, so that the name never stands for data that
// is not on the storage. A sync that fails keeps the old record.
TEST_F(NavFiles, ARecordReachesTheStorageBeforeItsNameDoes) {
    s_syncRecord = file("wpts", 0);
    T_NAV_NVRAM_vSetSyncFunction(recordSync);
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "FIRST");
    // The assertion on slot 0 matters, because s_syncRecord was set to the file of slot 0
    // beforehand.
    ASSERT_EQ(T_NAV_nAddWaypoint(&w, TRUE), 0);
    const std::vector<U8> first = readBytes(s_syncRecord);
    ASSERT_EQ(s_syncSteps.size(), 2u);
    EXPECT_EQ(s_syncSteps[0].path, s_syncRecord) << "a new record is written under its own name";
    EXPECT_EQ(s_syncSteps[1].path, data() + "/wpts");

    // The list is emptied before each save, so the expected two steps belong to that save alone.
    s_syncSteps.clear();
    setName(w.sName, sizeof w.sName, "SECOND");
    T_NAV_vSaveWaypoint(0, &w, FALSE, FALSE);
    const std::vector<U8> second = readBytes(s_syncRecord);
    ASSERT_EQ(s_syncSteps.size(), 2u);
    EXPECT_EQ(s_syncSteps[0].path, s_syncRecord + ".new");
    // At the first sync the name still gives the old bytes and at the second the new ones, so the
    // rename must have happened between the two.
    EXPECT_EQ(s_syncSteps[0].record, first) << "synced before the rename";
    EXPECT_EQ(s_syncSteps[1].path, data() + "/wpts");
    EXPECT_EQ(s_syncSteps[1].record, second) << "the folder after it";
    EXPECT_NE(first, second);

    s_syncSteps.clear();
    s_failFileSync = true;
    setName(w.sName, sizeof w.sName, "THIRD");
    ::testing::internal::CaptureStdout();
    T_NAV_vSaveWaypoint(0, &w, FALSE, FALSE);
    const std::string log = ::testing::internal::GetCapturedStdout();
    s_failFileSync = false;
    // After the failed sync the name still gives the second version, the ".new" file is gone and
    // the log names the record.
    EXPECT_EQ(readBytes(s_syncRecord), second);
    EXPECT_NE(access((s_syncRecord + ".new").c_str(), F_OK), 0);
    EXPECT_NE(log.find("save of " + s_syncRecord + " failed"), std::string::npos) << log;
    // Later tests in this process must not go on calling recordSync.
    T_NAV_NVRAM_vSetSyncFunction(nullptr);
}

// ---- Point of sale, indexes, the track buffer, the folders ---------------------------------

struct Freeze {
    const char* name;
    bool bState;  // "CCST" present
    // Not used when bState is false, as the entry is then deleted.
    U32 state;
    BOOLEAN bOverride;
    bool bChanges;
};

// A missing state freezes the store just as the point of sale does, while simulation lets changes
// through. The override lifts the freeze in both frozen cases.
const Freeze kFreeze[] = {
    {"NormalRun", true, STATE_NORMAL_RUN, FALSE, true},
    {"PointOfSale", true, STATE_POINT_OF_SALE, FALSE, false},
    {"PointOfSaleOverridden", true, STATE_POINT_OF_SALE, TRUE, true},
    {"Simulation", true, STATE_SIMULATION, FALSE, true},
    {"NoState", false, 0, FALSE, false},
    {"NoStateOverridden", false, 0, TRUE, true},
};

void PrintTo(const Freeze& f, std::ostream* os) {
    *os << f.name;
}

class NavFilesFreeze : public NavFiles, public ::testing::WithParamInterface<Freeze> {};

TEST_P(NavFilesFreeze, SavesAndDeletesFollowTheSystemState) {
    const Freeze& f = GetParam();
    const WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "OLD");
    const ROUTE r = makeRoute({1}, "OLD");
    // These files are written before the state is set. In the frozen cases the same calls would
    // write nothing, and there would be no old file to compare with.
    T_NAV_NVRAM_vSaveWaypoint(&w, 4, FALSE);
    T_NAV_NVRAM_vSaveRoute(&r, 4, FALSE);
    T_NAV_NVRAM_vSaveRoute(&r, 5, FALSE);
    if (f.bState)
        H_DATABASE_bUpdateValueU32(FCC("CCST"), f.state, P_NORMAL);
    else
        H_DATABASE_vDeleteEntry(FCC("CCST"));

    const std::vector<U8> before = readBytes(file("wpts", 4));
    const WAYPOINT changed = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "NEW");
    // The three calls cover changing an existing file, creating a new one and deleting one. All
    // must follow the state alike. Route 5 is left alone and must survive in each case.
    T_NAV_NVRAM_vSaveWaypoint(&changed, 4, f.bOverride);
    T_NAV_NVRAM_vSaveWaypoint(&changed, 6, f.bOverride);
    T_NAV_NVRAM_vDeleteRoute(4, f.bOverride);
    EXPECT_EQ(readBytes(file("wpts", 4)) != before, f.bChanges);
    EXPECT_EQ(exists("wpts", 6), f.bChanges);
    EXPECT_EQ(exists("routes", 4), !f.bChanges);
    EXPECT_TRUE(exists("routes", 5));
}

INSTANTIATE_TEST_SUITE_P(State, NavFilesFreeze, ::testing::ValuesIn(kFreeze),
                         [](const ::testing::TestParamInfo<Freeze>& info) { return info.param.name; });

TEST_F(NavFiles, IndexesBeyondTheTablesWriteNothing) {
    const WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "X");
    const ROUTE r = makeRoute({1}, "X");
    auto t = makeTrack({{1, 1}});
    // The override is set so that the freeze cannot be the reason for a missing file. Indexes 3000
    // and 50 are the first beyond their tables, and 2999 below shows that the last valid one is
    // still written.
    T_NAV_NVRAM_vSaveWaypoint(&w, 3000, TRUE);
    T_NAV_NVRAM_vSaveRoute(&r, 50, TRUE);
    T_NAV_NVRAM_vSaveTrack(t.get(), 50, TRUE);
    T_NAV_NVRAM_vSaveWaypoint(&w, 2999, TRUE);
    EXPECT_FALSE(exists("wpts", 3000));
    EXPECT_FALSE(exists("routes", 50));
    EXPECT_FALSE(exists("tracks", 50));
    EXPECT_TRUE(exists("wpts", 2999));
}

// Whether another thread could take the track buffer's mutex now.
bool trackBufferFree() {
    std::atomic<bool> got{false};
    std::thread([&] {
        // The caller sits in join while this runs, and in one use it holds the mutex itself. The
        // lock call therefore has to come back with an error when the mutex is taken. If it waited
        // without end, the test would hang.
        if (L_MUTEX_Lock(RES_STATIC_TRACK) == 0) {
            got = true;
            L_MUTEX_Unlock(RES_STATIC_TRACK);
        }
    }).join();
    return got;
}

struct LoadCase {
    const char* name;
    std::vector<U8> (*bytes)();  // null: no file
};

// At start-up the header decides which slot a file fills, but a load by number also wants the
// header to carry that number: file 7 with index 8 inside gives an empty track.
const LoadCase kLoads[] = {
    {"Missing", nullptr},
    {"Short", [] { return cut(trackFile(7, 2, 0), 1000); }},
    {"Overlong", [] { return grown(trackFile(7, 2, 0)); }},
    {"OtherIndexInTheHeader", [] { return trackFile(8, 2, 0); }},
    {"BadCount", [] { return trackFile(7, 30000, 0); }},
    {"ForeignMagic",
     [] {
         auto f = trackFile(7, 2, 0);
         f[0] ^= 1;
         return f;
     }},
};

void PrintTo(const LoadCase& l, std::ostream* os) {
    *os << l.name;
}

class NavTrackLoad : public NavFiles, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(NavTrackLoad, GivesAnEmptyTrackNotTheLastOne) {
    auto t = makeTrack({{0, 0}, {100, 100}, {200, 150}});
    T_NAV_NVRAM_vSaveTrack(t.get(), 6, FALSE);
    if (GetParam().bytes) {
        ASSERT_TRUE(writeBytes(file("tracks", 7), GetParam().bytes()));
    }
    // Both loads: the whole record, and the points alone.
    for (TRACK* (*load)(S32) : {T_NAV_NVRAM_pLoadTrack, T_NAV_NVRAM_pLoadTrackPoints}) {
        // Loading track 6 first leaves three points in the shared buffer. If the failed load of
        // track 7 did not clear it, they would show up as the points of track 7.
        TRACK* loaded = load(6);
        ASSERT_EQ(loaded->sHeader.u16Count, 3);
        T_NAV_NVRAM_vReleaseTrack();

        loaded = load(7);
        EXPECT_FALSE(trackBufferFree()) << "held until released";
        // Static because a track record is 131072 bytes, a lot for the stack. The comparison
        // covers the header and the whole ring, so both loads must clear everything and not just
        // the count.
        static const TRACK kEmpty = {};
        EXPECT_EQ(memcmp(loaded, &kEmpty, sizeof kEmpty), 0);
        T_NAV_NVRAM_vReleaseTrack();
        EXPECT_TRUE(trackBufferFree());
    }
}

// The scan moves it forward by itself and ends with TRACKPOINT_INVALID. Depth is read but not
// kept, so comparisons made with this list cover position and point type only.
std::vector<std::pair<POINT, TRACKPOINT_TYPE>> scanned(const TRACK* t) {
    std::vector<std::pair<POINT, TRACKPOINT_TYPE>> out;
    U16 it = 0, depth;
    POINT pt;
    for (TRACKPOINT_TYPE e; (e = U_NAV_eScanTrack(t, &it, &pt, &depth)) != TRACKPOINT_INVALID;)
        out.push_back({pt, e});
    return out;
}

// The points load reads only the used slots, also where they run round the end of the ring; what
// the buffer held before (a longer track) must not show through.
TEST_F(NavFiles, PointsLoadScansAsTheWholeRecord) {
    // The fixed seed gives the same walk on each run, so a failure can be repeated. The generator
    // runs on from one track to the next, which makes the tracks differ.
    std::mt19937 rng(61);
    std::uniform_int_distribution<S32> step(-500, 500);
    const auto wander = [&](TRACK* t, int n, bool gaps) {
        POINT p{1000, 2000};
        for (int k = 0; k < n; k++) {
            // The braces matter: inside them the two calls to step are evaluated from left to
            // right, so x always takes the first random number and y the second.
            p = POINT{p.x + step(rng), p.y + step(rng)};
            // With gaps on, the points k = 5, 1002, 1999 and so on start after a gap. The
            // 500-point case therefore has exactly one.
            U_NAV_vAddTrackPoint(t, p, 0, gaps && k % 997 == 5);
        }
    };
    // A long track saved under 3 only to fill the shared buffer with other data before the points
    // load is tried.
    auto full = makeTrack({});
    wander(full.get(), MAX_TRACK_DELTAS, false);
    T_NAV_NVRAM_vSaveTrack(full.get(), 3, FALSE);
    const struct {
        int points;
        bool gaps;
    } cases[] = {
        {1, false}, {2, false}, {500, true}, {MAX_TRACK_DELTAS + 700, true}, {3 * MAX_TRACK_DELTAS, true}};
    for (const auto& c : cases) {
        auto t = makeTrack({});
        wander(t.get(), c.points, c.gaps);
        T_NAV_NVRAM_vSaveTrack(t.get(), 4, FALSE);
        const auto want = scanned(T_NAV_NVRAM_pLoadTrack(4));
        T_NAV_NVRAM_vReleaseTrack();
        // The size is compared with a scan of the track in memory and not with c.points, because a
        // ring that has run round no longer holds each point that was added.
        EXPECT_EQ(want.size(), scanned(t.get()).size()) << c.points;
        // Overwrites the buffer between the two loads of track 4. Otherwise the right points could
        // still be lying there from the whole load and hide slots that the points load failed to
        // read.
        T_NAV_NVRAM_pLoadTrack(3);
        T_NAV_NVRAM_vReleaseTrack();
        const auto got = scanned(T_NAV_NVRAM_pLoadTrackPoints(4));
        T_NAV_NVRAM_vReleaseTrack();
        ASSERT_EQ(got.size(), want.size()) << c.points;
        for (size_t i = 0; i < got.size(); i++)
            ASSERT_TRUE(got[i].first.x == want[i].first.x && got[i].first.y == want[i].first.y &&
                        got[i].second == want[i].second)
                << c.points << " point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(File, NavTrackLoad, ::testing::ValuesIn(kLoads),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST_F(NavFiles, EraseAndInitLeaveFourEmptyFolders) {
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "W");
    T_NAV_nAddWaypoint(&w, TRUE);
    // No record test writes to cr_track, so a file is put there by hand to show that the erase
    // removes that folder with its contents too.
    ASSERT_TRUE(writeBytes(data() + "/cr_track/track.1", {1, 2, 3}));
    T_NAV_NVRAM_vErase();
    for (const char* d : {"wpts", "routes", "tracks", "cr_track"}) {
        EXPECT_NE(access((data() + "/" + d).c_str(), F_OK), 0) << d;
    }
    T_NAV_NVRAM_vInit();
    for (const char* d : {"wpts", "routes", "tracks", "cr_track"}) {
        struct stat st;
        ASSERT_EQ(stat((data() + "/" + d).c_str(), &st), 0) << d;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // 0002 is the write permission for others. The folders must be made without it.
        EXPECT_EQ(st.st_mode & 0002, 0u) << d << " is not world-writable";
        EXPECT_EQ(std::filesystem::is_empty(data() + "/" + d), true) << d;
    }
}

// ---- A full disk and a killed process ------------------------------------------------------

void reportText(const std::string& s) {
    reportToParent(s.data(), s.size());
}

// Changes every kind of record while files may grow to no more than 100 bytes: the waypoint
// fits, the route and the track do not. The log goes to the parent through the pipe, which the
// limit does not hold back.
TEST(NavStoreChild, DISABLED_FullDisk) {
    tessix_test::TempDir root;
    vSetUpUnit(root.path(), getenv("TESSIX_CWD"));
    T_NAV_vInitTracksWaypointsRoutes();
    // The parent's store has no tree: neither has the child's.
    vRemoveGroupSlots();
    // Text still waiting in the buffer has to go to the old stdout first, or it would end up in
    // the pipe after the switch.
    fflush(stdout);
    // Descriptor 3 is the child's end of the pipe to the parent.
    ASSERT_EQ(dup2(3, STDOUT_FILENO), STDOUT_FILENO);
    // By default this signal ends a process that writes past the limit. Ignored, it lets the write
    // fail with an error, and this is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    // A waypoint file of 36 bytes stays below 100, while a route with 136 and a track with 131080
    // do not. The hard limit is lowered as well and an ordinary process cannot raise it again, so
    // this is done in a child.
    rlimit small = {100, 100};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Works on a copy of the record loaded from the parent's files, so the saved record differs in
    // its name only.
    WAYPOINT w = *T_NAV_pGetWaypoint(0);
    setName(w.sName, sizeof w.sName, "NEWNAME");
    T_NAV_vSaveWaypoint(0, &w, FALSE, FALSE);
    ROUTE r = *T_NAV_pGetRoute(0);
    setName(r.sName, sizeof r.sName, "NEWROUTE");
    T_NAV_bSaveRoute(0, &r, FALSE);
    T_NAV_vRenameTrack(0, "NEWTRACK");
    auto t = makeTrack({{5, 5}});
    // Track 0 exists already, so this one would become tracks/1. Its save must fail without
    // leaving a new file.
    T_NAV_nAddTrack(t.get(), 1, "SECOND", FALSE);
    fflush(stdout);
}

TEST_F(NavFiles, AFullDiskKeepsTheOldFilesAndSaysSo) {
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 1, 2, "OLD");
    ASSERT_EQ(T_NAV_nAddWaypoint(&w, TRUE), 0);
    ROUTE r = makeRoute({0}, "OLD");
    ASSERT_EQ(T_NAV_u16RouteAdd(&r), 0);
    auto t = makeTrack(trackPoints());
    ASSERT_EQ(T_NAV_nAddTrack(t.get(), 1, "OLD", FALSE), 0);
    const auto before = readFiles(data());

    // The child starts on the files just written. The parent then judges by the files alone, as
    // its own tables know nothing of the child's changes.
    int fd = -1;
    const pid_t pid = spawnChild("NavStoreChild.DISABLED_FullDisk", {}, &fd);
    const std::string log = readAll(fd);
    ASSERT_EQ(waitChild(pid), 0);

    auto after = readFiles(data());
    EXPECT_EQ(after.at("wpts/0").at("namehex"), hexOf("NEWNAME\0\0\0\0\0", 12)) << "the small file fitted";
    EXPECT_EQ(after.at("routes/0"), before.at("routes/0"));
    EXPECT_EQ(after.at("tracks/0"), before.at("tracks/0"));
    EXPECT_EQ(after.count("tracks/1"), 0u);
    // readFiles lists ".new" files too, so an equal number shows that neither tracks/1 nor a
    // half-written file remains.
    EXPECT_EQ(after.size(), before.size()) << "no half-written files left";
    for (const char* what : {"routes/0", "tracks/0", "tracks/1"})
        EXPECT_NE(log.find(std::string("save of ") + data() + "/" + what + " failed"), std::string::npos)
            << log;
}

// Saves every record again and again, alternating two versions, and reports each round.
TEST(NavStoreChild, DISABLED_SaveBurst) {
    tessix_test::TempDir root;
    vSetUpUnit(root.path(), getenv("TESSIX_CWD"));
    T_NAV_vInitTracksWaypointsRoutes();
    // The parent's store has no tree: neither has the child's.
    vRemoveGroupSlots();
    // There is no way out of this loop: the process runs until the parent kills it.
    for (U32 round = 0;; round++) {
        // Round 0 writes "BBBB" over the parent's "AAAA", so the very first round already changes
        // the files.
        const char* name = round % 2 ? "AAAA" : "BBBB";
        for (U16 i = 0; i < 10; i++) {
            WAYPOINT w = *T_NAV_pGetWaypoint(i);
            setName(w.sName, sizeof w.sName, name);
            T_NAV_vSaveWaypoint(i, &w, FALSE, FALSE);
        }
        ROUTE r = *T_NAV_pGetRoute(0);
        setName(r.sName, sizeof r.sName, name);
        T_NAV_bSaveRoute(0, &r, FALSE);
        T_NAV_vRenameTrack(0, name);
        // Sent after the last save of the round, so the parent counts completed rounds and its
        // kill lands somewhere in a later one.
        reportText("r");
    }
}

TEST_F(NavFiles, AProcessKilledInABurstOfSavesLeavesEachFileOldOrNew) {
    for (U16 i = 0; i < 10; i++) {
        WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, 100 * i, 7, "AAAA");
        // The child changes slots 0 to 9 by number, so the waypoints must land in exactly those
        // slots.
        ASSERT_EQ(T_NAV_nAddWaypoint(&w, TRUE), i);
    }
    ROUTE r = makeRoute({0, 1, 2}, "AAAA");
    ASSERT_EQ(T_NAV_u16RouteAdd(&r), 0);
    auto t = makeTrack(trackPoints());
    ASSERT_EQ(T_NAV_nAddTrack(t.get(), 1, "AAAA", FALSE), 0);
    const std::string a = hexOf("AAAA", 4), b = hexOf("BBBB", 4);
    // Kills land after a varying number of rounds, so at varying points of a round.
    for (int trial = 0; trial < 12; trial++) {
        int fd = -1;
        const pid_t pid = spawnChild("NavStoreChild.DISABLED_SaveBurst", {}, &fd);
        char c;
        // Trial 5, for example, waits for 1 + 5 % 4 = 2 rounds and then spins 5 * 997 = 4985
        // times. A read that gives no byte ends the wait, so a child that dies early cannot hang
        // the test.
        for (int rounds = 0; rounds < 1 + trial % 4 && read(fd, &c, 1) == 1;) rounds++;
        // The empty asm statement keeps the compiler from removing a loop that has no effect.
        for (int spin = 0; spin < trial * 997; spin++) asm volatile("");
        // The kill comes before the close. With the reading end closed first, the child could die
        // of SIGPIPE in its next report and the expected exit value would not match.
        kill(pid, SIGKILL);
        close(fd);
        ASSERT_EQ(waitChild(pid), 128 + SIGKILL);
        for (const auto& [path, f] : readFiles(data())) {
            if (path.size() > 4 && path.substr(path.size() - 4) == ".new") continue;  // not a record yet
            ASSERT_NE(f.at("kind"), "X") << path << " " << f.at("why");
            // Eight hex digits are the first four bytes of the name. A later trial starts from
            // whatever the last one left, so either name is right for any file.
            const std::string name = f.at("namehex").substr(0, 8);
            EXPECT_TRUE(name == a || name == b) << path << " " << f.at("namehex");
        }
    }
    vRestart();
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 10);
    // The child only renamed the track, so its points must all still be there after the kills.
    EXPECT_EQ(T_NAV_pGetTrackHeader(0)->u16Count, trackPoints().size());
    // Record files are named by number alone and have no extension. One found here would be a
    // ".new" file the restart did not remove or a ".damaged" one it set aside.
    for (const auto& e : std::filesystem::directory_iterator(data() + "/wpts"))
        EXPECT_EQ(e.path().extension(), "") << e.path() << " left behind";
}

}  // namespace
