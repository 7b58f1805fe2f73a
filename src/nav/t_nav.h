#pragma once
// Navigation task services that the views and keys rely on.

#include "view/u_view.h"

// True for the chart instrument views; UNKNOWN_VIEW means the current view.
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID eView);
// Removes the snapshot preview shown over a chart, when one is shown.
void T_NAV_vUnRegisterSnapshotPreviewLayer(void);
