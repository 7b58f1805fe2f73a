// Shared and locked zones: shared items fill each table from the bottom, locked ones from the
// top, kept apart by a separator. Placement of new slots, room checks, and the rebalancing that
// moves items when the zones come too close.

#include <string.h>

#include <vector>

#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_internal.h"
#include "runtime/h_database.h"

using namespace twr;

namespace {

// Decides where waypoints and routes go and keeps the two zones apart. A statistics pass scans a
// table for the highest shared and lowest locked index, moves items while these are too close, and
// sets the separator halfway between them. Placement and room checks read those saved bounds and
// run the pass again when the zones look full. A moved waypoint has a new index, so the routes and
// group bodies naming it must be rewritten before the old index is used again. Bounds, separator
// and move lists are shared state.
constexpr S32 kTopWaypoint = MAX_WAYPOINTS - 2;  // 2999 holds the root group's first locked body
// Slots this close to the separator, on either side, do not count as room.
constexpr S32 kRoomMargin = 6;
constexpr S32 kWaypointGap = 9;  // rebalance while Lmin - Smax <= this
// The route zones are moved apart while lowest locked minus highest shared is 2 or less.
constexpr S32 kRouteGap = 2;
// Only the latest shared slots of a scan are remembered: the 101st overwrites the first. The
// highest ones, the first to be moved, are thus kept.
constexpr U32 kShareRing = 100;
constexpr U32 kRouteShareRing = 12;

struct MovePair {
    U16 u16Old;
    U16 u16New;
};

// Filled in ascending slot order, so entry 0 is the lowest movable locked slot. NAV_NO_INDEX marks
// the end.
MovePair nLockedCompTable[MAX_WAYPOINTS];
MovePair nShareRingCompTable[kShareRing];

bool bFree(S32 slot) {
    return s_Waypoint[slot].u8Status == WPT_STATUS_FREE;
}

bool bRouteFree(S32 i) {
    return !bRouteUsed(s_Route[i]);
}

// First free slot searching down from `from` to `lowest`, or up from `from` to `highest`
// (inclusive, within the table); -1 when none.
S32 s32FreeDown(S32 from, S32 lowest) {
    if (lowest < 0) lowest = 0;
    // Starts at the last slot at most, so a start beyond the table is harmless to the index.
    for (S32 i = from < MAX_WAYPOINTS - 1 ? from : MAX_WAYPOINTS - 1; i >= lowest; i--)
        if (bFree(i)) return i;
    return -1;
}

S32 s32FreeUp(S32 from, S32 highest) {
    if (highest > MAX_WAYPOINTS - 1) highest = MAX_WAYPOINTS - 1;
    for (S32 i = from < 0 ? 0 : from; i <= highest; i++)
        if (bFree(i)) return i;
    return -1;
}

// A counted route slot for the route statistics.
bool bRouteCounts(const ROUTE& r) {
    // A dated route without points counts as used, and a count beyond the maximum does not.
    return (r.nCount == 0 && r.u32DateTime != 0) || (r.nCount >= 1 && r.nCount <= MAX_ROUTE_POINTS);
}

// A slot in the zone by the separator S and the margin m; -1 when none.
S32 s32PlaceInZone(bool bLocked, S32 m) {
    const S32 S = s_nSeperateWaypointIndex;
    // Refuses when either zone has reached the margin. The test is skipped while the separator or
    // the locked bound is 0.
    if (S != 0 && s_nMinLockWaypointIndex != 0 &&
        (s_nMaxShareWaypointIndex >= S - m || s_nMinLockWaypointIndex <= S + m))
        return -1;
    // With S = 1500 and m = 6, a shared item searches 0 up to 1494 and a locked one 2998 down to
    // 1506.
    const S32 slot = bLocked ? s32FreeDown(kTopWaypoint, S + m) : s32FreeUp(0, S - m);
    // The border slots themselves are refused, so in that example 1493 and 1507 are the last
    // usable ones.
    return slot < 0 || slot == S || slot == S - m || slot == S + m ? -1 : slot;
}

// The room check's candidate: the first free slot the add would search; -1 when none.
S32 s32RoomCandidate(bool bNotShared) {
    const S32 S = s_nSeperateWaypointIndex;
    if (!s_bDisableShareLockSeperator)
        return bNotShared ? s32FreeDown(kTopWaypoint, S + kRoomMargin) : s32FreeUp(0, S - kRoomMargin);
    return bNotShared ? s32FreeDown(kTopWaypoint, 1) : s32FreeUp(0, kTopWaypoint);
}

bool bRoomAnswer(S32 slot) {
    const S32 S = s_nSeperateWaypointIndex;
    // Uses the same border rule as placement, with the fixed margin.
    return slot >= 0 && slot != S && slot != S - kRoomMargin && slot != S + kRoomMargin;
}

// The number tells which stop was reached: 1 to 3 in the waypoint pass, 4 to 7 in the route pass.
void vReport(int nPosition) {
    T_NAV_GROUP_DATA_vDisplayGroupNavDataError(__FILE__, nPosition);
}

// The waypoint bounds as the table holds them.
void vWaypointBounds() {
    s_nMaxShareWaypointIndex = -1;
    s_nMinLockWaypointIndex = -1;
    for (S32 i = 0; i < MAX_WAYPOINTS; i++) {
        if (bFree(i)) continue;
        if (s_Waypoint[i].bWpNotShared) {
            // The scan runs upwards, so the first locked slot is the lowest, while the last shared
            // one written below is the highest.
            if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = i;
        } else {
            s_nMaxShareWaypointIndex = i;
        }
    }
    // Without locked items the last index stands in, which leaves the whole table open to the
    // shared zone.
    if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = MAX_WAYPOINTS - 1;
}

// The same scan for routes, except that a slot counts only if bRouteCounts accepts it.
void vRouteBounds() {
    s_nMaxShareRouteIndex = -1;
    s_nMinLockRouteIndex = -1;
    for (S32 i = 0; i < MAX_ROUTES; i++) {
        if (!bRouteCounts(s_Route[i])) continue;
        if (s_Route[i].bRtNotShared) {
            if (s_nMinLockRouteIndex < 0) s_nMinLockRouteIndex = (S16)i;
        } else {
            s_nMaxShareRouteIndex = (S16)i;
        }
    }
    if (s_nMinLockRouteIndex < 0) s_nMinLockRouteIndex = MAX_ROUTES - 1;
}

// After waypoints moved: every route point and group-body entry that named an old slot names the
// new one, and what changed is written to flash.
void vFollowMoves(const std::vector<MovePair>& moves) {
    if (moves.empty()) return;
    U16 map[MAX_WAYPOINTS];
    // Slots map to themselves unless moved. Each reference is looked up once, so with moves 10 to
    // 5 and 5 to 2 an entry of 10 becomes 5 and is not carried on to 2.
    for (U32 i = 0; i < MAX_WAYPOINTS; i++) map[i] = (U16)i;
    for (const MovePair& m : moves) map[m.u16Old] = m.u16New;
    for (U16 r = 0; r < MAX_ROUTES; r++) {
        ROUTE& route = s_Route[r];
        // Routes without points or without a date are left alone.
        if (route.nCount == 0 || route.u32DateTime == 0) continue;
        vWidenName(route.sName, NAV_ROUTE_NAME_SIZE);
        bool changed = false;
        for (U32 p = 0; p < u32RoutePoints(route); p++) {
            const U16 slot = route.anWaypoint[p];
            // Entries beyond the table name no slot and must not index the map.
            if (slot < MAX_WAYPOINTS && map[slot] != slot) {
                route.anWaypoint[p] = map[slot];
                changed = true;
            }
        }
        if (changed) {
            T_NAV_NVRAM_vSaveRoute(&route, r, FALSE);
            // The backup gets the new indexes too, or restoring it would bring back the old ones.
            s_RouteBackup[r] = route;
        }
    }
    for (U16 s = 0; s < MAX_WAYPOINTS; s++) {
        if (u8Status(s) != WPT_STATUS_GROUP_BODY) continue;
        GROUP_BODY body;
        // A group body occupies a waypoint slot, so its bytes are copied out as GROUP_BODY and
        // copied back after the change.
        memcpy(&body, &s_Waypoint[s], sizeof body);
        bool changed = false;
        for (U16& item : body.u16Item) {
            if (item < MAX_WAYPOINTS && map[item] != item) {
                item = map[item];
                changed = true;
            }
        }
        if (!changed) continue;
        memcpy(&s_Waypoint[s], &body, sizeof body);
        T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[s], s, FALSE);
        // The hash is refreshed after the slot holds its new content.
        vUpdateHash(s);
    }
}

}  // namespace

