// Waypoint manager: central state, opening and closing, the render callback and the key
// dispatcher with the browse keys of the list and the upper bar.

#include "navscreens/t_nav_group.h"

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "charttask/t_chart_view.h"
#include "menu/t_menu.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navscreens/t_nav_group_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_group_manager.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"

namespace {

NAV_GROUP_STATE s_State = [] {
    NAV_GROUP_STATE s{};
    s.u16CurrentGroupID = s.u16ParentGroupID = s.u16CurrentEditGroupID = NAV_GROUP_NONE;
    s.u16HighlightIndex = NAV_GROUP_NONE;
    s.u16NewMarkedWpUid = NAV_GROUP_NONE;
    s.u16MaxShowItems = NAV_GROUP_ROWS;
    return s;
}();

constexpr U32 kAllButCursor = 0x1FFEF;
constexpr U32 kCloseKeys = 0x1FFFE;

}  // namespace

NAV_GROUP_STATE* T_NAV_GROUP_psState(void) {
    return &s_State;
}

bool T_NAV_GROUP_bIsTrack(U16 id) {
    return (id & 0xC800) == 0x8000 && (id & 0x003F) <= 49 && (id & 0x17C0) == T_NAV_GROUP_DATA_u16Getu7UnitID();
}

WAYPOINT* T_NAV_GROUP_pWaypoint(U16 id) {
    if (!T_NAV_GROUP_bIsWaypoint(id)) return nullptr;
    WAYPOINT* w = T_NAV_pGetWaypoint((U16)(id & 0x0FFF));
    return w && (w->u8Status == WPT_STATUS_WAYPOINT || w->u8Status == WPT_STATUS_TEMPORARY ||
                 w->u8Status == WPT_STATUS_MOB)
               ? w
               : nullptr;
}

GROUP_HEADER* T_NAV_GROUP_pGroupHeader(U16 id) {
    if (!T_NAV_GROUP_bIsGroup(id)) return nullptr;
    GROUP_SLOT* s = T_NAV_pGetGroupSlot(id);
    return s && s->header.u8Status == WPT_STATUS_GROUP_HEADER ? &s->header : nullptr;
}

ROUTE* T_NAV_GROUP_pRoute(U16 id) {
    return T_NAV_GROUP_bIsRoute(id) ? T_NAV_pGetRoute((U16)(id & 0x37FF)) : nullptr;
}

ROUTE* T_NAV_GROUP_pStoredRoute(U16 id) {
    ROUTE* r = T_NAV_GROUP_pRoute(id);
    return r && (r->nCount != 0 || r->u32DateTime != 0) ? r : nullptr;
}

TRACK_HEADER* T_NAV_GROUP_pTrack(U16 id) {
    if (!T_NAV_GROUP_bIsTrack(id)) return nullptr;
    TRACK_HEADER* t = T_NAV_pGetTrackHeader((U16)(id & 0x3F));
    return t && t->u16Count != 0 ? t : nullptr;
}

const char* T_NAV_GROUP_pcName(U16 id, U32* pu32Size) {
    U32 size = 0;
    const char* name = nullptr;
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
        name = w->sName, size = NAV_WAYPOINT_NAME_SIZE;
    } else if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) {
        name = g->sName, size = NAV_WAYPOINT_NAME_SIZE;
    } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
        name = r->sName, size = NAV_ROUTE_NAME_SIZE;
    } else if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id)) {
        name = t->sName, size = NAV_TRACK_NAME_SIZE;
    }
    if (pu32Size) *pu32Size = size;
    return name;
}

U16 T_NAV_GROUP_u16Highlighted(void) {
    if (s_State.u16HighlightIndex >= s_State.u16ShowItemsCount || s_State.u16HighlightIndex >= 32)
        return NAV_GROUP_NONE;
    return s_State.au16ShowItemIDs[s_State.u16HighlightIndex];
}

