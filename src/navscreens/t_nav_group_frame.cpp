// Waypoint manager: the frame (title, bars, list, pop-up chart, information panel, instruction
// line) and the collection of a group's items for the pop-up chart. Drawn in the view task with
// mutex 9 held.

#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_edit_icons.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"

namespace {

// T_NAV_GROUP_vDrawMainFrame sets this before it draws the list: 2 when the screen origin is 0,
// otherwise 0. The left column is moved right by it, and T_NAV_GROUP_vDrawItemList takes it off
// again for the scroll bar, which so keeps its distance from the middle of the frame.
U32 s_u32XOriginOffset = 0;
POINT positionChartCenter = {0, 0};
// Ids handed to the chart, ended by NAV_GROUP_NONE, so one entry has to stay free for that end
// mark.
U16 s_u16ItemsToDisplayOnChart[NAV_GROUP_LIST_SIZE];

// Heights on this screen count upwards, so x and y name the lower left corner.
void box(BITMAP* b, U32 colour, S32 x, S32 y, S32 w, S32 h) {
    const POINT p = {x, y};
    G_BOX_vDrawFilled(b, T_NAV_EDIT_colEntry(colour), &p, (U32)w, (U32)h);
}

void outline(BITMAP* b, U32 colour, S32 x, S32 y, S32 w, S32 h) {
    const POINT p = {x, y};
    G_BOX_vDraw(b, T_NAV_EDIT_colEntry(colour), &p, (U32)w, (U32)h);
}

// A row's icon cell: the group box's 58 pixels, the row's 41.
constexpr S32 kIconCellW = 58, kIconCellH = 41;

void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    if (!i) return;
    const POINT p = {x, y};
    G_ICON_vPut(b, i, &p);
}

S32 width(const FONT_DEF* f, const char* t) {
    return (S32)G_STRING_u32GetWidth(f, (const BYTE*)t);
}

// A framed strip: fill, outer line, then the bevel lines of the panels.
void strip(BITMAP* b, S32 x, S32 y, S32 w, S32 h, U32 fill) {
    box(b, fill, x, y, w, h);
    outline(b, 32, x, y, w, h);
    T_NAV_EDIT_vLine(b, 236, x + 1, y + h - 2, x + w - 2, y + h - 2);
    T_NAV_EDIT_vLine(b, 239, x + 1, y + 1, x + w - 2, y + 1);
}

// out must hold NAV_GROUP_NAME_KEY bytes. The name is copied by its byte count and not as a C
// string, because wide names contain zero bytes; an id without a name leaves out empty.
void nameOf(U16 id, char* out) {
    memset(out, 0, NAV_GROUP_NAME_KEY);
    U32 size = 0;
    if (const char* n = T_NAV_GROUP_pcName(id, &size)) memcpy(out, n, size);
}

