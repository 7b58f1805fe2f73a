// Point symbols other than navaids, lights and soundings: ports and mooring buoys, wrecks, rocks,
// landmarks, shoreline constructions, control points, annotations, nature of seabed, tracks and
// routes, panoramic photos, port services; the dashed direction line of light sectors.

#include <math.h>
#include <string.h>

#include "vectorkit/pl_priv.h"

namespace {

// Turns point features into a bitmap table, an icon index and a pivot, and leaves the drawing of
// the symbol to the caller. The draw functions read the attributes, return a lookup error before
// the caller's symbol is written, and then pick an icon number, some of them through a pl_Process
// function that works from plain values. The choice passes through pl::ulSymbol, which checks it
// against the tables and packs it, and ulStore, which unpacks it for the caller. Index 255 means
// no icon. Print size and, for some families, the range class pick the table, and the icon number
// must belong to that table's numbering.
BMAPTYPE pointTable(BOOL large) {
    return large ? 50 : 55;
}

// The wreck/rock/obstruction and navaid families by print size and range class.
BMAPTYPE wroTable(BOOL large, double r) {
    // Table 58 serves both normal print at a range class up to 0.5 and large print beyond it.
    // Tables 58 and 61 share the big numbering and 56 has the small one, so callers derive their
    // big flag from the same two conditions.
    return large ? (r <= 0.5 ? 61 : 58) : (r <= 0.5 ? 58 : 56);
}
// Tables 52 and 53 share the big icon numbering, while 60 has its own. A caller that picks an icon
// for this table must test large print and the 0.5 limit in the same way.
BMAPTYPE navaidTable(BOOL large, double r) {
    return large ? (r <= 0.5 ? 52 : 53) : (r <= 0.5 ? 53 : 60);
}

UINT32 ulStore(UINT32 packed, GBITMAPINFO* pSymbol) {
    *pSymbol = pl_UnpackBitmapInfo(packed);
    return packed;
}

// The first value of a list or enum attribute, or 255; errors into err.
UINT32 ulFirst(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, ERRORCODE* err) {
    return pl::ulValue(m, f, code, err);
}

// False covers both a missing attribute and one of another type, and leaves out untouched; a
// failed lookup is told apart only by err, which callers test afterwards.
bool bFloat(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, double* out, ERRORCODE* err) {
    ATTRIBUTEINFO2 a;
    if (!pl::bAttr(m, f, code, &a, err) || a.ucAttributeType != CH2_ATTR_FLOAT) return false;
    *out = a.uAttributeValue.fFloat;
    return true;
}

}  // namespace

namespace pl {

// Packs a table and icon after checking that the icon exists. Numbers above 255 become 255, the
// no-icon index, before the cast, so they cannot turn into some other icon.
UINT32 ulSymbol(BMAPTYPE type, UINT32 icon, PIXELPOS* pPivot) {
    GBITMAPINFO s = {type, (BMAPTABLENDX)(icon > 255 ? 255 : icon), 1, 1};
    PIXELPOS p = plt_GetPivot(s.type, s.ndx);
    // The check has to come before the pivot is handed out and the symbol packed: it may move a
    // large-print symbol to its normal-print table with a new pivot, or set the index to 255 with
    // pivot 0,0.
    plt_CheckSymbol(&s, &p);
    if (pPivot) *pPivot = p;
    return pl_PackBitmapInfo(&s);
}

}  // namespace pl