namespace twr {

// For a single move made outside the statistics pass. u16Old must be below MAX_WAYPOINTS, since it
// indexes the map.
void vFollowWaypointMove(U16 u16Old, U16 u16New) {
    vFollowMoves({{u16Old, u16New}});
}

// Returns a free slot for the caller to fill, or NAV_NO_INDEX. The slot is not reserved, so it
// must be filled before the next search.
U16 u16PlaceWaypoint(bool bLocked, S32 m) {
    if (s_bDisableShareLockSeperator) {
        const S32 slot = bLocked ? s32FreeDown(kTopWaypoint, 1) : s32FreeUp(0, kTopWaypoint);
        return slot < 1 || slot > kTopWaypoint ? NAV_NO_INDEX : (U16)slot;
    }
    // A bound sitting exactly on the margin makes placement fail, so the table is scanned and, if
    // needed, rebalanced first.
    if (s_nSeperateWaypointIndex - m == s_nMaxShareWaypointIndex ||
        s_nSeperateWaypointIndex + m == s_nMinLockWaypointIndex)
        T_NAV_TWR_vStatisticWaypointStore(FALSE);
    S32 slot = s32PlaceInZone(bLocked, m);
    if (slot < 0) {
        // Adds leave the bounds as the last statistics found them, so a zone can look full while
        // the other has room to give: recompute once and try again.
        T_NAV_TWR_vStatisticWaypointStore(FALSE);
        slot = s32PlaceInZone(bLocked, m);
    }
    return slot < 0 ? NAV_NO_INDEX : (U16)slot;
}

}  // namespace twr

