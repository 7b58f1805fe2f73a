#pragma once
// The chart-source switch: which library draws the detailed chart of a chart window (the vector
// chart kit, the lake-chart library or the chart engine), published in "IPCS"; opening and closing
// the lake chart and the engine chart; the render dispatcher and its two drivers; the engine maps
// (base map, detail maps, versions, the map data update) and the engine queries of the chart info
// window; the card-slot queries.
//
// Locks: the switch mutex RES_CHART_GENERIC (71, nesting) guards the open sources and the engine's
// settings: taken by close, the lake open, the render dispatcher (for the whole render), the card
// queries, the map data update and the engine query start. The mode queries read one word.

#include "base/u_chart_source_mode.h"
#include "chartsource/u_chart_generic_calls.h"
#include "chartsource/u_chart_generic_layers.h"
#include "graphics/g_types.h"
#include "runtime/message.h"
#include "runtime/types.h"

struct tag_NAV_VIEW_INFO;
typedef struct tag_NAV_VIEW_INFO NAV_VIEW_INFO;

// The render dispatcher's request to the card task (CMD_ID_LOAD_TARNMARK_IMAGE): read the chart
// picture of the point-of-sale mode into pBitmap.
struct MSG_LOAD_TARNMARK_IMAGE {
    GENERIC_MESSAGE header;
    BITMAP* pBitmap;
};

// Status words of a render.
constexpr U32 U_CHART_GENERIC_STATUS_OK = 0x80000000u;
constexpr U32 U_CHART_GENERIC_STATUS_NO_SOURCE = 0x8100u;

// Hands the chart sources' getters that lower folders read down to them (the data boxes' colours
// follow the mode; the base-map dialog shows the update's progress and the map's version). Main
// calls it before any task starts.
void U_CHART_GENERIC_vRegisterHooks(void);

// The chart display task's chart memory, render checkpoint and abort request, which the chart sources
// carve their buffers from, call between layers and poll while a library draws (T_CHART_pvMalloc,
// T_CHART_u32ChartMemoryLeft, T_CHART_bCheckpointDetailed, T_CHART_bAbortDetailedRender; their
// promises hold): the chart task hands them down before any task starts (T_CHART_vRegisterHooks).
// Unset, nothing is left to carve (0), the checkpoint goes on and no abort is asked (FALSE).
void U_CHART_GENERIC_vSetChartTaskHooks(void* (*pfnMalloc)(U32 nBytes), U32 (*pfnMemoryLeft)(void),
                                        BOOLEAN (*pfnCheckpoint)(void), BOOLEAN (*pfnAbortRequested)(void));
void* U_CHART_GENERIC_pvChartMalloc(U32 nBytes);
U32 U_CHART_GENERIC_u32ChartMemoryLeft(void);
BOOLEAN U_CHART_GENERIC_bChartCheckpoint(void);
BOOLEAN U_CHART_GENERIC_bChartAbortRequested(void);

// --- Mode ---
U_CHART_GENERIC_CHART_SOURCE_MODE U_CHART_GENERIC_eGetChartSourceMode(void);
BOOLEAN U_CHART_GENERIC_bIsChartZadavezor(void);
BOOLEAN U_CHART_GENERIC_bIsChartTarnmark(void);
BOOLEAN U_CHART_GENERIC_bIsChartVossart(void);
// Sets and publishes a mode without opening or closing anything (tests).
void U_CHART_GENERIC_vSetChartSourceMode(U_CHART_GENERIC_CHART_SOURCE_MODE eMode);
// Mode 0 published; closes nothing.
void U_CHART_GENERIC_vSetChartSourceZadavezor(void);
// Closes the lake chart or the engine chart; every mode but 0 then becomes 4 ("IPCS" = 4).
void U_CHART_GENERIC_vChartCardClose(void);
// Opens the lake chart of layer record u32Index (negative: none) with an nMapX x nMapY bitmap.
void U_CHART_GENERIC_vChartCardOpen(S32 u32Index, S32 nMapX, S32 nMapY);
// Switches to the chart engine when an engine map exists; the arguments are not used.
void U_CHART_GENERIC_vChartCardOpenVossart(S32 u32Index, S32 nMapX, S32 nMapY, BOOLEAN bBaseMap);

// --- Rendering ---
// One detailed pass of the window's source into pNVI->pBitmap (bRight: the second chart of a
// two-chart view). *pRenderingPercentage: 0 asks for the fast pass; the percentage drawn on return.
// U_CHART_GENERIC_STATUS_OK, U_CHART_GENERIC_STATUS_NO_SOURCE, or 0 (no engine map, or a map
// update running). Chart display task only.
U32 U_CHART_GENERIC_vRenderChart(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage);
U32 U_CHART_GENERIC_vRenderChart_Vossart(NAV_VIEW_INFO* pNVI, BOOLEAN bRight, S32* pRenderingPercentage);
U32 U_CHART_GENERIC_vRenderChart_Tarnmark(NAV_VIEW_INFO* pNVI, BOOLEAN bRight);
// Handed to the lake library's render: TRUE when the chart display task stops the detailed pass.
int U_CHART_GENERIC_bAbortCallBack_Tarnmark(ClChartInstance* pInstance, void* pCookie);
// How much the lake library's nearest scale differs from the asked one (1.0 outside mode 1).
double U_CHART_GENERIC_fScaleAdjustment(const NAV_VIEW_INFO* pNVI);

