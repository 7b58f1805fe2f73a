// The fast map (see t_chart_mapchoice.h): coastlines and shore constructions in one colour, drawn
// in slices whose reader contexts carry over to the next refresh.
#include <atomic>
#include <cstring>
#include <initializer_list>

#include "base/u_nav.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_mapchoice.h"
#include "graphics/raster/gp_gl.h"
#include "runtime/l_clock.h"
#include "view/t_nav_view.h"
#include "view/t_view.h"
#include "view/u_view.h"

namespace {

// Reads three layers of the map and draws points as pixels and lines as clipped strokes, one time
// slice per call. T_CHART_eRenderFastMap stamps the slice's start and runs eFastMap under the
// recovery runner. The reader contexts and s_bInFeature are static, so a slice that ends with
// T_CHART_ABANDONED leaves its place there, and the next call with bContinue set goes on from it.
// A new map starts with a call without bContinue, since that is what switches the layers on.
const UCHAR kFastLayers[] = {61, 60, 58};

// The drawing in progress, between slices (view task only).
LAYERCONTEXT2 s_Layer;
FEATURECONTEXT2 s_Feature;
VECTORCONTEXT2 s_Vector;
// Stays true when a slice stops inside a feature, so the next one goes on with its vectors instead
// of reading a new feature.
bool s_bInFeature = false;
U32 s_u32Vectors = 0;
U64 s_FastRenderStartTime = 0;
std::atomic<U64 (*)(void)> s_pfnMillis{L_CLOCK_qwGetTimeInMillis};

// Bundles arguments and result, since the recovery runner passes one pointer.
struct FastRun {
    MAPCONTEXT2* pMap;
    NAV_VIEW_INFO* pNVI;
    BOOLEAN bContinue;
    ERRORCODE status;
};

// The callers' box is square, sized from the larger image side: for m = 1024 it is 1040, so x =
// 1039 is inside and 1040 is not.
bool bInsideBox(const POINT& p, S32 box) {
    return p.x >= -15 && p.x < box && p.y >= -15 && p.y < box;
}

// Doubling comes before the centre offset is added, so the centre stays put: unrotated, (110, 95)
// around (100, 100) gives (10, -5), doubled (20, -10), and with an offset of (512, 384) lands on
// (532, 374).
POINT ptTransform(const NAV_VIEW_INFO* nvi, S32 x, S32 y, bool twice) {
    POINT p = {x - nvi->ptCenterRel.x, y - nvi->ptCenterRel.y};
    if (twice) p = {p.x * 2, p.y * 2};
    POINT r;
    U_NAV_vRotatePoint(&nvi->RotContext, &p, &r);
    return {r.x + nvi->CenterOffset.x, r.y + nvi->CenterOffset.y};
}

bool bSliceOver(void) {
    if (T_VIEW_bViewChangedWhileRendering() && !T_NAV_bIsMyChartView(U_VIEW_eCurrentView())) return true;
    return s_pfnMillis.load()() - s_FastRenderStartTime > T_CHART_FAST_SLICE_MS;
}

void vStartLayer(void) {
    memset(&s_Feature, 0, sizeof s_Feature);
    s_Feature.bIsFeatureRecord = 1;
    s_bInFeature = false;
}

// The vectors of the current line or area feature, from where the last slice stopped.
ERRORCODE eDrawVectors(FastRun* a, bool twice, S32 m) {
    GR_CONTEXT* gc = &a->pNVI->GrContext;
    for (;;) {
        // Checked before the read, so no vector is lost on a stop. The count has already moved on,
        // so the next slice doesn't stop at once on the same check.
        if (++s_u32Vectors % T_CHART_FAST_CHECK_VECTORS == 0 && bSliceOver()) return T_CHART_ABANDONED;
        MAPDATA2 d;
        d.iCount = 0;
        const ERRORCODE st = ch2_GetVector(a->pMap, &s_Layer, &s_Feature, &s_Vector, &d);
        if (CH2_bIsError(st)) return st;
        if (!s_Vector.bIsHiddenLine) {
            // At most 64 pairs are used; a count of 10 gives 5 points and 4 segments. The inside
            // state starts anew with each buffer.
            const SINT n = (d.iCount < 128 ? d.iCount : 128) / 2;
            BOOLEAN inside = FALSE;
            POINT prev{};
            for (SINT i = 0; i < n; i++) {
                const POINT p = ptTransform(a->pNVI, d.iBuf[2 * i], d.iBuf[2 * i + 1], twice);
                if (i == 0)
                    inside = bInsideBox(p, m + 16) ? TRUE : FALSE;
                else
                    T_CHART_vFastMapSegment(gc, m, prev, p, &inside);
                prev = p;
            }
        }
        // A returned buffer means the feature has more vectors to fetch.
        if (st == CH2_SUCCESS && s_Layer.usCurrentState != LAYERSTATE_BUFFER_RETURNED2) return CH2_SUCCESS;
    }
}

ERRORCODE eFastMap(FastRun* a) {
    MAPCONTEXT2* map = a->pMap;
    NAV_VIEW_INFO* nvi = a->pNVI;
    const bool twice = nvi->bOldEyes && U_CHART_GENERIC_bIsChartZadavezor();
    const S32 m =
        map->sVideoSize.iWidth > map->sVideoSize.iHeight ? map->sVideoSize.iWidth : map->sVideoSize.iHeight;
    bool fresh = !a->bContinue;
    if (fresh) {
        // A continued call after the last layer starts over from the first.
        for (UCHAR code : kFastLayers) ch2_SetLayerOn(map, code);
    } else if (s_Layer.usCurrentState == LAYERSTATE_ENDOF_LAYER2) {
        fresh = true;
    }
    if (fresh) {
        memset(&s_Layer, 0, sizeof s_Layer);
        s_u32Vectors = 0;
        const ERRORCODE st = ch2_GetLayer(map, &s_Layer, 1);
        if (CH2_bIsError(st)) return st;
        if (st != CH2_SUCCESS) return CH2_SUCCESS;
    }
    for (;;) {
        const UCHAR code = s_Layer.sLayerInformation.ucLayerCode;
        if (ch2_IsLayerOn(map, code)) {
            gr_SetColor(&nvi->GrContext, 0);
            const PROCESSSTATE2 state = s_Layer.usCurrentState;
            // A slice resumed in mid-feature must skip this, or the feature it stopped in would be
            // forgotten.
            if (fresh || state == LAYERSTATE_LAYERSPECIFIED2 || state == LAYERSTATE_ENDOF_RECORD2)
                vStartLayer();
            while (s_Layer.usCurrentState != LAYERSTATE_ENDOF_LAYER2) {
                if (!s_bInFeature) {
                    const ERRORCODE st = ch2_GetFeature(map, &s_Layer, &s_Feature, CH2_FILTER_VIEW);
                    if (CH2_bIsError(st)) return st;
                    if (st != CH2_SUCCESS) break;
                    memset(&s_Vector, 0, sizeof s_Vector);
                    s_bInFeature = true;
                }
                const SINT type = ch2_GetLayerTypeFromLayerCode(code);
                if (type == 0) {
                    const FEATUREINFO2& f = s_Feature.sFeatureRecordInfo;
                    const POINT p = ptTransform(nvi, f.lxViewCoordinates, f.lyViewCoordinates, twice);
                    gr_SetPixel(&nvi->GrContext, p.x, p.y);
                } else if (type == 1 || type == 2) {
                    const ERRORCODE st = eDrawVectors(a, twice, m);
                    if (st != CH2_SUCCESS) return st;
                }
                s_bInFeature = false;
            }
        }
        fresh = false;
        const ERRORCODE st = ch2_GetLayer(map, &s_Layer, 0);
        if (CH2_bIsError(st)) return st;
        if (st != CH2_SUCCESS) {
            s_Layer.usCurrentState = LAYERSTATE_ENDOF_LAYER2;
            return CH2_SUCCESS;
        }
    }
}

void vFastMap(void* p) {
    auto* a = static_cast<FastRun*>(p);
    a->status = eFastMap(a);
}

}  // namespace

