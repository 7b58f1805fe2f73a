// Chirp configuration: mode selectors, frequency-spectrum sub-menus, the reset of the bands and the
// imaging display-frequency selectors.

#include <atomic>
#include <mutex>
#include <vector>

#include "history/t_n_history.h"
#include "menu/t_menu.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"

namespace {

// The ping task (a transducer enabled) and the history task (the interference rejection, the beam
// selector) both register and tear down the chirp menus. The flag and the menu mails of one
// registration or teardown go out under this lock as one step: a flag claimed first and mailed after
// let a teardown's mails pass a registration's, and the menus stayed while the flag said gone.
// Lock order: this lock, then the menu task's RES_MENU (taken by the menu queries below) and the
// settings database; it is taken with the history task's RES_S_INFO or the switch lock
// (RES_SONAR_SHARE) held, never the other way round. Registration itself is mail, which the menu task
// applies under RES_MENU on its own thread, and no menu callback comes back in here, so nothing
// holding RES_MENU ever waits for this lock.
std::mutex s_menusLock;
// Makes vMenuChirpConfig repeatable: a second enable or a second teardown finds the flag already
// set or cleared and returns without sending menu mail.
BOOLEAN s_bChirpConfigMenuRegistered = FALSE;  // under s_menusLock
// Read by the history task when it sets up its beam selector.
std::atomic<BOOLEAN> s_bChirpMenusRegistered{FALSE};

const MENU_TEXT kOffOn[] = {Off, On};
const U32 kOffOnValues[] = {0, 1};
// The single-entry tables exist because sub-menu registration takes arrays with a count. Each is
// passed with a count of 1.
const MENU_TEXT kChirpConfiguration[] = {Sonar_CHIRP_Configuration};
const MENU_TEXT kSpectrum2D[] = {Sonar_TwoD_CHIRP_Frequency_Spectrum};
const MENU_TEXT kSpectrumImaging[] = {Sonar_Imaging_CHIRP_Frequency_Spectrum};
const MENU_TEXT kSpectrumWK[] = {Sonar_WK_CHIRP_Frequency_Spectrum};
const MENU_TEXT kSpectrumVK[] = {Sonar_VK_CHIRP_Frequency_Spectrum};
const MENU_TEXT kSpectrum360[] = {Sonar_Spectrum_360_CHIRP};

// Limits are in kHz with a step of 1, except the 1200 ranges, which pass MHz and a step of 0.001,
// equal to 1 kHz.
constexpr MENU_LIMITS lim(float lo, float hi, float step = 1.0f) {
    return {U_NONE, lo, hi, step};
}
const MENU_LIMITS k2DLow[] = {lim(40, 60)};
const MENU_LIMITS k2DGenericLow[] = {lim(28, 75)};
const MENU_LIMITS k2DMedium[] = {lim(75, 95)};
const MENU_LIMITS k2DGenericMedium[] = {lim(75, 155)};
const MENU_LIMITS k2DHighWith83[] = {lim(175, 225)};
const MENU_LIMITS k2DHighWith50[] = {lim(180, 220)};
const MENU_LIMITS k2DHighWith455[] = {lim(185, 225)};
const MENU_LIMITS k2DGenericHigh[] = {lim(130, 250)};
const MENU_LIMITS k2DHigh455[] = {lim(440, 490)};
const MENU_LIMITS kIce15[] = {lim(170, 250)};
const MENU_LIMITS kIce21[] = {lim(130, 210)};
const MENU_LIMITS kIce15_21[] = {lim(140, 240)};
const MENU_LIMITS kImaging455[] = {lim(400, 535)};
const MENU_LIMITS kImaging455Super[] = {lim(400, 600)};
const MENU_LIMITS kImaging800[] = {lim(780, 860)};
const MENU_LIMITS kImaging800Super[] = {lim(700, 900)};
// The values stored under the 1200 keys must be floats in MHz, as writeMHzPair writes them. A
// value of 1150 would lie far outside 1.0 to 1.3, while 1.150 fits.
const MENU_LIMITS kImaging1200[] = {lim(1.0f, 1.3f, 0.001f)};
const MENU_LIMITS kImaging1200Super[] = {lim(0.8f, 2.0f, 0.001f)};
const MENU_LIMITS kRotating455[] = {lim(405, 535)};
const MENU_LIMITS kRotating455Super[] = {lim(400, 600)};

// A band is a pair of sliders, one for each end, with a database key and a menu priority for each.
// The limits are left out because the same band gets different ranges depending on the transducer
// and the user level.
struct BAND {
    MENU_TEXT start, end;
    FOURCHARID startKey, endKey;
    MENU_PRIORITY startPrio, endPrio;
};

const BAND kLow = {Sonar_Low_Start_Frequency, Sonar_Low_End_Frequency, FCC("SCLL"), FCC("SCLU"),
                   MENU_CHIRP_LOW_FREQ_LOW,   MENU_CHIRP_LOW_FREQ_HIGH};
const BAND kMedium = {Sonar_Medium_Start_Frequency, Sonar_Medium_End_Frequency, FCC("SCML"), FCC("SCMU"),
                      MENU_CHIRP_MED_FREQ_LOW,      MENU_CHIRP_MED_FREQ_HIGH};
const BAND kHigh = {Sonar_High_Start_Frequency, Sonar_High_End_Frequency, FCC("SCHL"), FCC("SCHU"),
                    MENU_CHIRP_HIGH_FREQ_LOW,   MENU_CHIRP_HIGH_FREQ_HIGH};
const BAND kHigh455 = {Sonar_High455_Start_Frequency, Sonar_High455_End_Frequency,  FCC("SCTL"), FCC("SCTU"),
                       MENU_CHIRP_455_HIGH_FREQ_LOW,  MENU_CHIRP_455_HIGH_FREQ_HIGH};
const BAND kCone15 = {Sonar_Ice15_Start_Frequency, Sonar_Ice15_End_Frequency,  FCC("SCF1"), FCC("SCF2"),
                      MENU_CHIRP_ICE_15_FREQ_LOW,  MENU_CHIRP_ICE_15_FREQ_HIGH};
const BAND kCone21 = {Sonar_Ice21_Start_Frequency, Sonar_Ice21_End_Frequency,  FCC("SCF3"), FCC("SCF4"),
                      MENU_CHIRP_ICE_21_FREQ_LOW,  MENU_CHIRP_ICE_21_FREQ_HIGH};
const BAND kCone15_21 = {
    Sonar_Ice15_21_Start_Frequency, Sonar_Ice15_21_End_Frequency,  FCC("SCF5"), FCC("SCF6"),
    MENU_CHIRP_ICE_15_21_FREQ_LOW,  MENU_CHIRP_ICE_15_21_FREQ_HIGH};
// Uses the same keys and priorities as kCone15_21 under other names, so both edit one stored pair.
// They belong to different transducers and are not registered together.
const BAND kFull = {Sonar_Full_Start_Frequency,    Sonar_Full_End_Frequency,      FCC("SCF5"), FCC("SCF6"),
                    MENU_CHIRP_ICE_15_21_FREQ_LOW, MENU_CHIRP_ICE_15_21_FREQ_HIGH};

const BAND kWK455 = {Sonar_WK455_Start_Frequency,  Sonar_WK455_End_Frequency,    FCC("SC4L"), FCC("SC4U"),
                     MENU_CHIRP_IMAG_455_FREQ_LOW, MENU_CHIRP_IMAG_455_FREQ_HIGH};
const BAND kWK800 = {Sonar_WK800_Start_Frequency,  Sonar_WK800_End_Frequency,    FCC("SC8L"), FCC("SC8U"),
                     MENU_CHIRP_IMAG_800_FREQ_LOW, MENU_CHIRP_IMAG_800_FREQ_HIGH};
const BAND kWK1200 = {Sonar_WKZAVN_Start_Frequency,  Sonar_WKZAVN_End_Frequency,    FCC("SC1L"), FCC("SC1U"),
                      MENU_CHIRP_IMAG_1200_FREQ_LOW, MENU_CHIRP_IMAG_1200_FREQ_HIGH};
// Has the keys of kVK455, as kImg800 has those of kVK800. Moving between the composite and the
// separate spectrum changes the labels but keeps the frequencies.
const BAND kImg455 = {
    Sonar_Imaging455_Start_Frequency, Sonar_Imaging455_End_Frequency, FCC("SCEL"), FCC("SCEU"),
    MENU_CHIRP_IMAG_455_FREQ_LOW,     MENU_CHIRP_IMAG_455_FREQ_HIGH};
const BAND kImg800 = {
    Sonar_Imaging800_Start_Frequency, Sonar_Imaging800_End_Frequency, FCC("SCFL"), FCC("SCFU"),
    MENU_CHIRP_IMAG_800_FREQ_LOW,     MENU_CHIRP_IMAG_800_FREQ_HIGH};
const BAND kVK455 = {Sonar_VK455_Start_Frequency,  Sonar_VK455_End_Frequency,    FCC("SCEL"), FCC("SCEU"),
                     MENU_CHIRP_IMAG_455_FREQ_LOW, MENU_CHIRP_IMAG_455_FREQ_HIGH};
const BAND kVK800 = {Sonar_VK800_Start_Frequency,  Sonar_VK800_End_Frequency,    FCC("SCFL"), FCC("SCFU"),
                     MENU_CHIRP_IMAG_800_FREQ_LOW, MENU_CHIRP_IMAG_800_FREQ_HIGH};
const BAND kVK1200 = {Sonar_VKZAVN_Start_Frequency,  Sonar_VKZAVN_End_Frequency,    FCC("SCAL"), FCC("SCAU"),
                      MENU_CHIRP_IMAG_1200_FREQ_LOW, MENU_CHIRP_IMAG_1200_FREQ_HIGH};
const BAND kR455 = {Sonar_R360_455_Start_Frequency, Sonar_R360_455_End_Frequency, FCC("SM4L"), FCC("SM4U"),
                    MENU_CHIRP_IMAG_455_FREQ_LOW,   MENU_CHIRP_IMAG_455_FREQ_HIGH};
const BAND kR1200 = {Sonar_R360ZAVN_Start_Frequency, Sonar_R360ZAVN_End_Frequency,  FCC("SM1L"), FCC("SM1U"),
                     MENU_CHIRP_IMAG_1200_FREQ_LOW,  MENU_CHIRP_IMAG_1200_FREQ_HIGH};

// The imaging selectors store these four-character codes themselves rather than small indexes, so
// the values tables below hold codes.
const U32 SSF4 = FCC("SSF4"), SSF5 = FCC("SSF5"), SSF3 = FCC("SSF3"), SSF1 = FCC("SSF1");
const MENU_TEXT k455_262[] = {Sonar_Freq_455kHz, Sonar_Freq_262kHz};
// The plain and chirp texts share one values table, so a stored choice stays valid when chirp is
// switched and only its label changes.
const MENU_TEXT k455_262Chirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_Freq_262kHz_CHIRP};
const U32 k455_262Values[] = {SSF4, SSF3};
const MENU_TEXT k455_800[] = {Sonar_Freq_455kHz, Sonar_Freq_800kHz};
const MENU_TEXT k455_800Chirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_Freq_800kHz_CHIRP};
const U32 k455_800Values[] = {SSF4, SSF5};
const MENU_TEXT k455_800_1200[] = {Sonar_Freq_455kHz, Sonar_Freq_800kHz, Sonar_ZAVN};
const MENU_TEXT k455_800_1200Chirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_Freq_800kHz_CHIRP, Sonar_ZAVN_CHIRP};
const U32 k455_800_1200Values[] = {SSF4, SSF5, SSF1};
const MENU_TEXT k455_1200[] = {Sonar_Freq_455kHz, Sonar_ZAVN};
const MENU_TEXT k455_1200Chirp[] = {Sonar_Freq_455kHz_CHIRP, Sonar_ZAVN_CHIRP};
const U32 k455_1200Values[] = {SSF4, SSF1};

