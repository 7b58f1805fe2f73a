// chart_render as a user runs it on a generated chart: whole frames, rotated ones included, read
// back with python3-pil for seams between tiles, cut-short renders, reuse and coarser levels.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "chart_test_util.h"
#include "fixtures/test_paths.h"

using chart_test::run;

namespace {

struct Frames {
    tessix_test::TempDir dir;
    std::string script = std::string(tessix_test::kSourceDir) + "/tests/chartengine/tools/frame_check.py";

    Frames() { EXPECT_EQ(run({CHART_GEN_BIN, "frames", dir.path()}).status, 0); }

    chart_test::ToolRun render(std::vector<std::string> extra, const std::string& size = "320x240",
                               const std::string& png = "f.png") {
        std::vector<std::string> args = {CHART_RENDER_BIN, dir.path(), "--center", "10,20",
                                         "--size",         size,       "--out",    dir.file(png)};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    // Width, height and white pixels of a written frame.
    std::vector<int> check(const std::string& png = "f.png") {
        const chart_test::ToolRun r = run({"/usr/bin/python3", script, dir.file(png)});
        EXPECT_EQ(r.status, 0) << r.out;
        std::istringstream in(r.out);
        std::vector<int> v(3, -1);
        in >> v[0] >> v[1] >> v[2];
        return v;
    }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ChartRender, WholeFramesWithoutSeams) {
    Frames f;
    for (const char* rot : {"0", "20", "45", "133.7", "-90"}) {
        const chart_test::ToolRun r = f.render({"--level", "4", "--rot", rot});
        ASSERT_EQ(r.status, 0) << rot << r.out;
        EXPECT_TRUE(has(r.out, "render 1: level 4, view changed yes")) << r.out;
        EXPECT_TRUE(has(r.out, "complete")) << r.out;
        EXPECT_EQ(f.check(), (std::vector<int>{320, 240, 0})) << rot;
    }
}

// Every pixel away from an area's edge and the points' icons shows what the generator put there,
// tile borders, rotations and tiles shown from a coarser level included; frame_areas_check.py
// draws the generator's rectangles with pyproj and PIL.
TEST(ChartRender, AreasMatchAnIndependentDrawing) {
    Frames f;
    const std::string check =
        std::string(tessix_test::kSourceDir) + "/tests/chartengine/tools/frame_areas_check.py";
    const struct {
        const char* center;
        const char* mpp;
        bool deep, shallow, land;
    } views[] = {{"56.3,-50.4", "15000", true, false, true}, {"-39.6,108", "6000", false, true, false}};
    for (const auto& v : views)
        for (const char* rot : {"0", "20", "133.7", "-90"}) {
            const std::string what = std::string(v.center) + " rot " + rot;
            const chart_test::ToolRun r =
                run({CHART_RENDER_BIN, f.dir.path(), "--center", v.center, "--mpp", v.mpp, "--rot", rot,
                     "--size", "320x240", "--out", f.dir.file("a.png")});
            ASSERT_EQ(r.status, 0) << what << r.out;
            const std::string lat = std::string(v.center).substr(0, std::string(v.center).find(','));
            const std::string lon = std::string(v.center).substr(lat.size() + 1);
            const size_t at = r.out.find("render 1: level ");
            ASSERT_NE(at, std::string::npos) << r.out;
            const std::string level = std::to_string(std::stoi(r.out.substr(at + 16)));
            const chart_test::ToolRun c = run({"/usr/bin/python3", check, f.dir.file("a.png"),
                                               f.dir.file("frames_areas.txt"), lat, lon, v.mpp, rot, level});
            ASSERT_EQ(c.status, 0) << c.out;
            std::istringstream in(c.out);
            int checked = -1, wrong = -1, deep = -1, shallow = -1, land = -1;
            in >> checked >> wrong >> deep >> shallow >> land;
            EXPECT_GT(checked, 320 * 240 * 9 / 10) << what;
            EXPECT_EQ(wrong, 0) << what;
            EXPECT_EQ(deep > 0, v.deep) << what;
            EXPECT_EQ(shallow > 0, v.shallow) << what;
            EXPECT_EQ(land > 0, v.land) << what;
        }
}

// The world as a user looks at it, 1024 x 768 at levels 2 to 0: every row that shows the world
// shows it across the whole frame, in the main world and in its copies beyond the date line, which
// repeat it a world's width further on.
TEST(ChartRender, WorldScaleFramesAreWhole) {
    Frames f;
    const struct {
        const char *center, *level, *tiles;
    } views[] = {{"20,-30", "2", "tiles 16,"}, {"0,0", "1", "tiles 4,"}, {"0,0", "0", "tiles 1,"}};
    for (const auto& v : views) {
        const std::string what = std::string(v.center) + " level " + v.level;
        const chart_test::ToolRun r = run({CHART_RENDER_BIN, f.dir.path(), "--center", v.center, "--level",
                                           v.level, "--size", "1024x768", "--out", f.dir.file("w.png")});
        ASSERT_EQ(r.status, 0) << what << r.out;
        EXPECT_TRUE(has(r.out, v.tiles)) << what << r.out;
        const QImage image =
            QImage(QString::fromStdString(f.dir.file("w.png"))).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(1024, 768)) << what;
        // A level's tiles are 192 x sqrt(2) pixels across.
        const int world = (int)std::lround(192 * M_SQRT2 * std::ldexp(1.0, std::stoi(v.level)));
        int rows = 0, partly = 0, apart = 0;
        for (int y = 0; y < image.height(); y++) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const int white = (int)std::count(line, line + image.width(), qRgb(255, 255, 255));
            if (white == image.width()) continue;
            rows++;
            partly += white > 0;
            for (int x = 1; x + world + 1 < image.width(); x++)
                apart += line[x] != line[x + world] && line[x] != line[x + world - 1] &&
                         line[x] != line[x + world + 1];
        }
        EXPECT_GT(rows, 200) << what;
        EXPECT_EQ(partly, 0) << what;
        EXPECT_EQ(apart, 0) << what;
    }
}

TEST(ChartRender, StopsReusesAndGoesCoarser) {
    Frames f;
    // Cut short twice: the second render walks the three cached tiles first.
    chart_test::ToolRun r = f.render({"--level", "4", "--stop-after", "3", "--repeat", "2"}, "800x480");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(
        has(r.out,
            "render 1: level 4, view changed yes, tiles 12, cached first 0, drawn 3, oversampled 0, stopped"))
        << r.out;
    EXPECT_TRUE(
        has(r.out,
            "render 2: level 4, view changed no, tiles 12, cached first 3, drawn 3, oversampled 0, stopped"))
        << r.out;
    EXPECT_GT(f.check()[2], 0);
    r = f.render({"--level", "4", "--repeat", "2"}, "800x480");
    EXPECT_TRUE(has(r.out, "render 2: level 4, view changed no, tiles 12, cached first 12, drawn 12"))
        << r.out;
    r = f.render({"--level", "4", "--override-level", "2"});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "render 1: level 2,")) << r.out;
    EXPECT_EQ(f.check()[2], 0);
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--level", "31"},
                                               {"--level", "4", "--mpp", "3"},
                                               {"--level", "4", "--size", "0x5"},
                                               {"--bogus", "1"}})
        EXPECT_EQ(f.render(bad).status, 2) << bad[0];
}

}  // namespace
