// The 2D sonar views and their menu items.

#include <atomic>

#include "history/t_n_history.h"
#include "menu/t_info_layers.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/s_sonar_icons.h"
#include "sonar/s_transducer_menus.h"
#include "texts/u_text_sonar.h"
#include "texts/u_text_system.h"
#include "texts/u_text_view.h"

namespace {

// Records that vMenuSuperUserExtras has registered its items, so that a later disable removes them
// even if super-user mode has ended since. Like bRegistered2D it is a plain flag without a lock,
// so the calls that touch it must not overlap.
BOOLEAN s_bSuperUserMenusEnabled = FALSE;
// TRUE while vMenuJigging has the jigging item in the 2D views. It turns repeated calls with an
// unchanged answer into no-ops, in both directions.
BOOLEAN bRegistered2D = FALSE;
// Set by the history task's menu updates, read by the ping task.
std::atomic<U32> s_eInterferenceRejection{1};  // IR_Setting1

// Registration is a mail handled by another task, so the text, value and limit tables given to it
// have static storage and stay valid after the handler returns. Keep new tables static or at
// namespace scope too. This pair also serves two-way choices that are not Off/On, such as
// kBottomView, where 0 is the first text and 1 the second.
const MENU_TEXT kOffOn[] = {Off, On};
const U32 kOffOnValues[] = {0, 1};

// Builds the single row of a setting without a physical unit; the step is 1 unless given. range(1,
// 10) yields {U_NONE, 1, 10, 1}. The tables are passed on as bare pointers without a length, and
// each of them, here and below, ends in a U_NONE row; keep that row last.
constexpr MENU_LIMITS range(float lo, float hi, float step = 1.0f) {
    return {U_NONE, lo, hi, step};
}
const MENU_LIMITS kLimits1to10[] = {range(1, 10)};
const MENU_LIMITS kLimits1to20[] = {range(1, 20)};
const MENU_LIMITS kLimits1to40[] = {range(1, 40)};
const MENU_LIMITS kLimits10to200[] = {range(10, 200)};
const MENU_LIMITS kLimits50to400[] = {range(50, 400)};
const MENU_LIMITS kLimits0to80[] = {range(0, 80)};
const MENU_LIMITS kLimits1to256[] = {range(1, 256)};
const MENU_LIMITS kLimits1to255[] = {range(1, 255)};
// One row per depth unit, because the limits are round numbers in each unit and not exact
// conversions: 10 feet is about 3.05 metres, but the metre row stops at 3.
const MENU_LIMITS kDepthOffset[] = {
    {U_FEET, -10, 10, 0.1f}, {U_METRES, -3, 3, 0.1f}, {U_FATHOMS, -4, 4, 0.1f}, {U_NONE, -10, 10, 0.1f}};
// The step varies with the unit as well as the limit: whole feet, half metres, tenths of a fathom.
// Every row starts at 0, and vMenuDepthAlarm passes the text Off along with this table.
const MENU_LIMITS kDepthAlarm[] = {
    {U_FEET, 0, 100, 1}, {U_METRES, 0, 30, 0.5f}, {U_FATHOMS, 0, 50, 0.1f}, {U_NONE, 0, 100, 1}};

// The upper-range tables stop short of the lower-range table of the same name by 10 feet, 3 metres
// or 2 fathoms: 230 against 240 feet, 72 against 75 metres, 38 against 40 fathoms. With both
// sliders at their maximum some depth therefore remains between them. Change the two tables of a
// pair together.
const MENU_LIMITS kUpper240[] = {
    {U_FEET, 0, 230, 1}, {U_METRES, 0, 72, 1}, {U_FATHOMS, 0, 38, 1}, {U_NONE, 1, 10, 1}};
const MENU_LIMITS kUpper1875[] = {
    {U_FEET, 0, 1865, 1}, {U_METRES, 0, 622, 1}, {U_FATHOMS, 0, 313, 1}, {U_NONE, 1, 10, 1}};
const MENU_LIMITS kUpper1000[] = {
    {U_FEET, 0, 990, 1}, {U_METRES, 0, 327, 1}, {U_FATHOMS, 0, 168, 1}, {U_NONE, 1, 10, 1}};
// The metre maximum of each lower-range table is repeated as the fMaxMetres argument of its
// handler: 75 here, 625 for kLower1875 and 330 for kLower1000. A new limit has to be changed in
// both places, or the slider and the maximum depth range disagree.
const MENU_LIMITS kLower240[] = {
    {U_FEET, 1, 240, 1}, {U_METRES, 0, 75, 1}, {U_FATHOMS, 0, 40, 1}, {U_NONE, 1, 10, 1}};
const MENU_LIMITS kLower1875[] = {
    {U_FEET, 1, 1875, 1}, {U_METRES, 0, 625, 1}, {U_FATHOMS, 0, 315, 1}, {U_NONE, 1, 10, 1}};
const MENU_LIMITS kLower1000[] = {
    {U_FEET, 1, 1000, 1}, {U_METRES, 0, 330, 1}, {U_FATHOMS, 0, 170, 1}, {U_NONE, 1, 10, 1}};
// Shared by the upper-range, lower-range and maximum-depth sliders whatever their limits, as is
// s_incMultiplier. An edit here changes the stepping of all three for every transducer.
const MENU_STEP_LEVELS kDepthLevels[] = {
    {U_FEET, 50, 150, 150}, {U_METRES, 15, 45, 45}, {U_FATHOMS, 10, 25, 25}, {U_NONE, 15, 45, 45}};
const MENU_STEP_MULTIPLIER s_incMultiplier[] = {
    {U_FEET, 1, 5, 10, 10}, {U_METRES, 1, 5, 10, 10}, {U_FATHOMS, 1, 5, 10, 10}, {U_NONE, 1, 5, 10, 10}};

const MENU_TEXT kWaterType[] = {Sonar_Fresh, Sonar_Salt_shallow, Sonar_Salt_deep};
// Stored values do not follow the menu order: the second choice, shallow salt water, stores 2 and
// the third, deep salt water, stores 1. Texts and values pair up by position, so reorder both
// arrays together and leave the numbers alone, since they are what the setting SSWA holds.
const U32 kWaterTypeValues[] = {0, 2, 1};
const MENU_TEXT kZoomWidth[] = {Sonar_Narrow, Sonar_Medium, Sonar_Wide};
// The scale runs against the names: Narrow stores the largest number, 320, and Wide the smallest,
// 160.
const U32 kZoomWidthValues[] = {320, 240, 160};
const MENU_TEXT kDepthLines[] = {Off, On};
// On stores 3 here, not 1, so kOffOnValues cannot replace this table and a reader of SSDL must not
// compare it with 1.
const U32 kDepthLinesValues[] = {0, 3};
const MENU_TEXT kNoiseFilter[] = {Off, Sonar_Num_1, Sonar_Num_2, Sonar_Num_3, Sonar_Num_4};
// The levels are stored in steps of 25: choosing "3" writes 75 to SSNF.
const U32 kNoiseFilterValues[] = {0, 25, 50, 75, 100};
const MENU_TEXT kBottomView[] = {Sonar_Structure_Tint, Sonar_BottomEdge};
const MENU_TEXT kBrenlite[] = {Sonar_Max_Mode, Sonar_Clear_Mode};
const MENU_TEXT kWaterColumn[] = {Sonar_Num_Minus_3, Sonar_Num_Minus_2, Sonar_Num_Minus_1, Off,
                                  Sonar_Num_1,       Sonar_Num_2,       Sonar_Num_3};
// Negative levels are stored as unsigned wrap-around: -3 becomes 0xFFFFFFFD. Whoever reads SISF
// has to cast it back to a signed type before comparing or calculating with it.
const U32 kWaterColumnValues[] = {(U32)-3, (U32)-2, (U32)-1, 0, 1, 2, 3};
const MENU_TEXT kRtsWindow[] = {Sonar_Mono, Sonar_Color_Full, Sonar_Color_A_scope, Off};
// Off stands last in the menu but still stores 0. The full-colour value 66 belongs to this table
// only; kFlasherStyleValues uses 0 for the same text, and just the A-scope value 67 is common to
// both.
const U32 kRtsWindowValues[] = {100, 66, 67, 0};
const MENU_TEXT kFlasherStyle[] = {Sonar_Color_Full, Sonar_Color_A_scope};
const U32 kFlasherStyleValues[] = {0, 67};
const MENU_TEXT kRtsMode[] = {Sonar_Narrow, Sonar_Medium, Sonar_Wide};
// The settings hold U32, so the factor travels as its bit pattern. A reader must reinterpret the
// bits: a numeric conversion of 0x3FC00000 would give 1069547520 instead of 1.5.
const U32 kRtsModeValues[] = {0x3F800000, 0x3FC00000, 0x40000000};  // 1.0, 1.5, 2.0 as float bits
const MENU_TEXT kTransmitPower[] = {Sonar_Auto, Sonar_Low, Sonar_Medium, Sonar_High};
const U32 kTransmitPowerValues[] = {0, 1, 2, 3};
const MENU_TEXT kBandwidth[] = {Sonar_Auto, Sonar_Narrow, Sonar_Medium, Sonar_Wide};
// Medium stores 3 and Wide stores 2, so the numbers do not grow with the bandwidth. Do not compare
// them by size.
const U32 kBandwidthValues[] = {0, 1, 3, 2};
const MENU_TEXT kConeAngle[] = {Sonar_Cone_15_21, Sonar_Cone_21, Sonar_Cone_15};
const U32 kConeAngleValues[] = {0, 1, 2};
const MENU_TEXT kChirpIR[] = {Off,         Sonar_Num_1, Sonar_Num_2, Sonar_Num_3,
                              Sonar_Num_4, Sonar_Num_5, Sonar_Num_6};
const U32 kChirpIRValues[] = {0, 1, 2, 3, 4, 5, 6};

const ICON* const kFishAlarmIcons[] = {&Sonar_FishAlarmOff_icon, &Sonar_FishAlarmAll_icon,
                                       &Sonar_FishAlarmMediumLarge_icon, &Sonar_FishAlarmLarge_icon};
const U32 kFishAlarmValues[] = {0, 1, 2, 3};
// Menu order of the palettes; the stored value is the palette number. The icon table below must
// list the same numbers in the same order, since value and thumbnail are paired by position: the
// second choice stores 8 and shows thumbnail index 7. A mismatch would show one palette and select
// another.
const U32 kSonarColorsValues[] = {1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 7, 14, 6, 13, 15, 16, 17, 18, 19};
// The ice list puts palettes 20 to 22 in front and then repeats the normal list, giving 22 entries
// against 19. vMenu2DSonarColors passes these two counts as literals, so they have to follow any
// change of length.
const U32 kSonarColorsIceValues[] = {20, 21, 22, 1,  8, 2,  9,  3,  10, 4,  11,
                                     5,  12, 7,  14, 6, 13, 15, 16, 17, 18, 19};
// Each choice shows the thumbnail of its palette number.
#define THUMB(n) &Sonar_2DPalette_Thumbnails[(n)-1]
const ICON* const kSonarColorsIcons[] = {
    THUMB(1), THUMB(8),  THUMB(2), THUMB(9),  THUMB(3),  THUMB(10), THUMB(4),  THUMB(11), THUMB(5), THUMB(12),
    THUMB(7), THUMB(14), THUMB(6), THUMB(13), THUMB(15), THUMB(16), THUMB(17), THUMB(18), THUMB(19)};
const ICON* const kSonarColorsIceIcons[] = {THUMB(20), THUMB(21), THUMB(22), THUMB(1), THUMB(8),  THUMB(2),
                                            THUMB(9),  THUMB(3),  THUMB(10), THUMB(4), THUMB(11), THUMB(5),
                                            THUMB(12), THUMB(7),  THUMB(14), THUMB(6), THUMB(13), THUMB(15),
                                            THUMB(16), THUMB(17), THUMB(18), THUMB(19)};
#undef THUMB

// Registers one item per pane, all with the same key, so a change made in one view applies to the
// others. n must equal the length of both texts and values, and count must not exceed the length
// of panes; neither is checked. Nothing is removed first, so callers that can run again remove the
// item themselves.
void hotSelector(MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key, U32 n, const MENU_TEXT* texts,
                 const U32* values, MENU_USER_LEVEL level, const VIEW_AND_SPLIT* panes, size_t count,
                 const ICON* pIcon = nullptr) {
    for (size_t i = 0; i < count; i++)
        U_MENU_bRegisterHotSelectorMenu(name, pIcon, prio, key, n, texts, values, level, panes[i].eView,
                                        panes[i].eSplit);
}

// The progress-bar counterpart of hotSelector. The user level is fixed at M_BASIC, so an item for
// advanced users has to call the register function directly.
void hotProgress(MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key, const MENU_LIMITS* lim, MENU_TEXT right,
                 const VIEW_AND_SPLIT* panes, size_t count, const ICON* pIcon = nullptr) {
    for (size_t i = 0; i < count; i++)
        U_MENU_bRegisterHotProgBarMenu(name, pIcon, prio, key, lim, nullptr, right, nullptr, M_BASIC,
                                       panes[i].eView, panes[i].eSplit);
}

// Registers a full-window view with the three status texts that the 2D views share; registerSplit
// passes the same three for its halves.
void registerBackground(DRAW_FUNCTION* f, LAYER_ID view, FOURCHARID key) {
    U_VIEW_bRegisterLayer(f, view, USED_BY_NONE, 0, key, TRUE, Sonar_Playback, Sonar_Simulation,
                          Sonar_Simulation);
}

// Registers both halves of a split view under one view id, one key and one split key; only the
// draw function and the window side differ. The halves are removed one by one, so a disable needs
// an unregister call for each side.
void registerSplit(DRAW_FUNCTION* left, DRAW_FUNCTION* right, LAYER_ID view, FOURCHARID key,
                   FOURCHARID splitKey) {
    U_VIEW_bRegisterLayerSplit(left, view, USED_BY_NONE, 0, key, TRUE, Sonar_Playback, Sonar_Simulation,
                               Sonar_Simulation, SPLIT_LEFT_WINDOW, splitKey);
    U_VIEW_bRegisterLayerSplit(right, view, USED_BY_NONE, 0, key, TRUE, Sonar_Playback, Sonar_Simulation,
                               Sonar_Simulation, SPLIT_RIGHT_WINDOW, splitKey);
}

// Puts the instrument layer on top of the view given in over. It has no key of its own and no
// status texts, and it must be unregistered separately from that view.
void registerInstruments(LAYER_ID layer, LAYER_ID over, U32 user) {
    U_VIEW_bRegisterLayer(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, layer, over, user, 0, TRUE,
                          nullptr, nullptr, nullptr);
}

// One full-window 2D view in its normal and ice forms.
void view2D(BOOLEAN bEnable, LAYER_ID normal, FOURCHARID normalKey, LAYER_ID ice, FOURCHARID iceKey,
            DRAW_FUNCTION* f, LAYER_ID info, U32 user) {
    // Removes both forms without asking for the current mode, because ice mode may have changed
    // since the view was enabled. Testing the mode here could leave the other form registered.
    if (!bEnable) {
        U_VIEW_bUnRegisterLayer(normal);
        U_VIEW_bUnRegisterLayer(ice);
        U_VIEW_bUnRegisterLayer(info);
        return;
    }
    // The mode is read once, at enable time, and only that form is registered. In ice mode vView2D
    // gives the layer SONAR_ICE_VIEW_PRIORITY with key SV14, and the instruments are attached to
    // that layer instead of the normal one. The other form is not removed here, so a change of
    // mode has to go through a disable first.
    const bool bIce = S_MENU_bIceMode();
    registerBackground(f, bIce ? ice : normal, bIce ? iceKey : normalKey);
    registerInstruments(info, bIce ? ice : normal, user);
}

// Thin wrapper that leaves the tab to the caller: most items go to Sonar, while
// vMenuDovrigBatteryLow uses the alarm tab.
void mainSelector(MENU_TEXT name, MENU_TEXT tab, MENU_PRIORITY prio, FOURCHARID key, U32 n,
                  const MENU_TEXT* texts, const U32* values, MENU_USER_LEVEL level) {
    U_MENU_bRegisterMainSelectorMenu(name, tab, prio, key, n, texts, values, level);
}

// A main selector that exists whenever its handler is enabled.
void simpleSelector(BOOLEAN bEnable, MENU_TEXT name, MENU_PRIORITY prio, FOURCHARID key, U32 n,
                    const MENU_TEXT* texts, const U32* values, MENU_USER_LEVEL level) {
    // Removing first makes a repeated enable leave a single item. It also lets callers fold extra
    // conditions into bEnable: when the condition has become false, a call meant as an enable
    // takes the old item away.
    U_MENU_bUnregisterMainMenuItem(name, Sonar);
    if (bEnable) mainSelector(name, Sonar, prio, key, n, texts, values, level);
}

// Adds or removes the upper-range slider pane by pane. A disable ignores limits and works by name,
// so any of the three range handlers removes the slider whichever of them added it. The handlers
// of the old transducer must therefore be disabled before those of the new one are enabled; the
// other way round, the new slider would be lost.
void upperRange(BOOLEAN bEnable, const MENU_LIMITS* limits) {
    const VIEW_AND_SPLIT* panes = All2DViews;
    auto place = [&](const VIEW_AND_SPLIT& p) {
        if (bEnable)
            U_MENU_bRegisterHotVarStepSliderMenu(Sonar_Upper_Range, &Sonar_UpperRange_icon, MENU_UPPER_DEPTH,
                                                 FCC("SSUD"), limits, kDepthLevels, s_incMultiplier, nullptr,
                                                 nullptr, nullptr, M_ADVANCED, p.eView, p.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(Sonar_Upper_Range, p.eView, p.eSplit);
    };
    for (size_t i = 0; i < ALL_2D_VIEWS; i++) {
        const VIEW_AND_SPLIT& p = panes[i];
        // The zoom views and the zoom half of the zoom and flasher split get no upper-range
        // slider. The skips apply to adding and removing alike, so both walk the same panes.
        if (p.eView == SONAR_ZOOM_VIEW_PRIORITY || p.eView == SONAR_ZOOM_ICE_VIEW_PRIORITY) continue;
        if (p.eView == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && p.eSplit == SPLIT_RIGHT_WINDOW) continue;
        place(p);
    }
    // Starts at index ALL_SIDE_VIEWS, so the panes before it in ImagingPanes get no range slider.
    // The order of that table therefore matters here, unlike in vMenuChartSpeed, which takes all
    // of it.
    for (size_t i = ALL_SIDE_VIEWS; i < IMAGING_PANES; i++) place(ImagingPanes[i]);
    place({CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW});
}

// Handles three things together: the maximum depth range of the module, the Max Depth item of the
// main menu and the lower-range slider in the panes. vMenuLowerRange1875ft(TRUE) sets 625 metres
// and registers both sliders with kLower1875; the matching disable removes them and sets 100
// metres.
void lowerRange(BOOLEAN bEnable, const MENU_LIMITS* limits, float fMaxMetres) {
    if (bEnable) {
        S_TRANSDUCER_vSetMaximumDepthRangeMetres(fMaxMetres);
        U_MENU_bRegisterMainVarStepSliderMenu(Sonar_Max_Depth, Sonar, MENU_MAX_DEPTH_TO_PING, FCC("SSMD"),
                                              limits, kDepthLevels, s_incMultiplier, Sonar_Auto, nullptr,
                                              nullptr, M_ADVANCED);
    } else {
        // With no range handler enabled the range falls back to 100 metres, whatever fMaxMetres
        // was passed. A disable that ran after another handler's enable would overwrite the new
        // range with this value.
        S_TRANSDUCER_vSetMaximumDepthRangeMetres(100.0f);
        U_MENU_bUnregisterMainMenuItem(Sonar_Max_Depth, Sonar);
    }
    auto place = [&](const VIEW_AND_SPLIT& p) {
        if (bEnable)
            U_MENU_bRegisterHotVarStepSliderMenu(Sonar_Lower_Range, &Sonar_LowerRange_icon, MENU_LOWER_DEPTH,
                                                 FCC("SSLD"), limits, kDepthLevels, s_incMultiplier,
                                                 Sonar_Auto, nullptr, nullptr, M_BASIC, p.eView, p.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(Sonar_Lower_Range, p.eView, p.eSplit);
    };
    // Unlike the upper range, the full-window zoom views do get this slider; only the right half
    // of the zoom and flasher split is left out.
    for (const VIEW_AND_SPLIT& p : All2DViews) {
        if (p.eView == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && p.eSplit == SPLIT_RIGHT_WINDOW) continue;
        place(p);
    }
    for (size_t i = ALL_SIDE_VIEWS; i < IMAGING_PANES; i++) place(ImagingPanes[i]);
    place({CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW});
}

// Shared by the zoom and flasher split and by the ice zoom view. Both items carry an action
// callback instead of a key, so there is no stored setting behind them.
void hotActionsResetAndCursor(LAYER_ID view, SPLIT_WINDOW_TYPE pane) {
    U_MENU_bRegisterHotActionMenu(Sonar_Reset_Bottom_Zoom, &Sonar_Palette_icon,
                                  MENU_SONAR_ACTION_RESET_BOTTOM_ZOOM, T_N_HISTORY_vResetBottomZoom, FALSE,
                                  M_BASIC, view, pane);
    U_MENU_bRegisterHotActionMenu(Sonar_Show_Cursor, &Sonar_Palette_icon, MENU_SONAR_ACTION_SHOW_CURSOR,
                                  T_N_HISTORY_vShowCursor, FALSE, M_BASIC, view, pane);
}

}  // namespace

// Relaxed order is enough because the level is a single value on its own; a reader must not take a
// new level as a sign that other data written before it is visible too.
U32 S_TRANSDUCER_u32InterferenceRejection(void) {
    return s_eInterferenceRejection.load(std::memory_order_relaxed);
}

void vView2D(BOOLEAN bEnable) {
    view2D(bEnable, SONAR_VIEW_PRIORITY, FCC("SVSO"), SONAR_ICE_VIEW_PRIORITY, FCC("SV14"),
           T_N_HISTORY_vDrawFullScreenSonar, INFO_SONAR_VIEW_LAYER, 0x333333);
}

void vView2DZoom(BOOLEAN bEnable) {
    view2D(bEnable, SONAR_ZOOM_VIEW_PRIORITY, FCC("SVSZ"), SONAR_ZOOM_ICE_VIEW_PRIORITY, FCC("SV10"),
           T_N_HISTORY_vDrawZoomSonar, INFO_SONAR_ZOOM_VIEW_LAYER, 0x333333);
    // The two zoom actions follow the view: a disable removes them, and an enable in ice mode lets
    // the handler decide by the bottom-lock setting. In normal mode an enable leaves them
    // untouched.
    if (!bEnable)
        vHandlResetBottomAndShowCursorMenu(FALSE);
    else if (S_MENU_bIceMode())
        vHandlResetBottomAndShowCursorMenu(TRUE);
}

void vViewZavnDigits(BOOLEAN bEnable) {
    view2D(bEnable, ZAVN_DIGIT_VIEW_PRIORITY, FCC("SVBD"), ZAVN_DIGIT_ICE_VIEW_PRIORITY, FCC("SV15"),
           T_N_HISTORY_vDrawZavnDigitsScreenSonar, INFO_ZAVN_DIGIT_LAYER, 0x333333);
}

void vViewBivrelScreen(BOOLEAN bEnable) {
    view2D(bEnable, SONAR_DUAL_BEAM_VIEW_PRIORITY, FCC("SVSS"), SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY,
           FCC("SV16"), T_N_HISTORY_vDrawBivrelView, INFO_DUAL_BEAM_VIEW_LAYER, 0);
}

// Depends on three inputs: bEnable, ice mode and the point-of-sale state. Ice mode gets the
// flasher views with their items and the action back to open water; normal mode gets only the
// action that starts ice fishing. Only the disable branch takes the flasher views away, so a
// return to normal mode has to pass through it.
void vViewCircularFlasher(BOOLEAN bEnable) {
    static const VIEW_AND_SPLIT kFlasherPanes[] = {
        {SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
        {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
    };
    static const VIEW_AND_SPLIT kZoomFlasherRight[] = {
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW}};
    if (!bEnable) {
        // Its items go with its views, so that no transducer leaves flasher items behind.
        U_MENU_bUnregisterMainMenuItem(Sonar_Ice_Fishing, Sonar);
        U_MENU_bUnregisterMainMenuItem(Sonar_Open_Water, Sonar);
        S_MENU_vRemoveHot(Sonar_Flasher_Style, kFlasherPanes, 4);
        S_MENU_vRemoveHot(Sonar_Reset_Bottom_Zoom, kZoomFlasherRight, 1);
        S_MENU_vRemoveHot(Sonar_Show_Cursor, kZoomFlasherRight, 1);
        U_VIEW_bUnRegisterLayer(SONAR_FLASHER_ICE_PRIORITY);
        U_VIEW_bUnRegisterLayerSplit(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW);
        U_VIEW_bUnRegisterLayerSplit(SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
        U_VIEW_bUnRegisterLayerSplit(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW);
        U_VIEW_bUnRegisterLayerSplit(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
        U_VIEW_bUnRegisterLayer(INFO_FLASHER_SONAR_LAYER);
        U_VIEW_bUnRegisterLayer(INFO_FLASHER_SONAR_ZOOM_LAYER);
        return;
    }
    const bool bIce = S_MENU_bIceMode();
    // Outside point of sale exactly one of the two mode actions is offered, the one that leaves
    // the current mode, so the opposite one is removed first. At point of sale neither is
    // registered, and the flasher views appear only if the unit is already in ice mode.
    if (S_MENU_u32State() != STATE_POINT_OF_SALE) {
        if (bIce) {
            U_MENU_bUnregisterMainMenuItem(Sonar_Ice_Fishing, Sonar);
            U_MENU_bRegisterMainActionMenu(Sonar_Open_Water, Sonar, MENU_OPEN_WATER,
                                           T_N_HISTORY_vActionOpenWater, FALSE, M_BASIC);
        } else {
            U_MENU_bUnregisterMainMenuItem(Sonar_Open_Water, Sonar);
            U_MENU_bRegisterMainActionMenu(Sonar_Ice_Fishing, Sonar, MENU_ICE_FISHING,
                                           T_N_HISTORY_vActionIceFishing, FALSE, M_BASIC);
            return;
        }
    } else if (!bIce) {
        return;
    }
    // Reached only in ice mode. The item list and the views below must stay in step with the
    // removals in the disable branch above; whatever is added here needs its counterpart there.
    hotSelector(Sonar_Flasher_Style, MENU_RTS_WINDOW, FCC("SSRF"), 2, kFlasherStyle, kFlasherStyleValues,
                M_BASIC, kFlasherPanes, 4);
    hotActionsResetAndCursor(SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
    registerBackground(T_N_HISTORY_vDrawCircularFlasher, SONAR_FLASHER_ICE_PRIORITY, FCC("SV13"));
    // In both splits the circular flasher is on the left and the scrolling sonar, plain or zoomed,
    // on the right. That is why the reset and cursor actions go to the right window.
    registerSplit(T_N_HISTORY_vDrawCircularFlasher, T_N_HISTORY_vDrawSonarFlasherSplit,
                  SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, FCC("SV12"), FCC("SZFZ"));
    registerSplit(T_N_HISTORY_vDrawCircularFlasher, T_N_HISTORY_vDrawZoomSonarFlasherSplit,
                  SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, FCC("SV11"), FCC("SZHZ"));
    registerInstruments(INFO_FLASHER_SONAR_LAYER, SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, 0x333333);
    registerInstruments(INFO_FLASHER_SONAR_ZOOM_LAYER, SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, 0x333333);
}

void vViewOverlayCombo(BOOLEAN) {}
void vMenuSonarFlasherZoom(BOOLEAN) {}

void vMenuFrequencyLabel(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Frequency_Label, MENU_SONAR_FREQ_LABEL, FCC("SCFB"), 2, kOffOn,
                   kOffOnValues, M_ADVANCED);
}

void vMenuPescal(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Pescal_Plus, MENU_PESCAL, FCC("SSFI"), 2, kOffOn, kOffOnValues, M_BASIC);
}

void vMenuFishSensitivity(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_Pescal_Sensitivity, Sonar);
    if (bEnable)
        U_MENU_bRegisterMainProgBarMenu(Sonar_Pescal_Sensitivity, Sonar, MENU_PESCAL_SENSITIVITY, FCC("SSFS"),
                                        kLimits1to10, nullptr, nullptr, nullptr, M_ADVANCED);
}

void vMenuDepthLines(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Depth_Lines, MENU_DEPTH_LINES, FCC("SSDL"), 2, kDepthLines,
                   kDepthLinesValues, M_ADVANCED);
}

void vMenuWaterType(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Water_Type, MENU_WATER_TYPE, FCC("SSWA"), 3, kWaterType, kWaterTypeValues,
                   M_ADVANCED);
}

void vMenuZoomWidthWindow(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Zoom_Width, MENU_ZOOM_WIDTH_WINDOW, FCC("SSZW"), 3, kZoomWidth,
                   kZoomWidthValues, M_ADVANCED);
}

