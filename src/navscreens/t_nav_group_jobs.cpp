// Waypoint manager: the multi-select jobs (starting and finishing), showing and hiding items,
// icons of the chosen waypoints, the export of the chosen items and the "Select All and. . ."
// actions.

#include <stdio.h>
#include <string.h>

#include <mutex>
#include <vector>

#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_multi_priv.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_twr.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_navgroup.h"
#include "texts/u_text_navgroup_edit.h"
#include "texts/u_text_navgroup_multi.h"

namespace {

const char* jobText(const char* const* t) {
    return T_NAV_GROUP_pcText(t);
}

// What sets one job apart from another. jobStart puts bar into the lower bar, joins word to the
// "select items" instruction and stores done as the function that finishes the job. The table
// below is indexed by job number, so its order must match the GROUP_MULTI_SELECT constants.
struct JobJob {
    const char* const* word;
    const char* const* bar;
    GROUP_MGR_FN done;
};

// The jobs by number (0 none).
const JobJob kJobJobs[] = {
    {nullptr, nullptr, nullptr},
    {WPM_Delete, WPM_Done, T_NAV_GROUP_vDeleteSelectedConfirm},
    {WPM_Export, WPM_Export_Selected, T_NAV_GROUP_vExportSelectedItems},
    {WPM_Duplicate, WPM_Paste_Here, T_NAV_GROUP_vCopySelectedItems},
    {WPM_Move, WPM_Paste_Here, T_NAV_GROUP_vCutSelectedItems},
    {WPM_Share, WPM_Done, T_NAV_GROUP_vShareSelectedItems},
    {WPM_Lock, WPM_Done, T_NAV_GROUP_vNoShareSelectedItems},
    {WPM_Show, WPM_Done, T_NAV_GROUP_vShowSelectedItems},
    {WPM_Hide, WPM_Done, T_NAV_GROUP_vHideSelectedItems},
    {WPM_Set_Waypoint_Icon, WPM_Select_Icon, T_NAV_GROUP_vSetWaypointIconForSelectedItems}};

// The blank between two texts: a wide one in wide-jobText languages.
void jobJoinTwo(char* out, U32 size, const char* a, const char* b) {
    // Clearing the whole buffer first gives the wide branch its closing zeros, since that branch
    // writes none itself.
    memset(out, 0, size);
    if (!T_NAV_GROUP_bWide()) {
        snprintf(out, size, "%s %s", a, b);
        return;
    }
    U32 used = 0;
    auto put = [&](const char* t) {
        // Wide characters are pairs of bytes, so a text ends at two zero bytes and a single zero
        // is just half of a character. The bound keeps two bytes free for the end: with size 10, a
        // pair still fits at used 6, but not at used 8. A null text adds nothing.
        for (U32 i = 0; t && (t[i] || t[i + 1]) && used + 3 < size; i += 2) {
            out[used++] = t[i];
            out[used++] = t[i + 1];
        }
    };
    put(a);
    if (used + 3 < size) out[used++] = 0, out[used++] = ' ';
    put(b);
}

// Starts a job with nothing chosen and the first row highlighted. No item is changed yet: the work
// is left to the function stored in pMultiSelectDone. job must be one of the numbered jobs, as
// entry 0 of the table has no texts.
void jobStart(U32 job) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const JobJob& j = kJobJobs[job];
    s.u16SelectedCount = 0;
    s.eMode = MODE_MULTI_SELECT;
    s.eInputState = STATE_ITEM_LIST;
    s.u16HighlightIndex = 0;
    // The pop-up chart follows the row now highlighted.
    if (s.u16ShowItemsCount != 0) T_NAV_GROUP_vComputeChartScale();
    snprintf(s.strLowSelectionBarText, sizeof s.strLowSelectionBarText, "%s", jobText(j.bar));
    jobJoinTwo(s.strInstructionText, sizeof s.strInstructionText, jobText(WPM_Select_Items_To),
               jobText(j.word));
    s.pMultiSelectDone = j.done;
    s.u32GroupMultiSelectMode = job;
}

