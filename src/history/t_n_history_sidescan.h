#pragma once
// The side-looking imaging picture, which scrolls vertically: newest row at the top, the left
// beam in the left half (far range at the left edge) and the right beam in the right half, with
// the boat at the top centre, the beam labels, range scale and division lines. View task only.

#include <atomic>

#include "history/t_n_history_state.h"

// Written by the renderer for the cursor code of other tasks: the division lines "SSVL", the
// navigation flag "SVKN", and in horizontally split views the pane being drawn and the pane
// holding the cursor.
extern std::atomic<BOOLEAN> s_bSideLineOn;
extern std::atomic<BOOLEAN> s_bVK_Navigation;
extern std::atomic<SPLIT_WINDOW_TYPE> s_eHorizontalWindowSplit;
// s_eHorizontalWindowActive: t_n_history_readouts.h.

// The unit of the range labels: "SUSD", feet or metres. Any other stored value falls back to
// feet (logged once per value).
UNIT_TYPE T_N_HISTORY_eShortDistanceUnit(void);

// The sonar cursor belongs to the pane being drawn: full screen, or the pane the user made
// active (in the two-pane side-scan view the right pane is also drawn first as the left one).
BOOLEAN T_N_HISTORY_bImagingCursorPane(const WINDOW_SPECIFICATION* psWindowSpec);

// The boat drawn at the transducer's place.
extern const ICON T_N_HISTORY_VKBoatIcon;
