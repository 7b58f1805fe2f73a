// The chart engine's C interface from several tasks at once, as the unit calls it: the chart task
// renders while the navigation task switches depth-highlight bands and the GPS time comes in.
// These tests also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_frames.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using namespace JubLib;

namespace {

TESSIX_PROCESS_PER_TEST(QuilletThreadsTest);

constexpr int W = 128, H = 96;

TEST(QuilletThreadsTest, BandSwitchesAndGpsTimeWhileRendering) {
    tessix_test::TempDir dir;
    tessix_test::FrameChartSpec spec;
    ASSERT_TRUE(tessix_test::frameChart(spec).write(dir.file("frame.jub")));
    std::string path = dir.path();
    vInitQt();
    vInitJubChart();
    vAddMapFilePath(&path[0]);
    vUpdateJubChartSource();
    SetViewSize(W, H);
    SetViewScale(WebMercator::ec / 2048);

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

}  // namespace
