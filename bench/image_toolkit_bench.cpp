// Image toolkit hot paths, each against a plain reference timed alternately in the same run
// (vs_reference: the reference's time over ours). The chart task's turn of its 1280 x 1280 16-bit
// aerial photo into its 1024 x 768 buffer, nearest, against a copy of the 1024 x 768 area, and its
// thread time against the 3 ms budget (of_3ms_budget); a 256 x 256 JPEG tile decoded at 1/1 and
// 1/4 against the same decode written directly against libjpeg (within 5 %); a 256 x 256 region
// of a 4096 x 4096 JPEG 2000 picture with 256 x 256 tiles against OpenJPEG called directly
// (within 10 %). A 4096 x 4096 tiled photo panned 32 pixels a frame into a 1024 x 768 16-bit view at
// 1/2 through the warm tile caches, against itlCopyImage of the same 16-bit pixels, and its time
// against the 4 ms budget (of_4ms_budget); a cold 1024 x 1024 read at 1/4 (caches emptied) against
// libjpeg decoding the same tiles directly at 1/4 (vs_reference at least 1 / 1.2).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openjpeg.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/tpg_writer.h"
#include "frame_timing.h"
#include "terrain/iit_jp2.h"
#include "terrain/iit_jpeg.h"
#include "terrain/iit_toolkit.h"
#include "terrain/itl_image.h"
#include "terrain/tpg_decoder.h"
#include "terrain/tpg_jpeg.h"
#include "thread_clock.h"
#include "unit_paths.h"

extern char** environ;

namespace {

void nothing(int) {}

std::vector<U8> pattern(int w, int h, int c) {
    std::vector<U8> out((size_t)w * h * c);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int k = 0; k < c; k++)
                out[((size_t)y * w + x) * c + k] = (U8)(128 + 100 * sin(x * 0.05 + k) * cos(y * 0.03) + ((x * y) & 15));
    return out;
}

void BM_ImageRotatePhoto(benchmark::State& state) {
    itlInit();
    std::vector<U8> photo = pattern(1280, 1280, 2), screen(1024 * 768 * 2), area(1024 * 768 * 2);
    const ItlImage src = {photo.data(), 1280, 1280, 2, (U32)photo.size()};
    ItlImage dst = {screen.data(), 1024, 768, 2, (U32)screen.size()};
    float angle = 0;
    double cpu = 0;
    tessix_bench::againstReference(
        state, "vs_reference", nothing,
        [&](int) {
            const double t0 = tessix_bench::threadSeconds();
            itlRotateImage(&src, &dst, 640, 640, 512, 384, angle, ITL_NEAREST);
            cpu += tessix_bench::threadSeconds() - t0;
            angle += 7.5f;
        },
        [&](int) {
            for (int y = 0; y < 768; y++)
                memcpy(&area[(size_t)y * 2048], &photo[((size_t)(y + 256) * 1280 + 128) * 2], 2048);
            benchmark::DoNotOptimize(area.data());
        });
    benchmark::DoNotOptimize(screen[1000]);
    // The thread's own time, which other processes on a loaded machine do not stretch.
    state.counters["of_3ms_budget"] = cpu * 1e3 / (double)state.iterations() / 3.0;
}
BENCHMARK(BM_ImageRotatePhoto)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same decode as the adapter's, without it.
void directJpeg(const std::vector<U8>& jpg, U8* out, unsigned denom) {
    jpeg_decompress_struct d;
    jpeg_error_mgr err;
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpg.data(), (unsigned long)jpg.size());
    jpeg_read_header(&d, TRUE);
    d.dct_method = JDCT_IFAST;
    d.do_block_smoothing = FALSE;
    d.dither_mode = JDITHER_NONE;
    d.scale_num = 1;
    d.scale_denom = denom;
    jpeg_start_decompress(&d);
    const size_t row = (size_t)d.output_width * d.output_components;
    while (d.output_scanline < d.output_height) {
        JSAMPROW at = out + row * d.output_scanline;
        jpeg_read_scanlines(&d, &at, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
}

void BM_ImageJpegTile(benchmark::State& state) {
    const int denom = (int)state.range(0);
    std::vector<U8> pixels = pattern(256, 256, 3), jpg(1 << 20), out(256 * 256 * 3);
    JpegImageDesc e = {256, 256, 3, 80, pixels.data(), (S32)pixels.size(), jpg.data(), (S32)jpg.size(), 0};
    if (!TJpegCompress(&e)) abort();
    jpg.resize((size_t)e.compressedSize);
    tessix_bench::againstReference(
        state, "vs_reference", nothing,
        [&](int) {
            JpegImageDesc d = {256, 256, 3, 0, jpg.data(), (S32)jpg.size(), out.data(), (S32)out.size(), 0};
            if (!TJpegDecompressScale(&d, 1, denom)) abort();
        },
        [&](int) { directJpeg(jpg, out.data(), (unsigned)denom); });
}
BENCHMARK(BM_ImageJpegTile)->ArgName("denom")->Arg(1)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A 4096 x 4096 grey picture of 256 x 256 tiles, made once by opj_compress.
std::string bigPicture() {
    static std::string path;
    if (!path.empty()) return path;
    const std::string dir = tessix_bench::processTempDir("tessix_bench_jp2");
    const std::string pgm = dir + "/big.pgm";
    path = dir + "/big.jp2";
    const std::vector<U8> pixels = pattern(4096, 4096, 1);
    FILE* f = fopen(pgm.c_str(), "wb");
    fprintf(f, "P5\n4096 4096\n255\n");
    fwrite(pixels.data(), 1, pixels.size(), f);
    fclose(f);
    const char* argv[] = {"/usr/bin/opj_compress", "-i", pgm.c_str(), "-o", path.c_str(), "-t", "256,256", "-n", "5",
                          nullptr};
    pid_t pid;
    int status = 0;
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, (char**)argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
        status != 0)
        abort();
    posix_spawn_file_actions_destroy(&quiet);
    unlink(pgm.c_str());
    static const std::string folder = dir;
    atexit([] {
        unlink((folder + "/big.jp2").c_str());
        rmdir(folder.c_str());
    });
    return path;
}

