#pragma once
// Shared state of the navigation edit screens' modules. Everything here is guarded by mutex 10
// (RES_NAV_EDIT) unless said otherwise.

#include "base/u_nav.h"
#include "graphics/g_types.h"
#include "navscreens/t_nav_edit.h"
#include "runtime/u_convert.h"
#include "view/u_view.h"

// ---- Edit waypoint and edit track records (their screens open only through their set-ups) ----
enum WPT_EDIT_STATE : U32 {
    WPT_EDIT_NONE = 0,
    WPT_EDIT_NAME = 1,
    WPT_EDIT_NAME_VALUE = 2,
    WPT_EDIT_LAT = 3,
    WPT_EDIT_LAT_VALUE = 4,
    WPT_EDIT_LON = 5,
    WPT_EDIT_LON_VALUE = 6,
    WPT_EDIT_ICON = 7,
    WPT_EDIT_ICON_VALUE = 8,
    WPT_EDIT_SAVE = 9,
    WPT_EDIT_STATE_COUNT = 10,
};

struct NAV_WPT_EDIT {
    WPT_EDIT_STATE eState;
    S32 nPosition;  // byte offset in the value being edited
    U32 nIndex;
    WAYPOINT Waypoint;  // working copy; sName as 2-byte characters
    char sLat[32];
    char sLon[32];
    NAV_FORMAT_ENUM ePosFormat;
    U32 nLang;
    NAV_EDIT_DONE_FN pSave, pCancel;
    BOOLEAN bLatDirty, bLonDirty, bDirty;
};

enum TRK_EDIT_STATE : U32 {
    TRK_EDIT_NONE = 0,
    TRK_EDIT_NAME = 1,
    TRK_EDIT_NAME_VALUE = 2,
    TRK_EDIT_VISIBILITY = 3,
    TRK_EDIT_VISIBILITY_VALUE = 4,
    TRK_EDIT_STYLE = 5,
    TRK_EDIT_STYLE_VALUE = 6,
    TRK_EDIT_COLOR = 7,
    TRK_EDIT_COLOR_VALUE = 8,
    TRK_EDIT_SAVE = 9,
};

struct NAV_TRK_EDIT {
    TRK_EDIT_STATE eState;
    S32 nPosition;
    U32 nIndex;
    char sName[NAV_TRACK_NAME_SIZE];  // 2-byte characters
    U16 u16Count;
    U32 u32DateTime;
    U32 nLang;
    NAV_EDIT_DONE_FN pSave, pCancel;
    BOOLEAN bDirty;
    BOOLEAN bVisible;
    U32 u32Style;
    U32 u32ActualColor;
    U32 u32ColorSetting;
    BOOLEAN bVisibleDirty, bColorDirty, bStyleDirty;
    BOOLEAN bUseRandomColor;
};

extern NAV_WPT_EDIT s_WptEdit;
extern NAV_TRK_EDIT s_TrkEdit;

typedef BOOLEAN (*NAV_EW_ACTION)(void);
extern const NAV_EW_ACTION s_apAction[WPT_EDIT_STATE_COUNT][4];
extern WPT_EDIT_STATE s_aeNextState[WPT_EDIT_STATE_COUNT][4];

// The waypoint name field operations (waypoint name of s_WptEdit).
BOOLEAN T_NAV_bEWNameUp(void);
BOOLEAN T_NAV_bEWNameDown(void);
BOOLEAN T_NAV_bEWNameLeft(void);
BOOLEAN T_NAV_bEWNameRight(void);
// EXIT in the name value: trailing blanks trimmed, back to the Name field.
void T_NAV_vEWNameExit(void);
// The track name field of s_TrkEdit; each returns TRUE (the caller clicks).
BOOLEAN T_NAV_bETNameUp(void);
BOOLEAN T_NAV_bETNameDown(void);
BOOLEAN T_NAV_bETNameLeft(void);
BOOLEAN T_NAV_bETNameRight(void);

// ---- Edit waypoint screen and its position fields ----------------------------------------------
BOOLEAN T_NAV_bEWLatUp(void);
BOOLEAN T_NAV_bEWLatRight(void);
BOOLEAN T_NAV_bEWLatDown(void);
BOOLEAN T_NAV_bEWLatLeft(void);
BOOLEAN T_NAV_bEWLonUp(void);
BOOLEAN T_NAV_bEWLonRight(void);
BOOLEAN T_NAV_bEWLonDown(void);
BOOLEAN T_NAV_bEWLonLeft(void);
BOOLEAN T_NAV_bEWIconUp(void);
BOOLEAN T_NAV_bEWIconDown(void);
BOOLEAN T_NAV_bEWSave(void);
void T_NAV_vEWSaveCommon(void);
// TRUE when the longitude text is unchanged or parses to -180 to 180 degrees; otherwise the
// navigation error "Invalid Longitude" is shown and FALSE.
BOOLEAN T_NAV_EDIT_bLongitudeValid(void);
// EXIT in the edit waypoint screen, by its sub-state.
void T_NAV_EDIT_vEditWaypointExit(void);
void T_NAV_vEditWaypointRender(BITMAP* pBitmap);

