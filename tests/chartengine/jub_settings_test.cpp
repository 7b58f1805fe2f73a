// Which settings file a chart path chooses, and the keys the file source relies on.
#include "chartengine/query/jub_settings.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <cmath>

#include "chart_test_util.h"

using chart_test::qpath;
using JubLib::JubSettings;

namespace {

// Each test writes a small ini file into a temporary directory, loads it into a JubSettings
// through a chart path or a folder path, and compares the getters with expected values. The table
// tests load a new object per case, because values gathered by an earlier load can stay in the
// object. The helper loaded() serves the key tests by putting the [JubLib] group line in front of
// the given lines. Other tests read an object that was never loaded, which pins the built-in
// defaults that missing or rejected values fall back to.
TEST(JubSettingsLoad, TheChartsOwnIniBeforeTheFoldersJubIni) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;  // name, contents
        const char* path;
        bool found;
        // An empty text here also matches a null QString. Cases that find no ini expect it, while
        // cases that find one without a usable default_chart expect "test.jub".
        const char* defaultChart;
        const char* theme;
    };
    const char* const own = "[JubLib]\ndefault_chart=own.jub\ndefault_theme=Night\n";
    // Sets no theme, so an empty theme in a result shows that nothing came from the chart's own
    // ini.
    const char* const folder = "[JubLib]\ndefault_chart=sub/folder.jub\n";
    // For "c.v2.jub" only the last extension is replaced, giving "c.v2.ini" and not "c.ini". A
    // chart path that does not exist finds nothing, even with a jub.ini beside it. A default chart
    // in a subfolder is accepted, but "a/../../x.jub" enters a, climbs back and then leaves the
    // folder, so it is refused like an absolute path.
    const Case cases[] = {
        {"OwnIni", {{"c.jub", ""}, {"c.ini", own}, {"jub.ini", folder}}, "c.jub", true, "own.jub", "Night"},
        {"FolderIni", {{"c.jub", ""}, {"jub.ini", folder}}, "c.jub", true, "sub/folder.jub", ""},
        {"LastExtensionOnly", {{"c.v2.jub", ""}, {"c.v2.ini", own}}, "c.v2.jub", true, "own.jub", "Night"},
        {"NoIni", {{"c.jub", ""}}, "c.jub", false, "", ""},
        {"KeyAbsent", {{"c.jub", ""}, {"c.ini", "[JubLib]\nother=1\n"}}, "c.jub", true, "test.jub", ""},
        {"OtherGroupIgnored",
         {{"c.jub", ""}, {"c.ini", "[Other]\ndefault_chart=x.jub\n"}},
         "c.jub",
         true,
         "test.jub",
         ""},
        {"Folder", {{"jub.ini", folder}}, ".", true, "sub/folder.jub", ""},
        {"FolderWithoutJubIni", {{"c.ini", own}}, ".", false, "", ""},
        {"AbsoluteChartRefused",
         {{"jub.ini", "[JubLib]\ndefault_chart=/etc/passwd\n"}},
         ".",
         true,
         "test.jub",
         ""},
        {"ChartOutsideRefused",
         {{"jub.ini", "[JubLib]\ndefault_chart=a/../../x.jub\n"}},
         ".",
         true,
         "test.jub",
         ""},
        {"MissingPath", {{"jub.ini", folder}}, "gone.jub", false, "", ""},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the ini files of earlier cases from being found.
        tessix_test::TempDir dir;
        for (const auto& [name, text] : c.files) ASSERT_TRUE(tessix_test::writeFile(dir.file(name), text));
        JubSettings s;
        s.load(qpath(dir.file(c.path)));
        EXPECT_EQ(s.jubIniFound(), c.found) << c.name;
        EXPECT_EQ(s.defaultChart(), c.defaultChart) << c.name;
        EXPECT_EQ(s.defaultTheme(), c.theme) << c.name;
    }
}

