#pragma once
// Magnetic variation (declination) by the World Magnetic Model WMM2020.

#include "runtime/types.h"

// Declination in degrees, east positive, at alt kilometres above the ellipsoid, latitude and
// longitude in degrees and u32time seconds since 1970-01-01 UTC. Re-entrant.
double dMagneticVariation(double alt, double lat, double lon, U32 u32time);
