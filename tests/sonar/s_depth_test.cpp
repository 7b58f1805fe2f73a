#include "sonar/s_depth.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "fixtures/test_runtime.h"
#include "ping_generator.h"
#include "runtime/h_database.h"

namespace {

using tessix_test::PingGenerator;
using tessix_test::TempDir;

constexpr U32 kPeriod = 26;

class BottomFinder : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::make_unique<TempDir>();
        setenv("TESSIX_CWD", m_dir->path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        S_DEPTH_vResetState();
        g_u32SpeedOfSoundInWater = 1463;
    }
    void TearDown() override { S_DEPTH_vResetState(); }
    std::unique_ptr<TempDir> m_dir;
};

// A 2D ping of 4000 samples (76 m): noise 0..20 below 100 samples, one bottom echo.
void bottomPing(PingGenerator& g, U32 seed, U32 bottom, U8 level = 150) {
    g.clear(0);
    g.addNoise(seed, 20, 100);
    g.addEcho(bottom, 60, level);
}

// --- Depth traces over synthetic pings -------------------------------------------------------

TEST_F(BottomFinder, FlatBottomIsReportedFromTheFirstPingAndLocks) {
    PingGenerator g(1, 4000);
    const U32 bottom = PingGenerator::indexOfMetres(10.0f);
    for (U32 k = 0; k < 25; k++) {
        bottomPing(g, k, bottom);
        g.setTime(1000 + 100 * k);
        // The echo's rising edge, one sample short, as the 2D lock reports it.
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), (bottom - 1) * kPeriod) << "ping " << k;
        EXPECT_EQ(S_DEPTH_pGetBottomTracker(1)->u32LockCount, std::min(k, 20u)) << "ping " << k;
    }
}

TEST_F(BottomFinder, SlopeIsFollowedWithAShortLag) {
    PingGenerator g(1, 4000);
    std::vector<U32> truth;
    for (U32 k = 0; k < 40; k++) {
        truth.push_back(500 + 2 * k);
        bottomPing(g, k, truth.back());
        g.setTime(1000 + 100 * k);
        const U32 us = S_DEPTH_u32FindDepth(g.ping(), 0, 0);
        const U32 lagged = truth[k >= 4 ? k - 4 : 0];
        EXPECT_GE(us, (lagged - 1) * kPeriod) << "ping " << k;
        EXPECT_LE(us, (truth[k] - 1) * kPeriod) << "ping " << k;
    }
    EXPECT_EQ(S_DEPTH_pGetBottomTracker(1)->u32LockCount, 20u);
}

TEST_F(BottomFinder, DropOffIsHeldBrieflyThenTaken) {
    PingGenerator g(1, 4000);
    U32 k = 0;
    for (; k < 25; k++) {
        bottomPing(g, k, 526);
        g.setTime(1000 + 100 * k);
        S_DEPTH_u32FindDepth(g.ping(), 0, 0);
    }
    ASSERT_EQ(S_DEPTH_pGetBottomTracker(1)->u32LockCount, 20u);
    std::vector<U32> after;
    for (; k < 45; k++) {
        bottomPing(g, k, 800);
        g.setTime(1000 + 100 * k);
        after.push_back(S_DEPTH_u32FindDepth(g.ping(), 0, 0));
    }
    // The locked bottom holds through the first pings of the new one...
    EXPECT_EQ(after[0], 525 * kPeriod);
    EXPECT_EQ(after[1], 525 * kPeriod);
    // ...and the new bottom is reported for good within fifteen pings.
    for (size_t i = 15; i < after.size(); i++) EXPECT_EQ(after[i], 799 * kPeriod) << "ping " << i;
    for (U32 us : after) EXPECT_TRUE(us >= 525 * kPeriod && us <= 799 * kPeriod);
}

TEST_F(BottomFinder, StrongerEchoAtTwiceTheDepthIsTakenForASecondReturn) {
    PingGenerator g(1, 4000);
    for (U32 k = 0; k < 30; k++) {
        g.clear(0);
        g.addNoise(k, 20, 100);
        g.addEcho(200, 40, 190);
        g.addEcho(400, 80, 200);
        g.setTime(1000 + 100 * k);
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), 199 * kPeriod) << "ping " << k;
    }
}