// ---- Edit track screen, track and route lists, edit route, route info -------------------------
BOOLEAN T_NAV_EDIT_bEditTrackKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vEditTrackRender(BITMAP* pBitmap);

struct NAV_TRK_SEL {
    S32 nPosition;
    S32 nTop;
    U16 au16SortedIndexes[MAX_TRACKS];
    U32 nCount;
    U32 nLang;
    NAV_SELECT_TRACK_FN pSelect;
    const char* const* pConfirmation;
};
struct NAV_RTE_SEL {
    S32 nPosition;  // -1: the direction row
    S32 nTop;
    U16 au16SortedIndexes[MAX_ROUTES];
    U32 nCount;
    U32 nLang;
    BOOLEAN bAskDirection;
    BOOLEAN bReverse;
    NAV_SELECT_ROUTE_FN pSelect;
    const char* const* pConfirmation;
};
extern NAV_TRK_SEL s_TrkSel;
extern NAV_RTE_SEL s_RteSel;
BOOLEAN T_NAV_EDIT_bSelectTrackKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_EDIT_bSelectRouteKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vSelectTrackRender(BITMAP* pBitmap);
void T_NAV_vSelectRouteRender(BITMAP* pBitmap);

enum RTE_EDIT_STATE : U32 {
    RTE_EDIT_NONE = 0,
    RTE_EDIT_NAME = 1,
    RTE_EDIT_NAME_VALUE = 2,
    RTE_EDIT_WPTS = 3,
    RTE_EDIT_WPTS_ALL = 4,
    RTE_EDIT_WPTS_RTE = 5,
    RTE_EDIT_MENU_UP = 6,
    RTE_EDIT_MENU_DOWN = 7,
    RTE_EDIT_MENU_DEL = 8,
    RTE_EDIT_SAVE = 9,
};
struct NAV_RTE_EDIT {
    S32 nPosition;  // waypoint list row, or the byte offset in the name while it is edited
    S32 nTop;
    const U16* au16SortedIndexes;
    RTE_EDIT_STATE eState;
    U32 nCount;
    NAV_WPT_SORT_ORDER eSortBy;
    S32 nRtePosition;
    S32 nRteTop;
    U32 nIndex;
    ROUTE Route;  // working copy; sName as 2-byte characters
    U32 nLang;
    NAV_EDIT_DONE_FN pSave, pCancel;
    BOOLEAN bDirty;
};
extern NAV_RTE_EDIT s_RteEdit;
void T_NAV_vEditRouteRender(BITMAP* pBitmap);

struct NAV_RTE_INFO {
    S32 nRteTop;  // -1: the "Current Position" row
    U32 nIndex;
    ROUTE Route;
    U32 nLang;
    UNIT_TYPE unitsBRG;
    UNIT_TYPE unitsDTG;
    double fBRG[MAX_ROUTE_POINTS];  // degrees
    double fDTG[MAX_ROUTE_POINTS];  // internal distance units
    BOOLEAN abLeg[MAX_ROUTE_POINTS];  // leg i was computed (its first waypoint existed)
};
extern NAV_RTE_INFO s_RteInfo;
BOOLEAN T_NAV_EDIT_bRouteInfoKeys(const MSG_KEY_CHANGE* pMsg);
// The leg from the boat ("ILAT", "ILON", "ILTD", "ILND", all valid) to the open route's first point:
// internal distance units and the bearing as shown; FALSE without it.
BOOLEAN T_NAV_EDIT_bRouteInfoBoatLeg(double* pdDistance, double* pdBearing);
void T_NAV_vRouteInfoRender(BITMAP* pBitmap);

// ---- Shared by the edit screens (t_nav_edit_forms.cpp) ---------------------------------------
// The largest name buffer of an editor (a track's or route's 20 bytes, with room to spare).
constexpr U32 NAV_EDIT_NAME_ROOM = 24;
// A stored name in its editing form: 2-byte characters ending in two zero bytes. Names of the
// 8-bit languages are widened, as many characters as fit before the end.
void T_NAV_EDIT_vWideName(char* pcEdit, U32 u32EditSize, const char* pcStored, U32 u32StoredSize);
// The edited name back in the store's form (narrowed in the 8-bit languages); a name left as it
// was opened is written back unchanged, with any part the editor could not show.
void T_NAV_EDIT_vStoreName(char* pcStored, U32 u32StoredSize, const char* pcEdit, U32 u32EditSize,
                           const char* pcOriginal);
