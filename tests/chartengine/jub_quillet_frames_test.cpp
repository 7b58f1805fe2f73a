// Frames as the chart task gets them through the engine's C interface, looked at pixel by pixel: no
// background shows between two tiles whatever the view, area patterns run on across tile edges, a
// detail chart leaves the base map where it has nothing to draw, and a render writes no debug line.
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "chartengine/capi/jub_quillet_interface.h"
#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/render/jub_frame.h"
#include "chartengine/render/jub_text_box_cache.h"
#include "chartengine/tiles/web_mercator.h"
#include "fixtures/chart_frames.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"

using namespace JubLib;
using chart_test::run;

namespace {

TESSIX_PROCESS_PER_TEST(QuilletFramesTest);

// The render driver's clock: it stands still unless a test moves it, so that no render runs over
// its budget and nothing is predicted.
U32 s_now = 5000;
U32 tick() {
    return s_now;
}

// Pixels that differ between two frames of one size.
size_t differing(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
    return n;
}

uint16_t at(const std::vector<uint16_t>& f, int w, int x, int y) {
    return f[(size_t)y * w + x];
}

// The chart task's engine over chart folders written by chart_gen.
struct Engine {
    tessix_test::TempDir dir;
    std::vector<std::string> folders;
    // What a frame's buffer holds before the renders into it.
    uint16_t held = 0;

    explicit Engine(const std::vector<std::string>& kinds) {
        JubCapiSetTickSource(tick);
        vInitQt();
        for (const std::string& kind : kinds) {
            const std::string folder = dir.file(kind);
            EXPECT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
            EXPECT_EQ(run({CHART_GEN_BIN, kind, folder}).status, 0) << kind;
            folders.push_back(folder);
        }
        open();
    }
    // Over a chart written from spec, in a folder of its own.
    explicit Engine(const tessix_test::FrameChartSpec& spec) {
        JubCapiSetTickSource(tick);
        vInitQt();
        const std::string folder = dir.file("written");
        EXPECT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        EXPECT_TRUE(tessix_test::frameChart(spec).write(folder + "/detail.jub"));
        folders.push_back(folder);
        open();
    }
    // The charts opened as the chart task opens them: nothing of them read before, day and small
    // text (which opening leaves as they were).
    void open() {
        vCloseJubChart();
        vInitJubChart();
        vSetNightMode(0);
        vSetTextSize(0);
        for (const std::string& folder : folders) vAddMapFilePath(const_cast<char*>(folder.c_str()));
        vUpdateJubChartSource();
        SetViewSize(1024, 768);
    }
    ~Engine() {
        vCloseJubChart();
        JubCapiSetTickSource(nullptr);
    }

