/*
 * Draws lines on a canvas and compares the changed positions, and for blended lines the colours,
 * with expected results. Plain lines go through drawLine, which clears the canvas first; the other
 * tests call the drawing functions themselves and clear between cases or take a new canvas.
 * Patterned drawing writes clamped end points back through its pointers, so those tests set the
 * points anew before each further call.
 */
#include "graphics/g_line.h"

#include <gtest/gtest.h>
#include <math.h>

#include <random>

#include "canvas.h"

namespace {

using tessix_test::Canvas;
using tessix_test::Describe;
using tessix_test::PixelSet;

constexpr COLOR kInk = 0xFFFF;

// Clearing first lets one canvas serve many cases: the returned set holds this line's pixels
// alone. The points are copies, so the caller's stay unchanged.
PixelSet drawLine(Canvas& c, POINT a, POINT b) {
    c.Clear();
    G_LINE_vDraw(c.bitmap(), kInk, &a, &b);
    return c.Changed();
}

struct LineCase {
    POINT a, b;
    PixelSet expected;
};

// From (50, 50) to (56, 48) y falls a third of a pixel per column: 49.67 rounds to 50 at x 51,
// 49.33 to 49 at x 52. Lines that leave the canvas keep the pixels inside it.
TEST(Line, KnownLines) {
    // Drawn around (50, 50) so that lines into negative y stay visible.
    const LineCase cases[] = {
        {{10, 10}, {10, 10}, {{10, 10}}},
        {{50, 50}, {56, 48}, {{50, 50}, {51, 50}, {52, 49}, {53, 49}, {54, 49}, {55, 48}, {56, 48}}},
        {{0, 0},
         {10, 4},
         {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 2}, {7, 3}, {8, 3}, {9, 4}, {10, 4}}},
        {{3, 3}, {0, 0}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{-50, 20}, {-10, 20}, {}},
        {{5, 100}, {5, 130}, {}},
        {{-50, 20}, {2, 20}, {{0, 20}, {1, 20}, {2, 20}}},
        {{4, 95}, {4, 200}, {{4, 95}, {4, 96}, {4, 97}, {4, 98}, {4, 99}}},
    };
    Canvas c(100, 100);
    for (const LineCase& k : cases) {
        EXPECT_EQ(drawLine(c, k.a, k.b), k.expected) << "(" << k.a.x << "," << k.a.y << ")-(" << k.b.x << ","
                                                     << k.b.y << "): " << Describe(c.Changed());
    }
}

// Every line, in any direction and either order of its end points, is the closest run of pixels
// with one pixel per step of its major axis.
TEST(Line, GeneralLinesAreSymmetricAndClosestToTheIdealLine) {
    Canvas c(64, 64);
    std::mt19937 rng(7);
    // Coordinates from 2 to 61 stay inside the 64 by 64 canvas, so nothing is clipped and the
    // pixel count checked below holds.
    std::uniform_int_distribution<int> coord(2, 61);
    for (int i = 0; i < 3000; i++) {
        const POINT a = {coord(rng), coord(rng)}, b = {coord(rng), coord(rng)};
        const PixelSet fwd = drawLine(c, a, b);
        ASSERT_EQ(fwd, drawLine(c, b, a)) << a.x << "," << a.y << " " << b.x << "," << b.y;
        const int dx = abs(b.x - a.x), dy = abs(b.y - a.y);
        // Both ends count: (2, 2) to (12, 5) has 11 pixels.
        ASSERT_EQ(fwd.size(), (size_t)std::max(dx, dy) + 1) << Describe(fwd);
        ASSERT_TRUE(fwd.count({a.x, a.y}) && fwd.count({b.x, b.y}));
        for (const auto& p : fwd) {
            // Distance from the ideal line along the minor axis.
            double err;
            // Here dx is 0 only if dy is 0 too, a single point, and the division must be skipped.
            // In the other branch dy exceeds dx, so it cannot be 0.
            if (dx >= dy)
                err = dx ? fabs(a.y + (double)(b.y - a.y) * (p.first - a.x) / (b.x - a.x) - p.second) : 0;
            else
                err = fabs(a.x + (double)(b.x - a.x) * (p.second - a.y) / (b.y - a.y) - p.first);
            // A tie halfway between two pixels is exactly 0.5 from both, and either is accepted;
            // 1e-9 absorbs rounding in the doubles.
            ASSERT_LE(err, 0.5 + 1e-9)
                << a.x << "," << a.y << " " << b.x << "," << b.y << ": " << Describe(fwd);
        }
    }
}

