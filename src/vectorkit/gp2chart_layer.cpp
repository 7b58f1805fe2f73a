// Layers of a map: the layer walk with layer groups, the layer count with its depth list, the layer
// switches and the layer codes.
#include <string.h>

#include "vectorkit/gp2chart.h"
#include "vectorkit/gp2chart_priv.h"
#include "vectorkit/gp2chart_tables.h"

namespace {

constexpr SINT kDepthArea = 38;
// Marks an empty place in the depth list. ch2_CountLayers turns limits above 0x7FFFFFFD into 0, so
// an unconverted limit cannot be mistaken for it.
constexpr SINT kNotFilled = 0x7FFFFFFE;
constexpr UINT32 kLayerFixed = 19;  // code, description, two addresses, two limits
// One byte of type code and two masks of four bytes.
constexpr UINT32 kMaskEntry = 9;
constexpr UINT32 kGroupBody = 20;  // four metre values and the skip address

// The low two bits are dropped, so each of the four ids covers four codes: 36 stands for 36 to 39,
// which includes kDepthArea.
bool bIsDepthLayer(SINT code) {
    const SINT id = code & 0xFC;
    return id == 36 || id == 112 || id == 140 || id == 180;
}

// Keeps code / 32 within 0 to 7 and the shift within 0 to 31 for the on/off flags.
bool bValidCode(SINT code) {
    return code >= 0 && code < 256;
}

}  // namespace

