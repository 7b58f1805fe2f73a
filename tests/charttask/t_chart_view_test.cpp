// The chart view layer without charts loaded: the vessel offset, the scale bar and the status
// strings, the plain panes of the failure and pop-up paths, the saved picture's half-pixel snap and
// the pane-width and two-chart rules.

#include "charttask/t_chart_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/gp_navig.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_offset.h"
#include "charttask/t_chart_scalebar.h"
#include "charttask/t_chart_task.h"
#include "fixtures/run_program.h"
#include "fixtures/test_runtime.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "graphics/raster/gp_gl.h"
#include "menu/t_info.h"
#include "menu/t_info_layers.h"
#include "nav/nav_unit.h"
#include "nav/t_nav.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/u_mail.h"
#include "texts/u_text_chart.h"

TESSIX_PROCESS_PER_TEST(ChartView);

namespace chart_view_test {

constexpr S32 kLat45 = 5591295, kLon10 = 1113195;

void setU32(const char (&k)[5], U32 v) {
    H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL);
}
void setS32(const char (&k)[5], S32 v) {
    H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL);
}
void setFloat(const char (&k)[5], float v) {
    H_DATABASE_bUpdateValueFloat(FCC(k), v, P_NORMAL);
}
float getFloat(const char (&k)[5]) {
    float v = NAN;
    H_DATABASE_bFetchFloat(FCC(k), &v);
    return v;
}

class ChartView : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        m_page = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
        T_NAV_vRegisterNavBitmaps();
        T_CHART_vResetChartView();
        for (const char* k : {"SNWD", "SNWP", "SAIS", "SNUP", "ICAC", "SCCP", "SPAL", "SLBL", "SCOR", "INIP",
                              "SVOS", "SCON", "SCOT", "SAZM", "CACD", "SDBO"})
            H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), 0, P_NORMAL);
        setS32("CVEW", CHART_VIEW_PRIORITY);
        setFloat("ISOG", 0.0f);
        setFloat("SNOS", 2.0f);
        setU32("IPFI", 1);
        boat(kLon10, kLat45, 0.0f);
        setS32("SNCS", 16);
        setS32("SNCL", 16);
    }
    void TearDown() override { G_BUFFERS_vFreeBitmap(m_page); }

    static void boat(S32 x, S32 y, float heading) {
        setS32("ILON", x);
        setS32("ILAT", y);
        setFloat("IHDG", heading);
    }
    WINDOW_SPECIFICATION spec(LAYER_ID view, S32 left, S32 right, SPLIT_WINDOW_TYPE pane,
                              SPLIT_WINDOW_TYPE active) const {
        WINDOW_SPECIFICATION w{};
        w.currentLayer = view;
        w.activeWindow = active;
        w.drawWindowType = pane;
        w.drawWindow = WINDOW_LOCATION{};
        w.drawWindow.s32ClipLeft = left;
        w.drawWindow.s32ClipRight = right;
        w.drawWindow.s32ClipBottom = 0;
        w.drawWindow.s32ClipTop = 479;
        return w;
    }
    void draw(WINDOW_SPECIFICATION w) { T_CHART_vDrawChartView(m_page, &w); }
    void full() { draw(spec(CHART_VIEW_PRIORITY, 0, 799, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW)); }
    U16 px(S32 x, S32 y) const { return *G_PIXEL_pu16Logical(m_page, x, y); }
    // Whether "ICPM" was written since it was cleared: the pane was composed, not restored.
    static bool composed() {
        S32 v = 0;
        H_DATABASE_bFetchS32(FCC("ICPM"), &v);
        H_DATABASE_bUpdateEverythingS32(FCC("ICPM"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        return v != 0;
    }
    BITMAP* m_page = nullptr;
};

TEST_F(ChartView, VesselOffsetPointsAheadToTheRectangleEdge) {
    setU32("SVOS", 1);
    setFloat("ISOG", 5.0f);
    struct Case {
        S32 rotation;
        float direction;
        S32 w, h;
        float x, y;
    };
    const Case cases[] = {
        {0, 0.0f, 800, 480, 0.0f, 160.0f},       // north: the top edge
        {0, 90.0f, 800, 480, 266.0f, 0.0f},      // east: the right edge
        {0, 180.0f, 800, 480, 0.0f, -160.0f},    // south
        {0, 45.0f, 800, 480, 160.0f, 160.0f},    // beyond the diagonal: still the top edge
        {0, 300.0f, 800, 480, -266.0f, 153.6f},  // west-north-west: the left edge
        // A chart turned with the boat: the ray points up the screen, then back into north-up axes.
        {90, 90.0f, 800, 480, 160.0f, 0.0f},
        {0, 0.0f, 640, 480, 0.0f, 160.0f},
    };
    for (const Case& c : cases) {
        NAV_VIEW_INFO v{};
        v.nWindowWidth = c.w;
        v.nWindowHeight = c.h;
        v.nChartRotation = c.rotation;
        v.fBoatHeading = c.direction;
        float x = 0, y = 0;
        ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &x, &y, FALSE)) << c.direction;
        EXPECT_NEAR(x, c.x, 0.5) << c.rotation << " " << c.direction;
        EXPECT_NEAR(y, c.y, 0.5) << c.rotation << " " << c.direction;
    }
    NAV_VIEW_INFO v{};
    v.nWindowWidth = 800;
    v.nWindowHeight = 0;
    float x = 0, y = 0;
    EXPECT_FALSE(T_CHART_bGetVesselOffsetPixelDistance(&v, &x, &y, FALSE)) << "an empty pane";
    v.nWindowHeight = 480;
    setU32("SVOS", 0);
    EXPECT_FALSE(T_CHART_bGetVesselOffsetPixelDistance(&v, &x, &y, FALSE)) << "setting off";
}

