// Group link operations: filing links into groups and routes and taking them out again, in the
// store and in navigation data spaces. A new body is written before the body or header that
// names it, so a process ending between two writes leaves an unreached body (collected at the
// next start), never a link to a slot without its file.

#include <string.h>

#include <bitset>

#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_data_internal.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_twr.h"

using namespace twr;
using namespace grp;

namespace {

// The part of the group a link goes to or comes from; false when the group has no header.
bool bPartOf(const NAV_DATA_SPACE* pSpace, U16 u16Group, bool bLocked, Part* p) {
    if (!NAV_bIsGroupLink(u16Group) || !bHeaderIn(tablesOf(pSpace), u16Group, &p->header)) return false;
    p->u16Group = u16Group;
    p->bRoot = u16Group == s_IdRootGroup;
    p->bLocked = p->bRoot && bLocked;
    vWalkPart(pSpace, p);
    return true;
}

// Where a link lies in a part: the body's position in the part and the entry; false when absent.
bool bFind(const Tables& t, const Part& p, U16 u16Link, size_t* pBody, U32* pEntry) {
    for (size_t k = 0; k < p.bodies.size(); k++) {
        GROUP_BODY b;
        bBodyIn(t, p.bodies[k], &b);
        for (U32 e = 0; e < NAV_GROUP_BODY_ITEMS; e++)
            if (b.u16Item[e] == u16Link) {
                *pBody = k;
                *pEntry = e;
                return true;
            }
    }
    return false;
}

// The zone new bodies of the part take: the last body's, or the group's when it has none.
bool bPartZone(const Tables& t, const Part& p) {
    if (p.bLocked) return true;
    GROUP_BODY b;
    if (!p.bodies.empty() && bBodyIn(t, p.bodies.back(), &b)) return b.bWpNotShared;
    return p.header.bWpNotShared;
}

// The next link a new last body of the part takes.
U16 u16PartEnd(const Part& p) {
    return p.bRoot && !p.bLocked ? NAV_LINK_ROOT_LOCKED_BODY : NAV_NO_INDEX;
}

// Links the written body `added` at the end of the part (after its last body, or as the header's
// first body when the part is empty).
void vAppendBody(NAV_DATA_SPACE* pSpace, Part* p, U16 added) {
    const Tables t = tablesOf(pSpace);
    if (p->bodies.empty()) {
        GROUP_SLOT h;
        memcpy(&h, &p->header, sizeof h);
        h.header.u16FirstBodyIndex = added;
        T_NAV_bSetGroupSlotEX(pSpace, p->u16Group, &h);
        p->header = h.header;
    } else {
        GROUP_SLOT last;
        bBodyIn(t, p->bodies.back(), &last.body);
        last.body.u16NextIndex = added;
        T_NAV_bSetGroupSlotEX(pSpace, p->bodies.back(), &last);
    }
    p->bodies.push_back(added);
}

// A new body holding the links, written and appended to the part; false when no slot was free
// or the root's locked part has no first body to append to.
bool bNewBody(NAV_DATA_SPACE* pSpace, Part* p, const U16* pLinks, U32 n) {
    if (p->bLocked && p->bodies.empty()) return false;
    const bool locked = bPartZone(tablesOf(pSpace), *p);
    const U16 link = T_NAV_nAllocGroupSlotEX(pSpace, locked);
    if (link == NAV_NO_INDEX) return false;
    GROUP_SLOT b = newBody(locked, u16PartEnd(*p));
    for (U32 i = 0; i < n && i < NAV_GROUP_BODY_ITEMS; i++) b.body.u16Item[i] = pLinks[i];
    T_NAV_bSetGroupSlotEX(pSpace, link, &b);
    vAppendBody(pSpace, p, link);
    return true;
}

// Files one link into the part: in its first blank, or in a new body. The link must not be in it.
bool bFileLink(NAV_DATA_SPACE* pSpace, Part* p, U16 u16Link) {
    const Tables t = tablesOf(pSpace);
    for (U16 body : p->bodies) {
        GROUP_SLOT b;
        bBodyIn(t, body, &b.body);
        for (U16& item : b.body.u16Item)
            if (item == NAV_NO_INDEX) {
                item = u16Link;
                return T_NAV_bSetGroupSlotEX(pSpace, body, &b);
            }
    }
    return bNewBody(pSpace, p, &u16Link, 1);
}

// True when `group` is `ancestor` or lies below it (by parent links, as far as they go).
bool bIsBelow(const Tables& t, U16 group, U16 ancestor) {
    for (U32 n = 0; n < MAX_WAYPOINTS && group != NAV_NO_INDEX; n++) {
        if (group == ancestor) return true;
        GROUP_HEADER h;
        if (!bHeaderIn(t, group, &h)) return false;
        group = h.u16ParentIndex;
    }
    return false;
}

void vSetParent(U16 u16Group, U16 u16Parent) {
    GROUP_SLOT h;
    if (!bHeaderIn(tablesOf(nullptr), u16Group, &h.header) || h.header.u16ParentIndex == u16Parent) return;
    h.header.u16ParentIndex = u16Parent;
    T_NAV_bSetGroupSlot(u16Group, &h);
}

// Removes the first occurrence from the part; an emptied body leaves the chain unless it is the
// locked body 0xCFFF or (bKeepLast) the last shared body linking it. True when removed.
bool bUnfile(NAV_DATA_SPACE* pSpace, Part* p, U16 u16Link, bool bKeepLast = true) {
    const Tables t = tablesOf(pSpace);
    size_t k;
    U32 e;
    if (!bFind(t, *p, u16Link, &k, &e)) return false;
    const U16 body = p->bodies[k];
    GROUP_SLOT b;
    bBodyIn(t, body, &b.body);
    b.body.u16Item[e] = NAV_NO_INDEX;
    bool blank = true;
    for (U16 item : b.body.u16Item) blank = blank && item == NAV_NO_INDEX;
    const U16 next = b.body.u16NextIndex;
    if (!blank || body == NAV_LINK_ROOT_LOCKED_BODY || (bKeepLast && next == NAV_LINK_ROOT_LOCKED_BODY))
        return T_NAV_bSetGroupSlotEX(pSpace, body, &b);
    if (k == 0) {
        GROUP_SLOT h;
        memcpy(&h, &p->header, sizeof h);
        h.header.u16FirstBodyIndex = next;
        T_NAV_bSetGroupSlotEX(pSpace, p->u16Group, &h);
    } else {
        GROUP_SLOT prev;
        bBodyIn(t, p->bodies[k - 1], &prev.body);
        prev.body.u16NextIndex = next;
        T_NAV_bSetGroupSlotEX(pSpace, p->bodies[k - 1], &prev);
    }
    T_NAV_vFreeGroupSlotEX(pSpace, body);
    return true;
}

// A group's whole chain from its first body through 0xCFFF to none, bounded against loops. False
// when f never answered true; *pBroken tells whether the chain ended at a loop or a next link
// that names no body (*pLast: the last good body, none when the first was bad).
template <class F>
bool bWholeChain(const NAV_DATA_SPACE* pSpace, U16 u16Group, F f, bool* pBroken = nullptr,
                 U16* pLast = nullptr) {
    const Tables t = tablesOf(pSpace);
    GROUP_HEADER h;
    if (pBroken) *pBroken = false;
    if (pLast) *pLast = NAV_NO_INDEX;
    if (!NAV_bIsGroupLink(u16Group) || !bHeaderIn(t, u16Group, &h)) return false;
    std::bitset<MAX_WAYPOINTS> seen;
    for (U16 link = h.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        GROUP_SLOT b;
        const U16 slot = u16GroupLinkSlot(link);
        if (slot >= seen.size() || !bBodyIn(t, link, &b.body) || seen[slot]) {
            if (pBroken) *pBroken = true;
            return false;
        }
        seen[slot] = true;
        if (pLast) *pLast = link;
        if (f(link, b)) return true;
        link = b.body.u16NextIndex;
    }
    return false;
}

// Ends a broken whole chain after its last good body: the root's shared part goes on with its
// locked part when the walk had not passed it yet. Written, so that no later walk meets the loop.
void vCutChain(NAV_DATA_SPACE* pSpace, U16 u16Group, U16 u16Last, bool bPassedLocked) {
    const Tables t = tablesOf(pSpace);
    GROUP_BODY locked;
    const U16 end = u16Group == s_IdRootGroup && !bPassedLocked && u16Last != NAV_LINK_ROOT_LOCKED_BODY &&
                            bBodyIn(t, NAV_LINK_ROOT_LOCKED_BODY, &locked)
                        ? NAV_LINK_ROOT_LOCKED_BODY
                        : NAV_NO_INDEX;
    GROUP_SLOT s;
    if (u16Last == NAV_NO_INDEX) {
        if (!bHeaderIn(t, u16Group, &s.header)) return;
        s.header.u16FirstBodyIndex = end;
        T_NAV_bSetGroupSlotEX(pSpace, u16Group, &s);
        return;
    }
    if (!bBodyIn(t, u16Last, &s.body)) return;
    s.body.u16NextIndex = end;
    T_NAV_bSetGroupSlotEX(pSpace, u16Last, &s);
}

bool bRouteIndex(U16 u16Route, U16* pIndex) {
    if (!NAV_bIsRouteLink(u16Route)) return false;
    *pIndex = NAV_u16RouteIndex(u16Route);
    return true;
}

// A copy of the waypoint in the route's zone when the zones differ; the slot to use.
U16 u16InRouteZone(const ROUTE& r, U16 u16Waypoint) {
    const WAYPOINT& w = s_Waypoint[u16Waypoint];
    if (w.bWpNotShared == r.bRtNotShared) return u16Waypoint;
    WAYPOINT copy = w;
    copy.bWpNotShared = r.bRtNotShared;
    return T_NAV_nAddWaypoint(&copy, TRUE);
}

bool bSameAsLast(const ROUTE& r, U16 u16Waypoint) {
    const U32 n = u32RoutePoints(r);
    if (n == 0 || !NAV_bIsWaypointLink(r.anWaypoint[n - 1])) return false;
    return T_NAV_bWaypointCompare(&s_Waypoint[r.anWaypoint[n - 1]], &s_Waypoint[u16Waypoint]);
}

}  // namespace

