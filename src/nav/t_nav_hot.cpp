// The chart panes of the navigation task, the helpers its actions share, and the hot menus that
// follow the cursor waypoint, the route being travelled and the store.

#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "menu/t_menu.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_nav_edit.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"

// Keeps the navigation entries of the hot, info and main menus in step with the cursor waypoint,
// the routes that use it and the route being travelled. The table here lists the view and split
// pairs that hot entries are registered on, and loops walk it by index. The navact helpers read
// and write database values by four-character key. Slot n of s_aRoutesUnderCursor belongs with
// Route_Entries[n], the key IRTn and row n of kSlotActions. Static flags record what is
// registered, so a route entry has to be unregistered before it can come back with other choices.
// T_NAV_vRegisterRunSystemMenus sets up the items that T_NAV_vActivateGoToMenu later picks from by
// name.
const VIEW_AND_SPLIT s_aNavViews[NAV_VIEW_COUNT] = {
    {CHART_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SKYVIEW_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_INSTRUMENT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_SKYVIEW_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};

namespace {

// The entries that show a 2D chart (all but the perspective panes).
bool bChartPane(U32 i) {
    return i != 2 && i != 4 && i != 10;
}

// One flag per route slot, TRUE while that slot's hot entry is registered. The flag does not
// record the pane, so callers pass the view and split again when they unregister.
BOOLEAN s_aDisplayRoutesMenu[5];
BOOLEAN s_bCursorToWaypointMenuCreated = FALSE;
MENU_TEXT s_pCursorToWaypointMenuName = nullptr;
BOOLEAN s_bLastRouteMenuCreated = FALSE;
BOOLEAN s_bLastWaypointMenuCreated = FALSE;

// The choices of a route entry, one table per entry digit.
#define ROUTE_ACTIONS(n)                                                                      \
    {T_NAV_vTravelForwardRoute##n, T_NAV_vTravelReverseRoute##n, T_NAV_vEditCursoredRoute##n, \
     T_NAV_vDeleteCursoredRoute##n},                                                          \
    {                                                                                         \
        T_NAV_vForwardFromPoint##n, T_NAV_vReverseFromPoint##n, T_NAV_vTravelForwardRoute##n, \
            T_NAV_vTravelReverseRoute##n                                                      \
    }
// One row of callbacks for a route slot. The macro above fills both arrays in one go, hot first
// and goTo second, so the member order here has to match the order of its two brace groups.
struct SlotActions {
    MENU_ACTION hot[4];
    MENU_ACTION goTo[4];
};
// The row index is the digit pasted into the callback names, so kSlotActions[2].hot[3] is
// T_NAV_vDeleteCursoredRoute2. The callbacks take no slot argument, which is why each slot needs
// its own set.
const SlotActions kSlotActions[5] = {
    {ROUTE_ACTIONS(0)}, {ROUTE_ACTIONS(1)}, {ROUTE_ACTIONS(2)}, {ROUTE_ACTIONS(3)}, {ROUTE_ACTIONS(4)}};
// Paired by position with SlotActions::hot and with kHotConfirm: choice 3 is the delete, and it is
// the one that asks for confirmation. Change the order in all three together.
const MENU_TEXT kHotChoices[4] = {Travel_Forward, Travel_Reverse, Edit_Item, Delete_Item};
const BOOLEAN kHotConfirm[4] = {FALSE, FALSE, FALSE, TRUE};
// Paired by position with SlotActions::goTo, which starts with the two from-point actions, unlike
// hot.
const MENU_TEXT kGoToChoices[4] = {Forward_From_Point, Reverse_From_Point, Travel_Forward, Travel_Reverse};
const BOOLEAN kNoConfirm[4] = {FALSE, FALSE, FALSE, FALSE};

}  // namespace

namespace navact {

// Gives the waypoint only when its status is one of the three listed here. A slot in any other
// status looks the same to the caller as a slot that does not exist: both give nullptr.
const WAYPOINT* pWaypoint(U16 u16Slot) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(u16Slot);
    if (!p) return nullptr;
    const U8 s = p->u8Status;
    return s == WPT_STATUS_WAYPOINT || s == WPT_STATUS_TEMPORARY || s == WPT_STATUS_MOB ? p : nullptr;
}

// The array reference accepts exactly four characters plus the terminator, so a key of the wrong
// length does not compile. Success needs both a completed fetch and a value flagged as valid; a
// stored but invalid value counts as missing.
bool bU32(const char (&key)[5], U32* pu) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchU32(FCC(key), pu, &valid) && valid;
}

bool bS32(const char (&key)[5], S32* ps) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchS32(FCC(key), ps, &valid) && valid;
}

