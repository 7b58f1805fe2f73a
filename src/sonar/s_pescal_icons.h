#pragma once
// The fish symbols by beam (0 and 1 the 2D beams, 2 and 3 side-looking left and right) and size.

#include "graphics/g_types.h"

extern const ICON SmfishClr_icon, MedfishClr_icon, LrgfishClr_icon;
extern const ICON Smfish_icon, Medfish_icon, Lrgfish_icon;
extern const ICON fish_scl_icon, fish_mcl_icon, fish_lcl_icon;
extern const ICON fish_scr_icon, fish_mcr_icon, fish_lcr_icon;
extern const ICON VertFishS_icon, VertFishM_icon, VertFishL_icon;
