#pragma once
// Shared state of the waypoint manager's modules. Written by the navigation task; the view task
// reads it while drawing, holding mutex 9 (RES_NAV_DATA) as the operations that change the tree do.

#include "base/u_nav_twr.h"
#include "navstore/t_nav_twr.h"
#include "graphics/g_fonts.h"
#include "graphics/g_types.h"
#include "navscreens/t_nav_group.h"
#include "view/u_view.h"

constexpr U16 NAV_GROUP_NONE = 0xFFFF;
constexpr U32 NAV_GROUP_LIST_SIZE = 3100;
constexpr U16 NAV_GROUP_MAX_LISTED = 3099;
constexpr U16 NAV_GROUP_ROWS = 6;
constexpr U16 NAV_GROUP_PATH_LEVELS = 16;
constexpr U32 NAV_GROUP_PATH_NAME = 20;
// Walks along body chains and up parent links stop after this many steps: a stored loop ends
// there instead of hanging the navigation task.
constexpr U32 NAV_GROUP_WALK_LIMIT = MAX_WAYPOINTS + 1;

enum GROUP_MGR_MODE : U32 {
    MODE_INVALID = 0,
    MODE_BROWSE = 1,
    MODE_EDIT_GROUP = 2,
    MODE_EDIT_ROUTE = 3,
    MODE_MULTI_SELECT = 4,
    MODE_SEARCH = 5,
    MODE_PASTE = 6,
    MODE_WAYPOINTSETTINGS = 7,
    MODE_REORDER_WAYPOINT_IN_ROUTE = 8,
};

enum GROUP_MGR_INPUT_STATE : U32 {
    STATE_SLEEP = 0,
    STATE_ITEM_LIST = 1,
    STATE_OPTIONS_MENU = 2,
    STATE_SORTBY_MENU = 3,
};

enum SORTBY_ORDER : U32 {
    SORTBY_ATOZ = 0,
    SORTBY_ZTOA = 1,
    SORTBY_NEWEST = 2,
    SORTBY_OLDEST = 3,
    SORTBY_DISTANCE = 4,
    SORTBY_ICON = 5,
};

enum ICONCATEGORY_MENU : U32 {
    ICONCATEGORY_DEFAULT = 0,
    ICONCATEGORY_ENVIRONMENT = 1,
    ICONCATEGORY_FISH = 2,
    ICONCATEGORY_RECREATION = 3,
    ICONCATEGORY_NAVIGATION = 4,
    ICONCATEGORY_SUPPLIES = 5,
    ICONCATEGORY_ALERTS = 6,
    ICONCATEGORY_GEOMETRY = 7,
    ICONCATEGORY_ICE = 8,
    ICONCATEGORY_COUNT = 9,
};

struct POPUP_WINDOW;
typedef void (*POPUP_DRAW_FN)(POPUP_WINDOW*, BITMAP*);
typedef BOOLEAN (*POPUP_KEY_FN)(POPUP_WINDOW*, const MSG_KEY_CHANGE*);
typedef void (*POPUP_DESTROY_FN)(void);

struct POPUP_WINDOW {
    const char* const* strTitle;
    BOOLEAN bActive;
    POINT ptAnchor;
    S32 nWidth, nHeight;
    const char* const* ppStrFooter;
    POPUP_DRAW_FN pDrawFunc;
    POPUP_KEY_FN pKeyHandleFunc;
    POPUP_DESTROY_FN pDestoryFunc;
    void* pData;
};

typedef U32 (*POPUP_EXIT_FN)(const void* pMsg);
struct POPUP_ALARMWINDOW {
    POPUP_WINDOW parent;
    char pStrMessage[256];  // a bounded copy: the caller's text may not outlive the note
    U32 nUINoteCountdown;
    POPUP_EXIT_FN pExitHandleFunc;
};

enum GROUP_MGR_MENU_ITEM_STATE : U32 {
    GROUP_MGR_MENU_ITEM_STATE_IDLE = 0,
    GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED = 1,
    GROUP_MGR_MENU_ITEM_STATE_EXPANDED = 2,
};

typedef int (*GROUP_MGR_FN)(int);
struct GROUP_MGR_MENU_ITEM {
    GROUP_MGR_MENU_ITEM_STATE status;
    const char* const* strName;
    GROUP_MGR_MENU_ITEM* parent;
    GROUP_MGR_MENU_ITEM* first_child;
    GROUP_MGR_FN p2Function;
    GROUP_MGR_MENU_ITEM* last;
    GROUP_MGR_MENU_ITEM* next;
};