// Moves to the next layer and fills pLayer, starting over when iFirst is 1. The position is kept
// in pMap, the count of successive depth areas in pLayer, so both must be passed again unchanged.
ERRORCODE ch2_GetLayer(MAPCONTEXT2* pMap, LAYERCONTEXT2* pLayer, SINT iFirst) {
    if (iFirst == 1) {
        pMap->usCurrentLayerNumber = 1;
        pMap->ulAddrOfTheNextMapLayerRec = pMap->sMapHeader.ulAddrOfTheFirstMapLayerRec;
        pLayer->iCurrentDepthLayerNumber = 0;
    } else {
        pMap->usCurrentLayerNumber++;
    }
    RECORDCONTEXT2* r = &pMap->sRecordContext;
    CHARTCONTEXT2* c = &r->sChartContext;
    const MAPVIEW2& v = pMap->sMapView;
    // Every step leads to a higher address (a skip that would not ends the walk), so the walk ends.
    for (;;) {
        const UINT32 ulAt = pMap->ulAddrOfTheNextMapLayerRec;
        SetRecordPointer(r, ulAt);
        SetRecordReadingType(r, CH2_READ_LAYER);
        const SINT type = GetRecordTypeAndLength(r);
        // The position stays at the link, so a further call ends here again.
        if (type == CH2_REC_LINK) return CH2_END_OF_LAYERS;
        if (type == CH2_REC_GROUP) {
            if (!ch2::bFits(r, kGroupBody)) return CH2_END_OF_LAYERS;
            const SLONG left = ch2::slReadSigned(c), bottom = ch2::slReadSigned(c);
            const SLONG right = ch2::slReadSigned(c), top = ch2::slReadSigned(c);
            const UINT32 skip = ch2_ReadLong(c);
            const SINT a = ch2_CheckPointAgainstRectInMeter(
                left, bottom, v.sLeftBottomInMM.x, v.sLeftBottomInMM.y, v.sRightTopInMM.x, v.sRightTopInMM.y);
            const SINT b = ch2_CheckPointAgainstRectInMeter(
                right, top, v.sLeftBottomInMM.x, v.sLeftBottomInMM.y, v.sRightTopInMM.x, v.sRightTopInMM.y);
            // A bit common to both corner codes puts the group wholly beyond one edge of the view,
            // and its layers are skipped. Otherwise the walk goes on with the record behind the
            // group's header.
            const UINT32 next = (a & b) != 0 ? skip : r->ulNextRecordAddress;
            if (next <= ulAt) return CH2_END_OF_LAYERS;
            pMap->ulAddrOfTheNextMapLayerRec = next;
            continue;
        }
        if (!ch2::bFits(r, kLayerFixed)) return CH2_END_OF_LAYERS;
        MAPLAYER2& l = pLayer->sLayerInformation;
        // pLayer is reused from call to call, so a unit from the previous layer must not remain.
        pLayer->ucUnitOfMeasure = 0;
        l.ucLayerCode = ch2_ReadByte(c);
        if (bIsDepthLayer(l.ucLayerCode)) {
            // Three bits of the record type give the unit. Values above 2 leave it at 0, as for
            // layers that are not depth layers.
            switch ((r->usRecordType >> 8) & 7) {
                case 0:
                    pLayer->ucUnitOfMeasure = 2;
                    break;
                case 1:
                    pLayer->ucUnitOfMeasure = 3;
                    break;
                case 2:
                    pLayer->ucUnitOfMeasure = 4;
                    break;
                default:
                    break;
            }
        }
        // Numbers depth areas that follow each other: 1, 2, 3. A layer with another code starts
        // the count afresh.
        if (l.ucLayerCode == kDepthArea)
            pLayer->iCurrentDepthLayerNumber++;
        else
            pLayer->iCurrentDepthLayerNumber = 0;
        l.usLayerDescription = ch2_ReadWord(c);
        l.ulAddressOfFirstFeatureRecord = ch2_ReadLong(c);
        l.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation = ch2_ReadLong(c);
        l.slLimitLower = ch2::slReadSigned(c);
        l.slLimitUpper = ch2::slReadSigned(c);
        // The limits are stored in tenths: 55 becomes 5.5.
        l.dLimitLower = l.slLimitLower * 0.1;
        l.dLimitUpper = l.slLimitUpper * 0.1;
        // The record lists masks only for some type codes; the others must read as zero and not as
        // those of the previous layer.
        memset(l.sAttributesPresentMask, 0, sizeof l.sAttributesPresentMask);
        while (NotEndOfRecord(r)) {
            if (!ch2::bFits(r, kMaskEntry)) return CH2_END_OF_LAYERS;
            const UCHAR code = ch2_ReadByte(c);
            l.sAttributesPresentMask[code].ulAttributeBitMask1 = ch2_ReadLong(c);
            l.sAttributesPresentMask[code].ulAttributeBitMask2 = ch2_ReadLong(c);
        }
        // The loop above has used up the record, so the cursor is at the next one.
        pMap->ulAddrOfTheNextMapLayerRec = c->Address;
        // Makes the next ch2_GetFeature start at this layer's first feature.
        pLayer->usCurrentState = LAYERSTATE_LAYERSPECIFIED2;
        // A record of another type goes through the same steps and moves the position on, but is
        // not handed out.
        if (type == CH2_REC_LAYER) return CH2_SUCCESS;
    }
}

