// Follow-the-contour routes: the geometry operations on point lists (thinning, loop removal with its
// margin, headings, offsets), the route and segment builders on traced contours (offsets in whole
// metres, the sign of each side, loops, open routes joined behind the other chain, the highlight),
// the minimum depth, and extension and re-entry along the working route.

#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <vector>

#include "ftc_env.h"

namespace ftc_test {
namespace {

struct Pt {
    double x, y;
};

struct List {
    std::vector<double> x, y;
    std::vector<S32> idx;
    S32 n = 0;
    explicit List(const std::vector<Pt>& p) : x(FTC_MAX_CELLS), y(FTC_MAX_CELLS), idx(FTC_MAX_CELLS) {
        for (const Pt& q : p) x[n] = q.x, y[n] = q.y, idx[n] = n, n++;
    }
    std::vector<Pt> pts() const {
        std::vector<Pt> p;
        for (S32 i = 0; i < n; i++) p.push_back({x[i], y[i]});
        return p;
    }
};

// Whether segments p0-p1 and q0-q1 cross (touching ends of neighbours excluded by the caller).
bool crosses(Pt p0, Pt p1, Pt q0, Pt q1) {
    auto side = [](Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    const double d1 = side(q0, q1, p0), d2 = side(q0, q1, p1), d3 = side(p0, p1, q0), d4 = side(p0, p1, q1);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 && d2 && d3 && d4;
}
bool simple(const std::vector<Pt>& p) {
    for (size_t i = 0; i + 1 < p.size(); i++)
        for (size_t j = i + 2; j + 1 < p.size(); j++)
            if (crosses(p[i], p[i + 1], p[j], p[j + 1])) return false;
    return true;
}

// ---- Geometry.

struct ThinCase {
    const char* name;
    std::vector<Pt> in;
    double maxDist, maxError;
    std::vector<double> keptX;
};
class Thinning : public FtcGrid, public ::testing::WithParamInterface<ThinCase> {};

TEST_P(Thinning, Kept) {
    const ThinCase& c = GetParam();
    List l(c.in);
    U_MAPGENERATOR_vDecimateRouteExt(l.x.data(), l.y.data(), l.idx.data(), &l.n, c.maxDist, c.maxError);
    std::vector<double> kept;
    for (S32 i = 0; i < l.n; i++) {
        kept.push_back(l.x[i]);
        EXPECT_EQ(c.in[l.idx[i]].x, l.x[i]) << "the index entries move with their points";
    }
    EXPECT_EQ(kept, c.keptX);
    List plain(c.in);
    U_MAPGENERATOR_vDecimateRoute(plain.x.data(), plain.y.data(), &plain.n, c.maxDist, c.maxError);
    EXPECT_EQ(plain.n, l.n);
}

std::vector<Pt> straight(int n) {
    std::vector<Pt> p;
    for (int i = 0; i < n; i++) p.push_back({(double)i, 0});
    return p;
}
std::vector<Pt> bump(double off) {
    return {{0, 0}, {1, 0}, {2, off}, {3, 0}, {4, 0}, {5, 0}};
}

INSTANTIATE_TEST_SUITE_P(
    Ftc, Thinning,
    ::testing::Values(
        // X = 9 is 9 m from X = 0: X = 8 stays and starts again; X = 17 fails from 8 the same way.
        ThinCase{"TwentyPointLine", straight(20), 8, 1, {0, 8, 16, 19}},
        // The error is truncated: 1.9 m off passes with E = 1, 2.0 m is a violation.
        ThinCase{"OnePointNineOff", bump(1.9), 8, 1, {0, 5}}, ThinCase{"TwoOff", bump(2.0), 8, 1, {0, 2, 5}},
        ThinCase{"FourPointsUntouched", straight(4), 1, 0, {0, 1, 2, 3}},
        // The ends of a closed list coincide: a candidate of no length measures from its start.
        ThinCase{"ClosedList", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, 100, 1, {0, 4, 4, 0, 0}},
        ThinCase{"ClosedSmallList", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 100, 1, {0, 0}}),
    [](const ::testing::TestParamInfo<ThinCase>& i) { return std::string(i.param.name); });

// A crossing just outside a segment's box still counts within the 0.01 margin.
struct MarginCase {
    double endY;
    S32 left;
};
class LoopMargin : public FtcGrid, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(LoopMargin, Crossing) {
    List l({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, GetParam().endY}});
    U_MAPGENERATOR_vRemoveLoopsExt(l.x.data(), l.y.data(), l.idx.data(), &l.n, 100);
    EXPECT_EQ(l.n, GetParam().left);
    if (l.n == 3) {
        EXPECT_NEAR(l.x[1], 5, 1e-12);
        EXPECT_NEAR(l.y[1], 0, 1e-12);
        EXPECT_EQ(l.idx[1], 1) << "the crossing keeps the entry of the point it replaces";
        EXPECT_EQ(l.idx[2], 4);
    }
}
INSTANTIATE_TEST_SUITE_P(Ftc, LoopMargin, ::testing::Values(MarginCase{0.005, 3}, MarginCase{0.02, 5}));

struct HeadingCase {
    const char* name;
    double dx, dy;
    double heading;
};
class Headings : public FtcGrid, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(Headings, FromEastTowardSouth) {
    const HeadingCase& c = GetParam();
    std::vector<Pt> p;
    for (int i = 0; i < 12; i++) p.push_back({100 + i * c.dx, 100 + i * c.dy});
    List l(p);
    std::vector<double> h(FTC_MAX_CELLS);
    F.bFTCIsLoop = FALSE;
    U_MAPGENERATOR_vSmoothAndGetHeading(l.x.data(), l.y.data(), h.data(), l.n);
    for (S32 i = 0; i < l.n; i++) EXPECT_NEAR(h[i], c.heading, 1e-9) << i;
}
INSTANTIATE_TEST_SUITE_P(Ftc, Headings,
                         ::testing::Values(HeadingCase{"East", 1, 0, 360}, HeadingCase{"South", 0, 1, 90},
                                           HeadingCase{"North", 0, -1, 270}, HeadingCase{"West", -1, 0, 180},
                                           HeadingCase{"SouthEast", 1, 1, 45},
                                           HeadingCase{"ZeroDifference", 0, 0, 270}),
                         [](const ::testing::TestParamInfo<HeadingCase>& i) {
                             return std::string(i.param.name);
                         });

// Smoothing keeps a straight line straight and a closed list closed; the offset is to the right.
TEST_F(FtcGrid, SmoothingAndOffset) {
    List l(straight(30));
    std::vector<double> h(FTC_MAX_CELLS);
    F.bFTCIsLoop = FALSE;
    U_MAPGENERATOR_vSmoothAndGetHeading(l.x.data(), l.y.data(), h.data(), l.n);
    for (S32 i = 1; i < l.n; i++) EXPECT_GT(l.x[i], l.x[i - 1]);
    U_MAPGENERATOR_vOffsetRoute(l.x.data(), l.y.data(), h.data(), l.n, 2.5);
    for (S32 i = 0; i < l.n; i++) EXPECT_NEAR(l.y[i], 2.5, 1e-12) << "right of eastward is south";
    F.bFTCIsLoop = FALSE;
}

// An offset toward the inside of a sharp corner folds the list over itself; loop removal cuts the
// fold at its crossing and leaves a simple line.
TEST_F(FtcGrid, FoldCutAtItsCrossing) {
    // Points 2 m apart: crossings of shorter segments are too small to count (den under 1).
    std::vector<Pt> p;
    for (int i = 0; i <= 30; i += 2) p.push_back({(double)i, 0});
    for (int i = 2; i <= 30; i += 2) p.push_back({30, (double)i});
    List l(p);
    std::vector<double> h(FTC_MAX_CELLS);
    F.bFTCIsLoop = FALSE;
    U_MAPGENERATOR_vSmoothAndGetHeading(l.x.data(), l.y.data(), h.data(), l.n);
    // East then south: the inside of the corner is to the right.
    U_MAPGENERATOR_vOffsetRoute(l.x.data(), l.y.data(), h.data(), l.n, 8);
    ASSERT_FALSE(simple(l.pts())) << "the offset folds";
    const S32 before = l.n;
    U_MAPGENERATOR_vRemoveLoopsExt(l.x.data(), l.y.data(), l.idx.data(), &l.n, 20);
    EXPECT_LT(l.n, before);
    EXPECT_TRUE(simple(l.pts()));
    // The corner is now the crossing of the two offset legs, near (22, 8).
    double best = 1e9;
    for (S32 i = 0; i < l.n; i++) best = std::min(best, std::hypot(l.x[i] - 22, l.y[i] - 8));
    EXPECT_LT(best, 1.5);
}

// ---- The operations against plain versions of themselves.

// Smoothing, loop removal and thinning as plainly as they can be written: one coordinate after the
// other, every later segment in the window from its end down, every point of every candidate
// measured as written and deleted by moving the tail. The library takes shortcuts that must not
// change a bit of the result.
namespace plain {

void smooth(double* X, double* Y, S32 n, bool loop) {
    for (double* p : {X, Y}) {
        double s = loop ? p[n - 2] : 3 * p[0] - 2 * p[1];
        const double feed = loop ? p[1] : 3 * p[n - 1] - 2 * p[n - 2];
        for (S32 i = 0; i < n; i++) p[i] = s = 0.30000000000000004 * p[i] + 0.7 * s;
        s = 0.30000000000000004 * feed + 0.7 * s;
        for (S32 i = n - 1; i >= 0; i--) p[i] = s = 0.30000000000000004 * p[i] + 0.7 * s;
    }
}

void erase(double* X, double* Y, S32* idx, S32& n, S32 from, S32 to) {
    for (S32 k = to; k < n; k++)
        X[k - to + from] = X[k], Y[k - to + from] = Y[k], idx[k - to + from] = idx[k];
    n -= to - from;
}

void loops(double* X, double* Y, S32* idx, S32& n, S32 w0) {
    if (n <= 4) return;
    auto between = [](double v, double a, double b) {
        const double lo = a < b ? a : b, hi = a < b ? b : a;
        return v > lo - 0.01 && v < hi + 0.01;
    };
    S64 w = w0;
    for (S32 i = 0; i == 0 || i <= n - 4; i++, w++) {
        const S32 jmax = n > w ? (S32)w : n - 1;
        for (S32 j = jmax; j >= i + 3; j--) {
            const double den = (Y[j - 1] - Y[j]) * (X[i] - X[i + 1]) + (X[j] - X[j - 1]) * (Y[i] - Y[i + 1]);
            if (std::trunc(den) == 0) continue;
            const double a = X[i] * Y[i + 1] - X[i + 1] * Y[i], b = Y[j - 1] * X[j] - X[j - 1] * Y[j];
            const double xs = ((X[j - 1] - X[j]) * a + b * (X[i] - X[i + 1])) / den;
            const double ys = ((Y[j - 1] - Y[j]) * a + b * (Y[i] - Y[i + 1])) / den;
            if (!(between(xs, X[i], X[i + 1]) && between(xs, X[j - 1], X[j]) && between(ys, Y[i], Y[i + 1]) &&
                  between(ys, Y[j - 1], Y[j])))
                continue;
            X[i + 1] = xs, Y[i + 1] = ys;
            erase(X, Y, idx, n, i + 2, j);
            break;
        }
    }
}

void thin(double* X, double* Y, S32* idx, S32& n, double L, double E) {
    if (n <= 4) return;
    S32 last = 0, k = 2;
    while (k < n) {
        const double dx = X[k] - X[last], dy = Y[k] - Y[last];
        const double ds = std::sqrt(dx * dx + dy * dy);
        bool fail = ds > L;
        for (S32 j = last + 1; j < k && !fail; j++) {
            const double ex = X[j] - X[last], ey = Y[j] - Y[last];
            const double e = ds > 0 ? (dx * ey - dy * ex) / ds : std::sqrt(ex * ex + ey * ey);
            fail = std::fabs(std::trunc(e)) > E;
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
}

}  // namespace plain

bool sameBits(const std::vector<double>& a, const std::vector<double>& b, S32 n) {
    return memcmp(a.data(), b.data(), n * sizeof(double)) == 0;
}

// Many lists of the kinds the routes meet and some they never do: contour cells around circles and
// along random walks, smooth and jagged offset lines that fold, closed lists, dense scribbles,
// coordinates far out or not numbers; every error the callers use, others of any sign, and
// windows of every size.
TEST_F(FtcGrid, OperationsMatchPlainVersions) {
    std::mt19937_64 rng(120);
    auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    const double errors[] = {0.5, 1, 2, 4, 8, 16, 32, 64, 0, 0.99, -1, -0.5, NAN, INFINITY, 1e17};
    List a({}), b({});
    std::vector<double> ha(FTC_MAX_CELLS), hb(FTC_MAX_CELLS);
    int cut = 0, thinned = 0;
    for (int it = 0; it < 1200; it++) {
        SCOPED_TRACE(it);
        const S32 n = pick(0, it % 60 == 0 ? 2000 : 250);
        const int kind = pick(0, 6);
        const double step = uni(0.2, 3), radius = uni(3, 300), cx = uni(0, 1024), cy = uni(0, 1024);
        double x = cx, y = cy, th = uni(0, 6.3);
        for (S32 i = 0; i < n; i++) {
            const double t = th + i * step / radius;
            switch (kind) {
                case 0:
                    x = std::round(cx + radius * std::cos(t)), y = std::round(cy + radius * std::sin(t));
                    break;
                case 1:
                    x += pick(-1, 1), y += pick(-1, 1);
                    break;
                case 2:
                    x += uni(-step, step), y += uni(-step, step);
                    break;
                case 3:
                    x = cx + radius * std::cos(t) * (1 + 0.3 * std::sin(i * 0.05)),
                    y = cy + radius * std::sin(t);
                    break;
                case 4:
                    x = pick(0, 20), y = pick(0, 20);
                    break;
                case 5:
                    x = i % 7 == 3 ? NAN : i % 11 == 5 ? 1e300 : pick(0, 30), y = pick(0, 30);
                    break;
                default:
                    th += uni(-0.3, 0.3), x += step * std::cos(th), y += step * std::sin(th);
                    break;
            }
            a.x[i] = x, a.y[i] = y, a.idx[i] = i;
        }
        a.n = n;
        if (n > 2 && pick(0, 3) == 0) a.x[n - 1] = a.x[0], a.y[n - 1] = a.y[0];
        const bool loop = pick(0, 1);
        const double offset = pick(0, 2) ? uni(-12, 12) : pick(-5, 5);
        b = a;
        if (n >= 3 && pick(0, 3)) {
            F.bFTCIsLoop = loop;
            U_MAPGENERATOR_vSmoothAndGetHeading(a.x.data(), a.y.data(), ha.data(), n);
            plain::smooth(b.x.data(), b.y.data(), n, loop);
            ASSERT_TRUE(sameBits(a.x, b.x, n) && sameBits(a.y, b.y, n)) << "smoothing, kind " << kind;
            U_MAPGENERATOR_vOffsetRoute(a.x.data(), a.y.data(), ha.data(), n, offset);
            b = a;
        }
        const S32 w = pick(0, 2) ? std::min(std::max(n / 3, 4 * (int)std::fabs(std::trunc(offset))), n / 2)
                                 : pick(0, 80);
        // The variant without index entries cuts the same points.
        if (it % 8 == 0) {
            List c = a;
            U_MAPGENERATOR_vRemoveLoops(c.x.data(), c.y.data(), &c.n, w);
            plain::loops(b.x.data(), b.y.data(), b.idx.data(), b.n, w);
            ASSERT_EQ(c.n, b.n);
            ASSERT_TRUE(sameBits(c.x, b.x, c.n) && sameBits(c.y, b.y, c.n)) << "loop removal, kind " << kind;
            b = a;
        }
        U_MAPGENERATOR_vRemoveLoopsExt(a.x.data(), a.y.data(), a.idx.data(), &a.n, w);
        plain::loops(b.x.data(), b.y.data(), b.idx.data(), b.n, w);
        ASSERT_EQ(a.n, b.n) << "loop removal, kind " << kind << ", window " << w;
        ASSERT_TRUE(sameBits(a.x, b.x, a.n) && sameBits(a.y, b.y, a.n)) << "loop removal, kind " << kind;
        cut += a.n < n;
        const int e = pick(0, 17);
        const double L = e == 0 ? 8 : e < 3 ? 25 : uni(0, 40);
        const double E = e == 0 ? 1 : e < 15 ? errors[e] : uni(-1, 6);
        const S32 before = a.n;
        List c = a;
        U_MAPGENERATOR_vDecimateRouteExt(a.x.data(), a.y.data(), a.idx.data(), &a.n, L, E);
        plain::thin(b.x.data(), b.y.data(), b.idx.data(), b.n, L, E);
        if (it % 8 == 0) {
            U_MAPGENERATOR_vDecimateRoute(c.x.data(), c.y.data(), &c.n, L, E);
            ASSERT_TRUE(c.n == a.n && sameBits(c.x, a.x, a.n) && sameBits(c.y, a.y, a.n));
        }
        ASSERT_EQ(a.n, b.n) << "thinning, kind " << kind << ", L " << L << ", E " << E;
        ASSERT_TRUE(sameBits(a.x, b.x, a.n) && sameBits(a.y, b.y, a.n)) << "thinning, kind " << kind;
        ASSERT_EQ(0, memcmp(a.idx.data(), b.idx.data(), a.n * sizeof(S32)));
        thinned += a.n < before;
    }
    // The lists exercised what they are for.
    EXPECT_GT(cut, 250) << cut;
    EXPECT_GT(thinned, 700) << thinned;
    F.bFTCIsLoop = FALSE;
}

// ---- Builders on traced contours.

// 2 m over 4 m along row 507 from x = 300 to 699: deeper to the south.
void longLine() {
    FtcGrid::depth([](int x, int y) {
        if (x < 300 || x >= 700) return (double)NAN;
        return y == 507 ? 2.0 : y == 508 ? 4.0 : (double)NAN;
    });
}

struct OffsetCase {
    const char* name;
    S32 side;
    double offset;
    bool hasOffset;
    double routeY;  // every route point's Y
    double stored;  // dFTCRouteOffsetm
};
class Offsets : public FtcGrid, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(Offsets, TowardDeeperGround) {
    const OffsetCase& c = GetParam();
    longLine();
    ASSERT_EQ(query(500, 507), 1);
    ASSERT_TRUE(U_LIVEMAPPER_bUpdateFTCContour(c.side, c.offset, FALSE));
    EXPECT_EQ(Q.s32FTCStatus, QZ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT);
    EXPECT_EQ((bool)Q.bFTCRouteHasOffset, c.hasOffset);
    EXPECT_DOUBLE_EQ(Q.dFTCRouteOffsetm, c.stored);
    for (S32 i = 0; i < F.s32Ind_D_Index; i++) ASSERT_NEAR(F.dIndY[i], c.routeY, 1e-9) << i;
    // Published from the hit cell along the chosen chain, 60 at most.
    const S32 n = c.side == 1 ? Q.s32FTCPointsA : Q.s32FTCPointsB;
    EXPECT_EQ(c.side == 1 ? Q.s32FTCPointsB : Q.s32FTCPointsA, 0);
    EXPECT_NEAR(n, 26, 1) << "200 cells thinned at 8 m";
    const double* lat = c.side == 1 ? Q.dLatA : Q.dLatB;
    const double* lon = c.side == 1 ? Q.dLonA : Q.dLonB;
    EXPECT_NEAR(lat[0], cellPos(500, c.routeY).lat, 1e-12);
    EXPECT_NEAR(lon[0], cellPos(500, 0).lon, 2e-5);
    // Chain A runs east, B west.
    EXPECT_EQ(lon[5] > lon[0], c.side == 1);
}
INSTANTIATE_TEST_SUITE_P(Ftc, Offsets,
                         ::testing::Values(OffsetCase{"NinetyCentimetresIsNone", 1, 0.9, false, 507, 0},
                                           OffsetCase{"OnePointFiveMetres", 1, 1.5, true, 508.5, 1.5},
                                           OffsetCase{"SideBSameWay", 2, 1.5, true, 508.5, -1.5},
                                           OffsetCase{"NegativeTowardShallow", 1, -2.0, true, 505, -2.0},
                                           OffsetCase{"SideBNegative", 2, -2.0, true, 505, 2.0},
                                           OffsetCase{"NotANumberIsNone", 2, NAN, false, 507, 0}),
                         [](const ::testing::TestParamInfo<OffsetCase>& i) {
                             return std::string(i.param.name);
                         });

// An open route runs from the far end of the other chain through the hit cell; the route starts
// at the hit cell all the same.
TEST_F(FtcGrid, OpenRouteJoinedBehindTheOtherChain) {
    longLine();
    ASSERT_EQ(query(500, 507), 1);
    U_MAPGENERATOR_bUpdateFTCContour(1, 0, FALSE);
    const S32 n = F.s32Ind_D_Index;
    EXPECT_EQ(F.dIndX[0], 300) << "the far end of chain B";
    EXPECT_EQ(F.dIndX[n - 1], 699) << "the far end of chain A";
    for (S32 i = 1; i < n; i++) EXPECT_GE(F.dIndX[i], F.dIndX[i - 1]);
    EXPECT_DOUBLE_EQ(Q.dLonA[0], cellPos(500, 507).lon);
    // Both halves thinned apart to 8 m: 26 points each, the hit cell in both.
    EXPECT_EQ(n, 26 + 26);
    // The highlight: the whole contour, thinned at 25 m.
    EXPECT_EQ(Q.s32FTCPointsHL, 17);
    EXPECT_DOUBLE_EQ(Q.dLonHL[0], cellPos(300, 507).lon);
    EXPECT_DOUBLE_EQ(Q.dLonHL[Q.s32FTCPointsHL - 1], cellPos(699, 507).lon);
}

// A loop publishes half its thinned points at most.
TEST_F(FtcGrid, LoopPublishesHalf) {
    depth(hump);
    ASSERT_EQ(query(624, 500), 1);
    ASSERT_TRUE(F.bFTCIsLoop);
    U_MAPGENERATOR_bUpdateFTCContour(2, 3, FALSE);
    const S32 d = F.s32Ind_D_Index;
    EXPECT_EQ(Q.s32FTCPointsB, std::min((d + 1) / 2, 60));
    EXPECT_EQ(Q.s32FTCPointsA, 0);
    for (S32 k = 0; k < Q.s32FTCPointsB; k++) {
        double lat, lon;
        MAPGENERATOR_vFTCCellToPosition(F.dIndX[k], F.dIndY[k], &lat, &lon);
        ASSERT_DOUBLE_EQ(Q.dLatB[k], lat);
    }
    // Offset 3 m toward deeper ground: outside the 6 m ring, about 27 m from the top.
    for (S32 i = 0; i < d; i++) EXPECT_NEAR(std::hypot(F.dIndX[i] - 600, F.dIndY[i] - 500), 27.1, 1.0);
}

// Changing only the offset keeps the chosen side and the highlight.
TEST_F(FtcGrid, OffsetChangeKeepsTheHighlight) {
    depth(hump);
    ASSERT_EQ(query(624, 500), 1);
    U_MAPGENERATOR_bUpdateFTCContour(1, 2, FALSE);
    const QZShmFTCResult_Struct before = Q;
    ASSERT_GT(before.s32FTCPointsHL, 0);
    U_MAPGENERATOR_bUpdateFTCContour(2, 5, TRUE);
    EXPECT_EQ(F.s32FTCSideSelected, 1);
    EXPECT_EQ(Q.s32FTCPointsHL, before.s32FTCPointsHL);
    EXPECT_EQ(0, memcmp(Q.dLatHL, before.dLatHL, sizeof Q.dLatHL));
    EXPECT_DOUBLE_EQ(Q.dFTCRouteOffsetm, 5);
    EXPECT_GT(Q.s32FTCPointsA, 0);
}

// A contour too long for the record's 120 highlight positions: thinned further until it fits.
TEST_F(FtcGrid, HighlightFitsTheRecord) {
    // A square wave: 60 m steps every 8 m across 900 m, about 7,600 contour cells.
    depth([](int x, int y) {
        if (x < 50 || x > 950) return (double)NAN;
        return y < 300 + ((x / 8) % 2) * 60 ? 2.0 : 4.0;
    });
    ASSERT_EQ(query(50, 299), 1);
    U_MAPGENERATOR_bUpdateFTCContour(1, 0, FALSE);
    ASSERT_GT(F.s32Ind_A_Index, 7000);
    // 450 points after the 0.5 m pass, too many: coarser passes until it fits, the far end kept.
    ASSERT_GT(Q.s32FTCPointsHL, 1);
    EXPECT_LE(Q.s32FTCPointsHL, FTC_RESULT_POSITIONS);
    const S32 a = F.s32Ind_A_Index - 1;
    EXPECT_DOUBLE_EQ(Q.dLonHL[Q.s32FTCPointsHL - 1], cellPos(F.s32IndX_A[a], F.s32IndY_A[a]).lon);
    for (S32 k = 0; k < Q.s32FTCPointsHL; k++) {
        ASSERT_TRUE(std::isfinite(Q.dLatHL[k]) && std::isfinite(Q.dLonHL[k]));
        ASSERT_LT(std::fabs(Q.dLatHL[k] - kLat), 0.01);
    }
}

// The segment builder: the chosen chain alone, its positions reversed on request, its highlight
// the part of the contour it covers (all of it when the whole segment is published).
TEST_F(FtcGrid, SegmentBuilder) {
    longLine();
    ASSERT_EQ(query(500, 507), 1);
    U_LIVEMAPPER_bUpdateFTCContourSeg(1, 1, 0);
    const S32 d = F.s32Ind_D_Index;
    EXPECT_EQ(d, 26) << "200 cells thinned at 8 m";
    EXPECT_EQ(Q.s32FTCPointsA, 26);
    EXPECT_DOUBLE_EQ(Q.dLonA[0], cellPos(500, 507).lon);
    EXPECT_EQ(F.s32IndIndex_Index, d);
    for (S32 i = 0; i < d; i++) EXPECT_EQ(F.s32IndIndex[i], (S32)F.dIndX[i] - 500);
    EXPECT_DOUBLE_EQ(Q.dLonHL[Q.s32FTCPointsHL - 1], cellPos(699, 507).lon) << "the whole chain";
    U_LIVEMAPPER_bUpdateFTCContourSeg(1, -1, 0);
    EXPECT_DOUBLE_EQ(Q.dLonA[25], cellPos(500, 507).lon);
    EXPECT_DOUBLE_EQ(Q.dLonA[0], cellPos(699, 507).lon);
    // A long chain: 60 published, the highlight up to the chain cell after the last of them.
    depth([](int x, int y) {
        return x < 100 || x > 900 ? (double)NAN : y == 507 ? 2.0 : y == 508 ? 4.0 : (double)NAN;
    });
    ASSERT_EQ(query(100, 507), 1);
    U_LIVEMAPPER_bUpdateFTCContourSeg(1, 1, 0);
    EXPECT_EQ(Q.s32FTCPointsA, 60);
    const double end = cellPos(100 + F.s32IndIndex[60] - 1, 507).lon;
    EXPECT_DOUBLE_EQ(Q.dLonHL[Q.s32FTCPointsHL - 1], end);
}

TEST_F(FtcGrid, MinimumDepth) {
    depth(hump);
    ASSERT_EQ(query(624, 500), 1);
    U_MAPGENERATOR_bUpdateFTCContour(1, -3, FALSE);
    double m = -1;
    ASSERT_TRUE(U_MAPGENERATOR_bGetFtcMinimumDepth(&m));
    // 3 m toward the top from the 6 m ring, smoothed and thinned: about 3 m.
    EXPECT_NEAR(m, 3.0, 0.6);
    // No depth under the route: no minimum.
    depth([](int, int) { return NAN; });
    m = -1;
    EXPECT_FALSE(U_MAPGENERATOR_bGetFtcMinimumDepth(&m));
    EXPECT_EQ(m, 0);
    // Nor outside the grid.
    depth(hump);
    for (S32 i = 0; i < F.s32Ind_D_Index; i++) F.dIndX[i] = 1e12;
    EXPECT_FALSE(U_MAPGENERATOR_bGetFtcMinimumDepth(&m));
}

// ---- Extension on a working route set directly.

struct ExtendCase {
    const char* name;
    bool loop;
    S32 points, side, from, direction;
    std::vector<S32> published;  // route indexes in order; empty: nothing
};
class Extension : public FtcGrid, public ::testing::WithParamInterface<ExtendCase> {};

std::vector<S32> range(S32 a, S32 b, S32 step = 1) {
    std::vector<S32> r;
    for (S32 i = a; step > 0 ? i <= b : i >= b; i += step) r.push_back(i);
    return r;
}
std::vector<S32> join(std::vector<S32> a, const std::vector<S32>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(Extension, Published) {
    const ExtendCase& c = GetParam();
    F.dFTCRefLat = kLat, F.dFTCRefLong = kLon;
    F.bFTCIsLoop = c.loop;
    F.s32FTCSideSelected = c.side;
    F.s32Ind_D_Index = c.points;
    for (S32 i = 0; i < c.points; i++) {
        // Open: a line eastward; closed: a circle whose last point is its first.
        const double a = 2 * M_PI * i / (c.points - 1);
        F.dIndX[i] = c.loop ? 500 + 40 * std::cos(a) : 400 + 3.0 * i;
        F.dIndY[i] = c.loop ? 500 + 40 * std::sin(a) : 500;
    }
    const Pos p = cellPos(F.dIndX[c.from] + 0.4, F.dIndY[c.from] + 0.3);
    ASSERT_TRUE(U_LIVEMAPPER_bExtendFTCContour(p.lat, p.lon, c.direction));
    EXPECT_EQ(Q.s32FTCStatus, QZ_FOLLOW_CONTOUR_EXTEND_CONTOUR_RESULT);
    const S32 n = c.side == 1 ? Q.s32FTCPointsA : Q.s32FTCPointsB;
    EXPECT_EQ(c.side == 1 ? Q.s32FTCPointsB : Q.s32FTCPointsA, 0);
    ASSERT_EQ(n, (S32)c.published.size());
    const double* lat = c.side == 1 ? Q.dLatA : Q.dLatB;
    const double* lon = c.side == 1 ? Q.dLonA : Q.dLonB;
    for (S32 k = 0; k < n; k++) {
        double la, lo;
        MAPGENERATOR_vFTCCellToPosition(F.dIndX[c.published[k]], F.dIndY[c.published[k]], &la, &lo);
        ASSERT_DOUBLE_EQ(lat[k], la) << k;
        ASSERT_DOUBLE_EQ(lon[k], lo) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ftc, Extension,
    ::testing::Values(ExtendCase{"ForwardAtTheEnd", false, 100, 1, 99, 1, {}},
                      ExtendCase{"BackwardAtTheStart", false, 100, 1, 0, -1, {}},
                      ExtendCase{"TenBeforeTheEnd", false, 100, 1, 90, 1, range(90, 99)},
                      ExtendCase{"SixtyAtMost", false, 100, 1, 10, 0, range(10, 69)},
                      ExtendCase{"Backward", false, 100, 1, 70, -1, range(70, 11, -1)},
                      ExtendCase{"BackwardNearTheStart", false, 100, 1, 5, -1, range(5, 0, -1)},
                      // Side B: a positive direction walks back along the working route.
                      ExtendCase{"SideBForwardWalksBack", false, 100, 2, 30, 1, range(30, 0, -1)},
                      ExtendCase{"SideBBackwardWalksOn", false, 100, 2, 30, -1, range(30, 89)},
                      // 101 thinned points: 51 at most, the second lap from point 1.
                      ExtendCase{"LoopSecondLap", true, 101, 1, 90, 1, join(range(90, 100), range(1, 40))},
                      ExtendCase{"LoopBackwardSecondLap", true, 101, 1, 10, -1,
                                 join(range(10, 0, -1), range(99, 60, -1))},
                      ExtendCase{"LoopNoSecondLap", true, 101, 1, 20, 0, range(20, 70)},
                      ExtendCase{"EmptyRoute", false, 0, 1, 0, 1, {}}),
    [](const ::testing::TestParamInfo<ExtendCase>& i) { return std::string(i.param.name); });

// The nearest point is searched over the whole working route: beside the far end it jumps there.
TEST_F(FtcGrid, NearestPointJumpsToTheFarEnd) {
    F.dFTCRefLat = kLat, F.dFTCRefLong = kLon;
    F.bFTCIsLoop = FALSE;
    F.s32FTCSideSelected = 1;
    F.s32Ind_D_Index = 50;
    for (S32 i = 0; i < 50; i++) F.dIndX[i] = 400 + 2.0 * i, F.dIndY[i] = 500;
    const Pos p = cellPos(600, 502);
    EXPECT_EQ(U_MAPGENERATOR_s32FindOriginalIndex(p.lat, p.lon), 49);
    U_MAPGENERATOR_bExtendFTCContour(p.lat, p.lon, 1);
    EXPECT_EQ(Q.s32FTCPointsA, 0) << "no data left";
}

// ---- Source cell and re-entry.

TEST_F(FtcGrid, ReentryAfterASegment) {
    longLine();
    ASSERT_EQ(query(500, 507), 1);
    U_LIVEMAPPER_bUpdateFTCContourSeg(1, 1, 2);
    // A position beside the 10th route point maps to the chain cell it was made of.
    const S32 i = 10;
    double la, lo, x, y;
    MAPGENERATOR_vFTCCellToPosition(F.dIndX[i], F.dIndY[i], &la, &lo);
    ASSERT_TRUE(U_MAPGENERATOR_bGetOriginalPoint(la, lo, &x, &y));
    const S32 cell = F.s32IndX_A[F.s32IndIndex[i]];
    EXPECT_DOUBLE_EQ(y, cellPos(cell, 507).lon);
    EXPECT_DOUBLE_EQ(x, cellPos(cell, 507).lat);
    // Re-entry there: a fresh trace from that cell and a segment running on from it.
    ASSERT_TRUE(U_LIVEMAPPER_bExtendFTCContourSeg(la, lo, 1, 2, 1.0));
    EXPECT_EQ(F.s32HitX, cell);
    EXPECT_EQ(F.s32IndX_A[0], cell);
    EXPECT_EQ(Q.s32FTCStatus, QZ_FOLLOW_CONTOUR_CHANGE_SETTING_RESULT);
    // Offset 2 m to the south, from the new hit on.
    ASSERT_GT(Q.s32FTCPointsA, 1);
    EXPECT_DOUBLE_EQ(Q.dLatA[0], cellPos(cell, 509).lat);
    EXPECT_NEAR(Q.dLonA[0], cellPos(cell, 507).lon, 2e-5);
    EXPECT_GT(Q.dLonA[1], Q.dLonA[0]);
}

// No source cell: no side chosen, an empty chosen chain, or a route the segment builder did not
// build (its index list is stale).
TEST_F(FtcGrid, NoSourceCell) {
    longLine();
    ASSERT_EQ(query(500, 507), 1);
    double x, y;
    const Pos p = cellPos(520, 507);
    EXPECT_FALSE(U_MAPGENERATOR_bGetOriginalPoint(p.lat, p.lon, &x, &y)) << "no side chosen";
    EXPECT_FALSE(U_LIVEMAPPER_bExtendFTCContourSeg(p.lat, p.lon, 1, 0, 1.0));
    U_MAPGENERATOR_bUpdateFTCContour(1, 0, FALSE);
    EXPECT_FALSE(U_MAPGENERATOR_bGetOriginalPoint(p.lat, p.lon, &x, &y)) << "after the route builder";
    U_MAPGENERATOR_bUpdateFTCContourSeg(1, 1, 0);
    EXPECT_TRUE(U_MAPGENERATOR_bGetOriginalPoint(p.lat, p.lon, &x, &y));
    F.s32Ind_A_Index = 0;
    EXPECT_FALSE(U_MAPGENERATOR_bGetOriginalPoint(p.lat, p.lon, &x, &y)) << "an empty chain";
}

}  // namespace
}  // namespace ftc_test
