// Level-of-detail meshes: the node step's decisions on nodes made by hand, and the four tile-level
// refinements of generated tiles.

#include "terrain/dam_mesh.h"

#include <math.h>
#include <string.h>

#include <vector>

#include "dam_fixture.h"
#include "runtime/h_memory.h"
#include "terrain/dam_camera.h"
#include "terrain_dump/terrain_walk.h"

namespace {

using dam_test::DamLib;
namespace dam = tessix_test::dam;

class DamMesh : public DamLib {
protected:
    dam::Dataset d;
    void SetUp() override {
        DamLib::SetUp();
        InitCosSinTables();
        DamCamera_DamCamera(&gDamCamera);
        DamNode_sVertexCount = DamNode_sIdxCount = 0;
    }
    DamTile* load(dam::Options o, bool keep = false) {
        initCache(1024, 4096);
        o.tilesX = o.tilesY = 1;
        if (!keep) d = dam::build(o);
        std::string path = write(d);
        EXPECT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
        EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
        BeginNewRefinement();
        return gDatasetMgr.loaded[0];
    }
    // A node in slot 2 of a tree, apex (0, 0), hypotenuse (4, 0) to (0, 4), without child records;
    // each vertex with a normal index and water level of its own.
    DamNode* handNode(DamTile* t, U16 level) {
        DamNode* n = &t->tree[0]->nodes[2];
        n->p0 = {0, 0}, n->p1 = {4, 0}, n->p2 = {0, 4};
        n->z0 = 10, n->z1 = 11, n->z2 = 12, n->zMid = 0;
        n->normal0 = 100, n->normal1 = 101, n->normal2 = 102, n->normalMid = 103;
        n->w0 = 20, n->w1 = 21, n->w2 = 22, n->wMid = 23;
        n->midX = 2, n->midY = 2;
        n->spacing = 8;
        n->radius = 10;
        n->error = 0;
        n->level = level;
        n->child0Data = n->child1Data = nullptr;
        n->child0Block = n->child1Block = -1;
        t->tree[0]->depth = 2;
        return n;
    }
};

struct Written {
    std::vector<IPoint3d> v = std::vector<IPoint3d>(16);
    std::vector<U16> normals = std::vector<U16>(16);
    std::vector<S32> water = std::vector<S32>(16);
    std::vector<S32> indices = std::vector<S32>(16);
    IPoint3d* vc = v.data();
    U16* nc = normals.data();
    S32* wc = water.data();
    S32* ic = indices.data();
    S32 count() const { return (S32)(vc - v.data()); }
};

// (x × 8, y × 8, height) of the corners 0, 1, 2 and the split point (3) of handNode.
const IPoint3d kCorner[4] = {{0, 0, 10}, {32, 0, 11}, {0, 32, 12}, {16, 16, 0}};

TEST_F(DamMesh, DistanceTestAgainstTheRadius) {
    DamTile* t = load({});
    // R = 10 (no error): 6, 6, 6 is within R on each axis but 108 ≥ 100 away: a leaf, p0 p1 p2;
    // 5, 5, 5 (75) is refined into its two child triangles. Planes 0: the frustum passes it.
    struct {
        S32 off;
        S32 count;
    } cases[] = {{6, 3}, {5, 6}, {10, 3}};
    for (const auto& c : cases) {
        DamNode* n = handNode(t, 2);
        const S32 eye[3] = {16 - c.off, 16 + c.off, -c.off};
        Written w;
        EXPECT_EQ(DamNode_RefineBlockNodeScreen(n, eye, 1, 1, &w.vc, &w.nc, &w.wc, 16), c.count) << c.off;
        EXPECT_EQ(w.count(), c.count);
        if (c.count == 3)
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(w.v[i].x, kCorner[i].x);
                EXPECT_EQ(w.v[i].y, kCorner[i].y);
                EXPECT_EQ(w.v[i].z, kCorner[i].z);
                EXPECT_EQ(w.normals[i], 100 + i);
                EXPECT_EQ(w.water[i], 20 + i);
            }
    }
    // The error widens R by detail × error ÷ 8: 8 × 8 ÷ 8 = 8 more reaches 6, 6, 6.
    DamNode* n = handNode(t, 2);
    n->error = 8;
    const S32 eye[3] = {10, 22, -6};
    Written w;
    EXPECT_EQ(DamNode_RefineBlockNodeScreen(n, eye, 1, 8, &w.vc, &w.nc, &w.wc, 16), 6);
    // detail × error and the squares of far distances need more than 32 bits (and R its absolute
    // value): a million units away, an error of 0x7fff at a detail of 2^40 still shows.
    for (S64 detail : {(S64)1 << 40, -((S64)1 << 40)}) {
        n = handNode(t, 2);
        n->error = 0x7fff;
        const S32 farEye[3] = {8000000, -8000000, 8000000};
        Written x;
        EXPECT_EQ(DamNode_RefineBlockNodeScreen(n, farEye, 1, detail, &x.vc, &x.nc, &x.wc, 16), 6);
        n = handNode(t, 2);
        n->error = 1;
        Written y;
        EXPECT_EQ(DamNode_RefineBlockNodeScreen(n, farEye, 1, detail >> 20, &y.vc, &y.nc, &y.wc, 16), 3);
    }
}

