// chart_gen's presentation chart and settings files as chart_dump prints them: the settings file
// load chose and its fields, the fonts of the text definitions, the symbol names and the contour
// checkers of every level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_test_util.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"

namespace {

using chart_test::run;
using chart_test::ToolRun;

// Runs the chart generator and the dump program as separate processes and looks for expected
// pieces in what they print. The fixture fills one folder with the presentation chart and the
// settings files, and its tests walk tables of arguments and expected pieces. The theme test works
// in a folder of its own and has Python look at the icon files as well. Output is checked only for
// pieces being present, so additional lines fail nothing.
class PresentationTools : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sets go into the same folder. A failed ASSERT here keeps the test body from
        // running, so a generator failure is not reported again as missing output.
        ASSERT_EQ(run({CHART_GEN_BIN, "presentation", dir.path()}).status, 0);
        ASSERT_EQ(run({CHART_GEN_BIN, "settings", dir.path()}).status, 0);
    }
    tessix_test::TempDir dir;
};

TEST_F(PresentationTools, Settings) {
    // The path decides which settings file is loaded: the folder leads to jub.ini, lake.jub to
    // lake.ini and missing.jub to none, which must still end with status 0. The contour limit is
    // expected in both units: 1000 ft x 0.3048 = 304.8 m.
    const struct {
        std::string path;
        std::vector<std::string> has;
    } cases[] = {
        {dir.path(),
         {"settings file              " + dir.file("jub.ini") + "\n",
          "defaultChart               \"lake.jub\"\n", "boundaryPenColor           #00FF00 alpha 128\n",
          "disabledLayers             3 5 0\n", "minimumZOrder              0 (used)\n",
          "hazardTextPen              #FF0000 alpha 255\n", "backgroundColor            invalid\n",
          "maxContourDepth            1000 ft (304.8000 m)\n"}},
        {dir.file("lake.jub"),
         {"settings file              " + dir.file("lake.ini") + "\n", "defaultTheme               \"DAY\"\n",
          "renderFishing              no\n", "defaultChart               \"test.jub\"\n"}},
        {dir.file("odd.jub"),
         {"defaultChart               \"test.jub\"\n", "contourGridSize            4\n",
          "contourOverzoomLevels      3\n", "contourDistanceBetween     60\n",
          "contourGridDeadspace       0.3\n", "drawBoundaryPen            no\n",
          "antiAlias                  no\n"}},
        {dir.file("missing.jub"),
         {"settings file              none\n", "defaultChart               (null)\n"}},
    };
    for (const auto& c : cases) {
        const ToolRun r = run({CHART_DUMP_BIN, "settings", c.path});
        EXPECT_EQ(r.status, 0) << c.path;
        for (const std::string& line : c.has) EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
}

TEST_F(PresentationTools, TablesOfThePresentationChart) {
    const std::string chart = dir.file("presentation.jub");
    // A third argument changes the result for the same chart: 3780 brings the italic font from 16
    // to 13 pt, and 0.5 makes level 4 start at 0.0000 m instead of 10.0000 m. Pieces that end in a
    // newline also pin the end of their line; the others leave the rest of it open.
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> has;
    } cases[] = {
        {{"textdefs", chart},
         {"theme 2 \"DAY\", header 16 bytes, records of 32 bytes, 3 records\n",
          "font \"DejaVu Sans\" 22 pt, weight 700 (legacy 75), letter spacing 0.0\n",
          "font \"DejaVu Sans\" 16 pt, weight 700 (legacy 75), italic, letter spacing -0.5\n"}},
        {{"textdefs", chart, "3780"}, {"font \"DejaVu Sans\" 13 pt, weight 700 (legacy 75), italic"}},
        {{"symbols", chart},
         {"kind 1 point, theme 2\n", "\"BOYCAN01\" -> svg 1\n", "kind 2 line", "\"DEPCNT02\" -> svg 5\n",
          "kind 3 area", "\"DIAMOND1\" -> svg 0\n"}},
        {{"contours", chart},
         {"checker for 2 m down to 36000 ft: 9 levels\n",
          "level 2: every contour from 0.0000 m; nothing shallower\n",
          "level 4: every contour from 10.0000 m; shallower: 0.0000 m 2.0000 m 4.0000 m 6.0000 m 8.0000 m\n",
          "2.0000 m to 10.0000 m every invalid\n"}},
        {{"contours", chart, "0.5"}, {"level 4: every contour from 0.0000 m; nothing shallower\n"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv = {CHART_DUMP_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ToolRun r = run(argv);
        EXPECT_EQ(r.status, 0) << c.args[0];
        for (const std::string& line : c.has) EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    }
    // The command that succeeds on presentation.jub must end with status 1 on lake.jub.
    EXPECT_EQ(run({CHART_DUMP_BIN, "symbols", dir.file("lake.jub")}).status, 1);
}

}  // namespace

// The themed chart under a theme: its type, colours, pens and the icons written as PNG files that
// python3-pil reads at their tabled sizes.
TEST(ThemeTools, PresentationUnderAThemeWithItsIcons) {
    tessix_test::TempDir dir;
    ASSERT_EQ(run({CHART_GEN_BIN, "themes", dir.path()}).status, 0);
    const std::string icons = dir.file("icons");
    // The theme is asked for with its _USA ending, while the expected output names the theme
    // without it and gives the _USA icons a line of their own.
    const ToolRun r = run({CHART_DUMP_BIN, "presentation", dir.file("themes.jub"), "--theme",
                           "Large-Icons_Small-Text_Day_USA", "--icons", icons});
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* has :
         {"  _USA icons {a3a2a1a0-a5a4-a7a6-a8a9-aaabacadaeaf}\n",
          "theme: \"Large-Icons_Small-Text_Day\" type 5 day text\n", "  4 #FFF01515\n",
          "  1: pen #FFF01515 width 512 dashes 4 2 1 4 2 1 background #FFBFBE8F width 1024 dashes 6 3\n",
          "  2: pen none background none\n", "ENC symbols: 70, palette 1\n",
          "mariner settings: flags 0x22 safety depth 12 shallow 3 safety 12 deep 40 lights 9\n",
          "  6: 192,0 0x0 delta -16,-32\n"})
        EXPECT_NE(r.out.find(has), std::string::npos) << has << r.out;
    // With -c, sys.argv[1] is the icon folder, and a failed assert ends Python with a nonzero
    // status. The highest alpha value must be 255, so an icon without a single opaque pixel fails
    // even when its size is right.
    const ToolRun pil = run({"/usr/bin/python3", "-c",
                             "import sys\nfrom PIL import Image\n"
                             "for k, size in ((0, (32, 32)), (4, (16, 17)), (9, (16, 17))):\n"
                             "    im = Image.open('%s/icon%d.png' % (sys.argv[1], k))\n"
                             "    assert im.size == size, (k, im.size)\n"
                             "    assert im.getchannel('A').getextrema()[1] == 255, k\n",
                             icons});
    EXPECT_EQ(pil.status, 0) << pil.out;
    // Here --theme comes last and has no value to take, which must end with status 1.
    EXPECT_EQ(run({CHART_DUMP_BIN, "presentation", dir.file("themes.jub"), "--theme"}).status, 1);
}
