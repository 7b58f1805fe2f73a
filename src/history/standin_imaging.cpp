/*
 * Sets the sonar windows up again when the layer changes, and gives the overlay calls bodies that
 * draw nothing.
 */
#include "history/standin_imaging.h"

#include <string.h>

#include "history/t_n_history_draw.h"
#include "history/t_n_history_windows.h"

WINDOW_LOCATION CursorWindow = {0, 479, 799, 0};

void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId) {
    HISTORY_STATE& h = g_sHistory;
    if (LayerId == h.CurrentView) return;
    // Remembered so that further calls for the same layer return early.
    h.CurrentView = LayerId;
    vSetupSonarWindows();
    vTriggerAllTotalScreenUpdate();
}

void T_N_HISTORY_vDrawImagingFreqency(BITMAP*, U32, U32, U32, U32) {}
void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP*, U32, U32, U32, U32) {}

void T_N_HISTORY_vScanDovrigs(DOVRIG_DISPLAY* pDovrigControl, FOURCHARID, FOURCHARID) {
    // Zeroing sets the count to 0 and both display flags to off.
    if (pDovrigControl) memset(pDovrigControl, 0, sizeof *pDovrigControl);
}

void vDrawDovrigWeight(BITMAP*, const DOVRIG_DISPLAY*, U32, float, float) {}
void T_N_HISTORY_vDrawTemperatureChart(BITMAP*, POINT*, U32) {}
