// The live-map overlays on a shared grid filled here: the depth map's updates (full, partial,
// none), window placement, colour range and table, transparency, contours, raw surfaces and edges;
// the depth labels; the bottom map's tables, encoding and updates; and a plane gridded from
// soundings coming back through the depth map.

#include "livemap/u_mapgenerator_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_runtime.h"
#include "livemap/u_mapgenerator.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/u_convert.h"

namespace mapgen_overlay {

constexpr double kLat = 57.8, kLon = 11.6;
constexpr double kMetresPerDegree = 111177.4733520388;
constexpr S32 kSide = ZQL_OVERLAY_SIZE;

double metresPerDegreeLon() {
    return kMetresPerDegree * std::cos(kLat * M_PI / 180.0);
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        opt_nolog = TRUE;
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        U_MAPGENERATOR_vInit();
        U_MAPGENERATOR_vMappingPrepare(kLat, kLon);
        U_MAPGENERATOR_vInitQuarvisRendering();
        U_MAPGENERATOR_bInitZqlOverlay(&z, reinterpret_cast<char*>(m_image.data()));
        view(1.0);
    }
    void TearDown() override { opt_nolog = FALSE; }

    // The shared grid about the map centre, 1023 cells of a metre, with depths d(column, row) in
    // columns and rows [first, last); a new surface (sequence number + 10).
    template <typename F>
    static void grid(F depth, S32 first = 0, S32 last = 1024, bool raw = false) {
        QZShmGrid_Struct& g = QZShmGrid;
        g.bValid = TRUE;
        g.bSurfaceIsRawData = raw;
        g.dLat[0] = g.dLat[1] = kLat + 507 / kMetresPerDegree;
        g.dLat[2] = g.dLat[3] = kLat - 516 / kMetresPerDegree;
        g.dLong[0] = g.dLong[1] = kLon + 516 / metresPerDegreeLon();
        g.dLong[2] = g.dLong[3] = kLon - 507 / metresPerDegreeLon();
        g.s32CurrentArray = 0;
        for (S32 x = 0; x < 1024; x++)
            for (S32 y = 0; y < 1024; y++)
                g.s16Depth0[x][y] = x >= first && x < last && y >= first && y < last ? (S16)depth(x, y) : -1;
        range(g.s16UpdateRangeTotalInTile, first, last, first, last);
        range(g.s16UpdateRangeLast, first, last, first, last);
        g.u32SequencyNo += 10;
    }
    static void range(S16* r, S32 a, S32 b, S32 c, S32 d) {
        r[0] = (S16)a, r[1] = (S16)b, r[2] = (S16)c, r[3] = (S16)d;
    }
    // The chart centred on grid cell (column, row) at s cells a pixel.
    void view(double s, double column = 507, double row = 507) {
        z.dScale = z.dScale2 = s;
        z.dChartCenterLat = kLat - (row - 507) / kMetresPerDegree;
        z.dChartCenterLong = kLon + (column - 507) / metresPerDegreeLon();
        z.dChartRot = 0;
        z.s32ScreenW = 800;
        z.s32ScreenH = 480;
    }
    BOOLEAN update(BOOLEAN frequent = FALSE) {
        return U_MAPGENERATOR_bUpdateZQLBufferResample_V2(&z, frequent);
    }
    // The image at window pixel (x, y), y counted from the north as the resampled rows are.
    U8& pixel(S32 x, S32 y) { return m_image[(size_t)(kSide - 1 - y) * kSide + x]; }
    // The window pixel sampling grid column c (row r) a quarter of a cell in: clear of ties.
    S32 px(double c) const { return (S32)std::lround((c + 0.25 - z.dIGrid2BaseX) / z.dScale); }
    S32 py(double r) const { return (S32)std::lround((r + 0.25 - z.dIGrid2BaseY) / z.dScale); }

    std::vector<U8> m_image = std::vector<U8>((size_t)kSide * kSide);
    std::unique_ptr<ZQL_OVERLAY> m_pZql = std::make_unique<ZQL_OVERLAY>();
    ZQL_OVERLAY& z = *m_pZql;
};

const auto kFlat8m = [](S32, S32) { return 640; };

