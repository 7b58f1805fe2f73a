// The dataset library's interface: its life, conversions, tile facts and colour ramp.

#include <math.h>
#include <string.h>

#include <string>
#include <vector>

#include "dam_fixture.h"
#include "terrain/dam_lib.h"
#include "terrain/dam_texture.h"

namespace {

namespace dam = tessix_test::dam;

// Drives the library through its public functions, from initialisation over opening a dataset and
// loading tiles to shutdown, and compares their results with the globals behind them. SetUp
// prepares only the runtime; each test that needs the library starts it through init or
// openDataset, because the state before initialisation is tested as well. The library works on
// buffers owned by the fixture, and TearDown shuts it down whatever the test did. The camera, the
// dataset manager and the colour ramp are global, so the tests that need a known state set it
// themselves.
class DamInterface : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    // The library keeps using these buffers after init returns. They are members so that they
    // outlive ShutDownDamLib in TearDown, and they must not be resized while it runs.
    std::vector<U8> blocks = std::vector<U8>(64 * 4096), load = std::vector<U8>(1 << 16);

    void SetUp() override { tessix_test::vInitRuntime(); }
    void TearDown() override {
        ShutDownDamLib();
        // The block loader is a global setting, so the default one is put back for the tests that
        // follow.
        SetLoadBlockCallback(DoLoadBlock);
    }
    S32 init() { return InitDamLib((S32)load.size(), load.data(), 64, 4096, blocks.data()); }
    // This initialises the library itself. A test must not call init before it, since a second
    // initialisation returns 0 and fails the first check.
    std::string openDataset(const dam::Options& o, dam::Dataset* out = nullptr) {
        EXPECT_EQ(init(), 1);
        dam::Dataset d = dam::build(o);
        const std::string path = dir.file("d.DDS");
        EXPECT_TRUE(dam::write(d, path));
        EXPECT_EQ(OpenDataset(path.c_str()), 1);
        if (out) *out = d;
        return path;
    }
};

TEST_F(DamInterface, LifeOfTheLibrary) {
    // 32766 blocks pass the count; their records need more than the pools' largest block.
    std::vector<U8> big((size_t)8000 * 16);
    struct {
        const char* what;
        S32 loadSize, blockCount, blockSize;
        U8* memory;
        S32 result;
    } cases[] = {
        {"too many blocks", 1 << 16, 32767, 16, big.data(), 0},
        {"many blocks", 1 << 16, 8000, 16, big.data(), 1},
        {"no load buffer", 0, 64, 4096, blocks.data(), 0},
        {"a load buffer of negative size", -1, 64, 4096, blocks.data(), 0},
        {"no blocks", 1 << 16, 0, 4096, blocks.data(), 0},
    };
    for (const auto& c : cases) {
        // The result must match gDamLibInitialized in each case, so a refused call may not leave
        // the library marked as running.
        EXPECT_EQ(InitDamLib(c.loadSize, load.data(), c.blockCount, c.blockSize, c.memory), c.result) << c.what;
        EXPECT_EQ(gDamLibInitialized, c.result) << c.what;
        if (c.result) {
            EXPECT_EQ(gLoadBuffer, load.data());
            // Initialising a running library is refused; it has to be shut down first.
            EXPECT_EQ(init(), 0) << "a second initialisation";
        }
        // This also runs after refused initialisations, so shutting down must work when nothing
        // was started.
        ShutDownDamLib();
        EXPECT_EQ(gDamLibInitialized, 0);
        EXPECT_EQ(gLoadBuffer, nullptr);
    }
    // Without a caller's memory the library takes its own, and gives it back.
    EXPECT_EQ(InitDamLib(1 << 16, nullptr, 16, 4096, nullptr), 1);
    EXPECT_NE(gLoadBuffer, nullptr);
    ShutDownDamLib();
}

