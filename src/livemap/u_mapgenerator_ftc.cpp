// Follow-the-contour: the search for the contour nearest the cursor and the trace of its two chains.
// The trace map is the grid's non-current depth buffer; it is written under mutex 107 because the
// gridder's next fresh surface switches to that buffer.

#include "livemap/u_mapgenerator_ftc.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "livemap/u_mapgenerator.h"
#include "livemap/u_mapgenerator_internal.h"
#include "runtime/l_log.h"

// Finds a contour cell near a cursor, marks the cells of that contour on the spare depth buffer
// and walks the marks into two chains. A search stores the hit cell, a band or hardness value and
// the trace mode in MapGenerator_FTCData; the trace reads them back, so it needs a successful
// search first. The trace then swaps the chains if the gradient asks for it, saves the map centre
// and writes a thinned preview of both chains to QZShmFTCResult.
MapGenerator_FTCData_Struct MapGenerator_FTCData;
QZShmFTCResult_Struct QZShmFTCResult;

namespace ftc_trace {

constexpr S32 kSize = QZSHMGRID_SIZE;
// One cell fewer than the arrays hold: a closed or merged chain holds the hit cell twice.
constexpr S32 kMaxMarked = FTC_MAX_CELLS - 1;

// Rings of radius 3, 4 and 5: from (-r, 0) down the west side, east along the south, up the east
// side, west along the north and down again to (-r, -1).
struct Ring {
    S8 x[40], y[40];
    S32 n;
};
// The five runs give (r+1) + 2r + 2r + 2r + (r-1) = 8r cells, no corner twice. Radius 5 gives 40
// and just fills the arrays.
Ring makeRing(S32 r) {
    Ring g{};
    auto add = [&](S32 dx, S32 dy) { g.x[g.n] = (S8)dx, g.y[g.n] = (S8)dy, g.n++; };
    for (S32 dy = 0; dy <= r; dy++) add(-r, dy);
    for (S32 dx = -r + 1; dx <= r; dx++) add(dx, r);
    for (S32 dy = r - 1; dy >= -r; dy--) add(r, dy);
    for (S32 dx = r - 1; dx >= -r; dx--) add(dx, -r);
    for (S32 dy = -r + 1; dy <= -1; dy++) add(-r, dy);
    return g;
}
const Ring kRings[3] = {makeRing(3), makeRing(4), makeRing(5)};

// A cell index from a position; beyond the grid (or not a number) it is a value no test accepts.
S32 cellIndex(double v) {
    // NaN fails both comparisons, so the negated test catches it too. The check has to precede the
    // cast, which is undefined for a double that an S32 cannot hold.
    if (!(v > -100000.0 && v < 100000.0)) return -100000;
    return (S32)v;
}

// The map centre falls on cell 507; the extra half makes the later truncation round to the nearest
// cell. Y grows southward, hence the reversed latitude difference. A cursor 10.6 m east of the
// centre gives 518.1, cell 518.
void cursorCell(double dLat, double dLong, S32* pX, S32* pY) {
    const MapGenerator_Struct& g = MapGenerator;
    const double c = cos(g.dMapCenterLat * M_PI / 180.0);
    *pX = cellIndex(507.5 + (dLong - g.dMapCenterLong) * MAPGENERATOR_METRES_PER_DEGREE * c);
    *pY = cellIndex(507.5 + (g.dMapCenterLat - dLat) * MAPGENERATOR_METRES_PER_DEGREE);
}

// Both searches start alike: the cursor's cell, logged, and no trace mode until a hit.
void startSearch(double dLat, double dLong, S32* pX, S32* pY, const char* func) {
    cursorCell(dLat, dLong, pX, pY);
    log_me("[%d]%s: FTC cursor, index on main grid: %d, %d\n", __LINE__, func, (int)*pX, (int)*pY);
    MapGenerator_FTCData.s32ActiveTraceMode = 0;
}

bool inExtent(S32 x, S32 y) {
    const S16* r = MapGenerator.s16M2MRange;
    return x >= r[0] && x < r[1] && y >= r[2] && y < r[3];
}

bool inner(S32 x, S32 y) {
    return x >= 1 && x <= 1022 && y >= 1 && y <= 1022;
}

// The choice follows s32CurrentArray at the moment of the call, so callers take the grid lock
// first and hold it while they use the pointer.
S16 (*currentDepth())[kSize] {
    return QZShmGrid.s32CurrentArray == 0 ? QZShmGrid.s16Depth0 : QZShmGrid.s16Depth1;
}
S16 (*currentBT())[kSize] {
    return QZShmGrid.s32CurrentArray == 0 ? QZShmGrid.s16BT0 : QZShmGrid.s16BT1;
}
S16 (*traceMap())[kSize] {
    return QZShmGrid.s32CurrentArray == 0 ? QZShmGrid.s16Depth1 : QZShmGrid.s16Depth0;
}

// Contour bands of depth cells: (depth + offset) / interval, both scaled to 1/80 m.
struct Bands {
    double off80, int80;
    Bands(double dInterval, float fOffset) : off80(80.0 * (double)fOffset), int80(80.0 * dInterval) {}
    // With a 1 m interval and no offset, int80 is 80 and a cell of 200 gives 2.5, so band 2. An
    // offset of 0.5 m adds 40 and moves it to band 3.
    double of(S16 v) const { return trunc((v + off80) / int80); }
    // The value -1 needs its own test, because an offset of 0.5 m would lift it to 39.
    bool wet(S16 v) const { return v != -1 && v + off80 > 0; }
};

// Must pass before Bands::of is used, where a zero interval would yield infinity or NaN.
bool usableInterval(double d) {
    return isfinite(d) && d != 0.0;
}

// ---- Chains.

struct Step {
    S32 dx, dy;
};
// E, S, W, N, NE, SE, SW, NW.
const Step kGeneral[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
// The hit cell's ring cells the start of chain A may take, in order.
const Step kStartRing[4] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
// Clockwise from NE.
const Step kClockwise[8] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};

// A view on one chain's arrays and counter in the shared state; it owns nothing. lastX and lastY
// need at least one cell, or they would read index -1.
class Chain {
public:
    Chain(S32* x, S32* y, S32* n) : m_x(x), m_y(y), m_n(n) {}
    S32 count() const { return *m_n; }
    S32 lastX() const { return m_x[*m_n - 1]; }
    S32 lastY() const { return m_y[*m_n - 1]; }
    bool append(S32 x, S32 y) {
        if (*m_n >= FTC_MAX_CELLS) return false;
        m_x[*m_n] = x, m_y[*m_n] = y, (*m_n)++;
        return true;
    }
    S32 *m_x, *m_y, *m_n;
};

bool marked(S16 (*t)[kSize], S32 x, S32 y) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize && t[x][y] == 1;
}

