// The perspective overlays drawn into an 800 x 480 image with a test geometry whose visible wedge
// lies on the image: eye offset E, side edges at x = 200 and 600, the near line at y = 40 and the
// far limit at y = 400. Expected pixels come from the maths library's own projection.

#include "nav/t_nav_highway.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/gp_navig.h"
#include "charttask/t_chart_3d.h"
#include "charttask/t_chart_3d_task.h"
#include "charttask/t_chart_task.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_pixel.h"
#include "graphics/g_png.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav_unit.h"
#include "sensors/t_nmea_ais.h"
#include "texts/u_text_nav.h"

namespace {

constexpr U16 kBg = 0x1234;
constexpr S32 kLat45 = 5591295, kLon10 = 1113195;

class Highway : public navtest::NavUnit {
protected:
    void SetUp() override {
        NavUnit::SetUp();
        ASSERT_TRUE(G_TRUETYPE_bInit());
        G_TRUETYPE_vSelectFontSet(0);
        G_TRUETYPE_vSetASCIIMode(FALSE);
        G_BUFFERS_pCreateBitmap(800, 480, &m_bmp, m_pixels.data());
        for (const char* k : {"SAIS", "SPAL", "CCNC", "SUHD"}) set(k, 0);
        for (const char* k : {"ITWP", "IGWP"}) set(k, 0xFFFF);
        set("INIP", 0);
        s_CurrentRoute = ROUTE{};
        s_nRoutePointUsed = s_nRoutePointTarget = 0;
        s_pCurrentRoute = nullptr;
        s_u16MOBWaypoint = 0xFFFF;
        s_aAisDB.NumOfTargets = 0;
        s_u32SkyviewEdge = 480;
        geometry(4096);
    }
    void TearDown() override {
        // A failing scene is kept for a look.
        if (!HasFailure()) return;
        const std::string file = ::testing::TempDir() + "highway_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        std::string safe = file;
        std::replace(safe.begin() + (S32)::testing::TempDir().size(), safe.end(), '/', '_');
        EXPECT_TRUE(G_PNG_bWriteBitmap(safe.c_str(), &m_bmp)) << safe;
        ADD_FAILURE() << "scene written to " << safe;
    }
    static void set(const char* k, U32 v) {
        H_DATABASE_bUpdateValueU32(MAKE_FOURCHARID(k[0], k[1], k[2], k[3]), v, P_NORMAL);
    }
    // The wedge keeps its place on the image whatever E is.
    void geometry(S32 e) {
        m_e = e;
        m_nvi = NAV_VIEW_INFO{};
        m_nvi.pBitmap = &m_bmp;
        T_NAV_vBindContext(&m_nvi);
        m_nvi.ptCenterMM = m_nvi.ptOffsetCenterMM = POINT{kLon10, kLat45};
        m_nvi.ptBoatMM = m_nvi.ptCenterMM;
        m_nvi.CenterOffset = POINT{400, 440};
        m_nvi.nEyeOffsetMM = e;
        m_nvi.nHorizonMM = 4 * e;
        m_nvi.nPixelsPerMMM = (S32)((400LL << 20) / e);
        m_nvi.nChartScale = 14;
        gr_ResetRotationContext(&m_nvi.RotContext);
    }
    POINT rel(double x, double y) const {
        return POINT{(S32)std::lround(x * m_e), (S32)std::lround(y * m_e)};
    }
    POINT abs(POINT r) const { return POINT{m_nvi.ptCenterMM.x + r.x, m_nvi.ptCenterMM.y + r.y}; }
    POINT screen(POINT r) const {
        U_NAV_vConvertMMToHighwayViewPixel(&r, 0, &m_nvi.RotContext, &m_nvi.CenterOffset, m_nvi.nPixelsPerMMM,
                                           m_nvi.nEyeOffsetMM);
        return r;
    }
    U16 px(S32 x, S32 y) const {
        if (x < 0 || y < 0 || x >= 800 || y >= 480) return kBg;
        return *G_PIXEL_pu16Logical(const_cast<BITMAP*>(&m_bmp), x, y);
    }
    bool near(POINT p, S32 r, U16 c) const {
        for (S32 j = -r; j <= r; j++)
            for (S32 i = -r; i <= r; i++)
                if (px(p.x + i, p.y + j) == c) return true;
        return false;
    }
    bool painted(POINT p, S32 r) const {
        for (S32 j = -r; j <= r; j++)
            for (S32 i = -r; i <= r; i++)
                if (px(p.x + i, p.y + j) != kBg) return true;
        return false;
    }
    bool blank(S32 x0, S32 y0, S32 x1, S32 y1) const {
        for (S32 y = std::max(0, y0); y <= std::min(479, y1); y++)
            for (S32 x = std::max(0, x0); x <= std::min(799, x1); x++)
                if (px(x, y) != kBg) return false;
        return true;
    }
    U16 waypoint(POINT r, const char* name = "WP") {
        WAYPOINT w{};
        w.u8Status = WPT_STATUS_TEMPORARY;
        w.pt = abs(r);
        memcpy(w.sName, name, std::min(strlen(name), sizeof w.sName));
        return T_NAV_nAddWaypoint(&w, FALSE);
    }
    static U16 pal(U32 k) { return COLOR_colEntry(148 + k); }
    static U16 ink(U32 i) { return COLOR_colEntry(80 + i); }

