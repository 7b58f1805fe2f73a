#pragma once
// The chart engine's built-in base map (stand-in until the chart sources are built: none is found).

#include "runtime/types.h"

// Minor version number of the built-in base map; 0 when none was found.
U32 U_CHART_GENERIC_u32GetVossartDataCurrentVersionNumber(void);
// Build-number text of the built-in base map; empty when none was found. Never null.
const char* U_CHART_GENERIC_pcGetVossartDataCurrentSoftwareNumber(void);
// Whether card slot u32Device (0, any other value: 1) holds a chart card of another kind than the
// vector charts: its "CSL0" / "CSL1" value is above 0.
BOOLEAN U_CHART_GENERIC_bIsChartCardValid(U32 u32Device);
// The display name of such a card: "Tresset" for a custom-chart card, otherwise empty until the
// lake-chart cards are read (stand-in); none for a slot above 1.
const char* U_CHART_GENERIC_pcChartCardName(U32 u32Device);
// The lake-chart demonstration mode of the point-of-sale tutorial; the stand-in only keeps it.
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bOn);
BOOLEAN U_CHART_GENERIC_bGetPOSMode(void);
// Whether the chart shows the point-of-sale demonstration (the kept mode).
BOOLEAN U_CHART_GENERIC_bIsPOSMode(void);
// Updates the chart engine's embedded data from the card mounted at the path (run in a child
// process by the chart-data remount job). Nothing is embedded yet: 0.
U32 U_CHART_GENERIC_u32UpdateVossartEmbeddedData(const char* pcCardPath);
