// Features of a layer: the fetch with its view and zoom filters, the multi-record readers, relation
// data.
#include <string.h>

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"

namespace {

// Outcome of one step through a multi-entry record. ENTRY means f holds an accepted entry,
// EXHAUSTED that the record's end was reached without one, BROKEN that an entry does not fit into
// the record, which makes ch2_GetFeature end the layer.
enum MULTI { ENTRY, EXHAUSTED, BROKEN };

// Answers of the filters. A box passes with kAnswerPart too, because callers test it against
// kAnswerReject; a point passes with kAnswerWhole only.
constexpr SINT kAnswerReject = 0, kAnswerPart = 1, kAnswerWhole = 2;

// Window pixels of a chart-pixel coordinate.
S32 s32Window(UINT32 c, UINT32 origin, SINT s) {
    // The difference is taken unsigned and then read as signed, so a coordinate before the origin
    // comes out negative: 90 with origin 100 gives -10. A positive s shrinks and a negative one
    // enlarges: a difference of 100 becomes 25 with s = 2 and 200 with s = -1.
    const S32 d = (S32)(c - origin);
    return s >= 0 ? ch2::s32ShiftRight(d, s) : ch2::s32ShiftLeft(d, -s);
}

// Works from the metre coordinates already stored in sFeatureRecordInfo, so they must be set
// first. The way to window pixels goes through chart pixels.
void vPointToWindow(MAPCONTEXT2* pMap, FEATURECONTEXT2* f) {
    FEATUREINFO2& i = f->sFeatureRecordInfo;
    const POINT metres = {i.lLongitudeCoordinates, i.lLatitudeCoordinates};
    POINT pixel, window;
    ch2_MeterToPixel(pMap, &metres, &pixel);
    ch2_RelativePixels(pMap, &pixel, &window);
    i.lxViewCoordinates = window.x;
    i.lyViewCoordinates = window.y;
}

// The high four bits are the lowest zoom level and the low four the highest, so both lie in 0 to
// 15: 0x3A gives 3 and 10.
void vZoomByte(FEATURECONTEXT2* f, UCHAR b) {
    f->sFeatureRecordInfo.cMinZoomLevel = (SCHAR)(b >> 4);
    f->sFeatureRecordInfo.cMaxZoomLevel = (SCHAR)(b & 15);
}

// The top two bits choose the scale and the low 14 bits are a signed number from -8192 to 8191.
// 0x0019 gives 25 * 0.1 = 2.5, 0x8005 gives 5 * 10 = 50.
double dValueWord(UINT16 w) {
    static const double kScale[4] = {0.1, 1, 10, 100};
    S32 v = w & 0x3FFF;
    // Bit 13 is the sign of the 14-bit number: 0x3FFF becomes -1.
    if (v & 0x2000) v -= 0x4000;
    return v * kScale[w >> 14];
}

// A chart-pixel box (x1, y1, x2, y2) into the box fields as window pixels.
void vPixelBox(MAPCONTEXT2* pMap, FEATURECONTEXT2* f) {
    CHARTCONTEXT2* c = &pMap->sRecordContext.sChartContext;
    const CHARTVIEW2& v = pMap->sChartView;
    // Each initializer is complete before the next one starts, so the words are read in record
    // order. The eight bytes are not checked here; callers do that with bFits first.
    const UINT16 x1 = ch2_ReadWord(c), y1 = ch2_ReadWord(c), x2 = ch2_ReadWord(c), y2 = ch2_ReadWord(c);
    f->iLowerLeftLonInPixels = s32Window(x1, v.ulViewOrigX, v.iScaling);
    f->iLowerLeftLatInPixels = s32Window(y1, v.ulViewOrigY, v.iScaling);
    f->iUpperRightLonInPixels = s32Window(x2, v.ulViewOrigX, v.iScaling);
    f->iUpperRightLatInPixels = s32Window(y2, v.ulViewOrigY, v.iScaling);
}

// The attribute length, start and skip; false when they run past the record.
bool bAttributes(RECORDCONTEXT2* r, FEATURECONTEXT2* f) {
    if (!ch2::bFits(r, r->ucNoOfBytesForLengthsWithinRecord)) return false;
    const UINT32 length = ReadRecordLengthField(r);
    // Checked at full width before the length is stored in 16 bits and before the cursor moves by
    // it.
    if (!ch2::bFits(r, length)) return false;
    f->usLengthOfAttributeData = (UINT16)length;
    f->ulAddressOfStartOfAttributes = r->sChartContext.Address;
    // Leaves the cursor behind the attributes, where each caller expects the next field of the
    // record.
    r->sChartContext.Address += length;
    return true;
}

bool bAtEnd(const RECORDCONTEXT2* r) {
    return IsEndOfRecord(r) != 0;
}

// Multi-line and multi-area entries: per-entry zoom byte (records 25 and 33), attributes, a count of
// segment pointers, for areas a second such block.
MULTI eMultiLine(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* f, CH2_FEATURE_FILTER pfnZoom,
                 bool bArea, bool bEntryZoom) {
    // The record context must already describe the record, with its end and length width, and the
    // cursor must stand at the start of an entry. The walk begins there, so the same code serves
    // the first entry and a later one.
    RECORDCONTEXT2* r = &pMap->sRecordContext;
    CHARTCONTEXT2* c = &r->sChartContext;
    const UINT32 width = r->ucNoOfBytesForLengthsWithinRecord;
    SetRecordReadingType(r, CH2_READ_FEATURE);
    while (NotEndOfRecord(r)) {
        if (bEntryZoom) {
            if (!ch2::bFits(r, 1)) return BROKEN;
            vZoomByte(f, ch2_ReadByte(c));
        }
        if (!bAttributes(r, f)) return BROKEN;
        // The address is that of the count field, not of the first pointer, so whoever reads the
        // vectors starts with the count. For an area it is the count of the first block.
        f->ulVectorOrRelationDataAddress = c->Address;
        if (!ch2::bFits(r, width)) return BROKEN;
        UINT32 count = ReadRecordLengthField(r);
        if (bArea) {
            // The product is formed in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in
            // 32 bits and seem to fit. The added width makes sure that the second count can be
            // read as well.
            if (!ch2::bFits(r, (U64)count * 4 + width)) return BROKEN;
            c->Address += count * 4;
            // From here count belongs to the second block. With a width of 2 and counts of 3 and
            // 1, the two blocks take 2 + 12 + 2 + 4 = 20 bytes.
            count = ReadRecordLengthField(r);
        }
        if (!ch2::bFits(r, (U64)count * 4)) return BROKEN;
        const UINT32 next = c->Address + count * 4;
        c->Address = next;
        // The cursor already stands at the following entry, so a rejected one needs no further
        // work. Without a zoom byte per entry the filter is not called.
        if (bEntryZoom && pfnZoom(pMap, f) == kAnswerReject) continue;
        *pulNext = next;
        // After the last entry the flag is 1, and the next ch2_GetFeature reads a new record
        // header at *pulNext. Otherwise it is 0 and the call resumes inside this record.
        f->bIsFeatureRecord = bAtEnd(r);
        return ENTRY;
    }
    *pulNext = c->Address;
    // The address is now the record's end, so the walk must go on with a header.
    f->bIsFeatureRecord = 1;
    return EXHAUSTED;
}

// Multi-point and 3D-point entries, in increasing easting: an entry east of the view ends the record.
MULTI eMultiPoint(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* f, CH2_FEATURE_FILTER pfnPoint,
                  SINT type) {
    RECORDCONTEXT2* r = &pMap->sRecordContext;
    CHARTCONTEXT2* c = &r->sChartContext;
    FEATUREINFO2& i = f->sFeatureRecordInfo;
    const MAPVIEW2& v = pMap->sMapView;
    SetRecordReadingType(r, CH2_READ_FEATURE);
    while (NotEndOfRecord(r)) {
        // A 3D entry is six bytes, value, dx and dy. Its attributes belong to the whole record and
        // were read by ch2_GetFeature, so those fields of f stay as they are.
        if (type == CH2_REC_3D_POINTS) {
            if (!ch2::bFits(r, 2)) return BROKEN;
            i.fValue = dValueWord(ch2_ReadWord(c));
        } else {
            if (type == CH2_REC_MULTI_POINT_CODES) {
                if (!ch2::bFits(r, 1)) return BROKEN;
                i.ucS57Type = ch2_ReadByte(c);
            }
            if (!bAttributes(r, f)) return BROKEN;
            f->ulVectorOrRelationDataAddress = c->Address;
        }
        if (!ch2::bFits(r, 4)) return BROKEN;
        const UINT16 dx = ch2_ReadWord(c), dy = ch2_ReadWord(c);
        // Entries hold unsigned offsets from the record's lower-left corner, which must still be
        // in f from the first visit. An entry can therefore lie only east and north of that
        // corner.
        i.lLongitudeCoordinates = ch2::s32Add(f->slLowerLeftLonInMercatorMeters, dx);
        i.lLatitudeCoordinates = ch2::s32Add(f->slLowerLeftLatInMercatorMeters, dy);
        // The filter also fills in the window coordinates of an accepted point.
        if (pfnPoint(pMap, f) == kAnswerWhole) {
            *pulNext = c->Address;
            f->bIsFeatureRecord = bAtEnd(r);
            return ENTRY;
        }
        const SLONG right = v.sRightTopInMM.x;
        // A right edge smaller than the left one means that the view crosses the date line. A
        // plain comparison would then fail: between 170 degrees east and 170 degrees west, a point
        // at 175 east is numerically greater than the right edge although it is in view.
        const bool across = right < v.sLeftBottomInMM.x;
        const bool east = across ? nv_AllAround(i.lLongitudeCoordinates) > nv_AllAround(right)
                                 : i.lLongitudeCoordinates > right;
        // Moving the cursor to the record's end stops the loop and yields EXHAUSTED. This relies
        // on the easting order; entries out of order behind this one would be lost.
        if (east) c->Address = r->ulNextRecordAddress;
    }
    *pulNext = c->Address;
    f->bIsFeatureRecord = 1;
    return EXHAUSTED;
}

}  // namespace

