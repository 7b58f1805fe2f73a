// chart_render --whole-frame on a generated chart: pngcheck accepts the PNG, and python3-pil finds
// it equal to the render loop's picture of the same view away from tile seams and area edges (a
// turned loop picture blends at edges).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chart_test_util.h"
#include "fixtures/test_paths.h"

using chart_test::run;

namespace {

// Metres per pixel at the equator for 256-pixel tiles, as text for --mpp: level 3 gives
// 40075016.68557849 / 2048, about 19567.88. Seventeen significant digits let the double survive
// the trip through text unchanged; fewer could give the render loop a slightly different scale.
std::string mppOf(int level) {
    std::ostringstream s;
    s.precision(17);
    s << 40075016.68557849 / (256.0 * std::ldexp(1.0, level));
    return s.str();
}

TEST(ChartRenderWholeFrame, MatchesTheRenderLoopAwayFromSeams) {
    tessix_test::TempDir dir;
    ASSERT_EQ(run({CHART_GEN_BIN, "frames", dir.path()}).status, 0);
    const std::string chart = dir.file("frames.jub");
    const std::string check =
        std::string(tessix_test::kSourceDir) + "/tests/chartengine/tools/whole_frame_check.py";
    // Position and rotation stay text so that both renders and the checking script receive exactly
    // the same characters. The turns include none, a skewed one and a negative quarter turn.
    const struct {
        const char *lat, *lon;
        int level;
        const char* rot;
        const char* size;
    } views[] = {
        {"56.3", "-50.4", 3, "0", "240x160"},
        {"56.3", "-50.4", 3, "20", "400x240"},
        {"-39.6", "108", 4, "133.7", "240x160"},
        {"56.3", "-50.4", 2, "-90", "160x240"},
    };
    for (const auto& v : views) {
        const std::string what =
            std::string(v.lat) + "," + v.lon + " level " + std::to_string(v.level) + " rot " + v.rot;
        const std::string center = std::string(v.lat) + "," + v.lon;
        chart_test::ToolRun r =
            run({CHART_RENDER_BIN, chart, "--whole-frame", "--center", center, "--level",
                 std::to_string(v.level), "--size", v.size, "--rot", v.rot, "--out", dir.file("whole.png")});
        ASSERT_EQ(r.status, 0) << what << r.out;
        r = run({"/usr/bin/pngcheck", "-q", dir.file("whole.png")});
        EXPECT_EQ(r.status, 0) << what << r.out;
        // The loop takes the chart's directory and a scale, where the whole-frame call takes the
        // file and a level.
        r = run({CHART_RENDER_BIN, dir.path(), "--center", center, "--mpp", mppOf(v.level), "--size", v.size,
                 "--rot", v.rot, "--out", dir.file("loop.png")});
        ASSERT_EQ(r.status, 0) << what << r.out;
        // The loop picks its level from the scale, so its output must name the level asked for, or
        // the two pictures are not comparable. The comma keeps "level 3" from matching "level 30".
        ASSERT_NE(r.out.find("level " + std::to_string(v.level) + ","), std::string::npos) << r.out;
        r = run({"/usr/bin/python3", check, dir.file("whole.png"), dir.file("loop.png"), v.lat, v.lon,
                 std::to_string(v.level), v.rot});
        ASSERT_EQ(r.status, 0) << what << r.out;
        std::istringstream in(r.out);
        // Output that ends early leaves the values not reached at -1, so a missing checked, wrong
        // or colours count fails its test below.
        int checked = -1, shifted = -1, wrong = -1, colours = -1, blended = -1;
        in >> checked >> shifted >> wrong >> colours >> blended;
        EXPECT_GT(checked, 0) << what;
        EXPECT_EQ(wrong, 0) << what;
        // Integer division: 30000 checked allows at most 29 shifted. Below 1000 checked the bound
        // is 0, which even no shift at all fails to meet.
        EXPECT_LT(shifted, checked / 1000) << what;
        // A turned loop picture is smoothed once: edges of areas and icons blend, nothing else.
        EXPECT_LT(blended, checked / 50) << what;
        // Areas, not the background alone.
        EXPECT_GT(colours, 1) << what;
    }
}

TEST(ChartRenderWholeFrame, RefusesWhatItCannotDraw) {
    tessix_test::TempDir dir;
    ASSERT_EQ(run({CHART_GEN_BIN, "frames", dir.path()}).status, 0);
    const std::string chart = dir.file("frames.jub"), out = dir.file("w.png");
    // Status 2 answers arguments that do not go with --whole-frame: a second chart, --mpp in place
    // of --level, or --repeat. Status 1 answers a well-formed command whose chart file does not
    // exist.
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{chart, chart, "--whole-frame", "--center", "0,0", "--level", "2", "--size", "64x64", "--out", out},
         2},
        {{chart, "--whole-frame", "--center", "0,0", "--mpp", "100", "--size", "64x64", "--out", out}, 2},
        {{chart, "--whole-frame", "--center", "0,0", "--level", "2", "--size", "64x64", "--out", out,
          "--repeat", "2"},
         2},
        {{dir.file("none.jub"), "--whole-frame", "--center", "0,0", "--level", "2", "--size", "64x64",
          "--out", out},
         1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {CHART_RENDER_BIN};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run(args).status, c.status) << c.args[0];
    }
}

}  // namespace
