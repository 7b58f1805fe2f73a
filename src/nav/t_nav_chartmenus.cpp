// Chart option menus: what the chart source, the chart selection, the cards and the preset offer.

#include "nav/t_nav_chartmenus.h"

#include <atomic>
#include <initializer_list>

#include "base/u_wstring.h"
#include "chartsource/t_chart_layer.h"
#include "chartsource/t_chart_select.h"
#include "chartsource/u_chart_generic.h"
#include "chartsource/u_chart_generic_lakelist.h"
#include "chartsource/u_chart_generic_layers.h"
#include "charttask/t_chart_queries.h"
#include "charttask/t_chart_services.h"
#include "charttask/t_chart_task.h"
#include "lakechart/u_vyd.h"
#include "menu/t_menu.h"
#include "menu/u_menu.h"
#include "menu/u_menu_icons.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_defaults.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_livemenus.h"
#include "nav/t_nav_newdata.h"
#include "navscreens/t_chart_info.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/lsvc_objects.h"
#include "texts/u_text_menu.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_view.h"

namespace {

const MENU_TEXT kOffOn[] = {Off, On};
const MENU_TEXT kHiddenVisible[] = {Hidden_Choice, Visible_Choice};
const U32 kZeroOne[] = {0, 1};
const MENU_TEXT kPresets[] = {Preset_Fishing, Preset_Navigation, Preset_User};
const U32 kPresetValues[] = {0, 1, 2};

const MENU_LIMITS kDepth[] = {{U_METRES, 0, 5400, 0.25f}, {U_NONE, 0, 5400, 0.25f}};
const MENU_STEP_LEVELS kDepthLevels[] = {{U_METRES, 30, 300, 3000}, {U_NONE, 30, 300, 3000}};
const MENU_STEP_MULTIPLIER kDepthMultipliers[] = {{U_METRES, 1, 2, 120, 1200}, {U_NONE, 1, 2, 120, 1200}};
const MENU_LIMITS kShallow[] = {{U_METRES, 0, 20, 0.25f}, {U_NONE, 0, 20, 0.25f}};
const MENU_LIMITS kHighlightFeet[] = {{U_FEET, 0, 18000, 1}, {U_NONE, 0, 18000, 1}};

// Highlight colours, contour colours and depth palettes, in the order of their icons.
const U32 kHighlightColors[8] = {0xEC0005, 0xF8B920, 0x08F300, 0x500097,
                                 0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FFFF};
const U32 kContourColors[3] = {0x000000, 0x7F7F7F, 0x00007D};
const U32 kDepthPalettes[5] = {1, 2, 3, 4, 5};

FOURCHARID fccPreset(const char* k3, U32 u32Preset) {
    return MAKE_FOURCHARID(k3[0], k3[1], k3[2], (char)('0' + u32Preset));
}

bool bOn(FOURCHARID id) {
    U32 v = 0;
    return H_DATABASE_bFetchU32(id, &v) && v != 0;
}

U32 u32Get(FOURCHARID id, U32 u32Default) {
    U32 v = u32Default;
    H_DATABASE_bFetchU32(id, &v);
    return v;
}

bool bLakeChartSelection(U32 u32Select) {
    return u32Select == CHART_SELECT_ZVL_LEGACY ||
           (u32Select == 0 && T_CHART_bZVLLegacyCardAvailable() && !T_CHART_bZVLVectorCardAvailable());
}

// Every entry of the pane table but one pane (or none, with view 0).
template <typename F>
void vEachPaneExcept(LAYER_ID view, SPLIT_WINDOW_TYPE split, F&& f) {
    for (const VIEW_AND_SPLIT& p : s_aNavViews)
        if (!(p.eView == view && p.eSplit == split)) f(p);
}

// The panes of the chart-source items: all but the perspective full view and the perspective pane
// of the chart-plus-perspective view.
template <typename F>
void vEachChartSourcePane(F&& f) {
    for (const VIEW_AND_SPLIT& p : s_aNavViews) {
        if (p.eView == SKYVIEW_VIEW_PRIORITY && p.eSplit == SPLIT_FULL_WINDOW) continue;
        if (p.eView == CHART_PLUS_SKYVIEW_VIEW_PRIORITY && p.eSplit == SPLIT_LEFT_WINDOW) continue;
        f(p);
    }
}

void vSubMenu(MENU_TEXT const* pName, MENU_TEXT pTab, MENU_PRIORITY ePriority, BOOLEAN bEnable) {
    if (bEnable)
        U_MENU_bRegisterMainSubMenu(pName[0], pTab, ePriority, pName, pName, nullptr, 1, M_BASIC);
    else
        U_MENU_bUnregisterMainMenuItem(pName[0], pTab);
}

struct Highlight {
    MENU_TEXT on, min, max, color;
};
const Highlight kHighlights[4] = {
    {Highlight_1, Highlight_1_Min, Highlight_1_Max, Highlight_1_Color},
    {Highlight_2, Highlight_2_Min, Highlight_2_Max, Highlight_2_Color},
    {Highlight_3, Highlight_3_Min, Highlight_3_Max, Highlight_3_Color},
    {Highlight_4, Highlight_4_Min, Highlight_4_Max, Highlight_4_Color},
};

struct ObjectItem {
    MENU_TEXT tab, name;
    MENU_PRIORITY priority;
    const char* stem;
    const char* shownWhen;  // stem of the check mark that must be on, or null
};
const ObjectItem kObjectItems[] = {
    {Objects_Navigation, Navaids, MENU_QUARVIS_CO_NAVAID, "SYA", nullptr},
    {Objects_Navigation, Navaid_Labels, MENU_QUARVIS_CO_NAVAID_LABELS, "SYB", "SYA"},
    {Objects_Navigation, Light_Sectors, MENU_QUARVIS_CO_LIGHT_SECTORS, "SYI", "SYA"},
    {Objects_Navigation, Light_Descriptions, MENU_QUARVIS_CO_LIGHT_DESCRIPTIONS, "SYJ", "SYA"},
    {Objects_Navigation, Anchorage, MENU_QUARVIS_CO_ANCHORAGE, "SYC", nullptr},
    {Objects_Navigation, Caution_And_Routing_Data, MENU_QUARVIS_CO_CAUTION, "SYD", nullptr},
    {Objects_Navigation, Nautical_Objects, MENU_QUARVIS_CO_NAUTICAL_OBJECTS, "SYE", nullptr},
    {Objects_Navigation, Tides_And_Currents, MENU_QUARVIS_CO_TIDES_CURRENTS, "SYF", nullptr},
    {Objects_Navigation, Spot_Soundings, MENU_QUARVIS_CO_SPOT_SOUNDINGS, "SYG", nullptr},
    {Objects_Navigation, Oil_Gas_Production_Areas, MENU_QUARVIS_CO_OIL_PRODUCTION_AREAS, "SZA", nullptr},
    {Objects_Water, Wrecks, MENU_QUARVIS_CO_WRECKS, "SYL", nullptr},
    {Objects_Water, Rocks_Item, MENU_QUARVIS_CO_ROCKS, "SYM", nullptr},
    {Objects_Water, Obstructions, MENU_QUARVIS_CO_OBSTRUCTIONS, "SYO", nullptr},
    {Objects_Water, Natural_Water_Features, MENU_QUARVIS_CO_NATURAL_FEATURES, "SYQ", nullptr},
    {Objects_Water, Fishing_Objects, MENU_QUARVIS_CO_FISHING_OBJECTS, "SYR", nullptr},
    {Objects_Water, Nature_Of_Seabed, MENU_QUARVIS_CO_SEABED, "SYS", nullptr},
    {Objects_Land, Ports, MENU_QUARVIS_CO_PORTS, "SYT", nullptr},
    {Objects_Land, Shoreline_Objects, MENU_QUARVIS_CO_SHORE_OBJECTS, "SYU", nullptr},
    {Objects_Land, Roads, MENU_QUARVIS_CO_ROADS, "SYV", nullptr},
    {Objects_Land, POIs, MENU_QUARVIS_CO_POI, "SYW", nullptr},
    {Objects_Land, POI_Labels, MENU_QUARVIS_CO_POI_LABELS, "SYX", "SYW"},
    {Objects_Land, Natural_Land_Features, MENU_QUARVIS_CO_LAND_FEATURES, "SYZ", nullptr},
};

FOURCHARID fccRange(char c0, U32 u32Range) {
    return MAKE_FOURCHARID('S', c0, (char)('0' + u32Range), '0');
}

std::atomic<bool> s_bAISMenusRegistered{false};

// The hot palette choice: every pane but the right one of the chart-plus-chart view.
void vDepthColorPaletteHotItem(U32 u32Preset, BOOLEAN bEnable) {
    vEachPaneExcept(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, [&](const VIEW_AND_SPLIT& p) {
        if (bEnable)
            U_MENU_bRegisterHotIconSelectorMenu(Depth_Color_Palette, nullptr, MENU_DEPTH_COLOR_PALETTE,
                                                fccPreset("SDY", u32Preset), 5, g_NAV_DepthShadingIcons,
                                                kDepthPalettes, M_BASIC, p.eView, p.eSplit);
        else
            U_MENU_bUnregisterHotMenuItem(Depth_Color_Palette, p.eView, p.eSplit);
    });
}

}  // namespace

