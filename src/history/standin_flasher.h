#pragma once
// Stand-ins until the window-settings verification and the frequency labels are built.

#include "runtime/types.h"
#include "view/u_view.h"

// Brings the window set-up in line with a layer; does nothing yet. The caller holds mutex 28.
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);
// The 2D frequency text into sFreq (at least 100 bytes); leaves it untouched yet, as the real one
// does for inputs it has no text for.
void T_N_HISTORY_vGet2DFreqencyString(char* sFreq, U32 u32ChirpType, BOOLEAN bAddUnits);
