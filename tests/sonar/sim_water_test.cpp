// The water the simulated coprocessor plays, read as the unit reads it: its replies taken through
// the unit's gain curve, on the simulator's own clock so that every ping falls at a known time.

#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "fixtures/test_runtime.h"
#include "platform/dd_sonar_sim.h"
#include "platform/h_coproc.h"
#include "runtime/h_database.h"
#include "sonar/s_coproc.h"
#include "sonar/s_tvg.h"

namespace {

constexpr double kSoundSpeed = 1463.0;
constexpr double kMetresPerSample = kSoundSpeed * 26e-6 / 2;

U64 s_u64NowMs = 0;
U64 fakeClock() {
    return s_u64NowMs;
}

U32 sampleOf(double metres) {
    return (U32)(metres / kMetresPerSample);
}

// A set of sequences, each (channel, start kHz, end kHz, samples).
struct Seq {
    U8 channel;
    U16 start, end;
    U32 samples;
};
void send(std::initializer_list<Seq> seqs) {
    MULTI_TX tx{};
    U32 i = 0;
    for (const Seq& s : seqs) {
        TX_SEQUENCE& q = tx.MultiSonar[i++];
        q.TxPulse.u8ChannelId = s.channel;
        q.TxPulse.u16TxFreq = s.start;
        q.TxPulse.u16EndFreq = s.end;
        q.TxPulse.u16TxCycles = 16;
        q.u8SampleRate = 26;
        q.u32Samples = s.samples;
        q.u16NoiseSamples = 50;
        q.u8NumberOfBursts = 1;
    }
    tx.u8NumberOfSequences = (U8)i;
    ASSERT_EQ(DD_SONAR_SIM_s32Write(reinterpret_cast<const U8*>(&tx), sizeof tx), (S32)sizeof tx);
}

// One reply: which sequence it answers, its samples as read and after the gain the unit gives them.
struct Reply {
    U8 index = 255, channel = 255;
    std::vector<U8> raw, gained;
};

// The next reply at scene time ms, taken as the given beam at the given frequency.
Reply read(U64 ms, BEAM beam, U32 hz) {
    s_u64NowMs = ms;
    std::vector<U8> buffer(COPROC_DATA_BLOCK_SIZE);
    const S32 n = DD_SONAR_SIM_s32Read(buffer.data(), (U32)buffer.size());
    Reply r;
    EXPECT_GT(n, 38 + 50);
    if (n <= 38 + 50) return r;
    TX_SEQUENCE echo;
    memcpy(&echo, &buffer[4], sizeof echo);
    r.index = buffer[0];
    r.channel = echo.TxPulse.u8ChannelId;
    const U32 from = 38 + echo.u16NoiseSamples;
    r.raw.assign(buffer.begin() + from, buffer.begin() + from + echo.u32Samples);
    r.gained.resize(r.raw.size());
    PING_DESCRIPTOR d{};
    d.Beam = beam;
    d.u32TransmitFrequencyHertz = hz;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u32NumberOfSamples = (U32)r.raw.size();
    d.u8Transducer = 31;
    S_TVG_TvgRawSonar(&d, r.raw.data(), r.gained.data(), 5, FALSE, WATER_FRESH, 0);
    return r;
}

// One 200 kHz 2D ping of 40 m at scene time ms, after the gain.
std::vector<U8> ping200(U64 ms) {
    send({{0, 200, 200, sampleOf(40.0)}});
    return read(ms, 1, 200000).gained;
}

double mean(const std::vector<U8>& v, U32 from, U32 to) {
    to = std::min<U32>(to, (U32)v.size());
    return from < to ? std::accumulate(v.begin() + from, v.begin() + to, 0.0) / (to - from) : 0;
}

// The first sample from `from` on that starts `run` samples in a row of at least `level`.
int firstRun(const std::vector<U8>& v, U32 from, U8 level, U32 run) {
    for (U32 i = from; i + run <= v.size(); i++) {
        U32 k = 0;
        while (k < run && v[i + k] >= level) k++;
        if (k == run) return (int)i;
    }
    return -1;
}

// The bottom plateau is longer than any fish, so a run of strong samples below the surface clutter
// finds it (the scene's bottom is never shallower than 5 m).
int bottomIndex(const std::vector<U8>& g) {
    return firstRun(g, sampleOf(3.0), 60, 14);
}

class SimWater : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        s_u64NowMs = 0;
        DD_SONAR_SIM_vSetClock(fakeClock);
        DD_SONAR_SIM_vSetSeed(7);
        // The 2D gain curve the unit starts with.
        S_TVG_TvgRawSonarSet2DMode(TRUE);
    }
    void TearDown() override {
        S_TVG_TvgRawSonarSet2DMode(FALSE);
        DD_SONAR_SIM_vSetClock(nullptr);
    }
};

