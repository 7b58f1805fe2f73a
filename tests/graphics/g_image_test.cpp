/*
 * Tests blits of 32-bit images with alpha, of 16-bit images and of whole bitmaps, including
 * run-length data, clipping, partial drawing and rotation. Small helpers build pixel vectors and
 * wrap them in image or icon headers, so the same data can go through the current calls and the
 * ones ending in Old. Results are checked as pixel sets for coverage and as single colours for
 * blending. One test repeats sector drawing from two threads and compares it with pictures made
 * beforehand on one thread.
 */
#include "graphics/g_image.h"

#include <gtest/gtest.h>
#include <math.h>

#include <thread>
#include <vector>

#include "canvas.h"
#include "graphics/g_bmp.h"

namespace {

using tessix_test::Canvas;
using tessix_test::PixelSet;

// The vectors are passed to the drawing code as raw bytes, so the order of these four fields is
// the image format.
struct Rgba {
    U8 r, g, b, a;
};

// A run record has alpha 0 and red 90, with the count in green (low byte) and blue (high byte):
// run(300) is {90, 44, 1, 0}. Only the red value separates it from a fully transparent pixel such
// as kClear.
Rgba run(U32 n) {
    return {90, (U8)(n & 0xFF), (U8)(n >> 8), 0};
}

// The header borrows the vector's storage, so the vector must outlive it and must not be resized.
IMAGE32 image32(const std::vector<Rgba>& data, S32 w, S32 h) {
    return {data.data(), nullptr, w, h, 0};
}
ICON icon32(const std::vector<Rgba>& data, S32 w, S32 h) {
    return {data.data(), nullptr, w, h, ICON_PNG_IMAGE32};
}

std::vector<Rgba> solid(S32 w, S32 h, Rgba c) {
    return std::vector<Rgba>((size_t)w * h, c);
}

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kClear = {0, 0, 0, 0};

TEST(Image32, WholeImageOrNothingAndClippedVariants) {
    const auto data = solid(10, 10, kRed);
    IMAGE32 img = image32(data, 10, 10);
    ICON icon = icon32(data, 10, 10);
    Canvas c(800, 20);
    POINT at = {795, 0};
    // Columns 795 to 804 pass the last column, 799, so these two calls draw nothing at all. The
    // Old call below clips instead and keeps 5 columns x 10 rows = 50 pixels.
    G_IMAGE32_vPut(c.bitmap(), &img, &at);
    G_IMAGE32_vPutBitmap(c.bitmap(), &img, &at);
    EXPECT_TRUE(c.Changed().empty());
    G_IMAGE32_vPutOld(c.bitmap(), &icon, &at);
    EXPECT_EQ(c.Changed().size(), 50u);
    EXPECT_EQ(c.At(799, 9), 0xF800);

    c.Clear();
    at = {780, 3};
    G_IMAGE32_vPut(c.bitmap(), &img, &at);
    EXPECT_EQ(c.Changed().size(), 100u);
    EXPECT_EQ(c.At(780, 3), 0xF800);
    EXPECT_EQ(c.At(789, 12), 0xF800);
}

TEST(Image32, RunsRepeatThePreviousPixelWithinTheRow) {
    // Row 0: red and a run of 3. Row 1: a transparent pixel whose run only advances, blue, and
    // a run past the row's end that is cut. Row 2 starts with the record after that run.
    const std::vector<Rgba> data = {kRed,   run(3), kClear, run(1),          {0, 0, 255, 255},
                                    run(9), kRed,   run(2), {0, 0, 255, 255}};
    IMAGE32 img = image32(data, 4, 3);
    Canvas c(10, 10);
    POINT at = {1, 1};
    G_IMAGE32_vPut(c.bitmap(), &img, &at);
    // Source column x lands at 1 + x and source row y at 1 + y, so the first row is the lowest.
    // Row 1 shows only its last two columns: the transparent pixel and its run skip two, then blue
    // and one pixel of the cut run follow.
    PixelSet expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}};
    EXPECT_EQ(c.Changed(), expected);
    EXPECT_EQ(c.At(4, 2), 0x001F);
    EXPECT_EQ(c.At(3, 3), 0xF800);
    EXPECT_EQ(c.At(4, 3), 0x001F);

    Canvas old(10, 10);
    ICON icon = icon32(data, 4, 3);
    G_IMAGE32_vPutOld(old.bitmap(), &icon, &at);
    EXPECT_EQ(old.Changed(), expected);
    EXPECT_EQ(old.At(4, 1), 0xF800);
}

