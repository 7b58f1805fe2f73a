// Keys of the chart views: the chart cursor and its snapping, zoom, exit, mark, go-to and info;
// the cursor waypoint and its hot menu; the map offset.

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_task.h"
#include "graphics/raster/gp_gl.h"
#include "history/t_n_history_cursor.h"
#include "lakechart/t_lure_cast.h"
#include "lakechart/u_vyd.h"
#include "lakechart/vyd_interface.h"
#include "livemap/t_quarvis_live.h"
#include "menu/t_menu.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_nav_edit.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"

// Turns key messages into chart actions that share state through database values named by
// four-letter codes. T_NAV_vHandleKeys offers a message to the open dialogs first, then moves the
// cursor, zooms, marks or starts a go-to. A cursor step reads the last position from the database,
// moves it and publishes it again, so the position outlives the call. Snapping to a waypoint comes
// later: the release arms a timer, and T_NAV_vHandleCursorStop replays the last key as KEY_UP. The
// waypoint found goes into ICWP, which the hot menu's actions read back.
BOOLEAN s_bCursorKeyBeep = FALSE, s_bChartSnapEnable = FALSE, s_bCursorMoveKeyDown = FALSE,
        s_bOnMarkedWaypoint = FALSE, s_bGoToMenu = FALSE, s_bSonarCursorView = FALSE, s_bMarkMenu = FALSE;
// Key repeats already used up when the cursor last snapped during the present press. Zero means no
// snap yet; a message with count 1 resets it.
U32 s_nSnapCount = 0;
// Meaningful while s_nSnapCount is not zero: a further snap in the same press is measured against
// this point.
POINT s_ptLastSnap;
S32 s_lastKeyDownDirection = 0;

using namespace navact;

