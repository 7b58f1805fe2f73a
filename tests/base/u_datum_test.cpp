/*
 * Checks the shift of positions between WGS 84 and local datums. An exact transformation through
 * Cartesian coordinates, written out here, serves as an independent yardstick for the library's
 * results. Round trips then cover the run of datums below the custom one, and the remaining tests
 * take the edges: datums without a shift, the antimeridian, the pole and the raw deltas of the
 * Molodensky step.
 */
#include "base/u_datum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Length of a degree of latitude, used to express tolerances in metres. A degree of longitude is
// shorter away from the equator, so the same tolerance is stricter there.
constexpr double kMetresPerDegree = 111320.0;

// The exact three-parameter shift: local geodetic to Cartesian, translate, back to WGS 84 geodetic.
void vExactToWgs84(double a, double f, double dx, double dy, double dz, double latDeg, double lonDeg,
                   double* pLat, double* pLon) {
    double e2 = f * (2 - f);
    double phi = latDeg * M_PI / 180, lambda = lonDeg * M_PI / 180;
    // Radius of curvature across the meridian, from the surface to the earth's axis. The point is
    // taken at height 0 on the local ellipsoid.
    double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    double x = n * std::cos(phi) * std::cos(lambda) + dx;
    double y = n * std::cos(phi) * std::sin(lambda) + dy;
    double z = n * (1 - e2) * std::sin(phi) + dz;

    const double aw = 6378137.0, fw = 1 / 298.257223563, e2w = fw * (2 - fw);
    double p = std::hypot(x, y);
    // Latitude and height depend on each other, so the latitude is found by repetition. The first
    // guess takes the height as 0; each pass derives a height from the latitude and then a better
    // latitude. Dividing by cos(lat) rules out the poles, and no case below goes near them.
    double lat = std::atan2(z, p * (1 - e2w));
    for (int i = 0; i < 10; i++) {
        double nw = aw / std::sqrt(1 - e2w * std::sin(lat) * std::sin(lat));
        double h = p / std::cos(lat) - nw;
        lat = std::atan2(z, p * (1 - e2w * nw / (nw + h)));
    }
    *pLat = lat * 180 / M_PI;
    *pLon = std::atan2(y, x) * 180 / M_PI;
}

TEST(Datum, ShiftToWgs84AgreesWithTheExactTransformation) {
    // The ellipsoid and shift are given again here instead of being read from the library, so a
    // wrong entry in its table shows up as a difference.
    const struct {
        DATUM_PLANE datum;
        double a, invF, dx, dy, dz, lat, lon;
    } kCases[] = {
        {DATUM_North_American_1927_Mean, 6378206.4, 294.9786982, -8, 160, 176, 40.0, -100.0},
        {DATUM_Ordnance_Survey_of_Great_Britain_36, 6377563.396, 299.3249646, 375, -111, 431, 52.0, -1.5},
        {DATUM_European_1950_mean, 6378388.0, 297.0, -87, -98, -121, 45.0, 10.0},
        {DATUM_Tokyo_Mean, 6377397.155, 299.1528128, -148, 507, 685, 35.6, 139.7},
        {DATUM_Australian_Geodetic_1984, 6378160.0, 298.25, -134, -48, 149, -33.9, 151.2},
    };
    for (const auto& c : kCases) {
        double lat, lon, exactLat, exactLon;
        Datum_2_WGS84(c.datum, c.lat, c.lon, &lat, &lon);
        vExactToWgs84(c.a, 1 / c.invF, c.dx, c.dy, c.dz, c.lat, c.lon, &exactLat, &exactLon);
        // The shift itself is tens to hundreds of metres.
        EXPECT_GT(std::hypot(lat - c.lat, lon - c.lon) * kMetresPerDegree, 10.0) << c.datum;
        // One metre is allowed because the tested shift may be an approximation. The check above
        // makes sure that returning the input unchanged cannot pass.
        EXPECT_NEAR(lat, exactLat, 1.0 / kMetresPerDegree) << c.datum;
        EXPECT_NEAR(lon, exactLon, 1.0 / kMetresPerDegree) << c.datum;
    }
}

