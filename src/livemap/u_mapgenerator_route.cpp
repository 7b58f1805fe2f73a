// Route geometry for follow-the-contour: smoothing with headings, the sideways offset, cutting the
// loops an offset makes in tight bends, and thinning by length and cross-track error. All in place
// on the caller's arrays.

#include <math.h>
#include <string.h>

#include <algorithm>

#include "livemap/u_mapgenerator_ftc.h"
#include "runtime/l_log.h"

namespace ftc_geometry {

constexpr double kA1 = 0.7, kB0 = 1 - kA1;
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;

// Removes points [from, to) of the list (and of the index list when there is one).
void erase(double* x, double* y, S32* idx, S32& n, S32 from, S32 to) {
    if (to <= from) return;
    const size_t tail = (size_t)(n - to);
    memmove(x + from, x + to, tail * sizeof *x);
    memmove(y + from, y + to, tail * sizeof *y);
    if (idx) memmove(idx + from, idx + to, tail * sizeof *idx);
    n -= to - from;
}

bool between(double v, double a, double b) {
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    return v > lo - 0.01 && v < hi + 0.01;
}

// Whether segment P[i]-P[i+1] meets segment P[j-1]-P[j]; the crossing in (xs, ys).
bool meets(const double* X, const double* Y, S32 i, S32 j, double* xs, double* ys) {
    const double den = (Y[j - 1] - Y[j]) * (X[i] - X[i + 1]) + (X[j] - X[j - 1]) * (Y[i] - Y[i + 1]);
    // Nearly parallel or very short segments.
    if (fabs(den) < 1.0) return false;
    const double a = X[i] * Y[i + 1] - X[i + 1] * Y[i];
    const double b = Y[j - 1] * X[j] - X[j - 1] * Y[j];
    *xs = ((X[j - 1] - X[j]) * a + b * (X[i] - X[i + 1])) / den;
    *ys = ((Y[j - 1] - Y[j]) * a + b * (Y[i] - Y[i + 1])) / den;
    return between(*xs, X[i], X[i + 1]) && between(*xs, X[j - 1], X[j]) && between(*ys, Y[i], Y[i + 1]) &&
           between(*ys, Y[j - 1], Y[j]);
}

// Segments by the grid squares their boxes (widened by the margin) touch. A crossing lies in
// both boxes, so only segments sharing a square can meet; every other pair is skipped without
// changing which segment the plain search (from the window's end down) finds first for each i,
// which is the latest segment meeting it. Made again after every cut.
class SegmentGrid {
public:
    SegmentGrid() {
        for (S32& h : m_head) h = -1;
    }
    // For every i from `from` on, the latest segment j in [i + 3, jmax(i)] meeting segment i in
    // far[i] (-1: none), jmax as the loop takes it for count n and window w at i = from. False
    // when the coordinates do not suit a grid.
    bool latestMeeting(const double* X, const double* Y, S32 n, S32 from, S64 w, S32* far) {
        for (S32 t = 0; t < m_touched; t++) m_head[m_squares[t]] = -1;
        m_touched = 0, m_used = 0;
        if (from > n - 2) return true;
        double x0 = X[from], x1 = X[from], y0 = Y[from], y1 = Y[from];
        for (S32 k = from; k < n; k++) {
            if (!(isfinite(X[k]) && isfinite(Y[k]))) return false;
            x0 = std::min(x0, X[k]), x1 = std::max(x1, X[k]), y0 = std::min(y0, Y[k]),
            y1 = std::max(y1, Y[k]);
        }
        if (!(x1 - x0 < 1e7 && y1 - y0 < 1e7)) return false;
        // The squares of a point widened by the margin. Any monotone map of coordinates to squares
        // keeps a crossing in a square both segments touch, and a segment's squares are those
        // between its ends' (a monotone map of the smaller end is the smaller of the maps).
        const double scale = 1 / std::max(kLeast, std::max(x1 - x0, y1 - y0) / (kSide - 1));
        const double ox = x0 - 1, oy = y0 - 1;
        auto at = [scale](double v) { return (S32)std::min(std::max(v * scale, 0.0), kSide - 1.0); };
        for (S32 k = from; k < n; k++) {
            m_c0[k] = at(X[k] - 0.01 - ox), m_c1[k] = at(X[k] + 0.01 - ox);
            m_r0[k] = at(Y[k] - 0.01 - oy), m_r1[k] = at(Y[k] + 0.01 - oy);
        }
        // Segment P[j-1]-P[j] under key j, the square lists latest first.
        for (S32 j = from + 1; j < n; j++) {
            const S32 c0 = std::min(m_c0[j - 1], m_c0[j]), c1 = std::max(m_c1[j - 1], m_c1[j]);
            const S32 r0 = std::min(m_r0[j - 1], m_r0[j]), r1 = std::max(m_r1[j - 1], m_r1[j]);
            if (m_used + (c1 - c0 + 1) * (r1 - r0 + 1) > kEntries) return false;
            for (S32 c = c0; c <= c1; c++)
                for (S32 r = r0; r <= r1; r++) {
                    const S32 q = c * kSide + r;
                    if (m_head[q] < 0) m_squares[m_touched++] = q, m_low[q] = j;
                    m_seg[m_used] = j;
                    m_next[m_used] = m_head[q];
                    m_head[q] = m_used++;
                }
        }
        for (S32 i = from; i < n - 1; i++) far[i] = -1;
        double xs, ys;
        for (S32 t = 0; t < m_touched; t++) {
            const S32 q = m_squares[t], first = m_head[q];
            // Segment i is key i + 1 and meets keys from i + 3 on: a square whose keys lie closer
            // together holds no pair.
            if (m_seg[first] - m_low[q] < 2) continue;
            for (S32 e = first; e >= 0; e = m_next[e]) {
                const S32 i = m_seg[e] - 1;
                const S64 wi = w + (i - from);
                const S32 jmax = n > wi ? (S32)wi : n - 1;
                for (S32 f = first; f >= 0; f = m_next[f]) {
                    const S32 j = m_seg[f];
                    if (j < i + 3 || j <= far[i]) break;
                    if (j <= jmax && meets(X, Y, i, j, &xs, &ys)) {
                        far[i] = j;
                        break;
                    }
                }
            }
        }
        return true;
    }

private:
    static constexpr S32 kSide = 128;
    static constexpr double kLeast = 2;  // metres: a square holds a few cells of a contour
    static constexpr S32 kEntries = 16 * FTC_MAX_CELLS;
    S32 m_head[kSide * kSide], m_low[kSide * kSide];
    S32 m_squares[kSide * kSide];
    S32 m_touched = 0;
    S32 m_c0[FTC_MAX_CELLS], m_c1[FTC_MAX_CELLS], m_r0[FTC_MAX_CELLS], m_r1[FTC_MAX_CELLS];
    S32 m_seg[kEntries], m_next[kEntries];
    S32 m_used = 0;
};

SegmentGrid s_Grid;
S32 s_Farthest[FTC_MAX_CELLS];

void cut(double* X, double* Y, S32* idx, S32& n, S32 i, S32 j, double xs, double ys, const char* func) {
    log_me("[%d]%s: Loop, i: %d, j: %d\n", __LINE__, func, (int)i, (int)j);
    X[i + 1] = xs, Y[i + 1] = ys;
    erase(X, Y, idx, n, i + 2, j);
}

void removeLoops(double* X, double* Y, S32* idx, S32* pn, S32 s32MaxDeLoopRange, const char* func) {
    S32 n = *pn;
    log_me("[%d]%s: s32Data in: %d\n", __LINE__, func, (int)n);
    if (n <= 4) return;
    S64 w = s32MaxDeLoopRange;
    bool indexed = s_Grid.latestMeeting(X, Y, n, 0, w, s_Farthest);
    for (S32 i = 0; i == 0 || i <= n - 4; i++, w++) {
        const S32 jmax = n > w ? (S32)w : n - 1;
        if (jmax < i + 3) continue;
        double xs, ys;
        if (indexed) {
            const S32 j = s_Farthest[i];
            if (j >= 0 && meets(X, Y, i, j, &xs, &ys)) {
                cut(X, Y, idx, n, i, j, xs, ys, func);
                indexed = s_Grid.latestMeeting(X, Y, n, i + 1, w + 1, s_Farthest);
            }
        } else {
            for (S32 j = jmax; j >= i + 3; j--)
                if (meets(X, Y, i, j, &xs, &ys)) {
                    cut(X, Y, idx, n, i, j, xs, ys, func);
                    break;
                }
        }
    }
    *pn = n;
    log_me("[%d]%s: Loop, s32Data out: %d\n", __LINE__, func, (int)n);
}

// |trunc(e)| > E, with E below 2^52, is |e| >= T for the whole number T = floor(E) + 1 (negative
// E included; a NaN fails on neither side). Larger or NaN errors keep the comparison as written.
bool wholeLimit(double E, double* T) {
    if (!(fabs(E) < 4503599627370496.0)) return false;
    *T = floor(E) + 1;
    return true;
}

// The distance of P[j] from the candidate P[last]->P[k] of length ds, and whether it is too far.
// A candidate of no length (the ends of a closed list) measures from its start.
inline double crossTrack(const double* X, const double* Y, S32 last, S32 j, double dx, double dy, double ds) {
    const double ex = X[j] - X[last], ey = Y[j] - Y[last];
    return ds > 0 ? (dx * ey - dy * ex) / ds : sqrt(ex * ex + ey * ey);
}
inline bool offLine(const double* X, const double* Y, S32 last, S32 j, double dx, double dy, double ds,
                    double T) {
    return fabs(crossTrack(X, Y, last, j, dx, dy, ds)) >= T;
}
inline bool offLineAsWritten(const double* X, const double* Y, S32 last, S32 j, double dx, double dy,
                             double ds, double E) {
    return fabs(trunc(crossTrack(X, Y, last, j, dx, dy, ds))) > E;
}

// Every point between last and k measured. The distance e = num / ds rounds to T or more exactly
// when num / ds does not lie below T by more than rounding, so a |num| well below T * ds passes
// without dividing; only points near or over the limit, and all points of lists whose numbers
// might not be finite, are divided.
bool anyOffLine(const double* X, const double* Y, S32 last, S32 k, double dx, double dy, double ds, double T,
                bool moderate) {
    const double below = moderate && ds > 0 ? T * ds * (1 - 0x1p-20) : -1;
    const double x0 = X[last], y0 = Y[last];
    for (S32 j = last + 1; j < k; j++) {
        if (fabs(dx * (Y[j] - y0) - dy * (X[j] - x0)) < below) continue;
        if (offLine(X, Y, last, j, dx, dy, ds, T)) return true;
    }
    return false;
}

// Coordinates whose differences and products stay finite and whose rounding stays far inside the
// margin above.
bool moderateList(const double* X, const double* Y, S32 n) {
    for (S32 k = 0; k < n; k++)
        if (!(fabs(X[k]) < 1e6 && fabs(Y[k]) < 1e6)) return false;
    return true;
}

// Deleted points are never looked at again, so the kept ones are copied forward in one pass
// instead of moving the tail down at every deletion.
void decimate(double* X, double* Y, S32* idx, S32* pn, double dMaxDist, double dMaxXTrackError,
              const char* func) {
    const S32 n = *pn;
    log_me("[%d]%s: s32Data in: %d\n", __LINE__, func, (int)n);
    if (n <= 4) return;
    double T = 0;
    const bool whole = wholeLimit(dMaxXTrackError, &T);
    const bool moderate = whole && moderateList(X, Y, n);
    S32 kept = 1;
    auto keep = [&](S32 k) {
        X[kept] = X[k], Y[kept] = Y[k];
        if (idx) idx[kept] = idx[k];
        kept++;
    };
    S32 last = 0, k = 2;
    bool closed = false;
    while (k < n) {
        const double dx = X[k] - X[last], dy = Y[k] - Y[last];
        const double ds = sqrt(dx * dx + dy * dy);
        bool fail = ds > dMaxDist;
        if (!fail && whole)
            fail = anyOffLine(X, Y, last, k, dx, dy, ds, T, moderate);
        else if (!fail)
            for (S32 j = last + 1; j < k && !fail; j++)
                fail = offLineAsWritten(X, Y, last, j, dx, dy, ds, dMaxXTrackError);
        if (fail) {
            // The point before the candidate stays and starts the next one.
            last = k - 1;
            keep(last);
            k = last + 2;
        } else if (k == n - 1) {
            keep(k);
            closed = true;
            break;
        } else {
            k++;
        }
    }
    if (!closed)
        for (S32 j = last + 1; j < n; j++) keep(j);
    *pn = kept;
    log_me("[%d]%s: s32Data out: %d\n", __LINE__, func, (int)kept);
}

double heading(double H, double G) {
    if (H == 0) return G > 0 ? 90 : 270;
    const double J = atan(fabs(G / H)) * kDegPerRad;
    if (H > 0) return G > 0 ? J : 360 - J;
    return G > 0 ? 180 - J : 180 + J;
}

}  // namespace ftc_geometry

