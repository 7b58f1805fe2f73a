#pragma once
// The waypoint manager's forms: one generic edit window (a titled column of fields with a
// character editor for text fields), the waypoint, group, route and track forms built on it, the
// route info table, route contents editing and the searches. Keys run in the navigation task with
// mutex 9 (RES_NAV_DATA) held by the manager's dispatcher; drawing runs in the view task under the
// same mutex.

#include "navscreens/t_nav_group_priv.h"

// The value of each type is the character code of its mask letter.
enum GROUP_MGR_EDIT_TYPE : U8 {
    EDIT_TYPE_INVALID = 0,
    EDIT_TYPE_SAVE = 10,
    EDIT_TYPE_STATIC = ' ',
    EDIT_TYPE_00 = '0',
    EDIT_TYPE_01 = '1',
    EDIT_TYPE_03 = '3',
    EDIT_TYPE_05 = '5',
    EDIT_TYPE_07 = '7',
    EDIT_TYPE_09 = '9',
    EDIT_TYPE_ICON_ARRAY = 'A',
    EDIT_TYPE_YESNO = 'B',
    EDIT_TYPE_CHAR = 'C',
    EDIT_TYPE_ICON = 'I',
    EDIT_TYPE_STRING_LIST = 'L',
    EDIT_TYPE_MIXED_CHAR = 'M',
    EDIT_TYPE_COLOR = 'O',
    EDIT_TYPE_NS = 'S',
    EDIT_TYPE_TRACKSTYLE = 'T',
    EDIT_TYPE_CHAR_U = 'U',
    EDIT_TYPE_ICON_VAR = 'V',
    EDIT_TYPE_EW = 'W',
};

struct POPUP_EDIT_WINDOW;
typedef void (*EDIT_HOOK_FN)(POPUP_EDIT_WINDOW*);
typedef BOOLEAN (*EDIT_UPDATE_FN)(POPUP_EDIT_WINDOW*);
typedef void (*EDIT_SAVE_FN)(void* pRecord, U16 u16Index);
typedef void (*EDIT_CANCEL_FN)(U16 u16Index);

struct EDIT_FIELD {
    const char* const* name;
    S16 highlight;  // -1 not selected, 0 the row, n >= 1 the cursor on character n
    GROUP_MGR_EDIT_TYPE type;
    U16 string_len;
    void* value_string;  // a text buffer, or one byte
    const char* candidate_mask;
    S16 left_part_percent;  // 0 means 40
    BOOLEAN bInactive;
    EDIT_HOOK_FN pHookDataFunc;
    const void* pDisplayList;  // texts (const char* const* const*), icon numbers (U16) or icons (ICON*)
    U16 nDisplayList;
    BOOLEAN bDisabled;
};

struct POPUP_EDIT_WINDOW {
    POPUP_WINDOW parent;
    EDIT_FIELD* pEditFields;
    BOOLEAN bDirty;
    EDIT_UPDATE_FN pUpdateDataFunc;
    EDIT_SAVE_FN pSaveFunc;
    EDIT_CANCEL_FN pCancelFunc;
    void* pData;
    U16 u32Index;
    BOOLEAN bOutside;
};

enum CHANGE_ITEM_MODE : U32 {
    CHANGE_ITEM_TO_SHARE = 0,
    CHANGE_ITEM_TO_LOCK = 1,
    CHANGE_ITEM_TO_HIDE = 2,
    CHANGE_ITEM_TO_SHOW = 3,
};

struct WAYPOINT_SETTINGS {
    U8 u8DefaultWaypointIcon;
    BOOLEAN s_bTurnOnSelection;
};
struct WAYPOINT_ICON {
    U8 u8WaypointIconUsed;
};
struct TRACK_INFO {
    TRACK_HEADER trackHeader;
    U8 u8TrackVisible;
    U8 u8TrackStyle;
    U8 u8TrackColor;
};

// Module state of the edit windows.
struct NAV_GROUP_EDIT_STATE {
    BOOLEAN bEditMenuChange;
    BOOLEAN bMarkFlag;
    BOOLEAN bNewGroupCreated, bNewWaypointCreated, bNewRouteCreated;
    S32 s32OldGroupCount2Name, s32OldWaypointCount2Name;
};
NAV_GROUP_EDIT_STATE& T_NAV_GROUP_EDIT_S(void);

// ---- The edit window ------------------------------------------------------------------------------
BOOLEAN T_NAV_GROUP_bEditWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
// One character position or one-value field stepped; wide characters for the wide types.
U16 T_NAV_GROUP_cEditWindowStepValue(const void* pDisplayList, U16 nDisplayList, U16 oldValue,
                                     GROUP_MGR_EDIT_TYPE type, BOOLEAN bForward);