// numpy recomputes the offset as where the ray meets the rectangle of a third of the pane (a side
// edge while the ray is flatter than the pane's diagonal), turned back into north-up axes: within
// one pixel for panes, chart rotations and directions all round.
TEST_F(ChartView, VesselOffsetAgreesWithNumpy) {
    setU32("SVOS", 1);
    setFloat("ISOG", 5.0f);
    std::string cases;
    std::vector<std::pair<float, float>> ours;
    for (S32 w : {800, 640, 400, 242, 100})
        for (S32 h : {480, 479, 240})
            for (S32 rotation = 0; rotation < 360; rotation += 37)
                for (float direction = 0; direction < 360; direction += 7.25f) {
                    NAV_VIEW_INFO v{};
                    v.nWindowWidth = w;
                    v.nWindowHeight = h;
                    v.nChartRotation = rotation;
                    v.fBoatHeading = direction;
                    float x = NAN, y = NAN;
                    ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &x, &y, FALSE));
                    ours.emplace_back(x, y);
                    char line[64];
                    snprintf(line, sizeof line, "%d %d %d %.2f\n", w, h, rotation, direction);
                    cases += line;
                }
    const char* script =
        "import sys, numpy as np\n"
        "c = np.loadtxt(sys.stdin, ndmin=2)\n"
        "w, h, r, d = c[:, 0], c[:, 1], np.radians(c[:, 2]), c[:, 3]\n"
        "fx, fy = np.floor(w / 3), np.floor(h / 3)\n"
        "a = np.radians(c[:, 2] - d + 90)\n"
        "ca, sa = np.cos(a), np.sin(a)\n"
        "side = np.arctan2(np.abs(sa), np.abs(ca)) < np.arctan2(h, w)\n"
        "with np.errstate(divide='ignore'):\n"
        "    t = np.where(side, fx / np.abs(ca), fy / np.abs(sa))\n"
        "x, y = t * ca, t * sa\n"
        "X, Y = x * np.cos(-r) - y * np.sin(-r), x * np.sin(-r) + y * np.cos(-r)\n"
        "np.savetxt(sys.stdout, np.column_stack([X, Y]), fmt='%.4f')\n";
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", "-c", script}, cases, &out), 0) << out;
    std::istringstream in(out), lines(cases);
    for (const auto& o : ours) {
        double x = 0, y = 0;
        std::string line;
        ASSERT_TRUE(in >> x >> y);
        std::getline(lines, line);
        EXPECT_NEAR(o.first, x, 1.0) << line;
        EXPECT_NEAR(o.second, y, 1.0) << line;
    }
}

TEST_F(ChartView, VesselOffsetHoldsJustBelowTheThreshold) {
    setU32("SVOS", 1);
    struct Case {
        float mphBelow;
        bool shown;
        float y;
    };
    const Case cases[] = {
        {-1.0f, false, 160.0f},  // above the threshold
        {0.3f, true, 160.0f},    // an offset already shown stays
        {0.3f, false, 0.0f},     // none shown: none starts below the threshold
        {1.01f, true, 0.0f},     // a mile an hour below: gone
    };
    for (const Case& c : cases) {
        setFloat("ISOG", 2.0f - c.mphBelow / 2.2369363f);
        setFloat("OSYS", c.shown ? 100.0f : 0.0f);
        setFloat("OSXS", 0.0f);
        NAV_VIEW_INFO v{};
        v.nWindowWidth = 800;
        v.nWindowHeight = 480;
        float x = 1, y = 1;
        ASSERT_TRUE(T_CHART_bGetVesselOffsetPixelDistance(&v, &x, &y, FALSE));
        EXPECT_NEAR(y, c.y, 0.01) << c.mphBelow << " " << c.shown;
        EXPECT_NEAR(x, 0.0f, 0.01);
    }
}

TEST_F(ChartView, HeldDirectionFollowsOnlyLargeTurns) {
    float a = -1;
    EXPECT_FALSE(T_CHART_bGetVesselOffsetAngle(TRUE, 10.0f, FALSE, &a));
    EXPECT_EQ(a, -1) << "course-up leaves the angle alone";
    struct Step {
        float held, last, heading, expected;
        S32 countAfter;
    };
    const Step steps[] = {
        {-380.0f, 0.0f, 12.5f, 12.5f, 0},   // no held direction: the heading
        {10.0f, 12.0f, 14.0f, 10.0f, 1},    // a few degrees: held
        {10.0f, 12.0f, 30.0f, 30.0f, 0},    // a jump of 15 degrees or more from the last heading
        {10.0f, 20.0f, 26.0f, 26.0f, 0},    // 16 degrees from the held direction
        {355.0f, 358.0f, 2.0f, 355.0f, 1},  // across north
    };
    for (const Step& s : steps) {
        setFloat("OMLC", s.held);
        setFloat("OMPC", s.last);
        setS32("OMCC", 0);
        ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, s.heading, FALSE, &a));
        EXPECT_FLOAT_EQ(a, s.expected) << s.held << " " << s.heading;
        S32 count = -1;
        H_DATABASE_bFetchS32(FCC("OMCC"), &count);
        EXPECT_EQ(count, s.countAfter) << s.held << " " << s.heading;
    }
    // After 10 000 refreshes the held direction gives way unless within a degree.
    setFloat("OMLC", 10.0f);
    setFloat("OMPC", 13.0f);
    setS32("OMCC", 9999);
    ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, 13.0f, FALSE, &a));
    EXPECT_FLOAT_EQ(a, 13.0f);
    setS32("OMCC", 9999);
    ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, 10.5f, FALSE, &a));
    EXPECT_FLOAT_EQ(a, 10.0f);
    // The left pane keeps its own keys.
    setFloat("OLLC", -380.0f);
    ASSERT_TRUE(T_CHART_bGetVesselOffsetAngle(FALSE, 77.0f, TRUE, &a));
    EXPECT_FLOAT_EQ(a, 77.0f);
}

