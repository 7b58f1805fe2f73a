// Live-map option menus: what the live map offers, by mode, cards, depth unit and bottom layer.

#include "nav/t_nav_livemenus.h"

#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <string>

#include "charttask/t_chart_queries.h"
#include "livemap/u_socialdatamng.h"
#include "livemap/t_quarvis_live.h"
#include "livemap/u_mapgenerator.h"
#include "menu/t_menu.h"
#include "nav/t_nav.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_chartmenus.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_newdata.h"
#include "platform/dd_path.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/lsvc_objects.h"
#include "storage/t_mmc.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_view.h"

namespace {

// Builds the live map's option menus and keeps them in step with the stored settings.
// T_NAV_vRegisterQuarvisLiveMenus must come first: it sets s_bQuarvisRegistered and puts up the
// Quarvis_Source tree, and functions such as T_NAV_vZQLContourIntervalsMenu return at once until
// then. Called again later, they add or remove items to suit the settings. The right chart pane
// has floating menus instead, registered anew at each opening and bound partly to keys of its own.
// Two status words remember which bottom type's items are up, so that those can be taken down. The
// last functions choose the save location from the cards present.
const MENU_TEXT kQuarvis[] = {Quarvis_Source};
const MENU_TEXT kOptions[] = {Quarvis_Options};
const MENU_TEXT kShorelineSource[] = {Shoreline_Source};
const MENU_TEXT kHardnessOptions[] = {Hardness_Options};
const MENU_TEXT kVegetationOptions[] = {Vegetation_Options};

const MENU_TEXT kOffOn[] = {Off, On};
const MENU_TEXT kHiddenVisible[] = {Hidden_Choice, Visible_Choice};
// Value lists run parallel to the text lists: the value at a position is what the setting stores
// for the text there, so both must keep the same order and length.
const U32 kZeroOne[] = {0, 1};
const MENU_TEXT kContourColors[] = {Black_Choice, Gray_Choice, Blue_Choice, Color_By_Depth};
// Contour colours count from 1: Black_Choice is stored as 1 and Color_By_Depth as 4.
const U32 kOneToFour[] = {1, 2, 3, 4};
const MENU_TEXT kShorelineRef[] = {Off, Auto_Choice, Manual_Choice};
const MENU_TEXT kLayers[] = {My_Data, Velmora_Item, Both_Choice};
const MENU_TEXT kColorBar[] = {Off, Quarvis_Source, Bottom_Type};
const U32 kZeroToTwo[] = {0, 1, 2};
const MENU_TEXT kBottomTypes[] = {Bottom_Hardness, Vegetation_Choice};
const U32 kBottomTypeValues[] = {1, 2};
// The setting holds a position, not a length, so it stays valid when the depth unit changes: 3
// means 5 ft, 1.5 m or 0.8 fathoms.
const U32 kIntervalValues[] = {0, 1, 2, 3, 4, 5, 6};

// The three unit lists need seven entries each, since the menus pass a fixed count of 7 whichever
// list is chosen.
const MENU_TEXT kFeet[] = {Interval_1ft,  Interval_2ft,  Interval_3ft,  Interval_5ft,
                           Interval_10ft, Interval_50ft, Interval_100ft};
const MENU_TEXT kMetres[] = {Interval_0p25m, Interval_0p5m, Interval_1m, Interval_1p5m,
                             Interval_3m,    Interval_15m,  Interval_30m};
const MENU_TEXT kFathoms[] = {Interval_0p15fthm, Interval_0p3fthm, Interval_0p5fthm, Interval_0p8fthm,
                              Interval_1p5fthm,  Interval_8fthm,   Interval_17fthm};

const MENU_LIMITS kMinRange[] = {{U_FEET, 0, 1490, 1}, {U_NONE, 0, 1490, 1}};
const MENU_LIMITS kMaxRange[] = {{U_FEET, 5, 1500, 1}, {U_NONE, 5, 1500, 1}};
const MENU_LIMITS kPercent = {U_NONE, 0, 100, 10};
const MENU_LIMITS kMinBottom = {U_NONE, 0, 495, 1};
const MENU_LIMITS kMaxBottom = {U_NONE, 5, 500, 1};
const MENU_LIMITS kGain = {U_NONE, -20, 20, 1};

// The items of one bottom type; 1 is hardness, 2 vegetation.
struct BottomItems {
    MENU_TEXT transparency, options, min, max, colour;
    // Transparency has one key for the main menu and another for the right pane. The minimum,
    // maximum and colour keys serve both.
    FOURCHARID transparencyKey, rightTransparencyKey, minKey, maxKey, colourKey;
    // Must not exceed the length of pPaletteIcons or of kPaletteNumbers, which has seven entries.
    U32 u32Palettes;
    const ICON* const* pPaletteIcons;
};
// Indexed by bottom type minus 1, so type 2 reads kBottom[1].
const BottomItems kBottom[2] = {
    {Hardness_Transparency, Hardness_Options, Min_Hardness, Max_Hardness, Hardness_Color, FCC("SAHL"),
     FCC("SARH"), FCC("SABI"), FCC("SABA"), FCC("SABC"), 6, g_ZQL_Hardness_Palette},
    {Vegetation_Transparency, Vegetation_Options, Min_Vegetation, Max_Vegetation, Vegetation_Color,
     FCC("SAVL"), FCC("SARV"), FCC("SAVI"), FCC("SAVA"), FCC("SAVC"), 7, g_ZQL_Vegetaion_Palette},
};
// Bottom palettes are numbered from 1.
const U32 kPaletteNumbers[] = {1, 2, 3, 4, 5, 6, 7};

// The live map's depth palettes in menu order, with their numbers.
const ICON* const kDepthPalettes[] = {
    &Quarvis_Generic_Palette_1,  &Quarvis_Generic_Palette_2,  &Quarvis_Generic_Palette_3,
    &Quarvis_Generic_Palette_4,  &Quarvis_Generic_Palette_5,  &Quarvis_Generic_Palette_6,
    &Quarvis_Generic_Palette_7,  &Quarvis_Generic_Palette_8,  &Quarvis_Generic_Palette_9,
    &Quarvis_Generic_Palette_10, &Quarvis_Generic_Palette_11, &Quarvis_Generic_Palette_12};
// What is stored is the number, not the menu position: choosing the fourth icon stores 6. The
// count of 12 given at registration must match both lists.
const U32 kDepthPaletteValues[] = {1, 2, 3, 6, 8, 9, 10, 11, 31, 32, 33, 34};

// The bottom type whose items are now in the main sub-menu, or 0 when none are. It can differ from
// the stored type until T_NAV_vZQLBottomOptionsMenu runs.
U32 s_u32BottomOptionRegisterStatus = 0;
// The same record for the right pane's floating menus.
U32 s_u32RighPaneBottomOptionRegisterStatus = 0;
// Items follow their settings only once the sub-menu is there.
std::atomic<bool> s_bQuarvisRegistered{false};

// The array reference admits only four-character literals. A key that cannot be fetched counts as
// off.
bool bOn(const char (&k)[5]) {
    U32 v = 0;
    return H_DATABASE_bFetchU32(FCC(k), &v) && v != 0;
}

// A missing setting or any value other than 2 counts as type 1, so callers can index kBottom with
// the result minus 1 without a further check.
U32 u32BottomType(void) {
    U32 t = 1;
    H_DATABASE_bFetchU32(FCC("SABT"), &t);
    return t == 2 ? 2 : 1;
}

// A selection of 4 is enough by itself; 0, which is also the result of a failed fetch, depends on
// the card; any other value means no.
bool bOwnVectorChart(void) {
    U32 select = 0;
    H_DATABASE_bFetchU32(FCC("SCSL"), &select);
    return select == 4 || (select == 0 && T_CHART_bZVLVectorCardAvailable());
}

// The key of the check mark "Quarvis": the preset's key on own vector charts, else the plain one.
FOURCHARID fccLiveMapShown(bool bRight) {
    if (!bOwnVectorChart()) return bRight ? FCC("SARO") : FCC("SACH");
    U32 preset = 0;
    H_DATABASE_bFetchU32(bRight ? FCC("SCCR") : FCC("SCCS"), &preset);
    if (preset > 2) preset = 0;
    return MAKE_FOURCHARID('S', 'D', bRight ? 'U' : 'z', (char)('0' + preset));
}

// Like bOn, for a key put together at run time.
bool bKeyOn(FOURCHARID id) {
    U32 v = 0;
    return H_DATABASE_bFetchU32(id, &v) && v != 0;
}

// Takes down one type's items, the entries of its options sub-menu before the sub-menu itself,
// because they are addressed through it as their parent.
void vRemoveBottomItems(U32 u32Type) {
    // 0 stands for nothing registered; without this return the index below would wrap around.
    if (u32Type == 0) return;
    const BottomItems& b = kBottom[u32Type - 1];
    U_MENU_bUnregisterSubMenuItem(Quarvis_Source, b.transparency);
    U_MENU_bUnregisterSubMenuItem(b.options, b.min);
    U_MENU_bUnregisterSubMenuItem(b.options, b.max);
    U_MENU_bUnregisterSubMenuItem(b.options, b.colour);
    U_MENU_bUnregisterSubMenuItem(b.options, Gain_Offset);
    U_MENU_bUnregisterSubMenuItem(Quarvis_Source, b.options);
}

// The 2D chart panes: all but the perspective full view and the left panes of the perspective splits.
bool bChartPane(const VIEW_AND_SPLIT& p) {
    if (p.eView == SKYVIEW_VIEW_PRIORITY) return false;
    return !((p.eView == CHART_PLUS_SKYVIEW_VIEW_PRIORITY ||
              p.eView == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY) &&
             p.eSplit == SPLIT_LEFT_WINDOW);
}

// These panes get the floating menus with their own settings; the other chart panes jump into the
// main sub-menu.
bool bRightChartPane(const VIEW_AND_SPLIT& p) {
    return (p.eView == CHART_PLUS_CHART_VIEW_PRIORITY || p.eView == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) &&
           p.eSplit == SPLIT_RIGHT_WINDOW;
}

// A card counts only if its slot flag is set and the definition file is on it. An empty slot is
// refused silently, a card without the file with a log line.
bool bLiveMapCard(U32 u32Slot) {
    U32 flag = 0;
    if (!H_DATABASE_bFetchU32(u32Slot == 0 ? FCC("CSD0") : FCC("CSD1"), &flag) || flag == 0) return false;
    char mount[16];
    snprintf(mount, sizeof mount, "/mnt/mmc%u/", (unsigned)u32Slot);
    char file[64];
    snprintf(file, sizeof file, "%s/Tkmark/qzgrddef.bin", mount);
    struct stat st;
    // A directory of the same name does not pass, as a regular file is required.
    if (stat(DD_PATH_sDevicePath(file).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    // Logged under the caller's name, which is written out because __func__ would give this
    // helper's.
    log_me("[%d]%s: card in slot %d is a not flatrule tarnmark card, invalidate for quarvis live\n", __LINE__,
           "T_NAV_vUpdateZQLSaveLocations", (int)u32Slot);
    return false;
}

// The order matters: a slot number is also the position of its text, and the internal choice
// follows at 2.
const MENU_TEXT kSaveChoices[] = {SD_Card_1, SD_Card_2, Internal_Choice};
const U32 kSaveValues[] = {0, 1, 2};

// Offers a run of neighbouring choices: (0, 2) both cards, (1, 1) the second card alone, (2, 1)
// internal alone. The first index plus the count must stay within 3.
void vSaveLocationItem(U32 u32First, U32 u32Count) {
    U_MENU_bRegisterSubMenuSelectorMenu(Save_Location, Quarvis_Source, nullptr, MENU_QUARVIS_SAVE_LOCATION,
                                        FCC("SACS"), u32Count, &kSaveChoices[u32First],
                                        &kSaveValues[u32First], M_BASIC);
}

void vWriteSaveLocation(U32 u32Value) {
    H_DATABASE_bUpdateValueU32(FCC("SACS"), u32Value, P_NORMAL);
}

}  // namespace

// Any unit other than feet or fathoms falls back to metres.
const MENU_TEXT* T_NAV_pContourIntervalTexts(U32 u32DepthUnit) {
    if (u32DepthUnit == U_FEET) return kFeet;
    if (u32DepthUnit == U_FATHOMS) return kFathoms;
    return kMetres;
}

// Puts up the whole tree. Parents come before their items: first Quarvis_Source, then
// Quarvis_Options, then the entries of both.
void T_NAV_vRegisterQuarvisLiveMenus(void) {
    // Set before anything else because the helpers called further down return without doing
    // anything while it is false.
    s_bQuarvisRegistered = true;
    U_MENU_bRegisterMainSubMenu(Quarvis_Source, Zvl_Chart_Tab, MENU_QUARVIS_LIVE, kQuarvis, kQuarvis, nullptr,
                                1, M_BASIC);
    U_MENU_bRegisterSubMenuSubMenu(Quarvis_Options, Quarvis_Source, nullptr, MENU_QUARVIS_LIVE_OPTIONS,
                                   kOptions, kOptions, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuSliderMenu(Min_Range, Quarvis_Options, nullptr, MENU_QUARVIS_MIN_RANGE,
                                      FCC("SACN"), kMinRange, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSliderMenu(Max_Range, Quarvis_Options, nullptr, MENU_QUARVIS_MAX_RANGE,
                                      FCC("SACX"), kMaxRange, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(Color_Palette, Quarvis_Options, nullptr,
                                            MENU_QUARVIS_COLOR_PALETTE, FCC("SAC1"), 12, kDepthPalettes,
                                            kDepthPaletteValues, M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(Depth_Colors, Quarvis_Options, MENU_QUARVIS_DEPTH_COLORS,
                                         FCC("SACD"), M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(Highlight_Color, Quarvis_Options, nullptr,
                                            MENU_QUARVIS_HIGHLIGHT_COLOR, FCC("SAC2"), 2,
                                            g_ZQL_Highlight_Colors, kPaletteNumbers, M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(Shallow_Color, Quarvis_Options, nullptr,
                                            MENU_QUARVIS_SHALLOW_COLOR, FCC("SAC3"), 2, g_ZQL_Shallow_Colors,
                                            kPaletteNumbers, M_BASIC);
    U_MENU_bRegisterSubMenuCheckMarkMenu(Contour_Lines, Quarvis_Options, MENU_QUARVIS_CONTOUR_LINES,
                                         FCC("SACL"), M_BASIC);
    T_NAV_vZQLContourIntervalsMenu();
    U_MENU_bRegisterSubMenuSelectorMenu(Contour_Colors, Quarvis_Options, nullptr, MENU_QUARVIS_CONTOUR_COLORS,
                                        FCC("SAC4"), 4, kContourColors, kOneToFour, M_BASIC);
    // One slot of type 2 is enough to offer the shoreline reference.
    T_NAV_vSetupShorelineReference(s_eSlotType[0] == 2 || s_eSlotType[1] == 2);
    // The record item is left out in ice mode.
    if (!s_bInIceMode)
        U_MENU_bRegisterSubMenuSelectorMenu(Record_Item, Quarvis_Source, nullptr, MENU_QUARVIS_RECORD,
                                            FCC("CACL"), 2, kOffOn, kZeroOne, M_BASIC);
    T_NAV_vUpdateQuarvisLiveItems();
    // Comes after Quarvis_Options has been registered, since one of its two items goes in there.
    T_NAV_vUpdateQuarvis_Live_LayerMenu();
    U_MENU_bRegisterSubMenuCheckMarkMenu(Bottom_Layer, Quarvis_Source, MENU_QUARVIS_BOTTOM_LAYER, FCC("SABL"),
                                         M_BASIC);
    T_NAV_vZQLBottomOptionsMenu();
    T_NAV_vUpdateZQLSaveLocations();
    U_MENU_bRegisterSubMenuSelectorMenu(Quarvis_Color_Bar, Quarvis_Source, nullptr,
                                        MENU_QUARVIS_ZQL_COLOR_BAR, FCC("SACB"), 3, kColorBar, kZeroToTwo,
                                        M_BASIC);
    // Adds a hot action to each chart pane. The handler depends on the side: right panes build
    // floating menus, the rest open the main sub-menu.
    for (const VIEW_AND_SPLIT& p : s_aNavViews) {
        if (!bChartPane(p)) continue;
        U_MENU_bRegisterHotActionMenu(
            Quarvis_Source, nullptr, MENU_QUARVIS_LIVE,
            bRightChartPane(p) ? T_NAV_vRegisterZQLRighChartFloatingMenus : T_NAV_vRegisterZQLFloatingMenus,
            FALSE, M_BASIC, p.eView, p.eSplit);
    }
}

// The texts are picked at registration, so a new depth unit shows only after this has run again.
void T_NAV_vZQLContourIntervalsMenu(void) {
    if (!s_bQuarvisRegistered) return;
    U_MENU_bRegisterSubMenuSelectorMenu(
        Contour_Intervals, Quarvis_Options, nullptr, MENU_QUARVIS_CONTOUR_INTERVALS, FCC("SACI"), 7,
        T_NAV_pContourIntervalTexts(s_u32CurrentDepthUnit), kIntervalValues, M_BASIC);
}

// Brings the bottom items in line with two settings, the layer switch SABL and the type SABT,
// using the status word to find what is up from the previous run.
void T_NAV_vZQLBottomOptionsMenu(void) {
    if (!s_bQuarvisRegistered) return;
    if (!bOn("SABL")) {
        U_MENU_bUnregisterSubMenuItem(Quarvis_Source, Bottom_Type);
        // The status names the type that was registered, which may no longer be the stored one.
        // Setting it to 0 afterwards makes a repeated call with the layer off skip this removal.
        vRemoveBottomItems(s_u32BottomOptionRegisterStatus);
        s_u32BottomOptionRegisterStatus = 0;
        return;
    }
    const U32 type = u32BottomType();
    // Going from hardness to vegetation removes the hardness items before the others are added, so
    // the two never stand side by side. With status 0 the call does nothing.
    if (s_u32BottomOptionRegisterStatus != type) vRemoveBottomItems(s_u32BottomOptionRegisterStatus);
    U_MENU_bRegisterSubMenuSelectorMenu(Bottom_Type, Quarvis_Source, nullptr, MENU_QUARVIS_BOTTOM_TYPE,
                                        FCC("SABT"), 2, kBottomTypes, kBottomTypeValues, M_BASIC);
    const BottomItems& b = kBottom[type - 1];
    const MENU_TEXT* sub = type == 1 ? kHardnessOptions : kVegetationOptions;
    U_MENU_bRegisterSubMenuSliderMenu(b.transparency, Quarvis_Source, nullptr,
                                      MENU_QUARVIS_HARDNESS_VEGETATION_LAYER, b.transparencyKey, &kPercent,
                                      nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSubMenu(b.options, Quarvis_Source, nullptr,
                                   MENU_QUARVIS_HARDNESS_VEGETATION_OPTIONS, sub, sub, nullptr, 1, M_BASIC);
    U_MENU_bRegisterSubMenuSliderMenu(b.min, b.options, nullptr, MENU_QUARVIS_MIN_HARDNESS_VEGETATION,
                                      b.minKey, &kMinBottom, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuSliderMenu(b.max, b.options, nullptr, MENU_QUARVIS_MAX_HARDNESS_VEGETATION,
                                      b.maxKey, &kMaxBottom, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuIconSelectorMenu(b.colour, b.options, nullptr,
                                            MENU_QUARVIS_HARDNESS_VEGETATION_COLOR, b.colourKey,
                                            b.u32Palettes, b.pPaletteIcons, kPaletteNumbers, M_BASIC);
    U_MENU_bRegisterSubMenuSliderMenu(Gain_Offset, b.options, nullptr,
                                      MENU_QUARVIS_HARDNESS_VEGETATION_GAIN_OFFSET, FCC("SACG"), &kGain,
                                      nullptr, nullptr, nullptr, M_BASIC);
    // Recorded last, for the next run to know what it has to remove.
    s_u32BottomOptionRegisterStatus = type;
}

// With a blank card, offers the reference choice and, when that is manual, the list of sources.
// Without one, both are removed.
void T_NAV_vSetupShorelineReference(bool bBlankCard) {
    if (!s_bQuarvisRegistered) return;
    if (!bBlankCard) {
        // The source sub-menu goes first, which also closes it if it is on the screen.
        T_NAV_vSetupFlatruleSourceMenus(FALSE);
        U_MENU_bUnregisterSubMenuItem(Quarvis_Options, Shoreline_Reference);
        return;
    }
    U_MENU_bRegisterSubMenuSelectorMenu(Shoreline_Reference, Quarvis_Options, nullptr,
                                        MENU_QUARVIS_SHORELINE_REFERENCE, FCC("SACR"), 3, kShorelineRef,
                                        kZeroToTwo, M_BASIC);
    U32 ref = 0;
    H_DATABASE_bFetchU32(FCC("SACR"), &ref);
    // 2 is Manual_Choice in kShorelineRef. A failed fetch leaves 0, off, and so no sources.
    T_NAV_vSetupFlatruleSourceMenus(ref == 2 ? TRUE : FALSE);
}

// Adds the source sub-menu with its three check marks, or takes it away again.
void T_NAV_vSetupFlatruleSourceMenus(BOOLEAN bEnable) {
    if (!s_bQuarvisRegistered) return;
    if (bEnable) {
        U_MENU_bRegisterSubMenuSubMenu(Shoreline_Source, Quarvis_Options, nullptr,
                                       MENU_QUARVIS_SHORELINE_OPTIONS, kShorelineSource, kShorelineSource,
                                       nullptr, 1, M_BASIC);
        U_MENU_bRegisterSubMenuCheckMarkMenu(Quarvis_PC, Shoreline_Source, MENU_QUARVIS_SHORELINE_PC,
                                             FCC("SZLP"), M_BASIC);
        U_MENU_bRegisterSubMenuCheckMarkMenu(Velmora_Item, Shoreline_Source, MENU_QUARVIS_SHORELINE_ZEROZEDIV,
                                             FCC("SZLL"), M_BASIC);
        U_MENU_bRegisterSubMenuCheckMarkMenu(Flatrule_SD_Card, Shoreline_Source, MENU_QUARVIS_SHORELINE_CARD,
                                             FCC("SZLC"), M_BASIC);
        return;
    }
    U32 open = 0;
    // If the sub-menu about to be removed is the one being shown, the menus are closed first, so
    // that no open menu is left displaying items that are gone.
    if (H_DATABASE_bFetchU32(FCC("CMNU"), &open) && open == 8 &&
        T_MENU_aGetActiveMenuTitle() == Shoreline_Source)
        T_MENU_vRemoveMenus();
    // The check marks name Shoreline_Source as their parent, so they are removed before it.
    U_MENU_bUnregisterSubMenuItem(Shoreline_Source, Quarvis_PC);
    U_MENU_bUnregisterSubMenuItem(Shoreline_Source, Velmora_Item);
    U_MENU_bUnregisterSubMenuItem(Shoreline_Source, Flatrule_SD_Card);
    U_MENU_bUnregisterSubMenuItem(Quarvis_Options, Shoreline_Source);
}

// The layer choice and the border choice come and go together, as both make sense only with social
// data present. They sit in different sub-menus.
void T_NAV_vUpdateQuarvis_Live_LayerMenu(void) {
    if (!s_bQuarvisRegistered) return;
    if (U_SOCIALDATAMNG_bHasSocialData()) {
        U_MENU_bRegisterSubMenuSelectorMenu(Quarvis_Layer, Quarvis_Source, nullptr, MENU_QUARVIS_LAYER,
                                            FCC("SACC"), 3, kLayers, kZeroToTwo, M_BASIC);
        U_MENU_bRegisterSubMenuSelectorMenu(Velmora_Data_Borders, Quarvis_Options, nullptr,
                                            MENU_QUARVIS_COMMUNITY_CHART_BORDERS, FCC("SACE"), 2,
                                            kHiddenVisible, kZeroOne, M_BASIC);
    } else {
        U_MENU_bUnregisterSubMenuItem(Quarvis_Source, Quarvis_Layer);
        U_MENU_bUnregisterSubMenuItem(Quarvis_Options, Velmora_Data_Borders);
    }
}

// The floating counterpart. The layer choice uses the same key as the main menu, SACC, so changing
// it affects both, while the borders have their own key here, SARE.
void T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu(void) {
    if (!s_bQuarvisRegistered) return;
    if (U_SOCIALDATAMNG_bHasSocialData()) {
        U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Source, Quarvis_Layer, nullptr, MENU_QUARVIS_LAYER,
                                             FCC("SACC"), 3, kLayers, kZeroToTwo, M_BASIC);
        U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Options, Velmora_Data_Borders, nullptr,
                                             MENU_QUARVIS_COMMUNITY_CHART_BORDERS, FCC("SARE"), 2,
                                             kHiddenVisible, kZeroOne, M_BASIC);
    } else {
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Source, Quarvis_Layer);
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Options, Velmora_Data_Borders);
    }
}

// Registers the check mark under the key that applies now. As that key depends on the chart
// selection and the preset, this has to run again when either changes, or the check mark would go
// on switching the old key.
void T_NAV_vUpdateQuarvisLiveItems(void) {
    if (!s_bQuarvisRegistered) return;
    const FOURCHARID shown = fccLiveMapShown(false);
    U_MENU_bRegisterSubMenuCheckMarkMenu(Quarvis_Source, Quarvis_Source, MENU_QUARVIS_LIVE, shown, M_BASIC);
    // Transparency is offered only while the live map is shown.
    if (bKeyOn(shown))
        U_MENU_bRegisterSubMenuSliderMenu(Quarvis_Transparency, Quarvis_Source, nullptr,
                                          MENU_QUARVIS_TRANSPARENCY, FCC("SACT"), &kPercent, nullptr, nullptr,
                                          nullptr, M_BASIC);
    else
        U_MENU_bUnregisterSubMenuItem(Quarvis_Source, Quarvis_Transparency);
    U32 mode = 0;
    H_DATABASE_bFetchU32(FCC("SACM"), &mode);
    const bool raw = mode == 0;
    // The item offers the mode that is not active. In mode 0, raw data, Show_Raw_Data is removed
    // here and Show_Map_Data added below.
    U_MENU_bUnregisterSubMenuItem(Quarvis_Source, raw ? Show_Raw_Data : Show_Map_Data);
    if (bKeyOn(shown))
        U_MENU_bRegisterSubMenuActionMenu(raw ? Show_Map_Data : Show_Raw_Data, Quarvis_Source, nullptr,
                                          raw ? MENU_QUARVIS_SHOW_MAP_DATA : MENU_QUARVIS_SHOW_RAW_DATA,
                                          T_NAV_vRawOrMapData, FALSE, M_BASIC);
    else
        U_MENU_bUnregisterSubMenuItem(Quarvis_Source, raw ? Show_Map_Data : Show_Raw_Data);
}

// Flips between raw and map data, then exchanges the action in the main sub-menu and in the
// floating menu.
void T_NAV_vRawOrMapData(void) {
    U32 mode = 0;
    H_DATABASE_bFetchU32(FCC("SACM"), &mode);
    // Any mode other than 0 goes back to 0, so an unexpected stored value corrects itself at the
    // first use.
    mode = mode == 0 ? 1 : 0;
    H_DATABASE_bUpdateValueU32(FCC("SACM"), mode, P_NORMAL);
    // Must follow the write, because it fetches the mode again to decide which item to show.
    T_NAV_vUpdateQuarvisLiveItems();
    if (s_bQuarvisRegistered) {
        // Here mode is already the new one: after a change to 1, map data, the item that led there
        // is removed and the way back to raw data is offered.
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Source, mode == 1 ? Show_Map_Data : Show_Raw_Data);
        U_MENU_bRegisterFloatingActionMenu(
            Quarvis_Source, mode == 1 ? Show_Raw_Data : Show_Map_Data, nullptr,
            mode == 1 ? MENU_QUARVIS_SHOW_RAW_DATA : MENU_QUARVIS_SHOW_MAP_DATA, T_NAV_vRawOrMapData, FALSE,
            M_BASIC);
    }
    // The live map draws again from the other data.
    s_bZQLSettingUpdated = TRUE;
    U_MAPGENERATOR_bSetZqlUpdated();
}

// Builds nothing of its own: it opens the sub-menu that registration put up, so changes made there
// go to the main keys.
void T_NAV_vRegisterZQLFloatingMenus(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    T_MENU_vSetJumpReady(TRUE);
    T_MENU_vJumpIntoSubMenu(Quarvis_Source, FALSE);
}

// Builds the right pane's menu from the settings at the moment of opening. Recording, layer and
// bottom type share their keys with the main menu; visibility, transparency, the bottom layer and
// the colour bar have separate ones.
void T_NAV_vRegisterZQLRighChartFloatingMenus(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
    // Open menus are closed before the new floating menu is registered and filled.
    T_MENU_vRemoveMenus();
    U_MENU_bRegisterFloatingMenu(Quarvis_Source, nullptr, nullptr, FALSE, nullptr);
    U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Source, Record_Item, nullptr, MENU_QUARVIS_RECORD,
                                         FCC("CACL"), 2, kOffOn, kZeroOne, M_BASIC);
    const FOURCHARID shown = fccLiveMapShown(true);
    U_MENU_bRegisterFloatingCheckMarkMenu(Quarvis_Source, Quarvis_Source, nullptr, MENU_QUARVIS_LIVE, shown,
                                          M_BASIC);
    // The transparency slider follows the right pane's own visibility key, not the main pane's.
    if (bKeyOn(shown))
        U_MENU_bRegisterFloatingMenuSliderItem(Quarvis_Source, Quarvis_Transparency, nullptr,
                                               MENU_QUARVIS_TRANSPARENCY, FCC("SART"), &kPercent, nullptr,
                                               nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingActionMenu(Quarvis_Source, Quarvis_Options, nullptr, MENU_QUARVIS_LIVE_OPTIONS,
                                       T_NAV_vRegisterZQLOptionsFloatingMenus, FALSE, M_BASIC);
    U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Source, Bottom_Layer, nullptr, MENU_QUARVIS_BOTTOM_LAYER,
                                         FCC("SABR"), 2, kHiddenVisible, kZeroOne, M_BASIC);
    T_NAV_vUpdateQuarvis_Live_FloatingLayerMenu();
    // The right pane has its own switch for the bottom layer, so its items may be present while
    // the main menu has none.
    if (bOn("SABR")) {
        const U32 type = u32BottomType();
        const BottomItems& b = kBottom[type - 1];
        U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Source, Bottom_Type, nullptr, MENU_QUARVIS_BOTTOM_TYPE,
                                             FCC("SABT"), 2, kBottomTypes, kBottomTypeValues, M_BASIC);
        U_MENU_bRegisterFloatingMenuSliderItem(Quarvis_Source, b.transparency, nullptr,
                                               MENU_QUARVIS_HARDNESS_VEGETATION_LAYER, b.rightTransparencyKey,
                                               &kPercent, nullptr, nullptr, nullptr, M_BASIC);
        U_MENU_bRegisterFloatingActionMenu(Quarvis_Source, b.options, nullptr,
                                           MENU_QUARVIS_HARDNESS_VEGETATION_OPTIONS,
                                           T_NAV_vRegisterZQLBottomOptionsFloatingMenus, FALSE, M_BASIC);
        s_u32RighPaneBottomOptionRegisterStatus = type;
    } else if (s_u32RighPaneBottomOptionRegisterStatus != 0) {
        // The layer has been switched off since an earlier opening. The type recorded then tells
        // which items are left over, even if SABT has changed in between.
        const BottomItems& b = kBottom[s_u32RighPaneBottomOptionRegisterStatus - 1];
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Source, Bottom_Type);
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Source, b.transparency);
        U_MENU_bUnregisterFloatingMenuItem(Quarvis_Source, b.options);
        s_u32RighPaneBottomOptionRegisterStatus = 0;
    }
    U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Source, Quarvis_Color_Bar, nullptr,
                                         MENU_QUARVIS_ZQL_COLOR_BAR, FCC("SARA"), 3, kColorBar, kZeroToTwo,
                                         M_BASIC);
    // Activated last, when all of its items are in place.
    U_MENU_ActivateFloatingMenu(Quarvis_Source);
}

// A shorter list than in the main sub-menu: contour lines, depth colours, intervals and contour
// colours, each with a right-pane key. Range, palette, highlight and shallow colour are not
// offered here.
void T_NAV_vRegisterZQLOptionsFloatingMenus(void) {
    T_MENU_vRemoveMenus();
    U_MENU_bRegisterFloatingMenu(Quarvis_Options, nullptr, nullptr, FALSE, nullptr);
    U_MENU_bRegisterFloatingCheckMarkMenu(Contour_Lines, Quarvis_Options, nullptr, MENU_QUARVIS_CONTOUR_LINES,
                                          FCC("SARL"), M_BASIC);
    U_MENU_bRegisterFloatingCheckMarkMenu(Depth_Colors, Quarvis_Options, nullptr, MENU_QUARVIS_DEPTH_COLORS,
                                          FCC("SARD"), M_BASIC);
    U_MENU_bRegisterFloatingSelectorMenu(
        Quarvis_Options, Contour_Intervals, nullptr, MENU_QUARVIS_CONTOUR_INTERVALS, FCC("SARI"), 7,
        T_NAV_pContourIntervalTexts(s_u32CurrentDepthUnit), kIntervalValues, M_BASIC);
    U_MENU_bRegisterFloatingSelectorMenu(Quarvis_Options, Contour_Colors, nullptr,
                                         MENU_QUARVIS_CONTOUR_COLORS, FCC("SARC"), 4, kContourColors,
                                         kOneToFour, M_BASIC);
    U_MENU_ActivateFloatingMenu(Quarvis_Options);
}

// Replaces the open menu with the options of the current bottom type.
void T_NAV_vRegisterZQLBottomOptionsFloatingMenus(void) {
    T_MENU_vRemoveMenus();
    // Fetched again rather than taken from the status word, because the type may have been changed
    // in the menu that led here.
    const U32 type = u32BottomType();
    const BottomItems& b = kBottom[type - 1];
    U_MENU_bRegisterFloatingMenu(b.options, nullptr, nullptr, FALSE, nullptr);
    // This and the items below use the main menu's keys, so a change made in the right pane holds
    // for both.
    U_MENU_bRegisterFloatingMenuSliderItem(b.options, b.min, nullptr, MENU_QUARVIS_MIN_HARDNESS_VEGETATION,
                                           b.minKey, &kMinBottom, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingMenuSliderItem(b.options, b.max, nullptr, MENU_QUARVIS_MAX_HARDNESS_VEGETATION,
                                           b.maxKey, &kMaxBottom, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterFloatingIconSelectorMenu(b.options, b.colour, nullptr,
                                             MENU_QUARVIS_HARDNESS_VEGETATION_COLOR, b.colourKey,
                                             b.u32Palettes, b.pPaletteIcons, kPaletteNumbers, M_BASIC);
    U_MENU_bRegisterFloatingMenuSliderItem(b.options, Gain_Offset, nullptr,
                                           MENU_QUARVIS_HARDNESS_VEGETATION_GAIN_OFFSET, FCC("SACG"), &kGain,
                                           nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_ActivateFloatingMenu(b.options);
    // Keeps the record in line with the type just shown, for the removal done when the right
    // pane's menu is next opened with the layer off.
    s_u32RighPaneBottomOptionRegisterStatus = type;
}

// Checks both slots again and passes the result on as 1 or 0.
void T_NAV_vUpdateZQLSaveLocations(void) {
    if (!s_bQuarvisRegistered) return;
    const U32 slot0 = bLiveMapCard(0) ? 1 : 0;
    const U32 slot1 = bLiveMapCard(1) ? 1 : 0;
    T_NAV_vAddZQLSaveLocationsMenu(slot0, slot1);
}

// Offers only usable places and moves the stored choice when it no longer fits. For example, with
// a locked card in slot 0, none in slot 1 and a stored 0, the item offers internal storage alone,
// 2 is written and the locked message is shown.
void T_NAV_vAddZQLSaveLocationsMenu(U32 u32Slot0, U32 u32Slot1) {
    // Internal storage is assumed when the setting cannot be fetched, which also keeps the
    // messages below from appearing.
    U32 current = 2;
    H_DATABASE_bFetchU32(FCC("SACS"), &current);
    // The lock is queried only for a slot that holds an accepted card.
    const bool w0 = u32Slot0 == 1 && T_MMC_bIsCardWriteable(0);
    const bool w1 = u32Slot1 == 1 && T_MMC_bIsCardWriteable(1);
    if (u32Slot0 == 1 && u32Slot1 == 1) {
        if (w0 && w1) {
            // Both cards can be written, so the user's choice stands and nothing is stored.
            vSaveLocationItem(0, 2);
            log_me("[%d]%s: both cards in, current save location = %d\n", __LINE__, __func__, (int)current);
        } else if (w0) {
            vSaveLocationItem(0, 1);
            // With a single usable card there is nothing to choose, so the setting is forced to
            // match the one entry offered.
            vWriteSaveLocation(0);
            log_me("[%d]%s: SD card 2 locked\n", __LINE__, __func__);
        } else if (w1) {
            vSaveLocationItem(1, 1);
            vWriteSaveLocation(1);
            log_me("[%d]%s: SD card 1 locked\n", __LINE__, __func__);
        } else {
            log_me("[%d]%s: both cards are locked\n", __LINE__, __func__);
            // Neither the menu item nor the setting is changed in this case; only the message is
            // raised.
            T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED);
        }
        return;
    }
    if (u32Slot0 == 1 || u32Slot1 == 1) {
        const U32 slot = u32Slot0 == 1 ? 0 : 1;
        // Tests the lock result of the one slot that is occupied.
        if (slot == 0 ? w0 : w1) {
            vSaveLocationItem(slot, 1);
            vWriteSaveLocation(slot);
            log_me(slot == 0 ? "[%d]%s: left cards in, new save location = %d\n"
                             : "[%d]%s: right cards in, new save location = %d\n",
                   __LINE__, __func__, (int)slot);
            return;
        }
        vSaveLocationItem(2, 1);
        // Already on internal storage, so there is nothing to move. This also keeps the message
        // from coming back at each later call once 2 has been stored.
        if (current == 2) return;
        vWriteSaveLocation(2);
        log_me(slot == 0 ? "[%d]%s: SD card 1 locked\n" : "[%d]%s: SD card 2 locked\n", __LINE__, __func__);
        T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_LOCKED);
        return;
    }
    vSaveLocationItem(2, 1);
    // Same rule without any card: a message can follow only if a card had been the chosen place.
    if (current == 2) return;
    vWriteSaveLocation(2);
    log_me("[%d]%s: no cards in, current save location = %d\n", __LINE__, __func__, 2);
    // The setting has been moved by now in any case; only the message depends on the GPS.
    if (T_NAV_bGPSDetected()) T_QUARVIS_LIVE_vAddMessage(ZQL_CARD_REMOVED);
}
