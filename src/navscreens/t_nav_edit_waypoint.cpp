// The edit waypoint screen: Name, Latitude, Longitude, Icon and Save over a copy of one stored
// waypoint, written back only on Save. Its cursor keys run through the frame's tables.
#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_datum.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "menu/t_messagebox.h"
#include "menu/u_info.h"
#include "menu/u_menu.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_priv.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navedit.h"

namespace {

constexpr U8 kIconLast = 70;
constexpr U8 kIconSkipped = 30;

// The stored name as it was at opening, for a save that leaves it unchanged.
char s_acOriginalName[NAV_WAYPOINT_NAME_SIZE];

void formatPosition() {
    POSITION p = {0, 0};
    nv_MeterToDegr(&s_WptEdit.Waypoint.pt, &p);
    U32 datum = 0;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum))
        WGS84_2_Datum(p.lat, p.lon, &p.lat, &p.lon, (DATUM_PLANE)datum);
    char text[U_NAV_POSITION_TEXT_SIZE];
    for (int i = 0; i < 2; i++) {
        memset(text, 0, sizeof text);
        U_NAV_vFormatPosition(i == 0 ? D_POSITION_LAT : D_POSITION_LON, i == 0 ? p.lat : p.lon, text,
                              s_WptEdit.ePosFormat, s_WptEdit.nLang, IPS_SPACE);
        char* out = i == 0 ? s_WptEdit.sLat : s_WptEdit.sLon;
        memcpy(out, text, sizeof s_WptEdit.sLat - 2);
        out[sizeof s_WptEdit.sLat - 2] = out[sizeof s_WptEdit.sLat - 1] = 0;
    }
}

void complete(bool bSaved) {
    const NAV_EDIT_DONE_FN fn = bSaved ? s_WptEdit.pSave : s_WptEdit.pCancel;
    const U32 index = s_WptEdit.nIndex;
    // Only this screen is closed: another may have taken the frame while a question was up.
    if (s_eNavEditState == NAV_EDIT_WAYPOINT) T_NAV_EDIT_vClose();
    if (fn) fn(index);
}

bool manOverboard() {
    return s_WptEdit.Waypoint.u8Status == WPT_STATUS_MOB;
}

}  // namespace

void T_NAV_EDIT_vEditWaypointSetup(U32 nIndex, NAV_EDIT_DONE_FN pSave, NAV_EDIT_DONE_FN pCancel,
                                   const char* const* pTitle) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    s_WptEdit.eState = WPT_EDIT_NAME;
    s_WptEdit.nPosition = 0;
    U32 fmt = F_DD_MM_MMM;
    if (!H_DATABASE_bFetchU32(FCC("SIPF"), &fmt)) fmt = F_DD_MM_MMM;
    s_WptEdit.ePosFormat = (NAV_FORMAT_ENUM)fmt;
    s_WptEdit.nLang = (U32)nCurrentLanguage();
    s_WptEdit.nIndex = nIndex;
    memset(&s_WptEdit.Waypoint, 0, sizeof s_WptEdit.Waypoint);
    T_NAV_vCopyWaypoint((U16)nIndex, &s_WptEdit.Waypoint);
    memcpy(s_acOriginalName, s_WptEdit.Waypoint.sName, sizeof s_acOriginalName);
    T_NAV_EDIT_vWideName(s_WptEdit.Waypoint.sName, sizeof s_WptEdit.Waypoint.sName, s_acOriginalName,
                         sizeof s_acOriginalName);
    formatPosition();
    s_WptEdit.bLatDirty = s_WptEdit.bLonDirty = s_WptEdit.bDirty = FALSE;
    s_WptEdit.pSave = pSave;
    s_WptEdit.pCancel = pCancel;
    T_NAV_EDIT_vOpen(NAV_EDIT_WAYPOINT, pTitle, nullptr);
    L_MUTEX_Unlock(RES_NAV_EDIT);
}

BOOLEAN T_NAV_bEWIconUp(void) {
    U8& i = s_WptEdit.Waypoint.u8Icon;
    if (i == 0 || i == kIconLast + 2)
        i = kIconLast;
    else if (i == kIconSkipped + 1)
        i = kIconSkipped - 1;
    else
        i--;
    s_WptEdit.bDirty = TRUE;
    return TRUE;
}

BOOLEAN T_NAV_bEWIconDown(void) {
    U8& i = s_WptEdit.Waypoint.u8Icon;
    if (i == kIconSkipped - 1)
        i = kIconSkipped + 1;
    else if (i >= kIconLast)
        i = 0;
    else
        i++;
    s_WptEdit.bDirty = TRUE;
    return TRUE;
}