TEST_F(ChartView, ScaleBarSpansItsRowOnTheGround) {
    setU32("SUDS", U_KM);
    EXPECT_STREQ(T_NAV_pGetScaleBarLengths(13)->sNumber, "100");
    struct Case {
        S32 scale, latMM;
    };
    for (const Case& c : {Case{13, kLat45}, Case{8, 0}, Case{20, -kLat45}, Case{25, 1000000}}) {
        const SCALE_BAR_LENGTHS* row = T_NAV_pGetScaleBarLengths(c.scale);
        const S32 ppm = (S32)(1u << (32 - c.scale));
        S32 l = 0, y0 = 0;
        T_CHART_vScaleBarGeometry(ppm, row->nMeters, c.latMM, 240, &l, &y0);
        // Metres on the ground to Mercator metres (1/cos latitude), then to pixels.
        const double lat = 2 * std::atan(std::exp(c.latMM / 6378137.0)) - M_PI / 2;
        const double pixels = row->nMeters / std::cos(lat) * std::ldexp(1.0, 12 - c.scale);
        EXPECT_NEAR(l, pixels, 1.5) << c.scale;
        EXPECT_NEAR(y0 + l / 2.0, 240, 1.0) << "centred on the row";
    }
}

// The bar as drawn, its ends taken back to latitudes by PROJ's Mercator on the international
// ellipsoid (whose major axis is the charts' earth radius) and measured by GeodSolve on it: the
// ground between them is the row's length within a pixel, for every unit table and scale. Above
// about 55 degrees the scaling table (rows 65536 Mercator metres apart, up to 0.8 % long at 75
// degrees) cannot keep the longest bars within a pixel: there they keep within 1.5 %.
TEST_F(ChartView, ScaleBarSpansItsRowOnTheGroundByGeodSolve) {
    if (!tessix_test::haveProgram("/usr/bin/GeodSolve")) GTEST_SKIP() << "no GeodSolve";
    const COLOR lines[2] = {0x0104, 0x0105};
    COLOR_vSetColorTableSection(104, 2, lines);
    const S32 x = 2, mid = 240;
    struct Bar {
        double lat;
        S32 meters, pixels;
    };
    std::vector<Bar> bars;
    std::string ends;  // Mercator y of each bar's two ends, a line per bar
    for (U32 units : {U_KM, U_NAUT_MILES_M, U_NAUT_MILES_FT, U_STAT_MILES})
        for (double lat : {0.0, 12.5, 30.0, 45.0, 52.0, 60.05, 75.0}) {
            setU32("SUDS", units);
            POSITION pos = {lat, 24.73};
            POINT centre{};
            ASSERT_EQ(nv_DegrToMeter(&pos, &centre), NV_SUCCESS);
            for (S32 scale = 8; scale <= 25; scale++) {
                G_BMP_vSet(m_page, 0);
                NAV_VIEW_INFO v{};
                v.pBitmap = m_page;
                v.nChartScale = scale;
                v.nPixelsPerMMM = (S32)(1u << (32 - scale));
                v.ptCenterMM = centre;
                T_CHART_vRenderChartScale(&v, x, mid, sans_bold_size14_font_def_ptr);
                // The ticks' outer rows are the bar's first and last.
                S32 lo = -1, hi = -1;
                for (S32 y = 0; y < 480; y++)
                    if (px(x + 3, y) == lines[0]) {
                        if (lo < 0) lo = y;
                        hi = y;
                    }
                ASSERT_GT(hi, lo) << lat << " " << scale;
                const double perPixel = std::ldexp(1.0, scale - 12);
                char line[80];
                snprintf(line, sizeof line, "%.3f %.3f\n", centre.y + (lo - mid) * perPixel,
                         centre.y + (hi + 1 - mid) * perPixel);
                ends += line;
                bars.push_back({lat, (S32)T_NAV_pGetScaleBarLengths(scale)->nMeters, hi + 1 - lo});
            }
        }
    const char* toLatitudes =
        "import sys\n"
        "from pyproj import Transformer\n"
        "t = Transformer.from_crs('+proj=merc +ellps=intl +no_defs', '+proj=longlat +ellps=intl +no_defs',\n"
        "                         always_xy=True)\n"
        "for line in sys.stdin:\n"
        "    a, b = (float(v) for v in line.split())\n"
        "    print('%.12f 0 %.12f 0' % (t.transform(0, a)[1], t.transform(0, b)[1]))\n";
    std::string latitudes, measured;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", "-c", toLatitudes}, ends, &latitudes), 0)
        << latitudes;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/GeodSolve", "-e", "6378388", "1/297", "-i", "-p", "6"},
                                      latitudes, &measured),
              0);
    std::istringstream in(measured);
    for (const Bar& b : bars) {
        double azi1 = 0, azi2 = 0, ground = 0;
        ASSERT_TRUE(in >> azi1 >> azi2 >> ground);
        const double pixel = ground / b.pixels;
        const double slack = b.lat < 55 ? pixel : 0.015 * ground;
        EXPECT_NEAR(ground, b.meters, slack) << b.lat << " degrees, " << b.meters << " m over " << b.pixels;
    }
}