// The mark is cleared after the append has worked, and clearing it keeps a walk from taking the
// cell again. The indices are not tested here, so marked must have accepted them first.
bool take(S16 (*t)[kSize], Chain& c, S32 x, S32 y) {
    if (!c.append(x, y)) return false;
    t[x][y] = -1;
    return true;
}

// The general steps from the chain's last cell until no neighbour is marked.
void extend(S16 (*t)[kSize], Chain& c) {
    // Each further round needs a mark removed, so the loop ends. Straight neighbours come before
    // diagonal ones: with east and south-east both marked, east is taken first. A full chain ends
    // the walk as well.
    for (;;) {
        const S32 x = c.lastX(), y = c.lastY();
        bool found = false;
        for (const Step& s : kGeneral)
            if (marked(t, x + s.dx, y + s.dy)) {
                found = take(t, c, x + s.dx, y + s.dy);
                break;
            }
        if (!found) return;
    }
}

// Chain A leaves the hit cell through its eastern and southern ring cells only, so that chain B
// gets the other way round; it follows general steps once it is two cells from the hit.
void startChainA(S16 (*t)[kSize], Chain& a, S32 hx, S32 hy) {
    S32 ring = -1;
    for (S32 k = 0; k < 4 && ring < 0; k++)
        if (marked(t, hx + kStartRing[k].dx, hy + kStartRing[k].dy) &&
            take(t, a, hx + kStartRing[k].dx, hy + kStartRing[k].dy))
            ring = k;
    if (ring < 0) return;
    for (;;) {
        bool took = false;
        // Ring cells that follow one another, E to SE to S to SW, are taken before the chain steps
        // outward; left behind, they could draw chain B to this side.
        if (ring < 3) {
            const Step& s = kStartRing[ring + 1];
            if (marked(t, hx + s.dx, hy + s.dy) && take(t, a, hx + s.dx, hy + s.dy)) {
                ring++;
                continue;
            }
        }
        const S32 x = a.lastX(), y = a.lastY();
        for (const Step& s : kClockwise) {
            // The candidate must lie two cells from the hit, either south of it or straight east.
            // From the eastern ring cell (1, 0), the step NE leads to (2, -1) and is refused,
            // while the step E leads to (2, 0) and is allowed.
            const S32 dx = x + s.dx - hx, dy = y + s.dy - hy;
            if (std::max(abs(dx), abs(dy)) != 2 || !(dy > 0 || (dy == 0 && dx > 0))) continue;
            if (marked(t, x + s.dx, y + s.dy)) {
                took = take(t, a, x + s.dx, y + s.dy);
                break;
            }
        }
        if (!took) return;
        // The limits end here, so the walk may come round a closed contour to the hit cell itself,
        // whose mark is still set.
        extend(t, a);
        return;
    }
}

