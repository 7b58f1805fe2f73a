#pragma once
// Pictures of the fishing-spot search panel: tab faces (50 x 39, an "_Over" form for the shown tab),
// the "Execute Search" face (486 x 54), the progress track (368 x 30) and one column of its fill
// (1 x 26).

#include "graphics/g_types.h"

extern const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Options;
extern const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Species;
extern const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Advanced;
extern const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Options_Over;
extern const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Species_Over;
extern const ICON Zvl_Zorvu_Lurecast_Tab_Icon_Advanced_Over;
extern const ICON Zvl_Zorvu_Execute_Search_Button;
extern const ICON Zvl_Zorvu_Lurecast_ProgressBar_Tray;
extern const ICON Zvl_Zorvu_Lurecast_ProgressBar_Fill;
