#include "sonar/s_tvg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Flags {
    BOOLEAN ice, imaging, clear2D;
};

void setFlags(const Flags& f) {
    S_TVG_vSetIceMode(f.ice);
    S_TVG_TvgRawSonarSetImagingMode(f.imaging);
    S_TVG_TvgRawSonarSet2DMode(f.clear2D);
}

PING_DESCRIPTOR describe(BEAM beam, U32 hz, U8 transducer, U32 samples, U32 period) {
    PING_DESCRIPTOR d{};
    d.Beam = beam;
    d.u32TransmitFrequencyHertz = hz;
    d.u8Transducer = transducer;
    d.u32NumberOfSamples = samples;
    d.u32SamplePeriodMicroSeconds = period;
    return d;
}

class TvgTest : public ::testing::Test {
protected:
    void TearDown() override { setFlags({FALSE, FALSE, FALSE}); }
};

struct SelectCase {
    BEAM beam;
    U32 hz;
    U8 transducer;
    Flags flags;
    const RLE_TVG_DESCRIPTOR* expected;
};

TEST_F(TvgTest, CurveFollowsFrequencyBeamTransducerAndModes) {
    const SelectCase cases[] = {
        {0, 50000, 1, {}, &g_Tvg50kHz},
        {0, 59999, 1, {}, &g_Tvg50kHz},
        {0, 60000, 1, {}, &g_Tvg83kHz},
        {0, 75000, 1, {}, &g_Tvg83kHz},
        {0, 83000, 1, {TRUE, FALSE, FALSE}, &g_Tvg83kHzIceMode},
        {1, 200000, 1, {}, &g_Tvg200kHz},
        {1, 200000, 1, {FALSE, FALSE, TRUE}, &g_Tvg200kHzClear},
        {1, 200000, 1, {TRUE, FALSE, TRUE}, &g_Tvg200kHzIceMode},
        // Down-looking on a true down-looking transducer: imaging curves by the imaging mode.
        {4, 455000, 15, {}, &g_Tvg455kHzMaxMode},
        {4, 455000, 15, {FALSE, TRUE, FALSE}, &g_Tvg455kHz},
        {4, 800000, 15, {}, &g_Tvg800kHzMaxMode},
        // The same ping on a transducer without that element takes the 2D choice.
        {4, 455000, 1, {}, &g_Tvg455kHz},
        {4, 800000, 1, {}, &g_Tvg800kHz},
        {2, 455000, 5, {}, &g_Tvg455kHzMaxMode},
        {3, 800000, 5, {FALSE, TRUE, FALSE}, &g_Tvg800kHz},
        {2, 455000, 15, {}, &g_Tvg455kHz},
        // Ice mode changes only the 2D curves below 300 kHz.
        {1, 455000, 1, {TRUE, FALSE, FALSE}, &g_Tvg455kHz},
    };
    for (const auto& c : cases) {
        setFlags(c.flags);
        const PING_DESCRIPTOR d = describe(c.beam, c.hz, c.transducer, 1, 26);
        EXPECT_EQ(pSelectTvgCurve(&d), c.expected) << "beam " << (int)c.beam << " at " << c.hz << " Hz";
    }
}

struct PointCase {
    const RLE_TVG_DESCRIPTOR* curve;
    BEAM beam;
    U32 hz;
    U8 transducer;
    Flags flags;
    std::vector<int> values;  // at 0, 1, 2, 5, 10, 20, 50, 100, 500, 1000 ms
};

