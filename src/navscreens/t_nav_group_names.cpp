// Waypoint manager: the waypoints of visible groups, and the small hooks the navigation task calls.
// The default names live with the store (navstore/t_nav_group_names).

#include <string.h>

#include <atomic>

#include "nav/t_nav.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

// Written by the navigation task (a new mark), read by the chart task drawing the overlay.
std::atomic<BOOLEAN> s_bWaypointInVisibleGroup[MAX_WAYPOINTS];
BOOLEAN s_u8GroupScanFlag[3050];
U32 s_u32ScanSteps = 0;

void markRoute(U16 id) {
    const ROUTE* r = T_NAV_GROUP_pRoute(id);
    if (!r || r->bHide) return;
    const U32 n = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
    for (U32 i = 0; i < n; i++)
        if (T_NAV_GROUP_bIsWaypoint(r->anWaypoint[i]))
            s_bWaypointInVisibleGroup[r->anWaypoint[i] & 0x0FFF] = TRUE;
}

}  // namespace

void T_NAV_GROUP_vCheckWaypointInVisibleGroup(void) {
    // The nav task walks the store while other tasks add and remove its items: under the store's
    // lock, as every writer holds it.
    L_MUTEX_LockWait(RES_NAV_DATA);
    for (std::atomic<BOOLEAN>& v : s_bWaypointInVisibleGroup) v = FALSE;
    memset(s_u8GroupScanFlag, 0, sizeof s_u8GroupScanFlag);
    s_u32ScanSteps = 0;
    T_NAV_GROUP_vCheckWPVisible(T_NAV_GROUP_DATA_nGetRootGroup());
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// Each group and body slot is visited once, so loops and links to ancestors end the walk.
void T_NAV_GROUP_vCheckWPVisible(U16 u16Group) {
    if (!T_NAV_GROUP_bIsGroup(u16Group)) return;
    s_u8GroupScanFlag[u16Group & 0x0FFF] = TRUE;
    const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(u16Group);
    if (!h || h->bHide) return;
    U16 body = h->u16FirstBodyIndex;
    while (body != NAV_GROUP_NONE && s_u32ScanSteps++ < 2 * NAV_GROUP_WALK_LIMIT) {
        if (!T_NAV_GROUP_bIsGroup(body) || s_u8GroupScanFlag[body & 0x0FFF]) break;
        const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        s_u8GroupScanFlag[body & 0x0FFF] = TRUE;
        for (U16 item : b->body.u16Item) {
            if (T_NAV_GROUP_bIsWaypoint(item)) {
                const WAYPOINT* w = T_NAV_GROUP_pWaypoint(item);
                if (w && !w->bHide) s_bWaypointInVisibleGroup[item & 0x0FFF] = TRUE;
            } else if (T_NAV_GROUP_bIsGroup(item)) {
                if (!s_u8GroupScanFlag[item & 0x0FFF]) T_NAV_GROUP_vCheckWPVisible(item);
            } else if (T_NAV_GROUP_bIsRoute(item)) {
                markRoute(item);
            }
        }
        body = b->body.u16NextIndex;
    }
}

void T_NAV_GROUP_vSetWaypointVisible(int n) {
    if (n < 0 || n >= MAX_WAYPOINTS) return;
    // The chart panes read the flags as they draw, under the store's lock: a mark sets its own
    // while they do.
    L_MUTEX_LockWait(RES_NAV_DATA);
    s_bWaypointInVisibleGroup[n] = TRUE;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U32 n) {
    return n < MAX_WAYPOINTS ? s_bWaypointInVisibleGroup[n].load() : FALSE;
}

void T_NAV_GROUP_vSetCurrentHighlight(U16 u16Id) {
    T_NAV_GROUP_psState()->u16NewMarkedWpUid = u16Id;
}

int T_NAV_GROUP_vNavGroup(void) {
    return 0;
}

int T_NAV_vCheckShowItemExist(U16 u16Id) {
    if (!T_NAV_bIsBusyNotice()) return 0;
    const NAV_GROUP_STATE* s = T_NAV_GROUP_psState();
    for (U16 shown : s->au16ShowItemIDs)
        if (shown == u16Id) {
            T_NAV_vSetBusyNotice(FALSE);
            break;
        }
    return 0;
}