    std::vector<U32> m_pixels = std::vector<U32>(800 * 480 / 2, kBg * 0x10001u);
    BITMAP m_bmp{};
    NAV_VIEW_INFO m_nvi{};
    S32 m_e = 0;
};
TESSIX_PROCESS_PER_TEST(Highway);

// ---- Perspective polylines: clipping at the region's edges and trivial rejection.

struct LineCase {
    const char* name;
    std::vector<std::pair<double, double>> points;  // in eye offsets, relative to the centre
    std::vector<std::pair<double, double>> ends;    // where the drawn line must reach
    S32 blankBelowY, blankRightOfX;                 // nothing past the region's edge
};

class HighwayLine : public Highway, public ::testing::WithParamInterface<LineCase> {};
TESSIX_PROCESS_PER_TEST(HighwayLine);

TEST_P(HighwayLine, ClippedToTheVisibleRegion) {
    const LineCase& c = GetParam();
    std::vector<POINT> pts;
    for (auto& p : c.points) pts.push_back(rel(p.first, p.second));
    gr_SetColor(&m_nvi.GrContext, 7);
    T_NAV_vRenderPerspectivePolyLineMM(pts.data(), (S32)pts.size(), &m_nvi);
    for (auto& e : c.ends) {
        const POINT s = screen(rel(e.first, e.second));
        EXPECT_TRUE(near(s, 2, pal(7))) << "no line at " << s.x << "," << s.y;
    }
    EXPECT_TRUE(blank(0, 0, 799, c.blankBelowY));
    EXPECT_TRUE(blank(c.blankRightOfX, 0, 799, 479));
    if (c.ends.empty()) {
        EXPECT_TRUE(blank(0, 0, 799, 479));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, HighwayLine,
    ::testing::Values(
        // Behind the eye to ahead: starts on the near line (y = 40 on screen).
        LineCase{"FromBehindTheEye", {{0, -2}, {0, 2}}, {{0, -0.5}, {0, 2}}, 36, 799},
        // From outside the right edge: ends on it (x = 600 on screen).
        LineCase{
            "AcrossTheRightEdge", {{3, -0.25}, {0, 2}}, {{21.0 / 11 * 4 / 7, 13.0 / 11}, {0, 2}}, -1, 603},
        // Both ends beyond 4 E between the edges: nothing, though the segment cuts the far circle.
        LineCase{"BeyondTheFarLimit", {{-1.5, 3.8}, {1.5, 3.8}}, {}, 479, 799},
        LineCase{"BothBehindTheNearLine", {{-0.2, -0.7}, {0.2, -0.8}}, {}, 479, 799},
        LineCase{
            "InsideThroughout", {{-0.5, 0}, {0.5, 1}, {0, 2.5}}, {{-0.5, 0}, {0.5, 1}, {0, 2.5}}, -1, 799}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// ---- Tracks: gaps, the current track's switch and the palette's colour swaps.

TEST_F(Highway, TrackBreaksAtGapsAndFollowsThePalette) {
    TRACK_V3* track = new TRACK_V3{};
    U_NAV_vClearTrack(&track->sHeader);
    U_NAV_vAddTrackPoint(track, abs(rel(-0.45, 0.5)), 0, FALSE);
    U_NAV_vAddTrackPoint(track, abs(rel(-0.45, 1.5)), 0, FALSE);
    U_NAV_vAddTrackPoint(track, abs(rel(0.45, 1.5)), 0, TRUE);
    U_NAV_vAddTrackPoint(track, abs(rel(0.45, 0.5)), 0, FALSE);
    U_NAV_vAddTrackPoint(track, abs(rel(0.45, 0.1)), 0, FALSE);
    const struct { U32 spal, colour, drawn; } cases[] = {{1, 15, 0}, {2, 12, 15}, {3, 0, 15}, {2, 5, 5}};
    for (const auto& c : cases) {
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        set("SPAL", c.spal);
        T_NAV_vRenderPerspectiveTrack(track, &m_nvi, FALSE, 2, c.colour);
        const POINT a = screen(rel(-0.45, 1)), gap = screen(rel(0, 1.5)), b = screen(rel(0.45, 0.3));
        EXPECT_TRUE(near(a, 1, pal(c.drawn))) << c.spal << " " << c.colour;
        EXPECT_TRUE(near(b, 1, pal(c.drawn))) << c.spal << " " << c.colour;
        EXPECT_FALSE(painted(gap, 2)) << "line across the gap";
    }
    // The current track hidden by "SCTV" draws in no style.
    std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
    H_DATABASE_bUpdateValueBoolean(FCC("SCTV"), FALSE, P_NORMAL);
    for (U32 style = 0; style <= 3; style++) T_NAV_vRenderPerspectiveTrack(track, &m_nvi, TRUE, style, 5);
    EXPECT_TRUE(blank(0, 0, 799, 479));
    delete track;
}

// Saved tracks near the view draw as the track renderer draws them, whether their boxes let the
// overlay skip loading them or not: in view, across an edge, wholly behind or beside the wedge,
// and across the date line with the view beside it.
TEST_F(Highway, SavedTracksDrawAsTheTrackRendererDrawsThem) {
    struct Track {
        U32 style, colour;
        std::vector<std::pair<double, double>> points;  // in eye offsets, relative to the centre
    };
    const struct {
        const char* name;
        S32 centreX;
        std::vector<Track> tracks;
    } cases[] = {
        {"NearTheView",
         kLon10,
         {{2, 5, {{-0.3, 0.2}, {0.3, 1.5}, {-0.2, 2.5}}},
          {3, 7, {{-2, 1}, {0.4, 1.2}}},
          {0, 12, {{-0.2, 0.4}, {-0.1, 0.45}, {0, 0.5}, {0.1, 0.55}, {0.6, 1.6}}},
          {2, 9, {{-0.5, -2.5}, {0.5, -1.5}}},
          {2, 3, {{1.5, 0}, {2, 0.5}, {3, 0.6}}}}},
        // Its box's corners both lie right of the wedge once made relative, the track does not.
        {"AcrossTheDateLine", 20038300 - 4096, {{2, 5, {{-0.3, 0.3}, {0.9, 0.3}, {2, 0.3}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        T_NAV_vDeleteAllTracksWaypointsRoutes(TRUE);
        m_nvi.ptCenterMM = m_nvi.ptOffsetCenterMM = POINT{c.centreX, kLat45};
        m_nvi.ptBoatMM = abs(rel(0, -3));  // the boat stays off the picture
        std::vector<std::unique_ptr<TRACK_V3>> made;
        for (const Track& t : c.tracks) {
            made.push_back(std::make_unique<TRACK_V3>());
            TRACK_V3* track = made.back().get();
            U_NAV_vClearTrack(&track->sHeader);
            for (const auto& [x, y] : t.points) {
                POINT a = abs(rel(x, y));
                if (a.x > 20038300) a.x -= 40076600;
                U_NAV_vAddTrackPoint(track, a, 0, FALSE);
            }
            TRACK_V3 stored = *track;
            const U16 slot = T_NAV_nAddTrack(&stored, 0, "T", TRUE);
            ASSERT_NE(NAV_NO_INDEX, slot);
            T_NAV_bSetTrackStyle(slot, t.style);
            T_NAV_bSetTrackColor(slot, t.colour);
        }
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        T_NAV_vDrawHighwayOverlay(&m_nvi);
        const std::vector<U32> overlay = m_pixels;
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        for (size_t i = 0; i < made.size(); i++)
            T_NAV_vRenderPerspectiveTrack(made[i].get(), &m_nvi, FALSE, c.tracks[i].style,
                                          c.tracks[i].colour);
        EXPECT_FALSE(blank(0, 0, 799, 479));
        EXPECT_TRUE(overlay == m_pixels);
    }
}

// ---- Target rings: a ring cut by the region's edges ends on its last visible whole degree.

TEST_F(Highway, TargetRingEndsWithinADegreeOfTheEdge) {
    const S32 r = (S32)((S64)U_NAV_u16ScalingMMPerKm(kLat45) * T_NAV_pGetScaleBarLengths(20)->nMeters / 1024);
    geometry(6 * r);
    m_nvi.nChartScale = 22;
    const POINT c = rel(0, -0.5 + 1.0 / 12);  // the first ring reaches r / 2 behind the near line
    set("ITWP", waypoint(c));
    T_NAV_vDrawHighwayOverlay(&m_nvi);
    const NAV_PERSPECTIVE P(&m_nvi);
    S32 crossings = 0;
    for (S32 k = 1; k <= 3; k++) {
        auto at = [&](S32 a) {
            return POINT{c.x + (S32)(((S64)k * r * U_NAV_nIntSin(a)) >> 16),
                         c.y + (S32)(((S64)k * r * U_NAV_nIntCos(a)) >> 16)};
        };
        for (S32 a = 0; a < 360; a++) {
            const bool v0 = P.bVisible(at(a)), v1 = P.bVisible(at(a + 1));
            // Only changes seen at the 5-degree points are followed to the degree.
            if (v0 == v1 || P.bVisible(at(a / 5 * 5)) == P.bVisible(at(a / 5 * 5 + 5))) continue;
            crossings++;
            const POINT last = screen(at(v0 ? a : a + 1));
            EXPECT_TRUE(near(last, 2, pal(23))) << "ring " << k << " at " << a << " degrees";
        }
    }
    EXPECT_GE(crossings, 2);
}

// The coarsest scales have no scale-bar row two below them: the table's first row serves.
TEST_F(Highway, TargetRingsAtTheCoarsestScales) {
    for (S32 scale : {8, 9}) {
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        const S32 r =
            (S32)((S64)U_NAV_u16ScalingMMPerKm(kLat45) * T_NAV_pGetScaleBarLengths(8)->nMeters / 1024);
        geometry(6 * r);
        m_nvi.nChartScale = scale;
        set("ITWP", waypoint(rel(0, 0.5)));
        T_NAV_vDrawHighwayOverlay(&m_nvi);
        EXPECT_TRUE(near(screen(rel(0, 0.5 + 1.0 / 6)), 2, pal(23))) << scale;
    }
}

// ---- The compass ribbon.

struct CompassCase {
    float heading;
    U32 unit;
    float variation;
    S32 firstLabel, offset;
};

class HighwayCompass : public Highway, public ::testing::WithParamInterface<CompassCase> {};
TESSIX_PROCESS_PER_TEST(HighwayCompass);

TEST_P(HighwayCompass, SeventeenPostsFortyDegreesEachSide) {
    const CompassCase& c = GetParam();
    set("SUHD", c.unit);
    H_DATABASE_bUpdateValueFloat(FCC("IMGV"), c.variation, P_NORMAL);
    m_nvi.fHeading = c.heading;
    m_nvi.nChartScale = 16;
    // An eye far enough back to see every post.
    m_nvi.nEyeOffsetMM = 4 << (16 - 4);
    NAV_COMPASS_POST posts[17];
    ASSERT_EQ(17u, T_NAV_u32HighwayCompassPosts(&m_nvi, posts));
    for (S32 i = 0; i < 17; i++) {
        EXPECT_EQ((c.firstLabel + 5 * i) % 360, posts[i].s32Bearing);
        EXPECT_EQ((posts[i].s32Bearing + c.offset) % 360, posts[i].s32True);
    }
    EXPECT_LT(posts[0].ptScreen.x, posts[16].ptScreen.x);
}

INSTANTIATE_TEST_SUITE_P(Headings, HighwayCompass,
                         ::testing::Values(CompassCase{3, 0, 0, 320, 0}, CompassCase{357, 0, 0, 315, 0},
                                           CompassCase{0, U_DEG_MAGNETIC, 10, 310, 10},
                                           CompassCase{0, 0, 10, 320, 0}));

TEST_F(Highway, CompassKeepsToTheSideEdgesAndLowersTheEdgeWord) {
    m_nvi.nChartScale = 16;
    m_nvi.nEyeOffsetMM = 1 << (16 - 6);  // the posts' circle is 4 E: the side edges cut it
    m_nvi.fHeading = 0;
    NAV_COMPASS_POST posts[17];
    const U32 n = T_NAV_u32HighwayCompassPosts(&m_nvi, posts);
    ASSERT_GT(n, 0u);
    ASSERT_LT(n, 17u);
    S32 lowest = 480;
    for (U32 i = 0; i < n; i++) {
        const S32 off = (posts[i].s32Bearing + 180) % 360 - 180;
        EXPECT_LE(std::abs(off), 30) << posts[i].s32Bearing;
        lowest = std::min(lowest, posts[i].ptScreen.y);
    }
    T_NAV_vDrawHighwayCompass(&m_nvi);
    EXPECT_EQ((U32)lowest, s_u32SkyviewEdge.load());
    const struct {
        S32 b;
        const char* text;
    } labels[] = {{345, "345"}, {15, "015"}, {30, "030"}, {0, Direction_N[0]}, {270, Direction_W[0]}};
    for (const auto& l : labels) {
        char text[18] = {};
        T_NAV_vHighwayCompassLabel(l.b, text);
        EXPECT_STREQ(l.text, text);
    }
}

// ---- Pins, names and AIS labels.

TEST_F(Highway, RouteEndsCarryTheirPinsAndNamesStayInTheStore) {
    const POINT a = rel(-0.5, 1), b = rel(0.5, 1);
    const U16 first = waypoint(a, "ELEVENCHARS"), last = waypoint(b, "END");
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = first;
    s_CurrentRoute.anWaypoint[1] = last;
    const struct {
        U32 spal;
        U16 firstHead, lastHead;
    } cases[] = {{1, ink(10), ink(5)}, {2, ink(5), ink(10)}};
    for (const auto& c : cases) {
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        set("SPAL", c.spal);
        T_NAV_vDrawHighwayOverlay(&m_nvi);
        const POINT sa = screen(a), sb = screen(b);
        EXPECT_TRUE(near(POINT{sa.x, sa.y + 20}, 3, c.firstHead)) << c.spal;
        EXPECT_TRUE(near(POINT{sb.x, sb.y + 20}, 3, c.lastHead)) << c.spal;
    }
    EXPECT_EQ('S', T_NAV_pGetWaypoint(first)->sName[10]);
}

TEST_F(Highway, AisLabelIsTheCallSignOrTheMmsi) {
    set("SAIS", TRUE);
    const POINT at = rel(0, 1);
    ais_DeviceInfo& t = s_aAisDB.TargetStruct[0];
    t = ais_DeviceInfo{};
    POSITION p;
    const POINT mm = abs(at);
    nv_MeterToDegr(&mm, &p);
    t.aisInfo.Latitude = p.lat, t.aisInfo.Longitude = p.lon;
    t.aisInfo.ShipType = 52;
    t.aisInfo.MMSI = 123456789;
    s_aAisDB.NumOfTargets = 1;
    const struct {
        const char* callSign;
        const char* label;
    } cases[] = {{"", "123456789"}, {"ABCDEFGH", "ABCDEFGH"}, {"AB1", "AB1"}};
    for (const auto& c : cases) {
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        memset(t.aisInfo.CallSign, 0, sizeof t.aisInfo.CallSign);
        memcpy(t.aisInfo.CallSign, c.callSign, strlen(c.callSign));  // eight bytes have no end mark
        T_NAV_vDrawHighwayOverlay(&m_nvi);
        S32 x0 = 800, x1 = -1;
        for (S32 y = 0; y < 480; y++)
            for (S32 x = 0; x < 800; x++)
                if (px(x, y) == COLOR_colEntry(101)) x0 = std::min(x0, x), x1 = std::max(x1, x);
        const S32 w = (S32)G_STRING_u32GetWidth(U_MENU_pBold14(), (const BYTE*)c.label);
        EXPECT_NEAR(w, x1 - x0 + 1, 3) << c.label;
        EXPECT_NEAR(screen(at).x, (x0 + x1) / 2, 3) << c.label;
    }
    const struct {
        U32 type;
        int state;
        const ICON* icon;
    } icons[] = {{52, 0, &tug_boat_skyview},      {35, 1, &law_boat_skyview_grey},
                 {36, 2, &sail_boat_skyview_red}, {75, 0, &cargo_boat_skyview},
                 {57, 0, &dredge_boat_skyview},   {64, 1, &passenger_boat_skyview_grey},
                 {31, 0, &tow_boat_skyview},      {99, 0, &unknown_boat_skyview}};
    for (const auto& i : icons) EXPECT_EQ(i.icon, T_NAV_sGetAisPerspetiveIcon(i.type, i.state)) << i.type;
}

// ---- The boat: squashed by where it stands, and kept below the compass.

TEST_F(Highway, BoatIsSquashedByItsHeightOnScreen) {
    const struct {
        double ahead;
        double factor;
    } cases[] = {{0, 0.70710677}, {3, 0.42261824}};
    for (const auto& c : cases) {
        std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
        m_nvi.ptBoatMM = abs(rel(0, c.ahead));
        T_NAV_vDrawHighwayOverlay(&m_nvi);
        const POINT s = screen(rel(0, c.ahead));
        const S32 bottom = s.y - (S32)(37 * 0.7071067657322372);
        ASSERT_EQ(c.factor == 0.70710677, bottom <= 240);
        S32 lo = 480, hi = -1;
        for (S32 y = 0; y < 480; y++)
            for (S32 x = s.x - 40; x <= s.x + 40; x++)
                if (px(x, y) != kBg) lo = std::min(lo, y), hi = std::max(hi, y);
        EXPECT_GE(lo, bottom);
        EXPECT_LE(hi, bottom + (S32)(74 * c.factor));
        EXPECT_GE(hi, bottom + (S32)(74 * c.factor) - 6);
    }
    std::fill(m_pixels.begin(), m_pixels.end(), kBg * 0x10001u);
    s_u32SkyviewEdge = 100;
    T_NAV_vDrawHighwayOverlay(&m_nvi);
    EXPECT_TRUE(blank(0, 0, 799, 479));
}

// ---- Alarm limits: arrival circle and corridor by the navigation state.

struct LimitCase {
    const char* name;
    bool mob, done;
    U32 inip;
    float arrival, offCourse;
    bool circle, corridor;
};

class HighwayLimits : public Highway, public ::testing::WithParamInterface<LimitCase> {};
TESSIX_PROCESS_PER_TEST(HighwayLimits);

TEST_P(HighwayLimits, ArrivalCircleAndCorridor) {
    const LimitCase& c = GetParam();
    const POINT s = rel(0, 0.2), t = rel(0, 2.5);
    s_CurrentRoute.nCount = 2;
    s_CurrentRoute.anWaypoint[0] = waypoint(s);
    s_CurrentRoute.anWaypoint[1] = waypoint(t);
    set("INIP", c.inip);
    H_DATABASE_bUpdateValueFloat(FCC("ITRK"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("CCNC"), c.done, P_NORMAL);
    // Metres such that the radius is E / 4 in Mercator metres.
    const float m = (float)(m_e / 4.0 * 1024 / U_NAV_u16ScalingMMPerKm(kLat45));
    H_DATABASE_bUpdateValueFloat(FCC("SNAA"), c.arrival * m, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("SNAO"), c.offCourse * m, P_NORMAL);
    if (c.mob) s_u16MOBWaypoint = s_CurrentRoute.anWaypoint[0];
    T_NAV_vDrawHighwayOverlay(&m_nvi);
    const S32 r = (S32)(c.arrival * m * U_NAV_u16ScalingMMPerKm(kLat45) / 1024);
    const S32 d = (S32)(c.offCourse * m * U_NAV_u16ScalingMMPerKm(kLat45) / 1024);
    // The circle's side point and the corridor's side line halfway along the leg.
    EXPECT_EQ(c.circle, r > 0 && near(screen(POINT{t.x - r, t.y}), 2, pal(20)));
    EXPECT_EQ(c.corridor, d > 0 && near(screen(POINT{d, (s.y + t.y) / 2}), 2, pal(20)));
}

INSTANTIATE_TEST_SUITE_P(
    States, HighwayLimits,
    ::testing::Values(LimitCase{"Both", false, false, 1, 1, 1, true, true},
                      LimitCase{"ArrivalZeroCorridorOnly", false, false, 1, 0, 1, false, true},
                      LimitCase{"OffCourseZeroCircleOnly", false, false, 1, 1, 0, true, false},
                      LimitCase{"NoLegYet", false, false, 0, 1, 1, false, false},
                      LimitCase{"RouteDone", false, true, 1, 1, 1, false, false},
                      LimitCase{"ManOverboard", true, false, 1, 1, 1, false, false}),
    [](const ::testing::TestParamInfo<LimitCase>& i) { return std::string(i.param.name); });

// ---- The 3D back end: its projection and region tests are used instead.

TEST_F(Highway, PremiumRenderGoesThroughTheThreeDView) {
    // The 3D view's camera over the view centre at scale 16, this thread drawing as the 3D task does:
    // the line lands where the 3D projection puts it, inside the 3D view's clip.
    T_CHART_3D_vInitTask();
    NAV_VIEW_INFO* top = T_CHART_3D_pTop3DView();
    top->nWindowWidth = 800, top->nWindowHeight = 480;
    top->CenterOffset = POINT{400, 551};
    top->nEyeOffsetMM = 1024;
    top->ptOffsetCenterMM = top->ptDataOrigin = m_nvi.ptOffsetCenterMM;
    T_CHART_3D_vUpdate3DView(top);
    m_nvi.bPremiumRender = TRUE;
    m_nvi.ptDataOrigin = top->ptDataOrigin;
    m_nvi.nEyeOffsetMM = top->nEyeOffsetMM;
    m_nvi.nHorizonMM = top->nHorizonMM;
    m_nvi.nClipBottom = top->nClipBottom;
    m_nvi.nClipLeftBottom = top->nClipLeftBottom, m_nvi.nClipRightBottom = top->nClipRightBottom;
    m_nvi.nClipLeftHorizon = top->nClipLeftHorizon, m_nvi.nClipRightHorizon = top->nClipRightHorizon;
    POINT pts[2] = {POINT{-200, 1000}, POINT{200, 1000}};
    gr_SetColor(&m_nvi.GrContext, 7);
    T_NAV_vRenderPerspectivePolyLineMM(pts, 2, &m_nvi);
    POINT mid{0, 1000};
    T_CHART_3D_vProjectPoint(&mid, 0, m_nvi.ptOffsetCenterMM, m_nvi.ptDataOrigin, nullptr);
    EXPECT_TRUE(near(mid, 1, pal(7))) << mid.x << "," << mid.y;
    EXPECT_TRUE(blank(0, 0, 799, mid.y - 3));
}

}  // namespace

// ---- The perspective pane of the PC: the highway view without charts, the geometry for "SNBS" and
// the overlays.

namespace {

class SkyViewPane : public Highway {};
TESSIX_PROCESS_PER_TEST(SkyViewPane);

TEST_F(SkyViewPane, PaintsItsWholePaneAndPublishesItsGeometry) {
    H_DATABASE_bUpdateValueS32(FCC("SNBS"), 18, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("IPFI"), 1, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILAT"), kLat45, P_NORMAL);
    H_DATABASE_bUpdateValueS32(FCC("ILON"), kLon10, P_NORMAL);
    H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 30, P_NORMAL);
    // A target ahead of the boat and a route through it.
    const S32 ahead = 6000;
    const POINT t{kLon10 + (S32)(ahead * 0.5), kLat45 + (S32)(ahead * 0.866)};
    WAYPOINT w{};
    w.u8Status = WPT_STATUS_TEMPORARY;
    w.pt = t;
    memcpy(w.sName, "TARGET", 6);
    set("ITWP", T_NAV_nAddWaypoint(&w, FALSE));
    WINDOW_SPECIFICATION spec{};
    spec.drawWindow.s32ClipLeft = 0;
    spec.drawWindow.s32ClipRight = 799;
    spec.drawWindow.s32ClipBottom = 0;
    spec.drawWindow.s32ClipTop = 479;
    T_CHART_3D_vDrawPremium(&m_bmp, &spec);
    S32 v = 0;
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCC("IBPM"), &v));
    EXPECT_EQ(14 << (32 - 18), v);
    ASSERT_TRUE(H_DATABASE_bFetchS32(FCC("IBEO"), &v));
    EXPECT_EQ(1 << 12, v);
    for (S32 y = 0; y < 480; y += 7)
        for (S32 x = 0; x < 800; x += 7) ASSERT_NE(kBg, px(x, y)) << x << "," << y;
    if (getenv("HIGHWAY_PNG")) G_PNG_bWriteBitmap(getenv("HIGHWAY_PNG"), &m_bmp);
}

}  // namespace
