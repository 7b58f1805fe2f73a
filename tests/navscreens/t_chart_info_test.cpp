// The chart-info task's searches and menus on port databases written by fixtures/vkit_ports.h, run
// on the chart-info task: no fix, no chart, the nearest site by rhumb line (GeographicLib's
// RhumbSolve as reference) with equal distances going to the lower table index, the chart offset
// across 180 degrees, the port-info menu's choices, photos at points, AIS off. The info window is
// the real one, seen through its state; notes and menus are read from the alarm and menu mailboxes.

#include "navscreens/t_chart_info.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chartsource/u_chart_cache.h"
#include "charttask/t_chart_ports.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vkit_ports.h"
#include "menu/u_menu.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "sensors/t_alarm.h"

namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::kCurrentCode;
using tessix_test::vkit::kPortCode;
using tessix_test::vkit::kTideCode;
using tessix_test::vkit::PortSite;
using tessix_test::vkit::PortSpec;

struct Site {
    U16 qualifier;
    S32 x, y;
};

// What one call left behind.
struct Seen {
    std::vector<std::string> notes;  // alarm popups
    std::vector<std::string> menus;  // info menus opened: title, then items
    std::vector<std::string> requests;
    std::string calls;  // "open" while the info window is left open
    bool good = false, bad = false;
};

class ChartInfo : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        U_CHART_CACHE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT);
        T_NAV_INFO_vReset(P_NORMAL);
    }
    void TearDown() override {
        for (BPTABLE*& t : g_pPortPagesTable) t = nullptr;
        T_NAV_INFO_vReset(P_NORMAL);
        U_CHART_CACHE_vCloseAllChartFiles();
    }
    // A port database of the sites in table entry `index`.
    void database(int index, const std::vector<Site>& sites) {
        PortSpec s;
        for (size_t i = 0; i < sites.size(); i++) {
            PortSite p;
            p.name = "Site " + std::to_string(index) + "." + std::to_string(i);
            p.qualifierCode = sites[i].qualifier;
            p.x = sites[i].x;
            p.y = sites[i].y;
            s.sites.push_back(p);
        }
        s.languages = {{1, "English", {"Fuel"}}};
        s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
        const std::string path = m_dir.file("P" + std::to_string(m_files++) + ".BP2");
        ASSERT_TRUE(tessix_test::writeBytes(path, buildPorts(s)));
        const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_BP2);
        ASSERT_GE(slot, 0);
        m_tables.emplace_back(new BPTABLE());
        BPTABLE* t = m_tables.back().get();
        onTask([&] {
            bp_ResetBPTable(t);
            bp_SetPortPagesStatus(t, 3, 0);
            EXPECT_EQ(bp_ReadBPTableAddr(t, slot), BP_SUCCESS);
            bp_SetLanguage(t, 1);
        });
        g_pPortPagesTable[index] = t;
    }
    void boat(S32 x, S32 y) {
        H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("ILON"), x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
    }
    void onTask(const std::function<void()>& fn) {
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            struct Arg {
                const std::function<void()>* fn;
            } a = {&fn};
            U_CHART_CACHE_bRunWithRecovery([](void* p) { (*static_cast<Arg*>(p)->fn)(); }, &a);
        });
    }
    // Runs fn on the chart-info task and collects what it left.
    Seen run(const std::function<void()>& fn) {
        Seen s;
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0);
            L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0);
            fn();
            s.good = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) >= 0;
            s.bad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) >= 0;
        });
        while (MsgHeader* m = L_MBOX_Receive(M_ALARM)) {
            const GENERIC_MESSAGE* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
            if (g->Cmd == CMD_ID_SET_ALARM) {
                const char* text = reinterpret_cast<ALARM_SET_MESSAGE*>(m)->pMessageString;
                s.notes.push_back(text ? text : "");
            }
            H_MEMORY_vDumpMail(m);
        }
        while (MsgHeader* m = L_MBOX_Receive(M_MENU)) {
            const GENERIC_MESSAGE* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
            if (g->Cmd == CMD_ID_ACTIVATE_INFO_MENU) {
                const MSG_ACTIVATE_INFO_MENU* a = reinterpret_cast<MSG_ACTIVATE_INFO_MENU*>(m);
                std::string line = a->pInfoMenuName[0];
                for (int i = 0; i < a->u8numActiveMenus; i++)
                    line += std::string(":") + a->pActiveMenus[i][0];
                s.menus.push_back(line);
            }
            H_MEMORY_vDumpMail(m);
        }
        while (MsgHeader* m = L_MBOX_Receive(M_CHART_INFO)) {
            const GENERIC_MESSAGE* g = reinterpret_cast<GENERIC_MESSAGE*>(m);
            char line[128];
            if (g->Cmd == CMD_ID_CHART_INFO_REQUEST) {
                const MSG_CHART_INFO_REQUEST* r = reinterpret_cast<MSG_CHART_INFO_REQUEST*>(m);
                snprintf(line, sizeof line, "request %d %d %d %d", (int)r->request_type, (int)r->ptMM.x,
                         (int)r->ptMM.y, (int)r->bIsPortPos);
            } else {
                snprintf(line, sizeof line, "cmd %d", (int)g->Cmd);
            }
            s.requests.push_back(line);
            H_MEMORY_vDumpMail(m);
        }
        // The window is left open (filling) or closed again.
        s.calls = s_Info.bActive || s_VossartInfo.bActive ? "open" : "";
        T_NAV_INFO_vReset(P_NORMAL);
        return s;
    }
    Seen nearest(INFO_MENU_SELECTION sel) {
        return run([sel] { T_CHART_INFO_vHandleChartInfoMenuSelection(sel); });
    }
    static S32 key(FOURCHARID k) {
        S32 v = 0;
        EXPECT_TRUE(H_DATABASE_bFetchS32(k, &v));
        return v;
    }

    tessix_test::TempDir m_dir;
    std::vector<std::unique_ptr<BPTABLE>> m_tables;
    int m_files = 0;
};

