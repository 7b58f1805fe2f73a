#pragma once
// Stand-in of the navigation screens' AIS target list until those screens exist.

#include "runtime/types.h"

// Keeps the list's selection valid after target nIndex (MMSI nMMSI) left the pool. Takes
// RES_NAV_EDIT, then RES_AIS_DATA: never call it while holding RES_AIS_DATA.
void T_NAV_vDeleteTargetListIndex(U32 nMMSI, U32 nIndex);
// Test access: how many removals the list has been told of, and the last one.
U32 T_NAV_u32DeletedTargetCount(void);
U32 T_NAV_u32LastDeletedTargetMMSI(void);
