// A process killed at random points of scripted link and unlink operations: at the next start
// every item filed before the interrupted operation is still reachable, in memory and as the
// independent reader finds the files, and the tree passes the integrity check. Group slots held
// back for a batch are written in an order that a kill cannot break.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "nav_store_fixture.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"

using namespace navtest;

namespace {

constexpr U16 kOps = 160;

enum Action : U8 { kIntent = 1, kFiled = 2, kUnfiled = 3 };

struct Report {
    U16 op;
    U16 link;
    U8 action;
    U8 pad;
};
static_assert(sizeof(Report) == 6, "report layout");

void report(U16 op, U16 link, Action action) {
    const Report r = {op, link, action, 0};
    if (write(3, &r, sizeof r) != (ssize_t)sizeof r) _exit(3);
}

// The script: three groups, then waypoints filed into them in turn (locked ones into the locked
// group or the root's locked part), every sixth operation an unlink, every sixth a move from one
// shared group to another, every tenth a route of two filed waypoints.
TEST(NavGroupCrashChild, DISABLED_LinkScript) {
    tessix_test::TempDir root;
    vSetUpUnit(root.path(), getenv("TESSIX_CWD"));
    T_NAV_vInitTracksWaypointsRoutes();
    const U16 home = T_NAV_GROUP_DATA_nGetRootGroup();
    U16 groups[3];
    const char* names[] = {"A", "B", "L"};
    const U16 parents[] = {home, 0, home};
    std::map<U16, U16> filedIn;  // shared waypoint -> its group
    std::vector<U16> shared;
    for (U16 op = 0; op < kOps; op++) {
        report(op, NAV_NO_INDEX, kIntent);
        if (op < 3) {
            const GROUP_HEADER h = makeGroup(names[op], op == 2);
            groups[op] = T_NAV_GROUP_DATA_nNewGroup(&h);
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(op == 1 ? groups[0] : parents[op], groups[op]));
            report(op, groups[op], kFiled);
            continue;
        }
        if (op % 6 == 0 && shared.size() > 2) {
            const U16 w = shared[shared.size() - 2];
            report(op, w, kIntent);
            ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(filedIn[w], w));
            shared.erase(shared.end() - 2);
            filedIn.erase(w);
            report(op, w, kUnfiled);
        } else if (op % 6 == 3 && !shared.empty()) {
            const U16 w = shared.front();
            const U16 from = filedIn[w], to = from == groups[0] ? groups[1] : groups[0];
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(to, w));
            ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(from, w));
            filedIn[w] = to;
            shared.erase(shared.begin());
            shared.push_back(w);
            report(op, w, kFiled);
        } else if (op % 10 == 9 && shared.size() > 1) {
            ROUTE r = makeRoute({shared[0], shared[1]}, ("R" + std::to_string(op)).c_str());
            const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(groups[1], route));
            report(op, route, kFiled);
        } else {
            const bool locked = op % 4 == 1;
            const U16 group =
                locked ? (op % 8 == 1 ? groups[2] : home) : (op % 3 == 0 ? home : groups[op % 2]);
            WAYPOINT w =
                makeWaypoint(WPT_STATUS_WAYPOINT, 100 * op, op, ("W" + std::to_string(op)).c_str(), locked);
            const U16 slot = T_NAV_nAddWaypoint(&w, TRUE);
            ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, slot));
            if (!locked && group != home) {
                filedIn[slot] = group;
                shared.push_back(slot);
            }
            report(op, slot, kFiled);
        }
    }
}

class NavGroupCrash : public NavTree {};

TEST_F(NavGroupCrash, AKilledProcessLeavesEveryFiledItemReachable) {
    std::mt19937 random(42);
    for (int trial = 0; trial < 10; trial++) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        int fd = -1;
        const pid_t pid = spawnChild("NavGroupCrashChild.DISABLED_LinkScript", {}, &fd);
        // Killed after a random number of operations, at a random point of the next one.
        const U32 after = random() % kOps;
        std::vector<Report> reports;
        Report r;
        U32 done = 0;
        while (done < after && read(fd, &r, sizeof r) == (ssize_t)sizeof r) {
            reports.push_back(r);
            done += r.action != kIntent;
        }
        const U32 spin = random() % 200000;
        for (U32 i = 0; i < spin; i++) asm volatile("");
        kill(pid, SIGKILL);
        while (read(fd, &r, sizeof r) == (ssize_t)sizeof r) reports.push_back(r);
        close(fd);
        const int status = waitChild(pid);
        ASSERT_TRUE(status == 128 + SIGKILL || status == 0) << status;

        // What was filed and not taken out again; an interrupted operation's item is open.
        std::map<U16, bool> expected;
        U16 open = NAV_NO_INDEX;
        for (const Report& x : reports) {
            if (x.action == kIntent) {
                open = x.link;
                continue;
            }
            open = NAV_NO_INDEX;
            expected[x.link] = x.action == kFiled;
        }
        if (open != NAV_NO_INDEX) expected.erase(open);

        vRestart();
        const U16 home = T_NAV_GROUP_DATA_nGetRootGroup();
        EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(nullptr, home));
        const FileTree files = readTree(data());
        EXPECT_TRUE(files.problems.empty()) << files.problems.front();
        for (const auto& [link, filed] : expected) {
            if (!filed) continue;
            EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(link))
                << link << " after " << reports.size() << " reports";
            EXPECT_TRUE(files.bHas(link)) << link;
        }
    }
}

