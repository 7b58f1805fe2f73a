// The plotter window and its layer walk, the layer and group switches, the feature selection of the
// chart-detail setting, the view range classes, the pen set-up and the polyline every drawer uses.

#include <math.h>
#include <string.h>

#include <atomic>

#include "vectorkit/pl_priv.h"

namespace {

// Atomic because these switches serve the whole program and have no lock; the group switches, in
// contrast, belong to each window.
std::atomic<bool> s_bCreekBeds{true};
std::atomic<bool> s_bNatureOfSeabed{false};

// Indexes into pltGroupOn, so each must stay below PL_GROUPS; group lists passed to
// plt_SetLayerOnOff use the same numbers.
constexpr SINT kGroupSoundings = 0, kGroupOffshore = 1, kGroupCanals = 2, kGroupFairways = 3,
               kGroupDryingLines = 4, kGroupCoastlines = 5, kGroupCables = 6, kGroupNavaids = 7,
               kGroupTracks = 9, kGroupRecTracks = 10, kGroupBuildings = 11, kGroupAnchorages = 13,
               kGroupAnchorageAreas = 14, kGroupRestricted = 15, kGroupMilitary = 17, kGroupAdmin = 18,
               kGroupSeabed = 19, kGroupDefault = 20;

// Answers of the selection table that are fixed, not group numbers.
constexpr SINT kAlways = -1, kNever = -2;

// Reads the list member of the value union, so the caller checks the attribute type first. The
// loop also stops at PL_LIST_VALUES, whatever count the record claims.
bool bListHolds(const ATTRIBUTEINFO2& a, UCHAR v) {
    const SINT n = a.uAttributeValue.sList.iNoInList;
    for (SINT i = 0; i < n && i < PL_LIST_VALUES; ++i)
        if (a.uAttributeValue.sList.ucAttributeListValue[i] == v) return true;
    return false;
}

}  // namespace

// Nothing is masked, so each field has to fit in one byte or it would spill into its neighbour.
// Table 55, icon 3, zoom 1 by 1 packs to 0x01010337. The casts come before the shifts to keep the
// top byte out of a sign bit.
UINT32 pl_PackBitmapInfo(const GBITMAPINFO* p) {
    return (UINT32)p->type | ((UINT32)p->ndx << 8) | ((UINT32)p->zx << 16) | ((UINT32)p->zy << 24);
}

GBITMAPINFO pl_UnpackBitmapInfo(UINT32 v) {
    return GBITMAPINFO{(BMAPTYPE)(v & 0xFF), (BMAPTABLENDX)((v >> 8) & 0xFF), (ZOOMFACTOR)((v >> 16) & 0xFF),
                       (ZOOMFACTOR)(v >> 24)};
}

void pl_CreekBedsOn(BOOL bOn) {
    s_bCreekBeds = bOn != 0;
}
BOOL pl_AreCreekBedsOn(void) {
    return s_bCreekBeds ? 1 : 0;
}
void pl_NatureOfSeabedOn(BOOL bOn) {
    s_bNatureOfSeabed = bOn != 0;
}
BOOL pl_IsNatureOfSeabedOn(void) {
    return s_bNatureOfSeabed ? 1 : 0;
}

// Only switches on; a later plt_SetLayerOnOff with lists clears the group again unless they name
// it, so call this afterwards.
void pl_SetDryingLinesOn(PLTK_WINDOWINFO* pWindow) {
    pWindow->pltGroupOn[kGroupDryingLines] = 1;
}

// Drops the two type bits, so the point, line and area codes of one layer share an index: 36, 37
// and 38 all give 9.
SINT plu_GetIndex(SINT iLayerCode) {
    return iLayerCode >> 2;
}

GR_CONTEXT* plur_GetChartAreaGC(const PLTK_WINDOWINFO* pWindow) {
    return pWindow->ptrGC;
}

