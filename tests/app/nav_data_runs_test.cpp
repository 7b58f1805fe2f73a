// The whole unit started twice on a data folder of its own, the folder changed in between as a
// user's unit meets it: a receiver that sends GGA and VTG but no RMC (so no date), record files
// damaged, the settings files gone. Checked on the record files, as the independent reader
// (tests/navstore/tools/navfiles.py) finds them from the format alone, and on the screen: the
// first view is the chart with down-looking imaging, with its picture.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/u_nav.h"
#include "fixtures/key_device.h"
#include "fixtures/nav_files.h"
#include "fixtures/nmea_frames.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/unit_log.h"
#include "fixtures/unit_process.h"
#include "graphics/g_png.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "platform/dd_keyboard.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"

namespace {

using tessix_test::eventually;
using tessix_test::KeyDevice;
using tessix_test::TempDir;

constexpr int kWait = 120000;  // ms: sanitizer builds on a loaded machine start slowly

// The store as the files hold it, read by the independent reader: waypoints, routes and tracks by
// file, group headers, what the tree reaches (with the points of the routes it reaches), what it
// found wrong.
struct Files {
    std::map<std::string, tessix_test::NavFields> waypoints, routes, tracks;
    std::set<std::string> groups;
    std::set<U16> reached;
    std::vector<std::string> bad;
};

Files files(const std::string& data) {
    Files out;
    for (const auto& [path, f] : tessix_test::readNavFiles(data)) {
        const std::string& kind = f.at("kind");
        if (kind == "W" && (f.at("status") == "1" || f.at("status") == "3")) out.waypoints[path] = f;
        if (kind == "R") out.routes[path] = f;
        if (kind == "T") out.tracks[path] = f;
        if (kind == "G") out.groups.insert(path);
    }
    const tessix_test::NavFileTree tree = tessix_test::readNavTree(data);
    out.reached.insert(tree.reached.begin(), tree.reached.end());
    out.bad = tree.problems;
    for (const auto& [path, r] : out.routes) {
        if (!out.reached.count((U16)(NAV_LINK_ROUTE | std::stoul(r.at("idx"))))) continue;
        std::istringstream points(r.at("points"));
        std::string p;
        while (std::getline(points, p, ','))
            if (!p.empty()) out.reached.insert((U16)std::stoul(p));
    }
    return out;
}

U16 slotOf(const std::string& path) {
    return (U16)std::stoul(path.substr(path.rfind('/') + 1));
}

class UnitRuns : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TESSIX_CWD", m_data.path().c_str(), 1);
        setenv("TESSIX_ROOT", m_root.path().c_str(), 1);
        m_keys = std::make_unique<KeyDevice>(m_root.path());
        vStoreFactorySettings();
    }
    void TearDown() override {
        vStopFeed();
        if (m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // The factory's programming step: a unit as sold, whose first start brings the quick set-up.
    void vStoreFactorySettings() { ASSERT_TRUE(tessix_test::UnitProcess::bStoreSettings(m_data.path())); }

    // Starts the unit with the simulated sonar and a receiver of GGA and VTG on its GPS port.
    void vStart() {
        m_log.Open(m_root.path() + "/run" + std::to_string(++m_runs) + ".log");
        unlink(screen().c_str());
        m_pid = fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            const int fd = open(m_log.path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            setenv("TESSIX_DISPLAY", "none", 1);
            setenv("TESSIX_SONAR", "sim", 1);
            setenv("TESSIX_SCREENSHOT", screen().c_str(), 1);
            execl(TESSIX_BIN, TESSIX_BIN, "nodisclaimer", (char*)nullptr);
            _exit(127);
        }
        vStartFeed();
    }

    // Holds POWER as a user switching off does (again should the scan have missed it): the unit
    // saves and ends with status 10.
    void vPowerOff() {
        int status = 0;
        ASSERT_TRUE(m_keys->PressUntil(
            DKEY_POWER, [&] { return waitpid(m_pid, &status, WNOHANG) == m_pid; }, 4000, kWait / 4, 4))
            << m_log.Tail();
        m_pid = -1;
        vStopFeed();
        const std::string log = m_log.Text();
        EXPECT_EQ(log.find("ERROR: AddressSanitizer"), std::string::npos) << log;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 10) << "power-off\n"
                                           << log.substr(log.size() > 20000 ? log.size() - 20000 : 0);
    }

    // A run up to the first view: the chart views come with the first fix, and the stored view,
    // the chart with down-looking imaging, with them (whichever comes first, the view or the fix).
    // A first start has the quick set-up open over it by then, which EXIT closes.
    void vRunToFirstView(bool bFirstStart) {
        vStart();
        ASSERT_TRUE(bFirstViewShown(kWait)) << m_screenWhy << "\n" << m_log.Text();
        if (!bFirstStart) return;
        ASSERT_TRUE(tessix_test::LeaveQuickSetUp(*m_keys, m_log, kWait)) << m_log.Tail();
        ASSERT_TRUE(bFirstViewShown(30000)) << "without the quick set-up: " << m_screenWhy;
    }

    // The first view on the screen: the chart's dominant colour (its water, or the plain colour of a
    // pane without charts) fills most of the right pane, and the left pane shows the down-looking
    // picture of the simulated sonar (dark water in many shades), not the chart drawn over it.
    bool bFirstViewShown(int ms) {
        return eventually(
            [&] {
                std::vector<U16> page(800 * 480);
                if (!G_PNG_bReadRGB565(screen().c_str(), page.data(), 800, 480, 800)) {
                    m_screenWhy = "no screenshot";
                    return false;
                }
                auto at = [&](int x, int y) { return page[(size_t)y * 800 + (size_t)x]; };
                auto dark = [](U16 c) { return (c >> 11) < 8 && ((c >> 5) & 0x3F) < 16 && (c & 0x1F) < 8; };
                std::map<U16, size_t> rightColours;
                size_t right = 0;
                for (int y = 100; y < 400; y += 10)
                    for (int x = 450; x < 750; x += 10, right++)
                        if (!dark(at(x, y))) rightColours[at(x, y)]++;
                U16 sea = 0;
                size_t seaRight = 0;
                for (const auto& [colour, n] : rightColours)
                    if (n > seaRight) sea = colour, seaRight = n;
                std::set<U16> colours;
                size_t seaLeft = 0, darkLeft = 0, left = 0;
                for (int y = 60; y < 300; y += 4)
                    for (int x = 20; x < 280; x += 4, left++) {
                        colours.insert(at(x, y));
                        seaLeft += seaRight > 0 && at(x, y) == sea;
                        darkLeft += dark(at(x, y));
                    }
                char hex[8];
                snprintf(hex, sizeof hex, "%04X", (unsigned)sea);
                m_screenWhy = "left pane: " + std::to_string(colours.size()) + " colours, " +
                              std::to_string(darkLeft) + " dark and " + std::to_string(seaLeft) +
                              " chart of " + std::to_string(left) +
                              "; right pane: " + std::to_string(seaRight) + " of " + std::to_string(right) +
                              " in its colour " + hex;
                // The quick set-up of a first start may cover a corner of the right pane; the sonar's
                // labels may share the chart's colour (the plain pane without charts is white).
                return colours.size() >= 4 && darkLeft * 2 > left && seaLeft * 10 < left &&
                       seaRight * 10 > right * 6;
            },
            ms, 200);
    }

    std::string screen() const { return m_root.path() + "/screen.png"; }
    std::string data() const { return m_data.path(); }

    // A receiver of GGA and VTG only on the internal GPS port, twice a second, written into the
    // port's link as docs/guide-serial.md feeds one.
    void vStartFeed() {
        m_feeding = true;
        m_feeder = std::thread([this] {
            const std::string link = m_root.path() + "/dev/ttyO5";
            int fd = -1;
            while (m_feeding && fd < 0) {
                struct stat st;
                if (lstat(link.c_str(), &st) == 0) fd = open(link.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
                if (fd < 0) tessix_test::sleepMs(50);
            }
            if (fd < 0) return;
            while (m_feeding) {
                const std::string fix =
                    tessix_test::withChecksum(
                        "GPGGA,101500,4530.000,N,08412.000,W,1,08,0.9,176.0,M,-35.0,M,,") +
                    tessix_test::withChecksum("GPVTG,90.0,T,,M,5.2,N,9.6,K,A");
                if (write(fd, fix.data(), fix.size()) < 0 && errno != EAGAIN) break;
                tessix_test::sleepMs(500);
            }
            close(fd);
        });
    }
    void vStopFeed() {
        m_feeding = false;
        if (m_feeder.joinable()) m_feeder.join();
    }

    TempDir m_root, m_data;
    std::unique_ptr<KeyDevice> m_keys;
    tessix_test::UnitLog m_log;
    std::string m_screenWhy;
    int m_runs = 0;
    pid_t m_pid = -1;
    std::thread m_feeder;
    std::atomic<bool> m_feeding{false};
};

// A store as a user fills it, written through the store itself into the data folder before the
// unit runs on it: waypoints in the root and in a group with a group inside, locked ones, routes
// over filed waypoints, tracks. What the test damages later is named here.
struct UserStore {
    U16 group = 0, inner = 0, routeWaypoint = 0, routeIndex = 0;
    std::vector<U16> waypoints;

    static void noFlush() {}

    void build() {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        FS_vSetFlushFunction(noFlush);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        T_NAV_vInitTracksWaypointsRoutes();
        const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
        group = newGroup(root, "LAKE");
        inner = newGroup(group, "BAY");
        S32 x = 1113195;
        auto waypoint = [&](U16 in, bool locked) {
            WAYPOINT w = {};
            w.u8Status = WPT_STATUS_WAYPOINT;
            w.bWpNotShared = locked;
            w.u32DateTime = 1000;
            w.pt = {x += 300, 5591295};
            snprintf(w.sName, sizeof w.sName, "W%zu", waypoints.size());
            const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(in, slot));
            waypoints.push_back(slot);
            return slot;
        };
        for (int i = 0; i < 14; i++) waypoint(root, false);
        for (int i = 0; i < 14; i++) waypoint(group, false);
        for (int i = 0; i < 4; i++) waypoint(inner, false);
        for (int i = 0; i < 2; i++) waypoint(root, true);
        const U16 points[][3] = {{waypoints[0], waypoints[15], waypoints[29]},
                                 {waypoints[1], waypoints[2], waypoints[3]},
                                 {waypoints[16], waypoints[17], waypoints[18]}};
        const U16 homes[] = {root, group, inner};
        for (int r = 0; r < 3; r++) {
            ROUTE route = {};
            route.u32DateTime = 2000;
            snprintf(route.sName, sizeof route.sName, "R%d", r);
            const U16 i = T_NAV_u16RouteAdd(&route);
            for (U16 p : points[r]) EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(NAV_LINK_ROUTE | i, p));
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(homes[r], NAV_LINK_ROUTE | i));
            if (r == 0) routeIndex = i;
        }
        routeWaypoint = waypoints[15];
        for (int t = 0; t < 2; t++) {
            TRACK track = {};
            U_NAV_vClearTrack(&track.sHeader);
            for (int p = 0; p < 20; p++)
                U_NAV_vAddTrackPoint(&track, POINT{1113195 + 50 * p, 5591295 + 40 * t}, 100, FALSE);
            const U16 i = T_NAV_nAddTrack(&track, 3000, nullptr, FALSE);
            EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(
                t ? inner : root, (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | i)));
        }
    }

    static U16 newGroup(U16 parent, const char* name) {
        GROUP_HEADER h = {};
        h.u8Status = WPT_STATUS_GROUP_HEADER;
        h.u8Icon = 2;
        h.u32DateTime = 500;
        h.u16ParentIndex = h.u16FirstBodyIndex = NAV_NO_INDEX;
        snprintf(h.sName, sizeof h.sName, "%s", name);
        const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
        EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
        return g;
    }
};

