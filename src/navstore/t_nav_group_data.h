#pragma once
// The group tree: every waypoint, route and saved track of the store is filed in a tree of groups
// whose headers and bodies are slots of the waypoint table (navstore/t_nav_twr.h, group slots).
// One root ("Home", parent none) holds what is not filed deeper; its body chain has a shared part
// (from its first body, the last one linking 0xCFFF) and a locked part (from slot 2999 = link
// 0xCFFF to none). Every other group has one chain of bodies in its own zone, is linked from one
// body of its parent and names that parent. An item lives as long as the tree reaches it: the
// garbage collection deletes the rest.
//
// Every operation that changes slots takes mutex 9 (RES_NAV_DATA, nesting) itself; getters take
// no lock. Every walk is bounded: chains are guarded against loops, group walks keep a visited list
// of 750 groups (a tree that does not fit it counts as damaged), membership queries give up after
// 99,999 steps. Operations that fail answer FALSE or NAV_NO_INDEX and report nothing.

#include "base/u_nav_twr.h"
#include "runtime/types.h"

constexpr U32 GROUP_VISITED_LIST_SIZE = 750;
constexpr U32 GROUP_QUERY_STEP_LIMIT = 99999;

// ---- The tree -----------------------------------------------------------------------------

// Start-up of the tree after the store loaded its files (the store start-up calls it): unit id,
// the root found (then a collection) or the tree rebuilt with everything in a new root, the
// default group. Leaves the zone statistics computed.
void T_NAV_GROUP_DATA_vInitGroups(void);
// A new root ("Home") with its first shared and locked bodies; it becomes the default group.
// FALSE when no slot was free.
BOOLEAN T_NAV_GROUP_DATA_bBuildRootGroup(void);
// Gives the group a first shared body followed by the locked body 0xCFFF. TRUE also for a link
// that names no header; FALSE when no slot was free.
BOOLEAN T_NAV_GROUP_DATA_bAddShareLockBody(U16 u16Group);
// Files every stored waypoint, route and track into the root.
void T_NAV_GROUP_DATA_vLinkAllTwrIntoRootGroup(void);
U16 T_NAV_GROUP_DATA_nGetRootGroup(void);
U16 T_NAV_GROUP_DATA_vGetRootGroupIndex(void);
U16 T_NAV_GROUP_DATA_nGetDefaultGroup(void);
// Takes a group header's link as default group (also "SNDG"); FALSE for anything else.
BOOLEAN T_NAV_GROUP_DATA_bSetDefaultGroup(U16 u16Group);
// This unit's network id, in the bits of 0x17C0 (64 to 1984 in steps of 64).
U16 T_NAV_GROUP_DATA_u16Getu7UnitID(void);
// Rewrites this unit's track links of the whole tree to a new id (64 to 1984, steps of 64) and
// stores it ("SUID"); FALSE without a root, for another id, or when the walk gave up.
BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitID(U16 u16NewUnitId);
// The rewrite below one group; *pu32Steps counts groups, bodies and items walked.
BOOLEAN T_NAV_GROUP_DATA_bChangeu7UnitIDInGroup(U16 u16Group, U16 u16NewUnitId, U32* pu32Steps);
// A root header without bodies; FALSE when no slot was free.
BOOLEAN T_NAV_GROUP_DATA_bCreateRootGroupForLoading(void);
// Takes the header made for loading as root and default group.
BOOLEAN T_NAV_GROUP_DATA_bLoadRootGroup(void);
void T_NAV_GROUP_DATA_vReloadGroups(void);
// The error hook of the store's consistency checks (source file, position); shows nothing.
void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pcFile, int nLine);

// ---- Links ----------------------------------------------------------------------------------

// TRUE when the link names an existing waypoint, group slot, route or track (another unit's
// track always counts).
BOOLEAN T_NAV_GROUP_DATA_bIsValidGroupNavData(U16 nItemUid);
// The chain guard: TRUE for none and for a body not yet met in the current walk (which it is
// added to); FALSE for a link that names no body, a body met before, or a full visited list.
BOOLEAN T_NAV_GROUP_DATA_bIsUniqueLinkedGroupBodyEX(const NAV_DATA_SPACE* pData, U16 groupBody);
// Files a link into a group (a route link as group appends a waypoint). FALSE when refused: an
// invalid or root link, the link or an item of equal content already there, a group into itself
// or into a group below it, an item the zones keep out, no free slot.
BOOLEAN T_NAV_GROUP_DATA_bAddLink(U16 indexGroup, U16 indexLinkToAdd);
// The same, giving the link filed (a zone copy's, when one was made), or 0xFFFF when refused.
U16 T_NAV_GROUP_DATA_u16AddLink(U16 indexGroup, U16 indexLinkToAdd);
// Files a list (those already in the group and repeats are skipped); a route link appends
// waypoints until one is refused. No validity tests.
BOOLEAN T_NAV_GROUP_DATA_bAddLinks(U16 indexGroup, const U16* pLinksToAdd, U32 nLinksToAdd);
BOOLEAN T_NAV_GROUP_DATA_bAddLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToAdd);
// Appends a waypoint to a route (a copy in the route's zone when the zones differ); FALSE for a
// full route, no waypoint, or the same waypoint as the last point.
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLink(U16 indexRoute, U16 indexWaypointToAdd);
// The same, giving the point appended (the copy, when one was made), or 0xFFFF when refused.
U16 T_NAV_GROUP_DATA_u16RouteAddLink(U16 indexRoute, U16 indexWaypointToAdd);
// The import's form: places the point at *pIndex; nCount is the points placed so far, *pLastIndex
// the last one. A point equal to the last is dropped (the route's count drops by one): FALSE.
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkOnline(U16 indexRoute, U16 indexWaypointToAdd, U32 nCount, S32* pIndex,
                                             U16* pLastIndex);
