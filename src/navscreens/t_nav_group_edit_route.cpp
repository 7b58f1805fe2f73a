// Waypoint manager: the route info table and the editing of a route's contents.

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "graphics/g_entry_draw.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navscreens/t_nav_group_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

// Shows a popup table of a route's points with the bearing and distance to each, and edits the
// order and contents of a route from the listing. T_NAV_GROUP_vRouteInfo copies the highlighted
// route into s_Info and installs the key and draw handlers; the key handler moves a window of rows
// over that copy, and the draw handler reads it, recomputing the legs while the first row is in
// view. The editing functions work on NAV_GROUP_S() instead: starting an edit or a reorder is
// refused for an active route, and functions that change contents then rebuild the listing.
// Confirmed removals are logged in this undo list, whose count lives in NAV_GROUP_S().
U32 s_GroupEditUndoList[NAV_GROUP_LIST_SIZE];

namespace {

// u16ListCount is one more than the number of points copied, which is why the row tests below add
// or subtract 1. u16HighlightIndex is a row of the shown window, so the list index of the
// highlighted point is u16FirstShowItemIndex plus that row.
NAV_ROUTE_INFO_STATE s_Info = [] {
    NAV_ROUTE_INFO_STATE s{};
    s.u16CurrentGroupID = NAV_GROUP_NONE;
    return s;
}();
// Static, because NAV_GROUP_S().pPopupWindow keeps pointing into it after T_NAV_GROUP_vRouteInfo
// has returned.
POPUP_EDIT_WINDOW s_RouteInfoWindow;
constexpr U16 kRows = 6;

const char* text(const char* const* t) {
    return T_NAV_GROUP_pcText(t);
}

void put(BITMAP* b, U32 colour, S32 x, S32 y, const FONT_DEF* f, const char* s) {
    if (!s) return;
    POINT p = {x, y};
    G_STRING_vPut(b, COLOR_colEntry(colour), &p, f, s);
}

S32 width(const FONT_DEF* f, const char* s) {
    return s ? (S32)G_STRING_u32GetWidth(f, s) : 0;
}

// Rows that fit when the window starts at the given list index, from 0 to kRows. A route of 10
// points has a u16ListCount of 11: from index 0 there are 10 points left and 6 are shown, from
// index 6 there are 4. The signed difference lets a start past the end give 0 instead of wrapping.
U16 rowsFrom(U16 first) {
    const S32 left = (S32)s_Info.u16ListCount - first - 1;
    return (U16)(left < 0 ? 0 : left < kRows ? left : kRows);
}

const WAYPOINT* point(U16 slot) {
    return T_NAV_GROUP_pWaypoint(slot);
}

// Copies at most size - 2 bytes into a cleared buffer, so the name ends in two zero bytes even
// when the stored field is full. The size must be at least 2, or the unsigned subtraction wraps.
// An id that is no route gives an empty name.
void routeName(U16 id, char* out, U32 size) {
    memset(out, 0, size);
    if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) memcpy(out, r->sName, NAV_ROUTE_NAME_SIZE < size - 2 ? NAV_ROUTE_NAME_SIZE : size - 2);
}

// A true result has already posted the note and given the bad click, so callers just return. It
// must come before they change any edit state.
bool inUse(U16 id) {
    if (!T_NAV_bIsRouteActive((U32)(id & 0x37FF))) return false;
    T_NAV_vSetNavUINote(WPM_Data_In_Use, nullptr, FALSE);
    T_NAV_GROUP_vBad();
    return true;
}

}  // namespace

NAV_ROUTE_INFO_STATE& T_NAV_GROUP_ROUTE_INFO_S(void) {
    return s_Info;
}

