// chart_gen's dictionary and record charts as chart_dump prints them: the chosen dictionary's
// language, count and entries, the records' fields and predicates, the enumerations' texts from
// gdal-data, and damaged contour interval blocks that must end rather than print for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtGui/QImage>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "fixtures/chart_records.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"
#include "pixel_checks.h"

namespace {

using chart_test::run;
using chart_test::ToolRun;

// Whether `lines` start lines of `out` (after their indentation) in this order; one that ends in
// a newline must be the whole line.
bool linesInOrder(const std::string& out, const std::vector<std::string>& lines) {
    // Marks where the next search begins, just past the last accepted match. A text listed twice
    // therefore needs two lines of output: the two "chart 1: " entries in
    // SetOfTheCataloguedFolders cannot both be met by one line.
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t found = std::string::npos;
        // A hit in the middle of a line does not count, so the search resumes one character
        // further on. The loop ends either at an accepted hit or with found at npos, which the
        // test after it tells apart.
        for (size_t from = at; (found = out.find(line, from)) != std::string::npos; from = found + 1) {
            // No newline before the hit means it stands on the first line of the output, which
            // begins at 0.
            const size_t start = out.rfind('\n', found);
            const size_t begin = start == std::string::npos ? 0 : start + 1;
            // Only spaces may stand between the start of the line and the hit. A text that itself
            // begins with a space can never match, because the first character that is not a space
            // then lies beyond found; such texts are looked for with a plain find in the tests
            // below.
            if (out.find_first_not_of(' ', begin) == found) break;
        }
        if (found == std::string::npos) return false;
        // A text without a newline leaves the search inside its line, but nothing further on that
        // line can match, since the accepted text now stands before it. Each listed text thus
        // takes a line of its own.
        at = found + line.size();
    }
    // An empty list also ends here, so cases that expect a failing status can leave their lines
    // empty.
    return true;
}

// googletest builds a new fixture object for each test, so a test finds only the charts it has
// generated itself and must run chart_gen before chart_dump.
class ChartTools : public ::testing::Test {
protected:
    tessix_test::TempDir dir;
};

// One run of a chart_dump command on a chart shared by the whole table.
struct DumpCase {
    // Placed after the command and the chart's path, in this order.
    std::vector<std::string> args;
    int status;
    // Texts for linesInOrder, in the order of the output; when empty, only the exit status is
    // compared.
    std::vector<std::string> lines;
};

// Runs `chart_dump COMMAND CHART` with each case's arguments: its exit status and its lines.
void expectDumpCases(const std::string& command, const std::string& chart,
                     const std::vector<DumpCase>& cases) {
    for (const DumpCase& c : cases) {
        std::vector<std::string> args = {CHART_DUMP_BIN, command, chart};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(args);
        std::string traced;
        for (const std::string& a : c.args) traced += a + " ";
        // The trace lasts to the end of the loop body, so a failure of either check below names
        // the arguments of its case.
        SCOPED_TRACE(traced);
        EXPECT_EQ(r.status, c.status);
        // The whole output is searched; only the copy shown on failure is cut to 3000 characters.
        EXPECT_TRUE(linesInOrder(r.out, c.lines)) << r.out.substr(0, 3000);
    }
}