// Falls back to 15 when the fetch fails or the value is marked invalid. Since 15 is in the WK list
// of imagingChirpSelect, an unknown transducer is still offered that mode switch if the capability
// is on.
U32 currentTransducer() {
    U32 v = 15;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SSTS"), &v, &bValid) || !bValid) return 15;
    return v;
}

bool playback() {
    return S_MENU_u32State() == STATE_PLAYBACK;
}

// Closes the menus when the spectrum about to change is the one open.
void rebuildGuard(MENU_TEXT spectrum, MENU_TEXT other, const char* func) {
    // Has to run before the items are removed, while the open menu still has its title. Only the
    // first sub-menu level is checked; other open menus are left alone. A null other means there
    // is just one title to compare.
    const U32 open = S_MENU_u32Get(FCC("CMNU"));
    if (open != MAIN_SUB_MENU_1) return;
    const MENU_TEXT title = T_MENU_aGetActiveMenuTitle();
    if (title == spectrum || (other && title == other)) {
        log_me("[%d]%s: u32CurrentMenu %d, clear menu", __LINE__, func, (int)open);
        U_MENU_vClearMenus();
    }
}

// Items are found by parent and name alone, so the limits used at registration are not needed
// here.
void removeBand(MENU_TEXT sub, const BAND& b) {
    U_MENU_bUnregisterSubMenuItem(sub, b.start);
    U_MENU_bUnregisterSubMenuItem(sub, b.end);
}

