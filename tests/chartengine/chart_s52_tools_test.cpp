// chart_gen's ENC features of the conditional procedures as chart_dump s52 prints each choice, and
// the light sector images it writes, read back by python3-pil; the ENC tiles of S-52 instructions
// as chart_render draws them and chart_dump s52 prints a tile's records.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "fixtures/chart_s52_colours.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_util.h"

namespace {

using chart_test::run;
using chart_test::ToolRun;

TEST(ChartS52Tools, DumpPrintsEachProceduresChoice) {
    tessix_test::TempDir dir;
    ASSERT_EQ(run({CHART_GEN_BIN, "enc", dir.path()}).status, 0);
    ASSERT_EQ(run({CHART_GEN_BIN, "themes", dir.path()}).status, 0);
    const std::string sectors = dir.file("sectors");
    ASSERT_EQ(run({"/bin/mkdir", sectors}).status, 0);
    const ToolRun r =
        run({CHART_DUMP_BIN, "s52", dir.file("s52.jub"), "--presentation", dir.file("themes.jub"), "--safety",
             "10", "--shallow", "2", "--highlight", "--sectors", sectors});
    ASSERT_EQ(r.status, 0) << r.out;
    const char* const lines[] = {
        "0: Entry prohibited area (class 112, area): RESARE04, symbol ENTRES61, line ENTRES51\n",
        "   left out LC(ENTRES51)\n",
        "1: Fishing restricted area (class 112, area): RESARE04, symbol FSHRES61, line FSHRES51\n",
        "3: Topmark on a buoy (class 144, point): TOPMAR01, symbol TOPMAR10\n",
        "4: Topmark on a beacon (class 144, point): TOPMAR01, symbol TOPMAR30\n",
        // The shades of the themed chart's two (its mariner settings) against a safety depth of 10 m;
        // it has no DEPIT, so drying ground takes its land colour.
        "5: Drying depth area (class 42, area): DEPARE02, colour LANDA, overlay drying\n",
        "6: Shallow depth area (class 42, area): DEPARE02, colour DEPVS, overlay water-level offset\n",
        "7: Deep depth area (class 42, area): DEPARE02, colour DEPDW\n",
        "8: Dredged area (class 46, area): DEPARE02, symbol ENTRES51, pen DASH,1,CHGRF, colour DEPVS, "
        "pattern "
        "DRGARE01\n",
        "   left out AP(DRGARE01)\n",
        // Water round the obstruction unknown: not an isolated danger, its sounding shown.
        "9: Obstruction (class 86, point): OBSTRN06, symbol DANGER01, hazard depth 5.0000 m\n",
        "   item DANGER01 (hazard) order 0 flags 0 image 21x21 depth 5.0000 m angle 0\n",
        "12: Rock in a depth area (class 153, point): OBSTRN06, symbol UWTROC03, hazard depth 4.0000 m, in "
        "water of 4.0000 m\n",
        "14: Non-dangerous wreck (class 159, point): WRECKS04, symbol WRECKS04, hazard depth 24.0000 m\n",
        // Arcs 20 mm out (25 mm overlapping), legs 25 mm at 96 dpi, in the standard's colour tokens.
        "16: Sector light (class 75, point): LIGHTS05, symbol sector 300-420 LITRD, sector image 198x198\n",
        "   item sector 300-420 LITRD order 2 flags 1 image 198x198 angle 0\n",
        "17: Wide sector light (class 75, point): LIGHTS05, symbol sector 90-180 LITGN, sector image "
        "198x198\n",
        // The directional light's flare turns with the chart (north up), by its bearing.
        "19: Directional light (class 75, point): LIGHTS05, symbol LIGHTS13, rotation 45\n",
        "   item LIGHTS13 order 2 flags 1 image 9x21 angle -0.7853982\n",
        "   text \"045 deg\" as %03.0lf deg\n",
        "20: All-round light (class 75, point): LIGHTS05, symbol LIGHTS13, rotation 45\n",
        "   item LIGHTS13 order 2 flags 4 image 9x21 angle -0.7853982\n",
        "21: Floodlight (class 75, point): LIGHTS05, symbol LIGHTS82\n",
        "23: Wharf (class 122, line): SLCONS03, pen SOLD,4,CSTLN\n",
        "24: Wharf under construction (class 122, line): SLCONS03, pen DASH,1,CSTLN\n",
        "26: Coastline (class 30, line): QUALIN01, pen SOLD,1,CSTLN\n",
    };
    for (const char* line : lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;

    // The sector images as written, arcs at the bearings seen from seaward. The themed chart names
    // no light colours: the standard's day colours of the tokens, legs in its CHBLK.
    const std::string check =
        std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/light_sector_check.py";
    EXPECT_EQ(
        run({"/usr/bin/python3", check, sectors + "/16.png", "300", "60", "76", "95", "241,84,105", "7,7,7"})
            .status,
        0);
    EXPECT_EQ(
        run({"/usr/bin/python3", check, sectors + "/17.png", "90", "180", "95", "95", "104,228,86", "7,7,7"})
            .status,
        0);
    EXPECT_EQ(run({"/usr/bin/python3", check, sectors + "/18.png", "10", "40", "76", "95", "dashed", "7,7,7"})
                  .status,
              0);

    // Sectors switched off: no image; options checked.
    const ToolRun off = run({CHART_DUMP_BIN, "s52", dir.file("s52.jub"), "--no-sectors"});
    ASSERT_EQ(off.status, 0);
    EXPECT_NE(off.out.find("16: Sector light (class 75, point): LIGHTS05, symbol sector 300-420\n"),
              std::string::npos)
        << off.out;
    EXPECT_EQ(run({CHART_DUMP_BIN, "s52", dir.file("s52.jub"), "--safety", "x"}).status, 2);
    EXPECT_EQ(run({CHART_DUMP_BIN, "s52", dir.file("none.jub")}).status, 1);
}

// The rendered frame shows what the records fix where the generator put the features: the frame
// is the 2 x 2 tiles of level 13 at about one pixel a tile unit, so each check looks over a band
// around the feature.
TEST(ChartS52Tools, EncTilesDrawTheirInstructions) {
    tessix_test::TempDir dir;
    ASSERT_EQ(run({CHART_GEN_BIN, "enctiles", dir.path()}).status, 0);
    std::ifstream layout(dir.file("enc_tiles.txt"));
    std::string word, lat, lon, x, y;
    int level = 0;
    layout >> word >> level >> word >> x >> y >> word >> lat >> lon;
    ASSERT_EQ(word, "center");
    const ToolRun r = run({CHART_RENDER_BIN, dir.path(), "--center", lat + "," + lon, "--level",
                           std::to_string(level), "--size", "512x512", "--out", dir.file("enc.png")});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("tiles 4, cached first 0, drawn 4, oversampled 0, complete"), std::string::npos)
        << r.out;
    QImage frame(QString::fromStdString(dir.file("enc.png")));
    ASSERT_EQ(frame.size(), QSize(512, 512));
    frame = frame.convertToFormat(QImage::Format_RGB32);
    // Colours at the frame's 16-bit precision.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    auto count = [&](const std::function<bool(QRgb)>& is, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int py = y0; py < y1; py++)
            for (int px = x0; px < x1; px++) n += is(frame.pixel(px, py));
        return n;
    };
    auto colour = [&](QRgb c) { return [&, c](QRgb p) { return near(p, c); }; };
    auto dark = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 300; };
    // The row of [y0, y1) with most pixels of the colour between x0 and x1.
    auto row = [&](QRgb c, int x0, int x1, int y0, int y1) {
        int best = y0;
        for (int py = y0; py < y1; py++)
            if (count(colour(c), x0, py, x1, py + 1) > count(colour(c), x0, best, x1, best + 1)) best = py;
        return best;
    };
    // The chart's default theme: the standard's day colours.
    const auto day = [](const char* token) {
        return (QRgb)(tessix_test::s52Colour(token, tessix_test::S52Palette::Day) & 0xFFFFFF);
    };
    const QRgb LANDA = day("LANDA"), DEPMS = day("DEPMS"), CHMGD = day("CHMGD"), CHGRD = day("CHGRD");
    // AC fills.
    EXPECT_TRUE(near(frame.pixel(384, 10), LANDA)) << std::hex << frame.pixel(384, 10);
    EXPECT_TRUE(near(frame.pixel(300, 355), DEPMS)) << std::hex << frame.pixel(300, 355);
    // LS(DASH,2,CHMGD): dashes and gaps along the cable.
    const int cable = row(CHMGD, 280, 490, 380, 415);
    int dashes = 0;
    bool on = false;
    for (int px = 280; px < 490; px++) {
        const bool now = near(frame.pixel(px, cable), CHMGD);
        dashes += now && !on;
        on = now;
    }
    EXPECT_GE(dashes, 10) << cable;
    EXPECT_LT(count(colour(CHMGD), 280, cable, 490, cable + 1), 200) << cable;
    // LS(SOLD,4,CHGRD) of the bridge: solid.
    const int bridge = row(CHGRD, 310, 460, 475, 510);
    EXPECT_EQ(count(colour(CHGRD), 310, bridge, 460, bridge + 1), 150) << bridge;
    // AP(FOULAR01): crosses of the pattern inside the dumping ground.
    EXPECT_GT(count(dark, 290, 50, 480, 80), 100);
    // SY(BOYCAN01): the can's red body at the buoy.
    EXPECT_GT(count(colour(0xD02020), 286, 116, 306, 146), 20);
    // SY(ACHARE02) in the odd tile, the anchorage's name (TX) in the even one.
    EXPECT_GT(count(colour(0xE040E0), 372, 160, 396, 200),
              3 * count(colour(0xE040E0), 300, 160, 324, 200) + 5);
    EXPECT_GT(count(dark, 320, 330, 450, 355), 40);

    const ToolRun dump = run({CHART_DUMP_BIN, "s52", dir.file("enc_tiles.jub"),
                              std::to_string(std::stoi(x) + 1) + "," + y + "," + std::to_string(level)});
    ASSERT_EQ(dump.status, 0) << dump.out;
    const char* const lines[] = {
        "feature 0: Land area (class 71, area)\n   AC(LANDA): fill #c9b97a alpha 255\n",
        "   AP(FOULAR01): pattern FOULAR01 (",
        "   SY(NOSUCH01): refused: Invalid symbol/unable to find symbol. NOSUCH01\n",
        "   SY(BOYSPR01,ORIENT): symbol ",
        " turned by ORIENT\n   item symbol ",
        " order 0 at (0.3750, 0.5312) angle -0.7853982\n",
        "   TX(OBJNAM,3,2,0,'15110',1,0,CHBLK,21): text \"No 3\"\n",
    };
    for (const char* line : lines) EXPECT_NE(dump.out.find(line), std::string::npos) << line << dump.out;
    const ToolRun below = run({CHART_DUMP_BIN, "s52", dir.file("enc_tiles.jub"),
                               std::to_string(std::stoi(x) + 1) + "," + std::to_string(std::stoi(y) + 1) +
                                   "," + std::to_string(level)});
    ASSERT_EQ(below.status, 0) << below.out;
    for (const char* line :
         {"   LS(DASH,2,CHMGD): pen dashed width 2 #c545c3\n",
          "   TE('clr %4.1lf',VERCLR,1,1,2,'15110',0,-1,CHBLK,11): text \"clr 12.5\" as clr %4.1lf\n",
          "   item text \"Sound anchorage\" order 0 at (0.5000, 0.3203) angle 0\n"})
        EXPECT_NE(below.out.find(line), std::string::npos) << line << below.out;
    EXPECT_EQ(run({CHART_DUMP_BIN, "s52", dir.file("enc_tiles.jub"), "9,9,13"}).status, 1);
    EXPECT_EQ(run({CHART_DUMP_BIN, "s52", dir.file("enc_tiles.jub"), "9,9"}).status, 2);
}

