// Group slots: headers and bodies of the group tree live in slots of the waypoint table. Their
// allocation by zone, reads and writes by link, the content searches made before linking, and the
// same over navigation data spaces and the import buffer.

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/model.h"
#include "texts/u_text_nav.h"

using namespace twr;

namespace twr {

// A null pSpace selects the live store; otherwise the tables belong to the given space. Counts are
// clamped to the fixed maxima, so a space claiming 5000 waypoints is walked only up to
// MAX_WAYPOINTS. bStore tells the helpers whether a write must also reach NVRAM and the hash
// table.
Tables tablesOf(const NAV_DATA_SPACE* pSpace) {
    if (!pSpace) return {s_Waypoint, s_Route, s_TrackHeader, MAX_WAYPOINTS, MAX_ROUTES, MAX_TRACKS, true};
    // A missing table gets count 0, so an index test against the count also keeps callers from
    // touching its null pointer.
    auto fit = [](const void* p, U32 n, U32 max) { return p ? (n < max ? n : max) : 0; };
    return {pSpace->pWaypoint,
            pSpace->pRoute,
            pSpace->pTrackHeader,
            fit(pSpace->pWaypoint, pSpace->u16WaypointCount, MAX_WAYPOINTS),
            fit(pSpace->pRoute, pSpace->u16RouteCount, MAX_ROUTES),
            fit(pSpace->pTrackHeader, pSpace->u16TrackCount, MAX_TRACKS),
            false};
}

// The caller gets a copy: changing it does not alter the table until it is written back. On false,
// pOut is left as it was.
bool bHeaderIn(const Tables& t, U16 link, GROUP_HEADER* pOut) {
    const U16 slot = u16GroupLinkSlot(link);
    if (u8StatusIn(t, slot) != WPT_STATUS_GROUP_HEADER) return false;
    memcpy(pOut, &t.pWaypoint[slot], sizeof *pOut);
    return true;
}

bool bBodyIn(const Tables& t, U16 link, GROUP_BODY* pOut) {
    const U16 slot = u16GroupLinkSlot(link);
    if (u8StatusIn(t, slot) != WPT_STATUS_GROUP_BODY) return false;
    memcpy(pOut, &t.pWaypoint[slot], sizeof *pOut);
    return true;
}

// The record is copied first because the NVRAM save and the hash both read the slot itself. A data
// space gets only the copy. pRecord must provide sizeof(WAYPOINT) bytes, and a slot past the table
// is ignored without notice.
void vPutSlot(const Tables& t, U16 slot, const void* pRecord) {
    if (slot >= t.u32Waypoints) return;
    memcpy(&t.pWaypoint[slot], pRecord, sizeof(WAYPOINT));
    if (!t.bStore) return;
    T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[slot], slot, FALSE);
    vUpdateHash(slot);
}

void vHomeName(char acName[NAV_WAYPOINT_NAME_SIZE]) {
    memset(acName, 0, NAV_WAYPOINT_NAME_SIZE);
    const char* home = Home[nCurrentLanguage()];
    // Wide texts end with two zero bytes at a character boundary.
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // In a wide language the bytes 41 00 42 00 00 00 give n = 0, 2, 4 and stop there, so four
    // bytes are copied. Testing single bytes would end at the zero half of the first character.
    U32 n = 0;
    while (n < NAV_WAYPOINT_NAME_SIZE && (wide ? home[n] || home[n + 1] : home[n])) n += wide ? 2 : 1;
    // A text that fills the whole field leaves no terminator, so readers must bound the name by
    // NAV_WAYPOINT_NAME_SIZE.
    memcpy(acName, home, n);
}

// The root is recognised by having no parent and carrying the Home text of the current language,
// so the answer depends on the language setting.
bool bIsRootHeader(const GROUP_HEADER& h) {
    if (h.u8Status != WPT_STATUS_GROUP_HEADER || h.u16ParentIndex != NAV_NO_INDEX) return false;
    char home[NAV_WAYPOINT_NAME_SIZE];
    vHomeName(home);
    return s32CompareNames(h.sName, home, NAV_WAYPOINT_NAME_SIZE) == 0;
}

}  // namespace twr

