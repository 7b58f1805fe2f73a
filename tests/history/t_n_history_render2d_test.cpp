/*
 * Draws history panes into a test frame and reads single pixels back to find where the picture,
 * the gap, the strip and the colour bar landed. The pixel tests share one order: show() selects a
 * view, settings and g_sHistory are adjusted, spec() describes the pane, and a draw function
 * paints frame(). Expected colours come from ringColour(window, column), where column 799 is the
 * newest, or from kFrame where nothing may be drawn. s_bEndFill is shared state, so the tests that
 * set it clear it again. The strip width and cursor rules are checked without drawing.
 */
#include "history/t_n_history_render2d.h"

#include <math.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/render_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_windows.h"

namespace {

using namespace history_test;

// ---- strip width ---------------------------------------------------------------------------

TEST(RtsStripWidth, StyleTimesMultiplierOrTheDownriggerColumn) {
    // The product of style and multiplier is cut to a whole number: 67 x 1.99 = 133.33 gives 133.
    // Negative and NaN multipliers give 0, and 100 x 50 is held at RTS_WIDTH_MAX. With the weight
    // display on, one, two and four downriggers give 36, 69 and 135, which is 33 for each plus 3;
    // five fall back to the style's own width.
    struct Case {
        U32 style;
        float multiplier;
        U32 dovrigs;
        BOOLEAN weightShown;
        U32 width;
        BOOLEAN dovrig;
    } const cases[] = {
        {100, 1.0f, 0, FALSE, 100, FALSE},
        {66, 0.5f, 0, FALSE, 33, FALSE},
        {67, 1.99f, 0, FALSE, 133, FALSE},
        {0, 5.0f, 0, FALSE, 0, FALSE},
        {66, -1.0f, 0, FALSE, 0, FALSE},
        {66, NAN, 0, FALSE, 0, FALSE},
        {100, 50.0f, 0, FALSE, RTS_WIDTH_MAX, FALSE},
        // Downriggers replace any style, "Off" included, only with their weight display on.
        {0, 1.0f, 2, TRUE, 69, TRUE},
        {100, 1.0f, 1, TRUE, 36, TRUE},
        {100, 1.0f, 4, TRUE, 135, TRUE},
        {100, 1.0f, 2, FALSE, 100, FALSE},
        {100, 1.0f, 5, TRUE, 100, FALSE},
    };
    for (const Case& c : cases) {
        DOVRIG_DISPLAY d = {};
        d.u32Number = c.dovrigs;
        d.bCwEnable = c.weightShown;
        // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails
        // the check.
        BOOLEAN dovrig = !c.dovrig;
        EXPECT_EQ(T_N_HISTORY_u32RtsStripWidth(c.style, c.multiplier, &d, &dovrig), c.width)
            << c.style << " x " << c.multiplier << " with " << c.dovrigs;
        EXPECT_EQ(dovrig, c.dovrig) << c.style << " with " << c.dovrigs;
    }
}

// ---- cursor pane ---------------------------------------------------------------------------

TEST(CursorRule, ThePaneBeingDrawnHoldsTheCursorWhenActive) {
    // The full-screen view holds the cursor whatever the active window says, while the split view
    // holds it only when the drawn and active windows agree. The last row has the same windows and
    // left edge as the row before it but the opposite answer, so the layer has to be part of the
    // decision.
    struct Case {
        LAYER_ID layer;
        SPLIT_WINDOW_TYPE drawn, active;
        S32 clipLeft;
        BOOLEAN holds;
    } const cases[] = {
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW, SPLIT_LEFT_WINDOW, 0, TRUE},
        {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_RIGHT_WINDOW, 400, TRUE},
        {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_LEFT_WINDOW, 400, FALSE},
        {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SPLIT_LEFT_WINDOW, 0, TRUE},
        {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW, 0, FALSE},
        // The upper pane of the side-by-side side-scan view starts at 0 as well.
        {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW, 0, TRUE},
    };
    for (const Case& c : cases) {
        WINDOW_SPECIFICATION s = {};
        s.currentLayer = c.layer;
        s.drawWindowType = c.drawn;
        s.activeWindow = c.active;
        s.drawWindow = {c.clipLeft, 479, 799, 0};
        EXPECT_EQ(bCursorAppearsInThisWindow(&s), c.holds) << c.layer << " " << c.drawn << " " << c.active;
    }
}

