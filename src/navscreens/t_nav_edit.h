#pragma once
// The navigation edit and selection screens: modal panels of the navigation task (track
// appearance, waypoint, point and lake lists, the AIS limit editor and target list), at most one
// open at a time. Keys come through T_NAV_EDIT_bHandleKeys in the navigation task; drawing runs
// in the view task through layer NAV_EDIT_LAYER. Mutex 10 (RES_NAV_EDIT) guards the state and
// every screen record and is always taken before mutex 9 (store) and mutex 68 (AIS pool).

#include "base/u_nav_twr.h"
#include "graphics/g_fonts.h"
#include "navstore/t_nav_twr.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

enum NAV_EDIT_STATE : U32 {
    NAV_EDIT_NONE = 0,
    NAV_EDIT_SELECT_TRACK = 1,
    NAV_EDIT_CURRENT_TRACK_APPEARANCE = 2,
    NAV_EDIT_TRACK = 3,
    NAV_EDIT_TRACK_DEFAULT = 4,
    NAV_EDIT_SELECT_WAYPOINT = 5,
    NAV_EDIT_WAYPOINT = 6,
    NAV_EDIT_SELECT_ROUTE = 7,
    NAV_EDIT_ROUTE = 8,
    NAV_EDIT_ROUTE_INFO = 9,
    NAV_EDIT_AIS_CPA_LIMIT = 10,
    NAV_AIS_LIST = 11,
    NAV_EDIT_SELECT_TWR_POINT = 12,
    NAV_EDIT_SELECT_TWR_POINT_ACTION = 13,
};

typedef const char* const NAV_EDIT_TEXT[27];

typedef void (*NAV_SELECT_WAYPOINT_FN)(U16 u16Waypoint);
typedef void (*NAV_SELECT_POINT_FN)(ST_POINT_TYPE_INDEX sPoint);
typedef void (*NAV_SELECT_LAKE_FN)(S32 s32Lake);
typedef void (*NAV_SELECT_TRACK_FN)(U16 u16Track);
typedef void (*NAV_SELECT_ROUTE_FN)(U16 u16Route, BOOLEAN bReverse);
// The completion operations of the edit screens, given the edited item's index.
typedef void (*NAV_EDIT_DONE_FN)(U32 nIndex);

// ---- Frame ----------------------------------------------------------------------------------
// TRUE when an open screen used or swallowed the key; FALSE with none open, and for MENU, VIEW
// and POWER, which the navigation task's other handlers then see.
BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// The layer's draw function (view task).
void T_NAV_EDIT_vRender(BITMAP* pBitmap, struct WINDOW_SPECIFICATION* psWindowSpec);
// Closes the open screen without a completion call; the caller need not hold mutex 10.
void T_NAV_EDIT_vResetState(void);
void T_NAV_EDIT_vResetState_PointAction(void);
// Hands the edit screens' code that lower folders call down to them (a chart slot change closes the
// open screen). Main calls it before any task starts.
void T_NAV_EDIT_vRegisterHooks(void);
// The factory reset: closes any screen under mutex 10 and writes "SNWS" 0 with every attribute.
void T_NAV_EDIT_vReset(U32 u32Priority);
// The open screen (test and task access).
NAV_EDIT_STATE T_NAV_EDIT_eGetState(void);

// Shared drawing.
void T_NAV_vDrawTitleBoxString(BITMAP* pBitmap, const char* pcTitle);
void T_NAV_vDrawTitleBox(BITMAP* pBitmap, const char* const* pTitle, U32 nLang);
void T_NAV_vDrawScrollTab(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width, BOOLEAN bUp, BOOLEAN bDown);
void T_NAV_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, BOOLEAN bUp, BOOLEAN bDown);

// Names of waypoints, routes and tracks as the screens and overlays show them: narrow text, or
// 2-byte big-endian characters in a wide-character language (at most 20 bytes read, ending at
// a zero). The renderer moves the caller's point 3 pixels up and past the drawn text; the name
// itself is never changed.
U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcName);
void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pPoint, const FONT_DEF* pFont,
                                      const char* pcName);

