// Buoy, beacon and other navaid icons, and light flares, from the attributes collected for a navaid
// or light group.

#include "vectorkit/pl_priv.h"

namespace {

// Turns the attributes collected for a navaid or a light into a bitmap table and an icon number,
// which go to pl::ulSymbol. The tables depend on print size and range class, and an icon can have
// different numbers in the big and small tables, so table and number must be chosen by the same
// big flag. pl_ProcessNavaidBitmaps first tries common, then the rules of the presentation, where
// class, colours and shape narrow the choice. pl_ProcessLightBitmaps works apart from these, from
// structure, category, colour and range.
struct Sets {
    BMAPTYPE family;  // by print size and range class
    // Table for icons that are asked for by their big-set number at any range class: 52 in large
    // print, 53 otherwise.
    BMAPTYPE bigOnly;
    BMAPTYPE point;
    // True exactly when family is 52 or 53 and false when it is 60, so it tells which numbering an
    // icon from family follows.
    bool big;
};

Sets sets(BOOL large, double r) {
    Sets s;
    s.big = large || r <= 0.5;
    s.family = large ? (r <= 0.5 ? 52 : 53) : (r <= 0.5 ? 53 : 60);
    s.bigOnly = large ? 52 : 53;
    s.point = large ? 50 : 55;
    return s;
}

// First icon of each shape's block in the small numbering, indexed by shape 1 to 8; entry 0 is
// filler, and shapes 5 and 8 share a block. The blocks lie close together: shape 2 starts at 33
// and its highest offset, 22, reaches 55, just before shape 1 at 56. A larger offset would show an
// icon of another shape.
const SINT kBase[9] = {0, 56, 33, 90, 73, 107, 20, 124, 107};

struct Colours {
    SINT n;
    UINT32 c1, c2, c3;
    // Compares only the leading colours and not n, so is(2, 6) also holds for the list 2, 6, 2.
    // Callers that need an exact list must test n as well.
    bool is(UINT32 a, UINT32 b) const { return c1 == a && c2 == b; }
    bool is(UINT32 a, UINT32 b, UINT32 c) const { return c1 == a && c2 == b && c3 == c; }
};

Colours colours(const NAVAID_DATA* d) {
    return Colours{d->iNoInList, d->ulColour[0], d->ulColour[1], d->ulColour[2]};
}

// Offset of a single colour: 3, 4, 6, 2, 8 or 11, 7 -> 1..6; 0 for others.
SINT single(UINT32 c) {
    switch (c) {
        case 3:
            return 1;
        case 4:
            return 2;
        case 6:
            return 3;
        case 2:
            return 4;
        case 8:
        case 11:
            return 5;
        case 7:
            return 6;
        default:
            return 0;
    }
}

// An icon chosen in a buoy block: shape and offset (-1: none).
struct Block {
    SINT s = -1, o = 0;
};

Block block(SINT s, SINT o) {
    return Block{s, o};
}

UINT32 usBeacons(UCHAR cls, const NAVAID_DATA* d, const Colours& c, bool* bigOnly) {
    switch (cls) {
        case OBJ_BCNCAR:
            return 4;
        case OBJ_BCNISD:
            return c.is(2, 3, 2) ? 13 : 4;
        case OBJ_BCNLAT: {
            UINT32 icon;
            // Colour 3, the pair 3, 4 and the triple 3, 4, 3 give icon 1; with 3 and 4 exchanged
            // they give icon 2. Other lists of one to three colours give 255, while an empty or
            // longer list gives 4.
            if (c.n == 1)
                icon = c.c1 == 3 ? 1 : c.c1 == 4 ? 2 : 255;
            else if (c.n == 2)
                icon = c.is(3, 4) ? 1 : c.is(4, 3) ? 2 : 255;
            else if (c.n == 3)
                icon = c.is(3, 4, 3) ? 1 : c.is(4, 3, 4) ? 2 : 255;
            else
                icon = 4;
            // Values 1 and 2 have icons of their own, 19 to 22: colour 3 alone under value 2 goes
            // from icon 1 to 21. These need the big table, because in the small one 19 is what
            // intBeacon uses for shape 3.
            if (d->ulMarsys == 1 || d->ulMarsys == 2) {
                *bigOnly = true;
                if (icon == 1)
                    icon = d->ulMarsys == 1 ? 19 : 21;
                else if (icon == 2)
                    icon = d->ulMarsys == 1 ? 22 : 20;
            }
            return icon;
        }
        case OBJ_BCNSAW:
            return (c.is(1, 3) || c.is(3, 1)) ? 14 : 4;
        default:
            break;
    }
    return 4;
}

UINT32 sppBeacon(const Colours& c) {
    if (c.n != 1 || c.c1 < 2 || c.c1 > 11) return 4;
    switch (c.c1) {
        case 6:
            return 3;
        case 7:
            return 6;
        case 8:
        case 11:
            return 5;
        default:
            return 4;
    }
}

// Works in two passes: class and colours set the icon first, then the beacon shape may replace it.
// The number returned is meant for the family table.
UINT32 intBeacon(UCHAR cls, const NAVAID_DATA* d, const Colours& c, bool big) {
    UINT32 icon = 4;
    switch (cls) {
        case OBJ_BCNCAR:
            if (c.n == 2)
                icon = c.is(2, 6) ? 9 : c.is(6, 2) ? 10 : 4;
            else if (c.n == 3)
                icon = c.is(2, 6, 2) ? 11 : c.is(6, 2, 6) ? 12 : 4;
            break;
        case OBJ_BCNISD:
            icon = 13;
            break;
        case OBJ_BCNLAT:
            if (c.c1 == 3)
                icon = c.n == 1 ? 1 : (c.n == 2 && c.c2 == 4) ? 15 : (c.n == 3 && c.is(3, 4, 3)) ? 7 : 4;
            else if (c.c1 == 4)
                icon = c.n == 1 ? 2 : (c.n == 2 && c.c2 == 3) ? 16 : (c.n == 3 && c.is(4, 3, 4)) ? 8 : 4;
            break;
        case OBJ_BCNSAW:
            icon = 14;
            break;
        case OBJ_BCNSPP:
            icon = sppBeacon(c);
            break;
        default:
            break;
    }
    const bool none = c.n == 0;
    switch (d->ulBcnshp) {
        case 1:
            // This shape counts only when no colours are listed: an OBJ_BCNISD beacon without
            // colours leaves the first pass with 13 and becomes 18.
            if (none) icon = 18;
            break;
        case 3:
            // The two numberings part here: 19 to 22 in the big sets are the icons used by
            // usBeacons, so this one is 23 there.
            if (none) icon = big ? 23 : 19;
            break;
        case 4:
            if (none) icon = 17;
            break;
        case 6:
            if (none) icon = big ? 152 : 137;
            break;
        case 5:
        case 7:
            if (cls == OBJ_BCNCAR) {
                // The category can overrule the first pass: category 1 with colours 2, 6, 2 came
                // in with icon 11 and now gets 9, as is(2, 6) looks at two colours only.
                const UINT32 cam = d->ulCatcam;
                if (cam == 1 && c.is(2, 6))
                    icon = 9;
                else if (cam == 2 && c.is(2, 6, 2))
                    icon = 11;
                else if (cam == 3 && c.is(6, 2))
                    icon = 10;
                else if (cam == 4 && c.is(6, 2, 6))
                    icon = 12;
            } else if (cls == OBJ_BCNSPP && c.n == 1) {
                if (c.c1 == 2)
                    icon = 4;
                else if (c.c1 == 6)
                    icon = 3;
                else if (c.c1 == 7)
                    icon = 6;
                else if (c.c1 == 8 || c.c1 == 11)
                    icon = 5;
            }
            break;
        default:
            break;
    }
    return icon;
}

// Gives a shape and an offset within its block, which pl_ProcessNavaidBitmaps turns into an icon
// number. In general a shape with fitting colours gets a coloured icon, a shape without colours
// gets offset 0, and other cases fall back to a default shape of the class.
Block intBuoy(UCHAR cls, const NAVAID_DATA* d, const Colours& c) {
    const SINT s = d->ulBoyshp <= 8 ? (SINT)d->ulBoyshp : 0;
    const bool none = c.n == 0;
    switch (cls) {
        case OBJ_BOYCAR: {
            Block first = block(4, 0);
            if (c.n == 2)
                first = c.is(2, 6) ? block(4, 9) : c.is(6, 2) ? block(4, 10) : first;
            else if (c.n == 3)
                first = c.is(2, 6, 2) ? block(4, 11) : c.is(6, 2, 6) ? block(4, 12) : first;
            if (s >= 1 && s <= 5) {
                const UINT32 cam = d->ulCatcam;
                SINT o = -1, count = 0;
                if (cam == 1 && c.is(2, 6))
                    o = 9, count = 2;
                else if (cam == 2 && c.is(2, 6, 2))
                    o = 11, count = 3;
                else if (cam == 3 && c.is(6, 2))
                    o = 10, count = 2;
                else if (cam == 4 && c.is(6, 2, 6))
                    o = 12, count = 3;
                // A match of category and colours is not enough for shapes 1 and 2, nor for shape
                // 3 unless the category is 4, because is() skips the count. Shape 2 with category
                // 1 and colours 2, 6, 2 matches but has three colours, so the result is first,
                // block(4, 11). Shape 4 with the same values takes offset 9.
                bool ok = o >= 0;
                if (ok && (s == 1 || s == 2)) ok = c.n == count;
                if (ok && s == 3 && cam != 4) ok = c.n == count;
                if (ok) return block(s, o);
                return none ? block(s, 0) : first;
            }
            if (s >= 6 && none) return block(s, 0);
            return first;
        }
        case OBJ_BOYINB: {
            // Offset 10 is also where colour 2 would land (6 + 4), so seven() leaves that colour
            // to the default.
            const Block def = block(7, 10);
            const SINT off = single(c.c1);
            if (s == 2) {
                if (none) return block(2, 0);
                // Shape 2 has offsets 17 to 22 for the single colours of this class: colour 3
                // gives 33 + 17 = 50 in the small set.
                if (c.n == 1 && off) return block(2, 16 + off);
                return def;
            }
            if (s == 6) {
                if (none) return block(6, 0);
                if (c.n == 1 && off) return block(6, 6 + off);
                return def;
            }
            auto seven = [&]() -> Block {
                switch (off) {
                    case 1:
                        return block(7, 7);
                    case 2:
                        return block(7, 8);
                    case 3:
                        return block(7, 9);
                    case 5:
                        return block(7, 11);
                    case 6:
                        return block(7, 12);
                    default:
                        return def;
                }
            };
            if (s == 7) {
                if (none) return block(7, 0);
                if (c.n == 1) return seven();
                return def;
            }
            if (c.n == 1) return seven();
            if (none && (s == 1 || s == 3 || s == 4 || s == 5 || s == 8)) return block(s, 0);
            return def;
        }
        case OBJ_BOYISD:
            if (c.is(2, 3, 2)) return (s == 1 || s == 2 || s == 3 || s == 5) ? block(s, 13) : block(4, 13);
            if (none && s >= 1) return block(s, 0);
            return block(4, 13);
        case OBJ_BOYLAT: {
            SINT o = 0;
            if (c.c1 == 3)
                o = c.n == 1 ? 1 : (c.n == 2 && c.c2 == 4) ? 15 : (c.n == 3 && c.is(3, 4, 3)) ? 7 : 0;
            else if (c.c1 == 4)
                o = c.n == 1 ? 2 : (c.n == 2 && c.c2 == 3) ? 16 : (c.n == 3 && c.is(4, 3, 4)) ? 8 : 0;
            // Coloured buoys with no shape or with shapes 6 to 8 are shown as shape 1 and keep
            // their colours: 3, 4, 3 gives 56 + 7 = 63 in the small set. When the colours match no
            // pattern, o is 0 and this is shape 1 at offset 0.
            const Block first = block(1, o);
            if (s >= 1 && s <= 5) return o ? block(s, o) : none ? block(s, 0) : first;
            if (s >= 6 && none) return block(s, 0);
            return first;
        }
        case OBJ_BOYSAW:
            if (c.is(1, 3) || c.is(3, 1))
                return (s == 1 || s == 2 || s == 3 || s == 5) ? block(s, 14) : block(4, 14);
            if (none && s >= 1) return block(s, 0);
            return block(4, 14);
        case OBJ_BOYSPP: {
            const SINT off = single(c.c1);
            // Shapes 5 and 8 are left out because both use the block at 107, which is also the
            // default below.
            if (s == 1 || s == 2 || s == 3 || s == 4 || s == 6 || s == 7) {
                if (none) return block(s, 0);
                if (c.n == 1 && off) return block(s, off);
                return block(5, 0);
            }
            if (c.n == 1 && off) return block(5, off);
            return block(5, 0);
        }
        default:
            return Block{};
    }
}

// Icons of the classes both presentations share, or -1.
SINT common(UCHAR cls, const NAVAID_DATA* d, bool big, BMAPTYPE* table, const Sets& st) {
    // The table is written only on a match, so after -1 the caller's choice still stands. An icon
    // of 255 is a match too and ends the search.
    switch (cls) {
        case OBJ_DAYMAR: {
            const UINT32 t = d->ulTopshp;
            *table = st.bigOnly;
            return t == 24 ? 154 : t == 25 ? 155 : 153;
        }
        case OBJ_FOGSIG:
            *table = st.bigOnly;
            return 156;
        case OBJ_LITFLT:
            *table = st.family;
            return big ? 157 : 138;
        case OBJ_LITVES:
            *table = st.family;
            return big ? 158 : 139;
        case OBJ_RADLNE:
            *table = st.point;
            return 255;
        case OBJ_RADRFL:
            *table = st.bigOnly;
            return 159;
        case OBJ_RADSTA:
            if (d->ulCatras == 1 || d->ulCatras == 2) {
                *table = st.bigOnly;
                return d->ulCatras == 1 ? 151 : 160;
            }
            *table = st.point;
            return 10;
        case OBJ_RDOSTA:
            *table = st.bigOnly;
            return 160;
        case OBJ_RETRFL:
            *table = st.bigOnly;
            return 162;
        case OBJ_RTPBCN:
            *table = st.bigOnly;
            return 161;
        default:
            return -1;
    }
}

}  // namespace

