// The perspective chart: its geometry for a chart scale, the visible region's limits along grid lines
// (checked against the region's definition in real arithmetic), the sky band, the premium palettes
// and the highway view's reuse of its picture.

#include "charttask/t_chart_persp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "chartsource/u_chart_cache.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_highway.h"
#include "charttask/t_chart_image.h"
#include "charttask/t_chart_slots.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "fixtures/test_util.h"
#include "fixtures/vector_charts.h"
#include "fixtures/vkit_plot_db.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "menu/t_info.h"
#include "nav/nav_unit.h"
#include "nav/t_nav.h"
#include "runtime/h_database.h"
#include "vectorkit/pl_defs.h"
#include "vectorkit/pl_priv.h"

// TearDown below frees the page alone, while the tests leave colour table entries, loaded charts
// and database keys changed. A test that followed another in the same process could start from
// that state.
TESSIX_PROCESS_PER_TEST(ChartPerspective);

namespace chart_perspective_test {

// Mercator metres of 45 degrees north and 10 degrees east on the WGS84 ellipsoid: 10 * pi / 180 *
// 6378137 = 1113194.9, rounded. The latitude includes the ellipsoid's correction; the spherical
// formula would give about 5621521.
constexpr S32 kLat45 = 5591295, kLon10 = 1113195;

class ChartPerspective : public navtest::NavUnit {
protected:
    // The saved highway picture and the chart view are reset so that a test draws from its own
    // inputs. The keys zeroed here include "SDBO", which the data-box test turns on later; with it
    // at 0 the full view starts at x = 0 and is centred at 400. Keys outside the list, such as
    // "SNBS" or "SCSN", have to be set by the test that depends on them.
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        m_page = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
        T_NAV_vRegisterNavBitmaps();
        T_CHART_vResetChartView();
        T_CHART_vResetHighwayView();
        for (const char* k : {"SDBO", "ICAC", "SCON", "SCOT", "SCMB", "SPAL", "SNUP"})
            H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), 0, P_NORMAL);
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), SKYVIEW_VIEW_PRIORITY, P_NORMAL);
    }
    void TearDown() override { G_BUFFERS_vFreeBitmap(m_page); }
    U16 px(S32 x, S32 y) const { return *G_PIXEL_pu16Logical(m_page, x, y); }
    // Heading as a rotation context. The tests read its integer cosine and sine, so the expected
    // geometry starts from the same rounded rotation as the code under test and only the limits'
    // own arithmetic is compared.
    static GP_ROTCONTEXT turned(double degrees) {
        GP_ROTCONTEXT rc;
        gr_ResetRotationContext(&rc);
        gr_SetRotationAngle(&rc, degrees);
        return rc;
    }
    BITMAP* m_page = nullptr;
};

TEST_F(ChartPerspective, ParametersOfAScale) {
    NAV_VIEW_INFO v{};
    v.nChartScale = 16;
    // Besides filling the view, the call publishes its results in the database, "IBPM" for the
    // scale and "IBCR" for the right edge, which is why both places are checked. The scale is (859
    // - 0) / 60 = 14.3, cut to 14 and held as a multiple of 65536.
    T_CHART_vCalculateHighwayParameters(&v, 0, 799, SKYVIEW_VIEW_PRIORITY);
    EXPECT_EQ(v.nEyeOffsetMM, 1024);
    EXPECT_EQ(v.nPixelsPerMMM, 14 * 65536);
    EXPECT_EQ(v.CenterOffset.x, 400);
    EXPECT_EQ(v.CenterOffset.y, 551);
    S32 published = 0;
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCC("IBPM"), &published));
    EXPECT_EQ(published, 14 * 65536);
    // A pane of a split view is centred in itself.
    T_CHART_vCalculateHighwayParameters(&v, 400, 799, CHART_PLUS_SKYVIEW_VIEW_PRIORITY);
    // 400 + (799 - 400) / 2 = 400 + 199, the half cut to a whole pixel.
    EXPECT_EQ(v.CenterOffset.x, 599);
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCC("IBCR"), &published));
    EXPECT_EQ(published, 799);
    // A chart scale without a value gives 0, not the value of the nearest scale: 5 is tried on the
    // low side here and 33 on the high side below.
    EXPECT_EQ(T_CHART_nCalculateHighwayEyeOffsetMM(5), 0);
    EXPECT_EQ(T_CHART_nCalculateHighwayPixelsPerMMM(33), 0);
}

