// The navigation overlays drawn over an empty 800 x 480 chart image: where symbols, lines and
// labels land in pixels, which layer ends on top, and that odd geometry draws safely. A scene that
// fails is written as a PNG into the test's temporary folder and read back to show it is whole.

#include "nav/t_nav_overlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/gp_navig.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_png.h"
#include "graphics/g_truetype.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav_unit.h"
#include "navstore/t_nav_group_data.h"
#include "overlay_thumbnail.h"
#include "runtime/l_mutex.h"
#include "sensors/t_nmea_ais.h"

namespace {

TESSIX_PROCESS_PER_TEST(Overlay);

// Stands for "nothing drawn": blank() looks for it, and px() returns it outside the image. A
// colour that a test expects from an overlay must therefore differ from it.
constexpr COLOR kBg = 0x3A9C;
constexpr S32 kCx = 400, kCy = 240;
// 45 degrees north and 10 degrees east in Mercator metres, the usual view centre.
constexpr S32 kLat45 = 5591295, kLon10 = 1113195;

// Pixels per 2^20 Mercator metres at a zoom level, as the chart view sets them.
S32 ppmOf(S32 zoom) {
    // Each zoom step halves the scale. At 16 the result is 65536, which is 1/16 pixel per metre,
    // so one pixel covers 16 m; at 12 it is one pixel per metre. Only 2 to 32 give a positive
    // result in 32 bits.
    return (S32)(1u << (32 - zoom));
}

// Draws into its own 800 x 480 image and checks single pixels. Coordinates in the tests have y
// pointing up, as north does on the chart. A typical test adds objects with waypoint() or the
// store's functions, positions them with mmAt(), calls draw() and then probes with px(), near() or
// blank().
class Overlay : public navtest::NavUnit {
protected:
    void SetUp() override {
        // The base fixture comes first; the rest writes to the database and to the navigation
        // globals.
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
        m_bmp = G_BUFFERS_pCreateBitmap(800, 480, nullptr, nullptr);
        T_NAV_vRegisterNavBitmaps();
        clear();
        // All optional overlays are off to begin with, so each test shows only what it turns on
        // itself and blank() can be applied to the whole image.
        for (FOURCHARID k : {FCC("SNWD"), FCC("SNWP"), FCC("SAIS"), FCC("SNUP"), FCC("ICAC"), FCC("SCCP"),
                             FCC("SPAL"), FCC("SLBL")})
            H_DATABASE_bUpdateValueU32(k, 0, P_NORMAL);
        // NAV_NO_INDEX means no waypoint is chosen; 0 would be a valid slot.
        for (FOURCHARID k : {FCC("ICWP"), FCC("ITWP"), FCC("IGWP")})
            H_DATABASE_bUpdateValueU32(k, NAV_NO_INDEX, P_NORMAL);
        setU32("INIP", 0);
        setS32("CVEW", CHART_VIEW_PRIORITY);
        // -1 stands for no travelled route, as 0 is a real route index.
        setS32("CCRT", -1);
        H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 0.0f, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("ISPD"), 0.0f, P_NORMAL);
        // Needs m_bmp, so it follows the creation of the image.
        view(POINT{kLon10, kLat45}, 16);
        // The route, man-overboard and AIS data are globals of the navigation code, so they are
        // emptied here for each test.
        s_CurrentRoute = ROUTE{};
        s_nRoutePointUsed = s_nRoutePointTarget = 0;
        s_pCurrentRoute = nullptr;
        s_u16MOBWaypoint = NAV_NO_INDEX;
        s_aAisDB.NumOfTargets = 0;
    }
    void TearDown() override {
        // Before the image is freed, since it is what gets written.
        if (HasFailure()) keepPicture();
        G_BUFFERS_vFreeBitmap(m_bmp);
        // The preview pointer is a global set by the thumbnail test and must not reach the next
        // test.
        s_pSnapshotThumbnailPreview = nullptr;
    }
    static void setU32(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
    static void setS32(const char (&k)[5], S32 v) { H_DATABASE_bUpdateValueS32(FCC(k), v, P_NORMAL); }
    static void setF(const char (&k)[5], float v) { H_DATABASE_bUpdateValueFloat(FCC(k), v, P_NORMAL); }

    // Wipes only the picture. Waypoints, tracks and settings stay, so the next draw() shows them
    // again.
    void clear() {
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++) put(x, y, kBg);
    }
    // The first row in memory is the top of the image, so y = 0 is the last one, row 479. There is
    // no range check here; callers stay inside the image.
    void put(S32 x, S32 y, COLOR c) { reinterpret_cast<U16*>(m_bmp->pBuffer)[x + 800 * (479 - y)] = c; }
    // Outside the image the background colour is returned, so searches and crops may run over the
    // edge.
    COLOR px(S32 x, S32 y) const {
        if (x < 0 || y < 0 || x >= 800 || y >= 480) return kBg;
        return reinterpret_cast<const U16*>(m_bmp->pBuffer)[x + 800 * (479 - y)];
    }
    // Whether a pixel of colour c lies within r pixels of (x, y).
    bool near(S32 x, S32 y, S32 r, COLOR c) const {
        // Searches a square and not a disc: r = 2 means 5 x 5 pixels. It allows for rounding and
        // for the shape of an icon.
        for (S32 j = -r; j <= r; j++)
            for (S32 i = -r; i <= r; i++)
                if (px(x + i, y + j) == c) return true;
        return false;
    }
    // Both corners belong to the area.
    bool blank(S32 x0, S32 y0, S32 x1, S32 y1) const {
        for (S32 y = y0; y <= y1; y++)
            for (S32 x = x0; x <= x1; x++)
                if (px(x, y) != kBg) return false;
        return true;
    }
    // Pixels in row order from the lower left, so two crops of equal size can be compared
    // directly.
    std::vector<U16> crop(S32 x0, S32 y0, S32 w, S32 h) const {
        std::vector<U16> out;
        for (S32 y = y0; y < y0 + h; y++)
            for (S32 x = x0; x < x0 + w; x++) out.push_back(px(x, y));
        return out;
    }