// Stands in where a filter is switched off. kAnswerWhole passes both kinds of test, the one
// against kAnswerReject and the one for kAnswerWhole.
SINT ch2_NoFilter(MAPCONTEXT2*, FEATURECONTEXT2*) {
    return kAnswerWhole;
}

// Both ends count: a zoom byte of 0x3A accepts levels 3 to 10. A range whose minimum is above its
// maximum matches no level.
SINT ch2_WithinZoomRange(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature) {
    const SINT level = pMap->sChartView.iZoomLevel;
    const FEATUREINFO2& i = pFeature->sFeatureRecordInfo;
    return i.cMinZoomLevel <= level && level <= i.cMaxZoomLevel ? kAnswerWhole : kAnswerReject;
}

// Tests the two corners left by vPixelBox against the window, whose last pixel is at width - 1 and
// height - 1.
SINT ch2_CheckBoundBoxInPixels(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature) {
    const VIDEOMEMORYSIZE2& s = pMap->sVideoSize;
    const SINT a = ch2_CheckPointAgainstRect(pFeature->iLowerLeftLonInPixels, pFeature->iLowerLeftLatInPixels,
                                             0, 0, s.iWidth - 1, s.iHeight - 1);
    const SINT b =
        ch2_CheckPointAgainstRect(pFeature->iUpperRightLonInPixels, pFeature->iUpperRightLatInPixels, 0, 0,
                                  s.iWidth - 1, s.iHeight - 1);
    if (a == 0 && b == 0) return kAnswerWhole;
    // A bit common to both corner codes puts the whole box beyond one edge. A box that spans the
    // window has corners beyond opposite edges, shares no bit and so counts as partly visible.
    return (a & b) != 0 ? kAnswerReject : kAnswerPart;
}

