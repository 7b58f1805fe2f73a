// Depth profiles across tiles, the polyline resamplers (against shapely), the contour request,
// and the interface's height and mesh entry points.

#include <math.h>
#include <stdio.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "dam_fixture.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "terrain/dam_lib.h"
#include "terrain/dam_query.h"

namespace {

namespace dam = tessix_test::dam;

// Runs the library's query and mesh entry points on a small dataset written to a temporary
// directory, three tiles by two. SetUp initialises the library, builds and writes the dataset and
// opens it; TearDown shuts the library down. Tests pass world coordinates, offset by kX and kY, or
// dataset coordinates counted from that origin, and compare the answers with heightAt, which asks
// a single tile directly. The set of loaded tiles is shared library state, so several tests also
// check that a call leaves it as it was.
class DamProfiles : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    // Handed to InitDamLib as raw pointers with the sizes 256 x 4096 and 65536. As members they
    // outlive the shutdown in TearDown.
    std::vector<U8> blocks = std::vector<U8>(256 * 4096), load = std::vector<U8>(1 << 16);
    dam::Dataset d;
    // At 6000000 neighbouring floats are 0.5 apart, so the tests subtract the origin in double
    // before they narrow a coordinate to float.
    static constexpr double kX = 500000, kY = 6000000;

    void SetUp() override {
        tessix_test::vInitRuntime();
        ASSERT_EQ(InitDamLib((S32)load.size(), load.data(), 256, 4096, blocks.data()), 1);
        dam::Options o;
        o.tilesX = 3;  // tiles of 32 units
        o.tilesY = 2;
        d = dam::build(o);
        ASSERT_TRUE(dam::write(d, dir.file("d.DDS")));
        ASSERT_EQ(OpenDataset(dir.file("d.DDS").c_str()), 1);
    }
    void TearDown() override { ShutDownDamLib(); }
    // The height a tile gives at a dataset point, loading it for the question.
    S32 heightAt(float x, float y) {
        const S32 t = GetTileByPos(x, y, 1);
        EXPECT_GE(t, 0);
        // Remembers whether the tile was loaded already, so that only a tile brought in for this
        // question is released. Otherwise the checks for kept tiles would fail after a call to
        // heightAt.
        const bool was = GetTileStatus(t) == 1;
        EXPECT_EQ(LoadTile(t), 1);
        S32 h = 0x5555;
        EXPECT_EQ(DamTile_GetMeshValue(DatasetMgr_LoadedTile(&gDatasetMgr, t), FIX(x), FIX(y), 1, &h, nullptr, nullptr), 1);
        if (!was) ReleaseTile(t);
        return h;
    }
};