// A batch as an import files it: groups two deep in both zones, each with enough waypoints for
// several bodies, a route, and one waypoint taken out and deleted half way. Its filed links.
std::vector<U16> fileBatch(U16 home) {
    std::vector<U16> filed;
    U16 gone = NAV_NO_INDEX, goneFrom = NAV_NO_INDEX;
    for (int top = 0; top < 3; top++) {
        const bool locked = top == 2;
        const std::string name = "T" + std::to_string(top);
        const U16 g = newGroup(home, name.c_str(), locked);
        const U16 sub = newGroup(g, (name + "S").c_str(), locked);
        filed.insert(filed.end(), {g, sub});
        for (int i = 0; i < 30; i++) {
            const U16 group = i % 3 ? sub : g;
            const U16 w =
                newWaypoint(group, 1000 * top + i, (name + "W" + std::to_string(i)).c_str(), locked);
            if (top == 1 && i == 7) {
                gone = w;
                goneFrom = group;
                continue;
            }
            filed.push_back(w);
        }
        if (top == 1) {
            EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(goneFrom, gone));
            T_NAV_bDeleteWaypoint(gone, FALSE);
        }
    }
    ROUTE r = makeRoute({filed[2], filed[3]}, "R");
    const U16 route = NAV_LINK_ROUTE | T_NAV_u16RouteAdd(&r);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(filed[1], route));
    filed.push_back(route);
    return filed;
}

// The slots a group slot's links name.
std::vector<U16> namedSlots(const WAYPOINT& w) {
    GROUP_SLOT g;
    memcpy(&g, &w, sizeof g);
    std::vector<U16> links;
    if (g.header.u8Status == WPT_STATUS_GROUP_HEADER) links.push_back(g.header.u16FirstBodyIndex);
    if (g.body.u8Status == WPT_STATUS_GROUP_BODY) {
        links.push_back(g.body.u16NextIndex);
        links.insert(links.end(), g.body.u16Item, g.body.u16Item + NAV_GROUP_BODY_ITEMS);
    }
    std::vector<U16> slots;
    for (U16 l : links) {
        if (NAV_bIsGroupLink(l)) slots.push_back(NAV_u16GroupSlot(l));
        if (NAV_bIsWaypointLink(l)) slots.push_back(l);
    }
    return slots;
}

// The held slots are written once each when the outer hold ends, each only when every slot its
// links name has its file (seen in the order the folder reports the files complete), and the
// files then hold what the table holds.
TEST_F(NavGroupCrash, HeldSlotsAreWrittenOnceAfterWhatTheyName) {
    T_NAV_NVRAM_vHoldGroupSlots(TRUE);
    T_NAV_NVRAM_vHoldGroupSlots(TRUE);
    fileBatch(T_NAV_GROUP_DATA_nGetRootGroup());
    T_NAV_NVRAM_vHoldGroupSlots(FALSE);
    std::set<U16> onDisk;
    for (const auto& e : std::filesystem::directory_iterator(data() + "/wpts"))
        onDisk.insert((U16)std::stoul(e.path().filename().string()));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, (data() + "/wpts").c_str(), IN_CLOSE_WRITE | IN_MOVED_TO), 0);
    T_NAV_NVRAM_vHoldGroupSlots(FALSE);
    std::vector<U16> written;
    alignas(inotify_event) char buf[1 << 16];
    for (ssize_t n; (n = read(watch, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;
             p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len) {
            const std::string name = reinterpret_cast<inotify_event*>(p)->name;
            if (name.find('.') == std::string::npos) written.push_back((U16)std::stoul(name));
        }
    close(watch);
    ASSERT_GT(written.size(), 4u) << "held until the outer end";
    EXPECT_EQ(std::set<U16>(written.begin(), written.end()).size(), written.size()) << "each once";
    for (U16 slot : written) {
        for (U16 named : namedSlots(*T_NAV_pGetWaypoint(slot)))
            EXPECT_TRUE(onDisk.count(named)) << slot << " written before " << named;
        onDisk.insert(slot);
    }
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const WAYPOINT w = *T_NAV_pGetWaypoint(i);
        if (w.u8Status == WPT_STATUS_FREE) {
            EXPECT_FALSE(exists("wpts", i)) << i;
            continue;
        }
        std::ifstream in(file("wpts", i), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(bytes.size(), sizeof(FILE_HEADER) + sizeof w) << i;
        EXPECT_EQ(memcmp(bytes.data() + sizeof(FILE_HEADER), &w, sizeof w), 0) << i;
    }
    EXPECT_TRUE(readTree(data()).problems.empty());
}

}  // namespace