TEST_F(TvgTest, CurvesPassThroughTheirSamplePoints) {
    const U32 ms[] = {0, 1, 2, 5, 10, 20, 50, 100, 500, 1000};
    const PointCase cases[] = {
        {&g_Tvg50kHz, 0, 50000, 1, {}, {200, 200, 186, 146, 131, 117, 95, 78, 42, 20}},
        {&g_Tvg83kHz, 0, 83000, 1, {}, {190, 190, 172, 130, 100, 81, 62, 48, 20, 16}},
        {&g_Tvg83kHzIceMode,
         0,
         83000,
         1,
         {TRUE, FALSE, FALSE},
         {190, 190, 172, 130, 100, 81, 62, 48, 20, 16}},
        {&g_Tvg200kHz, 1, 200000, 1, {}, {200, 86, 67, 46, 31, 24, 16, 13, 7, 5}},
        {&g_Tvg200kHzClear, 1, 200000, 1, {FALSE, FALSE, TRUE}, {200, 111, 101, 88, 73, 59, 40, 29, 16, 12}},
        {&g_Tvg200kHzIceMode,
         1,
         200000,
         1,
         {TRUE, FALSE, FALSE},
         {190, 142, 123, 93, 64, 49, 30, 24, 14, 13}},
        {&g_Tvg455kHz, 4, 455000, 15, {FALSE, TRUE, FALSE}, {210, 143, 110, 71, 49, 22, 5}},
        {&g_Tvg455kHzMaxMode, 4, 455000, 15, {}, {120, 78, 44, 21, 15, 9, 5}},
        {&g_Tvg800kHz, 4, 800000, 15, {FALSE, TRUE, FALSE}, {210, 152, 126, 68, 18, 6, 5}},
        {&g_Tvg800kHzMaxMode, 4, 800000, 15, {}, {140, 104, 62, 22, 13, 5, 5}},
    };
    std::vector<U8> raw(PING_MAX_SAMPLES, 255), out(PING_MAX_SAMPLES);
    for (const auto& c : cases) {
        setFlags(c.flags);
        // One sample per millisecond puts the sample points at whole indices.
        const PING_DESCRIPTOR d = describe(c.beam, c.hz, c.transducer, 1001, 1000);
        ASSERT_EQ(pSelectTvgCurve(&d), c.curve);
        S_TVG_TvgRawSonar(&d, raw.data(), out.data(), 5, FALSE, WATER_FRESH, 0);
        for (size_t k = 0; k < c.values.size(); k++)
            EXPECT_EQ(255 - out[ms[k]], c.values[k]) << "at " << ms[k] << " ms";
        // The imaging curves span 55,114 us and keep their last value after it.
        if (c.values.size() == 7) {
            EXPECT_EQ(255 - out[1000], 5);
        }
    }
}

TEST_F(TvgTest, CurvesNeverRiseAndHaveTheirLength) {
    const RLE_TVG_DESCRIPTOR* curves[] = {
        &g_Tvg50kHz,         &g_Tvg83kHz,  &g_Tvg83kHzIceMode,  &g_Tvg200kHz, &g_Tvg200kHzClear,
        &g_Tvg200kHzIceMode, &g_Tvg455kHz, &g_Tvg455kHzMaxMode, &g_Tvg800kHz, &g_Tvg800kHzMaxMode};
    for (const RLE_TVG_DESCRIPTOR* c : curves) {
        const bool imaging =
            c == &g_Tvg455kHz || c == &g_Tvg455kHzMaxMode || c == &g_Tvg800kHz || c == &g_Tvg800kHzMaxMode;
        EXPECT_EQ(c->u32TableLength, imaging ? 121u : 198u);
        U32 total = 0;
        for (U32 k = 0; k < c->u32TableLength; k++) {
            const U32 run = c->pAttDepthTable[k].u32RunLengthMicroSeconds;
            EXPECT_EQ(run % (imaging ? 34 : 17), 0u);
            EXPECT_GT(run, 0u);
            total += run;
            if (k) {
                EXPECT_LE(c->pAttDepthTable[k].u8Attenuation, c->pAttDepthTable[k - 1].u8Attenuation);
            }
        }
        if (imaging) {
            EXPECT_EQ(total, 55114u);
        } else {
            EXPECT_GE(total, 1000000u);
        }
    }
}

