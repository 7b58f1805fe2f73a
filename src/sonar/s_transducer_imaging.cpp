// Views and menu items of the side- and down-looking imaging sonars.

#include "history/t_n_history.h"
#include "menu/t_info_layers.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/s_sonar_icons.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_view.h"

namespace {

// Adds and removes the sonar imaging views and the menu items that go with them. Most entry points
// take one flag: TRUE registers layers or items, FALSE removes them by the same label and pane.
// Settings are tied to database keys, so the functions share state through those keys rather than
// through variables here. The side scan settings wrappers all feed a transducer code into one
// function that picks the frequency choices. The depth source and pings items restrict each other:
// each is built from the other's current value.
const MENU_TEXT kOffOn[] = {Off, On};
const U32 kOffOnValues[] = {0, 1};
// Menu order, not numeric order. kPaletteIcons must list the same palettes in the same order, and
// the registrations pass the count 12 as a literal, so all of these change together. The third
// choice, for example, stores 7 and shows THUMB(7), which is element 6 of the thumbnail array.
const U32 kPaletteValues[] = {5, 6, 7, 4, 3, 1, 2, 8, 9, 10, 11, 12};
// Each choice shows the thumbnail of its palette number.
#define THUMB(n) &Sonar_ImagingPalette_Thumbnails[(n)-1]
const ICON* const kPaletteIcons[] = {THUMB(5), THUMB(6), THUMB(7), THUMB(4),  THUMB(3),  THUMB(1),
                                     THUMB(2), THUMB(8), THUMB(9), THUMB(10), THUMB(11), THUMB(12)};
#undef THUMB

// Each row carries limits in its own unit, and the rows are not exact conversions of each other:
// 360 feet equals 60 fathoms, but 120 metres is about 394 feet.
const MENU_LIMITS kSideRange[] = {
    {U_FEET, 6, 360, 1}, {U_METRES, 2, 120, 1}, {U_FATHOMS, 1, 60, 1}, {U_NONE, 0, 10, 1}};
const MENU_LIMITS kHighFrequencySideRange[] = {
    {U_FEET, 6, 600, 1}, {U_METRES, 2, 180, 1}, {U_FATHOMS, 1, 100, 1}, {U_NONE, 0, 10, 1}};
const MENU_LIMITS kRotatingSideRange[] = {{U_FEET, 6, 150, 1}, {U_METRES, 2, 45, 1}, {U_NONE, 1, 10, 1}};
const MENU_LIMITS kSideOffset[] = {
    {U_FEET, -50, 0, 10}, {U_METRES, -16, 0, 3}, {U_FATHOMS, -8, 0, 2}, {U_NONE, 0, 10, 1}};
// Shared by the range slider and the two offset sliders, so a change here affects both.
const MENU_STEP_LEVELS kDepthLevels[] = {
    {U_FEET, 50, 150, 150}, {U_METRES, 15, 45, 45}, {U_FATHOMS, 10, 25, 25}, {U_NONE, 15, 45, 45}};
const MENU_STEP_MULTIPLIER kMultipliers[] = {
    {U_FEET, 1, 5, 10, 10}, {U_METRES, 1, 5, 10, 10}, {U_FATHOMS, 1, 5, 10, 10}, {U_NONE, 1, 5, 10, 10}};
const MENU_LIMITS kSensitivity[] = {{U_NONE, -10, 20, 1}};
const MENU_LIMITS kContrast[] = {{U_NONE, 1, 20, 1}};
const MENU_LIMITS kTvg[] = {{U_NONE, 0, 255, 1}};
const MENU_LIMITS kAmplitude[] = {{U_NONE, 0, 100, 1}};
const MENU_LIMITS kFrequencyAdjust[] = {{U_NONE, 10, 800, 1}};

const MENU_TEXT kSideBeam[] = {Left, Sonar_Both, Right};
// Parallel to kSideBeam, whose middle entry is Sonar_Both. The stored value is therefore not the
// position in the list: Both stores 3 and Right stores 2.
const U32 kSideBeamValues[] = {1, 3, 2};
const MENU_TEXT kOrientation[] = {Sonar_Normal, Sonar_Reverse};
const MENU_TEXT kDepthSource[] = {Sonar_Auto, Sonar_TwoD_Element};
// The order matters: registerPings passes a count of 1 to offer just the first entry, which stores
// 0.
const MENU_TEXT kPings[] = {Sonar_TwoD_Plus_WK, Sonar_WK};
// Off and On must stay first, because users without super user rights are given only the first two
// entries.
const MENU_TEXT kMaxWK[] = {Off, On, Sonar_Max_WK_3, Sonar_Max_WK_4, Sonar_Max_WK_5};
// Inverted compared with kOffOnValues: here On stores 0 and Off stores 1.
const U32 kMaxWKValues[] = {1, 0, 2, 3, 4};

// These codes play two roles. They are the values that the frequency selectors store, and SSF3,
// SSF4 and SSF5 are also the keys of the super user adjustment sliders.
const U32 SSF4 = FCC("SSF4"), SSF5 = FCC("SSF5"), SSF3 = FCC("SSF3"), SSF1 = FCC("SSF1");
const MENU_TEXT k455_262[] = {Sonar_Freq_455kHz, Sonar_Freq_262kHz};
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

// Items are unregistered by label, and the label depends on the transducer and the CHIRP state.
// Clearing this whole list removes the selector whichever label it was registered under.
const MENU_TEXT kFrequencyItems[] = {Sonar_Imaging_Display_Frequency, Sonar_Imaging_CHIRP_Display_Frequency,
                                     Sonar_VK_Display_Frequency,      Sonar_VK_CHIRP_Display_Frequency,
                                     Sonar_WK_Display_Frequency,      Sonar_WK_CHIRP_Display_Frequency};

// Registers a view that fills the window; split views call the split registration functions
// directly instead.
void registerBackground(DRAW_FUNCTION* f, LAYER_ID view, FOURCHARID key) {
    U_VIEW_bRegisterLayer(f, view, USED_BY_NONE, 0, key, TRUE, Sonar_Playback, Sonar_Simulation,
                          Sonar_Simulation);
}

// Adds the instrument layer on top of the view given in over. It has no database key of its own
// (0) and no status texts.
void registerInstruments(LAYER_ID layer, LAYER_ID over, U32 user) {
    U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, layer, over, user, 0, TRUE,
                          nullptr, nullptr, nullptr);
}

