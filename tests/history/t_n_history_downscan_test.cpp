/*
 * Renders down-looking sonar pictures onto a page bitmap and compares pixels with the ring columns
 * they should come from. The expected colour is computed from window, column and row, and
 * expectColumn() turns an age into a column. A test sets the view up first, then builds a window
 * specification and calls one of three renderers: full screen, split pane or stacked pane. Several
 * tests also read the cursor window afterwards, since drawing leaves it set to the area that takes
 * the cursor.
 */
#include "history/t_n_history_downscan.h"

#include "history/imaging_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_labels.h"
#include "history/t_n_history_overlays.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_view.h"

namespace {

using history_test::ImagingTest;
using history_test::ringColour;

class DownScan : public ImagingTest {
protected:
    void SetUp() override {
        ImagingTest::SetUp();
        setU32("SSTO", 0);
        g_sHistory.bSonarDoNotDisplayScale = TRUE;  // keeps the pictures bare where tests look
        g_sHistory.SonarViewInfo.u32DepthLines = 0;
        g_sHistory.SonarViewInfo.bPescal = FALSE;
    }
    // A horizontally scrolling ring shows its newest column at the right edge of the picture.
    void expectColumn(S32 x, S32 y, U32 w, U32 age, U32 row) {
        EXPECT_EQ(m_page.At(x, y), ringColour(w, columnOfAge(w, age), row))
            << "x " << x << " y " << y << " window " << w << " age " << age << " row " << row;
    }
};

TEST_F(DownScan, FullScreenPictureRunsAcrossTheScreen) {
    setupView(NADRELIMAGING_VIEW_PRIORITY);
    WINDOW_SPECIFICATION s = spec(NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW, kFullScreen);
    T_N_HISTORY_vDrawNadrelImaging(m_page.bitmap(), &s);
    // One ring column takes one pixel, so ages 0 and 799 land on x 799 and x 0. The row is 479 - y
    // because ring rows count from the top.
    for (U32 age : {0u, 100u, 799u})
        for (S32 y : {0, 240, 479}) expectColumn(799 - (S32)age, y, 0, age, (U32)(479 - y));
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, 799);
}

// The split renderer draws its window inside the pane only.
struct PANE_CASE {
    LAYER_ID view;
    SPLIT_WINDOW_TYPE pane;
    WINDOW_LOCATION clip;
    U32 window;
};

// The parameter interface comes in beside DownScan because that fixture already is a test class;
// inheriting TestWithParam as well would bring in the test base twice.
class DownScanPane : public DownScan, public ::testing::WithParamInterface<PANE_CASE> {};

TEST_P(DownScanPane, PictureFillsItsPaneFromItsWindow) {
    const PANE_CASE& c = GetParam();
    setupView(c.view, c.pane);
    WINDOW_SPECIFICATION s = spec(c.view, c.pane, c.clip, c.pane);
    T_N_HISTORY_vDrawNadrelImagingSplit(m_page.bitmap(), &s);
    const S32 L = c.clip.s32ClipLeft, R = c.clip.s32ClipRight;
    for (S32 y : {0, 300, 479}) {
        expectColumn(R - 60, y, c.window, 60, (U32)(479 - y));  // clear of a depth scale
        // The left edge holds the oldest column that fits: for the pane 403 to 799 that is age
        // 396.
        expectColumn(L, y, c.window, (U32)(R - L), (U32)(479 - y));
        // The neighbouring pixel is checked only where the pane stops short of the screen edge.
        if (L > 0) {
            EXPECT_EQ(m_page.At(L - 1, y), 0) << "left of the pane";
        }
        if (R < 799) {
            EXPECT_EQ(m_page.At(R + 1, y), 0) << "right of the pane";
        }
    }
    // The pane that holds the cursor keeps it.
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipLeft, L);
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, R);
}

INSTANTIATE_TEST_SUITE_P(
    Views, DownScanPane,
    ::testing::Values(
        PANE_CASE{NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, {403, 479, 799, 0}, 1},
        PANE_CASE{CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, {0, 479, 396, 0}, 0}));