TEST_F(DamMesh, FrustumPlanesWriteANodeWhole) {
    DamTile* t = load({});
    const S32 eye[3] = {16, 16, 0};
    gDamCamera.tileRelativePosition[0] = -1000;
    for (int plane = 0; plane < 4; plane++) {
        for (auto& p : gDamCamera.plane) p[0] = p[1] = p[2] = 0;
        // Outward normal along x: the node lies 1016 eighths beyond it, past its radius.
        gDamCamera.plane[plane][0] = 16;
        for (S32 tolerance : {1, -1, 0}) {
            DamNode* n = handNode(t, 2);
            Written w;
            S32 r = DamNode_RefineBlockNodeScreen(n, eye, tolerance, 1, &w.vc, &w.nc, &w.wc, 16);
            // Tolerance 0 refines whatever the frustum says.
            EXPECT_EQ(r, tolerance == 0 ? 6 : 3) << plane << " " << tolerance;
        }
    }
    // Facing away: inside, refined by the distance (a negative tolerance culls by frustum only).
    for (S32 tolerance : {1, -1}) {
        for (auto& p : gDamCamera.plane) p[0] = -16;
        DamNode* n = handNode(t, 2);
        Written w;
        EXPECT_EQ(DamNode_RefineBlockNodeScreen(n, eye, tolerance, 1, &w.vc, &w.nc, &w.wc, 16), 6)
            << tolerance;
    }
}

// Both children absent: the child triangles in the order of the parent's level, each vertex with
// its own normal index and water level; the indexed walk shares the edge m-p0 of the two.
TEST_F(DamMesh, AbsentChildrenAtEvenAndOddLevels) {
    DamTile* t = load({});
    const S32 eye[3] = {0, 0, 0};
    struct {
        U16 level;
        int corners[6];
        S32 indices[6];
        S32 vertices;
    } cases[] = {
        {2, {1, 3, 0, 3, 2, 0}, {0, 1, 2, 1, 3, 2}, 4},
        {3, {2, 0, 3, 3, 0, 1}, {0, 1, 2, 2, 1, 3}, 4},
    };
    for (const auto& c : cases) {
        DamNode* n = handNode(t, c.level);
        Written w;
        ASSERT_EQ(DamNode_RefineBlockNodeScreen(n, eye, 0, 1, &w.vc, &w.nc, &w.wc, 16), 6);
        for (int i = 0; i < 6; i++) {
            const IPoint3d& want = kCorner[c.corners[i]];
            EXPECT_EQ(w.v[i].x, want.x) << c.level << " " << i;
            EXPECT_EQ(w.v[i].y, want.y) << c.level << " " << i;
            EXPECT_EQ(w.v[i].z, want.z) << c.level << " " << i;
            EXPECT_EQ(w.normals[i], 100 + c.corners[i]) << c.level << " " << i;
            EXPECT_EQ(w.water[i], 20 + c.corners[i]) << c.level << " " << i;
        }

        DamNode_sVertexCount = DamNode_sIdxCount = 0;
        Written x;
        n = handNode(t, c.level);
        ASSERT_EQ(DamNode_RefineBlockNodeScreenIdx(n, eye, 0, 1, &x.vc, &x.nc, &x.wc, 16, &x.ic, 16),
                  c.vertices);
        EXPECT_EQ(DamNode_sVertexCount, c.vertices);
        ASSERT_EQ(DamNode_sIdxCount, 6);
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(x.indices[i], c.indices[i]) << c.level << " " << i;
            const IPoint3d& v = x.v[x.indices[i]];
            EXPECT_EQ(v.x, kCorner[c.corners[i]].x);
            EXPECT_EQ(x.normals[x.indices[i]], 100 + c.corners[i]);
        }
    }
}