void reverseInto(const S32* x, const S32* y, S32 n, S32* rx, S32* ry) {
    for (S32 k = 0; k < n; k++) rx[k] = x[n - 1 - k], ry[k] = y[n - 1 - k];
}

// Both chains then cover the loop in opposite directions. Chain B's old cells are overwritten, so
// a merge must copy them into chain A beforehand.
void closeLoop() {
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    reverseInto(f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index, f.s32IndX_B, f.s32IndY_B);
    f.s32Ind_B_Index = f.s32Ind_A_Index;
    f.bFTCIsLoop = TRUE;
}

// ---- Preview: every 7th cell from the hit cell to the far end, or halfway round a loop.
S32 preview(const S32* x, const S32* y, S32 n, bool loop, double* lat, double* lon) {
    if (n <= 10) return 0;
    const S32 far = loop ? n / 2 : n - 1;
    const S32 L = loop ? n / 2 - 1 : n - 1;
    const S32 D = L / 7;
    // An open chain of 100 cells has D = 14: cells 0 to 98 make 15 points and cell 99 is added
    // below. A loop of 100 has far = 50 and D = 7: cells 0 to 49, then 50.
    const S32 count = std::min(D + 1, 60);
    S32 k = 0;
    for (; k < count; k++) MAPGENERATOR_vFTCCellToPosition(x[7 * k], y[7 * k], &lat[k], &lon[k]);
    // With D below 59 at most 59 points are written so far, so the extra one keeps the total
    // within 60.
    if (D < 59 && 7 * D < far) {
        const S32 i = std::min(7 * count, far);
        MAPGENERATOR_vFTCCellToPosition(x[i], y[i], &lat[k], &lon[k]);
        k++;
    }
    return k;
}

