#pragma once
// Navigation overlays of the perspective views: the highway view (flat perspective of the maths
// library) and the 3D chart view (its own projection, region tests and clip), chosen per call by
// bPremiumRender. The callers hold mutex 9 unless a function says otherwise.

#include <atomic>

#include "nav/t_nav_overlay.h"

// Visibility flags of a point relative to the view centre.
constexpr U32 NAV_PERSP_RIGHT = 1, NAV_PERSP_LEFT = 2, NAV_PERSP_NEAR = 4, NAV_PERSP_HORIZON = 8,
              NAV_PERSP_ALL = 15;

// The projection of one view, possibly rescaled for precision (circles at close range).
struct NAV_PERSPECTIVE {
    const NAV_VIEW_INFO* pNVI;
    S32 nPixelsPerMMM;
    S32 nEyeOffsetMM;

    explicit NAV_PERSPECTIVE(const NAV_VIEW_INFO* p)
        : pNVI(p), nPixelsPerMMM(p->nPixelsPerMMM), nEyeOffsetMM(p->nEyeOffsetMM) {}
    U32 u32Flags(POINT ptRel) const;
    bool bVisible(POINT ptRel) const { return u32Flags(ptRel) == NAV_PERSP_ALL; }
    POINT ptProject(POINT ptRel) const;
    // FALSE when nothing of the segment is in view.
    bool bClip(POINT* ppt0, POINT* ppt1) const;
};

// Open polyline through relative points; leaves drawing tool 1 and pixel size 2 set.
void T_NAV_vRenderPerspectivePolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color);
// Legs of pRoute that the route being navigated leaves out.
void T_NAV_vRenderPerspectiveSkipedLeg(ROUTE_V3* pRoute, NAV_VIEW_INFO* pNVI);

// Everything of the perspective views in drawing order; takes mutex 9 (and 68) itself.
void T_NAV_vDrawHighwayOverlay(NAV_VIEW_INFO* pNVI);
// The compass ribbon; reads keys only.
void T_NAV_vDrawHighwayCompass(NAV_VIEW_INFO* pNVI);
// Its posts within the side edges, left to right: label bearing, true bearing, projected point.
struct NAV_COMPASS_POST {
    S32 s32Bearing;
    S32 s32True;
    POINT ptScreen;
};
U32 T_NAV_u32HighwayCompassPosts(const NAV_VIEW_INFO* pNVI, NAV_COMPASS_POST aPosts[17]);
// The post label: the direction text at 0, 90, 180 and 270, else "%03d" (wide in Unicode
// languages); pcLabel holds 18 bytes.
void T_NAV_vHighwayCompassLabel(S32 s32Bearing, char* pcLabel);
// Lowest screen y of the compass posts so far (the boat stays below); written by both drawing tasks.
extern std::atomic<U32> s_u32SkyviewEdge;
// The AIS icon by ship type; iState 2 alarm (red), 1 silent for more than 659 s (grey), else normal.
const ICON* T_NAV_sGetAisPerspetiveIcon(U32 u32ShipType, int iState);
