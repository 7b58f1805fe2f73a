// The object description service's front: language selection and the object store that the loader
// fills with found features, a navaid master and its slaves in one description.
#include <string.h>

#include "vectorkit/xp_descr.h"

namespace {

// Loader state: idle, a master is next, the slaves of the open group, a single object is next.
enum : UCHAR { kIdle = 0, kMaster = 1, kSlaves = 2, kSingle = 3 };

constexpr UINT16 kMarsys = 103;
constexpr UCHAR kMarsysOther = 11;  // "other system": nothing a description could say about it
// Object codes, unlike kMarsys, which is compared with attribute codes. A fog signal, light or
// topmark has a presence flag in pucSlaveFlag, so a group takes one of each; a wreck point has
// none and may repeat.
constexpr UCHAR kFogSignal = 56, kLight = 71, kTopmark = 143, kWreckPoint = 213;

const char* const* s_words = xp_EnglishTable;
const char* const* s_attributeNames = xp_EnglishAttributeTable;
const char* const* s_systemTexts = xp_EnglishSystemTextResourcesTable;
SINT s_depthUnit = 1;
// Belongs to the file and not to a list, and carries over from one xp_load_object_info call to the
// next. Filling two lists in turns would mix their groups.
UCHAR s_objectType = kIdle;
XP_ATTRIBUTE_READER s_reader = ch2_GetAttribute;

const char* pcEntry(const char* const* table, SINT count, SINT n) {
    // Numbers start at 1, so entry 1 is table[0]. Zero, negative and too large numbers give an
    // empty text, and callers can pass 0 for "no text" without a check.
    return n >= 1 && n <= count ? table[n - 1] : "";
}

// Opens an object entry for the feature; 0x10040002 when the description has no room.
ERRORCODE ulOpenObject(XP_OBJ_DESCR* d, UCHAR code) {
    if (d->iMaxLines < 0 || d->iMaxLines >= XP_MAX_ENTRIES) return XP_DESCRIPTION_FULL;
    const SINT n = d->iMaxLines;
    d->uiObjCode[n] = code;
    d->ucObjType[n] = XP_KIND_OBJECT;
    // A reset zeroes the entry count but leaves old entries in place, so kind and type must be
    // written here or the slot would show those of an earlier object.
    d->unObjValue[n].ucAttributeType = CH2_ATTR_NONE;
    d->iMaxLines = n + 1;
    return XP_SUCCESS;
}

// Passes first as 1 on the opening call and 0 afterwards. The loop ends on an error, on the end of
// the attributes or on a full description, so a reader has to answer one of these at some point.
// Entries stored before an early end stay.
ERRORCODE ulReadAttributes(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, XP_OBJ_DESCR* d) {
    for (SINT first = 1;; first = 0) {
        const ERRORCODE answer = s_reader(pMap, &pList->sFeatureCtx, &pList->sAttributeInfo, first);
        if (CH2_bIsError(answer)) return answer;
        if (answer == CH2_NO_MORE_ATTRIBUTES) return XP_SUCCESS;
        if (answer == CH2_VALUE_UNKNOWN || answer == CH2_VALUE_NOT_AVAILABLE) continue;
        if (xp_load_attributes(d, &pList->sAttributeInfo, answer) == XP_DESCRIPTION_FULL) return XP_DESCRIPTION_FULL;
    }
}

// Opens the object and reads its attributes into description k.
ERRORCODE ulStoreObject(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT k) {
    XP_OBJ_DESCR* d = &pList->sObjsInfo.sObjDescr[k];
    const ERRORCODE opened = ulOpenObject(d, pList->sFeatureCtx.sFeatureRecordInfo.ucS57Type);
    if (opened != XP_SUCCESS) return opened;
    return ulReadAttributes(pMap, pList, d);
}

UCHAR* pucSlaveFlag(XP_MASTER_RELATION_INFO* r, UCHAR code) {
    switch (code) {
        case kLight: return &r->isLightPresent;
        case kFogSignal: return &r->isFogSignalPresent;
        case kTopmark: return &r->isTopMarkPresent;
        default: return nullptr;
    }
}

}  // namespace