// ---- Orientation: the sign of the value's gradient across chain A at the hit cell.
void orient(bool depth) {
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    const S32 nA = f.s32Ind_A_Index, nB = f.s32Ind_B_Index;
    double tX, tY;
    // In all three cases the vector points the way chain A leaves the hit cell: across the hit,
    // along chain B toward the hit if chain A is short, or along chain A.
    if (nA >= 9 && nB >= 9) {
        tX = f.s32IndX_A[3] - f.s32IndX_B[3];
        tY = f.s32IndY_A[3] - f.s32IndY_B[3];
    } else if (nA < 9) {
        // A short chain B has no sixth cell: its last one stands in.
        const S32 k = nB >= 6 ? 5 : std::max(nB - 1, 0);
        tX = f.s32IndX_B[0] - f.s32IndX_B[k];
        tY = f.s32IndY_B[0] - f.s32IndY_B[k];
    } else {
        tX = f.s32IndX_A[5] - f.s32IndX_A[0];
        tY = f.s32IndY_A[5] - f.s32IndY_A[0];
    }
    const double len = sqrt(tX * tX + tY * tY);
    double nX = 0, nY = 0;
    // Y grows southward, so this is a right turn: a chain running east (1, 0) gets the normal (0,
    // 1), south. Positive i thus samples the right of chain A.
    if (len > 0) nX = -tY / len, nY = tX / len;
    log_me("[%d]%s: FTC, grdient, ddx: %f, ddy: %f, s32dx1: %d, s32dy1: %d\n", __LINE__, __func__, nX, nY,
           (int)-tY, (int)tX);
    S16(*v)[kSize] = depth ? currentDepth() : currentBT();
    const S32 hx = f.s32HitX, hy = f.s32HitY;
    // Least-squares slope of a line through the hit cell's value. Values rising by 2 per cell give
    // s1 = 220 and s2 = 110, so 2. Skipped samples enter neither sum; with none left the gradient
    // is 0 and the chains stay.
    double s1 = 0, s2 = 0;
    if (len > 0)
        for (S32 i = -5; i <= 5; i++) {
            if (i == 0) continue;
            const S32 x = (S32)(hx + 0.5 + i * nX), y = (S32)(hy + 0.5 + i * nY);
            if (x < 0 || x > 1014 || y < 0 || y > 1014 || v[x][y] < 0) continue;
            s2 += i * i;
            s1 += i * (double)(v[x][y] - v[hx][hy]);
        }
    const double dGrad = s2 > 0 ? s1 / s2 : 0.0;
    f.s32FTCDirection = dGrad < 0 ? -1 : 1;
    log_me("[%d]%s: FTC, s32FTCDirection: %d, dGrad: %f\n", __LINE__, __func__, (int)f.s32FTCDirection,
           dGrad);
    // Right and left change places along the opposite chain, so exchanging A and B brings the
    // higher values to the right of A. The direction is 1 afterwards.
    if (f.s32FTCDirection == -1) {
        log_me("[%d]%s: FTC, gradient negative, flipping buffer!\n", __LINE__, __func__);
        for (S32 k = 0; k < FTC_MAX_CELLS; k++) {
            std::swap(f.s32IndX_A[k], f.s32IndX_B[k]);
            std::swap(f.s32IndY_A[k], f.s32IndY_B[k]);
        }
        std::swap(f.s32Ind_A_Index, f.s32Ind_B_Index);
        f.s32FTCDirection = 1;
    }
}

}  // namespace ftc_trace

// The inverse of cursorCell, but measured from the centre saved by the trace, so chains keep their
// place when the live centre moves. A Y of 517 is 10 m south of it.
void MAPGENERATOR_vFTCCellToPosition(double dX, double dY, double* pdLat, double* pdLong) {
    using namespace ftc_trace;
    const MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    // The metres of a degree of longitude change only with the saved centre: a route's points
    // share one cosine.
    static thread_local double s_dLat = NAN, s_dMetresPerLong = 0;
    if (!(f.dFTCRefLat == s_dLat)) {
        s_dLat = f.dFTCRefLat;
        s_dMetresPerLong = MAPGENERATOR_METRES_PER_DEGREE * cos(f.dFTCRefLat * M_PI / 180.0);
    }
    *pdLat = f.dFTCRefLat + (507 - dY) * MAPGENERATOR_DEGREES_PER_METRE;
    *pdLong = f.dFTCRefLong + (dX - 507) / s_dMetresPerLong;
}

S32 U_MAPGENERATOR_s32GetActiveTraceMode(void) {
    using namespace ftc_trace;
    return MapGenerator_FTCData.s32ActiveTraceMode;
}

