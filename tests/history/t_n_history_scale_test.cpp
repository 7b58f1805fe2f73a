/*
 * Checks the depth scale in two stages: first the computed lines, with their label texts and rows,
 * then the pixels that the drawing functions leave on a full screen page. The pixel tests start
 * from a page filled with a marker colour, draw, and probe single pixels or count those that
 * changed. Row 0 is the bottom of the screen, so shallow depths have high row numbers. View,
 * settings and colours are shared state that must be set before drawing.
 */
#include "history/t_n_history_scale.h"

#include <memory>
#include <string>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "history/history_fixture.h"
#include "history/t_n_history_ranges.h"

namespace {

using history_test::HistoryTest;

constexpr COLOR kUntouched = 0x1234;

struct LinesCase {
    U32 upper, lower, lines, height;
    std::vector<std::string> labels;  // deepest first
};

std::vector<std::string> labels(U32 upper, U32 lower, U32 n, U32 height) {
    DEPTH_LINE lines[16];
    const U32 count = T_N_HISTORY_u32DepthLines(lines, 16, n, height, 0, upper, lower);
    std::vector<std::string> out;
    for (U32 i = 0; i < count; i++) out.push_back(lines[i].acLabel);
    return out;
}

TEST_F(HistoryTest, DepthLineLabels) {
    // n lines cut the span into n + 1 equal parts: 0 to 3 with four lines steps by 0.6 and needs a
    // decimal, with two lines it steps by 1 and shows none. For 0 to 301 the depths 240.8, 180.6,
    // 120.4 and 60.2 become whole numbers. An empty or reversed span, or zero lines, gives no
    // labels.
    const LinesCase cases[] = {
        {0, 100, 4, 480, {"80", "60", "40", "20"}},
        {0, 3, 2, 480, {"2", "1"}},
        {0, 3, 4, 480, {"2.4", "1.8", "1.2", "0.6"}},
        {10, 20, 1, 480, {"15"}},
        {0, 301, 4, 480, {"241", "181", "120", "60"}},  // a span over half the rows rounds to units
        {5, 5, 4, 480, {}},
        {9, 5, 4, 480, {}},
        {0, 100, 0, 480, {}},
    };
    for (const LinesCase& c : cases)
        EXPECT_EQ(labels(c.upper, c.lower, c.lines, c.height), c.labels)
            << c.upper << "-" << c.lower << "/" << c.lines;
    DEPTH_LINE line;
    // There is room for one line although four are asked for: the count stops at the capacity and
    // the deepest line is kept.
    ASSERT_EQ(T_N_HISTORY_u32DepthLines(&line, 1, 4, 480, 0, 0, 100), 1u);
    EXPECT_EQ(line.s32Row, 96);  // 80 % of the way down a 480-row window
    ASSERT_EQ(T_N_HISTORY_u32DepthLines(&line, 1, 4, 240, 30, 0, 100), 1u);
    // The window starts 30 rows below the top of the screen, so its bottom row is 480 - 240 - 30 =
    // 210. The 80 % line lies a fifth of 240, or 48 rows, above that, at 258.
    EXPECT_EQ(line.s32Row, 480 - 240 - 30 + 48);
}

TEST_F(HistoryTest, ScaleLabelsFollowTheDepthUnit) {
    // The same 30.48 metres reads as 100 feet, 30 metres or 17 fathoms (16.67 rounded). The labels
    // divide the rounded number, so 17 / 5 gives steps of 3.4.
    struct {
        UNIT_TYPE units;
        U32 lowerDigits;
        std::vector<std::string> lines;
    } cases[] = {
        {U_FEET, 100, {"80", "60", "40", "20"}},
        {U_METRES, 30, {"24", "18", "12", "6"}},
        {U_FATHOMS, 17, {"13.6", "10.2", "6.8", "3.4"}},
    };
    for (auto& c : cases) {
        T_N_HISTORY_vResetState();
        setUnits(c.units);
        win(0).fLowerDisplayedMetres = 30.48f;
        vCalculateDisplayedDepthRanges(TRUE);
        EXPECT_EQ(win(0).u32UpperDigits, 0u) << c.units;
        EXPECT_EQ(win(0).u32LowerDigits, c.lowerDigits) << c.units;
        EXPECT_EQ(labels(win(0).u32UpperDigits, win(0).u32LowerDigits, 4, 480), c.lines) << c.units;
    }
}

class Drawing : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        // Each palette entry gets its own value, so a pixel's colour tells which entry drew it.
        gCOLOR_pcolColorTable[35] = 0xF00F;
        gCOLOR_pcolColorTable[131] = 0x0131;
        gCOLOR_pcolColorTable[32] = 0x0032;
        g_sHistory.BackGroundColor = 0x0000;
        setU32("SICS", 0);
        setU32("SDBO", 0);
        setView(SONAR_VIEW_PRIORITY);
        G_BMP_vSet(m_screen.get(), kUntouched);
    }
    COLOR at(S32 x, S32 y) { return *G_PIXEL_pu16Logical(m_screen.get(), x, y); }
    U32 changed() {
        U32 n = 0;
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++) n += at(x, y) != kUntouched;
        return n;
    }
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> m_screen{G_BUFFERS_pCreateFullScreenBitmap(),
                                                        G_BUFFERS_vFreeFullScreenBitmap};
};

