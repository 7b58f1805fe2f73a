// The info task: data-box choice lists and their menus, factory box choices, the data-box
// palette and option, and the blink phase.

#include "menu/t_info.h"

#include <atomic>

#include "base/u_fonts.h"
#include "base/u_wstring.h"
#include "graphics/g_color.h"
#include "menu/u_menu.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_timer.h"
#include "runtime/model.h"
#include "runtime/u_hook.h"
#include "runtime/u_reset.h"
#include "texts/u_text_info.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"
#include "view/u_view.h"

// These arrays are const, so it is the extern declarations in the header that make them visible to
// other files. The position in each array is the box number counted from 0.
const FOURCHARID T_INFO_aNavigationSet[5] = {FCC("SC50"), FCC("SC51"), FCC("SC52"), FCC("SC53"), FCC("SC54")};
const FOURCHARID T_INFO_aSonarSet[5] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};
const FOURCHARID T_INFO_aTrackChartSet[5] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};

namespace {

U_HOOK<void()> s_AlarmTimerCheck;

// The boxes the user fills outside navigation, with the same keys as T_INFO_aSonarSet.
// U_INFO_bSelectBox searches these alone and leaves the navigation boxes untouched.
const FOURCHARID kSelectSet[5] = {FCC("SIS1"), FCC("SIS2"), FCC("SIS3"), FCC("SIS4"), FCC("SIS5")};

// Each value in this group stands alone, so atomics suffice without a lock. A reader must not
// expect two of them to change at the same instant.
std::atomic<U32> s_eDataBoxOption{DATA_BOXES_OVERLAY};
std::atomic<U32> s_u32Blink{0};
std::atomic<BOOLEAN> s_bChirpLabel{FALSE};
std::atomic<U32> s_u32Palette{0};
std::atomic<BOOLEAN> s_bInvertedXteBoat{FALSE};
std::atomic<U8> s_u8Alpha{0};

// Task-thread state.
bool s_bRunning = false;
// Tells T_INFO_vUpdateInfoboxChoices whether there are earlier readout items to take out first.
bool s_bMenusRegistered = false;
// Null until the first CMD_ID_RUN_SYSTEM, which keeps a repeated message from starting a second
// timer.
TIMER_INFO* s_pBlinkTimer = nullptr;

// Parallel arrays: titles[i] is shown and values[i] is stored when it is chosen, so both must move
// together. Slots from count upwards hold nothing meaningful.
struct ChoiceList {
    MENU_TEXT titles[T_INFO_MAX_CHOICES];
    U32 values[T_INFO_MAX_CHOICES];
    U32 count;
};
// Held by reference by the menu task, so they live here and are rebuilt in place.
ChoiceList s_BList, s_QList, s_MergedList;

// The arguments of one U_INFO_bDisplayInInfoBox call, kept for replay.
struct Request {
    FOURCHARID entry;
    U32 box;
};
Request s_aRequests[5];
U32 s_u32Requests = 0;

// Each choices array pairs by index with the values array after it, so an entry must be added or
// moved in both.
const MENU_TEXT kDigitsChoices[] = {Info_Small_Tenths, Info_Large_Tenths, Info_No_Tenths};
const U32 kDigitsValues[] = {1, 2, 3};
// Metres must stay first: registerSetupMenus drops it for domestic models by starting both arrays
// one element later.
const MENU_TEXT kDepthChoices[] = {Info_Meters, Info_Feet, Info_Fathoms};
const U32 kDepthValues[] = {U_METRES, U_FEET, U_FATHOMS};
const MENU_TEXT kReadoutChoices[] = {Info_Boxes, Info_Overlay, Off};
const U32 kReadoutValues[] = {DATA_BOXES_ON, DATA_BOXES_OVERLAY, DATA_BOXES_OFF};
const MENU_TEXT kSelectReadouts[] = {Select_Readouts};
const MENU_TEXT kSelectNavReadouts[] = {Select_CNavigating_Readouts};
const MENU_TEXT kReadouts[5] = {Info_Readout_1, Info_Readout_2, Info_Readout_3, Info_Readout_4,
                                Info_Readout_5};

// The result of the fetch is ignored, so a missing key yields the fallback, provided the failed
// fetch leaves v alone.
U32 fetchU32(FOURCHARID fcid, U32 fallback = 0) {
    U32 v = fallback;
    H_DATABASE_bFetchU32(fcid, &v);
    return v;
}

// The result indexes the title arrays directly, so a negative or too large language becomes 0. The
// sign is tested before the cast, which would turn -1 into a huge number.
U32 language() {
    const int lang = nCurrentLanguage();
    return lang >= 0 && (U32)lang < NUMBER_OF_LANGUAGES ? (U32)lang : 0;
}

// Titles that agree in their first ten characters count as equal, even if they differ later.
S32 compareTitles(MENU_TEXT a, MENU_TEXT b, U32 lang) {
    return U_WSTRING_s32w_strncmp(a[lang], b[lang], 10);
}

// Shifts from the end so that no entry is overwritten before it is copied. With count 3 and pos 1,
// slot 2 moves to 3, slot 1 moves to 2, and the new entry takes slot 1. The caller must make sure
// that count is below T_INFO_MAX_CHOICES and pos is not above count.
void insertAt(ChoiceList& list, U32 pos, MENU_TEXT title, U32 value) {
    for (U32 i = list.count; i > pos; i--) {
        list.titles[i] = list.titles[i - 1];
        list.values[i] = list.values[i - 1];
    }
    list.titles[pos] = title;
    list.values[pos] = value;
    list.count++;
}

// The entries of one letter with a title, sorted by title over ten characters; "Off" first in.
U32 vFetchAllBeginningWith(U8 letter, ChoiceList& list, U32 lang) {
    // The value 0 is what the box functions read as an empty box. "Off" is sorted like the others,
    // so titles that compare lower end up in front of it.
    list.titles[0] = Off;
    list.values[0] = 0;
    list.count = 1;
    MULTI_FETCH_CONTROL_STRUCTURE walk = {};
    walk.cMatch = letter;
    // Room is tested before fetching, so insertAt cannot run past the arrays. Once 100 entries are
    // in, the remaining keys are left out.
    while (list.count < T_INFO_MAX_CHOICES && H_DATABASE_bFetchNextBeginningWith(&walk)) {
        // An entry without a title cannot be shown or sorted. The battery entry relies on this: it
        // gets a null title outside ice mode.
        if (!walk.extras.ppcText) continue;
        U32 pos = list.count;
        for (U32 i = 0; i < list.count; i++) {
            // The strict comparison puts a new entry behind those with an equal title, so ties
            // keep the order in which the database returned them.
            if (compareTitles(list.titles[i], walk.extras.ppcText, lang) > 0) {
                pos = i;
                break;
            }
        }
        insertAt(list, pos, walk.extras.ppcText, walk.id);
    }
    return list.count;
}

// The "Q" list with the "B" entries merged in by title; the second "Off" is dropped.
void mergeLists(U32 lang) {
    // Starting from the full "Q" list means that navigation entries keep their places and the "B"
    // entries compete for the room left.
    s_MergedList = s_QList;
    for (U32 b = 0; b < s_BList.count; b++) {
        U32 pos = 0;
        while (pos < s_MergedList.count &&
               compareTitles(s_MergedList.titles[pos], s_BList.titles[b], lang) < 0)
            pos++;
        // A duplicate needs the same title and the same value, as with the two "Off" entries of
        // value 0. Equal titles with different values are both kept.
        if (pos < s_MergedList.count && s_MergedList.values[pos] == s_BList.values[b]) continue;
        // When the list is full, the remaining "B" entries are skipped.
        if (s_MergedList.count >= T_INFO_MAX_CHOICES) continue;
        insertAt(s_MergedList, pos, s_BList.titles[b], s_BList.values[b]);
    }
}

// The level is worked out at registration, from the option known at that moment.
MENU_USER_LEVEL readoutMenuLevel() {
    return s_eDataBoxOption.load() == DATA_BOXES_ON ? M_ADVANCED : M_SUPER_USER;
}

void registerReadoutMenus() {
    U_MENU_bRegisterMainSubMenu(Select_Readouts, Setup, MENU_DIGITAL_READOUTS, kSelectReadouts,
                                kSelectReadouts, nullptr, 1, readoutMenuLevel());
    U_MENU_bRegisterMainSubMenu(Select_CNavigating_Readouts, Setup, MENU_DIGITAL_NAV_READOUTS,
                                kSelectNavReadouts, kSelectNavReadouts, nullptr, 1, readoutMenuLevel());
}

// Maps any stored number to a valid option: 0 and 2 stay as they are, while 1 or an unknown value
// such as 7 becomes DATA_BOXES_OVERLAY.
DATA_BOXES_OPTION optionFrom(U32 v) {
    return v == DATA_BOXES_OFF || v == DATA_BOXES_ON ? (DATA_BOXES_OPTION)v : DATA_BOXES_OVERLAY;
}

// The endless loop keeps the noreturn promise even if the reset call comes back, so the caller
// never continues.
[[noreturn]] void fatal(U32 line, const char* text) {
    ERROR_error("t_info", line, text);
    U_RESET_vReset(FALSE, FALSE);
    for (;;) {
    }
}

void registerSetupMenus() {
    U_MENU_bRegisterMainSelectorMenu(Info_Digits_Format, Setup, MENU_DIGITS_FORMAT, FCC("SFMT"), 3,
                                     kDigitsChoices, kDigitsValues, M_ADVANCED);
    // Domestic models measure depth in feet or fathoms only.
    const bool domestic = MODEL_bDomesticModel();
    U_MENU_bRegisterMainSelectorMenu(Info_Units_Depth, Setup, MENU_UNITS_DEPTH, FCC("SUDP"), domestic ? 2 : 3,
                                     domestic ? kDepthChoices + 1 : kDepthChoices,
                                     domestic ? kDepthValues + 1 : kDepthValues, M_BASIC);
}

// Handles the five keys that T_INFO_vMain registers for. The new value is taken from the message,
// not fetched again.
void handleNewData(const MESSAGE_NEW_DATA* m) {
    const U32 v = m->dbValue.u32Val;
    switch (m->FourCharId) {
        case FCC("SPAL"):
            T_INFO_vLoadPalette(v);
            break;
        case FCC("SDBO"):
            s_eDataBoxOption = optionFrom(v);
            break;
        case FCC("CCLO"):
            s_bChirpLabel = v ? TRUE : FALSE;
            break;
        // The factory boxes differ between the modes, so they are forced over the user's choices.
        // The rebuild follows because the battery entry appears or vanishes with the mode.
        case FCC("SICE"):
            T_INFO_vSetDefaultSettings(TRUE);
            T_INFO_vUpdateInfoboxChoices();
            log_me("[%d]%s: ice mode change done", __LINE__, "T_INFO_vMain");
            break;
        // Titles are sorted in the current language, so a new language needs newly sorted lists as
        // well as another font set.
        case FCC("SLNG"):
            T_INFO_vUpdateInfoboxChoices();
            U_FONTS_vSelectFontSet((S32)v);
            break;
        default:
            break;
    }
}

// The message stays the property of the receive loop, which frees it right after this call, so no
// pointer into it may be kept.
void handleMessage(GENERIC_MESSAGE* msg) {
    switch (msg->Cmd) {
        case CMD_ID_RESET_POS:
            T_INFO_vSetDefaultSettings(TRUE);
            break;
        case CMD_ID_RUN_SYSTEM:
            // A second CMD_ID_RUN_SYSTEM does not register the setup menus again. The timer has
            // its own test, so a start that returned null is tried again with the next such
            // message.
            if (!s_bRunning) {
                registerSetupMenus();
                T_INFO_vUpdateInfoboxChoices();
                s_bRunning = true;
            }
            if (!s_pBlinkTimer) s_pBlinkTimer = L_TIMER_Start(nullptr, 1000, 1000, SEMA_TIMER_INFO);
            break;
        case CMD_ID_NEW_DATA:
            // Until the system runs, changes are dropped, so no handler builds readout menus ahead
            // of the setup menus.
            if (s_bRunning) handleNewData(reinterpret_cast<MESSAGE_NEW_DATA*>(msg));
            break;
        default:
            break;
    }
}

// Runs on each timer tick. Only this function writes the phase, so a separate load and store is
// enough. The view update is signalled after the flip, so a redraw sees the new phase.
void blink() {
    s_AlarmTimerCheck();
    s_u32Blink = s_u32Blink.load() == 0 ? 1 : 0;
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// A box key that names an entry which shows something: a renderer, or a live key that exists.
bool boxCounts(FOURCHARID box) {
    // Follows up to two links. A box holding "BTAW" leads to an entry of type D_FCID whose value
    // is "ITAW", and the box counts if "ITAW" can be fetched. A box set to "Off" holds 0 and does
    // not count.
    U32 entry = 0;
    DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, 0};
    if (!H_DATABASE_bFetchU32(box, &entry, nullptr, &a) || a.DataType != D_FCID || entry == 0) return false;
    DB_DATA_TYPE value;
    DB_ATTRIBUTES e = {D_UNKNOWN, nullptr, 0};
    if (!H_DATABASE_bFetch(entry, &value, nullptr, &e)) return false;
    // A renderer draws the whole box itself, so there is no further key to look up.
    if (e.DataType == D_POINTER) return true;
    return e.DataType == D_FCID && H_DATABASE_bFetch(value.u32Val, nullptr);
}

// Views that keep their full width even when data boxes are on and filled.
bool isViewWithoutColumn(S32 view) {
    static const S32 kViews[] = {USED_BY_NONE,
                                 STARTUP_SPLASH_VIEW_PRIORITY,
                                 STARTUP_MENU_VIEW_PRIORITY,
                                 STARTUP_CHART_DISCLAIMER,
                                 DIAGNOSTIC_A_SCOPE,
                                 PC_CONNECT_VIEW,
                                 INTENTIONAL_BURN_IN_VIEW,
                                 SONAR_2D_PLUS_FLASHER_ICE_PRIORITY,
                                 SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY,
                                 SONAR_FLASHER_ICE_PRIORITY,
                                 CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY,
                                 CAPTURE_REVIEW_VIEW_PRIORITY,
                                 NMEA2K_GAGUE_VIEW,
                                 NMEA2K_ONEENGINE_VIEW,
                                 NMEA2K_ENGINE_VIEW,
                                 NMEA2K_DATA_VIEW};
    for (S32 v : kViews)
        if (v == view) return true;
    return false;
}

// Chosen anew on every call, so starting or ending navigation switches the set without any
// notification.
const FOURCHARID* activeSet() {
    return T_INFO_bNavigating() ? T_INFO_aNavigationSet : T_INFO_aSonarSet;
}

}  // namespace

