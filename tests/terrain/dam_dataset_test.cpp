// The dataset file: which files open, the tile searches, and the table of loaded tiles.

#include <math.h>

#include <string>
#include <vector>

#include "dam_fixture.h"

namespace {

using dam_test::DamLib;
using dam_test::put16;
using dam_test::put32;
using dam_test::putF64;
namespace dam = tessix_test::dam;

// Builds small synthetic datasets, often patches bytes of their index, writes them to the
// temporary folder and checks what the dataset manager makes of them. The tests follow a dataset
// from the index check on opening, through point and rectangle searches, to loading and releasing
// single tiles. Most start from the 3 x 2 grid made here, 24 by 16 units with tiles numbered row
// by row, and run it with and without supertiles where both must give the same answer. They share
// the global gDatasetMgr and gBlockCache, which the fixture sets up before each test and empties
// after it.
dam::Options small(int superTiles = 0) {
    dam::Options o;
    o.k = 2;
    o.tilesX = 3;
    o.tilesY = 2;
    o.step = 2.0;  // tiles 8 units wide
    o.superTileTiles = superTiles;
    return o;
}

// The manager is not closed between cases, so DNV1990a, which follows three files that opened,
// also shows that a refusal clears the open flag, the tile count and the file name left by the
// dataset before it.
TEST_F(DamLib, TagsAndTileCountsThatOpen) {
    struct {
        const char* tag;
        S32 count;
        S32 opens;
    } cases[] = {
        {"DNV200a0", 3, 1}, {"DNV260a0", 3, 1}, {"DNV300zz", 3, 1}, {"DNV1990a", 3, 0},
        {"XNV260a0", 3, 0}, {"DNV200a0", 16383, 1}, {"DNV200a0", 16384, 0}, {"DNV200a0", -1, 0},
    };
    for (const auto& c : cases) {
        dam::Options o = small();
        o.tag = c.tag;
        dam::Dataset d = dam::build(o);
        // The count is a little-endian 32-bit field at offset 88 of the header; -1 is stored as
        // 0xffffffff.
        put32(d.index, 88, (U32)c.count);
        // The directory grows to the count: entries of the first tile's name.
        size_t dir = 128;
        // A count above the six tiles built gets a directory of full length, 80 bytes an entry.
        // The refusal of 16384 therefore comes from the count itself and not from a file that ends
        // too early, while 16383 opens.
        if (c.count > 6) {
            // The entry is copied out before the resize, which cuts off the directory it comes
            // from.
            std::vector<U8> entry(d.index.begin() + dir, d.index.begin() + dir + 80);
            d.index.resize(dir);
            for (S32 i = 0; i < c.count; i++) d.index.insert(d.index.end(), entry.begin(), entry.end());
        }
        std::string path = write(d);
        EXPECT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), c.opens) << c.tag << " " << c.count;
        EXPECT_EQ(gDatasetMgr.open, c.opens);
        EXPECT_EQ(gDatasetMgr.tileCount, c.opens ? c.count : 0);
        EXPECT_EQ(std::string(gDatasetFileName), c.opens ? path : "");
    }
}