// The standard's cases, as chart_gen lays them out over shallow, intertidal and deep water: each
// checked on what chart_dump s52 says its procedure chose (the tiles' own geometry, so that the
// depth area under a hazard is found as the frame finds it) and on the pixels of the frame
// chart_render draws at one pixel per tile unit, with a safety depth of 10 m.
struct CaseChart {
    tessix_test::TempDir dir;
    int level = 0, x = 0, y = 0;
    std::string lat, lon;
    std::map<std::string, std::pair<double, double>> at;  // feature name -> frame pixel
    std::map<std::string, std::string> dump;              // feature name -> its lines of every tile
    CaseChart() {
        EXPECT_EQ(run({CHART_GEN_BIN, "s52cases", dir.path()}).status, 0);
        std::ifstream layout(dir.file("s52_cases.txt"));
        std::string word;
        layout >> word >> level >> word >> x >> y >> word >> lat >> lon;
        for (std::string line; std::getline(layout, line);) {
            std::istringstream in(line);
            int index = 0;
            double px = 0, py = 0;
            std::string name;
            if (!(in >> word >> index >> px >> py) || word != "feature") continue;
            std::getline(in >> std::ws, name);
            at[name] = {px, py};
        }
        for (int ty = 0; ty < 2; ty++)
            for (int tx = 0; tx < 2; tx++) {
                const ToolRun r =
                    run({CHART_DUMP_BIN, "s52", dir.file("s52_cases.jub"),
                         std::to_string(x + tx) + "," + std::to_string(y + ty) + "," + std::to_string(level),
                         "--safety", "10"});
                EXPECT_EQ(r.status, 0) << r.out;
                std::string name;
                std::istringstream in(r.out);
                for (std::string line; std::getline(in, line);) {
                    const size_t colon = line.find(": "), open = line.find(" (class ");
                    if (line.rfind("feature ", 0) == 0 && colon != std::string::npos &&
                        open != std::string::npos)
                        name = line.substr(colon + 2, open - colon - 2);
                    else if (!name.empty())
                        dump[name] += line + "\n";
                }
            }
    }
    QImage render(const std::string& theme, const std::string& out) const {
        // Mercator metres of one tile unit at the chart's level: one pixel a unit, centred.
        char mpp[32];
        snprintf(mpp, sizeof mpp, "%.12g", 40075016.68557849 / (256.0 * std::ldexp(1.0, level)));
        std::vector<std::string> args = {CHART_RENDER_BIN, dir.path(), "--center", lat + "," + lon,
                                         "--mpp",          mpp,        "--size",   "512x512",
                                         "--safety",       "10",       "--out",    dir.file(out)};
        if (!theme.empty()) args.insert(args.end(), {"--theme", theme});
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.out;
        return QImage(QString::fromStdString(dir.file(out))).convertToFormat(QImage::Format_RGB32);
    }
};