namespace {

constexpr U16 kTopSlot = MAX_WAYPOINTS - 1;

bool bFree(S32 slot) {
    return s_Waypoint[slot].u8Status == WPT_STATUS_FREE;
}

bool bGroupSlot(const Tables& t, U16 slot) {
    return bIsGroupStatus(u8StatusIn(t, slot));
}

// Both ends are included, and the first free slot met on the way down wins. The result -1 means
// none.
S32 s32FreeDown(S32 from, S32 lowest) {
    for (S32 i = from; i >= lowest && i >= 0; i--)
        if (bFree(i)) return i;
    return -1;
}

S32 s32FreeUp(S32 from, S32 highest) {
    for (S32 i = from; i <= highest && i < MAX_WAYPOINTS; i++)
        if (bFree(i)) return i;
    return -1;
}

// The message is cut to the 64-byte buffer when the reason is long.
void vNote(const char* pcReason) {
    char strError[64];
    snprintf(strError, sizeof strError, "Set Group Slot ERR: %s", pcReason);
    T_NAV_GROUP_MANAGER_vSetNavUIRawNoteWithTimeout(strError, 2);
}

bool bSameWaypoint(const Tables& t, U16 item, const WAYPOINT& w) {
    // The link itself serves as the index, so its kind and range must be checked before the status
    // is read.
    if (!NAV_bIsWaypointLink(item) || item >= t.u32Waypoints) return false;
    if (!bIsWaypointStatus(t.pWaypoint[item].u8Status)) return false;
    // Widening takes only a slot number and acts on the store, so it is left out for other tables.
    // It must precede the comparison, which reads the name.
    if (t.bStore) vWidenWaypointName(item);
    return T_NAV_bWaypointCompare(&t.pWaypoint[item], &w);
}

bool bSameGroup(const Tables& t, U16 item, const GROUP_HEADER& g) {
    GROUP_HEADER h;
    if (!bHeaderIn(t, item, &h)) return false;
    return T_NAV_bGroupCompare(&h, &g);
}

bool bSameRoute(U16 item, const ROUTE& r) {
    if (!NAV_bIsRouteLink(item)) return false;
    return T_NAV_bCompareRoutes(T_NAV_pGetRoute(NAV_u16RouteIndex(item)), &r);
}

bool bSameTrack(U16 item, const TRACK_HEADER& h) {
    // Only a track link of this unit has its header looked up here; another unit's track never
    // matches.
    if (!NAV_bIsLocalTrackLink(item, T_NAV_GROUP_DATA_u16Getu7UnitID())) return false;
    return T_NAV_DATA_bTrackHeaderCompare(T_NAV_pGetTrackHeader(NAV_u16TrackIndex(item)), &h);
}

// Walks a store chain from `first` (0xCFFF is slot 2999) until none or, when bPart, 0xCFFF after
// the first body; calls f(body) until it answers true. A link that names no body, a body linked
// to itself and more bodies than the table holds (a loop) end the walk. True when f answered true.
template <class F>
bool bAnyBody(U16 first, bool bPart, F f) {
    const Tables t = tablesOf(nullptr);
    U16 link = first;
    // The counter bounds loops of several bodies, such as A to B to A, which the self-link test
    // below cannot see.
    for (U32 n = 0; n < MAX_WAYPOINTS && link != NAV_NO_INDEX; n++) {
        // The locked part starts at this link, so it is accepted as the first body. Met later, it
        // marks the end of the part being searched.
        if (bPart && n > 0 && link == NAV_LINK_ROOT_LOCKED_BODY) return false;
        GROUP_BODY b;
        if (!bBodyIn(t, link, &b)) return false;
        if (f(b)) return true;
        if (b.u16NextIndex == link) return false;
        link = b.u16NextIndex;
    }
    return false;
}

// The first body of a group's chain (any group slot: a body link starts at itself).
U16 u16ChainStart(U16 u16Group) {
    const U16 slot = u16GroupLinkSlot(u16Group);
    if (slot == NAV_NO_INDEX || !bIsGroupStatus(u8Status(slot))) return NAV_NO_INDEX;
    // The link is returned rather than the slot, because bAnyBody converts links itself.
    if (u8Status(slot) == WPT_STATUS_GROUP_BODY) return u16Group;
    GROUP_HEADER h;
    memcpy(&h, &s_Waypoint[slot], sizeof h);
    return h.u16FirstBodyIndex;
}

}  // namespace

