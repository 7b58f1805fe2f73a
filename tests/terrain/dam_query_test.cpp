// Height, water depth, normal and face queries on loaded tiles, and depth profiles.

#include <math.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "dam_fixture.h"
#include "terrain/dam_query.h"

namespace {

using dam_test::DamLib;
namespace dam = tessix_test::dam;

DamNode face(DamGridPoint a, DamGridPoint b, DamGridPoint c, S32 za, S32 zb, S32 zc, S32 wa, S32 wb, S32 wc) {
    DamNode f;
    DamNode_DamNode(&f);
    f.p0 = a, f.p1 = b, f.p2 = c;
    f.z0 = za, f.z1 = zb, f.z2 = zc;
    f.w0 = wa, f.w1 = wb, f.w2 = wc;
    return f;
}

TEST(DamQueryFaces, ContainmentCountsEdgesAsInside) {
    DamNode n = face({0, 0}, {4, 0}, {0, 4}, 0, 0, 0, 0, 0, 0);
    struct {
        S32 x, y, inside;
    } cases[] = {{0, 0, 1},   {32, 0, 1},  {0, 32, 1},  {16, 16, 1}, {8, 8, 1},    {16, 0, 1},
                 {-1, 0, 0},  {0, -1, 0},  {17, 16, 0}, {33, 0, 0},  {16, 17, 0}, {-8, 40, 0}};
    for (const auto& c : cases) {
        const S32 p[2] = {c.x, c.y};
        EXPECT_EQ(DamNode_Contains(&n, p), c.inside) << c.x << "," << c.y;
    }
    // Coordinates whose products overflow 32 bits.
    DamNode big = face({0, 0}, {60000, 0}, {0, 60000}, 0, 0, 0, 0, 0, 0);
    const S32 far[2] = {479000, 479000}, near[2] = {1000, 1000};
    EXPECT_EQ(DamNode_Contains(&big, far), 0);
    EXPECT_EQ(DamNode_Contains(&big, near), 1);
}

TEST(DamQueryFaces, HeightsAndWaterDepths) {
    const S32 mid[2] = {8, 8};  // (1, 1) in grid units
    struct {
        DamNode f;
        S32 height, depth;
    } cases[] = {
        // Level at -16 eighths under water at 40: 56 deep.
        {face({0, 0}, {4, 0}, {0, 4}, -16, -16, -16, 40, 40, 40), -16, 56},
        // Water below the ground: 0.
        {face({0, 0}, {4, 0}, {0, 4}, -16, -16, -16, -40, -40, -40), -16, 0},
        // A slope of 8 eighths per unit in x: 8 at x = 1; water planes alike.
        {face({0, 0}, {4, 0}, {0, 4}, 0, 32, 0, 16, 48, 16), 8, 16},
        // Rounded to eighths, halves upward: 1/3 of 2 eighths.
        {face({0, 0}, {3, 0}, {0, 3}, 0, 2, 0, 0, 0, 0), 1, 0},
        // Degenerate: height 0; unequal water levels give no depth.
        {face({0, 0}, {2, 2}, {4, 4}, 80, 80, 80, 100, 120, 100), 0, 0},
        {face({0, 0}, {2, 2}, {4, 4}, 80, 80, 80, 100, 100, 100), 0, 100},
    };
    for (const auto& c : cases) {
        S32 depth = -99;
        EXPECT_EQ(DamNode_GetFaceValue(&c.f, mid, &depth), c.height) << c.f.z1;
        EXPECT_EQ(depth, c.depth) << c.f.z1;
    }
    // Heights beyond 32 bits saturate.
    DamNode steep = face({0, 0}, {1, 0}, {0, 1}, 0, 2000000000, 0, 0, 0, 0);
    const S32 out[2] = {800, 0};
    EXPECT_EQ(DamNode_GetFaceValue(&steep, out, nullptr), 0x7fffffff);
}

TEST(DamQueryFaces, NormalsWeightTheVertexNormals) {
    DamTile_InitNormalsTable();
    // Index 0 points straight up; the weights fall to the vertex the point stands on.
    DamNode f = face({0, 0}, {4, 0}, {0, 4}, 0, 0, 0, 0, 0, 0);
    f.normal0 = 0;
    f.normal1 = f.normal2 = 5 << 7 | 20;
    const S32 at0[3] = {0, 0, 0}, at1[3] = {32, 0, 0};
    float n[3] = {9, 9, 9};
    DamNode_GetFaceNormal(&f, at0, n);
    EXPECT_NEAR(n[2], 1.0f, 1e-6);
    DamNode_GetFaceNormal(&f, at1, n);
    for (int k = 0; k < 3; k++) EXPECT_NEAR(n[k], DamTile_sNormTable[f.normal1][k], 1e-6);
    // Upright in x and y: the plane of y and height serves.
    DamNode upright = face({0, 0}, {0, 4}, {0, 0}, 0, 0, 32, 0, 0, 0);
    upright.normal0 = upright.normal1 = upright.normal2 = 0;
    n[2] = 9;
    const S32 p[3] = {0, 8, 8};
    DamNode_GetFaceNormal(&upright, p, n);
    EXPECT_NEAR(n[2], 1.0f, 1e-6);
    // All degenerate: nothing written.
    DamNode flat = face({1, 1}, {1, 1}, {1, 1}, 8, 8, 8, 0, 0, 0);
    n[0] = 9;
    const S32 q[3] = {8, 8, 8};
    DamNode_GetFaceNormal(&flat, q, n);
    EXPECT_EQ(n[0], 9.0f);
}

class DamQuery : public DamLib {
protected:
    dam::Dataset d;
    DamTile* load(dam::Options o, S32 tile = 0) {
        initCache(1024, 4096);
        open(o, &d);
        EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, tile), 1);
        DamTile_InitNormalsTable();
        return gDatasetMgr.loaded[tile];
    }
};