// With the data-box column on the chart area starts at x = 160: a pane starting left of it is
// centred as if it started there, the full sky view at 496, and the scale takes (859 - 160) / 60.
TEST_F(ChartPerspective, ParametersBesideTheDataBoxColumn) {
    // The column needs more than the switch: "SIS1" names the field "BDEP", which in turn names
    // "IDEP". The assertion on the x origin stops the test if the column did not come up, since
    // each expected number below is built on 160.
    H_DATABASE_bUpdateValueU32(FCC("SDBO"), DATA_BOXES_ON, P_NORMAL);
    H_DATABASE_bUpdateEverythingU32(FCC("SIS1"), FCC("BDEP"), P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("BDEP"), FCC("IDEP"), P_NORMAL, D_FCID, nullptr, DB_NO_TIMEOUT);
    ASSERT_EQ(T_INFO_u32XOrigin(), 160u);
    struct Case {
        S32 left, right;
        LAYER_ID view;
        S32 x;
    };
    // The centres come to 479, 279, 599 and 496. The first and last cases have the same edges and
    // differ in the view alone, which shows that 496 belongs to the full sky view and is not the
    // midpoint of its edges.
    const Case cases[] = {
        {100, 799, CHART_PLUS_SKYVIEW_VIEW_PRIORITY, 160 + (799 - 160) / 2},
        {0, 399, CHART_PLUS_SKYVIEW_VIEW_PRIORITY, 160 + (399 - 160) / 2},
        {400, 799, CHART_PLUS_SKYVIEW_VIEW_PRIORITY, 400 + (799 - 400) / 2},
        {100, 799, SKYVIEW_VIEW_PRIORITY, 496},
    };
    for (const Case& c : cases) {
        NAV_VIEW_INFO v{};
        v.nChartScale = 16;
        T_CHART_vCalculateHighwayParameters(&v, c.left, c.right, c.view);
        EXPECT_EQ(v.CenterOffset.x, c.x) << c.left << " " << c.right;
        EXPECT_EQ(v.CenterOffset.y, 455);
        // (859 - 160) / 60 = 11.65, cut to 11. It is the same for the narrow panes, so the scale
        // follows the chart area's origin and not the width of the pane. The eye offset stays at
        // the 1024 it has without the column.
        EXPECT_EQ(v.nPixelsPerMMM, 11 * 65536);
        EXPECT_EQ(v.nEyeOffsetMM, 1024);
    }
}

TEST_F(ChartPerspective, LimitsAtHeadingNorth) {
    const GP_ROTCONTEXT rc = turned(0);
    const S32 e = 1024;
    S32 lo = 0, hi = 0;
    // LimitsX takes a fixed y and returns the range of x; LimitsY does the reverse. At y = 0 and
    // heading north the two slanted edges 2x - y <= e and 2x + y >= -e leave x between -512 and
    // 512.
    ASSERT_TRUE(T_CHART_bPerspectiveLimitsX(0, &lo, &hi, &rc, e));
    EXPECT_EQ(lo, -e / 2);
    EXPECT_EQ(hi, e / 2);
    ASSERT_TRUE(T_CHART_bPerspectiveLimitsY(0, &lo, &hi, &rc, e));
    EXPECT_EQ(lo, -e / 2) << "the near line";
    EXPECT_EQ(hi, 4 * e) << "the horizon";
    EXPECT_FALSE(T_CHART_bPerspectiveLimitsX(4 * e + 1, &lo, &hi, &rc, e)) << "beyond the horizon";
    // The slanted edges meet at (0, -e), so on this line they leave a single point at most, and
    // the near line at -e / 2 already excludes it.
    EXPECT_FALSE(T_CHART_bPerspectiveLimitsX(-e, &lo, &hi, &rc, e)) << "behind the eye";
    // Here the slanted edges alone would still leave x from -e / 8 to e / 8, so this is the case
    // that shows the near line being applied: 2 * -768 = -1536 is below -1024.
    EXPECT_FALSE(T_CHART_bPerspectiveLimitsX(-3 * e / 4, &lo, &hi, &rc, e)) << "behind the near line";
}

