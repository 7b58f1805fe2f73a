#pragma once
// Follow-the-contour as the live-map manager offers it to a chart or navigation task: the query at
// the cursor, the route, the route segment, the extension and the re-entry. They run in the caller's
// task on one static working state (u_mapgenerator_ftc.h), one task at a time.

#include "runtime/types.h"

// Stops the gridder and finds and traces the contour nearest the position; the active trace mode
// (1 depth, 2 hardness) on success, else 0. Modes: 1 depth, 4 depth then hardness, 3 hardness then
// depth, any other hardness.
S32 U_LIVEMAPPER_s32GetFTCContour(double dLat, double dLong, double dContourIntervals, S32 s32TraceMode,
                                  S32 s32BTDisplayMinRange);
BOOLEAN U_LIVEMAPPER_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange);
BOOLEAN U_LIVEMAPPER_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm);
BOOLEAN U_LIVEMAPPER_bExtendFTCContour(double dLat, double dLong, S32 s32Direction);
// Re-enters the contour at the cell behind the position and builds a new segment from there; only
// after a segment route.
BOOLEAN U_LIVEMAPPER_bExtendFTCContourSeg(double dLat, double dLong, S32 s32Section, double dOffsetm,
                                          double dContourIntervals);
