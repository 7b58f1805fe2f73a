#pragma once
// The view-key task (task 6, mailbox 6, "TVKY"): VIEW steps forward through the shown background
// views, EXIT steps back, a one-second VIEW press opens the view-selection menu; the chosen view
// is kept in "SVEW" across power cycles.

#include "view/u_view.h"

// A VIEW press held this long opens the view-selection menu.
constexpr U32 VIEWKEY_QUICK_VIEW_MS = 1000;

void T_VIEWKEY_vMain(void);
// Writes "CVEW" and switches the drawn view; any task.
void T_VIEWKEY_vSetBackgroundLayer(LAYER_ID view);
// Steps back to the shown background view before the current one, wrapping.
void T_VIEWKEY_vSetPriorBackgroundLayer(void);
