/*
 * Builds the world a navigation store test runs in and the records it works on. A fixture's set-up
 * saves process-wide state, points the runtime at fresh temporary folders and starts the store
 * there; NavStore then strips the group slots, while NavTree leaves them. The make functions only
 * fill records in memory, whereas newGroup and newWaypoint put them into the running store and
 * link them to a parent. The remaining helpers read results back, from the tables or the files, or
 * run a test case in a child process that reports through a pipe.
 */
#include "nav_store_fixture.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "fixtures/test_paths.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/system_state.h"
#include "storage/t_mmc.h"

// POSIX leaves the declaration of this variable to the program; spawnChild copies the inherited
// environment from it.
extern char** environ;

namespace navtest {

namespace {

void noFlush() {}
int noSync(int) {
    return 0;
}

// The first descriptor after standard input, output and error. spawnChild and reportToParent must
// agree on it, since the number is all the child knows of the pipe.
constexpr int kChildReportFd = 3;

}  // namespace

void cardInService() {
    CARD_FLAGS flags{};
    flags.bCardPresent = 1;
    flags.bWriteEnabled = 1;
    T_MMC_vSetCardFlags(0, flags);
}

void vSetUpUnit(const std::string& root, const std::string& data) {
    setenv("TESSIX_ROOT", root.c_str(), 1);
    setenv("TESSIX_CWD", data.c_str(), 1);
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
    // Deletes flush the file systems; a test has no business flushing the machine's.
    FS_vSetFlushFunction(noFlush);
    // Syncing each record costs milliseconds of waiting for the disk; the tests of what the store
    // keeps need the files, not the storage. The tests of the sync steps put their own in place.
    T_NAV_NVRAM_vSetSyncFunction(noSync);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
}

void NavStore::vStartUnit() {
    m_root = std::make_unique<tessix_test::TempDir>();
    m_data = std::make_unique<tessix_test::TempDir>();
    vSetUpUnit(m_root->path(), m_data->path());
    T_NAV_vInitTracksWaypointsRoutes();
}

// The track headers live for the process, and a start-up loads only the slots it finds files
// for: a header an import left in a slot it freed again would be in the next test's table.
void NavStore::keepTables() {
    // The pointer to header 0 is taken as a pointer to the whole array, so that one call keeps all
    // MAX_TRACKS headers; this relies on them lying contiguously in memory.
    m_saved.Keep(*reinterpret_cast<TRACK_HEADER(*)[MAX_TRACKS]>(T_NAV_pGetTrackHeader(0)));
}

// The state and the track headers are saved before vStartUnit, because the start-up changes them
// and the saved copy must be that from before the test.
void NavStore::SetUp() {
    m_saved.Keep(*T_NAV_GROUP_psState());
    keepTables();
    vStartUnit();
    vRemoveGroupSlots();
}

// Repeats the steps of NavStore::SetUp rather than calling it, since that would end by removing
// the group slots this fixture is there to offer.
void NavTree::SetUp() {
    m_saved.Keep(*T_NAV_GROUP_psState());
    keepTables();
    vStartUnit();
}

void NavTreeAndSpace::SetUp() {
    NavTree::SetUp();
    T_NAV_vInitializeNavDataBuffer();
    space = T_NAV_nGetSelectNavDataSpace();
}

void NavTreeAndSpace::TearDown() {
    T_NAV_vFreeNavDataBuffer();
    T_NAV_vFreeImportingBuffer();
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    NavTree::TearDown();
}

// The lock is held from the first freed slot until the hash and the statistics are rebuilt, so a
// task that takes RES_NAV_DATA can't meet a table whose derived data still counts the freed
// groups.
void vRemoveGroupSlots() {
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 status = T_NAV_pGetWaypoint(i)->u8Status;
        if (status == WPT_STATUS_GROUP_HEADER || status == WPT_STATUS_GROUP_BODY ||
            status == WPT_STATUS_GROUP_ALLOCATED)
            T_NAV_vFreeGroupSlot((U16)(NAV_LINK_GROUP | i));
    }
    T_NAV_TWR_vHashWaypoints();
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// These switches and hooks belong to the process, not to the fixture object, so one left set would
// carry over into the next test.
void NavStore::TearDown() {
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    T_NAV_TWR_bDisableShareLockSeperator(FALSE);
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(0);
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(0);
    FS_vSetFlushFunction(nullptr);
    T_NAV_NVRAM_vSetSyncFunction(nullptr);
}

std::string NavStore::file(const char* dir, U32 index) const {
    return data() + "/" + dir + "/" + std::to_string(index);
}

bool NavStore::exists(const char* dir, U32 index) const {
    return access(file(dir, index).c_str(), F_OK) == 0;
}

void NavStore::vRestart() {
    T_NAV_vInitTracksWaypointsRoutes();
    T_NAV_TWR_vInitialScan();
}

// A name that fills the field gets no terminating zero: "PIKE" in a field of 4 leaves none, in a
// field of 6 two zeros follow. Readers must bound the length by the field size.
void setName(char* field, U32 size, const char* name) {
    memset(field, 0, size);
    memcpy(field, name, strnlen(name, size));
}

WAYPOINT makeWaypoint(U8 status, S32 x, S32 y, const char* name, bool locked, U32 dateTime) {
    WAYPOINT w;
    // Clears padding bytes as well as the fields, so equal arguments give records that are equal
    // byte for byte.
    memset(&w, 0, sizeof w);
    w.u8Status = status;
    w.bWpNotShared = locked;
    w.u8Icon = 3;
    w.u16Depth = 120;
    w.u32DateTime = dateTime;
    w.pt = {x, y};
    setName(w.sName, sizeof w.sName, name);
    return w;
}

// The points must fit in anWaypoint. Entries past them stay 0, which is also a valid slot number,
// so only nCount tells which entries count.
ROUTE makeRoute(std::initializer_list<U16> points, const char* name, bool locked, U32 dateTime) {
    ROUTE r;
    memset(&r, 0, sizeof r);
    r.nCount = (U32)points.size();
    r.bRtNotShared = locked;
    r.u32DateTime = dateTime;
    setName(r.sName, sizeof r.sName, name);
    U32 i = 0;
    for (U16 p : points) r.anWaypoint[i++] = p;
    return r;
}

std::unique_ptr<TRACK> makeTrack(const std::vector<POINT>& points) {
    auto t = std::make_unique<TRACK>();
    memset(t.get(), 0, sizeof *t);
    U16 depth = 0;
    for (const POINT& p : points) {
        U_NAV_vAddTrackPoint(t.get(), p, depth, FALSE);
        depth += 10;
    }
    return t;
}

std::string hexOf(const void* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; i++) {
        const U8 b = static_cast<const U8*>(p)[i];
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::map<std::string, Fields> readFiles(const std::string& data, bool points) {
    return tessix_test::readNavFiles(data, points);
}

pid_t spawnChild(const std::string& name, const std::vector<std::pair<std::string, std::string>>& env,
                 int* pReadFd) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; e++) vars.emplace_back(*e);
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    // These are pointers into the strings of vars, so vars must be complete first: a later
    // push_back could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=" + name;
    // Without this flag googletest skips a case whose name starts with DISABLED_, even when the
    // filter names it.
    char also[] = "--gtest_also_run_disabled_tests";
    char self[] = "/proc/self/exe";
    char* argv[] = {self, filter.data(), also, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (pReadFd) {
        // Both ends close when the child starts the program; the copy that dup2 makes at
        // kChildReportFd doesn't inherit the flag and stays open.
        if (pipe2(fds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, fds[1], kChildReportFd);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, self, &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pReadFd) {
        // The parent has to drop its own write end, or readAll would never see the end of the pipe
        // after the child exits.
        close(fds[1]);
        *pReadFd = fds[0];
    }
    return pid;
}

// A write may take only part of the bytes, so the loop goes on from where it stopped. An error
// ends it silently, and the parent then sees a short report.
void reportToParent(const void* p, size_t n) {
    for (size_t done = 0; done < n;) {
        const ssize_t w = write(kChildReportFd, static_cast<const char*>(p) + done, n - done);
        if (w <= 0) return;
        done += (size_t)w;
    }
}

// Call this before waitChild when the report may exceed what the pipe holds: the child blocks in
// write until someone reads, and so would never exit.
std::string readAll(int fd) {
    std::string out;
    char buf[65536];
    ssize_t got;
    while ((got = read(fd, buf, sizeof buf)) > 0) out.append(buf, (size_t)got);
    close(fd);
    return out;
}

int waitChild(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // An exit status of 3 comes back as 3, a death by signal 9 as 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

FileTree readTree(const std::string& data) {
    return tessix_test::readNavTree(data);
}

// Takes no lock itself, so the three tables form one consistent picture only while no other task
// is changing the store.
void vTakeTables(StoreTables* t) {
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) t->waypoints[i] = *T_NAV_pGetWaypoint(i);
    for (U16 i = 0; i < MAX_ROUTES; i++) T_NAV_vCopyRoute(i, &t->routes[i]);
    for (U16 i = 0; i < MAX_TRACKS; i++) t->tracks[i] = *T_NAV_pGetTrackHeader(i);
}

GROUP_HEADER makeGroup(const char* name, bool locked, U16 parent) {
    GROUP_HEADER h;
    memset(&h, 0, sizeof h);
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.bWpNotShared = locked;
    h.u8Icon = 2;
    h.u32DateTime = 500;
    h.u16ParentIndex = parent;
    h.u16FirstBodyIndex = NAV_NO_INDEX;
    setName(h.sName, sizeof h.sName, name);
    return h;
}

GROUP_SLOT makeBody(std::initializer_list<U16> items, U16 next, bool locked) {
    GROUP_SLOT s;
    // Item entries that aren't given keep 0xFFFF: after makeBody({5, 6}), u16Item[2] and those
    // after it read so. Zero wouldn't do as a filler, being the number of a real slot.
    memset(&s, 0xFF, sizeof s);
    s.body.u8Status = WPT_STATUS_GROUP_BODY;
    s.body.bHide = 0;
    s.body.bWpNotShared = locked;
    s.body.u8Icon = 0;
    s.body.u16NextIndex = next;
    int i = 0;
    for (U16 item : items) s.body.u16Item[i++] = item;
    return s;
}

// The header is created without a parent; bAddLink then does the filing. The checks are EXPECT
// because googletest's fatal ASSERT can't be used in a function that returns a value, so after a
// failure the caller still goes on with the link.
U16 newGroup(U16 parent, const char* name, bool locked) {
    const GROUP_HEADER h = makeGroup(name, locked);
    const U16 link = T_NAV_GROUP_DATA_nNewGroup(&h);
    EXPECT_NE(link, NAV_NO_INDEX) << name;
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, link)) << name;
    return link;
}

U16 newWaypoint(U16 group, S32 x, const char* name, bool locked) {
    WAYPOINT w = makeWaypoint(WPT_STATUS_WAYPOINT, x, 1000, name, locked);
    const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
    EXPECT_NE(slot, NAV_NO_INDEX) << name;
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, slot)) << name;
    return slot;
}

// The mask strips the two top bits of a link to leave the slot number. The locked root body needs
// its own case: 0xCFFF & 0x3FFF gives 4095, not its slot 2999. Copying with memcpy reads the
// waypoint slot as a header without aliasing the two types.
GROUP_HEADER headerOf(U16 link) {
    GROUP_HEADER h;
    memcpy(&h, T_NAV_pGetWaypoint(link == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : link & 0x3FFF), sizeof h);
    return h;
}

GROUP_BODY bodyOf(U16 link) {
    GROUP_BODY b;
    memcpy(&b, T_NAV_pGetWaypoint(link == NAV_LINK_ROOT_LOCKED_BODY ? 2999 : link & 0x3FFF), sizeof b);
    return b;
}

void writeSlotFile(U16 slot, const void* record) {
    T_NAV_NVRAM_vSaveWaypoint(record, slot, TRUE);
}

}  // namespace navtest
