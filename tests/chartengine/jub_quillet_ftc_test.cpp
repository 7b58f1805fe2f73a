// Follow-the-contour through the C interface: selection radius, point lists as latitude and
// longitude, the path options, depth in feet, and calls without a selection.
#include "chartengine/capi/jub_quillet_ftc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chartengine/capi/jub_quillet_state.h"
#include "chartengine/query/jub_chart_ftc.h"
#include "contour_test_util.h"
#include "fixtures/test_runtime.h"

using namespace JubLib;

namespace {

TESSIX_PROCESS_PER_TEST(QuilletFtcTest);

constexpr int kLevel = 14, kX = 22, kY = 1840;  // near 80° N

char* c(const std::string& s) {
    return const_cast<char*>(s.c_str());
}

// A 10 m contour along the middle of the tile, from 20 to 236 tile units (about 360 m); with
// a damaged neighbour, a second contour two tiles east whose tile block cannot be read.
struct FtcChart {
    tessix_test::TempDir dir;
    explicit FtcChart(bool damagedNeighbour = false) {
        tessix_test::ContourChartSpec spec;
        spec.features = {{5, 10, tessix_test::ContourDepth::Chart}};
        tessix_test::ContourChain line;
        for (int x = 20; x <= 236; x += 12) line.points.push_back({(double)x, 128.0 + (x / 12 % 2) * 3});
        spec.tiles = {{kX, kY, kLevel, {{0, {line}}}}};
        const tessix_test::ContourTile damaged{kX + 2, kY, kLevel, {{0, {{{{20, 100}, {236, 100}}}}}}};
        if (damagedNeighbour) spec.tiles.push_back(damaged);
        tessix_test::ChartWriter w = tessix_test::contourChart(spec);
        const std::vector<uint8_t> payload = tessix_test::contourTilePayload(damaged);
        for (int h = 0; damagedNeighbour && h < w.blockCount(); h++)
            if (w.block(h).data == payload) w.block(h).dataSize = 1 << 30;  // beyond the file's end
        EXPECT_TRUE(w.write(dir.file("contours.jub")));
        vInitQt();
        vInitJubChart();
        vAddMapFilePath(c(dir.path()));
        vUpdateJubChartSource();
        const JubLocation centre = at(128, 128);
        SetViewSize(400, 300);
        SetViewPosition(centre.lat, centre.lon);
        SetViewScale(1);
        vSetJubViews();
        Vossart::JubChartFtc::vSetTrace(false);
    }
    static JubLocation at(double px, double py, int dx = 0) {
        return chart_test::locationOfLocal(kX + dx, kY, kLevel, px, py);
    }
};

// Ground metres north of a position, on the engine's sphere.
JubLocation north(JubLocation p, double metres) {
    p.lat += metres / 6378137.0 * 180 / M_PI;
    return p;
}

TEST(QuilletFtcTest, NothingSelectedAnswersNothing) {
    FtcChart chart;
    vGetFTCContour(1, 0, 0, 10);
    vUpdateHighlightContour(10);
    EXPECT_EQ(s32GetLeftContourPointCount(), 0u);
    EXPECT_EQ(s32GetRightContourPointCount(), 0u);
    EXPECT_EQ(s32GetFTCContourPointCount(), 0u);
    EXPECT_EQ(dGetFtcDepth(), 0.0);
    for (auto get : {vGetLeftContourPoint, vGetRightContourPoint, vGetFTCContourPoint}) {
        const VOSSARTLATLONG p = get(0);
        EXPECT_EQ(p.lat, 0.0f);
        EXPECT_EQ(p.lon, 0.0f);
    }
    vClearFtc();
    vClearFtc();
    const JubLocation far = FtcChart::at(128, 20);
    EXPECT_FALSE(bInitFtc(far.lat, far.lon, 10));
    const double nan = std::nan("");
    EXPECT_FALSE(bInitFtc(nan, far.lon, 10));
    EXPECT_FALSE(bInitFtc(far.lat, far.lon, nan));
    EXPECT_EQ(s32GetLeftContourPointCount(), 0u);
}

TEST(QuilletFtcTest, RadiusIsHeldToFourAndOneHundredGroundMetres) {
    FtcChart chart;
    // A vertex whose neighbours lie further south: it is the nearest point of the contour north of it.
    const JubLocation vertex = FtcChart::at(128, 128);
    const struct {
        double metres, pixels, metresPerPixel;
        bool found;
    } cases[] = {
        {3, 1, 2, true},       // 2 m, held to 4
        {5, 1, 2, false},      //
        {95, 200, 1, true},    // 200 m, held to 100
        {105, 200, 1, false},  //
        {20, 10, 1, false},    // 10 m as asked
        {20, 30, 1, true},     // 30 m
        {3, -5, 1, true},      // nonsense radii are the smallest
    };
    for (const auto& k : cases) {
        SetViewScale(k.metresPerPixel);
        const JubLocation from = north(vertex, k.metres);
        EXPECT_EQ(bInitFtc(from.lat, from.lon, k.pixels) != 0, k.found)
            << k.metres << " m, " << k.pixels << " px";
    }
}

TEST(QuilletFtcTest, SelectsReadsAndClears) {
    FtcChart chart;
    QSharedPointer<JubViewOptions> options = JubCapi().m_viewOptions;
    ASSERT_TRUE(options);
    options->setSymbolScaleFactor(2);
    options->setTextScaleFactor(3);
    const JubLocation start = north(FtcChart::at(128, 128), 2);
    ASSERT_TRUE(bInitFtc(start.lat, start.lon, 10));
    const QSharedPointer<JubViewOptions> used = JubCapi().m_pRenderAssets->viewOptions();
    EXPECT_EQ(used->symbolScaleFactor(), 1.0f);
    EXPECT_EQ(used->textScaleFactor(), 1.0f);
    EXPECT_TRUE(used->scaleFactorChanged());
    EXPECT_NE(used, options);
    EXPECT_NEAR(dGetFtcDepth(), 10 / 0.3048, 1e-3);

    // Offset 0: the highlight contours are the walked contours, as positions.
    const unsigned left = s32GetLeftContourPointCount(), right = s32GetRightContourPointCount();
    EXPECT_GE(left, 2u);
    EXPECT_GE(right, 2u);
    EXPECT_EQ(s32GetFTCContourPointCount(), 0u);
    const VOSSARTLATLONG first = vGetLeftContourPoint(0), firstRight = vGetRightContourPoint(0);
    EXPECT_EQ(first.lat, firstRight.lat);
    EXPECT_NEAR(first.lat, FtcChart::at(128, 128).lat, 1e-4);
    EXPECT_NEAR(first.lon, FtcChart::at(128, 128).lon, 1e-4);
    EXPECT_EQ(vGetLeftContourPoint(left).lat, 0.0f);
    EXPECT_EQ(vGetRightContourPoint(right + 5).lon, 0.0f);
    // West on the left list, east on the right.
    EXPECT_LT(vGetLeftContourPoint(left - 1).lon, first.lon);
    EXPECT_GT(vGetRightContourPoint(right - 1).lon, first.lon);

    // An offset moves both highlight contours to one side of the contour (south of an eastward line).
    vUpdateHighlightContour(20);
    ASSERT_GE(s32GetRightContourPointCount(), 2u);
    EXPECT_LT(vGetRightContourPoint(0).lat, first.lat);
    EXPECT_LT(vGetLeftContourPoint(0).lat, first.lat);

    // Forward to the contour's end, reversed from the start (the walk had lost the contour at
    // its end), offset again; after the backward end the walks find nothing more.
    for (int option : {1, 4, 5, 2, 3, 6, 9}) {
        vGetFTCContour(option, start.lat, start.lon, 10);
        const unsigned n = s32GetFTCContourPointCount();
        EXPECT_LE(n, 60u) << option;
        EXPECT_EQ(vGetFTCContourPoint(n).lat, 0.0f) << option;
        if (option == 1 || option == 4 || option == 5) {
            EXPECT_GE(n, 10u) << option;
            EXPECT_NE(vGetFTCContourPoint(n - 1).lat, 0.0f) << option;
        }
    }
    vClearFtc();
    EXPECT_EQ(s32GetLeftContourPointCount(), 0u);
    EXPECT_EQ(s32GetFTCContourPointCount(), 0u);
    EXPECT_EQ(dGetFtcDepth(), 0.0);
    vClearFtc();
    // A failed selection also drops the last one.
    ASSERT_TRUE(bInitFtc(start.lat, start.lon, 10));
    const JubLocation far = FtcChart::at(128, 20);
    EXPECT_FALSE(bInitFtc(far.lat, far.lon, 10));
    EXPECT_EQ(s32GetRightContourPointCount(), 0u);
}

// An engine error while a contour is searched or walked (here a tile block that cannot be read)
// leaves no selection from bInitFtc, and keeps the follow path a path call had.
TEST(QuilletFtcTest, EngineErrorsLeaveNoSelectionAndKeepThePath) {
    FtcChart chart(true);
    const JubLocation start = north(FtcChart::at(128, 128), 2);
    ASSERT_TRUE(bInitFtc(start.lat, start.lon, 10));
    vGetFTCContour(1, start.lat, start.lon, 10);
    const unsigned n = s32GetFTCContourPointCount();
    ASSERT_GE(n, 10u);
    const VOSSARTLATLONG last = vGetFTCContourPoint(n - 1);
    const JubLocation damaged = FtcChart::at(128, 100, 2);
    vGetFTCContour(4, damaged.lat, damaged.lon, 10);
    EXPECT_EQ(s32GetFTCContourPointCount(), n);
    EXPECT_EQ(vGetFTCContourPoint(n - 1).lat, last.lat);
    EXPECT_EQ(vGetFTCContourPoint(n - 1).lon, last.lon);
    EXPECT_NE(dGetFtcDepth(), 0.0);
    EXPECT_FALSE(bInitFtc(damaged.lat, damaged.lon, 10));
    EXPECT_EQ(s32GetLeftContourPointCount(), 0u);
    EXPECT_EQ(s32GetFTCContourPointCount(), 0u);
    EXPECT_EQ(dGetFtcDepth(), 0.0);
}

}  // namespace
