// The shared live-map grid: transfer of finished sub-tiles, the raw-data view, the local-update
// position and the invalidations. Every writer and reader of QZShmGrid holds mutex 107, so that the
// overlays on the chart tasks never see a half-written header or buffer.

#include <math.h>
#include <string.h>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_internal.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"

// Publishes the map that MapGenerator builds into a pair of depth buffers and a pair of BT
// buffers, one of each being current. A full redraw flips to the other buffer, empties it and
// raises the sequence number by 10; an incremental update writes into the current buffer and
// raises it by 1. The buffer index and sequence number are advanced in MapGenerator and copied to
// the shared header under the lock, together with the validity flags, corners and update ranges.
// Finished sub-tiles and raw log samples take the same route, and bSurfaceIsRawData tells which of
// them filled the surface.
QZShmGrid_Struct QZShmGrid;

namespace {

constexpr double kMetresPerDegree = 111177.4733520388;

using GridLock = MAPGENERATOR_GridLock;

void clear(S16 (*a)[QZSHMGRID_SIZE]) {
    // Two 0xFF bytes read as -1 in an S16, the value for a cell without data. The size is spelled
    // out because a is only a pointer here.
    memset(a, 0xFF, sizeof(S16) * QZSHMGRID_SIZE * QZSHMGRID_SIZE);
}

S16 (*depthOf(S32 s32Array))[QZSHMGRID_SIZE] {
    // Any index but 0 selects the second buffer, including the -1 set at initialisation.
    return s32Array == 0 ? QZShmGrid.s16Depth0 : QZShmGrid.s16Depth1;
}

S16 (*btOf(S32 s32Array))[QZSHMGRID_SIZE] {
    return s32Array == 0 ? QZShmGrid.s16BT0 : QZShmGrid.s16BT1;
}

// Shrinks a degree of longitude to the centre's latitude: at 60 degrees the factor is 0.5, so a
// degree counts as about 55,589 m.
double cosCentre() {
    return cos(MapGenerator.dMapCenterLat * M_PI / 180.0);
}

void publishHeader() {
    QZShmGrid.s32CurrentArray = MapGenerator.s32CurrentArray;
    QZShmGrid.u32SequencyNo = MapGenerator.u32SequenceNo;
}

void setCorners() {
    // The edges lie 507 m north, 516 m south, 516 m east and 507 m west of the centre; the
    // latitude constants are those distances already divided by kMetresPerDegree.
    const double lat0 = MapGenerator.dMapCenterLat, lon0 = MapGenerator.dMapCenterLong;
    const double m = kMetresPerDegree * cosCentre();
    QZShmGrid.dLat[0] = QZShmGrid.dLat[1] = lat0 + 0.0045602763285922665;
    QZShmGrid.dLat[2] = QZShmGrid.dLat[3] = lat0 - 0.0046412279793956795;
    QZShmGrid.dLong[0] = QZShmGrid.dLong[1] = lon0 + 516 / m;
    QZShmGrid.dLong[2] = QZShmGrid.dLong[3] = lon0 - 507 / m;
}

// Depth in a cell; beyond the cell's range it saturates rather than wraps.
S16 depthCell(float fDpt) {
    // A cell holds 80 steps per unit of depth: 5.0 gives 400, while 500.0 would give 40000 and is
    // held at 32767. NaN fails its own comparison and becomes -1, the empty value.
    const float v = fDpt * 80.0f;
    if (v != v) return -1;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return (S16)v;
}

// Grows the range to hold the 3 by 3 block that paint fills. Upper bounds are exclusive: from the
// empty range 1024, 0, x = 500 gives 499 to 502, that is cells 499, 500 and 501.
void widen(S32 x, S32 y) {
    S16* r = MapGenerator.s16M2MRange;
    if (x <= r[0]) r[0] = (S16)(x - 1);
    if (x + 1 >= r[1]) r[1] = (S16)(x + 2);
    if (y <= r[2]) r[2] = (S16)(y - 1);
    if (y + 1 >= r[3]) r[3] = (S16)(y + 2);
}

// Does no bounds check, so callers must keep x and y at least one cell inside the grid. A later
// sample overwrites an earlier one where blocks overlap.
void paint(S32 x, S32 y, float fDpt) {
    S16(*d)[QZSHMGRID_SIZE] = depthOf(MapGenerator.s32CurrentArray);
    const S16 v = depthCell(fDpt);
    for (S32 i = x - 1; i <= x + 1; i++)
        for (S32 j = y - 1; j <= y + 1; j++) d[i][j] = v;
}

}  // namespace

void MAPGENERATOR_vInitShmGrid(void) {
    GridLock lock;
    clear(QZShmGrid.s16Depth0);
    clear(QZShmGrid.s16Depth1);
    QZShmGrid.s32CurrentArray = -1;
    QZShmGrid.bValid = FALSE;
    QZShmGrid.bValidBT = FALSE;
}

void MAPGENERATOR_vInvalidateShmGrid(void) {
    GridLock lock;
    QZShmGrid.bValid = FALSE;
    QZShmGrid.bValidBT = FALSE;
}

