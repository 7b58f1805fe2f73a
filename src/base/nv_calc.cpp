// Rhumb-line bearings and distances in the Mercator plane, midpoints, polar offsets, time and fuel.

#include <climits>
#include <cmath>
#include <cstdlib>

#include "base/gp_navig.h"
#include "base/nv_const.h"

using namespace nv;

namespace {

// Latitudes are checked before longitudes.
ERRORCODE eCheckPositions(const POSITION* p1, const POSITION* p2) {
    if (!bWithin(p1->lat, kMaxLatitude) || !bWithin(p2->lat, kMaxLatitude)) return NV_ERR_LATITUDE;
    if (!bWithin(p1->lon, kMaxLongitude) || !bWithin(p2->lon, kMaxLongitude)) return NV_ERR_LONGITUDE;
    return NV_SUCCESS;
}

// Tests the same limits as eCheckOrigin, but as one yes or no, since nv_RouteAngle reports a
// single code for any bad point.
bool bPointInPlane(const POINT* p) {
    return p->y >= -NV_MAX_Y_BEARING && p->y <= NV_MAX_Y_BEARING && p->x >= -NV_MAX_X && p->x <= NV_MAX_X;
}

// Limits shared by the functions that start from a Mercator point.
ERRORCODE eCheckOrigin(const POINT* p) {
    if (p->y > NV_MAX_Y_BEARING || p->y < -NV_MAX_Y_BEARING) return NV_ERR_LATITUDE;
    if (p->x > NV_MAX_X || p->x < -NV_MAX_X) return NV_ERR_LONGITUDE;
    return NV_SUCCESS;
}

}  // namespace

ERRORCODE nv_MiddlePosition(const POSITION* pPos1, const POSITION* pPos2, POSITION* pMiddle) {
    ERRORCODE status = eCheckPositions(pPos1, pPos2);
    if (status != NV_SUCCESS) return status;

    double lon1 = pPos1->lon, lon2 = pPos2->lon;
    double lon;
    // Two longitudes on the same side can be averaged directly. On opposite sides the sum of their
    // sizes shows which way round is shorter: 170 and -170 add up to 340, so they are averaged as
    // 170 and 190, giving 180 instead of 0.
    if ((lon1 > kEpsilon && lon2 > kEpsilon) || (lon1 < kEpsilon && lon2 < kEpsilon)) {
        lon = (lon1 + lon2) * 0.5;
    } else if (std::fabs(lon1) + std::fabs(lon2) > 180.0) {
        // The short way across the antimeridian.
        lon = nv_Coangle((nv_RoundTo360(lon1) + nv_RoundTo360(lon2)) * 0.5);
    } else {
        lon = (lon1 + lon2) * 0.5;
    }
    // Written only after the longitude is worked out, so pMiddle may be one of the input
    // positions.
    pMiddle->lat = (pPos1->lat + pPos2->lat) * 0.5;
    pMiddle->lon = lon;
    return NV_SUCCESS;
}

// Averages in degrees, not metres, because Mercator y does not grow evenly with latitude. Failure
// is not reported: pMiddle simply keeps its old value, so a caller has to set it beforehand.
void nv_MiddleMMPosition(const POINT* pPoint1, const POINT* pPoint2, POINT* pMiddle) {
    POSITION pos1, pos2, mid;
    if (nv_MeterToDegr(pPoint1, &pos1) != NV_SUCCESS) return;
    if (nv_MeterToDegr(pPoint2, &pos2) != NV_SUCCESS) return;
    if (nv_MiddlePosition(&pos1, &pos2, &mid) != NV_SUCCESS) return;
    POINT result;
    if (nv_DegrToMeter(&mid, &result) != NV_SUCCESS) return;
    *pMiddle = result;
}

