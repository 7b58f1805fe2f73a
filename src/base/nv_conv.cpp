// Conversions between Mercator metres, degrees and sexagesimal angles; angle and unit helpers.

#include <cmath>

#include "base/gp_navig.h"
#include "base/nv_const.h"

using namespace nv;

// Latitude is settled first: a refused latitude returns with x untouched, while a refused
// longitude still leaves a valid y and sets x to 0.
ERRORCODE nv_DegrToMeter(const POSITION* pPos, POINT* pPoint) {
    if (!bWithin(pPos->lat, kMaxLatitude)) {
        pPoint->y = 0;
        return NV_ERR_LATITUDE;
    }
    double y = pPos->lat * kDegToRad;
    // The factor turns the geodetic latitude into the geocentric one, then the next line applies
    // the spherical Mercator formula ln tan(pi/4 + lat/2). nv_MeterToDegr undoes the two steps in
    // reverse order.
    y = std::atan(std::tan(y) * kLatFactor);
    y = std::log(std::tan((y + kHalfPi) * 0.5)) * kEarthRadius;
    // Round half to even, as the stored points were made.
    pPoint->y = (S32)std::nearbyint(y);

    if (!bWithin(pPos->lon, kMaxLongitude)) {
        pPoint->x = 0;
        return NV_ERR_LONGITUDE;
    }
    double x = std::nearbyint(pPos->lon * kMetersPerDegreeLon);
    // nv_MeterToDegr refuses an x beyond NV_MAX_X, so the rounded value is held inside the range
    // that converts back.
    if (x > NV_MAX_X) x = NV_MAX_X;
    if (x < -NV_MAX_X) x = -NV_MAX_X;
    pPoint->x = (S32)x;
    return NV_SUCCESS;
}

ERRORCODE nv_MeterToDegr(const POINT* pPoint, POSITION* pPos) {
    if (pPoint->y > NV_MAX_Y_INVERSE || pPoint->y < -NV_MAX_Y_INVERSE) {
        pPos->lat = 0.0;
        return NV_ERR_LATITUDE;
    }
    // kHalfPi is rounded up at its ninth decimal, so the formula below would give about -1.2e-8
    // degrees here instead of exactly 0.
    if (pPoint->y == 0) {
        pPos->lat = 0.0;
    } else {
        double t = std::atan(std::exp(pPoint->y * kInverseEarthRadius));
        pPos->lat = std::atan(std::tan(t + t - kHalfPi) * kInverseLatFactor) * kRadToDeg;
    }

    if (pPoint->x > NV_MAX_X || pPoint->x < -NV_MAX_X) {
        pPos->lon = 0.0;
        return NV_ERR_LONGITUDE;
    }
    double lon = pPoint->x * kDegreesLonPerMeter;
    // 180 degrees is 20038296.88 m, so an x rounded to 20038297 would come back as about
    // 180.000001, which nv_DegrToMeter refuses.
    if (lon > kMaxLongitude) lon = kMaxLongitude;
    if (lon < -kMaxLongitude) lon = -kMaxLongitude;
    pPos->lon = lon;
    return NV_SUCCESS;
}

ERRORCODE nv_GeographicToMeters(POINT* pPoint, const DMS_POSITION* pDms) {
    // Written as a negated "less than" so that NaN is refused too. Degrees are left to the range
    // check in nv_DegrToMeter.
    if (!(std::fabs(pDms->LatMin) < 60.0) || !(std::fabs(pDms->LatSec) < 60.0)) return NV_ERR_LATITUDE;
    if (!(std::fabs(pDms->LonMin) < 60.0) || !(std::fabs(pDms->LonSec) < 60.0)) return NV_ERR_LONGITUDE;
    POSITION pos;
    // The parts are added with their own signs: -10 degrees and -30 minutes make -10.5, but -10
    // and +30 make -9.5.
    pos.lat = pDms->LatSec * kOne3600th + pDms->LatMin * kOneSixtieth + pDms->LatDeg;
    pos.lon = pDms->LonSec * kOne3600th + pDms->LonMin * kOneSixtieth + pDms->LonDeg;
    return nv_DegrToMeter(&pos, pPoint);
}

