// Area layers: the look of each feature (border lines and fill entries from the layer's row,
// refined by class and attributes), the polygon fill and the outline; dredged-area outlines.

#include <string.h>

#include <initializer_list>

#include "graphics/raster/u_poly.h"
#include "vectorkit/pl_priv.h"

namespace {

// Border and fill are row numbers in kBorderData and kAreaData, -1 for none. Style 2 has both, 3 a
// border alone and 4 a fill alone.
struct DrawRow {
    SINT style, border, fill;
};

// By layer identifier (code / 4); style 1: not drawn.
DrawRow drawRow(SINT code) {
    // The low two bits of the code are dropped, so codes 36 to 39 share a row. Depth areas, code
    // 38, give 38 >> 2 = 9: style 4, no border, and fill row 3, which is colour 15.
    switch (code >> 2) {
        case 2:
            return {3, 0, -1};
        case 3:
            return {2, 1, 0};
        case 5:
            return {4, -1, 1};
        case 6:
            return {3, 2, -1};
        case 8:
            return {4, -1, 2};
        case 9:
            return {4, -1, 3};
        case 10:
            return {4, -1, 4};
        case 11:
            return {4, -1, 5};
        case 12:
            return {3, 3, -1};
        case 14:
            return {2, 19, 6};
        case 15:
            return {4, -1, 7};
        case 16:
            return {4, -1, 8};
        case 17:
            return {4, -1, 9};
        case 18:
            return {4, -1, 10};
        case 20:
            return {3, 4, -1};
        case 21:
            return {3, 5, -1};
        case 23:
            return {3, 6, -1};
        case 24:
            return {3, 7, -1};
        case 25:
            return {3, 8, -1};
        case 26:
            return {4, -1, 11};
        case 29:
            return {3, 9, -1};
        case 31:
            return {3, 10, -1};
        case 32:
            return {3, 11, -1};
        case 33:
            return {4, -1, 12};
        case 34:
            return {4, -1, 13};
        case 36:
            return {3, 12, -1};
        case 37:
            return {3, 13, -1};
        case 39:
            return {2, 14, 16};
        case 40:
            return {3, 15, -1};
        case 41:
            return {4, -1, 14};
        case 42:
            return {3, 16, -1};
        case 43:
            return {4, -1, 15};
        case 44:
            return {3, 17, -1};
        case 45:
            return {3, 18, -1};
        default:
            return {1, -1, -1};
    }
}

// Each row holds colour, line type, size and a zero. drawRow refers to rows by position and
// eSeabed reads row 5 directly, so rows must keep their places.
const LINE_DATA kBorderData[20] = {
    {13, 0, 1, 0}, {10, 4, 1, 0}, {9, 255, 1, 0}, {0, 4, 1, 0}, {9, 4, 1, 0},  {0, 2, 1, 0},  {0, 2, 1, 0},
    {0, 4, 1, 0},  {0, 4, 1, 0},  {9, 4, 1, 0},   {0, 2, 1, 0}, {13, 4, 1, 0}, {13, 4, 1, 0}, {13, 0, 1, 0},
    {0, 4, 1, 0},  {0, 4, 1, 0},  {9, 4, 1, 0},   {0, 4, 1, 0}, {13, 4, 1, 0}, {0, 0, 1, 0},
};

// Each row holds colour, pattern type and pattern index, and is also addressed by position from
// drawRow.
const AREA_DATA kAreaData[17] = {
    {13, 5, 0},  {0, 1, 99}, {7, 1, 99},          {15, 1, 99}, {13, 1, 0},  {13, 1, 0},
    {15, 1, 99}, {3, 1, 99}, {8, 1, 0},           {13, 1, 99}, {13, 1, 0},  {8, 1, 99},
    {8, 1, 99},  {8, 1, 99}, {0x80009F20, 1, 99}, {12, 1, 99}, {15, 1, 99},
};

constexpr WL_COLOR kLandColour = 3;
constexpr SINT kDepthAreaLayer = 38;
// The comparisons with this bound are strict: a depth limit of 0x7FFFFFFE or 0x7FFFFFFF counts as
// no depth, while 0x7FFFFFFD itself is still an ordinary value.
constexpr SLONG kNoDepth = 0x7FFFFFFD;

// Entries beyond the record's ten are dropped: the look keeps what fits.
void vFill(AREA_LAYER_DATA* d, WL_COLOR colour, PTTRNTYPE type, PTTRNTABLENDX index) {
    if (d->NumOfAreas >= PL_MAX_ENTRIES) return;
    d->AreaData[d->NumOfAreas++] = AREA_DATA{colour, type, index};
}

void vBorder(AREA_LAYER_DATA* d, WL_COLOR colour, UCHAR type, UCHAR size) {
    if (d->NumOfLines >= PL_MAX_ENTRIES) return;
    d->BorderData[d->NumOfLines++] = LINE_DATA{colour, type, size, 0};
}

struct Fill {
    WL_COLOR c;
    UCHAR t, i;
};

// Replaces the whole look, borders included. The order of the list matters, because eFill paints
// the entries in turn and later ones lie over earlier ones; a plain ground colour therefore comes
// first.
void vOnlyFills(AREA_LAYER_DATA* d, std::initializer_list<Fill> fills) {
    d->NumOfLines = 0;
    d->NumOfAreas = 0;
    for (const Fill& f : fills) vFill(d, f.c, f.t, f.i);
}

// A list attribute's values (its first fifteen); false when absent. Errors go to *err.
struct List {
    SINT n = 0;
    UCHAR v[PL_LIST_VALUES] = {};
};

// On false the list is left untouched, so a freshly made one stays empty. False covers an absent
// attribute, a failed read and an attribute of another type; callers tell a failure apart by *err,
// which they must set to success beforehand.
bool bList(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, List* out, ERRORCODE* err) {
    ATTRIBUTEINFO2 a;
    if (!pl::bAttr(m, f, code, &a, err)) return false;
    if (a.ucAttributeType != CH2_ATTR_LIST) return false;
    const SINT n = a.uAttributeValue.sList.iNoInList;
    // The count is held between 0 and the array's size before the copy; a negative count would
    // otherwise turn into a huge size_t.
    out->n = n < PL_LIST_VALUES ? (n < 0 ? 0 : n) : PL_LIST_VALUES;
    memcpy(out->v, a.uAttributeValue.sList.ucAttributeListValue, (size_t)out->n);
    return true;
}

// Adds patterns to the look without clearing it, so a caller that wants the layer's own fill gone
// must remove it first. Values are taken in the record's order, and those not listed add nothing.
ERRORCODE eRestrictions(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* d) {
    List l;
    ERRORCODE err = PL_SUCCESS;
    if (!bList(m, f, ATT_RESTRN, &l, &err)) return err;
    for (SINT i = 0; i < l.n; ++i) {
        switch (l.v[i]) {
            case 1:
                vFill(d, 13, 5, 3);
                break;
            case 3:
                vFill(d, 13, 5, 6);
                break;
            case 7:
                vFill(d, 9, 5, 5);
                break;
            case 11:
                vFill(d, 13, 5, 4);
                break;
            default:
                break;
        }
    }
    return PL_SUCCESS;
}

// A category list adding entries per value: value, colour, type, index.
struct Adds {
    UCHAR value;
    Fill fill;
};

ERRORCODE eCategory(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* d, UINT16 code,
                    std::initializer_list<Adds> adds) {
    // Restriction patterns are entered before the category's, so they are painted beneath them and
    // take the record's places first when there are too many. A value that occurs twice, or two
    // values with the same fill, enter that fill twice.
    ERRORCODE err = eRestrictions(m, f, d);
    if (err != PL_SUCCESS) return err;
    List l;
    if (!bList(m, f, code, &l, &err)) return err;
    for (SINT i = 0; i < l.n; ++i)
        for (const Adds& a : adds)
            if (l.v[i] == a.value) vFill(d, a.fill.c, a.fill.t, a.fill.i);
    return PL_SUCCESS;
}

// One value v, or the pair {a, b} in either order.
bool bOne(const List& l, std::initializer_list<UCHAR> vs) {
    if (l.n != 1) return false;
    for (UCHAR v : vs)
        if (l.v[0] == v) return true;
    return false;
}
// The list must hold exactly these two values: {12, 2} matches the pair 2 and 12, but {2, 2} or a
// list of three does not.
bool bPair(const List& l, UCHAR a, UCHAR b) {
    return l.n == 2 && ((l.v[0] == a && l.v[1] == b) || (l.v[0] == b && l.v[1] == a));
}

// The value list must match as a whole; a combination not tested here, or an absent attribute,
// leaves the look from the layer's row in place.
ERRORCODE eLandRegion(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* d) {
    List l;
    ERRORCODE err = PL_SUCCESS;
    if (!bList(m, f, ATT_CATLND, &l, &err)) return err;
    if (bOne(l, {2, 12}) || bPair(l, 2, 12)) {
        vOnlyFills(d, {{0x800007FF, 1, 99}, {0x80008430, 5, 13}, {0x8000001F, 5, 14}});
    } else if (bOne(l, {8})) {
        vOnlyFills(d, {{0x800007FF, 1, 99}, {0x80008400, 5, 15}, {0x80008410, 5, 16}, {0x8000001F, 5, 17}});
    } else if (bOne(l, {9})) {
        // This category alone does not settle the look. The first vegetation value chooses between
        // two sets of fills, and with another value or none the layer's row stays.
        List veg;
        if (!bList(m, f, ATT_CATVEG, &veg, &err)) return err;
        if (veg.n > 0 && veg.v[0] == 74)
            vOnlyFills(d,
                       {{0x8000D7EE, 1, 99}, {0x80000C66, 5, 21}, {0x8000EFE6, 5, 22}, {0x80008400, 5, 23}});
        else if (veg.n > 0 && veg.v[0] == 75)
            vOnlyFills(d, {{0x8000EFB8, 1, 99}, {0x80008198, 5, 24}, {0x8000AD02, 5, 25}});
    } else if (bOne(l, {11})) {
        // Leaves a single border of size 5 and no fill, so pl_ProcessAreaData will derive style 3
        // and the area is drawn as an outline.
        d->NumOfAreas = 0;
        d->NumOfLines = 0;
        vBorder(d, 0x80002380, 0, 5);
    } else if (bOne(l, {18})) {
        vOnlyFills(d, {{0x8000C618, 1, 99}, {0, 5, 19}, {15, 5, 20}});
    } else if (bOne(l, {20})) {
        vOnlyFills(d, {{0x8000DEE0, 1, 99}, {0x80008400, 5, 18}});
    } else if (bOne(l, {21})) {
        vOnlyFills(d, {{15, 1, 99}, {0x8000CE79, 4, 2}});
    }
    return PL_SUCCESS;
}

// Works like eLandRegion on the vegetation categories. For example {20, 4} matches the pair 4 and
// 20, while {4, 6} matches nothing although each value alone would, and keeps the fill of the
// layer's row.
ERRORCODE eVegetation(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* d) {
    List l;
    ERRORCODE err = PL_SUCCESS;
    if (!bList(m, f, ATT_CATVEG, &l, &err)) return err;
    if (bOne(l, {1, 2}) || bPair(l, 1, 2))
        vOnlyFills(d, {{0x8000A7EE, 1, 99}});
    else if (bOne(l, {4, 6, 20}) || bPair(l, 4, 20))
        vOnlyFills(d, {{0x8000D7EE, 1, 99}, {0x80004E80, 5, 26}, {0x80008400, 5, 27}});
    else if (bOne(l, {5, 14, 15}) || bPair(l, 5, 15))
        vOnlyFills(d, {{0x800065C0, 1, 99}, {0x80000400, 5, 28}, {0x80008400, 5, 29}});
    else if (bOne(l, {7, 21}) || bPair(l, 7, 21))
        vOnlyFills(d, {{15, 1, 99}, {0x80006DC8, 4, 0}});
    else if (bOne(l, {10}))
        vOnlyFills(d, {{0x8000EF70, 1, 99}, {0x80007C10, 5, 30}, {0x8000EC70, 5, 31}});
    else if (bOne(l, {11}))
        vOnlyFills(d, {{0x800007FF, 1, 99}, {0x80008400, 5, 32}, {0x8000001F, 5, 33}});
    else if (bOne(l, {12}))
        vOnlyFills(d, {{0x80002380, 1, 99}});
    return PL_SUCCESS;
}

ERRORCODE eSeabed(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* d) {
    List l;
    ERRORCODE err = PL_SUCCESS;
    if (!bList(m, f, ATT_NATSUR, &l, &err)) return err;
    // 255 stands in for an empty list and matches none of the values below, so such an area can
    // still get the outline. An absent attribute has already returned with the row's look
    // unchanged.
    const UCHAR v = l.n > 0 ? l.v[0] : 255;
    const bool creeks = pl_AreCreekBedsOn() != 0, nature = pl_IsNatureOfSeabedOn() != 0;
    WL_COLOR second = 0;
    bool fills = false, outline = false;
    // Values 6 and 98 depend on the creek bed switch alone, even when the nature of seabed switch
    // is on. The other values depend on the latter: 1, 4 and 9 give fills, the rest an outline.
    if (v == 6 || v == 98) {
        fills = creeks;
        second = 9;
    } else if (nature) {
        fills = v == 1 || v == 4 || v == 9;
        outline = !fills;
        second = v == 1 ? 10 : v == 4 ? 11 : 0x80008400;
    }
    const LINE_DATA row = kBorderData[5];
    // The look is emptied whatever was chosen. If the governing switch is off nothing is added
    // back, the style becomes 1 and the area is not drawn.
    d->NumOfAreas = 0;
    d->NumOfLines = 0;
    if (fills) {
        vFill(d, 11, 1, 9);
        vFill(d, second, 1, 10);
        vFill(d, 15, 1, 11);
    } else if (outline) {
        // Row 5 is the border drawRow gives layer 86, the layer that leads here, so the outline
        // equals the layer's unrefined one.
        vBorder(d, row.LineColor, row.LineType, row.PixelSize);
    }
    return PL_SUCCESS;
}

// Lakes and rivers: a first STATUS value of 5 (periodic) gives the dried-out look.
ERRORCODE eStatus(MAPCONTEXT2* m, FEATURECONTEXT2* f, AREA_LAYER_DATA* d) {
    List l;
    ERRORCODE err = PL_SUCCESS;
    // Only the first value counts: {5, 1} gives this look and {1, 5} does not. After a failed read
    // the look is unchanged and the error is returned.
    if (bList(m, f, ATT_STATUS, &l, &err) && l.n > 0 && l.v[0] == 5)
        vOnlyFills(d, {{0x8000001F, 1, 99}, {15, 5, 12}});
    return err;
}

// Tests a single enum value; false when absent.
bool bEnumIs(MAPCONTEXT2* m, FEATURECONTEXT2* f, UINT16 code, UINT32 v, ERRORCODE* err) {
    return pl::ulValue(m, f, code, err) == v;
}

ERRORCODE eDepthArea(FEATURECONTEXT2* f, const AREA_INFO* info, AREA_LAYER_DATA* d) {
    // This border is for pltr_DrawDrgArea. pltr_DrawAreaLayer drops it again and merely reports
    // that a dredged area was found.
    if (f->sFeatureRecordInfo.ucS57Type == OBJ_DRGARE) vBorder(d, 0, 4, 1);
    // The colour choice below writes to the first fill entry, which must exist.
    if (d->NumOfAreas == 0) return PL_SUCCESS;
    const SLONG lower = info->slLimitLower, upper = info->slLimitUpper;
    SLONG safety = info->ucSafetyContour;
    const ERRORCODE conv = pl_ConvertDepthValue(&safety, info->ucUnitOfMeasure, info->DepthUnit);
    // The contour is scaled by ten after its conversion to match the units of the depth limits. A
    // contour that converts to 10 is compared as 100.
    safety *= 10;
    WL_COLOR& colour = d->AreaData[0].AreaColor;
    // The order of the tests matters. With safety at 100, limits 100 to 200 keep the row's colour
    // 15, 50 to 100 give 14, 20 to 50 give 6, and 0 to 200 give 6 because a lower limit of 0 is
    // tested before the upper one. An upper limit of 0 or less gives 2 even without a contour.
    if (upper <= 0)
        colour = 2;
    else if (info->ucSafetyContour == 0)
        ;
    else if (lower > kNoDepth)
        colour = 6;
    else if (lower >= safety)
        ;
    else if (lower == 0 || upper > kNoDepth)
        colour = 6;
    else if (upper >= safety)
        colour = 14;
    else
        colour = 6;
    // Colour 15 is not painted; the fill is removed instead. A plain depth area then has an empty
    // look and is skipped, and a dredged one keeps its border alone.
    if (colour == 15) d->NumOfAreas = 0;
    return conv;
}

// Adjusts the look already taken from the layer's row. The full layer code is compared here,
// unlike in drawRow, so a code that shares a row but differs in its low bits gets no refinement.
// Setting *done tells pl_ProcessAreaData to keep the DrawStyle chosen here.
ERRORCODE eRefine(MAPCONTEXT2* m, FEATURECONTEXT2* f, const AREA_INFO* info, AREA_LAYER_DATA* d, bool* done) {
    const UCHAR cls = f->sFeatureRecordInfo.ucS57Type;
    ERRORCODE err = PL_SUCCESS;
    switch (info->ucLayerCode) {
        case 10:
            if (cls == OBJ_ADMARE && bEnumIs(m, f, ATT_JRSDTN, 2, &err)) {
                d->NumOfAreas = 0;
                d->NumOfLines = 0;
                vBorder(d, 0, 254, 1);
            }
            return err;
        case 14:
            if (cls == OBJ_SPLARE) {
                // Only the fills are cleared, so the row's border stays. Otherwise the row's own
                // pattern would be painted under the new one.
                d->NumOfAreas = 0;
                vFill(d, 13, 5, 10);
                return eRestrictions(m, f, d);
            }
            // Other classes keep the row's fill, and the restriction and category patterns are
            // added on top of it.
            return eCategory(m, f, d, ATT_CATACH,
                             {{1, {13, 5, 0}}, {4, {13, 5, 7}}, {5, {13, 5, 1}}, {6, {13, 5, 2}}});
        case 34:
            if (cls == OBJ_BRIDGE) {
                d->NumOfAreas = 0;
                d->NumOfLines = 0;
                vBorder(d, 0, 0, 1);
                vFill(d, kLandColour, 1, 99);
            } else if (cls == OBJ_BUAARE && bEnumIs(m, f, ATT_CATBUA, 11, &err)) {
                vOnlyFills(d, {{10, 1, 99}});
            }
            return err;
        case kDepthAreaLayer:
            return eDepthArea(f, info, d);
        case 50:
            if (cls == OBJ_FSHFAC && bEnumIs(m, f, ATT_CATFIF, 2, &err)) {
                d->NumOfAreas = 0;
                d->NumOfLines = 0;
                vBorder(d, 0, 4, 1);
                vFill(d, 0, 3, 0);
            }
            return err;
        case 58:
            // Lakes that are not periodic, and other classes in this layer, keep the white fill
            // and border of the row.
            return cls == OBJ_LAKARE ? eStatus(m, f, d) : err;
        case 174:
            // Rivers return at once; rapids and dams replace the row's fill whatever their
            // attributes say.
            if (cls == OBJ_RIVERS) return eStatus(m, f, d);
            if (cls == OBJ_RAPIDS) vOnlyFills(d, {{0x8000001F, 1, 99}, {0, 5, 12}});
            if (cls == OBJ_DAMCON) {
                d->NumOfAreas = 0;
                d->NumOfLines = 0;
                vBorder(d, 0, 0, 1);
                vFill(d, 8, 1, 99);
            }
            return err;
        case 62:
            return cls == OBJ_LNDRGN ? eLandRegion(m, f, d) : err;
        case 82:
            d->NumOfAreas = 0;
            return eCategory(m, f, d, ATT_CATMPA, {{3, {13, 5, 11}}, {4, {13, 5, 7}}, {5, {13, 5, 8}}});
        case 86:
            // With the switch off, the seabed area keeps the plain outline of its row and eSeabed
            // is not consulted.
            if (cls == OBJ_SBDARE && info->PortogueseSeabedAreaOn != PL_TOGGLE_OFF) return eSeabed(m, f, d);
            return err;
        case 106:
        case 138:
            // Each class is recoloured in its own layer only: a pontoon met in layer 138 keeps the
            // row's colour. The pattern type and index stay as they were.
            if ((cls == OBJ_PONTON && info->ucLayerCode == 106) ||
                (cls == OBJ_SLCONS && info->ucLayerCode == 138))
                if (d->NumOfAreas > 0) d->AreaData[0].AreaColor = kLandColour;
            return err;
        case 118:
            if (cls != OBJ_RESARE) return err;
            // The layer's row has a border but no fill, so an area whose values match nothing
            // stays an outline, and one with a match becomes bordered and filled.
            return eCategory(m, f, d, ATT_CATREA,
                             {{4, {13, 5, 9}},
                              {5, {13, 5, 9}},
                              {6, {13, 5, 9}},
                              {7, {13, 5, 9}},
                              {22, {13, 5, 9}},
                              {23, {13, 5, 9}},
                              {14, {13, 5, 8}},
                              {9, {13, 5, 7}}});
        case 150:
            if (cls == OBJ_TSEZNE) {
                vOnlyFills(d, {{13, 1, 5}});
                // The style must be set here because *done skips its derivation, along with the
                // night colour change.
                d->DrawStyle = 4;
                *done = true;
            }
            return err;
        case 158:
            // The row for this layer has fill colour 15, so the fill is dropped and the border
            // alone remains.
            if (d->NumOfAreas > 0 && d->AreaData[0].AreaColor == 15) d->NumOfAreas = 0;
            return err;
        case 162:
            if (cls == OBJ_ICEARE && bEnumIs(m, f, ATT_CATICE, 5, &err))
                vOnlyFills(d, {{15, 1, 99}, {0x8000155F, 4, 1}});
            return err;
        case 166:
            return cls == OBJ_VEGATN ? eVegetation(m, f, d) : err;
        default:
            return err;
    }
}

// Whether a read of the feature's vectors has reached its end.
bool bEndOfFeature(ERRORCODE st, const LAYERCONTEXT2* l) {
    // The end is success with any state other than a returned buffer. Another non-error status
    // keeps the loop going, so callers must return on errors before they test this.
    return st == CH2_SUCCESS && l->usCurrentState != LAYERSTATE_BUFFER_RETURNED2;
}

// Holds the pointers shared by the fill and border passes over one layer and owns none of them.
// The block count runs on across features and passes, so many small features still reach a
// checkpoint.
struct Drawer {
    PLTK_WINDOWINFO* w;
    PLT_CONSTDBASE* k;
    MAPCONTEXT2* m;
    LAYERCONTEXT2* l;
    UINT32 blocks = 0;

