// Follow-the-contour routes: the geometry operations on point lists (thinning, loop removal with its
// margin, headings, offsets), the route and segment builders on traced contours (offsets in whole
// metres, the sign of each side, loops, open routes joined behind the other chain, the highlight),
// the minimum depth, and extension and re-entry along the working route.

#include <gtest/gtest.h>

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
