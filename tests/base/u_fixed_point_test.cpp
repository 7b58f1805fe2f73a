/*
 * Checks the 16.16 fixed-point functions: sine and cosine of degrees, square root, vector length
 * and cross product. Stored values pin the exact rounding, and one sweep compares the sine with
 * the floating-point one. Overflow, negative input and vectors without a direction are covered
 * too.
 */
#include "base/u_fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 65536 stands for 1, for degrees as well as for results. Fractions are cut towards zero.
constexpr FIXED_POINT Deg(double d) {
    return (FIXED_POINT)(d * 65536);
}

TEST(FixedPoint, SineAndCosine) {
    // The sine of 0.0625 degrees is 71.49 in these units, stored as 71. INT32_MIN has no positive
    // counterpart, so the function cannot simply flip its sign: -32768 + 91 * 360 leaves -8
    // degrees.
    const struct {
        FIXED_POINT angle, sin;
    } kCases[] = {
        {Deg(30), 32768},
        {Deg(-30), -32768},
        {Deg(390), 32768},
        {Deg(180), 0},
        {Deg(90), 65536},
        {Deg(270), -65536},
        {Deg(150), 32768},
        {Deg(210), -32768},
        {Deg(330), -32768},
        {Deg(360), 0},
        {Deg(720), 0},
        {Deg(0.0625), 71},
        {0, 0},
        {INT32_MIN, -9121},  // -32768 degrees, -8 degrees
    };
    for (const auto& c : kCases) EXPECT_EQ(U_FIXED_POINT_fpnSin(c.angle), c.sin) << c.angle / 65536.0;

    EXPECT_EQ(U_FIXED_POINT_fpnCos(Deg(60)), 32768);
    EXPECT_EQ(U_FIXED_POINT_fpnCos(0), 65536);
    EXPECT_EQ(U_FIXED_POINT_fpnCos(Deg(180)), -65536);
}

TEST(FixedPoint, SineStaysWithinASixteenthOfADegreeEverywhere) {
    // A step of 977 does not divide the 4096 units of a sixteenth of a degree, so the samples fall
    // at many places between two table entries. The tolerance comes to about 37 units.
    for (FIXED_POINT a = Deg(-400); a <= Deg(400); a += 977) {
        double exact = std::sin(a / 65536.0 * M_PI / 180) * 65536;
        // Half a table step of angle plus the rounding of the entry.
        EXPECT_NEAR(U_FIXED_POINT_fpnSin(a), exact, 65536 * (M_PI / 180 / 32) + 1) << a;
    }
}

TEST(FixedPoint, SquareRoot) {
    // The result is the whole root of the raw number shifted left by 8: the root of 131072 is 362,
    // and 362 * 256 is 0x16A00. The low 8 bits are therefore 0. Negative input gives 0.
    const struct {
        FIXED_POINT in, out;
    } kCases[] = {
        {0x40000, 0x20000}, {0x20000, 0x16A00},       {-1, 0},     {0, 0},
        {0x10000, 0x10000}, {0x7FFFFFFF, 46340 << 8}, {1, 1 << 8},
    };
    for (const auto& c : kCases) EXPECT_EQ(U_FIXED_POINT_fpnSqrt(c.in), c.out) << c.in;
}

TEST(FixedPoint, VectorLength) {
    VECTOR_3D v = {3 << 16, 4 << 16, 12 << 16};
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), 13 << 16);
    v = {-65536, 0, 0};
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), 65536);
    v = {65536, 65536, 0};
    // This is finer than U_FIXED_POINT_fpnSqrt, which gives 92672 for 2, so the length must not be
    // computed through that function.
    EXPECT_EQ(U_FIXED_POINT_fpnVectorLength(&v), 92681);  // sqrt(2), truncated
}

TEST(FixedPoint, NormalizedCrossProduct) {
    VECTOR_3D x = {65536, 0, 0}, y = {0, 65536, 0}, r;
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &x, &y);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 65536);
    // Swapping the operands turns the result round, which fixes the right-handed sense.
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &y, &x);
    EXPECT_EQ(r.z, -65536);

    VECTOR_3D a = {2 << 16, 0, 0}, b = {0, 0, 5 << 16};
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &a, &b);  // (0, -10, 0), normalised
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, -65536);
    EXPECT_EQ(r.z, 0);

    // Parallel vectors have a cross product of length 0, and the result must be the zero vector
    // instead of a division by that length.
    VECTOR_3D p = {1 << 16, 2 << 16, 3 << 16}, q = {2 << 16, 4 << 16, 6 << 16};
    U_FIXED_POINT_vNormalizedCrossProduct(&r, &p, &q);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 0);
}

}  // namespace