// Both ends receive the same limits, so each slider can travel over the whole range of the band.
void registerBand(MENU_TEXT sub, const BAND& b, const MENU_LIMITS* limits, MENU_USER_LEVEL level) {
    U_MENU_bRegisterSubMenuSliderMenu(b.start, sub, nullptr, b.startPrio, b.startKey, limits, nullptr,
                                      nullptr, nullptr, level);
    U_MENU_bRegisterSubMenuSliderMenu(b.end, sub, nullptr, b.endPrio, b.endKey, limits, nullptr, nullptr,
                                      nullptr, level);
}

// The spectrum hangs under the chirp configuration menu, and its first text is both its own name
// and its only entry. It has to be registered before the bands that name it as parent.
void registerSpectrum(const MENU_TEXT* names, MENU_PRIORITY prio) {
    U_MENU_bRegisterSubMenuSubMenu(names[0], Sonar_CHIRP_Configuration, nullptr, prio, names, names, nullptr,
                                   1, M_ADVANCED);
}

// Empties the sub-menu before removing it. Nothing records which bands were registered, so callers
// pass each one that could be present; a band added to a registration must be added to the
// matching removal list too.
void removeSpectrum(const MENU_TEXT* names, std::initializer_list<const BAND*> bands) {
    for (const BAND* b : bands) removeBand(names[0], *b);
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, names[0]);
}

// The imaging spectrum can also hold the 1200 kHz side pair (composite mode with transducer 34).
void removeImagingSpectrum() {
    removeSpectrum(kSpectrumImaging, {&kImg455, &kImg800, &kVK1200});
}
void removeWKSpectrum() {
    removeSpectrum(kSpectrumWK, {&kWK455, &kWK800, &kWK1200});
}
void removeVKSpectrum() {
    removeSpectrum(kSpectrumVK, {&kVK455, &kVK800, &kVK1200});
}

// Offers one imaging mode switch for the stored transducer. The three possible names are removed
// first, as an earlier transducer may have used another one. This happens during playback too, so
// the switch disappears there and is not put back until a later call.
void imagingChirpSelect(BOOLEAN bEnable) {
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_Imaging_CHIRP_Mode);
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_WK_CHIRP_Mode);
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_VK_CHIRP_Mode);
    const bool bCapable = S_MENU_bOn(FCC("SCIC"));
    if (playback()) return;
    const U32 t = currentTransducer();
    if (!bEnable || !bCapable) return;
    // Stays null for transducers in neither list, 29 for example, and then no switch is
    // registered. Both names edit SCIE, so the choice carries over between them.
    MENU_TEXT name = nullptr;
    if (S_MENU_bIn(t, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37}))
        name = Sonar_WK_CHIRP_Mode;
    else if (S_MENU_bIn(t, {5, 9, 10, 16, 25, 34, 38}))
        name = Sonar_Imaging_CHIRP_Mode;
    if (name)
        U_MENU_bRegisterSubMenuSelectorMenu(name, Sonar_CHIRP_Configuration, nullptr,
                                            MENU_SONAR_CHIRP_WK_IMAGING_MODE, FCC("SCIE"), 2, kOffOn,
                                            kOffOnValues, M_ADVANCED);
}

void writeKHz(FOURCHARID key, U32 v) {
    H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_FREQUENCY, nullptr, DB_NO_TIMEOUT);
}
void writePair(FOURCHARID lo, FOURCHARID hi, U32 a, U32 b) {
    writeKHz(lo, a);
    writeKHz(hi, b);
}
// Separate from writePair because these keys hold floats with the MHz data type, not whole kHz.
void writeMHzPair(FOURCHARID lo, FOURCHARID hi, float a, float b) {
    H_DATABASE_bUpdateEverythingFloat(lo, a, P_NORMAL, D_FREQUENCY_MHZ, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(hi, b, P_NORMAL, D_FREQUENCY_MHZ, nullptr, DB_NO_TIMEOUT);
}

void frequencyItem(MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key, U32 n, const MENU_TEXT* texts,
                   const U32* values) {
    U_MENU_bRegisterMainSelectorMenu(name, Sonar, prio, key, n, texts, values, M_BASIC);
}

}  // namespace

// Reads the atomic without s_menusLock, so it can be called whether or not the caller holds that
// lock.
BOOLEAN S_TRANSDUCER_bChirpMenusRegistered(void) {
    return s_bChirpMenusRegistered;
}