namespace {

// A slot of the zone by the separator; -1 when none.
S32 s32GroupSlotInZone(bool bNotShared) {
    // Shared slots are taken upwards from 0 and not shared ones downwards from the top, with the
    // separator S between them. With S = 1500 and slots 0 to 9 in use, a shared request gets 10.
    // With S = 0 a shared request can only reach slot 0, which is S, and so gets -1.
    const S32 S = s_nSeperateWaypointIndex;
    // When both marks are set and the separator touches either bound, the zones are reported full
    // without a search.
    if (S != 0 && s_nMinLockWaypointIndex != 0 &&
        (S == s_nMaxShareWaypointIndex || S == s_nMinLockWaypointIndex))
        return -1;
    const S32 slot = bNotShared ? s32FreeDown(kTopSlot, S) : s32FreeUp(0, S);
    // The searches include S, but S itself is never handed out.
    return slot == S ? -1 : slot;
}

}  // namespace

U16 T_NAV_nAllocGroupSlot(BOOLEAN bNotShared) {
    // The result is a link to a zeroed, reserved slot. The caller still has to write a header or
    // body through T_NAV_bSetGroupSlot, which is also what saves it to NVRAM.
    S32 slot = -1;
    if (!s_bDisableShareLockSeperator) {
        // A separator lying on a bound may come from stale statistics, so they are refreshed
        // before the first search.
        if (s_nSeperateWaypointIndex == s_nMaxShareWaypointIndex ||
            s_nSeperateWaypointIndex == s_nMinLockWaypointIndex)
            T_NAV_TWR_vStatisticWaypointStore(FALSE);
        slot = s32GroupSlotInZone(bNotShared);
        if (slot < 0) {
            // Adds leave the bounds as the last statistics found them, so a zone can look full
            // while it has room: recompute once and try again.
            T_NAV_TWR_vStatisticWaypointStore(FALSE);
            slot = s32GroupSlotInZone(bNotShared);
        }
        if (slot < 0) return NAV_NO_INDEX;
    } else {
        slot = bNotShared ? s32FreeDown(kTopSlot, 0) : s32FreeUp(0, kTopSlot);
        // Slot 0, the top slot and -1 all count as no slot here, and the search does not continue
        // past them.
        if (slot < 1 || slot > MAX_WAYPOINTS - 2) return NAV_NO_INDEX;
    }
    memset(&s_Waypoint[slot], 0, sizeof(WAYPOINT));
    // The reserved status keeps the slot from being found free again before its record is written.
    // The zeroing above also clears the not-shared flag, so that has to come with the record.
    s_Waypoint[slot].u8Status = WPT_STATUS_GROUP_ALLOCATED;
    s_WaypointHashTable[slot] = 0;
    if (bNotShared) {
        // Zero means that no locked slot is known yet, so the first one always sets the bound.
        if (s_nMinLockWaypointIndex == 0 || slot < s_nMinLockWaypointIndex) s_nMinLockWaypointIndex = slot;
    } else {
        if (s_nMaxUsedWaypointIndex < slot) s_nMaxUsedWaypointIndex = slot;
        if (s_nMaxShareWaypointIndex < slot) s_nMaxShareWaypointIndex = slot;
    }
    if (!s_bDisableShareLockSeperator)
        s_nSeperateWaypointIndex = s_nSeperateWaypointIndex != 0 && s_nMinLockWaypointIndex != 0
                                       ? (s_nMinLockWaypointIndex + s_nMaxShareWaypointIndex) / 2
                                       : s_nMaxShareWaypointIndex;
    return (U16)(NAV_LINK_GROUP | slot);
}

