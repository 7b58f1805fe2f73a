/*
 * Exercises the state of a raster context (colour, mode, tool, clip area and pen) and the
 * single-pixel writes that depend on it. Callers give y upward while the context stores rows
 * downward, so row = height - 1 - y. Warnings report something unusual but the setting or move
 * still takes effect, whereas an error leaves the old value.
 */
#include <gtest/gtest.h>

#include "graphics/g_color.h"
#include "graphics/raster/gp_gl.h"
#include "raster_canvas.h"

namespace {

using raster_test::Canvas;
using raster_test::direct;

TEST(RasterContext, InitOnOddWidthPadsRowsAndKeepsThePaddingOutOfReach) {
    Canvas c(5, 3, 0x1234);
    // Rows are counted in 32-bit words of two pixels: 5 pixels need 3 words, and 3 rows of 3 words
    // make 36 bytes.
    EXPECT_EQ(c.gc.scrdim.rowsize, 3);
    EXPECT_EQ(c.gc.nbytes, 36u);
    EXPECT_EQ(c.gc.colour, 0xFFFFu);
    EXPECT_EQ(c.gc.cliplim.px, 4);
    EXPECT_EQ(c.gc.cliplim.py, 2);
    gr_SetColor(&c.gc, direct(0xF800));
    EXPECT_EQ(gr_DrawRectangle(&c.gc, -5, -5, 20, 20), GL_OK);
    for (SINT r = 0; r < 3; ++r) {
        for (SINT x = 0; x < 5; ++x) EXPECT_EQ(c.row(x, r), 0xF800);
        // The sixth pixel only fills up the last word, and a rectangle far beyond the edges must
        // not touch it.
        EXPECT_EQ(c.row(5, r), 0x1234) << "padding pixel of row " << r;
    }
}

TEST(RasterContext, ColoursAreDirectWithBit31OrPaletteIndexes) {
    GR_CONTEXT gc{};
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    gr_SetColor(&gc, direct(0xF800));
    EXPECT_EQ(gr_GetColor(&gc), 0xF800u);
    gr_SetColor(&gc, 5);
    // Without the direct flag the colour is an index into the palette, which starts at entry 148:
    // 148 + 5 = 153.
    EXPECT_EQ(gr_GetColor(&gc), gCOLOR_pcolColorTable[153]);
}

TEST(RasterContext, ModeAndToolWarnAboutXorWithBrushButApplyAnyway) {
    GR_CONTEXT gc{};
    EXPECT_EQ(gr_SetDrawingTool(&gc, BRUSH), GL_OK);
    EXPECT_EQ(gr_SetGMode(&gc, GL_MODE_XOR), GL_WARN_XOR_WITH_BRUSH);
    EXPECT_EQ(gc.mode, GL_MODE_XOR);
    EXPECT_EQ(gr_SetDrawingTool(&gc, STD_PEN), GL_OK);
    // The warning comes whichever of the two is set last.
    EXPECT_EQ(gr_SetDrawingTool(&gc, BRUSH), GL_WARN_BRUSH_WITH_XOR);
    EXPECT_EQ(gc.DrTool, BRUSH);
    EXPECT_EQ(gr_SetPixelSize(&gc, 3), GL_OK);
    EXPECT_EQ(gr_SetPixelSize(&gc, 0), GL_ERR_PIXEL_SIZE);
    EXPECT_EQ(gc.PixelSize, 3);
}

TEST(RasterContext, ClipAreaIsNormalisedAndClamped) {
    Canvas c(100, 100);
    // Columns -10 to 9 are asked for, and the part left of 0 is cut away.
    EXPECT_EQ(gr_SetClipArea(&c.gc, -10, 0, 20, 100), GL_WARN_OUTSIDE_CLIP);
    EXPECT_EQ(c.gc.cliporig.px, 0);
    EXPECT_EQ(c.gc.cliplim.px, 9);
    // Negative sizes extend the other way, from x + width - 1 and from row - height + 1.
    EXPECT_EQ(gr_SetClipArea(&c.gc, 20, 40, -10, -10), GL_OK);
    // Here x runs from 20 - 10 - 1 = 9 to 20. The y of 40 is row 99 - 40 = 59, and the area ends
    // at row 59 + 10 + 1 = 70.
    EXPECT_EQ(c.gc.cliporig.px, 9);
    EXPECT_EQ(c.gc.cliplim.px, 20);
    EXPECT_EQ(c.gc.cliporig.py, 59);
    EXPECT_EQ(c.gc.cliplim.py, 70);
    // An empty clip rectangle draws nothing.
    gr_SetClipArea(&c.gc, 200, 200, 5, 5);
    EXPECT_EQ(gr_SetPixel(&c.gc, 99, 0), GL_WARN_OUTSIDE_CLIP);
    EXPECT_EQ(gr_DrawRectangle(&c.gc, 0, 0, 100, 100), GL_WARN_OUTSIDE_CLIP);
    EXPECT_TRUE(c.painted().empty());
}

TEST(RasterContext, PenOutsideTheClipMovesAndWarns) {
    Canvas c(50, 40);
    EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 10, 5), GL_OK);
    EXPECT_EQ(c.gc.cp.py, 34);
    EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 60, -3), GL_WARN_OUTSIDE_CLIP);
    PIXELPOS p;
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(p.px, 60);
    EXPECT_EQ(p.py, -3);
    // Relative moves start from the true position even when it lies outside: 60 - 20 = 40 and -3 +
    // 10 = 7, back within the clip.
    EXPECT_EQ(gr_SetRelPenPos(&c.gc, -20, 10), GL_OK);
    gr_GetLogicPosition(&c.gc, &p);
    EXPECT_EQ(p.px, 40);
    EXPECT_EQ(p.py, 7);
}

