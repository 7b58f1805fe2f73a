// What the remote's plus, minus, menu and mark keys do in each class of view, and how the change
// is confirmed on screen.
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_services.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_string.h"
#include "history/t_n_history.h"
#include "menu/t_info.h"
#include "menu/t_menu.h"
#include "menu/t_messagebox.h"
#include "menu/u_dialog.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "runtime/model.h"
#include "runtime/u_hook.h"
#include "sensors/t_btremote_internal.h"
#include "sonar/s_sonar_icons.h"
#include "texts/u_text_nmea.h"
#include "texts/u_text_remote.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"
#include "view/t_view.h"
#include "view/u_keyboard.h"

namespace {
U_HOOK<void()> s_NavMark;
U_HOOK<void(U32)> s_NavMarkWaypoint;
U_HOOK<void()> s_NavMarkLiveIce;
}  // namespace

void T_BTREMOTE_vSetMarkHooks(void (*pfnMark)(void), void (*pfnMarkWaypoint)(U32 u32Ignored),
                              void (*pfnMarkLiveIce)(void)) {
    s_NavMark.vSet(pfnMark);
    s_NavMarkWaypoint.vSet(pfnMarkWaypoint);
    s_NavMarkLiveIce.vSet(pfnMarkLiveIce);
}

namespace btr {
// Lets the rest of the btr namespace run the mark action while the hook itself stays private to
// this file.
void vNavMark(void) {
    s_NavMark();
}

// These three are read without RES_BT_REMOTE, so each load stands alone and a change can fall
// between two loads. Code that decides on the view and the pane together should copy them once, as
// T_BTREMOTE_eActiveView does.
std::atomic<S32> s_eCurrentView{0};
std::atomic<S32> s_eActiveSplit{SPLIT_FULL_WINDOW};
std::atomic<bool> s_bInIceMode{false};
}  // namespace btr

