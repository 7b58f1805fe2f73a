// lakecard_gen writes cards and BMPs from the card layouts alone; lakecard shows what the library
// reads of them, and the library's BMP reader sees the pixels python3-pil sees.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/lake_cards.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "lakechart/cl_bitmap.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/qmk_colors.h"
#include "lakechart/qmk_coords.h"
#include "lakechart/qmk_setup.h"
#include "lakechart/qmk_tiles.h"

using tessix_test::runProgram;
using tessix_test::TempDir;

namespace {

// SetUp looks for this same path, so a test that isn't skipped runs the interpreter that was
// found.
const char* const kPython = "/usr/bin/python3";

std::string generator() {
    return std::string(TESSIX_SOURCE_DIR) + "/tools/lakecard_gen/lakecard_gen.py";
}

// Only the status comes back. The generator's own output is dropped, so to see why a card could
// not be written, run it by hand with the same arguments.
int gen(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {kPython, generator()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    return runProgram(argv, "", &out);
}

// The input text goes to the tool's standard input, which the utm command reads when no position
// is among its arguments. The tool is a separate process, so nothing it loads changes the library
// globals of this test program.
int lakecard(const std::vector<std::string>& args, std::string* out, const std::string& input = "") {
    std::vector<std::string> argv = {LAKECARD_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv, input, out);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Skips on a missing interpreter only; the label placement test, which also needs pyproj, checks
// for that itself. The directory is new for each test, so names such as Tkmark can be used again.
class LakeCardTools : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override {
        if (!tessix_test::haveProgram(kPython)) GTEST_SKIP() << "python3 is not installed";
    }
};

// Options on the generator's side are matched by lines on the reader's side: "--max-subfile F" by
// "A to F", hemisphere 0 by "southern", the three parameters by their own lines. An option changed
// here needs its line below changed too.
TEST_F(LakeCardTools, InfoShowsWhatTheLibraryReads) {
    ASSERT_EQ(gen({"card",
                   dir.file("Tkmark"),
                   "--zone",
                   "33",
                   "--name",
                   "Lake Vorne",
                   "--prefix",
                   "VN",
                   "--max-subfile",
                   "F",
                   "--setup-bytes",
                   "29",
                   "--hemisphere",
                   "0",
                   "--metric",
                   "2",
                   "--param",
                   "CITYTS=16",
                   "--param",
                   "HDC=255 0 0",
                   "--param",
                   "READBUF=0",
                   "--symbols",
                   "symlst",
                   "--symbol-range",
                   "-3",
                   "4",
                   "--no-a-file",
                   "2"}),
              0);
    std::string out;
    ASSERT_EQ(lakecard({"info", dir.path()}, &out), 0) << "a card holding Tkmark/";
    // Lines are looked for one by one as parts of the output, so their order is free but the
    // spacing inside them is not. The symbol count includes both ends of the range: 4 - (-3) + 1 =
    // 8.
    for (const char* line :
         {"name          \"Lake Vorne\"", "zone          33", "hemisphere    0 (southern)",
          "map prefix    \"VN\", tile sub-files A to F", "markers       0x00000000 0x7f73e4c3",
          "depth unit    quarter metres (metric marker)", "levels        3", "CITYTS=   16",
          "HDC=      255 0 0", "READBUF=  0", "symbols       -3 to 4 (8) from symlst.bin"})
        EXPECT_TRUE(has(out, line)) << line << "\n" << out;
    EXPECT_TRUE(has(out, "2.500  yes")) << out;
    EXPECT_TRUE(has(out, "10.000  no")) << out;
}

// All four cards are written with hemisphere -2, yet only the set-up files of 28 and 29 bytes
// report it. With 24 or 25 bytes the value isn't taken from the file and 1, northern, is shown.
// Together with the 0 of the test above, this shows two different values counting as southern.
TEST_F(LakeCardTools, SetUpLengthsAndRefusedCards) {
    const struct {
        const char* bytes;
        const char* hemisphere;
    } lengths[] = {
        {"24", "1 (northern)"}, {"25", "1 (northern)"}, {"28", "-2 (southern)"}, {"29", "-2 (southern)"}};
    for (const auto& l : lengths) {
        // A directory for each length, for example c24, keeps files of one card from being read as
        // part of the next.
        const std::string card = dir.file(std::string("c") + l.bytes);
        ASSERT_EQ(gen({"card", card, "--setup-bytes", l.bytes, "--hemisphere", "-2"}), 0);
        std::string out;
        ASSERT_EQ(lakecard({"info", card}, &out), 0);
        EXPECT_TRUE(has(out, std::string("hemisphere    ") + l.hemisphere)) << l.bytes << "\n" << out;
        EXPECT_TRUE(has(out, "symbols       none")) << out;
        EXPECT_TRUE(has(out, "no ZvlParm.txt: the defaults")) << out;
    }
    // The generator writes this card without complaint, status 0; it is the library's reader that
    // must turn down 19 grids.
    ASSERT_EQ(gen({"card", dir.file("many"), "--grid-count", "19"}), 0);
    std::string out;
    EXPECT_EQ(lakecard({"info", dir.file("many")}, &out), 1);
    EXPECT_EQ(lakecard({"info", dir.file("none")}, &out), 1);
    EXPECT_EQ(lakecard({"info"}, &out), 1);
}

// Covers zone choice, the false northing, the inverse and bad input. Longitude -93 is the central
// meridian of zone 15, so its easting is exactly 500000 and the northing alone tells the cases
// apart.
TEST_F(LakeCardTools, UtmBothWays) {
    std::string out;
    // Ordinary six-degree zones would put 5 degrees east in zone 31; the exception for
    // south-western Norway makes it 32, and the easting is therefore far below 500000.
    ASSERT_EQ(lakecard({"utm", "60", "5"}, &out), 0);
    EXPECT_EQ(out, "32V 276979.926 6658157.203\n");
    // Ordinary zone 31 ends at 6 degrees east, so 8.9 lies outside it, and the requested zone is
    // kept. X is the band from 72 degrees north.
    ASSERT_EQ(lakecard({"utm", "-z", "31", "78", "8.9"}, &out), 0);
    EXPECT_EQ(out.substr(0, 4), "31X ");
    // The two sets differ south of the equator without -S: only the fishing-spot set follows the
    // latitude's sign.
    ASSERT_EQ(lakecard({"utm", "-s", "vyd"}, &out, "-45 -93\n45 -93\n"), 0);
    EXPECT_EQ(out, "15G 500000.000 5017049.600\n15T 500000.000 4982950.400\n");
    // Without the southern false northing the value stays negative. Adding 10,000,000 to
    // -4982950.4 gives the 5017049.6 seen in the neighbouring checks.
    ASSERT_EQ(lakecard({"utm"}, &out, "-45 -93\n"), 0);
    EXPECT_EQ(out, "15G 500000.000 -4982950.400\n");
    ASSERT_EQ(lakecard({"utm", "-S", "-45", "-93"}, &out), 0);
    EXPECT_EQ(out, "15G 500000.000 5017049.600\n");
    // The inverse needs -S as well: 5017049.6 is a valid northing on either side of the equator,
    // and nothing in the numbers says which is meant.
    ASSERT_EQ(lakecard({"utm", "-i", "-z", "15", "-S", "500000", "5017049.6"}, &out), 0);
    double lat = 0, lon = 0;
    ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &lat, &lon), 2) << out;
    // A hundred-millionth of a degree is about a millimetre, so 1e-7 allows about a centimetre of
    // latitude. The longitude can be held tighter because 500000 is the central meridian itself.
    EXPECT_NEAR(lat, -45, 1e-7);
    EXPECT_NEAR(lon, -93, 1e-9);
    // Another ellipsoid moves the grid.
    ASSERT_EQ(lakecard({"utm", "-e", "14", "45", "-93"}, &out), 0);
    // Zone and band depend on the position, not on the ellipsoid, so they must stay while the
    // northing moves.
    EXPECT_EQ(out.substr(0, 4), "15T ");
    EXPECT_NE(out, "15T 500000.000 4982950.400\n");
    ASSERT_EQ(lakecard({"utm", "-e", "list"}, &out), 0);
    EXPECT_TRUE(has(out, "23 WGS-84")) << out;
    EXPECT_TRUE(has(out, " 4 Bessel 1841 (Nambia) ")) << out;

