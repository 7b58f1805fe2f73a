// Point layers: each feature's position and symbol, spot soundings, annotation labels, navaids
// and lights through their group tables; the same symbol choice for a single feature.

#include <string.h>

#include "vectorkit/pl_priv.h"

namespace {

// These codes get extra handling in pltr_DrawPointLayer; 16 and 84 are also case labels in
// Choice::choose, so a changed value has to change there too.
constexpr UCHAR kSoundings = 140, kAnnotations = 16, kSeabed = 84;

// Icon of the point table by layer identifier, or 255.
UINT32 defaultIcon(SINT code) {
    switch (code >> 2) {
        case 3:
            return 0;
        case 5:
            return 2;
        case 15:
            return 20;
        case 17:
            return 22;
        case 18:
            return 10;
        case 20:
            return 18;
        case 24:
            return 32;
        case 28:
            return 10;
        case 33:
            return 10;
        case 36:
            return 49;
        case 38:
            return 10;
        case 40:
            return 8;
        case 41:
            return 10;
        case 42:
            return 19;
        case 43:
            return 12;
        default:
            return 255;
    }
}

// Inputs and outputs of one symbol choice. It holds plain pointers, so the caller's symbol, pivot,
// text and groups must outlive it. It is filled by position in three places; a field moved or
// inserted here must be moved in each of those lists.
struct Choice {
    PLTK_WINDOWINFO* w;
    PLT_CONSTDBASE* k;
    MAPCONTEXT2* m;
    RESOURCECONTEXT2* res;
    FEATURECONTEXT2* f;
    UCHAR code;
    GBITMAPINFO* sym;
    PIXELPOS* pivot;
    char* text;
    NAVAID_GROUPDATA* navaids;
    LIGHT_GROUPDATA* lights;
    UINT32 category;
    // Rotated chart position from eMapPoint, or 0,0 when plr_GetPointData only collects.
    POINT at;
    GR_CONTEXT* sectorGC;  // null: collect without drawing sectors
    BOOL fixedSize;
    bool plainDefault;  // the default row answers no icon

    BOOL large() const { return k->OldEyesOn == PL_TOGGLE_ON; }
    BMAPTYPE point() const { return large() ? 50 : 55; }
    // Packs and unpacks at once; the pivot is written on the way by pl::ulSymbol, so both outputs
    // belong to the same icon. Icon 255 passes through here as well.
    void set(BMAPTYPE t, UINT32 icon) { *sym = pl_UnpackBitmapInfo(pl::ulSymbol(t, icon, pivot)); }

