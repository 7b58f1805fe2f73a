// A tiled image file through the decoder and the metadata code: open, information, region decodes
// at factors 1 to 8 (whole picture, one tile, a window across tiles), the header-only reader, and
// the metadata read, queried, written back and read again. Outputs are at most 4 Mi bytes.

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "terrain/tpg_decoder.h"
#include "terrain/tpg_metadata.h"

namespace {

// The order of the members matters: the file path is made from the directory, so the directory
// must be declared, and thus built, first.
struct Setting {
    tessix_test::TempDir dir;
    std::string file = dir.file("picture.tpg");
    Setting() { tessix_test::vInitRuntime(); }
};

// A side shorter than the factor would give an empty output and is skipped. The 64-bit product
// keeps huge claimed sizes from overflowing before the limit is applied.
void decode(const ItlRect& r, int factor) {
    if (r.width < factor || r.height < factor) return;
    const S32 w = r.width / factor, h = r.height / factor;
    if ((S64)w * h * 3 > (4 << 20)) return;
    std::vector<U8> pixels((size_t)w * h * 3);
    ItlImage out = {pixels.data(), w, h, 3, (U32)pixels.size()};
    // The source is trimmed to whole multiples of the factor: a width of 100 at factor 8 gives 12
    // output pixels from 96.
    ItlRect rect = {r.left, r.top, w * factor, h * factor};
    int hasData = 0;
    TpgDecompress(&out, &rect, factor, &hasData);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once and kept for the whole run; each input overwrites the same file.
    static Setting* s = new Setting();
    if (size > (1u << 20) || !tessix_test::writeBytes(s->file, std::vector<U8>(data, data + size))) return 0;
    const int factor = 1 + (int)(size % 8);
    if (TpgOpen(s->file.c_str())) {
        TpgImageInfo info;
        if (TpgGetInfo(&info)) {
            decode({0, 0, info.width, info.height}, factor);
            decode({0, 0, info.tileSize, info.tileSize}, factor);
            const S32 x = info.tileSize / 2, y = info.tileSize / 3;
            decode({x, y, info.tileSize * 2 + 5, info.tileSize + 3}, factor);
        }
    }
    // Closed before the metadata code opens the same file for writing.
    TpgClose();
    S32 w, h, t;
    Tpg_GetImageInfo(s->file.c_str(), &w, &h, &t);
    FILE* f = fopen(s->file.c_str(), "r+b");
    if (!f) return 0;
    TpgMetadataSection section;
    TpgMetadata_InitMetadataSection(&section);
    if (TpgMetadata_Read(f, &section) == 0 && section.keyCount) {
        U32 elementSize = 0, count = 0;
        const U32 id = section.keys[0]->keyId;
        // The product is taken in 64 bits so that it cannot wrap below the limit; the extra byte
        // keeps the buffer non-empty when the product is 0.
        if (TpgMetadata_GetKeyInfo(&section, id, &elementSize, &count) == 0 && (U64)elementSize * count <= (1u << 20)) {
            std::vector<U8> value((size_t)elementSize * count + 1);
            TpgMetadata_GetValue(&section, id, 0, count, value.data());
            if (count > 1) TpgMetadata_GetValue(&section, id, 1, count - 1, value.data());
        }
        // Seven bytes are the six letters and the terminating zero.
        TpgMetadata_AddValue(&section, 0x54534554, 1, 7, "added!");
        TpgMetadata_RemoveValue(&section, id);
        TpgMetadata_Write(f, &section);
        TpgMetadata_Read(f, &section);
    }
    // Also reached when the read failed, which is why the section is initialised before it.
    TpgMetadata_ReleaseMetadataSection(&section);
    fclose(f);
    return 0;
}
