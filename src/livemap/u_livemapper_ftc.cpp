// Follow-the-contour entries of the live-map manager.
#include "livemap/u_livemapper_ftc.h"

#include <math.h>

#include "livemap/u_livemapper.h"
#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_ftc.h"
#include "runtime/l_log.h"

namespace ftc_entry {

// The offset counts only while bUseDptOffset is set; with the flag off the contour is sought and
// traced with an offset of 0, whatever fDptOffset still holds.
float depthOffset() {
    return LiveMapper.bUseDptOffset ? LiveMapper.fDptOffset : 0.0f;
}

}  // namespace ftc_entry

// Returns 0 when the interval is unusable, no layer has a contour or the trace fails. The gridder
// is cancelled before these checks, so a call that returns 0 has stopped the mapping as well.
S32 U_LIVEMAPPER_s32GetFTCContour(double dLat, double dLong, double dContourIntervals, S32 s32TraceMode,
                                  S32 s32BTDisplayMinRange) {
    using namespace ftc_entry;
    // The trace takes one of the grid's buffers as its map.
    U_MAPGENERATOR_vCancelMapping();
    log_me("[%d]%s: lat %f lon %f interval %f, s32TraceMode: %d, s32BTDisplayMinRange: %d\n", __LINE__,
           __func__, dLat, dLong, dContourIntervals, (int)s32TraceMode, (int)s32BTDisplayMinRange);
    // Bands of no width or of no number would divide by zero.
    if (!isfinite(dContourIntervals) || dContourIntervals == 0.0) return 0;
    // Read once, so that the search and the trace work with the same offset even if LiveMapper
    // changes in between.
    const float off = depthOffset();
    auto depth = [&] { return U_MAPGENERATOR_bHasCloseContour(dLat, dLong, dContourIntervals, off); };
    auto hardness = [&] { return U_MAPGENERATOR_bHasBTContour(dLat, dLong, s32BTDisplayMinRange); };
    BOOLEAN found;
    switch (s32TraceMode) {
        case QZ_FOLLOW_CONTOUR_TRACEMODE_2D:
            found = depth();
            break;
        case QZ_FOLLOW_CONTOUR_TRACEMODE_2DOVERBT:
            // The order of the operands is the priority: the second layer is searched only when
            // the first one has no contour.
            found = depth() || hardness();
            break;
        case QZ_FOLLOW_CONTOUR_TRACEMODE_BTOVER2D:
            found = hardness() || depth();
            break;
        default:
            found = hardness();
            break;
    }
    if (!found || !U_MAPGENERATOR_bTraceFTCContour(dContourIntervals, off)) return 0;
    return U_MAPGENERATOR_s32GetActiveTraceMode();
}

BOOLEAN U_LIVEMAPPER_bUpdateFTCContour(S32 s32Section, double dOffsetm, BOOLEAN bOffsetChange) {
    return U_MAPGENERATOR_bUpdateFTCContour(s32Section, dOffsetm, bOffsetChange);
}

BOOLEAN U_LIVEMAPPER_bUpdateFTCContourSeg(S32 s32Section, S32 s32Direction, double dOffsetm) {
    return U_MAPGENERATOR_bUpdateFTCContourSeg(s32Section, s32Direction, dOffsetm);
}

BOOLEAN U_LIVEMAPPER_bExtendFTCContour(double dLat, double dLong, S32 s32Direction) {
    return U_MAPGENERATOR_bExtendFTCContour(dLat, dLong, s32Direction);
}

// Works in three steps that build on each other: the original point behind the position, a new
// search and trace from there, then the segment on the new trace. A failure at one step returns
// FALSE before the next.
BOOLEAN U_LIVEMAPPER_bExtendFTCContourSeg(double dLat, double dLong, S32 s32Section, double dOffsetm,
                                          double dContourIntervals) {
    double lat = 0, lon = 0;
    const BOOLEAN source = U_MAPGENERATOR_bGetOriginalPoint(dLat, dLong, &lat, &lon);
    log_me("[%d]%s: original lat %f original long %f\n", __LINE__, __func__, lat, lon);
    if (!source) return FALSE;
    // The active mode names a single layer, so the new search stays on it: 1 takes the depth case
    // and 2 falls to the default, hardness, without trying the other layer.
    const S32 mode = U_MAPGENERATOR_s32GetActiveTraceMode();
    if (!U_LIVEMAPPER_s32GetFTCContour(lat, lon, dContourIntervals, mode, 0) ||
        !U_MAPGENERATOR_s32GetActiveTraceMode())
        return FALSE;
    log_me("[%d]%s: find new contour\n", __LINE__, __func__);
    return U_MAPGENERATOR_bUpdateFTCContourSeg(s32Section, 1, dOffsetm);
}