// Shows or hides the offset sliders of the two side view panes according to the stored range.
// Enabling is only a request: at a range of 16.0 or less the items are removed, just as when
// disabling, while 16.5 registers them.
void rangeOffsets(BOOLEAN bEnable) {
    // The fetch result is not checked, so this start value matters: a range still at 0 leads to
    // the removal branch.
    float range = 0.0f;
    H_DATABASE_bFetchFloat(FCC("SSSR"), &range);
    if (bEnable && range > 16.0f) {
        // Both sliders have the same label and view and differ by pane, menu id and key, so each
        // pane keeps its own offset.
        U_MENU_bRegisterHotVarStepSliderMenu(
            Sonar_VK_Range_Offset, &Sonar_Range_icon, MENU_SIDEBEAM_RANGE_LEFT_OFFSET, FCC("SIOL"),
            kSideOffset, kDepthLevels, kMultipliers, nullptr, nullptr, nullptr, M_ADVANCED,
            SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
        U_MENU_bRegisterHotVarStepSliderMenu(
            Sonar_VK_Range_Offset, &Sonar_Range_icon, MENU_SIDEBEAM_RANGE_RIGHT_OFFSET, FCC("SIOR"),
            kSideOffset, kDepthLevels, kMultipliers, nullptr, nullptr, nullptr, M_ADVANCED,
            SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    } else {
        U_MENU_bUnregisterHotMenuItem(Sonar_VK_Range_Offset, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                                      SPLIT_LEFT_WINDOW);
        U_MENU_bUnregisterHotMenuItem(Sonar_VK_Range_Offset, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                                      SPLIT_RIGHT_WINDOW);
    }
}

// n must equal the length of both texts and values, since the arrays are passed as bare pointers.
void frequencySelector(MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key, U32 n, const MENU_TEXT* texts,
                       const U32* values) {
    U_MENU_bRegisterMainSelectorMenu(name, Sonar, prio, key, n, texts, values, M_BASIC);
}

// The key is one of the SSF codes. The callers add these sliders for super users only.
void adjustSlider(MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key) {
    U_MENU_bRegisterMainSliderMenu(name, Sonar_Side_View, prio, key, kFrequencyAdjust, nullptr, nullptr,
                                   nullptr, M_BASIC);
}

void removeDownItems(MENU_TEXT name) {
    S_MENU_vRemoveHot(name, AllNadrelImagingViews, ALL_NADREL_VIEWS);
}

}  // namespace

// Removal comes before the ice mode check, so the layers can still be taken down in ice mode,
// where enabling does nothing. The other view functions follow the same order.
void vViewVerticalScroll(BOOLEAN bEnable) {
    if (!bEnable) {
        U_VIEW_bUnRegisterLayer(SONAR_SIDEVIEW);
        U_VIEW_bUnRegisterLayer(INFO_SONAR_SIDE_VIEW_LAYER);
        return;
    }
    if (S_MENU_bIceMode()) return;
    registerBackground(T_N_HISTORY_vDrawVerticalScrollView, SONAR_SIDEVIEW, FCC("SVSV"));
    registerInstruments(INFO_SONAR_SIDE_VIEW_LAYER, SONAR_SIDEVIEW, 0);
}

void vViewVerticalScroll_HorizontalSplit(BOOLEAN bEnable) {
    if (!bEnable) {
        U_VIEW_bUnRegisterLayer(INFO_SONAR_SIDE_PLUS_SIDE_VIEW_LAYER);
        U_VIEW_bUnRegisterLayerSplit(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
        U_VIEW_bUnRegisterLayerSplit(SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
        return;
    }
    if (S_MENU_bIceMode()) return;
    // Both panes use the same draw function and the same two keys; only the pane argument tells
    // them apart.
    for (SPLIT_WINDOW_TYPE pane : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW})
        U_VIEW_bRegisterLayerSplitHorizontal(
            T_N_HISTORY_vDrawVerticalScrollView, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, USED_BY_NONE, 0,
            FCC("SVSH"), FALSE, Sonar_Playback, Sonar_Simulation, Sonar_Simulation, pane, FCC("SZSH"));
    registerInstruments(INFO_SONAR_SIDE_PLUS_SIDE_VIEW_LAYER, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, 0);
}

void vViewNadrelImaging(BOOLEAN bEnable) {
    if (!bEnable) {
        U_VIEW_bUnRegisterLayer(NADRELIMAGING_VIEW_PRIORITY);
        U_VIEW_bUnRegisterLayer(INFO_NADRELIMAGING_VIEW_LAYER);
        return;
    }
    if (S_MENU_bIceMode()) return;
    registerBackground(T_N_HISTORY_vDrawNadrelImaging, NADRELIMAGING_VIEW_PRIORITY, FCC("SVDO"));
    registerInstruments(INFO_NADRELIMAGING_VIEW_LAYER, NADRELIMAGING_VIEW_PRIORITY, 0x333333);
}

// The left pane draws the sonar history and the right pane the down imaging. Both get the same
// keys, SV2D and SZD2, and one instrument layer covers the pair.
void vViewNadrelImagingPlus2D(BOOLEAN bEnable) {
    if (!bEnable) {
        U_VIEW_bUnRegisterLayerSplit(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
        U_VIEW_bUnRegisterLayerSplit(NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
        U_VIEW_bUnRegisterLayer(INFO_NADRELIMAGING_VIEW_2D_LAYER);
        return;
    }
    if (S_MENU_bIceMode()) return;
    U_VIEW_bRegisterLayerSplit(T_N_HISTORY_vDrawSonarSplit, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, USED_BY_NONE,
                               0, FCC("SV2D"), TRUE, Sonar_Playback, Sonar_Simulation, Sonar_Simulation,
                               SPLIT_LEFT_WINDOW, FCC("SZD2"));
    U_VIEW_bRegisterLayerSplit(T_N_HISTORY_vDrawNadrelImagingSplit, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY,
                               USED_BY_NONE, 0, FCC("SV2D"), TRUE, Sonar_Playback, Sonar_Simulation,
                               Sonar_Simulation, SPLIT_RIGHT_WINDOW, FCC("SZD2"));
    registerInstruments(INFO_NADRELIMAGING_VIEW_2D_LAYER, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, 0x333333);
}

void vViewSideScan2DCombo(BOOLEAN) {}
void vChartPlusWKView(BOOLEAN) {}
void vMenuZavn360Mode(BOOLEAN) {}

void vMenuSideView(BOOLEAN bEnable) {
    struct PANE_KEY {
        VIEW_AND_SPLIT pane;
        FOURCHARID key;
    };
    // Panes that share SSWV share one setting, so a side chosen in the full view also applies in
    // the combined views. The two panes of the split side view have separate keys and can show
    // different sides.
    static const PANE_KEY kPanes[] = {
        {{SONAR_SIDEVIEW, SPLIT_FULL_WINDOW}, FCC("SSWV")},
        {{SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}, FCC("SSWU")},
        {{SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}, FCC("SSWL")},
        {{VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}, FCC("SSWV")},
        {{VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}, FCC("SSWV")},
        {{CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}, FCC("SSWV")},
    };
    for (const PANE_KEY& p : kPanes) {
        if (bEnable)
            U_MENU_bRegisterHotSelectorMenu(Sonar_VK_Side, &Sonar_SideView_icon, MENU_SIDEBEAM_VIEW, p.key, 3,
                                            kSideBeam, kSideBeamValues, M_BASIC, p.pane.eView, p.pane.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(Sonar_VK_Side, p.pane.eView, p.pane.eSplit);
    }
    // Range lines are a main menu item rather than a pane item, so they are registered once,
    // outside the loop.
    if (bEnable)
        U_MENU_bRegisterMainSelectorMenu(Sonar_VK_Range_Lines, Sonar, MENU_SIDE_VIEW_LINES, FCC("SSVL"), 2,
                                         kOffOn, kOffOnValues, M_ADVANCED);
    else
        U_MENU_bUnregisterMainMenuItem(Sonar_VK_Range_Lines, Sonar);
}

// Puts the range slider in each side view and then brings the offset sliders into line with the
// stored range. Disabling removes both kinds.
void vMenuSideScanRange(BOOLEAN bEnable) {
    if (!bEnable) {
        S_MENU_vRemoveHot(Sonar_VK_Range, AllSideViews, ALL_SIDE_VIEWS);
        rangeOffsets(FALSE);
        return;
    }
    for (const VIEW_AND_SPLIT& p : AllSideViews) {
        // The code under YST3 picks the limits and whether Auto is offered. Code 38 gets the short
        // rotating ranges without Auto, 16 the standard ranges without Auto, 26 and 31 the long
        // ranges with Auto, and others the standard ranges with Auto. In feet the maximum is thus
        // 150, 360, 600 and 360.
        const U32 side = S_MENU_u32Get(FCC("YST3"));
        const MENU_LIMITS* limits = kSideRange;
        MENU_TEXT left = Sonar_Auto;
        if (side == 38) {
            limits = kRotatingSideRange;
            left = nullptr;
        } else if (side == 16) {
            left = nullptr;
        } else if (side == 26 || side == 31) {
            limits = kHighFrequencySideRange;
        }
        U_MENU_bRegisterHotVarStepSliderMenu(Sonar_VK_Range, &Sonar_Range_icon, MENU_SIDEBEAM_RANGE,
                                             FCC("SSSR"), limits, kDepthLevels, kMultipliers, left, nullptr,
                                             nullptr, M_BASIC, p.eView, p.eSplit);
    }
    // TRUE does not force the offsets on; rangeOffsets still compares the stored range with its
    // threshold.
    rangeOffsets(TRUE);
}

// Makes the file-local helper callable from outside. Calling it with TRUE after a range change
// re-evaluates the threshold and may remove the sliders.
void vMenuSideScanRangeOffset(BOOLEAN bEnable) {
    rangeOffsets(bEnable);
}

// Handles sensitivity for the side views, and enhance, contrast and sensitivity for the down
// views. An item added to either loop needs a matching removal in the disable branch.
void vMenuSideScanGrayscaleAdjustAllSideViews(BOOLEAN bEnable) {
    if (!bEnable) {
        S_MENU_vRemoveHot(Sonar_VK_Sensitivity, AllSideViews, ALL_SIDE_VIEWS);
        removeDownItems(Sonar_WK_Enhance);
        removeDownItems(Sonar_WK_Contrast);
        removeDownItems(Sonar_WK_Sensitivity);
        return;
    }
    for (const VIEW_AND_SPLIT& p : AllSideViews)
        U_MENU_bRegisterHotProgBarMenu(Sonar_VK_Sensitivity, &Sonar_Sensitivity_icon,
                                       MENU_SIDESCAN_SENSITIVITY, FCC("SSSS"), kSensitivity, nullptr, nullptr,
                                       nullptr, M_BASIC, p.eView, p.eSplit);
    for (const VIEW_AND_SPLIT& p : AllNadrelImagingViews) {
        // The view that combines chart, 2D and down imaging uses its own menu ids for enhance and
        // sensitivity; contrast uses the same id everywhere.
        const bool bChart2D = p.eView == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY;
        // An action item: it opens a dialog through the callback and has no database key.
        U_MENU_bRegisterHotActionMenu(
            Sonar_WK_Enhance, &Sonar_Enhance_icon,
            bChart2D ? MENU_NADRELIMAGING_ENHANCE_CHART_SONAR_WK_VIEW : MENU_NADRELIMAGING_ENHANCE,
            T_N_HISTORY_vCreateWkEnhanceDialog, FALSE, M_ADVANCED, p.eView, p.eSplit);
        U_MENU_bRegisterHotProgBarMenu(Sonar_WK_Contrast, nullptr, MENU_NADRELIMAGING_CONTRAST, FCC("SDSN"),
                                       kContrast, nullptr, nullptr, nullptr, M_EXCLUSIVE_BASIC, p.eView,
                                       p.eSplit);
        U_MENU_bRegisterHotProgBarMenu(
            Sonar_WK_Sensitivity, &Sonar_Sensitivity_icon,
            bChart2D ? MENU_NADRELIMAGING_SENSITIVITY_CHART_SONAR_WK_VIEW : MENU_NADRELIMAGING_SENSITIVITY,
            FCC("SDSS"), kSensitivity, nullptr, nullptr, nullptr, M_BASIC, p.eView, p.eSplit);
    }
}

// Builds or removes the imaging settings for one transducer code. Enabling first clears the old
// frequency items, then reduces the code to a simpler one where possible, and then picks selectors
// by the result. Removal ignores u32Transducer, so any of the wrappers can undo what another one
// registered.
void vMenuSideScanSettingsAll(BOOLEAN bEnable, U32 u32Transducer) {
    const U32 modelBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    const U32 state = S_MENU_u32State();
    const bool bSuper = S_MENU_bSuperUser();
    // Working copy that is rewritten below; the order of the tests matters because later ones see
    // the reduced code.
    U32 t = u32Transducer;
    if (!bEnable) {
        for (MENU_TEXT item : kFrequencyItems) U_MENU_bUnregisterMainMenuItem(item, Sonar);
        U_MENU_bUnregisterMainMenuItem(Sonar_VK_Orientation, Sonar);
        S_MENU_vRemoveHot(Sonar_VK_Colors, AllSideViews, ALL_SIDE_VIEWS);
        S_MENU_vRemoveHot(Sonar_VK_Dynamic_Contrast, AllSideViews, ALL_SIDE_VIEWS);
        removeDownItems(Sonar_TwoD_Amplitude_Adjust);
        removeDownItems(Sonar_WK_Colors);
        removeDownItems(Sonar_WK_Dynamic_Contrast);
        // The adjustment items are removed before the tab that holds them, and only when the user
        // is a super user at the time of removal.
        if (bSuper) {
            U_MENU_bUnregisterMainMenuItem(Sonar_F462kHz_Adj, Sonar_Side_View);
            U_MENU_bUnregisterMainMenuItem(Sonar_F262kHz_Adj, Sonar_Side_View);
            U_MENU_bUnregisterMainMenuItem(Sonar_F800kHz_Adj, Sonar_Side_View);
            U_MENU_bUnregisterMainMenuItem(Sonar_TVG_Adjust, Sonar_Side_View);
            U_MENU_bUnregisterTab(Sonar_Side_View);
        }
        return;
    }
    // CHIRP labels need both settings on; one alone leaves the plain labels.
    bool bChirp = S_MENU_bOn(FCC("SCJC")) && S_MENU_bOn(FCC("SCJE"));
    // Clears leftovers from an earlier call. Without this, a change of CHIRP state or transducer
    // would leave the old label in the menu beside the new one.
    for (MENU_TEXT item : kFrequencyItems) U_MENU_bUnregisterMainMenuItem(item, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_VK_Orientation, Sonar);
    // Must run before the code is reduced below, since it tests the original number. The shared
    // values give 0 for normal and 1 for reverse.
    if (S_MENU_bIn(t, {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38}))
        U_MENU_bRegisterMainSelectorMenu(Sonar_VK_Orientation, Sonar, MENU_SONAR_VK_ORIENTATION, FCC("SSIO"),
                                         2, kOrientation, kOffOnValues, M_ADVANCED);
    // Reduces the code to what the model's beams support. Code 10 without 800 kHz and code 5
    // without 262 kHz both become 9, which has a single frequency and so no selector. Codes 26,
    // 31, 36 and 37 become 10; being in the same chain, they do not pass through the 800 kHz test.
    if (t == 10 && !(modelBeams & BEAM_VK_800KHZ)) {
        log_me("[%d]: s_transducer - 800khz not supported\n", __LINE__);
        t = 9;
    } else if (t == 5 && !(modelBeams & BEAM_VK_262KHZ)) {
        log_me("[%d]: s_transducer - 262khz not supported\n", __LINE__);
        t = 9;
    } else if (S_MENU_bIn(t, {26, 31, 36, 37})) {
        t = 10;
    }
    if (bSuper)
        U_MENU_bRegisterMainProgBarMenu(Sonar_TVG_Adjust, Sonar_Side_View, MENU_TVG_ADJUST, FCC("SSST"), kTvg,
                                        nullptr, nullptr, nullptr, M_BASIC);
    // During playback no frequency selector is offered, and the old ones are already gone.
    // Colours, contrast and the TVG slider are still registered.
    if (state != STATE_PLAYBACK) {
        const bool bDown = S_MENU_bIn(t, {15, 17, 18, 28, 30, 35});
        // The down imaging settings can only switch CHIRP on: if the first pair of settings
        // already did so, it stays on.
        if (bDown && S_MENU_bOn(FCC("SCIC")) && S_MENU_bOn(FCC("SCIE"))) bChirp = true;
        // Down imaging codes store their frequency under a separate key, so choosing one there
        // leaves the side imaging choice alone.
        const FOURCHARID key = bDown ? FCC("SDIF") : FCC("SSIF");
        const MENU_TEXT imaging =
            bChirp ? Sonar_Imaging_CHIRP_Display_Frequency : Sonar_Imaging_Display_Frequency;
        const MENU_TEXT down = bChirp ? Sonar_WK_CHIRP_Display_Frequency : Sonar_WK_Display_Frequency;
        // Codes without a branch below, such as 16, 25 and 38, get no frequency selector.
        if (t == 5) {
            // Uses the plain label and texts even when bChirp is set.
            frequencySelector(Sonar_Imaging_Display_Frequency, MENU_IMAGING_FREQUENCY_SELECT, key, 2,
                              k455_262, k455_262Values);
            if (bSuper) {
                adjustSlider(Sonar_F462kHz_Adj, MENU_462KHZ_FREQUENCY, FCC("SSF4"));
                adjustSlider(Sonar_F262kHz_Adj, MENU_262KHZ_FREQUENCY, FCC("SSF3"));
            }
        } else if (t == 9) {
            if (bSuper) adjustSlider(Sonar_F462kHz_Adj, MENU_462KHZ_FREQUENCY, FCC("SSF4"));
        } else if (S_MENU_bIn(t, {10, 15, 17, 18})) {
            // Shared by side code 10 and down codes 15, 17 and 18. They get the same choices, but
            // key makes 10 store under SSIF and the others under SDIF.
            frequencySelector(imaging, MENU_IMAGING_FREQUENCY_SELECT, key, 2,
                              bChirp ? k455_800Chirp : k455_800, k455_800Values);
            if (bSuper) {
                adjustSlider(Sonar_F800kHz_Adj, MENU_800KHZ_FREQUENCY, FCC("SSF5"));
                adjustSlider(Sonar_F462kHz_Adj, MENU_462KHZ_FREQUENCY, FCC("SSF4"));
            }
        } else if (S_MENU_bIn(t, {28, 30, 35})) {
            frequencySelector(down, MENU_WK_IMAGING_FREQUENCY_SELECT, FCC("SDIF"), 3,
                              bChirp ? k455_800_1200Chirp : k455_800_1200, k455_800_1200Values);
        } else if (t == 33) {
            frequencySelector(down, MENU_WK_IMAGING_FREQUENCY_SELECT, FCC("SDIF"), 2, k455_1200Chirp,
                              k455_1200Values);
        } else if (t == 34) {
            // Code 34 is not a down code, so its choice is stored under SSIF.
            frequencySelector(imaging, MENU_IMAGING_FREQUENCY_SELECT, key, 2,
                              bChirp ? k455_1200Chirp : k455_1200, k455_1200Values);
            if (bSuper) adjustSlider(Sonar_F462kHz_Adj, MENU_462KHZ_FREQUENCY, FCC("SSF4"));
        }
        // Receives the reduced code, for example 10 when the caller passed 26.
        S_TRANSDUCER_vUpdateChirpImagingVKFreqMenu(t);
    }
    for (const VIEW_AND_SPLIT& p : AllSideViews) {
        U_MENU_bRegisterHotIconSelectorMenu(Sonar_VK_Colors, &Sonar_Palette_icon, MENU_SIDE_VIEW_SONAR_COLORS,
                                            FCC("SSSC"), 12, kPaletteIcons, kPaletteValues, M_BASIC, p.eView,
                                            p.eSplit);
        U_MENU_bRegisterHotSelectorMenu(Sonar_VK_Dynamic_Contrast, nullptr, MENU_SIDESCAN_GAMMA_CORRECTION,
                                        FCC("SSGC"), 2, kOffOn, kOffOnValues, M_BASIC, p.eView, p.eSplit);
    }
    for (const VIEW_AND_SPLIT& p : AllNadrelImagingViews) {
        // Registered for super users only, although the disable branch removes it without checking
        // the user.
        if (bSuper)
            U_MENU_bRegisterHotProgBarMenu(Sonar_TwoD_Amplitude_Adjust, nullptr, MENU_NADRELIMAGING_CONTRAST,
                                           FCC("SA2D"), kAmplitude, nullptr, nullptr, nullptr, M_BASIC,
                                           p.eView, p.eSplit);
        U_MENU_bRegisterHotIconSelectorMenu(Sonar_WK_Colors, nullptr, MENU_SIDE_VIEW_SONAR_COLORS,
                                            FCC("SDSC"), 12, kPaletteIcons, kPaletteValues, M_BASIC, p.eView,
                                            p.eSplit);
        U_MENU_bRegisterHotSelectorMenu(Sonar_WK_Dynamic_Contrast, nullptr,
                                        MENU_NADRELIMAGING_GAMMA_CORRECTION, FCC("SDGC"), 2, kOffOn,
                                        kOffOnValues, M_BASIC, p.eView, p.eSplit);
    }
}

// Code 5 offers 455 and 262 kHz, or no selector if the model lacks the 262 kHz beam.
void vMenuSideScanSettingsNormal(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 5);
}
// Code 9 has one frequency, so a super user gets a slider to adjust it but nobody gets a selector.
void vMenuSideScanSettingsCompact(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 9);
}
void vMenuSideScanSettingsKelvra(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 10);
}
// Codes 26, 31 and 36 all pass the orientation test and then become 10, so this wrapper and the
// next two build the same menus.
void vMenuSideScanSettingsZavn(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 26);
}
void vMenuSideScanSettingsZavnXR(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 31);
}
void vMenuSideScanSettingsIntZavnXR(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 36);
}
void vMenuSideScanSettingsZavn500kHz(BOOLEAN bEnable) {
    vMenuSideScanSettingsAll(bEnable, 34);
}

