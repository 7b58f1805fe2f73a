#pragma once
// The chart engine's built-in base map (stand-in until the chart sources are built: none is found).

#include "runtime/types.h"

// Minor version number of the built-in base map; 0 when none was found.
U32 U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(void);
// Build-number text of the built-in base map; empty when none was found. Never null.
const char* U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(void);
// The lake-chart demonstration mode of the point-of-sale tutorial; the stand-in only keeps it.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bOn);
BOOLEAN U_CHART_GENERIC_bGetPOSMode(void);
// Whether the chart shows the point-of-sale demonstration (the kept mode).
BOOLEAN U_CHART_GENERIC_bIsPOSMode(void);
