// Best-depth choice across the beams and depth publishing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "process_fixture.h"
#include "runtime/h_tick.h"
#include "runtime/system_state.h"
#include "sonar/s_bottomtype.h"
#include "sonar/s_transducer.h"

namespace {

using tessix_test::vInitProcessRuntime;

// Checks how one depth is picked from the beams' readings and how it is then published. The choice
// is driven three ways: directly with metres, through the database keys the beams write, and
// through the view task's variant that works in samples. The first keeps running counters in
// BeamDepthHistory, so its result depends on earlier pings as well as on the current one, and runs
// must start from T_N_PROCESS_vInitDepthChoice. Water type, lower depth, selected beam and system
// state are read from g_sProcess, which the tests set by hand. Each test starts on a fresh runtime
// with transducer 1 and no depth keys.
class BestDepth : public ::testing::Test {
protected:
    void SetUp() override {
        vInitProcessRuntime();
        S_TRANSDUCER_vSet2DTransducer(1);
        // A const char* has lost its array length, so the cast restores the five-byte array, four
        // characters and the terminator, that FCC is given elsewhere. Names in this list must
        // therefore be exactly four characters long.
        for (const char* k : {"IDE2", "IDE4", "IDE8", "IDES", "IDEP", "ITWE", "ITVE"})
            H_DATABASE_vDeleteEntry(FCC(*reinterpret_cast<const char(*)[5]>(k)));
    }
    static void setDepth(const char (&k)[5], float v) {
        H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, D_DEPTH, nullptr, 2);
    }
};

// One ping: the 200 kHz, low-frequency and short-transmit depths in metres, then the choice
// expected. Zero or a negative value means the beam found no depth.
struct Step {
    float f200, fLF, fST, expected;
};
struct ChoiceRun {
    const char* name;
    WATER_TYPE water;
    float lower;
    // Order matters, since each step meets the counters left by the ones before it.
    std::vector<Step> steps;
};

