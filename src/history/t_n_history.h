#pragma once
// Stand-in until the sonar history task is built: only the service the view task relies on.

#include "runtime/types.h"

// The current view shows side-looking imaging in its active pane.
BOOLEAN T_N_HISTORY_bInLatrelImageView(void);

#include "view/u_view.h"

// Renderers of the sonar views, registered by the sonar menus as background layers. Stand-ins:
// they draw nothing until the history task exists.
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

// Menu actions of the sonar views (run on the menu task). Stand-ins: no effect yet.
void T_N_HISTORY_vActionOpenWater(void);
void T_N_HISTORY_vActionIceFishing(void);
void T_N_HISTORY_vResetBottomZoom(void);
void T_N_HISTORY_vShowCursor(void);
void T_N_HISTORY_vCreateWkEnhanceDialog(void);

// Side and down-looking imaging shown as one picture; never, until the history task exists.
BOOLEAN T_N_HISTORY_bGetCompositeWKMode(void);