TEST_F(Overlay, NoGridThenFirstUpdateRendersFully) {
    QZShmGrid.bValid = FALSE;
    m_image.assign(m_image.size(), 7);
    EXPECT_FALSE(update());
    EXPECT_EQ(m_image[12345], z.s32QuarvisTransparentColorIndex);
    EXPECT_FALSE(z.MapLabels.bValid);

    grid(kFlat8m, 100, 900);
    // The caller's settings equal the defaults; the twins still differ.
    EXPECT_TRUE(update());
    EXPECT_EQ(z.u32SequencyNoLast, QZShmGrid.u32SequencyNo);
    EXPECT_EQ(z.s32QuarvisTransparentColorIndex, 20);
    EXPECT_EQ(pixel(px(507), py(507)), 640 * 20 / 2400) << "8 m in the 0-30 m range of 20 colours";
    EXPECT_EQ(pixel(px(50), py(507)), 20) << "no data: transparent";
    EXPECT_LE(z.s32FrameMinX, px(100));
    EXPECT_GE(z.s32FrameMaxX, px(899));
    // Scale above 0.64 cells a pixel: the window is centred on the grid.
    EXPECT_NEAR(z.dIGrid2BaseX, 511.5 - 799, 0.5);
}

// After the first rendering: a step of the grid's sequence number of 0 does nothing, 1 renders
// only the widened update rectangle, 2 renders everything; a cheap update places the window anew
// (and says not to draw) only after 9 or a scale step above 0.001.
TEST_F(Overlay, SequenceAndScaleSteps) {
    grid(kFlat8m, 100, 900);
    ASSERT_TRUE(update());
    const struct {
        U32 step;
        double scale;
        bool outsideRedrawn, insideRedrawn;
        BOOLEAN cheap;
    } rows[] = {{0, 1.0, false, false, TRUE},  {1, 1.0, false, true, TRUE}, {2, 1.0, true, true, TRUE},
                {8, 1.0, true, true, TRUE},    {9, 1.0, true, true, FALSE}, {0, 1.001, false, false, TRUE},
                {0, 1.0011, true, true, FALSE}};
    for (const auto& r : rows) {
        view(1.0);
        ASSERT_TRUE(update());
        QZShmGrid.u32SequencyNo += r.step;
        range(QZShmGrid.s16UpdateRangeLast, 500, 510, 500, 510);
        view(r.scale);
        const U8 mark = 99;
        U8& inside = pixel(px(505), py(505));
        U8& outside = pixel(px(300), py(300));
        inside = outside = mark;
        EXPECT_EQ(update(TRUE), r.cheap) << r.step << " " << r.scale;
        EXPECT_EQ(inside, mark) << "a cheap update renders nothing";
        EXPECT_TRUE(update());
        EXPECT_EQ(outside != mark, r.outsideRedrawn) << r.step << " " << r.scale;
        EXPECT_EQ(inside != mark, r.insideRedrawn) << r.step << " " << r.scale;
        EXPECT_EQ(z.u32SequencyNoLast, QZShmGrid.u32SequencyNo);
    }
}

