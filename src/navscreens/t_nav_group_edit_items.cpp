// Waypoint manager: the group, route and track forms.

#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "navscreens/t_nav_group_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"

// Runs the create, edit and save-as forms for groups, routes and tracks. An opener copies the
// chosen record into static storage, fills the row buffers, builds the field table and opens the
// window with an update and a save function. The update function moves the row values into the
// record behind pData; the save function then writes that record to the store, so the update has
// to come first. An index of NAV_GROUP_NONE means a new group or route. The forms share one name
// buffer, field table and window, so opening one overwrites the previous one's state.
ROUTE s_RouteBackupForEdit;
// Saving a new route sets its own id for deletion and the id of its parent group; saving a new
// group sets the group id for deletion. The edit index goes with s_RouteBackupForEdit and is set
// when an existing route is saved or copied.
U16 s_u16RouteIndexBackupForEdit = NAV_GROUP_NONE, s_u16RouteIndexBackupForDelete = NAV_GROUP_NONE,
    s_u16NewAddedItemParentGroupID = NAV_GROUP_NONE, s_u16GroupIndexBackupForDelete = NAV_GROUP_NONE;

namespace {

constexpr U32 kNameBuf = 48;
// The rows point straight at these buffers, so they must outlive the opener that fills them. They
// hold the values being edited, while the records below change only when an update function runs.
char s_acName[kNameBuf];
U8 s_u8Visibility, s_u8Style, s_u8Color;
char s_acFooter[2][128];
// Footer lists end at a null entry, which is how the drawing code counts the lines. The two lists
// share the first line's buffer.
const char* s_apFooter1[2] = {s_acFooter[0], nullptr};
const char* s_apFooter2[3] = {s_acFooter[0], s_acFooter[1], nullptr};
const char* const* const s_StringListVisibility[2] = {WPM_Hidden, WPM_Visible};

GROUP_HEADER s_EditGroup;
ROUTE s_EditRoute;
TRACK_INFO s_EditTrack;
// Room for five rows and the empty terminator. The track form uses all six entries, so another row
// there needs a larger array.
EDIT_FIELD s_Fields[6];
POPUP_EDIT_WINDOW s_Win;

bool wide() {
    return T_NAV_GROUP_bWide();
}

EDIT_FIELD field(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, void* value, const char* mask,
                 S16 pct, const void* list = nullptr, U16 count = 0, EDIT_HOOK_FN hook = nullptr) {
    return T_NAV_GROUP_sEditField(name, type, len, value, mask, pct, list, count, hook);
}

// The name row: narrow positions, or the wide ones with a mask of "U".
EDIT_FIELD nameField(U16 narrow, U16 wideLen, S16 pct) {
    static const char* const kC = "CCCCCCCCCCCCCCCCCCC";
    static const char* const kU = "UUUUUUUUU";
    // The mask is the tail of a constant string, one letter per position: wideLen 5 starts at kU +
    // 4 and leaves five letters. A length above 9 wide or 19 narrow would point before the string.
    if (wide()) return field(WPM_Name, EDIT_TYPE_CHAR_U, wideLen, s_acName, kU + (9 - wideLen), pct);
    return field(WPM_Name, EDIT_TYPE_CHAR, narrow, s_acName, kC + (19 - narrow), pct);
}

EDIT_FIELD visibilityField(S16 pct) {
    // The byte is an index into the list, so 0 is hidden and 1 visible. Records store the opposite
    // sense in bHide, and the openers and update functions convert between the two.
    return field(WPM_Visibility, EDIT_TYPE_STRING_LIST, 1, &s_u8Visibility, "L", pct, s_StringListVisibility, 2);
}

EDIT_FIELD actionField(const char* const* name, S16 pct) {
    return field(name, EDIT_TYPE_SAVE, 0, nullptr, nullptr, pct);
}

void setName(const char* stored, U32 size) {
    memset(s_acName, 0, sizeof s_acName);
    // At most 46 of the 48 bytes are copied, so two zero bytes remain and the name is terminated
    // in both narrow and wide form.
    memcpy(s_acName, stored, size < kNameBuf - 2 ? size : kNameBuf - 2);
}

// A proposal printed narrow, widened in Unicode languages.
void proposeName(const char* narrow) {
    memset(s_acName, 0, sizeof s_acName);
    if (wide())
        U_WSTRING_vAscii2Unicode(s_acName, narrow, kNameBuf - 2, TRUE);
    else
        snprintf(s_acName, kNameBuf, "%s", narrow);
}

// The name row's value into a record's name field, trailing blanks removed.
void takeName(char* rec, U32 size) {
    // Clearing the whole field first leaves no remains of a longer old name behind the new one,
    // which sameName would count as a difference.
    memset(rec, 0, size);
    if (wide()) {
        // Counts wide characters up to the first zero pair. A single zero byte is no end, since
        // the high byte of a plain Latin letter is zero.
        U32 n = 0;
        while (2 * n + 1 < kNameBuf && (s_acName[2 * n] || s_acName[2 * n + 1])) n++;
        // A name that fills the field is cut to size and leaves no room for a terminator, so
        // readers must go by the field size.
        memcpy(rec, s_acName, 2 * n < size ? 2 * n : size);
    } else {
        const U32 n = (U32)strnlen(s_acName, size);
        memcpy(rec, s_acName, n);
    }
    T_NAV_GROUP_vTrimName(rec, size, wide());
}

bool sameName(const char* a, const char* b, U32 size) {
    // Compares the whole field, including the bytes after the terminator. Two names count as equal
    // only if their padding matches too.
    return memcmp(a, b, size) == 0;
}

// The name ends in a blank: what a name of blanks only was trimmed to.
bool endsInBlank(const char* name, U32 size) {
    if (!wide()) {
        const U32 n = (U32)strnlen(name, size);
        return n >= 1 && name[n - 1] == ' ';
    }
    U32 n = 0;
    while (2 * n + 1 < size && (name[2 * n] || name[2 * n + 1])) n++;
    // A wide blank is the pair 00 20; testing the low byte alone would also match other
    // characters.
    return n >= 1 && name[2 * (n - 1)] == 0 && name[2 * (n - 1) + 1] == ' ';
}

// Fills the shared window and opens it as the last step, when fields, record and callbacks are in
// place. The window keeps pointers only, so data and footer must be static. Heights passed in
// follow 40 + 39 per footer line + 54 per row: one line and three rows make 241, no footer and two
// rows 148.
void openWindow(const char* const* title, S32 w, S32 h, U16 index, EDIT_UPDATE_FN upd, EDIT_SAVE_FN save, void* data,
                const char* const* footer) {
    // Starts from an empty window so that no setting of the previous form carries over.
    s_Win = POPUP_EDIT_WINDOW{};
    s_Win.pEditFields = s_Fields;
    s_Win.pUpdateDataFunc = upd;
    s_Win.pSaveFunc = save;
    s_Win.pData = data;
    s_Win.u32Index = index;
    s_Win.parent.ppStrFooter = footer;
    T_NAV_GROUP_vOpenEditWindow(&s_Win, title, w, h);
}

void editTexts(const char* name, U32 size) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // The two spare bytes stay zero, so the copy is terminated even when the record's name field
    // is full.
    char n[NAV_ROUTE_NAME_SIZE + 2] = {};
    memcpy(n, name, size < NAV_ROUTE_NAME_SIZE ? size : NAV_ROUTE_NAME_SIZE);
    snprintf(s.strInstructionText, sizeof s.strInstructionText, "%s", T_NAV_GROUP_pcText(WPM_Select_Items_And_Save));
    snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s %s", T_NAV_GROUP_pcText(WPM_Save), n);
}