bool bFloat(const char (&key)[5], float* pf) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(FCC(key), pf, &valid) && valid;
}

// False covers three cases: the value is zero, it is marked invalid, or it cannot be fetched.
// Callers that must tell these apart have to fetch the key themselves, as T_NAV_vActivateGoToMenu
// does for IPNE.
bool bTrue(const char (&key)[5]) {
    U32 v = 0;
    return bU32(key, &v) && v != 0;
}

// Both coordinates must be valid before the point is written, so on failure *pt keeps what the
// caller had in it and never holds half a position. ILAT goes to y and ILON to x.
bool bBoat(POINT* pt) {
    S32 x, y;
    if (!bS32("ILAT", &y) || !bS32("ILON", &x)) return false;
    *pt = POINT{x, y};
    return true;
}

// Same contract as bBoat, for the cursor keys: ICLT goes to y, ICLN to x, and *pt is untouched on
// failure.
bool bCursor(POINT* pt) {
    S32 x, y;
    if (!bS32("ICLT", &y) || !bS32("ICLN", &x)) return false;
    *pt = POINT{x, y};
    return true;
}

void vWriteU32(const char (&key)[5], U32 v, DATA_TYPE eType) {
    H_DATABASE_bUpdateEverythingU32(FCC(key), v, P_NORMAL, eType, nullptr, DB_NO_TIMEOUT);
}

