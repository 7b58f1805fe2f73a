// Line layers: the look of each feature (line entries from the layer's row, refined by class and
// attributes) drawn over every vector block of the feature.

#include <string.h>

#include "vectorkit/pl_priv.h"

namespace {

// Draws a line layer feature by feature: pltr_DrawLineLayer reads a feature, has
// pl_ProcessLineData fill a small table of line entries for it, then draws the feature's vector
// blocks once per entry. The feature class picks a fixed look or a helper that goes by attributes;
// other classes take the row lineRow gives for the layer. Entries are drawn in table order, so a
// wide line must be added before the narrower one that lies on top of it. The helpers append
// through vLine and depend on pl_ProcessLineData having emptied the table first.
struct LineRow {
    WL_COLOR colour;
    UCHAR type, size;
};

constexpr UCHAR kNotDrawn = 8;

// By layer identifier (code / 4); type 8: not drawn as lines.
LineRow lineRow(SINT code) {
    // The low two bits are dropped, so codes 36 to 39 share row 9, {8, 0, 1}.
    switch (code >> 2) {
        case 2:
            return {13, 0, 1};
        case 3:
            return {10, 0, 1};
        case 5:
            return {0, 0, 1};
        case 6:
            return {9, 4, 1};
        case 7:
            return {9, 0, 1};
        case 8:
            return {8, 0, 1};
        case 9:
            return {8, 0, 1};
        case 10:
            return {13, 0, 1};
        case 11:
            return {13, 3, 1};
        case 12:
            return {9, 4, 1};
        case 14:
            return {6, 0, 1};
        case 15:
            return {0, 0, 1};
        case 16:
            return {8, 0, 1};
        case 17:
            return {13, 0, 1};
        case 18:
            return {13, 0, 1};
        case 20:
            return {9, 0, 1};
        case 21:
            return {0, 2, 1};
        case 22:
            return {0, 0, 1};
        case 23:
            return {0, 2, 1};
        case 24:
            return {0, 0, 1};
        case 25:
            return {0, 4, 1};
        case 26:
            return {8, 0, 1};
        case 27:
            return {0, 254, 1};
        case 28:
            return {7, 0, 1};
        case 29:
            return {9, 0, 1};
        case 30:
            return {0, 0, 1};
        case 31:
            return {0, 2, 1};
        case 32:
            return {13, 0, 1};
        case 33:
            return {8, 0, 1};
        case 34:
            return {8, 0, 1};
        case 36:
            return {13, 0, 1};
        case 37:
            return {13, 0, 1};
        case 38:
            return {0, 0, 1};
        case 39:
            return {0, 4, 1};
        case 40:
            return {0, 0, 1};
        case 41:
            return {2, 0, 1};
        case 42:
            return {9, 0, 1};
        case 43:
            return {12, 0, 1};
        case 44:
            return {0, 4, 1};
        default:
            return {9, kNotDrawn, 1};
    }
}

// Takes the full layer code, low bits included: 37 is listed but 38 is not, although both have row
// 9. At night pl_ProcessLineData gives a listed code colour 15, in place of colour 8 for rows 9
// and 34 and of colour 0 for the others.
bool bNightBlack(SINT code) {
    switch (code) {
        case 37:
        case 61:
        case 85:
        case 93:
        case 97:
        case 101:
        case 124:
        case 137:
        case 157:
        case 161:
        case 176:
            return true;
        default:
            return false;
    }
}

// When the table already holds PL_MAX_ENTRIES the entry is dropped without an error, so the array
// is not overrun.
void vLine(LINE_LAYER_DATA* d, WL_COLOR colour, UCHAR type, UCHAR size) {
    if (d->NumOfLines >= PL_MAX_ENTRIES) return;
    d->LineData[d->NumOfLines++] = LINE_DATA{colour, type, size, 0};
}

bool bNight(const LINE_INFO* i) {
    return i->DispMode == PL_DISPMODE_NIGHT;
}

}  // namespace

