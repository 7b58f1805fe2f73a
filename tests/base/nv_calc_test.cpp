/*
 * Checks the navigation arithmetic of base/gp_navig.h: bearings, rhumb-line distances, target
 * points, midpoints, travel time, fuel and apparent wind. Tables feed inputs to one function at a
 * time and compare status and outputs with stored figures. The tests share three points, and the
 * bearings found between them come back as courses for the distances, so a change in the
 * projection shows up in several tests at once. On refusal some functions clear their output and
 * others leave it alone; preset output values tell the two apart.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/gp_navig.h"

namespace {

// HUGE_VAL is positive infinity on IEEE machines. With kNaN it feeds non-finite input to the time
// and wind tests.
constexpr double kInf = HUGE_VAL;
const double kNaN = std::nan("");

// A POINT is {x, y} in projected metres, x growing east and y north, so longitude comes first; a
// POSITION is {lat, lon}. A degree of longitude is about 111324 m, which puts 10 E at x = 1113239.
const POINT kA = {1113239, 5591388};    // 45 N, 10 E
const POINT kB = {2776239, 8400722};    // 60.17 N, 24.94 E
const POINT kC = {16833205, -3987449};  // 33.87 S, 151.21 E

// EXPECT is used because gtest's ASSERT macros work only in functions returning void. A failed
// conversion is therefore reported, but the caller still goes on with the returned position.
POSITION degrees(const POINT& p) {
    POSITION pos;
    EXPECT_EQ(nv_MeterToDegr(&p, &pos), NV_SUCCESS);
    return pos;
}

TEST(NvCalc, RouteAngleBetweenStoredPoints) {
    // The way back is not exactly the way out plus 180: 30.623633929405553 becomes
    // 210.62363395290137, about 2.3e-8 degrees more. Both directions are stored so that this small
    // offset stays as it is.
    const struct {
        POINT from, to;
        double bearing;
    } kCases[] = {
        {kA, kB, 30.623633929405553},
        {kB, kA, 210.62363395290137},
        {kA, kC, 121.35571038382211},
        {kC, kA, 301.355710407318},
    };
    for (const auto& c : kCases) {
        // Starting at -1, which is no valid bearing, exposes a call that returns success without
        // storing a result.
        double b = -1;
        EXPECT_EQ(nv_RouteAngle(&c.from, &c.to, &b), NV_SUCCESS);
        EXPECT_DOUBLE_EQ(b, c.bearing);
    }
}

TEST(NvCalc, RouteAngleCardinalDirectionsAndLimits) {
    const POINT o = {1000, 2000};
    // Identical points give a warning and bearing 0, not an error. For the antimeridian rows, x
    // goes from 20000000 to -20000000: the raw difference of -40000000 plus a circle of about
    // 40076600 leaves some 76600 m to the east, hence 90 degrees. A point outside the limits is
    // refused whether it is the start or the end, and the bearing is cleared to 0.
    const struct {
        POINT from, to;
        ERRORCODE status;
        double bearing;
    } kCases[] = {
        {o, o, NV_WARN_SAME_POINT, 0.0},
        {o, {1100, 2000}, NV_SUCCESS, 90.0},
        {o, {900, 2000}, NV_SUCCESS, 270.0},
        // The rounded constants leave due north and south a hair off.
        {o, {1000, 2100}, NV_SUCCESS, 4.6991658564365935e-08},
        {o, {1000, 1900}, NV_SUCCESS, 180.00000002349583},
        // The short way across the antimeridian.
        {{20000000, 0}, {-20000000, 0}, NV_SUCCESS, 90.0},
        {{-20000000, 0}, {20000000, 0}, NV_SUCCESS, 270.0},
        {{0, NV_MAX_Y_BEARING + 1}, o, NV_ERR_POINT, 0.0},
        {o, {NV_MAX_X + 1, 0}, NV_ERR_POINT, 0.0},
        {{0, -NV_MAX_Y_BEARING}, {0, NV_MAX_Y_BEARING}, NV_SUCCESS, 4.6991658564365935e-08},
    };
    for (const auto& c : kCases) {
        double b = -1;
        EXPECT_EQ(nv_RouteAngle(&c.from, &c.to, &b), c.status) << c.to.x << "," << c.to.y;
        EXPECT_DOUBLE_EQ(b, c.bearing) << c.to.x << "," << c.to.y;
    }
}

TEST(NvCalc, GeoRouteAngleGoesThroughTheMercatorPoints) {
    // These degrees round to the same whole metres as kA and kB, so the bearing must equal the one
    // stored for that pair. A direct calculation from the unrounded degrees would differ in the
    // last digits.
    POSITION from = {45.0, 10.0}, to = {60.1699, 24.9384};
    double b = -1;
    EXPECT_EQ(nv_GeoRouteAngle(&from, &to, &b), NV_SUCCESS);
    EXPECT_DOUBLE_EQ(b, 30.623633929405553);
    // Latitude 85 lies past the 80 degree limit of the projection. b still holds the earlier
    // bearing, so the 0 shows that the refusal itself clears it.
    to.lat = 85.0;
    EXPECT_EQ(nv_GeoRouteAngle(&from, &to, &b), NV_ERR_LATITUDE);
    EXPECT_EQ(b, 0.0);
}

TEST(NvCalc, RhumbLineDistance) {
    POSITION a = degrees(kA), b = degrees(kB), c = degrees(kC);
    double d = -1;
    // Away from east and west the distance is the latitude difference in minutes divided by the
    // cosine of the course: 15.17 degrees is about 910.2 minutes, and 910.2 / cos(30.62) is about
    // 1057.7 miles.
    EXPECT_EQ(nv_CalcDistance(&a, &b, 30.623633929405553, &d), NV_SUCCESS);
    EXPECT_DOUBLE_EQ(d, 1057.7109149010666);
    EXPECT_EQ(nv_CalcDistance(&a, &c, 121.35571038382211, &d), NV_SUCCESS);
    EXPECT_DOUBLE_EQ(d, 9094.130737220305);

    // Within 5 degrees of east or west the departure is used.
    POSITION p = {10.0, 20.0}, q = {10.0, 21.0}, r = {10.05, 21.0};
    // Departure is the longitude difference in minutes times the cosine of the latitude: 60 *
    // cos(10) = 59.088. Dividing by the cosine of a 90 degree course would break down here.
    EXPECT_EQ(nv_CalcDistance(&p, &q, 90.0, &d), NV_SUCCESS);
    EXPECT_DOUBLE_EQ(d, 59.088465180732406);
    // The course passed in picks the formula, even if it does not fit the two points. At 85 the
    // departure at the mean latitude is used: 60 * cos(10.025) / sin(85) = 59.31. At 84.9 it is
    // the latitude difference: 3 / cos(84.9) = 33.75. The pair pins 85 as belonging to the
    // departure side.
    nv_CalcDistance(&p, &r, 85.0, &d);
    EXPECT_DOUBLE_EQ(d, 59.30960440824344);
    nv_CalcDistance(&p, &r, 84.9, &d);
    EXPECT_DOUBLE_EQ(d, 33.74794678346337);

    // Across the antimeridian the longitude difference is taken the short way.
    POSITION w = {0.0, 179.5}, e = {0.0, -179.5};
    // The raw difference of -359 degrees must become 1 degree, which is 60 miles on the equator.
    nv_CalcDistance(&w, &e, 90.0, &d);
    EXPECT_NEAR(d, 60.0, 1e-9);
}

TEST(NvCalc, RhumbLineDistanceRefusals) {
    // 81 is just over the latitude limit of 80 and 181 just over the longitude limit of 180.
    // Courses may be negative, but not beyond a full turn either way.
    POSITION ok = {10, 10}, badLat = {81, 10}, badLon = {10, 181};
    const struct {
        POSITION from, to;
        double course;
        ERRORCODE status;
    } kCases[] = {
        {badLat, ok, 0.0, NV_ERR_LATITUDE},  {ok, badLat, 0.0, NV_ERR_LATITUDE},
        {badLon, ok, 0.0, NV_ERR_LONGITUDE}, {ok, badLon, 0.0, NV_ERR_LONGITUDE},
        {ok, ok, 360.5, NV_ERR_ANGLE},       {ok, ok, -361.0, NV_ERR_ANGLE},
    };
    for (const auto& c : kCases) {
        double d = -1;
        EXPECT_EQ(nv_CalcDistance(&c.from, &c.to, c.course, &d), c.status);
        // A refusal stores 0, so a caller that ignores the status does not go on with an old
        // distance.
        EXPECT_EQ(d, 0.0);
    }
}

TEST(NvCalc, RangeAndBearingWithVariation) {
    POLAR polar = {-1, -1};
    EXPECT_EQ(nv_CalcRngBrg(&kA, &kB, 40.0, &polar), NV_SUCCESS);
    EXPECT_DOUBLE_EQ(polar.Range, 1057.7109149010666);
    // The variation is subtracted from the true bearing and the result brought back into one turn:
    // 30.62 - 40 = -9.38, which becomes 350.62. A negative variation adds, so -10 gives 40.62.
    EXPECT_NEAR(polar.Bearing, 30.623633929405553 - 40.0 + 360.0, 1e-12);
    EXPECT_EQ(nv_CalcRngBrg(&kA, &kB, -10.0, &polar), NV_SUCCESS);
    EXPECT_NEAR(polar.Bearing, 40.623633929405553, 1e-12);

    // Unlike nv_CalcDistance, this function leaves its output as it was when it refuses, for a bad
    // variation as well as for a bad point.
    POLAR untouched = {7, 8};
    EXPECT_EQ(nv_CalcRngBrg(&kA, &kB, 361.0, &untouched), NV_ERR_ANGLE);
    POINT outside = {0, NV_MAX_Y_BEARING + 1};
    EXPECT_EQ(nv_CalcRngBrg(&kA, &outside, 0.0, &untouched), NV_ERR_POINT);
    EXPECT_EQ(untouched.Range, 7.0);
    EXPECT_EQ(untouched.Bearing, 8.0);

    // nv_RouteAngle warns about identical points, but that warning must not come through here: a
    // target at one's own position is a success with range 0.
    EXPECT_EQ(nv_CalcRngBrg(&kA, &kA, 0.0, &polar), NV_SUCCESS);
    EXPECT_EQ(polar.Range, 0.0);
}

TEST(NvCalc, PolarToGeographicPerQuadrant) {
    // Ranges are in nautical miles, while the projection stretches with latitude: 10 miles north
    // of 45 N moves y by 26189 m instead of 18520 m. For the same reason bearing 45 moves y by
    // 18511 m and bearing 135 by just 18472 m. Due east leaves y unchanged, and range 0 gives back
    // the origin exactly.
    const struct {
        double range, bearing;
        POINT expected;
    } kCases[] = {
        {10, 0, {1113239, 5617577}},
        {10, 45, {1131812, 5609899}},
        {10, 135, {1131774, 5572916}},
        {10, 225, {1094704, 5572916}},
        {10, 315, {1094666, 5609899}},
        {100, 90, {1375632, 5591388}},
        {0, 0, kA},
    };
    for (const auto& c : kCases) {
        POINT p = {0, 0};
        EXPECT_EQ(nv_PolarToGeographic(kA, {c.range, c.bearing}, &p), NV_SUCCESS) << c.bearing;
        EXPECT_EQ(p.x, c.expected.x) << c.bearing;
        EXPECT_EQ(p.y, c.expected.y) << c.bearing;
    }
    // A full turn is north again, from either side.
    for (double bearing : {360.0, -360.0}) {
        POINT p = {0, 0};
        EXPECT_EQ(nv_PolarToGeographic(kA, {10, bearing}, &p), NV_SUCCESS);
        EXPECT_EQ(p.x, 1113239);
        EXPECT_EQ(p.y, 5617577);
    }
}

TEST(NvCalc, PolarToGeographicRefusals) {
    // A bad origin is reported here as a latitude or longitude error, not as NV_ERR_POINT. The
    // range limit lies near 21600 miles, which is 360 degrees of 60 minutes. In the last row 600
    // miles north adds 10 degrees to an origin just below 80, so the origin passes and the target
    // fails.
    const struct {
        POINT origin;
        POLAR polar;
        ERRORCODE status;
    } kCases[] = {
        {{0, NV_MAX_Y_BEARING + 1}, {1, 0}, NV_ERR_LATITUDE},
        {{NV_MAX_X + 1, 0}, {1, 0}, NV_ERR_LONGITUDE},
        {kA, {1, 360.5}, NV_ERR_ANGLE},
        {kA, {-0.1, 0}, NV_ERR_DISTANCE},
        {kA, {21600.5, 0}, NV_ERR_DISTANCE},
        {{0, NV_MAX_Y_BEARING}, {1, 0}, NV_ERR_LATITUDE},  // beyond what converts back to degrees
        {{0, 15400000}, {600, 0}, NV_ERR_LATITUDE},        // lands beyond 80 degrees
    };
    for (const auto& c : kCases) {
        POINT p = {5, 6};
        EXPECT_EQ(nv_PolarToGeographic(c.origin, c.polar, &p), c.status);
    }
}

TEST(NvCalc, CenteredSquare) {
    POINT ll, ur;
    // ASSERT stops the test here, because the corners are uninitialised unless the call succeeds.
    ASSERT_EQ(nv_CenteredSquare(kA, 30.0, &ll, &ur), NV_SUCCESS);
    POSITION a = degrees(kA), pll = degrees(ll), pur = degrees(ur);
    // The size is the distance from the centre to an edge, in minutes of arc: 30 gives 0.5
    // degrees. Longitude gets the same 0.5 degrees at 45 N, so the figure is square in degrees and
    // not in miles on the ground. The tolerance of 1e-5 degrees, about 1 m, covers rounding to
    // whole metres.
    EXPECT_NEAR(pll.lat, a.lat - 0.5, 1e-5);
    EXPECT_NEAR(pll.lon, a.lon - 0.5, 1e-5);
    EXPECT_NEAR(pur.lat, a.lat + 0.5, 1e-5);
    EXPECT_NEAR(pur.lon, a.lon + 0.5, 1e-5);

    // Across the antimeridian the corners wrap.
    POINT east = {20000000, 0};
    ASSERT_EQ(nv_CenteredSquare(east, 60.0, &ll, &ur), NV_SUCCESS);
    // 60 minutes is one degree, about 111324 m, so the right edge would be at 20111324. Less one
    // circle of 40076600 it lands near -19965276, between the two bounds.
    EXPECT_GT(ur.x, -20038300);
    EXPECT_LT(ur.x, -19900000);
    EXPECT_LT(ll.x, 20000000);

    POINT untouched = {1, 2};
    EXPECT_EQ(nv_CenteredSquare(kA, -1.0, &untouched, &untouched), NV_ERR_DISTANCE);
    EXPECT_EQ(nv_CenteredSquare({0, 16000000}, 1.0, &untouched, &untouched), NV_ERR_LATITUDE);
    EXPECT_EQ(untouched.x, 1);
    // A lower-left corner beyond 80 degrees stops before the upper-right one.
    ur = {3, 4};
    EXPECT_EQ(nv_CenteredSquare({0, -15400000}, 600.0, &ll, &ur), NV_ERR_LATITUDE);
    EXPECT_EQ(ur.x, 3);
    EXPECT_EQ(ur.y, 4);
}

TEST(NvCalc, Midpoints) {
    // A plain mean of the longitudes fails across the antimeridian: 170 and -170 would give 0,
    // half a world away. The short way from 175 to -165 runs from 175 to 195; the middle, 185, is
    // written as -175.
    const struct {
        POSITION a, b, mid;
    } kCases[] = {
        {{10, 20}, {20, 40}, {15, 30}},  {{0, -20}, {0, -40}, {0, -30}},   {{0, -10}, {0, 30}, {0, 10}},
        {{0, 170}, {0, -170}, {0, 180}}, {{0, 175}, {0, -165}, {0, -175}}, {{0, -175}, {0, 165}, {0, 175}},
    };
    for (const auto& c : kCases) {
        POSITION m = {-1, -1};
        EXPECT_EQ(nv_MiddlePosition(&c.a, &c.b, &m), NV_SUCCESS);
        EXPECT_DOUBLE_EQ(m.lat, c.mid.lat);
        EXPECT_DOUBLE_EQ(m.lon, c.mid.lon) << c.a.lon << " " << c.b.lon;
    }
    POSITION m = {-1, -1}, ok = {0, 0}, bad = {0, 181};
    EXPECT_EQ(nv_MiddlePosition(&ok, &bad, &m), NV_ERR_LONGITUDE);
    // Unlike the distance and bearing functions, this one leaves its output alone on refusal.
    EXPECT_EQ(m.lon, -1.0);

    POINT p1 = {-20000000, 0}, p2 = {20000000, 0}, mm = {5, 5};
    nv_MiddleMMPosition(&p1, &p2, &mm);
    // The sign is dropped because both signs of x name the same meridian, 180 degrees.
    EXPECT_EQ(std::abs(mm.x), 20038297);
    EXPECT_EQ(mm.y, 0);
    POINT outside = {0, 16000000};
    mm = {5, 5};
    // The refusal is read from mm, which must keep both of its old values.
    nv_MiddleMMPosition(&p1, &outside, &mm);
    EXPECT_EQ(mm.x, 5);
    EXPECT_EQ(mm.y, 5);
}

TEST(NvCalc, TimeToGo) {
    // 1 mile at 7 knots is 514.3 seconds, given as 8 minutes 34. A negative speed counts by its
    // size. A very long distance still yields a time along with its warning, and hours too large
    // for S32 stop at INT32_MAX, since converting such a double is undefined in C++. The row with
    // two infinities shows that the speed is judged before the distance.
    const struct {
        double distance, speed;
        ERRORCODE status;
        S32 h;
        int m, s;
    } kCases[] = {
        {10.0, 4.0, NV_SUCCESS, 2, 30, 0},
        {1.0, 7.0, NV_SUCCESS, 0, 8, 34},
        {10.0, -4.0, NV_SUCCESS, 2, 30, 0},
        {10.0, 0.05, NV_WARN_SPEED_LOW, 0, 0, 0},
        {-1.0, 5.0, NV_ERR_DISTANCE, 0, 0, 0},
        {0.0, 5.0, NV_SUCCESS, 0, 0, 0},
        {21700.0, 10.0, NV_WARN_DIST_HIGH, 2170, 0, 0},
        {1e300, 1.0, NV_WARN_DIST_HIGH, INT32_MAX, 0, 0},
        // Infinities are refused as NaN is; their quotient would be NaN.
        {kInf, 5.0, NV_ERR_DISTANCE, 0, 0, 0},
        {kInf, kInf, NV_WARN_SPEED_LOW, 0, 0, 0},
        {10.0, -kInf, NV_WARN_SPEED_LOW, 0, 0, 0},
        {kNaN, 5.0, NV_ERR_DISTANCE, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        TIME_TO_GO_HMS t = {99, 99, 99};
        EXPECT_EQ(nv_CalcTimeToGo(&c.distance, c.speed, &t), c.status) << c.distance;
        EXPECT_EQ(t.Hours, c.h) << c.distance;
        EXPECT_EQ(t.Minutes, c.m) << c.distance;
        EXPECT_EQ(t.Seconds, c.s) << c.distance;
    }
}

TEST(NvCalc, FuelConsumption) {
    double fuel = -1;
    // 100 miles at 10 knots is 10 hours; at rate 20 that makes 200, and the result is 0.19 of it,
    // 38. The speed counts by its size, so -10 gives the same 10 hours.
    EXPECT_EQ(nv_DieselConsumption(100.0, 10.0, 20.0, &fuel), NV_SUCCESS);
    EXPECT_EQ(fuel, 38.0);
    EXPECT_EQ(nv_DieselConsumption(100.0, -10.0, 21.0, &fuel), NV_SUCCESS);
    EXPECT_EQ(fuel, 40.0);  // 39.9 rounds up
    EXPECT_EQ(nv_DieselConsumption(-1.0, 10.0, 20.0, &fuel), NV_ERR_DISTANCE);
    EXPECT_EQ(fuel, 0.0);
    EXPECT_EQ(nv_DieselConsumption(100.0, 10.0, 0.0, &fuel), NV_ERR_RATE);
    EXPECT_EQ(fuel, 0.0);
    // The distance warning still delivers a figure, unlike the low-speed warning below: 3000 hours
    // * 1 * 0.19 = 570.
    EXPECT_EQ(nv_DieselConsumption(30000.0, 10.0, 1.0, &fuel), NV_WARN_DIST_HIGH);
    EXPECT_EQ(fuel, 570.0);
    // Standing still gives a warning and no figure rather than an infinite one.
    fuel = -1;
    EXPECT_EQ(nv_DieselConsumption(100.0, 0.0, 20.0, &fuel), NV_WARN_SPEED_LOW);
    EXPECT_EQ(fuel, 0.0);
}

TEST(NvCalc, ExpOfTwoAndDistCorrection) {
    // The result is the base-2 logarithm rounded to the nearest whole number, not the next power
    // up: log2(5) is 2.32 and gives 2, log2(6) is 2.58 and gives 3. Zero and negative input give
    // 0.
    const struct {
        S32 in, out;
    } kExp[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {1024, 10}, {INT32_MAX, 31}};
    for (const auto& c : kExp) {
        S32 e = -1;
        EXPECT_EQ(nv_ExpOfTwo(c.in, &e), NV_SUCCESS);
        EXPECT_EQ(e, c.out) << c.in;
    }

    // The factor goes by whole degrees of latitude without sign: 0.49 counts as 0, 0.5 as 1 and
    // -45.2 as 45. The limit is tested before rounding, otherwise 80.1 would pass as 80.
    const struct {
        double lat;
        ERRORCODE status;
        double factor;
    } kKlat[] = {
        {0.0, NV_SUCCESS, 1.0015},   {0.49, NV_SUCCESS, 1.0015}, {0.5, NV_SUCCESS, 1.0013},
        {-45.2, NV_SUCCESS, 0.7051}, {80.0, NV_SUCCESS, 0.1707}, {80.1, NV_ERR_LATITUDE, 0.0},
    };
    for (const auto& c : kKlat) {
        double f = -1;
        EXPECT_EQ(nv_DistCorrection(c.lat, &f), c.status) << c.lat;
        EXPECT_EQ(f, c.factor) << c.lat;
    }
}

TEST(NvCalc, ApparentWind) {
    // The angle is relative to the bow, negative to port, and the direction is heading plus angle:
    // 100 - 26 = 74. Wind 5 on the beam at boat speed 10 gives sqrt(125), and atan(5 / 10) = 26.57
    // degrees loses its fraction to become 26, not 27. In the last row the angle is about 0.25
    // degrees and drops to 0.
    const struct {
        double rel, wind, heading, boat;
        double speed, angle, direction;
    } kCases[] = {
        // No wind: the boat's own motion, from ahead.
        {90, 0, 30, 5, 5, 0, 30},
        // At rest: the true wind.
        {350, 10, 20, 0, 10, -10, 10},
        // Head wind adds, wind from astern subtracts.
        {0, 10, 0, 5, 15, 0, 0},
        {180, 3, 90, 5, 2, 0, 90},
        // Beam wind swings forward, to whole degrees.
        {90, 5, 0, 10, std::sqrt(125.0), 26, 26},
        {270, 5, 100, 10, std::sqrt(125.0), -26, 74},
        // Wind stronger from astern than the boat: the true angle stands.
        {180, 10, 0, 5, 5, 180, 180},
        // Nearly dead ahead stays ahead.
        {179, 1, 0, 5, 4.0001904, 0, 0},
    };
    for (const auto& c : kCases) {
        double s, a, d;
        EXPECT_EQ(nv_CalcAppWind(c.rel, c.wind, c.heading, c.boat, &s, &a, &d), NV_SUCCESS);
        EXPECT_NEAR(s, c.speed, 1e-5) << c.rel;
        EXPECT_DOUBLE_EQ(a, c.angle) << c.rel;
        EXPECT_DOUBLE_EQ(d, c.direction) << c.rel;
    }
}

TEST(NvCalc, ApparentWindRefusesSpeedsAndHeadingsThatAreNotNumbers) {
    // A speed that is not finite gives the distance error and a heading that is not finite the
    // angle error. The three outputs are cleared, so no NaN can travel on into a display or a
    // later sum.
    const struct {
        double rel, wind, heading, boat;
        ERRORCODE status;
    } kCases[] = {
        {90, kInf, 0, 5, NV_ERR_DISTANCE},    {90, 5, 0, kInf, NV_ERR_DISTANCE},
        {90, kInf, 0, kInf, NV_ERR_DISTANCE}, {90, kNaN, 0, 5, NV_ERR_DISTANCE},
        {90, 5, -kInf, 5, NV_ERR_ANGLE},      {90, 5, kNaN, 5, NV_ERR_ANGLE},
    };
    for (const auto& c : kCases) {
        double s = -1, a = -1, d = -1;
        EXPECT_EQ(nv_CalcAppWind(c.rel, c.wind, c.heading, c.boat, &s, &a, &d), c.status)
            << c.wind << " " << c.heading << " " << c.boat;
        EXPECT_EQ(s, 0.0);
        EXPECT_EQ(a, 0.0);
        EXPECT_EQ(d, 0.0);
    }
    // A relative angle that is not a number counts as dead ahead, as before.
    double s, a, d;
    // The sine of infinity is NaN, so this angle has to be replaced before use. Taken as 0 it
    // makes a head wind: 10 + 5 = 15.
    EXPECT_EQ(nv_CalcAppWind(kInf, 10, 0, 5, &s, &a, &d), NV_SUCCESS);
    EXPECT_DOUBLE_EQ(s, 15.0);
    EXPECT_DOUBLE_EQ(a, 0.0);
}

}  // namespace