struct POPUP_MENU_WINDOW {
    POPUP_WINDOW parent;
    GROUP_MGR_MENU_ITEM* pMenu;
    BOOLEAN bVeticalCentered;
    void* pData;
};

// The manager's central state (one instance).
struct NAV_GROUP_STATE {
    BOOLEAN bWPMWindowUp;
    GROUP_MGR_INPUT_STATE eInputState;
    GROUP_MGR_MODE eMode;
    U16 u16CurrentGroupID, u16ParentGroupID, u16CurrentEditGroupID;
    U16 au16ListIDs[NAV_GROUP_LIST_SIZE];
    U16 au16CurrentParentID[NAV_GROUP_LIST_SIZE];
    U16 au16CurrentGrandParentID[NAV_GROUP_LIST_SIZE];
    U16 u16ListCount;
    U16 u16FirstShowItemIndexInList, u16ShowItemsCount, u16MaxShowItems;
    U16 au16ShowItemIDs[32];
    U16 u16HighlightIndex;
    U16 u16SearchResultListCount, u16HighLightSearchResultListIndex;
    char astrGroupPath[NAV_GROUP_PATH_LEVELS][NAV_GROUP_PATH_NAME];
    U16 u16CurrentGroupPathDepth;
    char strInstructionText[256];
    char strHighSelectionBarText[64];
    char strLowSelectionBarText[64];
    POPUP_WINDOW* pPopupWindow;
    POPUP_ALARMWINDOW* pPopupAlarmWindow;
    POINT ptItemListRightClickMenu;
    U16 u16NewMarkedWpUid;
    SORTBY_ORDER eSortByOrder;
    S16 s16SortByMenuSelection;
    U32 u32GroupEditUndoListCount;
    U32 u32GroupMultiSelectMode;
    GROUP_MGR_FN pMultiSelectDone;
    U16 u16SelectedCount;
    // The framed list of the pop-up chart.
    U16 au16ShowGroupListIDs[NAV_GROUP_LIST_SIZE];
    U16 u16ShowGroupListCount;
};
NAV_GROUP_STATE* T_NAV_GROUP_psState(void);
inline NAV_GROUP_STATE& NAV_GROUP_S() {
    return *T_NAV_GROUP_psState();
}

// ---- Link classes (the manager's own tests) -------------------------------------------------------
inline bool T_NAV_GROUP_bIsWaypoint(U16 id) {
    return (id & 0xC000) == 0 && (id & 0x0FFF) <= 2999;
}
inline bool T_NAV_GROUP_bIsGroup(U16 id) {
    return (id & 0xC000) == 0xC000 && (id & 0x0FFF) <= 2999;
}
inline bool T_NAV_GROUP_bIsRoute(U16 id) {
    return (id & 0xC800) == 0x8800 && (id & 0x07FF) <= 49;
}
bool T_NAV_GROUP_bIsTrack(U16 id);
// The store's records of a link, null when it names none.
WAYPOINT* T_NAV_GROUP_pWaypoint(U16 id);
GROUP_HEADER* T_NAV_GROUP_pGroupHeader(U16 id);
ROUTE* T_NAV_GROUP_pRoute(U16 id);
// The route only when its slot holds one (points or a date-time); null for a free slot.
ROUTE* T_NAV_GROUP_pStoredRoute(U16 id);
TRACK_HEADER* T_NAV_GROUP_pTrack(U16 id);
// The item's name (12 or 20 bytes, not always ended), null for none.
const char* T_NAV_GROUP_pcName(U16 id, U32* pu32Size);
U16 T_NAV_GROUP_u16Highlighted(void);

// ---- Clicks and redraws ---------------------------------------------------------------------------
void T_NAV_GROUP_vGood(void);
void T_NAV_GROUP_vBad(void);
void T_NAV_GROUP_vRedraw(void);
const char* T_NAV_GROUP_pcText(const char* const* pText);

// ---- Listing (20.103) -----------------------------------------------------------------------------
BOOLEAN T_NAV_GROUP_bEnterGroup(U16 indexGroup, U16 indexChildToHighlight);
BOOLEAN T_NAV_GROUP_bEnterRoute(U16 indexRoute, U16 indexChildToHighlight);
void T_NAV_GROUP_bEnterDirectory(U16 id, U16 u16Highlight);
int T_NAV_GROUP_vOpenDirectory(int);
void T_NAV_GROUP_vGenerateGroupPath(U16 u16Group);
void T_NAV_GROUP_vShowRows(void);
// Whether a group's upward walk reaches the root; a route that exists.
bool T_NAV_GROUP_bDirectoryValid(U16 id);
void T_NAV_GROUP_vSwitchToBrowseMode(void);
// A group or route edit is open: what it unlinks is kept for a discard until its save.
inline bool T_NAV_GROUP_bEditing() {
    const GROUP_MGR_MODE m = NAV_GROUP_S().eMode;
    return m == MODE_EDIT_GROUP || m == MODE_EDIT_ROUTE || m == MODE_REORDER_WAYPOINT_IN_ROUTE;
}