namespace {

// kWrapX is twice kMaxX, one full turn in x, so adding or taking it off gives the same place on
// the other side. There is no such turn in y, where positions are held at kMaxY.
constexpr S32 kMaxX = 20038300, kWrapX = 40076600, kMaxY = 15433198;
// Pixels of the smallest chart cursor step.
constexpr S32 kLeastCursorStep = 8;

// Allocated at the first release that follows a cursor step, then kept and reused.
TIMER_INFO* s_clkChartSnap = nullptr;
// Copy of the release message, kept because the snap runs after that message has been handled.
MSG_KEY_CHANGE s_lastCursorKeyChange;
U64 s_MarkKeyDownStartTimer = 0;

// Degrees clockwise from north. North and an illegal key both give 0.
S32 s32Direction(CURSOR_POSITION k) {
    switch (k) {
        case CURSOR_NORTH_EAST:
            return 45;
        case CURSOR_EAST:
            return 90;
        case CURSOR_SOUTH_EAST:
            return 135;
        case CURSOR_SOUTH:
            return 180;
        case CURSOR_SOUTH_WEST:
            return 225;
        case CURSOR_WEST:
            return 270;
        case CURSOR_NORTH_WEST:
            return 315;
        default:
            return 0;
    }
}

// Brings x back into -kMaxX..kMaxX, for example 20038400 to -20038200. It makes two turns at most,
// and one is enough for the sum or difference of two x values already in range.
S32 s32Wrap(S32 x) {
    for (int i = 0; i < 2 && (x > kMaxX || x < -kMaxX); i++) x += x > kMaxX ? -kWrapX : kWrapX;
    return x;
}

// IHDC wins over IHDG when both are present. With neither the result is 0, which looks like north,
// so callers test bHeading first.
float fHeading() {
    float h = 0;
    float c;
    H_DATABASE_bFetchFloat(FCC("IHDG"), &h);
    if (H_DATABASE_bFetchFloat(FCC("IHDC"), &c)) h = c;
    return h;
}

// Passes no destination because just the presence of a heading matters here.
bool bHeading() {
    return H_DATABASE_bFetchFloat(FCC("IHDG"), nullptr) || H_DATABASE_bFetchFloat(FCC("IHDC"), nullptr);
}

bool bCursorActive() {
    BOOLEAN a = FALSE;
    return H_DATABASE_bFetchBoolean(FCC("ICAC"), &a) && a;
}

// Writes the position in metres, which later steps read back as their start, and the same position
// in degrees. The degrees are left as they were if the conversion fails, and distance and bearing
// are updated only with a boat position.
void vPublishCursor(POINT pt) {
    H_DATABASE_bUpdateEverythingS32(FCC("ICLT"), pt.y, P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("ICLN"), pt.x, P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
    POSITION pos;
    if (NV_bSucceeded(nv_MeterToDegr(&pt, &pos))) {
        vWriteFloat("ICTD", pos.lat, D_POSITION_LAT);
        vWriteFloat("ICND", pos.lon, D_POSITION_LON);
    }
    POINT boat;
    if (bBoat(&boat)) T_NAV_vUpdateCursorDistAndBearing(boat, pt);
}

// Does nothing on an active cursor, so the EXIT key is registered once per activation.
// T_NAV_vMakeCursorInactive undoes both steps.
void vActivate() {
    if (bCursorActive()) return;
    vWriteU32("ICAC", TRUE);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
}

// Cursor keys over a perspective view: forward, back and turn.
void vSkyViewCursor(CURSOR_POSITION k, KEY_STATE s, POINT boat) {
    POINT pt = boat;
    float h = fHeading();
    S32 y, x;
    float ch;
    // An active cursor goes on from its own position and heading; if one of the three values is
    // missing, the step starts from the boat and its heading.
    if (bCursorActive() && H_DATABASE_bFetchS32(FCC("ICLT"), &y) && H_DATABASE_bFetchS32(FCC("ICLN"), &x) &&
        H_DATABASE_bFetchFloat(FCC("ICHD"), &ch)) {
        pt = POINT{x, y};
        h = ch;
    }
    if (s == KEY_DOWN) {
        S32 ibpm = 0;
        // A view that has not told its scale cannot turn a step into metres.
        if (!H_DATABASE_bFetchS32(FCC("IBPM"), &ibpm) || ibpm <= 0) {
            vBad();
            return;
        }
        // The step in metres shrinks as IBPM grows: 65536 gives 8388608 / 65536 = 128. The clamp
        // keeps a step of at least one metre at large scales.
        S32 d = 8388608 / ibpm;
        d = d < 1 ? 1 : (d > 32767 ? 32767 : d);
        // The remainder of a negative number is negative in C++, so 360 is added before the second
        // remainder: -90 becomes 270, and 359.6 rounds to 360 and becomes 0.
        const S32 hd = ((S32)lround(h) % 360 + 360) % 360;
        // The sine and cosine carry 16 fraction bits. Adding 32768 before the shift rounds to the
        // nearest metre, and 64 bits hold the product.
        const S64 dx = ((S64)d * U_NAV_nIntSin(hd) + 32768) >> 16,
                  dy = ((S64)d * U_NAV_nIntCos(hd) + 32768) >> 16;
        // A diagonal key both moves and turns. The move uses the heading from before the turn,
        // since dx and dy are already worked out.
        if (k == CURSOR_NORTH || k == CURSOR_NORTH_EAST || k == CURSOR_NORTH_WEST) {
            pt.x += (S32)dx;
            pt.y += (S32)dy;
        } else if (k == CURSOR_SOUTH || k == CURSOR_SOUTH_EAST || k == CURSOR_SOUTH_WEST) {
            pt.x -= (S32)dx;
            pt.y -= (S32)dy;
        }
        pt.x = s32Wrap(pt.x);
        pt.y = pt.y > kMaxY ? kMaxY : (pt.y < -kMaxY ? -kMaxY : pt.y);
        // Turns go by 3 degrees. Left adds 357 instead of taking 3 off, because fmodf keeps the
        // sign and would let the heading go negative: 1 becomes 358.
        if (k == CURSOR_NORTH_EAST || k == CURSOR_EAST || k == CURSOR_SOUTH_EAST) h = fmodf(h + 3.0f, 360.0f);
        if (k == CURSOR_SOUTH_WEST || k == CURSOR_WEST || k == CURSOR_NORTH_WEST)
            h = fmodf(h + 357.0f, 360.0f);
        // An illegal key falls through without waking the cursor.
        if (k >= CURSOR_NORTH && k <= CURSOR_NORTH_WEST) vActivate();
    }
    // A release while the cursor is off publishes nothing. With an active cursor it publishes the
    // unmoved position again, which refreshes the distance from the boat.
    if (!bCursorActive()) return;
    vPublishCursor(pt);
    vWriteFloat("ICHD", h, D_HEADING);
    vRedraw();
    // T_NAV_vHandleKeys sets the flag on a release; clearing it here gives one sound per release
    // instead of one per repeat.
    if (s_bCursorKeyBeep) {
        s_bCursorKeyBeep = FALSE;
        vGood();
    }
}

}  // namespace

void T_NAV_vMakeCursorActive(void) {
    vActivate();
}

// Clearing the cursor waypoint also takes its hot menu and route entries away, which would
// otherwise act on a waypoint no longer under a cursor.
void T_NAV_vMakeCursorInactive(void) {
    vWriteU32("ICAC", FALSE);
    U_KEYBOARD_bUnregisterKeys(M_NAV, KEYBIT_EXIT);
    T_NAV_vUpdateCursorWaypoint(NAV_NO_INDEX);
}

// KEY_DOWN moves the cursor by a step that grows with the repeat count; KEY_UP moves it only by
// snapping to a waypoint nearby. Without a boat position and a heading the key is refused, even
// when the cursor is already active.
void T_NAV_vHandleCursor(CURSOR_POSITION eKey, U32 u32Count, KEY_STATE eState) {
    POINT boat;
    if (!T_NAV_bIsMyView(UNKNOWN_VIEW, UNKNOWN_VIEW) || !bBoat(&boat) || !bHeading()) {
        vBad();
        return;
    }
    const LAYER_ID v = eView();
    const SPLIT_WINDOW_TYPE sp = eSplit();
    // These views show a perspective picture, alone or in the left window, where keys drive
    // forward and turn instead of moving across a flat chart.
    if (v == SKYVIEW_VIEW_PRIORITY ||
        ((v == CHART_PLUS_SKYVIEW_VIEW_PRIORITY || v == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY) &&
         sp == SPLIT_LEFT_WINDOW)) {
        vSkyViewCursor(eKey, eState, boat);
        return;
    }
    // Pixels per metre times 2^20, so 1048576 means one pixel a metre. It stays 0 if the value is
    // missing, which the test below refuses.
    S32 icpm = 0;
    H_DATABASE_bFetchS32(FCC("ICPM"), &icpm);
    if (eKey == CURSOR_ILLEGAL) return;
    // A chart that has not told its scale cannot turn pixels into metres.
    if (icpm <= 0) {
        vBad();
        return;
    }
    POINT pt = boat;
    S32 y, x;
    float h;
    if (bCursorActive() && H_DATABASE_bFetchS32(FCC("ICLT"), &y) && H_DATABASE_bFetchS32(FCC("ICLN"), &x) &&
        H_DATABASE_bFetchFloat(FCC("ICHD"), &h)) {
        // The heading stored at activation is used again, so the key directions do not swing with
        // the boat while the cursor is out.
        pt = POINT{x, y};
    } else {
        float hh = 0;
        H_DATABASE_bFetchFloat(FCC("ICHH"), &hh);
        vActivate();
        h = hh;
        vWriteFloat("ICHD", hh, D_HEADING);
    }
    U32 orient = 0;
    H_DATABASE_bFetchU32(FCC("SCOR"), &orient);
    U32 n = u32Count;
    U32 cursorWp = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("ICWP"), &cursorWp);
    if (n == 1) {
        s_nSnapCount = 0;
    } else if (n > 1) {
        // Counts from the last snap instead of from the start of the press, so steps begin small
        // again after a snap.
        n = n > s_nSnapCount ? n - s_nSnapCount : 1;
        // Holds the cursor on a waypoint it has snapped to while the press goes on. After a snap
        // at count 8, counts 9 to 12 give n of 1 to 4 and are dropped; count 13 gives 5, moves one
        // smallest step and sets s_nSnapCount to 12.
        if (s_nSnapCount != 0 && cursorWp != NAV_NO_INDEX) {
            if (n < 5) return;
            s_nSnapCount += n - 1;
            n = 1;
        }
    }
    if (eState == KEY_DOWN) s_lastKeyDownDirection = s32Direction(eKey);
    bool good = true, snapped = false;
    if (eState == KEY_UP) {
        // The search distance is ten pixels in metres, but at least 5: an ICPM of 524288, half a
        // pixel a metre, gives 20.
        const S32 w = 10485760 / icpm > 5 ? 10485760 / icpm : 5;
        const U16 found = T_NAV_nFindNearbyWaypoint(pt, w, w + (S32)n / icpm);
        const WAYPOINT* pf = found == NAV_NO_INDEX ? nullptr : pWaypoint(found);
        bool take = false;
        if (s_nSnapCount != 0) {
            // Within one press a second snap is taken only if the waypoint lies more than 6 pixels
            // from the last one. Otherwise the cursor would be pulled straight back to the
            // waypoint it is leaving; it stays where it is and the waypoint is dropped.
            take = pf && (double)T_NAV_fDistanceBetweenPoints(pf->pt, s_ptLastSnap) * icpm / 1048576.0 > 6.0;
            if (!take) T_NAV_vUpdateCursorWaypoint(NAV_NO_INDEX);
        } else {
            T_NAV_vUpdateCursorWaypoint(pf ? found : NAV_NO_INDEX);
            take = pf != nullptr;
        }
        if (take) {
            // Must come before the count is raised: on a first snap s_nSnapCount is still 0 and
            // the branch above has already stored the waypoint.
            if (s_nSnapCount != 0) T_NAV_vUpdateCursorWaypoint(found);
            s_nSnapCount += n;
            pt = pf->pt;
            s_ptLastSnap = pt;
            snapped = true;
        }
    }
    if (!snapped && eState == KEY_DOWN) {
        // Pixels by repeat count: 6 more per repeat up to 10, then 2 more. The two parts meet
        // without a jump, with 55 at count 10 and 57 at 11.
        S32 p = n <= 10 ? 6 * (S32)n - 5 : 2 * (S32)n + 35;
        // The table starts at one pixel, which the cursor's cross hides: a short press (count 1,
        // no repeat yet) would seem to do nothing. Every step is at least a visible one.
        if (p < kLeastCursorStep) p = kLeastCursorStep;
        // Above one pixel a metre a short step could be cut to zero metres by the whole-number
        // division below. With ICPM at 10485760, 8 pixels make 0.8 metres and so 0; the minimum of
        // 10 pixels makes 1.
        if (icpm > 1048576) {
            const S32 minimum = (icpm + 1048575) / 1048576;
            if (p < minimum) p = minimum;
        }
        // Indexed by the key's enum value, which has to run clockwise from north at 1 to
        // north-west at 8. Entry 0 does not move and takes any other value.
        static const S32 kDx[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1}, kDy[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
        const U32 k = eKey >= CURSOR_NORTH && eKey <= CURSOR_NORTH_WEST ? (U32)eKey : 0;
        // Ten fraction bits let the rotation keep parts of a pixel. The other factor of 1024
        // follows in 64 bits, since p times 2^20 passes 32 bits from 2048 pixels on.
        S32 ox = kDx[k] * p * 1024, oy = kDy[k] * p * 1024;
        // With SCOR set, the key direction is relative to the screen, so it is turned by the
        // stored cursor heading before it is added to the map position.
        if (orient != 0) {
            GP_ROTCONTEXT rc;
            gr_ResetRotationContext(&rc);
            gr_SetRotationAngle(&rc, -h);
            SINT rx = 0, ry = 0;
            gr_RotatePoint(&rc, ox, oy, &rx, &ry);
            ox = rx;
            oy = ry;
        }
        const S64 nx = (S64)pt.x + (S64)ox * 1024 / icpm, ny = (S64)pt.y + (S64)oy * 1024 / icpm;
        // Limited to 32 bits before the cast, then wrapped, so stepping over the edge in x comes
        // out on the other side. In y the cursor stops at the edge, and the bad-key sound tells
        // the user.
        pt.x = s32Wrap((S32)(nx > INT32_MAX ? INT32_MAX : (nx < INT32_MIN ? INT32_MIN : nx)));
        if (ny > kMaxY || ny < -kMaxY) {
            good = false;
            pt.y = ny > kMaxY ? kMaxY : -kMaxY;
        } else {
            pt.y = (S32)ny;
        }
        log_me("nav: cursor step of %d pixels to %d, %d (%d pixels a metre x 2^20)", (int)p, (int)pt.x,
               (int)pt.y, (int)icpm);
    }
    vPublishCursor(pt);
    vRedraw();
    if (!good) {
        vBad();
    } else if (s_bCursorKeyBeep) {
        s_bCursorKeyBeep = FALSE;
        vGood();
    }
}

void T_NAV_vUpdateCursorWaypoint(U16 u16Waypoint) {
    // Stored before the menu is built, because the menu's actions take no argument and read the
    // waypoint from ICWP when chosen.
    H_DATABASE_bUpdateValueU32(FCC("ICWP"), u16Waypoint, P_NORMAL);
    const LAYER_ID v = eView();
    const SPLIT_WINDOW_TYPE s = eHotSplit();
    T_NAV_vUnregister_Routes_Under_Cursor_Menu((U32)v, (U32)s, -1);
    if (u16Waypoint == NAV_NO_INDEX) {
        U_MENU_bUnregisterHotMenuItem(Waypoint_Item, v, s);
        return;
    }
    // The three arrays run in parallel: an entry added to one needs its partner in the others and
    // a new count in the call below. Delete alone asks for confirmation.
    static const MENU_TEXT kChoices[5] = {Edit_Item, Delete_Item, Go_To_Item, Target_Item, Grid_Item};
    static const MENU_ACTION kActions[5] = {T_NAV_vEditCursorWaypoint, T_NAV_vDeleteCursorWaypoint,
                                            T_NAV_vGoToCursorWaypoint, T_NAV_vTargetCursorWaypoint,
                                            T_NAV_vGridCursorWaypoint};
    static const BOOLEAN kConfirm[5] = {FALSE, TRUE, FALSE, FALSE, FALSE};
    U_MENU_bRegisterHotActionListMenu(Waypoint_Item, &Zvl_Zorvu_Cursor_Wpt, MENU_MARK, kChoices, kActions, 5,
                                      M_BASIC, v, s, FCC("ICWP"), kConfirm);
    vRegisterRoutesOfWaypoint(v, s, u16Waypoint);
}

void T_NAV_vCursorToWaypoint(U16 u16Waypoint) {
    const WAYPOINT* p = pWaypoint(u16Waypoint);
    POINT boat;
    if (!p || !bBoat(&boat) || !bHeading()) {
        vBad();
        T_NAV_vUpdateCursorWaypoint(u16Waypoint);
        return;
    }
    // Taken by value, so the calls below do not depend on the waypoint's storage.
    const POINT pt = p->pt;
    vActivate();
    vPublishCursor(pt);
    vWriteFloat("ICHD", fHeading(), D_HEADING);
    vGood();
    T_NAV_vUpdateCursorWaypoint(u16Waypoint);
}

// Returns 0 without a boat position or for a point outside the route, which a caller cannot tell
// from a bearing due north. The route is read under the data lock, and the index is checked
// against both its count and the array's size.
float T_NAV_vGetTargetBearing(U32 u32Point) {
    POINT boat;
    if (!bBoat(&boat)) return 0;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const WAYPOINT* p = u32Point < s_CurrentRoute.nCount && u32Point < MAX_ROUTE_POINTS
                            ? pWaypoint(s_CurrentRoute.anWaypoint[u32Point])
                            : nullptr;
    const float b = p ? (float)dBearing(boat, p->pt) : 0.0f;
    L_MUTEX_Unlock(RES_NAV_DATA);
    return b;
}

namespace {

// Leaves one of the two menu entries, chosen by the stored offset. Call it after writing SCOT and
// SCON, or the menu shows the earlier state.
void vToggleMapOffset() {
    S32 y = 0, x = 0;
    H_DATABASE_bFetchS32(FCC("SCOT"), &y);
    H_DATABASE_bFetchS32(FCC("SCON"), &x);
    const bool set = x != 0 || y != 0;
    U_MENU_bUnregisterMainMenuItem(set ? Set_Map_Offset : Clear_Map_Offset, Chart_Tab);
    U_MENU_bRegisterMainActionMenu(set ? Clear_Map_Offset : Set_Map_Offset, Chart_Tab, MENU_MAP_OFFSET,
                                   set ? T_NAV_vClearMapOffset : T_NAV_vSetMapOffset, TRUE, M_ADVANCED);
}

}  // namespace

void T_NAV_vSetMapOffset(void) {
    if (!bCursorActive()) {
        T_NAV_vSetNavUINote(Map_Offset_Hint, nullptr, FALSE);
        vBad();
        return;
    }
    POINT cursor, boat;
    // An active cursor without a position is refused rather than fatal.
    if (!bCursor(&cursor)) {
        vBad();
        return;
    }
    if (!bBoat(&boat)) {
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        vBad();
        return;
    }
    // The offset runs from the boat to the cursor.
    H_DATABASE_bUpdateValueS32(FCC("SCOT"), cursor.y - boat.y, P_NORMAL);
    // The difference can span the edge in x: a cursor at -20038000 and a boat at 20038000 differ
    // by -40076000, which wraps to the true 600 metres.
    H_DATABASE_bUpdateValueS32(FCC("SCON"), s32Wrap(cursor.x - boat.x), P_NORMAL);
    // Both positions are already in local variables, so the cursor can be dropped before the chart
    // is drawn again.
    T_NAV_vMakeCursorInactive();
    vToggleMapOffset();
    T_CHART_vReRenderAll();
    vGood();
}

void T_NAV_vClearMapOffset(void) {
    H_DATABASE_bUpdateValueS32(FCC("SCOT"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SCON"), 0, P_NORMAL);
    vToggleMapOffset();
    T_CHART_vReRenderAll();
    vGood();
}

void T_NAV_vSelectWaypointToCursorTo(void) {
    // The dialog gets T_NAV_vCursorToWaypoint as its callback, so the cursor moves on the later
    // choice. A failed setup is reported as an empty list.
    if (T_NAV_EDIT_bSelectWaypointSetup(T_NAV_vCursorToWaypoint, nullptr, Select_Waypoint_To_Cursor, TRUE)) {
        vGood();
    } else {
        T_NAV_vSetNavUIError(No_Saved_Waypoints);
        vBad();
    }
}

void T_NAV_vCursorToLakeList(S32 s32Lake) {
    U_MENU_vClearMenus();
    POINT boat, pt;
    S32 scale = 0;
    if (!bBoat(&boat) || !bHeading() || !T_NAV_vCopyLakeListPoint(s32Lake, &pt, &scale)) {
        vBad();
        return;
    }
    T_NAV_vUnRegisterSnapshotPreviewLayer();
    vActivate();
    S32 offX = 0, offY = 0;
    // Takes the map offset off the lake's position. If SCON is missing there is no offset and SCOT
    // is not looked at.
    if (H_DATABASE_bFetchS32(FCC("SCON"), &offX)) {
        H_DATABASE_bFetchS32(FCC("SCOT"), &offY);
        pt.x = s32Wrap(pt.x - offX);
        pt.y -= offY;
    }
    // A scale of 0 or less keeps the present zoom. Otherwise it goes to SNCL for a chart in the
    // left window and to SNCS elsewhere, the same choice vZoom makes for flat charts.
    if (scale > 0) {
        const LAYER_ID v = eView();
        const bool left = eSplit() == SPLIT_LEFT_WINDOW &&
                          (v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY ||
                           v == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY ||
                           v == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY);
        H_DATABASE_bUpdateValueU32(left ? FCC("SNCL") : FCC("SNCS"), (U32)scale, P_NORMAL);
    }
    vPublishCursor(pt);
    vWriteFloat("ICHD", fHeading(), D_HEADING);
    vGood();
}

void T_NAV_vSelectLakeListToCursorTo(void) {
    if (T_NAV_EDIT_bSelectLakeListSetup(T_NAV_vCursorToLakeList, nullptr, Select_Lake_To_Cursor)) {
        vGood();
    } else {
        T_NAV_vSetNavUIError(Lake_List_Empty);
        vBad();
    }
}

void T_NAV_vSelectLQLakeListToCursorTo(void) {
    if (T_NAV_EDIT_bSelectLQLakeListSetup(T_NAV_vCursorToLQLakeList, nullptr, Select_Lake)) {
        vGood();
    } else {
        T_NAV_vSetNavUIError(Lake_List_Empty);
        vBad();
    }
}

void T_NAV_vSelectLQLake(void) {
    char name[128];
    BOOLEAN loaded, finished;
    U32 loadMs, loadPct, searchMs, searchPct;
    S32 matches;
    vGetVydStatus(name, &loaded, &loadMs, &loadPct, &finished, &searchMs, &searchPct, &matches);
    // -1 stands both for no lake loaded and for a name not in the list; either way the user gets
    // the list to choose from.
    const S32 index = Vyd_IsLakeLoaded() ? U_VYD_s32ExistingLakeIndex(name, -1) : -1;
    if (index >= 0) {
        log_me("[%d]%s: lake %s previously loaded at index %d\n", __LINE__, __func__, name, (int)index);
        T_NAV_vCursorToLQLakeList(index);
        return;
    }
    T_NAV_vSelectLQLakeListToCursorTo();
}

// Moves no cursor: the index opens the lure cast menu for that lake.
void T_NAV_vCursorToLQLakeList(S32 s32Lake) {
    log_me("[%d]%s: s32Index = %d\n", __LINE__, __func__, (int)s32Lake);
    U_MENU_vClearMenus();
    T_LURE_CAST_vSetupLurecastMenu(s32Lake);
}

BOOLEAN T_NAV_vLoadVydLakelist(U32 u32Card0, U32 u32Card1) {
    // Both arguments at 1 give 2, the first alone gives 0, and any other case gives 1, even when
    // neither is 1.
    U32 cards = 1;
    if (u32Card0 == 1) cards = u32Card1 == 1 ? 2 : 0;
    return U_VYD_bLoadLakeList((VYD_CARD_LOCATION)cards);
}

void T_NAV_vEditCursorWaypoint(void) {
    // Starts at NAV_NO_INDEX, so a missing ICWP is passed on as no waypoint instead of as waypoint
    // 0.
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("ICWP"), &w);
    if (T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup((U16)w)) vGood();
}

namespace {

// Deletes a waypoint no route uses; refuses it otherwise.
void vDeleteUnusedWaypoint(U16 w) {
    // Held from the route checks to the end of the deletion, so that no other holder of the lock
    // can put the waypoint into a route in between.
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (!pWaypoint(w) || T_NAV_bWaypointUsedInRoute(w, &s_CurrentRoute) ||
        T_NAV_bWaypointUsedInSavedRoute(w)) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        T_NAV_vSetNavUIError(Waypoint_Used_In_Route);
        vBad();
        return;
    }
    // Group links go first, while the index still names this waypoint; afterwards they would point
    // at an emptied slot.
    T_NAV_GROUP_vDeleteAllInstancesFromGroup(T_NAV_GROUP_DATA_nGetRootGroup(), w);
    T_NAV_bDeleteWaypoint(w, FALSE);
    L_MUTEX_Unlock(RES_NAV_DATA);
    vGood();
}

}  // namespace

void T_NAV_vDeleteCursorWaypoint(void) {
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("ICWP"), &w);
    vDeleteUnusedWaypoint((U16)w);
}