void T_NAV_vFreeGroupSlot(U16 u16Link) {
    const U16 slot = u16GroupLinkSlot(u16Link);
    // A stale link to a slot now holding a waypoint must not erase it. Links from other bodies or
    // headers to this slot are not touched, so the caller has to remove them.
    if (slot == NAV_NO_INDEX || !bIsGroupStatus(u8Status(slot))) return;
    memset(&s_Waypoint[slot], 0, sizeof(WAYPOINT));
    s_WaypointHashTable[slot] = 0;
    // The bound drops by one slot only. With a bound of 120, freeing slot 119 makes it 119 even
    // when slot 118 is free too, so users of the bound must still check each status.
    if (s_nMaxUsedWaypointIndex == slot + 1) s_nMaxUsedWaypointIndex = slot;
    T_NAV_NVRAM_vDeleteWaypoint(slot, TRUE);
}

GROUP_SLOT* T_NAV_pGetGroupSlot(U16 u16Link) {
    const U16 slot = u16GroupLinkSlot(u16Link);
    if (slot == NAV_NO_INDEX || !bIsGroupStatus(u8Status(slot))) return nullptr;
    vWidenWaypointName(slot);
    // This points into the store itself. Writing through it updates neither the hash nor NVRAM;
    // T_NAV_bSetGroupSlot does both.
    return reinterpret_cast<GROUP_SLOT*>(&s_Waypoint[slot]);
}

// The slot's present content is not checked before it is overwritten, so the caller must own the
// slot.
BOOLEAN T_NAV_bSetGroupSlot(U16 u16Link, const GROUP_SLOT* pSlot) {
    if (!pSlot) return FALSE;
    // The link of the locked root body has 0xFFF in its low bits, which would fail the range test
    // below, so it is mapped to the top slot beforehand.
    U16 slot = MAX_WAYPOINTS - 1;
    if (u16Link != NAV_LINK_ROOT_LOCKED_BODY) {
        if ((u16Link & 0xC000) != 0xC000 || (u16Link & 0x0FFF) >= MAX_WAYPOINTS) {
            vNote("SLOT INDEX INVALID !!!");
            return FALSE;
        }
        slot = u16Link & 0x3FFF;
        // The first test looks at 12 bits, this one at 14. Link 0xD005 passes the first as 5 but
        // becomes 0x1005, or 4101, and is refused here.
        if (slot >= MAX_WAYPOINTS) return FALSE;
    }
    const U8 status = pSlot->body.u8Status;
    if (status != WPT_STATUS_GROUP_HEADER && status != WPT_STATUS_GROUP_BODY) return FALSE;
    // A header's depth and a body's next link share the second half-word.
    if (u16GroupLinkSlot(pSlot->body.u16NextIndex) == slot) {
        vNote("SLOT LINK ITSELF !!!");
        return FALSE;
    }
    vLock();
    vPutSlot(tablesOf(nullptr), slot, pSlot);
    vUnlock();
    return TRUE;
}

BOOLEAN T_NAV_bIsNotSharedLink(U16 u16Link) {
    return T_NAV_bIsNotSharedLinkEX(nullptr, u16Link);
}

BOOLEAN T_NAV_bGroupCompare(const GROUP_HEADER_V1* pA, const GROUP_HEADER_V1* pB) {
    U8 a, b;
    memcpy(&a, pA, 1);
    memcpy(&b, pB, 1);
    // Parent and first body are not compared, so groups with different members can still count as
    // equal.
    return a == b && pA->u8Icon == pB->u8Icon && pA->u16Depth == pB->u16Depth &&
           pA->u32DateTime == pB->u32DateTime &&
           s32CompareNames(pA->sName, pB->sName, NAV_WAYPOINT_NAME_SIZE) == 0;
}