TEST_F(Drawing, DepthLinesAreEdgedWithTheBackground) {
    vDrawDepthLines(m_screen.get(), 4, 0, 799, 480, 0, 0, 100, FALSE);
    for (S32 y : {96, 192, 288, 384}) {
        EXPECT_EQ(at(300, y), 0xF00F) << y;
        EXPECT_EQ(at(300, y - 1), 0x0000) << y;
        EXPECT_EQ(at(300, y + 1), 0x0000) << y;
    }
    EXPECT_EQ(at(300, 97 + 1), kUntouched);
    // On a white background the lines take entry 32.
    g_sHistory.BackGroundColor = 0xFFFF;
    vDrawDepthLines(m_screen.get(), 4, 0, 799, 480, 0, 0, 100, FALSE);
    EXPECT_EQ(at(300, 96), 0x0032);
}

TEST_F(Drawing, SimplifiedIceSonarDrawsNeitherLinesNorNumbers) {
    setU32("SICS", 1);
    setU32("CVEW", SONAR_ICE_VIEW_PRIORITY);
    vDrawDepthLines(m_screen.get(), 4, 0, 799, 480, 0, 0, 100, FALSE);
    EXPECT_EQ(changed(), 0u);
    vDrawDepthScale(m_screen.get(), 0, 799, 0, 100, 480, 0, FALSE, FALSE, FALSE);
    EXPECT_EQ(changed(), 0u);
    // The down-looking variant ignores the simplified setting.
    vDrawDepthLinesWhite(m_screen.get(), 4, 0, 799, 480, 0, 0, 100);
    // This variant draws the line in entry 35 but lays no background edge beside it.
    EXPECT_EQ(at(300, 96), 0xF00F);
    EXPECT_EQ(at(300, 95), kUntouched);
}

TEST_F(Drawing, ScaleDividerUnlessAtTheScreenEdge) {
    vDrawDepthScale(m_screen.get(), 0, 600, 0, 100, 480, 0, FALSE, FALSE, FALSE);
    // The divider is three columns wide and ends on the right limit: entry 35, entry 131 and entry
    // 35 again.
    EXPECT_EQ(at(600, 240), 0xF00F);
    EXPECT_EQ(at(599, 240), 0x0131);
    EXPECT_EQ(at(598, 240), 0xF00F);
    EXPECT_EQ(at(601, 240), kUntouched);
    EXPECT_LT(g_sHistory.u32ScaleBoxLeft, 598u);
    const U32 withNumbers = changed();

    G_BMP_vSet(m_screen.get(), kUntouched);
    vDrawDepthScale(m_screen.get(), 0, 799, 0, 100, 480, 0, FALSE, FALSE, FALSE);
    for (S32 x = 790; x < 800; x++) EXPECT_EQ(at(x, 240), kUntouched) << x;
    EXPECT_GT(changed(), 0u);
    EXPECT_LT(changed(), withNumbers);

    G_BMP_vSet(m_screen.get(), kUntouched);
    // The ninth argument also suppresses the divider, here well away from the screen edge.
    vDrawDepthScale(m_screen.get(), 0, 600, 0, 100, 480, 0, FALSE, TRUE, FALSE);
    EXPECT_EQ(at(600, 240), kUntouched);
}

TEST_F(Drawing, ManualMarkOnlyWithAManualRange) {
    // All three draws leave the divider out, so a higher pixel count can be put down to the manual
    // mark.
    vDrawDepthScale(m_screen.get(), 0, 600, 0, 100, 480, 0, FALSE, TRUE, FALSE);
    const U32 automatic = changed();
    G_BMP_vSet(m_screen.get(), kUntouched);
    vDrawDepthScale(m_screen.get(), 0, 600, 0, 100, 480, 0, TRUE, TRUE, FALSE);
    EXPECT_GT(changed(), automatic);
    // Not in the split flasher view.
    G_BMP_vSet(m_screen.get(), kUntouched);
    g_sHistory.CurrentView = SONAR_2D_PLUS_FLASHER_ICE_PRIORITY;
    vDrawDepthScale(m_screen.get(), 0, 600, 0, 100, 480, 0, TRUE, TRUE, FALSE);
    EXPECT_EQ(changed(), automatic);
}

}  // namespace
