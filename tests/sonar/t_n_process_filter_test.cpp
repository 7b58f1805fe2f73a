// The two-of-two filter, the averaged copy and the adaptive noise cutoff.
#include <gtest/gtest.h>

#include "process_fixture.h"

namespace {

using tessix_test::HandPing;

class NoiseFilter : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitProcessRuntime();
        menu(0);
        H_DATABASE_bUpdateValueU32(FCC("SSZC"), 0, P_NORMAL);
    }
    static void menu(U32 v) {
        H_DATABASE_bUpdateValueU32(FCC("SSNF"), v, P_NORMAL);
        g_sProcess.s_u32NoiseFilterMenu = v;
        g_sProcess.s_u32NoiseFilterValue = (v == 25 || v == 50) ? 25 : ((v == 75 || v == 100) ? 75 : 0);
    }
    static U32 run(HandPing& p) {
        U32 cutoff = 0xFFFF;
        vFilterSonarData(&p.d, &cutoff);
        return cutoff;
    }
};

TEST_F(NoiseFilter, OffCopiesTheRawPingAndUsesTheFloor) {
    H_DATABASE_bUpdateValueU32(FCC("SSZC"), 17, P_NORMAL);
    HandPing p(0, 500, 83000);
    for (U32 i = 0; i < 500; i++) p.raw[i] = (U8)(i * 7);
    p.d.u8NoiseLevel = 164;
    p.d.u8PeakNoiseLevel = 200;
    g_sProcess.s_bExpAverageSelect = TRUE;
    EXPECT_EQ(run(p), 17u);
    EXPECT_TRUE(std::equal(p.raw.begin(), p.raw.begin() + 500, s_u8TemporaryStore));
    EXPECT_FALSE(g_sProcess.s_bExpAverageSelect);
}

TEST_F(NoiseFilter, HighNoiseForcesTheFilterOn) {
    HandPing p(1, 500);
    p.d.u8NoiseLevel = 165;
    p.d.u8PeakNoiseLevel = 175;
    // A lone speckle in one ping does not pass the two-of-two filter.
    run(p);
    p.raw[100] = 250;
    const U32 cutoff = run(p);
    EXPECT_LT(s_u8TemporaryStore[100], 250);
    EXPECT_TRUE(g_sProcess.s_bExpAverageSelect);
    EXPECT_GT(cutoff, 0u);
}

TEST_F(NoiseFilter, CutoffClimbsAtTheRateOfTheNoiseSpread) {
    struct Case {
        U8 level, peak;
        float perPing;
    } cases[] = {{100, 110, 12.0f}, {100, 150, 3.0f}};
    menu(100);
    for (const auto& c : cases) {
        tessix_test::vInitProcessRuntime();
        menu(100);
        HandPing p(2, 100, 455000);
        p.d.u8NoiseLevel = c.level;
        p.d.u8PeakNoiseLevel = c.peak;
        // Target = level + spread x 0.02 x 75, far above the cutoff that starts at 0.
        EXPECT_EQ(run(p), (U32)c.perPing);
        EXPECT_EQ(run(p), (U32)(2 * c.perPing));
    }
}

TEST_F(NoiseFilter, CutoffFallsGentlyAndNeverBelowTheFloor) {
    menu(25);
    HandPing p(0, 100, 83000);
    p.d.u8NoiseLevel = 100;
    p.d.u8PeakNoiseLevel = 100;  // target 100
    U32 c = 0;
    for (int i = 0; i < 40; i++) c = run(p);
    EXPECT_NEAR(c, 100u, 1);  // the last steps shrink below one level
    p.d.u8NoiseLevel = 50;
    p.d.u8PeakNoiseLevel = 50;
    EXPECT_NEAR(run(p), c - 2, 1);  // about 4 % of the gap of 50
    H_DATABASE_bUpdateValueU32(FCC("SSZC"), 120, P_NORMAL);
    EXPECT_EQ(run(p), 120u);
    // Strength 0 resets the adaptation.
    menu(0);
    H_DATABASE_bUpdateValueU32(FCC("SSZC"), 0, P_NORMAL);
    EXPECT_EQ(run(p), 0u);
    menu(25);
    p.d.u8NoiseLevel = 100;
    p.d.u8PeakNoiseLevel = 100;
    EXPECT_EQ(run(p), 12u);
}

}  // namespace