TEST_F(ChartView, ScaleBarDrawsItsLinesAndLabel) {
    setU32("SUDS", U_KM);
    // Colours of their own: the table's may equal the cleared page's.
    const COLOR ink[] = {0x0104, 0x0105};
    const COLOR back = 0x0238;
    COLOR_vSetColorTableSection(104, 2, ink);
    COLOR_vSetColorTableSection(238, 1, &back);
    G_BMP_vSet(m_page, 0);
    NAV_VIEW_INFO v{};
    v.pBitmap = m_page;
    v.nChartScale = 13;
    v.nPixelsPerMMM = 1 << 19;
    v.ptCenterMM = {0, 0};
    T_CHART_vRenderChartScale(&v, 2, 240, sans_bold_size14_font_def_ptr);
    S32 l = 0, y0 = 0;
    T_CHART_vScaleBarGeometry(v.nPixelsPerMMM, 100, 0, 240, &l, &y0);
    EXPECT_EQ(px(2, y0 + l / 2), COLOR_colEntry(104));
    EXPECT_EQ(px(3, y0 + l / 2), COLOR_colEntry(105));
    EXPECT_EQ(px(5, y0), COLOR_colEntry(104)) << "lower tick";
    EXPECT_EQ(px(7, 240), COLOR_colEntry(238)) << "label background";
    // No row outside 8..25: nothing.
    G_BMP_vSet(m_page, 0);
    v.nChartScale = 7;
    T_CHART_vRenderChartScale(&v, 2, 240, sans_bold_size14_font_def_ptr);
    v.nChartScale = 26;
    T_CHART_vRenderChartScaleOnRight(&v, 797, 240, sans_bold_size14_font_def_ptr);
    for (S32 y = 0; y < 480; y += 7)
        for (S32 x : {1, 2, 3, 7, 790, 797}) ASSERT_EQ(px(x, y), 0) << x << "," << y;
}

// Where the left bar and its label stand: the rows of the bar's line at column x and of the label's
// background one column inside its box, each as {lowest, highest}, {0, -1} for none.
struct BarRows {
    S32 lo = 0, hi = -1;
    bool none() const { return hi < lo; }
};
BarRows rowsOf(const BITMAP* page, S32 x, U16 colour) {
    BarRows r;
    for (S32 y = page->s32ClipBottom; y <= page->s32ClipTop; y++)
        if (*G_PIXEL_pu16Logical(page, x, y) == colour) {
            if (r.none()) r.lo = y;
            r.hi = y;
        }
    return r;
}

// The outlined readouts written onto the chart at its left edge: the bar stays at the edge and rises
// above them, whole when it fits, with its label at its middle row. Where it stands follows which rows
// the readouts show, never the width of their values: a depth of 3.5 and one of 12.4 leave the same
// picture. A bar above them already, or with the readouts off, stays centred where it was asked to.
TEST_F(ChartView, ScaleBarRisesAboveTheOverlayReadouts) {
    setU32("SUDS", U_KM);
    setU32("BDEP", FCC("IDEP"));
    setU32("BSPD", FCC("ISOG"));
    setFloat("ISOG", 3.0f);
    NAV_VIEW_INFO v{};
    v.pBitmap = m_page;
    v.nChartScale = 13;
    v.nPixelsPerMMM = 1 << 20;  // a 100-pixel bar
    v.ptBoatMM = {1 << 28, 0};  // far off the pane
    gr_ResetRotationContext(&v.RotContext);
    const S32 h = (S32)G_FONTS_u32GetCoreHeight(sans_bold_size14_font_def_ptr);
    const U16 line = 0x0104, back = 0x0238;
    COLOR_vSetColorTableSection(104, 1, &line);
    COLOR_vSetColorTableSection(238, 1, &back);
    S32 top = -1, right = -1;
    setFloat("IDEP", 3.5f);
    EXPECT_FALSE(T_INFO_bOverlayExtent(CHART_VIEW_PRIORITY, &top, &right)) << "readouts off";
    setU32("SDBO", DATA_BOXES_OVERLAY);
    ASSERT_TRUE(T_INFO_bOverlayExtent(CHART_VIEW_PRIORITY, &top, &right));
    EXPECT_GT(top, 100) << "depth and speed rows";
    S32 l = 0, y0 = 0;
    T_CHART_vScaleBarGeometry(v.nPixelsPerMMM, 100, 0, 240, &l, &y0);
    ASSERT_LT(top + 6 + l, 470) << "room for the whole bar above the readouts";
    ASSERT_LT(180 - l / 2, top) << "a bar centred on row 180 reaches down to them";

    const struct {
        const char* name;
        U32 option;
        float depth;
        S32 y;       // the middle asked for
        bool risen;  // else centred on y
    } cases[] = {{"readouts, 3.5 m", DATA_BOXES_OVERLAY, 3.5f, 180, true},
                 {"readouts, 12.4 m", DATA_BOXES_OVERLAY, 12.4f, 180, true},
                 {"above the readouts", DATA_BOXES_OVERLAY, 12.4f, 420, false},
                 {"readouts off", DATA_BOXES_OFF, 3.5f, 240, false}};
    std::vector<U16> first;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setU32("SDBO", c.option);
        setFloat("IDEP", c.depth);
        G_BMP_vSet(m_page, 0);
        T_CHART_vRenderChartScale(&v, 2, c.y, sans_bold_size14_font_def_ptr);
        const BarRows bar = rowsOf(m_page, 2, line), label = rowsOf(m_page, 7, back);
        ASSERT_FALSE(bar.none()) << "the bar at the edge";
        ASSERT_FALSE(label.none());
        EXPECT_EQ(bar.hi - bar.lo + 3, l) << "its whole length";
        EXPECT_EQ(label.hi - label.lo + 1, h);
        // The label's middle is the bar's, as the bar's lower end and the label's lower row are
        // placed from one middle row.
        const S32 middle = label.lo + 1 + h / 2;
        EXPECT_EQ(bar.lo - 1, middle - (240 - y0)) << "the label at the bar's middle";
        for (S32 x = 10; x < 400; x += 3) ASSERT_NE(*G_PIXEL_pu16Logical(m_page, x, middle), line) << x;
        if (c.risen) {
            EXPECT_GE(bar.lo - 2, top + 6) << "the whole bar above the readouts";
            EXPECT_GE(label.lo, top + 6);
            if (first.empty())
                first.assign((U16*)m_page->pBuffer, (U16*)m_page->pBuffer + 800 * 480);
            else
                EXPECT_TRUE(std::equal(first.begin(), first.end(), (U16*)m_page->pBuffer))
                    << "the bar moved with the depth's width";
        } else {
            EXPECT_EQ(middle, c.y);
        }
    }
}

