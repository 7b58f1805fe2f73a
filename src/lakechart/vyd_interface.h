#pragma once
// The plain functions through which the tasks reach the fishing-spot search engine. Only the
// coordinate conversion is here yet.

#include "runtime/types.h"

// UTM of the zone (above 0 northern, below 0 southern, 0 Web Mercator pixels) to WGS-84 degrees.
void Vyd_vUTMtoLatLon(double dUTMx, double dUTMy, double* pdLat, double* pdLon, U32 u32Zone);
