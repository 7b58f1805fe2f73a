// terrain_gen and terrain_dump as a user runs them, against the independent decoder in Python.

#include <gtest/gtest.h>
#include <stdio.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

using tessix_test::runProgram;

// The cases below show three statuses: 0 for success, 1 when a file or tile is not there, 2 for
// arguments that make no valid command.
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
    // The empty list runs the generator on its defaults; the others vary block storage, grid size,
    // packing, normals, water and pruning.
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
        // The generator also writes its heights to a separate file, so the decoder can compare
        // what it reads from the tiles with what went into them.
        std::vector<std::string> gen = {TERRAIN_GEN_BIN, index, "--heights", heights};
        gen.insert(gen.end(), config.begin(), config.end());
        Outcome g = run(gen);
        ASSERT_EQ(g.status, 0) << g.out;
        Outcome check = run({"/usr/bin/python3", DAM_DECODE_PY, "check", index, heights});
        EXPECT_EQ(check.status, 0) << check.out;
        // The comma and blank are part of the search: without them \"10 vertices differ\" would
        // contain the wanted text as well.
        EXPECT_NE(check.out.find(", 0 vertices differ"), std::string::npos) << check.out;
        // The last tile (of the last pack), both trees, and the second tree alone.
        Outcome info = run({TERRAIN_DUMP_BIN, index, "info"});
        ASSERT_EQ(info.status, 0);
        int tiles = 0;
        std::istringstream lines(info.out);
        // rfind with position 0 can match only at the start of the line, so this counts the lines
        // that begin with \"tile \".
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
            // Two empty or nearly empty outputs would be equal too, so some real content is
            // required first.
            EXPECT_GT(mine.out.size(), 20u);
            EXPECT_EQ(mine.out, ref.out) << "tile " << last << " " << tree.size();
            // Only the first configuration goes on to the second tree. The test compares
            // addresses, which works because config is a reference into configs; a copy would
            // never match.
            if (&config != &configs[0]) break;
        }
    }
}