TEST_F(Overlay, ColourRangeAndTable) {
    grid(kFlat8m, 100, 900);
    const struct {
        double min, max;
        int palette;
        S32 rangeMin, rangeMax, n;
        U32 first;  // colour 0, r g b
    } rows[] = {{-5, 30, 1, 0, 2400, 20, 0xFFFFFF},   {12, 12, 1, 960, 1760, 20, 0xFFFFFF},
                {20, 3, 0, 0, 240, 20, 0xFFFFFF},     {0, 30, 35, 0, 2400, 20, 0xFFFFFF},
                {0, 30, 32, 0, 2400, 3, 0xB49173},    {0, 30, 2, 0, 2400, 20, 0x0064FF},
                {0.001, 0.002, 1, 0, 1, 20, 0xFFFFFF}};
    for (const auto& r : rows) {
        z.m_dRangeMin = r.min;
        z.m_dRangeMax = r.max;
        z.m_s32ZQLColorPalette = r.palette;
        ASSERT_TRUE(update());
        EXPECT_EQ(z.m_s32RangeMin, r.rangeMin) << r.min << " " << r.palette;
        EXPECT_EQ(z.m_s32RangeMax, r.rangeMax) << r.min << " " << r.palette;
        EXPECT_EQ(z.s32QuarvisTransparentColorIndex, r.n);
        EXPECT_EQ(z.s32QuarvisActiveColorNumber, r.n + 4);
        EXPECT_EQ(U_MAPGENERATOR_s32GetQuarvisActiveColorNum(), r.n + 4);
        EXPECT_EQ(z.m_QuarvisColor[0].u32Color & 0xFFFFFF, r.first) << r.palette;
        // The ends of the range: below it the first colour, at its end the last.
        EXPECT_EQ(U_MAPGENERATOR_s32GetZQLColorIndexF(&z, r.rangeMin - 1), 0);
        EXPECT_EQ(U_MAPGENERATOR_s32GetZQLColorIndexF(&z, r.rangeMax), r.n - 1);
    }
    // Special entries: contour white (4), highlight purple (2), shallow water amber (2).
    z.m_s32ContourLineColor = 4;
    z.m_s32HighlightColor = 2;
    z.m_s32ShallowWaterColor = 2;
    ASSERT_TRUE(update());
    const Union_CLR* c = z.m_QuarvisColor;
    EXPECT_EQ(c[z.s32QuarvisContourColorIndex].u32Color & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(c[z.s32QuarvisHighlightColorIndex].u32Color & 0xFFFFFF, 0x500096u);
    EXPECT_EQ(c[z.s32QuarvisHazardColorIndex].u32Color & 0xFFFFFF, 0x20B8F8u);
    EXPECT_EQ(U_MAPGENERATOR_pGetQuarvisColor()[z.s32QuarvisTransparentColorIndex].u32Color, 0u);
}

TEST_F(Overlay, Transparency) {
    grid(kFlat8m, 100, 900);
    const struct {
        double t;
        U8 alpha;
        U16 weight;
    } rows[] = {{1.0, 255, 256}, {0.977, 249, 256}, {1.5, 255, 256}, {0.97, 247, 247}, {-0.2, 0, 0}};
    for (const auto& r : rows) {
        z.m_dTransparency = r.t;
        ASSERT_TRUE(update());
        EXPECT_EQ(z.m_QuarvisColor[0].rgba.a, r.alpha) << r.t;
        EXPECT_EQ(z.m_QuarvisColor[z.s32QuarvisHazardColorIndex].rgba.a, r.alpha) << r.t;
        EXPECT_EQ(z.u16QuarvisTransparency, r.weight) << r.t;
    }
}

// Depth falling 1 m every 40 columns eastward: with contours every metre the pixels where a whole
// metre is crossed take the contour colour (or with colour 4 their depth's colour); between them
// shading, or transparency with shading off; highlights before shading.
TEST_F(Overlay, ContoursHighlightsAndShading) {
    grid([](S32 x, S32) { return 2 * x; }, 100, 900);
    z.m_bContours = 1;
    z.m_dContourSpacing = 1.0;
    z.u32CurrentDepthUnit = U_FEET;
    ASSERT_TRUE(update());
    const S32 y = py(500), n = z.s32QuarvisTransparentColorIndex;
    const auto at = [&](S32 column) { return (S32)pixel(px(column), y); };
    // 2 x column units: 8 m (640) at column 320.
    EXPECT_EQ(at(319), z.s32QuarvisContourColorIndex);
    const auto F = [&](S32 depth) { return (S32)U_MAPGENERATOR_s32GetZQLColorIndexF(&z, depth); };
    // Pixels sample between cells: 2 x 315.5 units.
    EXPECT_EQ(at(315), F(631));
    const struct {
        int colour, shading, highlight, shallow;
        S32 onLine, between, shallowPixel;
    } rows[] = {{1, 1, 0, 0, n + 1, F(601), F(221)},
                {4, 1, 0, 0, F(639), F(601), F(221)},
                {1, 0, 0, 0, n + 1, n, n},
                {1, 0, 1, 1, n + 1, n + 2, n + 3}};
    for (const auto& r : rows) {
        z.m_s32ContourLineColor = r.colour;
        z.m_s32ZQLDepthShadingOn = r.shading;
        z.m_bHighlightDepth = r.highlight;
        z.m_dHighlightDepthMin = 7;
        z.m_dHighlightDepthMax = 7.9;
        z.m_bShallowWaterHighlight = r.shallow;
        z.m_dShallowWaterHighlightMax = 3;
        ASSERT_TRUE(update());
        EXPECT_EQ(at(319), r.onLine) << r.colour << r.shading;
        EXPECT_EQ(at(300), r.between) << r.colour << r.shading;
        EXPECT_EQ(at(110), r.shallowPixel) << r.colour << r.shading;
    }
    // Contours off: shading whatever its switch says, and no labels.
    z.m_bContours = 0;
    z.m_bHighlightDepth = z.m_bShallowWaterHighlight = 0;
    ASSERT_TRUE(update());
    EXPECT_EQ(at(319), F(639));
    EXPECT_FALSE(z.MapLabels.bValid);
    // A spacing of nothing draws no line and no label, and divides by nothing.
    for (double spacing : {0.0, (double)NAN, -1.0}) {
        z.m_bContours = 1;
        z.m_s32ZQLDepthShadingOn = 1;
        z.m_dContourSpacing = spacing;
        ASSERT_TRUE(update());
        EXPECT_EQ(at(319), F(639)) << spacing;
        EXPECT_FALSE(z.MapLabels.bValid) << spacing;
    }
}

// A surface of raw soundings is sampled nearest, coloured by depth only; corrected depths of 0 or
// less and cells without data leave the image as it was.
TEST_F(Overlay, RawSurfaceAndEmptyPixels) {
    grid([](S32 x, S32) { return x < 500 ? 0 : 800 + (x & 1) * 800; }, 100, 900, true);
    z.m_bContours = 1;
    z.m_bShallowWaterHighlight = 1;
    z.m_dShallowWaterHighlightMax = 15;
    view(0.5, 600, 500);
    ASSERT_TRUE(update());
    const S32 y = py(500);
    EXPECT_EQ(z.s16DepthAfterResampleV2[y][px(600)], 800);
    EXPECT_EQ(z.s16DepthAfterResampleV2[y][px(600) + 1], 800) << "nearest, not between 800 and 1600";
    EXPECT_EQ(z.s16DepthAfterResampleV2[y][px(601)], 1600);
    EXPECT_EQ(pixel(px(600), y), 10 * 20 / 30) << "10 m by depth, not the shallow colour";
    EXPECT_FALSE(z.MapLabels.bValid);

    grid([](S32 x, S32) { return x < 500 ? 0 : 800; }, 100, 900);
    view(1.0);
    ASSERT_TRUE(update());
    EXPECT_EQ(pixel(px(300), py(300)), z.s32QuarvisTransparentColorIndex) << "depth 0 is not drawn";
}

// At coarse scales the first rendered pixels of a row can sample west of the grid (up to half a
// pixel's worth of cells): no data there, rather than the cells before them in memory.
TEST_F(Overlay, SamplesOutsideTheGridAreNoData) {
    grid([](S32, S32) { return 400; });
    S32 outside = 0;
    for (double s = 4.0; s < 12.0; s += 0.37) {
        view(s);
        ASSERT_TRUE(update());
        const S32 y = py(507);
        for (S32 x = 0; x < kSide; x++) {
            const double X = z.dIGrid2BaseX + x * z.dScale;
            if (X >= 0 && X < 1022) continue;
            EXPECT_EQ(z.s16DepthAfterResampleV2[y][x], -1) << s << " " << x;
            outside += X > -s && X < 0;
        }
        EXPECT_EQ(z.s16DepthAfterResampleV2[y][px(507)], 400) << s;
    }
    EXPECT_GT(outside, 0) << "some rendered pixel sampled outside";
}

// The window follows the chart at fine scales and moves when the turned screen leaves it where the
// grid goes on.
TEST_F(Overlay, WindowFollowsTheChartAtFineScales) {
    grid(kFlat8m);
    view(0.5);
    ASSERT_TRUE(update());
    EXPECT_NEAR(z.dScrCenterPixX, 799.5, 0.01);
    EXPECT_NEAR(z.dIGrid2BaseX, 507 - 399.5, 0.01);
    view(0.5, 507 + 150);
    EXPECT_TRUE(update(TRUE)) << "the screen still inside the window";
    view(0.5, 507 + 250);
    EXPECT_FALSE(update(TRUE)) << "500 pixels east: the screen's edge leaves the window";
    EXPECT_NEAR(z.dIGrid2BaseX, 1023 - 799, 0.01) << "moved, clamped to the grid's east edge";
    view(0.5, 10);
    EXPECT_FALSE(update(TRUE));
    EXPECT_NEAR(z.dIGrid2BaseX, 0, 0.01);
    // Without the grid going on past the window, no move.
    view(0.5, 0);
    EXPECT_TRUE(update(TRUE));
}

// The grid going away and coming back one step later renders the whole grid again, and brings no
// label of before back.
TEST_F(Overlay, AGridBackAfterNoneRendersFully) {
    grid(kFlat8m, 100, 900);
    ASSERT_TRUE(update());
    QZShmGrid.bValid = FALSE;
    EXPECT_FALSE(update());
    QZShmGrid.bValid = TRUE;
    QZShmGrid.u32SequencyNo += 1;
    range(QZShmGrid.s16UpdateRangeLast, 500, 510, 500, 510);
    ASSERT_TRUE(update());
    EXPECT_NE(pixel(px(300), py(300)), z.s32QuarvisTransparentColorIndex);
}

// ---- Depth labels.

class Labels : public Overlay {
protected:
    void SetUp() override {
        Overlay::SetUp();
        memset(s16LatestZqlDepthBufferV2, 0xFF, sizeof s16LatestZqlDepthBufferV2);
        U_MAPGENERATOR_bInitLabelCellGrid(&z);
    }
    static S16& L(S32 column, S32 row) { return s16LatestZqlDepthBufferV2[row][column]; }
};

TEST_F(Labels, CellLayout) {
    const ZQL_DEPTH_LABEL& first = z.MapLabels.eDepthLabels[0][0];
    const ZQL_DEPTH_LABEL& last = z.MapLabels.eDepthLabels[25][25];
    EXPECT_EQ(first.s32StartX, 9);
    EXPECT_EQ(first.s32EndY, 39);
    EXPECT_EQ(last.s32StartX, 984);
    EXPECT_EQ(last.s32EndX, 1014);
    EXPECT_EQ(z.MapLabels.eDepthLabels[3][1].s32StartY, 48);
    EXPECT_TRUE(first.bNeedUpdate);
    // Cells overlapping the rectangle only are invalidated.
    for (auto& c : z.MapLabels.eDepthLabels)
        for (ZQL_DEPTH_LABEL& l : c) l.bIsValid = TRUE, l.bNeedUpdate = FALSE, l.bConvertedIntoMM = TRUE;
    z.MapLabels.bValid = TRUE;
    U_MAPGENERATOR_bInvalidLabelsInArea(&z, 40, 40, 60, 50);
    EXPECT_FALSE(z.MapLabels.bValid);
    EXPECT_TRUE(z.MapLabels.eDepthLabels[0][0].bIsValid) << "ends at 39, before 40";
    EXPECT_FALSE(z.MapLabels.eDepthLabels[1][1].bIsValid);
    EXPECT_FALSE(z.MapLabels.eDepthLabels[1][1].bConvertedIntoMM);
    EXPECT_TRUE(z.MapLabels.eDepthLabels[1][2].bIsValid) << "starts at 87";
    U_MAPGENERATOR_bInvalidAllLabels(&z);
    EXPECT_EQ(z.MapLabels.u32SequencyNoLast, 0xFFFFFFFFu);
    EXPECT_TRUE(z.MapLabels.eDepthLabels[25][25].bNeedUpdate);
    U_MAPGENERATOR_bInvalidAllLabels(nullptr);
    U_MAPGENERATOR_bInitLabelCellGrid(nullptr);
}

// The contour test on a point with a deeper western neighbour: its fraction, depth and the angle
// of the text, kept within -90 to 90 degrees; and the points that are no label.
TEST_F(Labels, ContourTestAtAPoint) {
    const S32 i = 200, j = 300;
    L(i, j) = 500;
    L(i - 1, j) = 600;
    L(i + 5, j) = 420;
    L(i, j - 5) = 546;
    ZQL_DEPTH_LABEL l = z.MapLabels.eDepthLabels[4][7];
    ASSERT_TRUE(U_MAPGENERATOR_bCheckDepth(i, j, &l, 0, 1, 80));
    EXPECT_EQ(l.s32LabelX10, 2000 + 10 * 59 / 100);
    EXPECT_EQ(l.s32LabelY10, 3000);
    EXPECT_DOUBLE_EQ(l.dDepth, 6.25);
    // 90 - atan2(-5 x 46, 5 x 80): about 120 degrees, turned to about -60.
    EXPECT_NEAR(l.dRotation, -60, 0.2);
    EXPECT_EQ(s32LastStartSearchX, 30) << "35 columns into the cell, held to 30";

    // The northern neighbour beyond the level adds its fraction too (the point moves south).
    L(i - 1, j) = 520;
    L(i, j - 1) = 580;
    ASSERT_TRUE(U_MAPGENERATOR_bCheckDepth(i, j, &l, 0, 1, 80));
    EXPECT_EQ(l.s32LabelY10, 3000 + 10 * 59 / 80);
    EXPECT_EQ(l.s32LabelX10, 2000);
    // A spacing of a fraction of a unit can put the level just below the depth and a neighbour on
    // it: no fraction and no division by nothing.
    L(i, j) = 492;
    L(i, j - 1) = 492;
    EXPECT_TRUE(U_MAPGENERATOR_bCheckDepth(i, j, &l, 0, 1, 61.6));
    EXPECT_EQ(l.s32LabelY10, 3000);
    L(i, j) = 500;

    const struct {
        const char* name;
        S32 corr, east;
        double spacing;
    } none[] = {
        {"corrected depth 0", -500, 420, 80}, {"no eastern depth", 0, -1, 80}, {"zero spacing", 0, 420, 0}};
    for (const auto& r : none) {
        L(i + 5, j) = (S16)r.east;
        EXPECT_FALSE(U_MAPGENERATOR_bCheckDepth(i, j, &l, r.corr, r.corr + 1, r.spacing)) << r.name;
    }
}

// Labels on a plane deepening 3/80 m a column, contours every 0.5 m in metres and every 1.2 m in
// fathoms: found on whole metres and whole fathoms; in feet on the contours.
TEST_F(Labels, SoughtOnWholeUnits) {
    grid([](S32 x, S32) { return 200 + 3 * x; }, 100, 900);
    z.m_bContours = 1;
    const struct {
        U32 unit;
        double spacing, step;
    } rows[] = {{U_METRES, 0.5, 1.0}, {U_FATHOMS, 1.2, 1.8288}, {U_FEET, 1.2, 1.2}};
    for (const auto& r : rows) {
        z.u32CurrentDepthUnit = r.unit;
        z.m_dContourSpacing = r.spacing;
        QZShmGrid.u32SequencyNo += 2;
        ASSERT_TRUE(update());
        ASSERT_TRUE(z.MapLabels.bValid);
        int found = 0;
        for (auto& c : z.MapLabels.eDepthLabels)
            for (ZQL_DEPTH_LABEL& l : c) {
                if (!l.bIsValid) continue;
                found++;
                EXPECT_FALSE(l.bNeedUpdate);
                // The point lies within a cell before the level.
                const double level = std::ceil(l.dDepth / r.step - 1e-9) * r.step;
                EXPECT_LT(level - l.dDepth, 0.04) << r.unit << " " << l.dDepth;
                EXPECT_GE(l.s32LabelX, 104);
                EXPECT_LE(l.s32LabelX, 896);
                EXPECT_NEAR(l.dLabelLong, QZShmGrid.dLong[2] + l.s32LabelX10 * 0.1 / metresPerDegreeLon(),
                            1e-7);
                EXPECT_NEAR(l.dLabelLat, QZShmGrid.dLat[0] - l.s32LabelY10 * 0.1 / kMetresPerDegree, 1e-7);
            }
        EXPECT_GT(found, 100) << r.unit;
    }
}

// A cell lying wholly within 4 cells of the data's edge finds nothing; one reaching past that
// margin is searched only beyond it.
TEST_F(Labels, FourCellMargin) {
    for (S32 x = 0; x < 1024; x++)
        for (S32 y = 0; y < 1024; y++) L(x, y) = (S16)(200 + 20 * x);
    ZQL_DEPTH_LABEL l = z.MapLabels.eDepthLabels[2][5];  // columns 87-117
    s32LastStartSearchX = s32LastStartSearchY = 15;
    EXPECT_FALSE(U_MAPGENERATOR_bUpdateLabelInArea(&l, 0, 1, 80, 114, 100, 400, 400));
    s32LastStartSearchX = s32LastStartSearchY = 15;
    ASSERT_TRUE(U_MAPGENERATOR_bUpdateLabelInArea(&l, 0, 1, 80, 108, 100, 400, 400));
    EXPECT_GE(l.s32LabelX, 112);
}

// ---- Bottom hardness and vegetation.

class Bottom : public Overlay {
protected:
    void SetUp() override {
        Overlay::SetUp();
        U_MAPGENERATOR_bInitBtOverlay(&b, reinterpret_cast<char*>(m_bt.data()));
        b.m_s32BTBHMinRange = 1;
        b.m_s32BTBHMaxRange = 5;
        b.m_s32BTBHColorPalette = 1;
    }
    template <typename F>
    static void layer(F value, S32 first = 0, S32 last = 1024) {
        grid(kFlat8m, first, last);
        QZShmGrid.bValidBT = TRUE;
        for (S32 x = 0; x < 1024; x++)
            for (S32 y = 0; y < 1024; y++)
                QZShmGrid.s16BT0[x][y] =
                    x >= first && x < last && y >= first && y < last ? (S16)value(x, y) : -1;
    }
    U8& at(S32 column, S32 row) { return m_bt[(size_t)(1023 - row) * 1024 + column]; }

    std::vector<U8> m_bt = std::vector<U8>(1024 * 1024);
    BT_OVERLAY b{};
};

TEST_F(Bottom, Tables) {
    const struct {
        int type, palette;
        S32 n;
        U32 first;
        const char* printed;
    } rows[] = {{1, 1, 20, 0xC800FA, ""}, {1, 0, 20, 0xC800FA, ""},
                {1, 7, 20, 0xC800FA, ""}, {1, 4, 29, 0xFFDF00, "bt palette decimated, nremoved: 2, 29\n"},
                {2, 0, 23, 0x005E00, ""}, {2, 8, 23, 0x005E00, ""},
                {2, 3, 23, 0x4F4F00, ""}};
    for (const auto& r : rows) {
        b.s32BtType = r.type;
        (r.type == 1 ? b.m_s32BTBHColorPalette : b.m_s32BTVegColorPalette) = r.palette;
        testing::internal::CaptureStdout();
        if (r.type == 1)
            U_MAPGENERATOR_vUpdateBTBHColorPallette(&b);
        else
            U_MAPGENERATOR_vUpdateBTVegColorPallette(&b);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.printed);
        EXPECT_EQ(b.s32BTTransparentColorIndex, r.n) << r.type << " " << r.palette;
        EXPECT_EQ(U_MAPGENERATOR_s32GetBTTransparencyColorIndex(&b), r.n);
        EXPECT_EQ(U_MAPGENERATOR_s32GetBTActiveColorNum(&b), r.n + 1);
        EXPECT_EQ(b.BTColor[0].u32Color & 0xFFFFFF, r.first) << r.type << " " << r.palette;
        EXPECT_EQ(U_MAPGENERATOR_pGetBTColor(&b)[r.n].u32Color, 0u);
    }
    // Built once without an overlay: hardness from its first palette, vegetation from the depth
    // palette BtDefault, both opaque.
    U_MAPGENERATOR_vInitQuarvisRendering();
    EXPECT_EQ(s32BTvegTransparentColorIndex, 20);
    EXPECT_EQ(m_BTVegColor[0].u32Color, 0xFFFFFF00u);
    EXPECT_EQ(m_BTBHColor[19].u32Color, 0xFF0064FFu);
}

