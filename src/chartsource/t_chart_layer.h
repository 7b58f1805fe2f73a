#pragma once
// Chart layer settings.

#include "runtime/types.h"

// Sets the chart layer keys up from "SLAY"; bForce recomputes "SLAY" from the model first.
void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce);