// Only answers the question, though the second look may rebalance and so change slot numbers.
// Indexes read before the call may be stale after it.
BOOLEAN T_NAV_vRoomForWptOrGroup(BOOLEAN bNotShared) {
    if (bRoomAnswer(s32RoomCandidate(bNotShared))) return TRUE;
    if (s_bDisableShareLockSeperator) return FALSE;
    // The same second look as the add takes.
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    return bRoomAnswer(s32RoomCandidate(bNotShared));
}

namespace {

BOOLEAN bMoreRoom(bool bNotShared, S32 lockedStart, S32 sharedEnd) {
    // A separator touching a zone may be out of date, so it is computed again before room is
    // denied.
    if (s_nSeperateWaypointIndex == s_nMaxShareWaypointIndex ||
        s_nSeperateWaypointIndex == s_nMinLockWaypointIndex)
        T_NAV_TWR_vStatisticWaypointStore(FALSE);
    const S32 S = s_nSeperateWaypointIndex;
    // Still touching after the new scan: there is no space between the zones.
    if (S != 0 && s_nMinLockWaypointIndex != 0 &&
        (S == s_nMaxShareWaypointIndex || S == s_nMinLockWaypointIndex))
        return FALSE;
    if (bNotShared) {
        if (S > lockedStart) return TRUE;
        for (S32 i = lockedStart; i >= S && i >= 0; i--)
            if (bFree(i)) return i != S;
    } else {
        if (S < 0) return TRUE;
        for (S32 i = 0; i <= S && i <= sharedEnd; i++)
            if (bFree(i)) return i != S;
    }
    return TRUE;
}

}  // namespace

