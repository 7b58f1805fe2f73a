#pragma once
// Stand-in until the 3D chart task is built: what other modules use of it.

#include "graphics/g_types.h"

struct tag_NAV_VIEW_INFO;

// Starts the image toolkit with its load buffer and tile cache; the platform set-up calls it once.
void T_CHART_3D_vInitImageToolkit(void);
// Copies the active 3D view's geometry and display record (may be none); FALSE while no 3D view
// has been drawn, which is always so until the 3D task exists.
BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(tag_NAV_VIEW_INFO* pNVI, void* pDisplay);
// Projects a ground point into the 3D view; the stand-in leaves it where it is.
void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, POINT ptOffsetCenterMM, POINT ptDataOrigin,
                              void* pDisplay);
