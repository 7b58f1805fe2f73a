/*
 * Draws plain and rounded boxes on small canvases and compares the changed pixels with sets built
 * by hand or by a sibling drawing call. The opaque calls serve as the reference for the blended
 * ones, which must cover the same pixels. White blended over black makes the number of blends
 * visible in the colour, so overlaps inside one shape can be detected.
 */
#include "graphics/g_box.h"

#include <gtest/gtest.h>

#include "canvas.h"

namespace {

using tessix_test::Canvas;
using tessix_test::Describe;
using tessix_test::PixelSet;

constexpr COLOR kInk = 0xFFFF;

// Both corners are inclusive, so a box of width w starting at x ends at x + w - 1.
PixelSet rect(PIXEL x0, PIXEL y0, PIXEL x1, PIXEL y1) {
    PixelSet s;
    for (PIXEL y = y0; y <= y1; y++)
        for (PIXEL x = x0; x <= x1; x++) s.insert({x, y});
    return s;
}

TEST(Box, OutlinesAndFills) {
    Canvas c(64, 64);
    POINT at = {10, 10};
    G_BOX_vDraw(c.bitmap(), kInk, &at, 1, 1);
    EXPECT_EQ(c.Changed(), (PixelSet{{10, 10}}));
    c.Clear();
    G_BOX_vDraw(c.bitmap(), kInk, &at, 3, 2);
    EXPECT_EQ(c.Changed(), rect(10, 10, 12, 11));
    c.Clear();
    G_BOX_vDraw(c.bitmap(), kInk, &at, 20, 10);
    // The box spans columns 10 to 29 and rows 10 to 19; removing the inner 11 to 28 by 11 to 18
    // leaves a border one pixel thick.
    PixelSet outline = rect(10, 10, 29, 19);
    for (const auto& p : rect(11, 11, 28, 18)) outline.erase(p);
    EXPECT_EQ(c.Changed(), outline);

    c.Clear();
    G_BOX_vDrawFilled(c.bitmap(), kInk, &at, 20, 10);
    EXPECT_EQ(c.Changed(), rect(10, 10, 29, 19));
    c.Clear();
    G_BOX_vDrawFilled(c.bitmap(), kInk, &at, 20, 0);
    EXPECT_TRUE(c.Changed().empty());

    // Clipped to a pane of the picture.
    c.Clear();
    // The copied header shares the canvas's pixels but has its own clip limits, so the drawing
    // shows up in c while c itself stays unclipped. The limits are inclusive: column 15 and row 12
    // are still drawn.
    BITMAP pane = *c.bitmap();
    pane.s32ClipLeft = 15, pane.s32ClipTop = 12;
    G_BOX_vDrawFilled(&pane, kInk, &at, 20, 10);
    EXPECT_EQ(c.Changed(), rect(15, 10, 29, 12));
}

TEST(Box, AlphaBoxes) {
    Canvas c(64, 64, 0x0000);
    POINT at = {2, 2};
    G_BOX_vDrawFilledAlpha(c.bitmap(), kInk, &at, 10, 5, 128);
    // Half of white over black: 31 and 63 become 15 and 31, which pack to 0x7BEF.
    for (const auto& p : rect(2, 2, 11, 6)) ASSERT_EQ(c.At(p.first, p.second), 0x7BEF);
    EXPECT_EQ(c.Changed(), rect(2, 2, 11, 6));

    // Alpha 0 draws the same pixels as the opaque fill.
    Canvas opaque(64, 64), alpha0(64, 64);
    G_BOX_vDrawFilled(opaque.bitmap(), 0x1234, &at, 13, 7);
    G_BOX_vDrawFilledAlpha(alpha0.bitmap(), 0x1234, &at, 13, 7, 0);
    EXPECT_EQ(opaque.Changed(), alpha0.Changed());
    EXPECT_EQ(alpha0.At(5, 5), 0x1234);

    // Corners belong to two edges and are blended twice.
    c.Clear();
    G_BOX_vDrawAlpha(c.bitmap(), kInk, &at, 10, 5, 128);
    // The second blend lies halfway between 15, 31, 15 and white, which gives 23, 47, 23 or
    // 0xBDF7.
    EXPECT_EQ(c.At(2, 2), 0xBDF7);
    EXPECT_EQ(c.At(11, 6), 0xBDF7);
    EXPECT_EQ(c.At(5, 2), 0x7BEF);
    EXPECT_EQ(c.At(2, 4), 0x7BEF);
    EXPECT_EQ(c.At(5, 4), 0x0000);
}

TEST(Box, RoundedOutlineWithRadiusZeroIsTheBox) {
    Canvas a(32, 32), b(32, 32);
    POINT at = {3, 4};
    G_BOX_vDrawRounded(a.bitmap(), kInk, &at, 12, 9, 0);
    G_BOX_vDraw(b.bitmap(), kInk, &at, 12, 9);
    EXPECT_EQ(a.Changed(), b.Changed());
}

// Shapes of rounded boxes are mirror-symmetric about the box's centre lines.
TEST(Box, RoundedShapesAreSymmetric) {
    for (U32 r = 1; r <= 12; r++) {
        Canvas outline(64, 64), filled(64, 64);
        POINT at = {4, 6};
        // The sizes leave 17 columns and 6 rows of straight edge between the corners at every
        // radius.
        const U32 w = 2 * r + 17, h = 2 * r + 6;
        G_BOX_vDrawRounded(outline.bitmap(), kInk, &at, w, h, r);
        G_BOX_vDrawRoundedFilled(filled.bitmap(), kInk, &at, w, h, r);
        for (Canvas* c : {&outline, &filled}) {
            const PixelSet s = c->Changed();
            for (const auto& p : s) {
                // The first and last columns add up to 2 * at.x + w - 1, so subtracting x gives
                // its mirror. With r = 1, w is 19 and the columns run from 4 to 22: 26 - 4 = 22.
                const PIXEL mx = 2 * at.x + (S32)w - 1 - p.first, my = 2 * at.y + (S32)h - 1 - p.second;
                ASSERT_TRUE(s.count({mx, p.second}) && s.count({p.first, my})) << "r=" << r;
            }
        }
        // The outline is the border of the filled shape: every outline pixel is filled.
        for (const auto& p : outline.Changed()) ASSERT_TRUE(filled.Changed().count(p)) << "r=" << r;
        // Straight edges and the corner rows are there.
        EXPECT_TRUE(filled.Changed().count({at.x, at.y + (S32)r}));
        EXPECT_TRUE(filled.Changed().count({at.x + (S32)r, at.y}));
        // A radius of 1 still fills the corner pixel itself.
        if (r >= 2) {
            EXPECT_FALSE(filled.Changed().count({at.x, at.y})) << "r=" << r;
        }
    }
}

// The blended rounded fill covers the opaque fill's pixels, each blended exactly once.
TEST(Box, RoundedFilledAlphaBlendsEveryPixelOnce) {
    const struct { U32 w, h; } sizes[] = {{40, 20}, {31, 31}, {60, 45}};
    for (const auto& size : sizes) {
        // At least one straight row and column must remain between the corners: 31 x 31 goes up to
        // r = 15, where 2 * 15 + 1 = 31.
        for (U32 r = 0; 2 * r + 1 <= std::min(size.w, size.h); r++) {
            Canvas opaque(64, 64), alpha(64, 64, 0x0000);
            POINT at = {2, 3};
            G_BOX_vDrawRoundedFilled(opaque.bitmap(), kInk, &at, size.w, size.h, r);
            G_BOX_vDrawRoundedFilledAlpha(alpha.bitmap(), kInk, &at, size.w, size.h, r, 128);
            const PixelSet want = opaque.Changed(), got = alpha.Changed();
            // Equal sets prove coverage only; the colour check below finds pixels blended twice,
            // which would be 0xBDF7.
            ASSERT_EQ(got, want) << size.w << "x" << size.h << " r=" << r;
            for (const auto& p : got)
                ASSERT_EQ(alpha.At(p.first, p.second), 0x7BEF)
                    << size.w << "x" << size.h << " r=" << r << " at " << p.first << "," << p.second;
        }
    }
}

TEST(Box, RoundedAlphaOutlineCoversTheOpaqueOutline) {
    for (U32 r : {0u, 3u, 7u}) {
        Canvas opaque(64, 64), alpha(64, 64);
        POINT at = {5, 5};
        G_BOX_vDrawRounded(opaque.bitmap(), kInk, &at, 30, 25, r);
        G_BOX_vDrawRoundedAlpha(alpha.bitmap(), kInk, &at, 30, 25, r, 100);
        // Only positions are compared, so pixels shared by two strokes may have a different
        // colour.
        EXPECT_EQ(alpha.Changed(), opaque.Changed()) << "r=" << r;
    }
}

}  // namespace
