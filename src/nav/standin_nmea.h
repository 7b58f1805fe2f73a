#pragma once
// Stand-in of the navigation task's AIS menus, which the NMEA task asks for, until the go-to,
// info and AIS actions are built. The view predicates it also asks for are in nav/t_nav.h.

#include "nav/t_nav.h"
#include "runtime/types.h"

// Registers the AIS menus; here only remembered.
void T_NAV_vSetupAISMenuItems(void);
BOOLEAN T_NAV_bAISMenusRegistered(void);