void vMenuColorIntensityBar(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Color_Bar, MENU_COLOR_INTENSITY_BAR, FCC("SSCI"), 2, kOffOn, kOffOnValues,
                   M_ADVANCED);
}

void vMenuNoiseFilter(BOOLEAN bEnable) {
    simpleSelector(bEnable, Sonar_Noise_Filter, MENU_NOISE_FILTER, FCC("SSNF"), 5, kNoiseFilter,
                   kNoiseFilterValues, M_ADVANCED);
}

void vMenuTemperatureOverlay(BOOLEAN bEnable) {
    // Ice mode is part of the condition, so enabling in ice mode removes an item left over from
    // normal mode.
    simpleSelector(bEnable && !S_MENU_bIceMode(), Sonar_Temperature_Graph, MENU_TEMPERATURE_OVERLAY,
                   FCC("SSTO"), 2, kOffOn, kOffOnValues, M_ADVANCED);
}

void vMenuBottomView(BOOLEAN bEnable) {
    const bool bIce = S_MENU_bIceMode();
    simpleSelector(bEnable && !bIce, Sonar_Bottom_View, MENU_BOTTOM_VIEW, FCC("SSBV"), 2, kBottomView,
                   kOffOnValues, M_ADVANCED);
    // The item is missing in ice mode, so the user could not undo an earlier BottomEdge choice
    // there. Writing 0 puts the setting back to the first choice, Structure Tint. The old choice
    // is not restored afterwards.
    if (bEnable && bIce) H_DATABASE_bUpdateValueU32(FCC("SSBV"), 0, P_NORMAL);
}

