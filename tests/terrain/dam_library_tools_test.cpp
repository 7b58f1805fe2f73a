// terrain_gen's pictures, validity maps and texture links, and terrain_dump's commands through
// the library's interface, as a user runs them; the 3D chart task's sequence over a card's dataset.

#include <gtest/gtest.h>
#include <stdio.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "picture_files.h"

namespace {

using tessix_test::runProgram;

struct ToolRun {
    int status;
    std::string out;
};
ToolRun runTool(const std::vector<std::string>& argv) {
    ToolRun r;
    r.status = runProgram(argv, "", &r.out);
    return r;
}

U32 tileU32(const std::vector<U8>& b, size_t at) {
    return (U32)b[at] | (U32)b[at + 1] << 8 | (U32)b[at + 2] << 16 | (U32)b[at + 3] << 24;
}

class DamLibraryTools : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
    std::string index = dir.file("lake.DDS");
    void SetUp() override {
        ASSERT_EQ(runTool({TERRAIN_GEN_BIN, index, "--rgb", "2,64", "--hmap", "1,128", "--shading", "2,64",
                       "--validity", "--links", "2", "--photo-size", "32"})
                      .status,
                  0);
    }
};

// Pictures equal djpeg's and opj_decompress's decodes of the streams in the tile file.
TEST_F(DamLibraryTools, TexturesEqualTheOutsideDecoders) {
    const std::vector<U8> tile = tessix_test::readBytes(dir.file("T0001_0000.dam"));
    ASSERT_GT(tile.size(), 192u);
    auto stream = [&](size_t field, const std::string& name) {
        const U32 at = tileU32(tile, field), size = tileU32(tile, field + 4);
        const std::string path = dir.file(name);
        EXPECT_TRUE(tessix_test::writeBytes(path, std::vector<U8>(tile.begin() + at, tile.begin() + at + size)));
        return path;
    };
    const std::string rgb = stream(136, "rgb.jpg"), hmap = stream(156, "hmap.jp2"), shading = stream(180, "s.jpg");
    struct {
        std::string type, width;
        std::vector<std::string> reference;
    } cases[] = {
        {"0", "64", {"/usr/bin/djpeg", "-dct", "fast", "-pnm", rgb}},
        {"0", "32", {"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/2", "-pnm", rgb}},
        {"2", "16", {"/usr/bin/djpeg", "-dct", "fast", "-scale", "1/4", "-pnm", shading}},
        {"1", "32", {"/usr/bin/opj_decompress", "-i", hmap, "-r", "2", "-o", dir.file("ref.pgm")}},
    };
    for (const auto& c : cases) {
        ToolRun mine = runTool({TERRAIN_DUMP_BIN, index, "texture", "1", "--type", c.type, "--width", c.width});
        ASSERT_EQ(mine.status, 0) << c.type << " " << c.width;
        std::string ref;
        if (c.reference[0] == "/usr/bin/djpeg") {
            ASSERT_EQ(runProgram(c.reference, "", &ref), 0);
        } else {
            ASSERT_TRUE(terrain_test::run(c.reference));
            ref = tessix_test::readFile(dir.file("ref.pgm"));
            // opj_decompress names itself in a comment line of the header.
            const size_t comment = ref.find("\n#");
            if (comment != std::string::npos) ref.erase(comment + 1, ref.find('\n', comment + 1) - comment);
        }
        EXPECT_EQ(mine.out, ref) << c.type << " " << c.width;
    }
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "texture", "1", "--type", "1", "--width", "48"}).status, 1);
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "texture", "1", "--type", "5", "--width", "48"}).status, 2);
}

TEST_F(DamLibraryTools, ValidityLinksProfilesAndHeights) {
    // The map as a north-up PNG, its white cells counted by PIL.
    const std::string png = dir.file("valid.png");
    ToolRun v = runTool({TERRAIN_DUMP_BIN, index, "validity", "2"});
    ASSERT_EQ(v.status, 0);
    ASSERT_TRUE(tessix_test::writeFile(png, v.out));
    ToolRun count = runTool({"/usr/bin/python3", "-c",
                         "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                         "print(im.size[0], im.size[1], sum(1 for p in im.getdata() if p == 255), im.getpixel((3, 15)), "
                         "im.getpixel((4, 15)))",
                         png});
    ASSERT_EQ(count.status, 0) << count.out;
    int valid = 0;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) valid += (x + y) % 3 != 0 || x == y;
    // Cell (3, 0) lies on a multiple of 3 (invalid), (4, 0) not; row 0 is the picture's bottom.
    EXPECT_EQ(count.out, "16 16 " + std::to_string(valid) + " 0 255\n");

    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "link", "0", "--res", "1"}).out, "PHOTO_0000000000 4 4 24 24\n");
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "link", "1", "--res", "2"}).out, "HIRES_1 8 8 48 48\n");
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "link", "0", "--res", "2"}).out, "none\n");

    ToolRun p = runTool({TERRAIN_DUMP_BIN, index, "profile", "0,5", "10,5", "--n", "6"});
    ASSERT_EQ(p.status, 0);
    std::istringstream lines(p.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "x,y,height");
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1].substr(0, 4), "2,5,");
    // The same point's height as zvalue reports it, at exaggeration 1.
    ToolRun z = runTool({TERRAIN_DUMP_BIN, index, "zvalue", "2", "5"});
    ASSERT_EQ(z.status, 0);
    EXPECT_EQ(z.out, "result,tile,z,water\n1,0," + rows[1].substr(4) + "," + z.out.substr(z.out.rfind(',') + 1));
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "zvalue", "2", "5", "--mode", "2"}).out, "result,tile,z,water\n-1,-1,2147483647,0\n");
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "profile", "--n", "6"}).status, 2);
}

