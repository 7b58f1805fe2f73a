// Waypoint manager: the search forms, the walk of the group tree that lists the matches, and the
// result listing's jump, delete and exit.

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_stristr.h"
#include "base/u_wstring.h"
#include "menu/u_info.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_group_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

// Searches the group tree by name, date, distance, icon or icon category and lists the matches. A
// form's fields edit static buffers; T_NAV_GROUP_bUpdateSearch turns them into the form's record,
// and T_NAV_GROUP_vSearchData copies that into the shared criterion, resets the walk's state and
// starts T_NAV_GROUP_vRecursionGetData at the root. Each match goes into the listing of
// NAV_GROUP_S() with the group or route it was found in and that one's parent, and jump and delete
// rely on these parallel arrays. The criterion, boat position and visited marks must be set before
// the walk begins.
GROUP_MGR_MENU_ITEM s_GroupSearchJumpTo[2] = {
    {GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Jump_To, nullptr, nullptr, T_NAV_GROUP_vSearchJumpTo, nullptr,
     &s_GroupSearchJumpTo[1]},
    {GROUP_MGR_MENU_ITEM_STATE_IDLE, WPM_Delete, nullptr, nullptr, T_NAV_GROUP_vSearchDeleteEX,
     &s_GroupSearchJumpTo[0], nullptr},
};

