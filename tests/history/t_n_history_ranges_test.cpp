/*
 * Checks how depths in metres become displayed digits and sample numbers, and how the edges of the
 * main, zoom and side-scan windows are chosen. A test typically sets the depth, view and settings,
 * calls one range function and reads metres, digits, samples and redraw triggers back from the
 * windows. SetUp selects metres, so displayed digits are whole metres except in tests that change
 * the unit.
 */
#include "history/t_n_history_ranges.h"

#include "history/history_fixture.h"
#include "history/t_n_history.h"
#include "runtime/model.h"
#include "sonar/s_depth.h"

namespace {

using history_test::HistoryTest;

class Ranges : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        setUnits(U_METRES);
    }
    // The depth is rounded to a whole metre, 12.5 to 13, before the standard range is looked up.
    // The lookup is the program's own, so tests using this check which depth is fed to it and not
    // the ranges themselves. It holds for metres alone.
    static float standardLower(float deepestMetres) {
        const U32 digits = (U32)(deepestMetres + 0.5f);
        return (float)S_DEPTH_u16SelectDepthRange((U16)digits, U_METRES);
    }
};

TEST_F(Ranges, SampleRuleAndDigitsInEachUnit) {
    // (floor(d * 2e6 / 1463) + 13) / 26
    EXPECT_EQ(T_N_HISTORY_u32MetresToSamples(10.0f), 526u);
    // 220 m gives floor(300751.9) = 300751, plus 13 is 300764, and dividing by 26 leaves 11567.
    // The 13 is half the divisor, which rounds the quotient to the nearest whole sample.
    EXPECT_EQ(T_N_HISTORY_u32MetresToSamples(220.0f), 11567u);
    EXPECT_EQ(T_N_HISTORY_u32MetresToSamples(0.0f), 0u);
    // A negative depth has to stop at 0, as the result is unsigned.
    EXPECT_EQ(T_N_HISTORY_u32MetresToSamples(-3.0f), 0u);
    // Digits round to the nearest whole unit: 10 m is 32.8 feet and shows 33, or 5.47 fathoms and
    // shows 5, while 0.1 m is 0.33 feet and shows 0.
    struct {
        UNIT_TYPE units;
        float metres;
        U32 digits;
    } cases[] = {{U_METRES, 10.0f, 10}, {U_FEET, 10.0f, 33}, {U_FATHOMS, 10.0f, 5}, {U_FEET, 0.1f, 0}};
    for (auto c : cases) {
        setUnits(c.units);
        EXPECT_EQ(T_N_HISTORY_u32MetresToDigits(c.metres), c.digits) << c.units;
    }
}

TEST_F(Ranges, LowerRangeHoldsFiveSecondsThenShrinksStepByStep) {
    g_sHistory.fCurrentDepth = 30.0f;
    // The time is passed in as milliseconds, so the test needs no waiting. The first call takes
    // the 30 m depth at once.
    T_N_HISTORY_vAutoSelectLowerDepthRangeAt(1000);
    EXPECT_FLOAT_EQ(win(0).fLowerDisplayedMetres, standardLower(30.0f));
    EXPECT_FLOAT_EQ(s_fCurrentDisplayedLowerRange.load(), win(0).fLowerDisplayedMetres);
    // Cleared after the first range was set, so that the 1 read at the end belongs to the
    // shrinking below.
    setU32("CLDC", 0);

    g_sHistory.fCurrentDepth = 10.0f;
    // At 4000 and 6000 the old 30 m still holds, although the depth is now 10 m. The 20 m at 11000
    // is halfway between 30 and 10, and halving the remaining gap twice more, by way of 15, gives
    // the 12.5 at 21000.
    struct {
        U64 now;
        float deepest;
    } steps[] = {{4000, 30.0f}, {6000, 30.0f}, {11000, 20.0f}, {21000, 12.5f}};
    for (auto s : steps) {
        T_N_HISTORY_vAutoSelectLowerDepthRangeAt(s.now);
        EXPECT_FLOAT_EQ(g_sHistory.fDeepestDepth, s.deepest) << s.now;
        EXPECT_FLOAT_EQ(win(0).fLowerDisplayedMetres, standardLower(s.deepest)) << s.now;
    }
    EXPECT_EQ(getU32("CLDC"), 1u);  // the range changed on the way down
}