// Nothing is stored for a name that ended in blanks: back to the list.
bool blankNameRule(const char* name, U32 size) {
    // An empty name does not count as blank here, because endsInBlank needs at least one
    // character. On TRUE the caller must return without storing.
    if (!endsInBlank(name, size)) return false;
    NAV_GROUP_S().eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vRefreshDirectory();
    return true;
}

bool groupShown() {
    const U16 g = NAV_GROUP_S().u16CurrentGroupID;
    return T_NAV_GROUP_pGroupHeader(g) && T_NAV_GROUP_bDirectoryValid(g);
}

U32 now() {
    // Stays 0 if the fetch delivers nothing.
    U32 t = 0;
    H_DATABASE_bFetchU32(FCC("IDTM"), &t);
    return t;
}

}  // namespace

// ---- Groups -------------------------------------------------------------------------------------

int T_NAV_GROUP_vNewGroup(int) {
    // Proposes a name from the running number in the database, then opens the form. With n = 7 the
    // name is GP007 and the stored number becomes 8. Nothing is added to the store yet; that
    // happens in T_NAV_GROUP_vSaveGroupHeader.
    memset(&s_EditGroup, 0, sizeof s_EditGroup);
    S32 n = 1;
    if (!H_DATABASE_bFetchS32(FCC("SGID"), &n)) n = 1;
    char proposal[24];
    snprintf(proposal, sizeof proposal, "GP%03d", (int)n);
    proposeName(proposal);
    H_DATABASE_bUpdateEverythingS32(FCC("SGID"), n + 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    if (!groupShown()) return 0;
    if (!T_NAV_vRoomForWptOrGroup(FALSE)) {
        T_NAV_vSetNavUIError(WPM_Out_Of_Group_Memory);
        T_NAV_GROUP_vBad();
        return 0;
    }
    s_EditGroup.u32DateTime = now();
    s_u8Visibility = 1;
    T_NAV_GROUP_vCreatedLine(s_EditGroup.u32DateTime, s_acFooter[0], sizeof s_acFooter[0]);
    s_Fields[0] = nameField(11, 5, 0);
    s_Fields[1] = visibilityField(0);
    s_Fields[2] = actionField(WPM_Add_Items, 0);
    s_Fields[3] = EDIT_FIELD{};
    openWindow(WPM_Create_New_Group, 410, 241, NAV_GROUP_NONE, T_NAV_GROUP_bUpdateEditDataGroup,
               T_NAV_GROUP_vSaveGroupHeader, &s_EditGroup, s_apFooter1);
    // Keeps the number from before the step, so it is still known while the form is open. The flag
    // stays TRUE until a save has really created the group.
    T_NAV_GROUP_EDIT_S().s32OldGroupCount2Name = n;
    T_NAV_GROUP_EDIT_S().bNewGroupCreated = TRUE;
    return 0;
}

int T_NAV_GROUP_vEditGroup(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    // The highlighted entry may be something other than a group; a null header then rejects the
    // key.
    const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id);
    if (!g) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    // The record carries only what the form can change and the sharing flag. Date, parent and
    // contents are not copied, because saving starts from the stored header.
    memset(&s_EditGroup, 0, sizeof s_EditGroup);
    // The zone is kept: only sharing and locking move a group between zones.
    s_EditGroup.bWpNotShared = g->bWpNotShared;
    setName(g->sName, NAV_WAYPOINT_NAME_SIZE);
    s_u8Visibility = g->bHide ? 0 : 1;
    T_NAV_GROUP_vCreatedLine(g->u32DateTime, s_acFooter[0], sizeof s_acFooter[0]);
    s_Fields[0] = nameField(11, 5, 0);
    s_Fields[1] = visibilityField(0);
    s_Fields[2] = actionField(WPM_Save, 0);
    s_Fields[3] = EDIT_FIELD{};
    openWindow(WPM_Edit_Group, 410, 241, id, T_NAV_GROUP_bUpdateEditDataGroup, T_NAV_GROUP_vSaveGroupHeader,
               &s_EditGroup, s_apFooter1);
    return 0;
}