void T_INFO_vLoadPalette(U32 u32Palette) {
    static const COLOR kBlue[4] = {0x2815, 0x7BFF, 0x8410, 0xFFFF};
    static const COLOR kBlack[4] = {0x0000, 0x5AF5, 0x4208, 0xFFFF};
    static const COLOR kWhite[4] = {0xFFFF, 0xA510, 0x4208, 0x0000};
    // Palette 2 is blue and 3 is black; anything else, including the 0 used when "SPAL" is
    // missing, gets the white table.
    COLOR_vSetColorTableSection(128, 4, u32Palette == 2 ? kBlue : u32Palette == 3 ? kBlack : kWhite);
    s_bInvertedXteBoat = u32Palette == 2 || u32Palette == 3 ? TRUE : FALSE;
    s_u32Palette = u32Palette;
}

// Reads the mode from the database, so "SICE" must already hold its new value when this is called
// after a mode change.
void T_INFO_vSetDefaultSettings(BOOLEAN bForce) {
    struct Default {
        FOURCHARID key;
        FOURCHARID normal, ice;
    };
    // Key, normal entry, ice entry. For example, "SIS3" holds "BPOS" normally and "BBAT" in ice
    // mode, while the navigation boxes are the same in both.
    static const Default kDefaults[] = {
        {FCC("SIS1"), FCC("BDEP"), FCC("BDEP")}, {FCC("SIS2"), FCC("BTMP"), FCC("BTMO")},
        {FCC("SIS3"), FCC("BPOS"), FCC("BBAT")}, {FCC("SIS4"), FCC("BTMO"), FCC("BVLT")},
        {FCC("SIS5"), FCC("BSPD"), FCC("BPOS")}, {FCC("SC50"), FCC("BDEP"), FCC("BDEP")},
        {FCC("SC51"), FCC("BHDG"), FCC("BHDG")}, {FCC("SC52"), FCC("QBRG"), FCC("QBRG")},
        {FCC("SC53"), FCC("QCTD"), FCC("QCTD")}, {FCC("SC54"), FCC("QTSP"), FCC("QTSP")},
    };
    const bool ice = fetchU32(FCC("SICE")) != 0;
    const U32 priority = bForce ? P_NORMAL : P_DEFAULT_SETTING;
    // The D_FCID type matters: the validity checks reject a box of another type, whatever its
    // value.
    for (const Default& d : kDefaults)
        H_DATABASE_bUpdateEverythingU32(d.key, ice ? d.ice : d.normal, priority, D_FCID, nullptr,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SDBO"), DATA_BOXES_OVERLAY, priority, D_FCID, nullptr,
                                    DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SFMT"), 1, priority, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void T_INFO_vUpdateInfoboxChoices(void) {
    // The option menu is registered once, while later calls take out the five readouts of both
    // menus before adding them again with the new lists.
    if (!s_bMenusRegistered) {
        U_MENU_bRegisterMainSelectorMenu(Info_Digital_Readouts, Setup, MENU_READOUTS_OPTION, FCC("SDBO"), 3,
                                         kReadoutChoices, kReadoutValues, M_ADVANCED);
        s_eDataBoxOption = optionFrom(fetchU32(FCC("SDBO"), DATA_BOXES_OVERLAY));
        s_bMenusRegistered = true;
    } else {
        for (MENU_TEXT item : kReadouts) {
            U_MENU_bUnregisterSubMenuItem(Select_Readouts, item);
            U_MENU_bUnregisterSubMenuItem(Select_CNavigating_Readouts, item);
        }
    }
    registerReadoutMenus();

    // The battery entry is offered only in ice mode: its title follows the mode.
    const bool ice = fetchU32(FCC("SICE")) != 0;
    // "BBAT" is an entry that points at the live key "IBAT"; the null title outside ice mode is
    // what keeps it from the choice lists.
    DB_DATA_TYPE battery = DB_dbFromU32(FCC("IBAT"));
    const DB_ATTRIBUTES attributes = {D_FCID, ice ? Info_Battery : nullptr, DB_NO_TIMEOUT};
    H_DATABASE_vReadOrSetDefault(FCC("BBAT"), &battery, P_NORMAL, &attributes);

    const U32 lang = language();
    // Both lists must be complete before mergeLists reads them, and all three use the same
    // language so that their sort orders agree.
    vFetchAllBeginningWith('B', s_BList, lang);
    vFetchAllBeginningWith('Q', s_QList, lang);
    mergeLists(lang);

    // Readout i edits box i of each set. The general menu offers the "B" list, the navigation menu
    // the merged one.
    for (U32 i = 0; i < 5; i++) {
        U_MENU_bRegisterSubMenuSelectorMenu(kReadouts[i], Select_Readouts, nullptr,
                                            (MENU_PRIORITY)(MENU_PRIORITY_0 + i), kSelectSet[i],
                                            s_BList.count, s_BList.titles, s_BList.values, M_BASIC);
        U_MENU_bRegisterSubMenuSelectorMenu(
            kReadouts[i], Select_CNavigating_Readouts, nullptr, (MENU_PRIORITY)(MENU_PRIORITY_0 + i),
            T_INFO_aNavigationSet[i], s_MergedList.count, s_MergedList.titles, s_MergedList.values, M_BASIC);
    }
}

void T_INFO_vSetAlarmTimerCheckHook(void (*pfnCheck)(void)) {
    s_AlarmTimerCheck.vSet(pfnCheck);
}

void T_INFO_vMain(void) {
    // A true result is taken to mean that "TINF" already existed, so a second info task ends in a
    // reset instead of sharing the mailbox.
    if (H_DATABASE_bUpdateEverythingU32(FCC("TINF"), M_INFO, P_NORMAL, D_MAILBOX, nullptr, DB_NO_TIMEOUT))
        fatal(497, "Somebody else registered the Info Task Maibox");
    // Comes before the fetches below, so that on a first start they find factory values.
    T_INFO_vSetDefaultSettings(FALSE);

    H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), M_INFO, TRUE, FALSE, FALSE);
    U32 lang = 0;
    // Without a stored language the font set is left as it is.
    if (H_DATABASE_bFetchU32(FCC("SLNG"), &lang)) U_FONTS_vSelectFontSet((S32)lang);
    s_bChirpLabel = fetchU32(FCC("CCLO")) ? TRUE : FALSE;
    H_DATABASE_bRegisterForDataWithConditions(FCC("CCLO"), M_INFO, TRUE, FALSE, TRUE);
    H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_INFO, TRUE, FALSE, FALSE);
    s_eDataBoxOption = optionFrom(fetchU32(FCC("SDBO"), DATA_BOXES_OVERLAY));
    H_DATABASE_bRegisterForDataWithConditions(FCC("SPAL"), M_INFO, TRUE, FALSE, FALSE);
    T_INFO_vLoadPalette(fetchU32(FCC("SPAL")));
    H_DATABASE_bRegisterForDataWithConditions(FCC("SICE"), M_INFO, TRUE, FALSE, FALSE);
    // The timer value is created before the "BTAW" entry that points at it, so the entry does not
    // name a missing key. Its title puts it in the "B" list.
    H_DATABASE_bUpdateEverythingU32(FCC("ITAW"), 0, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("BTAW"), FCC("ITAW"), P_NORMAL, D_FCID, Info_Timer, DB_NO_TIMEOUT);

    // No count is passed to the wait, so the closing 0 ends the list and must stay last.
    const SEMA waitList[] = {SEMA_MBOX_INFO, SEMA_INFOBOX_UPDATE, SEMA_TIMER_INFO, 0};
    for (;;) {
        switch (L_SEMA_WaitMultiple(waitList)) {
            case SEMA_MBOX_INFO:
                // Empties the mailbox on each wake-up, so several messages behind one signal are
                // all handled. Each is released only after its handler is done.
                while (MsgHeader* msg = L_MBOX_Receive(M_INFO)) {
                    handleMessage(reinterpret_cast<GENERIC_MESSAGE*>(msg));
                    H_MEMORY_vDumpMail(msg);
                }
                break;
            case SEMA_INFOBOX_UPDATE:
                // A signal that comes too early loses nothing, since CMD_ID_RUN_SYSTEM builds the
                // lists from the database anyway.
                if (s_bRunning) T_INFO_vUpdateInfoboxChoices();
                break;
            case SEMA_TIMER_INFO:
                blink();
                break;
            default:
                break;
        }
    }
}