void vWriteS32(const char (&key)[5], S32 v) {
    H_DATABASE_bUpdateEverythingS32(FCC(key), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// Takes a double for the caller's convenience but stores a float, so roughly seven significant
// digits survive.
void vWriteFloat(const char (&key)[5], double v, DATA_TYPE eType) {
    H_DATABASE_bUpdateEverythingFloat(FCC(key), (float)v, P_NORMAL, eType, nullptr, DB_NO_TIMEOUT);
}

void vGood() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void vBad() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void vRedraw() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// The validity flag is not requested here, unlike in bS32, so a stored value is returned whatever
// its validity. NO_VIEW_PRIORITY comes back when the fetch fails.
LAYER_ID eView() {
    S32 v = NO_VIEW_PRIORITY;
    if (!H_DATABASE_bFetchS32(FCC("CVEW"), &v)) return NO_VIEW_PRIORITY;
    return (LAYER_ID)v;
}

SPLIT_WINDOW_TYPE eSplit() {
    S32 v = SPLIT_FULL_WINDOW;
    if (!H_DATABASE_bFetchS32(FCC("CVAS"), &v)) return SPLIT_FULL_WINDOW;
    return (SPLIT_WINDOW_TYPE)v;
}

// In the two single-chart views the stored split is ignored: with CVEW at CHART_VIEW_PRIORITY the
// result is SPLIT_FULL_WINDOW even if CVAS still names a left or right window. Any other view uses
// the stored split.
SPLIT_WINDOW_TYPE eHotSplit() {
    const LAYER_ID v = eView();
    return v == CHART_VIEW_PRIORITY || v == CHART_ICE_VIEW_PRIORITY ? SPLIT_FULL_WINDOW : eSplit();
}

// The fetch result is not checked; the start value means that a fetch which leaves v alone reports
// STATE_STARTUP.
SYSTEM_STATE eState() {
    U32 v = STATE_STARTUP;
    H_DATABASE_bFetchU32(FCC("CCST"), &v);
    return (SYSTEM_STATE)v;
}

// The caller's buffer must hold NAV_WAYPOINT_NAME_SIZE + 2 bytes. The whole of it is zeroed first,
// so a name that fills its field is still terminated, and a slot that pWaypoint rejects gives an
// empty string.
void vName(U16 u16Slot, char* pcName) {
    memset(pcName, 0, NAV_WAYPOINT_NAME_SIZE + 2);
    if (const WAYPOINT* p = pWaypoint(u16Slot)) memcpy(pcName, p->sName, NAV_WAYPOINT_NAME_SIZE);
}

// On failure the user has already been told, by the error text and the bad key click, so the
// caller only has to return.
bool bFixOrRefuse(POINT* pt) {
    if (bBoat(pt)) return true;
    T_NAV_vSetNavUIError(GPS_Fix_Required);
    vBad();
    return false;
}

// Refills s_aRoutesUnderCursor for the waypoint, then registers a hot entry for each slot that is
// not negative. The mutex covers the lookup alone and is released before any menu call. Entries
// left from an earlier waypoint are not removed here, so callers unregister all slots first.
void vRegisterRoutesOfWaypoint(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit, U16 u16Waypoint) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_vGetRoutesUsingWaypoint(u16Waypoint, s_aRoutesUnderCursor);
    L_MUTEX_Unlock(RES_NAV_DATA);
    for (U32 i = 0; i < 5; i++)
        if (s_aRoutesUnderCursor[i] >= 0)
            T_NAV_vRegister_Routes_Under_Cursor_Menu((U32)eView, (U32)eSplit, i,
                                                     (U32)s_aRoutesUnderCursor[i]);
}

// Builds the key from one digit, so slot 3 gives IRT3. The arithmetic holds for 0 to 9; the
// callers here use 0 to 4.
FOURCHARID fccRouteSlot(U32 u32Slot) {
    return MAKE_FOURCHARID('I', 'R', 'T', (char)('0' + u32Slot));
}

// Languages may share one string, so each distinct pointer is handled once. With pointers A, B, A
// the third is skipped because it was seen at index 0. The comparison is by address, so equal
// texts at different addresses are both processed.
void vRemoveQuestions(const char* const* pStatement) {
    for (U32 i = 0; i < NUMBER_OF_LANGUAGES; i++) {
        bool seen = false;
        for (U32 j = 0; j < i; j++) seen = seen || pStatement[j] == pStatement[i];
        if (!seen) T_NAV_CONF_vRemoveAllMatching(pStatement[i]);
    }
}

// A failed calculation returns 0, which the caller cannot tell from a real bearing of zero.
double dBearing(POINT a, POINT b) {
    double brg = 0;
    if (!NV_bSucceeded(nv_RouteAngle(&a, &b, &brg))) return 0;
    return brg;
}

}  // namespace navact

using namespace navact;

// The range includes u32Last and is cut off at the end of the table, so 0 to NAV_VIEW_COUNT - 1
// covers every row. A first index above the last registers nothing.
void T_NAV_vRegisterHotActionInViews(MENU_TEXT pName, MENU_PRIORITY ePriority, MENU_ACTION pAction,
                                     BOOLEAN bConfirm, U32 u32First, U32 u32Last) {
    for (U32 i = u32First; i <= u32Last && i < NAV_VIEW_COUNT; i++)
        U_MENU_bRegisterHotActionMenu(pName, nullptr, ePriority, pAction, bConfirm, M_BASIC,
                                      s_aNavViews[i].eView, s_aNavViews[i].eSplit);
}

// Takes the same inclusive range as T_NAV_vRegisterHotActionInViews. Use at least the range used
// to register, or entries stay behind in the panes left out.
void T_NAV_vUnregisterHotItemInViews(MENU_TEXT pName, U32 u32First, U32 u32Last) {
    for (U32 i = u32First; i <= u32Last && i < NAV_VIEW_COUNT; i++)
        U_MENU_bUnregisterHotMenuItem(pName, s_aNavViews[i].eView, s_aNavViews[i].eSplit);
}