// Bearing in degrees and distance in internal units from a to b. The distance calculation takes
// the unadjusted bearing, so the magnetic variation may be applied only after it.
void T_NAV_GROUP_vLegValues(const POINT& a, const POINT& b, double* pdBearing, double* pdDistance) {
    double bearing = 0, nm = 0;
    POSITION from{}, to{};
    nv_RouteAngle(&a, &b, &bearing);
    nv_MeterToDegr(&a, &from);
    nv_MeterToDegr(&b, &to);
    nv_CalcDistance(&from, &to, bearing, &nm);
    float variation = 0;
    // With magnetic headings the variation is subtracted, and 360 is added first so that fmod sees
    // no negative value: bearing 5 with variation 10 gives 355, and bearing 350 with variation -15
    // gives 725, which becomes 5. A variation that can't be fetched or isn't finite leaves the
    // bearing as it was.
    if (H_DATABASE_CurrentUnits(D_HEADING) == U_DEG_MAGNETIC && H_DATABASE_bFetchFloat(FCC("IMGV"), &variation) &&
        isfinite(variation))
        bearing = (float)fmod(bearing + 360.0 - variation, 360.0);
    *pdBearing = bearing;
    *pdDistance = dConvertToInternal(nm, D_DISTANCE, U_NAUT_MILES);
}

// Leg k runs from point k to point k + 1 and is stored at k, so n points give n - 1 legs. A leg
// with a missing end is skipped without touching its abLeg mark; the marks are cleared when the
// table is loaded. With bBoat set, the leg from the boat to the first point is worked out too.
void T_NAV_GROUP_vRouteInfoLegs(bool bBoat) {
    const U16 n = s_Info.u16ListCount ? (U16)(s_Info.u16ListCount - 1) : 0;
    for (U16 k = 0; k + 1 < n && k < MAX_ROUTE_POINTS; k++) {
        const WAYPOINT* a = point(s_Info.au16ListIDs[k]);
        const WAYPOINT* b = point(s_Info.au16ListIDs[k + 1]);
        if (!a || !b) continue;
        T_NAV_GROUP_vLegValues(a->pt, b->pt, &s_Info.afBRG[k], &s_Info.afDTG[k]);
        s_Info.abLeg[k] = true;
    }
    // Cleared before the position is read, so that each early return below leaves the boat's leg
    // undrawn rather than showing the values of an earlier draw.
    s_Info.bBoat = false;
    if (!bBoat || n == 0) return;
    BOOLEAN v[4] = {};
    S32 lat = 0, lon = 0;
    float f = 0;
    // All four values must be fetched and flagged valid before the position is used. ILTD and ILND
    // serve as validity checks here: both go into f, which is not read afterwards.
    const bool ok = H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &v[0]) && H_DATABASE_bFetchS32(FCC("ILON"), &lon, &v[1]) &&
                    H_DATABASE_bFetchFloat(FCC("ILTD"), &f, &v[2]) && H_DATABASE_bFetchFloat(FCC("ILND"), &f, &v[3]);
    const WAYPOINT* first = point(s_Info.au16ListIDs[0]);
    if (!ok || !v[0] || !v[1] || !v[2] || !v[3] || !first) return;
    T_NAV_GROUP_vLegValues(POINT{lon, lat}, first->pt, &s_Info.dBoatBRG, &s_Info.dBoatDTG);
    s_Info.bBoat = true;
}

// Fills s_Info under RES_NAV_EDIT and then opens the window. The point ids are copied, so
// scrolling works on this snapshot, while names and positions are looked up from the ids when
// needed.
int T_NAV_GROUP_vRouteInfo(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
        L_MUTEX_LockWait(RES_NAV_EDIT);
        const U16 n = (U16)(r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS);
        s_Info.u16CurrentGroupID = id;
        for (U16 i = 0; i < n; i++) s_Info.au16ListIDs[i] = r->anWaypoint[i];
        s_Info.u16ListCount = (U16)(n + 1);
        s_Info.u16HighlightIndex = 0;
        s_Info.u16FirstShowItemIndex = 0;
        s_Info.u16ShowItemsCount = n < kRows ? n : kRows;
        // Legs whose waypoint is gone show nothing rather than an earlier route's values.
        memset(s_Info.abLeg, 0, sizeof s_Info.abLeg);
        T_NAV_GROUP_vRouteInfoLegs(false);
        L_MUTEX_Unlock(RES_NAV_EDIT);
    }
    s_RouteInfoWindow = POPUP_EDIT_WINDOW{};
    POPUP_WINDOW& w = s_RouteInfoWindow.parent;
    const S32 o = (S32)T_INFO_u32XOrigin();
    w.strTitle = WPM_Show_Route_Information;
    w.nWidth = 410;
    w.nHeight = 460;
    // Centred in the part of the 800-pixel width right of the origin: with origin 0 the anchor is
    // 195. The draw function repeats this sum with its own width, less one pixel for the border.
    w.ptAnchor = POINT{o + (800 - 410 - o) / 2, 10};
    w.pDrawFunc = T_NAV_GROUP_vRouteInfoWindowDraw;
    w.pKeyHandleFunc = T_NAV_GROUP_vRouteInfoHandleKeys;
    w.bActive = TRUE;
    s_RouteInfoWindow.u32Index = NAV_GROUP_NONE;
    NAV_GROUP_S().pPopupWindow = &w;
    return 0;
}