    // A nonzero answer asks for the drawing to be abandoned; without a checkpoint function it runs
    // to the end.
    bool bCheckpoint() { return w->pCheckpointFunction && w->pCheckpointFunction() != 0; }
    // After a block read: the checkpoint every 64th.
    bool bAbandonAfterBlock() { return (++blocks % 64) == 0 && bCheckpoint(); }
    ERRORCODE eMapBlock(MAPDATA2* d) {
        const DOUBLE angle = k->pRotateInfo ? k->pRotateInfo->AngleRad : 0.0;
        // The block's count is in coordinates, two to a point: 6 gives 3 points. It is capped at
        // 128 coordinates, or 64 points.
        const SINT n = (d->iCount < 128 ? d->iCount : 128) / 2;
        return plr_RotateVectorialData(w, &angle, d->iBuf, n, 1, k->OldEyesOn == PL_TOGGLE_ON);
    }

    // Collects the outline of the feature as polygon segments, processes it once and then paints
    // it with each fill entry. This uses up the feature's vectors, so the caller must set the
    // layer state back before a border pass.
    ERRORCODE eFill(FEATURECONTEXT2* f, const AREA_LAYER_DATA& look) {
        GL_POLYFILL* pf = k->pPolyFillDescr;
        // Without a polygon descriptor the fill is skipped and counts as success, so the border
        // can still be drawn.
        if (!pf) return PL_SUCCESS;
        ERRORCODE st = gr_PolyFillStart(pf, nullptr, 1);
        if (GL_bIsError(st)) return st;
        VECTORCONTEXT2 v;
        memset(&v, 0, sizeof v);
        MAPDATA2 d;
        do {
            st = ch2_GetVector(m, l, f, &v, &d);
            if (CH2_bIsError(st)) return st;
            if (bAbandonAfterBlock()) return PL_ABANDONED;
            // A segment needs two points, that is four coordinates. Hidden lines are not left out
            // here, unlike in eBorder, because they still close the polygon.
            if (d.iCount > 3) {
                const ERRORCODE r = eMapBlock(&d);
                if (r != PL_SUCCESS) return r;
                const UINT32 c = U_POLY_eClipSegment(pf, (const PIXELPOS*)d.iBuf, d.iCount / 2);
                if (GL_bIsError(c)) return c;
            }
        } while (!bEndOfFeature(st, l));
        st = gr_PolyFillProcess(pf, w->pCheckpointFunction);
        if (GL_bIsError(st)) return st;
        // The processed polygon serves all the entries, so only the colour and pattern are
        // prepared anew and reset after each one. Painting in order is what lays patterns over the
        // ground colour.
        for (SINT i = 0; i < look.NumOfAreas; ++i) {
            const AREA_DATA& a = look.AreaData[i];
            st = plu_PrepareWLForDrawing(w->ptrGC, 0, 1, a.AreaColor, a.AreaPttrnType, a.AreaPttrnNdx);
            if (GL_bIsError(st)) return st;
            st = gr_PolyFillDraw(pf, w->ptrGC, a.AreaColor, w->pCheckpointFunction);
            if (GL_bIsError(st)) return st;
            plu_ResetWL(w->ptrGC);
        }
        // A look without fills adds nothing to the inverse mask, nor does one drawn while the
        // pattern status is set.
        if (look.NumOfAreas > 0 && !w->ptrGC->ptrnattrib.status) gr_PolyFillAddToInverseMask(pf);
        return PL_SUCCESS;
    }