// Differs from the cursor's delete just in its source: CLWC instead of ICWP.
void T_NAV_vDeleteLastWaypoint(void) {
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("CLWC"), &w);
    vDeleteUnusedWaypoint((U16)w);
}

// ---- Marks ----

namespace {

void vClearMarkMenu() {
    for (MENU_TEXT t : {Waypoint_Item, At_Vessel, Tallek, Record_Wendle, Stop_Recording_Wendle})
        U_MENU_bUnregisterFloatingMenuItem(Mark_Menu, t);
    U_MENU_bUnregisterFloatingMenu(Mark_Menu);
}

// Says in the log what a mark did, so that whoever drives the unit by its keys can tell a MARK
// taken from one the view never saw. The name goes only in the narrow languages' form.
void vLogMark(const char* pcWhat, U16 w, const char* pcName) {
    log_me("nav: mark: waypoint %u (%s) %s", (unsigned)w, U_WSTRING_bIsUnicodeLanguage() ? "" : pcName,
           pcWhat);
}

// Steps 3 and 4 of a mark at a known position.
void vMarkAt(POINT pt, U16 depth, const char* pcName, U8 icon, bool bCursor) {
    // A position that already has a waypoint gets no second one: the user sees the existing name,
    // and the mark counts as done.
    U16 found = T_NAV_nFindWaypointAtPosition(pt, FALSE);
    char name[NAV_WAYPOINT_NAME_SIZE + 2];
    if (found != NAV_NO_INDEX) {
        L_MUTEX_LockWait(RES_NAV_DATA);
        vName(found, name);
        L_MUTEX_Unlock(RES_NAV_DATA);
        T_NAV_vSetNavUINote(Waypoint_Exists_Here, name, TRUE);
        vLogMark("already here", found, name);
        vGood();
        return;
    }
    WAYPOINT w;
    // Zeroes the name as well, which gives an unnamed mark an empty name and provides the ending
    // zero that strncpy omits when it fills its limit.
    memset(&w, 0, sizeof w);
    w.u8Status = WPT_STATUS_WAYPOINT;
    w.u8Icon = icon;
    w.u16Depth = depth;
    w.pt = pt;
    // Follows the default group's sharing, because the waypoint is filed in that group below.
    w.bWpNotShared = T_NAV_bIsNotSharedLinkEX(nullptr, T_NAV_GROUP_DATA_nGetDefaultGroup()) ? 1 : 0;
    if (pcName) {
        strncpy(w.sName, pcName, NAV_WAYPOINT_NAME_SIZE - 1);
        // Wide text needs two zero bytes at its end. The last byte is already zero, so clearing
        // the one before it completes the pair.
        if (U_WSTRING_bIsUnicodeLanguage()) w.sName[NAV_WAYPOINT_NAME_SIZE - 2] = 0;
    }
    const U16 slot = T_NAV_nAddWaypoint(&w, FALSE);
    if (slot == NAV_NO_INDEX) {
        T_NAV_vSetNavUIError(Out_Of_Waypoint_Memory);
        log_me("nav: mark: refused, no room for a waypoint");
        vBad();
        return;
    }
    T_NAV_GROUP_vSetWaypointVisible(slot);
    // Only a filed waypoint lasts: the next start collects one no group holds. A refusal takes
    // the waypoint back and says so instead of reporting it made.
    if (!T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetDefaultGroup(),
                                   slot < MAX_WAYPOINTS ? slot : NAV_NO_INDEX)) {
        T_NAV_bDeleteWaypoint(slot, FALSE);
        T_NAV_vSetNavUIError(Out_Of_Waypoint_Memory);
        log_me("nav: mark: refused, no room for a waypoint");
        vBad();
        return;
    }
    T_NAV_GROUP_vSetCurrentHighlight(slot);
    L_MUTEX_LockWait(RES_NAV_DATA);
    vName(slot, name);
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vSetNavUINote(Waypoint_Created, name, TRUE);
    vLogMark("created", slot, name);
    // Puts the new waypoint under the cursor, so its hot menu appears at once.
    if (bCursor) T_NAV_vUpdateCursorWaypoint(slot);
    vRedraw();
    vGood();
}