// Heights at random points: the plane of the finest triangle that holds the point, as the decoder
// finds it with numpy, within an eighth (the library evaluates it in single precision).
TEST(DamTools, HeightsAgreeWithThePythonDecoder) {
    for (const std::vector<std::string>& config :
         {std::vector<std::string>{"--k", "5", "--tiles", "2", "1"},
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
        // Each line holds x, y and the lowest and highest height allowed. The coordinates stay
        // text, so both programs get the same digits with no rounding in between.
        for (std::string x, y; lines >> x >> y;) {
            double low, high;
            lines >> low >> high;
            Outcome mine = run({TERRAIN_DUMP_BIN, index, "height", x, y});
            ASSERT_EQ(mine.status, 0);
            size_t at = mine.out.find(" height ");
            ASSERT_NE(at, std::string::npos) << x << " " << y << ": " << mine.out;
            // \" height \" is 8 characters long, and the factor 8 turns units into the eighths of
            // the decoder's bounds: -19.375 becomes -155. The slack of 1 below is therefore one
            // eighth.
            double h = std::stod(mine.out.substr(at + 8)) * 8;
            EXPECT_GE(h, low - 1) << x << " " << y;
            EXPECT_LE(h, high + 1) << x << " " << y;
            points++;
        }
        // The loop just stops at a line it cannot parse, so the count proves that all 24 requested
        // points were compared.
        EXPECT_EQ(points, 24);
    }
}

// Meshes of terrain_dump mesh, checked by the decoder with numpy: they cover the tile's square
// exactly once, counter-clockwise, and at tolerance 0 and exaggeration 1 every vertex carries the
// generator's height.
TEST(DamTools, MeshesCoverTheTileOnce) {
    // The first entry of mesh is the tile's index and is used again for the decoder. heights is
    // set only where the error is 0 and the exaggeration 1, since otherwise vertices may be left
    // out or scaled and the generator's heights no longer apply.
    struct {
        std::vector<std::string> gen;
        std::vector<std::string> mesh;
        bool heights;
    } cases[] = {
        {{}, {"3", "--camera", "10,10,30", "--dir", "0,0,-1", "--error", "0", "--exaggeration", "1"}, true},
        {{},
         {"0", "--camera", "10,10,30", "--dir", "0,0,-1", "--error", "0", "--exaggeration", "1", "--strip"},
         true},
        {{"--k", "5", "--no-prune", "--tiles", "1", "1"},
         {"0", "--camera", "0,0,5", "--dir", "1,1,0", "--error", "0", "--exaggeration", "1", "--fix"},
         true},
        {{"--k", "5", "--blocks", "zlib", "--block-size", "256"},
         {"0", "--camera", "-20,-5,12", "--dir", "1,0.5,-0.3", "--error", "2", "--strip"},
         false},
        {{"--k", "5", "--no-prune", "--super", "2", "--tiles", "2", "1"},
         {"1", "--camera", "90,70,15", "--dir", "-1,-1,-0.5", "--error", "1", "--fix"},
         false},
        {{"--k", "6", "--tiles", "1", "1"},
         {"0", "--camera", "64,64,100", "--dir", "0,0,-1", "--error", "0.5", "--strip", "--fix"},
         false},
        {{"--k", "6", "--tiles", "1", "1", "--seed", "3"},
         {"0", "--camera", "20,30,8", "--dir", "1,0.2,-0.4", "--fov", "30,20,800", "--error", "0.25"},
         false},
    };
    for (const auto& c : cases) {
        tessix_test::TempDir dir;
        std::string index = dir.file("lake.DDS"), heights = dir.file("heights.f32"),
                    obj = dir.file("mesh.obj");
        std::vector<std::string> gen = {TERRAIN_GEN_BIN, index, "--heights", heights};
        gen.insert(gen.end(), c.gen.begin(), c.gen.end());
        ASSERT_EQ(run(gen).status, 0);
        std::vector<std::string> mesh = {TERRAIN_DUMP_BIN, index, "mesh"};
        mesh.insert(mesh.end(), c.mesh.begin(), c.mesh.end());
        Outcome m = run(mesh);
        ASSERT_EQ(m.status, 0) << c.mesh[2];
        // The program prints the mesh to its output, and the decoder wants a file.
        ASSERT_TRUE(tessix_test::writeFile(obj, m.out));
        int vertices = 0, triangles = 0, indices = 0;
        ASSERT_EQ(
            sscanf(m.out.c_str(), "# vertices %d triangles %d indices %d", &vertices, &triangles, &indices),
            3);
        EXPECT_GT(triangles, 1);
        bool strip = std::find(c.mesh.begin(), c.mesh.end(), "--strip") != c.mesh.end();
        // With --strip the header reports three indices per triangle and the vertices are shared,
        // so there must be fewer than three per triangle. Without it no indices are reported.
        EXPECT_EQ(indices, strip ? 3 * triangles : 0);
        if (strip) {
            EXPECT_LT(vertices, 3 * triangles);
        }
        std::vector<std::string> check = {"/usr/bin/python3", DAM_DECODE_PY, "mesh", index, c.mesh[0], obj};
        if (c.heights) check.push_back(heights);
        Outcome ref = run(check);
        EXPECT_EQ(ref.status, 0) << c.mesh[2] << ": " << ref.out;
        // The decoder prints the number of triangles it found in the mesh, which must equal the
        // number the header claims.
        EXPECT_EQ(ref.out, std::to_string(triangles) + " triangles\n");
    }
}

// The visible tiles include every tile that a float frustum with exact angles finds well inside,
// and none that it finds well outside.
TEST(DamTools, FrustumAgreesWithFloats) {
    tessix_test::TempDir dir;
    std::string index = dir.file("lake.DDS");
    // With k = 2 a tile is 8 units wide, so 12 × 10 tiles cover 96 × 80 units and a camera at
    // 48,40 stands over the middle. The other views look in from corners, edges and the outside.
    ASSERT_EQ(run({TERRAIN_GEN_BIN, index, "--k", "2", "--tiles", "12", "10", "--super", "4"}).status, 0);
    // The terrain lies some 160 units down with the camera's default exaggeration of 8.
    const char* views[][3] = {
        {"48,40,-120", "0,0,-1", "90,60,800"},        {"0,0,-100", "1,1,-1", "90,60,800"},
        {"100,80,-140", "-1,-0.5,-0.3", "60,40,640"}, {"30,70,-60", "0.3,-1,-1", "120,90,800"},
        {"-40,40,-150", "1,0,0", "40,40,800"},        {"48,40,-130", "0,0,-1", "160,160,800"},
        {"20,20,-140", "1,0.3,-0.2", "100,60,800"},   {"48,40,-150", "0,0,-1", "40,40,800"},
        {"60,20,-135", "0.2,0.1,-1", "70,50,800"},
    };
    // These count the comparisons of each kind, since a decoder that listed no tiles would
    // otherwise let the test pass.
    size_t inside = 0, outside = 0;
    for (const auto& v : views) {
        Outcome mine =
            run({TERRAIN_DUMP_BIN, index, "frustum", "--camera", v[0], "--dir", v[1], "--fov", v[2]});
        ASSERT_EQ(mine.status, 0);
        std::string fov = v[2];
        // Drops the third number, so \"90,60,800\" reaches the decoder as \"90,60\".
        fov.erase(fov.rfind(','));
        Outcome ref = run({"/usr/bin/python3", DAM_DECODE_PY, "frustum", index, v[0], v[1], fov});
        ASSERT_EQ(ref.status, 0) << ref.out;
        std::istringstream m(mine.out);
        // The output is a count followed by the tile numbers. A set as large as the count also
        // shows that no tile was listed twice.
        int n;
        m >> n;
        std::set<int> seen;
        for (int t; m >> t;) seen.insert(t);
        EXPECT_EQ((int)seen.size(), n);
        std::istringstream lines(ref.out);
        // Each line is a word and the tiles it applies to; a word other than \"inside\" counts as
        // outside. Tiles near the border of the view appear in neither list and are not judged.
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            for (int t; words >> t;) {
                if (kind == "inside") {
                    EXPECT_TRUE(seen.count(t)) << v[0] << " misses " << t;
                    inside++;
                } else {
                    EXPECT_FALSE(seen.count(t)) << v[0] << " sees " << t;
                    outside++;
                }
            }
        }
    }
    // Both kinds were met, often.
    EXPECT_GT(inside, 100u);
    EXPECT_GT(outside, 100u);
}