// Codes that open a group when they arrive in the idle state. None of the slave codes is among
// them, so a light that arrives with no group open is stored as a single object.
const UCHAR xp_MasterObjectsList[22] = {12, 13, 14, 16, 15, 11, 6, 7, 9, 8, 5, 40, 76, 19, 101, 131, 17, 94, 97, 72, 73, 159};

void xp_SetAttributeReader(XP_ATTRIBUTE_READER pfnReader) {
    s_reader = pfnReader ? pfnReader : ch2_GetAttribute;
}

// ---------------------------------------------------------------------------------------------
// Language and tables

RESOURCECONTEXT2* xp_ptrResourceContext = nullptr;
RESOURCECONTEXT2* xp_ptrPsgResourceContext = nullptr;
RESOURCECONTEXT2* xp_ptrPanphoResourceContext = nullptr;

// The contexts are kept as pointers and must stay alive while texts are read through them. The
// depth unit is stored unchecked; xp_ConvertUnits knows 1, 2 and 3 for metres, feet and fathoms.
ERRORCODE xp_Init(SINT iLanguage, RESOURCECONTEXT2* pChart, RESOURCECONTEXT2* pPortServiceGuide,
                  RESOURCECONTEXT2* pPanoramicPhoto, SINT iDepthUnit) {
    xp_ptrResourceContext = pChart;
    xp_ptrPsgResourceContext = pPortServiceGuide;
    xp_ptrPanphoResourceContext = pPanoramicPhoto;
    s_depthUnit = iDepthUnit;
    return xp_SetLanguage(iLanguage);
}

ERRORCODE xp_SetLanguage(SINT iLanguage) {
    switch (iLanguage) {
        case XP_FRENCH:
            s_words = xp_FrenchTable;
            s_attributeNames = xp_FrenchAttributeTable;
            s_systemTexts = xp_FrenchSystemTextResourcesTable;
            pfPhraseConstr = Fre_PhraseConstr;
            break;
        case XP_SPANISH:
            s_words = xp_SpanishTable;
            s_attributeNames = xp_SpanishAttributeTable;
            s_systemTexts = xp_SpanishSystemTextResourcesTable;
            pfPhraseConstr = Spa_PhraseConstr;
            break;
        case XP_GERMAN:
            s_words = xp_GermanTable;
            s_attributeNames = xp_GermanAttributeTable;
            s_systemTexts = xp_GermanSystemTextResourcesTable;
            pfPhraseConstr = Ger_PhraseConstr;
            break;
        case XP_ITALIAN:
            s_words = xp_ItalianTable;
            s_attributeNames = xp_ItalianAttributeTable;
            s_systemTexts = xp_ItalianSystemTextResourcesTable;
            pfPhraseConstr = Ita_PhraseConstr;
            break;
        // An unlisted number falls back to English, so this call cannot fail. A new language needs
        // all four assignments, or its phrases would mix two languages.
        default:
            s_words = xp_EnglishTable;
            s_attributeNames = xp_EnglishAttributeTable;
            s_systemTexts = xp_EnglishSystemTextResourcesTable;
            pfPhraseConstr = Eng_PhraseConstr;
            break;
    }
    return XP_SUCCESS;
}

// Keeps the pointer and copies nothing: the table must outlive its use and hold at least XP_WORDS
// entries, the count that pcEntry checks against.
ERRORCODE xp_SetLngTable(const char* const* ppTable) {
    s_words = ppTable;
    return XP_SUCCESS;
}

ERRORCODE xp_SetLngAttributeTable(const char* const* ppTable) {
    s_attributeNames = ppTable;
    return XP_SUCCESS;
}

ERRORCODE xp_SetLngSystemTextResourcesTable(const char* const* ppTable) {
    s_systemTexts = ppTable;
    return XP_SUCCESS;
}

