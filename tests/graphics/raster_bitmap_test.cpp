/*
 * Prints small palette bitmaps through a raster context and reads the pixels back, covering
 * transparency, direction, zoom and clipping. The fixture registers its own bitmap as type 20 and
 * sets the pen to (10, 10), where printing starts. The bitmap, pattern and palette tables are
 * shared by all contexts, so what one test installs stays in place for the next.
 */
#include <gtest/gtest.h>

#include "graphics/g_color.h"
#include "graphics/raster/gp_gl.h"
#include "nav/t_nav.h"
#include "raster_canvas.h"
#include "vectorkit/pl_defs.h"

namespace {

using raster_test::Canvas;
using raster_test::Points;

// A 3 x 3 bitmap, rows of 2 bytes, bottom row first: 1 2 3 / 4 5 6 / 7 8 15.
const UCHAR kBitmap[6] = {0x12, 0x30, 0x45, 0x60, 0x78, 0xF0};

const UINT16* palette() {
    return gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX;
}

class RasterBitmap : public ::testing::Test {
protected:
    RasterBitmap() : c(40, 40, 0x0841) {
        gr_SetColorPalette(palette());
        // Each byte holds two 4-bit values, high half first. Three pixels therefore take (3 + 1) /
        // 2 = 2 bytes with the last half unused, and three rows take 6.
        gr_InitBitmap(&c.gc, kBitmap, 20, 3, 3, 6);
        gr_SetAbsPenPos(&c.gc, 10, 10);
    }
    UINT16 colourOf(int v) const { return palette()[v]; }
    Canvas c;
};

TEST_F(RasterBitmap, PrintsBottomRowFirstInPaletteColours) {
    EXPECT_EQ(BitmapInfo[20].rowsize, 2);
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 20, 0), GL_OK);
    // The palette begins at entry 148 of the colour table, so value 1 is entry 149.
    EXPECT_EQ(c.at(10, 10), gCOLOR_pcolColorTable[149]);
    EXPECT_EQ(c.at(11, 10), gCOLOR_pcolColorTable[150]);
    EXPECT_EQ(c.at(12, 10), gCOLOR_pcolColorTable[151]);
    EXPECT_EQ(c.at(10, 11), colourOf(4));
    EXPECT_EQ(c.at(12, 12), colourOf(15));
    EXPECT_EQ(c.gc.cp.px, 10) << "the pen stays";
    EXPECT_EQ(c.gc.colour, 0xFFFFu) << "the context's colour stays";
}

TEST_F(RasterBitmap, TransparentValueLeavesTheDestination) {
    gr_SetTranspAttr(&c.gc, 1, 15);
    gr_PrintBitmapWithType(&c.gc, 20, 0);
    EXPECT_EQ(c.at(12, 12), 0x0841);
    EXPECT_EQ(c.at(11, 12), colourOf(8));
}

TEST_F(RasterBitmap, DirectionOneRunsRowsDownward) {
    gr_SetBitmapDirection(&c.gc, 1);
    gr_PrintBitmapWithType(&c.gc, 20, 0);
    // A bitmap row runs down the screen and the next row lies one column to the right: 2 appears
    // at (10, 9) and 4 at (11, 10).
    const int values[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 15}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(c.at(10 + i, 10 - j), colourOf(values[i][j])) << i << j;
}

TEST_F(RasterBitmap, ZoomDoublesTheBitmap) {
    gr_SetBitmapZoom(&c.gc, 2, 2);
    gr_SetBitmapDirection(&c.gc, 0);
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 20, 0), GL_OK);
    // Each value covers a 2 x 2 block, so three of them reach from 10 to 15. Value 2 starts at
    // column 12.
    EXPECT_EQ(c.painted(0x0841), raster_test::rect(10, 10, 15, 15));
    EXPECT_EQ(c.at(11, 11), colourOf(1));
    EXPECT_EQ(c.at(12, 10), colourOf(2));
    EXPECT_EQ(c.at(15, 15), colourOf(15));
    EXPECT_EQ(c.gc.cp.px, 10);
}

TEST_F(RasterBitmap, PartlyOutsideTheClipWarns) {
    gr_SetAbsPenPos(&c.gc, 38, 0);
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 20, 0), GL_WARN_OUTSIDE_CLIP);
    // Columns 38 and 39 are still printed; only the third one, at 40, is cut off. The warning does
    // not mean that nothing was drawn.
    EXPECT_EQ(c.painted(0x0841), raster_test::rect(38, 0, 39, 2));
}

TEST(RasterSymbolTables, NavigationAndChartKitInstallTheirTables) {
    T_NAV_vRegisterNavBitmaps();
    EXPECT_EQ(PatternInfo[49].width, 8);
    EXPECT_EQ(PatternInfo[49].bytes, 8);
    struct Geometry {
        int type, w, h, bytes;
    } const nav[] = {{4, 3, 3, 6},      {5, 3, 3, 6},      {8, 21, 21, 231}, {9, 16, 16, 128},
                     {10, 25, 25, 325}, {11, 20, 20, 200}, {12, 20, 20, 200}};
    for (const Geometry& g : nav) {
        EXPECT_EQ(BitmapInfo[g.type].width, g.w) << g.type;
        EXPECT_EQ(BitmapInfo[g.type].bytes, g.bytes) << g.type;
        // An odd width rounds up to a whole byte: 21 pixels take 11 bytes, and 21 rows make 231.
        EXPECT_EQ(BitmapInfo[g.type].rowsize, (g.w + 1) / 2) << g.type;
    }
    EXPECT_EQ(plt_InstallPatternsAndBitmaps(), GL_OK);
    EXPECT_EQ(BitmapInfo[50].width, 58);
    // Packing two pixels to a byte would give 29 here, so the step between rows must be taken from
    // rowsize and not worked out from the width.
    EXPECT_EQ(BitmapInfo[50].rowsize, 32);
    EXPECT_EQ(BitmapInfo[63].height, 59);
    EXPECT_EQ(BitmapInfo[63].rowsize, 20);
    EXPECT_EQ(PatternInfo[5].width, 105);
    EXPECT_EQ(PatternInfo[5].bytes, 1470);
    EXPECT_EQ(PatternInfo[1].bytes, 32);
    // Symbols print with transparency, patterns fill.
    Canvas c(120, 120);
    gr_SetTranspAttr(&c.gc, 1, 7);
    gr_SetBitmapZoom(&c.gc, 1, 1);
    gr_SetBitmapDirection(&c.gc, 0);
    gr_SetAbsPenPos(&c.gc, 2, 2);
    // Type 9 comes from the navigation tables and type 50 from the chart kit, so both sets must be
    // usable side by side.
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 9, 0), GL_OK);
    EXPECT_EQ(gr_PrintBitmapWithType(&c.gc, 50, 7), GL_OK);
    EXPECT_FALSE(c.painted().empty());
    gr_SetPatternType(&c.gc, 5);
    gr_SetPatternIndex(&c.gc, 33);
    gr_SetPatternStatus(&c.gc, TRUE);
    EXPECT_EQ(gr_DrawAbsLine(&c.gc, 100, 100), GL_OK);
}

}  // namespace
