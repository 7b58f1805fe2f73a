// External file names of a site (pilot-book pages, photos) and its extended (XF2) service data:
// file references grouped by chart object code, each with a unique id.
#include <string.h>

#include "vectorkit/gp_portp_priv.h"

using namespace bp;

namespace {

constexpr UINT32 kEntity = 6;  // record number, unique id
constexpr UINT32 kSectionHead = 6;  // count, object code

// One entity's file name, object code and unique id.
ERRORCODE eEntity(BPTABLE* t, UINT32 at, UCHAR code, XF2DATA* out) {
    CHART_CONTEXT c = {t->ChartId, at};
    const UINT16 record = ch_ReadWord(&c);
    const UINT32 id = ch_GetChUDblWord(&c);
    EXTERNALFILENAME_INFO name;
    const ERRORCODE e = bp_GetExtFileName(t, record, &name, 0);
    if (BP_bIsError(e)) return e;
    memcpy(out->FileName, name.ExtFileName, sizeof out->FileName);
    out->S57Code = code;
    out->UniqueID = id;
    return BP_SUCCESS;
}

// The section at the context's first handle: its count, code and end, within the area.
ERRORCODE eSection(BPTABLE* t, const XF2_SECTION_CONTEXT& x, UINT32 at, UINT32* count, UCHAR* code, U64* end) {
    if ((U64)at + kSectionHead > x.uEndHandle) return BP_PAST_TABLE_END;
    CHART_CONTEXT c = {t->ChartId, at};
    *count = ch_GetChUDblWord(&c);
    *code = (UCHAR)ch_ReadWord(&c);
    *end = (U64)at + kSectionHead + (U64)kEntity * *count;
    return *end > x.uEndHandle ? BP_PAST_TABLE_END : BP_SUCCESS;
}

// Whether the next entity lies inside its section.
bool bEntityIn(const XF2_SECTION_CONTEXT& x, U64 section, U64 end) {
    return x.uNextHandle >= section + kSectionHead && (U64)x.uNextHandle + kEntity <= end;
}

// Handles of a later call, from the caller's memory, within the XF2 table.
bool bHandlesValid(const BPTABLE* t, const XF2_SECTION_CONTEXT& x) {
    const INFOTABLE& tab = t->Bp2Xf2DataTab;
    return tab.BeginOfTabAddr != 0 && x.uFirstHandle >= tab.BeginOfTabAddr && x.uEndHandle <= tab.EndOfTabAddr &&
           x.uFirstHandle <= x.uEndHandle && x.uNextHandle >= x.uFirstHandle;
}

}  // namespace

