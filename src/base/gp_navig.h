#pragma once
// Navigation maths of the vector chart kit: the earth model of every stored position.
// Positions are POINTs of Mercator metres on the kit's own sphere; bearings are rhumb lines.
// No state, no locks: callable from any task.

#include "graphics/g_types.h"
#include "runtime/types.h"

// Kit status word: success when any of the top four bits is set.
typedef U32 ERRORCODE;

#define NV_SUCCESS ((ERRORCODE)0x80000000u)
#define NV_WARN_SPEED_LOW ((ERRORCODE)0x10002001u)
#define NV_WARN_DIST_HIGH ((ERRORCODE)0x10002002u)
#define NV_WARN_SAME_POINT ((ERRORCODE)0x10002007u)
#define NV_ERR_LATITUDE ((ERRORCODE)0x2001u)
#define NV_ERR_LONGITUDE ((ERRORCODE)0x2002u)
#define NV_ERR_POINT ((ERRORCODE)0x2003u)
#define NV_ERR_DISTANCE ((ERRORCODE)0x2004u)
#define NV_ERR_ANGLE ((ERRORCODE)0x2005u)
#define NV_ERR_RATE ((ERRORCODE)0x2006u)

inline bool NV_bSucceeded(ERRORCODE status) {
    return (status & 0xF0000000u) != 0;
}

// Degrees, north and east positive.
typedef struct {
    double lat;
    double lon;
} POSITION;

// Range in nautical miles, bearing in degrees clockwise from true north.
typedef struct {
    double Range;
    double Bearing;
} POLAR;

// Minutes and seconds carry the sign of their degrees.
typedef struct {
    double LatDeg;
    double LatMin;
    double LatSec;
    double LonDeg;
    double LonMin;
    double LonSec;
} DMS_POSITION;

typedef struct {
    S32 Hours;
    U8 Minutes;
    U8 Seconds;
} TIME_TO_GO_HMS;

// Limits of the Mercator plane.
constexpr S32 NV_MAX_X = 20038300;
constexpr S32 NV_FULL_CIRCLE_X = 40076600;
constexpr S32 NV_MAX_Y_INVERSE = 15433198;
constexpr S32 NV_MAX_Y_BEARING = 15433199;

// nv_conv
ERRORCODE nv_DegrToMeter(const POSITION* pPos, POINT* pPoint);
ERRORCODE nv_MeterToDegr(const POINT* pPoint, POSITION* pPos);
ERRORCODE nv_GeographicToMeters(POINT* pPoint, const DMS_POSITION* pDms);
ERRORCODE nv_MetersToGeographic(const POINT* pPoint, DMS_POSITION* pDms);
ERRORCODE nv_SessToDecm(S32 s32Degrees, S32 s32Minutes, S32 s32Seconds, double* pdDecimal);
double nv_RoundTo360(double dAngle);
double nv_Coangle(double dAngle);
double nv_MagHead(double dHeading, double dVariation);
double nv_TrueHead(double dHeading, double dVariation);
S32 nv_AllAround(S32 s32X);
double nv_FeetMeters(double dValue, int nToMeters);
double nv_FathomsMeters(double dValue, int nToMeters);
double nv_NMilesKilometers(double dValue, int nToNMiles);
double nv_NMilesTMiles(double dValue, int nToNMiles);
double nv_LitersGallons(double dValue, int nToGallons);

// nv_calc
ERRORCODE nv_MiddlePosition(const POSITION* pPos1, const POSITION* pPos2, POSITION* pMiddle);
void nv_MiddleMMPosition(const POINT* pPoint1, const POINT* pPoint2, POINT* pMiddle);
ERRORCODE nv_RouteAngle(const POINT* pFrom, const POINT* pTo, double* pdBearing);
ERRORCODE nv_GeoRouteAngle(const POSITION* pFrom, const POSITION* pTo, double* pdBearing);
ERRORCODE nv_CalcDistance(const POSITION* pFrom, const POSITION* pTo, double dCourse, double* pdDistance);
ERRORCODE nv_CalcRngBrg(const POINT* pFrom, const POINT* pTo, double dVariation, POLAR* pPolar);
ERRORCODE nv_PolarToGeographic(POINT origin, POLAR polar, POINT* pPoint);
ERRORCODE nv_CenteredSquare(POINT centre, double dHalfSide, POINT* pLowerLeft, POINT* pUpperRight);
ERRORCODE nv_CalcTimeToGo(const double* pdDistance, double dSpeed, TIME_TO_GO_HMS* pTime);
ERRORCODE nv_DieselConsumption(double dDistance, double dSpeed, double dRate, double* pdFuel);
ERRORCODE nv_ExpOfTwo(S32 s32Value, S32* ps32Exponent);

// nv_distn
ERRORCODE nv_DistCorrection(double dLatitude, double* pdFactor);

// nv_appwd
ERRORCODE nv_CalcAppWind(double dRelAngle, double dWindSpeed, double dHeading, double dBoatSpeed,
                         double* pdAppSpeed, double* pdAppAngle, double* pdAppDirection);