    // The frame once the view's picture is complete, as the chart task renders it: fast while the
    // percentage reads 0, detailed after.
    std::vector<uint16_t> show(double lat, double lon, double mpp, double rotation, int w, int h,
                               int view = 0) {
        JubCapi().m_renderStateMap.erase(view);
        std::vector<uint16_t> frame = panTo(lat, lon, mpp, rotation, w, h, view);
        JubCapi().m_renderStateMap.erase(view);
        return frame;
    }
    // The same, the view moved there from where the last call left it: its render state, the
    // frame's caches and what it drew before are kept.
    std::vector<uint16_t> panTo(double lat, double lon, double mpp, double rotation, int w, int h,
                                int view = 0) {
        SetViewPosition(lat, lon);
        SetViewRotation(rotation);
        SetViewScale(mpp);
        std::vector<uint16_t> frame((size_t)w * h, held);
        for (int i = 0; i < 8; i++) {
            SetFastRendering(GetRenderingPercentage(view) == 0);
            vSetJubViews();
            EXPECT_EQ(vRenderJubChart(w, h, reinterpret_cast<unsigned char*>(frame.data()), view), 0);
            if (GetRenderingPercentage(view) == 100 && JubCapi().m_renderStateMap[view].bPreviousRenderFull)
                break;
        }
        EXPECT_TRUE(JubCapi().m_renderStateMap[view].bPreviousRenderFull);
        return frame;
    }
};

// Pixels of the frame's own background, one or two in a row or a column, between pixels of the
// chart: where two tiles parted.
int seams(const std::vector<uint16_t>& f, int w, int h, uint16_t background) {
    int found = 0;
    const auto scan = [&](int lines, int length, auto pixel) {
        for (int line = 0; line < lines; line++)
            for (int i = 1; i + 1 < length; i++) {
                if (pixel(line, i) != background || pixel(line, i - 1) == background) continue;
                int end = i;
                while (end < length && pixel(line, end) == background) end++;
                if (end < length && end - i <= 2) found += end - i;
                i = end;
            }
    };
    scan(h, w, [&](int y, int x) { return at(f, w, x, y); });
    scan(w, h, [&](int x, int y) { return at(f, w, x, y); });
    return found;
}

TEST(QuilletFramesTest, NoBackgroundBetweenTilesAtAnyScaleOrTurn) {
    Engine engine({"frames"});
    const uint16_t white = 0xFFFF, chartBackground = JubFrame::packed565(0xD0E8F0);
    const struct {
        double lat, lon, mpp, rotation;
        int w, h;
    } views[] = {
        {20.5, 33.3, 4000, 0, 800, 480},   // tiles of 293 pixels, a column at 523 once
        {0, 179.95, 30000, 0, 1024, 768},  // across the date line
        {-60, -120, 2500, 33, 800, 480},  {75, 10, 800, 211.7, 1024, 768},  // two levels beyond the chart
        {10, -179.9, 150, 90, 800, 480},  // six levels beyond, across the date line
        {45, 0, 60000, 327, 1024, 768},   // the world in copies, turned
        {0, 0, 150000, 0, 1024, 768},     // the root in five copies
        {-33.9, 18.4, 9000, 1, 800, 480},
    };
    for (const auto& v : views) {
        const std::string what = std::to_string(v.lat) + "," + std::to_string(v.lon) + " " +
                                 std::to_string(v.mpp) + " m rot " + std::to_string(v.rotation);
        const std::vector<uint16_t> f = engine.show(v.lat, v.lon, v.mpp, v.rotation, v.w, v.h);
        EXPECT_EQ(seams(f, v.w, v.h, white), 0) << what;
        EXPECT_GT(std::count(f.begin(), f.end(), chartBackground), (long)f.size() / 10) << what;
    }
}

TEST(QuilletFramesTest, NoBackgroundBetweenCoarseTilesWhileMovingFast) {
    Engine engine({"frames"});
    // 600 ms after a render the view has moved 500 pixels: the fast render predicts where it goes
    // and draws coarser tiles, scaled up.
    for (const double rotation : {0.0, 33.0}) {
        std::vector<uint16_t> f(800 * 480);
        SetViewRotation(rotation);
        SetViewScale(3000);
        for (const double pixels : {0.0, 500.0}) {
            SetViewPosition(-20, 60 + pixels * 3000 / 111319.49 / std::cos(20 * M_PI / 180));
            SetFastRendering(1);
            vSetJubViews();
            EXPECT_EQ(vRenderJubChart(800, 480, reinterpret_cast<unsigned char*>(f.data()), 0), 0);
            s_now += 600;
        }
        EXPECT_GE(JubCapi().m_s32OverrideLevel, 0) << rotation;
        EXPECT_EQ(seams(f, 800, 480, 0xFFFF), 0) << rotation;
        JubCapi().m_renderStateMap.clear();
    }
}

// A pan redraws what moved into view and keeps the rest: every pixel as a render of the same view
// from nothing, east, west, diagonally, across tile edges, farther than the frame, turned, over-zoomed
// and across the date line.
TEST(QuilletFramesTest, APanDrawsWhatARenderFromNothingDraws) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double lat, lon, mpp, rotation;
        int w, h;
    } views[] = {
        {20.5, 33.3, 4000, 0, 800, 480},
        {20.5, 33.3, 4000, 33, 1024, 768},
        {-60, -120, 2500, 0, 1024, 768},
        {10, 179.9, 150, 0, 800, 480},                       // six levels beyond the chart
        {49.6391771965, -3.9990234375, 1.46, 0, 1024, 768},  // the anchorage's pattern
        {0, 0, 150000, 0, 1024, 768},                        // the root in copies
    };
    // Moves in pixels east and south, one after the other, at the scale of the chart task: the same
    // pixels per mercator metre wherever the view goes.
    const struct {
        double east, south;
    } moves[] = {{40, 0}, {-40, 0}, {37, -23}, {-300, 290}, {3000, 0}, {1, 1}};
    for (const auto& v : views) {
        const double perDegreeEast = 111319.49 * std::cos(v.lat * M_PI / 180) / v.mpp;
        const double perDegreeSouth = 111319.49 / v.mpp;
        double lat = v.lat, lon = v.lon;
        JubCapi().m_renderStateMap.clear();
        engine.panTo(lat, lon, v.mpp, v.rotation, v.w, v.h);
        for (const auto& m : moves) {
            // Far beyond the poles a world-scale view stays where it is.
            if (std::fabs(lat - m.south / perDegreeSouth) > 80) continue;
            lat -= m.south / perDegreeSouth;
            lon = std::remainder(lon + m.east / perDegreeEast, 360.0);
            const double mpp =
                v.mpp * WebMercator::MetersPerMercatorMeter(lat) / WebMercator::MetersPerMercatorMeter(v.lat);
            const std::string what = std::to_string(v.lat) + "," + std::to_string(v.lon) + " " +
                                     std::to_string(v.mpp) + " m rot " + std::to_string(v.rotation) +
                                     " moved " + std::to_string(m.east) + "," + std::to_string(m.south);
            const std::vector<uint16_t> panned = engine.panTo(lat, lon, mpp, v.rotation, v.w, v.h);
            // A second window, from nothing.
            const std::vector<uint16_t> fresh = engine.show(lat, lon, mpp, v.rotation, v.w, v.h, 1);
            EXPECT_EQ(differing(panned, fresh), 0u) << what;
        }
    }
}

