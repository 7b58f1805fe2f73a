// Depth profiles of polylines: the input gives the sample count, the height mode and the vertices
// (bytes spread over the dataset and a margin around it, each vertex possibly repeating the one
// before) of a profile across a dataset of 3 x 2 tiles. Every mode's heights must be what the
// tiles give or the marks of no height; the resamplers run on the same polyline.

#include <math.h>
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "fixtures/dam_writer.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fuzz_input.h"
#include "runtime/l_log.h"
#include "terrain/dam_lib.h"

namespace {

struct Setting {
    tessix_test::TempDir dir;
    std::vector<U8> memory = std::vector<U8>(256 * 4096), load = std::vector<U8>(1 << 16);
    Setting() {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        tessix_test::dam::Options o;
        o.tilesX = 3;
        o.tilesY = 2;
        const std::string index = dir.file("fuzz.DDS");
        if (!tessix_test::dam::write(tessix_test::dam::build(o), index)) abort();
        if (!InitDamLib((S32)load.size(), load.data(), 256, 4096, memory.data()) || !OpenDataset(index.c_str())) abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setting* setting = new Setting;
    if (setting->dir.path().empty()) abort();
    const S32 n = 1 + take<uint8_t>(data, size) % 200;
    const S32 mode = take<uint8_t>(data, size) % 4;
    std::vector<double> xs, ys;
    while (size >= 2 && xs.size() < 64) {
        const uint8_t a = take<uint8_t>(data, size), b = take<uint8_t>(data, size);
        if (!xs.empty() && (a & 1)) {  // a repeated vertex
            xs.push_back(xs.back());
            ys.push_back(ys.back());
            continue;
        }
        // 96 x 64 units of tiles, 16 of margin: a sixteenth of a unit a step, and a few far off.
        xs.push_back(500000.0 - 16 + (a == 255 ? 1e7 : a * 128 / 255.0));
        ys.push_back(6000000.0 - 16 + (b == 255 ? -1e9 : b * 96 / 255.0));
    }
    if (xs.empty()) return 0;
    std::vector<S32> heights((size_t)n);
    std::vector<double> ox((size_t)n), oy((size_t)n);
    const S32 r = GetZProfile(xs.data(), ys.data(), (S32)xs.size(), n, mode, heights.data(), ox.data(), oy.data());
    if (r != 1) abort();  // every tile loads
    for (S32 j = 0; j < n; j++) {
        if (!isfinite(ox[(size_t)j]) || !isfinite(oy[(size_t)j])) abort();
        if (mode == 0) {
            float f;
            memcpy(&f, &heights[(size_t)j], 4);
            if (!isfinite(f)) abort();
        }
    }
    S32 loaded[8];
    if (GetLoadedTiles(loaded, 8) != 0) abort();
    std::vector<S32> fx(xs.size()), fy(xs.size()), fox((size_t)n), foy((size_t)n);
    for (size_t i = 0; i < xs.size(); i++) {
        fx[i] = (S32)((xs[i] - 500000.0) * 8);
        fy[i] = (S32)(fmax(ys[i] - 6000000.0, -1e8) * 8);
    }
    if (InterpPolyLine_Fix(fx.data(), fy.data(), (S32)fx.size(), fox.data(), foy.data(), n) != 0) abort();
    return 0;
}
