// Waypoint manager: the waypoint forms (create, edit, save as), the waypoint settings dialog, the
// icon chooser of a mark, and the openings of these forms from outside the manager.

#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "menu/t_menu.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_group_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

// Captured when the mark's icon chooser opens and used when its icon is saved, so the mark gets
// the position of the opening moment, not of the save. It goes back to 0,0 after use.
POINT posSavedBeforeMark = {0, 0};

namespace {

constexpr U32 kNameBuf = 24;
constexpr U32 kPosBuf = U_NAV_POSITION_TEXT_SIZE;

// The window and its fields hold pointers to these records and buffers, not copies, so they are
// static and must outlive the function that opens the form.
WAYPOINT s_EditWaypoint;
// Shared by the create, edit and save-as forms; each opener refills it before building its name
// field.
char s_acWptName[kNameBuf];
char s_acLat[kPosBuf], s_acLon[kPosBuf];
// Position texts as the edit form opened. While both still match the fields, the stored point is
// kept as it is instead of being parsed back from rounded text.
char s_strOriginWpLat[kPosBuf], s_strOriginWpLon[kPosBuf];
U8 s_u8Category, s_u8IconIndex, s_u8Visibility;
// The icon row as it opened: the stored icon stays unless the row was changed.
U8 s_u8CategoryAtOpen, s_u8IconIndexAtOpen;
// Icon number of the record being edited, not a list index. It is written back when the icon rows
// are unchanged.
U8 s_u8StoredIcon;
char s_acFooter[128];
const char* s_apFooter[2] = {s_acFooter, nullptr};
// The position fields point at these buffers and positionMasks rewrites them in place. The longest
// text has 13 characters, so 16 bytes leave room for the terminator.
char s_acLatMask[16] = "S 79 59 999 ";
char s_acLonMask[16] = "W 199 59 999 ";

// The order gives the field value: 0 is hidden and 1 is visible, the reverse of bHide in the
// record.
const char* const* const s_StringListVisibility[2] = {WPM_Hidden, WPM_Visible};
const char* const* const s_StringListDefaultSelect[2] = {WPM_Default, WPM_Select};

// Seven rows and an empty field that ends the list; the other field arrays below also keep their
// last entry for this.
EDIT_FIELD s_EditFieldsWaypoint[8];
POPUP_EDIT_WINDOW s_EditWinWaypoint;
EDIT_FIELD s_EditFieldsSaveAs[3];
POPUP_EDIT_WINDOW s_EditWinSaveAs;
WAYPOINT s_SaveAsWaypoint;

WAYPOINT_SETTINGS s_WaypointSettings;
U8 s_u8SettingsCategory, s_u8SettingsIcon, s_u8SettingsSelect;
EDIT_FIELD s_EditFieldsSettings[5];
POPUP_EDIT_WINDOW s_EditWinSettings;
U8 s_u8DefaultWaypointIcon;
BOOLEAN s_bTurnOnSelectionForMark;

// The mark's icon chooser.
WAYPOINT_ICON waypointIcon;
U8 s_u8GroupIconCategory, u8Icon;
EDIT_FIELD s_EditFiledsNewWaypoint[4];
POPUP_EDIT_WINDOW EditWinWaypointIcon;

EDIT_FIELD field(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, void* value, const char* mask,
                 const void* list = nullptr, U16 count = 0, EDIT_HOOK_FN hook = nullptr, S16 pct = 0) {
    // Reorders the arguments so that the optional ones come last and plain rows can leave them
    // out.
    return T_NAV_GROUP_sEditField(name, type, len, value, mask, pct, list, count, hook);
}

void window(POPUP_EDIT_WINDOW* w, EDIT_FIELD* fields, EDIT_UPDATE_FN upd, EDIT_SAVE_FN save, void* data,
            U16 index, const char* const* footer) {
    *w = POPUP_EDIT_WINDOW{};
    // The whole window was just cleared, so a caller must set extras such as bOutside,
    // pKeyHandleFunc or pDestoryFunc after this function; set earlier, they would be lost.
    w->pEditFields = fields;
    w->pUpdateDataFunc = upd;
    w->pSaveFunc = save;
    w->pData = data;
    w->u32Index = index;
    w->parent.ppStrFooter = footer;
}

bool wide() {
    return T_NAV_GROUP_bWide();
}

// The name field: 11 narrow positions, or 5 wide ones (the first a preset code in Korean and Chinese).
void nameField(EDIT_FIELD* f) {
    if (!wide()) {
        *f = field(WPM_Name, EDIT_TYPE_CHAR, 11, s_acWptName, "CCCCCCCCCCC");
    } else if (T_NAV_GROUP_bPresetLanguage()) {
        *f = field(WPM_Name, EDIT_TYPE_MIXED_CHAR, 5, s_acWptName, "MUUUUU");
    } else {
        *f = field(WPM_Name, EDIT_TYPE_CHAR_U, 5, s_acWptName, "UUUUU");
    }
}

// A stored name into a field buffer in the field's form.
void nameToField(char* out, U32 size, const char* stored, U32 storedSize) {
    // Copying at most size - 2 bytes into a zeroed buffer leaves two zero bytes at the end, which
    // terminates a narrow and a wide text alike. The buffer must therefore have at least 2 bytes.
    memset(out, 0, size);
    memcpy(out, stored, storedSize < size - 2 ? storedSize : size - 2);
}

// A field's name into a record's name field of u32Size bytes, trailing blanks removed.
void fieldToName(char* rec, U32 u32Size, const char* value) {
    // Zeroing first gives equal names equal bytes over the full field; the save-as form relies on
    // this when it compares names with memcmp.
    memset(rec, 0, u32Size);
    if (wide()) {
        // Counts two-byte characters up to a zero pair or the end of the record field. With a
        // field of 11 bytes, n stops at 5 and ten bytes are copied. A name that fills the field
        // gets no terminator.
        U32 n = 0;
        while (2 * n + 1 < u32Size && (value[2 * n] || value[2 * n + 1])) n++;
        memcpy(rec, value, 2 * n < u32Size ? 2 * n : u32Size);
        if (2 * n + 1 < u32Size) rec[2 * n] = rec[2 * n + 1] = 0;
    } else {
        memcpy(rec, value, strnlen(value, u32Size));
    }
    T_NAV_GROUP_vTrimName(rec, u32Size, wide());
}

U32 textLength(const char* t) {
    // The wide length is halved so that both branches count character positions, as the field
    // length needs.
    return wide() ? U_WSTRING_u32w_strlen(t, TRUE) / 2 : (U32)strlen(t);
}

void positionMasks(U32* pFormat) {
    // 6 is preset as the format for when the database supplies none. Formats 5, 6 and 7 choose a
    // mask pair; another value leaves the mask texts as they stand.
    U32 f = 6;
    H_DATABASE_bFetchU32(FCC("SIPF"), &f);
    *pFormat = f;
    if (f == 6) {
        strcpy(s_acLatMask, "S 79 59 999 ");
        strcpy(s_acLonMask, "W 199 59 999 ");
    } else if (f == 7) {
        strcpy(s_acLatMask, "S 79 59 99 ");
        strcpy(s_acLonMask, "W 199 59 99 ");
    } else if (f == 5) {
        strcpy(s_acLatMask, "S 79 99999 ");
        strcpy(s_acLonMask, "W 199 99999 ");
    }
}

// Latitude and longitude texts of a Mercator point in the field's form.
void formatPosition(const POINT& pt) {
    U32 fmt = 6;
    // Runs first because the format it reads is also needed for the two texts below, which keeps
    // mask and text in the same format.
    positionMasks(&fmt);
    POSITION pos{};
    nv_MeterToDegr(&pt, &pos);
    char lat[kPosBuf] = "", lon[kPosBuf] = "";
    const U32 lang = (U32)nCurrentLanguage();
    U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, lat, (NAV_FORMAT_ENUM)fmt, lang, IPS_SPACE);
    U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, lon, (NAV_FORMAT_ENUM)fmt, lang, IPS_SPACE);
    // Clears the buffers to their full length: they are later compared whole with memcmp, so
    // leftover bytes behind a shorter text would look like an edit.
    memset(s_acLat, 0, sizeof s_acLat);
    memset(s_acLon, 0, sizeof s_acLon);
    if (wide()) {
        U_WSTRING_vAscii2Unicode(s_acLat, lat, sizeof s_acLat - 2, TRUE);
        U_WSTRING_vAscii2Unicode(s_acLon, lon, sizeof s_acLon - 2, TRUE);
    } else {
        U_WSTRING_vUnicode2Ascii(s_acLat, lat, sizeof s_acLat - 1, FALSE);
        U_WSTRING_vUnicode2Ascii(s_acLon, lon, sizeof s_acLon - 1, FALSE);
    }
}

