/*
 * Converts between degrees and UTM metres on top of UTM_vForward and UTM_vInverse, and supplies
 * plane distances, azimuths and new points. UTMtoLL takes the inverse series as a first guess and
 * corrects it by projecting forward through LLtoUTM. ConvertUTMtoLatLon_grid applies a linear
 * correction from a card file instead and keeps the last cell read in file-wide variables, so its
 * result can depend on earlier calls. Azimuths between two points go through LGETAZ, and results
 * in whole units are rounded by ININT.
 */
#include "lakechart/cl_utm.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/types.h>

#include <cmath>

#include "lakechart/cl_malloc.h"
#include "lakechart/db_file.h"
#include "lakechart/qmk_setup.h"

namespace {

constexpr double kTwoPi = 2 * M_PI;
constexpr int kRefineSteps = 8;
// Spacing of the finite differences in UTMtoLL, about 111 m of latitude.
constexpr double kRefineStep = 0.001;  // degrees
constexpr double kRefineLimit = 0.05;  // metres
constexpr int kGridHeaderBytes = 100;
constexpr int kGridMaxRecord = 4096;

// The cell of the grid correction file read last.
double xMin, yMin, xMax, yMax, BASX, BASY, A1, B1, C1, A2, B2, C2;
int haveInit = 0;

bool inCachedCell(const DPOINT* p) {
    return xMin <= p->x && p->x <= xMax && yMin <= p->y && p->y <= yMax;
}

void applyCachedCell(DPOINT* p) {
    // Both offsets are taken before p->x is overwritten. B1 and B2 scale a coordinate's own axis,
    // C1 and C2 the other one, hence the swapped order in the second row.
    const double dx = p->x - BASX, dy = p->y - BASY;
    p->x = A1 + B1 * dx + C1 * dy;
    p->y = A2 + C2 * dx + B2 * dy;
}

// Loads the cell of the point from the file; false when the file has none that can be read.
bool loadCell(const DPOINT* p) {
    char path[300];
    snprintf(path, sizeof path, "%sLLTRAN.txt", QMKPath);
    FILE* f = db_fopen(path, "rb");
    if (!f) return false;
    char header[kGridHeaderBytes + 1];
    const int got = db_fread(header, 0, kGridHeaderBytes, f);
    // At most 98 of the 100 header bytes are parsed. A failed read leaves an empty string, which
    // sscanf then rejects.
    header[got > 98 ? 98 : got > 0 ? got : 0] = '\0';
    int n = 0, length = 0;
    double dx = 0, dy = 0, x0 = 0, y0 = 0;
    bool ok = sscanf(header, "%i %i %lf %lf %lf %lf", &n, &length, &dx, &dy, &x0, &y0) == 6 && length > 0 &&
              length <= kGridMaxRecord;
    double row = 0, col = 0;
    if (ok) {
        // With y0 = 40, dy = 0.5 and y = 41.2 the quotient 2.4 gives row 2. A zero dy or dx yields
        // infinity or NaN, which the isfinite tests below refuse.
        row = std::trunc((p->y - y0) / dy);
        col = std::trunc((p->x - x0) / dx);
        // A column from n on would read a cell of the next row.
        ok = std::isfinite(row) && std::isfinite(col) && row >= 0 && row <= n && col >= 0 && col < n;
    }
    char* record = nullptr;
    int count = 0;
    // Far beyond any file: the offset would not fit 64 bits.
    ok = ok && kGridHeaderBytes + (row * n + col) * length < 4e18;
    if (ok) {
        // Records of fixed length follow the header row by row: with n = 10 and length = 80, row 2
        // and column 3 start at 100 + 23 * 80 = 1940.
        const off_t offset = (off_t)kGridHeaderBytes + ((off_t)row * n + (off_t)col) * length;
        record = static_cast<char*>(cl_malloc((size_t)length + 1));
        ok = record && fseeko(f, offset, SEEK_SET) == 0 && (count = db_fread(record, 0, length, f)) > 0;
    }
    double v[13];
    if (ok) {
        record[count] = '\0';
        // Skips the first two bytes of the record; twelve numbers are enough, the thirteenth may
        // be absent.
        ok = sscanf(record + (count >= 2 ? 2 : count), "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                    &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11],
                    &v[12]) >= 12;
    }
    // The cached cell is replaced only after the whole record has parsed, so a failed load keeps
    // the previous cell usable.
    if (ok) {
        xMin = v[0], yMin = v[1], xMax = v[2], yMax = v[3], BASX = v[4], BASY = v[5];
        A1 = v[6], B1 = v[7], C1 = v[8], A2 = v[9], B2 = v[10], C2 = v[11];
        haveInit = 1;
    }
    // Reached on success and failure alike, so the record and the file are released either way.
    if (record) cl_free(record);
    db_fclose(f);
    return ok;
}

}  // namespace

