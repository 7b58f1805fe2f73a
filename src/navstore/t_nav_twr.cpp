// The waypoint store: adds, saves, deletes, accessors, searches and the default-name counter.

#include "navstore/t_nav_twr.h"

#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_ais_target.h"
#include "base/u_wstring.h"
#include "menu/u_menu_records.h"
#include "navstore/t_nav_group_names.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr_internal.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "runtime/u_hook.h"

namespace twr {

WAYPOINT s_Waypoint[MAX_WAYPOINTS];
ROUTE s_Route[MAX_ROUTES];
ROUTE s_RouteBackup[MAX_ROUTES];
TRACK_HEADER s_TrackHeader[MAX_TRACKS];
U16 s_WaypointHashTable[MAX_WAYPOINTS];
S32 s_bDeclutterWaypoints[MAX_WAYPOINTS];
S32 s_bDeclutterWaypointsLeft[MAX_WAYPOINTS];
// An upper bound, not an exact count: an add in slot 7 raises it to 8, and deleting slot 7 lowers
// it to 7 even when slot 6 is free too. Loops below it must still check each slot's status.
S32 s_nMaxUsedWaypointIndex = 0;
S32 s_nMaxShareWaypointIndex = -1;
S32 s_nMinLockWaypointIndex = MAX_WAYPOINTS - 1;
S32 s_nSeperateWaypointIndex = -1;
S16 s_nMaxShareRouteIndex = -1;
S16 s_nMinLockRouteIndex = MAX_ROUTES - 1;
S16 s_nSeperateRouteIndex = -1;
BOOLEAN s_bDisableShareLockSeperator = FALSE;
BOOLEAN s_bMultiWaypointAddDelete = FALSE;
S32 s_bTemporarilyEnableCLWCUpdateForAllModels = 0;
S32 s_bTemporarilyDisableDeclutterScan = 0;
U16 s_nCheckWptDelete[kCheckWptDeleteSize];
int s_nCheckWptDelCount = 0;

// The mutex nests, so a holder may call other locking operations, but each vLock needs its own
// vUnlock on every return path.
void vLock() {
    L_MUTEX_LockWait(RES_NAV_DATA);
}

void vUnlock() {
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// Takes the short way round in x. A difference of NV_MAX_X + 10 becomes NV_MAX_X + 10 -
// NV_FULL_CIRCLE_X, a small step the other way. The argument is 64 bits wide because the
// difference of two 32-bit positions can overflow 32 bits. One turn at most is corrected.
S32 s32WrapDx(S64 dx) {
    if (dx > NV_MAX_X) dx -= NV_FULL_CIRCLE_X;
    if (dx < -NV_MAX_X) dx += NV_FULL_CIRCLE_X;
    return (S32)dx;
}

U32 u32Now() {
    U32 now = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &now);
    if (now != 0) return now;
    // A receiver without a date (GGA and VTG only) leaves "IDTM" unset; the unit's clock follows
    // the receiver's once it had one. A date-time of 0 would keep the record out of every group.
    const time_t clock = L_CLOCK_tGetWallTime();
    // The answer is nonzero in every case, since 0 means "no date" in a record. A clock that is
    // unset, negative or too large for 32 bits gives 1.
    return clock > 0 && (U64)clock <= 0xFFFFFFFFu ? (U32)clock : 1;
}

void vWidenName(char* pcField, U32 u32Size) {
    U_WSTRING_vReplaceNarrowWithWideInField(pcField, u32Size);
}

// Free slots and group bodies are left alone, because rewriting their bytes as text would change
// data that is not a name.
void vWidenWaypointName(U16 slot) {
    const U8 status = u8Status(slot);
    if (status != WPT_STATUS_FREE && status != WPT_STATUS_GROUP_BODY)
        vWidenName(s_Waypoint[slot].sName, NAV_WAYPOINT_NAME_SIZE);
}

// Both fields are first copied out as terminated text, since a name may fill its field without a
// terminator. u32Size must not exceed NAV_ROUTE_NAME_SIZE, or the local buffers are too small.
S32 s32CompareNames(const char* pA, const char* pB, U32 u32Size) {
    char a[NAV_ROUTE_NAME_SIZE + 2], b[NAV_ROUTE_NAME_SIZE + 2];
    T_NAV_vNameText(a, pA, u32Size);
    T_NAV_vNameText(b, pB, u32Size);
    return U_WSTRING_s32w_strncmp(a, b, u32Size);
}

void vUpdateHash(U16 slot) {
    T_NAV_vUpdateWaypointHashTableItem(slot);
}

}  // namespace twr