    EXPECT_EQ(lakecard({"utm", "-i", "500000", "5000000"}, &out), 1) << "the inverse needs a zone";
    // The list above ends at 23, so 24 is the first number past it; likewise 61 is the first past
    // the 60 zones.
    EXPECT_EQ(lakecard({"utm", "-e", "24", "45", "-93"}, &out), 1);
    EXPECT_EQ(lakecard({"utm", "-z", "61", "45", "-93"}, &out), 1);
    // One line that is no position and one with a latitude beyond 90 give status 1 for the whole
    // run, without stopping the line before them from being printed.
    EXPECT_EQ(lakecard({"utm"}, &out, "45 -93\nnot a position\n91 0\n"), 1);
    EXPECT_EQ(out, "15T 500000.000 4982950.400\n") << "the good line is still converted";
}

// BMPs python3-pil wrote, read by the library and by python3-pil: the same palette and pixels.
TEST_F(LakeCardTools, BmpPixelsAsPythonPilSeesThem) {
    tessix_test::LakeHeap heap;
    // The 3 x 2 ramp occurs in both row orders: whichever way the file stores its rows, the reader
    // must deliver the bottom row first, as the dump prints it. Odd widths such as 1, 5 and 15
    // bring in rows with padding.
    const struct {
        const char* width;
        const char* height;
        const char* colours;
        const char* pattern;
        bool topDown;
    } files[] = {{"3", "2", "16", "ramp", false},    {"3", "2", "16", "ramp", true},
                 {"1", "7", "2", "checker", false},  {"5", "4", "256", "ramp", false},
                 {"15", "15", "16", "symbol", true}, {"32", "9", "4", "checker", true}};
    const std::string dump =
        "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nw, h = im.size\n"
        "px = im.load()\npal = im.getpalette()\n"
        "print(w, h, ' '.join(str(px[x, y]) for y in reversed(range(h)) for x in range(w)))\n"
        "print(' '.join(str(v) for v in pal[:3 * int(sys.argv[2])]))\n";
    for (const auto& f : files) {
        // Width, pattern and row order go into the name, so the two 3 x 2 ramps become b3ramp.bmp
        // and b3rampt.bmp and don't overwrite each other.
        const std::string path =
            dir.file(std::string("b") + f.width + f.pattern + (f.topDown ? "t" : "") + ".bmp");
        std::vector<std::string> args = {"bmp",    path,        "--width", f.width,     "--height",
                                         f.height, "--colours", f.colours, "--pattern", f.pattern};
        if (f.topDown) args.push_back("--top-down");
        ASSERT_EQ(gen(args), 0) << path;
        std::string pil;
        ASSERT_EQ(runProgram({kPython, "-c", dump, path, f.colours}, "", &pil), 0) << path;

        ClPaletteBitmap b;
        ASSERT_EQ(BmLoad(&b, path.c_str()), clError_Success) << path;
        std::ostringstream ours;
        ours << b.width << " " << b.height;
        // Pixels are read as one run of width times height with no gaps, so file padding left in
        // the buffer would shift the numbers against PIL's.
        for (int i = 0; i < b.width * b.height; i++) ours << " " << (int)b.pixels[i];
        ours << "\n";
        // Entries are written as red, green, blue, the order of PIL's palette. A count other than
        // the file's makes the text longer or shorter and fails the comparison too.
        for (int i = 0; i < b.palette.nColorCount; i++) {
            const ClColor& c = b.palette.colors[i];
            ours << (i ? " " : "") << (int)c.ucRed << " " << (int)c.ucGreen << " " << (int)c.ucBlue;
        }
        ours << "\n";
        EXPECT_EQ(ours.str(), pil) << path;
        EXPECT_EQ(b.palette.nColorCount, atoi(f.colours)) << path;
        BmDestroy(&b);
    }
}