// Counts the layer records from the first one up to a record of another type, and collects lower
// depth limits, newest first. Limits of 0, 50 and 100 leave 100, 50, 0 and kNotFilled. It uses the
// map's record context, so it must not run between two entries of a feature record.
ERRORCODE ch2_CountLayers(MAPCONTEXT2* pMap) {
    pMap->usNumberOfLayers = 0;
    pMap->usCurrentLayerNumber = 0;
    SINT* list = pMap->slDepthValuesList;
    for (int i = 0; i < 4; i++) list[i] = kNotFilled;
    RECORDCONTEXT2* r = &pMap->sRecordContext;
    CHARTCONTEXT2* c = &r->sChartContext;
    SetRecordContext(r, pMap->sMapHeader.iChartDeviceId, pMap->sMapHeader.ulAddrOfTheFirstMapLayerRec);
    SetRecordReadingType(r, CH2_READ_LAYER);
    UINT32 ulAt = c->Address;
    SINT type = GetRecordTypeAndLength(r);
    if (type == CH2_REC_LINK) return CH2_END_OF_LAYERS;
    while (type == CH2_REC_LAYER && ch2::bFits(r, kLayerFixed)) {
        const UCHAR code = ch2_ReadByte(c);
        // Passes over the description and the two addresses, 2 + 4 + 4 bytes.
        MoveRecordPointer(r, 10);
        const SLONG lower = ch2::slReadSigned(c);
        const SLONG upper = ch2::slReadSigned(c);
        pMap->usNumberOfLayers++;
        // A depth area with both limits at zero counts as a layer but gives no depth value.
        if (code == kDepthArea && !(lower == 0 && upper == 0)) {
            SINT value = lower;
            if (lower > 0x7FFFFFFD) {
                value = 0;
            } else {
                // The same bits from which ch2_GetLayer takes the unit; with other values the
                // limit is used as stored.
                const SINT unit = (r->usRecordType >> 8) & 7;
                if (unit == 1) value = ch2::s32Trunc(nv_FeetMeters(lower, 1));
                if (unit == 2) value = ch2::s32Trunc(nv_FathomsMeters(lower, 1));
            }
            // Only a repeat of the newest value is dropped. The shift by one place loses the
            // oldest of the four and needs memmove, as the ranges overlap.
            if (value != list[0]) {
                memmove(list + 1, list, 3 * sizeof *list);
                list[0] = value;
            }
        }
        const UINT32 ulNext = r->ulNextRecordAddress;
        // Without this, a record leading to itself or backwards would keep the loop going.
        if (ulNext <= ulAt) break;
        ulAt = ulNext;
        type = GetNextRecordTypeAndLength(r);
    }
    return CH2_SUCCESS;
}

// One bit per layer code, so filling all bytes with ones switches each code on.
ERRORCODE ch2_SetAllLayersOn(MAPCONTEXT2* pMap) {
    memset(pMap->ulLayerOnOffFlags, 0xFF, sizeof pMap->ulLayerOnOffFlags);
    return CH2_SUCCESS;
}

ERRORCODE ch2_SetAllLayersOff(MAPCONTEXT2* pMap) {
    memset(pMap->ulLayerOnOffFlags, 0, sizeof pMap->ulLayerOnOffFlags);
    return CH2_SUCCESS;
}

// Code 38 is bit 6 of word 1. A code outside 0 to 255 changes nothing and still returns
// CH2_SUCCESS.
ERRORCODE ch2_SetLayerOn(MAPCONTEXT2* pMap, SINT iLayerCode) {
    if (bValidCode(iLayerCode)) pMap->ulLayerOnOffFlags[iLayerCode / 32] |= 1u << (iLayerCode % 32);
    return CH2_SUCCESS;
}

ERRORCODE ch2_SetLayerOff(MAPCONTEXT2* pMap, SINT iLayerCode) {
    if (bValidCode(iLayerCode)) pMap->ulLayerOnOffFlags[iLayerCode / 32] &= ~(1u << (iLayerCode % 32));
    return CH2_SUCCESS;
}

// A code outside 0 to 255 counts as off, even after ch2_SetAllLayersOn.
BOOL ch2_IsLayerOn(const MAPCONTEXT2* pMap, SINT iLayerCode) {
    if (!bValidCode(iLayerCode)) return FALSE;
    return (pMap->ulLayerOnOffFlags[iLayerCode / 32] >> (iLayerCode % 32)) & 1;
}

// Replaces all switches of the destination; nothing is merged.
ERRORCODE ch2_CopyLayerOnOffFlags(MAPCONTEXT2* pDestination, const MAPCONTEXT2* pSource) {
    memcpy(pDestination->ulLayerOnOffFlags, pSource->ulLayerOnOffFlags, sizeof pSource->ulLayerOnOffFlags);
    return CH2_SUCCESS;
}

// A layer code is the id plus a type from 0 to 3: code 38 has type 2 and id 36.
SINT ch2_GetLayerTypeFromLayerCode(SINT iLayerCode) {
    return iLayerCode & 3;
}

SINT ch2_GetLayerIDFromLayerCode(SINT iLayerCode) {
    return iLayerCode & 0xFC;
}

// The mask keeps the index within 0 to 255, so 256 finds the entry of code 0 instead of being
// refused.
const char* ch2_GetLayerTextDescription(SINT iLayerCode) {
    return sglS57LayerTable[iLayerCode & 0xFF];
}