ERRORCODE nv_RouteAngle(const POINT* pFrom, const POINT* pTo, double* pdBearing) {
    if (!bPointInPlane(pFrom) || !bPointInPlane(pTo)) {
        *pdBearing = 0.0;
        return NV_ERR_POINT;
    }
    // Both points are within the plane, so the difference fits a S32. More than half the circle
    // means the other way round is shorter: from x 20000000 to -20000000 dx is -40000000, which
    // becomes 76600, a short step east.
    S32 dx = pTo->x - pFrom->x;
    if (std::abs(dx) > NV_MAX_X)
        dx = dx < 0 ? NV_FULL_CIRCLE_X - std::abs(dx) : std::abs(dx) - NV_FULL_CIRCLE_X;
    S32 dy = pTo->y - pFrom->y;
    double fdx = dx, fdy = dy;

    // Handled before the division below, which a zero dy would break.
    if (std::fabs(fdy) < kEpsilon) {
        if (std::fabs(fdx) < kEpsilon) {
            *pdBearing = 0.0;
            return NV_WARN_SAME_POINT;
        }
        *pdBearing = fdx > kEpsilon ? 90.0 : 270.0;
        return NV_SUCCESS;
    }
    // A rhumb line is straight in the Mercator plane, so its bearing follows from dx / dy. atan
    // covers only -90 to 90 degrees: dx 1, dy -1 gives -45 and needs a half turn to reach 135,
    // while dx -1, dy 1 gives -45 and needs a full turn to reach 315.
    double a = std::atan(fdx / fdy);
    if (fdy < kEpsilon)
        a += kPi;
    else if (a < kEpsilon)
        a += kTwoPi;
    *pdBearing = nv_RoundTo360(a * kRadToDeg);
    return NV_SUCCESS;
}

ERRORCODE nv_GeoRouteAngle(const POSITION* pFrom, const POSITION* pTo, double* pdBearing) {
    POINT from, to;
    ERRORCODE status = nv_DegrToMeter(pFrom, &from);
    if (status == NV_SUCCESS) status = nv_DegrToMeter(pTo, &to);
    if (status != NV_SUCCESS) {
        *pdBearing = 0.0;
        return status;
    }
    return nv_RouteAngle(&from, &to, pdBearing);
}

// dCourse has to be the rhumb-line bearing between the two positions, since the distance is
// derived from it and one coordinate difference.
ERRORCODE nv_CalcDistance(const POSITION* pFrom, const POSITION* pTo, double dCourse, double* pdDistance) {
    ERRORCODE status = eCheckPositions(pFrom, pTo);
    if (status != NV_SUCCESS) {
        *pdDistance = 0.0;
        return status;
    }
    if (!bWithin(dCourse, 360.0)) {
        *pdDistance = 0.0;
        return NV_ERR_ANGLE;
    }
    // The left side is the angle between the course and due east or west: 6 for a course of 84, 4
    // for 86. Away from that axis a degree of latitude is 60 miles, so half a degree on course 60
    // is 30 / 0.5 = 60 miles.
    if (std::fabs(std::fabs(dCourse - 180.0) - 90.0) > 5.0) {
        *pdDistance = std::fabs((pTo->lat - pFrom->lat) * 60.0 / std::cos(dCourse * kDegToRad));
    } else {
        // Near east or west the latitude difference says nothing: use the departure.
        double c = std::cos((pFrom->lat + pTo->lat) * kHalfDegToRad);
        // Brings the difference to the short way round: from 179 to -179 is 181 - 179 = 2 degrees.
        // At latitude 60 on course 90 that makes 2 * 60 * 0.5 = 60 miles.
        double dlon = std::fmod(nv_RoundTo360(pTo->lon) - nv_RoundTo360(pFrom->lon), 360.0);
        if (dlon > 180.0)
            dlon -= 360.0;
        else if (dlon < -180.0)
            dlon += 360.0;
        *pdDistance = std::fabs(dlon * 60.0 / std::sin(dCourse * kDegToRad) * c);
    }
    return NV_SUCCESS;
}