// Passes on the code under SSTS if it is one of the listed ones and otherwise falls back to 15. A
// stored 5, for instance, gives the 455 and 800 kHz choices under SDIF, without an orientation
// item.
void vMenuWKSettings(BOOLEAN bEnable) {
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    vMenuSideScanSettingsAll(bEnable, S_MENU_bIn(t, {17, 18, 26, 28, 30, 31, 33, 35, 36, 37}) ? t : 15);
}

// Starts by removing the item, so it also serves as a refresh: after a change to a code other than
// 26 or 37 the item simply stays gone.
void vMenuMaxWK(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_Max_WK, Sonar);
    const U32 t = S_MENU_u32Get(FCC("SSTS"));
    if (!bEnable || (t != 26 && t != 37)) return;
    U_MENU_bRegisterMainSelectorMenu(Sonar_Max_WK, Sonar, MENU_SONAR_WK_MAX_MODE, FCC("SMDI"),
                                     S_MENU_bSuperUser() ? 5 : 2, kMaxWK, kMaxWKValues, M_BASIC);
}

// The argument is ignored; both TRUE and FALSE remove the item.
void vMenuImagingAutoPingOff(BOOLEAN) {
    U_MENU_bUnregisterMainMenuItem(Sonar_VK_Background_Pinging, Sonar);
}

