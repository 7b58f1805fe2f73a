/*
 * Runs the start-up task: it starts the basic tasks in order, shows the splash, menu and notice
 * screens, settles the state the unit runs in and then stays on as a periodic housekeeper.
 * T_STARTUP_vMain calls T_STARTUP_vInit, reports that it is done, and then serves keys, database
 * changes and one shared timer from a semaphore loop. Keys, time-outs and a state set from
 * elsewhere all lead to T_STARTUP_vStartSystem, which may first raise the disclaimer and needs a
 * second call to start. The chosen state is published in "CCST" and the other tasks are told by
 * CMD_ID_RUN_SYSTEM. The progress is held in g_sStartup and the static flags, so the order of the
 * steps matters.
 */
#include "app/t_startup.h"

#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "app/app_main.h"
#include "base/u_wstring.h"
#include "graphics/g_truetype.h"
#include "menu/t_info_layers.h"
#include "menu/t_menu.h"
#include "menu/u_menu_icons.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_tick.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/t_nvram.h"
#include "runtime/u_mail.h"
#include "runtime/u_reset.h"
#include "sonar/s_detect.h"
#include "sonar/s_transducer.h"
#include "sonar/t_n_ping.h"
#include "storage/u_inlinetest.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_startup.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/t_keyboard.h"
#include "view/t_keyboard_pos.h"

STARTUP_SHARED g_sStartup;

