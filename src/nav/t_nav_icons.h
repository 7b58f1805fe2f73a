#pragma once
// The symbols of the navigation overlays, painted in code at start-up. Icons that are drawn turned
// (boats, AIS targets, the north arrow) are RGBA pictures; the others are 4-bit pictures in the
// icon palette.

#include "graphics/g_types.h"

constexpr U32 NAV_NUM_LARGE_ICONS = 83;
// Waypoint icons by waypoint icon number.
extern const ICON* const g_NAV_Icons_Large[NAV_NUM_LARGE_ICONS];
extern const ICON Waypoint_dctr_icon, WaypointStart_icon, Waypointcursor_icon;

extern const ICON boat_icon_stationary, Ice_icon_stationary, boat_icon_no_gps;
extern const ICON boat_icon_0, boat_icon_0_medium, boat_icon_0_small;
extern const ICON boat_icon_ice_0, boat_icon_ice_0_medium, boat_icon_ice_0_small;

extern const ICON cargo_boat_0, cargo_boat_grey0, cargo_boat_red0;
extern const ICON dredge_boat_0, dredge_boat_grey0, dredge_boat_red0;
extern const ICON law_boat_0, law_boat_grey0, law_boat_red0;
extern const ICON passenger_boat_0, passenger_boat_grey0, passenger_boat_red0;
extern const ICON sail_boat_0, sail_boat_grey0, sail_boat_red0;
extern const ICON tow_boat_0, tow_boat_grey0, tow_boat_red0;
extern const ICON tug_boat_0, tug_boat_grey0, tug_boat_red0;
extern const ICON unknown_boat_0, unknown_boat_grey0, unknown_boat_red0;
extern const ICON AIS_circle, red_x_icon;

extern const ICON NupBox, NupArrow;
extern const ICON PBox_R, PBox_L, PBox_Middle, PBox_End_R, PBox_End_L;
