// A table of the standard's symbology cases, a case a row: the class, attributes and geometry of
// its features, the mariner's settings it is drawn with, and what it must show, both in what
// chart_dump s52 says of the tile and on the frame chart_render draws. Each row is a chart of its
// own: the 2 x 2 ENC tiles of the fixtures' writer, drawn at a pixel a tile unit, so that a
// feature's block units (0 to 512 across, y down) are its frame pixels.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "fixtures/chart_enc_tiles.h"
#include "fixtures/chart_features.h"
#include "fixtures/chart_s52_colours.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"

namespace {

using chart_test::run;
using chart_test::ToolRun;
using tessix_test::EncTileFeature;
using tessix_test::EncValue;

const std::string kFixtures = std::string(TESSIX_SOURCE_DIR) + "/tests/fixtures";

uint16_t cls(const char* acronym) {
    return (uint16_t)tessix_test::s57ObjectClass(acronym);
}
uint16_t att(const char* acronym) {
    return (uint16_t)tessix_test::s57Attribute(acronym);
}
EncValue real(const char* acronym, double v) {
    return tessix_test::encReal(att(acronym), v);
}
EncValue integer(const char* acronym, int v) {
    return tessix_test::encInt(att(acronym), v);
}
EncValue list(const char* acronym, std::vector<int> codes) {
    return tessix_test::encList(att(acronym), codes);
}

const char* procedureOf(const char* acronym) {
    const std::string a = acronym;
    if (a == "DEPARE" || a == "DRGARE") return "CS(DEPARE02)";
    if (a == "DEPCNT") return "CS(DEPCNT02)";
    if (a == "OBSTRN" || a == "UWTROC") return "CS(OBSTRN06)";
    if (a == "WRECKS") return "CS(WRECKS04)";
    if (a == "LIGHTS") return "CS(LIGHTS05)";
    if (a == "TOPMAR") return "CS(TOPMAR01)";
    if (a == "SLCONS") return "CS(SLCONS03)";
    if (a == "LNDARE") return "AC(LANDA)";
    return "CS(QUALIN01)";
}

// A feature of the class with its procedure: an area between two corners, a line through its
// points (all in one tile) or a point.
EncTileFeature area(const char* acronym, std::vector<EncValue> values, double x0, double y0, double x1,
                    double y1) {
    return {{acronym, 12, cls(acronym), values}, {procedureOf(acronym)}, {{x0, y0}, {x1, y1}}};
}
EncTileFeature line(const char* acronym, std::vector<EncValue> values,
                    std::vector<std::array<double, 2>> at) {
    return {{acronym, 11, cls(acronym), values}, {procedureOf(acronym)}, at};
}
EncTileFeature point(const char* acronym, std::vector<EncValue> values, double x, double y,
                     const char* instruction = nullptr) {
    return {
        {acronym, 10, cls(acronym), values}, {instruction ? instruction : procedureOf(acronym)}, {{x, y}}};
}
EncTileFeature depths(double drval1, double drval2, double x0, double y0, double x1, double y1) {
    return area("DEPARE", {real("DRVAL1", drval1), real("DRVAL2", drval2)}, x0, y0, x1, y1);
}

QRgb day(const char* token) {
    return tessix_test::s52Colour(token, tessix_test::S52Palette::Day) & 0xFFFFFF;
}

// Colours at the frame's 16-bit precision.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

struct Frame {
    QImage image;
    bool is(int x, int y, const char* token) const { return near(image.pixel(x, y), day(token)); }
    // Pixels of the colour in the rectangle from (x0, y0) to (x1, y1), ends included.
    int count(const char* token, int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) n += is(x, y, token);
        return n;
    }
    // Runs of the colour along a row (a column when x0 == x1), within two pixels of it: one for a
    // solid line, many for a dashed one.
    int runs(const char* token, int x0, int y0, int x1, int y1) const {
        int n = 0;
        bool on = false;
        const bool across = x0 == x1;
        const int steps = across ? std::abs(y1 - y0) : std::abs(x1 - x0);
        for (int i = 0; i <= steps; i++) {
            const int x = across ? x0 : x0 + (x1 > x0 ? i : -i), y = across ? y0 + (y1 > y0 ? i : -i) : y0;
            bool now = false;
            for (int d = -2; d <= 2 && !now; d++) now = across ? is(x + d, y, token) : is(x, y + d, token);
            n += now && !on;
            on = now;
        }
        return n;
    }
};

