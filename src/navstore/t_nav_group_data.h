#pragma once
// Stand-in of the group tree until it is built: the store's start-up only has the zones
// recomputed, and the tree's error hook shows nothing (as the built one).

// Start-up of the tree, called by the store start-up with mutex 9 held.
void T_NAV_GROUP_DATA_vInitGroups(void);
// The error hook of the store's consistency checks: the source file and a position number.
void T_NAV_GROUP_DATA_vDisplayGroupNavDataError(const char* pcFile, int nLine);
