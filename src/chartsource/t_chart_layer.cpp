// Chart layer groups, their keys and menu, and the plotter's lists (see the header).
#include "chartsource/t_chart_layer.h"

#include <string.h>

#include "chartsource/t_chart_readb.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "texts/u_text_chart.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_view.h"
#include "vectorkit/pl_defs.h"

namespace {

// Kit group records: group number, layer codes, 0.
const U8 kIsolatedDangers[] = {1, 144, 145, 146, 96, 97, 98, 136, 137, 138, 124, 93, 92, 94, 45, 46, 0};
const U8 kNavigableCanals[] = {2, 173, 174, 0};
const U8 kBoundaries[] = {3, 181, 182, 148, 149, 150, 0};
const U8 kDryingLines[] = {4, 37, 38, 0};
const U8 kCoastline[] = {5, 60, 61, 62, 16, 58, 0};
const U8 kBridges[] = {6, 25, 26, 100, 101, 102, 32, 33, 34, 65, 66, 0};
const U8 kNavaids[] = {7, 88, 89, 90, 28, 68, 69, 70, 176, 42, 41, 178, 0};
const U8 kRoutingSystems[] = {9, 148, 149, 150, 192, 0};
const U8 kRecomRoutes[] = {10, 148, 149, 150, 0};
const U8 kConspicuous[] = {11, 20, 22, 132, 0};
const U8 kAnchorage[] = {13, 12, 13, 14, 0};
const U8 kAnchorageProhibited[] = {14, 12, 13, 14, 0};
const U8 kRestricted[] = {15, 116, 117, 118, 168, 169, 170, 157, 158, 0};
const U8 kRegulated[] = {16, 0};
const U8 kMilitary[] = {17, 80, 82, 0};
const U8 kIntBoundaries[] = {18, 9, 10, 0};
const U8 kOtherElements[] = {20, 188, 190, 25, 26, 104, 105, 106, 128, 130, 0};
const U8 kElevationPeak[] = {21, 112, 0};
const U8 kSki[] = {22, 148, 149, 150, 121, 196, 0};
const U8 kSkiLifts[] = {24, 25, 26, 0};
const U8 kSki25[] = {25, 0};
const U8 kSki31[] = {31, 0};
const U8 kTrails[] = {23, 148, 149, 150, 121, 0};
const U8 kTrails30[] = {30, 0};
const U8 kOtherPOI[] = {26, 48, 64, 152, 160, 184, 185, 186, 0};
const U8 kRoads[] = {27, 120, 121, 109, 0};
const U8 kLandCoverage[] = {28, 181, 182, 80, 82, 84, 85, 86, 164, 165, 166, 124, 117, 0};
const U8 kHydrography[] = {29, 173, 174, 172, 56, 58, 49, 50, 0};
const U8 kOutdoorPOI[] = {32, 0};
const U8 kSeabedAreas[] = {19, 84, 85, 86, 0};

const JOI_KIT_GROUP g0[] = {kIsolatedDangers, nullptr};
const JOI_KIT_GROUP g1[] = {kNavigableCanals, nullptr};
const JOI_KIT_GROUP g2[] = {kBoundaries, nullptr};
const JOI_KIT_GROUP g3[] = {kDryingLines, nullptr};
const JOI_KIT_GROUP g4[] = {kCoastline, nullptr};
const JOI_KIT_GROUP g5[] = {kBridges, nullptr};
const JOI_KIT_GROUP g6[] = {kNavaids, nullptr};
const JOI_KIT_GROUP g7[] = {kRoutingSystems, nullptr};
const JOI_KIT_GROUP g8[] = {kRecomRoutes, nullptr};
const JOI_KIT_GROUP g9[] = {kConspicuous, nullptr};
const JOI_KIT_GROUP g10[] = {kAnchorage, nullptr};
const JOI_KIT_GROUP g11[] = {kAnchorageProhibited, nullptr};
const JOI_KIT_GROUP g12[] = {kRestricted, nullptr};
const JOI_KIT_GROUP g13[] = {kRegulated, nullptr};
const JOI_KIT_GROUP g14[] = {kMilitary, nullptr};
const JOI_KIT_GROUP g15[] = {kIntBoundaries, nullptr};
const JOI_KIT_GROUP gNone[] = {nullptr};
const JOI_KIT_GROUP g18[] = {kOtherElements, nullptr};
const JOI_KIT_GROUP g19[] = {kElevationPeak, nullptr};
const JOI_KIT_GROUP g20[] = {kSki, kSkiLifts, kSki25, kSki31, nullptr};
const JOI_KIT_GROUP g21[] = {kTrails, kTrails30, nullptr};
const JOI_KIT_GROUP g22[] = {kOtherPOI, nullptr};
const JOI_KIT_GROUP g23[] = {kRoads, nullptr};
const JOI_KIT_GROUP g24[] = {kLandCoverage, nullptr};
const JOI_KIT_GROUP g25[] = {kHydrography, nullptr};
const JOI_KIT_GROUP g26[] = {kOutdoorPOI, nullptr};
const JOI_KIT_GROUP g27[] = {kSeabedAreas, nullptr};

const JOI_KIT_GROUP kBasicSet[] = {kCoastline, kIsolatedDangers, kRestricted, kOtherElements, nullptr};
const JOI_KIT_GROUP kNavigationSet[] = {kAnchorage, kAnchorageProhibited, kMilitary,    kNavaids,
                                        kBridges,   kBoundaries,          kRecomRoutes, kRoutingSystems,
                                        kCoastline, kIsolatedDangers,     kRestricted,  kOtherElements,
                                        nullptr};
const JOI_KIT_GROUP kUnderwaterSet[] = {
    kHydrography,         kOtherPOI,  kLandCoverage,    kDryingLines, kNavigableCanals, kAnchorage,
    kAnchorageProhibited, kMilitary,  kNavaids,         kBridges,     kBoundaries,      kRecomRoutes,
    kRoutingSystems,      kCoastline, kIsolatedDangers, kRestricted,  kOtherElements,   nullptr};
const JOI_KIT_GROUP kDeclutterSet[] = {kCoastline, nullptr};

constexpr U32 kCreekBedsRow = 16, kNatureOfSeabedRow = 17;
// Row 27 has no menu item.
constexpr U32 kMenuRows = 27;

U8 s_u8ZadavezorGroups[T_CHART_LAYERS_GROUP_LIST];
U8 s_u8ZadavezorLayers[T_CHART_LAYERS_LAYER_LIST];
U8* s_pu8GroupListList[] = {s_u8ZadavezorGroups, nullptr};
U8* s_pu8LayerListList[] = {s_u8ZadavezorLayers, nullptr};
LAYER_TOKENS eLastPass = GRP_NOT_INITIALIZED;
bool s_bListUpdateRequired = true;
U32 s_u32Groups = 0, s_u32Layers = 0;
bool s_bCustomMenuUp = false;

U32 u32DefaultMask() {
    return MODEL_bDomesticModel() ? 0xFFFFFFFFu : 0xFFFCFFFFu;
}

U32 u32Mask() {
    U32 mask = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SLAY"), &mask, &valid) || !valid) mask = u32DefaultMask();
    return mask;
}

void vSwitchPlotter(U32 row, U32 mask) {
    const BOOL on = (mask & s_sJoiLayerGroups[row].u32FeatureMask) ? 1 : 0;
    if (row == kCreekBedsRow) pl_CreekBedsOn(on);
    if (row == kNatureOfSeabedRow) pl_NatureOfSeabedOn(on);
}

void vClearLists() {
    memset(s_u8ZadavezorGroups, 0xFF, sizeof s_u8ZadavezorGroups);
    memset(s_u8ZadavezorLayers, 0, sizeof s_u8ZadavezorLayers);
    s_u32Groups = s_u32Layers = 0;
}

// The last place of each list keeps its filler, so that the plotter always finds the end.
void vAppend(JOI_KIT_GROUP record) {
    if (s_u32Groups + 1 >= T_CHART_LAYERS_GROUP_LIST) {
        log_me("chart layer group list full: group %u left out", (unsigned)record[0]);
        return;
    }
    s_u8ZadavezorGroups[s_u32Groups++] = record[0];
    for (const U8* code = record + 1; *code; code++) {
        if (s_u32Layers + 1 >= T_CHART_LAYERS_LAYER_LIST) {
            log_me("chart layer code list full: codes of group %u left out", (unsigned)record[0]);
            return;
        }
        s_u8ZadavezorLayers[s_u32Layers++] = *code;
    }
}

void vAppendSet(const JOI_KIT_GROUP* set) {
    for (; *set; set++) vAppend(*set);
}

const MENU_TEXT kOffOn[] = {Off, On};
const U32 kOffOnValues[] = {0, 1};

}  // namespace

