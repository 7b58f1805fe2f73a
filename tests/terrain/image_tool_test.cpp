// image_tool's decoder commands: the PNG it writes holds what djpeg and opj_decompress make of the
// same picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "picture_files.h"

using terrain_test::Pnm;

namespace {

// Two pictures (PNG, PGM, PPM) hold the same pixels, as python3-pil reads them.
bool samePixels(const std::string& a, const std::string& b) {
    // The mode is compared along with size and bytes, so a grey picture saved as RGB differs from
    // its grey reference. If PIL cannot open a file, Python ends with status 1 and the answer is
    // false as well.
    static const char* kCompare =
        "import sys\nfrom PIL import Image\na, b = Image.open(sys.argv[1]), Image.open(sys.argv[2])\n"
        "sys.exit(0 if a.size == b.size and a.mode == b.mode and a.tobytes() == b.tobytes() else 1)\n";
    std::string out;
    return tessix_test::runProgram({"/usr/bin/python3", "-c", kCompare, a, b}, "", &out) == 0;
}

TEST(ImageTool, DecodersWriteWhatTheOutsideDecodersMake) {
    tessix_test::TempDir dir;
    // The two decoders' switches need not look alike. A scale of 1/3 is held against djpeg's 1/2,
    // so the tool must come out at half size there. For rgb.jp2 the tool's region is left, top,
    // width, height in reduced pixels, while opj_decompress wants corners at full size: 5,6,20,18
    // at half size gives 5*2, 6*2, (5+20)*2, (6+18)*2 = 10,12,50,48.
    struct Case {
        const char* name;
        int components;
        std::vector<std::string> encode;  // after the input and output
        std::vector<std::string> tool;    // image_tool's switches
        std::vector<std::string> decode;  // the reference decoder's switches
    } cases[] = {
        {"grey.jpg", 1, {"-grayscale"}, {"--scale", "1/2"}, {"-scale", "1/2"}},
        {"rgb.jpg", 3, {}, {"--scale", "1/3"}, {"-scale", "1/2"}},
        {"rgb.jp2", 3, {"-t", "32,32"}, {"--reduce", "1", "--region", "5,6,20,18"}, {"-r", "1", "-d", "10,12,50,48"}},
        {"grey.jp2", 1, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const bool jpeg = std::string(c.name).find(".jpg") != std::string::npos;
        Pnm p{70, 52, c.components, terrain_test::pattern(70, 52, c.components, 5)};
        const std::string pnm = dir.file(std::string(c.name) + (c.components == 1 ? ".pgm" : ".ppm"));
        // The reference takes over .pgm or .ppm from the input, because opj_decompress picks its
        // output format by the extension.
        const std::string file = dir.file(c.name), png = file + ".png", ref = file + ".ref" + pnm.substr(pnm.size() - 4);
        ASSERT_TRUE(terrain_test::writePnm(pnm, p));
        std::vector<std::string> enc = jpeg ? std::vector<std::string>{"/usr/bin/cjpeg", "-outfile", file}
                                            : std::vector<std::string>{"/usr/bin/opj_compress", "-i", pnm, "-o", file};
        // The switches go in before the input name, since cjpeg and djpeg expect the file as their
        // last argument; the OpenJPEG tools name theirs with -i.
        enc.insert(enc.end(), c.encode.begin(), c.encode.end());
        if (jpeg) enc.push_back(pnm);
        ASSERT_TRUE(terrain_test::run(enc)) << c.name;
        // The comparison is exact to the byte, and the inverse transforms of libjpeg round
        // differently, so djpeg has to use the fast one to match the tool.
        std::vector<std::string> dec = jpeg ? std::vector<std::string>{"/usr/bin/djpeg", "-dct", "fast", "-pnm",
                                                                       "-outfile", ref}
                                            : std::vector<std::string>{"/usr/bin/opj_decompress", "-i", file, "-o", ref};
        dec.insert(dec.end(), c.decode.begin(), c.decode.end());
        if (jpeg) dec.push_back(file);
        ASSERT_TRUE(terrain_test::run(dec)) << c.name;
        std::vector<std::string> tool = {IMAGE_TOOL_BIN, jpeg ? "jpeg" : "jp2", file, png};
        tool.insert(tool.end(), c.tool.begin(), c.tool.end());
        ASSERT_TRUE(terrain_test::run(tool)) << c.name;
        EXPECT_TRUE(samePixels(png, ref)) << c.name;
    }
    std::string out;
    // These calls use files the loop left in the directory, so they must come after it. Status 2
    // stands for a picture of the wrong kind, 1 for wrong arguments.
    EXPECT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "jpeg", dir.file("rgb.jp2"), dir.file("x.png")}, "", &out), 2)
        << "a JPEG 2000 file is no JPEG";
    EXPECT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "jp2", dir.file("rgb.jpg"), dir.file("x.png")}, "", &out), 2);
    EXPECT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "rotate", dir.file("a"), dir.file("b")}, "", &out), 1)
        << "rotate needs an angle";
}

