// Shift between WGS 84 and the local map datums by the standard Molodensky formulas.

#include "base/u_datum.h"

#include <cmath>

namespace {

// Datums with parameters; the closing row's zero deltas leave every other datum unshifted.
const GEODETIC_DATUM GeodeticDatum[] = {
    {DATUM_WGS_84, _WGS_84, {0, 0, 0, 0, 0}},
    {DATUM_Chatham_1971, _INTERNATIONAL, {-251, -0.14192702, 175, -38, 113}},
    {DATUM_European_1950_mean, _INTERNATIONAL, {-251, -0.14192702, -87, -98, -121}},
    {DATUM_European_1979_mean, _INTERNATIONAL, {-251, -0.14192702, -86, -98, -119}},
    {DATUM_Ireland_1965, _MODIFIED_AIRY, {796.811, 0.11960023, 506, -122, 611}},
    {DATUM_Ordnance_Survey_of_Great_Britain_36, _AIRY, {573.604, 0.11960023, 375, -111, 431}},
    {DATUM_Rome_1940, _INTERNATIONAL, {-251, -0.14192702, -225, -65, 9}},
    {DATUM_Australian_Geodetic_1966, _AUSTRALIAN_NATIONAL, {-23, -0.00081204, -133, -48, 148}},
    {DATUM_Australian_Geodetic_1984, _AUSTRALIAN_NATIONAL, {-23, -0.00081204, -134, -48, 149}},
    {DATUM_Swiss_CH_1903, _BESSEL_1841, {739.845, 0.10037483, 674, 15, 405}},
    {DATUM_Bermuda_1957, _CLARKE_1866, {-69.4, -0.37264639, -73, 213, 296}},
    {DATUM_Cape_Canaveral_Mean, _CLARKE_1866, {-69.4, -0.37264639, -2, 151, 181}},
    {DATUM_Geodetic_Datum_1949, _INTERNATIONAL, {-251, -0.14192702, 84, -22, 209}},
    {DATUM_LC_5_Astro, _CLARKE_1866, {-69.4, -0.37264639, 42, 124, 147}},
    {DATUM_North_American_1927_Alaska, _CLARKE_1866, {-69.4, -0.37264639, -5, 135, 172}},
    {DATUM_North_American_1927_Bahamas, _CLARKE_1866, {-69.4, -0.37264639, -4, 154, 178}},
    {DATUM_North_American_1927_Canada_Mean, _CLARKE_1866, {-69.4, -0.37264639, -10, 158, 187}},
    {DATUM_North_American_1927_Canal_Zone, _CLARKE_1866, {-69.4, -0.37264639, 0, 125, 201}},
    {DATUM_North_American_1927_Carribean, _CLARKE_1866, {-69.4, -0.37264639, -3, 142, 183}},
    {DATUM_North_American_1927_Central_America, _CLARKE_1866, {-69.4, -0.37264639, 0, 125, 194}},
    {DATUM_North_American_1927_Cuba, _CLARKE_1866, {-69.4, -0.37264639, -9, 152, 178}},
    {DATUM_North_American_1927_Greenland, _CLARKE_1866, {-69.4, -0.37264639, 11, 114, 195}},
    {DATUM_North_American_1927_Mean, _CLARKE_1866, {-69.4, -0.37264639, -8, 160, 176}},
    {DATUM_North_American_1927_Mexico, _CLARKE_1866, {-69.4, -0.37264639, -12, 130, 190}},
    {DATUM_North_American_1927_San_Salvador, _CLARKE_1866, {-69.4, -0.37264639, 1, 140, 165}},
    {DATUM_North_American_1983, _GRS_1980, {0, -1.6e-07, 0, 0, 0}},
    {DATUM_Old_Hawaiian_Mean, _CLARKE_1866, {-69.4, -0.37264639, 61, -285, -181}},
    {DATUM_Puerto_Rico, _CLARKE_1866, {-69.4, -0.37264639, 11, 72, -101}},
    {DATUM_South_American_1969_Mean, _SOUTH_AMERICAN_1969, {-23, -0.00081204, -57, 1, -41}},
    {DATUM_Tokyo_Mean, _BESSEL_1841, {739.845, 0.10037483, -148, 507, 685}},
    {NO_MORE_DATUMS, _WGS_84, {0, 0, 0, 0, 0}},
};

// Carried with the datum in use; the shift itself works from the deltas and WGS 84 alone.
const ELLIPSOID_PARAM ellipsoid[] = {
    {_AIRY, {6377563.396, 0.00667054, 1.0 / 299.3249646}},
    {_MODIFIED_AIRY, {6377340, 0.00667054, 1.0 / 299.3249649}},
    {_AUSTRALIAN_NATIONAL, {6378160, 0.0069454, 1.0 / 298.25}},
    {_BESSEL_1841, {6377397.155, 0.006694541, 1.0 / 298.2499935}},
    {_BESSEL_1841_NAMBIA, {6377483.865, 0.00667437, 1.0 / 299.1528128}},
    {_CLARKE_1866, {6378206.4, 0.00676866, 1.0 / 294.9786982}},
    {_CLARKE_1880, {6378249.145, 0.00680351, 1.0 / 293.465}},
    {_EVEREST_INDIA_1830, {6377276.345, 0.00663785, 1.0 / 300.8017}},
    {_EVEREST_INDIA_1956, {6377309.613, 0.00663785, 1.0 / 300.8017}},
    {_EVEREST_MALAYSIA_1948, {6377304.063, 0.00663785, 1.0 / 300.8017}},
    {_EVEREST_MALAYSIA_1969, {6377295.664, 0.00663785, 1.0 / 300.8017}},
    {_EVEREST_BRUNEI, {6377298.556, 0.00663785, 1.0 / 300.8017}},
    {_EVEREST_PAKISTAN, {6377309.613, 0.00663785, 1.0 / 300.8017}},
    {_FISCHER_1960, {6378166, 0.006693422, 1.0 / 298.2999832}},
    {_MODIFIED_FISCHER_1960, {6378155, 0.00669342, 1.0 / 298.3}},
    {_FISCHER_1968, {6378150, 0.006693422, 1.0 / 298.2471821}},
    {_GRS_1967, {6378160, 0.006694605, 1.0 / 298.2471821}},
    {_GRS_1980, {6378137, 0.00669438, 1.0 / 298.2572221}},
    {_HELMERT_1906, {6378200, 0.006693422, 1.0 / 298.3}},
    {_HOUGH, {6378270, 0.00672267, 1.0 / 297}},
    {_INTERNATIONAL, {6378388, 0.00672267, 1.0 / 297}},
    {_KRASSOVSKY, {6378245, 0.006693422, 1.0 / 298.3}},
    {_SOUTH_AMERICAN_1969, {6378160, 0.006694542, 1.0 / 298.25}},
    {_WGS_60, {6378165, 0.006693422, 1.0 / 298.2999832}},
    {_WGS_66, {6378145, 0.006694542, 1.0 / 298.2499935}},
    {_WGS_72, {6378135, 0.006694318, 1.0 / 298.26}},
    {_WGS_84, {6378137, 0.00669437999013, 1.0 / 298.2572236}},
    {_NO_MORE_ELLIPSOIDS, {0, 0, 0}},
};

// These carry more correct digits than the constants of the same names in nv_const.h. The Mercator
// conversions depend on those other digits, so the two sets must not be merged.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// The table's da and df are differences from these two values, so changing either one would alter
// the local ellipsoid worked out for each shifted datum.
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 0.00335281066474748;

// Does not return null: the search stops at the NO_MORE_DATUMS row at the latest, so that row has
// to stay last. A datum without a row of its own, such as DATUM_Cyprus, gets the closing row and
// its zero deltas.
const GEODETIC_DATUM* pFindDatum(DATUM_PLANE dp) {
    const GEODETIC_DATUM* row = GeodeticDatum;
    while (row->datum != NO_MORE_DATUMS && row->datum != dp) row++;
    return row;
}

// Searched in the same way; an id that is not listed yields the closing row's all-zero spec. The
// pointer refers to the constant table, and vShift copies from it.
const ELLIPSOID_SPEC* pFindEllipsoid(ELLIPSOID id) {
    const ELLIPSOID_PARAM* row = ellipsoid;
    while (row->Id != _NO_MORE_ELLIPSOIDS && row->Id != id) row++;
    return &row->spec;
}

// sign -1 takes WGS 84 into the datum, +1 the datum into WGS 84.
void vShift(DATUM_PLANE dp, double dLatDeg, double dLonDeg, double* pLatDeg, double* pLonDeg, int sign) {
    // WGS 84 positions pass through bit for bit, without the rounding that the trip through
    // radians and back would add.
    if (dp == DATUM_WGS_84) {
        *pLatDeg = dLatDeg;
        *pLonDeg = dLonDeg;
        return;
    }
    const GEODETIC_DATUM* row = pFindDatum(dp);
    DATUM_INFO info;
    info.deltas = row->deltas;
    info.spec = *pFindEllipsoid(row->ellipsoid);

    // The altitude is taken as 0, on the ellipsoid, and the height change that comes back in
    // shift.dh is dropped.
    GEODETIC_POSITION in = {dLatDeg * kDegToRad, dLonDeg * kDegToRad, 0.0};
    POSITION_DELTAS shift;
    datum_Molodensky(&info, &in, &shift);

    // The Molodensky shift is defined from the datum to WGS 84. For the opposite way it is worked
    // out at the WGS 84 position and subtracted, so going there and back returns the start only
    // approximately. With DATUM_European_1950_mean at 0, 0 the shift is about -0.00109 degrees of
    // latitude and -0.00088 of longitude: sign +1 gives those values, sign -1 the same ones
    // positive.
    double lat = (in.lat + sign * shift.d_phi) * kRadToDeg;
    double lon = (in.lon + sign * shift.d_lambda) * kRadToDeg;
    // A shift near the date line can cross it: -180.0005 becomes 179.9995. Exactly -180 becomes
    // 180, so the meridian has one spelling. One turn is enough for an input that was itself
    // within 180 degrees.
    if (lon > 180.0)
        lon -= 360.0;
    else if (lon <= -180.0)
        lon += 360.0;
    *pLatDeg = lat;
    *pLonDeg = lon;
}

}  // namespace