TEST_F(DamInterface, NothingOpensBeforeInitialisation) {
    dam::Dataset d = dam::build(dam::Options());
    const std::string path = dir.file("d.DDS");
    ASSERT_TRUE(dam::write(d, path));
    // The same intact file opens below once init has run, so the refusal here comes from the state
    // of the library and not from the file.
    EXPECT_EQ(OpenDataset(path.c_str()), 0);
    EXPECT_EQ(DatasetIsOpen(), 0);
    ASSERT_EQ(init(), 1);
    EXPECT_EQ(OpenDataset(path.c_str()), 1);
    EXPECT_EQ(DatasetIsOpen(), 1);
    CloseDataset();
    EXPECT_EQ(DatasetIsOpen(), 0);
}

TEST_F(DamInterface, CameraValuesInEighths) {
    ASSERT_EQ(init(), 1);
    struct {
        float exaggeration;
        S32 stored;
    } exaggerations[] = {{0.05f, 8}, {-3.0f, 8}, {0.25f, 2}, {1.0f, 8}, {2.5f, 20}};
    // The camera stores eighths: 2.5 becomes 20 and 0.25 becomes 2. A value that gives no positive
    // whole eighth falls back to 1.0, stored as 8: 0.05 x 8 is only 0.4, and -3 is negative.
    for (const auto& c : exaggerations) {
        SetVerticalExageration(c.exaggeration);
        EXPECT_EQ(gDamCamera.verticalExaggeration, c.stored) << c.exaggeration;
    }
    SetVerticalExageration(0.05f);
    EXPECT_FLOAT_EQ(GetVerticalExageration(), 1.0f);
    SetScreenError(10);
    EXPECT_EQ(gDamCamera.screenError, 80);
    EXPECT_FLOAT_EQ(GetScreenError(), 10.0f);
}

TEST_F(DamInterface, CoordinateConversions) {
    dam::Options o;
    openDataset(o);
    double x = 500123.25, y = 6000456.5;
    // The conversion subtracts the dataset's origin, 500000 and 6000000, and the way back adds it.
    WorldToW3D(&x, &y);
    EXPECT_DOUBLE_EQ(x, 123.25);
    EXPECT_DOUBLE_EQ(y, 456.5);
    W3DToWorld(&x, &y);
    EXPECT_DOUBLE_EQ(x, 500123.25);
    EXPECT_DOUBLE_EQ(y, 6000456.5);
    // A horizontal scale of 2.0 (512) doubles W3D values.
    gDamCamera.horizontalScale = 512;
    // The scale is stored in 256ths, so 512 turns 10 into 10 x 512 / 256 = 20.
    x = 10, y = -3;
    DatasetToW3D(&x, &y);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_DOUBLE_EQ(y, -6);
    W3DToDataset(&x, &y);
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, -3);
    // The camera is global, so the scale of 1.0 is restored by hand.
    gDamCamera.horizontalScale = 256;
}

