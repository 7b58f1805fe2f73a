#include "sonar/s_pescal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/test_runtime.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"

namespace {

void initOnce() {
    static bool s_bDone = false;
    if (s_bDone) return;
    s_bDone = true;
    tessix_test::vInitRuntime();
    H_DATABASE_vInit();
}

// A ping of gain-corrected samples with echoes written in by the test.
struct ScriptedPing {
    std::vector<U8> raw = std::vector<U8>(PING_MAX_SAMPLES, 0);
    std::vector<U8> tvg = std::vector<U8>(PING_MAX_SAMPLES, 0);
    PING_DESCRIPTOR d = {};

    ScriptedPing(BEAM beam, U8 cycles, float depthMetres, U32 samples = 3000) {
        d.Beam = beam;
        d.u8TransmitCycles = cycles;
        d.u32SamplePeriodMicroSeconds = 26;
        d.u32NumberOfSamples = samples;
        d.fDepthMetres = depthMetres;
        d.u32TransmitFrequencyHertz = beam == 1 ? 200000 : 83000;
        d.pu8RawSonarData = raw.data();
        d.pu8TvgdData = tvg.data();
    }
    // A rising and falling echo of `length` samples whose maximum `peak` sits at `start` +
    // `peakAt`; every sample of it is at least its first one.
    void echo(U32 start, U32 length, U32 peakAt, U8 peak, U8 level = 60) {
        for (U32 k = 0; k < length; k++) {
            const U32 dist = k < peakAt ? peakAt - k : k - peakAt;
            const U32 span = std::max(peakAt, length - 1 - peakAt);
            tvg[start + k] = (U8)(peak - (peak - level) * dist / (span ? span : 1));
        }
        tvg[start] = level;
    }
    // The usual fish: nine samples, the maximum in the middle, peak index start + 4.
    void fish(U32 peakIndex, U8 peak) { echo(peakIndex - 4, 9, 4, peak); }
};

class FishDetection : public ::testing::Test {
protected:
    void SetUp() override {
        initOnce();
        g_u32SpeedOfSoundInWater = 1463;
        H_DATABASE_bUpdateValueU32(FCC("CSFL"), 83, P_NORMAL);
    }
    FISH_TARGET_LIST scan(const ScriptedPing& p, WATER_TYPE water, U8 sensitivity) {
        FISH_TARGET_LIST l;
        memset(&l, 0xCD, sizeof l);
        S_PESCAL_vScanForFish(&l, &p.d, water, sensitivity);
        return l;
    }
};

TEST_F(FishDetection, FindsScriptedFishLargestFirstWithSizesAndCriteria) {
    // 200 kHz, 16 cycles at 26 us: transmit 80 us, elongation limits 145 and 806 us. Salt water,
    // sensitivity 5: small up to 146, medium up to 168, large above; peaks above 93 count.
    ScriptedPing p(1, 16, 20.0f);  // 20 m: search to sample 1052
    p.fish(200, 120);
    p.fish(400, 160);
    p.fish(600, 200);
    p.echo(1100, 60, 30, 250, 200);  // the bottom lies past the search
    const FISH_TARGET_LIST l = scan(p, WATER_SALT_DEEP, 5);
    ASSERT_EQ(l.u8NumberOfTargets, 3);
    EXPECT_FALSE(l.bSimulatedFishList);
    const U32 depth[3] = {600, 400, 200};
    const U8 peak[3] = {200, 160, 120}, size[3] = {2, 1, 0};
    for (int k = 0; k < 3; k++) {
        const FISH_TARGET& f = l.target[k];
        EXPECT_EQ(f.u32DepthInSamples, depth[k]);
        EXPECT_EQ(f.u8Peak, peak[k]);
        EXPECT_EQ(f.u8Size, size[k]);
        EXPECT_EQ(f.beam, 1);
        EXPECT_FALSE(f.bIgnoreThisFish);
        EXPECT_TRUE(f.bPescalPlusThisFish);
        EXPECT_EQ(f.criteria.u8MinPeakAmplitude, 124);
        EXPECT_EQ(f.criteria.u8MaxPeakAmplitude, 208);
        EXPECT_FALSE(f.criteria.bRemovedFish);
        EXPECT_EQ(f.criteria.u32MinElongationUs, 145u);
        EXPECT_EQ(f.criteria.u32MaxElongationUs, 806u);
        EXPECT_EQ(f.criteria.u32ElongationUs, 9u * 26);
        EXPECT_EQ(f.pPreviousInstance, nullptr);
    }
}

TEST_F(FishDetection, RejectsLopsidedFlatWeakAndMisfitEchoes) {
    ScriptedPing p(1, 16, 30.0f);
    p.echo(100, 9, 0, 150, 150);  // flat: the maximum is the first sample
    p.echo(200, 9, 1, 200);       // maximum at the second of nine samples
    p.fish(300, 93);              // not above 124 * 3 / 4
    p.fish(400, 94);              // just above it
    p.echo(500, 4, 2, 150);       // 104 us, below 145 * 3 / 4
    p.echo(600, 39, 19, 150);     // 1014 us, above 806 * 5 / 4
    p.echo(700, 38, 19, 150);     // 988 us
    p.echo(800, 11, 5, 200);      // symmetric, 11 samples
    const FISH_TARGET_LIST l = scan(p, WATER_SALT_DEEP, 5);
    ASSERT_EQ(l.u8NumberOfTargets, 3);
    EXPECT_EQ(l.target[0].u32DepthInSamples, 805u);
    EXPECT_EQ(l.target[1].u32DepthInSamples, 719u);
    EXPECT_EQ(l.target[2].u32DepthInSamples, 400u);
    EXPECT_EQ(l.target[2].u8Size, 0);
}

TEST_F(FishDetection, FifteenEchoesKeepTheDeepestTwelveThenTheSixStrongest) {
    ScriptedPing p(1, 16, 20.0f);
    for (U32 k = 0; k < 15; k++) p.fish(50 + 60 * k, (U8)(200 - 5 * k));
    const FISH_TARGET_LIST l = scan(p, WATER_SALT_DEEP, 5);
    // The three shallowest (and strongest) fall out of the twelve; of the others the six
    // strongest are k = 3 to 8.
    ASSERT_EQ(l.u8NumberOfTargets, 6);
    for (U32 k = 0; k < 6; k++) {
        EXPECT_EQ(l.target[k].u32DepthInSamples, 50 + 60 * (k + 3));
        EXPECT_EQ(l.target[k].u8Peak, 200 - 5 * (k + 3));
    }
}

TEST_F(FishDetection, SaltWaterShortensTheLowFrequencySearchBelowThirtyMetres) {
    // 50 m: fresh water searches to sample 2629, salt water to 40 m, sample 2103.
    for (WATER_TYPE water : {WATER_FRESH, WATER_SALT_DEEP}) {
        ScriptedPing p(0, 10, 50.0f);
        p.fish(1000, 100);
        p.fish(2400, 100);
        const FISH_TARGET_LIST l = scan(p, water, 10);
        ASSERT_EQ(l.u8NumberOfTargets, water == WATER_FRESH ? 2 : 1) << (int)water;
        EXPECT_EQ(l.target[l.u8NumberOfTargets - 1].u32DepthInSamples, 1000u);
        EXPECT_TRUE(l.target[0].bPescalPlusThisFish);
    }
}

TEST_F(FishDetection, LowFrequencyCycleFollowsTheSettingAndFallsBackTo83Kilohertz) {
    // {"CSFL" in kHz, transmit us for 10 cycles -> min and max elongation}
    const U32 cases[][3] = {{83, 205, 1222}, {0, 205, 1222}, {50, 325, 2002}};
    for (const auto& c : cases) {
        H_DATABASE_bUpdateValueU32(FCC("CSFL"), c[0], P_NORMAL);
        ScriptedPing p(0, 10, 20.0f);
        p.echo(300, 11, 5, 100);
        const FISH_TARGET_LIST l = scan(p, WATER_FRESH, 10);
        ASSERT_EQ(l.u8NumberOfTargets, 1) << c[0];
        EXPECT_EQ(l.target[0].criteria.u32MinElongationUs, c[1]) << c[0];
        EXPECT_EQ(l.target[0].criteria.u32MaxElongationUs, c[2]) << c[0];
    }
}

TEST_F(FishDetection, SizingTablesByBeamWaterAndTransducer) {
    struct Case {
        U8 beam;
        U32 hz;
        WATER_TYPE water;
        U8 transducer;
        U8 maxPeak, small0;
    };
    const Case cases[] = {
        {0, 50000, WATER_SALT_DEEP, 0, 208, 120},     {0, 50000, WATER_FRESH, 11, 175, 72},
        {0, 83000, WATER_SALT_SHALLOW, 11, 178, 109}, {0, 83000, WATER_FRESH, 11, 157, 72},
        {0, 83000, WATER_SALT_DEEP, 0, 208, 130},     {0, 83000, WATER_FRESH, 0, 175, 82},
        {1, 200000, WATER_SALT_DEEP, 11, 198, 164},   {1, 200000, WATER_FRESH, 11, 166, 106},
        {1, 200000, WATER_SALT_DEEP, 3, 208, 180},    {1, 200000, WATER_FRESH, 0, 175, 114},
        {2, 455000, WATER_SALT_DEEP, 3, 208, 176},    {3, 455000, WATER_FRESH, 3, 175, 106},
        {4, 455000, WATER_FRESH, 3, 175, 106},        {4, 455000, WATER_SALT_DEEP, 0, 208, 176},
    };
    for (const Case& c : cases) {
        const FISH_SIZING_TABLE* t = S_PESCAL_pGetSizingTable(c.beam, c.hz, c.water, c.transducer);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->u8MaxPeak, c.maxPeak) << (int)c.beam << " " << c.hz;
        EXPECT_EQ(t->Table[0].u8Small, c.small0) << (int)c.beam << " " << c.hz;
    }
    EXPECT_EQ(S_PESCAL_pGetSizingTable(5, 0, WATER_FRESH, 0), nullptr);
    EXPECT_EQ(S_PESCAL_pGetSizingTable(0, 83000, WATER_SALT_DEEP, 0)->Table[10].u8Large, 44);
}

