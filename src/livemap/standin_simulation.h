#pragma once
// Stand-in until live mapping is built: the simulation position it records its test track from.

// Degrees, north and east positive; kept for live mapping to read.
void T_QUARVIS_LIVE_vSetZQLSimulationPosition(double dLat, double dLon);
// The position last set (0, 0 before any).
void T_QUARVIS_LIVE_vGetZQLSimulationPosition(double* pdLat, double* pdLon);