// Each path returns TRUE, including those for a null message and for keys that have no use here.
// North and south first move the highlight within the window, and scroll the window by one when
// the highlight is at its edge.
BOOLEAN T_NAV_GROUP_vRouteInfoHandleKeys(POPUP_WINDOW*, const MSG_KEY_CHANGE* pMsg) {
    if (!pMsg) return TRUE;
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (pMsg->key == KEYBIT_EXIT) {
        s.eInputState = STATE_ITEM_LIST;
        // The window is marked inactive while the pointer to it is still held; after the pointer
        // is cleared it could not be reached from here.
        if (s.pPopupWindow) s.pPopupWindow->bActive = FALSE;
        s.pPopupWindow = nullptr;
        T_NAV_GROUP_vGood();
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) {
        T_NAV_GROUP_vBad();
        return TRUE;
    }
    NAV_ROUTE_INFO_STATE& i = s_Info;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
            if (i.u16HighlightIndex > 0) {
                i.u16HighlightIndex--;
            } else if (i.u16FirstShowItemIndex > 0) {
                i.u16FirstShowItemIndex--;
                i.u16ShowItemsCount = rowsFrom(i.u16FirstShowItemIndex);
            } else {
                T_NAV_GROUP_vBad();
                return TRUE;
            }
            T_NAV_GROUP_vGood();
            break;
        case CURSOR_SOUTH:
            if (i.u16HighlightIndex + 1 < i.u16ShowItemsCount) {
                i.u16HighlightIndex++;
            } else if ((U32)i.u16FirstShowItemIndex + i.u16ShowItemsCount + 1 < i.u16ListCount) {
                i.u16FirstShowItemIndex++;
                i.u16ShowItemsCount = rowsFrom(i.u16FirstShowItemIndex);
            } else {
                T_NAV_GROUP_vBad();
                return TRUE;
            }
            T_NAV_GROUP_vGood();
            break;
        case CURSOR_EAST:
        case CURSOR_WEST:
            T_NAV_GROUP_vBad();
            break;
        default:
            break;
    }
    return TRUE;
}

