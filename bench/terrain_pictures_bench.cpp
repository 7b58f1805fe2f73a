// The 3D chart task's path for one tile (load, its shading and height map as 256 x 256 JPEG
// textures, release) against libjpeg decoding the same two streams straight from memory
// (vs_libjpeg: libjpeg's time over ours, at least 0.83); and a 1,000-sample depth profile across 8
// warm tiles against its 2 ms budget (of_2ms_budget) and against 1,000 height queries at the same
// points through the interface (vs_zvalue).

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/dam_pictures.h"
#include "fixtures/dam_writer.h"
#include "frame_timing.h"
#include "terrain/dam_lib.h"
#include "terrain/dam_texture.h"
#include "thread_clock.h"

namespace {

namespace dam = tessix_test::dam;

struct PictureFolder {
    std::string path;
    PictureFolder() {
        char name[] = "/tmp/tessix-dampics-XXXXXX";
        if (!mkdtemp(name)) abort();
        path = name;
    }
    ~PictureFolder() { std::filesystem::remove_all(path); }
};

// The library as the 3D chart task starts it, over one dataset.
struct TaskLibrary {
    std::vector<U8> load = std::vector<U8>(1048576), blocks = std::vector<U8>((size_t)4096 * 4096);
    dam::Dataset d;
    TaskLibrary(const PictureFolder& f, const dam::Options& o) {
        if (!InitDamLib((S32)load.size(), load.data(), 4096, 4096, blocks.data())) abort();
        d = dam::build(o);
        const std::string index = f.path + "/bench.DDS";
        if (!dam::write(d, index) || !OpenDataset(index.c_str())) abort();
    }
    ~TaskLibrary() { ShutDownDamLib(); }
};

// libjpeg's own decode of a grey stream, fast DCT as the library asks for.
void plainDecode(const dam::Bytes& stream, U8* out) {
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, stream.data(), (unsigned long)stream.size());
    jpeg_read_header(&d, TRUE);
    d.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&d);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out + (size_t)d.output_scanline * d.output_width;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
}

void BM_DamTaskTilePictures(benchmark::State& state) {
    PictureFolder f;
    dam::Options o;
    o.tilesX = o.tilesY = 1;
    o.encode = dam::encodePicture;
    o.hmap = {2, 256};
    o.shading = {2, 256};
    TaskLibrary lib(f, o);
    std::vector<U8> shading(256 * 256), heights(256 * 256), a(256 * 256), b(256 * 256);
    tessix_bench::againstReference(
        state, "vs_libjpeg", [](int) {},
        [&](int) {
            if (!LoadTile(0)) abort();
            DamTexture s = {0, 256, 256, shading.data(), 1}, h = {0, 256, 256, heights.data(), 1};
            if (!ReadTexture(0, DAM_TEXTURE_SHADING, &s) || !ReadTexture(0, DAM_TEXTURE_HMAP, &h)) abort();
            if (!ReleaseTile(0)) abort();
        },
        [&](int) {
            plainDecode(lib.d.pictures[0].stream[2], a.data());
            plainDecode(lib.d.pictures[0].stream[1], b.data());
            benchmark::DoNotOptimize(a.data());
        },
        tessix_bench::threadSeconds);
    if (shading != a || heights != b) abort();
}
BENCHMARK(BM_DamTaskTilePictures)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DamProfileWarmTiles(benchmark::State& state) {
    PictureFolder f;
    dam::Options o;
    o.k = 6;  // 65 x 65 grids, 128 units a side
    o.tilesX = 4;
    o.tilesY = 2;
    TaskLibrary lib(f, o);
    for (S32 t = 0; t < 8; t++)
        if (!LoadTile(t)) abort();
    constexpr int kSamples = 1000;
    // A zigzag through all eight tiles.
    const double ox = o.originX, oy = o.originY;
    const double xs[] = {ox + 3, ox + 250, ox + 500, ox + 260, ox + 10}, ys[] = {oy + 5, oy + 250, oy + 4, oy + 130, oy + 200};
    std::vector<S32> heights(kSamples);
    std::vector<double> px(kSamples), py(kSamples);
    if (GetZProfile(xs, ys, 5, kSamples, 1, heights.data(), px.data(), py.data()) != 1) abort();
    S64 sum = 0;
    const double seconds = tessix_bench::againstReference(
        state, "vs_zvalue", [](int) {},
        [&](int) {
            if (GetZProfile(xs, ys, 5, kSamples, 1, heights.data(), nullptr, nullptr) != 1) abort();
            sum += heights[kSamples / 2];
        },
        [&](int) {
            for (int j = 0; j < kSamples; j++) {
                S32 z;
                if (GetZValue(px[(size_t)j], py[(size_t)j], 0, &z, nullptr, nullptr) != 1) abort();
                sum += z;
            }
        },
        tessix_bench::threadSeconds);
    benchmark::DoNotOptimize(sum);
    const double perProfile = seconds / (double)state.iterations();
    state.counters["ms_per_profile"] = perProfile * 1e3;
    state.counters["of_2ms_budget"] = perProfile / 2e-3;
}
BENCHMARK(BM_DamProfileWarmTiles)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
