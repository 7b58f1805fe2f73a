// The object window on an engine chart: the harbour of chart_gen's tide chart (its tide from a
// reference station's harmonic constants, fixtures/harbour_chart.h) opened by the real engine, the
// window filled without a cursor, and its graph's curve against the harmonic heights, day by day.

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_calls.h"
#include "fixtures/harbour_chart.h"
#include "fixtures/harmonic_tide.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/u_convert.h"

namespace {

TESSIX_LEND_UNIT_TASK(CHARTINFOTASK);

constexpr int64_t kSeriesStart = 1717200000000LL;  // 2024-06-01 00:00 UTC
constexpr int kSeriesDays = 4;
constexpr U32 kNow = 1717322400;  // 2024-06-02 10:00 UTC

void onTask(const std::function<void()>& fn) {
    tessix_test::vRunAsTask(CHARTINFOTASK, fn);
}

void setU32(const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
void setBool(const char (&k)[5], bool v) {
    H_DATABASE_bUpdateEverythingBoolean(FCC(k), v ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

std::string click() {
    if (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) >= 0) return "good";
    if (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) >= 0) return "bad";
    return "";
}

class NavInfoHarbour : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string tcd = tessix_test::defaultHarmonicsFile();
        std::string error;
        if (tcd.empty() ||
            !tessix_test::readHarmonicStation(tcd, "Boston, Boston Harbor, Massachusetts", 2024, m_station, &error))
            GTEST_SKIP() << "no harmonic constants (xtide-data): " << error;
        tessix_test::vInitRuntime();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        U_CONVERT_vInitialiseConversionUtility();
        U_CHART_CACHE_vInit();
        setU32("SUDP", U_METRES);
        setU32("SUSP", U_KNOTS);
        setU32("SITF", 4);
        setS32("SLTZ", 0);
        setBool("SDST", false);
        setBool("ICAC", false);
        setS32("ICPM", 100000);
        setU32("IDTM", kNow);
        ASSERT_TRUE(tessix_test::harbourChart(m_station, kSeriesStart, kSeriesDays).write(m_dir.file("harbour.jub")));
        // The chart set as the chart task builds it for its first pass.
        std::string folder = m_dir.path();
        vInitQt();
        vInitJubChart();
        vAddMapFilePath(&folder[0]);
        vUpdateJubChartSource();
        SetViewSize(1024, 768);
        bSetVossartGPSTimeInSec(kNow);
        U_CHART_GENERIC_vUseEngineCalls(nullptr);
        U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    }
    void TearDown() override {
        onTask([] { T_NAV_INFO_vReset(P_NORMAL); });
        U_CHART_GENERIC_vSetChartSourceZadavezor();
    }
    std::string press(CURSOR_POSITION c) {
        MSG_KEY_CHANGE m;
        memset(&m, 0, sizeof m);
        m.key = KEYBIT_CURSOR;
        m.state = KEY_DOWN;
        m.count = 1;
        m.cursor = c;
        std::string result;
        onTask([&] {
            click();
            T_NAV_INFO_bHandleKeys(&m);
            result = click();
        });
        return result;
    }
    // Samples of the day from dayStart (UTC seconds) whose curve point is not where the harmonic
    // height puts it, within a pixel: 240 samples 6 minutes apart, 1.6 pixels apart from x 68,
    // scaled between the whole metres below and above the day's heights.
    std::vector<int> offCurve(S32 dayStart) {
        std::vector<double> h(240);
        for (int i = 0; i < 240; i++)
            h[i] = tessix_test::harmonicHeight(m_station, ((int64_t)dayStart + i * 360) * 1000);
        const long highest = std::max(0L, lrint(*std::max_element(h.begin(), h.end()) + 0.5));
        const long lowest = std::min(0L, lrint(*std::min_element(h.begin(), h.end()) - 0.5));
        const S32 mark = 2 * (((S32)(s_VossartInfo.nGraphDate - dayStart)) / 450 + 34);
        std::vector<int> off;
        BITMAP* b = s_VossartInfo.pGraphBitmap;
        for (int i = 0; i < 240; i++) {
            const S32 x = 68 + (S32)(1.6 * i);
            if (x == mark) continue;
            const S32 y = 26 + (S32)lrint((h[i] - lowest) * 120.0 / (highest - lowest));
            bool found = false;
            for (S32 dy = -1; dy <= 1; dy++) found = found || *G_PIXEL_pu16Logical(b, x, y + dy) == COLOR_colEntry(128);
            if (!found) off.push_back(i);
        }
        return off;
    }

    tessix_test::HarmonicStation m_station;
    tessix_test::TempDir m_dir;
};

// INFO without a cursor: the boat first, the engine's tide station with its texts, the day's
// graph; east and west page the day, and each day's curve follows the harmonic heights.
TEST_F(NavInfoHarbour, BoatStationAndTheDaysTide) {
    const POSITION at = {m_station.latitude, m_station.longitude};
    onTask([&] {
        T_NAV_INFO_vSetup(FALSE, TRUE);
        POINT pt = {0, 0};
        nv_DegrToMeter(&at, &pt);
        T_NAV_INFO_vFill(&pt, &at);
    });
    ASSERT_TRUE(s_VossartInfo.bActive);
    EXPECT_FALSE(s_VossartInfo.bRetrievingData);
    ASSERT_GE(s_VossartInfo.nCount, 3u);
    EXPECT_TRUE(s_VossartInfo.bPosition[0]);
    EXPECT_EQ(s_VossartInfo.pIcon[0], &boat_icon_0_medium);
    std::vector<std::string> texts;
    int stations = 0;
    for (U32 i = 1; i < s_VossartInfo.nCount; i++) {
        if (s_VossartInfo.bPosition[i]) {
            stations += fabs(s_VossartInfo.pPosition[i].lat - at.lat) < 1e-4 &&
                        fabs(s_VossartInfo.pPosition[i].lon - at.lon) < 1e-4;
            continue;
        }
        texts.push_back(s_VossartInfo.sData[i]);
    }
    EXPECT_EQ(stations, 1);
    const auto starts = [&](const char* prefix) {
        return std::count_if(texts.begin(), texts.end(),
                             [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(starts("Now: 10:00 AM"), 1);
    EXPECT_GE(starts("High Tide: ") + starts("Low Tide: "), 3);
    ASSERT_TRUE(s_VossartInfo.bGraphPresent);
    EXPECT_TRUE(s_VossartInfo.bGraphIsTideStation);
    const S32 today = (S32)(kNow - kNow % 86400);
    EXPECT_EQ(offCurve(today), std::vector<int>());
    EXPECT_EQ(press(CURSOR_EAST), "good");
    EXPECT_EQ(s_VossartInfo.nGraphDate, (S32)kNow + 86400);
    EXPECT_TRUE(s_VossartInfo.bGraphPresent);
    EXPECT_EQ(offCurve(today + 86400), std::vector<int>());
    EXPECT_EQ(press(CURSOR_WEST), "good");
    EXPECT_EQ(press(CURSOR_WEST), "good");
    EXPECT_EQ(s_VossartInfo.nGraphDate, (S32)kNow - 86400);
    EXPECT_EQ(offCurve(today - 86400), std::vector<int>());
}

}  // namespace
