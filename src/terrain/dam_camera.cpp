#include "terrain/dam_camera.h"

#include <math.h>

#include "terrain/dam_dataset.h"

DamCamera gDamCamera;
S32 cosTable[512];
S32 sinTable[512];

void InitCosSinTables() {
    static bool built = false;
    if (built) return;
    for (int i = 0; i < 512; i++) {
        cosTable[i] = ROUND(cos(i * 2 * M_PI / 512) * 64);
        sinTable[i] = ROUND(sin(i * 2 * M_PI / 512) * 64);
    }
    built = true;
}

void DamCamera_DamCamera(DamCamera* c) {
    c->position[0] = 0;
    c->position[1] = 0;
    c->position[2] = 2000;
    c->viewDirection[0] = 0;
    c->viewDirection[1] = 64;
    c->viewDirection[2] = 0;
    c->halfFovH = 43;
    c->halfFovV = 21;
    for (auto& p : c->plane) p[0] = p[1] = p[2] = 0;
    c->verticalExaggeration = 64;
    c->screenError = 24;
    c->projectionDistance = 4800;
    c->lightDirection[0] = 0.57735026f;
    c->lightDirection[1] = -0.57735026f;
    c->lightDirection[2] = 0.57735026f;
    c->lightValue = 0.25f;
    c->horizontalScale = 256;
}

static bool finite3(float x, float y, float z) { return isfinite(x) && isfinite(y) && isfinite(z); }

void DamCamera_SetViewDirection(DamCamera* c, float x, float y, float z) {
    if (!finite3(x, y, z)) return;
    const float rx = x, ry = y;
    double length = sqrt((double)(x * x + y * y + z * z));
    if (length != 0 && length != 1) {
        x = (float)(x / length);
        y = (float)(y / length);
        z = (float)(z / length);
    }
    S32 d[3] = {ROUND(64.0 * x), ROUND(64.0 * y), ROUND(64.0 * z)};
    S32 r[2];
    if (rx == 0 && ry == 0) {
        r[0] = -64;
        r[1] = 0;
    } else {
        float a = ry, b = -rx;
        double h = sqrt((double)(ry * ry + rx * rx));
        if (h != 0 && h != 1) {
            a = (float)(a / h);
            b = (float)(b / h);
        }
        r[0] = ROUND(64.0 * a);
        r[1] = ROUND(64.0 * b);
    }
    const S32 u[3] = {(d[2] * r[1]) >> 6, (-(d[2] * r[0])) >> 6, (d[1] * r[0] - d[0] * r[1]) >> 6};
    const S32 sH = sinTable[c->halfFovH & 511], cH = cosTable[c->halfFovH & 511];
    const S32 sV = sinTable[c->halfFovV & 511], cV = cosTable[c->halfFovV & 511];
    for (int k = 0; k < 3; k++) {
        const S32 rk = k < 2 ? r[k] : 0;
        c->plane[0][k] = (-sH * d[k] - cH * rk) >> 8;
        c->plane[1][k] = (-sH * d[k] + cH * rk) >> 8;
        c->plane[2][k] = (-sV * d[k] + cV * u[k]) >> 8;
        c->plane[3][k] = (-sV * d[k] - cV * u[k]) >> 8;
    }
    for (int k = 0; k < 3; k++) c->viewDirection[k] = d[k];
}

DamCamera* DamCamera_SetLightDir(DamCamera* c, float x, float y, float z) {
    if (!finite3(x, y, z)) return c;
    c->lightDirection[0] = x;
    c->lightDirection[1] = y;
    c->lightDirection[2] = z;
    double length = sqrt((double)(x * x + y * y + z * z));
    if (length != 0 && length != 1)
        for (float& v : c->lightDirection) v = (float)(v / length);
    return c;
}

// The frustum test in 64 bits: the products and sums of far cameras and large datasets overflow 32.
static S32 boxVisible(const DamCamera* c, const S64 centre[3], S64 hx, S64 hy, S64 hz, S32 maxDistance) {
    if (hx == 0 || hy == 0) return 0;
    // A bounding radius without a root: the first-order expansion of √(hx² + hz²), scaled by 91/64.
    __int128 r = 91 * ((__int128)hx + 128 * ((__int128)hz * hz / hx));
    const __int128 limit = (__int128)1 << 60;  // saturated: no plane product or distance comes near
    const S64 radius = (S64)(r > limit ? limit : r < -limit ? -limit : r);
    const S64 d = radius >> 2;
    S64 delta[3];
    for (int k = 0; k < 3; k++) delta[k] = centre[k] - c->position[k];
    for (const auto& p : c->plane)
        if (p[0] * delta[0] + p[1] * delta[1] + p[2] * delta[2] > d) return 0;
    if (maxDistance <= 0) return 1;
    S64 manhattan = llabs(delta[0]) + llabs(delta[1]) + llabs(delta[2]);
    return manhattan - (radius >> 6) <= maxDistance ? 1 : 0;
}

