#pragma once
// What lies under the sonar cursor: the depth of its row, the bottom depth and the position of
// the column under it, published as the "IC.." settings keys for the read-out box and the chart.
// History task; the column stores are read under RES_TSU (mutex 27) and the window ranges under
// RES_S_INFO (mutex 28), which the caller may already hold.

#include <atomic>

#include "graphics/g_types.h"
#include "runtime/ping_descriptor.h"
#include "view/u_view.h"

// In the two-pane side-scan view: SPLIT_LEFT_WINDOW while the cursor is in the upper pane,
// anything else for the lower one. The side-scan renderer writes it (view task).
extern std::atomic<SPLIT_WINDOW_TYPE> s_eHorizontalWindowActive;

// "ICCD" for the cursor row ("ICPY") of a horizontally scrolling pane; nothing when "ICPY"
// cannot be read.
void vUpdateCursorDepthHorizScroll(void);
// "ICLN", "ICLT", the distance and bearing from the boat, "ICTD", "ICND" (in the datum of
// "SDTM") and "ICLV" for a Mercator position.
void vUpdateCursorNavData(const SONAR_PING_LOCATION* pTargetLocation);
// The cursor's distance and bearing from the boat ("ICBD", "ICBH") are the navigation task's
// readouts: it hands T_NAV_vUpdateCursorDistAndBearing down before any task starts
// (T_NAV_vRegisterHooks); unset, vUpdateCursorNavData leaves them as they are.
void T_N_HISTORY_vSetCursorDistanceHook(void (*pfnHook)(POINT ptBoat, POINT ptCursor));
// Full update for a horizontally scrolling pane whose newest column is at pixel column
// s32RightPixel. Ends by signalling SEMA_VIEW_UPDATE.
void vUpdateSonarCursorPositionHorizScroll(const POINT* pCurrentCursorPosition, S32 s32RightPixel);
// Full update for a vertically scrolling (side-scan) pane; pWindow is the cursor pane. Ends by
// signalling SEMA_VIEW_UPDATE.
void vUpdateSonarCursorPositionVerticalScroll(const POINT* pCurrentCursorPosition,
                                              const WINDOW_LOCATION* pWindow);

// Width in pixels of the un-zoomed strip of the zoom views ("SSZW", 320 when unreadable).
U32 T_N_HISTORY_u32UnZoomedWidth(void);
// Back to the start values (tests).
void T_N_HISTORY_vResetReadouts(void);