// Despite their names, the pixel fields must hold metre values here. The group and multi-point
// cases of ch2_GetFeature store them so just before the call; after vPixelBox the comparison would
// mix units.
SINT ch2_CheckBoundBoxInMeters(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature) {
    const MAPVIEW2& v = pMap->sMapView;
    return ch2_CheckBoundingBoxesInMeters(pFeature->iLowerLeftLonInPixels, pFeature->iLowerLeftLatInPixels,
                                          pFeature->iUpperRightLonInPixels, pFeature->iUpperRightLatInPixels,
                                          v.sLeftBottomInMM.x, v.sLeftBottomInMM.y, v.sRightTopInMM.x,
                                          v.sRightTopInMM.y);
}

// A rejected point is not converted, so the window coordinates then still belong to an earlier
// one.
SINT ch2_PointWithinView(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature) {
    const MAPVIEW2& v = pMap->sMapView;
    const FEATUREINFO2& i = pFeature->sFeatureRecordInfo;
    if (ch2_CheckPointAgainstRectInMeter(i.lLongitudeCoordinates, i.lLatitudeCoordinates, v.sLeftBottomInMM.x,
                                         v.sLeftBottomInMM.y, v.sRightTopInMM.x, v.sRightTopInMM.y) != 0)
        return kAnswerReject;
    vPointToWindow(pMap, pFeature);
    return kAnswerWhole;
}