TEST(JubSettingsLoad, DisabledLayersAreACommaSeparatedList) {
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("jub.ini"), "[JubLib]\ndisabled_layers=3, 5,x,12\n"));
    JubSettings s;
    s.load(qpath(dir.path()));
    // The blank before 5 does no harm, and the unreadable "x" becomes layer 0 in its place instead
    // of being dropped.
    EXPECT_EQ(s.disabledLayers(), (std::vector<int>{3, 5, 0, 12}));
    EXPECT_TRUE(JubSettings().disabledLayers().empty());
}

// Loads the [JubLib] lines into a fresh object from a folder's "jub.ini".
JubSettings loaded(const std::string& lines) {
    tessix_test::TempDir dir;
    // EXPECT_TRUE and not ASSERT_TRUE, since gtest's fatal assertions can only be used in
    // functions returning void.
    EXPECT_TRUE(tessix_test::writeFile(dir.file("jub.ini"), "[JubLib]\n" + lines));
    JubSettings s;
    s.load(qpath(dir.path()));
    return s;
}

TEST(JubSettingsLoad, DefaultsAndHazardPensWithoutAFile) {
    const JubSettings s;
    EXPECT_FALSE(s.jubIniFound());
    // Null only as long as no ini was found; loading one without the key turns it into "test.jub".
    EXPECT_TRUE(s.defaultChart().isNull());
    EXPECT_EQ(s.defaultLineOffset(), -1);
    EXPECT_FALSE(s.isLineOffsetUsed());
    EXPECT_EQ(s.contourGridSize(), 4);
    EXPECT_DOUBLE_EQ(s.contourGridDeadspace(), 0.3);
    EXPECT_EQ(s.contourChainsPerFeature(), 100);
    EXPECT_EQ(s.contourLabelsPerChain(), 6);
    EXPECT_EQ(s.contourDistanceBetween(), 60);
    EXPECT_EQ(s.contourOverzoomLevels(), 3);
    // Empty but not null, unlike the default chart above, so the two getters cannot share one
    // check for "not set".
    EXPECT_TRUE(!s.renderTimesFilename().isNull() && s.renderTimesFilename().isEmpty());
    EXPECT_FALSE(s.useMinimumZOrder());
    // The value -100 stands for "no minimum": writing it in the file explicitly also leaves
    // useMinimumZOrder() false, as KeysOfTheFile checks.
    EXPECT_EQ(s.minimumZOrder(), -100.0);
    EXPECT_TRUE(s.renderENC() && s.renderXQvector() && s.renderNautical() && s.renderFishing());
    EXPECT_FALSE(s.renderUnprocessedEncCS() || s.renderHdBoundary() || s.rasterTransparency());
    EXPECT_EQ(s.defaultDepthAreaMaximum(), 10000);
    EXPECT_EQ(s.defaultDepthAreaMinimumColor(), QColor(0xFF, 0xCC, 0x99));
    EXPECT_EQ(s.defaultDepthAreaMaximumColor(), QColor(0xFF, 0x80, 0x00));
    // The file value is scaled by 3048, as max_contour_depth=100 gives 304800 in KeysOfTheFile.
    // This default therefore equals a file value of 36000.
    EXPECT_EQ(s.maxContourDepth().ToInt(), 109728000);
    EXPECT_FALSE(s.hasDisplayPixelsPerMeter());
    // Without a background_color the caller's own colour comes back unchanged.
    EXPECT_EQ(s.getBackgroundColor(QColor(Qt::blue)), QColor(Qt::blue));
    // Both hazard pens exist before any file is read, so hazard labels never draw with a null pen.
    ASSERT_TRUE(s.getHazardTextOutlinePen() && s.getHazardTextPen());
    EXPECT_EQ(s.getHazardTextOutlinePen()->color(), QColor(255, 64, 0));
    EXPECT_EQ(s.getHazardTextPen()->color(), QColor(Qt::black));
    EXPECT_EQ(s.getHazardTextPen()->capStyle(), Qt::SquareCap);
    EXPECT_EQ(s.getHazardTextPen()->joinStyle(), Qt::BevelJoin);
    EXPECT_EQ(s.getHazardTextPen()->widthF(), 1.0);
    EXPECT_FALSE(s.drawBoundaryPen());
    // The pointer can be dereferenced even when no boundary pen is configured; it then holds a
    // plain default QPen.
    EXPECT_EQ(*s.getBoundaryPen(256, 2.0), QPen());
}

