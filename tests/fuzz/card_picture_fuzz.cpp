// Snapshot pictures of any content: the input is written as S00001.PNG (first byte odd) or as
// S00001.BMP with no PNG (even), and loaded into a full-screen bitmap. The load ends with
// SUCCESS or FAILURE and writes nothing outside the bitmap.

#include <stdint.h>
#include <string.h>

#include <atomic>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "runtime/h_memory.h"
#include "storage/t_mmc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (tessix_test::vInitRuntime(), true);
    (void)once;
    if (size < 1) return 0;
    tessix_test::TempDir dir;
    const bool png = data[0] & 1;
    tessix_test::writeBytes(dir.file(png ? "S00001.PNG" : "S00001.BMP"), std::vector<U8>(data + 1, data + size));
    std::vector<U32> pixels(800 * 480 / 2);
    BITMAP b = {};
    b.pBuffer = pixels.data();
    b.pixels_wide = b.pixels_wide_full_screen = 800;
    b.pixels_high = b.pixels_high_full_screen = 480;
    b.s32ClipRight = b.s32ClipRight_full_screen = 799;
    b.s32ClipTop = b.s32ClipTop_full_screen = 479;
    b.__u32PixelWidthOfBuffer = 800;
    b.__u32PixelHeightOfBuffer = 480;
    const std::string path = dir.file("S00001.PNG");
    char* name = (char*)H_MEMORY_pvMalloc((U32)path.size() + 1);
    memcpy(name, path.c_str(), path.size() + 1);
    T_MMC_vReadBMP16(name, &b, 1, nullptr);
    const SAVE_STATUS s = T_MMC_eSaveStatus();
    if (s != SUCCESS && s != FAILURE) __builtin_trap();
    return 0;
}