// The limits against the region's four conditions evaluated in real arithmetic.
TEST_F(ChartPerspective, LimitsMatchTheRegionAtAnyHeading) {
    // A fixed seed repeats the same sequence on each run, so the case number in a failure message
    // can be found again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> heading(0, 360);
    const S32 e = 4096;
    // The lines reach to 5 e while the region ends at 4 e, so that some of them miss it and the
    // empty result is tried too.
    std::uniform_int_distribution<S32> line(-5 * e, 5 * e);
    for (int i = 0; i < 300; i++) {
        const GP_ROTCONTEXT rc = turned(heading(rng));
        // Both are scaled by 1024, hence the division in the region test below.
        const double c = rc.IntCosAngle, s = rc.IntSinAngle;
        // The region itself: two slanted edges and the near line in coordinates turned by the
        // heading, and the horizon circle. The circle uses x and y unturned, because a rotation
        // keeps distances and the rounded sine and cosine would change them slightly.
        auto inside = [&](double x, double y) {
            const double xr = (x * c - y * s) / 1024, yr = (x * s + y * c) / 1024;
            return 2 * xr - yr <= e && 2 * xr + yr >= -e && 2 * yr >= -e && x * x + y * y <= 16.0 * e * e;
        };
        const S32 v = line(rng);
        S32 lo = 0, hi = 0;
        for (bool alongX : {true, false}) {
            const BOOLEAN any = alongX ? T_CHART_bPerspectiveLimitsX(v, &lo, &hi, &rc, e)
                                       : T_CHART_bPerspectiveLimitsY(v, &lo, &hi, &rc, e);
            auto at = [&](double t) { return alongX ? inside(t, v) : inside(v, t); };
            if (!any) {
                // An empty result is checked by walking the line in steps of 8 across the whole
                // range and finding no point inside. A sliver narrower than 8 can fall between two
                // steps.
                for (double t = -5.0 * e; t <= 5.0 * e; t += 8)
                    ASSERT_FALSE(at(t)) << i << " " << v << " " << t;
                continue;
            }
            // The region is convex, so points near both ends and one in the middle stand for the
            // whole interval. The margin of 2 allows for the rounding of the limits; in an
            // interval of 8 or less lo + 2 and hi - 2 could come close or cross.
            if (hi - lo > 8) {
                EXPECT_TRUE(at(lo + 2) && at(hi - 2) && at((lo + hi) / 2.0)) << i << " " << v;
            }
            // Two units outside either limit must be outside the region. Together with the check
            // above this pins each limit to within 2 units, so limits that are too narrow fail as
            // well as limits that are too wide.
            EXPECT_FALSE(at(lo - 2)) << i << " " << v;
            EXPECT_FALSE(at(hi + 2)) << i << " " << v;
        }
    }
}

