#include "lakechart/zvl_stretch.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/test_runtime.h"

using tessix_test::LakeHeap;

namespace {

// A source image of its own colours: index i is the colour (i, 255 - i, 7).
struct Source {
    int width, height;
    std::vector<U8> pixels;  // bottom row first
    CL_RGBQUAD quads[256];
    Source(int w, int h, U8 (*value)(int x, int y)) : width(w), height(h), pixels((size_t)w * h) {
        for (int i = 0; i < 256; i++) quads[i] = {7, (U8)(255 - i), (U8)i, 0};
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) pixels[(size_t)y * w + x] = value(x, y);
    }
};

// The destination: a bitmap of one background colour (1, 2, 3) at index 0.
class LakeStretch : public ::testing::Test {
protected:
    LakeHeap heap;
    ClChartInstance instance{};
    ClPaletteBitmap& dst = instance.bmChart;

    // Without the background colour all 256 source colours fit the palette.
    void make(int w, int h, bool background = true) {
        BmDestroy(&dst);
        ASSERT_EQ(BmCreate(&dst, w, h, nullptr), 1);
        int index;
        if (background) PaletteColorAdd(&dst.palette, 1 | 2 << 8 | 3 << 16, &index);
        BmClear(&dst, 0);
    }
    void TearDown() override { BmDestroy(&dst); }

    // The source index whose colour the pixel has (its red), -1 for the background.
    int source(int x, int yFromTop) const {
        const ClColor& c =
            dst.palette.colors[dst.pixels[(size_t)(dst.height - 1 - yFromTop) * dst.width + x]];
        if (c.ucRed == 1 && c.ucGreen == 2 && c.ucBlue == 3) return -1;
        return c.ucRed;
    }
    int stretch(const Source& s, int dx, int dy, int dw, int dh) {
        return stretch(s, dx, dy, dw, dh, 0, 0, s.width, s.height);
    }
    int stretch(const Source& s, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        return StretchZvlBits(&instance, dx, dy, dw, dh, sx, sy, sw, sh, s.pixels.data(), s.height, s.width,
                              256, s.quads);
    }
};

U8 column(int x, int) {
    return (U8)x;
}

U8 row(int, int y) {
    return (U8)y;
}

TEST_F(LakeStretch, SameSizeCopiesEveryPixelOnce) {
    const Source s(256, 256, [](int x, int y) { return (U8)(x * 7 + y * 13); });
    make(256, 256, false);
    EXPECT_EQ(stretch(s, 0, 0, 256, 256), 0);
    EXPECT_EQ(dst.palette.nColorCount, 256) << "every colour once";
    for (int y = 0; y < 256; y += 5)
        for (int x = 0; x < 256; x++) ASSERT_EQ(source(x, 255 - y), (U8)(x * 7 + y * 13)) << x << "," << y;
}

// Source columns seen in the destination's columns, for each enlargement or reduction of 256.
TEST_F(LakeStretch, ScalesPickTheirCopyLoop) {
    const Source s(256, 4, column);
    const struct {
        int size;
        std::vector<std::pair<int, int>> columns;  // destination column -> source column
    } cases[] = {
        {512, {{0, 0}, {1, 0}, {2, 1}, {511, 255}}},  // 18.14 steps: every column twice
        {300,
         {{0, 0}, {1, 0}, {299, 254}, {298, 253}}},  // 8.8 steps of 218/256: the last column is never reached
        {128,
         {{0, 0}, {1, 2}, {64, 128}, {127, 254}}},  // source-driven: each column takes the even source column
    };
    for (const auto& c : cases) {
        make(c.size, 4, false);
        stretch(s, 0, 0, c.size, 4);
        for (const auto& m : c.columns)
            EXPECT_EQ(source(m.first, 0), m.second) << c.size << " col " << m.first;
    }
    // Three columns over 512: only 14 fraction bits spread them; 8 would give a step of 1/256.
    const Source three(3, 3, column);
    make(512, 3);
    stretch(three, 0, 0, 512, 3);
    int seen[3] = {0, 0, 0};
    for (int x = 0; x < 512; x++) seen[source(x, 1)]++;
    EXPECT_EQ(seen[0], 171);
    EXPECT_EQ(seen[1], 171);
    EXPECT_EQ(seen[2], 170);
}

TEST_F(LakeStretch, RectanglesCountRowsFromTheTop) {
    const Source s(8, 8, row);
    make(8, 8);
    stretch(s, 0, 0, 8, 4, 0, 0, 8, 4);  // the top half onto the top half
    for (int y = 0; y < 4; y++) EXPECT_EQ(source(3, y), 7 - y) << y;
    for (int y = 4; y < 8; y++) EXPECT_EQ(source(3, y), -1) << y;
}

TEST_F(LakeStretch, ClippingCarriesTheCutToTheOtherRectangle) {
    const Source s(8, 8, column);
    const struct {
        const char* what;
        int dx, sx;
        std::vector<int> columns;  // source column of destination columns 0..11, -1 untouched
    } cases[] = {{"half left of the bitmap", -4, 0, {4, 5, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1}},
                 {"half left of the source", 0, -4, {-1, -1, -1, -1, 0, 1, 2, 3, -1, -1, -1, -1}},
                 {"past the right edge", 8, 0, {-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 3}}};
    for (const auto& c : cases) {
        make(12, 8);
        stretch(s, c.dx, 0, 8, 8, c.sx, 0, 8, 8);
        for (int x = 0; x < 12; x++) EXPECT_EQ(source(x, 2), c.columns[x]) << c.what << " col " << x;
    }
}

