// The controls of a highlighted menu row, drawn into memory bitmaps where their shapes and
// places are fixed: the triangles, the numeric box's arrows, the bar's fill, the flyout frame.

#include <gtest/gtest.h>
#include <string.h>

#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/text_reference.h"
#include "menu/u_menu.h"
#include "menu/u_menu_icons.h"
#include "runtime/model.h"

namespace {

using tessix_test::Canvas;
using tessix_test::Pixel;
using tessix_test::PixelSet;

constexpr COLOR kBackground = 0x1234, kBoxLine = 0x0008, kBlack = 0x0000;

class MenuControls : public tessix_test::TextTest {};

struct ArrowCase {
    void (*draw)(BITMAP*, POINT, U32, COLOR);
    U32 size;
    std::vector<std::pair<Pixel, Pixel>> lines;  // end points, inclusive
};

PixelSet span(const std::vector<std::pair<Pixel, Pixel>>& lines) {
    PixelSet out;
    for (const auto& l : lines)
        for (PIXEL x = std::min(l.first.first, l.second.first); x <= std::max(l.first.first, l.second.first);
             x++)
            for (PIXEL y = std::min(l.first.second, l.second.second);
                 y <= std::max(l.first.second, l.second.second); y++)
                out.insert({x, y});
    return out;
}

TEST_F(MenuControls, TrianglesHaveAnOddBaseAndAOnePixelTip) {
    const ArrowCase kCases[] = {
        {U_MENU_vDrawArrowLeft, 5, {{{20, 20}, {20, 24}}, {{19, 21}, {19, 23}}, {{18, 22}, {18, 22}}}},
        {U_MENU_vDrawArrowLeft, 6, {{{20, 20}, {20, 24}}, {{19, 21}, {19, 23}}, {{18, 22}, {18, 22}}}},
        {U_MENU_vDrawArrowRight, 5, {{{20, 20}, {20, 24}}, {{21, 21}, {21, 23}}, {{22, 22}, {22, 22}}}},
        {U_MENU_vDrawArrowUp, 5, {{{20, 20}, {24, 20}}, {{21, 21}, {23, 21}}, {{22, 22}, {22, 22}}}},
        {U_MENU_vDrawArrowDown, 4, {{{20, 20}, {22, 20}}, {{21, 19}, {21, 19}}}},
    };
    for (const ArrowCase& k : kCases) {
        Canvas c(40, 40, kBackground);
        k.draw(c.bitmap(), {20, 20}, k.size, 0xFFFF);
        EXPECT_EQ(c.Changed(), span(k.lines))
            << "size " << k.size << ": " << tessix_test::Describe(c.Changed());
    }
}

TEST_F(MenuControls, NumericEntryHidesTheArrowAtALimit) {
    struct Case {
        DATA_FORMAT format;
        DB_DATA_TYPE min, max, value;
        bool left, right;
    };
    const Case kCases[] = {
        {DF_UNSIGNED32, DB_dbFromU32(0), DB_dbFromU32(10), DB_dbFromU32(5), true, true},
        {DF_UNSIGNED32, DB_dbFromU32(0), DB_dbFromU32(10), DB_dbFromU32(10), true, false},
        {DF_UNSIGNED32, DB_dbFromU32(0), DB_dbFromU32(10), DB_dbFromU32(0), false, true},
        {DF_SIGNED32, DB_dbFromS32(-5), DB_dbFromS32(5), DB_dbFromS32(-1), true, true},
        {DF_FLOAT, DB_dbFromFloat(0.5f), DB_dbFromFloat(2.5f), DB_dbFromFloat(2.5f), true, false},
        // Minimum and maximum alike: the minimum is tested first.
        {DF_UNSIGNED32, DB_dbFromU32(3), DB_dbFromU32(3), DB_dbFromU32(3), false, true},
    };
    constexpr PIXEL ax = 300, ay = 100;
    constexpr U32 W = 40, H = 20;
    for (const Case& k : kCases) {
        M_NUMERIC_ENTRY_PARAMETERS p = {};
        p.minValue = k.min;
        p.maxValue = k.max;
        strcpy(p.minString, "0");
        strcpy(p.maxString, "10");
        Canvas c(800, 200, kBackground);
        U_MENU_vDrawControlNumericEntry(c.bitmap(), {ax, ay}, k.value, &p, k.format, W, H);
        // The arrows' base columns: 19 pixels high beside the box.
        EXPECT_EQ(c.At(ax - 4, ay + 9) == kBoxLine, k.left) << k.value.u32Val;
        EXPECT_EQ(c.At(ax - 4, ay + 18) == kBoxLine, k.left);
        EXPECT_EQ(c.At(ax + (PIXEL)W + 1, ay + 9) == kBoxLine, k.right);
        EXPECT_EQ(c.At(ax, ay), kBoxLine) << "box outline";
        EXPECT_EQ(c.At(ax + 1, ay + 1), (COLOR)0x2210) << "box fill";
    }
}

TEST_F(MenuControls, ABarFillsAtMostItsInnerColumns) {
    M_PROGRESS_BAR_PARAMETERS p = {};
    p.minValue = DB_dbFromU32(0);
    p.maxValue = DB_dbFromU32(10);
    strcpy(p.minString, "0");
    strcpy(p.maxString, "10");
    constexpr PIXEL ax = 200, ay = 50;
    Canvas empty(800, 200, kBackground), full(800, 200, kBackground), flat(800, 200, kBackground);
    U_MENU_vDrawControlProgressBar(empty.bitmap(), {ax, ay}, DB_dbFromU32(0), &p, DF_UNSIGNED32, 132);
    U_MENU_vDrawControlProgressBar(full.bitmap(), {ax, ay}, DB_dbFromU32(10), &p, DF_UNSIGNED32, 132);
    std::vector<PIXEL> filled;
    for (PIXEL x = ax - 10; x < ax + 140; x++)
        if (full.At(x, ay + 15) != empty.At(x, ay + 15)) filled.push_back(x);
    ASSERT_EQ(filled.size(), 126u);
    EXPECT_EQ(filled.front(), ax);
    EXPECT_EQ(filled.back(), ax + 125);
    // With equal limits only the tray shows, as at the minimum.
    p.maxValue = p.minValue;
    U_MENU_vDrawControlProgressBar(flat.bitmap(), {ax, ay}, DB_dbFromU32(0), &p, DF_UNSIGNED32, 132);
    for (PIXEL x = ax; x < ax + 126; x++) EXPECT_EQ(flat.At(x, ay + 15), empty.At(x, ay + 15)) << x;
}

TEST_F(MenuControls, AnActionListFlyoutStaysOnTheScreen) {
    static const char* const kChoice[27] = {"Go", "Go", "Go", "Go", "Go", "Go", "Go", "Go", "Go",
                                            "Go", "Go", "Go", "Go", "Go", "Go", "Go", "Go", "Go",
                                            "Go", "Go", "Go", "Go", "Go", "Go", "Go", "Go", "Go"};
    static const MENU_TEXT kTwelve[12] = {kChoice, kChoice, kChoice, kChoice, kChoice, kChoice,
                                          kChoice, kChoice, kChoice, kChoice, kChoice, kChoice};
    M_ACTION_LIST_PARAMETERS p = {};
    p.pActionListChoices = kTwelve;
    p.numberChoices = 12;
    p.bIsActive = TRUE;
    {
        // Eleven framed rows, 429 high, moved up until the frame starts at y = 1.
        Canvas c(800, 480, kBackground);
        U_MENU_vDrawControlActionList(c.bitmap(), {100, 200}, 0, &p, 300);
        EXPECT_EQ(c.At(401, 1), kBlack);
        EXPECT_EQ(c.At(401, 431), kBlack);
        EXPECT_EQ(c.At(401, 0), kBackground);
        EXPECT_EQ(c.At(401 + 209, 200), kBlack) << "210 wide with short choices";
    }
    {
        // Past the right edge: moved left until its frame ends on the last column.
        Canvas c(800, 480, kBackground);
        U_MENU_vDrawControlActionList(c.bitmap(), {100, 300}, 0, &p, 650);
        EXPECT_EQ(c.At(799, 300), kBlack);
        EXPECT_EQ(c.At(799 - 209, 300), kBlack);
    }
}

TEST_F(MenuControls, PrecisionFormatPrintsUpToThreeDecimals) {
    struct Case {
        float value;
        U8 precision;
        const char* text;
    };
    for (const Case& k : {Case{7.0f, 0, "7"}, Case{3.14159f, 1, "3.1"}, Case{3.14159f, 2, "3.14"},
                          Case{2.5f, 5, "2.500"}, Case{-0.25f, 3, "-0.250"}}) {
        char out[48];
        U_MENU_vPrecisionFormat(out, k.value, k.precision);
        EXPECT_STREQ(out, k.text);
    }
}

}  // namespace