namespace {

using btr::TABLE_ID;

// The value shown in a confirmation box.
struct CONF_MSG_BOX {
    // The title doubles as the key of the menu item: the renderer asks for the selection by it,
    // and clearing the confirmation unregisters the item by it. It must therefore be the same
    // MENU_TEXT the item was opened with.
    MENU_TEXT pTitle;
    // Refilled at each drawing of the box; its size is passed on as the limit for the text.
    char cStatement[48];
    const ICON* pTitleIcon;
    int nLines;
    LINEOFTEXT lines[1];
};

// Confirmation state, under RES_BT_REMOTE.
MENU_TEXT s_pMenuString = nullptr;
// Set together with s_pMenuString and reset together with it, so that the item is opened once per
// confirmation.
BOOLEAN s_bMenuActive = FALSE;
MENU_TEXT s_pMessageBoxString = nullptr;
// Heap block owned by this pointer. openConfirmation allocates it, and
// T_BTREMOTE_vClearVisualConfirmation detaches it under the mutex and frees it.
CONF_MSG_BOX* s_pMessageBox = nullptr;

// Must hold the longest list in vRefreshActions, which is TABLE_ICE_2D_MENU with exactly ten
// actions. fill copies without checking this bound, so raise it before adding an eleventh.
constexpr U32 kMaxChoices = 10;
REMOTE_KEY_ACTION s_Tables[btr::TABLE_COUNT][kMaxChoices];
// Zero until vRefreshActions has run, so before that lookup finds no action and the keys do
// nothing.
U32 s_TableCounts[btr::TABLE_COUNT];

// Holds RES_BT_REMOTE for the length of a scope, so the early returns in the functions below
// release it too.
class ConfLock {
public:
    ConfLock() { L_MUTEX_LockWait(RES_BT_REMOTE); }
    ~ConfLock() { L_MUTEX_Unlock(RES_BT_REMOTE); }
    ConfLock(const ConfLock&) = delete;
    ConfLock& operator=(const ConfLock&) = delete;
};

// An unknown language falls back to index 0, which keeps the result usable as an index into the
// text arrays.
int language() {
    const int lang = nCurrentLanguage();
    return lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES ? lang : 0;
}

// An action that steps a stored setting with cursor keys. The key is a literal of four characters
// plus its terminator, hence the array of 5. A non-zero add makes openItem register the item
// itself.
REMOTE_KEY_ACTION setting(MENU_TEXT name, const char (&key)[5], VISUAL_CONFIRMATION_TYPE conf,
                          MENU_TEXT loc = nullptr, U32 add = 0) {
    return {FALSE, nullptr, FCC(key), conf, name, loc, add};
}

// An action that calls a function. It can carry a setting key as well: the recording action passes
// "CSRE" and kind 1, so an Off/On item can be registered for its confirmation while the function
// makes the change.
REMOTE_KEY_ACTION routine(MENU_TEXT name, REMOTE_ACTION_FN fn, VISUAL_CONFIRMATION_TYPE conf,
                          MENU_TEXT loc = nullptr, FOURCHARID key = 0, U32 add = 0) {
    return {TRUE, fn, key, conf, name, loc, add};
}

// Clears the key but keeps the action in its table, so the choices after it keep their numbers.
// Choosing it brings up the "not supported" message in T_BTREMOTE_vKeyMenu.
REMOTE_KEY_ACTION unavailable(REMOTE_KEY_ACTION a) {
    a.fcid = 0;
    return a;
}

// Writes the actions from index 0 and sets the count last. Entries left over from a longer list
// stay in the array but lie beyond the count, where lookup does not reach.
void fill(TABLE_ID t, std::initializer_list<REMOTE_KEY_ACTION> actions) {
    U32 n = 0;
    for (const REMOTE_KEY_ACTION& a : actions) s_Tables[t][n++] = a;
    s_TableCounts[t] = n;
}

// The VK Side setting of the current view and pane.
const char (&vkSideKey())[5] {
    // View 36 has a separate setting for each pane: the left one uses "SSWU" and any other split
    // state "SSWL". The remaining views share "SSWV".
    if (btr::s_eCurrentView == 36) return btr::s_eActiveSplit == SPLIT_LEFT_WINDOW ? "SSWU" : "SSWL";
    return "SSWV";
}

// In composite mode the WK and VK items share one imaging name, and the plain names passed in are
// ignored. CHIRP then picks between the two variants in either case.
MENU_TEXT imagingName(bool composite, bool chirp, MENU_TEXT plain, MENU_TEXT plainChirp) {
    if (composite) return chirp ? Sonar_Imaging_CHIRP_Display_Frequency : Sonar_Imaging_Display_Frequency;
    return chirp ? plainChirp : plain;
}

// Takes over the message. A non-zero result from L_MBOX_Send means it was not queued, so it is
// freed here; callers must not touch it afterwards.
void send(MBOX mbox, GENERIC_MESSAGE* m) {
    if (m && L_MBOX_Send(mbox, &m->msghdr, MSG_PRIORITY_NORMAL, 0) != 0) H_MEMORY_vFree(m);
}

// Without a "TMNU" mailbox the key is dropped, as there is no menu task to step the item.
void sendMenuCursor(KEY_STATE state, CURSOR_POSITION dir) {
    if (!btr::mboxOf("TMNU")) return;
    btr::vSendKey(M_MENU, KEYBIT_CURSOR, state, dir);
}

// ---- confirmation ----

const MENU_TEXT kOffOn[] = {Off, On};
const U32 kValues01[] = {0, 1};
// Values 0 and 1 both read as deploy; only 2 reads as retract. The texts pair by position with
// kValues012.
const MENU_TEXT kDeploy[] = {Remote_Deploy, Remote_Deploy, Remote_Retract};
const U32 kValues012[] = {0, 1, 2};
const MENU_TEXT kLand[] = {Remote_Hidden, Remote_Land, Remote_Land_Water};
const MENU_TEXT kLevels4[] = {Off, Remote_Low, Remote_Med, Remote_High};
const U32 kValues0123[] = {0, 1, 2, 3};
const MENU_TEXT kLevels5[] = {Off, Remote_Low, Remote_Medium, Remote_High_1, Remote_High_2};
const U32 kValuesQuarters[] = {0, 25, 50, 75, 100};
const MENU_TEXT kVisible[] = {Remote_Hidden, Remote_Visible};
const MENU_TEXT kSides[] = {Remote_Left, Remote_Both, Remote_Right};
// Pairs by position with kSides: left is stored as 1, both as 3 and right as 2. Reordering one
// array without the other would swap the settings behind the labels.
const U32 kSideValues[] = {1, 3, 2};
// The stored value for each of the first 12 palette names, by position. The first name stores 5
// and the sixth stores 1, so a position in the list must not be taken for the stored value.
const U32 kPaletteValues[] = {5, 6, 7, 4, 3, 1, 2, 8, 9, 10, 11, 12};
// One row per depth unit, so the limits stay sensible when the unit changes: 360 feet are exactly
// 60 fathoms, while metres use the round figure of 120.
const MENU_LIMITS kRange[] = {
    {U_FEET, 6, 360, 1}, {U_METRES, 2, 120, 1}, {U_FATHOMS, 1, 60, 1}, {U_NONE, 1, 10, 1}};
const MENU_STEP_LEVELS kRangeLevels[] = {
    {U_FEET, 50, 150, 150}, {U_METRES, 15, 45, 45}, {U_FATHOMS, 10, 25, 25}, {U_NONE, 15, 45, 45}};
const MENU_STEP_MULTIPLIER kRangeMultipliers[] = {
    {U_FEET, 1, 5, 10, 10}, {U_METRES, 1, 5, 10, 10}, {U_FATHOMS, 1, 5, 10, 10}, {U_NONE, 1, 5, 10, 10}};
const MENU_LIMITS k1to20[] = {{U_NONE, 1, 20, 1}};
const MENU_LIMITS k1to10[] = {{U_NONE, 1, 10, 1}};

// The texts and values are parallel arrays of count entries. The struct only points to them, so
// they must outlive it.
struct FREQ_LIST {
    const MENU_TEXT* texts;
    const U32* values;
    U32 count;
};

// The image-frequency choices of a transducer; three for the ones with the ZAVN band.
FREQ_LIST frequencyList(U32 transducer, bool chirp, bool vk) {
    // Static because the returned FREQ_LIST points into these arrays after the function has ended.
    static const MENU_TEXT k3[] = {Sonar_Freq_455kHz, Sonar_Freq_800kHz, Sonar_ZAVN};
    static const MENU_TEXT k3Chirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_Freq_800kHz_CHIRP, Sonar_ZAVN_CHIRP};
    static const U32 k3Values[] = {FCC("SSF4"), FCC("SSF5"), FCC("SSF1")};
    static const MENU_TEXT kZ[] = {Sonar_Freq_455kHz, Sonar_ZAVN};
    static const MENU_TEXT kZChirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_ZAVN_CHIRP};
    static const U32 kZValues[] = {FCC("SSF4"), FCC("SSF1")};
    static const MENU_TEXT k2[] = {Sonar_Freq_455kHz, Sonar_Freq_800kHz};
    static const MENU_TEXT k2Chirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_Freq_800kHz_CHIRP};
    static const U32 k2Values[] = {FCC("SSF4"), FCC("SSF5")};
    // The two imaging sonars differ for the same transducer number. Number 28, for example, gives
    // three choices for WK, but for VK it falls through to the two-entry 455/800 kHz list.
    const bool three = vk ? (transducer == 26 || transducer == 31 || transducer == 36 || transducer == 37)
                          : (transducer == 26 || transducer == 28 || transducer == 30 || transducer == 31 ||
                             transducer == 35 || transducer == 36 || transducer == 37);
    if (three) return {chirp ? k3Chirp : k3, k3Values, 3};
    // For WK these two transducers offer ZAVN in place of 800 kHz. For VK the same numbers get the
    // plain 455/800 kHz pair.
    if (!vk && (transducer == 33 || transducer == 34)) return {chirp ? kZChirp : kZ, kZValues, 2};
    return {chirp ? k2Chirp : k2, k2Values, 2};
}