    // Simple rows set the symbol here; the rest delegate to a drawer and mostly hand back its
    // status unchanged, so callers must expect statuses other than PL_SUCCESS.
    ERRORCODE choose() {
        const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
        const PL_PRESENTATION pres = k->PresentationType;
        const BOOL lp = large();
        const DOUBLE angle = k->pRotateInfo ? k->pRotateInfo->AngleRad : 0.0;
        switch (code) {
            case 16:
                return pl_DrawAnnotation(m, f, sym, pivot, res, text, category, lp);
            case 28:
                return pl_DrawControlPoint(m, f, sym, pivot, pres, lp);
            // Any presentation other than INT and US ends with icon 255, that is, no icon.
            case 32:
                set(point(), pres == PL_TOGGLE_INT  ? (cls == OBJ_PYLONS ? 17 : 9)
                             : pres == PL_TOGGLE_US ? 9
                                                    : 255);
                return PL_SUCCESS;
            case 48:
                set(point(), pres == PL_TOGGLE_INT  ? (cls == OBJ_MARCUL ? 23 : 16)
                             : pres == PL_TOGGLE_US ? 16
                                                    : 255);
                return PL_SUCCESS;
            case 64:
                return pl_DrawLandmark(m, f, sym, pivot, pres, lp);
            case 84:
                return pl_DrawNatureofSeabed(m, f, sym, pivot, text, lp);
            case 88: {
                // Without a sector context the toggle is forced off, so the groups are filled but
                // no sector is drawn.
                const ERRORCODE st = pl_DrawNavaids(m, f, sectorGC, sym, pivot, at.x, at.y, angle, text,
                                                    sectorGC ? k->LightSectorsOn : PL_TOGGLE_OFF, pres,
                                                    navaids, lights, lp, fixedSize);
                // Statuses that are not errors become PL_SUCCESS, because the layer loop stops on
                // anything else.
                return CH2_bIsError(st) ? st : PL_SUCCESS;
            }
            case 92: {
                double r;
                if (!pl::bRangeClass(m, &r)) return PL_NO_MAP;
                // The range picks the table: at r = 0.5 normal print uses 58 and large print 61;
                // at r = 1 they use 56 and 58. The night icon below depends on this choice, 8 in
                // table 56 and 9 in the other two.
                const BMAPTYPE t = lp ? (r <= 0.5 ? 61 : 58) : (r <= 0.5 ? 58 : 56);
                const bool night = k->DispMode == PL_DISPMODE_NIGHT;
                set(t, night ? (t == 56 ? 8 : 9) : 0);
                return PL_SUCCESS;
            }
            case 104:
                return pl_DrawPorts(m, f, sym, pivot, pres, lp);
            case 124:
                return pl_DrawRocks(m, f, sym, pivot, k->DispMode, lp);
            case 128: {
                // Stays 255 unless the presentation is INT or US.
                UINT32 icon = 255;
                if (pres == PL_TOGGLE_INT)
                    icon = cls == OBJ_CGUSTA                          ? 3
                           : cls == OBJ_PILBOP                        ? 33
                           : cls == OBJ_RSCSTA                        ? 36
                           : (cls == OBJ_SISTAT || cls == OBJ_SISTAW) ? 38
                                                                      : 17;
                else if (pres == PL_TOGGLE_US)
                    icon = cls == OBJ_PILBOP ? 33 : 38;
                set(point(), icon);
                return PL_SUCCESS;
            }
            case 136:
                return pl_DrawShoreline(m, f, sym, pivot, lp);
            case 148:
                return plr_DrawTrackRoute(m, f, sym, pivot, w->ptrGC, res, text, lp);
            case 176:
                return pl_DrawWrecks(m, f, sym, pivot, k->DispMode, lp);
            case 184:
                return pl_DrawPP(m, f, sym, pivot, angle, lp);
            case 188:
                return pl_DrawPortServices(m, f, sym, pivot, lp);
            default:
                set(point(), plainDefault ? 255 : defaultIcon(code));
                return PL_SUCCESS;
        }
    }
};

// The large print flag takes part in the mapping, so OldEyesOn must have its final value before
// this call.
ERRORCODE eMapPoint(PLTK_WINDOWINFO* w, PLT_CONSTDBASE* k, FEATURECONTEXT2* f, POINT* out) {
    const POINT in = {f->sFeatureRecordInfo.lxViewCoordinates, f->sFeatureRecordInfo.lyViewCoordinates};
    return plr_RotatePointOnChartArea(w, &in, 1, k->OldEyesOn == PL_TOGGLE_ON, out);
}

// An annotation: icon shifted by the label's length, the label placed by its justification.
ERRORCODE eAnnotation(Choice& c, GR_CONTEXT* gc) {
    ERRORCODE st = c.choose();
    if (st != PL_SUCCESS) return st;
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    // A missing attribute is no error: the icon is then drawn without offset and no label is
    // printed.
    const bool present = pl::bAttr(c.m, c.f, ATT_DSPCNT, &a, &err);
    if (err != PL_SUCCESS) return err;
    bool label = false;
    SINT J = 0, hide = 0, size = 0, dx = 0, dy = 0;
    if (present && a.ucAttributeType == CH2_ATTR_DISPLAY) {
        const CHARTVIEW2& v = c.m->sChartView;
        // Index of the display control entry, counted down from the feature's deepest zoom level.
        // With maximum 12, zoom 10 and scaling -1 it is 2 - 1 = 1; a positive scaling changes
        // nothing.
        SINT i = c.f->sFeatureRecordInfo.cMaxZoomLevel - v.iZoomLevel;
        if (v.iScaling < 0) i += v.iScaling;
        SINT n = a.uAttributeValue.sDisplayControl.iNoInDisplayControl;
        // The count comes from the chart data; the cap keeps i at 15 or below.
        n = n > 16 ? 16 : n;
        if (i >= 0 && i < n) {
            SINT dir, b7, rot;
            ch2_DecodeAttributeDisplayControl(&a.uAttributeValue.sDisplayControl.sForZoomLevel[i], &dir, &J,
                                              &hide, &b7, &size, &rot, &dx, &dy);
            label = true;
        }
    }
    const bool large = c.large();
    const SINT L = (SINT)strlen(c.text);
    const SINT icon = c.sym->ndx;
    if (plt_CheckSymbol(c.sym, c.pivot)) {
        const SINT k = large ? 5 : 3;
        // A three-character label leaves the icon in place. In normal print one character moves it
        // 3 * 2 = 6 pixels left and five characters move it 6 right.
        const SINT x = c.at.x + dx - c.pivot->px - k * (3 - L);
        const SINT y = c.at.y + (large ? 2 * dy : dy) - c.pivot->py;
        gr_SetAbsPenPos(gc, x, y);
        gr_SetBitmapZoom(gc, c.sym->zx, c.sym->zy);
        gr_PrintBitmapWithType(gc, c.sym->type, c.sym->ndx);
    }
    const bool night = c.k->DispMode == PL_DISPMODE_NIGHT;
    // Icon 10 and no icon use 15 at night and 0 otherwise, icon 40 the reverse, and other icons 0
    // in both modes.
    const WL_COLOR colour = (icon == 10 || icon == 255) ? (night ? 15 : 0)
                            : icon == 40                ? (night ? 0 : 15)
                                                        : 0;
    if (label && !hide && L > 0) {
        gr_SetColor(gc, colour);
        const FONTINDEX font = size == 1 ? (large ? 5 : 2) : (large ? 4 : 1);
        // Doubled only now, after the icon was placed; its y formula already doubles dy, so doing
        // this earlier would count it twice.
        if (large) {
            dx *= 2;
            dy *= 2;
        }
        const SINT x = c.at.x + dx, y = c.at.y + dy;
        const SINT w = gr_GetFontWidth(font), H = gr_GetFontHeight(font), D = gr_GetFontDescender(font);
        // J from 0 to 11 is a grid of three columns (start, centre, end of text) and four rows. J
        // = 7 gives column 1 and row 2: with w = 8 and L = 5 the text starts at x - 20, at height
        // y.
        const SINT col = J % 3, row = J / 3;
        SINT px = x, py = y;
        // From 12 upwards the label starts at the offset point itself.
        if (J < 12) {
            px = col == 0 ? x : col == 1 ? x - w * L / 2 : x - w * L;
            // Row 1 centres on the part above the descender: H = 16 and D = 4 give y - 4 - 6 = y -
            // 10.
            py = row == 0 ? y - H : row == 1 ? y - D - (H - D) / 2 : row == 2 ? y : y - D;
        }
        st = gr_SetFontType(gc, font);
        if (GL_bIsError(st)) return st;
        gr_SetAbsPenPos(gc, px, py);
        st = gr_PrintString(gc, c.text);
        if (GL_bIsError(st)) return st;
        gr_SetColor(gc, 0);
    }
    return PL_SUCCESS;
}

}  // namespace

