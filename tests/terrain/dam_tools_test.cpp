// terrain_gen and terrain_dump as a user runs them, against the independent decoder in Python.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"

namespace {

using tessix_test::runProgram;

struct Outcome {
    int status;
    std::string out;
};
Outcome run(const std::vector<std::string>& argv) {
    Outcome r;
    r.status = runProgram(argv, "", &r.out);
    return r;
}

TEST(DamTools, DumpAgreesWithThePythonDecoder) {
    const std::vector<std::vector<std::string>> configs = {
        {},
        {"--super", "3", "--tiles", "3", "2", "--seed", "4"},
        {"--blocks", "fixed", "--block-size", "128", "--k", "5", "--tiles", "2", "1"},
        {"--blocks", "zlib", "--k", "6", "--tiles", "1", "1", "--seed", "11", "--block-size", "2048"},
        {"--no-normals", "--no-water", "--no-prune", "--k", "4", "--blocks", "zlib", "--super", "2"},
    };
    for (const auto& config : configs) {
        tessix_test::TempDir dir;
        std::string index = dir.file("lake.DDS"), heights = dir.file("heights.f32");
        std::vector<std::string> gen = {TERRAIN_GEN_BIN, index, "--heights", heights};
        gen.insert(gen.end(), config.begin(), config.end());
        Outcome g = run(gen);
        ASSERT_EQ(g.status, 0) << g.out;
        Outcome check = run({"/usr/bin/python3", DAM_DECODE_PY, "check", index, heights});
        EXPECT_EQ(check.status, 0) << check.out;
        EXPECT_NE(check.out.find(", 0 vertices differ"), std::string::npos) << check.out;
        // The last tile (of the last pack), both trees, and the second tree alone.
        Outcome info = run({TERRAIN_DUMP_BIN, index, "info"});
        ASSERT_EQ(info.status, 0);
        int tiles = 0;
        std::istringstream lines(info.out);
        for (std::string line; std::getline(lines, line);) tiles += line.rfind("tile ", 0) == 0;
        ASSERT_GT(tiles, 0);
        std::string last = std::to_string(tiles - 1);
        for (std::vector<std::string> tree : {std::vector<std::string>{}, {"--tree", "1"}}) {
            std::vector<std::string> mineArgs = {TERRAIN_DUMP_BIN, index, "nodes", last};
            std::vector<std::string> refArgs = {"/usr/bin/python3", DAM_DECODE_PY, "nodes", index, last};
            mineArgs.insert(mineArgs.end(), tree.begin(), tree.end());
            refArgs.insert(refArgs.end(), tree.begin(), tree.end());
            Outcome mine = run(mineArgs);
            Outcome ref = run(refArgs);
            ASSERT_EQ(mine.status, 0);
            ASSERT_EQ(ref.status, 0);
            EXPECT_GT(mine.out.size(), 20u);
            EXPECT_EQ(mine.out, ref.out) << "tile " << last << " " << tree.size();
            if (&config != &configs[0]) break;
        }
    }
}

// Heights at random points: the plane of the finest triangle that holds the point, as the decoder
// finds it with numpy, within an eighth (the library evaluates it in single precision).
TEST(DamTools, HeightsAgreeWithThePythonDecoder) {
    for (const std::vector<std::string>& config : {std::vector<std::string>{"--k", "5", "--tiles", "2", "1"},
                                                   {"--k", "4", "--no-prune", "--super", "2", "--blocks", "zlib"}}) {
        tessix_test::TempDir dir;
        std::string index = dir.file("lake.DDS");
        std::vector<std::string> gen = {TERRAIN_GEN_BIN, index};
        gen.insert(gen.end(), config.begin(), config.end());
        ASSERT_EQ(run(gen).status, 0);
        Outcome ref = run({"/usr/bin/python3", DAM_DECODE_PY, "heights", index, "1", "24", "5"});
        ASSERT_EQ(ref.status, 0) << ref.out;
        std::istringstream lines(ref.out);
        int points = 0;
        for (std::string x, y; lines >> x >> y;) {
            double low, high;
            lines >> low >> high;
            Outcome mine = run({TERRAIN_DUMP_BIN, index, "height", x, y});
            ASSERT_EQ(mine.status, 0);
            size_t at = mine.out.find(" height ");
            ASSERT_NE(at, std::string::npos) << x << " " << y << ": " << mine.out;
            double h = std::stod(mine.out.substr(at + 8)) * 8;
            EXPECT_GE(h, low - 1) << x << " " << y;
            EXPECT_LE(h, high + 1) << x << " " << y;
            points++;
        }
        EXPECT_EQ(points, 24);
    }
}

TEST(DamTools, SearchesLoadsAndBlocks) {
    tessix_test::TempDir dir;
    std::string index = dir.file("lake.DDS");
    ASSERT_EQ(run({TERRAIN_GEN_BIN, index, "--k", "2", "--tiles", "3", "2", "--super", "2"}).status, 0);
    struct {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"tile-at", "8", "1"}, 0, "0\n"},
        {{"tile-at", "500008.5", "6000001", "--world"}, 0, "1\n"},
        {{"tile-at", "99", "1"}, 0, "-1\n"},
        {{"tiles-in", "8", "0", "16", "8", "--mode", "1"}, 0, "1 1\n"},
        {{"tiles-in", "500000", "6000000", "500024", "6000008", "--mode", "0"}, 0, "3 0 1 2\n"},
        {{"tiles-in", "0", "0", "1", "1", "--mode", "3"}, 0, "-1\n"},
        // From 40 units above the middle, looking down and up; too far for 30 units.
        {{"frustum", "--camera", "12,8,40", "--dir", "0,0,-1"}, 0, "6 0 1 2 3 4 5\n"},
        {{"frustum", "--camera", "12,8,40", "--dir", "0,0,1"}, 0, "0\n"},
        {{"frustum", "--camera", "12,8,40", "--dir", "0,0,-1", "--distance", "30"}, 0, "0\n"},
        {{"frustum", "--camera", "12,8", "--dir", "0,0,-1"}, 2, ""},
        {{"frustum", "--dir", "0,0,-1"}, 2, ""},
        // A vertex of tile 0 is a corner of its face; the far corner of tile 0 lies in tree 1.
        {{"height", "2", "2"}, 0, "tile 0 tree 0 height -19.375 water 19.125 normal 0.021379 0.132872 0.990903 face 1 2 "
                                 "-19.625 0 2 -19.875 1 1 -19.375\n"},
        {{"height", "8", "8"}, 0, "tile 0 tree 1 height -17.625 water 15.375 normal 0.278203 0.228315 0.932993 face 4 3 "
                                 "-17.875 4 4 -17.625 3 3 -18.25\n"},
        {{"height", "99", "1"}, 0, "none\n"},
        {{"height", "1"}, 2, ""},
        {{"load", "9"}, 1, ""},
        {{"nodes", "0", "--tree", "2"}, 2, ""},
        {{"bogus"}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {TERRAIN_DUMP_BIN, index};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Outcome r = run(argv);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        if (c.status == 0) EXPECT_EQ(r.out, c.out) << c.args[0];
    }
    Outcome load = run({TERRAIN_DUMP_BIN, index, "load", "3"});
    ASSERT_EQ(load.status, 0);
    EXPECT_NE(load.out.find("grid 5 levels 4 normals 1 spacing 16\n"), std::string::npos) << load.out;
    EXPECT_NE(load.out.find("water -2 -10 -26"), std::string::npos) << load.out;
    Outcome blocks = run({TERRAIN_DUMP_BIN, index, "blocks", "3", "--stage", "0"});
    ASSERT_EQ(blocks.status, 0);
    EXPECT_EQ(blocks.out.rfind("stage 0: 1, loaded stages 0\n", 0), 0u) << blocks.out;
    EXPECT_EQ(run({TERRAIN_DUMP_BIN, dir.file("none.DDS"), "info"}).status, 1);
}

}  // namespace