TEST_F(BottomFinder, ImagingBeamTakesTheBottomOverItsSaturatedSecondReturn) {
    PingGenerator g(4, 2000, 455000);
    for (U32 k = 0; k < 20; k++) {
        g.clear(0);
        g.addNoise(k, 20, 100);
        g.addEcho(150, 30, 236);
        g.addEcho(300, 40, 240);
        g.setTime(1000 + 100 * k);
        // The down-looking beam reports its peak less seven samples.
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), (157 - 7) * kPeriod) << "ping " << k;
    }
}

struct Clutter {
    U32 samples;
    U8 level;  // the strongest raw sample is level + 4, at sample 35
    bool bKept;
};

class SurfaceClutter : public BottomFinder, public ::testing::WithParamInterface<Clutter> {};

TEST_P(SurfaceClutter, OnlySaturatedEchoesSurviveNearTheTransducer) {
    const Clutter& c = GetParam();
    PingGenerator g(1, c.samples);
    bottomPing(g, 1, 526);
    g.addEcho(30, 20, c.level);
    g.setTime(1000);
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), (c.bKept ? 29u : 525u) * kPeriod);
}

INSTANTIATE_TEST_SUITE_P(BottomFinder, SurfaceClutter,
                         ::testing::Values(Clutter{4000, 200, false}, Clutter{4000, 226, false},
                                           Clutter{4000, 227, true}, Clutter{1400, 206, false},
                                           Clutter{1400, 207, true}));

// Full-scale noise throws up a chance echo now and then; it never builds a lock, so no depth
// outlasts the half second of the depth history.
TEST_F(BottomFinder, NoiseAloneGivesNoLastingDepth) {
    PingGenerator g(1, 4000);
    for (U32 k = 0; k < 30; k++) {
        g.clear(0);
        g.addNoise(100 + k, 255);
        g.setTime(1000 + 100 * k);
        const U32 us = S_DEPTH_u32FindDepth(g.ping(), 0, 0);
        if (k >= 5) {
            EXPECT_EQ(us, 0u) << "ping " << k;
        }
        EXPECT_LE(S_DEPTH_pGetBottomTracker(1)->u32LockCount, 4u) << "ping " << k;
    }
}

TEST_F(BottomFinder, DepthIsHeldForHalfASecondWhileTheLockBuildsUp) {
    PingGenerator g(1, 4000);
    // 200 ms apart: the first depth stands for two more pings, then ages out until the median
    // filter reports again on the sixth ping.
    const U32 expected[] = {525, 525, 525, 0, 0, 525, 525};
    for (U32 k = 0; k < 7; k++) {
        bottomPing(g, k, 526);
        g.setTime(1000 + 200 * k);
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), expected[k] * kPeriod) << "ping " << k;
    }
}

TEST_F(BottomFinder, PingsOfOneMillisecondReportTheirOwnDepth) {
    PingGenerator g(1, 4000);
    // The fifth ping fills the last slot with the same time stamp: no slot has any weight, and the
    // ping's own answer (no depth while the lock builds up) stands.
    const U32 expected[] = {525, 525, 525, 525, 0, 525, 525};
    for (U32 k = 0; k < 7; k++) {
        bottomPing(g, k, 526);
        g.setTime(5000);
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), expected[k] * kPeriod) << "ping " << k;
    }
}

TEST_F(BottomFinder, ShallowSearchStartIsHalvedUnlessTheTransmitterRingsOn) {
    for (bool bRinging : {false, true}) {
        S_DEPTH_vResetState();
        PingGenerator g(1, 4000);
        bottomPing(g, 1, 526);
        g.addEcho(20, 20, 240);
        if (bRinging) g.raw()[8] = 245;
        g.setTime(1000);
        // Halved, the search takes the echo from its leading edge; from sample 30 on it is above
        // the threshold from the start, the transmitter ringing on, and the bottom below is found.
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 30 * kPeriod, 0), (bRinging ? 525u : 19u) * kPeriod);
    }
}

struct Elongation {
    BEAM beam;
    U32 frequency;
    U8 transducer;
    bool bKept;
};

class ShortEcho : public BottomFinder, public ::testing::WithParamInterface<Elongation> {};