// Groups may also use the last slot, which is why the search starts one above that for waypoints.
BOOLEAN T_NAV_bThereIsMoreRoomForGroup(BOOLEAN bNotShared) {
    return bMoreRoom(bNotShared, MAX_WAYPOINTS - 1, MAX_WAYPOINTS - 1);
}

BOOLEAN T_NAV_bThereIsMoreRoomForWP(BOOLEAN bWpNotShared) {
    const BOOLEAN room = bMoreRoom(bWpNotShared, kTopWaypoint, MAX_WAYPOINTS - 3);
    if (!room) vUnlock();
    return room;
}

// With bOnlyStatistic set, only the bounds and the separator are found. Otherwise waypoints may
// move, in RAM and flash, so slot numbers held by a caller can change.
void T_NAV_TWR_vStatisticWaypointStore(BOOLEAN bOnlyStatistic) {
    s_nMaxShareWaypointIndex = s_nMinLockWaypointIndex = s_nSeperateWaypointIndex = -1;
    vLock();
    if (!bOnlyStatistic) {
        // Old entries must go, because the loop below takes NAV_NO_INDEX as the end of a list.
        for (MovePair& p : nLockedCompTable) p = {NAV_NO_INDEX, NAV_NO_INDEX};
        for (MovePair& p : nShareRingCompTable) p = {NAV_NO_INDEX, NAV_NO_INDEX};
    }
    U32 lockedCount = 0, ring = 0;
    for (S32 i = 0; i < MAX_WAYPOINTS; i++) {
        if (bFree(i)) continue;
        // Group slots (and slots reserved for groups) stay where they are.
        const bool listed = bOnlyStatistic || !bIsGroupStatus(u8Status((U16)i));
        if (s_Waypoint[i].bWpNotShared) {
            if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = i;
            if (listed && !bOnlyStatistic) nLockedCompTable[lockedCount++] = {(U16)i, NAV_NO_INDEX};
        } else {
            if (listed && !bOnlyStatistic) {
                nShareRingCompTable[ring] = {(U16)i, NAV_NO_INDEX};
                // After the scan this is one past the newest entry, also when the ring has
                // wrapped.
                ring = (ring + 1) % kShareRing;
            }
            // Group slots count towards the bounds although they are not listed for moving.
            s_nMaxShareWaypointIndex = i;
        }
    }
    if (s_nMinLockWaypointIndex < 0) s_nMinLockWaypointIndex = MAX_WAYPOINTS - 1;

    // Set when the pass gives up for lack of a target; the separator then stays at -1.
    bool endedAtOnce = false;
    std::vector<MovePair> moves;
    if (!bOnlyStatistic) {
        const U32 scanEnd = ring;
        // Walks backwards from the newest entry. Reaching scanEnd again means the ring is used up.
        U32 next = 0, pos = scanEnd;
        // With the lowest locked at 1010 and the highest shared at 1001 the distance is 9 and a
        // move is due; at 10 the loop ends.
        while (s_nMinLockWaypointIndex - s_nMaxShareWaypointIndex <= kWaypointGap) {
            // Without shared waypoints there is nothing to keep away from.
            if (s_nMaxShareWaypointIndex == -1) break;
            MovePair& locked = nLockedCompTable[next];
            if (locked.u16Old == NAV_NO_INDEX) break;
            // The lowest locked waypoint goes first, as it is the one that holds the bound down.
            locked.u16New = T_NAV_u16MoveWaypoint(locked.u16Old);
            if (locked.u16New != NAV_NO_INDEX) {
                moves.push_back(locked);
                next++;
                const U16 lmin = next < MAX_WAYPOINTS ? nLockedCompTable[next].u16Old : NAV_NO_INDEX;
                // The bound moves on to the next listed slot. It is provisional, because group
                // slots are not in the list.
                s_nMinLockWaypointIndex = lmin == NAV_NO_INDEX ? MAX_WAYPOINTS - 1 : lmin;
                continue;
            }
            // No room above: move the newest shared waypoints down instead.
            pos = (pos + kShareRing - 1) % kShareRing;
            if (pos == scanEnd) {
                vReport(1);
                endedAtOnce = true;
                break;
            }
            MovePair& shared = nShareRingCompTable[pos];
            // Fewer shared waypoints than ring entries: all listed ones have been tried.
            if (shared.u16Old == NAV_NO_INDEX) {
                vReport(2);
                break;
            }
            shared.u16New = T_NAV_u16MoveWaypoint(shared.u16Old);
            if (shared.u16New == NAV_NO_INDEX) {
                vReport(3);
                endedAtOnce = true;
                break;
            }
            moves.push_back(shared);
            // The entry before the moved one is the next highest listed slot and serves as the
            // provisional shared bound.
            const U16 before = nShareRingCompTable[(pos + kShareRing - 1) % kShareRing].u16Old;
            s_nMaxShareWaypointIndex = before == NAV_NO_INDEX ? -1 : before;
        }
        // The links of every waypoint that moved follow it, also when the rebalancing stopped.
        vFollowMoves(moves);
        // Reads the true bounds from the table, since the lists know nothing of group slots or of
        // where the moved items landed.
        if (!moves.empty()) vWaypointBounds();
    }
    // The midpoint leaves both zones equal room: 999 and 2001 give 1500.
    if (!endedAtOnce && s_nMaxShareWaypointIndex <= s_nMinLockWaypointIndex)
        s_nSeperateWaypointIndex = (s_nMaxShareWaypointIndex + s_nMinLockWaypointIndex) / 2;
    vUnlock();
}