// Outside the US and international presentations the result has no icon. Only an international
// OBJ_MORFAC needs the range class, as it alone is drawn from the navaid tables.
UINT32 pl_ProcessPortsBitmaps(MAPCONTEXT2* pMap, UCHAR ucClass, UINT32 ulCatmor, UINT32 ulBoyshp,
                              UINT32 ulColour, PIXELPOS* pPivot, PL_PRESENTATION ePresentation,
                              BOOL bLargePrint) {
    if (ePresentation == PL_TOGGLE_US)
        return pl::ulSymbol(pointTable(bLargePrint), ucClass == OBJ_MORFAC ? 26 : 10, pPivot);
    if (ePresentation != PL_TOGGLE_INT) return pl::ulSymbol(pointTable(bLargePrint), 255, pPivot);
    if (ucClass != OBJ_MORFAC) return pl::ulSymbol(pointTable(bLargePrint), 10, pPivot);
    double r;
    // This return leaves pPivot unwritten, so the caller's pivot keeps its earlier value.
    if (!pl::bRangeClass(pMap, &r)) return pl::kNoSymbol;
    // True exactly when navaidTable gives 52 or 53, whose numbers run 4 above those of table 60
    // for these buoys. The default is therefore 138 or 134 for the same symbol.
    const bool big = bLargePrint || r <= 0.5;
    UINT32 icon = big ? 138 : 134;
    if (ulCatmor == 7) {
        static const UCHAR kColours[6] = {2, 3, 4, 6, 7, 8};
        // Rows are the can, barrel and super-buoy shapes, columns follow kColours, and the numbers
        // are those of the big set. Shape 6 with colour 3 gives 31 in table 53, or 31 - 4 = 27 in
        // table 60.
        static const UCHAR kBig[3][6] = {
            {57, 54, 55, 56, 59, 58}, {34, 31, 32, 33, 36, 35}, {138, 135, 136, 137, 140, 139}};
        // A shape without a row gives -1, which keeps the loop from running and indexing kBig.
        // Such a shape, like a colour not listed, leaves the default icon in place.
        const SINT row = ulBoyshp == 2 ? 0 : ulBoyshp == 6 ? 1 : ulBoyshp == 7 ? 2 : -1;
        for (SINT c = 0; row >= 0 && c < 6; ++c)
            if (kColours[c] == ulColour) icon = kBig[row][c] - (big ? 0 : 4);
    }
    return pl::ulSymbol(navaidTable(bLargePrint, r), icon, pPivot);
}

// All three attributes are read whatever the class, so a failed lookup ends the call even where
// the icon would not depend on that attribute.
ERRORCODE pl_DrawPorts(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                       PL_PRESENTATION ePresentation, BOOL bLargePrint) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 catmor = ulFirst(pMap, pFeature, ATT_CATMOR, &err);
    if (err != PL_SUCCESS) return err;
    const UINT32 boyshp = ulFirst(pMap, pFeature, ATT_BOYSHP, &err);
    if (err != PL_SUCCESS) return err;
    const UINT32 colour = ulFirst(pMap, pFeature, ATT_COLOUR, &err);
    if (err != PL_SUCCESS) return err;
    // A failed range class arrives here as pl::kNoSymbol and is unpacked like any other value; the
    // return code stays PL_SUCCESS, so it reports attribute errors only.
    ulStore(pl_ProcessPortsBitmaps(pMap, pFeature->sFeatureRecordInfo.ucS57Type, catmor, boyshp, colour,
                                   pPivot, ePresentation, bLargePrint),
            pSymbol);
    return PL_SUCCESS;
}

UINT32 pl_ProcessWreckBitmaps(MAPCONTEXT2* pMap, UCHAR ucClass, UINT32 ulCatwrk, PIXELPOS* pPivot,
                              PL_DISPLAYMODE eMode, BOOL bLargePrint) {
    // This class takes its icon from the big-numbered tables by print size alone, so it needs no
    // range class.
    if (ucClass == OBJ_POIWRK) return pl::ulSymbol(bLargePrint ? 61 : 58, 1, pPivot);
    if (ucClass != OBJ_WRECKS) return pl::ulSymbol(pointTable(bLargePrint), 255, pPivot);
    double r;
    if (!pl::bRangeClass(pMap, &r)) return pl::kNoSymbol;
    const bool big = bLargePrint || r <= 0.5;
    UINT32 icon;
    // Only category 2 has a separate night icon, the last one in its table: 11 of the 12 icons in
    // table 56, counted from 0, or 12 of the 13 in tables 58 and 61. An absent category ends in
    // the last branch.
    if (ulCatwrk == 2)
        icon = eMode == PL_DISPMODE_NIGHT ? (big ? 12 : 11) : (big ? 7 : 6);
    else if (ulCatwrk == 5)
        icon = big ? 8 : 7;
    else
        icon = big ? 6 : 5;
    return pl::ulSymbol(wroTable(bLargePrint, r), icon, pPivot);
}

