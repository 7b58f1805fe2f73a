// Depth colouring of tile palettes: shades, the highlight band, contour lines, the lake level
// offset, overlay transparency and the free palette entries.

#include "lakechart/qmk_colors.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/saved_globals.h"
#include "lakechart/qmk_setup.h"

namespace {

U32 rgb(int r, int g, int b) {
    return (U32)r << 16 | (U32)g << 8 | (U32)b;
}

U32 value(const CL_RGBQUAD& q) {
    return rgb(q.rgbRed, q.rgbGreen, q.rgbBlue) | (U32)q.rgbReserved << 24;
}

// A palette entry of symbol id.
CL_RGBQUAD symbol(int id, U8 blue = 254) {
    const int v = id + 32768;
    return {blue, (U8)(v >> 8), (U8)v, 0};
}

class DepthColours : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved.Keep(DepthOffset, DepthFactor, ShowDepthColors, ShowContourLines, HighlightDepth,
                     HighlightDepthRange, ShowHazardAreas, HazardDepth, g_bRenderingOverlay, g_eLayerType,
                     minsym, maxsym, SymDep);
        DepthOffset = 0;
        DepthFactor = 4;
        ShowDepthColors = 1;
        ShowContourLines = 1;
        HighlightDepth = 0;
        HighlightDepthRange = 5;
        ShowHazardAreas = 0;
        HazardDepth = 5;
        g_bRenderingOverlay = 0;
        g_eLayerType = 0;
        // Symbols 10..: lines at 0, 2, 4, 6, 20; areas 10-16, 10-15, 25-30, 1-3.
        minsym = 10;
        maxsym = 18;
        const SYMDEP table[] = {{0, 0},   {2, 0},   {4, 0},   {6, 0}, {20, 0},
                                {10, 16}, {10, 15}, {25, 30}, {1, 3}};
        for (int i = 0; i < 9; i++) SymDep[i] = table[i];
    }
    tessix_test::SavedGlobals m_saved;
    U32 converted(int id) {
        CL_RGBQUAD q = symbol(id);
        ConvertVlaneColors(1, &q);
        return value(q);
    }
};

TEST_F(DepthColours, ShadesSpreadByDepthFactor) {
    struct Case {
        int factor, depth;
        U32 colour;
    } cases[] = {
        {4, 0, rgb(255, 255, 255)},  {4, 10, rgb(235, 235, 255)}, {4, 11, rgb(235, 235, 255)},
        {4, 126, rgb(3, 3, 255)},    {4, 127, rgb(3, 3, 255)},    {4, 128, rgb(1, 1, 255)},
        {4, 5000, rgb(1, 1, 255)},   {1, 10, rgb(175, 175, 255)}, {6, 10, rgb(251, 251, 255)},
        {3, 11, rgb(211, 211, 255)}, {6, 17, rgb(247, 247, 255)},
    };
    for (const Case& c : cases) {
        DepthFactor = c.factor;
        EXPECT_EQ(ColorOfDepth(c.depth), c.colour) << c.factor << " " << c.depth;
    }
}