// Samples are spaced evenly by length along the path, both ends included, so n samples lie length
// / (n - 1) apart. The corner path is 3 + 4 = 7 long and its 8 samples are 1 apart. Repeated
// vertices add no length, a path without length repeats its point, and a single sample takes the
// last vertex.
TEST(DamResampling, EvenlyAlongPolylines) {
    tessix_test::vInitRuntime();
    struct {
        const char* what;
        std::vector<float> xs, ys;
        S32 n;
        std::vector<float> ox, oy;
    } cases[] = {
        {"a line of 10", {0, 10}, {0, 0}, 6, {0, 2, 4, 6, 8, 10}, {0, 0, 0, 0, 0, 0}},
        {"two samples", {0, 3, 3}, {0, 0, 4}, 2, {0, 3}, {0, 4}},
        {"one sample: the last vertex", {0, 3, 3}, {0, 0, 4}, 1, {3}, {4}},
        {"round a corner", {0, 3, 3}, {0, 0, 4}, 8, {0, 1, 2, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 1, 2, 3, 4}},
        {"repeated vertices", {0, 0, 4, 4, 4}, {0, 0, 0, 0, 0}, 5, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}},
        {"no length", {2, 2, 2}, {5, 5, 5}, 4, {2, 2, 2, 2}, {5, 5, 5, 5}},
        {"one vertex", {7}, {8}, 3, {7, 7, 7}, {8, 8, 8}},
    };
    for (const auto& c : cases) {
        std::vector<float> ox(c.n, -1), oy(c.n, -1);
        ASSERT_EQ(InterpPolyLine(c.xs.data(), c.ys.data(), (S32)c.xs.size(), ox.data(), oy.data(), c.n), 0) << c.what;
        for (S32 j = 0; j < c.n; j++) {
            EXPECT_NEAR(ox[j], c.ox[j], 1e-5) << c.what << " " << j;
            EXPECT_NEAR(oy[j], c.oy[j], 1e-5) << c.what << " " << j;
        }
        std::vector<S32> fx(c.xs.size()), fy(c.xs.size()), fox(c.n, -1), foy(c.n, -1);
        // The integer version gets the same path at 80 times the size. Its results may be off by
        // 1, which is 1/80 of an original unit.
        for (size_t i = 0; i < c.xs.size(); i++) fx[i] = (S32)(c.xs[i] * 80), fy[i] = (S32)(c.ys[i] * 80);
        ASSERT_EQ(InterpPolyLine_Fix(fx.data(), fy.data(), (S32)fx.size(), fox.data(), foy.data(), c.n), 0) << c.what;
        for (S32 j = 0; j < c.n; j++) {
            EXPECT_NEAR(fox[j], c.ox[j] * 80, 1) << c.what << " " << j;
            EXPECT_NEAR(foy[j], c.oy[j] * 80, 1) << c.what << " " << j;
        }
    }
    float x[2] = {0, 1}, o[2];
    // No samples requested, or no vertices given, is refused with -1.
    EXPECT_EQ(InterpPolyLine(x, x, 2, o, o, 0), -1);
    EXPECT_EQ(InterpPolyLine(x, x, 0, o, o, 2), -1);
    // Lengths whose squares do not fit 32 bits.
    const S32 bx[2] = {0, 3000000}, by[2] = {0, 4000000};
    S32 px[3], py[3];
    ASSERT_EQ(InterpPolyLine_Fix(bx, by, 2, px, py, 3), 0);
    // A 3-4-5 triangle of length 5000000. The square of 3000000 alone is 9e12, far above the
    // 32-bit limit, and the middle sample still has to be exactly half way.
    EXPECT_EQ(px[1], 1500000);
    EXPECT_EQ(py[1], 2000000);
}

// Positions of a polyline with corners and repeated vertices, as shapely interpolates it.
TEST_F(DamProfiles, PositionsEqualShapely) {
    const std::vector<double> xs = {kX + 2, kX + 40, kX + 40, kX + 90, kX + 10.5}, ys = {kY + 3, kY + 3, kY + 3, kY + 60, kY + 33.25};
    const S32 n = 37;
    std::vector<S32> heights(n);
    std::vector<double> ox(n), oy(n);
    EXPECT_EQ(GetZProfile(xs.data(), ys.data(), (S32)xs.size(), n, 1, heights.data(), ox.data(), oy.data()), 1);
    // The script gets the sample count and one "x,y" argument per vertex, and prints one position
    // per line in sample order.
    std::vector<std::string> argv = {"/usr/bin/python3", DAM_PICTURES_PY, "interpolate", std::to_string(n)};
    for (size_t i = 0; i < xs.size(); i++) {
        char p[64];
        // Offsets from the origin are passed, and three decimals hold all of these vertices
        // exactly.
        snprintf(p, sizeof p, "%.3f,%.3f", xs[i] - kX, ys[i] - kY);
        argv.push_back(p);
    }
    std::string out;
    ASSERT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
    std::istringstream lines(out);
    for (S32 j = 0; j < n; j++) {
        double x, y;
        ASSERT_TRUE(lines >> x >> y);
        // Single precision of lengths near 150 units.
        EXPECT_NEAR(ox[j] - kX, x, 2e-4) << j;
        EXPECT_NEAR(oy[j] - kY, y, 2e-4) << j;
    }
}