using namespace twr;

namespace {

constexpr S32 kMarginWaypoint = 6;
constexpr S32 kMarginMob = 0;
constexpr U16 kMarker = 0xFDFF;

bool bSlot(U16 slot) {
    return slot < MAX_WAYPOINTS;
}

// In a Unicode language a name is stored high byte first, so a wide "A" is 00 41 and starts with a
// zero byte. Only two zero bytes mean an empty name there.
bool bNameEmpty(const char* pcName) {
    return pcName[0] == 0 && (!U_WSTRING_bIsUnicodeLanguage() || pcName[1] == 0);
}

// Names made on the unit in Korean and Chinese start with the marker character.
void vMarkName(char* pcName) {
    const U16 first = (U16)((U8)pcName[0] << 8 | (U8)pcName[1]);
    // A first character already in 0xFDD0 to 0xFDFF counts as a marker, so a marked name is not
    // marked twice.
    if (first >= 0xFDD0 && first <= 0xFDFF) return;
    // Shifts the name by one wide character to make room, which drops the last one of a full
    // field: six characters become the marker and the first five. The ranges overlap, hence
    // memmove.
    memmove(pcName + 2, pcName, NAV_WAYPOINT_NAME_SIZE - 2);
    pcName[0] = (char)(kMarker >> 8);
    pcName[1] = (char)(kMarker & 0xFF);
}

void vNameNewWaypoint(WAYPOINT* w) {
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (bNameEmpty(w->sName)) {
        const char* name =
            wide ? T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE() : T_NAV_GROUP_pGetDefaultWaypointName();
        // The zeroed buffer, two bytes longer than the field, takes the terminator and leaves
        // zeros after a short name. T_NAV_bWaypointCompare compares the whole field, so stale
        // bytes there would make equal names differ.
        char text[NAV_WAYPOINT_NAME_SIZE + 2] = {};
        U_WSTRING_vw_strncpy(text, name, sizeof text, FALSE);
        memcpy(w->sName, text, NAV_WAYPOINT_NAME_SIZE);
    }
    const U32 lang = (U32)nCurrentLanguage();
    if (lang == LANGUAGE_JAPANESE) {
        if (!bNameEmpty(w->sName)) vWidenName(w->sName, NAV_WAYPOINT_NAME_SIZE);
    } else if (lang >= LANGUAGE_KOREAN && lang <= LANGUAGE_CHINESE_TRADITIONAL) {
        // The range test relies on the enum order: every language numbered from Korean to
        // traditional Chinese gets the marker.
        vMarkName(w->sName);
    }
}

void vPublishLastWaypoint(U16 slot) {
    if (s_bTemporarilyEnableCLWCUpdateForAllModels) H_DATABASE_bUpdateValueU32(FCC("CLWC"), slot, P_NORMAL);
}

// Narrow counter text of a name that has the default form; false when it does not.
bool bCounterName(U16 slot, char* pcOut) {
    // Cleared first because the conversion writes no terminator after a name that fills the field.
    // pcOut therefore needs NAV_WAYPOINT_NAME_SIZE + 1 bytes.
    memset(pcOut, 0, NAV_WAYPOINT_NAME_SIZE + 1);
    return T_NAV_bConvertW2NforWaypointName(pcOut, slot);
}

// The counter a default-form name carries; 1 when none can be read or it is above 9999.
S32 s32NameCounter(const char* pcName) {
    long n = 0;
    if (sscanf(pcName, "WP%010ld", &n) != 1 && sscanf(pcName, "IC%010ld", &n) != 1) return 1;
    return n < 0 || n > 9999 ? 1 : (S32)n;
}

S32 s32StoredCounter() {
    S32 v = 0;
    H_DATABASE_bFetchS32(FCC("SWID"), &v);
    return v;
}

void vWriteCounter(S32 value) {
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), value, P_NORMAL, D_SIGNED32, nullptr, 0xFFFFFFFF);
}

}  // namespace