// Turned, a pan to and fro over tiles drawn before draws of its canvas only what comes into view, the
// rest kept from the picture before: every pixel is still that of a render from nothing.
TEST(QuilletFramesTest, ATurnedPanToAndFroDrawsWhatARenderFromNothingDraws) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double lat, lon, mpp, rotation;
        int w, h;
    } views[] = {
        {20.5, 33.3, 4000, 33, 1024, 768},
        {49.6391771965, -3.9990234375, 12, 33, 1024, 768},  // the harbour's S-52 areas and lines
        {20.5, 33.3, 4000, -71, 800, 480},
    };
    const struct {
        double east, south;
    } moves[] = {{40, 0}, {-40, 0}, {23, 17}, {-23, -17}};
    for (const auto& v : views) {
        const double perDegreeEast = 111319.49 * std::cos(v.lat * M_PI / 180) / v.mpp;
        const double perDegreeSouth = 111319.49 / v.mpp;
        double lat = v.lat, lon = v.lon;
        JubCapi().m_renderStateMap.clear();
        engine.panTo(lat, lon, v.mpp, v.rotation, v.w, v.h);
        // The first round draws the tiles that come into view; the next ones find them drawn. The
        // renders from nothing come after the pan: each turned render keeps its own picture.
        struct Panned {
            double lat, lon, mpp;
            std::vector<uint16_t> frame;
        };
        std::vector<Panned> pan;
        for (int round = 0; round < 3; round++)
            for (const auto& m : moves) {
                lat -= m.south / perDegreeSouth;
                lon += m.east / perDegreeEast;
                const double mpp = v.mpp * WebMercator::MetersPerMercatorMeter(lat) /
                                   WebMercator::MetersPerMercatorMeter(v.lat);
                pan.push_back({lat, lon, mpp, engine.panTo(lat, lon, mpp, v.rotation, v.w, v.h)});
            }
        for (size_t step = 0; step < pan.size(); step++) {
            const Panned& p = pan[step];
            const std::vector<uint16_t> fresh = engine.show(p.lat, p.lon, p.mpp, v.rotation, v.w, v.h, 1);
            EXPECT_EQ(differing(p.frame, fresh), 0u)
                << v.mpp << " m, " << v.rotation << " degrees, move " << step;
        }
    }
}

