// Stand-ins until the remaining view renderers are built: they draw nothing.

#include "history/t_n_history.h"

void T_N_HISTORY_vDrawFullScreenSonar(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawZoomSonar(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawZavnDigitsScreenSonar(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawBivrelView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawSonarFlasherSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawZoomSonarFlasherSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawSonarSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