// Opens A's item in the single-centred menu, shown or hidden.
void openItem(const REMOTE_KEY_ACTION& a, BOOLEAN bShow, BOOLEAN bWrap) {
    // Kind 0 means the menu already has the item, and it is found by name within the current view
    // and location. Other kinds are registered on the spot from the lists above.
    if (a.u32AddMenuIndex == 0)
        U_MENU_vActivateSingleCenteredMenu(a.pString, (LAYER_ID)(S32)btr::s_eCurrentView, bShow, bWrap,
                                           a.pLocationMenuString);
    else
        T_BTREMOTE_vAddUnhandledMenu(&a, bShow, bWrap);
}

// Opens the confirmation for an action, or leaves the one on screen alone. The mutex is held
// across the menu calls, which is why it has to come before the menu lock. VISUAL_CONF_NONE passes
// through without effect.
void openConfirmation(const REMOTE_KEY_ACTION& a, BOOLEAN bWrap) {
    ConfLock lock;
    if (a.eConf == VISUAL_CONF_MENU) {
        // A repeated press must not reopen the item; the cursor keys sent afterwards step the one
        // already open. Moving to a different action needs T_BTREMOTE_vClearVisualConfirmation
        // first, or its steps would go to the old item.
        if (s_pMenuString) return;
        s_pMenuString = a.pString;
        if (!s_bMenuActive) openItem(a, TRUE, bWrap);
        s_bMenuActive = TRUE;
    } else if (a.eConf == VISUAL_CONF_MESSAGEBOX) {
        s_pMessageBoxString = a.pString;
        if (s_pMessageBox) return;
        // The item is opened hidden even though the remote draws its own box: the cursor keys need
        // an item to step, and the renderer reads the value back from it.
        openItem(a, FALSE, bWrap);
        // The allocation does not wait, so the mutex is not held while memory is short. Without
        // memory no box is shown.
        auto* box = static_cast<CONF_MSG_BOX*>(H_MEMORY_pvMallocNoWait(sizeof(CONF_MSG_BOX)));
        if (!box) return;
        memset(box, 0, sizeof *box);
        box->pTitle = a.pString;
        // Set before the layer is registered, so the renderer has a box to draw from its first
        // call.
        s_pMessageBox = box;
        U_VIEW_bRegisterLayer(T_BTREMOTE_vRenderMessageBox, INFO_BT_CONF_LAYER, USED_BY_ALL, 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
    }
}

// Opens the item first, because the cursor keys that follow act on the item that is open. Key down
// and key up together make one step; with bWrap set, the step after the last value leads back to
// the first.
void runMenuLike(const REMOTE_KEY_ACTION& a, BOOLEAN bWrap, bool bStartTimer) {
    openConfirmation(a, bWrap);
    if (a.bAction) {
        if (a.pfn) a.pfn();
    } else {
        sendMenuCursor(KEY_DOWN, CURSOR_EAST);
        sendMenuCursor(KEY_UP, CURSOR_EAST);
    }
    if (bStartTimer) btr::vStartTimer(btr::TIMER_CONF);
}

// Returns null for a table or choice out of range, which the key handlers treat as "do nothing".
// The result points into s_Tables, so a later vRefreshActions changes what it refers to.
const REMOTE_KEY_ACTION* lookup(TABLE_ID t, U32 choice) {
    if (t >= btr::TABLE_COUNT || choice >= s_TableCounts[t]) return nullptr;
    return &s_Tables[t][choice];
}

void copyPaletteName(char* out, size_t size, U32 index) {
    // The palette list has 19 names. An index beyond it leaves the caller's text unchanged.
    if (index >= 19) return;
    U_WSTRING_vw_strncpy(out, Remote_Palette_Names[index][language()], (U32)size, FALSE);
}

}  // namespace

