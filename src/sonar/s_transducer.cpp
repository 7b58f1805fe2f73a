#include "sonar/s_transducer.h"

#include <atomic>
#include <vector>

#include "menu/u_menu_icons.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/model.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"

namespace {

const TRANSDUCER_SPECIFICS s_sTransducerSpecifics[S_TRANSDUCER_COUNT] = {
    {0, "", Sonar_Unknown, 0x0},
    {1, "200/83", Sonar_Xdcr_1, 0x63},
    {2, "200/83 455", Sonar_Xdcr_2, 0x163},
    {3, "200/83 455", Sonar_Xdcr_3, 0x263},
    {4, "200/50", Sonar_Xdcr_4, 0x55},
    {5, "200/50 262/455", Sonar_Xdcr_5, 0x1455},
    {6, "83 455", Sonar_Xdcr_6, 0x10022},
    {7, "200", Sonar_Xdcr_7, 0x41},
    {8, "200/50", Sonar_Xdcr_8, 0x55},
    {9, "200/83 455", Sonar_Xdcr_9, 0x4000463},
    {10, "200/83 455/800", Sonar_Xdcr_10, 0xC000C63},
    {11, "200/83", Sonar_Xdcr_11, 0x63},
    {12, "200/83", Sonar_Unknown, 0x63},
    {13, "200/83", Sonar_Unknown, 0x63},
    {14, "200/50", Sonar_Unknown, 0x55},
    {15, "455/200 800/455", Sonar_Xdcr_15, 0x603000C9},
    {16, "455", Sonar_Xdcr_16, 0x1000400},
    {17, "83/200 800/455", Sonar_Xdcr_17, 0x60300063},
    {18, "50/200 800/455", Sonar_Xdcr_18, 0x60300055},
    {19, "40-60", Sonar_Xdcr_19, 0x14},
    {20, "70-90", Sonar_Xdcr_20, 0x22},
    {21, "190-210", Sonar_Xdcr_21, 0x41},
    {22, "40-60 190-210", Sonar_Xdcr_22, 0x55},
    {23, "40-60 70-90", Sonar_Xdcr_23, 0x36},
    {24, "70-90 190-210", Sonar_Xdcr_24, 0x63},
    {25, "200/50 455", Sonar_Xdcr_25, 0x4001455},
    {26, "200/83 455/800/1210", Sonar_Xdcr_26, 0x6CF06C63},
    {27, "140-240", Sonar_Xdcr_27, 0x41},
    {28, "140-240 1210/800/455", Sonar_Xdcr_28, 0x60F00041},
    {29, "140-240", Sonar_Xdcr_29, 0x41},
    {30, "140-240 1210/800/455", Sonar_Xdcr_30, 0x60F00041},
    {31, "140-240 455/800/1210", Sonar_Xdcr_31, 0x6CF06C41},
    {32, "", Sonar_Unknown, 0x0},
    {33, "140-240 1210/455", Sonar_Xdcr_33, 0x40E00041},
    {34, "140-240 1210/455", Sonar_Xdcr_34, 0x4006441},
    {35, "140-240 1210/800/455", Sonar_Xdcr_35, 0x60F00041},
    {36, "140-240 455/800/1210", Sonar_Xdcr_36, 0x6CF06C41},
    {37, "140-240 455/800/1210", Sonar_Xdcr_37, 0x6CF06C41},
    {38, "1210/455", Sonar_Xdcr_38, 0x7066400},
};

constexpr U8 ALL = 255;

// Handlers of every transducer; the table splits them around the imaging view rows.
const TRANSDUCER_HANDLER kCommonFirst[] = {
    vView2D,
    vView2DZoom,
    vViewZavnDigits,
    vViewCircularFlasher,
    vMenuChirpSelect,
    vMenuImagingChirpSelect,
    vMenuFrequencyLabel,
};
const TRANSDUCER_HANDLER kCommonLast[] = {
    vMenuSensitivity,        vMenuChartSpeed,      vMenuFishAlarm,         vMenuDepthAlarm,
    vMenuFishSensitivity,    vMenuPescal,          vMenuBottomView,        vMenuSurfaceClutter,
    vMenuRTSWindow,          vMenuDepthLines,      vMenuWaterType,         vMenuChirpConfig,
    vMenuDepthOffset,        vMenu200kHzFrequency, vMenuLFFrequency,       vMenuZoomWidthWindow,
    vMenuSuperUserExtras,    vMenu2DSonarColors,   vMenuColorIntensityBar, vMenuBottomLockZoom,
    vMenuTemperatureOverlay, vMenuDebugDepthLine,
};

struct PER_TRANSDUCER {
    U8 id;
    std::vector<TRANSDUCER_HANDLER> handlers;
};

std::vector<TRANSDUCER_HANDLER> sideImaging(TRANSDUCER_HANDLER beamSelect, TRANSDUCER_HANDLER sensitivity,
                                            TRANSDUCER_HANDLER lfBeam,
                                            std::vector<TRANSDUCER_HANDLER> settings) {
    std::vector<TRANSDUCER_HANDLER> v = {vViewNadrelImaging,
                                         vViewNadrelImagingPlus2D,
                                         vChartPlusWKView,
                                         vViewVerticalScroll,
                                         vViewVerticalScroll_HorizontalSplit,
                                         vViewSideScan2DCombo,
                                         vViewBivrelScreen,
                                         vMenuSideScanGrayscaleAdjustAllSideViews,
                                         vMenuSideScanRange,
                                         beamSelect,
                                         sensitivity,
                                         vMenuSideView,
                                         lfBeam};
    v.insert(v.end(), settings.begin(), settings.end());
    v.insert(v.end(), {vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter});
    return v;
}

std::vector<TRANSDUCER_HANDLER> wideBandSideAndDown(TRANSDUCER_HANDLER settings, bool bMaxWK) {
    std::vector<TRANSDUCER_HANDLER> v = {vViewNadrelImaging,
                                         vViewNadrelImagingPlus2D,
                                         vChartPlusWKView,
                                         vViewVerticalScroll,
                                         vViewVerticalScroll_HorizontalSplit,
                                         vViewSideScan2DCombo,
                                         vMenuSideScanGrayscaleAdjustAllSideViews,
                                         vMenuSideScanRange,
                                         vMenuSideView,
                                         settings};
    if (bMaxWK) v.push_back(vMenuMaxWK);
    v.insert(v.end(),
             {vMenuLowerRange1000ft, vMenuUpperRange1000ft, vMenuNoiseFilter, vMenuImagingAutoPingOff});
    return v;
}

// The rows of each transducer that has rows of its own, in table order.
std::vector<PER_TRANSDUCER> perTransducer() {
    const std::vector<TRANSDUCER_HANDLER> dual83 = {
        vViewBivrelScreen, vMenuBeam83kHzSelect,  vMenu83kHzSensitivity,
        vSetLFBeam83kHz,   vMenuLowerRange1875ft, vMenuUpperRange1875ft,
        vMenuNoiseFilter,  vMenuSonarFlasherZoom, vMenuSonarSimplified};
    const std::vector<TRANSDUCER_HANDLER> dual50 = {
        vViewBivrelScreen,     vMenuBeam50kHzSelect,  vMenu50kHzSensitivity, vSetLFBeam50kHz,
        vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter};
    const std::vector<TRANSDUCER_HANDLER> side50 = sideImaging(
        vMenuBeam50kHzSelect, vMenu50kHzSensitivity, vSetLFBeam50kHz, {vMenuSideScanSettingsNormal});
    const std::vector<TRANSDUCER_HANDLER> down15 = {vViewNadrelImaging,
                                                    vViewNadrelImagingPlus2D,
                                                    vChartPlusWKView,
                                                    vViewBivrelScreen,
                                                    vMenuBeam200kHzSelect,
                                                    vMenuLowerRange1875ft,
                                                    vMenuUpperRange1875ft,
                                                    vMenuNoiseFilter,
                                                    vMenuWKSettings,
                                                    vMenuSideScanGrayscaleAdjustAllSideViews,
                                                    vMenu455kHzSensitivity,
                                                    vDigitalDepthSelectMenu,
                                                    vWKPingsMenu};
    std::vector<TRANSDUCER_HANDLER> down17(down15.begin(), down15.begin() + 10);
    down17.push_back(vMenu83kHzSensitivity);
    const std::vector<TRANSDUCER_HANDLER> wideDown = {
        vViewNadrelImaging,         vViewNadrelImagingPlus2D, vChartPlusWKView,
        vMenuDisplaySpectrumSelect, vMenuLowerRange1000ft,    vMenuUpperRange1000ft,
        vMenuNoiseFilter,           vMenuWKSettings,          vMenuSideScanGrayscaleAdjustAllSideViews};
    std::vector<TRANSDUCER_HANDLER> wide34 = wideBandSideAndDown(nullptr, false);
    wide34.resize(9);
    wide34.insert(wide34.end(), {vMenuSideScanSettingsZavn500kHz, vMenuDisplaySpectrumSelect,
                                 vMenuLowerRange1000ft, vMenuUpperRange1000ft, vMenuNoiseFilter});
    std::vector<TRANSDUCER_HANDLER> dual83Plain(dual83.begin(), dual83.end() - 2);

    return {
        {1, dual83},
        {2,
         {vViewBivrelScreen, vMenuBeam83kHzSelect, vMenu83kHzSensitivity, vSetLFBeam83kHz,
          vMenu455kHzSensitivity, vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter}},
        {3,
         {vViewVerticalScroll, vViewVerticalScroll_HorizontalSplit, vMenuSideView, vSetLFBeamNone,
          vMenuNoiseFilter}},
        {4, dual50},
        {5, side50},
        {7, {vMenuLowerRange1000ft, vMenuUpperRange1000ft, vMenuNoiseFilter}},
        {8, dual50},
        {9, sideImaging(vMenuBeam83kHzSelect, vMenu83kHzSensitivity, vSetLFBeam83kHz,
                        {vMenuSideScanSettingsCompact})},
        {10, sideImaging(vMenuBeam83kHzSelect, vMenu83kHzSensitivity, vSetLFBeam83kHz,
                         {vMenuSideScanSettingsKelvra})},
        {11,
         {vViewBivrelScreen, vMenuBeam83kHzSelect, vMenu83kHzSensitivity, vSetLFBeam83kHz,
          vMenuLowerRange240ft, vMenuUpperRange240ft}},
        {15, down15},
        {17, down17},
        {18,
         {vViewBivrelScreen, vMenuBeam200kHzSelect, vMenuLowerRange1875ft, vMenuUpperRange1875ft,
          vMenuNoiseFilter, vMenuWKSettings, vMenuSideScanGrayscaleAdjustAllSideViews,
          vMenu50kHzSensitivity}},
        {19, {vSetLFBeam50kHz, vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter}},
        {20, {vSetLFBeam83kHz, vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter}},
        {21, {vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter}},
        {22, dual50},
        {24, dual83Plain},
        {25, side50},
        {26, sideImaging(vMenuBeam83kHzSelect, vMenu83kHzSensitivity, vSetLFBeam83kHz,
                         {vMenuSideScanSettingsZavn, vMenuMaxWK})},
        {27,
         {vMenuConeAngleSelect, vMenuInterferenceRejection, vMenuSonarFlasherZoom, vMenuSonarSimplified,
          vMenuLowerRange1875ft, vMenuUpperRange1875ft, vMenuNoiseFilter}},
        {28, wideDown},
        {29, {vMenuDisplaySpectrumSelect, vMenuLowerRange1000ft, vMenuUpperRange1000ft, vMenuNoiseFilter}},
        {30, wideDown},
        {31, wideBandSideAndDown(vMenuSideScanSettingsZavnXR, true)},
        {33, wideDown},
        {34, wide34},
        {35, wideDown},
        {36, wideBandSideAndDown(vMenuSideScanSettingsIntZavnXR, true)},
        {37, wideBandSideAndDown(vMenuSideScanSettingsIntZavnXR, false)},
    };
}

// The common rows come first up to the imaging views; vViewOverlayCombo follows every transducer's
// vViewNadrelImagingPlus2D row and the rest of the common rows follow the vChartPlusWKView rows.
std::vector<TRANSDUCER_EVENT> buildTable() {
    std::vector<TRANSDUCER_EVENT> t;
    for (TRANSDUCER_HANDLER h : kCommonFirst) t.push_back({ALL, h});
    const std::vector<PER_TRANSDUCER> rows = perTransducer();
    std::vector<size_t> used(rows.size(), 0);
    auto takeLeading = [&](TRANSDUCER_HANDLER h) {
        for (size_t i = 0; i < rows.size(); i++) {
            const auto& hs = rows[i].handlers;
            if (used[i] < hs.size() && hs[used[i]] == h) {
                t.push_back({rows[i].id, h});
                used[i]++;
            }
        }
    };
    takeLeading(vViewNadrelImaging);
    takeLeading(vViewNadrelImagingPlus2D);
    t.push_back({ALL, vViewOverlayCombo});
    takeLeading(vChartPlusWKView);
    for (TRANSDUCER_HANDLER h : kCommonLast) t.push_back({ALL, h});
    for (size_t i = 0; i < rows.size(); i++) {
        for (size_t k = used[i]; k < rows[i].handlers.size(); k++)
            t.push_back({rows[i].id, rows[i].handlers[k]});
    }
    return t;
}

const std::vector<TRANSDUCER_EVENT>& table() {
    static const std::vector<TRANSDUCER_EVENT> s_table = buildTable();
    return s_table;
}

// Read by the ping, process and history tasks while a switch may be under way.
std::atomic<U8> s_u8CurrentSelectedTransducer{0};
BOOLEAN s_bSonarTabOn = FALSE;
std::atomic<float> s_fMaximumDepthRangeMetres{200.0f};
// The history and the ping task both switch when "SSTS" changes. Both take the ping-state mutex
// (the ping task already holds it, and may take it again), so one switch runs at a time and the
// second finds the first one's result instead of interleaving its handlers with it.
struct SWITCH_LOCK {
    SWITCH_LOCK() { L_MUTEX_LockWait(RES_SONAR_SHARE); }
    ~SWITCH_LOCK() { L_MUTEX_Unlock(RES_SONAR_SHARE); }
};

constexpr size_t SELECTOR_MAX = 40;
MENU_TEXT s_apSelectorTexts[SELECTOR_MAX];
U32 s_au32SelectorValues[SELECTOR_MAX];
U32 s_u32SelectorCount = 0;

const U8 kSelectorFull[] = {15, 17, 18, 29, 4, 1, 19, 20, 21, 22, 24};
const MENU_TEXT kRotatingTexts[] = {Sonar_Rotating_Alone, Sonar_Rotating_Chirp, Sonar_Rotating_Chirp_Down,
                                    Sonar_Rotating_Builtin_Down};
const U32 kRotatingValues[] = {1, 2, 3, 4};

void addChoice(U8 id) {
    if (s_u32SelectorCount >= SELECTOR_MAX) return;
    s_apSelectorTexts[s_u32SelectorCount] = s_sTransducerSpecifics[id].pString;
    s_au32SelectorValues[s_u32SelectorCount] = id;
    s_u32SelectorCount++;
}

void registerSelector(FOURCHARID key, U32 n, const MENU_TEXT* texts, const U32* values) {
    U_MENU_bRegisterMainSelectorMenu(Sonar_Connected_Transducer, Sonar, MENU_TRANSDUCER_SELECT, key, n, texts,
                                     values, M_BASIC);
}

void vTransducerSelectMenu(BOOLEAN bEnable) {
    if (!bEnable) return;
    U32 state = STATE_NORMAL_RUN, ice = 0, ssms = 0, sspm = 0;
    BOOLEAN bStateValid = FALSE, bIceValid = FALSE, bSsmsValid = FALSE, bSspmValid = FALSE;
    H_DATABASE_bFetchU32(FCC("CCST"), &state, &bStateValid);
    H_DATABASE_bFetchU32(FCC("SICE"), &ice, &bIceValid);
    if (bIceValid && ice) {
        s_u32SelectorCount = 0;
        addChoice(27);
        addChoice(1);
        registerSelector(FCC("SSTS"), s_u32SelectorCount, s_apSelectorTexts, s_au32SelectorValues);
        return;
    }
    const bool bDemoState = state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
    H_DATABASE_bFetchU32(FCC("SSMS"), &ssms, &bSsmsValid);
    H_DATABASE_bFetchU32(FCC("SSPM"), &sspm, &bSspmValid);
    if (!bDemoState && bSsmsValid && bSspmValid && (sspm == 1 || sspm == 2)) {
        if (ssms == 0 || ssms == 38) {
            registerSelector(FCC("SSCS"), 4, kRotatingTexts, kRotatingValues);
        } else if (s_u32SelectorCount > 0) {
            // Up to five of the choices last filled; never past the end of the list.
            registerSelector(FCC("SSCS"), s_u32SelectorCount < 5 ? s_u32SelectorCount : 5, s_apSelectorTexts,
                             s_au32SelectorValues);
        }
        return;
    }
    s_u32SelectorCount = 0;
    for (U8 id : kSelectorFull) addChoice(id);
    registerSelector(FCC("SSTS"), s_u32SelectorCount, s_apSelectorTexts, s_au32SelectorValues);
}

void registerHotMenus() {
    for (const VIEW_AND_SPLIT& p : All2DViews) U_MENU_bRegisterEskerritMenu(p.eView, p.eSplit);
    for (const VIEW_AND_SPLIT& p : ImagingPanes) U_MENU_bRegisterEskerritMenu(p.eView, p.eSplit);
    U_MENU_bRegisterEskerritMenu(CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
}

U32 ssts(BOOLEAN* pbExists) {
    U32 v = 0;
    *pbExists = H_DATABASE_bFetchU32(FCC("SSTS"), &v);
    return v;
}

}  // namespace

const TRANSDUCER_SPECIFICS* S_TRANSDUCER_psSpecifics(U8 id) {
    return id < S_TRANSDUCER_COUNT ? &s_sTransducerSpecifics[id] : nullptr;
}

const TRANSDUCER_EVENT* S_TRANSDUCER_psEvents(U32* pu32Rows) {
    *pu32Rows = (U32)table().size();
    return table().data();
}

void S_TRANSDUCER_vEnable(U8 u8Transducer) {
    SWITCH_LOCK lock;
    U32 state = STATE_NORMAL_RUN;
    H_DATABASE_bFetchU32(FCC("CCST"), &state);
    if ((state == STATE_STARTUP || state == STATE_NORMAL_RUN) && S_MENU_bOn(FCC("SDEN"))) {
        S32 detected = 0;
        BOOLEAN bValid = FALSE;
        if (!H_DATABASE_bFetchS32(FCC("ITXD"), &detected, &bValid) || !bValid || detected == -1 ||
            detected == 0)
            return;
    }
    if (u8Transducer == s_u8CurrentSelectedTransducer) return;

    if (u8Transducer == 0) {
        vTransducerSelectMenu(FALSE);
    } else if (s_u8CurrentSelectedTransducer == 0) {
        s_u8CurrentSelectedTransducer = u8Transducer;
        U_MENU_bRegisterTab(Sonar, SONAR_TAB_PRIORITY, &SonarTab_icon, M_BASIC);
        s_bSonarTabOn = TRUE;
        vTransducerSelectMenu(TRUE);
        registerHotMenus();
        vMenuWKFrequency(u8Transducer);
        vMenuVKFrequency(u8Transducer);
    }

    const std::vector<TRANSDUCER_EVENT>& t = table();
    for (const TRANSDUCER_EVENT& e : t) {
        if (e.u8TransducerId == ALL || e.u8TransducerId == s_u8CurrentSelectedTransducer)
            e.pvfEnableDisable(FALSE);
    }
    if (u8Transducer == 0) {
        // The menu task drops removals aimed at a tab it no longer has but keeps the tab's items for
        // its next registration, so the tab goes only once the handlers have removed their items.
        U_MENU_bUnregisterTab(Sonar);
        s_bSonarTabOn = FALSE;
    } else {
        for (const TRANSDUCER_EVENT& e : t) {
            if (e.u8TransducerId == ALL || e.u8TransducerId == u8Transducer) e.pvfEnableDisable(TRUE);
        }
    }
    s_u8CurrentSelectedTransducer = u8Transducer;
    S_TRANSDUCER_vUpdateBeamSelect(u8Transducer);
}

U8 S_TRANSDUCER_u8CurrentTransducer(void) {
    return s_u8CurrentSelectedTransducer;
}

void S_TRANSDUCER_vSet2DTransducer(U8 u8Transducer) {
    s_u8CurrentSelectedTransducer = u8Transducer;
}

U32 S_TRANSDUCER_u32GetDefaultTransducer(void) {
    if (!S_MENU_bOn(FCC("SICE"))) return 15;
    if (S_MENU_u32State() == STATE_POINT_OF_SALE && !MODEL_bIceModel()) return 15;
    return 27;
}

BOOLEAN S_TRANSDUCER_bIsDefaultTransducer(void) {
    U32 selected = 0, explicitDefault = 0;
    if (!H_DATABASE_bFetchU32(FCC("SSTS"), &selected)) return TRUE;
    if (H_DATABASE_bFetchU32(FCC("SSTD"), &explicitDefault)) return selected == explicitDefault;
    return selected == S_TRANSDUCER_u32GetDefaultTransducer();
}

BOOLEAN S_TRANSDUCER_bIsLatrelImaging(void) {
    BOOLEAN bExists;
    const U32 id = ssts(&bExists);
    return bExists && S_MENU_bIn(id, {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38});
}

BOOLEAN S_TRANSDUCER_bIsNadrelImaging(void) {
    BOOLEAN bExists;
    const U32 id = ssts(&bExists);
    return bExists && S_MENU_bIn(id, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37});
}