    // Draws each block of the outline as it is read, once for each border entry, the later ones on
    // top. With checkpoint false the block count is left alone and PL_ABANDONED is not returned.
    ERRORCODE eBorder(FEATURECONTEXT2* f, const AREA_LAYER_DATA& look, bool checkpoint) {
        VECTORCONTEXT2 v;
        memset(&v, 0, sizeof v);
        MAPDATA2 d;
        ERRORCODE st;
        do {
            st = ch2_GetVector(m, l, f, &v, &d);
            if (CH2_bIsError(st)) return st;
            if (checkpoint && bAbandonAfterBlock()) return PL_ABANDONED;
            // In this do loop, continue goes to the end test, so an empty last block still ends
            // the feature.
            if (d.iCount < 1) continue;
            const ERRORCODE r = eMapBlock(&d);
            if (r != PL_SUCCESS) return r;
            if (v.bIsHiddenLine) continue;
            for (SINT i = 0; i < look.NumOfLines; ++i) {
                ERRORCODE e = plr_PrepareWLForDrawingLines(&look.BorderData[i], w->ptrGC);
                if (GL_bIsError(e)) return e;
                e = plur_DrawLineBuffer(w->ptrGC, &d);
                if (GL_bIsError(e)) return e;
                plu_ResetWL(w->ptrGC);
            }
        } while (!bEndOfFeature(st, l));
        return PL_SUCCESS;
    }