// ---- full screen ---------------------------------------------------------------------------

struct FullScreenCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    LAYER_ID layer;
    U32 style;
    float multiplier;
    BOOLEAN colourBar;
    S32 clipLeft;
    S32 historyLeft, historyRight;  // x of the oldest and newest column drawn
    S32 stripLeft, stripRight;      // -1: no strip
    // Right edge of the cursor window after the draw. It equals historyRight in the full-screen
    // views, but beside the flasher it is 727, three columns short of the picture's 730.
    S32 cursorRight;
};

// gtest picks this overload up to show the parameter in its messages; without it the struct would
// be printed as raw bytes.
void PrintTo(const FullScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class FullScreen : public RenderTest, public ::testing::WithParamInterface<FullScreenCase> {};

// Widths are taken off from the right edge. A 66 column strip covers 734 to 799, the gap 731 to
// 733, and the newest history column lands on 730. The colour bar takes 34 columns first, which
// moves the strip to 700 to 765 and the newest column to 696.
TEST_P(FullScreen, HistoryGapAndStripSitWhereTheWidthsPutThem) {
    const FullScreenCase& c = GetParam();
    show(c.layer);
    setU32("SSRW", c.style);
    setFloat("SSRT", c.multiplier);
    g_sHistory.SonarViewInfo.u32RTSWidth = c.style;
    g_sHistory.SonarViewInfo.bColorIntensityBar = c.colourBar;
    // Reverse playback: the strip shows the stored column at the store's next free index.
    fillStore(1, 10, [](U32 k, U32) { return (U8)(k + 1); });
    // Index 10 holds 10 + 1 = 11 in every sample, so the whole strip is expected in the one colour
    // 0x8000 | 11.
    g_sHistory.bReverseScroll = TRUE;
    WINDOW_SPECIFICATION s = spec(c.layer, c.clipLeft, 799);
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);

    const S32 y = 240;
    EXPECT_EQ(at(c.historyRight, y), ringColour(0, 799));
    EXPECT_EQ(at(c.historyRight - 100, y), ringColour(0, 699));
    // Screen and ring columns map one to one, so the oldest column drawn follows from the
    // picture's width: beside the flasher 730 - 400 = 330, hence ring column 799 - 330 = 469.
    EXPECT_EQ(at(c.historyLeft, y), ringColour(0, 799 - (U32)(c.historyRight - c.historyLeft)));
    // Only a pane that starts inside the frame has a column to its left, and that column must
    // still hold the frame's fill.
    if (c.historyLeft > 0) {
        EXPECT_EQ(at(c.historyLeft - 1, y), kFrame);
    }
    if (c.stripLeft >= 0) {
        for (S32 x = c.historyRight + 1; x < c.stripLeft; x++) {
            const COLOR g = at(x, y);
            EXPECT_TRUE(g == kWhite || g == kEdge) << "gap at " << x << ": " << std::hex << g;
        }
        for (S32 x = c.stripLeft; x <= c.stripRight; x++) ASSERT_EQ(at(x, y), (COLOR)(0x8000 | 11)) << x;
        // Catches a strip that starts a column early, which the loop over its own columns would
        // not notice.
        EXPECT_NE(at(c.stripLeft - 1, y), (COLOR)(0x8000 | 11));
    } else if (!c.colourBar) {
        EXPECT_EQ(c.historyRight, 799);
    }
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, c.cursorRight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullScreen,
    ::testing::Values(
        FullScreenCase{"Off", SONAR_VIEW_PRIORITY, 0, 1.0f, FALSE, 0, 0, 799, -1, -1, 799},
        FullScreenCase{"FullColour", SONAR_VIEW_PRIORITY, 66, 1.0f, FALSE, 0, 0, 730, 734, 799, 730},
        FullScreenCase{"DoubleWidth", SONAR_VIEW_PRIORITY, 66, 2.0f, FALSE, 0, 0, 664, 668, 799, 664},
        FullScreenCase{"BarNoStrip", SONAR_VIEW_PRIORITY, 0, 1.0f, TRUE, 0, 0, 765, -1, -1, 765},
        FullScreenCase{"BarAndStripIce", SONAR_ICE_VIEW_PRIORITY, 66, 1.0f, TRUE, 0, 0, 696, 700, 765, 696},
        FullScreenCase{"BesideFlasher", SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, 66, 1.0f, FALSE, 400, 400, 730,
                       734, 799, 727},
        // The bar belongs to the full-screen views only.
        FullScreenCase{"NoBarBesideFlasher", SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, 66, 1.0f, TRUE, 400, 400,
                       730, 734, 799, 727}),
    [](const ::testing::TestParamInfo<FullScreenCase>& i) { return std::string(i.param.name); });

