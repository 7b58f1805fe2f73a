/*
 * Converts between latitude/longitude and UTM metres with truncated power series, for an ellipsoid
 * picked by table row. The forward direction takes the zone from its caller and can write the
 * natural zone and band letter as text. The inverse is split: one call prepares the terms that
 * depend on the northing, a second applies an easting to them, and UTM_vInverse simply chains the
 * two. The conversions do not check the row, so callers must do that with UTM_bEllipsoidRow. The
 * functions share only the constant table.
 */
#include "lakechart/utm_series.h"

#include <stdio.h>

#include <cmath>

namespace {

// UTM's scale factor on the central meridian.
constexpr double k0 = 0.9996;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

}  // namespace

// Indexed directly by row, and each row's id from 1 on equals its index, so rows must not be
// moved. Radii are in metres. Row 0 has radius 0, which would make the inverse divide by zero.
const Ellipsoid ellipsoid[UTM_ELLIPSOID_ROWS] = {
    {-1, "Placeholder", 0, 0},
    {1, "Airy", 6377563, 0.00667054},
    {2, "Australian National", 6378160, 0.006694542},
    {3, "Bessel 1841", 6377397, 0.006674372},
    {4, "Bessel 1841 (Nambia) ", 6377484, 0.006674372},
    {5, "Clarke 1866", 6378206, 0.006768658},
    {6, "Clarke 1880", 6378249, 0.006803511},
    {7, "Everest", 6377276, 0.006637847},
    {8, "Fischer 1960 (Mercury) ", 6378166, 0.006693422},
    {9, "Fischer 1968", 6378150, 0.006693422},
    {10, "GRS 1967", 6378160, 0.006694605},
    {11, "GRS 1980", 6378137, 0.00669438},
    {12, "Helmert 1906", 6378200, 0.006693422},
    {13, "Hough", 6378270, 0.00672267},
    {14, "International", 6378388, 0.00672267},
    {15, "Krassovsky", 6378245, 0.006693422},
    {16, "Modified Airy", 6377340, 0.00667054},
    {17, "Modified Everest", 6377304, 0.006637847},
    {18, "Modified Fischer 1960", 6378155, 0.006693422},
    {19, "South American 1969", 6378160, 0.006694542},
    {20, "WGS 60", 6378165, 0.006693422},
    {21, "WGS 66", 6378145, 0.006694542},
    {22, "WGS-72", 6378135, 0.006694318},
    {23, "WGS-84", 6378137, 0.00669438},
};

bool UTM_bEllipsoidRow(int row) {
    return row >= 1 && row < UTM_ELLIPSOID_ROWS;
}

char UTM_cBandLetter(double lat) {
    // X is taken first because it spans 12 degrees, unlike the other bands.
    if (lat >= 72 && lat <= 84) return 'X';
    static const char kBands[] = "CDEFGHJKLMNPQRSTUVW";  // from -80 up, 8 degrees each
    // Latitude 45 gives 125 / 8 = 15.6, index 15, 'T'. The limit of 72 matters: it would give
    // index 19, one past the last letter.
    if (lat >= -80 && lat < 72) return kBands[(int)((lat + 80) / 8)];
    return 'Z';
}

// Takes off whole turns: 190 becomes -170, and 180 becomes -180, so that it falls into zone 1 and
// not 61.
static double normalisedLongitude(double lon) {
    return lon - 360 * std::trunc((lon + 180) / 360);
}

// Truncation that saturates, for longitudes far outside the circle.
static int truncated(double v) {
    // Converting NaN or an out-of-range double to int is undefined in C++. The upper limit leaves
    // room for the + 1 in UTM_iNaturalZone.
    if (!(v == v)) return 0;
    return v >= 2147483646.0 ? 2147483646 : v <= -2147483647.0 ? -2147483647 : (int)v;
}

int UTM_iNaturalZone(double lat, double lon) {
    const double l = normalisedLongitude(lon);
    // Longitude -93.2 gives 86.8 / 6 = 14.47, so zone 15.
    int zone = truncated((l + 180) / 6) + 1;
    // At 60 north, 5 east the plain rule gives 31; the Norway exception makes it 32.
    if (lat >= 56 && lat < 64 && l >= 3 && l < 12) zone = 32;
    // In the Svalbard band zones 32, 34 and 36 are not used; their neighbours are widened instead.
    if (lat >= 72 && lat < 84) {
        if (l >= 0 && l < 9)
            zone = 31;
        else if (l >= 9 && l < 21)
            zone = 33;
        else if (l >= 21 && l < 33)
            zone = 35;
        else if (l >= 33 && l < 42)
            zone = 37;
    }
    return zone;
}