// A boat symbol under the label's place (the pane's centre, or where the vessel offset or the cursor
// puts it) moves the label with its bar off the symbol, inside the pane and above the readouts; the
// label stays at the bar's middle.
TEST_F(ChartView, ScaleBarLabelKeepsOffTheBoat) {
    setU32("SUDS", U_KM);
    setU32("BDEP", FCC("IDEP"));
    setFloat("IDEP", 3.5f);
    NAV_VIEW_INFO v{};
    v.pBitmap = m_page;
    v.nChartScale = 13;
    v.nPixelsPerMMM = 1 << 19;  // two Mercator metres a pixel
    v.CenterOffset = {199, 240};
    gr_ResetRotationContext(&v.RotContext);
    const S32 h = (S32)G_FONTS_u32GetCoreHeight(sans_bold_size14_font_def_ptr);
    const U16 line = 0x0104, back = 0x0238;
    COLOR_vSetColorTableSection(104, 1, &line);
    COLOR_vSetColorTableSection(238, 1, &back);
    S32 top = 0, right = 0;
    setU32("SDBO", DATA_BOXES_OVERLAY);
    ASSERT_TRUE(T_INFO_bOverlayExtent(CHART_VIEW_PRIORITY, &top, &right));
    const struct {
        const char* name;
        U32 option;
        S32 boatY;  // at x 30, on the label's place when asked for
    } cases[] = {{"at the middle", DATA_BOXES_OFF, 240},
                 {"near the top", DATA_BOXES_OFF, 470},
                 {"above the readouts", DATA_BOXES_OVERLAY, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setU32("SDBO", c.option);
        S32 boatY = c.boatY;
        if (boatY < 0) {
            // Where the label stands with the boat away.
            v.ptBoatMM = {1 << 28, 0};
            G_BMP_vSet(m_page, 0);
            T_CHART_vRenderChartScale(&v, 2, 240, sans_bold_size14_font_def_ptr);
            const BarRows away = rowsOf(m_page, 7, back);
            ASSERT_FALSE(away.none());
            boatY = (away.lo + away.hi) / 2;
        }
        v.ptBoatMM = {(30 - 199) * 2, (boatY - 240) * 2};
        G_BMP_vSet(m_page, 0);
        T_CHART_vRenderChartScale(&v, 2, 240, sans_bold_size14_font_def_ptr);
        const BarRows bar = rowsOf(m_page, 2, line), label = rowsOf(m_page, 7, back);
        ASSERT_FALSE(bar.none());
        ASSERT_EQ(label.hi - label.lo + 1, h);
        EXPECT_TRUE(label.hi < boatY - 18 || label.lo > boatY + 18)
            << "label rows " << label.lo << ".." << label.hi << ", boat " << boatY;
        EXPECT_GE(label.lo, 0);
        EXPECT_LE(label.hi, 479);
        if (c.option == DATA_BOXES_OVERLAY) {
            EXPECT_GE(label.lo, top + 6) << "off the readouts";
        }
        EXPECT_TRUE(label.lo > bar.lo && label.hi < bar.hi) << "beside its bar";
        EXPECT_LE(std::abs((label.lo + label.hi) / 2 - (bar.lo + bar.hi) / 2), 1) << "at its middle";
    }
}

// The two-chart view's left pane with the outlined readouts over it, composed as the unit does: the
// label stands at the pane's left edge above the readouts, clear of the boat at the pane's centre.
TEST_F(ChartView, TwoChartsLeftPaneLabelClearsReadoutsAndBoat) {
    const COLOR back = 0x0238;
    COLOR_vSetColorTableSection(238, 1, &back);
    setU32("SUDS", U_KM);
    setS32("SNCL", 17);
    setU32("BDEP", FCC("IDEP"));
    setFloat("IDEP", 12.4f);
    setU32("BSPD", FCC("ISOG"));
    setU32("BHDG", FCC("IHDG"));
    setU32("IDTM", 1800000000u);
    setU32("SDBO", DATA_BOXES_OVERLAY);
    setS32("CVEW", CHART_PLUS_CHART_VIEW_PRIORITY);
    S32 top = 0, right = 0;
    ASSERT_TRUE(T_INFO_bOverlayExtent(CHART_PLUS_CHART_VIEW_PRIORITY, &top, &right));
    EXPECT_GT(top, 200) << "time, course, speed and depth";
    G_BMP_vSet(m_page, 0);
    draw(spec(CHART_PLUS_CHART_VIEW_PRIORITY, 0, 397, SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW));
    // The status strings' boxes share the colour at the pane's upper right.
    S32 lo = 480, hi = -1, l = 800, r = -1;
    for (S32 y = 0; y < 480; y++)
        for (S32 x = 0; x < 199; x++)
            if (px(x, y) == back) {
                lo = std::min(lo, y), hi = std::max(hi, y);
                l = std::min(l, x), r = std::max(r, x);
            }
    ASSERT_GE(hi, lo) << "a label drawn";
    EXPECT_EQ(l, 6) << "at the pane's edge";
    EXPECT_GE(lo, top + 6) << "above the readouts";
    EXPECT_TRUE(r < 199 - 18 || hi < 240 - 18 || lo > 240 + 18) << "clear of the boat at the centre";
}

TEST_F(ChartView, StatusStringsStackFromTheTop) {
    const S32 h = (S32)G_FONTS_u32GetHeight(T_CHART_pAnnotationFont());
    const U16 back = COLOR_colEntry(238);
    auto boxAt = [&](S32 line) {
        // The box of line k spans rows top - k h .. top - (k - 1) h - 1 at the right.
        return px(795, 480 - line * h + 1) == back && px(795, 480 - (line - 1) * h - 2) == back;
    };
    WINDOW_SPECIFICATION w = spec(CHART_VIEW_PRIORITY, 0, 799, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW);
    G_BMP_vSet(m_page, 0);
    T_CHART_vDrawUpperRightStrings(m_page, &w, 800, nullptr, nullptr, Overzoom);
    EXPECT_TRUE(boxAt(1)) << "the only string takes the first line";
    EXPECT_FALSE(boxAt(2));
    G_BMP_vSet(m_page, 0);
    T_CHART_vDrawUpperRightStrings(m_page, &w, 800, Map_Offset_Active, No_Chart, Overzoom);
    EXPECT_TRUE(boxAt(1) && boxAt(2) && boxAt(3));
    // The chart cursor's read-out keeps the top 51 rows.
    setU32("ICAC", 1);
    G_BMP_vSet(m_page, 0);
    T_CHART_vDrawUpperRightStrings(m_page, &w, 800, Overzoom, nullptr, nullptr);
    EXPECT_EQ(px(795, 478), 0);
    EXPECT_EQ(px(795, 480 - 51 - h + 1), back);
}

// Auto zoom through the view: the speed's scale written to the pane's key once per request of the
// chart task; 6 to 20 mph inclusive scale 13, to 49 inclusive 14, beyond 15, below 6 unchanged.
// A status line drawn again from its kept box gives the same pixels as drawing it afresh, over any
// picture, in a full pane, a pane too narrow for the box and below the cursor's read-out; a new
// colour of the box draws it anew.
TEST_F(ChartView, StatusStringsDrawnAgainAlike) {
    struct Case {
        const char* name;
        S32 left, right;
        bool cursor;
    };
    const Case cases[] = {
        {"full pane", 0, 799, false},
        {"right pane", 400, 799, false},
        {"narrower than the box", 700, 799, false},
        {"below the cursor", 0, 799, true},
    };
    auto ground = [&] {
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++) *G_PIXEL_pu16Logical(m_page, x, y) = (U16)(x * 7 + y * 131);
    };
    auto picture = [&] {
        std::vector<U16> p;
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++) p.push_back(px(x, y));
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setU32("ICAC", c.cursor ? 1 : 0);
        WINDOW_SPECIFICATION w =
            spec(CHART_VIEW_PRIORITY, c.left, c.right, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW);
        BITMAP pane{};
        ASSERT_TRUE(T_CHART_bPaneOf(m_page, &w, &pane));
        std::vector<U16> first;
        for (int round = 0; round < 3; round++) {
            ground();
            T_CHART_vDrawUpperRightStrings(&pane, &w, c.right - c.left + 1, Map_Offset_Active, No_Chart,
                                           Overzoom);
            if (round == 0) {
                first = picture();
                ground();
                EXPECT_NE(first, picture()) << "nothing drawn";
            } else {
                EXPECT_EQ(first, picture()) << round;
            }
        }
    }
    const COLOR other = 0x1234;
    COLOR_vSetColorTableSection(238, 1, &other);
    setU32("ICAC", 0);
    WINDOW_SPECIFICATION w = spec(CHART_VIEW_PRIORITY, 0, 799, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW);
    BITMAP pane{};
    ASSERT_TRUE(T_CHART_bPaneOf(m_page, &w, &pane));
    T_CHART_vDrawUpperRightStrings(&pane, &w, 800, nullptr, No_Chart, nullptr);
    EXPECT_EQ(px(798, 478), other);
}