// --- Point-of-sale demonstration ---
// "IPCG" in the point-of-sale state; the demonstration sets it (U_CHART_GENERIC_vSetPOSMode,
// view/t_keyboard_pos.h).
BOOLEAN U_CHART_GENERIC_bIsPOSMode(void);

// --- Cards in the slots ---
// "CSL1" (u32Device non-zero) or "CSL0" above 0.
BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Device);
// The card's display name (at most 13 characters, empty when none); none for a slot above 1.
// Overwritten by the next call for the slot.
const char* U_CHART_GENERIC_pcChartCardName(U32 u32Device);

// --- Engine maps ---
constexpr S32 U_CHART_GENERIC_BASEMAP_PART = 590843;
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_VossartChartData(U32 a);
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_KsChartBaseMapInPath(const char* cPath);
// Detail map on a card; nothing calls it (the detection does not set the detail-map flags).
BOOLEAN U_CHART_GENERIC_bIsChartCardValid_KsChartDataInPath(const char* cPath);
BOOLEAN U_CHART_GENERIC_bHasVossartData(void);
S32 U_CHART_GENERIC_s32GetVossartBaseMapPartNumber(void);
BOOLEAN U_CHART_GENERIC_bHasVossartBasemap(const char* cPath);
BOOLEAN U_CHART_GENERIC_bHasVossartMap(const char* cPath);
U32 U_CHART_GENERIC_u32GetVossartDataBasemapPartNumber(const char* cPath);
U32 U_CHART_GENERIC_u32GetVossartDataBasemapSoftwareNumber(const char* cPath);
U32 U_CHART_GENERIC_u32GetVossartDataBasemapVersionNumber(const char* cPath);
U32 U_CHART_GENERIC_u32GetVossartDataCurrentPartNumber(void);
U32 U_CHART_GENERIC_u32GetVossartDataCurrentSoftwareNumber(void);
U32 U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(void);
// Never null.
const char* U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(void);
U32 U_CHART_GENERIC_u32GetUpdateMapdataPercent(void);
U32 U_CHART_GENERIC_u32InitVossartLibrary(U32 a);
BOOLEAN U_CHART_GENERIC_bSetVossartGPSTimeInSec(U32 u32GpsTimeInSec);
U32 U_CHART_GENERIC_u32InitUpdateMapdata(void);
// Replaces the internal base map by the one in cFromPath (the unit path of the mounted update
// card, "/mnt/mmc_ext4/"): 0 when the
// new map is in place, non-zero (logged) when it is not, the old map then kept.
U32 U_CHART_GENERIC_u32UpdateVossartEmbeddedData(const char* cFromPath);
// The two halves of the update: 0 on success.
U32 U_CHART_GENERIC_DeleteAllChartFile(void);
U32 U_CHART_GENERIC_CopyAllChartFile(const char* inDirectoryPath);

// --- Engine queries of the chart info window ---
BOOLEAN U_CHART_GENERIC_bVossartInfo(double fLatitude, double fLongitude);
U32 U_CHART_GENERIC_u32GetTotalVossartItem(void);
BOOLEAN U_CHART_GENERIC_bVossartInfoFindTideStation(BOOLEAN* bTide);
ICON* U_CHART_GENERIC_pGetVossartInfo(U32 u32Cnt, U32* u32AttribCnt, double* fLat, double* fLon);
char* U_CHART_GENERIC_pcVossartInfoAttrib(U32 u32Item, U32 u32Attrib, U32* pu32Len);
char* U_CHART_GENERIC_pcVossartInfoName(U32 u32Item, U32* pu32Len);
char* U_CHART_GENERIC_pcVossartInfoFeatureType(U32 u32Item, U32* pu32Len);
char* U_CHART_GENERIC_pcVossartInfoDescription(U32 u32Item, U32* pu32Len);
char* U_CHART_GENERIC_pcVossartInfoCredit(U32 u32Item, U32* pu32Len);
BOOLEAN U_CHART_GENERIC_bVossartInfoCurrent(U32 u32Item, VOSSARTINFO* pNow, VOSSARTINFO* pSlack,
                                            VOSSARTINFO* pEbbFlood, U32* pu32InfoNum);
BOOLEAN U_CHART_GENERIC_bVossartInfoTide(U32 u32Item, VOSSARTINFO* pNow, VOSSARTINFO* pHighLow,
                                         U32* pu32InfoNum);
// The engine's answer (tides and currents need room for JUB_DAY_SERIES_MAX records).
BOOLEAN U_CHART_GENERIC_bGetVossartTideInfo(S32 s32StartDateTime, S32 s32EndDateTime, VOSSARTTIDE* tides,
                                            S32* ps32TideSize);
BOOLEAN U_CHART_GENERIC_bGetVossartCurrentInfo(U32 tideStationId, S32 s32StartDateTime, S32 s32EndDateTime,
                                               VOSSARTCURRENT* currents, S32* ps32CurrentSize);
void U_CHART_GENERIC_vFreeVossartInfo(void);
