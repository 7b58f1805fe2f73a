#pragma once
// Stand-in until the fishing-spot search task and its interface are built: the search menu is only
// logged and its state reset does nothing; the loaded lake is the engine's.

#include "lakechart/u_vyd.h"
#include "runtime/types.h"

BOOLEAN Vyd_IsLakeLoaded(void);
// The loaded lake's name (empty when none) and the load progress in percent.
void vGetVydStatus(char* pcName, U32 u32Size, U32* pu32Progress);
// Opens the fishing-spot search menu of a lake-list record.
void T_LURE_CAST_vSetupLurecastMenu(S32 s32Lake);

// Resets the fishing-spot menu state: there is none yet.
void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN bState);

// What the stand-in was last asked, for tests.
S32 T_LURE_CAST_s32LastMenuLake(void);