// The position is projected into the zone given, even if it lies outside it, while zoneText names
// the natural zone; the two can differ.
void UTM_vForward(int row, double lat, double lon, int zone, bool south, double* northing, double* easting,
                  char* zoneText) {
    const double a = ellipsoid[row].EquatorialRadius;
    const double e2 = ellipsoid[row].eccentricitySquared;
    const double longTemp = normalisedLongitude(lon);
    if (zoneText) snprintf(zoneText, 8, "%d%c", UTM_iNaturalZone(lat, lon), UTM_cBandLetter(lat));

    // The central meridian: zone 15 gives 90 - 183 = -93.
    const double longOrigin = 6.0 * zone - 183;
    const double phi = lat * kDegToRad, lambda = longTemp * kDegToRad, lambda0 = longOrigin * kDegToRad;
    const double ep2 = e2 / (1 - e2);
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);
    const double N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = ep2 * cosPhi * cosPhi;
    // The longitude difference in radians, scaled by the cosine of the latitude. On the central
    // meridian it is 0, so the easting is exactly 500000.
    const double A = cosPhi * (lambda - lambda0);
    const double e4 = e2 * e2, e6 = e4 * e2;
    // Length of the meridian arc from the equator to the latitude; 0 at the equator and negative
    // south of it.
    const double M =
        a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
             (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
             (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
    const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    *easting =
        k0 * N * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) + 500000.0;
    *northing = k0 * (M + N * tanPhi *
                              (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                               (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720));
    // Keeps southern northings positive.
    if (south) *northing += 10000000.0;
}

void UTM_vInverseNorthing(int row, double northing, int zone, bool south, UtmInverseRow* out) {
    const double a = ellipsoid[row].EquatorialRadius;
    const double e2 = ellipsoid[row].eccentricitySquared;
    // south must be the same as in the forward call, or the northing is off by 10000000 m.
    const double y = south ? northing - 10000000.0 : northing;
    const double ep2 = e2 / (1 - e2);
    const double e1 = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
    const double e4 = e2 * e2, e6 = e4 * e2;
    const double M = y / k0;
    const double mu = M / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
    // The footpoint latitude: the one on the central meridian with this northing. The easting step
    // corrects it for the distance from that meridian.
    const double phi1 = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * std::sin(2 * mu) +
                        (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * std::sin(4 * mu) +
                        (151 * e1 * e1 * e1 / 96) * std::sin(6 * mu);
    const double sinPhi1 = std::sin(phi1), cosPhi1 = std::cos(phi1), tanPhi1 = std::tan(phi1);
    out->longOrigin = 6.0 * zone - 183;
    out->ep2 = ep2;
    out->phi1 = phi1;
    out->cosPhi1 = cosPhi1;
    out->tanPhi1 = tanPhi1;
    out->N1 = a / std::sqrt(1 - e2 * sinPhi1 * sinPhi1);
    out->T1 = tanPhi1 * tanPhi1;
    out->C1 = ep2 * cosPhi1 * cosPhi1;
    out->R1 = a * (1 - e2) / std::pow(1 - e2 * sinPhi1 * sinPhi1, 1.5);
}

void UTM_vInverseEasting(const UtmInverseRow& r, double easting, double* lat, double* lon, double* lonOffset) {
    // Removes the false easting; x is negative west of the central meridian.
    const double x = easting - 500000.0;
    const double ep2 = r.ep2, phi1 = r.phi1, cosPhi1 = r.cosPhi1, tanPhi1 = r.tanPhi1;
    const double N1 = r.N1, T1 = r.T1, C1 = r.C1, R1 = r.R1;
    const double D = x / (N1 * k0);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    *lat = (phi1 - (N1 * tanPhi1 / R1) *
                       (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                        (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720)) *
           kRadToDeg;
    const double offset = (D - (1 + 2 * T1 + C1) * D3 / 6 +
                           (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
                          cosPhi1 * kRadToDeg;
    *lon = r.longOrigin + offset;
    // lonOffset may be null.
    if (lonOffset) *lonOffset = offset;
}

void UTM_vInverse(int row, double northing, double easting, int zone, bool south, double* lat, double* lon,
                  double* lonOffset) {
    UtmInverseRow r;
    UTM_vInverseNorthing(row, northing, zone, south, &r);
    UTM_vInverseEasting(r, easting, lat, lon, lonOffset);
}