TEST_F(ChartTools, DictPrintsTheChosenDictionaryItsCountAndEntries) {
    // The remaining checks read the chart written here, so a failure stops the test rather than
    // setting off a row of misleading ones.
    ASSERT_EQ(run({CHART_GEN_BIN, "dicts", dir.path()}).status, 0);
    const std::string chart = dir.file("dicts.jub");
    // The language is chosen by name or by number, and numbers after it pick single entries. The
    // byte counts leave out any terminator: "Beacon shape" is 6 + 1 + 5 = 12 bytes. Entries with a
    // 00 byte among their bytes are expected as hex. One literal is split before "ber" because b
    // and e are hex digits and would otherwise be read as part of the \x9C escape.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"--lang", "Unknown"},
         {"language  0 Unknown\n", "count     9\n", "0       22 bytes  \"Sample chart (Unknown)\"\n",
          "2        0 bytes  \"\"\n", "3        7 bytes  hex 61 62 63 00 64 65 66\n",
          "4       21 bytes  \"\xC3\x9C"
          "ber 10 m \xE2\x9C\x93 \xE6\xB0\xB4\xE6\xB7\xB1\"",
          "6       12 bytes  hex 00 61 66 74 65 72 20 61 20 4e 55 4c\n"}},
        {{"--lang", "7", "1", "3"},
         {"language  7 other\n", "count     9\n", "1       10 bytes  \"Part Seven\"\n",
          "3        7 bytes  hex 61 62 63 00 64 65 66\n"}},
        {{"--lang", "English", "8"},
         {"language  1 English\n", "8   600000 bytes  \"English depth contour English"}},
        {{"--block", "2048"}, {"count     3\n", "1       12 bytes  \"Beacon shape\"\n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {CHART_DUMP_BIN, "dict", chart};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(args);
        // Every row has to hold at least two arguments, as at(1) throws on a shorter one.
        SCOPED_TRACE(c.args.front() + " " + c.args.at(1));
        EXPECT_EQ(r.status, 0);
        // Entry 8 alone is 600000 bytes long, so the copy shown on failure is cut short.
        EXPECT_TRUE(linesInOrder(r.out, c.lines)) << r.out.substr(0, 2000);
    }
}

TEST_F(ChartTools, RecordsPrintFieldsPredicatesAndEnumerationTexts) {
    struct stat st;
    // The enumeration texts expected below, such as "stake, pole, perch, post", come from
    // gdal-data. Without it the test is skipped, not failed, and GTEST_SKIP leaves the function at
    // once.
    if (stat("/usr/share/gdal/s57expectedinput.csv", &st) != 0) GTEST_SKIP() << "no gdal-data";
    ASSERT_EQ(run({CHART_GEN_BIN, "records", dir.path()}).status, 0);
    const ToolRun r = run({CHART_DUMP_BIN, "records", dir.file("records.jub")});
    EXPECT_EQ(r.status, 0);
    // Order matters within a group, where names repeat: DEEP_CONTOUR is 0 for the settings of 20
    // bytes and 40 for those of 36, and only the DataSize line ahead of each tells them apart.
    // Depths are stored in ten-thousandths of a metre, so 100000 prints as 10.0000 m. The coverage
    // maps take 12 bytes more than they have nodes: 3 in 15, 1 in 13 and 9 in 21.
    const std::vector<std::vector<std::string>> expected = {
        // A point definition stored in 12 bytes: the display name it lacks is none.
        {"DefinitionSize               12", "point definition 1", "Flags                        0x41",
         "DisplayNameIndex             -1 (none)", "HasSvgIcon()                 true",
         "isOrientationNorthUp()       true"},
        // Mariner settings stored in 20 bytes: what they lack is 0.
        {"DataSize                     20", "SAFETY_CONTOUR               12.5",
         "DEEP_CONTOUR                 0", "DISTANCE_TAGS                0", "TIME_TAGS                    0",
         "LightsNominalRange           0", "DataSize                     36",
         "DEEP_CONTOUR                 40"},
        {"enumeration 0: 4 \"BCNSHP\", 5 \"Beacon shape\", 8 values", "1  stake, pole, perch, post"},
        {"interval 1: MinDepth 100000 (10.0000 m) MaxDepth 500000 (50.0000 m) Interval 50000 (5.0000 m)"},
        // Layers walked by their coverage maps: all three, each map as long as its stored size.
        {"layer 0", "TileCoverage                 depth 2, 3 nodes in 15 bytes, full: 3,1@2", "layer 1",
         "TileCoverage                 depth 0, 1 nodes in 13 bytes, full: 0,0@0", "layer 2",
         "TileCoverageSize             21",
         "TileCoverage                 depth 3, 9 nodes in 21 bytes, full: 0,0@2 5,2@3 7,7@3",
         "block 1028 LayerInfoDictionary"},
    };
    // Each group is searched from the start of the output again, so the groups need not follow the
    // order in which the dump prints them.
    for (const auto& lines : expected) EXPECT_TRUE(linesInOrder(r.out, lines)) << lines.front();
}

