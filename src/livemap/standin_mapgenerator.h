#pragma once
// The live-map generator's redraw notice (stand-in until the map generator is built: the chart is
// told directly through its keys).

#include "runtime/types.h"

// "CALL" and "CACD" become TRUE so that both panes draw the live map again.
BOOLEAN U_MAPGENERATOR_bSetZqlUpdated(void);

// Whether shared map data are on the cards: none until the shared-data manager is built; tests and
// the simulator may set it.
BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void);
void U_SOCIALDATAMNG_vSetHasSocialData(BOOLEAN bHas);