UINT32 pl_ProcessNavaidBitmaps(MAPCONTEXT2* pMap, UCHAR ucClass, const NAVAID_DATA* pData, PIXELPOS* pPivot,
                               PL_PRESENTATION ePresentation, BOOL bLargePrint) {
    double r;
    if (!pl::bRangeClass(pMap, &r)) return pl::kNoSymbol;
    const Sets st = sets(bLargePrint, r);
    const Colours c = colours(pData);
    BMAPTYPE table = st.point;
    SINT icon = 255;
    if (ePresentation != PL_TOGGLE_US && ePresentation != PL_TOGGLE_INT)
        return pl::ulSymbol(st.point, 255, pPivot);
    const SINT shared = common(ucClass, pData, st.big, &table, st);
    if (shared >= 0) return pl::ulSymbol(table, (UINT32)shared, pPivot);
    if (ePresentation == PL_TOGGLE_US) {
        bool bigOnly = false;
        switch (ucClass) {
            case OBJ_BCNCAR:
            case OBJ_BCNISD:
            case OBJ_BCNLAT:
            case OBJ_BCNSAW:
                icon = (SINT)usBeacons(ucClass, pData, c, &bigOnly);
                table = bigOnly ? st.bigOnly : st.family;
                break;
            case OBJ_BCNSPP:
                icon = (SINT)sppBeacon(c);
                table = st.family;
                break;
            case OBJ_BOYCAR:
                icon = st.big ? 81 : 77;
                table = st.family;
                break;
            case OBJ_BOYINB:
                // These are big-set numbers, hence bigOnly as the table even when family is 60.
                // There 141 serves for colours that match nothing else.
                icon = c.n == 1 && c.c1 == 3 ? 142 : c.n == 1 && c.c1 == 4 ? 143 : 141;
                table = st.bigOnly;
                break;
            case OBJ_BOYISD:
                icon = 147;
                table = st.bigOnly;
                break;
            case OBJ_BOYLAT:
                table = st.bigOnly;
                if (c.c1 == 3)
                    icon = c.n == 1                               ? 142
                           : (c.n == 2 && c.c2 == 4)              ? 149
                           : (c.n == 3 && c.c2 == 4 && c.c3 == 3) ? 145
                                                                  : 141;
                else if (c.c1 == 4)
                    icon = c.n == 1                               ? 143
                           : (c.n == 2 && c.c2 == 3)              ? 150
                           : (c.n == 3 && c.c2 == 3 && c.c3 == 4) ? 146
                                                                  : 141;
                else
                    icon = 141;
                break;
            case OBJ_BOYSAW:
                icon = 148;
                table = st.bigOnly;
                break;
            case OBJ_BOYSPP:
                icon = (c.n == 1 && c.c1 == 6) ? 144 : c.is(3, 4) ? 149 : 141;
                table = st.bigOnly;
                break;
            case OBJ_TOPMAR: {
                const UINT32 t = pData->ulTopshp;
                table = st.family;
                icon = t == 4    ? (st.big ? 170 : 147)
                       : t == 10 ? (st.big ? 168 : 145)
                       : t == 11 ? (st.big ? 167 : 144)
                       : t == 13 ? (st.big ? 165 : 142)
                       : t == 14 ? (st.big ? 166 : 143)
                                 : 255;
                break;
            }
            default:
                icon = 17;
                table = st.point;
                break;
        }
        return pl::ulSymbol(table, (UINT32)icon, pPivot);
    }
    switch (ucClass) {
        case OBJ_BCNCAR:
        case OBJ_BCNISD:
        case OBJ_BCNLAT:
        case OBJ_BCNSAW:
        case OBJ_BCNSPP:
            return pl::ulSymbol(st.family, intBeacon(ucClass, pData, c, st.big), pPivot);
        case OBJ_BOYCAR:
        case OBJ_BOYINB:
        case OBJ_BOYISD:
        case OBJ_BOYLAT:
        case OBJ_BOYSAW:
        case OBJ_BOYSPP: {
            const Block b = intBuoy(ucClass, pData, c);
            if (b.s < 1 || b.s > 8) return pl::ulSymbol(st.family, 255, pPivot);
            // Buoy icons sit four higher in the big sets, which have the extra beacon icons 19 to
            // 22 ahead of them. Shape 4 with offset 7 gives 73 + 7 = 80, or 84 when big.
            return pl::ulSymbol(st.family, (UINT32)(kBase[b.s] + b.o + (st.big ? 4 : 0)), pPivot);
        }
        case OBJ_TOPMAR: {
            const UINT32 t = pData->ulTopshp;
            SINT bigIcon;
            switch (t) {
                case 1:
                    // The numbers in this switch are the big ones, and only the first colour is
                    // looked at. Shape 1 in colour 3 gives 176, or 176 - 23 = 153 in the small
                    // set.
                    bigIcon = c.c1 == 3 ? 176 : c.c1 == 4 ? 177 : 163;
                    break;
                case 2:
                    bigIcon = 164;
                    break;
                case 3:
                    bigIcon = c.c1 == 3 ? 178 : 169;
                    break;
                case 4:
                    bigIcon = 170;
                    break;
                case 5:
                    bigIcon = c.c1 == 3 ? 174 : c.c1 == 4 ? 175 : 171;
                    break;
                case 6:
                    bigIcon = 172;
                    break;
                case 7:
                    bigIcon = 173;
                    break;
                case 10:
                    bigIcon = 168;
                    break;
                case 11:
                    bigIcon = 167;
                    break;
                case 13:
                    bigIcon = 165;
                    break;
                case 14:
                    bigIcon = 166;
                    break;
                default:
                    // Returns at once so that the step of 23 is not taken off 255.
                    return pl::ulSymbol(st.family, 255, pPivot);
            }
            return pl::ulSymbol(st.family, (UINT32)(st.big ? bigIcon : bigIcon - 23), pPivot);
        }
        default:
            return pl::ulSymbol(st.point, 17, pPivot);
    }
}

