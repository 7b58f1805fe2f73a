/*
 * Checks the digits view, the two-beam view and the chart panes by drawing them and comparing
 * pixels with the columns of each window's ring, and checks the palette switch through the colour
 * table it fills. Each drawing test selects its view with show(), sets the widths or options, and
 * only then draws. Cases that share a frame refill it with kFrame first, so that columns outside a
 * picture can be recognised. The two-beam labels and chirp types are plain lookups tested without
 * a frame.
 */
#include "history/t_n_history_renderdigits.h"

#include "history/render_fixture.h"
#include "history/t_n_history.h"
#include "history/t_n_history_palette.h"
#include "menu/t_info.h"

namespace {

using namespace history_test;

// The strip sits at the right edge with three columns of gap before it: style 100 starts at 700
// and the history ends at 696, style 66 gives 734 and 730, and style 0 leaves all 800 columns to
// the history.
TEST_F(RenderTest, DigitsViewLeavesRoomForTheStrip) {
    struct Case {
        U32 style;
        S32 historyRight, stripLeft;
    } const cases[] = {{100, 696, 700}, {66, 730, 734}, {0, 799, -1}};
    for (const Case& c : cases) {
        show(ZAVN_DIGIT_VIEW_PRIORITY);
        setU32("SSRW", c.style);
        g_sHistory.SonarViewInfo.u32RTSWidth = c.style;
        // Wipes the previous case's picture, which would otherwise still be there to satisfy the
        // checks.
        G_BMP_vSet(frame(), kFrame);
        WINDOW_SPECIFICATION s = spec(ZAVN_DIGIT_VIEW_PRIORITY, 0, 799);
        T_N_HISTORY_vDrawZavnDigitsScreenSonar(frame(), &s);
        EXPECT_EQ(at(c.historyRight, 240), ringColour(0, 799)) << c.style;
        EXPECT_EQ(at(0, 240), ringColour(0, 799 - (U32)c.historyRight)) << c.style;
        if (c.stripLeft < 0) continue;
        // No ping yet: the mono scope is its background, the colour strip the weakest colour.
        const COLOR strip = c.style == 100 ? kBackground : (COLOR)0x8000;
        for (S32 x = c.stripLeft; x < 800; x++) ASSERT_EQ(at(x, 240), strip) << c.style << " at " << x;
        EXPECT_NE(at(c.stripLeft - 1, 240), strip);
    }
}

TEST_F(RenderTest, TwoBeamViewShowsBothWindowsSideBySide) {
    show(SONAR_DUAL_BEAM_VIEW_PRIORITY);
    // The second window needs a ring of its own; the test stops here if the view did not set one
    // up.
    ASSERT_NE(win(1).ScreenHistory.pBmp, nullptr);
    WINDOW_SPECIFICATION s = spec(SONAR_DUAL_BEAM_VIEW_PRIORITY, 0, 799);
    T_N_HISTORY_vDrawBivrelView(frame(), &s);
    // Window 1 from 0 to 397, window 0 from 401 to 799; the left one's scale sits between.
    EXPECT_EQ(at(394, 240), ringColour(1, 796));
    // Each window puts its newest column at its own right edge. Window 1 ends at 397, so x = 0
    // shows ring column 799 - 397 = 402; window 0 ends at 799, so x = 401 shows ring column 401.
    EXPECT_EQ(at(0, 240), ringColour(1, 799 - 397));
    EXPECT_EQ(at(401, 240), ringColour(0, 799 - 398));
    EXPECT_EQ(at(799, 240), ringColour(0, 799));
    EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, 799);
}

