#pragma once
// The draw context of one chart pane: the bitmap a chart image is rendered into and how Mercator
// metres map to its pixels. The chart sources and the chart task render into it, the navigation
// overlays draw over it; it lies below all of them.

#include "base/u_nav.h"
#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"

// Geometry of one chart image: how Mercator metres map to its pixels.
typedef struct tag_NAV_VIEW_INFO {
    BITMAP* pBitmap;
    GR_CONTEXT GrContext;  // bound to pBitmap by T_NAV_vBindContext
    POINT ptBoatMM;
    float fBoatHeading;
    POINT ptCenterMM;
    POINT CenterOffset;  // pixel of ptCenterMM, y up from the bottom
    POINT ptOffsetCenterMM;
    POINT ptCenterRel;
    float fHeading;
    S32 nChartRotation;
    GP_ROTCONTEXT RotContext;
    S32 nWindowWidth, nWindowHeight;
    S32 nChartScale;
    S32 nPixelsPerMMM;  // pixels per 2^20 Mercator metres
    S32 nEyeOffsetMM, nHorizonMM;
    POINT ptDataOrigin;
    S32 nNumTiles;
    S32 nClipBottom, nClipLeftBottom, nClipRightBottom, nClipLeftHorizon, nClipRightHorizon;
    U32 u32VerticalExaggeration;
    BOOLEAN bPremiumRender;
    BOOLEAN bCursorActive;
    BOOLEAN bOldEyes;
} NAV_VIEW_INFO;

// Sets up pNVI->GrContext over pNVI->pBitmap with the bitmap's clip rectangle.
void T_NAV_vBindContext(NAV_VIEW_INFO* pNVI);

// Offset of pt from the view centre, x brought across the date line; saturated far beyond any
// clip limit, leaving room for the sums the layers make. Inline: every track point passes here.
inline POINT T_NAV_ptOffset(const NAV_VIEW_INFO* pNVI, POINT pt) {
    constexpr S64 kWrap = 20038300, kWorld = 40076600, kMax = 0x3FFFFFFF;
    S64 dx = (S64)pt.x - pNVI->ptCenterMM.x;
    const S64 dy = (S64)pt.y - pNVI->ptCenterMM.y;
    if (dx > kWrap)
        dx -= kWorld;
    else if (dx < -kWrap)
        dx += kWorld;
    auto sat = [](S64 v) { return (S32)(v > kMax ? kMax : (v < -kMax ? -kMax : v)); };
    return POINT{sat(dx), sat(dy)};
}
// Pixel of a Mercator offset.
inline POINT T_NAV_ptToPixel(const NAV_VIEW_INFO* pNVI, POINT ptOffset) {
    U_NAV_vConvertMMToPixel(&ptOffset, &pNVI->RotContext, &pNVI->CenterOffset, pNVI->nPixelsPerMMM);
    return ptOffset;
}