    AREA_INFO info(const LAYERCONTEXT2* layer) const {
        AREA_INFO i;
        memset(&i, 0, sizeof i);
        i.ucLayerCode = layer->sLayerInformation.ucLayerCode;
        // Only the depth layer fills in the limits; for the others they stay 0 from the memset.
        // The result depends on the layer and the settings, so one copy serves all the features of
        // a layer.
        if (i.ucLayerCode == kDepthAreaLayer) {
            i.slLimitLower = layer->sLayerInformation.slLimitLower;
            i.slLimitUpper = layer->sLayerInformation.slLimitUpper;
        }
        i.ucUnitOfMeasure = layer->ucUnitOfMeasure;
        i.ucSafetyContour = k->ucSafetyContour;
        i.DepthUnit = k->DepthUnit;
        i.DispMode = k->DispMode;
        i.PortogueseSeabedAreaOn = k->PortogueseSeabedAreaOn;
        return i;
    }
};

}  // namespace

// Gives the colour of the layer's row, before any refinement by feature. A result of 0 can mean no
// fill or a fill of colour 0, as for codes 20 to 23, whose row has that colour.
WL_COLOR plt_GetAreaLayerColor(SINT iLayerCode) {
    const DrawRow r = drawRow(iLayerCode & 0xFF);
    return r.fill >= 0 ? kAreaData[r.fill].AreaColor : 0;
}

