#pragma once
// What other tasks ask of the sonar history: which kind of picture a view shows, the displayed
// range, the transducer and composite mode it works with, and the small menu actions. These
// take no lock and may be called from any task.

#include "runtime/types.h"
#include "view/t_n_history_view.h"
#include "view/u_view.h"

BOOLEAN T_N_HISTORY_bGetNon360VKOrQuadViewLastVisited(void);

// Side and down-looking imaging shown as one picture (the transducer has no down-looking beam).
BOOLEAN T_N_HISTORY_bGetCompositeWKMode(void);
U8 T_N_HISTORY_u8CurrentTransducer(void);
// The lower range on screen in metres: "SSLD", or the automatically chosen range when "SSLD"
// means automatic.
float T_N_HISTORY_fGetLowerRangeForDisplay(void);
// The same in whole feet (rounded).
U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void);

// Menu actions (menu task).
void T_N_HISTORY_vResetBottomZoom(void);
void T_N_HISTORY_vShowCursor(void);
void T_N_HISTORY_vActionOpenWater(void);
void T_N_HISTORY_vActionIceFishing(void);
void T_N_HISTORY_vCreateWkEnhanceDialog(void);

// Renderers of the sonar views, registered by the sonar menus as background layers.
DRAW_FUNCTION T_N_HISTORY_vDrawFullScreenSonar;
DRAW_FUNCTION T_N_HISTORY_vDrawZoomSonar;
DRAW_FUNCTION T_N_HISTORY_vDrawZavnDigitsScreenSonar;
DRAW_FUNCTION T_N_HISTORY_vDrawBivrelView;
DRAW_FUNCTION T_N_HISTORY_vDrawCircularFlasher;
DRAW_FUNCTION T_N_HISTORY_vDrawSonarFlasherSplit;
DRAW_FUNCTION T_N_HISTORY_vDrawZoomSonarFlasherSplit;
DRAW_FUNCTION T_N_HISTORY_vDrawVerticalScrollView;
DRAW_FUNCTION T_N_HISTORY_vDrawNadrelImaging;
DRAW_FUNCTION T_N_HISTORY_vDrawSonarSplit;
DRAW_FUNCTION T_N_HISTORY_vDrawNadrelImagingSplit;
