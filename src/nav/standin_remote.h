#pragma once
// Stand-in until the navigation task is built: the marks the Bluetooth remote asks for.

#include "runtime/types.h"

// Marks a waypoint at the boat (or the cursor); the stand-in has no store and only logs.
void T_NAV_vHandleMark(void);
// Without a valid position ("ILAT", "ILON") a bad key click; otherwise as T_NAV_vHandleMark.
void T_NAV_vBTRemoteHandleMarkPreCheck(U32 u32Ignored);
// While the cursor is active ("ICAC") a bad key click; otherwise logs the ice live-map mark.
void T_NAV_vBTRemoteHandleMarkQZLiveIce(void);