U8 u8DefaultIcon() {
    U32 icon = 0;
    H_DATABASE_bFetchU32(FCC("SWDI"), &icon);
    return (U8)icon;
}

}  // namespace

void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon, POINT* pPos, BOOLEAN* pbValid) {
    if (pbValid) *pbValid = FALSE;
    POINT pt;
    U16 depth = 0;
    const bool cursor = bCursorActive();
    if (cursor) {
        float d = 0;
        // A chart cursor has no sounding, so depth is 0. A history cursor must have both a
        // position and a depth, or the mark is refused.
        if (T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW) && bCursor(&pt)) {
            depth = 0;
        } else if (T_N_HISTORY_bIsMyCursorView(eView(), eSplit()) && bTrue("ICLV") && bCursor(&pt) &&
                   H_DATABASE_bFetchFloat(FCC("ICDP"), &d)) {
            // Depth is kept in hundredths in 16 bits: 12.34 becomes 1234, and the cap of 655.35
            // becomes 65535, the largest value that fits. Zero and negative depths give 0.
            if (d > 655.35f) d = 655.35f;
            depth = d > 0 ? (U16)lround(d * 100.0) : 0;
        } else {
            vBad();
            return;
        }
    } else {
        if (!bBoat(&pt)) {
            T_NAV_vSetNavUIError(GPS_Fix_Required);
            vBad();
            return;
        }
        depth = T_NAV_u16GetDepth();
    }
    if (pPos) *pPos = pt;
    // Reports that a position was found, before the mark is tried; a waypoint refused for lack of
    // room still leaves it TRUE.
    if (pbValid) *pbValid = TRUE;
    vMarkAt(pt, depth, pcName, u8Icon, cursor);
}

