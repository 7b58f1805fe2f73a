// A 3D dataset's tile file: the input is the tile's data, the only tile of a fixed index. The tile
// is loaded, every block and every stage is brought into a small block cache, both trees are
// walked record by record, and the tile is released with all its blocks.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/dam_writer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/l_log.h"
#include "terrain/dam_dataset.h"
#include "terrain_dump/terrain_walk.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::string index, tile;
    std::vector<U8> memory = std::vector<U8>(256 * 4096);
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        tessix_test::dam::Options o;
        o.tilesX = o.tilesY = 1;
        tessix_test::dam::Dataset d = tessix_test::dam::build(o);
        index = dir.file("fuzz.DDS");
        if (!tessix_test::dam::write(d, index)) abort();
        tile = dir.file(d.names[0]);
        if (InitBlockCache(256, 4096, memory.data()) == 0) abort();
        DatasetMgr_DatasetMgr(&gDatasetMgr);
        if (!DatasetMgr_OpenDataset(&gDatasetMgr, index.c_str())) abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* s = new Setting;
    if (!tessix_test::writeBytes(s->tile, std::vector<U8>(data, data + size))) abort();
    if (!DatasetMgr_LoadTile(&gDatasetMgr, 0)) return 0;
    DamTile* t = gDatasetMgr.loaded[0];
    BeginNewRefinement();
    for (S32 b = 0; b < t->blockCount; b++) DamTile_LoadBlock(t, b);
    long nodes = 0;
    for (int k = 0; k < 2; k++) TERRAIN_lWalkTree(t, k, [&](const DamNode&) { nodes++; });
    DatasetMgr_DiscardAllTileBlocks(&gDatasetMgr, 0);
    for (S32 st = 0; st < t->stageCount; st++) DatasetMgr_LoadTileStage(&gDatasetMgr, 0, st);
    DatasetMgr_GetTileLoadedStages(&gDatasetMgr, 0);
    for (int k = 0; k < 2; k++) TERRAIN_lWalkTree(t, k, [&](const DamNode&) { nodes++; });
    BeginNewRefinement();
    DiscardUnusedBlocks(1u << 20);
    for (S32 st = 0; st < t->stageCount; st++) DatasetMgr_ReleaseTileStage(&gDatasetMgr, 0, st);
    if (!DatasetMgr_ReleaseTile(&gDatasetMgr, 0)) abort();
    if (gBlockCache.recordsInUse != 0) abort();
    return 0;
}
