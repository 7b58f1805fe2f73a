#pragma once
// Waypoint manager screen (stand-in until the navigation data screens are built: it is never
// shown, so there is nothing to close; it hands out the default waypoint names the store asks
// for).

// Closes the waypoint manager window when it is shown.
void T_NAV_GROUP_vShutdown(void);
// The next default waypoint name, "WP%03d" ("IC%03d" in ice mode) of one above the highest
// counter in use, which is written to "SWID". The text stays valid until the next call; the
// store calls it holding mutex 9.
char* T_NAV_GROUP_pGetDefaultWaypointName(void);
// The same number as "%03d" in wide characters, for the Unicode languages.
char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void);
