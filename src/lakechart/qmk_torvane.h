#pragma once
// Trolling-motor follow-the-contour of the lake chart library. A pick finds the depth contour
// label nearest to a position, traces the contour both ways from the label's pixel through the
// decoded tiles and reports its depth, the azimuth of both directions, the deeper side and the
// side the user pointed at. A track request then follows the contour in one direction, collecting
// evenly spaced points that are offset, cleaned, smoothed and resampled (qmk_trackline.h) into a
// latitude/longitude track with depths. A request is handed to the render pipeline, which runs
// one pass of its state machine before it decodes tiles; the tile loader draws the selected or
// followed contour into every tile it decodes.
//
// States of iCommand: 1 pick and trace both ways, 2 picked (selection drawn), 3 follow in
// iDirection, 4 track collected (highlight when bHighlight), 5 continue from ptTrackEnd, 6 reverse
// from it with the offset negated, 7 rejoin an old track in its direction, 8 rejoin it the other
// way. Requests come from the library heap; every track request returns a new record the caller
// releases with QMKTorvaneClear.

#include "lakechart/cl_types.h"
#include "lakechart/qmk_tiles.h"

struct TorvaneRequest {
    int iCommand;
    DPOINT ptPrevious;  // ptStart before the pick snapped it to the contour
    int iPickRadius2;
    CL_RGBQUAD selectionColour;
    CL_RGBQUAD secondColour;
    int iSelectionWidth;
    int bSelectionDashed;
    int iItemCapacity;
    CL_POINT* pItems;  // world64 points on the selected contour
    int iDirection;    // 1 or 2
    double dblTrackPointSpacing;
    double dblOffset;
    int iKnotWindow;
    int iSmoothing;
    int bHighlight;
    int iMaxTrackPoints;
    int nTrackPoints;
    int* pTrackLatLon;  // {longitude, latitude} in millionths of a degree
    int* pTrackDepths;  // tenths of the card's depth unit
    int* pTrackDepthsOut;
    int bPickPending;
    char szDepthText[32];
    int bContinuous;
    int iAzimuthFromStart[2];
    int iDeeperSide[2];
    int iUserSide[2];
    int nItems;
    DPOINT ptStart;
    DPOINT ptTrackEnd;
    DPOINT ptTrackBeforeEnd;
    CL_RGBQUAD contourColour;
    DPOINT ptDirection1;
    DPOINT ptDirection2;
    DPOINT* pPoints;
    DPOINT* pOffsetPoints;
    int nPoints;
    int nOffsetPoints;
    int iLevel;
    int iTileId;
    int iPixelX, iPixelY;
    CL_POINT seedPixel[2][8];
    int seedTileId[2][8];
    U8 seedColourIndex[2][8];
    int nSeeds[2];
    int iDirection2Item;
    CL_POINT ptFar;  // world64, half-way along a closed contour; (0, 0) none
};

constexpr int TORVANE_ITEM_CAPACITY = 1024;
constexpr int TORVANE_PICK_IMAGE = 2048;
constexpr int TORVANE_TRACK_IMAGE = 1024;
constexpr int TORVANE_MAX_ACTIVE = 8;

// The request whose selection every chart render draws; NULL when none.
extern TorvaneRequest* TorvaneCreateSelectionImage;
extern TorvaneRequest* activeTorvanes[TORVANE_MAX_ACTIVE];
extern int numActiveTorvanes;

// --- Contour pixels ---------------------------------------------------------------------------

// Ring k (1 to 5) of the neighbourhood search: 8k offsets.
int TorvaneRingSize(int ring);
CL_POINT TorvaneRingOffset(int ring, int i);
// The first converted palette entry of the tile equal to the request's contour colour; 255 none.
int TorvaneContourIndex(const QMKImageTile* tile, const TorvaneRequest* request);
bool IsPixelValue(int x, int y, int value, const QMKImageTile* tile);
// Moves point to the next pixel of the contour index (the tile may change when crossTiles).
// The tile a crossing leaves is not freed: tiles come from the cell cache.
bool GetNextDepthPixel(CL_POINT* point, QMKImageTile** tile, TorvaneRequest* request, int index,
                       bool crossTiles, int* contourIndex);
bool GoToNextPoint(CL_POINT* point, const CL_POINT* candidate, QMKImageTile** tile, TorvaneRequest* request,
                   bool crossTiles, int* contourIndex);
// A point that left its tile, moved into the neighbouring cell's tile (fetched from the cache;
// one decoded again gets the request's selection drawn).
bool GetAdjoiningTile(CL_POINT* point, QMKImageTile** tile, TorvaneRequest* request = nullptr);
void SetSurroundingPixels(int x, int y, QMKImageTile* tile, int slot, int matchIndex, TorvaneRequest* request,
                          bool wide);
void SetWidePoint(U8* pixels, int x, int y, int value, int width, int tileSize);
void FixTopAndRightEdge(QMKImageTile* tile, TorvaneRequest* request, int value, int newValue);

// --- Pick and follow --------------------------------------------------------------------------

// The resolution rule of the pick (t = 0.5) and of depth look-ups (t = 1) over the valid levels.
double TorvaneResolution(double t, int* decidingLevel);
// A pick at UTM (easting, northing); pickRadius in pixels. NULL when the pick finds no contour
// label, its depth is negative, maxTrackPoints is below 1 or the heap is exhausted.
TorvaneRequest* QMKTorvaneInit(double easting, double northing, double pickRadius, int maxTrackPoints,
                               int unused, double trackPointSpacing, char* text, int* depth, int azimuths[2],
                               int deeperSides[2], int userSides[2]);
// One pass of the state machine at the render's metres per pixel: 1 when it did its work.
int ProcessTorvaneCommand(TorvaneRequest* request, double metresPerPixel);
// The depth of the chart text at a world point, in the card's unit without the level offset; 0
// when none.
double GetDepthAtPoint(const DPOINT* point);

// --- Tracks and selection ---------------------------------------------------------------------

// Modes 1 and 2 follow direction 1 or 2 from the pick, 3 continues a track, 4 runs it back with
// the offset negated, 5 re-shapes the same contour, 6 and 7 rejoin the old track at the point
// nearest to (longitude, latitude) in its direction or the other way. NULL for other modes.
TorvaneRequest* QMKTorvaneRequestTrack(TorvaneRequest* source, int mode, double longitude, double latitude,
                                       double unused1, double unused2, double offset, int knotWindow,
                                       int smoothing, int wantDepths);
void QMKTorvaneClear(TorvaneRequest* request);
TorvaneRequest* CloneTorvane(const TorvaneRequest* request);
int QMKTorvaneEnableSelectionImage(TorvaneRequest* request, const U8 colours[8], int width, int dashed);
TorvaneRequest* QMKTorvaneEnableSelectedContourHighlight(TorvaneRequest* request, int colour, int width);
void ProcessTorvaneCrossingPoints(TorvaneRequest* request, QMKImageTile* tile);
const int* GetFTCTrack(const TorvaneRequest* request, int* count);
const int* GetFTCTrackDepths(TorvaneRequest* request, int* count);
int IsFTCTrackContinuous(const TorvaneRequest* request);