// Moves one waypoint within its own zone and returns the new slot, or NAV_NO_INDEX with the slot
// kept. References to the old index are not changed here: the caller must follow up with the
// links.
U16 T_NAV_u16MoveWaypoint(U16 u16Slot) {
    if (u16Slot >= MAX_WAYPOINTS) return NAV_NO_INDEX;
    vWidenWaypointName(u16Slot);
    vLock();
    // A copy, because its flags are still needed after the target has been written.
    const WAYPOINT w = s_Waypoint[u16Slot];
    S32 target = -1;
    if (w.bWpNotShared) {
        // Searches from the top and stays at least two above the shared bound: with that at 1001,
        // 1003 is the lowest target.
        for (S32 i = kTopWaypoint; i > s_nMaxShareWaypointIndex + 1 && i >= 0; i--)
            if (bFree(i)) {
                target = i;
                break;
            }
    } else {
        // The mirror case: from slot 2 upwards, at least two below the locked bound.
        for (S32 i = 2; i < s_nMinLockWaypointIndex - 1 && i <= MAX_WAYPOINTS - 3; i++)
            if (bFree(i)) {
                target = i;
                break;
            }
    }
    if (target < 0) {
        vUnlock();
        return NAV_NO_INDEX;
    }
    const U16 t = (U16)target;
    WAYPOINT& moved = s_Waypoint[t];
    moved = w;
    if (moved.u32DateTime == 0) moved.u32DateTime = u32Now();
    // This value is one past the highest used slot, not an index of it.
    if (s_nMaxUsedWaypointIndex < target + 1) s_nMaxUsedWaypointIndex = target + 1;
    if (bIsPermanentStatus(moved.u8Status)) {
        // The new copy is saved before the old one is deleted further down.
        T_NAV_NVRAM_vSaveWaypoint(&moved, t, FALSE);
        // The setting stores a slot number, so it is given the new one.
        if (s_bTemporarilyEnableCLWCUpdateForAllModels) H_DATABASE_bUpdateValueU32(FCC("CLWC"), t, P_NORMAL);
    }
    vUpdateHash(t);
    vDeclutterSlot(t);
    if (w.u8Status != WPT_STATUS_FREE) {
        if (bIsPermanentStatus(w.u8Status)) T_NAV_NVRAM_vDeleteWaypoint(u16Slot, FALSE);
        // The old slot is released only after the new one is complete, with its hash and declutter
        // state set.
        T_NAV_vProcessWaypointDeletion(u16Slot, FALSE);
    }
    vUnlock();
    return t;
}