TEST_F(DownScan, SplitWithTwoDimensionalViewAddsAScaleToTheScreenEdge) {
    setupView(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    g_sHistory.bSonarDoNotDisplayScale = FALSE;
    win(1).u32UpperDigits = 0;
    win(1).u32LowerDigits = 30;
    WINDOW_SPECIFICATION s =
        spec(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, {403, 479, 799, 0});
    T_N_HISTORY_vDrawNadrelImagingSplit(m_page.bitmap(), &s);
    // Something of the scale (numbers or divider) lies at the screen's right edge.
    bool scale = false;
    // Looks for a pixel that differs from the bare ring instead of a given digit or line, so the
    // check does not depend on the shape of the font.
    for (S32 y = 0; y < 480 && !scale; y++)
        for (S32 x = 760; x < 800 && !scale; x++)
            scale = m_page.At(x, y) != ringColour(1, columnOfAge(1, (U32)(799 - x)), (U32)(479 - y));
    EXPECT_TRUE(scale);
}

TEST_F(DownScan, StackedPaneShowsDownLookingBelowTwoDimensional) {
    setupView(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    const COLOR background = 0x1234;
    g_sHistory.BackGroundColor = background;
    const WINDOW_LOCATION clip = {403, 479, 799, 0};
    WINDOW_SPECIFICATION s =
        spec(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, clip, SPLIT_RIGHT_WINDOW);
    T_N_HISTORY_vDrawNadrelImagingSonarSplit(m_page.bitmap(), &s);
    // Away from the depth scales at the pane's right edge.
    for (U32 age : {60u, 200u, 396u}) {
        const S32 x = 799 - (S32)age;
        // Both halves are cut at the divider, y 238 to 241. The lower half counts its rows from y
        // 239, so y 0 is row 239 and y 237 is row 2; its rows 0 and 1 are hidden. The upper half
        // counts from y 479, so y 242 is row 237.
        expectColumn(x, 0, 3, age, 239);
        expectColumn(x, 237, 3, age, 2);
        expectColumn(x, 242, 0, age, 237);
        expectColumn(x, 479, 0, age, 0);
        EXPECT_EQ(m_page.At(x, 238), background);
        EXPECT_EQ(m_page.At(x, 239), kBlack131);
        EXPECT_EQ(m_page.At(x, 240), kBlack131);
        EXPECT_EQ(m_page.At(x, 241), background);
    }
    EXPECT_EQ(m_page.At(402, 100), 0) << "nothing left of the pane";
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipBottom, 240) << "the cursor stays over the 2D half";
}

TEST_F(DownScan, StackedRendererRefusesOtherViews) {
    setupView(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    // The database now names another view than the specification does, and the renderer has to
    // leave the page as it was.
    setU32("CVEW", SONAR_VIEW_PRIORITY);
    WINDOW_SPECIFICATION s = spec(CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW,
                                  {403, 479, 799, 0}, SPLIT_RIGHT_WINDOW);
    T_N_HISTORY_vDrawNadrelImagingSonarSplit(m_page.bitmap(), &s);
    EXPECT_TRUE(m_page.Changed().empty());
}

TEST_F(DownScan, WindowsWithoutRingsDrawNothing) {
    setupView(NADRELIMAGING_VIEW_PRIORITY);
    // The ring pointers are cleared after setupView(), so the windows are in place but have no
    // bitmap to copy from.
    for (U32 w = 0; w < SONAR_WINDOWS; w++) win(w).ScreenHistory.pBmp = nullptr;
    WINDOW_SPECIFICATION full = spec(NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW, kFullScreen);
    T_N_HISTORY_vDrawNadrelImaging(m_page.bitmap(), &full);
    WINDOW_SPECIFICATION pane = spec(NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, {403, 479, 799, 0});
    T_N_HISTORY_vDrawNadrelImagingSplit(m_page.bitmap(), &pane);
    EXPECT_TRUE(m_page.Changed().empty());
}

}  // namespace