void T_NAV_vEWSaveCommon(void) {
    if (s_WptEdit.bLatDirty || s_WptEdit.bLonDirty) {
        POSITION p = {0, 0};
        if (U_NAV_bParsePosition(D_POSITION_LAT, s_WptEdit.sLat, &p.lat, s_WptEdit.ePosFormat, s_WptEdit.nLang) &&
            U_NAV_bParsePosition(D_POSITION_LON, s_WptEdit.sLon, &p.lon, s_WptEdit.ePosFormat, s_WptEdit.nLang)) {
            U32 datum = 0;
            if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum))
                Datum_2_WGS84((DATUM_PLANE)datum, p.lat, p.lon, &p.lat, &p.lon);
            POINT pt;
            if (NV_bSucceeded(nv_DegrToMeter(&p, &pt))) {
                if (s_WptEdit.bLatDirty) s_WptEdit.Waypoint.pt.y = pt.y;
                if (s_WptEdit.bLonDirty) s_WptEdit.Waypoint.pt.x = pt.x;
            }
        }
    }
    WAYPOINT w = s_WptEdit.Waypoint;
    T_NAV_EDIT_vStoreName(w.sName, sizeof w.sName, s_WptEdit.Waypoint.sName, sizeof s_WptEdit.Waypoint.sName,
                          s_acOriginalName);
    T_NAV_vSaveWaypoint((U16)s_WptEdit.nIndex, &w, FALSE, FALSE);
    complete(true);
}

BOOLEAN T_NAV_bEWSave(void) {
    T_NAV_vEWSaveCommon();
    return TRUE;
}

// The confirmation's answers run in the message-box task: they take the screens' lock (it nests).
void T_NAV_vEWSave(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    T_NAV_vEWSaveCommon();
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

void T_NAV_vEWCancel(void) {
    L_MUTEX_LockWait(RES_NAV_EDIT);
    complete(false);
    L_MUTEX_Unlock(RES_NAV_EDIT);
    T_NAV_EDIT_vGood();
}

void T_NAV_EDIT_vEditWaypointExit(void) {
    switch (s_WptEdit.eState) {
        case WPT_EDIT_NAME_VALUE:
            T_NAV_vEWNameExit();
            T_NAV_EDIT_vGood();
            return;
        case WPT_EDIT_LAT_VALUE:
            s_WptEdit.eState = WPT_EDIT_LAT;
            s_WptEdit.nPosition = 0;
            T_NAV_EDIT_vGood();
            return;
        case WPT_EDIT_LON_VALUE:
            if (!T_NAV_EDIT_bLongitudeValid()) {
                T_NAV_EDIT_vBad();
                return;
            }
            s_WptEdit.eState = WPT_EDIT_LON;
            s_WptEdit.nPosition = 0;
            T_NAV_EDIT_vGood();
            return;
        case WPT_EDIT_ICON_VALUE:
            s_WptEdit.eState = WPT_EDIT_ICON;
            T_NAV_EDIT_vGood();
            return;
        case WPT_EDIT_NAME:
        case WPT_EDIT_LAT:
        case WPT_EDIT_LON:
        case WPT_EDIT_ICON:
        case WPT_EDIT_SAVE:
            if (s_WptEdit.bDirty)
                T_MESSAGEBOX_vSetupConfMessageWithTitle(T_NAV_EDIT_pcText(Save_Changes, (U32)nCurrentLanguage()),
                                                        T_NAV_vEWCancel, T_NAV_vEWSave, TRUE, 0);
            else
                complete(false);
            T_NAV_EDIT_vGood();
            return;
        default:
            T_NAV_EDIT_vClose();
            return;
    }
}

// ---- Drawing --------------------------------------------------------------------------------------

namespace {

struct Row {
    const char* const* label;
    S32 y;
};
const Row kRows[5] = {{Edit_Name, 340}, {Edit_Latitude, 287}, {Edit_Longitude, 234}, {Edit_Icon, 181},
                      {Edit_Save, 128}};

void infoBox(BITMAP* b, const FONT_DEF* font) {
    T_NAV_EDIT_vRounded(b, 131, 290, 24, 380, 76, 5, false);
    T_NAV_EDIT_vRounded(b, 131, 291, 25, 378, 74, 3, false);
    char line[124], date[T_INFO_TIME_SIZE];
    T_NAV_EDIT_vCreatedLine(s_WptEdit.Waypoint.u32DateTime, s_WptEdit.nLang, font, 348, line, sizeof line, date);
    T_NAV_EDIT_vText(b, 306, 38, font, 131, line);
    T_NAV_EDIT_vText(b, 654 - (S32)G_STRING_u32GetWidth(font, date), 38, font, 131, date);
    if (s_WptEdit.Waypoint.u16Depth == 0) return;
    const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_DEPTH);
    char value[T_INFO_VALUE_SIZE] = {};
    T_INFO_vFormatDepth(s_WptEdit.Waypoint.u16Depth * 0.01, units, value, FALSE);
    char depth[84];
    T_NAV_EDIT_vLabelLine(Edit_Depth, s_WptEdit.nLang, value,
                          T_NAV_EDIT_pcUnits(units, s_WptEdit.nLang),
                          depth, sizeof depth);
    T_NAV_EDIT_vText(b, 306, 68, font, 131, depth);
}

}  // namespace