TEST_F(DamProfiles, HeightsAcrossTilesInEveryMode) {
    // The path runs through tiles 0, 1 and 2 and enters tile 5 at about x = 75.7, where y reaches
    // 32, so it crosses tile borders in both directions.
    const double xs[] = {kX + 1, kX + 95, kX + 95}, ys[] = {kY + 1, kY + 40, kY + 63};
    const S32 n = 25;
    std::vector<S32> fixed(n);
    std::vector<double> ox(n), oy(n);
    ASSERT_EQ(GetZProfile(xs, ys, 3, n, 1, fixed.data(), ox.data(), oy.data()), 1);
    // Asks at the positions the profile returned, not at recomputed ones, so only the heights are
    // under test.
    for (S32 j = 0; j < n; j++) EXPECT_EQ(fixed[j], heightAt((float)(ox[j] - kX), (float)(oy[j] - kY))) << j;
    S32 loadedTiles[8];
    EXPECT_EQ(GetLoadedTiles(loadedTiles, 8), 0) << "the profile's own tiles are released";

    std::vector<S32> shifted(n), other(n);
    std::vector<float> units(n);
    ASSERT_EQ(GetZProfile(xs, ys, 3, n, 2, shifted.data(), nullptr, nullptr), 1);
    ASSERT_EQ(GetZProfile(xs, ys, 3, n, 0, units.data(), nullptr, nullptr), 1);
    ASSERT_EQ(GetZProfile(xs, ys, 3, n, 7, other.data(), nullptr, nullptr), 1);
    for (S32 j = 0; j < n; j++) {
        // Mode 1 gives eighths of a unit and mode 2 units times 65536, hence the factor 65536 / 8
        // = 8192: a height of 3 units is 24 in mode 1 and 196608 in mode 2. Mode 0 writes floats
        // in units, and dividing by 8 is exact in binary.
        EXPECT_EQ(shifted[j], fixed[j] * 8192) << j;
        EXPECT_EQ(units[j], fixed[j] / 8.0f) << j;
        EXPECT_EQ(other[j], fixed[j]) << "another mode is mode 1";
    }
    // With count = n the vertices are the samples.
    std::vector<S32> three(3);
    // Even spacing would put the middle sample about 62.4 along a path of 124.8, well before the
    // corner at 101.8. With as many samples as vertices, the corner itself is returned.
    ASSERT_EQ(GetZProfile(xs, ys, 3, 3, 1, three.data(), ox.data(), oy.data()), 1);
    for (int i = 0; i < 3; i++) {
        // Positions pass through single precision relative to the origin before it is added back.
        EXPECT_DOUBLE_EQ(ox[i], (double)(float)(xs[i] - kX) + kX);
        EXPECT_EQ(three[i], heightAt((float)(xs[i] - kX), (float)(ys[i] - kY)));
    }
}

TEST_F(DamProfiles, SamplesOutsideAndTilesKept) {
    // Samples 0, 2, ... 10 units along a line of 10 from x = -4: the first two outside the dataset.
    const double xs[] = {kX - 4, kX + 6}, ys[] = {kY + 5, kY + 5};
    ASSERT_EQ(LoadTile(0), 1);
    std::vector<S32> h(6, 0x4444);
    std::vector<double> ox(6), oy(6);
    // Samples outside the dataset get height 0 and the call still succeeds, unlike a tile that
    // fails to load. x = 0 lies on the border and counts as inside.
    ASSERT_EQ(GetZProfile(xs, ys, 2, 6, 1, h.data(), ox.data(), oy.data()), 1);
    for (S32 j = 0; j < 6; j++) EXPECT_DOUBLE_EQ(ox[j], kX - 4 + 2 * j);
    EXPECT_EQ(h[0], 0);
    EXPECT_EQ(h[1], 0);
    EXPECT_EQ(h[2], heightAt(0, 5));
    EXPECT_EQ(GetTileStatus(0), 1) << "loaded before: kept";
    // n = 1: the last vertex alone; n = 2: both ends.
    std::vector<double> one(1), two(2), y1(1), y2(2);
    ASSERT_EQ(GetZProfile(xs, ys, 2, 1, 1, h.data(), one.data(), y1.data()), 1);
    EXPECT_DOUBLE_EQ(one[0], kX + 6);
    ASSERT_EQ(GetZProfile(xs, ys, 2, 2, 1, h.data(), two.data(), y2.data()), 1);
    EXPECT_DOUBLE_EQ(two[0], kX - 4);
    EXPECT_DOUBLE_EQ(two[1], kX + 6);
    EXPECT_EQ(GetZProfile(xs, ys, 2, 0, 1, h.data(), nullptr, nullptr), 0);
    EXPECT_EQ(GetZProfile(xs, ys, 0, 3, 1, h.data(), nullptr, nullptr), 0);
}

