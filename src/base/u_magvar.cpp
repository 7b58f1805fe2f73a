// Spherical-harmonic synthesis of the main field of the magnetic model.

#include "base/u_magvar.h"

#include <cmath>

#include "base/u_magvar_wmm.h"

namespace {

constexpr int kMaxOrd = 12;

// Years of 31556925.9747 s; the model is valid five years from its epoch.
constexpr double kYearsPerSecond = 3.168876464081849e-8;
// Seconds count from 1970, so 50 years on is the 2020 epoch, where t is 0.
constexpr double kEpochYears = 50.0;
constexpr double kDegToRad = 0.017453292519944444;
constexpr double kRadToDeg = 57.29577951307855;

// WGS 84 in kilometres.
constexpr double kA2 = 40680631.59076899;
constexpr double kB2 = 40408299.98408706;
constexpr double kA4 = 1654913786623872.2;
constexpr double kC4 = 22083079019902.25;
constexpr double kC2 = kA2 - kB2;
constexpr double kRefRadius = 6371.2;

// Recursion factors of the unnormalised Legendre functions; constant for every call.
struct RECURSION {
    double k[kMaxOrd + 1][kMaxOrd + 1];
    double fn[kMaxOrd + 1];
    double fm[kMaxOrd + 1];
};

RECURSION makeRecursion() {
    RECURSION r = {};
    for (int n = 1; n <= kMaxOrd; n++) {
        for (int m = 0; m <= n; m++) {
            // The first index is the order m and the second the degree n, as in the p and dp
            // arrays. For n = 2, m = 0 this is 1 / 3.
            r.k[m][n] = (double)((n - 1) * (n - 1) - m * m) / (double)((2 * n - 1) * (2 * n - 3));
        }
        r.fn[n] = n + 1;
        r.fm[n] = n;
    }
    r.k[1][1] = 0.0;
    return r;
}

const RECURSION& recursion() {
    // Built once on first use, which C++ guards against concurrent callers, and only read
    // afterwards.
    static const RECURSION s_recursion = makeRecursion();
    return s_recursion;
}

}  // namespace

double dMagneticVariation(double alt, double lat, double lon, U32 u32time) {
    const RECURSION& rc = recursion();
    double t = u32time * kYearsPerSecond - kEpochYears;
    // Outside the five years the date is held at the nearer end, so the yearly change is not
    // extrapolated.
    if (t < 0.0) t = 0.0;
    if (t > 5.0) t = 5.0;

    // Work arrays belong to the call: the NMEA and navigation tasks both ask without a lock.
    double p[kMaxOrd + 1][kMaxOrd + 1] = {};
    double dp[kMaxOrd + 1][kMaxOrd + 1] = {};
    double sp[kMaxOrd + 1] = {};
    double cp[kMaxOrd + 1] = {};
    double pp[kMaxOrd + 1] = {};
    p[0][0] = 1.0;
    cp[0] = 1.0;
    pp[0] = 1.0;

    double rlon = lon * kDegToRad;
    double rlat = lat * kDegToRad;
    double srlon = std::sin(rlon), crlon = std::cos(rlon);
    double srlat = std::sin(rlat), crlat = std::cos(rlat);
    double srlat2 = srlat * srlat, crlat2 = crlat * crlat;
    sp[1] = srlon;
    cp[1] = crlon;

    // Geodetic to geocentric: radius, colatitude and the rotation between the two frames.
    double q = std::sqrt(kA2 - kC2 * srlat2);
    double q1 = alt * q;
    double q2 = ((q1 + kA2) / (q1 + kB2)) * ((q1 + kA2) / (q1 + kB2));
    double ct = srlat / std::sqrt(q2 * crlat2 + srlat2);
    // Becomes exactly 0 once ct rounds to 1 or -1, which selects the pole branches below.
    double st = std::sqrt(1.0 - ct * ct);
    double r2 = alt * alt + 2.0 * q1 + (kA4 - kC4 * srlat2) / (q * q);
    double r = std::sqrt(r2);
    double d = std::sqrt(kA2 * crlat2 + kB2 * srlat2);
    // Cosine and sine of the angle between the geodetic and geocentric verticals, used at the end
    // to turn the field back.
    double ca = (alt + d) / r;
    double sa = kC2 * crlat * srlat / (r * d);

    for (int m = 2; m <= kMaxOrd; m++) {
        // Angle addition builds sin and cos of m times the longitude from the previous order, so
        // the library is called for the first order only.
        sp[m] = sp[1] * cp[m - 1] + cp[1] * sp[m - 1];
        cp[m] = cp[1] * cp[m - 1] - sp[1] * sp[m - 1];
    }

    double aor = kRefRadius / r;
    // Starts at the square because the loop multiplies before use: degree n needs the power n + 2,
    // so degree 1 sees the cube.
    double ar = aor * aor;
    double br = 0.0, bt = 0.0, bp = 0.0, bpp = 0.0;
    for (int n = 1; n <= kMaxOrd; n++) {
        ar *= aor;
        for (int m = 0; m <= n; m++) {
            if (n == m) {
                // The diagonal term comes from the previous degree and order, which is why n has
                // to run upwards in the outer loop.
                p[m][n] = st * p[m - 1][n - 1];
                dp[m][n] = st * dp[m - 1][n - 1] + ct * p[m - 1][n - 1];
            } else if (n == 1 && m == 0) {
                p[m][n] = ct * p[m][n - 1];
                dp[m][n] = ct * dp[m][n - 1] - st * p[m][n - 1];
            } else {
                // Degree n - 2 has no term of order n - 1, so its share is zero there.
                double p2 = m > n - 2 ? 0.0 : p[m][n - 2];
                double dp2 = m > n - 2 ? 0.0 : dp[m][n - 2];
                p[m][n] = ct * p[m][n - 1] - rc.k[m][n] * p2;
                dp[m][n] = ct * dp[m][n - 1] - st * p[m][n - 1] - rc.k[m][n] * dp2;
            }

            double g = WMM_c[m][n] + t * WMM_cd[m][n];
            // The h terms fill the other triangle of the same table: h(3, 2) stands at [3][1].
            // Order 0 has none, and m - 1 would be a negative index.
            double h = m != 0 ? WMM_c[n][m - 1] + t * WMM_cd[n][m - 1] : 0.0;
            double par = ar * p[m][n];
            double temp1 = g * cp[m] + h * sp[m];
            double temp2 = g * sp[m] - h * cp[m];
            bt -= ar * temp1 * dp[m][n];
            bp += rc.fm[m] * temp2 * par;
            br += rc.fn[n] * temp1 * par;

            // At a geographic pole the longitude term needs its own recursion.
            if (st == 0.0 && m == 1) {
                // Order 1 carries a factor st that bp / st would turn into 0 / 0; pp follows the
                // same recursion with that factor already divided out.
                pp[n] = n == 1 ? pp[n - 1] : ct * pp[n - 1] - rc.k[m][n] * pp[n - 2];
                bpp += rc.fm[m] * temp2 * ar * pp[n];
            }
        }
    }
    bp = st == 0.0 ? bpp : bp / st;

    // Rotates the north component to the geodetic frame; the east component is the same in both.
    // The vertical one is not needed for a declination.
    double bx = -bt * ca - br * sa;
    double by = bp;
    return std::atan2(by, bx) * kRadToDeg;
}