// Builds the look in three steps: the row's border and fill, the refinement by class and
// attributes, and the style derived from what is left. The two counts are zeroed first because the
// entries are appended.
ERRORCODE pl_ProcessAreaData(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature, const AREA_INFO* pInfo,
                             AREA_LAYER_DATA* pData) {
    pData->NumOfLines = 0;
    pData->NumOfAreas = 0;
    const DrawRow row = drawRow(pInfo->ucLayerCode);
    if (row.border >= 0) {
        const LINE_DATA& b = kBorderData[row.border];
        vBorder(pData, b.LineColor, b.LineType, b.PixelSize);
    }
    if (row.fill >= 0) {
        const AREA_DATA& a = kAreaData[row.fill];
        vFill(pData, a.AreaColor, a.AreaPttrnType, a.AreaPttrnNdx);
    }
    pData->DrawStyle = row.style;
    bool done = false;
    const ERRORCODE st = eRefine(pMap, pFeature, pInfo, pData, &done);
    // An unusable depth unit does not stop the work: the look is completed and the code is
    // returned at the end. Other errors return at once with the look half made.
    if (CH2_bIsError(st) && st != PL_BAD_DEPTH_UNIT) return st;
    if (!done) {
        // The row's style may no longer fit after the refinement, so it is derived from the
        // counts. Layer 158 starts as style 2, loses its fill of colour 15 and ends as 3; a look
        // left empty becomes 1.
        pData->DrawStyle = pData->NumOfLines && pData->NumOfAreas ? 2
                           : pData->NumOfLines                    ? 3
                           : pData->NumOfAreas                    ? 4
                                                                  : 1;
        // At night colour 0 becomes 15 in the first border entry; further entries and the fills
        // keep their colours.
        if (pInfo->DispMode == PL_DISPMODE_NIGHT && pData->NumOfLines && pData->BorderData[0].LineColor == 0)
            pData->BorderData[0].LineColor = 15;
    }
    return st == PL_BAD_DEPTH_UNIT ? st : PL_SUCCESS;
}

