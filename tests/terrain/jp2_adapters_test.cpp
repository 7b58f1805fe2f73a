/*
 * Checks the two JPEG 2000 adapters, the Lw functions that decode regions from a file or from
 * memory and the Jp2 functions that decode whole pictures. Test pictures are made with
 * opj_compress, and the decoded pixels must equal those of opj_decompress byte for byte. The
 * callbacks that read input and store samples are also called directly, with ranges that run past
 * the end. Both adapters keep their open picture in a global handle, so many checks are about that
 * handle being null again after a failure.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "picture_files.h"
#include "terrain/dam_jp2.h"
#include "terrain/iit_jp2.h"
#include "terrain/iit_toolkit.h"

using terrain_test::Pnm;

namespace {

class Jp2 : public ::testing::Test {
protected:
    void SetUp() override {
        tessix_test::vInitRuntime();
        // LwMemOpen takes its room from these two globals. They point into load, which must not be
        // resized while a test runs.
        load.resize(4 << 20);
        gIITLoadBuffer = load.data();
        gIITLoadBufferSize = (U32)load.size();
    }
    void TearDown() override {
        // Both kinds of input are closed whether or not the test opened them, since a failed
        // ASSERT leaves a test early. The buffer's globals are reset only afterwards, and before
        // load itself is destroyed.
        LwFileClose();
        LwMemClose();
        gIITLoadBuffer = nullptr;
        gIITLoadBufferSize = 0;
    }
    // opj_compress on a pattern; extra: its switches (tiles, resolutions).
    std::string make(const std::string& name, int width, int height, int components,
                     const std::vector<std::string>& extra) {
        Pnm p{width, height, components, terrain_test::pattern(width, height, components, 11)};
        const std::string pnm = dir.file(name + (components == 1 ? ".pgm" : ".ppm")), jp2 = dir.file(name + ".jp2");
        // These helpers return values, and gtest's ASSERT macros work only in functions returning
        // void. A failure is therefore recorded and the helper goes on.
        EXPECT_TRUE(terrain_test::writePnm(pnm, p));
        std::vector<std::string> argv = {"/usr/bin/opj_compress", "-i", pnm, "-o", jp2};
        argv.insert(argv.end(), extra.begin(), extra.end());
        EXPECT_TRUE(terrain_test::run(argv)) << name;
        return jp2;
    }
    // opj_decompress of the region given in pixels of the reduced resolution.
    Pnm reference(const std::string& jp2, int components, int reduce, const ItlRect* r) {
        // The running number gives each call a new file, so output from an earlier call can never
        // pass for this one's.
        const std::string out = dir.file("ref" + std::to_string(n++) + (components == 1 ? ".pgm" : ".ppm"));
        std::vector<std::string> argv = {"/usr/bin/opj_decompress", "-i", jp2, "-o", out, "-r", std::to_string(reduce)};
        if (r) {
            // The -d switch wants corners in full-size pixels, so the region is scaled up: {5, 7,
            // 40, 30} at reduce 1 becomes 10,14,90,74. Without a region the whole picture is
            // decoded.
            const int f = 1 << reduce;
            argv.insert(argv.end(), {"-d", std::to_string(r->left * f) + "," + std::to_string(r->top * f) + "," +
                                               std::to_string((r->left + r->width) * f) + "," +
                                               std::to_string((r->top + r->height) * f)});
        }
        EXPECT_TRUE(terrain_test::run(argv));
        Pnm p;
        EXPECT_TRUE(terrain_test::readPnm(out, &p));
        return p;
    }
    std::vector<U8> load;
    tessix_test::TempDir dir;
    int n = 0;
};

TEST_F(Jp2, RegionsEqualOpjDecompress) {
    // The sizes cover pictures that are and are not multiples of a tile, in one and three
    // components. The switch -n 4 leaves three halvings, enough for the two that the regions below
    // use.
    struct Kind {
        const char* name;
        int width, height, components;
        std::vector<std::string> switches;
    } kinds[] = {
        {"grey_untiled", 200, 150, 1, {}},
        {"rgb_untiled", 190, 130, 3, {}},
        {"grey_tiled", 256, 192, 1, {"-t", "64,64"}},
        {"rgb_tiled", 256, 256, 3, {"-t", "64,64", "-n", "4"}},
    };
    for (const Kind& k : kinds) {
        const std::string jp2 = make(k.name, k.width, k.height, k.components, k.switches);
        for (bool memory : {false, true}) {
            ASSERT_EQ(memory ? LwMemOpen(jp2.c_str()) : LwFileOpen(jp2.c_str()), 1) << k.name;
            LwImageInfo info{};
            ASSERT_EQ(LwGetInfo(&info), 1);
            EXPECT_EQ(info.width, k.width);
            EXPECT_EQ(info.height, k.height);
            EXPECT_EQ(info.components, k.components);
            EXPECT_EQ(LwCompatible(&info), 1) << k.name;
            // Regions count pixels of the reduced picture. The last one spans columns 60 to 129
            // and rows 60 to 109, so in the tiled pictures it crosses borders at 64 and 128 and is
            // put together from several tiles.
            struct Region {
                int reduce;
                ItlRect r;
            } regions[] = {{0, {10, 20, 64, 48}}, {1, {5, 7, 40, 30}}, {2, {0, 0, 20, 16}}, {0, {60, 60, 70, 50}}};
            for (const Region& g : regions) {
                // The buffer holds exactly the region and starts as 0xA5, so samples the decoder
                // leaves out stand out in the comparison.
                std::vector<U8> pixels((size_t)g.r.width * g.r.height * k.components, 0xA5);
                ItlImage out = {pixels.data(), g.r.width, g.r.height, k.components, (U32)pixels.size()};
                // The factor is the power of two, not the exponent: reduce 2 is passed as 4.
                ASSERT_EQ(LwDecompress(&out, &g.r, 1 << g.reduce), 1) << k.name << " reduce " << g.reduce;
                const Pnm want = reference(jp2, k.components, g.reduce, &g.r);
                ASSERT_EQ(want.width, g.r.width);
                ASSERT_EQ(want.height, g.r.height);
                EXPECT_EQ(want.pixels, pixels) << k.name << (memory ? " memory" : " file") << " reduce " << g.reduce;
            }
            if (memory)
                LwMemClose();
            else
                EXPECT_EQ(LwFileClose(), 0);
        }
    }
}

TEST_F(Jp2, UntiledPictureCountsAsOneTile) {
    const std::string jp2 = make("big", 1000, 800, 1, {});
    ASSERT_EQ(LwFileOpen(jp2.c_str()), 1);
    LwImageInfo info{};
    ASSERT_EQ(LwGetInfo(&info), 1);
    // An untiled picture reports itself as tiled, with one tile of its full size, so callers can
    // cut every picture by its tile size without a special case.
    EXPECT_EQ(info.tiled, 1);
    EXPECT_EQ(info.tileWidth, 1000);
    EXPECT_EQ(info.tileHeight, 800);
    const std::string tiled = make("tiled", 300, 200, 1, {"-t", "128,128"});
    // The first picture is still open here; opening another has to work without a close in
    // between.
    ASSERT_EQ(LwFileOpen(tiled.c_str()), 1);
    ASSERT_EQ(LwGetInfo(&info), 1);
    EXPECT_EQ(info.tiled, 1);
    EXPECT_EQ(info.tileWidth, 128);
    EXPECT_EQ(info.tileHeight, 128);
}

TEST_F(Jp2, Compatibility) {
    // Accepted are 8 bits, unsigned, with a colour value of 10 or 20. Each refused row departs
    // from that in one point.
    struct Case {
        S32 bits, sgnd, colours;
        int ok;
    } cases[] = {{8, 0, 10, 1}, {8, 0, 20, 1}, {16, 0, 20, 0}, {8, 0, 16, 0}, {8, 1, 10, 0}, {8, 0, 0, 0}};
    for (const Case& c : cases) {
        LwImageInfo info{};
        info.prop4 = c.bits;
        info.prop5 = c.sgnd;
        info.prop20 = c.colours;
        EXPECT_EQ(LwCompatible(&info), c.ok) << c.bits << " " << c.sgnd << " " << c.colours;
    }
}

TEST_F(Jp2, MemoryReads) {
    const U8 data[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    LwMemInput in = {16, data};
    LuraInput lura = {16, data};
    // A read is cut at the end of the 16 bytes: offset 14 with length 10 yields 2. Offsets at or
    // past the end yield 0, and must not wrap when the rest is worked out in unsigned numbers.
    struct Case {
        unsigned long offset, length, result;
    } cases[] = {{0, 16, 16}, {4, 4, 4}, {14, 10, 2}, {16, 1, 0}, {40, 4, 0}};
    for (const Case& c : cases) {
        for (int which = 0; which < 2; which++) {
            U8 buffer[16];
            memset(buffer, 0xEE, sizeof buffer);
            const unsigned long got = which ? Lura_Decomp_Read(buffer, c.offset, c.length, &lura)
                                            : Lw_Decomp_MemRead(buffer, c.offset, c.length, &in);
            ASSERT_EQ(got, c.result) << c.offset << "+" << c.length;
            for (unsigned long i = 0; i < got; i++) EXPECT_EQ(buffer[i], data[c.offset + i]);
            // The rest of the request is expected to be zero only when something was read. After a
            // result of 0 the buffer is not checked.
            for (unsigned long i = got; got && i < c.length; i++) EXPECT_EQ(buffer[i], 0) << "cleared past the end";
        }
    }
    U8 buffer[4];
    EXPECT_EQ(Lw_Decomp_MemRead(buffer, 0, 4, nullptr), 0u);
    EXPECT_EQ(Lw_Decomp_Read(buffer, 0, 4, nullptr), 0u);
}

TEST_F(Jp2, WritesOutsideTheRecordAreDropped) {
    std::vector<U8> pixels(4 * 3 * 3, 0);
    // The two records hold the same values in a different order, the pixel pointer last in one and
    // first in the other.
    LwOutput out = {4, 3, 3, pixels.data()};
    LuraOutput lura = {pixels.data(), 4, 3, 3};
    const U8 samples[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // In the second row 8 samples start at column 1 of a picture 4 wide, so only columns 1 to 3
    // take one. Samples must not run on into the next row, and a component of 3 or -1, row 3 or
    // column 4 stores nothing.
    struct Case {
        short component;
        unsigned long row, column, count;
        int written;  // samples that land
    } cases[] = {{0, 0, 0, 4, 4}, {2, 2, 1, 8, 3}, {3, 0, 0, 4, 0}, {0, 3, 0, 4, 0}, {1, 1, 4, 2, 0}, {-1, 0, 0, 2, 0}};
    for (const Case& c : cases) {
        for (int which = 0; which < 2; which++) {
            std::fill(pixels.begin(), pixels.end(), 0);
            const long r = which ? Lura_Decomp_Write(samples, c.component, c.row, c.column, c.count, &lura)
                                 : Lw_Decomp_Write(samples, c.component, c.row, c.column, c.count, &out);
            // Dropped samples are no error: the result stays 0, and -3 is kept for a missing
            // record.
            EXPECT_EQ(r, 0);
            int landed = 0;
            // No sample is zero, so every byte that was stored counts.
            for (U8 b : pixels) landed += b != 0;
            EXPECT_EQ(landed, c.written) << c.component << " " << c.row << " " << c.column;
            if (c.written) {
                // Components are interleaved: row 2, column 1, component 2 is byte (2 * 4 + 1) * 3
                // + 2 = 29.
                EXPECT_EQ(pixels[(c.row * 4 + c.column) * 3 + c.component], 1);
            }
        }
    }
    EXPECT_EQ(Lw_Decomp_Write(samples, 0, 0, 0, 1, nullptr), -3);
    EXPECT_EQ(Lura_Decomp_Write(samples, 0, 0, 0, 1, nullptr), -3);
}

TEST_F(Jp2, DatasetDecodesWholePicturesAtPowersOfTwo) {
    // The factor has to be a power of two that divides both sides. 3 is none, 130 / 4 leaves a
    // rest, and 0 is refused outright.
    struct Case {
        int width, height, components, factor, ok;
    } cases[] = {{512, 512, 3, 2, 1}, {128, 96, 1, 1, 1}, {128, 96, 3, 4, 1}, {128, 96, 1, 3, 0},
                 {130, 96, 1, 4, 0}, {128, 96, 1, 0, 0}};
    for (const Case& c : cases) {
        const std::string jp2 = make("whole", c.width, c.height, c.components, {});
        const std::vector<U8> data = tessix_test::readBytes(jp2);
        S32 w = 0, h = 0;
        // The first call opens the data and reports the full size; the second decodes at the
        // factor and ends the handle, so each picture needs both, in this order.
        ASSERT_EQ(Jp2_DecodeImage(data.data(), (U32)data.size(), &w, &h), 1);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        // Factor 0 is one of the cases, and dividing by it here would end the test program.
        const int f = c.factor > 0 ? c.factor : 1;
        std::vector<U8> pixels((size_t)(c.width / f) * (c.height / f) * c.components, 0xA5);
        ASSERT_EQ(Jp2_GetImage(pixels.data(), c.factor), c.ok) << c.width << " factor " << c.factor;
        EXPECT_EQ(gLuraDecompHandle, nullptr) << "ended either way";
        if (!c.ok) continue;
        int reduce = 0;
        while ((1 << reduce) < c.factor) reduce++;
        const Pnm want = reference(jp2, c.components, reduce, nullptr);
        EXPECT_EQ(want.width, c.width / c.factor);
        EXPECT_EQ(want.pixels, pixels) << c.width << " factor " << c.factor;
    }
    // A codestream whose header claims 1 x 1 tiles: 12288 of them, more than a card's picture has.
    const std::string pgm = dir.file("many.pgm"), j2k = dir.file("many.j2k");
    ASSERT_TRUE(terrain_test::writePnm(pgm, Pnm{128, 96, 1, terrain_test::pattern(128, 96, 1, 2)}));
    ASSERT_TRUE(terrain_test::run({"/usr/bin/opj_compress", "-i", pgm, "-o", j2k}));
    std::vector<U8> many = tessix_test::readBytes(j2k);
    // A raw codestream starts with its two-byte start marker, followed by the size segment FF 51.
    // Checking it makes sure the offsets below hit the tile size.
    ASSERT_EQ(many[2], 0xFF);
    ASSERT_EQ(many[3], 0x51);
    // Both fields are four bytes, highest first, so their lowest bytes are 27 and 31, and setting
    // just those to 1 gives tiles of 1 x 1.
    for (int i = 24; i < 32; i++) many[i] = i == 27 || i == 31 ? 1 : 0;  // XTsiz, YTsiz
    S32 w, h;
    EXPECT_EQ(Jp2_DecodeImage(many.data(), (U32)many.size(), &w, &h), 0);
    many[27] = many[31] = 2;  // 3072 tiles of 2 x 2
    EXPECT_EQ(Jp2_DecodeImage(many.data(), (U32)many.size(), &w, &h), 1);
    // The result does not matter here: this call ends the handle that the accepted header left
    // open.
    Jp2_GetImage(nullptr, 1);
    const U8 junk[40] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    // First a correct JP2 signature box with only zeros behind it, then the zeros alone.
    EXPECT_EQ(Jp2_DecodeImage(junk, sizeof junk, &w, &h), 0);
    EXPECT_EQ(Jp2_DecodeImage(junk + 12, sizeof junk - 12, &w, &h), 0);
    EXPECT_EQ(gLuraDecompHandle, nullptr);
}

TEST_F(Jp2, RefusedOpensAndDecodes) {
    // Three resolutions allow two halvings, so a factor of 4 is the most this picture offers and 8
    // is refused below.
    const std::string jp2 = make("small", 64, 64, 3, {"-n", "3"});
    gIITLoadBufferSize = 100;
    EXPECT_EQ(LwMemOpen(jp2.c_str()), 0) << "larger than the load buffer";
    // The real size has to be back before the next open, or a refusal could come from the small
    // buffer instead of the missing file.
    gIITLoadBufferSize = (U32)load.size();
    EXPECT_EQ(LwMemOpen((jp2 + ".none").c_str()), 0);
    EXPECT_EQ(LwFileOpen((jp2 + ".none").c_str()), 0);
    const std::string text = dir.file("text.jp2");
    ASSERT_TRUE(tessix_test::writeFile(text, "not a picture at all"));
    EXPECT_EQ(LwFileOpen(text.c_str()), 0);
    EXPECT_EQ(gLwHandle, nullptr);
    // Closing with nothing open is allowed and returns 0.
    EXPECT_EQ(LwFileClose(), 0);

    std::vector<U8> pixels(64 * 64 * 3);
    ItlImage out = {pixels.data(), 64, 64, 3, (U32)pixels.size()};
    struct Case {
        const char* what;
        ItlRect r;
        int factor;
        U32 size;
    } cases[] = {{"factor 3", {0, 0, 8, 8}, 3, (U32)pixels.size()},
                 {"beyond the resolutions", {0, 0, 2, 2}, 8, (U32)pixels.size()},
                 {"region outside", {70, 0, 8, 8}, 1, (U32)pixels.size()},
                 {"empty region", {0, 0, 0, 8}, 1, (U32)pixels.size()},
                 {"image smaller than its size says", {0, 0, 8, 8}, 1, 100}};
    for (const Case& c : cases) {
        // A refused decode also closes the picture, so each case opens it anew.
        ASSERT_EQ(LwFileOpen(jp2.c_str()), 1);
        // In the last case 100 bytes are claimed for an image of 64 x 64 x 3 = 12288, while the
        // vector behind it keeps its full length.
        out.imageSize = c.size;
        EXPECT_EQ(LwDecompress(&out, &c.r, c.factor), 0) << c.what;
        EXPECT_EQ(gLwHandle, nullptr) << c.what;
        EXPECT_EQ(LwFileClose(), 0);
    }
}

}  // namespace