const char* xp_GetLangString(SINT n) {
    return pcEntry(s_words, XP_WORDS, n);
}

const char* xp_GetLangAttributeString(SINT n) {
    return pcEntry(s_attributeNames, XP_ATTRIBUTE_NAMES, n);
}

const char* xp_GetLangSystemTextResourcesString(SINT n) {
    return pcEntry(s_systemTexts, XP_SYSTEM_TEXTS, n);
}

const char* xp_GetLangSystemTextResourcesTerminatedString(SINT n) {
    return xp_GetLangSystemTextResourcesString(n);
}

SINT xp_GetDepthUnit() {
    return s_depthUnit;
}

// ---------------------------------------------------------------------------------------------
// Object store

SINT xp_SearchMasterObjectInList(SINT iCode) {
    for (UCHAR c : xp_MasterObjectsList)
        if (c == iCode) return 1;
    return 0;
}

SINT xp_SearchSlaveObjectInList(SINT iCode) {
    return iCode == kFogSignal || iCode == kLight || iCode == kTopmark || iCode == kWreckPoint ? 1 : 0;
}

// Must run before a list is filled for a new query. The list's iMaxLines counts the closed
// descriptions and is also the index of the one being filled; a description's iMaxLines does the
// same for its entries. A group counts as valid until the loader meets a repeated slave or runs
// out of room.
ERRORCODE xp_reset_objectinfo_list(XP_OBJSLIST_CONTEXT* pList) {
    s_objectType = kIdle;
    XP_OBJSLIST_INFO* info = &pList->sObjsInfo;
    info->iMaxLines = 0;
    info->iMaxLength = 0;
    for (SINT k = 0; k < XP_MAX_DESCRIPTIONS; k++) {
        XP_OBJ_DESCR* d = &info->sObjDescr[k];
        d->iMaxLines = 0;
        d->ucAbrChr[0] = 0;
        memset(&d->sMasterRelationInfo, 0, sizeof d->sMasterRelationInfo);
        info->sPointLayerData[k].isValidGroup = 1;
        info->sPointLayerData[k].ucNoOfObjectsInGroup = 0;
    }
    return XP_SUCCESS;
}

ERRORCODE xp_store_attributes(XP_OBJ_DESCR* pDescr, UCHAR ucKind, UINT16 usCode, const XP_OBJECT_VALUE* pValue) {
    if (pDescr->iMaxLines < 0 || pDescr->iMaxLines >= XP_MAX_ENTRIES) return XP_DESCRIPTION_FULL;
    const SINT n = pDescr->iMaxLines;
    pDescr->ucObjType[n] = ucKind;
    pDescr->uiObjCode[n] = usCode;
    pDescr->unObjValue[n] = *pValue;
    pDescr->iMaxLines = n + 1;
    return XP_SUCCESS;
}

