#pragma once
// Stand-in until the shared-data manager is built: whether shared map data exist and the
// shared-data tile inventory. Tests and the simulator may set them.

#include "runtime/types.h"

// Whether shared map data are on the cards: none until the shared-data manager is built; tests and
// the simulator may set it.
BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void);
void U_SOCIALDATAMNG_vSetHasSocialData(BOOLEAN bHas);

// Shared-data tiles of the Web Mercator quad tree. Flags of a tile:
constexpr U32 SOCIAL_TILE_LAST = 1, SOCIAL_TILE_PRESENT = 2, SOCIAL_TILE_LEFT_EDGE = 4,
              SOCIAL_TILE_TOP_EDGE = 8;
// TRUE when the inventory has tiles and 2^20 / nPixelsPerMMM metres per pixel lie between 3 and 800;
// picks the zoom level of the enumeration.
BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM);
// Prepares the tiles covering the box (a minimum longitude above the maximum crosses the date line);
// returns their count.
S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dMinLat, double dMaxLat, double dMinLon, double dMaxLon);
U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdMinLat, double* pdMaxLat, double* pdMinLon,
                                        double* pdMaxLon);
// The inventory: quadkeys of tiles holding shared data (replaces the previous one).
void U_SOCIALDATAMNG_vSetInventory(const char* const* ppcQuadkeys, U32 u32Count);
