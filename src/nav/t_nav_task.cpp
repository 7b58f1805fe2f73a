// Navigation task: start-up, the loop on its semaphores, run-system, factory reset, flash wipe
// and the start of man overboard.

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <initializer_list>

#include "base/gp_navig.h"
#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "history/t_n_history_readouts.h"
#include "lakechart/t_lure_cast.h"
#include "livemap/t_quarvis_live_hooks.h"
#include "livemap/u_socialdatamng.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_defaults.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_livemenus.h"
#include "nav/t_nav_main.h"
#include "nav/t_nav_newdata.h"
#include "navscreens/t_nav_group.h"
#include "navstore/t_nav_group_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "navstore/t_nav_twr_nav.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_shutdown.h"
#include "sensors/t_btremote.h"
#include "sensors/t_nmea.h"
#include "storage/t_mmc.h"
#include "texts/u_text_nav.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

// Navigation state (the current route is defined with the store, navstore/t_nav_twr.cpp).
TRACK s_CurrentTrack;
// NAV_NO_INDEX means that no man overboard point is active; T_NAV_vStartMOB does nothing while
// another value is held.
U16 s_u16MOBWaypoint = NAV_NO_INDEX;
POINT s_ptOWT;
U32 s_u32TimeOWT = 0;
U32 s_u32NavStartTime = 0;
float s_fDistTraveled = -1.0f;
SYSTEM_STATE s_eCurrentState = STATE_STARTUP;
BOOLEAN s_bInIceMode = FALSE;
// Request flag for the waypoint visibility check. It starts TRUE so that the first tick of the
// waypoint timer runs the check.
std::atomic<BOOLEAN> s_bUpdateHideStatus{TRUE};

U32 s_u32CurrentLanguage = 0;
std::atomic<U32> s_eCurrentMenu{0};
U32 s_u32CurrentDepthUnit = 0;
U32 s_eSlotType[2] = {0, 0};

