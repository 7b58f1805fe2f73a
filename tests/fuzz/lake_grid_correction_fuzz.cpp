// A card's grid correction file ("LLTRAN.txt") applied to points: the input's first 8 bytes give a
// point's offsets from the grid origin of the seeds (two little-endian int32 in centimetres), the
// rest is the file. The point is corrected after a reload, then again from the cell kept, then a
// neighbour without a reload. Every record buffer must go back to the heap.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/qmk_setup.h"
#include "runtime/l_log.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::vector<uint64_t> heap = std::vector<uint64_t>(1u << 15);  // 256 KiB
    Setting() {
        opt_nolog = TRUE;  // the library logs every refusal
        if (!ClSetHeap(heap.data(), heap.size() * 8)) abort();
        snprintf(QMKPath, sizeof QMKPath, "%s/", dir.path().c_str());
    }
};

int32_t int32At(const uint8_t* p) {
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting s;
    if (size < 8) return 0;
    const long room = ClFreeMemorySize();
    if (!tessix_test::writeBytes(s.dir.file("LLTRAN.txt"), std::vector<U8>(data + 8, data + size))) abort();
    const DPOINT point = {500000 + int32At(data) / 100.0, 5000000 + int32At(data + 4) / 100.0};
    DPOINT p = point, again = point;
    ConvertUTMtoLatLon_grid(&p, 1);
    // A point the reload corrected is corrected the same from the cell kept.
    const bool corrected = memcmp(&p, &point, sizeof p) != 0;
    ConvertUTMtoLatLon_grid(&again, 0);
    if (corrected && memcmp(&p, &again, sizeof p) != 0) abort();
    DPOINT near = {again.x + 37.5, again.y - 12.25};
    ConvertUTMtoLatLon_grid(&near, 0);
    if (ClFreeMemorySize() != room) abort();
    return 0;
}