U32 S_TRANSDUCER_u32GetBeamsForTransducer(U8 u8Transducer) {
    return u8Transducer < S_TRANSDUCER_COUNT ? s_sTransducerSpecifics[u8Transducer].u32BeamsSupported : 0;
}

U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U8 u8Transducer, U16 eSource) {
    const U32 beams = S_TRANSDUCER_u32GetBeamsForTransducer(u8Transducer);
    switch (eSource) {
        case SONAR_SOURCE_2D:
            return beams & 0xF;
        case SONAR_SOURCE_WK:
            return beams & (u8Transducer == 2 ? 0x100 : 0x700000);
        case SONAR_SOURCE_VK:
            return beams & (u8Transducer == 2 ? 0x100 : 0x3C00);
        case SONAR_SOURCE_CHIRP:
            return beams & 0xF0;
        case SONAR_SOURCE_CHIRP_WK:
            return beams & 0x60800000;
        case SONAR_SOURCE_CHIRP_VK:
            return beams & 0x1C004000;
        default:
            return beams;
    }
}

U32 S_TRANSDUCER_u32GetBeamsSupportedByModel(void) {
    const U32 list[] = {S_TRANSDUCER_u32GetDefaultTransducer(), 17, 18, 29, 4, 1, 19, 20, 21, 22, 24, 0};
    U32 beams = 0;
    for (U32 id : list) {
        if (id < S_TRANSDUCER_COUNT && s_sTransducerSpecifics[id].pString)
            beams |= s_sTransducerSpecifics[id].u32BeamsSupported;
    }
    return beams;
}

