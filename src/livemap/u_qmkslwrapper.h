#pragma once
// The grid set of a blank-chart lake card ("Tkmark/" on the card root): its set-up, UTM grid levels,
// symbol depths, bounds index and LZO-packed tile images, from which the shoreline (the zero-depth
// colour) and a narrow band of land beside it are taken as soundings of depth 0. One global record;
// everything runs in the live-mapping task, one file open at a time.

#include <stdio.h>

#include "lakechart/cl_types.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"
#include "runtime/types.h"

// The card records MNMXCORL, GRIDDEF, GRIDFILEHEADER, GRIDINDEXREC and IDLength are the lake chart
// library's: the same files of the same cards.
struct SETUPDATA {
    S32 iUTMZone;
    S32 iMaxDepthLayer;
    char cMapPrefix[4];
    char cCardName[12];
};

enum {
    QMKSL_MAX_GRIDS = 18,
    QMKSL_MAX_SYMBOLS = 4096,
    QMKSL_MAX_CELLS = 64,
    QMKSL_MAX_BOUNDS = 20,
    QMKSL_TILE_BYTES = 67638,
    QMKSL_BMP_BYTES = 66614,
    QMKSL_BMP_PALETTE = 54,
    QMKSL_BMP_PIXELS = 1078,
    QMKSL_MAX_INDEX_ENTRIES = 64,
};

struct QmkSLWrapper_Struct {
    BOOLEAN bHasQmkQZ;
    char strTkmarkPath[256];
    char strTempPath[256];
    SETUPDATA SetupData;
    S32 nUTMZoneHemisphere;  // 1 or more north, below 1 south
    GRIDDEF GridDefs[QMKSL_MAX_GRIDS];
    S32 nNumGrids;
    S16 SymDep[QMKSL_MAX_SYMBOLS][2];
    S16 minsym, maxsym;
    S32 s32ZoomSL;       // 20, 40 or 80
    S32 s32ZoomSLIndex;  // 12, 11 or 10
    double dResPixSL;
    FILE* ReadFile;
    MNMXCORL shoreExtractGridBounds;
    double dLoadLatMax, dLoadLatMin, dLoadLongMax, dLoadLongMin;
    S32 s32NumSLTiles;
    S32 s32CellIDArraySL[QMKSL_MAX_CELLS];
    S32 NumIndexBounds;
    MNMXCORL IndexBounds[QMKSL_MAX_BOUNDS];
    U8 pTile[QMKSL_TILE_BYTES];
    U8 pTileTemp[QMKSL_TILE_BYTES];
    U8 pTileCompressed[QMKSL_TILE_BYTES];
    S32 nLengthTileC;
    S32 nLengthTileDC;
};
extern QmkSLWrapper_Struct QmkSLWrapper;

BOOLEAN U_QMKSLWRAPPER_bInvalidateQZFlatruleCard(void);
// strPath: the card root ending in "/". FALSE (card not usable) for a missing or malformed file, a
// grid level that does not exist or has no extent, or 4096 or more symbols.
BOOLEAN U_QMKSLWRAPPER_bLoadQZFlatruleCardQmk(const char* strPath);
BOOLEAN U_QMKSLWRAPPER_bFlatruleSLAviable(void);
// The cells (at most 64) covering the box and the bounds index; TRUE when both are non-empty.
BOOLEAN U_QMKSLWRAPPER_bPrepareSLTiling(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Length of the stored tile of the cell read into pTileCompressed, or 0.
S32 U_QMKSLWRAPPER_s32GetQmkTile(S32 nCellID);
// LZO, then run-length decoding into pTile: 66,614 bytes, or 0 for a tile that is skipped.
S32 U_QMKSLWRAPPER_s32DeCompressTile(void);
// Appends the shoreline points of the prepared box from s32AddIndex on; their number. Nothing is
// written when s32AddIndex is at or beyond s32AddBufferSize.
S32 U_QMKSLWRAPPER_s32GetSL(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT,
                            S32 s32AddIndex, S32 s32AddBufferSize);
void U_QMKSLWRAPPER_ConvertLL2UTM(double dLat, double dLong, double* pdEasting, double* pdNorthing);
void U_QMKSLWRAPPER_ConvertUTM2LL(double dEasting, double dNorthing, double* pdLat, double* pdLong);
S32 U_QMKSLWRAPPER_s32GetZeroDepthValue(void);
S32 U_QMKSLWRAPPER_s32FlatruleWaterValue(void);