namespace {

// Nested groups deeper than this are not searched: a stored loop or an absurd depth ends the walk.
constexpr U32 kMaxDepth = 256;

// Kind of the form opened or the search run last. Leaving the search sets it back to
// SEARCHBY_NAME, so an open form goes by its own u32Index instead.
SEARCHBY_MENU_MODE s_SearchbyFlag = SEARCHBY_NAME;
U8 s_SearchbyIconCategoryFlag = 0;
SEARCHBYMODE s_SearchCriteria;
// The search writes the criterion and the comparison reads it through this pointer, so both see
// the same record.
SEARCHBYMODE* s_pSearchByMode = &s_SearchCriteria;

// Window, fields and record stay together in static storage, because the window holds pointers to
// the other two. A copied form would still point into the one it came from. No field count is
// passed on: an empty EDIT_FIELD follows the last one used, and the distance form needs all four
// entries for that.
struct SearchForm {
    POPUP_EDIT_WINDOW win;
    EDIT_FIELD fields[4];
    SEARCHBYMODE record;
};
SearchForm s_SearchByName, s_SearchByDate, s_SearchByDistance, s_SearchByIcon, s_SearchByIconCategory;
char s_acName[24];
char s_acDate[NAV_GROUP_SEARCH_DATE_SIZE];
char s_acDistMin[32], s_acDistMax[32];
U8 s_u8Icon, s_u8Category;
const char* const* s_pDateLabel = WPM_Date;

// The walk's state: the boat for distances, the groups met.
POINT s_Boat;
// Indexed by the low 12 bits of a group's id and valid for one search.
bool s_abVisited[MAX_WAYPOINTS];
U32 s_u32Depth;

bool wide() {
    return T_NAV_GROUP_bWide();
}

EDIT_FIELD field(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, void* value, const char* mask,
                 S16 pct = 0, const void* list = nullptr, U16 count = 0) {
    return T_NAV_GROUP_sEditField(name, type, len, value, mask, pct, list, count, nullptr);
}

// The caller fills f.fields first; this resets the window and the record but leaves the fields
// alone. u32Index carries the kind, by which T_NAV_GROUP_bUpdateSearch knows how to read the
// fields.
void openForm(SearchForm& f, const char* const* title, S32 height, SEARCHBY_MENU_MODE kind) {
    f.win = POPUP_EDIT_WINDOW{};
    f.win.pEditFields = f.fields;
    f.win.pUpdateDataFunc = T_NAV_GROUP_bUpdateSearch;
    f.win.pSaveFunc = T_NAV_GROUP_vSearchData;
    f.win.pData = &f.record;
    f.win.u32Index = (U16)kind;
    memset(&f.record, 0, sizeof f.record);
    T_NAV_GROUP_vOpenEditWindow(&f.win, title, 410, height);
    s_SearchbyFlag = kind;
}

// A narrow text made wide in Unicode languages, into a field buffer.
void fieldText(char* out, U32 size, const char* narrow) {
    // Clearing the whole buffer and converting with a limit of size - 2 keeps room for the two
    // zero bytes that end a wide text.
    memset(out, 0, size);
    if (wide())
        U_WSTRING_vAscii2Unicode(out, narrow, size - 2, TRUE);
    else
        snprintf(out, size, "%s", narrow);
}

U32 chars(const char* t) {
    // The wide length is counted in bytes, hence the halving: 16 bytes are 8 characters.
    return wide() ? U_WSTRING_u32w_strlen(t, TRUE) / 2 : (U32)strlen(t);
}

// A field's text as 8-bit text.
void narrowText(char* out, U32 size, const char* value) {
    memset(out, 0, size);
    if (wide())
        U_WSTRING_vUnicode2Ascii(out, value, size - 1, TRUE);
    else
        snprintf(out, size, "%s", value);
}

// Every trailing blank goes, the first character too (an all-blank term is empty).
void trimTerm(char* t, U32 size) {
    if (!wide()) {
        U32 n = (U32)strnlen(t, size);
        while (n > 0 && t[n - 1] == ' ') t[--n] = 0;
        return;
    }
    // Wide characters are stored high byte first, so a blank is the pair 00 20. n counts
    // characters up to a 00 00 pair or the buffer's end. Clearing the low byte is enough to end
    // the text, as the high byte is already zero: 00 41 00 20 00 20 goes from 3 characters to 1.
    U32 n = 0;
    while (2 * n + 1 < size && (t[2 * n] || t[2 * n + 1])) n++;
    while (n > 0 && t[2 * (n - 1)] == 0 && t[2 * (n - 1) + 1] == ' ') {
        n--;
        t[2 * n + 1] = 0;
    }
}

bool leap(int year) {
    return (year % 400 == 0) || (year % 4 == 0 && year % 100 != 0);
}

// Bad clicks for an impossible date; the search still runs on the text.
void checkDate(const char* text) {
    // The values start at 0, so text that doesn't parse fails the month test. An impossible month
    // gives two bad clicks, an impossible day one.
    int month = 0, day = 0, year = 0;
    sscanf(text, "%d/%d/%d", &month, &day, &year);
    if (month < 1 || month > 12) {
        T_NAV_GROUP_vBad();
        T_NAV_GROUP_vBad();
        return;
    }
    int last = 31;
    if (month == 4 || month == 6 || month == 9 || month == 11) last = 30;
    // The year is taken as years since 2000: 24 means 2024, so 02/29/24 passes and 02/30/24 gives
    // a click.
    if (month == 2) last = leap(year + 2000) ? 29 : 28;
    if (day < 1 || day > last) T_NAV_GROUP_vBad();
}

void dateText(U32 t, char* out, U32 size) {
    char date[T_INFO_TIME_SIZE] = "", time[T_INFO_TIME_SIZE] = "";
    T_INFO_vFormatTime(t, FALSE, FALSE, time, date, nullptr);
    memset(out, 0, size);
    // Copied as bytes, not as a string, because a wide date has zero bytes inside it. The cleared
    // buffer and the limit of size - 2 keep the end in place.
    memcpy(out, date, size - 2 < sizeof date ? size - 2 : sizeof date);
}

// The store's field (not always ended) into the record, ended by two zero bytes.
void copyName(SEARCHBYMODE* r, const char* name, U32 size) {
    // size is the length of the stored field, which differs between waypoints, routes and tracks.
    // The copy stops two bytes short of the record's buffer so that both end bytes fit.
    const U32 n = size < sizeof r->sName - 2 ? size : sizeof r->sName - 2;
    memcpy(r->sName, name, n);
    r->sName[n] = r->sName[n + 1] = 0;
}

// The item record holds what the search's kind compares.
void fillItem(SEARCHBYMODE* r, U32 kind, const char* name, U32 size, U8 icon, U32 dateTime) {
    // The walk reuses one record for many items. That works because the field that the current
    // kind compares is overwritten for each item; the others may hold older values.
    if (kind == SEARCHBY_NAME) copyName(r, name, size);
    r->u8Icon = icon;
    if (kind == SEARCHBY_DATE) dateText(dateTime, r->sDateTime, sizeof r->sDateTime);
}

bool full() {
    return NAV_GROUP_S().u16ListCount >= NAV_GROUP_LIST_SIZE;
}

// The three arrays run in parallel: entry i holds the item, the group or route it was found in,
// and the parent of that one. Any change to one array must be made to all three. A match that
// finds the list full is dropped.
void append(U16 id, U16 dir, U16 parent) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (full()) return;
    s.au16ListIDs[s.u16ListCount] = id;
    s.au16CurrentParentID[s.u16ListCount] = dir;
    s.au16CurrentGrandParentID[s.u16ListCount] = parent;
    s.u16ListCount++;
    s.u16SearchResultListCount++;
}

void test(const SEARCHBYMODE& r, U32 kind, U16 id, U16 dir, U16 parent) {
    if (T_NAV_GROUP_vComparionData(&r, kind)) append(id, dir, parent);
}

// The window start must be reset before T_NAV_GROUP_vShowRows picks the rows from it.
void showFromStart() {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    s.u16HighlightIndex = 0;
    s.u16FirstShowItemIndexInList = 0;
    T_NAV_GROUP_vShowRows();
}