// Fetches the features one by one, filters them by chart detail, rotates their position, then
// prints a sounding or chooses and prints a symbol with its text. The first failing step ends the
// whole layer with its status.
ERRORCODE pltr_DrawPointLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                              RESOURCECONTEXT2* pResource, LAYERCONTEXT2* pLayer) {
    GR_CONTEXT* gc = pWindow->ptrGC;
    const UCHAR code = pLayer->sLayerInformation.ucLayerCode;
    const bool night = pConst->DispMode == PL_DISPMODE_NIGHT;
    const bool large = pConst->OldEyesOn == PL_TOGGLE_ON;
    if (code == kSoundings || code == kAnnotations || code == kSeabed) gr_SetColor(gc, night ? 15 : 0);
    gr_SetGMode(gc, GL_MODE_REPLACE);
    gr_SetTranspAttr(gc, 1, 7);
    NAVAID_GROUPDATA navaids;
    LIGHT_GROUPDATA lights;
    // Cleared once per layer, not per feature, so that pl_DrawNavaids can gather a group over
    // successive features.
    pl_ClearNavaidGroupData(&navaids);
    pl_ClearLightGroupData(&lights);
    const SINT flags = pl::iFetchFlags(pMap);
    char text[PL_TEXT_BUFFER];
    UINT32 features = 0;
    FEATURECONTEXT2 f;
    // The same structure goes into every fetch, so what one call leaves in it reaches the next.
    memset(&f, 0, sizeof f);
    f.bIsFeatureRecord = 1;
    for (;;) {
        ERRORCODE st = ch2_GetFeature(pMap, pLayer, &f, flags);
        if (CH2_bIsError(st)) return st;
        // The normal way out, also for a layer without features.
        if (st == CH2_NO_MORE_FEATURES) return PL_SUCCESS;
        // Full detail skips the per-feature filter, except that soundings still obey their group
        // switch. A skipped feature does not count towards the checkpoint below.
        if (pConst->ChartDetail == PL_DETAILED) {
            if (code == kSoundings && !pWindow->pltGroupOn[0]) continue;
        } else {
            BOOL on = 0;
            st = pl_ProcessUserChartDetail(pMap, &f, code, pConst->ChartDetail, pWindow, &on);
            if (CH2_bIsError(st)) return st;
            if (!on) continue;
        }
        POINT at;
        st = eMapPoint(pWindow, pConst, &f, &at);
        if (st != PL_SUCCESS) return st;
        if (code == kSoundings) {
            // Needed for each sounding, since the colour goes back to 0 after printing.
            gr_SetColor(gc, night ? 15 : 0);
            gr_SetGMode(gc, GL_MODE_REPLACE);
            const UCHAR u = pLayer->ucUnitOfMeasure;
            // Both units are brought to one numbering, 1 for feet, 2 for fathoms, 0 for the rest:
            // chart unit 3 shown in fathoms converts from 1 to 2.
            const SINT from = u == 3 ? 1 : u == 4 ? 2 : 0;
            const SINT to = pConst->DepthUnit == PL_FEET ? 1 : pConst->DepthUnit == PL_FATHOMS ? 2 : 0;
            UINT32 whole;
            SINT tenths;
            UCHAR fl;
            ConvertSpotSoundings(f.sFeatureRecordInfo.fValue, from, to, &whole, &tenths, &fl);
            // Bit 1 of fl replaces the tenths by -1 and bit 2 sets the flag before the whole
            // number; fl = 3 does both.
            PrintSpotSoundings(pWindow, at.x, at.y, (fl & 2) ? 1 : 0, whole, (fl & 1) ? -1 : tenths,
                               pConst->OldEyesOn);
            gr_SetColor(gc, 0);
            gr_SetGMode(gc, GL_MODE_REPLACE);
        } else {
            // Text, symbol and pivot start afresh for each feature, so nothing of the previous one
            // is printed when a drawer leaves them alone.
            text[0] = 0;
            // plr_ProcessPointLayer may have passed another value to this call, so it is set again
            // before choosing.
            plt_SetPointPivots(0);
            GBITMAPINFO sym = {255, 255, 1, 1};
            PIXELPOS pivot = {0, 0};
            Choice c{pWindow, pConst,
                     pMap,    pResource,
                     &f,      code,
                     &sym,    &pivot,
                     text,    &navaids,
                     &lights, pLayer->sLayerInformation.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation,
                     at,      gc,
                     0,       false};
            if (code == kAnnotations) {
                st = eAnnotation(c, gc);
                if (st != PL_SUCCESS) return st;
            } else {
                st = c.choose();
                if (st != PL_SUCCESS) return st;
                if (plt_CheckSymbol(&sym, &pivot)) {
                    // The pivot is the pixel that must land on the position: at 100,80 with pivot
                    // 7,7 the bitmap starts at 93,73.
                    gr_SetAbsPenPos(gc, at.x - pivot.px, at.y - pivot.py);
                    gr_SetBitmapZoom(gc, sym.zx, sym.zy);
                    st = gr_PrintBitmapWithType(gc, sym.type, sym.ndx);
                    if (GL_bIsError(st)) return st;
                }
                if (text[0]) {
                    gr_SetAbsPenPos(gc, at.x, at.y);
                    st = gr_SetFontType(gc, large ? 4 : 1);
                    if (GL_bIsError(st)) return st;
                    st = gr_PrintString(gc, text);
                    if (GL_bIsError(st)) return st;
                }
            }
        }
        // Asks the callback after 64, 128 and so on drawn features; a null callback means no
        // interruption, a nonzero answer abandons the layer.
        if ((++features % 64) == 0 && pWindow->pCheckpointFunction && pWindow->pCheckpointFunction())
            return PL_ABANDONED;
    }
}

