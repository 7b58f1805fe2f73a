// Map choice (see the header).
#include "charttask/t_chart_mapchoice.h"

#include <mutex>

namespace {

constexpr S64 kEarth = 40076600;

std::mutex s_mutex;
T_CHART_MAP_CHOICE s_choice{};

S32 s32Scaled(S64 d, S64 resolution, S64 extent, S32 scaling) {
    const S64 v = extent == 0 ? 0 : d * resolution / extent;
    if (scaling <= 0) return (S32)v;
    return (S32)((v + ((S64)1 << (scaling - 1))) >> scaling);
}

}  // namespace

void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pMapContext, const POINT* pptMM, POINT* pptRel) {
    const MAPHEADER2& h = pMapContext->sMapHeader;
    const POINT& lb = pMapContext->sMapView.sLeftBottomInMM;
    S64 dx = (S64)pptMM->x - lb.x;
    if (dx < 0) dx += kEarth;
    S64 w = (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters;
    if (w < 0) w += kEarth;
    const S64 dy = (S64)pptMM->y - lb.y;
    const S64 height = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
    const S32 scaling = pMapContext->sMapZoom.iScaling;
    pptRel->x = s32Scaled(dx, h.slResolutionX, w, scaling);
    pptRel->y = s32Scaled(dy, h.slResolutionY, height, scaling);
}

ERRORCODE T_CHART_eChooseView(CHART_FILETYPE, S32, const POINT*, MAPCONTEXT2* pMapContext, POINT*, S32,
                              S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN, BOOLEAN) {
    T_CHART_MAP_CHOICE c;
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        c = s_choice;
    }
    if (!c.bFound) return T_CHART_NO_MAP;
    pMapContext->sMapView.sLeftBottomInMM.y = c.s32BottomMM;
    pMapContext->sMapView.sRightTopInMM.y = c.s32TopMM;
    if (pnSuitability) *pnSuitability = c.nSuitability;
    if (pbCovered) *pbCovered = c.bCovered;
    return CH2_SUCCESS;
}

void T_CHART_vSetMapChoice(const T_CHART_MAP_CHOICE* pChoice) {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_choice = pChoice ? *pChoice : T_CHART_MAP_CHOICE{};
}
