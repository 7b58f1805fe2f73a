/*
 * Tells from a view and a pane whether the sonar cursor applies, replacing UNKNOWN_VIEW in either
 * argument by the current one.
 */
#include "history/standin_databox.h"

BOOLEAN T_N_HISTORY_bIsMyCursorView(S32 s32View, S32 s32Pane) {
    if (s32View == UNKNOWN_VIEW) s32View = U_VIEW_eCurrentView();
    if (s32Pane == UNKNOWN_VIEW) s32Pane = U_VIEW_eCurrentSplit();
    switch (s32View) {
        case SONAR_VIEW_PRIORITY:
        case SONAR_ZOOM_VIEW_PRIORITY:
        case SONAR_DUAL_BEAM_VIEW_PRIORITY:
        case SONAR_ICE_VIEW_PRIORITY:
        case SONAR_ZOOM_ICE_VIEW_PRIORITY:
        case SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY:
            return TRUE;
        // These views qualify only for their right pane; the pure sonar views above ignore the
        // pane.
        case CHART_PLUS_2D_VIEW_PRIORITY:
        case CHART_PLUS_2D_ICE_VIEW_PRIORITY:
            return s32Pane == SPLIT_RIGHT_WINDOW;
        default:
            return FALSE;
    }
}