// A tile that does not load ends the walk: the samples from there on are no heights, by mode.
TEST_F(DamProfiles, TilesThatDoNotLoad) {
    // Tile 1 covers x from 32 to 64 in the lower row, so the profile along y = 1 has to pass
    // through it.
    ASSERT_EQ(unlink(dir.file(d.names[1]).c_str()), 0);
    const double xs[] = {kX + 1, kX + 95}, ys[] = {kY + 1, kY + 1};
    const struct {
        S32 mode;
        S32 invalid;
    } modes[] = {{1, 0x1000000}, {2, 0x1000000}, {0, 0}};
    for (const auto& m : modes) {
        std::vector<S32> h(20, 0x4444);
        EXPECT_EQ(GetZProfile(xs, ys, 2, 20, m.mode, h.data(), nullptr, nullptr), 0) << m.mode;
        EXPECT_NE(h[0], (m.mode == 0 ? 0 : 0x1000000)) << "answered before the gap";
        // The 20 samples are 94 / 19, about 4.95 units, apart: sample 6 at x = 30.7 is the last in
        // tile 0, and sample 8 at 40.6 lies well inside the missing tile.
        for (int j = 8; j < 20; j++) {
            if (m.mode == 0) {
                float f;
                // Mode 0 stores floats in the caller's buffer, so the bits are copied out rather
                // than converted from an integer.
                memcpy(&f, &h[j], 4);
                EXPECT_EQ(f, -99999.0f) << j;
            } else {
                EXPECT_EQ(h[j], m.invalid) << j;
            }
        }
    }
}

