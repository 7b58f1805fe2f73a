// A BMP file from a lake card (a symbol or shield bitmap) read by the lake chart library, then
// turned into a small output and drawn with one colour transparent, as the labelling draws it.
// Every byte the reader took from the heap must be back afterwards.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/zvl_stretch.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(1u << 18);  // 2 MiB
    Setting() {
        opt_nolog = TRUE;  // the library logs every refusal
        if (!ClSetHeap(heap.data(), heap.size() * 8)) abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    const long room = ClFreeMemorySize();
    const std::string path = s.dir.file("symbol.bmp");
    if (!tessix_test::writeBytes(path, std::vector<U8>(data, data + size))) abort();
    ClPaletteBitmap bitmap;
    const ClError result = BmLoad(&bitmap, path.c_str());
    if (result == clError_Success) {
        if (!bitmap.pixels || bitmap.width < 1 || bitmap.height < 1 || bitmap.palette.nColorCount < 1 ||
            bitmap.palette.nColorCount > 256)
            abort();
        U8 out[24 * 16];
        BmRotateCopy(&bitmap, bitmap.width / 2, bitmap.height / 2, (int)(size % 360), out, 24, 16);
        CL_RGBQUAD quads[256] = {};
        PaletteCopyToRgbQuad(quads, 256, &bitmap.palette);
        ClPaletteBitmap target;
        if (BmCreate(&target, 40, 30, nullptr)) {
            TransparentStretchZvlBits(&target, -3, 2, 20, 33, 0, 0, bitmap.width, bitmap.height,
                                      bitmap.pixels, bitmap.height, bitmap.width, 256, quads, 1, 0xFFFFFF);
            BmDestroy(&target);
        }
        BmDestroy(&bitmap);
    } else if (bitmap.pixels) {
        abort();
    }
    if (ClFreeMemorySize() != room) abort();
    return 0;
}