// The tile offsets around the cursor are tried first, then the rings outward, and the first cell
// that qualifies is kept. The mode is cleared before a test can fail, so a refused search leaves
// no old mode.
BOOLEAN U_MAPGENERATOR_bHasCloseContour(double dLat, double dLong, double dContourIntervals,
                                        float fDptOffset) {
    using namespace ftc_trace;
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    S32 cx, cy;
    startSearch(dLat, dLong, &cx, &cy, __func__);
    if (!usableInterval(dContourIntervals)) return FALSE;
    MAPGENERATOR_GridLock lock;
    if (!inExtent(cx, cy) || !QZShmGrid.bValid) return FALSE;
    const Bands b(dContourIntervals, fDptOffset);
    S16(*d)[kSize] = currentDepth();
    // The contour is represented by its shallow side. With a 1 m interval and no offset, a cell of
    // 150 (band 1) beside one of 170 (band 2) qualifies. The trace marks cells by the same
    // comparison, given the same interval and offset.
    auto qualifies = [&](S32 x, S32 y) {
        if (!inner(x, y) || !b.wet(d[x][y])) return false;
        const double r = b.of(d[x][y]);
        return r < b.of(d[x - 1][y]) || r < b.of(d[x + 1][y]) || r < b.of(d[x][y - 1]) ||
               r < b.of(d[x][y + 1]);
    };
    const MapGenerator_Struct& g = MapGenerator;
    S32 hx = 0, hy = 0;
    bool hit = false;
    for (S32 i = 0; i < 25 && !hit; i++)
        if (qualifies(cx + g.s8TileSeqX[i], cy + g.s8TileSeqY[i]))
            hx = cx + g.s8TileSeqX[i], hy = cy + g.s8TileSeqY[i], hit = true;
    for (const Ring& r : kRings)
        for (S32 i = 0; i < r.n && !hit; i++)
            if (qualifies(cx + r.x[i], cy + r.y[i])) hx = cx + r.x[i], hy = cy + r.y[i], hit = true;
    // A band beyond the multiplier's range comes only from an interval too small to draw.
    const double band = hit ? b.of(d[hx][hy]) : 0;
    if (!hit || !(band >= -2147483647.0 && band <= 2147483647.0)) {
        log_me("FTC no close contour found in 5x5 patch\n");
        return FALSE;
    }
    f.s32HitX = hx, f.s32HitY = hy;
    f.s32FTCContourMultiplier = (S32)band;
    f.s32ActiveTraceMode = QZ_FOLLOW_CONTOUR_TRACEMODE_2D;
    log_me("FTC closest contour, index on main grid: %d, %d, depth: %f\n", (int)hx, (int)hy,
           (d[hx][hy] + b.off80) * 0.0125);
    return TRUE;
}

// The cursor's own cell is the hit, and its hardness the value to trace. At or above the display
// minimum it passes at once; below, a harder cell than the minimum must be near. With a minimum of
// 50, a cell of 40 needs a neighbour of 51; 50 is not enough.
BOOLEAN U_MAPGENERATOR_bHasBTContour(double dLat, double dLong, S32 s32BTDisplayMinRange) {
    using namespace ftc_trace;
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    S32 cx, cy;
    startSearch(dLat, dLong, &cx, &cy, __func__);
    MAPGENERATOR_GridLock lock;
    if (!inExtent(cx, cy) || !QZShmGrid.bValidBT || cx < 0 || cx >= kSize || cy < 0 || cy >= kSize)
        return FALSE;
    S16(*bt)[kSize] = currentBT();
    const S16 h = bt[cx][cy];
    if (h < 0) return FALSE;
    if (h < s32BTDisplayMinRange) {
        const MapGenerator_Struct& g = MapGenerator;
        bool harder = false;
        for (S32 i = 0; i < 25 && !harder; i++) {
            const S32 x = cx + g.s8TileSeqX[i], y = cy + g.s8TileSeqY[i];
            harder = inner(x, y) && bt[x][y] > s32BTDisplayMinRange;
        }
        if (!harder) {
            log_me("FTC no BT contour found \n");
            return FALSE;
        }
    }
    f.s32HitX = cx, f.s32HitY = cy;
    f.s32FTCContourMultiplier = h;
    f.s32ActiveTraceMode = QZ_FOLLOW_CONTOUR_TRACEMODE_BT;
    log_me("FTC BT contour, index on main grid: %d, %d, BT: %d \n", (int)cx, (int)cy, (int)h);
    return TRUE;
}

