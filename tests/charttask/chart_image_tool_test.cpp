// chart_image run as a user runs it, over the generator's ports chart around Elba: the port symbol
// is read back from the PNG with Pillow. Ports show below scale 16 only, where the window spans at
// most 8 km: the boat must be near the port.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

namespace {

// The pixels that differ from the picture's most common colour (the chart's background: the
// generator's chart has no layers), as "count left top right bottom".
const char* const kMarkScript =
    "import sys\n"
    "from PIL import Image\n"
    "im = Image.open(sys.argv[1]).convert('RGB')\n"
    "assert im.size == (1024, 768), im.size\n"
    "ground = max(im.getcolors(1 << 20))[1]\n"
    "pts = [(x, y) for y in range(768) for x in range(1024) if im.getpixel((x, y)) != ground]\n"
    "xs, ys = [p[0] for p in pts] or [0], [p[1] for p in pts] or [0]\n"
    "print(len(pts), min(xs), min(ys), max(xs), max(ys))\n";

TEST(ChartImageTool, PortSymbolAtElbaBelowScale16) {
    tessix_test::TempDir dir;
    const std::string charts = dir.path() + "/card/DEVEDIRO/CHARTS";
    std::filesystem::create_directories(charts);
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen",
                                       "--ports", "--kind", "2", charts + "/EU001.ZV1"},
                                      "", &out),
              0)
        << out;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("marks.py"), kMarkScript));
    struct Case {
        const char* scale;
        bool symbol;
    };
    // Portoferraio; at 16 ports are no longer drawn and no station lies near.
    const Case cases[] = {{"14", true}, {"15", true}, {"16", false}};
    for (const Case& c : cases) {
        const std::string png = dir.file(std::string("elba") + c.scale + ".png");
        ASSERT_EQ(
            tessix_test::runProgram(
                {CHART_IMAGE_BIN, dir.path() + "/card", "42.8167,10.3167", c.scale, "-o", png}, "", &out),
            0)
            << c.scale;
        ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", dir.file("marks.py"), png}, "", &out), 0)
            << out;
        int count = 0, left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_EQ(sscanf(out.c_str(), "%d %d %d %d %d", &count, &left, &top, &right, &bottom), 5) << out;
        if (!c.symbol) {
            EXPECT_EQ(count, 0) << "scale " << c.scale << ": nothing but the background";
            continue;
        }
        // The symbol alone, 26 pixels a side, near the middle: the image is centred on the map pixel
        // nearest the boat.
        EXPECT_EQ(right - left + 1, 26) << "scale " << c.scale << ": " << out;
        EXPECT_EQ(bottom - top + 1, 26) << "scale " << c.scale << ": " << out;
        EXPECT_GT(count, 300) << "scale " << c.scale;
        EXPECT_LT(std::abs((left + right) / 2 - 512) + std::abs((top + bottom) / 2 - 384), 150) << out;
    }
}

}  // namespace