TEST_F(DepthColours, HighlightBand) {
    struct Case {
        int d1, d2, hd, hr, want;
        bool highlighted;
    } cases[] = {
        {10, 16, 20, 5, 1, true},  {10, 15, 20, 5, 1, false}, {25, 30, 20, 5, 1, false},
        {20, 20, 20, 0, 1, true},  {10, 30, 20, 0, 1, true},  {20, 20, 20, 0, 0, false},
        {10, 30, 20, 0, 0, false}, {10, 16, 20, 5, 0, true},  {10, 16, 0, 5, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DepthColor(c.d1, c.d2, c.hd, c.hr, c.want) == rgb(8, 243, 0), c.highlighted)
            << c.d1 << "-" << c.d2 << " hd " << c.hd << " hr " << c.hr << " want " << c.want;
    EXPECT_EQ(DepthColor(10, 16, 0, 0, 0), rgb(180, 180, 255));
    EXPECT_EQ(DepthColor(10, 16, 0, 0, 1), ColorOfDepth(13));
}

TEST_F(DepthColours, ContourLinesOffsetAndHazards) {
    // Every fourth depth unit: lines at 0 and 4 drawn, the line at 6 is water of depth 6.
    ShowContourLines = 5;
    EXPECT_EQ(converted(10), rgb(0, 0, 0));
    EXPECT_EQ(converted(12), rgb(0, 0, 0));
    EXPECT_EQ(converted(13), ColorOfDepth(6));
    // Highlight 0 with range 0 is what callers pass for no highlight: the line at 0 still takes it.
    HighlightDepthRange = 0;
    EXPECT_EQ(converted(10), rgb(8, 243, 0));
    // Highlight 20, range 0, shading off: only the palette conversion highlights the line at 20.
    ShowDepthColors = 0;
    HighlightDepth = 20;
    EXPECT_EQ(converted(14), rgb(8, 243, 0));
    EXPECT_EQ(converted(15), rgb(180, 180, 255));
    // Lake level offset -3: the contour at 2 is land.
    HighlightDepth = 0;
    HighlightDepthRange = 5;
    DepthOffset = -3;
    EXPECT_EQ(converted(11), value(DepthOffsetColor));
    EXPECT_EQ(converted(18), value(DepthOffsetColor));  // area 1-3 reaches above the water line
    // Safety areas without contour lines.
    DepthOffset = 0;
    ShowContourLines = 0;
    ShowHazardAreas = 1;
    EXPECT_EQ(converted(18), value(HazardDepthColor));
    EXPECT_EQ(converted(11), value(HazardDepthColor));
    EXPECT_EQ(converted(13), rgb(180, 180, 255));
    // Ids outside the table stay as they are.
    CL_RGBQUAD out = symbol(9, 255);
    ConvertVlaneColors(1, &out);
    EXPECT_EQ(value(out), value(symbol(9, 255)));
}

TEST_F(DepthColours, MarkersPlainColoursAndOverlays) {
    const CL_RGBQUAD plain = {10, 20, 30, 0}, kept = {82, 124, 255, 0}, white = {254, 255, 255, 0},
                     marked = {10, 20, 30, 1};
    const U32 transparent = rgb(255, 0, 255);
    struct Case {
        int layer, overlay;
        std::vector<U32> expected;  // standard, high definition, plain, kept, white, marked, land
    } cases[] = {
        {0,
         0,
         {value(StandardResColor), value(OrvidaColor), value(plain), value(kept), value(white), value(marked),
          value(DepthOffsetColor)}},
        {1,
         1,
         {value(StandardResColor), value(OrvidaColor), transparent, value(kept), transparent, transparent,
          value(DepthOffsetColor)}},
        {2, 1, {transparent, transparent, transparent, value(kept), transparent, transparent, transparent}},
        {2,
         0,
         {value(StandardResColor), value(OrvidaColor), value(plain), value(kept), value(white), value(marked),
          value(DepthOffsetColor)}},
        {3,
         1,
         {value(StandardResColorIn), value(OrvidaColorIn), value(plain), value(kept), value(white),
          value(marked), value(symbol(11))}},
    };
    DepthOffset = -3;
    for (const Case& c : cases) {
        g_eLayerType = c.layer;
        g_bRenderingOverlay = c.overlay;
        CL_RGBQUAD p[] = {StandardResColorIn, OrvidaColorIn, plain, kept, white, marked, symbol(11)};
        EXPECT_EQ(ConvertVlaneColors(7, p), 1);
        for (int i = 0; i < 7; i++)
            EXPECT_EQ(value(p[i]), c.expected[i]) << c.layer << "/" << c.overlay << " " << i;
    }
    // Water is transparent over layer type 2; highlight stays.
    g_eLayerType = 2;
    g_bRenderingOverlay = 1;
    EXPECT_EQ(DepthColor(10, 12, 0, 0, 1), transparent);
    EXPECT_EQ(DepthColor(10, 12, 0, 0, 0), transparent);
    EXPECT_EQ(DepthColor(10, 16, 20, 5, 1), rgb(8, 243, 0));
}

TEST(FreePaletteEntries, AboveTheHighestUsedOrTheLeastUsed) {
    std::vector<U8> pixels(16 * 16);
    QMKImageTile tile{};
    tile.TileWidth = tile.TileHeight = 16;
    tile.pixels = pixels.data();
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (U8)(i % 100);
    EXPECT_EQ(GetLeastUsedPaletteEntry(&tile), 102);
    EXPECT_EQ(tile.freeEntry[0], 100);
    EXPECT_EQ(tile.freeEntry[1], 101);
    // Index 255 in use: the least used entries, lowest first.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (U8)i;
    pixels[7] = 255;
    pixels[3] = 255;
    EXPECT_EQ(GetLeastUsedPaletteEntry(&tile), 256);
    EXPECT_EQ(tile.freeEntry[0], 3);
    EXPECT_EQ(tile.freeEntry[1], 7);
}

}  // namespace