// Clears the forms of both modes first, then builds those of the current one. Surface clutter is a
// main-menu bar in normal mode and a hot-menu bar in each 2D view in ice mode; both edit SSCL, so
// the value carries over between the modes.
void vMenuSurfaceClutter(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_Surface_Clutter, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Brenlite, Sonar);
    U_MENU_bUnregisterMainMenuItem(Sonar_Water_Column_Sensitivity, Sonar);
    S_MENU_vRemoveHot(Sonar_Surface_Clutter, All2DViews, ALL_2D_VIEWS);
    if (!bEnable) return;
    const bool bIce = S_MENU_bIceMode();
    if (!bIce)
        U_MENU_bRegisterMainProgBarMenu(Sonar_Surface_Clutter, Sonar, MENU_SURFACE_CLUTTER, FCC("SSCL"),
                                        kLimits1to10, nullptr, nullptr, nullptr, M_ADVANCED);
    else
        for (const VIEW_AND_SPLIT& p : All2DViews)
            U_MENU_bRegisterHotProgBarMenu(Sonar_Surface_Clutter, nullptr, MENU_SURFACE_CLUTTER_ESKERRIT,
                                           FCC("SSCL"), kLimits1to10, nullptr, nullptr, nullptr, M_BASIC,
                                           p.eView, p.eSplit);
    mainSelector(Sonar_TwoD_Brenlite, Sonar, MENU_SONAR_TVG_SELECT, FCC("STVG"), 2, kBrenlite, kOffOnValues,
                 M_BASIC);
    // Needs a nonzero SSTS and normal mode. The setting is read only at this moment, so a later
    // change of SSTS shows in the menu only when this handler runs again.
    if (S_MENU_u32Get(FCC("SSTS")) != 0 && !bIce)
        mainSelector(Sonar_Water_Column_Sensitivity, Sonar, MENU_SONAR_IMAGING_TVG_SELECT, FCC("SISF"), 7,
                     kWaterColumn, kWaterColumnValues, M_BASIC);
}

