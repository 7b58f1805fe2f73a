// fishspot_gen writes fishing-spot cards from their layouts; the fishspot tool lists, loads and
// reloads their lakes as the unit does, and the preview reader sees the pixels python3-pil sees.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "lakechart/vyd_fishsearch.h"

using tessix_test::runProgram;
using tessix_test::TempDir;

namespace fishspot_tools_test {

// The presence check in SetUp and the Python runs of these tests share this one path, so the
// decision to skip and the runs concern the same interpreter.
const char* const kPython = "/usr/bin/python3";

std::string generator() {
    return std::string(TESSIX_SOURCE_DIR) + "/tools/fishspot_gen/fishspot_gen.py";
}

// Returns what runProgram reports for the generator, 0 where the tests expect success. The text it
// prints goes into a local and is dropped, so a failed run shows up as a status alone.
int gen(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {kPython, generator()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    return runProgram(argv, "", &out);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One import statement covers both packages, so a missing PIL or a missing pyproj alone gives a
// nonzero status and the whole fixture is skipped.
bool havePil() {
    std::string out;
    return runProgram({kPython, "-c", "import PIL, pyproj"}, "", &out) == 0;
}

// Two fresh directories serve each test: root holds the generated cards under /mnt/mmc0 and
// /mnt/mmc1, data takes the pictures and text files the programs write. The tool is told of them
// through environment variables, so it must be started after SetUp has set them.
class FishspotTools : public ::testing::Test {
protected:
    TempDir root, data;
    void SetUp() override {
        // The interpreter is looked for first, so havePil never starts a program that isn't there.
        // A skip here returns before the variables are set; gtest then leaves the test body out.
        if (!tessix_test::haveProgram(kPython) || !havePil())
            GTEST_SKIP() << "python3-pil or python3-pyproj missing";
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
    }
    // The environment belongs to the whole test process, so variables left set would hand later
    // tests the paths of directories that no longer exist. Unsetting a variable that was never
    // set, as after a skip, does no harm.
    void TearDown() override {
        unsetenv("TESSIX_ROOT");
        unsetenv("TESSIX_CWD");
    }
    // Every call starts a new process, so one call can build on an earlier one only through what
    // that left on disk. Steps that must share a search therefore go into a single argument list.
    int fishspot(const std::vector<std::string>& args, std::string* out) {
        std::vector<std::string> argv = {FISHSPOT_BIN};
        argv.insert(argv.end(), args.begin(), args.end());
        return runProgram(argv, "", out);
    }
};

TEST_F(FishspotTools, ListLoadReloadAndPreview) {
    // Birch's points are 70,200 cells apart: the one inside the lake needs an escape record.
    ASSERT_EQ(gen({"card", root.path() + "/mnt/mmc0", "Alder,alder,15,480000,5000000,40,30,10,4",
                   "Birch,birch,15,482000,5001000,400,400,5,24,70200"}),
              0);
    // Alder is on both cards but is expected once in the list. With the brackets of Cedar turned
    // into dashes, that leaves three names, numbered 0 to 2, and "load both 2" below relies on
    // this numbering.
    ASSERT_EQ(gen({"card", root.path() + "/mnt/mmc1", "Alder,alder,15,480000,5000000,40,30,10,4",
                   "Cedar [Bay],cedar,16,350000,4900000,64,48,20,8"}),
              0);
    std::string out;
    ASSERT_EQ(fishspot({"list"}, &out), 0);
    std::istringstream lines(out);
    std::vector<std::string> names;
    // The search for the tab starts at index 2 to pass over the one behind the number, so "0, tab,
    // Alder, tab, ..." is cut to "0, tab, Alder". This holds for one-digit numbers, which is all
    // three lakes need.
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find('\t', 2)));
    EXPECT_EQ(names, (std::vector<std::string>{"0\tAlder", "1\tBirch", "2\tCedar -Bay-"})) << out;
    EXPECT_TRUE(has(out, "/mnt/mmc1/lakes/cedar")) << out;

    ASSERT_EQ(fishspot({"load", "both", "2"}, &out), 0) << out;
    EXPECT_TRUE(has(out, "lake: Cedar -Bay-\n")) << out;
    EXPECT_TRUE(has(out, "size: 64 x 48\n")) << out;
    EXPECT_TRUE(has(out, "cell: 20 m\nzone: 16 utm\n")) << out;
    EXPECT_TRUE(has(out, "lower left: 350000.00 4900000.00")) << out;
    // The corner follows from the layout: 64 cells of 20 m are 1,280 m east of 350000, and 48
    // cells are 960 m north of 4900000.
    EXPECT_TRUE(has(out, "upper right: 351280.00 4900960.00")) << out;
    EXPECT_TRUE(has(out, "max depth: 61 ft\n")) << out;
    EXPECT_TRUE(has(out, "preview: yes\n")) << out;

    // A new process finds the lake in internal storage.
    std::string again;
    ASSERT_EQ(fishspot({"status"}, &again), 0);
    EXPECT_TRUE(has(again, "lake: Cedar -Bay-\n")) << again;
    EXPECT_TRUE(has(again, "loading: 101 ms, 100 %\n")) << again;
    // Only the text in front of the loading line is compared; the status report's own loading line
    // has its expected value in the check above.
    EXPECT_EQ(out.substr(0, out.find("loading")), again.substr(0, again.find("loading")));

    ASSERT_EQ(fishspot({"load", "0", "1"}, &out), 0) << out;
    EXPECT_TRUE(has(out, "lake: Birch\n")) << out;
    EXPECT_TRUE(has(out, "points: 2\n")) << out;

    const std::string png = data.file("preview.png");
    ASSERT_EQ(fishspot({"preview", png}, &out), 0) << out;
    // The picture is 150 pixels wide and the preview width is rounded up to a multiple of 4, hence
    // 152.
    EXPECT_EQ(out, "152 x 100\n");
    // The PNG shows the BMP as PIL reads it, the padding column transparent.
    const std::string check =
        "import sys\nfrom PIL import Image\n"
        "a = Image.open(sys.argv[1]).convert('RGBA'); b = Image.open(sys.argv[2])\n"
        "assert b.mode == 'RGBA' and b.size == (152, 100), (b.mode, b.size)\n"
        "bad = [(x, y) for y in range(100) for x in range(150) if a.getpixel((x, y)) != b.getpixel((x, y))]\n"
        "bad += [(x, 0) for x in (150, 151) if b.getpixel((x, 0))[3] != 0]\n"
        "print(len(bad), bad[:5])\n";
    // The script ends with a nonzero status if mode or size are wrong; otherwise it prints the
    // number of differing pixels and the first five of them. Columns 150 and 151 are the padding,
    // and their alpha is looked at in row 0.
    ASSERT_EQ(
        runProgram({kPython, "-c", check, root.path() + "/mnt/mmc0/lakes/birch/preview.bmp", png}, "", &out),
        0);
    EXPECT_EQ(out, "0 []\n");

    // Both refusals are part of the tool's contract: a lake number past the end of the list and an
    // unknown card choice give status 1.
    EXPECT_EQ(fishspot({"load", "both", "9"}, &out), 1);
    EXPECT_EQ(fishspot({"list", "7"}, &out), 1);
}

// The reader runs inside this process here, not through the tool, so its buffer can be compared
// byte by byte. PIL's dump goes from the bottom row up because the engine's buffer has the bottom
// row first.
TEST_F(FishspotTools, PreviewsAgainstPil) {
    // PIL's pixels; a 4-bit index 0 is transparent in the preview.
    const std::string dump =
        "import sys\nfrom PIL import Image\n"
        "im = Image.open(sys.argv[1]); bits = int(sys.argv[2]); rgb = im.convert('RGB')\n"
        "for y in range(im.size[1] - 1, -1, -1):\n"
        "  for x in range(im.size[0]):\n"
        "    if bits == 4 and im.getpixel((x, y)) == 0: print(0, 0, 0, 0)\n"
        "    else: print(*rgb.getpixel((x, y)), 255)\n";
    // Widths 5, 7 and 150 need padding to reach a multiple of 4, while 512 needs none. BMP rows
    // are themselves filled up to 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored as 16.
    const struct {
        int bits, width, height;
    } cases[] = {{4, 7, 3},  {4, 150, 100},  {8, 5, 3},     {8, 150, 100},
                 {24, 5, 3}, {24, 150, 100}, {24, 512, 512}};
    TempDir dir;
    // The same engine object loads all the pictures in turn, so a small one after a large one,
    // such as 8 bits 5 x 3 after 150 x 100, also shows that size and pixels are replaced.
    CFishSearch* engine = CFishSearch::instance();
    for (const auto& c : cases) {
        const std::string what =
            std::to_string(c.bits) + " bits " + std::to_string(c.width) + " x " + std::to_string(c.height);
        const std::string bmp = dir.file("p.bmp");
        ASSERT_EQ(
            gen({"bmp", bmp, std::to_string(c.bits), std::to_string(c.width), std::to_string(c.height)}), 0);
        std::string out;
        ASSERT_EQ(runProgram({kPython, "-c", dump, bmp, std::to_string(c.bits)}, "", &out), 0) << what;
        ASSERT_TRUE(engine->bLoadBmpFile(bmp.c_str())) << what;
        int w, h;
        unsigned char* pixels;
        engine->bGetPreViewIcon(&w, &h, &pixels);
        // Widths 5 and 7 become 8, 150 becomes 152 and 512 stays.
        ASSERT_EQ(w, (c.width + 3) / 4 * 4) << what;
        ASSERT_EQ(h, c.height) << what;
        std::istringstream numbers(out);
        int differ = 0;
        for (int y = 0; y < c.height; y++)
            for (int x = 0; x < c.width; x++)
                for (int k = 0; k < 4; k++) {
                    // No byte equals -1, so if the dump ends too early the remaining places count
                    // as differences.
                    int v = -1;
                    numbers >> v;
                    // The row offset uses the padded width w while x stops at the picture's own
                    // width, so padding pixels are stepped over and not compared. Using c.width as
                    // the stride would shift every row after the first.
                    differ += v != pixels[((size_t)y * w + x) * 4 + k];
                }
        EXPECT_EQ(differ, 0) << what;
    }
}

std::string evaluator() {
    return std::string(TESSIX_SOURCE_DIR) + "/tools/fishspot_gen/fishspot_eval.py";
}

// Two programs answer the same searches: the tool from the generated card, the Python evaluator
// from the size and point spacing alone. No expected results are written down here; agreement of
// the two is the test.
TEST_F(FishspotTools, SearchesAgainstTheEvaluator) {
    // Points every third cell, and a lake whose few points need escapes.
    const struct {
        const char* lake;
        // Repeats width, height and point spacing from the layout beside it, as in 40, 30 and 3
        // for Alder. The two must be changed together, or the evaluator would search a different
        // lake.
        const char* size;
    } lakes[] = {{"Alder,alder,15,480000,5000000,40,30,10,8,3", "40,30,3"},
                 {"Birch,birch,15,482000,5001000,400,400,5,24,9001", "400,400,9001"}};
    // Each row is a series of commands passed word for word to both programs and carried out in
    // one process, so a later step such as "clear" acts on what the earlier ones set.
    const std::vector<std::vector<std::string>> searches = {
        {"species", "walleye", "spring", "morning"},
        {"species", "Walleye", "Spring", "Evening", "windy"},
        {"species", "bass", "summer", "midday", "advanced", "bNorth=1,bEntireLake=1"},
        {"advanced", "bEntireLake=1,s32Season=2,s32TimeOfDay=1,s32SunExposure=1"},
        {"advanced",
         "bEntireLake=1,s32Season=1,s32TimeOfDay=3,s32SunExposure=2,bFlat=1,bModerate=1,bVerySharp=1"},
        {"advanced",
         "bInlets=1,bCovesBaysWithInlets=1,s32ProximityEnum=2,s32ProximityDistance=100,"
         "s32ProximitySearchType=9,bPointsHumps=1,bLedgesLips=1,bSpotsOnSpots=1"},
        {"advanced", "bMainLakeChannel=1,bCovesBaysSideChannel=1,bInsideBends=1,bBasesOfDropoffs=1"},
        {"advanced",
         "bEntireLake=1,s32DepthEnum=3,s32DepthLower=10,s32DepthHigher=40,bGradual=1,bSharp=1,"
         "bSouth=1,bEast=1,s32ProximityEnum=1,s32ProximityDistance=250,s32ProximitySearchType=0",
         "clear", "species", "walleye", "spring", "morning", "cold front"},
        {"advanced", "-", "advanced", "bEntireLake=1,s32DepthEnum=1,s32DepthLower=30"},
    };
    for (size_t l = 0; l < 2; l++) {
        // Removing the previous card leaves the new lake as the only one, which is what "load 0 0"
        // counts on.
        std::filesystem::remove_all(root.path() + "/mnt/mmc0");
        ASSERT_EQ(gen({"card", root.path() + "/mnt/mmc0", lakes[l].lake}), 0);
        std::string out, want;
        ASSERT_EQ(fishspot({"load", "0", "0"}, &out), 0) << out;
        int total = 0;
        for (const auto& steps : searches) {
            std::string what;
            for (const std::string& w : steps) what += w + " ";
            std::vector<std::string> args = steps;
            args.insert(args.end(), {"result", data.file("ours.pbm")});
            ASSERT_EQ(fishspot(args, &out), 0) << what << out;
            std::vector<std::string> ref = {kPython, evaluator(), "result", lakes[l].size,
                                            data.file("ref.pbm")};
            // The evaluator wants "result", the size and the file before the steps, whereas the
            // tool gets "result" after them.
            ref.insert(ref.end(), steps.begin(), steps.end());
            ASSERT_EQ(runProgram(ref, "", &want), 0) << what << want;
            EXPECT_EQ(out, want) << lakes[l].size << ": " << what;
            EXPECT_EQ(tessix_test::readBytes(data.file("ours.pbm")),
                      tessix_test::readBytes(data.file("ref.pbm")))
                << lakes[l].size << ": " << what;
            // Adds the number behind the last ": " of the report. The sum is needed because two
            // programs that found nothing in any search would agree as well.
            total += atoi(out.substr(out.rfind(": ") + 2).c_str());
        }
        // The table reaches both sides of the tests.
        EXPECT_GT(total, 0) << lakes[l].size;
    }
}

TEST_F(FishspotTools, OverlaySquaresSitWherePyprojPutsTheirCells) {
    ASSERT_EQ(gen({"card", root.path() + "/mnt/mmc0", "Alder,alder,15,480000,5000000,40,30,10,8,7"}), 0);
    std::string out;
    ASSERT_EQ(fishspot({"load", "0", "0"}, &out), 0) << out;
    const std::vector<std::string> steps = {
        "species", "walleye", "spring", "evening", "windy", "advanced", "bNorth=1,bEntireLake=1"};
    std::vector<std::string> args = steps;
    // 2 Mercator metres a pixel: cells of 10 m are squares of 5 pixels, centred on their points.
    args.insert(args.end(), {"result", data.file("ours.pbm"), "overlay", data.file("view.png"), "12", "2",
                             "0", "440", "340"});
    ASSERT_EQ(fishspot(args, &out), 0) << out;
    EXPECT_TRUE(has(out, "overlay: drawn")) << out;
    std::vector<std::string> ref = {kPython, evaluator(), "result", "40,30,7", data.file("ref.pbm")};
    ref.insert(ref.end(), steps.begin(), steps.end());
    // This run must come before the next one, which reads the ref.pbm it writes to know which
    // cells to place.
    ASSERT_EQ(runProgram(ref, "", &out), 0) << out;
    ASSERT_EQ(runProgram({kPython, evaluator(), "centres", "15,480000,5000000,10", data.file("ref.pbm"), "2",
                          "440", "340"},
                         "", &out),
              0)
        << out;
    ASSERT_TRUE(tessix_test::writeFile(data.file("centres.txt"), out));
    // Each magenta square (4-connected) against the nearest expected centre. The view's placement
    // (the unit's whole Mercator metres) may shift all of them alike; the squares' layout must
    // agree within a pixel, and so must the shift.
    const std::string check =
        "import sys\nfrom PIL import Image\n"
        "im = Image.open(sys.argv[1]).convert('RGB'); w, h = im.size; px = im.load()\n"
        "seen, comps = set(), []\n"
        "for y in range(h):\n"
        "  for x in range(w):\n"
        "    if px[x, y] == (255, 0, 255) and (x, y) not in seen:\n"
        "      st, pts = [(x, y)], []; seen.add((x, y))\n"
        "      while st:\n"
        "        a, b = st.pop(); pts.append((a, b))\n"
        "        for c, d in ((a + 1, b), (a - 1, b), (a, b + 1), (a, b - 1)):\n"
        "          if 0 <= c < w and 0 <= d < h and (c, d) not in seen and px[c, d] == (255, 0, 255):\n"
        "            seen.add((c, d)); st.append((c, d))\n"
        "      comps.append((sum(p[0] for p in pts) / len(pts), sum(p[1] for p in pts) / len(pts), "
        "len(pts)))\n"
        "exp = [tuple(map(float, l.split())) for l in open(sys.argv[2])]\n"
        "d = []\n"
        "for cx, cy, n in comps:\n"
        "  ex, ey = min(exp, key=lambda e: max(abs(cx - e[0]), abs(cy - e[1])))\n"
        "  d.append((cx - ex, cy - ey))\n"
        "mx = sum(a for a, b in d) / len(d); my = sum(b for a, b in d) / len(d)\n"
        "res = max(max(abs(a - mx), abs(b - my)) for a, b in d)\n"
        "print(len(comps), len(exp), set(n for _, _, n in comps), abs(mx) <= 1 and abs(my) <= 1, res <= 1)\n";
    // The script collects connected magenta pixels into squares and pairs each centroid with the
    // nearest expected centre. The mean offset is the common shift; what remains after subtracting
    // it measures the layout.
    ASSERT_EQ(runProgram({kPython, "-c", check, data.file("view.png"), data.file("centres.txt")}, "", &out),
              0)
        << out;
    // In order: 14 squares found, 14 centres expected, every square 25 pixels (5 x 5), shift
    // within a pixel, layout within a pixel. Squares that touched would merge and change both the
    // first number and the sizes.
    EXPECT_EQ(out, "14 14 {25} True True\n");
}

}  // namespace fishspot_tools_test
