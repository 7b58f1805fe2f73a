// Waypoint manager: moving items between the shared and the locked zone. An item changes zone by
// being replaced, in the directory that links it, by a copy in the other zone.

#include <string.h>

#include <utility>
#include <vector>

#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "texts/u_text_navgroup_multi.h"
#include "view/t_view.h"

namespace {

// While "Select All" changes zones, the replaced waypoints that nothing links any more are deleted
// after the walk, once the group slots held meanwhile are written: a record's file may only go after
// the slots that named it, and deleting at each step would write those slots at each step.
// A store out of slots collects unlinked records itself, these among them; a slot found holding
// anything but the same record (another zone's copy took it) is left alone.
bool s_bDeferDeletes = false;
std::vector<std::pair<U16, WAYPOINT>> s_deferredDeletes;

void shareDeleteDeferred(void) {
    for (const auto& d : s_deferredDeletes) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(d.first);
        if (w && w->bWpNotShared == d.second.bWpNotShared && T_NAV_bWaypointCompare(w, &d.second) &&
            !T_NAV_GROUP_DATA_bIsInAnyGroup(d.first))
            T_NAV_bDeleteWaypoint((U16)(d.first & 0x0FFF), 0);
    }
    s_deferredDeletes.clear();
}

U16 shareWaypointCopy(const WAYPOINT& w, bool zone) {
    WAYPOINT c{};
    c.u8Status = w.u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    c.bWpNotShared = zone;
    c.bHide = w.bHide;
    c.u8Icon = w.u8Icon;
    c.u16Depth = w.u16Depth;
    c.u32DateTime = w.u32DateTime;
    c.pt = w.pt;
    memcpy(c.sName, w.sName, sizeof c.sName);
    const U16 found = T_NAV_GROUP_u16FindWaypoint(&c);
    return found != NAV_NO_INDEX ? found : T_NAV_nAddWaypoint(&c, 0);
}

void shareOutOfMemory(void) {
    T_NAV_vSetNavUINoteWithTimeout(WPM_Out_Of_Memory, nullptr, 5, FALSE);
    T_VIEW_vRequestExpeditedViewUpdate();
}

void shareToRoot(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    s.eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vSwitchToBrowseMode();
    T_NAV_GROUP_bEnterGroup(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_GROUP_NONE);
}

void shareShareSelected(bool zone) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_vBusyStart();
    bool full = false;
    for (U16 i = 0; i < s.u16SelectedCount && i < NAV_GROUP_LIST_SIZE && !full; i++) {
        if (s_u16SelectedIDs[i] == NAV_GROUP_NONE || s_u16SelectedIDParents[i] == NAV_GROUP_NONE) continue;
        full = T_NAV_GROUP_s32HandleShareLockSelectedItem(s_u16SelectedIDs[i], s_u16SelectedIDParents[i],
                                                          zone) < 0;
    }
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
    shareToRoot();
    s.u16SelectedCount = 0;
    T_NAV_vStopBusy();
    if (full) shareOutOfMemory();
}

void shareShareAll(bool zone) {
    T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
    T_NAV_GROUP_vBusyStart();
    T_NAV_TWR_bDisableShareLockSeperator(TRUE);
    T_NAV_NVRAM_vHoldGroupSlots(TRUE);
    s_bDeferDeletes = true;
    const S32 r = T_NAV_GROUP_s32ChangeAllItemShareOrHide(T_NAV_GROUP_DATA_nGetRootGroup(),
                                                          zone ? CHANGE_ITEM_TO_LOCK : CHANGE_ITEM_TO_SHARE);
    s_bDeferDeletes = false;
    T_NAV_NVRAM_vHoldGroupSlots(FALSE);
    shareDeleteDeferred();
    if (!zone) T_NAV_vStopBusy();
    T_NAV_TWR_bDisableShareLockSeperator(FALSE);
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    if (zone) T_NAV_vStopBusy();
    if (r < 0) shareOutOfMemory();
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
    T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
    shareToRoot();
}

}  // namespace