// Colours at the frame's 16-bit precision.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

QRgb dayColour(const char* token) {
    return tessix_test::s52Colour(token, tessix_test::S52Palette::Day) & 0xFFFFFF;
}

TEST(ChartS52Tools, StandardCasesOnTheDumpAndTheFrame) {
    CaseChart chart;
    const QImage frame = chart.render("", "day.png");
    ASSERT_EQ(frame.size(), QSize(512, 512));
    const QRgb background = frame.pixel(500, 10);
    using Pixels = std::function<bool(QRgb)>;
    const Pixels magenta = [](QRgb p) { return near(p, 0xE040E0); };  // ISODGR01, ENTRES61, LIGHTS11
    const Pixels dark = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 200; };
    const Pixels blue = [](QRgb p) { return near(p, 0x80C0FF); };    // OBSTRN01
    const Pixels yellow = [](QRgb p) { return near(p, 0xD0D020); };  // TOPMAR34
    const Pixels red = [](QRgb p) { return near(p, 0xE02020); };     // LIGHTS13
    const Pixels green = [](QRgb p) { return near(p, 0x20A020); };   // BCNLAT15
    // Pixels of a kind within r of the feature, and their bounding box.
    auto count = [&](const std::string& name, const Pixels& is, int r) {
        const auto [fx, fy] = chart.at.at(name);
        int n = 0;
        for (int py = (int)fy - r; py <= (int)fy + r; py++)
            for (int px = (int)fx - r; px <= (int)fx + r; px++)
                if (frame.valid(px, py) && is(frame.pixel(px, py))) n++;
        return n;
    };
    auto wide = [&](const std::string& name, const Pixels& is) {
        const auto [fx, fy] = chart.at.at(name);
        int x0 = 512, x1 = -1, y0 = 512, y1 = -1;
        for (int py = (int)fy - 16; py <= (int)fy + 16; py++)
            for (int px = (int)fx - 16; px <= (int)fx + 16; px++)
                if (frame.valid(px, py) && is(frame.pixel(px, py)))
                    x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py),
                    y1 = std::max(y1, py);
        return x1 - x0 > y1 - y0;
    };
    // The colour of the sector arc at a bearing, 20 mm (76 pixels) out from the light.
    auto arc = [&](const std::string& name, double bearing) {
        const auto [fx, fy] = chart.at.at(name);
        const double b = bearing * M_PI / 180;
        const QPoint p((int)std::lround(fx + 76 * std::sin(b)), (int)std::lround(fy - 76 * std::cos(b)));
        return frame.valid(p) ? frame.pixel(p) : background;
    };
    const struct {
        const char* name;
        std::vector<const char*> dump;  // lines of chart_dump's account of the feature
        std::vector<const char*> absent;
        std::function<bool()> pixels;
    } cases[] = {
        // Isolated dangers: by the depth area under them or the depth they carry, marked alone.
        {"Rock 3 m in 20 m water",
         {"symbol ISODGR01, danger ISODGR01, hazard depth 3.0000 m, in water of 20.0000 m\n",
          "      item ISODGR01 (hazard)"},
         {"item DANGER01"},
         [&] { return count("Rock 3 m in 20 m water", magenta, 12) > 60; }},
        {"Rock 4 m in 30 m water",
         {"danger ISODGR01, hazard depth 4.0000 m, in water of 30.0000 m\n"},
         {"item DANGER01"},
         [&] { return count("Rock 4 m in 30 m water", magenta, 12) > 60; }},
        // Not isolated: shallow or drying surroundings, or above the water.
        {"Rock in 0 m water",
         {"symbol DANGER01, hazard depth 3.0000 m, in water of 0.0000 m\n", "depth 3.0000 m angle 0\n"},
         {"ISODGR01"},
         [&] {
             return count("Rock in 0 m water", magenta, 12) == 0 && count("Rock in 0 m water", dark, 12) > 30;
         }},
        {"Obstruction on drying ground",
         {"symbol DANGER01, hazard depth 1.0000 m, in water of -1.0000 m\n"},
         {"ISODGR01"},
         [&] { return count("Obstruction on drying ground", magenta, 12) == 0; }},
        {"Rock above water",
         {"symbol UWTROC04"},
         {"ISODGR01"},
         [&] {
             return count("Rock above water", magenta, 12) == 0 && count("Rock above water", dark, 12) > 20;
         }},
        // Nothing known: the default symbols.
        {"Obstruction, nothing known",
         {"symbol OBSTRN01", "item OBSTRN01 (hazard)"},
         {},
         [&] { return count("Obstruction, nothing known", blue, 12) > 40; }},
        {"Wreck, nothing known",
         {"symbol WRECKS05", "item WRECKS05 (hazard)"},
         {},
         [&] { return count("Wreck, nothing known", dark, 12) > 20; }},
        {"Top mark, trapezium down",
         {"symbol TOPMAR34\n"},
         {},
         [&] { return count("Top mark, trapezium down", yellow, 14) > 40; }},
        // Sectors of any visibility drawn in the standard's colours; 0 to 360 is all round.
        {"White sector light",
         {"symbol sector 180-270 LITYW, sector image 198x198\n"},
         {},
         [&] {
             return near(arc("White sector light", 45), dayColour("LITYW")) &&
                    arc("White sector light", 225) == background;
         }},
        {"Green sector light",
         {"symbol sector 90-180 LITGN"},
         {},
         [&] { return near(arc("Green sector light", 315), dayColour("LITGN")); }},
        {"Red light all round",
         {"symbol LIGHTS11, rotation 135\n"},
         {"sector"},
         [&] {
             int arcs = 0;
             for (int b = 0; b < 360; b += 10)
                 arcs += near(arc("Red light all round", b), dayColour("LITRD"));
             return count("Red light all round", magenta, 14) > 10 && arcs == 0;
         }},
        // Turned by its bearing: the flare, drawn upright, lies across.
        {"Directional light",
         {"symbol LIGHTS13, rotation 90\n", "item LIGHTS13 order 2 flags 1 image 9x21 angle -1.570796\n"},
         {},
         [&] { return wide("Directional light", red); }},
        {"Beacon turned by ORIENT",
         {"turned by ORIENT\n", " angle -1.570796\n"},
         {},
         [&] { return wide("Beacon turned by ORIENT", green); }},
        // The restricted area's centre symbol is drawn, the caution before the information.
        {"Restricted area",
         {"symbol ENTRES61, line ENTRES51\n", "      item ENTRES61 order 0"},
         {},
         [&] {
             int n = 0;
             for (int py = 196; py <= 220; py++)
                 for (int px = 196; px <= 220; px++) n += magenta(frame.pixel(px, py));
             return n > 20;
         }},
        // Being built: dashed.
        {"Wharf being built",
         {"pen DASH,1,CSTLN\n"},
         {},
         [&] {
             int dashes = 0;
             bool on = false;
             for (int px = 20; px < 140; px++) {
                 bool now = false;
                 for (int py = 438; py <= 442; py++)
                     now = now || near(frame.pixel(px, py), dayColour("CSTLN"));
                 dashes += now && !on;
                 on = now;
             }
             return dashes >= 6;
         }},
        // Intertidal: the standard's fill under the drying pattern.
        {"Intertidal area",
         {"DEPARE02, colour DEPIT, overlay drying\n"},
         {},
         [&] {
             // DEPIT between the bands of the drying pattern (the day pattern's colour).
             int fill = 0, pattern = 0, of = 0;
             for (int py = 360; py < 420; py += 3)
                 for (int px = 90; px < 150; px += 3, of++) {
                     fill += near(frame.pixel(px, py), dayColour("DEPIT"));
                     pattern += near(frame.pixel(px, py), 0x9FCFB8);
                 }
             return fill * 4 > of && fill + pattern > of / 2;
         }},
    };
    for (const auto& k : cases) {
        const std::string& text = chart.dump[k.name];
        for (const char* line : k.dump)
            EXPECT_NE(text.find(line), std::string::npos) << k.name << ": " << line << "\n" << text;
        for (const char* line : k.absent)
            EXPECT_EQ(text.find(line), std::string::npos) << k.name << ": " << line << "\n" << text;
        EXPECT_TRUE(k.pixels()) << k.name;
    }
}