namespace {

// Pixels of the icon drawn alone at (x, y) on the same background.
bool showsIcon(Canvas& c, const ICON* icon, PIXEL x, PIXEL y) {
    Canvas ref(c.bitmap()->__u32PixelWidthOfBuffer, c.bitmap()->__u32PixelHeightOfBuffer, kBackground);
    const POINT at = {x, y};
    G_ICON_vPut(ref.bitmap(), icon, &at);
    for (PIXEL dx = 0; dx < (PIXEL)G_ICON_u32GetWidth(icon); dx++)
        for (PIXEL dy = 0; dy < (PIXEL)G_ICON_u32GetHeight(icon); dy++)
            if (c.At(x + dx, y + dy) != ref.At(x + dx, y + dy)) return false;
    return true;
}

}  // namespace

TEST_F(MenuControls, ComboBoxShowsTheHeldActionAndSeparatesABareCentre) {
    constexpr PIXEL ax = 100, ay = 50;
    constexpr U32 W = 300, H = 200;
    constexpr PIXEL cx = ax + W / 2, cy = ay + H / 2;
    struct Case {
        BOOLEAN active;
        U32 key;
        bool held;
    } kCases[] = {{TRUE, 7, true}, {FALSE, 7, false}, {TRUE, 3, false}};
    for (const Case& k : kCases) {
        M_COMBO_BOX_PARAMETERS p = {};
        p.left = {
            &Zvl_Zorvu_Selection_Arrow_Left, &arrow_left_highlight_icon, nullptr, nullptr, nullptr, TRUE};
        Canvas c(800, 400, kBackground);
        U_MENU_vDrawControlComboBox(c.bitmap(), {ax, ay}, DB_dbFromFloat(0), &p, DF_FLOAT, W, H, k.active,
                                    k.key, FALSE);
        const ICON* expected = k.held ? &arrow_left_highlight_icon : &Zvl_Zorvu_Selection_Arrow_Left;
        EXPECT_TRUE(showsIcon(c, expected, ax + 5, cy - (PIXEL)G_ICON_u32GetHeight(expected) / 2)) << k.key;
        // Without top and lower texts two lines part the centre from the sides.
        for (PIXEL x : {cx - 45, cx + 45})
            for (PIXEL y : {cy - 62, cy, cy + 62})
                EXPECT_EQ(c.At(x, y), gCOLOR_pcolColorTable[236]) << x << "," << y;
    }
    static const char* const kTop[NUMBER_OF_LANGUAGES] = {"Up"};
    M_COMBO_BOX_PARAMETERS p = {};
    p.top.pText = kTop;
    Canvas c(800, 400, kBackground);
    U_MENU_vDrawControlComboBox(c.bitmap(), {ax, ay}, DB_dbFromFloat(0), &p, DF_FLOAT, W, H, FALSE, 0, FALSE);
    EXPECT_EQ(c.At(cx - 45, cy), kBackground) << "a top text leaves the centre open";
}

