#pragma once
// Stand-in until the chart layers are kept: setting them up does nothing yet.

#include "runtime/types.h"

// Sets the chart layer keys up from "SLAY"; bForce recomputes "SLAY" from the model first.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);