ROUTE s_CurrentRoute;

void T_NAV_TWR_vRegisterHooks(void) {
    U_MENU_vSetRecordHooks(T_NAV_vCopyWaypoint, T_NAV_vCopyRoute, T_NAV_vCopyWaypointName,
                           T_NAV_u8GetWaypointIcon);
}

// Name and date are filled in on the slot's copy, not in the caller's record. A caller that needs
// the final name has to read it back from the returned slot.
U16 T_NAV_u16WaypointAdd(WAYPOINT* pWaypoint, BOOLEAN bImport, BOOLEAN) {
    if (!pWaypoint) return NAV_NO_INDEX;
    const U8 status = pWaypoint->u8Status;
    if (!bIsWaypointStatus(status)) return NAV_NO_INDEX;
    const S32 margin = status == WPT_STATUS_MOB ? kMarginMob : kMarginWaypoint;
    vLock();
    // The slot is chosen and filled under one lock. If the lock were released in between, another
    // task's add could be given the same slot.
    const U16 slot = u16PlaceWaypoint(pWaypoint->bWpNotShared, margin);
    if (slot == NAV_NO_INDEX) {
        vUnlock();
        return NAV_NO_INDEX;
    }
    WAYPOINT& w = s_Waypoint[slot];
    w = *pWaypoint;
    if (!bImport) vNameNewWaypoint(&w);
    if (w.u32DateTime == 0) w.u32DateTime = u32Now();
    if (s_nMaxUsedWaypointIndex < slot + 1) s_nMaxUsedWaypointIndex = slot + 1;
    // Runs after the name and date are set, so that the file holds the finished record. Temporary
    // waypoints get no file until T_NAV_vMakeWaypointPermanent.
    if (bIsPermanentStatus(status)) {
        T_NAV_NVRAM_vSaveWaypoint(&w, slot, FALSE);
        vPublishLastWaypoint(slot);
    }
    vUpdateHash(slot);
    if (!s_bMultiWaypointAddDelete) vDeclutterSlot(slot);
    vUnlock();
    return slot;
}

U16 T_NAV_nAddWaypoint(WAYPOINT* pWaypoint, BOOLEAN bImport) {
    return T_NAV_u16WaypointAdd(pWaypoint, bImport, FALSE);
}

// Unlike an add, this keeps the name and date-time exactly as given, even an empty name or a date
// of 0.
void T_NAV_vSaveWaypoint(U16 u16Slot, const WAYPOINT* pWaypoint, BOOLEAN bOverridePointOfSale, BOOLEAN) {
    if (!bSlot(u16Slot) || !pWaypoint) return;
    vLock();
    WAYPOINT& w = s_Waypoint[u16Slot];
    w = *pWaypoint;
    // Whatever status the record carries, apart from man overboard, it becomes an ordinary
    // permanent waypoint before it is written to flash.
    if (w.u8Status != WPT_STATUS_MOB) w.u8Status = WPT_STATUS_WAYPOINT;
    if (s_nMaxUsedWaypointIndex < u16Slot + 1) s_nMaxUsedWaypointIndex = u16Slot + 1;
    T_NAV_NVRAM_vSaveWaypoint(&w, u16Slot, bOverridePointOfSale);
    vUpdateHash(u16Slot);
    vUnlock();
}