// Copies the rows into the record and always returns TRUE, as a group name is not checked for
// being new.
BOOLEAN T_NAV_GROUP_bUpdateEditDataGroup(POPUP_EDIT_WINDOW* pWindow) {
    GROUP_HEADER* h = pWindow ? (GROUP_HEADER*)pWindow->pData : nullptr;
    if (!h) return TRUE;
    takeName(h->sName, sizeof h->sName);
    h->bHide = s_u8Visibility == 0;
    return TRUE;
}

// Creates a group for NAV_GROUP_NONE and otherwise changes the stored one. A new group leads into
// edit mode so that items can be added at once; a changed one leads back to browsing.
void T_NAV_GROUP_vSaveGroupHeader(void* pRecord, U16 u16Index) {
    const GROUP_HEADER* rec = (const GROUP_HEADER*)pRecord;
    if (!rec) return;
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (blankNameRule(rec->sName, sizeof rec->sName)) {
        s.u32GroupEditUndoListCount = 0;
        return;
    }
    if (u16Index == NAV_GROUP_NONE) {
        GROUP_HEADER h{};
        h.u8Status = WPT_STATUS_GROUP_HEADER;
        h.bHide = rec->bHide;
        h.bWpNotShared = rec->bWpNotShared;
        h.u8Icon = rec->u8Icon;
        h.u32DateTime = rec->u32DateTime;
        h.u16ParentIndex = s.u16CurrentGroupID;
        // No first member: the group starts out empty.
        h.u16FirstBodyIndex = NAV_NO_INDEX;
        memcpy(h.sName, rec->sName, sizeof h.sName);
        const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
        // With no free entry the function stops before the link and the mode change, and
        // bNewGroupCreated stays TRUE.
        if (g == NAV_NO_INDEX) return;
        T_NAV_GROUP_EDIT_S().bNewGroupCreated = FALSE;
        // The header must exist before it is linked, as the link needs its index. Only then is the
        // list entered again to show it.
        T_NAV_GROUP_DATA_bAddLink(s.u16CurrentGroupID, g);
        T_NAV_GROUP_vReenterShown(g);
        editTexts(h.sName, sizeof h.sName);
        s.u16CurrentEditGroupID = g;
        s_u16GroupIndexBackupForDelete = g;
        s.u32GroupEditUndoListCount = 0;
        s.eMode = MODE_EDIT_GROUP;
        s.eInputState = STATE_ITEM_LIST;
        T_NAV_vActivateUpdateHideStatus(1);
        return;
    }
    const GROUP_HEADER* stored = T_NAV_GROUP_pGroupHeader(u16Index);
    if (!stored) return;
    // Works on a copy of the stored header and replaces just name and visibility, so that parent,
    // first member, date and icon survive the edit.
    GROUP_HEADER h = *stored;
    memcpy(h.sName, rec->sName, sizeof h.sName);
    h.bHide = rec->bHide;
    T_NAV_GROUP_DATA_bModifyGroup(u16Index, &h);
    T_NAV_GROUP_vReenterShown(u16Index);
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.eInputState = STATE_ITEM_LIST;
    s.u16CurrentEditGroupID = u16Index;
    s.u32GroupEditUndoListCount = 0;
    T_NAV_vActivateUpdateHideStatus(1);
}