namespace btr {

// Rebuilds the action tables from the current ice mode, CHIRP flags, composite mode, 2D
// transducer, view and pane. The entries are copies, so after one of these changes the tables keep
// the old names and keys until this runs again; only the VK side key has a shortcut,
// vSetVKSideSetting.
void vRefreshActions(void) {
    const bool ice = s_bInIceMode;
    const bool composite = T_N_HISTORY_bGetCompositeWKMode();
    const REMOTE_KEY_ACTION a1 = setting(Sonar_TwoD_Sensitivity, "SSS2", VISUAL_CONF_MENU);
    // Same setting as a1 under another name, for the ice and flasher tables. The name matters
    // beyond display, since the menu item is opened and removed by it.
    const REMOTE_KEY_ACTION a1Gain = setting(Sonar_Gain, "SSS2", VISUAL_CONF_MENU);
    const REMOTE_KEY_ACTION a2 = setting(Sonar_Chart_Speed, "SSSP", VISUAL_CONF_MENU, nullptr, 14);
    const REMOTE_KEY_ACTION a3 = setting(Sonar_Surface_Clutter, "SSCL", VISUAL_CONF_MENU);
    const REMOTE_KEY_ACTION a4 = setting(Sonar_Lower_Range, "SSMD", VISUAL_CONF_MENU);
    const REMOTE_KEY_ACTION a5 = setting(Sonar_Noise_Filter, "SSNF", VISUAL_CONF_MENU, Sonar, 8);
    // CHIRP changes the setting as well as the name: "YCFT" with it, "SSSV" without. Using one key
    // for both would step a setting that does not belong to the title shown.
    const REMOTE_KEY_ACTION a6 =
        s_bChirp2D ? setting(Sonar_TwoD_CHIRP_Display_Frequency, "YCFT", VISUAL_CONF_MESSAGEBOX, Sonar)
                   : setting(Sonar_TwoD_Display_Frequency, "SSSV", VISUAL_CONF_MESSAGEBOX, Sonar);
    const REMOTE_KEY_ACTION a7 = setting(Sonar_CHIRP_IR, "SICR", VISUAL_CONF_MESSAGEBOX);
    const REMOTE_KEY_ACTION a8 = setting(Sonar_Cone_Angle, "SICA", VISUAL_CONF_MESSAGEBOX);
    const REMOTE_KEY_ACTION a9 = setting(Sonar_Flasher_Style, "SSRF", VISUAL_CONF_MESSAGEBOX);
    const REMOTE_KEY_ACTION a10 = setting(Sonar_Declutter, "SICS", VISUAL_CONF_MESSAGEBOX);
    const REMOTE_KEY_ACTION a11 = routine(Remote_Sonar_Recording, T_VIEW_vToggleRecordingState,
                                          VISUAL_CONF_MESSAGEBOX, nullptr, FCC("CSRE"), 1);
    const REMOTE_KEY_ACTION a12 = setting(Sonar_RTS_Window, "SSRW", VISUAL_CONF_MESSAGEBOX, Sonar);
    const REMOTE_KEY_ACTION a13 = setting(Sonar_TwoD_Brenlite, "STVG", VISUAL_CONF_MESSAGEBOX, Sonar);
    const REMOTE_KEY_ACTION a14 = setting(Sonar, "SSEN", VISUAL_CONF_MESSAGEBOX, nullptr, 1);
    const REMOTE_KEY_ACTION a15 = setting(Sonar_Sonar_Colors, "SSPL", VISUAL_CONF_MESSAGEBOX);
    const REMOTE_KEY_ACTION a16 = setting(Sonar_Pescal_Plus, "SSFI", VISUAL_CONF_MESSAGEBOX, Sonar);
    const REMOTE_KEY_ACTION a17 = setting(Sonar_WK_Sensitivity, "SDSS", VISUAL_CONF_MENU);
    const REMOTE_KEY_ACTION a18 = setting(Remote_Contrast, "SDSN", VISUAL_CONF_MENU, nullptr, 5);
    const REMOTE_KEY_ACTION a19 = setting(Remote_Sharpness, "SDSL", VISUAL_CONF_MENU, nullptr, 6);
    const REMOTE_KEY_ACTION a20 = setting(
        imagingName(composite, s_bChirpWK, Sonar_WK_Display_Frequency, Sonar_WK_CHIRP_Display_Frequency),
        "SWKF", VISUAL_CONF_MESSAGEBOX, Sonar, 12);
    const REMOTE_KEY_ACTION a21 = setting(Remote_Imaging_Colors, "SDSC", VISUAL_CONF_MESSAGEBOX, nullptr, 11);
    const REMOTE_KEY_ACTION a22 = setting(Sonar_VK_Sensitivity, "SSSS", VISUAL_CONF_MENU);
    const REMOTE_KEY_ACTION a23 = setting(Remote_Contrast, "SSSN", VISUAL_CONF_MENU, nullptr, 5);
    const REMOTE_KEY_ACTION a24 = setting(Remote_Sharpness, "SSSL", VISUAL_CONF_MENU, nullptr, 6);
    const REMOTE_KEY_ACTION a25 = setting(Sonar_VK_Range, "SSSR", VISUAL_CONF_MENU);
    const REMOTE_KEY_ACTION a26 = setting(Remote_Contour_Mode, "SITM", VISUAL_CONF_MESSAGEBOX, nullptr, 7);
    const REMOTE_KEY_ACTION a27 = setting(Sonar_VK_Side, vkSideKey(), VISUAL_CONF_MESSAGEBOX, nullptr, 10);
    const REMOTE_KEY_ACTION a28 = setting(
        imagingName(composite, s_bChirpVK, Sonar_VK_Display_Frequency, Sonar_VK_CHIRP_Display_Frequency),
        "SVKF", VISUAL_CONF_MESSAGEBOX, Sonar, 13);
    const REMOTE_KEY_ACTION a29 = setting(Remote_Imaging_Colors, "SSSC", VISUAL_CONF_MESSAGEBOX, nullptr, 11);
    const REMOTE_KEY_ACTION a30 =
        routine(Remote_Zoom, T_BTREMOTE_vChartZoom, VISUAL_CONF_NONE, Remote_Loc_Chart);
    const REMOTE_KEY_ACTION a31 = setting(Remote_Casting_Rings, "SNCR", VISUAL_CONF_MENU, Nav_Tab);
    const REMOTE_KEY_ACTION a32 =
        setting(Remote_Depth_Colors, "SCDC", VISUAL_CONF_MENU, Remote_Loc_Zvl_Chart);
    const REMOTE_KEY_ACTION a33 =
        setting(Remote_Shallow_Water_Highlight, "SCHZ", VISUAL_CONF_MENU, Remote_Loc_Zvl_Chart);
    const REMOTE_KEY_ACTION a34 =
        setting(Remote_Depth_Highlight, "SCHD", VISUAL_CONF_MENU, Remote_Loc_Zvl_Chart);
    const REMOTE_KEY_ACTION a35 =
        setting(Remote_Vessel_Offset, "SVOS", VISUAL_CONF_MESSAGEBOX, Remote_Loc_Chart, 1);
    const REMOTE_KEY_ACTION a36 =
        setting(Remote_Chart_Orientation, "SCOR", VISUAL_CONF_MESSAGEBOX, Remote_Loc_Chart);
    const REMOTE_KEY_ACTION a37 =
        setting(Remote_Waypoint_Proximity_Flags, "SNWP", VISUAL_CONF_MESSAGEBOX, Nav_Tab, 9);
    const REMOTE_KEY_ACTION a38 =
        setting(Remote_Quarvis, "SQZH", VISUAL_CONF_MESSAGEBOX, Remote_Loc_Zvl_Chart, 9);
    const REMOTE_KEY_ACTION a39 =
        setting(Remote_Quarvis_Record, "CQZL", VISUAL_CONF_MESSAGEBOX, Remote_Loc_Zvl_Chart, 1);
    const REMOTE_KEY_ACTION a40 = setting(Remote_Shaded_Depth, "SCSD", VISUAL_CONF_MENU, Remote_Loc_Chart);
    const REMOTE_KEY_ACTION a41 =
        setting(Remote_Chart_Detail_Level, "SCDL", VISUAL_CONF_MESSAGEBOX, Remote_Loc_Chart);
    // Has no setting key and so no value to read back; the renderer shows a fixed On for this
    // title.
    const REMOTE_KEY_ACTION a42 =
        routine(Remote_Chart_Declutter, T_CHART_vChartDeclutter, VISUAL_CONF_MESSAGEBOX);
    const REMOTE_KEY_ACTION a43 =
        setting(Remote_Chart_Aerial_Overlay, "SPCO", VISUAL_CONF_MESSAGEBOX, Remote_Loc_Premium, 3);
    const REMOTE_KEY_ACTION a44 = routine(Remote_Waypoint, T_BTREMOTE_vWaypoint, VISUAL_CONF_NONE);
    const REMOTE_KEY_ACTION a45 = routine(Remote_Quarvis_Live, T_BTREMOTE_vQuarvis_Live, VISUAL_CONF_NONE);
    const REMOTE_KEY_ACTION a46 = routine(Remote_Power_Off, T_BTREMOTE_vPowerOff, VISUAL_CONF_NONE);
    const REMOTE_KEY_ACTION a47 = routine(Remote_MOB, T_BTREMOTE_vMOB, VISUAL_CONF_NONE);

    // The ice transducer offers CHIRP IR and the cone angle in place of the display frequency.
    const bool iceXdcr = s_u32Transducer2D == 27;
    // Slots 0 to 2 keep their meaning with either kind of transducer. With number 27, choice 0 is
    // unavailable and 1 and 2 work; with others, choice 0 works and 1 and 2 report "not
    // supported".
    const REMOTE_KEY_ACTION ice0 = iceXdcr ? unavailable(a6) : a6;
    const REMOTE_KEY_ACTION ice1 = iceXdcr ? a7 : unavailable(a7);
    const REMOTE_KEY_ACTION ice2 = iceXdcr ? a8 : unavailable(a8);

    // The position in each list is the choice number that u32Choice checks and lookup uses as an
    // index. Inserting or reordering entries therefore changes what an already assigned key does;
    // new actions belong at the end, together with their menu entries.
    fill(TABLE_2D_PLUS_MINUS, {ice ? a1Gain : a1, a2, a3, a4, a5});
    fill(TABLE_2D_MENU, {a6, a11, a12, a13, a14, a15, a16});
    fill(TABLE_ICE_2D_PLUS_MINUS, {a1Gain, a2, a3, a4, a5});
    fill(TABLE_ICE_2D_MENU, {ice0, ice1, ice2, a9, a10, a11, a12, a13, a15, a16});
    fill(TABLE_FLASHER_PLUS_MINUS, {a1Gain, a2, a3, a4, a5});
    fill(TABLE_FLASHER_MENU, {ice0, ice1, ice2, a9, a11, a13, a15});
    fill(TABLE_WK_PLUS_MINUS, {a17, a2, a18, a19, a4, a5});
    fill(TABLE_WK_MENU, {a20, a21, a11, a14});
    fill(TABLE_VK_PLUS_MINUS, {a22, a2, a23, a24, a25, a5});
    fill(TABLE_VK_MENU, {a26, a27, a28, a29, a11, a14});
    fill(TABLE_VORN_PLUS_MINUS, {a30, a31, a32, a33, a34});
    fill(TABLE_VORN_MENU, {a35, a36, a37, a38, a39});
    fill(TABLE_NAV_PLUS_MINUS, {a30, a31, a40});
    fill(TABLE_NAV_MENU, {a41, a42, a36, a43, a37, a38, a39});
    fill(TABLE_MARK_HOLD, {a46, a47, a14});
    fill(TABLE_ICE_MARK, {a44, a45});
    fill(TABLE_ICE_MARK_HOLD, {a46, a44, a45});
}

// For an invalid table the count is set to 0 as well, so a caller that loops over the count does
// not touch the null pointer.
const REMOTE_KEY_ACTION* pTable(TABLE_ID eTable, U32* pu32Count) {
    if (eTable >= TABLE_COUNT) {
        if (pu32Count) *pu32Count = 0;
        return nullptr;
    }
    if (pu32Count) *pu32Count = s_TableCounts[eTable];
    return s_Tables[eTable];
}

// Patches only the VK side key when the view or pane changes, without rebuilding the tables.
void vSetVKSideSetting(void) {
    const FOURCHARID key = FCC(vkSideKey());
    REMOTE_KEY_ACTION& a = s_Tables[TABLE_VK_MENU][1];
    // Slot 1 of the VK menu table holds the side setting once the tables are filled. The name
    // check keeps the key from landing in a different action, or in a table not filled yet.
    if (a.pString == Sonar_VK_Side) a.fcid = key;
}

// Only the 2D class depends on ice mode here. The 360, radar and invalid classes have no table.
TABLE_ID eTableOf(REMOTE_KEY_VIEW eView, bool bPlusMinus) {
    switch (eView) {
        case REMOTE_VIEW_SONAR_2D:
            if (s_bInIceMode) return bPlusMinus ? TABLE_ICE_2D_PLUS_MINUS : TABLE_ICE_2D_MENU;
            return bPlusMinus ? TABLE_2D_PLUS_MINUS : TABLE_2D_MENU;
        case REMOTE_VIEW_SONAR_WK:
            return bPlusMinus ? TABLE_WK_PLUS_MINUS : TABLE_WK_MENU;
        case REMOTE_VIEW_SONAR_VK:
            return bPlusMinus ? TABLE_VK_PLUS_MINUS : TABLE_VK_MENU;
        case REMOTE_VIEW_CHART_NAV:
            return bPlusMinus ? TABLE_NAV_PLUS_MINUS : TABLE_NAV_MENU;
        case REMOTE_VIEW_CHART_VORN:
            return bPlusMinus ? TABLE_VORN_PLUS_MINUS : TABLE_VORN_MENU;
        case REMOTE_VIEW_FLASHER:
            return bPlusMinus ? TABLE_FLASHER_PLUS_MINUS : TABLE_FLASHER_MENU;
        default:
            return TABLE_NONE;
    }
}

// Turns a key column into a choice that fits its table. Column 0 is mark and 7 mark held; 1 and 2
// use the plus/minus table, and the others, held plus and minus included, the menu table.
U32 u32Choice(REMOTE_KEY_VIEW eView, U32 u32Column) {
    TABLE_ID t;
    if (u32Column == 0)
        t = TABLE_ICE_MARK;
    else if (u32Column == 7)
        t = s_bInIceMode ? TABLE_ICE_MARK_HOLD : TABLE_MARK_HOLD;
    else
        t = eTableOf(eView, u32Column == 1 || u32Column == 2);
    const U32 choice = u32KeyDef(eView, u32Column);
    // A stored choice can be too large for the present table. Choice 9 fits the ten actions of the
    // ice 2D menu but not the seven of the normal one, so the default is taken instead. Without a
    // table there is nothing to check against, and the choice goes back as it is.
    if (t >= TABLE_COUNT || choice < s_TableCounts[t]) return choice;
    const U32 fallback = u32DefaultChoice(eView, u32Column);
    log_me("[%d]%s: choice %u of class %d column %u is outside its table, taking %u", __LINE__, __func__,
           choice, (int)eView, u32Column, fallback);
    // The default is checked too, since it may not fit this table either; 0 is the last resort.
    return fallback < s_TableCounts[t] ? fallback : 0;
}

}  // namespace btr