BOOLEAN U_INFO_bSelectBox(FOURCHARID fcidEntry, U32 u32Box) {
    if (u32Box == 0 || u32Box > 5) return FALSE;
    // All five boxes are searched before any is filled, so an entry already shown elsewhere is not
    // placed twice.
    for (FOURCHARID box : kSelectSet)
        if (fetchU32(box) == fcidEntry) return TRUE;
    for (U32 n = 0; n < 5; n++) {
        // With u32Box 4 the indexes run 3, 4, 0, 1, 2, so "SIS4" is tried first and "SIS3" last.
        const FOURCHARID box = kSelectSet[(u32Box - 1 + n) % 5];
        U32 value = 0;
        // Only a box that exists and holds 0 is taken. A box the user has filled is not
        // overwritten, and if none is free the call returns FALSE.
        if (H_DATABASE_bFetchU32(box, &value) && value == 0) {
            H_DATABASE_bUpdateValueU32(box, fcidEntry, P_NORMAL);
            return TRUE;
        }
    }
    return FALSE;
}

BOOLEAN U_INFO_bDisplayInInfoBox(FOURCHARID fcidEntry, U32 u32Box) {
    if (s_u32Requests >= 5) return FALSE;
    // Recorded before placing, so a request that finds no free box now gets another try on replay.
    // A sixth request is refused without trying to place it.
    s_aRequests[s_u32Requests++] = {fcidEntry, u32Box};
    return U_INFO_bSelectBox(fcidEntry, u32Box);
}