TEST_F(SimWater, BottomAndItsSecondReturnLieAtTheScenesDepths) {
    std::vector<double> depths;
    for (U64 ms : {0ull, 35000ull, 60000ull, 95000ull, 150000ull, 185000ull}) {
        SCOPED_TRACE(ms);
        const std::vector<U8> g = ping200(ms);
        const double depth = DD_SONAR_SIM_fBottomDepth(ms);
        depths.push_back(depth);
        const int b = bottomIndex(g);
        ASSERT_GE(b, 0);
        // At the unit's speed of sound the depth reads true, give or take the rise of the pulse
        // (two samples on a soft bottom) and the bottom's roughness.
        EXPECT_NEAR(b * kMetresPerSample, depth, 0.05);
        // Twice as deep, the echo comes back once more, over the water between the two.
        const U32 second = sampleOf(2 * depth);
        EXPECT_GT(mean(g, second, second + 10), mean(g, sampleOf(1.6 * depth), sampleOf(1.8 * depth)) + 12);
    }
    // The bottom drifts between about 6 and 18 m.
    EXPECT_GT(
        *std::max_element(depths.begin(), depths.end()) - *std::min_element(depths.begin(), depths.end()),
        8.0);
}

TEST_F(SimWater, HardBottomAnswersLongerAndStrongerTwiceThanSoft) {
    // The hardness changes: find a hard and a soft stretch.
    U64 hardMs = 0, softMs = 0;
    for (U64 ms = 0; ms < 300000; ms += 1000) {
        if (DD_SONAR_SIM_u8BottomHardness(ms) > DD_SONAR_SIM_u8BottomHardness(hardMs)) hardMs = ms;
        if (DD_SONAR_SIM_u8BottomHardness(ms) < DD_SONAR_SIM_u8BottomHardness(softMs)) softMs = ms;
    }
    ASSERT_GT(DD_SONAR_SIM_u8BottomHardness(hardMs), 230);
    ASSERT_LT(DD_SONAR_SIM_u8BottomHardness(softMs), 25);
    struct Echo {
        U32 length;  // samples of at least 60 from the bottom on
        double peak, second;
    };
    auto echoAt = [](U64 ms) {
        const std::vector<U8> g = ping200(ms);
        const int b = bottomIndex(g);
        Echo e{0, 0, 0};
        if (b < 0) return e;
        while (b + e.length < g.size() && g[b + e.length] >= 60) e.length++;
        e.peak = mean(g, b, b + 10);
        const U32 s = sampleOf(2 * DD_SONAR_SIM_fBottomDepth(ms));
        e.second = mean(g, s, s + 10);
        return e;
    };
    const Echo hard = echoAt(hardMs), soft = echoAt(softMs);
    ASSERT_GT(soft.length, 0u);
    EXPECT_GT(hard.length, soft.length * 3 / 2);
    // The receiver saturates on a hard bottom: its echo is as strong as the gain lets it show.
    EXPECT_GT(hard.peak, soft.peak + 20);
    EXPECT_GT(hard.second, soft.second + 60);
}

