/*
 * Checks how playback turns the scroll direction, empties the stored history and finds the time
 * stamps at the edge of the picture. fillHistory() plants marker values and expectEmptied() looks
 * at the same places, so the two must be changed together. Direction and end fill both go through
 * T_N_HISTORY_vSetReverseScroll, whose second argument says whether an end fill is running. Flags
 * outside g_sHistory carry that state from call to call, so SetUp and TearDown put them back.
 */
#include "history/t_n_history_playback.h"

#include <unistd.h>

#include "graphics/g_bmp.h"
#include "graphics/g_pixel.h"
#include "history/history_fixture.h"
#include "history/t_n_history_store.h"
#include "sonar/s_pescal.h"
#include "sonar/t_n_process_internal.h"
#include "view/t_view.h"

namespace {

using history_test::HistoryTest;

// The two colours must differ, or a picture that was never cleared would pass for an empty one.
constexpr COLOR kBackground = 0x0042;
constexpr COLOR kPicture = 0x7BEF;

class Playback : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        vInitializeAccumulators();
        // The bitmaps and column stores have to exist before fillHistory() runs, because it writes
        // pixels and columns into them.
        T_N_HISTORY_vCreateHistoryBitmaps();
        T_N_HISTORY_vInitColumnStores();
        g_sHistory.BackGroundColor = kBackground;
        S_PESCAL_vSetReverseScroll(FALSE);
        s_bEndFill = FALSE;
        s_bWaitEndFillDone = FALSE;
    }
    void TearDown() override {
        // These flags and the fish layer's direction are not part of g_sHistory, so they are put
        // back here before the base class cleans up.
        s_bEndFill = FALSE;
        s_bWaitEndFillDone = FALSE;
        S_PESCAL_vSetReverseScroll(FALSE);
        HistoryTest::TearDown();
    }
    // Pictures, stores, fish histories and accumulators that the reset must empty.
    static void fillHistory() {
        HISTORY_STATE& h = g_sHistory;
        for (U32 i = 0; i < SONAR_WINDOWS; i++) {
            G_BMP_vSet(win(i).ScreenHistory.pBmp, kPicture);
            win(i).ScreenHistory.u16NextFreeColumn = (U16)(100 + i);
            // Cleared so that a trigger found set later must come from the call under test.
            win(i).bTriggerTotalScreenUpdate = FALSE;
        }
        for (BEAM b = 0; b < STORED_BEAMS; b++) {
            FULL_SCREEN_TSU& s = h.TSUStore[b];
            s.u32NextFreeColumn = 300;
            s.u32ColumnsInUse = 300;
            // Column 17 and byte 5 stand for the whole store: a count, a time stamp and a data
            // byte are marked, so a reset that clears just the counters is noticed.
            s.aTsuStore[17].u32SamplesInStore = 99;
            s.aTsuStore[17].u32TimeStamp = 1234;
            s.aTsuStore[17].au8Data[5] = 0xAA;
            T_N_PROCESS_pAccumulator(b)->u32NumberOfSamples[0] = 400;
        }
        for (BEAM_INFO& bi : h.sBeamInfo) {
            // Both the index and the entry it points at are marked, since the reset must clear the
            // entries and not merely rewind the index.
            bi.FishHistory.u16IndexToMostRecentTargets = 33;
            bi.FishHistory.Items[33].u8NumberOfTargets = 2;
        }
    }
    static void expectEmptied() {
        HISTORY_STATE& h = g_sHistory;
        for (U32 i = 0; i < SONAR_WINDOWS; i++) {
            const BITMAP* bmp = win(i).ScreenHistory.pBmp;
            EXPECT_EQ(win(i).ScreenHistory.u16NextFreeColumn, 0) << "window " << i;
            EXPECT_TRUE(win(i).bTriggerTotalScreenUpdate) << "window " << i;
            // Six pixels per picture, at the left, middle and right of the top and bottom rows,
            // catch a clear that stops short of an edge.
            for (PIXEL x : {0, 400, 819})
                for (PIXEL y : {0, 479}) EXPECT_EQ(*G_PIXEL_pu16Physical(bmp, x, y), kBackground);
        }
        for (BEAM b = 0; b < STORED_BEAMS; b++) {
            const FULL_SCREEN_TSU& s = h.TSUStore[b];
            EXPECT_EQ(s.u32NextFreeColumn, 0u);
            EXPECT_EQ(s.u32ColumnsInUse, 0u);
            EXPECT_EQ(s.aTsuStore[17].u32SamplesInStore, 0u);
            EXPECT_EQ(s.aTsuStore[17].u32TimeStamp, 0u);
            EXPECT_EQ(s.aTsuStore[17].au8Data[5], 0);
            EXPECT_EQ(T_N_PROCESS_pAccumulator(b)->u32NumberOfSamples[0], 0u) << "beam " << (int)b;
        }
        for (const BEAM_INFO& bi : h.sBeamInfo) {
            EXPECT_EQ(bi.FishHistory.u16IndexToMostRecentTargets, 0);
            EXPECT_EQ(bi.FishHistory.Items[33].u8NumberOfTargets, 0);
        }
    }
};