// Replays in the original order, so earlier requests get the first pick of free boxes. Entries
// still on display are left where they are.
void U_INFO_vReinitializeInfoBoxes(void) {
    for (U32 i = 0; i < s_u32Requests; i++) U_INFO_bSelectBox(s_aRequests[i].entry, s_aRequests[i].box);
}

BOOLEAN T_INFO_bBlinkState(void) {
    return s_u32Blink.load() == 1 ? TRUE : FALSE;
}

BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid) {
    U32 value = 0;
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(fcid, &value, &bValid) && bValid && value != 0;
}

// Checks one link less than boxCounts: the named entry must exist, but what it points to is not
// examined.
BOOLEAN T_INFO_bFCIDIsValidSelection(FOURCHARID fcidBox) {
    U32 entry = 0;
    DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, 0};
    if (!H_DATABASE_bFetchU32(fcidBox, &entry, nullptr, &a)) return FALSE;
    return a.DataType == D_FCID && entry != 0 && H_DATABASE_bFetch(entry, nullptr);
}

// Boxes count from 0 here, unlike the 1 to 5 of U_INFO_bSelectBox.
BOOLEAN T_INFO_bFCIDIsValidBoxSelection(U32 u32Box) {
    if (u32Box >= 5) return FALSE;
    return T_INFO_bFCIDIsValidSelection(activeSet()[u32Box]);
}