ERRORCODE nv_CalcRngBrg(const POINT* pFrom, const POINT* pTo, double dVariation, POLAR* pPolar) {
    if (!bWithin(dVariation, 360.0)) return NV_ERR_ANGLE;
    double bearing;
    ERRORCODE status = nv_RouteAngle(pFrom, pTo, &bearing);
    // Tests for success in the wide sense, so the same-point warning passes. Coinciding points
    // then give range 0 and NV_SUCCESS. On any error return pPolar is left unwritten.
    if (!NV_bSucceeded(status)) return status;
    POSITION from, to;
    if ((status = nv_MeterToDegr(pFrom, &from)) != NV_SUCCESS) return status;
    if ((status = nv_MeterToDegr(pTo, &to)) != NV_SUCCESS) return status;
    double range;
    if ((status = nv_CalcDistance(&from, &to, bearing, &range)) != NV_SUCCESS) return status;
    // The variation comes off only after the range was computed from the unchanged bearing. fmod
    // keeps the sign: 5 - 10 gives -5, which becomes 355.
    double b = std::fmod(bearing - dVariation, 360.0);
    if (b < 0.0) b += 360.0;
    pPolar->Range = range;
    pPolar->Bearing = b;
    return NV_SUCCESS;
}

ERRORCODE nv_PolarToGeographic(POINT origin, POLAR polar, POINT* pPoint) {
    ERRORCODE status = eCheckOrigin(&origin);
    if (status != NV_SUCCESS) return status;
    if (!bWithin(polar.Bearing, 360.0)) return NV_ERR_ANGLE;
    // Written as a negated range test so that NaN is refused too.
    if (!(polar.Range >= 0.0 && polar.Range <= kMaxDistance)) return NV_ERR_DISTANCE;
    POSITION pos0;
    if ((status = nv_MeterToDegr(&origin, &pos0)) != NV_SUCCESS) return status;

    int quadrant = (int)std::fabs(polar.Bearing * kOneNinetieth);
    // A bearing of exactly 360 is north, the same as 0.
    if (quadrant > 3) quadrant = 0;
    // The angle from the east-west axis, which is why sine gives the latitude part and cosine the
    // longitude part. Bearing 120 with range 60 is quadrant 1, a = 30 degrees and d = 1 degree:
    // half a degree south, and 0.866 east before the latitude scaling.
    double a = std::fabs(std::fabs(polar.Bearing - 180.0) - 90.0) * kDegToRad;
    double d = polar.Range * kOneSixtieth;

    double dlat = std::sin(a) * d;
    POSITION pos;
    pos.lat = (quadrant == 0 || quadrant == 3) ? pos0.lat + dlat : pos0.lat - dlat;
    // Needs pos.lat already set: the scaling uses the mean latitude of both ends, as
    // nv_CalcDistance does for courses near east or west.
    double dlon = std::cos(a) * d / std::cos((pos.lat + pos0.lat) * kHalfDegToRad);
    pos.lon = nv_Coangle(quadrant <= 1 ? pos0.lon + dlon : pos0.lon - dlon);
    return nv_DegrToMeter(&pos, pPoint);
}

ERRORCODE nv_CenteredSquare(POINT centre, double dHalfSide, POINT* pLowerLeft, POINT* pUpperRight) {
    ERRORCODE status = eCheckOrigin(&centre);
    if (status != NV_SUCCESS) return status;
    if (!(dHalfSide >= 0.0 && dHalfSide <= kMaxDistance)) return NV_ERR_DISTANCE;
    POSITION pos0;
    if ((status = nv_MeterToDegr(&centre, &pos0)) != NV_SUCCESS) return status;
    double d = dHalfSide / 60.0;
    // The half side in miles becomes degrees, 30 giving 0.5, applied to latitude and longitude
    // alike. Around the antimeridian the lower left corner can have the larger x.
    POSITION corner = {pos0.lat - d, nv_Coangle(pos0.lon - d)};
    status = nv_DegrToMeter(&corner, pLowerLeft);
    // Only the top bit counts as success here. The second conversion can still fail after the
    // first, so use the corners only when the returned status is a success.
    if ((status & 0x80000000u) == 0) return status;
    corner = {pos0.lat + d, nv_Coangle(pos0.lon + d)};
    return nv_DegrToMeter(&corner, pUpperRight);
}

