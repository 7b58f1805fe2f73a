#pragma once
// Start-up task (stand-in until it is built: only the call the menus make).

// Ends the quick set-up: records it as done ("SRDF" off, "SQCD" on).
void T_STARTUP_vRemoveQuickConfigMenu(void);
