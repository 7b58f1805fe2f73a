#pragma once
// What other modules use of the 3D chart task.

// Starts the image toolkit with its load buffer and tile cache; the platform set-up calls it once.
void T_CHART_3D_vInitImageToolkit(void);
