// The image toolkit's reads: file types, the reduction choice, tile caches (hits, least recently
// used, emptying, resizing), the three readers against djpeg and opj_decompress, and the 3D chart's
// start of the toolkit.

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "charttask/t_chart_3d.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/tpg_writer.h"
#include "picture_files.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "terrain/iit_toolkit.h"
#include "terrain/tpg_decoder.h"

using terrain_test::Pnm;

namespace {

U16 rgb565(const U8* p) {
    return (U16)((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | (p[2] >> 3));
}

std::vector<U8> to565(const std::vector<U8>& rgb) {
    std::vector<U8> out(rgb.size() / 3 * 2);
    for (size_t i = 0; i < rgb.size() / 3; i++) {
        const U16 w = rgb565(&rgb[i * 3]);
        memcpy(&out[i * 2], &w, 2);
    }
    return out;
}

struct Picture {
    std::vector<U8> bytes;
    ItlImage image{};
    Picture(S32 w, S32 h, S32 depth, U8 fill = 0) : bytes((size_t)w * h * depth, fill) {
        image = {bytes.data(), w, h, depth, (U32)bytes.size()};
    }
};

class Toolkit : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        gIITResamplingThresh = 0.65f;
        gIITInterpMethod = 0;
        load.assign(3 << 20, 0);
        start({256, 128, 64, 32}, {8, 16, 16, 32});
    }
    void TearDown() override {
        iitForceFileClose();
        iitShutdown();
    }
    // The old caches' memory stays until the toolkit has released them.
    void start(const std::vector<S32>& sizes, const std::vector<S32>& counts) {
        std::vector<std::vector<U8>> fresh;
        std::vector<U8*> pointers;
        for (size_t i = 0; i < sizes.size(); i++) {
            fresh.emplace_back(iitCacheMemorySize(sizes[i], counts[i]));
            pointers.push_back(fresh.back().data());
        }
        ASSERT_EQ(iitInitToolkit(load.data(), (U32)load.size(), (S32)sizes.size(), sizes.data(), counts.data(),
                                 pointers.data()),
                  0);
        memories.swap(fresh);
    }
    std::string tpg(const std::string& name, int width, int height, int tileSize, unsigned seed = 5) {
        tpg_fixture::Spec spec;
        spec.tileSize = tileSize;
        const std::string path = dir.file(name);
        EXPECT_TRUE(tpg_fixture::write(path, terrain_test::pattern(width, height, 3, seed), width, height, spec));
        return path;
    }
    std::string jp2(const std::string& name, int width, int height, int components,
                    const std::vector<std::string>& switches) {
        Pnm p{width, height, components, terrain_test::pattern(width, height, components, 9)};
        const std::string pnm = dir.file(name + (components == 1 ? ".pgm" : ".ppm")), out = dir.file(name + ".jp2");
        EXPECT_TRUE(terrain_test::writePnm(pnm, p));
        std::vector<std::string> argv = {"/usr/bin/opj_compress", "-i", pnm, "-o", out};
        argv.insert(argv.end(), switches.begin(), switches.end());
        EXPECT_TRUE(terrain_test::run(argv));
        return out;
    }
    std::string jpeg(const std::string& name, int width, int height, int components) {
        Pnm p{width, height, components, terrain_test::pattern(width, height, components, 4)};
        const std::string pnm = dir.file(name + (components == 1 ? ".pgm" : ".ppm")), out = dir.file(name + ".jpg");
        EXPECT_TRUE(terrain_test::writePnm(pnm, p));
        EXPECT_TRUE(terrain_test::run({"/usr/bin/cjpeg", "-quality", "90", "-outfile", out, pnm}));
        return out;
    }
    // What djpeg -dct fast makes of each tile's own stream at 1/factor, pasted where the tile lies at
    // that resolution.
    bool djpegTiles(const std::string& path, int factor, Pnm* out) {
        if (TpgOpen(path.c_str()) != 1) return false;
        const TpgDecoderState& d = gTpgDecomp;
        *out = {d.width / factor, d.height / factor, 3,
                std::vector<U8>((size_t)d.width / factor * d.height / factor * 3)};
        const std::vector<U8> file = tessix_test::readBytes(path);
        bool ok = true;
        for (S32 i = 0; ok && i < d.tilesAcross * d.tilesDown; i++) {
            const TpgTileEntry e = d.tiles[i];
            std::vector<U8> stream(d.shared, d.shared + d.sharedSize);
            stream.insert(stream.end(), file.begin() + e.offset, file.begin() + e.offset + e.size);
            Pnm t;
            ok = tessix_test::writeBytes(dir.file("t.jpg"), stream) &&
                 terrain_test::run({"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/" + std::to_string(factor),
                                    "-pnm", "-outfile", dir.file("t.ppm"), dir.file("t.jpg")}) &&
                 terrain_test::readPnm(dir.file("t.ppm"), &t);
            for (int y = 0; ok && y < t.height; y++)
                memcpy(&out->pixels[((size_t)(e.top / factor + y) * out->width + e.left / factor) * 3],
                       &t.pixels[(size_t)y * t.width * 3], (size_t)t.width * 3);
        }
        TpgClose();
        return ok;
    }
    int read(const std::string& path, ItlImage* dst, ItlRect src, ItlRect dr) {
        return iitReadImage(path.c_str(), dst, &src, &dr);
    }
    std::vector<U8> load;
    std::vector<std::vector<U8>> memories;
    tessix_test::TempDir dir;
};