// Clears the whole window first, so groups start off and both callbacks null; set those after this
// call. The context, rotation and centre pointers are kept, not their contents, and must outlive
// the window.
ERRORCODE pltr_InitWL(PLTK_WINDOWINFO* pWindow, GR_CONTEXT* pGC, GP_ROTCONTEXT* pRot, POINT* pCenterRel,
                      POINT* pCenterPixel) {
    memset(pWindow, 0, sizeof *pWindow);
    pWindow->ptrGC = pGC;
    pWindow->plReOeData.pChRotContext = pRot;
    pWindow->ptrCenterRel = pCenterRel;
    pWindow->ptrCenterPixel = pCenterPixel;
    return PL_SUCCESS;
}

// Snaps the range to a class so that callers can compare it with fixed values. Without a map the
// output is left unwritten.
ERRORCODE ctk2r_GetViewRange(const MAPCONTEXT2* pMap, FLOAT* pfRange) {
    if (pMap->sMapHeader.iMapId == -1) return PL_NO_MAP;
    const double r = pMap->sMapView.fRange;
    static const double kClass[][2] = {{0.03125, 0.015625}, {0.0625, 0.03125}, {0.125, 0.0625},
                                       {0.25, 0.0625},      {0.5, 0.0625},     {1, 0.0625}};
    // The bands overlap and the first match wins: 0.04 lies in the first two and gives 0.03125. A
    // range outside them all is rounded to a whole number, 2.6 to 3.
    for (const auto& c : kClass) {
        if (fabs(r - c[0]) <= c[1]) {
            *pfRange = c[0];
            return PL_SUCCESS;
        }
    }
    *pfRange = floor(r + 0.5);
    return PL_SUCCESS;
}

ERRORCODE plt_SetLayerOnOff(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, PL_CHARTDETAIL eDetail,
                            const UCHAR* const* ppGroupLists, const UCHAR* const* ppLayerLists) {
    // Detailed mode, or a missing list, shows everything and also resets the two module switches.
    // With lists those switches are left alone.
    if (eDetail == PL_DETAILED || !ppGroupLists || !ppLayerLists) {
        pl_CreekBedsOn(1);
        pl_NatureOfSeabedOn(0);
        for (SINT g = 0; g < PL_GROUPS; ++g) pWindow->pltGroupOn[g] = 1;
        return ch2_SetAllLayersOn(pMap);
    }
    // Groups and layers are first cleared, so the lists are the complete selection and not an
    // addition to the previous one.
    for (SINT g = 0; g < PL_GROUPS; ++g) pWindow->pltGroupOn[g] = 0;
    for (const UCHAR* const* list = ppGroupLists; *list; ++list)
        for (const UCHAR* g = *list; *g != 0xFF; ++g)
            if (*g < PL_GROUPS) pWindow->pltGroupOn[*g] = 1;
    ERRORCODE st = ch2_SetAllLayersOff(pMap);
    if (CH2_bIsError(st)) return st;
    for (const UCHAR* const* list = ppLayerLists; *list; ++list) {
        for (const UCHAR* c = *list; *c != 0; ++c) {
            st = ch2_SetLayerOn(pMap, *c);
            // An error stops here with the groups set and only part of the layers on.
            if (CH2_bIsError(st)) return st;
        }
    }
    return st;
}