// OpenJPEG on the file: header, area, decode, as the kit does it.
void directRegion(const std::string& path, U8* out) {
    opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_TRUE);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
    opj_dparameters_t p;
    opj_set_default_decoder_parameters(&p);
    opj_setup_decoder(codec, &p);
    opj_image_t* image = nullptr;
    if (!opj_read_header(stream, codec, &image) || !opj_set_decode_area(codec, image, 1024, 1024, 1280, 1280) ||
        !opj_decode(codec, stream, image))
        abort();
    const OPJ_INT32* s = image->comps[0].data;
    for (size_t i = 0; i < 256 * 256; i++) out[i] = (U8)s[i];
    opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
}

void BM_ImageJp2Region(benchmark::State& state) {
    const std::string path = bigPicture();
    std::vector<U8> out(256 * 256);
    ItlImage im = {out.data(), 256, 256, 1, (U32)out.size()};
    const ItlRect r = {1024, 1024, 256, 256};
    tessix_bench::againstReference(
        state, "vs_reference", nothing,
        [&](int) {
            if (!LwFileOpen(path.c_str()) || !LwDecompress(&im, &r, 1)) abort();
            LwFileClose();
        },
        [&](int) { directRegion(path, out.data()); });
}
BENCHMARK(BM_ImageJp2Region)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tiled photo of side x side pixels in 256-pixel tiles, made once per size.
std::string tiledPhoto(int side) {
    static std::string folder;
    if (folder.empty()) {
        char dir[] = "/tmp/tessix_bench_tpgXXXXXX";
        if (!mkdtemp(dir)) abort();
        folder = dir;
        atexit([] {
            for (const char* name : {"/photo1024.tpg", "/photo4096.tpg"}) unlink((folder + name).c_str());
            rmdir(folder.c_str());
        });
    }
    const std::string path = folder + "/photo" + std::to_string(side) + ".tpg";
    if (access(path.c_str(), R_OK) == 0) return path;
    tpg_fixture::Spec spec;
    spec.tileSize = 256;
    spec.quality = 85;
    if (!tpg_fixture::write(path, pattern(side, side, 3), side, side, spec)) abort();
    return path;
}

