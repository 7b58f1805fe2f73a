// Waypoint manager: the item menus (table, keys, drawing), the lower bar, re-sorting and
// reversing from the upper bar, and the timed notes.

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/u_dialog.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_navgroup.h"

namespace {

// ---- The static menus -----------------------------------------------------------------------------
// A menu's array holds its top chain first, then the sub-menus of the items in their order.
struct ItemDef {
    // Address of the text entry; the string itself is looked up when the menu is drawn.
    const char* const* text;
    GROUP_MGR_FN fn;
    // Number of sub-menu rows this item owns; 0 makes it an item that runs fn.
    U32 children;
};

// Turns a flat table into linked chains. The first top rows form the main chain and each item with
// children takes the next unclaimed rows. In the route menu, with 9 top rows, Travel gets rows 9
// and 10 and Delete gets 11 and 12. The child counts must therefore add up to the rows after the
// top chain.
void link(GROUP_MGR_MENU_ITEM* a, const ItemDef* defs, U32 top, U32 total) {
    U32 child = top;
    U32 d = 0;
    auto chain = [&](U32 first, U32 n, GROUP_MGR_MENU_ITEM* parent) {
        for (U32 i = 0; i < n; i++) {
            GROUP_MGR_MENU_ITEM& m = a[first + i];
            m.parent = parent;
            m.last = i ? &a[first + i - 1] : nullptr;
            m.next = i + 1 < n ? &a[first + i + 1] : nullptr;
        }
    };
    // The top chain is linked first, because the assignment in the loop rewrites each whole item
    // and carries over the last and next set here.
    chain(0, top, nullptr);
    for (U32 i = 0; i < top; i++) {
        const ItemDef& t = defs[d++];
        a[i] = {GROUP_MGR_MENU_ITEM_STATE_IDLE, t.text, nullptr, nullptr, t.fn, a[i].last, a[i].next};
        if (t.children) {
            for (U32 c = 0; c < t.children; c++) {
                // The index works out to child + c, the same place in the table as in the array.
                const ItemDef& cd = defs[top + (child - top) + c];
                a[child + c].strName = cd.text;
                a[child + c].p2Function = cd.fn;
                a[child + c].status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
            }
            chain(child, t.children, &a[i]);
            // Set after the whole item was assigned, which had cleared first_child.
            a[i].first_child = &a[child];
            // Moves past the rows just used, so the next item with children starts on its own.
            child += t.children;
        }
    }
    (void)total;
}

// Wraps a function without arguments to fit GROUP_MGR_FN. The wrapper has an address of its own,
// so comparing it with the wrapped function, as collectsAfter does for its list, would not match.
#define ACT(f) +[](int) -> int { f(); return 0; }
#define OP(f) T_NAV_GROUP_##f

const ItemDef kGroupMenu[] = {{WPM_Open, T_NAV_GROUP_vOpenDirectory, 0},
                              {WPM_Add_Remove, ACT(T_NAV_GROUP_vAddRemoveGroup), 0},
                              {WPM_Edit, OP(vEditGroup), 0},
                              {WPM_Delete, OP(vDeleteGroupEX), 0},
                              {WPM_Move, OP(vMoveGroup), 0}};

// Nine top rows, shared by the plain waypoint menu and the one inside a route. The Delete row
// claims two children, which WAYPOINT_DELETE supplies, so both tables must place that macro
// directly after the top chain.
#define WAYPOINT_ITEMS                                                                                    \
    {WPM_Edit, OP(vEditWaypoint), 0}, {WPM_Delete, nullptr, 2}, {WPM_Duplicate, OP(vCopyHighlightedItem), 0}, \
        {WPM_Save_As, OP(vSaveAsWaypoint), 0}, {WPM_Move, OP(vCutHighlightedItem), 0},                     \
        {WPM_Cursor_To, ACT(T_NAV_GROUP_vWaypointCursorTo), 0}, {WPM_Go_To, ACT(T_NAV_GROUP_vWaypointGoTo), 0}, \
        {WPM_Target, ACT(T_NAV_GROUP_vWaypointTarget), 0}, {WPM_Grid, ACT(T_NAV_GROUP_vWaypointGrid), 0}
#define WAYPOINT_DELETE {WPM_Selected, OP(vDeleteWaypointEX), 0}, {WPM_All_Instances, OP(vDeleteAllInstancesWaypoint), 0}

const ItemDef kWaypointMenu[] = {WAYPOINT_ITEMS, WAYPOINT_DELETE};
// The extra Reorder row makes the top chain 10 long, and the delete rows start at 10 instead of 9.
const ItemDef kWaypointInRouteMenu[] = {{WPM_Reorder, OP(vRouteEditReorder), 0}, WAYPOINT_ITEMS, WAYPOINT_DELETE};
const ItemDef kRouteMenu[] = {{WPM_Open, T_NAV_GROUP_vOpenDirectory, 0},
                              {WPM_Travel, nullptr, 2},
                              {WPM_Add_Remove, OP(vAddRemoveRoute), 0},
                              {WPM_Edit, OP(vEditRoute), 0},
                              {WPM_Delete, nullptr, 2},
                              {WPM_Duplicate, OP(vDupicateRoute), 0},
                              {WPM_Save_As, OP(vSaveAsRoute), 0},
                              {WPM_Move, OP(vMoveRoute), 0},
                              {WPM_Info, OP(vRouteInfo), 0},
                              {WPM_Forward, ACT(T_NAV_GROUP_vTravelRouteForward), 0},
                              {WPM_Reverse, ACT(T_NAV_GROUP_vTravelRouteReverse), 0},
                              {WPM_Selected, OP(vDeleteRouteEX), 0},
                              {WPM_All_Instances, OP(vDeleteAllInstancesRoute), 0}};
const ItemDef kTrackMenu[] = {{WPM_Edit, OP(vEditTrack), 0},
                              {WPM_Delete, nullptr, 2},
                              {WPM_Duplicate, OP(vDupicateTrack), 0},
                              {WPM_Save_As, OP(vSaveAsTrack), 0},
                              {WPM_Move, OP(vMoveTrack), 0},
                              {WPM_Selected, OP(vDeleteTrackEX), 0},
                              {WPM_All_Instances, OP(vDeleteAllInstancesTrack), 0}};
const ItemDef kRouteEditMenu[] = {{WPM_Reorder, OP(vRouteEditReorder), 0}, {WPM_Delete, OP(vRouteEditDelete), 0}};
// Five top rows, then 3 for New, 7 for Select Multiple, 5 for Search By and 4 for Select All: 24
// in all. A row added to a sub-menu needs its parent's count, the array size below and the order
// of the blocks kept in step.
const ItemDef kNewMenu[] = {{WPM_New, nullptr, 3},
                            {WPM_Select_Multiple, nullptr, 7},
                            {WPM_Search_By, nullptr, 5},
                            {WPM_Select_All, nullptr, 4},
                            {WPM_Set_As_Default, ACT(T_NAV_GROUP_vSetAsDefaultGroup), 0},
                            {WPM_New_Group, OP(vNewGroup), 0},
                            {WPM_New_Waypoint, OP(vNewWaypoint), 0},
                            {WPM_New_Route, OP(vNewRoute), 0},
                            {WPM_Delete, OP(vSelectMultipleAndDelete), 0},
                            {WPM_Export, OP(vSelectMultipleAndExport), 0},
                            {WPM_Duplicate, OP(vSelectMultipleAndDuplicate), 0},
                            {WPM_Move, OP(vSelectMultipleAndMove), 0},
                            {WPM_Show, OP(vSelectMultipleAndShow), 0},
                            {WPM_Hide, OP(vSelectMultipleAndHide), 0},
                            {WPM_Set_Waypoint_Icon, OP(vSelectMultipleAndSetWaypointIcon), 0},
                            {WPM_Name, OP(vSearchByName), 0},
                            {WPM_Distance, OP(vSearchByDistance), 0},
                            {WPM_Date, OP(vSearchByDate), 0},
                            {WPM_Icon, OP(vSearchByIcon), 0},
                            {WPM_Icon_Category, OP(vSearchByIconCategory), 0},
                            {WPM_Delete, OP(vSelectAllAndDelete), 0},
                            {WPM_Export, OP(vSelectAllAndExport), 0},
                            {WPM_Show, OP(vSelectAllAndShow), 0},
                            {WPM_Hide, OP(vSelectAllAndHide), 0}};

#define COUNT(a) (U32)(sizeof a / sizeof a[0])

}  // namespace

