// The group tree: its start-up (unit id, root, rebuild, default group), the root with its two
// first bodies, the unit id of track links, and the walk helpers the link operations share.

#include "navstore/t_nav_group_data.h"

#include <string.h>

#include <bitset>

#include "navstore/t_nav_group_data_internal.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/model.h"

using namespace twr;

namespace grp {

U16 s_IdRootGroup = NAV_NO_INDEX;
U16 s_DefaultGroupID = NAV_NO_INDEX;
U16 s_u7UnitID = 0;
U16 s_u16GroupHeaderArray[GROUP_VISITED_LIST_SIZE];
S32 s_iTotalGroupHeaderCount = 0;
U16 s_u16GroupBodyArray[GROUP_VISITED_LIST_SIZE];
S32 s_iTotalGroupBodyCount = 0;

void vResetHeaders(U16 u16Root) {
    s_u16GroupHeaderArray[0] = u16Root;
    s_iTotalGroupHeaderCount = 1;
}

bool bHeaderListed(U16 u16Group) {
    for (S32 i = 0; i < s_iTotalGroupHeaderCount; i++)
        if (s_u16GroupHeaderArray[i] == u16Group) return true;
    return false;
}

bool bListHeader(U16 u16Group) {
    if (bHeaderListed(u16Group) || s_iTotalGroupHeaderCount >= (S32)GROUP_VISITED_LIST_SIZE) return false;
    s_u16GroupHeaderArray[s_iTotalGroupHeaderCount++] = u16Group;
    return true;
}

void vResetBodies(U16 u16First) {
    s_iTotalGroupBodyCount = 0;
    if (u16First != NAV_NO_INDEX) s_u16GroupBodyArray[s_iTotalGroupBodyCount++] = u16First;
}

bool bIsHeaderLink(const Tables& t, U16 link) {
    GROUP_HEADER h;
    return NAV_bIsGroupLink(link) && bHeaderIn(t, link, &h);
}

void vWalkPart(const NAV_DATA_SPACE* pSpace, Part* p) {
    const Tables t = tablesOf(pSpace);
    p->bodies.clear();
    p->bBroken = false;
    p->u16First = p->bLocked ? NAV_LINK_ROOT_LOCKED_BODY : p->header.u16FirstBodyIndex;
    // The root's shared part is empty while its first body is the locked one.
    if (p->u16First == NAV_NO_INDEX || (p->bRoot && !p->bLocked && p->u16First == NAV_LINK_ROOT_LOCKED_BODY))
        return;
    vResetBodies(p->u16First);
    GROUP_BODY b;
    // 0xCFFF is the root's: another group starting there has no chain of its own.
    if (!bBodyIn(t, p->u16First, &b) || (!p->bRoot && p->u16First == NAV_LINK_ROOT_LOCKED_BODY)) {
        p->bBroken = true;
        return;
    }
    U16 link = p->u16First;
    for (;;) {
        p->bodies.push_back(link);
        const U16 next = b.u16NextIndex;
        if (next == NAV_NO_INDEX || next == NAV_LINK_ROOT_LOCKED_BODY) return;
        if (next == link || !T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(pSpace, next) ||
            !bBodyIn(t, next, &b)) {
            p->bBroken = true;
            return;
        }
        link = next;
    }
}

void vCutPart(NAV_DATA_SPACE* pSpace, const Part& part) {
    const Tables t = tablesOf(pSpace);
    const U16 next = part.bRoot && !part.bLocked ? NAV_LINK_ROOT_LOCKED_BODY : NAV_NO_INDEX;
    if (part.bodies.empty()) {
        // The first body is bad: the header starts the part afresh (the locked part has none).
        if (part.bLocked) return;
        GROUP_SLOT h;
        memcpy(&h, &part.header, sizeof h);
        h.header.u16FirstBodyIndex = next;
        T_NAV_bSetGroupSlotEX(pSpace, part.u16Group, &h);
        return;
    }
    const U16 last = part.bodies.back();
    GROUP_SLOT b;
    if (!bBodyIn(t, last, &b.body)) return;
    b.body.u16NextIndex = next == last ? NAV_NO_INDEX : next;
    T_NAV_bSetGroupSlotEX(pSpace, last, &b);
}

GROUP_SLOT newBody(bool bLocked, U16 u16Next) {
    GROUP_SLOT s;
    memset(&s, 0xFF, sizeof s);
    s.body.u8Status = WPT_STATUS_GROUP_BODY;
    s.body.bHide = 0;
    s.body.bWpNotShared = bLocked;
    s.body.u8Icon = 0;
    s.body.u16NextIndex = u16Next;
    return s;
}

}  // namespace grp