// Maps the view number, and for split views the active pane, to a key class. Adding a view means
// adding it here, or its keys fall into REMOTE_VIEW_INVALID.
REMOTE_KEY_VIEW T_BTREMOTE_eActiveView(void) {
    const S32 view = btr::s_eCurrentView;
    const S32 split = btr::s_eActiveSplit;
    const bool left = split == SPLIT_LEFT_WINDOW, right = split == SPLIT_RIGHT_WINDOW;
    const REMOTE_KEY_VIEW chart = U_CHART_GENERIC_bIsChartTarnmark() || U_CHART_GENERIC_bIsChartVossart()
                                      ? REMOTE_VIEW_CHART_VORN
                                      : REMOTE_VIEW_CHART_NAV;
    // The split cases below give the class as a number: 0 for 2D, 1 for WK, 2 for VK and 3 for
    // 360.
    auto c = [](S32 v) { return (REMOTE_KEY_VIEW)v; };
    switch (view) {
        case 21:
        case 22:
        case 27:
        case 30:
        case 32:
        case 33:
        case 71:
        case 72:
        case 73:
        case 74:
            return REMOTE_VIEW_SONAR_2D;
        case 23:
        case 35:
            return REMOTE_VIEW_SONAR_WK;
        case 24:
        case 36:
        case 38:
            return REMOTE_VIEW_SONAR_VK;
        case 25:
        case 62:
            return REMOTE_VIEW_SONAR_360;
        // Split views test one side only, and the other result also covers a split state that is
        // neither left nor right. View 26 gives WK for the right pane and 2D for everything else.
        case 26:
            return c(right ? 1 : 0);
        case 28:
        case 39:
            return c(left ? 2 : 1);
        case 29:
        case 37:
            return c(right ? 2 : 0);
        case 31:
            return c(right ? 3 : 0);
        case 34:
            return c(left ? 1 : 2);
        case 40:
            return c(left ? 2 : 0);
        case 41:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49:
        case 50:
        case 60:
        case 75:
        case 78:
            return chart;
        case 51:
            // Only the chart pane has key actions in this view; with the other pane active the
            // class is invalid. View 104 is the same with the sides exchanged.
            return left ? chart : REMOTE_VIEW_INVALID;
        case 53:
        case 77:
            return right ? chart : REMOTE_VIEW_SONAR_2D;
        case 54:
            return right ? chart : REMOTE_VIEW_SONAR_WK;
        case 55:
        case 56:
            return right ? chart : REMOTE_VIEW_SONAR_VK;
        case 59:
            return left ? chart : REMOTE_VIEW_SONAR_2D;
        case 61:
            return left ? chart : REMOTE_VIEW_SONAR_VK;
        case 68:
        case 69:
            return left ? REMOTE_VIEW_FLASHER : REMOTE_VIEW_SONAR_2D;
        case 70:
            return REMOTE_VIEW_FLASHER;
        case 76:
            return left ? REMOTE_VIEW_FLASHER : chart;
        case 104:
            return right ? chart : REMOTE_VIEW_INVALID;
        default:
            return REMOTE_VIEW_INVALID;
    }
}