// The night theme of the same frame: every pixel leaves its day colour (symbols of the night
// palette, the dark sea, dim sector arcs and legs, texts and their outlines in the night
// colours); dusk lies between.
TEST(ChartS52Tools, NightLeavesNoDayColour) {
    CaseChart chart;
    const QImage day = chart.render("Small-Icons_Small-Text_Day", "day.png");
    const QImage dusk = chart.render("Small-Icons_Small-Text_Dusk", "dusk.png");
    const QImage night = chart.render("Small-Icons_Small-Text_Night", "night.png");
    ASSERT_EQ(night.size(), day.size());
    // Pixels of a colour that its day neighbours share (edges blend two colours, and a blend of
    // two night colours may meet one of two day colours) that keep their day colour.
    auto kept = [&](const QImage& other) {
        int n = 0;
        for (int py = 1; py + 1 < day.height(); py++)
            for (int px = 1; px + 1 < day.width(); px++) {
                const QRgb d = day.pixel(px, py);
                int alike = 0;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) alike += (dx || dy) && day.pixel(px + dx, py + dy) == d;
                n += alike >= 3 && other.pixel(px, py) == d;
            }
        return n;
    };
    EXPECT_EQ(kept(night), 0);
    EXPECT_EQ(kept(dusk), 0);
    int duskOwn = 0;
    for (int py = 0; py < day.height(); py++)
        for (int px = 0; px < day.width(); px++) duskOwn += dusk.pixel(px, py) != night.pixel(px, py);
    EXPECT_GT(duskOwn, 5000);
    // The arc and the legs of the white sector in the night colours of their tokens.
    const auto [lx, ly] = chart.at.at("White sector light");
    const QRgb arc = night.pixel((int)std::lround(lx + 76 * std::sin(M_PI / 4)),
                                 (int)std::lround(ly - 76 * std::cos(M_PI / 4)));
    EXPECT_TRUE(near(arc, tessix_test::s52Colour("LITYW", tessix_test::S52Palette::Night)))
        << std::hex << arc;
    int legs = 0;
    for (int d = 10; d < 70; d++)
        legs += near(night.pixel((int)lx, (int)ly - d),
                     tessix_test::s52Colour("CHBLK", tessix_test::S52Palette::Night));
    EXPECT_GT(legs, 10);
    // The ISODGR01 of the rock: its magenta became the night CHMGD.
    const auto [rx, ry] = chart.at.at("Rock 3 m in 20 m water");
    EXPECT_TRUE(near(night.pixel((int)rx, (int)ry + 4),
                     tessix_test::s52Colour("CHMGD", tessix_test::S52Palette::Night)))
        << std::hex << night.pixel((int)rx, (int)ry + 4);
}

