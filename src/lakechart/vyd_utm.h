#pragma once
// The fishing-spot search's own UTM routines. They share the series and tables of the lake chart
// library's set (cl_utm.h) but choose the hemisphere differently, have no refined inverse, and
// read a zone of 0 as Web Mercator pixels of level 20; namespace Vyd keeps the two sets apart.

#include "lakechart/utm_series.h"

namespace Vyd {

struct Dbl_Point {
    double x;
    double y;
};

// Forward in ZoneNumber; the false northing is added when Lat is below 0. 0, or 1 without writing
// for an ellipsoid row outside 1 to 23.
int LLtoUTM(int ReferenceEllipsoid, double Lat, double Long, double* pUTMNorthing, double* pUTMEasting,
            int ZoneNumber, char* cUTMZoneActual);
// Closed-form inverse; northern unless NorthernHemisphere is 0.
void UTMtoLL(int ReferenceEllipsoid, double UTMNorthing, double UTMEasting, int iUTMZone,
             int NorthernHemisphere, double* pLat, double* pLong);
char UTMLetterDesignator(double Lat);
// WGS-84 inverse: zone above 0 northern, below 0 the southern zone of the same number, 0 Web Mercator
// pixels of level 20 (y counted from the north edge).
void ConvertUTMtoLatLonDouble(double dUtmX, double dUtmY, double* pdLat, double* pdLong, int iUTMZone);
// ConvertUTMtoLatLonDouble in two steps for the points of one northing, with the same results; not
// for zone 0.
void ConvertUTMNorthing(double dUtmY, int iUTMZone, UtmInverseRow* pRow);
void ConvertUTMEasting(const UtmInverseRow& row, double dUtmX, double* pdLat, double* pdLong);
// WGS-84 forward in zone abs(iUTMZone); nothing for zone 0.
void ConvertLatLontoUtmDouble(double dLat, double dLong, int iUTMZone, double* pdUtmX, double* pdUtmY);
// In place: x becomes the longitude, y the latitude.
void ConvertUTMtoLatLon(Dbl_Point* pPoint, int iUTMZone);
// Pixel (x, y counted from the south edge) of a Web Mercator map of 256 x 2^levelOfDetail pixels.
void PixelXYToLatLongd(double pixelX, double pixelY, unsigned levelOfDetail, double* latitude,
                       double* longitude);

}  // namespace Vyd