TEST(RasterContext, RasterOperationsOnOnePixel) {
    struct Case {
        UCHAR mode;
        UINT16 dest, colour, expect;
    } const cases[] = {
        {GL_MODE_REPLACE, 0xFFFF, 0x001F, 0x001F},
        {GL_MODE_AND, 0xFFFF, 0x001F, 0x001F},
        {GL_MODE_OR, 0x0F00, 0x001F, 0x0F1F},
        {GL_MODE_XOR, 0x0F0F, 0x00FF, 0x0FF0},
        {3, 0x1234, 0xFFFF, 0x1234},  // unknown modes leave the pixel
    };
    for (const Case& k : cases) {
        Canvas c(4, 4, k.dest);
        gr_SetGMode(&c.gc, k.mode);
        gr_SetColor(&c.gc, direct(k.colour));
        EXPECT_EQ(gr_SetPixel(&c.gc, 1, 2), GL_OK);
        EXPECT_EQ(c.at(1, 2), k.expect) << "mode " << (int)k.mode;
        // Pixels 0 and 1 of a row share one 32-bit word, so a write to one must mask out the
        // other.
        EXPECT_EQ(c.at(0, 2), k.dest) << "the other half of the word stays";
    }
    Canvas c(4, 4, 0x5A5A);
    gr_SetGMode(&c.gc, GL_MODE_XOR);
    gr_SetColor(&c.gc, direct(0xFFFF));
    // Drawing the same pixel twice with XOR brings back what was there.
    gr_SetPixel(&c.gc, 3, 3);
    gr_SetPixel(&c.gc, 3, 3);
    EXPECT_EQ(c.at(3, 3), 0x5A5A);
}

TEST(RasterContext, SetBitWritesTheChosenHalfOnly) {
    // The second argument is the bit position of the half: 16 is the upper, 0 the lower. Any
    // colour at position 32 is ignored, as it belongs to neither half.
    UINT32 word = 0x11112222;
    gf_SetBit(&word, 16, 0xABCD, GL_MODE_REPLACE);
    EXPECT_EQ(word, 0xABCD2222u);
    gf_SetBit(&word, 0, 0x00FF, GL_MODE_AND);
    EXPECT_EQ(word, 0xABCD0022u);
    gf_SetBit(&word, 32, 0xFFFF, GL_MODE_REPLACE);
    EXPECT_EQ(word, 0xABCD0022u);
}

TEST(RasterContext, SetPixelClipsAndPaintsTheBrushSquare) {
    Canvas c(20, 20);
    gr_SetColor(&c.gc, direct(0x07E0));
    gr_SetClipArea(&c.gc, 5, 5, 10, 10);
    EXPECT_EQ(gr_SetPixel(&c.gc, 4, 10), GL_WARN_OUTSIDE_CLIP);
    EXPECT_TRUE(c.painted().empty());
    gr_SetDrawingTool(&c.gc, BRUSH);
    gr_SetPixelSize(&c.gc, 2);
    // The centre alone decides on the warning. Size 2 reaches one pixel to each side, covering
    // columns 4 to 6 and y from 9 to 11, and the clip then trims that square silently.
    EXPECT_EQ(gr_SetPixel(&c.gc, 5, 10), GL_OK);
    // The square reaches column 4, which is clipped.
    EXPECT_EQ(c.painted(), raster_test::rect(5, 9, 6, 11));
}

}  // namespace
