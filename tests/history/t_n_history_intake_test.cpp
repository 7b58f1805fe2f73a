/*
 * Checks how accumulated pings become history columns, which are stored per beam and also drawn
 * into the ring bitmap of a window that shows the beam. A case usually sets up window 0 with show,
 * writes a ping straight into the beam's accumulator, calls T_N_HISTORY_vAddColumns, and then
 * reads the store and the ring back. An active cursor, playback without pinging and a reverse end
 * fill each change that path. The state is global, so the fixture sets the flags before each case
 * and clears them afterwards. The depth lookback and the depth to row conversion are called
 * directly.
 */
#include "history/t_n_history_intake.h"

#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_pixel.h"
#include "history/history_fixture.h"
#include "history/t_n_history_palette.h"
#include "history/t_n_history_windows.h"
#include "runtime/system_state.h"
#include "sonar/t_n_process_internal.h"
#include "storage/t_mmc.h"
#include "view/t_view.h"

namespace {

using history_test::HistoryTest;

// These three colours have the top bit clear, while the grey scale table filled in SetUp sets it
// for each level. A pixel of 0x80C0 can therefore only be sample level 0xC0, and kUntouched shows
// that no column was drawn there.
constexpr COLOR kUntouched = 0x1234;
constexpr COLOR kTrace = 0x7777;
constexpr COLOR kBackground = 0x0001;

class Intake : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        g_u32SpeedOfSoundInWater = 1463;
        vInitializeAccumulators();
        T_N_HISTORY_vCreateHistoryBitmaps();
        T_N_HISTORY_vInitColumnStores();
        g_sHistory.BackGroundColor = kBackground;
        g_sHistory.bDrawDepthLine = FALSE;
        // The bottom trace takes its colour from entry 32, so this makes its rows recognisable in
        // the ring.
        gCOLOR_pcolColorTable[32] = kTrace;
        GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
        for (U32 v = 0; v < 256; v++) t.acColor[v] = (COLOR)(0x8000 | v);
        t.ePostProcessMode = POST_PROCESS_NONE;
        s_bCursorActive = FALSE;
        s_bEndFill = FALSE;
        s_bWaitEndFillDone = FALSE;
    }
    void TearDown() override {
        // These flags outlive the fixture object. A cursor flag left set would make a later test
        // of another fixture lose its pings.
        s_bCursorActive = FALSE;
        s_bEndFill = FALSE;
        s_bWaitEndFillDone = FALSE;
        HistoryTest::TearDown();
    }
    // Window 0 shows `beam` over samples [upper, lower) in manual range, its ring pre-filled.
    SONAR_WINDOW& show(BEAM beam, U32 upper, U32 lower) {
        g_sHistory.beamSelect = beam;
        setView(SONAR_VIEW_PRIORITY);
        vSetupSonarWindows();
        SONAR_WINDOW& w = win(0);
        w.bManualDepthRange = TRUE;
        // The range has to be in place before the first column is added. From 0 to 480 gives 480
        // samples on 480 rows, so a row number equals a sample number; from 11400 to 11880, row i
        // shows sample 11400 + i.
        w.u32UpperSample = upper;
        w.u32LowerSample = lower;
        G_BMP_vSet(w.ScreenHistory.pBmp, kUntouched);
        return w;
    }
    // One accumulated ping of `samples` samples of `level`, with `echo` over the 5 samples from `at`.
    static void ping(BEAM b, U32 samples, U8 level, float depth, U32 at = 0, U8 echo = 0) {
        RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(b);
        // The samples and their count must go into the same buffer, the one u8Use selects. Callers
        // must keep both samples and at + 5 within that buffer; an echo level of 0 means no echo.
        const U8 u = a->u8Use;
        std::fill(a->pu8Data[u], a->pu8Data[u] + samples, level);
        if (echo) std::fill(a->pu8Data[u] + at, a->pu8Data[u] + at + 5, echo);
        a->u32NumberOfSamples[u] = samples;
        a->fDepthMetres = depth;
    }
    static COLOR ring(U32 w, U32 x, U32 rowFromTop) {
        return *G_PIXEL_pu16Physical(win(w).ScreenHistory.pBmp, (PIXEL)x, (PIXEL)rowFromTop);
    }
    static FULL_SCREEN_TSU& store(BEAM b) { return g_sHistory.TSUStore[b]; }
};

