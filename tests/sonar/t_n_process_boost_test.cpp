// The imaging beams' water-column level and the bottom-edge refinement.
#include <gtest/gtest.h>

#include "process_fixture.h"

namespace {

using tessix_test::HandPing;

class WaterColumn : public ::testing::Test {
protected:
    void SetUp() override { tessix_test::vInitProcessRuntime(); }
    // A flat water column of `level` with the bottom (200) from sample `bottom` on.
    static void column(HandPing& p, U8 level, U32 bottom) {
        p.fill(0, bottom, level);
        p.fill(bottom, p.d.u32NumberOfSamples, 200);
        p.d.fDepthMetres = tessix_test::fMetresOfSample(bottom) + 0.001f;
    }
};

TEST_F(WaterColumn, NothingHappensWithoutLevelDepthOrRoom) {
    struct Case {
        S32 level;
        U32 bottom;   // sample of the bottom
        float depth;  // 0: the depth of that sample
    } cases[] = {{0, 300, 0}, {3, 300, 0.4f}, {-3, 28, 0}, {2, 3000, 0}};
    for (const auto& c : cases) {
        HandPing p(4, 1000, 455000);
        column(p, 80, c.bottom < 1000 ? c.bottom : 1000);
        p.d.fDepthMetres = c.depth ? c.depth : tessix_test::fMetresOfSample(c.bottom);
        const std::vector<U8> before = p.tvg;
        EXPECT_FALSE(bWaterColBoost(&p.d, p.tvg.data(), c.level));
        EXPECT_EQ(p.tvg, before) << c.level << " " << c.bottom;
    }
}

TEST_F(WaterColumn, DarkeningNeverWraps) {
    HandPing p(4, 1000, 455000);
    column(p, 30, 400);
    p.tvg[10] = 60;
    ASSERT_TRUE(bWaterColBoost(&p.d, p.tvg.data(), -2));  // 50 darker
    EXPECT_EQ(p.tvg[0], 0);
    EXPECT_EQ(p.tvg[10], 10);
    EXPECT_EQ(p.tvg[395], 0);  // the end of the column, full correction
    EXPECT_EQ(p.tvg[400], 200);
}

TEST_F(WaterColumn, BrighteningLiftsOnlyTargetsAboveTheLocalMean) {
    HandPing p(4, 2000, 455000);
    column(p, 60, 1000);
    p.tvg[500] = 100;  // 40 above the mean
    p.tvg[600] = 94;   // 34 above: left alone
    p.tvg[700] = 250;
    p.tvg[20] = 200;  // just below the transducer: never brightened
    ASSERT_TRUE(bWaterColBoost(&p.d, p.tvg.data(), 2));
    EXPECT_EQ(p.tvg[500], 150);
    EXPECT_EQ(p.tvg[600], 94);
    EXPECT_EQ(p.tvg[700], 255);
    EXPECT_EQ(p.tvg[20], 200);
    EXPECT_EQ(p.tvg[300], 60);
    // Levels far out of range saturate instead of wrapping.
    for (S32 level : {0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        HandPing q(4, 2000, 455000);
        column(q, 60, 1000);
        q.tvg[500] = 100;
        ASSERT_TRUE(bWaterColBoost(&q.d, q.tvg.data(), level));
        EXPECT_EQ(q.tvg[500], level > 0 ? 255 : 0);
        EXPECT_EQ(q.tvg[300], level > 0 ? 60 : 0);
    }
}

TEST_F(WaterColumn, ShortColumnUsesOneThreshold) {
    HandPing p(4, 400, 455000);
    column(p, 40, 120);
    p.tvg[80] = 90;
    ASSERT_TRUE(bWaterColBoost(&p.d, p.tvg.data(), 1));
    EXPECT_EQ(p.tvg[80], 115);
    EXPECT_EQ(p.tvg[70], 40);
}

TEST_F(WaterColumn, RefinementFindsTheBottomEdge) {
    std::vector<U8> x(1000, 20);
    for (U32 i = 402; i < 1000; i++) x[i] = 180;
    EXPECT_NEAR(u32RefineDepthEstimate2(x.data(), 1000, 400), 402, 1);
    // Without an edge every candidate fits alike and the first of the span wins; too close to the
    // start or the end of the ping the estimate stays.
    std::vector<U8> flat(1000, 50);
    const U32 r = u32RefineDepthEstimate2(flat.data(), 1000, 400);
    EXPECT_GE(r, 350u);
    EXPECT_LE(r, 403u);
    EXPECT_EQ(u32RefineDepthEstimate2(x.data(), 1000, 20), 20u);
    EXPECT_EQ(u32RefineDepthEstimate2(x.data(), 300, 400), 400u);
}

}  // namespace
