/*
 * Shifts the request's pPoints sideways by dblOffset into pOffsetPoints, then passes that array
 * through knot removal and smoothing; resampling is a separate call. The stages that take a
 * DPOINT** build a new cl_malloc array, free the old one and swap the pointer, so no other pointer
 * to the old array may be used afterwards. When they return early, the caller's array stays in
 * place. pPoints itself is only read.
 */
#include "lakechart/qmk_trackline.h"

#include <math.h>
#include <string.h>

#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/qmk_torvane.h"

namespace {

constexpr double kDuplicate = 0.2;

// Callers compute n in 64 bits (3LL * n, 2LL * N + 1), so the range check sees the true count
// before the size is multiplied out.
DPOINT* tlNewPoints(long long n) {
    if (n < 1 || (unsigned long long)n > (size_t)-1 / sizeof(DPOINT)) return nullptr;
    return static_cast<DPOINT*>(cl_malloc((size_t)n * sizeof(DPOINT)));
}

// Wrapped into [-pi, pi].
double tlWrap(double d) {
    if (d < -M_PI) d += 2 * M_PI;
    if (d > M_PI) d -= 2 * M_PI;
    return d;
}

// Zero counts as positive, so a straight vertex with a positive offset takes the three-point
// branch, where the coinciding points collapse to one.
int tlSign(double v) {
    return v < 0 ? -1 : 1;
}

// Azimuths are radians from +x towards +y; getazmd results are used here unconverted.
DPOINT tlAlong(DPOINT p, double az, double d) {
    return {p.x + d * cos(az), p.y + d * sin(az)};
}

// Right-hand normal of az, scaled by d.
DPOINT tlOffsetRight(DPOINT p, double az, double d) {
    return tlAlong(p, az - M_PI / 2, d);
}

double tlDist(const DPOINT& a, const DPOINT& b) {
    return distpd(&a, &b);
}

}  // namespace

void AddNewTrackPoint(double x, double y, DPOINT* points, int* count) {
    if (*count > 0) {
        const DPOINT& last = points[*count - 1];
        if (fabs(x - last.x) <= kDuplicate && fabs(y - last.y) <= kDuplicate) return;
    }
    points[*count] = {x, y};
    (*count)++;
}

// With no points, or when the allocation fails, the previous offset points and their count are
// kept.
int OffsetTrackPoints(TorvaneRequest* q) {
    const int n = q->nPoints;
    if (n < 1 || !q->pPoints) {
        q->nTrackPoints = 0;
        return q->nOffsetPoints;
    }
    const double d = q->dblOffset;
    // No offset, or a single point without a direction: the points as they are.
    const bool plain = d == 0 || n < 2;
    // Each end gives one point and an inner vertex at most three, 3n - 4 in all.
    DPOINT* out = tlNewPoints(plain ? n : 3LL * n);
    if (!out) return q->nOffsetPoints;
    int count = 0;
    if (plain) {
        memcpy(out, q->pPoints, (size_t)n * sizeof(DPOINT));
        count = n;
    } else {
        const DPOINT* v = q->pPoints;
        double azPrev = getazmd(&v[0], &v[1]);
        const DPOINT first = tlOffsetRight(v[0], azPrev, d);
        AddNewTrackPoint(first.x, first.y, out, &count);
        for (int i = 1; i + 1 < n; i++) {
            const double azNext = getazmd(&v[i], &v[i + 1]);
            const double delta = tlWrap(azNext - azPrev);
            // Bisector on the left of the path, hence the -d below. With azPrev 0, azNext pi/2 and
            // d = 10, beta is 3pi/4 and the outer side of the bend gets (0, -10), (7.07, -7.07)
            // and (10, 0) relative to the vertex: an arc of radius d in three points.
            const double beta = BTWNTWOPI(azPrev + (delta + M_PI) / 2);
            if (tlSign(delta) == tlSign(d)) {
                const DPOINT a = tlOffsetRight(v[i], azPrev, d);
                const DPOINT b = tlAlong(v[i], beta, -d);
                const DPOINT c = tlOffsetRight(v[i], azNext, d);
                AddNewTrackPoint(a.x, a.y, out, &count);
                AddNewTrackPoint(b.x, b.y, out, &count);
                AddNewTrackPoint(c.x, c.y, out, &count);
            } else {
                // Inside the bend: |d| along the bisector; the knot removal cuts what overlaps.
                const DPOINT b = tlAlong(v[i], beta, -d);
                AddNewTrackPoint(b.x, b.y, out, &count);
            }
            azPrev = azNext;
        }
        const DPOINT last = tlOffsetRight(v[n - 1], azPrev, d);
        AddNewTrackPoint(last.x, last.y, out, &count);
    }
    if (q->pOffsetPoints) cl_free(q->pOffsetPoints);
    q->pOffsetPoints = out;
    // Stored before the next stages because either may return early and leave this array in use.
    q->nOffsetPoints = count;
    if (plain) return count;
    q->nOffsetPoints = RemoveKnots(q->nOffsetPoints, &q->pOffsetPoints, d, q->iKnotWindow);
    q->nOffsetPoints = SmoothTrackLine(q->nOffsetPoints, &q->pOffsetPoints, q->iSmoothing);
    return q->nOffsetPoints;
}