ERRORCODE xp_load_attributes(XP_OBJ_DESCR* pDescr, const ATTRIBUTEINFO2* pInfo, ERRORCODE ulAnswer) {
    if (pDescr->iMaxLines < 0 || pDescr->iMaxLines >= XP_MAX_ENTRIES) return XP_DESCRIPTION_FULL;
    const SINT n = pDescr->iMaxLines;
    XP_OBJECT_VALUE v;
    memset(&v, 0, sizeof v);
    if (ulAnswer != XP_SUCCESS) {
        // Not available, unknown, or another condition: the code alone, as an attribute without a value
        // (an entry's kind is never left from an earlier query).
        UCHAR kind = XP_KIND_ATTRIBUTE;
        if (ulAnswer == CH2_VALUE_UNKNOWN) {
            kind = XP_KIND_NOT_AVAILABLE;
            v.unAttributeValue.slSignedInteger = 1;
        } else if (ulAnswer == CH2_VALUE_NOT_AVAILABLE) {
            kind = XP_KIND_UNKNOWN;
            v.unAttributeValue.slSignedInteger = 2;
        }
        return xp_store_attributes(pDescr, kind, pInfo->usAttributeCode, &v);
    }
    UCHAR kind = XP_KIND_ATTRIBUTE;
    const auto& in = pInfo->uAttributeValue;
    auto& out = v.unAttributeValue;
    switch (pInfo->ucAttributeType) {
        case CH2_ATTR_ENUM:
            out.ucEnum = in.ucEnum;
            break;
        case CH2_ATTR_LIST: {
            SINT count = in.sList.iNoInList;
            if (count < 0) count = 0;
            if (count > XP_MAX_VALUES) count = XP_MAX_VALUES;
            // A list takes one entry but is checked as if its values took one each: at n = 10 a
            // list of 3 needs 13 <= XP_MAX_ENTRIES - 1, otherwise the description counts as full.
            if (count + n > XP_MAX_ENTRIES - 1) return XP_DESCRIPTION_FULL;
            out.sList.iNoInList = count;
            memcpy(out.sList.ucAttributeListValue, in.sList.ucAttributeListValue, (size_t)count);
            break;
        }
        case CH2_ATTR_FLOAT:
            // The upper four bits of the kind carry the unit, which xp_ConvertUnits takes back
            // with a shift: unit 3 adds 0x30.
            kind = (UCHAR)(((pInfo->ucUnitOfMeasure & 0x0F) << 4) + XP_KIND_ATTRIBUTE);
            out.fFloat = in.fFloat;
            break;
        case CH2_ATTR_SIGNED:
        case CH2_ATTR_UNSIGNED:
        case CH2_ATTR_TEXT_ID:
            out.ulUnsignedInteger = in.ulUnsignedInteger;
            break;
        case CH2_ATTR_STRING: {
            SINT count = in.sString.iNoOfCharsInString;
            if (count < 0) count = 0;
            if (count > XP_MAX_VALUES) count = XP_MAX_VALUES;
            out.sString.iNoOfCharsInString = count;
            memcpy(out.sString.cString, in.sString.cString, (size_t)count);
            // A text of XP_MAX_VALUES bytes fills the array and has no terminator, so readers must
            // go by iNoOfCharsInString, as xp_getstring_from_attrib_value does.
            if (count < XP_MAX_VALUES) out.sString.cString[count] = 0;
            break;
        }
        default:
            return XP_SUCCESS;
    }
    if (pInfo->usAttributeCode == kMarsys && pInfo->ucAttributeType == CH2_ATTR_ENUM && out.ucEnum == kMarsysOther)
        return XP_SUCCESS;
    v.ucAttributeType = pInfo->ucAttributeType;
    return xp_store_attributes(pDescr, kind, pInfo->usAttributeCode, &v);
}

// Leaves the list's iMaxLines alone, so the next object joins the same description. Once all
// descriptions are used, the object is dropped with success.
ERRORCODE xp_store_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList) {
    const SINT k = pList->sObjsInfo.iMaxLines;
    if (k < 0 || k >= XP_MAX_DESCRIPTIONS) return XP_SUCCESS;
    return ulStoreObject(pMap, pList, k);
}

ERRORCODE xp_load_single_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList) {
    XP_OBJSLIST_INFO* info = &pList->sObjsInfo;
    const SINT k = info->iMaxLines;
    if (k < 0 || k >= XP_MAX_DESCRIPTIONS) {
        s_objectType = kIdle;
        return XP_SUCCESS;
    }
    // Has to be read before the store adds entries. If the description already held some, the full
    // answer is passed on and xp_load_object_info stores the object again in the next description.
    const bool empty = info->sObjDescr[k].iMaxLines == 0;
    const ERRORCODE status = ulStoreObject(pMap, pList, k);
    s_objectType = kIdle;
    info->iMaxLines = k + 1;
    // An object too big even for an empty description stays cut; a restart could only cut it again.
    if (status == XP_DESCRIPTION_FULL && empty) return XP_SUCCESS;
    return status;
}