void cutShort(const std::string& path, off_t size) {
    ASSERT_EQ(truncate(path.c_str(), size), 0) << path;
}

// Every waypoint, route and track of the files is reached by the tree, which has no fault.
void expectAllReached(const Files& f) {
    EXPECT_TRUE(f.bad.empty()) << f.bad.front();
    for (const auto& [path, w] : f.waypoints) EXPECT_TRUE(f.reached.count(slotOf(path))) << path;
    for (const auto& [path, r] : f.routes)
        EXPECT_TRUE(f.reached.count((U16)(NAV_LINK_ROUTE | slotOf(path)))) << path;
    for (const auto& [path, t] : f.tracks) {
        bool found = false;
        for (U16 link : f.reached)
            found = found || ((link & 0xF800) == NAV_LINK_TRACK && (link & 0x3F) == slotOf(path));
        EXPECT_TRUE(found) << path;
    }
}

class NavDataRunsGps : public UnitRuns {};
class NavDataRunsDamage : public UnitRuns {};
class NavDataRunsSettings : public UnitRuns {};

TESSIX_PROCESS_PER_TEST(NavDataRunsGps);
TESSIX_PROCESS_PER_TEST(NavDataRunsDamage);
TESSIX_PROCESS_PER_TEST(NavDataRunsSettings);