struct Settings {
    double safety = 10;
    int shades = 0;  // 0: the chart's mariner settings (two)
};

struct Case {
    const char* name;
    std::vector<EncTileFeature> features;
    Settings settings;
    std::vector<const char*> dump;  // lines (or parts of lines) of the dump of its tiles
    std::vector<const char*> absent;
    std::function<bool(const Frame&)> frame;
};

struct Drawn {
    Frame frame;
    std::string dump;
};

Drawn draw(const Case& k, const tessix_test::TempDir& dir) {
    const std::vector<std::string> symbols = {"DANGER01", "DANGER02", "ISODGR01", "UWTROC03", "UWTROC04",
                                              "OBSTRN01", "LOWACC01", "QUESMRK1", "TOPMAR02", "TOPMAR10",
                                              "TOPMAR34", "LIGHTS11", "LIGHTS12", "LIGHTS13", "LIGHTS81",
                                              "LIGHTS82", "LITDEF11", "BOYCAN01", "BCNLAT15", "WRECKS05"};
    tessix_test::EncTileChart chart = tessix_test::encTileChartOf(k.features, k.name, symbols, kFixtures);
    const std::string folder =
        dir.file(std::string("case") + std::to_string(std::hash<std::string>()(k.name)));
    EXPECT_EQ(run({"/bin/mkdir", "-p", folder}).status, 0);
    EXPECT_TRUE(chart.writer.write(folder + "/case.jub"));
    char centre[64], mpp[32];
    snprintf(centre, sizeof centre, "%.10f,%.10f", chart.lat, chart.lon);
    // Mercator metres of one tile unit at the chart's level.
    snprintf(mpp, sizeof mpp, "%.12g", 40075016.68557849 / (256.0 * std::ldexp(1.0, chart.level)));
    std::vector<std::string> options = {"--safety", std::to_string(k.settings.safety)};
    if (k.settings.shades) options.insert(options.end(), {"--shades", std::to_string(k.settings.shades)});
    std::vector<std::string> render = {
        CHART_RENDER_BIN, folder,  "--center",           centre, "--mpp", mpp, "--size",
        "512x512",        "--out", folder + "/frame.png"};
    render.insert(render.end(), options.begin(), options.end());
    const ToolRun r = run(render);
    EXPECT_EQ(r.status, 0) << k.name << r.out;
    std::string dumped;
    for (int ty = 0; ty < 2; ty++)
        for (int tx = 0; tx < 2; tx++) {
            const std::string tile = std::to_string(chart.x + tx) + "," + std::to_string(chart.y + ty) + "," +
                                     std::to_string(chart.level);
            std::vector<std::string> dump = {CHART_DUMP_BIN, "s52", folder + "/case.jub", tile};
            dump.insert(dump.end(), options.begin(), options.end());
            const ToolRun d = run(dump);
            EXPECT_EQ(d.status, 0) << k.name << d.out;
            dumped += d.out;
        }
    Drawn out;
    out.frame.image =
        QImage(QString::fromStdString(folder + "/frame.png")).convertToFormat(QImage::Format_RGB32);
    out.dump = dumped;
    return out;
}

