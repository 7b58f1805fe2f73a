#pragma once
// Stand-in until the labelling after rotation is built: contour labels, symbols, names and shields
// are not drawn yet.

#include "lakechart/chartlib.h"

// What one labelling pass works on.
struct QMKPostRotationContext {
    ClChartInstance* instance;
    ClPaletteBitmap output;  // the caller's pixels with a copy of the work palette
    int centreEasting;
    int centreNorthing;
    int rotation;
    char symbolPath[128];
    ClPaletteBitmap symbol;
    ClError textResult;
    ClError symbolResult;
};

// 1 when every pass ran, 0 when the abort callback stopped them.
int QMKPostRotationProcessing(QMKPostRotationContext* context, int imageWidth, int imageHeight, int centreX,
                              int centreY, double metresPerPixel, int lakeLevelOffset, int highlightXQ,
                              int depthColors, int wantContourLines, int highlightDepth, int highlightRange,
                              int safety, int safetyDepth, ClAbortCallback abortCallback, void* callbackArg);
