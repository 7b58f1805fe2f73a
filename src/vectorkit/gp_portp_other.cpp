// Other data of a site: attributes of the other-data tables (ids 256 and above) described once in
// the field description table, read one by one or found by name.
#include <string.h>

#include "vectorkit/gp_portp_priv.h"
#include "vectorkit/ut_string.h"

using namespace bp;

namespace {

constexpr SINT kItemToTableRecord = 4;
constexpr SINT kDescriptionRecord = 8;  // table id, description offset
constexpr UINT32 kFieldHead = 4;        // type, subtype, name token

// The field description table's geometry.
INFOTABLE sFields(const BPTABLE* t) {
    return sFixed(t->FieldDescriptiveTab, kDescriptionRecord);
}

// Bytes after a field's head: its value-text count and, for type 0, the count's token codes.
ERRORCODE eDescriptionRest(BPTABLE* t, const OTHERDATA_INFO* info, UINT type, UINT* rest, UINT* count) {
    const U64 cursor = info->FieldCursor;
    if (cursor + 1 > info->DescEnd) return BP_PAST_TABLE_END;
    *count = u8At(t->ChartId, (UINT32)cursor);
    *rest = 1 + (type == 0 ? 2 * *count : 0);
    return cursor + *rest > info->DescEnd ? BP_PAST_TABLE_END : BP_SUCCESS;
}

// Whether n value bytes follow at the site's next value.
bool bValue(const OTHERDATA_INFO* info, U64 n) {
    const SECTION_CONTEXT& v = info->DataContext;
    return (U64)v.uNextHandle + n <= v.uEndHandle;
}

ERRORCODE eMarked(UINT32 value, UINT32 missing, UINT32 notApplicable) {
    return value == missing ? BP_VALUE_MISSING : value == notApplicable ? BP_VALUE_NOT_APPLICABLE : BP_MORE;
}

bool bAtBlockEnd(const OTHERDATA_INFO* info) {
    return info->FieldCursor == BP_NO_FIELD || info->FieldCursor >= info->DescEnd;
}

// Whether a field description can start at the cursor: inside the field description table but
// for its last 8 bytes.
bool bFieldRoom(const BPTABLE* t, const OTHERDATA_INFO* info) {
    return (U64)info->FieldCursor + 8 < t->FieldDescriptiveTab.EndOfTabAddr;
}

// Reads the field head at the cursor: type, subtype and name token.
ERRORCODE eFieldHead(BPTABLE* t, const OTHERDATA_INFO* info, UINT* type, UINT* subtype, UINT* token) {
    if ((U64)info->FieldCursor + kFieldHead > info->DescEnd) return BP_PAST_TABLE_END;
    CHART_CONTEXT c = {t->ChartId, info->FieldCursor};
    *type = ch_ReadByte(&c);
    *subtype = ch_ReadByte(&c);
    *token = ch_ReadWord(&c);
    return BP_SUCCESS;
}

// An attribute name into the record; a token outside the text table gives an empty name.
ERRORCODE eName(BPTABLE* t, UINT token, OTHERDATA* o) {
    const ERRORCODE e = eToken(t, token, o->AttributeName, BP_OTHERDATA_STRING);
    return BP_bIsError(e) ? e : BP_SUCCESS;
}

template <typename F>
ERRORCODE ePresent(BPTABLE* t, F&& f) {
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    const ERRORCODE answer = f();
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

}  // namespace

SINT bp_Power(SINT x, SINT n) {
    if (x == 0) return 0;
    return n == 0 ? 1 : n;
}

ERRORCODE bp_CheckValidDescTable(SINT iTableId, SINT iChartId, UINT32 ulF, SINT16* piNumber, SINT* piFound) {
    if (ulF == 0) return BP_NO_DATA;
    INFOTABLE f;
    vReadTable(iChartId, ulF, &f);
    f.recordsize = kDescriptionRecord;
    for (S64 e = 1; e <= f.nrecords; e++) {
        UINT32 r;
        if (!bRecord(f, e, 8, &r)) break;
        if (u32At(iChartId, r) == (UINT32)iTableId) {
            *piNumber = (SINT16)e;
            *piFound = 1;
            return BP_SUCCESS;
        }
    }
    return BP_NO_DATA;
}

ERRORCODE bp_FillDescSectionContext(OTHERDATA_INFO* pInfo, CHART_CONTEXT* pCtx, UINT32 ulBase) {
    const UINT32 first = ch_GetChUDblWord(pCtx);
    const UINT32 second = ch_GetChUDblWord(pCtx);
    SECTION_CONTEXT& v = pInfo->DataContext;
    v.uFirstHandle = v.uNextHandle = ulBase + first;
    v.uEndHandle = ulBase + second;
    pCtx->Address = v.uFirstHandle;
    return BP_SUCCESS;
}

ERRORCODE bp_FillFieldSectionContext(BPTABLE* t, OTHERDATA_INFO* pInfo, CHART_CONTEXT* pCtx) {
    const INFOTABLE f = sFields(t);
    const UINT32 record = pCtx->Address;
    const UINT32 begin = f.BeginOfTabAddr + u32At(pCtx->ChartId, record + 4);
    // The last description runs to the end of the table.
    UINT32 end = f.EndOfTabAddr;
    UINT32 following;
    const S64 e = (record - (S64)f.BeginOfTabAddr - (S64)BP_TABLE_HEADER) / kDescriptionRecord + 1;
    if (bRecord(f, e + 1, 8, &following)) end = f.BeginOfTabAddr + u32At(pCtx->ChartId, following + 4);
    pInfo->DescBegin = begin;
    pInfo->DescEnd = end;
    pCtx->Address = begin;
    return BP_SUCCESS;
}

ERRORCODE bp_FillSectionContext(BPTABLE* t, SINT iCode, OTHERDATA_INFO* pInfo) {
    const INFOTABLE items = sFixed(t->ItemToTableTab, kItemToTableRecord);
    const UINT32 F = t->FieldDescriptiveTab.BeginOfTabAddr;
    SINT item = 0;
    UINT32 d = 0;
    SINT16 number = 0;
    bool found = false;
    if (pInfo->NextItemRecord < 1) pInfo->NextItemRecord = 1;
    for (S64 k = pInfo->NextItemRecord; k <= items.nrecords && !found; k++) {
        pInfo->NextItemRecord = (SINT)(k + 1);
        UINT32 r;
        if (!bRecord(items, k, 4, &r)) return BP_PAST_TABLE_END;
        const UINT16 table = u16At(t->ChartId, r);
        if (table < BP_TAB_FIRST_OTHER_DATA) continue;
        SINT described = 0;
        if (bp_CheckValidDescTable(table, t->ChartId, F, &number, &described) != BP_SUCCESS || !described) continue;
        const ERRORCODE s = bp_GetItemId(t, table, &item);
        if (s != BP_SUCCESS) return s;
        found = bp_CheckPortDataService(t, iCode, item, &d) == BP_SUCCESS;
    }
    if (!found) return BP_NO_MORE;
    if (d == 0) {
        pInfo->FieldCursor = BP_NO_FIELD;
        return BP_NO_DATA;
    }
    UINT32 T = 0;
    ERRORCODE s = bp_GetServiceTableAddr(t, item, &T);
    if (s != BP_SUCCESS) return s;
    if (T == 0) return BP_NO_TABLE;
    INFOTABLE tab;
    vReadTable(t->ChartId, T, &tab);
    if (d < BP_TABLE_HEADER || (U64)d >= BP_TABLE_HEADER + (U64)(U32)tab.recordsize * (U32)tab.nrecords ||
        !bIn(tab, (U64)T + d, 8))
        return BP_OUTSIDE_RECORDS;
    CHART_CONTEXT c = {t->ChartId, T + d};
    bp_FillDescSectionContext(pInfo, &c, T);
    const SECTION_CONTEXT& v = pInfo->DataContext;
    if (v.uFirstHandle < T || v.uFirstHandle > v.uEndHandle || v.uEndHandle > tab.EndOfTabAddr)
        return BP_PAST_TABLE_END;
    const INFOTABLE f = sFields(t);
    UINT32 record;
    if (!bRecord(f, number, 8, &record)) return BP_OUTSIDE_RECORDS;
    c.Address = record;
    bp_FillFieldSectionContext(t, pInfo, &c);
    if (pInfo->DescBegin < F + BP_TABLE_HEADER || pInfo->DescBegin > pInfo->DescEnd || pInfo->DescEnd > f.EndOfTabAddr)
        return BP_PAST_TABLE_END;
    pInfo->FieldCursor = pInfo->DescBegin + 2;
    return BP_SUCCESS;
}

ERRORCODE bp_FillAttributeValue(BPTABLE* t, OTHERDATA_INFO* pInfo, UINT uType, UINT uSubtype) {
    OTHERDATA& o = pInfo->OtherData;
    ATTRIBUTEVALUE& v = o.AttribValue;
    UINT rest = 0, count = 0;
    ERRORCODE e = eDescriptionRest(t, pInfo, uType, &rest, &count);
    if (e != BP_SUCCESS) return e;
    const UINT32 at = pInfo->DataContext.uNextHandle;
    UINT size = 0;
    ERRORCODE answer = BP_MORE;
    ATTRIBUTETYPE type = ATTRIB_STRING;
    if (uType == 0 && uSubtype == 0) {
        if (!bValue(pInfo, 1)) return BP_PAST_TABLE_END;
        const UINT n = u8At(t->ChartId, at);
        if (n == 0 || n > count) return BP_OUTSIDE_RECORDS;
        e = eToken(t, u16At(t->ChartId, pInfo->FieldCursor + 1 + 2 * (n - 1)), v.String, BP_OTHERDATA_STRING);
        if (BP_bIsError(e)) return e;
        size = 1;
    } else if (uType == 1 && (uSubtype == 0 || uSubtype == 6)) {
        if (!bValue(pInfo, 1)) return BP_PAST_TABLE_END;
        const UINT n = u8At(t->ChartId, at);
        if (!bValue(pInfo, 1 + (U64)n)) return BP_PAST_TABLE_END;
        // The stored bytes are not terminated: keep what the field holds, and a 0.
        const UINT kept = n < (UINT)BP_OTHERDATA_STRING ? n : BP_OTHERDATA_STRING - 1;
        CHART_CONTEXT c = {t->ChartId, at + 1};
        ch_ReadBlock(&c, kept, v.String);
        v.String[kept] = 0;
        size = 1 + n;
    } else if (uType == 1 && uSubtype == 1) {
        if (!bValue(pInfo, 2)) return BP_PAST_TABLE_END;
        const UINT token = u16At(t->ChartId, at);
        answer = eMarked(token, 0xFFFF, 0xFFFE);
        v.String[0] = 0;
        if (answer == BP_MORE) {
            e = eToken(t, token, v.String, BP_OTHERDATA_STRING);
            if (BP_bIsError(e)) return e;
        }
        size = 2;
    } else if (uType == 2 || uType == 4) {
        const UINT kind = uSubtype & 0x9F, scale = uSubtype & 0x60;
        const bool wide = kind == 2 || kind == 4;
        if (uType == 2 ? (kind < 1 || kind > 4) : (uSubtype != 1 && uSubtype != 2)) return BP_BAD_ATTRIBUTE;
        size = wide ? 4 : 2;
        if (!bValue(pInfo, size)) return BP_PAST_TABLE_END;
        const UINT32 raw = wide ? u32At(t->ChartId, at) : u16At(t->ChartId, at);
        if (uType == 4) {
            type = ATTRIB_IDNUMBER;
            v.UnSignedInteger = raw;
            answer = wide ? eMarked(raw, 0xFFFFFFFF, 0xFFFFFFFE) : eMarked(raw, 0xFFFF, 0xFFFE);
        } else if (scale != 0) {
            type = ATTRIB_FLOAT;
            v.Float = (DOUBLE)raw / (DOUBLE)scale;
        } else if (kind == 1 || kind == 2) {
            type = ATTRIB_UNSIGNED;
            v.UnSignedInteger = raw;
            answer = wide ? eMarked(raw, 0xFFFFFFFF, 0xFFFFFFFE) : eMarked(raw, 0xFFFF, 0xFFFE);
        } else {
            type = ATTRIB_INTEGER;
            v.SignedInteger = (SLONG)raw;
            answer = wide ? eMarked(raw, 0x7FFFFFFF, 0x7FFFFFFE) : eMarked(raw, 0x7FFF, 0x7FFE);
        }
    } else {
        return BP_BAD_ATTRIBUTE;
    }
    o.AttributeType = type;
    o.NoOfAttributeValues = 1;
    pInfo->DataContext.uNextHandle = at + size;
    pInfo->FieldCursor += rest;
    return answer;
}

ERRORCODE bp_SkipAttributeValue(BPTABLE* t, OTHERDATA_INFO* pInfo, UINT uType, UINT uSubtype) {
    UINT rest = 0, count = 0;
    const ERRORCODE e = eDescriptionRest(t, pInfo, uType, &rest, &count);
    if (e != BP_SUCCESS) return e;
    const UINT32 at = pInfo->DataContext.uNextHandle;
    U64 size = 0;
    SINT each = -1;  // bytes per counted element, when the value starts with a count
    const UINT key = uType << 8 | uSubtype;
    switch (key) {
        case 0x000: size = 1; break;
        case 0x080: each = 1; break;
        case 0x100:
        case 0x106: each = 1; break;
        case 0x101:
        case 0x201:
        case 0x203:
        case 0x401: size = 2; break;
        case 0x202:
        case 0x204:
        case 0x402: size = 4; break;
        case 0x281:
        case 0x283:
        case 0x481: each = 2; break;
        case 0x282:
        case 0x284:
        case 0x482: each = 4; break;
        default: return BP_BAD_ATTRIBUTE;
    }
    if (each > 0) {
        if (!bValue(pInfo, 1)) return BP_PAST_TABLE_END;
        size = 1 + (U64)each * u8At(t->ChartId, at);
    }
    if (!bValue(pInfo, size)) return BP_PAST_TABLE_END;
    pInfo->DataContext.uNextHandle = at + (UINT32)size;
    pInfo->FieldCursor += rest;
    return BP_SUCCESS;
}

ERRORCODE bp_FillOtherDataInfo(BPTABLE* t, SINT iCode, OTHERDATA_INFO* pInfo) {
    if (bAtBlockEnd(pInfo)) {
        const bool none = pInfo->FieldCursor == BP_NO_FIELD;
        if (bp_FillSectionContext(t, iCode, pInfo) == BP_SUCCESS) return BP_SUCCESS;
        if (none) return BP_NO_MORE;
        pInfo->FieldCursor = BP_NO_FIELD;
        return BP_SUCCESS;
    }
    ERRORCODE value = BP_SUCCESS;
    if (bFieldRoom(t, pInfo)) {
        UINT type, subtype, token;
        ERRORCODE e = eFieldHead(t, pInfo, &type, &subtype, &token);
        if (e != BP_SUCCESS) return e;
        e = eName(t, token, &pInfo->OtherData);
        if (e != BP_SUCCESS) return e;
        pInfo->FieldCursor += kFieldHead;
        value = bp_FillAttributeValue(t, pInfo, type, subtype);
        if (value != BP_MORE && value != BP_VALUE_MISSING && value != BP_VALUE_NOT_APPLICABLE) return value;
        if (pInfo->FieldCursor < pInfo->DescEnd && bFieldRoom(t, pInfo)) return value;
    }
    const bool none = pInfo->FieldCursor == BP_NO_FIELD;
    if (bp_FillSectionContext(t, iCode, pInfo) == BP_SUCCESS) return value;
    if (none) return BP_NO_MORE;
    pInfo->FieldCursor = BP_NO_FIELD;
    return value == BP_VALUE_MISSING || value == BP_VALUE_NOT_APPLICABLE ? value : BP_SUCCESS;
}

ERRORCODE bp_FillSpecificOtherDataInfo(BPTABLE* t, SINT iCode, OTHERDATA_INFO* pInfo, UCHAR* pName) {
    for (;;) {
        while (!bAtBlockEnd(pInfo) && bFieldRoom(t, pInfo)) {
            UINT type, subtype, token;
            ERRORCODE e = eFieldHead(t, pInfo, &type, &subtype, &token);
            if (e != BP_SUCCESS) return e;
            // Names are compared in language code 1 whatever the selected language.
            const INFOTABLE selected = t->TokenTab;
            e = bp_SetLanguage(t, 1);
            if (e != BP_SUCCESS) return e;
            e = eName(t, token, &pInfo->OtherData);
            t->TokenTab = selected;
            if (e != BP_SUCCESS) return e;
            pInfo->FieldCursor += kFieldHead;
            if (ut_strcmp((const char*)pInfo->OtherData.AttributeName, (const char*)pName) == 0) {
                e = eName(t, token, &pInfo->OtherData);
                if (e != BP_SUCCESS) return e;
                e = bp_FillAttributeValue(t, pInfo, type, subtype);
                return e == BP_MORE ? BP_SUCCESS : e;
            }
            e = bp_SkipAttributeValue(t, pInfo, type, subtype);
            if (e != BP_SUCCESS) return e;
        }
        const ERRORCODE s = bp_FillSectionContext(t, iCode, pInfo);
        if (s == BP_NO_SITE_TABLES || s == BP_NO_MORE) return BP_NO_DATA;
        if (s != BP_SUCCESS && s != BP_NO_DATA) return s;
    }
}

ERRORCODE bp_GetOtherData(BPTABLE* t, SINT iCode, SINT iFirst, OTHERDATA_INFO* pInfo) {
    return ePresent(t, [&] {
        if (iFirst == 1) {
            pInfo->NextItemRecord = 1;
            pInfo->FieldCursor = BP_NO_FIELD;
            pInfo->DescBegin = pInfo->DescEnd = 0;
            const ERRORCODE s = bp_FillSectionContext(t, iCode, pInfo);
            if (s != BP_SUCCESS) return s;
        }
        return bp_FillOtherDataInfo(t, iCode, pInfo);
    });
}

ERRORCODE bp_GetOtherDataByName(BPTABLE* t, SINT iCode, UCHAR* pName, OTHERDATA* pOut) {
    return ePresent(t, [&] {
        OTHERDATA_INFO info;
        memset(&info, 0, sizeof info);
        info.NextItemRecord = 1;
        info.FieldCursor = BP_NO_FIELD;
        ERRORCODE s = bp_FillSectionContext(t, iCode, &info);
        if (s != BP_SUCCESS) return s;
        s = bp_FillSpecificOtherDataInfo(t, iCode, &info, pName);
        if (!BP_bIsError(s) && s != BP_NO_DATA) memcpy(pOut, &info.OtherData, sizeof *pOut);
        return s;
    });
}