BOOLEAN T_INFO_bNavigating(void) {
    return T_INFO_bFCIDNonZero(FCC("INIP"));
}

U32 T_INFO_u32XOrigin(void) {
    const S32 view = U_VIEW_eCurrentView();
    const bool bigDigits = view == ZAVN_DIGIT_VIEW_PRIORITY || view == ZAVN_DIGIT_ICE_VIEW_PRIORITY;
    // These views reserve their column whatever the data-box option says.
    const bool anyOption = bigDigits || view == DIAGNOSTIC_SELF_TEST || view == DIAGNOSTIC_GPS_CARTOGRAPHY ||
                           view == DIAGNOSTIC_ACCESSORY_CATALOG;
    // The database is asked first and the task's copy is the fallback. In a chart view with "SDBO"
    // at 1 the result is 0; at 2 the boxes decide.
    if (!anyOption && fetchU32(FCC("SDBO"), s_eDataBoxOption.load()) != DATA_BOXES_ON) return 0;
    // Decided before the boxes are examined, so the big-digit views keep their margin even with
    // every box off.
    if (bigDigits) return 300;
    if (isViewWithoutColumn(view)) return 0;
    const FOURCHARID* set = activeSet();
    // One usable box is enough to reserve the whole column.
    for (U32 i = 0; i < 5; i++)
        if (T_INFO_bFCIDIsValidSelection(set[i])) return 160;
    return 0;
}