// Tile 4 of the 3 x 2 grid is in column 1 of row 1. A grid of 17 points has 16 cells of 2 units,
// so a tile is 32 units wide and this one runs from 32 to 64 both ways.
TEST_F(DamInterface, DatasetAndTileFacts) {
    dam::Options o;
    o.tilesX = 3;
    o.tilesY = 2;
    dam::Dataset d;
    const std::string path = openDataset(o, &d);
    DamRect r;
    EXPECT_EQ(GetDatasetExtents(&r), &r);
    EXPECT_DOUBLE_EQ(r.x0, 500000);
    EXPECT_DOUBLE_EQ(r.x1, 500000 + 3 * 32);
    DamRect other;
    EXPECT_EQ(ReadDatasetExtents(path.c_str(), &other), 1);
    EXPECT_EQ(memcmp(&r, &other, sizeof r), 0);
    EXPECT_EQ(ReadDatasetExtents(dir.file("none.DDS").c_str(), &other), 0);
    double ox, oy;
    GetDatasetOrigin(&ox, &oy);
    EXPECT_DOUBLE_EQ(ox, 500000);
    EXPECT_DOUBLE_EQ(oy, 6000000);
    EXPECT_EQ(GetDatasetTileNum(), 6);
    EXPECT_EQ(GetTileNum(), 6);
    EXPECT_DOUBLE_EQ(GetDatasetResolution(), 1.0);
    // Flags A 0x0102, flags B 0x0014.
    const S32 formats[][2] = {{1, 1}, {2, 1}, {3, 0}, {4, 1}, {8, 0}, {16, 1}, {32, 0}, {0, 0}};
    // The argument is a single value and not a mask to combine: 1 and 2 both answer 1, but 3
    // answers 0.
    for (const auto& f : formats) EXPECT_EQ(GetDatasetFormatInfo(f[0]), f[1]) << f[0];

    EXPECT_EQ(GetTileByPos(500040, 6000010, 0), 1);
    // Mode 1 takes dataset coordinates, so 40 is the same place as world 500040 in mode 0. An
    // unknown mode gives -1, as a point without a tile does.
    EXPECT_EQ(GetTileByPos(40, 10, 1), 1);
    EXPECT_EQ(GetTileByPos(40, 10, 3), -1);
    const DamRect world = {500000, 6000000, 500033, 6000001};
    S32 list[8];
    // The rectangle reaches one unit past the edge at 500032, which is enough to include the
    // second tile.
    EXPECT_EQ(GetTilesInRect(&world, 0, list, 8), 2);
    EXPECT_EQ(GetTilesInRect(&world, 2, list, 8), -1);

    ASSERT_EQ(GetTileExtents(4, &r), 1);
    EXPECT_DOUBLE_EQ(r.x0, 32);
    EXPECT_DOUBLE_EQ(r.y1, 64);
    DamRectFix fix;
    ASSERT_EQ(GetTileExtents_Fix(4, &fix), 1);
    // Fixed extents are in eighths: 32 becomes 256 and 64 becomes 512.
    EXPECT_EQ(fix.x0, 256);
    EXPECT_EQ(fix.y1, 512);
    char name[17];
    EXPECT_EQ(GetTileName(4, name), 1);
    EXPECT_STREQ(name, "T0001_0001");
    char file[DAM_PATH_SIZE];
    EXPECT_EQ(GetTileFileName(4, file), 1);
    EXPECT_EQ(std::string(file), dir.file("T0001_0001.dam"));
    EXPECT_EQ(GetTileGridSize(4), 17);
    EXPECT_DOUBLE_EQ(GetTileGridStep(4), 2.0);
    EXPECT_EQ(GetTileDataSize(4), (S32)d.files[4].size());

    // Extents, name and grid come from the directory and work at once, but stages and heights need
    // the tile loaded. Until then the stage count is -1 and the height query fails.
    EXPECT_EQ(GetTileStatus(4), 0);
    EXPECT_EQ(GetTileStageNum(4), -1);
    S32 zmin, zmax;
    EXPECT_EQ(GetTileMinMaxZ_Fix(4, &zmin, &zmax), 0);
    // Tile 4 is loaded before tile 1 on purpose: the list below must come out in index order, not
    // in load order.
    ASSERT_EQ(LoadTile(4), 1);
    ASSERT_EQ(LoadTile(1), 1);
    EXPECT_EQ(GetTileStatus(4), 1);
    EXPECT_EQ(GetTileStageNum(4), 2);
    EXPECT_EQ(GetTileMinMaxZ_Fix(4, &zmin, &zmax), 1);
    EXPECT_LE(zmin, zmax);
    EXPECT_EQ(GetTileBlocks(4), (S32)gDatasetMgr.loaded[4]->blockCount);
    EXPECT_EQ(SetTileTexture(4, 77), 1);
    EXPECT_EQ(GetTileTexture(4), 77u);
    EXPECT_EQ(TileHasInvalidPoints(4), 0);

    S32 out[6] = {-5, -5, -5, -5, -5, -5};
    // The result is the number of loaded tiles even when max is smaller; only the writing is
    // limited. A caller can ask with 0 to learn the size it needs.
    EXPECT_EQ(GetLoadedTiles(out, 0), 2);
    EXPECT_EQ(out[0], -5) << "max 0 writes nothing";
    EXPECT_EQ(GetLoadedTiles(out, 1), 2);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -5);
    EXPECT_EQ(GetLoadedTiles(out, 6), 2);
    EXPECT_EQ(out[1], 4);

    EXPECT_EQ(ReleaseTile(4), 1);
    EXPECT_EQ(GetTileStatus(4), 0);
    // No stage of tile 1 was loaded, so there are no blocks to discard. The 0 is a count here; a
    // bad index gives -1.
    EXPECT_EQ(DiscardAllTileBlocks(1), 0);
    EXPECT_EQ(GetTileLoadedBlocks(1), 0);
}

