#pragma once
// The chart-select task: the lake window and, beside it, the layer window of the highlighted lake,
// from which the user chooses the chart's base layer, its overlay and the overlay of the
// right-hand chart ("CLMB", "CLMO", "CLRO"). Windows open from menu actions, keys come by mail,
// the view task draws them through the layer NAV_CHART_SELECT_LAYER. Mutex 99 guards the layer
// entries between this task, the menu actions and the view task.

#include <string>
#include <vector>

#include "chartsource/u_chart_generic_layers.h"
#include "graphics/g_types.h"
#include "runtime/types.h"
#include "view/u_keyboard.h"
#include "view/u_view.h"

enum CS_LAYER_TYPE : U32 {
    Base = 0,
    Overlay = 1,
    OverlayR = 2,
};

typedef struct LLItem {
    char cLakeName[64];
    U32 u32NumLayers;
    S32 s32Grouping;  // -1 for "OFF"
    struct LLItem* pNextItem;
} CS_LLItem;

void T_CHART_SELECT_vMain(void);
void T_CHART_SELECT_vSetupMenuBase(void);
void T_CHART_SELECT_vSetupMenuOverlay(BOOLEAN bEskerrit);
void T_CHART_SELECT_vSetupMenuOverlayMain(void);
void T_CHART_SELECT_vSetupMenuOverlayEskerrit(void);
void T_CHART_SELECT_vResetManual(CS_LAYER_TYPE eLayer);
BOOLEAN T_CHART_SELECT_bIsManual(CS_LAYER_TYPE eLayer);
BOOLEAN T_CHART_SELECT_bIsLayerListUp(void);
void T_CHART_SELECT_vCleanUp(void);
void T_CHART_SELECT_vDrawMasterList(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Internal steps, called by the task and its tests.
void T_CHART_SELECT_vFindTopAndBottom(BOOLEAN bLake, BOOLEAN bInitial, U32 u32Index);
void T_CHART_SELECT_vFindMenuWidth(BOOLEAN bLake);
void T_CHART_SELECT_vBuildLayerList(U32 u32Grouping, U32 u32Layers);
void T_CHART_SELECT_vHandleCursorKeyEast(void);
void T_CHART_SELECT_vDrawLayerList(BITMAP* pBitmap);
// One message of the task's mailbox (new data, keys, shutdown).
void T_CHART_SELECT_vHandleMessage(const GENERIC_MESSAGE* pMsg);

// What the windows show, for tests.
struct T_CHART_SELECT_VIEW {
    bool baseUp, overlayUp, eskerrit, lakesReady, layersReady;
    U32 numGroups, maxLakes, maxLayers, maxLayersAllowed, lakeWidth, layerWidth;
    S32 lakeRow, layerRow, lakeTop, lakeBottom, layerTop, layerBottom;
    std::vector<std::string> lakes;  // lake entries (narrow text)
    std::vector<S32> layers;         // record index of each layer entry (-1 "OFF")
    std::vector<std::string> layerNames;
    S32 selectedGroup;  // of the selected lake entry; -2 when none
};
T_CHART_SELECT_VIEW T_CHART_SELECT_sView(void);