bool exists(U16 id) {
    return T_NAV_GROUP_pWaypoint(id) || T_NAV_GROUP_pGroupHeader(id) || T_NAV_GROUP_pRoute(id) ||
           T_NAV_GROUP_pTrack(id);
}

// Turns the highlighted row into an index of the whole listing: window start 8 and row 3 give 11.
// The sum is made in 32 bits, so it can't wrap. With no highlight, or past the end, the result is
// NAV_GROUP_NONE, which callers must test before indexing.
U16 resultEntry() {
    const NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (s.u16HighlightIndex == NAV_GROUP_NONE) return NAV_GROUP_NONE;
    const U32 e = (U32)s.u16FirstShowItemIndexInList + s.u16HighlightIndex;
    return e < s.u16ListCount ? (U16)e : NAV_GROUP_NONE;
}

// A match may be a point inside a route, and a route's links are removed by a different call than
// a group's.
U16 removeLink(U16 dir, U16 id) {
    return T_NAV_GROUP_bIsRoute(dir) ? T_NAV_GROUP_DATA_bRouteRemoveLink(dir, id) : T_NAV_GROUP_DATA_bRemoveLink(dir, id);
}

// Runs once the user has confirmed. The lock covers the change to the store and to the listing,
// and is released before the redraw.
void confirmDelete(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_GROUP_vSearchDelete();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_GROUP_vRedraw();
}

}  // namespace

SEARCHBYMODE* T_NAV_GROUP_pSearchCriteria(void) {
    return s_pSearchByMode;
}

SEARCHBY_MENU_MODE& T_NAV_GROUP_eSearchbyFlag(void) {
    return s_SearchbyFlag;
}

// Returns nautical miles, the unit the criterion's limits are kept in, so no display setting
// enters the comparison.
double T_NAV_GROUP_dSearchDistance(const POINT& boat, const POINT& pt) {
    double bearing = 0, nm = 0;
    POSITION from{}, to{};
    nv_RouteAngle(&boat, &pt, &bearing);
    nv_MeterToDegr(&boat, &from);
    nv_MeterToDegr(&pt, &to);
    nv_CalcDistance(&from, &to, bearing, &nm);
    return nm;
}

// ---- Forms --------------------------------------------------------------------------------------