TEST_F(Playback, DirectionOfEveryMode) {
    // Modes 0 to 17 from forward and from reverse: the named ones decide, the rest keep.
    const char* reverse = "..RRRR......R.....";
    // The position of a letter is the mode number: modes 2 to 5 and 12 reverse, modes 7 to 10 and
    // 13 go forward. Mode 0 has a dot in both strings, so it returns the direction it was given.
    // Both strings need one character per mode, so a longer loop needs longer strings.
    const char* forward = ".......FFFF..F....";
    for (U32 mode = 0; mode <= 17; mode++)
        for (BOOLEAN now : {FALSE, TRUE}) {
            const BOOLEAN expect = reverse[mode] == 'R' ? TRUE : forward[mode] == 'F' ? FALSE : now;
            EXPECT_EQ(T_N_HISTORY_bReverseScrollForMode(mode, now), expect)
                << "mode " << mode << " from " << (int)now;
        }
}

TEST_F(Playback, DirectionChangeTurnsFishEmptiesAccumulatorsAndRedraws) {
    fillHistory();
    // The second argument is FALSE, so this is a plain change of direction with no end fill. The
    // fish layer must follow g_sHistory.
    T_N_HISTORY_vSetReverseScroll(TRUE, FALSE);
    EXPECT_TRUE(g_sHistory.bReverseScroll);
    EXPECT_TRUE(S_PESCAL_bGetReverseScroll());
    for (U32 i = 0; i < SONAR_WINDOWS; i++) EXPECT_TRUE(win(i).bTriggerTotalScreenUpdate);
    EXPECT_EQ(T_N_PROCESS_pAccumulator(1)->u32NumberOfSamples[0], 0u);
    // The stores and pictures stay: only end fill empties them.
    EXPECT_EQ(g_sHistory.TSUStore[1].u32ColumnsInUse, 300u);
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, 100);

    // The same direction again does nothing.
    fillHistory();
    // The refill put the triggers back to FALSE and the count back to 400. Both survive, which
    // shows that the call returns without doing its work when the direction is unchanged.
    T_N_HISTORY_vSetReverseScroll(TRUE, FALSE);
    EXPECT_FALSE(win(0).bTriggerTotalScreenUpdate);
    EXPECT_EQ(T_N_PROCESS_pAccumulator(1)->u32NumberOfSamples[0], 400u);

    T_N_HISTORY_vSetReverseScroll(FALSE, FALSE);
    EXPECT_FALSE(g_sHistory.bReverseScroll);
    EXPECT_FALSE(S_PESCAL_bGetReverseScroll());
}

TEST_F(Playback, EndFillStartEmptiesHistoryAndItsEndRedraws) {
    g_sHistory.bReverseScroll = TRUE;  // already reversed: the fish layer is not told again
    fillHistory();
    // A value other than 0 is needed here, so that the 0 read after the start shows it was
    // cleared.
    setU32("CTCU", 555);
    T_N_HISTORY_vSetReverseScroll(TRUE, TRUE);
    EXPECT_TRUE(s_bEndFill);
    // SetUp left the fish layer scrolling forward, so FALSE here means that it was not told.
    EXPECT_FALSE(S_PESCAL_bGetReverseScroll());
    expectEmptied();
    EXPECT_EQ(getU32("CTCU"), 0u);

    // Starting it again changes nothing.
    fillHistory();
    // History gathered since the first start must survive, so a repeated start may not empty the
    // stores again: the 300 columns remain.
    T_N_HISTORY_vSetReverseScroll(TRUE, TRUE);
    EXPECT_EQ(g_sHistory.TSUStore[0].u32ColumnsInUse, 300u);

    // Set by hand to show that ending the fill clears the wait flag along with s_bEndFill.
    s_bWaitEndFillDone = TRUE;
    for (U32 i = 0; i < SONAR_WINDOWS; i++) win(i).bTriggerTotalScreenUpdate = FALSE;
    T_N_HISTORY_vSetReverseScroll(TRUE, FALSE);
    EXPECT_FALSE(s_bEndFill);
    EXPECT_FALSE(s_bWaitEndFillDone);
    for (U32 i = 0; i < SONAR_WINDOWS; i++) EXPECT_TRUE(win(i).bTriggerTotalScreenUpdate);
    EXPECT_EQ(g_sHistory.TSUStore[0].u32ColumnsInUse, 300u);  // the fill stays to be drawn
}

