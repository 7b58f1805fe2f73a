// Blocks of tiles in the block cache: loading, failures, stages and giving them back.

#include <string>
#include <vector>

#include "dam_fixture.h"
#include "terrain_dump/terrain_walk.h"

namespace {

using dam_test::DamLib;
using dam_test::put16;
using dam_test::put32;
namespace dam = tessix_test::dam;

// Builds the options for a dataset of a single tile, so tile 0 is the one that can load and tile 1
// serves as a tile that is not there. Callers override single fields afterwards, such as the block
// size or the super-tile setting.
dam::Options oneTile(dam::Blocks blocks, int k = 5) {
    dam::Options o;
    o.k = k;
    o.tilesX = o.tilesY = 1;
    o.blocks = blocks;
    o.blockSize = 256;
    o.stages = 3;
    return o;
}

// Shared by the callback and the test that installs it. It outlives a test, so the user sets it to
// zero before counting.
int sCalls;
S32 countingCallback(S32, S32) {
    sCalls++;
    return 0;  // leaves the record loading
}

// Loads each block of the tile in all six combinations of block form and super-tile setting. The
// cache has 1024 records so that running out of them cannot be the cause of a failure here.
TEST_F(DamLib, EveryBlockFormLoads) {
    initCache(1024, 4096);
    for (dam::Blocks b : {dam::Blocks::Fixed, dam::Blocks::Variable, dam::Blocks::Zlib}) {
        for (int super : {0, 1}) {
            dam::Options o = oneTile(b);
            o.superTileTiles = super;
            open(o);
            ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
            DamTile* t = gDatasetMgr.loaded[0];
            ASSERT_GT(t->blockCount, 2);
            for (S32 k = 0; k < t->blockCount; k++) EXPECT_EQ(DamTile_LoadBlock(t, k), 0);
            EXPECT_EQ(t->loadedBlockCount, t->blockCount);
            // Valid indices end at blockCount - 1, so blockCount itself is the first one refused,
            // both through the tile and through the loader directly.
            EXPECT_EQ(DamTile_LoadBlock(t, t->blockCount), DAM_ERR_RANGE);
            EXPECT_EQ(DoLoadBlock(0, t->blockCount), DAM_ERR_RANGE);
            EXPECT_EQ(DoLoadBlock(1, 0), DAM_ERR_NOT_LOADED);
            EXPECT_EQ(DatasetMgr_GetTileLoadedBlocks(&gDatasetMgr, 0), t->blockCount);
            DatasetMgr_DiscardAllTileBlocks(&gDatasetMgr, 0);
            EXPECT_EQ(t->loadedBlockCount, 0);
            // Discarding has to return the records to the shared cache as well as reset the tile's
            // count, because the next combination uses the same cache.
            EXPECT_EQ(gBlockCache.recordsInUse, 0);
        }
    }
}

// Checks the address of a fixed-size block when the tile does not start at offset 0 of its file.
// Block 5 lies at 5 + 2000 + 5 * 4096 = 22485 in the pack: tile start, first block's offset, then
// five whole blocks.
TEST_F(DamLib, FixedBlockFiveOfATileInsideAPack) {
    dam::Options o = oneTile(dam::Blocks::Fixed, 7);
    o.blockSize = 4096;
    o.superTileTiles = 1;
    dam::Dataset d = dam::build(o);
    std::vector<U8>& pack = d.files[0];
    const U32 at = 5;  // where the tile starts in its pack
    U32 table = DamGetU32(&pack[at + 120]);
    // The two 16-bit counts must add up to at least 6, or block 5 would not exist and the load
    // would fail for another reason.
    ASSERT_GE(DamGetU16(&pack[at + 116]) + DamGetU16(&pack[at + 118]), 6);
    // The table entry counts from the tile's start, not the pack's. A loader that left out the 5
    // bytes would read a shifted block and miss the marker.
    put32(pack, at + table, 2000);
    // The file ends exactly where block 5 ends, so a full 4096-byte read just fits.
    pack.resize(at + 2000 + 6 * 4096, 0);
    memcpy(&pack[at + 2000 + 20480], "BLOCK5", 6);
    std::string path = write(d);
    ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    DamTile* t = gDatasetMgr.loaded[0];
    ASSERT_EQ(DamTile_LoadBlock(t, 5), 0);
    EXPECT_EQ(memcmp(DamTile_LoadedRecord(t, 5)->data, "BLOCK5", 6), 0);
    EXPECT_EQ(DamTile_LoadedRecord(t, 5)->length, 4096);
}

TEST_F(DamLib, LoadingRecordIsNotLoadedAgain) {
    open(oneTile(dam::Blocks::Variable));
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    DamTile* t = gDatasetMgr.loaded[0];
    sCalls = 0;
    DamLoadBlockCallback previous = SetLoadBlockCallback(countingCallback);
    EXPECT_EQ(previous, DoLoadBlock);
    // The callback reports success without filling the record, so the slot is assigned but the
    // state stays at loading. The second request must find that slot and return 0 without calling
    // the loader again.
    EXPECT_EQ(DamTile_LoadBlock(t, 1), 0);
    EXPECT_EQ(gBlockCache.records[t->blockSlot[1]].state, DAM_BLOCK_LOADING);
    EXPECT_EQ(DamTile_LoadBlock(t, 1), 0);
    EXPECT_EQ(sCalls, 1);
    // Puts the real loader back, as the callback is set globally and not per tile.
    EXPECT_EQ(SetLoadBlockCallback(previous), countingCallback);
    // The record left loading is the tile's as well: discarding gives it back.
    EXPECT_EQ(t->loadedBlockCount, 0);
    // loadedBlockCount is 0 here although one record is held, so the discard has to go by the
    // slots. Going by the count would leave the record in use.
    DamTile_DiscardAllBlocks(t);
    EXPECT_EQ(t->blockSlot[1], -1);
    EXPECT_EQ(gBlockCache.recordsInUse, 0);
    EXPECT_EQ(t->loadedBlockCount, 0);
}

TEST_F(DamLib, AFullCacheGivesTheNullBlock) {
    // Two records for at least three blocks: blocks 0 and 1 take both, and block 2 finds none
    // free.
    initCache(2, 4096);
    open(oneTile(dam::Blocks::Variable));
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    DamTile* t = gDatasetMgr.loaded[0];
    EXPECT_EQ(DamTile_LoadBlock(t, 0), 0);
    EXPECT_EQ(DamTile_LoadBlock(t, 1), 0);
    EXPECT_EQ(DamTile_LoadBlock(t, 2), DAM_ERR_CACHE_FULL);
    EXPECT_EQ(t->blockSlot[2], -1);
    EXPECT_EQ(gNullBlock.state, DAM_BLOCK_UNUSABLE);
    // After blocks are given back the same block loads.
    BeginNewRefinement();
    EXPECT_EQ(DamTile_LoadBlock(t, 1), 0);  // used in this pass
    // Block 1 was requested after the new pass began and is kept. Block 0 was not, so it is the
    // one block discarded, and its record is what lets block 2 load next.
    EXPECT_EQ(DiscardUnusedBlocks(5), 1);
    EXPECT_EQ(DamTile_LoadBlock(t, 2), 0);
    EXPECT_NE(t->blockSlot[2], -1);
    EXPECT_EQ(t->blockSlot[0], -1);
}

// Each case damages the tile before it is written, then loads block 0. The tile itself must still
// load, so the error shows up only when the block is requested.
TEST_F(DamLib, BlocksThatCannotBeReadStayUnloaded) {
    struct Case {
        const char* what;
        dam::Blocks blocks;
        // table is the offset of the block offset table within the tile. In the variable and
        // compressed forms entry 0 is where block 0 starts and the entry at table + 4 is where it
        // ends, so moving the latter changes the block's length.
        std::function<void(std::vector<U8>& tile, U32 table)> patch;
        // Bytes per cache record. The 256 of one case makes a block lengthened by 300 bytes too
        // large, while the others use 4096.
        S32 cacheSize;
        // What the first load returns. For the compressed cases -5 and -3 are zlib's own codes,
        // Z_BUF_ERROR and Z_DATA_ERROR, passed on unchanged.
        S32 result;
    } cases[] = {
        {"descending offsets", dam::Blocks::Variable,
         [](std::vector<U8>& b, U32 table) { put32(b, table + 4, DamGetU32(&b[table]) - 1); }, 4096, DAM_ERR_SHORT},
        {"a block past the end of the file", dam::Blocks::Variable,
         [](std::vector<U8>& b, U32 table) { put32(b, table + 4, (U32)b.size() + 10); }, 4096, DAM_ERR_SHORT},
        {"a block larger than a cache record", dam::Blocks::Variable,
         [](std::vector<U8>& b, U32 table) { put32(b, table + 4, DamGetU32(&b[table]) + 300); }, 256, DAM_ERR_SHORT},
        {"a compressed block above 16384 bytes", dam::Blocks::Zlib,
         [](std::vector<U8>& b, U32 table) { put32(b, table + 4, DamGetU32(&b[table]) + 16385); }, 4096, DAM_ERR_SHORT},
        {"a compressed block larger than its size", dam::Blocks::Zlib,
         [](std::vector<U8>& b, U32) { put16(b, 124, 16); }, 4096, -5},
        {"an output capacity above a cache record", dam::Blocks::Zlib,
         [](std::vector<U8>& b, U32) { put16(b, 124, 8192); }, 4096, DAM_ERR_SHORT},
        {"a damaged stream", dam::Blocks::Zlib, [](std::vector<U8>& b, U32 table) { b[DamGetU32(&b[table])] ^= 0xff; },
         4096, -3},
        {"fixed blocks larger than a cache record", dam::Blocks::Fixed, [](std::vector<U8>& b, U32) { put16(b, 124, 8192); },
         4096, DAM_ERR_SHORT},
        {"fixed block past the end", dam::Blocks::Fixed, [](std::vector<U8>& b, U32 table) { put32(b, table, 60000); },
         4096, DAM_ERR_SHORT},
    };
    for (const auto& c : cases) {
        initCache(8, c.cacheSize);
        dam::Dataset d = dam::build(oneTile(c.blocks));
        // The table offset can be read at byte 120 of the file because the tile starts at offset 0
        // here, unlike in a pack.
        c.patch(d.files[0], DamGetU32(&d.files[0][120]));
        std::string path = write(d);
        ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
        ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1) << c.what;
        DamTile* t = gDatasetMgr.loaded[0];
        EXPECT_EQ(DamTile_LoadBlock(t, 0), c.result) << c.what;
        EXPECT_EQ(DamTile_LoadedRecord(t, 0), nullptr) << c.what;
        // A 0 from a repeated request does not mean the data is there: the failed block keeps its
        // record. Callers have to check DamTile_LoadedRecord, which stays null.
        EXPECT_EQ(DamTile_LoadBlock(t, 0), 0) << c.what;  // not retried
        EXPECT_EQ(t->loadedBlockCount, 0) << c.what;
        // The walk finds nothing where the root's block did not load.
        EXPECT_EQ(TERRAIN_lWalkTree(t, 0, [](const DamNode&) {}), 0) << c.what;
        // Releasing the tile must also return the record of the block that failed, although it was
        // not counted as loaded.
        DatasetMgr_ReleaseTile(&gDatasetMgr, 0);
        EXPECT_EQ(gBlockCache.recordsInUse, 0) << c.what;
    }
    // The tile's file gone: no record is touched.
    dam::Dataset d = dam::build(oneTile(dam::Blocks::Variable));
    std::string path = write(d);
    ASSERT_EQ(DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str()), 1);
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    // The file is removed after the tile has loaded, which shows that loading a block needs the
    // file again.
    remove(tilePath(d, 0).c_str());
    EXPECT_EQ(DoLoadBlock(0, 0), DAM_ERR_BLOCK_FILE);
    EXPECT_EQ(gDatasetMgr.loaded[0]->blockSlot[0], -1);
}

