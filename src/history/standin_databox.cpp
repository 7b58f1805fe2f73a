#include "history/standin_databox.h"

void* T_N_HISTORY_bDrawWkZoomWindow(BITMAP*, WINDOW_SPECIFICATION_POINTER, U32*, S32*) {
    return nullptr;
}
