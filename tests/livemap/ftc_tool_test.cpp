// `livemap ftc` on synthetic cones and a square shoal, checked against the shapes themselves by an
// independent reader with shapely (ftc_reference.py): the chains on the contour circle, the offset
// route at its distance on the deeper side, and a route without self-crossings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "graphics/g_png.h"

namespace ftc_tool_test {
namespace {

using tessix_test::runProgram;

constexpr double kLat = 57.8, kLon = 11.6, kMetresPerDegree = 111177.4733520388;

struct ToolCase {
    const char* name;
    const char* shape;      // --cone or --hump and its values about kLat, kLon
    const char* reference;  // the shape for ftc_reference.py, or "" for the simplicity check alone
    double east, south;     // the cursor from the centre, metres
    double interval, offset;
    int side;
};

class FtcTool : public ::testing::TestWithParam<ToolCase> {
protected:
    tessix_test::TempDir m_dir;
};

TEST_P(FtcTool, AgreesWithTheShape) {
    const ToolCase& c = GetParam();
    char lat[32], lon[32], interval[16], offset[16], side[4];
    snprintf(lat, sizeof lat, "%.9f", kLat - c.south / kMetresPerDegree);
    snprintf(lon, sizeof lon, "%.9f", kLon + c.east / (kMetresPerDegree * std::cos(kLat * M_PI / 180)));
    snprintf(interval, sizeof interval, "%g", c.interval);
    snprintf(offset, sizeof offset, "%g", c.offset);
    snprintf(side, sizeof side, "%d", c.side);
    const std::string png = m_dir.path() + "/ftc.png";
    const std::string shape = std::string(c.shape);
    const std::string kind = shape.substr(0, shape.find(' ')), values = shape.substr(shape.find(' ') + 1);
    std::string out;
    ASSERT_EQ(runProgram({LIVEMAP_BIN, "ftc", kind, values, lat, lon, interval, offset, side, "--png", png,
                          "--size", "400x400", "--scale", "1"},
                         "", &out),
              0)
        << out;
    EXPECT_NE(out.find("contour mode 1 "), std::string::npos) << out.substr(0, 400);
    std::vector<std::string> args = {"/usr/bin/python3", FTC_REFERENCE_PY};
    if (*c.reference)
        args.insert(args.end(), {"--cone", c.reference, "--interval", interval, "--offset", offset});
    else
        args.push_back("--simple");
    std::string verdict;
    EXPECT_EQ(runProgram(args, out, &verdict), 0) << verdict;
    EXPECT_EQ(verdict, "ok\n");
    // The picture: the depth map with the route (magenta) over it.
    std::vector<U16> px(400 * 400, 0);
    ASSERT_TRUE(G_PNG_bReadRGB565(png.c_str(), px.data(), 400, 400, 400));
    EXPECT_NE(std::count(px.begin(), px.end(), 0xF81F), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Livemap, FtcTool,
    ::testing::Values(
        // A shoal 2 m at the apex deepening 0.1 m a metre: contours 10 m apart, 100 m out.
        ToolCase{"ConeOnTheContour", "--cone 57.8,11.6,2,0.1", "2,0.1", 100, 0, 1.0, 0, 1},
        ToolCase{"ConeOffsetDeeper", "--cone 57.8,11.6,2,0.1", "2,0.1", 0, 80, 1.0, 3, 1},
        ToolCase{"ConeOffsetShallower", "--cone 57.8,11.6,2,0.1", "2,0.1", -60, 0, 1.0, -2.5, 2},
        // A hole 20 m deep at the apex: deeper water inside.
        ToolCase{"HoleOffsetDeeper", "--cone 57.8,11.6,20,-0.05", "20,-0.05", 0, -150, 0.5, 4, 2},
        // A square shoal: the route offset inward folds at the corners; loop removal unfolds it.
        ToolCase{"SquareShoalInward", "--hump 57.8,11.6,2,10,120", "", 63, 0, 1.0, -5, 1}),
    [](const ::testing::TestParamInfo<ToolCase>& i) { return std::string(i.param.name); });

// The tool refuses what it cannot use and says when no contour is near.
TEST(FtcToolUse, Refusals) {
    std::string out;
    EXPECT_EQ(runProgram({LIVEMAP_BIN, "ftc", "--cone", "57.8,11.6,2", "57.8", "11.6", "1"}, "", &out), 1);
    EXPECT_EQ(runProgram({LIVEMAP_BIN, "ftc", "--cone", "57.8,11.6,2,0.1", "57.8", "11.6", "1", "0", "3"}, "",
                         &out),
              1);
    // The apex is flat ground at 2 m: no contour within five cells.
    EXPECT_EQ(runProgram({LIVEMAP_BIN, "ftc", "--hump", "57.8,11.6,2,10,120", "57.8", "11.6", "1"}, "", &out),
              1);
    EXPECT_NE(out.find("no contour"), std::string::npos) << out;
    EXPECT_EQ(runProgram({LIVEMAP_BIN, "ftc", "--cone", "57.8,11.6,2,0.1", "57.8", "11.6", "0"}, "", &out),
              1);
}

}  // namespace
}  // namespace ftc_tool_test