TEST_F(Playback, PrepareEmptiesEveryStorePictureAndFishHistory) {
    fillHistory();
    T_N_HISTORY_vPrepareForPlayback();
    expectEmptied();
}

TEST_F(Playback, PrepareSkipsWhatDoesNotExistYet) {
    // Without pictures or stores the preparation has to pass over them, yet it still asks for the
    // redraw of window 0.
    T_N_HISTORY_vResetState();  // no bitmaps, no stores bound
    T_N_HISTORY_vPrepareForPlayback();
    EXPECT_TRUE(win(0).bTriggerTotalScreenUpdate);
}

TEST_F(Playback, EdgeTimeStampsOfEachBeam) {
    struct Case {
        U32 next;
        BOOLEAN reverse;
        U32 column;
    };
    // Forward, the edge is the column before the next free one: 400 gives 399, and 0 wraps to 819.
    // In reverse it is the column after: 400 gives 401, and 819 wraps to 0.
    const Case cases[] = {{0, FALSE, 819}, {1, FALSE, 0},    {400, FALSE, 399}, {819, FALSE, 818},
                          {0, TRUE, 1},    {400, TRUE, 401}, {818, TRUE, 819},  {819, TRUE, 0}};
    for (const Case& c : cases) {
        for (BEAM b = 0; b < STORED_BEAMS; b++) {
            FULL_SCREEN_TSU& s = g_sHistory.TSUStore[b];
            s.u32NextFreeColumn = c.next;
            // The stamp names its beam and column: beam 2, column 399 holds 30399. A stamp taken
            // from the wrong store or column therefore cannot match.
            for (U32 i = 0; i < TSU_STORE_COLUMNS; i++) s.aTsuStore[i].u32TimeStamp = (b + 1) * 10000 + i;
        }
        U32 stamps[5] = {};
        T_N_HISTORY_vLookupColumnPingTimeStamps(c.reverse, stamps);
        for (BEAM b = 0; b < STORED_BEAMS; b++)
            EXPECT_EQ(stamps[b], (b + 1) * 10000 + c.column)
                << "next " << c.next << " reverse " << (int)c.reverse;
    }
}

TEST_F(Playback, LeavingPlaybackScrollsForwardAgain) {
    // Each value here differs from its state after leaving, so a field that the call forgets is
    // noticed.
    g_sHistory.bReverseScroll = TRUE;
    g_sHistory.u32ReadBeamPingMask = 0x13;
    s_bEndFill = TRUE;
    s_bWaitEndFillDone = TRUE;
    s_u32OldPlaybackMode = PLAYBACK_MODE_REVERSE;
    S_PESCAL_vSetReverseScroll(TRUE);
    T_N_HISTORY_vLeavePlayback();
    EXPECT_FALSE(g_sHistory.bReverseScroll);
    EXPECT_EQ(g_sHistory.u32ReadBeamPingMask, 0u);
    EXPECT_FALSE(s_bEndFill);
    EXPECT_FALSE(s_bWaitEndFillDone);
    EXPECT_EQ(s_u32OldPlaybackMode, (U32)PLAYBACK_MODE_FORWARD);
    EXPECT_FALSE(S_PESCAL_bGetReverseScroll());
}

using PlaybackDeathTest = Playback;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(PlaybackDeathTest, EdgeTimeStampsWithoutAStoreAreFatal) {
    tessix_test::TempDir dir;  // the fatal record goes to the data directory
    // The variable is set before EXPECT_EXIT so that the child process inherits it and writes its
    // record where the parent looks.
    setenv("TESSIX_CWD", dir.path().c_str(), 1);
    g_sHistory.sBeamInfo[3].pTSUStore = nullptr;
    U32 stamps[5];
    // The lookup runs in a child process that must end with exit code 10. A single beam without a
    // store, here beam 3, is enough to make it fatal.
    EXPECT_EXIT(T_N_HISTORY_vLookupColumnPingTimeStamps(FALSE, stamps), ::testing::ExitedWithCode(10), "");
    EXPECT_EQ(access((dir.path() + "/FATAL.LOG").c_str(), F_OK), 0);
}

}  // namespace