// ---- Preset waypoint names (codes 0xFDD0 to 0xFDED) -------------------------------------------
typedef struct {
    const char* const* sName;  // null in the end entry
    U16 u16Id;
} CHINESE_WPT_TYPE;
constexpr U32 NAV_CHINESE_WPT_COUNT = 30;
constexpr U16 NAV_CHINESE_WPT_FIRST = 0xFDD0;
constexpr U16 NAV_CHINESE_WPT_LAST = 0xFDED;
constexpr U16 NAV_CHINESE_WPT_NONE = 0xFDFF;
// Entry 0 to 30 (30 the end entry); null beyond.
const CHINESE_WPT_TYPE* T_NAV_EDIT_sGetChineseWyptType(U32 u32Index);
// Draws the preset's text in the current language and moves the anchor past it; a code of no
// preset moves the anchor 2 pixels.
void T_NAV_EDIT_vPutChineseWypt(BITMAP* pDest, COLOR colorFont, POINT* pAnchor, const FONT_DEF* pFont,
                                U16 u16WayPointId);
// Width of the preset's text, 2 for a code of no preset.
U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, U16 u16WayPointId);

// ---- Alphabets ------------------------------------------------------------------------------
// The character after / before cThis in the alphabet of language nLang; one not in it (0
// included) steps to the first / last. The 2-byte forms use the 2-byte alphabet of nLang, the
// 2-byte English set for the 8-bit languages.
U16 T_NAV_u16NextWCharInAlphabet(U32 nLang, U16 cThis);
U16 T_NAV_u16PrevWCharInAlphabet(U32 nLang, U16 cThis);
char T_NAV_cNextCharInAlphabet(U32 nLang, char cThis);
char T_NAV_cPrevCharInAlphabet(U32 nLang, char cThis);

// ---- Track appearance screens ----------------------------------------------------------------
void T_NAV_EDIT_vTrackDefaultsSetup(void);
void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void);
// Yes of their "Save Changes?" (and right on Save); T_NAV_vETCancel is the No.
void T_NAV_vECTSave(void);
void T_NAV_vEDTSave(void);
void T_NAV_vETCancel(void);

// ---- Screens that nothing in the unit opens: their openers call these ------------------------
// The edit waypoint screen for waypoint slot nIndex; Save stores the changed record and calls
// pSave(nIndex), leaving without saving calls pCancel(nIndex) (either may be null).
void T_NAV_EDIT_vEditWaypointSetup(U32 nIndex, NAV_EDIT_DONE_FN pSave, NAV_EDIT_DONE_FN pCancel,
                                   const char* const* pTitle);
// Yes and No of its "Save Changes?".
void T_NAV_vEWSave(void);
void T_NAV_vEWCancel(void);
// The edit track screen for saved track nIndex: name, visibility, style and colour.
void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, NAV_EDIT_DONE_FN pSave, NAV_EDIT_DONE_FN pCancel,
                                const char* const* pTitle);
void T_NAV_vETSave(void);
// The track and route lists; FALSE (nothing opened) when the store has none. The route list
// starts with a Forward/Reverse row when bAskDirection.
BOOLEAN T_NAV_EDIT_bSelectTrackSetup(NAV_SELECT_TRACK_FN pSelect, const char* const* pConfirmation,
                                     const char* const* pTitle);
BOOLEAN T_NAV_EDIT_bSelectRouteSetup(BOOLEAN bAskDirection, NAV_SELECT_ROUTE_FN pSelect,
                                     const char* const* pConfirmation, const char* const* pTitle);
void T_NAV_vSTSelect(void);
void T_NAV_vSTCancel(void);
void T_NAV_vSRSelect(void);
void T_NAV_vSRCancel(void);
// The edit route screen for route slot nIndex: its name and its points, appended from the list
// of all waypoints. The store is written only by T_NAV_vERSave.
void T_NAV_EDIT_vEditRouteSetup(U32 nIndex, NAV_EDIT_DONE_FN pSave, NAV_EDIT_DONE_FN pCancel,
                                const char* const* pTitle);
BOOLEAN T_NAV_vEditRouteHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_NAV_vERSave(void);
void T_NAV_vERCancel(void);
// The legs of route slot nIndex, from the boat to its first point and from point to point.
void T_NAV_EDIT_vRouteInfoSetup(U32 nIndex, const char* const* pTitle);

// ---- Selection lists -------------------------------------------------------------------------
// The waypoint list; FALSE (nothing opened) without waypoints. pConfirmation, when given, is
// asked before the choice is carried out.
BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_SELECT_WAYPOINT_FN pSelect, const char* const* pConfirmation,
                                        const char* const* pTitle, BOOLEAN bDisplayNetworkedWaypoints);
// The point list of waypoints and routes; opens even when empty and returns whether it has
// entries.
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_SELECT_POINT_FN pSelect, const char* const* pConfirmation,
                                        const char* const* pTitle, BOOLEAN bDisplayNetworkedPoints,
                                        BOOLEAN bTrackStartEnd, BOOLEAN bAllowFlyoutPositionMenu);