// Registers an item the menu does not have for the current view, under the action's own name and
// key. The kind selects the value list or slider; 0 and unknown kinds register nothing.
void T_BTREMOTE_vAddUnhandledMenu(const REMOTE_KEY_ACTION* pAction, BOOLEAN bDisplayMenu,
                                  BOOLEAN bLoopValues) {
    if (!pAction) return;
    const REMOTE_KEY_ACTION& a = *pAction;
    auto selector = [&](U32 n, const MENU_TEXT* texts, const U32* values) {
        U_MENU_bRegisterSingleCenteredMenuSelectorMenu(a.pString, a.fcid, n, texts, values, bDisplayMenu,
                                                       bLoopValues);
    };
    auto slider = [&](const MENU_LIMITS* limits) {
        U_MENU_bRegisterSingleCenteredMenuSliderMenu(a.pString, a.fcid, limits, nullptr, nullptr, nullptr,
                                                     bDisplayMenu, bLoopValues);
    };
    switch (a.u32AddMenuIndex) {
        case 1:
        case 7:
            return selector(2, kOffOn, kValues01);
        case 2:
            return selector(3, kDeploy, kValues012);
        case 3:
            return selector(3, kLand, kValues012);
        case 4:
            U_MENU_bRegisterSingleCenteredMenuVarStepSliderMenu(
                a.pString, &Sonar_UpperRange_icon, a.fcid, kRange, kRangeLevels, kRangeMultipliers, nullptr,
                nullptr, nullptr, bDisplayMenu, bLoopValues);
            return;
        case 5:
            return slider(k1to20);
        case 6:
            return selector(4, kLevels4, kValues0123);
        case 8:
            return selector(5, kLevels5, kValuesQuarters);
        case 9:
            return selector(2, kVisible, kValues01);
        case 10:
            return selector(3, kSides, kSideValues);
        case 11:
            // Offers only the first 12 of the palette names, to match the 12 entries of
            // kPaletteValues.
            return selector(12, Remote_Palette_Names, kPaletteValues);
        case 12:
        case 13: {
            const bool vk = a.u32AddMenuIndex == 13;
            // The list is chosen when the item is opened, from the transducer and CHIRP state at
            // that moment. An item already open does not follow a later change.
            const FREQ_LIST l = frequencyList(vk ? btr::s_u32TransducerVK : btr::s_u32TransducerWK,
                                              vk ? btr::s_bChirpVK : btr::s_bChirpWK, vk);
            return selector(l.count, l.texts, l.values);
        }
        case 14:
            return slider(k1to10);
        default:
            return;
    }
}

