#pragma once
// Coordinates of the lake chart library: world points (UTM metres of the card's zone), world64
// points (1/64 metre), tile points (pixels of one tile, y growing northward) and image points
// (pixels of the work bitmap, y growing southward, centred on the render centre); the grid of
// the level in use, rectangle tests, scale look-ups on the level table, and the fixed-point
// angle (804 = pi), sine, cosine and square root. The exact truncations are what the render
// relies on: a division written /, of ints, truncates toward zero.

#include "lakechart/cl_types.h"
#include "lakechart/qmk_tiles.h"

// The image frame of the render in progress.
extern CL_POINT ZvlImageCenter;           // (image width / 2, image height / 2)
extern CL_POINT ZvlImageCenterWorld;      // (E, N), metres
extern CL_POINT ZvlImageCenterWorld_100;  // (E x 100, N x 100)
extern double MetersPerPixel;
extern int MetersPerPixel_100000;
extern MNMXCORL ZvlImageBounds;
extern int ImageWidth;
extern int ImageHeight;

// The grid of the level in use (SetGridVals).
extern int GridMinX, GridMinY, GridMaxX, GridMaxY, GridWidth, GridHeight, nGridCol, nGridRow;
extern int SameDepthFilter, DiffDepthFilter;

// Entry i: 256 x sin(2 pi i / 512), truncated toward zero.
extern const int* const m_sinTable;

void WorldPointToImagePoint(CL_POINT* p, int x, int y);
void WorldPointToScreenPoint(CL_POINT* p, int x, int y);
void ScreenPointToWorldPoint(DPOINT* w, double px, double py);
// tx, ty in 1/100 of a tile pixel span.
void TilePointToImagePoint(CL_POINT* p, int tx, int ty, const QMKImageTile* tile);
void TilePointToImagePoint2(CL_POINT* p, double tx, double ty, const QMKImageTile* tile);
// tx, ty in 1/10000 of the tile.
void TilePointToWorldPoint(CL_POINT* w, int tx, int ty, const QMKImageTile* tile);
void TilePointToWorldPoint2(DPOINT* w, double tx, double ty, const QMKImageTile* tile);
void TilePointToWorldPoint64(CL_POINT* w, double tx, double ty, const QMKImageTile* tile);
void WorldPoint64ToTilePoint(CL_POINT* t, int x64, int y64, const QMKImageTile* tile);
void WorldPointToTilePoint(CL_POINT* t, double x, double y, const QMKImageTile* tile);

bool PointInBound(int x, int y, const MNMXCORL* rect);
// mode 0: a inside b; mode 1: a and b overlap (touching counts); other modes: true.
bool BoundsInBound(const MNMXCORL* a, const MNMXCORL* b, int mode);
void InflateMnMxL(MNMXCORL* rect, int d);
bool TilePointOnScreen(double tx, double ty, const QMKImageTile* tile);

// The cell of a world point on the level in use; -1 east or north of the grid or without a grid.
// West or south of it the result is not a cell of the point: callers check the range.
int GridCellID(const CL_POINT* point);
int GridCellRow(const CL_POINT* point);
// False without a grid.
bool GetGridBounds(int cell, MNMXCORL* rect);
// The cell's south-west corner; (0, 0) without a grid.
void GetGridPoint(CL_POINT* point, int cell);
// Makes level the level in use; a level outside the table leaves no grid.
void SetGridVals(int level);
// The first converted palette entry of the tile whose blue, green and red equal the three low
// bytes of rgb, lowest first; -1 when none.
int GetPaletteIndexForColor(int rgb, const QMKImageTile* tile);

int GetClosestScaleIndex(double scale);
double AdjustToClosestScale(double scale);

// Degrees to the fixed-point angle unit: ((d x 256) / 180 x 804) >> 8.
int FxAngleFromDegrees(int degrees);
int FxSin(int angle);
int FxCos(int angle);
// Square root of an 8.8 value, in 8.8.
unsigned FxSqrt(unsigned value);