TEST_F(RenderTest, MonoScopeLeavesAThreePixelGap) {
    show(SONAR_VIEW_PRIORITY);
    setU32("SSRW", 100);
    setFloat("SSRT", 1.0f);
    g_sHistory.SonarViewInfo.u32RTSWidth = 100;
    s_bEndFill = TRUE;  // all values zero: the scope is its background
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY, 0, 799);
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    // Cleared before the checks, because a failing ASSERT leaves the function at once and would
    // carry the flag into later tests.
    s_bEndFill = FALSE;
    EXPECT_EQ(at(696, 240), ringColour(0, 799));
    // The unsigned subtraction wraps on purpose of the mapping: x = 697 gives 799 + 1 = 800, the
    // ring position the picture would reach if it ran on into the gap.
    for (S32 x = 697; x < 700; x++) EXPECT_NE(at(x, 240), ringColour(0, 799 - (U32)(696 - x))) << x;
    for (S32 x = 700; x < 800; x++) ASSERT_EQ(at(x, 240), kBackground) << x;
}

TEST_F(RenderTest, ColourBarShowsThePaletteStrongestOnTop) {
    show(SONAR_VIEW_PRIORITY);
    for (U32 k = 0; k < 32; k++) gCOLOR_pcolColorTable[k] = (COLOR)(0x4000 + k);
    g_sHistory.SonarViewInfo.bColorIntensityBar = TRUE;
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY, 0, 799);
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    // The 32 entries of 15 rows fill all 480 rows. Entry k covers rows 15k to 15k + 14 counted
    // from the bottom, so entry 31 takes rows 465 to 479. Distinct colours per entry make a shift
    // by a single row visible.
    for (U32 k = 0; k < 32; k++)
        for (S32 y : {(S32)(15 * k), (S32)(15 * k + 14)})
            for (S32 x : {769, 798}) ASSERT_EQ(at(x, y), (COLOR)(0x4000 + k)) << x << "," << y;
    // Borders at 766 to 768 and 799 around 30 colour columns make the bar 34 wide, which is why
    // the history ends at 765 when it is on.
    for (S32 y : {0, 240, 479}) {
        EXPECT_EQ(at(799, y), kWhite);
        EXPECT_EQ(at(768, y), kWhite);
        EXPECT_EQ(at(767, y), kEdge);
        EXPECT_EQ(at(766, y), kWhite);
    }
}

TEST_F(RenderTest, StripShowsLiveDataUnlessPlaybackSaysOtherwise) {
    show(SONAR_VIEW_PRIORITY);
    setU32("SSRW", 66);
    g_sHistory.SonarViewInfo.u32RTSWidth = 66;
    // The two halves differ so that a strip drawn upside down is caught: at index 10 the shallow
    // samples hold 11 and the deep ones from 240 on hold 2 x 10 + 1 = 21.
    fillStore(1, 10, [](U32 k, U32 i) { return (U8)(i < 240 ? k + 1 : 2 * k + 1); });
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY, 0, 799);
    struct Case {
        BOOLEAN reverse, endFill;
        COLOR top, bottom;
    } const cases[] = {
        {TRUE, FALSE, 0x8000 | 11, 0x8000 | 21},  // the stored column at the next free index, shallow on top
        {TRUE, TRUE, 0x8000, 0x8000},             // end fill shows nothing
        {FALSE, FALSE, 0x8000, 0x8000},           // no ping processed yet
    };
    // The cases draw over the same frame, so the zero colour expected in the second one also shows
    // that the first one's strip was painted over.
    for (const Case& c : cases) {
        g_sHistory.bReverseScroll = c.reverse;
        s_bEndFill = c.endFill;
        T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
        EXPECT_EQ(at(760, 470), c.top) << c.reverse << c.endFill;
        EXPECT_EQ(at(760, 10), c.bottom) << c.reverse << c.endFill;
    }
    s_bEndFill = FALSE;
}

