/*
 * Checks how the history module reacts to changed database keys: the state each key alters, the
 * windows marked for redraw or resampling, and the values written back to the database. The
 * Settings tests hand a key straight to the reaction code through the fixture, after choosing the
 * view and any earlier values it depends on, and then read module globals. The RunningHistory test
 * starts the real history task instead, so keys arrive through its mailbox and each change must be
 * flushed before it is checked. Both groups share g_sHistory and file-level statics, so markers
 * and flags are set or cleared before the step they are meant to prove.
 */
#include "history/t_n_history_react.h"

#include <functional>

#include "fixtures/test_clock.h"
#include "graphics/g_pixel.h"
#include "history/react_fixture.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_keys.h"
#include "history/t_n_history_playback.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_renderdigits.h"
#include "history/t_n_history_task.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_process.h"
#include "sonar/t_n_process_internal.h"

namespace {

using history_test::ReactTest;

using Settings = ReactTest;

// One key, its value, the view it arrives in, and what it must change.
struct KeyCase {
    const char* key;
    DB_DATA_TYPE value;
    // The same key can react differently by view: "SDBW" redraws and resamples in the
    // NADRELIMAGING view but does neither in SONAR_VIEW_PRIORITY, so a row is only complete with
    // its view.
    LAYER_ID view;
    // False is the strict claim that no window at all is redrawn, not merely that some were left
    // out.
    bool redrawAll;
    bool resample;
    // Evaluated after the notice. Rows that return true unconditionally have no state to compare
    // and rest on the redraw and resample columns alone.
    std::function<bool()> effect;
};

TEST_F(Settings, EachWindowKeyChangesItsStateAndAsksForItsRedraw) {
    // A reference, not a copy, so the lambdas that capture it see the view info as it stands after
    // each notice.
    const SONAR_VIEW_INFO& v = g_sHistory.SonarViewInfo;
    const KeyCase cases[] = {
        {"SSZW", DB_dbFromU32(150), SONAR_VIEW_PRIORITY, true, false,
         [] { return s_u32UnZoomedWidth == 150; }},
        {"SSRW", DB_dbFromU32(40), SONAR_VIEW_PRIORITY, true, false, [&] { return v.u32RTSWidth == 40; }},
        {"SZRW", DB_dbFromU32(50), SONAR_VIEW_PRIORITY, true, false,
         [] { return s_u32SonarZoomRtsWidth == 50; }},
        {"SSRT", DB_dbFromFloat(2.5f), SONAR_VIEW_PRIORITY, true, false,
         [] { return s_fRtsWidthMultiplier == 2.5f; }},
        {"SZRT", DB_dbFromFloat(1.5f), SONAR_VIEW_PRIORITY, true, false,
         [] { return s_fZoomViewRtsWidthMultiplier == 1.5f; }},
        {"SSRF", DB_dbFromU32(67), SONAR_VIEW_PRIORITY, true, false, [] { return s_u32FlasherRTS == 67; }},
        {"SFRW", DB_dbFromU32(70), SONAR_VIEW_PRIORITY, true, false,
         [] { return s_u32SonarFlasherZoomRtsWidth == 70; }},
        {"SFRT", DB_dbFromFloat(0.5f), SONAR_VIEW_PRIORITY, true, false,
         [] { return s_fFlasherZoomViewRtsWidthMultiplier == 0.5f; }},
        {"VKRO", DB_dbFromU32(1), SONAR_SIDEVIEW, true, false,
         [] { return g_sHistory.bVKDataBoxColumn == TRUE; }},
        {"SZC4", DB_dbFromU32(40), SONAR_VIEW_PRIORITY, true, false,
         [] { return g_sHistory.WkZoomWin.bForceUpdate == TRUE; }},
        {"CSCH", DB_dbFromU32(300), CHART_PLUS_2D_VIEW_PRIORITY, true, true,
         [] { return db_u32ComboViewSonarWindowHeight == 300; }},
        {"CSCW", DB_dbFromU32(350), SONAR_VIEW_PRIORITY, false, false,
         [] { return db_u32ComboViewSonarWindowWidth == 350; }},
        {"SDBW", DB_dbFromU32(1), NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, true, true, [] { return true; }},
        {"SDBW", DB_dbFromU32(1), SONAR_VIEW_PRIORITY, false, false, [] { return true; }},
        {"SSQL", DB_dbFromU32(2), SONAR_SIDEVIEW_AND_DOWN, true, true,
         [&] { return v.eQuadLayout == QUAD_LAYOUT_3_PANE_FLAT; }},
        {"SSQL", DB_dbFromU32(3), SONAR_VIEW_PRIORITY, false, false,
         [&] { return v.eQuadLayout == QUAD_LAYOUT_3_PANE_SLANTED; }},
        {"SSDL", DB_dbFromU32(5), SONAR_VIEW_PRIORITY, false, false,
         [&] { return v.u32DepthLines == 5 && g_sHistory.WkZoomWin.bForceUpdate; }},
        {"SSSP", DB_dbFromU32(7), SONAR_VIEW_PRIORITY, false, false, [&] { return v.u32ChartSpeed == 7; }},
        {"SSCI", DB_dbFromU32(1), SONAR_VIEW_PRIORITY, false, false,
         [&] { return v.bColorIntensityBar == TRUE; }},
        {"SSFI", DB_dbFromU32(1), SONAR_VIEW_PRIORITY, false, false, [&] { return v.bPescal == TRUE; }},
        {"SSTO", DB_dbFromU32(1), SONAR_VIEW_PRIORITY, false, false,
         [] { return s_bTemperatureOverlay == TRUE; }},
        {"SSFA", DB_dbFromU32(2), SONAR_VIEW_PRIORITY, false, false, [] { return s_FishAlarmSize == 2; }},
        {"SSZB", DB_dbFromS32(-5), SONAR_VIEW_PRIORITY, false, false, [] { return s_s32ZoomBias == -5; }},
        {"CSPD", DB_dbFromFloat(12.0f), SONAR_VIEW_PRIORITY, false, false,
         [] { return fCurrentPingDepthMetres == 12.0f; }},
        {"SSSV", DB_dbFromU32(0), SONAR_VIEW_PRIORITY, true, false,
         [] { return g_sHistory.beamSelect == 0 && win(0).Beam == 0; }},
        {"SZWK", DB_dbFromU32(3), SONAR_VIEW_PRIORITY, false, false, [] { return s_u32MaxWK == 3; }},
        {"SLNG", DB_dbFromU32(4), SONAR_VIEW_PRIORITY, false, false,
         [] { return s_u32OldLang == 4 && s_bWkEnhanceModeNeedsInit && s_bSweepEnhanceModeNeedsInit; }},
        {"SCHS", DB_dbFromU32(4), SONAR_VIEW_PRIORITY, false, false, [] { return true; }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Rows must not inherit from one another. "CSCH" leaves a resample request behind, for
        // example, while the "CSCW" row after it expects none.
        T_N_HISTORY_vResetReactState();
        // Lowered by hand because the "SZC4" and "SSDL" rows pass on this flag being raised; a
        // value left over from an earlier row would satisfy them without any reaction.
        g_sHistory.WkZoomWin.bForceUpdate = FALSE;
        inView(c.view);
        notify(history_test::fourcc(c.key), c.value);
        EXPECT_TRUE(c.effect());
        EXPECT_EQ(allRedrawn(), c.redrawAll);
        if (!c.redrawAll) {
            // A negative allRedrawn() would also accept a redraw of just some windows, so the rows
            // that expect no redraw are held to this stronger check.
            EXPECT_TRUE(noneRedrawn());
        }
        EXPECT_EQ((bool)g_sHistory.bForceResample, c.resample);
    }
}

// Stored values that pick a table entry fall back to the default when outside the table.
TEST_F(Settings, OutOfRangeTableIndicesFallBackToTheDefault) {
    struct Case {
        const char* key;
        U32 value;
        // Widens every setting to U32, whether it is an enum, a plain field or an atomic, so that
        // one comparison serves all rows.
        std::function<U32()> read;
        U32 expected;
    } cases[] = {
        {"SSQL", 9, [] { return (U32)g_sHistory.SonarViewInfo.eQuadLayout; }, QUAD_LAYOUT_HORIZONTAL},
        {"SSZL", 4, [] { return g_sHistory.SonarViewInfo.u32ZoomLevel; }, 0},
        {"SSFA", 200, [] { return s_FishAlarmSize.load(); }, 0},
        {"SSSV", 77, [] { return (U32)g_sHistory.beamSelect; }, 1},
        {"SDBO", 5, [] { return (U32)g_sHistory.eDataBoxOption; }, DATA_BOXES_OFF},
    };
    // The zoom view gives window 1 a beam of its own, which lets the check after the loop see the
    // "SSSV" fallback reach a window as well as beamSelect.
    inView(SONAR_ZOOM_VIEW_PRIORITY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        notify(history_test::fourcc(c.key), DB_dbFromU32(c.value));
        EXPECT_EQ(c.read(), c.expected);
    }
    EXPECT_EQ(win(1).Beam, 1);  // the beam select fell back to the 200 kHz beam, not past the table
}

TEST_F(Settings, LowerRangeIsManualOrAutomaticAndPushesTheUpperRangeAway) {
    setUnits(U_METRES);
    // The unit notice sets the smallest allowed span between upper and lower range, 3 m for
    // metres. The pushes below are all worked out from that span.
    notifyU32("SUDP", U_METRES);
    EXPECT_FLOAT_EQ(g_sHistory.SonarViewInfo.fMinDepthRangeDifference, 3.0f);
    inView(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY);

    // Stored first, because the lower-range notice compares itself with the upper range already in
    // the database. 20 - 18 = 2 m is under the 3 m span, so the upper range moves to 20 - 3 = 17.
    setFloat("SSUD", 18.0f);
    notifyFloat("SSLD", 20.0f);
    EXPECT_TRUE(win(0).bManualDepthRange);
    EXPECT_FLOAT_EQ(win(0).fLowerDisplayedMetres, 20.0f);
    EXPECT_FLOAT_EQ(getFloat("SSUD"), 17.0f);
    EXPECT_TRUE(win(1).bManualDepthRange);  // the down-looking pane follows
    EXPECT_FLOAT_EQ(win(1).fLowerDisplayedMetres, 20.0f);
    EXPECT_EQ(win(0).u32LowerDigits, 20u);

    // 2 - 3 would give -1 m, which is clamped to 0.
    notifyFloat("SSLD", 2.0f);  // never pushed above the surface
    EXPECT_FLOAT_EQ(getFloat("SSUD"), 0.0f);

    // The automatic range is derived from the current depth, so a depth has to be there before the
    // 0 arrives. The check below only asks that the bottom at 7 m fits in the window, not for a
    // particular scale.
    g_sHistory.fCurrentDepth = 7.0f;
    notifyFloat("SSLD", 0.0f);  // automatic
    EXPECT_FALSE(win(0).bManualDepthRange);
    EXPECT_FALSE(win(1).bManualDepthRange);
    EXPECT_GT(win(0).fLowerDisplayedMetres, 7.0f);
}

TEST_F(Settings, UpperRangeTooCloseToAManualLowerRangePushesItDown) {
    setUnits(U_METRES);
    notifyU32("SUDP", U_METRES);
    inView(SONAR_DUAL_BEAM_VIEW_PRIORITY);
    // Makes the lower range manual. The 9 m upper range that follows leaves only 1 m, so this time
    // the lower range gives way, to 9 + 3 = 12 m, in the window and in the database alike.
    notifyFloat("SSLD", 10.0f);
    notifyFloat("SSUD", 9.0f);
    EXPECT_FLOAT_EQ(win(0).fUpperDisplayedMetres, 9.0f);
    EXPECT_FLOAT_EQ(win(0).fLowerDisplayedMetres, 12.0f);
    EXPECT_FLOAT_EQ(getFloat("SSLD"), 12.0f);
    EXPECT_EQ(win(0).u32UpperDigits, 9u);
    EXPECT_EQ(win(1).u32LowerDigits, 12u);  // the second 2D pane takes the range
    // In a zoom view the upper range of window 0 stays at the surface.
    inView(SONAR_ZOOM_VIEW_PRIORITY);
    // 4 m would be accepted as an upper range in the previous view; here it must not reach window
    // 0.
    notifyFloat("SSUD", 4.0f);
    EXPECT_FLOAT_EQ(win(0).fUpperDisplayedMetres, 0.0f);
}

TEST_F(Settings, UnitsWaterAndDistanceKeys) {
    const struct {
        U32 unit;
        float minSpan;
    } units[] = {{U_METRES, 3.0f}, {U_FEET, 3.048f}, {U_FATHOMS, 3.6576f}};
    for (const auto& u : units) {
        notifyU32("SUDP", u.unit);
        EXPECT_EQ((U32)g_sHistory.SonarViewInfo.unitsDepth, u.unit);
        // The span is a round figure in each unit, held in metres: 3 m, 10 ft = 3.048 m, and 2
        // fathoms = 12 ft = 3.6576 m.
        EXPECT_NEAR(g_sHistory.SonarViewInfo.fMinDepthRangeDifference, u.minSpan, 1e-4);
    }
    // A stored unit that is none of the three is replaced, not fatal.
    changeU32("SUDP", 99);
    // The replacement depends on the model, and it must appear both in the view info and in the
    // stored key, so that the bad value does not come back on the next read.
    const U32 def = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    EXPECT_EQ((U32)g_sHistory.SonarViewInfo.unitsDepth, def);
    EXPECT_EQ(getU32("SUDP"), def);

    notifyU32("SSWA", 1);
    EXPECT_EQ(g_u32SpeedOfSoundInWater.load(), 1500u);
    notifyU32("SSWA", 0);
    EXPECT_EQ(g_u32SpeedOfSoundInWater.load(), 1463u);

    const struct {
        U32 distance, shortUnit;
    } distances[] = {
        {U_STAT_MILES, U_FEET}, {U_KM, U_METRES}, {U_NAUT_MILES_FT, U_FEET}, {U_NAUT_MILES_M, U_METRES}};
    for (const auto& d : distances) {
        // Cleared on each pass, since neighbouring rows could otherwise pass on the unit written
        // by the row before.
        setU32("SUSD", 0);
        notifyU32("SUDS", d.distance);
        EXPECT_EQ(getU32("SUSD"), d.shortUnit);
        EXPECT_EQ(s_eShortDistanceUnit.load(), d.shortUnit);
    }
    // A distance value without a matching short unit must leave "SUSD" alone, which shows as the 0
    // stored here surviving.
    setU32("SUSD", 0);
    notifyU32("SUDS", 1);
    EXPECT_EQ(getU32("SUSD"), 0u);
}

TEST_F(Settings, TransducerSelectionResetsChirpOnlyOnAChange) {
    inView(SONAR_VIEW_PRIORITY);
    // The first notice (start-up, after the settings set the local transducer) takes the
    // selection without resetting anything.
    s_u32LocalTransducer = 15;
    // A marker: a chirp reset would overwrite this 1, so finding it unchanged proves that no reset
    // took place.
    setU32("SCLL", 1);
    notifyU32("SSTS", 15);
    EXPECT_EQ(getU32("SCLL"), 1u);
    EXPECT_EQ(s_db_TransducerSelect.load(), 15u);
    EXPECT_EQ(getU32("SUST"), 15u);
    EXPECT_EQ(getU32("SZWK"), 1u);
    EXPECT_EQ(getU32("YZWK"), 1u);
    EXPECT_TRUE(allRedrawn());
    EXPECT_TRUE(g_sHistory.bForceResample);
    EXPECT_TRUE(viewWoken());

    // Drops the redraw requests of the first notice, so that the check below can only be met by
    // the second one.
    clearFlags();
    notifyU32("SSTS", 15);  // the same again: tables and redraw, no chirp reset
    EXPECT_EQ(getU32("SCLL"), 1u);
    EXPECT_TRUE(allRedrawn());

    // Each number differs from the selection before it, so every pass counts as a change. 19
    // selects beam 0, while 21 and 30 select beam 1.
    const struct { U32 transducer, beamSelect; } changes[] = {{19, 0}, {21, 1}, {30, 1}};
    for (const auto& c : changes) {
        setU32("SCLL", 1);
        // 9 is neither of the expected beams, so reading 0 or 1 afterwards proves that the notice
        // wrote the key.
        setU32("SSSV", 9);
        notifyU32("SSTS", c.transducer);
        EXPECT_EQ(getU32("SSSV"), c.beamSelect);
        EXPECT_TRUE(s_bLocalTransducerChange);
        EXPECT_EQ(s_u32LocalTransducer, c.transducer);
    }
    EXPECT_TRUE(s_bTransducerWarning == FALSE);  // 30 is outside 19-25
    // 22 differs from the 30 before it and lies inside 19-25, so this one notice has to load the
    // chirp defaults and raise the warning.
    notifyU32("SSTS", 22);
    EXPECT_EQ(getU32("SCLL"), 40u);  // the defaults of the new transducer's bands
    EXPECT_TRUE(s_bTransducerWarning);
}

TEST_F(Settings, LeavingPlaybackScrollsForwardAgainAndRedraws) {
    // Playback has to be entered through a notice first, because the cleanup belongs to the
    // transition out of it, not to the normal-run state as such.
    notifyU32("CCST", STATE_PLAYBACK);
    g_sHistory.bReverseScroll = TRUE;
    g_sHistory.u32ReadBeamPingMask = 7;
    s_bEndFill = TRUE;
    s_bWaitEndFillDone = TRUE;
    s_u32OldPlaybackMode = 4;
    // Entering playback may have asked for redraws of its own; they are dropped so that only
    // leaving it is measured.
    clearFlags();
    notifyU32("CCST", STATE_NORMAL_RUN);
    EXPECT_FALSE(g_sHistory.bReverseScroll);
    EXPECT_EQ(g_sHistory.u32ReadBeamPingMask, 0u);
    EXPECT_FALSE(s_bEndFill);
    EXPECT_FALSE(s_bWaitEndFillDone);
    EXPECT_EQ(s_u32OldPlaybackMode.load(), 8u);
    EXPECT_TRUE(allRedrawn());
    EXPECT_TRUE(viewWoken());
    // Another state change outside playback redraws nothing.
    clearFlags();
    notifyU32("CCST", STATE_SIMULATION);
    EXPECT_TRUE(noneRedrawn());
    // Expectations do not stop the test, so both flags are lowered explicitly and stay down for
    // later tests even if a check above failed.
    s_bEndFill = FALSE;
    s_bWaitEndFillDone = FALSE;
}

TEST_F(Settings, IceModeRestoresDefaultsAndAsksThePingTaskToRestart) {
    tessix_test::TestClock clock;  // the defaults take a pause of the unit's time
    notifyU32("CCST", STATE_NORMAL_RUN);
    // 9 is a marker for the restored default, 0, and the cleared "CSIC" below shows whether the
    // ping task was asked to restart.
    setU32("YST2", 9);
    setU32("CSIC", 0);
    changeU32("SICE", 1);
    EXPECT_TRUE(g_sHistory.bFlasherICEOn);
    EXPECT_EQ(getU32("YST2"), 0u);
    EXPECT_EQ(getU32("SSSV"), 1u);
    EXPECT_EQ(getU32("SCFT"), 13u);
    EXPECT_EQ(getU32("SSTS"), S_TRANSDUCER_u32GetDefaultTransducer());
    EXPECT_EQ(getU32("CSIC"), 1u);
    // Cleared again, because the first change left it at 1 and a repeated request could not be
    // told from the old one.
    setU32("CSIC", 0);
    changeU32("SICE", 1);  // unchanged: nothing
    EXPECT_EQ(getU32("CSIC"), 0u);
    // At the point of sale the mode changes without the restart.
    notifyU32("CCST", STATE_POINT_OF_SALE);
    // The marker has to survive this time: at the point of sale the ice flag follows the key, but
    // neither the defaults nor the restart request are written.
    setU32("YST2", 9);
    changeU32("SICE", 0);
    EXPECT_FALSE(g_sHistory.bFlasherICEOn);
    EXPECT_EQ(getU32("CSIC"), 0u);
    EXPECT_EQ(getU32("YST2"), 9u);
}

TEST_F(Settings, DataBoxesNarrowTheWindowsOnlyWhenOn) {
    inView(SONAR_SIDEVIEW);
    // With 0 here only the "SIS" boxes count. All ten box keys are then emptied, so that a single
    // box decides the flag in each step.
    setU32("INIP", 0);
    for (const char* k : {"SIS1", "SIS2", "SIS3", "SIS4", "SIS5", "SC50", "SC51", "SC52", "SC53", "SC54"})
        H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 0, P_NORMAL);
    setU32("SIS3", 5);
    notifyU32("SIS3", 5);  // option off: not looked at
    EXPECT_FALSE(g_sHistory.bAnyDataBoxOn);
    // Switching the option on evaluates the boxes already stored, so the 5 left in "SIS3" raises
    // the flag without a new notice for that box.
    notifyU32("SDBO", DATA_BOXES_ON);
    EXPECT_TRUE(g_sHistory.bAnyDataBoxOn);
    EXPECT_TRUE(allRedrawn());
    EXPECT_TRUE(viewWoken());

    clearFlags();
    // Empties the last filled box. The flag falls, and since the window width depends on it,
    // everything is redrawn.
    changeU32("SIS3", 0);
    EXPECT_FALSE(g_sHistory.bAnyDataBoxOn);
    EXPECT_TRUE(allRedrawn());
    clearFlags();
    changeU32("SIS1", 0);  // no change of the flag: nothing redrawn
    EXPECT_TRUE(noneRedrawn());
    // With "INIP" the imaging boxes count.
    setU32("INIP", 1);
    changeU32("SC52", 3);
    EXPECT_TRUE(g_sHistory.bAnyDataBoxOn);
}

TEST_F(Settings, AccessoryLinksAddTheVirtualRemoteOnceBothAreThere) {
    // One link alone is not enough. The second adds the virtual remote, and losing either one,
    // here "IPUF", takes it away again.
    notifyU32("IPUF", 1);
    EXPECT_FALSE(g_sHistory.bVirtualRemoteSelectAdded);
    notifyU32("SOFC", 1);
    EXPECT_TRUE(g_sHistory.bVirtualRemoteSelectAdded);
    notifyU32("IPUF", 0);
    EXPECT_FALSE(g_sHistory.bVirtualRemoteSelectAdded);
    notifyU32("OFBT", 2);
    EXPECT_EQ(s_u32VtConnected.load(), 2u);
}

TEST_F(Settings, SonarSwitchAndBeamMaskFollowThePingList) {
    notifyU32("SSEN", 0);
    EXPECT_FALSE(T_N_HISTORY_bSonarEnabled());
    notifyU32("SSEN", 1);
    EXPECT_TRUE(T_N_HISTORY_bSonarEnabled());
    changeU32("CCST", STATE_PLAYBACK);
    // 0x5 is binary 101, and bit i stands for sBeamInfo[i]: beams 0 and 2 ping, beam 1 does not.
    notifyU32("CSBP", 0x5);
    EXPECT_TRUE(g_sHistory.sBeamInfo[0].bPinging);
    EXPECT_FALSE(g_sHistory.sBeamInfo[1].bPinging);
    EXPECT_TRUE(g_sHistory.sBeamInfo[2].bPinging);
}

}  // namespace

