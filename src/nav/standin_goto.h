#pragma once
// Stand-in until the navigation task is built: the go-to action the menus start.

// Menu action: when the cursor waypoint ("ICWP") is known, closes the menus and makes that
// waypoint the navigation target ("ITWP"). Nothing when there is no cursor waypoint.
void T_NAV_vGoToWaypointInMenu(void);