// Each array has exactly as many items as its table has rows, since linking writes one item for
// each row.
GROUP_MGR_MENU_ITEM s_GroupMenuOpen[5];
GROUP_MGR_MENU_ITEM s_WaypointMenuEdit[11];
GROUP_MGR_MENU_ITEM s_WaypointMenuReorderInRoute[12];
GROUP_MGR_MENU_ITEM s_RouteMenuOpen[13];
GROUP_MGR_MENU_ITEM s_TrackMenuEdit[7];
GROUP_MGR_MENU_ITEM s_RouteEditMenuReorder[2];
GROUP_MGR_MENU_ITEM s_MenuNew[24];

namespace {
// Runs during static initialization, which goes from top to bottom within a source file, so it has
// to stay below the tables and arrays it uses. The third argument is the length of the top chain
// and must match the table.
const bool s_bMenusLinked = [] {
    link(s_GroupMenuOpen, kGroupMenu, 5, COUNT(kGroupMenu));
    link(s_WaypointMenuEdit, kWaypointMenu, 9, COUNT(kWaypointMenu));
    link(s_WaypointMenuReorderInRoute, kWaypointInRouteMenu, 10, COUNT(kWaypointInRouteMenu));
    link(s_RouteMenuOpen, kRouteMenu, 9, COUNT(kRouteMenu));
    link(s_TrackMenuEdit, kTrackMenu, 5, COUNT(kTrackMenu));
    link(s_RouteEditMenuReorder, kRouteEditMenu, 2, COUNT(kRouteEditMenu));
    link(s_MenuNew, kNewMenu, 5, COUNT(kNewMenu));
    return true;
}();

// Two windows in static storage: menus opened centered use the first, the others the second.
// Opening a menu reuses its window and overwrites what was there.
POPUP_MENU_WINDOW s_ItemMenuWindow;
POPUP_MENU_WINDOW s_OptionsMenuWindow;

// Chains are short; the bound only guards against a corrupted link.
constexpr U32 kChainLimit = 64;

// Finds the item the cursor is on by walking along a chain and stepping down wherever an item is
// expanded. This relies on one item being lit in each open chain. Null means nothing is
// highlighted.
GROUP_MGR_MENU_ITEM* highlighted(GROUP_MGR_MENU_ITEM* m) {
    for (U32 steps = 0; m && steps < kChainLimit; steps++) {
        if (m->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) return m;
        if (m->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED && m->first_child) {
            m = m->first_child;
            continue;
        }
        m = m->next;
    }
    return nullptr;
}

// Clears a whole menu, sub-menus included, so that no old highlight or expansion shows when it is
// opened again.
void chainIdle(GROUP_MGR_MENU_ITEM* m) {
    for (U32 steps = 0; m && steps < kChainLimit; steps++, m = m->next) {
        m->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
        if (m->first_child) chainIdle(m->first_child);
    }
}

void closeMenu(POPUP_WINDOW* w) {
    if (w->pDestoryFunc) {
        // The lock is taken here, which is why the key handler calls this before taking the same
        // lock for the chosen action.
        L_MUTEX_LockWait(RES_NAV_DATA);
        w->pDestoryFunc();
        L_MUTEX_Unlock(RES_NAV_DATA);
    }
    // The window is only marked inactive and pPopupWindow keeps pointing at it, so users of that
    // pointer have to test bActive too.
    w->bActive = FALSE;
    T_NAV_GROUP_vGood();
}

// Names the actions after which the store is scanned for items no longer linked. Matching is by
// function address; a null fn matches none.
bool collectsAfter(GROUP_MGR_FN fn) {
    return fn == T_NAV_GROUP_vRouteEditDelete || fn == T_NAV_GROUP_vDeleteAllInstancesTrack ||
           fn == T_NAV_GROUP_vSelectAllAndShow || fn == T_NAV_GROUP_vSelectAllAndHide ||
           fn == T_NAV_GROUP_vDeleteSelectedItems || fn == T_NAV_GROUP_vShareSelectedItems ||
           fn == T_NAV_GROUP_vNoShareSelectedItems || fn == T_NAV_GROUP_vHideSelectedItems ||
           fn == T_NAV_GROUP_vShowSelectedItems || fn == T_NAV_GROUP_vSelectAllAndShare ||
           fn == T_NAV_GROUP_vSelectAllAndLock;
}

}  // namespace