namespace {
void registerDepthSource() {
    U_MENU_bRegisterMainSelectorMenu(Sonar_Digital_Depth_Source, Sonar, MENU_DIGITAL_DEPTH_SOURCE,
                                     FCC("SDDS"), 2, kDepthSource, kOffOnValues, M_ADVANCED);
}

// Keeps the rule that a depth source other than Auto goes with the pings choice 0. With source 0
// both choices are offered; with any other source only Sonar_TwoD_Plus_WK is.
void registerPings(U32 u32DepthSource) {
    if (u32DepthSource == 0) {
        U_MENU_bRegisterMainSelectorMenu(Sonar_WK_Pings, Sonar, MENU_WK_PINGS_SOURCE, FCC("SDIP"), 2, kPings,
                                         kOffOnValues, M_ADVANCED);
    } else {
        U_MENU_bRegisterMainSelectorMenu(Sonar_WK_Pings, Sonar, MENU_WK_PINGS_SOURCE, FCC("SDIP"), 1, kPings,
                                         kOffOnValues, M_ADVANCED);
        // A stored 1 would no longer match an offered choice, so the setting is put back to the
        // one that remains.
        H_DATABASE_bUpdateValueU32(FCC("SDIP"), 0, P_NORMAL);
    }
}
}  // namespace