void putName(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, U32 colour, const char* name) {
    POINT p = {x, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(b, T_NAV_EDIT_colEntry(colour), &p, f, name);
}

void valueRight(BITMAP* b, S32 right, S32 y, const FONT_DEF* f, const char* text) {
    T_NAV_EDIT_vText(b, right - width(f, text), y, f, 241, text);
}

void label(BITMAP* b, S32 x, S32 y, const FONT_DEF* f, const char* const* text) {
    char t[96];
    snprintf(t, sizeof t, "%s: ", T_NAV_GROUP_pcText(text));
    T_NAV_EDIT_vText(b, x, y, f, 35, t);
}

// Takes two rows of the panel: the time at yTime beside its label, and the date 27 pixels lower
// without one. A caller that gives 82 also fills the row at 55.
void timeRows(BITMAP* b, S32 mid, S32 right, S32 yTime, U32 t, const FONT_DEF* f) {
    char tm[T_INFO_TIME_SIZE] = "", date[T_INFO_TIME_SIZE] = "";
    T_INFO_vFormatTime(t, TRUE, TRUE, tm, date, nullptr);
    label(b, mid + 16, yTime, f, WPM_Created);
    valueRight(b, right, yTime, f, tm);
    valueRight(b, right, yTime - 27, f, date);
}

// The id is tried as waypoint, group, route and track in turn, and the first lookup that succeeds
// decides the rows, which lie 27 pixels apart from 244 downwards. If none succeeds, the panel
// stays empty.
void itemInfo(BITMAP* b, S32 mid, S32 W) {
    const NAV_GROUP_STATE& s = NAV_GROUP_S();
    const FONT_DEF* f = T_NAV_EDIT_pFont(17);
    const S32 right = mid + W / 2 - 15;
    if (s.eInputState != STATE_ITEM_LIST) {
        const char* a = T_NAV_GROUP_pcText(WPM_Select_An_Item_To);
        const char* c = T_NAV_GROUP_pcText(WPM_View_Information);
        T_NAV_EDIT_vText(b, mid + (W / 2 - width(f, a)) / 2, 164, f, 35, a);
        T_NAV_EDIT_vText(b, mid + (W / 2 - width(f, c)) / 2, 120, f, 35, c);
        return;
    }
    const U16 id = T_NAV_GROUP_u16Highlighted();
    // The 8 spare bytes let T_NAV_GROUP_vFitName copy a full-length name and still keep two
    // closing zero bytes.
    char name[NAV_GROUP_NAME_KEY], shown[NAV_GROUP_NAME_KEY + 8];
    nameOf(id, name);
    // Waypoint and group names are shown whole, route and track names are shortened to fit. nameOf
    // must have filled name before this runs.
    auto nameRow = [&](bool cut) {
        label(b, mid + 16, 244, f, WPM_Name);
        if (cut)
            T_NAV_GROUP_vFitName(f, name, sizeof name, shown, sizeof shown);
        else
            memcpy(shown, name, sizeof name);
        putName(b, right - (S32)T_NAV_EDIT_u32GetWidthWaypointName(f, shown), 244, f, 241, shown);
    };
    auto visRow = [&](S32 y, bool hidden) {
        label(b, mid + 16, y, f, WPM_Visibility);
        valueRight(b, right, y, f, T_NAV_GROUP_pcText(hidden ? WPM_Hidden : WPM_Visible));
    };
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
        nameRow(false);
        label(b, mid + 16, 217, f, WPM_Icon);
        const ICON* ic = w->u8Icon < NAV_NUM_LARGE_ICONS ? g_NAV_Icons_Large[w->u8Icon] : nullptr;
        if (ic) icon(b, ic, right - ic->nWidth, 217 - ic->nHeight / 4 - 2);
        label(b, mid + 16, 190, f, WPM_Icon_Category);
        valueRight(b, right, 190, f,
                   T_NAV_GROUP_pcText(s_StringListIconCategory[T_NAV_GROUP_eIconCategory(w->u8Icon)]));
        visRow(163, w->bHide);
        POSITION pos;
        nv_MeterToDegr(&w->pt, &pos);
        U32 fmt = F_DD_MM_MMM;
        // The default is set again after a failed fetch, so that nothing the call may have left in
        // fmt is used.
        if (!H_DATABASE_bFetchU32(FCC("SIPF"), &fmt)) fmt = F_DD_MM_MMM;
        char lat[U_NAV_POSITION_TEXT_SIZE], lon[U_NAV_POSITION_TEXT_SIZE];
        U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, lat, (NAV_FORMAT_ENUM)fmt, (U32)nCurrentLanguage(),
                              IPS_SPACE);
        U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, lon, (NAV_FORMAT_ENUM)fmt, (U32)nCurrentLanguage(),
                              IPS_SPACE);
        label(b, mid + 16, 136, f, WPM_Latitude);
        valueRight(b, right, 136, f, lat);
        label(b, mid + 16, 109, f, WPM_Longitude);
        valueRight(b, right, 109, f, lon);
        timeRows(b, mid, right, 82, w->u32DateTime, f);
    } else if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) {
        nameRow(false);
        visRow(217, g->bHide);
        timeRows(b, mid, right, 190, g->u32DateTime, f);
    } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
        nameRow(true);
        visRow(217, r->bHide);
        timeRows(b, mid, right, 190, r->u32DateTime, f);
    } else if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id)) {
        // No visibility row is drawn for a track, so its time moves up to 217.
        nameRow(true);
        timeRows(b, mid, right, 217, t->u32DateTime, f);
    }
}

