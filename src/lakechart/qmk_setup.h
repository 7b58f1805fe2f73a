#pragma once
// Opening a lake card: the set-up file (zone, depth layers, map prefix, card name, hemisphere),
// the grid definition file (levels and card markers), the optional parameter text "ZvlParm.txt"
// and the symbol depth list. The converter keeps one card's state in these globals; a second
// opening replaces the first. Card files are little-endian.

#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_types.h"

constexpr int QMK_MAX_GRIDS = 18;
constexpr int QMK_MAX_SYMBOLS = 4096;       // entries of SymDep
constexpr int QMK_MAX_BYTE_SYMBOLS = 2500;  // entries of the byte form's staging buffer
constexpr int QMK_METRIC_MARKER = 0x7F73E4C3;

// One grid level, as stored.
struct GRIDDEF {
    int FileNumber;
    int GridMinX;
    int GridMinY;
    int GridMaxX;
    int GridMaxY;
    int GridWidth;  // cell size, metres
    int GridHeight;
    int nGridCol;
    int nGridRow;
    double dScale;  // metres per pixel of the level's tiles
};

struct SYMDEP {
    S16 depth1;
    S16 depth2;  // 0: a contour line of depth1
};

// Card state.
extern int InitCalled;
extern char QMKPath[256];
extern char MapPrefix[3];
extern int UTMZone;
extern int MaxDepthLayer;
extern char MaxSubFileID;
extern char cCardName[13];
extern long s_lUTMZoneHemisphere;
extern int NumGrids;
extern GRIDDEF GridDefs[QMK_MAX_GRIDS];
extern int GridDefsValid[QMK_MAX_GRIDS];
extern char ImageLibraryIndex[260];
extern int isMetricEncoded;
extern int CardMarker[2];
extern S16 minsym, maxsym;
extern SYMDEP SymDep[QMK_MAX_SYMBOLS];
extern int InitialImageTileSize;

// Settings of the parameter file (they outlive the card: an absent key keeps its value).
extern int AllowDbug;
extern int MAXBUFFEREDIMAGETILES;
extern int SameDepthFilterBase;
extern int DiffDepthFilterBase;
extern int ChartTextSize, CityTextSize, LakeTextSize;
extern int ChartTextColor, CityTextColor, LakeTextColor;  // 0x00BBGGRR
extern CL_RGBQUAD HazardDepthColor, DepthOffsetColor, StandardResColor, OrvidaColor;
extern int MAX_CHARTOBJECT_SCALE, MAX_CHARTTEXT_SCALE, MIN_LAKENAME_TEXT_SCALE, MIN_CITY_TEXT_SCALE,
    MAX_CONTOURLINE_SCALE, MAX_CONTOURTEXT_SCALE;

// Opens the card folder (ending in '/'): its UTM zone, or 0 when the set-up or grid definition
// file is missing, damaged or out of range.
int QMKToZvlInit(const char* folder);
// Closes the tile file and releases the tile cache, the read cache and the image tile buffer.
void QMKToZvlClose(void);
// The card name of the set-up file into name (size bytes with the terminator); false when the
// file cannot be opened.
bool QMKGetCardName(const char* folder, char* name, int size);
// 1 when the parameter file was read.
int LoadZvlParms(const char* folder);
// 0 when neither symbol file exists or the list does not fit the tables.
int LoadZvlSymList(const char* folder);
void QMKSelectMap(const char* prefix);
long QmkZvl_lGetUtmZoneHemisphere(void);
// 1: the image tile buffer of the card opening, 2: half of it, other: none.
void SetQMKImageMode(int mode);
int IsQuarvisMetric(void);