TEST_F(BestDepth, CountersSteerTheChoice) {
    const ChoiceRun runs[] = {
        {"fresh, 200 kHz past 175 m gives the low frequency",
         WATER_FRESH,
         0,
         {{176, 180, 0, 180}, {100, 180, 0, 100}}},
        {"fresh, a deep lower range gives the low frequency", WATER_FRESH, 400, {{100, 180, 0, 180}}},
        {"fresh, only a shallow low frequency gives none",
         WATER_FRESH,
         0,
         {{0, 120, 0, 0}, {0, 151, 0, 151}}},
        {"salt, within 10 % the 200 kHz wins", WATER_SALT_DEEP, 0, {{100, 105, 0, 100}, {100, 130, 0, 100}}},
        {"salt, a low frequency past 150 m wins", WATER_SALT_DEEP, 0, {{100, 160, 0, 160}}},
        {"salt, 200 kHz past 150 m gives the low frequency", WATER_SALT_DEEP, 0, {{151, 140, 0, 140}}},
        // Six valid 200 kHz pings drop the low frequency until the eighth short-transmit miss
        // takes precedence over that rule.
        {"salt, the 200 kHz run",
         WATER_SALT_DEEP,
         0,
         {{100, 200, 0, 200},
          {100, 200, 0, 200},
          {100, 200, 0, 200},
          {100, 200, 0, 200},
          {100, 200, 0, 200},
          {100, 200, 0, 100},
          {100, 200, 0, 100},
          {100, 200, 0, 200}}},
        {"short transmit within 6 m wins, then releases",
         WATER_FRESH,
         0,
         {{20, 0, 3, 3},
          {20, 0, 3, 3},
          {20, 0, 3, 3},
          {20, 0, 3, 3},
          {20, 0, 3, 3},
          {20, 0, 3, 3},
          {20, 0, 3, 3},
          {20, 0, 0, 20},
          {20, 0, 7, 20}}},
        {"without 200 kHz the low frequency holds; a 200 kHz depth returns at once",
         WATER_FRESH,
         0,
         {{-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {-1, 160, 0, 160},
          {50, 160, 0, 50}}},
    };
    for (const ChoiceRun& r : runs) {
        // Reset once per run and not per step: the rules under test need several pings in a row,
        // while counts left from the previous run would shift the ping at which a rule takes over.
        T_N_PROCESS_vInitDepthChoice();
        g_sProcess.db_u32WaterType = r.water;
        g_sProcess.s_fLowerDepth = r.lower;
        int k = 0;
        for (const Step& s : r.steps)
            EXPECT_EQ(T_N_PROCESS_fSelectBestDepthInMeters(s.f200, s.fLF, s.fST), s.expected)
                << r.name << ", ping " << ++k;
    }
}

TEST_F(BestDepth, A200kHzDepthPast150MetresCountsOnlyWhenShownAlone) {
    struct Case {
        BEAM selected;
        U32 view;
        U32 valid;
    } cases[] = {{1, 21, 8}, {5, 21, 0}, {1, 33, 0}, {1, 74, 0}, {0, 21, 0}};
    for (const auto& c : cases) {
        T_N_PROCESS_vInitDepthChoice();
        g_sProcess.s_BeamSelected = c.selected;
        g_sProcess.s_CurrentView = c.view;
        // Eight equal pings, so a count of 8 shows that each one was accepted and 0 that none was.
        for (int i = 0; i < 8; i++) T_N_PROCESS_fSelectBestDepthInMeters(160, 0, 0);
        EXPECT_EQ(BeamDepthHistory.u32HFBeamValidCnt, c.valid) << (int)c.selected << "/" << c.view;
        // A reading that is not accepted is not counted as a miss either.
        EXPECT_EQ(BeamDepthHistory.u32HFBeamInValidCnt, 0u);
    }
}

// In fresh water the 455 kHz depth must be clearly shallower to win: against 40 m, 29 m wins but
// 31 m does not. In deep salt water 30 m still loses, unless the lower range is deep.
TEST_F(BestDepth, DownLookingModelsChooseBetween200And455kHz) {
    struct Case {
        WATER_TYPE water;
        float lower, f200, f455, expected;
    } cases[] = {
        {WATER_FRESH, 0, 40, 29, 29},       {WATER_FRESH, 0, 40, 31, 40},
        {WATER_SALT_DEEP, 0, 40, 37, 40},   {WATER_SALT_DEEP, 0, 40, 30, 40},
        {WATER_SALT_DEEP, 400, 40, 30, 30}, {WATER_FRESH, 0, 0, 12, 12},
        {WATER_FRESH, 0, 12, 0, 12},        {WATER_FRESH, 0, 0, -3, 0},
    };
    for (const auto& c : cases) {
        g_sProcess.db_u32WaterType = c.water;
        g_sProcess.s_fLowerDepth = c.lower;
        EXPECT_EQ(T_N_PROCESS_fSelectBestDepthInMetersWKModels(c.f200, c.f455), c.expected)
            << c.f200 << " / " << c.f455;
    }
}

TEST_F(BestDepth, KeysOfTheBeams) {
    g_sProcess.s_BeamSelected = 5;
    setDepth("IDE2", 10);
    setDepth("IDE8", 12);
    EXPECT_EQ(fSelectBestDepth(), 10);
    // A single-beam selection uses only that beam's key.
    g_sProcess.s_BeamSelected = 0;
    // With the low frequency alone the 150 m rule applies: 12 m is rejected, 170 m below is
    // accepted.
    EXPECT_EQ(fSelectBestDepth(), 0);  // 12 m is no low-frequency depth
    setDepth("IDE8", 170);
    EXPECT_EQ(fSelectBestDepth(), 170);
    // Transducers 19 and 20 read the low-frequency key as it is.
    H_DATABASE_vDeleteEntry(FCC("IDE8"));
    // A negative value shows that the key is passed through unchecked; the normal choice would
    // turn it into 0.
    setDepth("IDE8", -4);
    for (U8 x : {19, 20}) {
        S_TRANSDUCER_vSet2DTransducer(x);
        EXPECT_EQ(fSelectBestDepth(), -4);
    }
}

TEST_F(BestDepth, Shallow455kHzDepthIsPreferredWithAPeriodicNormalChoice) {
    S_TRANSDUCER_vSet2DTransducer(15);
    g_sProcess.s_u32DigitalDepthSource = 0;
    g_sProcess.s_BeamSelected = 5;
    g_sProcess.db_u32WaterType = WATER_SALT_DEEP;
    g_sProcess.s_u32SystemState = STATE_NORMAL_RUN;
    // 4 m against 3 m has the same ratio as 40 m against 30 m, where deep salt water keeps the 200
    // kHz depth. A result of 3 can thus only come from the shallow preference.
    setDepth("IDE2", 4);
    setDepth("IDE4", 3);
    EXPECT_EQ(fSelectBestDepth(), 3);  // the 200 kHz depth would win the plain choice
    // Without a 455 kHz reading, six pings give nothing and the seventh the normal choice.
    H_DATABASE_vDeleteEntry(FCC("IDE4"));
    std::vector<float> got;
    // Fourteen calls span two periods of seven, which shows that the count starts again after the
    // normal choice is given.
    for (int i = 0; i < 14; i++) got.push_back(fSelectBestDepth());
    EXPECT_EQ(got, (std::vector<float>{0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 4}));
    // The simulator makes no such preference.
    g_sProcess.s_u32SystemState = STATE_SIMULATION;
    setDepth("IDE4", 3);
    EXPECT_EQ(fSelectBestDepth(), 4);
}

TEST_F(BestDepth, TheViewTaskVariantChangesNothing) {
    g_sProcess.db_u32WaterType = WATER_SALT_DEEP;
    // Six pings bring the run to the point where 100 m has replaced 200 m.
    for (int i = 0; i < 6; i++) T_N_PROCESS_fSelectBestDepthInMeters(100, 200, 0);
    const BEAM_DEPTH_HISTORY before = BeamDepthHistory;
    // 100 m and 200 m in 26-us samples.
    const U32 s100 = ((U32)(100 * 2000000.0 / 1463) + 13) / 26,
              s200 = ((U32)(200 * 2000000.0 / 1463) + 13) / 26;
    U32 first = 0;
    // The repeats are the real check. Counted as pings, the first call would be the seventh of the
    // run and the second the eighth, where the choice flips back to 200 m.
    for (int i = 0; i < 5; i++) {
        const U32 r = T_N_PROCESS_u32SelectBestDepthInSamples(s100, s200);
        if (i == 0) first = r;
        EXPECT_EQ(r, first);
    }
    // One sample of tolerance allows for rounding between metres and samples; 100 m is (136705 +
    // 13) / 26 = 5258 samples.
    EXPECT_NEAR(first, s100, 1);  // the 200 kHz run holds (ping 7 of the run)
    const BEAM_DEPTH_HISTORY& h = BeamDepthHistory;
    EXPECT_EQ(h.u32HFBeamValidCnt, before.u32HFBeamValidCnt);
    EXPECT_EQ(h.u32LFBeamValidCnt, before.u32LFBeamValidCnt);
    EXPECT_EQ(h.u32ShortTxBeamInValidCnt, before.u32ShortTxBeamInValidCnt);
    // The counters are unsigned, so one zero sum stands for three zero counters.
    EXPECT_EQ(h.u32HFBeamInValidCnt + h.u32LFBeamInValidCnt + h.u32ShortTxBeamValidCnt, 0u);
    // Transducers 19 and 20 take the low-frequency depth; 15 the down-looking rule.
    S_TRANSDUCER_vSet2DTransducer(19);
    EXPECT_NEAR(T_N_PROCESS_u32SelectBestDepthInSamples(s100, s200), s200, 1);
    S_TRANSDUCER_vSet2DTransducer(15);
    EXPECT_NEAR(T_N_PROCESS_u32SelectBestDepthInSamples(s100, s200), s100, 1);
    EXPECT_EQ(T_N_PROCESS_u32SelectBestDepthInSamples(0, 0), 0u);
}

// Nothing is asserted on the depths: the test exercises both tasks' access to the shared choice
// state at the same time.
TEST_F(BestDepth, ViewTaskVariantRunsBesideTheProcessTask) {
    std::atomic<bool> stop{false};
    std::thread view([&] {
        while (!stop) T_N_PROCESS_u32SelectBestDepthInSamples(1000, 3000);
    });
    for (int i = 0; i < 2000; i++) {
        // The 200 kHz depth drops to 0 on every fiftieth ping, so both hits and misses occur while
        // the other thread reads.
        T_N_PROCESS_fSelectBestDepthInMeters((float)(i % 50), 160, 0);
        g_sProcess.s_fLowerDepth = (float)(i % 400);
        T_N_PROCESS_vPublishDepthChoice();
    }
    // Must come before the join, which would otherwise wait forever on the view loop.
    stop = true;
    view.join();
}

TEST_F(BestDepth, PublishingIsRateLimitedAndSkipsNoDepth) {
    g_sProcess.s_u32SystemState = STATE_NORMAL_RUN;
    // The two readings enclose both updates. If they are under 250 ms apart, the second update
    // surely fell inside the window; on a slow machine it may not have, and the value check is
    // skipped.
    const U32 t0 = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    T_N_PROCESS_vUpdateDepthInDatabase(12.0f);
    T_N_PROCESS_vUpdateDepthInDatabase(13.0f);
    const U32 t1 = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    float v = 0;
    DB_ATTRIBUTES attrs{};
    BOOLEAN valid = FALSE;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDEP"), &v, &valid, &attrs));
    EXPECT_TRUE(valid);
    if (t1 - t0 < 250) {
        EXPECT_EQ(v, 12.0f);  // the second came within the window
    }
    EXPECT_EQ(attrs.u32TimeOut, 6u);
    EXPECT_EQ(attrs.DataType, D_DEPTH);
    const float shown = g_sProcess.s_fCurrentDepth;
    EXPECT_TRUE(shown == 12.0f || shown == 13.0f);
    float twe = 0, tve = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ITWE"), &twe));
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("ITVE"), &tve));
    // No ping has been processed here, so there is no bottom hardness to publish and -1 goes out
    // instead.
    EXPECT_EQ(twe, -1.0f);
    EXPECT_EQ(tve, -1.0f);

    // No depth publishes nothing and leaves the alarm's depth alone.
    T_N_PROCESS_vInitDepthChoice();
    H_DATABASE_vDeleteEntry(FCC("IDEP"));
    for (float d : {0.0f, -2.0f}) {
        // A fresh choice may publish at once, so a missing key is due to the depth and not to the
        // rate limit.
        T_N_PROCESS_vInitDepthChoice();
        T_N_PROCESS_vUpdateDepthInDatabase(d);
        EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("IDEP"), &v));
        EXPECT_EQ(g_sProcess.s_fCurrentDepth, shown);
    }
}

TEST_F(BestDepth, PlaybackPublishesWithoutTimeOut) {
    g_sProcess.s_u32SystemState = STATE_PLAYBACK;
    T_N_PROCESS_vUpdateDepthInDatabase(8.0f);
    DB_ATTRIBUTES attrs{};
    float v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IDEP"), &v, nullptr, &attrs));
    EXPECT_EQ(v, 8.0f);
    EXPECT_EQ(attrs.u32TimeOut, DB_NO_TIMEOUT);
    // Playback writes the depth but not the bottom-type key, which SetUp removed.
    EXPECT_FALSE(H_DATABASE_bFetchFloat(FCC("ITWE"), &v));
}

}  // namespace