// An echo of 6 samples in still water makes a run of 13 (338 us) from sample 478, at 30 ft.
TEST_P(ShortEcho, IsDroppedWhenShorterThanTheBandAllows) {
    const Elongation& e = GetParam();
    PingGenerator g(e.beam, 4000, e.frequency, e.transducer);
    g.clear(0);
    g.addNoise(3, 20, 1000);
    g.addEcho(481, 6, 250);
    g.setTime(1000);
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 200 * kPeriod, 0), e.bKept ? 477u * kPeriod : 0u);
}

INSTANTIATE_TEST_SUITE_P(BottomFinder, ShortEcho,
                         ::testing::Values(Elongation{0, 83000, 1, false}, Elongation{1, 200000, 27, true},
                                           Elongation{1, 200000, 1, false}, Elongation{1, 100000, 1, true}));

TEST_F(BottomFinder, EchoCrossingItsThresholdTooOftenIsNoise) {
    for (U32 dips : {21u, 22u}) {
        S_DEPTH_vResetState();
        PingGenerator g(1, 4000);
        g.clear(0);
        g.addNoise(5, 20, 100);
        g.addEcho(1000, 150, 250);
        // Each dip crosses the threshold twice; the echo's edges add two more.
        for (U32 j = 0; j < dips; j++) g.raw()[1005 + 6 * j] = g.tvg()[1005 + 6 * j] = 0;
        g.setTime(1000);
        EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), dips == 21 ? 999u * kPeriod : 0u) << dips;
    }
}

TEST_F(BottomFinder, UnusablePingsGiveNoDepth) {
    PingGenerator g(2, 1000, 455000);
    g.clear(0);
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), 0u);  // nothing above zero
    bottomPing(g, 1, 300);
    g.ping()->Beam = 255;
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), 0u);
    g.ping()->Beam = 1;
    g.ping()->u32SamplePeriodMicroSeconds = 0;
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), 0u);
    g.ping()->u32SamplePeriodMicroSeconds = kPeriod;
    g.ping()->u32NumberOfSamples = 4;  // shorter than the search window
    for (U32 i = 0; i < 4; i++) g.raw()[i] = g.tvg()[i] = 50;
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), 0u);
    // A count beyond the buffers is read as a full buffer.
    g.ping()->u32NumberOfSamples = 200000;
    EXPECT_EQ(S_DEPTH_u32FindDepth(g.ping(), 0, 0), 299u * kPeriod);
}

// --- Candidate list ---------------------------------------------------------------------------

TARGETCANDIDATE candidate(U32 peak, U64 energy, U64 total = 0) {
    TARGETCANDIDATE c{};
    c.u32StartIndex = peak;
    c.u32StopIndex = peak;
    c.u32PeakIndex = peak;
    c.u64Energy = energy;
    c.u64EnergyTotal = total;
    return c;
}

TEST_F(BottomFinder, CandidateListKeepsTheTenStrongestAheadOfEquals) {
    TARGETCANDIDATE list[10];
    U32 n = 0;
    for (U32 k = 0; k < 10; k++) {
        const TARGETCANDIDATE c = candidate(k, 100 * (k + 1));
        S_DEPTH_vAddCandidateToList(list, &n, &c, 10);
    }
    ASSERT_EQ(n, 10u);
    for (U32 k = 0; k < 10; k++) EXPECT_EQ(list[k].u64Energy, 1000u - 100 * k);
    const TARGETCANDIDATE weaker = candidate(50, 99);
    S_DEPTH_vAddCandidateToList(list, &n, &weaker, 10);
    EXPECT_EQ(list[9].u32PeakIndex, 0u);
    const TARGETCANDIDATE equal = candidate(60, 500);
    S_DEPTH_vAddCandidateToList(list, &n, &equal, 10);
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(list[5].u32PeakIndex, 60u);
    EXPECT_EQ(list[6].u32PeakIndex, 4u);
    EXPECT_EQ(list[9].u32PeakIndex, 1u);  // the weakest fell out

    // Ranked by the echo's own energy when the flag is off.
    S_DEPTH_vSetEnergyCriteriaFlag(FALSE);
    n = 0;
    const TARGETCANDIDATE a = candidate(1, 1000, 1), b = candidate(2, 1, 1000);
    S_DEPTH_vAddCandidateToList(list, &n, &a, 10);
    S_DEPTH_vAddCandidateToList(list, &n, &b, 10);
    EXPECT_EQ(list[0].u32PeakIndex, 2u);
}