// Ties slot u32Index to a route and puts its entry in the given pane. The view and split have to
// be passed again to T_NAV_vUnregister_Routes_Under_Cursor_Menu, since nothing here remembers
// them.
void T_NAV_vRegister_Routes_Under_Cursor_Menu(U32 u32CurrentView, U32 u32CurrentSplit, U32 u32Index,
                                              U32 u32RouteIndex) {
    if (u32Index > 4) return;  // the flag table has five entries
    // Written before the flag is tested, so a slot whose entry already exists still gets the new
    // route index under its key.
    H_DATABASE_bUpdateValueU32(fccRouteSlot(u32Index), u32RouteIndex, P_NORMAL);
    log_me("[%d]%s: register index %d(route index %d)\n", __LINE__, __func__, (int)u32Index,
           (int)u32RouteIndex);
    // An existing entry keeps the choices it was registered with. To switch between the two-choice
    // and four-choice lists the slot has to be unregistered first.
    if (s_aDisplayRoutesMenu[u32Index]) return;
    S32 travelled = -1;
    // The route being travelled gets only edit and delete. If CCRT is 7, a slot holding route 7
    // offers two choices, while a slot holding route 3 offers all four. An invalid or negative
    // CCRT matches no route.
    const bool bTravelled = bS32("CCRT", &travelled) && travelled >= 0 && (U32)travelled == u32RouteIndex;
    const MENU_TEXT editDelete[2] = {Edit_Item, Delete_Item};
    // Positions 2 and 3 of the hot row are the edit and delete callbacks, in step with
    // kHotChoices.
    const MENU_ACTION editDeleteFns[2] = {kSlotActions[u32Index].hot[2], kSlotActions[u32Index].hot[3]};
    const BOOLEAN editDeleteConfirm[2] = {FALSE, TRUE};
    U_MENU_bRegisterHotActionListMenu(
        Route_Entries[u32Index], &route_icon_menu, (MENU_PRIORITY)(MENU_CURSORED_ROUTE_0 + u32Index),
        bTravelled ? editDelete : kHotChoices, bTravelled ? editDeleteFns : kSlotActions[u32Index].hot,
        bTravelled ? 2 : 4, M_BASIC, (LAYER_ID)u32CurrentView, (SPLIT_WINDOW_TYPE)u32CurrentSplit,
        fccRouteSlot(u32Index), bTravelled ? editDeleteConfirm : kHotConfirm);
    s_aDisplayRoutesMenu[u32Index] = TRUE;
}

// A negative s32Index clears all slots; 0 to 4 clears just that one. Slots whose flag is not set
// are skipped, so repeated calls do no harm.
void T_NAV_vUnregister_Routes_Under_Cursor_Menu(U32 u32CurrentView, U32 u32CurrentSplit, S32 s32Index) {
    for (S32 i = 0; i < 5; i++) {
        if ((s32Index >= 0 && i != s32Index) || !s_aDisplayRoutesMenu[i]) continue;
        // Marks the slot as empty with -1, the same sign test that the rest of the code uses for
        // an unused route index.
        H_DATABASE_bUpdateValueS32(fccRouteSlot((U32)i), -1, P_NORMAL);
        U_MENU_bUnregisterHotMenuItem(Route_Entries[i], (LAYER_ID)u32CurrentView,
                                      (SPLIT_WINDOW_TYPE)u32CurrentSplit);
        s_aDisplayRoutesMenu[i] = FALSE;
    }
}

// Removes the entry from all panes, then refreshes the routes under the cursor if the last saved
// route is among them. Without a valid cursor waypoint or a valid CLRT the second step is skipped.
void T_NAV_vUnregister_Last_Saved_Route_Menu(void) {
    T_NAV_vUnregisterHotItemInViews(Route_Item, 0, NAV_VIEW_COUNT - 1);
    U32 cursor = NAV_NO_INDEX;
    S32 last = -1;
    if (bU32("ICWP", &cursor) && cursor != NAV_NO_INDEX && bS32("CLRT", &last)) {
        bool listed = false;
        // Reads the slot keys rather than s_aRoutesUnderCursor, so the test is against what the
        // entries were last given. Once a match is found, the short circuit stops further fetches.
        for (U32 i = 0; i < 5; i++) {
            S32 r = -1;
            listed = listed || (H_DATABASE_bFetchS32(fccRouteSlot(i), &r) && r == last);
        }
        if (listed) {
            const LAYER_ID v = eView();
            const SPLIT_WINDOW_TYPE s = eHotSplit();
            // All slots go before the list is rebuilt. If three routes used the waypoint and now
            // two do, the third entry would otherwise remain.
            T_NAV_vUnregister_Routes_Under_Cursor_Menu((U32)v, (U32)s, -1);
            vRegisterRoutesOfWaypoint(v, s, (U16)cursor);
        }
    }
    s_bLastRouteMenuCreated = FALSE;
}