// numpy intersects the four conditions of the region in floating point, each solved for the free
// coordinate from its own definition: the limits agree within one Mercator metre, and an empty
// interval is empty here too.
TEST_F(ChartPerspective, LimitsAgreeWithNumpy) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> heading(0, 360);
    std::string cases;
    struct Ours {
        bool any;
        S32 lo, hi;
    };
    std::vector<Ours> ours;
    // The sizes run from 64, where a rounding of one unit weighs most, to 1 << 20, where 16 * e *
    // e is 2^44 and does not fit in 32 bits. That makes 4 * 150 * 2 = 1200 cases.
    for (S32 e : {64, 1024, 4096, 1 << 20})
        for (int i = 0; i < 150; i++) {
            // The first eight headings are the multiples of 45 degrees, where an edge can run
            // parallel to the line and its coefficient becomes 0. At heading 0 and fixed y, for
            // example, the near line does not depend on x at all.
            const GP_ROTCONTEXT rc = turned(i < 8 ? 45.0 * i : heading(rng));
            std::uniform_int_distribution<S32> line(-5 * e, 5 * e);
            // Each tenth line passes through the boat itself, a value the random draw would seldom
            // give.
            const S32 v = i % 10 == 0 ? 0 : line(rng);
            for (int alongX = 0; alongX < 2; alongX++) {
                Ours o{};
                o.any = (alongX ? T_CHART_bPerspectiveLimitsX(v, &o.lo, &o.hi, &rc, e)
                                : T_CHART_bPerspectiveLimitsY(v, &o.lo, &o.hi, &rc, e)) != FALSE;
                ours.push_back(o);
                char text[96];
                // The column order must match the script's unpacking: cosine, sine, eye offset,
                // line, axis. The integer sine and cosine are sent rather than the heading, so
                // that numpy does not round the rotation differently.
                snprintf(text, sizeof text, "%d %d %d %d %d\n", (int)rc.IntCosAngle, (int)rc.IntSinAngle, e,
                         v, alongX);
                cases += text;
            }
        }
    // Each condition is k t + m >= 0 in the free coordinate t: a bound t >= -m/k or t <= -m/k.
    const char* script =
        "import sys, numpy as np\n"
        "c = np.loadtxt(sys.stdin, ndmin=2)\n"
        "C, S, E, v, ax = (c[:, i] for i in range(5))\n"
        "def turn(x, y):\n"
        "    return (x * C - y * S) / 1024, (x * S + y * C) / 1024\n"
        "def coef(f):\n"
        "    m = f(np.where(ax == 1, 0.0, v), np.where(ax == 1, v, 0.0))\n"
        "    k = f(np.where(ax == 1, 1.0, v), np.where(ax == 1, v, 1.0)) - m\n"
        "    return k, m\n"
        "r = np.sqrt(np.maximum(16 * E * E - v * v, 0))\n"
        "lo, hi = -r, r.copy()\n"
        "hi[16 * E * E - v * v < 0] = -1\n"
        "for f in (lambda x, y: E - (2 * turn(x, y)[0] - turn(x, y)[1]),\n"
        "          lambda x, y: 2 * turn(x, y)[0] + turn(x, y)[1] + E,\n"
        "          lambda x, y: 2 * turn(x, y)[1] + E):\n"
        "    k, m = coef(f)\n"
        "    with np.errstate(divide='ignore', invalid='ignore'):\n"
        "        b = -m / k\n"
        "    lo = np.where(k > 0, np.maximum(lo, b), lo)\n"
        "    hi = np.where(k < 0, np.minimum(hi, b), hi)\n"
        "    hi = np.where((k == 0) & (m < 0), lo - 1, hi)\n"
        "np.savetxt(sys.stdout, np.column_stack([lo, hi]), fmt='%.3f')\n";
    std::string out;
    // The script reads the cases from its standard input and writes one pair of limits per case in
    // the same order. On a failure the captured output is shown.
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", "-c", script}, cases, &out), 0) << out;
    std::istringstream in(out), lines(cases);
    // Three sequences advance together: our results, numpy's pairs and the case texts. The text is
    // read on each pass, even when nothing is compared, so that a failure message names the right
    // case.
    for (const Ours& o : ours) {
        double lo = 0, hi = 0;
        std::string line;
        ASSERT_TRUE(in >> lo >> hi);
        std::getline(lines, line);
        // An interval from 0 to 2 wide is left undecided, since rounding may turn it into an empty
        // one. A wider one must be found, and one whose upper limit lies below its lower limit
        // must be reported as empty.
        if (hi - lo > 2) {
            ASSERT_TRUE(o.any) << line;
            EXPECT_NEAR(o.lo, lo, 1.0) << line;
            EXPECT_NEAR(o.hi, hi, 1.0) << line;
        } else if (hi < lo) {
            EXPECT_FALSE(o.any) << line;
        }
    }
}

// The page is cleared to 0 first, so a pixel still at 0 was not touched by the band. The band
// begins at row 375, has an opening around the centre that differs from row to row, and closes at
// 385.
TEST_F(ChartPerspective, SkyBandSteps) {
    G_BMP_vSet(m_page, 0);
    NAV_VIEW_INFO v{};
    v.CenterOffset = {400, 551};
    T_CHART_vDrawHighwaySky(&v, m_page);
    const COLOR sky = 0x3B51;
    EXPECT_EQ(px(0, 375), sky);
    EXPECT_EQ(px(400 - 328, 375), sky);
    // The opening of this row runs from 73 to 726, 654 pixels: 327 to the left of the centre, and
    // 326 to the right plus the centre itself. The edges are tested on both sides because they are
    // not mirror images to the pixel.
    EXPECT_EQ(px(400 - 327, 375), 0) << "the opening of row 375";
    EXPECT_EQ(px(400 + 327, 375), sky);
    EXPECT_EQ(px(400 + 326, 375), 0);
    EXPECT_EQ(px(400 - 172, 383), sky) << "the ninth step is wider than the eighth";
    EXPECT_EQ(px(400 - 171, 383), 0);
    EXPECT_EQ(px(400, 385), sky) << "solid from 385";
    EXPECT_EQ(px(799, 479), sky);
    EXPECT_EQ(px(400, 374), 0);
}