TEST_F(Bottom, Transparency) {
    const struct {
        double t;
        U8 alpha;
        U16 weight;
        double stored;
    } rows[] = {{1.2, 255, 256, 1.0}, {-0.5, 0, 0, 0.0}, {0.5, 127, 127, 0.5}};
    for (const auto& r : rows) {
        b.m_dBTBHTransparency = r.t;
        U_MAPGENERATOR_vUpdateBTBHColorPallette(&b);
        EXPECT_EQ(m_BTBHColor[0].rgba.a, r.alpha) << r.t;
        EXPECT_EQ(b.u16BTTransparency, r.weight) << r.t;
        EXPECT_EQ(m_dBTBHTransparency, r.stored);
        EXPECT_EQ(b.BTColor[0].rgba.r, 250 * r.alpha / 255) << "premultiplied";
    }
}

// With 20 colours and the range 1 to 5 (10 to 50): values from 6 on spread over bytes 8 x 2 up,
// 10 is the first colour's byte 16, 49 and above 175; below 6 the no-colour byte.
TEST_F(Bottom, Encoding) {
    layer([](S32 x, S32) { return x < 60 ? x : 60; }, 0, 1024);
    EXPECT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    EXPECT_EQ(b.m_s32RangeMin, 10);
    EXPECT_EQ(b.m_s32RangeMin0, 6);
    EXPECT_EQ(b.m_s32RangeMaxTop, 49);
    const struct {
        S32 value, byte;
    } rows[] = {{5, 8 * 22}, {6, 0}, {10, 16}, {30, 96}, {48, 168}, {49, 175}, {60, 175}};
    for (const auto& r : rows) EXPECT_EQ(at(r.value, 500), r.byte) << r.value;

    // Minimum equal to maximum: 10 grid units above it.
    b.m_s32BTBHMinRange = b.m_s32BTBHMaxRange = 3;
    EXPECT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    EXPECT_EQ(b.m_s32RangeMin, 30);
    EXPECT_EQ(b.m_s32RangeMax, 40);
}