// Turned, a render after a setting changed what the tiles draw takes nothing of the picture before
// where the same tiles lie in the same places: unmoved, or moved by whole pixels, every pixel is
// that of a render of the new settings from nothing.
TEST(QuilletFramesTest, ATurnedRenderAfterTheSettingsChangedDrawsWhatARenderFromNothingDraws) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double lat, lon, mpp;
        int w, h;
    } views[] = {
        {49.6391771965, -3.9990234375, 12, 1024, 768},  // the harbour's depth areas
        {20.5, 33.3, 4000, 800, 480},
    };
    const struct {
        const char* what;
        std::function<void()> set, reset;
    } changes[] = {
        {"a safety depth", [] { vSetSafeDepth(6); }, [] { vSetSafeDepth(0); }},
        {"spot soundings off", [] { vSetDisplaySpotSoundings(0); }, [] { vSetDisplaySpotSoundings(1); }},
        {"contour lines off", [] { vSetContourLines(0); }, [] { vSetContourLines(1); }},
    };
    int changed = 0;
    for (const auto& v : views)
        for (const auto& c : changes)
            for (const double east : {0.0, 40.0}) {
                const std::string what = std::to_string(v.mpp) + " m, " + c.what + ", moved " + std::to_string(east);
                const double lon = v.lon + east * v.mpp / (111319.49 * std::cos(v.lat * M_PI / 180));
                engine.open();
                const std::vector<uint16_t> before = engine.show(v.lat, lon, v.mpp, 33, v.w, v.h, 1);
                engine.panTo(v.lat, v.lon, v.mpp, 33, v.w, v.h);
                c.set();
                const std::vector<uint16_t> after = engine.panTo(v.lat, lon, v.mpp, 33, v.w, v.h);
                const std::vector<uint16_t> fresh = engine.show(v.lat, lon, v.mpp, 33, v.w, v.h, 1);
                c.reset();
                if (fresh == before) continue;  // nothing of this chart changed
                changed++;
                EXPECT_EQ(differing(after, fresh), 0u) << what;
            }
    EXPECT_GT(changed, 0);
    engine.open();
}

// A pan as the chart task makes it, a render a quarter of a second after the last: each picture
// it calls complete on the way (fast, its tiles chosen for where the view is heading) shows every
// tile of the view itself, as a render of the same view from nothing does.
TEST(QuilletFramesTest, EveryCompletePictureOfAMovingViewIsWhole) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double rotation;
        int w, h;
    } views[] = {{33, 800, 480}, {0, 800, 480}, {33, 1024, 768}};
    for (const auto& v : views) {
        const double lat = 20.5, mpp = 4000, perDegreeEast = 111319.49 * std::cos(lat * M_PI / 180) / mpp;
        double lon = 33.3;
        JubCapi().m_renderStateMap.clear();
        engine.panTo(lat, lon, mpp, v.rotation, v.w, v.h);
        int complete = 0;
        for (const double east : {40.0, 40.0, 40.0, -40.0, -40.0, 40.0}) {
            lon += east / perDegreeEast;
            s_now += 250;
            SetViewPosition(lat, lon);
            std::vector<uint16_t> panned((size_t)v.w * v.h);
            SetFastRendering(GetRenderingPercentage(0) == 0);
            vSetJubViews();
            ASSERT_EQ(vRenderJubChart(v.w, v.h, reinterpret_cast<unsigned char*>(panned.data()), 0), 0);
            if (GetRenderingPercentage(0) != 100) continue;
            complete++;
            const std::vector<uint16_t> fresh = engine.show(lat, lon, mpp, v.rotation, v.w, v.h, 1);
            EXPECT_EQ(differing(panned, fresh), 0u)
                << v.rotation << " degrees, " << v.w << " x " << v.h << ", at " << lon;
        }
        EXPECT_GT(complete, 0);
    }
}

