#pragma once
// Waypoint manager screen (stand-in until the navigation data screens are built: it is never
// shown, so there is nothing to close).

// Closes the waypoint manager window when it is shown.
void T_NAV_GROUP_vShutdown(void);