TEST_F(Intake, ColumnReachesStoreAndRingWithEchoAndBottomTrace) {
    SONAR_WINDOW& w = show(1, 0, 480);  // one sample per row
    g_sHistory.bDrawDepthLine = TRUE;
    g_sHistory.sBeamInfo[1].bPinging = TRUE;
    ping(1, 480, 0x10, 5.0f, 100, 0xC0);
    // The first argument is the number of columns to add and the second is the beam.
    T_N_HISTORY_vAddColumns(1, 1, 1);

    EXPECT_EQ(store(1).u32NextFreeColumn, 1u);
    EXPECT_EQ(store(1).u32ColumnsInUse, 1u);
    const TSU_STORE_COLUMN& c = store(1).aTsuStore[0];
    EXPECT_FLOAT_EQ(c.fDepthMetres, 5.0f);
    ASSERT_EQ(c.u32SamplesInStore, 480u);
    EXPECT_EQ(c.au8Data[102], 0xC0);

    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 1);
    // The echo covers samples 100 to 104, so row 102 lies in its middle. Rows 50 and 110 lie
    // outside it and keep the base level 0x10.
    EXPECT_EQ(ring(0, 0, 102), 0x80C0);  // the fish echo where it was placed
    EXPECT_EQ(ring(0, 0, 50), 0x8010);
    EXPECT_EQ(ring(0, 0, 110), 0x8010);
    const U32 bottom = T_N_HISTORY_u32MetresToSamples(5.0f);  // row of the bottom: one sample per row
    // The trace is three rows thick and ends on the bottom row itself. The rows just outside it
    // are checked too, so a shift by one row fails.
    for (U32 r = bottom - 2; r <= bottom; r++) EXPECT_EQ(ring(0, 0, r), kTrace) << r;
    EXPECT_EQ(ring(0, 0, bottom + 1), 0x8010);
    EXPECT_EQ(ring(0, 0, bottom - 3), 0x8010);
    EXPECT_EQ(ring(0, 1, 102), kUntouched);
}

struct NoDataCase {
    const char* name;
    BOOLEAN bPinging;
    BOOLEAN bPlayback;
    bool bRepeat;  // else blanked
};

// A column without a new ping repeats the previous one, except in playback while the beam is not
// pinging, when it is blanked. The four cases cover each combination of the two flags.
class IntakeNoData : public Intake, public ::testing::WithParamInterface<NoDataCase> {};

TEST_P(IntakeNoData, RepeatsWhilePingingElseBlanksInPlayback) {
    const NoDataCase& k = GetParam();
    show(1, 0, 480);
    g_sHistory.sBeamInfo[1].bPinging = k.bPinging;
    if (k.bPlayback) setU32("CCST", STATE_PLAYBACK);
    ping(1, 480, 0x20, 7.0f, 10, 0x90);
    T_N_HISTORY_vAddColumns(2, 1, 1);  // the second column finds no new ping
    EXPECT_EQ(store(1).u32NextFreeColumn, 2u);
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, 2);
    const TSU_STORE_COLUMN& second = store(1).aTsuStore[1];
    if (k.bRepeat) {
        EXPECT_EQ(ring(0, 1, 12), 0x8090);
        EXPECT_EQ(ring(0, 1, 30), 0x8020);
        // The repeated column carries the depth only while the beam is pinging. Otherwise the
        // picture is repeated but the depth is stored as 0.
        EXPECT_FLOAT_EQ(second.fDepthMetres, k.bPinging ? 7.0f : 0.0f);
    } else {
        EXPECT_EQ(ring(0, 0, 12), 0x8090);
        EXPECT_EQ(ring(0, 1, 12), kBackground);
        EXPECT_EQ(ring(0, 1, 400), kBackground);
        EXPECT_EQ(second.u32SamplesInStore, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IntakeNoData,
                         ::testing::Values(NoDataCase{"LivePinging", TRUE, FALSE, true},
                                           NoDataCase{"LiveNotPinging", FALSE, FALSE, true},
                                           NoDataCase{"PlaybackPinging", TRUE, TRUE, true},
                                           NoDataCase{"PlaybackNotPinging", FALSE, TRUE, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Intake, CursorDiscardsPingsAndDrawsNothing) {
    show(1, 0, 480);
    s_bCursorActive = TRUE;
    ping(1, 480, 0x30, 5.0f);
    ping(0, 480, 0x30, 5.0f);
    T_N_HISTORY_vAddColumns(3, 1, 1);
    EXPECT_EQ(store(1).u32NextFreeColumn, 0u);
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, 0);
    EXPECT_EQ(ring(0, 0, 5), kUntouched);
    // Columns were requested for beam 1 alone, yet beam 0 must lose its ping as well. Adding the
    // counts of both buffers covers whichever one u8Use had selected.
    for (BEAM b : {0, 1}) {
        const RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(b);
        EXPECT_EQ(a->u32NumberOfSamples[0] + a->u32NumberOfSamples[1], 0u) << (int)b;
    }
}

TEST_F(Intake, BeamInNoWindowStillFillsItsStore) {
    show(1, 0, 480);
    ping(4, 300, 0x40, 3.0f);
    T_N_HISTORY_vAddColumns(1, 4, 1);
    EXPECT_EQ(store(4).u32NextFreeColumn, 1u);
    EXPECT_FLOAT_EQ(store(4).aTsuStore[0].fDepthMetres, 3.0f);
    EXPECT_EQ(store(4).aTsuStore[0].u32SamplesInStore, 300u);
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, 0);
    // Beams beyond the stores are skipped.
    T_N_HISTORY_vAddColumns(1, 7, 1);
    EXPECT_EQ(T_N_HISTORY_u32ColumnsAdded(7), 0u);
}

TEST_F(Intake, PingPairGivesOneCombinedColumnOverlaidInBeamOrder) {
    s_db_TransducerSelect = 1;
    T_N_HISTORY_vSetupBeamBlending();
    // Deep enough that the 200 kHz beam stops feeding the picture partway down.
    SONAR_WINDOW& w = show(BEAM_COMBINED_2D, 11400, 11880);
    ping(0, 12000, 0x40, 0.0f);
    ping(1, 12000, 0x90, 0.0f);
    // Each beam fills its own store, but the pair shares one ring column: the ring has advanced by
    // one after both calls, not by two.
    T_N_HISTORY_vAddColumns(1, 0, 1);
    T_N_HISTORY_vAddColumns(1, 1, 1);
    EXPECT_EQ(w.ScreenHistory.u16NextFreeColumn, 1);
    EXPECT_EQ(store(0).u32NextFreeColumn, 1u);
    EXPECT_EQ(store(1).u32NextFreeColumn, 1u);
    const U32 limit = T_N_HISTORY_u32Blend200LimitSample();
    for (U32 i = 0; i < 480; i += 7) {
        // Above the limit sample the level 0x90 of beam 1 covers beam 0; from the limit on, the
        // 0x40 of beam 0 shows.
        const COLOR expect = 11400 + i < limit ? 0x8090 : 0x8040;
        ASSERT_EQ(ring(0, 0, i), expect) << "row " << i;
    }
    EXPECT_EQ(ring(0, 1, 0), kUntouched);
}

TEST_F(Intake, ReverseEndFillPublishesCountdownAndPausesAtTheEnd) {
    show(1, 0, 480);
    setU32("CCST", STATE_PLAYBACK);
    g_sHistory.bReverseScroll = TRUE;
    s_bEndFill = TRUE;
    // The reverse fill steps this index down, so one column takes it from 3 to 2.
    store(1).u32NextFreeColumn = 3;
    T_MMC_vSetSaveStatus(BUSY_ENDFILL);
    setU32("CPSP", 0);
    const U16 ringNext = win(0).ScreenHistory.u16NextFreeColumn;
    T_N_HISTORY_vAddColumns(1, 1, 1);  // the fill goes into the store, backwards, and is not drawn
    EXPECT_EQ(store(1).u32NextFreeColumn, 2u);
    EXPECT_EQ(store(1).u32ColumnsInUse, 1u);
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, ringNext);
    EXPECT_EQ(ring(0, ringNext, 0), kUntouched);
    EXPECT_EQ(getU32("CTCU"), 817u);
    EXPECT_EQ(getU32("CPSP"), 0u);
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL);
    T_N_HISTORY_vAddColumns(1, 1, 1);
    // The second column brings the count to 818, which is where playback is paused at the end and
    // the save status changes. At 817 both were still as set above.
    EXPECT_EQ(getU32("CTCU"), 818u);
    EXPECT_EQ(getU32("CPSP"), (U32)PLAYBACK_MODE_PAUSED_END);
    EXPECT_EQ(T_MMC_eSaveStatus(), BUSY_ENDFILL_DONE) << "the card message moves on";
    EXPECT_TRUE(s_bWaitEndFillDone);
    // From then on columns are skipped.
    setU32("CTCU", 5);
    T_N_HISTORY_vAddColumns(1, 1, 1);
    EXPECT_EQ(getU32("CTCU"), 5u);
    // SetUp in this fixture does not set this flag, so the case puts it back itself.
    g_sHistory.bReverseScroll = FALSE;
}