const JOI_GROUP_INFO s_sJoiLayerGroups[T_CHART_LAYER_GROUPS] = {
    {0, g0, FCC("JL00"), 0x1, Layer_Isolated_Dangers},
    {1, g1, FCC("JL01"), 0x2, Layer_Navigable_Canals},
    {2, g2, FCC("JL02"), 0x4, Layer_Boundaries},
    {3, g3, FCC("JL03"), 0x8, Layer_Drying_Lines},
    {4, g4, FCC("JL04"), 0x10, Layer_Coastline},
    {5, g5, FCC("JL05"), 0x20, Layer_Bridges},
    {6, g6, FCC("JL06"), 0x40, Layer_Navaids},
    {7, g7, FCC("JL07"), 0x80, Layer_Routing_Systems},
    {8, g8, FCC("JL08"), 0x100, Layer_Recom_Routes},
    {9, g9, FCC("JL09"), 0x200, Layer_Conspicuous_Features},
    {10, g10, FCC("JL10"), 0x400, Layer_Anchorage_Areas},
    {11, g11, FCC("JL11"), 0x800, Layer_Anchorage_Prohibited},
    {12, g12, FCC("JL12"), 0x1000, Layer_Restricted_Areas},
    {13, g13, FCC("JL13"), 0x2000, Layer_Regulated_Areas},
    {14, g14, FCC("JL14"), 0x4000, Layer_Military_Practice},
    {15, g15, FCC("JL15"), 0x8000, Layer_Int_Boundaries},
    {16, gNone, FCC("JL16"), 0x10000, Layer_Creek_Beds},
    {17, gNone, FCC("JL17"), 0x20000, Layer_Nature_Of_Seabed},
    {18, g18, FCC("JL18"), 0x40000, Layer_Other_Elements},
    {19, g19, FCC("JL19"), 0x80000, Layer_Elevation_Peak},
    {20, g20, FCC("JL20"), 0x100000, Layer_Ski},
    {21, g21, FCC("JL21"), 0x200000, Layer_Trails},
    {22, g22, FCC("JL22"), 0x400000, Layer_Other_POI},
    {23, g23, FCC("JL23"), 0x800000, Layer_Roads},
    {24, g24, FCC("JL24"), 0x1000000, Layer_Land_Coverage},
    {25, g25, FCC("JL25"), 0x2000000, Layer_Hydrography},
    {26, g26, FCC("JL26"), 0x4000000, Layer_Outdoor_POI},
    {27, g27, FCC("JL27"), 0x8000000, Layer_Outdoor_POI},
};

