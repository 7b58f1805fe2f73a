#include "history/t_n_history_renderzoom.h"

#include "history/render_fixture.h"
#include "history/t_n_history.h"

namespace {

using namespace history_test;

class ZoomView : public RenderTest {
protected:
    // The zoom view with window 1 showing the band 20 to 40 of the main window's 0 to 100.
    void showZoom(U32 unzoomed, U32 rts, float multiplier, BOOLEAN bottomLock = FALSE) {
        setU32("SSZW", unzoomed);
        setU32("SZRW", rts);
        setFloat("SZRT", multiplier);
        show(SONAR_ZOOM_VIEW_PRIORITY);
        SONAR_VIEW_INFO& v = g_sHistory.SonarViewInfo;
        v.u32RTSWidth = 66;
        v.u32ZoomLevel = 3;
        v.bBottomLockZoom = bottomLock;
        win(1).u32UpperDigits = 20;
        win(1).u32LowerDigits = 40;
        win(1).u32UpperSample = 96;
        win(1).u32LowerSample = 192;
        s_bEndFill = TRUE;  // both strips show value 0
    }
    void draw(LAYER_ID layer = SONAR_ZOOM_VIEW_PRIORITY, S32 left = 0) {
        WINDOW_SPECIFICATION s = spec(layer, left, 799);
        T_N_HISTORY_vDrawZoomSonar(frame(), &s);
    }
};

TEST_F(ZoomView, PartsSitSideBySideForTheUnzoomedAndStripWidths) {
    struct Case {
        U32 unzoomed, rts;
        float multiplier;
        S32 zoomRight, stripLeft, separator, unzoomedLeft, unzoomedRight;
    } const cases[] = {
        {320, 66, 1.0f, 347, 349, 414, 417, 733},
        {320, 66, 0.0f, 476, -1, -1, 480, 799},  // no strips, no separator
        {200, 0, 1.0f, 596, -1, -1, 600, 799},
    };
    for (const Case& c : cases) {
        showZoom(c.unzoomed, c.rts, c.multiplier);
        G_BMP_vSet(frame(), kFrame);
        draw();
        const S32 y = 160;  // clear of the zoom box, the labels and the scales
        // The scales' dividers may cover the newest three columns.
        EXPECT_EQ(at(c.zoomRight - 3, y), ringColour(1, 796)) << c.unzoomed << "/" << c.multiplier;
        EXPECT_EQ(at(0, y), ringColour(1, 799 - (U32)c.zoomRight));
        EXPECT_EQ(at(c.unzoomedRight - 3, y), ringColour(0, 796));
        EXPECT_EQ(at(c.unzoomedLeft, y), ringColour(0, 799 - (U32)(c.unzoomedRight - c.unzoomedLeft)));
        if (c.stripLeft >= 0) {
            EXPECT_EQ(at(c.stripLeft, y), (COLOR)0x8000);      // zoom strip
            EXPECT_EQ(at(c.separator - 1, y), (COLOR)0x8000);  // ... up to the separator
            EXPECT_EQ(at(c.separator, y), kWhite);
            EXPECT_EQ(at(c.separator + 1, y), kEdge);
            EXPECT_EQ(at(c.separator + 2, y), kWhite);
            for (S32 x = c.unzoomedRight + 1; x < 800; x++) ASSERT_EQ(at(x, y), (COLOR)0x8000) << x;
        } else {
            EXPECT_NE(at(c.zoomRight + 2, y), (COLOR)0x8000);
        }
        EXPECT_EQ(T_N_HISTORY_sCursorWindow().s32ClipRight, 800 - (S32)(c.rts * c.multiplier));
    }
}

// The strips keep the zoom view's width whatever the 2D window's RTS style: one that draws nothing,
// or no RTS beam, leaves them in the background, never showing what the page held before.
TEST_F(ZoomView, StripsThatShowNoValuesAreBackground) {
    struct Case {
        U32 style;
        BEAM beam;
    } const cases[] = {{0, 0}, {55, 0}, {66, NO_BEAM}};
    for (const Case& c : cases) {
        showZoom(320, 66, 1.0f);
        g_sHistory.SonarViewInfo.u32RTSWidth = c.style;
        g_sHistory.SonarViewInfo.RTSBeam = c.beam;
        G_BMP_vSet(frame(), kFrame);
        draw();
        for (S32 y : {5, 160, 300, 470}) {
            for (S32 x = 349; x < 414; x++)
                ASSERT_EQ(at(x, y), kBackground) << c.style << " " << x << "," << y;
            for (S32 x = 734; x < 800; x++)
                ASSERT_EQ(at(x, y), kBackground) << c.style << " " << x << "," << y;
            EXPECT_EQ(at(414, y), kWhite);
        }
    }
}

TEST_F(ZoomView, BoxFramesTheMagnifiedBandInTheUnzoomedStrip) {
    showZoom(320, 66, 0.0f);
    draw();
    // Band 20 to 40 of 0 to 100: base (100 - 40) * 4.8 = 288, height 96, from x = 479 and U + 1 wide.
    const S32 x0 = 479, base = 288, top = 288 + 96 - 1, right = 479 + 320;
    EXPECT_EQ(at(x0 + 1, 330), kEdge);
    EXPECT_EQ(at(x0 + 2, 330), kEdge);
    EXPECT_EQ(at(x0 + 3, 330), kWhite);
    EXPECT_NE(at(x0 + 4, 330), kWhite);
    EXPECT_EQ(at(right, 330), kWhite);
    EXPECT_EQ(at(right - 1, 330), kEdge);
    EXPECT_EQ(at(right - 3, 330), kWhite);
    EXPECT_EQ(at(600, base), kWhite);
    EXPECT_EQ(at(600, base + 1), kEdge);
    EXPECT_EQ(at(600, base + 3), kWhite);
    EXPECT_EQ(at(600, top), kWhite);
    EXPECT_EQ(at(600, top - 2), kEdge);
    EXPECT_EQ(at(600, base - 1), ringColour(0, 799 - 199));
    EXPECT_EQ(at(600, top + 1), ringColour(0, 799 - 199));
}

TEST_F(ZoomView, EmptySpansDrawNothing) {
    struct Case {
        U32 mainUpperDigits, mainLowerSample, zoomUpperSample;
        BOOLEAN bottomLock;
        U32 unzoomed;
    } const cases[] = {{100, 480, 96, FALSE, 320},
                       {0, 0, 96, FALSE, 320},
                       {0, 480, 0, TRUE, 320},
                       {0, 480, 96, FALSE, 900}};  // a stored width that leaves no zoom picture
    for (const Case& c : cases) {
        showZoom(c.unzoomed, 66, 1.0f, c.bottomLock);
        win(0).u32UpperDigits = c.mainUpperDigits;
        win(0).u32LowerSample = c.mainLowerSample;
        win(1).u32UpperSample = c.zoomUpperSample;
        G_BMP_vSet(frame(), kFrame);
        draw();
        EXPECT_EQ(at(200, 160), kFrame);
        EXPECT_EQ(at(600, 160), kFrame);
    }
}

TEST(BottomLockMarker, RowsFollowTheBottomInTheMainSpan) {
    struct Case {
        U32 upper, lower, depth, above, below;
        ZOOM_MARKER_ROWS rows;
    } const cases[] = {
        {0, 480, 240, 40, 20, {220, 240, 280}},   {0, 960, 480, 40, 20, {230, 240, 260}},
        {100, 580, 110, 40, 20, {450, 470, 510}},  // bottom near the top: the band reaches above
        {0, 480, 470, 0, 30, {-20, 10, 10}},      {50, 50, 240, 40, 20, {-1, -1, -1}},  // no span
    };
    for (const Case& c : cases) {
        const ZOOM_MARKER_ROWS r =
            T_N_HISTORY_sBottomLockMarkerRows(c.upper, c.lower, c.depth, c.above, c.below);
        EXPECT_EQ(r.s32Bottom, c.rows.s32Bottom) << c.depth;
        EXPECT_EQ(r.s32Zero, c.rows.s32Zero) << c.depth;
        EXPECT_EQ(r.s32Top, c.rows.s32Top) << c.depth;
    }
}

TEST_F(ZoomView, BottomLockMarkerBracketsTheBand) {
    struct Case {
        U32 depth;
        S32 bottom, top;  // marker rows
        S32 clear;        // a row of the bars away from the label of the bottom
        BOOLEAN upperBracket;
    } const cases[] = {{240, 220, 280, 270, TRUE}, {10, 450, 510, 451, FALSE}};
    for (const Case& c : cases) {
        showZoom(320, 0, 1.0f, TRUE);
        win(1).u32UpperSample = 40;
        win(1).u32LowerSample = 20;
        fillStore(1, 10, [](U32, U32) { return (U8)0; });
        g_sHistory.TSUStore[1].aTsuStore[9].u32SmoothedDepthInSamples = c.depth;
        G_BMP_vSet(frame(), kFrame);
        draw();
        const S32 mid = c.clear;
        for (S32 x = 794; x <= 798; x++) EXPECT_EQ(at(x, c.bottom), kWhite) << x;
        EXPECT_EQ(at(796, mid), kEdge);
        EXPECT_EQ(at(794, mid), kWhite);
        EXPECT_EQ(at(798, mid), kWhite);
        if (c.bottom > 2) {
            EXPECT_EQ(at(786, c.bottom - 3), kWhite);
            EXPECT_EQ(at(790, c.bottom - 2), kEdge);
        }
        if (c.upperBracket) {
            EXPECT_EQ(at(796, c.top), kWhite);
            EXPECT_EQ(at(786, c.top + 3), kWhite);
            EXPECT_EQ(at(790, c.top + 1), kEdge);
            EXPECT_NE(at(796, c.top + 4), kWhite);
        } else {  // the bars stop at 478, under the main scale's upper number
            EXPECT_EQ(at(796, 452), kEdge);
        }
    }
}

TEST_F(ZoomView, BesideTheFlasherTheZoomFillsThePane) {
    setU32("SFRW", 66);
    setFloat("SFRT", 1.0f);
    showZoom(320, 66, 1.0f);
    setView(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY);
    frame()->s32ClipLeft = 400;
    WINDOW_SPECIFICATION s = spec(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, 400, 799);
    T_N_HISTORY_vDrawZoomSonarFlasherSplit(frame(), &s);
    // No unzoomed strip: S = w - 3, so the zoom picture runs to 796 - S - w = 667.
    EXPECT_EQ(at(664, 160), ringColour(1, 796));
    EXPECT_EQ(at(420, 160), ringColour(1, 799 - 247));
    EXPECT_EQ(at(669, 160), (COLOR)0x8000);  // zoom strip
    EXPECT_EQ(at(399, 160), kFrame);
    EXPECT_EQ(at(0, 160), kFrame);  // the dividing line lies outside the pane's clip
}

TEST(ZoomIcons, FourLevelsOfTheSameSize) {
    for (const ICON* i : s_p2DZoomIconList) {
        EXPECT_EQ(i->nWidth, s_p2DZoomIconList[0]->nWidth);
        EXPECT_EQ(i->nHeight, s_p2DZoomIconList[0]->nHeight);
    }
    EXPECT_STREQ(ZoomLevelList[3], "8x");
}

}  // namespace
