// Navaid and light groups: the members of one position collected into two tables, each member's
// symbol chosen with what the group holds so far, the light sectors drawn when the last arrives.

#include <math.h>
#include <string.h>

#include "vectorkit/pl_priv.h"

namespace {

// Gathers the navaids and lights of one position into two tables and picks a symbol for each
// member as it arrives. pl_DrawNavaids takes one feature per call: lights go to LIGHT_GROUPDATA,
// other classes to NAVAID_GROUPDATA, and iIndex is the last filled slot, -1 when empty. A light's
// symbol depends on the structures already collected, so a buoy or beacon must come before its
// lights. A member with bGroupFlag zero ends the group: the sectors are drawn and both tables
// cleared. They need clearing before first use too, because absent attributes leave a slot's old
// values standing.
constexpr double kDegToRad = 0.017453292522222223;

// The first min(count, 15) values of a list attribute into out (others stay 255); the count.
bool bReadList(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, UINT32* out, SINT* count, ERRORCODE* err) {
    ATTRIBUTEINFO2 a;
    if (!pl::bAttr(m, f, code, &a, err)) return false;
    if (a.ucAttributeType != CH2_ATTR_LIST) return false;
    SINT n = a.uAttributeValue.sList.iNoInList;
    n = n < 0 ? 0 : n > PL_LIST_VALUES ? PL_LIST_VALUES : n;
    for (SINT i = 0; i < n; ++i) out[i] = a.uAttributeValue.sList.ucAttributeListValue[i];
    if (count) *count = n;
    return true;
}

// A sector limit: true when stored or marked present; errors other than "not available" go out.
bool bSector(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, double* out, ERRORCODE* err) {
    ATTRIBUTEINFO2 a;
    memset(&a, 0, sizeof a);
    const ERRORCODE st = ch2_GetSpecificAttribute(m, f, &a, code);
    if (CH2_bIsError(st)) {
        *err = st;
        return false;
    }
    // The limit counts as present but the caller's -1 stays in place, which vDrawSectors reads as
    // unknown and draws as a full circle.
    if (st == CH2_VALUE_NOT_AVAILABLE) return true;
    if (st != CH2_SUCCESS || a.ucAttributeType != CH2_ATTR_FLOAT) return false;
    *out = a.uAttributeValue.fFloat;
    return true;
}

WL_COLOR sectorColour(UINT32 c) {
    switch (c) {
        case 1:
            return 11;
        case 3:
            return 9;
        case 4:
            return 10;
        case 6:
            return 11;
        default:
            return 13;
    }
}

double width(const SECTOR_DATA& s) {
    // A sector through north has its first limit above its second: 350 to 10 gives -340 + 360 =
    // 20.
    return s.fSectr2 - s.fSectr1 + (s.fSectr1 > s.fSectr2 ? 360 : 0);
}

// Whether bearing b lies strictly inside the sector from a clockwise to e.
bool bInside(double b, double a, double e) {
    double span = e - a, at = b - a;
    // Both differences are brought into the range from 0 up to 360, so north needs no special
    // case: for 350 to 10, span is -340 + 360 = 20, and bearing 5 gives at = -345 + 360 = 15,
    // which is inside. A bearing on a limit is outside, so sectors that merely touch do not
    // overlap.
    span -= 360 * floor(span / 360);
    at -= 360 * floor(at / 360);
    return at > 0 && at < span;
}

bool bOverlap(const SECTOR_DATA& x, const SECTOR_DATA& y) {
    // Both directions are tested because a sector lying wholly inside another contains no limit of
    // the larger one. Two sectors with identical limits count as not overlapping.
    return bInside(y.fSectr1, x.fSectr1, x.fSectr2) || bInside(y.fSectr2, x.fSectr1, x.fSectr2) ||
           bInside(x.fSectr1, y.fSectr1, y.fSectr2) || bInside(x.fSectr2, y.fSectr1, y.fSectr2);
}

void vDrawSectors(GR_CONTEXT* gc, const LIGHT_GROUPDATA* g, SINT x, SINT y, double chartAngle) {
    for (SINT i = 0; i <= g->iIndex && i < PL_GROUP_SIZE; ++i) {
        const SECTOR_DATA& s = g->sSectorData[i];
        if (!s.bIsSectorPresent) continue;
        const LIGHT_DATA& l = g->sLightData[i];
        const UINT32 vis = l.ulLitvis[0];
        if (vis == 3 || vis == 7 || vis == 8) {
            gr_SetColor(gc, 8);
            gr_SetDrawingTool(gc, BRUSH);
            gr_SetPixelSize(gc, 1);
            gr_SetPatternType(gc, 0);
            gr_SetPatternIndex(gc, 2);
            gr_SetPatternStatus(gc, 1);
            gr_ResetPattern(gc);
        } else {
            gr_SetColor(gc, sectorColour(l.ulColour[0]));
            gr_SetDrawingTool(gc, BRUSH);
            gr_SetPixelSize(gc, 2);
            gr_SetPatternStatus(gc, 0);
        }
        gr_SetAbsPenPos(gc, x, y);
        // Bearings run the opposite way to these angles: before the chart's rotation is added,
        // limit 0 lands at -90 degrees and limit 90 at -180. That is why the arc below is given
        // the second limit, a2, ahead of a1.
        const double a1 = chartAngle + (-90 - s.fSectr1) * kDegToRad;
        const double a2 = chartAngle + (-90 - s.fSectr2) * kDegToRad;
        // Equal or unknown limits give a full circle, drawn as two half arcs of radius 30 with the
        // pen position set again between them.
        if (s.fSectr1 == s.fSectr2 || s.fSectr1 == -1 || s.fSectr2 == -1) {
            gr_DrawArc(gc, 0, 0, 0, M_PI, 30);
            gr_SetAbsPenPos(gc, x, y);
            gr_DrawArc(gc, 0, 0, M_PI, 2 * M_PI, 30);
        } else {
            SINT radius = 60;
            for (SINT j = 0; j <= g->iIndex && j < PL_GROUP_SIZE; ++j) {
                const SECTOR_DATA& o = g->sSectorData[j];
                if (j == i || !o.bIsSectorPresent || o.fSectr1 == -1 || o.fSectr2 == -1) continue;
                // Of two overlapping sectors the narrower moves out: with 0 to 90 and 30 to 50,
                // the second is drawn at radius 90 and the first stays at 60, so the arcs do not
                // cover each other. With equal widths neither moves the other.
                if (bOverlap(s, o) && width(o) > width(s)) radius = 90;
            }
            gr_DrawArc(gc, 0, 0, a2, a1, radius);
            plr_DrawOrientedBeam(gc, x, y, a2);
            plr_DrawOrientedBeam(gc, x, y, a1);
        }
        gr_SetDrawingTool(gc, STD_PEN);
        gr_SetPixelSize(gc, 1);
        gr_SetPatternStatus(gc, 0);
    }
}

bool bStructure(const NAVAID_GROUPDATA* g, PL_PRESENTATION p) {
    for (SINT i = 0; i <= g->iIndex && i < PL_GROUP_SIZE; ++i) {
        const UCHAR c = g->ucObjtype[i];
        // The range tests rely on the class numbers of a family being consecutive. Under US only
        // OBJ_BOYINB to OBJ_BOYSPP count as a structure, so a beacon does not.
        if (p == PL_TOGGLE_US && c >= OBJ_BOYINB && c <= OBJ_BOYSPP) return true;
        if (p == PL_TOGGLE_INT &&
            ((c >= OBJ_BCNCAR && c <= OBJ_BCNSPP) || (c >= OBJ_BOYCAR && c <= OBJ_BOYSPP)))
            return true;
    }
    return false;
}

}  // namespace