TEST_F(SimWater, FishPassAtRandomDepthsAndTimes) {
    DD_SONAR_SIM_FISH fish[64];
    const U32 n = DD_SONAR_SIM_u32Fish(0, 120000, fish, 64);
    ASSERT_GE(n, 15u);
    std::vector<double> gaps;
    double sum = 0, sum2 = 0;
    for (U32 k = 0; k < n; k++) {
        SCOPED_TRACE(k);
        EXPECT_GE(fish[k].u32CrossingMs, 2000u);
        EXPECT_LE(fish[k].u32CrossingMs, 4000u);
        EXPECT_GE(fish[k].fDepth, 1.5f);
        EXPECT_LE(fish[k].fDepth, DD_SONAR_SIM_fBottomDepth(fish[k].u64PassMs) - 1.2f + 1e-4f);
        EXPECT_LE(fish[k].u8Size, 2);
        // It crosses the 40-degree cone in its crossing time.
        EXPECT_NEAR(fish[k].fSpeed * fish[k].u32CrossingMs / 1000.0,
                    2 * fish[k].fDepth * tan(20 * M_PI / 180), 1e-3);
        sum += fish[k].fDepth;
        sum2 += fish[k].fDepth * fish[k].fDepth;
        if (k > 0) gaps.push_back((double)(fish[k].u64PassMs - fish[k - 1].u64PassMs));
    }
    // Spread over the water, not at fixed fractions of the bottom, and at irregular times.
    EXPECT_GT(sqrt(sum2 / n - (sum / n) * (sum / n)), 1.5);
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()),
              2000);
    // The same seed gives the same fish; another seed others.
    DD_SONAR_SIM_FISH again[64];
    ASSERT_EQ(DD_SONAR_SIM_u32Fish(0, 120000, again, 64), n);
    EXPECT_EQ(again[n - 1].u64PassMs, fish[n - 1].u64PassMs);
    DD_SONAR_SIM_vSetSeed(8);
    DD_SONAR_SIM_u32Fish(0, 120000, again, 64);
    EXPECT_NE(again[0].u64PassMs, fish[0].u64PassMs);
}

