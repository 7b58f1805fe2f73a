#pragma once
// The map gridder and the shared live-map grid. The gridder turns the soundings of the sounding store
// into 1 m cells, one 203 m sub-tile (or one 51 m local update) at a time, time-sliced on the
// live-mapping task, and writes each finished piece into the double-buffered shared grid that the
// chart overlays read under mutex 107 (RES_ZQL_BUFFER). The raw view paints soundings into the same
// grid. Cell X grows eastward, Y southward; the map centre is cell (507, 507). Depth cells hold 1/80 m,
// bottom cells tenths, -1 for no value.

#include "runtime/types.h"

constexpr S32 MAPGENERATOR_WORK_SIZE = 209;
constexpr S32 MAPGENERATOR_DATA_SIZE = 36000;
constexpr S32 MAPGENERATOR_WEIGHTS = 11300;
constexpr S32 QZSHMGRID_SIZE = 1024;

struct MapGenerator_Struct {
    S16 s16SubArrayA[MAPGENERATOR_WORK_SIZE][MAPGENERATOR_WORK_SIZE];
    S16 s16SubArrayB[MAPGENERATOR_WORK_SIZE][MAPGENERATOR_WORK_SIZE];
    S16 s16SubArrayA_bt[MAPGENERATOR_WORK_SIZE][MAPGENERATOR_WORK_SIZE];
    S16 s16MapSize;
    S16 s16SubMapSizeNom;
    S16 s16SubMapSizeAct;
    S16 s16SubTiles;
    S16 s16TileOverLap;
    S16 s16M2MRange[4];  // first X, end X, first Y, end Y (ends exclusive)
    S16 s16TileNext;     // 1000 after a cancellation
    S16 s16TileProcessing;
    S16 s16TotalTiles;
    BOOLEAN bMapAvailable;
    BOOLEAN bNewTileAvailable;
    double dMapCenterLat, dMapCenterLong;
    double dLULat, dLULong;
    double dMapGridLatStep, dMapGridLongStep;
    double dDataBBLatStep, dDataBBLongStep;
    double dDataBBLatStep_LU, dDataBBLongStep_LU;
    double ddLat2dm, ddLong2dm;
    S32 s32LUDeltaX, s32LUDeltaY;
    S8 s8TileSeqX[25], s8TileSeqY[25];
    double dLatUL, dLongUL, dLatLR, dLongLR;
    S32 s32ExRange;
    S32 s32ExRange10, s32ExRangeSq;
    S32 s32ExRangeSq10;
    S32 s32IDWeights[MAPGENERATOR_WEIGHTS];
    S32 s32MapDataX[MAPGENERATOR_DATA_SIZE], s32MapDataY[MAPGENERATOR_DATA_SIZE];
    S32 s32SquareArray[MAPGENERATOR_DATA_SIZE];
    S32 s32IndArray[MAPGENERATOR_DATA_SIZE];
    S32 s32MapperDataIndex;
    float fMapDataDpt[MAPGENERATOR_DATA_SIZE];
    float fMapDataBT[MAPGENERATOR_DATA_SIZE];
    BOOLEAN bSubTileHasBTData;
    volatile BOOLEAN bThreadOn;
    volatile BOOLEAN bThreadCancelFlag;
    BOOLEAN bLocalUpdate;
    BOOLEAN bNeedToSwitch;
    S32 s32ThreadCalls;
    S32 s32CurrentArray;  // -1 none yet, 0 or 1
    U32 u32SequenceNo;
    S32 s32SLWeightMag;
    S16 s16SLShavingOffset;
};
extern MapGenerator_Struct MapGenerator;

struct MapGenerator_Tile_Struct {
    S16 s16xmin, s16xmax, s16ymin, s16ymax;  // work cells, ends exclusive
    S16 s16xmin_next;
    S32 s32Data;
    S32 s32MidIndex;
    S32 s32RangeSquare;
    BOOLEAN bGridderDone;
};
extern MapGenerator_Tile_Struct MapGenerator_Tile;