// Coordinates grow upwards: the title band lies at 441 and the rows are placed by subtracting from
// it. The box grows down from the top edge at 480 with the number of rows, and the footer hangs
// below it.
void T_NAV_GROUP_vRouteInfoWindowDraw(POPUP_WINDOW*, BITMAP* pBitmap) {
    const ROUTE* r = T_NAV_GROUP_pRoute(s_Info.u16CurrentGroupID);
    if (!r || !pBitmap) return;
    const FONT_DEF* reg = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);
    char name[NAV_ROUTE_NAME_SIZE + 2];
    routeName(s_Info.u16CurrentGroupID, name, sizeof name);
    char title[96];
    snprintf(title, sizeof title, "%s: %s", text(WPM_Route_Info), name);
    // A long title widens the whole box beyond 410, and the columns at the right edge move with
    // it.
    S32 W = width(bold, title) + 25;
    if (W < 410) W = 410;
    s_Info.u32Width = (U32)W;

    const bool up = s_Info.u16FirstShowItemIndex > 0;
    const bool down = (U32)s_Info.u16FirstShowItemIndex + s_Info.u16ShowItemsCount + 1 < s_Info.u16ListCount;
    // One caption line and the rows at 39 pixels each, plus 41 for the title band. The fixed 314
    // is the same sum for six rows: 39 * 7 + 41. A scroll strip adds 24, so the box then ends at
    // 480 - 338 = 142 and the footer at 40.
    S32 h = s_Info.u16ShowItemsCount < kRows ? 39 * (s_Info.u16ShowItemsCount + 1) + 41 : 314;
    if (up || down) h += 24;
    const S32 o = (S32)T_INFO_u32XOrigin();
    const S32 xL = o - 1 + (800 - W - o) / 2, bottom = 480 - h;
    G_ENTRY_vFill(pBitmap, 237, xL, bottom, W + 2, h);
    G_ENTRY_vBox(pBitmap, 32, xL, bottom, W + 2, h);
    G_ENTRY_vFill(pBitmap, 238, xL + 1, 441, W, 38);
    G_ENTRY_vBox(pBitmap, 236, xL + 1, 441, W, 38);
    G_ENTRY_vBox(pBitmap, 239, xL + 2, 442, W - 2, 36);
    G_ENTRY_vLine(pBitmap, 32, xL, 440, xL + W + 1, 440);
    G_ENTRY_vLine(pBitmap, 236, xL, 439, xL + W + 1, 439);
    put(pBitmap, 35, xL + 11, 452, bold, title);

    S32 shift = 0;
    if (up || down) {
        // The tab hangs its icon below its line: the line tops the 24-pixel strip at the box's foot.
        const POINT a = {xL + 1, bottom + 24};
        T_NAV_vDrawScrollTab(pBitmap, &a, (U32)W - 1, up, down);
        shift = 24;
    }

    // Rows stack down from the caption line under the title band.
    const bool boat = s_Info.u16FirstShowItemIndex == 0;
    // The boat's leg belongs to the first list entry, so the caption and the recalculation are
    // needed only while that entry is in the window. Each such draw reads the position again,
    // which keeps the values current as the boat moves.
    if (boat) {
        T_NAV_GROUP_vRouteInfoLegs(true);
        put(pBitmap, 35, xL + 11, 439 - 39 + 13, reg, text(WPM_Current_Position));
    }
    const S32 top = 439 - 39 + (shift ? 0 : 0);
    UNIT_TYPE distUnits = H_DATABASE_CurrentUnits(D_DISTANCE);
    const char* headUnits = H_DATABASE_pcUnitsString(H_DATABASE_CurrentUnits(D_HEADING), (U32)nCurrentLanguage());
    G_ENTRY_vLine(pBitmap, 239, xL + 1, top, xL + W, top);
    for (U16 k = 0; k < kRows; k++) {
        const U16 j = (U16)(s_Info.u16FirstShowItemIndex + k);
        if (j + 1 >= s_Info.u16ListCount) break;
        // The first row's lower edge is 361 and the sixth's is 166. That is also the foot of a
        // six-row box without a scroll strip, or the top of the strip when there is one.
        const S32 rowB = top - 39 * (k + 1);
        if (k == s_Info.u16HighlightIndex) {
            G_ENTRY_vBox(pBitmap, 241, xL + 1, rowB, W, 39);
            G_ENTRY_vBox(pBitmap, 241, xL + 2, rowB + 1, W - 2, 37);
            G_ENTRY_vBox(pBitmap, 241, xL + 3, rowB + 2, W - 4, 35);
        }
        G_ENTRY_vLine(pBitmap, 236, xL + 11, rowB, xL + W - 12, rowB);
        const WAYPOINT* wp = point(s_Info.au16ListIDs[j]);
        if (wp) {
            POINT p = {xL + 11, rowB + 13};
            T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, COLOR_colEntry(35), &p, reg, wp->sName);
        }
        bool have = false;
        double brg = 0, dtg = 0;
        // Each row shows the leg that leads to its point. Row 0 takes the leg from the boat, and
        // row j takes leg j - 1, so the third point shows the leg stored at 1.
        if (j == 0) {
            have = s_Info.bBoat, brg = s_Info.dBoatBRG, dtg = s_Info.dBoatDTG;
        } else if (j - 1 < MAX_ROUTE_POINTS && s_Info.abLeg[j - 1]) {
            have = true, brg = s_Info.afBRG[j - 1], dtg = s_Info.afDTG[j - 1];
        }
        if (!have) continue;
        char value[T_INFO_VALUE_SIZE] = "", line[T_INFO_VALUE_SIZE + 24];
        // A copy for each row, because the formatter gets its address. The suffix is looked up
        // from u after the call, so that it matches the unit the number was formatted in.
        UNIT_TYPE u = distUnits;
        T_INFO_vFormatDistance(dtg, &u, value);
        snprintf(line, sizeof line, "%s%s", value, H_DATABASE_pcUnitsString(u, (U32)nCurrentLanguage()));
        put(pBitmap, 241, xL + W - 83 - width(reg, line), rowB + 13, reg, line);
        // Three digits without decimals: 5.2 prints as 005, and 359.6 rounds up to 360. Both
        // columns are aligned on their right edge by subtracting the text's width.
        snprintf(line, sizeof line, "%03.0f%s", brg, headUnits ? headUnits : "");
        put(pBitmap, 241, xL + W - 13 - width(reg, line), rowB + 13, reg, line);
    }

    // Footer below the box.
    const S32 fb = bottom - 102;
    G_ENTRY_vFill(pBitmap, 238, xL, fb, W + 2, 102);
    G_ENTRY_vBox(pBitmap, 32, xL, fb, W + 2, 102);
    G_ENTRY_vBox(pBitmap, 236, xL + 1, fb + 1, W, 100);
    G_ENTRY_vBox(pBitmap, 239, xL + 2, fb + 2, W - 2, 98);
    char line[128], date[T_INFO_VALUE_SIZE] = "", time[T_INFO_VALUE_SIZE] = "";
    T_INFO_vFormatTime(r->u32DateTime, FALSE, FALSE, time, date, nullptr);
    snprintf(line, sizeof line, "%d %s", (int)r->nCount, text(WPM_Waypoints));
    put(pBitmap, 35, xL + 11, fb + 72, reg, line);
    snprintf(line, sizeof line, "%s: %s", text(WPM_Created), date);
    put(pBitmap, 35, xL + 11, fb + 42, reg, line);
    put(pBitmap, 35, xL + 11, fb + 12, reg, time);
}