TEST_F(Ranges, RangeConversionSetsDigitsSamplesAndTriggers) {
    g_sHistory.CurrentView = NADRELIMAGING_PLUS_2D_VIEW_PRIORITY;
    win(0).fUpperDisplayedMetres = 0;
    win(0).fLowerDisplayedMetres = 10.0f;
    vCalculateDisplayedDepthRanges(FALSE);
    EXPECT_EQ(win(0).u32LowerDigits, 10u);
    EXPECT_EQ(win(0).u32LowerSample, 526u);
    EXPECT_EQ(win(1).u32LowerSample, 526u);  // the down-looking pane follows
    EXPECT_TRUE(win(0).bTriggerTotalScreenUpdate);
    EXPECT_TRUE(win(1).bTriggerTotalScreenUpdate);
    EXPECT_FLOAT_EQ(getFloat("CSLD"), 10.0f);

    win(0).bTriggerTotalScreenUpdate = FALSE;
    // With the trigger cleared and the range unchanged, FALSE must leave the window alone. The
    // TRUE further down forces the redraw although nothing has moved.
    vCalculateDisplayedDepthRanges(FALSE);  // nothing moved
    EXPECT_FALSE(win(0).bTriggerTotalScreenUpdate);
    vCalculateDisplayedDepthRanges(TRUE);
    EXPECT_TRUE(win(0).bTriggerTotalScreenUpdate);
}

TEST_F(Ranges, BottomTrackingZoomMovesOnlyOutsideItsBand) {
    win(0).fUpperDisplayedMetres = 0;
    win(0).fLowerDisplayedMetres = 40.0f;  // zoom level 0: 20 m high
    // The window is 20 m high, so the new upper edge is the depth minus a share of 20: 30 - 0.85 *
    // 20 = 13 and 39 - 0.65 * 20 = 26. For a depth of 5 the same rule gives -12, which is held at
    // 0, and the lower edge becomes 20.
    struct {
        float upperBefore, depth;
        U32 upper, lower;
    } cases[] = {
        {20.0f, 35.0f, 20, 40},  // bottom at 75 %: stays
        {20.0f, 30.0f, 13, 33},  // at 50 %: the bottom goes to 85 %
        {20.0f, 39.0f, 26, 46},  // at 95 %: the bottom goes to 65 %
        {0.0f, 5.0f, 0, 20},     // an upper edge above the surface stays at 0
    };
    for (auto c : cases) {
        // Each row sets its own starting edge, because the band is judged from the edge in force
        // before the call.
        g_sHistory.fUpperZoomDisplayedDepthMetres = c.upperBefore;
        g_sHistory.fCurrentDepth = c.depth;
        vSetupZoomRange(TRUE, 0);
        EXPECT_EQ(win(1).u32UpperDigits, c.upper) << c.depth;
        EXPECT_EQ(win(1).u32LowerDigits, c.lower) << c.depth;
        // The sample must belong to the whole digits on display, so that the label and the picture
        // end at the same depth.
        EXPECT_EQ(win(1).u32LowerSample, T_N_HISTORY_u32MetresToSamples((float)c.lower)) << c.depth;
        EXPECT_TRUE(win(1).bTriggerTotalScreenUpdate);
    }
}

TEST_F(Ranges, ManualZoomFollowsLevelChangesAndOffsets) {
    s_bTrackBottomZoom = FALSE;
    g_sHistory.fCurrentDepth = 12.0f;
    win(0).fLowerDisplayedMetres = 80.0f;  // level 1 (x4): 20 m high
    // With the last level differing from the current one, the call sees a level change and starts
    // from this stored edge: 30 plus a height of 20 gives 50. The depth of 12 m plays no part, as
    // bottom tracking is off.
    g_sHistory.u32OldUpperZoomDepthDigits = 30;
    g_sHistory.u32LastZoomLevel = 2;
    g_sHistory.SonarViewInfo.u32ZoomLevel = 1;
    vSetupZoomRange(FALSE, 0);
    EXPECT_EQ(win(1).u32UpperDigits, 30u);
    EXPECT_EQ(win(1).u32LowerDigits, 50u);
    EXPECT_EQ(g_sHistory.u32LastZoomLevel, 1u);

    // The level is now the same as last time, so just the offset acts: both edges move down by 5
    // and the height stays 20.
    vSetupZoomRange(FALSE, 5);
    EXPECT_EQ(win(1).u32UpperDigits, 35u);
    EXPECT_EQ(win(1).u32LowerDigits, 55u);
    // An offset above the surface stops at it instead of wrapping round.
    vSetupZoomRange(FALSE, -100);
    EXPECT_EQ(win(1).u32UpperDigits, 0u);
}

