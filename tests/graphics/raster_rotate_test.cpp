/*
 * Checks the rotation context of the raster code: setting or stepping an angle derives its
 * quadrant, reduced angle and integer factors, which the point functions then use. Each test
 * resets its own context first, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "graphics/raster/gp_gl.h"

namespace {

TEST(RasterRotation, AnglesAreNormalisedIntoQuadrants) {
    struct Case {
        double angle;
        int quadrant;
        double rad, norm;  // degrees
        // Sine and cosine scaled by 1024 and truncated toward zero: cos 30 gives 886.8, kept as
        // 886.
        SLONG sin, cos;
    } const cases[] = {
        {360, 1, 0, 0, 0, 1024},     {720, 1, 0, 0, 0, 1024},           {-360, 1, 0, 0, 0, 1024},
        {-180, 3, 180, 0, 0, -1024}, {190, 3, -170, 10, -177, -1008},   {90, 2, 90, 0, 1024, 0},
        {30, 1, 30, 30, 512, 886},   {-100, 4, -100, -10, -1008, -177}, {45, 2, 45, -45, 724, 724},
    };
    for (const Case& k : cases) {
        GP_ROTCONTEXT rc;
        gr_ResetRotationContext(&rc);
        gr_SetRotationAngle(&rc, k.angle);
        SCOPED_TRACE(k.angle);
        EXPECT_EQ(rc.Quadrant, k.quadrant);
        EXPECT_NEAR(rc.AngleRad * 57.29577951308232, k.rad, 1e-6);
        EXPECT_NEAR(rc.AngleNorm * 57.29577951308232, k.norm, 1e-6);
        EXPECT_EQ(rc.IntSinAngle, k.sin);
        EXPECT_EQ(rc.IntCosAngle, k.cos);
    }
}

TEST(RasterRotation, ShearFactorsOfTheReducedAngle) {
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    gr_SetRotationAngle(&rc, 100);  // quadrant 2, reduced 10 degrees
    // -tan(5°) * 1024 = -89.6, cut to -89; the Y shear is the sine of 10 degrees.
    EXPECT_EQ(rc.IntShearX, -89);
    EXPECT_EQ(rc.IntShearY, 177);
    // 100 - 110 = -10, back in quadrant 1.
    gr_StepRotationAngle(&rc, -110);
    EXPECT_EQ(rc.Quadrant, 1);
    EXPECT_EQ(rc.IntSinAngle, -177);
}

TEST(RasterRotation, PointsRotateAndComeBack) {
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    gr_SetRotationAngle(&rc, 30);
    SINT x, y;
    gr_RotatePoint(&rc, 100, 0, &x, &y);
    // 100 * 886 / 1024 = 86.5, rounded to 87.
    EXPECT_EQ(x, 87);
    EXPECT_EQ(y, 50);
    gr_PutStraightPoint(&rc, 87, 50, &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    gr_RotatePoint(&rc, -100, 0, &x, &y);
    EXPECT_EQ(x, -87) << "rounded half away from zero";
    EXPECT_EQ(y, -50);
    // The product with 886 exceeds 32 bits, so it needs a wider intermediate.
    gr_RotatePoint(&rc, 2000000000, 0, &x, &y);
    EXPECT_EQ(x, 1730468750);
}

TEST(RasterRotation, ZeroAngleClearsTheDestinationOrigin) {
    GP_ROTCONTEXT rc;
    gr_ResetRotationContext(&rc);
    gr_SetRotationAreaDestOrg(&rc, PIXELPOS{5, 6});
    gr_SetRotationAngle(&rc, 10);
    EXPECT_EQ(rc.RotAreaDestOrg.px, 5);
    // Only the zero angle drops the origin; 10 degrees kept it.
    gr_SetRotationAngle(&rc, 0);
    EXPECT_EQ(rc.RotAreaDestOrg.px, 0);
    EXPECT_EQ(rc.RotAreaDestOrg.py, 0);
    gr_SetRotationAreaDim(&rc, PIXELDIM{800, 480});
    // The dimensions are held as last indices, one less than the size given.
    EXPECT_EQ(rc.RotAreaDim.pw, 799);
    EXPECT_EQ(rc.RotAreaDim.ph, 479);
}

}  // namespace