// The position texts must be ready before this call, since the lengths of the latitude and
// longitude fields are measured from them and the masks are set along with them.
void buildWaypointFields(bool mob) {
    EDIT_FIELD* f = s_EditFieldsWaypoint;
    nameField(&f[0]);
    const ICON_LIST all = T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT);
    f[1] = field(WPM_Icon_Category, EDIT_TYPE_STRING_LIST, 1, &s_u8Category, "L", s_StringListIconCategory,
                 ICONCATEGORY_COUNT, T_NAV_GROUP_vEditIconCategoryChange);
    // A man-overboard record gets its own icon list, in which the opener uses index 0; other
    // records start with the list of the default category.
    f[2] = mob ? field(WPM_Icon, EDIT_TYPE_ICON_ARRAY, 1, &s_u8IconIndex, "A", ICONCATEGORY_MOB_ARRAY.pIcons,
                       (U16)ICONCATEGORY_MOB_ARRAY.u32Count)
               : field(WPM_Icon, EDIT_TYPE_ICON_ARRAY, 1, &s_u8IconIndex, "A", all.pIcons, (U16)all.u32Count);
    f[3] = field(WPM_Visibility, EDIT_TYPE_STRING_LIST, 1, &s_u8Visibility, "L", s_StringListVisibility, 2);
    const GROUP_MGR_EDIT_TYPE pt = wide() ? EDIT_TYPE_CHAR_U : EDIT_TYPE_CHAR;
    f[4] = field(WPM_Latitude, pt, (U16)textLength(s_acLat), s_acLat, s_acLatMask);
    f[5] = field(WPM_Longitude, pt, (U16)textLength(s_acLon), s_acLon, s_acLonMask);
    f[6] = field(WPM_Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f[7] = EDIT_FIELD{};
    // Locks category, icon, visibility, latitude and longitude for a man-overboard record; the
    // name and the save row stay usable.
    for (int i = 1; i <= 5; i++) f[i].bDisabled = mob;
}

