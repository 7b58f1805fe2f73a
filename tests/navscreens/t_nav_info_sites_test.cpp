// The sites of the chart object info window from port databases written by fixtures/vkit_ports.h
// and by tools/vkit_gen (kept apart from the AIS tests: the port database header clashes with the
// AIS decoder's).

#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_ports.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/json_query.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vkit_ports.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "navscreens/t_nav_info_ports.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"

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
        database(index, path);
    }
    void database(int index, const std::string& path) {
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
            if (s_Info.sLineLeft[i] && std::string(s_Info.sLineLeft[i]) == "PORT: ")
                names.push_back(s_Info.sLine[i]);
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

// The port database of tools/vkit_gen: tide stations and a stream of the British Admiralty's
// method 6 NM apart (Dover), and Boston's tide from xtide-data's harmonic constants.
class NavInfoStations : public NavInfoSites {
protected:
    void SetUp() override {
        NavInfoSites::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        // Lines wrap by their drawn width, at the width of the window drawn last: the one after the start.
        ASSERT_TRUE(G_TRUETYPE_bInit());
        s_u32MaxLineWidth = 384;
        m_tcd = tessix_test::defaultHarmonicsFile();
        std::string out;
        const std::string file = m_dir.file("PORTS.BP2"), manifest = m_dir.file("ports.json");
        ASSERT_EQ(tessix_test::runProgram(
                      {"/usr/bin/python3", std::string(tessix_test::kSourceDir) + "/tools/vkit_gen",
                       "--ports", "--manifest", manifest, file},
                      "", &out),
                  0)
            << out;
        const std::vector<U8> text = tessix_test::readBytes(manifest);
        m_manifest.assign(text.begin(), text.end());
        database(0, file);
        H_DATABASE_bUpdateEverythingU32(FCC("SUDP"), U_METRES, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCC("SUSP"), U_KNOTS, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCC("SITF"), 4, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), -300, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingBoolean(FCC("SDST"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), kNow, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    }
    // A site of the manifest: its code and point.
    S32 site(const std::string& name, POINT* pt) {
        const std::string q = ".sites[] | select(.name == \"" + name + "\") | ";
        pt->x = atoi(tessix_test::jqField(m_manifest, q + ".x").c_str());
        pt->y = atoi(tessix_test::jqField(m_manifest, q + ".y").c_str());
        return atoi(tessix_test::jqField(m_manifest, q + ".code").c_str());
    }
    // Fills the list from the point; the lines as "label|value".
    Strings fill(const POINT& pt, double nm) {
        onTask([&] {
            T_NAV_INFO_vSetup(FALSE, TRUE);
            struct Arg {
                const POINT* pt;
                double nm;
            } a = {&pt, nm};
            U_CHART_CACHE_bRunWithRecovery(
                [](void* p) {
                    Arg* a = static_cast<Arg*>(p);
                    T_NAV_INFO_vGetClosestSites(g_pPortPagesTable[0], nullptr, a->pt, a->nm, 5);
                },
                &a);
        });
        Strings lines;
        for (U32 i = 0; i < s_Info.nCount; i++)
            lines.push_back(std::string(s_Info.sLineLeft[i] ? s_Info.sLineLeft[i] : "") + "|" +
                            (s_Info.sLine[i] ? s_Info.sLine[i] : ""));
        return lines;
    }
    static constexpr U32 kNow = 1717322400;  // 2024-06-02 10:00 UTC
    std::string m_tcd, m_manifest;
};

// A label with its value, on one line or wrapped onto the next.
static size_t listed(const Strings& lines, const std::string& label, const std::string& value) {
    size_t n = 0;
    for (size_t i = 0; i < lines.size(); i++)
        n += lines[i] == label + "|" + value || (lines[i] == label + "|" && i + 1 < lines.size() &&
                                                 lines[i + 1].substr(lines[i + 1].find('|') + 1) == value);
    return n;
}

static size_t starting(const Strings& lines, const std::string& prefix) {
    return (size_t)std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// A tide and a current station close together both list the day's events; the first listed, the
// nearer, gets the graph.
TEST_F(NavInfoStations, BothListedTheFirstGraphed) {
    POINT tide, current;
    const S32 tideCode = site("Dover BA Tide", &tide), currentCode = site("Dover Strait Stream", &current);
    ASSERT_GT(tideCode, 0);
    ASSERT_GT(currentCode, 0);
    struct Case {
        POINT at;
        const char* first;
        S32 code;
        BOOLEAN tide;
    };
    for (const Case& k : {Case{tide, "TIDE STATION: ", tideCode, TRUE},
                          Case{current, "CURRENT STATION: ", currentCode, FALSE}}) {
        const Strings lines = fill(k.at, 8.0);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind(k.first, 0), 0u) << lines[0];
        EXPECT_EQ(listed(lines, "TIDE STATION: ", "Dover BA Tide"), 1u);
        EXPECT_EQ(listed(lines, "CURRENT STATION: ", "Dover Strait Stream"), 1u);
        EXPECT_GE(starting(lines, "High Tide: |") + starting(lines, "Low Tide: |"), 2u);
        EXPECT_GE(starting(lines, "Max Flood:|") + starting(lines, "Max Ebb:|"), 2u);
        EXPECT_TRUE(s_Info.bGraphPresent);
        EXPECT_EQ(s_Info.nSiteCode, k.code);
        EXPECT_EQ(s_Info.bGraphIsTideStation, k.tide);
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
    }
}

// Boston's high and low waters of the user's day (UTC-5) at the times and heights the harmonic
// constants give, whatever unit the card's station keeps; the day's graph is the station's, its
// curve where the harmonic heights put it (97 samples 15 minutes apart, 4 pixels apart from x 68,
// scaled between the whole metres below and above the day's heights), within a pixel.
TEST_F(NavInfoStations, BostonDayFromTheConstants) {
    tessix_test::HarmonicStation boston;
    std::string error;
    if (m_tcd.empty() || !tessix_test::readHarmonicStation(m_tcd, "Boston, Boston Harbor, Massachusetts",
                                                           2024, boston, &error))
        GTEST_SKIP() << "no harmonic constants (xtide-data): " << error;
    POINT at;
    const S32 code = site("Boston Harbor Tide", &at);
    ASSERT_GT(code, 0);
    // Turning points on a one-minute grid over the local day.
    const int64_t start = ((int64_t)kNow - kNow % 86400 + 5 * 3600) * 1000, minute = 60000;
    std::vector<std::pair<int, double>> want;  // minute of the local day, metres
    for (int m = 0; m < 24 * 60; m++) {
        const double a = tessix_test::harmonicHeight(boston, start + (m - 1) * minute),
                     b = tessix_test::harmonicHeight(boston, start + m * minute),
                     c = tessix_test::harmonicHeight(boston, start + (m + 1) * minute);
        if ((b > a && b >= c) || (b < a && b <= c)) want.push_back({m, b});
    }
    ASSERT_GE(want.size(), 3u);
    const Strings lines = fill(at, 1.0);
    std::vector<std::pair<int, double>> got;
    for (const std::string& l : lines) {
        if (l.rfind("High Tide: |", 0) != 0 && l.rfind("Low Tide: |", 0) != 0) continue;
        int hh = 0, mm = 0;
        double h = 0;
        ASSERT_EQ(sscanf(l.c_str() + l.find('|') + 1, "%d:%d %lf", &hh, &mm, &h), 3) << l;
        got.push_back({hh * 60 + mm, h});
    }
    ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(lines);
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_NEAR(got[i].first, want[i].first, 3) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 0.05) << i;
    }
    ASSERT_TRUE(s_Info.bGraphPresent);
    EXPECT_EQ(s_Info.nSiteCode, code);
    EXPECT_TRUE(s_Info.bGraphIsTideStation);
    std::vector<double> h(97);
    for (int i = 0; i < 97; i++) h[i] = tessix_test::harmonicHeight(boston, start + i * 15 * minute);
    const long highest = std::max(0L, lrint(*std::max_element(h.begin(), h.end()) + 0.5));
    const long lowest = std::min(0L, lrint(*std::min_element(h.begin(), h.end()) - 0.5));
    const S32 mark = 2 * (5 * 3600 / 450 + 34);  // 05:00 local
    std::vector<int> off;
    for (int i = 0; i < 97; i++) {
        const S32 x = 68 + 4 * i;
        if (x == mark) continue;
        const S32 y = 26 + (S32)lrint((h[i] - lowest) * 120.0 / (highest - lowest));
        bool found = false;
        for (S32 dy = -1; dy <= 1; dy++)
            found = found || *G_PIXEL_pu16Logical(s_Info.pGraphBitmap, x, y + dy) == COLOR_colEntry(128);
        if (!found) off.push_back(i);
    }
    EXPECT_TRUE(off.empty()) << ::testing::PrintToString(off);
}

// Guide entries' texts: every '&' becomes "and", within the buffer.
TEST(NavInfoAmpersand, BecomesAndWithinTheBuffer) {
    struct Case {
        const char* in;
        U32 size;
        const char* out;
    };
    const Case cases[] = {{"Fuel & Water", 64, "Fuel and Water"},
                          {"&&&", 64, "andandand"},
                          {"a&b", 5, "aand"},
                          {"a&b", 7, "aandb"},
                          {"a&b", 4, "a"},
                          {"", 4, ""}};
    for (const Case& k : cases) {
        char out[64];
        T_NAV_INFO_vTranslateAmpersand(out, k.size, k.in);
        EXPECT_STREQ(out, k.out) << k.in << " " << k.size;
    }
}

}  // namespace