// Builds or tears down the chirp configuration menu as one step under the lock. An enabling call
// can also end in teardown: if interference rejection is active or no capability is left, control
// passes to the lower half as if bEnable were FALSE.
void vMenuChirpConfig(BOOLEAN bEnable) {
    std::lock_guard<std::mutex> lock(s_menusLock);
    const BOOLEAN b2D = S_MENU_bOn(FCC("SCHC"));
    const BOOLEAN bVK = S_MENU_bOn(FCC("SCJC"));
    // In composite mode the WK capability is taken from the VK flag instead of its own.
    const BOOLEAN bWK = T_N_HISTORY_bGetCompositeWKMode() ? bVK : S_MENU_bOn(FCC("SCIC"));
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    const U32 rotating = S_MENU_u32Get(FCC("SSMS"));
    log_me("[%d]%s: bChirpCapable2D %d, bChirpCapableWK %d, bChirpCapableVK %d\n", __LINE__, __func__,
           (int)b2D, (int)bWK, (int)bVK);
    if (bEnable && S_TRANSDUCER_u32InterferenceRejection() == 0 && (b2D || bWK || bVK)) {
        if (s_bChirpConfigMenuRegistered) return;
        s_bChirpConfigMenuRegistered = TRUE;
        log_me("[%d]%s: setup config config menu\n", __LINE__, __func__);
        // The parent menu goes first, since the items registered next name it as their parent. The
        // spectrum updates called here run with s_menusLock held and must not take it themselves,
        // because std::mutex is not recursive. The 2D spectrum is not built here; vMenuChirpSelect
        // triggers it.
        U_MENU_bRegisterMainSubMenu(Sonar_CHIRP_Configuration, Setup, MENU_CHIRP_CONFIG, kChirpConfiguration,
                                    kChirpConfiguration, nullptr, 1, M_ADVANCED);
        S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(t);
        S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(t);
        S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(rotating);
        U_MENU_bRegisterSubMenuActionMenu(Sonar_Local_CHIRP_Configuration_Reset, Sonar_CHIRP_Configuration,
                                          nullptr, MENU_LOCAL_CHIRP_CONFIG_RESET,
                                          S_TRANSDUCER_vChirpConfigReset, FALSE, M_ADVANCED);
        return;
    }
    if (!s_bChirpConfigMenuRegistered) return;
    s_bChirpConfigMenuRegistered = FALSE;
    log_me("[%d]%s: tear down config config menu", __LINE__, __func__);
    // The open menu is closed while its title can still be compared, before its items go.
    if (S_MENU_u32Get(FCC("CMNU")) != NO_MENU && T_MENU_aGetActiveMenuTitle() == Sonar_CHIRP_Configuration)
        U_MENU_vClearMenus();
    // Children are unregistered before the configuration menu that holds them, which comes last.
    // Both imaging variants are removed because the composite mode may have changed since
    // registration.
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_Imaging_CHIRP_Mode);
    removeSpectrum(kSpectrum2D,
                   {&kLow, &kMedium, &kHigh, &kHigh455, &kCone15, &kCone21, &kCone15_21, &kFull});
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_WK_CHIRP_Mode);
    removeImagingSpectrum();
    removeWKSpectrum();
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_VK_CHIRP_Mode);
    removeVKSpectrum();
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_Local_CHIRP_Configuration_Reset);
    U_MENU_bUnregisterMainMenuItem(Sonar_CHIRP_Configuration, Setup);
}

void S_TRANSDUCER_vUpdateChirpConfigMenu(void) {
    log_me("[%d]%s: call vMenuChirpConfig(%d)", __LINE__, __func__, 1);
    vMenuChirpConfig(TRUE);
}

void vMenuChirpSelect(BOOLEAN bEnable) {
    std::lock_guard<std::mutex> lock(s_menusLock);
    // Playback leaves both the menus and the flag as they were, so the flag keeps describing what
    // is registered.
    if (playback()) return;
    U_MENU_bUnregisterSubMenuItem(Sonar_CHIRP_Configuration, Sonar_TwoD_CHIRP_Mode);
    // The capability is read again under the lock, so an enabling call made just before the
    // capability was lost ends as a removal.
    const bool bRegister = bEnable && S_MENU_bOn(FCC("SCHC"));
    if (bRegister)
        U_MENU_bRegisterSubMenuSelectorMenu(Sonar_TwoD_CHIRP_Mode, Sonar_CHIRP_Configuration, nullptr,
                                            MENU_SONAR_CHIRP_MODE, FCC("SCFE"), 2, kOffOn, kOffOnValues,
                                            M_ADVANCED);
    // The flag follows the result, not the request: enabling without the capability stores FALSE.
    s_bChirpMenusRegistered = bRegister ? TRUE : FALSE;
    log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpFreqMenu", __LINE__, __func__);
    // Runs for enabling and disabling alike, with the lock held, so
    // S_TRANSDUCER_vUpdateChirpFreqMenu must not take it.
    S_TRANSDUCER_vUpdateChirpFreqMenu();
}

void vMenuImagingChirpSelect(BOOLEAN bEnable) {
    imagingChirpSelect(bEnable);
}

// During playback the updates only remove the spectrum menus, so they have to be run again
// afterwards. Each update reads the state itself, so the state must already have left playback
// when this is called.
void S_TRANSDUCER_vUpdateFreqMenusAfterPlayback(void) {
    // A failed fetch gives 0, which is in none of the transducer lists, so that update removes its
    // spectrum and registers nothing.
    const auto transducer = [](FOURCHARID key) {
        U32 v = 0;
        return H_DATABASE_bFetchU32(key, &v) ? v : 0;
    };
    S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(transducer(FCC("YST2")));
    S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(transducer(FCC("YST3")));
    S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(transducer(FCC("YST4")));
    S_TRANSDUCER_vUpdateChirpFreqMenu();
}

