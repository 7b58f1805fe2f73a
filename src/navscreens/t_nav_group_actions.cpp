// Waypoint manager: the item actions that hand a waypoint or route to navigation and leave the
// manager, the pop-up chart's scale and centre, "Add/Remove" on a group and "Set As Default".

#include <stdio.h>
#include <string.h>

#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_newdata.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "texts/u_text_navgroup.h"

namespace {

// Working copy that T_NAV_GROUP_vComputeCenterPosition loops over; slots past the count hold
// NAV_GROUP_NONE.
U16 s_u16ShowGroupTempListIDs[NAV_GROUP_LIST_SIZE];
char strError[64];

// Leaves the manager as EXIT does, when it is open.
void closeAfterAction() {
    T_NAV_GROUP_vExitMainWindow();
}

// Accepts an id with bits 15 and 14 clear and the low 12 bits at most 2999: 0x0BB7 (2999) passes,
// 0x0BB8 (3000) does not. *pId is written only on success, so a caller must stop on false.
bool highlightedWaypoint(U16* pId) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if ((id & 0xC000) != 0 || (id & 0x0FFF) > 2999) return false;
    *pId = id;
    return true;
}

// Accepts an id with bits 15 and 11 set, bit 14 clear and the low 11 bits at most 49; anything
// else is ignored without a note.
void travel(BOOLEAN bReverse) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if ((id & 0xC800) != 0x8800 || (id & 0x07FF) > 49) return;
    // While a MOB is in progress the route is refused and the manager stays open.
    if (T_NAV_bIsMOBInProgress()) {
        T_NAV_vSetNavUINoteWithTimeout(WPM_MOB_In_Progress, nullptr, 2, FALSE);
        T_NAV_GROUP_vBad();
        return;
    }
    // The mask strips the kind bits: 0x8831 becomes route 49.
    T_NAV_vTravelSelectedRoute((U32)(id & 0x37FF), 0, bReverse);
    closeAfterAction();
}

// Number of significant bits.
U32 bits(U32 v) {
    // bits(0) is 0, bits(0x5C0) is 11.
    U32 n = 0;
    while (v) n++, v >>= 1;
    return n;
}

}  // namespace

void T_NAV_GROUP_vWaypointTarget(void) {
    U16 id;
    if (!highlightedWaypoint(&id)) return;
    T_NAV_vTargetWaypoint(id);
    closeAfterAction();
}

void T_NAV_GROUP_vWaypointGrid(void) {
    U16 id;
    if (!highlightedWaypoint(&id)) return;
    T_NAV_vGridWaypoint(id);
    closeAfterAction();
}

void T_NAV_GROUP_vWaypointGoTo(void) {
    U16 id;
    if (!highlightedWaypoint(&id)) return;
    T_NAV_vGoToWaypoint(id);
    closeAfterAction();
}

void T_NAV_GROUP_vWaypointCursorTo(void) {
    U16 id;
    if (!highlightedWaypoint(&id)) return;
    T_NAV_vCursorToWaypoint(id);
    closeAfterAction();
    U32 view = 0;
    if (H_DATABASE_bFetchU32(FCC("CVEW"), &view)) {
        BOOLEAN ice = FALSE;
        // A missing SICE value counts as FALSE and selects 41.
        if (!H_DATABASE_bFetchBoolean(FCC("SICE"), &ice)) ice = FALSE;
        const U32 chart = ice ? 75 : 41;
        // A view change clears the chart cursor; this one brings the cursor's own view, so it
        // keeps the cursor just placed (as opening a pilot-book page does).
        if (view != chart) T_NAV_vSetOpenPilotBook(TRUE);
        H_DATABASE_bUpdateValueU32(FCC("CVEW"), chart, P_NORMAL);
    }
}

void T_NAV_GROUP_vTravelRouteForward(void) {
    travel(FALSE);
}

void T_NAV_GROUP_vTravelRouteReverse(void) {
    travel(TRUE);
}