U32 S_TRANSDUCER_u32GetLocalBeamsSupportedByModel(void) {
    return S_TRANSDUCER_u32GetBeamsSupportedByModel();
}

U32 S_TRANSDUCER_u32GetBeamsToDisplay(U8 u8Transducer) {
    if (u8Transducer >= S_TRANSDUCER_COUNT) return 0;
    return s_sTransducerSpecifics[u8Transducer].u32BeamsSupported &
           S_TRANSDUCER_u32GetBeamsSupportedByModel();
}

TRANSDUCER_TEXT S_TRANSDUCER_pasGetTransducerName(U8 u8Transducer) {
    return u8Transducer < S_TRANSDUCER_COUNT ? s_sTransducerSpecifics[u8Transducer].pString : Sonar_Unknown;
}

BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U8 u8Transducer) {
    const U32 list[] = {S_TRANSDUCER_u32GetDefaultTransducer(), 17, 18, 29, 4, 1, 19, 20, 21, 22, 24, 0};
    for (U32 id : list) {
        if (id < S_TRANSDUCER_COUNT && s_sTransducerSpecifics[id].u8TransducerID == u8Transducer) {
            log_me("[%d]: s_transducer - transducer %d is supported\n", __LINE__, u8Transducer);
            return TRUE;
        }
    }
    log_me("[%d]: s_transducer - transducer %d is not supported\n", __LINE__, u8Transducer);
    return FALSE;
}