ERRORCODE pl_ClearNavaidGroupData(NAVAID_GROUPDATA* g) {
    for (SINT i = 0; i < PL_GROUP_SIZE; ++i) {
        g->ucObjtype[i] = 255;
        NAVAID_DATA& d = g->sNavaidData[i];
        for (UINT32& c : d.ulColour) c = PL_NONE;
        d.ulCatras = d.ulTopshp = d.ulMarsys = d.ulBoyshp = d.ulBcnshp = d.ulCatcam = PL_NONE;
        d.iNoInList = 0;
    }
    g->bIsFloating = 0;
    g->iIndex = -1;
    return PL_SUCCESS;
}

LIGHT_GROUPDATA* pl_ClearLightGroupData(LIGHT_GROUPDATA* g) {
    for (SINT i = 0; i < PL_GROUP_SIZE; ++i) {
        LIGHT_DATA& l = g->sLightData[i];
        for (SINT k = 0; k < PL_LIST_VALUES; ++k) l.ulColour[k] = l.ulCatlit[k] = l.ulLitvis[k] = PL_NONE;
        // -1 stands for an unknown limit. The range in fValnmr is not reset here, since
        // pl_DrawNavaids writes it for each light it stores.
        g->sSectorData[i] = SECTOR_DATA{-1.0, -1.0, 0};
    }
    g->iIndex = -1;
    return g;
}

