// Tile textures, their composite through the colour ramp, and validity maps; against djpeg,
// opj_decompress and numpy.

#include "terrain/dam_texture.h"

#include <stdio.h>
#include <unistd.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "dam_fixture.h"
#include "fixtures/dam_pictures.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "picture_files.h"
#include "terrain/dam_cache.h"

namespace {

using dam_test::DamLib;
namespace dam = tessix_test::dam;

// The load buffer is lent to the library after DamLib is set up and taken back before DamLib is
// torn down. The library works in the vector's own storage, so load must not be resized in
// between.
class DamTextures : public DamLib {
protected:
    std::vector<U8> load = std::vector<U8>(1 << 20);
    void SetUp() override {
        DamLib::SetUp();
        ASSERT_EQ(InitLoadBuffer((S32)load.size(), load.data()), 1);
    }
    void TearDown() override {
        ReleaseLoadBuffer();
        DamLib::TearDown();
    }
    // Colour JPEG 64, height map JPEG 2000 256, shading JPEG 64.
    static dam::Options pictured() {
        // The first number of a picture is its codec, 2 for JPEG and 1 for JPEG 2000; the second
        // is its side in pixels.
        dam::Options o;
        o.tilesX = 2;
        o.tilesY = 1;
        o.encode = dam::encodePicture;
        o.rgb = {2, 64};
        o.hmap = {1, 256};
        o.shading = {2, 64};
        return o;
    }
    // Uses EXPECT because ASSERT cannot leave a function that returns a value; after a failed load
    // the test still gets whatever pointer the manager gives.
    DamTile* loadTile(S32 t) {
        EXPECT_EQ(DatasetMgr_LoadTile(&gDatasetMgr, t), 1);
        return DatasetMgr_LoadedTile(&gDatasetMgr, t);
    }
    std::vector<U8> read(DamTile* tile, S32 type, U32 width, U8 bpp, S32* result) {
        std::vector<U8> out((size_t)width * width * bpp);
        DamTexture t = {0, width, width, out.data(), bpp};
        *result = DamTile_ReadTexture(tile, type, &t);
        return out;
    }
};

TEST_F(DamTextures, WhatATileCarries) {
    dam::Options o = pictured();
    open(o);
    DamTile* tile = loadTile(0);
    // Columns: type, width, height, bytes per pixel, present. The composite, type 3, has the 256
    // pixels of the height map although its shading is only 64 wide.
    const S32 expected[][5] = {
        {0, 64, 64, 3, 1}, {1, 256, 256, 1, 1}, {2, 64, 64, 1, 1}, {3, 256, 256, 3, 1}};
    for (const auto& e : expected) {
        // A field that the call leaves alone keeps its 9 and fails the comparison.
        DamTextureInfo info = {9, 9, 9, 9};
        EXPECT_EQ(DamTile_GetTextureInfo(tile, e[0], &info), 1);
        EXPECT_EQ(info.width, e[1]) << e[0];
        EXPECT_EQ(info.height, e[2]);
        EXPECT_EQ(info.bytesPerPixel, e[3]);
        EXPECT_EQ(info.present, e[4]);
    }
    DamTextureInfo info;
    EXPECT_EQ(DamTile_GetTextureInfo(tile, 4, &info), 0);
    EXPECT_EQ(DamTile_GetTextureInfo(tile, -1, &info), 0);
    float lo, hi;
    ASSERT_EQ(DamTile_GetHMapMinMax(tile, &lo, &hi), 1);
    EXPECT_LT(lo, hi);

    // A height map without shading: no composite, and no colour.
    o.shading = {};
    o.rgb = {};
    open(o);
    tile = loadTile(1);
    info = {9, 9, 9, 9};
    EXPECT_EQ(DamTile_GetTextureInfo(tile, 3, &info), 1);
    EXPECT_EQ(info.width + info.height + info.bytesPerPixel + info.present, 0);
    EXPECT_EQ(DamTile_GetTextureInfo(tile, 0, &info), 1);
    EXPECT_EQ(info.present, 0);
    S32 r;
    read(tile, 3, 64, 3, &r);
    EXPECT_EQ(r, 0);
}

// Each request gets a buffer of exactly its size: a decoder that wrote more would show under ASan.
TEST_F(DamTextures, RequestsTheDecodersCannotFill) {
    open(pictured());
    DamTile* tile = loadTile(0);
    // A request is filled when the stored width over the wanted one is a power of two within the
    // decoder's reach: 256 / 64 = 4 passes, 256 / 100 = 2.56 does not. JPEG stops at 8, so 64 / 4
    // = 16 is refused, while JPEG 2000 still manages 32 here. The bytes per pixel must match the
    // picture too.
    struct {
        const char* what;
        S32 type;
        U32 width;
        U8 bpp;
        S32 result;
    } cases[] = {
        {"colour at one byte a pixel", 0, 64, 1, 0},
        {"height map at three", 1, 64, 3, 0},
        {"JPEG 2000 at its size", 1, 256, 1, 1},
        {"JPEG 2000 by 4", 1, 64, 1, 1},
        {"JPEG 2000 by 32", 1, 8, 1, 1},
        {"JPEG 2000 by 2.56", 1, 100, 1, 0},
        {"JPEG 2000 by 5.3", 1, 48, 1, 0},
        {"JPEG 2000 enlarged", 1, 512, 1, 0},
        {"JPEG by 8", 0, 8, 3, 1},
        {"JPEG by 2", 2, 32, 1, 1},
        {"JPEG by 3", 2, 21, 1, 0},
        {"JPEG by 2.67", 2, 24, 1, 0},
        {"JPEG by 16", 2, 4, 1, 0},
        {"JPEG enlarged", 2, 128, 1, 0},
        {"no width", 2, 0, 1, 0},
        {"composite at 64", 3, 64, 3, 1},
        {"composite at one byte", 3, 64, 1, 0},
        {"composite by 2.56", 3, 100, 3, 0},
        {"type 4", 4, 64, 3, 0},
    };
    for (const auto& c : cases) {
        S32 r = -1;
        read(tile, c.type, c.width, c.bpp, &r);
        EXPECT_EQ(r, c.result) << c.what;
    }
    // A load buffer too small for the stream, then for the composite's pictures.
    S32 r;
    // Only the size that the library sees shrinks; the storage behind it stays 1 MiB. The true
    // size is put back before the file cases, so those cannot fail for want of buffer.
    gLoadBufferSize = 100;
    read(tile, 2, 64, 1, &r);
    EXPECT_EQ(r, 0);
    // The composite holds both compressed streams and two decoded pictures of 64 × 64 bytes, 8192
    // in all, in the buffer at once. One byte less is refused; the exact sum passes below.
    gLoadBufferSize = (S32)(tile->hmapSize + tile->shadingSize + 2 * 64 * 64 - 1);
    read(tile, 3, 64, 3, &r);
    EXPECT_EQ(r, 0);
    gLoadBufferSize += 1;
    read(tile, 3, 64, 3, &r);
    EXPECT_EQ(r, 1);
    gLoadBufferSize = (S32)load.size();
    // The tile's file replaced since the load by one too short for the stream: read as it stands.
    ASSERT_TRUE(tessix_test::writeBytes(dir.file("short.dam"), std::vector<U8>(64, 0)));
    // rename() puts a new file under the tile's name, while a handle opened at load time would
    // still reach the old bytes. The 0 below thus shows that the texture is read from the file now
    // bearing that name.
    ASSERT_EQ(rename(dir.file("short.dam").c_str(), dir.file("T0000_0000.dam").c_str()), 0);
    read(tile, 2, 64, 1, &r);
    EXPECT_EQ(r, 0);
    // The tile's file gone.
    ASSERT_EQ(unlink(dir.file("T0000_0000.dam").c_str()), 0);
    read(tile, 2, 64, 1, &r);
    EXPECT_EQ(r, 0);
}

// The same streams through djpeg -dct fast and opj_decompress -r, at full size and reduced.
TEST_F(DamTextures, EqualTheOutsideDecoders) {
    dam::Dataset d;
    open(pictured(), &d);
    DamTile* tile = loadTile(1);
    const std::string jpegs[2] = {dir.file("rgb.jpg"), dir.file("shading.jpg")};
    // Streams are indexed like the texture types: 0 colour, 1 height map, 2 shading.
    ASSERT_TRUE(tessix_test::writeBytes(jpegs[0], d.pictures[1].stream[0]));
    ASSERT_TRUE(tessix_test::writeBytes(jpegs[1], d.pictures[1].stream[2]));
    const std::string jp2 = dir.file("hmap.jp2");
    ASSERT_TRUE(tessix_test::writeBytes(jp2, d.pictures[1].stream[1]));
    // The empty string in a command marks the place of the output path. The reductions match the
    // widths: 64 × 1/4 = 16 for djpeg, and -r 2 halves twice, 256 / 4 = 64.
    struct {
        S32 type;
        U32 width;
        U8 bpp;
        std::vector<std::string> reference;
    } cases[] = {
        {0, 64, 3, {"/usr/bin/djpeg", "-dct", "fast", "-pnm", "-outfile", "", jpegs[0]}},
        {0, 16, 3, {"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/4", "-pnm", "-outfile", "", jpegs[0]}},
        {2, 64, 1, {"/usr/bin/djpeg", "-dct", "fast", "-pnm", "-outfile", "", jpegs[1]}},
        {2, 32, 1, {"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/2", "-pnm", "-outfile", "", jpegs[1]}},
        {1, 256, 1, {"/usr/bin/opj_decompress", "-i", jp2, "-r", "0", "-o", ""}},
        {1, 64, 1, {"/usr/bin/opj_decompress", "-i", jp2, "-r", "2", "-o", ""}},
    };
    int n = 0;
    for (auto& c : cases) {
        // opj_decompress chooses its output format by the extension. The number gives each case
        // its own file, so no earlier result can be compared by mistake.
        const std::string out = dir.file("ref" + std::to_string(n++) + (c.bpp == 1 ? ".pgm" : ".ppm"));
        for (std::string& a : c.reference)
            if (a.empty()) a = out;
        ASSERT_TRUE(terrain_test::run(c.reference)) << c.reference[0];
        terrain_test::Pnm ref;
        ASSERT_TRUE(terrain_test::readPnm(out, &ref));
        ASSERT_EQ(ref.width, (int)c.width);
        S32 r;
        std::vector<U8> mine = read(tile, c.type, c.width, c.bpp, &r);
        ASSERT_EQ(r, 1);
        EXPECT_EQ(mine, ref.pixels) << "type " << c.type << " width " << c.width;
    }
}

// The composite of the outside decoders' pictures by numpy, with a ramp of every colour.
TEST_F(DamTextures, CompositeEqualsNumpy) {
    dam::Dataset d;
    open(pictured(), &d);
    DamTile* tile = loadTile(0);
    // Neighbouring bytes and neighbouring entries all differ, so a wrong index into the ramp
    // shows. For i = 300 the sum is 11100 + 100 = 11200, whose low byte is 192.
    for (int i = 0; i < 768; i++) gHeightColorMap[i] = (U8)(i * 37 + i / 3);
    const std::string hmap = dir.file("h.jp2"), shading = dir.file("s.jpg"), ramp = dir.file("ramp");
    ASSERT_TRUE(tessix_test::writeBytes(hmap, d.pictures[0].stream[1]));
    ASSERT_TRUE(tessix_test::writeBytes(shading, d.pictures[0].stream[2]));
    ASSERT_TRUE(tessix_test::writeBytes(ramp, std::vector<U8>(gHeightColorMap, gHeightColorMap + 768)));
    const std::string h = dir.file("h.pgm"), s = dir.file("s.pgm"), c = dir.file("c.ppm");
    // Two halvings bring the height map from 256 to 64, the size of the shading.
    ASSERT_TRUE(terrain_test::run({"/usr/bin/opj_decompress", "-i", hmap, "-r", "2", "-o", h}));
    ASSERT_TRUE(terrain_test::run({"/usr/bin/djpeg", "-dct", "fast", "-pnm", "-outfile", s, shading}));
    ASSERT_TRUE(terrain_test::run({"/usr/bin/python3", DAM_PICTURES_PY, "composite", h, s, ramp, c}));
    terrain_test::Pnm ref;
    ASSERT_TRUE(terrain_test::readPnm(c, &ref));
    S32 r;
    std::vector<U8> mine = read(tile, 3, 64, 3, &r);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(mine, ref.pixels);
}

// Pixel by pixel, on lossless pictures chosen to hold the formula's corners.
TEST_F(DamTextures, CompositeFormula) {
    dam::Options o;
    o.tilesX = o.tilesY = 1;
    o.hmap = {1, 16};
    o.shading = {1, 16};
    // A 16 × 16 picture has one pixel for each height from 0 to 255.
    std::vector<U8> heights(256), shading(256);
    for (int i = 0; i < 256; i++) {
        heights[i] = (U8)i;
        shading[i] = (U8)(i * 77 + 5);
    }
    shading[0] = 255;  // h = 0, s = 255
    shading[1] = 0;    // s = 0
    int call = 0;
    // The generated pixels are ignored and the test's own encoded instead, by turns: first
    // heights, then shading. This relies on the height map being encoded before the shading, with
    // no colour picture asked for.
    o.encode = [&](const dam::Bytes&, int dim, int components, int codec) {
        return dam::encodePicture(call++ % 2 == 0 ? heights : shading, dim, components, codec);
    };
    open(o);
    for (int i = 0; i < 768; i++) gHeightColorMap[i] = (U8)(255 - i % 256);
    // The ramp is read from its far end, at 255 - h, so entry 254 belongs to height 1. Its
    // components lie on both sides of 128.
    gHeightColorMap[3 * 254] = 200;
    gHeightColorMap[3 * 254 + 1] = 100;
    gHeightColorMap[3 * 254 + 2] = 127;
    S32 r;
    std::vector<U8> out = read(loadTile(0), 3, 16, 3, &r);
    ASSERT_EQ(r, 1);
    // Shading 255 multiplies by 256, so ((256 * e >> 7) + 1) >> 1 gives back e unchanged.
    const U8* last = gHeightColorMap + 3 * 255;
    for (int c = 0; c < 3; c++) EXPECT_EQ(out[c], last[c]) << "h 0, s 255: the ramp's last entry";
    // h 1, s 0: 1 for a component of 128 or more, else 0.
    EXPECT_EQ(out[3], 1);
    // 100 >> 7 is 0 and (0 + 1) >> 1 stays 0, whereas 200 >> 7 is 1 and (1 + 1) >> 1 makes 1.
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[5], 0);
    // The shift by 7 keeps one bit below the result, which the added 1 then rounds. Pixel 2 has
    // shading 2 * 77 + 5 = 159 and entry 253, whose first component is 8: 160 * 8 >> 7 = 10, then
    // 11 >> 1 = 5.
    for (int i = 0; i < 256; i++) {
        const U8* e = gHeightColorMap + 3 * (255 - heights[i]);
        for (int c = 0; c < 3; c++)
            ASSERT_EQ(out[3 * i + c], (((shading[i] + 1) * e[c] >> 7) + 1) >> 1) << i << " " << c;
    }
}