ERRORCODE nv_CalcTimeToGo(const double* pdDistance, double dSpeed, TIME_TO_GO_HMS* pTime) {
    // Cleared first so that every early return leaves a time of zero.
    pTime->Hours = 0;
    pTime->Minutes = 0;
    pTime->Seconds = 0;
    // Infinities are refused like NaN: their quotient can be NaN, which no integer holds.
    if (!(std::fabs(dSpeed) >= 0.1) || !std::isfinite(dSpeed)) return NV_WARN_SPEED_LOW;
    double distance = *pdDistance;
    if (!(distance >= 0.0) || !std::isfinite(distance)) return NV_ERR_DISTANCE;
    if (!(distance > kEpsilon)) return NV_SUCCESS;

    double t = distance / std::fabs(dSpeed);
    // Beyond the hours a S32 holds the figure means nothing; keep it from overflowing.
    if (t >= (double)INT_MAX) t = (double)INT_MAX;
    // Each part is cut, not rounded: 10 miles at 4 knots is 2.5, giving 2 hours, 30 minutes, 0
    // seconds.
    double hours = std::trunc(t);
    double minutes = std::trunc((t - hours) * 60.0);
    double seconds = std::trunc(((t - hours) * 60.0 - minutes) * 60.0);
    S32 h = (S32)hours;
    S32 m = (S32)minutes;
    S32 s = (S32)seconds;
    if (s > 59) {
        s = 0;
        m++;
    }
    // The carry keeps minutes below 60, and the guard keeps h from overflowing. At the cap t is a
    // whole number, so minutes and seconds are zero anyway.
    if (m > 59 && h < INT_MAX) {
        m = 0;
        h++;
    }
    pTime->Hours = h;
    pTime->Minutes = (U8)m;
    pTime->Seconds = (U8)s;
    // A distance over the limit still delivers its time; the warning only accompanies it.
    return distance > kMaxDistance ? NV_WARN_DIST_HIGH : NV_SUCCESS;
}

ERRORCODE nv_DieselConsumption(double dDistance, double dSpeed, double dRate, double* pdFuel) {
    if (!(dDistance >= 0.0)) {
        *pdFuel = 0.0;
        return NV_ERR_DISTANCE;
    }
    ERRORCODE status = NV_SUCCESS;
    // Speed is tested before the rate, so a standing boat with a bad rate reports low speed. The
    // sign of the speed is ignored.
    if (!(std::fabs(dSpeed) >= kEpsilon)) {
        // Without way on there is no fuel per distance; report the warning with no figure.
        *pdFuel = 0.0;
        status = NV_WARN_SPEED_LOW;
    } else if (dRate < kEpsilon) {
        *pdFuel = 0.0;
        return NV_ERR_RATE;
    } else {
        *pdFuel = std::floor(0.5 + dRate * 0.19 * dDistance / std::fabs(dSpeed));
    }
    // An excessive distance takes precedence over the low-speed warning.
    return dDistance > kMaxDistance ? NV_WARN_DIST_HIGH : status;
}

// Rounds the logarithm to the nearest whole exponent: 5 has 2.32 and gives 2, while 6 has 2.58 and
// gives 3. Values below 1 give 0, just as 1 does, and still return success.
ERRORCODE nv_ExpOfTwo(S32 s32Value, S32* ps32Exponent) {
    *ps32Exponent = s32Value < 1 ? 0 : (S32)std::floor(0.5 + std::log((double)s32Value) * kInverseLn2);
    return NV_SUCCESS;
}
