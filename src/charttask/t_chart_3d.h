#pragma once
// Stand-in until the 3D chart task is built: what other modules use of it. The region tests and the
// clip follow the flat perspective of the highway view (eye nEyeOffsetMM behind the centre, horizon
// nHorizonMM) and the projection leaves points where they are, so that callers can be exercised.

#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"

struct tag_NAV_VIEW_INFO;

// Starts the image toolkit under mutex 44 with a 3 MiB load buffer and caches of 64 tiles of 256 x 256,
// 128 of 128 x 128 and 256 of 64 x 64 pixels; the platform set-up calls it once.
void T_CHART_3D_vInitImageToolkit(void);
// Copies the active 3D view's geometry and display record (may be none); FALSE while no 3D view
// has been drawn, which is always so until the 3D task exists.
BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(tag_NAV_VIEW_INFO* pNVI, void* pDisplay);
// Projects a ground point into the 3D view; the stand-in leaves it where it is.
void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, POINT ptOffsetCenterMM, POINT ptDataOrigin,
                              void* pDisplay);
// Clip-plane masks of T_CHART_3D_bIn3DView; 0 tests the horizon distance only.
constexpr U32 T_CHART_3D_CLIP_RIGHT = 8, T_CHART_3D_CLIP_LEFT = 4, T_CHART_3D_CLIP_NEAR = 18,
              T_CHART_3D_CLIP_ALL = 127;
// A point relative to the view centre against the clip planes of u32Mask.
BOOLEAN T_CHART_3D_bIn3DView(const POINT* pPoint, U32 u32Mask, const tag_NAV_VIEW_INFO* pNVI);
// Clips a segment of relative points (turned by pRotContext) to the 3D view; FALSE when nothing is left.
BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     const tag_NAV_VIEW_INFO* pNVI);
// Pops the 3D view stack and returns the view now on top (the stand-in has one).
tag_NAV_VIEW_INFO* T_CHART_3D_pPop3DView(void);
// A tile of the open 3D dataset: south, west, north, east in Mercator metres.
struct T_CHART_3D_TILE_BOUNDS {
    S32 nSouth, nWest, nNorth, nEast;
};
// Up to nMax tiles of the current 3D dataset into pTiles, their number into *pnCount (the stand-in
// has no dataset: none).
void T_CHART_3D_vGetTilesInCurrentDataset(T_CHART_3D_TILE_BOUNDS* pTiles, S32 nMax, S32* pnCount);