    // Clears the whole view structure before filling it in. A test that wants its own boat
    // position, centre offset or scale has to set it after this call, or it is lost.
    void view(POINT centre, S32 zoom) {
        m_nvi = NAV_VIEW_INFO{};
        m_nvi.pBitmap = m_bmp;
        T_NAV_vBindContext(&m_nvi);
        // The boat goes 3000 pixels south of this point, 48000 m at zoom 16. The distance is
        // worked out in 64 bits and held at INT_MIN, because at coarse scales it could leave the
        // 32-bit range.
        m_nvi.ptCenterMM = centre;
        // The boat off the image unless a test puts it in.
        m_nvi.ptBoatMM =
            POINT{centre.x, (S32)std::max<S64>(INT_MIN, centre.y - (3000LL << 20) / ppmOf(zoom))};
        m_nvi.CenterOffset = POINT{kCx, kCy};
        m_nvi.nWindowWidth = 800;
        m_nvi.nWindowHeight = 480;
        m_nvi.nChartScale = zoom;
        m_nvi.nPixelsPerMMM = ppmOf(zoom);
        gr_ResetRotationContext(&m_nvi.RotContext);
    }
    void draw(BOOLEAN cursorWaypoint = TRUE, BOOLEAN left = FALSE) {
        T_NAV_vDrawChartOverlay(&m_nvi, cursorWaypoint, left);
    }

    // Mercator metres of a pixel offset from the centre.
    POINT mmAt(S32 dxPx, S32 dyPx) const {
        // The way back from pixels to metres: at zoom 16, 200 pixels are 3200 m, and a positive dy
        // goes north. The product is taken in 64 bits, since 2048 pixels times 2^20 no longer fits
        // in 32. The scale must not be 0.
        return POINT{(S32)(m_nvi.ptCenterMM.x + (S64)dxPx * (1 << 20) / m_nvi.nPixelsPerMMM),
                     (S32)(m_nvi.ptCenterMM.y + (S64)dyPx * (1 << 20) / m_nvi.nPixelsPerMMM)};
    }
    static U16 waypoint(POINT pt, const char* name = "WP", U8 icon = 0) {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.u8Icon = icon;
        w.pt = pt;
        // The name field needs no end mark: a name as long as the field fills it completely, a
        // shorter one leaves zeros behind it.
        memcpy(w.sName, name, strnlen(name, sizeof w.sName));
        const U16 slot = T_NAV_nAddWaypoint(&w, FALSE);
        // No neighbour limits it unless a test says so.
        if (slot < MAX_WAYPOINTS) {
            T_NAV_TWR_pGetDeclutterWaypointTable(FALSE)[slot] = DCLTR_FREE;
            T_NAV_TWR_pGetDeclutterWaypointTable(TRUE)[slot] = DCLTR_FREE;
        }
        return slot;
    }
    // Icon colours are palette entries from 80 on and pal() colours from 148 on, so ink(5) is
    // entry 85 and pal(23) is entry 171.
    static COLOR ink(U32 i) { return COLOR_colEntry(80 + i); }
    static COLOR pal(U32 k) { return COLOR_colEntry(148 + k); }

    void keepPicture() {
        const std::string path = ::testing::TempDir() + "overlay_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        // A parameterised test has a slash in its name, which would be taken for a folder. Only
        // characters behind the temporary folder's path are replaced, so the path itself stays
        // valid.
        std::string file = path;
        for (char& c : file)
            if (c == '/' && &c > &file[::testing::TempDir().size() - 1]) c = '_';
        ASSERT_TRUE(G_PNG_bWriteBitmap(file.c_str(), m_bmp));
        std::vector<U16> back(800 * 480);
        ASSERT_TRUE(G_PNG_bReadRGB565(file.c_str(), back.data(), 800, 480, 800));
        // Every pixel must survive the round trip: 800 * 480 pixels of two bytes each.
        EXPECT_EQ(0, memcmp(back.data(), m_bmp->pBuffer, back.size() * 2)) << file;
        // Reports the path. The test has failed already when this runs, so the result does not
        // change.
        ADD_FAILURE() << "scene written to " << file;
    }

    BITMAP* m_bmp = nullptr;
    NAV_VIEW_INFO m_nvi{};
};

// ---- Mapping: where a waypoint lands, and when it is dropped.

struct WaypointCase {
    const char* name;
    // Longitude comes first here but latitude first in POSITION, so the initialisers in the test
    // swap them.
    double centreLon, centreLat, wptLon, wptLat;
    S32 zoom;
    bool drawn;
};

// Overlay already derives from the test base class, so only the parameter interface is added.
class OverlayWaypoint : public Overlay, public ::testing::WithParamInterface<WaypointCase> {};
TESSIX_PROCESS_PER_TEST(OverlayWaypoint);

