#include "history/t_n_history.h"

#include "view/u_view.h"

BOOLEAN T_N_HISTORY_bInLatrelImageView(void) {
    const LAYER_ID view = U_VIEW_eCurrentView();
    const SPLIT_WINDOW_TYPE pane = U_VIEW_eCurrentSplit();
    switch (view) {
        case SONAR_SIDEVIEW:
        case SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY:
            return TRUE;
        case VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY:
        case VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY:
            return pane == SPLIT_LEFT_WINDOW;
        case CHART_ON_LEFT_PLUS_VK_WK_ON_RIGHT_VIEW_PRIORITY:
            return pane == SPLIT_RIGHT_WINDOW;
        default:
            return FALSE;
    }
}

void T_N_HISTORY_vDrawFullScreenSonar(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawZoomSonar(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawZavnDigitsScreenSonar(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawBivrelView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawCircularFlasher(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawSonarFlasherSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawZoomSonarFlasherSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawVerticalScrollView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawNadrelImaging(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawSonarSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawNadrelImagingSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

void T_N_HISTORY_vActionOpenWater(void) {}
void T_N_HISTORY_vActionIceFishing(void) {}
void T_N_HISTORY_vResetBottomZoom(void) {}
void T_N_HISTORY_vShowCursor(void) {}
void T_N_HISTORY_vCreateWkEnhanceDialog(void) {}

BOOLEAN T_N_HISTORY_bGetCompositeWKMode(void) {
    return FALSE;
}
