#pragma once
// Stand-in until the data boxes are built: the instrumentation layer that the sonar views put over
// their picture. It draws nothing yet.

#include "view/u_view.h"

void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap,
                                                     WINDOW_SPECIFICATION_POINTER psWindowSpec);
