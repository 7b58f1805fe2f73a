// Stand-ins until the view-change verification, the frequency labels and the downrigger and
// temperature overlays are built.

#include "history/standin_twod.h"

#include <string.h>

void vVerifyAndUpdateWindowSettings(LAYER_ID) {}

// No downrigger is ever connected.
void T_N_HISTORY_vScanDovrigs(DOVRIG_DISPLAY* pDovrigControl, FOURCHARID, FOURCHARID) {
    if (pDovrigControl) memset(pDovrigControl, 0, sizeof *pDovrigControl);
}

void vDrawDovrigWeight(BITMAP*, const DOVRIG_DISPLAY*, U32, float, float) {}
void T_N_HISTORY_vDrawTemperatureChart(BITMAP*, POINT*, U32) {}
void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP*, U32, U32, U32, U32) {}
