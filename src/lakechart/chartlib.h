#pragma once
// The lake chart library's public header: its records, the heap and the chart instance.

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_types.h"
#include "lakechart/text_images.h"

// One open card; allocated from the library heap.
struct ClChartInstance {
    char szChartPath[128];    // the card path followed by "Tkmark/"
    ClPaletteBitmap bmChart;  // the square work bitmap of a render, before rotation
    int iBitmapOriginX;
    int iBitmapOriginY;
    int iUTMZone;  // nonzero for an open card
    int bBitmapValid;
    double dblBitmapScale;
    ClRenderChartParams lastParams;
    TextImages textImages;
};

typedef ClChartInstance* ClInstanceHandle;
