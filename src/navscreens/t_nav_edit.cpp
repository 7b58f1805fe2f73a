// Stand-ins of the navigation data screens (see the header).
#include "navscreens/t_nav_edit.h"

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "graphics/g_string.h"
#include "navscreens/standin_navinfo.h"
#include "navstore/t_nav_group_data.h"
#include "runtime/h_database.h"

BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE*) {
    return FALSE;
}

BOOLEAN T_NAV_GROUP_bHandleKeys(const MSG_KEY_CHANGE*) {
    return FALSE;
}

BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE*) {
    return FALSE;
}

BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(const char* const*, NAV_SELECT_WAYPOINT_FN) {
    return T_NAV_bWaypointsExist();
}

BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(const char* const*, NAV_SELECT_POINT_FN) {
    return T_NAV_bWaypointsExist();
}

void T_NAV_EDIT_vCurrentTrackAppearanceSetup(void) {}

namespace {
struct LAKE {
    S32 index = -1;
    POINT pt{};
    S32 scale = 0;
} s_lake;
}  // namespace

BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(const char* const*, NAV_SELECT_LAKE_FN) {
    return s_lake.index >= 0;
}

BOOLEAN T_NAV_EDIT_bSelectLQLakeListSetup(const char* const*, NAV_SELECT_LAKE_FN) {
    return s_lake.index >= 0;
}

BOOLEAN T_NAV_vCopyLakeListPoint(S32 s32Lake, POINT* pPoint, S32* pScale) {
    if (s32Lake < 0 || s32Lake != s_lake.index) return FALSE;
    if (pPoint) *pPoint = s_lake.pt;
    if (pScale) *pScale = s_lake.scale;
    return TRUE;
}

void T_NAV_EDIT_vSetLakeForTest(S32 s32Lake, POINT pt, S32 s32Scale) {
    s_lake = LAKE{s32Lake, pt, s32Scale};
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16) {
    return FALSE;
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16) {
    return FALSE;
}

void T_NAV_GROUP_vSelectWaypointIconForMark(void) {}

void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void) {}

void T_NAV_GROUP_vSetWaypointVisible(U16) {}

void T_NAV_GROUP_vSetCurrentHighlight(U16) {}

char* T_NAV_GROUP_pGetDefaultRouteName(void) {
    static char s_acName[NAV_ROUTE_NAME_SIZE];
    if (T_NAV_u16FindAvailableRoute(FALSE) == NAV_NO_INDEX) return nullptr;
    U32 n = 1;
    if (!H_DATABASE_bFetchU32(FCC("SRCN"), &n) || n == 0) n = 1;
    snprintf(s_acName, sizeof s_acName, "RT%03u", (unsigned)(n % 1000));
    H_DATABASE_bUpdateValueU32(FCC("SRCN"), n + 1, P_NORMAL);
    return s_acName;
}

void T_NAV_GROUP_vDeleteAllInstancesFromGroup(U16 u16Group, U16 u16Link) {
    for (int i = 0; i < MAX_WAYPOINTS && T_NAV_GROUP_DATA_bRemoveLink(u16Group, u16Link); i++) {
    }
}

void T_NAV_INFO_vSetup(U32 u32Mode, U32 u32Page) {
    T_NAV_INFO_vRecordCall("Setup %u %u", (unsigned)u32Mode, (unsigned)u32Page);
}

void T_NAV_EDIT_vReset(U32) {}
void T_NAV_GROUP_vReset(U32) {}
void T_NAV_INFO_vReset(void) {
    T_NAV_INFO_vRecordCall("Reset");
}
void T_NAV_GROUP_vHandleNewData(const MESSAGE_NEW_DATA*) {}

namespace {
// A bounded, terminated copy of a name field.
void vNameCopy(const char* pcName, char (&out)[2 * NAV_WAYPOINT_NAME_SIZE + 2]) {
    memset(out, 0, sizeof out);
    if (!pcName) return;
    size_t n = 0;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        while (n + 1 < NAV_WAYPOINT_NAME_SIZE && (pcName[n] || pcName[n + 1])) n += 2;
    } else {
        n = strnlen(pcName, NAV_WAYPOINT_NAME_SIZE);
    }
    memcpy(out, pcName, n);
}
}  // namespace

U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pcName) {
    char name[2 * NAV_WAYPOINT_NAME_SIZE + 2];
    vNameCopy(pcName, name);
    return G_STRING_u32GetWidth(pFont, name);
}

U32 T_NAV_EDIT_u32GetWidthChineseWypt(const FONT_DEF* pFont, const char* pcCharacter) {
    const char one[4] = {pcCharacter[0], pcCharacter[1], 0, 0};
    return G_STRING_u32GetWidth(pFont, one);
}

void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pPoint, const FONT_DEF* pFont,
                                      const char* pcName) {
    char name[2 * NAV_WAYPOINT_NAME_SIZE + 2];
    vNameCopy(pcName, name);
    G_STRING_vPut(pBitmap, color, pPoint, pFont, name);
}

namespace {

U8 u8Lower(char c) {
    const U8 b = (U8)c;
    return b >= 'A' && b <= 'Z' ? (U8)(b + ('a' - 'A')) : b;
}

}  // namespace

S32 T_NAV_EDIT_s32StrncmpIgnoreCase(const char* s1, const char* s2, U32 u32Length) {
    U32 i = 0;
    do {
        const U8 a = u8Lower(s1[i]), b = u8Lower(s2[i]);
        if (a != b) return a > b ? 1 : -1;
        if (a == 0) return 0;
    } while (++i < u32Length);
    return 0;
}

S32 T_NAV_EDIT_s32StrcmpIgnoreCase(const char* s1, const char* s2) {
    for (U32 i = 0;; i++) {
        const U8 a = u8Lower(s1[i]), b = u8Lower(s2[i]);
        if (a != b) return a > b ? 1 : -1;
        if (a == 0) return 0;
    }
}