TEST_F(Bottom, UpdatesAndTypeSwitch) {
    layer([](S32, S32) { return 30; }, 100, 900);
    QZShmGrid.s16BT0[500][500] = -1;
    ASSERT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    EXPECT_TRUE(b.bValidBT);
    EXPECT_EQ(at(500, 500), 8 * 22) << "no data: the no-colour byte of a full rendering";
    EXPECT_EQ(at(300, 300), 96);
    EXPECT_EQ(b.dLatMax, QZShmGrid.dLat[0]);

    // One step: only the update rectangle and one cell around it.
    for (S32 x = 0; x < 1024; x++)
        for (S32 y = 0; y < 1024; y++) QZShmGrid.s16BT0[x][y] = QZShmGrid.s16BT0[x][y] == -1 ? -1 : 10;
    QZShmGrid.u32SequencyNo += 1;
    range(QZShmGrid.s16UpdateRangeLast, 400, 410, 400, 410);
    at(500, 500) = 3;
    ASSERT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    EXPECT_EQ(at(399, 405), 16);
    EXPECT_EQ(at(410, 405), 16);
    EXPECT_EQ(at(411, 405), 96);
    EXPECT_EQ(at(398, 405), 96);
    EXPECT_EQ(at(500, 500), 3);
    // Nothing new: nothing touched; a cheap update neither.
    at(405, 405) = 3;
    EXPECT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    QZShmGrid.u32SequencyNo += 5;
    EXPECT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, TRUE));
    EXPECT_EQ(at(405, 405), 3);

    // Vegetation: its table, even with its settings equal to their twins.
    b.m_s32BTVegMinRange = b.m_s32BTVegMinRangeInUse = 1;
    b.m_s32BTVegMaxRange = b.m_s32BTVegMaxRangeInUse = 5;
    b.m_s32BTVegColorPalette = b.m_s32BTVegColorPaletteInUse = 2;
    b.m_dBTVegTransparency = b.m_dBTVegTransparencyInUse = 1.0;
    b.s32BtType = 2;
    ASSERT_TRUE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    EXPECT_EQ(b.s32BTTransparentColorIndex, 23);
    EXPECT_NE(at(405, 405), 3);

    // The layer gone: cleared to the no-colour byte, and the next layer renders fully.
    QZShmGrid.bValidBT = FALSE;
    EXPECT_FALSE(U_MAPGENERATOR_bUpdateBTBuffer(&b, FALSE));
    EXPECT_FALSE(b.bValidBT);
    EXPECT_EQ(at(300, 300), 8 * 25);
    EXPECT_EQ(b.s32BtTypeInUse, 0);
}