S32 U_MAPGENERATOR_s32ExtractFTCContour(void) {
    using namespace ftc_trace;
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    S16(*t)[kSize] = traceMap();
    const S32 hx = f.s32HitX, hy = f.s32HitY;
    f.bFTCIsLoop = FALSE;
    f.s32Ind_A_Index = f.s32Ind_B_Index = 0;
    Chain a(f.s32IndX_A, f.s32IndY_A, &f.s32Ind_A_Index);
    Chain b(f.s32IndX_B, f.s32IndY_B, &f.s32Ind_B_Index);
    // Appended without clearing its mark, so that a chain A running round a closed contour can
    // take the hit cell again; the missing mark then tells the loop below.
    a.append(hx, hy);
    startChainA(t, a, hx, hy);
    if (!marked(t, hx, hy)) {
        log_me("[%d]%s: FTC, contour is closed\n", __LINE__, __func__);
        closeLoop();
        return a.count();
    }
    take(t, b, hx, hy);
    extend(t, b);
    // Chain A found no start among its four ring cells and now gets what chain B has left.
    if (a.count() == 1) extend(t, a);
    // Ends at (100, 200) and (102, 199) differ by 2 and 1 and are joined. Chain B is appended from
    // its far end back to the hit cell, so chain A makes the full round.
    if (abs(a.lastX() - b.lastX()) <= 2 && abs(a.lastY() - b.lastY()) <= 2) {
        log_me("[%d]%s: FTC A, B endpoints are close, merging\n", __LINE__, __func__);
        for (S32 k = b.count() - 1; k >= 0; k--) a.append(b.m_x[k], b.m_y[k]);
        closeLoop();
    }
    return a.count();
}