// A receiver of GGA and VTG without RMC gives the unit a fix but no date: MARK makes a waypoint
// all the same, filed into the default group, and the next start keeps it.
TEST_F(NavDataRunsGps, AMarkWithoutAReceiverDateSurvivesTheNextStart) {
    ASSERT_NO_FATAL_FAILURE(vRunToFirstView(true));
    Files before;
    auto marked = [&](int ms) {
        return eventually(
            [&] {
                before = files(data());
                return before.waypoints.size() == 1 &&
                       before.reached.count(slotOf(before.waypoints.begin()->first));
            },
            ms);
    };
    // The unit reads no heading from this receiver (VTG's course is not taken), so the chart pane
    // raises the "No GPS Position Fix" note, whose alarm takes the next key: MARK again once it went.
    ASSERT_TRUE(m_keys->PressUntil(
        DKEY_MARK, [&] { return marked(0); }, 150, 15000, 4))
        << m_log.Tail();
    const tessix_test::NavFields mark = before.waypoints.begin()->second;
    EXPECT_NE(mark.at("time"), "0");
    EXPECT_EQ(mark.at("namehex").substr(0, 10), "5750303031") << "named WP001";
    ASSERT_NO_FATAL_FAILURE(vPowerOff());

    ASSERT_NO_FATAL_FAILURE(vRunToFirstView(false));
    ASSERT_NO_FATAL_FAILURE(vPowerOff());
    const Files after = files(data());
    ASSERT_EQ(after.waypoints.size(), 1u);
    EXPECT_EQ(after.waypoints.begin()->first, before.waypoints.begin()->first);
    EXPECT_EQ(after.waypoints.begin()->second, mark);
    expectAllReached(after);
}