// Clearing the flag lets T_NAV_vRegister_Current_Traveling_Route_Menu add the reverse entry again
// for the next route.
void T_NAV_vUnregister_Current_Traveling_Route_Menu(void) {
    T_NAV_vUnregisterHotItemInViews(Reverse, 0, NAV_VIEW_COUNT - 1);
    s_bCurrentActiveRouteMenuCreated = FALSE;
}

void T_NAV_vUnregister_Last_Waypoint_Menu(void) {
    T_NAV_vUnregisterHotItemInViews(Waypoint_Item, 0, NAV_VIEW_COUNT - 1);
    s_bLastWaypointMenuCreated = FALSE;
}

// Acts only when the answer changes: the entries are added when waypoints first exist and removed
// when none are left. Calls in between do nothing, so it can be called after any change to the
// waypoints.
void T_NAV_vUpdateCursorToWaypointMenuRegistration(void) {
    const bool exist = T_NAV_bWaypointsExist();
    if (exist && !s_bCursorToWaypointMenuCreated) {
        for (U32 i = 0; i < NAV_VIEW_COUNT; i++)
            if (bChartPane(i))
                U_MENU_bRegisterHotActionMenu(Cursor_To_Waypoint, nullptr, MENU_CURSOR_WAYPOINT,
                                              T_NAV_vSelectWaypointToCursorTo, FALSE, M_ADVANCED,
                                              s_aNavViews[i].eView, s_aNavViews[i].eSplit);
        s_bCursorToWaypointMenuCreated = TRUE;
        s_pCursorToWaypointMenuName = Cursor_To_Waypoint;
    } else if (!exist && s_bCursorToWaypointMenuCreated) {
        T_NAV_vUnregister_CursorTo_Waypoint_Menu();
    }
}

// Must use the same bChartPane filter as the registration above, so that the panes visited are the
// same.
void T_NAV_vUnregister_CursorTo_Waypoint_Menu(void) {
    for (U32 i = 0; i < NAV_VIEW_COUNT; i++)
        if (bChartPane(i))
            U_MENU_bUnregisterHotMenuItem(Cursor_To_Waypoint, s_aNavViews[i].eView, s_aNavViews[i].eSplit);
    s_bCursorToWaypointMenuCreated = FALSE;
    s_pCursorToWaypointMenuName = nullptr;
}

BOOLEAN T_NAV_bCursorToWaypointMenuCreated(void) {
    return s_bCursorToWaypointMenuCreated;
}

