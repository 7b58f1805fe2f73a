// Group integrity and garbage collection: the walk from the root that marks what the tree
// reaches and repairs what it meets, the merge of duplicates, the deletion of the rest; the same
// inside a navigation data space (without repairs), and the integrity check of a tree.

#include <string.h>

#include <algorithm>
#include <bitset>
#include <vector>

#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_data_internal.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"

using namespace twr;
using namespace grp;

namespace {

constexpr U32 kMarks = MAX_WAYPOINTS + MAX_ROUTES + MAX_TRACKS;
constexpr U32 kRouteMarks = MAX_WAYPOINTS;
constexpr U32 kTrackMarks = MAX_WAYPOINTS + MAX_ROUTES;
// Each pass repairs what it cut; a few passes settle any tree.
constexpr int kMaxPasses = 8;

// Rounds of filing what the start-up's walk missed: the topmost unreached groups, then the rest.
constexpr int kMaxRescues = 3;

U8* s_pCheckBuffer = nullptr;
bool bForceBreakLink = false;
// The start-up's collection: what the walk misses was lost from damaged files, not unlinked by
// the user; it is filed into the root instead of deleted.
bool s_bFileUnreached = false;

U8& mark(U32 i) {
    return s_pCheckBuffer[i];
}

bool bIsBodySlot(U16 link) {
    const U16 slot = u16GroupLinkSlot(link);
    return slot != NAV_NO_INDEX && u8Status(slot) == WPT_STATUS_GROUP_BODY;
}

// One group being walked: its current body (a copy, written when an entry was cleared) and the
// next entry to look at.
struct Frame {
    U16 u16Group;
    U16 u16Body;
    GROUP_SLOT body;
    U32 u32Entry;
    bool bChanged;
    bool bPassedLocked;  // the root has entered its locked part
};

// Whether a body can follow in the chain of a group: a body no walk of this collection met.
bool bCanEnter(U16 link) {
    return bIsBodySlot(link) && !mark(u16GroupLinkSlot(link));
}

bool bRootLockedFree(const Frame& f) {
    return f.u16Group == s_IdRootGroup && !f.bPassedLocked && bCanEnter(NAV_LINK_ROOT_LOCKED_BODY);
}

// Enters a body: marks it and loads its copy.
void vEnter(Frame& f, U16 link) {
    const U16 slot = u16GroupLinkSlot(link);
    if (slot >= MAX_WAYPOINTS) return;
    f.u16Body = link;
    f.u32Entry = 0;
    f.bChanged = false;
    mark(slot) = 1;
    memcpy(&f.body, &s_Waypoint[slot], sizeof f.body);
    if (link == NAV_LINK_ROOT_LOCKED_BODY) f.bPassedLocked = true;
}

void vWriteBody(Frame& f) {
    vPutSlot(tablesOf(nullptr), u16GroupLinkSlot(f.u16Body), &f.body);
    f.bChanged = false;
}

// Checks one entry of the frame's body; a group entry to descend into is returned.
U16 u16CheckEntry(Frame& f, U16& item) {
    const U16 link = item;
    if (link == NAV_NO_INDEX) return NAV_NO_INDEX;
    bool keep = true;
    if (NAV_bIsWaypointLink(link)) {
        const WAYPOINT& w = s_Waypoint[link];
        keep = bIsWaypointStatus(w.u8Status) && w.u32DateTime != 0;
        if (keep) mark(link) = 1;
    } else if (NAV_bIsGroupLink(link)) {
        // A second link to a group, the root, a body or a free slot goes.
        keep = u8Status(NAV_u16GroupSlot(link)) == WPT_STATUS_GROUP_HEADER && bListHeader(link);
        if (keep) return link;
    } else if (NAV_bIsRouteLink(link)) {
        const U16 i = NAV_u16RouteIndex(link);
        const ROUTE& r = s_Route[i];
        keep = r.nCount <= MAX_ROUTE_POINTS && r.u32DateTime != 0;
        for (U32 p = 0; keep && p < r.nCount; p++)
            keep = NAV_bIsWaypointLink(r.anWaypoint[p]) && bIsWaypointStatus(u8Status(r.anWaypoint[p]));
        if (keep) {
            mark(kRouteMarks + i) = 1;
            for (U32 p = 0; p < r.nCount; p++) mark(r.anWaypoint[p]) = 1;
        }
    } else if (NAV_bIsLocalTrackLink(link, s_u7UnitID)) {
        const U16 i = NAV_u16TrackIndex(link);
        // A link to a free track slot names nothing.
        keep = s_TrackHeader[i].u16Count != 0;
        if (keep) mark(kTrackMarks + i) = 1;
    }
    if (!keep) {
        item = NAV_NO_INDEX;
        f.bChanged = true;
    }
    return NAV_NO_INDEX;
}

// The group link a header's entry names as its parent (the root's locked body counts as root).
void vOwnParent(U16 child, U16 parent) {
    GROUP_SLOT h;
    memcpy(&h, &s_Waypoint[NAV_u16GroupSlot(child)], sizeof h);
    if (h.header.u16ParentIndex == parent) return;
    h.header.u16ParentIndex = parent;
    vPutSlot(tablesOf(nullptr), NAV_u16GroupSlot(child), &h);
}

// Starts the walk of a group at its first body; false when it has none to walk.
bool bStartGroup(Frame& f, U16 group, bool& rootCut) {
    f = Frame{};
    f.u16Group = group;
    mark(NAV_u16GroupSlot(group)) = 1;
    GROUP_SLOT h;
    memcpy(&h, &s_Waypoint[NAV_u16GroupSlot(group)], sizeof h);
    const U16 first = h.header.u16FirstBodyIndex;
    const bool root = group == s_IdRootGroup;
    // 0xCFFF is the root's: another group starting there has no chain of its own.
    if (first != NAV_NO_INDEX && bCanEnter(first) && (root || first != NAV_LINK_ROOT_LOCKED_BODY)) {
        vEnter(f, first);
        return true;
    }
    // No first body, or a bad one: the root goes on with its locked part.
    U16 repaired = NAV_NO_INDEX;
    if (root && bCanEnter(NAV_LINK_ROOT_LOCKED_BODY)) repaired = NAV_LINK_ROOT_LOCKED_BODY;
    if (first != repaired) {
        if (first != NAV_NO_INDEX) {
            bForceBreakLink = true;
            if (root) rootCut = true;
        }
        h.header.u16FirstBodyIndex = repaired;
        vPutSlot(tablesOf(nullptr), NAV_u16GroupSlot(group), &h);
    }
    if (repaired == NAV_NO_INDEX) return false;
    vEnter(f, repaired);
    return true;
}

// Moves the frame to its next body; false at the end of the group's chain (cut when bad).
bool bNextBody(Frame& f, bool& rootCut) {
    const bool root = f.u16Group == s_IdRootGroup;
    const U16 next = f.body.body.u16NextIndex;
    U16 go = NAV_NO_INDEX;
    if (next == NAV_NO_INDEX) {
        // A root chain that ended before its locked part is joined to it again.
        if (bRootLockedFree(f)) go = NAV_LINK_ROOT_LOCKED_BODY;
    } else if (next == NAV_LINK_ROOT_LOCKED_BODY) {
        if (bRootLockedFree(f)) go = next;
    } else if (bCanEnter(next)) {
        go = next;
    }
    if (go != next) {
        if (next != NAV_NO_INDEX) {
            bForceBreakLink = true;
            if (root) rootCut = true;
        }
        f.body.body.u16NextIndex = go;
        vWriteBody(f);
    }
    if (go == NAV_NO_INDEX) return false;
    vEnter(f, go);
    return true;
}

// The walk of the tree below the root, depth first with a stack of its own. False when the root's
// chain had to be cut (the collection then deletes nothing this time).
bool bWalkTree() {
    bool rootCut = false;
    std::vector<Frame> stack;
    stack.reserve(64);
    stack.emplace_back();
    if (!bStartGroup(stack.back(), s_IdRootGroup, rootCut)) return !rootCut;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.u32Entry < NAV_GROUP_BODY_ITEMS) {
            U16& item = f.body.body.u16Item[f.u32Entry++];
            const U16 child = u16CheckEntry(f, item);
            if (child == NAV_NO_INDEX) continue;
            vOwnParent(child, f.u16Group);
            Frame c;
            if (bStartGroup(c, child, rootCut)) stack.push_back(c);
            continue;
        }
        if (f.bChanged) vWriteBody(f);
        if (!bNextBody(f, rootCut)) stack.pop_back();
        if (rootCut) return false;
    }
    return !rootCut;
}