// Set headers or intervals of stored size 0 under counts of 2^31 - 1: the dump ends at once.
TEST_F(ChartTools, ContourIntervalsOfStoredSizeZeroEnd) {
    using tessix_test::ContourSet;
    // A single set with a single interval, so a count of 2^31 - 1 reaches far past the data that
    // is really there.
    const std::vector<ContourSet> sets = {{1, 0, 10, 20000, {{0, 100000, 20000}}}};
    const struct {
        const char* name;
        // The sizes written into the payload; each case makes one of them 0 and leaves the other
        // at its usual 20 or 12.
        int setHeaderSize, intervalSize;
        // With a leading header of 16 bytes, offset 12 is its last four bytes. 16 + 16 = 32 is
        // likewise the last four bytes of the 20-byte set header that begins at 16.
        size_t countAt;  // the count set to 2^31 - 1
        const char* line;
    } cases[] = {
        {"SetHeaderSizeZero", 0, 12, 12, "interval sets end: stored size 0 does not move on"},
        {"IntervalSizeZero", 20, 0, 16 + 16, "no intervals (stored size 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = tessix_test::contourPayload(sets, 16, c.setHeaderSize, c.intervalSize);
        // Overwrites the count lowest byte first: FF FF FF 7F. This is the largest positive 32-bit
        // signed value, so a signed reader does not take it for a negative count and stop early.
        // at() throws if the offset lies outside the payload.
        for (int i = 0; i < 4; i++) data.at(c.countAt + i) = (uint8_t)(0x7FFFFFFFu >> (8 * i));
        tessix_test::ChartWriter w;
        tessix_test::ChartBlock b;
        b.id = 781;
        b.data = data;
        // The block is added first because setChain takes what add returns.
        w.setChain(tessix_test::ChainField::Presentation, w.add(b));
        ASSERT_TRUE(w.write(dir.file("contours.jub")));
        const ToolRun r = run({CHART_DUMP_BIN, "records", dir.file("contours.jub")});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(linesInOrder(r.out, {"Count                        2147483647", c.line})) << r.out;
        // Guards against output that grows with the count: even one character for each of the
        // 2147483647 claimed items would go far beyond this bound.
        EXPECT_LT(r.out.size(), 2000u);
    }
}

}  // namespace

