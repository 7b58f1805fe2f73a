#pragma once
// The steps of the 3D chart view task's loop, for the loop itself and for tests and the fuzz target
// that drive the task in their own thread (after T_CHART_3D_vInitTask, which makes it the task's).

#include <atomic>

#include "charttask/t_chart_3d_priv.h"
#include "runtime/h_database.h"

extern std::atomic<bool> s_bShutdown, s_bRenderInProgress, s_bGuiActivity;
extern S32 s_IterTile;

// Start-up after the mailbox key: view stack, dataset library, texture cache, renderer, colour map.
void T_CHART_3D_vInitTask(void);
// Steps 2 to 9 of a pass over the top view record: inputs, centre, dataset, scale, window, camera,
// tile order. FALSE: the task idles.
BOOLEAN T_CHART_3D_bPrepareView(tag_NAV_VIEW_INFO* pNVI);
// One frame: cached tiles, at most one new one, overlays, publication.
void T_CHART_3D_vRenderFrame(tag_NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vHandleNewData(const MESSAGE_NEW_DATA* m);
// Drains mailbox 40.
void T_CHART_3D_vHandleMail(void);
// The cursor timer fired: tiles load again.
void T_CHART_3D_vCursorTimeout(void);
// Tiles held by the texture cache from the most to the least recently used (-1 for a free node).
S32 T_CHART_3D_s32CachedTiles(S32* pTiles, S32 nMax);
// The texture of a cached tile; none when it is not cached.
const u16* T_CHART_3D_pTextureOfTile(S32 s32Tile);
// The 65,536-entry colour map (height x 256 + shade).
const u16* T_CHART_3D_pColorMap(void);
