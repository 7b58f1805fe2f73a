/*
 * Draws the land, its outlines and the navaids of a map into the perspective view. Each of the two
 * entry points packs its arguments into one record and runs its pass under the card-failure
 * recovery, which calls back with that record. A pass walks the layers that are on, then their
 * features, then the coordinate buffers of each feature. Window pixels become offsets from the
 * view centre, are tested or cut against the visible region, and only then are projected. The
 * filler and its bitmap are static and shared by all land areas, so two land passes must not run
 * at once.
 */
#include "charttask/t_chart_persp_land.h"

#include <cstring>
#include <initializer_list>

#include "base/u_nav.h"
#include "chartsource/u_chart_cache.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_mapchoice.h"
#include "charttask/t_chart_persp.h"
#include "graphics/raster/gp_gl.h"
#include "graphics/raster/u_poly.h"
#include "runtime/h_memory.h"
#include "vectorkit/pl_priv.h"
#include "view/t_view.h"

namespace {

constexpr UCHAR kLandArea = 62, kLandPoints = 60, kBuiltArea = 58, kLandLines = 61, kNavaids = 88;
constexpr U32 kLandColour = 26, kBuiltColour = 25, kLineColour = 27, kTransparent = 7;
constexpr UCHAR kLight = 71;
constexpr SINT kNavaidColours = 14;
constexpr S32 kFillWidth = 800, kFillHeight = 480;
// Beyond this the projection's fixed point would overflow: the land works in sixteenths.
constexpr S32 kFinePixelsPerMMM = 1 << 18;
// Half the 32-bit range, so that the sum or difference of two saturated offsets still fits.
constexpr S64 kMaxOffset = 0x3FFFFFFF;

// The land filler (view task only): far too large for a stack.
GL_POLYFILL s_PolyFill_SkyView;
// One bit per pixel of the fill area: 800 x 480 / 32 = 12000 words.
U32 s_VSMem_SkyView[kFillWidth * kFillHeight / 32];
char s_acNavaidText[PL_TEXT_BUFFER];

// The recovery call passes a single pointer and the callback returns nothing, so inputs and result
// travel together here. The group pointers stay null unless navaids are wanted.
struct Draw {
    MAPCONTEXT2* pMap;
    NAV_VIEW_INFO* pNVI;
    BOOLEAN bLandLine, bNavaids;
    NAVAID_GROUPDATA* pNavaids;
    LIGHT_GROUPDATA* pLights;
    ERRORCODE status;
};

S32 s32Sat(S64 v) {
    return (S32)(v > kMaxOffset ? kMaxOffset : v < -kMaxOffset ? -kMaxOffset : v);
}

// A window pixel of the map as an offset from the view centre, times k.
ERRORCODE eOffset(const MAPCONTEXT2* m, const NAV_VIEW_INFO* v, S32 x, S32 y, S64 k, POINT* out) {
    const POINT w = {x, y};
    POINT px, mm;
    ERRORCODE st = ch2_AbsolutePixels(m, &w, &px);
    if (CH2_bIsError(st)) return st;
    st = ch2_PixelToMeter(m, &px, &mm);
    if (CH2_bIsError(st)) return st;
    // The subtraction is done in 64 bits and x is wrapped the short way round the world; the
    // product is saturated only after k is applied.
    const S64 dx = T_CHART_s64WrapX((S64)mm.x - v->ptOffsetCenterMM.x);
    *out = {s32Sat(dx * k), s32Sat(((S64)mm.y - v->ptOffsetCenterMM.y) * k)};
    return CH2_SUCCESS;
}

U32 u32Class(const NAV_VIEW_INFO* v, POINT p) {
    if (!v->bPremiumRender) return T_CHART_u32PerspectiveClass(p, &v->RotContext, v->nEyeOffsetMM);
    // The 3D renderer is asked for one side at a time to build the same bits as the plain view, so
    // vLineStep can treat both modes alike. Clip flag 0 leaves the horizon test.
    U32 r = 0;
    if (!T_CHART_3D_bIn3DView(&p, T_CHART_3D_CLIP_RIGHT, v)) r |= T_CHART_PERSP_RIGHT;
    if (!T_CHART_3D_bIn3DView(&p, T_CHART_3D_CLIP_LEFT, v)) r |= T_CHART_PERSP_LEFT;
    if (!T_CHART_3D_bIn3DView(&p, T_CHART_3D_CLIP_NEAR, v)) r |= T_CHART_PERSP_FRONT;
    if (!T_CHART_3D_bIn3DView(&p, 0, v)) r |= T_CHART_PERSP_HORIZON;
    return r;
}

bool bVisible(const NAV_VIEW_INFO* v, POINT p) {
    if (v->bPremiumRender) return T_CHART_3D_bIn3DView(&p, T_CHART_3D_CLIP_ALL, v);
    return u32Class(v, p) == 0;
}

POINT ptProject(const NAV_VIEW_INFO* v, POINT p) {
    // The callers pass only points that are visible or already cut to the view.
    if (v->bPremiumRender)
        T_CHART_3D_vProjectPoint(&p, 0, v->ptOffsetCenterMM, v->ptDataOrigin, nullptr);
    else
        U_NAV_vConvertMMToHighwayViewPixel(&p, 0, &v->RotContext, &v->CenterOffset, v->nPixelsPerMMM,
                                           v->nEyeOffsetMM);
    return p;
}

bool bEndOfFeature(ERRORCODE st, const LAYERCONTEXT2* l) {
    // A feature can take several buffers. Only a plain success in a state other than "buffer
    // returned" ends it; any other status that is not an error asks for the next buffer.
    return st == CH2_SUCCESS && l->usCurrentState != LAYERSTATE_BUFFER_RETURNED2;
}

ERRORCODE ePointPixel(const Draw* d, const FEATURECONTEXT2* f) {
    POINT p;
    const FEATUREINFO2& i = f->sFeatureRecordInfo;
    const ERRORCODE st = eOffset(d->pMap, d->pNVI, i.lxViewCoordinates, i.lyViewCoordinates, 1, &p);
    if (CH2_bIsError(st)) return st;
    // A point out of view is not an error; returning success lets the feature walk go on.
    if (!bVisible(d->pNVI, p)) return CH2_SUCCESS;
    p = ptProject(d->pNVI, p);
    gr_SetPixel(&d->pNVI->GrContext, p.x, p.y);
    return CH2_SUCCESS;
}

// One land area: every ring cut to the square of 5E, turned, cut to the box the eye sees, projected
// and filled.
ERRORCODE eLandArea(const Draw* d, LAYERCONTEXT2* l, FEATURECONTEXT2* f, U32 u32Colour) {
    NAV_VIEW_INFO* v = d->pNVI;
    S64 k = 1, e = v->nEyeOffsetMM;
    S32 ppm = v->nPixelsPerMMM;
    // Lengths are multiplied by 16 and the scale divided by 16, so their product and the picture
    // stay the same. With chart origin 0 at scale 17, the eye offset 2048 and 458752 pixels per
    // unit become 32768 and 28672.
    if (ppm > kFinePixelsPerMMM) {
        k = 16;
        e *= 16;
        ppm /= 16;
    }
    const S32 e5 = s32Sat(5 * e), e2 = s32Sat(2 * e), eHalf = (S32)(e / 2);
    gr_PolyFillStart(&s_PolyFill_SkyView, nullptr, 1);
    VECTORCONTEXT2 vec;
    memset(&vec, 0, sizeof vec);
    MAPDATA2 data;
    ERRORCODE st;
    do {
        // Cleared before each call, so a call that delivers nothing counts as no points.
        data.iCount = 0;
        st = ch2_GetVector(d->pMap, l, f, &vec, &data);
        if (CH2_bIsError(st)) return st;
        // The count is of coordinates, two to a point: at most 128 values, or 64 points, are
        // taken.
        const SINT n = (data.iCount < 128 ? data.iCount : 128) / 2;
        POINT pts[U_POLY_MAX_POINTS];
        for (SINT i = 0; i < n; i++) {
            const ERRORCODE c = eOffset(d->pMap, v, data.iBuf[2 * i], data.iBuf[2 * i + 1], k, &pts[i]);
            if (CH2_bIsError(c)) return c;
        }
        // The first cut comes before the turn to bound the coordinates that the rotation has to
        // handle. The square of 5E holds the horizon circle of 4E whichever way the view is
        // turned.
        S32 count = U_POLY_nClip(-e5, e5, e5, -e5, pts, n);
        for (S32 i = 0; i < count; i++) U_NAV_vRotatePoint(&v->RotContext, &pts[i], &pts[i]);
        // The lower edge, -e/2, is the near line of the visible region. The eye lies at y = -e,
        // where the side lines meet, so this cut keeps the points off it before they are
        // projected. Fewer than two points left means that the ring adds nothing.
        count = count >= 2 ? U_POLY_nClip(-e2, e2, e5, -eHalf, pts, count) : 0;
        if (count >= 2) {
            PIXELPOS px[U_POLY_MAX_POINTS];
            for (S32 i = 0; i < count; i++) {
                POINT p = pts[i];
                // No rotation is passed because the points have already been turned. The scaled
                // ppm and e must be used together with the scaled points.
                U_NAV_vConvertMMToHighwayViewPixel(&p, 0, nullptr, &v->CenterOffset, ppm, (S32)e);
                px[i] = {p.x, p.y};
            }
            U_POLY_eClipSegment(&s_PolyFill_SkyView, px, count);
        }
    } while (!bEndOfFeature(st, l));
    // The fill waits until all buffers of the feature are in, so that its rings are filled as one
    // shape.
    const UINT32 fill = gr_PolyFillProcess(&s_PolyFill_SkyView, T_VIEW_bViewUpdateCancelled);
    // A failed fill drops this area only, and a cancelled one is no error either: the feature walk
    // carries on.
    if (GL_bIsError(fill) || T_VIEW_bViewUpdateCancelled()) return CH2_SUCCESS;
    gr_PolyFillDraw(&s_PolyFill_SkyView, &v->GrContext, u32Colour, T_VIEW_bViewUpdateCancelled);
    return CH2_SUCCESS;
}

ERRORCODE eLand(Draw* d) {
    MAPCONTEXT2* m = d->pMap;
    const SINT mode = pl::iFetchFlags(m);
    gr_PolyFillInit(&s_PolyFill_SkyView, kFillWidth, kFillHeight, s_VSMem_SkyView);
    // These are switched on in addition to whatever is already on, and the walk below visits any
    // layer that is on.
    for (UCHAR code : {kLandArea, kLandPoints, kBuiltArea}) ch2_SetLayerOn(m, code);
    gr_SetColor(&d->pNVI->GrContext, kLandColour);
    LAYERCONTEXT2 layer;
    memset(&layer, 0, sizeof layer);
    const ERRORCODE first = ch2_GetLayer(m, &layer, 1);
    // A status that is neither success nor an error means that there is no layer to draw.
    if (first != CH2_SUCCESS) return CH2_bIsError(first) ? first : CH2_SUCCESS;
    for (;;) {
        const UCHAR code = layer.sLayerInformation.ucLayerCode;
        if (ch2_IsLayerOn(m, code)) {
            const SINT type = ch2_GetLayerTypeFromLayerCode(code);
            FEATURECONTEXT2 f;
            // Zeroed for each layer, so that no position from the previous layer's features is
            // carried over.
            memset(&f, 0, sizeof f);
            f.bIsFeatureRecord = 1;
            for (;;) {
                const ERRORCODE got = ch2_GetFeature(m, &layer, &f, mode);
                if (CH2_bIsError(got)) return got;
                if (got != CH2_SUCCESS) break;
                ERRORCODE st = CH2_SUCCESS;
                // Type 0 is drawn as a single point and type 2 as a filled area; features of other
                // types are fetched and passed over.
                if (type == 0)
                    st = ePointPixel(d, &f);
                else if (type == 2)
                    st = eLandArea(d, &layer, &f, code == kBuiltArea ? kBuiltColour : kLandColour);
                if (CH2_bIsError(st)) return st;
            }
        }
        const ERRORCODE st = ch2_GetLayer(m, &layer, 0);
        if (CH2_bIsError(st)) return st;
        if (st != CH2_SUCCESS) return CH2_SUCCESS;
    }
}

// One step of a polyline: to b from a, whose end the pen is at when a is visible.
void vLineStep(NAV_VIEW_INFO* v, POINT a, POINT b) {
    GR_CONTEXT* gc = &v->GrContext;
    // The pen rule that the steps keep: after each step, the pen is at b if b is visible. The
    // short path for two visible ends relies on it and sets no start point.
    const U32 ca = u32Class(v, a), cb = u32Class(v, b);
    if (ca == 0 && cb == 0) {
        const POINT p = ptProject(v, b);
        gr_DrawAbsLine(gc, p.x, p.y);
        return;
    }
    // Both ends are beyond the same straight side, so nothing between them can be in view.
    if ((ca & cb & T_CHART_PERSP_SIDES) != 0) return;
    // The horizon bit alone proves less, as two far ends can have the view between them. Classes 9
    // (right, horizon) and 10 (left, horizon) share bit 8 but go on to the clipper; only ends
    // within all the sides are dropped here.
    if (((ca | cb) & T_CHART_PERSP_SIDES) == 0 && (ca & cb & T_CHART_PERSP_HORIZON) != 0) return;
    POINT p0 = a, p1 = b;
    const BOOLEAN left = v->bPremiumRender ? T_CHART_3D_bClipLineTo3DView(&p0, &p1, &v->RotContext, v)
                                           : U_NAV_bClipLineToHighwayView(&p0, &p1, &v->RotContext,
                                                                          v->nEyeOffsetMM);
    if (left) {
        p0 = ptProject(v, p0);
        p1 = ptProject(v, p1);
        gr_SetAbsPenPos(gc, p0.x, p0.y);
        gr_DrawAbsLine(gc, p1.x, p1.y);
    } else if (cb == 0) {
        // Nothing is drawn, but b is in view, so the pen has to be there for the next step.
        const POINT p = ptProject(v, b);
        gr_SetAbsPenPos(gc, p.x, p.y);
    }
}

ERRORCODE ePolylines(const Draw* d, LAYERCONTEXT2* l, FEATURECONTEXT2* f) {
    NAV_VIEW_INFO* v = d->pNVI;
    VECTORCONTEXT2 vec;
    memset(&vec, 0, sizeof vec);
    MAPDATA2 data;
    ERRORCODE st;
    do {
        data.iCount = 0;
        st = ch2_GetVector(d->pMap, l, f, &vec, &data);
        if (CH2_bIsError(st)) return st;
        const SINT n = (data.iCount < 128 ? data.iCount : 128) / 2;
        // Each buffer starts a line of its own: its first point only places the pen and is not
        // joined to the previous buffer's last point.
        POINT prev{};
        for (SINT i = 0; i < n; i++) {
            POINT p;
            const ERRORCODE c = eOffset(d->pMap, v, data.iBuf[2 * i], data.iBuf[2 * i + 1], 1, &p);
            if (CH2_bIsError(c)) return c;
            if (i == 0) {
                // A hidden first point needs no pen position, since the step that follows then
                // sets its own start after clipping.
                if (bVisible(v, p)) {
                    const POINT q = ptProject(v, p);
                    gr_SetAbsPenPos(&v->GrContext, q.x, q.y);
                }
            } else {
                vLineStep(v, prev, p);
            }
            prev = p;
        }
    } while (!bEndOfFeature(st, l));
    return CH2_SUCCESS;
}

// The first min(count, nMax) values of a list attribute into out (the rest keep 255); the count
// taken, or -1 when the attribute is absent.
SINT iList(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, UINT32* out, SINT nMax, ERRORCODE* err) {
    ATTRIBUTEINFO2 a;
    if (!pl::bAttr(m, f, code, &a, err)) return -1;
    // A single enumerated value is treated as a list of one, so nMax has to be at least 1.
    if (a.ucAttributeType == CH2_ATTR_ENUM) {
        out[0] = a.uAttributeValue.ucEnum;
        return 1;
    }
    if (a.ucAttributeType != CH2_ATTR_LIST) return -1;
    SINT n = a.uAttributeValue.sList.iNoInList;
    n = n < 0 ? 0 : n > nMax ? nMax : n;
    for (SINT i = 0; i < n; i++) out[i] = a.uAttributeValue.sList.ucAttributeListValue[i];
    return n;
}

// The navaid's symbol, chosen from its own attributes; 255 table or icon for none.
ERRORCODE eNavaidSymbol(const Draw* d, FEATURECONTEXT2* f, UCHAR ucStructure, GBITMAPINFO* pSymbol,
                        PIXELPOS* pPivot) {
    MAPCONTEXT2* m = d->pMap;
    const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
    ERRORCODE err = PL_SUCCESS;
    UINT32 packed;
    if (cls == kLight) {
        LIGHT_DATA l;
        // Filled beforehand because iList writes only the values it finds; an absent attribute
        // leaves its whole list at PL_NONE.
        for (SINT i = 0; i < PL_LIST_VALUES; i++) l.ulColour[i] = l.ulCatlit[i] = l.ulLitvis[i] = PL_NONE;
        l.fValnmr = 0;
        iList(m, f, ATT_CATLIT, l.ulCatlit, PL_LIST_VALUES, &err);
        if (err == PL_SUCCESS) iList(m, f, ATT_COLOUR, l.ulColour, PL_LIST_VALUES, &err);
        if (err == PL_SUCCESS) iList(m, f, ATT_LITVIS, l.ulLitvis, PL_LIST_VALUES, &err);
        if (err != PL_SUCCESS) return err;
        packed = pl_ProcessLightBitmaps(m, ucStructure, &l, pPivot, PL_TOGGLE_US, FALSE, FALSE);
    } else {
        NAVAID_DATA n;
        for (UINT32& c : n.ulColour) c = PL_NONE;
        // A longer colour list than the record holds keeps its count within the record.
        const SINT count = iList(m, f, ATT_COLOUR, n.ulColour, kNavaidColours, &err);
        // An absent colour attribute comes back as -1 and is stored as an empty list.
        n.iNoInList = count < 0 ? 0 : count;
        const struct {
            UINT16 code;
            UINT32* out;
        } singles[] = {{ATT_CATRAS, &n.ulCatras}, {ATT_TOPSHP, &n.ulTopshp}, {ATT_MARSYS, &n.ulMarsys},
                       {ATT_BOYSHP, &n.ulBoyshp}, {ATT_BCNSHP, &n.ulBcnshp}, {ATT_CATCAM, &n.ulCatcam}};
        // After the first error the remaining attributes are not read, and the error is returned
        // before a symbol is chosen from partial data.
        for (const auto& s : singles)
            if (err == PL_SUCCESS) *s.out = pl::ulValue(m, f, s.code, &err);
        if (err != PL_SUCCESS) return err;
        packed = pl_ProcessNavaidBitmaps(m, cls, &n, pPivot, PL_TOGGLE_US, FALSE);
    }
    *pSymbol = pl_UnpackBitmapInfo(packed);
    return PL_SUCCESS;
}

ERRORCODE eNavaid(const Draw* d, FEATURECONTEXT2* f) {
    NAV_VIEW_INFO* v = d->pNVI;
    GR_CONTEXT* gc = &v->GrContext;
    POINT p;
    const FEATUREINFO2& i = f->sFeatureRecordInfo;
    ERRORCODE st = eOffset(d->pMap, v, i.lxViewCoordinates, i.lyViewCoordinates, 1, &p);
    if (CH2_bIsError(st)) return st;
    if (!bVisible(v, p)) return CH2_SUCCESS;
    p = ptProject(v, p);
    // A light takes the structure it stands on, which the group's end clears.
    const NAVAID_GROUPDATA* g = d->pNavaids;
    // Read before pl_DrawNavaids, which is handed the same group. An index outside the group
    // counts as structure 0, and so does a stored 255 further down.
    const UCHAR structure = g->iIndex >= 0 && g->iIndex < PL_GROUP_SIZE ? g->ucObjtype[g->iIndex] : 0;
    GBITMAPINFO recorded;
    PIXELPOS pivot = {0, 0};
    st = pl_DrawNavaids(d->pMap, f, nullptr, &recorded, &pivot, p.x, p.y, 0.0, s_acNavaidText, PL_TOGGLE_OFF,
                        PL_TOGGLE_US, d->pNavaids, d->pLights, FALSE, FALSE);
    if (st != PL_SUCCESS) return st;
    GBITMAPINFO sym;
    st = eNavaidSymbol(d, f, structure == 255 ? 0 : structure, &sym, &pivot);
    if (st != PL_SUCCESS) return st;
    // Having no symbol is a normal result: the navaid is skipped and the walk goes on.
    if (sym.type == PL_NO_ICON || sym.ndx == PL_NO_ICON) return CH2_SUCCESS;
    gr_SetPatternStatus(gc, 0);
    gr_SetBitmapZoom(gc, sym.zx, sym.zy);
    gr_SetBitmapDirection(gc, 0);
    gr_SetTranspAttr(gc, 1, kTransparent);
    // The pen is set back by the pivot so that the pivot pixel lands on the navaid's position:
    // point (400, 200) with pivot (8, 15) puts the bitmap at (392, 185).
    gr_SetAbsPenPos(gc, p.x - pivot.px, p.y - pivot.py);
    gr_PrintBitmapWithType(gc, sym.type, sym.ndx);
    return CH2_SUCCESS;
}

ERRORCODE eLines(Draw* d) {
    MAPCONTEXT2* m = d->pMap;
    GR_CONTEXT* gc = &d->pNVI->GrContext;
    // Switched off explicitly as well as on, because the land pass leaves the points and
    // built-area layers on in the map context it is given.
    for (UCHAR code : {kLandLines, kLandPoints, kBuiltArea}) {
        if (d->bLandLine)
            ch2_SetLayerOn(m, code);
        else
            ch2_SetLayerOff(m, code);
    }
    if (d->bNavaids)
        ch2_SetLayerOn(m, kNavaids);
    else
        ch2_SetLayerOff(m, kNavaids);
    LAYERCONTEXT2 layer;
    memset(&layer, 0, sizeof layer);
    ERRORCODE st = ch2_GetLayer(m, &layer, 1);
    if (st != CH2_SUCCESS) return CH2_bIsError(st) ? st : CH2_SUCCESS;
    for (;;) {
        const UCHAR code = layer.sLayerInformation.ucLayerCode;
        if (ch2_IsLayerOn(m, code)) {
            const SINT type = ch2_GetLayerTypeFromLayerCode(code);
            gr_SetColor(gc, kLineColour);
            FEATURECONTEXT2 f;
            memset(&f, 0, sizeof f);
            f.bIsFeatureRecord = 1;
            for (;;) {
                const ERRORCODE got = ch2_GetFeature(m, &layer, &f, CH2_FILTER_VIEW);
                if (CH2_bIsError(got)) return got;
                if (got != CH2_SUCCESS) break;
                // Areas are treated like lines here, so only their outlines are drawn.
                if (type == 1 || type == 2)
                    st = ePolylines(d, &layer, &f);
                else if (type == 0 && ch2_GetLayerIDFromLayerCode(code) == kNavaids && d->pNavaids)
                    st = eNavaid(d, &f);
                else if (type == 0)
                    st = ePointPixel(d, &f);
                else
                    st = CH2_SUCCESS;
                // Any status other than success ends the pass, which also covers the results of
                // the symbol library that eNavaid hands through.
                if (st != CH2_SUCCESS) return st;
            }
        }
        st = ch2_GetLayer(m, &layer, 0);
        if (CH2_bIsError(st)) return st;
        if (st != CH2_SUCCESS) return CH2_SUCCESS;
    }
}

void vLand(void* p) {
    auto* d = static_cast<Draw*>(p);
    d->status = eLand(d);
}

void vLines(void* p) {
    auto* d = static_cast<Draw*>(p);
    d->status = eLines(d);
}

}  // namespace