// Room for a triangle: more than three vertex slots, and more than three index slots left.
TEST_F(DamMesh, CapacitiesLeaveTheLastThreeSlots) {
    DamTile* t = load({});
    const S32 eye[3] = {0, 0, 0};
    struct {
        S32 capacity, indexCapacity, vertices, indices;
    } cases[] = {{3, 16, 0, 0}, {4, 16, 3, 3}, {6, 16, 3, 3}, {7, 16, 4, 6}, {16, 6, 3, 3}, {16, 7, 4, 6}};
    for (const auto& c : cases) {
        DamNode_sVertexCount = DamNode_sIdxCount = 0;
        DamNode* n = handNode(t, 2);
        Written w;
        EXPECT_EQ(DamNode_RefineBlockNodeScreenIdx(n, eye, 0, 1, &w.vc, &w.nc, &w.wc, c.capacity, &w.ic,
                                                   c.indexCapacity),
                  c.vertices)
            << c.capacity << " " << c.indexCapacity;
        EXPECT_EQ(DamNode_sIdxCount, c.indices) << c.capacity << " " << c.indexCapacity;
    }
}

// Everything a tile-level call returns, for one call.
struct Mesh {
    S32 n = 0;
    std::vector<IPoint3d> v;
    std::vector<float> normals, uv, depths;
    std::vector<S32> water, uvFix, indices;
    S32 indexCount = -1;
    explicit Mesh(size_t capacity)
        : v(capacity),
          normals(3 * capacity, 9.0f),
          uv(2 * capacity),
          depths(capacity),
          water(capacity),
          uvFix(2 * capacity),
          indices(capacity) {}
    float at(S32 i, int k) const {
        float f[3];
        memcpy(f, &v[(size_t)i], sizeof f);
        return f[k];
    }
};

Mesh refine(DamTile* t, S32 capacity, bool strip, bool fix, S32 indexCapacity = -1) {
    Mesh m(capacity > 0 ? (size_t)capacity : 1);
    BeginNewRefinement();
    const DamIndexOut out = {m.indices.data(), indexCapacity < 0 ? capacity : indexCapacity, &m.indexCount};
    if (fix)
        m.n = strip
                  ? DamTile_RefineTileStrip_Fix(t, m.v.data(), m.water.data(), m.uvFix.data(), capacity, &out)
                  : DamTile_RefineTileMesh_Fix(t, m.v.data(), m.water.data(), m.uvFix.data(), capacity);
    else
        m.n = strip ? DamTile_RefineTileStrip(t, m.v.data(), m.normals.data(), m.depths.data(), m.uv.data(),
                                              capacity, &out)
                    : DamTile_RefineTileMesh(t, m.v.data(), m.normals.data(), m.depths.data(), m.uv.data(),
                                             capacity);
    return m;
}

TEST_F(DamMesh, TileCapacities) {
    DamTile* t = load({});
    SetCameraPos(8, 8, 30);
    SetCameraViewDirection(0, 0, -1);
    struct {
        S32 capacity, n;
    } cases[] = {{3, 0}, {4, 3}, {0, 0}, {-5, 0}, {-2147483647 - 1, 0}};
    for (const auto& c : cases)
        for (bool strip : {false, true})
            for (bool fix : {false, true}) {
                Mesh m = refine(t, c.capacity, strip, fix);
                EXPECT_EQ(m.n, c.n) << c.capacity << strip << fix;
                if (strip) {
                    EXPECT_EQ(m.indexCount, c.n) << c.capacity << fix;
                }
            }
}

// Tolerance 0: every record is split; each tree writes one triangle more than it has records.
TEST_F(DamMesh, ToleranceZeroSplitsEveryRecord) {
    for (bool prune : {false, true}) {
        dam::Options o;
        o.k = 4;
        o.prune = prune;
        o.blockSize = 96;  // children in other blocks
        DamTile* t = load(o);
        long records =
            TERRAIN_lWalkTree(t, 0, [](const DamNode&) {}) + TERRAIN_lWalkTree(t, 1, [](const DamNode&) {});
        SetScreenError(0);
        SetCameraPos(1e6f, 1e6f, 1e6f);  // nothing near; the frustum does not count
        Mesh m = refine(t, 100000, false, true);
        EXPECT_EQ(m.n, 3 * (records + 2)) << prune;
        if (!prune) {
            EXPECT_EQ(m.n, 3 * 2 * 16 * 16);
        }
    }
}

