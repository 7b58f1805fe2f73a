// Stand-ins until the sonar cursor, the enhance dialog and the view renderers are built: they
// do nothing and draw nothing.

#include "history/standin_databox.h"
#include "history/t_n_history.h"

void T_N_HISTORY_vShowCursor(void) {}
void T_N_HISTORY_vCreateWkEnhanceDialog(void) {}

void T_N_HISTORY_vDrawCircularFlasher(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawVerticalScrollView(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawNadrelImaging(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
void T_N_HISTORY_vDrawNadrelImagingSplit(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