// The job goes on after a "No" or a cancel.
void jobResume(U32 job) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    // Just the finishing function and the job number are put back. The chosen items, the mode and
    // the bar texts are not touched, so the user can carry on with the same selection.
    s.pMultiSelectDone = kJobJobs[job].done;
    s.u32GroupMultiSelectMode = job;
}

// The stored flag says "not shared", so it is turned round here. An id that is neither group nor
// route counts as not shared.
bool jobZoneShared(U16 dir) {
    if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(dir)) return !g->bWpNotShared;
    if (const ROUTE* r = T_NAV_GROUP_pRoute(dir)) return !r->bRtNotShared;
    return false;
}

// Not the exact opposite of jobZoneShared: for an id that is neither group nor route both answer
// false, and callers have to tell that case apart.
bool jobZoneLocked(U16 dir) {
    if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(dir)) return g->bWpNotShared;
    if (const ROUTE* r = T_NAV_GROUP_pRoute(dir)) return r->bRtNotShared;
    return false;
}

// Sets the hidden flag of one item through the store calls of its own kind. Waypoints, groups and
// routes are changed in a copy that is then saved, so the stored record is not written directly.
// NAV_GROUP_NONE returns before the hide status update is asked for.
void jobSetHidden(U16 id, bool hide) {
    if (id == NAV_GROUP_NONE) return;
    if (T_NAV_GROUP_pWaypoint(id)) {
        WAYPOINT w;
        T_NAV_vCopyWaypoint((U16)(id & 0x0FFF), &w);
        w.bHide = hide;
        T_NAV_vSaveWaypoint((U16)(id & 0x0FFF), &w, 0, 0);
    } else if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) {
        GROUP_HEADER h = *g;
        h.bHide = hide;
        T_NAV_GROUP_DATA_bModifyGroup(id, &h);
    } else if (T_NAV_GROUP_pStoredRoute(id)) {
        const U16 index = (U16)(id & 0x37FF);
        // This comes before the save, while the store still holds the route as it was.
        T_NAV_bStoreOldRoute(index);
        ROUTE r;
        T_NAV_vCopyRoute(index, &r);
        r.bHide = hide;
        T_NAV_bSaveRoute(index, &r, 0);
    } else if (T_NAV_GROUP_pTrack(id)) {
        const U16 index = (U16)(id & 0x3F);
        // Tracks keep visibility, the reverse of hidden, so equal values mean that a change is
        // due: a visible track with hide true is set to not visible, while one already hidden is
        // left alone.
        if ((bool)T_NAV_bGetTrackVisibility(index) == hide) T_NAV_vSetTrackVisibility(index, !hide);
    }
    T_NAV_vActivateUpdateHideStatus(1);
}

void jobChangeSelected(bool hide) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_vBusyStart();
    for (U16 i = 0; i < s.u16SelectedCount && i < NAV_GROUP_LIST_SIZE; i++) {
        // The two arrays run side by side, and an entry counts when both the item and its parent
        // are set. Gaps are passed over, not taken as the end.
        if (s_u16SelectedIDs[i] == NAV_GROUP_NONE || s_u16SelectedIDParents[i] == NAV_GROUP_NONE) continue;
        jobSetHidden(s_u16SelectedIDs[i], hide);
    }
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.u16SelectedCount = 0;
    T_NAV_vStopBusy();
    T_NAV_vActivateUpdateHideStatus(1);
}

// Common end of the icon jobs. The selection is emptied and the highlight set to the top before
// the current group is entered again, so that the listing is rebuilt from the changed items.
void jobEndInShown(void) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    T_NAV_GROUP_vSwitchToBrowseMode();
    s.u16SelectedCount = 0;
    s.u16HighlightIndex = 0;
    s.eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, NAV_GROUP_NONE);
}

