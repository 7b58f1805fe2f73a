// Follow-the-contour search and tracing on grids written cell by cell: which cell the search hits,
// what keeps it from hitting, closed and merged chains, the coverage and cell limits, the side with
// deeper ground, the previews, and the trace map kept to the non-current buffer.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ftc_env.h"

namespace ftc_test {
namespace {

// ---- Search.

struct SearchCase {
    const char* name;
    std::function<double(int, int)> depth;
    int cursorX, cursorY;
    float offset;  // the live-map manager's lake-level offset, 0 for none
    bool found;
    int hitX, hitY;
};

class Search : public FtcGrid, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Search, Hit) {
    const SearchCase& c = GetParam();
    depth(c.depth);
    LiveMapper.bUseDptOffset = c.offset != 0;
    LiveMapper.fDptOffset = c.offset;
    const Pos p = cellPos(c.cursorX, c.cursorY);
    EXPECT_EQ(U_MAPGENERATOR_bHasCloseContour(p.lat, p.lon, 1.0, c.offset), c.found);
    EXPECT_EQ(U_MAPGENERATOR_s32GetActiveTraceMode(), c.found ? 1 : 0);
    if (c.found) {
        EXPECT_EQ(F.s32HitX, c.hitX);
        EXPECT_EQ(F.s32HitY, c.hitY);
    }
}

// 2 m with 4 m west of x = 506 and east of x = 508; a step 2 m / 4 m at x = 514; 0.5 m shallows.
double trough(int x, int) {
    return x <= 505 || x >= 509 ? 4.0 : 2.0;
}
double stepAt514(int x, int) {
    return x >= 514 ? 4.0 : 2.0;
}
double shallows(int x, int) {
    return x >= 510 ? 2.0 : 0.5;
}

INSTANTIATE_TEST_SUITE_P(
    Ftc, Search,
    ::testing::Values(
        // The cursor's own cell lies on the shallow side of the step.
        SearchCase{"OwnCell", stepAt514, 513, 507, 0, true, 513, 507},
        // Contour cells one east and one west: the spiral looks east first.
        SearchCase{"EastBeforeWest", trough, 507, 507, 0, true, 508, 507},
        // Five cells: in ring 5, whose east side it reaches from the south-east corner.
        SearchCase{"FiveCellsAway", stepAt514, 508, 507, 0, true, 513, 512},
        SearchCase{"SixCellsAway", stepAt514, 507, 507, 0, false, 0, 0},
        SearchCase{"ShallowsReachable", shallows, 509, 507, 0, true, 509, 507},
        // An offset of -1 m leaves the 0.5 m cells at or below zero: they never qualify.
        SearchCase{"OffsetMakesShallowsUnreachable", shallows, 509, 507, -1.0f, false, 0, 0},
        SearchCase{"NoDataAtAll", [](int, int) { return NAN; }, 507, 507, 0, false, 0, 0}),
    [](const ::testing::TestParamInfo<SearchCase>& i) { return std::string(i.param.name); });

TEST_F(FtcGrid, SearchOutsideTheDataExtentOrWithoutASurface) {
    depth(stepAt514);
    MapGenerator.s16M2MRange[1] = 513;  // cursor column 513 lies at the extent's end
    EXPECT_EQ(query(513, 507), 0);
    MapGenerator.s16M2MRange[1] = 1015;
    QZShmGrid.bValid = FALSE;
    EXPECT_EQ(query(513, 507), 0);
    QZShmGrid.bValid = TRUE;
    EXPECT_EQ(query(513, 507), 1);
}

// The query bands with the live-map manager's lake-level offset only while it is in use.
TEST_F(FtcGrid, QueryTakesTheManagersOffset) {
    depth(shallows);
    LiveMapper.fDptOffset = -1.0f;
    LiveMapper.bUseDptOffset = FALSE;
    EXPECT_EQ(query(509, 507), 1);
    LiveMapper.bUseDptOffset = TRUE;
    EXPECT_EQ(query(509, 507), 0);
}

// ---- Query modes and hardness.

struct ModeCase {
    const char* name;
    S32 mode;
    bool depthGrid, hardGrid;
    int cursorHardness, btMin;
    S32 result;
};

class Modes : public FtcGrid, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(Modes, Query) {
    const ModeCase& c = GetParam();
    if (c.depthGrid) depth(stepAt514);
    // Hardness 40 east of x = 512, 10 elsewhere; the cursor's cell as given.
    if (c.hardGrid)
        hardness([&](int x, int y) { return x == 511 && y == 507 ? c.cursorHardness : x >= 512 ? 40 : 10; });
    EXPECT_EQ(query(511, 507, 1.0, c.mode, c.btMin), c.result);
    if (c.result == 2) {
        // The hit is the cursor cell, with the cursor's value.
        EXPECT_EQ(F.s32HitX, 511);
        EXPECT_EQ(F.s32FTCContourMultiplier, c.cursorHardness);
        EXPECT_DOUBLE_EQ(Q.dFTCContourDeptm, c.cursorHardness * 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ftc, Modes,
    ::testing::Values(ModeCase{"DepthOnly", 1, true, true, 10, 0, 1},
                      ModeCase{"DepthNoDepth", 1, false, true, 10, 0, 0},
                      ModeCase{"DepthOverHardness", 4, false, true, 10, 0, 2},
                      ModeCase{"HardnessOverDepth", 3, true, true, 10, 0, 2},
                      ModeCase{"HardnessOverDepthNoHardness", 3, true, false, 10, 0, 1},
                      ModeCase{"ModeZeroIsHardness", 0, true, true, 10, 0, 2},
                      ModeCase{"UnknownModeIsHardness", 7, true, true, 10, 0, 2},
                      // No hardness at the cursor: no hit although hard ground lies next to it.
                      ModeCase{"NoHardnessAtCursor", 2, false, true, -1, 0, 0},
                      // Below the display minimum with harder ground in the spiral: the iso-line of
                      // the cursor's own value.
                      ModeCase{"BelowDisplayMinimum", 2, false, true, 10, 20, 2},
                      ModeCase{"NothingAboveDisplayMinimum", 2, false, true, 10, 45, 0}),
    [](const ::testing::TestParamInfo<ModeCase>& i) { return std::string(i.param.name); });

// An interval of 0 or of no number would divide by zero: the query fails at once.
TEST_F(FtcGrid, IntervalWithoutWidth) {
    depth(stepAt514);
    for (double interval : {0.0, (double)NAN, (double)INFINITY, -(double)INFINITY})
        EXPECT_EQ(query(513, 507, interval), 0) << interval;
    // 2 m over 4 m: the hit's band is 4 of 0.5 m.
    EXPECT_EQ(query(513, 507, 0.5), 1);
    EXPECT_DOUBLE_EQ(Q.dFTCContourDeptm, 2.0);
}

// ---- Tracing.

std::vector<std::pair<int, int>> chain(const S32* x, const S32* y, S32 n) {
    std::vector<std::pair<int, int>> c;
    for (S32 k = 0; k < n; k++) c.emplace_back(x[k], y[k]);
    return c;
}

TEST_F(FtcGrid, HumpGivesALoop) {
    depth(hump);
    // The cursor 24 m east of the top lies on the shallow side of the 7 m contour, in 6 m.
    ASSERT_EQ(query(624, 500), 1);
    EXPECT_TRUE(F.bFTCIsLoop);
    EXPECT_TRUE(F.bFTCDataValid);
    const S32 n = F.s32Ind_A_Index;
    ASSERT_GT(n, 100);
    ASSERT_EQ(F.s32Ind_B_Index, n);
    auto a = chain(F.s32IndX_A, F.s32IndY_A, n), b = chain(F.s32IndX_B, F.s32IndY_B, n);
    std::reverse(b.begin(), b.end());
    EXPECT_EQ(a, b) << "B is A reversed";
    EXPECT_EQ(a.front(), a.back()) << "a closed chain ends at its start";
    // Deeper ground lies outside: to the right of A, so A runs anticlockwise on a north-up chart
    // (X east, Y south): its cross product with the radius is negative.
    const double rx = a[0].first - 600.0, ry = a[0].second - 500.0;
    const double tx = a[4].first - a[0].first, ty = a[4].second - a[0].second;
    EXPECT_LT(rx * ty - ry * tx, 0);
    // The previews run halfway round, every 7th cell, ending on cell n/2.
    const S32 want = std::min((n / 2 - 1) / 7 + 1, 60) + ((n / 2 - 1) / 7 < 59 ? 1 : 0);
    EXPECT_EQ(Q.s32FTCPointsA, want);
    EXPECT_EQ(Q.s32FTCPointsB, want);
    const Pos half = cellPos(a[n / 2].first, a[n / 2].second);
    EXPECT_DOUBLE_EQ(Q.dLatA[want - 1], half.lat);
    EXPECT_DOUBLE_EQ(Q.dLonA[want - 1], half.lon);
    const Pos seventh = cellPos(a[7].first, a[7].second);
    EXPECT_DOUBLE_EQ(Q.dLatA[1], seventh.lat);
    EXPECT_EQ(Q.s32FTCStatus, QZ_FOLLOW_CONTOUR_QUERY_RESULT);
    EXPECT_EQ(Q.s32FTCPointsHL, 0);
    EXPECT_EQ(F.s32FTCSideSelected, -1);
    EXPECT_DOUBLE_EQ(Q.dFTCContourDeptm, 6.0);
    EXPECT_DOUBLE_EQ(F.dFTCRefLat, kLat);
}

// A deep 21 x 21 block in 2 m water, its ring of contour cells cut north of it by a column strip
// without data: a strip one cell wide leaves the chain ends two apart (closed), two wide three apart.
struct GapCase {
    int width;
    bool loop;
};
class Gap : public FtcGrid, public ::testing::WithParamInterface<GapCase> {};

TEST_P(Gap, EndsCloseTogether) {
    const int w = GetParam().width;
    depth([w](int x, int y) {
        if (x >= 500 && x <= 520 && y >= 500 && y <= 520) return 4.0;
        if (y < 500 && x >= 510 && x < 510 + w) return (double)NAN;
        return 2.0;
    });
    ASSERT_EQ(query(510, 521), 1);
    EXPECT_EQ((bool)F.bFTCIsLoop, GetParam().loop);
    if (F.bFTCIsLoop) {
        auto a = chain(F.s32IndX_A, F.s32IndY_A, F.s32Ind_A_Index);
        EXPECT_EQ(a.front(), a.back());
        EXPECT_EQ(a.front(), std::make_pair(510, 521));
    } else {
        EXPECT_EQ(F.s32IndX_A[0], 510);
        EXPECT_EQ(F.s32IndX_B[0], 510);
    }
}
INSTANTIATE_TEST_SUITE_P(Ftc, Gap, ::testing::Values(GapCase{1, true}, GapCase{2, false}));

// A straight contour of `len` cells along row 507 (2 m over 4 m in row 508, nothing else).
void line(int x0, int len) {
    FtcGrid::depth([=](int x, int y) {
        if (x < x0 || x >= x0 + len) return (double)NAN;
        return y == 507 ? 2.0 : y == 508 ? 4.0 : (double)NAN;
    });
}

struct CoverageCase {
    int len;
    bool traced;
    S32 previewA;
};
class Coverage : public FtcGrid, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(Coverage, Extent) {
    const CoverageCase& c = GetParam();
    line(500, c.len);
    EXPECT_EQ(query(500, 507), c.traced ? 1 : 0);
    EXPECT_EQ((bool)F.bFTCDataValid, c.traced);
    if (!c.traced) return;
    EXPECT_EQ(Q.s32FTCPointsA, c.previewA);
    EXPECT_EQ(Q.s32FTCPointsB, 0) << "chain B holds the hit cell alone";
    if (c.previewA) {
        // Every 7th cell and then the far end.
        const Pos end = cellPos(500 + c.len - 1, 507);
        EXPECT_DOUBLE_EQ(Q.dLonA[c.previewA - 1], end.lon);
        EXPECT_DOUBLE_EQ(Q.dLonA[1], cellPos(507, 507).lon);
    }
}
// 9 cells span 8: refused; 10 span 9. A chain of 10 cells has no preview, 11 has cells 0 and 7
// and the far end, 25 has 4 + the far end, 22 ends on a 7th cell.
INSTANTIATE_TEST_SUITE_P(Ftc, Coverage,
                         ::testing::Values(CoverageCase{9, false, 0}, CoverageCase{10, true, 0},
                                           CoverageCase{11, true, 3}, CoverageCase{25, true, 5},
                                           CoverageCase{22, true, 4}));

// A short chain A and a chain B of fewer than six cells: the tangent takes B's last cell, not
// whatever an earlier trace left in B's sixth place.
TEST_F(FtcGrid, ShortChainsTakeTheLastCellOfB) {
    line(500, 10);
    // Left over from an earlier trace: B[5] east of the hit would point the normal north.
    MapGenerator_FTCData.s32IndX_B[5] = 505;
    MapGenerator_FTCData.s32IndY_B[5] = 507;
    ASSERT_EQ(query(504, 507), 1);
    EXPECT_EQ(F.s32Ind_A_Index, 6);
    EXPECT_EQ(F.s32Ind_B_Index, 5);
    EXPECT_EQ(F.s32IndX_A[1], 505) << "A runs east with the deeper row on its right";
    EXPECT_EQ(F.s32IndX_B[1], 503);
    EXPECT_EQ(F.s32FTCDirection, 1);
}

// The deeper side decides which chain is A, whichever way the search found the line.
TEST_F(FtcGrid, ChainAHasDeeperGroundOnItsRight) {
    // 4 m north of row 507, 2 m from it southward: the line runs along row 507, deep to the north.
    depth([](int x, int y) { return x < 400 || x > 600 ? (double)NAN : y < 507 ? 4.0 : 2.0; });
    ASSERT_EQ(query(500, 507), 1);
    EXPECT_LT(F.s32IndX_A[5], 500) << "deeper north: right of a westward chain";
    EXPECT_GT(F.s32IndX_B[5], 500);
}

// At most 8191 contour cells: a chain that closes or merges holds the hit cell twice.
struct LimitCase {
    int lineCells;
    bool traced;
};
class Limit : public FtcGrid, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(Limit, MarkedCells) {
    const int len = GetParam().lineCells;
    // 2023 isolated deep cells in 2 m water mark their four neighbours each: 8092 cells; the line
    // adds its own.
    std::vector<double> g((size_t)QZSHMGRID_SIZE * QZSHMGRID_SIZE, NAN);
    auto at = [&](int x, int y) -> double& { return g[(size_t)x * QZSHMGRID_SIZE + y]; };
    for (int k = 0; k < 2023; k++) {
        const int x = 10 + 3 * (k / 45), y = 10 + 3 * (k % 45);
        at(x, y) = 4.0;
        at(x - 1, y) = at(x + 1, y) = at(x, y - 1) = at(x, y + 1) = 2.0;
    }
    for (int x = 100; x < 100 + len; x++) at(x, 800) = 2.0, at(x, 801) = 4.0;
    depth([&](int x, int y) { return at(x, y); });
    EXPECT_EQ(query(150, 800), GetParam().traced ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Ftc, Limit, ::testing::Values(LimitCase{99, true}, LimitCase{100, false}));

// The trace map is the buffer that is not shown; the shown depths stay as they were.
TEST_F(FtcGrid, TraceMapIsTheOtherBuffer) {
    depth(hump);
    std::vector<S16> before(&QZShmGrid.s16Depth0[0][0],
                            &QZShmGrid.s16Depth0[0][0] + QZSHMGRID_SIZE * QZSHMGRID_SIZE);
    ASSERT_EQ(query(624, 500), 1);
    EXPECT_EQ(0, std::memcmp(before.data(), QZShmGrid.s16Depth0, before.size() * sizeof(S16)));
    // The other buffer holds the trace map: marks, and -1 for what the trace took or never marked.
    for (int x = 0; x < QZSHMGRID_SIZE; x++)
        for (int y = 0; y < QZSHMGRID_SIZE; y++)
            ASSERT_TRUE(QZShmGrid.s16Depth1[x][y] == -1 || QZShmGrid.s16Depth1[x][y] == 1) << x << "," << y;
    EXPECT_EQ(QZShmGrid.s16Depth1[624][500], -1) << "the hit cell was taken";
    // The query asked the gridder to stop.
    EXPECT_EQ(MapGenerator.s16TileProcessing, -1);
}

}  // namespace
}  // namespace ftc_test