TEST(S52Cases, TheStandardsSymbologyDrawnAndDumped) {
    tessix_test::TempDir dir;
    // The edge between a 5 to 10 m area (left) and a 10 to 20 m one (right) at x 128: inside the
    // tiles of the left column, which the areas cross.
    const std::vector<EncTileFeature> edge = {depths(5, 10, 0, 0, 128, 512),
                                              depths(10, 20, 128, 0, 512, 512)};
    const auto onEdge = [](const Frame& f) { return f.count("DEPSC", 125, 20, 131, 490); };
    const Case cases[] = {
        // Depth areas against the safety contour: two shades by the chart's mariner settings.
        {"5-10 and 10-20 m at safety 5",
         edge,
         {5},
         {"colour DEPDW", "safety contour 5.0000 m\n"},
         {"along ("},
         [&](const Frame& f) { return f.is(60, 100, "DEPDW") && f.is(400, 100, "DEPDW") && onEdge(f) == 0; }},
        {"5-10 and 10-20 m at safety 10",
         edge,
         {10},
         {"colour DEPVS", "colour DEPDW", "safety contour 10.0000 m\n", "between 5.0000 m and 10.0000 m\n"},
         {},
         [&](const Frame& f) {
             return f.is(60, 100, "DEPVS") && f.is(400, 100, "DEPDW") && onEdge(f) > 2 * 470;
         }},
        // No contour at 8 m: the edge at 10 m is the safety contour.
        {"5-10 and 10-20 m at safety 8",
         edge,
         {8},
         {"safety contour 10.0000 m\n", "between 5.0000 m and 10.0000 m\n"},
         {},
         [&](const Frame& f) {
             return f.is(60, 100, "DEPVS") && f.is(400, 100, "DEPDW") && onEdge(f) > 2 * 470;
         }},
        {"5-10 and 10-20 m at safety 20",
         edge,
         {20},
         {"colour DEPVS"},
         {"colour DEPDW", "along ("},
         [&](const Frame& f) { return f.is(60, 100, "DEPVS") && f.is(400, 100, "DEPVS") && onEdge(f) == 0; }},
        {"four shades",
         {depths(0, 1.5, 0, 0, 128, 512), depths(2, 5, 128, 0, 256, 512), depths(10, 20, 256, 0, 384, 512),
          depths(30, 50, 384, 0, 512, 512)},
         {10, 4},
         {"colour DEPMD", "colour DEPDW"},
         {},
         [&](const Frame& f) {
             return f.is(60, 100, "DEPVS") && f.is(190, 100, "DEPMS") && f.is(320, 100, "DEPMD") &&
                    f.is(450, 100, "DEPDW");
         }},
        // Drying, DRVAL1 missing or DRVAL2 0: intertidal.
        {"intertidal areas",
         {depths(-1, 0.5, 0, 0, 160, 512), area("DEPARE", {real("DRVAL2", 5)}, 160, 0, 320, 512),
          depths(0, 0, 320, 0, 512, 512)},
         {10},
         {"colour DEPIT, overlay drying\n", "colour DEPIT\n"},
         {},
         [&](const Frame& f) {
             return f.count("DEPIT", 170, 20, 310, 490) > 20000 &&
                    f.count("DEPIT", 330, 20, 500, 490) > 20000;
         }},
        {"dredged to 3 m at safety 10",
         {depths(20, 50, 0, 0, 512, 512), area("DRGARE", {real("DRVAL1", 3)}, 100, 100, 412, 412)},
         {10},
         {"DEPARE02, pen DASH,1,CHGRF, colour DEPVS, pattern DRGARE01\n"},
         {},
         [&](const Frame& f) {
             // Dashed round its outline, and no line where the tiles cut it.
             return f.count("DEPVS", 120, 120, 392, 392) > 20000 &&
                    f.runs("CHGRF", 110, 100, 400, 100) > 10 &&
                    f.count("DEPSC", 110, 254, 400, 258) + f.count("DEPSC", 254, 110, 258, 400) == 0;
         }},
        // A T-junction: the shallow area on the left meets a deep and a shallow one on the right;
        // only the deep one's stretch is the safety contour.
        {"safety contour along part of an edge",
         {depths(5, 10, 0, 0, 128, 512), depths(10, 20, 128, 0, 512, 100), depths(3, 5, 128, 100, 512, 512)},
         {10},
         {"between 5.0000 m and 10.0000 m\n"},
         {"between 5.0000 m and 3.0000 m"},
         [&](const Frame& f) {
             return f.count("DEPSC", 125, 10, 131, 90) > 2 * 75 && f.count("DEPSC", 125, 110, 131, 490) == 0;
         }},
        {"safety contour of low accuracy",
         {depths(5, 10, 0, 0, 128, 512),
          area("DEPARE", {real("DRVAL1", 10), real("DRVAL2", 20), integer("QUAPOS", 4)}, 128, 0, 512, 512)},
         {10},
         {"between 5.0000 m and 10.0000 m, dashed\n"},
         {},
         [&](const Frame& f) { return f.runs("DEPSC", 128, 20, 128, 490) > 10; }},
        // Areas that meet on the tiles' cut at x 256: each tile holds one side of the edge, its
        // stretch along the cut masked; the other side is the next tile's area.
        {"5-10 and 10-20 m meeting on the tiles' cut at safety 10",
         {depths(5, 10, 0, 0, 256, 512), depths(10, 20, 256, 0, 512, 512)},
         {10},
         {"along (256.0000, 0.0000) to (256.0000, 256.0000) between 5.0000 m and 10.0000 m\n",
          "along (0.0000, 0.0000) to (0.0000, 256.0000) between 10.0000 m and 5.0000 m\n"},
         {},
         [&](const Frame& f) { return f.count("DEPSC", 253, 20, 259, 490) > 2 * 470; }},
        {"10-20 and 20-50 m meeting on the tiles' cut at safety 10",
         {depths(10, 20, 0, 0, 256, 512), depths(20, 50, 256, 0, 512, 512)},
         {10},
         {},
         {"along ("},
         [&](const Frame& f) {
             return f.is(60, 100, "DEPDW") && f.is(400, 100, "DEPDW") &&
                    f.count("DEPSC", 0, 0, 511, 511) == 0;
         }},
        // Deep water whose neighbouring tile holds no area along the cut: unsurveyed beyond.
        {"deep water beside a tile without areas",
         {depths(20, 50, 0, 0, 256, 512), area("LNDARE", {}, 400, 100, 450, 150)},
         {10},
         {"along (256.0000, 0.0000) to (256.0000, 256.0000) between 20.0000 m and land\n"},
         {},
         [&](const Frame& f) { return f.count("DEPSC", 253, 20, 259, 490) > 470; }},
        // Land beside deep water: the edge of safe water.
        {"deep water at the coast",
         {area("LNDARE", {}, 0, 0, 128, 512), depths(20, 50, 128, 0, 512, 512)},
         {10},
         {"between land and 20.0000 m\n"},
         {},
         [&](const Frame& f) { return f.count("DEPSC", 125, 20, 131, 490) > 2 * 470; }},
        // Contours: the safety contour above a depth area written after it, ordinary ones in DEPCN,
        // low accuracy dashed.
        {"contours",
         {line("DEPCNT", {real("VALDCO", 10)}, {{300, 60}, {500, 60}}),
          line("DEPCNT", {real("VALDCO", 15)}, {{300, 120}, {500, 120}}),
          line("DEPCNT", {real("VALDCO", 20), integer("QUAPOS", 4)}, {{300, 180}, {500, 180}}),
          depths(5, 10, 0, 0, 256, 512), depths(10, 30, 256, 0, 512, 512)},
         {10},
         {"CS(DEPCNT02): DEPCNT02, pen SOLD,2,DEPSC\n", "CS(DEPCNT02): DEPCNT02, pen SOLD,1,DEPCN\n",
          "CS(DEPCNT02): DEPCNT02, pen DASH,1,DEPCN\n"},
         {},
         [&](const Frame& f) {
             return f.count("DEPSC", 310, 57, 490, 63) >= 2 * 180 &&
                    f.count("DEPCN", 310, 117, 490, 123) >= 180 &&
                    f.count("DEPCN", 310, 117, 490, 123) < 2 * 180 &&
                    f.runs("DEPCN", 310, 180, 490, 180) > 10;
         }},
        // Positions of low accuracy and shorelines.
        {"rock of low accuracy",
         {depths(0, 2, 0, 0, 512, 512),
          point("UWTROC", {real("VALSOU", 1), integer("WATLEV", 3), integer("QUAPOS", 4)}, 100, 100)},
         {10},
         {"symbol DANGER01", "item LOWACC01 order 0"},
         {},
         [&](const Frame& f) { return f.count("CHMGF", 88, 88, 112, 112) > 10; }},
        {"coastlines",
         {line("COALNE", {integer("QUAPOS", 4)}, {{40, 60}, {220, 60}}),
          line("COALNE", {integer("CONRAD", 1)}, {{40, 120}, {220, 120}}),
          line("COALNE", {}, {{40, 180}, {220, 180}})},
         {10},
         {"QUALIN01, line LOWACC21\n", "QUALIN01, pen SOLD,1,CSTLN over SOLD,3,CHMGF\n",
          "QUALIN01, pen SOLD,1,CSTLN\n"},
         {},
         [&](const Frame& f) {
             return f.count("CHMGF", 50, 56, 210, 64) > 20 &&
                    f.count("CHMGF", 50, 117, 210, 123) >= 2 * 160 &&
                    f.count("CSTLN", 50, 117, 210, 123) >= 160 && f.count("CHMGF", 50, 177, 210, 183) == 0;
         }},
        {"shoreline constructions",
         {line("SLCONS", {integer("WATLEV", 3)}, {{40, 60}, {220, 60}}),
          line("SLCONS", {integer("WATLEV", 2)}, {{40, 120}, {220, 120}}),
          line("SLCONS", {integer("QUAPOS", 4)}, {{40, 180}, {220, 180}})},
         {10},
         {"SLCONS03, pen DASH,2,CSTLN\n", "SLCONS03, pen SOLD,2,CSTLN\n", "SLCONS03, line LOWACC01\n"},
         {},
         [&](const Frame& f) {
             return f.runs("CSTLN", 45, 60, 215, 60) > 10 && f.runs("CSTLN", 45, 120, 215, 120) == 1 &&
                    f.count("CHMGF", 50, 177, 210, 183) > 20;
         }},
        // Top marks: of unknown shape, and on a buoy without the chart saying it floats.
        {"top marks",
         {point("TOPMAR", {}, 100, 100), point("BOYLAT", {}, 300, 100, "SY(BOYCAN01)"),
          point("TOPMAR", {integer("TOPSHP", 1)}, 300, 100), point("BCNLAT", {}, 400, 100, "SY(BCNLAT15)"),
          point("TOPMAR", {integer("TOPSHP", 1)}, 400, 100)},
         {10},
         {"TOPMAR01, symbol QUESMRK1\n", "TOPMAR01, symbol TOPMAR02\n", "TOPMAR01, symbol TOPMAR22\n"},
         {},
         [&](const Frame& f) {
             // The question mark's magenta, its thin strokes blended with the water.
             int question = 0;
             for (int y = 88; y <= 112; y++)
                 for (int x = 88; x <= 112; x++) {
                     const QRgb p = f.image.pixel(x, y);
                     question += qRed(p) > 150 && qGreen(p) < 150 && qBlue(p) > 150;
                 }
             return question > 5;
         }},
        // Lights: CATLIT a list, a directional light's leading line, an all-round light's flare.
        {"lights",
         {depths(20, 50, 0, 0, 512, 512), point("LIGHTS", {list("CATLIT", {8})}, 60, 60),
          point("LIGHTS", {list("CATLIT", {9})}, 160, 60),
          point("LIGHTS", {list("CATLIT", {1}), real("ORIENT", 90), list("COLOUR", {1})}, 400, 100),
          point("LIGHTS", {real("SECTR1", 0), real("SECTR2", 360), list("COLOUR", {3})}, 100, 200)},
         {10},
         {"LIGHTS05, symbol LIGHTS82\n", "LIGHTS05, symbol LIGHTS81\n", "symbol LIGHTS13, rotation 90\n",
          "item leading line order 2 flags 1", "symbol LIGHTS11, rotation 135\n",
          "item LIGHTS11 order 2 flags 4 image 9x21 angle -2.356194\n"},
         {},
         // The leading line runs west, away from its bearing of 90 degrees.
         [&](const Frame& f) { return f.runs("CHBLK", 395, 100, 320, 100) >= 3; }},
        // Hazards: the water round a danger is the shallowest under it; a danger deeper than the
        // safety contour and no deeper than 20 m is DANGER01.
        {"hazards",
         {depths(20, 50, 0, 0, 128, 512), depths(5, 10, 128, 0, 512, 512),
          point("UWTROC", {real("VALSOU", 3), integer("WATLEV", 3)}, 128, 100),
          point("OBSTRN", {real("VALSOU", 15), integer("WATLEV", 3)}, 60, 200),
          point("OBSTRN", {real("VALSOU", 25), integer("WATLEV", 3)}, 60, 300)},
         {10},
         {"OBSTRN06, symbol DANGER01, hazard depth 3.0000 m, in water of 5.0000 m\n",
          "symbol DANGER01, hazard depth 15.0000 m", "symbol DANGER02, hazard depth 25.0000 m"},
         {"ISODGR01"},
         [&](const Frame& f) {
             int magenta = 0;
             for (int y = 88; y <= 112; y++)
                 for (int x = 116; x <= 140; x++) magenta += near(f.image.pixel(x, y), 0xE040E0);
             return magenta == 0;
         }},
    };
    for (const Case& k : cases) {
        const Drawn d = draw(k, dir);
        ASSERT_EQ(d.frame.image.size(), QSize(512, 512)) << k.name;
        for (const char* line : k.dump)
            EXPECT_NE(d.dump.find(line), std::string::npos) << k.name << ": " << line << "\n" << d.dump;
        for (const char* line : k.absent)
            EXPECT_EQ(d.dump.find(line), std::string::npos) << k.name << ": " << line << "\n" << d.dump;
        EXPECT_TRUE(k.frame(d.frame)) << k.name;
    }
}