bool bSameRecord(U16 a, U16 b) {
    return memcmp(&s_Waypoint[a], &s_Waypoint[b], sizeof(WAYPOINT)) == 0;
}

bool bWaypointCandidate(U16 slot) {
    const U8 status = u8Status(slot);
    return status != WPT_STATUS_FREE && !bIsGroupStatus(status) && s_WaypointHashTable[slot] != 0;
}

// What an open edit of the waypoint manager would file again at its discard counts as reached, so
// that no collection running meanwhile (an import, say) deletes it.
std::vector<U16> s_heldForDiscard;

bool bHeld(U16 link) {
    return std::find(s_heldForDiscard.begin(), s_heldForDiscard.end(), link) != s_heldForDiscard.end();
}

void vMarkHeld() {
    constexpr U32 kMaxHeld = 4096;
    s_heldForDiscard.assign(kMaxHeld, NAV_NO_INDEX);
    s_heldForDiscard.resize(T_NAV_GROUP_MANAGER_u32HeldForDiscard(s_heldForDiscard.data(), kMaxHeld));
    for (U16 link : s_heldForDiscard) {
        if (NAV_bIsWaypointLink(link)) {
            if (bIsWaypointStatus(u8Status(link))) mark(link) = 1;
        } else if (NAV_bIsRouteLink(link)) {
            const U16 i = NAV_u16RouteIndex(link);
            const ROUTE& r = s_Route[i];
            if (!bRouteUsed(r)) continue;
            mark(kRouteMarks + i) = 1;
            for (U32 p = 0; p < u32RoutePoints(r); p++)
                if (NAV_bIsWaypointLink(r.anWaypoint[p]) && bIsWaypointStatus(u8Status(r.anWaypoint[p])))
                    mark(r.anWaypoint[p]) = 1;
        } else if (NAV_bIsLocalTrackLink(link, s_u7UnitID)) {
            const U16 i = NAV_u16TrackIndex(link);
            if (s_TrackHeader[i].u16Count != 0) mark(kTrackMarks + i) = 1;
        }
    }
}

