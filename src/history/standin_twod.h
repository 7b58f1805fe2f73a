#pragma once
// Stand-ins until the view-change verification, the frequency labels and the downrigger and
// temperature overlays are built: they draw nothing and change nothing.

#include "graphics/g_types.h"
#include "runtime/types.h"
#include "view/u_view.h"

// Brings the windows in line with the layer being drawn. The caller holds RES_S_INFO.
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);

// Downriggers of the accessory network as the 2D renderers need them; one per drawing.
struct DOVRIG_DISPLAY {
    BOOLEAN bConnected[4];
    float fDepth[4];
    U32 u32Number;
    BOOLEAN bCwEnable;
    BOOLEAN bVtEnable;
};

void T_N_HISTORY_vScanDovrigs(DOVRIG_DISPLAY* pDovrigControl, FOURCHARID cwId, FOURCHARID vtId);
void vDrawDovrigWeight(BITMAP* pBitmap, const DOVRIG_DISPLAY* pDovrigControl, U32 u32RightPixel,
                       float fUpperDisplayedMetres, float fLowerDisplayedMetres);
void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, POINT* pt, U32 u32TemperatureGraphWidth);
void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 u32ChirpType);