TEST(Line, FarOutsideLinesWriteNothing) {
    Canvas c(32, 32);
    // The third line spans every column, but its y stays between 40 and 33, above the top row 31.
    const POINT cases[][2] = {{{-1000, -900}, {-10, 5}}, {{40, 35}, {3000, 2000}}, {{-5000, 40}, {5000, 33}}};
    for (const auto& k : cases) EXPECT_TRUE(drawLine(c, k[0], k[1]).empty());
    // Long lines through the bitmap keep only their visible part.
    const PixelSet through = drawLine(c, {-1000, -1000}, {1000, 1000});
    EXPECT_EQ(through.size(), 32u);
}

TEST(Line, AlphaBlendsAxisLinesOnlyAndOpaqueIsPlain) {
    Canvas c(16, 16, 0x0000);
    POINT a = {0, 0}, b = {5, 5};
    G_LINE_vDrawAlpha(c.bitmap(), kInk, &a, &b, 128);
    for (int i = 0; i <= 5; i++) EXPECT_EQ(c.At(i, i), kInk);
    POINT h1 = {0, 8}, h2 = {13, 8}, v1 = {15, 0}, v2 = {15, 12};
    G_LINE_vDrawAlpha(c.bitmap(), kInk, &h1, &h2, 128);
    G_LINE_vDrawAlpha(c.bitmap(), kInk, &v1, &v2, 128);
    // Half of the white ink over black gives channels 15, 31 and 15, which is 0x7BEF. The diagonal
    // above kept the full ink despite the same alpha.
    for (int x = 0; x <= 13; x++) EXPECT_EQ(c.At(x, 8), 0x7BEF) << x;
    for (int y = 0; y <= 12; y++) EXPECT_EQ(c.At(15, y), 0x7BEF) << y;
    EXPECT_EQ(c.At(14, 8), 0);

    Canvas plain(16, 16), alpha0(16, 16);
    POINT p1 = {1, 3}, p2 = {14, 3};
    G_LINE_vDraw(plain.bitmap(), 0x1234, &p1, &p2);
    G_LINE_vDrawAlpha(alpha0.bitmap(), 0x1234, &p1, &p2, 0);
    EXPECT_EQ(plain.Changed(), alpha0.Changed());
    // Changed compares positions only, so the colour needs its own check: alpha 0 leaves nothing
    // of the old pixel.
    EXPECT_EQ(alpha0.At(5, 3), 0x1234);
}

// A long horizontal run blends every pixel as the single-pixel blend does, whatever the
// channels and weights: the run is computed in narrow vector lanes.
TEST(Line, AlphaRunMatchesThePixelBlend) {
    constexpr int kWidth = 77;  // whole vectors and a remainder
    for (COLOR ink : {(COLOR)0xFFFF, (COLOR)0x0000, (COLOR)0xF800, (COLOR)0x07E0, (COLOR)0x1234}) {
        for (U8 alpha : {1, 77, 128, 200, 254, 255}) {
            Canvas c(kWidth, 2);
            // The background differs from column to column, so a result computed from a
            // neighbour's pixel would show up.
            for (int x = 0; x < kWidth; x++) c.Set(x, 1, (COLOR)(x * 0x0853 ^ 0xA5A5));
            POINT a = {0, 1}, b = {kWidth - 1, 1};
            G_LINE_vDrawAlpha(c.bitmap(), ink, &a, &b, alpha);
            for (int x = 0; x < kWidth; x++)
                ASSERT_EQ(c.At(x, 1), G_PIXEL_colorBlend(ink, (COLOR)(x * 0x0853 ^ 0xA5A5), alpha))
                    << "ink " << ink << " alpha " << (int)alpha << " x " << x;
        }
    }
}

TEST(Line, PatternedLines) {
    Canvas c(40, 40);
    POINT a = {0, 5}, b = {19, 5};
    // Bits are used from the highest down and repeat after 16 pixels: 0xF0F0 draws x 0 to 3 and 8
    // to 11, then 16 to 19 again.
    G_LINE_vDrawPatterned(c.bitmap(), kInk, &a, &b, 0xF0F0);
    PixelSet expected;
    for (int x : {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19}) expected.insert({x, 5});
    EXPECT_EQ(c.Changed(), expected);

    // The pattern counts from the start point, also when walking down or left.
    c.Clear();
    a = {30, 20}, b = {30, 3};
    // Only the first of each 16 pixels is set, so counting down from y 20 the next one is at 4.
    G_LINE_vDrawPatterned(c.bitmap(), kInk, &a, &b, 0x8000);
    EXPECT_EQ(c.Changed(), (PixelSet{{30, 20}, {30, 4}}));

    c.Clear();
    a = {7, 7}, b = {7, 7};
    // A line of one point is drawn even though the pattern has no bit set.
    G_LINE_vDrawPatterned(c.bitmap(), kInk, &a, &b, 0);
    EXPECT_EQ(c.Changed(), (PixelSet{{7, 7}}));

    c.Clear();
    a = {3, 7}, b = {9, 8};
    // A slanted line is not drawn at all, and its end points come back unchanged.
    G_LINE_vDrawPatterned(c.bitmap(), kInk, &a, &b, 0xFFFF);
    EXPECT_TRUE(c.Changed().empty());
    EXPECT_EQ(a.y, 7);
    EXPECT_EQ(b.y, 8);
}