// Runs for both press and release. The press sends the cursor key down and the release sends it
// up, so the menu sees the key held for as long as it is held on the remote.
void T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_STATE eState) {
    const REMOTE_KEY_VIEW cls = T_BTREMOTE_eActiveView();
    // Plus and minus share the choice of column 2, so both always act on the same item and differ
    // only in direction.
    const REMOTE_KEY_ACTION* a = lookup(btr::eTableOf(cls, true), btr::u32Choice(cls, 2));
    if (!a) return;
    // No wrap here: with a key for each direction the value stops at its ends. The call on release
    // finds the confirmation still open and leaves it as it is.
    openConfirmation(*a, FALSE);
    const CURSOR_POSITION dir = btr::eCurrentKey() == REMOTE_KEY_MINUS ? CURSOR_WEST : CURSOR_EAST;
    if (eState == REMOTE_KEY_PRESS) {
        if (a->bAction) {
            if (a->pfn) a->pfn();
            return;
        }
        sendMenuCursor(KEY_DOWN, dir);
        return;
    }
    sendMenuCursor(KEY_UP, dir);
    // Started on release rather than on press, so the time counts from the end of a long hold.
    btr::vStartTimer(btr::TIMER_CONF);
}

void T_BTREMOTE_vKeyMenu(REMOTE_KEY_VIEW eView, U32 u32Choice) {
    const REMOTE_KEY_ACTION* a = lookup(btr::eTableOf(eView, false), u32Choice);
    if (!a) return;
    // bAction is tested first because a routine may have no key at all; the chart declutter action
    // has fcid 0 and still has to run.
    if (!a->bAction && a->fcid == 0) {
        T_MESSAGEBOX_vSetupBasicMessage(Remote_Feature_Not_Supported[language()], 2);
        return;
    }
    // The menu key steps in one direction only, so the value has to wrap or the earlier choices
    // could not be reached again.
    runMenuLike(*a, TRUE, true);
}

// Runs the held-mark choice, from the ice table or the normal one. Single-press mark has its own
// table, TABLE_ICE_MARK, which is not used here.
void T_BTREMOTE_vKeyMark(U32 u32Choice) {
    const REMOTE_KEY_ACTION* a =
        lookup(btr::s_bInIceMode ? btr::TABLE_ICE_MARK_HOLD : btr::TABLE_MARK_HOLD, u32Choice);
    if (!a) return;
    if (!a->bAction && a->fcid == 0) {
        T_MESSAGEBOX_vSetupBasicMessage(Remote_Feature_Not_Supported[language()], 2);
        return;
    }
    // Wrapping is asked for only with "SSEN", the on/off setting for sonar, so that repeated
    // presses toggle it. The timer starts only if a box was requested; power off, MOB and the
    // waypoint actions show nothing that would need clearing.
    runMenuLike(*a, !a->bAction && a->fcid == FCC("SSEN"), a->eConf == VISUAL_CONF_MESSAGEBOX);
}

void T_BTREMOTE_vClearVisualConfirmation(void) {
    // The pairing instructions share layer 272 with the confirmation: they stay while shown.
    const bool bKeepLayer = btr::s_bSyncMessage;
    // The "syncing complete" notice has no menu item and no heap box, so the timer, the layer and
    // the flag are all there is to reset.
    if (btr::s_bSyncComplete) {
        btr::vStopTimer(btr::TIMER_CONF);
        if (!bKeepLayer) U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
        btr::s_bSyncComplete = false;
        return;
    }
    CONF_MSG_BOX* box = nullptr;
    {
        // The scope ends before the block is freed, so the mutex covers only the change of state.
        ConfLock lock;
        btr::vStopTimer(btr::TIMER_CONF);
        if (!bKeepLayer) U_VIEW_bUnRegisterLayer(INFO_BT_CONF_LAYER);
        // The item is taken off the screen first and then unregistered by the name it was opened
        // with. Resetting both variables lets the next key press open a new one.
        if (s_pMenuString) {
            T_MENU_vDoRemoveSingleCenteredMenu();
            U_MENU_bUnregisterSingleCenteredMenu(s_pMenuString);
            s_pMenuString = nullptr;
            s_bMenuActive = FALSE;
        }
        if (s_pMessageBox) {
            T_MENU_vDoRemoveSingleCenteredMenu();
            U_MENU_bUnregisterSingleCenteredMenu(s_pMessageBox->pTitle);
            // Detached under the mutex. The renderer holds the same mutex while it uses the box,
            // so once this scope ends it can no longer reach the block that is about to be freed.
            box = s_pMessageBox;
            s_pMessageBox = nullptr;
            s_pMessageBoxString = nullptr;
        }
    }
    if (box) H_MEMORY_vFree(box);
}