// ---- Routes -------------------------------------------------------------------------------------

int T_NAV_GROUP_vNewRoute(int) {
    S32 y = 0, x = 0;
    BOOLEAN vy = FALSE, vx = FALSE;
    // Both coordinates must be fetched and flagged valid; one without the other is treated as no
    // fix.
    if (!(H_DATABASE_bFetchS32(FCC("ILAT"), &y, &vy) && vy && H_DATABASE_bFetchS32(FCC("ILON"), &x, &vx) && vx)) {
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        T_NAV_GROUP_vBad();
        return 0;
    }
    memset(&s_EditRoute, 0, sizeof s_EditRoute);
    // The slot serves to detect a full store and to number the proposal. The index the route
    // really gets comes from T_NAV_nAddRoute at saving.
    const U16 slot = T_NAV_u16FindAvailableRoute(FALSE);
    if (slot == NAV_NO_INDEX) {
        T_NAV_vSetNavUIError(Out_Of_Route_Memory);
        T_NAV_GROUP_vBad();
        return 0;
    }
    char proposal[24];
    // Wide names have four positions here, so the number gets two digits: slot 6 gives RT07 wide
    // and RT007 narrow.
    snprintf(proposal, sizeof proposal, wide() ? "RT%02d" : "RT%03d", (int)slot + 1);
    proposeName(proposal);
    if (!groupShown()) return 0;
    s_u8Visibility = 1;
    s_EditRoute.u32DateTime = now();
    T_NAV_GROUP_vCreatedLine(s_EditRoute.u32DateTime, s_acFooter[0], sizeof s_acFooter[0]);
    s_Fields[0] = nameField(19, 4, 21);
    s_Fields[1] = visibilityField(21);
    s_Fields[2] = actionField(WPM_Plan_Route, 21);
    s_Fields[3] = EDIT_FIELD{};
    openWindow(WPM_New_Route, 420, 241, NAV_GROUP_NONE, T_NAV_GROUP_bUpdateEditDataRoute, T_NAV_GROUP_vSaveRouteHeader,
               &s_EditRoute, s_apFooter1);
    // Cleared again by T_NAV_GROUP_vSaveRouteHeader once the route is in the store.
    T_NAV_GROUP_EDIT_S().bNewRouteCreated = TRUE;
    return 0;
}