// Accepts each point but still has to fill in the window coordinates, which is why ch2_NoFilter
// cannot take its place. The results may lie outside the window.
SINT ch2_PointWithoutFilter(MAPCONTEXT2* pMap, FEATURECONTEXT2* pFeature) {
    vPointToWindow(pMap, pFeature);
    return kAnswerWhole;
}

// Areas with a zoom byte in each entry. FALSE covers both the end of the record and a broken
// entry; only at the end is *pulNext moved.
BOOL ch2_GetMultiple1PolygonVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                                   CH2_FEATURE_FILTER pfnZoom) {
    return eMultiLine(pMap, pulNext, pFeature, pfnZoom, true, true) == ENTRY;
}

// These entries carry no zoom byte, so the filter passed on is not called. The levels in pFeature
// stay as the record's header set them.
BOOL ch2_GetMultiple2PolygonVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature) {
    return eMultiLine(pMap, pulNext, pFeature, ch2_NoFilter, true, false) == ENTRY;
}

// Like the polygon reader, but with one block of segment pointers per entry instead of two.
BOOL ch2_GetMultiple1LineVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                                CH2_FEATURE_FILTER pfnZoom) {
    return eMultiLine(pMap, pulNext, pFeature, pfnZoom, false, true) == ENTRY;
}

BOOL ch2_GetMultiple2LineVector(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature) {
    return eMultiLine(pMap, pulNext, pFeature, ch2_NoFilter, false, false) == ENTRY;
}

// Each entry brings its own type byte and overwrites ucS57Type.
BOOL ch2_GetMultiple1Point(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                           CH2_FEATURE_FILTER pfnPoint) {
    return eMultiPoint(pMap, pulNext, pFeature, pfnPoint, CH2_REC_MULTI_POINT_CODES) == ENTRY;
}

// The type code comes from the record's header and holds for all entries, so it must already be in
// pFeature.
BOOL ch2_GetMultiple2Point(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                           CH2_FEATURE_FILTER pfnPoint) {
    return eMultiPoint(pMap, pulNext, pFeature, pfnPoint, CH2_REC_MULTI_POINT) == ENTRY;
}

// Each entry brings its own value in fValue, while type and attributes are shared by the record.
BOOL ch2_GetMultiple3DPoint(MAPCONTEXT2* pMap, UINT32* pulNext, FEATURECONTEXT2* pFeature,
                            CH2_FEATURE_FILTER pfnPoint) {
    return eMultiPoint(pMap, pulNext, pFeature, pfnPoint, CH2_REC_3D_POINTS) == ENTRY;
}