void vMergeDuplicates() {
    const U16* hash = s_WaypointHashTable;
    // A held item keeps its own slot: the discard names it by that. The hashes are compared first:
    // this runs for every pair of slots.
    auto merge = [&](bool locked, S32 i, S32 j) {
        if (!bWaypointCandidate((U16)j) || hash[j] != hash[i] || bHeld((U16)j) || !bSameRecord((U16)i, (U16)j))
            return;
        T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(locked, TRUE, (U16)i, (U16)j);
    };
    const S32 smax = s_nMaxShareWaypointIndex < MAX_WAYPOINTS ? s_nMaxShareWaypointIndex : MAX_WAYPOINTS - 1;
    for (S32 i = 0; i <= smax; i++) {
        if (!bWaypointCandidate((U16)i) || !mark((U32)i)) continue;
        for (S32 j = i + 1; j <= smax; j++) merge(false, i, j);
    }
    const S32 lmin = s_nMinLockWaypointIndex < 0 ? 0 : s_nMinLockWaypointIndex;
    for (S32 i = MAX_WAYPOINTS - 2; i >= lmin; i--) {
        if (!bWaypointCandidate((U16)i) || !mark((U32)i)) continue;
        for (S32 j = i - 1; j >= lmin; j--) merge(true, i, j);
    }
    auto mergeRoute = [&](bool locked, S32 i, S32 j) {
        if (!bRouteUsed(s_Route[j]) || bHeld(grp::u16RouteLink((U16)j)) ||
            memcmp(&s_Route[i], &s_Route[j], sizeof(ROUTE)) != 0)
            return;
        T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(locked, FALSE, grp::u16RouteLink((U16)i),
                                                       grp::u16RouteLink((U16)j));
    };
    for (S32 i = 0; i <= s_nMaxShareRouteIndex && i < MAX_ROUTES; i++) {
        if (!bRouteUsed(s_Route[i]) || !mark(kRouteMarks + (U32)i)) continue;
        for (S32 j = i + 1; j <= s_nMaxShareRouteIndex && j < MAX_ROUTES; j++) mergeRoute(false, i, j);
    }
    const S32 rmin = s_nMinLockRouteIndex < 0 ? 0 : s_nMinLockRouteIndex;
    for (S32 i = MAX_ROUTES - 1; i >= rmin; i--) {
        if (!bRouteUsed(s_Route[i]) || !mark(kRouteMarks + (U32)i)) continue;
        for (S32 j = i - 1; j >= rmin; j--) mergeRoute(true, i, j);
    }
}