TEST_F(ChartView, AutoZoomSetsTheScaleOfTheSpeed) {
    setU32("SAZM", 1);
    setU32("IAZR", 1);
    auto request = [] {
        auto* m = U_MAIL_pNew<MESSAGE_NEW_DATA>(CMD_ID_NEW_DATA);
        m->FourCharId = FCC("SAZM");
        m->dbValue.u32Val = 1;
        m->bValid = TRUE;
        U_MAIL_bPost(M_CHART, m, MSG_PRIORITY_NORMAL);
        tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vHandleMail(FALSE); });
    };
    struct Case {
        float mph;
        S32 scale;
    };
    for (const Case& c : {Case{20.0f, 13}, Case{49.0f, 14}, Case{20.5f, 14}, Case{49.5f, 15}, Case{6.0f, 13},
                          Case{5.5f, 16}}) {
        setS32("SNCS", 16);
        setFloat("ISOG", c.mph / 2.2369363f);
        request();
        full();
        S32 scale = 0;
        H_DATABASE_bFetchS32(FCC("SNCS"), &scale);
        EXPECT_EQ(scale, c.scale) << c.mph;
        // Without a new request the pane keeps its scale.
        setS32("SNCS", 16);
        full();
        H_DATABASE_bFetchS32(FCC("SNCS"), &scale);
        EXPECT_EQ(scale, 16) << c.mph;
    }
}

// Without a scale, or without a receiver and any place the boat was known to be, the pane is plain.
TEST_F(ChartView, WithoutReceiverOrScaleThePaneIsPlain) {
    struct Case {
        const char* name;
        std::vector<const char*> gone;
    };
    const Case cases[] = {
        {"no scale", {"SNCS"}},
        {"no receiver, no place", {"IPFI", "ILAT", "ILON", "SLAT", "SLON", "SNLT", "SNLN"}}};
    for (const Case& c : cases) {
        for (const char* k : c.gone) H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]));
        G_BMP_vSet(m_page, 0);
        full();
        EXPECT_EQ(px(400, 240), COLOR_colEntry(100)) << c.name;
        EXPECT_EQ(px(0, 0), COLOR_colEntry(100)) << c.name;
        EXPECT_EQ(px(799, 479), COLOR_colEntry(100)) << c.name;
        EXPECT_FALSE(composed()) << c.name;
        setS32("SNCS", 16);
    }
}

