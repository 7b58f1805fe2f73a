#pragma once
// Pictures of the sonar menu items and of their icon-selector choices.

#include "graphics/g_types.h"

// Item icons beside the titles of the hot menus, 34 x 34 palette art.
extern const ICON Sonar_Sensitivity_icon;
extern const ICON Sonar_ChartSpeed_icon;
extern const ICON Sonar_Palette_icon;
extern const ICON Sonar_BottomLock_icon;
extern const ICON Sonar_UpperRange_icon;
extern const ICON Sonar_LowerRange_icon;
extern const ICON Sonar_SideView_icon;
extern const ICON Sonar_Range_icon;
extern const ICON Sonar_Enhance_icon;

// Choices of the fish alarm, 60 x 24 palette art: off, all fish, medium and large, large only.
extern const ICON Sonar_FishAlarmOff_icon;
extern const ICON Sonar_FishAlarmAll_icon;
extern const ICON Sonar_FishAlarmMediumLarge_icon;
extern const ICON Sonar_FishAlarmLarge_icon;

constexpr U32 S_SONAR_ICONS_2D_PALETTES = 22;       // "SSPL" 1 to 22 (20-22 the flasher ones)
constexpr U32 S_SONAR_ICONS_IMAGING_PALETTES = 12;  // "SSSC" and "SDSC" 1 to 12
constexpr S32 S_SONAR_ICONS_THUMBNAIL_WIDTH = 64;
constexpr S32 S_SONAR_ICONS_THUMBNAIL_HEIGHT = 32;

// RGBA thumbnails of the colour palettes: palette number n is entry n - 1.
extern const ICON Sonar_2DPalette_Thumbnails[S_SONAR_ICONS_2D_PALETTES];
extern const ICON Sonar_ImagingPalette_Thumbnails[S_SONAR_ICONS_IMAGING_PALETTES];