void T_NAV_GROUP_vEditWindowSaveAndExit(void);
void T_NAV_GROUP_vEditWindowCancelAndExit(void);
void T_NAV_GROUP_vEditIconCategoryChange(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vEditTrackStyleChange(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vEditWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
// The character editor's width for a field of the window.
U32 T_NAV_GROUP_u32EditorWidth(const POPUP_EDIT_WINDOW* w, const EDIT_FIELD* f);
void T_NAV_GROUP_vWaypointSettingsRender(BITMAP* pBitmap, struct WINDOW_SPECIFICATION* psWindowSpec);
// Fills the window's frame and makes it the current popup: title, size, centred in the view area.
void T_NAV_GROUP_vOpenEditWindow(POPUP_EDIT_WINDOW* pWindow, const char* const* pTitle, S32 nWidth, S32 nHeight);
// Whether texts are wide (a Unicode language) and whether names take the preset type codes.
bool T_NAV_GROUP_bWide(void);
bool T_NAV_GROUP_bPresetLanguage(void);
// A field row, unselected; every member not given is 0.
EDIT_FIELD T_NAV_GROUP_sEditField(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, void* value,
                                  const char* mask, S16 pct, const void* list, U16 count, EDIT_HOOK_FN hook);
// The wide character at 1-based position n of a field's value.
U16 T_NAV_GROUP_u16FieldChar(const EDIT_FIELD* f, U32 n);
// Trailing blanks of a stored name removed, never its first character (wide: 2-byte characters).
void T_NAV_GROUP_vTrimName(char* pName, U32 u32Size, bool bWide);
// A value's first character as the name rules count them: the text is one blank.
bool T_NAV_GROUP_bIsOneBlank(const char* pName, bool bWide);
// "Created: <date> <time>" of a date-time.
void T_NAV_GROUP_vCreatedLine(U32 u32DateTime, char* pcOut, U32 u32Size);
// The index of an icon in the default list, 0 when it is not listed.
U8 T_NAV_GROUP_u8IconIndex(U8 u8Icon);
// Re-enters the shown directory highlighting an item (group or route).
void T_NAV_GROUP_vReenterShown(U16 u16Highlight);

// ---- Waypoint windows --------------------------------------------------------------------------
BOOLEAN T_NAV_GROUP_vUpdateEditDataWaypoint(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveWaypoint(void* pRecord, U16 u16Index);
BOOLEAN T_NAV_GROUP_vUpdateSaveAsDataWaypoint(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vWaypointSaveAs(void* pRecord, U16 u16Index);
void T_NAV_GROUP_vEditWaypointSettingsDiag(void);
BOOLEAN T_NAV_GROUP_vUpdateEditWaypointSettings(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveWaypointSettings(void* pRecord, U16 u16Index);
BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveWaypointIcon(void* pRecord, U16 u16Index);
// Opens "Edit Waypoint" for a waypoint link; false (bad click, note) when it cannot.
bool T_NAV_GROUP_bOpenEditWaypoint(U16 u16Id);
extern POINT posSavedBeforeMark;

// ---- Group, route and track windows ------------------------------------------------------------
BOOLEAN T_NAV_GROUP_bUpdateEditDataGroup(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveGroupHeader(void* pRecord, U16 u16Index);
BOOLEAN T_NAV_GROUP_bUpdateEditDataRoute(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveRouteHeader(void* pRecord, U16 u16Index);
BOOLEAN T_NAV_GROUP_bUpdateSaveAsDataRoute(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveAsRouteHeader(void* pRecord, U16 u16Index);
BOOLEAN T_NAV_GROUP_bUpdateEditDataTrack(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSaveTrack(void* pRecord, U16 u16Index);
BOOLEAN T_NAV_GROUP_bUpdateEditDataSaveAsTrack(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vDoSaveAsTrack(void* pRecord, U16 u16Index);
// Opens "Edit Route" for a route link (no in-use check).
void T_NAV_GROUP_vOpenEditRoute(U16 u16Id);
extern ROUTE s_RouteBackupForEdit;
extern U16 s_u16RouteIndexBackupForEdit, s_u16RouteIndexBackupForDelete, s_u16NewAddedItemParentGroupID,
    s_u16GroupIndexBackupForDelete;

// ---- Route info and route contents ---------------------------------------------------------------
void T_NAV_GROUP_vRouteInfoWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap);
BOOLEAN T_NAV_GROUP_vRouteInfoHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg);
void T_NAV_GROUP_vRemoveItemConfirm(void);
struct NAV_ROUTE_INFO_STATE {
    U16 u16CurrentGroupID;
    U16 au16ListIDs[NAV_GROUP_LIST_SIZE];
    U16 u16ListCount;
    U16 u16FirstShowItemIndex, u16ShowItemsCount, u16HighlightIndex;
    double afBRG[MAX_ROUTE_POINTS], afDTG[MAX_ROUTE_POINTS];
    bool abLeg[MAX_ROUTE_POINTS];  // the leg's values are known
    // The boat's leg to the first point, when the boat position was valid at the last draw.
    bool bBoat;
    double dBoatBRG, dBoatDTG;
    U32 u32Width;
};
NAV_ROUTE_INFO_STATE& T_NAV_GROUP_ROUTE_INFO_S(void);
// Bearing (degrees, magnetic when the units say so) and distance (internal units) from a to b.
void T_NAV_GROUP_vLegValues(const POINT& a, const POINT& b, double* pdBearing, double* pdDistance);
// The legs of the shown route recomputed; the boat's leg too when the position is valid.
void T_NAV_GROUP_vRouteInfoLegs(bool bBoat);
extern U32 s_GroupEditUndoList[NAV_GROUP_LIST_SIZE];

// ---- Searching ------------------------------------------------------------------------------------
enum SEARCHBY_MENU_MODE : U32 {
    SEARCHBY_NAME = 0,
    SEARCHBY_DATE = 1,
    SEARCHBY_DISTANCE = 2,
    SEARCHBY_ICON = 3,
    SEARCHBY_ICON_CATEGORY = 4,
};
// Dates are formatted wide (18 bytes with the end) in Unicode languages.
constexpr U32 NAV_GROUP_SEARCH_DATE_SIZE = 24;
struct SEARCHBYMODE {
    U8 u8Status;
    double fDistance;
    double fDistanceMin, fDistanceMax;
    U8 u8Icon;
    U16 u16Depth;
    char sDateTime[NAV_GROUP_SEARCH_DATE_SIZE];
    POINT pt;
    char sName[NAV_ROUTE_NAME_SIZE + 4];  // ends in two zero bytes
    U8 u8IconCategory;
};
BOOLEAN T_NAV_GROUP_bUpdateSearch(POPUP_EDIT_WINDOW* pWindow);
void T_NAV_GROUP_vSearchData(void* pRecord, U16 u16Kind);
void T_NAV_GROUP_vRecursionGetData(U16 u16Group, U16 u16Parent, U32 u32Kind);
BOOLEAN T_NAV_GROUP_vComparionData(const SEARCHBYMODE* pItem, U32 u32Kind);
// The criteria of the search being run.
SEARCHBYMODE* T_NAV_GROUP_pSearchCriteria(void);
SEARCHBY_MENU_MODE& T_NAV_GROUP_eSearchbyFlag(void);
// A waypoint's rhumb distance from the boat in nautical miles (the boat as read at the search).
double T_NAV_GROUP_dSearchDistance(const POINT& boat, const POINT& pt);
void T_NAV_GROUP_vSearchDelete(void);
extern GROUP_MGR_MENU_ITEM s_GroupSearchJumpTo[2];

// Menu operations (the menus' signature).
int T_NAV_GROUP_vNewWaypoint(int);
int T_NAV_GROUP_vEditWaypoint(int);
int T_NAV_GROUP_vSaveAsWaypoint(int);
int T_NAV_GROUP_vNewGroup(int);
int T_NAV_GROUP_vEditGroup(int);
int T_NAV_GROUP_vNewRoute(int);
int T_NAV_GROUP_vEditRoute(int);
int T_NAV_GROUP_vSaveAsRoute(int);
int T_NAV_GROUP_vEditTrack(int);
int T_NAV_GROUP_vSaveAsTrack(int);
int T_NAV_GROUP_vRouteInfo(int);
int T_NAV_GROUP_vAddRemoveRoute(int);
int T_NAV_GROUP_vRouteEditReorder(int);
int T_NAV_GROUP_vRouteEditDelete(int);
int T_NAV_GROUP_vSearchByName(int);
int T_NAV_GROUP_vSearchByDate(int);
int T_NAV_GROUP_vSearchByDistance(int);
int T_NAV_GROUP_vSearchByIcon(int);
int T_NAV_GROUP_vSearchByIconCategory(int);
int T_NAV_GROUP_vSearchJumpTo(int);
int T_NAV_GROUP_vSearchDeleteEX(int);