// Returns 1 only when the crossing lies within both segments, ends included; x may be written even
// when the result is 0. From (0, 0) at pi/4 and (4, 0) at 3pi/4, u = (0 + 4) / 2 = 2 gives (2, 2).
int IntersectLines(DPOINT a1, DPOINT a2, double azA, DPOINT b1, DPOINT b2, double azB, DPOINT* x) {
    constexpr double eps = 1e-7;
    const double dx = b1.x - a1.x, dy = b1.y - a1.y;
    const bool steepA = fabs(cos(azA)) < eps, steepB = fabs(cos(azB)) < eps;
    if (fabs(azA - azB) < eps || fabs(M_PI - fabs(azA - azB)) < eps) return 0;
    if (!steepA && !steepB) {
        const double ta = tan(azA), tb = tan(azB);
        if (fabs(ta - tb) < eps) return 0;
        const double u = (dy - tb * dx) / (ta - tb);
        *x = {a1.x + u, a1.y + u * ta};
    } else if (steepA && !steepB) {
        *x = {a1.x, a1.y + dy - dx * tan(azB)};
    } else if (steepB && !steepA) {
        *x = {b1.x, a1.y + dx * tan(azA)};
    } else {
        *x = a1;
        if (fabs(dx) <= eps) return 0;
    }
    const double la = tlDist(a1, a2), lb = tlDist(b1, b2);
    const bool onA = tlDist(*x, a1) <= la && tlDist(*x, a2) <= la;
    const bool onB = tlDist(*x, b1) <= lb && tlDist(*x, b2) <= lb;
    return onA && onB ? 1 : 0;
}

// Walks the line and, at the nearest crossing with a segment inside the window, turns onto that
// segment, which drops the loop between. The sign of g and next is the walking direction: k heads
// for p[k], -k runs segment k backwards to p[k - 1].
int RemoveKnots(int count, DPOINT** points, double offset, int window) {
    const int N = count;
    if (!points || !*points || N - 1 <= 2 || window <= 2) return count;
    DPOINT* out = tlNewPoints(2LL * N + 1);
    double* az = out ? static_cast<double*>(cl_malloc((size_t)(N - 1) * sizeof(double))) : nullptr;
    if (!az) {
        if (out) cl_free(out);
        return count;
    }
    const DPOINT* p = *points;
    for (int k = 0; k + 1 < N; k++) az[k] = getazmd(&p[k], &p[k + 1]);
    out[0] = p[0];
    out[1] = p[1];
    double a = az[0];
    double best = tlDist(out[1], out[0]);
    int g = 1, next = 2, result = 1;
    for (;;) {
        const int m = g < 0 ? -g : g;
        const int from = m - window > 1 ? m - window : 1;
        const int to = m + window < N - 1 ? m + window : N - 1;
        for (int j = from; j < to; j++) {
            if (j == m - 1 || j == m || j == m + 1) continue;
            DPOINT X;
            if (!IntersectLines(out[result - 1], out[result], a, p[j - 1], p[j], az[j - 1], &X)) continue;
            const double r = tlDist(X, out[result - 1]);
            // The lower bound skips the crossing the walk has just turned at, which is now the
            // start of the current segment.
            if (r <= 1e-6 || r >= best) continue;
            out[result] = X;
            best = r;
            // A positive offset thus turns right at a crossing, a negative one left. Heading 0
            // across a segment of azimuth pi/2 with offset 10, the signs match and the segment is
            // walked backwards.
            next = tlSign(tlWrap(az[j - 1] - a)) == tlSign(offset) ? -j : j;
        }
        result++;
        const int k = next;
        // Ends the walk past either end of the input; the 2N limit stops one that keeps circling
        // and keeps writes inside out.
        if (k == 0 || k > N - 1 || -k > N - 1 || result >= 2 * N) break;
        DPOINT E;
        if (k > 0) {
            E = p[k];
            a = az[k - 1];
        } else {
            E = p[-k - 1];
            a = BTWNTWOPI(az[-k - 1] + M_PI);
        }
        g = k;
        next = k + 1;
        out[result] = E;
        best = tlDist(out[result], out[result - 1]);
    }
    cl_free(az);
    cl_free(*points);
    *points = out;
    return result;
}