void openWaypointWindow(const char* const* title, U16 index, U32 dateTime) {
    // Fills the buffer that s_apFooter already points to, so the text must be written before the
    // window opens.
    T_NAV_GROUP_vCreatedLine(dateTime, s_acFooter, sizeof s_acFooter);
    window(&s_EditWinWaypoint, s_EditFieldsWaypoint, T_NAV_GROUP_vUpdateEditDataWaypoint,
           T_NAV_GROUP_vSaveWaypoint, &s_EditWaypoint, index, s_apFooter);
    T_NAV_GROUP_vOpenEditWindow(&s_EditWinWaypoint, title, 410, 457);
    // Reference values for T_NAV_GROUP_vUpdateEditDataWaypoint, which compares the rows with them
    // to decide between the stored icon and the chosen one.
    s_u8CategoryAtOpen = s_u8Category;
    s_u8IconIndexAtOpen = s_u8IconIndex;
}

bool positionValid(POINT* pt) {
    // A position counts only if both fetches succeed and both values are flagged valid. The point
    // is filled in even on failure, and a failed latitude leaves x at 0, so the return value
    // decides whether it may be used. Passing null just asks for validity.
    BOOLEAN vy = FALSE, vx = FALSE;
    S32 y = 0, x = 0;
    const bool ok = H_DATABASE_bFetchS32(FCC("ILAT"), &y, &vy) && H_DATABASE_bFetchS32(FCC("ILON"), &x, &vx);
    if (pt) *pt = POINT{x, y};
    return ok && vy && vx;
}

U8 defaultIcon(bool writeIce) {
    // A valid stored default wins. Otherwise the result is 82 if writeIce is passed and SICE is
    // set, and 0 in the remaining cases. Nothing is stored here; the settings dialog writes the
    // result back itself.
    U32 v = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("SWDI"), &v, &valid) && valid) return (U8)v;
    BOOLEAN ice = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    const U8 icon = writeIce && ice ? 82 : 0;
    return icon;
}

// Opens keys and the layer for a form shown without the manager's frame.
void openOutside(void) {
    // The callers hold RES_NAV_DATA at this point, because the manager's shared input state and
    // mode are changed below.
    U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEYBIT_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
    U_VIEW_bRegisterLayer(T_NAV_GROUP_vWaypointSettingsRender, NAV_GROUP_MAIN_LAYER, (LAYER_ID)-1, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    NAV_GROUP_S().eInputState = STATE_ITEM_LIST;
    NAV_GROUP_S().eMode = MODE_WAYPOINTSETTINGS;
    T_NAV_GROUP_vGood();
}

// Common opener for both kinds of mark; bVessel only affects which position is fetched. If none
// can be had, it returns before taking the lock or opening anything.
void markChooser(BOOLEAN bVessel) {
    log_me("[%d]%s: in here\n", __LINE__, __func__);
    posSavedBeforeMark = POINT{0, 0};
    if (!T_NAV_vGetPosBeforeMark(&posSavedBeforeMark, bVessel)) {
        T_NAV_GROUP_vBad();
        return;
    }
    L_MUTEX_LockWait(RES_NAV_DATA);
    openOutside();
    U32 v = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("SWDI"), &v, &valid) && valid) {
        s_u8DefaultWaypointIcon = (U8)v;
    } else {
        s_u8DefaultWaypointIcon = 0;
        // Stores the fallback, so that later readers of SWDI find a valid default instead of each
        // choosing their own.
        H_DATABASE_bUpdateValueU32(FCC("SWDI"), 0, P_NORMAL);
    }
    // Starts the record with the default icon; T_NAV_GROUP_vUpdateEditWaypointIcon replaces it
    // with the chosen one.
    waypointIcon.u8WaypointIconUsed = s_u8DefaultWaypointIcon;
    s_u8GroupIconCategory = 0;
    u8Icon = T_NAV_GROUP_u8IconIndex(s_u8DefaultWaypointIcon);
    const ICON_LIST all = T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT);
    EDIT_FIELD* f = s_EditFiledsNewWaypoint;
    f[0] = field(WPM_Icon_Category, EDIT_TYPE_STRING_LIST, 1, &s_u8GroupIconCategory, "L",
                 s_StringListIconCategory, ICONCATEGORY_COUNT, T_NAV_GROUP_vEditIconCategoryChange, 60);
    f[1] = field(WPM_Icon, EDIT_TYPE_ICON_ARRAY, 1, &u8Icon, "A", all.pIcons, (U16)all.u32Count, nullptr, 60);
    f[2] = field(WPM_Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f[3] = EDIT_FIELD{};
    window(&EditWinWaypointIcon, f, T_NAV_GROUP_vUpdateEditWaypointIcon, T_NAV_GROUP_vSaveWaypointIcon,
           &waypointIcon, NAV_GROUP_NONE, nullptr);
    // Has to follow window(), which clears the parent part, and precede the opening.
    EditWinWaypointIcon.parent.pDestoryFunc = T_NAV_GROUP_vExitDialog;
    T_NAV_GROUP_vOpenEditWindow(&EditWinWaypointIcon, WPM_New_Waypoint_Icon, 410, 202);
    T_NAV_GROUP_EDIT_S().bMarkFlag = TRUE;
    L_MUTEX_Unlock(RES_NAV_DATA);
}

}  // namespace

