// Stand-ins of the waypoint manager's parts not built yet (see the header).
#include "navscreens/standin_navgroup.h"

#include <mutex>
#include <vector>

#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_twr.h"

// Each generated function ignores its argument, calls T_NAV_GROUP_vBad and returns 0. The header
// declares from the same name list, so declarations and definitions stay in step.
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
// Held for each access to s_selection, so an export copies one whole selection and not a
// half-replaced one.
std::mutex s_selectionLock;
std::vector<U16> s_selection;
}  // namespace

void T_NAV_GROUP_vExportSelectedDataItems(SELECT_EXPORT_DATA* pSelection) {
    if (!pSelection) return;
    std::lock_guard<std::mutex> lock(s_selectionLock);
    // Clamped to the size of SelectedExportIDs; links past MAX_WAYPOINTS stay stored but are not
    // exported.
    const size_t n = s_selection.size() < MAX_WAYPOINTS ? s_selection.size() : MAX_WAYPOINTS;
    pSelection->SelectedExportCount = (U16)n;
    for (size_t i = 0; i < n; i++) pSelection->SelectedExportIDs[i] = s_selection[i];
}

void T_NAV_GROUP_vSetSelectedDataItems(const U16* pu16Links, U16 u16Count) {
    std::lock_guard<std::mutex> lock(s_selectionLock);
    // A null pointer forces the count to 0, which makes the range empty and clears the selection.
    s_selection.assign(pu16Links, pu16Links + (pu16Links ? u16Count : 0));
}

U16 T_NAV_GROUP_u16CopyContentForAddLink(BOOLEAN, U16, U16 u16Link) {
    if (NAV_bIsWaypointLink(u16Link)) {
        const U8 status = T_NAV_pGetWaypoint(u16Link)->u8Status;
        return status == WPT_STATUS_FREE ? NAV_NO_INDEX : u16Link;
    }
    // Tests only the kind bits, so a route link that NAV_bIsRouteLink rejects gives NAV_NO_INDEX
    // here and does not reach the final return, which passes other links unchanged.
    if ((u16Link & 0xC800) == NAV_LINK_ROUTE) {
        const ROUTE* r = NAV_bIsRouteLink(u16Link) ? T_NAV_pGetRoute(NAV_u16RouteIndex(u16Link)) : nullptr;
        return r && (r->nCount != 0 || r->u32DateTime != 0) ? u16Link : NAV_NO_INDEX;
    }
    return u16Link;
}

void T_NAV_GROUP_vDiscardChangesConfirm(void) {
    T_NAV_GROUP_vReturnToBrowseState();
}

void T_NAV_GROUP_vPasteSelectedItems(void) {
    T_NAV_GROUP_vReturnToBrowseState();
}
