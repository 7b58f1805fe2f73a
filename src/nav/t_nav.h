#pragma once
// Navigation task (stand-in: only the start-up installation of its raster symbols so far).

// Installs pattern table 49 and the navigation symbol bitmap tables 4, 5 and 8 to 12 in the
// raster graphics library.
void T_NAV_vInit(void);