// ---- Create and edit ---------------------------------------------------------------------------

int T_NAV_GROUP_vNewWaypoint(int) {
    // Needs a valid position and room for one more waypoint; if either is missing, an error is set
    // and no form opens. The waypoint itself is added only by T_NAV_GROUP_vSaveWaypoint.
    memset(&s_EditWaypoint, 0, sizeof s_EditWaypoint);
    memset(s_acWptName, 0, sizeof s_acWptName);
    if (!positionValid(nullptr)) {
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        T_NAV_GROUP_vBad();
        return 0;
    }
    if (!T_NAV_vRoomForWptOrGroup(FALSE)) {
        T_NAV_vSetNavUIError(Out_Of_Waypoint_Memory);
        T_NAV_GROUP_vBad();
        return 0;
    }
    POINT boat{};
    positionValid(&boat);
    s_EditWaypoint.u8Status = WPT_STATUS_WAYPOINT;
    s_EditWaypoint.pt = boat;
    formatPosition(boat);
    // Emptying the reference texts makes them differ from the filled fields, so a new waypoint's
    // position is parsed from the form. Two bytes are cleared because a wide character can have
    // zero as its first byte.
    s_strOriginWpLat[0] = s_strOriginWpLat[1] = s_strOriginWpLon[0] = s_strOriginWpLon[1] = 0;

    const S32 c = T_NAV_s32GetMaxWayPointCounter();
    char digits[16];
    if (wide()) {
        // The proposed name uses the counter plus one, with at least three digits: a counter of 7
        // gives 008 here, and WP008 or IC008 in the narrow branch below. From 1000 on, the number
        // simply gets longer.
        snprintf(digits, sizeof digits, "%03d", (int)(c + 1));
        char w[kNameBuf] = {};
        U_WSTRING_vAscii2Unicode(w, digits, sizeof w - 2, TRUE);
        if (T_NAV_GROUP_bPresetLanguage()) {
            // The preset code takes the first wide position, high byte first, and 8 bytes of
            // digits follow. Together that is 10 bytes, or five positions, the same as the plain
            // wide name below.
            s_acWptName[0] = (char)(NAV_CHINESE_WPT_NONE >> 8);
            s_acWptName[1] = (char)(NAV_CHINESE_WPT_NONE & 0xFF);
            memcpy(s_acWptName + 2, w, 8);
        } else {
            memcpy(s_acWptName, w, 10);
        }
    } else {
        BOOLEAN ice = FALSE;
        H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
        snprintf(s_acWptName, 12, ice ? "IC%03d" : "WP%03d", (int)(c + 1));
    }
    // The counter advances when the form opens, not when it is saved. The previous value is kept
    // in s32OldWaypointCount2Name, and bNewWaypointCreated stays TRUE until the save succeeds.
    H_DATABASE_bUpdateEverythingS32(FCC("SWID"), c + 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);

    U32 now = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &now);
    s_EditWaypoint.u32DateTime = now;
    s_u8IconIndex = T_NAV_GROUP_u8IconIndex(defaultIcon(false));
    s_u8Category = 0;
    s_u8Visibility = 1;
    buildWaypointFields(false);
    openWaypointWindow(WPM_Create_New_Waypoint, NAV_GROUP_NONE, now);
    T_NAV_GROUP_EDIT_S().s32OldWaypointCount2Name = c;
    T_NAV_GROUP_EDIT_S().bNewWaypointCreated = TRUE;
    s_u8StoredIcon = 0;
    return 0;
}