// The toolkit as the 3D chart starts it.
struct Toolkit {
    std::vector<U8> load = std::vector<U8>(0x300000), c256 = std::vector<U8>(iitCacheMemorySize(256, 64)),
                    c128 = std::vector<U8>(iitCacheMemorySize(128, 128)),
                    c64 = std::vector<U8>(iitCacheMemorySize(64, 256));
    Toolkit() {
        const S32 sizes[3] = {256, 128, 64}, counts[3] = {64, 128, 256};
        U8* const memories[3] = {c256.data(), c128.data(), c64.data()};
        if (iitInitToolkit(load.data(), (U32)load.size(), 3, sizes, counts, memories) != 0) abort();
    }
    ~Toolkit() { iitShutdown(); }
};

void BM_ImageTiledPan(benchmark::State& state) {
    const std::string path = tiledPhoto(4096);
    Toolkit toolkit;
    std::vector<U8> view(1024 * 768 * 2), photo16(2048 * 1536 * 2, 7);
    ItlImage dst = {view.data(), 1024, 768, 2, (U32)view.size()};
    const ItlImage same = {photo16.data(), 1024, 768, 2, (U32)(1024 * 768 * 2)};
    const ItlRect whole = {0, 0, 1024, 768};
    int x = 512;
    auto frame = [&](int) {
        const ItlRect src = {x, 1024, 2048, 1536};
        if (iitReadImage(path.c_str(), &dst, &src, &whole) != 0) abort();
        x = x + 32 > 4096 - 2048 ? 512 : x + 32;
    };
    for (int i = 0; i < 3; i++) frame(i);  // the caches warm
    double cpu = 0;
    tessix_bench::againstReference(
        state, "vs_reference", nothing,
        [&](int i) {
            const double t0 = tessix_bench::threadSeconds();
            frame(i);
            cpu += tessix_bench::threadSeconds() - t0;
        },
        [&](int) { itlCopyImage(&same, &dst, &whole, &whole, ITL_PLAIN); });
    if (iitGetReadStats().factor != 2) abort();
    state.counters["of_4ms_budget"] = cpu * 1e3 / (double)state.iterations() / 4.0;
}
BENCHMARK(BM_ImageTiledPan)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ImageTiledColdQuarter(benchmark::State& state) {
    const std::string path = tiledPhoto(1024);
    Toolkit toolkit;
    // The tiles' own streams, for libjpeg.
    std::vector<std::vector<U8>> tiles;
    {
        FILE* f = fopen(path.c_str(), "rb");
        if (!f || TpgOpen(path.c_str()) != 1) abort();
        for (S32 i = 0; i < gTpgDecomp.tilesAcross * gTpgDecomp.tilesDown; i++) {
            const TpgTileEntry& e = gTpgDecomp.tiles[i];
            std::vector<U8> s(gTpgDecomp.shared, gTpgDecomp.shared + gTpgDecomp.sharedSize);
            s.resize(s.size() + e.size);
            if (fseek(f, (long)e.offset, SEEK_SET) != 0 ||
                fread(s.data() + gTpgDecomp.sharedSize, 1, e.size, f) != e.size)
                abort();
            tiles.push_back(std::move(s));
        }
        TpgClose();
        fclose(f);
    }
    std::vector<U8> view(256 * 256 * 2), out(256 * 256 * 3);
    ItlImage dst = {view.data(), 256, 256, 2, (U32)view.size()};
    const ItlRect src = {0, 0, 1024, 1024}, whole = {0, 0, 256, 256};
    tessix_bench::againstReference(
        state, "vs_reference", [](int) { iitEmptyCache(64); },
        [&](int) {
            if (iitReadImage(path.c_str(), &dst, &src, &whole) != 0) abort();
        },
        [&](int) {
            for (const std::vector<U8>& t : tiles) directJpeg(t, out.data(), 4);
        });
    if (iitGetReadStats().factor != 4 || iitGetReadStats().misses != 16) abort();
}
BENCHMARK(BM_ImageTiledColdQuarter)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