namespace {

// May stay null when allocation fails, so its users test it before starting the timer or acting on
// it.
TIMER_INFO* s_clkAutoZoom = nullptr;
TIMER_INFO* s_pUpdateHideStatusTimer = nullptr;
U32 s_u32Tresset = 0;

// Live-map and bottom-layer settings the overlays of the main and right panes read; the
// transparencies are kept as 100 minus the opacity the settings hold.
struct LiveSetting {
    const char* pcKey;
    // The stored value is 100 minus the database value, applied both in T_NAV_vInit and in
    // T_NAV_bStoreLiveSetting. The two places must stay in step.
    bool bTransparency;
    // Whether T_NAV_vInit registers for later changes. SACM is the one entry that is read at start
    // without a subscription.
    bool bSubscribe;
};
// The position in this table is also the index into s_au32LiveSettings, whose size follows from
// it. Keys must be unique, because lookups stop at the first match.
constexpr LiveSetting kLiveSettings[] = {
    {"SACM", false, false}, {"SACN", false, true}, {"SACX", false, true}, {"SACL", false, true},
    {"SARE", false, true},  {"SACE", false, true}, {"SARL", false, true}, {"SACT", true, true},
    {"SART", true, true},   {"SACH", false, true}, {"SARO", false, true}, {"SACB", false, true},
    {"SARA", false, true},  {"SACI", false, true}, {"SARI", false, true}, {"SCCI", false, true},
    {"SAC1", false, true},  {"SAC2", false, true}, {"SAC3", false, true}, {"SAC4", false, true},
    {"SARC", false, true},  {"SACD", false, true}, {"SARD", false, true}, {"SACR", false, true},
    {"SABT", false, true},  {"SABL", false, true}, {"SABR", false, true}, {"SAHL", true, true},
    {"SARH", true, true},   {"SABI", false, true}, {"SABA", false, true}, {"SABC", false, true},
    {"SAVL", true, true},   {"SARV", true, true},  {"SAVI", false, true}, {"SAVA", false, true},
    {"SAVC", false, true},  {"SACG", false, true}, {"SCDC", false, true},
};
// Written by this task, read by the view task while it draws the live map.
std::atomic<U32> s_au32LiveSettings[sizeof kLiveSettings / sizeof kLiveSettings[0]];

// Builds the identifier from a key held in a table or a loop variable. The string must have at
// least four characters.
FOURCHARID fcc(const char* k) {
    return MAKE_FOURCHARID(k[0], k[1], k[2], k[3]);
}

void vSubscribe(const char* pcKey, bool bEveryUpdate) {
    H_DATABASE_bRegisterForDataWithConditions(fcc(pcKey), M_NAV, TRUE, FALSE, bEveryUpdate ? TRUE : FALSE);
}

void vSeedBoolean(const char* pcKey, BOOLEAN b) {
    H_DATABASE_bUpdateEverythingU32(fcc(pcKey), b, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

// A failed fetch of the state counts as not simulating.
bool bStateIsSimulation() {
    U32 state = 0;
    return H_DATABASE_bFetchU32(FCC("CCST"), &state) &&
           (state == STATE_SIMULATION || state == STATE_POINT_OF_SALE);
}

// Builds the waypoint name from the translated man overboard text and, when the clock is valid,
// the local time. Without a valid time the name is the text alone.
void vCreateMOBName(char* pcName) {
    char name[32] = {};
    const int lang = nCurrentLanguage();
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    // A language number outside the table falls back to the first entry; the cast to unsigned
    // makes a negative number fail the same test.
    U_WSTRING_vw_strncpy(name, MOB_Name[(U32)lang < NUMBER_OF_LANGUAGES ? lang : 0], 24, FALSE);
    U32 now = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) && valid) {
        S32 zone = 0;
        U32 dst = 0;
        // The zone is in minutes and may be negative; the unsigned sum wraps to the right result.
        // A zone of -300 with daylight saving adds -18000 + 3600 = -14400 seconds. If either
        // setting can't be fetched, the time stays unshifted.
        if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone) && H_DATABASE_bFetchU32(FCC("SDST"), &dst))
            now += (U32)(zone * 60) + (dst ? 3600u : 0u);
        const time_t t = (time_t)now;
        struct tm tm;
        // The offset is already part of the value, so it is broken down as UTC. Using localtime_r
        // here would apply a zone a second time.
        gmtime_r(&t, &tm);
        char digits[48];
        // Unicode names get just the minutes. Other names get month, day, hour and minute, so 7
        // March 14:05 adds 03071405.
        if (wide) {
            snprintf(digits, sizeof digits, "%02d", tm.tm_min);
            U_WSTRING_vAscii2UnicodeCat(name, digits, 24);
        } else {
            snprintf(digits, sizeof digits, "%02d%02d%02d%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min);
            // The limit leaves room for the terminator, so a long translated text shortens the
            // digits instead of overrunning the buffer.
            strncat(name, digits, sizeof name - strlen(name) - 1);
        }
    }
    // Copies the full name field, zero padding included, so NAV_WAYPOINT_NAME_SIZE must not exceed
    // the size of the local buffer.
    memcpy(pcName, name, NAV_WAYPOINT_NAME_SIZE);
}

}  // namespace

// Takes a changed value in the form the database holds and converts it for the overlays: an
// opacity of 30 is kept as 70. The result is false when the id is not a live setting, which lets
// the caller tell the two cases apart.
bool T_NAV_bStoreLiveSetting(FOURCHARID id, U32 u32Value) {
    for (size_t i = 0; i < sizeof kLiveSettings / sizeof kLiveSettings[0]; i++) {
        if (fcc(kLiveSettings[i].pcKey) != id) continue;
        s_au32LiveSettings[i] = kLiveSettings[i].bTransparency ? 100 - u32Value : u32Value;
        return true;
    }
    return false;
}

// Returns the value as converted on storing, so transparencies need no further arithmetic. An id
// outside the table reads as 0. Each value is atomic on its own, but several reads in a row may
// mix old and new settings.
U32 T_NAV_u32LiveSetting(FOURCHARID id) {
    for (size_t i = 0; i < sizeof kLiveSettings / sizeof kLiveSettings[0]; i++)
        if (fcc(kLiveSettings[i].pcKey) == id) return s_au32LiveSettings[i];
    return 0;
}

