/*
 * Answers two navigation questions for the data boxes without keeping state: the man-overboard
 * answer is constant, and the cursor answer follows from view and pane.
 */
#include "nav/standin_databox.h"

BOOLEAN T_NAV_bIsMOBInProgress(void) {
    return FALSE;
}

BOOLEAN T_NAV_bIsMyChartCursorView(S32 s32View, S32 s32Pane) {
    if (s32View == UNKNOWN_VIEW) s32View = U_VIEW_eCurrentView();
    if (s32Pane == UNKNOWN_VIEW) s32Pane = U_VIEW_eCurrentSplit();
    switch (s32View) {
        // Here the pane does not matter.
        case CHART_VIEW_PRIORITY:
        case CHART_INSTRUMENT_VIEW_PRIORITY:
        case CHART_PLUS_CHART_VIEW_PRIORITY:
        case CHART_ICE_VIEW_PRIORITY:
        case CHART_PLUS_CHART_ICE_VIEW_PRIORITY:
            return TRUE;
        // In these split views the chart counts as the left pane, so any other pane gives FALSE,
        // also in the three-part view.
        case CHART_PLUS_2D_VIEW_PRIORITY:
        case CHART_PLUS_2D_ICE_VIEW_PRIORITY:
        case CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY:
        case CHART_PLUS_VK_VIEW_PRIORITY:
        case CHART_PLUS_SIDESCAN_VIEW_PRIORITY:
        case CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY:
        case CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY:
            return s32Pane == SPLIT_LEFT_WINDOW;
        default:
            return FALSE;
    }
}
