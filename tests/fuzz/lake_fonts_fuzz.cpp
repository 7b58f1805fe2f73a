// A lake card's fonts: the input is a flag byte, a 16-bit length, "fonts.txt" of that length (used
// when the flag's low bit is set, else a fixed list naming f.bin for sizes 14 and 18) and the rest
// as f.bin. TextImagesInit loads size 18; texts are drawn straight, turned, centred and with a
// halo; the sizes change. Whatever was taken from the heap goes back.

#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/text_images.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t kHeapBytes = 4u << 20;

struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(kHeapBytes / 8);
    std::string folder;
    Setting() {
        opt_nolog = TRUE;
        if (!ClSetHeap(heap.data(), kHeapBytes)) abort();
        folder = dir.path() + "/";
    }
};

void check(bool ok) {
    if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 3) return 0;
    const bool ownList = data[0] & 1;
    size_t listLength = (size_t)data[1] | (size_t)data[2] << 8;
    if (listLength > size - 3) listLength = size - 3;
    std::vector<U8> list(data + 3, data + 3 + listLength);
    // Names stay in the card folder.
    for (U8& c : list)
        if (c == '/') c = '_';
    if (!ownList) {
        const std::string fixed = "18 ,f.bin\r\n14 ,f.bin\n";
        list.assign(fixed.begin(), fixed.end());
    }
    check(tessix_test::writeBytes(s.folder + "fonts.txt", list));
    check(tessix_test::writeBytes(s.folder + "f.bin", std::vector<U8>(data + 3 + listLength, data + size)));

    const long room = ClFreeMemorySize();
    TextImages images = {};
    const ClError result = TextImagesInit(&images, s.folder.c_str(), 18);
    check((result == clError_Success) == TextImagesAreValid(&images));
    ClPaletteBitmap bitmap;
    check(BmCreate(&bitmap, 64, 48, nullptr) == 1);
    BmClear(&bitmap, 255);
    const char text[] = "Lake 12\n\xB0 ~!";
    for (int angle : {0, 37, 180}) {
        TextRender(&images, &bitmap, text, (int)sizeof text - 1, 1, 32, 24, angle, 18, 0x0000FF, 0xFFFFFF);
        TextRender(&images, &bitmap, text, (int)sizeof text - 1, 0, -5, 50, angle, 18, 0, 0);
    }
    TextChangeFontSize(&images, s.folder.c_str(), 14);
    TextRender(&images, &bitmap, "14", 2, 1, 10, 10, 0, 14, 0x123456, 0);
    TextChangeFontSize(&images, s.folder.c_str(), 16);
    check(!TextImagesAreValid(&images) || images.u8CurrentSize != 16 || ownList);
    BmDestroy(&bitmap);
    TextImagesDestroy(&images);
    check(ClFreeMemorySize() == room);
    return 0;
}