UINT32 pl_ProcessLightBitmaps(MAPCONTEXT2* pMap, UCHAR ucStructure, const LIGHT_DATA* pData, PIXELPOS* pPivot,
                              PL_PRESENTATION ePresentation, BOOL bLargePrint, BOOL bFixedSize) {
    // With a fixed size the map is not asked for its range class; 1.5 lies above the 0.5
    // threshold, so print size alone decides the table.
    double r = 1.5;
    if (!bFixedSize && !pl::bRangeClass(pMap, &r)) return pl::kNoSymbol;
    const BMAPTYPE m = bLargePrint ? (r <= 0.5 ? 51 : 57) : (r <= 0.5 ? 57 : 64);
    const BMAPTYPE p = bLargePrint ? 51 : 57;
    const bool big = bLargePrint || r <= 0.5;
    const UINT32 c1 = pData->ulColour[0], cat = pData->ulCatlit[0];
    const UINT32 off = c1 == 3 ? 1 : c1 == 4 ? 2 : c1 == 6 ? 3 : 0;
    if (ePresentation == PL_TOGGLE_INT) {
        const UCHAR s = ucStructure;
        const bool onStructure = (s >= 5 && s <= 9) || (s >= 11 && s <= 16) || s == OBJ_DAYMAR ||
                                 s == OBJ_LITFLT || s == OBJ_LITVES || s == OBJ_LNDMRK || s == OBJ_BUISGL ||
                                 s == OBJ_PILPNT || s == OBJ_SLCONS || s == OBJ_BRIDGE || s == OBJ_MORFAC ||
                                 s == OBJ_OFSPLF;
        // The structure is tested before the category here, while US looks at the category first.
        // An INT light of category 8 on a structure therefore still gets its icon by colour from
        // m.
        if (onStructure) return pl::ulSymbol(m, off + (big ? 1 : 0), pPivot);
        if (cat == 8 || cat == 11) return pl::ulSymbol(p, 0, pPivot);
        if (cat == 9) return pl::ulSymbol(p, 9, pPivot);
        const UINT32 base = 21 + off;
        const bool far = pData->fValnmr >= 15;
        // Four separate runs of four colours: big far 13 to 16, big near 17 to 20, small far 5 to
        // 8 and small near 21 to 24. Colour 4 has base 23 and so gives 15, 19, 7 or 23. A range
        // that could not be read was stored as 0 and counts as near.
        const UINT32 icon = big ? (far ? base - 8 : base - 4) : (far ? base - 16 : base);
        // The large-print set lacks most of these flares: the symbol check falls back to table 64.
        return pl::ulSymbol(bLargePrint && r <= 0.5 ? 63 : 64, icon, pPivot);
    }
    if (ePresentation == PL_TOGGLE_US) {
        if (cat == 8 || cat == 11) return pl::ulSymbol(p, 0, pPivot);
        if (cat == 9) return pl::ulSymbol(p, 9, pPivot);
        // Lights on buoys take icons 10 to 13 here, clear of the category icons 0 and 9 in the
        // same table.
        if (ucStructure >= OBJ_BOYINB && ucStructure <= OBJ_BOYSPP) return pl::ulSymbol(p, 10 + off, pPivot);
        return pl::ulSymbol(m, off + (big ? 1 : 0), pPivot);
    }
    return pl::ulSymbol(m, 0, pPivot);
}
