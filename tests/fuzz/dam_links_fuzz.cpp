// A texture-link file: the input is the file. It is opened read-only and every entry of every
// resolution (and one beyond each end) is read through the interface; then a copy is opened for
// writing, resized to five resolutions and an entry of each is written and read back.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "terrain/dam_txl.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::string path = dir.file("links.D2T");
    Setting() { tessix_test::vInitRuntime(); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* s = new Setting;
    if (!tessix_test::writeBytes(s->path, std::vector<U8>(data, data + size))) abort();
    if (OpenTextureLinkFile(s->path.c_str())) {
        const S32 resolutions = gTxtLinkMgr.resolutionCount;
        if (resolutions < 0 || resolutions > DAM_TXL_MAX_RESOLUTIONS || gTxtLinkMgr.tileCount < 0) abort();
        const S32 tiles = gTxtLinkMgr.tileCount < 256 ? gTxtLinkMgr.tileCount : 256;
        for (S32 k = 0; k <= resolutions + 1; k++)
            for (S32 t = -1; t <= tiles; t++) {
                char name[18];
                name[17] = 0x55;
                S32 l, top, w, h;
                if (GetTextureLink(t, k, name, &l, &top, &w, &h) && (strlen(name) > 16 || name[17] != 0x55)) abort();
            }
        // The last tile of the file, wherever its offsets point.
        char name[17];
        S32 l, top, w, h;
        GetTextureLink(gTxtLinkMgr.tileCount - 1, resolutions, name, &l, &top, &w, &h);
    }
    CloseTextureLinkFile();
    if (DamTxl_ResizeResolutionCount(s->path.c_str(), DAM_TXL_MAX_RESOLUTIONS)) {
        DamTxlMgr mgr = {0, 0, {0, 0, 0, 0, 0}, nullptr};
        if (DamTxl_OpenTxlMgr(&mgr, s->path.c_str(), 1)) {
            const DamTxlEntry e = {{'F', 'U', 'Z', 'Z'}, 1, 2, 3, 4};
            for (S32 k = 1; k <= mgr.resolutionCount && mgr.tileCount > 0; k++) {
                // Tables far into the file would only grow sparse files.
                if (mgr.tableOffset[k - 1] > (1 << 20)) continue;
                DamTxlEntry back;
                if (DamTxl_UpdateEntry(&mgr, k, 0, &e) && DamTxl_GetEntry(&mgr, k, 0, &back) &&
                    memcmp(&back, &e, sizeof e) != 0 && mgr.tableOffset[k - 1] != 0) {
                    // Two tables may share their place; the last written wins, which is this one.
                    abort();
                }
            }
            DamTxl_CloseTxlMgr(&mgr);
        }
    }
    return 0;
}