// The generator's tile files (python3-lzo and its own byte runs) decode through the library: every
// cell the lake meets, its depth areas as symbol palette entries, the deepest area in the middle.
TEST_F(LakeCardTools, GeneratedTilesDecode) {
    tessix_test::LakeHeap heap;
    const std::string card = dir.file("Tkmark");
    ASSERT_EQ(gen({"card", card, "--symbols", "symls2", "--symbol-range", "0", "7", "--tiles", "32"}), 0);
    // The calls from here on work on library globals that this one sets up, so it has to come
    // first. 15 is the result for a card that was read in full.
    ASSERT_EQ(QMKToZvlInit((card + "/").c_str()), 15);
    // The bounds reach one unit past the square from 400000, 5000000 to 420000, 5020000 on all
    // sides, so cells along the edge are included. Its middle, 410000, 5010000, is passed to
    // GetQMKImageInit below.
    ZvlImageBounds = {399999, 4999999, 420001, 5020001};
    char letter = 'A';
    ASSERT_TRUE(ImageBoundsInFileBounds(1, &letter));
    CL_POINT p;
    ASSERT_TRUE(GetQMKImageInit(2000, 2000, 410000, 5010000, 10, 1, 'A', 0, 1, 1, 0, 0, &p));
    std::vector<int> cells;
    int error = 0;
    // A null tile ends the loop, and error is checked after it so that a failure isn't taken for
    // the last tile. Each tile returned belongs to this test, which frees it at the end of the
    // round.
    while (QMKImageTile* t = GetQMKImageTile(&p, 1, nullptr, &error)) {
        cells.push_back(t->cell);
        EXPECT_EQ(t->TileWidth, 32);
        int highest = 0;
        for (int i = 0; i < 32 * 32; i++) highest = std::max(highest, (int)t->pixels[i]);
        EXPECT_LE(highest, 4) << "land, three areas and the shore line";
        // A tile whose highest index is 4 must report 7 here.
        EXPECT_EQ(t->nConvert, highest + 3);
        // Before conversion an entry carries a symbol number instead of a colour: blue is 254 and
        // green and red form 32768 plus the symbol. Symbol 3 is 32771, so green is 128 and red is
        // 3.
        for (int i = 1; i <= 3; i++) {
            EXPECT_EQ(t->palette[i].rgbBlue, 254);
            EXPECT_EQ(t->palette[i].rgbGreen * 256 + t->palette[i].rgbRed - 32768, i);
        }
        // Cells 27, 28, 35 and 36 meet at the grid's middle, inside the deepest area.
        const int corner = t->cell == 27 ? 31 * 32 + 31 : t->cell == 28 ? 31 * 32 : t->cell == 35 ? 31 : 0;
        if (t->cell == 27 || t->cell == 28 || t->cell == 35 || t->cell == 36) {
            EXPECT_EQ(t->pixels[corner], 3);
        }
        // The middle's area, symbol 3, is the band 13 to 18 after conversion.
        ShowHazardAreas = 0;
        // Overwrites the palette in place, so the checks of the raw symbol entries have to come
        // before it.
        ConvertVlaneColors(256, t->palette);
        EXPECT_EQ(t->palette[3].rgbRed, (ColorOfDepth(15) >> 16) & 0xFF);
        cl_free(t);
    }
    GetQMKImageTerminate();
    // Puts back the value the loop switched off, since the global outlives this test.
    ShowHazardAreas = 1;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(cells.size(), 64u) << "the lake meets every cell of level 1";
}

}  // namespace

