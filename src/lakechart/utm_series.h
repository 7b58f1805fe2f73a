#pragma once
// The transverse Mercator series and UTM grid rules that both sets of UTM routines share (the lake
// chart library's in cl_utm.h, the fishing-spot search's in vyd_utm.h), with the ellipsoid table.

struct Ellipsoid {
    int id;
    const char* ellipsoidName;
    double EquatorialRadius;
    double eccentricitySquared;
};

constexpr int UTM_ELLIPSOID_ROWS = 24;  // row 0 is a placeholder
constexpr int UTM_WGS84 = 23;
extern const Ellipsoid ellipsoid[UTM_ELLIPSOID_ROWS];

// Whether a row may be used: 1 to 23.
bool UTM_bEllipsoidRow(int row);
// The band letter of a latitude; 'Z' above 84, below -80 and for NaN.
char UTM_cBandLetter(double lat);
// The zone a position lies in, with the Norway and Svalbard exceptions.
int UTM_iNaturalZone(double lat, double lon);
// Forward series in the given zone; the false northing is added when south is set. Writes the
// zone text ("%d%c" of the natural zone and the band letter) when zoneText is given (8 bytes).
void UTM_vForward(int row, double lat, double lon, int zone, bool south, double* northing, double* easting,
                  char* zoneText);
// Closed-form inverse; lonOffset receives the longitude offset from the central meridian in degrees.
void UTM_vInverse(int row, double northing, double easting, int zone, bool south, double* lat, double* lon,
                  double* lonOffset);
// The inverse in two steps, for many points of one northing: what depends on the northing alone
// (the footpoint latitude and its terms), then each easting. The same results as UTM_vInverse.
struct UtmInverseRow {
    double longOrigin, ep2, phi1, cosPhi1, tanPhi1, N1, T1, C1, R1;
};
void UTM_vInverseNorthing(int row, double northing, int zone, bool south, UtmInverseRow* out);
void UTM_vInverseEasting(const UtmInverseRow& r, double easting, double* lat, double* lon, double* lonOffset);