ERRORCODE xp_load_masterslave_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT iFeatureKind) {
    (void)iFeatureKind;
    XP_OBJSLIST_INFO* info = &pList->sObjsInfo;
    const SINT k = info->iMaxLines;
    if (k < 0 || k >= XP_MAX_DESCRIPTIONS) {
        s_objectType = kIdle;
        return XP_SUCCESS;
    }
    XP_OBJ_DESCR* d = &info->sObjDescr[k];
    XP_POINT_LAYER_DATA* group = &info->sPointLayerData[k];
    const UCHAR code = pList->sFeatureCtx.sFeatureRecordInfo.ucS57Type;
    ERRORCODE status = XP_SUCCESS;
    bool repeated = false;
    if (s_objectType == kMaster) {
        d->sMasterRelationInfo.isMaster = 1;
        status = ulStoreObject(pMap, pList, k);
    } else {
        // A feature that cannot be a slave ends the open group without being stored. The answer
        // CH2_NO_MORE_FEATURES makes xp_load_object_info take the same feature again in the idle
        // state, for the next description.
        if (!xp_SearchSlaveObjectInList(code)) {
            s_objectType = kIdle;
            info->iMaxLines = k + 1;
            return CH2_NO_MORE_FEATURES;
        }
        UCHAR* flag = pucSlaveFlag(&d->sMasterRelationInfo, code);
        // A second light, fog signal or topmark is not stored and makes the group invalid. It
        // still takes part in the grouping below: without bGroupFlag it closes the group.
        if ((flag && *flag) || d->iMaxLines >= XP_MAX_ENTRIES) {
            group->isValidGroup = 0;
            repeated = true;
        } else {
            if (flag) *flag = 1;
            d->sMasterRelationInfo.ucNoofSlaves++;
            status = ulStoreObject(pMap, pList, k);
        }
    }
    if (CH2_bIsError(status)) return status;
    if (status == XP_DESCRIPTION_FULL) {
        // The group keeps what fit and no longer stands whole.
        group->isValidGroup = 0;
        status = XP_SUCCESS;
    }
    // The flag says that more members follow; the member without it closes the group and is not
    // counted. With master and light flagged and a topmark not, ucNoOfObjectsInGroup ends at 2,
    // and ucNoofSlaves at 2 as well.
    if (pList->sFeatureCtx.sFeatureRecordInfo.bGroupFlag) {
        s_objectType = kSlaves;
        if (!repeated) group->ucNoOfObjectsInGroup++;
    } else {
        info->iMaxLines = k + 1;
        s_objectType = kIdle;
    }
    return status;
}

// Places one feature per call and keeps the group state for the next. Code 17 with bGroupFlag
// turns idle into kMaster, goes into description 0 and leaves kSlaves; code 71 without the flag
// joins and closes it, so iMaxLines is 1; code 42 then becomes kSingle and fills description 1.
// When the list is full, features are dropped with success.
ERRORCODE xp_load_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT iFeatureKind) {
    XP_OBJSLIST_INFO* info = &pList->sObjsInfo;
    for (;;) {
        if (info->iMaxLines < 0 || info->iMaxLines >= XP_MAX_DESCRIPTIONS) {
            s_objectType = kIdle;
            return XP_SUCCESS;
        }
        ERRORCODE status;
        switch (s_objectType) {
            case kIdle:
                s_objectType = xp_SearchMasterObjectInList(pList->sFeatureCtx.sFeatureRecordInfo.ucS57Type) ? kMaster
                                                                                                             : kSingle;
                continue;
            case kMaster:
            case kSlaves:
                status = xp_load_masterslave_object_info(pMap, pList, iFeatureKind);
                break;
            default:
                status = xp_load_single_object_info(pMap, pList);
                break;
        }
        // Any other answer means that the description was closed and the same feature needs
        // another try. Such a pass raises iMaxLines by one, so the loop ends at
        // XP_MAX_DESCRIPTIONS at the latest.
        if (status == XP_SUCCESS || CH2_bIsError(status)) return status;
    }
}
