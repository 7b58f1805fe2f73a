/*
 * Keeps eight waypoint slots in a fixed table that can be set, cleared and read by index. Table
 * accesses happen under RES_NAV_DATA, and readers receive copies, so they hold nothing that a
 * later change could alter.
 */
#include "navstore/standin_receiver.h"

#include <string.h>

#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"

namespace {

struct Waypoint {
    bool bUsed;
    char sName[13];
    POINT pt;
};
// Guarded by RES_NAV_DATA, as the store is.
Waypoint s_aWaypoints[8];

}  // namespace

void T_NAV_vCopyWaypointPoint(U32 nIndex, POINT* ppt) {
    if (!ppt) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    *ppt = nIndex < 8 && s_aWaypoints[nIndex].bUsed ? s_aWaypoints[nIndex].pt : POINT{0, 0};
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vStandinSetWaypoint(U32 nIndex, const char* pName, POINT pt) {
    if (nIndex >= 8) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    Waypoint& w = s_aWaypoints[nIndex];
    w.bUsed = true;
    // Copies at most 12 characters; strncpy adds no terminator to a longer name, so the next line
    // does.
    strncpy(w.sName, pName ? pName : "", sizeof w.sName - 1);
    w.sName[sizeof w.sName - 1] = 0;
    w.pt = pt;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_vStandinClearWaypoints(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    memset(s_aWaypoints, 0, sizeof s_aWaypoints);
    L_MUTEX_Unlock(RES_NAV_DATA);
}

BOOLEAN T_NAV_bStandinWaypointName(U32 nIndex, char* pName, U32 u32Size) {
    if (!pName || u32Size == 0 || nIndex >= 8) return FALSE;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const bool used = s_aWaypoints[nIndex].bUsed;
    // An unused slot leaves pName untouched. With u32Size 5, "HARBOUR" comes out as "HARB".
    if (used) {
        strncpy(pName, s_aWaypoints[nIndex].sName, u32Size - 1);
        pName[u32Size - 1] = 0;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    return used;
}