class DamValidity : public DamTextures {
protected:
    // In row 0 only cells 0 and 2 are valid, which makes the first byte of the map 10100000, or
    // 0xA0, with the leftmost cell in the highest bit. In the other rows 15 + 15 = 30 divides by 3
    // and is invalid, 14 + 15 = 29 is valid.
    static bool pattern(int, int x, int y) { return y == 0 ? (x == 0 || x == 2) : (x + y) % 3 != 0; }
    std::string tileFile = "T0000_0000.dam";
    void patch(size_t at, U32 value) {
        std::vector<U8> b = tessix_test::readBytes(dir.file(tileFile));
        dam_test::put32(b, at, value);
        ASSERT_TRUE(tessix_test::writeBytes(dir.file(tileFile), b));
    }
};

TEST_F(DamValidity, CellsAndMasks) {
    dam::Options o;
    o.tilesX = o.tilesY = 1;
    o.valid = pattern;
    dam::Dataset d;
    open(o, &d);
    ASSERT_EQ(d.pictures[0].validity.size(), 32u);
    EXPECT_EQ(d.pictures[0].validity[0], 0xA0);
    DamTile* tile = loadTile(0);
    // Each axis needs its own bounds check. Counted row by row, (16, 0) would fall on cell (0, 1),
    // which is valid, and the answer would be 1.
    const S32 cells[][3] = {{0, 0, 1},   {1, 0, 0},  {2, 0, 1},  {3, 0, 0},  {1, 1, 1},  {15, 15, 0},
                            {14, 15, 1}, {-1, 0, 0}, {16, 0, 0}, {0, 16, 0}, {0, -1, 0}, {100000, 3, 0}};
    for (const auto& c : cells)
        EXPECT_EQ(DamTile_IsValidPoint(tile, c[0], c[1]), c[2]) << c[0] << "," << c[1];
    EXPECT_EQ(DamTile_LoadValidityMap(tile), 0);

    for (U8 bpp : {1, 2, 3}) {
        // 0x5A is neither 0 nor 255, so a byte that is not written fails.
        std::vector<U8> mask(16 * 16 * bpp, 0x5A);
        DamTexture image = {0, 16, 16, mask.data(), bpp};
        ASSERT_EQ(DamTile_GetValidityMap(tile, &image), 1);
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                for (int b = 0; b < bpp; b++)
                    ASSERT_EQ(mask[(size_t)(y * 16 + x) * bpp + b], pattern(0, x, y) ? 255 : 0)
                        << x << "," << y;
    }
    // Holds even the largest refused image, 16 × 16 × 4 = 1024 bytes.
    std::vector<U8> mask(17 * 17 * 4);
    const struct {
        U32 width, height;
        U8 bpp;
    } refused[] = {{17, 17, 1}, {16, 15, 1}, {16, 16, 4}, {16, 16, 0}};
    for (const auto& c : refused) {
        DamTexture image = {0, c.width, c.height, mask.data(), c.bpp};
        EXPECT_EQ(DamTile_GetValidityMap(tile, &image), 0) << c.width << " " << c.height << " " << (int)c.bpp;
    }
    DamTile_ReleaseValidityMap(tile);
    EXPECT_EQ(tile->validityMap, nullptr);
    EXPECT_EQ(DamTile_IsValidPoint(tile, 2, 0), 1) << "loaded again";
}