// Record files damaged while the unit is off: the next start keeps every waypoint, route and
// track whose own file it can read, filed, and keeps the damaged files under ".damaged" names.
TEST_F(NavDataRunsDamage, DamagedRecordFilesLoseNothingButThemselves) {
    UserStore store;
    store.build();
    ASSERT_NO_FATAL_FAILURE(vRunToFirstView(true));
    ASSERT_NO_FATAL_FAILURE(vPowerOff());
    const Files healthy = files(data());
    ASSERT_EQ(healthy.waypoints.size(), 34u);
    ASSERT_EQ(healthy.routes.size(), 3u);
    ASSERT_EQ(healthy.tracks.size(), 2u);
    expectAllReached(healthy);

    // The root's shared body (40 links' worth of the store hang off it), a waypoint of a route, a
    // group body's next link naming a waypoint, a track.
    const std::string rootBody = data() + "/wpts/1";
    cutShort(rootBody, 20);
    const std::string waypointFile = data() + "/wpts/" + std::to_string(store.routeWaypoint);
    cutShort(waypointFile, 30);
    const std::string trackFile = data() + "/tracks/1";
    cutShort(trackFile, 4000);
    const std::vector<U8> cutBody = tessix_test::readBytes(rootBody);
    {
        // The first body of the group, its next link (bytes 2-3 of the record) naming waypoint 0.
        const auto all = tessix_test::readNavFiles(data());
        const std::string body =
            data() + "/wpts/" +
            std::to_string(std::stoul(all.at("wpts/" + std::to_string(store.group & 0x3FFF)).at("first")) &
                           0x3FFF);
        std::vector<U8> bytes = tessix_test::readBytes(body);
        ASSERT_EQ(bytes.size(), 36u);
        bytes[8 + 2] = (U8)(store.waypoints[0] & 0xFF);
        bytes[8 + 3] = (U8)(store.waypoints[0] >> 8);
        ASSERT_TRUE(tessix_test::writeBytes(body, bytes));
    }

    ASSERT_NO_FATAL_FAILURE(vRunToFirstView(false));
    ASSERT_NO_FATAL_FAILURE(vPowerOff());
    const Files after = files(data());
    EXPECT_EQ(after.waypoints.size(), 33u) << "all but the one whose file was cut";
    EXPECT_EQ(after.routes.size(), 3u);
    EXPECT_EQ(after.tracks.size(), 1u);
    EXPECT_EQ(after.groups.size(), healthy.groups.size()) << "the user's groups stay";
    expectAllReached(after);
    EXPECT_EQ(after.routes.at("routes/" + std::to_string(store.routeIndex)).at("count"), "2")
        << "the route loses only the waypoint that did not load";
    EXPECT_EQ(tessix_test::readBytes(rootBody + ".damaged"), cutBody);
    EXPECT_EQ(tessix_test::readBytes(waypointFile + ".damaged").size(), 30u);
    EXPECT_EQ(tessix_test::readBytes(trackFile + ".damaged").size(), 4000u);
    const std::string log = m_log.Text();
    EXPECT_NE(log.find(rootBody + ": size does not fit its record; kept as " + rootBody + ".damaged"),
              std::string::npos)
        << log;
}

