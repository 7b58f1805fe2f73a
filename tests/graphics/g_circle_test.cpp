/*
 * Checks circles and arcs by geometry instead of stored pictures: distance from the centre, mirror
 * symmetry, gap-free rows and the angle of each pixel. Circles take a diameter, while arcs take a
 * radius and two angles in degrees, running anticlockwise from the positive x axis with y upwards.
 * Arc tests go through one helper that returns the pixels of a single arc on a fresh canvas.
 */
#include "graphics/g_circle.h"

#include <gtest/gtest.h>
#include <math.h>

#include "canvas.h"
#include "graphics/g_arc.h"

namespace {

using tessix_test::Canvas;
using tessix_test::Describe;
using tessix_test::PixelSet;

constexpr COLOR kInk = 0xFFFF;

TEST(Circle, SmallCircles) {
    Canvas c(100, 100);
    POINT centre = {50, 50};
    G_CIRCLE_vDraw(c.bitmap(), kInk, &centre, 2);
    // Diameter 2 puts four pixels at distance 1 and leaves the centre empty; diameter 0 still
    // draws the centre.
    EXPECT_EQ(c.Changed(), (PixelSet{{51, 50}, {50, 51}, {49, 50}, {50, 49}}));
    c.Clear();
    G_CIRCLE_vDraw(c.bitmap(), kInk, &centre, 0);
    EXPECT_EQ(c.Changed(), (PixelSet{{50, 50}}));
    c.Clear();
    G_CIRCLE_vDrawFilled(c.bitmap(), kInk, &centre, 0);
    EXPECT_EQ(c.Changed(), (PixelSet{{50, 50}}));
}

TEST(Circle, OutlineIsSymmetricAndNearTheRadius) {
    for (U32 d = 1; d <= 60; d++) {
        Canvas c(100, 100), f(100, 100);
        POINT centre = {50, 50};
        G_CIRCLE_vDraw(c.bitmap(), kInk, &centre, d);
        G_CIRCLE_vDrawFilled(f.bitmap(), kInk, &centre, d);
        const PixelSet s = c.Changed(), filled = f.Changed();
        for (const auto& p : s) {
            const int x = p.first - 50, y = p.second - 50;
            // Mirroring in x, in y and across the diagonal together gives all eight octants.
            ASSERT_TRUE(s.count({50 - x, 50 + y}) && s.count({50 + x, 50 - y}) && s.count({50 + y, 50 + x}));
            ASSERT_NEAR(sqrt(x * x + y * y), d / 2.0, 1.0) << "d=" << d;
            ASSERT_TRUE(filled.count(p)) << "d=" << d;
        }
        // The fill has no holes: each row is one run.
        for (int y = 0; y < 100; y++) {
            int first = -1, last = -1, count = 0;
            for (int x = 0; x < 100; x++)
                if (filled.count({x, y})) {
                    if (first < 0) first = x;
                    last = x;
                    count++;
                }
            if (count) {
                // A run without gaps has as many pixels as its span: columns 48 to 52 give 52 - 48
                // + 1 = 5.
                ASSERT_EQ(count, last - first + 1) << "d=" << d << " row " << y;
            }
        }
    }
}

TEST(Circle, BoundedOutlineFoldsOntoTheEdges) {
    Canvas bound(800, 100), free(800, 100);
    // The radius is 20, so the circle would reach column 815 of a bitmap ending at 799. The
    // bounded call moves the outside part onto column 799, while the other drops it.
    POINT centre = {795, 50};
    G_CIRCLE_vDraw(bound.bitmap(), kInk, &centre, 40);
    G_CIRCLE_vDrawWithNoBound(free.bitmap(), kInk, &centre, 40);
    EXPECT_TRUE(bound.Changed().count({799, 50}));
    EXPECT_FALSE(free.Changed().count({799, 50}));
    for (const auto& p : free.Changed()) EXPECT_TRUE(bound.Changed().count(p));
    centre = {3, 50};
    bound.Clear();
    G_CIRCLE_vDraw(bound.bitmap(), kInk, &centre, 40);
    EXPECT_TRUE(bound.Changed().count({0, 50}));
    // The right side ends at 3 + 20 = 23; pixels from beyond the left edge must not reappear
    // further right.
    for (const auto& p : bound.Changed()) EXPECT_LE(p.first, 23);
}

PixelSet drawArc(float start, float end, U32 r = 20) {
    Canvas c(100, 100);
    POINT centre = {50, 50};
    G_ARC_vDraw(c.bitmap(), kInk, &centre, r, start, end);
    return c.Changed();
}

double angleOf(const std::pair<PIXEL, PIXEL>& p) {
    // atan2 yields -180 to 180, so negative angles are moved up by a full turn: straight below the
    // centre is -90 and becomes 270.
    double a = atan2(p.second - 50, p.first - 50) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
}

TEST(Arc, QuarterFromZeroToNinety) {
    const PixelSet s = drawArc(0, 90);
    EXPECT_TRUE(s.count({70, 50}));
    EXPECT_TRUE(s.count({50, 70}));
    for (const auto& p : s) {
        EXPECT_GE(p.first, 50);
        EXPECT_GE(p.second, 50);
    }
    // A part of the full circle traced by the same stepping.
    const PixelSet full = drawArc(0, 359.9f);
    for (const auto& p : s) EXPECT_TRUE(full.count(p));
    // A quarter of the circle should hold about a fourth of its pixels; a fifth leaves room for
    // rounding.
    EXPECT_GT(s.size(), full.size() / 5);
}

TEST(Arc, WrapAroundAndLongArcs) {
    // A start greater than the end passes through 0, so this arc spans 20 degrees.
    const PixelSet shortArc = drawArc(350, 10);
    EXPECT_TRUE(shortArc.count({70, 50}));
    for (const auto& p : shortArc) {
        const double a = angleOf(p);
        // The bounds are whole pixels, which shifts the ends by up to about two degrees here.
        EXPECT_TRUE(a <= 12 || a >= 348) << a;
    }
    const PixelSet nearlyAll = drawArc(10, 5, 30);
    EXPECT_TRUE(nearlyAll.count({80, 50}));
    EXPECT_TRUE(nearlyAll.count({20, 50}));
    // The arc covers 355 degrees, and the gap from 5 to 10 is tested with a degree of margin at
    // each end.
    for (const auto& p : nearlyAll) {
        const double a = angleOf(p);
        EXPECT_FALSE(a > 6 && a < 9) << a;
    }
    // A start of 370 is reduced by a full turn to 10.
    EXPECT_EQ(drawArc(370, 80), drawArc(10, 80));
}

TEST(Arc, RefusedArguments) {
    EXPECT_TRUE(drawArc(-10, 80).empty());
    EXPECT_TRUE(drawArc(10, -80).empty());
    EXPECT_TRUE(drawArc(10, 80, 0).empty());
    // NaN makes every ordered comparison false, so a plain test for negative angles would let it
    // through.
    EXPECT_TRUE(drawArc(NAN, 80).empty());
    EXPECT_TRUE(drawArc(INFINITY, 80).empty());
}

}  // namespace