TEST(Line, PatternedLinesClampToTheOuterClipAndReportIt) {
    Canvas c(40, 40);
    POINT a = {10, -20}, b = {10, 100};
    // The end points are in-out: y -20 comes back as 0 and 100 as 39.
    G_LINE_vDrawPatterned(c.bitmap(), kInk, &a, &b, 0xFFFF);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(b.y, 39);
    EXPECT_EQ(c.Changed().size(), 40u);

    // Wholly beyond one side: clamped, nothing drawn.
    c.Clear();
    a = {-20, 5}, b = {-3, 5};
    G_LINE_vDrawPatterned(c.bitmap(), kInk, &a, &b, 0xFFFF);
    EXPECT_TRUE(c.Changed().empty());
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.x, 0);

    // The inner clip rectangle does not limit it; the outer one does.
    c.Clear();
    // The copied header shares the canvas's pixel buffer, so drawing through it shows in c, while
    // its clip limits can change without touching the canvas's own.
    BITMAP pane = *c.bitmap();
    pane.s32ClipLeft = 20;
    pane.s32ClipLeft_full_screen = 5;
    a = {0, 9}, b = {30, 9};
    G_LINE_vDrawPatterned(&pane, kInk, &a, &b, 0xFFFF);
    EXPECT_EQ(a.x, 5);
    // Columns 5 to 30 make 26 pixels; the inner limit of 20 would have left 11.
    EXPECT_EQ(c.Changed().size(), 26u);
}

TEST(Line, ThickLines) {
    struct Case {
        POINT a, b;
        U8 thickness;
        PixelSet expectedRowsOrColumns;  // (axis value, 0): rows when horizontal
        bool horizontal;
    };
    Canvas c(64, 64);
    auto rowsOf = [](const PixelSet& s) {
        std::set<int> r;
        for (const auto& p : s) r.insert(p.second);
        return r;
    };
    auto colsOf = [](const PixelSet& s) {
        std::set<int> r;
        for (const auto& p : s) r.insert(p.first);
        return r;
    };
    POINT a = {5, 20}, b = {40, 20};
    G_LINE_vDrawThick(c.bitmap(), kInk, &a, &b, 3);
    EXPECT_EQ(rowsOf(c.Changed()), (std::set<int>{19, 20, 21}));
    EXPECT_EQ(c.Changed().size(), 36u * 3);
    c.Clear();
    G_LINE_vDrawThick(c.bitmap(), kInk, &a, &b, 2);
    // An even thickness puts the extra row on the lower side of the line: 2 gives 19 and 20.
    // Likewise 4 around x 10 gives 8 to 11.
    EXPECT_EQ(rowsOf(c.Changed()), (std::set<int>{19, 20}));
    c.Clear();
    a = {10, 0}, b = {10, 10};
    G_LINE_vDrawThick(c.bitmap(), kInk, &a, &b, 4);
    EXPECT_EQ(colsOf(c.Changed()), (std::set<int>{8, 9, 10, 11}));
    EXPECT_EQ(a.x, 10);
    c.Clear();
    a = {10, 10}, b = {20, 20};
    G_LINE_vDrawThick(c.bitmap(), kInk, &a, &b, 2);
    PixelSet expected;
    // The second copy of the diagonal lies one pixel lower, not beside it at a right angle.
    for (int i = 0; i <= 10; i++) expected.insert({10 + i, 10 + i}), expected.insert({10 + i, 9 + i});
    EXPECT_EQ(c.Changed(), expected);
    c.Clear();
    G_LINE_vDrawThick(c.bitmap(), kInk, &a, &b, 0);
    EXPECT_TRUE(c.Changed().empty());
    a = b;
    // With equal end points the thickness has no effect: one pixel, not a 9 by 9 block.
    G_LINE_vDrawThick(c.bitmap(), kInk, &a, &b, 9);
    EXPECT_EQ(c.Changed(), (PixelSet{{20, 20}}));
}

}  // namespace
