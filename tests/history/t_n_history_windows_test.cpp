/*
 * Checks how a view is turned into sonar windows: the beam a window shows, its pixels per column,
 * the beam for real-time data and the windows that the beam records point at. The tests create the
 * history bitmaps, store the side, split and view settings, call vSetupSonarWindows and read the
 * result from g_sHistory. That state outlives a setup, so some tests run it twice or plant an old
 * pointer to see what is replaced. Others cover the ring shapes, the scroll direction and the
 * range handed to a second window.
 */
#include "history/t_n_history_windows.h"

#include <vector>

#include "history/history_fixture.h"

namespace {

using history_test::HistoryTest;

// One row of the table: the view and selected beam go in, the rest is what the setup should
// produce. Windows and beams that a row leaves out are still checked, and are expected to have no
// beam or no pMain.
struct WindowCase {
    LAYER_ID view;
    BEAM sel;
    // beam and pixels per column of windows 0..6 (255: none)
    std::vector<std::pair<BEAM, U32>> windows;
    BEAM rts;
    // beam -> window index of pMain (-1: none)
    std::vector<std::pair<BEAM, int>> mains;
};

class WindowTable : public HistoryTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTable, AssignsWindowsBeamsAndRealTimeBeam) {
    const WindowCase& c = GetParam();
    // The bitmaps have to exist before the setup, which reshapes them to suit the windows.
    T_N_HISTORY_vCreateHistoryBitmaps();
    g_sHistory.beamSelect = c.sel;
    setU32("SSWV", SIDE_BEAM_BOTH);
    setU32("SSWU", SIDE_BEAM_LEFT);
    setU32("SSWL", SIDE_BEAM_RIGHT);
    setU32("SZS2", 50);
    setView(c.view);
    // Stale pointers of an earlier view must go.
    g_sHistory.sBeamInfo[4].pMain = &win(6);
    vSetupSonarWindows();
    for (U32 i = 0; i < SONAR_WINDOWS; i++) {
        // Rows list only the leading windows; for the rest, up to SONAR_WINDOWS, NO_BEAM is
        // expected, so a window left over from another view would fail.
        const auto expect = i < c.windows.size() ? c.windows[i] : std::make_pair(NO_BEAM, 0u);
        EXPECT_EQ(win(i).Beam, expect.first) << "window " << i;
        // The height is compared only where a beam is expected, so the 0 beside N in the rows is a
        // filler.
        if (expect.first != NO_BEAM) {
            EXPECT_EQ(win(i).u32HistoryHeight, expect.second) << "window " << i;
        }
    }
    EXPECT_EQ(g_sHistory.SonarViewInfo.RTSBeam, c.rts);
    EXPECT_EQ(getU32("CSRB"), c.rts);
    for (BEAM b = 0; b < HISTORY_BEAMS; b++) {
        int expect = -1;
        for (auto [beam, w] : c.mains) {
            if (beam == b) expect = w;
        }
        const SONAR_WINDOW* p = g_sHistory.sBeamInfo[b].pMain;
        // Subtracting the address of window 0 turns the pointer into an index; this relies on the
        // windows lying in one array.
        EXPECT_EQ(p ? (int)(p - &win(0)) : -1, expect) << "beam " << (int)b;
    }
}

constexpr BEAM N = NO_BEAM;