// Opens the form for a given id without testing whether the route is active;
// T_NAV_GROUP_vEditRoute makes that test before it calls here.
void T_NAV_GROUP_vOpenEditRoute(U16 u16Id) {
    const ROUTE* r = T_NAV_GROUP_pRoute(u16Id);
    if (!r) return;
    // The whole route is copied, not just the name, because saving takes the point count and the
    // points from this record.
    s_EditRoute = *r;
    setName(r->sName, NAV_ROUTE_NAME_SIZE);
    s_u8Visibility = r->bHide ? 0 : 1;
    T_NAV_GROUP_vCreatedLine(r->u32DateTime, s_acFooter[0], sizeof s_acFooter[0]);
    s_Fields[0] = nameField(19, 4, 21);
    s_Fields[1] = visibilityField(21);
    s_Fields[2] = actionField(WPM_Save, 21);
    s_Fields[3] = EDIT_FIELD{};
    openWindow(WPM_Edit_Route, 420, 241, u16Id, T_NAV_GROUP_bUpdateEditDataRoute, T_NAV_GROUP_vSaveRouteHeader,
               &s_EditRoute, s_apFooter1);
}

int T_NAV_GROUP_vEditRoute(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    if (!T_NAV_GROUP_pRoute(id)) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    // An active route must not be edited, so the user gets a note instead. The mask clears bits
    // 0x8000, 0x4000 and 0x0800 of the id and leaves the route's index: 0xC805 becomes 5.
    if (T_NAV_bIsRouteActive((U32)(id & 0x37FF))) {
        T_NAV_vSetNavUINote(WPM_Data_In_Use, nullptr, FALSE);
        T_NAV_GROUP_vBad();
        return 0;
    }
    T_NAV_GROUP_vOpenEditRoute(id);
    return 0;
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataRoute(POPUP_EDIT_WINDOW* pWindow) {
    ROUTE* r = pWindow ? (ROUTE*)pWindow->pData : nullptr;
    if (!r) return TRUE;
    takeName(r->sName, sizeof r->sName);
    r->bHide = s_u8Visibility == 0;
    return TRUE;
}

// A new route is added, linked to the current group and opened for editing; an existing one is
// overwritten in place and the list returns to browsing. Ids with the link bits go to the list
// functions, bare indexes to the route store.
void T_NAV_GROUP_vSaveRouteHeader(void* pRecord, U16 u16Index) {
    const ROUTE* rec = (const ROUTE*)pRecord;
    if (!rec) return;
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    if (blankNameRule(rec->sName, sizeof rec->sName)) return;
    if (u16Index == NAV_GROUP_NONE) {
        // A local copy, since the record is const here and T_NAV_nAddRoute takes a pointer it may
        // write through.
        ROUTE r = *rec;
        T_NAV_vActivateUpdateHideStatus(1);
        const U16 index = T_NAV_nAddRoute(&r);
        if (index == NAV_NO_INDEX) return;
        // The store returns a bare index; the link bit turns it into the id that groups and the
        // list use.
        const U16 id = (U16)(index | NAV_LINK_ROUTE);
        T_NAV_GROUP_EDIT_S().bNewRouteCreated = FALSE;
        T_NAV_GROUP_DATA_bAddLink(s.u16CurrentGroupID, id);
        s_u16NewAddedItemParentGroupID = s.u16CurrentGroupID;
        s_u16RouteIndexBackupForDelete = id;
        T_NAV_GROUP_vReenterShown(id);
        editTexts(r.sName, sizeof r.sName);
        s.u16CurrentEditGroupID = id;
        s.eInputState = STATE_ITEM_LIST;
        s.eMode = MODE_EDIT_ROUTE;
        return;
    }
    const U16 index = (U16)(u16Index & 0x37FF);
    // Has to run before the save below, while the store still holds the old version.
    T_NAV_bStoreOldRoute(index);
    const ROUTE* stored = T_NAV_GROUP_pRoute(u16Index);
    if (!stored) return;
    // Fields the form does not own keep their stored values. The count is limited to
    // MAX_ROUTE_POINTS so that it cannot exceed the point array.
    ROUTE r = *stored;
    r.nCount = rec->nCount <= MAX_ROUTE_POINTS ? rec->nCount : MAX_ROUTE_POINTS;
    r.bHide = rec->bHide;
    memcpy(r.sName, rec->sName, sizeof r.sName);
    memcpy(r.anWaypoint, rec->anWaypoint, sizeof r.anWaypoint);
    T_NAV_bSaveRoute(index, &r, FALSE);
    s_RouteBackupForEdit = *rec;
    s_u16RouteIndexBackupForEdit = u16Index;
    T_NAV_GROUP_vReenterShown(u16Index);
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.eInputState = STATE_ITEM_LIST;
    s.u16CurrentEditGroupID = u16Index;
}

int T_NAV_GROUP_vSaveAsRoute(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const ROUTE* r = T_NAV_GROUP_pRoute(id);
    if (!r) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    // Only the name is set up here; points, count, flags and date are filled in by the update
    // function from the source route, whose id goes along as the window's index.
    memset(&s_EditRoute, 0, sizeof s_EditRoute);
    setName(r->sName, NAV_ROUTE_NAME_SIZE);
    s_Fields[0] = nameField(19, 4, 21);
    s_Fields[1] = actionField(WPM_Save, 21);
    s_Fields[2] = EDIT_FIELD{};
    openWindow(WPM_Save_As_Route, 420, 148, id, T_NAV_GROUP_bUpdateSaveAsDataRoute, T_NAV_GROUP_vSaveAsRouteHeader,
               &s_EditRoute, nullptr);
    return 0;
}

BOOLEAN T_NAV_GROUP_bUpdateSaveAsDataRoute(POPUP_EDIT_WINDOW* pWindow) {
    ROUTE* rec = pWindow ? (ROUTE*)pWindow->pData : nullptr;
    if (!rec) return TRUE;
    takeName(rec->sName, sizeof rec->sName);
    if (const ROUTE* stored = T_NAV_GROUP_pRoute(pWindow->u32Index)) {
        // The copy must not carry the source's name. The test comes before the rest is copied, and
        // FALSE with the error text reports the refusal.
        if (sameName(rec->sName, stored->sName, sizeof rec->sName)) {
            T_NAV_vSetNavUIError(WPM_Specify_New_Name);
            return FALSE;
        }
        rec->nCount = stored->nCount;
        rec->bHide = stored->bHide;
        rec->bRtNotShared = stored->bRtNotShared;
        rec->u32DateTime = stored->u32DateTime;
        memcpy(rec->anWaypoint, stored->anWaypoint, sizeof rec->anWaypoint);
    }
    return TRUE;
}

// u16Index is the source route, not the target: the copy gets an index of its own from
// T_NAV_nAddRoute.
void T_NAV_GROUP_vSaveAsRouteHeader(void* pRecord, U16 u16Index) {
    const ROUTE* rec = (const ROUTE*)pRecord;
    if (!rec) return;
    if (T_NAV_GROUP_bIsRoute(u16Index)) T_NAV_bStoreOldRoute((U16)(u16Index & 0x37FF));
    ROUTE r = *rec;
    T_NAV_vActivateUpdateHideStatus(1);
    const U16 index = T_NAV_nAddRoute(&r);
    if (index == NAV_NO_INDEX) return;
    const U16 id = (U16)(index | NAV_LINK_ROUTE);
    T_NAV_GROUP_DATA_bAddLink(NAV_GROUP_S().u16CurrentGroupID, id);
    T_NAV_bSaveRoute(T_NAV_GROUP_bIsRoute(id) ? index : NAV_NO_INDEX, &r, FALSE);
    // The backup holds the new copy under its new id, so both values must be set together.
    s_RouteBackupForEdit = *rec;
    s_u16RouteIndexBackupForEdit = id;
    T_NAV_GROUP_vReenterShown(id);
}

// ---- Tracks -------------------------------------------------------------------------------------

int T_NAV_GROUP_vEditTrack(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id);
    if (!t) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    // The low six bits of the id are the track's slot, 0 to 63. Visibility, style and colour are
    // kept per slot, not in the track header.
    const U16 slot = (U16)(id & 0x3F);
    s_EditTrack = TRACK_INFO{};
    s_EditTrack.trackHeader = *t;
    setName(t->sName, NAV_TRACK_NAME_SIZE);
    s_u8Visibility = T_NAV_bGetTrackVisibility(slot) ? 1 : 0;
    const S32 style = T_NAV_nGetTrackStyle(slot), colour = T_NAV_nGetTrackColor(slot);
    // Values outside the known range, including negative ones, are shown as 0, so the byte can
    // index the icons. Saving then stores that 0: a style of -1 differs from 0 and is replaced.
    s_u8Style = (U8)(style >= 0 && style <= 3 ? style : 0);
    s_u8Color = (U8)(colour >= 0 && colour <= 15 ? colour : 0);
    T_NAV_GROUP_vCreatedLine(t->u32DateTime, s_acFooter[0], sizeof s_acFooter[0]);
    snprintf(s_acFooter[1], sizeof s_acFooter[1], "%d %s", (int)t->u16Count, T_NAV_GROUP_pcText(WPM_Trackpoints));
    s_Fields[0] = nameField(19, 9, 21);
    s_Fields[1] = visibilityField(21);
    s_Fields[2] = field(WPM_Style, EDIT_TYPE_TRACKSTYLE, 1, &s_u8Style, "T", 21, nullptr, 0,
                        T_NAV_GROUP_vEditTrackStyleChange);
    s_Fields[3] = field(WPM_Color, EDIT_TYPE_COLOR, 1, &s_u8Color, "O", 21);
    // Style 0 has no colour to choose. The row stays in the table, and the drawing code skips it
    // and shortens the window by one row.
    s_Fields[3].bInactive = s_u8Style == 0;
    s_Fields[4] = actionField(WPM_Save, 0);
    s_Fields[5] = EDIT_FIELD{};
    openWindow(WPM_Edit_Track, 420, 388, id, T_NAV_GROUP_bUpdateEditDataTrack, T_NAV_GROUP_vSaveTrack, &s_EditTrack,
               s_apFooter2);
    return 0;
}