TEST(Datum, ThereAndBackReturnsToTheStart) {
    // This relies on the enum values being consecutive; a datum inserted before DATUM_Custom_Datum
    // is tested without further work.
    for (int dp = DATUM_WGS_84; dp < DATUM_Custom_Datum; dp++) {
        double lat, lon, backLat, backLon;
        // Mind the argument order: the datum comes last here and first in the opposite function.
        WGS84_2_Datum(38.5, -77.0, &lat, &lon, (DATUM_PLANE)dp);
        Datum_2_WGS84((DATUM_PLANE)dp, lat, lon, &backLat, &backLon);
        // NAD 27 within millimetres; the larger ellipsoid changes within a decimetre.
        double tolerance = (dp == DATUM_North_American_1927_Mean ? 0.005 : 0.1) / kMetresPerDegree;
        EXPECT_NEAR(backLat, 38.5, tolerance) << dp;
        EXPECT_NEAR(backLon, -77.0, tolerance) << dp;
    }
}

TEST(Datum, WgsAndDatumsWithoutParametersLeaveThePositionAlone) {
    double lat = 0, lon = 0;
    WGS84_2_Datum(12.345678901, -98.7654321, &lat, &lon, DATUM_WGS_84);
    // WGS 84 must hand the numbers through bit for bit. The datums below may differ in the last
    // bits, which EXPECT_DOUBLE_EQ tolerates.
    EXPECT_EQ(lat, 12.345678901);
    EXPECT_EQ(lon, -98.7654321);
    for (DATUM_PLANE dp : {DATUM_Custom_Datum, DATUM_European_1950, DATUM_Zanderij, NO_MORE_DATUMS}) {
        WGS84_2_Datum(12.345678901, -98.7654321, &lat, &lon, dp);
        EXPECT_DOUBLE_EQ(lat, 12.345678901) << dp;
        EXPECT_DOUBLE_EQ(lon, -98.7654321) << dp;
        Datum_2_WGS84(dp, 12.345678901, -98.7654321, &lat, &lon);
        EXPECT_DOUBLE_EQ(lat, 12.345678901) << dp;
        EXPECT_DOUBLE_EQ(lon, -98.7654321) << dp;
    }
}

TEST(Datum, LongitudeShiftedPastTheAntimeridianWraps) {
    // Tokyo's datum lies some 500 m east of WGS 84 near the antimeridian on the equator.
    double lat, lon;
    // The shift of 507 m is about 0.00455 degrees, so 179.999 becomes 180.00355, which has to be
    // written as -179.99645.
    WGS84_2_Datum(0.0, 179.999, &lat, &lon, DATUM_Tokyo_Mean);
    EXPECT_GT(lon, -179.997);
    EXPECT_LT(lon, -179.995);
    Datum_2_WGS84(DATUM_Tokyo_Mean, lat, lon, &lat, &lon);
    EXPECT_NEAR(lon, 179.999, 1e-6);

    // The opposite crossing: -179.999 less 0.00455 is -180.00355, written as 179.99645.
    Datum_2_WGS84(DATUM_Tokyo_Mean, 0.0, -179.999, &lat, &lon);
    EXPECT_GT(lon, 179.995);
    EXPECT_LT(lon, 179.997);
}

TEST(Datum, PoleHasNoLongitudeShift) {
    double lat, lon;
    // The longitude shift is divided by the cosine of the latitude. At 90 degrees that is about
    // 6e-17 in double and not 0, so an unguarded division would give a huge longitude rather than
    // an infinite one.
    WGS84_2_Datum(90.0, 45.0, &lat, &lon, DATUM_North_American_1927_Mean);
    EXPECT_TRUE(std::isfinite(lat));
    EXPECT_DOUBLE_EQ(lon, 45.0);
}

TEST(Datum, MolodenskyHeightShift) {
    // NAD 27 at the equator on the prime meridian: dh = dx - da (WGS 84 minus local).
    DATUM_INFO info = {{-69.4, -0.37264639, -8, 160, 176}, {6378206.4, 0.00676866, 1 / 294.9786982}};
    // In the data above, the second value is the difference in flattening times 10000:
    // 1/298.257223563 - 1/294.9786982 is about -0.0000372646. 0.00676866 is the squared
    // eccentricity of the local ellipsoid.
    GEODETIC_POSITION in = {0, 0, 0};
    POSITION_DELTAS out;
    datum_Molodensky(&info, &in, &out);
    EXPECT_NEAR(out.dh, -8 + 69.4, 1e-9);
    // At latitude and longitude 0 the axes separate: x points up, y east and z north. The angles
    // are in radians, so multiplying by the radius in that direction gives back dy = 160 and dz =
    // 176. Northwards the radius is a * (1 - e2).
    EXPECT_NEAR(out.d_lambda * 6378206.4, 160, 1e-6);
    EXPECT_NEAR(out.d_phi * 6378206.4 * (1 - 0.00676866), 176, 0.01);
}

}  // namespace