// Every tile function refuses an index outside the directory with its failure value.
TEST_F(DamInterface, IndexesOutsideTheDirectory) {
    openDataset(dam::Options());
    // The values lie just outside both ends of the directory and far beyond it. The last is the
    // smallest 32-bit integer, written as a difference because 2147483648 does not fit an int.
    for (S32 bad : {-1, 4, 16384, -2147483647 - 1}) {
        DamRect r;
        DamRectFix f;
        double a, b;
        S32 s, t;
        float x, y;
        char text[DAM_PATH_SIZE];
        DamTextureInfo info;
        DamTexture texture = {};
        // The failure value depends on the function: -1 where 0 is a real answer, such as a status
        // or a count of blocks, and 0 for those that report success with 1.
        EXPECT_EQ(GetTileStatus(bad), -1);
        EXPECT_EQ(GetTileExtents(bad, &r), 0);
        EXPECT_EQ(GetTileExtents_Fix(bad, &f), 0);
        EXPECT_EQ(GetTileMinMaxZ(bad, &a, &b), 0);
        EXPECT_EQ(GetTileMinMaxZ_Fix(bad, &s, &t), 0);
        EXPECT_EQ(GetTileGridSize(bad), 0);
        EXPECT_EQ(GetTileGridStep(bad), 0);
        EXPECT_EQ(GetTileDataSize(bad), 0);
        EXPECT_EQ(GetTileName(bad, text), 0);
        EXPECT_EQ(GetTileFileName(bad, text), 0);
        EXPECT_EQ(GetTileStageNum(bad), -1);
        EXPECT_EQ(GetTileLoadedStages(bad), -1);
        EXPECT_EQ(LoadTile(bad), 0);
        EXPECT_EQ(ReleaseTile(bad), 0);
        EXPECT_EQ(LoadTileStage(bad, 0), 0);
        // There is no result to compare; the call only has to return for a bad index.
        ReleaseTileStage(bad, 0);
        EXPECT_EQ(GetTileLoadedBlocks(bad), -1);
        EXPECT_EQ(GetTileBlocks(bad), -1);
        EXPECT_EQ(DiscardAllTileBlocks(bad), -1);
        EXPECT_EQ(TileIsInViewFrustum(bad, 0), 0);
        EXPECT_EQ(GetTextureInfo(bad, 0, &info), 0);
        EXPECT_EQ(ReadTexture(bad, 0, &texture), 0);
        EXPECT_EQ(GetTileTexture(bad), 0u);
        EXPECT_EQ(SetTileTexture(bad, 1), 0);
        EXPECT_EQ(GetHMapMinMax(bad, &x, &y), 0);
        EXPECT_EQ(TileHasInvalidPoints(bad), 0);
        EXPECT_EQ(GetValidityMap(bad, &texture), 0);
    }
}

TEST_F(DamInterface, DataPathsKeepTheirBounds) {
    ASSERT_EQ(init(), 1);
    char out[DAM_PATH_SIZE];
    SetDataPath("/cards/CHARTS/3D/");
    GetDataPath(out);
    EXPECT_STREQ(out, "/cards/CHARTS/3D/");
    const std::string longPath(400, 'a');
    SetDataPath(longPath.c_str());
    // The buffer is filled without a terminator, so the length measured below depends on the one
    // GetDataPath writes. A path of 400 characters is cut to fit.
    memset(out, 'x', sizeof out);
    GetDataPath(out);
    EXPECT_EQ(strlen(out), (size_t)DAM_PATH_SIZE - 1);
}

