// Tile files: the header, stage and block tables, radii, corner water levels and normals.

#include <dirent.h>
#include <math.h>

#include <string>
#include <vector>

#include "dam_fixture.h"
#include "runtime/h_memory.h"

namespace {

using dam_test::DamLib;
using dam_test::put16;
using dam_test::put32;
using dam_test::putF64;
namespace dam = tessix_test::dam;

// Counts the entries of /proc/self/fd, which include the two dot entries and the descriptor of the
// listing itself. Those are there on every call, so only differences between two results mean
// anything.
int openFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) n++;
        closedir(d);
    }
    return n;
}

class DamTileFile : public DamLib {
protected:
    DamTile* tile = nullptr;
    std::vector<U8> bytes;
    std::string path;

    void SetUp() override {
        DamLib::SetUp();
        dam::Options o;
        o.k = 3;
        std::vector<float> heights(81);
        // The lowest height is at column 8, row 0: -10 - 4 = -14. The highest is at column 0, row
        // 8: -10 + 2 = -8.
        for (int i = 0; i < 81; i++) heights[i] = (float)(-10.0 - (i % 9) * 0.5 + (i / 9) * 0.25);
        bytes = dam::buildTile(o, heights, 9, 5);
        // The memory comes raw, so DamTile_DamTile must run before any other call on the tile, and
        // the destructor before the memory is freed.
        tile = (DamTile*)H_MEMORY_pvMalloc(sizeof(DamTile));
        DamTile_DamTile(tile, 0);
    }
    void TearDown() override {
        DamTile_Destructor(tile);
        H_MEMORY_vFree(tile);
        DamLib::TearDown();
    }
    // Loads the bytes, placed at offset in the file, as a tile 8 × 16 eighths wide per cell.
    S32 load(U32 offset = 0, S32 k = 0, DamRectFix rect = {0, 0, 8 * 8 * 16, 8 * 8 * 16}) {
        // The filler makes a read that forgets the offset meet 0x77 bytes instead of the header.
        std::vector<U8> file(offset, 0x77);
        file.insert(file.end(), bytes.begin(), bytes.end());
        path = dir.file("t.dam");
        EXPECT_TRUE(tessix_test::writeBytes(path, file));
        return DamTile_LoadDamData(tile, path.c_str(), offset, k, &rect);
    }
};

TEST_F(DamTileFile, HeaderValuesAsLoaded) {
    ASSERT_EQ(load(300, 1), 0);
    EXPECT_EQ(tile->gridSize, 9);
    EXPECT_EQ(tile->levelCount, 6);
    // The rectangle is 8 * 8 * 16 = 1024 eighths wide; over 8 cells that is 128 each.
    EXPECT_EQ(tile->spacing, 128);  // 16 units a cell
    EXPECT_EQ(tile->zMin, FIX(-14.0));
    EXPECT_EQ(tile->zMax, FIX(-8.0));
    EXPECT_EQ(tile->centreX, 512);
    EXPECT_EQ(tile->zMid, (FIX(-14.0) + FIX(-8.0)) >> 1);
    EXPECT_EQ(tile->hasNormals, 1);
    EXPECT_EQ(tile->blockCount, tile->tree[0]->blockCount + tile->tree[1]->blockCount);
    EXPECT_EQ(tile->tree[1]->firstBlock, tile->tree[0]->blockCount);
    EXPECT_EQ(tile->stageCount, 2);
    EXPECT_EQ(tile->stageState[0], DAM_STAGE_NOT_LOADED);
    // Tree 0 is (A, B, D), tree 1 (C, D, B); corner water levels -3, -19, -35, -51 sixteenths.
    const DamNode& r0 = tile->tree[0]->nodes[1];
    const DamNode& r1 = tile->tree[1]->nodes[1];
    EXPECT_EQ(r0.p0.x, 0);
    EXPECT_EQ(r0.p1.x, 8);
    EXPECT_EQ(r0.p2.y, 8);
    EXPECT_EQ(r0.z0, FIX(-10.0));
    EXPECT_EQ(r1.p0.x, 8);
    EXPECT_EQ(r1.p0.y, 8);
    // The shift turns sixteenths into eighths and rounds down, also below zero: -19 >> 1 = -10,
    // -35 >> 1 = -18, -51 >> 1 = -26. B and D belong to both trees.
    EXPECT_EQ(r0.w0, -2);  // -3 >> 1
    EXPECT_EQ(r0.w1, -10);
    EXPECT_EQ(r0.w2, -26);
    EXPECT_EQ(r1.w0, -18);
    EXPECT_EQ(tile->tree[0]->rootNormals[1], DamGetU16(&bytes[110]));
}

