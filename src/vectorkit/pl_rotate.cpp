// Mapping of chart-view pixels into the graphics context: the offset from the rotation centre,
// doubled in large print, turned by the chart angle, placed at the centre's pixel.

#include "vectorkit/pl_defs.h"

namespace {

// 32-bit wrapping arithmetic: card coordinates may lie anywhere.
inline SINT sAdd(SINT a, SINT b) {
    return (SINT)((UINT32)a + (UINT32)b);
}
inline SINT sSub(SINT a, SINT b) {
    return (SINT)((UINT32)a - (UINT32)b);
}

ERRORCODE eMap(const PLTK_WINDOWINFO* w, SINT x, SINT y, bool rotate, bool large, SINT* ox, SINT* oy) {
    SINT dx = sSub(x, w->ptrCenterRel->x), dy = sSub(y, w->ptrCenterRel->y);
    if (large) {
        dx = sAdd(dx, dx);
        dy = sAdd(dy, dy);
    }
    if (rotate) {
        SINT rx, ry;
        const ERRORCODE st = gr_RotatePoint(w->plReOeData.pChRotContext, dx, dy, &rx, &ry);
        if (GL_bIsError(st)) return st;
        dx = rx;
        dy = ry;
    }
    *ox = sAdd(w->ptrCenterPixel->x, dx);
    *oy = sAdd(w->ptrCenterPixel->y, dy);
    return PL_SUCCESS;
}

}  // namespace

ERRORCODE plr_RotateVectorialData(const PLTK_WINDOWINFO* pWindow, const DOUBLE* pdAngleRad, SINT* piVertices,
                                  SINT iPoints, BOOL bRotate, BOOL bLargePrint) {
    if (iPoints <= 0) return PL_SUCCESS;
    const double deg = *pdAngleRad * 57.29577951308;
    // Angles below a whole degree draw unrotated; out-of-range angles count as rotated.
    const bool turned = !(deg > -1.0 && deg < 1.0);
    const bool rotate = bRotate && turned;
    for (SINT i = 0; i < iPoints; ++i) {
        SINT* p = piVertices + 2 * i;
        const ERRORCODE st = eMap(pWindow, p[0], p[1], rotate, bLargePrint != 0, &p[0], &p[1]);
        if (st != PL_SUCCESS) return st;
    }
    return PL_SUCCESS;
}

ERRORCODE plr_RotatePointOnChartArea(const PLTK_WINDOWINFO* pWindow, const POINT* pIn, BOOL bRotate,
                                     BOOL bLargePrint, POINT* pOut) {
    SINT x, y;
    const ERRORCODE st = eMap(pWindow, pIn->x, pIn->y, bRotate != 0, bLargePrint != 0, &x, &y);
    if (st != PL_SUCCESS) return st;
    pOut->x = x;
    pOut->y = y;
    return PL_SUCCESS;
}