ERRORCODE bp_GetExtFileName(BPTABLE* t, UINT32 a, EXTERNALFILENAME_INFO* pOut, SINT iByOffset) {
    const INFOTABLE& tab = t->ExternalFileNameDataTab;
    if (tab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    UINT32 record = 0, name = 0;
    ERRORCODE answer = BP_SUCCESS;
    if (iByOffset) {
        if (!bOffset(tab.BeginOfTabAddr, a, &record) || !bIn(tab, record, 4)) answer = BP_PAST_TABLE_END;
    } else if (!bRecord(tab, a, 4, &record)) {
        answer = BP_OUTSIDE_RECORDS;
    }
    if (answer == BP_SUCCESS && !bOffset(tab.BeginOfTabAddr, u32At(t->ChartId, record), &name))
        answer = BP_PAST_TABLE_END;
    if (answer == BP_SUCCESS) {
        CHART_CONTEXT c = {t->ChartId, name};
        UCHAR* out = pOut->ExtFileName;
        // The field's last byte stored ends the read, whatever it is: names of up to 126
        // characters fit.
        for (SINT i = 0;; i++) {
            if (c.Address >= tab.EndOfTabAddr) {
                out[i] = 0;
                answer = BP_PAST_TABLE_END;
                break;
            }
            out[i] = ch_ReadByte(&c);
            if (i == BP_FILE_NAME_BYTES - 1) {
                out[0] = 0;  // a name that does not fit is no name
                answer = BP_DOES_NOT_FIT;
                break;
            }
            if (out[i] == 0) break;
        }
        if (answer == BP_SUCCESS && t->ItemToTableTab.BeginOfTabAddr == 0) answer = BP_NO_ITEM_TABLE;
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetExternFileName(BPTABLE* t, SINT iCode, SINT iFirst, EXTERNALFILENAME_INFO* pInfo) {
    if (t->SiteDataTab.BeginOfTabAddr == 0) return BP_NO_TABLE;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    SECTION_CONTEXT& x = pInfo->ServiceContext;
    if (iFirst) {
        pInfo->ExtFileName[0] = 0;
        SITE site;
        s = eSite(t, iCode, &site);
        if (s != BP_SUCCESS) return s;
        if (eServiceList(t, site) != BP_SUCCESS) return BP_PAST_TABLE_END;
        x.uFirstHandle = x.uNextHandle = site.block + 8;
        x.uEndHandle = site.block + 8 + 6 * site.services;
    } else if (x.uNextHandle > x.uEndHandle || !bIn(t->SiteDataTab, x.uNextHandle, x.uEndHandle - x.uNextHandle)) {
        return BP_PAST_TABLE_END;
    }
    bool named = false;
    for (UINT32 at = x.uNextHandle; (U64)at + 6 <= x.uEndHandle; at += 6) {
        CHART_CONTEXT c = {t->ChartId, at};
        const UINT16 item = ch_ReadWord(&c);
        const UINT32 offset = ch_GetChUDblWord(&c);
        UINT32 table = 0;
        if (bp_GetServiceTableAddr(t, item, &table) != BP_SUCCESS || table == 0 ||
            table != t->ExternalFileNameDataTab.BeginOfTabAddr)
            continue;
        if (named) {
            x.uNextHandle = at;
            s = ePresence(t);
            return s != BP_SUCCESS ? s : BP_MORE;
        }
        s = bp_GetExtFileName(t, offset, pInfo, 1);
        if (BP_bIsError(s)) return s;
        named = true;
    }
    x.uNextHandle = x.uEndHandle;
    if (!named) pInfo->ExtFileName[0] = 0;
    s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    return named ? BP_SUCCESS : iFirst ? BP_NO_SERVICES : BP_NO_MORE;
}

ERRORCODE bp_getSpecificS57CodeData(BPTABLE* t, SINT /*iObjectCode*/, SERVICEDATA_INFO* pInfo, CHART_CONTEXT* pCtx) {
    XF2_SECTION_CONTEXT& x = pInfo->ServiceContext;
    SERVICE_DATA& d = pInfo->ServiceData;
    if (x.uNextHandle >= x.uEndHandle) {
        d.uNoOfEntites = 0;
        return BP_NO_MORE;
    }
    UINT32 count;
    UCHAR code;
    U64 end;
    ERRORCODE e = eSection(t, x, x.uFirstHandle, &count, &code, &end);
    if (e != BP_SUCCESS) return e;
    x.uLastS57Code = code;
    if (x.uNextEntityIndex >= count) {
        d.uNoOfEntites = 0;
        return BP_SUCCESS;
    }
    UINT32 read = 0;
    while (read < (UINT32)BP_XF2_ENTITIES && x.uNextEntityIndex + read < count) {
        if (!bEntityIn(x, x.uFirstHandle, end - (U64)kEntity * read)) return BP_PAST_TABLE_END;
        e = eEntity(t, x.uNextHandle + kEntity * read, code, &d.XF2Data[read]);
        if (e != BP_SUCCESS) return e;
        read++;
    }
    d.uNoOfEntites = read;
    x.uNextEntityIndex += read;
    x.uNextHandle += kEntity * read;
    pCtx->Address = x.uNextHandle;
    return read == (UINT32)BP_XF2_ENTITIES ? BP_MORE : BP_SUCCESS;
}

ERRORCODE bp_getAllS57CodeData(BPTABLE* t, SERVICEDATA_INFO* pInfo, CHART_CONTEXT* pCtx) {
    XF2_SECTION_CONTEXT& x = pInfo->ServiceContext;
    SERVICE_DATA& d = pInfo->ServiceData;
    if (x.uNextHandle >= x.uEndHandle) {
        d.uNoOfEntites = 0;
        return BP_NO_MORE;
    }
    UINT32 filled = 0;
    while (x.uFirstHandle < x.uEndHandle) {
        UINT32 count;
        UCHAR code;
        U64 end;
        const ERRORCODE e = eSection(t, x, x.uFirstHandle, &count, &code, &end);
        if (e != BP_SUCCESS) return e;
        x.uLastS57Code = code;
        while (filled < (UINT32)BP_XF2_ENTITIES && x.uNextEntityIndex < count) {
            if (!bEntityIn(x, x.uFirstHandle, end)) return BP_PAST_TABLE_END;
            const ERRORCODE f = eEntity(t, x.uNextHandle, code, &d.XF2Data[filled]);
            if (f != BP_SUCCESS) return f;
            filled++;
            x.uNextHandle += kEntity;
            x.uNextEntityIndex++;
        }
        if (x.uNextEntityIndex >= count) {
            if (end >= x.uEndHandle) {
                x.uFirstHandle = x.uNextHandle = x.uEndHandle;
                x.uNextEntityIndex = count;
                break;
            }
            x.uFirstHandle = (UINT32)end;
            x.uNextHandle = (UINT32)end + kSectionHead;
            x.uNextEntityIndex = 0;
        }
        if (filled == (UINT32)BP_XF2_ENTITIES) break;
    }
    d.uNoOfEntites = filled;
    pCtx->Address = x.uNextHandle;
    return filled == (UINT32)BP_XF2_ENTITIES ? BP_MORE : BP_SUCCESS;
}

ERRORCODE bp_GetXF2ServiceData(BPTABLE* t, SINT iCode, SINT iObjectCode, SINT iFirst, SERVICEDATA_INFO* pInfo) {
    XF2_SECTION_CONTEXT& x = pInfo->ServiceContext;
    SERVICE_DATA& d = pInfo->ServiceData;
    CHART_CONTEXT ctx = {t->ChartId, x.uNextHandle};
    const UCHAR wanted = (UCHAR)iObjectCode;
    if (iFirst == 1) {
        SINT item = 0;
        UINT32 offset = 0, T = 0;
        ERRORCODE s = bp_GetItemId(t, BP_TAB_XF2, &item);
        if (s == BP_SUCCESS) s = bp_CheckPortDataService(t, iCode, item, &offset);
        if (s == BP_SUCCESS) s = bp_GetServiceTableAddr(t, item, &T);
        if (s != BP_SUCCESS) return s;
        if (offset == 0) return BP_NO_SUCH_SERVICE;
        if (T == 0) return BP_NO_TABLE;
        s = ePresence(t);
        if (s != BP_SUCCESS) return s;
        INFOTABLE tab;
        vReadTable(t->ChartId, T, &tab);
        if (offset < BP_TABLE_HEADER ||
            (U64)offset >= BP_TABLE_HEADER + (U64)(U32)tab.recordsize * (U32)tab.nrecords ||
            !bIn(tab, (U64)T + offset, 4))
            return BP_OUTSIDE_RECORDS;
        UINT32 start, end;
        const bool last = (U64)offset + 4 >= BP_TABLE_HEADER + 4 * (U64)(U32)tab.nrecords;
        if (!bOffset(T, u32At(t->ChartId, T + offset), &start)) return BP_PAST_TABLE_END;
        if (last) {
            end = tab.EndOfTabAddr >= 4 ? tab.EndOfTabAddr - 4 : 0;
        } else if (!bIn(tab, (U64)T + offset + 4, 4) || !bOffset(T, u32At(t->ChartId, T + offset + 4), &end)) {
            return BP_PAST_TABLE_END;
        }
        if (start < T + BP_TABLE_HEADER || start > end || end > tab.EndOfTabAddr) return BP_PAST_TABLE_END;
        x.uFirstHandle = x.uNextHandle = start;
        x.uEndHandle = end;
        x.uNextEntityIndex = 0;
        d.uNoOfEntites = 0;
        UINT32 count = 0;
        UCHAR code = 0;
        U64 sectionEnd = start;
        if (start < end) {
            s = eSection(t, x, start, &count, &code, &sectionEnd);
            if (s != BP_SUCCESS) return s;
        }
        if (iObjectCode == 0) {
            x.uNextHandle = start + kSectionHead;
            s = bp_getAllS57CodeData(t, pInfo, &ctx);
            if (s == BP_SUCCESS && d.uNoOfEntites == 0) s = BP_NO_DATA;
            return s;
        }
        while (x.uFirstHandle < end && code != wanted) {
            x.uFirstHandle = x.uNextHandle = (UINT32)sectionEnd;
            if (sectionEnd >= end) break;
            s = eSection(t, x, x.uFirstHandle, &count, &code, &sectionEnd);
            if (s != BP_SUCCESS) return s;
        }
        x.uNextHandle = x.uFirstHandle + kSectionHead;
        if ((U64)x.uFirstHandle + kSectionHead > x.uEndHandle || x.uNextHandle >= x.uEndHandle) {
            d.uNoOfEntites = 0;
            return BP_NO_DATA;
        }
    } else {
        if (!bHandlesValid(t, x)) return BP_PAST_TABLE_END;
        if (iObjectCode == 0) {
            const ERRORCODE s = bp_getAllS57CodeData(t, pInfo, &ctx);
            return s == BP_SUCCESS && d.uNoOfEntites == 0 ? BP_NO_DATA : s;
        }
    }
    const ERRORCODE s = bp_getSpecificS57CodeData(t, iObjectCode, pInfo, &ctx);
    if (s == BP_SUCCESS && d.uNoOfEntites == 0) return x.uNextEntityIndex == 0 ? BP_NO_DATA : BP_NO_MORE;
    return s;
}