// Takes no lock: the caller must hold the mutex for as long as it uses the pointer, since a full
// redraw makes the other buffer current.
S16 (*U_MAPGENERATOR_ps16CurrentDepth(void))[QZSHMGRID_SIZE] {
    return depthOf(QZShmGrid.s32CurrentArray);
}

S16 (*U_MAPGENERATOR_ps16CurrentBT(void))[QZSHMGRID_SIZE] {
    return btOf(QZShmGrid.s32CurrentArray);
}

void U_MAPGENERATOR_vTransferMapResultToShmGrid(BOOLEAN bFirstUD, S16 s16xmin, S16 s16xmax, S16 s16ymin,
                                                S16 s16ymax, S16 s16XDelta, S16 s16YDelta) {
    MapGenerator_Struct& g = MapGenerator;
    GridLock lock;
    if (bFirstUD) {
        // Both -1 and 1 lead to 0, so the first map ever drawn lands in buffer 0.
        g.s32CurrentArray = g.s32CurrentArray == 0 ? 1 : 0;
        clear(depthOf(g.s32CurrentArray));
        clear(btOf(g.s32CurrentArray));
        QZShmGrid.bValidBT = g.bSubTileHasBTData;
        g.u32SequenceNo += 10;
    } else {
        g.u32SequenceNo += 1;
    }
    publishHeader();
    QZShmGrid.bValid = TRUE;
    // A later sub-tile can switch BT on but not off; cells of sub-tiles without BT keep the -1
    // from the clearing.
    if (g.bSubTileHasBTData) QZShmGrid.bValidBT = TRUE;
    QZShmGrid.bSurfaceIsRawData = FALSE;
    setCorners();
    const S32 ov = g.s16TileOverLap;
    S16* last = QZShmGrid.s16UpdateRangeLast;
    // Sub-tile indices include the overlap margin, which is taken off here as in the copy below:
    // delta 100, xmin 8 and overlap 8 give column 100.
    last[0] = (S16)(s16XDelta + s16xmin - ov);
    last[1] = (S16)(s16XDelta + s16xmax - ov);
    last[2] = (S16)(s16YDelta + s16ymin - ov);
    last[3] = (S16)(s16YDelta + s16ymax - ov);
    memcpy(QZShmGrid.s16UpdateRangeTotalInTile, g.s16M2MRange, sizeof g.s16M2MRange);
    S16(*d)[QZSHMGRID_SIZE] = depthOf(g.s32CurrentArray);
    S16(*b)[QZSHMGRID_SIZE] = btOf(g.s32CurrentArray);
    for (S32 x = s16xmin; x < s16xmax; x++)
        for (S32 y = s16ymin; y < s16ymax; y++) {
            d[s16XDelta + x - ov][s16YDelta + y - ov] = g.s16SubArrayA[x][y];
            if (g.bSubTileHasBTData) b[s16XDelta + x - ov][s16YDelta + y - ov] = g.s16SubArrayA_bt[x][y];
        }
}

void U_MAPGENERATOR_vDrawAllRawData(double* pdActiveLogLat, double* pdActiveLogLong, float* pfActiveLogDpt,
                                    S32 s32ActiveLogIndex, double* pdAddLat, double* pdAddLong,
                                    float* pfAddDpt, S32 s32AddIndex, BOOLEAN bUseAllData) {
    MapGenerator_Struct& g = MapGenerator;
    GridLock lock;
    if (g.s32CurrentArray == -1) {
        g.s32CurrentArray = 0;  // both depth buffers were emptied at initialisation
    } else {
        g.s32CurrentArray = g.s32CurrentArray == 0 ? 1 : 0;
        clear(depthOf(g.s32CurrentArray));
        clear(btOf(g.s32CurrentArray));
    }
    g.u32SequenceNo += 10;
    publishHeader();
    QZShmGrid.bValid = TRUE;
    QZShmGrid.bSurfaceIsRawData = TRUE;
    QZShmGrid.bValidBT = FALSE;
    setCorners();
    S16* r = g.s16M2MRange;
    // An inverted range means nothing painted yet, and it is published like this if no sample
    // falls in the window.
    r[0] = 1024, r[1] = 0, r[2] = 1024, r[3] = 0;
    const double lat0 = g.dMapCenterLat, lon0 = g.dMapCenterLong;
    const double mLong = kMetresPerDegree * cosCentre();
    // Half the window is 504 m, so cells run from 2 to 1010 and the painted blocks stay within 1
    // to 1011.
    const double hLat = 0.0045332924449911285, hLon = 504 / mLong;
    auto inWindow = [&](double la, double lo) {
        return la >= lat0 - hLat && la <= lat0 + hLat && lo >= lon0 - hLon && lo <= lon0 + hLon;
    };
    auto paintAt = [&](double la, double lo, float d) {
        const S32 x = (S32)(506.5 + (lo - lon0) * mLong), y = (S32)(506.5 + (lat0 - la) * kMetresPerDegree);
        widen(x, y);
        paint(x, y, d);
    };
    if (bUseAllData)
        for (S32 i = 0; i < s32AddIndex; i++)
            if (inWindow(pdAddLat[i], pdAddLong[i]) && pfAddDpt[i] > -0.1) paintAt(pdAddLat[i], pdAddLong[i], pfAddDpt[i]);
    // The active log comes last so that it wins over added points in shared cells; unlike them, it
    // is not filtered by depth.
    for (S32 i = 0; i < s32ActiveLogIndex; i++)
        if (inWindow(pdActiveLogLat[i], pdActiveLogLong[i]))
            paintAt(pdActiveLogLat[i], pdActiveLogLong[i], pfActiveLogDpt[i]);
    memcpy(QZShmGrid.s16UpdateRangeLast, r, sizeof g.s16M2MRange);
    memcpy(QZShmGrid.s16UpdateRangeTotalInTile, r, sizeof g.s16M2MRange);
}