// Opens a menu with its first item highlighted. pMenu and pAnchor must not be null; the anchor is
// copied, so the caller's point may be a local.
void T_NAV_GROUP_vOpenItemMenu(GROUP_MGR_MENU_ITEM* pMenu, const POINT* pAnchor, BOOLEAN bCentered) {
    POPUP_MENU_WINDOW& w = bCentered ? s_ItemMenuWindow : s_OptionsMenuWindow;
    // Clearing comes first, because the key handler needs a single highlighted item to start from.
    chainIdle(pMenu);
    pMenu->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
    // Resets the window left by the last menu, including any pDestoryFunc, before the new values
    // go in.
    w = POPUP_MENU_WINDOW{};
    w.parent.bActive = TRUE;
    w.parent.ptAnchor = *pAnchor;
    w.parent.pDrawFunc = T_NAV_GROUP_vMenuWindowDraw;
    w.parent.pKeyHandleFunc = T_NAV_GROUP_bMenuWindowHandleKeys;
    // The key and draw functions find the menu window again through this pointer.
    w.parent.pData = &w;
    w.pMenu = pMenu;
    w.bVeticalCentered = bCentered;
    NAV_GROUP_S().pPopupWindow = &w.parent;
}

BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg) {
    POPUP_MENU_WINDOW* w = pWindow ? (POPUP_MENU_WINDOW*)pWindow->pData : nullptr;
    GROUP_MGR_MENU_ITEM* item = w ? highlighted(w->pMenu) : nullptr;
    // FALSE tells the caller that the key was not taken. Once an item is highlighted, the result
    // is TRUE even for keys that only give the bad sound.
    if (!item || !pMsg) return FALSE;
    if (pMsg->key == KEYBIT_EXIT) {
        chainIdle(w->pMenu);
        closeMenu(pWindow);
        return TRUE;
    }
    if (pMsg->key != KEYBIT_CURSOR) {
        T_NAV_GROUP_vBad();
        return TRUE;
    }
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
        case CURSOR_SOUTH: {
            GROUP_MGR_MENU_ITEM* to = pMsg->cursor == CURSOR_NORTH ? item->last : item->next;
            // At the end of a chain the cursor wraps: it follows the links the other way to the
            // far end. NORTH on the first of 5 items thus lands on the fifth.
            if (!to) {
                to = item;
                for (U32 steps = 0; steps < kChainLimit; steps++) {
                    GROUP_MGR_MENU_ITEM* further = pMsg->cursor == CURSOR_NORTH ? to->next : to->last;
                    if (!further) break;
                    to = further;
                }
            }
            // A chain of one item has nowhere to go.
            if (to == item) {
                T_NAV_GROUP_vBad();
                break;
            }
            item->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
            to->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
            T_NAV_GROUP_vGood();
            break;
        }
        case CURSOR_EAST:
            if (item->first_child) {
                // The parent stays lit as expanded while the highlight moves to its first child,
                // which is the trail highlighted() follows.
                item->status = GROUP_MGR_MENU_ITEM_STATE_EXPANDED;
                chainIdle(item->first_child);
                item->first_child->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
                T_NAV_GROUP_vGood();
            } else {
                // The action is taken out and the menu closed before it runs. An action may open a
                // menu in the same static window, and closing afterwards would shut that new one.
                const GROUP_MGR_FN fn = item->p2Function;
                chainIdle(w->pMenu);
                closeMenu(pWindow);
                // One lock covers the action and the scan after it, so no other holder of the lock
                // sees the store between the two.
                L_MUTEX_LockWait(RES_NAV_DATA);
                if (fn) fn(0);
                // While a route is edited, a waypoint taken out of it is kept for a discard; the save collects.
                if (collectsAfter(fn) && !T_NAV_GROUP_bEditing())
                    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
                L_MUTEX_Unlock(RES_NAV_DATA);
            }
            break;
        case CURSOR_WEST:
            if (item->parent) {
                // Going back marks the parent highlighted and no longer expanded, so its sub-menu
                // is not drawn.
                item->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
                item->parent->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
                T_NAV_GROUP_vGood();
            } else {
                chainIdle(w->pMenu);
                closeMenu(pWindow);
            }
            break;
        default:
            T_NAV_GROUP_vBad();
            break;
    }
    return TRUE;
}

