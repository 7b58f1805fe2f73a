#pragma once
// Entry of the navigation task (mailbox 16, "TNAV"); the rest of the task is in nav/t_nav.h.

// Start-up, then the loop on its semaphores; never returns (the wipe command ends the process
// with status 5).
void T_NAV_vMain(void);
// Hands the navigation task's code that lower folders call down to them (the sonar cursor's distance
// and bearing, the lure cast's lake list, live mapping's GPS state and layer menus, what the store
// tells the task, the card task's marks and notes). Main calls it before any task starts.
void T_NAV_vRegisterHooks(void);
