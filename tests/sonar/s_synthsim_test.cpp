#include "sonar/s_synthsim.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_database.h"
#include "runtime/l_utils.h"

namespace {

// ---- A fake millisecond clock, so that the generator's clock moves only when a test says so ----

U32 s_u32FakeMs = 0;
U32 fakeMs() {
    return s_u32FakeMs;
}

struct Ping {
    std::vector<U8> raw = std::vector<U8>(PING_MAX_SAMPLES);
    std::vector<U8> tvgd = std::vector<U8>(PING_MAX_SAMPLES);
    PING_DESCRIPTOR d{};
    explicit Ping(BEAM beam = 1, U32 period = 26) {
        d.Beam = beam;
        d.u32SamplePeriodMicroSeconds = period;
        d.pu8RawSonarData = raw.data();
        d.pu8TvgdData = tvgd.data();
    }
};

class SynthSim : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The data folder holds "FATAL.LOG" and the demonstration recording.
        if (!::testing::internal::InDeathTestChild()) {
            m_data = std::make_unique<tessix_test::TempDir>();
            setenv("TESSIX_CWD", m_data->path().c_str(), 1);
        }
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        g_u32SpeedOfSoundInWater = 1463;
        s_u32FakeMs = 1000;
        S_SYNTHSIM_vSetMillisecondSource(fakeMs);
    }
    void TearDown() override {
        S_SYNTHSIM_vSetMillisecondSource(nullptr);
        S_SYNTHSIM_vReplayFrom(nullptr);
    }
    std::unique_ptr<tessix_test::TempDir> m_data;
    // A generated ping of the beam at the given clock count.
    static void generateAt(Ping& p, U32 count) {
        S_SYNTHSIM_vSetClock(count);
        fSynthesizeReturn(&p.d);
    }
};

// Sample index of a depth, as the sonar code converts it.
U32 indexOf(double metres, U32 period = 26, U32 c = 1463) {
    return (U32)((metres * 2000000.0 / c + period / 2) / period);
}

// ---- Scenario ----

TEST_F(SynthSim, ScenarioDepthFollowsTheScriptedProfile) {
    struct Case {
        BEAM beam;
        U32 count;
        float depth;
        int hardness;  // -1: not checked
    };
    const Case cases[] = {
        // π is taken as 3.14159, so a segment's end falls a hair short: 254 at count 3150.
        {1, 0, 4.8f, 64},    {1, 1100, 8.5f, 64}, {2, 1100, 9.5f, -1},  {3, 1100, 7.5f, -1},
        {0, 550, 6.65f, 64}, {1, 1250, 8.5f, 64}, {0, 3150, 3.5f, 254}, {0, 3275, 3.5f, 255},
        {1, 7200, 4.8f, 64}, {1, 4925, 8.1f, 40}, {2, 2875, 4.6f, -1},  {3, 5650, 7.65f, -1},
    };
    for (const Case& c : cases) {
        U8 hardness = 0;
        float slope = 99;
        const float d = fGetCurrentDepthAndHardness(c.beam, c.count, &hardness, &slope);
        EXPECT_NEAR(d, c.depth, 1e-3) << "beam " << (int)c.beam << " count " << c.count;
        if (c.hardness >= 0) {
            EXPECT_EQ(hardness, c.hardness) << "count " << c.count;
        }
    }
    // At the table's counts the slope is flat.
    float slope = 1;
    fGetCurrentDepthAndHardness(1, 1100, nullptr, &slope);
    EXPECT_NEAR(slope, 0, 1e-4);
}

TEST_F(SynthSim, ScenarioDepthIsContinuousOverTheWholeLoop) {
    for (BEAM beam = 0; beam <= 3; beam++) {
        float prev = fGetCurrentDepthAndHardness(beam, 0, nullptr, nullptr);
        for (U32 c = 1; c <= SYNTHSIM_LOOP_COUNTS; c++) {
            const float d = fGetCurrentDepthAndHardness(beam, c, nullptr, nullptr);
            ASSERT_LT(fabs(d - prev), 0.05) << "beam " << (int)beam << " count " << c;
            prev = d;
        }
    }
}

