// A JPEG 2000 picture through both adapters: the image toolkit's information, acceptance and
// region decode at factors 1 to 8 (from the file read into the load buffer), and the dataset
// library's whole-picture decode. Destinations are exactly the size the picture claims (up to
// 4 Mi bytes of pixels); factor and region come from the input's length.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "terrain/dam_jp2.h"
#include "terrain/iit_jp2.h"
#include "terrain/iit_toolkit.h"

namespace {

constexpr S64 kMaxBytes = 4 << 20;

struct Setting {
    tessix_test::TempDir dir;
    std::vector<U8> load = std::vector<U8>(2 << 20);
    std::string file = dir.file("picture.jp2");
    Setting() {
        tessix_test::vInitRuntime();
        gIITLoadBuffer = load.data();
        gIITLoadBufferSize = (U32)load.size();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* s = new Setting();
    if (size > (1u << 20)) return 0;
    const int factor = 1 + (int)(size % 8);
    S32 w = 0, h = 0;
    if (Jp2_DecodeImage(data, (U32)size, &w, &h)) {
        const S64 bytes = (S64)w * h * gLuraDecompOutput.components;
        if (bytes > 0 && bytes <= kMaxBytes) {
            std::vector<U8> pixels((size_t)(bytes / ((S64)factor * factor)) + 1);
            Jp2_GetImage(pixels.data(), factor);
        } else {
            Jp2_GetImage(nullptr, 0);
        }
    }
    if (!tessix_test::writeBytes(s->file, std::vector<U8>(data, data + size))) abort();
    if (LwMemOpen(s->file.c_str())) {
        LwImageInfo info = {};
        if (LwGetInfo(&info)) {
            LwCompatible(&info);
            const S64 rw = (info.width + factor - 1) / factor, rh = (info.height + factor - 1) / factor;
            const S64 bytes = rw * rh * info.components;
            if (info.components > 0 && bytes > 0 && bytes <= kMaxBytes) {
                // The whole reduced picture, then a region inside it.
                std::vector<U8> pixels((size_t)bytes);
                ItlImage out = {pixels.data(), (S32)rw, (S32)rh, info.components, (U32)bytes};
                ItlRect r = {0, 0, (S32)rw, (S32)rh};
                if (LwDecompress(&out, &r, factor)) {
                    r = {(S32)(rw / 3), (S32)(rh / 4), (S32)(rw - rw / 3), (S32)(rh / 2 + 1)};
                    out.width = r.width;
                    out.height = r.height;
                    out.imageSize = (U32)((S64)r.width * r.height * info.components);
                    LwDecompress(&out, &r, factor);
                }
            }
        }
    }
    LwMemClose();
    return 0;
}