void S_TRANSDUCER_vUpdateChirpFreqMenu(void) {
    // The steps are to close the spectrum if it is open, remove it with all its possible bands,
    // and then rebuild it if chirp is on and there is no playback. On an early return it stays
    // removed.
    rebuildGuard(Sonar_TwoD_CHIRP_Frequency_Spectrum, nullptr, __func__);
    removeSpectrum(kSpectrum2D,
                   {&kLow, &kMedium, &kHigh, &kHigh455, &kCone15, &kCone21, &kCone15_21, &kFull});
    if (!S_MENU_bOn(FCC("SCFE")) || playback()) return;
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    log_me("[%d]%s: u32CurrentTransducer %d\n", __LINE__, __func__, (int)t);
    // Joins a band to the range it has for this transducer, which is why BAND holds no limits.
    struct ROW {
        const BAND* band;
        const MENU_LIMITS* limits;
    };
    // The id lists do not overlap, so the order of the tests does not matter. The same band gets
    // its range from its partner: high is 175 to 225 beside medium for transducer 17, 180 to 220
    // beside low for 18, and 185 to 225 beside high 455 for 15. Transducers 19 to 24 use the wider
    // generic ranges.
    const std::vector<ROW> rows = [t]() -> std::vector<ROW> {
        if (S_MENU_bIn(t, {1, 2, 9, 10, 11, 17, 26})) return {{&kMedium, k2DMedium}, {&kHigh, k2DHighWith83}};
        if (S_MENU_bIn(t, {4, 5, 8, 18, 25})) return {{&kLow, k2DLow}, {&kHigh, k2DHighWith50}};
        if (t == 15) return {{&kHigh, k2DHighWith455}, {&kHigh455, k2DHigh455}};
        if (t == 19) return {{&kLow, k2DGenericLow}};
        if (t == 20) return {{&kMedium, k2DGenericMedium}};
        if (t == 21) return {{&kHigh, k2DGenericHigh}};
        if (t == 22) return {{&kLow, k2DGenericLow}, {&kHigh, k2DGenericHigh}};
        if (t == 23) return {{&kLow, k2DGenericLow}, {&kMedium, k2DGenericMedium}};
        if (t == 24) return {{&kMedium, k2DGenericMedium}, {&kHigh, k2DGenericHigh}};
        if (t == 27) return {{&kCone15, kIce15}, {&kCone21, kIce21}, {&kCone15_21, kIce15_21}};
        // A single band stands for the whole spectrum here, with the 140 to 240 range of the
        // combined cone.
        if (S_MENU_bIn(t, {28, 29, 30, 31, 33, 34, 35, 36, 37})) return {{&kFull, kIce15_21}};
        return {};
    }();
    if (rows.empty()) return;  // the sub-menu would be empty: it stays removed
    registerSpectrum(kSpectrum2D, MENU_CHIRP_FREQ_SELECT);
    for (const ROW& r : rows) registerBand(Sonar_TwoD_CHIRP_Frequency_Spectrum, *r.band, r.limits, M_BASIC);
}

void S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(U32 u32Transducer) {
    const bool bSuper = S_MENU_bSuperUser();
    // Both the imaging and the WK spectrum are removed below, but only an open WK spectrum closes
    // the menus here.
    rebuildGuard(Sonar_WK_CHIRP_Frequency_Spectrum, nullptr, __func__);
    const U32 state = S_MENU_u32State();
    const bool bCapable = S_MENU_bOn(FCC("SCIC"));
    const bool bMode = S_MENU_bOn(FCC("SCIE"));
    removeImagingSpectrum();
    removeWKSpectrum();
    // The mode switch is refreshed before the mode is tested. Otherwise turning the mode off would
    // lead to the early return and leave no switch to turn it on again. It follows the stored
    // transducer, not the argument.
    imagingChirpSelect(TRUE);
    const U32 t = u32Transducer;
    // The capability, the mode and a listed transducer are all required, and playback rules the
    // spectrum out. The argument can be an id outside the list, such as 0 or 10, and then the
    // spectrum just stays removed.
    if (!(bCapable && bMode && state != STATE_PLAYBACK &&
          S_MENU_bIn(t, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37}))) {
        log_me("[%d]%s: return here bChirpCapable %d bChirpMode %d eState %d", __LINE__, __func__,
               (int)bCapable, (int)bMode, (int)state);
        return;
    }
    registerSpectrum(kSpectrumWK, MENU_CHIRP_WK_IMAG_FREQ_SELECT);
    registerBand(Sonar_WK_CHIRP_Frequency_Spectrum, kWK455, bSuper ? kImaging455Super : kImaging455,
                 M_ADVANCED);
    // Transducer 33 skips the 800 band and 15, 17 and 18 skip the 1200 band. So 17 gets 455 and
    // 800, 33 gets 455 and 1200, and 28 gets all three.
    if (t != 33)
        registerBand(Sonar_WK_CHIRP_Frequency_Spectrum, kWK800, bSuper ? kImaging800Super : kImaging800,
                     M_ADVANCED);
    if (S_MENU_bIn(t, {26, 28, 30, 31, 33, 35, 36, 37}))
        registerBand(Sonar_WK_CHIRP_Frequency_Spectrum, kWK1200, bSuper ? kImaging1200Super : kImaging1200,
                     M_ADVANCED);
}

