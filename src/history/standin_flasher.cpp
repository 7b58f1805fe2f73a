/*
 * Ignores the layer it is given and changes no state.
 */
#include "history/standin_flasher.h"

void vVerifyAndUpdateWindowSettings(LAYER_ID) {}
