#pragma once
// The navigation task's settings defaults.

#include "runtime/types.h"

// Seeds every navigation key: at P_DEFAULT_SETTING so that persisted and user values win, or,
// forced (factory reset, ice-mode change), at priority 2 over them.
void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
// The default waypoint icon of ice mode.
U32 T_NAV_u32FirstIceIcon(void);

// The chart presets' keys: all three presets, or only the one in use ("SCCS"); a whole seeding also
// sets both panes to the fishing preset.
void T_NAV_vSetChartObjectDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly);
void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly);
void T_NAV_vSetDepthDataSourceDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly);
// Menu action: the factory values of the preset in use, then the chart menus again.
void T_NAV_vRestorePreset(void);