// The sensitivity keeps its key SSS2 in both modes but is named Gain in ice mode, so both names
// have to be removed. Contrast likewise keeps S2SG but moves from the hot menus to the main menu
// in ice mode. Removing just the current form would leave the other behind after a change of mode.
void vMenuSensitivity(BOOLEAN bEnable) {
    S_MENU_vRemoveHot(Sonar_Gain, All2DViews, ALL_2D_VIEWS);
    S_MENU_vRemoveHot(Sonar_TwoD_Sensitivity, All2DViews, ALL_2D_VIEWS);
    S_MENU_vRemoveHot(Sonar_TwoD_Contrast, All2DViews, ALL_2D_VIEWS);
    U_MENU_bUnregisterMainMenuItem(Sonar_TwoD_Contrast, Sonar);
    if (!bEnable) return;
    const bool bIce = S_MENU_bIceMode();
    hotProgress(bIce ? Sonar_Gain : Sonar_TwoD_Sensitivity, MENU_SENSITIVITY, FCC("SSS2"), kLimits1to20,
                nullptr, All2DViews, ALL_2D_VIEWS, &Sonar_Sensitivity_icon);
    if (!bIce)
        hotProgress(Sonar_TwoD_Contrast, MENU_SONAR_2D_CONTRAST, FCC("S2SG"), kLimits1to40, nullptr,
                    All2DViews, ALL_2D_VIEWS);
    else
        U_MENU_bRegisterMainProgBarMenu(Sonar_TwoD_Contrast, Sonar, MENU_SONAR_2D_CONTRAST_MAIN, FCC("S2SG"),
                                        kLimits1to40, nullptr, nullptr, nullptr, M_BASIC);
}

