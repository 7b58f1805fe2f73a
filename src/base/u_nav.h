#pragma once
// Navigation helpers of the runtime: the track point store.
// No state and no locks: callers serialise access to a track (mutex 9 guards the store).

#include "graphics/g_types.h"
#include "navstore/u_nav_twr.h"
#include "runtime/types.h"

// Track point store: the first point in full, every later one as an offset in a ring.
void U_NAV_vClearTrack(TRACK_HEADER* pTrackHeader);
void U_NAV_vAddTrackPoint(TRACK* pTrack, POINT ptNew, U16 u16Depth, BOOLEAN bGapPoint);
// Cuts the newest points back to the segment holding ptRemove.
BOOLEAN U_NAV_bRemoveTrackPoint(TRACK* pTrack, POINT ptRemove);
// Start with *pu16Iterator 0 and keep *ppt untouched between calls.
TRACKPOINT_TYPE U_NAV_eScanTrack(const TRACK* pTrack, U16* pu16Iterator, POINT* ppt, U16* pu16Depth);
BOOLEAN U_NAV_bTrackDeltaIsGapPoint(const TRACK* pTrack, U16 nDeltaIndex);
