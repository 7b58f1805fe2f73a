#pragma once
// Receiver element selection; the board connects the elements itself.

#include "runtime/types.h"

void H_RECSELECT_vConnectElementToReceiver(U32 beam);
