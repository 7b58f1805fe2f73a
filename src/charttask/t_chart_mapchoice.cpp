// Map choice and map contexts (see the header).
#include "charttask/t_chart_mapchoice.h"

#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_grid.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_slots.h"
#include "runtime/h_database.h"
#include "view/t_nav_view.h"

namespace {

// Turns a distance into map pixels, then divides by 2 to the power of scaling, rounding halves up.
// With d 500, resolution 4080, extent 2000 and scaling 3: 1020 pixels, then (1020 + 4) >> 3 = 128,
// where a plain shift would give 127. An extent of 0 gives 0.
S32 s32Scaled(S64 d, S64 resolution, S64 extent, S32 scaling) {
    const S64 v = extent == 0 ? 0 : d * resolution / extent;
    // Also keeps the shift by scaling - 1 below from getting a negative count.
    if (scaling <= 0) return (S32)v;
    return (S32)((v + ((S64)1 << (scaling - 1))) >> scaling);
}

bool bVectorKit(void) {
    return U_CHART_GENERIC_bIsChartZadavezor() != FALSE;
}

bool bIsInsideMap(const MAPHEADER2& h, const POINT& c) {
    if (c.y < h.slBottomInMercatorMeters || c.y > h.slTopInMercatorMeters) return false;
    // A right edge below the left one means the map crosses the 180 degree meridian, so being
    // beyond either edge is enough. A map from 19000000 to -19000000 holds both 19500000 and
    // -19500000.
    if (h.slRightInMercatorMeters < h.slLeftInMercatorMeters)
        return c.x >= h.slLeftInMercatorMeters || c.x <= h.slRightInMercatorMeters;
    return c.x >= h.slLeftInMercatorMeters && c.x <= h.slRightInMercatorMeters;
}

// Border pixels at zoom difference z in metres along an extent of `extent` metres over
// `resolution` map pixels.
S64 s64BorderMM(S32 pixels, S32 z, S64 extent, S64 resolution) {
    // Avoids the division; the coverage test then asks for no border on that axis.
    if (resolution == 0) return 0;
    // A map whose best zoom is beyond scale + over-zoom gives z below 0: shift the other way. Card
    // values may be anything: the product is kept in 128 bits and limited.
    if (z > 62) z = 62;
    if (z < -62) z = -62;
    // 512 pixels at z 2 become 2048; over an extent of 100000 metres and 4096 map pixels that is
    // 50000 metres. At z -1 they become 256 and give 6250. Multiplying instead of shifting left
    // keeps negative pixel counts well defined.
    const __int128 shifted = z >= 0 ? (__int128)pixels * ((__int128)1 << z) : (__int128)((S64)pixels >> -z);
    const __int128 v = shifted * extent / resolution;
    const __int128 limit = (__int128)1 << 62;
    return (S64)(v > limit ? limit : v < -limit ? -limit : v);
}

// The window is covered when the centre lies at least the border distance from each of the four
// map edges.
bool bCoversWindow(const MAPHEADER2& h, const POINT& c, S32 z) {
    S64 width = (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters;
    // For a map across the 180 degree meridian the difference is negative: from 19000000 to
    // -19000000 it is -38000000, which becomes 2076600 metres.
    if (width < 0) width += T_CHART_EARTH_MM;
    const S64 height = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
    S32 left, right, bottom, top;
    // Shared state: the answer holds for the pane whose borders were set last, so they must be set
    // before a map is chosen.
    T_CHART_vGetBorderPixels(&left, &right, &bottom, &top);
    return T_CHART_s64WrapX((S64)h.slRightInMercatorMeters - c.x) >=
               s64BorderMM(right, z, width, h.slResolutionX) &&
           T_CHART_s64WrapX((S64)c.x - h.slLeftInMercatorMeters) >=
               s64BorderMM(left, z, width, h.slResolutionX) &&
           (S64)h.slTopInMercatorMeters - c.y >= s64BorderMM(top, z, height, h.slResolutionY) &&
           (S64)c.y - h.slBottomInMercatorMeters >= s64BorderMM(bottom, z, height, h.slResolutionY);
}

// The best map so far in one class. A null header means none yet, and b is meaningless until then.
// The header points into the loaded directory and is not a copy.
struct Pick {
    MAPHEADER2* pHeader = nullptr;
    S32 b = 0;
    bool removable = false;
};

// Takes m for the choice c when it is better by `better` and the removable rule allows it.
void vConsider(Pick& c, MAPHEADER2* h, S32 b, bool removable, bool better) {
    // The first map is taken whatever its zoom. After that a map must be better, and one from a
    // fixed device never replaces one from a removable device: a removable map with b 12 stays
    // against a fixed one with b 14.
    if (c.pHeader && (!better || (c.removable && !removable))) return;
    c.pHeader = h;
    c.b = b;
    c.removable = removable;
}

// U_CHART_CACHE_bRunWithRecovery passes a single pointer and reports only whether the call got
// through, so the kit's status travels back in here.
struct CountArg {
    MAPCONTEXT2* pMap;
    ERRORCODE status;
};

void vCountLayers(void* p) {
    auto* a = static_cast<CountArg*>(p);
    a->status = ch2_CountLayers(a->pMap);
}

// The view of the context around the centre (metres).
ERRORCODE eCalcMapView(MAPCONTEXT2* m, const POINT* pptCenterMM) {
    const MAPHEADER2& h = m->sMapHeader;
    const MAPZOOM2& z = m->sMapZoom;
    MAPVIEW2& v = m->sMapView;
    POINT px;
    const ERRORCODE st = ch2_MeterToPixel(m, pptCenterMM, &px);
    if (CH2_bIsError(st)) return st;
    const S32 ovz = h.sEnvLim.iMaxOvz;
    // Centres the window on c, keeps it inside the map and rounds down to a multiple of 2 to the
    // power of ovz. With c 1003, size 1024, resolution 4096 and ovz 3: 1003 - 512 = 491, rounded
    // down to 488.
    auto origin = [ovz](S32 c, S32 size, S32 resolution) {
        S64 o = (S64)c - size / 2;
        const S64 high = (S64)resolution - size;
        // The lower limit must come second: a map of 800 pixels under a window of 1024 gives high
        // = -224, and the window then starts at 0.
        if (o > high) o = high;
        if (o < 0) o = 0;
        if (ovz > 0 && ovz < 31) o &= ~(((S64)1 << ovz) - 1);
        return (S32)o;
    };
    const POINT o = {origin(px.x, z.slGCSizeX, h.slResolutionX), origin(px.y, z.slGCSizeY, h.slResolutionY)};
    v.sPointScreenOrg = o;
    v.sPointLeftBottom = o;
    v.sPointRightTop = {(S32)((S64)o.x + z.slGCSizeX), (S32)((S64)o.y + z.slGCSizeY)};
    v.sPointMiddle = {(S32)(((S64)o.x + v.sPointRightTop.x) / 2), (S32)(((S64)o.y + v.sPointRightTop.y) / 2)};
    v.fRange = (float)(h.fMinField * z.fEle * 0.00026993904776301513);
    // T_CHART_vConvertMMtoRelPixel measures from the left bottom corner in metres, so the pixel
    // corners have to be set before this conversion.
    if (!CH2_bIsError(ch2_PixelToMeter(m, &v.sPointLeftBottom, &v.sLeftBottomInMM)))
        ch2_PixelToMeter(m, &v.sPointRightTop, &v.sRightTopInMM);
    return CH2_SUCCESS;
}

}  // namespace

void T_CHART_vConvertMMtoRelPixel(const MAPCONTEXT2* pMapContext, const POINT* pptMM, POINT* pptRel) {
    const MAPHEADER2& h = pMapContext->sMapHeader;
    // The view must already be calculated, since both results are relative to its left bottom
    // corner.
    const POINT& lb = pMapContext->sMapView.sLeftBottomInMM;
    S64 dx = (S64)pptMM->x - lb.x;
    // A negative difference is taken as crossing the 180 degree meridian. A point just west of the
    // view therefore comes out far to the right, while a point below it gets a negative y.
    if (dx < 0) dx += T_CHART_EARTH_MM;
    S64 w = (S64)h.slRightInMercatorMeters - h.slLeftInMercatorMeters;
    if (w < 0) w += T_CHART_EARTH_MM;
    const S64 dy = (S64)pptMM->y - lb.y;
    const S64 height = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
    const S32 scaling = pMapContext->sMapZoom.iScaling;
    pptRel->x = s32Scaled(dx, h.slResolutionX, w, scaling);
    pptRel->y = s32Scaled(dy, h.slResolutionY, height, scaling);
}

void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY) {
    ch2_ClearMapHeader(pMapContext);
    ch2_ClearMapZoom(pMapContext);
    ch2_ClearMapView(pMapContext);
    ch2_ClearChartView(pMapContext);
    ch2_SetAllLayersOff(pMapContext);
    // T_CHART_eChooseView passes this size to ch2_CalcMapZoom, so a context is initialized before
    // a map is chosen for it.
    pMapContext->sVideoSize = {nSizeX, nSizeY};
}