TEST(Image32, PartialAlphaBlendFormulas) {
    const std::vector<Rgba> data = {{255, 255, 255, 128}, run(1)};
    IMAGE32 img = image32(data, 2, 1);
    ICON icon = icon32(data, 2, 1);
    Canvas a(4, 4, 0x0000), b(4, 4, 0x0000);
    POINT at = {0, 0};
    G_IMAGE32_vPut(a.bitmap(), &img, &at);
    G_IMAGE32_vPutOld(b.bitmap(), &icon, &at);
    // Shift by 8: 128 x 31 >> 8 = 15; divide by 255: 128 x 31 / 255 = 15 as well.
    EXPECT_EQ(a.At(0, 0), G_COLOR_colorFromChannels(15, 31, 15));
    // The repeated pixel is blended like the one it repeats.
    EXPECT_EQ(a.At(1, 0), G_COLOR_colorFromChannels(15, 31, 15));
    EXPECT_EQ(b.At(0, 0), G_COLOR_colorFromChannels(15, 31, 15));

    // Over white the two formulas part: (128 x 31 + 127 x 31) >> 8 = 30, / 255 = 31.
    Canvas w1(4, 4, 0xFFFF), w2(4, 4, 0xFFFF);
    const std::vector<Rgba> grey = {{0, 0, 0, 128}};
    IMAGE32 gimg = image32(grey, 1, 1);
    ICON gicon = icon32(grey, 1, 1);
    G_IMAGE32_vPut(w1.bitmap(), &gimg, &at);
    G_IMAGE32_vPutOld(w2.bitmap(), &gicon, &at);
    // Black at alpha 128 keeps 127 parts of white: 127 x 31 = 3937 gives 15 and 127 x 63 = 8001
    // gives 31, by either formula.
    EXPECT_EQ(w1.At(0, 0), G_COLOR_colorFromChannels(15, 31, 15));
    EXPECT_EQ(w2.At(0, 0), G_COLOR_colorFromChannels(15, 31, 15));
    const std::vector<Rgba> light = {{255, 255, 255, 200}};
    IMAGE32 limg = image32(light, 1, 1);
    ICON licon = icon32(light, 1, 1);
    // This blends over the result of the previous step, whose red is 15, so the order of the two
    // steps matters.
    G_IMAGE32_vPut(w1.bitmap(), &limg, &at);
    G_IMAGE32_vPutOld(w2.bitmap(), &licon, &at);
    // Shift: (200 x 31 + 55 x 15) >> 8 = 27; divide: (6200 + 825) / 255 = 27.
    EXPECT_EQ(G_COLOR_u32Red(w1.At(0, 0)), 27u);
    EXPECT_EQ(G_COLOR_u32Red(w2.At(0, 0)), 27u);
}

TEST(Image32, HalvesAndParts) {
    const auto data = solid(8, 8, kRed);
    IMAGE32 img = image32(data, 8, 8);
    Canvas c(20, 20);
    POINT at = {2, 2};
    auto box = [&](int x0, int y0, int x1, int y1) {
        PixelSet s;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) s.insert({x, y});
        return s;
    };
    // Selector 1 takes the lower part and 2 the upper. Row 4 of the 8 belongs to both: the lower
    // part is rows 0 to 4, the upper rows 4 to 7. The last argument does the same for the left
    // side, columns 0 to 4.
    G_IMAGE32_vPut_Half(c.bitmap(), &img, &at, 1, 0);
    EXPECT_EQ(c.Changed(), box(2, 2, 9, 6));
    c.Clear();
    G_IMAGE32_vPut_Half(c.bitmap(), &img, &at, 2, 0);
    EXPECT_EQ(c.Changed(), box(2, 6, 9, 9));
    c.Clear();
    G_IMAGE32_vPut_Half(c.bitmap(), &img, &at, 0, 1);
    EXPECT_EQ(c.Changed(), box(2, 2, 6, 9));

    c.Clear();
    // The factors are shares of width and height: 8 x 0.5 = 4 columns, while 2.0 is limited to the
    // full 8 rows.
    G_IMAGE32_PART_vPutNew(c.bitmap(), &img, &at, 0.5f, 2.0f);
    EXPECT_EQ(c.Changed(), box(2, 2, 5, 9));
    c.Clear();
    G_IMAGE32_PART_vPutNew(c.bitmap(), &img, &at, 1.0f, 0.25f);
    EXPECT_EQ(c.Changed(), box(2, 2, 9, 3));
}