namespace {

constexpr const char* kSourceName = "./Working/SOURCE/t_startup";

// Without a key press the start goes on by itself after this time; opening the menu or moving in
// it replaces the wait with kMenuTimerMs.
constexpr U32 kStartTimerMs = 12000;
constexpr U32 kMenuTimerMs = 5000;
constexpr U32 kSweepMs = 2000;
// Transducer type, as held in "LSTS" and "SSTS", that gets its own start path with a confirmation
// countdown.
constexpr U32 kTransducerIce = 27;
// The two masks differ in the single bit 0x400.
constexpr U32 kAllKeys = 0x1FFFE;
constexpr U32 kKeysButPower = 0x1FBFE;
constexpr S32 kExitWaitMs = 6000;
// 300 sweeps of 2 s make the 600 s added to the age each time. Changing kSweepMs, this or
// kAgeStepSeconds alone would make the operating time run fast or slow.
constexpr U32 kAgeStepSweeps = 300;
constexpr U32 kAgeStepSeconds = 600;

struct MENU_ROW {
    const char* const* pString;
    SYSTEM_STATE state;
};
// Indexed by g_sStartup.s32MenuLine; kMenuLines must equal the number of rows, as it bounds the
// cursor.
const MENU_ROW s_structStartupMenu[] = {
    {Normal, STATE_NORMAL_RUN},
    {Simulator, STATE_SIMULATION},
    {System_Status, STATE_DIAGNOSTIC},
};
constexpr S32 kMenuLines = 3;

// The task mailboxes that get CMD_ID_RUN_SYSTEM, in this order.
constexpr MBOX mboxTaskMailboxes[31] = {
    M_DISPLAY,      M_KEYB,      M_MENU,         M_NVRAM,      M_VIEWKEY, M_VIEW,         M_COM1A,
    M_INLINETEST,   M_TONE,      M_INFO,         M_ACCESSORY,  M_SPEED,   M_MMC,          M_CHART,
    M_CHART3D,      M_HTML,      M_NAV,          M_CHART_INFO, M_NMEA,    M_ALARM,        M_PCCOM,
    M_WTEMP,        M_BATTERY,   M_PING,         M_PROCESS,    M_HISTORY, M_SYSTIME_EDIT, M_MESSAGEBOX,
    M_QUARVIS_LIVE, M_BT_REMOTE, M_NMEA2K_STACK,
};

struct MY_ITEM {
    FOURCHARID item;
    U32 defaultValue;
};
// Header items that must exist after start-up, with the value given to a missing one.
// nvrVirginSetup goes through them.
const MY_ITEM s_sMyItems[] = {
    {FCC("SMDL"), MODEL_DEFAULT}, {FCC("CREV"), 0},          {FCC("SEDB"), 0xFFFFFFFF},
    {FCC("SEDU"), 0xFFFFFFFF},    {FCC("SEIB"), 0xFFFFFFFF}, {FCC("SEIU"), 0xFFFFFFFF},
    {FCC("SENB"), 0xFFFFFFFF},    {FCC("SENU"), 0xFFFFFFFF}, {FCC("SETB"), 0xFFFFFFFF},
};

// Language choices by set.
const MENU_TEXT kAsianNames[] = {
    Lang_English,      Lang_Japanese, Lang_Korean, Lang_Simplified_Chinese, Lang_Traditional_Chinese,
    International_Mode};
// Parallel to kAsianNames. In this set English is 26, and 0 belongs to the entry that leads back
// to the international set.
const U32 kAsianValues[] = {26, 22, 23, 24, 25, 0};
const MENU_TEXT kInternationalNames[] = {
    Lang_English,  Lang_Bulgarian, Lang_Croatian,   Lang_Czech,     Lang_Danish, Lang_Dutch,
    Lang_Estonian, Lang_Finnish,   Lang_French,     Lang_German,    Lang_Greek,  Lang_Hungarian,
    Lang_Italian,  Lang_Latvian,   Lang_Lithuanian, Lang_Norwegian, Lang_Polish, Lang_Portuguese,
    Lang_Russian,  Lang_Spanish,   Lang_Swedish,    Lang_Turkish,   Asian_Mode};
// Parallel to kInternationalNames. Here 0 is English and 26 is the entry for the Asian set, the
// reverse of kAsianValues, so a language number has a meaning only together with "SLNS".
const U32 kInternationalValues[] = {0, 17, 15, 14, 1,  2,  18, 3,  4,  5,  6, 7,
                                    8, 19, 20, 9,  10, 11, 16, 12, 13, 21, 26};
const MENU_TEXT kDomesticNames[] = {Lang_English, Lang_Spanish};
const U32 kDomesticValues[] = {0, 12};

const MENU_TEXT kOffOn[] = {Off, On};
const U32 kOffOnValues[] = {0, 1};
const MENU_TEXT kOffVisible[] = {Off, Visible};
const MENU_TEXT kWaterNames[] = {Fresh, Salt_Shallow, Salt_Deep};
// The stored values do not follow the display order: Salt_Shallow is 2 and Salt_Deep is 1.
const U32 kWaterValues[] = {0, 2, 1};
// Offsets from UTC in minutes. The label code knows whole, half and three-quarter hours, so
// another remainder would need a change there.
const S32 kTimeZones[] = {-660, -600, -540, -480, -420, -360, -300, -240, -210, -180, -120, -60,
                          0,    60,   120,  180,  210,  240,  270,  300,  330,  345,  360,  390,
                          420,  480,  540,  570,  600,  660,  690,  720,  765,  780,  840};
constexpr U32 kZones = sizeof kTimeZones / sizeof kTimeZones[0];

// One timer serves the start time-out, the menu time-out, the disclaimer countdown and the later
// sweep, so starting one of them ends the one before. Null before T_STARTUP_vInit and after
// shutdown.
TIMER_INFO* s_pTimer = nullptr;
BOOLEAN s_bInMenu = FALSE;
BOOLEAN s_bInIceNote = FALSE;
BOOLEAN s_bIceTranducerConnected = FALSE;
// Milliseconds the "not detected" notice still has to stay, reduced by handleSweep. Once below
// zero it is not handled again.
S32 s_s32TransducerConnectedTimer = 3000;
// Also read and cleared by the menu task.
std::atomic<BOOLEAN> s_bQuickConfigMenuDisplayed{FALSE};
BOOLEAN s_bDiagnosticMode = FALSE;
// "SVST" as it was before diagnostic mode forced it to 1.
BOOLEAN s_bInitialState = FALSE;
BOOLEAN s_bShutdown = FALSE;
BOOLEAN s_bViewHeld = FALSE;
U32 s_u32AgeCountdown = kAgeStepSweeps;
S32 s_s32SecretPresses = 0;
// Priorities of the display and view tasks from before startTask changes them, given back at the
// end of T_STARTUP_vInit.
PRIORITY s_displayPriority = 0, s_viewPriority = 0;

// Guards s_personalString; the set and get functions both hold it for the whole copy, so a reader
// cannot see half of a new text.
std::mutex s_personalLock;
char s_personalString[STARTUP_PERSONAL_STRING_SIZE];

// The quick set-up's time-zone labels "UTC-11" ... "UTC+14", made once.
char s_zoneLabels[kZones][16];
// A menu text is an array with one string per language; a zone label reads the same in each, so
// every slot points to the same buffer.
const char* s_zoneTexts[kZones][NUMBER_OF_LANGUAGES];
MENU_TEXT s_zoneNames[kZones];
U32 s_zoneValues[kZones];

[[noreturn]] void fatal(U32 line, const char* text) {
    ERROR_error(kSourceName, line, text);
    U_RESET_vReset(FALSE, FALSE);
}

// The array parameter accepts a four-letter literal and its terminator, so a key of another length
// does not compile. When the key is not found the fallback is returned, whatever the fetch left in
// v.
U32 fetchU32(const char (&key)[5], U32 fallback, BOOLEAN* pbFound = nullptr) {
    U32 v = fallback;
    const BOOLEAN found = H_DATABASE_bFetchU32(FCC(key), &v);
    if (pbFound) *pbFound = found;
    return found ? v : fallback;
}

// Asks for presence alone and passes no place for the value.
bool exists(const char (&key)[5]) {
    return H_DATABASE_bFetch(FCC(key), nullptr);
}

void setU32(const char (&key)[5], U32 value, U32 priority = P_NORMAL) {
    H_DATABASE_bUpdateValueU32(FCC(key), value, priority);
}

void viewUpdate() {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
void goodClick() {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}
void badClick() {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void setView(LAYER_ID view) {
    H_DATABASE_bUpdateValueS32(FCC("CVEW"), view, P_NORMAL);
}

// Layers of the start-up screens cover the whole window; nothing is registered while the view
// task is unknown.
void registerLayer(DRAW_FUNCTION* fn, LAYER_ID layer, LAYER_ID whereUsed = USED_BY_NONE) {
    U_VIEW_bRegisterLayer(fn, layer, whereUsed, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

// The message names the key but carries no value, so a new value has to be in the database before
// this is called. Nothing is sent while the NVRAM task has no mailbox registered.
void sendToNvram(CMD_ID cmd, const char (&key)[5]) {
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (!nvr) return;
    auto* m = U_MAIL_pNew<MSG_NVRAM_WRITE_TO_NVR>(cmd);
    m->id = FCC(key);
    U_MAIL_bPost(nvr, m, MSG_PRIORITY_NORMAL);
}

void stopTimer() {
    if (s_pTimer) L_TIMER_Stop(s_pTimer);
}

// With recur 0 the timer fires once; otherwise it repeats at that interval.
void startTimer(U32 ms, U32 recur, SEMA sema) {
    stopTimer();
    L_TIMER_Start(s_pTimer, ms, recur, sema);
}

// Starts the task at priority 2, gives it 100 microseconds and then puts its own priority back.
// The display and view tasks stay at 2 until T_STARTUP_vInit restores them, so that they keep that
// priority while the rest comes up.
void startTask(TASK task) {
    const S32 saved = L_TASK_GetPriority(task);
    L_TASK_SetPriority(task, 2);
    L_TASK_Start(task);
    usleep(100);
    if (task != DISPTASK && task != VIEWTASK && saved >= 0) L_TASK_SetPriority(task, (PRIORITY)saved);
}

// Polls until a started task has registered its key. There is no time limit: a task that never
// registers holds up the start here.
void waitForKey(const char (&key)[5]) {
    while (!exists(key)) usleep(100);
}

// The entry that leads to the other set is not a language, so 0 is refused in the Asian set and 26
// in the international one. Domestic models accept 0 and 12, whatever the set.
bool isLanguageAllowed(U32 lang, U32 set) {
    if (MODEL_bDomesticModel()) return lang == 0 || lang == 12;
    if (set == 1) {
        for (U32 v : kAsianValues)
            if (v == lang && v != 0) return true;
        return false;
    }
    for (U32 v : kInternationalValues)
        if (v == lang && v != 26) return true;
    return false;
}

// Hands back pointers to the static tables and their length. The literal counts must follow the
// tables when a language is added.
void languageChoices(const MENU_TEXT** ppNames, const U32** ppValues, U32* pN) {
    if (fetchU32("SLNS", 0) == 1) {
        *ppNames = kAsianNames, *ppValues = kAsianValues, *pN = 6;
    } else if (MODEL_bInternationalModel1()) {
        *ppNames = kInternationalNames, *ppValues = kInternationalValues, *pN = 23;
    } else {
        *ppNames = kDomesticNames, *ppValues = kDomesticValues, *pN = 2;
    }
}

// English is 26 in the Asian set and 0 otherwise. The value is stored first, because the message
// to the NVRAM task carries just the key.
void resetLanguage() {
    setU32("SLNG", fetchU32("SLNS", 0) == 1 ? 26 : 0);
    sendToNvram(CMD_ID_WRITE_TO_NVR, "SLNG");
}

// Checks the stored language against its set and falls back to English. For example, "SLNG" 22
// with "SLNS" 0 is not in the international list, so it becomes 0.
void fixLanguage() {
    BOOLEAN bFound = FALSE;
    U32 set = fetchU32("SLNS", 0, &bFound);
    if (!bFound || set > 1) {
        sendToNvram(CMD_ID_WRITE_TO_NVR, "SLNS");
        set = 0;
    }
    BOOLEAN bLang = FALSE;
    const U32 lang = fetchU32("SLNG", 0, &bLang);
    if (!bLang || !isLanguageAllowed(lang, set)) resetLanguage();
    if (MODEL_bDomesticModel()) sendToNvram(CMD_ID_WRITE_TO_NVR, "SLNS");
}

// By kInternationalValues, 15, 16 and 17 are Croatian, Russian and Bulgarian; they use font set 1.
// Unicode languages leave the font set as it is.
void selectFontSet() {
    if (U_WSTRING_bIsUnicodeLanguage()) return;
    const int lang = nCurrentLanguage();
    G_TRUETYPE_vSelectFontSet(lang == 15 || lang == 16 || lang == 17 ? 1 : 0);
}

// The tabs come first, since the selectors registered afterwards name Setup as their place.
void setupMenuTabs() {
    U_MENU_bRegisterTab(Views, SELECT_VIEWS_TAB_PRIORITY, &ViewTab_icon, M_BASIC);
    U_MENU_bRegisterTab(Alarms, ALARM_TAB_PRIORITY, &Alarm_icon, M_ADVANCED);
    U_MENU_bRegisterTab(Setup, SETUP_TAB_PRIORITY, &Setup_icon, M_BASIC);
    U_MENU_bRegisterTab(Accessories, ACCESSORY_TAB_PRIORITY, &acc_icon, M_BASIC);
    const MENU_TEXT* names;
    const U32* values;
    U32 n;
    languageChoices(&names, &values, &n);
    U_MENU_bRegisterMainSelectorMenu(Language, Setup, MENU_SET_LANGUAGE, FCC("SLNG"), n, names, values,
                                     M_BASIC);
    selectFontSet();
    U_MENU_bRegisterMainSelectorMenu(Sonar, Setup, MENU_SONAR_ENABLED, FCC("SSEN"), 2, kOffOn, kOffOnValues,
                                     M_ADVANCED);
    DB_DATA_TYPE v = DB_dbFromU32(0);
    const DB_ATTRIBUTES selfTest = {D_UNKNOWN, Self_Test_LC, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("SVST"), &v, P_NORMAL, &selfTest);
    U_VIEW_bRegisterLayer(T_STARTUP_vDrawSelfTestView, DIAGNOSTIC_SELF_TEST, USED_BY_NONE, 0, FCC("SVST"),
                          FALSE, Playback, Simulation, Simulation);
    U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, INFO_SELF_TEST_LAYER,
                          DIAGNOSTIC_SELF_TEST, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

// Ice units choose between the ice transducer and the default; others list what the table names.
void registerTransducerChoice() {
    static const U8 kIce[] = {27, 1};
    static const U8 kOthers[] = {15, 17, 18, 29, 4, 1, 19, 20, 21, 22, 24};
    static MENU_TEXT s_names[sizeof kOthers];
    static U32 s_values[sizeof kOthers];
    const U8* ids = g_sStartup.bIceMode ? kIce : kOthers;
    const size_t count = g_sStartup.bIceMode ? sizeof kIce : sizeof kOthers;
    U32 n = 0;
    // Packs the named types to the front, so n can be smaller than count and names and values stay
    // paired.
    for (size_t i = 0; i < count; i++) {
        // A type without a name in the table cannot be shown, so it is not offered.
        const TRANSDUCER_TEXT name = S_TRANSDUCER_pasGetTransducerName(ids[i]);
        if (!name) continue;
        s_names[n] = name;
        s_values[n++] = ids[i];
    }
    U_MENU_bRegisterQuickSelectorMenu(Connected_Transducer, MENU_TRANSDUCER_SELECT, FCC("LSTS"), n, s_names,
                                      s_values, M_BASIC);
}

// Registers the items of the quick set-up. T_STARTUP_vRemoveQuickConfigMenu takes out the same
// items under the same bIceMode test, so an item added here must be removed there too.
void prepareQuickConfig() {
    H_DATABASE_bUpdateEverythingU32(FCC("SSMD"), 0, P_DEFAULT_SETTING, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    const MENU_TEXT* names;
    const U32* values;
    U32 n;
    languageChoices(&names, &values, &n);
    U_MENU_bRegisterQuickSelectorMenu(Language, MENU_SET_LANGUAGE, FCC("SLNG"), n, names, values, M_BASIC);
    DB_DATA_TYPE v = DB_dbFromU32(0);
    const DB_ATTRIBUTES water = {D_UNKNOWN, Water_Type, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("SSWA"), &v, P_GATEWAY_ATTACHED_GPS, &water);
    U_MENU_bRegisterQuickSelectorMenu(Water_Type, MENU_WATER_TYPE, FCC("SSWA"), 3, kWaterNames, kWaterValues,
                                      M_BASIC);
    if (g_sStartup.bIceMode) {
        for (U32 i = 0; i < kZones; i++) {
            const S32 z = kTimeZones[i];
            // The sign is printed apart from the absolute value, so -210 becomes '-', 3 and ":30",
            // giving "UTC-3:30", and 345 gives "UTC+5:45". Zero is replaced below by plain "UTC".
            snprintf(s_zoneLabels[i], sizeof s_zoneLabels[i], "UTC%c%d%s", z < 0 ? '-' : '+', abs(z) / 60,
                     abs(z) % 60 ? (abs(z) % 60 == 30 ? ":30" : ":45") : "");
            if (z == 0) snprintf(s_zoneLabels[i], sizeof s_zoneLabels[i], "UTC");
            for (U32 l = 0; l < NUMBER_OF_LANGUAGES; l++) s_zoneTexts[i][l] = s_zoneLabels[i];
            s_zoneNames[i] = s_zoneTexts[i];
            // Negative offsets are stored as their two's complement: -660 becomes 4294966636 and
            // reads as -660 again when taken as signed.
            s_zoneValues[i] = (U32)z;
        }
        U_MENU_bRegisterQuickSelectorMenu(Local_Time_Zone, MENU_TIME_ZONE, FCC("SLTZ"), kZones, s_zoneNames,
                                          s_zoneValues, M_BASIC);
        U_MENU_bRegisterQuickSelectorMenu(Daylight_Saving_Time, MENU_DST, FCC("SDST"), 2, kOffOn,
                                          kOffOnValues, M_BASIC);
    }
    registerTransducerChoice();
}

// Needs the NVRAM task running; without its mailbox the text stays empty. The block lies on this
// stack and the message is read and freed here after the reply, so the call must wait for
// SEMA_PERSONAL_DATA before going on.
void readPersonalizationData() {
    T_STARTUP_vSetPersonalString("", 1);
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    if (!nvr) return;
    PERSONALIZATION_DATA_BLOCK block;
    memset(&block, 0, sizeof block);
    auto* m = U_MAIL_pNew<MSG_READ_PERSONALIZED>(CMD_ID_READ_PERSONALIZED);
    m->pPersonData = &block;
    L_MBOX_SendWait(nvr, &m->Header.msghdr, MSG_PRIORITY_NORMAL, SEMA_PERSONAL_DATA);
    const BOOLEAN bSuccess = m->bSuccess;
    H_MEMORY_vFree(m);
    if (!bSuccess) return;
    T_STARTUP_vSetPersonalString(reinterpret_cast<const char*>(block.data), sizeof block);
    viewUpdate();
}

// Creates missing items in the database and asks the NVRAM task to write them to the header.
// Existing values are kept, with one exception: a model number of 0 counts as missing and is
// replaced by MODEL_DEFAULT. Runs before T_STARTUP_vInit reads "SMDL", which would otherwise be
// fatal on an empty unit.
void nvrVirginSetup() {
    const MBOX nvr = U_MAIL_mbxTaskMailbox(FCC("TNVR"));
    for (const MY_ITEM& row : s_sMyItems) {
        U32 value = 0;
        const BOOLEAN bFound = H_DATABASE_bFetchU32(row.item, &value);
        const bool repairModel = bFound && row.item == FCC("SMDL") && value == 0;
        if (bFound && !repairModel) continue;
        H_DATABASE_bUpdateEverythingU32(row.item, row.defaultValue, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NO_TIMEOUT);
        if (!nvr) continue;
        auto* m = U_MAIL_pNew<MSG_NVRAM_WRITE_TO_HEADER>(CMD_ID_WRITE_TO_HEADER);
        m->id = row.item;
        U_MAIL_bPost(nvr, m, MSG_PRIORITY_NORMAL);
    }
}

// Picks the state used if nobody chooses another. Sonar or "SDEN" switched off gives a normal run
// at once. Type 27 keeps the waiting state chosen first. Otherwise a connected transducer means a
// normal run, an unset serial number ("SENU" all ones) means burn-in even with a transducer
// connected, and the rest become point of sale with the "not detected" notice.
void decideStartState() {
    const U32 ssts = fetchU32("SSTS", 0);
    if (ssts == kTransducerIce) {
        g_sStartup.bTransducerConnected = FALSE;
        s_s32TransducerConnectedTimer = 0;
        g_sStartup.eState = fetchU32("SDEN", 1) ? STATE_PRE_POINT_OF_SALE : STATE_NORMAL_RUN;
    }
    BOOLEAN connected = S_DETECT_bTransducerConnected();
    if (fetchU32("SDEN", 1) == 0) connected = TRUE;
    g_sStartup.bTransducerConnected = connected;
    setU32("SSPM", 0);
    setU32("SSMS", 0);
    setU32("SSCS", 0);
    setU32("ITXD", connected);
    if (fetchU32("SSEN", 1) == 0 || fetchU32("SDEN", 1) == 0) {
        g_sStartup.eState = STATE_NORMAL_RUN;
        s_s32TransducerConnectedTimer = 0;
        return;
    }
    if (ssts == kTransducerIce) return;
    // An absent key counts as unset too, through the fallback.
    const bool bNoSerial = fetchU32("SENU", 0xFFFFFFFF) == 0xFFFFFFFF;
    if (bNoSerial) connected = FALSE;
    if (connected) {
        g_sStartup.eState = STATE_NORMAL_RUN;
        s_s32TransducerConnectedTimer = 0;
        return;
    }
    registerLayer(T_STARTUP_vDrawTransducerNotDetected, TRANSDUCER_NOT_DETECTED_LAYER, USED_BY_ALL);
    if (bNoSerial) {
        g_sStartup.eState = STATE_BURN_IN;
        setU32("ITXD", 1);
        g_sStartup.tBurnInTimerStart = time(nullptr);
    } else {
        // Zero lets the first sweep after the start remove the notice.
        s_s32TransducerConnectedTimer = 0;
        g_sStartup.eState = STATE_POINT_OF_SALE;
    }
}

void acceptIceTransducer() {
    g_sStartup.bTransducerConnected = TRUE;
    s_bIceTranducerConnected = TRUE;
    setU32("ITXD", 1);
}

// Waits until 6 s after process start (at most 3 s), so the splash stays readable.
void holdSplash() {
    // At 4500 ms this sleeps 1500 ms; at 2000 ms the 4000 ms still missing are cut to 3000; past
    // 6000 ms it does not sleep. The task handles no messages meanwhile.
    const S32 d = kExitWaitMs - (S32)H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
    if (d > 0) L_CLOCK_Sleep((TICKS)std::min(d, 3000));
}

// Stops the timer, so the note stays until the exit key is pressed or a new "CCST" value arrives.
void startIceNotification() {
    stopTimer();
    registerLayer(T_STARTUP_vDisplayIceNotification, STARTUP_ICE_MODE_DISCLAIMER);
    setView(STARTUP_ICE_MODE_DISCLAIMER);
    s_bInIceNote = TRUE;
}

// The note appears when the ice setting and the model disagree, in either direction; otherwise the
// start goes on directly.
void iceNoteOrStart() {
    if (g_sStartup.bIceMode != MODEL_bIceModel())
        startIceNotification();
    else
        T_STARTUP_vStartSystem();
}

// On the way in, saves "SVST" and forces it to 1; at shutdown puts the saved value back, so that
// the forced one does not outlast the diagnostic run. It reads "CCST", which must already hold the
// new state.
void checkDiagnosticMode(bool bShutdown) {
    if (!bShutdown) {
        if (fetchU32("CCST", 0) != STATE_DIAGNOSTIC) return;
        s_bInitialState = (BOOLEAN)fetchU32("SVST", 0);
        setU32("SVST", 1);
        s_bDiagnosticMode = TRUE;
    } else if (s_bDiagnosticMode) {
        setU32("SVST", s_bInitialState);
    }
}

// "SQCD" stays 0 until the quick set-up is closed, when T_STARTUP_vRemoveQuickConfigMenu sets it
// to 1.
void startQuickConfig() {
    setU32("SQCD", 0);
    sleep(1);
    T_MENU_vActivateQuickMenu();
    s_bQuickConfigMenuDisplayed = TRUE;
    viewUpdate();
}

void resetDefaultConfigAfterMMCUpdate() {
    const U32 state = fetchU32("CCST", 0);
    if (state != STATE_NORMAL_RUN && state != STATE_SIMULATION) return;
    if (!exists("SQCD")) {
        setU32("SSRD", 1);
        T_KEYBOARD_vRestoreFactoryDefaults();
    }
    if (fetchU32("SRDF", 0)) startQuickConfig();
}

// Makes a new message for each mailbox, since each receiver disposes of the one it gets.
void broadcastRunSystem() {
    for (MBOX mbox : mboxTaskMailboxes) {
        auto* m = U_MAIL_pNew<GENERIC_MESSAGE>(CMD_ID_RUN_SYSTEM);
        U_MAIL_bPost(mbox, m, MSG_PRIORITY_NORMAL);
    }
}

// Key handling on the system status pages. View goes forward and exit goes back through three
// pages, passing over the GPS page unless "IPFI" is valid and not zero.
void handleDiagnosticKeys(const MSG_KEY_CHANGE* k) {
    static const LAYER_ID kViews[] = {DIAGNOSTIC_SELF_TEST, DIAGNOSTIC_ACCESSORY_CATALOG,
                                      DIAGNOSTIC_GPS_CARTOGRAPHY};
    // The release must be seen before the next test, which drops everything but key presses.
    if (k->key == KEYBIT_VIEW && k->state == KEY_UP) {
        s_bViewHeld = FALSE;
        return;
    }
    if (k->state != KEY_DOWN) return;
    if (k->key == KEYBIT_VIEW || k->key == KEYBIT_EXIT) {
        if (k->key == KEYBIT_VIEW) s_bViewHeld = TRUE;
        S32 current = 0;
        H_DATABASE_bFetchS32(FCC("CVEW"), &current);
        S32 i = 0;
        while (i < 3 && kViews[i] != current) i++;
        if (i == 3) i = 0;
        U32 gps = 0;
        BOOLEAN bValid = FALSE;
        const bool gpsShown = H_DATABASE_bFetchU32(FCC("IPFI"), &gps, &bValid) && bValid && gps != 0;
        // Two steps forward in a ring of three are one step back. From page 0, exit goes to 2; if
        // the GPS page is hidden it goes on to (2 + 2) % 3 = 1. At most one page is skipped, so
        // the loop ends.
        const S32 step = k->key == KEYBIT_VIEW ? 1 : 2;
        do i = (i + step) % 3;
        while (kViews[i] == DIAGNOSTIC_GPS_CARTOGRAPHY && !gpsShown);
        setView(kViews[i]);
        goodClick();
    } else if (k->key == KEYBIT_MENU) {
        goodClick();
    } else if (k->key == KEYBIT_CURSOR) {
        // Four presses up, then right switches super-user mode on and left switches it off.
        constexpr S32 kRun = 4;
        if (k->cursor == CURSOR_NORTH && s_s32SecretPresses < kRun) {
            s_s32SecretPresses++;
            return;
        }
        if (s_s32SecretPresses == kRun && (k->cursor == CURSOR_EAST || k->cursor == CURSOR_WEST)) {
            const bool on = k->cursor == CURSOR_EAST;
            s_s32SecretPresses = 0;
            setU32("SMSU", on);
            L_SEMA_Signal(SEMA_NVRAM_UPDATE);
            usleep(500000);
            L_SEMA_Signal(on ? SEMA_FISH_ALARM_LARGE : SEMA_FISH_ALARM_SMALL);
            return;
        }
        // A press up gets here when four are already counted, and it begins a new run at 1; any
        // other direction clears the count.
        s_s32SecretPresses = k->cursor == CURSOR_NORTH ? 1 : 0;
        badClick();
    } else {
        badClick();
    }
}

void handleCursor(const MSG_KEY_CHANGE* k) {
    // Restarted before the direction is looked at, so a refused press also prolongs the menu.
    startTimer(kMenuTimerMs, 0, SEMA_TIMER_STARTUP);
    const S32 line = g_sStartup.s32MenuLine;
    switch (k->cursor) {
        case CURSOR_EAST:
            goodClick();
            // Right accepts the marked line. The line is turned into a state later, in
            // T_STARTUP_vStartSystem, while s_bInMenu is still set.
            iceNoteOrStart();
            return;
        case CURSOR_SOUTH:
            if (line >= kMenuLines - 1) return badClick();
            g_sStartup.s32MenuLine = line + 1;
            break;
        case CURSOR_NORTH:
            if (line <= 0) return badClick();
            g_sStartup.s32MenuLine = line - 1;
            break;
        default:
            return badClick();
    }
    goodClick();
    viewUpdate();
}

// The tests go from the most specific screen to the general one: diagnostic pages, disclaimer, ice
// note, then splash and menu. A press that closes the disclaimer is therefore not also taken as a
// menu key.
void handleKey(const MSG_KEY_CHANGE* k) {
    if (g_sStartup.eState == STATE_DIAGNOSTIC && g_sStartup.bSystemStarted) return handleDiagnosticKeys(k);
    if (k->state != KEY_DOWN) return;
    if (g_sStartup.eDisclaimerState == DISCLAIMER_ACTIVE) {
        if (g_sStartup.eState == STATE_PRE_POINT_OF_SALE) {
            // A press before the countdown ends confirms the transducer and turns the waiting
            // state into a normal run.
            g_sStartup.eState = STATE_NORMAL_RUN;
            if (fetchU32("SSTS", 0) == kTransducerIce) acceptIceTransducer();
        }
        if (g_sStartup.eState != STATE_NORMAL_RUN) holdSplash();
        // Must be FINISHED before the call below: ACTIVE would block the start, and INACTIVE would
        // raise the disclaimer again.
        g_sStartup.eDisclaimerState = DISCLAIMER_FINISHED;
        goodClick();
        viewUpdate();
        T_STARTUP_vStartSystem();
        return;
    }
    if (s_bInIceNote) {
        if (k->key != KEYBIT_EXIT) return badClick();
        goodClick();
        T_STARTUP_vStartSystem();
        return;
    }
    switch (k->key) {
        case KEYBIT_EXIT:
            goodClick();
            if (g_sStartup.eState != STATE_NORMAL_RUN) holdSplash();
            T_STARTUP_vStartSystem();
            break;
        case KEYBIT_MENU:
            if (!s_bInMenu) {
                goodClick();
                // Marks the normal run when a transducer is connected, otherwise the simulator.
                g_sStartup.s32MenuLine = g_sStartup.bTransducerConnected ? 0 : 1;
                U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
                setU32("HACH", 0);
                stopTimer();
                registerLayer(T_STARTUP_vDisplayStartupMenu, STARTUP_MENU_VIEW_PRIORITY);
                setView(STARTUP_MENU_VIEW_PRIORITY);
                s_bInMenu = TRUE;
            } else {
                badClick();
            }
            // Pressing the menu key again is refused but still gives the menu another 5 s.
            startTimer(kMenuTimerMs, 0, SEMA_TIMER_STARTUP);
            break;
        case KEYBIT_CURSOR:
            if (s_bInMenu) handleCursor(k);
            break;
        default:
            badClick();
            break;
    }
}

// Handles changes of the two keys registered in T_STARTUP_vInit that matter here. Any "CCST" value
// but STATE_STARTUP starts the system in that state; the echo of this task's own write finds
// bSystemStarted set and does not start it twice.
void handleNewData(const MESSAGE_NEW_DATA* m) {
    const U32 value = m->dbValue.u32Val;
    if (m->FourCharId == FCC("CCST")) {
        if (value == STATE_STARTUP) return;
        // Cleared so that T_STARTUP_vStartSystem does not replace the state received with that of
        // the marked menu line.
        s_bInMenu = FALSE;
        g_sStartup.eState = (SYSTEM_STATE)value;
        if (value == STATE_INLINE_TEST) {
            U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
            viewUpdate();
        }
        if (!g_sStartup.bSystemStarted) T_STARTUP_vStartSystem();
    } else if (m->FourCharId == FCC("SMDL")) {
        MODEL_bRegisterModel(value);
        // The language tables depend on the model, so the old choice may not exist for the new
        // one.
        resetLanguage();
    }
}

// Housekeeping every 2 s once the system runs: it passes on invalid data, adds to the operating
// time and takes down the "not detected" notice.
void handleSweep() {
    H_DATABASE_vSendAllInvalidData();
    U32 age = 0;
    // The countdown moves only while "SAGE" exists, as the decrement comes after the fetch. After
    // 300 sweeps both age keys go up by 600.
    if (H_DATABASE_bFetchU32(FCC("SAGE"), &age) && --s_u32AgeCountdown == 0) {
        s_u32AgeCountdown = kAgeStepSweeps;
        setU32("SAGE", age + kAgeStepSeconds);
        setU32("SAGS", age + kAgeStepSeconds);
    }
    if (!g_sStartup.bTransducerConnected) {
        // Setting 4000 on each sweep leaves 2000 after the subtraction below, so the notice stays
        // throughout burn-in.
        if (fetchU32("CCST", 0) == STATE_BURN_IN) s_s32TransducerConnectedTimer = 4000;
        if (s_s32TransducerConnectedTimer >= 0) {
            s_s32TransducerConnectedTimer -= (S32)kSweepMs;
            if (s_s32TransducerConnectedTimer <= 0) {
                U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
                setU32("HACH", 0);
                viewUpdate();
            }
        }
    }
}

// Serves both uses of SEMA_TIMER_STARTUP: one second of the disclaimer countdown, or the end of
// the splash or menu wait.
void handleStartTimer() {
    if (g_sStartup.eDisclaimerState == DISCLAIMER_ACTIVE && g_sStartup.eState == STATE_PRE_POINT_OF_SALE &&
        fetchU32("SSTS", 0) == kTransducerIce) {
        // The count starts at 30 with one expiry a second. If no key confirms within those 30 s,
        // the unit starts in the point-of-sale state.
        if (--g_sStartup.nDemoModeCounter <= 0) {
            g_sStartup.eDisclaimerState = DISCLAIMER_FINISHED;
            g_sStartup.eState = STATE_POINT_OF_SALE;
            T_STARTUP_vStartSystem();
        }
        viewUpdate();
        return;
    }
    // A late expiry after the start, or while a screen waits for its key, changes nothing.
    if (g_sStartup.bSystemStarted || g_sStartup.eDisclaimerState == DISCLAIMER_ACTIVE || s_bInIceNote) return;
    iceNoteOrStart();
}

// Sets s_bShutdown first, so that later messages and sweeps are ignored. The timer pointer is
// cleared after the release, which turns a late stopTimer into a no-op.
void handleShutdown() {
    s_bShutdown = TRUE;
    if (s_pTimer) {
        L_TIMER_Stop(s_pTimer);
        L_TIMER_Release(s_pTimer);
        s_pTimer = nullptr;
    }
    U_VIEW_bUnRegisterLayer(TRANSDUCER_NOT_DETECTED_LAYER);
    g_sStartup.bDisplayFullSplashScreen = FALSE;
    for (LAYER_ID l : {STARTUP_SPLASH_VIEW_PRIORITY, STARTUP_MENU_VIEW_PRIORITY, STARTUP_ICE_MODE_DISCLAIMER,
                       STARTUP_CHART_DISCLAIMER})
        U_VIEW_bUnRegisterLayer(l);
    checkDiagnosticMode(true);
}

// The casts rely on Cmd telling the message type. The handlers do not own the message;
// T_STARTUP_vMain disposes of it after they return.
void handleMessage(GENERIC_MESSAGE* msg) {
    if (s_bShutdown) return;
    switch (msg->Cmd) {
        case CMD_ID_NEW_DATA:
            handleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        case CMD_ID_KEY_CHANGE:
            handleKey(reinterpret_cast<MSG_KEY_CHANGE*>(msg));
            break;
        case CMD_ID_SHUTDOWN:
            handleShutdown();
            break;
        default:
            break;
    }
}

}  // namespace

// pText must have u32Bytes readable bytes and needs no terminator: longer text is cut, and the
// last byte of the cleared buffer stays zero.
void T_STARTUP_vSetPersonalString(const char* pText, U32 u32Bytes) {
    std::lock_guard<std::mutex> g(s_personalLock);
    memset(s_personalString, 0, sizeof s_personalString);
    memcpy(s_personalString, pText, std::min<size_t>(u32Bytes, sizeof s_personalString - 1));
}

// pOut must have room for STARTUP_PERSONAL_STRING_SIZE bytes; the whole buffer is copied, not just
// the text.
void T_STARTUP_vGetPersonalString(char* pOut) {
    std::lock_guard<std::mutex> g(s_personalLock);
    memcpy(pOut, s_personalString, sizeof s_personalString);
}

// Burn-in counts as detected, so that it goes on without a transducer.
BOOLEAN T_STARTUP_bIsSonarTransducerDetected(void) {
    if (g_sStartup.eState == STATE_BURN_IN) return TRUE;
    return g_sStartup.bTransducerConnected;
}

void T_STARTUP_vRemoveQuickConfigMenu(void) {
    // Open by this task, or by the menu task itself ("CMNU" 1: quick set-up).
    if (!s_bQuickConfigMenuDisplayed && fetchU32("CMNU", 0) != 1) return;
    // Takes back the menu's keys and layer before the items are removed. Clearing "SRDF" and
    // setting "SQCD" at the end records the set-up as done, so the next start does not offer it
    // again.
    U_KEYBOARD_bUnregisterKeys(M_MENU, kAllKeys);
    U_VIEW_bUnRegisterLayer(QUICK_CONFIGURE_LAYER);
    s_bQuickConfigMenuDisplayed = FALSE;
    viewUpdate();
    U_MENU_bUnregisterQuickMenuItem(Language);
    U_MENU_bUnregisterQuickMenuItem(Water_Type);
    if (g_sStartup.bIceMode) {
        U_MENU_bUnregisterQuickMenuItem(Local_Time_Zone);
        U_MENU_bUnregisterQuickMenuItem(Daylight_Saving_Time);
    }
    U_MENU_bUnregisterQuickMenuItem(Connected_Transducer);
    setU32("SRDF", 0);
    setU32("SQCD", 1);
}

// The callees are lower layers that reach this task through these pointers, so they must be set
// before those tasks run.
void T_STARTUP_vRegisterHooks(void) {
    T_N_PING_vSetTransducerDetectedQuery(T_STARTUP_bIsSonarTransducerDetected);
    T_MENU_vSetQuickSetupClosedHook(T_STARTUP_vRemoveQuickConfigMenu);
    T_KEYBOARD_vSetSplashScreenHooks(T_STARTUP_vRegisterSplashScreen, T_STARTUP_vUnRegisterSplashScreen);
    U_INLINETEST_vSetSplashScreenDraw(T_STARTUP_vDisplaySplashScreen);
}

// Brings the tasks up in the order of their needs: display, view, NVRAM, keyboard, then menu. Each
// wait below lets the next step rely on a task that has registered itself. It leaves the state
// decided but the system not started; the message loop does that.
void T_STARTUP_vInit(void) {
    if (H_DATABASE_bUpdateEverythingU32(FCC("TTAR"), M_STARTUP, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        fatal(__LINE__, "Somebody else registered the Startup Task Mailbox");
    g_sStartup.bTransducerConnected = FALSE;
    // Marks the transducer state as not yet known; decideStartState replaces it with 0 or 1.
    H_DATABASE_bUpdateEverythingU32(FCC("ITXD"), 0xFFFFFFFF, P_NORMAL, D_UNSIGNED32, nullptr, DB_NO_TIMEOUT);
    setU32("ECPM", 0);
    setU32("ELPM", 0);
    setU32("ENPM", 0);
    setU32("SLNG", 0, P_DEFAULT_SETTING);
    setU32("SLNS", 0, P_DEFAULT_SETTING);
    setU32("CCST", STATE_STARTUP);
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_STARTUP, TRUE, FALSE, FALSE);

    G_TRUETYPE_bInit();
    s_pTimer = L_TIMER_Allocate();
    if (!s_pTimer) fatal(__LINE__, "NO TIMER");
    // The 12 s cover the rest of this function too, but an expiry is acted on once T_STARTUP_vMain
    // reaches its loop.
    L_TIMER_Start(s_pTimer, kStartTimerMs, 0, SEMA_TIMER_STARTUP);

    // Read before startTask changes them; a negative answer becomes 0.
    s_displayPriority = (PRIORITY)std::max<S32>(0, L_TASK_GetPriority(DISPTASK));
    s_viewPriority = (PRIORITY)std::max<S32>(0, L_TASK_GetPriority(VIEWTASK));
    startTask(DISPTASK);
    L_SEMA_Wait(SEMA_DISPINIT_COMPLETE);
    startTask(VIEWTASK);
    // A layer cannot be registered before the view task is known, so the splash has to wait for
    // it.
    waitForKey("TVUE");
    registerLayer(T_STARTUP_vDisplaySplashScreen, STARTUP_SPLASH_VIEW_PRIORITY);
    setView(STARTUP_SPLASH_VIEW_PRIORITY);
    startTask(ADCTASK);
    startTask(VIEWKEYTASK);
    startTask(NVRTASK);

    U32 nvr = 0;
    BOOLEAN bValid = FALSE;
    int tries = 0;
    while (!(H_DATABASE_bFetchU32(FCC("TNVR"), &nvr, &bValid) && bValid && nvr != 0)) {
        // Gives the NVRAM task about 5 s, 50 tries 100 ms apart, and then resets the unit, since
        // the model and the settings depend on it.
        if (++tries >= 50) fatal(__LINE__, "STARTUP: Where's tNVRAM");
        usleep(100000);
    }

    nvrVirginSetup();
    readPersonalizationData();

    startTask(KBDTASK);
    waitForKey("TKBD");
    U_KEYBOARD_bRegisterKeys(M_STARTUP, kKeysButPower, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_STARTUP);

    U32 model = 0;
    BOOLEAN bModelValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SMDL"), &model, &bModelValid) || !bModelValid)
        fatal(__LINE__, "Registering for SMDL");
    // Comes before the menus are built, because the language choice asks which model this is.
    MODEL_bRegisterModel(model);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SMDL"), M_STARTUP, TRUE, FALSE, FALSE);
    viewUpdate();
    VERSION_bDetectVersionChange();

    DB_DATA_TYPE age = DB_dbFromU32(0);
    const DB_ATTRIBUTES ageAttr = {D_TIME, Time_of_Operation, 18000};
    H_DATABASE_vReadOrSetDefault(FCC("SAGE"), &age, P_NORMAL, &ageAttr);
    setU32("SAGS", age.u32Val);
    g_sStartup.bIceMode = (BOOLEAN)fetchU32("SICE", 0);
    setU32("SDEN", 1, P_UNOWNED);
    setU32("SSEN", 1, P_UNOWNED);

    startTask(MENUTASK);
    waitForKey("TMNU");
    setupMenuTabs();
    fixLanguage();
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_STARTUP, TRUE, FALSE, FALSE);

    // No "SQCD" key means the unit has not been set up yet, so the factory defaults are restored
    // first.
    if (!exists("SQCD")) {
        setU32("SQCD", 0);
        setU32("SSRD", 1);
        T_KEYBOARD_vRestoreFactoryDefaults();
    }
    if (fetchU32("SRDF", 0)) prepareQuickConfig();

    decideStartState();

    L_TASK_SetPriority(DISPTASK, s_displayPriority);
    L_TASK_SetPriority(VIEWTASK, s_viewPriority);
    viewUpdate();
    // From here on T_STARTUP_vStartSystem may raise the disclaimer.
    g_sStartup.eDisclaimerState = DISCLAIMER_INACTIVE;
}

// Works in two phases. For a normal run, simulation or the waiting state, the first call puts up
// the disclaimer and returns with the system not started; the key or countdown that ends it marks
// it FINISHED and calls again, and that call starts the system. Point of sale, burn-in and
// diagnostics need one call, as does opt_nodisclaimer. Once bSystemStarted is set, further calls
// do not repeat the start.
void T_STARTUP_vStartSystem(void) {
    const U32 ssts = fetchU32("SSTS", 0);
    if (g_sStartup.eDisclaimerState == DISCLAIMER_INACTIVE) {
        if (s_bInMenu) {
            g_sStartup.eState = s_structStartupMenu[g_sStartup.s32MenuLine].state;
            if (ssts == kTransducerIce && g_sStartup.eState == STATE_NORMAL_RUN) acceptIceTransducer();
        }
        const SYSTEM_STATE st = g_sStartup.eState;
        if (!opt_nodisclaimer &&
            (st == STATE_NORMAL_RUN || st == STATE_SIMULATION || st == STATE_PRE_POINT_OF_SALE)) {
            stopTimer();
            registerLayer(T_STARTUP_vDisplayDisclaimer, STARTUP_CHART_DISCLAIMER);
            setView(STARTUP_CHART_DISCLAIMER);
            g_sStartup.eDisclaimerState = DISCLAIMER_ACTIVE;
            if (ssts == kTransducerIce && st == STATE_PRE_POINT_OF_SALE) {
                g_sStartup.nDemoModeCounter = 30;
                startTimer(1000, 1000, SEMA_TIMER_STARTUP);
            }
        }
    }
    if (!g_sStartup.bSystemStarted && g_sStartup.eDisclaimerState != DISCLAIMER_ACTIVE) {
        g_sStartup.bSystemStarted = TRUE;
        stopTimer();
        if (!s_bIceTranducerConnected && ssts == kTransducerIce && g_sStartup.eState == STATE_NORMAL_RUN)
            acceptIceTransducer();
        if (s_bInMenu) g_sStartup.eState = s_structStartupMenu[g_sStartup.s32MenuLine].state;
        setU32("CCST", g_sStartup.eState);
        // Follows the write above, because it reads the state back from "CCST".
        checkDiagnosticMode(false);
        U_KEYBOARD_bUnregisterKeys(M_STARTUP, kAllKeys);
        if (g_sStartup.eState == STATE_DIAGNOSTIC) {
            // KEY_CHANGE asks for releases as well as presses; handleDiagnosticKeys uses the
            // release of the view key.
            U_KEYBOARD_bRegisterKeys(M_STARTUP, kKeysButPower, KEY_CHANGE, FALSE, FALSE, CURSOR_4,
                                     REGISTER_SYSTEM_STATUS);
            setView(DIAGNOSTIC_SELF_TEST);
        }
        resetDefaultConfigAfterMMCUpdate();
        // A restore would hide the system status page again; it waits for the next ordinary start.
        if (fetchU32("SSRD", 0) && g_sStartup.eState != STATE_DIAGNOSTIC) {
            T_KEYBOARD_vRestoreFactoryDefaults();
            setU32("SSRD", 0);
        }
        broadcastRunSystem();
        // The start timer is done, so the same timer now drives handleSweep.
        if (!L_TIMER_Start(s_pTimer, kSweepMs, kSweepMs, SEMA_TIMER_DBPOLL))
            fatal(__LINE__, "Timer Problems");
        g_sStartup.bDisplayFullSplashScreen = FALSE;
        for (LAYER_ID l : {STARTUP_SPLASH_VIEW_PRIORITY, STARTUP_MENU_VIEW_PRIORITY,
                           STARTUP_ICE_MODE_DISCLAIMER, STARTUP_CHART_DISCLAIMER})
            U_VIEW_bUnRegisterLayer(l);
        s_bInMenu = FALSE;
        s_bInIceNote = FALSE;
        const SYSTEM_STATE st = g_sStartup.eState;
        if (st == STATE_NORMAL_RUN || st == STATE_SIMULATION)
            U_MENU_bRegisterMainSelectorMenu(Demonstration, Setup, MENU_DEMO_ENABLED, FCC("SDEN"), 2,
                                             kOffVisible, kOffOnValues, M_BASIC);
    }
    L_TASK_SetPriority(STARTTASK, 100);
}

// Body of the start-up task; it does not return. MAIN_vStartupTaskInitialized comes after
// T_STARTUP_vInit because MAIN_vStart waits for it before going on.
void T_STARTUP_vMain(void) {
    log_me("[%d]%s: LWP ID %ld", __LINE__, "T_STARTUP_vMain", (long)syscall(SYS_gettid));
    T_STARTUP_vInit();
    MAIN_vStartupTaskInitialized();
    // The list ends with 0. SEMA_PERSONAL_DATA is waited for in readPersonalizationData; a signal
    // arriving here is taken and ignored.
    const SEMA waitList[] = {SEMA_MBOX_STARTUP, SEMA_TIMER_DBPOLL, SEMA_TIMER_STARTUP, SEMA_PERSONAL_DATA, 0};
    for (;;) {
        switch (L_SEMA_WaitMultiple(waitList)) {
            case SEMA_MBOX_STARTUP:
                // Empties the mailbox on each wake-up. A message is disposed of right after its
                // handler, so a handler must not keep a pointer into it.
                while (MsgHeader* msg = L_MBOX_Receive(M_STARTUP)) {
                    handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_TIMER_DBPOLL:
                if (!s_bShutdown) handleSweep();
                break;
            case SEMA_TIMER_STARTUP:
                if (s_bShutdown)
                    stopTimer();
                else
                    handleStartTimer();
                break;
            default:
                break;
        }
    }
}
