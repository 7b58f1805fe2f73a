/*
 * Draws echo strips into an off-screen bitmap and reads single pixels back to check bar lengths,
 * colours and edges. The fixture gives bars, background and untouched pixels different colours, so
 * a test can tell a missing bar from a strip that was not painted. Tests fill one byte per sample,
 * call the monochrome or colour routine at x 600 and look the result up through at().
 */
#include "history/t_n_history_ascope.h"

#include <memory>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "history/history_fixture.h"

namespace {

using history_test::HistoryTest;

constexpr COLOR kUntouched = 0x1234;
constexpr COLOR kBackground = 0x0001;
constexpr S32 kX0 = 600;

class AScope : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        // The two palette entries expected for bars get different values, so a pixel shows which
        // entry was used.
        gCOLOR_pcolColorTable[32] = 0x0032;
        gCOLOR_pcolColorTable[35] = 0x0035;
        g_sHistory.BackGroundColor = kBackground;
        GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
        t.ePostProcessMode = POST_PROCESS_NONE;
        // Value v has rank v / 8 and colour 0x8000 + v; value 0 is the empty colour 0.
        for (U32 v = 0; v < 256; v++) {
            t.acColor[v] = v ? (COLOR)(0x8000 | v) : 0;
            t.ps32IndexTable[v] = (S32)(v / 8);
        }
        G_BMP_vSet(m_screen.get(), kUntouched);
        setU32("SSPL", 1);
    }
    // Logical y counts upwards, so sample 0 lies on the top line, y 479, and sample 479 on y 0.
    COLOR at(S32 x, S32 sample) { return *G_PIXEL_pu16Logical(m_screen.get(), x, 479 - sample); }
    // The row of a sample as runs: x where the colour changes.
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> m_screen{G_BUFFERS_pCreateFullScreenBitmap(),
                                                        G_BUFFERS_vFreeFullScreenBitmap};
    U8 m_values[480] = {};
};

TEST_F(AScope, MonochromeBarsAreAsLongAsTheEcho) {
    m_values[0] = 128;  // half of 100 pixels: x0 .. x0 + 50
    m_values[1] = 1;    // rounds to no length
    m_values[2] = 255;
    vDrawMonoAScopeRTS(m_screen.get(), m_values, kX0, 100);
    EXPECT_EQ(at(kX0, 0), 0x0032);
    EXPECT_EQ(at(kX0 + 50, 0), 0x0032);
    EXPECT_EQ(at(kX0 + 51, 0), kBackground);
    EXPECT_EQ(at(kX0, 1), kBackground);
    EXPECT_EQ(at(kX0 + 99, 2), 0x0032);
    EXPECT_EQ(at(kX0 + 100, 2), kUntouched);  // the strip ends there
    EXPECT_EQ(at(kX0 + 20, 479), kBackground);
    EXPECT_EQ(at(kX0 - 1, 0), kUntouched);
}

TEST_F(AScope, TvgViewScalesTo180AndReachesPastTheStrip) {
    g_sHistory.bSelectTvgView = TRUE;
    m_values[0] = 255;  // (255 * (100 * 65536 / 180)) >> 16 = 141
    vDrawMonoAScopeRTS(m_screen.get(), m_values, kX0, 100);
    EXPECT_EQ(at(kX0 + 141, 0), 0x0032);
    // The background stops at the strip's edge even though the bar runs on, so the pixel after the
    // bar keeps its old colour.
    EXPECT_EQ(at(kX0 + 142, 0), kUntouched);
}

TEST_F(AScope, MonochromeBarColourFollowsThe2DPalette) {
    struct {
        U32 palette;
        COLOR bar;
    } cases[] = {{1, 0x0032},  {8, 0x0035},  {17, 0x0035}, {18, 0x0032},
                 {19, 0x0035}, {22, 0x0035}, {23, 0x0032}};
    // 200 gives a bar of about 78 pixels on a 100-pixel strip, so x0 + 10 lies well inside it.
    m_values[0] = 200;
    for (auto c : cases) {
        setU32("SSPL", c.palette);
        vDrawMonoAScopeRTS(m_screen.get(), m_values, kX0, 100);
        EXPECT_EQ(at(kX0 + 10, 0), c.bar) << c.palette;
    }
}

TEST_F(AScope, ColourBarsAreCentredByRank) {
    m_values[0] = 0;           // empty: background across the strip
    m_values[1] = 8;           // rank 1 on a 10-pixel strip: no bar, entry 35 across
    m_values[2] = 31 * 8;      // rank 31: the full width in its colour
    m_values[3] = 16 * 8 + 1;  // rank 16: 136 * 100 / 256 = 53 pixels from x0 + 23
    vDrawColorAScopeRTS(m_screen.get(), m_values, kX0, 100, 0);
    for (S32 x = kX0; x < kX0 + 100; x += 11) {
        EXPECT_EQ(at(x, 0), kBackground) << x;
        EXPECT_EQ(at(x, 2), (COLOR)(0x8000 | (31 * 8))) << x;
    }
    // (100 - 53) / 2 = 23 pixels of background come first, then the bar fills 23 to 75 and 24
    // pixels remain on the right.
    EXPECT_EQ(at(kX0 + 22, 3), kBackground);
    EXPECT_EQ(at(kX0 + 23, 3), (COLOR)(0x8000 | 129));
    EXPECT_EQ(at(kX0 + 75, 3), (COLOR)(0x8000 | 129));
    EXPECT_EQ(at(kX0 + 76, 3), kBackground);
    EXPECT_EQ(at(kX0 + 100, 3), kUntouched);

    G_BMP_vSet(m_screen.get(), kUntouched);
    // Rank 1 has length 16, and 16 * 10 / 256 is 0, which is the case without a bar.
    vDrawColorAScopeRTS(m_screen.get(), m_values, kX0, 10, 0);
    for (S32 x = kX0; x < kX0 + 10; x++) EXPECT_EQ(at(x, 1), 0x0035) << x;
    EXPECT_EQ(at(kX0 + 10, 1), kUntouched);
}

TEST_F(AScope, BarLengthsPerRank) {
    // Rank 0 breaks the 8 * (k + 1) rule of the higher ranks: an empty sample has no length.
    EXPECT_EQ(s_s32ColorAScopeLength2D[0], 0);
    EXPECT_EQ(s_s32ColorAScopeLength2D[1], 16);
    for (int k = 2; k < 32; k++) EXPECT_EQ(s_s32ColorAScopeLength2D[k], 8 * (k + 1)) << k;
}

}  // namespace