TEST(JubSettingsLoad, ColourTexts) {
    const JubSettings s;
    // A colour that no valid row produces, so a fallback cannot be mistaken for a parsed result.
    const QColor fallback(1, 2, 3);
    const struct {
        const char* text;
        QColor colour;
    } cases[] = {
        {"FF8000", QColor(255, 128, 0, 255)},
        {"FFFF8000", QColor(255, 128, 0, 255)},
        {"80FF8000", QColor(255, 128, 0, 128)},
        {"0", fallback},
        {"#FFCC99", fallback},
        {"", fallback},
        {"xyz", fallback},
        {"1FFFFFFFF", fallback},
        {"1", QColor(0, 0, 1, 255)},
    };
    // Texts are hexadecimal with alpha in the top byte. A zero alpha byte counts as opaque:
    // "FF8000" gets alpha 255 and "1" becomes (0, 0, 1, 255), while "80FF8000" keeps 128. The
    // value "0", a leading "#" and a number beyond 32 bits such as "1FFFFFFFF" give the fallback.
    for (const auto& c : cases) EXPECT_EQ(s.getColor(c.text, fallback), c.colour) << c.text;
}

TEST(JubSettingsLoad, BoundaryPenNeedsColourAndThickness) {
    EXPECT_FALSE(loaded("boundary_pen_thickness=2\n").drawBoundaryPen());
    EXPECT_FALSE(loaded("boundary_pen_colour=FF0000\n").drawBoundaryPen());
    // With both spellings present "color" wins over "colour", whatever their order here; the last
    // check of this test shows that "colour" alone is still read.
    const JubSettings s =
        loaded("boundary_pen_thickness=2\nboundary_pen_colour=FF0000\nboundary_pen_color=00FF00\n");
    ASSERT_TRUE(s.drawBoundaryPen());
    EXPECT_EQ(s.boundaryPenColor(), QColor(Qt::green));
    const QSharedPointer<QPen> pen = s.getBoundaryPen(256, 1.5);
    EXPECT_EQ(pen->color(), QColor(Qt::green));
    // The thickness 2 from the file times the factor 1.5 passed in.
    EXPECT_DOUBLE_EQ(pen->widthF(), 3.0);
    // Compares addresses: each of the two calls made its own pen, so changing one leaves the other
    // alone. Holding the first pen keeps its address from being reused by the second.
    EXPECT_NE(pen, s.getBoundaryPen(256, 1.5));
    EXPECT_EQ(loaded("boundary_pen_thickness=2\nboundary_pen_colour=FF0000\n").boundaryPenColor(),
              QColor(Qt::red));
}

