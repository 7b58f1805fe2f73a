// Track and navigation-data actions, and the go-to menu, info key, AIS and snapshot actions.

#include <stdio.h>
#include <string.h>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "chartsource/u_chart_generic.h"
#include "menu/u_dialog.h"
#include "menu/u_info.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_internal.h"
#include "navscreens/t_chart_info.h"
#include "navscreens/t_nav_edit.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_mail.h"
#include "texts/u_text_dialog.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_nmea.h"
#include "view/t_view.h"

using namespace navact;

namespace {

BOOLEAN s_bProcessingData = FALSE;
BOOLEAN s_bAISMenusRegistered = FALSE;

// Shows a yes/no question in the current language. The No answer gets a null callback, so
// declining runs nothing, and Yes runs pYes. pStatement is a table with one text per language, so
// callers pass the whole table and the lookup happens here.
void vAsk(const char* const* pStatement, NAV_CONF_FN pYes) {
    const int l = nCurrentLanguage();
    T_NAV_CONF_vShowOptions(Confirm[l], nullptr, pStatement[l], No[l], Yes[l], nullptr, pYes);
}

// Three of the counters restart at 1 and SWID at 0, so they can't be folded into one loop with a
// single start value.
void vResetNameCounters() {
    H_DATABASE_bUpdateValueU32(FCC("SGID"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SWCN"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SRCN"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SWID"), 0, P_NORMAL);
}

// Clears the track in memory and its copy in non-volatile storage under one lock, so nobody who
// takes RES_NAV_DATA sees one emptied and the other still full.
void vEmptyCurrentTrack() {
    L_MUTEX_LockWait(RES_NAV_DATA);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    T_NAV_NVRAM_vEraseCurrentTrack();
    L_MUTEX_Unlock(RES_NAV_DATA);
}

// The receiving mailbox is looked up in the database under TMMC at the time of each call. While
// that key can't be fetched the command is dropped, and the caller gets no result either way.
void vSendCard(CMD_ID cmd) {
    U32 mbox = 0;
    if (!H_DATABASE_bFetchU32(FCC("TMMC"), &mbox)) return;
    U_MAIL_bPost((MBOX)mbox, U_MAIL_pNew<GENERIC_MESSAGE>(cmd), MSG_PRIORITY_NORMAL);
}

// Adds or removes the clear and save shortcuts in every view, index 0 up to and including
// NAV_VIEW_COUNT - 1. Removal finds the items by the same texts they were registered with, so both
// branches must use the same pair.
void vTrackHotItems(bool bOn) {
    if (bOn) {
        T_NAV_vRegisterHotActionInViews(Clear_Current_Track, MENU_CLEAR_CTRACK, T_NAV_vClearCurrentTrack,
                                        TRUE, 0, NAV_VIEW_COUNT - 1);
        T_NAV_vRegisterHotActionInViews(Save_Current_Track, MENU_SAVE_CTRACK, T_NAV_vSaveCurrentTrack, TRUE,
                                        0, NAV_VIEW_COUNT - 1);
    } else {
        T_NAV_vUnregisterHotItemInViews(Clear_Current_Track, 0, NAV_VIEW_COUNT - 1);
        T_NAV_vUnregisterHotItemInViews(Save_Current_Track, 0, NAV_VIEW_COUNT - 1);
    }
}

}  // namespace

// Rebuilds the menu from s_bTrackEnable, so a caller must change that flag first. Start and stop
// both do, otherwise the menu would still offer the action just taken.
void T_NAV_vRegisterCurrentTrackMenu(void) {
    // The text, action and confirm tables run in parallel: entry 0 pairs Save with
    // T_NAV_vSaveCurrentTrack and TRUE. A new entry has to go into all three at the same position,
    // and the count passed below (4 here, 2 for the off state) must follow. They are static so
    // that their addresses stay valid after this returns.
    static const MENU_TEXT kOn[4] = {Save, Clear_Item, Appearance, Stop_Tracking};
    static const MENU_ACTION kOnFns[4] = {T_NAV_vSaveCurrentTrack, T_NAV_vClearCurrentTrack,
                                          T_NAV_vCurrentTrackAppearance, T_NAV_vStopTrack};
    static const BOOLEAN kOnConfirm[4] = {TRUE, TRUE, FALSE, FALSE};
    static const MENU_TEXT kOff[2] = {Appearance, Start_Tracking};
    static const MENU_ACTION kOffFns[2] = {T_NAV_vCurrentTrackAppearance, T_NAV_vStartTrack};
    static const BOOLEAN kOffConfirm[2] = {FALSE, FALSE};
    // The old entry goes first because the two states have action lists of different length and
    // content.
    U_MENU_bUnregisterMainMenuItem(Current_Track, Nav_Tab);
    if (s_bTrackEnable)
        U_MENU_bRegisterMainActionListMenu(Current_Track, Nav_Tab, MENU_CURRENT_TRACK, kOn, kOnFns, 4,
                                           M_BASIC, 0, kOnConfirm);
    else
        U_MENU_bRegisterMainActionListMenu(Current_Track, Nav_Tab, MENU_CURRENT_TRACK, kOff, kOffFns, 2,
                                           M_BASIC, 0, kOffConfirm);
}

void T_NAV_vStartTrack(void) {
    s_bTrackEnable = TRUE;
    T_NAV_vRegisterCurrentTrackMenu();
    vTrackHotItems(true);
    vWriteU32("CTRE", TRUE);
    vGood();
}

// Stopping throws away the recorded points, in memory and in storage. A track the user wants to
// keep has to be saved before this runs.
void T_NAV_vStopTrack(void) {
    vEmptyCurrentTrack();
    vGood();
    s_bTrackEnable = FALSE;
    T_NAV_vRegisterCurrentTrackMenu();
    vTrackHotItems(false);
    T_NAV_vSetNavUINote(Track_Cleared, nullptr, FALSE);
    vWriteU32("CTRE", FALSE);
    vGood();
}

void T_NAV_vClearCurrentTrack(void) {
    vEmptyCurrentTrack();
    vGood();
}

// Copies the current track into a saved slot, links it to the default group and then empties it.
// RES_NAV_DATA is held from before the copy until after the clearing, so a point added by another
// holder of the lock can't fall between the two and be lost.
void T_NAV_vSaveCurrentTrack(void) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    U32 now = 0;
    char name[NAV_TRACK_NAME_SIZE] = {};
    // Without a clock value the track is stored with time 0 and a null name, leaving the naming to
    // T_NAV_nAddTrack.
    const bool dated = bU32("IDTM", &now);
    if (dated) {
        char date[32] = {}, time[32] = {};
        T_INFO_vFormatTimeAscii(now, FALSE, TRUE, time, date, nullptr, TRUE);
        // Each part is cut to 9 characters, so the name has at most 9 + 1 + 9 = 19 characters plus
        // the terminator, and snprintf shortens it further if NAV_TRACK_NAME_SIZE is smaller.
        snprintf(name, sizeof name, "%.9s %.9s", date, time);
    }
    const U16 slot = T_NAV_nAddTrack(&s_CurrentTrack, dated ? now : 0, dated ? name : nullptr, FALSE);
    // No free slot: the current track stays untouched, so the user can delete something and save
    // again. The lock must be released on this path too, and before the error is shown.
    if (slot == NAV_NO_INDEX) {
        L_MUTEX_Unlock(RES_NAV_DATA);
        T_NAV_vSetNavUIError(Out_Of_Track_Memory);
        vBad();
        return;
    }
    // A track link packs three things into 16 bits: the track type flag, this unit's masked ID and
    // the slot number. A slot at or above MAX_TRACKS would spoil that packing, so it becomes
    // NAV_NO_INDEX instead.
    T_NAV_GROUP_DATA_bAddLink(
        T_NAV_GROUP_DATA_nGetDefaultGroup(),
        slot < MAX_TRACKS
            ? (U16)(NAV_LINK_TRACK | (T_NAV_GROUP_DATA_u16Getu7UnitID() & NAV_LINK_UNIT_MASK) | slot)
            : NAV_NO_INDEX);
    // The same two steps as vEmptyCurrentTrack, written out because the lock is already held here.
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    T_NAV_NVRAM_vEraseCurrentTrack();
    // The name is copied while the lock is held, since the header may change once it is released.
    // The zero-filled buffer is two bytes longer than the name, so the text stays terminated even
    // when sName fills its whole field. With no header the note shows an empty name.
    char saved[NAV_TRACK_NAME_SIZE + 2] = {};
    if (const TRACK_HEADER* h = T_NAV_pGetTrackHeader(slot)) memcpy(saved, h->sName, NAV_TRACK_NAME_SIZE);
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vSetNavUINote(Track_Saved, saved, FALSE);
    vGood();
}

void T_NAV_vCurrentTrackAppearance(void) {
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    vGood();
}

// Hands out the live track without locking. The functions above change it under RES_NAV_DATA, so
// code using the pointer needs that mutex as well.
TRACK* T_NAV_pGetCurrentTrackPtr(void) {
    return &s_CurrentTrack;
}

// Only raises the flag; the argument is handed back unchanged.
U32 T_NAV_vActivateUpdateHideStatus(U32 u32Any) {
    s_bUpdateHideStatus = TRUE;
    return u32Any;
}

void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    U_DIALOG_vDrawDialog(pBitmap, Track_Memory_Warning[nCurrentLanguage()], U_MENU_pBold14(), nullptr,
                         nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_SCREEN_CENTER);
}

