// Follow-the-contour from a chart task written in plain C: the header compiles as strict C99 and
// the program selects, reads, follows and clears through it on the sample contour chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "chart_test_util.h"
#include "fixtures/chart_contours.h"
#include "fixtures/test_paths.h"

using chart_test::run;

namespace {

TEST(QuilletFtcProgramTest, HeaderIsStrictC99) {
    tessix_test::TempDir dir;
    const std::string src = TESSIX_SOURCE_DIR;
    std::filesystem::create_directories(dir.file("chartengine/capi"));
    for (const char* header : {"jub_quillet_interface.h", "jub_quillet_query.h", "jub_quillet_ftc.h"})
        std::filesystem::copy_file(src + "/src/chartengine/capi/" + header,
                                   dir.file(std::string("chartengine/capi/") + header));
    std::filesystem::copy_file(src + "/tests/capi_program/capi_ftc_program.c",
                               dir.file("capi_ftc_program.c"));
    const chart_test::ToolRun r =
        run({"/usr/bin/gcc", "-std=c99", "-Wall", "-Werror", "-pedantic", "-I", dir.path(), "-c",
             dir.file("capi_ftc_program.c"), "-o", dir.file("capi_ftc_program.o")});
    EXPECT_EQ(r.status, 0) << r.out;
}

// The top of the sample chart's 10 m ring, a stored vertex (about 45.2031 N, 84.5025 W).
TEST(QuilletFtcProgramTest, SelectsFollowsAndClears) {
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::sampleContourChart().write(dir.file("contours.jub")));
    const chart_test::ToolRun r = run({CAPI_FTC_PROGRAM_BIN, dir.path(), "45.20308", "-84.50254"});
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<std::string, std::string> lines;
    std::istringstream in(r.out);
    std::vector<std::string> options;
    for (std::string line; std::getline(in, line);) {
        const std::string key = line.substr(0, line.find(' '));
        if (key == "option:" || line.rfind("option ", 0) == 0)
            options.push_back(line);
        else if (!lines.count(key))
            lines[key] = line;
        else
            lines[key + "2"] = line;
    }
    EXPECT_EQ(lines["far:"], "far: found 0, depth 0.00");
    EXPECT_EQ(lines["found"], "found 1, depth 32.81 ft");
    // A ring of about 1 km: each highlight contour is half of it, from the selected vertex.
    EXPECT_EQ(lines["left"].substr(0, 39), "left 21: first 45.203072,-84.502548 las");
    EXPECT_EQ(lines["right"].substr(0, 40), "right 21: first 45.203072,-84.502548 las");
    EXPECT_NE(lines["left"].find("beyond 0.0,0.0"), std::string::npos);
    EXPECT_EQ(lines["follow"], "follow 0: first 0.000000,0.000000 last 0.000000,0.000000 beyond 0.0,0.0");
    ASSERT_EQ(options.size(), 6u) << r.out;
    for (const std::string& o : options) {
        // 450 m at 45 N are about 640 Mercator metres: every follow path is cut at 60 points.
        EXPECT_NE(o.find(": follow 60: first 45.2"), std::string::npos) << o;
        EXPECT_NE(o.find("beyond 0.0,0.0"), std::string::npos) << o;
    }
    EXPECT_EQ(lines["left2"].substr(0, 8), "left 21:");
    EXPECT_EQ(lines["left2"].find("first 45.203072"), std::string::npos);  // moved by the offset
    EXPECT_EQ(lines["cleared:"], "cleared: 0 0 0, depth 0.00");
}

}  // namespace
