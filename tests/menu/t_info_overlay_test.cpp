// The data-box overlays and the almanac behind the ice-fishing overlay.

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "fixtures/test_clock.h"
#include "graphics/canvas.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_string.h"
#include "graphics/text_reference.h"
#include "menu/t_info_icons.h"
#include "menu/t_info_layers.h"
#include "navscreens/castro.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

using tessix_test::Canvas;

constexpr COLOR kBackground = 0x1234;

void setU32(const char (&k)[5], U32 v, DATA_TYPE t = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
void setFloat(const char (&k)[5], float v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
const FONT_DEF* bold(U32 size) {
    return &sans_fonts[0][size];
}
COLOR entry(U32 e) {
    return gCOLOR_pcolColorTable[e];
}

// Text pieces written one after the other from a point, as the overlays do.
struct Piece {
    const char* text;
    U32 size;
};
void expectLine(BITMAP* b, POINT at, std::initializer_list<Piece> pieces, COLOR text, COLOR outline) {
    for (const Piece& p : pieces) G_STRING_vPutWithOutline(b, text, &at, bold(p.size), p.text, outline);
}

void expectSame(Canvas& drawn, Canvas& expected, const std::string& what) {
    EXPECT_FALSE(expected.Changed().empty()) << what;
    EXPECT_EQ(drawn.Changed(), expected.Changed()) << what;
    for (const auto& p : expected.Changed())
        ASSERT_EQ(drawn.At(p.first, p.second), expected.At(p.first, p.second)) << what;
}

class Overlays : public tessix_test::TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        U_CONVERT_vInitialiseConversionUtility();
        setU32("SDBO", DATA_BOXES_OVERLAY);
        setU32("SUDP", U_METRES);
        setU32("SUSP", U_KNOTS);
        setU32("SFMT", SMALL_TENTHS);
        setU32("SITF", 4);
        H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        setU32("SDST", 0);
        setU32("BDEP", FCC("IDEP"), D_FCID);
        setU32("BSPD", FCC("ISPD"), D_FCID);
        setU32("BTMP", FCC("ITMP"), D_FCID);
        setU32("BHDG", FCC("IHDG"), D_FCID);
        setU32("BBAT", FCC("IBAT"), D_FCID);
    }
};

// --- Numbers and their rows ---

TEST_F(Overlays, DepthTenthsFollowTheDigitsFormat) {
    setFloat("IDEP", 12.9f, D_DEPTH);
    struct Case {
        DIGITS_FORMAT format;
        std::initializer_list<Piece> pieces;
    } const kCases[] = {
        {NO_TENTHS, {{"12", 62}, {"m", 21}}},  // the digit is dropped, not rounded
        {DONT_FORCE, {{"12", 62}, {"m", 21}}},
        {SMALL_TENTHS, {{"12", 62}, {".9", 32}, {"m", 21}}},
        {LARGE_TENTHS, {{"12", 62}, {".9", 62}, {"m", 21}}},
    };
    for (const Case& c : kCases) {
        setU32("SFMT", c.format);
        Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
        T_INFO_vDrawSonarDataBoxOverlay(drawn.bitmap(), SONAR_VIEW_PRIORITY);
        expectLine(expected.bitmap(), {10, 12}, c.pieces, entry(32), entry(35));
        expectSame(drawn, expected, std::to_string(c.format));
    }
}

