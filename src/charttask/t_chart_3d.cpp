// Stand-in until the 3D chart task is built (see the header).
#include "charttask/t_chart_3d.h"

#include "base/u_nav.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "terrain/iit_toolkit.h"

namespace {

constexpr U32 kLoadBufferSize = 0x300000;
constexpr S32 kTileSizes[3] = {256, 128, 64};
constexpr S32 kTileCounts[3] = {64, 128, 256};
U8 s_loadBuffer[kLoadBufferSize];
U8 s_cache256[iitCacheMemorySize(256, 64)];
U8 s_cache128[iitCacheMemorySize(128, 128)];
U8 s_cache64[iitCacheMemorySize(64, 256)];

}  // namespace

void T_CHART_3D_vInitImageToolkit(void) {
    U8* const memories[3] = {s_cache256, s_cache128, s_cache64};
    L_MUTEX_LockWait(RES_IIT);
    if (iitInitToolkit(s_loadBuffer, kLoadBufferSize, 3, kTileSizes, kTileCounts, memories) != 0)
        log_me("3D chart: image toolkit not started");
    L_MUTEX_Unlock(RES_IIT);
}

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(tag_NAV_VIEW_INFO*, void*) {
    return FALSE;
}

void T_CHART_3D_vProjectPoint(POINT*, S32, POINT, POINT, void*) {}

BOOLEAN T_CHART_3D_bIn3DView(const POINT* pPoint, U32 u32Mask, const tag_NAV_VIEW_INFO* pNVI) {
    if (!pPoint || !pNVI) return FALSE;
    if (u32Mask == 0) return U_NAV_bDistanceLessThanOrEqual(*pPoint, pNVI->nHorizonMM);
    POINT r;
    U_NAV_vRotatePoint(&pNVI->RotContext, pPoint, &r);
    const S64 e = pNVI->nEyeOffsetMM, x = r.x, y = r.y;
    bool in = true;
    if (u32Mask & T_CHART_3D_CLIP_RIGHT) in = in && 2 * x - y <= e;
    if (u32Mask & T_CHART_3D_CLIP_LEFT) in = in && 2 * x + y >= -e;
    if ((u32Mask & T_CHART_3D_CLIP_NEAR) == T_CHART_3D_CLIP_NEAR) in = in && 2 * y >= -e;
    if (u32Mask == T_CHART_3D_CLIP_ALL) in = in && U_NAV_bDistanceLessThanOrEqual(*pPoint, pNVI->nHorizonMM);
    return in ? TRUE : FALSE;
}

BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     const tag_NAV_VIEW_INFO* pNVI) {
    if (!pNVI) return FALSE;
    return U_NAV_bClipLineToHighwayView(ppt0, ppt1, pRotContext, pNVI->nEyeOffsetMM);
}

tag_NAV_VIEW_INFO* T_CHART_3D_pPop3DView(void) {
    static NAV_VIEW_INFO s_Top;
    return &s_Top;
}

void T_CHART_3D_vGetTilesInCurrentDataset(T_CHART_3D_TILE_BOUNDS*, S32, S32* pnCount) {
    if (pnCount) *pnCount = 0;
}