ERRORCODE pl_ProcessDepthData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const LINE_INFO* pInfo,
                              LINE_LAYER_DATA* pData) {
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    if (!pl::bAttr(pMap, pFeature, ATT_VALDCO, &a, &err)) return err;
    // 255 switches the limit off. Otherwise the limit is converted in place so that it can be
    // compared with the feature's own depth.
    if (pInfo->ucDepthContour != 255) {
        SLONG d = pInfo->ucDepthContour;
        const ERRORCODE st = pl_ConvertDepthValue(&d, a.ucUnitOfMeasure, pInfo->DepthUnit);
        if (st != PL_SUCCESS) return st;
        const double v = a.ucAttributeType == CH2_ATTR_FLOAT ? a.uAttributeValue.fFloat : 0.0;
        // A depth of 12.4 gives 12.9 and then 12; 12.6 gives 13. The range is tested before the
        // cast because casting a NaN or out-of-range double to an integer is undefined.
        const double r = v + 0.5;
        // Rounded and truncated toward zero; values beyond the 32-bit range saturate.
        const double whole = !(r == r)            ? 0.0
                             : r >= 2147483647.0  ? 2147483647.0
                             : r <= -2147483648.0 ? -2147483648.0
                                                  : (double)(SLONG)r;
        // A depth beyond the limit gets no line: with limit 10, depth 12.4 is left out while 10.4
        // comes down to 10 and is kept. A limit that converts to 255 also lets all depths through.
        if (d != 255 && (double)d < whole) return PL_SUCCESS;
    }
    vLine(pData, bNight(pInfo) ? 15 : 8, 0, 1);
    return PL_SUCCESS;
}

ERRORCODE pl_ProcessRecTracks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, PL_DISPLAYMODE eMode,
                              LINE_LAYER_DATA* pData) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 cat = pl::ulValue(pMap, pFeature, ATT_CATTRK, &err);
    if (err != PL_SUCCESS) return err;
    vLine(pData, eMode == PL_DISPMODE_NIGHT ? 15 : 0, cat == 1 ? 0 : 1, 1);
    return PL_SUCCESS;
}

ERRORCODE pl_ProcessRiversData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, LINE_LAYER_DATA* pData) {
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    // The list fields hold good only for a list attribute, so type and length are tested first. A
    // first entry other than 5 leaves the table empty and the river undrawn.
    if (pl::bAttr(pMap, pFeature, ATT_STATUS, &a, &err) && a.ucAttributeType == CH2_ATTR_LIST &&
        a.uAttributeValue.sList.iNoInList > 0 && a.uAttributeValue.sList.ucAttributeListValue[0] == 5)
        vLine(pData, 12, 4, 1);
    return err;
}

ERRORCODE pl_ProcessRoadgData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, LINE_LAYER_DATA* pData) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 cat = pl::ulValue(pMap, pFeature, ATT_CATROA, &err);
    if (err != PL_SUCCESS) return err;
    switch (cat) {
        // The second entry is drawn over the first, so category 1 shows as a band of colour 15,
        // size 2, edged by the colour 4 line of size 4 beneath it.
        case 1:
            vLine(pData, 4, 0, 4);
            vLine(pData, 15, 0, 2);
            break;
        case 2:
            vLine(pData, 9, 0, 3);
            vLine(pData, 11, 0, 2);
            break;
        case 3:
        case 4:
            vLine(pData, 0, 0, 2);
            vLine(pData, 9, 0, 1);
            break;
        case 5:
        case 6:
            vLine(pData, 0, 0, 2);
            vLine(pData, 15, 0, 1);
            break;
        default:
            vLine(pData, 0, 0, 1);
            break;
    }
    // Past zoom level 9 a single line remains: category 1 keeps its first entry, colour 4, now at
    // size 2. This needs each case above to have added an entry and the table to have been empty
    // on entry.
    if (pMap->sChartView.iZoomLevel > 9) {
        pData->NumOfLines = 1;
        pData->LineData[0].PixelSize = 2;
    }
    return PL_SUCCESS;
}