namespace {

// lakecard render of a generated card shows the generator's polygons where python3-pil draws them
// at the centre, scale and rotation the render reports (render_picture.py).
TEST_F(LakeCardTools, RenderedPicturesMatchThePolygons) {
    // The comparison is done in the script, which gets the tool, the generator and a working
    // directory. Its summary is checked beside the status so that a run with fewer cases doesn't
    // pass; a case added there changes the number here.
    std::string out;
    const int status = runProgram({kPython, std::string(TESSIX_SOURCE_DIR) + "/tests/lakechart/render_picture.py",
                                   LAKECARD_BIN, generator(), dir.path()},
                                  "", &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(has(out, "5 passed, 0 failed")) << out;
}

// The label files of lakecard_gen through the library as the tool shows them: the items of each
// kind, and chart-info texts on a depth layer (an area, then the aid's name from "objlst.txt", cut
// to a buffer of 5) and zoomed out (the largest lake once).
TEST_F(LakeCardTools, LabelFilesEnumeratedAndQueried) {
    ASSERT_EQ(gen({"card", dir.file("Tkmark"), "--depth-layers", "2", "--symbols", "symls2", "--tiles", "16",
                   "--labels"}),
              0);
    std::string out;
    ASSERT_EQ(lakecard({"enum", dir.path(), "12"}, &out), 0) << out;
    EXPECT_EQ(out, "12 2 1000 1 410000 5010000 SAMPLE LAKE\n12 2 50 2 417500 5018000 Mill Pond\n");
    // The third column is the figure being filtered: Mill Pond with 50 falls below 60, SAMPLE LAKE
    // with 1000 stays.
    ASSERT_EQ(lakecard({"enum", dir.path(), "12", "--min-population", "60"}, &out), 0) << out;
    EXPECT_EQ(out, "12 2 1000 1 410000 5010000 SAMPLE LAKE\n");
    ASSERT_EQ(lakecard({"enum", dir.path(), "3", "--long-texts"}, &out), 0) << out;
    EXPECT_TRUE(has(out, "3 2 16 1 414500 5009000 Marker buoy\tprivate\n")) << out;
    // A negative kind lists the same items, still printed as 3, but with the text left empty.
    ASSERT_EQ(lakecard({"enum", dir.path(), "-3"}, &out), 0) << out;
    EXPECT_TRUE(has(out, "3 2 16 1 414500 5009000 \n")) << out;
    ASSERT_EQ(lakecard({"enum", dir.path(), "13", "--scale", "40"}, &out), 0) << out;
    EXPECT_EQ(out, "13 5001 16 1 401000 5004000 35\n13 5002 16 1 401000 5016000 169\n");

    std::string ll;
    ASSERT_EQ(lakecard({"utm", "-i", "-z", "15", "407000", "5012050"}, &ll), 0);
    // The tool prints "lat lon" and a newline. The length of the second part is reduced by 2 for
    // the space and the newline: with 11 characters and the space at 4, five are left for the
    // longitude.
    const std::string lat = ll.substr(0, ll.find(' ')), lon = ll.substr(ll.find(' ') + 1, ll.size() - ll.find(' ') - 2);
    ASSERT_EQ(lakecard({"query", dir.path(), "--lat", lat, "--lon", lon, "--scale", "2", "--radius", "100"}, &out), 0);
    EXPECT_EQ(out, "12 to 17 feet \nRed buoy\n");
    ASSERT_EQ(lakecard({"query", dir.path(), "--lat", lat, "--lon", lon, "--scale", "2", "--radius", "100",
                        "--buffer", "5"},
                       &out),
              0);
    // A buffer of 5 holds 4 characters and the terminator, and the limit applies to each text
    // separately.
    EXPECT_EQ(out, "12 t\nRed \n");
    ASSERT_EQ(lakecard({"query", dir.path(), "--lat", lat, "--lon", lon, "--scale", "12", "--radius", "8000"}, &out),
              0);
    // The query point is about 3,600 m from SAMPLE LAKE's label and about 12,000 m from Mill
    // Pond's, so only the first lies within 8000.
    EXPECT_EQ(out, "SAMPLE LAKE\n");
}

// Names land where python3-pyproj puts their positions, turned with the render.
TEST_F(LakeCardTools, LabelsWhereTheirPositionsProject) {
    std::string out;
    // SetUp checks for the interpreter alone, so pyproj is tried here, and the skip leaves the
    // test before the script is started.
    if (runProgram({kPython, "-c", "import pyproj"}, "", &out) != 0) GTEST_SKIP() << "python3-pyproj is missing";
    const int status = runProgram({kPython, std::string(TESSIX_SOURCE_DIR) + "/tests/lakechart/label_placement.py",
                                   LAKECARD_BIN, generator(), dir.path()},
                                  "", &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(has(out, "6 passed, 0 failed")) << out;
}

}  // namespace