U32 T_NAV_u32ChartPreset(void) {
    U32 p = 0;
    if (H_DATABASE_bFetchU32(FCC("SCCS"), &p) && p > 2) {
        log_me("[%d]%s: chart preset %u out of range, preset 0 used\n", __LINE__, __func__, (unsigned)p);
        p = 0;
    }
    return p;
}

U32 T_NAV_u32ResolvedChartSelection(void) {
    const U32 select = u32Get(FCC("SCSL"), 0);
    if (select != 0) return select;
    if (T_CHART_bZVLVectorCardAvailable()) return CHART_SELECT_ZVL_QJ;
    if (T_CHART_bZVLLegacyCardAvailable()) return CHART_SELECT_ZVL_LEGACY;
    if (T_CHART_bZadavezorCardAvailable()) return 6;
    return 7;
}

void T_NAV_vUpdateChartMenu(void) {
    const U32 source = U_CHART_GENERIC_eGetChartSourceMode();
    if (s_eCurrentMapSource != CSM_UNKNOWN) {
        U_MENU_bUnregisterMainMenuItem(Text_Size, Chart_Tab);
        U_MENU_bUnregisterMainMenuItem(Symbol_Size, Chart_Tab);
        T_NAV_vSetupDevediroChartMenu(FALSE);
        T_NAV_vSetupTarnmarkZadavezoRhareMenu(FALSE, FALSE);
        vEachChartSourcePane([](const VIEW_AND_SPLIT& p) {
            U_MENU_bUnregisterHotMenuItem(Chart_Declutter, p.eView, p.eSplit);
        });
    }
    if (source == CSM_NORMAL) {
        T_NAV_vSetupTarnmarkZadavezoRhareMenu(TRUE, FALSE);
        T_NAV_vSetupDevediroChartMenu(TRUE);
        vEachChartSourcePane([](const VIEW_AND_SPLIT& p) {
            U_MENU_bRegisterHotActionMenu(Chart_Declutter, nullptr, MENU_CHART_DECLUTTER,
                                          T_CHART_vChartDeclutter, FALSE, M_ADVANCED, p.eView, p.eSplit);
        });
    } else if (source == CSM_TARNMARK) {
        T_NAV_vSetupTarnmarkZadavezoRhareMenu(TRUE, TRUE);
    } else if (source == CSM_VOSSARTBASEMAP) {
        static const MENU_TEXT kSizes[] = {Size_Large, Size_Small};
        static const U32 kSizeValues[] = {1, 0};
        U_MENU_bRegisterMainSelectorMenu(Text_Size, Chart_Tab, MENU_CHART_TEXT_SIZE, FCC("SCTS"), 2, kSizes,
                                         kSizeValues, M_ADVANCED);
        U_MENU_bRegisterMainSelectorMenu(Symbol_Size, Chart_Tab, MENU_CHART_SYMBOL_SIZE, FCC("SCYS"), 2,
                                         kSizes, kSizeValues, M_BASIC);
    }
    s_eCurrentMapSource = source;
    T_NAV_vRegisterChartDetailMenuItem();
    T_NAV_vRefreshSkyViewsViews();
    T_NAV_vSetupZVLChartMenus();
}

void T_NAV_vSetupZVLChartMenus(void) {
    const U32 select = T_NAV_u32ResolvedChartSelection();
    if (bLakeChartSelection(select)) T_NAV_vRegisterLakeList();
    T_NAV_vSetupZVLVectorChartMenus(FALSE);
    T_NAV_vSetupZVLChartNonVectorMenus(FALSE);
    U_MENU_bUnregisterMainMenuItem(Depth_Colors, Zvl_Chart_Tab);
    U_MENU_bUnregisterMainMenuItem(Spot_Soundings, Zvl_Chart_Tab);
    switch (select) {
        case 1:
        case 6:
            T_NAV_vSetupZVLChartNonVectorMenus(TRUE);
            break;
        case CHART_SELECT_ZVL_QJ:
            T_NAV_vSetDepthHighlightOn(bOn(FCC("SDH0")));
            T_NAV_vSetupZVLVectorChartMenus(TRUE);
            break;
        case CHART_SELECT_ZVL_LEGACY: {
            T_NAV_vSetDepthHighlightOn(TRUE);
            static const MENU_LIMITS kColors = {U_NONE, -1, 10, 1};
            U_MENU_bRegisterMainSliderMenu(Depth_Colors, Zvl_Chart_Tab, MENU_DEPTH_COLORS, FCC("SCOC"),
                                           &kColors, Off, nullptr, nullptr, M_BASIC);
            T_NAV_vSetupZVLChartNonVectorMenus(TRUE);
            T_NAV_vSetupTarnmarkMenus(TRUE);
            T_NAV_vRegisterLakeList();
            break;
        }
        default:
            T_NAV_vSetDepthHighlightOn(bOn(FCC("SDH0")));
            U_MENU_bRegisterMainSelectorMenu(Spot_Soundings, Zvl_Chart_Tab, MENU_QUARVIS_SPOT_SOUNDINGS,
                                             FCC("SCSS"), 2, kHiddenVisible, kZeroOne, M_BASIC);
            T_NAV_vSetupZVLChartNonVectorMenus(TRUE);
            break;
    }
}

