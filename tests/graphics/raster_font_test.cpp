/*
 * Prints text with the six built-in raster fonts and compares the result, pixel for pixel, with
 * glyphs decoded straight from the font tables. The fixture loads the fonts into rack slots 0 to 5
 * and sets the palette before each test, so a test has only to choose a font by its slot number,
 * place the pen and print. The expected pixels come from small decoding helpers that read the
 * table bytes without the printing code, so the two can disagree. Zoom, direction, transparency,
 * clipping and string measuring are checked in the same way, by worked positions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/raster/gp_gl.h"
#include "raster_canvas.h"

namespace {

using raster_test::Canvas;
using raster_test::direct;
using raster_test::Points;
using raster_test::rect;

// Two different colours let a test tell glyph pixels from the cell background. The paper colour
// reaches the canvas through palette entry 0, while the ink is set directly.
constexpr UINT16 kInk = 0xF800, kPaper = 0x001F;

// Expected values for one font. A glyph block is one width byte plus the rows, so blocksize is 1 +
// rowsize * height: for the 9x15 font 1 + 2 * 15 = 31. The last field counts the codes that have a
// glyph of their own instead of sharing the default one.
struct FontCase {
    SINT (*init)(FONT*);
    const char* name;
    SINT width, height, rowsize, blocksize, descender, drawn;
};

const FontCase kFonts[] = {
    {fnt_INIT_Zadavezor06x09, "Zadavezor06x09", 6, 9, 1, 10, 2, 15},
    {fnt_INIT_Zadavezor06x11, "Zadavezor06x11", 6, 11, 1, 12, 2, 178},
    {fnt_INIT_Zadavezor09x15, "Zadavezor09x15", 9, 15, 2, 31, 3, 178},
    {fnt_INIT_Zadavezor12x17_OldEy, "Zadavezor12x17_OldEy", 12, 17, 2, 35, 4, 15},
    {fnt_INIT_Zadavezor12x21_OldEy, "Zadavezor12x21_OldEy", 12, 21, 2, 43, 4, 178},
    {fnt_INIT_Zadavezor18x29_OldEy, "Zadavezor18x29_OldEy", 18, 29, 3, 88, 6, 178},
};

// The rack refers to these objects by address, as the test of Fptr shows, so they have to outlive
// each fixture and are kept at file scope.
FONT s_fonts[6];
const UINT16 s_palette[16] = {kPaper, 0x1111, 0x2222, 0x3333};

// ASSERT macros return from the enclosing function, which must therefore return void; they could
// not stand in the fixture's constructor. A failure ends this function only, and the constructor
// carries on.
void vRegisterFonts() {
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(kFonts[i].init(&s_fonts[i]), 0);
        ASSERT_EQ(gr_AddFont(&s_fonts[i], i), GL_OK);
    }
    gr_SetColorPalette(s_palette);
}

// The table starts with 4-byte little-endian offsets, counted from the start of the table. Putting
// the bytes together one by one works for any alignment and host byte order, and the casts keep a
// set top bit out of the sign.
UINT32 offsetOf(const FONT& f, int code) {
    const UCHAR* e = f.TablePtr + 4 * code;
    return (UINT32)e[0] | ((UINT32)e[1] << 8) | ((UINT32)e[2] << 16) | ((UINT32)e[3] << 24);
}

// Skips the width byte, then picks the row and the bit, with bit 0 leftmost. In a font of 2 bytes
// a row, column 8 of row 2 is bit 0 of byte 1 + 2 * 2 + 1 = 6.
bool inkAt(const FONT& f, UCHAR c, int col, int row) {
    const UCHAR* g = f.TablePtr + offsetOf(f, c);
    return (g[1 + row * f.RowSize + col / 8] >> (col % 8)) & 1;
}

// The ink pixels of character c printed upright with its bottom-left cell corner at (x, y).
Points glyphInk(const FONT& f, UCHAR c, int x, int y) {
    // Row 0 of the table is the bottom row of the glyph, so the row number is simply added to y.
    Points p;
    for (int i = 0; i < f.PixHeight; ++i)
        for (int j = 0; j < f.PixWidth; ++j)
            if (inkAt(f, c, j, i)) p.insert({x + j, y + i});
    return p;
}

class RasterFont : public ::testing::Test {
protected:
    RasterFont() : c(120, 80) {
        vRegisterFonts();
        gr_SetColor(&c.gc, direct(kInk));
    }
    // Collects pixels by colour. Opaque text also paints the background of its cells, which
    // painted() counts and this leaves out.
    Points ink() const {
        Points p;
        for (SINT y = 0; y < c.h; ++y)
            for (SINT x = 0; x < c.w; ++x)
                if (c.at(x, y) == kInk) p.insert({x, y});
        return p;
    }
    Canvas c;
};

TEST_F(RasterFont, BuiltInFontsHaveTheirMetricsAndTableFormat) {
    for (int i = 0; i < 6; ++i) {
        const FontCase& k = kFonts[i];
        const FONT& f = s_fonts[i];
        // Twenty-character names such as Zadavezor12x17_OldEy lose their last letter in the
        // comparison below.
        SCOPED_TRACE(k.name);
        // The name field keeps at most 19 characters.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.FontDescr)), std::string(k.name).substr(0, 19));
        EXPECT_EQ(f.PixWidth, k.width);
        EXPECT_EQ(f.PixHeight, k.height);
        EXPECT_EQ(f.RowSize, k.rowsize);
        EXPECT_EQ(f.BlockSize, k.blocksize);
        EXPECT_EQ(f.Descender, k.descender);
        EXPECT_EQ(f.FirstChar, 0);
        EXPECT_EQ(f.LastChar, 255);
        EXPECT_EQ(gr_GetFontWidth(i), k.width);
        EXPECT_EQ(gr_GetFontHeight(i), k.height);
        EXPECT_EQ(gr_GetFontDescender(i), k.descender);
        // Entry 256 follows the 256 character codes and holds an end mark, so the glyph blocks
        // begin after 257 entries, at byte 1028.
        EXPECT_EQ(offsetOf(f, 256), 0xFFFFFFFFu);
        const UINT32 fallback = 4 * 257;
        int drawn = 0;
        for (int code = 0; code < 256; ++code) {
            const UINT32 off = offsetOf(f, code);
            // An offset must hit the start of a block. With blocks of 10 bytes, 1028, 1038 and
            // 1048 are valid and 1040 is not.
            EXPECT_EQ((off - fallback) % k.blocksize, 0u) << code;
            EXPECT_EQ(f.TablePtr[off], k.width) << "every glyph is as wide as the cell";
            if (off != fallback) ++drawn;
        }
        EXPECT_EQ(drawn, k.drawn);
        for (int row = 0; row < k.height; ++row)
            for (int col = 0; col < k.width; ++col)
                EXPECT_FALSE(inkAt(f, ' ', col, row)) << "the default is blank";
        for (UCHAR d = '0'; d <= '9'; ++d) EXPECT_FALSE(glyphInk(f, d, 0, 0).empty()) << d;
    }
    EXPECT_EQ(fnt_INIT_Zadavezor06x09(nullptr), 1);
}

TEST_F(RasterFont, PrintedCellsMatchTheGlyphsAndMoveThePen) {
    gr_SetFontType(&c.gc, 0);
    gr_SetAbsPenPos(&c.gc, 10, 20);
    EXPECT_EQ(gr_PrintString(&c.gc, "12"), GL_OK);
    // Two cells of 6 x 9 from (10, 20) cover columns 10 to 21 and rows 20 to 28.
    EXPECT_EQ(c.painted(), rect(10, 20, 21, 28)) << "ink and paper fill both cells";
    Points expect = glyphInk(s_fonts[0], '1', 10, 20);
    for (const auto& p : glyphInk(s_fonts[0], '2', 16, 20)) expect.insert(p);
    EXPECT_EQ(ink(), expect);
    EXPECT_EQ(c.gc.cp.px, 22);
    // A capital letter is not in the sounding font: the blank default, full width.
    EXPECT_EQ(gr_PrintString(&c.gc, "A"), GL_OK);
    EXPECT_EQ(c.gc.cp.px, 28);
    for (int x = 22; x < 28; ++x) EXPECT_EQ(c.at(x, 24), kPaper);
}

TEST_F(RasterFont, TransparentTextLeavesPaperAlone) {
    gr_SetFontType(&c.gc, 2);
    gr_SetTranspAttr(&c.gc, 1, 15);
    gr_SetAbsPenPos(&c.gc, 3, 40);
    // The font is 9 pixels wide, so the second glyph starts at x = 3 + 9 = 12.
    gr_PrintString(&c.gc, "Ag");
    Points expect = glyphInk(s_fonts[2], 'A', 3, 40);
    for (const auto& p : glyphInk(s_fonts[2], 'g', 12, 40)) expect.insert(p);
    EXPECT_EQ(c.painted(), expect);
}

TEST_F(RasterFont, ZoomedGlyphsAreBlocks) {
    gr_SetFontType(&c.gc, 1);
    gr_SetFontZoom(&c.gc, 2, 3);
    gr_SetAbsPenPos(&c.gc, 5, 10);
    EXPECT_EQ(gr_PrintString(&c.gc, "W"), GL_OK);
    // The 6 x 11 cell grows to 12 x 33 pixels, and the pen advances by the zoomed width, from 5 to
    // 17.
    EXPECT_EQ(c.painted(), rect(5, 10, 16, 42));
    EXPECT_EQ(c.gc.cp.px, 17);
    // Each glyph pixel must become a block 2 wide and 3 high: column 1 of row 2 covers x 7 to 8
    // and y 16 to 18.
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 6; ++j)
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 3; ++b)
                    EXPECT_EQ(c.at(5 + 2 * j + a, 10 + 3 * i + b) == kInk, inkAt(s_fonts[1], 'W', j, i));
}

TEST_F(RasterFont, LeftwardPrintingKeepsTheReadingOrder) {
    gr_SetFontType(&c.gc, 1);
    gr_SetTranspAttr(&c.gc, 1, 0);
    ASSERT_EQ(gr_SetPrintingDirection(&c.gc, 180), GL_OK);
    gr_SetAbsPenPos(&c.gc, 50, 30);
    EXPECT_EQ(gr_PrintString(&c.gc, "ab"), GL_OK);
    // The last character takes the cell at the pen and the first one the cell to its left, so the
    // text still reads "ab". The pen ends two cells further left, at 50 - 12 = 38.
    Points expect = glyphInk(s_fonts[1], 'b', 50, 30);
    for (const auto& p : glyphInk(s_fonts[1], 'a', 44, 30)) expect.insert(p);
    EXPECT_EQ(c.painted(), expect);
    EXPECT_EQ(c.gc.cp.px, 38);
}

TEST_F(RasterFont, TurnedCharacterDirections) {
    gr_SetFontType(&c.gc, 1);
    gr_SetTranspAttr(&c.gc, 1, 0);
    // Direction 3: glyph columns run down from the pen, glyph rows to the right.
    gr_SetFontDirection(&c.gc, 3);
    gr_SetAbsPenPos(&c.gc, 20, 60);
    gr_PrintString(&c.gc, "F");
    Points expect;
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 6; ++j)
            if (inkAt(s_fonts[1], 'F', j, i)) expect.insert({20 + i, 60 - j});
    EXPECT_EQ(c.painted(), expect);
    PIXELPOS pen;
    gr_GetLogicPosition(&c.gc, &pen);
    EXPECT_EQ(pen.px, 20);
    EXPECT_EQ(pen.py, 54);
    // Direction 2: columns run up, rows to the left; the pen moves up.
    Canvas d(120, 80);
    // Colour, font and direction belong to the context, so a new canvas needs them all set again.
    gr_SetColor(&d.gc, direct(kInk));
    gr_SetFontType(&d.gc, 1);
    gr_SetTranspAttr(&d.gc, 1, 0);
    gr_SetFontDirection(&d.gc, 2);
    gr_SetAbsPenPos(&d.gc, 60, 20);
    gr_PrintString(&d.gc, "F");
    Points expect2;
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 6; ++j)
            if (inkAt(s_fonts[1], 'F', j, i)) expect2.insert({60 - i, 20 + j});
    EXPECT_EQ(d.painted(), expect2);
    gr_GetLogicPosition(&d.gc, &pen);
    EXPECT_EQ(pen.py, 26);
}

TEST_F(RasterFont, TextCutByTheClipWarns) {
    gr_SetFontType(&c.gc, 1);
    // The clip keeps columns 0 to 7 while the cell covers 4 to 9. The part inside is painted
    // although the call returns a warning.
    gr_SetClipArea(&c.gc, 0, 0, 8, 80);
    gr_SetAbsPenPos(&c.gc, 4, 10);
    EXPECT_EQ(gr_PrintString(&c.gc, "8"), GL_WARN_OUTSIDE_CLIP);
    for (const auto& p : c.painted()) EXPECT_LT(p.first, 8);
    EXPECT_FALSE(c.painted().empty());
}

TEST_F(RasterFont, MeasuringStrings) {
    gr_SetFontType(&c.gc, 2);
    PIXELDIM dim{};
    EXPECT_EQ(gr_StringPixelDim(&c.gc, "1234", &dim), GL_OK);
    EXPECT_EQ(dim.pw, 36);
    EXPECT_EQ(dim.ph, 15);
    gr_SetFontZoom(&c.gc, 2, 3);
    gr_StringPixelDim(&c.gc, "12", &dim);
    // Two characters of 9 pixels at zoom 2 give 36, and 15 rows at zoom 3 give 45.
    EXPECT_EQ(dim.pw, 36);
    EXPECT_EQ(dim.ph, 45);
    gr_SetFontDirection(&c.gc, 2);
    // The preset -1 shows that a refused call leaves the width untouched.
    dim = {-1, -1};
    EXPECT_EQ(gr_StringPixelDim(&c.gc, "12", &dim), GL_ERR_DIRECTION);
    EXPECT_EQ(dim.pw, -1);
    // The literal is split because a hex escape takes in all hex digits that follow, and "abcdef"
    // would join it. The leading 3 is the length: 3 * 9 = 27, so the zoom of 2 set above does not
    // count here.
    EXPECT_EQ(gr_GetPStrLen(&c.gc,
                            "\x03"
                            "abcdef",
                            'L'),
              27);
    EXPECT_EQ(gr_GetPStrLen(&c.gc, "abcdef", 's'), 54);
    EXPECT_EQ(gr_GetPStrLen(&c.gc, "", 'S'), 0);
    EXPECT_EQ(gr_GetPStrLen(&c.gc, "abc", 'x'), -1);
}

TEST_F(RasterFont, RackAndDirectionLimits) {
    gr_SetFontType(&c.gc, 3);
    // Slots run from 0 to 69. A refused index must leave the earlier selection, both number and
    // pointer, as it was.
    EXPECT_EQ(gr_SetFontType(&c.gc, 70), GL_ERR_FONT_INDEX);
    EXPECT_EQ(gr_SetFontType(&c.gc, -1), GL_ERR_FONT_INDEX);
    EXPECT_EQ(c.gc.fntattrib.Ftyp, 3);
    EXPECT_EQ(c.gc.fntattrib.Fptr, &s_fonts[3]);
    EXPECT_EQ(gr_AddFont(&s_fonts[0], 70), GL_ERR_FONT_INDEX);
    EXPECT_EQ(gr_AddFont(&s_fonts[0], 69), GL_OK);
    EXPECT_EQ(gr_SetPrintingDirection(&c.gc, 360), GL_ERR_DIRECTION);
    EXPECT_EQ(c.gc.PrintDir, 0);
    GR_CONTEXT none{};
    EXPECT_EQ(gr_PrintString(&none, "1"), GL_ERR_FONT_INDEX) << "no font selected";
}

// The pen advance is where a ray at the given angle leaves a 6 x 9 box. At 45 degrees it meets the
// side first, giving (6, 6). At 80 degrees it meets the top first, and dx is 9 / tan 80 = 1.59,
// rounded to 2.
TEST(RasterFontAdvance, RayLeavesTheCharacterBox) {
    struct Case {
        SINT angle, dx, dy;
    } const cases[] = {
        {0, 6, 0}, {45, 6, 6}, {90, 0, 9}, {135, -6, 6}, {180, -6, 0}, {270, 0, -9}, {300, 5, -9}, {80, 2, 9},
    };
    for (const Case& k : cases) {
        // No expected value is 99, so an output that is never written fails the comparison.
        SINT dx = 99, dy = 99;
        gf_ComputeNewCurPosInHorMode(k.angle, 6, 9, 1, 1, &dx, &dy);
        EXPECT_EQ(dx, k.dx) << k.angle;
        EXPECT_EQ(dy, k.dy) << k.angle;
    }
}

}  // namespace
