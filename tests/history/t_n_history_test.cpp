/*
 * Checks the answers the sonar history gives about views, panes, transducer and fishing mode, and
 * the geometry it works out for the flasher dial. Each test puts a view, a database value or a
 * global in place, calls one of the functions and compares its answer or the state it leaves. The
 * dial is read through g_sHistory, which the setup call overwrites, so an earlier result has to be
 * copied before the next call.
 */
#include "history/t_n_history.h"

#include <initializer_list>

#include "history/history_fixture.h"
#include "history/t_n_history_fishing.h"

namespace {

using history_test::HistoryTest;

bool in(S32 v, std::initializer_list<S32> list) {
    for (S32 x : list)
        if (x == v) return true;
    return false;
}

// The lists hold the numeric values of the views for which a predicate is true; a view missing
// from a list is expected to give false. Renumbering the view enum therefore means changing these
// lists as well.
TEST_F(HistoryTest, ViewPredicatesOverEveryView) {
    for (S32 v = SONAR_VIEW_PRIORITY; v <= CHART_PLUS_CHART_ICE_VIEW_PRIORITY; v++) {
        const LAYER_ID view = (LAYER_ID)v;
        EXPECT_EQ((bool)T_N_HISTORY_bIsNadrelImageViewWithoutSplit(view), in(v, {23, 26, 39, 40, 54, 59, 61}))
            << v;
        EXPECT_EQ((bool)T_N_HISTORY_bIsLatrelImageViewWithoutSplit(view), in(v, {24, 36, 39, 40, 61})) << v;
        EXPECT_EQ((bool)T_N_HISTORY_bIsSideOrDownView(view), in(v, {23, 24, 26, 36, 39, 40, 54, 56, 59, 61}))
            << v;
        EXPECT_EQ((bool)T_N_HISTORY_bIs2DiewWithoutSplit(view),
                  in(v, {21, 22, 26, 29, 30, 32, 53, 63, 68, 69, 70, 71, 72, 73, 76, 77}))
            << v;
    }
    // -3 is the current view, except for the side-or-down predicate.
    setView(NADRELIMAGING_VIEW_PRIORITY);
    EXPECT_TRUE(T_N_HISTORY_bIsNadrelImageViewWithoutSplit(UNKNOWN_VIEW));
    // View 23 is current and is in the side-or-down list, so FALSE here shows that UNKNOWN_VIEW
    // was not replaced by the current view.
    EXPECT_FALSE(T_N_HISTORY_bIsSideOrDownView(UNKNOWN_VIEW));
    EXPECT_TRUE(T_N_HISTORY_bGetNon360VKOrQuadViewLastVisited());
    EXPECT_FALSE(T_N_HISTORY_bIsVantrekDataEnabled());
}

TEST_F(HistoryTest, ImagingPanesOfTheCurrentView) {
    struct {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE pane;
        bool side, down;
    } cases[] = {
        {SONAR_SIDEVIEW, SPLIT_RIGHT_WINDOW, true, false},
        {NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false, true},
        {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true, false},
        {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false, true},
        {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, true, true},
        {NADRELIMAGING_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false, true},
        {NADRELIMAGING_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false, false},
        {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, false, true},
        {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false, false},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false, false},
    };
    for (auto c : cases) {
        // Both predicates take no argument, so view and pane have to be stored first. The same
        // view can answer differently for its left and right pane.
        setView(c.view, c.pane);
        EXPECT_EQ((bool)T_N_HISTORY_bInLatrelImageView(), c.side) << c.view << "/" << c.pane;
        EXPECT_EQ((bool)T_N_HISTORY_bInNadrelImageView(), c.down) << c.view << "/" << c.pane;
    }
}

TEST_F(HistoryTest, TransducerAndCompositeAccessors) {
    s_db_TransducerSelect = 0x125;
    // Only the low byte counts: 0x125 gives 0x25.
    EXPECT_EQ(T_N_HISTORY_u8CurrentTransducer(), 0x25);
    s_bCompositeWKMode = TRUE;
    EXPECT_TRUE(T_N_HISTORY_bGetCompositeWKMode());
}

TEST_F(HistoryTest, ResetBottomZoomFollowsTheBottomAgain) {
    s_bTrackBottomZoom = FALSE;
    T_N_HISTORY_vResetBottomZoom();
    EXPECT_TRUE(s_bTrackBottomZoom.load());
}

TEST_F(HistoryTest, FishingModeAnswers) {
    setU32("SICE", FALSE);
    T_N_HISTORY_vChangeToIceFishing();
    EXPECT_EQ(getU32("SICE"), (U32)TRUE);
    T_N_HISTORY_vFishingModeChangeCancel();
    // Cancelling does not put the earlier mode back: ice fishing, chosen just before, stays
    // stored.
    EXPECT_EQ(getU32("SICE"), (U32)TRUE);
    T_N_HISTORY_vChangeToOpenWater();
    EXPECT_EQ(getU32("SICE"), (U32)FALSE);
}

TEST_F(HistoryTest, FlasherDialFullAndHalf) {
    const CIRCULAR_FLASHER_DESCRIPTOR& d = g_sHistory.FlasherDescriptor;
    setView(SONAR_FLASHER_ICE_PRIORITY);
    T_N_HISTORY_vCircularFlasherSetup(TRUE);
    // A copy is needed because d refers to the live descriptor, which the next setup fills again.
    const CIRCULAR_FLASHER_DESCRIPTOR ice = d;
    T_N_HISTORY_vCircularFlasherSetup(FALSE);
    EXPECT_EQ(memcmp(&ice, &d, sizeof d), 0);
    EXPECT_EQ(d.CenterX, 400);
    EXPECT_EQ(d.TickMark[5].Start.x, 400);
    EXPECT_EQ(d.TickMark[5].Start.y, 107);

    setView(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW);
    T_N_HISTORY_vCircularFlasherSetup(TRUE);
    // In the left pane the ice argument moves the centre: 247 with TRUE, 236 with FALSE. On the
    // full window both gave 400.
    EXPECT_EQ(d.CenterX, 247);
    EXPECT_EQ(d.CenterY, 240);
    EXPECT_EQ(d.TickMark[0].Start.x, 248);
    EXPECT_EQ(d.TickMark[0].Start.y, 358);
    EXPECT_EQ(d.TickMark[0].Finish.x, 248);
    EXPECT_EQ(d.TickMark[7].Start.x, 281 - 152);
    EXPECT_EQ(d.TickMark[7].Justification, JUST_BOTTOM_CENTER);
    EXPECT_EQ(d.au32CircleRadii[2], 235u);
    EXPECT_EQ(d.au8LineThickness[1], 4);
    T_N_HISTORY_vCircularFlasherSetup(FALSE);
    EXPECT_EQ(d.CenterX, 236);
}

}  // namespace