// Reads the layer's features one by one and, for each, decides whether to draw it, builds its
// look, fills it and then outlines it. The end of the features gives PL_SUCCESS, and a stop by the
// checkpoint gives PL_ABANDONED.
ERRORCODE pltr_DrawAreaLayer(PLTK_WINDOWINFO* pWindow, PLT_CONSTDBASE* pConst, MAPCONTEXT2* pMap,
                             LAYERCONTEXT2* pLayer, BOOL* pbDrgAreaFound) {
    const UCHAR code = pLayer->sLayerInformation.ucLayerCode;
    // Layers that are not drawn return before *pbDrgAreaFound is written, so the caller must give
    // it a value beforehand.
    if (drawRow(code).style == 1) return PL_SUCCESS;
    *pbDrgAreaFound = 0;
    Drawer dr{pWindow, pConst, pMap, pLayer};
    const SINT flags = pl::iFetchFlags(pMap);
    const AREA_INFO info = dr.info(pLayer);
    FEATURECONTEXT2 f;
    memset(&f, 0, sizeof f);
    f.bIsFeatureRecord = 1;
    for (;;) {
        ERRORCODE st = ch2_GetFeature(pMap, pLayer, &f, flags);
        if (CH2_bIsError(st)) return st;
        if (st == CH2_NO_MORE_FEATURES) return PL_SUCCESS;
        bool draw = true;
        // Full detail draws each feature without asking; at other settings the user's selection
        // may switch it off. The look is then not built, and the tests below check draw before
        // they read it.
        if (pConst->ChartDetail != PL_DETAILED) {
            BOOL on = 0;
            st = pl_ProcessUserChartDetail(pMap, &f, code, pConst->ChartDetail, pWindow, &on);
            if (CH2_bIsError(st)) return st;
            draw = on != 0;
        }
        AREA_LAYER_DATA look;
        if (draw) {
            st = pl_ProcessAreaData(pMap, &f, &info, &look);
            if (CH2_bIsError(st)) return st;
            draw = look.DrawStyle != 1;
        }
        // The outline of a dredged area is held back and the caller told, so that pltr_DrawDrgArea
        // can draw it separately. Without a fill, style 3, nothing is left to draw; otherwise the
        // feature is only filled.
        if (draw && f.sFeatureRecordInfo.ucS57Type == OBJ_DRGARE) {
            *pbDrgAreaFound = 1;
            look.NumOfLines = 0;
            if (look.DrawStyle == 3)
                draw = false;
            else
                look.DrawStyle = 4;
        }
        if (draw) {
            if (look.DrawStyle == 2 || look.DrawStyle == 4) {
                st = dr.eFill(&f, look);
                if (st != PL_SUCCESS) return st;
                // The fill pass has read the vectors to their end. Setting the state back to a
                // retrieved feature lets eBorder read the same ones again; without it the outline
                // would be missing.
                if (look.DrawStyle == 2) pLayer->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;
            }
            if (look.DrawStyle == 2 || look.DrawStyle == 3) {
                st = dr.eBorder(&f, look, true);
                if (st != PL_SUCCESS) return st;
            }
        }
        // Asked after each feature, skipped ones included, so a layer with little to draw can
        // still be stopped.
        if (dr.bCheckpoint()) return PL_ABANDONED;
    }
}