U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Beams) {
    if (u32Beams == 0x63) return 1;
    // No beams is no transducer, not the spare row that happens to carry an empty mask.
    if (u32Beams == 0) return 0;
    for (U8 id = 2; id < S_TRANSDUCER_COUNT; id++) {
        if (s_sTransducerSpecifics[id].u32BeamsSupported == u32Beams) return id;
    }
    return 0;
}

BOOLEAN S_TRANSDUCER_bZavnImagingSupportedByModel(void) {
    return FALSE;
}

float S_TRANSDUCER_fMaximumDepthRangeMetres(void) {
    return s_fMaximumDepthRangeMetres;
}

void S_TRANSDUCER_vSetMaximumDepthRangeMetres(float fMetres) {
    s_fMaximumDepthRangeMetres = fMetres;
}

U32 S_TRANSDUCER_u32LFBeamFrequencyHertz(void) {
    return S_MENU_u32Get(FCC("CSFL")) * 1000;
}

void S_TRANSDUCER_vCompositeEnable(U8) {}
void S_TRANSDUCER_v2DEnable(U8) {}
void S_TRANSDUCER_v360ImagingEnable(U8) {}
void S_TRANSDUCER_vImagingEnable(U8) {}

// Shared helpers of the sonar menu modules.

const VIEW_AND_SPLIT All2DViews[ALL_2D_VIEWS] = {
    {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},
    {ZAVN_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {ZAVN_DIGIT_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_SIDESCAN_PLUS_2D_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_3D_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

const VIEW_AND_SPLIT AllSideViews[ALL_SIDE_VIEWS] = {
    {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW},
    {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

const VIEW_AND_SPLIT AllNadrelImagingViews[ALL_NADREL_VIEWS] = {
    {NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

const VIEW_AND_SPLIT ImagingPanes[IMAGING_PANES] = {
    {SONAR_SIDEVIEW, SPLIT_FULL_WINDOW},
    {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
};

const VIEW_AND_SPLIT AllDovrigViews[ALL_DOVRIG_VIEWS] = {
    {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {NADRELIMAGING_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    {CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
};

BOOLEAN S_MENU_bOn(FOURCHARID key) {
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    return H_DATABASE_bFetchU32(key, &v, &bValid) && bValid && v != 0;
}

U32 S_MENU_u32Get(FOURCHARID key, U32 u32Default) {
    U32 v = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(key, &v, &bValid) || !bValid) return u32Default;
    return v;
}

BOOLEAN S_MENU_bIceMode(void) {
    return S_MENU_bOn(FCC("SICE"));
}

BOOLEAN S_MENU_bSuperUser(void) {
    return S_MENU_bOn(FCC("SMSU"));
}

U32 S_MENU_u32State(void) {
    U32 v = STATE_NORMAL_RUN;
    H_DATABASE_bFetchU32(FCC("CCST"), &v);
    return v;
}

void S_MENU_vRemoveHot(MENU_TEXT pName, const VIEW_AND_SPLIT* pPanes, size_t n) {
    for (size_t i = 0; i < n; i++) U_MENU_bUnregisterHotMenuItem(pName, pPanes[i].eView, pPanes[i].eSplit);
}

void S_MENU_vWriteU32(FOURCHARID key, U32 value) {
    H_DATABASE_bUpdateEverythingU32(key, value, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}