// A fish draws an arch: its echo comes from sqrt(d^2 + (v t)^2) while it is inside the cone, is
// nearest straight under the boat and is gone once it has left the cone.
TEST_F(SimWater, FishDrawArchesWhileInsideTheCone) {
    DD_SONAR_SIM_FISH fish[64];
    const U32 n = DD_SONAR_SIM_u32Fish(0, 300000, fish, 64);
    int checked = 0;
    for (U32 k = 1; k + 1 < n && checked < 3; k++) {
        const DD_SONAR_SIM_FISH& f = fish[k];
        // Alone in the water, not too near the surface clutter.
        if (f.fDepth < 3.5f || fish[k + 1].u64PassMs - f.u64PassMs < 4500 ||
            f.u64PassMs - fish[k - 1].u64PassMs < 4500)
            continue;
        SCOPED_TRACE(k);
        checked++;
        const double half = f.u32CrossingMs / 2.0;
        std::vector<int> rows;
        for (double part : {-0.8, -0.4, 0.0, 0.4, 0.8}) {
            const U64 ms = f.u64PassMs + (S64)(part * half);
            const std::vector<U8> g = ping200(ms);
            const double x = f.fSpeed * (part * half / 1000.0);
            const U32 want = sampleOf(sqrt(f.fDepth * f.fDepth + x * x));
            const int got = firstRun(g, sampleOf(f.fDepth) - 3, 55, 3);
            rows.push_back(got);
            EXPECT_NEAR(got, (int)want, 2) << "at " << part;
        }
        EXPECT_LT(rows[2], rows[0]);
        EXPECT_LT(rows[2], rows[4]);
        // Outside the cone: nothing at the fish's range.
        for (double part : {-1.3, 1.3}) {
            const std::vector<U8> g = ping200(f.u64PassMs + (S64)(part * half));
            const U32 from = sampleOf(f.fDepth) - 3;
            EXPECT_LT(*std::max_element(g.begin() + from, g.begin() + from + sampleOf(f.fDepth * 0.08) + 10),
                      80)
                << "at " << part;
        }
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(SimWater, SpeckleAndSurfaceClutter) {
    std::vector<double> reach;
    U32 grains = 0, total = 0;
    for (U64 ms = 1000; ms < 6000; ms += 100) {
        const std::vector<U8> g = ping200(ms);
        // Grains of every strength in mid-water: mostly faint, some bright.
        for (U32 i = sampleOf(2.0); i < sampleOf(5.0); i++, total++) grains += g[i] >= 35;
        EXPECT_GT(mean(g, sampleOf(2.0), sampleOf(5.0)), 8);
        EXPECT_LT(mean(g, sampleOf(2.0), sampleOf(5.0)), 30);
        // The clutter under the surface is stronger than the water below it, and reaches further
        // on some pings than on others.
        EXPECT_GT(mean(g, sampleOf(0.5), sampleOf(1.0)), mean(g, sampleOf(2.0), sampleOf(5.0)) + 25);
        U32 i = sampleOf(0.5);
        while (i < g.size() && mean(g, i, i + 8) > 45) i++;
        reach.push_back(i * kMetresPerSample);
    }
    EXPECT_GT(grains, total / 50);
    EXPECT_LT(grains, total / 3);
    EXPECT_GT(*std::max_element(reach.begin(), reach.end()) - *std::min_element(reach.begin(), reach.end()),
              0.2);
}

// The coprocessor answers the sequences of its set in turn, each with its own element's water:
// the side-looking beams see the bottom from straight below outwards, each side its own.
TEST_F(SimWater, EachSequenceOfTheSetIsAnsweredInTurn) {
    send({{0, 200, 200, sampleOf(40.0)},
          {1, 400, 500, sampleOf(30.0)},
          {2, 400, 500, sampleOf(30.0)},
          {3, 420, 520, sampleOf(40.0)}});
    std::map<U8, Reply> replies;
    std::map<U8, double> depth;  // under the boat when the channel was last answered
    for (int k = 0; k < 8; k++) {
        const U8 channel = (U8)(k % 4);
        const U64 ms = 2000 + 25 * k;
        Reply r =
            read(ms, channel == 0 ? 1 : (channel == 3 ? 4 : channel + 1), channel == 0 ? 200000 : 400000);
        EXPECT_EQ(r.index, channel);
        EXPECT_EQ(r.channel, channel);
        replies[channel] = r;
        depth[channel] = DD_SONAR_SIM_fBottomDepth(ms);
    }
    EXPECT_EQ(replies[1].raw.size(), sampleOf(30.0));
    EXPECT_NEAR(bottomIndex(replies[3].gained) * kMetresPerSample, depth[3], 0.03) << "down-looking";
    for (U8 side : {1, 2}) {
        SCOPED_TRACE(side);
        const std::vector<U8>& g = replies[side].gained;
        const U32 b = sampleOf(depth[side]);
        EXPECT_LT(mean(g, sampleOf(2.0), b - 10), 30) << "water";
        EXPECT_GT(mean(g, b, b + 50), 80) << "the bottom straight below";
        EXPECT_GT(mean(g, b, b + 100), mean(g, sampleOf(25.0), sampleOf(30.0))) << "fading outwards";
    }
    EXPECT_NE(replies[1].gained, replies[2].gained);
}

TEST_F(SimWater, TheSameSeedPlaysTheSameWater) {
    std::vector<std::vector<U8>> first, second;
    for (int run = 0; run < 2; run++) {
        s_u64NowMs = 0;
        DD_SONAR_SIM_vSetSeed(11);
        for (U64 ms = 0; ms < 2000; ms += 100) (run ? second : first).push_back(ping200(ms));
    }
    EXPECT_EQ(first, second);
    s_u64NowMs = 0;
    DD_SONAR_SIM_vSetSeed(12);
    EXPECT_NE(ping200(0), first[0]);
}

}  // namespace