// pbInside tells whether the pen reached the previous point inside the box, which saves the clip
// while a line stays inside. Otherwise lines wholly beyond one side are dropped and the rest
// clipped. For m = 1024, (1100, 100) to (1000, 100) is drawn from the edge near x = 1040, and as
// its end did not move, pbInside becomes TRUE.
void T_CHART_vFastMapSegment(GR_CONTEXT* gc, S32 m, POINT from, POINT to, BOOLEAN* pbInside) {
    const S32 box = m + 16;
    const bool toInside = bInsideBox(to, box);
    if (*pbInside && toInside) {
        gr_SetAbsPenPos(gc, from.x, from.y);
        gr_DrawAbsLine(gc, to.x, to.y);
        return;
    }
    *pbInside = FALSE;
    if ((from.x < -16 && to.x < -16) || (from.x > box && to.x > box) || (from.y < -16 && to.y < -16) ||
        (from.y > box && to.y > box))
        return;
    POINT a = from, b = to;
    U_NAV_vClipLineToBox(&a, &b, -16, box);
    for (S32 v : {a.x, a.y, b.x, b.y})
        if (v <= -16 || v > box) return;
    gr_SetAbsPenPos(gc, a.x, a.y);
    gr_DrawAbsLine(gc, b.x, b.y);
    *pbInside = b.x == to.x && b.y == to.y ? TRUE : FALSE;
}

// Null brings back the default clock.
void T_CHART_vSetFastMapClock(U64 (*pfnMillis)(void)) {
    s_pfnMillis = pfnMillis ? pfnMillis : L_CLOCK_qwGetTimeInMillis;
}

ERRORCODE T_CHART_eRenderFastMap(MAPCONTEXT2* pMapContext, RESOURCECONTEXT2*, NAV_VIEW_INFO* pNVI,
                                 BOOLEAN bContinue) {
    s_FastRenderStartTime = s_pfnMillis.load()();
    FastRun run = {pMapContext, pNVI, bContinue, CH2_SUCCESS};
    // A card that fails to read ends the fast map: the pane keeps what was drawn.
    if (!U_CHART_CACHE_bRunWithRecovery(vFastMap, &run)) {
        // Marked as ended, so the next continued call starts over instead of resuming a broken
        // read.
        s_Layer.usCurrentState = LAYERSTATE_ENDOF_LAYER2;
        return CH2_SUCCESS;
    }
    return run.status;
}