// Without a receiver the pane is composed where the boat was last known to be.
TEST_F(ChartView, WithoutAReceiverThePaneIsComposedAtTheLastPosition) {
    for (const char* k : {"IPFI", "ILAT", "ILON", "IHDG"})
        H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]));
    setS32("SLAT", kLat45);
    setS32("SLON", kLon10);
    composed();
    full();
    EXPECT_TRUE(composed());
    EXPECT_TRUE(T_CHART_sViewFlags().bLoading) << "the chart's own strings still come";
}

TEST_F(ChartView, PopupChartWithItsMenuOpenLeavesPanesPlain) {
    T_CHART_vEnableChartInPopupWindow(TRUE);
    setU32("CMNU", 14);
    G_BMP_vSet(m_page, 0);
    full();
    for (S32 y = 0; y < 480; y += 37)
        for (S32 x = 0; x < 800; x += 41) ASSERT_EQ(px(x, y), COLOR_colEntry(100)) << x << "," << y;
    // Another menu: the pop-up is over and the pane is drawn again.
    setU32("CMNU", 3);
    full();
    EXPECT_FALSE(T_CHART_bHasChartInPopupWindow());
}

// The pop-up chart is drawn around its own centre whatever is known of the boat: with a fix (the boat
// drawn where it is), and without a receiver at the live position, the last position, the default
// place or no place known (no boat: none is known to be there).
TEST_F(ChartView, PopupChartIsDrawnWithoutAReceiver) {
    T_CHART_vEnableChartInPopupWindow(TRUE);
    setU32("CMNU", 3);
    setS32("INCN", 16);
    WINDOW_SPECIFICATION w = spec(CHART_VIEW_PRIORITY, 200, 599, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW);
    POINT centre{kLon10, kLat45};
    auto popup = [&] {
        G_BMP_vSet(m_page, 0);
        T_CHART_vResetChartView();
        T_CHART_vEnableChartInPopupWindow(TRUE);
        T_CHART_vDrawChartInPopupWindow(m_page, &w, &centre, nullptr);
        std::vector<U16> p;
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 200; x < 600; x++) p.push_back(px(x, y));
        return p;
    };
    // The boat at the pop-up's centre.
    setU32("IPFI", 1);
    setS32("ILAT", kLat45);
    setS32("ILON", kLon10);
    const std::vector<U16> withBoat = popup();
    EXPECT_TRUE(composed());
    struct Case {
        const char* name;
        const char *latKey, *lonKey;
    };
    for (const Case& c :
         {Case{"the live position", "ILAT", "ILON"}, Case{"the last position", "SLAT", "SLON"},
          Case{"the default place", "SNLT", "SNLN"}, Case{"no place known", nullptr, nullptr}}) {
        for (const char* k : {"IPFI", "ILAT", "ILON", "IHDG", "SLAT", "SLON", "SNLT", "SNLN"})
            H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]));
        if (c.latKey) {
            H_DATABASE_bUpdateValueS32(MAKE_FOURCHARID(c.latKey[0], c.latKey[1], c.latKey[2], c.latKey[3]),
                                       kLat45, P_NORMAL);
            H_DATABASE_bUpdateValueS32(MAKE_FOURCHARID(c.lonKey[0], c.lonKey[1], c.lonKey[2], c.lonKey[3]),
                                       kLon10, P_NORMAL);
        }
        const std::vector<U16> p = popup();
        EXPECT_TRUE(composed()) << c.name;
        int same = 0, plain = 0;
        for (size_t i = 0; i < p.size(); i++) {
            same += p[i] == withBoat[i];
            plain += p[i] == COLOR_colEntry(100);
        }
        EXPECT_LT(same, (int)p.size()) << c.name << ": no boat at the centre";
        EXPECT_GE(same * 100, (int)p.size() * 98) << c.name << ": the same chart around the centre";
        EXPECT_LT(plain, (int)p.size()) << c.name;
    }
}

// A chart-engine or lake source without an image composes every refresh; the pop-up chart takes the
// vector kit's path, which without charts ends complete with "No Chart" over the grid.
TEST_F(ChartView, NoChartsShowLoadingAndTheSavedPictureSnapsWithinHalfAPixel) {
    const COLOR back = 0x0238;
    COLOR_vSetColorTableSection(238, 1, &back);
    full();
    EXPECT_TRUE(composed());
    EXPECT_TRUE(T_CHART_sViewFlags().bLoading);
    // The plain pane with "Loading Charts" in its box at the upper right, the only line.
    const S32 box = (S32)G_STRING_u32GetWidth(T_CHART_pAnnotationFont(), Loading_Charts[0]) + 8;
    const S32 h = (S32)G_FONTS_u32GetHeight(T_CHART_pAnnotationFont());
    EXPECT_EQ(px(800 - box, 479), back);
    EXPECT_EQ(px(799, 480 - h), back);
    EXPECT_EQ(px(799 - box, 479), COLOR_colEntry(100));
    EXPECT_EQ(px(799, 479 - h), COLOR_colEntry(100));
    EXPECT_EQ(T_CHART_psBitmapState(FALSE)->eSavedBitmapState, SBS_NONE);
    full();
    EXPECT_TRUE(composed()) << "no image, no fast map: composed again";

    T_CHART_vEnableChartInPopupWindow(TRUE);
    setU32("CMNU", 3);
    setS32("INCN", 16);
    WINDOW_SPECIFICATION w = spec(CHART_VIEW_PRIORITY, 200, 599, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW);
    POINT centre{kLon10, kLat45};
    auto popup = [&] { T_CHART_vDrawChartInPopupWindow(m_page, &w, &centre, nullptr); };
    popup();
    EXPECT_TRUE(composed());
    EXPECT_EQ(T_CHART_psBitmapState(FALSE)->eSavedBitmapState, SBS_COMPLETE);
    // Scale 16: 16 Mercator metres a pixel. Moving 7 m keeps the saved picture, 9 m composes again.
    struct Step {
        S32 dx;
        bool composed;
    };
    for (const Step& s :
         {Step{7, false}, Step{0, false}, Step{9, true}, Step{9 + 7, false}, Step{9 + 7 + 9, true}}) {
        centre = POINT{kLon10 + s.dx, kLat45};
        popup();
        EXPECT_EQ(composed(), s.composed) << s.dx;
    }
    // Another pane width drops the saved picture.
    w = spec(CHART_VIEW_PRIORITY, 200, 499, SPLIT_FULL_WINDOW, SPLIT_FULL_WINDOW);
    popup();
    EXPECT_TRUE(composed());
    popup();
    EXPECT_FALSE(composed());
}