// Entry 179 serves as the probe. The key "SPAL" has to be written before the call, and the same
// argument 0 gives 0xDEBA under palette 2 but 0x0000 under palette 3, so both the key and the
// argument select the colour.
TEST_F(ChartPerspective, PremiumPalettes) {
    COLOR c = 1;
    H_DATABASE_bUpdateValueU32(FCC("SPAL"), 2, P_NORMAL);
    T_CHART_vSetPremiumHighwayViewCustomColor(0);
    COLOR_vFetchColorTableSection(179, 1, &c);
    EXPECT_EQ(c, 0xDEBA);
    T_CHART_vSetPremiumHighwayViewCustomColor(3);
    COLOR_vFetchColorTableSection(179, 1, &c);
    EXPECT_EQ(c, 0xFFFF);
    H_DATABASE_bUpdateValueU32(FCC("SPAL"), 3, P_NORMAL);
    T_CHART_vSetPremiumHighwayViewCustomColor(0);
    COLOR_vFetchColorTableSection(179, 1, &c);
    EXPECT_EQ(c, 0x0000);
    T_CHART_vSetPremiumHighwayViewCustomColor(4);
    COLOR_vFetchColorTableSection(179, 1, &c);
    EXPECT_EQ(c, 0xC5F7);
}

TEST_F(ChartPerspective, HighwayViewReusesItsPictureWhileTheBoatRests) {
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), kLat45, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), kLon10, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 30, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SNBS"), 7, P_NORMAL);  // below the charts' scales: the grid alone
    WINDOW_SPECIFICATION w{};
    w.currentLayer = SKYVIEW_VIEW_PRIORITY;
    w.drawWindow = {0, 479, 799, 0};
    const COLOR first = 0x1111, second = 0x2222;
    // Entry 96 colours the ground, so changing it between two draws marks them: a pixel with the
    // old colour comes from the saved picture, one with the new colour was drawn again. The colour
    // table is not among the things that make the view draw afresh.
    COLOR_vSetColorTableSection(96, 1, &first);
    T_CHART_vDrawHighwayView(m_page, &w);
    EXPECT_EQ(px(3, 3), first);
    COLOR_vSetColorTableSection(96, 1, &second);
    T_CHART_vDrawHighwayView(m_page, &w);
    EXPECT_EQ(px(3, 3), first) << "the saved picture, not a new one";
    // One degree is enough to give up the saved picture.
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 31, P_NORMAL);
    T_CHART_vDrawHighwayView(m_page, &w);
    EXPECT_EQ(px(3, 3), second) << "a new heading draws afresh";
    // Without a receiver and any place known: the plain colour 100.
    for (const char* k : {"IPFI", "ILAT", "ILON", "SLAT", "SLON", "SNLT", "SNLN"})
        H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]));
    // With the live, last and default places all deleted there is nothing left to centre the view
    // on, and the picture saved by the earlier draws is not shown in its stead.
    T_CHART_vDrawHighwayView(m_page, &w);
    EXPECT_EQ(px(400, 400), COLOR_colEntry(100));
}

