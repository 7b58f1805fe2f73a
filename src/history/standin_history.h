#pragma once
// Stand-in until the history's settings keys are built: what the history task calls of them.

#include "runtime/message.h"
#include "runtime/types.h"

// Seeds the transducer selection "SSTS" (default priority, a stored selection stays), publishes
// "TSMG" and subscribes the history to "SSEN", whose value is then mailed to it; with
// bForceFactoryDefaults the selection is rewritten at P_NORMAL.
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