// The edited name as the name renderer takes it in the current language.
void T_NAV_EDIT_vDisplayName(const char* pcEdit, U32 u32EditSize, char* pcOut, U32 u32OutSize);
// Draws a text one character at a time from (x, y), the character at byte offset nCursor framed
// and the rest moved 6 pixels on. bWide: 2-byte characters; bPresets: the first is a preset code
// on the international models.
void T_NAV_EDIT_vPutEditText(BITMAP* pBitmap, S32 x, S32 y, const FONT_DEF* pFont, const char* pcText,
                             U32 u32Size, BOOLEAN bWide, S32 nCursor, BOOLEAN bPresets, U32 nLang);
// "Created", the separator (":" in the Unicode languages with bWideColon, else ": "), the time and
// a space, seconds dropped when the line and the date are wider than u32Limit pixels; pcDate holds
// T_INFO_TIME_SIZE bytes.
void T_NAV_EDIT_vCreatedLine(U32 u32Time, U32 nLang, const FONT_DEF* pFont, U32 u32Limit, char* pcLine,
                             U32 u32LineSize, char* pcDate, BOOLEAN bWideColon = TRUE);
// The name of a unit in language nLang; null for a value that has none.
const char* T_NAV_EDIT_pcUnits(UNIT_TYPE eUnits, U32 nLang);
// A label, the separator, a value and its units (null for none), bounded by the line's size.
void T_NAV_EDIT_vLabelLine(const char* const* pLabel, U32 nLang, const char* pcValue, const char* pcUnits,
                           char* pcLine, U32 u32LineSize);

// ---- Frame state and helpers (t_nav_edit.cpp) ------------------------------------------------
extern NAV_EDIT_STATE s_eNavEditState;
extern NAV_EDIT_STATE s_eNavEditStateSaved;
extern const char* const* s_pNavEditTitle;

// Enters a screen: title, state, the key sets and the layer with its draw function. The caller
// holds mutex 10.
void T_NAV_EDIT_vOpen(NAV_EDIT_STATE eState, const char* const* pTitle, DRAW_FUNCTION* pfnDraw);
// Leaves the open screen (nothing when none): state 0, keys and layer withdrawn.
void T_NAV_EDIT_vClose(void);
void T_NAV_EDIT_vGood(void);
void T_NAV_EDIT_vBad(void);
// A click only on the first event of a press.
void T_NAV_EDIT_vGoodOnce(const MSG_KEY_CHANGE* pMsg);
void T_NAV_EDIT_vBadOnce(const MSG_KEY_CHANGE* pMsg);

// Fonts of the screens: the regular and bold sizes, the wide face in a Unicode language.
const FONT_DEF* T_NAV_EDIT_pFont(U32 u32Size);
const FONT_DEF* T_NAV_EDIT_pBoldFont(U32 u32Size);
COLOR T_NAV_EDIT_colEntry(U32 u32Entry);
// A user text in language nLang (0 outside the table).
const char* T_NAV_EDIT_pcText(const char* const* pText, U32 nLang);
// Three nested outlines of entry 241 from (x, y), each a pixel further in.
void T_NAV_EDIT_vDrawSelectFrame(BITMAP* pBitmap, S32 x, S32 y, U32 u32Width, U32 u32Height);
void T_NAV_EDIT_vLine(BITMAP* pBitmap, U32 u32Entry, S32 x0, S32 y0, S32 x1, S32 y1);
// A rounded box of entry u32Entry, filled or outlined.
void T_NAV_EDIT_vRounded(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, U32 u32Width, U32 u32Height, U32 u32Radius,
                         bool bFilled);
void T_NAV_EDIT_vText(BITMAP* pBitmap, S32 x, S32 y, const FONT_DEF* pFont, U32 u32Entry, const char* pcText);

// ---- Screen key and render handlers ----------------------------------------------------------
BOOLEAN T_NAV_EDIT_bTrackAppearanceKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_EDIT_vTrackAppearanceRender(BITMAP* pBitmap);
BOOLEAN T_NAV_EDIT_bSelectListKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_EDIT_bPointActionKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vSelectWaypointRender(BITMAP* pBitmap);
void T_NAV_vSelectTWRPointRender(BITMAP* pBitmap);
BOOLEAN T_NAV_EDIT_bAisLimitsKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vAisLimitsRender(BITMAP* pBitmap);
BOOLEAN T_NAV_EDIT_bAisListKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vAisRenderTargetList(BITMAP* pBitmap, struct WINDOW_SPECIFICATION* psWindowSpec);