// The ramp is filled from its last entry towards its first: entry 255 - i has the colour of the
// band that position i lies in.
TEST_F(DamInterface, HeightMapRamp) {
    // The filler 7 appears in none of the colours, so the loop below can tell that a refused call
    // left the ramp untouched.
    memset(gHeightColorMap, 7, sizeof gHeightColorMap);
    const U8 colours[] = {10, 11, 12, 20, 21, 22, 30, 31, 32};
    struct {
        const char* what;
        S32 count;
        std::vector<float> levels;
        S32 result;
    } refused[] = {
        {"level 0 at 0", 2, {0, 5, 10}, 0},
        {"last level at 0", 2, {-10, -5, 0}, 0},
        {"no bands", 0, {-1}, 0},
        {"too many bands", 257, std::vector<float>(258, 1), 0},
        {"a level that is no number", 2, {-10, NAN, 10}, 0},
    };
    // A ramp of count bands takes count + 1 levels. The first must lie below 0 and the last above
    // it, because positions are scaled separately on each side of 0.
    for (const auto& c : refused) {
        EXPECT_EQ(SetHeightMap(c.count, c.levels.data(), colours), 0) << c.what;
        for (U8 v : gHeightColorMap) ASSERT_EQ(v, 7) << c.what;
    }
    // Positions 0, 64 (-5 of -10) and 128 (0): band 0 for i < 64, band 1 for 64 … 127, band 2 above.
    const float levels[] = {-10, -5, 0, 10};
    const U8 four[] = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};
    // Four colours go with the four levels, but only three bands lie between them: the colour of
    // the last level never appears, and position 255 still shows 30.
    ASSERT_EQ(SetHeightMap(3, levels, four), 1);
    // Only the first of an entry's three bytes is read; 10, 20, 30 and 40 are enough to tell the
    // bands apart.
    auto entry = [](int i) { return gHeightColorMap[3 * (255 - i)]; };
    const int expected[][2] = {{0, 10}, {63, 10}, {64, 20}, {127, 20}, {128, 30}, {254, 30}, {255, 30}};
    for (const auto& e : expected) EXPECT_EQ(entry(e[0]), e[1]) << "position " << e[0];
    // Levels out of order: positions clamped into the ramp, bands still in order.
    const float disorder[] = {-10, -30, 40, 10};
    // -30 lies below the first level and is clamped to the start, and 40 lies above the last and
    // is clamped to the end. Band 1 between them then covers the whole ramp.
    ASSERT_EQ(SetHeightMap(3, disorder, four), 1);
    EXPECT_EQ(entry(0), 20);
    EXPECT_EQ(entry(255), 20);

    U8 bits[768];
    // The cast wraps at 256, so the 768 bytes count from 0 to 255 three times.
    for (int i = 0; i < 768; i++) bits[i] = (U8)i;
    EXPECT_EQ(SetHeightMapBits(nullptr), 0);
    EXPECT_EQ(SetHeightMapBits(bits), 1);
    EXPECT_EQ(memcmp(gHeightColorMap, bits, 768), 0);
    // A missing file is reported with 0 but still changes the ramp: the colours set just before
    // are replaced by 255 throughout.
    EXPECT_EQ(LoadHeightMap(dir.file("none.map").c_str()), 0);
    for (U8 v : gHeightColorMap) ASSERT_EQ(v, 255);
    const std::string ramp = dir.file("ramp.map");
    ASSERT_TRUE(tessix_test::writeBytes(ramp, std::vector<U8>(bits, bits + 100)));
    // A file shorter than 768 bytes is accepted. Its 100 bytes fill the front of the ramp, and the
    // byte after them is 255.
    EXPECT_EQ(LoadHeightMap(ramp.c_str()), 1);
    EXPECT_EQ(memcmp(gHeightColorMap, bits, 100), 0);
    EXPECT_EQ(gHeightColorMap[100], 255);
}

}  // namespace
