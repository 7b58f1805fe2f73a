// Data boxes drawn into memory bitmaps: the sixteen background looks and the digits box.

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "graphics/canvas.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_line.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "graphics/text_reference.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "runtime/h_database.h"
#include "texts/u_text.h"
#include "texts/u_text_info.h"

namespace {

using tessix_test::Canvas;

constexpr COLOR kBackground = 0x1234;

// The colour table belongs to the whole process, so the fixture keeps a copy of the four entries
// from 128 on for as long as its palette is loaded.
class DataBox : public tessix_test::TextTest {
protected:
    // The base class goes first because it prepares text drawing. The colours must be copied
    // before the palette is loaded, or TearDown would put back the palette's own colours.
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        memcpy(m_saved, &gCOLOR_pcolColorTable[128], sizeof m_saved);
        T_INFO_vLoadPalette(1);
    }
    void TearDown() override { COLOR_vSetColorTableSection(128, 4, m_saved); }
    // Gives x, y, width and height of the changed pixels, with y as the lower edge, or four zeros
    // if nothing changed.
    static std::vector<int> bounds(const Canvas& c) {
        const auto changed = c.Changed();
        if (changed.empty()) return {0, 0, 0, 0};
        int x0 = 100000, y0 = 100000, x1 = -1, y1 = -1;
        for (const auto& p : changed) {
            x0 = std::min(x0, p.first), x1 = std::max(x1, p.first);
            y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
        }
        return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // The size has to agree with the count of 4 given to COLOR_vSetColorTableSection in TearDown.
    COLOR m_saved[4];
};

// An entry of -1 stands for a look whose bar draws nothing at all. The entries are looked up in
// the colour table when the test runs, after the palette is loaded.
struct StyleCase {
    INFO_BOX_STYLE style;
    int entry;  // fill colour entry at the centre, -1 none
    bool rounded;
    bool blended;
};

const StyleCase kStyles[] = {
    {IBS_NONE, -1, false, false},
    {IBS_GRAY_ROUNDED_BORDER, 128, true, false},
    {IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND, -1, false, false},
    {IBS_ALWAYS_BLACK_ROUNDED_BAR, 32, true, false},
    {IBS_DK_GRAY_ROUNDED_BAR, 130, true, false},
    {IBS_LT_GRAY_ROUNDED_BAR, 129, true, false},
    {IBS_WHITE_ROUNDED_BAR, 128, true, false},
    {IBS_BLACK_BAR, 131, false, false},
    {IBS_RED_BAR, 132, false, false},
    {IBS_WHITE_BAR, 128, false, false},
    {IBS_ALWAYS_WHITE_BAR, 35, false, false},
    {IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR, 238, false, true},
    {IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER, 128, true, true},
    {IBS_ZORVU_LIGHT_GRAY_BAR, 236, false, false},
    {IBS_ZORVU_DARK_GRAY_BAR, 238, false, false},
    {IBS_ZORVU_VORLANE_YELLOW_BAR, 241, false, false},
};

// The fixture and the parameter come from separate bases, so the styles run with the same palette
// set-up as the plain tests.
class Styles : public DataBox, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(Styles, BarGeometryAndColours) {
    const StyleCase& c = GetParam();
    // The alpha stays set between calls. Only the looks marked as blended are expected to use it,
    // and it goes back to 0 after the loop.
    T_INFO_vSetAlpha(0x40);
    for (const S32 y : {20, 0}) {
        Canvas canvas(200, 100, kBackground);
        T_INFO_vDrawInfoBar(canvas.bitmap(), 60, 30, 10, y, c.style);
        if (c.entry < 0) {
            EXPECT_TRUE(canvas.Changed().empty());
            continue;
        }
        // Above the bottom edge a bar grows by a pixel each way.
        const int bottom = y > 0 ? y - 1 : y, height = y > 0 ? 32 : 30;
        EXPECT_EQ(bounds(canvas), (std::vector<int>{10, bottom, 60, height})) << c.style;
        // The fill is read at the middle of the bar, clear of any border. Semitransparent looks
        // must show the fill mixed with the canvas colour, the others the plain entry.
        const COLOR fillColour = gCOLOR_pcolColorTable[c.entry];
        EXPECT_EQ(canvas.At(40, bottom + height / 2),
                  c.blended ? G_PIXEL_colorBlend(fillColour, kBackground, 0x40) : fillColour)
            << c.style;
        if (c.rounded) {
            EXPECT_EQ(canvas.At(10, bottom), kBackground) << "rounded corner";
        }
        // The two looks with a border have it in entry 130 at the left edge, while their fill is
        // entry 128.
        if (c.style == IBS_GRAY_ROUNDED_BORDER || c.style == IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER) {
            EXPECT_EQ(canvas.At(10, bottom + height / 2), gCOLOR_pcolColorTable[130]);
        }
    }
    T_INFO_vSetAlpha(0);
}

INSTANTIATE_TEST_SUITE_P(All, Styles, ::testing::ValuesIn(kStyles));

TEST_F(DataBox, NegativeCoordinatesCountFromTheFarEdges) {
    Canvas canvas(200, 100, kBackground);
    T_INFO_vDrawInfoBar(canvas.bitmap(), 60, 30, -70, -50, IBS_BLACK_BAR);
    // In x, 200 - 70 gives 130. In y, 100 - 50 gives 50, and the growth by one pixel each way
    // makes that 49 with 32 rows.
    EXPECT_EQ(bounds(canvas), (std::vector<int>{130, 49, 60, 32}));
}

TEST_F(DataBox, DigitsBoxWithSmallTenthsUnitsTickAndTitle) {
    // With metres chosen the stored 12.5 is shown without conversion.
    H_DATABASE_bUpdateEverythingU32(FCC("SUDP"), U_METRES, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 12.5f, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    const FONT_DEF *v = sans_bold_size44_font_def_ptr, *t = sans_bold_size26_font_def_ptr,
                   *u = sans_bold_size14_font_def_ptr;
    Canvas drawn(400, 200, kBackground), expected(400, 200, kBackground);
    const S32 width =
        T_INFO_nDrawDigitsInfoBox(drawn.bitmap(), 160, 90, 10, 20, FCC("IDEP"), v, u, t, SMALL_TENTHS,
                                  IBS_BLACK_BAR, INSTRUMENTATION_JUSTIFY_RIGHT, 0);
    EXPECT_EQ(width, 160);
    // The same picture from the pixel rules.
    const S32 vw = (S32)(G_STRING_u32GetWidth(v, "12") + G_FONTS_u32GetWidth(t, '4') + 8);
    T_INFO_vDrawInfoBar(expected.bitmap(), 160, 90, 10, 20, IBS_BLACK_BAR);
    // One pen serves both parts, so ".5" carries on where "12" ends. The pair as a whole is set
    // against the right edge with 2 pixels to spare.
    POINT pen = {10 + 160 - vw - 2, 24};
    G_STRING_vPut(expected.bitmap(), 0xFFFF, &pen, v, "12");
    G_STRING_vPut(expected.bitmap(), 0xFFFF, &pen, t, ".5");
    const S32 ux = 10 + 160 - (S32)G_STRING_u32GetWidth(u, "m") - 2;
    const S32 uy = 20 + 90 - (S32)G_FONTS_u32GetCoreHeight(u) + 7;
    POINT units = {ux, uy};
    G_STRING_vPut(expected.bitmap(), 0xFFFF, &units, u, "m");
    // The tick is two columns wide, 4 and 5 pixels left of the unit, and starts at the unit's own
    // base row.
    for (S32 dx = 4; dx <= 5; dx++) {
        POINT a = {ux - dx, uy}, b = {ux - dx, uy + 15};
        G_LINE_vDraw(expected.bitmap(), gCOLOR_pcolColorTable[236], &a, &b);
    }
    // The title is drawn in the size 17 font, but its height above the box edge is worked out from
    // the unit's font.
    POINT title = {14, 20 + 90 - 2 - (S32)G_FONTS_u32GetCoreHeight(u) + 5};
    G_STRING_vPut(expected.bitmap(), 0xFFFF, &title, sans_bold_size17_font_def_ptr, "Depth");
    // Comparing the sets first finds pixels drawn in one picture only; the loop then compares the
    // colours.
    EXPECT_EQ(drawn.Changed(), expected.Changed());
    for (const auto& p : expected.Changed())
        ASSERT_EQ(drawn.At(p.first, p.second), expected.At(p.first, p.second));
}

TEST_F(DataBox, PlaceholdersForMissingInvalidAndSwitchedOffValues) {
    const FONT_DEF* v = sans_bold_size44_font_def_ptr;
    const U32 dashes = G_STRING_u32GetWidth(v, "---");
    // The cross-track key does hold a value, 10. With the two settings below at 1 it must still
    // show dashes, like the two keys for which nothing is stored here.
    H_DATABASE_bUpdateEverythingFloat(FCC("IXTE"), 10.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SNCM"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("CCNC"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    for (FOURCHARID k : {FCC("INON"), FCC("INVL"), FCC("IXTE")}) {
        Canvas drawn(400, 200, kBackground), expected(400, 200, kBackground);
        // The box is asked to be 20 wide, less than the dashes need, so the returned width is that
        // of the dashes and they start at column 0.
        EXPECT_EQ(T_INFO_nDrawInfoBox(drawn.bitmap(), 20, 60, 0, 0, k, v, sans_bold_size14_font_def_ptr,
                                      IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK, 0),
                  (S32)dashes);
        POINT pen = {0, 4};
        G_STRING_vPut(expected.bitmap(), 0xFFFF, &pen, v, "---");
        // "---" and, for the cross-track key, its title only.
        for (const auto& p : expected.Changed())
            ASSERT_EQ(drawn.At(p.first, p.second), expected.At(p.first, p.second));
    }
}

TEST_F(DataBox, LongValuesStepTheFontDown) {
    H_DATABASE_bUpdateEverythingU32(FCC("ICNT"), 12345, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    struct Case {
        const FONT_DEF* given;
        const FONT_DEF* drawn;
    } kCases[] = {{sans_bold_size62_font_def_ptr, sans_bold_size44_font_def_ptr},
                  {sans_bold_size71_font_def_ptr, sans_bold_size44_font_def_ptr},
                  {sans_bold_size32_font_def_ptr, sans_bold_size26_font_def_ptr},
                  {sans_bold_size21_font_def_ptr, sans_bold_size21_font_def_ptr}};
    for (const Case& c : kCases) {
        Canvas canvas(400, 200, kBackground);
        // A width of 1 leaves the text to decide, so the returned width tells which font was used.
        // Five digits bring sizes 62 and 71 down to 44 and size 32 down to 26, while size 21
        // stays.
        EXPECT_EQ(T_INFO_nDrawDigitsInfoBox(canvas.bitmap(), 1, 80, 0, 0, FCC("ICNT"), c.given,
                                            sans_bold_size14_font_def_ptr, c.given, LARGE_TENTHS, IBS_NONE,
                                            JUSTIFY_LEFT, 0),
                  (S32)G_STRING_u32GetWidth(c.drawn, "12345"))
            << c.given->u32Height;
    }
}

TEST_F(DataBox, MeasureAddsTheStyleMargin) {
    H_DATABASE_bUpdateEverythingU32(FCC("SUDP"), U_FEET, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 10.0f, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SFMT"), LARGE_TENTHS, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    const FONT_DEF *v = sans_bold_size44_font_def_ptr, *u = sans_bold_size14_font_def_ptr;
    // In feet 10 metres read 32.8. With large tenths the whole number is measured in the value
    // font, and the unit is added in its own.
    const S32 sum = (S32)(G_STRING_u32GetWidth(v, "32.8") + G_STRING_u32GetWidth(u, ft[0]));
    // The rounded border adds 13 pixels to the sum and the plain bar 1. A larger width asked for
    // wins over the sum, as with 500, but a key without a value gives 0 even then.
    EXPECT_EQ(T_INFO_nMeasureInfoBox(1, FCC("IDEP"), v, u, IBS_GRAY_ROUNDED_BORDER, 0), sum + 13);
    EXPECT_EQ(T_INFO_nMeasureInfoBox(1, FCC("IDEP"), v, u, IBS_BLACK_BAR, 0), sum + 1);
    EXPECT_EQ(T_INFO_nMeasureInfoBox(500, FCC("IDEP"), v, u, IBS_BLACK_BAR, 0), 500);
    EXPECT_EQ(T_INFO_nMeasureInfoBox(500, FCC("INON"), v, u, IBS_BLACK_BAR, 0), 0);
}

}  // namespace