// Chooses the items and the centre for the chart from the highlighted row. With a null spec the
// frame, the item list and the centre are still brought up to date, but no chart is drawn.
void popupChart(BITMAP* b, WINDOW_SPECIFICATION* spec, S32 mid, S32 W) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const S32 clipL = mid + 21, clipR = mid + W / 2 - 22;
    outline(b, 32, mid + 19, 276, clipR - clipL + 5, 145);
    outline(b, 32, mid + 20, 277, clipR - clipL + 3, 143);
    // In the other input states no item is taken, so a highlight index left from before does not
    // choose the chart.
    const U16 id = s.eInputState == STATE_ITEM_LIST ? T_NAV_GROUP_u16Highlighted() : NAV_GROUP_NONE;
    bool draw = true;
    s_u16ItemsToDisplayOnChart[0] = NAV_GROUP_NONE;
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
        s_u16ItemsToDisplayOnChart[0] = id, s_u16ItemsToDisplayOnChart[1] = NAV_GROUP_NONE;
        positionChartCenter = w->pt;
    } else if (T_NAV_GROUP_pRoute(id)) {
        s_u16ItemsToDisplayOnChart[0] = id, s_u16ItemsToDisplayOnChart[1] = NAV_GROUP_NONE;
        T_NAV_GROUP_vComputeCenterPosition(&positionChartCenter, nullptr, nullptr);
    } else if (T_NAV_GROUP_pGroupHeader(id)) {
        U16 n = 0;
        // A group is shown as the flat list that T_NAV_GROUP_vShowGroupList gathers. The bound on
        // n + 1 keeps an entry for NAV_GROUP_NONE, so a longer listing is cut to
        // NAV_GROUP_LIST_SIZE - 1 ids.
        for (; n < s.u16ShowGroupListCount && (U32)n + 1 < NAV_GROUP_LIST_SIZE; n++)
            s_u16ItemsToDisplayOnChart[n] = s.au16ShowGroupListIDs[n];
        s_u16ItemsToDisplayOnChart[n] = NAV_GROUP_NONE;
        T_NAV_GROUP_vComputeCenterPosition(&positionChartCenter, nullptr, nullptr);
    } else if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id)) {
        s_u16ItemsToDisplayOnChart[0] = id, s_u16ItemsToDisplayOnChart[1] = NAV_GROUP_NONE;
        positionChartCenter = t->ptFirst;
    } else {
        draw = false;
    }
    if (draw && spec) {
        // The window is changed in a copy, so the caller's drawWindow stays as it was.
        WINDOW_SPECIFICATION w = *spec;
        w.drawWindow = {clipL, 418, clipR, 278};
        T_CHART_vDrawChartInPopupWindow(b, &w, &positionChartCenter, s_u16ItemsToDisplayOnChart);
    }
    T_NAV_EDIT_vLine(b, 239, mid + 19, 421, clipR + 3, 421);
    T_NAV_EDIT_vLine(b, 236, mid + 19, 275, clipR + 3, 275);
}

}  // namespace

// Works out the scroll bar's pill in a bar 249 pixels high that starts at 83. The height follows
// the share of rows shown, the position the share still below. For 20 items with 6 rows from index
// 5, the height is 249 * 6 / 20 = 74; 9 items lie below, so the bottom is 83 + 249 * 9 / 20 = 195.
void T_NAV_GROUP_vPill(U32 u32Count, U32 u32First, U32 u32Rows, S32* ps32Height, S32* ps32Bottom) {
    if (u32Count == 0) {
        *ps32Height = 0, *ps32Bottom = 83;
        return;
    }
    S32 h = (S32)(249 * u32Rows / u32Count);
    if (h < 5) h = 5;
    // The comparison comes first because the values are unsigned: a window reaching past the end
    // of the list would otherwise wrap to a huge count.
    const U32 below = u32Count > u32First + u32Rows ? u32Count - u32First - u32Rows : 0;
    S32 bottom = 83 + (S32)(249 * below / u32Count);
    // The minimum height can push the pill over the top: 1000 items with 6 rows at index 0 give
    // bottom 330 and h 5, so bottom is pulled down to 326.
    if (bottom + h > 331) bottom = 331 - h;
    *ps32Height = h, *ps32Bottom = bottom;
}