// Handles the single layer numbered iFirst. The caller steps through the numbers until *pbEnd is
// set; it is written only at the end of the layers, so it must be cleared before the first call.
ERRORCODE pltr_DrawDrgArea(PLTK_WINDOWINFO* pWindow, MAPCONTEXT2* pMap, PLT_CONSTDBASE* pConst, SINT iFirst,
                           BOOL* pbEnd) {
    LAYERCONTEXT2 layer;
    memset(&layer, 0, sizeof layer);
    ERRORCODE st = ch2_GetLayer(pMap, &layer, iFirst);
    if (CH2_bIsError(st)) return st;
    if (st != PL_SUCCESS) {
        *pbEnd = 1;
        return PL_END_OF_LAYERS;
    }
    // Layers whose code has low bits other than 2 are passed over with success and without an end
    // mark, so the caller goes on to the next one. The codes refined in eRefine all have these low
    // bits, such as 38 = 36 + 2.
    if ((layer.sLayerInformation.ucLayerCode & 3) != 2) return PL_SUCCESS;
    Drawer dr{pWindow, pConst, pMap, &layer};
    const AREA_INFO info = dr.info(&layer);
    const SINT flags = pl::iFetchFlags(pMap);
    FEATURECONTEXT2 f;
    memset(&f, 0, sizeof f);
    f.bIsFeatureRecord = 1;
    for (;;) {
        st = ch2_GetFeature(pMap, &layer, &f, flags);
        if (CH2_bIsError(st)) return st;
        // The normal end of a layer returns CH2_NO_MORE_FEATURES here, not PL_SUCCESS as in
        // pltr_DrawAreaLayer.
        if (st == CH2_NO_MORE_FEATURES) return st;
        if (f.sFeatureRecordInfo.ucS57Type != OBJ_DRGARE) continue;
        AREA_LAYER_DATA look;
        st = pl_ProcessAreaData(pMap, &f, &info, &look);
        if (CH2_bIsError(st)) return st;
        // The border entries are drawn whatever the style or the fills say. In the depth layer
        // this is the line added by eDepthArea, colour 0, or 15 at night. Checkpoints are off, so
        // this pass is not abandoned midway.
        st = dr.eBorder(&f, look, false);
        if (st != PL_SUCCESS) return st;
    }
}