BOOLEAN T_NAV_GROUP_DATA_bIsValidGroupNavData(U16 nItemUid) {
    if (nItemUid == NAV_NO_INDEX) return FALSE;
    if (NAV_bIsWaypointLink(nItemUid)) {
        const WAYPOINT& w = s_Waypoint[nItemUid];
        return bIsWaypointStatus(w.u8Status) && w.u32DateTime != 0;
    }
    if (NAV_bIsGroupLink(nItemUid)) {
        const U8 status = u8Status(NAV_u16GroupSlot(nItemUid));
        return status == WPT_STATUS_GROUP_HEADER || status == WPT_STATUS_GROUP_BODY;
    }
    if (NAV_bIsRouteLink(nItemUid)) {
        const ROUTE& r = s_Route[NAV_u16RouteIndex(nItemUid)];
        return r.nCount <= MAX_ROUTE_POINTS && r.u32DateTime != 0;
    }
    if ((nItemUid & 0xC800) == NAV_LINK_TRACK && (nItemUid & 0x3F) < MAX_TRACKS) {
        if ((nItemUid & NAV_LINK_UNIT_MASK) != s_u7UnitID) return TRUE;
        const TRACK_HEADER& h = s_TrackHeader[NAV_u16TrackIndex(nItemUid)];
        return h.u32DateTime != 0 && (h.sName[0] != 0 || h.sName[1] != 0);
    }
    return FALSE;
}