ERRORCODE T_CHART_eRenderPerspectiveLand(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI) {
    if (!pMapContext || !pNVI) return CH2_SUCCESS;
    Draw d = {pMapContext, pNVI, FALSE, FALSE, nullptr, nullptr, CH2_SUCCESS};
    // A card that fails to read ends the drawing: what was drawn stays.
    if (!U_CHART_CACHE_bRunWithRecovery(vLand, &d)) return CH2_SUCCESS;
    return d.status;
}

ERRORCODE T_CHART_eRenderPerspectiveLandLineAndNavaids(MAPCONTEXT2* pMapContext, NAV_VIEW_INFO* pNVI,
                                                       BOOLEAN bLandLine, BOOLEAN bNavaids) {
    if (!pMapContext || !pNVI) return CH2_SUCCESS;
    Draw d = {pMapContext, pNVI, bLandLine, bNavaids, nullptr, nullptr, CH2_SUCCESS};
    // The navaid group first, the light group after it, in one block.
    constexpr size_t kLightsAt = (sizeof(NAVAID_GROUPDATA) + alignof(LIGHT_GROUPDATA) - 1) /
                                 alignof(LIGHT_GROUPDATA) * alignof(LIGHT_GROUPDATA);
    // Allocated outside the protected run, so the pointer is still known here, and the block is
    // freed, when a read failure breaks the drawing off.
    void* groups = nullptr;
    if (bNavaids) {
        // The light group's start is rounded up to its alignment: a navaid group of 70 bytes and
        // an alignment of 4 would put the lights at 72.
        groups = H_MEMORY_pvMalloc((U32)(kLightsAt + sizeof(LIGHT_GROUPDATA)));
        d.pNavaids = static_cast<NAVAID_GROUPDATA*>(groups);
        d.pLights = reinterpret_cast<LIGHT_GROUPDATA*>(static_cast<char*>(groups) + kLightsAt);
        pl_ClearNavaidGroupData(d.pNavaids);
        pl_ClearLightGroupData(d.pLights);
    }
    const BOOLEAN completed = U_CHART_CACHE_bRunWithRecovery(vLines, &d);
    if (groups) H_MEMORY_vFree(groups);
    // The status counts only when the pass ran to its end; a pass that was broken off reports
    // success and keeps what it drew.
    return completed ? d.status : CH2_SUCCESS;
}