void T_NAV_GROUP_vGood(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

void T_NAV_GROUP_vBad(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void T_NAV_GROUP_vRedraw(void) {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

const char* T_NAV_GROUP_pcText(const char* const* pText) {
    return T_NAV_EDIT_pcText(pText, (U32)nCurrentLanguage());
}

BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void) {
    return s_State.bWPMWindowUp;
}

int T_NAV_GROUP_vWindowExist(void) {
    return s_State.eInputState != STATE_SLEEP;
}

void T_NAV_GROUP_vRegisterHooks(void) {
    static const T_NAV_GROUP_MANAGER_HOOKS kHooks = {
        T_NAV_GROUP_u32HeldForDiscard,          T_NAV_GROUP_u16CopyContentForAddLink,
        T_NAV_GROUP_vKeepInputStateMode,        T_NAV_GROUP_vRefreshData,
        T_NAV_GROUP_vRefreshDirectory,          T_NAV_GROUP_vReturnToBrowseState,
        T_NAV_GROUP_vSetNavUIRawNoteWithTimeout};
    T_NAV_GROUP_MANAGER_vSetHooks(&kHooks);
}

int T_NAV_GROUP_vKeepInputStateMode(void) {
    return s_State.eInputState == STATE_SLEEP;
}

// ---- Browse mode --------------------------------------------------------------------------------

namespace {

// The default group's path: names joined by "/" from the top, as long as it fits 127 bytes.
void defaultGroupPath(char* out, U32 size) {
    char text[128] = "";
    U16 id = T_NAV_GROUP_DATA_nGetDefaultGroup();
    for (U32 steps = 0; steps < NAV_GROUP_WALK_LIMIT; steps++) {
        const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id);
        if (!g) break;
        char name[NAV_WAYPOINT_NAME_SIZE + 1] = {};
        memcpy(name, g->sName, NAV_WAYPOINT_NAME_SIZE);
        const U32 nl = (U32)strlen(name), tl = (U32)strlen(text);
        if (2 * (nl + tl + 1) > 127) break;
        char joined[128];
        snprintf(joined, sizeof joined, tl ? "%s/%s" : "%s%s", name, text);
        strcpy(text, joined);
        if (g->u16ParentIndex == NAV_GROUP_NONE) break;
        id = g->u16ParentIndex;
    }
    snprintf(out, size, "%s: %s", T_NAV_GROUP_pcText(WPM_Default_Group), text);
}

}  // namespace

void T_NAV_GROUP_vSwitchToBrowseMode(void) {
    defaultGroupPath(s_State.strInstructionText, sizeof s_State.strInstructionText);
    snprintf(s_State.strHighSelectionBarText, sizeof s_State.strHighSelectionBarText, "%s",
             T_NAV_GROUP_pcText(T_NAV_GROUP_bIsGroup(s_State.u16CurrentGroupID) ? Sort_By : WPM_Reverse));
    snprintf(s_State.strLowSelectionBarText, sizeof s_State.strLowSelectionBarText, "%s",
             T_NAV_GROUP_pcText(WPM_Options));
    s_State.eMode = MODE_BROWSE;
    T_NAV_vActivateUpdateHideStatus(1);
}

// ---- Opening and closing ------------------------------------------------------------------------

void T_NAV_GROUP_vSetup(void) {
    T_MENU_vUpdateActivateMenu(MAIN_GRP_MENU);
    T_NAV_GROUP_vSwitchToBrowseMode();
    s_State.pMultiSelectDone = nullptr;
    s_State.u16HighlightIndex = 0;
    s_State.u32GroupMultiSelectMode = 0;
    s_State.eInputState = STATE_ITEM_LIST;
    s_State.u16MaxShowItems = NAV_GROUP_ROWS;
    s_State.u16CurrentGroupPathDepth = 1;
    const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
    if (T_NAV_GROUP_bIsRoute(def))
        T_NAV_GROUP_bEnterRoute(def, NAV_GROUP_NONE);
    else
        T_NAV_GROUP_bEnterGroup(def, NAV_GROUP_NONE);
    T_NAV_GROUP_vComputeChartScale();
    if (!T_NAV_GROUP_bIsRoute(def)) T_NAV_GROUP_vGenerateGroupPath(def);
    U_KEYBOARD_bRegisterKeys(M_NAV, kAllButCursor, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
    U_VIEW_bRegisterLayer(T_NAV_GROUP_vRender, NAV_GROUP_MAIN_LAYER, (LAYER_ID)-1, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    s_State.bWPMWindowUp = TRUE;
    T_CHART_vEnableChartInPopupWindow(TRUE);
    T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vShutdown(void) {
    if (s_State.eInputState == STATE_SLEEP) return;
    s_State.eInputState = STATE_SLEEP;
    U_KEYBOARD_bUnregisterKeys(M_NAV, kCloseKeys);
    U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
    T_CHART_vEnableChartInPopupWindow(FALSE);
}

void T_NAV_GROUP_vExitMainWindow(void) {
    if (s_State.eInputState == STATE_SLEEP) return;
    s_State.eInputState = STATE_SLEEP;
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
    T_CHART_vEnableChartInPopupWindow(FALSE);
    U_KEYBOARD_bUnregisterKeys(M_NAV, kCloseKeys);
    U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
    s_State.bWPMWindowUp = FALSE;
    T_MENU_vUpdateActivateMenu(NO_MENU);
}

void T_NAV_GROUP_vReset(void) {
    T_NAV_GROUP_vExitMainWindow();
}

// ---- Rendering ------------------------------------------------------------------------------------

void T_NAV_GROUP_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
    if (s_State.eInputState == STATE_SLEEP) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (!T_NAV_GROUP_bDirectoryValid(s_State.u16CurrentGroupID)) {
        const U16 def = T_NAV_GROUP_DATA_nGetDefaultGroup();
        if (T_NAV_GROUP_pGroupHeader(def) && T_NAV_GROUP_bDirectoryValid(def)) {
            T_NAV_GROUP_bEnterDirectory(def, NAV_GROUP_NONE);
            if (!T_NAV_GROUP_bIsRoute(def)) T_NAV_GROUP_vGenerateGroupPath(def);
        } else {
            const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
            T_NAV_GROUP_bEnterGroup(root, NAV_GROUP_NONE);
            T_NAV_GROUP_vGenerateGroupPath(root);
            T_NAV_GROUP_DATA_bSetDefaultGroup(root);
        }
        if (s_State.eInputState != STATE_ITEM_LIST) s_State.u16HighlightIndex = NAV_GROUP_NONE;
    }
    if (pBitmap) {
        T_NAV_GROUP_vDrawMainFrame(pBitmap, psWindowSpec);
        POPUP_WINDOW* note = s_State.pPopupAlarmWindow ? &s_State.pPopupAlarmWindow->parent : nullptr;
        if (note && note->bActive && note->pDrawFunc) note->pDrawFunc(note, pBitmap);
        POPUP_WINDOW* pop = s_State.pPopupWindow;
        if (pop && pop->bActive && pop->pDrawFunc) pop->pDrawFunc(pop, pBitmap);
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Keys -----------------------------------------------------------------------------------------

namespace {

void reenterShown(U16 highlight) {
    T_NAV_GROUP_bEnterDirectory(s_State.u16CurrentGroupID, highlight);
}

void routeEditTexts(void) {
    U32 size = 0;
    const char* n = T_NAV_GROUP_pcName(s_State.u16CurrentEditGroupID, &size);
    char name[NAV_ROUTE_NAME_SIZE + 1] = {};
    if (n) memcpy(name, n, size);
    snprintf(s_State.strInstructionText, sizeof s_State.strInstructionText, "%s: %s, %s %s",
             T_NAV_GROUP_pcText(WPM_Edit_Route), name, T_NAV_GROUP_pcText(WPM_Then_Select),
             T_NAV_GROUP_pcText(WPM_Save));
    snprintf(s_State.strLowSelectionBarText, sizeof s_State.strLowSelectionBarText, "%s %s",
             T_NAV_GROUP_pcText(WPM_Save), name);
}

void exitKey(void) {
    NAV_GROUP_STATE& s = s_State;
    if (s.eInputState == STATE_ITEM_LIST) {
        s.u16HighlightIndex = NAV_GROUP_NONE;
        s.eInputState = STATE_OPTIONS_MENU;
        if (s.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE) routeEditTexts();
        T_NAV_GROUP_vGood();
        return;
    }
    switch (s.eMode) {
        case MODE_BROWSE:
            T_NAV_GROUP_vExitMainWindow();
            T_NAV_GROUP_vGood();
            break;
        case MODE_SEARCH:
            T_NAV_GROUP_vExitSearch();
            break;
        case MODE_EDIT_GROUP:
        case MODE_EDIT_ROUTE:
        case MODE_REORDER_WAYPOINT_IN_ROUTE:
            s_FuncPtr_NavConf_Yes = T_NAV_GROUP_vDiscardChangesConfirm;
            T_NAV_CONF_vSetup(T_NAV_GROUP_pcText(WPM_Exit_And_Discard), T_NAV_GROUP_vNavConfYes, nullptr);
            T_NAV_GROUP_vGood();
            break;
        default:
            T_NAV_GROUP_vReturnToBrowseState();
            T_NAV_GROUP_vGood();
            break;
    }
}

void zoomKey(int step) {
    S32 incn = 0;
    if (!H_DATABASE_bFetchS32(FCC("INCN"), &incn) || (step < 0 ? incn <= 8 : incn >= 25)) {
        T_NAV_GROUP_vBad();
        return;
    }
    H_DATABASE_bUpdateValueS32(FCC("INCN"), incn + step, P_NORMAL);
    T_NAV_GROUP_vGood();
}

void markKey(void) {
    if (s_State.eMode == MODE_SEARCH) T_NAV_GROUP_vExitSearch();
    BOOLEAN cursor = FALSE;
    if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &cursor) && cursor)
        H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), FALSE, P_NORMAL);
    T_NAV_vHandleMark();
    s_State.eInputState = STATE_ITEM_LIST;
    reenterShown(s_State.u16NewMarkedWpUid);
}

BOOLEAN highBarKeys(const MSG_KEY_CHANGE* pMsg) {
    NAV_GROUP_STATE& s = s_State;
    if (pMsg->key != KEYBIT_CURSOR) {
        T_NAV_GROUP_vBad();
        return TRUE;
    }
    const bool group = T_NAV_GROUP_bIsGroup(s.u16CurrentGroupID);
    const bool search = s.eMode == MODE_SEARCH;
    switch (pMsg->cursor) {
        case CURSOR_SOUTH:
            s.eInputState = STATE_OPTIONS_MENU;
            T_NAV_GROUP_vGood();
            break;
        case CURSOR_EAST:
            if (group) {
                if (search || s.s16SortByMenuSelection >= 5) {
                    T_NAV_GROUP_vBad();
                } else {
                    s.s16SortByMenuSelection++;
                    s.eSortByOrder = (SORTBY_ORDER)(s.eSortByOrder + 1);
                    T_NAV_GROUP_vShowItemListSortByOrder();
                }
            } else if (search) {
                T_NAV_GROUP_vBad();
            } else {
                T_NAV_GROUP_vReverseRoute();
            }
            break;
        case CURSOR_WEST:
            if (group && !search && s.s16SortByMenuSelection > 0) {
                s.s16SortByMenuSelection--;
                s.eSortByOrder = (SORTBY_ORDER)(s.eSortByOrder - 1);
                T_NAV_GROUP_vShowItemListSortByOrder();
            } else {
                T_NAV_GROUP_vBad();
            }
            break;
        case CURSOR_NORTH:
            T_NAV_GROUP_vBad();
            break;
        default:
            break;
    }
    return TRUE;
}

void searchCursor(int step) {
    NAV_GROUP_STATE& s = s_State;
    if (s.eMode != MODE_SEARCH || s.eInputState != STATE_ITEM_LIST) return;
    if (step < 0 && s.u16HighLightSearchResultListIndex > 0) s.u16HighLightSearchResultListIndex--;
    if (step > 0 && s.u16HighLightSearchResultListIndex + 1 < s.u16SearchResultListCount)
        s.u16HighLightSearchResultListIndex++;
    T_NAV_GROUP_vGetRootPath();
}

BOOLEAN itemListKeys(const MSG_KEY_CHANGE* pMsg) {
    NAV_GROUP_STATE& s = s_State;
    if (pMsg->key != KEYBIT_CURSOR) {
        T_NAV_GROUP_vBad();
        return TRUE;
    }
    const bool reorder = s.eMode == MODE_REORDER_WAYPOINT_IN_ROUTE;
    switch (pMsg->cursor) {
        case CURSOR_NORTH:
            if (reorder)
                T_NAV_GROUP_vRouteEditChangeWaypointOrder((U16)(s.u16FirstShowItemIndexInList + s.u16HighlightIndex), 1);
            if (s.u16HighlightIndex != NAV_GROUP_NONE && s.u16HighlightIndex > 0) {
                s.u16HighlightIndex--;
            } else if (s.u16FirstShowItemIndexInList > 0) {
                s.u16FirstShowItemIndexInList--;
                T_NAV_GROUP_vShowRows();
            } else {
                if (!reorder) {
                    s.u16HighlightIndex = NAV_GROUP_NONE;
                    s.eInputState = STATE_OPTIONS_MENU;
                }
                T_NAV_GROUP_vGood();
                searchCursor(-1);
                return TRUE;
            }
            T_NAV_GROUP_vComputeChartScale();
            T_NAV_GROUP_vGood();
            searchCursor(-1);
            break;
        case CURSOR_SOUTH:
            if (reorder)
                T_NAV_GROUP_vRouteEditChangeWaypointOrder((U16)(s.u16FirstShowItemIndexInList + s.u16HighlightIndex), 0);
            if (s.u16HighlightIndex + 1 < s.u16ShowItemsCount) {
                s.u16HighlightIndex++;
            } else if ((U32)s.u16FirstShowItemIndexInList + s.u16ShowItemsCount < s.u16ListCount) {
                s.u16FirstShowItemIndexInList++;
                T_NAV_GROUP_vShowRows();
            } else {
                T_NAV_GROUP_vBad();
                return TRUE;
            }
            T_NAV_GROUP_vComputeChartScale();
            T_NAV_GROUP_vGood();
            searchCursor(1);
            break;
        case CURSOR_WEST:
            if (s.eMode == MODE_SEARCH || reorder) {
                T_NAV_GROUP_vBad();
            } else if (T_NAV_GROUP_bIsGroup(s.u16ParentGroupID) || T_NAV_GROUP_pRoute(s.u16CurrentGroupID)) {
                if (s.u16CurrentGroupPathDepth > 0) s.u16CurrentGroupPathDepth--;
                T_NAV_GROUP_bEnterDirectory(s.u16ParentGroupID, s.u16CurrentGroupID);
                T_NAV_GROUP_vComputeChartScale();
                T_NAV_GROUP_vGood();
            } else {
                T_NAV_GROUP_vBad();
            }
            break;
        case CURSOR_EAST: {
            const U16 id = T_NAV_GROUP_u16Highlighted();
            if (s.eMode == MODE_SEARCH) {
                if (T_NAV_GROUP_bIsGroup(id) || T_NAV_GROUP_bIsWaypoint(id) || T_NAV_GROUP_bIsRoute(id) ||
                    T_NAV_GROUP_bIsTrack(id)) {
                    T_NAV_GROUP_vOpenItemMenu(s_GroupSearchJumpTo, &s.ptItemListRightClickMenu, TRUE);
                    T_NAV_GROUP_vGood();
                } else {
                    T_NAV_GROUP_vBad();
                }
                break;
            }
            if (s.eMode != MODE_BROWSE) {
                T_NAV_GROUP_vListRightKey();
                break;
            }
            GROUP_MGR_MENU_ITEM* menu = nullptr;
            if (T_NAV_GROUP_bIsGroup(id))
                menu = s_GroupMenuOpen;
            else if (T_NAV_GROUP_bIsWaypoint(id))
                menu = T_NAV_GROUP_bIsRoute(s.u16CurrentGroupID) ? s_WaypointMenuReorderInRoute : s_WaypointMenuEdit;
            else if (T_NAV_GROUP_bIsRoute(id))
                menu = s_RouteMenuOpen;
            else if (T_NAV_GROUP_bIsTrack(id))
                menu = s_TrackMenuEdit;
            if (!menu) {
                T_NAV_GROUP_vBad();
                break;
            }
            T_NAV_GROUP_vOpenItemMenu(menu, &s.ptItemListRightClickMenu, TRUE);
            T_NAV_GROUP_vGood();
            break;
        }
        default:
            break;
    }
    return TRUE;
}

}  // namespace

namespace {
BOOLEAN handleKeys(const MSG_KEY_CHANGE* pMsg);
}  // namespace

// Mutex 9 is held through the key's work as through the menu operations' and the draw, so the view
// task never draws a listing half rebuilt.
BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
    if (!pMsg) return FALSE;
    L_MUTEX_LockWait(RES_NAV_DATA);
    const BOOLEAN used = handleKeys(pMsg);
    L_MUTEX_Unlock(RES_NAV_DATA);
    return used;
}

