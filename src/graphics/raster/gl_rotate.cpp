// Rotation context: the angle with its quadrant, reduced angle, integer sine and cosine and
// shear factors, and the rotation of points.

#include <cmath>

#include "graphics/raster/gp_gl.h"

namespace {

constexpr double kRadPerDeg = 0.017453292520882225;
constexpr double kTurnsPerDeg = 0.002777777777777778;

// (v + 512) / 1024 for v >= 0, (v - 512) / 1024 otherwise: rounding half away from zero.
SINT q(S64 v) {
    return (SINT)(v >= 0 ? (v + 512) / 1024 : (v - 512) / 1024);
}

// Folds the angle into (-180, 180] before choosing the quadrant, so 725 becomes 5, 270 becomes -90
// and -180 becomes 180.
void vSetAngle(GP_ROTCONTEXT* rc, double a) {
    if (a > 360) {
        a -= std::trunc(a * kTurnsPerDeg) * 360;
    } else if (a <= -180) {
        a += 360 + std::trunc(-a * kTurnsPerDeg) * 360;
    }
    if (a > 180) a -= 360;
    rc->AngleRad = a * kRadPerDeg;
    double reduced;
    if (a >= -45 && a < 45) {
        rc->Quadrant = 1;
        reduced = a;
    } else if (a >= 45 && a < 135) {
        rc->Quadrant = 2;
        reduced = a - 90;
    } else if (a >= -135 && a < -45) {
        rc->Quadrant = 4;
        reduced = a + 90;
    } else {
        rc->Quadrant = 3;
        // The reduced angle stays in [-45, 45): 170 gives -10 and -170 gives 10.
        reduced = a > 0 ? a - 180 : a + 180;
    }
    rc->AngleNorm = reduced * kRadPerDeg;
    rc->IntSinAngle = (SLONG)std::trunc(std::sin(rc->AngleRad) * 1024);
    rc->IntCosAngle = (SLONG)std::trunc(std::cos(rc->AngleRad) * 1024);
    // The shears use the reduced angle, which bounds them to 424 and 724 in magnitude, while sine
    // and cosine keep the full angle.
    rc->IntShearX = (SLONG)std::trunc(-std::tan(rc->AngleNorm / 2) * 1024);
    rc->IntShearY = (SLONG)std::trunc(std::sin(rc->AngleNorm) * 1024);
    // An angle that folds to zero, 360 included, clears the destination origin, so set that origin
    // after the angle.
    if (a == 0) rc->RotAreaDestOrg = {0, 0};
}

}  // namespace

UINT32 gr_ResetRotationContext(GP_ROTCONTEXT* rc) {
    *rc = GP_ROTCONTEXT{};
    // A zeroed context needs these two values to stand for angle 0; with a zero cosine every point
    // would rotate to (0, 0).
    rc->Quadrant = 1;
    rc->IntCosAngle = 1024;
    return GL_OK;
}

UINT32 gr_SetRotationAngle(GP_ROTCONTEXT* rc, DOUBLE degrees) {
    vSetAngle(rc, degrees);
    return GL_OK;
}

UINT32 gr_StepRotationAngle(GP_ROTCONTEXT* rc, DOUBLE degrees) {
    // The factor is the reciprocal of kRadPerDeg, so the stored angle returns to degrees before
    // the step is added.
    vSetAngle(rc, rc->AngleRad * 57.29577951 + degrees);
    return GL_OK;
}

UINT32 gr_SetCenterOfRotation(GP_ROTCONTEXT* rc, SINT x, SINT y) {
    rc->CenterX = x;
    rc->CenterY = y;
    return GL_OK;
}

UINT32 gr_SetRotationAreaSource(GP_ROTCONTEXT* rc, GRCONTEXTPTR gc) {
    rc->pSrcGC = gc;
    return GL_OK;
}

UINT32 gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT* rc, PIXELPOS org) {
    rc->RotAreaSrcOrg = org;
    return GL_OK;
}

UINT32 gr_SetRotationAreaDestOrg(GP_ROTCONTEXT* rc, PIXELPOS org) {
    rc->RotAreaDestOrg = org;
    return GL_OK;
}

UINT32 gr_SetRotationAreaDim(GP_ROTCONTEXT* rc, PIXELDIM dim) {
    // A width of 100 is stored as 99, and 0 as -1.
    rc->RotAreaDim = {dim.pw - 1, dim.ph - 1};
    return GL_OK;
}

UINT32 gr_RotatePoint(GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* xout, SINT* yout) {
    // The 64-bit factors widen the products. CenterX and CenterY are not applied: at 90 degrees
    // (10, 0) becomes (0, 10).
    const S64 s = rc->IntSinAngle, c = rc->IntCosAngle;
    *xout = q(x * c - y * s);
    *yout = q(x * s + y * c);
    return GL_OK;
}

UINT32 gr_PutStraightPoint(GP_ROTCONTEXT* rc, SINT x, SINT y, SINT* xout, SINT* yout) {
    // Flipping the sine's sign undoes gr_RotatePoint up to rounding: at 90 degrees (0, 10) returns
    // to (10, 0).
    const S64 s = rc->IntSinAngle, c = rc->IntCosAngle;
    *xout = q(x * c + y * s);
    *yout = q(y * c - x * s);
    return GL_OK;
}