// ---- Route contents ------------------------------------------------------------------------------

int T_NAV_GROUP_vAddRemoveRoute(int) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const ROUTE* r = T_NAV_GROUP_pRoute(id);
    if (!r) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    if (inUse(id)) return 0;
    char name[NAV_ROUTE_NAME_SIZE + 2];
    routeName(id, name, sizeof name);
    snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s %s", text(WPM_Save), name);
    snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s: %s, %s %s", text(WPM_Edit_Route), name,
             text(WPM_Then_Select), text(WPM_Save));
    s.u16CurrentEditGroupID = id;
    s.eMode = MODE_EDIT_ROUTE;
    // The whole route is copied by value, together with its id, before the edit mode lets anything
    // change it. A later copy would already hold edited contents.
    s_RouteBackupForEdit = *r;
    s_u16RouteIndexBackupForEdit = id;
    // This edit made no route: a discard must not delete one an earlier edit made and saved.
    s_u16RouteIndexBackupForDelete = s_u16NewAddedItemParentGroupID = NAV_GROUP_NONE;
    T_NAV_GROUP_vGood();
    return 0;
}

// Works on the route whose listing is open, not on the highlighted item. A route with fewer than
// two points has nothing to reorder: the mode stays as it was, though the click is still the good
// one.
int T_NAV_GROUP_vRouteEditReorder(int) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const ROUTE* r = T_NAV_GROUP_pRoute(s.u16CurrentGroupID);
    if (!r) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    if (inUse(s.u16CurrentGroupID)) return 0;
    s.u16CurrentEditGroupID = s.u16CurrentGroupID;
    if (r->nCount > 1) {
        snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s", text(WPM_Move_Waypoint));
        s.eMode = MODE_REORDER_WAYPOINT_IN_ROUTE;
    }
    T_NAV_GROUP_vGood();
    return 0;
}

