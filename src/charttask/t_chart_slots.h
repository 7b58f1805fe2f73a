#pragma once
// The chart task's card slots: which kind of chart card each slot holds ("CSL0", "CSL1", "CSLR"),
// which source the charts are drawn from ("SCSL" and the automatic choice), the vendor chart files
// loaded with their texts, port tables and best zoom levels, and the lake layers (base, overlay
// and right overlay) with their keys. Chart task only, except T_CHART_sLayerChoice and
// T_CHART_sLayers, which any task may call.

#include <string>

#include "chartsource/u_chart_generic_layers.h"
#include "runtime/types.h"
#include "vectorkit/gp2chart.h"

enum CHART_SELECT_FILE_TYPE : U32 {
    CHART_SELECT_AUTO = 0,
    CHART_SELECT_INVALID = 0,
    CHART_SELECT_INTERNAL = 1,
    CHART_SELECT_CHART = 2,
    CHART_SELECT_INLANDCARD = 3,
    CHART_SELECT_ZVL_QJ = 4,
    CHART_SELECT_ZVL_LEGACY = 5,
    CHART_SELECT_ZADAVEZOR = 6,
    CHART_SELECT_VOSSART_BASEMAP = 7,
    MAX_CHART_SELECTIONS = 8,
};

constexpr U32 T_CHART_FILES = 472;
constexpr U32 T_CHART_RESOURCE_CONTEXT_BYTES = 40100;
constexpr U32 T_CHART_PORT_TABLE_BYTES = 9416;
static_assert(sizeof(RESOURCECONTEXT2) <= T_CHART_RESOURCE_CONTEXT_BYTES, "the text context fits its block");
// The size of the chart images the sources open with.
constexpr S32 T_CHART_MAP_X = 1024, T_CHART_MAP_Y = 768;
// How long the slot review of the navigation task may take before the chart task goes on.
constexpr U32 T_CHART_SLOT_REVIEW_MS = 10000;
// How many times the loading starts over after failed chart reads before it skips the file.
constexpr U32 T_CHART_LOAD_RESTARTS = 3;

// The slot kind of the card folder at pcFolder (a path of this machine): the classification rules
// of slot 0, folder and file names matched without regard to case.
LK_MAP_CARD_TYPE T_CHART_eClassifyCardFolder(const char* pcFolder);
// The path below pcFolder whose components match pcRelative ("a/b/c") without regard to case, an
// exact match preferred; empty when a component is not there.
std::string T_CHART_sFindCaseless(const std::string& folder, const char* pcRelative);

// Classifies both slots anew; first closes the open navigation edit screen, whose lake lists follow
// the slots (T_NAV_EDIT_vResetState, handed down before any task starts by T_NAV_EDIT_vRegisterHooks;
// unset, nothing is closed).
void T_CHART_vEstablishChartTypesInSlots(BOOLEAN bForce);
void T_CHART_vSetResetEditScreensHook(void (*pfnHook)(void));
void T_CHART_vSetupCharts(U32 nLanguage);
void T_CHART_vLoadCharts(U32 nLanguage);
void T_CHART_vSetupLegacyCharts(BOOLEAN bUseSavedBaseIndex, BOOLEAN bUseSavedOverlayIndex,
                                BOOLEAN bUseSavedOverlayIndexR);
void T_CHART_vRegisterTressetMenuItem(void);
void T_CHART_vResetLayerIndices(void);
void T_CHART_vSetSatelliteLayer(U32 u32Base, S32 s32Overlay, BOOLEAN bRight);
BOOLEAN T_CHART_bGetMapDirectory(MAPDIRECTORY2** ppMapDirectory, S32 nChartId);
BOOLEAN T_CHART_bGetResourceContext(RESOURCECONTEXT2** ppResourceContext, S32 nChartId);

// The chart text language code of a language number and the port database language.
const char* T_CHART_pcChartLanguage(U32 nLanguage);
S32 T_CHART_s32PortLanguage(U32 nLanguage);
// lrint(log2(fMinField x 0.00026993904776301513)) + iMaxOvz + 15.
S32 T_CHART_s32BestZoom(double fMinField, S32 iMaxOvz);
// Whether slot 0 holds vendor chart files of either family, of the inland family; whether either
// card holds an engine detail map.
BOOLEAN T_CHART_bZadavezorCardAvailable(void);
BOOLEAN T_CHART_bZadavezorInlandCardCardAvailable(void);
BOOLEAN T_CHART_bVossartDetailMapAvailable(void);

// The lake layer choice of both panes.
struct T_CHART_LAYERS {
    U32 u32Base, u32BaseR;
    S32 s32Overlay, s32OverlayR;
    char cCacheID[4], cCacheIDR[4], cOverlayCacheID[4], cOverlayCacheIDR[4];
    U8 u8Alpha, u8AlphaR;
};
// The choice as the chart task last finished changing it, with the open chart's path name
// (U_CHART_GENERIC_vGetCurrentPathName, at most 8 characters) as it was then. The chart task
// changes its table in several steps, with chart opens and key writes between them, and hands out
// only whole choices; the copy is the caller's, so no task keeps a pointer into the table while it
// changes. Any task, under any lock (the lock taken is held only for the copy).
struct T_CHART_LAYER_CHOICE {
    T_CHART_LAYERS sLayers;
    char acChartPath[9];
};
T_CHART_LAYER_CHOICE T_CHART_sLayerChoice(void);
T_CHART_LAYERS T_CHART_sLayers(void);
// The base ("CLMB") and overlay ("CLMO", "CLRO" with bRight) choices: FALSE when the chosen lake
// chart cannot be opened or has no cache ID, so the slots must be established again.
BOOLEAN T_CHART_bSelectBaseLayer(S32 s32Index);
BOOLEAN T_CHART_bSelectOverlayLayer(S32 s32Index, BOOLEAN bRight);
// The slot types and the chart source selection the task follows ("CSL0", "CSL1", "SCSL").
S32 T_CHART_s32SlotType(U32 u32Slot);
void T_CHART_vSetSlotType(U32 u32Slot, S32 s32Type);
U32 T_CHART_u32Tresset(void);
void T_CHART_vSetTresset(U32 u32Selection);
// The live-map overlay opacity of the main or right chart.
void T_CHART_vSetLiveMapAlpha(U8 u8Alpha, BOOLEAN bRight);
// Clears the per-chart-file tables (texts, port tables, best zooms).
void T_CHART_vClearChartTables(void);
U32 T_CHART_u32SatelliteMapOption(BOOLEAN bRight);
S32 T_CHART_s32AutoSetting(void);
S32 T_CHART_nNumCharts(void);
// The map directory, best zoom levels (one per map) and chart id of a loaded entry; FALSE when the
// entry has no maps.
BOOLEAN T_CHART_bEntryMaps(U32 u32Entry, MAPDIRECTORY2** ppDirectory, const S32** ppBest, S32* ps32ChartId);
// The chart-source choices last registered ("Map Source"): their values, count returned.
U32 T_CHART_u32TressetChoices(U32* pu32Values, const char** ppcTexts, U32 u32Max);
// Tables of the last load, by entry (port tables, best scales) or by chart id.
const S32* T_CHART_ps32BestChartScale(U32 u32Entry);
CHART_SELECT_FILE_TYPE T_CHART_eTressetFileType(S32 nChartId);
BOOLEAN T_CHART_bChartDeviceIsRemovable(S32 nChartId);
