#pragma once
// Stand-ins until the history's settings keys and settings reactions are built:
// what the history task calls of them.

#include "runtime/message.h"
#include "runtime/types.h"

// Seeds the transducer selection "SSTS" (default priority, a stored selection stays) and
// publishes "TSMG"; with bForceFactoryDefaults the selection is rewritten at P_NORMAL.
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
// A changed settings key; only "SSEN" is followed (sonar enabled).
void T_N_HISTORY_vHandleNewData(GENERIC_MESSAGE* pMsg);
// The last "SSEN" the history saw (TRUE until a key says otherwise).
BOOLEAN T_N_HISTORY_bSonarEnabled(void);