S32 DamCamera_BoxIsInViewFrustum(const DamCamera* c, const S32 centre[3], S32 hx, S32 hy, S32 hz, S32 maxDistance) {
    const S64 at[3] = {centre[0], centre[1], centre[2]};
    return boxVisible(c, at, hx, hy, hz, maxDistance);
}

static S32 fixBoxVisible(const DamCamera* c, const DamBoxFix& b, S32 maxDistance) {
    const S64 vex = c->verticalExaggeration;
    const S64 centre[3] = {((S64)b.x0 + b.x1) >> 1, ((S64)b.y0 + b.y1) >> 1, (((S64)b.z0 + b.z1) * vex) >> 4};
    return boxVisible(c, centre, ((S64)b.x1 - b.x0) >> 1, ((S64)b.y1 - b.y0) >> 1, (((S64)b.z1 - b.z0) * vex) >> 8,
                      maxDistance);
}

S32 DamCamera_TileIsInViewFrustum(DamCamera* c, S32 tile, S32 maxDistance) {
    if (tile < 0 || tile >= gDatasetMgr.tileCount) return 0;
    return fixBoxVisible(c, DatasetMgr_TileBox(&gDatasetMgr, tile), maxDistance);
}

S32 DamCamera_SuperTileIsInViewFrustum(DamCamera* c, S32 s, S32 maxDistance) {
    if (s < 0 || s >= gDatasetMgr.superTileCount) return 0;
    return fixBoxVisible(c, DatasetMgr_SuperTileBox(&gDatasetMgr, s), maxDistance);
}

S32 DamCamera_GetTilesInViewFrustum(DamCamera* c, S32 maxDistance, S32* out, S32 max) {
    DatasetMgr& m = gDatasetMgr;
    S32 n = 0;
    if (max < 1) return 0;
    if (m.superTileCount == 0) {
        for (S32 t = 0; t < m.tileCount && n < max; t++)
            if (DamCamera_TileIsInViewFrustum(c, t, maxDistance)) out[n++] = t;
        return n;
    }
    for (S32 s = 0; s < m.superTileCount && n < max; s++) {
        const DamSuperTile& st = m.superTiles[s];
        if (st.tileCount == 0 || !DamCamera_SuperTileIsInViewFrustum(c, s, maxDistance)) continue;
        const S32 first = st.tileIndexBase + st.tileIndexOffset;
        for (S32 k = 0; k < st.tileCount && n < max; k++)
            if (DamCamera_TileIsInViewFrustum(c, first + k, maxDistance)) out[n++] = first + k;
    }
    return n;
}

void SetCameraPos(float x, float y, float z) {
    if (!DamFixable(x) || !DamFixable(y) || !DamFixable(z)) return;
    SetCameraPos_Fix(FIX(x), FIX(y), FIX(z));
}

void SetCameraPos_Fix(S32 x, S32 y, S32 z) {
    gDamCamera.position[0] = x;
    gDamCamera.position[1] = y;
    gDamCamera.position[2] = z;
}

void GetCameraPos(float* x, float* y, float* z) {
    *x = UNFIX(gDamCamera.position[0]);
    *y = UNFIX(gDamCamera.position[1]);
    *z = UNFIX(gDamCamera.position[2]);
}

void GetCameraPos_Fix(S32* x, S32* y, S32* z) {
    *x = gDamCamera.position[0];
    *y = gDamCamera.position[1];
    *z = gDamCamera.position[2];
}

void SetCameraViewDirection(float x, float y, float z) { DamCamera_SetViewDirection(&gDamCamera, x, y, z); }

void GetCameraViewDirection(float* x, float* y, float* z) {
    *x = gDamCamera.viewDirection[0] * (1.0f / 64);
    *y = gDamCamera.viewDirection[1] * (1.0f / 64);
    *z = gDamCamera.viewDirection[2] * (1.0f / 64);
}

void SetScreenError(float e) {
    if (DamFixable(e)) gDamCamera.screenError = FIX(e);
}

float GetScreenError() { return UNFIX(gDamCamera.screenError); }

void SetFieldOfViewParams(float h, float v, S32 width) {
    if (!(h > 0 && h < 170 && v > 0 && v < 170)) return;
    // The distance at which a pixel spans one unit: width over the tangent of half the angle.
    const float distance = (float)width / tanf(h * 0.008726646f);
    if (!DamFixable(distance)) return;
    gDamCamera.halfFovV = ROUND(v * 0.7111111f) % 512;
    gDamCamera.halfFovH = ROUND(h * 0.7111111f) % 512;
    gDamCamera.projectionDistance = FIX(distance);
}

void SetVerticalExageration(float e) {
    if (!DamFixable(e)) return;
    gDamCamera.verticalExaggeration = (double)e > 0.1 ? FIX(e) : 8;
}

float GetVerticalExageration() { return UNFIX(gDamCamera.verticalExaggeration); }

void SetLightDir(float x, float y, float z) { DamCamera_SetLightDir(&gDamCamera, x, y, z); }