TEST_F(DamLib, StagesLoadTheirBlocks) {
    initCache(1024, 4096);
    dam::Dataset d;
    open(oneTile(dam::Blocks::Zlib, 6), &d);
    ASSERT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, 0), 1);
    DamTile* t = gDatasetMgr.loaded[0];
    ASSERT_EQ(t->stageCount, 3);
    // The result is the index of the highest loaded stage, not a count: -1 for none, 0 after stage
    // 0 and 2 once all three are loaded.
    EXPECT_EQ(DatasetMgr_GetTileLoadedStages(&gDatasetMgr, 0), -1);
    EXPECT_EQ(DoLoadStage(0, 3), DAM_ERR_RANGE);
    EXPECT_EQ(DoLoadStage(0, -1), DAM_ERR_RANGE);
    EXPECT_EQ(DatasetMgr_LoadTileStage(&gDatasetMgr, 0, 0), 1);
    EXPECT_EQ(t->stageState[0], DAM_STAGE_LOADED);
    const DamStageInfo& s0 = t->stages[0];
    // A stage names two ranges of blocks, and loading it brings in both.
    EXPECT_EQ(t->loadedBlockCount, s0.stageBlockCount0 + s0.stageBlockCount1);
    EXPECT_EQ(DatasetMgr_GetTileLoadedStages(&gDatasetMgr, 0), 0);
    EXPECT_EQ(DamTile_ReleaseStage(t, 0), 1);
    EXPECT_EQ(DamTile_ReleaseStage(t, 1), 0);  // not loaded

    // Blocks that have records are not read again: with the file gone stage 0 still succeeds.
    std::string file = tilePath(d, 0);
    std::vector<U8> keep = tessix_test::readBytes(file);
    remove(file.c_str());
    // Releasing stage 0 left its blocks in the cache, so this load has nothing to read. Stage 1
    // still needs the file and fails, and its state stays not loaded.
    EXPECT_EQ(DoLoadStage(0, 0), 0);
    EXPECT_EQ(DoLoadStage(0, 1), DAM_ERR_BLOCK_FILE);
    EXPECT_EQ(t->stageState[1], DAM_STAGE_NOT_LOADED);
    ASSERT_TRUE(tessix_test::writeBytes(file, keep));
    // The block that failed stays loading until it is given back.
    EXPECT_EQ(DoLoadStage(0, 1), 0);
    // Without a block in the first range, firstBlock0 would not name a block of this stage and the
    // next check would look at the wrong slot.
    ASSERT_GT(t->stages[1].stageBlockCount0, 0);
    EXPECT_EQ(gBlockCache.records[t->blockSlot[t->stages[1].firstBlock0]].state, DAM_BLOCK_LOADING);
    DatasetMgr_DiscardAllTileBlocks(&gDatasetMgr, 0);
    EXPECT_EQ(gBlockCache.recordsInUse, 0);
    EXPECT_EQ(DatasetMgr_LoadTileStage(&gDatasetMgr, 0, 0), 1);  // its state says loaded already
    // Discarding blocks does not reset the stage states. The manager's call trusts the state and
    // loads nothing, whereas DoLoadStage below goes through the blocks again and fills them.
    EXPECT_EQ(t->loadedBlockCount, 0);
    for (S32 s = 0; s < 3; s++) EXPECT_EQ(DoLoadStage(0, s), 0);
    EXPECT_EQ(DatasetMgr_GetTileLoadedStages(&gDatasetMgr, 0), 2);
    // Together the three stages cover all blocks of the tile.
    EXPECT_EQ(t->loadedBlockCount, t->blockCount);
    EXPECT_EQ(DatasetMgr_GetTileLoadedSize(&gDatasetMgr, 0), 0);
    EXPECT_EQ(DatasetMgr_LoadTileStage(&gDatasetMgr, 1, 0), 0);
}

}  // namespace
