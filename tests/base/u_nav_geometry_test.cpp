/*
 * Pins down the integer geometry of the map with tables of inputs and exact expected results:
 * trigonometry, headings, distances, intersections, clipping, rotation and projection. Most values
 * are fixed point with a different unit for each purpose: sines and positions along a segment
 * count 65536 as one, rotation contexts 1024, and projection scales 1 << 20 for one pixel per
 * metre. Many rows sit on a rounding boundary or at the ends of the 32-bit range, so a changed
 * rounding rule or a narrower product shows up as a difference of one.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "base/u_nav.h"

// EXPECT_EQ finds this, and PrintTo below, by looking in the namespace of POINT, the global one.
// Inside the unnamed namespace its templates would not see them.
static bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
static void PrintTo(const POINT& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Builds a context from cosine and sine in 1024ths, leaving the other fields zero. rotation(0,
// 1024) is a quarter turn, rotation(886, 512) about 30 degrees.
GP_ROTCONTEXT rotation(SLONG cos1024, SLONG sin1024) {
    GP_ROTCONTEXT rc{};
    rc.IntCosAngle = cos1024;
    rc.IntSinAngle = sin1024;
    return rc;
}

// Angles are whole degrees of any size and sign. INT_MIN leaves a remainder of -128 after division
// by 360, and sin(-128) * 65536 rounds to -51643.
TEST(NavGeometry, IntegerSineAndCosine) {
    const struct {
        S32 angle, sin;
    } kCases[] = {
        {30, 32768},  {-30, -32768},     {390, 32768},     {210, -32768},  {180, 0},  {270, -65536},
        {90, 65536},  {1, 1144},         {89, 65526},      {359, -1144},   {-360, 0}, {1000, -64540},
        {719, -1144}, {INT_MIN, -51643}, {INT_MAX, 52339}, {-450, -65536},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(U_NAV_nIntSin(c.angle), c.sin) << c.angle;
        // Keeps c.angle - 90 from overflowing; the row with INT_MIN is checked for the sine only.
        if (c.angle > INT_MIN + 90) {
            EXPECT_EQ(U_NAV_nIntCos(c.angle - 90), c.sin) << c.angle;
        }
    }
    EXPECT_EQ(U_NAV_nIntCos(0), 65536);
    // The angle is reduced before 90 is added, as INT_MAX + 90 would overflow: 127 + 90 = 217
    // degrees.
    EXPECT_EQ(U_NAV_nIntCos(INT_MAX), U_NAV_nIntSin(INT_MAX % 360 + 90));
    // The table is round(sin * 65536).
    for (S32 a = 0; a <= 90; a++)
        EXPECT_EQ(U_NAV_nIntSin(a), (S32)std::lround(std::sin(a * M_PI / 180) * 65536));
}

// The logarithm is of the magnitude, rounded down: 3 gives 1 and -65536 gives 16. Zero and
// INT_MIN, whose magnitude does not fit in 32 bits, both give 0.
TEST(NavGeometry, IntegerLog2) {
    const struct {
        S32 v, log2;
    } kCases[] = {{0, 0},      {1, 0},       {-1, 0},       {2, 1},       {3, 1},          {65535, 15},
                  {65536, 16}, {-65536, 16}, {INT_MAX, 30}, {INT_MIN, 0}, {0x40000000, 30}};
    for (const auto& c : kCases) EXPECT_EQ(U_NAV_nIntLog2(c.v), c.log2) << c.v;
}

// A difference is first minus second, brought into -179 to 180, so opposite headings give 180 in
// either order. A sum is brought into 0 to 359.
TEST(NavGeometry, Headings) {
    EXPECT_EQ(U_NAV_nHeadingDiff(10, 350), 20);
    EXPECT_EQ(U_NAV_nHeadingDiff(350, 10), -20);
    EXPECT_EQ(U_NAV_nHeadingDiff(0, 180), 180);
    EXPECT_EQ(U_NAV_nHeadingDiff(180, 0), 180);
    EXPECT_EQ(U_NAV_nHeadingDiff(181, 0), -179);
    // 1000 is 280 after two full turns, and 280 - 360 = -80.
    EXPECT_EQ(U_NAV_nHeadingDiff(1000, 0), -80);
    EXPECT_EQ(U_NAV_nHeadingSum(350, 20), 10);
    EXPECT_EQ(U_NAV_nHeadingSum(5, -10), 355);
    EXPECT_EQ(U_NAV_nHeadingSum(0, -720), 0);
    // The sum 98302 needs more than 16 bits before it is reduced to 22.
    EXPECT_EQ(U_NAV_nHeadingSum(65535, 32767), (65535 + 32767) % 360);
}

// The vector is compared by its true length, the limit included. A million metres each way makes
// squares of 10^12, far past 32 bits, and INT_MIN has a length one above INT_MAX.
TEST(NavGeometry, DistanceWithinThreshold) {
    const struct {
        POINT v;
        S32 t;
        bool within;
    } kCases[] = {
        {{3, 4}, 5, true},
        {{3, 4}, 4, false},
        {{-3, -4}, 5, true},
        {{40000, 0}, 40000, true},
        {{40001, 0}, 40000, false},
        {{-30000, -30000}, 42400, false},  // 42426 m
        {{-30000, -30000}, 42500, true},
        {{1000000, 1000000}, 1414000, false},  // 1414214 m
        {{1000000, 1000000}, 1414300, true},
        {{INT_MIN, 0}, INT_MAX, false},
        {{0, 0}, 0, true},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(U_NAV_bDistanceLessThanOrEqual(c.v, c.t), c.within) << c.v.x << "," << c.t;
}

TEST(NavGeometry, SegmentIntersection) {
    S32 cross = 0;
    // The result is the position along the first segment in 65536ths: 25 of 100 m gives 16384. The
    // last argument receives the cross product of the two directions, here 100 * 20 = 2000, whose
    // sign tells from which side the second line crosses. It may be null.
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {100, 0}, {25, -10}, {25, 10}, &cross), 16384);
    EXPECT_EQ(cross, 2000);
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {100, 0}, {25, 10}, {25, -10}, &cross), 16384);
    EXPECT_EQ(cross, -2000);
    // Beyond either end of pt1->pt2.
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {100, 0}, {-50, -10}, {-50, 10}, nullptr), -32768);
    // The position is not limited to the segment: 300 of 100 m gives 3 * 65536. A caller wanting a
    // real crossing must check the range 0 to 65536 itself.
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {100, 0}, {300, -10}, {300, 10}, nullptr), 196608);

    // Parallel.
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {100, 50}, {10, 0}, {210, 100}, &cross), 0x7FFFFFFF);
    EXPECT_EQ(cross, 0);

    // Large products are scaled down first.
    const S32 k = 1 << 26;
    // The true cross product is 2^26 * 2^27 = 2^53, so the stored value stops at INT_MAX while the
    // position, one half, stays exact.
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {k, 0}, {k / 2, -k}, {k / 2, k}, &cross), 32768);
    EXPECT_EQ(cross, INT_MAX);

    // Nearly parallel and far away: the limit on the side of the true answer.
    const S32 g = 1 << 30;
    // The second line climbs 1 m in 2^30 and starts 2^30 m below, so it meets the first at x =
    // 2^60. That is far ahead, hence INT_MAX; the other three mirror it in height or slope.
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {0, -g}, {g, -g + 1}, nullptr), INT_MAX);
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {0, g}, {g, g + 1}, nullptr), INT_MIN);
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {0, g}, {g, g - 1}, nullptr), INT_MAX);
    EXPECT_EQ(U_NAV_s32LineSegmentIntersection({0, 0}, {1, 0}, {0, -g}, {g, -g - 1}, nullptr), INT_MIN);
}

// Both ends are changed in place. A line that crosses the box ends at 99 on the upper side, while
// one wholly outside collapses to a single point on the border, where 100 itself can occur.
TEST(NavGeometry, BoxClip) {
    const struct {
        POINT p0, p1;
        POINT e0, e1;
    } kCases[] = {
        {{-50, 20}, {60, -70}, {-50, 20}, {60, -70}},      // inside
        {{-200, 0}, {200, 0}, {-100, 0}, {99, 0}},         // through
        {{200, 0}, {-200, 0}, {99, 0}, {-100, 0}},         // and back: shifts round down
        {{0, 0}, {0, 300}, {0, 0}, {0, 99}},               // out through the top
        {{200, 200}, {300, 250}, {100, 100}, {100, 100}},  // outside: onto the border
        {{-500, 50}, {-300, 80}, {-100, 80}, {-100, 80}},  // beside: onto the border
    };
    for (const auto& c : kCases) {
        // Works on copies so that the failure text can still name the original end.
        POINT p0 = c.p0, p1 = c.p1;
        U_NAV_vClipLineToBox(&p0, &p1, -100, 100);
        EXPECT_EQ(p0, c.e0) << c.p0.x << "," << c.p0.y;
        EXPECT_EQ(p1, c.e1) << c.p0.x << "," << c.p0.y;
    }
    // Far-off ends come within limits that keep the pixel products in 32 bits.
    POINT p0{-(1 << 30), 5}, p1{1 << 30, 5};
    U_NAV_vClipLineToBox(&p0, &p1, -32767, 32767);
    EXPECT_EQ(p0, (POINT{-32766, 5}));
    EXPECT_EQ(p1, (POINT{32764, 5}));
}

TEST(NavGeometry, Rotation) {
    const GP_ROTCONTEXT quarter = rotation(0, 1024);
    POINT p{100, 30};
    // Output and input are the same point, so x must not be overwritten before y has been computed
    // from it.
    U_NAV_vRotatePoint(&quarter, &p, &p);  // in place
    EXPECT_EQ(p, (POINT{-30, 100}));

    // 30 degrees as the raster library stores it; products in 64 bits.
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    gr_SetRotationAngle(&rc, 30);
    const POINT before{20000000, -3000000};
    POINT after;
    U_NAV_vRotatePoint(&rc, &before, &after);
    S64 c = rc.IntCosAngle, s = rc.IntSinAngle;
    // Adding 512 before the shift by 10 rounds to nearest. The products reach about 2 * 10^10,
    // which is why c and s are widened to S64 first.
    EXPECT_EQ(after.x, (S32)((c * 20000000 + s * 3000000 + 512) >> 10));
    EXPECT_EQ(after.y, (S32)((s * 20000000 - c * 3000000 + 512) >> 10));
}

// Pixel = centre + metres * scale / 2^20. At scale 0x10000, 1000 m become 62.5 pixels, rounded to
// 63, so x is 463.
TEST(NavGeometry, FlatProjection) {
    const POINT centre{400, 240};
    const GP_ROTCONTEXT quarter = rotation(0, 1024);
    const GP_ROTCONTEXT thirty = rotation(886, 512);
    const struct {
        POINT in;
        const GP_ROTCONTEXT* rc;
        S32 scale;
        POINT out;
    } kCases[] = {
        {{100, -50}, nullptr, 1 << 20, {500, 190}},   {{100, 0}, &quarter, 1 << 20, {400, 340}},
        {{48, -48}, nullptr, 0x8000, {402, 239}},  // halves round up
        {{1, 0}, &thirty, 1 << 21, {402, 241}},    // rotated in sixteenths of a metre
        {{1000, 1000}, nullptr, 0x10000, {463, 303}},
    };
    for (const auto& c : kCases) {
        POINT p = c.in;
        U_NAV_vConvertMMToPixel(&p, c.rc, &centre, c.scale);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y << " scale " << c.scale;
        // Without a rotation context the shorter function has to give identical pixels.
        if (c.rc == nullptr) {
            p = c.in;
            U_NAV_vConvertMMToPixelNoRotation(&p, &centre, c.scale);
            EXPECT_EQ(p, c.out);
        }
    }
}

// A point at distance y ahead is shrunk by eye / (y + eye), and the eye sits half its offset above
// the ground. First row: x = 1000 * 100 / 2000 = 50 m, at a quarter pixel per metre 12.5, rounded
// to 13, so 413. At or behind the eye the result is (0, 0), not the centre.
TEST(NavGeometry, PerspectiveProjection) {
    const POINT centre{400, 0};
    const POINT origin{0, 0};
    const GP_ROTCONTEXT quarter = rotation(0, 1024);
    const struct {
        POINT in;
        S32 altitude;
        const GP_ROTCONTEXT* rc;
        const POINT* centre;
        S32 scale, eye;
        POINT out;
    } kCases[] = {
        {{100, 1000}, 0, nullptr, &centre, 1 << 18, 1000, {413, -62}},
        {{100, 1000}, 0, nullptr, &centre, 1 << 20, 1000, {450, -250}},
        {{100, 0}, 500, nullptr, &centre, 1 << 20, 1000, {500, 0}},
        {{0, -1000}, 0, nullptr, &centre, 1 << 20, 1000, {0, 0}},  // at the eye
        {{0, -5000}, 0, nullptr, &centre, 1 << 20, 1000, {0, 0}},  // behind it
        {{1000, -100}, 0, &quarter, &centre, 1 << 20, 1000, {450, -250}},
        // Quotients round half away from zero: 1/2, -1/2, 3/2 and -3/4.
        {{1, 93}, 0, nullptr, &origin, 1 << 24, 3, {1, -1}},
        {{-1, 93}, 0, nullptr, &origin, 1 << 24, 3, {-1, -1}},
        {{3, 93}, 0, nullptr, &origin, 1 << 24, 3, {2, -1}},
    };
    for (const auto& c : kCases) {
        POINT p = c.in;
        U_NAV_vConvertMMToHighwayViewPixel(&p, c.altitude, c.rc, c.centre, c.scale, c.eye);
        EXPECT_EQ(p, c.out) << c.in.x << "," << c.in.y;
    }
}

TEST(NavGeometry, PerspectiveProjectionRoundsLikeWideArithmetic) {
    // Eye offsets and points spanning the 32-bit, 64-bit and 128-bit quotient paths.
    const POINT origin{0, 0};
    // The fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    for (const S32 eye : {3, 1000, 4096, 1 << 20, 1 << 27, 0x7FFFFFFF}) {
        // One range stays within the eye offset, the other covers half of the 32-bit range; odd
        // and even rounds alternate between them.
        std::uniform_int_distribution<S32> d(-eye, eye), wide(INT32_MIN / 2, INT32_MAX / 2);
        for (int i = 0; i < 2000; i++) {
            const POINT in = i % 2 ? POINT{d(rng), d(rng)} : POINT{wide(rng), wide(rng)};
            const S32 altitude = i % 3 == 0 ? d(rng) : 0;
            POINT p = in;
            // The largest scale without the sixteenfold prescale: a pixel is a quarter metre.
            U_NAV_vConvertMMToHighwayViewPixel(&p, altitude, nullptr, &origin, 0x40000, eye);
            const S64 den = (S64)in.y + eye;
            // Points at or behind the eye have no quotient; the table test above covers their
            // result.
            if (den <= 0) continue;
            // Rounds the quotient half away from zero, then scales it with halves rounded up, the
            // same two steps in the same order. For q = 50: 50 * 2^18 + 2^19 = 13 * 2^20, so 13.
            // The shift goes through U64 because q may be negative or large.
            const auto pixel = [&](__int128 num) {
                const __int128 half = den / 2;
                const S64 q = (S64)(num >= 0 ? (num + half) / den : (num - half) / den);
                return (S32)((S64)(((U64)q << 18) + 0x80000) >> 20);
            };
            EXPECT_EQ(p,
                      (POINT{pixel((__int128)eye * in.x), pixel((__int128)eye * ((S64)altitude - eye / 2))}))
                << eye << ": " << in.x << "," << in.y << " at " << altitude;
        }
    }
}

// With an eye offset of 1000 the view begins at y = -500, reaches y = 4000 on the axis and spans x
// = -500 to 500 at y = 0. Ends cut on the far or right side fall one short, at 3999 or 499. A line
// that is not visible keeps its points unchanged.
TEST(NavGeometry, PerspectiveClip) {
    const GP_ROTCONTEXT none = rotation(1024, 0);
    const GP_ROTCONTEXT quarter = rotation(0, 1024);
    const struct {
        POINT p0, p1;
        const GP_ROTCONTEXT* rc;
        bool visible;
        POINT e0, e1;
    } kCases[] = {
        {{0, 0}, {0, 1000}, &none, true, {0, 0}, {0, 1000}},
        {{0, -2000}, {0, -1500}, &none, false, {0, -2000}, {0, -1500}},       // behind the eye
        {{0, -750}, {0, 250}, &none, true, {0, -500}, {0, 250}},              // in over the near side
        {{0, 3000}, {0, 5000}, &none, true, {0, 3000}, {0, 3999}},            // out over the far sides
        {{-3000, 0}, {3000, 0}, &none, true, {-500, 0}, {499, 0}},            // across both sides
        {{2000, 0}, {3000, 100}, &none, false, {2000, 0}, {3000, 100}},       // right of the view
        {{-100, -400}, {100, -400}, &none, true, {-100, -400}, {100, -400}},  // parallel to the near side
        {{0, 0}, {0, 2000}, &quarter, true, {0, 0}, {0, 499}},  // turned to the left: out over the left side
    };
    for (const auto& c : kCases) {
        POINT p0 = c.p0, p1 = c.p1;
        // The rotation decides only where the view lies: in the last row the clipped end comes
        // back in unrotated coordinates, (0, 499).
        EXPECT_EQ(U_NAV_bClipLineToHighwayView(&p0, &p1, c.rc, 1000), c.visible) << c.p0.x << "," << c.p0.y;
        EXPECT_EQ(p0, c.e0) << c.p0.x << "," << c.p0.y;
        EXPECT_EQ(p1, c.e1) << c.p0.x << "," << c.p0.y;
    }
}

// The table index is y / 65536 rounded to nearest and the sign of y does not matter. 49.5 goes up
// to index 50 and gives 1160, one unit less stays at 49 and gives 1154. Values past the end of the
// table take its last entry.
TEST(NavGeometry, LatitudeScale) {
    const struct {
        S32 y;
        U16 scale;
    } kCases[] = {
        {0, 1019},           {15496980, 5879},  // 80 degrees: index 236
        {-15496980, 5879},   {16678912, 7129},           {INT_MAX, 7129},
        {INT_MIN, 7129},     {50 * 65536 - 32768, 1160}, {50 * 65536 - 32769, 1154},
        {100 * 65536, 1619}, {150 * 65536, 2517},        {200 * 65536, 4094},
    };
    for (const auto& c : kCases) EXPECT_EQ(U_NAV_u16ScalingMMPerKm(c.y), c.scale) << c.y;
}

}  // namespace
