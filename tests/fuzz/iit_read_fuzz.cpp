// A picture file through the image toolkit's entry points as its callers use them: the first byte
// picks the type (JPEG, JPEG 2000, tiled), the rest is the file. Information, then reads of the
// whole picture into a smaller 16-bit image (through the caches), at full size into a 24-bit image,
// and of a window given by the input, each also after the caches were emptied.

#include <stdint.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fuzz_input.h"
#include "terrain/iit_toolkit.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::vector<U8> load = std::vector<U8>(3 << 20);
    std::vector<U8> c256 = std::vector<U8>(iitCacheMemorySize(256, 4));
    std::vector<U8> c128 = std::vector<U8>(iitCacheMemorySize(128, 8));
    std::vector<U8> c64 = std::vector<U8>(iitCacheMemorySize(64, 16));
    std::vector<U8> c32 = std::vector<U8>(iitCacheMemorySize(32, 16));
    Setting() {
        tessix_test::vInitRuntime();
        const S32 sizes[4] = {256, 128, 64, 32}, counts[4] = {4, 8, 16, 16};
        U8* const memories[4] = {c256.data(), c128.data(), c64.data(), c32.data()};
        iitInitToolkit(load.data(), (U32)load.size(), 4, sizes, counts, memories);
    }
};

void read(const std::string& path, const ItlRect& src, S32 w, S32 h, S32 depth) {
    if (w < 1 || h < 1 || (S64)w * h > (1 << 20)) return;
    std::vector<U8> pixels((size_t)w * h * depth);
    ItlImage dst = {pixels.data(), w, h, depth, (U32)pixels.size()};
    const ItlRect dr = {0, 0, w, h};
    iitReadImage(path.c_str(), &dst, &src, &dr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* s = new Setting();
    if (size < 1 || size > (1u << 20)) return 0;
    static const char* const kNames[3] = {"picture.jpg", "picture.jp2", "picture.tpg"};
    const std::string path = s->dir.file(kNames[data[0] % 3]);
    if (!tessix_test::writeBytes(path, std::vector<U8>(data + 1, data + size))) return 0;
    ImageInfo info;
    if (iitGetImageInfo(path.c_str(), &info) != 0) return 0;
    const ItlRect all = {0, 0, info.width, info.height};
    const uint8_t* tail = data + size - (size > 9 ? 8 : 0);
    size_t left = size > 9 ? 8 : 0;
    const ItlRect window = {take<S16>(tail, left), take<S16>(tail, left), take<U16>(tail, left) % 2048 + 1,
                            take<U16>(tail, left) % 2048 + 1};
    for (int pass = 0; pass < 2; pass++) {
        read(path, all, info.width / 7 + 1, info.height / 9 + 1, 2);
        if ((S64)info.width * info.height <= (1 << 20)) read(path, all, info.width, info.height, 3);
        read(path, window, 300, 200, 2);
        iitEmptyCache(256);
        iitEmptyCache(128);
        iitEmptyCache(64);
        iitEmptyCache(32);
    }
    iitForceFileClose();
    return 0;
}