// The task's sequence over a dataset as it lies on a card: tile files in "3D/", photos in
// "TopDown/"; every tile in view gets its photo (resolution 2 for the odd tiles), a shading and a
// height map, and the mosaic holds all four.
TEST(DamLibraryScenario, TaskSequenceOverACardDataset) {
    tessix_test::TempDir dir;
    const std::string index = dir.file("CARD.DDS"), mosaic = dir.file("mosaic.png");
    ASSERT_EQ(runTool({TERRAIN_GEN_BIN, index, "--hmap", "2,64", "--shading", "2,64", "--data-folder", "3D/", "--links",
                   "2", "--photo-size", "32"})
                  .status,
              0);
    ToolRun s = runTool({TERRAIN_DUMP_BIN, index, "scenario", mosaic});
    ASSERT_EQ(s.status, 0) << s.out;
    EXPECT_NE(s.out.find("dataset 4 tiles, data path " + dir.path() + "/3D/"), std::string::npos) << s.out;
    for (const char* line : {"tile 0 link PHOTO_0000000000 photo 1 shading 1 hmap 1",
                             "tile 1 link HIRES_1 photo 1 shading 1 hmap 1",
                             "tile 3 link HIRES_3 photo 1 shading 1 hmap 1", "mosaic 128 x 128, 4 tiles"})
        EXPECT_NE(s.out.find(line), std::string::npos) << line << "\n" << s.out;
    // Each tile's square, north up, shows its photo: the writer's colour picture of the tile. The same
    // dataset written plainly gives that picture as texture 0; other tiles' pictures differ by 18 or more.
    const std::string plain = dir.file("PLAIN.DDS");
    ASSERT_EQ(runTool({TERRAIN_GEN_BIN, plain, "--rgb", "2,64"}).status, 0);
    std::vector<std::string> compare = {"/usr/bin/python3", "-c",
                                        "import sys\nimport numpy as np\nfrom PIL import Image\n"
                                        "m = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
                                        "print(m.shape[1], m.shape[0])\n"
                                        "for t, path in enumerate(sys.argv[2:]):\n"
                                        "    c, r = t % 2, 1 - t // 2\n"
                                        "    q = m[r * 64:r * 64 + 64, c * 64:c * 64 + 64]\n"
                                        "    ref = np.asarray(Image.open(path)).astype(int)\n"
                                        "    print(t, int(q.max()), int(np.abs(q - ref).mean() < 10))\n",
                                        mosaic};
    for (int t = 0; t < 4; t++) {
        ToolRun picture = runTool({TERRAIN_DUMP_BIN, plain, "texture", std::to_string(t), "--type", "0", "--width", "64"});
        ASSERT_EQ(picture.status, 0);
        compare.push_back(dir.file("rgb" + std::to_string(t) + ".ppm"));
        ASSERT_TRUE(tessix_test::writeFile(compare.back(), picture.out));
    }
    ToolRun quarters = runTool(compare);
    ASSERT_EQ(quarters.status, 0) << quarters.out;
    std::istringstream lines(quarters.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "128 128");
    for (int t = 0; t < 4 && std::getline(lines, line); t++) {
        int tile, brightest, close;
        ASSERT_EQ(sscanf(line.c_str(), "%d %d %d", &tile, &brightest, &close), 3) << line;
        EXPECT_GT(brightest, 0) << "tile " << t << " black";
        EXPECT_EQ(close, 1) << "tile " << t << " is not its photo";
    }
    // Without its photos the tiles show their shading; without the link file the dataset is refused.
    ASSERT_EQ(runTool({"/bin/rm", "-r", dir.file("TopDown")}).status, 0);
    s = runTool({TERRAIN_DUMP_BIN, index, "scenario", mosaic});
    ASSERT_EQ(s.status, 0);
    EXPECT_NE(s.out.find("tile 2 link PHOTO_0000000002 photo 0 shading 1 hmap 1"), std::string::npos) << s.out;
    ASSERT_EQ(runTool({"/bin/rm", dir.file("CARD.D2T")}).status, 0);
    EXPECT_EQ(runTool({TERRAIN_DUMP_BIN, index, "scenario", mosaic}).status, 1);
}

}  // namespace