// In the side views the height runs across the screen, so windows 1 and 2 share its width: 398 and
// 400 of 800 pixels. In view 36 windows 4 and 5 carry beams 3 and 2 again at the full 800.
INSTANTIATE_TEST_SUITE_P(
    Views, WindowTable,
    ::testing::Values(
        WindowCase{SONAR_VIEW_PRIORITY, 1, {{1, 480}}, 1, {{1, 0}}},
        WindowCase{SONAR_ICE_VIEW_PRIORITY, 0, {{0, 480}}, 0, {{0, 0}}},
        // The combined 2D picture shows in window 0; the real-time column is the 200 kHz beam's.
        WindowCase{SONAR_VIEW_PRIORITY, 5, {{5, 480}}, 1, {{5, 0}}},
        WindowCase{NADRELIMAGING_VIEW_PRIORITY, 1, {{6, 480}}, 6, {{6, 0}}},
        WindowCase{SONAR_SIDEVIEW, 1, {{1, 240}, {2, 398}, {3, 400}}, N, {{1, 0}, {2, 1}, {3, 2}}},
        WindowCase{NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, 0, {{0, 480}, {6, 480}}, 0, {{0, 0}, {6, 1}}},
        // The right pane of an 800-pixel view split at 50 % is 396 pixels wide.
        WindowCase{
            SONAR_SIDESCAN_PLUS_2D_PRIORITY, 1, {{1, 480}, {2, 197}, {3, 198}}, 1, {{1, 0}, {2, 1}, {3, 2}}},
        WindowCase{SONAR_ZOOM_VIEW_PRIORITY, 1, {{1, 480}, {1, 480}}, 1, {{1, 0}}},
        WindowCase{SONAR_DUAL_BEAM_VIEW_PRIORITY, 0, {{1, 480}, {0, 480}}, N, {{1, 0}, {0, 1}}},
        WindowCase{SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                   1,
                   {{1, 480}, {2, 399}, {3, 400}, {N, 0}, {3, 800}, {2, 800}, {N, 0}},
                   N,
                   {{1, 0}, {2, 1}, {3, 2}}},
        WindowCase{CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, 1, {{6, 480}}, N, {{6, 0}}},
        WindowCase{CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY,
                   1,
                   {{1, 240}, {N, 0}, {N, 0}, {6, 240}},
                   N,
                   {{1, 0}, {6, 3}}},
        // A chart-only view has no sonar window.
        WindowCase{CHART_VIEW_PRIORITY, 1, {}, N, {}}));