// Ice mode counts as disabling here, so the item is actively removed, whereas the view functions
// just return.
void vDigitalDepthSelectMenu(BOOLEAN bEnable) {
    if (S_MENU_bIceMode() || !bEnable) {
        U_MENU_bUnregisterMainMenuItem(Sonar_Digital_Depth_Source, Sonar);
        return;
    }
    // With pings set to 1 nothing happens: the item is not added, and one already in the menu is
    // not removed.
    if (S_MENU_u32Get(FCC("SDIP")) == 0) registerDepthSource();
}

void vWKPingsMenu(BOOLEAN bEnable) {
    if (S_MENU_bIceMode() || !bEnable) {
        U_MENU_bUnregisterMainMenuItem(Sonar_WK_Pings, Sonar);
        return;
    }
    registerPings(S_MENU_u32Get(FCC("SDDS")));
}

// Meant for a change of the pings choice: it takes the value from the caller instead of reading
// SDIP. Only 0 has an effect; it brings the depth source item back.
void S_TRANSDUCER_vCrossCheckDigitalDepthSource(U32 u32PingsSource) {
    if (u32PingsSource == 0 && !S_MENU_bIceMode()) registerDepthSource();
}

// The counterpart for a change of depth source. It rebuilds the pings item from the value passed
// in, and a nonzero value also resets SDIP to 0.
void S_TRANSDUCER_vCrossCheckWKPingsSource(U32 u32DigitalDepthSource) {
    if (!S_MENU_bIceMode()) registerPings(u32DigitalDepthSource);
}
