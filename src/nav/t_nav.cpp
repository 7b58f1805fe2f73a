#include "nav/t_nav.h"

BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID eView) {
    if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
    return eView == CHART_INSTRUMENT_VIEW_PRIORITY || eView == CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY;
}

// No preview is ever shown until the navigation task exists.
void T_NAV_vUnRegisterSnapshotPreviewLayer(void) {}