// ---- Gridded soundings through the depth map.

// Soundings 2 m apart on a plane falling 1 m in 50 m eastward grid back within 3 units inside the
// data; the depth map resamples that surface within one more.
TEST_F(Overlay, GriddedPlaneThroughTheDepthMap) {
    std::vector<double> lat, lon;
    std::vector<float> dpt, bt;
    for (S32 e = -120; e <= 120; e += 2)
        for (S32 s = -60; s <= 60; s += 2) {
            lat.push_back(kLat - s / kMetresPerDegree);
            lon.push_back(kLon + e / metresPerDegreeLon());
            dpt.push_back((float)(5.0 + e / 50.0));
            bt.push_back(0);
        }
    MapGenerator_Struct& g = MapGenerator;
    while (g.s16TileNext < g.s16TotalTiles) {
        g.s16TileProcessing = g.s16TileNext++;
        g.bLocalUpdate = FALSE;
        if (!U_MAPGENERATOR_bAddMapData(nullptr, nullptr, nullptr, nullptr, 0, lat.data(), lon.data(),
                                        dpt.data(), bt.data(), (S32)lat.size(), FALSE, 0))
            continue;
        U_MAPGENERATOR_vTileMapper_V2_Setup();
        while (!U_MAPGENERATOR_bTileMapper_V2_RunGridder(80)) {
        }
        U_MAPGENERATOR_vTileMapper_V2_Finalize();
    }
    ASSERT_TRUE(QZShmGrid.bValid);
    view(0.37, 520, 500);
    z.m_bContours = 0;
    ASSERT_TRUE(update());
    double worst = 0;
    S32 checked = 0;
    for (S32 y = 0; y < kSide; y += 7)
        for (S32 x = 0; x < kSide; x += 5) {
            const double X = z.dIGrid2BaseX + x * z.dScale, Y = z.dIGrid2BaseY + y * z.dScale;
            const double e = X - 507, s = Y - 507;
            if (std::fabs(e) > 95 || std::fabs(s) > 35) continue;
            const S16 got = z.s16DepthAfterResampleV2[y][x];
            ASSERT_GE(got, 0) << x << " " << y;
            worst = std::max(worst, std::fabs(got - (5.0 + e / 50.0) * 80.0));
            checked++;
        }
    EXPECT_GT(checked, 1000);
    EXPECT_LE(worst, 4.0);
}

}  // namespace mapgen_overlay