// Builds the go-to menu from items registered earlier by T_NAV_vRegisterRunSystemMenus.
// s_aRoutesUnderCursor must already be filled for the cursor waypoint, because the single-route
// case reads slot 0 directly. The longest list is ten entries (position, five routes, navigation
// data, cancel, reset and skip), within the 16 allotted.
void T_NAV_vActivateGoToMenu(U32 u32RoutesUsingWP) {
    // The menu task reads the list after this returns.
    static MENU_TEXT active[16];
    U8 n = 0;
    S32 travelled = -1;
    bS32("CCRT", &travelled);
    char alt[NAV_ROUTE_NAME_SIZE + 2] = {};
    const char* pAlt = nullptr;
    active[n++] = GoTo_Position;
    // A single route has its actions placed directly in the menu. With three routes the menu shows
    // Route_Entries 0 to 2 instead, each opening its own list; with none, the loop adds nothing.
    if (u32RoutesUsingWP == 1) {
        active[n++] = Forward_From_Point;
        active[n++] = Reverse_From_Point;
        // The travel choices are left out when slot 0 is the route already being travelled. They
        // are also left out when both values are -1.
        if (s_aRoutesUnderCursor[0] != travelled) {
            active[n++] = Travel_Forward;
            active[n++] = Travel_Reverse;
        }
        // The name is copied while the mutex is held, so the route pointer is not used after the
        // unlock. The buffer is zeroed and two bytes longer than the name field, which keeps the
        // copy terminated.
        L_MUTEX_LockWait(RES_NAV_DATA);
        if (const ROUTE* r =
                s_aRoutesUnderCursor[0] >= 0 ? T_NAV_pGetRoute((U16)s_aRoutesUnderCursor[0]) : nullptr) {
            memcpy(alt, r->sName, NAV_ROUTE_NAME_SIZE);
            pAlt = alt;
        }
        L_MUTEX_Unlock(RES_NAV_DATA);
    } else {
        for (U32 i = 0; i < u32RoutesUsingWP && i < 5; i++) active[n++] = Route_Entries[i];
    }
    active[n++] = Nav_Data;
    // Cancel is offered when IPNE can be fetched but bTrue rejects it, that is, when it is zero or
    // not valid. If the key cannot be fetched at all, there is no cancel entry.
    if (H_DATABASE_bFetchU32(FCC("IPNE"), nullptr) && !bTrue("IPNE")) active[n++] = Cancel_Navigation;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const U32 count = s_CurrentRoute.nCount;
    L_MUTEX_Unlock(RES_NAV_DATA);
    // A current route of two points gets the reset entry alone; from three points on there is also
    // one to skip.
    if (count > 0) {
        active[n++] = Reset_XTE;
        if (count > 2) active[n++] = Skip_Next_Waypoint;
    }
    U_MENU_ActivateInfoMenu(GoTo_Info_Menu, active, n, pAlt ? TRUE : FALSE, pAlt);
    s_bGoToMenu = TRUE;
    vGood();
}

void T_NAV_vClearGoToMenu(void) {
    s_bGoToMenu = FALSE;
}

BOOLEAN T_NAV_bGoToMenuOpen(void) {
    return s_bGoToMenu;
}

// Does nothing, and leaves the menus open, when no waypoint is under the cursor. The index is read
// before the menus are removed and passed on as a 16-bit slot.
void T_NAV_vGoToWaypointInMenu(void) {
    U32 w = NAV_NO_INDEX;
    if (!H_DATABASE_bFetchU32(FCC("ICWP"), &w) || w == NAV_NO_INDEX) return;
    T_MENU_vRemoveMenus();
    T_NAV_vHandleGoTo_Waypoint((U16)w);
}

