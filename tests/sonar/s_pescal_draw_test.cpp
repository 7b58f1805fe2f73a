/*
 * Draws fish symbols from a target history onto blank 800 by 480 canvases and compares every pixel
 * with a second canvas on which the expected icons were put at positions worked out by hand. A
 * symbol that is missing, shifted or drawn without being expected therefore fails the same
 * comparison. Each test fills columns of the shared history through put, calls one view, sets the
 * clip rectangle that view should use, and only then places the expected icons. Labels are checked
 * by their box edges and text colour instead, and the symbol lookup is checked directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/g_buffers.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "runtime/u_convert.h"
#include "sonar/s_pescal.h"
#include "sonar/s_pescal_icons.h"

namespace {

// Drawing goes through b while at() reads buffer, so both must refer to the same memory. Each U32
// holds two 16-bit pixels, hence the halved element count. The zero fill matters because the
// helpers below treat colour 0 as not drawn.
struct Canvas {
    std::vector<U32> buffer = std::vector<U32>(800 * 480 / 2, 0);
    BITMAP b;
    Canvas() { G_BUFFERS_pCreateBitmap(800, 480, &b, buffer.data()); }
    COLOR at(PIXEL x, PIXEL y) const {
        // Rows are stored from the top down while y counts up from the bottom: y = 479 is the
        // first row in memory, and (0, 0) is element 383200.
        return reinterpret_cast<const U16*>(buffer.data())[x + 800 * (479 - y)];
    }
};

// Boxes of the drawn pixels, for messages.
std::string drawnBox(const Canvas& c) {
    // The bounds start inverted so that the first drawn pixel sets all four. A blank canvas
    // therefore reports x 800..-1 y 480..-1.
    PIXEL x0 = 800, x1 = -1, y0 = 480, y1 = -1;
    for (PIXEL y = 0; y < 480; y++)
        for (PIXEL x = 0; x < 800; x++)
            if (c.at(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    return "x " + std::to_string(x0) + ".." + std::to_string(x1) + " y " + std::to_string(y0) + ".." +
           std::to_string(y1);
}

void expectSame(const Canvas& got, const Canvas& expected) {
    for (PIXEL y = 0; y < 480; y++)
        for (PIXEL x = 0; x < 800; x++)
            if (got.at(x, y) != expected.at(x, y)) {
                ADD_FAILURE() << "first difference at " << x << "," << y << " " << got.at(x, y) << " vs "
                              << expected.at(x, y) << ": drawn " << drawnBox(got) << ", expected "
                              << drawnBox(expected);
                // One report is enough; a symbol shifted by a pixel would otherwise add a failure
                // for each differing pixel.
                return;
            }
}

FISH_TARGET fishAt(U32 depth, U8 size, BEAM beam, BOOLEAN bLabel = FALSE) {
    // Zeroing the rest leaves bIgnoreThisFish clear, so a fish is shown unless the test hides it.
    FISH_TARGET f = {};
    f.u32DepthInSamples = depth;
    f.u8Size = size;
    f.beam = beam;
    f.bPescalPlusThisFish = bLabel;
    return f;
}

class FishSymbols : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime, font and conversion set-up runs once for all tests of this fixture. A
        // failed assertion leaves SetUp before the flag is set, so the next test tries again.
        static bool s_bDone = false;
        if (!s_bDone) {
            tessix_test::vInitRuntime();
            ASSERT_TRUE(G_TRUETYPE_bInit());
            U_CONVERT_vInitialiseConversionUtility();
        }
        s_bDone = true;
        // These are settings outside the fixture object, so they are set again for each test. The
        // depth labels below depend on this speed.
        g_u32SpeedOfSoundInWater = 1463;
        S_PESCAL_vSetReverseScroll(FALSE);
        // Column 10 is the newest, and older ones count down and wrap over 820 entries: 200
        // columns back is 10 - 200 + 820 = 630.
        h->u16IndexToMostRecentTargets = 10;
        for (FISH_TARGET_LIST& l : h->Items) l = {};
    }
    void put(U32 column, std::initializer_list<FISH_TARGET> fish) {
        // Fish are appended, so a second call for the same column adds to the first.
        FISH_TARGET_LIST& l = h->Items[column];
        for (const FISH_TARGET& f : fish) l.target[l.u8NumberOfTargets++] = f;
    }
    // Draws an icon as the view should, inside the view's clip rectangle.
    void expectIcon(Canvas& expected, const ICON* icon, PIXEL x, PIXEL y) {
        // Only this copy of the bitmap header gets the narrower clip; the pixels still land in the
        // expected canvas.
        BITMAP clipped = expected.b;
        clipped.s32ClipLeft = m_clip[0];
        clipped.s32ClipRight = m_clip[1];
        clipped.s32ClipBottom = m_clip[2];
        clipped.s32ClipTop = m_clip[3];
        const POINT at = {x, y};
        G_ICON_vPut(&clipped, icon, &at);
    }
    void clipTo(PIXEL left, PIXEL right, PIXEL bottom, PIXEL top) {
        m_clip[0] = left, m_clip[1] = right, m_clip[2] = bottom, m_clip[3] = top;
    }
    PIXEL m_clip[4] = {0, 799, 0, 479};

    std::unique_ptr<FISH_TARGET_HISTORY> h = std::make_unique<FISH_TARGET_HISTORY>();
};

TEST_F(FishSymbols, StandardViewPlacesEachShownFishByColumnAndDepth) {
    // Samples 100 to 580 over rows 479 to 0: y = 480 - (depth - 100).
    put(10, {fishAt(300, 0, 0), fishAt(100, 2, 0), fishAt(580, 2, 0), fishAt(200, 1, 4)});
    FISH_TARGET hidden = fishAt(400, 2, 1);
    hidden.bIgnoreThisFish = TRUE;
    put(7, {fishAt(150, 2, 1), hidden});
    put(819, {fishAt(500, 1, 2)});  // eleven columns back, wrapping
    // This is 10 - 20 + 820 = 810 columns back, while columns 100 to 700 hold only 601.
    put(20, {fishAt(300, 2, 3)});   // beyond the oldest column drawn
    Canvas got, expected;
    S_PESCAL_vDrawStandardFishHistory(&got.b, h.get(), 100, 700, 0, 479, 100, 580, U_METRES, 0xFFFF, FALSE);
    clipTo(100, 700, 0, 479);
    // Only one of the four fish in column 10 is expected. Those at 100 and 580 lie exactly on the
    // range limits, and beam 4 has no symbol. Symbols are centred on their column with integer
    // halves, so an 11-pixel icon starts at 695.
    expectIcon(expected, &SmfishClr_icon, 700 - 11 / 2, 280 + 1);
    expectIcon(expected, &Lrgfish_icon, 697 - 19 / 2, 430 + 1);
    expectIcon(expected, &fish_mcl_icon, 689 - 15 / 2, 80 + 1);
    expectSame(got, expected);

    // Newest on the left: columns run the other way, and the clip keeps symbols inside them.
    Canvas left, leftExpected;
    S_PESCAL_vDrawStandardFishHistory(&left.b, h.get(), 700, 100, 0, 479, 100, 580, U_METRES, 0xFFFF, FALSE);
    BITMAP clipped = leftExpected.b;
    // The symbol centred on column 100 would start at 95, so its first five columns must be cut.
    // The other sides need no change, as no symbol here reaches them.
    clipped.s32ClipLeft = 100;
    const POINT a = {100 - 11 / 2, 281}, b = {103 - 19 / 2, 431}, c = {111 - 15 / 2, 81};
    G_ICON_vPut(&clipped, &SmfishClr_icon, &a);
    G_ICON_vPut(&clipped, &Lrgfish_icon, &b);
    G_ICON_vPut(&clipped, &fish_mcl_icon, &c);
    expectSame(left, leftExpected);

    // Slanted: both edges drop a pixel per column, so a fish three columns back sits 3 lower.
    Canvas slanted, slantedExpected;
    // The lower edge falls by one for each of the 600 steps from column 700 to 100, so the clip
    // has to reach down to -600.
    clipTo(100, 700, -600, 479);
    S_PESCAL_vDrawStandardFishHistory(&slanted.b, h.get(), 100, 700, 0, 479, 100, 580, U_METRES, 0xFFFF,
                                      TRUE);
    expectIcon(slantedExpected, &SmfishClr_icon, 700 - 11 / 2, 280 + 1);
    expectIcon(slantedExpected, &Lrgfish_icon, 697 - 19 / 2, 427 + 1);
    // Eleven columns back means 11 lower: 80 - 11 = 69.
    expectIcon(slantedExpected, &fish_mcl_icon, 689 - 15 / 2, 69 + 1);
    expectSame(slanted, slantedExpected);
}

// Columns of changed pixels in one row.
std::pair<PIXEL, PIXEL> changedSpan(const Canvas& c, PIXEL y) {
    PIXEL first = -1, last = -1;
    for (PIXEL x = 0; x < 800; x++)
        if (c.at(x, y)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(FishSymbols, DepthLabelsSwitchToWholeUnitsFrom995) {
    // One sample is 1463 * 5e-7 * 26 = 0.0190190 m: 523 samples are 9.947 m ("9.9"), 524 are
    // 9.966 m ("10"); 300 samples are 18.7 ft ("19").
    const FONT_DEF* font = sans_bold_size14_font_def_ptr;
    struct Case {
        U32 depth;
        UNIT_TYPE units;
        const char* text;
    };
    const Case cases[] = {
        {523, U_METRES, "9.9"}, {524, U_METRES, "10"}, {300, U_FEET, "19"}, {300, U_METRES, "5.7"}};
    for (const Case& k : cases) {
        // Without this, put would add the next fish beside the previous one in column 630 and two
        // labels would overlap.
        for (FISH_TARGET_LIST& l : h->Items) l = {};
        put(630, {fishAt(k.depth, 1, 1, TRUE)});  // 200 columns back: column 500
        Canvas got;
        S_PESCAL_vDrawStandardFishHistory(&got.b, h.get(), 100, 700, 0, 479, 0, 960, k.units, 0xFFFF, FALSE);
        // y = 480 - depth / 2; the text baseline sits 4 above the icon and the box 3 below it.
        const PIXEL y = 480 - (PIXEL)k.depth / 2;
        const PIXEL textY = y + Medfish_icon.nHeight + 4;
        const PIXEL width = (PIXEL)G_STRING_u32GetWidth(font, k.text);
        // The text is centred one pixel left of the fish's column. With a width of 20, it starts
        // at 489 and the box spans 486 to 510.
        const PIXEL textX = 500 - width / 2 - 1;
        const auto span = changedSpan(got, textY - 3);
        EXPECT_EQ(span.first, textX - 3) << k.text;
        EXPECT_EQ(span.second, textX - 3 + width + 5 - 1) << k.text;
        // The row just under the box must be blank, which pins the box's lower edge.
        EXPECT_EQ(changedSpan(got, textY - 4).first, -1) << k.text;
        // The text itself is drawn in the number colour.
        int textPixels = 0;
        for (PIXEL x = textX; x < textX + width; x++)
            for (PIXEL yy = textY - 3; yy < textY + 16; yy++) textPixels += got.at(x, yy) == 0xFFFF;
        // A loose count shows that digits were drawn without tying the test to exact glyph shapes.
        EXPECT_GT(textPixels, 10) << k.text;
    }
}

TEST_F(FishSymbols, BottomLockViewMeasuresFromEachColumnsBottom) {
    auto store = std::make_unique<FULL_SCREEN_TSU>();
    *store = {};
    store->u32NextFreeColumn = 10;  // the newest store column is 9
    store->aTsuStore[9].u32SmoothedDepthInSamples = 1000;
    // History column 10 pairs with store column 9, and 9 with 8. The two bottoms differ widely, so
    // measuring both fish from the newest bottom would lose the second symbol.
    store->aTsuStore[8].u32SmoothedDepthInSamples = 2000;
    // Upper 100 and lower 50 samples around the bottom over 240 rows: a fish 20 above the bottom
    // is at y = 480 - 240 * 80 / 150 = 352.
    put(10, {fishAt(980, 0, 0), fishAt(900, 1, 0), fishAt(1050, 1, 0)});
    put(9, {fishAt(2040, 2, 1)});  // 40 below its own bottom: y = 480 - 240 * 140 / 150 = 256
    Canvas got, expected;
    clipTo(100, 600, 240, 479);
    S_PESCAL_vDrawBottomLockFishHistory(&got.b, h.get(), store.get(), 100, 600, 240, 100, 50, U_METRES,
                                        0xFFFF);
    // The fish at 900 and 1050 sit exactly on the limits of the window, 100 above and 50 below the
    // bottom, and are not drawn.
    expectIcon(expected, &SmfishClr_icon, 600 - 11 / 2, 353);
    expectIcon(expected, &Lrgfish_icon, 599 - 19 / 2, 257);
    expectSame(got, expected);
}

TEST_F(FishSymbols, VerticalViewRunsRowsDownFromTheNewest) {
    // Shallow corner (100, 450) left of the deep one (400, 50): 301 columns for 301 samples.
    put(10, {fishAt(100, 1, 2), fishAt(200, 0, 3), fishAt(301, 2, 2), fishAt(50, 2, 4)});
    put(9, {fishAt(150, 2, 3)});
    const POINT deep = {400, 50}, shallow = {100, 450};
    Canvas got, expected;
    clipTo(100, 400, 50, 450);
    S_PESCAL_vDrawVerticalFishHistory(h.get(), &got.b, &deep, &shallow, 301, U_METRES, FALSE);
    // Depth runs along x and age down y: the fish at sample 100 belongs to column 200, and its
    // symbol starts 9 to the left, towards the shallow side. The fish at 301 equals the range and
    // is dropped, as is the one with beam 4.
    expectIcon(expected, &VertFishM_icon, 100 + 100 - 9, 450 - 15 / 2);
    expectIcon(expected, &VertFishS_icon, 100 + 200 - 7, 450 - 11 / 2);
    expectIcon(expected, &VertFishL_icon, 100 + 150 - 11, 449 - 19 / 2);
    expectSame(got, expected);

    // One medium symbol per column while the other imaging head is active; the deep corner on
    // the left mirrors the placement.
    Canvas one, oneExpected;
    const POINT deepLeft = {100, 50}, shallowRight = {400, 450};
    S_PESCAL_vDrawVerticalFishHistory(h.get(), &one.b, &deepLeft, &shallowRight, 301, U_METRES, TRUE);
    // The fish at sample 100 belongs to column 300, and the symbol starts one further right, again
    // on the shallow side. Column 10 shows just its first fish, and the large fish in column 9 is
    // drawn as medium.
    expectIcon(oneExpected, &VertFishM_icon, 400 - 100 + 1, 450 - 15 / 2);
    expectIcon(oneExpected, &VertFishM_icon, 400 - 150 + 1, 449 - 15 / 2);
    expectSame(one, oneExpected);
}

TEST_F(FishSymbols, SymbolTableByBeamAndSize) {
    EXPECT_EQ(S_PESCAL_pGetFishIcon(0, 2, FALSE), &LrgfishClr_icon);
    EXPECT_EQ(S_PESCAL_pGetFishIcon(1, 0, TRUE), &Smfish_icon);
    EXPECT_EQ(S_PESCAL_pGetFishIcon(2, 1, FALSE), &fish_mcl_icon);
    EXPECT_EQ(S_PESCAL_pGetFishIcon(3, 1, FALSE), &fish_mcr_icon);
    EXPECT_EQ(S_PESCAL_pGetFishIcon(3, 2, TRUE), &VertFishL_icon);
    // Beam 4 and size 3 lie outside the table and give null, which is why beam 4 fish leave no
    // mark in the views above.
    EXPECT_EQ(S_PESCAL_pGetFishIcon(4, 1, FALSE), nullptr);
    EXPECT_EQ(S_PESCAL_pGetFishIcon(1, 3, FALSE), nullptr);
    // Left and right symbols are mirror images; vertical ones are turned a quarter.
    EXPECT_EQ(fish_lcl_icon.nWidth, fish_lcr_icon.nWidth);
    EXPECT_EQ(VertFishL_icon.nWidth, fish_lcr_icon.nHeight);
    EXPECT_EQ(VertFishL_icon.nHeight, fish_lcr_icon.nWidth);
    Canvas l, r;
    const POINT at = {10, 10};
    G_ICON_vPut(&l.b, &fish_lcl_icon, &at);
    G_ICON_vPut(&r.b, &fish_lcr_icon, &at);
    // Each column x is matched with width - 1 - x on the other canvas, which relies on the equal
    // widths checked above. Blank pixels are compared too, so the outlines must mirror as well.
    for (PIXEL y = 10; y < 10 + fish_lcl_icon.nHeight; y++)
        for (PIXEL x = 0; x < fish_lcl_icon.nWidth; x++)
            EXPECT_EQ(l.at(10 + x, y), r.at(10 + fish_lcl_icon.nWidth - 1 - x, y));
}

}  // namespace
