// A chart task written in plain C: the header compiles as strict C99, and the program builds a
// chart set of a base-map and a card folder and renders through the reuse rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "chart_test_util.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_frames.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using chart_test::run;

namespace {

TEST(QuilletCProgramTest, HeaderIsStrictC99) {
    tessix_test::TempDir dir;
    const std::string src = TESSIX_SOURCE_DIR;
    std::filesystem::create_directories(dir.file("chartengine/capi"));
    std::filesystem::copy_file(src + "/src/chartengine/capi/jub_quillet_interface.h",
                               dir.file("chartengine/capi/jub_quillet_interface.h"));
    std::filesystem::copy_file(src + "/src/chartengine/capi/jub_quillet_query.h",
                               dir.file("chartengine/capi/jub_quillet_query.h"));
    std::filesystem::create_directories(dir.file("chart_render"));
    std::filesystem::copy_file(src + "/tools/chart_render/chart_task_settings.h",
                               dir.file("chart_render/chart_task_settings.h"));
    std::filesystem::copy_file(src + "/tests/capi_program/capi_program.c", dir.file("capi_program.c"));
    const chart_test::ToolRun r =
        run({"/usr/bin/gcc", "-std=c99", "-Wall", "-Werror", "-pedantic", "-I", dir.path(), "-c",
             dir.file("capi_program.c"), "-o", dir.file("capi_program.o")});
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(QuilletCProgramTest, RendersThenReusesByteForByte) {
    tessix_test::TempDir base, card, out;
    tessix_test::FrameChartSpec spec;
    ASSERT_TRUE(tessix_test::frameChart(spec).write(base.file("basemap.jub")));
    spec.areasPerTile = 6;
    ASSERT_TRUE(tessix_test::frameChart(spec).write(card.file("card.jub")));
    // chart_render takes Mercator metres a pixel and hands the interface the ground metres of that
    // scale at the centre: the C program is given the very same ground scale.
    const std::string mercator = "20308.532237714902";
    const std::string ground = [&] {
        char text[40];
        snprintf(text, sizeof text, "%.17g",
                 strtod(mercator.c_str(), nullptr) * JubLib::WebMercator::MetersPerMercatorMeter(10));
        return std::string(text);
    }();
    // An odd width: the buffer's rows are width x 2 bytes, not padded.
    const chart_test::ToolRun r = run(
        {CAPI_PROGRAM_BIN, base.path(), card.path(), out.file("frame"), "201", "120", "10", "20", ground});
    ASSERT_EQ(r.status, 0) << r.out;
    const char* expected =
        "percentage before 0\n"
        "gps time 1\n"
        "render 0: 0, percentage 100\n"
        "render 1: 0, percentage 100\n"
        "render 2: 0, percentage 100\n"
        "render 3: 0, percentage 100\n"
        "render 4: 0, percentage 100\n"
        "percentage at night 0\n"
        "render 5: 0, percentage 100\n"
        "closed: 1\n";
    std::string lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("create map file", 0) != 0) lines += line + "\n";
    EXPECT_EQ(lines, expected);
    const std::string complete = tessix_test::readFile(out.file("frame2.raw"));
    EXPECT_EQ(complete.size(), 201u * 120 * 2);
    EXPECT_EQ(tessix_test::readFile(out.file("frame3.raw")), complete);
    EXPECT_NE(tessix_test::readFile(out.file("frame0.raw")), std::string(201 * 120 * 2, '\0'));

    // chart_render --capi makes the same calls: its frame, read back with python3-pil, is the C
    // program's complete one pixel for pixel.
    const chart_test::ToolRun tool =
        run({CHART_RENDER_BIN, base.path(), card.path(), "--capi", "--center", "10,20", "--mpp", mercator,
             "--size", "201x120", "--still-clock", "--out", out.file("tool.png")});
    ASSERT_EQ(tool.status, 0) << tool.out;
    // The tool's percentages: a fast render complete at once (no cached tile stood in), then a
    // detailed one.
    EXPECT_NE(tool.out.find("scale: " + ground + " ground metres a pixel\n"), std::string::npos) << tool.out;
    EXPECT_NE(tool.out.find("render 1: fast, result 0, percentage 100\n"
                            "render 2: detailed, result 0, percentage 100\n"),
              std::string::npos)
        << tool.out;
    const std::string script = std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/frame_compare.py";
    const chart_test::ToolRun cmp =
        run({"/usr/bin/python3", script, out.file("frame2.raw"), "201x120", out.file("tool.png")});
    ASSERT_EQ(cmp.status, 0) << cmp.out;
    std::istringstream counts(cmp.out);
    int same = -1, different = -1, colours = -1;
    counts >> same >> different >> colours;
    EXPECT_EQ(same, 201 * 120) << cmp.out;
    EXPECT_EQ(different, 0);
    EXPECT_GT(colours, 2);  // the chart's areas, not the background alone
}

}  // namespace