TEST_F(RenderTest, NothingIsDrawnWithoutABeamOrABitmap) {
    show(SONAR_VIEW_PRIORITY);
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY, 0, 799);
    g_sHistory.beamSelect = NO_BEAM;
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    EXPECT_EQ(at(400, 240), kFrame);
    // A valid beam again, so that the missing bitmap is the only reason left for the second draw
    // to do nothing.
    g_sHistory.beamSelect = 1;
    BITMAP* ring = win(0).ScreenHistory.pBmp;
    win(0).ScreenHistory.pBmp = nullptr;
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    EXPECT_EQ(at(400, 240), kFrame);
    // The window gets its bitmap back for whatever uses it next. The checks above are EXPECTs, so
    // this is reached even when they fail.
    win(0).ScreenHistory.pBmp = ring;
}

TEST_F(RenderTest, AnExpeditedRedrawKeepsTheRebuildRequest) {
    show(SONAR_VIEW_PRIORITY);
    WINDOW_SPECIFICATION s = spec(SONAR_VIEW_PRIORITY, 0, 799);
    win(0).bTriggerTotalScreenUpdate = TRUE;
    s.bExpedited = TRUE;
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    EXPECT_TRUE(win(0).bTriggerTotalScreenUpdate);
    EXPECT_EQ(at(799, 240), ringColour(0, 799));  // drawn from the ring as it is
    // A full redraw rebuilds the ring from the stores first and clears the request.
    fillStore(1, 10, [](U32, U32) { return (U8)5; });
    s.bExpedited = FALSE;
    T_N_HISTORY_vDrawFullScreenSonar(frame(), &s);
    EXPECT_FALSE(win(0).bTriggerTotalScreenUpdate);
    EXPECT_EQ(at(799, 240), (COLOR)(0x8005));
}

// ---- split pane ----------------------------------------------------------------------------

TEST_F(RenderTest, SplitPaneKeepsPictureAndStripInsideThePane) {
    // The pane is 400 columns wide: a 66 column strip covers 334 to 399 and leaves the newest
    // history column at 330, while style 0 lets the history run to 399.
    struct Case {
        SPLIT_WINDOW_TYPE active;
        U32 style;
        S32 historyRight, stripLeft;
        S32 cursorRight;  // -1: the cursor stays where it was
    } const cases[] = {
        {SPLIT_LEFT_WINDOW, 66, 330, 334, 399},
        {SPLIT_RIGHT_WINDOW, 0, 399, -1, -1},
    };
    for (const Case& c : cases) {
        show(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY);
        setU32("SSRW", c.style);
        g_sHistory.SonarViewInfo.u32RTSWidth = c.style;
        // A right edge of 12 matches neither pane's layout, so finding it after the draw proves
        // that the cursor window was left alone.
        const WINDOW_LOCATION narrow = {0, 479, 12, 0};
        T_N_HISTORY_vSetCursorWindow(&narrow);
        WINDOW_SPECIFICATION s = spec(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, 0, 399);
        frame()->s32ClipRight = 399;  // as the view task clips a pane
        s.drawWindowType = SPLIT_LEFT_WINDOW;
        s.activeWindow = c.active;
        T_N_HISTORY_vDrawSonarSplit(frame(), &s);
        EXPECT_EQ(at(c.historyRight, 240), ringColour(0, 799)) << c.style;
        EXPECT_EQ(at(0, 240), ringColour(0, 799 - (U32)c.historyRight)) << c.style;
        EXPECT_EQ(at(400, 240), kFrame);
        if (c.stripLeft >= 0) {
            EXPECT_EQ(at(c.stripLeft, 240), (COLOR)0x8000);
            EXPECT_EQ(at(399, 240), (COLOR)0x8000);
        }
        // Only the active pane may set the cursor window. Its right edge is then the pane's own
        // 399, strip included, unlike the full-screen view, which stops at the history.
        EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, c.cursorRight < 0 ? 12 : c.cursorRight);
    }
}

TEST_F(RenderTest, FlasherSplitDrawsTheDividingLine) {
    show(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY);
    // Entry 32 comes just after the 32 palette colours. A value of its own here shows that the
    // line takes its colour from that entry.
    gCOLOR_pcolColorTable[32] = 0x0320;
    WINDOW_SPECIFICATION s = spec(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, 400, 799);
    T_N_HISTORY_vDrawSonarFlasherSplit(frame(), &s);
    EXPECT_EQ(at(0, 0), 0x0320);
    EXPECT_EQ(at(0, 479), 0x0320);
}

}  // namespace