// The position is passed by value, so the output pointers may refer to the variables it was read
// from.
void WGS84_2_Datum(double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg, DATUM_PLANE dp) {
    vShift(dp, WLatDeg, WLonDeg, pLatDeg, pLonDeg, -1);
}

void Datum_2_WGS84(DATUM_PLANE dp, double WLatDeg, double WLonDeg, double* pLatDeg, double* pLonDeg) {
    vShift(dp, WLatDeg, WLonDeg, pLatDeg, pLonDeg, +1);
}

// Works out the local ellipsoid from WGS 84 and the deltas and never reads pDatum->spec. The input
// has to be in the local datum and in radians.
void datum_Molodensky(const DATUM_INFO* pDatum, const GEODETIC_POSITION* pInput, POSITION_DELTAS* pOutput) {
    const ELLIPSOID_DELTAS& d = pDatum->deltas;
    // The deltas are WGS 84 minus local, so subtracting them gives the local axis and flattening.
    // For the international ellipsoid, a = 6378137 + 251 = 6378388 and f = 0.00335281 + 0.00001419
    // = 0.00336700, which is 1/297.
    double a = kWgs84A - d.da;
    double f = kWgs84F - d.df * 0.0001;
    double df = d.df * 0.0001;
    double e2 = (2.0 - f) * f;
    double b = (1.0 - f) * a;
    double h = pInput->alt;

    // The cosine of 90 degrees comes out near 6e-17 rather than 0, which is why the longitude step
    // below compares it with a small threshold instead of testing for zero.
    double sphi = std::sin(pInput->lat), cphi = std::cos(pInput->lat);
    double slam = std::sin(pInput->lon), clam = std::cos(pInput->lon);
    double w = 1.0 - e2 * sphi * sphi;
    // Radii of curvature at this latitude: rn across the meridian, rm along it. They turn metres
    // on the ground into angles; at the equator w is 1, so rn equals a.
    double rn = a / std::sqrt(w);
    double rm = a * (1.0 - e2) / std::pow(w, 1.5);

    // The numerator is a northward displacement in metres, made up of the move of the centre, the
    // change of axis and the change of flattening. Dividing by the meridian radius plus height
    // makes it radians.
    pOutput->d_phi = (-d.dx * sphi * clam - d.dy * sphi * slam + d.dz * cphi +
                      d.da * e2 * sphi * cphi * rn / a + df * (rm * a / b + rn * b / a) * sphi * cphi) /
                     (rm + h);
    // At a pole every longitude is the same place; there is no longitude shift to give.
    pOutput->d_lambda = std::fabs(cphi) < 1e-12 ? 0.0 : (-d.dx * slam + d.dy * clam) / ((rn + h) * cphi);
    pOutput->dh = d.dx * cphi * clam + d.dy * cphi * slam + d.dz * sphi - d.da * a / rn +
                  df * (b / a) * rn * sphi * sphi;
}