// Areas cut at the tiles they cross are one area on the frame: no line of another colour where a
// tile ends, whether the chart's own line definition or an instruction's line outlines them. The
// chart is of a real place (the harbour's form, with line definitions), four tiles of level 14
// whose shared corner is the view's centre, drawn by the C interface as the chart task draws it
// (a view of 1024 x 768) and by the frame's render loop, a pixel a tile unit: deep water over the
// four tiles, land round the corner, and a restricted area dashed round its outline across the
// tiles' upright edge.
TEST(S52Cases, AreasAcrossTileEdgesShowNoSeams) {
    tessix_test::TempDir dir;
    const int level = 14, x = 9323, y = 4745;  // the corner
    const double n = std::ldexp(1.0, level);
    const auto box = [&](double x0, double y0, double x1, double y1) {
        return std::vector<std::array<double, 2>>{{(x + x0) / n, (y + y0) / n},
                                                  {(x + x1) / n, (y + y0) / n},
                                                  {(x + x1) / n, (y + y1) / n},
                                                  {(x + x0) / n, (y + y1) / n}};
    };
    const std::vector<tessix_test::EncWorldFeature> features = {
        {{"Deep water", 12, cls("DEPARE"), {real("DRVAL1", 30), real("DRVAL2", 50)}},
         {"CS(DEPARE02)"},
         {box(-1, -1, 1, 1)},
         level,
         level},
        {{"Island", 12, cls("LNDARE"), {}}, {"AC(LANDA)"}, {box(-0.15, -0.15, 0.15, 0.15)}, level, level},
        {{"Restricted", 12, cls("RESARE"), {}},
         {"LS(DASH,2,CHMGD)"},
         {box(-0.4, 0.2, 0.4, 0.6)},
         level,
         level}};
    tessix_test::EncTileChart chart = tessix_test::encWorldChart(features, "Tile edges", {}, kFixtures);
    const std::string folder = dir.file("edges");
    ASSERT_EQ(run({"/bin/mkdir", "-p", folder}).status, 0);
    ASSERT_TRUE(chart.writer.write(folder + "/edges.jub"));
    char centre[64], mpp[32];
    snprintf(centre, sizeof centre, "%.10f,%.10f", std::atan(std::sinh(M_PI * (1 - 2 * y / n))) * 180 / M_PI,
             x / n * 360 - 180);
    snprintf(mpp, sizeof mpp, "%.12g", 40075016.68557849 / (256.0 * n));
    const int w = 1024, h = 768, cx = w / 2, cy = h / 2;
    for (const bool capi : {true, false}) {
        const char* form = capi ? "C interface" : "frame";
        const std::string png = folder + (capi ? "/capi.png" : "/frame.png");
        std::vector<std::string> args = {CHART_RENDER_BIN, folder,     "--center", centre, "--mpp", mpp,
                                         "--size",         "1024x768", "--out",    png};
        if (capi) args.push_back("--capi");
        const ToolRun r = run(args);
        ASSERT_EQ(r.status, 0) << r.out;
        Frame f{QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32)};
        ASSERT_EQ(f.image.size(), QSize(w, h));
        EXPECT_EQ(chart_test::seams(f.image, true, 100), std::vector<int>()) << form << ": columns";
        EXPECT_EQ(chart_test::seams(f.image, false, 100), std::vector<int>()) << form << ": rows";
        // The chart task's settings shade water in the user's depth bands, where no line of the
        // chart's background colour (its line definitions' pen) outlines the island.
        if (capi)
            EXPECT_EQ(f.count("DEPDW", cx - 200, cy - 200, cx + 200, cy + 200), 0);
        else
            EXPECT_GT(f.count("DEPDW", cx - 200, cy - 200, cx + 200, cy + 200), 100000);
        EXPECT_GT(f.count("LANDA", cx - 30, cy - 30, cx + 30, cy + 30), 3000) << form;
        // The restricted area's dashes (thin, so blended with the water) along its top edge, none
        // down the tiles' edge inside it.
        const auto magenta = [&](int x0, int y0, int x1, int y1) {
            int m = 0;
            for (int py = y0; py <= y1; py++)
                for (int px = x0; px <= x1; px++) {
                    const QRgb p = f.image.pixel(px, py);
                    m += qRed(p) > 150 && qGreen(p) < 160 && qBlue(p) > 150;
                }
            return m;
        };
        EXPECT_GT(magenta(cx - 90, cy + 49, cx + 90, cy + 55), 30) << form;
        EXPECT_EQ(magenta(cx - 6, cy + 62, cx + 6, cy + 145), 0) << form;
    }
}

}  // namespace