// pData is the full TRACK_INFO here, whereas the save-as form passes the track header alone; the
// two update functions are not interchangeable.
BOOLEAN T_NAV_GROUP_bUpdateEditDataTrack(POPUP_EDIT_WINDOW* pWindow) {
    TRACK_INFO* rec = pWindow ? (TRACK_INFO*)pWindow->pData : nullptr;
    if (!rec) return TRUE;
    takeName(rec->trackHeader.sName, sizeof rec->trackHeader.sName);
    rec->u8TrackVisible = s_u8Visibility;
    rec->u8TrackStyle = s_u8Style;
    rec->u8TrackColor = s_u8Color;
    return TRUE;
}

// Writes only what differs from the current state, so an unchanged form leaves name and settings
// alone. The track must still exist at saving, otherwise nothing happens.
void T_NAV_GROUP_vSaveTrack(void* pRecord, U16 u16Index) {
    const TRACK_INFO* rec = (const TRACK_INFO*)pRecord;
    const TRACK_HEADER* stored = T_NAV_GROUP_pTrack(u16Index);
    if (!rec || !stored) return;
    const U16 slot = (U16)(u16Index & 0x3F);
    if (!sameName(rec->trackHeader.sName, stored->sName, NAV_TRACK_NAME_SIZE)) {
        // The spare zero bytes terminate a name that fills its field, in narrow and in wide form.
        char name[NAV_TRACK_NAME_SIZE + 2] = {};
        memcpy(name, rec->trackHeader.sName, NAV_TRACK_NAME_SIZE);
        T_NAV_vRenameTrack(slot, name);
    }
    // Both sides are reduced to yes or no first, so two different nonzero values do not count as a
    // change.
    if ((rec->u8TrackVisible != 0) != (T_NAV_bGetTrackVisibility(slot) != 0))
        T_NAV_vSetTrackVisibility(slot, rec->u8TrackVisible != 0);
    if ((S32)rec->u8TrackStyle != T_NAV_nGetTrackStyle(slot)) T_NAV_bSetTrackStyle(slot, rec->u8TrackStyle);
    if ((S32)rec->u8TrackColor != T_NAV_nGetTrackColor(slot)) T_NAV_bSetTrackColor(slot, rec->u8TrackColor);
    T_NAV_GROUP_vReenterShown(T_NAV_GROUP_u16Highlighted());
}