using namespace grp;

namespace {

constexpr U16 kUnitStep = 64;
constexpr U16 kUnitMax = 1984;

bool bValidUnitId(U32 id) {
    return id >= kUnitStep && id <= kUnitMax && id % kUnitStep == 0;
}

U16 u16GeneratedUnitId() {
    U32 model = 0, serial = 0;
    H_DATABASE_bFetchU32(FCC("SMDL"), &model);
    H_DATABASE_bFetchU32(FCC("SENU"), &serial);
    const U64 n = (U64)model << 32 | serial;
    return (U16)((n % 31 + 1) * kUnitStep);
}

void vSetDefault(U16 link) {
    s_DefaultGroupID = link;
    H_DATABASE_bUpdateValueU32(FCC("SNDG"), link, P_NORMAL);
}

// Whether a header's chain names the locked body 0xCFFF: only the root's does.
bool bReachesLockedBody(const GROUP_HEADER& h) {
    std::bitset<MAX_WAYPOINTS> seen;
    for (U16 link = h.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
        if (link == NAV_LINK_ROOT_LOCKED_BODY) return true;
        const U16 slot = u16GroupLinkSlot(link);
        if (slot >= MAX_WAYPOINTS || seen[slot] || u8Status(slot) != WPT_STATUS_GROUP_BODY) return false;
        seen[slot] = true;
        GROUP_BODY b;
        memcpy(&b, &s_Waypoint[slot], sizeof b);
        link = b.u16NextIndex;
    }
    return false;
}

// The root among the headers without parent. A group cut off while it was being filed has no
// parent either and may lie in a lower slot, so the root's own marks decide: its shape (named
// Home, icon 1, no date-time), then a chain through 0xCFFF; the lowest slot among equals. A header
// with neither mark is such a group, never the root: the user's groups would be filed under it.
U16 u16FindRoot() {
    U16 best = NAV_NO_INDEX;
    int bestScore = 0;
    for (U16 i = 0; i < MAX_WAYPOINTS && bestScore < 3; i++) {
        if (u8Status(i) != WPT_STATUS_GROUP_HEADER) continue;
        GROUP_HEADER h;
        memcpy(&h, &s_Waypoint[i], sizeof h);
        if (h.u16ParentIndex != NAV_NO_INDEX) continue;
        const bool shaped = bIsRootHeader(h) && h.u8Icon == 1 && h.u32DateTime == 0;
        const int score = (shaped ? 2 : 0) + (bReachesLockedBody(h) ? 1 : 0);
        if (score > bestScore) {
            best = u16GroupLink(i);
            bestScore = score;
        }
    }
    return best;
}

void vStatistics(BOOLEAN bOnly) {
    T_NAV_TWR_vStatisticWaypointStore(bOnly);
    T_NAV_TWR_vStatisticRouteStore(bOnly);
}

GROUP_HEADER rootHeader() {
    GROUP_HEADER h;
    memset(&h, 0, sizeof h);
    h.u8Status = WPT_STATUS_GROUP_HEADER;
    h.u8Icon = 1;
    h.u16ParentIndex = NAV_NO_INDEX;
    h.u16FirstBodyIndex = NAV_NO_INDEX;
    vHomeName(h.sName);
    return h;
}

// The root's locked body must lie in slot 2999: a record there (loaded from older files) moves
// to a slot of its zone first. False when it cannot move.
bool bClearTopSlot() {
    const U16 top = MAX_WAYPOINTS - 1;
    if (u8Status(top) == WPT_STATUS_FREE) return true;
    if (bIsGroupStatus(u8Status(top))) return false;
    const U16 moved = T_NAV_u16MoveWaypoint(top);
    if (moved == NAV_NO_INDEX) return false;
    vFollowWaypointMove(top, moved);
    return true;
}

U16 s_u16LoadingRoot = NAV_NO_INDEX;

// A root whose locked body 0xCFFF is missing (power cut while it was built) gets it back: without
// it locked items could not be filed. The collection joins it to the root's chain.
void vRestoreLockedBody(U16 u16Root) {
    if (bIsGroupStatus(u8Status(MAX_WAYPOINTS - 1))) return;
    GROUP_HEADER h;
    if (!bHeaderIn(tablesOf(nullptr), u16Root, &h) || !bClearTopSlot()) return;
    if (h.u16FirstBodyIndex == NAV_NO_INDEX) {
        T_NAV_GROUP_DATA_bAddShareLockBody(u16Root);
        return;
    }
    const U16 locked = T_NAV_nAllocGroupSlot(TRUE);
    if (locked == NAV_NO_INDEX) return;
    if (NAV_u16GroupSlot(locked) != MAX_WAYPOINTS - 1) {
        T_NAV_vFreeGroupSlot(locked);
        return;
    }
    const GROUP_SLOT b = newBody(true, NAV_NO_INDEX);
    T_NAV_bSetGroupSlot(NAV_LINK_ROOT_LOCKED_BODY, &b);
}

}  // namespace