// No flag is kept here, so the caller has to pair the registering call with the removing one.
void T_NAV_vRegisterArrivalAlarms(BOOLEAN bRemove) {
    if (bRemove) {
        U_MENU_bUnregisterMainMenuItem(Off_Course_Alarm, Alarms);
        U_MENU_bUnregisterMainMenuItem(Arrival_Alarm, Alarms);
        return;
    }
    static const MENU_LIMITS kLimits[] = {{U_METRES, 0, 1000, 10}, {U_NONE, 0, 1000, 10}};
    U_MENU_bRegisterMainSliderMenu(Off_Course_Alarm, Alarms, MENU_OFF_COURSE_ALARM, FCC("SNAO"), kLimits, Off,
                                   nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(Arrival_Alarm, Alarms, MENU_ARRIVAL_ALARM, FCC("SNAA"), kLimits, Off,
                                   nullptr, nullptr, M_BASIC);
}

// Menus are closed only if the mark menu is up, so a call at another time does not shut a menu the
// user has open.
void T_NAV_vRemoveMarkMenu(void) {
    if (s_bMarkMenu) {
        T_MENU_vRemoveMenus();
        U_MENU_bUnregisterFloatingMenu(Mark_Menu);
    }
    s_bMarkMenu = FALSE;
}

// Ends navigation when the given route matches the one being followed. A null route, or a current
// route with no points, is ignored; no menu entry is touched directly.
void T_NAV_vDeleteRouteMenuInSkerritMenu(const ROUTE_V3* pRoute) {
    if (pRoute && s_CurrentRoute.nCount > 0 && T_NAV_bCompareRoutes1(pRoute, &s_CurrentRoute))
        T_NAV_vEndNavigationNow();
}

// Registers the items by name; which of them appear is decided later by the list
// T_NAV_vActivateGoToMenu passes. The direct route items are bound to the slot 0 callbacks because
// they are shown only when exactly one route uses the waypoint, and that route sits in slot 0.
void T_NAV_vRegisterRunSystemMenus(void) {
    U_MENU_bRegisterInfoMenu(Waypoint_Info);
    U_MENU_bRegisterInfoActionMenu(Chart_Info, Waypoint_Info, MENU_CHART_INFO, T_NAV_vHandleInfo, FALSE,
                                   M_BASIC);
    U_MENU_bRegisterInfoActionMenu(View_Snapshot, Waypoint_Info, MENU_SNAPSHOT_INFO, T_NAV_vViewSnapshot,
                                   FALSE, M_BASIC);
    U_MENU_bRegisterInfoMenu(GoTo_Info_Menu);
    U_MENU_bRegisterInfoActionMenu(GoTo_Position, GoTo_Info_Menu, MENU_GO_TO_WAYPOINT,
                                   T_NAV_vGoToWaypointInMenu, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Forward_From_Point, GoTo_Info_Menu, MENU_FORWARD_FROM_POINT,
                                   T_NAV_vForwardFromPoint0, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Reverse_From_Point, GoTo_Info_Menu, MENU_REVERSE_FROM_POINT,
                                   T_NAV_vReverseFromPoint0, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Travel_Forward, GoTo_Info_Menu, MENU_TRAVEL_FORWARD,
                                   T_NAV_vTravelForwardRoute0, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Travel_Reverse, GoTo_Info_Menu, MENU_TRAVEL_REVERSE,
                                   T_NAV_vTravelReverseRoute0, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Nav_Data, GoTo_Info_Menu, MENU_GOTO_NAV, T_NAV_vHandleGoTo_NavData, FALSE,
                                   M_BASIC);
    // Each list is bound to the key IRTn, which is rewritten as the cursor meets other routes, so
    // registering once is enough. These lists use the goTo row, with the from-point actions first.
    for (U32 n = 0; n < 5; n++) {
        // The full list and the list used while navigating share the item and its key.
        U_MENU_bRegisterInfoActionListMenu(Route_Entries[n], GoTo_Info_Menu,
                                           (MENU_PRIORITY)(MENU_GOTO_ROUTE0 + n), kGoToChoices,
                                           kSlotActions[n].goTo, 4, M_BASIC, fccRouteSlot(n), kNoConfirm);
    }
    U_MENU_bRegisterInfoActionMenu(Cancel_Navigation, GoTo_Info_Menu, MENU_GOTO_CANCEL_NAV,
                                   T_NAV_vCancelNavigation, TRUE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Skip_Next_Waypoint, GoTo_Info_Menu, MENU_GOTO_SKIP_NEXT_WPT,
                                   T_NAV_vSkipNextWaypoint, FALSE, M_BASIC);
    U_MENU_bRegisterInfoActionMenu(Reset_XTE, GoTo_Info_Menu, MENU_GOTO_RESET_XTE, T_NAV_vResetXTE, FALSE,
                                   M_BASIC);
    U_MENU_bRegisterMainActionMenu(Format_Nav_Directories, Setup, MENU_WIPE_NAV_ALL, T_NAV_vWipeNav, FALSE,
                                   M_ADVANCED);
}

// Needs a stored CLWC value before it adds the entry, and adds it once to each pane. The three
// tables run in parallel, with confirmation on the delete at index 1.
void T_NAV_vRegister_Last_Waypoint_Menu(void) {
    U32 last = NAV_NO_INDEX;
    if (!s_bLastWaypointMenuCreated && H_DATABASE_bFetchU32(FCC("CLWC"), &last)) {
        static const MENU_TEXT kChoices[5] = {Edit_Item, Delete_Item, Go_To_Item, Target_Item, Grid_Item};
        static const MENU_ACTION kActions[5] = {T_NAV_vEditLastWaypoint, T_NAV_vDeleteLastWaypoint,
                                                T_NAV_vGoToLastWaypoint, T_NAV_vTargetLastWaypoint,
                                                T_NAV_vGridLastWaypoint};
        static const BOOLEAN kConfirm[5] = {FALSE, TRUE, FALSE, FALSE, FALSE};
        for (const VIEW_AND_SPLIT& v : s_aNavViews)
            U_MENU_bRegisterHotActionListMenu(Waypoint_Item, nullptr, MENU_LAST_CREATED_WYPT, kChoices,
                                              kActions, 5, M_BASIC, v.eView, v.eSplit, FCC("CLWC"), kConfirm);
        s_bLastWaypointMenuCreated = TRUE;
    }
    // Runs even when the entry above was already there, because the first waypoint may have
    // appeared since the last call.
    T_NAV_vUpdateCursorToWaypointMenuRegistration();
}

// The flag guards only the entry for the saved route. The routes under the cursor are rebuilt on
// each call, since a newly saved route may pass through the cursor waypoint.
void T_NAV_vRegister_Last_Saved_Route_Menu(void) {
    if (!s_bLastRouteMenuCreated) {
        static const MENU_ACTION kActions[4] = {T_NAV_vTravelForward, T_NAV_vTravelReverse,
                                                T_NAV_vEditLastSavedRoute, T_NAV_vDeleteLastSavedRoute};
        for (const VIEW_AND_SPLIT& v : s_aNavViews)
            U_MENU_bRegisterHotActionListMenu(Route_Item, nullptr, MENU_LAST_SAVED_ROUTE, kHotChoices,
                                              kActions, 4, M_BASIC, v.eView, v.eSplit, FCC("CLRT"),
                                              kHotConfirm);
    }
    U32 cursor = NAV_NO_INDEX;
    if (bU32("ICWP", &cursor) && cursor != NAV_NO_INDEX) {
        S32 view = 0;
        H_DATABASE_bFetchS32(FCC("CVEW"), &view);
        S32 split = SPLIT_FULL_WINDOW;
        if (view == CHART_VIEW_PRIORITY || view == CHART_ICE_VIEW_PRIORITY)
            split = 1;
        else
            H_DATABASE_bFetchS32(FCC("CVAS"), &split);
        T_NAV_vUnregister_Routes_Under_Cursor_Menu((U32)view, (U32)split, -1);
        vRegisterRoutesOfWaypoint((LAYER_ID)view, (SPLIT_WINDOW_TYPE)split, (U16)cursor);
    }
    s_bLastRouteMenuCreated = TRUE;
}

// Does nothing unless CCRT holds a valid, non-negative route. The reverse entry is added once,
// while the slot check below runs on each call.
void T_NAV_vRegister_Current_Traveling_Route_Menu(void) {
    S32 route = -1;
    if (!bS32("CCRT", &route) || route < 0) return;
    if (!s_bCurrentActiveRouteMenuCreated) {
        T_NAV_vRegisterHotActionInViews(Reverse, MENU_CURRENT_ACTIVE_ROUTE, T_NAV_vReverseRoute, FALSE, 0,
                                        NAV_VIEW_COUNT - 1);
        s_bCurrentActiveRouteMenuCreated = TRUE;
    }
    for (U32 k = 0; k < 5; k++) {
        if (s_aRoutesUnderCursor[k] != route) continue;
        const LAYER_ID v = eView();
        const SPLIT_WINDOW_TYPE s = eHotSplit();
        // The slot is removed first because registration returns early while its flag is set.
        // Registering again then compares the route with CCRT and gives it the shorter edit and
        // delete list; the other slots are left alone.
        T_NAV_vUnregister_Routes_Under_Cursor_Menu((U32)v, (U32)s, (S32)k);
        T_NAV_vRegister_Routes_Under_Cursor_Menu((U32)v, (U32)s, k, (U32)route);
    }
}
