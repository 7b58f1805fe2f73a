#pragma once
// Icons of the sunrise/sunset and moon-phase data boxes, painted in code.

#include "graphics/g_types.h"

extern const ICON Zvl_Sunrise_Sunset_Icon;               // 33 x 58: rising sun over setting sun
extern const ICON Zvl_Zorvu_9_Moon_Phase_Databox_New;    // 22 x 22
extern const ICON Zvl_Zorvu_9_Moon_Phase_Databox_First;  // 22 x 22
extern const ICON Zvl_Zorvu_9_Moon_Phase_Databox_Full;   // 22 x 22
extern const ICON Zvl_Zorvu_9_Moon_Phase_Databox_Third;  // 22 x 22