void U_MAPGENERATOR_vSmoothAndGetHeading(double* pdIndX, double* pdIndY, double* pdHeading, S32 s32Data) {
    using namespace ftc_geometry;
    const S32 n = s32Data;
    if (n < 3) return;
    const bool loop = MapGenerator_FTCData.bFTCIsLoop;
    // X and Y side by side: each filter is one long chain of dependent steps, two run at once.
    double* px = pdIndX;
    double* py = pdIndY;
    double sx = loop ? px[n - 2] : 3 * px[0] - 2 * px[1];
    double sy = loop ? py[n - 2] : 3 * py[0] - 2 * py[1];
    const double fx = loop ? px[1] : 3 * px[n - 1] - 2 * px[n - 2];
    const double fy = loop ? py[1] : 3 * py[n - 1] - 2 * py[n - 2];
    for (S32 i = 0; i < n; i++) {
        px[i] = sx = kB0 * px[i] + kA1 * sx;
        py[i] = sy = kB0 * py[i] + kA1 * sy;
    }
    sx = kB0 * fx + kA1 * sx;
    sy = kB0 * fy + kA1 * sy;
    for (S32 i = n - 1; i >= 0; i--) {
        px[i] = sx = kB0 * px[i] + kA1 * sx;
        py[i] = sy = kB0 * py[i] + kA1 * sy;
    }
    const double* X = pdIndX;
    const double* Y = pdIndY;
    for (S32 i = 0; i < n; i++) {
        S32 a, b;
        if (i == 0)
            a = 1, b = loop ? n - 1 : 0;
        else if (i == n - 1)
            a = loop ? 0 : n - 1, b = loop ? n - 2 : n - 3;
        else
            a = i + 1, b = i - 1;
        pdHeading[i] = heading(X[a] - X[b], Y[a] - Y[b]);
    }
}