TEST_F(DamLib, DamagedIndexesAreRefused) {
    // Field patches of a dataset with supertiles: directory at 128, six tiles, references after it,
    // two supertiles of three.
    const size_t at = 128, refs = at + 6 * 80, supers = refs + 6 * 8;
    // With six tiles refs is 608 and supers is 656. Entries take 80 bytes, references 8 and
    // supertiles 64, so supers + 64 + 58 is a field of the second supertile: four tiles there make
    // seven where the directory has six. 65 x 64 is 4160, just over 4096, while 65535 x 65535 is
    // negative when kept in 32 signed bits and would slip past a plain upper limit. A value
    // without eighths is one that leaves 32 bits when multiplied by 8, as 3e9 does.
    struct Case {
        const char* what;
        std::function<void(std::vector<U8>&)> patch;
    } cases[] = {
        {"more than 4096 supertiles", [](std::vector<U8>& b) { put16(b, 96, 65); put16(b, 98, 64); }},
        {"65535 x 65535 supertiles", [](std::vector<U8>& b) { put16(b, 96, 65535); put16(b, 98, 65535); }},
        {"a supertile's tiles past the directory", [&](std::vector<U8>& b) { put16(b, supers + 64 + 58, 4); }},
        {"a negative tile index base", [&](std::vector<U8>& b) { put32(b, supers + 60, 0xffffff00u); }},
        {"a reference to a missing supertile", [&](std::vector<U8>& b) { put16(b, refs + 2, 2); }},
        {"a short supertile table", [&](std::vector<U8>& b) { b.resize(supers + 100); }},
        {"a short reference table", [&](std::vector<U8>& b) { put32(b, 104, (U32)b.size() - 20); }},
        {"a short directory", [&](std::vector<U8>& b) { put32(b, 100, (U32)b.size() - 100); }},
        {"a directory beyond 2 GB", [&](std::vector<U8>& b) { put32(b, 100, 0xfffffff0u); }},
        {"a tile edge that is not a number", [&](std::vector<U8>& b) { putF64(b, at + 80 + 40, NAN); }},
        {"a tile edge without eighths", [&](std::vector<U8>& b) { putF64(b, at + 24, 1e12); }},
        {"a supertile edge at infinity", [&](std::vector<U8>& b) { putF64(b, supers + 8, -INFINITY); }},
        {"an origin without eighths", [&](std::vector<U8>& b) { putF64(b, 48, 3e9); }},
        {"a resolution of 0", [&](std::vector<U8>& b) { putF64(b, 80, 0.0); }},
        {"a negative resolution", [&](std::vector<U8>& b) { putF64(b, 80, -1.0); }},
        {"a short header", [&](std::vector<U8>& b) { b.resize(100); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a freshly built index, so that one patch cannot hide behind the
        // damage of another.
        dam::Dataset d = dam::build(small(3));
        c.patch(d.index);
        std::string path = write(d);
        // The tile files are written intact; the index alone has to cause the refusal.
        EXPECT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 0) << c.what;
        EXPECT_EQ(gDatasetMgr.open, 0) << c.what;
        EXPECT_EQ(gDatasetMgr.tileCount, 0) << c.what;
        EXPECT_EQ(gDatasetFileName[0], 0) << c.what;
    }
    EXPECT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, dir.file("missing.DDS").c_str()), 0);
    std::string longPath(300, 'a');
    EXPECT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, longPath.c_str()), 0);
}

// Edges belong to the tiles on both sides, and the lower index wins: (8, 8) is a corner of tiles
// 0, 1, 3 and 4 and gives 0. The outer edge counts as inside, so (24, 16) is still tile 5. A NaN
// coordinate gives -1 like a point outside.
TEST_F(DamLib, PointSearchesGiveTheLowerIndexOnBoundaries) {
    for (int super : {0, 2}) {
        open(small(super));
        struct {
            double x, y;
            S32 tile;
        } cases[] = {
            {1, 1, 0},  {8, 1, 0},  {8.001, 1, 1}, {8, 8, 0}, {23.5, 15.9, 5}, {24, 16, 5},
            {0, 0, 0},  {-0.01, 1, -1}, {1, 16.01, -1}, {NAN, 1, -1},
        };
        for (const auto& c : cases) {
            double pos[2] = {c.x, c.y};
            EXPECT_EQ(DatasetMgr_FindTileByPos(&gDatasetMgr, pos), c.tile) << super << ": " << c.x << "," << c.y;
        }
    }
}

// The point search looks only at the supertiles of the point's bucket: it finds what the walk of
// every supertile finds, on cell edges as well.
TEST_F(DamLib, BucketedPointSearchAgreesWithTheWholeWalk) {
    dam::Options o = small(2);
    o.tilesX = 7;
    o.tilesY = 5;
    open(o);
    // One search is made before the check, because setting valid to 1 in the loop is only
    // meaningful once the buckets have been filled.
    double first[2] = {0, 0};
    DatasetMgr_FindTileByPos(&gDatasetMgr, first);
    ASSERT_EQ(gDatasetMgr.superIndex.valid, 1);
    U32 seed = 3;
    for (int i = 0; i < 3000; i++) {
        // The generator wraps in 32 bits and starts from a fixed seed, so each run tests the same
        // points.
        seed = seed * 1664525u + 1013904223u;
        // Many points on tile edges and on the buckets' edges (56 / 64 units apart).
        double pos[2] = {(seed >> 8) % 561 * 0.1, (seed >> 20) % 401 * 0.1};
        // Every third point gets an x that is a multiple of 0.875. That number is exact in binary,
        // so these points lie exactly on a bucket edge, which multiples of 0.1 seldom do.
        if (i % 3 == 0) pos[0] = (seed >> 4) % 65 * (56.0 / 64);
        // The flag selects the search path. It has to be set again in each round because the
        // comparison below leaves it at 0.
        gDatasetMgr.superIndex.valid = 1;
        S32 bucketed = DatasetMgr_FindTileByPos(&gDatasetMgr, pos);
        gDatasetMgr.superIndex.valid = 0;
        EXPECT_EQ(bucketed, DatasetMgr_FindTileByPos(&gDatasetMgr, pos)) << pos[0] << "," << pos[1];
        // The points stay within 0 to 56 by 0 to 40, the whole 7 x 5 grid, so -1 is wrong even
        // when both searches agree on it.
        EXPECT_GE(bucketed, 0);
    }
}