void T_NAV_vExportAllNavData(void) {
    vAsk(Export_All_Statement, T_NAV_vDoExportAllNavData);
    vGood();
}

// Runs once the user has answered Yes, and takes the question down before sending the command.
void T_NAV_vDoExportAllNavData(void) {
    vRemoveQuestions(Export_All_Statement);
    vSendCard(CMD_ID_EXPORT_NAV_DATA);
    vGood();
}

void T_NAV_vExportSelectNavData(void) {
    vSendCard(CMD_ID_EXPORT_SELECTED_NAV_DATA);
    vGood();
}

void T_NAV_vDeleteAllNavData(void) {
    U32 inip = 0;
    // Deleting is refused while navigation is in progress, as the route or waypoint in use would
    // vanish. A missing INIP counts as not navigating, so the question is still asked.
    if (H_DATABASE_bFetchU32(FCC("INIP"), &inip) && inip != 0) {
        T_NAV_vSetNavUINote(Delete_All_Canceled, nullptr, FALSE);
        vBad();
        return;
    }
    vAsk(Delete_All_Statement, T_NAV_vDoDeleteAllNavData);
    vGood();
}

void T_NAV_vDoDeleteAllNavData(void) {
    // The counters restart only when everything they count is gone.
    vResetNameCounters();
    s_bProcessingData = TRUE;
    // The notice is registered and a redraw requested before the deletion, and the sleep gives the
    // view time to draw it. Without the pause the deletion could start with nothing on screen to
    // explain the wait.
    U_VIEW_bRegisterLayer(T_NAV_vBusyNoticeDisplay, NOTE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                          nullptr);
    T_VIEW_vRequestExpeditedViewUpdate();
    L_CLOCK_Sleep(1000);
    T_NAV_vDeleteAllTracksWaypointsRoutes(0);
    s_bProcessingData = FALSE;
    U_VIEW_bUnRegisterLayer(NOTE_LAYER);
    vGood();
}

