#pragma once
// Shared between the navigation task's own files.

#include "nav/t_nav.h"

// Step 7 of the cycle: a track point when the interval has passed and the boat has moved.
void T_NAV_vRecordCurrentTrack(POINT ptBoat, SYSTEM_STATE eCycleState);
// Reverse playback: the points recorded after the boat's position go.
void T_NAV_vTrimCurrentTrack(POINT ptBoat);
// The simulator step of the cycle; FALSE (and nothing moved) without "ISOG", "IHDG" or "IDTM".
BOOLEAN T_NAV_bSimulatorStep(POINT* pptBoat);
// Rhumb line from a to b: bearing (degrees) and distance (metres); FALSE off the plane.
BOOLEAN T_NAV_bRhumbLine(POINT a, POINT b, double* pdBearing, double* pdMetres);