// With a vector chart loaded: land, grid, shore line and (with "SCSN") the navaids over the ground,
// the grid alone for an expedited refresh.
TEST_F(ChartPerspective, HighwayViewDrawsTheChartsLandShoreAndNavaids) {
    using namespace tessix_test::vkit;
    // The test chart is 1000 km square over 1024 chart pixels; the boat in its middle, heading north.
    // Land ahead on the left, a shore line ahead on the right, a buoy between them, all nearer than
    // the sky band hides.
    const S32 mid = 500000;
    // Kilometres to chart pixels: 1024 pixels over 1000 km, so px(60) = 61. The lambda hides the
    // fixture's px, which is why the pixel reads further down say this->px.
    auto px = [](double km) { return (int)std::lround(km * 1.024); };
    const int c = px(500);
    // Around the middle pixel 512 the land covers x 451 to 507 and y 553 to 614, and its first
    // point is repeated to close the outline. The shore line lies to the right at y 594 and the
    // buoy at (532, 573), so each can be told apart by its place or colour.
    const std::vector<Lay> layers = {
        {62,
         {{29,
           {},
           {{{c - px(60), c + px(40)},
             {c - px(5), c + px(40)},
             {c - px(5), c + px(100)},
             {c - px(60), c + px(100)},
             {c - px(60), c + px(40)}}}}}},
        {61, {{29, {}, {{{c + px(5), c + px(80)}, {c + px(60), c + px(80)}}}}}},
        {88, {{OBJ_BOYLAT, {attList(ATT_COLOUR, {3}), attEnum(ATT_BOYSHP, 1)}, {}, c + px(20), c + px(60)}}}};
    std::vector<U8> bytes = plotChart(layers);
    bytes.insert(bytes.end(), {0x80, 0x80, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    // The file has to be on the card before the cache is set up and the charts are loaded. Source
    // and selection are chosen before the reload as well.
    ASSERT_TRUE(tessix_test::writeCardChart(getenv("TESSIX_ROOT"), 0, "EU001.ZV1", bytes));
    U_CHART_CACHE_vInit();
    plt_InstallPatternsAndBitmaps();
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    T_CHART_vSetTresset(CHART_SELECT_AUTO);
    T_CHART_vInitChartImages();
    // Loading runs as the chart task, as does the drawing further down.
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    ASSERT_TRUE(T_CHART_bChartsAreLoaded());

    // The ground a table colour, land, built-up areas and shore raster colours 26, 25 and 27.
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    // Four different marker values let each pixel be traced to what drew it. The array goes to
    // entries 25, 26 and 27 in that order, so raster[1] is land.
    const COLOR ground = 0x1111, raster[3] = {0x2525, 0x2626, 0x2727};
    const COLOR built = raster[0], land = raster[1], shore = raster[2];
    COLOR_vSetColorTableSection(96, 1, &ground);
    COLOR_vSetColorTableSection(COLOR_RASTER_PALETTE_INDEX + 25, 3, raster);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), mid, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), mid, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("SNBS"), 22, P_NORMAL);
    struct Case {
        const char* name;
        BOOLEAN bExpedited;
        U32 navaids;
        bool chart;
    };
    const Case cases[] = {
        {"chart with navaids", FALSE, 1, true},
        {"chart without navaids", FALSE, 0, true},
        {"expedited: the grid alone", TRUE, 1, false},
    };
    // Indexed by the case's navaids setting, 0 or 1.
    int symbolPixels[2] = {0, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The boat does not move between the cases, so without the reset a case could be answered
        // with the picture of the one before.
        T_CHART_vResetHighwayView();
        H_DATABASE_bUpdateValueU32(FCC("SCSN"), k.navaids, P_NORMAL);
        G_BMP_vSet(m_page, 0);
        WINDOW_SPECIFICATION w{};
        w.currentLayer = SKYVIEW_VIEW_PRIORITY;
        w.drawWindow = {0, 479, 799, 0};
        w.bExpedited = k.bExpedited;
        tessix_test::vRunAsTask(CHARTTASK, [&] { T_CHART_vDrawHighwayView(m_page, &w); });
        int counts[4] = {0, 0, 0, 0};
        // Rows from 375 up belong to the sky band and are left out of the counts.
        for (S32 y = 0; y < 375; y++)
            for (S32 x = 0; x < 800; x++) {
                const U16 p = this->px(x, y);
                counts[0] += p == ground;
                counts[1] += p == land;
                counts[2] += p == shore && x > 400;  // the shore line right, the land's outline left
                // This counts whatever has none of the four marker colours, the grid and the boat
                // included, so the number means little alone. The test relies on the difference
                // between the two chart cases.
                counts[3] += p != ground && p != land && p != shore && p != built;
            }
        EXPECT_GT(counts[0], 1000);
        // The comparison works both ways: with the chart more than 500 land pixels are required,
        // without it at most 500 are allowed.
        EXPECT_EQ(counts[1] > 500, k.chart) << counts[1];
        EXPECT_EQ(counts[2] > 20, k.chart) << counts[2];
        // The expedited case also has navaids set to 1; without this condition its count would
        // replace that of the first case.
        if (k.chart) symbolPixels[k.navaids] = counts[3];
    }
    EXPECT_GT(symbolPixels[1], symbolPixels[0]) << "the buoy's symbol";
}