TEST_F(DamLib, PointOutsideTheHeaderExtentsIsNoTile) {
    dam::Dataset d = dam::build(small());
    // Less the origin of 500000 this puts the east edge at 16. Tile 2, from 16 to 24, keeps its
    // directory entry, yet a point at x = 20 must not find it.
    putF64(d.index, 24, 500016.0);  // east now cuts the third column off
    std::string path = write(d);
    ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
    double inside[2] = {15, 1}, cut[2] = {20, 1};
    EXPECT_EQ(DatasetMgr_FindTileByPos(&gDatasetMgr, inside), 1);
    EXPECT_EQ(DatasetMgr_FindTileByPos(&gDatasetMgr, cut), -1);
}

// Unlike the point search, a rectangle needs a real overlap with a tile. Mode 1 takes dataset
// coordinates and mode 0 world coordinates: 500009, 6000009 becomes (9, 9), which is in tile 4.
// The result never exceeds max, so a limit of 4 returns 4 although six tiles match.
TEST_F(DamLib, RectangleSearchesLeaveTouchingTilesOut) {
    for (int super : {0, 4}) {
        dam::Options o = small(super);
        open(o);
        struct {
            DamRect r;
            S32 mode, max;
            std::vector<S32> tiles;
        } cases[] = {
            {{8, 0, 16, 8}, 1, 16, {1}},               // touches 0, 2, 3, 4 only
            {{7.9, 0, 8.1, 8}, 1, 16, {0, 1}},
            {{0, 0, 24, 16}, 1, 16, {0, 1, 2, 3, 4, 5}},
            {{0, 0, 24, 16}, 1, 4, {0, 1, 2, 3}},
            {{0, 0, 24, 16}, 1, 0, {}},
            {{24, 0, 30, 16}, 1, 16, {}},
            {{500009, 6000009, 500010, 6000010}, 0, 16, {4}},
            {{1, 1, 2, 2}, 2, 16, {}},
        };
        for (const auto& c : cases) {
            // The filler -7 is no tile index; finding it at out[n] shows that nothing was written
            // after the last result.
            std::vector<S32> out(16, -7);
            S32 n = DatasetMgr_GetTilesInRect(&gDatasetMgr, &c.r, c.mode, out.data(), c.max);
            if (c.mode == 2) {
                EXPECT_EQ(n, -1);
                continue;
            }
            ASSERT_EQ(n, (S32)c.tiles.size()) << super << ": " << c.r.x0 << "," << c.r.y0;
            for (S32 i = 0; i < n; i++) EXPECT_EQ(out[i], c.tiles[i]);
            EXPECT_EQ(out[n], -7);
        }
    }
}

TEST_F(DamLib, BoundsAreReadWithoutOpening) {
    dam::Dataset d = dam::build(small());
    std::string path = write(d);
    U8 out[40];
    EXPECT_EQ(DatasetMgr_ReadDatasetBounds(&gDatasetMgr, path.c_str(), out), 1);
    // Offset 8 holds the west edge and offset 32 the north edge, 6000000 plus two rows of 8 units.
    EXPECT_EQ(DamGetF64(out + 8), 500000.0);
    EXPECT_EQ(DamGetF64(out + 32), 6000016.0);
    EXPECT_EQ(gDatasetMgr.open, 0);
    EXPECT_EQ(DatasetMgr_ReadDatasetBounds(&gDatasetMgr, dir.file("none").c_str(), out), 0);
}