// Group links that the chain of an unreached header names: those groups come with their parent.
std::bitset<MAX_WAYPOINTS> unreachedChildren() {
    std::bitset<MAX_WAYPOINTS> child;
    for (U16 g = 0; g < MAX_WAYPOINTS; g++) {
        if (mark(g) || u8Status(g) != WPT_STATUS_GROUP_HEADER) continue;
        GROUP_HEADER h;
        memcpy(&h, &s_Waypoint[g], sizeof h);
        std::bitset<MAX_WAYPOINTS> seen;
        for (U16 link = h.u16FirstBodyIndex; bIsBodySlot(link) && !seen[u16GroupLinkSlot(link)];) {
            const U16 slot = u16GroupLinkSlot(link);
            seen[slot] = true;
            GROUP_BODY b;
            memcpy(&b, &s_Waypoint[slot], sizeof b);
            for (U16 item : b.u16Item)
                if (NAV_bIsGroupLink(item) && NAV_u16GroupSlot(item) != g)
                    child[NAV_u16GroupSlot(item)] = true;
            link = b.u16NextIndex;
        }
    }
    return child;
}

// Files links into the root, each zone into its own part; true when any was filed.
bool bFileIntoRoot(const std::vector<U16>& links) {
    bool any = false;
    for (int locked = 0; locked < 2; locked++) {
        std::vector<U16> part;
        for (U16 l : links)
            if ((T_NAV_bIsNotSharedLink(l) != FALSE) == (locked != 0)) part.push_back(l);
        if (part.empty()) continue;
        if (T_NAV_GROUP_DATA_bAddLinks(s_IdRootGroup, part.data(), (U32)part.size()))
            any = true;
        else
            log_me("NAV - no room to file %u items into the root", (unsigned)part.size());
    }
    return any;
}

// Files what the walk did not reach into the root: first the topmost unreached groups (their
// contents come with them), in a later round routes, permanent waypoints and this unit's tracks.
// True when anything was filed, so that the tree is walked again.
bool bFileUnreached(bool bGroups) {
    std::vector<U16> links;
    S32 reachedGroups = 0, unreachedGroups = 0;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        if (u8Status(i) != WPT_STATUS_GROUP_HEADER) continue;
        if (mark(i))
            reachedGroups++;
        else
            unreachedGroups++;
    }
    // Only as many groups as one walk keeps; the items of the others are filed on their own.
    if (bGroups && unreachedGroups > 0 && reachedGroups + unreachedGroups <= (S32)GROUP_VISITED_LIST_SIZE) {
        const std::bitset<MAX_WAYPOINTS> child = unreachedChildren();
        for (int all = 0; all < 2 && links.empty(); all++)
            for (U16 i = 0; i < MAX_WAYPOINTS; i++)
                // Groups that only name each other have no top: all of them then.
                if (!mark(i) && u8Status(i) == WPT_STATUS_GROUP_HEADER && (all || !child[i]))
                    links.push_back(u16GroupLink(i));
        if (!links.empty()) {
            log_me("NAV - %u groups no group reaches; filed into the root", (unsigned)links.size());
            return bFileIntoRoot(links);
        }
    }
    for (U16 i = 0; i < MAX_ROUTES; i++)
        if (!mark(kRouteMarks + i) && bRouteUsed(s_Route[i])) links.push_back(grp::u16RouteLink(i));
    for (U16 i = 0; i < MAX_WAYPOINTS; i++)
        if (!mark(i) && bIsPermanentStatus(u8Status(i))) links.push_back(i);
    for (U16 i = 0; i < MAX_TRACKS; i++)
        if (!mark(kTrackMarks + i) && s_TrackHeader[i].u16Count != 0) links.push_back(grp::u16TrackLink(i));
    if (links.empty()) return false;
    log_me("NAV - %u routes, waypoints and tracks no group reaches; filed into the root",
           (unsigned)links.size());
    return bFileIntoRoot(links);
}

