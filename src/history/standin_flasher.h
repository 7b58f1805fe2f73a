#pragma once
// Stand-in until the window-settings verification is built.

#include "runtime/types.h"
#include "view/u_view.h"

// Brings the window set-up in line with a layer; does nothing yet. The caller holds mutex 28.
void vVerifyAndUpdateWindowSettings(LAYER_ID LayerId);