// --- 2D lock: median filter, multiple returns, window test ------------------------------------

TEST_F(BottomFinder, MedianFilterReportsOnceTheLockHasBuiltUp) {
    BottomTracker2018 t{};
    t.u32PeakHistIndex = 22;
    EXPECT_EQ(S_DEPTH_u32MedianFilt(100, &t), 100u);
    EXPECT_EQ(t.u32LockCount, 0u);
    for (U32 k = 1; k <= 4; k++) {
        EXPECT_EQ(S_DEPTH_u32MedianFilt(100, &t), 1u);
        EXPECT_EQ(t.u32LockCount, k);
    }
    EXPECT_EQ(S_DEPTH_u32MedianFilt(100, &t), 100u);
    for (U32 k = 0; k < 20; k++) S_DEPTH_u32MedianFilt(100, &t);
    ASSERT_EQ(t.u32LockCount, 20u);
    // One outlier costs one count and reports the last accepted peak.
    EXPECT_EQ(S_DEPTH_u32MedianFilt(300, &t), 100u);
    EXPECT_EQ(t.u32LockCount, 19u);
}

TEST_F(BottomFinder, FullLockCentresOnTheLastThreePeaks) {
    BottomTracker2018 t{};
    t.u32PeakHistIndex = 22;
    for (U32 k = 0; k < 25; k++) S_DEPTH_u32MedianFilt(100, &t);
    ASSERT_EQ(t.u32LockCount, 20u);
    for (U32 k = 0; k < 3; k++) EXPECT_EQ(S_DEPTH_u32MedianFilt(115, &t), 115u);
    // 136 is outside 20 % of the eleven-entry median (100) but inside that of the last three.
    EXPECT_EQ(S_DEPTH_u32MedianFilt(136, &t), 136u);
    EXPECT_EQ(t.u32LockCount, 20u);
}

TEST_F(BottomFinder, MedianFilterLosesTheLockInSteps) {
    struct Step {
        U32 lock;
        U32 result;  // for an outlier; M is the median 100
        U32 lockAfter;
    };
    const Step steps[] = {{3, 1, 0}, {7, 1, 4}, {8, 100, 5}, {16, 100, 13}, {17, 100, 16}};
    for (const Step& s : steps) {
        BottomTracker2018 t{};
        for (U32& h : t.u32PeakHist) h = 100;
        t.u32LockCount = s.lock;
        t.u32LastPeakIndex = 100;
        EXPECT_EQ(S_DEPTH_u32MedianFilt(500, &t), s.result) << s.lock;
        EXPECT_EQ(t.u32LockCount, s.lockAfter) << s.lock;
        EXPECT_EQ(t.u32PeakHistIndex, 1u);
    }
}

TEST_F(BottomFinder, MedianOfTheHistoryAgreesWithASort) {
    std::mt19937 rng(3);
    for (int round = 0; round < 200; round++) {
        BottomTracker2018 t{};
        // Few distinct values in half the rounds, so that equal peaks are exercised.
        for (U32& h : t.u32PeakHist) h = round % 2 ? rng() % 3 : rng() % 90000;
        std::vector<U32> sorted(t.u32PeakHist, t.u32PeakHist + 11);
        std::sort(sorted.begin(), sorted.end());
        const std::vector<U32> before(t.u32PeakHist, t.u32PeakHist + 11);
        EXPECT_EQ(S_DEPTH_u32MedianFind(&t), sorted[5]);
        EXPECT_EQ(std::vector<U32>(t.u32PeakHist, t.u32PeakHist + 11), before);  // history untouched
    }
}

