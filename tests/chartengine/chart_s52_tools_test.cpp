// chart_gen's ENC features of the conditional procedures as chart_dump s52 prints each choice, and
// the light sector images it writes, read back by python3-pil; the ENC tiles of S-52 instructions
// as chart_render draws them and chart_dump s52 prints a tile's records.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <fstream>
#include <functional>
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
        "5: Drying depth area (class 42, area): DEPARE02, colour LANDA, overlay drying\n",
        "6: Shallow depth area (class 42, area): DEPARE02, brush water-level offset\n",
        "8: Dredged area (class 46, area): DEPARE02, symbol ENTRES51, pen DASH,1,CHGRF, pattern DRGARE01\n",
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

}  // namespace