TEST(Image32, LineAndSectorLimitedBlits) {
    const auto data = solid(20, 20, kRed);
    IMAGE32 img = image32(data, 20, 20);
    Canvas c(40, 40);
    POINT at = {0, 0}, centre = {10, 10};
    // 90 degrees: only the pixels left of and below the centre.
    G_IMAGE32_PART_vPut(c.bitmap(), &img, &at, &centre, 90);
    for (const auto& p : c.Changed()) EXPECT_TRUE(p.first < 10 && p.second < 10);
    // The exact count shows that the whole 10 x 10 quarter is drawn, which the position check
    // alone would not.
    EXPECT_EQ(c.Changed().size(), 100u);

    // Sector 0 to 180 degrees with direction 1 (0 left, 90 below): the lower half.
    c.Clear();
    G_IMAGE32_vPutCondition(c.bitmap(), &img, &at, 10, 0, 180, &centre, 1);
    const PixelSet s = c.Changed();
    EXPECT_FALSE(s.empty());
    // The centre row itself may belong to the sector, hence 10 and not 9.
    for (const auto& p : s) EXPECT_LE(p.second, 10) << p.first << "," << p.second;
    EXPECT_TRUE(s.count({0, 0}) && s.count({19, 0}) && s.count({5, 9}));
}

// Tasks draw sectors at the same time; each call keeps to its own sector.
TEST(Image32, SectorsDrawnAtOnceStayApart) {
    const auto data = solid(60, 60, kRed);
    const IMAGE32 img = image32(data, 60, 60);
    struct Sector {
        float start, end;
        S32 direction;
    } const sectors[2] = {{10, 80, 1}, {190, 350, -1}};
    PixelSet want[2];
    for (int t = 0; t < 2; t++) {
        Canvas c(80, 80);
        POINT at = {0, 0}, centre = {30, 30};
        G_IMAGE32_vPutCondition(c.bitmap(), &img, &at, 30, sectors[t].start, sectors[t].end, &centre,
                                sectors[t].direction);
        want[t] = c.Changed();
    }
    // Different reference pictures are needed, or a mix-up between the sectors would go unnoticed.
    // This check must also stay ahead of the threads: it leaves the test on failure, and
    // destroying a thread that was not joined ends the program.
    ASSERT_NE(want[0], want[1]);
    int wrong[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; t++) {
        // The index is captured by value because the loop changes it while the thread runs. Each
        // thread has its own canvases and counter, and shares only data that nobody writes.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; i++) {
                Canvas c(80, 80);
                POINT at = {0, 0}, centre = {30, 30};
                G_IMAGE32_vPutCondition(c.bitmap(), &img, &at, 30, sectors[t].start, sectors[t].end, &centre,
                                        sectors[t].direction);
                if (c.Changed() != want[t]) wrong[t]++;
            }
        });
    }
    // The counters may be read only after both threads have finished.
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong[0], 0);
    EXPECT_EQ(wrong[1], 0);
}