void T_NAV_vWipeNav(void) {
    vAsk(Format_Statement, T_NAV_bWipeFlash);
    vGood();
}

void T_NAV_vEditLastSavedRoute(void) {
    S32 r = -1;
    // A negative index means no route has been saved, so the cast to U16 is reached only with r at
    // 0 or more; -1 would otherwise turn into 65535.
    if (H_DATABASE_bFetchS32(FCC("CLRT"), &r) && r >= 0)
        T_NAV_GROUP_bVerifyAndEditSpecifiedRoute_Setup((U16)r);
}

void T_NAV_vDeleteLastSavedRoute(void) {
    // The fetch result isn't tested below: r starts at -1, so with no stored index the delete is
    // skipped.
    S32 r = -1;
    H_DATABASE_bFetchS32(FCC("CLRT"), &r);
    log_me("[%d]%s: index last route saved = %d\n", __LINE__, __func__, (int)r);
    if (r >= 0) T_NAV_bDeleteRoute((U16)r, FALSE);
}

void T_NAV_vEditLastWaypoint(void) {
    // Starts as NAV_NO_INDEX, so with no stored waypoint the verifying setup call gets an index
    // that stands for none and decides the outcome.
    U32 w = NAV_NO_INDEX;
    H_DATABASE_bFetchU32(FCC("CLWC"), &w);
    if (T_NAV_GROUP_bVerifyAndEditSpecifiedWaypoint_Setup((U16)w)) vGood();
}