// At every grid vertex the finest stored triangle has the vertex as a corner: the generator's
// height in eighths.
TEST_F(DamQuery, VertexHeightsAreTheGenerators) {
    for (bool prune : {false, true}) {
        dam::Options o;
        o.k = 4;
        o.tilesX = o.tilesY = 1;
        o.blockSize = 96;
        o.prune = prune;
        DamTile* t = load(o);
        const int g = d.gridSize;
        for (int y = 0; y < g; y++)
            for (int x = 0; x < g; x++) {
                S32 h = 0x12345;
                ASSERT_EQ(DamTile_GetMeshValue(t, x * 8, y * 8, 3, &h, nullptr, nullptr), 1) << x << "," << y;
                // Left-out children are interpolated within the rounding of an eighth.
                EXPECT_LE(abs(h - FIX(d.heights[0][(size_t)y * g + x])), prune ? 1 : 0) << x << "," << y;
            }
    }
}

// A plane is stored by its corners alone; any point inside answers the plane.
TEST_F(DamQuery, PlanesAnswerEveryPoint) {
    dam::Options o;
    o.k = 5;
    o.tilesX = o.tilesY = 1;
    o.height = [](double x, double y) { return 0.25 * x - 0.125 * y + 2; };
    DamTile* t = load(o);
    U32 seed = 9;
    for (int i = 0; i < 2000; i++) {
        seed = seed * 1664525u + 1013904223u;
        S32 qx = (S32)((seed >> 8) % (32 * 8 + 1)), qy = (S32)((seed >> 20) % (32 * 8 + 1));
        S32 h = 0, w = -1;
        float n[3] = {0, 0, 0};
        ASSERT_EQ(DamTile_GetMeshValue(t, qx, qy, 3, &h, &w, n), 1);
        // Grid units of 2 dataset units: the plane at (2 qx / 8, 2 qy / 8), in eighths.
        double expected = (0.25 * 2 * qx / 8 - 0.125 * 2 * qy / 8 + 2) * 8;
        EXPECT_LE(fabs(h - expected), 1.0) << qx << "," << qy;
        EXPECT_GE(w, 0);
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-4);
    }
    // Modes 1 and 2: dataset eighths and eighths from the tile's origin, 16 per grid unit here.
    struct {
        S32 a, b, mode, inside;
    } cases[] = {{0, 0, 1, 1},     {64 * 8, 64 * 8, 1, 1}, {64 * 8 + 2, 0, 1, 0}, {-2, 0, 2, 0},
                 {16, 16, 2, 1},   {0, 0, 4, 0},           {0, 0, 0, 0},          {8, 8, 3, 1}};
    for (const auto& c : cases) {
        S32 h = 777, w = 777;
        EXPECT_EQ(DamTile_GetMeshValue(t, c.a, c.b, c.mode, &h, &w, nullptr), c.inside) << c.a << " " << c.mode;
        if (!c.inside) {
            EXPECT_EQ(h, 777);
        }
    }
}

