// Merge of grouped navigation data held in a data space (another unit's or a card's) into the
// store's own tree: shared items only, nothing twice, and the space's items no group reaches filed
// into the root. Everything read from the space is bounded: chains by a visited list, nesting by a
// depth limit, route points by the space's tables.

#include <string.h>

#include <vector>

#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_names.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"

using namespace twr;

namespace {

constexpr int kMaxDepth = 64;
constexpr U32 kMarks = MAX_WAYPOINTS + MAX_ROUTES + MAX_TRACKS;

bool bSharedWaypoint(const WAYPOINT* w) {
    return w && (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_MOB) && !w->bWpNotShared;
}

// The store's waypoint equal to the space's, or a copy; none when the store is full.
U16 u16LocalWaypoint(const WAYPOINT* sw, bool bKeepLock) {
    WAYPOINT w;
    memset(&w, 0, sizeof w);
    w.u8Status = sw->u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    w.bHide = sw->bHide;
    w.bWpNotShared = bKeepLock ? sw->bWpNotShared : 0;
    w.u8Icon = sw->u8Icon;
    w.u16Depth = sw->u16Depth;
    w.u32DateTime = sw->u32DateTime;
    w.pt = sw->pt;
    memcpy(w.sName, sw->sName, sizeof w.sName);
    const U16 found = T_NAV_GROUP_u16FindWaypoint(&w);
    return found != NAV_NO_INDEX ? found : T_NAV_nAddWaypoint(&w, TRUE);
}

BOOLEAN bDoMerge(NAV_DATA_SPACE* pSpace, GROUP_HEADER* pHeader, U16 u16Target, int depth,
                 std::vector<bool>& merged);

// FALSE when the store ran out of room.
BOOLEAN bMergeEntry(NAV_DATA_SPACE* pSpace, U16 item, U16 u16Target, int depth, std::vector<bool>& merged) {
    if (NAV_bIsWaypointLink(item)) {
        const WAYPOINT* w = T_NAV_pGetWaypointEX(pSpace, item);
        if (!bSharedWaypoint(w)) return TRUE;
        if (T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, w, u16Target) != NAV_NO_INDEX) return TRUE;
        const U16 slot = u16LocalWaypoint(w, false);
        if (slot == NAV_NO_INDEX) return FALSE;
        T_NAV_GROUP_DATA_bAddLink(u16Target, slot);
        return TRUE;
    }
    if (NAV_bIsGroupLink(item) && item != NAV_LINK_ROOT_LOCKED_BODY) {
        GROUP_SLOT* s = T_NAV_pGetGroupSlotEX(pSpace, item);
        if (!s || s->header.u8Status != WPT_STATUS_GROUP_HEADER || s->header.bWpNotShared) return TRUE;
        const U16 slot = NAV_u16GroupSlot(item);
        if (merged[slot]) return TRUE;
        U16 g = T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, &s->header, u16Target);
        if (g == NAV_NO_INDEX) {
            GROUP_HEADER h;
            memset(&h, 0, sizeof h);
            h.u8Status = WPT_STATUS_GROUP_HEADER;
            h.u8Icon = s->header.u8Icon;
            h.bHide = s->header.bHide;
            h.u32DateTime = s->header.u32DateTime;
            h.u16ParentIndex = u16Target;
            h.u16FirstBodyIndex = NAV_NO_INDEX;
            memcpy(h.sName, s->header.sName, sizeof h.sName);
            vLock();
            g = T_NAV_GROUP_DATA_nNewGroup(&h);
            vUnlock();
            if (g == NAV_NO_INDEX) return FALSE;
            T_NAV_GROUP_DATA_bAddLink(u16Target, g);
        }
        vLock();
        const BOOLEAN ok = bDoMerge(pSpace, &s->header, g, depth + 1, merged);
        vUnlock();
        return ok;
    }
    if (NAV_bIsRouteLink(item)) {
        const ROUTE* r = T_NAV_pGetRouteEX(pSpace, NAV_u16RouteIndex(item));
        if (!r || r->bRtNotShared || r->u32DateTime == 0 || r->nCount > MAX_ROUTE_POINTS) return TRUE;
        // Compared as it would be merged: without the points that stay behind, or a route with a
        // locked point would come again with every merge.
        ROUTE asMerged = *r;
        U32 n = 0;
        for (U32 i = 0; i < r->nCount; i++)
            if (bSharedWaypoint(T_NAV_pGetWaypointEX(pSpace, r->anWaypoint[i])))
                asMerged.anWaypoint[n++] = r->anWaypoint[i];
        asMerged.nCount = n;
        if (T_NAV_bFindRouteInGroup(&asMerged, pSpace, u16Target)) return TRUE;
        ROUTE empty;
        memset(&empty, 0, sizeof empty);
        empty.bHide = r->bHide;
        empty.u32DateTime = r->u32DateTime;
        memcpy(empty.sName, r->sName, sizeof empty.sName);
        const U16 index = T_NAV_nAddRoute(&empty);
        if (index == NAV_NO_INDEX) return FALSE;
        const U16 link = (U16)(NAV_LINK_ROUTE | index);
        if (!T_NAV_GROUP_DATA_bAddLink(u16Target, link)) return TRUE;
        for (U32 i = 0; i < r->nCount; i++) {
            const WAYPOINT* w = T_NAV_pGetWaypointEX(pSpace, r->anWaypoint[i]);
            if (!bSharedWaypoint(w)) continue;
            const U16 slot = u16LocalWaypoint(w, false);
            if (slot == NAV_NO_INDEX) return FALSE;
            T_NAV_GROUP_DATA_bAddLink(link, slot);
        }
        ROUTE stored;
        T_NAV_vCopyRoute(index, &stored);
        T_NAV_bSaveRoute(index, &stored, FALSE);
        return TRUE;
    }
    if ((item & 0xC800) == NAV_LINK_TRACK && (item & 0x3F) < MAX_TRACKS &&
        (item & NAV_LINK_UNIT_MASK) != T_NAV_GROUP_DATA_u16Getu7UnitID())
        T_NAV_GROUP_DATA_bAddLink(u16Target, item);
    return TRUE;
}

