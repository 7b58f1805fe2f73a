#pragma once
// The remaining 2D sonar renderers (digits view, two-beam view, the sonar and down-looking
// panes of the chart combination views) and the switch of the 2D palette.

#include <atomic>

#include "history/t_n_history_render2d.h"

// Colour of the frequency labels, set with the 2D palette's background.
extern std::atomic<COLOR> s_colorFrequencyIndicator;

// Not registered as layers: the chart combination views call them for their sonar pane.
DRAW_FUNCTION T_N_HISTORY_vDrawComboViewSonarOverlay;
DRAW_FUNCTION T_N_HISTORY_vDrawComboViewWKOverlay;

// Loads the 2D palette chosen by "SSPL" into colour-table entries 0 to 31 and sets the picture's
// background; ePalette is not used. An unknown "SSPL" gives the first white palette (logged).
void T_N_HISTORY_vSet2DColorTable(U32 ePalette);
// The palette of an "SSPL" value and whether its background is white; FALSE in *pbKnown for a
// value outside 1 to 22.
const COLOR* T_N_HISTORY_p2DPalette(U32 u32Palette, BOOLEAN* pbWhite, BOOLEAN* pbKnown);

// Chirp types of the two-beam view's labels for a transducer ("SSTS"): left and right beam.
U32 T_N_HISTORY_u32BivrelLeftChirpType(U32 u32Transducer);
U32 T_N_HISTORY_u32BivrelRightChirpType(U32 u32Transducer);
// The left label of the two-beam view: "83 kHz", "50 kHz" or "455 kHz" by the beams that the
// transducer and the model both have.
const char* T_N_HISTORY_pBivrelLeftText(U32 u32TransducerBeams, U32 u32ModelBeams);