// The diagonal from B to D is shared by both trees: tree 0 answers it.
TEST_F(DamQuery, SharedDiagonalGoesToTreeZero) {
    dam::Options o;
    o.k = 3;
    o.tilesX = o.tilesY = 1;
    DamTile* t = load(o);
    for (S32 x = 0; x <= 8 * 8; x += 4) {
        const S32 y = 64 - x;
        S32 f0[9], f1[9];
        ASSERT_EQ(DamTree_GetMeshValue(t->tree[0], x, y, nullptr, nullptr, nullptr, f0), 1) << x;
        ASSERT_EQ(DamTree_GetMeshValue(t->tree[1], x, y, nullptr, nullptr, nullptr, f1), 1) << x;
        float out[16];
        ASSERT_EQ(DamTile_GetFace2D(t, x, y, out), 1);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(out[2 * i], f0[3 * i] / 8.0f);
            EXPECT_EQ(out[2 * i + 1], f0[3 * i + 1] / 8.0f);
        }
        EXPECT_EQ(out[6], out[2] - out[0]);
        EXPECT_EQ(out[11], out[1] - out[5]);
        EXPECT_EQ(out[12], std::min({out[0], out[2], out[4]}));
        EXPECT_EQ(out[15], std::max({out[1], out[3], out[5]}));
    }
    float out[16] = {};
    EXPECT_EQ(DamTile_GetFace2D(t, -8, 0, out), 0);
}

TEST_F(DamQuery, Profiles) {
    dam::Options o;
    o.k = 3;  // 16 units a side
    o.tilesX = 2;
    o.tilesY = 1;
    DamTile* t = load(o);
    struct {
        std::vector<float> xs, ys;
        S32 start, index;
    } cases[] = {
        {{3, 5, 14, 15}, {15, 14, 10, 9}, 0, 4},  // all above the diagonal: tree 1
        {{1, 2, 3}, {1, 2, 3}, 0, 3},             // tree 0, the last on the diagonal
        {{1, 14, 2, 15}, {1, 15, 1, 15}, 0, 4},   // back and forth
        {{2, 8, 17, 4}, {2, 8, 4, 4}, 0, 2},      // leaves the tile at the third
        {{2, 8, 17, 4}, {2, 8, 4, 4}, 3, 4},      // starting behind it
        {{2, NAN, 4}, {2, 2, 4}, 0, 1},           // a point with no eighths ends it
    };
    for (const auto& c : cases) {
        std::vector<S32> heights(c.xs.size(), 0x7777);
        S32 index = c.start;
        DamTile_GetZProfile(t, c.xs.data(), c.ys.data(), (S32)c.xs.size(), heights.data(), &index);
        EXPECT_EQ(index, c.index) << c.xs[0];
        for (S32 i = c.start; i < index; i++) {
            S32 h;
            ASSERT_EQ(DamTile_GetMeshValue(t, FIX(c.xs[i]), FIX(c.ys[i]), 1, &h, nullptr, nullptr), 1);
            EXPECT_EQ(heights[i], h) << i;
        }
        for (size_t i = index; i < heights.size(); i++) EXPECT_EQ(heights[i], 0x7777);
    }
}

// A block below the root that cannot be read: the node above answers with its own face, and a
// root whose child cannot be read answers nothing (0, nothing written) rather than garbage.
TEST_F(DamQuery, UnreadableBlocksAnswerCoarseOrNothing) {
    dam::Options o;
    o.k = 5;
    o.tilesX = o.tilesY = 1;
    o.blockSize = 64;
    o.prune = false;
    DamTile* t = load(o);
    S32 h;
    ASSERT_EQ(DamTile_GetMeshValue(t, 0, 0, 3, &h, nullptr, nullptr), 1);  // root blocks in
    ASSERT_EQ(DamTile_GetMeshValue(t, 256, 256, 3, &h, nullptr, nullptr), 1);
    ASSERT_EQ(unlink(tilePath(d, 0).c_str()), 0);
    int answered = 0, unanswered = 0;
    for (S32 y = 4; y < 256; y += 24)
        for (S32 x = 4; x < 256; x += 24) {
            S32 height = 0x5555, water = 0x5555;
            float n[3] = {7, 7, 7};
            S32 r = DamTile_GetMeshValue(t, x, y, 3, &height, &water, n);
            if (r) {
                answered++;
                EXPECT_NE(height, 0x5555);
            } else {
                unanswered++;
                EXPECT_EQ(height, 0x5555);
                EXPECT_EQ(water, 0x5555);
                EXPECT_EQ(n[0], 7.0f);
            }
        }
    EXPECT_GT(answered + unanswered, 0);
    EXPECT_GT(unanswered, 0);
}

}  // namespace