// eStyle decides how pRecord is cast, so the two must agree. The walk covers the whole chain, and
// the result is the link of the first match.
U16 T_NAV_u16FindInGroup(COMPARE_STYLE eStyle, const void* pRecord, U16 u16Group) {
    if (!pRecord) return NAV_NO_INDEX;
    const Tables t = tablesOf(nullptr);
    U16 found = NAV_NO_INDEX;
    bAnyBody(u16ChainStart(u16Group), false, [&](const GROUP_BODY& b) {
        for (U16 item : b.u16Item) {
            bool match = false;
            switch (eStyle) {
                case FIND_WAYPOINT_IN_GROUP:
                    match = bSameWaypoint(t, item, *static_cast<const WAYPOINT*>(pRecord));
                    break;
                case FIND_GROUPHEADER_IN_GROUP:
                    match = bSameGroup(t, item, *static_cast<const GROUP_HEADER*>(pRecord));
                    break;
                case FIND_ROUTE_IN_GROUP:
                    match = bSameRoute(item, *static_cast<const ROUTE*>(pRecord));
                    break;
                case FIND_TRACK_IN_GROUP:
                    match = bSameTrack(item, *static_cast<const TRACK_HEADER*>(pRecord));
                    break;
            }
            if (match) {
                found = item;
                return true;
            }
        }
        return false;
    });
    return found;
}

BOOLEAN T_NAV_bFindRouteInGroup(const ROUTE* pRoute, const NAV_DATA_SPACE* pSpace, U16 u16Group) {
    if (!pRoute) return FALSE;
    // The group is looked up in the store even when pSpace is given; pSpace only goes to the route
    // comparison.
    return bAnyBody(u16ChainStart(u16Group), false, [&](const GROUP_BODY& b) {
        for (U16 item : b.u16Item)
            if (NAV_bIsRouteLink(item) &&
                T_NAV_bCompareRoutesEX(T_NAV_pGetRoute(NAV_u16RouteIndex(item)), pRoute, pSpace))
                return true;
        return false;
    });
}

BOOLEAN T_NAV_bHasSameContentLinkInTargetGroup(U16 u16Group, U16 u16Link) {
    const Tables t = tablesOf(nullptr);
    GROUP_HEADER g;
    if (!NAV_bIsGroupLink(u16Group) || !bHeaderIn(t, u16Group, &g)) return FALSE;
    // The root group keeps shared and not shared items in separate parts of its chain, and only
    // the part the link would belong to is searched. The link itself is not excluded from that
    // search.
    const bool lockedPart = u16Group == T_NAV_GROUP_DATA_nGetRootGroup() && T_NAV_bIsNotSharedLink(u16Link);
    const U16 first = lockedPart ? NAV_LINK_ROOT_LOCKED_BODY : g.u16FirstBodyIndex;
    // The content the item has, by its kind.
    WAYPOINT w;
    GROUP_HEADER h;
    ROUTE r;
    TRACK_HEADER th;
    // The kind stays -1 for a link that matches none of the cases, and the answer is then FALSE.
    int kind = -1;
    if (NAV_bIsWaypointLink(u16Link)) {
        // The name is widened before the copy, since bSameWaypoint widens each candidate as well
        // and both sides need the same form.
        vWidenWaypointName(u16Link);
        w = s_Waypoint[u16Link];
        kind = FIND_WAYPOINT_IN_GROUP;
    } else if (bHeaderIn(t, u16Link, &h)) {
        kind = FIND_GROUPHEADER_IN_GROUP;
    } else if (NAV_bIsRouteLink(u16Link)) {
        r = *T_NAV_pGetRoute(NAV_u16RouteIndex(u16Link));
        kind = FIND_ROUTE_IN_GROUP;
    } else if (NAV_bIsLocalTrackLink(u16Link, T_NAV_GROUP_DATA_u16Getu7UnitID())) {
        th = *T_NAV_pGetTrackHeader(NAV_u16TrackIndex(u16Link));
        kind = FIND_TRACK_IN_GROUP;
    }
    if (kind < 0) return FALSE;
    return bAnyBody(first, true, [&](const GROUP_BODY& b) {
        for (U16 item : b.u16Item) {
            if ((kind == FIND_WAYPOINT_IN_GROUP && bSameWaypoint(t, item, w)) ||
                (kind == FIND_GROUPHEADER_IN_GROUP && bSameGroup(t, item, h)) ||
                (kind == FIND_ROUTE_IN_GROUP && bSameRoute(item, r)) ||
                (kind == FIND_TRACK_IN_GROUP && bSameTrack(item, th)))
                return true;
        }
        return false;
    });
}