void T_NAV_vSetupZVLChartNonVectorMenus(BOOLEAN bEnable) {
    if (!bEnable) {
        for (MENU_TEXT t : {Shallow_Water_Highlight, Shallow_Water_Highlight_Slider, Highlight_1,
                            Highlight_1_Min, Highlight_1_Max})
            U_MENU_bUnregisterMainMenuItem(t, Zvl_Chart_Tab);
        return;
    }
    U_MENU_bRegisterMainMenuCheckMarkMenu(Shallow_Water_Highlight, Zvl_Chart_Tab,
                                          MENU_QUARVIS_DH_SHALLOW_HIGHLIGHT, FCC("SHP0"), M_BASIC);
    // The slider's text reads like the check mark's but is its own, so neither replaces the other.
    if (bOn(FCC("SHP0")))
        U_MENU_bRegisterMainSliderMenu(Shallow_Water_Highlight_Slider, Zvl_Chart_Tab,
                                       MENU_QUARVIS_DH_SHALLOW_HIGHLIGHT2, FCC("SWH0"), kShallow, nullptr,
                                       nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainMenuCheckMarkMenu(Highlight_1, Zvl_Chart_Tab, MENU_QUARVIS_HIGHLIGHT_1, FCC("SH10"),
                                          M_BASIC);
    T_NAV_vShowDepthHighlightMenus(1, bOn(FCC("SH10")));
}

void T_NAV_vSetupZVLVectorChartMenus(BOOLEAN bEnable) {
    T_NAV_vSetupDepthHighlightMenus(bEnable);
    if (!bEnable) {
        U_MENU_bUnregisterMainMenuItem(Chart_Preset, Zvl_Chart_Tab);
        U_MENU_bUnregisterMainMenuItem(Animated_Tides_Currents, Chart_Tab);
        U_MENU_bUnregisterMainMenuItem(Symbol_Item, Chart_Tab);
        U_MENU_bUnregisterHotMenuItem(Right_Pane_Chart_Preset, CHART_PLUS_CHART_VIEW_PRIORITY,
                                      SPLIT_RIGHT_WINDOW);
        vEachPaneExcept(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, [](const VIEW_AND_SPLIT& p) {
            U_MENU_bUnregisterHotMenuItem(Chart_Preset, p.eView, p.eSplit);
        });
        T_NAV_vSetupChartStyleDependentMenus(T_NAV_u32ChartPreset(), FALSE);
        return;
    }
    U_MENU_bRegisterMainSelectorMenu(Chart_Preset, Zvl_Chart_Tab, MENU_QUARVIS_CHART_STYLE, FCC("SCCS"), 3,
                                     kPresets, kPresetValues, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(Animated_Tides_Currents, Chart_Tab, MENU_CHART_DYNAMIC_TIDES,
                                     FCC("SCDT"), 2, kOffOn, kZeroOne, M_BASIC);
    static const MENU_TEXT kSymbols[] = {Symbol_International, Symbol_USA};
    U_MENU_bRegisterMainSelectorMenu(Symbol_Item, Chart_Tab, MENU_CHART_SYMBOL, FCC("SCSY"), 2, kSymbols,
                                     kZeroOne, M_BASIC);
    U_MENU_bRegisterHotSelectorMenu(Right_Pane_Chart_Preset, nullptr, MENU_QUARVIS_CHART_STYLE_SKERRIT,
                                    FCC("SCCR"), 3, kPresets, kPresetValues, M_BASIC,
                                    CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
    vEachPaneExcept(CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, [](const VIEW_AND_SPLIT& p) {
        U_MENU_bRegisterHotSelectorMenu(Chart_Preset, nullptr, MENU_QUARVIS_CHART_STYLE_SKERRIT, FCC("SCCS"),
                                        3, kPresets, kPresetValues, M_BASIC, p.eView, p.eSplit);
    });
    T_NAV_vSetupChartStyleDependentMenus(T_NAV_u32ChartPreset(), TRUE);
}

void T_NAV_vSetupChartStyleDependentMenus(U32 u32ChartStyle, BOOLEAN bEnable) {
    if (u32ChartStyle > 2) u32ChartStyle = 0;
    static const MENU_TEXT kRestore[3] = {Restore_Fishing_Preset, Restore_Navigation_Preset,
                                          Restore_User_Preset};
    for (MENU_TEXT t : kRestore) U_MENU_bUnregisterMainMenuItem(t, Zvl_Chart_Tab);
    if (bEnable)
        U_MENU_bRegisterMainActionMenu(kRestore[u32ChartStyle], Zvl_Chart_Tab, MENU_RESTORE_PRESET,
                                       T_NAV_vRestorePreset, TRUE, M_BASIC);
    T_NAV_vSetupChartObjectsMenu(bEnable);
    T_NAV_vSetupSafeDepthMenus(bEnable);
    T_NAV_vSetupDepthContourLinesMenus(bEnable);
    T_NAV_vSetupDepthDataSourceMenus(bEnable);
    if (bEnable) {
        // The range keys of this preset written again so that their subscribers redraw.
        for (U32 n = 1; n <= 4; n++) {
            const char d = (char)('0' + u32ChartStyle), r = (char)('0' + n);
            BOOLEAN on = FALSE;
            U32 color = 0;
            float fMin = 0, fMax = 0;
            if (H_DATABASE_bFetchBoolean(MAKE_FOURCHARID('S', 'H', r, d), &on))
                H_DATABASE_bUpdateValueBoolean(MAKE_FOURCHARID('S', 'H', r, d), on, P_NORMAL);
            if (H_DATABASE_bFetchU32(MAKE_FOURCHARID('S', 'J', r, d), &color))
                H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID('S', 'J', r, d), color, P_NORMAL);
            if (H_DATABASE_bFetchFloat(MAKE_FOURCHARID('S', 'M', r, d), &fMin))
                H_DATABASE_bUpdateValueFloat(MAKE_FOURCHARID('S', 'M', r, d), fMin, P_NORMAL);
            if (H_DATABASE_bFetchFloat(MAKE_FOURCHARID('S', 'X', r, d), &fMax))
                H_DATABASE_bUpdateValueFloat(MAKE_FOURCHARID('S', 'X', r, d), fMax, P_NORMAL);
        }
    }
}

void T_NAV_vSetupChartObjectsMenu(BOOLEAN bEnable) {
    static const MENU_TEXT kTabs[] = {Objects_Navigation, Objects_Water, Objects_Land};
    U_MENU_bUnregisterMainMenuItem(Chart_Objects, Zvl_Chart_Tab);
    for (const ObjectItem& i : kObjectItems) U_MENU_bUnregisterTabMenuItem(i.name, Chart_Objects, i.tab);
    U_MENU_bUnregisterTabMenuItem(Soundings_Filter, Chart_Objects, Objects_Navigation);
    U_MENU_bUnregisterTabMenuItem(Rock_Filter, Chart_Objects, Objects_Water);
    if (!bEnable) return;
    U_MENU_bRegisterMainTabMenu(Chart_Objects, Zvl_Chart_Tab, MENU_QUARVIS_CHART_OBJECTS, kTabs, 3, nullptr,
                                nullptr, nullptr, nullptr, M_BASIC);
    const U32 preset = T_NAV_u32ChartPreset();
    for (const ObjectItem& i : kObjectItems)
        if (!i.shownWhen || bOn(fccPreset(i.shownWhen, preset)))
            U_MENU_bRegisterTabMenuCheckMarkMenu(i.name, Chart_Objects, i.tab, i.priority,
                                                 fccPreset(i.stem, preset), M_BASIC);
    for (const char* stem : {"SYG", "SYM"})
        T_NAV_vChartOptionMenu(fccPreset(stem, preset), bOn(fccPreset(stem, preset)));
}

void T_NAV_vSetupSafeDepthMenus(BOOLEAN bEnable) {
    static const MENU_TEXT kName[] = {Safe_Depth};
    vSubMenu(kName, Zvl_Chart_Tab, MENU_SAFE_DEPTH, bEnable);
    if (!bEnable) {
        for (MENU_TEXT t : {Safe_Depth, Sounding_Highlight, Symbol_Highlight, Always_Show_Hazards})
            U_MENU_bUnregisterSubMenuItem(Safe_Depth, t);
        return;
    }
    U_MENU_bRegisterSubMenuSliderMenu(Safe_Depth, Safe_Depth, nullptr, MENU_SAFE_DEPTH, FCC("SRDS"), kShallow,
                                      nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(Sounding_Highlight, Safe_Depth, nullptr, MENU_SOUNDINGS_RED,
                                        FCC("SHSR"), 2, kOffOn, kZeroOne, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(Symbol_Highlight, Safe_Depth, nullptr, MENU_OUTLINE_RED, FCC("SOSR"),
                                        2, kOffOn, kZeroOne, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(Always_Show_Hazards, Safe_Depth, nullptr, MENU_SHOW_HAZARDS,
                                        FCC("SSDJ"), 2, kOffOn, kZeroOne, M_BASIC);
}

void T_NAV_vSetupDepthContourLinesMenus(BOOLEAN bEnable) {
    static const MENU_TEXT kName[] = {Depth_Contours};
    vSubMenu(kName, Zvl_Chart_Tab, MENU_QUARVIS_CONTOUR_LINE, bEnable);
    if (!bEnable) {
        for (MENU_TEXT t :
             {Contour_Lines, Contour_Intervals, Contour_Max_Range, Contour_Color, Depth_Palettes,
              Palette_Max_Range, Palette_Min_Range, Palette_Choice, Blue_Palette_Colors})
            U_MENU_bUnregisterSubMenuItem(Depth_Contours, t);
        vDepthColorPaletteHotItem(0, FALSE);
        return;
    }
    const U32 preset = T_NAV_u32ChartPreset();
    U_MENU_bRegisterSubMenuCheckMarkMenu(Contour_Lines, Depth_Contours, MENU_QUARVIS_CONTOUR_LINE,
                                         fccPreset("SCL", preset), M_BASIC);
    T_NAV_vShowContourLinesMenus();
    U_MENU_bRegisterSubMenuCheckMarkMenu(Depth_Palettes, Depth_Contours, MENU_QUARVIS_DEPTH_SHADING,
                                         fccPreset("SDS", preset), M_BASIC);
    T_NAV_vShowDepthPaletteMenus();
}

void T_NAV_vShowContourLinesMenus(void) {
    const U32 preset = T_NAV_u32ChartPreset();
    for (MENU_TEXT t : {Contour_Intervals, Contour_Max_Range, Contour_Color})
        U_MENU_bUnregisterSubMenuItem(Depth_Contours, t);
    if (!bOn(fccPreset("SCL", preset))) return;
    if (bOn(fccPreset("SDt", preset))) {
        static const MENU_TEXT kIntervals[] = {Interval_High, Interval_Medium, Interval_Low};
        static const U32 kValues[] = {0, 1, 2};
        U_MENU_bRegisterSubMenuSelectorMenu(Contour_Intervals, Depth_Contours, nullptr,
                                            MENU_QUARVIS_CONTOUR_INTERVAL, fccPreset("SDv", preset), 3,
                                            kIntervals, kValues, M_BASIC);
    }
    U_MENU_bRegisterSubMenuVarStepSliderMenu(Contour_Max_Range, Depth_Contours, MENU_QUARVIS_CONTOUR_MAX,
                                             fccPreset("SDw", preset), kDepth, kDepthLevels,
                                             kDepthMultipliers, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(Contour_Color, Depth_Contours, nullptr,
                                            MENU_QUARVIS_CONTOUR_COLOR, fccPreset("SDy", preset), 3,
                                            g_NAV_ContourColorIcons, kContourColors, M_BASIC);
}

void T_NAV_vShowDepthPaletteMenus(void) {
    const U32 preset = T_NAV_u32ChartPreset();
    for (MENU_TEXT t : {Palette_Max_Range, Palette_Min_Range, Palette_Choice, Blue_Palette_Colors})
        U_MENU_bUnregisterSubMenuItem(Depth_Contours, t);
    if (!bOn(fccPreset("SDS", preset))) {
        vDepthColorPaletteHotItem(preset, FALSE);
        return;
    }
    U_MENU_bRegisterSubMenuVarStepSliderMenu(
        Palette_Max_Range, Depth_Contours, MENU_QUARVIS_DEPTH_SHADING_MAX, fccPreset("SDW", preset), kDepth,
        kDepthLevels, kDepthMultipliers, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuVarStepSliderMenu(
        Palette_Min_Range, Depth_Contours, MENU_QUARVIS_DEPTH_SHADING_MIN, fccPreset("SDX", preset), kDepth,
        kDepthLevels, kDepthMultipliers, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(Palette_Choice, Depth_Contours, nullptr,
                                            MENU_QUARVIS_DEPTH_SHADING_COLOR, fccPreset("SDY", preset), 5,
                                            g_NAV_DepthShadingIcons, kDepthPalettes, M_BASIC);
    T_NAV_vChartOptionMenu(fccPreset("SDY", preset), u32Get(fccPreset("SDY", preset), 1));
    vDepthColorPaletteHotItem(preset, TRUE);
}

void T_NAV_vSetupDepthDataSourceMenus(BOOLEAN bEnable) {
    static const MENU_TEXT kName[] = {Depth_Contour_Source};
    if (!bEnable) {
        U_MENU_bUnregisterSubMenuItem(Depth_Contours, Depth_Contour_Source);
        for (MENU_TEXT t : {Quarvis_Source, Fishing_Bathymetry, Nautical_Bathymetry, HD_Boundaries})
            U_MENU_bUnregisterSubMenuItem(Depth_Contour_Source, t);
        return;
    }
    U_MENU_bRegisterSubMenuSubMenu(Depth_Contour_Source, Depth_Contours, nullptr,
                                   MENU_QUARVIS_DEPTH_DATA_SOURCE, kName, kName, nullptr, 1, M_BASIC);
    const U32 preset = T_NAV_u32ChartPreset();
    U_MENU_bRegisterSubMenuCheckMarkMenu(Quarvis_Source, Depth_Contour_Source, MENU_QUARVIS_LIVE,
                                         fccPreset("SDz", preset), M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(Fishing_Bathymetry, Depth_Contour_Source,
                                         MENU_QUARVIS_DATA_SOURCE_FISHING, fccPreset("SDt", preset), M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(Nautical_Bathymetry, Depth_Contour_Source,
                                         MENU_QUARVIS_DATA_SOURCE_NAVIGATION, fccPreset("SDu", preset),
                                         M_BASIC);
    T_NAV_vChartOptionMenu(fccPreset("SDt", preset), bOn(fccPreset("SDt", preset)));
}

void T_NAV_vSetupDepthHighlightMenus(BOOLEAN bEnable) {
    static const MENU_TEXT kName[] = {Depth_Highlights};
    vSubMenu(kName, Zvl_Chart_Tab, MENU_QUARVIS_DEPTH_HIGHLIGHT, bEnable);
    U_MENU_bUnregisterSubMenuItem(Depth_Highlights, Depth_Highlights);
    for (MENU_TEXT t :
         {Shallow_Water_Highlight, Shallow_Water_Highlight_Slider, Shallow_Water_Highlight_Color})
        U_MENU_bUnregisterSubMenuItem(Depth_Highlights, t);
    for (const Highlight& h : kHighlights)
        for (MENU_TEXT t : {h.on, h.min, h.max, h.color}) U_MENU_bUnregisterSubMenuItem(Depth_Highlights, t);
    if (!bEnable) return;
    U_MENU_bRegisterSubMenuSelectorMenu(Depth_Highlights, Depth_Highlights, nullptr,
                                        MENU_QUARVIS_DEPTH_HIGHLIGHT, FCC("SDH0"), 2, kOffOn, kZeroOne,
                                        M_BASIC);
    if (!T_NAV_bDepthHighlightOn()) return;
    U_MENU_bRegisterSubMenuCheckMarkMenu(Shallow_Water_Highlight, Depth_Highlights,
                                         MENU_QUARVIS_DH_SHALLOW_HIGHLIGHT, FCC("SHP0"), M_BASIC);
    if (bOn(FCC("SHP0"))) T_NAV_vShowShallowHighlightMenus(true);
    for (U32 n = 1; n <= 4; n++)
        U_MENU_bRegisterSubMenuCheckMarkMenu(kHighlights[n - 1].on, Depth_Highlights,
                                             (MENU_PRIORITY)(MENU_QUARVIS_HIGHLIGHT_1 + 4 * (n - 1)),
                                             fccRange('H', n), M_BASIC);
    for (U32 n = 1; n <= 4; n++)
        if (bOn(fccRange('H', n))) T_NAV_vShowDepthHighlightMenus(n, true);
}

void T_NAV_vShowShallowHighlightMenus(bool bShow) {
    if (T_NAV_u32GetMapSource() != CHART_SELECT_ZVL_QJ) {
        if (bShow)
            U_MENU_bRegisterMainSliderMenu(Shallow_Water_Highlight_Slider, Zvl_Chart_Tab,
                                           MENU_QUARVIS_DH_SHALLOW_HIGHLIGHT2, FCC("SWH0"), kShallow, nullptr,
                                           nullptr, nullptr, M_BASIC);
        else
            U_MENU_bUnregisterMainMenuItem(Shallow_Water_Highlight_Slider, Zvl_Chart_Tab);
        return;
    }
    if (!bShow) {
        U_MENU_bUnregisterSubMenuItem(Depth_Highlights, Shallow_Water_Highlight_Slider);
        U_MENU_bUnregisterSubMenuItem(Depth_Highlights, Shallow_Water_Highlight_Color);
        return;
    }
    U_MENU_bRegisterSubMenuSliderMenu(Shallow_Water_Highlight_Slider, Depth_Highlights, nullptr,
                                      MENU_QUARVIS_DH_SHALLOW_HIGHLIGHT2, FCC("SWH0"), kShallow, nullptr,
                                      nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(Shallow_Water_Highlight_Color, Depth_Highlights, nullptr,
                                            MENU_QUARVIS_DH_SH_COLOR, FCC("SHC0"), 8,
                                            g_NAV_DepthHighlightIcons, kHighlightColors, M_BASIC);
}

void T_NAV_vShowDepthHighlightMenus(U32 u32Range, bool bShow) {
    if (u32Range < 1 || u32Range > 4) return;
    const Highlight& h = kHighlights[u32Range - 1];
    const MENU_PRIORITY base = (MENU_PRIORITY)(MENU_QUARVIS_HIGHLIGHT_1 + 4 * (u32Range - 1));
    if (T_NAV_u32GetMapSource() == CHART_SELECT_ZVL_QJ) {
        for (MENU_TEXT t : {h.min, h.max, h.color}) U_MENU_bUnregisterSubMenuItem(Depth_Highlights, t);
        if (!bShow) return;
        U_MENU_bRegisterSubMenuIconSelectorMenu(h.color, Depth_Highlights, nullptr, (MENU_PRIORITY)(base + 3),
                                                fccRange('J', u32Range), 8, g_NAV_DepthHighlightIcons,
                                                kHighlightColors, M_BASIC);
        U_MENU_bRegisterSubMenuVarStepSliderMenu(h.min, Depth_Highlights, (MENU_PRIORITY)(base + 1),
                                                 fccRange('M', u32Range), kDepth, kDepthLevels,
                                                 kDepthMultipliers, nullptr, nullptr, nullptr, M_BASIC);
        U_MENU_bRegisterSubMenuVarStepSliderMenu(h.max, Depth_Highlights, (MENU_PRIORITY)(base + 2),
                                                 fccRange('X', u32Range), kDepth, kDepthLevels,
                                                 kDepthMultipliers, nullptr, nullptr, nullptr, M_BASIC);
        return;
    }
    if (u32Range != 1) return;
    if (!bShow) {
        U_MENU_bUnregisterMainMenuItem(Highlight_1_Min, Zvl_Chart_Tab);
        U_MENU_bUnregisterMainMenuItem(Highlight_1_Max, Zvl_Chart_Tab);
        return;
    }
    U_MENU_bRegisterMainSliderMenu(Highlight_1_Min, Zvl_Chart_Tab, MENU_QUARVIS_HIGHLIGHT_1_M, FCC("SM10"),
                                   kHighlightFeet, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterMainSliderMenu(Highlight_1_Max, Zvl_Chart_Tab, MENU_QUARVIS_HIGHLIGHT_1_X, FCC("SX10"),
                                   kHighlightFeet, nullptr, nullptr, nullptr, M_BASIC);
}

void T_NAV_vSetupDevediroChartMenu(BOOLEAN bEnable) {
    if (!bEnable) {
        for (MENU_TEXT t :
             {Spot_Soundings, View_Outline_3D, Map_Datum, Large_Chart_Text, Map_Borders, Sonar_Depth_Charts})
            U_MENU_bUnregisterMainMenuItem(t, Chart_Tab);
        return;
    }
    U_MENU_bRegisterMainSelectorMenu(Spot_Soundings, Chart_Tab, MENU_SPOT_SOUNDINGS, FCC("SCSS"), 2,
                                     kHiddenVisible, kZeroOne, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(View_Outline_3D, Chart_Tab, MENU_3D_VIEW_OUTLINE, FCC("SPVO"), 2,
                                     kHiddenVisible, kZeroOne, M_BASIC);
    static MENU_TEXT s_datums[30];
    static U32 s_datumValues[30];
    for (U32 i = 0; i < 30; i++) {
        s_datums[i] = Map_Datums[i];
        s_datumValues[i] = Map_Datum_Values[i];
    }
    U_MENU_bRegisterMainSelectorMenu(Map_Datum, Chart_Tab, MENU_MAP_DATUM, FCC("SDTM"), 30, s_datums,
                                     s_datumValues, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Large_Chart_Text, Chart_Tab, MENU_EASY_VIEW_TEXT, FCC("SCOE"), 2, kOffOn,
                                     kZeroOne, M_BASIC);
    static const MENU_TEXT kBorders[] = {Hidden_Choice, Borders_MMC_SD_Only, Borders_All_Visible};
    static const U32 kBorderValues[] = {0, 1, 2};
    U_MENU_bRegisterMainSelectorMenu(Map_Borders, Chart_Tab, MENU_MAP_BORDERS, FCC("SCMB"), 3, kBorders,
                                     kBorderValues, M_BASIC);
    if (T_CHART_bZadavezorInlandCardCardAvailable())
        U_MENU_bRegisterMainSelectorMenu(Sonar_Depth_Charts, Chart_Tab, MENU_SONAR_CHARTS, FCC("SNSC"), 2,
                                         kOffOn, kZeroOne, M_BASIC);
}

void T_NAV_vSetupTarnmarkZadavezoRhareMenu(BOOLEAN bEnable, BOOLEAN bTarnmark) {
    if (!bEnable || bTarnmark) U_MENU_bUnregisterMainMenuItem(Shaded_Depth, Chart_Tab);
    if (!bEnable) {
        U_MENU_bUnregisterMainMenuItem(Navaids_On_Sky_View, Chart_Tab);
        U_MENU_bUnregisterMainMenuItem(Lat_Lon_Grid, Chart_Tab);
        return;
    }
    if (!bTarnmark) {
        static const MENU_LIMITS kShaded[] = {{U_METRES, 0, 60, 1}, {U_NONE, 0, 60, 1}};
        U_MENU_bRegisterMainSliderMenu(Shaded_Depth, Chart_Tab, MENU_SHADED_DEPTH, FCC("SCSD"), kShaded, Off,
                                       nullptr, nullptr, M_BASIC);
    }
    U_MENU_bRegisterMainSelectorMenu(Navaids_On_Sky_View, Chart_Tab, MENU_NAVAIDS_ON_SKYVIEW_VIEW,
                                     FCC("SCSN"), 2, kHiddenVisible, kZeroOne, M_ADVANCED);
    U_MENU_bRegisterMainSelectorMenu(Lat_Lon_Grid, Chart_Tab, MENU_LAT_LON_GRID, FCC("SCLG"), 2,
                                     kHiddenVisible, kZeroOne, M_BASIC);
}

void T_NAV_vRegisterLakeList(void) {
    if (!bLakeChartSelection(u32Get(FCC("SCSL"), 0))) return;
    if (U_CHART_GENERIC_nLakeListGetNumberOfRecords(0) > 0)
        U_MENU_bRegisterMainActionMenu(Lake_List, Zvl_Chart_Tab, MENU_CHART_LOCATIONS,
                                       T_NAV_vSelectLakeListToCursorTo, FALSE, M_BASIC);
    else
        U_MENU_bUnregisterMainMenuItem(Lake_List, Zvl_Chart_Tab);
}

namespace {

const MENU_TEXT kOverlayOptions[] = {Overlay_Options};
const MENU_LIMITS kTransparency = {U_NONE, 0, 100, 10};

// An overlay index the lake library no longer holds means no overlay.
void vCheckOverlayIndex(FOURCHARID id) {
    S32 index = -1;
    if (!H_DATABASE_bFetchS32(id, &index)) return;
    if (index < -1 || index >= (S32)U_CHART_GENERIC_u32NumOfRecords())
        H_DATABASE_bUpdateValueS32(id, -1, P_NORMAL);
}

void vOverlayHotItem(BOOLEAN bEnable) {
    for (LAYER_ID view : {CHART_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_CHART_ICE_VIEW_PRIORITY}) {
        U_MENU_bUnregisterHotMenuItem(Overlay_Options, view, SPLIT_RIGHT_WINDOW);
        if (bEnable && (view == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) == (s_bInIceMode != FALSE))
            U_MENU_bRegisterHotActionMenu(Overlay_Options, nullptr, MENU_QUARVIS_OVERLAY_LAYER_MENU,
                                          T_NAV_vRegisterXQFloatingMenus, FALSE, M_BASIC, view,
                                          SPLIT_RIGHT_WINDOW);
    }
}

bool bAnyCard() {
    return bOn(FCC("CSD0")) || bOn(FCC("CSD1"));
}

}  // namespace

void T_NAV_vSetupTarnmarkMenus(BOOLEAN bEnable) {
    const bool lake = bLakeChartSelection(u32Get(FCC("SCSL"), 0));
    if (!bEnable) {
        for (MENU_TEXT t : {Map_Overlay, Overlay_Transparency})
            U_MENU_bUnregisterSubMenuItem(Overlay_Options, t);
        for (MENU_TEXT t : {Base_Layer, Overlay_Options, Base_Overlay_Reset, Lake_List, Contour_Lines})
            U_MENU_bUnregisterMainMenuItem(t, Zvl_Chart_Tab);
        vOverlayHotItem(FALSE);
        T_CHART_bSetTransparencyRegister(FALSE, FALSE);
        return;
    }
    const bool layers = U_CHART_GENERIC_u32NumOfRecords() >= 2 || bAnyCard();
    if (!layers) vOverlayHotItem(FALSE);
    if (layers) {
        if (lake) {
            U_MENU_bRegisterMainActionMenu(Base_Layer, Zvl_Chart_Tab, MENU_QUARVIS_BASE_LAYER_MENU,
                                           T_CHART_SELECT_vSetupMenuBase, FALSE, M_BASIC);
            U_MENU_bRegisterMainSubMenu(Overlay_Options, Zvl_Chart_Tab, MENU_QUARVIS_OVERLAY_LAYER_MENU,
                                        kOverlayOptions, kOverlayOptions, nullptr, 1, M_BASIC);
            S32 base = -1;
            if (H_DATABASE_bFetchS32(FCC("SCB1"), &base) && base >= 0)
                U_MENU_bRegisterMainActionMenu(Base_Overlay_Reset, Zvl_Chart_Tab,
                                               MENU_BASE_OVERLAY_RESET_MENU,
                                               T_NAV_vResetBaseOverlaySelections, FALSE, M_BASIC);
        }
        U_MENU_bRegisterSubMenuActionMenu(Map_Overlay, Overlay_Options, nullptr, MENU_OVERLAY_LAYER_MENU,
                                          T_CHART_SELECT_vSetupMenuOverlayMain, FALSE, M_BASIC);
        U_MENU_bRegisterSubMenuSliderMenu(Overlay_Transparency, Overlay_Options, nullptr,
                                          MENU_QUARVIS_MAIN_TRANSPARENCY, FCC("CALT"), &kTransparency,
                                          nullptr, nullptr, nullptr, M_BASIC);
        vCheckOverlayIndex(FCC("CLMO"));
        T_CHART_bSetTransparencyRegister(TRUE, FALSE);
        vOverlayHotItem(TRUE);
    }
    if (!lake) return;
    T_NAV_vRegisterLakeList();
    U_MENU_bRegisterMainMenuCheckMarkMenu(Contour_Lines, Zvl_Chart_Tab, MENU_CONTOUR_LINES, FCC("SCCL"),
                                          M_BASIC);
}

void T_NAV_vRegisterXQFloatingMenus(void) {
    static const MENU_LIMITS kDepthColors = {U_NONE, -1, 10, 1};
    static const MENU_LIMITS kShallowOverlay[] = {{U_METRES, 0, 10, 0.25f}, {U_NONE, 0, 10, 0.25f}};
    U_MENU_vClearMenus();
    U_MENU_bRegisterFloatingMenu(Overlay_Options, nullptr, nullptr, FALSE, nullptr);
    U_MENU_bRegisterFloatingCheckMarkMenu(Contour_Lines, Overlay_Options, nullptr, MENU_CONTOUR_LINES,
                                          FCC("SCRL"), M_BASIC);
    U_MENU_bRegisterFloatingActionMenu(Overlay_Options, Map_Overlay, nullptr, MENU_OVERLAY_LAYER_MENU,
                                       T_CHART_SELECT_vSetupMenuOverlayEskerrit, FALSE, M_BASIC);
    vCheckOverlayIndex(FCC("CLRO"));
    U_MENU_bRegisterFloatingMenuSliderItem(Overlay_Options, Overlay_Transparency, nullptr,
                                           MENU_QUARVIS_MAIN_TRANSPARENCY, FCC("CART"), &kTransparency,
                                           nullptr, nullptr, nullptr, M_BASIC);
    T_CHART_bSetTransparencyRegister(TRUE, TRUE);
    U_MENU_bRegisterFloatingMenuSliderItem(Overlay_Options, Depth_Colors, nullptr, MENU_DEPTH_COLORS,
                                           FCC("SCRC"), &kDepthColors, Off, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingCheckMarkMenu(Shallow_Water_Highlight, Overlay_Options, nullptr,
                                          MENU_SAFETY_DEPTH, FCC("SCRZ"), M_BASIC);
    U_MENU_bRegisterFloatingMenuSliderItem(Overlay_Options, Shallow_Water_Highlight_Slider, nullptr,
                                           MENU_SAFETY_DEPTH_RANGE, FCC("SCOZ"), kShallowOverlay, nullptr,
                                           nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingCheckMarkMenu(Highlight_1, Overlay_Options, nullptr, MENU_HIGHLIGHT_DEPTH,
                                          FCC("SCHD"), M_BASIC);
    U_MENU_bRegisterFloatingMenuSliderItem(Overlay_Options, Highlight_1_Min, nullptr, MENU_HIGHLIGHT_DEPTH_M,
                                           FCC("SCRD"), kDepth, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingMenuSliderItem(Overlay_Options, Highlight_1_Max, nullptr, MENU_HIGHLIGHT_DEPTH_X,
                                           FCC("SCRQ"), kDepth, nullptr, nullptr, nullptr, M_BASIC);
    S32 base = -1, overlay = -1;
    H_DATABASE_bFetchS32(FCC("SCB1"), &base);
    H_DATABASE_bFetchS32(FCC("CLRO"), &overlay);
    log_me("[%d]%s: u32BaseLayerIndex %d, s32OverlayLayerIndexR %d", __LINE__, __func__, (int)base,
           (int)overlay);
    U_MENU_ActivateFloatingMenu(Overlay_Options);
}

void T_NAV_vSetupChartInfo(void) {
    if (!s_bLurecastAvailable) {
        const bool first = bOn(FCC("CSD0")) && U_VYD_bIsLurecastCard(0);
        const bool second = bOn(FCC("CSD1")) && U_VYD_bIsLurecastCard(1);
        if ((first || second) && !U_WSTRING_bIsUnicodeLanguage()) {
            s_bLurecastAvailable = TRUE;
            U_VYD_bLoadLakeList(first && second
                                    ? VYD_CARD_LOCATION::BOTH
                                    : (first ? VYD_CARD_LOCATION::MMC0 : VYD_CARD_LOCATION::MMC1));
        }
    }
    if (s_eCurrentMenu == INFO_MENU) T_MENU_vRemoveMenus();
    const CHART_SOURCE_MODE source = U_CHART_GENERIC_eGetChartSourceMode();
    // The menu task reads the list after this returns.
    static MENU_TEXT pages[4];
    U8 n = 0;
    if (s_bLurecastAvailable && source == CSM_TARNMARK) {
        pages[n++] = Lurecast;
    } else if (s_bLurecastAvailable || (source != CSM_TARNMARK && source != CSM_VOSSARTBASEMAP)) {
        pages[n++] = Nearest_Port;
        pages[n++] = Nearest_Tide_Station;
        pages[n++] = Nearest_Current_Station;
    }
    if (T_NAV_bAISMenusRegistered()) pages[n++] = Nearest_Target_Vessel;
    BOOLEAN bValid = FALSE;
    S32 lat = 0;
    if (!H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &bValid) || !bValid) {
        T_NAV_vSetNavUIError(GPS_Fix_Required);
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    if (n == 0) {
        L_SEMA_Signal(SEMA_KEYCLICK_BAD);
        return;
    }
    U_MENU_ActivateInfoMenu(Chart_Info, pages, n, FALSE, nullptr);
}

void T_NAV_vRegisterChartDetailMenuItem(void) {
    U_MENU_bUnregisterMainMenuItem(Chart_Detail_Level, Chart_Tab);
    U32 source = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("IPCS"), &source, &bValid) && bValid && source != 0) return;
    static const MENU_TEXT kLevels[] = {Detail_Basic, Detail_Navigation, Detail_Underwater, Detail_All,
                                        Detail_Custom};
    static const U32 kLevelValues[] = {0, 1, 2, 3, 4};
    const bool custom = T_CHART_LAYER_bIsCustomNeeded() != FALSE;
    U_MENU_bRegisterMainSelectorMenu(Chart_Detail_Level, Chart_Tab, MENU_CHART_DETAIL_LEVEL, FCC("SCDL"),
                                     custom ? 5 : 4, kLevels, kLevelValues, M_BASIC);
    if (custom && u32Get(FCC("SCDL"), 0) == 4) {
        // The sub-menu's state and the plotter switches it sets are the chart task's, which follows
        // the detail level on its own thread.
        if (L_TASK_GetID(0) == CHARTTASK)
            T_CHART_LAYER_vSetupCustomChartLayerMenu(TRUE);
        else
            T_CHART_vRequest(T_CHART_REQUEST_CUSTOM_LAYER_MENU);
    }
}

void T_NAV_vRegisterPremiumMenus(bool bOn) {
    log_me("[%d]%s: Premium tab %s", __LINE__, __func__, bOn ? "on" : "off");
    if (!bOn) {
        for (MENU_TEXT item : {Chart_Aerial_Overlay, Premium_3D_View, Premium_3D_Aerial_Overlay})
            U_MENU_bUnregisterMainMenuItem(item, Premium_Tab);
        U_MENU_bUnregisterTab(Premium_Tab);
        return;
    }
    static const MENU_TEXT kOverlay[] = {Hidden_Choice, Aerial_Overlay_Land, Aerial_Overlay_Land_Water};
    static const U32 kOverlayValues[] = {0, 1, 2};
    static const MENU_TEXT kOffOn[] = {Off, On};
    static const U32 kOffOnValues[] = {0, 1};
    U_MENU_bRegisterTab(Premium_Tab, PREMIUM_TAB_PRIORITY, &PremTab_icon, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(Chart_Aerial_Overlay, Premium_Tab, MENU_PREMIUM_2D_AERIAL_OVERLAY,
                                     FCC("SPCO"), 3, kOverlay, kOverlayValues, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(Premium_3D_View, Premium_Tab, MENU_PREMIUM_3D_ENABLED, FCC("SP3E"), 2,
                                     kOffOn, kOffOnValues, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(Premium_3D_Aerial_Overlay, Premium_Tab, MENU_PREMIUM_3D_AERIAL_OVERLAY,
                                     FCC("SP3O"), 2, kOffOn, kOffOnValues, M_BASIC);
}

void T_NAV_vChartOptionMenu(FOURCHARID id, U32 u32Value) {
    const char c1 = (char)((id >> 8) & 0xFF), c2 = (char)((id >> 16) & 0xFF), d = (char)((id >> 24) & 0xFF);
    const U32 preset = (U32)(d - '0');
    if (preset > 2) return;
    // Object filters start at "Off" and end just past the table's deepest value.
    static const MENU_LIMITS kFilterMetres[] = {{U_METRES, 0, 150.25f, 0.25f}, {U_NONE, 0, 150.25f, 0.25f}};
    static const MENU_LIMITS kFilterFeet[] = {{U_FEET, 0, 501, 1}, {U_NONE, 0, 501, 1}};
    static const MENU_LIMITS kFilterFathoms[] = {{U_FATHOMS, 0, 80.25f, 0.25f}, {U_NONE, 0, 80.25f, 0.25f}};
    const MENU_LIMITS* filter = s_u32CurrentDepthUnit == U_FEET      ? kFilterFeet
                                : s_u32CurrentDepthUnit == U_FATHOMS ? kFilterFathoms
                                                                     : kFilterMetres;
    if (c1 == 'Y' && (c2 == 'G' || c2 == 'M')) {
        const bool g = c2 == 'G';
        MENU_TEXT name = g ? Soundings_Filter : Rock_Filter;
        MENU_TEXT tab = g ? Objects_Navigation : Objects_Water;
        if (u32Value)
            U_MENU_bRegisterTabMenuSliderMenu(
                name, Chart_Objects, tab, nullptr,
                g ? MENU_QUARVIS_CO_SOUNDINGS_FILTER : MENU_QUARVIS_CO_ROCK_FILTER,
                fccPreset(g ? "SYH" : "SYN", preset), filter, Off, nullptr, nullptr, M_BASIC);
        else
            U_MENU_bUnregisterTabMenuItem(name, Chart_Objects, tab);
        return;
    }
    if (c1 == 'Y' && c2 == 'W') {
        if (u32Value)
            U_MENU_bRegisterTabMenuCheckMarkMenu(POI_Labels, Chart_Objects, Objects_Land,
                                                 MENU_QUARVIS_CO_POI_LABELS, fccPreset("SYX", preset),
                                                 M_BASIC);
        else
            U_MENU_bUnregisterTabMenuItem(POI_Labels, Chart_Objects, Objects_Land);
        return;
    }
    if (c1 == 'Y' && c2 == 'A') {
        struct Dependent {
            MENU_TEXT name;
            MENU_PRIORITY priority;
            const char* stem;
        };
        static const Dependent kNavaid[] = {{Navaid_Labels, MENU_QUARVIS_CO_NAVAID_LABELS, "SYB"},
                                            {Light_Sectors, MENU_QUARVIS_CO_LIGHT_SECTORS, "SYI"},
                                            {Light_Descriptions, MENU_QUARVIS_CO_LIGHT_DESCRIPTIONS, "SYJ"}};
        for (const Dependent& x : kNavaid) {
            if (u32Value)
                U_MENU_bRegisterTabMenuCheckMarkMenu(x.name, Chart_Objects, Objects_Navigation, x.priority,
                                                     fccPreset(x.stem, preset), M_BASIC);
            else
                U_MENU_bUnregisterTabMenuItem(x.name, Chart_Objects, Objects_Navigation);
        }
        return;
    }
    if (c1 == 'D' && c2 == 't') {
        if (u32Value)
            U_MENU_bRegisterSubMenuCheckMarkMenu(HD_Boundaries, Depth_Contour_Source,
                                                 MENU_QUARVIS_DATA_SOURCE_BOUNDRIES,
                                                 fccPreset("SFB", T_NAV_u32ChartPreset()), M_BASIC);
        else
            U_MENU_bUnregisterSubMenuItem(Depth_Contour_Source, HD_Boundaries);
        T_NAV_vShowContourLinesMenus();
        return;
    }
    if (c1 == 'D' && c2 == 'Y') {
        // Palettes 4 and 5 have blue shades whose count can be chosen.
        static const MENU_LIMITS kBlue = {U_NONE, 4, 20, 1};
        if (u32Value >= 4)
            U_MENU_bRegisterSubMenuSliderMenu(Blue_Palette_Colors, Depth_Contours, nullptr,
                                              MENU_QUARVIS_DEPTH_SHADING_BLUE, fccPreset("SDZ", preset),
                                              &kBlue, nullptr, nullptr, nullptr, M_BASIC);
        else
            U_MENU_bUnregisterSubMenuItem(Depth_Contours, Blue_Palette_Colors);
        return;
    }
    if (id == FCC("SCB1")) {
        if ((S32)u32Value >= 0)
            U_MENU_bRegisterMainActionMenu(Base_Overlay_Reset, Zvl_Chart_Tab, MENU_BASE_OVERLAY_RESET_MENU,
                                           T_NAV_vResetBaseOverlaySelections, FALSE, M_ADVANCED);
        return;
    }
    log_me("[%d]%s: %08X = %u has no menu yet\n", __LINE__, __func__, (unsigned)id, (unsigned)u32Value);
}

void T_NAV_vSetupAISMenuItems(void) {
    static const MENU_TEXT kName[] = {AIS_Menu};
    static const MENU_LIMITS kCourseLine = {U_NONE, 0, 3600, 10};
    vSubMenu(kName, Accessories, MENU_AIS, TRUE);
    U_MENU_bRegisterSubMenuSelectorMenu(Tracking_Target, AIS_Menu, nullptr, MENU_AIS_TRACK_OPTION,
                                        FCC("SAIS"), 2, kOffOn, kZeroOne, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(CPA_Limits, AIS_Menu, nullptr, MENU_AIS_CPA_LIMIT, T_NAV_vAisCPALimit,
                                      FALSE, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(Target_List_Item, AIS_Menu, nullptr, MENU_AIS_TARGET_LIST,
                                      T_NAV_vAisTargetList, FALSE, M_BASIC);
    U_MENU_bRegisterSubMenuSliderMenu(Target_Course_Line, AIS_Menu, nullptr, MENU_AIS_COURSE_LINE,
                                      FCC("STCL"), &kCourseLine, Off, Course_Line_Max, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSelectorMenu(MMSI_Label, AIS_Menu, nullptr, MENU_AIS_LABEL_OPTION, FCC("SLBL"), 2,
                                        kHiddenVisible, kZeroOne, M_BASIC);
    T_CHART_INFO_vAddNearestTargetVessel();
    s_bAISMenusRegistered = true;
}

BOOLEAN T_NAV_bAISMenusRegistered(void) {
    return s_bAISMenusRegistered;
}
