#pragma once
// The large waypoint icons by waypoint icon number (stand-in: one plain mark for every number
// until the navigation symbols are drawn).

#include "graphics/g_types.h"

constexpr U32 NAV_NUM_LARGE_ICONS = 83;
extern const ICON* const g_NAV_Icons_Large[NAV_NUM_LARGE_ICONS];