TEST_F(DamValidity, TilesWithoutAMapOrWithASmallOne) {
    dam::Options o;
    o.tilesX = o.tilesY = 1;
    open(o);
    DamTile* tile = loadTile(0);
    // Without a map a cell counts as valid, yet there is no mask to hand out: the call below
    // returns 0 and must do so before it writes through the null pointer.
    EXPECT_EQ(DamTile_IsValidPoint(tile, 3, 3), 1);
    DamTexture image = {0, 16, 16, nullptr, 1};
    EXPECT_EQ(DamTile_GetValidityMap(tile, &image), 0);
    // Four cells: their byte is allocated although four bits do not fill it.
    o.k = 1;
    // With k = 1 there are 2 × 2 cells. 4 / 8 rounds down to 0 bytes, so the size must be rounded
    // up to hold the one valid cell, the last of the four bits.
    o.valid = [](int, int x, int y) { return x == 1 && y == 1; };
    open(o);
    tile = loadTile(0);
    const S32 cells[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}, {2, 0, 0}, {0, 2, 0}};
    for (const auto& c : cells)
        EXPECT_EQ(DamTile_IsValidPoint(tile, c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

// A map that cannot be read leaves every cell invalid, not whatever its buffer held.
TEST_F(DamValidity, MapsThatDoNotRead) {
    dam::Options o;
    o.tilesX = o.tilesY = 1;
    // With every cell valid on disk, a 0 below can come only from the failed read.
    o.valid = [](int, int, int) { return true; };
    struct {
        const char* what;
        int patchField;  // 0 stream bytes, 1 stream size, 2 a stream of 31 bytes of map
        U32 value;
        bool removeFile;
        S32 result;
    } cases[] = {
        {"a stream that does not inflate", 0, 0xdeadbeef, false, DAM_ERR_HEADER},
        {"a stream cut short", 1, 6, false, DAM_ERR_HEADER},
        {"a stream that inflates short", 2, 0, false, DAM_ERR_HEADER},
        {"a stream over 32768 bytes", 1, 32769, false, DAM_ERR_VALIDITY_SIZE},
        {"the file gone", 0, 0, true, DAM_ERR_OPEN},
    };
    for (const auto& c : cases) {
        // The dataset is opened anew because the case before altered or removed the tile's file.
        open(o);
        std::vector<U8> b = tessix_test::readBytes(dir.file(tileFile));
        // Header offset 148 holds the position of the compressed map, 152 its size in bytes.
        const U32 at = DamGetU32(&b[148]);
        if (c.patchField == 2) {
            // The map is the file's last part: replaced by one of 31 bytes.
            std::vector<U8> map(31, 0xff), z(128);
            // compress() takes the capacity of z in n and leaves the compressed length there.
            uLongf n = z.size();
            ASSERT_EQ(compress(z.data(), &n, map.data(), map.size()), Z_OK);
            b.resize(at);
            b.insert(b.end(), z.begin(), z.begin() + (long)n);
            dam_test::put32(b, 152, (U32)n);
            ASSERT_TRUE(tessix_test::writeBytes(dir.file(tileFile), b));
        } else if (!c.removeFile) {
            patch(c.patchField == 0 ? at : 152, c.value);
        }
        DamTile* tile = loadTile(0);
        if (c.removeFile) {
            // Removed after the load, which needs the file; the map itself is read only when first
            // asked for.
            ASSERT_EQ(unlink(dir.file(tileFile).c_str()), 0);
        }
        EXPECT_EQ(DamTile_LoadValidityMap(tile), c.result) << c.what;
        // A map that fails to read gives 0, unlike a tile that has none, where the answer is 1.
        EXPECT_EQ(DamTile_IsValidPoint(tile, 0, 0), 0) << c.what;
        EXPECT_EQ(DamTile_IsValidPoint(tile, 5, 7), 0) << c.what;
        std::vector<U8> mask(256);
        DamTexture image = {0, 16, 16, mask.data(), 1};
        EXPECT_EQ(DamTile_GetValidityMap(tile, &image), 0) << c.what;
        DatasetMgr_ReleaseTile(&gDatasetMgr, 0);
    }
}

}  // namespace
