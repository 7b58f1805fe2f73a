// The port under the cursor on a vector chart loaded by the chart task, with its companion port
// database (fixtures/vkit_ports.h): found on its point, or within the search distance of the view
// range (1/25.6 of it), not beyond.

#include <gtest/gtest.h>

#include <memory>

#include "charttask/chart_maps.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_ports.h"
#include "fixtures/vkit_ports.h"
#include "navscreens/t_nav_info_ports.h"
#include "navscreens/t_nav_info_priv.h"

namespace {

TESSIX_LEND_UNIT_TASK(CHARTTASK);

using chart_maps::ChartMaps;

class NavInfoPorts : public ChartMaps {
protected:
    void TearDown() override {
        for (BPTABLE*& t : g_pPortPagesTable2) t = nullptr;
        ChartMaps::TearDown();
    }
    // The chart's slot once loaded.
    S32 chartSlot() {
        for (U32 e = 0; e < (U32)T_CHART_nNumCharts(); e++) {
            MAPDIRECTORY2* dir = nullptr;
            const S32* best = nullptr;
            S32 id = -1;
            if (T_CHART_bEntryMaps(e, &dir, &best, &id)) return id;
        }
        return -1;
    }
    // A database of one port as the chart's companion.
    void port(S32 slot, POINT at) {
        tessix_test::vkit::PortSpec s;
        tessix_test::vkit::PortSite p;
        p.name = "Harbour";
        p.qualifierCode = tessix_test::vkit::kPortCode;
        p.x = at.x;
        p.y = at.y;
        s.sites = {p};
        s.languages = {{1, "English", {"Fuel"}}};
        s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
        const std::string path = m_data.path() + "/P" + std::to_string(m_files++) + ".BP2";
        ASSERT_TRUE(tessix_test::writeBytes(path, tessix_test::vkit::buildPorts(s)));
        const S32 bp = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_BP2);
        ASSERT_GE(bp, 0);
        m_table.reset(new BPTABLE());
        BPTABLE* t = m_table.get();
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            struct Arg {
                BPTABLE* t;
                S32 slot;
            } a = {t, bp};
            U_CHART_CACHE_bRunWithRecovery(
                [](void* v) {
                    Arg* a = static_cast<Arg*>(v);
                    bp_ResetBPTable(a->t);
                    bp_SetPortPagesStatus(a->t, 3, 0);
                    bp_ReadBPTableAddr(a->t, a->slot);
                    bp_SetLanguage(a->t, 1);
                },
                &a);
        });
        g_pPortPagesTable2[slot] = t;
    }
    bool found(POINT cursor, POINT* pPort) {
        BOOLEAN got = FALSE;
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            struct Arg {
                POINT cursor;
                POINT* port;
                BOOLEAN* got;
            } a = {cursor, pPort, &got};
            U_CHART_CACHE_bRunWithRecovery(
                [](void* v) {
                    Arg* a = static_cast<Arg*>(v);
                    S32 code = -1;
                    *a->got = T_NAV_INFO_bGetPortAtCursor(&a->cursor, a->port, &code);
                },
                &a);
        });
        return got != FALSE;
    }
    double searchDistance(POINT cursor) {
        double d = -1;
        tessix_test::vRunAsTask(CHARTINFOTASK, [&] {
            MAPCONTEXT2 map{};
            RESOURCECONTEXT2* res = nullptr;
            if (T_CHART_bGetCurrentMapContext(CHART_FILETYPE_ZV1, &cursor, &map, &res))
                d = map.sMapView.fRange * 0.0390625;
        });
        return d;
    }
    std::unique_ptr<BPTABLE> m_table;
    int m_files = 0;
};

// CHARTINFOTASK is lent in t_nav_info_test.cpp.
TEST_F(NavInfoPorts, WithinTheSearchDistance) {
    put(tessix_test::vectorChart({{1, 2000000, 8000000, 3000000, 9000000, 8192, 8192, 0}}));
    load();
    const S32 slot = chartSlot();
    ASSERT_GE(slot, 0);
    H_DATABASE_bUpdateEverythingS32(FCC("SNCS"), best().at(0), P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    const POINT cursor = {2500000, 8500000};
    const double search = searchDistance(cursor);
    ASSERT_GT(search, 0);
    POSITION at;
    nv_MeterToDegr(&cursor, &at);
    struct Case {
        double nm;  // north of the cursor, as a share of the search distance; 0 on the cursor
        bool found;
    };
    for (const Case& k : {Case{0, true}, Case{0.75, true}, Case{1.03, false}}) {
        POSITION north = {at.lat + k.nm * search / 60.0, at.lon};
        POINT p;
        nv_DegrToMeter(&north, &p);
        if (k.nm == 0) p = cursor;
        port(slot, p);
        POINT got = {0, 0};
        EXPECT_EQ(found(cursor, &got), k.found) << k.nm << " of " << search << " NM";
        if (k.found) {
            EXPECT_EQ(got.x, p.x);
            EXPECT_EQ(got.y, p.y);
        }
    }
}

}  // namespace