// Averages read the old array, so smoothed points never feed their neighbours. The ends stay
// fixed, and at level 2 or more the points beside them still use three.
int SmoothTrackLine(int count, DPOINT** points, int level) {
    const int N = count;
    if (level == 0 || N < 3 || !points || !*points) return count;
    DPOINT* out = tlNewPoints(N);
    if (!out) return count;
    const DPOINT* p = *points;
    out[0] = p[0];
    out[N - 1] = p[N - 1];
    const auto mean3 = [p](int i) {
        return DPOINT{(p[i - 1].x + p[i].x + p[i + 1].x) / 3, (p[i - 1].y + p[i].y + p[i + 1].y) / 3};
    };
    for (int i = 1; i + 1 < N; i++) {
        if (level >= 2 && N >= 5 && i >= 2 && i <= N - 3)
            out[i] = {0.2 * (p[i - 2].x + p[i - 1].x + p[i].x + p[i + 1].x + p[i + 2].x),
                      0.2 * (p[i - 2].y + p[i - 1].y + p[i].y + p[i + 1].y + p[i + 2].y)};
        else
            out[i] = mean3(i);
    }
    cl_free(*points);
    *points = out;
    return count;
}

int ReSampleToOriginalSpacing(int count, DPOINT** points, int n) {
    const int N = count;
    if (N < 1 || n < 1 || !points || !*points) return 0;
    DPOINT* p = *points;
    double L = 0;
    for (int k = 0; k + 1 < N; k++) L += tlDist(p[k], p[k + 1]);
    // Coincident points have no spacing to keep: they stay as they are.
    if (!(L > 0)) return N < n ? N : n;
    // For points at 0 and 10 with n = 5, s is 2 and the loop yields 0, 2, 4, 6, 8.
    const double s = L / n;
    DPOINT* out = tlNewPoints(n);
    if (!out) return 0;
    out[0] = p[0];
    int i = 1, j = 1;
    double b = 0;
    while (i < N && j < n) {
        const double a = tlDist(out[j - 1], p[i]);
        if (a < s) {
            b = a;
            i++;
            continue;
        }
        // b and a are the straight distances from the last output point to p[i - 1] and p[i].
        // Since b < s <= a, the divisor is positive and t lies in (0, 1].
        const double t = (s - b) / (a - b);
        const double az = getazmd(&p[i - 1], &p[i]);
        const DPOINT P = tlAlong(p[i - 1], az, t * tlDist(p[i - 1], p[i]));
        // The input doubles as scratch space: the rest of this segment now starts at P.
        p[i - 1] = P;
        out[j++] = P;
        b = 0;
    }
    // Moves the final point onto the end of the line, 8 to 10 in the example above.
    if (j >= n && i < N) out[j - 1] = p[N - 1];
    cl_free(*points);
    *points = out;
    return j;
}