// The route counterpart of the waypoint pass. Besides moving routes it also sorts their waypoints
// into the zones, so both tables can change unless bOnlyStatistic is set.
void T_NAV_TWR_vStatisticRouteStore(BOOLEAN bOnlyStatistic) {
    s_nMaxShareRouteIndex = s_nMinLockRouteIndex = s_nSeperateRouteIndex = -1;
    S16 locked[MAX_ROUTES];
    S16 shared[kRouteShareRing];
    // -1 marks an unused entry, as route indexes start at 0.
    for (S16& v : locked) v = -1;
    for (S16& v : shared) v = -1;
    U32 lockedCount = 0, ring = 0;
    for (S32 i = 0; i < MAX_ROUTES; i++) {
        const ROUTE& r = s_Route[i];
        if (!bRouteCounts(r)) continue;
        if (r.bRtNotShared) {
            if (s_nMinLockRouteIndex < 0) s_nMinLockRouteIndex = (S16)i;
            locked[lockedCount++] = (S16)i;
        } else {
            shared[ring] = (S16)i;
            ring = (ring + 1) % kRouteShareRing;
            s_nMaxShareRouteIndex = (S16)i;
        }
    }
    if (s_nMinLockRouteIndex < 0) s_nMinLockRouteIndex = MAX_ROUTES - 1;
    bool endedAtOnce = false;
    if (!bOnlyStatistic) {
        // Empties the list of waypoints to check for deletion, which is worked through at the end.
        s_nCheckWptDelCount = 0;
        const U32 scanEnd = ring;
        U32 next = 0, pos = scanEnd;
        bool movedAny = false;
        // Indexes 50 and 52 are 2 apart and cause a move; 50 and 53 do not.
        while (s_nMinLockRouteIndex - s_nMaxShareRouteIndex <= kRouteGap) {
            if (s_nMaxShareRouteIndex == -1) break;
            if (s_nMinLockRouteIndex > MAX_ROUTES || s_nMaxShareRouteIndex > MAX_ROUTES) {
                vReport(4);
                break;
            }
            // Shared routes are tried only after a locked one found no place. Once no locked route
            // is left, the loop ends.
            if (next < lockedCount) {
                if (T_NAV_u16MoveRoute((U16)locked[next]) != NAV_NO_INDEX) {
                    movedAny = true;
                    next++;
                    // The next locked route in the list is now the lowest, or the last index
                    // stands in if there is none.
                    s_nMinLockRouteIndex = next < lockedCount ? locked[next] : (S16)(MAX_ROUTES - 1);
                    continue;
                }
            } else {
                break;
            }
            pos = (pos + kRouteShareRing - 1) % kRouteShareRing;
            if (pos == scanEnd) {
                vReport(5);
                endedAtOnce = true;
                break;
            }
            if (shared[pos] < 0) {
                vReport(6);
                break;
            }
            // Neither zone has a free target left, so more passes would change nothing.
            if (T_NAV_u16MoveRoute((U16)shared[pos]) == NAV_NO_INDEX) {
                vReport(7);
                endedAtOnce = true;
                break;
            }
            movedAny = true;
            const S16 before = shared[(pos + kRouteShareRing - 1) % kRouteShareRing];
            s_nMaxShareRouteIndex = before;
        }
        // The loop's bounds came from the lists; the table now gives the real ones.
        if (movedAny) vRouteBounds();
        if (!endedAtOnce) {
            // Waypoints of the highest shared route and of every locked route into their zones.
            for (S32 r = s_nMaxShareRouteIndex < 0 ? 0 : s_nMaxShareRouteIndex; r < MAX_ROUTES; r++)
                T_NAV_bProcessRouteWaypoints((U16)r, NAV_NO_INDEX);
            for (int k = 0; k < s_nCheckWptDelCount; k++) {
                const U16 slot = s_nCheckWptDelete[k];
                // Another saved route may still use the waypoint, so each candidate is checked
                // just before it is deleted.
                if (slot >= MAX_WAYPOINTS || T_NAV_bWaypointUsedInSavedRoute(slot)) continue;
                T_NAV_NVRAM_vDeleteWaypoint(slot, FALSE);
                memset(&s_Waypoint[slot], 0, sizeof(WAYPOINT));
                // Table, flash and hash are cleared together, so the slot is free in all three.
                s_WaypointHashTable[slot] = 0;
            }
            s_nCheckWptDelCount = 0;
        }
    }
    // With bounds 10 and 41 the separator becomes 25. After a failed pass it keeps the -1 set at
    // the start.
    if (!endedAtOnce && s_nMaxShareRouteIndex <= s_nMinLockRouteIndex)
        s_nSeperateRouteIndex = (S16)((s_nMaxShareRouteIndex + s_nMinLockRouteIndex) / 2);
}