// Copies a name and, if it is 232 pixels wide or more, keeps 9 characters and adds three dots. In
// a narrow language a too wide "Harbor entrance" becomes "Harbor en...".
void T_NAV_GROUP_vFitName(const FONT_DEF* pFont, const char* pcName, U32 u32Size, char* pcOut,
                          U32 u32OutSize) {
    memset(pcOut, 0, u32OutSize);
    // Two zero bytes stay at the end, enough to close a wide text as well as a narrow one.
    // u32OutSize must be at least 2, or the subtraction wraps.
    const U32 n = u32Size < u32OutSize - 2 ? u32Size : u32OutSize - 2;
    memcpy(pcOut, pcName, n);
    if (T_NAV_EDIT_u32GetWidthWaypointName(pFont, pcOut) < 232) return;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const U32 keep = wide ? 18 : 9;
    // Room is needed for the kept part, the dots and the closing zero: 18 + 8 bytes wide, 9 + 4
    // narrow. In a smaller buffer the copy stays without dots.
    if (u32OutSize < keep + (wide ? 8 : 4)) return;
    memset(pcOut + keep, 0, u32OutSize - keep);
    if (wide)
        memcpy(pcOut + keep, "\0.\0.\0.", 6);
    else
        memcpy(pcOut + keep, "...", 3);
}

// Appends the waypoints, routes and tracks of a group to au16ShowGroupListIDs, going into a nested
// group at the place where its link stands. The count is not reset here, so a caller that wants a
// fresh list must set it to 0 first.
void T_NAV_GROUP_vShowGroupList(U16 u16Group) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // Each group once: a group linking an ancestor or itself adds nothing more.
    static bool seen[MAX_WAYPOINTS];
    // Tells the outermost call, which clears seen, from the nested ones. Each path past depth++
    // must reach depth-- at the end, which is why the loop is left by break and not by return. The
    // statics are shared, so two tasks must not be in here at once.
    static U32 depth = 0;
    if (depth == 0) memset(seen, 0, sizeof seen);
    const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(u16Group);
    if (!h || seen[u16Group & 0x0FFF]) return;
    seen[u16Group & 0x0FFF] = true;
    depth++;
    // A ring of the last 20 bodies visited, used to spot a chain that turns back on itself. A
    // larger loop is not noticed here and ends after NAV_GROUP_WALK_LIMIT steps.
    U16 s_u16GroupEntityArray[20];
    U32 seenBodies = 0;
    U16 body = h->u16FirstBodyIndex;
    for (U32 steps = 0; body != NAV_GROUP_NONE && steps < NAV_GROUP_WALK_LIMIT; steps++) {
        GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        s_u16GroupEntityArray[seenBodies++ % 20] = body;
        for (U16 item : b->body.u16Item) {
            if (s.u16ShowGroupListCount >= NAV_GROUP_MAX_LISTED) break;
            if (T_NAV_GROUP_bIsGroup(item))
                T_NAV_GROUP_vShowGroupList(item);
            else if (T_NAV_GROUP_bIsWaypoint(item) || T_NAV_GROUP_bIsRoute(item) ||
                     T_NAV_GROUP_bIsTrack(item))
                s.au16ShowGroupListIDs[s.u16ShowGroupListCount++] = item;
        }
        const U16 next = b->body.u16NextIndex;
        bool loop = false;
        // Until 20 bodies have been visited the rest of the array is unset, so the search stops at
        // seenBodies.
        for (U32 i = 0; i < (seenBodies < 20 ? seenBodies : 20) && !loop; i++)
            loop = s_u16GroupEntityArray[i] == next;
        if (loop) {
            // Cuts the loop in the stored chain: with body 7 leading to 8 and 8 back to 7, body 8
            // gets NAV_GROUP_NONE as its next link. Building the listing can therefore write to
            // the group store.
            GROUP_SLOT cut = *b;
            cut.body.u16NextIndex = NAV_GROUP_NONE;
            T_NAV_bSetGroupSlot(body, &cut);
            break;
        }
        body = next;
    }
    depth--;
}