FISH_TARGET makeFish(U32 depth, U8 size, BEAM beam = 1, U8 peak = 150) {
    FISH_TARGET f = {};
    f.u32DepthInSamples = depth;
    f.u8Size = size;
    f.u8Peak = peak;
    f.beam = beam;
    f.bPescalPlusThisFish = TRUE;
    f.criteria = {100, 208, FALSE, 145, 806, 234};
    return f;
}

FISH_TARGET_LIST listOf(std::initializer_list<FISH_TARGET> fish) {
    FISH_TARGET_LIST l = {};
    for (const FISH_TARGET& f : fish) l.target[l.u8NumberOfTargets++] = f;
    return l;
}

TEST_F(FishDetection, MergeFoldsNearFishAndAppendsTheRest) {
    // Fish within (304800 / 1463 + 13) / 26 = 8 samples merge.
    FISH_TARGET_LIST existing = listOf({makeFish(100, 0, 0), makeFish(300, 2, 0)});
    FISH_TARGET ignored = makeFish(301, 0);
    ignored.bIgnoreThisFish = TRUE;
    FISH_TARGET_LIST incoming = listOf({makeFish(107, 1, 1), makeFish(108, 2, 1), ignored});
    incoming.bSimulatedFishList = TRUE;
    S_PESCAL_vMergeFishTargetLists(&existing, &incoming);
    ASSERT_EQ(existing.u8NumberOfTargets, 4);
    EXPECT_EQ(existing.target[0].u8Size, 1);
    EXPECT_EQ(existing.target[0].beam, 1);
    EXPECT_EQ(existing.target[2].u32DepthInSamples, 108u);  // 8 apart: a fish of its own
    EXPECT_TRUE(existing.target[3].bIgnoreThisFish);        // ignored fish are appended as they are
    EXPECT_TRUE(existing.bSimulatedFishList);

    // A full list drops what it cannot merge.
    FISH_TARGET_LIST full = listOf({makeFish(10, 0), makeFish(30, 0), makeFish(50, 0), makeFish(70, 0),
                                    makeFish(90, 0), makeFish(110, 0)});
    FISH_TARGET_LIST more = listOf({makeFish(500, 2), makeFish(52, 2)});
    S_PESCAL_vMergeFishTargetLists(&full, &more);
    EXPECT_EQ(full.u8NumberOfTargets, 6);
    EXPECT_EQ(full.target[5].u32DepthInSamples, 110u);
    EXPECT_EQ(full.target[2].u8Size, 2);
    EXPECT_FALSE(full.bSimulatedFishList);

    FISH_TARGET_LIST copy;
    S_PESCAL_vCopyFishTargetList(&copy, &full);
    EXPECT_EQ(copy.u8NumberOfTargets, 6);
    EXPECT_EQ(memcmp(copy.target, full.target, sizeof copy.target), 0);
}

