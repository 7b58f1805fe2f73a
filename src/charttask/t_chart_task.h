#pragma once
// The chart task: its start-up (mailbox "TCRT", chart settings, palettes, subscriptions), the loop
// over its mail, the render tick, the auto-zoom tick and the declutter time-out, and the reactions
// to the settings it follows. It keeps the chart image cache (charttask/t_chart_image.h) and renders
// the windows' images into it in the background (charttask/t_chart_render.h); the view layer
// (charttask/t_chart_view.h) places them.

#include "runtime/types.h"

void T_CHART_vMain(void);
// Hands the chart task's chart memory and render checkpoint down to the chart sources, and its bitmap
// buffer as the eMMC update's scratch memory. Main calls it before any task starts.
void T_CHART_vRegisterHooks(void);
// Drains the mailbox; bDetailedRenderInProgress TRUE from a detailed render's checkpoint.
void T_CHART_vHandleMail(BOOLEAN bDetailedRenderInProgress);
// The chart settings: at priority 2 with bForceFactoryDefaults, else 15 (stored values stay).
void T_CHART_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
// Closes and sets up every chart again. Chart task only.
void T_CHART_vReloadCharts(U32 nLanguage);
// What the other tasks ask of the chart task through its request key "CREQ": the work changes
// state that only the chart task may change (its layer table, its chart tables, the map source
// choices), so the chart task does it on its own thread. Each write of a request is one request; the
// task writes T_CHART_REQUEST_NONE when it takes one.
enum T_CHART_REQUEST : U32 {
    T_CHART_REQUEST_NONE = 0,
    // The chart menu's "Base/Overlay Reset": the saved base and overlay choices ("SCB1" to "SCB3",
    // "SCO1" to "SCO3", "SO1R" to "SO3R") forgotten, the charts reloaded and the item taken out of the
    // chart tab, in that order.
    T_CHART_REQUEST_BASE_OVERLAY_RESET = 1,
    // The "Map Source" item registered again (T_CHART_vRegisterTressetMenuItem).
    T_CHART_REQUEST_MAP_SOURCE_ITEM = 2,
    // The "Custom Chart Layers" sub-menu put up (T_CHART_LAYER_vSetupCustomChartLayerMenu) if the
    // detail level "SCDL" is still custom (4) and the chart selection still lets the custom set apply.
    T_CHART_REQUEST_CUSTOM_LAYER_MENU = 3,
};
// From any task; returns once the request is written.
void T_CHART_vRequest(T_CHART_REQUEST eRequest);
// Both saved chart bitmaps invalid and the image cache flushed (the chart offset changed).
void T_CHART_vReRenderAll(void);
BOOLEAN T_CHART_bAbortDetailedRender(void);
// Takes the abort request of the mail handling: TRUE once per request.
BOOLEAN T_CHART_bTakeAbortRequest(void);
// The view layer's side of the flags the task raises: each TRUE once per raising.
BOOLEAN T_CHART_bTakeInvalidateSavedBitmap(BOOLEAN bLeft);
BOOLEAN T_CHART_bTakeAutoZoomUpdate(void);
// The pop-up chart is rendered instead of the panes while it is on.
void T_CHART_vSetChartInPopupWindow(BOOLEAN bEnable);
BOOLEAN T_CHART_bRendering(void);
void T_CHART_vSetRendering(BOOLEAN bRendering);
// The aerial-photo overlay style ("SPCO").
U32 T_CHART_u32OverlayStyle(void);
// The palettes of "SPAL" into the colour table: navigation at 96 (16), cartography at 148 (48);
// nothing while the key is absent. T_CHART_vLoadPalettesOf loads those of a value of the key (3 the
// black-background night palettes, any other the white-background ones).
void T_CHART_vLoadPalettes(void);
void T_CHART_vLoadPalettesOf(U32 u32Palette);
BOOLEAN T_CHART_bChartsAreLoaded(void);

// State the other tasks and tests read.
struct T_CHART_TASK_STATE {
    BOOLEAN bInvalidateSavedMain, bInvalidateSavedLeft;
    BOOLEAN bUpdateAutoZoomScale;
    BOOLEAN bUpdatingBaseMap;
    BOOLEAN bBasemapUpdatePopuped;
    S32 s32BaseMapSlot;
    U32 u32Flushes;  // image cache flushes done
    BOOLEAN bLargeText, bLargeSymbol, bLurecastOverlay;
    U32 u32OverlayStyle, u32DataBoxOption;
    BOOLEAN bGrabHeading;
    float fGrabHeading;
    U32 u32Tresset;
    S32 as32SlotType[2];
};
T_CHART_TASK_STATE T_CHART_sTaskState(void);