// A frame smaller than the view shows the top left of the view's frame, every pixel of it,
// labels of the tiles beyond it included: north up, over-zoomed, across the date line and in the
// harbour chart's labelled tiles; the tiles it leaves out are drawn once a pan brings them in.
TEST(QuilletFramesTest, AFrameSmallerThanTheViewIsTheViewsFrameCut) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double lat, lon, mpp;
    } views[] = {
        {20.5, 33.3, 4000},
        {10, 179.9, 150},
        {49.6391771965, -3.9990234375, 1.46},
        {49.6391771965, -3.9990234375, 12},
    };
    const int w = 800, h = 480;
    const auto cut = [&](const std::vector<uint16_t>& whole) {
        std::vector<uint16_t> out((size_t)w * h);
        for (int y = 0; y < h; y++)
            std::copy_n(whole.begin() + (size_t)y * 1024, w, out.begin() + (size_t)y * w);
        return out;
    };
    for (const auto& v : views) {
        const std::string what =
            std::to_string(v.lat) + "," + std::to_string(v.lon) + " " + std::to_string(v.mpp) + " m";
        EXPECT_EQ(engine.show(v.lat, v.lon, v.mpp, 0, w, h),
                  cut(engine.show(v.lat, v.lon, v.mpp, 0, 1024, 768)))
            << what;
        // 400 pixels east: the tiles right of the small frame come into it.
        const double east = v.lon + 400 * v.mpp / (111319.49 * std::cos(v.lat * M_PI / 180));
        JubCapi().m_renderStateMap.clear();
        engine.panTo(v.lat, v.lon, v.mpp, 0, w, h);
        const std::vector<uint16_t> panned = engine.panTo(v.lat, east, v.mpp, 0, w, h);
        EXPECT_EQ(panned, cut(engine.show(v.lat, east, v.mpp, 0, 1024, 768, 1))) << what << " panned";
    }
}

// A turned frame gets no background before its turn writes every pixel of it: whatever the buffer
// held before, the picture is the same, from nothing, panned (kept pixels shifted, new ones turned),
// in a frame smaller than the view, north up and at turns where the world repeats or the canvas
// is at its widest.
TEST(QuilletFramesTest, APictureIsTheSameWhateverItsBufferHeldBefore) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double lat, lon, mpp, rotation;
        int w, h;
    } views[] = {
        {20.5, 33.3, 4000, 33, 1024, 768},  {20.5, 33.3, 4000, 0, 800, 480},
        {45, 0, 60000, 327, 1024, 768},     {10, -179.9, 150, 90, 800, 480},
        {49.6391771965, -3.9990234375, 1.46, 45, 800, 480},  // the anchorage, beyond its chart
        {-33.9, 18.4, 9000, 1, 640, 200},   // smaller than the view's frame
    };
    for (const auto& v : views) {
        const std::string what = std::to_string(v.lat) + "," + std::to_string(v.lon) + " " +
                                 std::to_string(v.mpp) + " m rot " + std::to_string(v.rotation);
        const double east = v.lon + 90 * v.mpp / (111319.49 * std::cos(v.lat * M_PI / 180));
        std::vector<uint16_t> shown[2], panned[2];
        for (const uint16_t held : {uint16_t(0), uint16_t(0xA5A5)}) {
            engine.held = held;
            shown[held != 0] = engine.show(v.lat, v.lon, v.mpp, v.rotation, v.w, v.h);
            JubCapi().m_renderStateMap.clear();
            engine.panTo(v.lat, v.lon, v.mpp, v.rotation, v.w, v.h);
            panned[held != 0] = engine.panTo(v.lat, east, v.mpp, v.rotation, v.w, v.h);
        }
        engine.held = 0;
        EXPECT_EQ(differing(shown[0], shown[1]), 0u) << what;
        EXPECT_EQ(differing(panned[0], panned[1]), 0u) << what << " panned";
    }
}

// The anchorage's diamond pattern at level 16, three levels beyond its chart: every pixel of it
// repeats a pattern's width further on, across the seams of the frame's tiles too.
TEST(QuilletFramesTest, AreaPatternsRunOnAcrossTileEdges) {
    Engine engine({"enctiles"});
    const int w = 1024, h = 768;
    const std::vector<uint16_t> f = engine.show(49.6391771965, -3.9990234375, 1.46, 0, w, h);
    // The pattern's lines are magenta; the region lies right of the block's centre, below its
    // landmark, and takes in tile edges at x 783 and y 384 and 655.
    const auto line = [&](int x, int y) {
        const uint16_t p = at(f, w, x, y);
        return (p >> 11) * 255 / 31 > 200 && ((p >> 5) & 63) * 255 / 63 < 200;
    };
    const int x0 = 600, x1 = 1010, y0 = 300, y1 = 760;
    int period = 0;
    for (int p = 4; p <= 40 && !period; p++) {
        bool repeats = true;
        for (int y = y0; y < y0 + 40 && repeats; y++)
            for (int x = x0; x < x0 + 40 && repeats; x++)
                repeats = line(x, y) == line(x + p, y) && line(x, y) == line(x, y + p);
        if (repeats) period = p;
    }
    ASSERT_GT(period, 0);
    int lines = 0, broken = 0;
    for (int y = y0; y + period < y1; y++)
        for (int x = x0; x + period < x1; x++) {
            lines += line(x, y);
            broken += line(x, y) != line(x + period, y) || line(x, y) != line(x, y + period);
        }
    EXPECT_GT(lines, (x1 - x0) * (y1 - y0) / 20);
    EXPECT_EQ(broken, 0) << "period " << period;
}

