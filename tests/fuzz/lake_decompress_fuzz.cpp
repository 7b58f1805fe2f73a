// A compressed tile record through both stages (LZO1X, then byte runs), and each stage alone, with
// an output limit taken from the input's first two bytes. Nothing may be written past the limit.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fixtures/test_runtime.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/qmk_tiles.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t kHeapBytes = 4u << 20;
constexpr int kGuard = 64;

void check(bool ok) {
    if (!ok) abort();
}

void guarded(const std::vector<U8>& out, int limit) {
    for (int i = 0; i < kGuard; i++) check(out[(size_t)limit + i] == 0xA5);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::vector<uint64_t> heap = [] {
        opt_nolog = TRUE;
        std::vector<uint64_t> h(kHeapBytes / 8);
        if (!ClSetHeap(h.data(), kHeapBytes)) abort();
        return h;
    }();
    if (size < 2) return 0;
    const int limit = 1 + ((data[0] | data[1] << 8) % (QMK_BMP_PIXEL_OFFSET + 256 * 256));
    const U8* in = data + 2;
    const int length = (int)(size - 2);
    std::vector<U8> out((size_t)limit + kGuard, 0xA5);
    const long room = ClFreeMemorySize();
    DecompressTile(out.data(), limit, in, length);
    guarded(out, limit);
    check(ClFreeMemorySize() == room);
    memset(out.data(), 0xA5, out.size());
    const int runs = DeCompressByteArray(in, length, out.data(), limit);
    check(runs >= 0 && runs <= limit);
    guarded(out, limit);
    memset(out.data(), 0xA5, out.size());
    const int lzo = DecompressBinaryRecord(in, length, out.data(), limit);
    check(lzo >= 0 && lzo <= limit);
    guarded(out, limit);
    return 0;
}