// Returns the route's new index, or NAV_NO_INDEX with the route unchanged when its zone has no
// free slot.
U16 T_NAV_u16MoveRoute(U16 u16Index) {
    if (u16Index >= MAX_ROUTES) return NAV_NO_INDEX;
    vWidenName(s_Route[u16Index].sName, NAV_ROUTE_NAME_SIZE);
    vLock();
    S32 target = -1;
    if (s_Route[u16Index].bRtNotShared) {
        // A locked route takes the highest free index above the shared bound.
        for (S32 i = MAX_ROUTES - 1; i > s_nMaxShareRouteIndex && i >= 0; i--)
            if (bRouteFree(i)) {
                target = i;
                break;
            }
    } else if (bRouteFree(0)) {
        target = 0;
    } else {
        // A shared route takes the lowest free index below the locked bound, slot 0 having been
        // tried first.
        for (S32 i = 1; i < s_nMinLockRouteIndex && i < MAX_ROUTES; i++)
            if (bRouteFree(i)) {
                target = i;
                break;
            }
    }
    if (target < 0) {
        vUnlock();
        return NAV_NO_INDEX;
    }
    // Receives the target and must run before the source is erased: nothing else here carries the
    // route over.
    T_NAV_bProcessRouteWaypoints(u16Index, (U16)target);
    T_NAV_NVRAM_vDeleteRoute(u16Index, FALSE);
    // The old backup goes too, so the moved route cannot reappear at its former index.
    memset(&s_RouteBackup[u16Index], 0, sizeof(ROUTE));
    memset(&s_Route[u16Index], 0, sizeof(ROUTE));
    vUnlock();
    return (U16)target;
}

// Takes effect with the next placement or room check; nothing is moved here, and the result is
// TRUE either way.
BOOLEAN T_NAV_TWR_bDisableShareLockSeperator(BOOLEAN bDisable) {
    s_bDisableShareLockSeperator = bDisable;
    return TRUE;
}

// The value is the one left by the last pass or zone change, and -1 when that found no shared
// waypoint.
S16 T_NAV_s16GetMaxShareWaypointIndex(void) {
    return (S16)s_nMaxShareWaypointIndex;
}

S16 T_NAV_s16GetMinLockWaypointIndex(void) {
    return (S16)s_nMinLockWaypointIndex;
}

S16 T_NAV_s16GetMaxShareRouteIndex(void) {
    return s_nMaxShareRouteIndex;
}

S16 T_NAV_s16GetMinLockRouteIndex(void) {
    return s_nMinLockRouteIndex;
}