void T_NAV_vHandleNamedMarkWithIcon(const char* pcName, U8 u8Icon) {
    T_NAV_vHandleNamedMarkWithIcon(pcName, u8Icon, nullptr, nullptr);
}

// For a caller that already holds the position, for instance from T_NAV_vGetPosBeforeMark. The
// cursor's state still decides the depth and whether the new waypoint goes under the cursor.
void T_NAV_vHandleNamedMarkWithoutUpdatingPos(const char* pcName, U8 u8Icon, POINT pt, BOOLEAN* pbValid) {
    if (pbValid) *pbValid = TRUE;
    const bool cursor = bCursorActive();
    vMarkAt(pt, cursor ? 0 : T_NAV_u16GetDepth(), pcName, u8Icon, cursor);
}

void T_NAV_vHandleNamedMark(const char* pcName) {
    T_NAV_vHandleNamedMarkWithIcon(pcName, 0);
}

void T_NAV_vHandleMark(void) {
    // The update is switched on just around the mark, so both calls have to stay paired on each
    // path through here.
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
    T_NAV_vHandleNamedMarkWithIcon(nullptr, u8DefaultIcon());
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
}

void T_NAV_vHandleMarkPreCheck(void) {
    // This also runs as an action of the mark menu, so that menu is closed before anything else is
    // shown.
    if (s_bMarkMenu) {
        T_MENU_vRemoveMenus();
        U_MENU_bUnregisterFloatingMenu(Mark_Menu);
    }
    s_bMarkMenu = FALSE;
    POINT boat;
    // A fix is required even when the mark will land at an active cursor.
    if (!bFixOrRefuse(&boat)) return;
    // With STOS set the user picks an icon first, and no waypoint is made here.
    if (bTrue("STOS")) {
        T_NAV_GROUP_vSelectWaypointIconForMark();
        return;
    }
    T_NAV_vHandleMark();
}