BOOLEAN bDoMerge(NAV_DATA_SPACE* pSpace, GROUP_HEADER* pHeader, U16 u16Target, int depth,
                 std::vector<bool>& merged) {
    if (!pHeader || pHeader->bWpNotShared || depth > kMaxDepth) return TRUE;
    const WAYPOINT* base = T_NAV_pGetWaypointEX(pSpace, 0);
    const size_t self = base ? (size_t)(reinterpret_cast<const WAYPOINT*>(pHeader) - base) : MAX_WAYPOINTS;
    if (self < MAX_WAYPOINTS) merged[self] = true;
    std::vector<bool> seen(MAX_WAYPOINTS, false);
    for (U16 link = pHeader->u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        GROUP_SLOT* s = T_NAV_pGetGroupSlotEX(pSpace, link);
        if (!s || s->body.u8Status != WPT_STATUS_GROUP_BODY) return TRUE;
        const size_t slot = base ? (size_t)(reinterpret_cast<const WAYPOINT*>(s) - base) : MAX_WAYPOINTS;
        if (slot >= MAX_WAYPOINTS || seen[slot]) return TRUE;
        seen[slot] = true;
        const GROUP_BODY body = s->body;
        for (U16 item : body.u16Item)
            if (item != NAV_NO_INDEX && !bMergeEntry(pSpace, item, u16Target, depth, merged)) return FALSE;
        link = body.u16NextIndex;
    }
    return TRUE;
}

// Marks what the space's group reaches: slots, routes (and their points), this unit's tracks.
void vMarkReached(const NAV_DATA_SPACE* pSpace, U16 u16Group, std::vector<U32>& marks,
                  std::vector<bool>& walked, int depth) {
    GROUP_SLOT* h = T_NAV_pGetGroupSlotEX(pSpace, u16Group);
    if (!h || h->header.u8Status != WPT_STATUS_GROUP_HEADER || depth > kMaxDepth) return;
    const U16 hs = NAV_u16GroupSlot(u16Group);
    if (walked[hs]) return;
    walked[hs] = true;
    marks[hs]++;
    const WAYPOINT* base = T_NAV_pGetWaypointEX(pSpace, 0);
    std::vector<bool> seen(MAX_WAYPOINTS, false);
    for (U16 link = h->header.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        GROUP_SLOT* s = T_NAV_pGetGroupSlotEX(pSpace, link);
        if (!s || s->body.u8Status != WPT_STATUS_GROUP_BODY || !base) return;
        const size_t slot = (size_t)(reinterpret_cast<const WAYPOINT*>(s) - base);
        if (slot >= MAX_WAYPOINTS || seen[slot]) return;
        seen[slot] = true;
        marks[slot]++;
        const GROUP_BODY body = s->body;
        for (U16 item : body.u16Item) {
            if (NAV_bIsWaypointLink(item)) {
                marks[item]++;
            } else if (NAV_bIsGroupLink(item) && item != NAV_LINK_ROOT_LOCKED_BODY) {
                vMarkReached(pSpace, item, marks, walked, depth + 1);
            } else if (NAV_bIsRouteLink(item)) {
                const U16 ri = NAV_u16RouteIndex(item);
                marks[MAX_WAYPOINTS + ri]++;
                const ROUTE* r = T_NAV_pGetRouteEX(pSpace, ri);
                if (r && r->nCount >= 1 && r->nCount <= MAX_ROUTE_POINTS)
                    for (U32 i = 0; i < r->nCount; i++)
                        if (r->anWaypoint[i] < MAX_WAYPOINTS) marks[r->anWaypoint[i]]++;
            } else if (NAV_bIsLocalTrackLink(item, T_NAV_GROUP_DATA_u16Getu7UnitID())) {
                marks[MAX_WAYPOINTS + MAX_ROUTES + NAV_u16TrackIndex(item)]++;
            }
        }
        link = body.u16NextIndex;
    }
}

}  // namespace