TEST_P(OverlayWaypoint, LandsWhereTheMappingPutsIt) {
    const WaypointCase& c = GetParam();
    POSITION pc{c.centreLat, c.centreLon}, pw{c.wptLat, c.wptLon};
    POINT centre, wpt;
    ASSERT_EQ(nv_DegrToMeter(&pc, &centre), NV_SUCCESS);
    ASSERT_EQ(nv_DegrToMeter(&pw, &wpt), NV_SUCCESS);
    // Follows the conversion, as the view is centred on the converted point.
    view(centre, c.zoom);
    waypoint(wpt);
    draw();
    // Offsets across the date line are taken the short way round.
    S64 dx = (S64)wpt.x - centre.x;
    // More than half the world's width to one side means the other way is shorter. From -179.9 to
    // 179.9 degrees the plain difference is 359.8 degrees east, which becomes 0.2 degrees west,
    // inside the image at zoom 18.
    if (dx > 20038300) dx -= 40076600;
    if (dx < -20038300) dx += 40076600;
    // Adding half of 2^20 before the shift rounds to the nearest pixel for offsets on either side
    // of the centre.
    const S32 x = kCx + (S32)((dx * m_nvi.nPixelsPerMMM + (1 << 19)) >> 20);
    const S32 y = kCy + (S32)((((S64)wpt.y - centre.y) * m_nvi.nPixelsPerMMM + (1 << 19)) >> 20);
    // The same line checks presence and absence. Two pixels of tolerance cover the icon's shape.
    EXPECT_EQ(near(x + 1, y, 2, ink(5)), c.drawn) << "icon at " << x << "," << y;
    // A dropped waypoint may leave nothing at all, not even a name at the edge.
    if (!c.drawn) {
        EXPECT_TRUE(blank(0, 0, 799, 479));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayWaypoint,
    ::testing::Values(WaypointCase{"DateLineEastOfWestCentre", -179.9, 10, 179.9, 10, 18, true},
                      WaypointCase{"DateLineWestOfEastCentre", 179.95, -20, -179.95, -20, 17, true},
                      WaypointCase{"OnEquatorAndPrimeMeridian", 0.001, 0.001, 0, 0, 13, true},
                      WaypointCase{"AtTheCentre", 0, 0, 0, 0, 16, true},
                      WaypointCase{"HalfAWorldAway", 0, 0, 180, 0, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlay, SymbolAtTheClipLimitIsDroppedButALinePointThereIsKept) {
    // The distance from the centre at which drawing stops, in metres at this scale.
    const S32 L = T_NAV_s32ClipLimit(&m_nvi);
    waypoint(POINT{m_nvi.ptCenterMM.x + L, m_nvi.ptCenterMM.y});
    draw();
    EXPECT_TRUE(blank(0, 0, 799, 479)) << "a symbol exactly at L is not drawn";
    // Line points are given relative to the view centre and not as chart positions, which is why
    // the line starts at {0, 0}.
    POINT line[2] = {{0, 0}, {L, 0}};
    gr_SetColor(&m_nvi.GrContext, 20);
    T_NAV_vRenderPolyLineMM(line, 2, &m_nvi);
    // Halfway along and well inside the image: had the end point at L been dropped, no line would
    // be here.
    EXPECT_EQ(px(kCx + 200, kCy), pal(20)) << "a line point at L is kept";
    // A segment along the centre's own x and y is drawn too.
    POINT cross[2] = {{0, -1000}, {0, 1000}};
    T_NAV_vRenderPolyLineMM(cross, 2, &m_nvi);
    EXPECT_EQ(px(kCx, kCy + 5), pal(20));
}

TEST_F(Overlay, ScaleOfZeroDrawsNothing) {
    waypoint(m_nvi.ptCenterMM);
    setU32("SNUP", TRUE);
    // Set after the waypoint, straight at the centre, so the test itself never divides by the
    // scale. The north arrow must stay away too, although it is switched on.
    m_nvi.nPixelsPerMMM = 0;
    draw();
    EXPECT_TRUE(blank(0, 0, 799, 479));
}

// ---- Circles keep their size at every scale.

TEST_F(Overlay, DriftCircleKeepsItsRadiusAtLargeScales) {
    setS32("IDLT", kLat45);
    setS32("IDLN", kLon10);
    // Mercator stretches distances away from the equator: this factor, stored as 1024ths, is about
    // 1.41 at 45 degrees.
    const double S = U_NAV_u16ScalingMMPerKm(kLat45) / 1024.0;
    for (S32 zoom : {16, 13, 12, 10}) {
        SCOPED_TRACE(zoom);
        // About 150 pixels at every scale, in whole metres.
        const double metres = std::floor(150.0 / (S * ppmOf(zoom) / 1048576.0));
        setF("CNDA", (float)metres);
        clear();
        view(POINT{kLon10, kLat45}, zoom);
        draw();
        // Worked out again from the whole metres, as rounding shows at large scales: at zoom 10 a
        // metre takes 4 pixels, 150 / (1.41 * 4) is cut to 26 m, and the radius is 147 and not
        // 150.
        const S32 r = (S32)std::lround(metres * S * ppmOf(zoom) / 1048576.0);
        EXPECT_TRUE(near(kCx + r, kCy, 2, pal(20))) << "radius " << r;
        EXPECT_TRUE(near(kCx, kCy - r, 2, pal(20)));
        // Only the line of the circle is drawn, so its inner part must not have its colour.
        EXPECT_FALSE(near(kCx, kCy, r / 2, pal(20)));
    }
}

TEST_F(Overlay, CastingRingsOnlyAtCloseScales) {
    H_DATABASE_bUpdateValueFloat(FCC("SNCR"), 10.0f, P_NORMAL);
    for (S32 zoom : {12, 13}) {
        SCOPED_TRACE(zoom);
        clear();
        view(POINT{kLon10, kLat45}, zoom);
        // The view changes from round to round but the waypoint would stay, so it is removed and
        // set again.
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        waypoint(m_nvi.ptCenterMM);
        draw();
        // The setting is a radius of 10 m: the rings are about 28 pixels across at zoom 12 and 14
        // at zoom 13, where they are left out.
        const double d = 2 * 10.0 * ppmOf(zoom) / 1048576.0 * U_NAV_u16ScalingMMPerKm(kLat45) / 1024;
        bool ring = false;
        // Walks left from the centre, one row above it, and takes the ring's colour anywhere on
        // that stretch.
        for (S32 x = kCx - (S32)d; x < kCx; x++) ring = ring || px(x, kCy + 1) == COLOR_colEntry(37);
        EXPECT_EQ(ring, zoom == 12) << "diameter " << d;
    }
}

// ---- Target rings, waypoint grid, arrival circle and off-course corridor.

// Mercator metres of d true metres at the view centre, in pixels.
double pixelsOf(const NAV_VIEW_INFO& v, double metres) {
    // True metres are first stretched to Mercator metres and then scaled: 300 m at 45 degrees and
    // zoom 16 are about 424 Mercator metres, or 26 pixels.
    return metres * U_NAV_u16ScalingMMPerKm(v.ptCenterMM.y) / 1024.0 * v.nPixelsPerMMM / 1048576.0;
}

TEST_F(Overlay, TargetRingsAndGridFollowTheScaleBar) {
    H_DATABASE_bUpdateEverythingU32(FCC("SUDS"), U_KM, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    view(POINT{kLon10, kLat45}, 14);  // 250 m divisions
    const U16 w = waypoint(m_nvi.ptCenterMM);
    // One division of the scale bar, about 88 pixels here. The rings and the grid rows both use it
    // as their step.
    const double d = pixelsOf(m_nvi, T_NAV_pGetScaleBarLengths(14)->nMeters);
    setU32("ITWP", w);
    draw();
    for (S32 k = 1; k <= 3; k++) {
        SCOPED_TRACE(k);
        const S32 r = (S32)(k * d);
        // The third ring is 264 pixels out. Its right side is still inside the image but its
        // bottom, 240 - 264, is not, so each side has its own check.
        if (kCx + r < 800) {
            EXPECT_TRUE(near(kCx + r, kCy, 2, pal(23))) << "ring " << r;
        }
        if (kCy - r >= 0) {
            EXPECT_TRUE(near(kCx, kCy - r + 3, 3, COLOR_colEntry(238))) << "its label box below";
        }
    }
    clear();
    // The ring target is taken away before the grid waypoint is set, so every line found next
    // belongs to the grid.
    setU32("ITWP", NAV_NO_INDEX);
    setU32("IGWP", w);
    setF("SNGA", 0.0f);
    draw();
    for (S32 k = -3; k <= 3; k++) {
        const S32 t = (S32)std::lround(k * d);
        // Rows three steps away fall outside the image and are skipped.
        if (kCy + t < 0 || kCy + t > 479) continue;
        EXPECT_TRUE(near(kCx + 150, kCy + t, 1, pal(23))) << "row " << k;
    }
    // Halfway between two rows, 44 pixels up, there must be nothing; otherwise any dense pattern
    // would pass the check above.
    EXPECT_FALSE(near(kCx + 150, kCy + (S32)(d / 2), 2, pal(23))) << "nothing between the rows";
}

TEST_F(Overlay, ArrivalCircleAndCorridorOfTheActiveLeg) {
    // A leg 400 pixels long through the centre from west to east, so the corridor edges lie
    // straight above and below the centre.
    const U16 a = waypoint(mmAt(-200, 0)), b = waypoint(mmAt(200, 0));
    s_CurrentRoute = ROUTE{};
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = a, s_CurrentRoute.anWaypoint[1] = b;
    setU32("INIP", 1);
    setF("ITRK", 90.0f);
    setF("SNAA", 300.0f);
    setF("SNAO", 300.0f);
    // The circle and the corridor are both set to 300 m, so one pixel distance serves for both.
    const S32 r = (S32)pixelsOf(m_nvi, 300);
    struct {
        const char* name;
        bool completed, mob, shown;
    } const cases[] = {{"navigating", false, false, true},
                       {"completed", true, false, false},
                       {"overboard", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        H_DATABASE_bUpdateValueBoolean(FCC("CCNC"), c.completed, P_NORMAL);
        // Marks the first waypoint as the overboard position. As with a completed route, neither
        // circle nor corridor may then appear.
        s_u16MOBWaypoint = c.mob ? a : NAV_NO_INDEX;
        draw();
        EXPECT_EQ(near(kCx, kCy + r, 1, pal(20)), c.shown) << "corridor edge north of the leg";
        EXPECT_EQ(near(kCx, kCy - r, 1, pal(20)), c.shown) << "and south of it";
        EXPECT_EQ(near(kCx + 200 - r, kCy, 2, pal(20)), c.shown) << "arrival circle short of the target";
    }
    s_u16MOBWaypoint = NAV_NO_INDEX;
    s_CurrentRoute = ROUTE{};
}

// ---- North arrow per pane.

TEST_F(Overlay, NorthArrowInViewsAndPanes) {
    setU32("SNUP", TRUE);
    struct {
        S32 view;
        BOOLEAN left;
        bool shown;
    } const cases[] = {{CHART_VIEW_PRIORITY, FALSE, true},
                       {CHART_PLUS_CHART_VIEW_PRIORITY, TRUE, false},
                       {CHART_PLUS_CHART_VIEW_PRIORITY, FALSE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view * 10 + c.left);
        clear();
        setS32("CVEW", c.view);
        draw(TRUE, c.left);
        // The arrow's place is counted from the right edge of the image and the widths of its
        // bitmaps, so new bitmaps move the probe along.
        const S32 X = 800 - 10 - NupBox.nWidth - NupArrow.nWidth / 2, Y = 25;
        EXPECT_EQ(px(X + 2, Y + 2) == ink(1), c.shown);
        // Also makes sure that the left chart pane draws nothing at all in this corner.
        EXPECT_EQ(blank(X - 20, 0, 799, 100), !c.shown);
    }
}

// The chart pane of a split view draws its chart (without charts: the plain colour 100) and
// overlays in its own pane: the other pane (a sonar picture) is on the page already and must stay.
TEST_F(Overlay, TheChartPaneOfASplitViewKeepsToItsPane) {
    // A colour for pixels that belong to the other pane, so anything drawn over them is seen.
    constexpr COLOR kOther = 0xF81F;
    setS32("CVEW", CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY);
    setS32("ILAT", kLat45);
    setS32("ILON", kLon10);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 0.0f, P_NORMAL);
    setU32("IPFI", 1);
    setU32("SCOR", 0);
    setS32("SNCS", 16);
    for (S32 y = 0; y < 480; y++)
        for (S32 x = 0; x < 800; x++) put(x, y, kOther);
    WINDOW_SPECIFICATION w{};
    w.currentLayer = CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY;
    w.drawWindowType = SPLIT_RIGHT_WINDOW;
    // The pane reaches from column 403 to 799 over the full height.
    w.drawWindow = WINDOW_LOCATION{403, 479, 799, 0};
    T_CHART_vDrawChartView(m_bmp, &w);
    // A sample every seven pixels is enough for a stray fill or line. ASSERT stops at the first
    // wrong one and does not report thousands.
    for (S32 y = 0; y < 480; y += 7)
        for (S32 x = 0; x < 403; x += 7) ASSERT_EQ(px(x, y), kOther) << x << "," << y;
    EXPECT_EQ(px(403, 10), COLOR_colEntry(100));
    EXPECT_EQ(px(799, 300), COLOR_colEntry(100));
    // The pane's middle is at (403 + 799) / 2 = 601 and row 240, not at the middle of the image.
    EXPECT_FALSE(blank(586, 225, 616, 255)) << "the boat in the middle of the pane";
    // Drawing into the pane narrows the clip; if it stayed so, whatever is drawn next on the page
    // would be cut off.
    EXPECT_EQ(m_bmp->s32ClipLeft, 0) << "the page's clip is put back";
    EXPECT_EQ(m_bmp->s32ClipRight, 799);
}

// ---- Layer order: the active route over saved routes over tracks, waypoints over all.

TEST_F(Overlay, LayersStackInDrawingOrder) {
    // All three lines run between the same two points, so the colour left in the middle shows
    // which was drawn last.
    const POINT a = mmAt(-200, 0), b = mmAt(200, 0);
    U_NAV_vAddTrackPoint(&s_CurrentTrack, a, 0, FALSE);
    U_NAV_vAddTrackPoint(&s_CurrentTrack, b, 0, FALSE);
    setU32("SNCP", 3);
    setU32("SNCC", 23);
    draw();
    EXPECT_EQ(px(kCx + 50, kCy), pal(23)) << "the track";

    // Only the picture is cleared. The track is still there and is drawn again, so the route has
    // to cover it.
    clear();
    const U16 wa = waypoint(a), wb = waypoint(b);
    ROUTE r{};
    r.nCount = 2;
    r.anWaypoint[0] = wa, r.anWaypoint[1] = wb;
    ASSERT_NE(T_NAV_nAddRoute(&r), NAV_NO_INDEX);
    draw();
    EXPECT_TRUE(near(kCx + 50, kCy, 1, 0xBDD7)) << "a saved route over the track";
    EXPECT_TRUE(near(kCx - 199, kCy, 2, ink(5))) << "a waypoint over the route";

    clear();
    s_CurrentRoute = r;
    // The active route is drawn from these points. Target 1 makes the stretch from point 0 to
    // point 1 the current leg.
    s_ptRoutePoint[0] = a, s_ptRoutePoint[1] = b;
    s_nRoutePointUsed = 2, s_nRoutePointTarget = 1;
    draw();
    EXPECT_EQ(px(kCx + 50, kCy), COLOR_colEntry(35)) << "the current leg over both";
    // No edge of the saved route may show beside the current leg.
    EXPECT_FALSE(near(kCx + 50, kCy, 1, 0xBDD7));
    EXPECT_TRUE(near(kCx - 199, kCy, 2, ink(10))) << "the start icon over the route";
    s_CurrentRoute = ROUTE{};
}

TEST_F(Overlay, TravelledRouteIsNotDrawnAsASavedRoute) {
    // Fifty pixels north of the centre, so nothing else drawn there can be mistaken for the route.
    const U16 wa = waypoint(mmAt(-200, 50)), wb = waypoint(mmAt(200, 50));
    ROUTE r{};
    r.nCount = 2;
    r.anWaypoint[0] = wa, r.anWaypoint[1] = wb;
    const U16 index = T_NAV_nAddRoute(&r);
    // First with no travelled route, when the saved one must be drawn, then with its own index,
    // when it must not.
    for (S32 travelled : {-1, (S32)index}) {
        clear();
        setS32("CCRT", travelled);
        draw();
        EXPECT_EQ(near(kCx, kCy + 50, 1, 0xBDD7), travelled < 0);
    }
}

// ---- Names.

TEST_F(Overlay, DeclutteredNameIsCutToTheNeighbourDistance) {
    const U16 w = waypoint(m_nvi.ptCenterMM, "ABCDEFGHIJKL");
    // A copy of the whole field is kept, to show later that drawing shortened the text and not the
    // stored name.
    char stored[NAV_WAYPOINT_NAME_SIZE];
    memcpy(stored, T_NAV_pGetWaypoint(w)->sName, sizeof stored);
    // Gives the last column with the text colour, or -1 if there is none. The search starts 10
    // pixels right of the waypoint to get past most of the icon.
    auto rightmostText = [&] {
        S32 right = -1;
        for (S32 x = kCx + 10; x < 800; x++)
            for (S32 y = kCy - 15; y < kCy + 10; y++)
                if (px(x, y) == COLOR_colEntry(35)) right = x;
        return right;
    };
    draw();
    const S32 whole = rightmostText();
    EXPECT_EQ(0, memcmp(stored, T_NAV_pGetWaypoint(w)->sName, sizeof stored)) << "the store keeps its name";

    clear();
    setU32("SNWD", TRUE);
    S32* table = T_NAV_TWR_pGetDeclutterWaypointTable(FALSE);
    ASSERT_NE(table, nullptr);
    // Stands for a neighbour 40 pixels away, in metres as the table holds it: 640 at zoom 16.
    table[w] = (S32)((40LL << 20) / m_nvi.nPixelsPerMMM);
    draw();
    const S32 cut = rightmostText();
    const S32 iconW = g_NAV_Icons_Large[0]->nWidth;
    EXPECT_GT(cut, kCx + iconW / 2) << "some of the name is left";
    // The text starts one pixel after the half icon and has 40 - iconW pixels to fill; one more is
    // allowed for rounding.
    EXPECT_LE(cut, kCx + 1 + iconW / 2 + (40 - iconW) + 1);
    EXPECT_GT(whole, cut + 40);
}

// ---- AIS targets.

struct AisCase {
    // The hull colour is given as a 16-bit RGB565 value: 0x07E0 is green, 0x8410 grey and 0xF800
    // red.
    const char* name;
    U32 age;
    BOOL alarm;
    U32 shipType;
    COLOR hull;
};

class OverlayAis : public Overlay, public ::testing::WithParamInterface<AisCase> {
protected:
    static void target(U32 i, POINT at, double cog, U32 type, U32 heard, BOOL alarm) {
        ais_DeviceInfo& t = s_aAisDB.TargetStruct[i];
        // Emptied first, so nothing from an earlier picture of the same slot is left.
        t = ais_DeviceInfo{};
        POSITION p;
        // Targets keep their position in degrees, so the Mercator point is converted back.
        nv_MeterToDegr(&at, &p);
        t.aisInfo.Latitude = p.lat, t.aisInfo.Longitude = p.lon;
        t.aisInfo.Cog = cog;
        // Marks the course as valid; it goes together with the value above.
        t.aisInfo.validityFlag[AIS_VALID_COG] = TRUE;
        t.aisInfo.ShipType = (UCHAR)type;
        t.aisInfo.MMSI = 123456789;
        t.ReceiveLastTime = heard;
        t.bAisAlarmActive = alarm;
        // The number of targets only grows, so filling a low slot again does not hide the higher
        // ones.
        s_aAisDB.NumOfTargets = std::max(s_aAisDB.NumOfTargets, i + 1);
    }
    // Counts within 14 pixels to each side of the centre, 29 x 29 in all.
    S32 count(COLOR c) const {
        S32 n = 0;
        for (S32 y = kCy - 14; y <= kCy + 14; y++)
            for (S32 x = kCx - 14; x <= kCx + 14; x++) n += px(x, y) == c;
        return n;
    }
};
TESSIX_PROCESS_PER_TEST(OverlayAis);

TEST_P(OverlayAis, StateChoosesTheColour) {
    const AisCase& c = GetParam();
    setU32("SAIS", TRUE);
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 100000, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // The time of reception is the current time less the age: with 660 the target was heard at
    // 99340.
    target(0, m_nvi.ptCenterMM, 0, c.shipType, 100000 - c.age, c.alarm);
    draw();
    // More than ten pixels, so an outline or a chance match is not taken for the hull.
    EXPECT_GT(count(c.hull), 10);
}

// The two ages lie on either side of the limit: a target is shown as old from 660 s, not from 661.
// An alarm goes before age, so the target last heard 5000 s ago is still red.
INSTANTIATE_TEST_SUITE_P(Cases, OverlayAis,
                         ::testing::Values(AisCase{"Heard659sAgo", 659, FALSE, 70, 0x07E0},
                                           AisCase{"Heard660sAgo", 660, FALSE, 70, 0x8410},
                                           AisCase{"InAlarm", 0, TRUE, 52, 0xF800},
                                           AisCase{"OldAndInAlarm", 5000, TRUE, 52, 0xF800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OverlayAis, CoursesSnapToTenDegrees) {
    setU32("SAIS", TRUE);
    // One slot is filled again for each picture, so only the course differs between them.
    auto picture = [&](double cog) {
        clear();
        target(0, m_nvi.ptCenterMM, cog, 70, 0, FALSE);
        draw();
        return crop(kCx - 20, kCy - 20, 41, 41);
    };
    // 93 rounds down to 90 and 95 up to 100.
    EXPECT_EQ(picture(93), picture(90));
    EXPECT_EQ(picture(95), picture(100));
    // Without this, an icon that never turns would pass the two checks above.
    EXPECT_NE(picture(90), picture(100));
}

TEST_F(OverlayAis, LabelsShowTheWholeCallSignOnlyAtCloseScales) {
    setU32("SAIS", TRUE);
    setU32("SLBL", TRUE);
    target(0, m_nvi.ptCenterMM, 0, 70, 0, FALSE);
    // All eight bytes are used, so a reader looking for a terminating zero would run on into the
    // next field.
    memcpy(s_aAisDB.TargetStruct[0].aisInfo.CallSign, "ABCDEFGH", 8);  // all eight bytes, no end mark
    for (S32 zoom : {17, 18}) {
        clear();
        view(m_nvi.ptCenterMM, zoom);
        draw();
        EXPECT_EQ(near(kCx + 30, kCy - 5, 12, COLOR_colEntry(101)), zoom == 17);
    }
}

// ---- Proximity flags.

TEST_F(Overlay, OnlyTheTenNearestCandidatesGetFlags) {
    setU32("SNWP", TRUE);
    // The boat sits in the lower left corner and the waypoints lead away from it in a straight
    // line, so a higher index is always farther off and the first ten are the nearest.
    m_nvi.ptBoatMM = mmAt(-390, -230);
    std::vector<POINT> poles;
    for (S32 i = 0; i < 12; i++) {
        poles.push_back(POINT{kCx - 360 + 60 * i, kCy - 200 + 35 * i});
        waypoint(mmAt(poles.back().x - kCx, poles.back().y - kCy));
    }
    draw();
    for (S32 i = 0; i < 12; i++) {
        SCOPED_TRACE(i);
        // Looks 24 pixels above the waypoint, where the flag's pole is if it has one.
        EXPECT_EQ(px(poles[i].x, poles[i].y + 24) == ink(0), i < 10);
    }
}

TEST_F(Overlay, FlagsFlipAtTheEdges) {
    setU32("SNWP", TRUE);
    struct {
        S32 x, y;
        // Near the right edge the banner goes to the left, near the top it goes down: at y = 465 a
        // banner 24 pixels up would be at 489, outside the image.
        S32 bannerDx, bannerDy;  // a banner pixel relative to the waypoint
    } const cases[] = {{400, 240, 10, 24}, {780, 240, -12, 24}, {400, 465, 30, -25}, {780, 465, -12, -25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        clear();
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        waypoint(mmAt(c.x - kCx, c.y - kCy));
        draw();
        EXPECT_EQ(px(c.x + c.bannerDx, c.y + c.bannerDy), ink(11));
    }
}

// ---- The boat.

TEST_F(Overlay, BoatIconSizeFollowsTheScale) {
    // Fast enough for the icon of a moving boat; at rest a different one with a dot is used.
    setF("ISOG", 2.0f);
    struct {
        S32 zoom, size;
    } const cases[] = {{22, 14}, {14, 20}, {13, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        clear();
        view(m_nvi.ptCenterMM, c.zoom);
        // Set after view(), which moves the boat off the image.
        m_nvi.ptBoatMM = m_nvi.ptCenterMM;
        draw();
        // The starting values are the wrong way round, so an empty picture gives a height of -1000
        // and fails.
        S32 top = -1, bottom = 1000;
        for (S32 y = kCy - 30; y <= kCy + 30; y++)
            for (S32 x = kCx - 30; x <= kCx + 30; x++)
                if (px(x, y) != kBg) top = std::max(top, y), bottom = std::min(bottom, y);
        EXPECT_NEAR(top - bottom + 1, c.size, 2);
    }
}

TEST_F(Overlay, StationaryBoatHasNoProjection) {
    // The projection is switched on, so its absence is due to the low speed alone.
    setF("ISOG", 0.2f);
    setU32("SCCP", 2);
    m_nvi.ptBoatMM = m_nvi.ptCenterMM;
    draw();
    EXPECT_EQ(px(kCx, kCy), ink(0)) << "the stationary icon's dot";
    // A strip from above the icon to the top edge, where a course line to the north would run.
    EXPECT_TRUE(blank(kCx - 5, kCy + 20, kCx + 5, 479));
}

TEST_F(Overlay, CourseMarksAtScale20InStatuteMiles) {
    setF("ISOG", 10.0f);
    setU32("SCCP", 3);
    H_DATABASE_bUpdateEverythingU32(FCC("SUDS"), U_STAT_MILES, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    view(POINT{kLon10, kLat45}, 20);
    m_nvi.ptBoatMM = m_nvi.ptCenterMM;
    // Moves the boat down to row 40, which leaves 440 pixels above it for the marks.
    m_nvi.CenterOffset = POINT{kCx, 40};
    draw();
    for (S32 i = 1; i <= 2; i++) {
        POINT g;
        // One mark for every 15 statute miles, turned into nautical miles for the library and laid
        // off due north. The first falls near row 173.
        ASSERT_EQ(nv_PolarToGeographic(m_nvi.ptBoatMM, POLAR{i * 15 * 0.86897624190065, 0}, &g), NV_SUCCESS);
        const S32 y = 40 + (S32)(((S64)(g.y - kLat45) * ppmOf(20)) >> 20);
        SCOPED_TRACE(y);
        // The ticks are looked for 14 pixels to each side, clear of the course line itself.
        EXPECT_TRUE(near(kCx - 14, y, 2, COLOR_colEntry(39))) << "tick west of the course line";
        EXPECT_TRUE(near(kCx + 14, y, 2, COLOR_colEntry(39))) << "tick east of the course line";
    }
}

TEST_F(Overlay, BoatIconTurnsInTenDegreeSteps) {
    setF("ISOG", 2.0f);
    m_nvi.ptBoatMM = m_nvi.ptCenterMM;
    auto picture = [&](float heading) {
        clear();
        m_nvi.fBoatHeading = heading;
        draw();
        return crop(kCx - 20, kCy - 20, 41, 41);
    };
    // 4.9 still rounds to 0 and 5 already to 10. The third check makes sure that the icon turns at
    // all.
    EXPECT_EQ(picture(4.9f), picture(0));
    EXPECT_EQ(picture(5), picture(10));
    EXPECT_NE(picture(0), picture(10));
}

// ---- Tracks: lines break at gaps, dots keep their distance.

TEST_F(Overlay, TrackLinesBreakAtGapsAndDotsKeepApart) {
    setU32("SNCC", 23);
    // West to east along the centre row, with a gap in the middle.
    for (S32 x = -300; x <= 300; x += 2) U_NAV_vAddTrackPoint(&s_CurrentTrack, mmAt(x, 0), 0, x == 100);
    // Off the row of the track, so the line from its last point to the boat can be seen by itself.
    m_nvi.ptBoatMM = mmAt(300, 100);
    setU32("SNCP", 2);
    draw();
    EXPECT_EQ(px(kCx - 100, kCy), pal(23));
    // The break is set on the point at 100, and the piece left out is the one leading to it, from
    // 98.
    EXPECT_NE(px(kCx + 99, kCy), pal(23)) << "no line across the gap";
    EXPECT_EQ(px(kCx + 200, kCy), pal(23));
    EXPECT_TRUE(near(kCx + 300, kCy + 50, 1, pal(23))) << "the line on to the boat";

    clear();
    // Style 0 draws dots where 2 drew lines.
    setU32("SNCP", 0);
    draw();
    std::vector<S32> dots;
    // A dot may lie a row above or below the centre line, so three rows count.
    auto dotAt = [&](S32 x) { return px(x, kCy - 1) != kBg || px(x, kCy) != kBg || px(x, kCy + 1) != kBg; };
    for (S32 x = kCx - 310; x <= kCx + 310; x++)
        if (dotAt(x) && !dotAt(x - 1)) dots.push_back(x);
    // Makes sure there is something to measure, as the loop below would pass with no dots.
    ASSERT_GT(dots.size(), 100u);
    // The points are only two pixels apart, so a good part of them has to be left out to keep this
    // distance.
    for (size_t i = 1; i < dots.size(); i++) EXPECT_GE(dots[i] - dots[i - 1], 4) << dots[i];
    EXPECT_TRUE(blank(kCx + 302, kCy + 5, kCx + 310, kCy + 80)) << "no line to the boat";
}

// Saved tracks are kept decoded between frames: a slot written again shows its new points.
TEST_F(Overlay, SavedTrackSlotWrittenAgainShowsItsNewPoints) {
    auto save = [&](S32 x) {
        TRACK track{};
        U_NAV_vAddTrackPoint(&track, mmAt(x, -100), 0, FALSE);
        U_NAV_vAddTrackPoint(&track, mmAt(x, 100), 0, FALSE);
        const U16 slot = T_NAV_nAddTrack(&track, 0, "T", FALSE);
        T_NAV_bSetTrackStyle(slot, 2);
        T_NAV_bSetTrackColor(slot, 23);
        return slot;
    };
    // Drawn once before it is deleted, so the decoded points are there to be used by mistake.
    const U16 first = save(-100);
    ASSERT_NE(first, NAV_NO_INDEX);
    draw();
    ASSERT_EQ(px(kCx - 100, kCy), pal(23));
    for (S32 x : {100, 50}) {
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        // The test means something only if the store hands out the same slot again.
        ASSERT_EQ(save(x), first) << "the same slot again";
        clear();
        draw();
        EXPECT_EQ(px(kCx + x, kCy), pal(23)) << x;
        EXPECT_TRUE(blank(kCx - 102, kCy - 50, kCx - 98, kCy + 50)) << x << ": the first track is gone";
    }
}

TEST_F(Overlay, CompletedRouteShowsOnlyTheLineFromTheBoat) {
    const POINT a = mmAt(-200, 0), b = mmAt(200, 0);
    const U16 wa = waypoint(a), wb = waypoint(b);
    s_CurrentRoute = ROUTE{};
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = wa, s_CurrentRoute.anWaypoint[1] = wb;
    s_ptRoutePoint[0] = a, s_ptRoutePoint[1] = b;
    s_nRoutePointUsed = 2, s_nRoutePointTarget = 1;
    // Straight south of the last waypoint, so the line from the boat crosses nothing on the way.
    m_nvi.ptBoatMM = mmAt(200, -200);
    H_DATABASE_bUpdateValueBoolean(FCC("CCNC"), TRUE, P_NORMAL);
    draw();
    EXPECT_EQ(px(kCx + 200, kCy - 100), pal(20)) << "boat to the last waypoint";
    // The middle of the leg, which is no longer drawn once the route is completed.
    EXPECT_NE(px(kCx, kCy), COLOR_colEntry(35)) << "no leg";
    s_CurrentRoute = ROUTE{};
}

// ---- Geometry at the ends of the number range runs clean.

TEST_F(Overlay, ExtremeGeometryDrawsSafely) {
    const POINT ends[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {0, 0}};
    for (const POINT& p : ends) waypoint(p);
    // These are the slots the route uses, so its legs span the whole number range in both
    // directions.
    U16 slots[4];
    for (int i = 0; i < 4; i++) slots[i] = waypoint(ends[i]);
    ROUTE r{};
    r.nCount = 4;
    memcpy(r.anWaypoint, slots, sizeof slots);
    T_NAV_nAddRoute(&r);
    // A track at the edges of the plane (the store keeps no points beyond them).
    U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{20038000, -15433000}, 0, FALSE);
    U_NAV_vAddTrackPoint(&s_CurrentTrack, POINT{-20038000, 15433000}, 0, FALSE);
    setU32("SNUP", TRUE), setU32("SNWP", TRUE), setU32("SAIS", TRUE), setU32("SCCP", 3);
    setU32("ITWP", slots[1]), setU32("IGWP", slots[0]);
    // A radius of 1e30 does not fit in any integer, so the conversion to pixels is put to the test
    // as well.
    setF("SNGA", 30.0f), setF("CNDA", 1e30f), setF("ISOG", 3.0f), setF("SNCR", 1e9f);
    setS32("IDLT", INT_MAX), setS32("IDLN", INT_MIN);
    s_aAisDB.NumOfTargets = 1;
    s_aAisDB.TargetStruct[0].aisInfo.Latitude = 89.9;
    s_aAisDB.TargetStruct[0].aisInfo.Longitude = -180;
    s_aAisDB.TargetStruct[0].aisInfo.validityFlag[AIS_VALID_COG] = TRUE;
    s_aAisDB.TargetStruct[0].aisInfo.Sog = 1e9;
    // The smallest positive scale and the largest one, with each corner as centre and boat and
    // three zoom levels: 24 frames.
    for (S32 ppm : {1, 0x7FFFFFFF}) {
        for (const POINT& c : ends) {
            m_nvi.ptCenterMM = m_nvi.ptBoatMM = c;
            m_nvi.nPixelsPerMMM = ppm;
            for (S32 scale : {1, 12, 25}) {
                m_nvi.nChartScale = scale;
                draw();
            }
        }
    }
    // No pixel is checked: the test passes when every frame has been drawn to its end.
    SUCCEED();
}

// ---- Popup chart and snapshot preview.

TEST_F(Overlay, PopupDrawsOnlyTheSelectionAndTheBoatOfAReceiver) {
    setF("ISOG", 0.0f);
    m_nvi.ptBoatMM = m_nvi.ptCenterMM;
    const U16 w = waypoint(mmAt(100, 0));
    TRACK track{};
    U_NAV_vAddTrackPoint(&track, mmAt(-100, -100), 0, FALSE);
    U_NAV_vAddTrackPoint(&track, mmAt(-100, 100), 0, FALSE);
    const U16 slot = T_NAV_nAddTrack(&track, 0, "T", FALSE);
    ASSERT_NE(slot, NAV_NO_INDEX);
    T_NAV_bSetTrackStyle(slot, 3);
    T_NAV_bSetTrackColor(slot, 23);
    // A track is named by 0x8000, a unit and its slot; a waypoint by its slot alone. The second
    // unit gives a track with the right slot that must still not be drawn.
    const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
    const U16 otherUnit = (U16)((unit + 0x40) & 0x17C0);
    // 0xFFFF ends a list, so the waypoint behind it in the first row is not drawn.
    struct {
        std::vector<U16> ids;
        bool wpt, trk;
    } const cases[] = {
        {{0xFFFF, w}, false, false},
        {{w, 0xFFFF}, true, false},
        {{(U16)(0x8000 | unit | slot), 0xFFFF}, false, true},
        {{(U16)(0x8000 | otherUnit | slot), 0xFFFF}, false, false},
        {{0x1000, 0x3FFF, 0xFFFF}, false, false},
    };
    // With a fix the boat; without a receiver ("IPFI" missing) it is not known to be there: the
    // selection alone.
    setS32("ILAT", m_nvi.ptBoatMM.y);
    setS32("ILON", m_nvi.ptBoatMM.x);
    setF("IHDG", 0.0f);
    for (const bool receiver : {true, false}) {
        if (receiver)
            H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        else
            H_DATABASE_vDeleteEntry(FCC("IPFI"));
        for (const auto& c : cases) {
            clear();
            // The call takes a pointer to writable ids, so it gets a copy and the table stays as
            // it is.
            std::vector<U16> ids = c.ids;
            T_NAV_vDrawChartTwrSelected(&m_nvi, ids.data());
            // The boat depends on the receiver alone, whatever is selected.
            EXPECT_EQ(px(kCx, kCy) == ink(0), receiver) << "the boat";
            EXPECT_EQ(near(kCx + 101, kCy, 2, ink(5)), c.wpt);
            EXPECT_EQ(px(kCx - 100, kCy) == pal(23), c.trk) << "the track";
        }
    }
}

TEST_F(Overlay, ThumbnailHangsBelowTheWaypointAndStaysInsideTheImage) {
    const S32 h = Waypointcursor_icon.nWidth / 2;
    struct {
        S32 x, y;
        // The frame is 214 pixels wide and centred on the waypoint, hence x - 107. At x = 750 it
        // would end beyond the image, so it is moved to 799 - 214 = 585. On the left it is not
        // moved: at x = 5 it starts at -102 and is cut off.
        S32 frameLeft;
    } const cases[] = {
        {300, 300, 300 - 107}, {750, 300, 799 - 214}, {400, 470, 400 - 107}, {5, 100, 5 - 107}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        clear();
        // The preview is placed by its own view, so it gets a copy of the test's.
        s_SnapshotNVI = m_nvi;
        s_pSnapshotThumbnailPreview = overlaytest::thumbnail(mmAt(c.x - kCx, c.y - kCy), 0x07E0);
        T_NAV_vDrawPreviewThumbnail(m_bmp, nullptr);
        // The frame's lowest row: it hangs below the waypoint by half the cursor icon, with y
        // counting upwards.
        const S32 bottom = c.y - h - 134;
        EXPECT_EQ(px(c.frameLeft + 213, bottom + 60), COLOR_colEntry(128)) << "the frame's right edge";
        EXPECT_EQ(px(c.frameLeft + 212, bottom + 60), COLOR_colEntry(131));
        // The picture starts 7 pixels inside the frame, and this is the last of its 200 columns.
        EXPECT_EQ(px(c.frameLeft + 7 + 199, bottom + 7 + 60), 0x07E0) << "the picture";
        EXPECT_EQ(px(c.frameLeft + 214, bottom + 60), kBg);
        // Just above the frame the background must be untouched; the row is held at 479 to stay in
        // the image.
        EXPECT_EQ(px(c.frameLeft + 120, std::min(479, bottom + 135)), kBg);
    }
}

}  // namespace