// Returns the next feature that passes the filters. The position is kept in pLayer, the record
// type and corner in pFeature, and the record's bounds in pMap's record context. Between two
// entries of one record nothing else, ch2_GetLayer for example, may use that context.
ERRORCODE ch2_GetFeature(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, FEATURECONTEXT2* pFeature, SINT iFlags) {
    if (pLayer->usCurrentState == LAYERSTATE_NONESPECIFIED2) return CH2_NO_LAYER;
    FEATURECONTEXT2* f = pFeature;
    FEATUREINFO2& i = f->sFeatureRecordInfo;
    // First call after ch2_GetLayer. Setting the flag forces a header to be read, even if the
    // previous layer was left in the middle of a multi-entry record.
    if (pLayer->usCurrentState == LAYERSTATE_LAYERSPECIFIED2) {
        pLayer->ulAddressOfNextFeature = pLayer->sLayerInformation.ulAddressOfFirstFeatureRecord;
        f->bIsFeatureRecord = 1;
    }
    pLayer->usCurrentState = LAYERSTATE_RETRIVED_FEATURE2;
    const bool view = (iFlags & CH2_FILTER_VIEW) != 0;
    const CH2_FEATURE_FILTER zoom = (iFlags & CH2_FILTER_ZOOM) ? ch2_WithinZoomRange : ch2_NoFilter;
    const CH2_FEATURE_FILTER pixelBox = view ? ch2_CheckBoundBoxInPixels : ch2_NoFilter;
    const CH2_FEATURE_FILTER metreBox = view ? ch2_CheckBoundBoxInMeters : ch2_NoFilter;
    // Without the view filter a point still needs its window coordinates, hence not ch2_NoFilter.
    const CH2_FEATURE_FILTER point = view ? ch2_PointWithinView : ch2_PointWithoutFilter;
    RECORDCONTEXT2* r = &pMap->sRecordContext;
    CHARTCONTEXT2* c = &r->sChartContext;
    UINT32* next = &pLayer->ulAddressOfNextFeature;
    // Also the way out for records too short for their fields, so the caller sees the same code as
    // at a regular end.
    auto end = [pLayer]() {
        pLayer->usCurrentState = LAYERSTATE_ENDOF_LAYER2;
        return CH2_NO_MORE_FEATURES;
    };
    // Records are visited at ever higher addresses (a skip that would not ends the layer), and the
    // entries of a record at ever higher addresses within it, so the walk ends.
    for (;;) {
        // Taken anew in each round, because the multi-entry readers set the flag: an exhausted
        // record makes the next round start with a header.
        const bool fresh = f->bIsFeatureRecord != 0;
        UINT32 at = *next;
        SINT type;
        if (fresh) {
            for (;;) {
                at = *next;
                SetRecordPointer(r, at);
                SetRecordReadingType(r, CH2_READ_FEATURE);
                type = GetRecordTypeAndLength(r);
                // A record that does not lead forward would be read again and again.
                if (r->ulNextRecordAddress <= at) return end();
                *next = r->ulNextRecordAddress;
                // The position has already moved on, so an invalid record is simply passed over.
                if (IsRecordValid(r)) break;
            }
            // Kept for later calls: when one resumes inside the record, the header is not read
            // again.
            f->usRecordTypeOfFeature = (UINT16)type;
            i.bGroupFlag = (r->usRecordType >> 14) & 1;
            if (type > CH2_REC_RELATION) continue;
        } else {
            SetRecordPointer(r, at);
            SetRecordReadingType(r, CH2_READ_FEATURE);
            type = f->usRecordTypeOfFeature;
        }
        MULTI multi;
        switch (type) {
            case CH2_REC_LINK:
                return end();
            case CH2_REC_GROUP: {
                // Two bits of the record type tell the form of the box: four metre values and the
                // skip address take 20 bytes, four pixel words and the address 12.
                const bool metres = ((r->usRecordType >> 8) & 3) != 0;
                if (!ch2::bFits(r, metres ? 20 : 12)) return end();
                SINT answer;
                if (metres) {
                    f->iLowerLeftLonInPixels = f->slLowerLeftLonInMercatorMeters = ch2::slReadSigned(c);
                    f->iLowerLeftLatInPixels = f->slLowerLeftLatInMercatorMeters = ch2::slReadSigned(c);
                    f->iUpperRightLonInPixels = ch2::slReadSigned(c);
                    f->iUpperRightLatInPixels = ch2::slReadSigned(c);
                    answer = metreBox(pMap, f);
                } else {
                    vPixelBox(pMap, f);
                    answer = pixelBox(pMap, f);
                }
                // A group outside the view is left through its skip address, past its members.
                // Otherwise the position already points to the record behind the group's header,
                // and the members are looked at one by one.
                if (answer == kAnswerReject) {
                    const UINT32 skip = ch2_ReadLong(c);
                    if (skip <= at) return end();
                    *next = skip;
                }
                continue;
            }
            case CH2_REC_AREA:
            case CH2_REC_LINE:
                // Eight bytes of box, the type and the zoom byte.
                if (!ch2::bFits(r, 10)) return end();
                vPixelBox(pMap, f);
                i.ucS57Type = ch2_ReadByte(c);
                vZoomByte(f, ch2_ReadByte(c));
                // Both tests come before the attributes are read. On a rejection, continue goes
                // straight to the next record, whose address is already stored.
                if (pixelBox(pMap, f) == kAnswerReject || zoom(pMap, f) != kAnswerWhole) continue;
                if (!bAttributes(r, f)) return end();
                f->ulVectorOrRelationDataAddress = c->Address;
                f->bIsFeatureRecord = 1;
                break;
            case CH2_REC_MULTI_AREA_ZOOMS:
            case CH2_REC_MULTI_LINE_ZOOMS:
                // The header is read on the first visit only; on a later one the cursor stands at
                // an entry. It has 9 bytes and not 10, because the zoom byte is in the entries.
                if (fresh) {
                    if (!ch2::bFits(r, 9)) return end();
                    vPixelBox(pMap, f);
                    i.ucS57Type = ch2_ReadByte(c);
                    if (pixelBox(pMap, f) == kAnswerReject) continue;
                }
                multi = eMultiLine(pMap, next, f, zoom, type == CH2_REC_MULTI_AREA_ZOOMS, true);
                if (multi == BROKEN) return end();
                // Happens when the zoom filter turned down all remaining entries. The position is
                // then the record's end, and the flag asks for a header.
                if (multi == EXHAUSTED) continue;
                break;
            case CH2_REC_MULTI_AREA:
            case CH2_REC_MULTI_LINE:
                if (fresh) {
                    if (!ch2::bFits(r, 10)) return end();
                    vPixelBox(pMap, f);
                    i.ucS57Type = ch2_ReadByte(c);
                    vZoomByte(f, ch2_ReadByte(c));
                    // Box and zoom range hold for the whole record, so they are settled here once
                    // and the entries are read unfiltered.
                    if (pixelBox(pMap, f) == kAnswerReject || zoom(pMap, f) != kAnswerWhole) continue;
                }
                multi = eMultiLine(pMap, next, f, ch2_NoFilter, type == CH2_REC_MULTI_AREA, false);
                if (multi == BROKEN) return end();
                if (multi == EXHAUSTED) continue;
                break;
            case CH2_REC_POINT:
            case CH2_REC_VALUED_POINT:
                if (!ch2::bFits(r, 2)) return end();
                i.ucS57Type = ch2_ReadByte(c);
                vZoomByte(f, ch2_ReadByte(c));
                if (zoom(pMap, f) != kAnswerWhole) continue;
                if (!bAttributes(r, f)) return end();
                // The value word sits between the attributes and the coordinates.
                if (type == CH2_REC_VALUED_POINT) {
                    if (!ch2::bFits(r, 2)) return end();
                    i.fValue = dValueWord(ch2_ReadWord(c));
                }
                // For a point, the vector data are its own two coordinates.
                f->ulVectorOrRelationDataAddress = c->Address;
                if (!ch2::bFits(r, 8)) return end();
                i.lLongitudeCoordinates = ch2::slReadSigned(c);
                i.lLatitudeCoordinates = ch2::slReadSigned(c);
                if (point(pMap, f) != kAnswerWhole) continue;
                f->bIsFeatureRecord = 1;
                break;
            case CH2_REC_MULTI_POINT_CODES:
            case CH2_REC_MULTI_POINT:
            case CH2_REC_3D_POINTS: {
                CH2_FEATURE_FILTER entries = point;
                if (fresh) {
                    // True when one type byte in the header serves all entries: 4 + 4 + 2 + 2 + 1
                    // + 1 = 14 bytes, otherwise 13.
                    const bool code = type != CH2_REC_MULTI_POINT_CODES;
                    if (!ch2::bFits(r, code ? 14 : 13)) return end();
                    f->slLowerLeftLonInMercatorMeters = ch2::slReadSigned(c);
                    f->slLowerLeftLatInMercatorMeters = ch2::slReadSigned(c);
                    const UINT16 w = ch2_ReadWord(c), h = ch2_ReadWord(c);
                    // The box goes in metres into the pixel fields, where
                    // ch2_CheckBoundBoxInMeters looks for it. The corner itself stays in the metre
                    // fields as the base of the entry offsets.
                    f->iLowerLeftLonInPixels = f->slLowerLeftLonInMercatorMeters;
                    f->iLowerLeftLatInPixels = f->slLowerLeftLatInMercatorMeters;
                    f->iUpperRightLonInPixels = ch2::s32Add(f->slLowerLeftLonInMercatorMeters, w);
                    f->iUpperRightLatInPixels = ch2::s32Add(f->slLowerLeftLatInMercatorMeters, h);
                    if (code) i.ucS57Type = ch2_ReadByte(c);
                    vZoomByte(f, ch2_ReadByte(c));
                    if (type == CH2_REC_3D_POINTS) {
                        if (!bAttributes(r, f)) return end();
                        f->ulVectorOrRelationDataAddress = c->Address;
                    }
                    // Remembered in f for the calls that resume this record. If the box lies
                    // wholly in view, or the view filter is off, the entries need no test of their
                    // own.
                    f->bCheckWithinView = 1;
                    if (zoom(pMap, f) != kAnswerWhole) continue;
                    const SINT box = metreBox(pMap, f);
                    if (box == kAnswerReject) continue;
                    if (box == kAnswerWhole) f->bCheckWithinView = 0;
                }
                if (!f->bCheckWithinView) entries = ch2_PointWithoutFilter;
                multi = eMultiPoint(pMap, next, f, entries, type);
                if (multi == BROKEN) return end();
                if (multi == EXHAUSTED) continue;
                break;
            }
            case CH2_REC_RELATION:
                if (!ch2::bFits(r, 1)) return end();
                i.ucS57Type = ch2_ReadByte(c);
                if (!bAttributes(r, f)) return end();
                f->ulVectorOrRelationDataAddress = c->Address;
                // All that is left of the record after the attributes is relation data, to be read
                // by ch2_GetRelationData.
                f->usLengthOfRelationData = (UINT16)ch2::u32Left(r);
                break;
            default:
                continue;
        }
        // Indexed by the feature's type code. A code for which the layer record listed no masks
        // finds zeros, since ch2_GetLayer clears the table.
        f->sAttributesPresentMask = pLayer->sLayerInformation.sAttributesPresentMask[i.ucS57Type];
        f->ucUnitOfMeasure = pLayer->ucUnitOfMeasure;
        return CH2_SUCCESS;
    }
}

