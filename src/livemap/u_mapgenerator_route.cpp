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
// both boxes, so only segments sharing a square with segment i can meet it; the rest are skipped
// without changing which segment is found first. Built again after every cut.
class SegmentGrid {
public:
    bool build(const double* X, const double* Y, S32 n) {
        double x0 = X[0], x1 = X[0], y0 = Y[0], y1 = Y[0];
        for (S32 k = 1; k < n; k++) {
            x0 = std::min(x0, X[k]), x1 = std::max(x1, X[k]), y0 = std::min(y0, Y[k]),
            y1 = std::max(y1, Y[k]);
            if (!(isfinite(X[k]) && isfinite(Y[k]))) return false;
        }
        if (!(isfinite(x0) && isfinite(y0) && x1 - x0 < 1e7 && y1 - y0 < 1e7)) return false;
        m_size = std::max(4.0, std::max(x1 - x0, y1 - y0) / (kSide - 1));
        m_x0 = x0 - 1, m_y0 = y0 - 1;
        for (S32& h : m_head) h = -1;
        m_used = 0;
        for (S32 j = 1; j < n; j++) {
            S32 c0, c1, r0, r1;
            squares(X[j - 1], X[j], Y[j - 1], Y[j], &c0, &c1, &r0, &r1);
            for (S32 c = c0; c <= c1; c++)
                for (S32 r = r0; r <= r1; r++) {
                    if (m_used == kEntries) return false;
                    m_seg[m_used] = j;
                    m_next[m_used] = m_head[c * kSide + r];
                    m_head[c * kSide + r] = m_used++;
                }
        }
        return true;
    }
    // Segments j in [lo, hi] sharing a square with the segment from (xa, ya) to (xb, yb), latest first.
    S32 candidates(double xa, double xb, double ya, double yb, S32 lo, S32 hi, S32* out) {
        S32 c0, c1, r0, r1, n = 0;
        squares(xa, xb, ya, yb, &c0, &c1, &r0, &r1);
        // A square's list runs from the latest segment down: one square needs no sorting.
        const bool one = c0 == c1 && r0 == r1;
        for (S32 c = c0; c <= c1; c++)
            for (S32 r = r0; r <= r1; r++)
                for (S32 e = m_head[c * kSide + r]; e >= 0 && m_seg[e] >= lo; e = m_next[e])
                    if (m_seg[e] <= hi) out[n++] = m_seg[e];
        if (one) return n;
        std::sort(out, out + n, [](S32 a, S32 b) { return a > b; });
        return (S32)(std::unique(out, out + n) - out);
    }

private:
    static constexpr S32 kSide = 64;
    static constexpr S32 kEntries = 16 * FTC_MAX_CELLS;
    void squares(double xa, double xb, double ya, double yb, S32* c0, S32* c1, S32* r0, S32* r1) const {
        auto at = [](double v) { return (S32)std::min(std::max(v, 0.0), kSide - 1.0); };
        *c0 = at((std::min(xa, xb) - 0.01 - m_x0) / m_size),
        *c1 = at((std::max(xa, xb) + 0.01 - m_x0) / m_size);
        *r0 = at((std::min(ya, yb) - 0.01 - m_y0) / m_size),
        *r1 = at((std::max(ya, yb) + 0.01 - m_y0) / m_size);
    }
    double m_size = 1, m_x0 = 0, m_y0 = 0;
    S32 m_head[kSide * kSide];
    S32 m_seg[kEntries], m_next[kEntries];
    S32 m_used = 0;
};

SegmentGrid s_Grid;
S32 s_Candidates[16 * FTC_MAX_CELLS];

void cut(double* X, double* Y, S32* idx, S32& n, S32 i, S32 j, double xs, double ys, const char* func) {
    log_me("[%d]%s: Loop, i: %d, j: %d\n", __LINE__, func, (int)i, (int)j);
    X[i + 1] = xs, Y[i + 1] = ys;
    erase(X, Y, idx, n, i + 2, j);
}

void removeLoops(double* X, double* Y, S32* idx, S32* pn, S32 s32MaxDeLoopRange, const char* func) {
    S32 n = *pn;
    log_me("[%d]%s: s32Data in: %d\n", __LINE__, func, (int)n);
    if (n <= 4) return;
    bool indexed = s_Grid.build(X, Y, n);
    S64 w = s32MaxDeLoopRange;
    for (S32 i = 0; i == 0 || i <= n - 4; i++, w++) {
        const S32 jmax = n > w ? (S32)w : n - 1;
        if (jmax < i + 3) continue;
        double xs, ys;
        if (indexed) {
            const S32 c = s_Grid.candidates(X[i], X[i + 1], Y[i], Y[i + 1], i + 3, jmax, s_Candidates);
            for (S32 k = 0; k < c; k++)
                if (meets(X, Y, i, s_Candidates[k], &xs, &ys)) {
                    cut(X, Y, idx, n, i, s_Candidates[k], xs, ys, func);
                    indexed = s_Grid.build(X, Y, n);
                    break;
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

// Deleted points are never looked at again, so the kept ones are copied forward in one pass
// instead of moving the tail down at every deletion.
void decimate(double* X, double* Y, S32* idx, S32* pn, double dMaxDist, double dMaxXTrackError,
              const char* func) {
    const S32 n = *pn;
    log_me("[%d]%s: s32Data in: %d\n", __LINE__, func, (int)n);
    if (n <= 4) return;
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
        for (S32 j = last + 1; j < k && !fail; j++) {
            const double ex = X[j] - X[last], ey = Y[j] - Y[last];
            // A candidate of no length (the ends of a closed list) measures from its start.
            const double e = ds > 0 ? (dx * ey - dy * ex) / ds : sqrt(ex * ex + ey * ey);
            fail = fabs(trunc(e)) > dMaxXTrackError;
        }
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
    double* P[2] = {pdIndX, pdIndY};
    const bool loop = MapGenerator_FTCData.bFTCIsLoop;
    for (double* p : P) {
        double s = loop ? p[n - 2] : 3 * p[0] - 2 * p[1];
        const double feed = loop ? p[1] : 3 * p[n - 1] - 2 * p[n - 2];
        for (S32 i = 0; i < n; i++) p[i] = s = kB0 * p[i] + kA1 * s;
        s = kB0 * feed + kA1 * s;
        for (S32 i = n - 1; i >= 0; i--) p[i] = s = kB0 * p[i] + kA1 * s;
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
