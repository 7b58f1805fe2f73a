// The sites of the chart object info window from port databases written by fixtures/vkit_ports.h
// (kept apart from the AIS tests: the port database header clashes with the AIS decoder's).

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_ports.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vkit_ports.h"
#include "navscreens/t_nav_info_ports.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"

namespace {

using Strings = std::vector<std::string>;

void onTask(const std::function<void()>& fn) {
    tessix_test::vRunAsTask(CHARTINFOTASK, fn);
}

// Sites of port databases: a database reached through two table entries is listed once; a
// harbour 0.05 NM away is found at the search distance of range 2, not of range 1.
class NavInfoSites : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        U_CHART_CACHE_vInit();
        U_CHART_GENERIC_vSetChartSourceZadavezor();  // the list window, as on a vector chart
    }
    void TearDown() override {
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
        for (BPTABLE*& t : g_pPortPagesTable) t = nullptr;
        U_CHART_CACHE_vCloseAllChartFiles();
    }
    void database(int index, const std::vector<tessix_test::vkit::PortSite>& sites) {
        tessix_test::vkit::PortSpec s;
        s.sites = sites;
        s.languages = {{1, "English", {"Fuel"}}};
        s.modes = {{1, 4, {{1, {1, 2, 3, 4}}}}};
        const std::string path = m_dir.file("P" + std::to_string(m_files++) + ".BP2");
        ASSERT_TRUE(tessix_test::writeBytes(path, tessix_test::vkit::buildPorts(s)));
        const S32 slot = (S32)U_CHART_CACHE_u32OpenChartFile(DEVICE_EMMC, path.c_str(), CHART_FILETYPE_BP2);
        ASSERT_GE(slot, 0);
        m_tables.emplace_back(new BPTABLE());
        BPTABLE* t = m_tables.back().get();
        onTask([&] {
            U_CHART_CACHE_bRunWithRecovery(
                [](void* p) {
                    BPTABLE* t = static_cast<BPTABLE*>(static_cast<void**>(p)[0]);
                    const S32 slot = *static_cast<S32*>(static_cast<void**>(p)[1]);
                    bp_ResetBPTable(t);
                    bp_SetPortPagesStatus(t, 3, 0);
                    bp_ReadBPTableAddr(t, slot);
                    bp_SetLanguage(t, 1);
                },
                std::array<void*, 2>{t, const_cast<S32*>(&slot)}.data());
        });
        g_pPortPagesTable[index] = t;
    }
    Strings sites(const POINT& pt, double nm, std::vector<int> entries) {
        onTask([&] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            struct Arg {
                const POINT* pt;
                double nm;
                std::vector<int>* entries;
            } a = {&pt, nm, &entries};
            U_CHART_CACHE_bRunWithRecovery(
                [](void* p) {
                    Arg* a = static_cast<Arg*>(p);
                    for (int e : *a->entries)
                        T_NAV_INFO_vGetClosestSites(g_pPortPagesTable[e], nullptr, a->pt, a->nm, 5);
                },
                &a);
        });
        Strings names;
        for (U32 i = 0; i < s_Info.nCount; i++)
            if (s_Info.sLineLeft[i] && std::string(s_Info.sLineLeft[i]) == "PORT: ") names.push_back(s_Info.sLine[i]);
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
        return names;
    }
    tessix_test::TempDir m_dir;
    std::vector<std::unique_ptr<BPTABLE>> m_tables;
    int m_files = 0;
};

TEST_F(NavInfoSites, ListedOnceAndWithinTheSearchDistance) {
    // 0.05 NM north of the point at 60 degrees: 1852 * 0.05 m of latitude, in Mercator metres.
    const POINT here = {100000, 8390000};
    POSITION pos;
    nv_MeterToDegr(&here, &pos);
    POSITION north = {pos.lat + 0.05 / 60.0, pos.lon};
    POINT harbour;
    nv_DegrToMeter(&north, &harbour);
    tessix_test::vkit::PortSite p;
    p.name = "Harbour";
    p.qualifierCode = tessix_test::vkit::kPortCode;
    p.x = harbour.x;
    p.y = harbour.y;
    database(3, {p});
    g_pPortPagesTable[9] = g_pPortPagesTable[3];
    struct Case {
        double range;
        Strings names;
    };
    const Case cases[] = {{1.0, {}}, {2.0, {"Harbour"}}};
    for (const Case& k : cases) EXPECT_EQ(sites(here, k.range * 0.0390625, {3, 9}), k.names) << k.range;
}

// Guide entries' texts: every '&' becomes "and", within the buffer.
TEST(NavInfoAmpersand, BecomesAndWithinTheBuffer) {
    struct Case {
        const char* in;
        U32 size;
        const char* out;
    };
    const Case cases[] = {{"Fuel & Water", 64, "Fuel and Water"}, {"&&&", 64, "andandand"}, {"a&b", 5, "aand"}, {"a&b", 7, "aandb"},
                          {"a&b", 4, "a"}, {"", 4, ""}};
    for (const Case& k : cases) {
        char out[64];
        T_NAV_INFO_vTranslateAmpersand(out, k.size, k.in);
        EXPECT_STREQ(out, k.out) << k.in << " " << k.size;
    }
}

}  // namespace