namespace running {

using history_test::ReactTest;

// The history task runs; keys reach it through its subscriptions, columns arrive in between.
class RunningHistory : public ReactTest {
protected:
    void start(LAYER_ID view) {
        vInitializeAccumulators();
        setView(view);
        setU32("CCST", STATE_NORMAL_RUN);
        // Distinct colours for the 2D levels, so that a change of colour table shows in the ring.
        COLOR levels[32];
        for (U32 i = 0; i < 32; i++) levels[i] = (COLOR)(0x1000 + i);
        COLOR_vSetColorTableSection(0, 32, levels);
        // Set after setView(), so the task starts with no current view and has to take up the
        // requested one itself.
        g_sHistory.CurrentView = NO_VIEW_PRIORITY;
        // The mailbox gets its semaphore before the task runs, so that the task can wait on it
        // from its first pass.
        L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
        // ASSERT_EQ returns from the function on failure, which is why start() has to return void.
        ASSERT_EQ(L_TASK_Start(HISTORYTASK), lsSUCCESS);
        // Holds the test back until the semaphore is posted; only then are keys written and
        // subscriptions added.
        L_SEMA_Wait(SEMA_TNHIST_WAIT);
        for (const char* k : {"TVUE", "TPNG", "TSNR"})
            H_DATABASE_bUpdateValueU32(history_test::fourcc(k), 1, P_NORMAL);
        // These are exactly the keys the test below changes while the task runs. A new step that
        // changes another key needs its subscription too, or the task may never hear of it.
        for (const char* k : {"SSS2", "CVEW", "SSLD", "SSUD", "SUDP", "LSTS", "SSEN", "SSSV", "SSWF", "SSBV"})
            H_DATABASE_bRegisterForDataWithConditions(history_test::fourcc(k), M_HISTORY, TRUE, FALSE, FALSE);
        flush();
    }
    // The task stops reading the history records before the fixture resets them.
    void TearDown() override {
        auto* m = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
        m->Cmd = CMD_ID_SHUTDOWN;
        // Waits for the message to be dealt with before it is freed and before the base class
        // resets the records the task reads.
        L_MBOX_SendWait(M_HISTORY, &m->msghdr, MSG_PRIORITY_NORMAL, SEMA_USER_TEST);
        H_MEMORY_vFree(m);
        ReactTest::TearDown();
    }
    // Settings are handled in another task, so a flush belongs between storing a key and checking
    // its effect; without it the check would race the task.
    static void flush() { history_test::vSettleHistoryTask(); }
    // One column of beam 1 with every sample at u8Echo, as the process task hands it over; the
    // colour it left in the ring of window 0.
    static COLOR addColumn(U8 u8Echo) {
        // The samples go into the buffer that u8Use currently selects, and the count is stored at
        // the same index, so that data and length describe the same column.
        RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(1);
        std::fill(a->pu8Data[a->u8Use], a->pu8Data[a->u8Use] + 20000, u8Echo);
        a->u32NumberOfSamples[a->u8Use] = 20000;
        T_N_HISTORY_vAddColumns(1, 1, 1);
        const SONAR_HISTORY& r = win(0).ScreenHistory;
        // Every sample is equal, so one row can stand for the whole column. The result only
        // reflects u8Echo while window 0 shows beam 1; otherwise the newest column is an older
        // one.
        return *G_PIXEL_pu16Physical(r.pBmp, T_N_HISTORY_u32NewestColumn(&r), 100);
    }
};

TEST_F(RunningHistory, DisplaySettingsChangeThePictureWhileColumnsArrive) {
    start(SONAR_VIEW_PRIORITY);
    // A depth line crossing the sampled row would change the colour that addColumn() returns.
    g_sHistory.bDrawDepthLine = FALSE;
    setU32("SUDP", U_METRES);
    setFloat("SSLD", 10.0f);
    setU32("SSS2", 10);
    flush();
    EXPECT_TRUE(win(0).bManualDepthRange);
    EXPECT_EQ(win(0).u32LowerDigits, 10u);
    const COLOR weak = addColumn(0x30);

    setU32("SSS2", 20);  // more sensitive: the same echo is drawn stronger
    flush();
    EXPECT_TRUE(allRedrawn());
    const COLOR strong = addColumn(0x30);
    EXPECT_NE(strong, weak);
    // A second column with the same echo must match the first, which shows that the difference
    // from the weak one comes from the setting and not from column to column.
    EXPECT_EQ(addColumn(0x30), strong);

    setU32("SSBV", POST_PROCESS_WHITE_LINE);
    setU32("SSWF", 40);
    flush();
    EXPECT_EQ(g_sHistory.StandardBeamGrayScaleTable.ePostProcessMode, POST_PROCESS_WHITE_LINE);

    setFloat("SSUD", 8.5f);  // too close to the manual lower range: the lower range moves down
    flush();
    // 8.5 is shown rounded up to 9, while the range itself stays exact: 8.5 + 3 = 11.5 m for the
    // lower limit.
    EXPECT_EQ(win(0).u32UpperDigits, 9u);
    EXPECT_FLOAT_EQ(getFloat("SSLD"), 11.5f);
    addColumn(0x30);

    setU32("SSSV", 0);  // the low-frequency beam takes window 0
    flush();
    EXPECT_EQ(win(0).Beam, 0);
    EXPECT_TRUE(g_sHistory.sBeamInfo[0].bPinging);
    // The ring's write position tells whether a column was added, which a colour comparison could
    // not show for equal echoes.
    const U32 before = win(0).ScreenHistory.u16NextFreeColumn;
    addColumn(0x30);  // beam 1 is no longer shown in window 0
    EXPECT_EQ(win(0).ScreenHistory.u16NextFreeColumn, before);
    // Not flushed on its own; the flush after the view change covers both keys, and beam 1 is back
    // in window 0 by then.
    setU32("SSSV", 1);

    setU32("CVEW", SONAR_DUAL_BEAM_VIEW_PRIORITY);
    flush();
    EXPECT_EQ(g_sHistory.CurrentView, SONAR_DUAL_BEAM_VIEW_PRIORITY);
    EXPECT_EQ(win(0).Beam, 1);
    EXPECT_EQ(win(1).Beam, 0);
    EXPECT_EQ(win(1).u32LowerDigits, win(0).u32LowerDigits);
    EXPECT_FALSE(bRtsWindowUpdateable);
    addColumn(0x30);

    setU32("LSTS", 15);
    flush();
    // Only the start of the delay is checked. The timer is stopped right after, so that it cannot
    // expire in the middle of the remaining steps.
    EXPECT_EQ(s_pTransducerSelectionDelay->u8TimerState.load(), TMRST_CYCLING);
    L_TIMER_Stop(s_pTransducerSelectionDelay);

    setU32("SSEN", 0);
    flush();
    EXPECT_FALSE(T_N_HISTORY_bSonarEnabled());
    setU32("SSEN", 1);
    flush();
    EXPECT_TRUE(T_N_HISTORY_bSonarEnabled());
}

}  // namespace running