BOOLEAN T_NAV_bDeleteWaypoint(U16 u16Slot, BOOLEAN bOverridePointOfSale) {
    if (!bSlot(u16Slot)) return FALSE;
    vLock();
    if (!bUsed(u16Slot)) {
        vUnlock();
        return FALSE;
    }
    // Read before the common tail runs, because that sets the status to free and the answer would
    // be lost.
    const bool permanent = bIsPermanentStatus(u8Status(u16Slot));
    if (permanent) {
        s_WaypointHashTable[u16Slot] = 0;
        T_NAV_NVRAM_vDeleteWaypoint(u16Slot, bOverridePointOfSale);
    }
    // Passing TRUE makes the tail release the lock taken above. Another vUnlock here would release
    // a level this function does not own.
    T_NAV_vProcessWaypointDeletion(u16Slot, TRUE);
    return permanent;
}

void T_NAV_vProcessWaypointDeletion(U16 u16Slot, BOOLEAN bUnLock) {
    if (bSlot(u16Slot)) {
        // Just the status is reset; position and name stay in the slot until it is reused. Readers
        // must test the status before they believe the rest.
        s_Waypoint[u16Slot].u8Status = WPT_STATUS_FREE;
        s_WaypointHashTable[u16Slot] = 0;
        if (s_nMaxUsedWaypointIndex == u16Slot + 1) s_nMaxUsedWaypointIndex = u16Slot;
        U32 v = NAV_NO_INDEX;
        // v is shared by all these lookups. Testing the fetch result first keeps a value left from
        // an earlier key from being compared.
        if (H_DATABASE_bFetchU32(FCC("ICWP"), &v) && v == u16Slot)
            T_NAV_TWR_vNavUpdateCursorWaypoint(NAV_NO_INDEX);
        if (H_DATABASE_bFetchU32(FCC("CLWC"), &v) && v == u16Slot) T_NAV_TWR_vNavUnregisterLastWaypointMenu();
        if (H_DATABASE_bFetchU32(FCC("ITWP"), &v) && v == u16Slot)
            T_NAV_TWR_vNavRemoveTargetNow();
        else if (H_DATABASE_bFetchU32(FCC("IGWP"), &v) && v == u16Slot)
            T_NAV_TWR_vNavRemoveGridNow();
        vDeclutterAllUnlessHeld();
    }
    // Outside the slot check on purpose: a caller that passed TRUE counts on the release even when
    // the slot is out of range. The menu refresh comes after it, so it does not run under this
    // level of the lock.
    if (bUnLock) {
        vUnlock();
        T_NAV_TWR_vNavUpdateCursorToWaypointMenuRegistration();
    }
}

namespace {

// Temporary waypoints have no flash file, so clearing RAM and the hash is enough. The used-slot
// bound is not lowered, so it may end up above the last used slot.
BOOLEAN bRemoveTemporary(U16 u16Slot, bool bDeclutter) {
    if (!bSlot(u16Slot)) return FALSE;
    vLock();
    const bool temporary = u8Status(u16Slot) == WPT_STATUS_TEMPORARY;
    if (temporary) {
        memset(&s_Waypoint[u16Slot], 0, sizeof(WAYPOINT));
        s_WaypointHashTable[u16Slot] = 0;
        if (bDeclutter) vDeclutterAllUnlessHeld();
    }
    vUnlock();
    return temporary;
}

}  // namespace

BOOLEAN T_NAV_bClearTemporaryWaypoint(U16 u16Slot) {
    return bRemoveTemporary(u16Slot, true);
}

// Differs from T_NAV_bClearTemporaryWaypoint in leaving the declutter tables as they were, so they
// still reflect the removed point until the next recompute.
BOOLEAN T_NAV_bDeleteTemporaryWaypoint(U16 u16Slot) {
    return bRemoveTemporary(u16Slot, false);
}

