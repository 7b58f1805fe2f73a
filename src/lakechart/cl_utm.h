#pragma once
// UTM and plane geometry of the lake chart library: conversions between degrees and UTM metres
// (a transverse Mercator series on an ellipsoid of the table in utm_series.h, the standard zone
// and latitude-band rules), with the hemisphere passed separately and a refined inverse; the
// distances, azimuths (radians counter-clockwise from east, as atan2 gives them) and new points of
// the trolling-motor code; and the per-cell correction of a card's grid correction file. The
// fishing-spot search has its own set (vyd_utm.h).

#include "lakechart/cl_types.h"
#include "lakechart/utm_series.h"

// Forward in ZoneNumber (the zone text names the position's own zone); the false northing is added
// when hemisphere is 0 or below. 0, or 1 without writing for an ellipsoid row outside 1 to 23.
int LLtoUTM(int ReferenceEllipsoid, double Lat, double Long, double* pUTMNorthing, double* pUTMEasting,
            int ZoneNumber, char* cUTMZoneActual, int hemisphere);
// Inverse (northern when NorthernHemisphere is above 0), refined by Newton steps on LLtoUTM until
// the position projects within 0.05 m (at most 8 steps). Nothing is written for an ellipsoid row
// outside 1 to 23.
void UTMtoLL(int ReferenceEllipsoid, double UTMNorthing, double UTMEasting, int iUTMZone,
             int NorthernHemisphere, double* pLat, double* pLong);
char UTMLetterDesignator(double Lat);
// WGS-84 in place: x (easting) becomes the longitude, y (northing) the latitude.
void ConvertUTMtoLatLon(DPOINT* point, int zone, int hemisphere);
// WGS-84 in place: x (longitude) becomes the easting, y (latitude) the northing; 0.
int ConvertLatLontoUTM(DPOINT* point, int zone, char* zoneText, int hemisphere);
// WGS-84 forward into zone: 0, with the position's own zone number in *zoneNumber; nonzero, writing
// nothing, for a latitude or longitude that is not finite, a latitude beyond 90, a zone outside 1 to
// 60 or a result that is not finite. unused is never written.
int Convert_Geodetic_To_UTM(double latitude, double longitude, int zone, int* zoneNumber, void* unused,
                            double* easting, double* northing, int hemisphere);
// Applies the correction of the cell holding the point (card folder QMKPath, "LLTRAN.txt") in
// place. Without reload the cell read last is used when it holds the point; the point stays as it
// is when no cell of the file holds it or the file cannot be used.
void ConvertUTMtoLatLon_grid(DPOINT* point, int reload);

// Rounded half away from zero (saturating).
int ININT(double x);
int iSign(const double* value);
// Angles into [0, 2 pi).
double BTWNTWOPI(double angle);
double LTWOPI(double angle);
double distpd(const DPOINT* a, const DPOINT* b);
double distp(int x1, int y1, int x2, int y2);
double LDIST(double x1, double y1, double x2, double y2);
double LGETAZ(double x1, double y1, double x2, double y2);
double getazm(CL_POINT from, CL_POINT to);
double getazmd(const DPOINT* from, const DPOINT* to);
int GetAZMInDegrees(const DPOINT* from, const DPOINT* to);
// a2 - a1 wrapped into [-pi, pi].
double DeltaAZ(const double* a1, const double* a2);
CL_POINT inewpt(CL_POINT p, double azimuth, double distance);
DPOINT* dnewpt(DPOINT* out, DPOINT p, double azimuth, double distance);
void CL_POINTtoDPOINT(DPOINT* out, CL_POINT p);
void DPOINTtoCL_POINT(CL_POINT* out, DPOINT p);
