#pragma once
// The navigation task's settings defaults.

#include "runtime/types.h"

// Seeds every navigation key: at P_DEFAULT_SETTING so that persisted and user values win, or,
// forced (factory reset, ice-mode change), at priority 2 over them.
void T_NAV_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
// The default waypoint icon of ice mode.
U32 T_NAV_u32FirstIceIcon(void);