// Heights at a far camera: the distances need more than 32 bits, and every root is a leaf.
TEST_F(DamMesh, FarCamerasWriteTheRoots) {
    DamTile* t = load({});
    SetScreenError(1);
    for (S32 far : {2000000000, -2000000000}) {
        SetCameraPos_Fix(far, far, far);
        for (bool strip : {false, true}) {
            Mesh m = refine(t, 100, strip, true);
            EXPECT_EQ(m.n, strip ? 4 : 6) << far << strip;
        }
    }
}

// The same cut four ways: the indexed calls expand to the triangle lists, the float outputs are the
// fixed ones in units.
TEST_F(DamMesh, TheFourOutputsAgree) {
    dam::Options o;
    o.k = 5;
    DamTile* t = load(o);
    SetFieldOfViewParams(90, 60, 800);
    SetCameraPos(10, -20, 25);
    SetCameraViewDirection(0.2f, 1, -0.6f);
    SetScreenError(2);
    SetVerticalExageration(2);
    const S32 capacity = 20000;
    Mesh list = refine(t, capacity, false, false), strip = refine(t, capacity, true, false);
    Mesh listFix = refine(t, capacity, false, true), stripFix = refine(t, capacity, true, true);
    ASSERT_GT(list.n, 30);
    ASSERT_LT(list.n, 6 * 32 * 32);  // some nodes were left coarse
    EXPECT_EQ(listFix.n, list.n);
    EXPECT_EQ(stripFix.n, strip.n);
    EXPECT_EQ(stripFix.indexCount, strip.indexCount);
    ASSERT_EQ(strip.indexCount, list.n);
    EXPECT_LT(strip.n, list.n);
    for (S32 i = 0; i < list.n; i++) {
        const S32 j = strip.indices[(size_t)i];
        ASSERT_GE(j, 0);
        ASSERT_LT(j, strip.n);
        EXPECT_EQ(stripFix.indices[(size_t)i], j);
        for (int k = 0; k < 3; k++) EXPECT_EQ(strip.at(j, k), list.at(i, k)) << i;
        const IPoint3d& f = listFix.v[(size_t)i];
        EXPECT_EQ(list.at(i, 0), f.x / 8.0f);
        EXPECT_EQ(list.at(i, 1), f.y / 8.0f);
        EXPECT_EQ(list.at(i, 2), f.z / 8.0f);
        EXPECT_EQ(list.depths[(size_t)i], listFix.water[(size_t)i] / 8.0f);
        EXPECT_GE(listFix.water[(size_t)i], 0);
        const float* n = &list.normals[3 * (size_t)i];
        EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-5);
        // Texture coordinates: the float ones run 0 to 1 over the tile, the fixed ones 16.16.
        EXPECT_NEAR(list.uv[2 * (size_t)i] * 65536, listFix.uvFix[2 * (size_t)i], 1.01) << i;
        EXPECT_NEAR(list.uv[2 * (size_t)i + 1] * 65536, 65536 - listFix.uvFix[2 * (size_t)i + 1], 1.01) << i;
    }
}

// 16.16 texture coordinates of a 257 x 257 tile (16 levels: shift 5): the far edge 2048 << 5 is
// held to 65535; the list flips v, so its near edge is 65536.
TEST_F(DamMesh, FixedTextureCoordinates) {
    dam::Options o;
    o.k = 8;
    o.blockSize = 4096;
    DamTile* t = load(o);
    ASSERT_EQ(t->levelCount, 16);
    SetScreenError(1000);
    for (bool strip : {false, true}) {
        Mesh m = refine(t, 1000, strip, true);
        ASSERT_GT(m.n, 0);
        bool far = false, near = false;
        for (S32 i = 0; i < m.n; i++) {
            const S32 x = (m.v[(size_t)i].x - t->rect.x0) / 2, y = (m.v[(size_t)i].y - t->rect.y0) / 2;
            const S32 u = m.uvFix[2 * (size_t)i], v = m.uvFix[2 * (size_t)i + 1];
            if (x == 2048) {
                far = true;
                EXPECT_EQ(u, 65535);
            }
            if (x == 0) {
                EXPECT_EQ(u, 0);
            }
            if (y == 0) {
                near = true;
                EXPECT_EQ(v, strip ? 0 : 65536);
            }
            if (y == 2048) {
                EXPECT_EQ(v, strip ? 65535 : 1);
            }
        }
        EXPECT_TRUE(far && near) << strip;
    }
}