TEST_F(TvgTest, SuppressionAddsTheSlopeFadingOutBy8192Microseconds) {
    struct Case {
        WATER_TYPE water;
        U8 level;
        int slope;
    } cases[] = {{WATER_SALT_DEEP, 1, 130},
                 {WATER_SALT_DEEP, 10, 0},
                 {WATER_FRESH, 1, 90},
                 {WATER_SALT_SHALLOW, 10, -40},
                 {WATER_FRESH, 7, -10}};
    std::vector<U8> raw(PING_MAX_SAMPLES, 255), plain(PING_MAX_SAMPLES), supp(PING_MAX_SAMPLES);
    // The 455 kHz max-mode curve starts at 120, so 120 + 130 still fits in a byte.
    const PING_DESCRIPTOR d = describe(4, 455000, 15, 2000, 26);
    S_TVG_TvgRawSonar(&d, raw.data(), plain.data(), 1, FALSE, WATER_FRESH, 0);
    for (const auto& c : cases) {
        S_TVG_TvgRawSonar(&d, raw.data(), supp.data(), c.level, TRUE, c.water, 0);
        EXPECT_EQ((int)plain[0] - (int)supp[0], c.slope) << "level " << (int)c.level;
        // Sample 158 is at 4,108 us: slope x (8192 - 4108) / 8192, truncated.
        EXPECT_EQ((int)plain[158] - (int)supp[158], c.slope * (8192 - 4108) / 8192);
        for (U32 i = 316; i < 2000; i++) ASSERT_EQ(plain[i], supp[i]) << "sample " << i;
    }
}

TEST_F(TvgTest, SuppressionAbove255BlanksTheSample) {
    std::vector<U8> raw(100, 255), out(100, 7);
    const PING_DESCRIPTOR d = describe(1, 200000, 1, 100, 26);  // 200 + 130 at t = 0
    S_TVG_TvgRawSonar(&d, raw.data(), out.data(), 1, TRUE, WATER_SALT_DEEP, 0);
    EXPECT_EQ(out[0], 0);
}

TEST_F(TvgTest, ScaleAndSaturation) {
    std::vector<U8> raw(PING_MAX_SAMPLES, 255), full(PING_MAX_SAMPLES), half(PING_MAX_SAMPLES);
    const PING_DESCRIPTOR d = describe(0, 50000, 1, 40000, 26);
    S_TVG_TvgRawSonar(&d, raw.data(), full.data(), 5, FALSE, WATER_FRESH, 0);
    S_TVG_TvgRawSonar(&d, raw.data(), half.data(), 5, FALSE, WATER_FRESH, 512);
    for (U32 i = 0; i < 40000; i += 97) ASSERT_EQ(255 - half[i], (255 - full[i]) / 2) << i;
    // A sample equal to its attenuation, or below it, gives 0.
    std::vector<U8> at(3), out(3);
    at[0] = 200;
    at[1] = 199;
    at[2] = 201;
    const PING_DESCRIPTOR three = describe(0, 50000, 1, 3, 26);
    S_TVG_TvgRawSonar(&three, at.data(), out.data(), 5, FALSE, WATER_FRESH, 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 1);
    // Never more samples than a buffer holds.
    PING_DESCRIPTOR huge = describe(0, 50000, 1, PING_MAX_SAMPLES + 5000, 26);
    std::vector<U8> big(PING_MAX_SAMPLES, 255), bigOut(PING_MAX_SAMPLES);
    S_TVG_TvgRawSonar(&huge, big.data(), bigOut.data(), 5, FALSE, WATER_FRESH, 0);
    EXPECT_EQ(bigOut[PING_MAX_SAMPLES - 1], 255 - 20);
}

TEST_F(TvgTest, ReverseRestoresTheRawSamples) {
    const PING_DESCRIPTOR d = describe(0, 50000, 1, 3, 26);
    std::vector<U8> tvgd = {0, 50, 10}, raw(3);
    S_TVG_ReverseTvgSonar(&d, tvgd.data(), raw.data());
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 250);  // 50 + 200
    EXPECT_EQ(raw[2], 210);
    tvgd = {250, 56, 55};
    S_TVG_ReverseTvgSonar(&d, tvgd.data(), raw.data());
    EXPECT_EQ(raw[0], 255);
    EXPECT_EQ(raw[1], 255);
    EXPECT_EQ(raw[2], 255);
    // Forward then back gives the input wherever it stood above the curve.
    const PING_DESCRIPTOR ping = describe(1, 200000, 1, 30000, 26);
    std::vector<U8> in(30000), fwd(30000), back(30000);
    for (U32 i = 0; i < 30000; i++) in[i] = (U8)(210 + i % 40);
    S_TVG_TvgRawSonar(&ping, in.data(), fwd.data(), 5, FALSE, WATER_FRESH, 0);
    S_TVG_ReverseTvgSonar(&ping, fwd.data(), back.data());
    EXPECT_EQ(back, in);
}

}  // namespace