void T_NAV_GROUP_vMenuWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
    POPUP_MENU_WINDOW* w = pWindow ? (POPUP_MENU_WINDOW*)pWindow->pData : nullptr;
    if (w) T_NAV_GROUP_bMenuDraw(pBitmap, w->pMenu, &pWindow->ptAnchor);
}

// Draws one chain as a box whose rows run down from the anchor, then calls itself for the expanded
// item. Y grows upwards here: the anchor gives the top edge and rows are subtracted from it.
BOOLEAN T_NAV_GROUP_bMenuDraw(BITMAP* pBitmap, GROUP_MGR_MENU_ITEM* pMenu, const POINT* pAnchor) {
    if (!pMenu || !pAnchor) return FALSE;
    const FONT_DEF* font = T_NAV_EDIT_pFont(17);
    const FONT_DEF* bold21 = sans_bold_size21_font_def_ptr;
    U32 widest = 0, rows = 0;
    GROUP_MGR_MENU_ITEM* expanded = nullptr;
    // The first pass only measures, since the box needs the widest text and the row count before
    // anything is drawn.
    for (GROUP_MGR_MENU_ITEM* m = pMenu; m && rows < kChainLimit; m = m->next, rows++) {
        const U32 tw = G_STRING_u32GetWidth(font, (const BYTE*)T_NAV_GROUP_pcText(m->strName));
        if (tw > widest) widest = tw;
    }
    const U32 need = widest + G_FONTS_u32GetHeight(bold21) / 4 + G_STRING_u32GetWidth(font, (const BYTE*)" ") + 12;
    // Narrow menus share a width of 208; a need of 178 also gives 208, so the width grows from
    // there without a jump.
    const S32 boxW = need <= 177 ? 208 : (S32)need + 30;
    const S32 outerW = boxW + 2;
    const S32 h = 39 * (S32)rows;
    S32 x = pAnchor->x, top = pAnchor->y;
    // Lifts a menu that would run below the screen: 7 rows are 273 high, so the top is at least
    // 275.
    if (top < h + 2) top = h + 2;
    // Shifts a box that passes the right edge so that it ends at 799: with x at 700 and a width of
    // 210, x becomes 589. A sub-menu may then cover part of its parent.
    if (x + outerW > 799) x -= x + outerW - 799;
    const S32 bottom = top - h;
    POINT p = {x, bottom - 1};
    G_BOX_vDraw(pBitmap, T_NAV_EDIT_colEntry(32), &p, (U32)outerW, (U32)h + 2);
    p = {x + 1, bottom};
    G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(237), &p, (U32)boxW, (U32)h);
    T_NAV_EDIT_vLine(pBitmap, 236, x + 1, top - 1, x + boxW, top - 1);
    S32 i = 0;
    S32 expandedTop = top;
    for (GROUP_MGR_MENU_ITEM* m = pMenu; m && i < (S32)rows; m = m->next, i++) {
        const S32 rowBottom = top - 39 * (i + 1);
        // Both highlighted and expanded rows get the frame, so the path to the open sub-menu stays
        // visible.
        const bool lit = m->status != GROUP_MGR_MENU_ITEM_STATE_IDLE;
        if (lit) {
            T_NAV_EDIT_vDrawSelectFrame(pBitmap, x + 1, rowBottom, (U32)boxW, 39);
            p = {x + 4, rowBottom + 3};
            // Filling 3 pixels in from each side leaves only the border of the select frame
            // showing.
            G_BOX_vDrawFilled(pBitmap, T_NAV_EDIT_colEntry(237), &p, (U32)boxW - 6, 33);
        } else if (i + 1 < (S32)rows) {
            T_NAV_EDIT_vLine(pBitmap, 236, x + 11, rowBottom, x + boxW - 10, rowBottom);
        } else {
            // The last row closes the box with a line over its full width, where the rows above
            // have a shorter separator.
            T_NAV_EDIT_vLine(pBitmap, 239, x + 1, rowBottom, x + boxW, rowBottom);
        }
        T_NAV_EDIT_vText(pBitmap, x + 11, rowBottom + (U_WSTRING_bIsUnicodeLanguage() ? 14 : 12), font, 35,
                         T_NAV_GROUP_pcText(m->strName));
        // The arrow marks only the row the cursor is on, not the expanded parents.
        if (m->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) {
            p = {x + boxW - (S32)Zvl_Zorvu_Action_Arrow.nWidth - 3, rowBottom + 3};
            G_ICON_vPut(pBitmap, &Zvl_Zorvu_Action_Arrow, &p);
        }
        // Row bottom plus 39 is the top edge of the row, so the sub-menu starts level with its
        // parent. With a top of 385, the second row has its bottom at 307 and opens its sub-menu
        // at 346.
        if (m->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED) expanded = m, expandedTop = rowBottom + 39;
    }
    // Drawn after the loop, so that the sub-menu lies over the finished parent box.
    if (expanded) {
        const POINT a = {x + outerW, expandedTop};
        T_NAV_GROUP_bMenuDraw(pBitmap, expanded->first_child, &a);
    }
    return TRUE;
}