void T_NAV_vBTRemoteHandleMarkPreCheck(U32) {
    T_NAV_vHandleMarkPreCheck();
}

void T_NAV_vHandleMarkKey(void) {
    POINT boat;
    if (!bFixOrRefuse(&boat)) return;
    const bool cursor = bCursorActive();
    // Cleared before T_NAV_vHandleMarkPreCheck can run, so that it does not try to close a menu
    // this press has not opened.
    s_bMarkMenu = FALSE;
    // In ice mode without a cursor the key makes no waypoint itself; it offers the choice, and the
    // menu entry leads to T_NAV_vHandleMarkPreCheck.
    if (!cursor && s_bInIceMode) {
        U_MENU_bRegisterFloatingMenu(Mark_Menu, T_NAV_vHandleMarkPreCheck, nullptr, FALSE, nullptr);
        U_MENU_bRegisterFloatingActionMenu(Mark_Menu, Waypoint_Item, nullptr, MENU_MARK_WAYPOINT,
                                           T_NAV_vHandleMarkPreCheck, FALSE, M_BASIC);
        U_MENU_bRegisterFloatingActionMenu(Mark_Menu, Quarvis_Live, nullptr, MENU_MARK_ZQLIVE_ICE,
                                           T_NAV_vHandleMarkQZLiveIce, FALSE, M_BASIC);
        s_bMarkMenu = TRUE;
        U_MENU_ActivateFloatingMenu(Mark_Menu);
        return;
    }
    if (!cursor) {
        vClearMarkMenu();
        T_NAV_vHandleMarkPreCheck();
        s_bMarkMenu = FALSE;
        return;
    }
    T_NAV_vHandleMarkPreCheck();
    if (s_bMarkMenu)
        U_MENU_ActivateFloatingMenu(Mark_Menu);
    else
        vClearMarkMenu();
}