void T_NAV_vMakeWaypointPermanent(U16 u16Slot) {
    if (!bSlot(u16Slot)) return;
    vLock();
    // Any other status is left alone, so a second call does not write the file again. The new
    // status is set before the save so that the file carries it.
    if (u8Status(u16Slot) == WPT_STATUS_TEMPORARY) {
        s_Waypoint[u16Slot].u8Status = WPT_STATUS_WAYPOINT;
        T_NAV_NVRAM_vSaveWaypoint(&s_Waypoint[u16Slot], u16Slot, FALSE);
        vUpdateHash(u16Slot);
    }
    vUnlock();
}

WAYPOINT* T_NAV_pGetWaypoint(U16 u16Slot) {
    if (!bSlot(u16Slot)) return nullptr;
    vWidenWaypointName(u16Slot);
    return &s_Waypoint[u16Slot];
}

// Copying the whole record under the lock keeps its fields consistent with each other. The name is
// copied as stored, without the widening T_NAV_pGetWaypoint does.
void T_NAV_vCopyWaypoint(U16 u16Slot, WAYPOINT* pWaypoint) {
    if (!bSlot(u16Slot) || !pWaypoint) return;
    vLock();
    *pWaypoint = s_Waypoint[u16Slot];
    vUnlock();
}

// The 0 for a slot outside the table cannot be told apart from a stored icon of 0.
U8 T_NAV_u8GetWaypointIcon(U16 u16Slot) {
    if (!bSlot(u16Slot)) return 0;
    vLock();
    const U8 icon = s_Waypoint[u16Slot].u8Icon;
    vUnlock();
    return icon;
}

void T_NAV_vCopyWaypointName(U16 u16Slot, char* pcName, U32 u32Limit) {
    if (!bSlot(u16Slot) || !pcName || u32Limit == 0) return;
    vLock();
    // Converts the name in the table itself, which is why it happens under the lock. The local
    // copy then lets the lock go before the caller's buffer is written.
    vWidenWaypointName(u16Slot);
    char text[NAV_WAYPOINT_NAME_SIZE + 2];
    T_NAV_vNameText(text, s_Waypoint[u16Slot].sName, NAV_WAYPOINT_NAME_SIZE);
    vUnlock();
    U_WSTRING_vw_strncpy(pcName, text, u32Limit, FALSE);
}

void T_NAV_vCopyWaypointPoint(U16 u16Slot, POINT* pPoint) {
    if (!bSlot(u16Slot) || !pPoint) return;
    vLock();
    *pPoint = s_Waypoint[u16Slot].pt;
    vUnlock();
}

U16 T_NAV_nFindNearbyWaypoint(POINT ptPosition, S32 nWidthMM, S32 nLengthMM) {
    const S64 L = nWidthMM > nLengthMM ? nWidthMM : nLengthMM;
    if (L < 0) return NAV_NO_INDEX;
    // The largest |dx| + |dy| inside the box is 2 * L, at a corner, so one more lets any point in
    // the box win. With L = 100 a corner scores 200, below 201. With L = 0 only an exact hit
    // scores 0, below 1.
    S64 best = 2 * L + 1;
    U16 found = NAV_NO_INDEX;
    vLock();
    const S32 end = s_nMaxUsedWaypointIndex < MAX_WAYPOINTS ? s_nMaxUsedWaypointIndex : MAX_WAYPOINTS;
    for (S32 i = 0; i < end; i++) {
        const WAYPOINT& w = s_Waypoint[i];
        // The box as unsigned ranges, y first: it needs no wrap and rejects most slots.
        const S64 dy = (S64)w.pt.y - ptPosition.y;
        // One unsigned comparison tests both edges. With L = 100, dy = 101 gives 201, above 200,
        // and dy = -101 gives -1, which turns into a huge unsigned number; both are rejected.
        if ((U64)(dy + L) > (U64)(2 * L)) continue;
        S64 dx = (S64)w.pt.x - ptPosition.x;
        dx += dx < -NV_MAX_X ? NV_FULL_CIRCLE_X : 0;
        dx -= dx > NV_MAX_X ? NV_FULL_CIRCLE_X : 0;
        if ((U64)(dx + L) > (U64)(2 * L) || w.u8Status == WPT_STATUS_FREE) continue;
        const S64 d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
        if (d < best) {
            best = d;
            found = (U16)i;
        }
    }
    vUnlock();
    return found;
}