TEST_F(SynthSim, ClockRunsAHundredCountsASecondAndLoops) {
    struct Step {
        U32 start;
        U32 ms;
        U32 expect;
    };
    const Step steps[] = {
        {0, 1000, 100}, {7100, 1500, 50}, {7150, 500, 7200}, {100, 9, 100}, {10, 72000, 10}};
    for (const Step& s : steps) {
        S_SYNTHSIM_vSetClock(s.start);
        s_u32FakeMs += s.ms;
        S_SYNTHSIM_fSynthesizeReturn(nullptr);
        EXPECT_EQ(S_SYNTHSIM_u32GetClock(), s.expect) << "from " << s.start << " after " << s.ms << " ms";
    }
    S_SYNTHSIM_vSetClock(7250);
    EXPECT_EQ(S_SYNTHSIM_u32GetClock(), 50u);
}

TEST_F(SynthSim, BottomRampAndMultipleReturnsAtCount1100) {
    Ping p(1);
    generateAt(p, 1100);
    EXPECT_EQ(p.d.u32NumberOfSamples, SYNTHSIM_SAMPLES);
    EXPECT_FLOAT_EQ(p.d.fDepthMetres, 8.5f);
    EXPECT_TRUE(p.d.bSimulated);
    EXPECT_TRUE(p.d.SimulatedFishList.bSimulatedFishList);

    // The ramps carry no noise; the generator's picture goes through the reverse gain, so the
    // expected picture does too.
    Ping want(1);
    want.d.u32NumberOfSamples = SYNTHSIM_SAMPLES;
    const U8 first[] = {22, 45, 68, 91, 114, 137, 160};
    const U8 second[] = {10, 20, 30, 40, 50, 60, 71};
    for (U32 j = 0; j < 7; j++) {
        want.raw[447 + j] = first[j];
        want.raw[894 + j] = second[j];
    }
    S_TVG_ReverseTvgSonar(&want.d, want.raw.data(), want.raw.data());
    for (U32 j = 0; j < 7; j++) {
        EXPECT_EQ(p.raw[447 + j], want.raw[447 + j]) << "first return, sample " << 447 + j;
        EXPECT_EQ(p.raw[894 + j], want.raw[894 + j]) << "second return, sample " << 894 + j;
    }
    // The third return has no strength left: only noise.
    Ping noise(1);
    noise.d.u32NumberOfSamples = SYNTHSIM_SAMPLES;
    for (U32 i = 1341; i < 1341 + 300; i++) noise.raw[i] = 9;
    S_TVG_ReverseTvgSonar(&noise.d, noise.raw.data(), noise.raw.data());
    for (U32 i = 1341; i < 1341 + 300; i++) ASSERT_LE(p.raw[i], noise.raw[i]) << "sample " << i;
    // The bottom echo decays: well past the ramp it is weaker than its peak.
    EXPECT_LT(p.raw[447 + 150], p.raw[453]);
}

TEST_F(SynthSim, BottomLiesWhereTheScenarioPutsIt) {
    // Counts away from weeds, where the strongest echo below the surface clutter is the bottom.
    const U32 counts[] = {300, 2000, 3300, 4700, 6700};
    for (BEAM beam = 1; beam <= 3; beam++) {
        for (U32 count : counts) {
            Ping p(beam);
            p.d.u32TransmitFrequencyHertz = beam == 1 ? 200000 : 455000;
            generateAt(p, count);
            const U32 b = indexOf(p.d.fDepthMetres);
            // The raw samples carry the gain curve; compare them as the process task sees them.
            std::vector<U8> g(PING_MAX_SAMPLES);
            S_TVG_TvgRawSonar(&p.d, p.raw.data(), g.data(), 5, FALSE, WATER_FRESH, 0);
            // Nothing above the bottom is as strong; the ramp (longer on a slope) reaches full
            // strength a few samples below its start.
            U8 above = 0, at = 0;
            for (U32 i = 60; i < b; i++) above = std::max(above, g[i]);
            for (U32 i = b; i < b + 30; i++) at = std::max(at, g[i]);
            EXPECT_LT(above, 150) << "beam " << (int)beam << " count " << count;
            EXPECT_GE(at, 150) << "beam " << (int)beam << " count " << count;
            EXPECT_NEAR(p.d.fDepthMetres, fGetCurrentDepthAndHardness(beam, count, nullptr, nullptr), 1e-6);
        }
    }
}