S32 T_INFO_nBoxWidth_Common(S32 s32Low, S32 s32High, const FOURCHARID* pSet) {
    struct Band {
        S32 low;    // the band reaches the box when s32Low <= low
        S32 high;   // ... and s32High above (or from) this
        bool from;  // true: s32High >= high, else s32High > high
    };
    // Ordered from the top box to the bottom one. Neighbours overlap by a few pixels: a band at
    // 383 meets both the first (above 381) and the second (up to 386).
    static const Band kBands[5] = {
        {482, 381, false}, {386, 285, false}, {290, 190, true}, {194, 93, false}, {98, -2, true}};
    if (!pSet) return 0;
    for (U32 i = 0; i < 5; i++) {
        const Band& b = kBands[i];
        // The low limits fall from row to row, so a band starting above this one also starts above
        // all that follow. For 200 to 300, the first box is not reached, the second and third are
        // tested, and the fourth ends the search because 200 exceeds 194.
        if (s32Low > b.low) return 0;
        const bool reaches = b.from ? s32High >= b.high : s32High > b.high;
        if (reaches && boxCounts(pSet[i])) return 162;
    }
    return 0;
}

S32 T_INFO_nBoxWidth_SonarView(S32 s32Low, S32 s32High) {
    return T_INFO_nBoxWidth_Common(s32Low, s32High,
                                   T_INFO_bNavigating() ? T_INFO_aNavigationSet : T_INFO_aSonarSet);
}