int LLtoUTM(int ReferenceEllipsoid, double Lat, double Long, double* pUTMNorthing, double* pUTMEasting,
            int ZoneNumber, char* cUTMZoneActual, int hemisphere) {
    if (!UTM_bEllipsoidRow(ReferenceEllipsoid)) return 1;
    UTM_vForward(ReferenceEllipsoid, Lat, Long, ZoneNumber, hemisphere <= 0, pUTMNorthing, pUTMEasting,
                 cUTMZoneActual);
    return 0;
}

void UTMtoLL(int ReferenceEllipsoid, double UTMNorthing, double UTMEasting, int iUTMZone,
             int NorthernHemisphere, double* pLat, double* pLong) {
    if (!UTM_bEllipsoidRow(ReferenceEllipsoid)) return;
    const bool north = NorthernHemisphere > 0;
    double lat, lon, offset;
    UTM_vInverse(ReferenceEllipsoid, UTMNorthing, UTMEasting, iUTMZone, !north, &lat, &lon, &offset);
    // Central meridian of the zone in degrees: zone 17 gives -81.
    const double longOrigin = 6.0 * iUTMZone - 183;
    if (offset > 70 || offset < -70) {
        // The series is meaningless this far out: start from the central meridian instead.
        lat = NorthernHemisphere != 0 ? 60 : -60;
        lon = longOrigin;
    } else if ((north && lat < -45) || (!north && lat > 45) || lat > 90) {
        *pLat = lat;
        *pLong = lon;
        return;
    }
    // A first guess off the globe is returned without refinement.
    if (lat < -90 || lon > 180 || lon < -180) {
        *pLat = lat;
        *pLong = lon;
        return;
    }
    char text[8];
    for (int i = 0; i < kRefineSteps; i++) {
        double n0, e0, n1, e1, n2, e2;
        LLtoUTM(ReferenceEllipsoid, lat, lon, &n0, &e0, iUTMZone, text, NorthernHemisphere);
        const double dN = UTMNorthing - n0, dE = UTMEasting - e0;
        if (std::sqrt(dE * dE + dN * dN) < kRefineLimit) break;
        // Projects two neighbours, one a step north and one a step east, to measure how northing
        // and easting react to latitude and longitude.
        LLtoUTM(ReferenceEllipsoid, lat + kRefineStep, lon, &n1, &e1, iUTMZone, text, NorthernHemisphere);
        LLtoUTM(ReferenceEllipsoid, lat, lon + kRefineStep, &n2, &e2, iUTMZone, text, NorthernHemisphere);
        const double det = (n1 - n0) * (e2 - e0) - (n2 - n0) * (e1 - e0);
        // The two directions are not independent here; stopping avoids the division and keeps the
        // last estimate.
        if (det == 0) break;
        // Cramer's rule for the two unknown moves, counted in steps of kRefineStep: a solution of
        // 0.5 changes the latitude by 0.0005 degrees.
        lat += kRefineStep * (dN * (e2 - e0) - dE * (n2 - n0)) / det;
        lon += kRefineStep * (dE * (n1 - n0) - dN * (e1 - e0)) / det;
        // The limits keep an overshooting step from leaving the range in which the next round
        // projects.
        lat = lat < -90 ? -90 : lat > 90 ? 90 : lat;
        lon = lon < longOrigin - 90 ? longOrigin - 90 : lon > longOrigin + 90 ? longOrigin + 90 : lon;
    }
    *pLat = lat;
    *pLong = lon;
}

char UTMLetterDesignator(double Lat) {
    return UTM_cBandLetter(Lat);
}

void ConvertUTMtoLatLon(DPOINT* point, int zone, int hemisphere) {
    double lat = 0, lon = 0;
    UTMtoLL(UTM_WGS84, point->y, point->x, zone, hemisphere, &lat, &lon);
    point->x = lon;
    point->y = lat;
}