// Maps the layer code and object class to one group, or to a fixed answer, then reads that group's
// switch from the window. Codes with no case of their own end in the default group unless the
// class marks a danger or a floating structure. On an attribute error the status is returned and
// pbDraw is not written.
ERRORCODE pl_ProcessUserChartDetail(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UCHAR ucLayerCode,
                                    PL_CHARTDETAIL eDetail, const PLTK_WINDOWINFO* pWindow, BOOL* pbDraw) {
    (void)eDetail;
    const UCHAR cls = pFeature->sFeatureRecordInfo.ucS57Type;
    SINT group = kGroupDefault;
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    switch (ucLayerCode) {
        case 9:
        case 10:
            if (cls == OBJ_ADMARE) group = kGroupAdmin;
            break;
        case 12:
        case 13:
        case 14:
            group = kGroupAnchorages;
            if (cls == OBJ_ACHARE) {
                // False has two meanings: with err still at success the attribute is merely absent
                // and the group chosen above stands; otherwise the read failed.
                if (pl::bAttr(pMap, pFeature, ATT_RESTRN, &a, &err)) {
                    if (a.ucAttributeType == CH2_ATTR_LIST && bListHolds(a, 1)) group = kGroupAnchorageAreas;
                } else if (err != PL_SUCCESS) {
                    return err;
                }
            }
            break;
        case 16:
        case 136:
        case 137:
        case 138:
            group = kAlways;
            break;
        case 20:
        case 22:
            group = kGroupBuildings;
            break;
        case 25:
        case 26:
            group = cls == OBJ_CBLSUB ? kGroupDefault : kGroupCables;
            break;
        case 32:
        case 33:
        case 34:
            if (cls == OBJ_BRIDGE || cls == OBJ_PYLONS) group = kGroupCables;
            break;
        case 37:
        case 38:
            // Four outcomes: other classes are always drawn, a contour without a depth value
            // never, the zero contour follows the drying-lines group, and the remaining contours
            // are always drawn.
            if (cls != OBJ_DEPCNT) {
                group = kAlways;
            } else if (!pl::bAttr(pMap, pFeature, ATT_VALDCO, &a, &err)) {
                if (err != PL_SUCCESS) return err;
                group = kNever;
            } else {
                group = (a.ucAttributeType == CH2_ATTR_FLOAT && a.uAttributeValue.fFloat == 0.0)
                            ? kGroupDryingLines
                            : kAlways;
            }
            break;
        case 60:
        case 61:
        case 62:
            group = cls == OBJ_COALNE ? kGroupCoastlines : kAlways;
            break;
        case 80:
        case 82:
            group = kGroupMilitary;
            break;
        case 84:
        case 85:
        case 86:
            group = kGroupSeabed;
            break;
        case 88:
        case 89:
        case 90:
            group = kGroupNavaids;
            break;
        case 96:
        case 97:
        case 98:
        case 144:
        case 145:
        case 146:
            group = kGroupOffshore;
            break;
        case 100:
        case 101:
        case 102:
            group = kGroupCables;
            break;
        case 113:
            group = kNever;
            break;
        case 117:
        case 118:
        case 157:
        case 158:
        case 168:
        case 170:
            group = kGroupRestricted;
            break;
        case 140:
            group = kGroupSoundings;
            break;
        case 148:
        case 149:
        case 150:
            // The class decides within the layer; any class not named here counts as a track.
            group = cls == OBJ_FAIRWY   ? kGroupFairways
                    : cls == OBJ_NAVLNE ? kGroupDefault
                    : cls == OBJ_RCRTCL ? kGroupRecTracks
                                        : kGroupTracks;
            break;
        case 173:
        case 174:
            if (cls == OBJ_CANALS || cls == OBJ_RIVERS) group = kGroupCanals;
            break;
        case 181:
        case 182:
            group = kGroupFairways;
            break;
        default:
            if (cls == OBJ_OBSTRN || cls == OBJ_MARCUL || cls == OBJ_UWTROC || cls == OBJ_WRECKS) {
                // An absent sounding counts as shallow: the conservative choice shows the danger.
                if (pl::bAttr(pMap, pFeature, ATT_VALSOU, &a, &err)) {
                    // Exactly 50 still counts as shallow and follows the offshore group; 50.1
                    // moves to the default group.
                    group = a.uAttributeValue.fFloat > 50 ? kGroupDefault : kGroupOffshore;
                } else {
                    if (err != PL_SUCCESS) return err;
                    group = kGroupOffshore;
                }
            } else if (cls == OBJ_HULKES || cls == OBJ_FLODOC || cls == OBJ_PONTON) {
                group = kAlways;
            }
            break;
    }
    *pbDraw = group == kAlways ? 1 : group == kNever ? 0 : (pWindow->pltGroupOn[group] ? 1 : 0);
    return PL_SUCCESS;
}

