// harbour_gen as scripts/run runs it: the engine base map read by chart_dump and drawn by
// chart_render, with land where the shorelines have it, and the simulated receiver's route in the
// harbour's water.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cmath>
#include <fstream>
#include <sstream>

#include "chart_test_util.h"
#include "fixtures/chart_frames.h"
#include "fixtures/test_paths.h"
#include "platform/dd_gps_sim.h"

using chart_test::run;

namespace {

class HarbourTool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new tessix_test::TempDir;
        s_run = new chart_test::ToolRun(run({HARBOUR_GEN_BIN, s_dir->path()}));
    }
    static void TearDownTestSuite() {
        delete s_run;
        delete s_dir;
    }
    void SetUp() override {
        if (!tessix_test::haveProgram("/usr/bin/gmt")) GTEST_SKIP() << "gmt not installed";
        ASSERT_EQ(s_run->status, 0) << s_run->out;
    }
    static std::string basemap() { return s_dir->path() + "/usr/tessix/Vossart/unified-basemap-r1.jub"; }
    static tessix_test::TempDir* s_dir;
    static chart_test::ToolRun* s_run;
};
tessix_test::TempDir* HarbourTool::s_dir = nullptr;
chart_test::ToolRun* HarbourTool::s_run = nullptr;

TEST_F(HarbourTool, TheBaseMapIsAValidBaseMapFile) {
    const chart_test::ToolRun h = run({CHART_DUMP_BIN, "header", basemap()});
    ASSERT_EQ(h.status, 0) << h.out;
    EXPECT_NE(h.out.find("valid             yes"), std::string::npos) << h.out;
    EXPECT_NE(h.out.find("590843"), std::string::npos) << "the base map's part number\n" << h.out;
}

// The colour at the middle of a drawn view: the chart's land or its water.
TEST_F(HarbourTool, LandIsWhereTheShorelinesHaveIt) {
    const uint32_t land = tessix_test::kFrameChartColours[4], water = tessix_test::kFrameChartColours[1];
    const auto near = [](QRgb c, uint32_t want) {
        return std::abs(qRed(c) - (int)((want >> 16) & 255)) < 12 &&
               std::abs(qGreen(c) - (int)((want >> 8) & 255)) < 12 &&
               std::abs(qBlue(c) - (int)(want & 255)) < 12;
    };
    const struct {
        const char* what;
        const char* at;
        const char* level;
        bool land;
    } places[] = {
        {"Helsinki's centre", "60.1700,24.9400", "10", true},
        {"Espoo", "60.2050,24.6560", "9", true},
        {"the open gulf off Espoo", "60.0000,24.7000", "10", false},
        {"between Porkkala and Helsinki", "59.9500,24.8000", "8", false},
        {"Tallinn", "59.4370,24.7450", "8", true},
        {"the Gulf of Finland's middle", "59.7500,25.5000", "7", false},
        {"Stockholm's hinterland", "59.5000,17.5000", "5", true},
        {"the Baltic off Gotland", "56.5000,19.6000", "5", false},
        {"Madrid", "40.4000,-3.7000", "4", true},
        {"the North Atlantic", "45.0000,-30.0000", "3", false},
        {"the Sahara", "23.0000,12.0000", "2", true},
        {"the Pacific", "0.0000,-150.0000", "1", false},
    };
    for (const auto& p : places) {
        const std::string png = s_dir->file("view.png");
        const chart_test::ToolRun r =
            run({CHART_RENDER_BIN, s_dir->path() + "/usr/tessix/Vossart", "--center", p.at, "--level",
                 p.level, "--size", "64x64", "--out", png});
        ASSERT_EQ(r.status, 0) << p.what << r.out;
        QImage image(QString::fromStdString(png));
        ASSERT_FALSE(image.isNull()) << p.what;
        const QRgb c = image.pixel(32, 32);
        EXPECT_TRUE(near(c, p.land ? land : water))
            << p.what << ": " << std::hex << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
    }
}

TEST_F(HarbourTool, TheBoatsRouteKeepsToWater) {
    const std::string file = s_dir->path() + "/sim/harbour.txt";
    ASSERT_TRUE(DD_GPS_SIM_bLoadHarbour(file.c_str()));
    std::vector<std::pair<double, double>> route;
    std::ifstream in(file);
    for (std::string word; in >> word && word == "route";) {
        double lat, lon;
        in >> lat >> lon;
        route.push_back({lat, lon});
    }
    ASSERT_GE(route.size(), 4u);
    // Every 20 m along every leg the harbour has water at least 2 m deep under the boat.
    for (size_t i = 0; i < route.size(); i++) {
        const auto a = route[i], b = route[(i + 1) % route.size()];
        const double metres = std::hypot((b.first - a.first) * 111320, (b.second - a.second) * 55660);
        for (int s = 0; s <= (int)(metres / 20); s++) {
            const double t = metres > 0 ? s * 20 / metres : 0;
            float depth = -1;
            ASSERT_TRUE(DD_GPS_SIM_bDepthAt(a.first + t * (b.first - a.first),
                                            a.second + t * (b.second - a.second), &depth))
                << "leg " << i << " at " << t;
            EXPECT_GE(depth, 2.0f) << "leg " << i << " at " << t;
        }
    }
    DD_GPS_SIM_vForgetHarbour();
}

}  // namespace