// Adds only the newest sample to the current buffer, without flipping or clearing, so the range
// kept in s16M2MRange since the last full draw goes on growing.
void U_MAPGENERATOR_vDrawLatestRawData(double* pdActiveLogLat, double* pdActiveLogLong, float* pfActiveLogDpt,
                                       S32 s32ActiveLogIndex) {
    MapGenerator_Struct& g = MapGenerator;
    if (s32ActiveLogIndex < 1) return;
    const S32 i = s32ActiveLogIndex - 1;
    const double mLong = kMetresPerDegree * cosCentre();
    const double fx = 507.5 + (pdActiveLogLong[i] - g.dMapCenterLong) * mLong;
    const double fy = 507.5 + (g.dMapCenterLat - pdActiveLogLat[i]) * kMetresPerDegree;
    // Range test before the conversion: a position far away must not wrap into the map.
    if (!(fx >= 2 && fx < 1013 && fy >= 2 && fy < 1013)) return;
    const S32 x = (S32)fx, y = (S32)fy;
    log_me("[%d]%s: shm raw data incremental ud, new data is in bounds\n", __LINE__, __func__);
    GridLock lock;
    g.u32SequenceNo += 1;
    publishHeader();
    QZShmGrid.bValid = TRUE;
    QZShmGrid.bSurfaceIsRawData = TRUE;
    widen(x, y);
    S16* last = QZShmGrid.s16UpdateRangeLast;
    last[0] = (S16)(x - 1), last[1] = (S16)(x + 2), last[2] = (S16)(y - 1), last[3] = (S16)(y + 2);
    memcpy(QZShmGrid.s16UpdateRangeTotalInTile, g.s16M2MRange, sizeof g.s16M2MRange);
    paint(x, y, pfActiveLogDpt[i]);
}

BOOLEAN U_MAPGENERATOR_bSetLUPos(double dLat, double dLong) {
    MapGenerator_Struct& g = MapGenerator;
    const S32 half = (g.s16MapSize - 1) / 2;
    // The 10000.5 keeps the value positive near the map, so truncation rounds to the nearest step:
    // -2.7 gives 9997.8, then 9997, then -3.
    const double dy = 10000.5 + g.ddLat2dm * 0.1 * (dLat - g.dMapCenterLat);
    const double dx = 10000.5 + g.ddLong2dm * 0.1 * (dLong - g.dMapCenterLong);
    // Beyond twice the map the delta is refused as it stands, without converting a huge value.
    g.s32LUDeltaY = fabs(dy - 10000) < 20000 ? (S32)dy - 10000 : (dy > 10000 ? 20000 : -20000);
    if (abs(g.s32LUDeltaY) > half) return FALSE;
    g.s32LUDeltaX = fabs(dx - 10000) < 20000 ? (S32)dx - 10000 : (dx > 10000 ? 20000 : -20000);
    if (abs(g.s32LUDeltaX) > half) return FALSE;
    // The stored position is rebuilt from the whole steps, so it is snapped to them rather than
    // equal to the input. After a refusal the previous position stays.
    g.dLULat = g.dMapCenterLat + g.s32LUDeltaY * 10 / g.ddLat2dm;
    g.dLULong = g.dMapCenterLong + g.s32LUDeltaX * 10 / g.ddLong2dm;
    return TRUE;
}

void U_MAPGENERATOR_vInvalidateBTLayer(void) {
    GridLock lock;
    QZShmGrid.bValidBT = FALSE;
}

void U_MAPGENERATOR_vInvalidateQZLayer(void) {
    GridLock lock;
    QZShmGrid.bValid = FALSE;
    // Moves the shared number only; the next publishHeader replaces it with MapGenerator's own
    // count.
    QZShmGrid.u32SequencyNo += 10;
}

BOOLEAN U_MAPGENERATOR_bSetZqlUpdated(void) {
    H_DATABASE_bUpdateValueBoolean(FCC("CACD"), TRUE, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CALL"), TRUE, P_NORMAL);
    // The result is constant and does not reflect the outcome of the two writes.
    return TRUE;
}