TEST_F(Toolkit, TypeByExtension) {
    struct Case {
        const char* name;
        int type;
    } cases[] = {{"a.JPG", 1},   {"b.Jpeg", 1},       {"c.jpg", 1},      {"d.G1", 1},  {"e.TPG", 3},
                 {"a.b.jp2", 2}, {"f.g2", 2},         {"no dot", 0},     {"final.", 0}, {"", 0},
                 {nullptr, 0},   {"x.tpg.bak", 0},    {"dir.jpg/pic", 0}, {".tpg", 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(TypeFromExtension(c.name), c.type) << (c.name ? c.name : "(none)");
        if (c.type == 0) {
            Picture dst(4, 4, 2);
            EXPECT_EQ(read(c.name ? c.name : "", &dst.image, {0, 0, 4, 4}, {0, 0, 4, 4}), -3);
        }
    }
    ImageInfo info;
    EXPECT_EQ(iitGetImageInfo("picture.png", &info), -3);
}

TEST_F(Toolkit, ThresholdAndMethod) {
    EXPECT_EQ(iitSetResamplingThreshold(2.5f), -1.0f);
    EXPECT_EQ(gIITResamplingThresh, 0.65f);
    EXPECT_EQ(iitSetResamplingThreshold(NAN), -1.0f);
    EXPECT_EQ(iitSetResamplingThreshold(0.99f), -1.0f);
    EXPECT_EQ(iitSetResamplingThreshold(1.5f), 0.65f * 2.0f);  // 1.3 in single precision
    EXPECT_EQ(gIITResamplingThresh, 0.75f);
    EXPECT_EQ(iitSetResamplingThreshold(2.0f), 1.5f);
    EXPECT_EQ(iitSetResamplingThreshold(1.0f), 2.0f);
    EXPECT_EQ(iitSetInterpolationMethod(1), 0);
    EXPECT_EQ(iitSetInterpolationMethod(7), 1);
    EXPECT_EQ(gIITInterpMethod, 7);
}

TEST_F(Toolkit, ReductionChoice) {
    struct Case {
        ItlRect src, dst;
        float threshold;  // as callers set it
        S32 tileSize, maxFactor;
        S32 factor;
        float scaleX;
    } cases[] = {
        {{0, 0, 1024, 1024}, {0, 0, 300, 300}, 1.3f, 256, 8, 4, 300.0f / 1024.0f},
        {{0, 0, 1024, 1024}, {0, 0, 1024, 300}, 1.3f, 256, 8, 1, 1.0f},   // as wide: full resolution
        {{0, 0, 1024, 1024}, {0, 0, 300, 2000}, 1.3f, 256, 8, 1, 1.0f},   // higher: full resolution
        {{0, 0, 512, 512}, {0, 0, 300, 300}, 1.3f, 256, 8, 2, 300.0f / 512.0f},
        {{0, 0, 512, 512}, {0, 0, 400, 400}, 1.3f, 256, 8, 1, 400.0f / 512.0f},
        {{0, 0, 512, 512}, {0, 0, 400, 400}, 2.0f, 256, 8, 2, 400.0f / 512.0f},
        {{0, 0, 4096, 4096}, {0, 0, 64, 64}, 1.3f, 256, 8, 8, 64.0f / 4096.0f},  // tiled stops at 8
        {{0, 0, 4096, 4096}, {0, 0, 64, 64}, 1.3f, 256, 1 << 30, 64, 64.0f / 4096.0f},
        {{0, 0, 4096, 1024}, {0, 0, 64, 800}, 1.3f, 256, 8, 1, 64.0f / 4096.0f},  // the larger scale counts
    };
    for (const Case& c : cases) {
        gIITResamplingThresh = c.threshold / 2;
        IitScale sc;
        ItlRect wide;
        GetCacheAndBounds(&c.src, &c.dst, c.tileSize, c.maxFactor, &sc, &wide);
        EXPECT_EQ(sc.factor, c.factor) << c.src.width << " into " << c.dst.width << "x" << c.dst.height;
        EXPECT_EQ(1 << sc.shift, sc.factor);
        EXPECT_EQ(sc.scaleX, c.scaleX);
    }
    // 1024 into 300: s = 0.293, decoded at 1/4, leaving 1.172 to the copy.
    gIITResamplingThresh = 0.65f;
    const ItlRect src = {0, 0, 1024, 1024}, dst = {0, 0, 300, 300};
    IitScale sc;
    ItlRect wide;
    EXPECT_EQ(GetCacheAndBounds(&src, &dst, 256, 8, &sc, &wide), &gTileCacheArr[2]);  // 64-pixel tiles
    EXPECT_EQ(sc.factor, 4);
    EXPECT_FLOAT_EQ(sc.scaleX * sc.factor, 1.171875f);
    // Widened to tile bounds at full resolution.
    const ItlRect part = {300, 10, 100, 600};
    ASSERT_NE(GetCacheAndBounds(&part, &part, 256, 8, &sc, &wide), nullptr);
    EXPECT_EQ(wide.left, 256);
    EXPECT_EQ(wide.top, 0);
    EXPECT_EQ(wide.width, 256);
    EXPECT_EQ(wide.height, 768);
    EXPECT_EQ(GetCacheAndBounds(&part, &part, 100, 8, &sc, &wide), nullptr);  // no cache of 100
    EXPECT_EQ(GetCacheAndBounds(&part, &part, 0, 8, &sc, &wide), nullptr);
}

// Full-size reads equal djpeg -dct fast on the tiles, pasted and cut to 565; reduced reads report
// their factor; a second read finds every tile in the cache.
TEST_F(Toolkit, TiledReadsAgainstDjpeg) {
    const int W = 600, H = 300, T = 256;
    const std::string path = tpg("photo.tpg", W, H, T);
    Pnm reference;
    ASSERT_TRUE(djpegTiles(path, 1, &reference));
    const std::vector<U8>& want = reference.pixels;
    Picture dst(W, H, 2);
    ASSERT_EQ(read(path, &dst.image, {0, 0, W, H}, {0, 0, W, H}), 0);
    EXPECT_EQ(iitGetReadStats().factor, 1);
    EXPECT_EQ(iitGetReadStats().misses, 6u);
    EXPECT_EQ(dst.bytes, to565(want));
    Picture again(W, H, 2);
    ASSERT_EQ(read(path, &again.image, {0, 0, W, H}, {0, 0, W, H}), 0);
    EXPECT_EQ(iitGetReadStats().hits, 6u);
    EXPECT_EQ(iitGetReadStats().misses, 0u);
    EXPECT_EQ(again.bytes, dst.bytes);
    // A window placed in a larger destination.
    Picture window(200, 100, 2, 0x5A);
    ASSERT_EQ(read(path, &window.image, {230, 120, 100, 50}, {50, 20, 100, 50}), 0);
    for (int y = 0; y < 50; y++)
        ASSERT_EQ(memcmp(&window.bytes[((size_t)(20 + y) * 200 + 50) * 2], &dst.bytes[((size_t)(120 + y) * W + 230) * 2], 200), 0)
            << y;
    EXPECT_EQ(window.bytes[0], 0x5A);
    // Shrunk to a third: decoded at 1/2 from the 128-pixel cache.
    Picture small(200, 100, 2);
    ASSERT_EQ(read(path, &small.image, {0, 0, W, H}, {0, 0, 200, 100}), 0);
    EXPECT_EQ(iitGetReadStats().factor, 2);
    ImageInfo info;
    ASSERT_EQ(iitGetImageInfo(path.c_str(), &info), 0);
    EXPECT_EQ(info.width, W);
    EXPECT_EQ(info.height, H);
    EXPECT_EQ(info.depth, 3);
}

// A cached tile keeps its pixels after the file's data changes, until the cache is emptied.
TEST_F(Toolkit, CachedTilesUntilEmptied) {
    const std::string path = tpg("cached.tpg", 256, 256, 256);
    Picture first(256, 256, 2);
    ASSERT_EQ(read(path, &first.image, {0, 0, 256, 256}, {0, 0, 256, 256}), 0);
    ASSERT_EQ(iitGetReadStats().misses, 1u);
    // The tile's data overwritten by another picture's.
    const std::string other = tpg("other.tpg", 256, 256, 256, 77);
    ASSERT_EQ(tessix_test::readBytes(other).size(), tessix_test::readBytes(other).size());
    ASSERT_TRUE(tessix_test::writeBytes(path, tessix_test::readBytes(other)));
    Picture second(256, 256, 2);
    ASSERT_EQ(read(path, &second.image, {0, 0, 256, 256}, {0, 0, 256, 256}), 0);
    EXPECT_EQ(iitGetReadStats().hits, 1u);
    EXPECT_EQ(second.bytes, first.bytes);
    EXPECT_EQ(iitEmptyCache(256), 0);
    EXPECT_EQ(iitEmptyCache(100), -8);
    Picture third(256, 256, 2);
    ASSERT_EQ(read(path, &third.image, {0, 0, 256, 256}, {0, 0, 256, 256}), 0);
    EXPECT_EQ(iitGetReadStats().misses, 1u);
    EXPECT_NE(third.bytes, first.bytes);
}

// 64 slots and 65 tiles: the least recently used tile gives its slot.
TEST_F(Toolkit, LeastRecentlyUsedSlotIsReused) {
    start({64}, {64});
    const int T = 64, n = 65;
    const std::string path = tpg("strip.tpg", T * n, T, T);
    Picture dst(T, T, 2);
    auto tile = [&](int i) {
        EXPECT_EQ(read(path, &dst.image, {i * T, 0, T, T}, {0, 0, T, T}), 0);
        return iitGetReadStats().hits;
    };
    for (int i = 0; i < 64; i++) EXPECT_EQ(tile(i), 0u) << i;
    EXPECT_EQ(tile(0), 1u);  // tile 1 is now the least recently used
    EXPECT_EQ(tile(64), 0u);
    EXPECT_EQ(tile(0), 1u);
    EXPECT_EQ(tile(2), 1u);
    EXPECT_EQ(tile(1), 0u);  // evicted; its reload takes tile 3's slot
    EXPECT_EQ(tile(64), 1u);
    EXPECT_EQ(tile(3), 0u);
}

TEST_F(Toolkit, ResizeCache) {
    const std::string path = tpg("resize.tpg", 64, 64, 64);
    Picture dst(64, 64, 2);
    ASSERT_EQ(read(path, &dst.image, {0, 0, 64, 64}, {0, 0, 64, 64}), 0);
    std::vector<U8> other(iitCacheMemorySize(64, 4));
    struct Case {
        S32 size, count;
        int result;
    } cases[] = {{64, 16, 0}, {64, 0, -8}, {64, 1001, -8}, {100, 4, -8}};
    for (const Case& c : cases) EXPECT_EQ(iitResizeCache(c.size, c.count, other.data()), c.result) << c.count;
    // The same count left the cache as it was.
    ASSERT_EQ(read(path, &dst.image, {0, 0, 64, 64}, {0, 0, 64, 64}), 0);
    EXPECT_EQ(iitGetReadStats().hits, 1u);
    ASSERT_EQ(iitResizeCache(64, 4, other.data()), 0);
    EXPECT_EQ(gTileCacheArr[2].tileCount, 4);
    EXPECT_EQ(gTileCacheArr[2].tiles, (Tile*)other.data());
    ASSERT_EQ(read(path, &dst.image, {0, 0, 64, 64}, {0, 0, 64, 64}), 0);
    EXPECT_EQ(iitGetReadStats().misses, 1u);
    iitShutdown();  // before the cache's memory goes
}

TEST_F(Toolkit, InitialisationAndShutdown) {
    const S32 sizes[2] = {64, 32}, good[2] = {4, 4}, bad[2] = {4, 1001};
    std::vector<U8> a(iitCacheMemorySize(64, 4)), b(iitCacheMemorySize(32, 4));
    U8* const mem[2] = {a.data(), b.data()};
    EXPECT_EQ(iitInitToolkit(nullptr, 0, 2, sizes, good, mem), -1);
    EXPECT_EQ(gTileCacheArrCount, 0);
    EXPECT_EQ(iitInitToolkit(load.data(), (U32)load.size(), 2, sizes, bad, mem), -8);
    EXPECT_EQ(gTileCacheArrCount, 0);
    EXPECT_EQ(gTileCacheArr, nullptr);
    ASSERT_EQ(iitInitToolkit(load.data(), (U32)load.size(), 2, sizes, good, mem), 0);
    EXPECT_EQ(gTileCacheArrCount, 2);
    // Slot tileCount - 1 stands first; every slot owns its buffer behind the records.
    const TileCache& c = gTileCacheArr[0];
    EXPECT_EQ(c.firstTile.next, &c.tiles[3]);
    EXPECT_EQ(c.lastTile.prev, &c.tiles[0]);
    EXPECT_EQ(c.tiles[1].image.data, a.data() + 4 * sizeof(Tile) + 64 * 64 * 2);
    EXPECT_EQ(c.tiles[1].image.imageSize, 64u * 64u * 2u);
    iitShutdown();
    EXPECT_EQ(gIITLoadBuffer, nullptr);
    EXPECT_EQ(gIITLoadBufferSize, 0u);
    EXPECT_EQ(gTileCacheArrCount, 0);
    const std::string path = tpg("none.tpg", 64, 64, 64);
    Picture dst(64, 64, 2);
    EXPECT_EQ(read(path, &dst.image, {0, 0, 64, 64}, {0, 0, 64, 64}), -18);  // no load buffer
}

TEST_F(Toolkit, OutsideThePicture) {
    const std::string t = tpg("out.tpg", 128, 128, 64);
    const std::string j = jp2("out", 128, 128, 3, {"-t", "64,64"});
    Picture dst(32, 32, 2);
    EXPECT_EQ(read(t, &dst.image, {500, 500, 32, 32}, {0, 0, 32, 32}), -18);
    EXPECT_EQ(read(j, &dst.image, {500, 500, 32, 32}, {0, 0, 32, 32}), 0);
    EXPECT_EQ(read(dir.file("missing.tpg"), &dst.image, {0, 0, 32, 32}, {0, 0, 32, 32}), -2);
    EXPECT_EQ(read(dir.file("missing.jp2"), &dst.image, {0, 0, 32, 32}, {0, 0, 32, 32}), -3);
    EXPECT_EQ(read(dir.file("missing.jpg"), &dst.image, {0, 0, 32, 32}, {0, 0, 32, 32}), -20);
    ImageInfo info;
    EXPECT_EQ(iitGetImageInfo(dir.file("missing.tpg").c_str(), &info), -11);
    EXPECT_EQ(iitGetImageInfo(dir.file("missing.jp2").c_str(), &info), -2);
    EXPECT_EQ(iitGetImageInfo(dir.file("missing.jpg").c_str(), &info), -2);
    EXPECT_EQ(iitGetImageInfo(t.c_str(), &info), 0);
    EXPECT_EQ(iitGetImageInfo(j.c_str(), &info), 0);
    EXPECT_EQ(info.depth, 3);
    // A tiled picture whose tiles have no data draws nothing.
    tpg_fixture::Spec spec;
    spec.tileSize = 64;
    spec.emptyTiles = {0};
    const std::string empty = dir.file("empty.tpg");
    ASSERT_TRUE(tpg_fixture::write(empty, terrain_test::pattern(64, 64, 3, 1), 64, 64, spec));
    EXPECT_EQ(read(empty, &dst.image, {0, 0, 64, 64}, {0, 0, 32, 32}), -18);
}

// JPEG 2000 read at 1/4 through the 32-pixel cache equals opj_decompress -r 2 in 565.
TEST_F(Toolkit, Jp2AtAQuarterAgainstOpjDecompress) {
    const std::string path = jp2("quarter", 512, 384, 3, {"-t", "128,128", "-n", "4"});
    Picture dst(128, 96, 2);
    ASSERT_EQ(read(path, &dst.image, {0, 0, 512, 384}, {0, 0, 128, 96}), 0);
    EXPECT_EQ(iitGetReadStats().factor, 4);
    EXPECT_EQ(iitGetReadStats().misses, 12u);
    ASSERT_TRUE(terrain_test::run({"/usr/bin/opj_decompress", "-i", path, "-o", dir.file("q.ppm"), "-r", "2"}));
    Pnm want;
    ASSERT_TRUE(terrain_test::readPnm(dir.file("q.ppm"), &want));
    ASSERT_EQ(want.width, 128);
    EXPECT_EQ(dst.bytes, to565(want.pixels));
    // Without a cache of that size the whole picture is decoded at 1/4, to the same pixels.
    start({256}, {4});
    Picture whole(128, 96, 2);
    ASSERT_EQ(read(path, &whole.image, {0, 0, 512, 384}, {0, 0, 128, 96}), 0);
    EXPECT_EQ(iitGetReadStats().misses, 0u);
    EXPECT_EQ(whole.bytes, dst.bytes);
}

// The compressed file occupies the end of the load buffer: decoded pixels may not reach it.
TEST_F(Toolkit, Jp2PixelsStopAtTheFile) {
    const std::string path = jp2("fit", 100, 80, 3, {});
    const U32 file = (U32)tessix_test::readBytes(path).size(), pixels = 100 * 80 * 3;
    iitShutdown();
    for (U32 size : {file + pixels - 1, file + pixels}) {
        std::vector<U8> small(size);
        ASSERT_EQ(iitInitToolkit(small.data(), size, 0, nullptr, nullptr, nullptr), 0);
        Picture dst(100, 80, 3);
        EXPECT_EQ(read(path, &dst.image, {0, 0, 100, 80}, {0, 0, 100, 80}), size < file + pixels ? -17 : 0) << size;
        iitShutdown();
    }
}

// A reference decode as a 24-bit image: grey samples in all three channels.
struct Reference {
    std::vector<U8> rgb;
    ItlImage image{};
    void set(const Pnm& p) {
        rgb.resize((size_t)p.width * p.height * 3);
        for (size_t i = 0; i < (size_t)p.width * p.height; i++)
            for (int k = 0; k < 3; k++)
                rgb[i * 3 + k] = p.pixels[i * p.components + (p.components == 3 ? k : 0)];
        image = {rgb.data(), p.width, p.height, 3, (U32)rgb.size()};
    }
};

// Every kind of picture, grey and colour, read whole into 16 and 24 bits at 1/1 to 1/8: what
// djpeg and opj_decompress make of the same file (at the reduction the toolkit chose), placed and
// cut as the toolkit's copy places and cuts it. Tiled pictures go through the caches of 128, 64
// and 32 pixels and, smaller, are decoded whole; 24-bit reads take their tiles without keeping them.
TEST_F(Toolkit, EveryKindDepthAndReductionAgainstTheOutsideDecoders) {
    const int W = 512, H = 384;
    struct Kind {
        const char* name;
        int components;
        enum { JPEG, JP2, TPG } format;
        std::vector<std::string> switches;  // opj_compress's
    } kinds[] = {
        {"grey.jpg", 1, Kind::JPEG, {}},
        {"colour.jpg", 3, Kind::JPEG, {}},
        {"grey.jp2", 1, Kind::JP2, {}},
        {"colour.jp2", 3, Kind::JP2, {}},
        {"grey_tiled.jp2", 1, Kind::JP2, {"-t", "64,64"}},
        {"colour_tiled.jp2", 3, Kind::JP2, {"-t", "64,64"}},
        {"colour.tpg", 3, Kind::TPG, {}},
    };
    for (const Kind& k : kinds) {
        const std::string path = dir.file(k.name);
        if (k.format == Kind::TPG) {
            tpg(k.name, W, H, 128, 6);
        } else {
            Pnm p{W, H, k.components, terrain_test::pattern(W, H, k.components, 3)};
            const std::string pnm = path + (k.components == 1 ? ".pgm" : ".ppm");
            ASSERT_TRUE(terrain_test::writePnm(pnm, p));
            std::vector<std::string> make = {"/usr/bin/convert", pnm, "-quality", "90", path};
            if (k.format == Kind::JP2) make = {"/usr/bin/opj_compress", "-i", pnm, "-o", path};
            make.insert(make.end(), k.switches.begin(), k.switches.end());
            ASSERT_TRUE(terrain_test::run(make)) << k.name;
        }
        for (int factor : {1, 2, 4, 8}) {
            // The outside decoder's picture at the resolution the toolkit decodes.
            Reference ref;
            const std::string out = dir.file("ref");
            if (k.format == Kind::JPEG) {
                ASSERT_TRUE(
                    terrain_test::run({"/usr/bin/djpeg", "-dct", "fast", "-pnm", "-outfile", out, path}));
            } else if (k.format == Kind::JP2) {
                int levels = 0;
                while ((1 << levels) < factor) levels++;
                const std::string reduce = std::to_string(levels);
                const std::string pnm = out + (k.components == 1 ? ".pgm" : ".ppm");
                ASSERT_TRUE(
                    terrain_test::run({"/usr/bin/opj_decompress", "-i", path, "-o", pnm, "-r", reduce}));
                ASSERT_TRUE(tessix_test::writeBytes(out, tessix_test::readBytes(pnm)));
            }
            Pnm decoded;
            if (k.format == Kind::TPG) {
                ASSERT_TRUE(djpegTiles(path, factor, &decoded));
            } else {
                ASSERT_TRUE(terrain_test::readPnm(out, &decoded));
            }
            ref.set(decoded);
            for (int depth : {2, 3}) {
                SCOPED_TRACE(testing::Message() << k.name << " at 1/" << factor << " into depth " << depth);
                const S32 w = W / factor, h = H / factor;
                Picture got(w + 6, h + 9, depth, 0x5A), want(w + 6, h + 9, depth, 0x5A);
                const ItlRect whole = {0, 0, W, H}, placed = {3, 5, w, h};
                const ItlRect decodedRect = {0, 0, ref.image.width, ref.image.height};
                ASSERT_EQ(itlCopyImage(&ref.image, &want.image, &decodedRect, &placed, 0), 1);
                ASSERT_EQ(read(path, &got.image, whole, placed), 0);
                EXPECT_EQ(iitGetReadStats().factor, k.format == Kind::JPEG ? 1 : factor);
                EXPECT_TRUE(got.bytes == want.bytes);
            }
        }
    }
}

// A read that cannot draw what it decoded reports it: destinations of other depths or without
// their pixels, an interpolation method that copies nothing, JPEG 2000 samples that are neither
// grey nor RGB, and a JPEG 2000 picture with a damaged tile, whose other rows are still drawn.
TEST_F(Toolkit, ReadsThatDrawNothingFail) {
    const std::string jpg = jpeg("fail", 128, 96, 1);
    const std::string jp2File = jp2("fail", 128, 96, 1, {});
    const std::string tiled = jp2("fail_tiled", 128, 96, 3, {"-t", "64,64"});
    const std::string tiles = tpg("fail.tpg", 128, 96, 64);
    // 100 x 70 leaves a scale to the copy at every resolution.
    const ItlRect whole = {0, 0, 128, 96}, shrunk = {0, 0, 100, 70};
    struct Case {
        const char* what;
        S32 depth;
        bool pixels;
        U32 shortBy;
        int method;
        ItlRect dst;
        int jpegAndJp2, tpgResult;
    } cases[] = {
        {"grey destination", 1, true, 0, 0, whole, -21, -18},
        {"32-bit destination", 4, true, 0, 0, whole, -21, -18},
        {"no pixels", 2, false, 0, 0, whole, -21, -18},
        {"fewer bytes than its size", 3, true, 1, 0, whole, -21, -18},
        {"method 7 shrinking", 2, true, 0, 7, shrunk, -21, -18},
        {"method 7 at full size", 3, true, 0, 7, whole, 0, 0},
    };
    for (const Case& c : cases) {
        gIITInterpMethod = c.method;
        for (const std::string& path : {jpg, jp2File, tiled, tiles}) {
            Picture dst(128, 96, c.depth, 0x33);
            if (!c.pixels) dst.image.data = nullptr;
            dst.image.imageSize -= c.shortBy;
            const bool tpgFile = path == tiles;
            EXPECT_EQ(read(path, &dst.image, whole, c.dst), tpgFile ? c.tpgResult : c.jpegAndJp2)
                << c.what << " " << path;
        }
    }
    gIITInterpMethod = 0;
    // Grey with alpha (two samples a pixel, which 16 bits would take for 565 words) and red, green,
    // blue and alpha are no pictures of the toolkit's.
    for (const char* tuple : {"GRAYSCALE_ALPHA", "RGB_ALPHA"}) {
        const int samples = tuple[0] == 'G' ? 2 : 4;
        std::string pam = "P7\nWIDTH 32\nHEIGHT 24\nDEPTH " + std::to_string(samples) +
                          "\nMAXVAL 255\nTUPLTYPE " + tuple + "\nENDHDR\n";
        const std::vector<U8> pixels = terrain_test::pattern(32, 24 * samples, 1, 2);
        pam.append(pixels.begin(), pixels.end());
        ASSERT_TRUE(tessix_test::writeBytes(dir.file("alpha.pam"), std::vector<U8>(pam.begin(), pam.end())));
        ASSERT_TRUE(terrain_test::run(
            {"/usr/bin/opj_compress", "-i", dir.file("alpha.pam"), "-o", dir.file("alpha.jp2"), "-n", "3"}));
        Picture small(32, 24, 2);
        EXPECT_EQ(read(dir.file("alpha.jp2"), &small.image, {0, 0, 32, 24}, {0, 0, 32, 24}), -3) << tuple;
    }
}

// Paths too long for a slot's name, tiled factors above 8, sizes the pools cannot serve.
TEST_F(Toolkit, LimitsTakenSafely) {
    std::string deep = dir.path();
    while (deep.size() < 300) {
        deep += "/long_folder_name";
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    const std::string path = deep + "/p.tpg";
    tpg_fixture::Spec spec;
    spec.tileSize = 64;
    ASSERT_TRUE(tpg_fixture::write(path, terrain_test::pattern(128, 128, 3, 2), 128, 128, spec));
    Picture dst(128, 128, 2);
    ASSERT_EQ(read(path, &dst.image, {0, 0, 128, 128}, {0, 0, 128, 128}), 0);
    EXPECT_EQ(iitGetReadStats().misses, 0u);  // read whole, not through the cache
    Picture cached(128, 128, 2);
    const std::string shortPath = dir.file("p.tpg");
    ASSERT_TRUE(tessix_test::writeBytes(shortPath, tessix_test::readBytes(path)));
    ASSERT_EQ(read(shortPath, &cached.image, {0, 0, 128, 128}, {0, 0, 128, 128}), 0);
    EXPECT_EQ(cached.bytes, dst.bytes);
    // 1024 into 16: the JPEG library decodes 1/8 at most, the copy does the rest.
    const std::string big = tpg("big.tpg", 1024, 1024, 128);
    Picture tiny(16, 16, 2);
    ASSERT_EQ(read(big, &tiny.image, {0, 0, 1024, 1024}, {0, 0, 16, 16}), 0);
    EXPECT_EQ(iitGetReadStats().factor, 8);
    // iitGetImage: a new image of the scaled rectangle, none for sizes beyond the pools.
    const ItlRect all = {0, 0, 128, 128};
    ItlImage* image = iitGetImage(shortPath.c_str(), &all, 64, 64, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 64);
    itlDeallocateImage(image);
    H_MEMORY_vFree(image);
    EXPECT_EQ(iitGetImage(shortPath.c_str(), &all, 70000, 70000, 3), nullptr);
    EXPECT_EQ(iitGetImage(dir.file("x.png").c_str(), &all, 8, 8, 2), nullptr);
    EXPECT_EQ(iitGetImage(dir.file("missing.tpg").c_str(), &all, 8, 8, 2), nullptr);
}

TEST(ToolkitSort, BubbleSortDescendingWithCompanions) {
    S32 values[] = {3, 9, 1, 9, 4}, companions[] = {0, 1, 2, 3, 4};
    BubbleSort(values, companions, 5);
    const S32 wantValues[] = {9, 9, 4, 3, 1}, wantCompanions[] = {1, 3, 4, 0, 2};
    EXPECT_EQ(memcmp(values, wantValues, sizeof values), 0);
    EXPECT_EQ(memcmp(companions, wantCompanions, sizeof companions), 0);
}

// The 3D chart's start: under mutex 44, a 3 MiB load buffer and three caches.
TEST_F(Toolkit, ChartStartsTheToolkit) {
    iitShutdown();
    const S32 ownerBefore = L_MUTEX_GetOwnerTaskID(RES_IIT);
    T_CHART_3D_vInitImageToolkit();
    EXPECT_EQ(gIITLoadBufferSize, 0x300000u);
    ASSERT_EQ(gTileCacheArrCount, 3);
    const S32 sizes[3] = {256, 128, 64}, counts[3] = {64, 128, 256};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(gTileCacheArr[i].tileSize, sizes[i]);
        EXPECT_EQ(gTileCacheArr[i].tileCount, counts[i]);
    }
    EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_IIT), ownerBefore);  // released again
    // The device's buffers were sized for 300-byte records; the memory a cache needs is exported.
    EXPECT_EQ(iitCacheMemorySize(256, 64), 64u * (sizeof(Tile) + 131072u));
    EXPECT_GE(sizeof(Tile), 300u);
}

}  // namespace