// Course up, the same anchorage is the north-up frame turned about its centre: every pixel of the
// pattern's lines in either frame lies within a pixel of one in the other, across tile edges too,
// so that no tile's pattern is shifted or turned on its own.
TEST(QuilletFramesTest, ATurnedFramesPatternsAreTheNorthUpOnesTurned) {
    Engine engine({"enctiles"});
    const int w = 1024, h = 768;
    const double lat = 49.6391771965, lon = -3.9990234375, turn = 33 * M_PI / 180;
    const std::vector<uint16_t> frames[2] = {engine.show(lat, lon, 1.46, 0, w, h),
                                             engine.show(lat, lon, 1.46, 33, w, h)};
    const auto line = [&](const std::vector<uint16_t>& f, int x, int y) {
        const uint16_t p = at(f, w, x, y);
        return (p >> 11) * 255 / 31 > 200 && ((p >> 5) & 63) * 255 / 63 < 200;
    };
    // -1: the point lies outside the frame.
    const auto lineNear = [&](const std::vector<uint16_t>& f, double x, double y) {
        const int xi = (int)std::lround(x), yi = (int)std::lround(y);
        if (xi < 1 || yi < 1 || xi > w - 2 || yi > h - 2) return -1;
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if (line(f, xi + dx, yi + dy)) return 1;
        return 0;
    };
    const double c = std::cos(turn), s = std::sin(turn);
    int lines[2] = {}, missing[2] = {};
    // Right of the area's edge and across the tile edges at x 783 and y 384 and 655 of the
    // north-up frame.
    for (int y = 250; y < 700; y++)
        for (int x = 640; x < 1000; x++) {
            const double dx = x - w / 2, dy = y - h / 2;
            for (int i = 0; i < 2; i++) {
                if (!line(frames[i], x, y)) continue;
                const double sign = i == 0 ? 1 : -1;
                const int other =
                    lineNear(frames[1 - i], w / 2 + c * dx - sign * s * dy, h / 2 + sign * s * dx + c * dy);
                if (other < 0) continue;
                lines[i]++;
                missing[i] += other == 0;
            }
        }
    for (int i = 0; i < 2; i++) {
        EXPECT_GT(lines[i], 360 * 450 / 10) << i;
        EXPECT_EQ(missing[i], 0) << i;
    }
}

// A harbour chart whose empty tiles lie over the whole world above its own level: where it has no
// data the frame shows the base map, as it does without the harbour chart.
TEST(QuilletFramesTest, ADetailChartsEmptyTilesLeaveTheBaseMap) {
    const double lat = 49.6391771965, lon = -3.9990234375;
    std::vector<std::vector<uint16_t>> alone;
    {
        Engine engine({"frames"});
        for (const double mpp : {6000.0, 300.0, 20.0, 12.0})
            alone.push_back(engine.show(lat, lon, mpp, 0, 800, 480));
    }
    Engine engine({"frames", "enctiles"});
    const double scales[] = {6000.0, 300.0, 20.0, 12.0};  // levels 4, 8, 12 and the harbour's 13
    for (size_t i = 0; i < 4; i++) {
        const std::vector<uint16_t> both = engine.show(lat, lon, scales[i], 0, 800, 480);
        if (i < 3)
            EXPECT_EQ(both, alone[i]) << scales[i];
        else
            EXPECT_NE(both, alone[i]) << scales[i];
    }
}

