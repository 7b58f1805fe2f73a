/*
 * Checks the JPEG decoding, header and encoding functions against cjpeg and djpeg run as outside
 * programs. The fixture writes a generated picture as PNM, lets cjpeg compress it, and lets djpeg
 * decode the same stream at the wanted reduction to give the expected pixels. A test fills a
 * JpegImageDesc with source and destination, calls a function and compares the bytes left in the
 * destination. Refusals are judged by the return value 0.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "picture_files.h"
#include "terrain/dam_jpeg.h"
#include "terrain/iit_jpeg.h"
#include "terrain/tpg_jpeg.h"

using terrain_test::Pnm;

namespace {

// Counts the directory entries as they come, with ".", ".." and the descriptor opendir holds
// itself, so the number means something only next to another call's.
int openFiles() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d)) n++;
        closedir(d);
    }
    return n;
}

// A picture made by cjpeg with the given switches, and what djpeg makes of it.
class Jpeg : public ::testing::Test {
protected:
    // The seed is fixed, so a size and component count give the same picture on each run. Failures
    // use EXPECT because gtest's ASSERT needs a void function; the path comes back even when cjpeg
    // failed.
    std::string make(const std::string& name, int width, int height, int components,
                     const std::vector<std::string>& switches) {
        Pnm p{width, height, components, terrain_test::pattern(width, height, components, 7)};
        const std::string pnm = dir.file(name + ".pnm"), jpg = dir.file(name + ".jpg");
        EXPECT_TRUE(terrain_test::writePnm(pnm, p));
        std::vector<std::string> argv = {"/usr/bin/cjpeg"};
        argv.insert(argv.end(), switches.begin(), switches.end());
        argv.insert(argv.end(), {"-outfile", jpg, pnm});
        EXPECT_TRUE(terrain_test::run(argv)) << name;
        return jpg;
    }
    // The comparisons are byte for byte and the DCT method affects rounding, so djpeg is told to
    // use the fast one. Its status 2 is accepted, since it writes a picture even for a stream cut
    // short.
    Pnm reference(const std::string& jpg, int denom) {
        const std::string out = jpg + "." + std::to_string(denom) + ".pnm";
        EXPECT_TRUE(terrain_test::run(
            {"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/" + std::to_string(denom), "-pnm", "-outfile", out, jpg},
            true));
        Pnm p;
        EXPECT_TRUE(terrain_test::readPnm(out, &p));
        return p;
    }
    tessix_test::TempDir dir;
};

TEST_F(Jpeg, DecodesAsDjpegAtEveryScale) {
    struct Kind {
        const char* name;
        int width, height, components;
        std::vector<std::string> switches;
        bool smoothed;  // block smoothing makes a difference (progressive)
    } kinds[] = {
        {"grey", 67, 45, 1, {"-grayscale"}, false},
        {"420", 97, 61, 3, {"-sample", "2x2"}, false},
        {"444", 64, 48, 3, {"-sample", "1x1"}, false},
        {"progressive", 80, 53, 3, {"-progressive"}, true},
        {"restarts", 72, 40, 3, {"-restart", "1", "-sample", "2x1"}, false},
    };
    for (const Kind& k : kinds) {
        const std::string jpg = make(k.name, k.width, k.height, k.components, k.switches);
        const std::vector<U8> data = tessix_test::readBytes(jpg);
        for (int denom : {1, 2, 4, 8}) {
            const Pnm want = reference(jpg, denom);
            ASSERT_EQ(want.components, k.components);
            // Full size at each scale, since the scaled memory and tiled functions refuse less
            // even when they write fewer bytes. For 97 x 61 at 1/2 djpeg rounds up to 49 x 31, so
            // 4557 of the 17751 bytes are compared.
            const size_t size = (size_t)k.width * k.height * k.components;
            std::vector<U8> out(size, 0xA5);
            auto desc = [&] {
                return JpegImageDesc{k.width, k.height, k.components, 0, data.data(), (S32)data.size(),
                                     out.data(), (S32)size, 0};
            };
            auto check = [&](const char* function) {
                EXPECT_TRUE(std::equal(want.pixels.begin(), want.pixels.end(), out.begin()))
                    << k.name << " 1/" << denom << " " << function;
                // Without the refill, a function that returned 1 but wrote nothing would pass on
                // the pixels of the one before.
                std::fill(out.begin(), out.end(), 0xA5);
            };
            JpegImageDesc d = desc();
            ASSERT_EQ(JpegMemDecompressScale(&d, 1, denom), 1) << k.name << denom;
            check("JpegMemDecompressScale");
            d = desc();
            ASSERT_EQ(JpegFileDecompressScale(jpg.c_str(), &d, 1, denom), 1);
            check("JpegFileDecompressScale");
            d = desc();
            // JpegDecompress takes no scale: it finds the reduction from the size asked for, so
            // the descriptor gets the reduced one.
            d.width = want.width;
            d.height = want.height;
            // Sizes must divide evenly here: 64 x 48 at 1/8 asks for 8 x 6, while 80 x 53 goes
            // through at 1/1 only because 53 is odd.
            if (k.width % denom == 0 && k.height % denom == 0) {
                ASSERT_EQ(JpegDecompress(&d), 1) << k.name << denom;
                check("JpegDecompress");
            }
            if (!k.smoothed) {
                d = desc();
                ASSERT_EQ(TJpegDecompressScale(&d, 1, denom), 1);
                check("TJpegDecompressScale");
            }
            if (denom == 1) {
                d = desc();
                ASSERT_EQ(JpegMemDecompress(&d), 1);
                check("JpegMemDecompress");
                d = desc();
                ASSERT_EQ(JpegFileDecompress(jpg.c_str(), &d), 1);
                check("JpegFileDecompress");
                if (!k.smoothed) {
                    d = desc();
                    ASSERT_EQ(TJpegDecompress(&d), 1);
                    check("TJpegDecompress");
                }
            }
        }
    }
}

TEST_F(Jpeg, HalfOfA256TileWrites128RowsOf384Bytes) {
    const std::string jpg = make("tile", 256, 256, 3, {});
    const std::vector<U8> data = tessix_test::readBytes(jpg);
    std::vector<U8> out(256 * 256 * 3, 0xA5);
    JpegImageDesc d = {256, 256, 3, 0, data.data(), (S32)data.size(), out.data(), (S32)out.size(), 0};
    ASSERT_EQ(TJpegDecompressScale(&d, 1, 2), 1);
    const Pnm want = reference(jpg, 2);
    // A row is 128 x 3 = 384 bytes and rows follow without a gap, so half a tile takes 49152 of
    // the 196608 bytes; the fill in the rest must survive.
    ASSERT_EQ(want.pixels.size(), 128u * 384);
    EXPECT_TRUE(std::equal(want.pixels.begin(), want.pixels.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 128 * 384, out.end(), [](U8 b) { return b == 0xA5; }));
}

// Every refusal gives 0 and leaves no file open.
TEST_F(Jpeg, MismatchesAndShortDestinationsAreRefused) {
    const std::string jpg = make("pic", 64, 40, 3, {});
    const std::vector<U8> data = tessix_test::readBytes(jpg);
    std::vector<U8> out(64 * 40 * 3);
    const JpegImageDesc good = {64, 40, 3, 0, data.data(), (S32)data.size(), out.data(), (S32)out.size(), 0};
    struct Case {
        const char* what;
        JpegImageDesc d;
        int (*call)(const std::string&, JpegImageDesc*);
    };
    auto file = [](const std::string& p, JpegImageDesc* d) { return JpegFileDecompress(p.c_str(), d); };
    auto fileHalf = [](const std::string& p, JpegImageDesc* d) { return JpegFileDecompressScale(p.c_str(), d, 1, 2); };
    auto mem = [](const std::string&, JpegImageDesc* d) { return JpegMemDecompress(d); };
    auto memHalf = [](const std::string&, JpegImageDesc* d) { return JpegMemDecompressScale(d, 1, 2); };
    auto dataset = [](const std::string&, JpegImageDesc* d) { return JpegDecompress(d); };
    auto tiled = [](const std::string&, JpegImageDesc* d) { return TJpegDecompress(d); };
    auto tiledHalf = [](const std::string&, JpegImageDesc* d) { return TJpegDecompressScale(d, 1, 2); };
    // Changes a copy of the good descriptor in one field, which makes that field the cause of the
    // refusal.
    auto with = [&](auto change) {
        JpegImageDesc d = good;
        change(d);
        return d;
    };
    // The full picture takes 7680 bytes and its half 1920. The scaled memory and tiled functions
    // are expected to refuse 7679 although they would write 1920, while the scaled file function
    // is given 1919, one byte below its output. For JpegDecompress, 64 to 40 is no reduction, and
    // a width of 32 means 1/2, which asks for a height of 20 and not 40.
    const Case cases[] = {
        {"file width differs", with([](JpegImageDesc& d) { d.width = 63; }), file},
        {"memory height differs", with([](JpegImageDesc& d) { d.height = 41; }), mem},
        {"components differ", with([](JpegImageDesc& d) { d.components = 1; }), fileHalf},
        {"destination short", with([](JpegImageDesc& d) { d.dstSize -= 1; }), memHalf},
        {"scaled output beyond the destination", with([](JpegImageDesc& d) { d.dstSize = 32 * 20 * 3 - 1; }),
         fileHalf},
        {"tiled destination below the stored size", with([](JpegImageDesc& d) { d.dstSize -= 1; }), tiledHalf},
        {"tiled width differs", with([](JpegImageDesc& d) { d.width = 32; }), tiled},
        {"dataset width not a reduction", with([](JpegImageDesc& d) { d.width = 40; }), dataset},
        {"dataset height not the width's reduction", with([](JpegImageDesc& d) { d.width = 32; }), dataset},
        {"no destination", with([](JpegImageDesc& d) { d.dst = nullptr; }), mem},
        {"scale 0", good, [](const std::string&, JpegImageDesc* d) { return JpegMemDecompressScale(d, 0, 2); }},
        {"missing file", good, [](const std::string& p, JpegImageDesc* d) {
             return JpegFileDecompress((p + ".none").c_str(), d);
         }},
    };
    const int before = openFiles();
    for (const Case& c : cases) {
        JpegImageDesc d = c.d;
        EXPECT_EQ(c.call(jpg, &d), 0) << c.what;
        EXPECT_EQ(gJpgFileStream, nullptr) << c.what;
        EXPECT_EQ(openFiles(), before) << c.what;
    }
    // The unchanged descriptor still decodes, so the refusals left nothing behind that blocks a
    // later call.
    JpegImageDesc d = good;
    EXPECT_EQ(file(jpg, &d), 1);
    EXPECT_EQ(openFiles(), before);
}

TEST_F(Jpeg, ATruncatedStreamEndsOnTheEndMarker) {
    const std::string jpg = make("cut", 96, 64, 3, {});
    std::vector<U8> data = tessix_test::readBytes(jpg);
    data.resize(data.size() / 2);
    // The cut stream replaces the file too, so djpeg decodes the same bytes as the memory
    // function. Running out of data counts as success, and the missing part has to be filled as
    // djpeg fills it.
    ASSERT_TRUE(tessix_test::writeBytes(jpg, data));
    std::vector<U8> out(96 * 64 * 3);
    JpegImageDesc d = {96, 64, 3, 0, data.data(), (S32)data.size(), out.data(), (S32)out.size(), 0};
    ASSERT_EQ(JpegMemDecompress(&d), 1);
    const Pnm want = reference(jpg, 1);
    EXPECT_EQ(want.pixels, out);

    // Drives the source callbacks directly. An empty source has nothing to give, so the fill
    // supplies the two bytes FF D9, the end-of-image marker, which lets a decoder finish.
    JpegMemSource source = {};
    jpeg_decompress_struct decoder = {};
    iit_jpeg_mem_src(&decoder, &source);
    EXPECT_TRUE(iit_mem_src_fill(&decoder));
    ASSERT_EQ(decoder.src->bytes_in_buffer, 2u);
    EXPECT_EQ(decoder.src->next_input_byte[0], 0xFF);
    EXPECT_EQ(decoder.src->next_input_byte[1], 0xD9);
    // bytes_in_buffer is unsigned, so taking 1000 from 2 would wrap to a huge count; the skip has
    // to stop at 0.
    iit_mem_src_skip(&decoder, 1000);
    EXPECT_EQ(decoder.src->bytes_in_buffer, 0u) << "a skip stops at the end of the data";
}

TEST_F(Jpeg, CorruptStreamsGiveZero) {
    const std::string jpg = make("bad", 48, 48, 3, {});
    std::vector<U8> data = tessix_test::readBytes(jpg);
    std::vector<U8> out(48 * 48 * 3);
    // No bytes at all, a start marker followed directly by the end marker, the start marker with
    // the 18-byte JFIF segment and no frame, and a whole stream with damaged headers.
    const std::vector<std::vector<U8>> streams = {
        {},
        {0xFF, 0xD8, 0xFF, 0xD9},
        std::vector<U8>(data.begin(), data.begin() + 20),
        [&] {
            std::vector<U8> v = data;
            // Starts at 2 to keep the start marker; the FF of the next marker becomes A5, and the
            // damage goes on through the first 200 bytes.
            for (size_t i = 2; i < 200 && i < v.size(); i += 7) v[i] ^= 0x5A;
            return v;
        }(),
    };
    for (const auto& s : streams) {
        JpegImageDesc d = {48, 48, 3, 0, s.data(), (S32)s.size(), out.data(), (S32)out.size(), 0};
        EXPECT_EQ(JpegMemDecompress(&d), 0) << s.size();
        EXPECT_EQ(TJpegDecompress(&d), 0) << s.size();
    }
}

TEST_F(Jpeg, HeaderInformation) {
    const std::string jpg = make("info", 50, 30, 1, {"-grayscale"});
    const std::vector<U8> data = tessix_test::readBytes(jpg);
    struct Case {
        const char* what;
        int (*call)(const std::string&, JpegImageDesc*);
    } cases[] = {
        {"JpegGetFileInfo", [](const std::string& p, JpegImageDesc* d) { return JpegGetFileInfo(p.c_str(), d); }},
        {"JpegMemGetInfo", [](const std::string&, JpegImageDesc* d) { return JpegMemGetInfo(d); }},
        {"JpegGetInfo", [](const std::string&, JpegImageDesc* d) { return JpegGetInfo(d); }},
        {"TJpegGetInfo", [](const std::string&, JpegImageDesc* d) { return TJpegGetInfo(d); }},
    };
    for (const Case& c : cases) {
        // Just the source is set: these functions read the header and fill in size and components
        // without a destination.
        JpegImageDesc d = {};
        d.src = data.data();
        d.srcLength = (S32)data.size();
        ASSERT_EQ(c.call(jpg, &d), 1) << c.what;
        EXPECT_EQ(d.width, 50) << c.what;
        EXPECT_EQ(d.height, 30) << c.what;
        EXPECT_EQ(d.components, 1) << c.what;
        const U8 junk[] = {1, 2, 3};
        d.src = junk;
        d.srcLength = 3;
        EXPECT_EQ(c.call(jpg + ".none", &d), 0) << c.what;
    }
    EXPECT_EQ(gJpgFileStream, nullptr);
}

TEST_F(Jpeg, Encoding) {
    struct Case {
        S32 width, height, components;
        S32 dstSize;
        int ok;
    } cases[] = {{40, 24, 3, 65536, 1}, {33, 17, 1, 65536, 1}, {40, 24, 0, 65536, 0}, {0, 24, 3, 65536, 0},
                 {40, 24, 2, 65536, 0}, {40, 24, 3, 200, 0}};
    for (const Case& c : cases) {
        for (int (*encode)(JpegImageDesc*) : {JpegCompress, TJpegCompress}) {
            // The pixels stay 40 x 24 x 3 = 2880 bytes for all cases; 33 x 17 x 1 needs 561 of
            // them. In the last case the settings are good and the 200-byte destination is too
            // short for the stream.
            const std::vector<U8> pixels = terrain_test::pattern(40, 24, 3, 3);
            std::vector<U8> out((size_t)c.dstSize);
            JpegImageDesc d = {c.width, c.height, c.components, 90, pixels.data(), (S32)pixels.size(),
                               out.data(),  c.dstSize, 0};
            ASSERT_EQ(encode(&d), c.ok) << c.width << "x" << c.height << "x" << c.components << " in " << c.dstSize;
            if (!c.ok) continue;
            ASSERT_GT(d.compressedSize, 0);
            out.resize((size_t)d.compressedSize);
            const std::string jpg = dir.file("encoded.jpg");
            ASSERT_TRUE(tessix_test::writeBytes(jpg, out));
            const Pnm back = reference(jpg, 1);
            EXPECT_EQ(back.width, c.width);
            EXPECT_EQ(back.height, c.height);
            EXPECT_EQ(back.components, c.components);
        }
    }
}

}  // namespace