S32 T_NAV_GROUP_s32HandleShareLockSelectedItem(U16 u16Link, U16 u16Directory, BOOLEAN bNotShared) {
    const bool zone = bNotShared;
    if (T_NAV_GROUP_bIsGroup(u16Link)) {
        const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(u16Link);
        if (!g || (bool)g->bWpNotShared == zone) return 1;
        const U16 copy = T_NAV_GROUP_u16CopySelectedGroupContent(u16Link, u16Directory, zone);
        if (copy == NAV_NO_INDEX) return -1;
        if (T_NAV_GROUP_DATA_nGetDefaultGroup() == u16Link) T_NAV_GROUP_DATA_bSetDefaultGroup(copy);
        T_NAV_GROUP_DATA_bRemoveLink(u16Directory, u16Link);
        return 1;
    }
    if (T_NAV_GROUP_bIsWaypoint(u16Link)) {
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(u16Link);
        if (!w || (bool)w->bWpNotShared == zone) return 1;
        const U16 copy = shareWaypointCopy(*w, zone);
        if (copy == NAV_NO_INDEX) return -1;
        T_NAV_GROUP_DATA_bRemoveLink(u16Directory, u16Link);
        T_NAV_GROUP_DATA_bAddLink(u16Directory, copy);
        if (!T_NAV_GROUP_DATA_bIsInAnyGroup(u16Link)) {
            if (s_bDeferDeletes)
                s_deferredDeletes.emplace_back(u16Link, *w);
            else
                T_NAV_bDeleteWaypoint((U16)(u16Link & 0x0FFF), 0);
        }
        return 1;
    }
    if (T_NAV_GROUP_bIsRoute(u16Link)) {
        const ROUTE* r = T_NAV_GROUP_pStoredRoute(u16Link);
        if (!r || (bool)r->bRtNotShared == zone) return 1;
        ROUTE c{};
        c.bRtNotShared = zone;
        c.bHide = r->bHide;
        c.u32DateTime = r->u32DateTime;
        memcpy(c.sName, r->sName, sizeof c.sName);
        U32 n = 0;
        const U32 count = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
        for (U32 k = 0; k < count; k++) {
            const WAYPOINT* w = T_NAV_GROUP_pWaypoint(r->anWaypoint[k]);
            if (!w) continue;
            const U16 p = (bool)w->bWpNotShared == zone ? r->anWaypoint[k] : shareWaypointCopy(*w, zone);
            if (p == NAV_NO_INDEX) return -1;
            c.anWaypoint[n++] = p;
        }
        c.nCount = n;
        U16 index = T_NAV_u16FindRoute(&c);
        const bool added = index == NAV_NO_INDEX;
        if (added) index = T_NAV_nAddRoute(&c);
        if (index == NAV_NO_INDEX) return -1;
        const U16 link = (U16)(NAV_LINK_ROUTE | index);
        T_NAV_GROUP_DATA_bRemoveLink(u16Directory, u16Link);
        const bool linked = T_NAV_GROUP_DATA_bAddLink(u16Directory, link);
        if (!T_NAV_GROUP_DATA_bIsInAnyGroup(u16Link)) T_NAV_bDeleteRoute((U16)(u16Link & 0x37FF), 0);
        if (added && linked) {
            T_NAV_bStoreOldRoute(index);
            T_NAV_bSaveRoute(index, &c, 0);
        }
        return 1;
    }
    return 1;
}

int T_NAV_GROUP_vShareSelectedItems(int) {
    shareShareSelected(false);
    return 0;
}

int T_NAV_GROUP_vNoShareSelectedItems(int) {
    shareShareSelected(true);
    return 0;
}

int T_NAV_GROUP_vSelectAllAndShare(int) {
    shareShareAll(false);
    return 0;
}

int T_NAV_GROUP_vSelectAllAndLock(int) {
    shareShareAll(true);
    return 0;
}