// A tiled file written from a PNG, listed, and read: at 1/2 through the 64-pixel cache, a second
// time in the same process from the cache (the empty tile is asked for again), at 1/4 whole (no
// cache of 32 pixels); a threshold outside 1 to 2 is refused.
TEST(ImageTool, TiledFilesWrittenListedAndRead) {
    tessix_test::TempDir dir;
    // With tiles of 128 this size gives partly filled edge tiles: 300 needs 3 across and 200 needs
    // 2 down, 6 in all.
    const Pnm picture{300, 200, 3, terrain_test::pattern(300, 200, 3, 8)};
    const std::string ppm = dir.file("in.ppm"), png = dir.file("in.png"), tpg = dir.file("p.tpg");
    ASSERT_TRUE(terrain_test::writePnm(ppm, picture));
    ASSERT_TRUE(terrain_test::run({"/usr/bin/python3", "-c", "import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).save(sys.argv[2])", ppm, png}));
    std::string out;
    // The key's four bytes are its size times its count, 2 * 2. Tile 1, written empty, is the one
    // listed below at 128 0 with no data.
    ASSERT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "tpg-write", png, tpg, "--tile", "128", "--builtin", "--key",
                                       "7:2:2:0a0b0c0d", "--empty", "1"},
                                      "", &out),
              0);
    ASSERT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "tpg-info", tpg}, "", &out), 0);
    EXPECT_NE(out.find("tag TPG100a0\ntile 128\nwidth 300\nheight 200\nacross 3\ndown 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("shared 0 10\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tile 1 0 at 128 0 size 128 x 128 data 0 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("key 7 size 2 count 2 value 0a0b0c0d\n"), std::string::npos) << out;
    // Shrinking 300 to 100 is a factor of 3, between the powers of two: the default threshold
    // reads at 1/2, a threshold of 2 at 1/4.
    const std::string reads = "read " + tpg + " " + dir.file("a.png") + " --src 0,0,300,200 --dst 100x66\n" + "read " +
                              tpg + " " + dir.file("b.png") + " --src 0,0,300,200 --dst 100x66 --threshold 2\n" +
                              "read " + tpg + " " + dir.file("c.png") + " --src 0,0,300,200 --dst 100x66 --threshold 3\n";
    ASSERT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "batch"}, reads, &out), 0);
    // A read that is carried out prints a code line and then its status; the refused third one
    // prints only its status, 1.
    EXPECT_EQ(out, "code 0 factor 2 hits 0 misses 6\n0\ncode 0 factor 4 hits 0 misses 0\n0\n1\n") << out;
    // A new process starts with no cached tiles, so the first read misses all 6 again. The second
    // finds 5, and the empty tile is its one miss.
    ASSERT_EQ(tessix_test::runProgram({IMAGE_TOOL_BIN, "batch"}, reads.substr(0, reads.find('\n') + 1) + reads.substr(0, reads.find('\n') + 1), &out), 0);
    EXPECT_EQ(out, "code 0 factor 2 hits 0 misses 6\n0\ncode 0 factor 2 hits 5 misses 1\n0\n") << out;
}

}  // namespace
