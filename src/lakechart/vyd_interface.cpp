#include "lakechart/vyd_interface.h"

#include "lakechart/vyd_utm.h"

void Vyd_vUTMtoLatLon(double dUTMx, double dUTMy, double* pdLat, double* pdLon, U32 u32Zone) {
    double lat = 0, lon = 0;
    Vyd::ConvertUTMtoLatLonDouble(dUTMx, dUTMy, &lat, &lon, (int)u32Zone);
    *pdLat = lat;
    *pdLon = lon;
}