// Deletes what the walk did not reach; true when anything went. At start-up only group slots go:
// what they held was filed again.
bool bDeleteUnreached() {
    bool any = false;
    for (U16 i = 0; i < MAX_ROUTES && !s_bFileUnreached; i++) {
        if (mark(kRouteMarks + i) || !bRouteUsed(s_Route[i])) continue;
        T_NAV_bDeleteRoute(i, FALSE);
        any = true;
    }
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) {
        const U8 status = u8Status(i);
        if (mark(i) || status == WPT_STATUS_FREE || status == WPT_STATUS_TEMPORARY) continue;
        if (s_bFileUnreached && !bIsGroupStatus(status)) continue;
        any = true;
        if (bIsGroupStatus(status)) {
            // With its file, or it would come back at the next start.
            T_NAV_vFreeGroupSlot(u16GroupLink(i));
        } else if (bIsPermanentStatus(status)) {
            T_NAV_bDeleteWaypoint(i, FALSE);
        } else {
            // A status no record has: loaded from a damaged file.
            T_NAV_NVRAM_vDeleteWaypoint(i, FALSE);
            T_NAV_vProcessWaypointDeletion(i, FALSE);
        }
    }
    for (U16 i = 0; i < MAX_TRACKS && !s_bFileUnreached; i++) {
        if (mark(kTrackMarks + i) || s_TrackHeader[i].u16Count == 0) continue;
        T_NAV_vDeleteTrack(i, FALSE);
        any = true;
    }
    return any;
}

// Walks a whole chain (through 0xCFFF for the root) of the store, bounded against loops.
template <class F>
void vEachBody(U16 first, F f) {
    std::bitset<MAX_WAYPOINTS> seen;
    for (U16 link = first; link != NAV_NO_INDEX;) {
        const U16 slot = u16GroupLinkSlot(link);
        if (!bIsBodySlot(link) || seen[slot]) return;
        seen[slot] = true;
        GROUP_SLOT b;
        memcpy(&b, &s_Waypoint[slot], sizeof b);
        f(link, b);
        link = b.body.u16NextIndex;
    }
}

}  // namespace

void T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(U16 u16Group) {
    // Group walks happen inside the collection from the root only.
    if (u16Group == NAV_NO_INDEX || u16Group != s_IdRootGroup || s_pCheckBuffer) return;
    vLock();
    if (!bIsHeaderLink(tablesOf(nullptr), u16Group)) {
        vUnlock();
        return;
    }
    s_pCheckBuffer = static_cast<U8*>(H_MEMORY_pvMallocNoWait(kMarks));
    if (!s_pCheckBuffer) {
        vUnlock();
        return;
    }
    const S32 declutterHeld = s_bTemporarilyDisableDeclutterScan;
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(TRUE);
    bool deleted = false;
    int rescues = 0;
    for (int pass = 0; pass < kMaxPasses;) {
        memset(s_pCheckBuffer, 0, kMarks);
        vResetHeaders(s_IdRootGroup);
        vResetBodies(NAV_NO_INDEX);
        bForceBreakLink = false;
        if (bWalkTree()) {
            vMarkHeld();
            if (s_bFileUnreached && rescues < kMaxRescues && bFileUnreached(rescues == 0)) {
                rescues++;
                continue;
            }
            vMergeDuplicates();
            deleted = bDeleteUnreached() || deleted;
        }
        if (!bForceBreakLink) break;
        pass++;
    }
    // Marks are filed into the default group: it must still exist.
    if (!bIsHeaderLink(tablesOf(nullptr), s_DefaultGroupID)) T_NAV_GROUP_DATA_bSetDefaultGroup(s_IdRootGroup);
    T_NAV_TWR_vTemporarilyDisableDeclutterWaypointsScan(declutterHeld);
    // The declutter tables must not keep the slots that went.
    if (deleted) vDeclutterAllUnlessHeld();
    H_MEMORY_vFree(s_pCheckBuffer);
    s_pCheckBuffer = nullptr;
    vUnlock();
}

void grp::vCollectAtStartUp(U16 u16Root) {
    s_bFileUnreached = true;
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(u16Root);
    s_bFileUnreached = false;
}

