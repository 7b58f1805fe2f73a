// Threshold curves, antilog tables, selection, depth ranges and slope limits of the depth module.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "sonar/s_depth.h"

namespace {

// Expected values below come from a separate model of the formulas in Python 3 (floor(x + 0.5)
// rounding for the tables; the curves computed step by step with truncating integer division),
// run once; the numbers are copied here.

TEST(DepthTables, AntilogEntriesMatchTheirFormulas) {
    const std::pair<int, U32> amp[] = {{0, 16},    {1, 17},      {16, 31},     {17, 32},      {50, 123},
                                       {100, 944}, {170, 16384}, {200, 55674}, {254, 503341}, {255, 524288}};
    for (const auto& [i, v] : amp) EXPECT_EQ(PU32_ANTI_LOG_TABLE_AMP[i], v) << i;
    const std::pair<int, U32> energy[] = {
        {0, 4},          {1, 5},           {50, 250},          {100, 14534},      {128, 141451},
        {200, 49179419}, {230, 563127738}, {254, 3959731547u}, {255, 4294967295u}};
    for (const auto& [i, v] : energy) EXPECT_EQ(g_pu32AntiLogTable[i], v) << i;
    for (int i = 1; i < 256; i++) {
        EXPECT_GE(PU32_ANTI_LOG_TABLE_AMP[i], PU32_ANTI_LOG_TABLE_AMP[i - 1]);
        EXPECT_GE(g_pu32AntiLogTable[i], g_pu32AntiLogTable[i - 1]);
    }
}

TEST(DepthSelection, KthSmallestAgreesWithASort) {
    std::mt19937 rng(7);
    for (U32 len = 1; len <= 31; len++) {
        for (int round = 0; round < 20; round++) {
            std::vector<U8> values(len);
            // Few distinct values in half the rounds, so that equal keys are exercised.
            for (U8& v : values) v = (U8)(round % 2 ? rng() % 4 : rng());
            std::vector<U8> sorted = values;
            std::sort(sorted.begin(), sorted.end());
            for (U32 k = 0; k < len; k++) {
                std::vector<U8> work = values;
                EXPECT_EQ(S_DEPTH_u8GetKthSmallest(work.data(), len, k), sorted[k]) << len << " " << k;
            }
        }
    }
}

TEST(DepthSelection, CopyWithStepPadsWithZero) {
    U8 in[100];
    for (int i = 0; i < 100; i++) in[i] = (U8)(i + 1);
    U8 out[25];
    S_DEPTH_vMemCopyWithStep(out, in, 100, 25, 10);
    for (int k = 0; k < 25; k++) EXPECT_EQ(out[k], k < 10 ? 10 * k + 1 : 0) << k;
}

PING_DESCRIPTOR curvePing(std::vector<U8>& raw, U32 n, U8 transducer = 1) {
    PING_DESCRIPTOR p{};
    p.Beam = 1;
    p.u32NumberOfSamples = n;
    p.u32SamplePeriodMicroSeconds = 26;
    p.u8Transducer = transducer;
    raw.resize(PING_MAX_SAMPLES);
    p.pu8RawSonarData = raw.data();
    return p;
}

std::vector<U8> curveOf(void (*fn)(const PING_DESCRIPTOR*, U8*, const U8*), const std::vector<U8>& data,
                        std::vector<U8> raw, U8 transducer = 1) {
    const U32 n = (U32)data.size();
    PING_DESCRIPTOR p = curvePing(raw, n, transducer);
    std::vector<U8> padded(data);
    padded.resize(PING_MAX_SAMPLES);
    std::vector<U8> curve(PING_MAX_SAMPLES, 0xEE);
    fn(&p, curve.data(), padded.data());
    for (U32 i = n; i < PING_MAX_SAMPLES; i++) EXPECT_EQ(curve[i], 0xEE) << "wrote past the ping at " << i;
    curve.resize(n);
    return curve;
}

U64 sum(const std::vector<U8>& v) {
    U64 s = 0;
    for (U8 x : v) s += x;
    return s;
}

TEST(ThresholdCurve, FollowsTheBackgroundAndRampsIn) {
    // Background pattern with an echo at 900..999 and a saturated stretch at 40..59.
    std::vector<U8> data(3000), raw(3000);
    for (U32 i = 0; i < 3000; i++) {
        data[i] = (U8)((i * 37 + 11) % 23 + (i >= 900 && i < 1000 ? 40 : 0));
        raw[i] = i >= 40 && i < 60 ? 255 : data[i];
    }
    const std::vector<U8> c = curveOf(S_DEPTH_vMedianThresholdDepthDep2018b, data, raw);
    const std::pair<U32, U8> expected[] = {{0, 0},    {1, 0},     {75, 7},    {149, 14},
                                           {150, 21}, {160, 21},  {250, 20},  {700, 19},
                                           {950, 19}, {1200, 20}, {2500, 19}, {2999, 19}};
    for (const auto& [i, v] : expected) EXPECT_EQ(c[i], v) << i;
    EXPECT_EQ(sum(c), 57784u);
}

TEST(ThresholdCurve, SilentPingGivesTheFloorLiftedByItself) {
    // 301 samples: points at 140, 160 and 180; curve 10, lifted by 10, ramp from 5.
    const std::vector<U8> c =
        curveOf(S_DEPTH_vMedianThresholdDepthDep2018b, std::vector<U8>(301, 0), std::vector<U8>(301, 0));
    const std::pair<U32, U8> expected[] = {{0, 5}, {75, 10}, {149, 16}, {150, 20}, {200, 20}, {300, 20}};
    for (const auto& [i, v] : expected) EXPECT_EQ(c[i], v) << i;
    EXPECT_EQ(sum(c), 4533u);
}

TEST(ThresholdCurve, LiftStopsAtTheCeiling) {
    // Loud background (250) with a few louder samples: the curve may not wrap past 255.
    std::vector<U8> data(1000, 250), raw(1000, 0);
    for (U32 i = 0; i < 1000; i += 97) data[i] = 255;
    const std::vector<U8> c = curveOf(S_DEPTH_vMedianThresholdDepthDep2018b, data, raw);
    for (U32 i = 150; i < 1000; i++) ASSERT_EQ(c[i], 255) << i;
}

TEST(ThresholdCurve, NoiseAroundTheCurveLiftsItByItsMeanExcess) {
    // Noise whose samples fall either side of the curve at random, on pings of the largest size
    // and of lengths that leave odd tails; the lift depends only on the sum of the excesses and on
    // how many samples lie above, whatever order they are added in. Values recorded from a plain
    // sample-by-sample summation.
    struct Case {
        U32 n;
        U64 total;
        U8 at150, atEnd;
    };
    const Case cases[] = {{89000, 7740307, 84, 91}, {4001, 345761, 82, 88}, {1337, 109713, 81, 79}};
    for (const Case& k : cases) {
        std::vector<U8> data(k.n), raw(k.n, 0);
        U32 x = 12345;
        for (U32 i = 0; i < k.n; i++) {
            x = x * 1103515245u + 12345u;
            data[i] = (U8)(40 + (x >> 16) % 61 + (i % 5000 < 40 ? 120 : 0));
        }
        const std::vector<U8> c = curveOf(S_DEPTH_vMedianThresholdDepthDep2018b, data, raw);
        EXPECT_EQ(sum(c), k.total) << k.n;
        EXPECT_EQ(c[150], k.at150) << k.n;
        EXPECT_EQ(c[k.n - 1], k.atEnd) << k.n;
    }
}

TEST(ThresholdCurve, FixedSpacingVariantForSmallAndLargePings) {
    std::vector<U8> small(700);
    for (U32 i = 0; i < 700; i++)
        small[i] = (U8)((i * 37 + 11) % 23 + (i / 40) % 30 + (i >= 500 && i < 540 ? 90 : 0));
    struct Case {
        U8 transducer;
        std::vector<std::pair<U32, U8>> values;
        U64 total;
    };
    const Case cases[] = {
        {1,
         {{0, 27}, {120, 27}, {121, 25}, {130, 25}, {140, 25}, {300, 31}, {449, 36}, {450, 35}, {699, 41}},
         23086},
        {8,
         {{0, 26}, {120, 26}, {121, 26}, {130, 26}, {140, 26}, {300, 26}, {449, 29}, {450, 28}, {699, 32}},
         19632},
    };
    for (const Case& k : cases) {
        const std::vector<U8> c =
            curveOf(S_DEPTH_vMedianThreshold, small, std::vector<U8>(700, 0), k.transducer);
        for (const auto& [i, v] : k.values) EXPECT_EQ(c[i], v) << "type " << (int)k.transducer << " at " << i;
        EXPECT_EQ(sum(c), k.total);
    }
    std::vector<U8> large(3000);
    for (U32 i = 0; i < 3000; i++)
        large[i] = (U8)((i * 37 + 11) % 23 + (i / 100) % 40 + (i >= 1500 && i < 1600 ? 90 : 0));
    const std::vector<U8> c = curveOf(S_DEPTH_vMedianThreshold, large, std::vector<U8>(3000, 0));
    const std::pair<U32, U8> expected[] = {{0, 24},    {360, 24},  {361, 23},  {400, 23},
                                           {1000, 29}, {2000, 39}, {2251, 42}, {2999, 44}};
    for (const auto& [i, v] : expected) EXPECT_EQ(c[i], v) << i;
    EXPECT_EQ(sum(c), 103502u);
}

struct Range {
    U16 depth;
    UNIT_TYPE units;
    BOOLEAN bIce;
    U16 range;
};

class DepthRange : public ::testing::TestWithParam<Range> {
protected:
    void TearDown() override { S_DEPTH_vSetIceMode(FALSE); }
};

TEST_P(DepthRange, IsTheNextStandardRangeAboveTheDepthWithHeadRoom) {
    const Range& r = GetParam();
    S_DEPTH_vSetIceMode(r.bIce);
    EXPECT_EQ(S_DEPTH_u16SelectDepthRange(r.depth, r.units), r.range);
}

INSTANTIATE_TEST_SUITE_P(All, DepthRange,
                         ::testing::Values(Range{5, U_FEET, FALSE, 6}, Range{6, U_FEET, FALSE, 10},
                                           Range{1600, U_FEET, FALSE, 1875}, Range{0, U_FEET, FALSE, 6},
                                           Range{60000, U_FEET, FALSE, 1875}, Range{17, U_METRES, FALSE, 24},
                                           Range{600, U_METRES, FALSE, 625}, Range{1, U_FATHOMS, FALSE, 2},
                                           Range{268, U_FATHOMS, FALSE, 315}, Range{3, U_FEET, TRUE, 4},
                                           Range{0, U_FEET, TRUE, 6}, Range{100, U_FEET, TRUE, 117},
                                           Range{10, U_KNOTS, FALSE, 11}));

struct Slope {
    U32 sample;
    U32 period;
    U8 slope;
    U32 next;
};

class MinimumSlope : public ::testing::TestWithParam<Slope> {};

TEST_P(MinimumSlope, ComesFromTheRowOfTheDistance) {
    const Slope& s = GetParam();
    U32 next = 0;
    EXPECT_EQ(S_DEPTH_u8GetMinimumSlopeValue(&next, s.sample, g_BottomSlopeTestValues, s.period), s.slope);
    EXPECT_EQ(next, s.next);
}

INSTANTIATE_TEST_SUITE_P(All, MinimumSlope,
                         ::testing::Values(Slope{120, 52, 5, 121}, Slope{121, 52, 4, 401},
                                           Slope{240, 26, 5, 241}, Slope{241, 26, 4, 801},
                                           Slope{2240, 26, 3, 2241}, Slope{2241, 26, 2, 0xFFFFFFFFu},
                                           Slope{100000, 13, 2, 0xFFFFFFFFu}, Slope{10, 0, 5, 241}));

}  // namespace