// With only the right side shown, window 1 loses its beam in both views. The plain side view also
// clears beam 2's pMain, while view 36 leaves it on window 1, so there a non-null pMain does not
// prove that its window is in use.
TEST_F(HistoryTest, SideViewDropsTheHiddenSideButViewThirtySixKeepsItsPointer) {
    T_N_HISTORY_vCreateHistoryBitmaps();
    setU32("SSWV", SIDE_BEAM_RIGHT);
    setView(SONAR_SIDEVIEW);
    vSetupSonarWindows();
    EXPECT_EQ(win(1).Beam, NO_BEAM);
    EXPECT_EQ(g_sHistory.sBeamInfo[2].pMain, nullptr);
    // The side left on screen gets the whole 800 pixels instead of 400.
    EXPECT_EQ(win(2).u32HistoryHeight, 800u);

    setView(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
    vSetupSonarWindows();
    EXPECT_EQ(win(1).Beam, NO_BEAM);
    EXPECT_EQ(g_sHistory.sBeamInfo[2].pMain, &win(1));
    EXPECT_EQ(g_sHistory.sBeamInfo[2].pUpperMain, &win(5));
    EXPECT_EQ(g_sHistory.sBeamInfo[3].pLowerMain, &win(4));
}

// The column takes 160 of 800 pixels, so one side alone gets 640. With both shown they get 318 and
// 320, and a hidden side's window keeps that same half.
TEST_F(HistoryTest, SideExtentsNarrowWithTheDataBoxColumn) {
    T_N_HISTORY_vCreateHistoryBitmaps();
    g_sHistory.eDataBoxOption = DATA_BOXES_ON;
    g_sHistory.bAnyDataBoxOn = TRUE;
    g_sHistory.bVKDataBoxColumn = TRUE;
    struct {
        U32 side;
        U32 left, right;
    } cases[] = {{SIDE_BEAM_LEFT, 640, 320}, {SIDE_BEAM_RIGHT, 318, 640}, {SIDE_BEAM_BOTH, 318, 320}};
    setView(SONAR_SIDEVIEW);
    for (auto c : cases) {
        setU32("SSWV", c.side);
        vSetupSonarWindows();
        EXPECT_EQ(win(1).u32HistoryHeight, c.left) << c.side;
        EXPECT_EQ(win(2).u32HistoryHeight, c.right) << c.side;
    }
}

// Reading a setting of 7 does two things: it returns the default and writes it back to the
// database, as the second fetch shows. The setup afterwards works from the repaired values, which
// give beam 2 in window 1 and beam 3 in window 2.
TEST_F(HistoryTest, SideBeamViewOutOfRangeFallsBackToItsDefault) {
    T_N_HISTORY_vCreateHistoryBitmaps();
    struct {
        const char* key;
        U32 def;
    } keys[] = {{"SSWV", 3}, {"SSWU", 1}, {"SSWL", 2}};
    setView(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
    for (auto k : keys) {
        H_DATABASE_bUpdateValueU32(history_test::fourcc(k.key), 7, P_NORMAL);
        EXPECT_EQ(T_N_HISTORY_u32SideBeamView(history_test::fourcc(k.key)), k.def) << k.key;
        U32 stored = 0;
        H_DATABASE_bFetchU32(history_test::fourcc(k.key), &stored);
        EXPECT_EQ(stored, k.def) << k.key;
    }
    vSetupSonarWindows();
    EXPECT_EQ(win(1).Beam, 2);
    EXPECT_EQ(win(2).Beam, 3);
}

// A vertically scrolling window swaps the two sides of its bitmap: 800 by 480 becomes 480 by 800,
// with the clip top at 800 - 1 = 799. The ring runs along the wide side, so its length falls to
// 480 columns. Window 0 shows a 2D beam and keeps its shape.
TEST_F(HistoryTest, RingsAreReshapedForVerticalAndHorizontalWindows) {
    T_N_HISTORY_vCreateHistoryBitmaps();
    setView(SONAR_SIDEVIEW);
    setU32("SSWV", SIDE_BEAM_BOTH);
    vSetupSonarWindows();
    EXPECT_EQ(win(0).ScreenHistory.pBmp->pixels_wide, 800);
    EXPECT_EQ(win(0).ScreenHistory.pBmp->pixels_high, 480);
    EXPECT_EQ(win(1).ScreenHistory.pBmp->pixels_wide, 480);
    EXPECT_EQ(win(1).ScreenHistory.pBmp->pixels_high, 800);
    EXPECT_EQ(win(1).ScreenHistory.pBmp->s32ClipTop, 799);
    EXPECT_TRUE(win(1).bVerticalScroll);
    EXPECT_EQ(T_N_HISTORY_u32RingLength(&win(1).ScreenHistory), 480u);
}

// The pane counts as well as the view: with side scan beside 2D, the right pane scrolls vertically
// and the left does not.
TEST_F(HistoryTest, VerticalScrollingPanes) {
    struct {
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
        bool vertical;
    } cases[] = {
        {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, true},
        {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true},
        {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_RIGHT_WINDOW, true},
        {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW, false},
        {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, true},
        {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, false},
        {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, true},
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, false},
    };
    for (auto c : cases)
        EXPECT_EQ(bVerticalScrollingWindow(c.view, c.split), c.vertical) << c.view << "/" << c.split;
}

TEST_F(HistoryTest, SplitRangeGoesToTheSecondTwoDimensionalWindow) {
    win(0).u32UpperDigits = 3;
    win(0).u32LowerDigits = 60;
    win(0).bManualDepthRange = TRUE;
    for (auto [view, target] : {std::pair{SONAR_DUAL_BEAM_VIEW_PRIORITY, 1u},
                                std::pair{CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, 3u}}) {
        T_N_HISTORY_vResetState();
        // Window 0 is filled again after the reset, so the copy starts from these values whatever
        // the reset leaves behind.
        win(0).u32UpperDigits = 3;
        win(0).u32LowerDigits = 60;
        win(0).bManualDepthRange = TRUE;
        // The view is set directly in g_sHistory, with no window setup, so the target window can
        // only get its range from the call below.
        g_sHistory.CurrentView = view;
        vSetSplitSonarRange();
        EXPECT_EQ(win(target).u32LowerDigits, 60u) << view;
        EXPECT_TRUE(win(target).bManualDepthRange) << view;
    }
}

}  // namespace