using Strings = std::vector<std::string>;

TEST_F(ChartInfo, WithoutAFixNothingIsSearched) {
    database(0, {{kPortCode, 1000, 6000000}});
    const Seen s = nearest(INFO_MENU_NEAREST_PORT);
    EXPECT_EQ(s.notes, (Strings{"GPS Fix required for this operation"}));
    EXPECT_TRUE(s.bad);
    EXPECT_FALSE(s.good);
    EXPECT_EQ(s.calls, "");
    EXPECT_FALSE(H_DATABASE_bFetchS32(FCC("ICLN"), nullptr));
}

// Nothing to search: each selection's note and the bad click; a station search's info window is
// opened and closed again, so no window is left.
TEST_F(ChartInfo, NothingFound) {
    boat(0, 6000000);
    database(4, {{kTideCode, 5000, 6000000}});  // a tide station, no port or current station
    struct Case {
        INFO_MENU_SELECTION sel;
        const char* note;
        const char* calls;
    };
    const Case cases[] = {
        {INFO_MENU_NEAREST_PORT, "No Port information is available in this chart", ""},
        {INFO_MENU_NEAREST_CURRENT, "No Current Station information is available in this chart", ""},
        {INFO_MENU_NEAREST_VESSEL, "No target vessel information is available in this chart", ""},  // AIS off
    };
    for (const Case& c : cases) {
        const Seen s = nearest(c.sel);
        EXPECT_EQ(s.notes, (Strings{c.note})) << c.sel;
        EXPECT_EQ(s.calls, c.calls) << c.sel;
        EXPECT_TRUE(s.good && s.bad) << c.sel;
    }
    g_pPortPagesTable[4] = nullptr;  // no chart at all
    const Seen s = nearest(INFO_MENU_NEAREST_TIDE);
    EXPECT_EQ(s.notes, (Strings{"No Tide Station information is available in this chart"}));
    EXPECT_EQ(s.calls, "");
}

// RhumbSolve's distance in nautical miles on the navigation maths' sphere between Mercator points.
double rhumbMiles(POINT a, POINT b) {
    POSITION da, db;
    nv_MeterToDegr(&a, &da);
    nv_MeterToDegr(&b, &db);
    char cmd[256];
    snprintf(cmd, sizeof cmd, "echo %.12f %.12f %.12f %.12f | RhumbSolve -e %.10f 0 -i -p 9", da.lat, da.lon,
             db.lat, db.lon, 1852.0 * 10800.0 / M_PI);
    FILE* p = popen(cmd, "r");
    double azimuth = 0, metres = -1;
    EXPECT_EQ(fscanf(p, "%lf %lf", &azimuth, &metres), 2);
    pclose(p);
    return metres / 1852.0;
}

