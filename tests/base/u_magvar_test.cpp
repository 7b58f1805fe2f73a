/*
 * Holds dMagneticVariation against a second, independent synthesis of the model, against tabulated
 * declinations and against itself at the edges of time and latitude. ReferenceModel reads the
 * coefficient file when constructed and sums the field afresh for each query. Arguments run
 * altitude in km, latitude and longitude in degrees, then a time, which u32Time converts from
 * years after 2020.0 to seconds since 1970.
 */
#include "base/u_magvar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/test_paths.h"

namespace {

constexpr double kYearsPerSecond = 3.168876464081849e-8;

// Seconds since 1970 of a decimal year of the model (2020.0 + years).
U32 u32Time(double years) {
    // Rounding to a whole second moves the model time by at most about 1.6e-8 years.
    return (U32)std::lround((50.0 + years) / kYearsPerSecond);
}

// A plain synthesis of the model straight from the published coefficients: Schmidt functions from
// the standard library with their closed-form derivative, the frame rotation from the ellipsoid's
// Cartesian coordinates.
class ReferenceModel {
public:
    // The first line is a header and is skipped. If the file cannot be opened no row is read and
    // terms() stays 0, which the agreement test checks first.
    ReferenceModel() {
        std::ifstream in(std::string(TESSIX_SOURCE_DIR) + "/data/WMM2020.COF");
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream s(line);
            int n, m;
            double g, h, gd, hd;
            // Leaves before the stores, so a degree above 12 never indexes past the 13 by 13
            // arrays.
            if (!(s >> n >> m >> g >> h >> gd >> hd) || n > 12) break;
            m_g[n][m] = g;
            m_h[n][m] = h;
            m_gd[n][m] = gd;
            m_hd[n][m] = hd;
            m_terms++;
        }
    }

    int terms() const { return m_terms; }

    // Away from the geographic poles.
    double declination(double altKm, double latDeg, double lonDeg, double years) const {
        // WGS 84 semi-axis and flattening in km; ref is the model's own reference radius, not an
        // ellipsoid radius.
        const double a = 6378.137, f = 1 / 298.257223563, e2 = f * (2 - f), ref = 6371.2;
        double phi = latDeg * M_PI / 180, lambda = lonDeg * M_PI / 180;
        double nRadius = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
        // p is the distance from the Earth's axis and z the height above the equatorial plane;
        // together they give the geocentric latitude, which differs from the geodetic one.
        double p = (nRadius + altKm) * std::cos(phi);
        double z = (nRadius * (1 - e2) + altKm) * std::sin(phi);
        double r = std::hypot(p, z);
        double phiC = std::atan2(z, p);
        double theta = M_PI / 2 - phiC;
        double ct = std::cos(theta), st = std::sin(theta);

        // Gradient of the potential V = ref * sum (ref / r)^(n+1) (g cos m.lambda + h sin m.lambda) S(n,m).
        double dTheta = 0, dLambda = 0, dR = 0;
        for (int n = 1; n <= 12; n++) {
            double scale = std::pow(ref / r, n + 1);
            for (int m = 0; m <= n; m++) {
                // Schmidt factor sqrt(2 (n-m)! / (n+m)!), as tgamma(k + 1) is k!. For n = m = 1 it
                // is sqrt(2 * 1 / 2) = 1.
                double schmidt =
                    m == 0 ? 1.0 : std::sqrt(2 * std::tgamma(n - m + 1) / std::tgamma(n + m + 1));
                double pnm = std::assoc_legendre(n, m, ct);
                double pn1m = m <= n - 1 ? std::assoc_legendre(n - 1, m, ct) : 0.0;
                // Divides by sin(theta), hence no poles. Check with n = 1, m = 0: (ct * ct - 1) /
                // st = -st, the derivative of cos(theta).
                double dpnm = (n * ct * pnm - (n + m) * pn1m) / st;
                double g = m_g[n][m] + years * m_gd[n][m];
                double h = m_h[n][m] + years * m_hd[n][m];
                double cosTerm = g * std::cos(m * lambda) + h * std::sin(m * lambda);
                double sinTerm = m * (-g * std::sin(m * lambda) + h * std::cos(m * lambda));
                dTheta += ref * scale * cosTerm * schmidt * dpnm;
                dLambda += ref * scale * sinTerm * schmidt * pnm;
                dR -= (n + 1) * scale * (ref / r) * cosTerm * schmidt * pnm;
            }
        }
        // The field is minus the gradient, and theta grows southwards, so the two signs cancel for
        // north but not for east.
        double north = dTheta / r;
        double east = -dLambda / (r * st);
        double down = dR;
        // Turns north from the geocentric to the geodetic frame. East is the same in both, so the
        // geodetic down component is not needed.
        double x = north * std::cos(phiC - phi) - down * std::sin(phiC - phi);
        return std::atan2(east, x) * 180 / M_PI;
    }

private:
    double m_g[13][13] = {}, m_h[13][13] = {}, m_gd[13][13] = {}, m_hd[13][13] = {};
    int m_terms = 0;
};