ERRORCODE pl_DrawWrecks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                        PL_DISPLAYMODE eMode, BOOL bLargePrint) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 catwrk = ulFirst(pMap, pFeature, ATT_CATWRK, &err);
    if (err != PL_SUCCESS) return err;
    ulStore(pl_ProcessWreckBitmaps(pMap, pFeature->sFeatureRecordInfo.ucS57Type, catwrk, pPivot, eMode,
                                   bLargePrint),
            pSymbol);
    return PL_SUCCESS;
}

// Works like the wreck choice, with the same tables and the same shift of one between small and
// big numbering. For level 3 at night in normal print, a range class of 0.4 gives icon 10 of table
// 58, and a range class of 1 gives icon 9 of table 56.
UINT32 pl_ProcessRockBitmaps(MAPCONTEXT2* pMap, UINT32 ulWatlev, PIXELPOS* pPivot, PL_DISPLAYMODE eMode,
                             BOOL bLargePrint) {
    double r;
    if (!pl::bRangeClass(pMap, &r)) return pl::kNoSymbol;
    const bool big = bLargePrint || r <= 0.5, night = eMode == PL_DISPMODE_NIGHT;
    UINT32 icon;
    // Levels 3 and 5 switch to a night icon; level 4 and the default look the same in both modes.
    // The default also takes an absent level.
    switch (ulWatlev) {
        case 4:
            icon = big ? 4 : 3;
            break;
        case 5:
            icon = night ? (big ? 11 : 10) : (big ? 5 : 4);
            break;
        case 3:
            icon = night ? (big ? 10 : 9) : (big ? 3 : 2);
            break;
        default:
            icon = big ? 2 : 1;
            break;
    }
    return pl::ulSymbol(wroTable(bLargePrint, r), icon, pPivot);
}

ERRORCODE pl_DrawRocks(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                       PL_DISPLAYMODE eMode, BOOL bLargePrint) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 watlev = ulFirst(pMap, pFeature, ATT_WATLEV, &err);
    if (err != PL_SUCCESS) return err;
    ulStore(pl_ProcessRockBitmaps(pMap, watlev, pPivot, eMode, bLargePrint), pSymbol);
    return PL_SUCCESS;
}

