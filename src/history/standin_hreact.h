#pragma once
// Stand-ins until the sonar cursor, the cursor readouts, the 2D palette switch and playback
// are built: what the settings reactions and the view change call of them.

#include <atomic>

#include "runtime/types.h"
#include "view/u_view.h"

// Brings the zoom, info and cursor-pad registrations in line with a pane: nothing yet.
void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
// Deactivates the sonar cursor: only its flag is cleared.
void vMakeCursorInactive(void);
// Publishes the cursor row's depth: nothing yet.
void vUpdateCursorDepthHorizScroll(void);
// Installs the 2D palette of "SSPL" in colour-table entries 0-31: nothing yet.
void T_N_HISTORY_vSet2DColorTable(U32 ePalette);
// The playback mode the sonar cursor returns to (forward until playback says otherwise).
extern std::atomic<U32> s_u32OldPlaybackMode;