BOOLEAN T_NAV_bHasSameContentLinkInTargetRoute(U16 u16Route, U16 u16Waypoint) {
    if (!NAV_bIsRouteLink(u16Route) || !NAV_bIsWaypointLink(u16Waypoint)) return FALSE;
    const ROUTE* r = T_NAV_pGetRoute(NAV_u16RouteIndex(u16Route));
    const U32 n = u32RoutePoints(*r);
    if (n == 0) return FALSE;
    // Only the last point is compared, which finds a repeat directly after itself. For a route A,
    // B, C, adding C is reported but adding B is not.
    const U16 last = r->anWaypoint[n - 1];
    if (!NAV_bIsWaypointLink(last)) return FALSE;
    return T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(last), T_NAV_pGetWaypoint(u16Waypoint));
}

S32 T_NAV_TWR_nGetGroupVisibleCount(void) {
    S32 n = 0;
    vLock();
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) n += u8Status(i) == WPT_STATUS_GROUP_HEADER;
    vUnlock();
    return n;
}

S32 T_NAV_TWR_nGetGroupTotalCount(void) {
    S32 n = 0;
    vLock();
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        n += u8Status(i) == WPT_STATUS_GROUP_HEADER || u8Status(i) == WPT_STATUS_GROUP_BODY;
    vUnlock();
    return n;
}

// ---- Data spaces ----------------------------------------------------------------------------

U16 T_NAV_nAllocGroupSlotEX(NAV_DATA_SPACE* pSpace, BOOLEAN bNotShared) {
    if (!pSpace) return T_NAV_nAllocGroupSlot(bNotShared);
    const Tables t = tablesOf(pSpace);
    // A data space has no zones: the first free slot is taken whatever bNotShared says.
    for (U16 i = 0; i < t.u32Waypoints; i++) {
        if (t.pWaypoint[i].u8Status != WPT_STATUS_FREE) continue;
        memset(&t.pWaypoint[i], 0, sizeof(WAYPOINT));
        t.pWaypoint[i].u8Status = WPT_STATUS_GROUP_ALLOCATED;
        return (U16)(NAV_LINK_GROUP | i);
    }
    // A full space is scanned for garbage, but this call still fails; only a later call can use
    // slots the scan frees.
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(pSpace, T_NAV_GROUP_DATA_nGetRootGroup());
    return NAV_NO_INDEX;
}

void T_NAV_vFreeGroupSlotEX(NAV_DATA_SPACE* pSpace, U16 u16Link) {
    if (!pSpace) return T_NAV_vFreeGroupSlot(u16Link);
    const Tables t = tablesOf(pSpace);
    if (!NAV_bIsGroupLink(u16Link)) return;
    const U16 slot = NAV_u16GroupSlot(u16Link);
    // A data space has no hash or NVRAM copy to update, so clearing the slot is enough.
    if (bGroupSlot(t, slot)) memset(&t.pWaypoint[slot], 0, sizeof(WAYPOINT));
}

GROUP_SLOT* T_NAV_pGetGroupSlotEX(const NAV_DATA_SPACE* pSpace, U16 u16Link) {
    if (!pSpace) return T_NAV_pGetGroupSlot(u16Link);
    const Tables t = tablesOf(pSpace);
    const U16 slot = u16GroupLinkSlot(u16Link);
    if (slot == NAV_NO_INDEX || !bGroupSlot(t, slot)) return nullptr;
    return reinterpret_cast<GROUP_SLOT*>(&t.pWaypoint[slot]);
}

