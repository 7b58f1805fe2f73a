#include "history/t_n_history_sidescan.h"

#include <algorithm>

#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "history/imaging_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_cursor.h"
#include "history/t_n_history_labels.h"
#include "history/t_n_history_overlays.h"
#include "history/t_n_history_readouts.h"
#include "history/t_n_history_view.h"
#include "runtime/model.h"

namespace {

using history_test::ImagingTest;
using history_test::ringColour;

class SideScan : public ImagingTest {
protected:
    void draw(LAYER_ID view, SPLIT_WINDOW_TYPE pane, WINDOW_LOCATION clip,
              SPLIT_WINDOW_TYPE active = SPLIT_FULL_WINDOW) {
        WINDOW_SPECIFICATION s = spec(view, pane, clip, active);
        T_N_HISTORY_vDrawVerticalScrollView(m_page.bitmap(), &s);
    }
    // The screen pixel shows sample s of the ring column `age` columns old of window w.
    void expectRing(S32 x, S32 y, U32 w, U32 age, U32 s) {
        EXPECT_EQ(m_page.At(x, y), ringColour(w, columnOfAge(w, age), s))
            << "x " << x << " y " << y << " window " << w << " age " << age << " sample " << s;
    }
};

// Where each side's picture lies on a full screen of 800 pixels, data boxes off: screen
// columns that show a given sample of the left (window 1) or right (window 2) beam.
struct SAMPLE_AT {
    S32 x;
    U32 window, sample;
};
struct SIDE_CASE {
    U32 sideView;
    BOOLEAN terrain;
    SAMPLE_AT at[4];
    bool divider;
};

class SideScanLayout : public SideScan, public ::testing::WithParamInterface<SIDE_CASE> {};

TEST_P(SideScanLayout, NewestRowOnTopEachBeamOnItsSide) {
    const SIDE_CASE& c = GetParam();
    setU32("SSWV", c.sideView);
    g_sHistory.bTerrainMode = c.terrain;
    setupView(SONAR_SIDEVIEW);
    draw(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
    // Rows below the labels and the boat: each row one column older, from the top down.
    for (U32 age : {70u, 200u, 479u}) {
        const S32 y = 479 - (S32)age;
        for (const SAMPLE_AT& a : c.at) expectRing(a.x, y, a.window, age, a.sample);
        for (S32 x = 397; x <= 400; x++) {
            const COLOR px = m_page.At(x, y);
            const bool dividerColour = px == kBlack32 || px == kBlack131 || px == kWhite;
            EXPECT_EQ(dividerColour, c.divider) << "x " << x << " y " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    SideViews, SideScanLayout,
    ::testing::Values(
        // Near range at the centre, far range at the edges.
        SIDE_CASE{SIDE_BEAM_BOTH, FALSE, {{396, 1, 0}, {0, 1, 396}, {401, 2, 0}, {799, 2, 398}}, true},
        // One beam spans the screen, near range where the boat is.
        SIDE_CASE{SIDE_BEAM_LEFT, FALSE, {{799, 1, 0}, {699, 1, 100}, {0, 1, 799}, {400, 1, 399}}, false},
        SIDE_CASE{SIDE_BEAM_RIGHT, FALSE, {{0, 2, 0}, {100, 2, 100}, {799, 2, 799}, {400, 2, 400}}, false},
        // Terrain: the halves meet at the centre, the right one drawn last; no divider.
        SIDE_CASE{SIDE_BEAM_BOTH, TRUE, {{398, 1, 1}, {300, 1, 99}, {399, 2, 0}, {500, 2, 101}}, false}));

TEST_F(SideScan, DividerColumnsAndBoatAtTheTop) {
    setU32("SSWV", SIDE_BEAM_BOTH);
    setupView(SONAR_SIDEVIEW);
    draw(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
    const COLOR expected[4] = {kWhite, kBlack131, kBlack131, kWhite};
    for (S32 i = 0; i < 4; i++) EXPECT_EQ(m_page.At(397 + i, 100), expected[i]) << 397 + i;
    // The lines stop under the boat; the black box runs on beside its narrow bow.
    const S32 boatH = (S32)G_ICON_u32GetHeight(&T_N_HISTORY_VKBoatIcon);
    EXPECT_EQ(m_page.At(397, 479 - boatH), kWhite);
    EXPECT_EQ(m_page.At(397, 478), kBlack32);
    EXPECT_EQ(m_page.At(399, 479 - boatH / 2), gCOLOR_pcolColorTable[COLOR_ICON_PALETTE_INDEX + 4])
        << "the hull covers the centre";
}

// The range scale's division lines are drawn only while the cursor is off.
TEST_F(SideScan, DivisionLinesFollowTheSettingAndTheCursor) {
    struct CASE {
        U32 lines, cursor;
        bool drawn;
    };
    const CASE cases[] = {{0, 0, false}, {1, 0, true}, {1, 1, false}};
    for (const CASE& c : cases) {
        setU32("SSWV", SIDE_BEAM_BOTH);
        setU32("SSVL", c.lines);
        setU32("ICAC", c.cursor);
        setupView(SONAR_SIDEVIEW);
        m_page.Clear();
        draw(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
        // k = 1..7 of eighths of 799 pixels, k = 4 left out for the divider.
        for (S32 x : {100, 199, 298, 496, 595, 694})
            EXPECT_EQ(m_page.At(x, 200) == kWhite, c.drawn) << "lines " << c.lines << " cursor " << c.cursor;
        EXPECT_EQ(s_bSideLineOn.load(), (BOOLEAN)c.lines);
    }
}

// With the cursor on, the labels move down 59 rows (instead of one text line) and take the range.
TEST_F(SideScan, LabelsMoveDownWhileTheCursorIsOn) {
    setU32("SSWV", SIDE_BEAM_BOTH);
    const S32 line = (S32)G_FONTS_u32GetHeight(sans_bold_size14_font_def_ptr) + 3;
    S32 lowest[2], widest[2];
    for (U32 cursor : {0u, 1u}) {
        setU32("ICAC", cursor);
        setupView(SONAR_SIDEVIEW);
        win(1).Beam = win(2).Beam = NO_BEAM;  // labels only
        m_page.Clear();
        draw(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
        lowest[cursor] = 480, widest[cursor] = -1;
        for (S32 y = 300; y < 480; y++)
            for (S32 x = 0; x < 300; x++)
                if (m_page.At(x, y) == kWhite) {
                    lowest[cursor] = std::min(lowest[cursor], y);
                    widest[cursor] = std::max(widest[cursor], x);
                }
    }
    EXPECT_EQ(lowest[0] - lowest[1], 59 - line);
    EXPECT_GT(widest[1], widest[0]) << "the left label carries the range";
}

TEST_F(SideScan, LightPaletteDrawsTheScaleInBlack) {
    setU32("SSWV", SIDE_BEAM_BOTH);
    setU32("SSVL", 1);
    g_sHistory.u32SideScanColor = 2;
    setupView(SONAR_SIDEVIEW);
    draw(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
    EXPECT_EQ(m_page.At(100, 200), kBlack32);
}

TEST_F(SideScan, TwoPaneViewDrawsEachPaneFromItsOwnWindows) {
    // Upper pane: left beam only (windows 5 and 6); lower pane: right beam only (3 and 4).
    setU32("SSWU", SIDE_BEAM_LEFT);
    setU32("SSWL", SIDE_BEAM_RIGHT);
    setupView(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
    const WINDOW_LOCATION upper = {0, 479, 799, 243}, lower = {0, 236, 799, 0};
    draw(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, upper, SPLIT_LEFT_WINDOW);
    EXPECT_EQ(s_eHorizontalWindowSplit.load(), SPLIT_LEFT_WINDOW);
    draw(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, lower, SPLIT_LEFT_WINDOW);
    EXPECT_EQ(s_eHorizontalWindowSplit.load(), SPLIT_RIGHT_WINDOW);
    EXPECT_EQ(s_eHorizontalWindowActive.load(), SPLIT_LEFT_WINDOW);
    // Each pane's newest row is its own top row.
    expectRing(700, 479 - 100, 5, 100, 99);
    expectRing(100, 236 - 100, 4, 100, 100);
    // Nothing of the pictures crosses into the other pane.
    for (S32 x : {0, 400, 799}) {
        EXPECT_EQ(m_page.At(x, 239), 0) << x;
        EXPECT_EQ(m_page.At(x, 240), 0) << x;
    }
    // The cursor stays in the active (upper) pane, out of the strip under the boat.
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipTop, 479 - 56);
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipBottom, 243);
}

TEST_F(SideScan, CursorWindowKeepsOutOfTheBoatStrip) {
    setupView(SONAR_SIDEVIEW);
    const WINDOW_LOCATION stale = {1, 2, 3, 4};
    T_N_HISTORY_vSetCursorWindow(&stale);
    draw(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipLeft, 0);
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipTop, 424);
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, 799);
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipBottom, 0);
}

TEST_F(SideScan, RebuildTriggerIsClearedOnlyWhenNotExpedited) {
    setU32("SSWV", SIDE_BEAM_BOTH);
    setupView(SONAR_SIDEVIEW);
    for (BOOLEAN expedited : {TRUE, FALSE}) {
        win(1).bTriggerTotalScreenUpdate = TRUE;
        win(2).bTriggerTotalScreenUpdate = TRUE;
        WINDOW_SPECIFICATION s = spec(SONAR_SIDEVIEW, SPLIT_FULL_WINDOW, kFullScreen);
        s.bExpedited = expedited;
        T_N_HISTORY_vDrawVerticalScrollView(m_page.bitmap(), &s);
        EXPECT_EQ(win(1).bTriggerTotalScreenUpdate, expedited);
        EXPECT_EQ(win(2).bTriggerTotalScreenUpdate, expedited);
    }
}

TEST_F(SideScan, StoredShortDistanceUnitOutOfRangeFallsBack) {
    const UNIT_TYPE def = MODEL_bDomesticModel() ? U_FEET : U_METRES;
    struct CASE {
        U32 stored;
        UNIT_TYPE expected;
    };
    for (const CASE& c :
         {CASE{U_FEET, U_FEET}, CASE{U_METRES, U_METRES}, CASE{U_FATHOMS, def}, CASE{999, def}}) {
        setU32("SUSD", c.stored);
        EXPECT_EQ(T_N_HISTORY_eShortDistanceUnit(), c.expected) << c.stored;
    }
}

}  // namespace