void U_MAPGENERATOR_vOffsetRoute(double* pdIndX, double* pdIndY, double* pdHeading, S32 s32Data,
                                 double dOffset) {
    using namespace ftc_geometry;
    for (S32 i = 0; i < s32Data; i++) {
        const double a = (pdHeading[i] + 90) * kRadPerDeg;
        pdIndX[i] += cos(a) * dOffset;
        pdIndY[i] += sin(a) * dOffset;
    }
}

void U_MAPGENERATOR_vRemoveLoops(double* pdIndX, double* pdIndY, S32* s32DataIn, S32 s32MaxDeLoopRange) {
    using namespace ftc_geometry;
    removeLoops(pdIndX, pdIndY, nullptr, s32DataIn, s32MaxDeLoopRange, __func__);
}

void U_MAPGENERATOR_vRemoveLoopsExt(double* pdIndX, double* pdIndY, S32* ps32InxIndex, S32* ps32DataIn,
                                    S32 s32MaxDeLoopRange) {
    using namespace ftc_geometry;
    removeLoops(pdIndX, pdIndY, ps32InxIndex, ps32DataIn, s32MaxDeLoopRange, __func__);
}

void U_MAPGENERATOR_vDecimateRoute(double* pdIndX, double* pdIndY, S32* ps32DataIn, double dMaxDist,
                                   double dMaxXTrackError) {
    using namespace ftc_geometry;
    decimate(pdIndX, pdIndY, nullptr, ps32DataIn, dMaxDist, dMaxXTrackError, __func__);
}

void U_MAPGENERATOR_vDecimateRouteExt(double* pdIndX, double* pdIndY, S32* ps32InxIndex, S32* ps32DataIn,
                                      double dMaxDist, double dMaxXTrackError) {
    using namespace ftc_geometry;
    decimate(pdIndX, pdIndY, ps32InxIndex, ps32DataIn, dMaxDist, dMaxXTrackError, __func__);
}