// Rebuilds the show list from the highlighted route or group, then writes INCN: fixed values for a
// waypoint or track, otherwise a value derived from the box around the listed waypoints. An empty
// list leaves INCN as it was.
void T_NAV_GROUP_vComputeChartScale(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    for (U16& id : s.au16ShowGroupListIDs) id = NAV_GROUP_NONE;
    s.u16ShowGroupListCount = 0;
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (T_NAV_GROUP_bIsRoute(id)) {
        const ROUTE* r = T_NAV_GROUP_pRoute(id);
        if (r && r->nCount >= 1 && r->nCount <= MAX_ROUTE_POINTS)
            for (U32 i = 0; i < r->nCount; i++) {
                const U16 w = r->anWaypoint[i];
                if (w < 0x4000 && (w & 0x0FFF) <= 2999) s.au16ShowGroupListIDs[s.u16ShowGroupListCount++] = w;
            }
    } else if (T_NAV_GROUP_bIsGroup(id)) {
        T_NAV_GROUP_vShowGroupList(id);
    }
    if (T_NAV_GROUP_bIsWaypoint(id)) {
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 16, P_NORMAL);
        return;
    }
    if (T_NAV_GROUP_bIsTrack(id)) {
        H_DATABASE_bUpdateValueS32(FCC("INCN"), 15, P_NORMAL);
        return;
    }
    if (s.u16ShowGroupListCount == 0) return;
    POINT lo = {0, 0}, hi = {0, 0};
    bool any = false;
    for (U16 i = 0; i < s.u16ShowGroupListCount && !any; i++) any = T_NAV_GROUP_bIsWaypoint(s.au16ShowGroupListIDs[i]);
    // With no waypoint listed the box would stay at zero size and give a meaningless scale.
    if (!any) return;
    T_NAV_GROUP_vComputeCenterPosition(nullptr, &lo, &hi);
    // Unsigned subtraction keeps wide spans correct: -2000000000 to 2000000000 gives 4000000000,
    // which S32 cannot hold.
    U32 dx = (U32)hi.x - (U32)lo.x, dy = (U32)hi.y - (U32)lo.y;
    // Points in line on an axis give a span of 0, which would divide by zero below.
    if (dx == 0) dx = 1;
    if (dy == 0) dy = 1;
    // Each doubling of a span raises its result by one. With dx = dy = 0x10000, x gives 0x1370 >>
    // 1 = 0x9B8, 12 bits, so 20; y gives 0xB80 >> 1 = 0x5C0, 11 bits, so 21. The larger, 21, is
    // used.
    const S32 xi = 32 - (S32)bits((0x13700000u / dx) >> 1);
    const S32 yi = 32 - (S32)bits((0xB800000u / dy) >> 1);
    S32 incn = xi > yi ? xi : yi;
    if (incn > 25) incn = 25;
    // A single point (dx = dy = 1) gives 4 and 5, so 5 is raised to 8 here.
    if (incn < 8) incn = 8;
    H_DATABASE_bUpdateValueS32(FCC("INCN"), incn, P_NORMAL);
}

// Each output pointer may be null. With an empty list, or one without waypoints, nothing is
// written, so callers preset their variables.
void T_NAV_GROUP_vComputeCenterPosition(POINT* pCentre, POINT* pMin, POINT* pMax) {
    const NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 n = s.u16ShowGroupListCount <= NAV_GROUP_LIST_SIZE ? s.u16ShowGroupListCount : NAV_GROUP_LIST_SIZE;
    if (n == 0) return;
    for (U32 i = 0; i < NAV_GROUP_LIST_SIZE; i++) s_u16ShowGroupTempListIDs[i] = i < n ? s.au16ShowGroupListIDs[i] : NAV_GROUP_NONE;
    POINT lo = {0, 0}, hi = {0, 0};
    bool first = true;
    for (U16 i = 0; i < n; i++) {
        const U16 id = s_u16ShowGroupTempListIDs[i];
        if ((id & 0xC000) != 0 || (id & 0x0FFF) > 2999) continue;
        POINT p = {0, 0};
        T_NAV_vCopyWaypointPoint((U16)(id & 0x0FFF), &p);
        // The first waypoint seeds the box; growing it from (0, 0) would pull the origin in.
        if (first) {
            lo = hi = p;
            first = false;
            continue;
        }
        if (p.x < lo.x) lo.x = p.x;
        if (p.y < lo.y) lo.y = p.y;
        if (p.x > hi.x) hi.x = p.x;
        if (p.y > hi.y) hi.y = p.y;
    }
    if (first) return;
    // The sum is taken in 64 bits: 2000000000 + 2100000000 overflows S32, though the middle,
    // 2050000000, fits.
    if (pCentre) *pCentre = {(S32)(((S64)lo.x + hi.x) / 2), (S32)(((S64)lo.y + hi.y) / 2)};
    if (pMin) *pMin = lo;
    if (pMax) *pMax = hi;
}

// Starts an edit of the highlighted group; no link changes here.
void T_NAV_GROUP_vAddRemoveGroup(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id);
    if (!g) return;
    // The extra zero byte ends a name that fills its whole field.
    char name[NAV_WAYPOINT_NAME_SIZE + 1] = {};
    memcpy(name, g->sName, NAV_WAYPOINT_NAME_SIZE);
    snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s %s", T_NAV_GROUP_pcText(WPM_Save), name);
    snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s: %s, %s %s", T_NAV_GROUP_pcText(WPM_Edit_Group),
             name, T_NAV_GROUP_pcText(WPM_Then_Select), T_NAV_GROUP_pcText(WPM_Save));
    s.u16CurrentEditGroupID = id;
    // Entries left from an earlier edit would otherwise be replayed onto this group by a discard.
    s.u32GroupEditUndoListCount = 0;
    // This edit made no group: a discard must not unlink one an earlier edit made and saved.
    s_u16GroupIndexBackupForDelete = NAV_GROUP_NONE;
    s.eMode = MODE_EDIT_GROUP;
}

// Works on the group being shown, not on the highlighted entry. A shown route gets a note instead.
void T_NAV_GROUP_vSetAsDefaultGroup(void) {
    const U16 shown = NAV_GROUP_S().u16CurrentGroupID;
    if (shown >= 0xC000 && (shown & 0x0FFF) <= 2999) {
        T_NAV_GROUP_DATA_bSetDefaultGroup(shown);
        T_NAV_GROUP_vSwitchToBrowseMode();
    } else if (T_NAV_GROUP_bIsRoute(shown)) {
        snprintf(strError, sizeof strError, "%s", T_NAV_GROUP_pcText(WPM_Only_Groups_Default));
        T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(strError, 2);
        L_CLOCK_Sleep(250);
        T_NAV_GROUP_vBad();
    }
}