ERRORCODE pl_DrawNavaidGroup(MAPCONTEXT2* pMap, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, UCHAR ucClass,
                             const NAVAID_DATA* pData, char* pcText, PL_PRESENTATION ePresentation,
                             BOOL bLargePrint) {
    (void)pcText;
    *pSymbol = pl_UnpackBitmapInfo(
        pl_ProcessNavaidBitmaps(pMap, ucClass, pData, pPivot, ePresentation, bLargePrint));
    return PL_SUCCESS;
}

ERRORCODE pl_DrawLightGroup(MAPCONTEXT2* pMap, GBITMAPINFO* pSymbol, PIXELPOS* pPivot, UCHAR ucStructure,
                            const LIGHT_DATA* pData, char* pcText, PL_PRESENTATION ePresentation,
                            BOOL bLargePrint, BOOL bFixedSize) {
    (void)pcText;
    *pSymbol = pl_UnpackBitmapInfo(
        pl_ProcessLightBitmaps(pMap, ucStructure, pData, pPivot, ePresentation, bLargePrint, bFixedSize));
    return PL_SUCCESS;
}

ERRORCODE pl_DrawNavaids(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GR_CONTEXT* pGC, GBITMAPINFO* pSymbol,
                         PIXELPOS* pPivot, SINT x, SINT y, DOUBLE dAngleRad, char* pcText,
                         PL_TOGGLE eLightSectors, PL_PRESENTATION ePresentation, NAVAID_GROUPDATA* pNavaids,
                         LIGHT_GROUPDATA* pLights, BOOL bLargePrint, BOOL bFixedSize) {
    const UCHAR cls = pFeature->sFeatureRecordInfo.ucS57Type;
    ERRORCODE err = PL_SUCCESS;
    if (cls == OBJ_LIGHTS) {
        // The slot is filled first and counted only when iIndex moves on below, so a light whose
        // list or sector reads fail is not seen by vDrawSectors.
        const SINT k = pLights->iIndex + 1;
        if (k > PL_GROUP_SIZE - 1) return PL_GROUP_FULL;
        LIGHT_DATA& l = pLights->sLightData[k];
        SECTOR_DATA& s = pLights->sSectorData[k];
        bReadList(pMap, pFeature, ATT_COLOUR, l.ulColour, nullptr, &err);
        // The result of bReadList is ignored: a missing list keeps the cleared values, and only an
        // error ends the call.
        if (err != PL_SUCCESS) return err;
        bReadList(pMap, pFeature, ATT_CATLIT, l.ulCatlit, nullptr, &err);
        if (err != PL_SUCCESS) return err;
        bReadList(pMap, pFeature, ATT_LITVIS, l.ulLitvis, nullptr, &err);
        if (err != PL_SUCCESS) return err;
        {
            ATTRIBUTEINFO2 a;
            memset(&a, 0, sizeof a);
            const ERRORCODE st = ch2_GetSpecificAttribute(pMap, pFeature, &a, ATT_VALNMR);
            l.fValnmr =
                (st == CH2_SUCCESS && a.ucAttributeType == CH2_ATTR_FLOAT) ? a.uAttributeValue.fFloat : 0.0;
        }
        if (eLightSectors == PL_TOGGLE_ON) {
            // Must be -1 before each call, since bSector can return true without writing it. One
            // limit is enough to mark the sector present; the other then stays -1.
            double v = -1;
            if (bSector(pMap, pFeature, ATT_SECTR1, &v, &err)) {
                s.fSectr1 = v;
                s.bIsSectorPresent = 1;
            }
            if (err != PL_SUCCESS) return err;
            v = -1;
            if (bSector(pMap, pFeature, ATT_SECTR2, &v, &err)) {
                s.fSectr2 = v;
                s.bIsSectorPresent = 1;
            }
            if (err != PL_SUCCESS) return err;
        }
        pLights->iIndex = k;
        const bool structure = bStructure(pNavaids, ePresentation);
        if (s.bIsSectorPresent) {
            const BMAPTYPE point = bLargePrint ? 50 : 55;
            if (ePresentation == PL_TOGGLE_INT && structure) {
                *pSymbol = pl_UnpackBitmapInfo(pl::ulSymbol(point, 53, pPivot));
            } else if (ePresentation == PL_TOGGLE_INT) {
                double r;
                if (!pl::bRangeClass(pMap, &r)) return PL_NO_MAP;
                // At normal print r = 1.5 gives icon 4 and r = 0.5 gives icon 12; large print
                // takes icon 12 for both.
                const bool big = bLargePrint || r <= 0.5;
                // The large-print set has no such mark: the symbol check takes table 64's.
                *pSymbol = pl_UnpackBitmapInfo(
                    pl::ulSymbol(bLargePrint && r <= 0.5 ? 63 : 64, big ? 12 : 4, pPivot));
            } else {
                *pSymbol = pl_UnpackBitmapInfo(pl::ulSymbol(point, 52, pPivot));
            }
        } else {
            // A structure is passed on as OBJ_BOYSPP whatever its real class, so under US it lands
            // in the buoy range that pl_ProcessLightBitmaps tests.
            pl_DrawLightGroup(pMap, pSymbol, pPivot, structure ? OBJ_BOYSPP : 0, &l, pcText, ePresentation,
                              bLargePrint, bFixedSize);
        }
    } else {
        const SINT k = pNavaids->iIndex + 1;
        if (k > PL_GROUP_SIZE - 1) return PL_GROUP_FULL;
        pNavaids->ucObjtype[k] = cls;
        NAVAID_DATA& d = pNavaids->sNavaidData[k];
        SINT n = 0;
        if (bReadList(pMap, pFeature, ATT_COLOUR, d.ulColour, &n, &err)) d.iNoInList = n;
        if (err != PL_SUCCESS) return err;
        const struct {
            UINT16 code;
            UINT32* out;
        } singles[] = {{ATT_CATRAS, &d.ulCatras}, {ATT_TOPSHP, &d.ulTopshp}, {ATT_MARSYS, &d.ulMarsys},
                       {ATT_BOYSHP, &d.ulBoyshp}, {ATT_BCNSHP, &d.ulBcnshp}, {ATT_CATCAM, &d.ulCatcam}};
        for (const auto& sv : singles) {
            *sv.out = pl::ulValue(pMap, pFeature, sv.code, &err);
            if (err != PL_SUCCESS) return err;
        }
        // From here on bStructure can find this member, which changes the symbol of lights that
        // arrive later in the group.
        pNavaids->iIndex = k;
        pl_DrawNavaidGroup(pMap, pSymbol, pPivot, cls, &d, pcText, ePresentation, bLargePrint);
    }
    if (pFeature->sFeatureRecordInfo.bGroupFlag) return PL_SUCCESS;
    // Without a graphics context the symbol is still chosen and the group still closed. Drawing
    // has to come before the clearing, which wipes the sectors.
    if (pGC) vDrawSectors(pGC, pLights, x, y, dAngleRad);
    pl_ClearNavaidGroupData(pNavaids);
    pl_ClearLightGroupData(pLights);
    return PL_SUCCESS;
}