// The nearest site over several databases is RhumbSolve's nearest; the cursor moves there and, for
// a tide station, the info window is filled for it.
TEST_F(ChartInfo, NearestSiteByRhumbLine) {
    const POINT here = {20000, 5500000};
    boat(here.x, here.y);
    const std::vector<POINT> tides = {
        {150000, 5700000}, {-400000, 5400000}, {60000, 5380000}, {-90000, 5620000}};
    std::vector<std::pair<double, POINT>> reference;
    for (size_t i = 0; i < tides.size(); i++) {
        database(10 + 20 * (int)i, {{kTideCode, tides[i].x, tides[i].y}, {kPortCode, 9000000, 0}});
        reference.push_back({rhumbMiles(here, tides[i]), tides[i]});
    }
    std::sort(reference.begin(), reference.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const POINT want = reference[0].second;
    const Seen s = nearest(INFO_MENU_NEAREST_TIDE);
    EXPECT_EQ(s.notes, Strings{});
    EXPECT_TRUE(s.good);
    EXPECT_FALSE(s.bad);
    EXPECT_EQ(key(FCC("ICLN")), want.x);
    EXPECT_EQ(key(FCC("ICLT")), want.y);
    char request[64];
    snprintf(request, sizeof request, "request 0 %d %d 0", (int)want.x, (int)want.y);
    EXPECT_EQ(s.requests, (Strings{request}));
    EXPECT_EQ(s.calls, "open");
}

// The navigation maths' rhumb distance from the boat.
double navMiles(POINT from, POINT to) {
    POSITION a, b;
    nv_MeterToDegr(&from, &a);
    nv_MeterToDegr(&to, &b);
    double bearing = 0, d = -1;
    nv_RouteAngle(&from, &to, &bearing);
    nv_CalcDistance(&a, &b, bearing, &d);
    return d;
}

// Sites at equal distances in two databases: the lower table index wins, whichever side it is on.
TEST_F(ChartInfo, EqualDistancesGoToTheLowerIndex) {
    const POINT here = {0, 6000000};
    boat(here.x, here.y);
    // East and west of the boat at the first offset where the maths give exactly equal distances.
    S32 dx = 1000;
    while (dx < 100000 && navMiles(here, {dx, here.y}) != navMiles(here, {-dx, here.y})) dx++;
    ASSERT_LT(dx, 100000);
    for (const S32 first : {-dx, dx}) {
        database(3, {{kCurrentCode, first, here.y}});
        database(7, {{kCurrentCode, -first, here.y}});
        const Seen s = nearest(INFO_MENU_NEAREST_CURRENT);
        EXPECT_EQ(key(FCC("ICLN")), first);
        EXPECT_EQ(s.requests.size(), 1u);
    }
}

// A chart offset that takes the boat across 180 degrees: the search runs on the other side, and the
// cursor comes back in display coordinates.
TEST_F(ChartInfo, OffsetAcross180) {
    H_DATABASE_bUpdateEverythingS32(FCC("SCON"), 1000, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("SCOT"), -500, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    boat(20038000, 6000000);  // chart: -20037600, 5999500
    database(0, {{kTideCode, -20037000, 5999500}, {kTideCode, 19000000, 5999500}});
    const Seen s = nearest(INFO_MENU_NEAREST_TIDE);
    EXPECT_EQ(s.notes, Strings{});
    EXPECT_EQ(key(FCC("ICLN")), -20038000);
    EXPECT_EQ(key(FCC("ICLT")), 6000000);
}

// Without a vector chart under the point there is no port and no photo: the info window opens and
// its fill is requested.
TEST_F(ChartInfo, PortInfoMenuWithoutAChart) {
    const POINT pt = {1000, 6000000};
    const POSITION pos = {47.5, 0.01};
    const Seen s = run([&] { T_CHART_INFO_vHandlePortInfoMenu(&pt, &pos); });
    EXPECT_EQ(s.menus, Strings{});
    EXPECT_EQ(s.requests, (Strings{"request 0 1000 6000000 0"}));
    EXPECT_EQ(s.calls, "open");
}

// The port-info selections act on the cursor's port: without a cursor nothing happens; without a
// port only the information is requested.
TEST_F(ChartInfo, PortInfoSelections) {
    Seen s = run([] { T_CHART_INFO_vHandlePortInfoMenuSelection(PORT_INFO_MENU_PILOT_BOOK); });
    EXPECT_EQ(s.requests, Strings{});
    EXPECT_FALSE(s.good);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), 6000000, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), 1000, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), 47.5f, P_NORMAL, D_POSITION_LAT, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), 0.25f, P_NORMAL, D_POSITION_LON, nullptr, DB_NO_TIMEOUT);
    struct Case {
        PORT_INFO_MENU_SELECTION sel;
        Strings requests;
    };
    const Case cases[] = {{PORT_INFO_MENU_PILOT_BOOK, {}},
                          {PORT_INFO_MENU_INFO, {"request 0 1000 6000000 0"}},
                          {PORT_INFO_MENU_PANORAMIC_PHOTO, {}}};
    for (const Case& c : cases) {
        s = run([&] { T_CHART_INFO_vHandlePortInfoMenuSelection(c.sel); });
        EXPECT_EQ(s.requests, c.requests) << c.sel;
        EXPECT_TRUE(s.good);
    }
}

// The menu actions and requests post their messages; the task publishes its mailbox.
TEST_F(ChartInfo, ActionsPostTheirMessages) {
    T_CHART_INFO_vChartInfoNearestTargetVessel();
    T_CHART_INFO_vPortInfoPilotBook();
    const POINT pt = {5, 6};
    const POSITION pos = {1, 2};
    T_CHART_INFO_vRequestPanoramicPhoto(&pt, &pos, TRUE);
    const Seen s = run([] {});
    EXPECT_EQ(s.requests, (Strings{"cmd 73", "cmd 76", "request 2 5 6 1"}));
}

}  // namespace