// Sets every drawing attribute the plotter relies on, so nothing carries over from the previous
// feature. A refused pixel size ends the set-up before colour and pattern are set.
ERRORCODE plu_PrepareWLForDrawing(GR_CONTEXT* pGC, UCHAR ucMode, SINT iPixelSize, WL_COLOR colour,
                                  PTTRNTYPE type, PTTRNTABLENDX index) {
    gr_SetGMode(pGC, ucMode);
    gr_SetDrawingTool(pGC, iPixelSize == 1 ? STD_PEN : BRUSH);
    const UINT32 st = gr_SetPixelSize(pGC, iPixelSize);
    if (GL_bIsError(st)) return st;
    gr_SetColor(pGC, colour);
    // Two codings mean solid: index 99, and type 0 with index 0. Any other pair switches the
    // pattern on, for example line type 3, which arrives as type 0, index 3.
    gr_SetPatternStatus(pGC, (index != 99 && !(type == 0 && index == 0)) ? 1 : 0);
    gr_SetPatternType(pGC, type);
    gr_SetPatternIndex(pGC, index);
    return PL_SUCCESS;
}

// Colour, pattern type and pattern index keep their last values; with the pattern off the latter
// two have no effect until it is switched on again.
ERRORCODE plu_ResetWL(GR_CONTEXT* pGC) {
    gr_SetGMode(pGC, GL_MODE_REPLACE);
    gr_SetDrawingTool(pGC, STD_PEN);
    gr_SetPixelSize(pGC, 1);
    gr_SetPatternStatus(pGC, 0);
    return PL_SUCCESS;
}

// A line type is passed as an index into pattern type 0, so types 0 and 99 come out solid.
ERRORCODE plr_PrepareWLForDrawingLines(const LINE_DATA* pLine, GR_CONTEXT* pGC) {
    return plu_PrepareWLForDrawing(pGC, pLine->Mode, pLine->PixelSize, pLine->LineColor, 0, pLine->LineType);
}

// iCount counts coordinates, not points, and is capped at 128, which is 64 points. Six values are
// three points and give two segments, at i = 0 and 2.
ERRORCODE plur_DrawLineBuffer(GR_CONTEXT* pGC, const MAPDATA2* pBuffer) {
    const SINT n = pBuffer->iCount < 128 ? pBuffer->iCount : 128;
    for (SINT i = 0; i < n - 2; i += 2) {
        UINT32 st = gr_SetAbsPenPos(pGC, pBuffer->iBuf[i], pBuffer->iBuf[i + 1]);
        if (GL_bIsError(st)) return st;
        st = gr_DrawAbsLine(pGC, pBuffer->iBuf[i + 2], pBuffer->iBuf[i + 3]);
        if (GL_bIsError(st)) return st;
    }
    // The pattern is off once a polyline is done, so a patterned line spread over several buffers
    // needs its pen prepared before each one.
    gr_SetPatternStatus(pGC, 0);
    return PL_SUCCESS;
}

// One call handles one layer, drawn or skipped; the caller repeats it with iFirst 0 until the end
// status or an error. pFlags has to persist between calls, since ucLayerType is compared with the
// previous layer's.
ERRORCODE pltr_DrawLayer(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, RESOURCECONTEXT2* pResource,
                         PLT_CONSTDBASE* pConst, SINT iFirst, PL_DRAW_FLAGS* pFlags) {
    pFlags->bRequiredRedraw = 0;
    const double range = pMap->sMapView.fRange;
    LAYERCONTEXT2 layer;
    memset(&layer, 0, sizeof layer);
    const ERRORCODE st = ch2_GetLayer(pMap, &layer, iFirst);
    if (CH2_bIsError(st)) return st;
    // A status that is neither an error nor success means no layer was left; a redraw is requested
    // so that the last drawing gets shown.
    if (st != PL_SUCCESS) {
        pFlags->bRequiredRedraw = 1;
        return PL_END_OF_LAYERS;
    }
    const UCHAR code = layer.sLayerInformation.ucLayerCode;
    // The low two bits are the geometry type and the rest the layer: code 37 is layer 36, type 1,
    // a line layer.
    const SINT id = code & 0xFC, type = code & 3;
    // Rounding puts the limits at the half: layer 32 is still drawn at range 4.4 but dropped at
    // 4.5.
    const SINT rounded = (SINT)(range + 0.5);
    if (id == 52 || id == 76 || (id == 32 && rounded > 4) || ((id == 56 || id == 112) && rounded > 8) ||
        !ch2_IsLayerOn(pMap, code)) {
        // A skipped layer still records its type but asks for no redraw, and returns success so
        // that the walk goes on.
        pFlags->ucLayerType = (UCHAR)type;
        return st;
    }
    if (pWindow->LayerCodeCallback) pWindow->LayerCodeCallback(pWindow, code);
    if (pFlags->ucLayerType != type) {
        pFlags->ucLayerType = (UCHAR)type;
        pFlags->bRequiredRedraw = 1;
    }
    switch (type) {
        case 0:
            return pltr_DrawPointLayer(pWindow, pConst, pMap, pResource, &layer);
        case 1:
            return pltr_DrawLineLayer(pWindow, pConst, pMap, &layer);
        case 2:
            return pltr_DrawAreaLayer(pWindow, pConst, pMap, &layer, &pFlags->bDrgAreaFound);
        // Type 3 has no drawer; the layer is passed over with success.
        default:
            return st;
    }
}