int T_NAV_GROUP_vSearchByName(int) {
    SearchForm& f = s_SearchByName;
    // The field edits this static buffer, so it is cleared to open the form without the previous
    // term. The term may have 11 characters in 8-bit languages and 5 in wide ones.
    memset(s_acName, 0, sizeof s_acName);
    if (!wide())
        f.fields[0] = field(WPM_Name, EDIT_TYPE_CHAR, 11, s_acName, "CCCCCCCCCCC");
    else if (T_NAV_GROUP_bPresetLanguage())
        f.fields[0] = field(WPM_Name, EDIT_TYPE_MIXED_CHAR, 5, s_acName, "MUUUUU");
    else
        f.fields[0] = field(WPM_Name, EDIT_TYPE_CHAR_U, 5, s_acName, "UUUUU");
    f.fields[1] = field(WPM_Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f.fields[2] = EDIT_FIELD{};
    openForm(f, WPM_Search_By_Name, 148, SEARCHBY_NAME);
    return 0;
}

int T_NAV_GROUP_vSearchByDate(int) {
    SearchForm& f = s_SearchByDate;
    U32 format = 0;
    // A failed fetch or an unlisted format leaves the label from the last time, at first WPM_Date.
    if (H_DATABASE_bFetchU32(FCC("SIDF"), &format)) {
        if (format == 0) s_pDateLabel = WPM_Date_MDY;
        if (format == 1) s_pDateLabel = WPM_Date_DMY;
        if (format == 2) s_pDateLabel = WPM_Date_YMD;
    }
    U32 now = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &now);
    char date[T_INFO_TIME_SIZE] = "", time[T_INFO_TIME_SIZE] = "";
    T_INFO_vFormatTimeAscii(now, FALSE, FALSE, time, date, nullptr, FALSE);
    fieldText(s_acDate, sizeof s_acDate, date);
    const U32 n = chars(s_acDate);
    // The field is as long as the formatted date but at most 8 characters, the length of its mask.
    f.fields[0] = field(s_pDateLabel, EDIT_TYPE_CHAR, (U16)(n < 8 ? n : 8), s_acDate, "99 99 99");
    f.fields[1] = field(WPM_Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f.fields[2] = EDIT_FIELD{};
    openForm(f, WPM_Search_By_Date, 148, SEARCHBY_DATE);
    return 0;
}

int T_NAV_GROUP_vSearchByDistance(int) {
    SearchForm& f = s_SearchByDistance;
    U32 units = 3;
    H_DATABASE_bFetchU32(FCC("SUDS"), &units);
    const char* const* lo = WPM_Dist_Min_Nm;
    const char* const* hi = WPM_Dist_Max_Nm;
    if (units == 2) lo = WPM_Dist_Min_Sm, hi = WPM_Dist_Max_Sm;
    if (units == 4) lo = WPM_Dist_Min_Km, hi = WPM_Dist_Max_Km;
    // A zero padded with blanks to the field's 8 characters. Parsing stops at the first blank, so
    // the padding doesn't affect the number.
    fieldText(s_acDistMin, sizeof s_acDistMin, "0       ");
    fieldText(s_acDistMax, sizeof s_acDistMax, "0       ");
    f.fields[0] = field(lo, EDIT_TYPE_CHAR, 8, s_acDistMin, "00000000", 55);
    f.fields[1] = field(hi, EDIT_TYPE_CHAR, 8, s_acDistMax, "00000000", 55);
    f.fields[2] = field(WPM_Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr, 55);
    f.fields[3] = EDIT_FIELD{};
    openForm(f, WPM_Search_By_Distance, 202, SEARCHBY_DISTANCE);
    return 0;
}

int T_NAV_GROUP_vSearchByIcon(int) {
    SearchForm& f = s_SearchByIcon;
    U32 v = 0;
    BOOLEAN valid = FALSE, ice = FALSE;
    // The stored icon counts only if it is both fetched and flagged valid; otherwise the choice
    // depends on SICE.
    if (H_DATABASE_bFetchU32(FCC("SWDI"), &v, &valid) && valid)
        s_u8Icon = (U8)v;
    else
        s_u8Icon = H_DATABASE_bFetchBoolean(FCC("SICE"), &ice) && ice ? 82 : 0;
    f.fields[0] = field(WPM_Icon, EDIT_TYPE_ICON, 1, &s_u8Icon, "I");
    f.fields[1] = field(WPM_Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f.fields[2] = EDIT_FIELD{};
    openForm(f, WPM_Search_By_Icon, 148, SEARCHBY_ICON);
    return 0;
}

int T_NAV_GROUP_vSearchByIconCategory(int) {
    SearchForm& f = s_SearchByIconCategory;
    U32 v = 0;
    BOOLEAN valid = FALSE;
    // Preselects the category that the stored icon belongs to. Without a valid icon the category
    // from the last use stays, since s_u8Category is static.
    if (H_DATABASE_bFetchU32(FCC("SWDI"), &v, &valid) && valid) s_u8Category = (U8)T_NAV_GROUP_eIconCategory((U8)v);
    f.fields[0] = field(WPM_Category, EDIT_TYPE_STRING_LIST, 1, &s_u8Category, "L", 0, s_StringListIconCategory,
                        ICONCATEGORY_COUNT);
    f.fields[1] = field(WPM_Enter, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    f.fields[2] = EDIT_FIELD{};
    openForm(f, WPM_Search_By_Icon_Category, 148, SEARCHBY_ICON_CATEGORY);
    return 0;
}

// Reads the fields into the form's own record and leaves the criterion alone. A missing window or
// record is ignored, and the result is TRUE in each case.
BOOLEAN T_NAV_GROUP_bUpdateSearch(POPUP_EDIT_WINDOW* pWindow) {
    SEARCHBYMODE* r = pWindow ? (SEARCHBYMODE*)pWindow->pData : nullptr;
    if (!r) return TRUE;
    const EDIT_FIELD* f = pWindow->pEditFields;
    // The form's own kind: leaving a search resets the flag while a form may still be up.
    switch ((SEARCHBY_MENU_MODE)pWindow->u32Index) {
        case SEARCHBY_NAME:
            // Trims inside the field's buffer, so the form's text loses its trailing blanks too.
            trimTerm((char*)f[0].value_string, sizeof s_acName);
            memset(r->sName, 0, sizeof r->sName);
            memcpy(r->sName, f[0].value_string, sizeof s_acName < sizeof r->sName ? sizeof s_acName : sizeof r->sName);
            r->sName[sizeof r->sName - 1] = r->sName[sizeof r->sName - 2] = 0;
            break;
        case SEARCHBY_DATE: {
            U32 format = 0;
            H_DATABASE_bFetchU32(FCC("SIDF"), &format);
            char narrow[NAV_GROUP_SEARCH_DATE_SIZE];
            narrowText(narrow, sizeof narrow, (const char*)f[0].value_string);
            // The check reads month, day, year in that order, so it suits only this format;
            // 25/12/24 entered day first would be clicked at as month 25.
            if (format == 0) checkDate(narrow);
            // The criterion is kept in the language's form, as items' dates are formatted.
            memset(r->sDateTime, 0, sizeof r->sDateTime);
            if (wide())
                U_WSTRING_vAscii2Unicode(r->sDateTime, narrow, sizeof r->sDateTime - 2, TRUE);
            else
                snprintf(r->sDateTime, sizeof r->sDateTime, "%s", narrow);
            break;
        }
        case SEARCHBY_DISTANCE: {
            char lo[32], hi[32];
            narrowText(lo, sizeof lo, (const char*)f[0].value_string);
            narrowText(hi, sizeof hi, (const char*)f[1].value_string);
            // Whole numbers are read, with base 10 given so that leading zeros from the digit
            // field don't make the number octal: 00000050 is 50.
            double min = (double)strtol(lo, nullptr, 10), max = (double)strtol(hi, nullptr, 10);
            U32 units = 3;
            H_DATABASE_bFetchU32(FCC("SUDS"), &units);
            // Turns the entered unit into nautical miles to match T_NAV_GROUP_dSearchDistance.
            // With kilometres (4) a limit of 100 becomes 53.9957, with statute miles (2) 86.8976.
            const double k = units == 2 ? 0.868976 : units == 4 ? 0.539957 : 1.0;
            r->fDistanceMin = min * k;
            r->fDistanceMax = max * k;
            log_me("[%d]%s: fDistanceMin(nm) %f, fDistanceMax(nm) %f\n", __LINE__, __func__, r->fDistanceMin,
                   r->fDistanceMax);
            break;
        }
        case SEARCHBY_ICON:
            // For the icon and category fields value_string points to a single byte holding the
            // number, not to text.
            r->u8Icon = *(const U8*)f[0].value_string;
            break;
        case SEARCHBY_ICON_CATEGORY:
            r->u8IconCategory = *(const U8*)f[0].value_string;
            s_SearchbyIconCategoryFlag = r->u8IconCategory;
            break;
    }
    return TRUE;
}

// ---- The search ---------------------------------------------------------------------------------

void T_NAV_GROUP_vSearchData(void* pRecord, U16 u16Kind) {
    const SEARCHBYMODE* r = (const SEARCHBYMODE*)pRecord;
    if (!r || u16Kind > SEARCHBY_ICON_CATEGORY) return;
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    SEARCHBYMODE& c = *s_pSearchByMode;
    // Cleared so that nothing from an earlier search remains. pRecord must therefore not be the
    // criterion itself, or it would be wiped before it is copied.
    c = SEARCHBYMODE{};
    s_SearchbyFlag = (SEARCHBY_MENU_MODE)u16Kind;
    switch (s_SearchbyFlag) {
        case SEARCHBY_NAME:
            // The term is already in the language's form: widening a wide term would empty it.
            memcpy(c.sName, r->sName, sizeof c.sName);
            break;
        case SEARCHBY_DATE:
            memcpy(c.sDateTime, r->sDateTime, sizeof c.sDateTime);
            break;
        case SEARCHBY_DISTANCE:
            c.fDistanceMin = r->fDistanceMin;
            c.fDistanceMax = r->fDistanceMax;
            break;
        case SEARCHBY_ICON:
            // The icon itself: the default list's entry at an icon number is another icon for 71.
            c.u8Icon = r->u8Icon;
            break;
        case SEARCHBY_ICON_CATEGORY:
            c.u8IconCategory = r->u8IconCategory;
            break;
    }
    s.u16ListCount = 0;
    s.u16SearchResultListCount = 0;
    for (U32 i = 0; i < NAV_GROUP_LIST_SIZE; i++) s.au16ListIDs[i] = NAV_GROUP_NONE;
    for (U32 i = 0; i < 32; i++) s.au16ShowItemIDs[i] = NAV_GROUP_NONE;
    S32 v = 0;
    // x is the longitude and y the latitude. A coordinate that can't be fetched stays 0.
    s_Boat = POINT{0, 0};
    if (H_DATABASE_bFetchS32(FCC("ILAT"), &v)) s_Boat.y = v;
    if (H_DATABASE_bFetchS32(FCC("ILON"), &v)) s_Boat.x = v;
    // Without this reset, groups walked by an earlier search would be skipped in this one.
    memset(s_abVisited, 0, sizeof s_abVisited);
    s_u32Depth = 0;
    // The root itself is not tested, just what it holds. Its matches get NAV_GROUP_NONE as the
    // parent's parent.
    T_NAV_GROUP_vRecursionGetData(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_GROUP_NONE, s_SearchbyFlag);
    snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s", T_NAV_GROUP_pcText(WPM_Done));
    snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s", T_NAV_GROUP_pcText(WPM_Search_Results));
    s.u16HighlightIndex = 0;
    s.u16HighLightSearchResultListIndex = 0;
    s.eMode = MODE_SEARCH;
    s.eInputState = STATE_ITEM_LIST;
    // Comes last because it builds the path from the highlighted match, so the list and highlight
    // must be in place.
    T_NAV_GROUP_vGetRootPath();
}

// Walks depth first, testing each item before going down into it. A group linked in two places is
// listed at both, but its contents are walked once. A waypoint is listed for each link to it,
// because the visited marks cover groups only.
void T_NAV_GROUP_vRecursionGetData(U16 u16Group, U16 u16Parent, U32 u32Kind) {
    const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(u16Group);
    if (!h || h->u16FirstBodyIndex == NAV_GROUP_NONE) return;
    // Each group is walked once per search and not deeper than kMaxDepth: loops end.
    const U16 slot = (U16)(u16Group & 0x0FFF);
    if (slot < MAX_WAYPOINTS) {
        if (s_abVisited[slot]) return;
        s_abVisited[slot] = true;
    }
    if (s_u32Depth >= kMaxDepth) return;
    // Paired with the decrement at the end. The loop is left by break and not by return, or the
    // depth would grow with each call.
    s_u32Depth++;
    SEARCHBYMODE item{};
    U16 body = h->u16FirstBodyIndex;
    // Follows the chain of body slots. The step limit ends a chain that loops back on itself, and
    // a slot whose status is not that of a group body ends it too.
    for (U32 steps = 0; body != NAV_GROUP_NONE && steps < NAV_GROUP_WALK_LIMIT && !full(); steps++) {
        const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        for (U32 i = 0; i < NAV_GROUP_BODY_ITEMS && !full(); i++) {
            const U16 id = b->body.u16Item[i];
            if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
                if (u32Kind == SEARCHBY_DISTANCE)
                    item.fDistance = T_NAV_GROUP_dSearchDistance(s_Boat, w->pt);
                else
                    fillItem(&item, u32Kind, w->sName, NAV_WAYPOINT_NAME_SIZE, w->u8Icon, w->u32DateTime);
                test(item, u32Kind, id, u16Group, u16Parent);
            } else if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) {
                // Groups have no position, so a distance search goes straight to their contents.
                if (u32Kind != SEARCHBY_DISTANCE) {
                    fillItem(&item, u32Kind, g->sName, NAV_WAYPOINT_NAME_SIZE, 200, g->u32DateTime);
                    test(item, u32Kind, id, u16Group, u16Parent);
                }
                T_NAV_GROUP_vRecursionGetData(id, u16Group, u32Kind);
            } else if (const ROUTE* r = T_NAV_GROUP_pRoute(id)) {
                // An icon or distance search leaves out the route itself, but its points are still
                // tested below.
                if (u32Kind == SEARCHBY_NAME || u32Kind == SEARCHBY_DATE || u32Kind == SEARCHBY_ICON_CATEGORY) {
                    fillItem(&item, u32Kind, r->sName, NAV_ROUTE_NAME_SIZE, 201, r->u32DateTime);
                    test(item, u32Kind, id, u16Group, u16Parent);
                }
                const U32 n = r->nCount <= MAX_ROUTE_POINTS ? r->nCount : MAX_ROUTE_POINTS;
                for (U32 k = 0; k < n && !full(); k++) {
                    const WAYPOINT* w = T_NAV_GROUP_pWaypoint(r->anWaypoint[k]);
                    if (!w) continue;
                    // Points inside a route get a fixed distance instead of a computed one. A
                    // range such as 0 to 50 therefore leaves them out, while a search with minimum
                    // 10 and maximum 0 lists them, as the value is above the minimum.
                    if (u32Kind == SEARCHBY_DISTANCE)
                        item.fDistance = 40075004.0;
                    else
                        fillItem(&item, u32Kind, w->sName, NAV_WAYPOINT_NAME_SIZE, w->u8Icon, w->u32DateTime);
                    // Here the containing id is the route, and its parent is the group that holds
                    // the route. Jump and delete recognise a route's point by this.
                    test(item, u32Kind, r->anWaypoint[k], id, u16Group);
                }
            } else if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id)) {
                // Tracks carry no distance: a distance search does not list them.
                if (u32Kind != SEARCHBY_ICON && u32Kind != SEARCHBY_DISTANCE) {
                    fillItem(&item, u32Kind, t->sName, NAV_TRACK_NAME_SIZE, 202, t->u32DateTime);
                    test(item, u32Kind, id, u16Group, u16Parent);
                }
            }
        }
        body = b->body.u16NextIndex;
    }
    s_u32Depth--;
    // Runs at the end of each level walked; the outermost call finishes last, when the listing is
    // complete.
    showFromStart();
}