// Hands out relations in portions of up to 128. Start with iFirst = 1 and repeat with another
// value while CH2_BUFFER_FULL is returned; ulResumeAddress carries the position.
ERRORCODE ch2_GetRelationData(SINT iChartId, const FEATURECONTEXT2* pFeature, RELATIONDATA2* pRelations,
                              SINT iFirst) {
    if (pFeature->usRecordTypeOfFeature != CH2_REC_RELATION) return CH2_NOT_A_RELATION;
    if (iFirst == 1) pRelations->ulResumeAddress = pFeature->ulVectorOrRelationDataAddress;
    pRelations->iCount = 0;
    // Formed in 64 bits so that data near the top of the address range do not wrap.
    const U64 end = (U64)pFeature->ulVectorOrRelationDataAddress + pFeature->usLengthOfRelationData;
    // A cursor of its own leaves the map's record context alone, so relations can be read between
    // two ch2_GetFeature calls.
    CHARTCONTEXT2 c = {iChartId, pRelations->ulResumeAddress, CH2_READ_FEATURE};
    // A last entry cut short by the record's end is not one.
    while ((U64)c.Address + 5 <= end) {
        RELATIONENTRY2& e = pRelations->sEntry[pRelations->iCount++];
        e.ucKind = ch2_ReadByte(&c);
        e.ulValue = ch2_ReadLong(&c);
        pRelations->ulResumeAddress = c.Address;
        // Reported even if nothing is left: 640 bytes hold exactly 128 entries, and the next call
        // then returns CH2_SUCCESS with a count of 0.
        if (pRelations->iCount == 128) return CH2_BUFFER_FULL;
    }
    return CH2_SUCCESS;
}

// Clears the values of the last feature but not the box, the corner or the resume flag. The record
// type is cleared too, and ch2_GetFeature needs it to resume, so this does not belong between two
// entries of one record.
ERRORCODE ch_ResetFeatureContext(FEATURECONTEXT2* pFeature) {
    FEATUREINFO2& i = pFeature->sFeatureRecordInfo;
    i.cMinZoomLevel = i.cMaxZoomLevel = 0;
    i.ucS57Type = 0;
    i.lLatitudeCoordinates = i.lLongitudeCoordinates = 0;
    i.lxViewCoordinates = i.lyViewCoordinates = 0;
    i.fValue = 0.0;
    pFeature->usRecordTypeOfFeature = 0;
    pFeature->ulVectorOrRelationDataAddress = 0;
    pFeature->usLengthOfAttributeData = 0;
    pFeature->ulAddressOfStartOfAttributes = 0;
    return CH2_SUCCESS;
}