// Builds the go-to menu anew for the present state: the cursor entry needs an active cursor, and
// the cancel, reset and skip entries need navigation in progress. All entries are registered
// before the menu is activated.
void T_NAV_vHandleGoTo_Common(BOOLEAN bCursorActive) {
    U_MENU_bRegisterFloatingMenu(Go_To_Menu, bCursorActive ? T_NAV_vHandleGoTo_GoToCursorPosition : nullptr,
                                 nullptr, FALSE, nullptr);
    U_MENU_bRegisterFloatingActionMenu(Go_To_Menu, Nav_Data, nullptr, MENU_GOTO_NAV,
                                       T_NAV_vHandleGoTo_NavData, FALSE, M_BASIC);
    if (bCursorActive)
        U_MENU_bRegisterFloatingActionMenu(Go_To_Menu, GoTo_Position, nullptr, MENU_GOTO_POS,
                                           T_NAV_vHandleGoTo_GoToCursorPosition, FALSE, M_BASIC);
    U32 inip = 0;
    if (bU32("INIP", &inip) && inip != 0) {
        // Cancel is offered only when IPNE is known to be FALSE. Starting from TRUE keeps the
        // entry out when the key can't be read.
        BOOLEAN motor = TRUE;
        if (H_DATABASE_bFetchBoolean(FCC("IPNE"), &motor) && !motor)
            U_MENU_bRegisterFloatingActionMenu(Go_To_Menu, Cancel_Navigation, nullptr, MENU_GOTO_CANCEL_NAV,
                                               T_NAV_vCancelNavigation, TRUE, M_BASIC);
        // Only the count is needed, so it is copied out and the lock released before the menu
        // calls.
        L_MUTEX_LockWait(RES_NAV_DATA);
        const U32 n = s_CurrentRoute.nCount;
        L_MUTEX_Unlock(RES_NAV_DATA);
        if (n > 0)
            U_MENU_bRegisterFloatingActionMenu(Go_To_Menu, Reset_XTE, nullptr, MENU_GOTO_RESET_XTE,
                                               T_NAV_vResetXTE, FALSE, M_BASIC);
        // Skipping needs more than two route points. With 2 the menu offers the reset but no skip;
        // with 3 it offers both.
        if (n > 2)
            U_MENU_bRegisterFloatingActionMenu(Go_To_Menu, Skip_Next_Waypoint, nullptr,
                                               MENU_GOTO_SKIP_NEXT_WPT, T_NAV_vSkipNextWaypoint, TRUE,
                                               M_BASIC);
    }
    U_MENU_ActivateFloatingMenu(Go_To_Menu);
    s_bGoToMenu = TRUE;
}

void T_NAV_vHandleGoTo_NavData(void) {
    // Going elsewhere is refused during man-overboard navigation, so that it isn't replaced by
    // accident.
    if (T_NAV_bIsMOBInProgress()) {
        T_NAV_vSetNavUINoteWithTimeout(MOB_Navigation_In_Progress, nullptr, 2, FALSE);
        vBad();
        return;
    }
    // The point selector is opened only if waypoints exist. If it can't be set up, the user gets
    // the same error as with an empty list.
    if (T_NAV_bWaypointsExist() &&
        T_NAV_EDIT_bSelectTWRPointSetup(T_NAV_vGoToPoint, nullptr, Select_Point_To_Go_To, TRUE, TRUE, TRUE)) {
        vGood();
        return;
    }
    T_NAV_vSetNavUIError(No_Saved_Waypoints);
    vBad();
}

void T_NAV_vHandleInfo(void) {
    BOOLEAN active = FALSE;
    // With an active cursor the request is about the cursor position, and it ends in this branch
    // even if a coordinate is missing; it doesn't fall back to the boat.
    if (H_DATABASE_bFetchBoolean(FCC("ICAC"), &active) && active) {
        POINT c;
        float lat, lon;
        if (bCursor(&c) && bFloat("ICTD", &lat) && bFloat("ICND", &lon)) {
            vGood();
            const POSITION pos = {lat, lon};
            T_CHART_INFO_vHandlePortInfoMenu(&c, &pos);
        } else {
            vBad();
        }
        return;
    }
    if (!U_CHART_GENERIC_bIsChartVossart() || s_bAISMenusRegistered) {
        T_NAV_vSetupChartInfo();
        vGood();
        return;
    }
    POINT boat;
    // Without a boat position there is nothing to look up, so the key press ends here.
    if (!bBoat(&boat)) return;
    POSITION pos;
    // The boat position is in metres, and the request below takes it both that way and in degrees.
    nv_MeterToDegr(&boat, &pos);
    T_NAV_INFO_vSetup(FALSE, TRUE);
    T_CHART_INFO_vRequest(&boat, &pos);
}

void T_NAV_vAisTargetList(void) {
    if (T_NAV_vAisTargetListSetup())
        vGood();
    else
        vBad();
}

void T_NAV_vAisCPALimit(void) {
    T_NAV_EDIT_vAisLimitsSetUp();
    vGood();
}

BOOLEAN T_NAV_bIsAISAvailable(void) {
    // The AIS menus are set up by the chart menus once AIS data was seen; that is their flag.
    return T_NAV_bAISMenusRegistered();
}

void T_NAV_vViewSnapshot(void) {
    // No thumbnail of the cursor waypoint is previewed until the card task's snapshots exist.
    vBad();
}