void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX mailBox) {
    for (const JOI_GROUP_INFO& g : s_sJoiLayerGroups)
        H_DATABASE_bRegisterForDataWithConditions(g.fcidFeatureControl, mailBox, TRUE, FALSE, FALSE);
}

void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce) {
    U32 mask = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SLAY"), &mask, &valid) || !valid || bForce) {
        mask = u32DefaultMask();
        H_DATABASE_bUpdateValueU32(FCC("SLAY"), mask, P_NORMAL);
        s_bListUpdateRequired = true;
    }
    for (U32 row = 0; row < T_CHART_LAYER_GROUPS; row++) {
        vSwitchPlotter(row, mask);
        const BOOLEAN on = (mask & s_sJoiLayerGroups[row].u32FeatureMask) ? TRUE : FALSE;
        H_DATABASE_bUpdateValueBoolean(s_sJoiLayerGroups[row].fcidFeatureControl, on, P_NORMAL);
    }
}

void T_CHART_LAYER_vProcessLayerChange(FOURCHARID fcid, BOOLEAN bNewState) {
    U32 mask = u32Mask();
    for (U32 row = 0; row < T_CHART_LAYER_GROUPS; row++) {
        const JOI_GROUP_INFO& g = s_sJoiLayerGroups[row];
        if (g.fcidFeatureControl != fcid) continue;
        mask = bNewState ? mask | g.u32FeatureMask : mask & ~g.u32FeatureMask;
        vSwitchPlotter(row, mask);
        s_bListUpdateRequired = true;
        H_DATABASE_bUpdateValueU32(FCC("SLAY"), mask, P_NORMAL);
        return;
    }
}