// While a route is planned, a waypoint already taken into it is framed wherever the user meets it
// on the way (inside the route itself every row is one of its points).
static bool pickedForRoute(const NAV_GROUP_STATE& s, U16 id) {
    if (s.eMode != MODE_EDIT_ROUTE || s.u16CurrentGroupID == s.u16CurrentEditGroupID) return false;
    if (!T_NAV_GROUP_pWaypoint(id)) return false;
    const ROUTE* r = T_NAV_GROUP_pStoredRoute(s.u16CurrentEditGroupID);
    return r && T_NAV_bWaypointUsedInRoute((U16)(id & 0x0FFF), r);
}

// More than a drawing call: it also writes u16MaxShowItems and, for the highlighted row,
// ptItemListRightClickMenu. The heights are fixed, so the anchor moves the list sideways.
void T_NAV_GROUP_vDrawItemList(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const S32 x = pAnchor->x, w = (S32)u32Width;
    const FONT_DEF* f = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);
    const bool route = T_NAV_GROUP_bIsRoute(s.u16CurrentGroupID);
    if (s.eInputState != STATE_ITEM_LIST && s.u16ShowItemsCount == 0) {
        const char* t = T_NAV_GROUP_pcText(route ? WPM_Empty_Route : WPM_Empty_Group);
        T_NAV_EDIT_vText(pBitmap, x + (w - width(f, t)) / 2, 42 + 169, f, 35, t);
    }
    // With the origin at 0, x is 2, w is 393 and the offset is 2, so the bar starts at 393, 7
    // pixels left of the middle.
    const S32 barX = x + w - (S32)s_u32XOriginOffset;
    box(pBitmap, 239, barX, 83, 6, 249);
    if (s.u16ShowItemsCount && s.u16ListCount) {
        S32 h = 0, bottom = 0;
        T_NAV_GROUP_vPill(s.u16ListCount, s.u16FirstShowItemIndexInList, s.u16ShowItemsCount, &h, &bottom);
        box(pBitmap, 240, barX, bottom, 6, h);
        box(pBitmap, 241, barX + 1, bottom + 1, 4, h > 2 ? h - 2 : 1);
        T_NAV_EDIT_vLine(pBitmap, 242, barX, bottom + h - 1, barX + 5, bottom + h - 1);
        T_NAV_EDIT_vLine(pBitmap, 242, barX, bottom, barX + 5, bottom);
    }
    s.u16MaxShowItems = NAV_GROUP_ROWS;
    for (S32 i = 0; i < s.u16ShowItemsCount && i < NAV_GROUP_ROWS; i++) {
        const U16 id = s.au16ShowItemIDs[i];
        if (id == NAV_GROUP_NONE) break;
        // Lower edge of the row: 290 for the first, 249 for the second.
        const S32 rowB = 290 - 41 * i;
        if (i + 1 < NAV_GROUP_ROWS) T_NAV_EDIT_vLine(pBitmap, 236, x + 10, rowB, x + w - 13, rowB);
        // An item without a name leaves its row blank but keeps the place, while NAV_GROUP_NONE
        // ends the list.
        if (!T_NAV_GROUP_pcName(id, nullptr)) continue;
        if (const WAYPOINT* wp = T_NAV_GROUP_pWaypoint(id)) {
            // A full-size icon fills the row's icon cell from (x, rowB - 1); a smaller one is
            // centred in that cell, as the group, route and track icons are, instead of sitting
            // in its corner on the row's lower edge.
            const ICON* ic = wp->u8Icon < NAV_NUM_LARGE_ICONS ? g_NAV_Icons_Large[wp->u8Icon] : nullptr;
            if (ic)
                icon(pBitmap, ic, x + (ic->nWidth < kIconCellW ? (kIconCellW - ic->nWidth) / 2 : 0),
                     rowB - 1 + (ic->nHeight < kIconCellH ? (kIconCellH - ic->nHeight) / 2 : 0));
        } else if (T_NAV_GROUP_bIsRoute(id))
            icon(pBitmap, &route_icon_menu, x + 6, rowB - 3);
        else if (T_NAV_GROUP_bIsTrack(id))
            icon(pBitmap, &Zvl_Zorvu_Track_Style_Line_Large, x + 6, rowB + 8);
        else
            box(pBitmap, 241, x + 14, rowB + 10, 30, 20);
        const bool lit = i == s.u16HighlightIndex && s.eInputState == STATE_ITEM_LIST;
        if (lit ||
            ((s.eMode == MODE_MULTI_SELECT || s.eMode == MODE_PASTE) && T_NAV_GROUP_bIsSelectedRow(id)) ||
            pickedForRoute(s, id))
            T_NAV_EDIT_vDrawSelectFrame(pBitmap, x, rowB, (U32)w, 41);
        if (lit) {
            icon(pBitmap, &Zvl_Zorvu_Action_Arrow, x + w - Zvl_Zorvu_Action_Arrow.nWidth - 4, rowB + 6);
            // The stored point follows the upper right corner of the highlighted row: row 2 gives
            // a height of 331 - 82 = 249.
            s.ptItemListRightClickMenu = {x + w - 3, 331 - 41 * i};
        }
        char name[NAV_GROUP_NAME_KEY], shown[NAV_GROUP_NAME_KEY + 8];
        nameOf(id, name);
        T_NAV_GROUP_vFitName(f, name, sizeof name, shown, sizeof shown);
        putName(pBitmap, x + 64, 304 - 41 * i, f, 35, shown);
    }
    box(pBitmap, 238, x, 41, w + 8, 42);
    T_NAV_EDIT_vLine(pBitmap, 32, x, 82, x + w + 7, 82);
    T_NAV_EDIT_vLine(pBitmap, 236, x, 81, x + w + 7, 81);
    POINT p = {x + 10, 55};
    const U16 depth = s.u16CurrentGroupPathDepth <= NAV_GROUP_PATH_LEVELS ? s.u16CurrentGroupPathDepth
                                                                          : NAV_GROUP_PATH_LEVELS;
    for (U16 i = 0; i < depth; i++) {
        if (i) {
            const ICON* a = &Zvl_Zorvu_Action_Arrow_Left;
            POINT ip = {p.x, p.y - a->nHeight / 4};
            G_ICON_vPut(pBitmap, a, &ip);
            p.x += a->nWidth;
        }
        // The two extra zero bytes close a name that fills all NAV_GROUP_PATH_NAME bytes, wide or
        // narrow.
        char name[NAV_GROUP_PATH_NAME + 2] = {};
        memcpy(name, s.astrGroupPath[i], NAV_GROUP_PATH_NAME);
        // The renderer gets p by address. This loop itself adds just the arrow's width to p.x, so
        // the step past the name is left to the renderer; p.y is put back to 55 after each name.
        T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_colEntry(35), &p, bold, name);
        p.y = 55;
    }
}

