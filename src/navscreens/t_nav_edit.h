#pragma once
// Navigation edit screens, lists and info window (stand-in until the navigation data screens are
// built: no screen is ever shown, so none takes a key and every opening reports that nothing
// opened; the current-track appearance screen and the info window open nothing).

#include "base/u_nav_twr.h"
#include "graphics/g_fonts.h"
#include "navstore/t_nav_twr.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"

typedef void (*NAV_SELECT_WAYPOINT_FN)(U16 u16Waypoint);
typedef void (*NAV_SELECT_POINT_FN)(ST_POINT_TYPE_INDEX sPoint);
typedef void (*NAV_SELECT_LAKE_FN)(S32 s32Lake);

// Keys for a shown screen; TRUE when it took the key.
BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
// Lists that call back with the chosen item; FALSE when the list could not open.
BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(const char* const* pTitle, NAV_SELECT_WAYPOINT_FN pCallback);
BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(const char* const* pTitle, NAV_SELECT_POINT_FN pCallback);
void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void);
// The lake-chart and fishing-spot lake lists; without the lake charts both are empty.
BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(const char* const* pTitle, NAV_SELECT_LAKE_FN pCallback);
BOOLEAN T_NAV_EDIT_bSelectLQLakeListSetup(const char* const* pTitle, NAV_SELECT_LAKE_FN pCallback);
// A lake's position (Mercator metres) and chart scale; FALSE when the list has no such lake.
BOOLEAN T_NAV_vCopyLakeListPoint(S32 s32Lake, POINT* pPoint, S32* pScale);
// Tests give the lake list one lake (scale 0 or more) or empty it (a negative index).
void T_NAV_EDIT_vSetLakeForTest(S32 s32Lake, POINT pt, S32 s32Scale);
// Editors of one stored waypoint or route; FALSE when nothing opened.
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Waypoint);
BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Route);
// The waypoint icon choosers before a mark; without the screens they mark nothing.
void T_NAV_GROUP_vSelectWaypointIconForMark(void);
void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void);
// The manager's view of a new mark: shown, and highlighted.
void T_NAV_GROUP_vSetWaypointVisible(U16 u16Waypoint);
void T_NAV_GROUP_vSetCurrentHighlight(U16 u16Link);
// The next default route name ("RT%03d"), or null when all 50 routes are in use.
char* T_NAV_GROUP_pGetDefaultRouteName(void);
// Removes every link to the item from the group and its subgroups.
void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link);
// The navigation information window at the boat.
void T_NAV_INFO_vSetup(U32 u32Mode, U32 u32Page);
// Settings of the screens restored with the navigation defaults (priority of the writer); the
// screens keep no settings yet, so these do nothing.
void T_NAV_EDIT_vReset(U32 u32Priority);
void T_NAV_GROUP_vReset(U32 u32Priority);
void T_NAV_INFO_vReset(void);
// The waypoint manager's share of a settings notice: nothing while it is never open.
void T_NAV_GROUP_vHandleNewData(const struct MESSAGE_NEW_DATA* pMsg);

// Names of waypoints, routes and tracks as the overlays show them: narrow text, or 2-byte
// big-endian characters in a wide-character language (up to 12 bytes, ending at a zero).
U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcName);
// Width of the one 2-byte character at pcCharacter.
U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, const char* pcCharacter);
void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pPoint, const FONT_DEF* pFont,
                                      const char* pcName);
// Byte-wise comparisons with A to Z taken as a to z: 1, -1 at the first difference, 0 when equal.
// The counted form compares at most u32Length characters, but always the first.
S32 T_NAV_EDIT_s32StrcmpIgnoreCase(const char* s1, const char* s2);
S32 T_NAV_EDIT_s32StrncmpIgnoreCase(const char* s1, const char* s2, U32 u32Length);