// Tests one item against the criterion. pItem must have been filled for the same kind, as other
// fields may be stale. An unknown kind matches nothing.
BOOLEAN T_NAV_GROUP_vComparionData(const SEARCHBYMODE* pItem, U32 u32Kind) {
    const SEARCHBYMODE& c = *s_pSearchByMode;
    switch (u32Kind) {
        case SEARCHBY_NAME:
            return U_WSTRING_pw_stristr(pItem->sName, c.sName) != nullptr;
        case SEARCHBY_DATE:
            // Compares formatted texts, not times, so both sides must be in the same format and
            // character width.
            return U_WSTRING_s32w_strncmp(pItem->sDateTime, c.sDateTime, 0) == 0;
        case SEARCHBY_DISTANCE:
            // The range includes both ends. A maximum not above the minimum means no upper limit:
            // minimum 5 and maximum 0 match everything from 5 nautical miles on.
            if (c.fDistanceMax > c.fDistanceMin)
                return c.fDistanceMin <= pItem->fDistance && pItem->fDistance <= c.fDistanceMax;
            return pItem->fDistance >= c.fDistanceMin;
        case SEARCHBY_ICON:
            return pItem->u8Icon == c.u8Icon;
        case SEARCHBY_ICON_CATEGORY: {
            // The default category accepts each item. Numbers past the last category are turned
            // away before they reach the icon list lookup.
            if (c.u8IconCategory == ICONCATEGORY_DEFAULT) return TRUE;
            if (c.u8IconCategory >= ICONCATEGORY_COUNT) return FALSE;
            const ICON_LIST l = T_NAV_GROUP_sIconList((ICONCATEGORY_MENU)c.u8IconCategory);
            for (U32 i = 0; i < l.u32Count; i++)
                if (l.pIcons[i] == pItem->u8Icon) return TRUE;
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// ---- Results ------------------------------------------------------------------------------------

int T_NAV_GROUP_vSearchJumpTo(int) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 e = resultEntry();
    if (e != NAV_GROUP_NONE) {
        // Copied out first, because entering a group or route below refills the listing these
        // values come from.
        const U16 id = s.au16ListIDs[e], dir = s.au16CurrentParentID[e], grand = s.au16CurrentGrandParentID[e];
        s.u16CurrentGroupID = grand;
        if (exists(id)) {
            if (T_NAV_GROUP_bIsGroup(dir)) {
                T_NAV_GROUP_bEnterGroup(dir, id);
                T_NAV_GROUP_vGenerateGroupPath(dir);
            } else if (T_NAV_GROUP_bIsRoute(dir)) {
                // The path is built for the group that holds the route and then made one level
                // deeper for the route itself, as long as a level is left.
                T_NAV_GROUP_vGenerateGroupPath(grand);
                if (s.u16CurrentGroupPathDepth < NAV_GROUP_PATH_LEVELS) s.u16CurrentGroupPathDepth++;
                T_NAV_GROUP_bEnterRoute(dir, id);
            }
        }
    }
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.eInputState = STATE_ITEM_LIST;
    // The loop is bounded by the result count, so it must run before the count is set to 0.
    for (U32 i = 0; i < s.u16SearchResultListCount && i < NAV_GROUP_LIST_SIZE; i++) s.au16CurrentParentID[i] = NAV_GROUP_NONE;
    s.u16SearchResultListCount = 0;
    s.u16HighLightSearchResultListIndex = 0;
    return 0;
}

int T_NAV_GROUP_vSearchDeleteEX(int) {
    // Nothing is deleted here. confirmDelete looks up the highlighted match when it runs, so the
    // entry is the one highlighted at that moment.
    T_NAV_CONF_vSetup(T_NAV_GROUP_pcText(WPM_Confirm_Deletion), confirmDelete, nullptr);
    return 0;
}

void T_NAV_GROUP_vSearchDelete(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 e = resultEntry();
    // The call comes after a confirmation, so the mode is tested again: outside a search the
    // parent array doesn't describe the listing.
    if (e == NAV_GROUP_NONE || s.eMode != MODE_SEARCH) return;
    const U16 id = s.au16ListIDs[e], dir = s.au16CurrentParentID[e];
    if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
        (void)w;
        // A waypoint found in a group is kept while the current route uses it. One found inside a
        // route loses just that route's link, so the test is not made for it.
        if (!T_NAV_GROUP_bIsRoute(dir) && T_NAV_bWaypointUsedInRoute((U16)(id & 0x0FFF), T_NAV_pGetCurrentRoute())) {
            T_NAV_vSetNavUIError(WPM_Used_In_Route);
            T_NAV_GROUP_vBad();
        } else {
            removeLink(dir, id);
            T_NAV_GROUP_vGood();
        }
    } else if (exists(id)) {
        removeLink(dir, id);
        T_NAV_GROUP_vGood();
    }
    const U32 n = s.u16ListCount;
    // Closes the gap in all three arrays together. With 5 matches and entry 2 removed, 3 and 4
    // move down to 2 and 3, and slot 4 is then set to NAV_GROUP_NONE.
    for (U32 i = e; i + 1 < n; i++) {
        s.au16ListIDs[i] = s.au16ListIDs[i + 1];
        s.au16CurrentParentID[i] = s.au16CurrentParentID[i + 1];
        s.au16CurrentGrandParentID[i] = s.au16CurrentGrandParentID[i + 1];
    }
    if (n > 0) s.au16ListIDs[n - 1] = NAV_GROUP_NONE;
    if (s.u16ListCount) s.u16ListCount--;
    if (s.u16SearchResultListCount) s.u16SearchResultListCount--;
    s.u16HighLightSearchResultListIndex = 0;
    showFromStart();
    T_NAV_GROUP_vGetRootPath();
    T_NAV_vActivateUpdateHideStatus(1);
}

void T_NAV_GROUP_vExitSearch(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.eInputState = STATE_ITEM_LIST;
    // Clears path entries 1 up to the last in one call, which works because the names lie in one
    // contiguous array. Entry 0 stays, and the depth of 1 set below counts it.
    memset(s.astrGroupPath[1], 0, (NAV_GROUP_PATH_LEVELS - 1) * NAV_GROUP_PATH_NAME);
    // Must run before the root is entered, since that replaces u16ListCount.
    for (U32 i = 0; i < s.u16ListCount && i < NAV_GROUP_LIST_SIZE; i++) s.au16CurrentParentID[i] = NAV_GROUP_NONE;
    s.u16HighLightSearchResultListIndex = 0;
    s.u16CurrentGroupPathDepth = 1;
    s.u16SearchResultListCount = 0;
    T_NAV_GROUP_bEnterGroup(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_GROUP_NONE);
    s_SearchbyFlag = SEARCHBY_NAME;
}

// Builds the path shown for the highlighted match without entering any group. Entry 0 is left as
// it is, and the match's own name is not part of the path.
void T_NAV_GROUP_vGetRootPath(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 e = resultEntry();
    const U16 id = e != NAV_GROUP_NONE ? s.au16ListIDs[e] : NAV_GROUP_NONE;
    // Without an existing match the path is emptied. e is used as an index only past this return.
    if (!exists(id)) {
        memset(s.astrGroupPath[1], 0, (NAV_GROUP_PATH_LEVELS - 1) * NAV_GROUP_PATH_NAME);
        s.u16CurrentGroupPathDepth = 0;
        return;
    }
    // Ancestors nearest first, then written top-down from entry 1.
    char names[NAV_GROUP_PATH_LEVELS][NAV_GROUP_PATH_NAME] = {};
    U32 n = 0;
    U16 g = NAV_GROUP_NONE;
    const U16 dir = s.au16CurrentParentID[e];
    // A route's point starts with the route's name and goes on from the group holding the route. A
    // group goes on from its own stored parent, and other items from the group they were found in.
    if (T_NAV_GROUP_bIsWaypoint(id) && T_NAV_GROUP_bIsRoute(dir)) {
        if (const ROUTE* r = T_NAV_GROUP_pRoute(dir)) memcpy(names[n++], r->sName, NAV_GROUP_PATH_NAME - 1);
        g = s.au16CurrentGrandParentID[e];
    } else if (const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(id)) {
        g = h->u16ParentIndex;
    } else {
        g = dir;
    }
    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    // Stops at the root, at an id that is no group, or when one name for each entry after 0 is
    // held. A deeper tree keeps its nearest ancestors, and the step limit guards against parents
    // that form a loop.
    for (U32 steps = 0; steps < NAV_GROUP_WALK_LIMIT && n < NAV_GROUP_PATH_LEVELS - 1; steps++) {
        const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(g);
        if (!h || g == root) break;
        memcpy(names[n++], h->sName, NAV_WAYPOINT_NAME_SIZE);
        g = h->u16ParentIndex;
    }
    memset(s.astrGroupPath[1], 0, (NAV_GROUP_PATH_LEVELS - 1) * NAV_GROUP_PATH_NAME);
    // The names are reversed here. For an item in B, with B in A under the root, names holds B, A;
    // entry 1 becomes A, entry 2 becomes B, and the depth is 3 with entry 0 counted.
    for (U32 i = 0; i < n; i++) memcpy(s.astrGroupPath[1 + i], names[n - 1 - i], NAV_GROUP_PATH_NAME);
    s.u16CurrentGroupPathDepth = (U16)(n + 1);
}
