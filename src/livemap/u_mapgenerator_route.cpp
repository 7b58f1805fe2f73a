// Route geometry for follow-the-contour: smoothing with headings, the sideways offset, cutting the
// loops an offset makes in tight bends, and thinning by length and cross-track error. All in place
// on the caller's arrays.

#include <math.h>
#include <string.h>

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

bool within(double v, double a, double b) {
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    return v > lo - 0.01 && v < hi + 0.01;
}

void removeLoops(double* X, double* Y, S32* idx, S32* pn, S32 s32MaxDeLoopRange, const char* func) {
    S32 n = *pn;
    log_me("[%d]%s: s32Data in: %d\n", __LINE__, func, (int)n);
    if (n <= 4) return;
    S64 w = s32MaxDeLoopRange;
    for (S32 i = 0; i == 0 || i <= n - 4; i++, w++) {
        const S32 jmax = n > w ? (S32)w : n - 1;
        for (S32 j = jmax; j >= i + 3; j--) {
            const double den = (Y[j - 1] - Y[j]) * (X[i] - X[i + 1]) + (X[j] - X[j - 1]) * (Y[i] - Y[i + 1]);
            if (fabs(den) < 1.0) continue;
            const double a = X[i] * Y[i + 1] - X[i + 1] * Y[i];
            const double b = Y[j - 1] * X[j] - X[j - 1] * Y[j];
            const double xs = ((X[j - 1] - X[j]) * a + b * (X[i] - X[i + 1])) / den;
            const double ys = ((Y[j - 1] - Y[j]) * a + b * (Y[i] - Y[i + 1])) / den;
            if (!within(xs, X[i], X[i + 1]) || !within(xs, X[j - 1], X[j]) || !within(ys, Y[i], Y[i + 1]) ||
                !within(ys, Y[j - 1], Y[j]))
                continue;
            log_me("[%d]%s: Loop, i: %d, j: %d\n", __LINE__, func, (int)i, (int)j);
            X[i + 1] = xs, Y[i + 1] = ys;
            erase(X, Y, idx, n, i + 2, j);
            break;
        }
    }
    *pn = n;
    log_me("[%d]%s: Loop, s32Data out: %d\n", __LINE__, func, (int)n);
}

void decimate(double* X, double* Y, S32* idx, S32* pn, double dMaxDist, double dMaxXTrackError,
              const char* func) {
    S32 n = *pn;
    log_me("[%d]%s: s32Data in: %d\n", __LINE__, func, (int)n);
    if (n <= 4) return;
    S32 last = 0, k = 2;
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
            erase(X, Y, idx, n, last + 1, k - 1);
            last++;
            k = last + 2;
        } else if (k == n - 1) {
            erase(X, Y, idx, n, last + 1, k);
            break;
        } else {
            k++;
        }
    }
    *pn = n;
    log_me("[%d]%s: s32Data out: %d\n", __LINE__, func, (int)n);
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
