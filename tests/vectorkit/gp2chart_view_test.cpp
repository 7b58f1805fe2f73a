// Map zoom, views, the conversions between metres, map pixels, window pixels and degrees, and the
// range and scale operations. They work on the map context alone.

#include <gtest/gtest.h>
#include <math.h>

#include "vectorkit/gp2chart.h"

namespace {

// A map context holding a header of these extents (metres) and stored resolutions.
MAPCONTEXT2 sMap(S32 left, S32 bottom, S32 right, S32 top, S32 resX = 1024, S32 resY = 1024) {
    MAPCONTEXT2 m = {};
    ch2_ClearMapHeader(&m);
    ch2_ClearMapZoom(&m);
    MAPHEADER2& h = m.sMapHeader;
    h.slLeftInMercatorMeters = left;
    h.slBottomInMercatorMeters = bottom;
    h.slRightInMercatorMeters = right;
    h.slTopInMercatorMeters = top;
    h.slResolutionX = resX << 14;
    h.slResolutionY = resY << 14;
    h.iMaxScale = (SINT)floor(log2(h.slResolutionY / 512.0));
    h.sEnvLim = {6, 14};
    h.fMinField = 30.0;
    h.fMaxField = 1000.0;
    return m;
}

// Width and height 0 stand for 512; a scale at or above the map's coarsest uses that scale and a
// 512 x 512 window whatever was asked; the statuses report scales beyond the limits, the zoom is set
// all the same; a header without resolution changes nothing.
TEST(MapZoom, ScalesAndWindowSizes) {
    struct Case {
        SINT scale, width, height;
        SINT scaling;
        SLONG sizeX, sizeY;
        ERRORCODE status;
    };
    const Case cases[] = {
        {3, 0, 0, 3, 8 * 512, 8 * 512, CH2_SUCCESS},
        {3, 800, 480, 3, 8 * 800, 8 * 480, CH2_SUCCESS},
        {14, 800, 480, 14, 800 << 14, 480 << 14, CH2_SUCCESS},
        {15, 800, 480, 15, 512 << 15, 512 << 15, CH2_SUCCESS},
        {40, 800, 480, 15, 512 << 15, 512 << 15, CH2_OVERZOOM},
        {-2, 800, 480, -2, 200, 120, CH2_NEGATIVE_SCALE},
    };
    for (const Case& c : cases) {
        MAPCONTEXT2 m = sMap(-100000, 200000, 900000, 1200000);
        EXPECT_EQ(ch2_CalcMapZoom(&m, c.scale, c.width, c.height), c.status) << c.scale;
        EXPECT_EQ(m.sMapZoom.iScaling, c.scaling);
        EXPECT_EQ(m.sMapZoom.slGCSizeX, c.sizeX);
        EXPECT_EQ(m.sMapZoom.slGCSizeY, c.sizeY);
        EXPECT_EQ(m.sMapZoom.fEle, ldexp(1.0, c.scaling));
        EXPECT_EQ(m.sMapZoom.fMmPixX, (double)(float)(1000000.0 / (1024 << 14)));
        EXPECT_EQ(m.sMapZoom.slMsize, 256 << 14);
        EXPECT_EQ(m.sMapZoom.fCve, (double)(float)(-100000 * 8.982799339438e-06));
    }
    MAPCONTEXT2 m = sMap(0, 0, 10, 10);
    m.sMapHeader.slResolutionX = 0;
    m.sMapZoom.iScaling = 77;
    EXPECT_EQ(ch2_CalcMapZoom(&m, 3, 0, 0), CH2_ZERO_DIVISOR);
    EXPECT_EQ(m.sMapZoom.iScaling, 77);
    // Across 180 degrees the width runs eastward from the left edge.
    MAPCONTEXT2 across = sMap(19000000, 0, -19000000, 1000000);
    ch2_CalcMapZoom(&across, 3, 0, 0);
    EXPECT_EQ(across.sMapZoom.fMmPixX, (double)(float)(2076600.0 / (1024 << 14)));
}

struct ViewCase {
    POINT centre;
    SINT scale;
    POINT origin;
    BOOL unclamped;
    ERRORCODE status;
};

// The origin is the centre less half the window, clamped to the map; the coarsest scale shows the
// whole map from (0, 0); a centre beyond the map is reported.
TEST(MapView, OriginsAreClampedToTheMap) {
    const SLONG half = 256 << 14;  // half the 512-pixel window at scale 14
    const SLONG res = 1024 << 14;
    const ViewCase cases[] = {
        {{half + 5, half + 7}, 14, {5, 7}, 1, CH2_SUCCESS},
        {{100, 200}, 14, {0, 0}, 0, CH2_SUCCESS},
        {{res, res / 2}, 14, {res - 2 * half, res / 2 - half}, 0, CH2_SUCCESS},
        {{res + 1, 0}, 14, {res - 2 * half, 0}, 0, CH2_OUTSIDE},
        {{res / 2, res / 2}, 15, {0, 0}, 0, CH2_SUCCESS},
    };
    for (const ViewCase& c : cases) {
        MAPCONTEXT2 m = sMap(0, 0, 1000000, 1000000);
        ch2_CalcMapZoom(&m, c.scale, 0, 0);
        BOOL unclamped = 7;
        EXPECT_EQ(ch2_CalcMapView(&m, &c.centre, 0, &unclamped), c.status);
        EXPECT_EQ(m.sMapView.sPointScreenOrg.x, c.origin.x);
        EXPECT_EQ(m.sMapView.sPointScreenOrg.y, c.origin.y);
        EXPECT_EQ(unclamped, c.unclamped);
        EXPECT_EQ(m.sMapView.sPointMiddle.x, c.origin.x + m.sMapZoom.slGCSizeX / 2);
    }
}

// Corners inset by the margin (screen pixels times 2^s), their metres, the range and the grid.
TEST(MapView, CornersRangeAndGrid) {
    MAPCONTEXT2 m = sMap(0, 0, 1000000, 1000000);
    ch2_CalcMapZoom(&m, 14, 0, 0);
    const POINT centre = {0, 0};
    BOOL unclamped;
    ASSERT_EQ(ch2_CalcMapView(&m, &centre, 16, &unclamped), CH2_SUCCESS);
    const MAPVIEW2& v = m.sMapView;
    EXPECT_EQ(v.sPointLeftBottom.x, 16 << 14);
    EXPECT_EQ(v.sPointRightTop.y, (512 - 16) << 14);
    EXPECT_EQ(v.sLeftBottomInMM.x, 15625);  // 16/1024 of 1000 km
    EXPECT_EQ(v.sRightTopInMM.x, 484375);
    EXPECT_EQ(v.fRange, (double)(float)(16384.0 * 30.0 * 0.00026993904776301513));
    // Range about 132.7 nautical miles: binary logarithm 7, step entry 10.
    EXPECT_EQ(v.fGridStep, 60.0);
    POSITION middle;
    const POINT metres = {250000, 250000};
    nv_MeterToDegr(&metres, &middle);
    EXPECT_EQ(v.sGridMiddle.lat, floor(middle.lat * 60 / 60) * 60);
    EXPECT_EQ(v.sGridMiddle.lon, floor(middle.lon * 60 / 60) * 60);
    double klat;
    nv_DistCorrection(middle.lat, &klat);
    EXPECT_EQ(v.fGridKlat, klat);
}

// The grid anchors at the middle of the metre corners; across 180 degrees at the far east, across
// Greenwich at 0.
TEST(MapView, GridMiddleAcrossGreenwichAnd180) {
    struct Case {
        S32 left, right;
        double lon;
    };
    const Case cases[] = {
        {-500000, 1500000, 0.0},
        {19500000, -18500000, 20038299 * 8.982799339438115e-06},
        {1000000, 3000000, 2000000 * 8.982799339438115e-06},
    };
    for (const Case& c : cases) {
        MAPCONTEXT2 m = sMap(c.left, 1000000, c.right, 2000000);
        ch2_CalcMapZoom(&m, 15, 0, 0);
        const POINT centre = {0, 0};
        BOOL unclamped;
        ASSERT_EQ(ch2_CalcMapView(&m, &centre, 0, &unclamped), CH2_SUCCESS);
        const double step = m.sMapView.fGridStep;
        EXPECT_EQ(m.sMapView.sGridMiddle.lon, floor(c.lon * 60 / step) * step) << c.left;
    }
}

// Steps by the binary logarithm of the range, from -3 up; a range of 2^17 nautical miles or more
// takes the table's last step instead of reading past it.
TEST(MapView, GridSteps) {
    const struct {
        double range, step;
    } cases[] = {{0, 0.1},       {0.1, 0.1},     {0.2, 0.1},  {0.3, 0.2},   {1, 0.5},
                 {2, 1},         {100, 20},      {1000, 120}, {-1000, 120}, {65536, 2400},
                 {131072, 2400}, {262144, 2400}, {1e9, 2400}};
    for (const auto& c : cases) EXPECT_EQ(ch2_RoundGridStep(c.range), (double)(float)c.step) << c.range;
}

// Rounded division by the sign: 2.5 metres rounds to 3, -2.5 to -3; the map's top-right corner in
// pixels is its top-right corner in metres; points outside convert but are reported.
TEST(Conversions, PixelsToMetres) {
    MAPCONTEXT2 m = sMap(1000, 0, 1005, 5, 2, 2);  // 5 m over 32768 map pixels each way
    struct Case {
        POINT pixel;
        POINT metres;
        ERRORCODE status;
    };
    const Case cases[] = {
        {{16384, 16384}, {1003, 3}, CH2_SUCCESS}, {{-16384, -16384}, {997, -3}, CH2_OUTSIDE},
        {{32768, 32768}, {1005, 5}, CH2_SUCCESS}, {{-1, 0}, {1000, 0}, CH2_OUTSIDE},
        {{0, 32769}, {1000, 5}, CH2_OUTSIDE},
    };
    for (const Case& c : cases) {
        POINT out;
        EXPECT_EQ(ch2_PixelToMeter(&m, &c.pixel, &out), c.status) << c.pixel.x;
        EXPECT_EQ(out.x, c.metres.x) << c.pixel.x;
        EXPECT_EQ(out.y, c.metres.y) << c.pixel.y;
    }
    MAPCONTEXT2 big = sMap(-2000000, 5000000, 3000000, 9000000);
    const POINT corner = {big.sMapHeader.slResolutionX, big.sMapHeader.slResolutionY};
    POINT out;
    EXPECT_EQ(ch2_PixelToMeter(&big, &corner, &out), CH2_SUCCESS);
    EXPECT_EQ(out.x, 3000000);
    EXPECT_EQ(out.y, 9000000);
}

TEST(Conversions, MetresToPixels) {
    MAPCONTEXT2 m = sMap(1000, 0, 1005, 5, 2, 2);
    struct Case {
        POINT metres;
        POINT pixel;
        ERRORCODE status;
    };
    const Case cases[] = {
        {{1005, 5}, {32768, 32768}, CH2_SUCCESS},    {{1001, 1}, {6554, 6554}, CH2_SUCCESS},
        {{999, -1}, {-6554, -6554}, CH2_OUTSIDE},    {{1000, 15433199}, {0, 0}, CH2_NORTHING_RANGE},
        {{-20038301, 0}, {0, 0}, CH2_EASTING_RANGE},
    };
    for (const Case& c : cases) {
        POINT out = {9, 9};
        EXPECT_EQ(ch2_MeterToPixel(&m, &c.metres, &out), c.status) << c.metres.x;
        EXPECT_EQ(out.x, c.pixel.x) << c.metres.x;
        EXPECT_EQ(out.y, c.pixel.y) << c.metres.y;
    }
    // A map across 180 degrees measures eastward from its left edge, across the meridian.
    MAPCONTEXT2 across = sMap(20000000, 0, -20000000, 1000);
    const POINT east = {-20030000, 500};
    POINT p, back;
    EXPECT_EQ(ch2_MeterToPixel(&across, &east, &p), CH2_SUCCESS);
    EXPECT_EQ(ch2_PixelToMeter(&across, &p, &back), CH2_SUCCESS);
    EXPECT_NEAR(back.x, east.x, 1);
    EXPECT_EQ(back.y, east.y);
    // A map without extent has no pixels to convert to.
    MAPCONTEXT2 flat = sMap(1000, 0, 1000, 0);
    EXPECT_EQ(ch2_MeterToPixel(&flat, &east, &p), CH2_ZERO_DIVISOR);
    MAPCONTEXT2 none = sMap(0, 0, 10, 10);
    none.sMapHeader.slResolutionY = 0;
    EXPECT_EQ(ch2_PixelToMeter(&none, &east, &p), CH2_ZERO_DIVISOR);
}

TEST(Conversions, WindowPixels) {
    MAPCONTEXT2 m = sMap(0, 0, 1000, 1000);
    m.sMapView.sPointScreenOrg = {1000, 2000};
    struct Case {
        SINT scaling;
        POINT window, map;
    };
    const Case cases[] = {
        {0, {5, -5}, {1005, 1995}},
        {3, {5, -5}, {1040, 1960}},
        {-2, {5, -5}, {1000, 2000}},  // low byte 254: a shift past 31 gives 0
    };
    for (const Case& c : cases) {
        m.sMapZoom.iScaling = c.scaling;
        POINT out;
        ch2_AbsolutePixels(&m, &c.window, &out);
        EXPECT_EQ(out.x, c.map.x) << c.scaling;
        EXPECT_EQ(out.y, c.map.y) << c.scaling;
    }
    m.sMapZoom.iScaling = 3;
    const POINT map = {1000 + 17, 2000 - 17};
    POINT w;
    ch2_RelativePixels(&m, &map, &w);
    EXPECT_EQ(w.x, 2);
    EXPECT_EQ(w.y, -3);  // shifted arithmetically: rounded down
}

TEST(Conversions, DegreesPassThroughMetres) {
    MAPCONTEXT2 m = sMap(2000000, 5900000, 2100000, 6300000);
    const POSITION inside = {48.25, 18.4};
    POINT p;
    ASSERT_EQ(ch2_DegrToPixel(&m, &inside, &p), CH2_SUCCESS);
    POSITION back;
    ASSERT_EQ(ch2_PixelToDegr(&m, &p, &back), CH2_SUCCESS);
    EXPECT_NEAR(back.lat, inside.lat, 1e-4);
    EXPECT_NEAR(back.lon, inside.lon, 1e-4);
    const POSITION polar = {85, 18};
    EXPECT_EQ(ch2_DegrToPixel(&m, &polar, &p), NV_ERR_LATITUDE);
    const POINT outside = {-1, 0};
    EXPECT_EQ(ch2_PixelToDegr(&m, &outside, &back), CH2_SUCCESS);  // the outside status is not passed on
    DMS_POSITION dms = {48, 15, 0, 18, 24, 0};
    POINT q;
    ASSERT_EQ(ch2_GeographicToPixel(&m, &dms, &q), CH2_SUCCESS);
    EXPECT_NEAR(q.x, p.x, 1);
    EXPECT_NEAR(q.y, p.y, 1);
    DMS_POSITION out;
    ASSERT_EQ(ch2_PixelToGeographic(&m, &out, &q), CH2_SUCCESS);
    EXPECT_EQ(out.LatDeg, 48);
    EXPECT_NEAR(out.LatMin, 15, 0.01);
}

TEST(ViewTests, PointsSegmentsAndIntersections) {
    MAPCONTEXT2 m = {};
    m.sMapView.sPointLeftBottom = {0, 0};
    m.sMapView.sPointRightTop = {100, 50};
    BOOL b;
    const POINT in = {10, 10}, edge = {100, 50}, out = {101, 10};
    ch2_IsPointInsideView(&m, &in, 0, &b);
    EXPECT_TRUE(b);
    ch2_IsPointInsideView(&m, &edge, 0, &b);
    EXPECT_TRUE(b);
    ch2_IsPointInsideView(&m, &edge, 1, &b);
    EXPECT_FALSE(b);
    ch2_IsPointInsideView(&m, &out, 0, &b);
    EXPECT_FALSE(b);
    const POINT l1 = {-5, 10}, l2 = {-1, 90}, r1 = {5, 60}, r2 = {200, 70};
    ch2_IsSegmentOutsideView(&m, &l1, &l2, 0, &b);
    EXPECT_TRUE(b);
    ch2_IsSegmentOutsideView(&m, &r1, &r2, 0, &b);
    EXPECT_TRUE(b);
    ch2_IsSegmentOutsideView(&m, &l1, &r2, 0, &b);
    EXPECT_FALSE(b);

    struct Case {
        double slope, intercept;
        POINT first, second;
    };
    const Case cases[] = {
        {0.1, 10, {0, 10}, {100, 20}},     // left and right edges
        {2, -50, {25, 0}, {50, 50}},       // bottom edge, then the top edge without a range test
        {0.5, 20, {0, 20}, {60, 50}},      // left edge, then the top edge
        {0, 60, {-9, -9}, {-9, -9}},       // level and above: nothing
        {10000, -20000, {2, 0}, {2, 50}},  // near vertical: no side tests
        {-1, 140, {100, 40}, {90, 50}},    // right edge, the bottom outside, so the top
    };
    for (const Case& c : cases) {
        POINT a = {-9, -9}, z = {-9, -9};
        EXPECT_EQ(ch2_ViewIntersection(&m, c.slope, c.intercept, &a, &z), CH2_SUCCESS);
        EXPECT_EQ(a.x, c.first.x) << c.slope;
        EXPECT_EQ(a.y, c.first.y) << c.slope;
        EXPECT_EQ(z.x, c.second.x) << c.slope;
        EXPECT_EQ(z.y, c.second.y) << c.slope;
    }
}

TEST(ChartView, FromZoomAndView) {
    MAPCONTEXT2 m = sMap(0, 0, 1000000, 1000000);
    ch2_CalcMapZoom(&m, 16 - 1, 0, 0);
    m.sMapZoom.iScaling = 12;
    m.sMapZoom.slGCSizeX = 512 << 12;
    m.sMapZoom.slGCSizeY = 300 << 12;
    m.sMapView.sPointScreenOrg = {(5 << 14) + 3, -(7 << 14)};
    m.sMapView.fRange = 3.0;
    ch2_CalcChartView(&m);
    EXPECT_EQ(m.sChartView.iZoomLevel, (SINT)floor(0.5 + log2(3.0)) + 3);
    EXPECT_EQ(m.sChartView.iScaling, -2);
    EXPECT_EQ(m.sChartView.ulViewOrigX, 5u);
    EXPECT_EQ((S32)m.sChartView.ulViewOrigY, -7);
    EXPECT_EQ(m.sChartView.ulViewSizeX, 128u);
    EXPECT_EQ(m.sChartView.ulViewSizeY, 75u);
}

TEST(Scales, ScaleRatioAndRounding) {
    MAPCONTEXT2 m = sMap(0, 0, 1000000, 1000000);  // iMaxScale 15
    SINT s = 0;
    const double unit = 30.0 * 0.00026993904776301513;
    EXPECT_EQ(ch2_CalcScale(&m, unit * 8, &s), CH2_SUCCESS);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(ch2_CalcScale(&m, unit * 65536, &s), CH2_OVERZOOM);
    EXPECT_EQ(s, 16);
    EXPECT_EQ(ch2_CalcScale(&m, unit / 4, &s), CH2_NEGATIVE_SCALE);
    EXPECT_EQ(s, -2);
    FLOAT f = 9;
    EXPECT_EQ(ch2_CalcRatio(7, -2, &f), CH2_SUCCESS);
    EXPECT_EQ(f, 3.5);
    EXPECT_EQ(ch2_CalcRatio(7, 0, &f), CH2_ZERO_DIVISOR);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(ch2_RoundToMileFrac(1.26, 0.25, &f), CH2_SUCCESS);
    EXPECT_EQ(f, 1.25);
    EXPECT_EQ(ch2_RoundToMileFrac(1.26, 0, &f), CH2_BAD_STEP);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(ch2_RoundToMileFrac(1.26, -1, &f), CH2_BAD_STEP);
    ch2_RoundRange(3.0, &f);
    EXPECT_EQ(f, 4.0);
    ch2_RoundRange(0.3, &f);
    EXPECT_EQ(f, 0.5);
}

// The range that shows both points: the power of two at or above half their largest distance, at
// least the minimum, doubled until the window holds it.
TEST(Scales, AutoRange) {
    FLOAT r = 0;
    const POINT a = {1000000, 6000000};
    EXPECT_EQ(ch2_AutoRange(a, a, 0.25, 800, &r), CH2_SAME_POINTS);
    EXPECT_EQ(r, 0.25);
    const POINT b = {1000000, 6000000 + 9000};  // a little over 3 nautical miles north
    FLOAT d = 0;
    ch2_LinearDistance(nullptr, &a, &b, TRUE, &d);
    ASSERT_GT(d, 3.0);
    ASSERT_LT(d, 4.0);
    EXPECT_EQ(ch2_AutoRange(a, b, 0.25, 512, &r), CH2_SUCCESS);
    EXPECT_EQ(r, 2.0);
    EXPECT_EQ(ch2_AutoRange(a, b, 5, 512, &r), CH2_SUCCESS);
    EXPECT_EQ(r, 5.0);
    EXPECT_EQ(ch2_AutoRange(a, b, 0.25, 128, &r), CH2_SUCCESS);
    EXPECT_EQ(r, 8.0);
    // A window without pixels cannot show them: the range stops growing at infinity.
    EXPECT_EQ(ch2_AutoRange(a, b, 0.25, -1, &r), CH2_SUCCESS);
    EXPECT_TRUE(std::isinf(r));
}

}  // namespace