// ---- Lower bar ------------------------------------------------------------------------------------

BOOLEAN T_NAV_GROUP_bLowSelectionBarHandleKeys(U32 u32Key, CURSOR_POSITION cursor) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (u32Key != KEYBIT_CURSOR) {
        T_NAV_GROUP_vBad();
        return TRUE;
    }
    switch (cursor) {
        case CURSOR_NORTH:
            s.eInputState = STATE_SORTBY_MENU;
            T_NAV_GROUP_vGood();
            break;
        case CURSOR_SOUTH:
            // The listing cannot take the focus without a row to highlight.
            if (s.u16ShowItemsCount == 0) {
                T_NAV_GROUP_vBad();
                break;
            }
            if (s.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE) {
                snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s",
                         T_NAV_GROUP_pcText(WPM_Move_Waypoint));
                snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s",
                         T_NAV_GROUP_pcText(WPM_Options));
            }
            s.u16HighlightIndex = 0;
            s.eInputState = STATE_ITEM_LIST;
            T_NAV_GROUP_vComputeChartScale();
            T_NAV_GROUP_vGood();
            break;
        case CURSOR_WEST: {
            // While waypoints are being reordered the user cannot leave the route this way.
            if (s.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE) {
                T_NAV_GROUP_vBad();
                break;
            }
            // Kept before the entry changes the current ID, so the cursor lands on the directory
            // just left.
            const U16 left = s.u16CurrentGroupID;
            if (T_NAV_GROUP_bIsGroup(s.u16ParentGroupID) ||
                (T_NAV_GROUP_pRoute(left) && T_NAV_GROUP_bIsRoute(s.u16ParentGroupID))) {
                // The depth goes down before the entry, because a route writes its name at the
                // current depth; a group works its depth out anew.
                if (s.u16CurrentGroupPathDepth > 0) s.u16CurrentGroupPathDepth--;
                T_NAV_GROUP_bEnterDirectory(s.u16ParentGroupID, left);
                if (s.u16ShowItemsCount) s.eInputState = STATE_ITEM_LIST;
                T_NAV_GROUP_vGood();
            } else {
                T_NAV_GROUP_vBad();
            }
            break;
        }
        case CURSOR_EAST:
            switch (s.eMode) {
                case MODE_WAYPOINTSETTINGS:
                    // Returns at once, so this mode gives no key sound.
                    return TRUE;
                case MODE_BROWSE: {
                    const POINT a = {s.ptItemListRightClickMenu.x - 3, 385};
                    T_NAV_GROUP_vOpenItemMenu(s_MenuNew, &a, FALSE);
                    break;
                }
                case MODE_EDIT_GROUP:
                    T_NAV_GROUP_vSwitchToBrowseMode();
                    // Saved: the group the edit made is the user's now.
                    s_u16GroupIndexBackupForDelete = NAV_GROUP_NONE;
                    // What the edit unlinked was kept for a discard until now.
                    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
                    break;
                case MODE_EDIT_ROUTE:
                case MODE_REORDER_WAYPOINT_IN_ROUTE: {
                    // The mask turns the route ID into the index that the T_NAV_ route calls here
                    // take, while T_NAV_GROUP_pRoute takes the full ID.
                    const U16 index = (U16)(s.u16CurrentEditGroupID & 0x37FF);
                    // If the route no longer exists the save is skipped, but the edit is still
                    // ended and its state cleared.
                    if (const ROUTE* r = T_NAV_GROUP_pRoute(s.u16CurrentEditGroupID)) T_NAV_bSaveRoute(index, r, FALSE);
                    T_NAV_GROUP_vSwitchToBrowseMode();
                    // Cleared only after the save, which needs the ID.
                    s.u16CurrentEditGroupID = NAV_GROUP_NONE;
                    // Saved: the route the edit made is the user's now.
                    s_u16RouteIndexBackupForEdit = s_u16RouteIndexBackupForDelete = s_u16NewAddedItemParentGroupID =
                        NAV_GROUP_NONE;
                    // Comes after the save and the end of the edit, since until then a discard
                    // could still need the unlinked waypoints.
                    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
                    break;
                }
                case MODE_MULTI_SELECT: {
                    // Copied first, because the calls below may change the mode and the paste test
                    // still needs the job that was running.
                    const U32 job = s.u32GroupMultiSelectMode;
                    // With nothing selected there is no waypoint to give an icon, so the job ends
                    // without calling its function.
                    if (job == GROUP_MULTI_SELECT_SETWAYPOINTICON && s.u16SelectedCount == 0) {
                        T_NAV_GROUP_vReturnToBrowseState();
                    } else if (s.pMultiSelectDone) {
                        s.pMultiSelectDone(0);
                    }
                    // Duplicate and move have a second half: the done function runs first, then
                    // the items are pasted.
                    if (job == GROUP_MULTI_SELECT_DUPLICATE || job == GROUP_MULTI_SELECT_MOVE)
                        T_NAV_GROUP_vPasteSelectedItems();
                    // Cleared last, so that the next selection does not start with this job's
                    // function.
                    s.u32GroupMultiSelectMode = 0;
                    s.pMultiSelectDone = nullptr;
                    break;
                }
                case MODE_SEARCH:
                    T_NAV_GROUP_vExitSearch();
                    break;
                case MODE_PASTE:
                    T_NAV_GROUP_vPasteSelectedItems();
                    break;
                default:
                    break;
            }
            T_NAV_GROUP_vGood();
            break;
        default:
            break;
    }
    return TRUE;
}