// Opens nothing and returns false if the id has no record or the waypoint belongs to the current
// route. The record lookup takes the full id, while the route check takes only its low 12 bits.
bool T_NAV_GROUP_bOpenEditWaypoint(U16 u16Id) {
    const WAYPOINT* stored = T_NAV_GROUP_pWaypoint(u16Id);
    if (!stored) {
        T_NAV_GROUP_vBad();
        return false;
    }
    if (T_NAV_bWaypointUsedInRoute((U16)(u16Id & 0x0FFF), T_NAV_pGetCurrentRoute())) {
        T_NAV_vSetNavUINote(WPM_Data_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
        return false;
    }
    memset(&s_EditWaypoint, 0, sizeof s_EditWaypoint);
    s_EditWaypoint.pt = stored->pt;
    s_EditWaypoint.u8Status = stored->u8Status;
    // The zone is kept: only sharing and locking move a waypoint between zones.
    s_EditWaypoint.bWpNotShared = stored->bWpNotShared;
    nameToField(s_acWptName, sizeof s_acWptName, stored->sName, NAV_WAYPOINT_NAME_SIZE);
    // Icon 30 selects the man-overboard list at index 0. The number itself stays in
    // s_u8StoredIcon, so saving with the row untouched writes 30 again.
    const bool mob = stored->u8Icon == 30;
    s_u8IconIndex = mob ? 0 : T_NAV_GROUP_u8IconIndex(stored->u8Icon);
    s_u8StoredIcon = stored->u8Icon;
    s_u8Category = 0;
    s_u8Visibility = stored->bHide ? 0 : 1;
    formatPosition(stored->pt);
    // Must come after formatPosition and copy the whole buffers, since the later comparison covers
    // their full size.
    memcpy(s_strOriginWpLat, s_acLat, sizeof s_acLat);
    memcpy(s_strOriginWpLon, s_acLon, sizeof s_acLon);
    buildWaypointFields(mob);
    // Overrides the locks set by buildWaypointFields: the icon chose the list, but the status
    // decides whether rows 1 to 5 can be edited.
    for (int i = 1; i <= 5; i++) s_EditFieldsWaypoint[i].bDisabled = stored->u8Status == WPT_STATUS_MOB;
    openWaypointWindow(WPM_Edit_Waypoint, u16Id, stored->u32DateTime);
    return true;
}

int T_NAV_GROUP_vEditWaypoint(int) {
    T_NAV_GROUP_bOpenEditWaypoint(T_NAV_GROUP_u16Highlighted());
    return 0;
}

// Moves the field values into the record and returns FALSE when the name is blank or the position
// cannot be accepted. Name, icon and visibility are written before those checks, so a refused form
// leaves them in the record until the next call overwrites them.
BOOLEAN T_NAV_GROUP_vUpdateEditDataWaypoint(POPUP_EDIT_WINDOW* pWindow) {
    if (!pWindow) return FALSE;
    WAYPOINT* rec = (WAYPOINT*)pWindow->pData;
    EDIT_FIELD* f = pWindow->pEditFields;
    fieldToName(rec->sName, sizeof rec->sName, (const char*)f[0].value_string);
    // The list comes from the field, not from the default category, because the index only has
    // meaning in the list the row currently shows.
    const U16* icons = (const U16*)f[2].pDisplayList;
    const U8 index = *(const U8*)f[2].value_string;
    // Compares against the opening state, so changing the rows and returning to the same values
    // counts as unchanged. If the form opened at category 0, index 4, then category 2 with index 4
    // is a change and the icon is read from the list.
    const bool iconChanged = s_u8Category != s_u8CategoryAtOpen || index != s_u8IconIndexAtOpen;
    if (pWindow->u32Index != NAV_GROUP_NONE && !iconChanged)
        rec->u8Icon = s_u8StoredIcon;
    else
        rec->u8Icon = icons && index < f[2].nDisplayList ? (U8)icons[index] : 0;
    rec->bHide = *(const U8*)f[3].value_string == 0;
    if (T_NAV_GROUP_bIsOneBlank(rec->sName, wide())) return FALSE;
    const size_t posSize = sizeof s_acLat;
    // Both texts must be untouched to skip parsing; if one was edited, both coordinates are parsed
    // again. Skipping keeps the point at its exact stored value.
    if (memcmp(s_acLat, s_strOriginWpLat, posSize) == 0 && memcmp(s_acLon, s_strOriginWpLon, posSize) == 0)
        return TRUE;
    U32 fmt = 6;
    H_DATABASE_bFetchU32(FCC("SIPF"), &fmt);
    const U32 lang = (U32)nCurrentLanguage();
    POSITION pos{};
    // The negated comparisons also refuse a value that is not a number, which a plain "less than"
    // test would let through. The limits themselves are accepted: 80.0 passes, 80.1 does not.
    if (!U_NAV_bParsePosition(D_POSITION_LAT, s_acLat, &pos.lat, (NAV_FORMAT_ENUM)fmt, lang) ||
        !(pos.lat >= -80.0) || !(pos.lat <= 80.0))
        return FALSE;
    if (!U_NAV_bParsePosition(D_POSITION_LON, s_acLon, &pos.lon, (NAV_FORMAT_ENUM)fmt, lang) ||
        !(pos.lon >= -180.0) || !(pos.lon <= 180.0)) {
        T_NAV_vSetNavUIError(WPM_Invalid_Longitude);
        return FALSE;
    }
    // Reached only with both coordinates in range, so a refused position leaves the record's point
    // as it was.
    nv_DegrToMeter(&pos, &rec->pt);
    return TRUE;
}

void T_NAV_GROUP_vSaveWaypoint(void* pRecord, U16 u16Index) {
    WAYPOINT* rec = (WAYPOINT*)pRecord;
    memset(s_strOriginWpLat, 0, sizeof s_strOriginWpLat);
    memset(s_strOriginWpLon, 0, sizeof s_strOriginWpLon);
    if (!rec) return;
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    U16 id = NAV_GROUP_NONE;
    // No index means a new waypoint, which is added and linked to the current group; otherwise the
    // stored record is updated under its existing id.
    if (u16Index == NAV_GROUP_NONE) {
        WAYPOINT w = *rec;
        w.u8Status = rec->u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
        T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(1);
        id = T_NAV_nAddWaypoint(&w, FALSE);
        // Switched back before the result is checked, so a failed add cannot leave the temporary
        // setting on.
        T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(0);
        // With no index returned, nothing is linked and bNewWaypointCreated stays TRUE.
        if (id == NAV_NO_INDEX) return;
        T_NAV_GROUP_EDIT_S().bNewWaypointCreated = FALSE;
        T_NAV_GROUP_DATA_bAddLink(s.u16CurrentGroupID, id);
    } else {
        const WAYPOINT* stored = T_NAV_GROUP_pWaypoint(u16Index);
        if (!stored) return;
        // Starts from the stored record and replaces only position, visibility, icon and name, so
        // status, depth, time and zone survive the edit.
        WAYPOINT w = *stored;
        w.pt = rec->pt;
        w.bHide = rec->bHide;
        w.u8Icon = rec->u8Icon;
        memcpy(w.sName, rec->sName, sizeof w.sName);
        T_NAV_vSaveWaypoint((U16)(u16Index & 0x0FFF), &w, FALSE, FALSE);
        id = u16Index;
    }
    T_NAV_GROUP_vReenterShown(id);
    s.eInputState = STATE_ITEM_LIST;
    T_NAV_vActivateUpdateHideStatus(1);
}

// ---- Save as -------------------------------------------------------------------------------------

int T_NAV_GROUP_vSaveAsWaypoint(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const WAYPOINT* stored = T_NAV_GROUP_pWaypoint(id);
    if (!stored) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    memset(&s_SaveAsWaypoint, 0, sizeof s_SaveAsWaypoint);
    // The form starts with the source's own name, which the update function refuses until it is
    // changed.
    nameToField(s_acWptName, sizeof s_acWptName, stored->sName, NAV_WAYPOINT_NAME_SIZE);
    nameField(&s_EditFieldsSaveAs[0]);
    s_EditFieldsSaveAs[1] = field(WPM_Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    s_EditFieldsSaveAs[2] = EDIT_FIELD{};
    // The source's id travels as the window index; the update and save functions use it to look
    // the source up again.
    window(&s_EditWinSaveAs, s_EditFieldsSaveAs, T_NAV_GROUP_vUpdateSaveAsDataWaypoint,
           T_NAV_GROUP_vWaypointSaveAs, &s_SaveAsWaypoint, id, nullptr);
    T_NAV_GROUP_vOpenEditWindow(&s_EditWinSaveAs, WPM_Save_As_Waypoint, 410, 148);
    return 0;
}

BOOLEAN T_NAV_GROUP_vUpdateSaveAsDataWaypoint(POPUP_EDIT_WINDOW* pWindow) {
    if (!pWindow) return FALSE;
    WAYPOINT* rec = (WAYPOINT*)pWindow->pData;
    fieldToName(rec->sName, sizeof rec->sName, (const char*)pWindow->pEditFields[0].value_string);
    const WAYPOINT* stored = T_NAV_GROUP_pWaypoint(pWindow->u32Index);
    if (!stored) return FALSE;
    // Compares the whole name field including its zero padding. Only the source's own name is
    // refused here; other waypoints' names are not checked.
    if (memcmp(rec->sName, stored->sName, sizeof rec->sName) == 0) {
        T_NAV_vSetNavUIError(WPM_Specify_New_Name);
        return FALSE;
    }
    rec->u8Status = stored->u8Status == WPT_STATUS_MOB ? WPT_STATUS_MOB : WPT_STATUS_WAYPOINT;
    rec->bWpNotShared = stored->bWpNotShared;
    rec->bHide = stored->bHide;
    rec->u8Icon = stored->u8Icon;
    rec->u16Depth = stored->u16Depth;
    rec->u32DateTime = stored->u32DateTime;
    rec->pt = stored->pt;
    return TRUE;
}

void T_NAV_GROUP_vWaypointSaveAs(void* pRecord, U16 u16Index) {
    const WAYPOINT* rec = (const WAYPOINT*)pRecord;
    const WAYPOINT* stored = T_NAV_GROUP_pWaypoint(u16Index);
    if (!rec || !stored) return;
    // Copies the source as it is at saving and takes just the name from the form. The original
    // record stays untouched, and the copy gets its own id and a link in the current group.
    WAYPOINT w = *stored;
    if (w.u8Status != WPT_STATUS_MOB) w.u8Status = WPT_STATUS_WAYPOINT;
    memcpy(w.sName, rec->sName, sizeof w.sName);
    const U16 id = T_NAV_nAddWaypoint(&w, FALSE);
    if (id == NAV_NO_INDEX) return;
    T_NAV_GROUP_DATA_bAddLink(NAV_GROUP_S().u16CurrentGroupID, id);
    T_NAV_GROUP_vReenterShown(id);
    NAV_GROUP_S().eInputState = STATE_ITEM_LIST;
}

// ---- Waypoint settings ---------------------------------------------------------------------------

void T_NAV_GROUP_vEditWaypointSettingsDiag(void) {
    U32 v = 0;
    BOOLEAN valid = FALSE;
    if (!(H_DATABASE_bFetchU32(FCC("SWDI"), &v, &valid) && valid)) {
        // With no valid default stored, the dialog may propose the ice icon 82, and the value is
        // written at once, before the user saves anything.
        v = defaultIcon(true);
        H_DATABASE_bUpdateValueU32(FCC("SWDI"), v, P_NORMAL);
    }
    s_u8DefaultWaypointIcon = (U8)v;
    s_u8SettingsCategory = 0;
    s_u8SettingsIcon = T_NAV_GROUP_u8IconIndex(s_u8DefaultWaypointIcon);
    BOOLEAN select = FALSE;
    if (!H_DATABASE_bFetchBoolean(FCC("STOS"), &select)) {
        select = FALSE;
        H_DATABASE_bUpdateValueBoolean(FCC("STOS"), FALSE, P_NORMAL);
    }
    s_bTurnOnSelectionForMark = select;
    s_u8SettingsSelect = select ? 1 : 0;
    s_WaypointSettings = WAYPOINT_SETTINGS{s_u8DefaultWaypointIcon, select};
    const ICON_LIST all = T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT);
    EDIT_FIELD* f = s_EditFieldsSettings;
    f[0] = field(WPM_Icon_Category, EDIT_TYPE_STRING_LIST, 1, &s_u8SettingsCategory, "L",
                 s_StringListIconCategory, ICONCATEGORY_COUNT, T_NAV_GROUP_vEditIconCategoryChange);
    f[1] = field(WPM_Default_Waypoint_Icon, EDIT_TYPE_ICON_ARRAY, 1, &s_u8SettingsIcon, "A", all.pIcons,
                 (U16)all.u32Count);
    f[2] = field(WPM_New_Waypoint_Icon, EDIT_TYPE_STRING_LIST, 1, &s_u8SettingsSelect, "L",
                 s_StringListDefaultSelect, 2);
    f[3] = field(WPM_Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f[4] = EDIT_FIELD{};
    window(&s_EditWinSettings, f, T_NAV_GROUP_vUpdateEditWaypointSettings, T_NAV_GROUP_vSaveWaypointSettings,
           &s_WaypointSettings, NAV_GROUP_NONE, nullptr);
    // These three settings have to come after window(), which resets the structure.
    s_EditWinSettings.bOutside = TRUE;
    s_EditWinSettings.parent.pKeyHandleFunc = T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys;
    s_EditWinSettings.parent.pDestoryFunc = T_NAV_GROUP_vExitDialog;
    T_NAV_GROUP_vOpenEditWindow(&s_EditWinSettings, Waypoint_Settings, 410, 256);
}

BOOLEAN T_NAV_GROUP_vUpdateEditWaypointSettings(POPUP_EDIT_WINDOW* pWindow) {
    if (!pWindow) return TRUE;
    WAYPOINT_SETTINGS* rec = (WAYPOINT_SETTINGS*)pWindow->pData;
    const EDIT_FIELD* f = pWindow->pEditFields;
    const U16* icons = (const U16*)f[1].pDisplayList;
    const U8 index = *(const U8*)f[1].value_string;
    // Turns the row's list index into an icon number; a missing list or an index past its end
    // gives 0.
    rec->u8DefaultWaypointIcon = icons && index < f[1].nDisplayList ? (U8)icons[index] : 0;
    rec->s_bTurnOnSelection = *(const U8*)f[2].value_string == 1;
    return TRUE;
}

// Updates the values held in memory together with their database entries, so both agree after a
// save. The index is ignored, as there is only one set of settings.
void T_NAV_GROUP_vSaveWaypointSettings(void* pRecord, U16) {
    const WAYPOINT_SETTINGS* rec = (const WAYPOINT_SETTINGS*)pRecord;
    if (!rec) return;
    s_u8DefaultWaypointIcon = rec->u8DefaultWaypointIcon;
    s_bTurnOnSelectionForMark = rec->s_bTurnOnSelection;
    H_DATABASE_bUpdateValueU32(FCC("SWDI"), s_u8DefaultWaypointIcon, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("STOS"), s_bTurnOnSelectionForMark, P_NORMAL);
    T_NAV_vActivateUpdateHideStatus(1);
    T_NAV_GROUP_vGood();
}

// ---- The mark's icon chooser -----------------------------------------------------------------------

BOOLEAN T_NAV_GROUP_vUpdateEditWaypointIcon(POPUP_EDIT_WINDOW* pWindow) {
    if (!pWindow) return TRUE;
    WAYPOINT_ICON* rec = (WAYPOINT_ICON*)pWindow->pData;
    const EDIT_FIELD* f = pWindow->pEditFields;
    const U16* icons = (const U16*)f[1].pDisplayList;
    const U8 index = *(const U8*)f[1].value_string;
    rec->u8WaypointIconUsed = icons && index < f[1].nDisplayList ? (U8)icons[index] : 0;
    return TRUE;
}

void T_NAV_GROUP_vSaveWaypointIcon(void* pRecord, U16) {
    const WAYPOINT_ICON* rec = (const WAYPOINT_ICON*)pRecord;
    if (!rec) return;
    BOOLEAN valid = FALSE;
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(1);
    // Passes no name, only the chosen icon and the position captured at opening. The position may
    // be reset only after this call.
    T_NAV_vHandleNamedMarkWithoutUpdatingPos(nullptr, rec->u8WaypointIconUsed, posSavedBeforeMark, &valid);
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(0);
    posSavedBeforeMark = POINT{0, 0};
    T_NAV_GROUP_vGood();
}

void T_NAV_GROUP_vSelectWaypointIconForMark(void) {
    markChooser(FALSE);
}

void T_NAV_GROUP_vSelectWaypointIconForVesselMark(void) {
    markChooser(TRUE);
}

// ---- Openings from outside the manager -------------------------------------------------------------
// A form opened by a menu's action takes the whole view area and the keys: the menu that opened it
// closes, or its rows would stand beside the form, cut by it. Closed after the store's lock is let
// go, the menu lock being the one taken first.

void T_NAV_GROUP_vWaypointSettings_Setup(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    openOutside();
    // Runs under the lock taken above, since it fills shared form state. It has no refusal path,
    // so the menus are closed in any case.
    T_NAV_GROUP_vEditWaypointSettingsDiag();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_MENU_vRemoveMenus();
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup(U16 u16Index) {
    // Checked before the lock is taken, so a waypoint in use is refused without touching the
    // manager's state. T_NAV_GROUP_bOpenEditWaypoint makes the same check again under the lock.
    if (T_NAV_bWaypointUsedInRoute(u16Index, T_NAV_pGetCurrentRoute())) {
        T_NAV_vSetNavUINote(WPM_Data_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
        return FALSE;
    }
    L_MUTEX_LockWait(RES_NAV_DATA);
    const bool opened = T_NAV_GROUP_bOpenEditWaypoint((U16)(u16Index & 0x0FFF));
    if (opened) {
        // Opened from outside, the form belongs to no group, so the current group is cleared.
        NAV_GROUP_S().u16CurrentGroupID = NAV_GROUP_NONE;
        // Set after the opening because window() clears this pointer while the form is being
        // built.
        s_EditWinWaypoint.parent.pDestoryFunc = T_NAV_GROUP_vExitDialog;
        openOutside();
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    // The menus close only if the form opened; after a refusal the user stays in the menu.
    if (opened) T_MENU_vRemoveMenus();
    return opened ? TRUE : FALSE;
}

BOOLEAN T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup(U16 u16Index) {
    // Adds the route marker to the plain index, since the manager's lookups tell routes from
    // waypoints by the id.
    const U16 id = (U16)(u16Index | NAV_LINK_ROUTE);
    log_me("[%d]%s: route index to edit = %d\n", __LINE__, __func__, (int)u16Index);
    log_me("[%d]%s: big index = %d\n", __LINE__, __func__, (int)id);
    L_MUTEX_LockWait(RES_NAV_DATA);
    const bool ok = T_NAV_GROUP_pRoute(id) != nullptr;
    if (ok) {
        T_NAV_GROUP_vOpenEditRoute(id);
        // The route form's window is not one of the statics above, so it is reached through the
        // manager's current popup, which may be null if no window opened.
        if (POPUP_WINDOW* p = NAV_GROUP_S().pPopupWindow) p->pDestoryFunc = T_NAV_GROUP_vExitDialog;
        openOutside();
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (ok) T_MENU_vRemoveMenus();
    return ok ? TRUE : FALSE;
}
