/*
 * Gives the recording toggle an empty body, so its argument is ignored.
 */
#include "view/standin_remote.h"

void T_VIEW_vToggleRecordingState(U32) {}
