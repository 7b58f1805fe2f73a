/*
 * Converts both Mercator points to degrees, then publishes the bearing and the haversine distance
 * from boat to cursor as two database floats. Both conversions come first, so a failed one leaves
 * both earlier values untouched.
 */
#include "nav/standin_cursor.h"

#include <cmath>

#include "base/gp_navig.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

void T_NAV_vUpdateCursorDistAndBearing(POINT ptBoat, POINT ptCursor) {
    POSITION a, b;
    if (!NV_bSucceeded(nv_MeterToDegr(&ptBoat, &a)) || !NV_bSucceeded(nv_MeterToDegr(&ptCursor, &b))) return;
    double bearing = 0.0;
    nv_RouteAngle(&ptBoat, &ptCursor, &bearing);
    // Haversine on the mean earth sphere.
    constexpr double kRad = 0.017453292519943295, kEarth = 6371008.8;
    const double dLat = (b.lat - a.lat) * kRad, dLon = (b.lon - a.lon) * kRad;
    // Squared half-angle sines make the date line harmless: a longitude difference of 359 degrees
    // gives the same h as 1 degree.
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.lat * kRad) *
                                                                   std::cos(b.lat * kRad) *
                                                                   std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift h just above 1 for opposite points, where asin would give NaN. One degree
    // of latitude comes to about 111195 m.
    const double metres = 2.0 * kEarth * std::asin(std::sqrt(std::fmin(1.0, h)));
    H_DATABASE_bUpdateEverythingFloat(FCC("ICBH"), (float)bearing, P_NORMAL, D_HEADING, nullptr,
                                      DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ICBD"), (float)metres, P_NORMAL, D_DISTANCE, nullptr,
                                      DB_NO_TIMEOUT);
}