TEST_F(Overlays, SonarRowsStackUpwardAndMissingReadingsCloseTheGap) {
    setU32("IDTM", 1700000000, D_DATETIME);  // 22:13 UTC
    setFloat("ISPD", 5.0f / 1.943844f, D_SPEED);
    setFloat("IDEP", 3.25f, D_DEPTH);
    Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
    T_INFO_vDrawSonarDataBoxOverlay(drawn.bitmap(), SONAR_VIEW_PRIORITY);
    BITMAP* e = expected.bitmap();
    expectLine(e, {10, 12}, {{"22:13", 32}}, entry(32), entry(35));
    // No temperature: speed takes its place.
    expectLine(e, {10, 51}, {{"5", 44}, {".0", 32}, {"kts", 21}}, entry(32), entry(35));
    expectLine(e, {10, 102}, {{"3", 62}, {".2", 32}, {"m", 21}}, entry(32), entry(35));
    expectSame(drawn, expected, "sonar");

    // The side-looking views leave the time out.
    Canvas side(800, 480, kBackground), sideExpected(800, 480, kBackground);
    setU32("SSSC", 2);
    T_INFO_vDrawSonarDataBoxOverlay(side.bitmap(), SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY);
    expectLine(sideExpected.bitmap(), {10, 12}, {{"5", 44}, {".0", 32}, {"kts", 21}}, entry(32), entry(35));
    expectLine(sideExpected.bitmap(), {10, 63}, {{"3", 62}, {".2", 32}, {"m", 21}}, entry(32), entry(35));
    expectSame(side, sideExpected, "side");
}

TEST_F(Overlays, RadarViewListsDepthFirstNearTheTopAndMovesDownForTheCursor) {
    setFloat("IDEP", 12.9f, D_DEPTH);
    setFloat("ISPD", 5.0f / 1.943844f, D_SPEED);
    for (const bool cursor : {false, true}) {
        setU32("ICAC", cursor ? 1 : 0);
        const S32 top = cursor ? 363 : 408;
        Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
        T_INFO_vDrawChartDataBoxOverlay(drawn.bitmap(), RADAR_VIEW_PRIORITY);
        // Always inverted: white text with a black outline.
        expectLine(expected.bitmap(), {10, top}, {{"12", 62}, {".9", 32}, {"m", 21}}, entry(35), entry(32));
        expectLine(expected.bitmap(), {10, top - 58}, {{"5", 44}, {".0", 32}, {"kts", 21}}, entry(35),
                   entry(32));
        expectSame(drawn, expected, cursor ? "cursor" : "no cursor");
    }
}

TEST_F(Overlays, DistanceToGoTakesTheUnitOfTheDistanceSetting) {
    setU32("INIP", 1);
    setFloat("IDTG", 1852.0f, D_DISTANCE);
    struct Case {
        UNIT_TYPE setting;
        const char *integer, *tenths, *unit;
    } const kCases[] = {
        {U_NAUT_MILES_FT, "1", ".0", "nm"}, {U_NAUT_MILES_M, "1", ".0", "nm"},
        {U_NAUT_MILES, "1", ".0", "nm"},    {U_KM, "1", ".9", "km"},
        {U_STAT_MILES, "1", ".2", "sm"},
    };
    for (const Case& c : kCases) {
        setU32("SUDS", c.setting);
        Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
        T_INFO_vDrawChartDataBoxOverlay(drawn.bitmap(), CHART_VIEW_PRIORITY);
        expectLine(expected.bitmap(), {10, 13}, {{c.integer, 44}, {c.tenths, 32}, {c.unit, 21}}, entry(32),
                   entry(35));
        expectSame(drawn, expected, c.unit);
    }
}

TEST_F(Overlays, MagneticCourseNeedsTheVariation) {
    setU32("SUHD", U_DEG_MAGNETIC);
    setFloat("IHDG", 5.0f, D_HEADING);
    enum Variation { NONE, STALE, KNOWN };
    struct Case {
        Variation variation;
        const char* course;
    } const kCases[] = {
        {NONE, "---"},
        {STALE, "---"},  // left invalid when the fix that gave it went: the course is not turned by it
        {KNOWN, "0"},    // 359.6 shows as 0
    };
    tessix_test::TestClock clock;
    for (const Case& c : kCases) {
        if (c.variation == STALE) {
            // Written with the fix's time-out and left to expire.
            H_DATABASE_bUpdateEverythingFloat(FCC("IMGV"), 5.4f, P_NORMAL, D_HEADING, nullptr, 1);
            clock.advance(2000);
        }
        if (c.variation == KNOWN) setFloat("IMGV", 5.4f, D_HEADING);
        Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
        T_INFO_vDrawChartDataBoxOverlay(drawn.bitmap(), CHART_VIEW_PRIORITY);
        expectLine(expected.bitmap(), {10, 13}, {{c.course, 44}, {"\272m", 21}}, entry(32), entry(35));
        expectSame(drawn, expected, std::string("variation ") + std::to_string(c.variation));
    }
}

