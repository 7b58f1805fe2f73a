// Group records (new, changed and deleted headers) and the membership queries that walk the tree
// with a bound on their steps.

#include <string.h>

#include <bitset>
#include <vector>

#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_data_internal.h"
#include "navstore/t_nav_twr.h"

using namespace twr;
using namespace grp;

namespace {

U32 s_u32InfiniteLoopDetectCnt = 0;

bool bStep() {
    return ++s_u32InfiniteLoopDetectCnt <= GROUP_QUERY_STEP_LIMIT;
}

// One group of a membership query being searched.
struct QueryFrame {
    U16 u16Body;
    GROUP_BODY body;
    U32 u32Entry;
};

// A tree deeper than the table has slots goes round a loop.
constexpr size_t kMaxDepth = MAX_WAYPOINTS;

// Enters a group for a query: counts it and starts at its first body. False when it is not to be
// searched (no header; for the visible query, hidden or without bodies).
bool bEnterGroup(U16 group, bool bVisible, QueryFrame* f) {
    GROUP_HEADER h;
    if (!bStep() || !bHeaderIn(tablesOf(nullptr), group, &h)) return false;
    if (bVisible && (h.bHide || h.u16FirstBodyIndex == NAV_NO_INDEX)) return false;
    f->u16Body = h.u16FirstBodyIndex;
    f->u32Entry = NAV_GROUP_BODY_ITEMS;  // loads the first body
    return true;
}

bool bRouteHolds(U16 item, U16 u16Link, bool bVisible) {
    if (!NAV_bIsRouteLink(item)) return false;
    const ROUTE& r = s_Route[NAV_u16RouteIndex(item)];
    if (r.nCount == 0 || (bVisible && r.bHide) || (!bVisible && !NAV_bIsWaypointLink(u16Link))) return false;
    for (U32 p = 0; p < u32RoutePoints(r); p++) {
        if (!bStep()) return false;
        if (r.anWaypoint[p] == u16Link) return true;
    }
    return false;
}

// Searches the group and everything below it for the link; the step counter goes on.
bool bSearch(U16 u16Group, U16 u16Link, bool bVisible) {
    std::vector<QueryFrame> stack(1);
    if (!bEnterGroup(u16Group, bVisible, &stack.back())) return false;
    while (!stack.empty()) {
        if (s_u32InfiniteLoopDetectCnt > GROUP_QUERY_STEP_LIMIT) return false;
        QueryFrame& f = stack.back();
        if (f.u32Entry == NAV_GROUP_BODY_ITEMS) {
            // The next body of the chain, through 0xCFFF to none.
            if (f.u16Body == NAV_NO_INDEX || !bStep() || !bBodyIn(tablesOf(nullptr), f.u16Body, &f.body)) {
                stack.pop_back();
                continue;
            }
            f.u16Body = f.body.u16NextIndex;
            f.u32Entry = 0;
            continue;
        }
        const U16 item = f.body.u16Item[f.u32Entry++];
        if (!bStep()) return false;
        if (item == u16Link) return true;
        if (NAV_bIsGroupLink(item)) {
            QueryFrame c;
            if (stack.size() < kMaxDepth && bEnterGroup(item, bVisible, &c)) stack.push_back(c);
        } else if (bRouteHolds(item, u16Link, bVisible)) {
            return true;
        }
    }
    return false;
}

BOOLEAN bQuery(U16 u16Group, U16 u16Link, bool bVisible) {
    if (u16Group == NAV_NO_INDEX) return FALSE;
    vLock();
    s_u32InfiniteLoopDetectCnt = 0;
    const bool found = bSearch(u16Group, u16Link, bVisible);
    vUnlock();
    return found;
}

S32 s32HeaderCount() {
    S32 n = 0;
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) n += u8Status(i) == WPT_STATUS_GROUP_HEADER;
    return n;
}

// The headers of the group and of every group below it, each once; the root is not among them.
std::vector<U16> headersBelow(const NAV_DATA_SPACE* pSpace, U16 u16Group) {
    const Tables t = tablesOf(pSpace);
    std::vector<U16> found, pending{u16Group};
    std::bitset<MAX_WAYPOINTS> seen;
    while (!pending.empty()) {
        const U16 group = pending.back();
        pending.pop_back();
        GROUP_HEADER h;
        if (group == s_IdRootGroup || !bHeaderIn(t, group, &h) || seen[NAV_u16GroupSlot(group)]) continue;
        seen[NAV_u16GroupSlot(group)] = true;
        found.push_back(group);
        std::bitset<MAX_WAYPOINTS> bodies;
        for (U16 link = h.u16FirstBodyIndex; link != NAV_NO_INDEX;) {
            GROUP_BODY b;
            if (!bBodyIn(t, link, &b) || bodies[u16GroupLinkSlot(link)]) break;
            bodies[u16GroupLinkSlot(link)] = true;
            for (U16 item : b.u16Item)
                if (NAV_bIsGroupLink(item)) pending.push_back(item);
            link = b.u16NextIndex;
        }
    }
    return found;
}

}  // namespace

