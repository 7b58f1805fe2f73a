// Apparent wind from the true wind and the boat's own motion.

#include <cmath>

#include "base/gp_navig.h"
#include "base/nv_const.h"

using namespace nv;

ERRORCODE nv_CalcAppWind(double dRelAngle, double dWindSpeed, double dHeading, double dBoatSpeed,
                         double* pdAppSpeed, double* pdAppAngle, double* pdAppDirection) {
    // Speeds and a heading that are not numbers give nothing to compute with.
    const bool speedsFinite = std::isfinite(dWindSpeed) && std::isfinite(dBoatSpeed);
    if (!speedsFinite || !std::isfinite(dHeading)) {
        *pdAppSpeed = 0.0;
        *pdAppAngle = 0.0;
        *pdAppDirection = 0.0;
        return speedsFinite ? NV_ERR_ANGLE : NV_ERR_DISTANCE;
    }
    // Whole degrees, -179 to 180; an angle no integer holds counts as dead ahead.
    S32 e = std::fabs(dRelAngle) < 2147483647.0 ? (S32)dRelAngle : 0;
    if (e > 180) e -= 360;

    if (dWindSpeed < kEpsilon) {
        *pdAppSpeed = dBoatSpeed;
        *pdAppAngle = 0.0;
        *pdAppDirection = dHeading;
    } else if (!(dBoatSpeed > kEpsilon)) {
        *pdAppSpeed = dWindSpeed;
        *pdAppAngle = e;
        *pdAppDirection = std::fmod(dHeading + 360.0 + e, 360.0);
    } else {
        double x = dBoatSpeed + std::cos(e * kDegToRad) * dWindSpeed;
        double y = std::sin(e * kDegToRad) * dWindSpeed;
        *pdAppSpeed = std::sqrt(x * x + y * y);
        double angle = e;
        if (x > kEpsilon) {
            // With the wind from ahead atan already gives the side; no half-turn correction, which
            // would turn a wind within a degree of the bow into one from astern.
            angle = (S32)(std::atan(y / x) * kRadToDeg);
        }
        *pdAppAngle = angle;
        *pdAppDirection = std::fmod(dHeading + 360.0 + angle, 360.0);
    }
    return NV_SUCCESS;
}