MENU_TEXT T_BTREMOTE_pConfirmationName(void) {
    ConfLock lock;
    if (s_pMenuString) return s_pMenuString;
    return s_pMessageBox ? s_pMessageBox->pTitle : nullptr;
}

// Draws either the sync notice or the value box. The value is read from the hidden menu item at
// each drawing, so the box follows the steps without being told of them.
void T_BTREMOTE_vRenderMessageBox(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const int lang = language();
    // Handled before the mutex is taken, as the notice uses none of the confirmation state.
    if (btr::s_bSyncComplete) {
        U_DIALOG_vDrawDialog(pBitmap, Remote_Syncing_Complete[lang],
                             wide ? wide_size17_font_def_ptr : sans_bold_size17_font_def_ptr, nullptr,
                             nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
        return;
    }
    ConfLock lock;
    CONF_MSG_BOX* box = s_pMessageBox;
    // The confirmation may have been cleared between the request to draw and this call.
    if (!box) return;
    if (box->pTitle == Remote_Chart_Declutter) {
        U_WSTRING_vw_strncpy(box->cStatement, On[lang], sizeof box->cStatement, FALSE);
    } else {
        // Fills in the value's text and returns its index. (U32)-1 means there is no index, and
        // the text then stays as the call left it.
        const U32 index = T_MENU_u32GetSelection(box->pTitle, box->cStatement, sizeof box->cStatement);
        if (index != (U32)-1) {
            // For the colour settings the text is replaced by the palette name in the current
            // language. The imaging colours are limited to 12, the number their selector offers.
            if (box->pTitle == Sonar_Sonar_Colors)
                copyPaletteName(box->cStatement, sizeof box->cStatement, index);
            else if ((box->pTitle == Remote_Imaging_Colors || box->pTitle == Sonar_VK_Colors ||
                      box->pTitle == Remote_360_Color) &&
                     index < 12)
                copyPaletteName(box->cStatement, sizeof box->cStatement, index);
        }
    }
    const FONT_DEF* titleFont = wide ? wide_size19_font_def_ptr : sans_bold_size19_font_def_ptr;
    const FONT_DEF* valueFont = wide ? wide_size44_font_def_ptr : sans_bold_size44_font_def_ptr;
    const char* title = box->pTitle[lang];
    const U32 tw = G_STRING_u32GetWidth(titleFont, title);
    const U32 vw = G_STRING_u32GetWidth(valueFont, box->cStatement);
    // The wider of title and value plus 66 pixels, which leaves 33 on each side of the wider one.
    const U32 width = (tw > vw ? tw : vw) + 66;
    const U32 height = 135;
    const S32 x0 = (S32)T_INFO_u32XOrigin();
    // Centres the box in the part of the 800 x 480 screen to the right of the info area. With x0 =
    // 200 and a width of 300, x is 200 + (800 - 200 - 300) / 2 = 350; y is (480 - 135) / 2 = 172.
    POINT anchor = {x0 + (800 - x0 - (S32)width) / 2, (480 - (S32)height) / 2};
    U_DIALOG_vDrawBorderAndTitle(pBitmap, &anchor, title, JUSTIFICATION_CENTER, width, height, 80, FALSE);
    // The value is centred separately from the title. With a box 300 wide and a value 234 wide it
    // starts 33 pixels in from the left edge.
    POINT value = {anchor.x + ((S32)width - (S32)vw) / 2, anchor.y + 28};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &value, valueFont, box->cStatement);
}

// Sends a complete key tap, down and then up, so that no zoom key is left held. Any key other than
// minus zooms in, which also covers a zoom started from a key without a direction.
void T_BTREMOTE_vChartZoom(void) {
    const U32 key = btr::eCurrentKey() == REMOTE_KEY_MINUS ? KEYBIT_ZOOM_OUT : KEYBIT_ZOOM_IN;
    btr::vSendKey(M_NAV, key, KEY_DOWN, CURSOR_ILLEGAL);
    btr::vSendKey(M_NAV, key, KEY_UP, CURSOR_ILLEGAL);
}

// Only posts the request to the "TKBD" mailbox and returns; the shutdown does not happen on this
// thread. Without the mailbox or memory the key has no effect.
void T_BTREMOTE_vPowerOff(void) {
    const MBOX mbox = btr::mboxOf("TKBD");
    if (!mbox) return;
    auto* m = static_cast<MSG_INITIATE_SHUTDOWN*>(H_MEMORY_pvMallocNoWait(sizeof(MSG_INITIATE_SHUTDOWN)));
    if (!m) return;
    // Zeroes the message first, so fields not set below do not carry old heap contents.
    memset(m, 0, sizeof *m);
    m->Header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
    m->bReset = FALSE;
    m->bPowerOff = TRUE;
    send(mbox, &m->Header);
}

// Does no marking itself: it signals the semaphore, and the thread waiting on it does the work.
void T_BTREMOTE_vMOB(void) {
    L_SEMA_Signal(SEMA_KEYBOARD_LONG_GOTO);
}

// The hook's parameter is ignored by its receiver, so the 0 has no meaning.
void T_BTREMOTE_vWaypoint(void) {
    s_NavMarkWaypoint(0);
}

void T_BTREMOTE_vQuarvis_Live(void) {
    s_NavMarkLiveIce();
}
