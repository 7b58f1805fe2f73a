#pragma once
// Stand-ins until the view-change verification, the sonar cursor's pane, the frequency labels
// and the downrigger and temperature overlays are built: what the imaging renderers call of
// them. They draw nothing; the verification only switches the windows to a new view.

#include "history/t_n_history_state.h"

// The pane that holds the sonar cursor; renderers set it with RES_S_INFO held.
extern WINDOW_LOCATION CursorWindow;

// Switches the windows to LayerId when it is not the view they are set up for. Takes
// RES_S_INFO only to mark the windows for a rebuild (callers may hold it).
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);

// Frequency labels in the lower left corner of a picture; nothing is drawn yet.
void T_N_HISTORY_vDrawImagingFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 eSourceType);
void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 u32ChirpType);

struct DOVRIG_DISPLAY {
    BOOLEAN bConnected[4];
    float fDepth[4];
    U32 u32Number;
    BOOLEAN bCwEnable;
    BOOLEAN bVtEnable;
};
// No downrigger is connected yet: u32Number 0, both displays off.
void T_N_HISTORY_vScanDovrigs(DOVRIG_DISPLAY* pDovrigControl, FOURCHARID cwId, FOURCHARID vtId);
void vDrawDovrigWeight(BITMAP* pBitmap, const DOVRIG_DISPLAY* pDovrigControl, U32 u32RightPixel,
                       float fUpperDisplayedMetres, float fLowerDisplayedMetres);
void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, POINT* pt, U32 u32TemperatureGraphWidth);