U16 T_NAV_nFindWaypointAtPosition(POINT ptPosition, BOOLEAN) {
    U16 found = NAV_NO_INDEX;
    vLock();
    for (S32 i = 0; i < s_nMaxUsedWaypointIndex; i++) {
        const WAYPOINT& w = s_Waypoint[i];
        // The status test is needed because a deleted waypoint keeps its old position in the slot.
        // The lowest matching slot wins.
        if (w.u8Status != WPT_STATUS_FREE && w.pt.x == ptPosition.x && w.pt.y == ptPosition.y) {
            found = (U16)i;
            break;
        }
    }
    vUnlock();
    return found;
}

namespace {
U_HOOK<BOOLEAN(U32, ais_DeviceInfo**)> s_ScanAisPoints;
}  // namespace

void T_NAV_TWR_vSetAisScanHook(BOOLEAN (*pfnScan)(U32 nIndex, ais_DeviceInfo** ppAisInfo)) {
    s_ScanAisPoints.vSet(pfnScan);
}

BOOLEAN T_NAV_bFindNearbyAisTarget(POINT* pPosition, double fMaxDistNM, ais_DeviceInfo** ppTarget) {
    if (!ppTarget) return FALSE;
    *ppTarget = nullptr;
    BOOLEAN on = FALSE;
    POSITION from;
    if (!pPosition || !H_DATABASE_bFetchBoolean(FCC("SAIS"), &on) || !on ||
        nv_MeterToDegr(pPosition, &from) != NV_SUCCESS)
        return FALSE;
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_DeviceInfo* target = nullptr;
    for (U32 i = 0; s_ScanAisPoints(i, &target); i++) {
        const aisTargetINFO& info = target->aisInfo;
        if (!info.validTarget || !info.validityFlag[7]) continue;
        POSITION to = {info.Latitude, info.Longitude};
        POINT ptTo;
        double bearing = 0, distance = 0;
        if (nv_DegrToMeter(&to, &ptTo) != NV_SUCCESS) continue;
        // nv_CalcDistance takes this bearing as input, so the angle must be worked out first.
        nv_RouteAngle(pPosition, &ptTo, &bearing);
        if (nv_CalcDistance(&from, &to, bearing, &distance) != NV_SUCCESS) continue;
        // An accepted target's distance becomes the new limit. Starting from 5, targets at 3, 4
        // and 2 miles are taken, refused and taken. At equal distance the later target replaces
        // the earlier one.
        if (fMaxDistNM <= 0 || fMaxDistNM >= distance) {
            fMaxDistNM = distance;
            *ppTarget = target;
        }
    }
    L_MUTEX_Unlock(RES_AIS_DATA);
    return *ppTarget != nullptr;
}

// Temporary waypoints count here but not in T_NAV_TWR_nGetWaypointCount, so this can be TRUE while
// that count is 0. Group slots count in neither.
BOOLEAN T_NAV_bWaypointsExist(void) {
    bool found = false;
    vLock();
    for (U16 i = 0; i < MAX_WAYPOINTS && !found; i++) found = bIsWaypointStatus(u8Status(i));
    vUnlock();
    return found;
}

S32 T_NAV_TWR_nGetWaypointCount(void) {
    S32 n = 0;
    vLock();
    for (U16 i = 0; i < MAX_WAYPOINTS; i++) n += bIsPermanentStatus(u8Status(i));
    vUnlock();
    return n;
}

U16 T_NAV_TWR_u16GetMaxUsedWaypoint(void) {
    // Clamped before the cast, as a negative value would turn into a large slot number.
    return s_nMaxUsedWaypointIndex < 1 ? 0 : (U16)s_nMaxUsedWaypointIndex;
}