namespace {

TEST_F(ChartTools, SetOfTheCataloguedFolders) {
    ASSERT_EQ(run({CHART_GEN_BIN, "sets", dir.path()}).status, 0);
    const std::string internal = dir.file("internal"), card = dir.file("card");
    const ToolRun catalogue = run({CHART_DUMP_BIN, "catalogue", internal, card});
    ASSERT_EQ(catalogue.status, 0) << catalogue.out;
    // The newline after "3 charts" and after the path makes both of them whole lines, so a longer
    // count or path does not pass.
    EXPECT_TRUE(linesInOrder(catalogue.out, {"2 folders, 3 charts\n", internal + "/basemap.jub\n"}))
        << catalogue.out;
    // Looks through the whole output, so "deeper" fails the test wherever it appears, in a path or
    // elsewhere.
    EXPECT_EQ(catalogue.out.find("deeper"), std::string::npos) << catalogue.out;

    // The internal folder is named first, and its base map is expected as chart 0, ahead of the
    // charts on the card.
    const ToolRun set = run({CHART_DUMP_BIN, "set", internal, card, "--view", "--center", "10,20", "--mpp",
                             "20000", "--size", "400x300"});
    ASSERT_EQ(set.status, 0) << set.out;
    // The last catalogued chart is one of the card's two, each with its layers after the base map.
    EXPECT_TRUE(linesInOrder(
        set.out, {"settings: jub.ini found, default theme \"Day\", disabled layers [2]\n",
                  "chart 0: " + internal + "/basemap.jub, tile size 256, 1 layers, 0 tide stations\n",
                  "0 Base Layer   z-order 0 enabled\n", "chart 1: ", "chart 1: ", "layer ",
                  "distance map, nearest first:\n"}))
        << set.out;
    // The set renders to the end through the C interface: its tiles are tiles of their layers' kinds.
    const ToolRun render = run({CHART_RENDER_BIN, internal, card, "--capi", "--center", "10,20", "--mpp",
                                "20000", "--size", "400x300", "--out", dir.file("set.png"), "--repeat", "4"});
    EXPECT_EQ(render.status, 0) << render.out;
    // Four renders are asked for, but only the first two are compared: a fast one, then a detailed
    // one that must have reached 100 percent.
    EXPECT_TRUE(linesInOrder(render.out,
                             {"render 1: fast, result 0", "render 2: detailed, result 0, percentage 100\n"}))
        << render.out;
    // The harbour chart carries tide tables.
    const ToolRun tides =
        run({CHART_DUMP_BIN, "tides", card + "/harbour.jub", "--station", "1", "--date", "2024-06-02T00:00"});
    ASSERT_EQ(tides.status, 0) << tides.out;
    // A day has 1440 minutes, which gives 240 steps of 6 minutes; with the heights at both ends
    // that makes 241.
    EXPECT_TRUE(linesInOrder(tides.out, {"stations  2\n", "station 1 Harbour Mouth",
                                         "heights every 6 minutes: 241\n", "sun", "moon phases"}))
        << tides.out;
}

TEST_F(ChartTools, TidesPrintsStationsHeightsCurrentsAndSky) {
    ASSERT_EQ(run({CHART_GEN_BIN, "tides", dir.path()}).status, 0);
    const std::string chart = dir.file("tides.jub");
    // No station is given here, and the output expected is that of station 0.
    const ToolRun harbour = run({CHART_DUMP_BIN, "tides", chart, "--date", "2024-06-01T12:00"});
    ASSERT_EQ(harbour.status, 0) << harbour.out;
    EXPECT_TRUE(linesInOrder(
        harbour.out, {"stations  2\n", "0  HB01", "1  CS01", "station 0 Boston, Boston Harbor, Massachusetts",
                      "high and low water", "heights every 6 minutes: 241\n",
                      "height at 2024-06-01 12:00:", "sun", "moon", "moon phases"}))
        << harbour.out;
    // These texts begin with spaces, which linesInOrder can never match, so they are searched for
    // anywhere in the output and their order is not checked.
    EXPECT_NE(harbour.out.find("  high  "), std::string::npos);
    EXPECT_NE(harbour.out.find("  low   "), std::string::npos);
    EXPECT_NE(harbour.out.find("  rise\n"), std::string::npos);
    EXPECT_NE(harbour.out.find("  new moon\n"), std::string::npos);
    // The current station over two days: slacks between the streams, every stream on the half hour.
    const ToolRun narrows =
        run({CHART_DUMP_BIN, "tides", chart, "--station", "1", "--date", "2024-06-01T12:00", "--days", "2"});
    ASSERT_EQ(narrows.status, 0) << narrows.out;
    EXPECT_TRUE(linesInOrder(narrows.out, {"station 1 Harbour Narrows", "current (flood 65, ebb 245)"}));
    EXPECT_NE(narrows.out.find("  slack  0.00 kn\n"), std::string::npos);
    EXPECT_NE(narrows.out.find("current at 2024-06-01 12:00:"), std::string::npos);
    // Counts the stream lines by the two spaces after "kn". A slack line ends right after "kn" and
    // is passed over, which matters because slacks need not fall on a half hour.
    size_t streams = 0;
    for (size_t at = narrows.out.find(" kn  "); at != std::string::npos;
         at = narrows.out.find(" kn  ", at + 1)) {
        // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the output.
        const size_t line = narrows.out.rfind('\n', at) + 1;
        // Columns 16 and 17 hold the minutes: two spaces of indentation, ten characters of date, a
        // space, two digits of hour and a colon come first. A change to the layout of the line
        // shifts this offset.
        const std::string minute = narrows.out.substr(line + 16, 2);
        EXPECT_TRUE(minute == "00" || minute == "30") << narrows.out.substr(line, at - line);
        streams++;
    }
    // Two days hold 96 half hours, so a listing that covered only one day, about 48 streams, would
    // fail.
    EXPECT_GT(streams, 90u);
    // Bad arguments and a station that is not there.
    EXPECT_EQ(run({CHART_DUMP_BIN, "tides", chart}).status, 2);
    EXPECT_EQ(run({CHART_DUMP_BIN, "tides", chart, "--date", "yesterday"}).status, 2);
    // The chart has stations 0 and 1, so 5 is well formed but not found. That gives status 1,
    // where arguments that cannot be used give 2.
    EXPECT_EQ(run({CHART_DUMP_BIN, "tides", chart, "--station", "5", "--date", "2024-06-01T00:00"}).status,
              1);
}

}  // namespace

