// Stand-ins of the waypoint manager's parts not built yet (see the header).
#include "navscreens/standin_navgroup.h"

#include <mutex>
#include <vector>

#include "nav/t_nav_actions.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_log.h"
#include "texts/u_text_navgroup.h"

#define T_NAV_GROUP_DEFINE_OP(name)  \
    int T_NAV_GROUP_##name(int) {    \
        T_NAV_GROUP_vBad();          \
        return 0;                    \
    }
T_NAV_GROUP_STANDIN_OPS(T_NAV_GROUP_DEFINE_OP)
#undef T_NAV_GROUP_DEFINE_OP

U16 T_NAV_GROUP_u16FindWaypoint(const WAYPOINT* pWaypoint) {
    return T_NAV_TWR_u16FindWaypointEX(nullptr, pWaypoint);
}

namespace {
std::mutex s_selectionLock;
std::vector<U16> s_selection;
}  // namespace

void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection) {
    if (!pSelection) return;
    std::lock_guard<std::mutex> lock(s_selectionLock);
    const size_t n = s_selection.size() < MAX_WAYPOINTS ? s_selection.size() : MAX_WAYPOINTS;
    pSelection->SelectedExportCount = (U16)n;
    for (size_t i = 0; i < n; i++) pSelection->SelectedExportIDs[i] = s_selection[i];
}

void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count) {
    std::lock_guard<std::mutex> lock(s_selectionLock);
    s_selection.assign(pu16Links, pu16Links + (pu16Links ? u16Count : 0));
}

U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN, U16, U16 u16Link) {
    if (NAV_bIsWaypointLink(u16Link)) {
        const U8 status = T_NAV_pGetWaypoint(u16Link)->u8Status;
        return status == WPT_STATUS_FREE ? NAV_NO_INDEX : u16Link;
    }
    if ((u16Link & 0xC800) == NAV_LINK_ROUTE) {
        const ROUTE* r = NAV_bIsRouteLink(u16Link) ? T_NAV_pGetRoute(NAV_u16RouteIndex(u16Link)) : nullptr;
        return r && (r->nCount != 0 || r->u32DateTime != 0) ? u16Link : NAV_NO_INDEX;
    }
    return u16Link;
}

void T_NAV_GROUP_vExitSearch(void) {
    NAV_GROUP_STATE* s = T_NAV_GROUP_psState();
    if (s->eMode == MODE_SEARCH) T_NAV_GROUP_vReturnToBrowseState();
}

void T_NAV_GROUP_vGetRootPath(void) {}

void T_NAV_GROUP_vDiscardChangesConfirm(void) {
    T_NAV_GROUP_vReturnToBrowseState();
}

void T_NAV_GROUP_vPasteSelectedItems(void) {
    T_NAV_GROUP_vReturnToBrowseState();
}

void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16, int) {}

// The edit windows are not built: the navigation task's editors open nothing.
void T_NAV_GROUP_vWaypointSettings_Setup(void) {
    log_me("[%d]%s: waypoint settings not built\n", __LINE__, __func__);
}

// The in-use refusal is the manager's; the window itself is not built yet.
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Index) {
    if (T_NAV_bWaypointUsedInRoute(u16Index, T_NAV_pGetCurrentRoute())) {
        T_NAV_vSetNavUINote(WPM_Data_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
    }
    return FALSE;
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16) {
    return FALSE;
}

void T_NAV_GROUP_vSelectWaypointIconForMark(void) {}

void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void) {}