// The safety contour of a chart's own depth contours stands out: the 5 m contour for a safety
// depth of 5 m, the 20 m one for 20 m, and the next deeper contour for a depth between two.
TEST(ChartS52Tools, SafetyContourStandsOut) {
    tessix_test::TempDir dir;
    ASSERT_EQ(run({CHART_GEN_BIN, "tiles", dir.path()}).status, 0);
    const std::string chart = dir.file("depths.jub");
    auto render = [&](const std::string& safety) {
        const std::string out = dir.file("safety" + safety + ".png");
        const ToolRun r = run({CHART_DUMP_BIN, "render", chart, "0,0,0", "--safety", safety, out});
        EXPECT_EQ(r.status, 0) << r.out;
        return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage at5 = render("5"), at20 = render("20"), at7 = render("7"), at10 = render("10");
    auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int py = 0; py < a.height(); py++)
            for (int px = 0; px < a.width(); px++) n += a.pixel(px, py) != b.pixel(px, py);
        return n;
    };
    EXPECT_GT(differing(at5, at20), 200);
    EXPECT_EQ(differing(at7, at10), 0);
    EXPECT_GT(differing(at7, at5), 200);
    // Only the contour lines change: a pixel that differs is contour colour in one of the two, and
    // with no contour as deep as the safety depth none stands out.
    const QRgb contour = qRgb(0, 45, 100);
    int elsewhere = 0;
    for (int py = 0; py < at5.height(); py++)
        for (int px = 0; px < at5.width(); px++)
            elsewhere += at5.pixel(px, py) != at20.pixel(px, py) && !near(at5.pixel(px, py), contour) &&
                         !near(at20.pixel(px, py), contour);
    EXPECT_EQ(elsewhere, 0);
    auto contourPixels = [&](const QImage& image) {
        int n = 0;
        for (int py = 0; py < image.height(); py++)
            for (int px = 0; px < image.width(); px++) n += near(image.pixel(px, py), contour);
        return n;
    };
    EXPECT_GT(contourPixels(at5), contourPixels(render("100")) + 200);
}

}  // namespace