TEST(DamTools, SearchesLoadsAndBlocks) {
    tessix_test::TempDir dir;
    std::string index = dir.file("lake.DDS");
    // Six tiles of 8 units, numbered row by row, with tile 0 at world position 500000, 6000000. So
    // x = 500008.5 lies half a unit into tile 1, while x = 8 on the shared edge is found in tile
    // 0.
    ASSERT_EQ(run({TERRAIN_GEN_BIN, index, "--k", "2", "--tiles", "3", "2", "--super", "2"}).status, 0);
    // Tile lists print their count first, and -1 stands for no tile or an unknown mode. Tile 9
    // does not exist, as the numbers end at 5, and gives status 1. In the mesh case 65535 / 65536
    // = 0.99998474 is the far edge, flipped to 0.00001526 for v, and a height of -20 becomes -160.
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
        {{"height", "2", "2"},
         0,
         "tile 0 tree 0 height -19.375 water 19.125 normal 0.021379 0.132872 0.990903 face 1 2 "
         "-19.625 0 2 -19.875 1 1 -19.375\n"},
        {{"height", "8", "8"},
         0,
         "tile 0 tree 1 height -17.625 water 15.375 normal 0.278203 0.228315 0.932993 face 4 3 "
         "-17.875 4 4 -17.625 3 3 -18.25\n"},
        {{"height", "99", "1"}, 0, "none\n"},
        {{"height", "1"}, 2, ""},
        {{"load", "9"}, 1, ""},
        {{"nodes", "0", "--tree", "2"}, 2, ""},
        {{"mesh", "0", "--camera", "12,8,40"}, 2, ""},
        {{"mesh", "0", "--camera", "12,8,40", "--dir", "0,0,-1", "--error"}, 2, ""},
        {{"mesh", "9", "--camera", "12,8,40", "--dir", "0,0,-1"}, 1, ""},
        // Capacity 4: one triangle, here the root of tree 0, heights exaggerated 8 times; 16.16 u at the
        // far edge held to 65535, v flipped.
        {{"mesh", "0", "--camera", "12,8,40", "--dir", "0,0,-1", "--capacity", "4", "--fix"},
         0,
         "# vertices 3 triangles 1 indices 0\nv 0.000 0.000 -160.000\nvt 0.00000000 1.00000000\n"
         "v 8.000 0.000 -138.000\nvt 0.99998474 1.00000000\nv 0.000 8.000 -162.000\nvt 0.00000000 "
         "0.00001526\n"
         "f 1/1 2/2 3/3\n"},
        {{"bogus"}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {TERRAIN_DUMP_BIN, index};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        Outcome r = run(argv);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        // Output is compared only after success, so the empty strings of the failing cases demand
        // nothing of the text they print.
        if (c.status == 0) {
            EXPECT_EQ(r.out, c.out) << c.args[0];
        }
    }
    Outcome load = run({TERRAIN_DUMP_BIN, index, "load", "3"});
    ASSERT_EQ(load.status, 0);
    // k = 2 gives 2 × 2 + 1 = 5 grid points a side. The spacing of 16 is in eighths, so a cell is
    // 2 units wide and the tile 4 × 2 = 8.
    EXPECT_NE(load.out.find("grid 5 levels 4 normals 1 spacing 16\n"), std::string::npos) << load.out;
    EXPECT_NE(load.out.find("water -2 -10 -26"), std::string::npos) << load.out;
    Outcome blocks = run({TERRAIN_DUMP_BIN, index, "blocks", "3", "--stage", "0"});
    ASSERT_EQ(blocks.status, 0);
    // Position 0 ties the match to the start of the output, so the stage line has to come first.
    EXPECT_EQ(blocks.out.rfind("stage 0: 1, loaded stages 0\n", 0), 0u) << blocks.out;
    // An index file that does not exist gives status 1, like a missing tile, and not the 2 of a
    // wrong command.
    EXPECT_EQ(run({TERRAIN_DUMP_BIN, dir.file("none.DDS"), "info"}).status, 1);
}

}  // namespace