void S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(U32 u32Transducer) {
    const bool bComposite = T_N_HISTORY_bGetCompositeWKMode();
    const bool bSuper = S_MENU_bSuperUser();
    // Two titles are checked because the bands sit in the imaging spectrum in composite mode and
    // in the VK spectrum otherwise. The mode may have changed since the last build, so both are
    // also removed.
    rebuildGuard(Sonar_VK_CHIRP_Frequency_Spectrum, Sonar_Imaging_CHIRP_Frequency_Spectrum, __func__);
    removeImagingSpectrum();
    removeVKSpectrum();
    const U32 state = S_MENU_u32State();
    const bool bCapable = S_MENU_bOn(FCC("SCJC"));
    const bool bMode = S_MENU_bOn(FCC("SCJE"));
    imagingChirpSelect(TRUE);
    const U32 t = u32Transducer;
    if (!(bCapable && bMode && state != STATE_PLAYBACK && S_MENU_bIn(t, {9, 10, 25, 26, 31, 34, 36, 37})))
        return;
    // A super user gets wider ranges for the same bands and keys, for example 400 to 600 instead
    // of 400 to 535 at 455.
    const MENU_LIMITS* l455 = bSuper ? kImaging455Super : kImaging455;
    const MENU_LIMITS* l800 = bSuper ? kImaging800Super : kImaging800;
    const MENU_LIMITS* l1200 = bSuper ? kImaging1200Super : kImaging1200;
    // The composite spectrum always has the 455 band, plus 800 for transducer 10 or 1200 for 34.
    // The separate spectrum below differs: 34 gets 455 alone there, while 26, 31, 36 and 37 get
    // all three bands.
    if (bComposite) {
        registerSpectrum(kSpectrumImaging, MENU_CHIRP_IMAG_FREQ_SELECT);
        registerBand(Sonar_Imaging_CHIRP_Frequency_Spectrum, kImg455, l455, M_ADVANCED);
        if (t == 10) registerBand(Sonar_Imaging_CHIRP_Frequency_Spectrum, kImg800, l800, M_ADVANCED);
        if (t == 34) registerBand(Sonar_Imaging_CHIRP_Frequency_Spectrum, kVK1200, l1200, M_ADVANCED);
        return;
    }
    registerSpectrum(kSpectrumVK, MENU_CHIRP_VK_IMAG_FREQ_SELECT);
    registerBand(Sonar_VK_CHIRP_Frequency_Spectrum, kVK455, l455, M_ADVANCED);
    if (S_MENU_bIn(t, {10, 26, 31, 36, 37}))
        registerBand(Sonar_VK_CHIRP_Frequency_Spectrum, kVK800, l800, M_ADVANCED);
    if (S_MENU_bIn(t, {26, 31, 36, 37}))
        registerBand(Sonar_VK_CHIRP_Frequency_Spectrum, kVK1200, l1200, M_ADVANCED);
}

// Neither a capability nor a mode flag is tested here: outside playback, the rotating unit always
// gets its spectrum. Its 455 band starts at 405 for a normal user, while the 1200 band uses the
// same limits as the imaging ones.
void S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(U32 u32Transducer) {
    log_me("[%d]%s: u32Transducer %d", __LINE__, __func__, (int)u32Transducer);
    const bool bSuper = S_MENU_bSuperUser();
    rebuildGuard(Sonar_Spectrum_360_CHIRP, nullptr, __func__);
    removeSpectrum(kSpectrum360, {&kR455, &kR1200});
    const U32 state = S_MENU_u32State();
    imagingChirpSelect(TRUE);
    // Transducer ids end at 38, the rotating unit.
    if (state == STATE_PLAYBACK || u32Transducer != 38) return;
    registerSpectrum(kSpectrum360, MENU_CHIRP_VK_IMAG_FREQ_SELECT);
    registerBand(Sonar_Spectrum_360_CHIRP, kR455, bSuper ? kRotating455Super : kRotating455, M_ADVANCED);
    registerBand(Sonar_Spectrum_360_CHIRP, kR1200, bSuper ? kImaging1200Super : kImaging1200, M_ADVANCED);
}

void vMenuWKFrequency(U32 u32Transducer) {
    const bool bComposite = T_N_HISTORY_bGetCompositeWKMode();
    const bool bCapable = S_MENU_bOn(FCC("SCIC"));
    const bool bMode = S_MENU_bOn(FCC("SCIE"));
    const bool bChirp = bCapable && bMode;
    log_me("[%d]%s: bChirpCapable %d, bChirpMode %d, bCompositeMode %d", __LINE__, __func__, (int)bCapable,
           (int)bMode, (int)bComposite);
    const U32 side = S_MENU_u32Get(FCC("YST3"));
    // The name depends on both the chirp mode and the composite mode at registration, so all four
    // candidates are removed before one is chosen.
    U_MENU_bUnregisterMainMenuItem(Sonar_Imaging_CHIRP_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_Imaging_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_WK_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_WK_CHIRP_Display_Frequency, Sonar);
    if (playback()) return;
    // Composite mode alone is not enough; YST3 must also hold a transducer, otherwise the WK
    // selector is used.
    const bool bShared = bComposite && side != 0;
    const U32 t = u32Transducer;
    // Picks name, priority and key together. In the shared case the choice is stored in SSIF, the
    // key vMenuVKFrequency uses too, otherwise in SDIF. With transducer 10, composite mode, YST3
    // not 0 and chirp on, the item is the imaging chirp selector on SSIF.
    auto shared = [&](U32 n, const MENU_TEXT* plain, const MENU_TEXT* chirp, const U32* values) {
        if (bShared)
            frequencyItem(bChirp ? Sonar_Imaging_CHIRP_Display_Frequency : Sonar_Imaging_Display_Frequency,
                          MENU_IMAGING_FREQUENCY_SELECT, FCC("SSIF"), n, bChirp ? chirp : plain, values);
        else
            frequencyItem(bChirp ? Sonar_WK_CHIRP_Display_Frequency : Sonar_WK_Display_Frequency,
                          MENU_WK_IMAGING_FREQUENCY_SELECT, FCC("SDIF"), n, bChirp ? chirp : plain, values);
    };
    // For transducers that keep the WK selector even in composite mode, so bShared is not
    // consulted.
    auto downOnly = [&](U32 n, const MENU_TEXT* plain, const MENU_TEXT* chirp, const U32* values) {
        frequencyItem(bChirp ? Sonar_WK_CHIRP_Display_Frequency : Sonar_WK_Display_Frequency,
                      MENU_WK_IMAGING_FREQUENCY_SELECT, FCC("SDIF"), n, bChirp ? chirp : plain, values);
    };
    U32 update = t;
    if (t == 5) {
        shared(2, k455_262, k455_262Chirp, k455_262Values);
        update = 5;
    } else if (S_MENU_bIn(t, {10, 26, 31, 36, 37})) {
        shared(2, k455_800, k455_800Chirp, k455_800Values);
        update = 10;
    } else if (S_MENU_bIn(t, {15, 17, 18})) {
        downOnly(2, k455_800, k455_800Chirp, k455_800Values);
    } else if (S_MENU_bIn(t, {28, 30, 35})) {
        downOnly(3, k455_800_1200, k455_800_1200Chirp, k455_800_1200Values);
    } else if (t == 33) {
        // Registered directly because transducer 33 shows the chirp name and chirp texts whatever
        // the mode switch says.
        frequencyItem(Sonar_WK_CHIRP_Display_Frequency, MENU_WK_IMAGING_FREQUENCY_SELECT, FCC("SDIF"), 2,
                      k455_1200Chirp, k455_1200Values);
    } else if (t == 34) {
        shared(2, k455_1200, k455_1200Chirp, k455_1200Values);
    }
    if (S_MENU_bIn(t, {10, 26, 31, 34, 36, 37})) {
        if (bShared)
            log_me("[%d]%s: in composite mode", __LINE__, __func__);
        else
            log_me("[%d]%s: register WK frequency", __LINE__, __func__);
    }
    log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(%d)", __LINE__, __func__, (int)update);
    // Runs for each transducer outside playback, also when no selector was registered, so a
    // spectrum left by an earlier transducer is removed.
    S_TRANSDUCER_vUpdateChirpImagingWKFreqMenu(update);
}

