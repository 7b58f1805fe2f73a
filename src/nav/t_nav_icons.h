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

// Perspective views. Track dots by height on screen (index 0 at the bottom), 6 by 6.
extern const ICON* const* const s_pCurrentTrackpointIcons;
extern const ICON* const* const s_pSavedTrackpointIcons;
extern const ICON Wpt_pin_icon, Wpt_pin_blk_icon, Wpt_pin_start_icon, Wpt_pin_end_icon,
    Wpt_pin_start_wht_icon, Wpt_pin_end_wht_icon;
extern const ICON cargo_boat_skyview, cargo_boat_skyview_grey, cargo_boat_skyview_red;
extern const ICON dredge_boat_skyview, dredge_boat_skyview_grey, dredge_boat_skyview_red;
extern const ICON law_boat_skyview, law_boat_skyview_grey, law_boat_skyview_red;
extern const ICON passenger_boat_skyview, passenger_boat_skyview_grey, passenger_boat_skyview_red;
extern const ICON sail_boat_skyview, sail_boat_skyview_grey, sail_boat_skyview_red;
extern const ICON tow_boat_skyview, tow_boat_skyview_grey, tow_boat_skyview_red;
extern const ICON tug_boat_skyview, tug_boat_skyview_grey, tug_boat_skyview_red;
extern const ICON unknown_boat_skyview, unknown_boat_skyview_grey, unknown_boat_skyview_red;
// skyviewarrow_0 .. skyviewarrow_350 by index 0..35 (75 by 75, RGBA); other indexes give the first.
const ICON* skyviewarrow(U32 u32Index);
extern const ICON PostSm_icon, PostLrg_icon;

// Live-map colour bars (RGBA).
extern const ICON Quarvis_Generic_Palette_1, Quarvis_Generic_Palette_2, Quarvis_Generic_Palette_3,
    Quarvis_Generic_Palette_4, Quarvis_Generic_Palette_5, Quarvis_Generic_Palette_6,
    Quarvis_Generic_Palette_7, Quarvis_Generic_Palette_8, Quarvis_Generic_Palette_9,
    Quarvis_Generic_Palette_10, Quarvis_Generic_Palette_11, Quarvis_Generic_Palette_12,
    Quarvis_Range_ColorBar;
extern const ICON* const g_ZQL_Hardness_Palette[6];
extern const ICON* const g_ZQL_Vegetaion_Palette[7];

// Chart menu choices (RGBA): the eight depth-highlight colours, the five depth-shading palettes,
// the three contour colours, and the live map's two highlight and two shallow-water colours.
extern const ICON* const g_NAV_DepthHighlightIcons[8];
extern const ICON* const g_NAV_DepthShadingIcons[5];
extern const ICON* const g_NAV_ContourColorIcons[3];
extern const ICON* const g_ZQL_Highlight_Colors[2];
extern const ICON* const g_ZQL_Shallow_Colors[2];
