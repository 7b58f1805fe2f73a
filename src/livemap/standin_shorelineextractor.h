#pragma once
// Stand-in until the shoreline extractor is built: a card with "Tkmark/qzudgrid.bin" counts as a
// loaded shoreline grid that yields no points, unless a test hands it some.

#include <vector>

#include "livemap/standin_socialdatamng.h"
#include "livemap/u_shorelineextractor.h"

// The shoreline points of the loaded grid; those inside a prepared box are appended.
void U_SHORELINEEXTRACTOR_vSetStandInShoreline(const std::vector<LIVEMAP_SOUNDING>& points);