BOOLEAN T_NAV_GROUP_DATA_bRouteAddLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToAdd);
// Removes the first occurrence; an emptied body leaves the chain. TRUE when removed.
BOOLEAN T_NAV_GROUP_DATA_bRemoveLink(U16 indexGroup, U16 indexLinkToRemove);
BOOLEAN T_NAV_GROUP_DATA_bRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove);
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLink(U16 indexRoute, U16 indexWaypointToRemove);
BOOLEAN T_NAV_GROUP_DATA_bRouteRemoveLinkEX(NAV_DATA_SPACE* pData, U16 indexRoute, U16 indexWaypointToRemove);
// Replaces the first occurrence in the group's whole chain; no validity, zone or parent handling.
BOOLEAN T_NAV_GROUP_DATA_bReplaceLink(U16 indexGroup, U16 indexLinkToRemove, U16 indexLinkToAdd);
BOOLEAN T_NAV_GROUP_DATA_bReplaceLinkEX(NAV_DATA_SPACE* pData, U16 indexGroup, U16 indexLinkToRemove,
                                        U16 indexLinkToAdd);
// Does nothing: FALSE.
BOOLEAN T_NAV_GROUP_DATA_bRemoveLinks(U16 indexGroup, const U16* pLinks, U32 nLinks);

// ---- Integrity and garbage collection ------------------------------------------------------

// Given the root: walks the tree, repairs the chains and links it meets, merges duplicate
// waypoints and routes and deletes every slot, route and track the walk did not reach (temporary
// waypoints stay). Runs again while it had to cut a chain. Nothing without memory for its table.
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(U16 u16Group);
// The collection inside a space (from the store's root link): deletes what its tree does not
// reach; repairs nothing. A space whose root does not resolve keeps everything.
void T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(NAV_DATA_SPACE* pData, U16 u16Group);
// Every reference to the duplicate (in groups and routes) names the origin; the duplicate is
// deleted. FALSE.
BOOLEAN T_NAV_GROUP_DATA_bRemoveDuplicateItemReference(BOOLEAN bLocked, BOOLEAN bWaypoint, U16 u16Origin,
                                                       U16 u16Duplicate);
// TRUE when the tree below the group is well formed (a null space checks the store).
BOOLEAN T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(const NAV_DATA_SPACE* pData, U16 u16Group);

// ---- Merge of a data space --------------------------------------------------------------------

// Folds the shared part of the space's group (pHeader, a slot of the space) into the store's group
// u16Target: items of equal content are linked, not copied; locked items are skipped. FALSE when
// the store ran out of room. The first form takes mutex 9 around the second.
BOOLEAN T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pSpace, GROUP_HEADER* pHeader,
                                                     U16 u16Target);
BOOLEAN T_NAV_GROUP_DATA_vDoMergeGroupedNavDataToLocal(NAV_DATA_SPACE* pSpace, GROUP_HEADER* pHeader,
                                                       U16 u16Target);
// With the store's root link: the space's waypoints and routes that the space's group of that
// link does not reach are copied into the store and filed into the root (route points become the
// store's slots of those waypoints). Other links do nothing.
void T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(U16 u16Group, NAV_DATA_SPACE* pSpace);

// ---- Group records and membership ----------------------------------------------------------

// A new, unlinked group from a full header (status 16) in the zone of its not-shared bit; its
// link, or NAV_NO_INDEX when no slot was free or the tree holds its 750 groups already.
U16 T_NAV_GROUP_DATA_nNewGroup(const GROUP_HEADER* pHeader);
U16 T_NAV_GROUP_DATA_nNewGroupEX(NAV_DATA_SPACE* pData, const GROUP_HEADER* pHeader);
// Writes a header over a group header.
BOOLEAN T_NAV_GROUP_DATA_bModifyGroup(U16 u16Group, const GROUP_HEADER* pHeader);
BOOLEAN T_NAV_GROUP_DATA_bModifyGroupEX(NAV_DATA_SPACE* pData, U16 u16Group, const GROUP_HEADER* pHeader);
// Frees the headers of the group and of every group below it (not the root); the rest goes at
// the next collection.
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroup(U16 u16Group);
BOOLEAN T_NAV_GROUP_DATA_bDeleteGroupEX(NAV_DATA_SPACE* pData, U16 u16Group);
// Writes nothing: 0.
S32 T_NAV_GROUP_DATA_nGetGroupChildList(U16 u16Group, U32 u32First, U16* pu16List, U32 u32Length);
// TRUE when the link is filed under the root (a waypoint also as a point of a filed route).
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyGroup(U16 u16Link);
// The same counting only parts that are not hidden.
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 u16Link);
BOOLEAN T_NAV_GROUP_DATA_bIsInGroup(U16 u16Group, U16 u16Link);
BOOLEAN T_NAV_GROUP_DATA_bIsInVisibleGroup(U16 u16Group, U16 u16Link);