// Paints from back to front, so the order matters: the background and the panel fills must come
// before the list, chart and details that lie on them. With an origin of 200, W is 600 and mid is
// 500.
void T_NAV_GROUP_vDrawMainFrame(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    const S32 W = 800 - x0, mid = x0 + W / 2;
    s_u32XOriginOffset = x0 == 0 ? 2 : 0;
    const FONT_DEF* f = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold = T_NAV_EDIT_pBoldFont(17);

    box(pBitmap, 237, x0, 0, W, 480);
    const S32 bx = x0 == 0 ? 0 : x0 - 1;
    T_NAV_EDIT_vLine(pBitmap, 236, bx, 0, bx, 479);
    T_NAV_EDIT_vLine(pBitmap, 32, bx + 1, 0, bx + 1, 479);

    strip(pBitmap, x0, 439, W, 39, 238);
    const char* title = T_NAV_GROUP_pcText(Waypoints_Routes_Tracks);
    T_NAV_EDIT_vText(pBitmap, x0 + (W - width(bold, title)) / 2, 452, bold, 35, title);

    // Upper bar.
    const S32 listX = x0 + (S32)s_u32XOriginOffset;
    if (s.eInputState == STATE_SORTBY_MENU)
        T_NAV_EDIT_vDrawSelectFrame(pBitmap, listX, 385, (U32)(W / 2), 54);
    T_NAV_EDIT_vText(pBitmap, listX + 10, 405, f, 35, s.strHighSelectionBarText);
    // The bar's own text decides what else it holds: if it is the Reverse text, one arrow takes
    // the place of the sort choice.
    if (strcmp(s.strHighSelectionBarText, T_NAV_GROUP_pcText(WPM_Reverse)) != 0) {
        static const char* const* const kSorts[] = {WPM_A_To_Z, WPM_Z_To_A,   WPM_Newest,
                                                    WPM_Oldest, WPM_Distance, WPM_Icon};
        const S16 sel =
            s.s16SortByMenuSelection >= 0 && s.s16SortByMenuSelection <= 5 ? s.s16SortByMenuSelection : 0;
        const char* t = T_NAV_GROUP_pcText(kSorts[sel]);
        const S32 tx = listX + W / 4 + 40 - width(bold, t) / 2;
        T_NAV_EDIT_vText(pBitmap, tx, 405, bold, 35, t);
        // The arrows show which way the choice can move: entry 0 has the right one alone, entry 5
        // the left one alone, and those between have both.
        if (s.eMode != MODE_SEARCH) {
            if (sel < 5) icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Right, tx + width(bold, t) + 6, 397);
            if (sel >= 1) icon(pBitmap, &Zvl_Zorvu_Selection_Arrow_Left, tx - 35, 397);
        }
    } else {
        icon(pBitmap, &Zvl_Zorvu_Action_Arrow, listX + W / 2 - Zvl_Zorvu_Action_Arrow.nWidth - 6, 397);
    }

    strip(pBitmap, mid, 0, W / 2, 439, 238);

    const POINT anchor = {listX, 42};
    T_NAV_GROUP_vDrawItemList(pBitmap, &anchor, (U32)(W / 2 - 7));

    // Lower bar.
    if (s.eInputState == STATE_OPTIONS_MENU) {
        // The list drawn just before sets this point in STATE_ITEM_LIST alone, so here x moves to
        // the right end of the bar and the height stays as it was.
        s.ptItemListRightClickMenu.x = listX + W / 2;
        T_NAV_EDIT_vDrawSelectFrame(pBitmap, listX, 331, (U32)(W / 2), 54);
        icon(pBitmap, &Zvl_Zorvu_Action_Arrow, listX + W / 2 - Zvl_Zorvu_Action_Arrow.nWidth - 6, 343);
    } else {
        T_NAV_EDIT_vLine(pBitmap, 32, listX, 331, listX + W / 2 - 1, 331);
    }
    T_NAV_EDIT_vText(pBitmap, listX + 10, 331 + 32, f, 35, s.strLowSelectionBarText);

    popupChart(pBitmap, psWindowSpec, mid, W);
    itemInfo(pBitmap, mid, W);

    // Has to follow the panel on the right, whose fill starts at height 0 and would cover half of
    // this strip.
    strip(pBitmap, x0, 0, W, 39, 238);
    T_NAV_EDIT_vText(pBitmap, x0 + 10, 13, bold, 35, s.strInstructionText);
}

// Indexed by the category that T_NAV_GROUP_eIconCategory returns, so the order must match the
// ICONCATEGORY values. The icon window of the multi-select job offers the same table as its
// choices.
const char* const* const s_StringListIconCategory[ICONCATEGORY_COUNT] = {
    WPM_Cat_All,      WPM_Cat_Environment, WPM_Cat_Fish,     WPM_Cat_Recreation, WPM_Cat_Navigation,
    WPM_Cat_Supplies, WPM_Cat_Alerts,      WPM_Cat_Geometry, WPM_Cat_Ice};