// A window's frame made anew (its render state dropped, as a symbol set or day and night switch
// does) draws tiles the chart decoded for the frame before: every picture is the one of the
// charts just opened with the same settings, and so is each after settings that need the tiles
// decoded again, or need them not. At night the S-52 areas, lines and patterns take the night
// theme's colours as they do in charts opened at night.
TEST(QuilletFramesTest, ANewFrameOverTilesDecodedBeforeDrawsWhatAChartJustOpenedDraws) {
    Engine engine({"frames", "enctiles"});
    const struct {
        double lat, lon, mpp, rotation;
        int w, h;
    } views[] = {
        {20.5, 33.3, 4000, 0, 1024, 768},
        {20.5, 33.3, 4000, 33, 800, 480},
        {10, 179.9, 150, 0, 800, 480},                       // over-zoomed, across the date line
        {49.6391771965, -3.9990234375, 1.46, 0, 1024, 768},  // the harbour's S-52 objects
        {49.6391771965, -3.9990234375, 12, 33, 1024, 768},
    };
    // Each step's settings come on top of those before it.
    const struct {
        const char* what;
        std::function<void()> set;
    } steps[] = {
        {"as opened", [] {}},
        {"a safety depth and water level",
         [] {
             vSetSafeDepth(6);
             vSetWaterLevelOffset(1.5);
         }},
        {"spot soundings and navigation aids off",
         [] {
             vSetDisplaySpotSoundings(0);
             vSetDisplayNavAid(0);
         }},
        {"the GPS time", [] { vSetGpsDateTime(1700000000000LL); }},
        {"large text", [] { vSetTextSize(1); }},
        {"night", [] { vSetNightMode(1); }},
        {"day again", [] { vSetNightMode(0); }},
    };
    for (const auto& v : views) {
        std::vector<std::vector<uint16_t>> kept;
        engine.open();
        for (const auto& step : steps) {
            step.set();
            // Once to decode what the settings need, then from a new frame.
            engine.show(v.lat, v.lon, v.mpp, v.rotation, v.w, v.h);
            kept.push_back(engine.show(v.lat, v.lon, v.mpp, v.rotation, v.w, v.h));
        }
        int keptTiles = 0;
        for (int i = 0; i < JubCapi().m_pJubFileWithBackground->fileCount(); i++)
            keptTiles += JubCapi().m_pJubFileWithBackground->file(i)->keptTiles().size();
        EXPECT_GT(keptTiles, 0);
        for (size_t i = 0; i < std::size(steps); i++) {
            engine.open();
            for (size_t j = 0; j <= i; j++) steps[j].set();
            const std::vector<uint16_t> opened = engine.show(v.lat, v.lon, v.mpp, v.rotation, v.w, v.h);
            EXPECT_EQ(differing(opened, kept[i]), 0u) << steps[i].what << " at " << v.lat << "," << v.lon
                                                      << " " << v.mpp << " m, " << v.rotation << " degrees";
        }
    }
    engine.open();
}

// The frame benchmarks' chart (three layers of small squares and labelled points, every object its
// own feature): a chart just opened, nothing of it decoded and no label measured, draws the same
// pixels as a new frame over the tiles and label boxes the frame before kept, and so does a view
// moved there from another.
TEST(QuilletFramesTest, TheDetailChartJustOpenedDrawsWhatItsKeptTilesDraw) {
    tessix_test::FrameChartSpec spec;
    spec.level = 5;
    spec.layers = 3;
    spec.detailAreas = 334;
    spec.pointsPerTile = 67;
    spec.labelled = true;
    const double tile = std::ldexp(1.0, -spec.level), cx = 0.6, cy = 0.3;
    spec.ownBlocksIn = {{cx - 3 * tile, cy - 2 * tile, cx + 3 * tile, cy + 2 * tile}};
    Engine engine(spec);
    const double lat = WebMercator::YToLat((0.5 - cy) * WebMercator::ec);
    const double lon = WebMercator::XToLon((cx - 0.5) * WebMercator::ec);
    const double native = WebMercator::ec / (256.0 * 32) * WebMercator::MetersPerMercatorMeter(lat);
    const struct {
        double mpp, rotation;
        int w, h;
    } views[] = {{native, 0, 1024, 768}, {native, 33, 800, 480}, {native / 2, 0, 800, 480}};
    for (const auto& v : views) {
        const std::string what = std::to_string(v.mpp) + " m, " + std::to_string(v.rotation) + " degrees";
        engine.open();
        JubTextBoxCache::Clear();
        const std::vector<uint16_t> opened = engine.show(lat, lon, v.mpp, v.rotation, v.w, v.h);
        EXPECT_GT(std::set<uint16_t>(opened.begin(), opened.end()).size(), 4u) << what;
        EXPECT_EQ(engine.show(lat, lon, v.mpp, v.rotation, v.w, v.h), opened) << what;
        // From a view a tile and a half away, over what both kept.
        engine.panTo(lat, WebMercator::XToLon((cx - 0.5 - 1.5 * tile) * WebMercator::ec), v.mpp, v.rotation,
                     v.w, v.h);
        EXPECT_EQ(engine.panTo(lat, lon, v.mpp, v.rotation, v.w, v.h), opened) << what;
        JubCapi().m_renderStateMap.erase(0);
    }
}