TEST_F(Ranges, BottomLockZoomIsMeasuredFromTheBottom) {
    g_sHistory.SonarViewInfo.bBottomLockZoom = TRUE;
    g_sHistory.SonarViewInfo.fBottomRange = 10.0f;
    g_sHistory.fCurrentDepth = 20.0f;
    vSetupZoomRange(FALSE, 0);
    // Heights count upwards from the bottom here, so the upper edge has the larger number, the 10
    // m bottom range.
    EXPECT_EQ(win(1).u32UpperDigits, 10u);
    EXPECT_EQ(win(1).u32UpperSample, 526u);
    // Sample 105 corresponds to the 2 m in fLowerDisplayedMetres: floor(2734.1) + 13 = 2747,
    // divided by 26. The digits still show 0, so for this edge they do not match the sample.
    EXPECT_EQ(win(1).u32LowerSample, 105u);
    EXPECT_EQ(win(1).u32LowerDigits, 0u);
    EXPECT_FLOAT_EQ(win(1).fLowerDisplayedMetres, 2.0f);
    EXPECT_FALSE(win(1).bManualDepthRange);
}

TEST_F(Ranges, NoDepthLeavesTheZoomWindowAlone) {
    // A depth of 0 counts as no depth. The markers 7 and 9 must survive even with tracking on and
    // an offset given.
    win(1).u32UpperDigits = 7;
    win(1).u32LowerDigits = 9;
    g_sHistory.fCurrentDepth = 0;
    vSetupZoomRange(TRUE, 3);
    EXPECT_EQ(win(1).u32UpperDigits, 7u);
    EXPECT_EQ(win(1).u32LowerDigits, 9u);
    EXPECT_FALSE(win(1).bTriggerTotalScreenUpdate);
}

TEST_F(Ranges, SideScanPanesTakeTheirOffsets) {
    g_sHistory.CurrentView = SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY;
    s_db_TransducerSelect = 26;
    // A range other than 0 is a manual one. The offsets have opposite signs, yet each shortens its
    // panes from 25 to 20 m, while windows 1, 2 and 5 keep the full range.
    setFloat("SSSR", 25.0f);
    setFloat("VKOR", -5.0f);
    setFloat("VKOL", 5.0f);
    vSetSideBeamRange();
    EXPECT_FLOAT_EQ(win(1).fLowerDisplayedMetres, 25.0f);
    EXPECT_FLOAT_EQ(win(2).fLowerDisplayedMetres, 25.0f);
    EXPECT_FLOAT_EQ(win(3).fLowerDisplayedMetres, 20.0f);
    EXPECT_FLOAT_EQ(win(4).fLowerDisplayedMetres, 20.0f);
    EXPECT_EQ(win(4).u32LowerDigits, 20u);
    EXPECT_FLOAT_EQ(win(5).fLowerDisplayedMetres, 25.0f);
    EXPECT_TRUE(win(1).bManualDepthRange);
    EXPECT_TRUE(win(3).bTriggerTotalScreenUpdate);
    // With a manual range set, the automatic one is published as 0.
    EXPECT_FLOAT_EQ(getFloat("CVKR"), 0.0f);
}