U16 T_NAV_GROUP_DATA_nNewGroup(const GROUP_HEADER* pHeader) {
    if (!pHeader || pHeader->u8Status != WPT_STATUS_GROUP_HEADER) return NAV_NO_INDEX;
    vLock();
    // A walk keeps 750 groups: a larger tree would lose the groups beyond at the next collection.
    U16 link = s32HeaderCount() < (S32)GROUP_VISITED_LIST_SIZE ? T_NAV_nAllocGroupSlot(pHeader->bWpNotShared)
                                                               : NAV_NO_INDEX;
    if (link != NAV_NO_INDEX) {
        GROUP_SLOT s;
        memcpy(&s, pHeader, sizeof s);
        if (!T_NAV_bSetGroupSlot(link, &s)) {
            T_NAV_vFreeGroupSlot(link);
            link = NAV_NO_INDEX;
        }
    }
    vUnlock();
    return link;
}

U16 T_NAV_GROUP_DATA_nNewGroupEX(NAV_DATA_SPACE* pData, const GROUP_HEADER* pHeader) {
    if (!pData) return T_NAV_GROUP_DATA_nNewGroup(pHeader);
    if (!pHeader || pHeader->u8Status != WPT_STATUS_GROUP_HEADER) return NAV_NO_INDEX;
    const U16 link = T_NAV_nAllocGroupSlotEX(pData, pHeader->bWpNotShared);
    if (link == NAV_NO_INDEX) return NAV_NO_INDEX;
    GROUP_SLOT s;
    memcpy(&s, pHeader, sizeof s);
    T_NAV_bSetGroupSlotEX(pData, link, &s);
    return link;
}

BOOLEAN T_NAV_GROUP_DATA_bModifyGroupEX(NAV_DATA_SPACE* pData, U16 u16Group, const GROUP_HEADER* pHeader) {
    // A header over a header only: a body written over would cut its chain.
    if (!pHeader || pHeader->u8Status != WPT_STATUS_GROUP_HEADER || !bIsHeaderLink(tablesOf(pData), u16Group))
        return FALSE;
    GROUP_SLOT s;
    memcpy(&s, pHeader, sizeof s);
    return T_NAV_bSetGroupSlotEX(pData, u16Group, &s);
}

BOOLEAN T_NAV_GROUP_DATA_bModifyGroup(U16 u16Group, const GROUP_HEADER* pHeader) {
    return T_NAV_GROUP_DATA_bModifyGroupEX(nullptr, u16Group, pHeader);
}

BOOLEAN T_NAV_GROUP_DATA_bDeleteGroupEX(NAV_DATA_SPACE* pData, U16 u16Group) {
    // The root stays: without it the next start would rebuild the tree.
    if (u16Group == s_IdRootGroup || !bIsHeaderLink(tablesOf(pData), u16Group)) return FALSE;
    vLock();
    for (U16 g : headersBelow(pData, u16Group)) T_NAV_vFreeGroupSlotEX(pData, g);
    vUnlock();
    return TRUE;
}

BOOLEAN T_NAV_GROUP_DATA_bDeleteGroup(U16 u16Group) {
    return T_NAV_GROUP_DATA_bDeleteGroupEX(nullptr, u16Group);
}

S32 T_NAV_GROUP_DATA_nGetGroupChildList(U16, U32, U16*, U32) {
    return 0;
}

BOOLEAN T_NAV_GROUP_DATA_bIsInAnyGroup(U16 u16Link) {
    return bQuery(s_IdRootGroup, u16Link, false);
}

BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 u16Link) {
    return bQuery(s_IdRootGroup, u16Link, true);
}

BOOLEAN T_NAV_GROUP_DATA_bIsInGroup(U16 u16Group, U16 u16Link) {
    return bQuery(u16Group, u16Link, false);
}

BOOLEAN T_NAV_GROUP_DATA_bIsInVisibleGroup(U16 u16Group, U16 u16Link) {
    return bQuery(u16Group, u16Link, true);
}
