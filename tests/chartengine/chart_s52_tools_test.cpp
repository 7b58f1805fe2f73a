// chart_gen's ENC features of the conditional procedures as chart_dump s52 prints each choice, and
// the light sector images it writes, read back by python3-pil.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart_test_util.h"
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
        "9: Obstruction (class 86, point): OBSTRN06, symbol DANGER01, danger ISODGR01, hazard depth 5.0000 "
        "m\n",
        "   item DANGER01 (hazard) order 0 flags 0 image 21x21 depth 5.0000 m angle 0\n",
        "14: Non-dangerous wreck (class 159, point): WRECKS04, symbol WRECKS04, hazard depth 24.0000 m\n",
        "16: Sector light (class 75, point): LIGHTS05, symbol sector 300-420 #ff0000, sector image 260x260\n",
        "   item sector 300-420 #ff0000 order 2 flags 1 image 260x260 angle 0\n",
        "17: Wide sector light (class 75, point): LIGHTS05, symbol sector 90-180 #00ff00, sector image "
        "300x300\n",
        "19: Directional light (class 75, point): LIGHTS05, symbol LIGHTS_WHITE, rotation 45\n",
        "   text \"045 deg\" as %03.0lf deg\n",
        "20: All-round light (class 75, point): LIGHTS05, symbol LIGHTS_WHITE, rotation 45\n",
        "21: Floodlight (class 75, point): LIGHTS05, symbol LIGHTS82\n",
        "23: Wharf (class 122, line): SLCONS03, pen SOLD,4,CSTLN\n",
        "24: Wharf under construction (class 122, line): SLCONS03, pen SOLD,2,CSTLN\n",
        "26: Coastline (class 30, line): QUALIN01, pen SOLD,1,CSTLN\n",
    };
    for (const char* line : lines) EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;

    // The sector images as written, arcs at the bearings seen from seaward.
    const std::string check =
        std::string(TESSIX_SOURCE_DIR) + "/tests/chartengine/tools/light_sector_check.py";
    EXPECT_EQ(
        run({"/usr/bin/python3", check, sectors + "/16.png", "300", "60", "65", "130", "255,0,0"}).status, 0);
    EXPECT_EQ(
        run({"/usr/bin/python3", check, sectors + "/17.png", "90", "180", "75", "150", "0,255,0"}).status, 0);
    EXPECT_EQ(run({"/usr/bin/python3", check, sectors + "/18.png", "10", "40", "65", "130", "dashed"}).status,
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

}  // namespace