TEST_F(Overlays, NothingWithTheBoxesOff) {
    setU32("SDBO", DATA_BOXES_OFF);
    setFloat("IDEP", 12.9f, D_DEPTH);
    setU32("IDTM", 1700000000, D_DATETIME);
    Canvas canvas(800, 480, kBackground);
    T_INFO_vDrawSonarDataBoxOverlay(canvas.bitmap(), SONAR_VIEW_PRIORITY);
    T_INFO_vDrawChartDataBoxOverlay(canvas.bitmap(), CHART_VIEW_PRIORITY);
    T_INFO_vDrawIceDataBoxOverlay(canvas.bitmap(), SONAR_VIEW_PRIORITY);
    EXPECT_TRUE(canvas.Changed().empty());
}

TEST_F(Overlays, ColourPairsFollowTheViewAndItsPalette) {
    struct Case {
        LAYER_ID view;
        const char* key;  // palette setting, or null
        U32 value;
        COLOR text, outline;  // 0xFFFF/0x0000 stand for the white and black entries
    } const kCases[] = {
        {SONAR_VIEW_PRIORITY, "SSPL", 1, 32, 35},
        {SONAR_VIEW_PRIORITY, "SSPL", 8, 35, 32},
        {SONAR_VIEW_PRIORITY, "SSPL", 22, 35, 32},
        {SONAR_VIEW_PRIORITY, "SSPL", 18, 32, 35},
        {NADRELIMAGING_VIEW_PRIORITY, "SDSC", 2, 32, 35},
        {NADRELIMAGING_VIEW_PRIORITY, "SDSC", 1, 35, 32},
        {SONAR_SIDEVIEW, "SSSC", 0, 35, 32},
        {RADAR_VIEW_PRIORITY, nullptr, 0, 35, 32},
        {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, nullptr, 0, 32, 35},
    };
    for (const Case& c : kCases) {
        if (c.key)
            H_DATABASE_bUpdateEverythingU32(MAKE_FOURCHARID(c.key[0], c.key[1], c.key[2], c.key[3]), c.value,
                                            P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        COLOR outline = 0;
        EXPECT_EQ(T_INFO_u32GetDataBoxOverlayColor(c.view, &outline), entry(c.text))
            << c.view << " " << c.value;
        EXPECT_EQ(outline, entry(c.outline)) << c.view << " " << c.value;
    }
    // Chart views: grey text on a chart palette other than the first.
    COLOR outline = 0;
    EXPECT_EQ(T_INFO_u32GetDataBoxOverlayColor(CHART_VIEW_PRIORITY, &outline), entry(32));
    setU32("SPAL", 2);
    EXPECT_EQ(T_INFO_u32GetDataBoxOverlayColor(CHART_VIEW_PRIORITY, &outline), 0x94B2);
    EXPECT_EQ(outline, entry(35));
    setU32("SPAL", 1);
    EXPECT_EQ(T_INFO_u32GetDataBoxOverlayColor(CHART_VIEW_PRIORITY, &outline), entry(32));
}

// --- The almanac ---

// Expected values computed with PyEphem 4.1.4 (Observer at sea level, standard refraction, upper
// limb of the sun; next_rising / next_setting from 0:00 UTC of the date, and the next day's
// rising), given here as UTC clock times. The almanac's low-precision formulas hold them to 6
// minutes. Where the sun stays up it rises 12 hours before and sets 12 hours after its noon, and
// where it stays down both fall at noon: those rows are the almanac's own rule, to the minute.
struct SunCase {
    double lat, lon;
    U32 year, month, day;
    int rise, set, nextRise;  // minutes after 0:00 UTC
    int tolerance;
};
const SunCase kSunCases[] = {
    {60.17, 24.94, 2026, 6, 21, 0 * 60 + 53, 19 * 60 + 51, 0 * 60 + 54, 6},      // Helsinki, midsummer
    {40.71, -74.01, 2026, 12, 14, 12 * 60 + 12, 21 * 60 + 30, 12 * 60 + 13, 6},  // New York
    {-33.87, 151.21, 2026, 3, 20, 19 * 60 + 58, 8 * 60 + 7, 19 * 60 + 59, 6},    // Sydney, equinox
    {48.85, 2.35, 2026, 1, 10, 7 * 60 + 41, 16 * 60 + 15, 7 * 60 + 41, 6},       // Paris
    {69.65, 18.96, 2026, 6, 21, 22 * 60 + 46, 22 * 60 + 45, 22 * 60 + 46, 1},    // Tromso, midnight sun
    {69.65, 18.96, 2026, 12, 21, 10 * 60 + 42, 10 * 60 + 42, 10 * 60 + 42, 1},   // Tromso, polar night
};

int minutesApart(int a, int b) {
    const int d = ((a - b) % 1440 + 1440) % 1440;
    return d > 720 ? 1440 - d : d;
}

TEST(Almanac, SunriseAndSunsetAgreeWithAnIndependentEphemeris) {
    for (const SunCase& c : kSunCases) {
        U32 rh = 99, rm = 99, sh = 99, sm = 99, nh = 99, nm = 99;
        ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(c.lat, c.lon, c.year, c.month, c.day, 0.0, &rh, &rm, &sh,
                                                 &sm, &nh, &nm))
            << c.lat;
        EXPECT_LE(minutesApart((int)(rh * 60 + rm), c.rise), c.tolerance)
            << c.lat << " rise " << rh << ":" << rm;
        EXPECT_LE(minutesApart((int)(sh * 60 + sm), c.set), c.tolerance)
            << c.lat << " set " << sh << ":" << sm;
        EXPECT_LE(minutesApart((int)(nh * 60 + nm), c.nextRise), c.tolerance)
            << c.lat << " next " << nh << ":" << nm;
    }
}