void T_NAV_GROUP_DATA_vInitGroups(void) {
    vLock();
    U32 id = 0;
    BOOLEAN valid = FALSE;
    // Only a multiple of 64 fits the unit bits of a track link.
    if (H_DATABASE_bFetchU32(FCC("SUID"), &id, &valid) && valid && bValidUnitId(id)) {
        s_u7UnitID = (U16)id;
    } else {
        s_u7UnitID = u16GeneratedUnitId();
        H_DATABASE_bUpdateValueU32(FCC("SUID"), s_u7UnitID, P_NORMAL);
    }
    U32 v = 0;
    if (!H_DATABASE_bFetchU32(FCC("CGRP"), &v)) H_DATABASE_bUpdateValueU32(FCC("CGRP"), 1, P_NORMAL);

    // The root is looked for in every slot: a rebuild behind waypoints puts it above slot 0. Settings
    // that look like an upgrade (a fresh settings folder beside the store) do not make the user's
    // groups go: a store with a root was grouped already.
    s_IdRootGroup = u16FindRoot();
    // A new root becomes the default group; a kept group that was the default stays it.
    U32 stored = NAV_NO_INDEX;
    if (!H_DATABASE_bFetchU32(FCC("SNDG"), &stored)) stored = NAV_NO_INDEX;
    // The settings speak of the store as this run found it: a later set-up (the Simulator's reload
    // after a factory reset) meets the groups this run built itself, which is no upgrade.
    static bool s_bFirstSetUp = true;
    const bool upgrading = s_bFirstSetUp && VERSION_bIsUpgradingToGroupedWaypointManagement();
    s_bFirstSetUp = false;
    if (s_IdRootGroup != NAV_NO_INDEX) {
        if (upgrading) log_me("NAV - the settings say upgrade, but the store has its groups: kept");
        vStatistics(TRUE);
        vRestoreLockedBody(s_IdRootGroup);
        vCollectAtStartUp(s_IdRootGroup);
        vStatistics(TRUE);
    } else {
        // A new root. Groups whose files were read stay: the collection files them into it with
        // everything they hold; what was filed in the lost root follows on its own.
        bool groups = false;
        for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
            const U8 status = u8Status(i);
            // Slot 2999 is the new root's locked body; a reserved slot holds nothing.
            if (status == WPT_STATUS_GROUP_ALLOCATED || (i == MAX_WAYPOINTS - 1 && bIsGroupStatus(status)))
                T_NAV_vDeleteGpWpSlot(i);
            else
                groups = groups || status == WPT_STATUS_GROUP_HEADER;
        }
        vStatistics(FALSE);
        if (T_NAV_GROUP_DATA_bBuildRootGroup()) {
            if (groups) {
                vCollectAtStartUp(s_IdRootGroup);
                vStatistics(TRUE);
            } else {
                T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
            }
        }
    }

    const Tables t = tablesOf(nullptr);
    if (stored > 0xFFFF || !bIsHeaderLink(t, (U16)stored)) stored = s_IdRootGroup;
    U32 now = NAV_NO_INDEX;
    if (!H_DATABASE_bFetchU32(FCC("SNDG"), &now) || now != stored)
        H_DATABASE_bUpdateValueU32(FCC("SNDG"), stored, P_NORMAL);
    s_DefaultGroupID = (U16)stored;
    vUnlock();
}