// Without a receiver (no fix indicator) the view shows the chart where the boat was last known to be,
// else at the unit's default place, looking north: the picture a fix there heading north gives,
// without the boat. A key further down the order holds a place off the chart, so taking the wrong
// key shows no land.
TEST_F(ChartPerspective, WithoutAReceiverTheViewShowsTheChartAtTheLastKnownPlace) {
    using namespace tessix_test::vkit;
    // The chart spans 1000 km and the boat's place is its middle, so 5000 km lies far off it and
    // shows no land.
    const S32 mid = 500000, away = 5000000;
    auto px = [](double km) { return (int)std::lround(km * 1.024); };
    const int c = px(500);
    const std::vector<Lay> layers = {{62,
                                      {{29,
                                        {},
                                        {{{c - px(60), c + px(40)},
                                          {c - px(5), c + px(40)},
                                          {c - px(5), c + px(100)},
                                          {c - px(60), c + px(100)},
                                          {c - px(60), c + px(40)}}}}}}};
    std::vector<U8> bytes = plotChart(layers);
    bytes.insert(bytes.end(), {0x80, 0x80, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(tessix_test::writeCardChart(getenv("TESSIX_ROOT"), 0, "EU001.ZV1", bytes));
    U_CHART_CACHE_vInit();
    plt_InstallPatternsAndBitmaps();
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    T_CHART_vSetTresset(CHART_SELECT_AUTO);
    T_CHART_vInitChartImages();
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    ASSERT_TRUE(T_CHART_bChartsAreLoaded());
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    const COLOR ground = 0x1111, land = 0x2626;
    COLOR_vSetColorTableSection(96, 1, &ground);
    COLOR_vSetColorTableSection(COLOR_RASTER_PALETTE_INDEX + 26, 1, &land);
    H_DATABASE_bUpdateValueS32(FCC("SNBS"), 22, P_NORMAL);
    WINDOW_SPECIFICATION w{};
    w.currentLayer = SKYVIEW_VIEW_PRIORITY;
    w.drawWindow = {0, 479, 799, 0};
    // Each picture starts from a reset view and a cleared page, so nothing left from the previous
    // case can count as a match. The pixels are returned row by row, which lets two pictures be
    // compared index by index.
    auto picture = [&] {
        T_CHART_vResetHighwayView();
        G_BMP_vSet(m_page, 0);
        tessix_test::vRunAsTask(CHARTTASK, [&] { T_CHART_vDrawHighwayView(m_page, &w); });
        std::vector<U16> p;
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++) p.push_back(this->px(x, y));
        return p;
    };
    // One value serves for both coordinates because the places used here lie on the diagonal of
    // the chart.
    auto setPlace = [](const char* latKey, const char* lonKey, S32 at) {
        H_DATABASE_bUpdateEverythingS32(MAKE_FOURCHARID(latKey[0], latKey[1], latKey[2], latKey[3]), at,
                                        P_NORMAL, D_POSITION_LAT_MM, nullptr, DB_NO_TIMEOUT);
        H_DATABASE_bUpdateEverythingS32(MAKE_FOURCHARID(lonKey[0], lonKey[1], lonKey[2], lonKey[3]), at,
                                        P_NORMAL, D_POSITION_LON_MM, nullptr, DB_NO_TIMEOUT);
    };
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    setPlace("ILAT", "ILON", mid);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDC"), 0, P_NORMAL);
    // The reference for the cases below: a fix in the middle of the chart with heading north, boat
    // included.
    const std::vector<U16> withFix = picture();
    struct Case {
        const char* name;
        std::vector<const char*> known;  // the keys holding the place, in pairs; the next pair: away
    };
    // The order of the keys is live, last, default. In the first case the live place is the
    // chart's middle and the last one is away; a view that took "SLAT" before "ILAT" would show no
    // land and fail.
    const Case cases[] = {
        {"the live position", {"ILAT", "ILON", "SLAT", "SLON"}},
        {"the last position", {"SLAT", "SLON", "SNLT", "SNLN"}},
        {"the default place", {"SNLT", "SNLN"}},
        {"no place known", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // This also removes the fix and heading of the reference picture, and the places of the
        // case before, so that a case knows only its own keys.
        for (const char* key : {"IPFI", "ILAT", "ILON", "IHDG", "SLAT", "SLON", "SNLT", "SNLN"})
            H_DATABASE_vDeleteEntry(MAKE_FOURCHARID(key[0], key[1], key[2], key[3]));
        // A heading from the heading sensor does not turn a view of a place the boat is not known at.
        H_DATABASE_bUpdateValueFloat(FCC("IHDC"), 90, P_NORMAL);
        // The first pair gets the middle of the chart, the next one the place off it. Writing i +
        // 1 < size() keeps the empty list correct, where size() - 1 would wrap around in unsigned
        // arithmetic.
        for (size_t i = 0; i + 1 < k.known.size(); i += 2)
            setPlace(k.known[i], k.known[i + 1], i ? away : mid);
        const std::vector<U16> p = picture();
        int same = 0, lands = 0, plain = 0;
        for (size_t i = 0; i < p.size(); i++) {
            same += p[i] == withFix[i];
            lands += p[i] == land;
            plain += p[i] == COLOR_colEntry(100);
        }
        if (k.known.empty()) {
            // Without a place the whole page has the plain colour, the rows of the sky band
            // included.
            EXPECT_EQ(plain, 800 * 480);
            continue;
        }
        EXPECT_GT(lands, 500) << "the land ahead";
        // At least 99 percent must agree, 380160 of 384000 pixels. This leaves up to 3840 for the
        // boat symbol, while a view turned to the sensor's 90 degrees would move the land.
        EXPECT_GE(same * 1000, (int)p.size() * 990) << same;
        // At least one pixel has to differ, since a picture identical to the reference would still
        // contain the boat.
        EXPECT_LT(same, (int)p.size()) << "where the fix drew the boat, the chart";
    }
    H_DATABASE_vDeleteEntry(FCC("IHDC"));
}

// The how-to's chart (tools/vkit_gen --areas) with the boat in the bay north of its land, heading
// east: the land beside the course shows at the sky view's first scales. A picture drawn before the
// charts were loaded, or by an expedited refresh (the grid alone), is not kept once the chart can be
// drawn, though the boat rests.
TEST_F(ChartPerspective, HighwayViewShowsTheLandOfTheAreasChart) {
    tessix_test::TempDir dir;
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3", std::string(TESSIX_SOURCE_DIR) + "/tools/vkit_gen",
                                       "--areas", dir.file("EU001.ZV1")},
                                      "", &out),
              0)
        << out;
    ASSERT_TRUE(tessix_test::writeCardChart(getenv("TESSIX_ROOT"), 0, "EU001.ZV1",
                                            tessix_test::readBytes(dir.file("EU001.ZV1"))));
    U_CHART_CACHE_vInit();
    plt_InstallPatternsAndBitmaps();
    H_DATABASE_bUpdateEverythingBoolean(FCC("CSD0"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    T_CHART_vSetTresset(CHART_SELECT_AUTO);
    T_CHART_vInitChartImages();
    // The charts are deliberately not loaded yet at this point: the first draw further down has to
    // happen without them.
    gr_SetColorPalette(gCOLOR_pcolColorTable + COLOR_RASTER_PALETTE_INDEX);
    const COLOR ground = 0x1111, land = 0x2626;
    COLOR_vSetColorTableSection(96, 1, &ground);
    COLOR_vSetColorTableSection(COLOR_RASTER_PALETTE_INDEX + 26, 1, &land);
    POSITION boat = {60.05, 24.73};
    POINT mm{};
    // The conversion gives metres with y for the latitude and x for the longitude, so y goes to
    // "ILAT" and x to "ILON".
    ASSERT_EQ(nv_DegrToMeter(&boat, &mm), NV_SUCCESS);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), mm.y, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), mm.x, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 90, P_NORMAL);
    // Land pixels right of the course (the land lies south of the boat).
    auto landRight = [&](S32 scale, BOOLEAN bExpedited) {
        // The helper does not reset the view, unlike the ones in the tests above. Whether a saved
        // picture is kept or given up between calls is what the test is about, so a reset is made
        // only where a step needs one.
        H_DATABASE_bUpdateValueS32(FCC("SNBS"), scale, P_NORMAL);
        G_BMP_vSet(m_page, 0);
        WINDOW_SPECIFICATION w{};
        w.currentLayer = SKYVIEW_VIEW_PRIORITY;
        w.drawWindow = {0, 479, 799, 0};
        w.bExpedited = bExpedited;
        tessix_test::vRunAsTask(CHARTTASK, [&] { T_CHART_vDrawHighwayView(m_page, &w); });
        int n = 0;
        for (S32 y = 0; y < 375; y++)
            for (S32 x = 400; x < 800; x++) n += px(x, y) == land;
        return n;
    };
    EXPECT_EQ(landRight(18, FALSE), 0) << "no charts yet";
    tessix_test::vRunAsTask(CHARTTASK, [] { T_CHART_vReloadCharts(0); });
    ASSERT_TRUE(T_CHART_bChartsAreLoaded());
    // Position, heading and scale are those of the call before and only the charts are new, so
    // land here proves that the picture without them was not reused.
    EXPECT_GT(landRight(18, FALSE), 500) << "the charts loaded";
    // Drops the picture with land that was just drawn, so that the expedited refresh has to make
    // its own.
    T_CHART_vResetHighwayView();
    EXPECT_EQ(landRight(18, TRUE), 0) << "expedited";
    EXPECT_EQ(landRight(18, TRUE), 0) << "another expedited refresh";
    // No reset comes before this call: the grid picture of the two expedited refreshes has to give
    // way by itself.
    EXPECT_GT(landRight(18, FALSE), 500) << "the next refresh";
    for (S32 scale : {17, 16}) EXPECT_GT(landRight(scale, FALSE), 500) << scale;
}

}  // namespace chart_perspective_test