BOOLEAN U_MAPGENERATOR_bTraceFTCContour(double dContourIntervals, float fDptOffset) {
    using namespace ftc_trace;
    MapGenerator_FTCData_Struct& f = MapGenerator_FTCData;
    const bool depth = f.s32ActiveTraceMode == QZ_FOLLOW_CONTOUR_TRACEMODE_2D;
    if (depth && !usableInterval(dContourIntervals)) return FALSE;
    MAPGENERATOR_GridLock lock;
    S16(*t)[kSize] = traceMap();
    // Bytes of 0xFF make each S16 -1, which is unmarked. Without this, old depth values of 1 would
    // pass as marks.
    memset(t, 0xFF, sizeof(S16) * kSize * kSize);
    const S16* range = MapGenerator.s16M2MRange;
    const S32 r = f.s32FTCContourMultiplier;
    S32 count = 0;
    if (depth) {
        // Each cell value's class, banded once: 1 a wet cell of the hit's band, 2 a deeper band.
        static U8 s_Class[65536];
        const Bands b(dContourIntervals, fDptOffset);
        for (S32 v = -32768; v <= 32767; v++) {
            const double band = b.of((S16)v);
            s_Class[(U16)v] = b.wet((S16)v) && band == r ? 1 : band > r ? 2 : 0;
        }
        auto cls = [](S16 v) { return s_Class[(U16)v]; };
        S16(*d)[kSize] = currentDepth();
        for (S32 x = std::max<S32>(1, range[0]); x <= 1022; x++)
            for (S32 y = std::max<S32>(1, range[2]); y <= 1022; y++) {
                if (cls(d[x][y]) != 1) continue;
                if (cls(d[x - 1][y]) == 2 || cls(d[x + 1][y]) == 2 || cls(d[x][y - 1]) == 2 ||
                    cls(d[x][y + 1]) == 2)
                    t[x][y] = 1, count++;
            }
    } else {
        S16(*h)[kSize] = currentBT();
        for (S32 x = std::max<S32>(1, range[0]); x <= 1022; x++)
            for (S32 y = std::max<S32>(1, range[2]); y <= 1022; y++) {
                const S16 v = h[x][y];
                // Unlike the depth case, a value need not lie in one band. With r = 35, a 30
                // beside a 36 is marked, and the 36 is not.
                if (v == -1 || v > r) continue;
                if (h[x - 1][y] > r || h[x + 1][y] > r || h[x][y - 1] > r || h[x][y + 1] > r)
                    t[x][y] = 1, count++;
            }
    }
    // Refusing before the extraction keeps the chains within their arrays, even when one chain
    // takes all marked cells.
    if (count > kMaxMarked) {
        log_me("[%d]%s: exiting FTC tracing, too many pixels...\n", __LINE__, __func__);
        return FALSE;
    }
    U_MAPGENERATOR_s32ExtractFTCContour();
    log_me("[%d]%s: FTC, pointsA: %d, points B: %d\n", __LINE__, __func__, (int)f.s32Ind_A_Index,
           (int)f.s32Ind_B_Index);
    S32 minX = f.s32HitX, maxX = minX, minY = f.s32HitY, maxY = minY;
    auto cover = [&](const S32* x, const S32* y, S32 n) {
        for (S32 k = 0; k < n; k++) {
            minX = std::min(minX, x[k]), maxX = std::max(maxX, x[k]);
            minY = std::min(minY, y[k]), maxY = std::max(maxY, y[k]);
        }
    };
    cover(f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index);
    cover(f.s32IndX_B, f.s32IndY_B, f.s32Ind_B_Index);
    log_me("[%d]%s: FTC, contour coverage X: %d, Y: %d\n", __LINE__, __func__, (int)(maxX - minX),
           (int)(maxY - minY));
    // Both spans must be small to refuse: a straight run of 10 cells spans 9 and passes.
    if (maxX - minX <= 8 && maxY - minY <= 8) {
        log_me("[%d]%s: FTC, contour coverage too small!\n", __LINE__, __func__);
        f.bFTCDataValid = FALSE;
        log_me("[%d]%s: FTC done.\n", __LINE__, __func__);
        return FALSE;
    }
    QZShmFTCResult_Struct& q = QZShmFTCResult;
    f.bFTCDataValid = TRUE;
    q.dFTCRouteOffsetm = 0;
    q.bFTCRouteHasOffset = FALSE;
    // With r = 3 and a 1 m interval this is 3 * 0.0125 * 80 = 3 m; a hardness of 35 gives 3.5.
    f.dFTCContourDpt = depth ? r * 0.0125 * (dContourIntervals * 80) : r * 0.1;
    q.dFTCContourDeptm = f.dFTCContourDpt;
    // Runs before the previews because it may exchange the chains. The reference centre is stored
    // before them too, since they convert cells with it.
    orient(depth);
    f.dFTCRefLat = MapGenerator.dMapCenterLat;
    f.dFTCRefLong = MapGenerator.dMapCenterLong;
    f.s32FTCSideSelected = -1;
    q.s32FTCStatus = QZ_FOLLOW_CONTOUR_QUERY_RESULT;
    const bool loop = f.bFTCIsLoop;
    q.s32FTCPointsA = preview(f.s32IndX_A, f.s32IndY_A, f.s32Ind_A_Index, loop, q.dLatA, q.dLonA);
    q.s32FTCPointsB = preview(f.s32IndX_B, f.s32IndY_B, f.s32Ind_B_Index, loop, q.dLatB, q.dLonB);
    q.s32FTCPointsHL = 0;
    log_me("point find %d, %d\n", (int)f.s32Ind_A_Index, (int)f.s32Ind_B_Index);
    log_me("[%d]%s: FTC shm updated, contour depth: %f, shmPointsA: %d, shmPointsB: %d\n", __LINE__, __func__,
           q.dFTCContourDeptm, (int)q.s32FTCPointsA, (int)q.s32FTCPointsB);
    log_me("[%d]%s: FTC done.\n", __LINE__, __func__);
    return TRUE;
}
