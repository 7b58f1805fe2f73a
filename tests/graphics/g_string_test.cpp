/*
 * Checks text measuring and drawing against the font tables and against text drawn by simpler
 * calls. The current language decides both the line height and how the bytes of a string are read,
 * so tests that depend on it set it before they measure or draw. Drawing moves the anchor on by
 * the width of the text, which ties the width functions to the drawing functions. The last test
 * runs fatal calls in child processes and reads the log they leave.
 */
#include "graphics/g_string.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "graphics/canvas.h"
#include "graphics/g_fonts.h"
#include "graphics/text_reference.h"
#include "texts/u_text_system.h"

namespace {

using tessix_test::Canvas;
using tessix_test::TextTest;
using tessix_test::Wide;

using Strings = TextTest;

TEST_F(Strings, LineCoreAscenderAndDescenderHeights) {
    const struct {
        U32 lang;
        U32 size;
        U32 line, core;
    } cases[] = {{0, 17, 23, 23}, {24, 17, 26, 23}, {0, 44, 60, 60}, {24, 44, 69, 60}};
    for (const auto& c : cases) {
        // The language must be set before the heights are read: the same font entry of size 17 has
        // a line height of 23 in language 0 and 26 in language 24, while its core stays 23.
        tessix_test::SetLanguage(c.lang);
        const FONT_DEF* f = &sans_fonts[1][c.size];
        EXPECT_EQ(G_FONTS_u32GetHeight(f), c.line) << c.lang << " " << c.size;
        EXPECT_EQ(G_STRING_u32GetHeight(f), c.line);
        EXPECT_EQ(G_FONTS_u32GetCoreHeight(f), c.core);
        // The ascender height is only the part above the line height, and 0 if there is none.
        // Without the comparison the unsigned subtraction would wrap to a huge number.
        EXPECT_EQ(G_FONTS_u32GetAscenderHeight(f), f->u32Ascender > c.line ? f->u32Ascender - c.line : 0);
        EXPECT_EQ(G_FONTS_u32GetDescenderHeight(f), f->u32Descender);
        EXPECT_EQ(G_FONTS_u32GetMaxWidth(f), f->u32MaxWidth);
    }
    EXPECT_EQ(G_FONTS_u32GetHeight(nullptr), 0u);
    EXPECT_EQ(G_FONTS_u32GetAscenderHeight(nullptr), 0u);
    EXPECT_EQ(G_FONTS_u32GetInterCharSpacing(sans_size17_font_def_ptr), 0u);
}

TEST_F(Strings, OutlineCopiesSurroundTheTextAndTheAnchorAdvances) {
    Canvas outlined(200, 100), manual(200, 100);
    POINT at = {100, 50};
    G_STRING_vPutWithOutline(outlined.bitmap(), 0xFFFF, &at, sans_size17_font_def_ptr, "Ok", 0x001F);
    EXPECT_EQ(at.x, 100 + (PIXEL)G_STRING_u32GetWidth(sans_size17_font_def_ptr, "Ok"));
    const POINT copies[] = {{99, 49}, {101, 51}, {99, 51}, {101, 49}};
    // Each p is a copy, since drawing advances the anchor. The four copies go first so that the
    // text drawn afterwards lies on top of them.
    for (POINT p : copies) G_STRING_vPut(manual.bitmap(), 0x001F, &p, sans_size17_font_def_ptr, "Ok");
    POINT p = {100, 50};
    G_STRING_vPut(manual.bitmap(), 0xFFFF, &p, sans_size17_font_def_ptr, "Ok");
    for (PIXEL y = 0; y < 100; y++)
        for (PIXEL x = 0; x < 200; x++) ASSERT_EQ(outlined.At(x, y), manual.At(x, y)) << x << "," << y;
}

// In language 24 the code 0xFDD3 stands for a whole name from the tables and is as wide as that
// name. The code 0xFDEE adds no width, and the characters after either code are still counted.
TEST_F(Strings, WaypointNameCodesInTheWideLanguages) {
    tessix_test::SetLanguage(24);
    const FONT_DEF* f = wide_size17_font_def_ptr;
    const char* beverage = Wypt_Beverage[24];
    const auto ab = Wide({'A', 'B'});
    const struct {
        std::vector<char> text;
        U32 width;
    } cases[] = {
        {Wide({0xFDD3}), G_STRING_u32GetWidth(f, beverage)},
        {Wide({0xFDD3, 'A', 'B'}), G_STRING_u32GetWidth(f, beverage) + G_STRING_u32GetWidth(f, ab.data())},
        {Wide({0xFDEE}), 0},
        {Wide({0xFDEE, 'A', 'B'}), G_STRING_u32GetWidth(f, ab.data())},
    };
    // With an empty name the width comparisons would hold without showing that the code is
    // expanded.
    ASSERT_GT(G_STRING_u32GetWidth(f, beverage), 0u);
    for (const auto& c : cases) {
        EXPECT_EQ(G_STRING_u32GetWidth(f, c.text.data()), c.width);
        Canvas coded(300, 40);
        POINT at = {5, 10};
        G_STRING_vPut(coded.bitmap(), 0xFFFF, &at, f, c.text.data());
        EXPECT_EQ(at.x, 5 + (PIXEL)c.width);
    }
    // The code alone draws the name itself.
    Canvas coded(300, 40), named(300, 40);
    POINT a = {5, 10}, b = {5, 10};
    G_STRING_vPut(coded.bitmap(), 0xFFFF, &a, f, Wide({0xFDD3}).data());
    G_STRING_vPut(named.bitmap(), 0xFFFF, &b, f, beverage);
    EXPECT_EQ(coded.Changed(), named.Changed());
    // Other languages draw the bytes as they are.
    tessix_test::SetLanguage(0);
    // In language 0 the same two bytes are two separate characters, and their widths add up.
    EXPECT_EQ(G_STRING_u32GetWidth(sans_size17_font_def_ptr, "\xFD\xD3"),
              G_FONTS_u32GetWidth(sans_size17_font_def_ptr, 0xFD) +
                  G_FONTS_u32GetWidth(sans_size17_font_def_ptr, 0xD3));
}

TEST_F(Strings, OneCharacterIsAOneCharacterString) {
    for (U32 lang : {0u, 24u}) {
        tessix_test::SetLanguage(lang);
        const FONT_DEF* f = lang ? wide_size17_font_def_ptr : sans_size17_font_def_ptr;
        const std::vector<char> text = lang ? Wide({'Q'}) : std::vector<char>{'Q', 0};
        Canvas one(60, 40), str(60, 40);
        POINT a = {5, 10}, b = {5, 10};
        G_FONTS_vPut(one.bitmap(), 0xFFFF, &a, f, 'Q');
        G_STRING_vPut(str.bitmap(), 0xFFFF, &b, f, text.data());
        EXPECT_EQ(a.x, b.x);
        // Comparing the two anchors is not enough, as both would also agree if neither had moved.
        EXPECT_GT(a.x, 5);
        EXPECT_EQ(one.Changed(), str.Changed());
        EXPECT_EQ(G_FONTS_u32GetWidth(f, 'Q'), (U32)(a.x - 5));
        // Character 0 ends a string, so put alone it draws nothing and leaves the anchor in place.
        POINT z = {5, 10};
        Canvas none(60, 40);
        G_FONTS_vPut(none.bitmap(), 0xFFFF, &z, f, 0);
        EXPECT_EQ(z.x, 5);
        EXPECT_TRUE(none.Changed().empty());
    }
}

TEST_F(Strings, ACharacterWithoutFontOrAnchorIsFatal) {
    // In this style the child starts the program again and runs this test from its top up to the
    // fatal call, so the lines before that call are executed in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child of a death test writes into the folder of its parent.
    std::unique_ptr<tessix_test::TempDir> dir;
    if (!::testing::internal::InDeathTestChild()) {
        dir = std::make_unique<tessix_test::TempDir>();
        // The child inherits the variable, so its log ends up in the parent's folder. In the child
        // dir stays null, which is harmless because it exits at the fatal call and never reaches
        // the log check.
        setenv("TESSIX_CWD", dir->path().c_str(), 1);
    }
    Canvas c(20, 20);
    POINT at = {1, 1};
    EXPECT_EXIT(G_FONTS_vPut(c.bitmap(), 0xFFFF, &at, nullptr, 'A'), ::testing::ExitedWithCode(10), "");
    EXPECT_EXIT(G_FONTS_vPut(c.bitmap(), 0xFFFF, nullptr, sans_size17_font_def_ptr, 'A'),
                ::testing::ExitedWithCode(10), "");
    // Only the parent gets here, after both children have ended with code 10.
    std::ifstream log(dir->file("FATAL.LOG"));
    std::stringstream s;
    s << log.rdbuf();
    EXPECT_NE(s.str().find("G_FONTS_vPut received bad pointer"), std::string::npos) << s.str();
}

}  // namespace
