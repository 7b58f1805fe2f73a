// The engine's value types: time spans on raw counts, root coordinates, speed units and the
// coverage types that only throw.
#include "chartengine/files/jub_values.h"

#include <gtest/gtest.h>

#include <limits>

#include "tide_test_util.h"

using namespace JubLib;
using tide_test::thrown;

TEST(JubTimeSpan, ComparesAndWrapsOnRawCounts) {
    EXPECT_TRUE(JubTimeSpan() == JubTimeSpan::InvalidTimespan());
    EXPECT_TRUE(JubTimeSpan(5) < 6);
    EXPECT_FALSE(JubTimeSpan(6) < 6);
    EXPECT_TRUE(JubTimeSpan(-1) < JubTimeSpan(0));
    const Int64 top = std::numeric_limits<Int64>::max();
    // Overflow wraps instead of saturating: the Int64 maximum plus one gives the minimum, and one
    // below InvalidTimespan gives the maximum. The invalid span is therefore the Int64 minimum
    // itself, and arithmetic that overflows can land on it.
    EXPECT_EQ((JubTimeSpan(top) + 1).Milliseconds(), std::numeric_limits<Int64>::min());
    EXPECT_EQ((JubTimeSpan::InvalidTimespan() - 1).Milliseconds(), top);
    JubTimeSpan a(3);
    EXPECT_EQ((a = JubTimeSpan(7)).Milliseconds(), 7);
    EXPECT_EQ((a - JubTimeSpan(10)).Milliseconds(), -3);
    EXPECT_EQ(ToJubTimeSpan(JubTimeSpanStruct{42}).Milliseconds(), 42);
}

TEST(JubValues, StoredFormsConvertTheirCounts) {
    // The lowest 32-bit count marks an invalid height. It is written as a subtraction because
    // 2147483648 does not fit an int before the minus applies.
    EXPECT_FALSE(ToJubHeight(JubHeightStruct{-2147483647 - 1}).IsValid());
    EXPECT_EQ(ToJubHeight(JubHeightStruct{-25}).ToInt(), -25);
    EXPECT_EQ(ToJubDepth(JubDepthStruct{125}).ToInt(), 125);
    EXPECT_EQ(ToJubDateTime(JubDateTimeStruct{1234}).msecSinceEpoch(), 1234);
}

TEST(JubLocation, ToRootMapsTheMercatorSquare) {
    // x follows (lon + 180) / 360. Longitude 190 gives 1.0277778 and wraps to 0.0277778, while 180
    // stays on the right edge at 1 and is not folded to 0. y grows southward, so the northern
    // limit of the square gives 0.
    struct Case {
        double lat, lon, x, y;
    } cases[] = {
        {0, 0, 0.5, 0.5},         {0, 180, 1, 0.5},         {0, -180, 0, 0.5},
        {0, 190, 0.0277778, 0.5}, {45, 90, 0.75, 0.359725}, {85.0511287798, 0, 0.5, 0},
    };
    for (const Case& c : cases) {
        const QPointF p = JubLocation(c.lat, c.lon).ToRoot();
        EXPECT_NEAR(p.x(), c.x, 1e-6) << c.lat << "," << c.lon;
        EXPECT_NEAR(p.y(), c.y, 1e-6) << c.lat << "," << c.lon;
        // Single precision, as the unit stores it.
        EXPECT_EQ(p.x(), (double)(float)p.x());
        EXPECT_EQ(p.y(), (double)(float)p.y());
    }
}

TEST(JubSpeed, ConvertDividesByThePairsFactor) {
    // From 2 to 1 the divisor is about 0.539957, so 10 becomes 18.51999; the way back divides by
    // about 1.852. Rows marked exact must return the value untouched, so they are compared without
    // a tolerance.
    struct Case {
        int from, to;
        float expected;
        bool exact;
    } cases[] = {
        {0, 1, 16.09344f, false}, {2, 1, 18.51999f, false}, {1, 2, 5.39957f, false}, {2, 0, 11.50779f, false},
        {2, 2, 10, true},         {3, 1, 10, true},         {1, 3, 10, true},
    };
    for (const Case& c : cases) {
        const float v = JubSpeed::Convert((JubSpeedUnits)c.from, (JubSpeedUnits)c.to, 10);
        if (c.exact)
            EXPECT_EQ(v, c.expected) << c.from << "->" << c.to;
        else
            EXPECT_NEAR(v, c.expected, 1e-4) << c.from << "->" << c.to;
    }
}

TEST(JubCoverage, EveryOperationThrows) {
    EXPECT_EQ(thrown([] { JubCoverage(); }), "Not implemented yet!");
    EXPECT_EQ(thrown([] { JubCoverage(0, 0, 1, 1); }), "Not implemented yet!");
    EXPECT_EQ(thrown([] { JubCoverageFileHeader(1, 2, 3, 4); }), "Chart creation not supported by JubLib");
}