TEST_F(BottomFinder, HalfDepthEchoIsTheBottomWhenStrongEnough) {
    // 400 / 2 - 195 = 5; an echo at 195 needs an eighth of the deeper one's energy.
    TARGETCANDIDATE c[2] = {candidate(400, 8000), candidate(195, 1000)};
    EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(c, 2, 0, 0), 1);
    c[1].u64Energy = 999;
    EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(c, 2, 0, 0), -1);
    c[1].u64Energy = 1000;
    c[1].u32PeakIndex = c[1].u32StartIndex = c[1].u32StopIndex = 170;  // 30 off: not a multiple
    EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(c, 2, 0, 0), -1);
    EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(c, 1, 0, 0), -1);

    // Referenced to a locked candidate other than the strongest, the last peak's band applies too.
    TARGETCANDIDATE d[3] = {candidate(900, 10), candidate(400, 8000), candidate(195, 1000)};
    const std::pair<U32, S32> byLastPeak[] = {{100, 2}, {400, 2}, {600, -1}, {1000, -1}};
    for (const auto& [last, expected] : byLastPeak)
        EXPECT_EQ(S_DEPTH_s32FindMultiReturnPattern(d, 3, 1, last), expected) << last;
}

PING_DESCRIPTOR plainPing(U32 samples) {
    PING_DESCRIPTOR p{};
    p.Beam = 1;
    p.u32NumberOfSamples = samples;
    p.u32SamplePeriodMicroSeconds = kPeriod;
    return p;
}

BottomTracker2018 lockedAt(U32 peak) {
    BottomTracker2018 t{};
    for (U32& h : t.u32PeakHist) h = peak;
    t.u32LockCount = 20;
    t.u32LastPeakIndex = peak;
    return t;
}

TEST_F(BottomFinder, PersistentMultiplePatternTakesTheLockOver) {
    const PING_DESCRIPTOR ping = plainPing(4000);
    BottomTracker2018 t = lockedAt(400);
    for (U32 k = 1; k <= 20; k++) {
        TARGETCANDIDATE c[2] = {candidate(400, 10000), candidate(195, 2000)};
        c[0].u32StartIndex = c[1].u32StartIndex = 10;  // no refinement
        const U8 sel = S_DEPTH_u8DepthAlgorithmsWindowTest2018(c, &ping, 2, &t);
        EXPECT_EQ(sel, k < 20 ? 0 : 1) << k;
    }
    EXPECT_EQ(t.u32LockCount, 15u);
}

struct Hold {
    U32 strongest;  // peak of the only echo, the lock being at 200
    U32 holds;      // pings answered 255 before it is taken
};

class EmptyLockWindow : public BottomFinder, public ::testing::WithParamInterface<Hold> {};

