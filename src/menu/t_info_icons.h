#pragma once
// Icons of the data-box layers: cursor marks, moon phases, the sun, the bearing needle, the
// cross-track boats and the trolling-probe marks.

#include "graphics/g_types.h"

extern const ICON T_INFO_CursorIcon;            // 21 x 21, black cross with a white edge
extern const ICON T_INFO_CursorWhiteIcon;       // 21 x 21
extern const ICON T_INFO_MoonNewIcon;           // 24 x 24
extern const ICON T_INFO_MoonFirstQuarterIcon;  // 24 x 24
extern const ICON T_INFO_MoonFullIcon;          // 24 x 24
extern const ICON T_INFO_MoonLastQuarterIcon;   // 24 x 24
extern const ICON T_INFO_SunIcon;               // 32 x 20, drawn in black
extern const ICON T_INFO_SunWhiteIcon;          // 32 x 20
extern const ICON T_INFO_BearingNeedleIcon;     // 12 x 24
extern const ICON T_INFO_BoatIcon;              // 16 x 28
extern const ICON T_INFO_BoatInvertedIcon;      // 16 x 28
extern const ICON T_INFO_BoatRedIcon;           // 16 x 28
extern const ICON T_INFO_ProbeBlackIcon;        // 20 x 20
extern const ICON T_INFO_ProbeWhiteIcon;        // 20 x 20
extern const ICON T_INFO_SurfaceBlackIcon;      // 20 x 12
extern const ICON T_INFO_SurfaceWhiteIcon;      // 20 x 12

// Moon icons by phase number (1 new, 3 first quarter, 5 full, 7 last quarter; others none).
extern const ICON* const aMoonPhaseIcon[9];
