#pragma once
// Shared state of the navigation edit screens' modules. Everything here is guarded by mutex 10
// (RES_NAV_EDIT) unless said otherwise.

#include "base/u_nav.h"
#include "graphics/g_types.h"
#include "navscreens/t_nav_edit.h"
#include "view/u_view.h"

typedef void (*NAV_EDIT_DONE_FN)(U32 nIndex);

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