BOOLEAN T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(BOOLEAN, BOOLEAN bWaypoint, U16 u16Origin,
                                                       U16 u16Duplicate) {
    vLock();
    // Every group of the store (both zones): a reference left in the other zone would dangle.
    for (U16 g = 0; g < MAX_WAYPOINTS; g++) {
        if (u8Status(g) != WPT_STATUS_GROUP_HEADER) continue;
        GROUP_HEADER h;
        memcpy(&h, &s_Waypoint[g], sizeof h);
        bool seen = false;
        vEachBody(h.u16FirstBodyIndex, [&](U16 link, GROUP_SLOT& b) {
            bool changed = false;
            for (U16& item : b.body.u16Item) {
                if (item != u16Origin && item != u16Duplicate) continue;
                if (seen) {
                    item = NAV_NO_INDEX;
                } else if (item == u16Duplicate) {
                    item = u16Origin;
                } else {
                    seen = true;
                    continue;
                }
                seen = true;
                changed = true;
            }
            if (changed) vPutSlot(tablesOf(nullptr), u16GroupLinkSlot(link), &b);
        });
    }
    if (bWaypoint) {
        for (U16 r = 0; r < MAX_ROUTES; r++) {
            ROUTE work = s_Route[r];
            bool changed = false;
            for (U32 p = 0; p < u32RoutePoints(work); p++)
                if (work.anWaypoint[p] == u16Duplicate) {
                    work.anWaypoint[p] = u16Origin;
                    changed = true;
                }
            if (changed) T_NAV_bSaveRoute(r, &work, FALSE);
        }
        T_NAV_bDeleteWaypoint(u16Duplicate, FALSE);
    } else if (NAV_bIsRouteLink(u16Duplicate)) {
        T_NAV_bDeleteRoute(NAV_u16RouteIndex(u16Duplicate), FALSE);
    }
    vUnlock();
    return FALSE;
}

// ---- Inside a data space ---------------------------------------------------------------------

namespace {

U8* s_pSpaceCounts = nullptr;

void vCount(U32 i) {
    if (s_pSpaceCounts[i] < 0xFF) s_pSpaceCounts[i]++;
}

// Counts what the space's tree reaches from the group; each group once, each body once.
void vCountTree(const NAV_DATA_SPACE* pSpace, U16 u16Root) {
    const Tables t = tablesOf(pSpace);
    std::vector<U16> pending{u16Root};
    while (!pending.empty()) {
        const U16 group = pending.back();
        pending.pop_back();
        GROUP_HEADER h;
        if (!bHeaderIn(t, group, &h) || s_pSpaceCounts[NAV_u16GroupSlot(group)]) continue;
        vCount(NAV_u16GroupSlot(group));
        const bool root = group == u16Root;
        for (U16 link = h.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
            // Other groups end at 0xCFFF: it is the root's.
            if (link == NAV_LINK_ROOT_LOCKED_BODY && !root) break;
            GROUP_BODY b;
            const U16 slot = u16GroupLinkSlot(link);
            if (!bBodyIn(t, link, &b) || s_pSpaceCounts[slot]) break;
            vCount(slot);
            for (U16 item : b.u16Item) {
                if (NAV_bIsWaypointLink(item)) {
                    if (item < t.u32Waypoints) vCount(item);
                } else if (NAV_bIsGroupLink(item)) {
                    pending.push_back(item);
                } else if (NAV_bIsRouteLink(item)) {
                    const U16 i = NAV_u16RouteIndex(item);
                    if (i >= t.u32Routes) continue;
                    vCount(kRouteMarks + i);
                    const ROUTE& r = t.pRoute[i];
                    for (U32 p = 0; p < u32RoutePoints(r); p++) {
                        const U16 w = r.anWaypoint[p];
                        if (w < t.u32Waypoints && bIsWaypointStatus(t.pWaypoint[w].u8Status)) vCount(w);
                    }
                } else if (NAV_bIsLocalTrackLink(item, s_u7UnitID)) {
                    vCount(kTrackMarks + NAV_u16TrackIndex(item));
                }
            }
            link = b.u16NextIndex;
        }
    }
}

}  // namespace

