// harbour_gen as scripts/run runs it: the engine base map read by chart_dump and drawn by
// chart_render, with land where the shorelines have it; the detailed chart over it, every object
// class read back and its depth shades, contours and navigation marks drawn at harbour scale as
// the chart task draws it; the simulated receiver's route in the harbour's water; the harbour's
// vector chart card read by vkit_dump and drawn by vkit_plot, and the lake card read, queried and
// drawn by lakecard, each through the unit's own libraries.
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
#include "fixtures/harbour_lake.h"
#include "fixtures/harbour_maps.h"
#include "fixtures/harbour_vector.h"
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
    static std::string vectorChart() {
        return s_dir->path() + "/cards/helsinki/DEVEDIRO/CHARTS/" + tessix_test::kHarbourVectorChart;
    }
    static std::string lakeCard() { return s_dir->path() + "/cards/lohja"; }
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

// Colours of a picture and how many pixels have each.
std::map<QRgb, int> colourCounts(const std::string& png) {
    QImage image(QString::fromStdString(png));
    std::map<QRgb, int> counts;
    if (image.isNull()) return counts;
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++) counts[image.pixel(x, y) & 0xFFFFFF]++;
    return counts;
}

// The vector card as the chart database reader reads it: every object class, the six depth bands
// as the limits of their layers, the contours' depths, the marks' names, the light's sectors and
// the soundings' values.
TEST_F(HarbourTool, TheVectorCardHoldsEveryObjectClassWithItsValues) {
    EXPECT_TRUE(std::filesystem::is_regular_file(s_dir->path() + "/cards/helsinki/" +
                                                 tessix_test::kHarbourVectorCard))
        << "the card's name file";
    const chart_test::ToolRun d = run({VKIT_DUMP_BIN, vectorChart()});
    ASSERT_EQ(d.status, 0) << d.out.substr(0, 2000);
    std::set<std::string> classes;
    const std::regex feature("\n    feature \\d+ (\\S+)");
    for (std::sregex_iterator i(d.out.begin(), d.out.end(), feature), end; i != end; ++i)
        classes.insert((*i)[1]);
    for (const std::string& acronym : tessix_test::harbourVectorClasses())
        EXPECT_TRUE(classes.count(acronym)) << acronym << " missing";
    // Values of one attribute of the features of one class, as the reader prints them.
    const auto values = [&](const std::string& acronym, const std::string& attribute) {
        std::set<std::string> out;
        const std::regex value("feature \\d+ " + acronym + " [^\n]*\n(?:      [^\n]*\n)*?      attribute " +
                               attribute + " (?:#\\d+ \")?([^\"\n ]+(?: [^\"\n]+)?)");
        for (std::sregex_iterator i(d.out.begin(), d.out.end(), value), end; i != end; ++i)
            out.insert((*i)[1]);
        return out;
    };
    std::vector<std::pair<int, int>> bands;
    const std::regex band("code 38 \"Depth\" limits (\\d+) (\\d+) unit 2");
    for (std::sregex_iterator i(d.out.begin(), d.out.end(), band), end; i != end; ++i)
        bands.push_back({std::stoi((*i)[1]), std::stoi((*i)[2])});
    EXPECT_EQ(bands,
              (std::vector<std::pair<int, int>>{{0, 2}, {2, 5}, {5, 10}, {10, 20}, {20, 30}, {30, 50}}));
    EXPECT_EQ(values("DEPCNT", "VALDCO"),
              (std::set<std::string>{"10 unit 2", "2 unit 2", "20 unit 2", "30 unit 2", "5 unit 2"}));
    // The contours' depths as labels, with the names of places, harbours and the sea.
    const std::set<std::string> labels = values("annota", "OBJNAM");
    for (const char* name : {"2", "5", "10", "20", "30", "Helsinki", "Espoo", "Suomenlinna", "Harmaja",
                             "West Harbour", "Gulf of Finland"})
        EXPECT_TRUE(labels.count(name)) << name;
    EXPECT_EQ(values("HRBFAC", "OBJNAM"), (std::set<std::string>{"South Harbour", "West Harbour"}));
    EXPECT_EQ(values("LIGHTS", "SECTR1"),
              (std::set<std::string>{"0 unit 5", "20 unit 5", "300 unit 5", "340 unit 5"}))
        << "Harmaja's three sectors and the pier light all round";
    EXPECT_EQ(values("BCNLAT", "OBJNAM"),
              (std::set<std::string>{"Lauttasaari beacon", "Suomenlinna beacon"}));
    EXPECT_GE(values("BOYLAT", "OBJNAM").size(), 6u) << "the fairway's numbered buoys";
    EXPECT_EQ(values("TOPMAR", "TOPSHP").size(), 3u) << "cone, can and cardinal top marks";
    EXPECT_EQ(values("RESARE", "OBJNAM"), (std::set<std::string>{"Santahamina"}));
    EXPECT_EQ(values("FAIRWY", "OBJNAM"), (std::set<std::string>{"Lauttasaari fairway"}));
    EXPECT_EQ(values("UWTROC", "WATLEV").size(), 2u) << "an underwater rock and one awash";
    const std::regex sounding("SOUNDG [^\n]* value ([0-9.]+)\n");
    int soundings = 0;
    for (std::sregex_iterator i(d.out.begin(), d.out.end(), sounding), end; i != end; ++i, soundings++)
        EXPECT_GT(std::stod((*i)[1]), 0) << (*i)[0];
    EXPECT_GT(soundings, 500);
}