TEST_F(ChartView, ChartOffsetWrapsAndShowsItsString) {
    setS32("SCON", 30000000);
    setS32("SCOT", 0);
    full();
    EXPECT_TRUE(T_CHART_sViewFlags().bOffset);
    setS32("SCON", 0);
    full();
    EXPECT_FALSE(T_CHART_sViewFlags().bOffset);
}

TEST_F(ChartView, InTwoChartsOnlyTheFocusedPanePublishesItsScale) {
    setS32("CVEW", CHART_PLUS_CHART_VIEW_PRIORITY);
    setS32("SNCL", 14);
    composed();
    draw(spec(CHART_PLUS_CHART_VIEW_PRIORITY, 0, 399, SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW));
    EXPECT_FALSE(composed()) << "the unfocused left pane";
    draw(spec(CHART_PLUS_CHART_VIEW_PRIORITY, 400, 799, SPLIT_RIGHT_WINDOW, SPLIT_RIGHT_WINDOW));
    S32 v = 0;
    H_DATABASE_bFetchS32(FCC("ICPM"), &v);
    EXPECT_EQ(v, 1 << 16) << "the focused right pane at SNCS 16";
    composed();
    draw(spec(CHART_PLUS_CHART_VIEW_PRIORITY, 0, 399, SPLIT_LEFT_WINDOW, SPLIT_LEFT_WINDOW));
    H_DATABASE_bFetchS32(FCC("ICPM"), &v);
    EXPECT_EQ(v, 1 << 18) << "the focused left pane at SNCL 14";
}

// A go-to towards the cursor with the boat off the pane to the west: its course line runs along the
// bar's middle row, through the label. The label's box comes out as it does with nothing navigated,
// both when the pane is composed afresh and when it is restored from the saved picture.
TEST_F(ChartView, CourseLineLeavesTheScaleBarLabelReadable) {
    const COLOR back = 0x0238;
    COLOR_vSetColorTableSection(238, 1, &back);
    setU32("SUDS", U_KM);
    setS32("SNCS", 17);
    setU32("SARS", 0);
    const POINT cursor{kLon10, kLat45};
    setS32("ICLN", cursor.x);
    setS32("ICLT", cursor.y);
    setFloat("ICHH", 0.0f);
    setU32("ICAC", 1);
    // Scale 17: 32 Mercator metres a pixel; the boat 600 pixels west of the cursor, on its row.
    boat(cursor.x - 600 * 32, cursor.y, 90.0f);

    auto labelBox = [&](S32* right, S32* bottom, S32* h) {
        *h = (S32)G_FONTS_u32GetCoreHeight(T_CHART_pAnnotationFont());
        *bottom = 240 - *h / 2 - 1;
        S32 x = 6;
        while (x < 400 && px(x, *bottom) == back) x++;
        *right = x - 1;
    };
    auto crop = [&](S32 right, S32 bottom, S32 h) {
        std::vector<U16> out;
        for (S32 y = bottom; y < bottom + h; y++)
            for (S32 x = 6; x <= right; x++) out.push_back(px(x, y));
        return out;
    };
    auto goTo = [&](bool on) {
        s_CurrentRoute = ROUTE{};
        s_nRoutePointUsed = s_nRoutePointTarget = 0;
        s_pCurrentRoute = nullptr;
        s_u16MOBWaypoint = NAV_NO_INDEX;
        setU32("INIP", 0);
        if (!on) return;
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.pt = cursor;
        memcpy(w.sName, "CURSOR", 6);
        const U16 slot = T_NAV_nAddWaypoint(&w, FALSE);
        ASSERT_LT(slot, MAX_WAYPOINTS);
        s_CurrentRoute.nCount = 1;
        s_CurrentRoute.anWaypoint[0] = slot;
        s_ptRoutePoint[0] = POINT{cursor.x - 600 * 32, cursor.y};
        s_ptRoutePoint[1] = cursor;
        s_nRoutePointUsed = 2;
        s_nRoutePointTarget = 1;
        setU32("INIP", 1);
    };

    const struct {
        const char* name;
        bool kit;  // the vector kit without charts completes with "No Chart" and is restored after
    } cases[] = {{"composed every refresh", false}, {"restored", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kit) U_CHART_GENERIC_vSetChartSourceZadavezor();
        T_CHART_vResetChartView();
        goTo(false);
        full();
        S32 right = 0, bottom = 0, h = 0;
        labelBox(&right, &bottom, &h);
        ASSERT_GT(right - 6, 30) << "the label's box";
        const std::vector<U16> plain = crop(right, bottom, h);
        EXPECT_NE(std::count(plain.begin(), plain.end(), COLOR_colEntry(35)), 0) << "the label's text";

        goTo(true);
        composed();
        full();
        if (c.kit) {
            EXPECT_FALSE(composed()) << "the saved picture";
        }
        bool line = false;
        for (S32 y = 238; y <= 242; y++) line = line || px(right + 20, y) == COLOR_colEntry(35);
        ASSERT_TRUE(line) << "the course line passes east of the label";
        EXPECT_EQ(crop(right, bottom, h), plain) << "label pixels";
        goTo(false);
    }
}

}  // namespace chart_view_test