int T_NAV_GROUP_vSaveAsTrack(int) {
    const U16 id = T_NAV_GROUP_u16Highlighted();
    const TRACK_HEADER* t = T_NAV_GROUP_pTrack(id);
    if (!t) {
        T_NAV_GROUP_vBad();
        return 0;
    }
    s_EditTrack = TRACK_INFO{};
    s_EditTrack.trackHeader = *t;
    setName(t->sName, NAV_TRACK_NAME_SIZE);
    // Unicode languages edit the wide name as "Edit Track" does.
    s_Fields[0] = nameField(19, 9, 21);
    s_Fields[1] = actionField(WPM_Save, 21);
    s_Fields[2] = EDIT_FIELD{};
    // Passes the header inside s_EditTrack, which is the type both callbacks cast pData to.
    openWindow(WPM_Save_As_Track, 420, 148, id, T_NAV_GROUP_bUpdateEditDataSaveAsTrack, T_NAV_GROUP_vDoSaveAsTrack,
               &s_EditTrack.trackHeader, nullptr);
    return 0;
}

BOOLEAN T_NAV_GROUP_bUpdateEditDataSaveAsTrack(POPUP_EDIT_WINDOW* pWindow) {
    TRACK_HEADER* h = pWindow ? (TRACK_HEADER*)pWindow->pData : nullptr;
    if (!h) return TRUE;
    takeName(h->sName, sizeof h->sName);
    const TRACK_HEADER* stored = T_NAV_GROUP_pTrack(pWindow->u32Index);
    if (stored && sameName(h->sName, stored->sName, NAV_TRACK_NAME_SIZE)) {
        T_NAV_vSetNavUIError(WPM_Specify_New_Name);
        return FALSE;
    }
    return TRUE;
}