// Prepares everything the task loop relies on: timers, the mailbox entry, default settings,
// subscriptions, cached settings and empty track and route data. T_NAV_vMain calls it before its
// first wait, so no message is handled against half-prepared state. The stored current track is
// scanned later, in T_NAV_vHandleRunSystem.
void T_NAV_vInit(void) {
    s_clkAutoZoom = L_TIMER_Allocate();
    if (s_clkAutoZoom) L_TIMER_InitTimer(s_clkAutoZoom, L_TASK_GetID(0));
    // Publishes this task's mailbox under TNAV. A true result is reported as a clash with another
    // registration.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TNAV"), M_NAV, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        ERROR_error("t_nav", __LINE__, "Somebody else registered the Nav Task Mailbox");
    s_fDistTraveled = -1.0f;
    s_u32NavStartTime = 0;
    s_bUpdateHideStatus = TRUE;
    s_pUpdateHideStatusTimer = L_TIMER_Allocate();
    if (!s_pUpdateHideStatusTimer)
        ERROR_error("t_nav", __LINE__, "Could allocate waypoint management hide status timer");
    L_TIMER_InitTimer(s_pUpdateHideStatusTimer, L_TASK_GetID(0));

    H_DATABASE_bFetchU32(FCC("SLNG"), &s_u32CurrentLanguage);
    vSubscribe("SLNG", true);
    T_NAV_vSetDefaultSettings(FALSE);
    T_NAV_ALARM_vInit();
    for (const char* k : {"CVEW", "CNDA", "CVAS", "SCCP", "CCST", "IPEN", "IPPB", "SPCO"})
        vSubscribe(k, false);
    vSeedBoolean("CCNC", FALSE);
    vSeedBoolean("SCTV", TRUE);
    vSeedBoolean("IARO", FALSE);
    vSeedBoolean("IARA", TRUE);
    vSeedBoolean("IAZR", TRUE);
    vSeedBoolean("KZHD", FALSE);
    vSubscribe("SNHL", false);
    BOOLEAN ice = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SICE"), &ice);
    s_bInIceMode = ice;
    vSubscribe("SICE", false);

    // The track, the route and the store are reset under one lock, so other holders of
    // RES_NAV_DATA can't see a cleared track beside an old route.
    L_MUTEX_LockWait(RES_NAV_DATA);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    memset(&s_CurrentRoute, 0, sizeof s_CurrentRoute);
    // Must follow the memset, which would clear the bit again.
    s_CurrentRoute.bRtNotShared = 1;
    T_NAV_vInitTracksWaypointsRoutes();
    L_MUTEX_Unlock(RES_NAV_DATA);

    vSubscribe("CLWC", true);
    vSubscribe("CLRT", true);
    H_DATABASE_bUpdateEverythingS32(FCC("CCRT"), -1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    for (const char* k : {"CCRT", "IRT0", "IRT1", "IRT2", "IRT3", "IRT4", "CSD0", "CSD1"})
        vSubscribe(k, true);
    vSubscribe("CMNU", true);
    // The fetch writes through a plain pointer, so the value goes through a local before it
    // reaches the atomic.
    U32 menu = 0;
    H_DATABASE_bFetchU32(FCC("CMNU"), &menu);
    s_eCurrentMenu = menu;

    for (size_t i = 0; i < sizeof kLiveSettings / sizeof kLiveSettings[0]; i++) {
        // If the fetch leaves this at 0, a plain setting is kept as 0 and a transparency as 100.
        U32 v = 0;
        H_DATABASE_bFetchU32(fcc(kLiveSettings[i].pcKey), &v);
        s_au32LiveSettings[i] = kLiveSettings[i].bTransparency ? 100 - v : v;
        if (kLiveSettings[i].bSubscribe) vSubscribe(kLiveSettings[i].pcKey, true);
    }
    for (const char* k : {"SCOC", "SCHD", "SCOD", "SCHZ", "SCRZ", "SCLO", "SACS"}) vSubscribe(k, true);
    vSubscribe("SCHR", false);
    for (const char* k : {"SDH0", "SHP0", "SWH0", "SH10", "SX10", "SM10"}) vSubscribe(k, true);
    vSubscribe("SUDP", false);
    H_DATABASE_bFetchU32(FCC("SUDP"), &s_u32CurrentDepthUnit);
    vSubscribe("SACC", false);
    H_DATABASE_bUpdateEverythingU32(FCC("CSLR"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    vSubscribe("CSLR", false);
    vSubscribe("CSL0", true);
    vSubscribe("CSL1", true);
    H_DATABASE_bFetchU32(FCC("CSL0"), &s_eSlotType[0]);
    H_DATABASE_bFetchU32(FCC("CSL1"), &s_eSlotType[1]);
    vSubscribe("SCB1", false);
    vSubscribe("SCSL", false);
    if (!H_DATABASE_bFetchU32(FCC("SCSL"), &s_u32Tresset)) s_u32Tresset = 0;

    T_NAV_vRegisterNavBitmaps();
}

// Can be called repeatedly: the static pointer lets only the first successful call start the
// timer. After a failed allocation the pointer is still null, so a later call tries again. The
// ticks arrive in T_NAV_vMain as SEMA_TIMER_NAV.
void T_NAV_vStartUpdateTimer(void) {
    static TIMER_INFO* s_pUpdateTimer = nullptr;
    if (s_pUpdateTimer) return;
    s_pUpdateTimer = L_TIMER_Allocate();
    if (!s_pUpdateTimer) return;
    L_TIMER_InitTimer(s_pUpdateTimer, L_TASK_GetID(0));
    L_TIMER_Start(s_pUpdateTimer, 1000, 1000, SEMA_TIMER_NAV);
}

// Second stage of start-up, run on the run-system message. The current track and then the waypoint
// store are scanned under the data lock, and the periodic visibility check is started only after
// both scans are done.
void T_NAV_vHandleRunSystem(void) {
    // Simulation is set up before the lock is taken; T_NAV_vHandleResetPos also calls
    // T_NAV_vInitSimulation without holding it.
    if (bStateIsSimulation()) T_NAV_vInitSimulation();
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vScanCurrentTrack(&s_CurrentTrack);
    T_NAV_TWR_vInitialScan();
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (s_pUpdateHideStatusTimer)
        L_TIMER_Start(s_pUpdateHideStatusTimer, 500, 5000, SEMA_TIMER_WAYPOINT_TIMER);
}

// Settings go back to their defaults in each state. Only a simulated system also has its track and
// store data reinitialised and its simulation restarted, so a normal run leaves here after the
// settings.
void T_NAV_vHandleResetPos(void) {
    T_NAV_vSetDefaultSettings(TRUE);
    if (!bStateIsSimulation()) return;
    L_MUTEX_LockWait(RES_NAV_DATA);
    U_NAV_vClearTrack(&s_CurrentTrack.sHeader);
    T_NAV_vInitTracksWaypointsRoutes();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_vInitSimulation();
    s_u32IndexInAimpointList = 0;
    s_bSimulatingSquare = TRUE;
}

// Shows a busy notice, erases and reinitialises the navigation store, then shuts the system down.
// It runs in the navigation task itself, so the task loop serves nothing else meanwhile.
void T_NAV_bWipeFlash(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    U_VIEW_bRegisterLayer(T_NAV_vBusyFormatNoticeDisplay, CONFIRM_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
    T_VIEW_vRequestExpeditedViewUpdate();
    // The notice is drawn by the view code, not here. The pause gives it time to appear before the
    // erase begins.
    L_CLOCK_Sleep(1000);
    // Ends keyboard handling before the store is erased, so that no key press is processed while
    // the data is going away.
    L_TASK_Terminate(KBDTASK);
    T_NAV_NVRAM_vErase();
    T_NAV_NVRAM_vInit();
    // The list has no separate length; the 0 marks its end and must stay last.
    const FOURCHARID keep[] = {FCC("TVUE"), FCC("TDSP"), 0};
    U_SHUTDOWN_vShutdown(keep);
    lm_exit("t_nav", __LINE__, 5);
}

// Dispatches one mailbox message by its command. The handlers only borrow the message: it is
// released at the end of this function, so they must neither release it nor keep a pointer to it.
void T_NAV_vHandleMessage(MsgHeader* pMsg) {
    switch (reinterpret_cast<GENERIC_MESSAGE*>(pMsg)->Cmd) {
        case CMD_ID_SHUTDOWN:
            T_NAV_GROUP_vShutdown();
            break;
        case CMD_ID_NEW_DATA:
            T_NAV_vHandleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg));
            break;
        case CMD_ID_RESET_POS:
            T_NAV_vHandleResetPos();
            break;
        case CMD_ID_KEY_CHANGE:
            T_NAV_vHandleKeys(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
            break;
        // The scans come first, so the menus are registered with the stored data already loaded.
        case CMD_ID_RUN_SYSTEM:
            T_NAV_vHandleRunSystem();
            T_NAV_vRegisterRunSystemMenus();
            break;
        case CMD_ID_NAV_WIPE_FLASH:
            H_MEMORY_vDumpMail(pMsg);
            T_NAV_bWipeFlash();
        default:
            break;
    }
    H_MEMORY_vDumpMail(pMsg);
}

// Marks the present position as a man overboard waypoint and starts navigating to it. Stopping the
// old navigation, adding the point and starting the new one happen under one hold of the data
// lock; sounds, notes and view changes wait until it is released. The old navigation stays stopped
// even if the point can't be stored.
void T_NAV_vStartMOB(void) {
    if (s_u16MOBWaypoint != NAV_NO_INDEX) return;
    bool added = false;
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_vStopNavigating();
    WAYPOINT w;
    // Fields not set below are stored as zero, so this has to come before the first assignment.
    memset(&w, 0, sizeof w);
    w.u8Status = WPT_STATUS_MOB;
    w.u8Icon = 30;
    H_DATABASE_bFetchS32(FCC("ILON"), &w.pt.x);
    H_DATABASE_bFetchS32(FCC("ILAT"), &w.pt.y);
    w.u16Depth = T_NAV_u16GetDepth();
    vCreateMOBName(w.sName);
    // CLWC updates are enabled just for this one add. The matching call with FALSE must follow on
    // each path, so no return may be placed between the two.
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
    const U16 slot = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
    // A full store has no slot for the point: nothing to navigate to.
    if (slot < MAX_WAYPOINTS) {
        added = true;
        // Set only after a successful add. With a full store it stays NAV_NO_INDEX, and the next
        // request can try again.
        s_u16MOBWaypoint = slot;
        T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), slot);
        T_NAV_vAddWaypointTarget(slot);
        // The waypoint is kept in Mercator units, while the database entries take degrees. MOBX
        // receives the latitude and MOBY the longitude.
        POSITION pos;
        nv_MeterToDegr(&w.pt, &pos);
        H_DATABASE_bUpdateEverythingFloat(FCC("MOBX"), (float)pos.lat, P_NORMAL, D_POSITION_LAT, nullptr,
                                          DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingFloat(FCC("MOBY"), (float)pos.lon, P_NORMAL, D_POSITION_LON, nullptr,
                                          DB_NO_TIMEOUT);
        // Has the next tick of the waypoint timer check group visibility with the new point
        // included.
        s_bUpdateHideStatus = TRUE;
        T_NAV_vStartMOBNavigation();
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
    if (!added) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        T_NAV_vSetNavUINote(Out_Of_Waypoint_Memory, nullptr, FALSE);
        return;
    }
    // With a waypoint group window open its directory is refreshed in place; otherwise the chart
    // is brought up, in its ice variant when ice mode is on.
    if (T_NAV_GROUP_vWindowExist() == 1)
        T_NAV_GROUP_vRefreshDirectory();
    else
        T_VIEW_vSetBackgroundLayer(s_bInIceMode ? CHART_ICE_VIEW_PRIORITY : CHART_VIEW_PRIORITY);
    T_NAV_vSetNavUINote(MOB_Navigation_Started, nullptr, FALSE);
}

// Starts a single run, since the repeat value is 0. When it expires, T_NAV_vMain sets IAZR back to
// TRUE.
void T_NAV_vRestoreAutoZoom(void) {
    if (s_clkAutoZoom) L_TIMER_Start(s_clkAutoZoom, 5000, 0, SEMA_NAVI_AUTOZOOM_RESTORE);
}

// Gives other modules the navigation functions they call back. The hook tables are static, so
// their addresses stay valid after the return. They are filled by position, so the entries must
// keep the order of the fields in their types.
void T_NAV_vRegisterHooks(void) {
    T_N_HISTORY_vSetCursorDistanceHook(T_NAV_vUpdateCursorDistAndBearing);
    T_LURE_CAST_vSetSelectLakeHook(T_NAV_vSelectLQLakeListToCursorTo);
    T_QUARVIS_LIVE_vSetNavHooks(T_NAV_bGPSDetected, T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu,
                                T_NAV_vUpdateQuarvis_Live_LayerMenu);
    static const T_NAV_TWR_NAV_HOOKS kStore = {T_NAV_vUpdateCursorWaypoint,
                                               T_NAV_vUnregister_Last_Waypoint_Menu,
                                               T_NAV_vUnregister_Last_Saved_Route_Menu,
                                               T_NAV_vUpdateCursorToWaypointMenuRegistration,
                                               T_NAV_vRemoveTargetNow,
                                               T_NAV_vRemoveGridNow,
                                               T_NAV_vUpdateCurrentRouteArray,
                                               T_NAV_vActivateUpdateHideStatus,
                                               T_NAV_vSetNavUINote,
                                               T_NAV_ALARM_vSetNavUIRawNote,
                                               g_NAV_Icons_Large[0]};
    T_NAV_TWR_vSetNavHooks(&kStore);
    static const MMC_NAV_HOOKS kCardHooks = {T_NAV_vHandleMark, T_NAV_vHandleNamedMarkWithIcon,
                                             T_NAV_ALARM_vSetNavUIRawNote};
    T_MMC_vSetNavHooks(&kCardHooks);
    T_BTREMOTE_vSetMarkHooks(T_NAV_vHandleMark, T_NAV_vBTRemoteHandleMarkPreCheck,
                             T_NAV_vBTRemoteHandleMarkQZLiveIce);
    T_NMEA_vSetAisMenuHook(T_NAV_vSetupAISMenuItems);
}

// Body of the navigation task. After initialisation it waits on a set of semaphores and handles
// one wake-up at a time, so the handlers called from here never run in parallel with each other. A
// slow handler delays all the others.
void T_NAV_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_NAV_vMain", (long)syscall(SYS_gettid));
    T_NAV_vInit();
    U_SOCIALDATAMNG_s32ClearSocialData();
    // The 0 ends the list. A new semaphore needs both an entry before it and a case below.
    const SEMA waitList[] = {SEMA_MBOX_NAV,
                             SEMA_TIMER_NAV,
                             SEMA_TIMER_WAYPOINT_TIMER,
                             SEMA_KEYBOARD_LONG_GOTO,
                             SEMA_GPS_DETECTED,
                             SEMA_NAVI_AUTOZOOM_RESTORE,
                             SEMA_CURSOR_STOP,
                             0};
    for (;;) {
        switch (L_SEMA_WaitMultiple(waitList)) {
            // Receives until the mailbox is empty, so one wake-up can serve several queued
            // messages.
            case SEMA_MBOX_NAV:
                while (MsgHeader* msg = L_MBOX_Receive(M_NAV)) T_NAV_vHandleMessage(msg);
                break;
            case SEMA_TIMER_NAV:
                T_NAV_vHandleUpdateTimer();
                break;
            case SEMA_TIMER_WAYPOINT_TIMER:
                // Reads and clears the request in one step. A request made while the check is
                // running sets the flag again and is served on the next tick, where a separate
                // read and write could lose it.
                if (s_bUpdateHideStatus.exchange(FALSE)) {
                    T_NAV_GROUP_vCheckWaypointInVisibleGroup();
                }
                break;
            case SEMA_KEYBOARD_LONG_GOTO:
                T_NAV_vStartMOB();
                break;
            case SEMA_GPS_DETECTED:
                T_NAV_vHandleGPSDetected();
                break;
            case SEMA_NAVI_AUTOZOOM_RESTORE:
                if (s_clkAutoZoom) H_DATABASE_bUpdateValueU32(FCC("IAZR"), TRUE, P_NORMAL);
                break;
            case SEMA_CURSOR_STOP:
                T_NAV_vHandleCursorStop();
                break;
            default:
                break;
        }
    }
}