// Reads the four attributes up front, although each class uses at most two of them, so an error in
// any one ends the call. The US presentation has a single icon, and a presentation that is neither
// US nor international keeps 255.
ERRORCODE pl_DrawLandmark(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                          PIXELPOS* pPivot, PL_PRESENTATION ePresentation, BOOL bLargePrint) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 functn = ulFirst(pMap, pFeature, ATT_FUNCTN, &err);
    if (err != PL_SUCCESS) return err;
    const UINT32 catlmk = ulFirst(pMap, pFeature, ATT_CATLMK, &err);
    if (err != PL_SUCCESS) return err;
    const UINT32 catpra = ulFirst(pMap, pFeature, ATT_CATPRA, &err);
    if (err != PL_SUCCESS) return err;
    const UINT32 catsil = ulFirst(pMap, pFeature, ATT_CATSIL, &err);
    if (err != PL_SUCCESS) return err;
    const BMAPTYPE table = pointTable(bLargePrint);
    UINT32 icon = 255;
    if (ePresentation == PL_TOGGLE_US) {
        icon = 21;
    } else if (ePresentation == PL_TOGGLE_INT) {
        // Shared by several landmark categories below: the function can override or refine the
        // icon that the category alone would give.
        const bool f2021 = functn == 20 || functn == 21, f29 = functn >= 29 && functn <= 31;
        switch (pFeature->sFeatureRecordInfo.ucS57Type) {
            case OBJ_BUISGL:
                icon = f2021                            ? 4
                       : (functn >= 22 && functn <= 25) ? 42
                       : (functn == 26 || functn == 27) ? 28
                       : functn == 35                   ? 43
                                                        : 2;
                break;
            case OBJ_FORSTC:
                icon = 15;
                break;
            case OBJ_LNDMRK:
                switch (catlmk) {
                    case 1:
                        // Icon 152 belongs to the big navaid numbering, not to the point table, so
                        // this case stores its symbol and returns at once. Table 60 must not be
                        // used here, as its index 152 is a top mark.
                        ulStore(pl::ulSymbol(bLargePrint ? 52 : 53, 152, pPivot), pSymbol);
                        return PL_SUCCESS;
                    case 2:
                        icon = 7;
                        break;
                    case 3:
                        icon = 5;
                        break;
                    case 4:
                        icon = 11;
                        break;
                    case 5:
                        icon = 14;
                        break;
                    case 6:
                        icon = 13;
                        break;
                    case 7:
                        icon = f29 ? 29 : 30;
                        break;
                    case 9:
                    case 10:
                    case 12:
                    case 13:
                        icon = 25;
                        break;
                    case 15:
                        icon = f2021 ? 4 : 21;
                        break;
                    case 17:
                        icon = f2021 ? 4 : f29 ? 46 : 47;
                        break;
                    case 18:
                        icon = 51;
                        break;
                    case 19:
                        icon = 50;
                        break;
                    case 20:
                        icon = f2021 ? 4 : (functn == 26 || functn == 27) ? 28 : 21;
                        break;
                    // Also takes an absent category, so a landmark without one still gets the
                    // general icon 21.
                    default:
                        icon = 21;
                        break;
                }
                break;
            case OBJ_PRDARE:
                icon = (catpra == 1 || catpra == 2) ? 24
                       : catpra == 5                ? 13
                       : catpra == 8                ? 43
                       : catpra == 9                ? 50
                                                    : 41;
                break;
            case OBJ_SILTNK:
                icon = catsil == 2 ? 44 : catsil == 3 ? 47 : catsil == 4 ? 48 : 43;
                break;
            default:
                icon = 21;
                break;
        }
    }
    ulStore(pl::ulSymbol(table, icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

ERRORCODE pl_DrawShoreline(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                           PIXELPOS* pPivot, BOOL bLargePrint) {
    ERRORCODE err = PL_SUCCESS;
    const UINT32 catslc = ulFirst(pMap, pFeature, ATT_CATSLC, &err);
    if (err != PL_SUCCESS) return err;
    // The category matters for OBJ_SLCONS alone, where anything but 12 gives no icon; other
    // classes get 27 whatever was read.
    const UINT32 icon = pFeature->sFeatureRecordInfo.ucS57Type == OBJ_SLCONS ? (catslc == 12 ? 34 : 255) : 27;
    ulStore(pl::ulSymbol(pointTable(bLargePrint), icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

ERRORCODE pl_DrawControlPoint(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                              PIXELPOS* pPivot, PL_PRESENTATION ePresentation, BOOL bLargePrint) {
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    const bool present = pl::bAttr(pMap, pFeature, ATT_CATCTR, &a, &err);
    if (err != PL_SUCCESS) return err;
    // The union is read as an enum only when the type says so. A present attribute of another type
    // becomes PL_NONE, which matches no category.
    const UINT32 cat = present && a.ucAttributeType == CH2_ATTR_ENUM ? a.uAttributeValue.ucEnum : PL_NONE;
    UINT32 icon = 255;
    // Presence alone is enough for icon 8, so other classes in the international presentation and
    // all classes in the US one ignore the value. Without the attribute there is no icon in any
    // presentation.
    if (present) {
        if (ePresentation == PL_TOGGLE_INT) {
            if (pFeature->sFeatureRecordInfo.ucS57Type == OBJ_CTRPNT)
                icon = cat == 1 ? 45 : cat == 2 ? 31 : cat == 3 ? 17 : cat == 4 ? 1 : 255;
            else
                icon = 8;
        } else if (ePresentation == PL_TOGGLE_US) {
            icon = 8;
        }
    }
    ulStore(pl::ulSymbol(pointTable(bLargePrint), icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

// The object name goes to pcText only when the attribute holds a text resource id. Otherwise this
// function leaves the buffer as it was, so the caller has to give it a defined content first.
ERRORCODE pl_DrawAnnotation(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                            PIXELPOS* pPivot, RESOURCECONTEXT2* pResource, char* pcText, UINT32 ulCategory,
                            BOOL bLargePrint) {
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    UINT32 icon = 10;
    if (pFeature->sFeatureRecordInfo.ucS57Type == OBJ_ANNOTA) {
        const UINT32 sub = ulFirst(pMap, pFeature, ATT_SUBCAT, &err);
        if (err != PL_SUCCESS) return err;
        icon = 255;
        // The subcategory counts only under category 208; an OBJ_ANNOTA of any other category gets
        // no icon, though its name is still fetched.
        if (ulCategory == 208) icon = sub == 1 ? 40 : sub == 2 ? 39 : sub == 3 ? 35 : sub == 5 ? 6 : 255;
    }
    if (pl::bAttr(pMap, pFeature, ATT_OBJNAM, &a, &err) && a.ucAttributeType == CH2_ATTR_TEXT_ID)
        pl::vResourceText(pResource, a.uAttributeValue.ulResourceId, pcText);
    if (err != PL_SUCCESS) return err;
    ulStore(pl::ulSymbol(pointTable(bLargePrint), icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

// An OBJ_SBDARE is shown by its abbreviation with no icon, and another class with the attribute by
// icon 37 with no text. Without the attribute only OBJ_WEDKLP yields anything, the text Wd.
UINT32 pl_ProcessNatureofSeabed(UCHAR ucClass, BOOL bPresent, UINT32 ulNatsur, char* pcText, PIXELPOS* pPivot,
                                BOOL bLargePrint) {
    const BMAPTYPE table = pointTable(bLargePrint);
    const char* text = "";
    UINT32 icon = 255;
    if (bPresent) {
        if (ucClass == OBJ_SBDARE) {
            switch (ulNatsur) {
                case 1:
                    text = "M";
                    break;
                case 2:
                    text = "Cy";
                    break;
                case 3:
                    text = "Si";
                    break;
                case 4:
                    text = "S";
                    break;
                case 5:
                    text = "St";
                    break;
                case 6:
                    text = "G";
                    break;
                case 7:
                    text = "P";
                    break;
                case 8:
                    text = "Cb";
                    break;
                case 9:
                case 11:
                case 18:
                    text = "R";
                    break;
                case 14:
                    text = "Co";
                    break;
                case 17:
                    text = "Sh";
                    break;
                default:
                    break;
            }
        } else {
            icon = 37;
        }
    } else if (ucClass == OBJ_WEDKLP) {
        text = "Wd";
    }
    // An empty choice leaves the caller's buffer unchanged instead of clearing it. The longest
    // abbreviation has two letters, so pcText needs room for three characters with the terminator.
    if (*text) strcpy(pcText, text);
    return pl::ulSymbol(table, icon, pPivot);
}

ERRORCODE pl_DrawNatureofSeabed(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                                PIXELPOS* pPivot, char* pcText, BOOL bLargePrint) {
    ATTRIBUTEINFO2 a;
    ERRORCODE err = PL_SUCCESS;
    const bool present = pl::bAttr(pMap, pFeature, ATT_NATSUR, &a, &err);
    if (err != PL_SUCCESS) return err;
    // Only the first listed value is used, and the count is tested before it is read. An empty
    // list gives PL_NONE while present stays true, so an OBJ_SBDARE then gets neither text nor
    // icon.
    const UINT32 v = present && a.ucAttributeType == CH2_ATTR_LIST && a.uAttributeValue.sList.iNoInList > 0
                         ? a.uAttributeValue.sList.ucAttributeListValue[0]
                         : PL_NONE;
    ulStore(pl_ProcessNatureofSeabed(pFeature->sFeatureRecordInfo.ucS57Type, present, v, pcText, pPivot,
                                     bLargePrint),
            pSymbol);
    return PL_SUCCESS;
}

ERRORCODE plr_DrawTrackRoute(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                             PIXELPOS* pPivot, GR_CONTEXT* pGC, RESOURCECONTEXT2* pResource, char* pcText,
                             BOOL bLargePrint) {
    ERRORCODE err = PL_SUCCESS;
    double orient = 0;
    // A missing orientation counts as 0, so a one-way OBJ_RCTLPT without one gets the first
    // direction icon, 1.
    if (!bFloat(pMap, pFeature, ATT_ORIENT, &orient, &err)) orient = 0;
    if (err != PL_SUCCESS) return err;
    const UINT32 trafic = ulFirst(pMap, pFeature, ATT_TRAFIC, &err);
    if (err != PL_SUCCESS) return err;
    // The colour is set in the context before the last lookup, so it stays changed even if that
    // lookup fails.
    gr_SetColor(pGC, 0);
    UINT32 icon = 25;
    if (pFeature->sFeatureRecordInfo.ucS57Type == OBJ_RCTLPT) {
        // Traffic 3 has 16 icons, 1 to 16, one for each 22.5 degrees: 90 gives 1 + 4 = 5. Traffic
        // 4 looks the same from both ends, so the direction is folded into half a turn and needs
        // only 17 to 24: 270 folds to 90 and gives 17 + 4 = 21. The range test also turns away a
        // NaN, which must not reach the integer cast.
        if (trafic == 3)
            icon = (orient >= 0 && orient < 360) ? 1 + (UINT32)(orient / 22.5) : 255;
        else if (trafic == 4)
            icon = (orient >= 0 && orient < 360) ? 17 + (UINT32)(fmod(orient, 180.0) / 22.5) : 255;
        else
            icon = 0;
    }
    ATTRIBUTEINFO2 a;
    if (pl::bAttr(pMap, pFeature, ATT_COMCHA, &a, &err) && a.ucAttributeType == CH2_ATTR_TEXT_ID)
        pl::vResourceText(pResource, a.uAttributeValue.ulResourceId, pcText);
    if (err != PL_SUCCESS) return err;
    ulStore(pl::ulSymbol(bLargePrint ? 62 : 59, icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

// Chooses one of 16 direction icons for the photo's orientation relative to the turned chart.
// Without an orientation the relative angle stays 0 and icon 0 is used, whatever the chart angle.
ERRORCODE pl_DrawPP(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol, PIXELPOS* pPivot,
                    DOUBLE dAngleRad, BOOL bLargePrint) {
    const BMAPTYPE table = bLargePrint ? 66 : 65;
    if (pFeature->sFeatureRecordInfo.ucS57Type != OBJ_PANPHO) {
        ulStore(pl::ulSymbol(table, 255, pPivot), pSymbol);
        return PL_SUCCESS;
    }
    ERRORCODE err = PL_SUCCESS;
    double orient = 0;
    const bool present = bFloat(pMap, pFeature, ATT_ORIENT, &orient, &err);
    if (err != PL_SUCCESS) return err;
    const double deg = dAngleRad * 57.29577951308;
    // The cast is undefined for NaN or values too large for the integer, so those count as 0; NaN
    // is caught because it does not equal itself. The fraction is dropped, so 10.9 becomes 10.
    const SINT d = (deg == deg && fabs(deg) < 1e9) ? (SINT)deg : 0;
    double c = 0;
    if (present) {
        // With orientation 30, a chart angle of 270 gives 30 + 360 - 270 = 120. An angle of 90
        // gives -60, which the next line turns into 300.
        c = d > 180 ? orient + 360 - d : orient - d;
        if (c < 0) c = 360 - fabs(c);
        // One added turn is not enough for chart angles of several turns: -800 becomes -440 above,
        // -80 here, and 280 after the last correction.
        c = fmod(c, 360.0);
        if (c < 0) c += 360;
    }
    // Adding half a sector rounds to the nearest icon: 120 gives 131.25 / 22.5, so 5. From 348.75
    // up the quotient reaches 16, and the remainder brings it back to icon 0.
    const UINT32 icon = c < 22.5 ? 0 : ((UINT32)((c + 11.25) / 22.5)) % 16;
    ulStore(pl::ulSymbol(table, icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

ERRORCODE pl_DrawPortServices(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, GBITMAPINFO* pSymbol,
                              PIXELPOS* pPivot, BOOL bLargePrint) {
    // Indexed directly by the category, with entry 0 only filling the place below the first one.
    // The highest icon is 28, which fits the 29 icons of tables 67 and 68.
    static const UCHAR kMap[54] = {255, 14, 14, 1,  27, 27, 26, 22, 8, 8,  8,  8,  21, 8,  0,  17, 17, 17,
                                   22,  25, 25, 11, 1,  24, 24, 10, 1, 3,  3,  3,  3,  16, 5,  18, 4,  4,
                                   2,   6,  6,  7,  23, 23, 13, 12, 1, 15, 15, 15, 19, 28, 20, 9,  20, 8};
    UINT32 icon = 255;
    if (pFeature->sFeatureRecordInfo.ucS57Type == OBJ_PSGIIO) {
        ERRORCODE err = PL_SUCCESS;
        const UINT32 cat = ulFirst(pMap, pFeature, ATT_CATSER, &err);
        if (err != PL_SUCCESS) return err;
        // The bounds keep the index inside the 54 entries and also shut out the 255 of an absent
        // category, which then has no icon.
        if (cat >= 1 && cat <= 53) icon = kMap[cat];
    }
    ulStore(pl::ulSymbol(bLargePrint ? 68 : 67, icon, pPivot), pSymbol);
    return PL_SUCCESS;
}

// Leaves a gap of 5 units at the light and then draws 140 units along the angle, measured from the
// x axis. At angle 0 the line runs from x + 5 to x + 145 at the same y.
void plr_DrawOrientedBeam(GR_CONTEXT* pGC, SINT x, SINT y, DOUBLE dAngleRad) {
    const double c = cos(dAngleRad), s = sin(dAngleRad);
    gr_SetDrawingTool(pGC, STD_PEN);
    gr_SetPixelSize(pGC, 1);
    gr_SetColor(pGC, 8);
    gr_SetPatternType(pGC, 0);
    gr_SetPatternIndex(pGC, 4);
    gr_SetPatternStatus(pGC, 1);
    gr_ResetPattern(pGC);
    gr_SetAbsPenPos(pGC, x, y);
    gr_SetRelPenPos(pGC, (SINT)(5 * c), (SINT)(5 * s));
    gr_DrawRelLine(pGC, (SINT)(140 * c), (SINT)(140 * s));
    // Switches the pattern off again so that lines drawn later are not dashed; the pen, size and
    // colour set above remain in the context.
    gr_SetPatternStatus(pGC, 0);
}
