/*
 * Stores the fishing mode and fills the circular flasher's dial for the current view; the flasher
 * renderer takes its positions and radii from g_sHistory.
 */
#include "history/t_n_history_fishing.h"

#include "runtime/h_database.h"

namespace {

// Clockwise from the top, one label for each tenth of the range.
const POINT kFullDialLabels[10] = {{400, 358}, {470, 335}, {518, 275}, {517, 189}, {473, 130},
                                   {400, 107}, {328, 130}, {281, 189}, {282, 275}, {327, 335}};

}  // namespace

void T_N_HISTORY_vChangeToIceFishing(void) {
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
}

void T_N_HISTORY_vChangeToOpenWater(void) {
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_NORMAL);
}

void T_N_HISTORY_vFishingModeChangeCancel(void) {}

void T_N_HISTORY_vCircularFlasherSetup(BOOLEAN bIceMode) {
    CIRCULAR_FLASHER_DESCRIPTOR& d = g_sHistory.FlasherDescriptor;
    const bool full = U_VIEW_eCurrentView() == SONAR_FLASHER_ICE_PRIORITY;
    d.CenterX = full ? 400 : bIceMode ? 247 : 236;
    d.CenterY = 240;
    const U32 radii[3] = {115, 178, 235};
    for (U32 i = 0; i < 3; i++) {
        d.au32CircleRadii[i] = radii[i];
        d.au8LineThickness[i] = 4;
    }
    for (U32 k = 0; k < 10; k++) {
        POINT p = kFullDialLabels[k];
        // The half dial's labels are the full dial's moved left: the top one goes from x 400 to
        // 248.
        if (!full) p.x -= 152;
        d.TickMark[k].Start = d.TickMark[k].Finish = p;
        d.TickMark[k].Style = MAJOR_TICK_WITH_LABEL;
        d.TickMark[k].Justification = JUST_BOTTOM_CENTER;
    }
}