// The moon's elongation at 0:00 UTC (PyEphem) gives the current step; the date of the principal
// phase after it is PyEphem's next_*_moon from that instant.
struct MoonCase {
    U32 year, month, day;
    U32 phase, nextMonth, nextDay;
};
const MoonCase kMoonCases[] = {
    {2026, 3, 20, 3, 3, 25},    // 12 deg past new: next first quarter 2026/3/25 19:17
    {2026, 12, 14, 3, 12, 17},  // waxing crescent (54 deg): first quarter 2026/12/17 05:42
    {2027, 1, 20, 5, 1, 22},    // waxing gibbous (144 deg): full moon 2027/1/22 12:17
    {2026, 7, 1, 7, 7, 7},      // just past full (191 deg): last quarter 2026/7/7 19:28
    {2026, 12, 31, 1, 1, 7},    // just past last quarter (272 deg): new moon 2027/1/7 20:24
};

TEST(Almanac, NextMoonPhaseAgreesWithAnIndependentEphemeris) {
    for (const MoonCase& c : kMoonCases) {
        U32 a, b, d, e, f, g;
        ASSERT_TRUE(
            ASTRO_bGetSunriseSunsetTimes(48.85, 2.35, c.year, c.month, c.day, 0.0, &a, &b, &d, &e, &f, &g));
        U32 phase = 0, month = 0, day = 0;
        EXPECT_TRUE(ASTRO_bGetNextMoonPhase(48.85, 2.35, c.year, c.month, c.day, 0.0, &phase, &month, &day));
        EXPECT_EQ(phase, c.phase) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(month, c.nextMonth) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(day, c.nextDay) << c.year << "/" << c.month << "/" << c.day;
    }
}

TEST(Almanac, TomorrowFollowsTheLastDateAcrossMonthAndYear) {
    struct Case {
        U32 y, m, d, ty, tm, td;
    } const kCases[] = {{2026, 12, 31, 2027, 1, 1}, {2028, 2, 28, 2028, 2, 29}, {2026, 2, 28, 2026, 3, 1}};
    for (const Case& c : kCases) {
        U32 a, b, e, f, g, h;
        ASTRO_bGetSunriseSunsetTimes(48.85, 2.35, c.y, c.m, c.d, 0.0, &a, &b, &e, &f, &g, &h);
        U32 d = 0, m = 0, y = 0;
        ASSERT_TRUE(ASTRO_bGetDateTomorrow(&d, &m, &y));
        EXPECT_EQ(y, c.ty);
        EXPECT_EQ(m, c.tm);
        EXPECT_EQ(d, c.td);
    }
}