void T_NAV_vHandleMarkAtPosition(void) {
    T_NAV_vRemoveMarkMenu();
    if (bTrue("STOS")) {
        T_NAV_GROUP_vSelectWaypointIconForVesselMark();
        return;
    }
    POINT boat;
    if (!bFixOrRefuse(&boat)) return;
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
    // Marks the boat's position even with the cursor out. The last argument is false so that a
    // waypoint made at the boat is not stored as the one under the cursor.
    vMarkAt(boat, bCursorActive() ? 0 : T_NAV_u16GetDepth(), nullptr, u8DefaultIcon(), false);
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
}

// Finds the position a mark would use by the same rules as T_NAV_vHandleNamedMarkWithIcon, but
// makes nothing. bAtVessel forces the boat's position whatever the cursor does.
BOOLEAN T_NAV_vGetPosBeforeMark(POINT* pPos, BOOLEAN bAtVessel) {
    if (!pPos) return FALSE;
    BOOLEAN active = FALSE;
    if (bAtVessel || !H_DATABASE_bFetchBoolean(FCC("ICAC"), &active) || !active) {
        if (bBoat(pPos)) return TRUE;
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        vBad();
        return FALSE;
    }
    if (T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW) && bCursor(pPos)) return TRUE;
    // The depth value is not needed, but its absence refuses the position, just as it would refuse
    // the mark.
    if (T_N_HISTORY_bIsMyCursorView(eView(), eSplit()) && bTrue("ICLV") &&
        H_DATABASE_bFetchFloat(FCC("ICDP"), nullptr) && bCursor(pPos))
        return TRUE;
    vBad();
    return FALSE;
}

void T_NAV_vHandleMarkQZLiveIce(void) {
    T_NAV_vRemoveMarkMenu();
    T_QUARVIS_LIVE_vIceModeRecord();
    T_NAV_vSetNavUINote(Quarvis_Live_Recorded, nullptr, FALSE);
}

void T_NAV_vBTRemoteHandleMarkQZLiveIce(void) {
    // The key offers this recording only without a cursor, and the remote is held to the same
    // rule.
    if (bCursorActive()) {
        vBad();
        return;
    }
    T_NAV_vHandleMarkQZLiveIce();
}

void T_NAV_vOnMarkedWaypoint(BOOLEAN bFlag) {
    s_bOnMarkedWaypoint = bFlag;
}

// ---- Keys ----

void T_NAV_vHandleZoomIn(const MSG_KEY_CHANGE* pMsg);