namespace {

// Whole degrees and decimal minutes; seconds stay 0.
void vSplitAngle(double dAngle, double* pdDeg, double* pdMin, double* pdSec) {
    double deg;
    // modf gives both parts the sign of the angle, so -10.5 becomes -10 degrees and -30 minutes,
    // the form nv_GeographicToMeters adds up again.
    double frac = std::modf(dAngle, &deg);
    double min = frac * 60.0;
    if (min >= 60.0) {
        min = 0.0;
        deg += 1.0;
    } else if (min <= -60.0) {
        min = 0.0;
        deg -= 1.0;
    }
    *pdDeg = deg;
    *pdMin = min;
    *pdSec = 0.0;
}

}  // namespace

ERRORCODE nv_MetersToGeographic(const POINT* pPoint, DMS_POSITION* pDms) {
    POSITION pos;
    ERRORCODE status = nv_MeterToDegr(pPoint, &pos);
    // On failure pDms keeps its old contents, even if only the longitude was refused.
    if (status != NV_SUCCESS) return status;
    vSplitAngle(pos.lat, &pDms->LatDeg, &pDms->LatMin, &pDms->LatSec);
    vSplitAngle(pos.lon, &pDms->LonDeg, &pDms->LonMin, &pDms->LonSec);
    return NV_SUCCESS;
}

ERRORCODE nv_SessToDecm(S32 s32Degrees, S32 s32Minutes, S32 s32Seconds, double* pdDecimal) {
    // Magnitudes in 64 bits so that the most negative integer is refused rather than overflowing.
    S64 deg = s32Degrees, min = s32Minutes, sec = s32Seconds;
    // One negative part makes the whole angle negative: (-10, 30, 0) gives -10.5 and (0, -30, 0)
    // gives -0.5.
    bool negative = deg < 0 || min < 0 || sec < 0;
    if (negative) {
        deg = deg < 0 ? -deg : deg;
        min = min < 0 ? -min : min;
        sec = sec < 0 ? -sec : sec;
    }
    // A full turn is accepted only as exactly 360 0 0.
    if (deg > 360 || min > 59 || sec > 59 || (deg == 360 && (min != 0 || sec != 0))) {
        *pdDecimal = 0.0;
        return NV_ERR_ANGLE;
    }
    double value = (double)sec * kOne3600th + (double)min * kOneSixtieth + (double)deg;
    *pdDecimal = negative ? -value : value;
    return NV_SUCCESS;
}

double nv_RoundTo360(double dAngle) {
    // fmod keeps the sign of its argument: -450 leaves -90, which the next line turns into 270.
    double a = std::fmod(dAngle, 360.0);
    if (a < 0.0) a += 360.0;
    return a;
}

double nv_Coangle(double dAngle) {
    double a = std::fmod(dAngle, 360.0);
    // 270 becomes -90 and -190 becomes 170; 180 and -180 both stay as they are.
    if (a > 180.0)
        a -= 360.0;
    else if (a < -180.0)
        a += 360.0;
    return a;
}

double nv_MagHead(double dHeading, double dVariation) {
    return nv_RoundTo360(dHeading - dVariation);
}

double nv_TrueHead(double dHeading, double dVariation) {
    return nv_RoundTo360(dHeading + dVariation);
}

S32 nv_AllAround(S32 s32X) {
    // Widened before negating, since the most negative S32 has no positive counterpart in 32 bits.
    S64 a = s32X < 0 ? -(S64)s32X : (S64)s32X;
    if (a >= NV_FULL_CIRCLE_X) {
        if (a <= 2 * (S64)NV_FULL_CIRCLE_X - 1)
            a -= NV_FULL_CIRCLE_X;
        else
            a %= NV_FULL_CIRCLE_X;
    }
    // A negative x counts back from the full circle: -100 gives NV_FULL_CIRCLE_X - 100.
    return (S32)(s32X < 0 ? NV_FULL_CIRCLE_X - a : a);
}

double nv_FeetMeters(double dValue, int nToMeters) {
    return nToMeters ? dValue * 0.3048000000012192 : dValue * 3.280839895;
}

double nv_FathomsMeters(double dValue, int nToMeters) {
    return nToMeters ? dValue * 1.8280867578532185 : dValue * 0.54701999;
}

double nv_NMilesKilometers(double dValue, int nToNMiles) {
    // Unlike the flag of the feet and fathom helpers, a nonzero value here converts away from the
    // metric unit.
    return nToNMiles ? dValue * 0.5398780945933315 : dValue * 1.8522700032;
}

double nv_NMilesTMiles(double dValue, int nToNMiles) {
    return nToNMiles ? dValue * 0.8686663045037588 : dValue * 1.1511900425;
}

double nv_LitersGallons(double dValue, int nToGallons) {
    return nToGallons ? dValue * 0.26420009458363386 : dValue * 3.78501;
}