ERRORCODE pl_ProcessLineData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const LINE_INFO* pInfo,
                             LINE_LAYER_DATA* pData) {
    // The caller's table comes in uninitialised, and vLine places its entries by this count.
    pData->NumOfLines = 0;
    switch (pFeature->sFeatureRecordInfo.ucS57Type) {
        case OBJ_CBLOHD:
        case OBJ_CONVYR:
            vLine(pData, 9, 0, 1);
            return PL_SUCCESS;
        case OBJ_CBLSUB:
            vLine(pData, 9, 255, 1);
            return PL_SUCCESS;
        case OBJ_DEPARE:
        case OBJ_DEPCNT:
            return pl_ProcessDepthData(pMap, pFeature, pInfo, pData);
        case OBJ_NAVLNE:
            vLine(pData, 0, 3, 1);
            return PL_SUCCESS;
        case OBJ_PIPOHD:
            vLine(pData, bNight(pInfo) ? 15 : 0, 0, 1);
            return PL_SUCCESS;
        case OBJ_PONTON:
        case OBJ_SLCONS:
            vLine(pData, plt_GetAreaLayerColor(62), 0, 1);
            return PL_SUCCESS;
        case OBJ_RECTRC:
            return pl_ProcessRecTracks(pMap, pFeature, pInfo->DispMode, pData);
        case OBJ_RIVERS:
            return pl_ProcessRiversData(pMap, pFeature, pData);
        case OBJ_ROAEDG:
            return pl_ProcessRoadgData(pMap, pFeature, pData);
        default: {
            const LineRow r = lineRow(pInfo->ucLayerCode);
            if (r.type == kNotDrawn) return PL_SUCCESS;
            vLine(pData, bNight(pInfo) && bNightBlack(pInfo->ucLayerCode) ? 15 : r.colour, r.type, r.size);
            return PL_SUCCESS;
        }
    }
}

ERRORCODE pltr_DrawLineLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                             LAYERCONTEXT2* pLayer) {
    const UCHAR code = pLayer->sLayerInformation.ucLayerCode;
    // A layer whose row is not drawn is skipped before any feature is read, even if it holds
    // classes that pl_ProcessLineData would give a look of their own.
    if (lineRow(code).type == kNotDrawn) return PL_SUCCESS;
    const SINT flags = pl::iFetchFlags(pMap);
    const LINE_INFO info = {code, pConst->ucDepthContour, pConst->DepthUnit, pConst->DispMode};
    const DOUBLE angle = pConst->pRotateInfo ? pConst->pRotateInfo->AngleRad : 0.0;
    const BOOL large = pConst->OldEyesOn == PL_TOGGLE_ON;
    GR_CONTEXT* gc = pWindow->ptrGC;
    UINT32 blocks = 0;
    FEATURECONTEXT2 f;
    memset(&f, 0, sizeof f);
    f.bIsFeatureRecord = 1;
    for (;;) {
        ERRORCODE st = ch2_GetFeature(pMap, pLayer, &f, flags);
        if (CH2_bIsError(st)) return st;
        if (st == CH2_NO_MORE_FEATURES) return PL_SUCCESS;
        LINE_LAYER_DATA look;
        st = pl_ProcessLineData(pMap, &f, &info, &look);
        if (CH2_bIsError(st)) return st;
        if (pConst->ChartDetail != PL_DETAILED) {
            BOOL on = 0;
            st = pl_ProcessUserChartDetail(pMap, &f, code, pConst->ChartDetail, pWindow, &on);
            if (CH2_bIsError(st)) return st;
            if (!on) continue;
        }
        // Every segment to the feature's end, as the area drawer reads it: a line of several rings
        // is drawn whole.
        VECTORCONTEXT2 v;
        memset(&v, 0, sizeof v);
        MAPDATA2 d;
        // Ends only when a read returns CH2_SUCCESS and the layer is no longer in
        // LAYERSTATE_BUFFER_RETURNED2; one of the two alone keeps the loop going.
        do {
            st = ch2_GetVector(pMap, pLayer, &f, &v, &d);
            if (CH2_bIsError(st)) return st;
            if (d.iCount != 0) {
                // The count is capped at 128 and halved: 50 gives n = 25, and n cannot pass 64.
                const SINT n = (d.iCount < 128 ? d.iCount : 128) / 2;
                // Done once per block, ahead of the entry loop; inside that loop the coordinates
                // of a road with two entries would be turned twice.
                ERRORCODE e = plr_RotateVectorialData(pWindow, &angle, d.iBuf, n, 1, large);
                if (e != PL_SUCCESS) return e;
                for (SINT i = 0; i < look.NumOfLines; ++i) {
                    e = plr_PrepareWLForDrawingLines(&look.LineData[i], gc);
                    if (GL_bIsError(e)) return e;
                    e = plur_DrawLineBuffer(gc, &d);
                    if (GL_bIsError(e)) return e;
                }
                plu_ResetWL(gc);
            }
            // The counter runs across features, and each 64th block, empty ones included, gives
            // the caller a chance to stop. A null callback is skipped by the short circuit.
            if ((++blocks % 64) == 0 && pWindow->pCheckpointFunction && pWindow->pCheckpointFunction())
                return PL_ABANDONED;
        } while (!(st == CH2_SUCCESS && pLayer->usCurrentState != LAYERSTATE_BUFFER_RETURNED2));
    }
}