// Reducing 2:1 puts two source rows on each destination row: a dark line stays, a light one goes.
TEST_F(LakeStretch, ReductionKeepsDarkLines) {
    const struct {
        int line;
        U8 background, ink;
        int expected;
    } cases[] = {{3, 255, 0, 0}, {4, 255, 0, 0}, {3, 0, 255, 0}, {4, 0, 255, 0}};
    for (const auto& c : cases) {
        static int s_line;
        static U8 s_background, s_ink;
        s_line = c.line, s_background = c.background, s_ink = c.ink;
        Source s(16, 16, [](int, int y) { return y == s_line ? s_ink : s_background; });
        for (int i = 0; i < 256; i++) s.quads[i] = {(U8)i, (U8)i, (U8)i, 0};  // greys
        make(8, 8);
        stretch(s, 0, 0, 8, 8);
        // Source rows 3 and 4 (bottom first) both land on destination row 2 from the bottom.
        EXPECT_EQ(source(3, 8 - 1 - 2), c.expected) << "line " << c.line << " ink " << (int)c.ink;
    }
}

TEST_F(LakeStretch, TransparentColourLeavesTheDestination) {
    Source symbol(4, 4, [](int x, int y) { return (U8)(x >= 1 && x <= 2 && y >= 1 && y <= 2 ? 9 : 200); });
    make(4, 4);
    const int white = 7 | 55 << 8 | 200 << 16;  // quad 200 in quad order: blue 7, green 55, red 200
    TransparentStretchZvlBits(&dst, 0, 0, 4, 4, 0, 0, 4, 4, symbol.pixels.data(), 4, 4, 256, symbol.quads, 1,
                              white);
    EXPECT_EQ(source(0, 0), -1);
    EXPECT_EQ(source(1, 1), 9);
    EXPECT_EQ(dst.palette.nColorCount, 2) << "the transparent colour is not added";
    TransparentStretchZvlBits(&dst, 0, 0, 4, 4, 0, 0, 4, 4, symbol.pixels.data(), 4, 4, 256, symbol.quads, 0,
                              white);
    EXPECT_EQ(source(0, 0), 200) << "with transparency off";

    // A symbol of two colours comes with two quads: none beyond them is read (ASan watches).
    const std::vector<U8> two = {0, 1, 1, 0};
    const std::vector<CL_RGBQUAD> quads = {{255, 255, 255, 0}, {0, 0, 9, 0}};
    make(2, 2);
    TransparentStretchZvlBits(&dst, 0, 0, 2, 2, 0, 0, 2, 2, two.data(), 2, 2, 2, quads.data(), 1, 0xFFFFFF);
    EXPECT_EQ(source(0, 0), 9);
    EXPECT_EQ(source(1, 0), -1);
}

TEST_F(LakeStretch, FullPaletteLeavesNewColoursOut) {
    const Source s(4, 1, column);
    make(4, 1);
    int index;
    for (int i = 1; i < 256; i++) PaletteColorAdd(&dst.palette, (i + 1) | (256 - i) << 8, &index);
    PaletteColorAdd(&dst.palette, 2 | 253 << 8 | 7 << 16, &index);  // not added: full
    dst.palette.colors[255] = {2, 253, 7};                          // source colour 2 is there
    stretch(s, 0, 0, 4, 1);
    EXPECT_EQ(source(0, 0), -1);
    EXPECT_EQ(source(2, 0), 2);
    EXPECT_EQ(source(3, 0), -1);
}

// Degenerate and extreme rectangles draw nothing, and nothing overflows on the way.
TEST_F(LakeStretch, NothingToDraw) {
    const Source s(16, 16, column);
    make(16, 16);
    const struct {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    } cases[] = {{0, 0, 0, 16, 0, 0, 16, 16},
                 {0, 0, 16, 16, 0, 0, -1, 16},
                 {17, 0, 16, 16, 0, 0, 16, 16},
                 {0, 0, 16, 16, 17, 0, 16, 16},
                 {0, 0, 16, 16, -40, 0, 16, 16},
                 {0, 0, 20000, 16, 0, 0, 1, 16},  // a 14-bit scale of 0
                 {0, 0, 16, 400, 0, 0, 16, 1},    // an 8-bit scale of 0
                 {INT_MIN + 1, 0, INT_MAX, 16, 0, 0, 16, 16},
                 {0, 0, 16, 16, INT_MIN + 1, 0, INT_MAX, 16},
                 {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(stretch(s, c.dx, c.dy, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh), 0);
        for (int x = 0; x < 16; x++)
            EXPECT_EQ(source(x, 0), -1) << c.dx << " " << c.dw << " " << c.sx << " " << c.sw;
    }
    BmDestroy(&dst);
    EXPECT_EQ(stretch(s, 0, 0, 16, 16), 0) << "no destination pixels";
}

}  // namespace