BOOLEAN T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(const NAV_DATA_SPACE* pData, U16 groupBody) {
    if (groupBody == NAV_NO_INDEX) return TRUE;
    const Tables t = tablesOf(pData);
    const U16 slot = u16GroupLinkSlot(groupBody);
    if (slot == NAV_NO_INDEX) return FALSE;
    if (slot >= t.u32Waypoints) return groupBody == NAV_LINK_ROOT_LOCKED_BODY && !t.bStore;
    if (t.pWaypoint[slot].u8Status != WPT_STATUS_GROUP_BODY) return FALSE;
    for (S32 i = 0; i < s_iTotalGroupBodyCount; i++)
        if (s_u16GroupBodyArray[i] == groupBody) return FALSE;
    if (s_iTotalGroupBodyCount >= (S32)GROUP_VISITED_LIST_SIZE) return FALSE;
    s_u16GroupBodyArray[s_iTotalGroupBodyCount++] = groupBody;
    return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd) {
    return T_NAV_GROUP_DATA_u16AddLink(indexGroup, indexLinkToAdd) != NAV_NO_INDEX;
}

U16 T_NAV_GROUP_DATA_u16AddLink(U16 indexGroup, U16 indexLinkToAdd) {
    if (!NAV_bIsGroupLink(indexGroup)) {
        if (!NAV_bIsRouteLink(indexGroup)) return NAV_NO_INDEX;
        if (NAV_bIsWaypointLink(indexLinkToAdd) &&
            (u8Status(indexLinkToAdd) == WPT_STATUS_FREE || bIsGroupStatus(u8Status(indexLinkToAdd))))
            return NAV_NO_INDEX;
        return T_NAV_GROUP_DATA_u16RouteAddLink(indexGroup, indexLinkToAdd);
    }
    const Tables t = tablesOf(nullptr);
    if (!T_NAV_GROUP_DATA_bIsValidGroupNavData(indexLinkToAdd) || indexLinkToAdd == s_IdRootGroup ||
        T_NAV_bHasSameContentLinkInTargetGroup(indexGroup, indexLinkToAdd))
        return NAV_NO_INDEX;
    // A group into itself or into a group below it would cut its own subtree off the root.
    if (NAV_bIsGroupLink(indexLinkToAdd) && bIsBelow(t, indexGroup, indexLinkToAdd)) return NAV_NO_INDEX;
    vLock();
    GROUP_HEADER g;
    if (!bHeaderIn(t, indexGroup, &g)) {
        vUnlock();
        return NAV_NO_INDEX;
    }
    U16 link = indexLinkToAdd;
    const bool root = indexGroup == s_IdRootGroup;
    if (!root && !NAV_bIsLocalTrackLink(link, s_u7UnitID)) {
        link = T_NAV_GROUP_MANAGER_u16CopyContentForAddLink(g.bWpNotShared, indexGroup, indexLinkToAdd);
        if (NAV_bIsGroupLink(indexLinkToAdd) && link != indexLinkToAdd && link != NAV_NO_INDEX) {
            vUnlock();
            return link;
        }
        // Nothing filed: the item stays where the zones keep it.
        const bool trackLink = (link & 0xC800) == NAV_LINK_TRACK;
        if (link == NAV_NO_INDEX ||
            (!trackLink && (bool)T_NAV_bIsNotSharedLink(link) != (bool)g.bWpNotShared)) {
            vUnlock();
            return NAV_NO_INDEX;
        }
    }
    Part p;
    bPartOf(nullptr, indexGroup, T_NAV_bIsNotSharedLink(link), &p);
    size_t k;
    U32 e;
    bool ok = false;
    if (!bFind(t, p, link, &k, &e)) {
        // A loop met on the way is cut where it was found.
        if (p.bBroken) vCutPart(nullptr, p);
        ok = bFileLink(nullptr, &p, link);
    }
    if (ok && NAV_bIsGroupLink(link)) vSetParent(link, indexGroup);
    vUnlock();
    return ok ? link : NAV_NO_INDEX;
}

