/*
 * Converts between latitude and longitude and UTM on WGS-84, and reads zone 0 as Web Mercator
 * pixels. The Convert functions split a signed zone into a number and a hemisphere and leave the
 * projection to the shared UTM series. LLtoUTM and UTMtoLL check the ellipsoid row first, because
 * it comes from their caller. ConvertUTMNorthing has to fill a row before ConvertUTMEasting reads
 * it.
 */
#include "lakechart/vyd_utm.h"

#include <limits.h>

#include <cmath>
#include <cstdlib>

namespace Vyd {

namespace {

constexpr double kMercatorSpan = 268435456.0;  // 2^28: pixels of level 20

// abs(INT_MIN) has no int result, so that zone becomes INT_MAX.
int zoneNumber(int zone) {
    return zone == INT_MIN ? INT_MAX : std::abs(zone);
}

double clip(double v, double lo, double hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

int LLtoUTM(int ReferenceEllipsoid, double Lat, double Long, double* pUTMNorthing, double* pUTMEasting,
            int ZoneNumber, char* cUTMZoneActual) {
    if (!UTM_bEllipsoidRow(ReferenceEllipsoid)) return 1;
    UTM_vForward(ReferenceEllipsoid, Lat, Long, ZoneNumber, Lat < 0, pUTMNorthing, pUTMEasting,
                 cUTMZoneActual);
    return 0;
}

void UTMtoLL(int ReferenceEllipsoid, double UTMNorthing, double UTMEasting, int iUTMZone,
             int NorthernHemisphere, double* pLat, double* pLong) {
    if (!UTM_bEllipsoidRow(ReferenceEllipsoid)) return;
    UTM_vInverse(ReferenceEllipsoid, UTMNorthing, UTMEasting, iUTMZone, NorthernHemisphere == 0, pLat, pLong,
                 nullptr);
}

char UTMLetterDesignator(double Lat) {
    return UTM_cBandLetter(Lat);
}

void ConvertUTMtoLatLonDouble(double dUtmX, double dUtmY, double* pdLat, double* pdLong, int iUTMZone) {
    if (iUTMZone == 0) {
        double x = dUtmX;
        // fmod keeps the sign of x, so one span is added first: -10 becomes 268435446, across the
        // date line.
        if (x < 0) x += kMercatorSpan;
        x = std::fmod(x, kMercatorSpan);
        PixelXYToLatLongd(x, kMercatorSpan - dUtmY, 20, pdLat, pdLong);
        return;
    }
    UTMtoLL(UTM_WGS84, dUtmY, dUtmX, zoneNumber(iUTMZone), iUTMZone > 0 ? 1 : 0, pdLat, pdLong);
}

void ConvertUTMNorthing(double dUtmY, int iUTMZone, UtmInverseRow* pRow) {
    UTM_vInverseNorthing(UTM_WGS84, dUtmY, zoneNumber(iUTMZone), iUTMZone < 0, pRow);
}

void ConvertUTMEasting(const UtmInverseRow& row, double dUtmX, double* pdLat, double* pdLong) {
    UTM_vInverseEasting(row, dUtmX, pdLat, pdLong, nullptr);
}

void ConvertLatLontoUtmDouble(double dLat, double dLong, int iUTMZone, double* pdUtmX, double* pdUtmY) {
    // Zone 0 leaves both outputs unwritten. The sign of any other zone is dropped here, as LLtoUTM
    // takes the hemisphere from dLat.
    if (iUTMZone == 0) return;
    char text[8];
    LLtoUTM(UTM_WGS84, dLat, dLong, pdUtmY, pdUtmX, zoneNumber(iUTMZone), text);
}

void ConvertUTMtoLatLon(Dbl_Point* pPoint, int iUTMZone) {
    double lat = 0, lon = 0;
    ConvertUTMtoLatLonDouble(pPoint->x, pPoint->y, &lat, &lon, iUTMZone);
    pPoint->x = lon;
    pPoint->y = lat;
}

void PixelXYToLatLongd(double pixelX, double pixelY, unsigned levelOfDetail, double* latitude,
                       double* longitude) {
    // The cap keeps the cast in range and the size finite: 256 x 2^1000 is 2^1008.
    const double size = std::ldexp(256.0, (int)(levelOfDetail > 1000 ? 1000 : levelOfDetail));
    const double x = clip(pixelX, 0, size - 1);
    const double y = clip(size - pixelY - 1, 0, size - 1);
    *latitude = 90 - 360 / M_PI * std::atan(std::exp((y / size - 0.5) * 2 * M_PI));
    *longitude = (x / size - 0.5) * 360;
}

}  // namespace Vyd
