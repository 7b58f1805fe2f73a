// The chart engine's C interface from several tasks at once, as the unit calls it: the chart task
// renders while the navigation task switches depth-highlight bands and the GPS time comes in; the
// chart-info task reads its answers while a search or a rebuild of the chart set replaces them.
// These tests also run under ThreadSanitizer.
#include <gtest/gtest.h>
#include <string.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_points.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using namespace JubLib;

namespace {

TESSIX_PROCESS_PER_TEST(QuilletThreadsTest);

constexpr int W = 128, H = 96;

// The chart set of one folder, as the chart task builds it, viewed at the scale.
void openFolder(const std::string& folder, double scale) {
    std::string path = folder;
    vInitQt();
    vInitJubChart();
    vAddMapFilePath(&path[0]);
    vUpdateJubChartSource();
    SetViewSize(W, H);
    SetViewScale(scale);
}

TEST(QuilletThreadsTest, BandSwitchesAndGpsTimeWhileRendering) {
    tessix_test::TempDir dir;
    tessix_test::FrameChartSpec spec;
    ASSERT_TRUE(tessix_test::frameChart(spec).write(dir.file("frame.jub")));
    openFolder(dir.path(), WebMercator::ec / 2048);

    std::atomic<bool> stop{false};
    std::atomic<int> bandCalls{0}, timeCalls{0};
    std::atomic<U32> lastTaken{0};
    std::thread bands([&] {
        for (int i = 0; !stop || bandCalls < 8; i++) {
            vSetDepthHighlight1(i & 1);
            vSetDepthHighlight2((i >> 1) & 1);
            vSetDepthHighlight3(1);
            vSetDepthHighlight4(i & 1);
            bandCalls++;
            std::this_thread::yield();
        }
        vSetDepthHighlight1(0);
    });
    std::thread gps([&] {
        for (U32 i = 1; !stop || timeCalls < 8; i++) {
            if (bSetVossartGPSTimeInSec(1000 + i * 400)) lastTaken = 1000 + i * 400;
            timeCalls++;
            std::this_thread::yield();
        }
    });
    // The other tasks are under way before the renders start.
    while (bandCalls == 0 || timeCalls == 0) std::this_thread::yield();

    std::vector<unsigned char> buffer(W * H * 2);
    for (int i = 0; i < 4; i++) {
        SetViewPosition(0, i * 0.5);
        SetFastRendering(GetRenderingPercentage(0) == 0);
        vSetJubViews();
        EXPECT_EQ(vRenderJubChart(W, H, buffer.data(), 0), 0);
        const S32 percentage = GetRenderingPercentage(0);
        EXPECT_TRUE(percentage == 90 || percentage == 100) << percentage;
    }
    stop = true;
    bands.join();
    gps.join();

    // Each task's last word stands: nothing was lost or torn on the way.
    EXPECT_EQ(JubCapi().m_bDepthHighlightBand[0], 0);
    EXPECT_EQ(JubCapi().m_bDepthHighlightBand[2], 1);
    EXPECT_EQ(JubCapi().m_s64GpsTimeInMSec, (S64)lastTaken.load() * 1000);
}

// Getters, station texts and day series run outside the chart mutex while the chart task searches
// again and rebuilds the set: every answer is whole (its texts within their buffers, counts within
// their records).
TEST(QuilletThreadsTest, AnswersReadWhileSearchAndRebuildReplaceThem) {
    tessix_test::TempDir dir;
    tessix_test::PointChartSpec spec;
    spec.level = 10;
    tessix_test::DefinitionRecord named, tide;
    named.point = tide.point = 3;
    named.queryFlags = tide.queryFlags = 1;
    named.attributes = {{spec.texts.add("Name"), tessix_test::kAttrName, 4},
                        {spec.texts.add("Colour"), tessix_test::kAttrString, 4}};
    tide.featureType = 7;
    tide.attributes = {{spec.texts.add("Index"), tessix_test::kAttrObjectIndex, 4}};
    spec.definitions = {named, tide};
    tessix_test::Bytes buoy, station;
    buoy.u32(spec.texts.add("Buoy")).u32(spec.texts.add("red"));
    station.i32(0);
    spec.features = {{0, buoy.data()}, {1, station.data()}};
    spec.points = {{10.0, 10.0, 0}, {10.0, 10.0001, 1}};
    spec.tides = tessix_test::sampleStations(1338508800000LL);
    ASSERT_TRUE(tessix_test::pointChart(spec).write(dir.file("points.jub")));
    openFolder(dir.path(), 2.0);
    SetViewPosition(10.0, 10.0);
    vSetJubViews();
    vSetDepthUnit(Jub_Meter);
    bSetVossartGPSTimeInSec(1338508800u + 3600u);
    ASSERT_TRUE(bProximitySearch(10.0, 10.00005, 100, 2.0, 0));

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<bool> whole{true};
    std::thread info([&] {
        std::vector<VOSSARTTIDE> series(JUB_DAY_SERIES_MAX);
        while (!stop || reads < 8) {
            U32 length = 0, count = 0;
            for (U32 i = 0; i < 2; i++) {
                const char* name = bGetVossartInfoName(i, &length);
                if (strlen(name) != length) whole = false;
                double lat = 0, lon = 0;
                pGetVossartInfoAtIndex(i, &count, &lat, &lon);
                VOSSARTINFO now, highLow[6];
                count = 0;
                bGetVossartInfoTide(i, &now, highLow, &count);
                if (count > 6) whole = false;
            }
            int size = 0;
            bGetVossartTideInfo(1338508800, 0, series.data(), &size);
            if (size > JUB_DAY_SERIES_MAX) whole = false;
            reads++;
            std::this_thread::yield();
        }
    });
    while (reads == 0) std::this_thread::yield();
    for (int i = 0; i < 6; i++) {
        bProximitySearch(10.0, 10.00005 + (i % 2) * 0.01, 100, 2.0, -18000);
        if (i == 3) vUpdateJubChartSource();
    }
    stop = true;
    info.join();
    EXPECT_TRUE(whole);
    EXPECT_TRUE(bProximitySearch(10.0, 10.00005, 100, 2.0, 0));
    EXPECT_EQ(u32GetQueryResultCount(), 2u);
}

}  // namespace