void T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(NAV_DATA_SPACE* pData, U16 u16Group) {
    if (!pData) return T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(u16Group);
    if (u16Group == NAV_NO_INDEX || u16Group != s_IdRootGroup || s_pSpaceCounts) return;
    const Tables t = tablesOf(pData);
    // Without its root the space's tree reaches nothing, which is no reason to empty it.
    if (!bIsHeaderLink(t, u16Group)) return;
    vLock();
    s_pSpaceCounts = static_cast<U8*>(H_MEMORY_pvMallocNoWait(kMarks));
    if (!s_pSpaceCounts) {
        vUnlock();
        return;
    }
    memset(s_pSpaceCounts, 0, kMarks);
    vCountTree(pData, u16Group);
    for (U16 i = 0; i < t.u32Waypoints; i++)
        if (t.pWaypoint[i].u8Status != WPT_STATUS_FREE && !s_pSpaceCounts[i])
            T_NAV_bDeleteWaypointEX(pData, i, FALSE);
    for (U16 i = 0; i < t.u32Routes; i++)
        if (!s_pSpaceCounts[kRouteMarks + i] && bRouteUsed(t.pRoute[i]))
            T_NAV_bDeleteRouteEX(pData, i, FALSE);
    for (U16 i = 0; i < t.u32Tracks; i++)
        if (!s_pSpaceCounts[kTrackMarks + i] && t.pTrack[i].u16Count != 0)
            T_NAV_vDeleteTrackEX(pData, i, FALSE);
    H_MEMORY_vFree(s_pSpaceCounts);
    s_pSpaceCounts = nullptr;
    vUnlock();
}

// ---- Integrity ---------------------------------------------------------------------------

BOOLEAN T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(const NAV_DATA_SPACE* pData, U16 u16Group) {
    const Tables t = tablesOf(pData);
    const U16 root = pData ? T_NAV_vGetRootGroupIDEx(pData) : s_IdRootGroup;
    if (root == NAV_NO_INDEX) return TRUE;
    if (u16Group == NAV_NO_INDEX) return FALSE;
    vLock();
    vResetHeaders(root);
    if (u16Group != root && !bListHeader(u16Group)) {
        vUnlock();
        return FALSE;
    }
    // Depth first; a body may belong to one chain only.
    std::bitset<MAX_WAYPOINTS> bodies;
    std::vector<U16> pending{u16Group};
    bool ok = true;
    while (ok && !pending.empty()) {
        const U16 group = pending.back();
        pending.pop_back();
        GROUP_HEADER h;
        if (!bHeaderIn(t, group, &h)) {
            ok = false;
            break;
        }
        std::vector<U16> children;
        vResetBodies(h.u16FirstBodyIndex);
        for (U16 link = h.u16FirstBodyIndex; ok && link != NAV_NO_INDEX;) {
            if (link == NAV_LINK_ROOT_LOCKED_BODY) {
                // The root's locked part; a space may hold no slot 2999 for it.
                ok = group == root;
                if (!ok || u16GroupLinkSlot(link) >= t.u32Waypoints) break;
            }
            GROUP_BODY b;
            const U16 slot = u16GroupLinkSlot(link);
            ok = bBodyIn(t, link, &b) && b.u16NextIndex != link && !bodies[slot];
            if (!ok) break;
            bodies[slot] = true;
            for (U16 item : b.u16Item) {
                if (!ok) break;
                if (NAV_bIsWaypointLink(item)) {
                    ok = bIsWaypointStatus(u8StatusIn(t, item));
                } else if (NAV_bIsGroupLink(item)) {
                    ok = bIsHeaderLink(t, item) && bListHeader(item);
                    children.push_back(item);
                } else if (NAV_bIsRouteLink(item)) {
                    const U16 i = NAV_u16RouteIndex(item);
                    ok = i < t.u32Routes && t.pRoute[i].nCount <= MAX_ROUTE_POINTS &&
                         t.pRoute[i].u32DateTime != 0;
                    for (U32 p = 0; ok && p < t.pRoute[i].nCount; p++)
                        ok = NAV_bIsWaypointLink(t.pRoute[i].anWaypoint[p]) &&
                             bIsWaypointStatus(u8StatusIn(t, t.pRoute[i].anWaypoint[p]));
                }
            }
            if (ok) ok = T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(pData, b.u16NextIndex);
            link = b.u16NextIndex;
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    vUnlock();
    return ok;
}
