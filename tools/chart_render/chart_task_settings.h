#ifndef CHART_TASK_SETTINGS_H
#define CHART_TASK_SETTINGS_H
/* The display settings a chart task copies in before it renders, as plain C: the C program of
 * the tests and chart_render --capi make the same calls, so that their frames can be compared. */

#include "chartengine/capi/jub_quillet_interface.h"

static void vChartTaskSettings(void) {
    vSetDepthUnit(Jub_Meter);
    vSetSpeedUnit(Jub_Knots);
    vSetDisplayRoads(0);
    vSetDepthShading(1);
    /* The chart task's default: the ENC depth areas and contours of navigation charts shown. */
    vSetNavigationDataSource(1);
    vSetDepthShadingColor(VOSSART_DEPTH_SHADING_BLUE);
    vSetDepthHighlight1Color(VOSSART_DEPTH_HIGHLIGHT_COLOR3);
    vSetVossartSoundingFilterRange(20.0);
}

#endif
