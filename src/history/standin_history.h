#pragma once
// Stand-ins until the history's settings reactions and key handling are built:
// what the history task calls of them.

#include "runtime/message.h"
#include "runtime/types.h"

// A changed settings key; only "SSEN" is followed (sonar enabled).
void T_N_HISTORY_vHandleNewData(GENERIC_MESSAGE* pMsg);
// A key for the sonar views: none is registered yet, so nothing is done.
void T_N_HISTORY_vHandleKeyChange(GENERIC_MESSAGE* pMsg);
// The last "SSEN" the history saw (TRUE until a key says otherwise).
BOOLEAN T_N_HISTORY_bSonarEnabled(void);