TEST(MagneticVariation, AgreesWithAPlainSynthesisOfTheModelFile) {
    ReferenceModel model;
    // Degrees 1 to 12 with n + 1 orders each give 78 + 12 = 90 rows. Stopping here avoids
    // comparing against zero coefficients.
    ASSERT_EQ(model.terms(), 90);
    for (double years : {0.0, 2.5, 5.0}) {
        for (double alt : {0.0, 100.0}) {
            // The latitudes stop at 89 degrees because the reference cannot be evaluated at a
            // pole.
            for (double lat : {-89.0, -60.0, -30.0, 0.0, 30.0, 45.5, 60.0, 89.0}) {
                for (double lon : {-180.0, -120.0, -45.0, 0.0, 60.0, 150.0}) {
                    EXPECT_NEAR(dMagneticVariation(alt, lat, lon, u32Time(years)),
                                model.declination(alt, lat, lon, years), 1e-7)
                        << years << " " << alt << " " << lat << " " << lon;
                }
            }
        }
    }
}

TEST(MagneticVariation, PublishedTestValuesOfTheModel) {
    const struct {
        double years, alt, lat, lon, declination;
    } kCases[] = {
        {0.0, 0, 80, 0, -1.28},   {0.0, 0, 0, 120, 0.16},      {0.0, 0, -80, 240, 69.36},
        {0.0, 100, 80, 0, -1.70}, {0.0, 100, 0, 120, 0.16},    {0.0, 100, -80, 240, 68.78},
        {2.5, 0, 80, 0, 0.01},    {2.5, 0, 0, 120, -0.06},     {2.5, 0, -80, 240, 69.13},
        {2.5, 100, 80, 0, -0.41}, {2.5, 100, -80, 240, 68.55},
    };
    for (const auto& c : kCases) {
        // The tolerance is half a unit of the tabulated second decimal.
        EXPECT_NEAR(dMagneticVariation(c.alt, c.lat, c.lon, u32Time(c.years)), c.declination, 0.005)
            << c.years << " " << c.alt << " " << c.lat << " " << c.lon;
    }
}

TEST(MagneticVariation, EastIsPositive) {
    // Pacific North-West: magnetic north well east of true north; southern Africa: well west.
    EXPECT_NEAR(dMagneticVariation(0, 47.6, -122.3, u32Time(1.0)), 15.5, 1.0);
    EXPECT_NEAR(dMagneticVariation(0, -33.9, 18.4, u32Time(1.0)), -25.4, 1.0);
}

TEST(MagneticVariation, TimeIsHeldWithinTheFiveYearsOfTheModel) {
    const double lat = 52.0, lon = 5.0;
    // Just under 50 years, so still before the model starts; one second later would lie inside it.
    double atEpoch = dMagneticVariation(0, lat, lon, 1577846298);
    EXPECT_EQ(dMagneticVariation(0, lat, lon, 0), atEpoch);
    EXPECT_EQ(dMagneticVariation(0, lat, lon, 1000000000), atEpoch);
    EXPECT_NE(dMagneticVariation(0, lat, lon, u32Time(1.0)), atEpoch);

    // Just over 55 years, the first whole second past the end, so later times must match it
    // exactly.
    double atEnd = dMagneticVariation(0, lat, lon, 1735630929);
    EXPECT_EQ(dMagneticVariation(0, lat, lon, 0xFFFFFFFFu), atEnd);
    EXPECT_NEAR(dMagneticVariation(0, lat, lon, u32Time(5.0)), atEnd, 1e-9);
}

TEST(MagneticVariation, GeographicPoleIsTheLimitAlongItsMeridian) {
    for (double lon : {0.0, 90.0, -135.0}) {
        double atPole = dMagneticVariation(0, 90.0, lon, u32Time(1.0));
        EXPECT_TRUE(std::isfinite(atPole));
        // A millionth of a degree is about 0.1 m on the ground. The longitude still matters at the
        // pole, as it fixes which way north points.
        EXPECT_NEAR(atPole, dMagneticVariation(0, 90.0 - 1e-6, lon, u32Time(1.0)), 1e-3) << lon;
        double atSouthPole = dMagneticVariation(0, -90.0, lon, u32Time(1.0));
        EXPECT_NEAR(atSouthPole, dMagneticVariation(0, -90.0 + 1e-6, lon, u32Time(1.0)), 1e-3) << lon;
    }
}

TEST(MagneticVariation, TwoCallersAtOnceGetTheirOwnResults) {
    const double kLats[] = {10.0, -40.0};
    double expected[2];
    for (int k = 0; k < 2; k++) expected[k] = dMagneticVariation(0, kLats[k], 30.0, u32Time(2.0));
    std::vector<int> mismatches(2, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < 2; k++) {
        threads.emplace_back([&, k] {
            for (int i = 0; i < 3000; i++) {
                // Each thread writes only its own counter, so no lock is needed. Exact comparison
                // is right because equal input must give equal bits, and the differing latitudes
                // would expose shared working storage.
                if (dMagneticVariation(0, kLats[k], 30.0, u32Time(2.0)) != expected[k]) mismatches[k]++;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches[0], 0);
    EXPECT_EQ(mismatches[1], 0);
}

}  // namespace