// A header that claims fewer levels than the records hold: records below the level count are
// leaves, split once by the last level's children.
TEST_F(DamMesh, TheWalkStopsAtTheLevelCount) {
    dam::Options o;
    o.k = 4;
    o.prune = false;
    o.tilesX = o.tilesY = 1;
    d = dam::build(o);
    d.files[0][106] = 4;
    DamTile* t = load(o, true);
    ASSERT_EQ(t->levelCount, 4);
    SetScreenError(0);
    for (bool strip : {false, true}) {
        Mesh m = refine(t, 10000, strip, true);
        EXPECT_EQ(strip ? m.indexCount : m.n, 3 * 2 * 16) << strip;
    }
}

// Normals need the normal index buffer; when it cannot grow, the vertices come back without them.
TEST_F(DamMesh, NormalsLeftOutWhenTheirBufferCannotGrow) {
    DamTile* t = load({});
    SetScreenError(0);
    EXPECT_EQ(DamTile_ResizeNormIdxBuffer(100), 1);
    EXPECT_GE(DamTile_sNormIdxBufferSize, 100);
    const S32 size = DamTile_sNormIdxBufferSize;
    EXPECT_EQ(DamTile_ResizeNormIdxBuffer(10), 1);
    EXPECT_EQ(DamTile_sNormIdxBufferSize, size);  // never shrinks
    const S32 beyond = (S32)(H_MEMORY_MAX_REQUEST / 2 + 1);
    for (bool strip : {false, true}) {
        Mesh m = refine(t, beyond, strip, false);
        EXPECT_GT(m.n, 6) << strip;
        EXPECT_EQ(m.normals[0], 9.0f);
        EXPECT_EQ(DamTile_sNormIdxBuffer, nullptr);
        Mesh small = refine(t, 2000, strip, false);
        EXPECT_EQ(small.n, m.n);
        EXPECT_NE(small.normals[0], 9.0f);
    }
}

// Blocks that cannot be read leave their children coarse; a root that cannot be read, its tree out.
TEST_F(DamMesh, UnreadableBlocks) {
    dam::Options o;
    o.k = 5;
    o.prune = false;
    o.blockSize = 64;
    DamTile* t = load(o);
    SetScreenError(0);
    Mesh whole = refine(t, 100000, false, true);
    EXPECT_EQ(whole.n, 6 * 32 * 32);
    DamTile_DiscardAllBlocks(t);
    const U32 root1 = (U32)t->tree[1]->firstBlock;
    // Every block but the two roots is read by a callback that cannot.
    static U32 sRoot1;
    sRoot1 = root1;
    SetLoadBlockCallback([](S32 tile, S32 block) {
        return block == 0 || (U32)block == sRoot1 ? DoLoadBlock(tile, block) : -22;
    });
    Mesh coarse = refine(t, 100000, false, true);
    EXPECT_GT(coarse.n, 6);
    EXPECT_LT(coarse.n, whole.n);
    DamTile_DiscardAllBlocks(t);
    SetLoadBlockCallback([](S32, S32) { return -22; });
    EXPECT_EQ(refine(t, 100000, false, true).n, 0);
    EXPECT_EQ(refine(t, 100000, true, false).n, 0);
}

TEST_F(DamMesh, RectangleMeshesAreEmpty) {
    DamTile* t = load({});
    Mesh m(16);
    const DamRectFix inside = {t->rect.x0, t->rect.y0, t->rect.x0 + 40, t->rect.y0 + 40};
    const DamRectFix outside = {t->rect.x1 + 8, t->rect.y0, t->rect.x1 + 80, t->rect.y1};
    for (const DamRectFix& r : {inside, outside})
        EXPECT_EQ(DamTile_GetTileMesh_Fix(t, &r, m.v.data(), m.water.data(), m.uvFix.data(), 16), 0);
    EXPECT_EQ(DamNode_RefineNode(&t->tree[0]->nodes[1]), 0);
}

}  // namespace