TEST(Image32, RotationByZeroAndAQuarter) {
    std::vector<Rgba> data = solid(4, 3, {128, 128, 128, 255});
    data[0] = {255, 255, 255, 255};
    data[2] = {255, 0, 0, 255};
    IMAGE32 img = image32(data, 4, 3);
    ICON icon = icon32(data, 4, 3);
    Canvas c(200, 200), o(200, 200);
    POINT anchor = {100, 100}, centre = {0, 0};
    G_IMAGE32_vPutRotated(c.bitmap(), &img, &anchor, &centre, 0.0);
    G_IMAGE32_vPutRotatedOld(o.bitmap(), &icon, &anchor, &centre, 0.0);
    EXPECT_EQ(c.Changed().size(), 12u);
    EXPECT_EQ(c.At(100, 100), 0xFFFF);
    EXPECT_EQ(c.At(102, 100), 0xF800);
    // The two rotations convert grey 128 differently. Here it is scaled, 128 x 31 / 255 = 15 and
    // 128 x 63 / 255 = 31; the Old call gives 16 and 32, equal to 128 >> 3 and 128 >> 2.
    EXPECT_EQ(c.At(103, 102), G_COLOR_colorFromChannels(15, 31, 15));
    EXPECT_EQ(o.Changed(), c.Changed());
    EXPECT_EQ(o.At(103, 102), G_COLOR_colorFromChannels(16, 32, 16));
    EXPECT_EQ(o.At(102, 100), 0xF800);

    c.Clear();
    G_IMAGE32_vPutRotated(c.bitmap(), &img, &anchor, &centre, M_PI / 2);
    // A quarter turn is anticlockwise and takes (x, y) to (-y, x) from the anchor: (2, 0) lands at
    // (100, 102) and (3, 2) at (98, 103). Twelve changed pixels mean that none were lost or
    // merged.
    EXPECT_EQ(c.At(100, 100), 0xFFFF);
    EXPECT_EQ(c.At(100, 102), 0xF800);
    EXPECT_EQ(c.At(98, 103), G_COLOR_colorFromChannels(15, 31, 15));
    EXPECT_EQ(c.Changed().size(), 12u);
}

TEST(Image32, RotationBlendsEdgesWithTheBackground) {
    const auto data = solid(16, 16, {255, 255, 255, 255});
    IMAGE32 img = image32(data, 16, 16);
    Canvas c(64, 64, 0x0000);
    POINT anchor = {32, 32}, centre = {8, 8};
    G_IMAGE32_vPutRotated(c.bitmap(), &img, &anchor, &centre, 0.5);
    // Image pixel (8, 8) is placed on the anchor, well inside the square, so it stays pure white.
    EXPECT_EQ(c.At(32, 32), 0xFFFF);
    int partial = 0;
    for (const auto& p : c.Changed()) {
        const COLOR v = c.At(p.first, p.second);
        if (v != 0xFFFF) partial++;
        // Grey edges stay grey: the channels move together.
        EXPECT_NEAR((int)G_COLOR_u32Red(v) * 2, (int)G_COLOR_u32Green(v), 2);
    }
    // The square has four edges of 16 pixels, so 20 is a loose lower limit.
    EXPECT_GT(partial, 20);
}

