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

// One group of a membership query being searched: the body in hand and where its next entry is.
struct QueryFrame {
    U16 u16Next;  // the body after this one
    U32 u32Entry;
    GROUP_BODY body;
};

// A tree deeper than the table has slots goes round a loop.
constexpr size_t kMaxDepth = MAX_WAYPOINTS;

// The search of one query; its steps are counted locally and kept in the file static at the end.
class Query {
public:
    Query(U16 link, bool bVisible) : m_link(link), m_bVisible(bVisible) {}
    ~Query() { s_u32InfiniteLoopDetectCnt = m_steps; }

    bool bSearch(U16 u16Group) {
        m_stack.reserve(16);
        if (!bEnter(u16Group)) return false;
        while (!m_stack.empty()) {
            QueryFrame* f = &m_stack.back();
            if (f->u32Entry == NAV_GROUP_BODY_ITEMS && !bNextBody(f)) {
                m_stack.pop_back();
                continue;
            }
            // The entries of the body in hand, until one leads into a group; waypoint entries (the
            // most) take the short way.
            U32 e = f->u32Entry;
            bool entered = false;
            while (!entered && e < NAV_GROUP_BODY_ITEMS) {
                const U16 item = f->body.u16Item[e++];
                if (++m_steps > GROUP_QUERY_STEP_LIMIT) return false;
                if (item == m_link) return true;
                if (item < NAV_LINK_TRACK) continue;
                f->u32Entry = e;
                if ((item & 0xC000) == 0xC000) {
                    // The new frame may move the stack: f is not used after it.
                    entered = NAV_bIsGroupLink(item) && m_stack.size() < kMaxDepth && bEnter(item);
                } else if ((item & 0xC800) == NAV_LINK_ROUTE && bRouteHolds(item)) {
                    return true;
                }
                if (m_steps > GROUP_QUERY_STEP_LIMIT) return false;
            }
            if (!entered) f->u32Entry = e;
        }
        return false;
    }

private:
    // Counts the group and starts at its first body; false when it is not to be searched (no
    // header; for the visible query, hidden or without bodies).
    bool bEnter(U16 group) {
        const U16 slot = NAV_u16GroupSlot(group);
        if (++m_steps > GROUP_QUERY_STEP_LIMIT || u8Status(slot) != WPT_STATUS_GROUP_HEADER) return false;
        GROUP_HEADER h;
        memcpy(&h, &s_Waypoint[slot], sizeof h);
        if (m_bVisible && (h.bHide || h.u16FirstBodyIndex == NAV_NO_INDEX)) return false;
        m_stack.push_back(QueryFrame{h.u16FirstBodyIndex, NAV_GROUP_BODY_ITEMS, {}});
        return true;
    }

    // The next body of the chain, through 0xCFFF to none.
    bool bNextBody(QueryFrame* f) {
        const U16 slot = u16GroupLinkSlot(f->u16Next);
        if (slot == NAV_NO_INDEX || ++m_steps > GROUP_QUERY_STEP_LIMIT ||
            u8Status(slot) != WPT_STATUS_GROUP_BODY)
            return false;
        memcpy(&f->body, &s_Waypoint[slot], sizeof f->body);
        f->u16Next = f->body.u16NextIndex;
        f->u32Entry = 0;
        return true;
    }

    bool bRouteHolds(U16 item) {
        if (!NAV_bIsRouteLink(item)) return false;
        const ROUTE& r = s_Route[NAV_u16RouteIndex(item)];
        if (r.nCount == 0 || (m_bVisible && r.bHide) || (!m_bVisible && !NAV_bIsWaypointLink(m_link)))
            return false;
        const U32 n = u32RoutePoints(r);
        for (U32 p = 0; p < n; p++) {
            if (++m_steps > GROUP_QUERY_STEP_LIMIT) return false;
            if (r.anWaypoint[p] == m_link) return true;
        }
        return false;
    }

    const U16 m_link;
    const bool m_bVisible;
    U32 m_steps = 0;
    std::vector<QueryFrame> m_stack;
};

BOOLEAN bQuery(U16 u16Group, U16 u16Link, bool bVisible) {
    if (!NAV_bIsGroupLink(u16Group)) return FALSE;
    vLock();
    bool found;
    {
        Query q(u16Link, bVisible);
        found = q.bSearch(u16Group);
    }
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
