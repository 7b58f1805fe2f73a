// The tide engines' fixed-point arithmetic: its roundings where they decide a result (the dropped
// low-by-low product, the restoring divisions, the square root's Newton step, the interpolations),
// its accuracy against doubles over whole ranges, the tables it reads, and wrapping operations
// that stay clean under UndefinedBehaviorSanitizer.

#include "vectorkit/tc_fixed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

namespace {

constexpr fixed ONE = FIXED_ONE;

TEST(TideFixedPoint, RoundsAndWrapsLikeTwosComplement) {
    const struct {
        fixed a;
        SLONG rounded;
    } rounding[] = {{0x8000, 1},       {-0x8000, -1}, {0x7FFF, 0},    {-0x7FFF, 0}, {INT_MAX, 32768},
                    {INT_MIN, -32768}, {0x18000, 2},  {-0x18000, -2}, {0x17FFF, 1}, {0, 0}};
    for (const auto& c : rounding) EXPECT_EQ(round_fixed_to_int(c.a), c.rounded) << c.a;

    // Wrapping adds, products and negations give the two's complement bits (and no signed
    // overflow, which UBSan would stop at).
    EXPECT_EQ(fixed_add(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(fixed_subtract(INT_MIN, 1), INT_MAX);
    EXPECT_EQ(fixed_minus(INT_MIN), INT_MIN);
    EXPECT_EQ(unsigned_change_sign(INT_MIN), INT_MIN);
    EXPECT_EQ(unsigned_change_sign(5), -5);
    EXPECT_EQ(int_to_fixed(0x8000), INT_MIN);
    EXPECT_EQ(int_to_fixed(-1), -ONE);
    EXPECT_EQ(fixed_multiply_int(ONE, 0x10000), 0);
    EXPECT_EQ(fixed_multiply_int(INT_MAX, 2), -2);
    EXPECT_EQ(fixed_multiply(INT_MIN, INT_MIN), 0);  // out of range: hi x hi wraps to the split rule's 0

    const struct {
        fixed a;
        ULONG n;
        fixed scaled;
    } scales[] = {{5, 2, 3},  {-5, 2, -3}, {4, 3, 1}, {-4, 3, -1}, {7, 1, 7}, {INT_MAX, 256, 8388608},
                  {-7, 7, -1}};
    for (const auto& c : scales) EXPECT_EQ(fixed_scale(c.a, c.n), c.scaled) << c.a << "/" << c.n;

    const struct {
        fixed a, b;
        SLONG same;
    } signs[] = {{0, 0, 1}, {0, -1, 0}, {-1, -5, 1}, {INT_MIN, INT_MAX, 0}, {7, 0, 1}};
    for (const auto& c : signs) {
        EXPECT_EQ(fixed_same_sign(c.a, c.b), c.same);
        EXPECT_EQ(int_same_sign(c.a, c.b), c.same);
    }
}

TEST(TideFixedPoint, MultipliesBySplittingEightBits) {
    const struct {
        fixed a, b, product;
    } cases[] = {
        {ONE, 12345, 12345},
        {ONE, -987654, -987654},
        {-ONE, -ONE, ONE},
        {0x18000, 0x18000, 0x24000},
        {0xFF, 0xFF, 0},   // the exact product is 0.99 of the last unit, but lo x lo is dropped
        {-0xFF, 0xFF, 0},  // and a product of 0 carries no sign
        {0x100, 0x100, 1},
        {-0x180, 0x100, -2},
        {0x7FFF0000, ONE, 0x7FFF0000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed_multiply(c.a, c.b), c.product) << c.a << " x " << c.b;
        EXPECT_EQ(fixed_multiply(c.b, c.a), c.product);
    }
    // Within one unit of the true product (the dropped term and the rounding), symmetric in sign,
    // and the square the same rule.
    std::mt19937 rng(89);
    std::uniform_int_distribution<SLONG> any(-0x7FFFFF, 0x7FFFFF);
    for (int k = 0; k < 20000; k++) {
        const fixed a = any(rng), b = any(rng) >> (k % 9);
        const double exact = (double)a * b / 65536.0;
        const fixed p = fixed_multiply(a, b);
        EXPECT_LE(std::fabs(p - exact), 1.5) << a << " x " << b;
        EXPECT_EQ(fixed_multiply(-a, b), -p);
        EXPECT_EQ(fixed_square(a), fixed_multiply(a, a));
        EXPECT_GE(fixed_square(a), 0);
    }
}

TEST(TideFixedPoint, DividesBitByBit) {
    const struct {
        ULONG a, b;
        fixed ratio;
    } ratios[] = {{7, 7, ONE},        {1, 3, 21845},  {1, 2, 32768},
                  {0, 5, 0},          {2, 3, 43691},  {0x7FFFFFFE, 0x7FFFFFFF, ONE},
                  {1, 0x7FFFFFFF, 0}, {1, 131072, 1}, {3, 393216, 1}};
    for (const auto& c : ratios) EXPECT_EQ(fixed_long_ratio(c.a, c.b), c.ratio) << c.a << "/" << c.b;

    const struct {
        fixed a, b, quotient;
    } quotients[] = {
        {-0x10000, 0x20000, -0x8000},
        {0x30000, 0x20000, 0x18000},
        {0, 7, 0},
        {ONE, 3 * ONE, 21845},
        {-ONE, -3 * ONE, 21845},
        {ONE, -3 * ONE, -21845},
        {1, 2 * ONE, 1},  // half of the last unit rounds up
        {ONE, 1, 0},      // 65536.0 wraps to 0 and is returned as 0
        {INT_MIN, INT_MIN, ONE},
    };
    for (const auto& c : quotients) EXPECT_EQ(fixed_divide(c.a, c.b), c.quotient) << c.a << "/" << c.b;

    // Against the exactly rounded quotients (half up on the magnitudes).
    std::mt19937 rng(90);
    std::uniform_int_distribution<ULONG> any(1, 0x7FFFFFFF);
    for (int k = 0; k < 20000; k++) {
        const ULONG b = std::max<ULONG>(1, any(rng) >> (k % 31)), a = (ULONG)(((U64)any(rng) * b) >> 31);
        const U64 expect = (((U64)a << 17) + b) / (2 * (U64)b);
        EXPECT_EQ((U64)fixed_long_ratio(a, b), expect) << a << "/" << b;
        const fixed x = (fixed)any(rng) >> (k % 16), y = (fixed)(any(rng) >> (k % 29)) | 1;
        const U64 q = (((U64)x << 17) + (ULONG)y) / (2 * (U64)(ULONG)y);
        if (q < 0x80000000u) {
            EXPECT_EQ(fixed_divide(x, y), (fixed)q) << x << "/" << y;
            EXPECT_EQ(fixed_divide(-x, y), -(fixed)q);
        }
    }
}

TEST(TideFixedPoint, SquareRootsByTableAndNewton) {
    const struct {
        fixed a, root;
    } cases[] = {{0, 0},           {ONE, ONE},        {0x40000, 0x20000},
                 {0x4000, 0x8000}, {4 * 0x4000, ONE}, {0x90000, 0x30000},
                 {-5, 0}};  // below 0 the domain ends: 0, not a loop
    for (const auto& c : cases) EXPECT_EQ(fixed_square_root(c.a), c.root) << c.a;
    // Every magnitude, from the smallest (scaled by 2^8) to the largest (Newton after eight
    // reductions), stays within a few units of the true root.
    for (U64 a = 1; a <= 0x7FFFFFFF; a = a * 5 / 4 + 1) {
        const double exact = std::sqrt((double)a / 65536.0) * 65536.0;
        const fixed r = fixed_square_root((fixed)a);
        EXPECT_LE(std::fabs(r - exact), a < 0x40000 ? 3.0 : 1.0 + exact * 2e-6) << a;
    }
    EXPECT_NEAR(fixed_square_root(INT_MAX), 11863283, 2);
}

TEST(TideFixedPoint, SinesAndArcTangentsByInterpolation) {
    const struct {
        fixed angle, sine;
    } sines[] = {{0x4000, ONE}, {0x14000, ONE}, {-0xC000, ONE}, {0, 0},
                 {0x8000, 0},   {0xC000, -ONE}, {0x2000, 46341}};
    for (const auto& c : sines) EXPECT_EQ(fixed_positive_sin(c.angle), c.sine) << c.angle;
    EXPECT_EQ(fixed_positive_cos(0), ONE);
    EXPECT_EQ(fixed_positive_cos(0x8000), -ONE);
    for (fixed a = 0; a < 0x10000; a++) {
        ASSERT_LE(std::fabs(fixed_positive_sin(a) - 65536.0 * std::sin(a * M_PI / 32768.0)), 2.5) << a;
        ASSERT_EQ(fixed_positive_sin(a + 0x30000), fixed_positive_sin(a)) << a;
    }
    for (fixed a = 0; a <= ONE; a += 97) {
        EXPECT_LE(std::fabs(fixed_reduced_atan(a) - 65536.0 * std::atan(a / 65536.0) / (2 * M_PI)), 1.0) << a;
        EXPECT_LE(std::fabs(fixed_distance(a) - 65536.0 * std::hypot(1.0, a / 65536.0)), 2.0) << a;
    }
    EXPECT_EQ(fixed_distance(ONE), 92682);
    EXPECT_EQ(fixed_reduced_atan(ONE), 8192);
}

TEST(TideFixedPoint, PolarForm) {
    const struct {
        fixed x, y, angle, radius;
    } cases[] = {{0, 0, 0, 0},
                 {0, -ONE, 0xC000, ONE},
                 {-ONE, 0, 0x8000, ONE},
                 {ONE, 1 * ONE, 0x2000, 92682},
                 {ONE, 0, 0, ONE},
                 {0, ONE, 0x4000, ONE},
                 {-ONE, -ONE, 0xA000, 92682},
                 {ONE, -ONE, 0xE000, 92682},
                 {3 * ONE, 4 * ONE, 9672, 5 * ONE}};
    for (const auto& c : cases) {
        fixed angle = -1, radius = -1;
        cartesian_to_polar(c.x, c.y, &angle, &radius);
        EXPECT_EQ(angle, c.angle) << c.x << "," << c.y;
        EXPECT_EQ(radius, c.radius) << c.x << "," << c.y;
    }
    // The most negative coordinate's magnitude is 2^31: the ratio stays positive, the angle in range.
    const struct {
        fixed x, y, angle;
    } extremes[] = {{INT_MIN, 0, 0x8000},
                    {INT_MIN, INT_MIN, 0xA000},
                    {0, INT_MIN, 0xC000},
                    {INT_MIN, ONE, 0x8000},
                    {ONE, INT_MIN, 0xC000}};
    for (const auto& c : extremes) {
        fixed angle = -1, radius;
        cartesian_to_polar(c.x, c.y, &angle, &radius);
        EXPECT_EQ(angle, c.angle) << c.x << "," << c.y;
    }
    std::mt19937 rng(91);
    std::uniform_int_distribution<SLONG> any(-100 * ONE, 100 * ONE);
    for (int k = 0; k < 5000; k++) {
        const fixed x = any(rng), y = any(rng);
        fixed angle, radius;
        cartesian_to_polar(x, y, &angle, &radius);
        ASSERT_GE(angle, 0);
        ASSERT_LE(angle, 0xFFFF);
        double expect = std::atan2((double)y, (double)x) / (2 * M_PI) * 65536.0;
        if (expect < 0) expect += 65536.0;
        const double miss = std::fabs(angle - expect);
        EXPECT_LE(std::min(miss, 65536.0 - miss), 2.0) << x << "," << y;
        EXPECT_LE(std::fabs(radius - std::hypot((double)x, (double)y)),
                  1e-4 * std::hypot((double)x, (double)y) + 2)
            << x << "," << y;
    }
}

TEST(TideFixedPoint, TablesHoldTheirTellingEntries) {
    EXPECT_EQ(sqrt_array[0], 0u);
    EXPECT_EQ(sqrt_array[64], 65536u);
    EXPECT_EQ(sqrt_array[256], 131072u);
    for (int k = 0; k <= 8; k++) EXPECT_EQ(sqrt_scale[k], 1u << k);
    EXPECT_EQ(distance_array[0], 65536u);
    EXPECT_EQ(distance_array[128], 92682u);
    EXPECT_EQ(distance_array[129], 93045u);
    EXPECT_EQ(sin_array[128], 65536);
    EXPECT_EQ(sin_array[256], 0);
    EXPECT_EQ(sin_array[384], -65536);
    EXPECT_EQ(sin_array[512], 0);
    EXPECT_EQ(atan_array[0], 0);
    EXPECT_EQ(atan_array[128], 8192);
    EXPECT_EQ(atan_array[129], 8233);
}

}  // namespace