TEST_F(DamLib, LoadingAndReleasingTiles) {
    dam::Dataset d;
    open(small(2), &d);
    // Releasing a valid tile that is not loaded counts as success.
    EXPECT_EQ(DatasetMgr_ReleaseTile(&gDatasetMgr, 3), 1);  // not loaded
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 3), 1);
    DamTile* t = gDatasetMgr.loaded[3];
    // A second load keeps the same DamTile and does not raise the count, so pointers held to the
    // tile stay good.
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 3), 1);
    EXPECT_EQ(gDatasetMgr.loaded[3], t);
    EXPECT_EQ(gDatasetMgr.loadedTileCount, 1);
    char path[DAM_PATH_SIZE];
    U32 offset;
    ASSERT_EQ(DatasetMgr_GetTileFileInfo(&gDatasetMgr, 3, path, &offset), 1);
    EXPECT_EQ(std::string(path), dir.file("S0001.tdm"));
    // Supertile 1 holds tiles 2 and 3 in one file, so tile 3 does not start at its beginning.
    EXPECT_GT(offset, 0u);
    EXPECT_EQ(DatasetMgr_GetTileSuperTileId(&gDatasetMgr, 3), 1);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 6), 0);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, -1), 0);

    // A tile in the middle of a stage load stays loaded through a close.
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    ASSERT_GT(t->stageCount, 0);
    // The state is set by hand to stand for a stage load in progress. The tile must then refuse
    // its release, and closing the dataset drops tile 0 but keeps this one.
    t->stageState[0] = DAM_STAGE_LOADING;
    EXPECT_EQ(DatasetMgr_ReleaseTile(&gDatasetMgr, 3), 0);
    DatasetMgr_CloseDataset(&gDatasetMgr);
    EXPECT_EQ(gDatasetMgr.open, 0);
    EXPECT_EQ(gDatasetMgr.loaded[3], t);
    EXPECT_EQ(gDatasetMgr.loaded[0], nullptr);
    EXPECT_EQ(gDatasetMgr.loadedTileCount, 1);
    // Put back so that the tile no longer counts as loading when TearDown drops it.
    t->stageState[0] = DAM_STAGE_NOT_LOADED;
}

TEST_F(DamLib, OpeningAnotherDatasetReleasesTheTilesOfTheFirst) {
    open(small());
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 1), 1);
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 2), 1);
    S32 before = gBlockCache.recordsInUse;
    // DoLoadStage returns 0 here on success; the rise in records in use proves that blocks were
    // really taken.
    ASSERT_EQ(DoLoadStage(1, 0), 0);
    EXPECT_GT(gBlockCache.recordsInUse, before);
    dam::Options o = small();
    o.seed = 9;
    dam::Dataset d = dam::build(o);
    std::string second = write(d, "e.DDS");
    ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, second.c_str()), 1);
    EXPECT_EQ(gDatasetMgr.loadedTileCount, 0);
    EXPECT_EQ(gDatasetMgr.loaded[1], nullptr);
    EXPECT_EQ(gBlockCache.recordsInUse, 0);  // their blocks went back to the cache
}

TEST_F(DamLib, TilesWhoseFilesCannotBeNamed) {
    dam::Dataset d = dam::build(small());
    // The name is the first field of the entry; the 12 bytes include its terminator. The index
    // still opens, and only loading this tile fails.
    memcpy(&d.index[128], "../../etc/x\0", 12);  // tile 0 would lead out of the folder
    std::string path = write(d);
    ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 0);
    EXPECT_EQ(gDatasetMgr.loaded[0], nullptr);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 1), 1);
    // A data path that leaves no room for the name.
    memset(gDatasetMgr.dataPath, 'p', DAM_PATH_SIZE - 5);
    // This leaves four characters before the terminator, which the extension .dam alone would use
    // up.
    gDatasetMgr.dataPath[DAM_PATH_SIZE - 5] = 0;
    char out[DAM_PATH_SIZE];
    U32 offset;
    EXPECT_EQ(DatasetMgr_GetTileFileInfo(&gDatasetMgr, 2, out, &offset), 0);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 2), 0);
    // A grid step that puts the radius offset past the table.
    dam::Dataset e = dam::build(small());
    // The field is the grid step in the entry of tile 1. Again only that tile is refused, and tile
    // 0 loads.
    putF64(e.index, 128 + 80 + 64, 1e6);
    path = write(e, "e.DDS");
    ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 1), 0);
    EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
}

}  // namespace