namespace {
BOOLEAN handleKeys(const MSG_KEY_CHANGE* pMsg) {
    NAV_GROUP_STATE& s = s_State;
    if (s.pPopupAlarmWindow && s.pPopupAlarmWindow->parent.bActive && s.pPopupAlarmWindow->pExitHandleFunc)
        s.pPopupAlarmWindow->pExitHandleFunc(pMsg);
    if (s.eInputState == STATE_SLEEP) return FALSE;
    if (s.pPopupWindow && s.pPopupWindow->bActive && s.pPopupWindow->pKeyHandleFunc) {
        const BOOLEAN used = s.pPopupWindow->pKeyHandleFunc(s.pPopupWindow, pMsg);
        if (used) T_NAV_GROUP_vRedraw();
        return used;
    }
    BOOLEAN used = TRUE;
    switch (pMsg->key) {
        case KEYBIT_EXIT:
            exitKey();
            break;
        case KEYBIT_ZOOM_IN:
            zoomKey(-1);
            break;
        case KEYBIT_ZOOM_OUT:
            zoomKey(1);
            break;
        case KEYBIT_MARK:
            markKey();
            break;
        default: {
            const U16 id = T_NAV_GROUP_u16Highlighted();
            if (pMsg->key == KEYBIT_GOTO && (s.eMode == MODE_BROWSE || s.eMode == MODE_SEARCH) &&
                s.eInputState == STATE_ITEM_LIST && T_NAV_GROUP_bIsWaypoint(id)) {
                T_NAV_vGoToWaypoint(id);
                T_NAV_GROUP_vExitMainWindow();
                T_NAV_GROUP_vGood();
            } else if (s.eInputState == STATE_OPTIONS_MENU) {
                used = T_NAV_GROUP_bLowSelectionBarHandleKeys(pMsg->key, pMsg->cursor);
            } else if (s.eInputState == STATE_SORTBY_MENU) {
                used = highBarKeys(pMsg);
            } else {
                used = itemListKeys(pMsg);
            }
            break;
        }
    }
    if (used) T_NAV_GROUP_vRedraw();
    return TRUE;
}
}  // namespace