// --- The ice-fishing overlay's next sun event ---

// The clock times of the user's zone: at UTC and at Paris's own hour east, where the same hours
// of the day are other UTC times and the almanac works on the user's date.
TEST_F(Overlays, IceOverlayShowsTheNextSunEvent) {
    setFloat("ILTD", 48.85f, D_POSITION_LAT);
    setFloat("ILND", 2.35f, D_POSITION_LON);
    for (S32 zone : {0, 60}) {
        H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), zone, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
        const U32 midnight = 1768003200 - 60 * zone;  // 2026-01-10 0:00 in the zone
        U32 rh, rm, sh, sm, nh, nm;
        ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(48.85f, 2.35f, 2026, 1, 10, zone / 60.0, &rh, &rm, &sh, &sm,
                                                 &nh, &nm));
        struct Case {
            U32 secondsOfDay;
            U32 h, m;
        } const kCases[] = {
            {5 * 3600, rh, rm},   // before sunrise: today's sunrise
            {12 * 3600, sh, sm},  // daylight: today's sunset
            {20 * 3600, nh, nm},  // after sunset: tomorrow's sunrise
        };
        for (const Case& c : kCases) {
            setU32("IDTM", midnight + c.secondsOfDay, D_DATETIME);
            Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
            T_INFO_vDrawIceDataBoxOverlay(drawn.bitmap(), CHART_VIEW_PRIORITY);
            BITMAP* e = expected.bitmap();
            // Black text: the white sun.
            const POINT icon = {10, 5};
            G_ICON_vPut(e, &T_INFO_SunWhiteIcon, &icon);
            char event[16], now[16];
            snprintf(event, sizeof event, "%02u:%02u", c.h, c.m);
            snprintf(now, sizeof now, "%02u:00", c.secondsOfDay / 3600);
            expectLine(e, {52, 13}, {{event, 32}}, entry(32), entry(35));
            expectLine(e, {10, 53}, {{now, 44}}, entry(32), entry(35));
            expectSame(drawn, expected, std::string(event) + " at " + std::to_string(zone));
        }
    }
}

TEST_F(Overlays, IceOverlayInSonarViewsAddsTheMoonRow) {
    setFloat("ILTD", 48.85f, D_POSITION_LAT);
    setFloat("ILND", 2.35f, D_POSITION_LON);
    setU32("IDTM", 1797206400 + 12 * 3600, D_DATETIME);  // 2026-12-14 12:00 UTC
    setU32("SSPL", 1);
    setFloat("IBAT", 87.6f, D_PERCENT);
    U32 rh, rm, sh, sm, nh, nm;
    ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(48.85f, 2.35f, 2026, 12, 14, 0.0, &rh, &rm, &sh, &sm, &nh, &nm));
    Canvas drawn(800, 480, kBackground), expected(800, 480, kBackground);
    T_INFO_vDrawIceDataBoxOverlay(drawn.bitmap(), SONAR_VIEW_PRIORITY);
    BITMAP* e = expected.bitmap();
    const POINT moon = {10, 11};
    G_ICON_vPut(e, &T_INFO_MoonFirstQuarterIcon, &moon);
    expectLine(e, {44, 13}, {{"12/17", 32}}, entry(32), entry(35));
    const POINT sun = {10, 45};
    G_ICON_vPut(e, &T_INFO_SunWhiteIcon, &sun);
    char event[16];
    snprintf(event, sizeof event, "%02u:%02u", sh, sm);
    expectLine(e, {52, 53}, {{event, 32}}, entry(32), entry(35));
    expectLine(e, {10, 93}, {{"12:00", 44}}, entry(32), entry(35));
    expectLine(e, {10, 150}, {{"87", 44}, {"%", 21}}, entry(32), entry(35));
    expectSame(drawn, expected, "moon");
}

}  // namespace