// ---- Icon windows ---------------------------------------------------------------------------------

POPUP_EDIT_WINDOW s_jobIconWindow;
// Static, because the window holds pointers to the fields and to the values below after the
// opening function has returned. Both icon windows use the same storage, so they must not be open
// together. The longer one needs three fields and a blank end record.
EDIT_FIELD s_jobIconFields[4];
WAYPOINT_ICON s_jobIconRecord;
U8 s_jobu8IconCategory = 0, s_jobu8IconIndex = 0, s_jobu8SetIcon = 0;

EDIT_FIELD jobField(const char* const* name, GROUP_MGR_EDIT_TYPE type, U16 len, void* value, const char* mask,
                    const void* list = nullptr, U16 count = 0, EDIT_HOOK_FN hook = nullptr) {
    return T_NAV_GROUP_sEditField(name, type, len, value, mask, 0, list, count, hook);
}

}  // namespace

// ---- Starters -------------------------------------------------------------------------------------

int T_NAV_GROUP_vSelectMultipleAndDelete(int) {
    // Deletes nothing yet; the user first picks the rows, and T_NAV_GROUP_vDeleteSelectedConfirm
    // is called for them later.
    jobStart(GROUP_MULTI_SELECT_DELETE);
    T_NAV_vActivateUpdateHideStatus(1);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndExport(int) {
    jobStart(GROUP_MULTI_SELECT_EXPORT);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndDuplicate(int) {
    jobStart(GROUP_MULTI_SELECT_DUPLICATE);
    T_NAV_vActivateUpdateHideStatus(1);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndMove(int) {
    jobStart(GROUP_MULTI_SELECT_MOVE);
    T_NAV_vActivateUpdateHideStatus(1);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndShare(int) {
    const U16 shown = NAV_GROUP_S().u16CurrentGroupID;
    // In the root group the job can start at once; elsewhere the group or route shown must itself
    // be shared, or the user gets a note and the mode stays as it was.
    if (shown != T_NAV_GROUP_DATA_nGetRootGroup() && !jobZoneShared(shown)) {
        T_NAV_vSetNavUINote(WPM_Cannot_Be_Shared, nullptr, FALSE);
        return 0;
    }
    jobStart(GROUP_MULTI_SELECT_SHARE);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndLock(int) {
    const U16 shown = NAV_GROUP_S().u16CurrentGroupID;
    // jobZoneLocked is also false for ids that are neither group nor route, so the last test
    // limits the refusal to real groups and routes. A group shown with bWpNotShared false is
    // refused; the root group is not.
    if (shown != T_NAV_GROUP_DATA_nGetRootGroup() && !jobZoneLocked(shown) &&
        (T_NAV_GROUP_pGroupHeader(shown) || T_NAV_GROUP_pRoute(shown))) {
        T_NAV_vSetNavUINote(WPM_Cannot_Be_Locked, nullptr, FALSE);
        return 0;
    }
    jobStart(GROUP_MULTI_SELECT_LOCK);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndShow(int) {
    jobStart(GROUP_MULTI_SELECT_SHOW);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndHide(int) {
    jobStart(GROUP_MULTI_SELECT_HIDE);
    return 0;
}

int T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon(int) {
    jobStart(GROUP_MULTI_SELECT_SETWAYPOINTICON);
    return 0;
}

// ---- Visibility ----------------------------------------------------------------------------------

void T_NAV_GROUP_vHideOneItem(U16 u16Link) {
    jobSetHidden(u16Link, true);
}

void T_NAV_GROUP_vShowOneItem(U16 u16Link) {
    jobSetHidden(u16Link, false);
}

int T_NAV_GROUP_vHideSelectedItems(int) {
    jobChangeSelected(true);
    return 0;
}

int T_NAV_GROUP_vShowSelectedItems(int) {
    jobChangeSelected(false);
    return 0;
}

// ---- Icons ----------------------------------------------------------------------------------------

int T_NAV_GROUP_vSetWaypointIconForSelectedItems(int) {
    const ICON_LIST all = T_NAV_GROUP_sIconList(ICONCATEGORY_DEFAULT);
    // The values the fields point to are reset before the window opens, so it does not start with
    // the choice of an earlier run. Category 0 goes with the full icon list fetched above.
    s_jobu8IconCategory = 0;
    s_jobu8IconIndex = 0;
    s_jobIconRecord = WAYPOINT_ICON{};
    s_jobIconFields[0] =
        jobField(WPM_Icon_Category, EDIT_TYPE_STRING_LIST, 1, &s_jobu8IconCategory, "L",
                 s_StringListIconCategory, ICONCATEGORY_COUNT, T_NAV_GROUP_vEditIconCategoryChange);
    s_jobIconFields[1] =
        jobField(WPM_Icon, EDIT_TYPE_ICON_ARRAY, 1, &s_jobu8IconIndex, "A", all.pIcons, (U16)all.u32Count);
    s_jobIconFields[2] = jobField(WPM_Save, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    // The window gets no field count, so this blank record marks the end of the fields.
    s_jobIconFields[3] = EDIT_FIELD{};
    // Cleared as a whole because the other icon window uses the same variable and sets fewer
    // members; an update or cancel function must not be carried over from one to the other.
    s_jobIconWindow = POPUP_EDIT_WINDOW{};
    s_jobIconWindow.pEditFields = s_jobIconFields;
    s_jobIconWindow.pUpdateDataFunc = T_NAV_GROUP_vUpdateEditWaypointIcon;
    s_jobIconWindow.pSaveFunc = T_NAV_GROUP_vSaveWaypointIconForMultiSelect;
    s_jobIconWindow.pCancelFunc = T_NAV_GROUP_vCancelWaypointIconForMultiSelect;
    s_jobIconWindow.pData = &s_jobIconRecord;
    s_jobIconWindow.u32Index = NAV_GROUP_NONE;
    T_NAV_GROUP_vOpenEditWindow(&s_jobIconWindow, WPM_New_Waypoint_Icon, 410, 202);
    return 0;
}

void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U16) {
    jobResume(GROUP_MULTI_SELECT_SETWAYPOINTICON);
}

// pIcon is the WAYPOINT_ICON record given as pData. If it is null no icon changes, but the job
// still ends and the list is shown again.
void T_NAV_GROUP_vSaveWaypointIconForMultiSelect(void* pIcon, U16) {
    const WAYPOINT_ICON* rec = (const WAYPOINT_ICON*)pIcon;
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    for (U16 i = 0; rec && i < s.u16SelectedCount && i < NAV_GROUP_LIST_SIZE; i++) {
        const U16 id = s_u16SelectedIDs[i];
        const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id);
        // Other kinds of items are passed over, and a waypoint with MOB_ICON keeps its icon.
        if (!w || w->u8Icon == MOB_ICON) continue;
        WAYPOINT c = *w;
        c.u8Icon = rec->u8WaypointIconUsed;
        T_NAV_vSaveWaypoint((U16)(id & 0x0FFF), &c, 0, 0);
    }
    jobEndInShown();
    T_NAV_GROUP_vGood();
}

int T_NAV_GROUP_vSetIconOfSelectedItems(int) {
    log_me("[%d]%s: in here\n", __LINE__, __func__);
    s_jobu8SetIcon = 0;
    s_jobIconFields[0] = jobField(WPM_Icon, EDIT_TYPE_ICON, 1, &s_jobu8SetIcon, "I");
    s_jobIconFields[1] = jobField(WPM_Set, EDIT_TYPE_SAVE, 0, nullptr, nullptr);
    s_jobIconFields[2] = EDIT_FIELD{};
    s_jobIconWindow = POPUP_EDIT_WINDOW{};
    s_jobIconWindow.pEditFields = s_jobIconFields;
    s_jobIconWindow.pSaveFunc = T_NAV_GROUP_vDoSetIconOfSelectedItems;
    // Here pData is the icon byte itself and not a WAYPOINT_ICON record, so this window must stay
    // paired with T_NAV_GROUP_vDoSetIconOfSelectedItems, which reads a single U8.
    s_jobIconWindow.pData = &s_jobu8SetIcon;
    s_jobIconWindow.u32Index = NAV_GROUP_NONE;
    T_NAV_GROUP_vOpenEditWindow(&s_jobIconWindow, WPM_Set_Icon, 410, 148);
    return 0;
}

// Unlike the waypoint icon job, this one gives the icon to chosen groups too. Routes and tracks
// match neither branch and stay as they are. A null pIcon stands for icon 0.
void T_NAV_GROUP_vDoSetIconOfSelectedItems(void* pIcon, U16) {
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U8 icon = pIcon ? *(const U8*)pIcon : 0;
    T_NAV_GROUP_vBusyStart();
    for (U16 i = 0; i < s.u16SelectedCount && i < NAV_GROUP_LIST_SIZE; i++) {
        const U16 id = s_u16SelectedIDs[i];
        if (id == NAV_GROUP_NONE || s_u16SelectedIDParents[i] == NAV_GROUP_NONE) continue;
        if (const WAYPOINT* w = T_NAV_GROUP_pWaypoint(id)) {
            if (w->u8Icon == MOB_ICON) continue;
            WAYPOINT c = *w;
            c.u8Icon = icon;
            T_NAV_vSaveWaypoint((U16)(id & 0x0FFF), &c, 0, 0);
        } else if (const GROUP_HEADER* g = T_NAV_GROUP_pGroupHeader(id)) {
            GROUP_HEADER h = *g;
            h.u8Icon = icon;
            T_NAV_GROUP_DATA_bModifyGroup(id, &h);
        }
    }
    T_NAV_vStopBusy();
    jobEndInShown();
}

// ---- Export ---------------------------------------------------------------------------------------

int T_NAV_GROUP_vExportSelectedItems(int) {
    // Asks first: the export runs from the first function if the user agrees, and the second one
    // picks the job up again after a cancel.
    T_NAV_CONF_vSetup(jobText(Export_All_Statement), T_NAV_GROUP_vDoExportSelectedItems,
                      T_NAV_GROUP_vCancelExportSelectedItems);
    T_NAV_GROUP_vGood();
    return 0;
}

void T_NAV_GROUP_vCancelExportSelectedItems(void) {
    // The job state is shared with the view task, so it is put back under the mutex.
    L_MUTEX_LockWait(RES_NAV_DATA);
    jobResume(GROUP_MULTI_SELECT_EXPORT);
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_GROUP_vGood();
}

// Runs in the message-box task: mutex 9 keeps the view task off the listing while it is rebuilt.
void T_NAV_GROUP_vDoExportSelectedItems(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    NAV_GROUP_STATE& s = NAV_GROUP_S();
    const U16 n = s.u16SelectedCount <= NAV_GROUP_LIST_SIZE ? s.u16SelectedCount : (U16)NAV_GROUP_LIST_SIZE;
    std::vector<U16> ids;
    // The chosen ids are copied and handed over before the selection is emptied below. The order
    // matters: the export call takes no list of its own and relies on the items set just before
    // it.
    for (U16 i = 0; i < n; i++) ids.push_back(s_u16SelectedIDs[i]);
    T_NAV_GROUP_vSetSelectedDataItems(ids.data(), (U16)ids.size());
    T_NAV_vExportSelectNavData();
    T_NAV_GROUP_vSwitchToBrowseMode();
    // Taken from n, because the selected count is about to be cleared.
    s_u16SelectedForExportCount = n;
    s.u16SelectedCount = 0;
    s.u16HighlightIndex = 0;
    s.eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_bEnterDirectory(s.u16CurrentGroupID, NAV_GROUP_NONE);
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Select All and. . . ----------------------------------------------------------------------

int T_NAV_GROUP_vSelectAllAndDelete(int) {
    T_NAV_vDeleteAllNavData();
    return 0;
}

int T_NAV_GROUP_vSelectAllAndExport(int) {
    T_NAV_vExportAllNavData();
    return 0;
}

namespace {
void jobChangeAll(CHANGE_ITEM_MODE mode) {
    T_NAV_GROUP_vBusyStart();
    // Changes the direct entries of the root group. A nested group gets its own flag, but the walk
    // does not go into it.
    T_NAV_GROUP_s32ChangeAllItemShareOrHide(T_NAV_GROUP_DATA_nGetRootGroup(), mode);
    T_NAV_vStopBusy();
    T_NAV_GROUP_vSwitchToBrowseMode();
}
}  // namespace

int T_NAV_GROUP_vSelectAllAndShow(int) {
    jobChangeAll(CHANGE_ITEM_TO_SHOW);
    return 0;
}

int T_NAV_GROUP_vSelectAllAndHide(int) {
    jobChangeAll(CHANGE_ITEM_TO_HIDE);
    return 0;
}

int T_NAV_GROUP_vSelectAllAndDeleteShared(int) {
    return 0;
}

// Applies one mode to each entry of a group. Returns 1 when the walk ends, also for an id that is
// no group, and -1 as soon as sharing or locking an entry fails; entries handled before that keep
// their change.
S32 T_NAV_GROUP_s32ChangeAllItemShareOrHide(U16 u16Group, U32 u32Mode) {
    const GROUP_HEADER* h = T_NAV_GROUP_pGroupHeader(u16Group);
    if (!h) return 1;
    const bool zone = u32Mode == CHANGE_ITEM_TO_SHARE || u32Mode == CHANGE_ITEM_TO_LOCK;
    U16 body = h->u16FirstBodyIndex;
    // The step limit ends the walk even if the chain of bodies leads back to itself.
    for (U32 steps = 0; body != NAV_GROUP_NONE && steps < NAV_GROUP_WALK_LIMIT; steps++) {
        const GROUP_SLOT* b = T_NAV_pGetGroupSlot(body);
        if (!b || b->body.u8Status != WPT_STATUS_GROUP_BODY) break;
        // The next link and the items are copied before anything is changed, because the calls
        // below write to the store and the loop must not depend on the slot staying the same.
        const U16 next = b->body.u16NextIndex;
        U16 items[NAV_GROUP_BODY_ITEMS];
        memcpy(items, b->body.u16Item, sizeof items);
        for (U16 link : items) {
            if (T_NAV_GROUP_bIsWaypoint(link)) {
                const WAYPOINT* w = T_NAV_GROUP_pWaypoint(link);
                // A waypoint with this status is left unchanged in all four modes; the user gets
                // the bad signal and the walk goes on.
                if (w && w->u8Status == WPT_STATUS_MOB) {
                    T_NAV_GROUP_vBad();
                    continue;
                }
            } else if (!T_NAV_GROUP_bIsGroup(link) && !T_NAV_GROUP_bIsRoute(link) &&
                       !T_NAV_GROUP_bIsTrack(link)) {
                continue;
            }
            if (zone) {
                L_CLOCK_Sleep(3);
                if (T_NAV_GROUP_s32HandleShareLockSelectedItem(link, u16Group,
                                                               u32Mode == CHANGE_ITEM_TO_LOCK) < 0)
                    return -1;
            } else {
                // Any mode that reaches this branch and is not CHANGE_ITEM_TO_HIDE makes the item
                // visible, so a new mode needs its own case.
                jobSetHidden(link, u32Mode == CHANGE_ITEM_TO_HIDE);
            }
        }
        body = next;
    }
    return 1;
}
