// Queries through the geographic index: the sites nearest a position (rhumb-line or planar
// distance), the nearest offering a service, whether any site offers one, the sites in an area.
#include "base/gp_navig.h"
#include "vectorkit/gp_portp_priv.h"

using namespace bp;

namespace {

constexpr DOUBLE kMilesLimit = 10800.0;
constexpr DOUBLE kSquareLimit = 1606133867560000.0;  // 40076600 squared

bool bGeoTables(const BPTABLE* t) {
    return t->SiteDataTab.BeginOfTabAddr != 0 && t->GeoIndTab.BeginOfTabAddr != 0;
}

DOUBLE dPlanar(SLONG xr, SLONG yr, SLONG xs, SLONG ys) {
    S64 dx = (S64)xr - xs;
    const S64 dy = (S64)yr - ys;
    if ((xr < 0) != (xs < 0) && (dx > NV_MAX_X || dx < -NV_MAX_X)) dx = NV_FULL_CIRCLE_X - (dx < 0 ? -dx : dx);
    return (DOUBLE)dx * (DOUBLE)dx + (DOUBLE)dy * (DOUBLE)dy;
}

struct SLOT {
    DOUBLE distance;
    SINT code;
};

// The slot a distance goes into: the first strictly farther one, or -1.
SINT iSlot(const SLOT* slots, SINT max, DOUBLE d) {
    for (SINT j = 0; j < max; j++)
        if (slots[j].distance > d) return j;
    return -1;
}

void vInsert(SLOT* slots, SINT max, SINT j, DOUBLE d, SINT code) {
    for (SINT k = max - 1; k > j; k--) slots[k] = slots[k - 1];
    slots[j] = {d, code};
}

// The site of a geographic index entry's record offset.
ERRORCODE eEntrySite(BPTABLE* t, UINT32 entry, SITE* site) {
    UINT32 record;
    if (!bSiteRecord(t, u32At(t->ChartId, entry + 8), &record)) return BP_OUTSIDE_RECORDS;
    return eSiteAt(t, record, site);
}

// The four nearest-site queries: rhumb-line or planar distance, all sites or those offering a
// service (service[0] kind, service[1] code).
ERRORCODE eNearest(BPTABLE* t, SLONG x, SLONG y, bool smart, const SINT* service, BUFFER* out, SINT iMax) {
    if (!bGeoTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    out->Count = 0;
    if (iMax <= 0) return BP_LIST_FULL;
    const SINT max = iClamp(iMax, BP_NEAREST_SLOTS);
    SLOT slots[BP_NEAREST_SLOTS];
    const DOUBLE limit = smart ? kSquareLimit : kMilesLimit;
    for (SINT j = 0; j < max; j++) slots[j] = {limit, 0};
    const SLONG reference[2] = {x, y};
    S64 inserted = 0;
    bool more = false;  // a passing site left out of the slots
    ERRORCODE answer = BP_SUCCESS;
    for (S64 i = 0; i < t->GeoIndTab.nrecords && answer == BP_SUCCESS; i++) {
        UINT32 entry;
        if (!bEntry(t->GeoIndTab, i, 12, &entry)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        SITE site;
        SLONG at[2];
        DOUBLE d;
        if (service) {
            UINT32 record;
            if (!bSiteRecord(t, u32At(t->ChartId, entry + 8), &record)) {
                answer = BP_OUTSIDE_RECORDS;
                break;
            }
            SINT offers = 0;
            answer = service[0] == 1 ? bp_PortSupportItem(t, record, service[1], &offers)
                                     : bp_PortSupportGroup(t, record, service[1], &offers);
            if (answer != BP_SUCCESS) break;
            if (!offers) continue;
        }
        if (smart && !service) {
            answer = eEntrySite(t, entry, &site);
            if (answer != BP_SUCCESS) break;
            if (!bPassesQualifier(t, site.qualifier)) continue;
        }
        CHART_CONTEXT c = {t->ChartId, entry};
        at[0] = ch_GetChSDblWord(&c);
        at[1] = ch_GetChSDblWord(&c);
        if (!smart && !service) {
            answer = eEntrySite(t, entry, &site);
            if (answer != BP_SUCCESS) break;
            if (!bPassesQualifier(t, site.qualifier)) continue;
        }
        if (smart) {
            d = dPlanar(x, y, at[0], at[1]);
        } else {
            answer = bp_LinearDistance(reference, at, &d);
            if (BP_bIsError(answer)) break;
            answer = BP_SUCCESS;
        }
        const SINT j = iSlot(slots, max, d);
        // Beyond the slots: it only matters whether a clamped capacity leaves a passing site out.
        if (j < 0 && (iMax <= max || more || d >= limit)) continue;
        if (service) {
            answer = eEntrySite(t, entry, &site);
            if (answer != BP_SUCCESS) break;
            if (!bPassesQualifier(t, site.qualifier)) continue;
        } else {
            SINT passes = 0;
            const ERRORCODE e = bp_SelectSiteByType(t, site.code, &passes);
            if (BP_bIsError(e)) {
                answer = e;
                break;
            }
            if (!passes) continue;
        }
        if (j < 0 || slots[max - 1].code != 0) more = true;
        if (j < 0) continue;
        vInsert(slots, max, j, d, site.code);
        inserted++;
    }
    if (answer == BP_SUCCESS) {
        if (inserted == 0) {
            answer = BP_NO_SITE;
        } else {
            out->Count = inserted < max ? (SINT)inserted : max;
            for (SINT k = 0; k < out->Count; k++) out->Buff[k] = slots[k].code;
            if (iMax > max && more) answer = BP_LIST_FULL;
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

}  // namespace

ERRORCODE bp_LinearDistance(const SLONG a[2], const SLONG b[2], DOUBLE* pdMiles) {
    if (!a || !b) {
        if (pdMiles) *pdMiles = 0.0;
        return BP_NO_POSITION;
    }
    *pdMiles = 0.0;
    const POINT pa = {a[0], a[1]}, pb = {b[0], b[1]};
    DOUBLE bearing = 0.0;
    ERRORCODE s = nv_RouteAngle(&pa, &pb, &bearing);
    if (BP_bIsError(s)) return s;
    POSITION da, db;
    s = nv_MeterToDegr(&pa, &da);
    if (BP_bIsError(s)) return s;
    s = nv_MeterToDegr(&pb, &db);
    if (BP_bIsError(s)) return s;
    return nv_CalcDistance(&da, &db, bearing, pdMiles);
}

ERRORCODE bp_GetClosestPortCodes(BPTABLE* t, SLONG x, SLONG y, BUFFER* pOut, SINT iMax) {
    return eNearest(t, x, y, false, nullptr, pOut, iMax);
}

ERRORCODE bp_SmartGetClosestPortCodes(BPTABLE* t, SLONG x, SLONG y, BUFFER* pOut, SINT iMax) {
    return eNearest(t, x, y, true, nullptr, pOut, iMax);
}

ERRORCODE bp_GetPortCodesByService(BPTABLE* t, SLONG x, SLONG y, SINT iKind, SINT iCode, BUFFER* pOut,
                                   SINT iMax) {
    const SINT service[2] = {iKind, iCode};
    return eNearest(t, x, y, false, service, pOut, iMax);
}

ERRORCODE bp_SmartGetPortCodesByService(BPTABLE* t, SLONG x, SLONG y, SINT iKind, SINT iCode, BUFFER* pOut,
                                        SINT iMax) {
    const SINT service[2] = {iKind, iCode};
    return eNearest(t, x, y, true, service, pOut, iMax);
}

ERRORCODE bp_CheckSitesForService(BPTABLE* t, SINT iKind, SINT iCode) {
    if (!bGeoTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    ERRORCODE answer = BP_NO_SITE;
    for (S64 i = 0; i < t->GeoIndTab.nrecords; i++) {
        UINT32 entry;
        if (!bEntry(t->GeoIndTab, i, 12, &entry)) {
            answer = BP_PAST_TABLE_END;
            break;
        }
        SITE site;
        const ERRORCODE e = eEntrySite(t, entry, &site);
        if (e != BP_SUCCESS) {
            answer = e;
            break;
        }
        if (!bPassesQualifier(t, site.qualifier)) continue;
        SINT offers = 0;
        const ERRORCODE o = eOffers(t, site, iKind == 1 ? 1 : 0, iCode, &offers);
        if (o != BP_SUCCESS) {
            answer = o;
            break;
        }
        if (offers) {
            answer = BP_SUCCESS;
            break;
        }
    }
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}

ERRORCODE bp_FindRangeAddrForLon(BPTABLE* t, BP_AREA* pArea, UINT32 range[2]) {
    range[0] = range[1] = 0;
    const INFOTABLE& tab = t->GeoIndTab;
    const bool wrapped = pArea->East < pArea->West;
    if (wrapped) {
        pArea->West = nv_AllAround(pArea->West);
        pArea->East = nv_AllAround(pArea->East);
    }
    S64 low = 0, high = (S64)tab.nrecords - 1, found = -1;
    while (high >= low) {
        const S64 mid = (low + high + 1) / 2;
        UINT32 entry;
        if (!bEntry(tab, mid, 12, &entry)) return BP_PAST_TABLE_END;
        SLONG x = s32At(t->ChartId, entry);
        if (wrapped) x = nv_AllAround(x);
        if (x > pArea->East) {
            high = mid - 1;
        } else if (x >= pArea->West) {
            found = mid;
            break;
        } else {
            low = mid + 1;
        }
    }
    if (found < 0) return BP_NONE_IN_LONGITUDE;
    S64 first = found, last = found;
    UINT32 entry;
    while (first > 0 && bEntry(tab, first - 1, 12, &entry) && s32At(t->ChartId, entry) >= pArea->West) first--;
    while (last + 1 < tab.nrecords && bEntry(tab, last + 1, 12, &entry) && s32At(t->ChartId, entry) <= pArea->East)
        last++;
    range[0] = (UINT32)s64EntryAddress(tab, first);
    range[1] = (UINT32)s64EntryAddress(tab, last);
    return BP_SUCCESS;
}

ERRORCODE bp_ReadPortsForLat(BPTABLE* t, BP_AREA* pArea, UINT32 range[2], BUFFER* pOut, SINT iMax) {
    pOut->Count = 0;
    if (iMax <= 0) return BP_LIST_FULL;
    const SINT max = iClamp(iMax, BP_BUFFER_VALUES);
    const INFOTABLE& tab = t->GeoIndTab;
    if (tab.recordsize <= 0) return BP_OUTSIDE_RECORDS;
    for (S64 pos = range[0]; pos <= (S64)range[1]; pos += tab.recordsize) {
        if (pos < (S64)tab.BeginOfTabAddr + (S64)BP_TABLE_HEADER || !bIn(tab, (U64)pos, 12))
            return BP_PAST_TABLE_END;
        const SLONG y = s32At(t->ChartId, (UINT32)pos + 4);
        if (y < pArea->South || y > pArea->North) continue;
        SITE site;
        ERRORCODE e = eEntrySite(t, (UINT32)pos, &site);
        if (e != BP_SUCCESS) return e;
        SINT passes = 0;
        e = ePasses(t, site, &passes);
        if (e != BP_SUCCESS) return e;
        if (!passes) continue;
        pOut->Buff[pOut->Count++] = site.code;
        if (pOut->Count == max) {
            range[0] = (UINT32)(pos + tab.recordsize);
            return iMax > max ? BP_LIST_FULL : BP_MORE;
        }
    }
    return pOut->Count != 0 ? BP_SUCCESS : BP_NONE_IN_AREA;
}

ERRORCODE bp_GetPortCodesByArea(BPTABLE* t, BP_AREA* pArea, SINT iFresh, UINT32 range[2], BUFFER* pOut,
                                SINT iMax) {
    if (!bGeoTables(t)) return BP_NO_SITE_TABLES;
    ERRORCODE s = ePresence(t);
    if (s != BP_SUCCESS) return s;
    pOut->Count = 0;
    ERRORCODE answer = BP_SUCCESS;
    if (iFresh) answer = bp_FindRangeAddrForLon(t, pArea, range);
    if (answer == BP_NONE_IN_LONGITUDE)
        answer = BP_NONE_IN_AREA;
    else if (answer == BP_SUCCESS)
        answer = bp_ReadPortsForLat(t, pArea, range, pOut, iMax);
    s = ePresence(t);
    return s != BP_SUCCESS ? s : answer;
}