TEST_F(DamTileFile, HeaderAndWaterLevelsReadAlone) {
    ASSERT_EQ(load(300), 0);
    U8 header[DAM_TILE_HEADER_SIZE];
    EXPECT_EQ(DamTile_ReadTileHeader(path.c_str(), 300, header), 0);
    EXPECT_EQ(memcmp(header, bytes.data(), sizeof header), 0);
    EXPECT_EQ(DamTile_ReadTileHeader(path.c_str(), 300 + (U32)bytes.size() - 100, header), DAM_ERR_SHORT);
    EXPECT_EQ(DamTile_ReadTileHeader(dir.file("none").c_str(), 0, header), DAM_ERR_OPEN);
    U32 aux = DamGetU32(&bytes[132]);
    // Skips the directory's first 4 bytes, the first 12-byte entry and the type of the second to
    // reach its offset. That offset counts from the tile's start, hence the 300 added below.
    U32 levels = DamGetU32(&bytes[aux + 4 + 12 + 4]);  // the second entry is of type 1
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    // A marker: the read past the end returns 0, and the 99 still in place shows that it stored
    // nothing.
    tile->tree[0]->nodes[1].w1 = 99;
    EXPECT_EQ(DamTile_LoadCornerWaterLevel(tile, f, 300 + (U64)bytes.size()), 0);
    EXPECT_EQ(tile->tree[0]->nodes[1].w1, 99);
    EXPECT_EQ(DamTile_LoadCornerWaterLevel(tile, f, 300 + (U64)levels), -10);  // B: -19 sixteenths
    EXPECT_EQ(tile->tree[0]->nodes[1].w1, -10);
    EXPECT_EQ(tile->tree[1]->nodes[1].w2, -10);
    fclose(f);
}

TEST_F(DamTileFile, RefusedHeadersLeaveNoFileOpen) {
    // Each case overwrites width bytes at offset at; width 0 stands for the change to the stage
    // table made in the loop. A bad value gives DAM_ERR_HEADER, a table beyond the file
    // DAM_ERR_SHORT. Levels and offset are judged by their sum: 20 + 4 = 24 is refused, 23 passes.
    struct {
        const char* what;
        size_t at;
        int width;
        U32 value;
        S32 k;
        S32 result;
    } cases[] = {
        {"level count 24", 106, 1, 24, 0, DAM_ERR_HEADER},
        {"level count 23", 106, 1, 23, 0, 0},
        {"levels plus offset 24", 106, 1, 20, 4, DAM_ERR_HEADER},
        {"grid size 1", 104, 2, 1, 0, DAM_ERR_HEADER},
        {"corner off the grid", 68, 4, 9, 0, DAM_ERR_HEADER},
        {"negative corner", 96, 4, 0xffffffffu, 0, DAM_ERR_HEADER},
        {"1024 variable blocks", 116, 2, 1023, 0, DAM_ERR_HEADER},
        {"a stage past the blocks", 0, 0, 0, 0, DAM_ERR_HEADER},
        {"stage table past the end", 128, 4, 100000, 0, DAM_ERR_SHORT},
        {"block table past the end", 120, 4, 100000, 0, DAM_ERR_SHORT},
        {"aux directory past the end", 132, 4, 100000, 0, DAM_ERR_SHORT},
    };
    int before = openFiles();
    for (const auto& c : cases) {
        std::vector<U8> keep = bytes;
        if (c.width == 1) bytes[c.at] = (U8)c.value;
        if (c.width == 2) put16(bytes, c.at, c.value);
        if (c.width == 4) put32(bytes, c.at, c.value);
        if (c.width == 0) put32(bytes, DamGetU32(&bytes[128]) + 8, 999);  // stage 0's tree-0 count
        DamTile_Destructor(tile);
        DamTile_DamTile(tile, 0);
        EXPECT_EQ(load(0, c.k), c.result) << c.what;
        // A loaded tile keeps its file for the reads that follow, until it is destroyed.
        EXPECT_EQ(openFiles(), before + (c.result == 0 ? 1 : 0)) << c.what;
        DamTile_Destructor(tile);
        EXPECT_EQ(openFiles(), before) << c.what;
        // Constructed again so that the destructor of the next round, or of TearDown, finds a
        // valid tile.
        DamTile_DamTile(tile, 0);
        bytes = keep;
    }
    // Heights without eighths.
    putF64(bytes, 40, NAN);
    EXPECT_EQ(load(), DAM_ERR_HEADER);
    // Too short for a header, so the NaN is no longer what decides the result.
    bytes.resize(100);
    EXPECT_EQ(load(), DAM_ERR_SHORT);
    EXPECT_EQ(DamTile_LoadDamData(tile, dir.file("none.dam").c_str(), 0, 0, &tile->rect), DAM_ERR_OPEN);
    EXPECT_EQ(openFiles(), before);
}