namespace {

// Zooms on the release; the press just records its time. A time of 0 means no press is waiting, so
// a release without one changes no scale.
void vZoom(const MSG_KEY_CHANGE* pMsg, bool bIn) {
    if (pMsg->state == KEY_DOWN) {
        s_u32ZoomKeyDownTime = (U32)L_CLOCK_qwGetTimeInMillis();
        return;
    }
    vWriteU32("KZHD", FALSE);
    if (s_u32ZoomKeyDownTime == 0) return;
    const LAYER_ID v = eView();
    const SPLIT_WINDOW_TYPE s = eSplit();
    FOURCHARID key = FCC("SNCS");
    if (v == SKYVIEW_VIEW_PRIORITY ||
        ((v == CHART_PLUS_SKYVIEW_VIEW_PRIORITY || v == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY) &&
         s == SPLIT_LEFT_WINDOW))
        key = FCC("SNBS");
    else if ((v == CHART_PLUS_CHART_VIEW_PRIORITY || v == CHART_PLUS_CHART_ICE_VIEW_PRIORITY ||
              v == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY ||
              v == CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY) &&
             s == SPLIT_LEFT_WINDOW)
        key = FCC("SNCL");
    U32 index = 0;
    // A smaller index is closer in. With a lower limit of 9, index 9 can still step to 8, and 8 is
    // refused; zooming out goes from 24 to 25 and no further.
    const U32 lower = U_CHART_GENERIC_bIsChartTarnmark() ? 10 : 9;
    const bool ok = H_DATABASE_bFetchU32(key, &index) && (bIn ? index >= lower : index <= 24);
    if (!ok) {
        vBad();
        s_u32ZoomKeyDownTime = 0;
        return;
    }
    H_DATABASE_bUpdateValueU32(key, bIn ? index - 1 : index + 1, P_NORMAL);
    // Zooming in on a flat chart also resets three values belonging to that window. Zooming out
    // and the perspective view leave them alone.
    if (bIn && (key == FCC("SNCS") || key == FCC("SNCL"))) {
        const bool main = key == FCC("SNCS");
        H_DATABASE_bUpdateValueU32(FCC(main ? "KZMC" : "KZLC"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC(main ? "KSMC" : "KSLC"), 0.0f, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC(main ? "KTMC" : "KTLC"), 0, P_NORMAL);
    }
    U32 inip = 0;
    if (H_DATABASE_bFetchU32(FCC("INIP"), &inip) && inip != 0) vWriteU32("IARO", TRUE);
    vGood();
    s_u32ZoomKeyDownTime = 0;
}

}  // namespace

void T_NAV_vHandleZoomIn(const MSG_KEY_CHANGE* pMsg) {
    vZoom(pMsg, true);
}

void T_NAV_vHandleZoomOut(const MSG_KEY_CHANGE* pMsg) {
    vZoom(pMsg, false);
}

BOOLEAN T_NAV_bSnapshotPreviewHandleKeys(const MSG_KEY_CHANGE*) {
    // Stand-in: the navigation task shows no snapshot full screen yet, so no key is taken.
    return FALSE;
}

void T_NAV_vHandleGoTo(void) {
    // With the go-to menu open, a second press of the key goes straight to the cursor's position.
    if (s_bGoToMenu) {
        if (bCursorActive()) {
            T_NAV_vHandleGoTo_GoToCursorPosition();
            vGood();
        } else {
            vBad();
        }
        return;
    }
    vGood();
    const LAYER_ID v = eView();
    const SPLIT_WINDOW_TYPE s = eSplit();
    if (T_NAV_bIsMOBInProgress()) {
        T_NAV_vSetNavUINoteWithTimeout(MOB_Navigation_In_Progress, nullptr, 2, FALSE);
        vBad();
        return;
    }
    POINT boat;
    if (!bFixOrRefuse(&boat)) return;
    s_bSonarCursorView = T_N_HISTORY_bIsMyCursorView(v, s);
    const bool chartCursor = T_NAV_bIsMyChartCursorView(v, s);
    // Without an active cursor in a view that supports one, the go-to runs with FALSE, not tied to
    // a cursor position.
    if ((!s_bSonarCursorView && !chartCursor) || !bCursorActive()) {
        T_NAV_vHandleGoTo_Common(FALSE);
        return;
    }
    POINT c;
    if (!bCursor(&c)) {
        vBad();
        return;
    }
    if (s_bSonarCursorView) {
        T_NAV_vHandleGoTo_Common(TRUE);
    } else {
        U32 w = NAV_NO_INDEX;
        S32 routes = 0;
        // A waypoint under the cursor that belongs to routes opens a menu, so the user can choose
        // among them. The route list is filled under the data lock.
        if (H_DATABASE_bFetchU32(FCC("ICWP"), &w) && w != NAV_NO_INDEX) {
            L_MUTEX_LockWait(RES_NAV_DATA);
            routes = T_NAV_vGetRoutesUsingWaypoint((U16)w, s_aRoutesUnderCursor);
            L_MUTEX_Unlock(RES_NAV_DATA);
        }
        if (routes > 0)
            T_NAV_vActivateGoToMenu((U32)routes);
        else
            T_NAV_vHandleGoTo_Common(TRUE);
    }
    vRedraw();
}

void T_NAV_vHandleCursorStop(void) {
    // Only a release that followed a step sets the flag, and EXIT clears it. Without this test a
    // late timer would run T_NAV_vHandleCursor after EXIT and switch the cursor on again.
    if (!s_bChartSnapEnable) return;
    s_bChartSnapEnable = FALSE;
    const MSG_KEY_CHANGE m = s_lastCursorKeyChange;
    T_NAV_vHandleCursor(m.cursor, m.count, KEY_UP);
}

void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    if (T_NAV_CONF_bHandleKeys(pMsg)) return;
    // While the memory warning is up, the next key just closes it and does nothing else.
    if (s_bTrackingMemoryWarning && s_bTrackingMemoryWarningDisplayed) {
        U_VIEW_bUnRegisterLayer(INFO_TRACKING_MEMORY_WARNING_LAYER);
        s_bTrackingMemoryWarningDisplayed = FALSE;
        U_KEYBOARD_bUnregisterKeys(M_NAV, KEYBIT_EXIT);
        return;
    }
    if (T_NAV_EDIT_bHandleKeys(pMsg) || T_NAV_GROUP_bHandleKeys(pMsg) || T_NAV_INFO_bHandleKeys(pMsg)) return;
    if (T_NAV_bSnapshotPreviewHandleKeys(pMsg)) return;
    if (pMsg->key == KEYBIT_CURSOR) {
        log_me("Get cursor message %d\n", (int)L_CLOCK_qwGetTimeInMillis());
        if (pMsg->state == KEY_DOWN) {
            // A new step stops the pending snap, so the cursor is not pulled to a waypoint while
            // the user is still moving it.
            if (s_clkChartSnap) L_TIMER_Stop(s_clkChartSnap);
            T_NAV_vHandleCursor(pMsg->cursor, pMsg->count, pMsg->state);
            s_bCursorMoveKeyDown = TRUE;
            return;
        }
        if (pMsg->state == KEY_UP) s_bCursorKeyBeep = TRUE;
        // The snap is armed once after real movement; a release with no step before it leaves the
        // timer alone.
        if (s_bCursorMoveKeyDown) {
            s_bCursorMoveKeyDown = FALSE;
            s_bChartSnapEnable = TRUE;
            s_lastCursorKeyChange = *pMsg;
            if (!s_clkChartSnap) {
                s_clkChartSnap = L_TIMER_Allocate();
                if (s_clkChartSnap) L_TIMER_InitTimer(s_clkChartSnap, L_TASK_GetID(0));
            }
            if (s_clkChartSnap) L_TIMER_Start(s_clkChartSnap, 600, 0, SEMA_CURSOR_STOP);
        }
        return;
    }
    s_bCursorKeyBeep = TRUE;
    switch (pMsg->key) {
        case KEYBIT_EXIT: {
            s_bChartSnapEnable = FALSE;
            const LAYER_ID v = eView();
            if (v == SKYVIEW_VIEW_PRIORITY || v == CHART_PLUS_SKYVIEW_VIEW_PRIORITY ||
                (v == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY && eSplit() == SPLIT_LEFT_WINDOW))
                vWriteFloat("ICHD", 0.0, D_HEADING);
            if (bCursorActive()) {
                T_NAV_vMakeCursorInactive();
                vGood();
            } else {
                vBad();
            }
            break;
        }
        case KEYBIT_ZOOM_IN:
            T_NAV_vHandleZoomIn(pMsg);
            break;
        case KEYBIT_ZOOM_OUT:
            T_NAV_vHandleZoomOut(pMsg);
            break;
        case KEYBIT_MARK:
            if (pMsg->state == KEY_DOWN) {
                s_MarkKeyDownStartTimer = L_CLOCK_qwGetTimeInMillis();
            } else if (pMsg->state == KEY_UP &&
                       L_CLOCK_qwGetTimeInMillis() - s_MarkKeyDownStartTimer <= 1499) {
                s_bOnMarkedWaypoint = TRUE;
                T_NAV_vHandleMarkKey();
            }
            break;
        case KEYBIT_GOTO:
            T_NAV_vHandleGoTo();
            break;
        case KEYBIT_INFO:
            T_NAV_vHandleInfo();
            break;
        default:
            vBad();
            break;
    }
}
