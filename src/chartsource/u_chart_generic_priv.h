#pragma once
// State the switch shares with its drivers and the engine-map detection (one instance each).

#include <atomic>
#include <string>

#include "chartsource/u_chart_generic.h"

struct U_CHART_GENERIC_ChartInstance_Tarnmark {
    ClInstanceHandle pXQInstance;
    ClBitmap clBitmap;
    ClPalette* pXQPalette;
    U8* pucXQHeap;
    U32 nXQHeapSize;
    void* hChartInfoEnum;
    char* pcChartInfoBuf;
    char* pcChartInfoBufPtr;
    U32 nChartInfoBufLen;
};

extern std::atomic<U32> s_ChartInstanceType;
extern U_CHART_GENERIC_ChartInstance_Tarnmark s_ChartInstance_Tarnmark;
extern char s_ChartPath[8];

// Engine maps found by the detection; set and read by the chart display task and the update.
extern std::atomic<bool> s_bHasInternalBasemap, s_bHasDetailmapInSlot1, s_bHasDetailmapInSlot2;
extern std::atomic<bool> bAddMapData, bUpdatingData, bHasVossartSdCard;
// The detail-map paths of the two slots (logged when the engine registers a slot).
const char* U_CHART_GENERIC_pcDetailPath(U32 u32Slot);

// A path of the unit ("/usr/tessix/...", "/mnt/...") as it is reached here (under TESSIX_ROOT).
std::string U_CHART_GENERIC_sDevicePath(const char* pcUnitPath);

// The engine's depth and speed units from the current settings.
Jub_Unit U_CHART_GENERIC_eEngineDepthUnit(void);
Jub_Speed_Unit U_CHART_GENERIC_eEngineSpeedUnit(void);
// Metres per pixel of a view of nPixelsPerMMM (pixels per 2^20 Mercator metres) at northing y.
double U_CHART_GENERIC_dMetresPerPixel(S32 s32CenterY, S32 nPixelsPerMMM);

// Step 4 of the engine driver: every chart setting into the engine, in the engine's order.
void U_CHART_GENERIC_vPassVossartSettings(BOOLEAN bRight);
// The 8-bit lake image into a 16-bit bitmap: row r to row pixels_high_full_screen - 1 - r.
void U_CHART_GENERIC_vPaletteToRGB565(const ClBitmap* pSource, const ClPalette* pPalette, BITMAP* pDest);

struct U_CHART_GENERIC_Lock {
    U_CHART_GENERIC_Lock();
    ~U_CHART_GENERIC_Lock();
    U_CHART_GENERIC_Lock(const U_CHART_GENERIC_Lock&) = delete;
    U_CHART_GENERIC_Lock& operator=(const U_CHART_GENERIC_Lock&) = delete;
};