int ConvertLatLontoUTM(DPOINT* point, int zone, char* zoneText, int hemisphere) {
    double northing, easting;
    LLtoUTM(UTM_WGS84, point->y, point->x, &northing, &easting, zone, zoneText, hemisphere);
    point->x = easting;
    point->y = northing;
    return 0;
}

int Convert_Geodetic_To_UTM(double latitude, double longitude, int zone, int* zoneNumber, void*,
                            double* easting, double* northing, int hemisphere) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90 || zone < 1 ||
        zone > 60)
        return 1;
    // Receives the zone text, of which atoi reads the leading digits: 17T gives 17.
    char text[8];
    double n, e;
    LLtoUTM(UTM_WGS84, latitude, longitude, &n, &e, zone, text, hemisphere);
    if (!std::isfinite(n) || !std::isfinite(e)) return 1;
    *zoneNumber = atoi(text);
    *easting = e;
    *northing = n;
    return 0;
}

void ConvertUTMtoLatLon_grid(DPOINT* point, int reload) {
    if (!reload) {
        // Before a first successful load there is no cell to test, so the point stays unchanged; a
        // call with reload set has to come first.
        if (!haveInit) return;
        if (inCachedCell(point)) {
            applyCachedCell(point);
            return;
        }
    }
    // One reload at most: a record that does not hold the point leaves it as it is.
    if (loadCell(point) && inCachedCell(point)) applyCachedCell(point);
}

int ININT(double x) {
    // The half takes the sign of x because the conversion truncates: -2.5 becomes -3, 2.4 becomes
    // 2.
    return CL_iTrunc(x < 0 ? x - 0.5 : x + 0.5);
}

int iSign(const double* value) {
    return *value < 0 ? -1 : 1;
}

double BTWNTWOPI(double angle) {
    // fmod keeps the sign of the angle, so a turn is added: -7 gives -0.717, then 5.566. Zero and
    // NaN fail both comparisons and are returned as they are.
    if (angle < 0) return std::fmod(angle, kTwoPi) + kTwoPi;
    if (angle > 0) return std::fmod(angle, kTwoPi);
    return angle;
}

double LTWOPI(double angle) {
    return BTWNTWOPI(angle);
}

double distpd(const DPOINT* a, const DPOINT* b) {
    return LDIST(a->x, a->y, b->x, b->y);
}

double distp(int x1, int y1, int x2, int y2) {
    return LDIST(x1, y1, x2, y2);
}

double LDIST(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double LGETAZ(double x1, double y1, double x2, double y2) {
    // atan2 reports due south as -pi/2; the wrap turns it into 3 pi/2.
    return BTWNTWOPI(std::atan2(y2 - y1, x2 - x1));
}

double getazm(CL_POINT from, CL_POINT to) {
    return LGETAZ(from.x, from.y, to.x, to.y);
}

double getazmd(const DPOINT* from, const DPOINT* to) {
    return LGETAZ(from->x, from->y, to->x, to->y);
}

int GetAZMInDegrees(const DPOINT* from, const DPOINT* to) {
    return ININT(getazmd(from, to) * 57.29577951308232);
}

double DeltaAZ(const double* a1, const double* a2) {
    // One correction is enough for angles within [0, 2 pi): from 6.2 to 0.1 the difference -6.1
    // becomes about 0.18.
    double d = *a2 - *a1;
    if (d < -M_PI) d += kTwoPi;
    if (d > M_PI) d -= kTwoPi;
    return d;
}

CL_POINT inewpt(CL_POINT p, double azimuth, double distance) {
    // Rounds both coordinates, so chained steps gather rounding error; dnewpt keeps the fractions.
    return {ININT(p.x + std::cos(azimuth) * distance), ININT(p.y + std::sin(azimuth) * distance)};
}

DPOINT* dnewpt(DPOINT* out, DPOINT p, double azimuth, double distance) {
    // p is a copy, so out may point to the same variable the caller passed as p.
    out->x = p.x + std::cos(azimuth) * distance;
    out->y = p.y + std::sin(azimuth) * distance;
    return out;
}

void CL_POINTtoDPOINT(DPOINT* out, CL_POINT p) {
    out->x = p.x;
    out->y = p.y;
}

void DPOINTtoCL_POINT(CL_POINT* out, DPOINT p) {
    out->x = ININT(p.x);
    out->y = ININT(p.y);
}
