// Depths and heights: unit conversions, the invalid marker, saturating sums, comparisons and the
// label texts.
#include "chartengine/features/jub_depth.h"

#include <gtest/gtest.h>
#include <math.h>

#include "chartengine/features/jub_depth_shading.h"
#include "chartengine/features/jub_height.h"

using namespace JubLib;

namespace {

const Int32 kInvalid = JubDepth::invalidValue;
const Int32 kMax = JubDepth::maxDepthValue;

TEST(JubDepth, SettersRoundHalfAwayAndMarkWhatHasNoCount) {
    struct {
        void (JubDepth::*set)(double);
        double value;
        Int32 units;
    } cases[] = {
        {&JubDepth::setFeet, 1.0, 3048},
        {&JubDepth::setInches, 0.5, 127},
        {&JubDepth::setMeters, 0.00005, 1},
        {&JubDepth::setMeters, -0.00005, -1},
        {&JubDepth::setFathoms, 2.0, 36576},
        {&JubDepth::setYards, -1.0, -9144},
        {&JubDepth::setCentimeters, 1.25, 125},
        {&JubDepth::setMillimeters, 3.0, 30},
        {&JubDepth::setMeters, NAN, kInvalid},
        {&JubDepth::setMeters, INFINITY, kInvalid},
        {&JubDepth::setMeters, 214748.3647, kMax},
        {&JubDepth::setMeters, 214748.3648, kInvalid},  // one unit past 32 bits
        {&JubDepth::setFeet, -1e12, kInvalid},
    };
    for (const auto& c : cases) {
        JubDepth d(5);
        (d.*c.set)(c.value);
        EXPECT_EQ(d.ToInt(), c.units) << c.value;
    }
    EXPECT_EQ(JubDepth(NAN).ToInt(), kInvalid);
    EXPECT_EQ(JubDepth(2.5).ToInt(), 3);
    EXPECT_EQ(JubDepth(-2.5).ToInt(), -3);
    EXPECT_EQ(JubDepth::FromMeters(12.3).ToInt(), 123000);
}

TEST(JubDepth, GettersMultiplyByTheReciprocalAndAreNanWhenInvalid) {
    const JubDepth d(30480);
    EXPECT_DOUBLE_EQ(d.Feet(), 30480 * (1.0 / 3048));
    EXPECT_DOUBLE_EQ(d.Meters(), 3.048);
    EXPECT_DOUBLE_EQ(JubDepth(254).Inches(), 254 * (1.0 / 254));
    EXPECT_TRUE(isnan(JubDepth().Meters()));
    EXPECT_TRUE(isnan(JubDepth().Fathoms()));
    EXPECT_TRUE(JubDepth().IsInvalid());
    EXPECT_TRUE(JubDepth::MaxDepth().IsMaxDepth());
}

TEST(JubDepth, MultipleTestsAreFalseForTheMarker) {
    EXPECT_TRUE(JubDepth(6096).IsFeet());
    EXPECT_FALSE(JubDepth(6097).IsFeet());
    EXPECT_TRUE(JubDepth(-20000).IsMeters());
    const JubDepth invalid;
    EXPECT_FALSE(invalid.IsInches() || invalid.IsFeet() || invalid.IsYards() || invalid.IsFathoms() ||
                 invalid.IsMillimeters() || invalid.IsCentimeters() || invalid.IsMeters());
}

TEST(JubDepth, SumsSaturateAndTheMarkerPoisonsThem) {
    struct {
        Int32 a, b, sum;
    } cases[] = {
        {kMax, 1, kMax},
        {kMax - 5, 10, kMax},
        {-kMax, -2, -kMax},
        {-kMax, -1, kInvalid},  // lands on the marker without wrapping
        {kInvalid, 5, kInvalid},
        {5, kInvalid, kInvalid},
        {7, 0, 7},
        {-3, 10, 7},
        {100, -150, -50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((JubDepth(c.a) + JubDepth(c.b)).ToInt(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((JubDepth(c.a) + c.b).ToInt(), c.sum) << c.a << " + " << c.b;
        JubDepth d(c.a);
        d += JubDepth(c.b);
        EXPECT_EQ(d.ToInt(), c.sum);
    }
}

TEST(JubDepth, SumWithADouble) {
    EXPECT_EQ((JubDepth(100) + 2.4).ToInt(), 102);
    EXPECT_EQ((JubDepth(100) + -0.5).ToInt(), 100);  // 99.5 rounds away from zero
    EXPECT_EQ((JubDepth(kMax) + 3.0).ToInt(), kMax);
    EXPECT_EQ((JubDepth(-kMax) + -3.0).ToInt(), -kMax);
    EXPECT_TRUE((JubDepth(1) + NAN).IsInvalid());
    EXPECT_TRUE((JubDepth() + 1.0).IsInvalid());
    EXPECT_TRUE((JubDepth(1) + 1e300).IsInvalid());
}

TEST(JubDepth, RawArithmeticWrapsAndRefusesWhatHasNoResult) {
    EXPECT_EQ((JubDepth(kInvalid) - 1).ToInt(), kMax);  // wraps, no special marker handling
    EXPECT_EQ((JubDepth(kMax) * 2).ToInt(), -2);
    EXPECT_EQ((JubDepth(-7) / 2).ToInt(), -3);
    EXPECT_EQ((JubDepth(-7) % 2).ToInt(), -1);
    EXPECT_EQ((JubDepth(7) % JubDepth(-2)).ToInt(), 1);
    EXPECT_TRUE((JubDepth(7) / 0).IsInvalid());
    EXPECT_TRUE((JubDepth(7) % 0).IsInvalid());
    EXPECT_TRUE((JubDepth(kInvalid) / -1).IsInvalid());
    EXPECT_EQ((JubDepth(kInvalid) % -1).ToInt(), 0);
    EXPECT_EQ((JubDepth(10) * 1.25).ToInt(), 13);
    EXPECT_EQ((JubDepth(10) - 0.5).ToInt(), 10);
    EXPECT_TRUE((JubDepth(10) / 0.0).IsInvalid());
    EXPECT_TRUE((JubDepth(10) * NAN).IsInvalid());
    EXPECT_TRUE((JubDepth(kMax) * 2.0).IsInvalid());
}

TEST(JubDepth, OrderingIsFalseWhenEitherSideIsInvalid) {
    const JubDepth invalid, five(5);
    EXPECT_FALSE(invalid < five);
    EXPECT_FALSE(five < invalid);
    EXPECT_FALSE(invalid <= invalid);
    EXPECT_FALSE(invalid >= invalid);
    EXPECT_FALSE(five > kInvalid);
    EXPECT_TRUE(invalid == invalid);
    EXPECT_TRUE(five < 6 && five <= 5 && five >= 5 && five > -kMax);
    EXPECT_TRUE(five != invalid);
}

TEST(JubDepth, Texts) {
    struct {
        Int32 units;
        JubDepthUnits unit;
        int precision;
        const char *whole, *fraction;
    } cases[] = {
        {123000, JubDepthUnits_Meters, 1, "12", "3"},
        {120000, JubDepthUnits_Meters, 1, "12", ""},
        {12345, JubDepthUnits_Meters, 2, "1", "23"},
        {500, JubDepthUnits_Meters, 2, "0", "05"},  // zeros kept to the precision
        {-1524, JubDepthUnits_Feet, 1, "-0", "5"},  // a drying depth keeps its sign
        {-4572, JubDepthUnits_Feet, 1, "-1", "5"},
        {27432, JubDepthUnits_Fathoms, 1, "1", "5"},
        {12345, JubDepthUnits_Meters, -1, "1", ""},
        {12345, JubDepthUnits_Meters, 9, "1", "23450"},  // precision clamped to 5
        {kInvalid, JubDepthUnits_Meters, 1, "", ""},
        {12345, (JubDepthUnits)3, 1, "0", ""},
    };
    for (const auto& c : cases) {
        const JubDepth d(c.units);
        EXPECT_EQ(d.ToStringWhole(c.unit).toStdString(), c.whole) << c.units;
        EXPECT_EQ(d.ToStringFractional(c.unit, c.precision).toStdString(), c.fraction) << c.units;
    }
    EXPECT_EQ(JubDepth(12345).whole(JubDepthUnits_Meters), 1);
    EXPECT_EQ(JubDepth(12345).fractional(JubDepthUnits_Meters, 2), 23);
    EXPECT_EQ(JubDepth(12500).fractional(JubDepthUnits_Meters, 1), 2);
    EXPECT_EQ(JubDepth(123456).ToString(JubDepthUnits_Meters, 1).toStdString(), "12.3 m");
    EXPECT_EQ(JubDepth(30480).ToString(JubDepthUnits_Feet, 0).toStdString(), "10 ft");
    EXPECT_EQ(JubDepth(18288).ToString(JubDepthUnits_Fathoms, 2).toStdString(), "1.00 fa");
    EXPECT_TRUE(JubDepth(5).ToString((JubDepthUnits)3, 1).isEmpty());
    EXPECT_EQ(JubDepth().ToString(JubDepthUnits_Meters, 1).toLower().toStdString(), "nan m");
}

TEST(JubDepthRange, ContainsComparesRawCounts) {
    const JubDepthRange r = JubDepthRange::FromMeters(2, 5);
    EXPECT_TRUE(r.contains(JubDepth(20000)) && r.contains(JubDepth(50000)));
    EXPECT_FALSE(r.contains(JubDepth(50001)));
    EXPECT_FALSE(r.contains(JubDepth()));
    EXPECT_TRUE(JubDepthRange(JubDepth(), JubDepth(0)).contains(JubDepth()));
}

TEST(JubDepthRangeShadings, EqualWhenBoundsAndBrushesMatch) {
    JubDepthRangeShadings a, b;
    a.m_shadings.push_back(JubDepthRangeShading(JubDepthRange::FromMeters(0, 2), QBrush(Qt::blue)));
    b.m_shadings.push_back(JubDepthRangeShading(JubDepthRange::FromMeters(0, 2), QBrush(Qt::blue)));
    EXPECT_TRUE(a == b);
    b.m_shadings[0].setBrush(QBrush(Qt::red));
    EXPECT_FALSE(a == b);
    b.m_shadings[0].setBrush(QBrush(Qt::blue));
    b.m_shadings[0].m_range.setDeep(JubDepth::FromMeters(3));
    EXPECT_FALSE(a == b);
    b.m_shadings.pop_back();
    EXPECT_FALSE(a == b);
}

TEST(JubHeight, PlainArithmeticAndDepthNegation) {
    EXPECT_EQ(JubHeight(JubDepth(25000)).ToInt(), -25000);
    EXPECT_TRUE(JubHeight(JubDepth()).IsInvalid());
    EXPECT_EQ(JubHeight(JubDepth(kInvalid + 1)).ToInt(), kMax);
    EXPECT_EQ((JubHeight(kMax) + 1).ToInt(), kInvalid);  // no saturation
    EXPECT_EQ((JubHeight(kInvalid) + JubHeight(5)).ToInt(), kInvalid + 5);
    EXPECT_TRUE((JubHeight(5) / 0).IsInvalid());
    EXPECT_TRUE((JubHeight(kInvalid) / -1).IsInvalid());
    EXPECT_EQ((JubHeight(10) * 0.25).ToInt(), 3);
    EXPECT_TRUE((JubHeight(10) + NAN).IsInvalid());
    JubHeight h;
    h.setMeters(1.5);
    EXPECT_EQ(h.ToInt(), 15000);
    EXPECT_DOUBLE_EQ(h.Feet(), 15000 * (1.0 / 3048));
    EXPECT_TRUE(h < 15001 && h > 14999.5 && !(h < NAN) && !(h > NAN));
    EXPECT_TRUE(JubHeight().IsInvalid() && isnan(JubHeight().Meters()));
}

}  // namespace