TEST_F(Intake, LookbackTakesTheNewestEarlierDepth) {
    struct Case {
        float depths[5];  // columns n-1 .. n-5
        float expect;
    };
    const Case cases[] = {
        {{4, 3, 2, 1, 9}, 4},
        {{0, 0, 2, 1, 9}, 2},
        {{0, 0, 0, 0, 9}, 9},
        {{0, 0, 0, 0, 0}, 0},
    };
    for (const Case& k : cases) {
        FULL_SCREEN_TSU& s = store(1);
        s.u32NextFreeColumn = 2;           // wraps below 0
        s.aTsuStore[2].fDepthMetres = 77;  // the column being filled is never looked at
        // Adding TSU_STORE_COLUMNS before subtracting keeps the unsigned index from going below
        // zero. The five columns looked at are 1, 0 and then the last three of the store. A depth
        // of 0 counts as no depth, so {0, 0, 2, 1, 9} gives 2.
        for (U32 i = 0; i < 5; i++)
            s.aTsuStore[(2 + TSU_STORE_COLUMNS - 1 - i) % TSU_STORE_COLUMNS].fDepthMetres = k.depths[i];
        EXPECT_FLOAT_EQ(fLookbackForDepth(&s, 5), k.expect);
    }
}

TEST_F(Intake, DepthToPixelClampsAndRounds) {
    SONAR_WINDOW w{};
    w.fUpperDisplayedMetres = 2;
    w.fLowerDisplayedMetres = 12;
    const struct {
        float d;
        U32 row;
    } cases[] = {{1, 0}, {2, 0}, {7, 240}, {12, 480}, {12.01f, 480}, {2.01f, 0}, {2.02f, 1}};
    for (auto k : cases) EXPECT_EQ(u32DepthToPixel(&w, k.d, 480), k.row) << k.d;
}

}  // namespace
