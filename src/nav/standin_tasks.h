#pragma once
// Stand-in until the navigation task is built: the task entry loads the waypoint, route and track
// store when the system starts running and otherwise takes and drops its mail.

void T_NAV_vMain(void);