void T_NAV_vEditWaypointRender(BITMAP* pBitmap) {
    const U32 lang = s_WptEdit.nLang;
    const FONT_DEF* font = T_NAV_EDIT_pBoldFont(17);
    const WPT_EDIT_STATE e = s_WptEdit.eState;
    const bool mob = manOverboard();

    T_NAV_EDIT_vRounded(pBitmap, 128, 289, 23, 382, 394, 6, true);
    T_NAV_vDrawTitleBox(pBitmap, s_pNavEditTitle, lang);
    T_NAV_EDIT_vRounded(pBitmap, 131, 290, 96, 380, 320, 5, false);
    T_NAV_EDIT_vRounded(pBitmap, 131, 291, 97, 378, 318, 3, false);

    // The selected field's label.
    if (e == WPT_EDIT_NAME || e == WPT_EDIT_LAT || e == WPT_EDIT_LON || e == WPT_EDIT_ICON) {
        const Row& r = kRows[(e - 1) / 2];
        const U32 w = G_STRING_u32GetWidth(font, T_NAV_EDIT_pcText(r.label, lang));
        T_NAV_EDIT_vRounded(pBitmap, 130, 295, r.y - 5, w + 9, 33, 3, false);
        T_NAV_EDIT_vRounded(pBitmap, 128, 296, r.y - 4, w + 7, 31, 3, true);
    }
    for (const Row& r : kRows) T_NAV_EDIT_vText(pBitmap, 300, r.y, font, 131, T_NAV_EDIT_pcText(r.label, lang));

    // Value boxes, filled while their value is edited.
    for (int i = 0; i < 3; i++) {
        if (i > 0 && mob) continue;
        const S32 y = kRows[i].y - 5;
        T_NAV_EDIT_vRounded(pBitmap, 130, 432, y, 232, 33, 3, false);
        if (e == (WPT_EDIT_STATE)(2 * i + 2)) T_NAV_EDIT_vRounded(pBitmap, 128, 432, y + 1, 232, 31, 3, true);
    }
    if (!mob) T_NAV_EDIT_vRounded(pBitmap, 130, 432, 176, 36, 36, 3, false);
    if (e == WPT_EDIT_ICON_VALUE) T_NAV_EDIT_vRounded(pBitmap, 200, 433, 177, 34, 34, 3, true);

    // Values.
    if (e == WPT_EDIT_NAME_VALUE) {
        T_NAV_EDIT_vPutEditText(pBitmap, 440, 340, font, s_WptEdit.Waypoint.sName, sizeof s_WptEdit.Waypoint.sName,
                                TRUE, s_WptEdit.nPosition, TRUE, lang);
    } else {
        char name[2 * NAV_WAYPOINT_NAME_SIZE + 4];
        T_NAV_EDIT_vDisplayName(s_WptEdit.Waypoint.sName, sizeof s_WptEdit.Waypoint.sName, name, sizeof name);
        POINT at = {440, 340};
        T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, T_NAV_EDIT_colEntry(131), &at, font, name);
    }
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    if (e == WPT_EDIT_LAT_VALUE)
        T_NAV_EDIT_vPutEditText(pBitmap, 440, 287, font, s_WptEdit.sLat, sizeof s_WptEdit.sLat, wide,
                                s_WptEdit.nPosition, FALSE, lang);
    else
        T_NAV_EDIT_vText(pBitmap, 440, 287, font, 131, s_WptEdit.sLat);
    if (e == WPT_EDIT_LON_VALUE)
        T_NAV_EDIT_vPutEditText(pBitmap, 440, 234, font, s_WptEdit.sLon, sizeof s_WptEdit.sLon, wide,
                                s_WptEdit.nPosition, FALSE, lang);
    else
        T_NAV_EDIT_vText(pBitmap, 440, 234, font, 131, s_WptEdit.sLon);
    const U8 i = s_WptEdit.Waypoint.u8Icon;
    if (const ICON* icon = i < NAV_NUM_LARGE_ICONS ? g_NAV_Icons_Large[i] : nullptr) {
        const POINT at = {433 + (35 - (S32)G_ICON_u32GetWidth(icon)) / 2,
                          177 + (35 - (S32)G_ICON_u32GetHeight(icon)) / 2};
        G_ICON_vPut(pBitmap, icon, &at);
    }

    // Save.
    const U32 sw = G_STRING_u32GetWidth(font, T_NAV_EDIT_pcText(Edit_Save, lang));
    T_NAV_EDIT_vRounded(pBitmap, 130, 295, 123, sw + 23, 33, 3, false);
    if (e == WPT_EDIT_SAVE) {
        T_NAV_EDIT_vRounded(pBitmap, 128, 295, 124, sw + 21, 31, 3, true);
        T_NAV_EDIT_vText(pBitmap, 300, 128, font, 131, T_NAV_EDIT_pcText(Edit_Save, lang));
        U_MENU_vDrawArrowRight(pBitmap, POINT{(S32)sw + 301, 128}, 23, T_NAV_EDIT_colEntry(131));
    }
    infoBox(pBitmap, font);
}