// ---- Upper bar operations -------------------------------------------------------------------------

void T_NAV_GROUP_vShowItemListSortByOrder(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_vSortByOrder(s.eSortByOrder);
    // After a new sort the old page holds other items, so the view goes back to the start. The
    // highlight is cleared after the rows are built, because the focus is not in the listing.
    s.u16FirstShowItemIndexInList = 0;
    T_NAV_GROUP_vShowRows();
    s.u16HighlightIndex = NAV_GROUP_NONE;
    T_NAV_GROUP_vGood();
}

// Turns round the listing on screen and then writes it into the stored route. It expects the
// current directory to be a route whose listing is still in travel order.
void T_NAV_GROUP_vReverseRoute(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 index = (U16)(s.u16CurrentGroupID & 0x37FF);
    if (!T_NAV_GROUP_pRoute(s.u16CurrentGroupID)) {
        T_NAV_GROUP_vBad();
        return;
    }
    // Tested before anything is changed, so a refused route keeps both its listing and its stored
    // points.
    if (T_NAV_bIsRouteActive(index)) {
        T_NAV_vSetNavUINote(WPM_Data_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
        return;
    }
    const U16 n = s.u16ListCount <= MAX_ROUTE_POINTS ? s.u16ListCount : MAX_ROUTE_POINTS;
    // Swaps pairs from the outside in; with 5 points, 0 and 4 then 1 and 3 change places and the
    // middle one stays.
    for (U16 i = 0; i < n / 2; i++) {
        const U16 t = s.au16ListIDs[i];
        s.au16ListIDs[i] = s.au16ListIDs[n - 1 - i];
        s.au16ListIDs[n - 1 - i] = t;
    }
    T_NAV_GROUP_vShowRows();
    // The old route is stored before the save below replaces it.
    T_NAV_bStoreOldRoute(index);
    ROUTE r;
    // The whole route is copied first, so that only the points change and the name and other
    // fields are kept.
    T_NAV_vCopyRoute(index, &r);
    for (U16 i = 0; i < n; i++) r.anWaypoint[i] = s.au16ListIDs[i];
    T_NAV_bSaveRoute(index, &r, FALSE);
    T_NAV_GROUP_vGood();
}

// ---- Notes ----------------------------------------------------------------------------------------

namespace {

// One window for each alignment, in static storage, so pPopupAlarmWindow can point at it after the
// call returns. A second note of the same alignment overwrites the first.
POPUP_ALARMWINDOW s_NoteCentered, s_NoteLeft;
// Shared by both notes; T_NAV_vHandleUpdateNAVUITimer advances it once per call, whether or not a
// note is shown.
U32 s_u32NavTimerCount = 0;
// TRUE means the next tick with a timed note starts the count from 0.
BOOLEAN s_bNoteRestart = TRUE;

// Notes also go to the log: the store raises them while the manager may be closed.
void showNote(POPUP_ALARMWINDOW& n, POPUP_DRAW_FN draw, const char* text, U32 countdown,
              bool languageForm = false) {
    log_me("NAV note (%u ticks): %s", (unsigned)countdown, text ? text : "");
    // Clears what the previous note left in the window before the new functions are set.
    n.parent = POPUP_WINDOW{};
    n.parent.pDrawFunc = draw;
    n.parent.bActive = TRUE;
    // A wide text begins with a zero byte: the language's form is copied as such, not as a C string.
    static const char kNone[2] = {0, 0};
    if (languageForm)
        U_WSTRING_vw_strncpy(n.pStrMessage, text ? text : kNone, sizeof n.pStrMessage, FALSE);
    else
        snprintf(n.pStrMessage, sizeof n.pStrMessage, "%s", text ? text : "");
    n.nUINoteCountdown = countdown;
    n.pExitHandleFunc = T_NAV_GROUP_vExitAlarmMessage;
    NAV_GROUP_S().pPopupAlarmWindow = &n;
}

void drawNote(POPUP_WINDOW* w, BITMAP* b, JUSTIFICATION j) {
    // The cast needs parent to sit at the start of POPUP_ALARMWINDOW, since notes do not set pData
    // as menus do.
    const POPUP_ALARMWINDOW* n = (const POPUP_ALARMWINDOW*)w;
    const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
    U_DIALOG_vDrawDialog(b, n->pStrMessage, font, nullptr, nullptr, j, JUSTIFICATION_CENTER);
}

}  // namespace

void T_NAV_GROUP_vSetNavUIRawNoteWithTimeout(const char* pcText, U32 u32Countdown) {
    showNote(s_NoteCentered, T_NAV_GROUP_vDrawAlarmMessage, pcText, u32Countdown);
}

void T_NAV_GROUP_vSetNavUIRawNoteLeftWithTimeout(const char* pcText, U32 u32Countdown) {
    showNote(s_NoteLeft, T_NAV_GROUP_vDrawAlarmMessageLeft, pcText, u32Countdown);
}

// For texts in the language's own form, which may be wide; the raw variants above take plain C
// strings.
void T_NAV_GROUP_vSetNavUITextNoteWithTimeout(const char* pcText, U32 u32Countdown, BOOLEAN bLeft) {
    if (bLeft)
        showNote(s_NoteLeft, T_NAV_GROUP_vDrawAlarmMessageLeft, pcText, u32Countdown, true);
    else
        showNote(s_NoteCentered, T_NAV_GROUP_vDrawAlarmMessage, pcText, u32Countdown, true);
}

// Also serves as the note's exit function, called when new data arrives. The windows are static,
// so dropping the pointer frees nothing. The result is 1 whether or not a note was open.
U32 T_NAV_GROUP_vExitAlarmMessage(const void*) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (s.pPopupAlarmWindow && s.pPopupAlarmWindow->parent.bActive) {
        s.pPopupAlarmWindow->parent.bActive = FALSE;
        s.pPopupAlarmWindow = nullptr;
    }
    return 1;
}