S32 T_NAV_nGetWaypointsCount(void) {
    return s_nMaxUsedWaypointIndex;
}

BOOLEAN T_NAV_bScanWaypoints(S32* ps32Index, WAYPOINT** ppWaypoint, BOOLEAN) {
    // The index moves before the test and stays past the end after a FALSE, so a new scan must set
    // it to -1 again. The pointer handed out is into the live table, and free slots are included.
    ++*ps32Index;
    if (*ps32Index < 0 || *ps32Index >= s_nMaxUsedWaypointIndex || *ps32Index >= MAX_WAYPOINTS) return FALSE;
    *ppWaypoint = &s_Waypoint[*ps32Index];
    return TRUE;
}

BOOLEAN T_NAV_bWaypointCompare(const WAYPOINT* pA, const WAYPOINT* pB) {
    return pA->u8Icon == pB->u8Icon && pA->u16Depth == pB->u16Depth && pA->u32DateTime == pB->u32DateTime &&
           pA->pt.x == pB->pt.x && pA->pt.y == pB->pt.y &&
           memcmp(pA->sName, pB->sName, NAV_WAYPOINT_NAME_SIZE) == 0;
}

BOOLEAN T_NAV_bCheckCurrentRoute(const ROUTE* pSavedRoute) {
    const ROUTE& current = s_CurrentRoute;
    // The navigated route has one extra point in front, so its point i pairs with saved point i -
    // 1. With 3 saved points the current route must have 4, and its points 1 to 3 are checked
    // against 0 to 2. With any other count nothing is compared.
    if (pSavedRoute->nCount + 1 != current.nCount) return TRUE;
    const U32 n = u32RoutePoints(current);
    for (U32 i = 1; i < n; i++) {
        const U16 slot = current.anWaypoint[i], saved = pSavedRoute->anWaypoint[i - 1];
        if (!bSlot(slot) || u8Status(slot) != WPT_STATUS_TEMPORARY) continue;
        if (!bSlot(saved)) return FALSE;
        WAYPOINT w = s_Waypoint[slot];
        // The working copy takes the permanent status, so that the byte comparison does not fail
        // just because the point is still temporary.
        w.u8Status = WPT_STATUS_WAYPOINT;
        if (memcmp(&w, &s_Waypoint[saved], sizeof w) != 0) return FALSE;
    }
    return TRUE;
}

BOOLEAN T_NAV_bConvertW2NforWaypointName(char* pcName, U16 u16Slot) {
    if (!bSlot(u16Slot) || !pcName) return FALSE;
    const char* name = s_Waypoint[u16Slot].sName;
    if (!U_WSTRING_bIsUnicodeLanguage()) {
        const size_t len = strnlen(name, NAV_WAYPOINT_NAME_SIZE);
        if (len == 0) return FALSE;
        // Checking starts at the third character: the two-letter prefix may be anything, and a
        // name of one or two characters passes as well.
        for (size_t i = 2; i < len; i++)
            if (name[i] < '0' || name[i] > '9') return FALSE;
        memcpy(pcName, name, len);
        if (len < NAV_WAYPOINT_NAME_SIZE) pcName[len] = 0;
        return TRUE;
    }
    const bool japanese = nCurrentLanguage() == LANGUAGE_JAPANESE;
    const U32 first = japanese ? 0 : 1;
    for (U32 c = first; c < NAV_WAYPOINT_NAME_SIZE / 2; c++) {
        const U8 hi = (U8)name[2 * c], lo = (U8)name[2 * c + 1];
        if (hi == 0 && lo == 0) break;
        if (hi != 0 || lo < '0' || lo > '9') return FALSE;
    }
    char text[NAV_WAYPOINT_NAME_SIZE + 2];
    T_NAV_vNameText(text, name, NAV_WAYPOINT_NAME_SIZE);
    U_WSTRING_vUnicode2Ascii(pcName, text + 2 * first, japanese ? 0 : NAV_WAYPOINT_NAME_SIZE, TRUE);
    return TRUE;
}

