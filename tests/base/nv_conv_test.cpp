/*
 * Checks the conversions of base/gp_navig.h between degrees and projected metres, degrees with
 * minutes and seconds, angle ranges and units. One table of stored points serves both directions
 * of the projection. The two directions do not cover the same area, as a point at 80 degrees
 * converts to metres but not back. The range tests also fix the order of work, latitude before
 * longitude, which decides what a half-finished call leaves in its output.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/gp_navig.h"

namespace {

// Degrees go latitude first and metres x first, so the two pairs run in opposite order. x is
// linear, 20038297 m for 180 degrees, while y grows ever faster towards the poles. The rows at 80
// and 180 sit exactly on the limits and must be accepted.
struct MERCATOR_CASE {
    double lat, lon;
    S32 x, y;
};

// Stored points depend on every constant of the earth model.
const MERCATOR_CASE kMercatorCases[] = {
    {0.0, 0.0, 0, 0},
    {45.0, 10.0, 1113239, 5591388},
    {-33.8688, 151.2093, 16833205, -3987449},
    {60.1699, 24.9384, 2776239, 8400722},
    {80.0, 180.0, 20038297, 15496980},
    {-80.0, -180.0, -20038297, -15496980},
    {79.9, -179.9, -20027164, 15433200},
};

TEST(NvConv, DegreesToMetersGivesTheStoredPoints) {
    for (const auto& c : kMercatorCases) {
        POSITION pos = {c.lat, c.lon};
        // The start value is -1 and not 0, because 0, 0 is the correct answer for the first row.
        POINT pt = {-1, -1};
        EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_SUCCESS) << c.lat << " " << c.lon;
        EXPECT_EQ(pt.x, c.x) << c.lat << " " << c.lon;
        EXPECT_EQ(pt.y, c.y) << c.lat << " " << c.lon;
    }
}

TEST(NvConv, MetersToDegreesInvertsWithinTheRoundingOfAMetre) {
    for (const auto& c : kMercatorCases) {
        // The rows at 80 degrees north and south lie beyond the reach of the inverse and would be
        // refused, so they are skipped.
        if (std::abs(c.y) > NV_MAX_Y_INVERSE) continue;
        POINT pt = {c.x, c.y};
        POSITION pos;
        ASSERT_EQ(nv_MeterToDegr(&pt, &pos), NV_SUCCESS);
        EXPECT_NEAR(pos.lat, c.lat, 1e-5);
        EXPECT_NEAR(pos.lon, c.lon, 1e-5);
    }
    POINT pt = {1113239, 5591388};
    POSITION pos;
    nv_MeterToDegr(&pt, &pos);
    // The result misses 45 by 0.0000026 degrees, about 0.3 m, because the stored point is in whole
    // metres. Full precision pins the constants of the inverse.
    EXPECT_DOUBLE_EQ(pos.lat, 44.99999736586156);
    EXPECT_DOUBLE_EQ(pos.lon, 10.000002553836747);
}

TEST(NvConv, RangeLimitsOfTheForwardConversion) {
    POSITION pos = {80.000001, 10.0};
    POINT pt = {123, 456};
    EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_ERR_LATITUDE);
    EXPECT_EQ(pt.y, 0);
    // Latitude is handled first, and its failure clears y and returns before x is touched.
    EXPECT_EQ(pt.x, 123);  // left as it was

    pos = {10.0, 180.000001};
    pt = {123, 456};
    EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_ERR_LONGITUDE);
    EXPECT_EQ(pt.x, 0);
    EXPECT_NE(pt.y, 456);  // already stored

    // Comparisons with NaN are false, so the limit test must be written in such a way that NaN
    // counts as outside.
    pos = {NAN, 0.0};
    EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_ERR_LATITUDE);
}

TEST(NvConv, RangeLimitsOfTheInverseConversion) {
    POSITION pos = {1.0, 2.0};
    POINT pt = {0, 15496980};  // the point of 80 degrees does not come back
    EXPECT_EQ(nv_MeterToDegr(&pt, &pos), NV_ERR_LATITUDE);
    EXPECT_EQ(pos.lat, 0.0);
    // The same order holds here: a bad y clears the latitude and leaves the longitude unread.
    EXPECT_EQ(pos.lon, 2.0);

    pt = {0, NV_MAX_Y_INVERSE};
    EXPECT_EQ(nv_MeterToDegr(&pt, &pos), NV_SUCCESS);

    pt = {NV_MAX_X + 1, 0};
    pos = {1.0, 2.0};
    EXPECT_EQ(nv_MeterToDegr(&pt, &pos), NV_ERR_LONGITUDE);
    EXPECT_EQ(pos.lon, 0.0);
    EXPECT_EQ(pos.lat, 0.0);  // y = 0 is exactly the equator

    pt = {NV_MAX_X, 0};
    EXPECT_EQ(nv_MeterToDegr(&pt, &pos), NV_SUCCESS);
    // The ends must come back as exactly 180, since the forward conversion already refuses
    // 180.000001.
    EXPECT_EQ(pos.lon, 180.0);
    pt = {-NV_MAX_X, 0};
    nv_MeterToDegr(&pt, &pos);
    EXPECT_EQ(pos.lon, -180.0);
}

TEST(NvConv, SexagesimalToMeters) {
    // Minutes and seconds carry their own sign: -10 and -15 give -10.25. The latitude is 45 +
    // 30/60 + 36/3600 = 45.51.
    DMS_POSITION dms = {45.0, 30.0, 36.0, -10.0, -15.0, 0.0};
    POINT pt, expected;
    POSITION pos = {45.51, -10.25};
    ASSERT_EQ(nv_DegrToMeter(&pos, &expected), NV_SUCCESS);
    EXPECT_EQ(nv_GeographicToMeters(&pt, &dms), NV_SUCCESS);
    EXPECT_EQ(pt.x, expected.x);
    EXPECT_EQ(pt.y, expected.y);

    // Minutes and seconds must stay below 60 in size, whatever their sign. The row with 81 degrees
    // passes those checks and falls at the latitude limit.
    const struct {
        DMS_POSITION dms;
        ERRORCODE status;
    } kRefused[] = {
        {{45, 60, 0, 10, 0, 0}, NV_ERR_LATITUDE},  {{45, 0, -60, 10, 0, 0}, NV_ERR_LATITUDE},
        {{45, 0, 0, 10, 60, 0}, NV_ERR_LONGITUDE}, {{45, 0, 0, 10, 0, 60.5}, NV_ERR_LONGITUDE},
        {{81, 0, 0, 10, 0, 0}, NV_ERR_LATITUDE},
    };
    for (const auto& c : kRefused) {
        POINT untouched = {7, 8};
        EXPECT_EQ(nv_GeographicToMeters(&untouched, &c.dms), c.status);
        // Bad minutes or seconds must leave the point alone. The row beyond 80 degrees is left
        // out, as nv_DegrToMeter clears y for such a latitude.
        if (c.dms.LatDeg < 80) {
            EXPECT_EQ(untouched.x, 7);
            EXPECT_EQ(untouched.y, 8);
        }
    }
}

TEST(NvConv, MetersToSexagesimalGivesDecimalMinutes) {
    POSITION pos = {45.51, -10.25};
    POINT pt;
    nv_DegrToMeter(&pos, &pt);
    DMS_POSITION dms;
    ASSERT_EQ(nv_MetersToGeographic(&pt, &dms), NV_SUCCESS);
    EXPECT_EQ(dms.LatDeg, 45.0);
    // 0.51 degrees is 30.6 minutes; the fraction stays in the minutes and the seconds are 0. West
    // shows as a minus on degrees and minutes alike. The tolerance of 0.001 minutes is just under
    // 2 m.
    EXPECT_NEAR(dms.LatMin, 30.6, 1e-3);
    EXPECT_EQ(dms.LatSec, 0.0);
    EXPECT_EQ(dms.LonDeg, -10.0);
    EXPECT_NEAR(dms.LonMin, -15.0, 1e-3);
    EXPECT_EQ(dms.LonSec, 0.0);

    DMS_POSITION untouched = {1, 2, 3, 4, 5, 6};
    pt = {0, NV_MAX_Y_INVERSE + 1};
    EXPECT_EQ(nv_MetersToGeographic(&pt, &untouched), NV_ERR_LATITUDE);
    EXPECT_EQ(untouched.LatDeg, 1.0);
    EXPECT_EQ(untouched.LonSec, 6.0);
}

TEST(NvConv, SessToDecm) {
    // One negative part makes the whole angle negative: 10, -30, 36 is -(10 + 0.5 + 0.01). 360 is
    // accepted as long as nothing is added to it. INT32_MIN has no positive counterpart in S32, so
    // taking its size before the range check would overflow.
    const struct {
        S32 d, m, s;
        ERRORCODE status;
        double value;
    } kCases[] = {
        {10, 30, 0, NV_SUCCESS, 10.5},     {-10, 30, 0, NV_SUCCESS, -10.5},
        {10, -30, 36, NV_SUCCESS, -10.51}, {360, 0, 0, NV_SUCCESS, 360.0},
        {360, 1, 0, NV_ERR_ANGLE, 0.0},    {360, 0, 1, NV_ERR_ANGLE, 0.0},
        {361, 0, 0, NV_ERR_ANGLE, 0.0},    {0, 60, 0, NV_ERR_ANGLE, 0.0},
        {0, 0, -60, NV_ERR_ANGLE, 0.0},    {INT32_MIN, 0, 0, NV_ERR_ANGLE, 0.0},
    };
    for (const auto& c : kCases) {
        double v = 99.0;
        EXPECT_EQ(nv_SessToDecm(c.d, c.m, c.s, &v), c.status) << c.d << " " << c.m << " " << c.s;
        EXPECT_NEAR(v, c.value, 1e-12) << c.d << " " << c.m << " " << c.s;
    }
}

TEST(NvConv, AngleNormalisation) {
    // nv_RoundTo360 gives 0 up to but not including 360. nv_Coangle gives -180 to 180 and keeps
    // the sign of either end, so 180 and -180 stay distinct.
    const struct {
        double in, to360, coangle;
    } kCases[] = {
        {0.0, 0.0, 0.0},        {360.0, 0.0, 0.0}, {-90.0, 270.0, -90.0}, {190.0, 190.0, -170.0},
        {-190.0, 170.0, 170.0}, {725.0, 5.0, 5.0}, {180.0, 180.0, 180.0}, {-180.0, 180.0, -180.0},
    };
    for (const auto& c : kCases) {
        EXPECT_DOUBLE_EQ(nv_RoundTo360(c.in), c.to360) << c.in;
        EXPECT_DOUBLE_EQ(nv_Coangle(c.in), c.coangle) << c.in;
    }
    // Magnetic is true less variation, 10 - 15 = -5, shown as 355. True adds it back, 350 + 15 =
    // 365, shown as 5.
    EXPECT_DOUBLE_EQ(nv_MagHead(10.0, 15.0), 355.0);
    EXPECT_DOUBLE_EQ(nv_TrueHead(350.0, 15.0), 5.0);
}

TEST(NvConv, AllAroundMapsEastingsOntoOneCircle) {
    // A negative x becomes the circle less the remainder of its size, so -40076600 gives the full
    // 40076600 while +40076600 gives 0. Code using the result must therefore expect both ends.
    // INT32_MIN needs 64-bit arithmetic, as its size does not fit S32.
    const struct {
        S32 in, out;
    } kCases[] = {
        {0, 0},
        {-1, 40076599},
        {1, 1},
        {-40076600, 40076600},
        {40076600, 0},
        {40076601, 1},
        {80153199, 40076599},
        {80153200, 0},
        {-80153201, 40076599},
        {INT32_MIN, 40076600 - (S32)(2147483648LL % 40076600)},
    };
    for (const auto& c : kCases) EXPECT_EQ(nv_AllAround(c.in), c.out) << c.in;
}

TEST(NvConv, UnitConversionsPickTheirFactorByFlag) {
    // Flag 1 divides by the factor and flag 0 multiplies. Direction does not follow the names
    // throughout: 1 turns feet and fathoms into metres and litres into gallons, but kilometres and
    // statute miles into nautical miles.
    EXPECT_DOUBLE_EQ(nv_FeetMeters(10.0, 1), 3.048000000012192);
    EXPECT_DOUBLE_EQ(nv_FeetMeters(1.0, 0), 3.280839895);
    EXPECT_DOUBLE_EQ(nv_FathomsMeters(1.0, 1), 1.8280867578532185);
    EXPECT_DOUBLE_EQ(nv_FathomsMeters(1.0, 0), 0.54701999);
    EXPECT_DOUBLE_EQ(nv_NMilesKilometers(1.0, 1), 0.5398780945933315);
    EXPECT_DOUBLE_EQ(nv_NMilesKilometers(1.0, 0), 1.8522700032);
    EXPECT_DOUBLE_EQ(nv_NMilesTMiles(1.0, 1), 0.8686663045037588);
    EXPECT_DOUBLE_EQ(nv_NMilesTMiles(1.0, 0), 1.1511900425);
    EXPECT_DOUBLE_EQ(nv_LitersGallons(1.0, 1), 0.26420009458363386);
    EXPECT_DOUBLE_EQ(nv_LitersGallons(1.0, 0), 3.78501);
}

}  // namespace