namespace pl {

// True only when the attribute was found. pErr is written on a failure alone, so callers set it to
// success beforehand to tell an absent attribute from an error. The record is zeroed first and
// holds no stale value.
bool bAttr(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UINT16 code, ATTRIBUTEINFO2* pInfo,
           ERRORCODE* pErr) {
    memset(pInfo, 0, sizeof *pInfo);
    const ERRORCODE st = ch2_GetSpecificAttribute(pMap, pFeature, pInfo, code);
    if (CH2_bIsError(st)) {
        *pErr = st;
        return false;
    }
    return st == CH2_SUCCESS;
}

// Reduces an attribute to one number: the enumeration value, or the first entry of a list. An
// absent attribute, an empty list, another type and a failed read all give PL_NONE; only the
// failed read also sets pErr.
UINT32 ulValue(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, UINT16 code, ERRORCODE* pErr) {
    ATTRIBUTEINFO2 a;
    if (!bAttr(pMap, pFeature, code, &a, pErr)) return PL_NONE;
    switch (a.ucAttributeType) {
        case CH2_ATTR_ENUM:
            return a.uAttributeValue.ucEnum;
        case CH2_ATTR_LIST:
            return a.uAttributeValue.sList.iNoInList > 0 ? a.uAttributeValue.sList.ucAttributeListValue[0]
                                                         : PL_NONE;
        default:
            return PL_NONE;
    }
}

// The zoom filter joins the view filter once the scaling reaches the map's iMaxOvz; below it
// features are fetched by view alone.
SINT iFetchFlags(const MAPCONTEXT2* pMap) {
    return pMap->sMapZoom.iScaling < pMap->sMapHeader.sEnvLim.iMaxOvz ? CH2_FILTER_VIEW
                                                                      : (CH2_FILTER_VIEW | CH2_FILTER_ZOOM);
}

// Wraps the range classes for the drawers; on false the caller's value is untouched.
bool bRangeClass(MAPCONTEXT2* pMap, double* pr) {
    FLOAT r = 0;
    if (ctk2r_GetViewRange(pMap, &r) != PL_SUCCESS) return false;
    *pr = r;
    return true;
}

// pcText must hold PL_TEXT_BUFFER bytes. It ends up as a terminated string in every case, empty
// when there is no resource or the read fails.
void vResourceText(RESOURCECONTEXT2* pResource, UINT32 id, char* pcText) {
    pcText[0] = 0;
    if (!pResource) return;
    // Goes in as the room for text, one byte short of the buffer to leave space for the
    // terminator, and is read back as the length; the clamp below keeps the terminator inside the
    // buffer.
    UINT16 n = PL_TEXT_BUFFER - 1;
    if (ch2_GetResourceText(id, pResource, pcText, &n) != CH2_SUCCESS) {
        pcText[0] = 0;
        return;
    }
    pcText[n < PL_TEXT_BUFFER - 1 ? n : PL_TEXT_BUFFER - 1] = 0;
}

}  // namespace pl