TEST_F(SynthSim, FishIsListedOnceWhenTheBoatPassesIt) {
    // 200 kHz fish at count 420, 3.5 m, small.
    Ping p(1);
    generateAt(p, 410);
    EXPECT_EQ(p.d.SimulatedFishList.u8NumberOfTargets, 0);

    s_u32FakeMs += 100;  // 10 counts: 420
    fSynthesizeReturn(&p.d);
    ASSERT_EQ(p.d.SimulatedFishList.u8NumberOfTargets, 1);
    const FISH_TARGET& t = p.d.SimulatedFishList.target[0];
    EXPECT_EQ(t.u32DepthInSamples, indexOf(3.5));
    EXPECT_EQ(t.u8Size, 0);
    EXPECT_EQ(t.u8Peak, 120);
    EXPECT_EQ(t.beam, 1);
    EXPECT_FALSE(t.bIgnoreThisFish);
    EXPECT_TRUE(t.bPescalPlusThisFish);
    EXPECT_EQ(t.pPreviousInstance, nullptr);
    // Its arch is drawn right under the boat.
    U8 peak = 0;
    for (U32 i = t.u32DepthInSamples; i < t.u32DepthInSamples + 9; i++) peak = std::max(peak, p.raw[i]);
    EXPECT_GE(peak, 90);

    s_u32FakeMs += 100;
    fSynthesizeReturn(&p.d);
    EXPECT_EQ(p.d.SimulatedFishList.u8NumberOfTargets, 0);
    // Still near enough to be drawn, deeper by the slant range.
    peak = 0;
    for (U32 i = indexOf(3.5); i < indexOf(3.5) + 12; i++) peak = std::max(peak, p.raw[i]);
    EXPECT_GT(peak, 0);
}

TEST_F(SynthSim, FishOfBothTablesAreListedForTheLowBeamButNotTheSideBeams) {
    // 83 kHz fish at 1750 (2.0 m, small) only on beam 0; beam 1 has none near it.
    for (BEAM beam : {BEAM(0), BEAM(1), BEAM(2)}) {
        Ping p(beam);
        generateAt(p, 1745);
        s_u32FakeMs += 50;
        fSynthesizeReturn(&p.d);
        const FISH_TARGET_LIST& list = p.d.SimulatedFishList;
        bool found = false;
        for (U32 k = 0; k < list.u8NumberOfTargets; k++)
            if (list.target[k].u32DepthInSamples == indexOf(2.0)) found = true;
        EXPECT_EQ(found, beam == 0) << "beam " << (int)beam;
    }
}

// The down-looking imaging beam has no script of its own and sees the 200 kHz beam's: the same
// bottom and the same fish, listed as its own.
TEST_F(SynthSim, DownLookingBeamSeesTheHighBeamsScript) {
    Ping high(1), down(4);
    down.d.u32TransmitFrequencyHertz = 455000;
    generateAt(high, 410);
    generateAt(down, 410);
    s_u32FakeMs += 100;  // the small fish at 420, 3.5 m
    fSynthesizeReturn(&down.d);
    EXPECT_FLOAT_EQ(down.d.fDepthMetres, fGetCurrentDepthAndHardness(1, 420, nullptr, nullptr));
    ASSERT_EQ(down.d.SimulatedFishList.u8NumberOfTargets, 1);
    EXPECT_EQ(down.d.SimulatedFishList.target[0].beam, 4);
    EXPECT_EQ(down.d.SimulatedFishList.target[0].u32DepthInSamples, indexOf(3.5));
    // Beam 1 keeps its own passage: the fish is still new to it.
    fSynthesizeReturn(&high.d);
    EXPECT_EQ(high.d.SimulatedFishList.u8NumberOfTargets, 1);
}

TEST_F(SynthSim, PositionComesFromTheCurrentFix) {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 1234567, 3, D_UNKNOWN, nullptr, -1);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), -7654321, 3, D_UNKNOWN, nullptr, -1);
    Ping p(2);
    generateAt(p, 500);
    EXPECT_TRUE(p.d.Location.bPositionValid);
    EXPECT_EQ(p.d.Location.s32LatitudeMM, 1234567);
    EXPECT_EQ(p.d.Location.s32LongitudeMM, -7654321);
}

TEST_F(SynthSim, ThermoclineWithFineSamplesNeverDividesByZero) {
    // With 5 µs samples the thermocline band is long enough to wear its level down to 0.
    Ping p(1, 5);
    generateAt(p, 6000);
    EXPECT_EQ(p.d.u32NumberOfSamples, SYNTHSIM_SAMPLES);
}

using SynthSimDeathTest = SynthSim;

TEST_F(SynthSimDeathTest, UnscriptedBeamIsFatal) {
    Ping p(5);
    EXPECT_EXIT(fSynthesizeReturn(&p.d), ::testing::ExitedWithCode(10), "");
}

// ---- Replay of a demonstration recording ----