void vMenuChartSpeed(BOOLEAN bEnable) {
    auto place = [&](const VIEW_AND_SPLIT& p) {
        if (bEnable)
            U_MENU_bRegisterHotProgBarMenu(Sonar_Chart_Speed, &Sonar_ChartSpeed_icon, MENU_SONAR_SPEED,
                                           FCC("SSSP"), kLimits1to10, nullptr, Sonar_Ultra, nullptr, M_BASIC,
                                           p.eView, p.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(Sonar_Chart_Speed, p.eView, p.eSplit);
    };
    for (const VIEW_AND_SPLIT& p : All2DViews) {
        // A flasher pane gets no chart speed: the full-window flasher is skipped, and so is the
        // left half of each split that has the flasher there. The right halves keep the item.
        if (p.eView == SONAR_FLASHER_ICE_PRIORITY) continue;
        if (p.eSplit == SPLIT_LEFT_WINDOW && (p.eView == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY ||
                                              p.eView == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ||
                                              p.eView == CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY))
            continue;
        place(p);
    }
    for (const VIEW_AND_SPLIT& p : ImagingPanes) place(p);
    place({CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW});
}

void vMenu2DSonarColors(BOOLEAN bEnable) {
    for (const VIEW_AND_SPLIT& p : All2DViews) {
        if (!bEnable) {
            U_MENU_bUnregisterHotMenuItem(Sonar_Sonar_Colors, p.eView, p.eSplit);
            continue;
        }
        const bool bIce = S_MENU_bIceMode();
        // Count, icons and values must be chosen by the same mode. Combining the count 22 with the
        // normal tables would read three entries past their end.
        U_MENU_bRegisterHotIconSelectorMenu(
            Sonar_Sonar_Colors, &Sonar_Palette_icon, MENU_SONAR_COLORS, FCC("SSPL"), bIce ? 22 : 19,
            bIce ? kSonarColorsIceIcons : kSonarColorsIcons,
            bIce ? kSonarColorsIceValues : kSonarColorsValues, M_BASIC, p.eView, p.eSplit);
    }
}

void S_TRANSDUCER_vSet2DSonarColorModeMenu(BOOLEAN bEnable) {
    vMenu2DSonarColors(bEnable);
}

void vMenuBottomLockZoom(BOOLEAN bEnable) {
    // Order matters: the first entry is the normal zoom view, the other two are the ice forms. The
    // calls below pick a group by offset and count, kPanes with 1 or kPanes + 1 with 2, while the
    // removal covers all three.
    static const VIEW_AND_SPLIT kPanes[] = {
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
    };
    S_MENU_vRemoveHot(Sonar_Bottom_Lock, kPanes, 3);
    if (!bEnable) return;
    // Same setting SSBL in both modes, but the item is for basic users in normal mode and for
    // advanced users in ice mode.
    if (!S_MENU_bIceMode())
        hotSelector(Sonar_Bottom_Lock, MENU_SONAR_BOTTOM_LOCK_ZOOM, FCC("SSBL"), 2, kOffOn, kOffOnValues,
                    M_BASIC, kPanes, 1, &Sonar_BottomLock_icon);
    else
        hotSelector(Sonar_Bottom_Lock, MENU_SONAR_BOTTOM_LOCK_ZOOM, FCC("SSBL"), 2, kOffOn, kOffOnValues,
                    M_ADVANCED, kPanes + 1, 2, &Sonar_BottomLock_icon);
}

// Normal mode has a single main-menu selector; ice mode has window and mode selectors in the hot
// menus instead. Both forms are removed before the new one is built, so the handler can run again
// after a change of mode.
void vMenuRTSWindow(BOOLEAN bEnable) {
    static const VIEW_AND_SPLIT kRtsPanes[] = {
        {SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
        {SONAR_SIDEVIEW_AND_DOWN, SPLIT_FULL_WINDOW},
        {ZAVN_DIGIT_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {ZAVN_DIGIT_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_DUAL_BEAM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
        {CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
        {VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    };
    static const VIEW_AND_SPLIT kZoomPanes[] = {
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    };
    static const VIEW_AND_SPLIT kFlasherZoomPane[] = {
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW}};
    U_MENU_bUnregisterMainMenuItem(Sonar_RTS_Window, Sonar);
    const MENU_TEXT hot[] = {Sonar_RTS_Window, Sonar_RTS_Mode, Sonar_Zoom_RTS_Window, Sonar_Zoom_RTS_Mode};
    // Removal goes by name over All2DViews and not over the pane lists above, so a pane added to
    // those lists is cleaned up only if All2DViews holds it as well.
    for (MENU_TEXT t : hot) S_MENU_vRemoveHot(t, All2DViews, ALL_2D_VIEWS);
    if (!bEnable) return;
    if (!S_MENU_bIceMode()) {
        mainSelector(Sonar_RTS_Window, Sonar, MENU_RTS_WINDOW, FCC("SSRW"), 4, kRtsWindow, kRtsWindowValues,
                     M_ADVANCED);
        return;
    }
    // The window and mode choices exist in three independent sets: SSRW and SSRT for the plain
    // views, SZRW and SZRT for the full-window zoom views, SFRW and SFRT for the zoom beside the
    // flasher. The last two sets share their menu names but not their settings. The literal counts
    // 10, 2 and 1 must match the pane lists.
    hotSelector(Sonar_RTS_Window, MENU_RTS_WINDOW_ESKERRIT, FCC("SSRW"), 4, kRtsWindow, kRtsWindowValues,
                M_BASIC, kRtsPanes, 10);
    hotSelector(Sonar_RTS_Mode, MENU_RTS_MODE_ESKERRIT, FCC("SSRT"), 3, kRtsMode, kRtsModeValues, M_BASIC,
                kRtsPanes, 10);
    hotSelector(Sonar_Zoom_RTS_Window, MENU_RTS_WINDOW_ESKERRIT, FCC("SZRW"), 4, kRtsWindow, kRtsWindowValues,
                M_BASIC, kZoomPanes, 2);
    hotSelector(Sonar_Zoom_RTS_Mode, MENU_RTS_MODE_ESKERRIT, FCC("SZRT"), 3, kRtsMode, kRtsModeValues,
                M_BASIC, kZoomPanes, 2);
    hotSelector(Sonar_Zoom_RTS_Window, MENU_RTS_WINDOW_ESKERRIT, FCC("SFRW"), 4, kRtsWindow, kRtsWindowValues,
                M_BASIC, kFlasherZoomPane, 1);
    hotSelector(Sonar_Zoom_RTS_Mode, MENU_RTS_MODE_ESKERRIT, FCC("SFRT"), 3, kRtsMode, kRtsModeValues,
                M_BASIC, kFlasherZoomPane, 1);
}

void vMenuDepthOffset(BOOLEAN bEnable) {
    // This item lives on the Setup tab, not on Sonar, and has to be unregistered with the same tab
    // it was registered with.
    U_MENU_bUnregisterMainMenuItem(Sonar_Depth_Offset, Setup);
    if (bEnable)
        U_MENU_bRegisterMainSliderMenu(Sonar_Depth_Offset, Setup, MENU_DEPTH_OFFSET, FCC("SDPO"),
                                       kDepthOffset, nullptr, nullptr, nullptr, M_ADVANCED);
}

void vMenuDepthAlarm(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_Depth_Alarm, Sonar_Alarms);
    if (bEnable)
        U_MENU_bRegisterMainSliderMenu(Sonar_Depth_Alarm, Sonar_Alarms, MENU_DEPTH_ALARM, FCC("SSDA"),
                                       kDepthAlarm, Off, nullptr, nullptr, M_BASIC);
}

void vMenuFishAlarm(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_Pescal_Alarm, Sonar_Alarms);
    if (bEnable)
        U_MENU_bRegisterMainIconSelectorMenu(Sonar_Pescal_Alarm, Sonar_Alarms, MENU_PESCAL_ALARM, FCC("SSFA"),
                                             4, kFishAlarmIcons, kFishAlarmValues, M_BASIC);
}

void vMenuLFFrequency(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_LF_Adj, Sonar);
    // Super-user mode is checked only when adding; the removal above is unconditional. An enable
    // after that mode has ended therefore clears the item.
    if (bEnable && S_MENU_bSuperUser())
        U_MENU_bRegisterMainSliderMenu(Sonar_LF_Adj, Sonar, MENU_LF_FREQUENCY, FCC("CSFL"), kLimits10to200,
                                       nullptr, nullptr, nullptr, M_BASIC);
}

void vMenu200kHzFrequency(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_F200kHz_Adj, Sonar);
    if (bEnable && S_MENU_bSuperUser())
        U_MENU_bRegisterMainSliderMenu(Sonar_F200kHz_Adj, Sonar, MENU_200KHZ_FREQUENCY, FCC("CSF2"),
                                       kLimits50to400, nullptr, nullptr, nullptr, M_BASIC);
}

void vMenuDebugDepthLine(BOOLEAN bEnable) {
    simpleSelector(bEnable && S_MENU_bSuperUser(), Sonar_Debug_Depth_Line, MENU_DEBUG_DEPTH_LINE, FCC("SDLN"),
                   2, kOffOn, kOffOnValues, M_BASIC);
}

void vMenuSuperUserExtras(BOOLEAN bEnable) {
    // One row per item, used for both registering and removing, so an item added to a table is
    // covered in both directions.
    struct PROGRESS {
        MENU_TEXT name;
        FOURCHARID key;
        MENU_PRIORITY prio;
    };
    static const PROGRESS kCutoffs[] = {
        {Sonar_Cutoff_50kHz, FCC("SSN5"), MENU_50KHZ_CUTOFF},
        {Sonar_Cutoff_83kHz, FCC("SSN8"), MENU_83KHZ_CUTOFF},
        {Sonar_Cutoff_200kHz, FCC("SSN2"), MENU_200KHZ_CUTOFF},
        {Sonar_Cutoff_455kHz, FCC("SSN4"), MENU_455KHZ_CUTOFF},
    };
    static const PROGRESS kBandwidths[] = {
        {Sonar_Bandwidth_50_83, FCC("SSW1"), MENU_BANDWIDTH_50_83},
        {Sonar_Bandwidth_200, FCC("SSW2"), MENU_BANDWIDTH_200},
        {Sonar_Bandwidth_VK, FCC("SSW3"), MENU_BANDWIDTH_VK},
    };
    // Of the four cases two do nothing. An enable without super-user mode neither adds nor
    // removes, and a disable with the flag clear has nothing to remove. The disable does not ask
    // for super-user mode, because that may have ended after the items were added.
    if (bEnable && S_MENU_bSuperUser()) {
        mainSelector(Sonar_Transmit_Power, Sonar, MENU_TRANSMIT_POWER, FCC("SSTP"), 4, kTransmitPower,
                     kTransmitPowerValues, M_ADVANCED);
        U_MENU_bRegisterMainSliderMenu(Sonar_Transmit_Cycles, Sonar, MENU_TRANSMIT_CYCLES, FCC("SSTC"),
                                       kLimits0to80, Sonar_Auto, nullptr, nullptr, M_ADVANCED);
        U_MENU_bRegisterMainProgBarMenu(Sonar_BottomEdge_Level, Sonar, MENU_BOTTOMEDGE_LEVEL, FCC("SSWF"),
                                        kLimits1to256, nullptr, nullptr, nullptr, M_ADVANCED);
        for (const PROGRESS& c : kCutoffs)
            U_MENU_bRegisterMainProgBarMenu(c.name, Sonar, c.prio, c.key, kLimits1to255, nullptr, nullptr,
                                            nullptr, M_ADVANCED);
        for (const PROGRESS& b : kBandwidths)
            mainSelector(b.name, Sonar, b.prio, b.key, 4, kBandwidth, kBandwidthValues, M_ADVANCED);
        s_bSuperUserMenusEnabled = TRUE;
    } else if (!bEnable && s_bSuperUserMenusEnabled) {
        U_MENU_bUnregisterMainMenuItem(Sonar_Transmit_Power, Sonar);
        U_MENU_bUnregisterMainMenuItem(Sonar_Transmit_Cycles, Sonar);
        U_MENU_bUnregisterMainMenuItem(Sonar_BottomEdge_Level, Sonar);
        for (const PROGRESS& c : kCutoffs) U_MENU_bUnregisterMainMenuItem(c.name, Sonar);
        for (const PROGRESS& b : kBandwidths) U_MENU_bUnregisterMainMenuItem(b.name, Sonar);
        s_bSuperUserMenusEnabled = FALSE;
    }
}

// The range handlers from here on differ only in the limits they pass. On a disable the limits are
// ignored, so the sliders go away whichever of the variants is called.
void vMenuUpperRange240ft(BOOLEAN bEnable) {
    upperRange(bEnable, kUpper240);
}
void vMenuUpperRange1875ft(BOOLEAN bEnable) {
    upperRange(bEnable, kUpper1875);
}
void vMenuUpperRange1000ft(BOOLEAN bEnable) {
    upperRange(bEnable, kUpper1000);
}
void vMenuLowerRange240ft(BOOLEAN bEnable) {
    lowerRange(bEnable, kLower240, 75.0f);
}
void vMenuLowerRange1875ft(BOOLEAN bEnable) {
    lowerRange(bEnable, kLower1875, 625.0f);
}
void vMenuLowerRange1000ft(BOOLEAN bEnable) {
    lowerRange(bEnable, kLower1000, 330.0f);
}

// Registers without any check and without removing an older item; the callers test the transducer
// first. Shared by vMenuConeAngleSelect and S_TRANSDUCER_vUpdateICEMenus.
void S_TRANSDUCER_vRegisterConeAngle(void) {
    hotSelector(Sonar_Cone_Angle, MENU_CONE_ANGLE, FCC("SICA"), 3, kConeAngle, kConeAngleValues, M_BASIC,
                All2DViews, ALL_2D_VIEWS);
}

void S_TRANSDUCER_vRegisterInterferenceRejection(void) {
    hotSelector(Sonar_CHIRP_IR, MENU_INTERFERENCE_REJECTION, FCC("SICR"), 7, kChirpIR, kChirpIRValues,
                M_BASIC, All2DViews, ALL_2D_VIEWS);
}

void S_TRANSDUCER_vRemoveInterferenceRejection(void) {
    S_MENU_vRemoveHot(Sonar_CHIRP_IR, All2DViews, ALL_2D_VIEWS);
}

void vMenuConeAngleSelect(BOOLEAN bEnable) {
    S_MENU_vRemoveHot(Sonar_Cone_Angle, All2DViews, ALL_2D_VIEWS);
    // The cone angle is offered for SSTS 27 alone. With 26 the item is removed above and not added
    // again. S_TRANSDUCER_vUpdateICEMenus repeats the same test, so change both together.
    if (bEnable && S_MENU_u32Get(FCC("SSTS")) == 27) S_TRANSDUCER_vRegisterConeAngle();
}

void vMenuInterferenceRejection(BOOLEAN bEnable) {
    S_TRANSDUCER_vRemoveInterferenceRejection();
    if (bEnable) S_TRANSDUCER_vRegisterInterferenceRejection();
}

void vMenuSonarSimplified(BOOLEAN bEnable) {
    if (!S_MENU_bIceMode()) return;
    static const VIEW_AND_SPLIT kPanes[] = {
        {SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
        {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW},
        {SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {ZAVN_DIGIT_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW},
    };
    // All nine panes are cleared before adding, so a repeated enable does not register on top of
    // an older item. The literal 9 stands for the length of kPanes in both calls.
    S_MENU_vRemoveHot(Sonar_Declutter, kPanes, 9);
    if (bEnable)
        hotSelector(Sonar_Declutter, MENU_SONAR_SIMPLIFIED, FCC("SICS"), 2, kOffOn, kOffOnValues, M_BASIC,
                    kPanes, 9);
}

// Item 0 concerns only the cone angle and returns early. Item 1 stores the interference level and
// rebuilds the chirp configuration menu. Item 1 and any higher number then refresh the chirp
// frequency menu, but only with bOn set. For example, (1, FALSE, 3) stores 3, calls
// vMenuChirpConfig(FALSE) and stops there.
void S_TRANSDUCER_vUpdateICEMenus(U32 u32Item, BOOLEAN bOn, U32 u32Parameter) {
    if (u32Item == 0) {
        if (!bOn) {
            S_MENU_vRemoveHot(Sonar_Cone_Angle, All2DViews, ALL_2D_VIEWS);
            return;
        }
        if (S_MENU_u32Get(FCC("SSTS")) == 27) S_TRANSDUCER_vRegisterConeAngle();
        return;
    }
    if (u32Item == 1) {
        // Stored even when bOn is FALSE, and before the menu call, so that anything reading
        // S_TRANSDUCER_u32InterferenceRejection during that call already gets the new level.
        s_eInterferenceRejection.store(u32Parameter, std::memory_order_relaxed);
        log_me("[%d]%s: call vMenuChirpConfig(%d,%d)", __LINE__, __func__, (int)bOn, (int)u32Parameter);
        vMenuChirpConfig(bOn);
    }
    if (!bOn) return;
    log_me("[%d]%s: call S_TRANSDUCER_vUpdateChirpFreqMenu", __LINE__, __func__);
    S_TRANSDUCER_vUpdateChirpFreqMenu();
}

// Jigging needs a VK transducer in use and one of five 2D transducer ids. With (9, 30) the item is
// added; a second identical call changes nothing; (9, 0) or (8, 30) then removes it and switches
// the setting off.
void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerVK) {
    const bool bJig =
        u32TransducerVK != 0 && (u32Transducer2D == 2 || u32Transducer2D == 9 || u32Transducer2D == 10 ||
                                 u32Transducer2D == 25 || u32Transducer2D == 26);
    static const MENU_TEXT kNames[] = {Off, On};
    if (bJig) {
        if (bRegistered2D) return;
        for (const VIEW_AND_SPLIT& p : All2DViews)
            U_MENU_bRegisterHotSelectorMenu(Sonar_Jigging_Mode, &Sonar_BottomLock_icon, MENU_JIGGING,
                                            FCC("SJIG"), 2, kNames, kOffOnValues, M_ADVANCED, p.eView,
                                            p.eSplit);
        log_me("[%d]%s: add jigging menu to all 2D views\n", __LINE__, __func__);
        bRegistered2D = TRUE;
    } else if (bRegistered2D) {
        // The setting is cleared along with the item; otherwise jigging would stay on with no menu
        // left to turn it off. This runs only on the change from registered to removed, so
        // repeated calls do not write to the database again.
        H_DATABASE_bUpdateValueU32(FCC("SJIG"), FALSE, P_NORMAL);
        log_me("[%d]%s: VK not being used locally or remotely, turn jigging off\n", __LINE__, __func__);
        S_MENU_vRemoveHot(Sonar_Jigging_Mode, All2DViews, ALL_2D_VIEWS);
        bRegistered2D = FALSE;
        log_me("[%d]%s: remove jigging menu from all 2D views\n", __LINE__, __func__);
    }
}

void vHandlResetBottomAndShowCursorMenu(BOOLEAN bEnable) {
    const bool bIce = S_MENU_bIceMode();
    const bool bLock = S_MENU_bOn(FCC("SSBL"));
    // The actions are added only when enabled, in ice mode and with bottom lock off. Any other
    // combination falls through to the removal, so calling with TRUE while SSBL is on takes the
    // actions away.
    if (bEnable && !bLock && bIce) {
        hotActionsResetAndCursor(SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
        return;
    }
    static const VIEW_AND_SPLIT kPanes[] = {
        {SONAR_ZOOM_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
        {SONAR_ZOOM_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    };
    S_MENU_vRemoveHot(Sonar_Reset_Bottom_Zoom, kPanes, 2);
    S_MENU_vRemoveHot(Sonar_Show_Cursor, kPanes, 2);
}

namespace {
// Each view has its own key, so the display can be on in one view and off in another. keys[i]
// belongs to AllDovrigViews[i]; the array length is lost in the pointer, so each key table needs
// at least ALL_DOVRIG_VIEWS entries. The 5 is four characters plus the terminating zero.
void accessoryHot(BOOLEAN bEnable, MENU_TEXT name, MENU_PRIORITY prio, const char (*keys)[5]) {
    for (size_t i = 0; i < ALL_DOVRIG_VIEWS; i++) {
        const VIEW_AND_SPLIT& p = AllDovrigViews[i];
        if (bEnable)
            U_MENU_bRegisterHotSelectorMenu(name, nullptr, prio, FCC(keys[i]), 2, kOffOn, kOffOnValues,
                                            M_BASIC, p.eView, p.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(name, p.eView, p.eSplit);
    }
}
}  // namespace

void vMenuDovrigWeight(BOOLEAN bEnable) {
    // Paired by position with AllDovrigViews, not by the digit: the fourth view uses SCW5, since
    // the numbers jump from 2 to 5. Reordering this table would attach the saved settings to other
    // views. The Vantrek table below follows the same pattern.
    static const char kKeys[][5] = {"SCW0", "SCW1", "SCW2", "SCW5", "SCW6"};
    accessoryHot(bEnable, Sonar_Show_Dovrig_Weight, MENU_DOVRIG_WEIGHT, kKeys);
}

void vMenuVantrekData(BOOLEAN bEnable) {
    static const char kKeys[][5] = {"SCH0", "SCH1", "SCH2", "SCH5", "SCH6"};
    accessoryHot(bEnable, Sonar_Vantrek_Data, MENU_VANTREK_DATA, kKeys);
}

void vMenuDovrigBatteryLow(BOOLEAN bEnable) {
    U_MENU_bUnregisterMainMenuItem(Sonar_Dovrig_Low_Battery, Sonar_Alarms);
    if (bEnable)
        mainSelector(Sonar_Dovrig_Low_Battery, Sonar_Alarms, MENU_DOVRIG_LOW_BAT, FCC("SCLB"), 2, kOffOn,
                     kOffOnValues, M_BASIC);
}