S32 T_CHART_s32AllowedOverzoom(void) {
    return bVectorKit() ? 6 : 24;
}

// Goes once through the maps of all usable entries and keeps the best of three classes: covering
// with b up to the scale (highest b), covering with b above it (lowest b), and holding just the
// centre (highest b). The first class that has a map wins, in that order. The context is then
// built from that map. Suitability and coverage are written before the context is built, so they
// may be set even when an error is returned.
ERRORCODE T_CHART_eChooseView(CHART_FILETYPE eChartFileType, S32 nChartScale, const POINT* pptCenterMM,
                              MAPCONTEXT2* pMapContext, POINT* pptCenterRel, S32 nAllowedOverzoomLevels,
                              S32* pnSuitability, BOOLEAN* pbCovered, BOOLEAN, BOOLEAN bOldEyes) {
    const S32 n = T_CHART_nNumCharts();
    if (n <= 0) return T_CHART_NO_MAP;
    const bool kit = bVectorKit();
    const S32 eyes = bOldEyes && kit ? 1 : 0;
    const POINT c = *pptCenterMM;
    Pick lower, higher, centre;
    for (U32 e = 0; e < (U32)n && e < T_CHART_FILES; e++) {
        MAPDIRECTORY2* dir = nullptr;
        const S32* best = nullptr;
        S32 id = -1;
        if (!T_CHART_bEntryMaps(e, &dir, &best, &id)) continue;
        if (U_CHART_CACHE_eGetChartFileType(id) != eChartFileType) continue;
        if (eChartFileType == CHART_FILETYPE_ZV1 && kit && T_CHART_bTressetDisqualifiesChart(id)) continue;
        const bool removable = T_CHART_bChartDeviceIsRemovable(id) != FALSE;
        for (SINT m = 0; m < dir->iNumOfMaps; m++) {
            MAPHEADER2* h = &dir->sMapHeader[m];
            const S32 b = best[m];
            // With scale 10 and 6 levels allowed, maps with b up to 16 qualify.
            if ((S64)b - nAllowedOverzoomLevels > nChartScale) continue;
            // Such a map can no longer win any class that matters, so the costlier position tests
            // are saved. At equal zoom the map found first stays.
            if (lower.pHeader && b <= lower.b) continue;
            if (higher.pHeader && b >= higher.b) continue;
            if (!bIsInsideMap(*h, c)) continue;
            // The same sum as the zoom given to ch2_CalcMapZoom below; the two must change
            // together, or coverage is tested for another window than the one set up. Scale 14,
            // iMaxOvz 2 and b 13 give 3.
            const S32 z = nChartScale + h->sEnvLim.iMaxOvz - b + eyes;
            if (!bCoversWindow(*h, c, z)) {
                vConsider(centre, h, b, removable, b > centre.b);
            } else if (b > nChartScale) {
                vConsider(higher, h, b, removable, b < higher.b);
            } else {
                vConsider(lower, h, b, removable, b > lower.b);
            }
        }
    }
    S32 suitability;
    BOOLEAN covered = TRUE;
    Pick* pick;
    if (lower.pHeader) {
        pick = &lower;
        // The further b is from the scale, the lower the value: b 12 at scale 14 gives -2 - 25 =
        // -27.
        suitability = (lower.b - nChartScale) + T_CHART_SUIT_LOWER;
    } else if (higher.pHeader) {
        pick = &higher;
        suitability = (nChartScale - higher.b) + T_CHART_SUIT_HIGHER;
    } else if (centre.pHeader) {
        pick = &centre;
        // Uses b itself, not its distance from the scale: b 14 gives -111.
        suitability = centre.b + T_CHART_SUIT_CENTRE;
        covered = FALSE;
    } else {
        return T_CHART_NO_MAP;
    }
    // A map that holds just the centre gets no bonus. A covering one at -27 rises to -2.
    if (pick != &centre && pick->removable) suitability += T_CHART_SUIT_REMOVABLE;
    if (pnSuitability) *pnSuitability = suitability;
    if (pbCovered) *pbCovered = covered;
    // Writes into the loaded directory's own header, so the value stays there for later choices.
    // It is set before the header goes to the context.
    if (U_CHART_GENERIC_bIsChartVossart()) pick->pHeader->iMaxScale = nChartScale;

    MAPCONTEXT2* m = pMapContext;
    // Each step needs the one before: the zoom uses the header, the view uses the zoom's window
    // size, and the relative centre uses the view's corner.
    ch2_SetMapHeader(m, pick->pHeader);
    const S32 zoom = nChartScale + pick->pHeader->sEnvLim.iMaxOvz - pick->b + eyes;
    ERRORCODE st = ch2_CalcMapZoom(m, zoom, m->sVideoSize.iWidth, m->sVideoSize.iHeight);
    if (CH2_bIsError(st)) return st;
    st = eCalcMapView(m, pptCenterMM);
    if (CH2_bIsError(st)) return st;
    POINT rel;
    T_CHART_vConvertMMtoRelPixel(m, pptCenterMM, &rel);
    if (pptCenterRel) *pptCenterRel = rel;
    ch2_CalcChartView(m);
    CountArg count = {m, CH2_SUCCESS};
    if (!U_CHART_CACHE_bRunWithRecovery(vCountLayers, &count)) return T_CHART_ABANDONED;
    // Any status that is not an error is turned into CH2_SUCCESS, so callers can compare with that
    // one value.
    return CH2_bIsError(count.status) ? count.status : CH2_SUCCESS;
}