BOOLEAN T_NAV_GROUP_DATA_bAddLinks(U16 indexGroup, const U16* pLinksToAdd, U32 nLinksToAdd) {
    if (nLinksToAdd == 0 || !pLinksToAdd) return FALSE;
    if (!NAV_bIsGroupLink(indexGroup)) {
        if (!NAV_bIsRouteLink(indexGroup)) return FALSE;
        for (U32 i = 0; i < nLinksToAdd; i++)
            if (!T_NAV_GROUP_DATA_bRouteAddLink(indexGroup, pLinksToAdd[i])) return FALSE;
        return TRUE;
    }
    vLock();
    const Tables t = tablesOf(nullptr);
    Part p;
    if (!bPartOf(nullptr, indexGroup, T_NAV_bIsNotSharedLink(pLinksToAdd[0]), &p)) {
        vUnlock();
        return FALSE;
    }
    // A loop met on the way is cut where it was found.
    if (p.bBroken) vCutPart(nullptr, p);
    // What is left to file: links not in the part, each once.
    static std::bitset<0x10000> s_listed;
    s_listed.reset();
    for (U16 body : p.bodies) {
        GROUP_BODY b;
        bBodyIn(t, body, &b);
        for (U16 item : b.u16Item) s_listed[item] = true;
    }
    std::vector<U16> left;
    for (U32 i = 0; i < nLinksToAdd; i++) {
        const U16 l = pLinksToAdd[i];
        if (l == NAV_NO_INDEX || s_listed[l]) continue;
        s_listed[l] = true;
        left.push_back(l);
    }
    size_t next = 0;
    for (size_t k = 0; k < p.bodies.size() && next < left.size(); k++) {
        GROUP_SLOT b;
        bBodyIn(t, p.bodies[k], &b.body);
        bool changed = false;
        for (U16& item : b.body.u16Item)
            if (item == NAV_NO_INDEX && next < left.size()) {
                item = left[next++];
                changed = true;
            }
        if (changed) T_NAV_bSetGroupSlot(p.bodies[k], &b);
    }
    bool ok = true;
    // The rest in new bodies at the end of the part, the locked part of the root as any other.
    while (ok && next < left.size()) {
        const U32 n =
            (U32)(left.size() - next < NAV_GROUP_BODY_ITEMS ? left.size() - next : NAV_GROUP_BODY_ITEMS);
        ok = bNewBody(nullptr, &p, &left[next], n);
        next += n;
    }
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bAddLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToAdd) {
    if (!pData) return T_NAV_GROUP_DATA_bAddLink(indexGroup, indexLinkToAdd);
    if (!NAV_bIsGroupLink(indexGroup)) {
        if (!NAV_bIsRouteLink(indexGroup)) return FALSE;
        return T_NAV_GROUP_DATA_bRouteAddLinkEX(pData, indexGroup, indexLinkToAdd);
    }
    vLock();
    const Tables t = tablesOf(pData);
    Part p;
    bool ok = bPartOf(pData, indexGroup, T_NAV_bIsNotSharedLinkEX(pData, indexLinkToAdd), &p);
    size_t k;
    U32 e;
    if (ok && bFind(t, p, indexLinkToAdd, &k, &e)) ok = false;
    if (ok && p.bBroken) vCutPart(pData, p);
    if (ok) ok = bFileLink(pData, &p, indexLinkToAdd);
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLink(U16 indexRoute, U16 indexWaypointToAdd) {
    return T_NAV_GROUP_DATA_u16RouteAddLink(indexRoute, indexWaypointToAdd) != NAV_NO_INDEX;
}

U16 T_NAV_GROUP_DATA_u16RouteAddLink(U16 indexRoute, U16 indexWaypointToAdd) {
    U16 index;
    if (!NAV_bIsWaypointLink(indexWaypointToAdd) || !bRouteIndex(indexRoute, &index)) return NAV_NO_INDEX;
    vLock();
    U16 point = NAV_NO_INDEX;
    const ROUTE& r = s_Route[index];
    const WAYPOINT& w = s_Waypoint[indexWaypointToAdd];
    bool ok =
        bIsWaypointStatus(w.u8Status) && r.nCount < MAX_ROUTE_POINTS && !bSameAsLast(r, indexWaypointToAdd);
    if (ok && w.bWpNotShared != r.bRtNotShared &&
        T_NAV_bHasSameContentLinkInTargetRoute(indexRoute, indexWaypointToAdd))
        ok = false;
    if (ok) {
        point = u16InRouteZone(r, indexWaypointToAdd);
        if (point != NAV_NO_INDEX) {
            ROUTE work = s_Route[index];
            work.anWaypoint[work.nCount] = point;
            work.nCount = work.nCount + 1;
            T_NAV_bSaveRoute(index, &work, FALSE);
        }
    }
    vUnlock();
    return point;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkOnline(U16 indexRoute, U16 indexWaypointToAdd, U32 nCount, S32* pIndex,
                                             U16* pLastIndex) {
    if (!NAV_bIsWaypointLink(indexWaypointToAdd)) {
        T_NAV_GROUP_MANAGER_vSetNavUIRawNoteWithTimeout("CANNOT ADD this data!", 2);
        return FALSE;
    }
    U16 index;
    if (!pIndex || !pLastIndex || !bRouteIndex(indexRoute, &index) || *pIndex < 0 ||
        *pIndex >= MAX_ROUTE_POINTS)
        return FALSE;
    if (s_Waypoint[indexWaypointToAdd].bWpNotShared != s_Route[index].bRtNotShared &&
        T_NAV_bHasSameContentLinkInTargetRoute(indexRoute, indexWaypointToAdd))
        return FALSE;
    vLock();
    ROUTE work = s_Route[index];
    const U16 point = u16InRouteZone(work, indexWaypointToAdd);
    bool ok = point != NAV_NO_INDEX;
    if (ok && nCount != 0 && NAV_bIsWaypointLink(*pLastIndex) &&
        T_NAV_bWaypointCompare(&s_Waypoint[point], &s_Waypoint[*pLastIndex])) {
        // The caller counted this point in advance.
        if (work.nCount != 0) work.nCount = work.nCount - 1;
        T_NAV_vRouteStore(index, &work, TRUE);
        ok = false;
    } else if (ok) {
        work.anWaypoint[*pIndex] = point;
        ++*pIndex;
        *pLastIndex = point;
        T_NAV_vRouteStore(index, &work, TRUE);
    }
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToAdd) {
    if (!pData) return T_NAV_GROUP_DATA_bRouteAddLink(indexRoute, indexWaypointToAdd);
    U16 index;
    if (!bRouteIndex(indexRoute, &index) || !NAV_bIsWaypointLink(indexWaypointToAdd)) return FALSE;
    vLock();
    ROUTE* r = T_NAV_pGetRouteEX(pData, index);
    bool ok = r && r->nCount < MAX_ROUTE_POINTS;
    for (U32 i = 0; ok && i < r->nCount; i++) ok = r->anWaypoint[i] != indexWaypointToAdd;
    if (ok) {
        r->anWaypoint[r->nCount] = indexWaypointToAdd;
        r->nCount = r->nCount + 1;
    }
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLink(U16 indexGroup, U16 indexLinkToRemove) {
    if (!NAV_bIsGroupLink(indexGroup)) {
        if (!NAV_bIsRouteLink(indexGroup)) return FALSE;
        return T_NAV_GROUP_DATA_bRouteRemoveLink(indexGroup, indexLinkToRemove);
    }
    vLock();
    Part p;
    bool ok = bPartOf(nullptr, indexGroup, T_NAV_bIsNotSharedLink(indexLinkToRemove), &p);
    if (ok && p.bBroken) vCutPart(nullptr, p);
    if (ok) ok = bUnfile(nullptr, &p, indexLinkToRemove);
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove) {
    if (!pData) return T_NAV_GROUP_DATA_bRemoveLink(indexGroup, indexLinkToRemove);
    if (!NAV_bIsGroupLink(indexGroup)) {
        if (!NAV_bIsRouteLink(indexGroup)) return FALSE;
        return T_NAV_GROUP_DATA_bRouteRemoveLinkEX(pData, indexGroup, indexLinkToRemove);
    }
    vLock();
    const Tables t = tablesOf(pData);
    // The whole chain, both parts of a root, as one list of bodies.
    Part p;
    p.u16Group = indexGroup;
    p.bRoot = false;
    p.bLocked = false;
    p.bBroken = false;
    bool ok = bHeaderIn(t, indexGroup, &p.header);
    bool broken = false, passedLocked = false;
    U16 last = NAV_NO_INDEX;
    if (ok)
        bWholeChain(
            pData, indexGroup,
            [&](U16 link, const GROUP_SLOT&) {
                p.bodies.push_back(link);
                passedLocked = passedLocked || link == NAV_LINK_ROOT_LOCKED_BODY;
                return false;
            },
            &broken, &last);
    // A loop is cut first: an emptied body taken out of it would leave a shorter loop behind.
    if (ok && broken) {
        vCutChain(pData, indexGroup, last, passedLocked);
        ok = bHeaderIn(t, indexGroup, &p.header);
    }
    if (ok) ok = bUnfile(pData, &p, indexLinkToRemove, false);
    vUnlock();
    return ok;
}

namespace {

BOOLEAN bRemovePoint(ROUTE* r, U16 u16Waypoint) {
    const U32 n = u32RoutePoints(*r);
    for (U32 i = 0; i < n; i++) {
        if (r->anWaypoint[i] != u16Waypoint) continue;
        memmove(&r->anWaypoint[i], &r->anWaypoint[i + 1], (n - 1 - i) * sizeof(U16));
        r->nCount = n - 1;
        return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLink(U16 indexRoute, U16 indexWaypointToRemove) {
    U16 index;
    if (!bRouteIndex(indexRoute, &index)) return FALSE;
    vLock();
    ROUTE work = s_Route[index];
    const BOOLEAN removed = bRemovePoint(&work, indexWaypointToRemove);
    if (removed) T_NAV_bSaveRoute(index, &work, FALSE);
    vUnlock();
    return removed;
}

BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute,
                                            U16 indexWaypointToRemove) {
    if (!pData) return T_NAV_GROUP_DATA_bRouteRemoveLink(indexRoute, indexWaypointToRemove);
    U16 index;
    ROUTE* r = bRouteIndex(indexRoute, &index) ? T_NAV_pGetRouteEX(pData, index) : nullptr;
    return r && bRemovePoint(r, indexWaypointToRemove);
}

BOOLEAN T_NAV_GROUP_DATA_bReplaceLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove,
                                        U16 indexLinkToAdd) {
    vLock();
    bool broken = false, passedLocked = false;
    U16 last = NAV_NO_INDEX;
    const BOOLEAN replaced = bWholeChain(
        pData, indexGroup,
        [&](U16 link, GROUP_SLOT& b) {
            passedLocked = passedLocked || link == NAV_LINK_ROOT_LOCKED_BODY;
            for (U16& item : b.body.u16Item)
                if (item == indexLinkToRemove) {
                    item = indexLinkToAdd;
                    T_NAV_bSetGroupSlotEX(pData, link, &b);
                    return true;
                }
            return false;
        },
        &broken, &last);
    if (broken) vCutChain(pData, indexGroup, last, passedLocked);
    vUnlock();
    return replaced;
}

BOOLEAN T_NAV_GROUP_DATA_bReplaceLink(U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd) {
    return T_NAV_GROUP_DATA_bReplaceLinkEX(nullptr, indexGroup, indexLinkToRemove, indexLinkToAdd);
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveLinks(U16, const U16*, U32) {
    return FALSE;
}
