// A 3D dataset's index file: the input is the file. It is opened, bounded read, and searched by
// point and rectangle in both coordinate modes at places taken from its own header and tiles;
// every tile's box is filled and its file named.

#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/l_log.h"
#include "terrain/dam_dataset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static tessix_test::TempDir* dir = [] {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        DatasetMgr_DatasetMgr(&gDatasetMgr);
        return new tessix_test::TempDir;
    }();
    const std::string path = dir->file("fuzz.DDS");
    if (!tessix_test::writeBytes(path, std::vector<U8>(data, data + size))) abort();
    U8 bounds[40];
    DatasetMgr_ReadDatasetBounds(&gDatasetMgr, path.c_str(), bounds);
    if (!DatasetMgr_OpenDataset(&gDatasetMgr, path.c_str())) return 0;
    DatasetMgr& m = gDatasetMgr;
    static S32 out[DAM_MAX_TILES];
    const DamDatasetHeader& h = m.header;
    double probes[][2] = {{0, 0}, {h.west - h.originX, h.south - h.originY}, {h.east - h.originX, h.north - h.originY}};
    for (auto& p : probes) DatasetMgr_FindTileByPos(&m, p);
    for (S32 i = 0; i < m.tileCount && i < 64; i++) {
        const DamTileEntry& e = m.tiles[i];
        double mid[2] = {(e.x0 + e.x1) / 2, (e.y0 + e.y1) / 2};
        DatasetMgr_FindTileByPos(&m, mid);
        DamRect r = {e.x0, e.y0, e.x1, e.y1};
        DatasetMgr_GetTilesInRect(&m, &r, 1, out, DAM_MAX_TILES);
        DatasetMgr_InitTileInfoFix(&m, i);
        char file[DAM_PATH_SIZE];
        U32 offset;
        DatasetMgr_GetTileFileInfo(&m, i, file, &offset);
        DatasetMgr_GetTileSuperTileId(&m, i);
    }
    for (S32 s = 0; s < m.superTileCount && s < 64; s++) DatasetMgr_InitSupertileInfoFix(&m, s);
    DamRect world = {h.west, h.south, h.east, h.north};
    DatasetMgr_GetTilesInRect(&m, &world, 0, out, DAM_MAX_TILES);
    DamRect all = {-INFINITY, -INFINITY, INFINITY, INFINITY};
    DatasetMgr_GetTilesInRect(&m, &all, 1, out, 7);
    DatasetMgr_CloseDataset(&m);
    return 0;
}
