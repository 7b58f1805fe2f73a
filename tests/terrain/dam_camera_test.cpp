// The camera: angle tables, field of view, view direction and frustum planes, box tests and the
// visible tiles of a dataset.

#include <math.h>

#include <algorithm>
#include <set>

#include "dam_fixture.h"
#include "terrain/dam_camera.h"

namespace {

using dam_test::DamLib;
namespace dam = tessix_test::dam;

class DamCameraTest : public DamLib {
protected:
    void SetUp() override {
        DamLib::SetUp();
        InitCosSinTables();
        DamCamera_DamCamera(&gDamCamera);
    }
};

TEST(DamCameraTables, AngleTablesAtTheQuarters) {
    InitCosSinTables();
    struct {
        const S32* table;
        int i;
        S32 value;
    } cases[] = {{cosTable, 0, 64},   {sinTable, 0, 0},  {sinTable, 128, 64}, {cosTable, 128, 0},
                 {cosTable, 256, -64}, {sinTable, 384, -64}, {cosTable, 43, 55}, {sinTable, 43, 32},
                 {cosTable, 21, 62},  {sinTable, 21, 16}};
    for (const auto& c : cases) EXPECT_EQ(c.table[c.i], c.value) << c.i;
}

TEST_F(DamCameraTest, FieldOfView) {
    struct {
        float h, v;
        S32 width;
        S32 halfH, halfV;
        bool changes;
    } cases[] = {
        {170, 60, 800, 43, 21, false},       {60, 170, 800, 43, 21, false}, {0, 60, 800, 43, 21, false},
        {NAN, 60, 800, 43, 21, false},       {160, 160, 800, 114, 114, true}, {90, 45, 640, 64, 32, true},
        {1e-30f, 60, 0x7fffffff, 43, 21, false},  // the distance has no eighths: kept
    };
    for (const auto& c : cases) {
        DamCamera_DamCamera(&gDamCamera);
        SetFieldOfViewParams(c.h, c.v, c.width);
        EXPECT_EQ(gDamCamera.halfFovH, c.halfH) << c.h;
        EXPECT_EQ(gDamCamera.halfFovV, c.halfV) << c.h;
        S32 expected = c.changes ? FIX((float)c.width / tanf(c.h * 0.008726646f)) : 4800;
        EXPECT_EQ(gDamCamera.projectionDistance, expected) << c.h;
    }
    // 800 / tan 80° = 141.06 units, in eighths.
    SetFieldOfViewParams(160, 160, 800);
    EXPECT_EQ(gDamCamera.projectionDistance, 1128);
}

TEST_F(DamCameraTest, ViewDirectionAndPlanes) {
    struct {
        float x, y, z;
        S32 d[3];
        S32 planes[4][3];
    } cases[] = {
        // Straight down: R = (-64, 0), U = (0, -64, 0).
        {0, 0, -1, {0, 0, -64}, {{13, 0, 8}, {-14, 0, 8}, {0, -16, 4}, {0, 15, 4}}},
        {0, 0, 2, {0, 0, 64}, {{13, 0, -8}, {-14, 0, -8}, {0, 15, -4}, {0, -16, -4}}},
        // Level, looking north: R = (64, 0), U = (0, 0, 64).
        {0, 5, 0, {0, 64, 0}, {{-14, -8, 0}, {13, -8, 0}, {0, -4, 15}, {0, -4, -16}}},
    };
    for (const auto& c : cases) {
        DamCamera_SetViewDirection(&gDamCamera, c.x, c.y, c.z);
        for (int k = 0; k < 3; k++) EXPECT_EQ(gDamCamera.viewDirection[k], c.d[k]) << c.z;
        for (int p = 0; p < 4; p++)
            for (int k = 0; k < 3; k++) EXPECT_EQ(gDamCamera.plane[p][k], c.planes[p][k]) << c.z << " plane " << p;
    }
    // Not finite: nothing changes.
    S32 before[4][3];
    memcpy(before, gDamCamera.plane, sizeof before);
    DamCamera_SetViewDirection(&gDamCamera, NAN, 0, -1);
    DamCamera_SetViewDirection(&gDamCamera, 0, INFINITY, -1);
    EXPECT_EQ(memcmp(before, gDamCamera.plane, sizeof before), 0);
    EXPECT_EQ(gDamCamera.viewDirection[1], 64);
}

TEST_F(DamCameraTest, SettersKeepTheOldValueForValuesWithoutEighths) {
    SetCameraPos(10.5f, -2.25f, 100);
    S32 x, y, z;
    GetCameraPos_Fix(&x, &y, &z);
    EXPECT_EQ(x, 84);
    EXPECT_EQ(y, -18);
    EXPECT_EQ(z, 800);
    SetCameraPos(NAN, 0, 0);
    SetCameraPos(0, 1e30f, 0);
    GetCameraPos_Fix(&x, &y, &z);
    EXPECT_EQ(x, 84);
    EXPECT_EQ(y, -18);
    SetScreenError(10);
    EXPECT_EQ(gDamCamera.screenError, 80);
    EXPECT_EQ(GetScreenError(), 10.0f);
    SetScreenError(INFINITY);
    EXPECT_EQ(gDamCamera.screenError, 80);
    SetVerticalExageration(0.05f);
    EXPECT_EQ(gDamCamera.verticalExaggeration, 8);
    EXPECT_EQ(GetVerticalExageration(), 1.0f);
    SetVerticalExageration(3);
    EXPECT_EQ(gDamCamera.verticalExaggeration, 24);
    SetVerticalExageration(NAN);
    EXPECT_EQ(gDamCamera.verticalExaggeration, 24);
    SetLightDir(0, 0, 0);
    EXPECT_EQ(gDamCamera.lightDirection[0], 0.0f);
    EXPECT_EQ(gDamCamera.lightDirection[2], 0.0f);
    SetLightDir(0, 0, 2);
    EXPECT_EQ(gDamCamera.lightDirection[2], 1.0f);
}

TEST_F(DamCameraTest, BoxTests) {
    const S32 centre[3] = {1000, 0, 0};
    // After construction the planes are 0: only the sizes and the distance count. δ = (1000, 0,
    // -2000): 3000 units of Manhattan distance less R >> 6 = 910 >> 6 = 14.
    struct {
        S32 hx, hy, hz, maxDistance, visible;
    } cases[] = {{10, 10, 0, 0, 1},    {0, 10, 0, 0, 0},    {10, 0, 0, 0, 0},    {10, 10, 0, 2986, 1},
                 {10, 10, 0, 2985, 0}, {10, 10, 0, -5, 1}, {-10, 10, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DamCamera_BoxIsInViewFrustum(&gDamCamera, centre, c.hx, c.hy, c.hz, c.maxDistance), c.visible)
            << c.hx << " " << c.hy << " " << c.maxDistance;

    // Looking straight down from 8000 eighths with 160 degrees each way.
    SetFieldOfViewParams(160, 160, 800);
    SetCameraPos_Fix(0, 0, 8000);
    DamCamera_SetViewDirection(&gDamCamera, 0, 0, -1);
    struct {
        S32 c[3];
        S32 h;
        S32 visible;
    } views[] = {
        {{0, 0, 0}, 8, 1},
        {{40000, 0, 0}, 8, 1},           // 80 degrees out is just inside
        {{70000, 0, 0}, 8, 0},           // beyond the side plane
        {{0, 0, 9000}, 8, 0},            // above the camera
        {{-2000000000, 0, 0}, 8, 0},     // far out: no 32-bit wrap brings it back
        {{0, 0, -2000000000}, 8, 1},     // far below
    };
    for (const auto& v : views)
        EXPECT_EQ(DamCamera_BoxIsInViewFrustum(&gDamCamera, v.c, v.h, v.h, 0, 0), v.visible) << v.c[0] << " " << v.c[2];
    // A camera far off: δ needs 33 bits.
    SetCameraPos_Fix(2000000000, 0, 8000);
    const S32 west[3] = {-2000000000, 0, 0};
    EXPECT_EQ(DamCamera_BoxIsInViewFrustum(&gDamCamera, west, 8, 8, 0, 0), 0);
    // A tall narrow box: hz² ÷ hx overflows 32 bits in the radius.
    const S32 below[3] = {0, 0, 0};
    SetCameraPos_Fix(0, 0, 8000);
    EXPECT_EQ(DamCamera_BoxIsInViewFrustum(&gDamCamera, below, 1, 1, 100000, 0), 1);
}

// Which tiles a camera sees, with and without supertiles: in table order, up to max.
TEST_F(DamCameraTest, TilesInTheViewFrustum) {
    for (int super : {0, 4}) {
        dam::Options o;
        o.k = 3;  // 9 x 9, 16 units a side
        o.tilesX = 6;
        o.tilesY = 4;
        o.superTileTiles = super;
        open(o);
        SetFieldOfViewParams(90, 90, 800);
        SetVerticalExageration(1);
        DamCamera_SetViewDirection(&gDamCamera, 0, 0, -1);
        // Over tile (1, 1) at 20 units: the view reaches 20 units each way.
        SetCameraPos(24, 24, 20);
        S32 out[64];
        S32 n = DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, out, 64);
        std::set<S32> seen(out, out + n);
        EXPECT_EQ((S32)seen.size(), n) << super;
        auto at = [&](double x, double y) {
            double p[2] = {x, y};
            return DatasetMgr_FindTileByPos(&gDatasetMgr, p);
        };
        EXPECT_TRUE(seen.count(at(24, 24))) << super;
        EXPECT_TRUE(seen.count(at(8, 8))) << super;
        EXPECT_FALSE(seen.count(at(88, 56))) << super;  // far corner
        for (S32 i = 0; i < n; i++) EXPECT_EQ(DamCamera_TileIsInViewFrustum(&gDamCamera, out[i], 0), 1);
        EXPECT_EQ(DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, out, 2), std::min(n, 2)) << super;
        EXPECT_EQ(DamCamera_GetTilesInViewFrustum(&gDamCamera, 0, out, 0), 0);
        // A distance limit of 1 unit leaves only tiles whose box reaches within it.
        EXPECT_LT(DamCamera_GetTilesInViewFrustum(&gDamCamera, 8, out, 64), n) << super;
        EXPECT_EQ(DamCamera_TileIsInViewFrustum(&gDamCamera, -1, 0), 0);
        EXPECT_EQ(DamCamera_TileIsInViewFrustum(&gDamCamera, gDatasetMgr.tileCount, 0), 0);
    }
}

}  // namespace