// A steady turned pan over a detailed chart, as a user's pan goes, shifts each picture where the
// chart under it is the same and turns only what came into view, across tile edges and where the
// turn's anchor moves on, with the picture moving up, down and sideways on the frame: every picture
// is still the one a render from nothing draws. No labels: which of two labels that meet is drawn
// may follow the order the tiles came in.
TEST(QuilletFramesTest, EveryPictureOfASteadyTurnedPanIsWhatARenderFromNothingDraws) {
    tessix_test::FrameChartSpec spec;
    spec.level = 5;
    spec.layers = 3;
    spec.detailAreas = 334;
    spec.ownBlocksUpTo = 3;
    const double tile = std::ldexp(1.0, -spec.level), cx = 0.6, cy = 0.3;
    spec.ownBlocksIn = {{cx - 4 * tile, cy - 4 * tile, cx + 8 * tile, cy + 4 * tile}};
    Engine engine(spec);
    // East in steps of 40 pixels past the 1,024 after which the anchor moves on, then back west
    // with steps south and north between.
    std::vector<std::pair<double, double>> steps;
    double x = 0, y = 0;
    for (int i = 0; i < 34; i++) steps.push_back({x += 40, y});
    for (int i = 0; i < 12; i++) steps.push_back({x -= 40, y += i % 3 == 0 ? 23 : i % 3 == 1 ? -31 : 0});
    const struct {
        int level;
        double rotation;
        int w, h;
    } views[] = {{6, 33, 800, 480}, {9, -71, 1024, 768}};
    for (const auto& v : views) {
        // The view dx, dy pixels east and south of the start, at tiles of the level 256 pixels across.
        const auto place = [&](double dx, double dy, double& lat, double& lon, double& mpp) {
            const double mmpp = WebMercator::ec / (256.0 * std::ldexp(1.0, v.level));
            lat = WebMercator::YToLat((0.5 - cy) * WebMercator::ec - dy * mmpp);
            lon = WebMercator::XToLon((cx - 0.5) * WebMercator::ec + dx * mmpp);
            mpp = mmpp * WebMercator::MetersPerMercatorMeter(lat);
        };
        double lat, lon, mpp;
        place(0, 0, lat, lon, mpp);
        JubCapi().m_renderStateMap.clear();
        engine.panTo(lat, lon, mpp, v.rotation, v.w, v.h);
        std::vector<std::vector<uint16_t>> pan;
        for (const auto& [dx, dy] : steps) {
            place(dx, dy, lat, lon, mpp);
            pan.push_back(engine.panTo(lat, lon, mpp, v.rotation, v.w, v.h));
        }
        for (size_t i = 0; i < steps.size(); i++) {
            place(steps[i].first, steps[i].second, lat, lon, mpp);
            EXPECT_EQ(differing(pan[i], engine.show(lat, lon, mpp, v.rotation, v.w, v.h, 1)), 0u)
                << "level " << v.level << ", " << v.rotation << " degrees, step " << i;
        }
    }
}

TEST(QuilletFramesTest, ARenderWritesNoDebugLine) {
    Engine engine({"frames"});
    static std::vector<std::string> lines;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg) lines.push_back(text.toStdString());
        });
    engine.show(20.5, 33.3, 4000, 33, 800, 480);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

}  // namespace
