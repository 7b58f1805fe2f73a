#pragma once
// Stand-ins until the navigation task's settings reactions, chart preset defaults, chart menus and
// registrations are built: what the task loop and the one-second cycle call of them, each doing the least the
// loop and the cycle rely on.

#include "runtime/h_database.h"

// Settings notices: keeps the system state ("CCST") and ice mode ("SICE") the cycle reads.
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// Chart object, contour line and depth source defaults of the chart presets: nothing yet.
void T_NAV_vSetChartObjectDefaults(BOOLEAN bForceFactoryDefaults);
void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN bForceFactoryDefaults);
void T_NAV_vSetDepthDataSourceDefaults(BOOLEAN bForceFactoryDefaults);
// Raw or map data of the live map: the mode "SACM" becomes 1 - mode (above 1: 0); no menu item yet.
void T_NAV_vRawOrMapData(void);
// The chart option menus after a restore: nothing yet.
void T_NAV_vSetupZVLChartMenus(void);
// First GPS detection: the one-second timer starts and the GO TO and MARK keys are registered.
void T_NAV_vHandleGPSDetected(void);