class FishHistory : public FishDetection {
protected:
    void SetUp() override {
        FishDetection::SetUp();
        S_PESCAL_vSetReverseScroll(FALSE);
        S_PESCAL_vInitialiseHistory(h.get());
    }
    void TearDown() override { S_PESCAL_vSetReverseScroll(FALSE); }
    const FISH_TARGET_LIST& recent() { return h->Items[h->u16IndexToMostRecentTargets]; }
    void add(FISH_TARGET_LIST l) { S_PESCAL_vAddFishTargetListToHistory(h.get(), &l); }

    std::unique_ptr<FISH_TARGET_HISTORY> h = std::make_unique<FISH_TARGET_HISTORY>();
};

TEST_F(FishHistory, SuccessiveColumnsLinkOneFishAndShowItOnce) {
    add(listOf({makeFish(100, 0, 1)}));
    EXPECT_EQ(h->u16IndexToMostRecentTargets, 1);
    const FISH_TARGET* first = &recent().target[0];
    EXPECT_EQ(first->pPreviousInstance, nullptr);
    EXPECT_FALSE(first->bIgnoreThisFish);

    // Three samples deeper in the next column: the same fish. The old one hides, the new one
    // takes the larger size; a fish of the 200 kHz beam passes its beam on.
    add(listOf({makeFish(103, 2, 0)}));
    EXPECT_EQ(recent().target[0].pPreviousInstance, first);
    EXPECT_TRUE(first->bIgnoreThisFish);
    EXPECT_FALSE(recent().target[0].bIgnoreThisFish);
    EXPECT_EQ(recent().target[0].u8Size, 2);
    EXPECT_EQ(recent().target[0].beam, 1);

    // Two empty columns, then a fish 18 samples deeper: found three columns back (window 24),
    // but more than 16 deeper, so it hides behind the old one, which keeps the larger size.
    S_PESCAL_vAddEmptyFishTargetListToHistory(h.get());
    S_PESCAL_vAddEmptyFishTargetListToHistory(h.get());
    const FISH_TARGET* shown = &h->Items[2].target[0];
    FISH_TARGET deeper = makeFish(121, 1, 1);
    add(listOf({deeper}));
    EXPECT_EQ(recent().target[0].pPreviousInstance, shown);
    EXPECT_TRUE(recent().target[0].bIgnoreThisFish);
    EXPECT_FALSE(shown->bIgnoreThisFish);
    EXPECT_EQ(shown->u8Size, 2);
    EXPECT_EQ(h->u16IndexToMostRecentTargets, 5);
}

