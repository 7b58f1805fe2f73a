#pragma once
// The 28 user-facing layer groups of the vector charts, the user's choice of them (the mask "SLAY",
// mirrored by the boolean keys "JL00" to "JL27"), the "Custom Chart Layers" menu, and the two
// lists the chart kit's plotter draws by: kit group numbers and the kit's layer codes in them.
// Chart display task only (seeding, key changes, the menu, the lists): the navigation task asks it
// for the menu through its request key "CREQ".

#include "menu/u_menu.h"
#include "runtime/types.h"

// One kit group record: the kit's group number, then its layer codes, ended by 0.
typedef const U8* JOI_KIT_GROUP;

typedef struct tag_JOI_GROUP_INFO {
    U8 u8JoiGroupNumber;
    const JOI_KIT_GROUP* pu8JoiGroups;  // null-terminated
    FOURCHARID fcidFeatureControl;
    U32 u32FeatureMask;
    MENU_TEXT pTitle;
} JOI_GROUP_INFO;

constexpr U32 T_CHART_LAYER_GROUPS = 28;
constexpr U32 T_CHART_LAYERS_GROUP_LIST = 32;
constexpr U32 T_CHART_LAYERS_LAYER_LIST = 200;

enum LAYER_TOKENS : U32 {
    GRP_NOT_INITIALIZED = 1,
    GRP_WEATHER = 2,
    GRP_UNDERWATER = 3,
    GRP_NAVIGATION = 4,
    GRP_BASIC = 5,
    GRP_CUSTOM = 6,
};

extern const JOI_GROUP_INFO s_sJoiLayerGroups[T_CHART_LAYER_GROUPS];

// Subscribes mailBox to changes of the 28 group keys.
void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX mailBox);
// Writes the model's default mask to "SLAY" when it is missing, invalid or bForce is set, then
// every group key from the mask, switching the plotter's creek-bed and nature-of-seabed drawing.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);
// A group key changed: sets or clears its bit and writes "SLAY"; any other key changes nothing.
void T_CHART_LAYER_vProcessLayerChange(FOURCHARID fcid, BOOLEAN bNewState);
// Adds (once) or removes the "Custom Chart Layers" sub-menu of the "Chart" tab with one on/off
// item per group but the last.
void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN bAddMenu);
// Whether the chart selection "SCSL" lets the custom layer set apply.
BOOLEAN T_CHART_LAYER_bIsCustomNeeded(void);

// Builds the plotter's lists for a layer set (navigation, underwater, custom from the mask, any
// other token: basic); the same token with an unchanged mask keeps the lists as they are.
void T_CHART_LAYERS_vSetupLayers(LAYER_TOKENS eLayerToken);
// Builds the lists of the declutter set; the next T_CHART_LAYERS_vSetupLayers builds anew.
void T_CHART_LAYERS_vSetupChartDeclutterLayer(void);
// The null-terminated lists of lists handed to the plotter: each holds the one list of 32 group
// numbers (0xFF where unused) or of 200 layer codes (0 where unused). Always ends with its filler.
U8** T_CHART_LAYERS_pu8GetGroupListPointer(void);
U8** T_CHART_LAYERS_pu8GetLayerListPointer(void);