// Chooses for one feature and returns symbol, pivot and text without printing them; light sectors
// may still be drawn on the window's context.
ERRORCODE plr_ProcessPointLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                                RESOURCECONTEXT2* pResource, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                                BOOL bObjectInfo, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, char* pcText,
                                NAVAID_GROUPDATA* pNavaids, LIGHT_GROUPDATA* pLights,
                                UINT32 ulAnnotationCategory) {
    // Must precede eMapPoint and the choice, which both read it. The write goes to the caller's
    // structure and lasts after the return.
    if (bObjectInfo) pConst->OldEyesOn = PL_TOGGLE_OFF;
    plt_SetPointPivots(bObjectInfo);
    *pSymbol = GBITMAPINFO{255, 255, 1, 1};
    *pPivot = PIXELPOS{0, 0};
    pcText[0] = 0;
    POINT at;
    ERRORCODE st = eMapPoint(pWindow, pConst, pFeature, &at);
    if (st != PL_SUCCESS) return st;
    if (ucLayerCode == kSoundings) ucLayerCode = 0;  // the default row: no icon of its own
    Choice c{pWindow, pConst,         pMap,        pResource, pFeature, ucLayerCode,
             pSymbol, pPivot,         pcText,      pNavaids,  pLights,  ulAnnotationCategory,
             at,      pWindow->ptrGC, bObjectInfo, false};
    st = c.choose();
    return CH2_bIsError(st) ? st : PL_SUCCESS;
}

// Collects symbol data only: no position is mapped, no sectors are drawn, and layers without a
// rule of their own answer no icon.
ERRORCODE plr_GetPointData(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                           RESOURCECONTEXT2* pResource, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                           BOOL bObjectInfo, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, char* pcText,
                           NAVAID_GROUPDATA* pNavaids, LIGHT_GROUPDATA* pLights,
                           UINT32 ulAnnotationCategory) {
    *pSymbol = GBITMAPINFO{255, 255, 1, 1};
    *pPivot = PIXELPOS{0, 0};
    pcText[0] = 0;
    Choice c{pWindow,     pConst,  pMap,        pResource, pFeature, ucLayerCode,
             pSymbol,     pPivot,  pcText,      pNavaids,  pLights,  ulAnnotationCategory,
             POINT{0, 0}, nullptr, bObjectInfo, true};
    const ERRORCODE st = c.choose();
    // Tested before the general error check so that a full group counts as success with no symbol;
    // pivot and text stay as the drawer left them.
    if (st == PL_GROUP_FULL) {
        *pSymbol = GBITMAPINFO{255, 255, 1, 1};
        return PL_SUCCESS;
    }
    return CH2_bIsError(st) ? st : PL_SUCCESS;
}
