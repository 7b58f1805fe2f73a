/*
 * Checks how the left, right and 2D beams are merged into one column of bytes, and how the
 * magnified inset beside the cursor is built. The Combine tests pass short vectors straight to the
 * merge routine and compare the whole output. The Inset tests fill a beam store with values
 * derived from the column number, run the window update and read the inset's bitmap, so a pixel
 * tells roughly which ping it came from.
 */
#include "history/t_n_history_combine.h"

#include <string.h>

#include <vector>

#include "graphics/g_pixel.h"
#include "history/history_fixture.h"
#include "history/t_n_history_windows.h"

namespace {

using history_test::HistoryTest;

class Combine : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        setUnits(U_METRES);
        setU32("YST2", 0);
        setFloat("SSUD", 0);
        setFloat("SSLD", 20.0f);
        // The merge takes the picture's height from the window behind pMain, so the beam has to
        // point at window 0 before combine() sets that height.
        g_sHistory.sBeamInfo[BEAM_NADREL_PICTURE].pMain = &win(0);
        win(0).Beam = BEAM_NADREL_PICTURE;
    }
    std::vector<U8> combine(U32 fusionSetting, const std::vector<U8>& L, const std::vector<U8>& R,
                            const std::vector<U8>& D, float depth = 10.0f) {
        setU32("SDBW", fusionSetting);
        win(0).u32HistoryHeight = (U32)L.size();
        // 0xEE marks bytes the routine did not write; the tests for refused input compare against
        // it.
        std::vector<U8> out(L.size(), 0xEE);
        vCombineNadrelImagingBeams(L.data(), R.data(), D.data(), out.data(), depth, FALSE);
        return out;
    }
};

TEST_F(Combine, FusionKeepsWhatBothOrEitherSideSees) {
    const std::vector<U8> L = {10, 200, 50, 0}, R = {100, 20, 50, 255}, D(4, 0);
    EXPECT_EQ(combine(0, L, R, D), (std::vector<U8>{10, 20, 50, 0}));
    EXPECT_EQ(combine(5, L, R, D), (std::vector<U8>{100, 200, 50, 255}));
    // 65 %: (166 * min + 90 * max) >> 8
    EXPECT_EQ(combine(1, L, R, D),
              (std::vector<U8>{(166 * 10 + 90 * 100) >> 8, (166 * 20 + 90 * 200) >> 8, 50, (90 * 255) >> 8}));
}

TEST_F(Combine, TwoDimensionalBeamJoinsBelowTheBottomOnly) {
    setU32("YST2", 34);
    g_sHistory.u32AmplitudeAdjust = 50;
    // 10 m of 20 m on 10 rows: the bottom is row 5.
    const std::vector<U8> L(10, 10), R(10, 10), D(10, 100);
    // The expected 50 is the 2D value 100 less the adjustment of 50, and it exceeds the 10 of both
    // sides. Rows 0 to 5, the bottom row included, stay as they were.
    EXPECT_EQ(combine(5, L, R, D), (std::vector<U8>{10, 10, 10, 10, 10, 10, 50, 50, 50, 50}));
    // A weak 2D echo adds nothing.
    EXPECT_EQ(combine(5, L, R, std::vector<U8>(10, 40)), std::vector<U8>(10, 10));
}

TEST_F(Combine, PictureHigherThan480RowsIsLeftAlone) {
    const std::vector<U8> L(481, 10), R(481, 20), D(481, 0);
    EXPECT_EQ(combine(0, L, R, D), std::vector<U8>(481, 0xEE));
    // Without a main window there is no height to work with, so four ordinary rows come back
    // unwritten too.
    g_sHistory.sBeamInfo[BEAM_NADREL_PICTURE].pMain = nullptr;
    EXPECT_EQ(combine(0, std::vector<U8>(4, 1), std::vector<U8>(4, 1), std::vector<U8>(4, 1)),
              std::vector<U8>(4, 0xEE));
}

class Inset : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        T_N_HISTORY_vCreateHistoryBitmaps();
        setU32("SDBO", 0);
        setU32("YST2", 0);
        setU32("ICAC", 1);
        setU32("IWKZ", 1);  // x2
        setU32("SDBW", 5);  // keep the stronger side: the right column is one row short
        H_DATABASE_bUpdateValueS32(FCC("ICPX"), 700, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("ICPY"), 100, P_NORMAL);
        setView(NADRELIMAGING_VIEW_PRIORITY);
        vSetupSonarWindows();
        win(0).u32UpperSample = 0;
        win(0).u32LowerSample = 480;
        g_sHistory.bIsTrueWK = TRUE;
        GRAYSCALE_TABLE& t = g_sHistory.NadrelImagingGrayScaleTable[0];
        for (U32 v = 0; v < 256; v++) t.acColor[v] = (COLOR)(0x8000 | v);
        t.ePostProcessMode = POST_PROCESS_NONE;
        // Stored column k reads k / 4 at every sample.
        FULL_SCREEN_TSU& s = g_sHistory.TSUStore[4];
        // A column has 600 bytes, which covers the 480 samples the window shows. The columns keep
        // pointers into this buffer, so it must not be resized while a test runs.
        m_data.assign((size_t)TSU_STORE_COLUMNS * 600, 0);
        for (U32 k = 0; k < TSU_STORE_COLUMNS; k++) {
            TSU_STORE_COLUMN& c = s.aTsuStore[k];
            c.au8Data = &m_data[(size_t)k * 600];
            // The division keeps the column number within a byte; four neighbouring columns share
            // a value, so a pixel places a ping to within four columns.
            memset(c.au8Data, (int)(k / 4), 600);
            c.u32SamplesInStore = 600;
            c.u8SampleFactor = 1;
        }
        s.u32NextFreeColumn = 100;
        m_spec.currentLayer = NADRELIMAGING_VIEW_PRIORITY;
        m_spec.drawWindowType = SPLIT_FULL_WINDOW;
        m_spec.drawWindow = {0, 479, 799, 0};
    }
    COLOR pixel(S32 x, S32 y) { return *G_PIXEL_pu16Logical(g_sHistory.WkZoomWin.pBitmap, x, y); }

    std::vector<U8> m_data;
    WINDOW_SPECIFICATION m_spec = {};
};