// The plotter's drawing off Pihlajasaari in the chart task's day colours: land, water of two shades
// (the plotter shades the depths shallower than the safety contour of 5 m and leaves the deeper
// white), contours and soundings, the fairway's outline.
TEST_F(HarbourTool, TheVectorCardDrawsLandDepthShadesAndContours) {
    const std::string png = s_dir->file("vector.png");
    const chart_test::ToolRun r = run({VKIT_PLOT_BIN, vectorChart(), "--centre", "60.12,24.90", "--range",
                                       "2", "--safety", "5", "-o", png});
    ASSERT_EQ(r.status, 0) << r.out;
    std::map<QRgb, int> c = colourCounts(png);
    const int total = 800 * 480;
    EXPECT_GT(c[0xFFFFAD], total / 100) << "land";
    EXPECT_GT(c[0xB5FFFF], total / 50) << "water shallower than the safety contour";
    EXPECT_GT(c[0x6BFFFF], total / 100) << "the shallowest band";
    EXPECT_GT(c[0xFFFFFF], total / 4) << "the deep water";
    EXPECT_GT(c[0x4A4952], 2000) << "contours and coastline";
    EXPECT_GT(c[0x000000], 500) << "soundings";
    EXPECT_GT(c[0xB549AD], 300) << "the fairway";
}