BOOLEAN T_CHART_bGetCurrentMapContext(CHART_FILETYPE eChartFileType, POINT* pptCenterMM,
                                      MAPCONTEXT2* pMapContext, RESOURCECONTEXT2** ppResourceContext) {
    // The context is sized for a cached image, not for the pane on screen, and is reset even when
    // the call then returns FALSE.
    T_CHART_vInitializeMapContext(pMapContext, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
    BOOLEAN eyes = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SCOE"), &eyes);
    const bool left = T_NAV_bIsMyChartPlusChartLeftView(-3, -3) != FALSE;
    S32 scale = 0;
    // A missing scale and one below 8 both end the call without a map.
    if (!H_DATABASE_bFetchS32(left ? FCC("SNCL") : FCC("SNCS"), &scale) || scale < 8) return FALSE;
    POINT rel;
    if (T_CHART_eChooseView(eChartFileType, scale, pptCenterMM, pMapContext, &rel,
                            T_CHART_s32AllowedOverzoom(), nullptr, nullptr, TRUE, eyes) != CH2_SUCCESS)
        return FALSE;
    RESOURCECONTEXT2* res = nullptr;
    // The result is not checked: the call still returns TRUE with a null resource context when the
    // chosen chart has none. On FALSE the caller's pointer is left as it was.
    T_CHART_bGetResourceContext(&res, pMapContext->sMapHeader.iChartDeviceId);
    if (ppResourceContext) *ppResourceContext = res;
    return TRUE;
}
