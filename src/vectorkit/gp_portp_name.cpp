// Site filters and the queries through the name index: walk positions, the name prefix search,
// paged listings with and without a service condition, the secondary sites of a main port.
#include "vectorkit/gp_portp_priv.h"
#include "vectorkit/ut_string.h"

using namespace bp;

namespace {

bool bSiteTables(const BPTABLE* t) {
    return t->SiteDataTab.BeginOfTabAddr != 0 && t->NameIndTab.BeginOfTabAddr != 0;
}

// The site of the name-index entry at a card address.
ERRORCODE eEntrySite(BPTABLE* t, S64 entry, SITE* site) {
    if (entry < 0 || entry < (S64)t->NameIndTab.BeginOfTabAddr + (S64)BP_TABLE_HEADER ||
        !bIn(t->NameIndTab, (U64)entry, 12))
        return BP_PAST_TABLE_END;
    UINT32 record;
    if (!bSiteRecord(t, u32At(t->ChartId, (UINT32)entry + 8), &record)) return BP_OUTSIDE_RECORDS;
    return eSiteAt(t, record, site);
}

// Whether entry i passes both filters (and, with a kind, offers the service first).
ERRORCODE eEntryPasses(BPTABLE* t, S64 i, SINT* passes, const SINT* service = nullptr, SINT* code = nullptr) {
    *passes = 0;
    if (t->NameIndTab.recordsize <= 0) return BP_OUTSIDE_RECORDS;
    SITE site;
    ERRORCODE e = eEntrySite(t, s64EntryAddress(t->NameIndTab, i), &site);
    if (service && (e == BP_SUCCESS || e == BP_BAD_QUALIFIER)) {
        SINT offers = 0;
        const ERRORCODE o = eOffers(t, site, service[0], service[1], &offers);
        if (o != BP_SUCCESS) return o;
        if (!offers) return BP_SUCCESS;
    }
    if (e != BP_SUCCESS) return e;
    if (code) *code = site.code;
    return ePasses(t, site, passes);
}

// The name of the entry at a card address: at most n bytes, not past its terminator, then a 0.
ERRORCODE eEntryName(BPTABLE* t, S64 entry, UCHAR* buf, SINT n) {
    if (entry < (S64)t->NameIndTab.BeginOfTabAddr + (S64)BP_TABLE_HEADER || !bIn(t->NameIndTab, (U64)entry, 12))
        return BP_PAST_TABLE_END;
    UINT32 name;
    if (!bOffset(t->NameIndTab.BeginOfTabAddr, u32At(t->ChartId, (UINT32)entry), &name))
        return BP_OUTSIDE_RECORDS;
    CHART_CONTEXT c = {t->ChartId, name};
    SINT i = 0;
    for (; i < n; i++) {
        if (c.Address >= t->NameIndTab.EndOfTabAddr) {
            buf[i] = 0;
            return BP_PAST_TABLE_END;
        }
        buf[i] = ch_ReadByte(&c);
        if (buf[i] == 0) return BP_SUCCESS;
    }
    buf[i] = 0;
    return BP_SUCCESS;
}

SINT iNameLength(const UCHAR* name) {
    SINT n = 0;
    while (n <= BP_MAX_NAME && name[n] != 0) n++;
    return n;
}

// The list and its capacity for a search that stores at index Count: false when nothing fits.
bool bRoom(BUFFER* out, SINT iMax, SINT* max) {
    *max = iClamp(iMax, BP_BUFFER_VALUES);
    return *max > 0 && out->Count >= 0 && out->Count < *max;
}

WALKINFOTABLE* pWalkOf(BPTABLE* t, WALKINFOTABLE* walk) {
    return walk ? walk : &t->WalkNameInd;
}

S64 s64Entry(const BPTABLE* t, S64 i) {
    return s64EntryAddress(t->NameIndTab, i);
}

S64 s64Index(const BPTABLE* t, S64 a) {
    return s64EntryNumber(t->NameIndTab, a);
}

// Paged scans over the descriptor's walk, forward or backward, with an optional service condition.
ERRORCODE eScan(BPTABLE* t, SINT direction, bool backward, const SINT* service, BUFFER* out, SINT iMax) {
    WALKINFOTABLE* w = &t->WalkNameInd;
    out->Count = 0;
    SINT max;
    if (!bRoom(out, iMax, &max)) return BP_LIST_FULL;
    if (t->NameIndTab.recordsize <= 0) return BP_OUTSIDE_RECORDS;
    const S64 n = t->NameIndTab.nrecords;
    ERRORCODE s = BP_SUCCESS;
    S64 i;
    if (!backward) {
        if (direction == 2) {
            s = bp_SetNamePrevIdx(t, w->NextIdx, w);
            if (BP_bIsError(s)) return s;
            i = w->NextIdx;
        } else {
            w->NextIdx = w->FirstIdx;
            w->PrevIdx = w->LastIdx;
            i = w->FirstIdx;
        }
        if (i < 0) i = 0;
        for (; i < n && out->Count < max; i++) {
            SINT passes, code = 0;
            const ERRORCODE e = eEntryPasses(t, i, &passes, service, &code);
            if (e != BP_SUCCESS) return e;
            if (passes) out->Buff[out->Count++] = code;
        }
        s = bp_SetNameNextIdx(t, (SINT)(i - 1), w);
    } else {
        if (direction == 3) {
            s = bp_SetNameNextIdx(t, w->PrevIdx, w);
            if (BP_bIsError(s)) return s;
            i = w->PrevIdx;
        } else {
            w->NextIdx = w->FirstIdx;
            w->PrevIdx = w->LastIdx;
            i = w->LastIdx;
        }
        if (i > n - 1) i = n - 1;
        for (; i >= 0 && out->Count < max; i--) {
            SINT passes, code = 0;
            const ERRORCODE e = eEntryPasses(t, i, &passes, service, &code);
            if (e != BP_SUCCESS) return e;
            if (passes) out->Buff[max - 1 - out->Count++] = code;
        }
        s = bp_SetNamePrevIdx(t, (SINT)(i + 1), w);
        for (SINT k = 0; k < out->Count; k++) out->Buff[k] = out->Buff[max - out->Count + k];
    }
    if (BP_bIsError(s)) return s;
    if (out->Count == max && iMax > max) return BP_LIST_FULL;
    return out->Count != 0 ? s : BP_NAME_NOT_FOUND;
}

ERRORCODE eListing(BPTABLE* t, SINT direction, const SINT* service, BUFFER* out, SINT iMax) {
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    out->Count = 0;
    ERRORCODE answer = BP_SUCCESS;
    if (direction >= 0 && direction <= 3) answer = eScan(t, direction, direction & 1, service, out, iMax);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

}  // namespace

ERRORCODE bp_SelectSiteByType(BPTABLE* t, SINT iCode, SINT* piPasses) {
    if (t->SiteType == ALL_SITES) {
        *piPasses = 1;
        return BP_SUCCESS;
    }
    SINT main = 0;
    const ERRORCODE s = bp_GetMainPort(t, iCode, &main);
    if (BP_bIsError(s)) return s;
    *piPasses = t->SiteType == PRIMARY_SITES ? s == BP_NO_MAIN_PORT : (s != BP_NO_MAIN_PORT && main != 0);
    return s;
}

ERRORCODE bp_SetNameNextIdx(BPTABLE* t, SINT i, WALKINFOTABLE* pWalk) {
    for (S64 j = i < -1 ? 0 : (S64)i + 1; j < t->NameIndTab.nrecords; j++) {
        SINT passes;
        const ERRORCODE e = eEntryPasses(t, j, &passes);
        if (e != BP_SUCCESS) return e;
        if (passes) {
            pWalk->NextIdx = (SINT)j;
            return BP_SUCCESS;
        }
    }
    pWalk->NextIdx = pWalk->FirstIdx;
    return BP_SUCCESS;
}

ERRORCODE bp_SetNamePrevIdx(BPTABLE* t, SINT i, WALKINFOTABLE* pWalk) {
    S64 j = (S64)i - 1;
    if (j > (S64)t->NameIndTab.nrecords - 1) j = (S64)t->NameIndTab.nrecords - 1;
    for (; j >= 0; j--) {
        SINT passes;
        const ERRORCODE e = eEntryPasses(t, j, &passes);
        if (e != BP_SUCCESS) return e;
        if (passes) {
            pWalk->PrevIdx = (SINT)j;
            return BP_SUCCESS;
        }
    }
    pWalk->PrevIdx = pWalk->LastIdx;
    return BP_SUCCESS;
}

ERRORCODE bp_SetSiteFilters(BPTABLE* t, SITE_QUALIFIER eQualifier, SITE_TYPE eType, WALKINFOTABLE* pWalk) {
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    t->SiteQual = eQualifier;
    t->SiteType = eType;
    WALKINFOTABLE* w = pWalkOf(t, pWalk);
    if (pWalk) *pWalk = WALKINFOTABLE();
    ERRORCODE answer = bp_SetNamePrevIdx(t, t->NameIndTab.nrecords, w);
    if (!BP_bIsError(answer)) {
        w->LastIdx = w->PrevIdx;
        if (w->LastIdx > 0) {
            answer = bp_SetNameNextIdx(t, -1, w);
            if (!BP_bIsError(answer)) w->FirstIdx = w->NextIdx;
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_SetFilterQualifier(BPTABLE* t, SITE_QUALIFIER eQualifier) {
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    t->WalkNameInd = WALKINFOTABLE();
    return bp_SetSiteFilters(t, eQualifier, t->SiteType, nullptr);
}

ERRORCODE bp_ReadPortsForName(BPTABLE* t, UCHAR* pName, SINT iMode, UINT32 range[2], UINT32* pulFirst,
                              SINT iBackward, BUFFER* pOut, SINT iMax) {
    *pulFirst = 0;
    const SINT L = iNameLength(pName);
    if (L > BP_MAX_NAME) return BP_NAME_NOT_FOUND;
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    SINT max;
    if (!bRoom(pOut, iMax, &max)) return BP_LIST_FULL;
    const S64 size = t->NameIndTab.recordsize;
    if (size <= 0) return BP_OUTSIDE_RECORDS;
    const S64 lo = range[0], hi = range[1];
    UCHAR found[BP_MAX_NAME + 1], other[BP_MAX_NAME + 1];
    S64 pos = iBackward ? hi : lo;
    if (L > 0) {
        const S64 n = hi > lo ? (hi - lo) / size : 0;
        if (n <= 0) return BP_NAME_NOT_FOUND;
        S64 low = 0, high = n - 1;
        for (;;) {
            const S64 mid = (low + high + 1) / 2;
            const ERRORCODE e = eEntryName(t, lo + mid * size, found, L);
            if (e != BP_SUCCESS) return e;
            const S32 cmp = ut_strnicmp((const char*)pName, (const char*)found, L);
            if (cmp == 0) {
                pos = lo + mid * size;
                break;
            }
            if (cmp > 0)
                low = mid + 1;
            else
                high = mid - 1;
            if (high < low) return BP_NAME_NOT_FOUND;
        }
        // Back to the earliest entry whose first bytes are those found.
        const SINT foundLength = ut_strlen((const char*)found);
        while (pos - size >= lo) {
            const ERRORCODE e = eEntryName(t, pos - size, other, L);
            if (e != BP_SUCCESS) return e;
            if (ut_strlen((const char*)other) != foundLength || ut_strcmp((const char*)other, (const char*)found) != 0)
                break;
            pos -= size;
        }
    }
    for (;;) {
        if (iBackward ? pos < lo : pos >= hi) break;
        if (L > 0) {
            const ERRORCODE e = eEntryName(t, pos, other, L);
            if (e != BP_SUCCESS) return e;
            if (ut_strnicmp((const char*)pName, (const char*)other, L) != 0) break;
        }
        SITE site;
        ERRORCODE e = eEntrySite(t, pos, &site);
        if (e != BP_SUCCESS) return e;
        SINT passes;
        e = ePasses(t, site, &passes);
        if (e != BP_SUCCESS) return e;
        if (passes) {
            if (pOut->Count == 0) *pulFirst = (UINT32)pos;
            pOut->Buff[iBackward ? max - 1 - pOut->Count : pOut->Count] = site.code;
            pOut->Count++;
            if (pOut->Count >= max) {
                if (iBackward)
                    range[1] = (UINT32)(pos - size);
                else
                    range[0] = (UINT32)(pos + size);
                return iMax > max ? BP_LIST_FULL : BP_MORE;
            }
        }
        pos += iBackward ? -size : size;
        if (iMode == 1) break;
    }
    if (iBackward) {
        for (SINT k = 0; k < pOut->Count; k++) pOut->Buff[k] = pOut->Buff[max - pOut->Count + k];
        range[1] = (UINT32)pos;
    } else {
        range[0] = (UINT32)pos;
    }
    return pOut->Count != 0 ? BP_SUCCESS : BP_FILTERED;
}

ERRORCODE bp_GetPortCodesByName(BPTABLE* t, UCHAR* pName, SINT iMode, UINT32 range[2], SINT iFresh,
                                BUFFER* pOut, SINT iMax) {
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    if (iFresh) {
        range[0] = (UINT32)s64Entry(t, 0);
        range[1] = (UINT32)s64Entry(t, t->NameIndTab.nrecords);
    }
    pOut->Count = 0;
    UINT32 first;
    const ERRORCODE answer = bp_ReadPortsForName(t, pName, iMode, range, &first, 0, pOut, iMax);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_GetSiteCodesByName(BPTABLE* t, UCHAR* pName, SINT iMode, WALKINFOTABLE* pWalk, SINT iDirection,
                                BUFFER* pOut, SINT iMax) {
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    if (t->NameIndTab.recordsize <= 0) return BP_OUTSIDE_RECORDS;
    WALKINFOTABLE* w = pWalkOf(t, pWalk);
    const S64 n = t->NameIndTab.nrecords;
    UINT32 range[2] = {(UINT32)s64Entry(t, 0), (UINT32)s64Entry(t, n)};
    const bool backward = iDirection == 1 || iDirection == 3;
    ERRORCODE step = BP_SUCCESS;
    switch (iDirection) {
        case 0:
        case 1:
            w->PrevIdx = w->LastIdx;
            w->NextIdx = w->FirstIdx;
            if (iDirection == 1 && iNameLength(pName) == 0) range[1] = (UINT32)s64Entry(t, n - 1);
            break;
        case 2:
            step = bp_SetNamePrevIdx(t, w->NextIdx, w);
            range[0] = (UINT32)s64Entry(t, w->NextIdx);
            break;
        case 3:
            step = bp_SetNameNextIdx(t, w->PrevIdx, w);
            range[1] = (UINT32)s64Entry(t, w->PrevIdx);
            break;
        default: break;
    }
    if (BP_bIsError(step)) return step;
    pOut->Count = 0;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    UINT32 first = 0;
    const ERRORCODE search = bp_ReadPortsForName(t, pName, iMode, range, &first, backward, pOut, iMax);
    // The search's conditions give way to the walk's status; a failed read of the card does not.
    if (BP_bIsError(search)) return search;
    if (!backward) {
        w->NextIdx = (S64)range[0] >= s64Entry(t, n) ? w->FirstIdx : (SINT)s64Index(t, range[0]);
        step = bp_SetNameNextIdx(t, w->NextIdx - 1, w);
        if (iDirection == 0 && !BP_bIsError(step)) {
            w->PrevIdx = pOut->Count != 0 ? (SINT)s64Index(t, first) : w->NextIdx;
            step = bp_SetNamePrevIdx(t, w->PrevIdx, w);
        }
    } else {
        w->PrevIdx = (S64)range[1] <= s64Entry(t, 0) ? w->LastIdx : (SINT)s64Index(t, range[1]);
        step = bp_SetNamePrevIdx(t, w->PrevIdx + 1, w);
        if (iDirection == 1 && pOut->Count == 0 && !BP_bIsError(step)) {
            w->NextIdx = w->PrevIdx;
            step = bp_SetNameNextIdx(t, w->NextIdx, w);
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : step;
}

ERRORCODE bp_GetSiteCodesByNameIdx(BPTABLE* t, SINT iDirection, BUFFER* pOut, SINT iMax) {
    return eListing(t, iDirection, nullptr, pOut, iMax);
}

ERRORCODE bp_ScanNamesForward(BPTABLE* t, SINT iDirection, BUFFER* pOut, SINT iMax) {
    return eScan(t, iDirection, false, nullptr, pOut, iMax);
}

ERRORCODE bp_ScanNamesBackward(BPTABLE* t, SINT iDirection, BUFFER* pOut, SINT iMax) {
    return eScan(t, iDirection, true, nullptr, pOut, iMax);
}

ERRORCODE bp_GetAllPortCodesByService(BPTABLE* t, SINT iDirection, SINT iKind, SINT iCode, BUFFER* pOut,
                                      SINT iMax) {
    const SINT service[2] = {iKind, iCode};
    return eListing(t, iDirection, service, pOut, iMax);
}

ERRORCODE bp_ScanNamesForwardByService(BPTABLE* t, SINT iDirection, SINT iKind, SINT iCode, BUFFER* pOut,
                                       SINT iMax) {
    const SINT service[2] = {iKind, iCode};
    return eScan(t, iDirection, false, service, pOut, iMax);
}

ERRORCODE bp_ScanNamesBackwardByService(BPTABLE* t, SINT iDirection, SINT iKind, SINT iCode, BUFFER* pOut,
                                        SINT iMax) {
    const SINT service[2] = {iKind, iCode};
    return eScan(t, iDirection, true, service, pOut, iMax);
}

namespace {

ERRORCODE eSupport(BPTABLE* t, UINT32 record, SINT kind, SINT code, SINT* offers) {
    *offers = 0;
    SITE site;
    const ERRORCODE e = eSiteAt(t, record, &site);
    if (e != BP_SUCCESS && e != BP_BAD_QUALIFIER) return e;
    return eOffers(t, site, kind, code, offers);
}

}  // namespace

ERRORCODE bp_PortSupportItem(BPTABLE* t, UINT32 ulSiteRecord, SINT iItem, SINT* piOffers) {
    return eSupport(t, ulSiteRecord, 1, iItem, piOffers);
}

ERRORCODE bp_PortSupportGroup(BPTABLE* t, UINT32 ulSiteRecord, SINT iGroup, SINT* piOffers) {
    return eSupport(t, ulSiteRecord, 0, iGroup, piOffers);
}

ERRORCODE bp_GetSecondaryPortCodesByMainPortCode(BPTABLE* t, SINT iMain, UINT32 range[2], SINT iFresh,
                                                 BUFFER* pOut, SINT iMax) {
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    if (iFresh) {
        range[0] = (UINT32)s64Entry(t, 0);
        range[1] = (UINT32)s64Entry(t, t->NameIndTab.nrecords);
    }
    const ERRORCODE answer = bp_ReadPortsForMainPortCode(t, iMain, range, pOut, iMax);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_ReadPortsForMainPortCode(BPTABLE* t, SINT iMain, UINT32 range[2], BUFFER* pOut, SINT iMax) {
    pOut->Count = 0;
    if (!bSiteTables(t)) return BP_NO_SITE_TABLES;
    SINT max;
    if (!bRoom(pOut, iMax, &max)) return BP_LIST_FULL;
    const S64 size = t->NameIndTab.recordsize;
    if (size <= 0) return BP_OUTSIDE_RECORDS;
    for (S64 pos = range[0]; pos < (S64)range[1]; pos += size) {
        if (pos < (S64)t->NameIndTab.BeginOfTabAddr + (S64)BP_TABLE_HEADER || !bIn(t->NameIndTab, (U64)pos, 12))
            return BP_PAST_TABLE_END;
        if (u32At(t->ChartId, (UINT32)pos + 4) == 0) continue;
        SITE site;
        ERRORCODE e = eEntrySite(t, pos, &site);
        if (e != BP_SUCCESS) return e;
        if (bPassesQualifier(t, site.qualifier)) {
            SINT main = 0;
            e = bp_GetMainPort(t, site.code, &main);
            if (BP_bIsError(e)) return e;
            if (main == iMain) pOut->Buff[pOut->Count++] = site.code;
        }
        if (pOut->Count >= max) {
            range[0] = (UINT32)(pos + size);
            return iMax > max ? BP_LIST_FULL : BP_MORE;
        }
    }
    return pOut->Count != 0 ? BP_SUCCESS : BP_NO_SITE;
}
