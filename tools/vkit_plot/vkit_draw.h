#pragma once
// Draws a window of a vector chart database through the plotter, layer by layer, as the chart task
// does: the map holding the centre, the zoom for the range, the layer switches of a chart-detail
// setting, the walk until the end of the layers. Shared by tools/vkit_plot and the plotter's fuzz
// target.

#include "graphics/raster/gp_gl.h"
#include "runtime/types.h"

struct VKIT_PLOT_OPTIONS {
    double dLat = 0, dLon = 0;  // centre, degrees
    double dRange = 1;          // nautical miles
    double dAngle = 0;          // chart rotation, degrees
    // bNight: the plotter's night display mode (black outlines in colour 15); the chart task draws in
    // the day mode and takes its night colours from the palettes it loads.
    bool bLargePrint = false, bNight = false, bSectors = true, bUS = false;
    int iDetail = 2;     // 1 standard, 2 detailed, 3 user
    int iSafety = 3;     // safety contour, user unit
    int iDepthUnit = 1;  // 1 metres, 2 feet, 3 fathoms
    int iContour = 255;
    int iMaxLayers = 4096;
};

// Draws into gc (its whole picture; the filler must be set up for its size). Runs on a
// chart-reading task under a recovery point of its own: false when a read of the chart failed and
// the drawing was abandoned there. *pStatus receives the walk's last status.
bool VKIT_bPlot(S32 s32Slot, const VKIT_PLOT_OPTIONS& options, GR_CONTEXT* gc, GL_POLYFILL* fill,
                U32* pStatus);