TEST_F(DamTileFile, ReloadKeepsTheRadiiUnlessTheSpacingChanges) {
    ASSERT_EQ(load(), 0);
    // A value no calculation here would give, so it shows whether the radii were computed again.
    // Doubling the rectangle makes the spacing 2048 / 8 = 256 and replaces it.
    tile->radii[1] = 12345;
    ASSERT_EQ(load(), 0);
    EXPECT_EQ(tile->radii[1], 12345);
    ASSERT_EQ(load(0, 0, {0, 0, 8 * 8 * 32, 8 * 8 * 32}), 0);
    EXPECT_EQ(tile->spacing, 256);
    EXPECT_NE(tile->radii[1], 12345);
}

TEST_F(DamTileFile, StagesWithoutATableAreAllocatedEmpty) {
    bytes[127] = 3;
    // A table offset of 0 means that the file has no stage table, while the count at 127 still
    // asks for three stages.
    put32(bytes, 128, 0);
    ASSERT_EQ(load(), 0);
    ASSERT_EQ(tile->stageCount, 3);
    for (int s = 0; s < 3; s++) {
        EXPECT_EQ(tile->stageState[s], DAM_STAGE_NOT_LOADED);
        EXPECT_EQ(tile->stages[s].stageBlockCount0, 0);
    }
}

TEST(DamTileMaths, SpacingRadiiAndNormals) {
    tessix_test::vInitRuntime();
    DamTile t{};
    // Radii grow from the last index to the first and are rounded up. In the first case 8 × 0.7071
    // = 5.66 gives 6, and 5.66 + 8 = 13.66 gives 14.
    struct {
        S32 spacing, levels, k;
        std::vector<S32> radii;  // from index 1
    } cases[] = {
        {8, 2, 0, {14, 6}},
        {8, 1, 1, {10, 4}},  // 8 × 0.7071 × 0.7071 = 4, then 4 + 5.66 rounded up
        {0, 2, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        // Cleared so that no radius of the case before can satisfy this one.
        memset(t.radii, 0, sizeof t.radii);
        t.spacing = c.spacing;
        t.levelCount = (U16)c.levels;
        DamTile_SetRadii(&t, c.k);
        for (size_t i = 0; i < c.radii.size(); i++)
            EXPECT_EQ(t.radii[i + 1], c.radii[i]) << c.spacing << " " << i;
        EXPECT_EQ(t.radii[0], 0);
    }
    // The low 7 bits of an index choose the tilt and the bits above them the azimuth. Index 0
    // points straight up, and tilt 64 is 45° from the vertical, so x and z are equal.
    DamTile_InitNormalsTable();
    EXPECT_EQ(DamTile_sNormTable[0][0], 0.0f);
    EXPECT_EQ(DamTile_sNormTable[0][2], 1.0f);
    EXPECT_NEAR(DamTile_sNormTable[64][0], sqrt(0.5), 1e-6);
    EXPECT_NEAR(DamTile_sNormTable[64][1], 0.0, 1e-6);
    EXPECT_NEAR(DamTile_sNormTable[64][2], sqrt(0.5), 1e-6);
    EXPECT_NEAR(DamTile_sNormTable[(128 << 7) | 64][1], sqrt(0.5), 1e-6);  // azimuth 90°
}

}  // namespace