// ---- Sorting (20.113) -----------------------------------------------------------------------------
union CMP_KEY {
    const char* pBuff;
    U8 u8Buff;
    U32 u32Buff;
    float fBuff;
};
struct CMP_DATA {
    CMP_KEY puff;
    U16 u16ListIDs;
};
// A name key as sorted: the store's field, zero-padded so that every compare ends inside it.
constexpr U32 NAV_GROUP_NAME_KEY = NAV_ROUTE_NAME_SIZE + 2;
int T_NAV_GROUP_iCmpA2Z(const void* a, const void* b);
int T_NAV_GROUP_iiCmpZ2A(const void* a, const void* b);
int T_NAV_GROUP_iCmpNewest(const void* a, const void* b);
int T_NAV_GROUP_iCmpOldest(const void* a, const void* b);
int T_NAV_GROUP_iCmpDistance(const void* a, const void* b);
int T_NAV_GROUP_iCmpIcon(const void* a, const void* b);
void T_NAV_GROUP_vSortByOrder(SORTBY_ORDER eOrder);
void T_NAV_GROUP_vCalDistance(S32 x, S32 y, double* pDistance);
void T_NAV_GROUP_vCalGroupDistance(U16 u16Group, double* pDistance);
struct ICON_LIST {
    const U16* pIcons;
    U32 u32Count;
};
ICON_LIST T_NAV_GROUP_sIconList(ICONCATEGORY_MENU eCategory);
extern const ICON_LIST ICONCATEGORY_MOB_ARRAY;
// The first of the categories 1 to 8 that lists the icon; 0 when none does.
ICONCATEGORY_MENU T_NAV_GROUP_eIconCategory(U8 u8Icon);
extern const char* const* const s_StringListIconCategory[ICONCATEGORY_COUNT];

// ---- Frame (20.102) -------------------------------------------------------------------------------
void T_NAV_GROUP_vDrawMainFrame(BITMAP* pBitmap, struct WINDOW_SPECIFICATION* psWindowSpec);
void T_NAV_GROUP_vDrawItemList(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width);
void T_NAV_GROUP_vShowGroupList(U16 u16Group);
// The scroll pill of a listing: its height and lower edge.
void T_NAV_GROUP_vPill(U32 u32Count, U32 u32First, U32 u32Rows, S32* ps32Height, S32* ps32Bottom);
// A name as drawn: cut to 9 characters and "..." when 232 pixels or wider.
void T_NAV_GROUP_vFitName(const FONT_DEF* pFont, const char* pcName, U32 u32Size, char* pcOut, U32 u32OutSize);

// ---- Menus, bars, notes (20.104) ------------------------------------------------------------------
extern GROUP_MGR_MENU_ITEM s_GroupMenuOpen[5];
extern GROUP_MGR_MENU_ITEM s_WaypointMenuEdit[11];
extern GROUP_MGR_MENU_ITEM s_WaypointMenuReorderInRoute[12];
extern GROUP_MGR_MENU_ITEM s_RouteMenuOpen[13];
extern GROUP_MGR_MENU_ITEM s_TrackMenuEdit[7];
extern GROUP_MGR_MENU_ITEM s_RouteEditMenuReorder[2];
extern GROUP_MGR_MENU_ITEM s_MenuNew[24];
void T_NAV_GROUP_vOpenItemMenu(GROUP_MGR_MENU_ITEM* pMenu, const POINT* pAnchor, BOOLEAN bCentered);
BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
void T_NAV_GROUP_vMenuWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
BOOLEAN T_NAV_GROUP_bMenuDraw(BITMAP* pBitmap, GROUP_MGR_MENU_ITEM* pMenu, const POINT* pAnchor);
BOOLEAN T_NAV_GROUP_bLowSelectionBarHandleKeys(U32 u32Key, CURSOR_POSITION cursor);
void T_NAV_GROUP_vShowItemListSortByOrder(void);
void T_NAV_GROUP_vReverseRoute(void);
U32 T_NAV_GROUP_vExitAlarmMessage(const void* pMsg);
void T_NAV_GROUP_vDrawAlarmMessage(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
void T_NAV_GROUP_vDrawAlarmMessageLeft(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
void T_NAV_GROUP_vExitDialog(void);
// Test access: the note timer back to its start.
void T_NAV_GROUP_vResetNoteTimer(void);