struct QZShmGrid_Struct {
    BOOLEAN bValid;
    BOOLEAN bValidBT;
    BOOLEAN bSurfaceIsRawData;
    S32 s32BTDataSelector;
    double dLat[4];   // [0], [1] row 0 (north); [2], [3] row 1023
    double dLong[4];  // [0], [1] column 1023 (east); [2], [3] column 0
    S16 s16Depth0[QZSHMGRID_SIZE][QZSHMGRID_SIZE];  // [X][Y]
    S16 s16Depth1[QZSHMGRID_SIZE][QZSHMGRID_SIZE];
    S16 s16BT0[QZSHMGRID_SIZE][QZSHMGRID_SIZE];
    S16 s16BT1[QZSHMGRID_SIZE][QZSHMGRID_SIZE];
    S32 s32CurrentArray;  // 0: s16Depth0 and s16BT0; any other value the second pair
    U32 u32SequencyNo;
    S16 s16UpdateRangeLast[4];
    S16 s16UpdateRangeTotalInTile[4];
};
extern QZShmGrid_Struct QZShmGrid;

// The gridder; all on the live-mapping task.
void U_MAPGENERATOR_vInit(void);
void U_MAPGENERATOR_vExit(void);
void U_MAPGENERATOR_vMappingPrepare(double dLat, double dLong);
BOOLEAN U_MAPGENERATOR_bAddMapData(double* pdActiveLogLat, double* pdActiveLogLong, float* pfActiveLogDpt,
                                   float* pfActiveLogBT, S32 s32ActiveLogIndex, double* pdAddLat,
                                   double* pdAddLong, float* pfAddDpt, float* pfAddBT, S32 s32AddIndex,
                                   BOOLEAN bUseActiveLog, U32 u32BTType);
void U_MAPGENERATOR_vTileMapper_V2_Setup(void);
// TRUE when the sweep is complete or was cancelled.
BOOLEAN U_MAPGENERATOR_bTileMapper_V2_RunGridder(S32 s32TimeInMs);
void U_MAPGENERATOR_vTileMapper_V2_Finalize(void);
void U_MAPGENERATOR_vCancelMapping(void);
// Grids the collected sub-tile in one call by the plain depth rule and writes it.
void U_MAPGENERATOR_vTileMapper_V2(void);

// The shared grid.
void U_MAPGENERATOR_vTransferMapResultToShmGrid(BOOLEAN bFirstUD, S16 s16xmin, S16 s16xmax, S16 s16ymin,
                                                S16 s16ymax, S16 s16XDelta, S16 s16YDelta);
void U_MAPGENERATOR_vDrawAllRawData(double* pdActiveLogLat, double* pdActiveLogLong, float* pfActiveLogDpt,
                                    S32 s32ActiveLogIndex, double* pdAddLat, double* pdAddLong,
                                    float* pfAddDpt, S32 s32AddIndex, BOOLEAN bUseAllData);
void U_MAPGENERATOR_vDrawLatestRawData(double* pdActiveLogLat, double* pdActiveLogLong, float* pfActiveLogDpt,
                                       S32 s32ActiveLogIndex);
// FALSE when the position lies more than 507 cells from the map centre on either axis.
BOOLEAN U_MAPGENERATOR_bSetLUPos(double dLat, double dLong);
void U_MAPGENERATOR_vInvalidateBTLayer(void);
void U_MAPGENERATOR_vInvalidateQZLayer(void);
// "CACD" and "CALL" become TRUE so that both panes draw the live map again.
BOOLEAN U_MAPGENERATOR_bSetZqlUpdated(void);

// The current depth and bottom buffers of the shared grid; the caller holds mutex 107.
S16 (*U_MAPGENERATOR_ps16CurrentDepth(void))[QZSHMGRID_SIZE];
S16 (*U_MAPGENERATOR_ps16CurrentBT(void))[QZSHMGRID_SIZE];