TEST_F(DamProfiles, ContourRequestLoadsAndReleases) {
    ASSERT_EQ(LoadTile(4), 1);
    // Touches all six tiles, so the request has to load the other five and release them again,
    // leaving only tile 4.
    const DamRect rect = {kX + 1, kY + 1, kX + 90, kY + 50};
    DamContourGrid grid = {4, {0, 0, 0}, 8, 8, nullptr};
    EXPECT_EQ(GetContourLines(&rect, &grid, nullptr, nullptr, 0, nullptr), 1);
    S32 list[8];
    EXPECT_EQ(GetLoadedTiles(list, 8), 1);
    EXPECT_EQ(list[0], 4);
    std::vector<U8> cells(8 * 8 * 4);
    // An existing grid is accepted only if it agrees with the requested one; a different type or
    // width makes the call return 0.
    DamContourGrid existing = {4, {0, 0, 0}, 8, 8, cells.data()};
    EXPECT_EQ(GetContourLines(&rect, &grid, nullptr, nullptr, 0, &existing), 1);
    existing.type = 2;
    EXPECT_EQ(GetContourLines(&rect, &grid, nullptr, nullptr, 0, &existing), 0);
    // Restores the type, so that the width alone causes the next refusal.
    existing.type = 4;
    existing.width = 9;
    EXPECT_EQ(GetContourLines(&rect, &grid, nullptr, nullptr, 0, &existing), 0);
    // Tile 2 was released after the earlier requests and must be read from its file again. The
    // request then fails, and tile 4 is still the only one loaded.
    ASSERT_EQ(unlink(dir.file(d.names[2]).c_str()), 0);
    EXPECT_EQ(GetContourLines(&rect, &grid, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(GetLoadedTiles(list, 8), 1) << "what it loaded is released";
}

TEST_F(DamProfiles, HeightAtAPoint) {
    S32 z = 5, water = 5, tile = -7;
    struct {
        const char* what;
        double x, y;
        S32 mode, result;
    } refused[] = {
        {"mode 2", 10, 10, 2, -1},
        {"outside the dataset", 200, 10, 1, -1},
        {"outside in world coordinates", 10, 10, 0, -1},
        {"a tile not loaded", 10, 10, 1, 0},
    };
    for (const auto& c : refused) {
        // Reset before each case, so the refusal values below prove that the call wrote both
        // outputs. -1 means a bad mode or a point outside the dataset, 0 a tile that is not
        // loaded.
        z = water = 5;
        EXPECT_EQ(GetZValue(c.x, c.y, c.mode, &z, &water, &tile), c.result) << c.what;
        EXPECT_EQ(z, 0x7FFFFFFF) << c.what;
        EXPECT_EQ(water, 0) << c.what;
    }
    // Has to come after the refusals, since one of them needs tile 0 to be absent.
    ASSERT_EQ(LoadTile(0), 1);
    const S32 h = heightAt(10, 10);
    for (float e : {1.0f, 2.5f}) {
        SetVerticalExageration(e);
        const S32 ve = gDamCamera.verticalExaggeration;
        EXPECT_EQ(GetZValue(10, 10, 1, &z, &water, &tile), 1);
        EXPECT_EQ(tile, 0);
        // h is in eighths, so the shift by 3 removes them and leaves the scale of the exaggeration
        // factor. The product is formed in 64 bits to keep it from overflowing first.
        EXPECT_EQ(z, (S32)(((S64)h * ve) >> 3));
        EXPECT_GE(water, 0);
        EXPECT_EQ(GetZValue(kX + 10, kY + 10, 0, &z, nullptr, nullptr), 1);
        EXPECT_EQ(z, (S32)(((S64)h * ve) >> 3));
        EXPECT_EQ(GetZValue(10, 10, 3, &z, nullptr, nullptr), 1) << "W3D at scale 1";
    }
    // The exaggerated height saturates rather than wraps.
    gDamCamera.verticalExaggeration = 0x7fffffff;
    EXPECT_EQ(GetZValue(10, 10, 1, &z, &water, nullptr), 1);
    // With this factor the result leaves the 32-bit range once the ground is more than 8 eighths
    // from zero; exactly 8 already gives 0x7fffffff. The check relies on the terrain at (10, 10)
    // being that far from zero.
    EXPECT_EQ(z, h < 0 ? (S32)0x80000000 : 0x7fffffff);
}

TEST_F(DamProfiles, MeshesThroughTheInterface) {
    std::vector<IPoint3d> a(4000), b(4000);
    // Room for 4000 vertices: three floats each for normals, two for texture coordinates and one
    // for water.
    std::vector<float> na(12000), nb(12000), ta(8000), tb(8000), wa(4000), wb(4000);
    EXPECT_EQ(RefineTileMesh(0, a.data(), na.data(), wa.data(), ta.data(), 4000), 0) << "not loaded";
    EXPECT_EQ(RefineTileMesh(-1, a.data(), na.data(), wa.data(), ta.data(), 4000), 0);
    ASSERT_EQ(LoadTile(0), 1);
    SetCameraPos(16, 16, 40);
    SetCameraViewDirection(0, 0, -1);
    BeginNewRefinement();
    const S32 n = RefineTileMesh(0, a.data(), na.data(), wa.data(), ta.data(), 4000);
    EXPECT_GT(n, 0);
    // Starts the refinement again with the camera unchanged, so the direct call on the tile must
    // give the same vertex count and positions as the call by tile number.
    BeginNewRefinement();
    EXPECT_EQ(DamTile_RefineTileMesh(DatasetMgr_LoadedTile(&gDatasetMgr, 0), b.data(), nb.data(), wb.data(), tb.data(), 4000), n);
    EXPECT_EQ(memcmp(a.data(), b.data(), (size_t)n * sizeof(IPoint3d)), 0);
    std::vector<S32> idx(4000), wf(4000), tf(8000);
    S32 count = 0;
    // Carries the index buffer, its capacity and the place where the number of indices is
    // returned.
    const DamIndexOut out = {idx.data(), 4000, &count};
    EXPECT_GT(RefineTileStrip_Fix(0, a.data(), wf.data(), tf.data(), 4000, &out), 0);
    EXPECT_GT(count, 0);
    EXPECT_GT(RefineTileMesh_Fix(0, a.data(), wf.data(), tf.data(), 4000), 0);
    EXPECT_GT(RefineTileStrip(0, a.data(), na.data(), wa.data(), ta.data(), 4000, &out), 0);
}

}  // namespace