void T_NAV_GROUP_vDrawAlarmMessage(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
    drawNote(pWindow, pBitmap, JUSTIFICATION_CENTER);
}

void T_NAV_GROUP_vDrawAlarmMessageLeft(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
    drawNote(pWindow, pBitmap, JUSTIFICATION_LEFT);
}

// Called once per tick. The first tick with a note only starts the count, so a countdown of 3
// closes the note on the fourth tick: the count goes 0, 1, 2, 3.
void T_NAV_vHandleUpdateNAVUITimer(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // Wraps to 0 after 0xFFFF, so a countdown has to be below that to be reached.
    s_u32NavTimerCount = s_u32NavTimerCount >= 0xFFFF ? 0 : s_u32NavTimerCount + 1;
    POPUP_ALARMWINDOW* n = s.pPopupAlarmWindow;
    // A countdown of 0 or above 0xFFFE means no time limit; such a note stays until something else
    // closes it.
    if (!n || !n->parent.bActive || n->nUINoteCountdown < 1 || n->nUINoteCountdown > 0xFFFE) return;
    if (s_bNoteRestart) {
        s_u32NavTimerCount = 0;
        s_bNoteRestart = FALSE;
    } else if (s_u32NavTimerCount == n->nUINoteCountdown) {
        n->parent.bActive = FALSE;
        s.pPopupAlarmWindow = nullptr;
        // Made ready again, so that the next note starts its own count.
        s_bNoteRestart = TRUE;
        T_NAV_GROUP_vRedraw();
    }
}

// Makes the next tick start the count again, which gives the note on show its full countdown from
// there.
void T_NAV_GROUP_vResetNoteTimer(void) {
    s_u32NavTimerCount = 0;
    s_bNoteRestart = TRUE;
}

void T_NAV_GROUP_vExitDialog(void) {
    // STATE_SLEEP marks the manager as closed: new data then no longer changes the listing, and
    // refreshes leave the focus alone.
    NAV_GROUP_S().eInputState = STATE_SLEEP;
    U_KEYBOARD_bUnregisterKeys(M_NAV, 0x1FFFE);
    U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
}