S32 T_NAV_s32GetMaxWayPointCounter(void) {
    // Starting from the stored counter keeps the result from dropping when the highest-numbered
    // waypoint is gone. With 12 stored and "WP0040" in the table the answer is 40.
    S32 best = s32StoredCounter();
    char name[NAV_WAYPOINT_NAME_SIZE + 1];
    for (S32 i = 0; i <= s_nMaxUsedWaypointIndex && i < MAX_WAYPOINTS; i++) {
        if (!bIsWaypointStatus(u8Status((U16)i)) || !bCounterName((U16)i, name)) continue;
        const S32 n = s32NameCounter(name);
        if (n > best) best = n;
    }
    return best;
}

void T_NAV_vUpdateWaypointCounter(U16 u16Slot) {
    char name[NAV_WAYPOINT_NAME_SIZE + 1];
    if (!bSlot(u16Slot) || !bIsPermanentStatus(u8Status(u16Slot)) || !bCounterName(u16Slot, name)) return;
    const S32 c = s32NameCounter(name), old = s32StoredCounter();
    // s32NameCounter yields at most 9999, so the higher limit matters only for a counter that is
    // already stored.
    const S32 limit = MODEL_bInternationalModel3() ? 99999 : 9999;
    // The counter follows the name upwards only: stored 41 and "WP0042" give 42, while "WP0007"
    // leaves it at 41. The limit can still pull a stored value down, and an unchanged value is not
    // written.
    S32 s = old < c ? c : old;
    if (s > limit) s = limit;
    if (s != old) vWriteCounter(s);
}

void T_NAV_vCancelWaypointCounterIncrease(void) {
    const S32 s = s32StoredCounter();
    // Takes back one step and stops at 0, so the counter does not go negative.
    H_DATABASE_bUpdateValueS32(FCC("SWID"), s > 0 ? s - 1 : 0, P_NORMAL);
}

void T_NAV_TWR_vSetMultiWaypointFlag(BOOLEAN bSet) {
    s_bMultiWaypointAddDelete = bSet;
    if (!bSet) vDeclutterAllUnlessHeld();
}

BOOLEAN T_NAV_TWR_bGetMultiWaypointFlag(void) {
    return s_bMultiWaypointAddDelete;
}

void T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(S32 s32Enable) {
    s_bTemporarilyEnableCLWCUpdateForAllModels = s32Enable;
}

namespace {
S32 s_bTemporarilyDisableCLWCUpdate = 0;  // kept for the card import; nothing reads it
}

void T_NAV_TWR_vTemporarilyDisableCLWCUpdate(S32 s32Disable) {
    s_bTemporarilyDisableCLWCUpdate = s32Disable;
}

void T_NAV_TWR_vEvalWP(U16 u16Slot, double* pdLatitude, double* pdLongitude, float* pfDistance) {
    // The outputs are left untouched for a slot outside the table, so the caller should preset
    // them. Each output pointer may be null.
    if (!bSlot(u16Slot)) return;
    POINT boat = {0, 0};
    H_DATABASE_bFetchS32(FCC("ILAT"), &boat.y);
    H_DATABASE_bFetchS32(FCC("ILON"), &boat.x);
    const POINT at = s_Waypoint[u16Slot].pt;
    POSITION from = {0, 0}, to = {0, 0};
    nv_MeterToDegr(&boat, &from);
    nv_MeterToDegr(&at, &to);
    double bearing = 0, distance = 0;
    nv_RouteAngle(&boat, &at, &bearing);
    nv_CalcDistance(&from, &to, bearing, &distance);
    if (pfDistance) *pfDistance = (float)dConvertToInternal(distance, D_DISTANCE, U_NAUT_MILES);
    if (pdLatitude) *pdLatitude = to.lat;
    if (pdLongitude) *pdLongitude = to.lon;
}