TEST_F(Inset, IsPlacedBesideTheCursorAndReadsOlderPingsToTheLeft) {
    ASSERT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    const VK_ZOOM_WINDOW_TYPE& z = g_sHistory.WkZoomWin;
    EXPECT_TRUE(z.bActive);
    EXPECT_EQ(z.s32ZoomWidth, 391);
    EXPECT_EQ(z.s32ZoomHeight, 231);
    EXPECT_EQ(z.s32ZoomFactor, 2);
    EXPECT_EQ(z.ptWindow.x, 404);  // the cursor is near the right edge
    EXPECT_EQ(z.ptWindow.y, 4);
    // Column 0 is 256 pings back from the newest (99): past the ring's start, at 664.
    EXPECT_EQ(pixel(0, 0), (COLOR)(0x8000 | (664 / 4)));
    EXPECT_EQ(pixel(0, 230), (COLOR)(0x8000 | (664 / 4)));
    // At x2 the last pixel is 390 / 2 = 195 pings to the right of column 664; that is 859, which
    // wraps to 39 in a ring of 820 columns.
    EXPECT_EQ(pixel(390, 100), (COLOR)(0x8000 | (39 / 4)));
}

TEST_F(Inset, RebuildsOnlyWhenSomethingMoved) {
    ASSERT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    const COLOR before = pixel(0, 0);
    // The store now holds other values but neither the cursor nor the view has moved, so the old
    // picture has to survive until bForceUpdate is set.
    memset(m_data.data(), 0x77, m_data.size());
    EXPECT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    EXPECT_EQ(pixel(0, 0), before);
    g_sHistory.WkZoomWin.bForceUpdate = TRUE;
    EXPECT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    EXPECT_EQ(pixel(0, 0), (COLOR)(0x8000 | 0x77));
}

TEST_F(Inset, InactiveWithoutCursorZoomStepOrPicture) {
    struct {
        const char* key;
        U32 value;
        LAYER_ID view;
        SPLIT_WINDOW_TYPE split;
    } cases[] = {
        {"IWKZ", 0, NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {"ICAC", 0, NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {"IWKZ", 1, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
        {"IWKZ", 1, SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    };
    for (auto c : cases) {
        setU32("ICAC", 1);
        setU32("IWKZ", 1);
        H_DATABASE_bUpdateValueU32(history_test::fourcc(c.key), c.value, P_NORMAL);
        m_spec.currentLayer = c.view;
        m_spec.drawWindowType = c.split;
        // Preset to TRUE so that the call has to clear it; a flag left as it was would fail the
        // check below.
        g_sHistory.WkZoomWin.bActive = TRUE;
        EXPECT_FALSE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec)) << c.key << " " << c.view;
        EXPECT_FALSE(g_sHistory.WkZoomWin.bActive);
    }
    m_spec.currentLayer = NADRELIMAGING_PLUS_2D_VIEW_PRIORITY;
    m_spec.drawWindowType = SPLIT_RIGHT_WINDOW;
    EXPECT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
}

TEST_F(Inset, AnInsetLargerThanItsBufferIsNotDrawn) {
    // A pane 1,000 pixels wide would need 492 x 231 pixels, more than the 96,000 of the buffer.
    m_spec.drawWindow = {0, 479, 1000, 0};
    // 492 * 231 = 113,652 pixels are too many, while 391 * 231 = 90,321 fit.
    EXPECT_FALSE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    EXPECT_FALSE(g_sHistory.WkZoomWin.bActive);
    // The largest inset of a real pane fits.
    m_spec.drawWindow = {0, 479, 799, 0};
    EXPECT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    EXPECT_LE((U32)(g_sHistory.WkZoomWin.s32ZoomWidth * g_sHistory.WkZoomWin.s32ZoomHeight),
              WK_ZOOM_BUFFER_PIXELS);
}

TEST_F(Inset, StaysActiveButEmptyWithoutStores) {
    g_sHistory.sBeamInfo[4].pTSUStore = nullptr;
    EXPECT_TRUE(T_N_HISTORY_bUpdateWkZoomWindow(&m_spec));
    EXPECT_TRUE(g_sHistory.WkZoomWin.bActive);
    EXPECT_EQ(pixel(10, 10), gCOLOR_pcolColorTable[0]);
}

}  // namespace