void T_NAV_vSWSelect(void);
void T_NAV_vSWCancel(void);
void T_NAV_vSelectTWRPoint(void);
void T_NAV_vSelectTWRPointAction(void);

// ---- Lake lists ------------------------------------------------------------------------------
enum NAV_LAKELIST_SORT_ORDER : U32 {
    NAV_LAKELIST_SORT_BY_A_F = 0,
    NAV_LAKELIST_SORT_BY_G_L = 1,
    NAV_LAKELIST_SORT_BY_M_R = 2,
    NAV_LAKELIST_SORT_BY_S_Z = 3,
    NAV_LAKELIST_SORT_BY_KELVRA = 4,
    NAV_LAKELIST_SORT_BY_SIZEOFLIST = 5,
};
// The lake-chart list (type 0) and the fishing-spot list (type 1); FALSE when no alphabetic range
// has a lake.
BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_SELECT_LAKE_FN pSelect, const char* const* pConfirmation,
                                        const char* const* pTitle);
BOOLEAN T_NAV_EDIT_bSelectLQLakeListSetup(NAV_SELECT_LAKE_FN pSelect, const char* const* pConfirmation,
                                          const char* const* pTitle);
// Fills pu16Indexes (room for MAX_WAYPOINTS) with the lakes of the range, sorted by name, and
// returns their number (also the open list's count). Takes mutex 9.
U32 T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_ORDER eSortBy, U16* pu16Indexes, U32 u32Type);
int T_NAV_EDIT_nCompareLakeListItemsByName(const void* pW1, const void* pW2);
int T_NAV_EDIT_nCompareLQLakeListItemsByName(const void* pW1, const void* pW2);
// A lake-chart lake's position (Mercator metres) and chart scale; FALSE, nothing written, for an
// index the list does not hold.
BOOLEAN T_NAV_vCopyLakeListPoint(S32 s32Lake, POINT* pPoint, S32* pScale);

// ---- AIS -------------------------------------------------------------------------------------
void T_NAV_EDIT_vAisLimitsSetUp(void);
void T_NAV_vAisLimitsSave(void);
void T_NAV_vAisLimitsCancel(void);
// FALSE (nothing opened) with AIS off ("SAIS") or an empty pool.
BOOLEAN T_NAV_vAisTargetListSetup(void);
// The NMEA task removed target nMMSI from pool index nIndex. Takes RES_NAV_EDIT, then
// RES_AIS_DATA: never call it holding RES_AIS_DATA.
void T_NAV_vDeleteTargetListIndex(U32 nMMSI, U32 nIndex);
// Digit editing of the limit being edited (state 2: CPA, 4: TCPA; other states do nothing).
void T_NAV_vAisLimitsUp(U32 u32State);
void T_NAV_vAisLimitsDown(U32 u32State);
void T_NAV_vAisLimitsRight(U32 u32State);
void T_NAV_vAisLimitsLeft(U32 u32State);
void T_NAV_EDIT_vAisLimitsSaveTCPAUsingCheckKey(void);
// Moves the chart cursor onto the target ("ICLT", "ICLN", "ICTD", "ICND", "ICHD") with the good
// click; the bad click without the boat's position and heading or the target's position. Takes
// RES_AIS_DATA (it nests).
struct ais_DeviceInfo;
void T_NAV_vCursorToAisPoint(ais_DeviceInfo* pAisInfo);
// One row of the target list: the name (on two lines from 11 characters), MMSI, course, speed
// and TCPA as shown (empty when not valid), the ship type and its icon.
typedef struct {
    char sName1[24];
    char sName2[24];
    char sMMSI[16];
    char sCOG[16];
    char sSpeed[16];
    char sTCPA[16];
    U8 u8ShipType;
    const ICON* pIcon;
} NAV_AIS_ROW;
void T_NAV_vAisFormatRow(const ais_DeviceInfo* pTarget, NAV_AIS_ROW* pRow);
// Test access: the target list's selection, and the limit editor's field, cursor and texts
// (narrow; 15 and 11 bytes).
void T_NAV_vAisListSelection(S32* pnSelIndex, U32* pnMMSI, S32* pnStartIndex);
void T_NAV_vAisLimitsState(U32* peState, S32* pnPosition, char* pcCPA, char* pcTCPA);

// The waypoint manager and info window the navigation task also hands keys and settings to.
#include "navscreens/t_nav_group.h"
#include "navscreens/t_nav_info.h"
#include "view/u_keyboard.h"
