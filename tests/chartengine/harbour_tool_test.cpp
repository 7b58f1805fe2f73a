// harbour_gen as scripts/run runs it: the engine base map read by chart_dump and drawn by
// chart_render, with land where the shorelines have it; the detailed chart over it, every object
// class read back and its depth shades, contours and navigation marks drawn at harbour scale as
// the chart task draws it; and the simulated receiver's route in the harbour's water.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "chart_test_util.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_frames.h"
#include "fixtures/chart_s52_colours.h"
#include "fixtures/harbour_maps.h"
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
    static std::string internal() { return s_dir->path() + "/usr/tessix/Vossart"; }
    static std::string basemap() { return internal() + "/unified-basemap-r1.jub"; }
    static std::string detail() { return internal() + "/helsinki-harbour.jub"; }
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
    // The base map alone: the detailed chart over it draws the harbour in its own colours.
    const std::string alone = s_dir->file("basemap");
    std::filesystem::create_directories(alone);
    for (const auto& e : std::filesystem::directory_iterator(internal()))
        if (e.path().filename().string().rfind("unified-basemap-r1.", 0) == 0)
            std::filesystem::create_symlink(e.path(), alone + "/" + e.path().filename().string());
    for (const auto& p : places) {
        const std::string png = s_dir->file("view.png");
        const chart_test::ToolRun r = run(
            {CHART_RENDER_BIN, alone, "--center", p.at, "--level", p.level, "--size", "64x64", "--out", png});
        ASSERT_EQ(r.status, 0) << p.what << r.out;
        QImage image(QString::fromStdString(png));
        ASSERT_FALSE(image.isNull()) << p.what;
        const QRgb c = image.pixel(32, 32);
        EXPECT_TRUE(near(c, p.land ? land : water))
            << p.what << ": " << std::hex << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
    }
}

// Every object class of the detailed chart is there, as chart_dump reads its definitions: each
// definition's S-57 class, and six depth bands from the shore to 50 m.
TEST_F(HarbourTool, TheDetailedChartHoldsEveryObjectClass) {
    const chart_test::ToolRun h = run({CHART_DUMP_BIN, "header", detail()});
    ASSERT_EQ(h.status, 0) << h.out;
    EXPECT_NE(h.out.find("valid             yes"), std::string::npos) << h.out;
    EXPECT_NE(h.out.find(std::to_string(tessix_test::kHarbourDetailPart)), std::string::npos) << h.out;
    const chart_test::ToolRun f = run({CHART_DUMP_BIN, "features", detail()});
    ASSERT_EQ(f.status, 0) << f.out.substr(0, 2000);
    std::map<int, std::set<std::string>> names;  // by class code
    const std::regex definition("definition \\d+ \"([^\"]*)\"[^]*?source (\\d+)");
    for (std::sregex_iterator i(f.out.begin(), f.out.end(), definition), end; i != end; ++i)
        names[std::stoi((*i)[2])].insert((*i)[1]);
    for (const std::string& acronym : tessix_test::harbourDetailClasses()) {
        const int code = tessix_test::s57ObjectClass(acronym);
        EXPECT_TRUE(names.count(code)) << acronym << " (" << code << ") missing";
    }
    EXPECT_GE(names[tessix_test::s57ObjectClass("DEPARE")].size(), 5u) << "depth bands";
    for (const char* name : {"Helsinki", "Espoo", "Suomenlinna", "West Harbour", "South Harbour"})
        EXPECT_TRUE(names[tessix_test::s57ObjectClass("BUAARE")].count(name) ||
                    names[tessix_test::s57ObjectClass("LNDRGN")].count(name) ||
                    names[tessix_test::s57ObjectClass("HRBFAC")].count(name))
            << name;
}

// The chart task's drawing (chart_render --capi: its settings, both charts of the internal folder)
// of the harbour at 8 Mercator metres (4 m) a pixel off Espoo, where the boat's fairway starts: the
// detailed chart's depth areas in their shades, its contours and their labels, the fairway's red and
// green buoys and its land, none of which the base map has. RGB565 frames: colours within 24, land
// within 10.
TEST_F(HarbourTool, TheDetailedChartShowsDepthShadesContoursAndMarks) {
    const std::string png = s_dir->file("harbour.png");
    const chart_test::ToolRun r = run({CHART_RENDER_BIN, internal(), "--capi", "--center", "60.112,24.800",
                                       "--mpp", "8", "--size", "800x480", "--out", png});
    ASSERT_EQ(r.status, 0) << r.out;
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_RGB32);
    // Tiles of 306 pixels here: no line down or across the frame where they meet.
    EXPECT_EQ(chart_test::seams(image, true, image.height() / 5), std::vector<int>()) << "columns";
    EXPECT_EQ(chart_test::seams(image, false, image.width() / 5), std::vector<int>()) << "rows";
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) counts[image.pixel(x, y) & 0xFFFFFF]++;
    const auto near = [](QRgb c, uint32_t want, int within) {
        return std::abs(qRed(c) - (int)((want >> 16) & 255)) <= within &&
               std::abs(qGreen(c) - (int)((want >> 8) & 255)) <= within &&
               std::abs(qBlue(c) - (int)(want & 255)) <= within;
    };
    const auto pixels = [&](uint32_t want, int within = 24) {
        int n = 0;
        for (const auto& [c, k] : counts)
            if (near(c, want, within)) n += k;
        return n;
    };
    const auto s52 = [](const char* token) {
        for (const tessix_test::S52Colour& c : tessix_test::s52Colours())
            if (std::string(c.token) == token) return c.colour[0] & 0xFFFFFF;
        return 0u;
    };
    const int total = image.width() * image.height();
    // Water in at least four shades, each a fortieth of the view or more, none of them land.
    int shades = 0;
    for (const auto& [c, k] : counts)
        if (k * 40 >= total && qBlue(c) > qRed(c) + 16) shades++;
    EXPECT_GE(shades, 4) << "depth shades";
    // The base map's land is 0xe0d090, some 24 from it in each channel.
    EXPECT_GT(pixels(s52("LANDA"), 10), total / 100) << "the detailed chart's land";
    // The red and green of the lateral buoys' symbols.
    EXPECT_GT(pixels(0xd62021), 40) << "port hand buoys";
    EXPECT_GT(pixels(0x21a221), 40) << "starboard hand buoys";
    // Contour lines in the contours' dark blue, and their labels and the soundings in black.
    EXPECT_GT(pixels(0x002c63), 500) << "depth contours";
    EXPECT_GT(pixels(0x000000), 1000) << "contour labels and soundings";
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