// The lake card as the lake chart library reads it: its set-up and levels, the navigation aids with
// their symbols and long texts, chart texts, towns and the lake's name.
TEST_F(HarbourTool, TheLakeCardReadsBackWithEveryKindOfObject) {
    const chart_test::ToolRun info = run({LAKECARD_BIN, "info", lakeCard()});
    ASSERT_EQ(info.status, 0) << info.out;
    for (const char* line : {"name          \"LOHJANJARVI\"", "zone          35",
                             "depth unit    quarter metres", "levels        3"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << "\n" << info.out;
    const auto items = [&](const char* kind) {
        const chart_test::ToolRun e = run({LAKECARD_BIN, "enum", lakeCard(), kind, "--long-texts"});
        EXPECT_EQ(e.status, 0) << e.out;
        std::map<int, std::vector<std::string>> out;  // by value
        std::istringstream in(e.out);
        for (std::string line; std::getline(in, line);) {
            std::istringstream f(line);
            int k, value, priority, code, x, y;
            if (!(f >> k >> value >> priority >> code >> x >> y)) continue;
            std::string text;
            std::getline(f, text);
            out[value].push_back(text.empty() ? text : text.substr(1));
        }
        return out;
    };
    const auto aids = items("3");
    for (const tessix_test::LakeSymbol& s : tessix_test::lakeSymbols())
        EXPECT_TRUE(aids.count(s.value)) << s.name << " missing";
    ASSERT_TRUE(aids.count(1) && aids.count(2));
    EXPECT_GE(aids.at(1).size() + aids.at(2).size(), 6u) << "the fairway's buoys";
    EXPECT_NE(aids.at(6)[0].find("Sectors R 40-80, W 80-120, G 120-160"), std::string::npos) << aids.at(6)[0];
    std::set<std::string> texts;
    for (const auto& [value, t] : items("4")) texts.insert(t.begin(), t.end());
    for (const char* text :
         {"Lohjansaari", "Lohja fairway", "Lohja harbour", "Restricted area", "Fl(2) 6s", "Wk 6.5"})
        EXPECT_TRUE(texts.count(text)) << text;
    std::set<std::string> towns;
    for (const auto& [value, t] : items("11")) towns.insert(t.begin(), t.end());
    EXPECT_EQ(towns, (std::set<std::string>{"Karjalohja", "Lohja", "Virkkala"}));
    const auto lakes = items("12");
    ASSERT_TRUE(lakes.count(2));
    EXPECT_EQ(lakes.at(2), std::vector<std::string>{"Lohjanj\xe4rvi"});
}

// The chart-info texts at the wreck: the depth there, then the wreck and the cardinal buoy beside it.
TEST_F(HarbourTool, TheLakeCardAnswersTheChartInfoQuery) {
    const chart_test::ToolRun e = run({LAKECARD_BIN, "enum", lakeCard(), "3", "--long-texts"});
    ASSERT_EQ(e.status, 0);
    const std::regex wreck("3 7 \\d+ \\d+ (\\d+) (\\d+) Wreck");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(e.out, m, wreck)) << e.out;
    const chart_test::ToolRun ll = run({LAKECARD_BIN, "utm", "-i", "-z", "35", m[1], m[2]});
    ASSERT_EQ(ll.status, 0) << ll.out;
    std::istringstream at(ll.out);
    double lat = 0, lon = 0;
    at >> lat >> lon;
    const chart_test::ToolRun q = run({LAKECARD_BIN, "query", lakeCard(), "--lat", std::to_string(lat),
                                       "--lon", std::to_string(lon), "--scale", "4", "--radius", "300"});
    ASSERT_EQ(q.status, 0) << q.out;
    EXPECT_TRUE(std::regex_search(q.out, std::regex("^\\d+ (to \\d+ )?feet"))) << q.out;
    EXPECT_NE(q.out.find("Wreck\tDepth over it 6.5 m"), std::string::npos) << q.out;
    EXPECT_NE(q.out.find("North cardinal buoy"), std::string::npos) << q.out;
}

// The library's drawing as the chart panes draw it (depth colours 4, contour lines on) at 8 m a
// pixel: land, water in five shades or more (pale to deep blue), contour lines in black; at 4 m a
// pixel the contour labels of the card's label file.
TEST_F(HarbourTool, TheLakeCardDrawsLandDepthShadesContoursAndLabels) {
    const std::vector<std::string> common = {
        "--centre", "60.232,23.93", "--depth-colours", "4", "--contour-lines", "1", "--size", "800x480"};
    const auto render = [&](const std::string& card, const char* scale, const std::string& png) {
        std::vector<std::string> args = {LAKECARD_BIN, "render", card, "--scale", scale, "-o", png};
        args.insert(args.end(), common.begin(), common.end());
        const chart_test::ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("result 0 clError_Success"), std::string::npos) << r.out;
        return colourCounts(png);
    };
    std::map<QRgb, int> c = render(lakeCard(), "8", s_dir->file("lake8.png"));
    const int total = 800 * 480;
    int shades = 0, land = 0;
    for (const auto& [colour, n] : c) {
        const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
        if (b >= 248 && std::abs(r - g) < 8 && n * 200 >= total) shades++;
        if (std::abs(r - 178) < 8 && std::abs(g - 165) < 8 && std::abs(b - 99) < 8) land += n;
    }
    EXPECT_GE(shades, 5) << "depth shades";
    EXPECT_GT(land, total / 40) << "land";  // the shores either side of the wide part
    EXPECT_GT(c[0x000000], total / 200) << "contour lines";
    // The labels: the same view without the card's label file differs.
    const std::string bare = s_dir->file("lake-bare");
    std::filesystem::create_directories(bare);
    std::filesystem::copy(lakeCard() + "/Tkmark", bare + "/Tkmark", std::filesystem::copy_options::recursive);
    std::filesystem::remove(bare + "/Tkmark/" + tessix_test::kLakePrefix + "ctextA.bin");
    const std::map<QRgb, int> with = render(lakeCard(), "4", s_dir->file("lake4.png")),
                              without = render(bare, "4", s_dir->file("lake4-bare.png"));
    EXPECT_NE(with, without) << "contour labels";
}

}  // namespace