TEST_F(Ranges, AutomaticSideRangeFollowsDepthExceptOnTransducerSixteen) {
    g_sHistory.CurrentView = SONAR_SIDEVIEW;
    s_db_TransducerSelect = 26;
    // Zero selects the automatic range. It is five times the depth at 6 m and four times at 10 m,
    // but 50 feet at 2 m, where five times would be 33, and 240 feet at 30 m, where four times
    // would be 394.
    setFloat("SSSR", 0.0f);
    struct {
        U32 sideXducer;
        float depth;
        float feet;  // 0: no automatic range
    } cases[] = {{0, 2.0f, 50},
                 {0, 6.0f, 5 * 6.0f / 0.3048f},
                 {0, 10.0f, 4 * 10.0f / 0.3048f},
                 {0, 30.0f, 240},
                 {16, 6.0f, 0}};
    for (auto c : cases) {
        setU32("YST3", c.sideXducer);
        // A last depth far from any in the table makes each row count as a change of depth, so the
        // range is worked out afresh.
        g_sHistory.fLastDepth = -100;
        g_sHistory.fCurrentDepth = c.depth;
        vSetSideBeamRange();
        EXPECT_NEAR(getFloat("CVKR"), c.feet * 0.3048f, 0.01f) << c.depth;
        EXPECT_NEAR(win(1).fLowerDisplayedMetres, c.feet * 0.3048f, 0.01f) << c.depth;
    }
}

TEST_F(Ranges, AStoredDepthUnitThatIsNoDepthUnitFallsBack) {
    s_unitsDepth = 99;
    const UNIT_TYPE expect = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    // The fallback is also written to the database and the view settings, so all three agree on a
    // valid unit afterwards.
    EXPECT_EQ(T_N_HISTORY_eDepthUnits(), expect);
    EXPECT_EQ(getU32("SUDP"), (U32)expect);
    EXPECT_EQ(g_sHistory.SonarViewInfo.unitsDepth, expect);
    // The side-scan range no longer stops the unit on it.
    s_unitsDepth = 99;
    g_sHistory.CurrentView = SONAR_SIDEVIEW;
    s_db_TransducerSelect = 1;
    win(0).fLowerDisplayedMetres = 20.0f;
    vSetSideBeamRange();
    // With transducer 1 the side pane takes over the 20 m of window 0.
    EXPECT_FLOAT_EQ(win(1).fLowerDisplayedMetres, 20.0f);
}

TEST_F(Ranges, LowerRangeAccessorsFollowTheSettingOrTheAutomaticRange) {
    setUnits(U_FEET);
    // A setting other than 0 wins over the automatic range; 0 hands over to
    // s_fCurrentDisplayedLowerRange. In feet, 10 m is 32.8 and rounds to 33, and 30.48 m is 100.
    setFloat("SSLD", 10.0f);
    EXPECT_FLOAT_EQ(T_N_HISTORY_fGetLowerRangeForDisplay(), 10.0f);
    EXPECT_EQ(T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(), 33u);
    setFloat("SSLD", 0.0f);
    s_fCurrentDisplayedLowerRange = 30.48f;
    EXPECT_FLOAT_EQ(T_N_HISTORY_fGetLowerRangeForDisplay(), 30.48f);
    EXPECT_EQ(T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(), 100u);
    // This depth in feet does not fit a U32, so the result has to stop at the largest value.
    setFloat("SSLD", 3.0e38f);
    EXPECT_EQ(T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(), 0xFFFFFFFFu);
}

TEST_F(Ranges, ZoomAndCheckKeyPanes) {
    // The two answers differ where the pane shows a zoom or flasher: the check key works there and
    // the zoom key does not. In a split view the side decides, so a chart beside the 2D picture
    // accepts neither key.
    struct {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        bool zoom, check;
    } cases[] = {
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, true, true},
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, true},
        {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true, true},
        {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false, false},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW, true, true},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW, false, true},
        {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false, true},
        {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, false},
    };
    for (auto c : cases) {
        EXPECT_EQ(T_N_HISTORY_bIs2DZoomKeyView(c.view, c.split), c.zoom) << c.view << "/" << c.split;
        EXPECT_EQ(T_N_HISTORY_bIs2DCheckKeyView(c.view, c.split), c.check) << c.view << "/" << c.split;
    }
    // Unknown arguments stand for the view on display. The answer is TRUE because the right pane
    // of this view accepts the zoom key, as in the table.
    setView(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
    EXPECT_TRUE(T_N_HISTORY_bIs2DZoomKeyView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
}

}  // namespace