S32 T_INFO_nBoxWidth_TrackChartView(S32 s32Low, S32 s32High) {
    return T_INFO_nBoxWidth_Common(s32Low, s32High,
                                   T_INFO_bNavigating() ? T_INFO_aNavigationSet : T_INFO_aTrackChartSet);
}

// Returns the task's copy, which follows "SDBO" once the change message is handled, whereas
// T_INFO_u32XOrigin asks the database.
DATA_BOXES_OPTION T_INFO_eDataBoxOption(void) {
    return (DATA_BOXES_OPTION)s_eDataBoxOption.load();
}

BOOLEAN T_INFO_bChirpLabelOn(void) {
    return s_bChirpLabel.load();
}

// Changes only when a palette is loaded: true for palettes 2 and 3, the two with a dark background
// table.
BOOLEAN T_INFO_bInvertedCrossTrackBoat(void) {
    return s_bInvertedXteBoat.load();
}

U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) {
    return (U8)(u32AlphaVector & 0xFF);
}

// Callers on different threads may overlap; the last store wins and a reader gets a whole old or
// new value.
void T_INFO_vSetAlpha(U8 u8Alpha) {
    s_u8Alpha = u8Alpha;
}

U8 T_INFO_u8GetAlpha(void) {
    return s_u8Alpha.load();
}