TEST_F(FishHistory, UnlinkedImplausibleFishAreRemoved) {
    // {peak, elongation, removed}: plausible peaks lie strictly between 100 and 208,
    // elongations from 145 to 806.
    const U32 cases[][3] = {{150, 234, 0}, {100, 234, 1}, {101, 145, 0}, {208, 234, 1},
                            {207, 806, 0}, {150, 144, 1}, {150, 807, 1}};
    for (const auto& c : cases) {
        S_PESCAL_vInitialiseHistory(h.get());
        FISH_TARGET f = makeFish(300, 1, 1, (U8)c[0]);
        f.criteria.u32ElongationUs = c[1];
        add(listOf({f}));
        const FISH_TARGET& stored = recent().target[0];
        EXPECT_EQ(stored.criteria.bRemovedFish, c[2]) << c[0] << " " << c[1];
        EXPECT_EQ(stored.bIgnoreThisFish, c[2]);
        EXPECT_EQ(stored.pPreviousInstance, c[2] ? &stored : nullptr);
    }
    // A removed fish is no partner for later ones.
    add(listOf({makeFish(302, 1)}));
    EXPECT_EQ(recent().target[0].pPreviousInstance, nullptr);
    // Simulated lists are stored as they come.
    FISH_TARGET_LIST sim = listOf({makeFish(700, 1, 1, 5)});
    sim.bSimulatedFishList = TRUE;
    add(sim);
    EXPECT_TRUE(recent().bSimulatedFishList);
    EXPECT_FALSE(recent().target[0].criteria.bRemovedFish);
}

TEST_F(FishHistory, DuplicateShowsOnlyTheNewestCopyAndReverseScrollWraps) {
    add(listOf({makeFish(100, 0), makeFish(200, 1)}));
    const U16 before = h->u16IndexToMostRecentTargets;
    S_PESCAL_vDuplicateFishTargetListInHistory(h.get());
    EXPECT_EQ(h->u16IndexToMostRecentTargets, before + 1);
    for (int k = 0; k < 2; k++) {
        EXPECT_TRUE(h->Items[before].target[k].bIgnoreThisFish);
        EXPECT_FALSE(recent().target[k].bIgnoreThisFish);
        EXPECT_EQ(recent().target[k].pPreviousInstance, &h->Items[before].target[k]);
    }

    S_PESCAL_vInitialiseHistory(h.get());
    S_PESCAL_vSetReverseScroll(TRUE);
    S_PESCAL_vAddEmptyFishTargetListToHistory(h.get());
    EXPECT_EQ(h->u16IndexToMostRecentTargets, 819);
    add(listOf({makeFish(100, 0)}));
    EXPECT_EQ(h->u16IndexToMostRecentTargets, 818);
    // Linking looks back the other way round the ring: 819 is the column before 818.
    h->Items[819] = listOf({makeFish(104, 2)});
    add(listOf({makeFish(106, 0)}));
    EXPECT_EQ(h->u16IndexToMostRecentTargets, 817);
    EXPECT_EQ(recent().target[0].pPreviousInstance, &h->Items[818].target[0]);
    S_PESCAL_vSetReverseScroll(FALSE);
    h->u16IndexToMostRecentTargets = 819;
    S_PESCAL_vAddEmptyFishTargetListToHistory(h.get());
    EXPECT_EQ(h->u16IndexToMostRecentTargets, 0);
}