// u16Entry is an index into the route, not a row of the window. Moving the first point up, moving
// the last one down, or an nUp other than 0 or 1 changes nothing.
void T_NAV_GROUP_vRouteEditChangeWaypointOrder(U16 u16Entry, int nUp) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    ROUTE* r = T_NAV_GROUP_pRoute(s.u16CurrentGroupID);
    if (!r || r->nCount < 2) return;
    const U32 n = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
    // a is the lower index of the pair to swap. Entry 3 moved up gives 2 and swaps 2 with 3; moved
    // down it gives 3 and swaps 3 with 4.
    U32 a = 0;
    if (nUp == 1 && u16Entry >= 1 && u16Entry < n)
        a = u16Entry - 1u;
    else if (nUp == 0 && (U32)u16Entry + 1 < n)
        a = u16Entry;
    else
        return;
    const U16 t = r->anWaypoint[a];
    r->anWaypoint[a] = r->anWaypoint[a + 1];
    r->anWaypoint[a + 1] = t;
    // The listing follows the route, its window and highlight staying where they are.
    const U16 depth = s.u16CurrentGroupPathDepth;
    if (depth >= 1 && depth <= NAV_GROUP_PATH_LEVELS) {
        memset(s.astrGroupPath[depth - 1], 0, NAV_GROUP_PATH_NAME);
        memcpy(s.astrGroupPath[depth - 1], r->sName, NAV_GROUP_PATH_NAME - 1);
    }
    for (U32 i = 0; i < n; i++) s.au16ListIDs[i] = r->anWaypoint[i];
    s.u16ListCount = (U16)n;
    T_NAV_GROUP_vShowRows();
}

int T_NAV_GROUP_vRouteEditDelete(int) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 route = s.u16CurrentGroupID, id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_pRoute(route) || id == NAV_GROUP_NONE) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    // Saved now because entering the route again rebuilds the listing, and the user should stay at
    // the same place in it.
    const U16 first = s.u16FirstShowItemIndexInList, high = s.u16HighlightIndex;
    T_NAV_GROUP_DATA_bRouteRemoveLink(route, id);
    T_NAV_GROUP_bEnterRoute(route, NAV_GROUP_NONE);
    s.u16FirstShowItemIndexInList = first < s.u16ListCount ? first : 0;
    T_NAV_GROUP_vShowRows();
    // Must follow T_NAV_GROUP_vShowRows, which sets the row count used here. Deleting the last of
    // 4 rows leaves 3, so highlight 3 becomes 2; an empty route has no highlight.
    s.u16HighlightIndex = s.u16ShowItemsCount == 0 ? NAV_GROUP_NONE
                          : high < s.u16ShowItemsCount ? high
                                                       : (U16)(s.u16ShowItemsCount - 1);
    return 0;
}

// The link is removed from the group or route being edited, while the listing shown again at the
// end is that of the current group. The two ids may differ.
void T_NAV_GROUP_vRemoveItemConfirm(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 id = T_NAV_GROUP_u16Highlighted(), edited = s.u16CurrentEditGroupID;
    const BOOLEAN removed = T_NAV_GROUP_bIsRoute(edited) ? T_NAV_GROUP_DATA_bRouteRemoveLink(edited, id)
                                                         : T_NAV_GROUP_DATA_bRemoveLink(edited, id);
    // Bit 31 marks the entry as a removal. Ids are 16 bits wide, so the bit can't collide with
    // one: id 0x0012 is logged as 0x80000012. A removal that failed must not be logged, since
    // undoing it would add a link that was still there.
    if (removed && s.u32GroupEditUndoListCount < NAV_GROUP_LIST_SIZE)
        s_GroupEditUndoList[s.u32GroupEditUndoListCount++] = 0x80000000u | id;
    // No collection here: an item linked nowhere else must survive until "Save", so that a discard can
    // link it again. The save collects it.
    T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, NAV_GROUP_NONE);
}
