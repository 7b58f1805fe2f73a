#pragma once
// Stand-in until the shared-tile manager is built: no tiles are read from cards. Tests hand it the
// tiles it then loads; a scan with tiles reports shared data.

#include <vector>

#include "livemap/u_socialdatamng.h"

struct LIVEMAP_SOUNDING {
    double dLat, dLong;
    float fDpt, fBT;
};
struct SOCIALDATAMNG_STANDIN_TILE {
    std::vector<LIVEMAP_SOUNDING> soundings, shoreline;
};
// Every enumeration covers all of them, in this order.
void U_SOCIALDATAMNG_vSetStandInTiles(const std::vector<SOCIALDATAMNG_STANDIN_TILE>& tiles);