TEST_F(FishHistory, AlarmSignalsTheLargestNewFishTheSettingAsksFor) {
    const SEMA semas[3] = {SEMA_FISH_ALARM_SMALL, SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_LARGE};
    // {alarm size, sizes of the new fish as a bit set, expected semaphore (-1 none)}
    const int cases[][3] = {
        {FISH_SIZE_ALARM_OFF, 0b111, -1}, {FISH_SIZE_ALARM_L, 0b011, -1},   {FISH_SIZE_ALARM_L, 0b100, 2},
        {FISH_SIZE_ALARM_ML, 0b011, 1},   {FISH_SIZE_ALARM_ML, 0b001, -1},  {FISH_SIZE_ALARM_SML, 0b001, 0},
        {FISH_SIZE_ALARM_SML, 0b111, 2},  {FISH_SIZE_ALARM_SML, 0b000, -1},
    };
    for (const auto& c : cases) {
        for (SEMA s : semas) L_SEMA_SetPending(s);
        S_PESCAL_vInitialiseHistory(h.get());
        FISH_TARGET_LIST l = {};
        for (U8 size = 0; size < 3; size++)
            if (c[1] & (1 << size)) l.target[l.u8NumberOfTargets++] = makeFish(100 + 50 * size, size);
        // A fish already seen (linked) and a hidden one never sound.
        FISH_TARGET old = makeFish(400, 2);
        old.pPreviousInstance = &old;
        FISH_TARGET hidden = makeFish(500, 2);
        hidden.bIgnoreThisFish = TRUE;
        l.target[l.u8NumberOfTargets++] = old;
        l.target[l.u8NumberOfTargets++] = hidden;
        h->Items[0] = l;
        S_PESCAL_vCheckAlarm(h.get(), (FISH_SIZE_ALARM)c[0]);
        for (int s = 0; s < 3; s++)
            EXPECT_EQ(L_SEMA_GetWaitingTaskID(semas[s]), s == c[2] ? -lsSEMA_DONE : -lsSEMA_PENDING)
                << "alarm " << c[0] << " sizes " << c[1] << " semaphore " << s;
    }
    for (SEMA s : semas) L_SEMA_SetPending(s);
}

TEST_F(FishHistory, ScannedFishSoundTheAlarmOnceAndThenFollowTheirTrack) {
    FISH_TARGET_LIST accumulator = {};
    for (U32 column = 0; column < 3; column++) {
        ScriptedPing p(1, 16, 20.0f);
        p.fish(600 + column, 200);  // one large fish, sinking a sample per column
        FISH_TARGET_LIST fish;
        S_PESCAL_vScanForFish(&fish, &p.d, WATER_SALT_DEEP, 5);
        accumulator = {};
        S_PESCAL_vMergeFishTargetLists(&accumulator, &fish);
        L_SEMA_SetPending(SEMA_FISH_ALARM_LARGE);
        S_PESCAL_vAddFishTargetListToHistory(h.get(), &accumulator);
        S_PESCAL_vCheckAlarm(h.get(), FISH_SIZE_ALARM_L);
        EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_FISH_ALARM_LARGE),
                  column == 0 ? -lsSEMA_DONE : -lsSEMA_PENDING)
            << "column " << column;
    }
    L_SEMA_SetPending(SEMA_FISH_ALARM_LARGE);
    // Only the newest symbol of the track shows.
    EXPECT_TRUE(h->Items[1].target[0].bIgnoreThisFish);
    EXPECT_TRUE(h->Items[2].target[0].bIgnoreThisFish);
    EXPECT_FALSE(h->Items[3].target[0].bIgnoreThisFish);
    EXPECT_EQ(h->Items[3].target[0].u32DepthInSamples, 602u);
}

}  // namespace
