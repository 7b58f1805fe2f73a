#pragma once
// The 3D chart view: a task of its own that draws the 3D bathymetry dataset around the boat (or the
// sky-view cursor) with the fixed-point software renderer, one refinement at a time, and publishes
// each finished frame under mutex 42; the services through which the view task and the perspective
// overlays use that frame; the directory of the cards' datasets and the tile order of the view.
//
// Threads: the task's own functions, the view stack, the clip factors and line drawing run in the
// 3D task. The draw function, the frame copy and the point tests and projections called from any
// other task work on the published frame under mutex 42.

#include "graphics/g_types.h"
#include "graphics/raster/gp_gl.h"
#include "view/u_view.h"

struct tag_NAV_VIEW_INFO;
struct _tsDisplay;

// Task function (mailbox 40, key "TC3D"); never returns.
void T_CHART_3D_vMain(void);

// Starts the image toolkit under mutex 44 with a 3 MiB load buffer and caches of 64 tiles of 256 x 256,
// 128 of 128 x 128 and 256 of 64 x 64 pixels; the platform set-up calls it once.
void T_CHART_3D_vInitImageToolkit(void);
// Stops it under mutex 44.
void T_CHART_3D_vShutdownImageToolkit(void);

// Layer draw function of the sky-view panes: the published 3D frame, the loading screen while none
// fits the pane, or the highway view without 3D data; writes "IBP3".
void T_CHART_3D_vDrawPremium(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
// "Loading Charts" over the premium background in the pane.
void T_CHART_3D_vChartLoading(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Copies the published view record and, when pDisplay is given, the renderer state under mutex 42;
// FALSE while no frame is published.
BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(tag_NAV_VIEW_INFO* pNVI, _tsDisplay* pDisplay);
// Pixel of a point relative to ptOffsetCenterMM at nAltitude metres, y up from the bottom of the
// 480-row screen. pDisplay null: the task's renderer in the 3D task, the published one elsewhere.
void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, POINT ptOffsetCenterMM, POINT ptDataOrigin,
                              _tsDisplay* pDisplay);
// Clip-plane masks of T_CHART_3D_bIn3DView; 0 tests the horizon distance only.
constexpr U32 T_CHART_3D_CLIP_RIGHT = 8, T_CHART_3D_CLIP_LEFT = 4, T_CHART_3D_CLIP_NEAR = 18,
              T_CHART_3D_CLIP_ALL = 127;
// A ground point relative to the view centre against the planes of u32Mask (127 also needs the
// horizon circle).
BOOLEAN T_CHART_3D_bIn3DView(const POINT* pPoint, U32 u32Mask, const tag_NAV_VIEW_INFO* pNVI);
// Clips a ground segment of relative points (turned by pRotContext) to the visible trapezoid and
// horizon chords of pNVI's clip factors; FALSE when nothing is left.
BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     const tag_NAV_VIEW_INFO* pNVI);
// Colour of the lines drawn into the frame being built (3D task).
void T_CHART_3D_vSetColor(COLOR nColor);
// A 3D line between relative points at altitudes in metres into the frame being built; TRUE when a
// part of it was visible (3D task).
BOOLEAN T_CHART_3D_bDrawClippedLine(const POINT* ppt1, S32 nAlt1, const POINT* ppt2, S32 nAlt2,
                                    tag_NAV_VIEW_INFO* pNVI);
// View stack of at most four records (3D task): a push copies the top and the matrices, a pop
// restores them. A fourth push or a pop at the base is fatal.
tag_NAV_VIEW_INFO* T_CHART_3D_pPush3DView(void);
tag_NAV_VIEW_INFO* T_CHART_3D_pPop3DView(void);
// Recomputes the clip factors of the top record when the width or the eye offset changed.
void T_CHART_3D_vCalculateClipFactors(S32 nWidth, S32 nEyeOffsetMM);

// A tile of the open 3D dataset in absolute Mercator metres.
struct BOX_BOUNDS {
    S32 s32South, s32West, s32North, s32East;
};
// Copies up to nMax tiles of the open dataset under mutex 45 and their number into *pnCount.
void T_CHART_3D_vGetTilesInCurrentDataset(BOX_BOUNDS* pTiles, S32 nMax, S32* pnCount);

// Texture kind 1 (height) or 2 (shading) of a tile into a 512 x 512 map when the library has it.
void T_CHART_3D_vReadTexture(U32 u32TileIndex, U32 u32Type, U8* pu8Map);
// Shading and height of a tile fused into a 512 x 512 texture (block layout).
void T_CHART_3D_vFuseShadeHeight(U32 u32TileIndex, U16* pu8Image);
