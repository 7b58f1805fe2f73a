#pragma once
// Follow-the-contour on the live map: the contour nearest a cursor is found on the shared grid and
// traced cell by cell into two chains that leave the hit cell in opposite directions (chain A with
// deeper or harder ground on its right); a chain becomes an offset, smoothed and thinned route, which
// can be extended along the contour or re-entered at a new point. One static working state, used by
// one task at a time; the caller reads the result record.

#include "runtime/types.h"

constexpr S32 FTC_MAX_CELLS = 8192;
// Cells of 1 m on the sphere of 6,370,000 m.
constexpr double MAPGENERATOR_METRES_PER_DEGREE = 111177.4733520388;
constexpr double MAPGENERATOR_DEGREES_PER_METRE = 8.99462786704589e-6;
constexpr S32 FTC_RESULT_POSITIONS = 120;

enum QZFollowContourTraceMode {
    QZ_FOLLOW_CONTOUR_TRACEMODE_NONE = 0,
    QZ_FOLLOW_CONTOUR_TRACEMODE_2D = 1,
    QZ_FOLLOW_CONTOUR_TRACEMODE_BT = 2,
    QZ_FOLLOW_CONTOUR_TRACEMODE_BTOVER2D = 3,
    QZ_FOLLOW_CONTOUR_TRACEMODE_2DOVERBT = 4,
};

enum QZFollowContourStatus {
    QZ_FOLLOW_CONTOUR_INVALID = 0,
    QZ_FOLLOW_CONTOUR_QUERY = 1,
    QZ_FOLLOW_CONTOUR_QUERY_RESULT = 2,
    QZ_FOLLOW_CONTOUR_CHANGE_SETTING = 3,
    QZ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT = 4,
    QZ_FOLLOW_CONTOUR_CANCEL = 5,
    QZ_FOLLOW_CONTOUR_CLEAR = 6,
    QZ_FOLLOW_CONTOUR_EXTEND_CONTOUR = 7,
    QZ_FOLLOW_CONTOUR_EXTEND_CONTOUR_RESULT = 8,
    QZ_FOLLOW_CONTOUR_REVERSE_CONTOUR = 9,
    QZ_FOLLOW_CONTOUR_OFFSET_CHANGE = 10,
    QZ_FOLLOW_CONTOUR_LAST = 11,
};

// Cells as (X east, Y south) of the 1 m map; the working lists in fractional cells.
struct MapGenerator_FTCData_Struct {
    S32 s32HitX, s32HitY;
    S32 s32FTCContourMultiplier;  // depth: band index of the hit; hardness: the cursor's value
    S32 s32IndX_A[FTC_MAX_CELLS], s32IndY_A[FTC_MAX_CELLS];
    S32 s32IndX_B[FTC_MAX_CELLS], s32IndY_B[FTC_MAX_CELLS];
    S32 s32IndIndex[FTC_MAX_CELLS];  // chain index of each working-route point (segment routes)
    double dIndX[FTC_MAX_CELLS], dIndY[FTC_MAX_CELLS];
    double dIndX_T[FTC_MAX_CELLS], dIndY_T[FTC_MAX_CELLS];
    double dHeading[FTC_MAX_CELLS];  // degrees from east toward south, (0, 360]
    S32 s32Ind_A_Index, s32Ind_B_Index;
    S32 s32Ind_D_Index, s32Ind_T_Index;
    S32 s32IndIndex_Index;  // equals s32Ind_D_Index only while s32IndIndex matches the route
    S32 s32FTCDirection;
    S32 s32FTCSideSelected;  // 1 chain A, 2 chain B, -1 none
    S32 s32FTCLastIndexUsed;
    double dFTCContourDpt;
    double dFTCRefLat, dFTCRefLong;  // map centre at trace time
    BOOLEAN bFTCDataValid;
    BOOLEAN bFTCIsLoop;
    S32 s32ActiveTraceMode;  // 0 none, 1 depth, 2 hardness
};
extern MapGenerator_FTCData_Struct MapGenerator_FTCData;

struct QZShmFTCResult_Struct {
    S32 s32FTCStatus;
    S32 s32FTCPointsA, s32FTCPointsB;
    S32 s32FTCPointsHL;
    double dLatA[FTC_RESULT_POSITIONS], dLonA[FTC_RESULT_POSITIONS];
    double dLatB[FTC_RESULT_POSITIONS], dLonB[FTC_RESULT_POSITIONS];
    double dLatHL[FTC_RESULT_POSITIONS], dLonHL[FTC_RESULT_POSITIONS];
    double dFTCContourDeptm;
    double dFTCRouteOffsetm;
    BOOLEAN bFTCRouteHasOffset;
};
extern QZShmFTCResult_Struct QZShmFTCResult;

// ---- Search and tracing. A search first, then the trace with the same interval and offset.
BOOLEAN U_MAPGENERATOR_bHasCloseContour(double dLat, double dLong, double dContourIntervals,
                                        float fDptOffset);
BOOLEAN U_MAPGENERATOR_bHasBTContour(double dLat, double dLong, S32 s32BTDisplayMinRange);
S32 U_MAPGENERATOR_s32GetActiveTraceMode(void);
BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double dContourIntervals, float fDptOffset);
// Chains A and B from the trace map, from the hit cell; returns the cells of chain A.
S32 U_MAPGENERATOR_s32ExtractFTCContour(void);

// ---- Route geometry, in place on point lists of at most FTC_MAX_CELLS points.
void U_MAPGENERATOR_vSmoothAndGetHeading(double* pdIndX, double* pdIndY, double* pdHeading, S32 s32Data);
void U_MAPGENERATOR_vOffsetRoute(double* pdIndX, double* pdIndY, double* pdHeading, S32 s32Data,
                                 double dOffset);
void U_MAPGENERATOR_vRemoveLoops(double* pdIndX, double* pdIndY, S32* s32DataIn, S32 s32MaxDeLoopRange);
void U_MAPGENERATOR_vRemoveLoopsExt(double* pdIndX, double* pdIndY, S32* ps32InxIndex, S32* ps32DataIn,
                                    S32 s32MaxDeLoopRange);
void U_MAPGENERATOR_vDecimateRoute(double* pdIndX, double* pdIndY, S32* ps32DataIn, double dMaxDist,
                                   double dMaxXTrackError);
void U_MAPGENERATOR_vDecimateRouteExt(double* pdIndX, double* pdIndY, S32* ps32InxIndex, S32* ps32DataIn,
                                      double dMaxDist, double dMaxXTrackError);

// ---- Route building (after a successful trace).
BOOLEAN U_MAPGENERATOR_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange);
BOOLEAN U_MAPGENERATOR_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm);
BOOLEAN U_MAPGENERATOR_bGetFtcMinimumDepth(double* pdMinDepth);

// ---- Extension and re-entry.
BOOLEAN U_MAPGENERATOR_bExtendFTCContour(double dLat, double dLong, S32 s32Direction);
BOOLEAN U_MAPGENERATOR_bGetOriginalPoint(double dNewPointLat, double dNewPointLon, double* dOriginalPointLat,
                                         double* dOriginalPointLong);
// The working-route point nearest the position (the lower index on a tie), -1 for an empty route.
S32 U_MAPGENERATOR_s32FindOriginalIndex(double dLat, double dLong);

// Cell centre to position, from the map centre saved at trace time.
void MAPGENERATOR_vFTCCellToPosition(double dX, double dY, double* pdLat, double* pdLong);
