#pragma once
// Stand-in until the fishing-spot search task is built: the search menu is only logged and its
// state reset does nothing.

#include "lakechart/u_vyd.h"
#include "lakechart/vyd_interface.h"
#include "runtime/types.h"

// Opens the fishing-spot search menu of a lake-list record.
void T_LURE_CAST_vSetupLurecastMenu(S32 s32Lake);

// Resets the fishing-spot menu state: there is none yet.
void T_LURE_CAST_vResetLurecastMenuStatus(BOOLEAN bState);

// What the stand-in was last asked, for tests.
S32 T_LURE_CAST_s32LastMenuLake(void);