BOOLEAN T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pSpace, GROUP_HEADER* pHeader,
                                                       U16 u16Target) {
    std::vector<bool> merged(MAX_WAYPOINTS, false);
    return bDoMerge(pSpace, pHeader, u16Target, 0, merged);
}

BOOLEAN T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pSpace, GROUP_HEADER* pHeader,
                                                     U16 u16Target) {
    vLock();
    // Bodies take many links in one merge: each is written once at the end.
    T_NAV_NVRAM_vHoldGroupSlots(TRUE);
    const BOOLEAN ok = T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(pSpace, pHeader, u16Target);
    T_NAV_NVRAM_vHoldGroupSlots(FALSE);
    vUnlock();
    return ok;
}

void T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(U16 u16Group, NAV_DATA_SPACE* pSpace) {
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    if (u16Group == NAV_NO_INDEX || u16Group != root || !pSpace || !T_NAV_pGetWaypointEX(pSpace, 0)) return;
    vLock();
    T_NAV_NVRAM_vHoldGroupSlots(TRUE);
    std::vector<U32> marks(kMarks, 0);
    std::vector<bool> walked(MAX_WAYPOINTS, false);
    vMarkReached(pSpace, u16Group, marks, walked, 0);
    // Space slots copied so far, so route points name the copies.
    std::vector<U16> local(MAX_WAYPOINTS, NAV_NO_INDEX);
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const WAYPOINT* w = T_NAV_pGetWaypointEX(pSpace, i);
        if (marks[i] || !w || (w->u8Status != WPT_STATUS_WAYPOINT && w->u8Status != WPT_STATUS_MOB)) continue;
        WAYPOINT copy = *w;
        copy.u8Status = w->u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
        const U16 slot = T_NAV_nAddWaypoint(&copy, TRUE);
        if (slot == NAV_NO_INDEX) continue;
        local[i] = slot;
        T_NAV_GROUP_DATA_bAddLink(root, slot);
    }
    for (U16 i = 0; i < MAX_ROUTES; i++) {
        const ROUTE* r = T_NAV_pGetRouteEX(pSpace, i);
        if (!r || marks[MAX_WAYPOINTS + i] || r->nCount < 1 || r->nCount > MAX_ROUTE_POINTS ||
            r->u32DateTime == 0)
            continue;
        ROUTE copy = *r;
        // The points name slots of the space: each becomes the store's slot of that waypoint.
        ROUTE points;
        memset(&points, 0, sizeof points);
        U32 n = 0;
        for (U32 p = 0; p < r->nCount; p++) {
            const U16 sp = r->anWaypoint[p];
            U16 slot = sp < MAX_WAYPOINTS ? local[sp] : NAV_NO_INDEX;
            const WAYPOINT* w = T_NAV_pGetWaypointEX(pSpace, sp);
            if (slot == NAV_NO_INDEX && w &&
                (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_MOB))
                slot = local[sp] = u16LocalWaypoint(w, true);
            if (slot != NAV_NO_INDEX) points.anWaypoint[n++] = slot;
        }
        if (n == 0) continue;
        memcpy(copy.anWaypoint, points.anWaypoint, sizeof copy.anWaypoint);
        copy.nCount = n;
        const U16 index = T_NAV_nAddRoute(&copy);
        T_NAV_GROUP_DATA_bAddLink(root, index == NAV_NO_INDEX ? NAV_NO_INDEX : (U16)(NAV_LINK_ROUTE | index));
        if (index != NAV_NO_INDEX) T_NAV_bSaveRoute(index, &copy, FALSE);
    }
    T_NAV_NVRAM_vHoldGroupSlots(FALSE);
    vUnlock();
}