namespace {

TEST_F(ChartTools, TilePrintsObjectsChainsSoundingsRunsAndChoices) {
    ASSERT_EQ(run({CHART_GEN_BIN, "tiles", dir.path()}).status, 0);
    const std::string chart = dir.file("vectortiles.jub");
    // Status 1 means the tile is not in the chart, as for (9, 0) [5]; status 2 means unusable
    // arguments, such as "9,0" without a level or "--safety" without its value. Positions are
    // printed on a scale of 256 to a tile side: a U16 value of 1 becomes 256 / 65535 =
    // 0.0039063096.
    const std::vector<DumpCase> cases = {
        {{"1,0,4"},
         0,
         {"tile (1, 0) [4] layer 0: block 516, 236 bytes, leaf\n",
          "header: 40 bytes, encoding U16 (1), insignificant bits 4\n",
          "object 1: feature 1 (Feature 1, type 3, class 65535) z-order 2, geometry line (2), index 0 count "
          "3",
          "chain 1: flags 2 reversed, extensions 384 640, offset 0, 2 points: (116.029114, 28.0043335) "
          "(153.037491, 119.02916)\n",
          "chain 2: flags 1 masked, extensions 0 0, offset 0.0029297322, 3 points:", "ring 1: 2 chains\n",
          "(0.0039063096, 0.00781261921) depth 12345\n", "(0.0117189288, 0.0156252384) depth invalid\n",
          "visible no, feature visible yes, prepared: none (drawn by its geometry)\n",
          "run: z-order 5 objects 3 to 4\n", "run: z-order 7 objects 5 to 5\n"}},
        {{"1,0,4", "--no-spots"},
         0,
         {"object 3:", "soundings: 0 (not decoded for this view)\n",
          "visible no, feature visible yes, prepared: none (drawn by its geometry)\n"}},
        {{"0,0,4", "--layer", "1"},
         0,
         {"tile (0, 0) [4] layer 1: block 531 (ENC), 236 bytes, opaque, leaf\n",
          "object 0: feature 0 (ENC feature, type 0, class 65535) z-order 9"}},
        {{"9,0,4"}, 0, {"header: 40 bytes, encoding U8 (0)", "points: (128.501968, 64.2509842)\n"}},
        {{"9,0,5"}, 1, {}},
        {{"9,0"}, 2, {}},
        {{"1,0,4", "--safety"}, 2, {}},
    };
    expectDumpCases("tile", chart, cases);
}

TEST_F(ChartTools, GeometryPrintsShapesPositionsAndCandidates) {
    ASSERT_EQ(run({CHART_GEN_BIN, "tiles", dir.path()}).status, 0);
    const std::string chart = dir.file("vectortiles.jub");
    // The extensions of chain 1 lengthen its ends along the line. From (116.03, 28.00) to (153.04,
    // 119.03) the unit direction is about (0.3766, 0.9264), so moving the first point back by 384
    // gives x = 116.03 - 144.63 = -28.60, and moving the last on by 640 gives x = 394.08. Labels
    // and sounding positions are fractions of the tile side instead: 1.52590219e-05 is 1 / 65535.
    // The tile's objects end at 5, so 6 gives status 1, while -1 is refused as an argument with 2.
    const std::vector<DumpCase> cases = {
        {{"1,0,4", "0"},
         0,
         {"object 0: geometry point (byte 1, kind 1)\n",
          "points: (5.00007629, 11.0001678) (42.0084534, 102.024994)\n"}},
        // The label sits on the middle segment of the first chain; the second chain's two points
        // give no candidate.
        {{"1,0,4", "1"},
         0,
         {"object 1: geometry line (byte 2, kind 2)\n", "chain 1: flags 2 reversed, extensions 384 640",
          "extended: (-28.5987606, -327.718567) (394.083954, 711.900635)\n",
          "label: (0.236377507, 0.576318026) angle -1.18464\n",
          "contour label candidates: (0.236377507, 0.576318026) angle -1.18464\n"}},
        {{"1,0,4", "2"},
         0,
         {"object 2: geometry area (byte 3, kind 3)\n", "ring 0: 1 chains, 3 polygon points\n",
          "ring 1: 2 chains, 4 polygon points\n", "label: none\n", "centroid: ("}},
        {{"1,0,4", "3"}, 0, {"soundings: 2\n", "positions: (1.52590219e-05, 3.05180438e-05) angle 0"}},
        {{"1,0,4", "5"}, 0, {"object 5: geometry none (byte 0)\n"}},
        {{"1,0,4", "6"}, 1, {}},
        {{"1,0,4"}, 2, {}},
        {{"1,0,4", "-1"}, 2, {}},
    };
    expectDumpCases("geometry", chart, cases);
}

}  // namespace