TEST_F(MenuControls, FourCornerComboBoxDrawsThreeCornersAndSkipsTheTopLeft) {
    constexpr PIXEL ax = 100, ay = 50;
    M_COMBO_BOX_PARAMETERS4C p = {};
    p.topLeft = {&Zvl_Zorvu_Selection_Arrow_Left, nullptr, FALSE};
    p.bottomLeft = {&Zvl_Zorvu_Selection_Arrow_Left, &arrow_left_highlight_icon, TRUE};
    p.bottomRight = {&Zvl_Zorvu_Selection_Arrow_Left, &arrow_left_highlight_icon, FALSE};
    p.topRight = {&Zvl_Zorvu_Selection_Arrow_Right, nullptr, FALSE};
    Canvas c(800, 400, kBackground);
    U_MENU_vDrawControlComboBox4C(c.bitmap(), {ax, ay}, DB_dbFromFloat(0), &p, DF_FLOAT, 260, 220, FALSE, 0,
                                  FALSE);
    EXPECT_TRUE(showsIcon(c, &arrow_left_highlight_icon, ax + 10, ay + 11));
    EXPECT_TRUE(showsIcon(c, &Zvl_Zorvu_Selection_Arrow_Left, ax + 194, ay + 11));
    EXPECT_TRUE(showsIcon(c, &Zvl_Zorvu_Selection_Arrow_Right, ax + 223, ay + 178));
    // Nothing in the top-left quarter.
    for (const auto& px : c.Changed()) EXPECT_FALSE(px.first < ax + 130 && px.second > ay + 110) << px.first;
}
