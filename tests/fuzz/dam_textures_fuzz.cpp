// A 3D dataset's tile file with pictures: the input is the tile's data, the only tile of a fixed
// index. The tile is loaded, each texture type is read at its own size and at sizes around it into
// buffers of exactly the request's size, the validity map is read cell by cell and as a mask in
// each pixel size, and the tile is released.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/dam_pictures.h"
#include "fixtures/dam_writer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/l_log.h"
#include "terrain/dam_cache.h"
#include "terrain/dam_dataset.h"
#include "terrain/dam_texture.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::string tile;
    std::vector<U8> memory = std::vector<U8>(64 * 4096), load = std::vector<U8>(1 << 18);
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        tessix_test::dam::Options o;
        o.tilesX = o.tilesY = 1;
        const std::string index = dir.file("fuzz.DDS");
        if (!tessix_test::dam::write(tessix_test::dam::build(o), index)) abort();
        tile = dir.file("T0000_0000.dam");
        if (InitBlockCache(64, 4096, memory.data()) == 0 || !InitLoadBuffer((S32)load.size(), load.data())) abort();
        DatasetMgr_DatasetMgr(&gDatasetMgr);
        if (!DatasetMgr_OpenDataset(&gDatasetMgr, index.c_str())) abort();
        for (int i = 0; i < 768; i++) gHeightColorMap[i] = (U8)(i * 7);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* s = new Setting;
    if (!tessix_test::writeBytes(s->tile, std::vector<U8>(data, data + size))) abort();
    if (!DatasetMgr_LoadTile(&gDatasetMgr, 0)) return 0;
    DamTile* t = gDatasetMgr.loaded[0];
    for (S32 type = 0; type <= 3; type++) {
        DamTextureInfo info;
        if (!DamTile_GetTextureInfo(t, type, &info)) abort();
        const U32 own = info.width > 0 && info.width <= 1024 ? (U32)info.width : 64;
        for (U32 width : {own, own / 2, own / 4, own / 3, own + 1, 1u}) {
            if (width == 0) continue;
            for (U8 bpp : {(U8)1, (U8)3}) {
                std::vector<U8> out((size_t)width * width * bpp);
                DamTexture tex = {0, width, width, out.data(), bpp};
                DamTile_ReadTexture(t, type, &tex);
            }
        }
    }
    float lo, hi;
    DamTile_GetHMapMinMax(t, &lo, &hi);
    const S32 side = t->gridSize - 1;
    DamTile_LoadValidityMap(t);
    if (side <= 512) {
        for (S32 y = -1; y <= side; y++)
            for (S32 x = -1; x <= side; x++) DamTile_IsValidPoint(t, x, y);
        for (U8 bpp : {(U8)1, (U8)2, (U8)3}) {
            std::vector<U8> mask((size_t)side * side * bpp + 1);
            DamTexture image = {0, (U32)side, (U32)side, mask.data(), bpp};
            DamTile_GetValidityMap(t, &image);
        }
    }
    if (!DatasetMgr_ReleaseTile(&gDatasetMgr, 0)) abort();
    return 0;
}