BOOLEAN T_NAV_GROUP_DATA_bBuildRootGroup(void) {
    vLock();
    const GROUP_HEADER h = rootHeader();
    U16 link = NAV_NO_INDEX;
    if (bClearTopSlot()) link = T_NAV_nAllocGroupSlot(FALSE);
    if (link == NAV_NO_INDEX) {
        vUnlock();
        return FALSE;
    }
    GROUP_SLOT s;
    memcpy(&s, &h, sizeof s);
    // In RAM only until its bodies are on flash (their call writes it last): a header file
    // without them would be a root without its locked body.
    memcpy(&s_Waypoint[NAV_u16GroupSlot(link)], &s, sizeof s);
    s_IdRootGroup = link;
    vSetDefault(link);
    const BOOLEAN ok = T_NAV_GROUP_DATA_bAddShareLockBody(link);
    if (!ok) T_NAV_bSetGroupSlot(link, &s);
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bAddShareLockBody(U16 u16Group) {
    const Tables t = tablesOf(nullptr);
    GROUP_SLOT h;
    if (!NAV_bIsGroupLink(u16Group) || !bHeaderIn(t, u16Group, &h.header)) return TRUE;
    vLock();
    const U16 shared = T_NAV_nAllocGroupSlot(FALSE);
    const U16 locked = shared == NAV_NO_INDEX ? NAV_NO_INDEX : T_NAV_nAllocGroupSlot(TRUE);
    // 0xCFFF names slot 2999: a locked body anywhere else would not be the root's.
    if (locked != NAV_NO_INDEX && NAV_u16GroupSlot(locked) != MAX_WAYPOINTS - 1) {
        T_NAV_vFreeGroupSlot(locked);
        T_NAV_vFreeGroupSlot(shared);
        vUnlock();
        return FALSE;
    }
    if (locked == NAV_NO_INDEX) {
        if (shared != NAV_NO_INDEX) T_NAV_vFreeGroupSlot(shared);
        vUnlock();
        return FALSE;
    }
    // The locked body first, then the shared one naming it, then the header: each file written
    // names only what is on flash already.
    GROUP_SLOT b = newBody(true, NAV_NO_INDEX);
    T_NAV_bSetGroupSlot(NAV_LINK_ROOT_LOCKED_BODY, &b);
    b = newBody(false, NAV_LINK_ROOT_LOCKED_BODY);
    T_NAV_bSetGroupSlot(shared, &b);
    h.header.u16FirstBodyIndex = shared;
    T_NAV_bSetGroupSlot(u16Group, &h);
    vUnlock();
    return TRUE;
}

void T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup(void) {
    vLock();
    U16* list =
        static_cast<U16*>(H_MEMORY_pvMallocNoWait((MAX_WAYPOINTS + MAX_ROUTES + MAX_TRACKS) * sizeof(U16)));
    if (!list) {
        vUnlock();
        return;
    }
    const U16 root = s_IdRootGroup;
    U32 n = 0;
    auto flush = [&] {
        if (n) T_NAV_GROUP_DATA_bAddLinks(root, list, n);
        n = 0;
    };
    // Each zone as one list, by the items' own bits (a list goes to the part of its first link).
    for (int locked = 0; locked < 2; locked++) {
        for (U16 i = 0; i < MAX_WAYPOINTS; i++)
            if (bIsWaypointStatus(u8Status(i)) && s_Waypoint[i].bWpNotShared == locked) list[n++] = i;
        flush();
    }
    for (int locked = 0; locked < 2; locked++) {
        for (U16 i = 0; i < MAX_ROUTES; i++) {
            const ROUTE& r = s_Route[i];
            if (r.bRtNotShared == locked &&
                ((r.nCount >= 1 && r.nCount < MAX_ROUTE_POINTS) || r.u32DateTime != 0))
                list[n++] = u16RouteLink(i);
        }
        flush();
    }
    for (U16 i = 0; i < MAX_TRACKS; i++)
        if (s_TrackHeader[i].u16Count != 0) list[n++] = u16TrackLink(i);
    flush();
    H_MEMORY_vFree(list);
    vUnlock();
}

U16 T_NAV_GROUP_DATA_nGetRootGroup(void) {
    return s_IdRootGroup;
}

U16 T_NAV_GROUP_DATA_vGetRootGroupIndex(void) {
    return s_IdRootGroup;
}

U16 T_NAV_GROUP_DATA_nGetDefaultGroup(void) {
    return s_DefaultGroupID;
}

BOOLEAN T_NAV_GROUP_DATA_bSetDefaultGroup(U16 u16Group) {
    // Marks are filed into it: only a header will do.
    if (!bIsHeaderLink(tablesOf(nullptr), u16Group)) return FALSE;
    vSetDefault(u16Group);
    return TRUE;
}

U16 T_NAV_GROUP_DATA_u16Getu7UnitID(void) {
    return s_u7UnitID;
}

BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitIDInGroup(U16 u16Group, U16 u16NewUnitId, U32* pu32Steps) {
    const Tables t = tablesOf(nullptr);
    if (!pu32Steps || !bIsHeaderLink(t, u16Group)) return FALSE;
    vLock();
    // Depth first with a stack of its own; a group is entered once.
    std::vector<U16> pending{u16Group};
    std::bitset<MAX_WAYPOINTS> entered;
    bool ok = true;
    while (ok && !pending.empty()) {
        const U16 group = pending.back();
        pending.pop_back();
        GROUP_HEADER h;
        if (!bHeaderIn(t, group, &h) || entered[NAV_u16GroupSlot(group)]) continue;
        entered[NAV_u16GroupSlot(group)] = true;
        ok = ++*pu32Steps <= GROUP_QUERY_STEP_LIMIT;
        U16 link = h.u16FirstBodyIndex;
        std::vector<U16> children;
        for (U32 bodies = 0; ok && link != NAV_NO_INDEX && bodies < MAX_WAYPOINTS; bodies++) {
            GROUP_SLOT b;
            if (!bBodyIn(t, link, &b.body)) break;
            ok = ++*pu32Steps <= GROUP_QUERY_STEP_LIMIT;
            bool changed = false;
            for (U16& item : b.body.u16Item) {
                if (!ok || !(ok = ++*pu32Steps <= GROUP_QUERY_STEP_LIMIT)) break;
                if (NAV_bIsLocalTrackLink(item, s_u7UnitID)) {
                    item = (U16)(NAV_LINK_TRACK | u16NewUnitId | NAV_u16TrackIndex(item));
                    changed = true;
                } else if (NAV_bIsGroupLink(item)) {
                    children.push_back(item);
                }
            }
            // Written, so that the tracks still resolve after the next start.
            if (changed) T_NAV_bSetGroupSlot(link, &b);
            if (b.body.u16NextIndex == link) break;
            link = b.body.u16NextIndex;
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitID(U16 u16NewUnitId) {
    if (s_IdRootGroup == NAV_NO_INDEX || !bValidUnitId(u16NewUnitId)) return FALSE;
    vLock();
    U32 steps = 0;
    const BOOLEAN ok = T_NAV_GROUP_DATA_bChangeu7UnitIDInGroup(s_IdRootGroup, u16NewUnitId, &steps);
    s_u7UnitID = u16NewUnitId;
    H_DATABASE_bUpdateValueU32(FCC("SUID"), u16NewUnitId, P_NORMAL);
    vUnlock();
    return ok;
}

BOOLEAN T_NAV_GROUP_DATA_bCreateRootGroupForLoading(void) {
    vLock();
    const U16 link = bClearTopSlot() ? T_NAV_nAllocGroupSlot(FALSE) : NAV_NO_INDEX;
    if (link != NAV_NO_INDEX) {
        GROUP_SLOT s;
        const GROUP_HEADER h = rootHeader();
        memcpy(&s, &h, sizeof s);
        T_NAV_bSetGroupSlot(link, &s);
    }
    s_u16LoadingRoot = link;
    vUnlock();
    return link != NAV_NO_INDEX;
}

BOOLEAN T_NAV_GROUP_DATA_bLoadRootGroup(void) {
    // The header just made, not a fixed link: a root link must name a group.
    s_IdRootGroup = s_u16LoadingRoot;
    vSetDefault(s_u16LoadingRoot);
    return TRUE;
}

void T_NAV_GROUP_DATA_vReloadGroups(void) {
    vLock();
    T_NAV_GROUP_DATA_bCreateRootGroupForLoading();
    T_NAV_GROUP_DATA_bLoadRootGroup();
    // Locked items are filed into the locked body: the root needs its bodies first.
    T_NAV_GROUP_DATA_bAddShareLockBody(s_IdRootGroup);
    T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup();
    U32 stored = NAV_NO_INDEX;
    if (H_DATABASE_bFetchU32(FCC("SNDG"), &stored) && stored <= 0xFFFF &&
        bIsHeaderLink(tablesOf(nullptr), (U16)stored))
        s_DefaultGroupID = (U16)stored;
    else
        vSetDefault(s_IdRootGroup);
    vUnlock();
}

void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char*, int) {}