struct Record {
    U8 code;
    U32 frequency;
    S32 lon, lat;
    U8 cycles, power;
    U32 samples;  // announced
    U32 period;
    U32 written;  // sample bytes actually written (normally == samples)
    U8 fill;
};

Record rec(U8 code, U32 samples, U8 fill, U32 freq = 200000) {
    return Record{code, freq, 11, 22, 7, 9, samples, 26, samples, fill};
}

void putBE(std::vector<U8>& out, U32 v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back((U8)(v >> s));
}

// Writes name.SON and name.IDX. Each index entry names a record by position in recs; an entry of
// -1 - k names offset k (anywhere, for damaged indexes).
void writeRecording(const std::string& folder, const std::string& name, const std::vector<Record>& recs,
                    const std::vector<int>& order = {}) {
    std::vector<U8> son, idx;
    std::vector<U32> offsets;
    for (const Record& r : recs) {
        offsets.push_back((U32)son.size());
        son.push_back(r.code);
        putBE(son, r.frequency);
        putBE(son, (U32)r.lon);
        putBE(son, (U32)r.lat);
        son.push_back(r.cycles);
        son.push_back(r.power);
        putBE(son, r.samples);
        putBE(son, r.period);
        for (U32 i = 0; i < r.written; i++) son.push_back((U8)(r.fill + i));
    }
    if (order.empty()) {
        for (U32 o : offsets) putBE(idx, o);
    } else {
        for (int k : order) putBE(idx, k >= 0 ? offsets[(size_t)k] : (U32)(-1 - k));
    }
    ASSERT_TRUE(tessix_test::writeBytes(folder + "/" + name + ".SON", son));
    ASSERT_TRUE(tessix_test::writeBytes(folder + "/" + name + ".IDX", idx));
}

class Replay : public SynthSim {
protected:
    tessix_test::TempDir dir;
    void SetUp() override {
        SynthSim::SetUp();
        S_SYNTHSIM_vReplayFrom(dir.path().c_str());
    }
    // The fill byte of each replayed ping (0 for a call that filled nothing).
    std::vector<int> play(int pings) {
        std::vector<int> fills;
        for (int i = 0; i < pings; i++) {
            Ping p(255);
            p.d.u32NumberOfSamples = 12345;
            const float got = S_SYNTHSIM_fSynthesizeReturn(&p.d);
            if (got == 0) {
                EXPECT_EQ(p.d.u32NumberOfSamples, 12345u) << "an unfilled descriptor stays as it was";
                fills.push_back(0);
            } else {
                fills.push_back(p.raw[0]);
            }
        }
        return fills;
    }
};

TEST_F(Replay, RecordsAreReadBackInIndexOrderAndLoop) {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 5000, 3, D_UNKNOWN, nullptr, -1);
    const std::vector<Record> recs = {rec(0, 100, 1, 50000), rec(1, 3000, 2, 200000), rec(2, 5, 3),
                                      rec(3, 0, 4),          rec(4, 40, 5),           rec(5, 6, 6),
                                      rec(6, 89000, 7)};
    writeRecording(dir.path(), "WKREV2", recs);
    struct Expect {
        BEAM beam;
        U32 ppi;
    };
    const Expect expect[] = {{0, 0xFFFFFFFFu},
                             {1, 0xFFFFFFFFu},
                             {0, 0xFFFFFFFFu},
                             {4, 0xFFFFFFFFu},
                             {4, 0xFFFFFFFFu},
                             {2, 1},
                             {3, 1}};
    for (int pass = 0; pass < 2; pass++) {
        for (size_t k = 0; k < recs.size(); k++) {
            Ping p(255);
            ASSERT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), 1.0f) << "record " << k;
            EXPECT_EQ(p.d.Beam, expect[k].beam) << "record " << k;
            EXPECT_EQ(p.d.u32PPIPositionInfo, expect[k].ppi) << "record " << k;
            EXPECT_EQ(p.d.u32NumberOfSamples, recs[k].samples);
            EXPECT_EQ(p.d.u32TransmitFrequencyHertz, recs[k].frequency);
            EXPECT_EQ(p.d.u32SamplePeriodMicroSeconds, 26u);
            EXPECT_EQ(p.d.u8TransmitCycles, 7);
            EXPECT_EQ(p.d.u8TransmitPower, 9);
            EXPECT_FALSE(p.d.bSimulated);
            // The recorded position gives way to the current one; no longitude: not valid.
            EXPECT_EQ(p.d.Location.s32LatitudeMM, 5000);
            EXPECT_FALSE(p.d.Location.bPositionValid);
            if (recs[k].samples) {
                EXPECT_EQ(p.raw[0], recs[k].fill);
                EXPECT_EQ(p.raw[recs[k].samples - 1], (U8)(recs[k].fill + recs[k].samples - 1));
            }
        }
    }
    EXPECT_FALSE(S_SYNTHSIM_bReplayStopped());
}