void vMenuVKFrequency(U32 u32Transducer) {
    const bool bComposite = T_N_HISTORY_bGetCompositeWKMode();
    const bool bChirp = S_MENU_bOn(FCC("SCJC")) && S_MENU_bOn(FCC("SCJE"));
    // The two imaging names are also registered by vMenuWKFrequency. In composite mode both
    // functions handle the same menu item, and the one that runs later decides its contents.
    U_MENU_bUnregisterMainMenuItem(Sonar_Imaging_CHIRP_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_Imaging_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_VK_Display_Frequency, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_VK_CHIRP_Display_Frequency, Sonar);
    if (playback()) return;
    const U32 t = u32Transducer;
    // Composite mode changes only the name and the priority. The key is SSIF both ways, so the
    // chosen frequency survives a change of mode.
    auto item = [&](U32 n, const MENU_TEXT* plain, const MENU_TEXT* chirp, const U32* values) {
        if (bComposite)
            frequencyItem(bChirp ? Sonar_Imaging_CHIRP_Display_Frequency : Sonar_Imaging_Display_Frequency,
                          MENU_IMAGING_FREQUENCY_SELECT, FCC("SSIF"), n, bChirp ? chirp : plain, values);
        else
            frequencyItem(bChirp ? Sonar_VK_CHIRP_Display_Frequency : Sonar_VK_Display_Frequency,
                          MENU_VK_IMAGING_FREQUENCY_SELECT, FCC("SSIF"), n, bChirp ? chirp : plain, values);
    };
    U32 update = t;
    if (t == 5) {
        item(2, k455_262, k455_262Chirp, k455_262Values);
    } else if (S_MENU_bIn(t, {10, 26, 31, 36, 37})) {
        item(2, k455_800, k455_800Chirp, k455_800Values);
        // The spectrum is asked for as transducer 10, which gives the 455 and 800 bands, the two
        // this selector offers. Passing 26 itself would add 1200 in the separate spectrum and drop
        // 800 in the composite one.
        update = 10;
    } else if (t == 34) {
        item(2, k455_1200, k455_1200Chirp, k455_1200Values);
    }
    if ((t == 5 && !bComposite) || S_MENU_bIn(t, {10, 26, 31, 36, 37})) {
        if (bComposite)
            log_me("[%d]%s: in composite mode", __LINE__, __func__);
        else
            log_me("[%d]%s: register VK frequency", __LINE__, __func__);
    }
    log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(%d)\n", __LINE__, __func__, (int)update);
    S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(update);
}

void vMenu360Frequency(U32 u32Transducer) {
    // Static, so the table handed to the menu still exists after the function returns. Only chirp
    // texts are offered, and no chirp switch is read.
    static const MENU_TEXT kChoices[] = {Sonar_Freq_455kHz_CHIRP, Sonar_ZAVN_CHIRP};
    U_MENU_bUnregisterMainMenuItem(Sonar_Display_360_CHIRP, Sonar);
    if (playback()) return;
    if (u32Transducer == 38)
        frequencyItem(Sonar_Display_360_CHIRP, MENU_VK_IMAGING_FREQUENCY_SELECT, FCC("SMIF"), 2, kChoices,
                      k455_1200Values);
    log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(%d)\n", __LINE__, __func__,
           (int)u32Transducer);
    // Called for other transducers as well, so changing away from 38 removes its spectrum along
    // with the selector.
    S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(u32Transducer);
}

