#include "history/standin_flasher.h"

void vVerifyAndUpdateWindowSettings(LAYER_ID) {}

void T_N_HISTORY_vGet2DFreqencyString(char*, U32, BOOLEAN) {}