TEST(JubSettingsLoad, KeysOfTheFile) {
    const JubSettings s = loaded(
        "display_tile_id=true\nanti_alias=true\ndefault_theme=Night\ndefault_line_offset=4\n"
        "contour_chains_per_feature=7\nrender_times_filename=t.txt\nenc_minlevel_adjustment=-2\n"
        "minimum_z_order_rendering=0\nrender_enc=false\ndepth_area_minimum_feet=5\n"
        "depth_area_maximum_color=#FFCC99\ndepth_area_minimum_color=80010203\n"
        "hazard_text_color=0000FF\nhazard_text_outline_color=nope\nbackground_color=112233\n"
        "max_contour_depth=100\nrender_hdboundaries=1\n");
    EXPECT_TRUE(s.jubIniFound());
    EXPECT_TRUE(s.displayTileId() && s.antiAlias() && s.renderHdBoundary());
    EXPECT_EQ(s.defaultChart(), "test.jub");
    EXPECT_EQ(s.defaultTheme(), "Night");
    EXPECT_TRUE(s.isLineOffsetUsed());
    EXPECT_EQ(s.contourChainsPerFeature(), 7);
    // No key switches this on directly; naming a render times file is enough.
    EXPECT_TRUE(s.outputRenderTimes());
    EXPECT_EQ(s.encMinLevelAdjustment(), -2);
    EXPECT_TRUE(s.useMinimumZOrder());
    EXPECT_FALSE(s.renderENC());
    EXPECT_EQ(s.defaultDepthAreaMinimum(), 5);
    // The leading "#" makes the text unreadable, so the built-in maximum colour stays. The outline
    // colour "nope" below is handled the same way.
    EXPECT_EQ(s.defaultDepthAreaMaximumColor(), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(s.defaultDepthAreaMinimumColor(), QColor(1, 2, 3, 128));
    EXPECT_EQ(s.getHazardTextPen()->color(), QColor(Qt::blue));
    EXPECT_EQ(s.getHazardTextOutlinePen()->color(), QColor(255, 64, 0));
    EXPECT_EQ(s.getBackgroundColor(QColor(Qt::blue)), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(s.maxContourDepth().ToInt(), 304800);
    EXPECT_FALSE(loaded("minimum_z_order_rendering=-100\n").useMinimumZOrder());
}

// Contour-label values a renderer cannot use keep their defaults.
TEST(JubSettingsLoad, ContourLabelValuesOutOfRangeKeepDefaults) {
    // Accepted ranges include their ends: grid size 1 to 16, overzoom 0 to 4, dead space 0 to 1,
    // label distance from 1 up. The rows test both ends and the values just outside. NaN needs its
    // own row because it compares false with both limits, so a test for "below 0 or above 1" would
    // let it through.
    const struct {
        const char* line;
        int grid, overzoom, spacing;
        double deadspace;
    } cases[] = {
        {"contour_grid_size=16\ncontour_overzoom_levels=0\ncontour_distance_between_labels=1\n"
         "contour_grid_deadspace=1\n",
         16, 0, 1, 1.0},
        {"contour_grid_size=1\ncontour_overzoom_levels=4\ncontour_grid_deadspace=0\n", 1, 4, 60, 0.0},
        {"contour_grid_size=0\ncontour_overzoom_levels=5\ncontour_distance_between_labels=0\n"
         "contour_grid_deadspace=1.5\n",
         4, 3, 60, 0.3},
        {"contour_grid_size=17\ncontour_overzoom_levels=-1\ncontour_distance_between_labels=-4\n"
         "contour_grid_deadspace=nan\n",
         4, 3, 60, 0.3},
        {"contour_grid_size=x\ncontour_grid_deadspace=-0.1\n", 4, 3, 60, 0.3},
    };
    for (const auto& c : cases) {
        const JubSettings s = loaded(c.line);
        EXPECT_EQ(s.contourGridSize(), c.grid) << c.line;
        EXPECT_EQ(s.contourOverzoomLevels(), c.overzoom) << c.line;
        EXPECT_EQ(s.contourDistanceBetween(), c.spacing) << c.line;
        EXPECT_DOUBLE_EQ(s.contourGridDeadspace(), c.deadspace) << c.line;
    }
}

TEST(JubSettingsLoad, ASecondLoadAppendsLayersAgain) {
    tessix_test::TempDir dir;
    ASSERT_TRUE(tessix_test::writeFile(dir.file("jub.ini"), "[JubLib]\ndisabled_layers=3,5,x\n"));
    // The constructor taking a path loads at once, so the load() below is already the second one.
    JubSettings s(qpath(dir.path()));
    EXPECT_EQ(s.disabledLayers(), (std::vector<int>{3, 5, 0}));
    s.load(qpath(dir.path()));
    // Layers are appended and not replaced, so reloading the same file doubles the list. Code that
    // wants just the file's layers has to start from a new object.
    EXPECT_EQ(s.disabledLayers(), (std::vector<int>{3, 5, 0, 3, 5, 0}));
}

}  // namespace
