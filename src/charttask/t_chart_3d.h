#pragma once
// Stand-in until the 3D chart task is built: what other modules use of it.

// Starts the image toolkit with its load buffer and tile cache; the platform set-up calls it once.
void T_CHART_3D_vInitImageToolkit(void);
