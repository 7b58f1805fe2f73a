#pragma once
// The lake chart library's public header: its records, the heap, the chart instance and the
// operations of its callers. One card is open at a time; the library keeps global state and takes
// no locks, so its callers serialise every call.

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

// Asked after every tile and by the labelling: nonzero stops the render.
typedef int (*ClAbortCallback)(ClInstanceHandle instance, void* cookie);

struct TorvaneRequest;

// Where a render stands, for a crash report: 1 while the stage runs.
extern int g_bIsClChartRenderCalled;
extern int g_bIsRenderingChart;
extern int g_bIsRotatingAndCopyingChart;
extern int g_bIsTextImagesInitCalled;
extern int g_bIsChartPostProcessing;
extern int g_eUnitType;  // 0 feet, 1 metres, 2 fathoms

// Opens the card folder path + "Tkmark/" ("Tkmark/" alone for NULL): NULL when there is no heap,
// the card cannot be opened or the folder name does not fit 128 bytes.
ClInstanceHandle ClCreateInstance(const char* path);
void ClDestroyInstance(ClInstanceHandle handle);
// Points the instance at another card; on failure it stays allocated with no card open, and its
// renders fail until a later call succeeds.
void ClCreatePath(ClInstanceHandle handle, const char* path);
CL_BOOL ClChartCardName(const char* path, char* name, int size);
// The palette the last render left in the work bitmap: 0.
int ClGetChartPalette(ClInstanceHandle handle, ClPalette** palette);
// Renders params' centre, scale and rotation into bitmap (rows bottom first); params->dblScale
// becomes the corrected UTM metres per pixel. On failure the palette is the one before the call.
ClError ClRenderChart(ClInstanceHandle handle, ClRenderChartParams* params, ClBitmap* bitmap,
                      ClAbortCallback abortCallback, void* cookie);
double ClAdjustToClosestScale(double scale);
// The pixel of bitmap (y up) showing a position after the last render: 1, or 0 with x = y = 0 when
// there was none or a position cannot be converted.
int ClCalcPixelCoord(ClInstanceHandle handle, const ClRenderChartParams* params, const ClBitmap* bitmap,
                     double latitude, double longitude, int* x, int* y);
// Whole UTM metres of the open card's zone: 0; outputs unchanged when the position cannot be converted.
int GeoToBitmapCoord(double latitude, double longitude, int* easting, int* northing);
// A trolling-motor pick at a position; NULL (no request) when the position cannot be converted.
TorvaneRequest* ClQMKPilotInit(double latitude, double longitude, double pickRadius, int maxTrackPoints,
                               int unused, double trackPointSpacing, char* text, int* depth, int azimuths[2],
                               int deeperSides[2], int userSides[2]);
// Chart-info texts around a position (radius in metres, scale in metres per pixel): 1 with
// *handle set, 0 when the position cannot be converted or the heap is exhausted.
typedef void* ClEnumTextHandle;
int ClBeginEnumObjectsText(ClInstanceHandle instance, int reserved, double latitude, double longitude,
                           double radius, double scale, ClEnumTextHandle* handle);
// 1 when a text was stored in buffer (at most bufferSize - 1 characters and a NUL), else 0.
int ClEnumNextObjectText(ClEnumTextHandle handle, char* buffer, int bufferSize);
void ClEndEnumObjectsText(ClEnumTextHandle handle);
void ClSetLayerType(int type);
void SetOverlayInProgressXQ(int flag);
void ClSetUnitType(int type);