TEST_P(EmptyLockWindow, HoldsUntilTheNewEchoIsPlausibleOrFiftyPingsOld) {
    const Hold& h = GetParam();
    const PING_DESCRIPTOR ping = plainPing(4000);
    BottomTracker2018 t = lockedAt(200);
    t.u32EnergyTrackedPeak = 1000000000;  // the new echo is no stronger than the bottom was
    for (U32 k = 0; k <= h.holds; k++) {
        TARGETCANDIDATE c[1] = {candidate(h.strongest, 5000)};
        c[0].u32StartIndex = 10;
        EXPECT_EQ(S_DEPTH_u8DepthAlgorithmsWindowTest2018(c, &ping, 1, &t), k < h.holds ? 255 : 0) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(BottomFinder, EmptyLockWindow,
                         ::testing::Values(Hold{500, 0}, Hold{501, 49}, Hold{3950, 49}, Hold{60, 49}));

TEST_F(BottomFinder, MuchStrongerEchoAboveTheLockRestartsTheTracker) {
    const PING_DESCRIPTOR ping = plainPing(4000);
    BottomTracker2018 t = lockedAt(1000);
    for (U32 k = 1; k <= 7; k++) {
        TARGETCANDIDATE c[2] = {candidate(700, 1000000), candidate(1000, 1000)};
        c[0].u32StartIndex = c[1].u32StartIndex = 10;
        c[0].u32StopIndex = 710;
        c[1].u32StopIndex = 1010;
        EXPECT_EQ(S_DEPTH_u8DepthAlgorithmsWindowTest2018(c, &ping, 2, &t), k < 7 ? 1 : 0) << k;
    }
    EXPECT_EQ(t.u32PeakHistIndex, 22u);
    EXPECT_EQ(t.u32LockCount, 14u);
    // The restart's first median call takes the next peak at once.
    EXPECT_EQ(S_DEPTH_u32MedianFilt(700, &t), 700u);
    EXPECT_EQ(t.u32LockCount, 0u);
}

// Locked on something shallow (the clutter under the surface, taken while the bottom lay beyond
// short pings), a steady echo below it twenty times stronger is the bottom and restarts the
// tracker; a weaker one below, a second return, leaves the lock alone.
TEST_F(BottomFinder, MuchStrongerSteadyEchoBelowTheLockRestartsTheTracker) {
    const struct {
        U32 locked, deeper;
        U64 lockedEnergy, deeperEnergy;
        bool bRestart;
    } cases[] = {
        {32, 256, 10000, 1500000, true},    // clutter at 0.6 m, the bottom at 5 m
        {100, 130, 10000, 1500000, true},   // just below the lock window
        {200, 400, 100000, 600000, false},  // the second return of a hard bottom
        {32, 36, 10000, 1500000, false},    // inside the lock window: the lock's own echo
    };
    const PING_DESCRIPTOR ping = plainPing(4000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << " then " << c.deeper);
        BottomTracker2018 t = lockedAt(c.locked);
        t.u32EnergyTrackedPeak = (U32)c.lockedEnergy;
        U8 last = 255;
        for (U32 k = 1; k <= 12 && t.u32PeakHistIndex != 22; k++) {
            TARGETCANDIDATE cand[2] = {candidate(c.deeper, c.deeperEnergy),
                                       candidate(c.locked, c.lockedEnergy)};
            cand[0].u32StartIndex = cand[1].u32StartIndex = 10;  // no refinement
            cand[0].u32StopIndex = c.deeper + 10;
            cand[1].u32StopIndex = c.locked + 10;
            last = S_DEPTH_u8DepthAlgorithmsWindowTest2018(cand, &ping, 2, &t);
            // The deeper echo has to stay in place for six pings before it counts.
            if (k < 6) EXPECT_EQ(last, c.deeper < c.locked + c.locked / 5 ? 0 : 1) << k;
        }
        if (c.bRestart) {
            EXPECT_EQ(last, 0);
            EXPECT_EQ(t.u32PeakHistIndex, 22u);
            EXPECT_EQ(t.u32LockCount, 14u);
        } else {
            EXPECT_NE(t.u32PeakHistIndex, 22u);
            EXPECT_EQ(t.u32LockCount, 20u);
        }
    }
}

TEST_F(BottomFinder, PeakRefinementFindsTheSteepestRiseOfTheAverage) {
    PingGenerator g(1, 4000);
    g.clear(0);
    g.addNoise(9, 20, 100);
    g.addEcho(700, 80, 120);
    g.addEcho(712, 40, 200);  // a stronger core inside the echo
    g.setTime(1000);
    S_DEPTH_u32FindDepth(g.ping(), 0, 0);  // takes the ping into the running average
    TARGETCANDIDATE c = candidate(730, 1);
    c.u32StartIndex = 696;
    EXPECT_EQ(S_DEPTH_u32RefinePeakLocation(&c, g.ping(), 0), 712u);
    c.u32StartIndex = 740;  // beyond the peak
    EXPECT_EQ(S_DEPTH_u32RefinePeakLocation(&c, g.ping(), 0), 740u);
}

TEST_F(BottomFinder, LockCountFallsGracefullyOrInThrees) {
    struct Case {
        BOOLEAN bGraceful;
        U32 before, after;
    };
    const Case cases[] = {{TRUE, 20, 19}, {TRUE, 17, 16}, {TRUE, 16, 16}, {FALSE, 10, 7},
                          {FALSE, 4, 1},  {FALSE, 3, 0},  {FALSE, 0, 0}};
    PING_DESCRIPTOR ping = plainPing(4000);
    for (const Case& c : cases) {
        S_DEPTH_pGetBottomTracker(1)->u32LockCount = c.before;
        S_DEPTH_vDecraseLockCount(&ping, c.bGraceful);
        EXPECT_EQ(S_DEPTH_pGetBottomTracker(1)->u32LockCount, c.after) << c.before;
    }
}

}  // namespace