void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN bAddMenu) {
    if (bAddMenu) {
        if (s_bCustomMenuUp) return;
        s_bCustomMenuUp = true;
        static const MENU_TEXT kSelf[] = {Custom_Chart_Layers};
        U_MENU_bRegisterMainSubMenu(Custom_Chart_Layers, Chart_Tab, MENU_CUSTOM_DETAIL_SETUP, kSelf, kSelf,
                                    nullptr, 1, M_BASIC);
        const U32 mask = u32Mask();
        for (U32 row = 0; row < kMenuRows; row++) {
            vSwitchPlotter(row, mask);
            const JOI_GROUP_INFO& g = s_sJoiLayerGroups[row];
            U_MENU_bRegisterSubMenuSelectorMenu(g.pTitle, Custom_Chart_Layers, nullptr,
                                                (MENU_PRIORITY)(row + 2), g.fcidFeatureControl, 2, kOffOn,
                                                kOffOnValues, M_BASIC);
        }
        return;
    }
    if (!s_bCustomMenuUp) return;
    for (const JOI_GROUP_INFO& g : s_sJoiLayerGroups)
        U_MENU_bUnregisterSubMenuItem(Custom_Chart_Layers, g.pTitle);
    U_MENU_bUnregisterMainMenuItem(Custom_Chart_Layers, Chart_Tab);
    s_bCustomMenuUp = false;
}

BOOLEAN T_CHART_LAYER_bIsCustomNeeded(void) {
    U32 selection = 0;
    H_DATABASE_bFetchU32(FCC("SCSL"), &selection);
    if (selection == 0) {
        S32 slot = 0;
        H_DATABASE_bFetchS32(FCC("CSL0"), &slot);
        return slot <= 0 ? TRUE : FALSE;
    }
    if (selection == 2 || selection == 3 || selection == 6)
        return T_CHART_READB_bIsChartCard(0) || T_CHART_READB_bIsInlandCardCard(0) ? TRUE : FALSE;
    return TRUE;
}

void T_CHART_LAYERS_vSetupLayers(LAYER_TOKENS eLayerToken) {
    if (eLayerToken == eLastPass && !s_bListUpdateRequired) return;
    vClearLists();
    eLastPass = eLayerToken;
    s_bListUpdateRequired = false;
    switch (eLayerToken) {
        case GRP_NAVIGATION:
            vAppendSet(kNavigationSet);
            break;
        case GRP_UNDERWATER:
            vAppendSet(kUnderwaterSet);
            break;
        case GRP_CUSTOM: {
            const U32 mask = u32Mask();
            for (U32 row = 0; row < T_CHART_LAYER_GROUPS; row++) {
                vSwitchPlotter(row, mask);
                if (mask & s_sJoiLayerGroups[row].u32FeatureMask)
                    vAppendSet(s_sJoiLayerGroups[row].pu8JoiGroups);
            }
            break;
        }
        default:
            vAppendSet(kBasicSet);
            break;
    }
}

void T_CHART_LAYERS_vSetupChartDeclutterLayer(void) {
    vClearLists();
    vAppendSet(kDeclutterSet);
    s_bListUpdateRequired = true;
}

U8** T_CHART_LAYERS_pu8GetGroupListPointer(void) {
    return s_pu8GroupListList;
}

U8** T_CHART_LAYERS_pu8GetLayerListPointer(void) {
    return s_pu8LayerListList;
}