BOOLEAN T_NAV_bSetGroupSlotEX(NAV_DATA_SPACE* pSpace, U16 u16Link, const GROUP_SLOT* pSlot) {
    if (!pSpace) return T_NAV_bSetGroupSlot(u16Link, pSlot);
    const Tables t = tablesOf(pSpace);
    const U16 slot = u16GroupLinkSlot(u16Link);
    if (!pSlot || slot >= t.u32Waypoints) return FALSE;
    const U8 status = pSlot->body.u8Status;
    // Unlike the store version, a refusal here raises no note on the screen.
    if (status != WPT_STATUS_GROUP_HEADER && status != WPT_STATUS_GROUP_BODY) return FALSE;
    vPutSlot(t, slot, pSlot);
    return TRUE;
}

BOOLEAN T_NAV_bIsNotSharedLinkEX(const NAV_DATA_SPACE* pSpace, U16 u16Link) {
    const Tables t = tablesOf(pSpace);
    U16 slot = NAV_NO_INDEX;
    if (NAV_bIsGroupLink(u16Link))
        slot = NAV_u16GroupSlot(u16Link);
    else if (NAV_bIsWaypointLink(u16Link))
        slot = u16Link;
    // Groups occupy waypoint slots, so the same flag serves both kinds. A slot outside the table
    // counts as shared.
    if (slot != NAV_NO_INDEX) return slot < t.u32Waypoints && t.pWaypoint[slot].bWpNotShared;
    if (NAV_bIsRouteLink(u16Link)) {
        const U16 i = NAV_u16RouteIndex(u16Link);
        return i < t.u32Routes && t.pRoute[i].bRtNotShared;
    }
    // Tracks and other links have no flag read here and count as shared.
    return FALSE;
}

GROUP_HEADER* T_NAV_pGetRootGroupSlotEX(const NAV_DATA_SPACE* pSpace) {
    // A null space yields NAV_NO_INDEX, so pSpace is not dereferenced below.
    const U16 link = T_NAV_vGetRootGroupIDEx(pSpace);
    return link == NAV_NO_INDEX ? nullptr
                                : reinterpret_cast<GROUP_HEADER*>(&pSpace->pWaypoint[link & 0x3FFF]);
}

U16 T_NAV_vGetRootGroupIDEx(const NAV_DATA_SPACE* pSpace) {
    // Null does not stand for the store here, unlike in the other functions that take a space.
    if (!pSpace) return NAV_NO_INDEX;
    const Tables t = tablesOf(pSpace);
    for (U16 i = 0; i < t.u32Waypoints; i++) {
        GROUP_HEADER h;
        memcpy(&h, &t.pWaypoint[i], sizeof h);
        if (bIsRootHeader(h)) return (U16)(NAV_LINK_GROUP | i);
    }
    return NAV_NO_INDEX;
}

GROUP_SLOT* T_NAV_pGetGroupSlotFromMMC(U16 u16Link) {
    if (!s_pWaypoint_MMC) return nullptr;
    S32 slot = -1;
    if (u16Link == NAV_LINK_ROOT_LOCKED_BODY)
        slot = s_nMaxUsedWaypointIndex_MMC;
    else if (NAV_bIsGroupLink(u16Link))
        slot = NAV_u16GroupSlot(u16Link);
    // The buffer has 3000 slots, whatever the fill index says.
    if (slot < 0 || slot >= MAX_WAYPOINTS || !bIsGroupStatus(s_pWaypoint_MMC[slot].u8Status)) return nullptr;
    return reinterpret_cast<GROUP_SLOT*>(&s_pWaypoint_MMC[slot]);
}

GROUP_HEADER* T_NAV_pGetRootSlotFromMMC(void) {
    if (!s_pWaypoint_MMC) return nullptr;
    // The whole buffer is searched regardless of the fill index, and the first root header found
    // wins.
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        GROUP_HEADER h;
        memcpy(&h, &s_pWaypoint_MMC[i], sizeof h);
        if (bIsRootHeader(h)) return reinterpret_cast<GROUP_HEADER*>(&s_pWaypoint_MMC[i]);
    }
    return nullptr;
}