// The settings files gone (a fresh settings folder beside the old navigation folder) look like
// an upgrade from a unit without groups; the user's groups stay with what they hold.
TEST_F(NavDataRunsSettings, FreshSettingsBesideAnOldStoreKeepTheGroups) {
    UserStore store;
    store.build();
    ASSERT_NO_FATAL_FAILURE(vRunToFirstView(true));
    ASSERT_NO_FATAL_FAILURE(vPowerOff());
    const Files before = files(data());
    for (const char* f : {"nvr_entries.dat", "nvr_statbit.dat"})
        ASSERT_EQ(unlink((data() + "/" + f).c_str()), 0);
    vStoreFactorySettings();

    ASSERT_NO_FATAL_FAILURE(vRunToFirstView(true));
    ASSERT_NO_FATAL_FAILURE(vPowerOff());
    const Files after = files(data());
    EXPECT_EQ(after.groups, before.groups);
    EXPECT_EQ(after.waypoints.size(), before.waypoints.size());
    EXPECT_EQ(after.routes.size(), before.routes.size());
    EXPECT_EQ(after.tracks.size(), before.tracks.size());
    EXPECT_TRUE(after.reached.count(store.group));
    EXPECT_TRUE(after.reached.count(store.inner));
    expectAllReached(after);
    const std::string log = m_log.Text();
    EXPECT_NE(log.find("the settings say upgrade, but the store has its groups: kept"), std::string::npos);
}

}  // namespace