// Copies a whole track under a new name. The source is loaded into a heap copy, renamed, added as
// a new track, given the source's display settings and linked to the current group.
void T_NAV_GROUP_vDoSaveAsTrack(void* pRecord, U16 u16Index) {
    const TRACK_HEADER* h = (const TRACK_HEADER*)pRecord;
    if (!h || !T_NAV_GROUP_pTrack(u16Index)) return;
    const U16 source = (U16)(u16Index & 0x3F);
    // Allocated before the lock is taken, so a failure can return without unlocking.
    TRACK* copy = (TRACK*)H_MEMORY_pvMalloc(sizeof(TRACK));
    if (!copy) return;
    // Held from loading to the last setting, so that users of the same lock cannot change the
    // tracks in between. Each path below must free the copy and unlock.
    L_MUTEX_LockWait(RES_NAV_DATA);
    const TRACK* loaded = T_NAV_NVRAM_pLoadTrack(source);
    if (!loaded) {
        H_MEMORY_vFree(copy);
        L_MUTEX_Unlock(RES_NAV_DATA);
        return;
    }
    memcpy(copy, loaded, sizeof(TRACK));
    // The loaded track is given back as soon as it is copied; loaded must not be used after this.
    T_NAV_NVRAM_vReleaseTrack();
    memcpy(copy->sHeader.sName, h->sName, NAV_TRACK_NAME_SIZE);
    copy->sHeader.sName[NAV_TRACK_NAME_SIZE - 1] = 0;
    char name[NAV_TRACK_NAME_SIZE] = {};
    memcpy(name, copy->sHeader.sName, NAV_TRACK_NAME_SIZE);
    const U16 index = T_NAV_nAddTrack(copy, copy->sHeader.u32DateTime, name, FALSE);
    if (index != NAV_NO_INDEX) {
        // The id combines the track bit, the unit and the index bits kept by 0x203F. With index
        // 0x2005 and unit bits of zero it is 0xA005, and the slot is 5.
        const U16 id = (U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | (index & 0x203F));
        const U16 slot = (U16)(index & 0x3F);
        T_NAV_vSetTrackVisibility(slot, T_NAV_bGetTrackVisibility(source));
        const S32 style = T_NAV_nGetTrackStyle(source), colour = T_NAV_nGetTrackColor(source);
        // A negative value means the source has no setting to pass on, so the new track keeps its
        // own.
        if (style >= 0) T_NAV_bSetTrackStyle(slot, (U32)style);
        if (colour >= 0) T_NAV_bSetTrackColor(slot, (U32)colour);
        T_NAV_GROUP_DATA_bAddLink(NAV_GROUP_S().u16CurrentGroupID, id);
        T_NAV_GROUP_vReenterShown(T_NAV_GROUP_u16Highlighted());
    }
    H_MEMORY_vFree(copy);
    L_MUTEX_Unlock(RES_NAV_DATA);
}