TEST(Image16, RunLengthAndPlainImages) {
    // In 16-bit data 0xFFFF announces a run and the next value is its length. Row 0 is blue plus 3
    // repeats. Row 1 opens with a run of 2, then has green and a run of 9 of which one pixel fits.
    const std::vector<COLOR> rle = {0x001F, 0xFFFF, 0x0003, 0xFFFF, 0x0002, 0x07E0, 0xFFFF, 0x0009};
    IMAGE img = {rle.data(), nullptr, 4, 2, 0};
    Canvas c(10, 10, 0x1111);
    POINT at = {0, 0};
    G_IMAGE_vPut(c.bitmap(), &img, &at);
    for (int x = 0; x < 4; x++) EXPECT_EQ(c.At(x, 0), 0x001F);
    // A run at the start of a row has no pixel to repeat and draws black; the blue of the row
    // before is not carried over.
    EXPECT_EQ(c.At(0, 1), 0x0000);
    EXPECT_EQ(c.At(1, 1), 0x0000);
    EXPECT_EQ(c.At(2, 1), 0x07E0);
    EXPECT_EQ(c.At(3, 1), 0x07E0);
    EXPECT_EQ(c.At(4, 1), 0x1111);

    const std::vector<COLOR> plain = {1, 2, 3, 4, 5, 6, 7, 8};
    IMAGE p = {plain.data(), nullptr, 4, 2, 0};
    Canvas d(10, 10, 0x1111);
    G_IMAGE_PART_vPut(d.bitmap(), &p, &at, 0.5f, 1.0f);
    EXPECT_EQ(d.At(0, 0), 1);
    EXPECT_EQ(d.At(1, 0), 2);
    EXPECT_EQ(d.At(2, 0), 0x1111);
    // The undrawn half of row 0 is still skipped in the source, so row 1 starts with 5 and not 3.
    EXPECT_EQ(d.At(0, 1), 5);
    // Shares above 1 are limited to the whole image, so column 4 stays background.
    G_IMAGE_PART_vPut(d.bitmap(), &p, &at, 5.0f, 5.0f);
    EXPECT_EQ(d.At(3, 1), 8);
    EXPECT_EQ(d.At(4, 1), 0x1111);

    Canvas e(10, 10, 0x1111);
    // The row count is cut to a whole number: 2 x 0.4 = 0.8 gives no rows.
    G_IMAGE_PART_vPutNew(e.bitmap(), &img, &at, 1.0f, 0.4f);
    EXPECT_EQ(e.Changed().size(), 0u);
    G_IMAGE_PART_vPutNew(e.bitmap(), &img, &at, 0.5f, 1.0f);
    EXPECT_EQ(e.Changed(), (PixelSet{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST(Bmp, SetCopiesAndPlacement) {
    Canvas c(5, 3, 0x0000);
    G_BMP_vSet(c.bitmap(), 0xABCD);
    // A 5 x 3 bitmap is stored as 6 x 4, and the fill must reach the padding as well, 24 pixels in
    // all.
    for (int i = 0; i < 6 * 4; i++) EXPECT_EQ(c.Raw()[i], 0xABCD);

    Canvas src(8, 6), dst(8, 6, 0x1111);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 8; x++) src.Set(x, y, (COLOR)(y * 16 + x));
    src.Set(2, 5, 0);  // physical (2, 0)
    POINT from = {1, 0}, to = {3, 2};
    // The source position counts rows from the top and the target position from the bottom.
    G_BMP_vCopyPhysicalToLogical(dst.bitmap(), &to, src.bitmap(), &from, 3, 2, G_BMP_NO_TRANSPARENCY);
    // Physical rows 0 and 1 are logical rows 5 and 4; row 1 lands at the bottom.
    EXPECT_EQ(dst.At(3, 2), 4 * 16 + 1);
    EXPECT_EQ(dst.At(3, 3), 5 * 16 + 1);
    EXPECT_EQ(dst.At(4, 3), 0);
    EXPECT_EQ(dst.Changed().size(), 6u);
    Canvas keyed(8, 6, 0x1111);
    G_BMP_vCopyPhysicalToLogical(keyed.bitmap(), &to, src.bitmap(), &from, 3, 2, 0x0000);
    // The source pixel equals the transparent colour 0, so the background stays; the unkeyed copy
    // above wrote the 0.
    EXPECT_EQ(keyed.At(4, 3), 0x1111);
    EXPECT_EQ(keyed.At(5, 3), 5 * 16 + 3);

    Canvas placed(8, 6, 0x1111);
    POINT lsrc = {2, 1}, ldst = {0, 3};
    G_BMP_vPlaceLogicalOnLogical(placed.bitmap(), &ldst, src.bitmap(), &lsrc, 4, 3);
    EXPECT_EQ(placed.At(0, 3), 1 * 16 + 2);
    // The offset from source to target is (-2, +2), so (3, 5) comes from (5, 3), whose value is 3
    // * 16 + 5.
    EXPECT_EQ(placed.At(3, 5), 3 * 16 + 5);
    EXPECT_EQ(placed.At(4, 5), 0x1111);
    EXPECT_EQ(placed.At(0, 2), 0x1111);

    Canvas region(8, 6, 0x1111);
    // The source comes first here, unlike in the copies above. Columns 2 to 4 go to columns 5 to 7
    // in every row, and the raw index can use 8 as the row length because an even width has no
    // padding.
    G_BMP_vCopyRegion(src.bitmap(), region.bitmap(), 2, 5, 3);
    for (int r = 0; r < 6; r++) {
        EXPECT_EQ(region.Raw()[r * 8 + 5], src.Raw()[r * 8 + 2]);
        EXPECT_EQ(region.Raw()[r * 8 + 7], src.Raw()[r * 8 + 4]);
        EXPECT_EQ(region.Raw()[r * 8 + 4], 0x1111);
    }
}

}  // namespace
