#pragma once
// Stand-ins until the navigation task's settings reactions, defaults and registrations are built:
// what the task loop and the one-second cycle call of them, each doing the least the loop and the
// cycle rely on.

#include "runtime/h_database.h"

// Settings notices: keeps the system state ("CCST") and ice mode ("SICE") the cycle reads.
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// Seeds the navigation defaults the cycle reads ("SNTI", "SNTD", "SNAO", "SNAA", "CNDA",
// "SNCM"); with bRestore at priority 2, else at P_DEFAULT_SETTING.
void T_NAV_vSetDefaultSettings(BOOLEAN bRestore);
// First GPS detection: the one-second timer starts and the GO TO and MARK keys are registered.
void T_NAV_vHandleGPSDetected(void);