namespace {

// Pixels of PNG files read back by python3-pil: "FILE X Y" gives the colour there, "FILE blue"
// and "FILE black" count the pure blue and black pixels of the top-left text corner.
std::string pixels(const std::vector<std::string>& queries) {
    // A query is split at single spaces, so a path with a space in it would be misread. The ranges
    // leave out their ends: the corner counted is x 1 to 119 and y 2 to 29. Only exact colours
    // count, so softened edges of letters are left out.
    std::string script =
        "import sys\nfrom PIL import Image\n"
        "for q in sys.argv[1:]:\n"
        "    f, *rest = q.split(' ')\n"
        "    im = Image.open(f).convert('RGB')\n"
        "    if rest[0] in ('blue', 'black'):\n"
        "        want = (0, 0, 255) if rest[0] == 'blue' else (0, 0, 0)\n"
        "        n = sum(1 for x in range(1, 120) for y in range(2, 30) if im.getpixel((x, y)) == want)\n"
        "        print(rest[0], n)\n"
        "    else:\n"
        "        print('%d %d %d' % im.getpixel((int(rest[0]), int(rest[1]))))\n";
    // With -c, sys.argv[0] is "-c" itself, so the queries begin at sys.argv[1].
    std::vector<std::string> args = {"/usr/bin/python3", "-c", script};
    args.insert(args.end(), queries.begin(), queries.end());
    std::string out;
    // The failure is returned as text, which equals none of the expected colours or counts, so the
    // caller's comparison fails and shows it.
    if (tessix_test::runProgram(args, "", &out) != 0) return "python failed: " + out;
    return out;
}

TEST_F(ChartTools, RenderDrawsTestPatternsBackgroundsAndTileIds) {
    ASSERT_EQ(run({CHART_GEN_BIN, "tiles", dir.path()}).status, 0);
    const std::string chart = dir.file("vectortiles.jub");
    const struct {
        std::vector<std::string> args;
        std::string png;
    } renders[] = {
        {{"1,0,4", "--debug"}, "even_odd.png"},
        {{"0,0,4", "--debug"}, "even_even.png"},
        {{"1,1,3", "--debug"}, "odd_even.png"},
        {{"0,1,3", "--debug"}, "odd_odd.png"},
        {{"1,0,4"}, "chart.png"},
        {{"1,0,4", "--target", "2,0,5", "--debug"}, "sub.png"},
        {{"0,0,4", "--layer", "1", "--debug"}, "enc.png"},
    };
    // The first pass must be finished before jub.ini is written, since its pictures are the ones
    // without tile ids. From then on the file lies in the chart's folder and applies to the second
    // pass.
    for (int withId = 0; withId < 2; withId++) {
        if (withId) tessix_test::writeFile(dir.file("jub.ini"), "[JubLib]\ndisplay_tile_id=true\n");
        for (const auto& r : renders) {
            std::vector<std::string> args = {CHART_DUMP_BIN, "render", chart};
            args.insert(args.end(), r.args.begin(), r.args.end());
            // The output path goes last, and the digit of the pass in front of its name keeps the
            // second pass from overwriting the pictures of the first.
            args.push_back(dir.file(std::to_string(withId) + r.png));
            const ToolRun done = run(args);
            ASSERT_EQ(done.status, 0) << done.out;
        }
    }
    const auto at = [&](const char* png) { return dir.file(png) + " 128 128"; };
    // RGB16 keeps 5 and 6 bits: 128 reads back as 132 (red, blue) and 130 (green), 64 as 66 and 65.
    EXPECT_EQ(pixels({at("0even_odd.png"), at("0even_even.png"), at("0odd_even.png"), at("0odd_odd.png"),
                      at("0chart.png"), at("0sub.png"), at("0enc.png")}),
              "132 130 255\n66 65 255\n255 65 66\n255 130 132\n255 255 0\n132 130 255\n66 65 255\n");
    // With no ids switched on, the text corner holds no pure blue or black, so the counts of the
    // second pass can only come from the ids.
    EXPECT_EQ(pixels({dir.file("0sub.png") + " blue", dir.file("0even_odd.png") + " black"}),
              "blue 0\nblack 0\n");
    const std::string ids =
        pixels({dir.file("1sub.png") + " blue", dir.file("1sub.png") + " black",
                dir.file("1even_odd.png") + " blue", dir.file("1even_odd.png") + " black"});
    int subBlue = 0, subBlack = 0, ownBlue = 0, ownBlack = 0;
    // All four numbers must be read; a text such as "python failed" matches none and is shown
    // instead.
    ASSERT_EQ(
        sscanf(ids.c_str(), "blue %d black %d blue %d black %d", &subBlue, &subBlack, &ownBlue, &ownBlack), 4)
        << ids;
    EXPECT_GT(subBlue, 20);  // the sub tile's id is blue
    // The background of this tile, 132 130 255, is not pure blue and so adds nothing to the count.
    EXPECT_EQ(ownBlue, 0);
    EXPECT_GT(ownBlack, 20);
}

TEST_F(ChartTools, RenderItemsListsTheItemsTheTargetIsHanded) {
    ASSERT_EQ(run({CHART_GEN_BIN, "tiles", dir.path()}).status, 0);
    const std::string chart = dir.file("vectortiles.jub");
    // Tile (0, 0) [5] is one quarter of (0, 0) [4], so positions double in it: (0.0039, 0.0078)
    // becomes (0.0078, 0.0157). The soundings lie near that corner, so the opposite quarter, (1,
    // 1) [5], gets none. A stored depth of 12345 appears as 1.2345 m, and an invalid one as nan.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    } cases[] = {
        {{"0,0,4"},
         {"render items for (0, 0) [4]: 2",
          "feature 3 type 1 level 0 depth 1.2345 m: (0.0039, 0.0078) 0.000 rad",
          "feature 3 type 1 level 0 depth nan m: (0.0118, 0.0157) 0.000 rad", "contour labels: 0 features"}},
        {{"0,0,4", "--target", "0,0,5"},
         {"render items for (0, 0) [5]: 2",
          "feature 3 type 1 level 0 depth 1.2345 m: (0.0078, 0.0157) 0.000 rad"}},
        {{"0,0,4", "--target", "1,1,5"}, {"render items for (1, 1) [5]: 0", "contour labels: 0 features"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {CHART_DUMP_BIN, "render", chart};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--items");
        // Each case writes to the same picture, which is harmless because only the printed list is
        // checked.
        args.push_back(dir.file("items.png"));
        const ToolRun r = run(args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(linesInOrder(r.out, c.lines)) << r.out;
    }
}

// As an RGB16 picture stores the colour.
QRgb stored(QRgb colour) {
    // Passing the colour through a real RGB16 image applies the same rounding as the rendered
    // picture has. For 0xc8e4f8, red 200 keeps its upper 5 bits, 25, and is read back as 25 * 8 +
    // 6 = 206.
    QImage image(1, 1, QImage::Format_RGB16);
    image.setPixel(0, 0, colour);
    return image.pixel(0, 0);
}

TEST_F(ChartTools, RenderShadesDepthAreasByTheViewsBands) {
    ASSERT_EQ(run({CHART_GEN_BIN, "tiles", dir.path()}).status, 0);
    const std::string chart = dir.file("depths.jub");
    // Each band is a lower depth, an upper depth and a colour.
    const std::vector<std::string> bands = {"--shade", "0,5,#c8e4f8",   "--shade", "5,10,#a0ccec",
                                            "--shade", "10,20,#80b4e0", "--shade", "20,100,#6898c8"};
    // Takes its list by value, so the bands are put in front of a copy and the shared list stays
    // as it is for the other cases.
    const auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), bands.begin(), bands.end());
        return more;
    };
    const QRgb land = 0xe8d8a8, unshaded = 0xb0c8d8, contour = 0x002d64;
    // Along row 128 the band edges (and contours) lie at x 12, 49, 106, 140, 175 and 206.
    const struct {
        const char* what;
        std::vector<std::string> args;
        // Pairs of x and the colour expected there on row 128. The edges at 49 and 206 lie inside
        // one band, 0 to 5 and 20 to 100, so the shade is the same on both sides; the edges at
        // 106, 140 and 175 are where the shade changes, at 5, 10 and 20.
        std::vector<std::pair<int, QRgb>> at;
    } cases[] = {
        {"unshaded", {}, {{5, land}, {30, unshaded}, {190, unshaded}, {49, contour}, {106, contour}}},
        {"shaded",
         bands,
         {{5, land},
          {30, 0xc8e4f8},
          {80, 0xc8e4f8},
          {123, 0xa0ccec},
          {158, 0x80b4e0},
          {190, 0x6898c8},
          {230, 0x6898c8},
          {140, contour}}},
        // Contours switched off or filtered: the bands of one shade on either side show through.
        {"no_contours", with({"--no-contours"}), {{49, 0xc8e4f8}, {206, 0x6898c8}}},
        {"filtered",
         with({"--filter", "5,4,12"}),
         {{49, 0xc8e4f8}, {106, contour}, {140, contour}, {206, 0x6898c8}}},
    };
    // Within this test the name hides the function pixels() above.
    chart_test::PixelChecks pixels;
    for (const auto& c : cases) {
        // Named after its case, so no picture is overwritten before verify() runs.
        const std::string png = std::string(c.what) + ".png";
        std::vector<std::string> args = {CHART_DUMP_BIN, "render", chart, "0,0,0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(pixels.file(png));
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.out;
        // The colour goes through stored(), as the raw value would differ from the pixel read
        // back.
        for (const auto& [x, colour] : c.at)
            pixels.at(png, x, 128, stored(colour), std::string(c.what) + " x " + std::to_string(x));
    }
    // Comes after the loop, when every picture has been written and every expected pixel noted.
    pixels.verify();
    // Each of these must be refused as an argument: among them limits in the wrong order, a
    // missing colour, a colour by name, a limit that is not a number and a colour of five digits.
    for (const char* bad : {"5,0,#ffffff", "0,5", "0,5,red", "a,5,#ffffff", "0,5,#12345", ""})
        EXPECT_EQ(run({CHART_DUMP_BIN, "render", chart, "0,0,0", "--shade", bad, dir.file("bad.png")}).status,
                  2)
            << bad;
}

}  // namespace
