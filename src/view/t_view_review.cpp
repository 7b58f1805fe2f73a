#include "runtime/l_sema.h"
#include "view/t_view.h"

// The snapshot review and playback screens are not part of this build: no playback ever runs and
// no full-size snapshot page is ever held.

BOOLEAN T_VIEW_bPlaybackRunning(void) {
    return FALSE;
}

void T_VIEW_vStopPlayback(void) {
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
}

void T_VIEW_vResetViewScreenshot(void) {}