// Writes the default bands for the stored transducer, then turns the chirp modes on. It runs as
// the action of the reset item registered by vMenuChirpConfig and changes only database values,
// registering and removing no menus itself.
void S_TRANSDUCER_vChirpConfigReset(void) {
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    writePair(FCC("SCLL"), FCC("SCLU"), 40, 60);
    writePair(FCC("SCML"), FCC("SCMU"), 75, 95);
    // The defaults fill the slider range of the 2D spectrum: 18 gets 180 to 220 as in
    // k2DHighWith50, 15 gets 185 to 225 and 17 gets 175 to 225.
    if (S_MENU_bIn(t, {4, 5, 8, 18}))
        writePair(FCC("SCHL"), FCC("SCHU"), 180, 220);
    else if (t == 15)
        writePair(FCC("SCHL"), FCC("SCHU"), 185, 225);
    else
        writePair(FCC("SCHL"), FCC("SCHU"), 175, 225);
    if (t <= 18)
        writePair(FCC("SCTL"), FCC("SCTU"), 440, 490);
    else
        writePair(FCC("SCTL"), FCC("SCTU"), 410, 500);

    // For these transducers the high pair written above is overwritten in this block. Band 13 is
    // also the one S_TRANSDUCER_vUpdateBeamSelect stores for them in chirp mode.
    if (S_MENU_bIn(t, {27, 28, 29, 30, 31, 33, 34, 35, 36, 37})) {
        const U32 ir = S_MENU_u32Get(FCC("SICR"));
        H_DATABASE_bUpdateValueU32(FCC("SSSV"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SCFT"), 13, P_NORMAL);
        writePair(FCC("SCF1"), FCC("SCF2"), 180, 240);
        writePair(FCC("SCF3"), FCC("SCF4"), 140, 200);
        writePair(FCC("SCF5"), FCC("SCF6"), 150, 220);
        // Without interference rejection the high pair copies one of the three cone pairs just
        // written, chosen by the display spectrum: 1 gives the SCF3 pair, 2 the SCF1 pair and any
        // other value the SCF5 pair. Transducers other than 27 come here whatever ir holds.
        if (t != 27 || ir == 0) {
            const U32 spectrum = S_MENU_u32Get(FCC("SICA"));
            if (spectrum == 1)
                writePair(FCC("SCHL"), FCC("SCHU"), 140, 200);
            else if (spectrum == 2)
                writePair(FCC("SCHL"), FCC("SCHU"), 180, 240);
            else
                writePair(FCC("SCHL"), FCC("SCHU"), 150, 220);
        } else {
            // Reached only by transducer 27 with a nonzero ir, and the rejection level then sets
            // the band. An ir of 3 gives 220 to 250.
            H_DATABASE_bUpdateValueU32(FCC("SCFE"), TRUE, P_NORMAL);
            static const U32 kBands[7][2] = {{140, 240}, {210, 240}, {135, 175}, {220, 250},
                                             {140, 180}, {215, 245}, {130, 170}};
            // Keeps the index inside the seven rows. As ir is not 0 here, row 0 serves only as the
            // default for values above 6.
            const U32* b = ir <= 6 ? kBands[ir] : kBands[0];
            writePair(FCC("SCHL"), FCC("SCHU"), b[0], b[1]);
            log_me("[%d]%s: SCHU to %d", __LINE__, __func__, (int)b[1]);
        }
    }

    writePair(FCC("SC2L"), FCC("SC2U"), 210, 300);
    writePair(FCC("SCBL"), FCC("SCBU"), 210, 300);
    // The SC4 pair belongs to the WK spectrum and the SCE pair below to the VK and imaging ones,
    // so one transducer can get different defaults for the two. 31 gets 420 to 520 here and 405 to
    // 505 there.
    if (t == 33)
        writePair(FCC("SC4L"), FCC("SC4U"), 440, 500);
    else
        writePair(FCC("SC4L"), FCC("SC4U"), 420, 520);
    if (S_MENU_bIn(t, {31, 36}))
        writePair(FCC("SCEL"), FCC("SCEU"), 405, 505);
    else if (t == 34)
        writePair(FCC("SCEL"), FCC("SCEU"), 440, 500);
    else if (t == 37)
        writePair(FCC("SCEL"), FCC("SCEU"), 400, 500);
    else
        writePair(FCC("SCEL"), FCC("SCEU"), 420, 520);
    // The defaults have to fit the normal user's 780 to 860 range. 800 to 860 ends exactly at its
    // top, and the 780 to 840 used below for SCFL starts at its bottom.
    if (S_MENU_bIn(t, {30, 31, 35, 36}))
        writePair(FCC("SC8L"), FCC("SC8U"), 800, 860);
    else
        writePair(FCC("SC8L"), FCC("SC8U"), 790, 850);
    if (S_MENU_bIn(t, {31, 36}))
        writePair(FCC("SCFL"), FCC("SCFU"), 780, 840);
    else
        writePair(FCC("SCFL"), FCC("SCFU"), 790, 850);
    // These pairs are in MHz and stay within the normal range of 1.0 to 1.3.
    if (S_MENU_bIn(t, {30, 31, 35, 36}))
        writeMHzPair(FCC("SC1L"), FCC("SC1U"), 1.100f, 1.200f);
    else if (t == 33)
        writeMHzPair(FCC("SC1L"), FCC("SC1U"), 1.075f, 1.150f);
    else if (t == 37)
        writeMHzPair(FCC("SC1L"), FCC("SC1U"), 1.075f, 1.175f);
    else
        writeMHzPair(FCC("SC1L"), FCC("SC1U"), 1.150f, 1.275f);
    if (S_MENU_bIn(t, {31, 36}))
        writeMHzPair(FCC("SCAL"), FCC("SCAU"), 1.050f, 1.175f);
    else if (t == 34)
        writeMHzPair(FCC("SCAL"), FCC("SCAU"), 1.075f, 1.150f);
    else if (t == 37)
        writeMHzPair(FCC("SCAL"), FCC("SCAU"), 1.025f, 1.125f);
    else
        writeMHzPair(FCC("SCAL"), FCC("SCAU"), 1.150f, 1.275f);

    // The three switches are turned on after all the bands are written, and without looking at the
    // capability flags. The menu builders test capability and mode together for the imaging
    // spectra, so a switch that is on does not by itself bring up such a spectrum.
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCFE"), TRUE, P_NORMAL, D_UNKNOWN, Sonar_TwoD_CHIRP_Mode,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCIE"), TRUE, P_NORMAL, D_UNKNOWN, Sonar_WK_CHIRP_Mode,
                                        DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingBoolean(FCC("SCJE"), TRUE, P_NORMAL, D_UNKNOWN, Sonar_VK_CHIRP_Mode,
                                        DB_NO_TIMEOUT);
    // One signal follows the whole batch of writes instead of one for each pair.
    L_SEMA_Signal(100);
}
