// A peer's shared-zone buffer as the transport delivers it: hashed by its own counts, then stored
// over this unit's shared zone when it fits before the locked one. Whatever it holds, the locked
// items stay, every route stays within its points, and the zone packs and hashes again.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "nav_fuzz_unit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_mutex.h"

namespace {

// With one locked waypoint that no peer may touch.
struct Unit : navfuzz::Unit {
    U16 locked = NAV_NO_INDEX;
    Unit() {
        WAYPOINT w = {};
        w.u8Status = WPT_STATUS_WAYPOINT;
        w.bWpNotShared = 1;
        w.u32DateTime = 1;
        memcpy(w.sName, "KEEP", 4);
        locked = T_NAV_nAddWaypoint(&w, TRUE);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    static WAYPOINT kept = *T_NAV_pGetWaypoint(unit.locked);
    static std::vector<U8> buffer(12 + MAX_WAYPOINTS * sizeof(WAYPOINT) + MAX_ROUTES * sizeof(ROUTE));
    if (size < 12) return 0;
    // The transport receives into a buffer of the largest zone's size.
    std::vector<U8> in(buffer.size(), 0);
    memcpy(in.data(), data, size < in.size() ? size : in.size());
    T_NAV_u32HashAllSharedNavDataInBuffer(in.data() + 12);
    const U32 room = (U32)((size < in.size() ? size : in.size()) - 12);
    U32 slots = (U32)in[4] << 8 | in[5];
    U32 routes = (U32)in[6] << 8 | in[7];
    // The transport hands over no more records than it received.
    if (slots * sizeof(WAYPOINT) > room) slots = room / sizeof(WAYPOINT);
    if (routes * sizeof(ROUTE) > room - slots * sizeof(WAYPOINT))
        routes = (room - slots * (U32)sizeof(WAYPOINT)) / (U32)sizeof(ROUTE);
    T_NAV_vStoreAllSyncedGroupNavDataReceived(in.data() + 12, slots,
                                              in.data() + 12 + slots * sizeof(WAYPOINT), routes);
    if (memcmp(T_NAV_pGetWaypoint(unit.locked), &kept, sizeof kept) != 0) abort();
    for (U16 r = 0; r < MAX_ROUTES; r++)
        if (T_NAV_pGetRoute(r)->nCount > MAX_ROUTE_POINTS) abort();
    L_MUTEX_LockWait(RES_NAV_DATA);
    U8* end = T_NAV_pGetGroupNavData(buffer.data());
    if (end < buffer.data() + 12 || end > buffer.data() + buffer.size()) abort();
    if (T_NAV_u32HashAllSharedNavDataInBuffer(buffer.data() + 12) != T_NAV_u32HashAllSharedNavData()) abort();
    L_MUTEX_Unlock(RES_NAV_DATA);
    return 0;
}