TEST_F(RenderTest, TwoBeamViewMakesRoomForTheDataBoxes) {
    show(SONAR_DUAL_BEAM_VIEW_PRIORITY);
    setU32("SDBO", DATA_BOXES_ON);
    setFloat("IDEP", 12.0f);
    // Links the first box to a live value: the box's entry refers to BDEP, and BDEP refers to
    // IDEP, which was given 12.0 above.
    H_DATABASE_bUpdateEverythingU32(FCC("BDEP"), FCC("IDEP"), P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(T_INFO_aSonarSet[0], FCC("BDEP"), P_NORMAL, D_FCID, nullptr,
                                    DB_NO_TIMEOUT);
    // Confirms that the linked box really claims 160 columns before any position that depends on
    // it is checked.
    ASSERT_EQ(T_INFO_u32XOrigin(), 160u);
    g_sHistory.eDataBoxOption = DATA_BOXES_ON;
    g_sHistory.bAnyDataBoxOn = TRUE;
    WINDOW_SPECIFICATION s = spec(SONAR_DUAL_BEAM_VIEW_PRIORITY, 0, 799);
    T_N_HISTORY_vDrawBivrelView(frame(), &s);
    // Origin 160, split (160 + 800) / 2 = 480: window 1 from 160 to 477, window 0 from 481.
    for (S32 x : {0, 80, 159}) EXPECT_EQ(at(x, 240), kBackground) << x;
    // Window 1 is 318 columns wide here, 160 to 477, so its left edge shows ring column 799 - 317
    // = 482. Making room drops the oldest columns and does not squeeze the picture.
    EXPECT_EQ(at(160, 240), ringColour(1, 799 - 317));
    EXPECT_EQ(at(474, 240), ringColour(1, 796));
    EXPECT_EQ(at(481, 240), ringColour(0, 799 - 318));
    EXPECT_EQ(at(799, 240), ringColour(0, 799));
}

TEST(TwoBeamLabels, TextsAndChirpTypesByTransducer) {
    struct Case {
        U32 transducerBeams, modelBeams;
        const char* text;
    } const texts[] = {
        {2 | 4, 2 | 4, "83 kHz"}, {2 | 4, 4, "50 kHz"}, {2, 4, "455 kHz"}, {0, 0xFF, "455 kHz"}};
    // The bits common to both masks decide: 6 with 6 gives 83 kHz, 6 with 4 shares only bit 4 and
    // gives 50 kHz, and 2 with 4 or 0 with 0xFF share nothing and give 455 kHz.
    for (const Case& c : texts)
        EXPECT_STREQ(T_N_HISTORY_pBivrelLeftText(c.transducerBeams, c.modelBeams), c.text);
    struct Chirp {
        U32 transducer, left, right;
    } const chirps[] = {{1, 12, 13},  {3, 10, 10},  {15, 17, 13}, {19, 11, 10},
                        {20, 10, 12}, {37, 10, 13}, {0, 10, 10},  {38, 10, 10}};
    for (const Chirp& c : chirps) {
        EXPECT_EQ(T_N_HISTORY_u32BivrelLeftChirpType(c.transducer), c.left) << c.transducer;
        EXPECT_EQ(T_N_HISTORY_u32BivrelRightChirpType(c.transducer), c.right) << c.transducer;
    }
}

// Settings 0, 23 and 1000 load the same palette as 1, so values outside the list fall back to it.
// The indicator colour follows the background: 0x4208 on 0xFFFF and 0x8410 on 0x0000.
TEST_F(RenderTest, PaletteSwitchLoadsThePaletteAndItsBackground) {
    struct Case {
        U32 value;
        const COLOR* palette;
        COLOR background, indicator;
    } const cases[] = {
        {0, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},
        {1, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},
        {23, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},
        {1000, acSonarPalette1WhiteBG, 0xFFFF, 0x4208},
        {2, acSonarPalette2WhiteBG, 0xFFFF, 0x4208},
        {7, acSonarPaletteGreenWhiteBG, 0xFFFF, 0x4208},
        {8, acSonarPalette1BlackBG, 0x0000, 0x8410},
        {14, acSonarPaletteGreenBlackBG, 0x0000, 0x8410},
        {17, acSonarPaletteRedGreenYellow, 0x0000, 0x8410},
        {18, acSonarPaletteBlueGreenYellowWhiteBG, 0xFFFF, 0x4208},
        {19, acSonarPaletteBlueGreenYellowBlackBG, 0x0000, 0x8410},
        {22, acFlasherSonarPalette3, 0x0000, 0x8410},
    };
    for (const Case& c : cases) {
        setU32("SSPL", c.value);
        T_N_HISTORY_vSet2DColorTable(0);
        // ASSERT stops at the first wrong entry, since one wrong palette would otherwise report up
        // to 32 mismatches.
        for (U32 k = 0; k < 32; k++)
            ASSERT_EQ(gCOLOR_pcolColorTable[k], c.palette[k]) << c.value << " entry " << k;
        EXPECT_EQ(g_sHistory.BackGroundColor, c.background) << c.value;
        EXPECT_EQ(s_colorFrequencyIndicator.load(), c.indicator) << c.value;
    }
}

TEST_F(RenderTest, ChartPaneSonarSitsAtTheRightEdge) {
    struct Case {
        U32 width, style;
        S32 historyLeft, historyRight;
        BOOLEAN scaleSuppressed;
    } const cases[] = {{400, 66, 400, 730, FALSE}, {133, 66, 667, 730, TRUE}, {400, 0, 400, 796, FALSE}};
    for (const Case& c : cases) {
        show(CHART_PLUS_2D_VIEW_PRIORITY);
        setU32("CSCW", c.width);
        setU32("CSCH", 480);
        setU32("SSRW", c.style);
        g_sHistory.SonarViewInfo.u32RTSWidth = c.style;
        G_BMP_vSet(frame(), kFrame);
        // The clip starts at 400 in every case, yet the 133 wide picture must start at 800 - 133 =
        // 667. Its left edge therefore comes from the CSCW setting and not from the clip.
        WINDOW_SPECIFICATION s = spec(CHART_PLUS_2D_VIEW_PRIORITY, 400, 799);
        T_N_HISTORY_vDrawComboViewSonarOverlay(frame(), &s);
        EXPECT_EQ(at(c.historyRight - 3, 240), ringColour(0, 796)) << c.width;
        // For width 133 the picture spans 730 - 667 = 63 columns back from the newest, so its left
        // edge shows ring column 736.
        EXPECT_EQ(at(c.historyLeft, 240), ringColour(0, 799 - (U32)(c.historyRight - c.historyLeft)))
            << c.width;
        EXPECT_EQ(at(c.historyLeft - 1, 240), kFrame) << c.width;
        if (c.scaleSuppressed) {
            // Column 732 lies in the gap between history and strip, 731 to 733, and must show the
            // edge colour in the narrow pane.
            EXPECT_EQ(at(798 - 66, 240), kEdge);
        }
        // Must be clear after each draw, the narrow pane's included, so that one pane's suppressed
        // scale does not carry over to the next draw.
        EXPECT_FALSE(g_sHistory.bSonarDoNotDisplayScale);
    }
}

// No columns are given up for a strip or gap, so ring column and screen column are the same
// number: at width 300 the pane starts at x = 500, and 799 - 299 = 500.
TEST_F(RenderTest, ChartPaneDownLookingPictureFillsItsWidth) {
    for (U32 width : {400u, 300u}) {
        show(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
        setU32("CSCW", width);
        setU32("CSCH", 480);
        G_BMP_vSet(frame(), kFrame);
        WINDOW_SPECIFICATION s = spec(CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, 800 - (S32)width, 799);
        T_N_HISTORY_vDrawComboViewWKOverlay(frame(), &s);
        const S32 left = 800 - (S32)width;
        EXPECT_EQ(at(left, 240), ringColour(0, 799 - (width - 1))) << width;
        EXPECT_EQ(at(left + 100, 240), ringColour(0, 799 - (width - 101))) << width;
        EXPECT_EQ(at(left - 1, 240), kFrame) << width;
    }
}

}  // namespace