TEST_F(Replay, IndexMayVisitRecordsInAnyOrderAndEndsWithTheData) {
    // Large records spread the file over several read blocks, so seeks go back and forth. Once the
    // last record of the data has been played, the replay starts again from the first entry.
    const std::vector<Record> recs = {rec(1, 20000, 1), rec(1, 30000, 2), rec(1, 10, 3), rec(1, 25000, 4)};
    writeRecording(dir.path(), "WKREV2", recs, {2, 0, 1, 3, 0});
    EXPECT_EQ(play(9), (std::vector<int>{3, 1, 2, 4, 3, 1, 2, 4, 3}));
}

TEST_F(Replay, DamagedRecordsAreSkipped) {
    std::vector<Record> recs = {rec(1, 50, 1), rec(7, 50, 2), rec(1, 89001, 3), rec(255, 10, 4),
                                rec(1, 60, 5)};
    Record cut = rec(1, 500, 6);
    cut.written = 100;  // the file ends inside its samples
    recs.push_back(cut);
    // Entries: good, bad beam, too many samples, bad beam, out of the file, good, cut short.
    writeRecording(dir.path(), "WKREV2", recs, {0, 1, 2, 3, -1 - 1000000, 4, 5});
    EXPECT_EQ(play(5), (std::vector<int>{1, 5, 1, 5, 1}));
    EXPECT_FALSE(S_SYNTHSIM_bReplayStopped());
}

TEST_F(Replay, AllBadRecordingEndsTheReplay) {
    const std::vector<Record> recs = {rec(9, 10, 1), rec(1, 100000, 2), rec(200, 10, 3)};
    writeRecording(dir.path(), "WKREV2", recs);
    const std::vector<int> fills = play(3);
    EXPECT_EQ(fills, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(S_SYNTHSIM_bReplayStopped());
}

TEST_F(Replay, LongBadRecordingIsGivenUpOverSeveralPings) {
    // One ping tries a bounded number of records; the replay stops once a whole pass failed.
    writeRecording(dir.path(), "WKREV2", std::vector<Record>(100, rec(8, 4, 1)));
    EXPECT_EQ(play(1), (std::vector<int>{0}));
    EXPECT_FALSE(S_SYNTHSIM_bReplayStopped());
    EXPECT_EQ(play(1), (std::vector<int>{0}));
    EXPECT_TRUE(S_SYNTHSIM_bReplayStopped());
}

TEST_F(Replay, EmptyIndexEndsTheReplay) {
    writeRecording(dir.path(), "WKREV2", {rec(1, 10, 1)}, {});
    ASSERT_TRUE(tessix_test::writeBytes(dir.file("WKREV2.IDX"), {}));
    EXPECT_EQ(play(2), (std::vector<int>{0, 0}));
    EXPECT_TRUE(S_SYNTHSIM_bReplayStopped());
}

TEST_F(Replay, MissingFilesLeaveTheDescriptorAndAreLookedForAgain) {
    EXPECT_EQ(play(2), (std::vector<int>{0, 0}));
    writeRecording(dir.path(), "WKREV2", {rec(1, 10, 8)});
    EXPECT_EQ(play(2), (std::vector<int>{8, 8}));
}

TEST_F(SynthSim, ReplayReadsTheDataFolder) {
    // The data folder is fixed at its first use in a process.
    if (std::string(L_UTILS_cpGetPathnamePtr()) != m_data->path())
        GTEST_SKIP() << "data folder fixed earlier";
    ASSERT_TRUE(std::filesystem::create_directories(m_data->path() + "/SONARSIM"));
    writeRecording(m_data->path() + "/SONARSIM", "WKREV2", {rec(4, 30, 42)});
    S_SYNTHSIM_vReplayFrom(nullptr);
    Ping p(255);
    EXPECT_EQ(S_SYNTHSIM_fSynthesizeReturn(&p.d), 1.0f);
    EXPECT_EQ(p.d.Beam, 4);
    EXPECT_EQ(p.raw[0], 42);
}

}  // namespace
