// The almanac's formulas, calendar steps, validity bits and the shared instance's rules.

#include "navscreens/castroinfo.h"

#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"
#include "fixtures/test_runtime.h"
#include "navscreens/castro.h"
#include "vectorkit/tc_interface.h"
#include "vectorkit/tc_moon_phase.h"

namespace {

constexpr U32 kAllBits = 0xFE7F;

int minutesOfDay(U32 h, U32 m) {
    return (int)(h * 60 + m);
}

// The clock minute of an hour value, folded into the day.
int minutesOf(double hours) {
    return (int)floor(fmod(fmod(hours, 24.0) + 24.0, 24.0) * 60.0 + 1e-9);
}

// Expected counts from Python's calendar.timegm: (noon of the date - 2000-01-01 12:00) / 86400.
TEST(Almanac, DayCountsFollowTheCalendar) {
    struct Case {
        U32 y, m, d;
        double want;
    } const kCases[] = {
        {2000, 1, 1, 0},     {2024, 6, 21, 8938},  {1970, 1, 1, -10957},
        {2024, 2, 29, 8825}, {2038, 1, 19, 13898}, {2026, 12, 31, 9861},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(CAstroInfo::dConvertDaysToJ2000(c.y, c.m, c.d, 12), c.want)
            << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(CAstroInfo::dConvertDaysToJ2000(2000, 1, 1, 0), -0.5);
}

TEST(Almanac, AnglesAreReducedIntoOneTurn) {
    const double kTurn = 6.283185307179586;
    for (double a : {0.0, 1.0, -1.0, 7.0, -7.0, 1000.5, -1000.5}) {
        const double r = CAstroInfo::dAngleInRange(a);
        EXPECT_GE(r, 0.0) << a;
        EXPECT_LT(r, kTurn) << a;
        EXPECT_NEAR(remainder(r - a, kTurn), 0.0, 1e-9) << a;
    }
}

struct SunTimes {
    double d, rise, set, am, pm;
};

SunTimes sunOf(CAstroInfo& a, U32 y, U32 m, U32 day) {
    a.bCalculateAlmanac(y, m, day, 0.0);
    SunTimes s;
    a.bCalculateAlmanc(false, s.d, s.rise, s.set, s.am, s.pm);
    return s;
}

TEST(Almanac, EquatorHasSixHourHalfDaysAndNoTwilight) {
    CAstroInfo a(0.0, 0.0);
    for (U32 month : {1u, 4u, 7u, 10u}) {
        const SunTimes s = sunOf(a, 2026, month, 15);
        EXPECT_NEAR(s.set - s.rise, 12.0, 1e-12) << month;
        EXPECT_EQ(s.am, s.rise) << month;
        EXPECT_EQ(s.pm, s.set) << month;
        EXPECT_EQ(a.m_u32MorningTwilightHours, a.m_u32SunriseHours);
        EXPECT_EQ(a.m_u32MorningTwilightMinutes, a.m_u32SunriseMinutes);
    }
}

// Where the sun stays up it rises 12 hours before and sets 12 hours after noon; where it stays
// down (an arc sine below -1) both fall at noon. Either way the twilights equal them and every
// time converts.
TEST(Almanac, PolarDayAndNightGiveNoonBasedTimes) {
    struct Case {
        double lat;
        U32 month;
        double halfDay;
    } const kCases[] = {
        {80.0, 6, 12.0}, {-80.0, 12, 12.0}, {80.0, 12, 0.0}, {-80.0, 6, 0.0}, {89.99, 12, 0.0},
    };
    for (const Case& c : kCases) {
        CAstroInfo a(c.lat, 10.0);
        const SunTimes s = sunOf(a, 2026, c.month, 21);
        const double noon = c.halfDay == 12.0 ? s.rise + 12 : s.rise;
        EXPECT_TRUE(isfinite(s.rise) && isfinite(s.set)) << c.lat;
        EXPECT_NEAR(fmod(s.set - noon + 48, 24.0), fmod(c.halfDay + 24, 24.0), 1e-9) << c.lat;
        EXPECT_EQ(s.am, c.halfDay == 12.0 ? s.rise : noon) << c.lat;
        EXPECT_EQ(minutesOfDay(a.m_u32SunriseHours, a.m_u32SunriseMinutes), minutesOf(s.rise)) << c.lat;
        EXPECT_EQ(minutesOfDay(a.m_u32EveningTwilightHours, a.m_u32EveningTwilightMinutes), minutesOf(s.pm))
            << c.lat;
        EXPECT_EQ(a.m_u32ValidityFlags, kAllBits) << c.lat;
    }
}

// A sunset past 24 h is reduced and converted against the same date; a sunrise before 0 h
// becomes the previous day's clock time.
TEST(Almanac, TimesOutsideTheDayFoldIntoClockTimes) {
    struct Case {
        double lat, lon;
        U32 month;
        bool riseBelowZero, setPastDay;
    } const kCases[] = {
        {-33.9, 151.2, 6, true, false},  // Sydney in June: sunrise the evening before, UTC
        {21.3, -157.8, 6, false, true},  // Honolulu: sunset after midnight UTC
    };
    for (const Case& c : kCases) {
        CAstroInfo a(c.lat, c.lon);
        const SunTimes s = sunOf(a, 2026, c.month, 21);
        EXPECT_EQ(s.rise < 0, c.riseBelowZero) << c.lat;
        EXPECT_LT(s.set, 24.0) << c.lat;
        if (c.setPastDay) {
            EXPECT_LT(s.set, 12.0) << c.lat;  // 24 was taken off
        }
        EXPECT_EQ(minutesOfDay(a.m_u32SunriseHours, a.m_u32SunriseMinutes), minutesOf(s.rise)) << c.lat;
        EXPECT_EQ(minutesOfDay(a.m_u32SunsetHours, a.m_u32SunsetMinutes), minutesOf(s.set)) << c.lat;
    }
}

TEST(Almanac, TomorrowCrossesMonthsYearsAndLeapDays) {
    struct Case {
        U32 y, m, d, ty, tm, td;
    } const kCases[] = {
        {2026, 12, 31, 2027, 1, 1}, {2024, 2, 28, 2024, 2, 29}, {2000, 2, 28, 2000, 2, 29},
        {2100, 2, 28, 2100, 3, 1},  {2024, 2, 29, 2024, 3, 1},  {2026, 4, 30, 2026, 5, 1},
        {2026, 6, 15, 2026, 6, 16}, {2026, 0, 31, 2026, 0, 32},  // month 0 keeps its month
        {2026, 13, 5, 2027, 1, 6},                               // month 13: January of the next year
    };
    for (const Case& c : kCases) {
        CAstroInfo a(10, 10);
        a.bCalculateAlmanac(c.y, c.m, c.d, 0.0);
        EXPECT_EQ(a.m_u32YearTomorrow, c.ty) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(a.m_u32MonthTomorrow, c.tm) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(a.m_u32DayTomorrow, c.td) << c.y << "-" << c.m << "-" << c.d;
    }
}

// The step is a principal phase only on the day a phase instant falls on (January 2026, UTC:
// full moon the 3rd 10:03, last quarter the 10th 15:48, new moon the 18th 19:52, first quarter the
// 26th 04:47); between them the phase value of the day's noon decides.
TEST(Almanac, PhaseStepsAroundTheNewMoon) {
    struct Case {
        U32 m, d;
        CAstroInfo::AstroQuadrum want;
    } const kCases[] = {
        {1, 17, CAstroInfo::AstroQuadrumWaningCrescent}, {1, 18, CAstroInfo::AstroQuadrumNewMoon},
        {1, 19, CAstroInfo::AstroQuadrumWaxingCrescent}, {1, 25, CAstroInfo::AstroQuadrumWaxingCrescent},
        {1, 26, CAstroInfo::AstroQuadrumFirstQuarter},   {1, 27, CAstroInfo::AstroQuadrumWaxingGibbous},
        {1, 3, CAstroInfo::AstroQuadrumFullMoon},        {1, 4, CAstroInfo::AstroQuadrumWaningGibbous},
        {1, 10, CAstroInfo::AstroQuadrumThirdQuarter},
    };
    for (const Case& c : kCases) {
        CAstroInfo a(0, 0);
        a.bCalculateAlmanac(2026, c.m, c.d, 0.0);
        EXPECT_EQ(a.m_eQuadrum, c.want) << c.m << "/" << c.d;
        EXPECT_EQ(a.m_bMoonWaxing, a.m_dMoonPhaseAngle < 0);
        EXPECT_NEAR(a.m_dMoonPhaseAngle, a.m_dMoonPhase * 180, 1e-12);
    }
    // The new moon of the 18th at 19:52 UTC is that day's, and a day later the next month's.
    CAstroInfo a(0, 0);
    a.bCalculateAlmanac(2026, 1, 18, 0.0);
    EXPECT_EQ(a.m_u32NextNewMoon_u32Month * 100 + a.m_u32NextNewMoon_u32Day, 118u);
    a.bCalculateAlmanac(2026, 1, 19, 0.0);
    EXPECT_EQ(a.m_u32NextNewMoon_u32Month * 100 + a.m_u32NextNewMoon_u32Day, 217u);
    // Three hours east of UTC the same instant falls on the 18th at 22:52; ten hours east, on the 19th.
    a.bCalculateAlmanac(2026, 1, 18, 3.0);
    EXPECT_EQ(a.m_u32NextNewMoon_u32Month * 100 + a.m_u32NextNewMoon_u32Day, 118u);
    a.bCalculateAlmanac(2026, 1, 18, 10.0);
    EXPECT_EQ(a.m_u32NextNewMoon_u32Month * 100 + a.m_u32NextNewMoon_u32Day, 119u);
    EXPECT_EQ(a.m_eQuadrum, CAstroInfo::AstroQuadrumWaningCrescent);
}

// A noon exactly at a quarter instant has the phase angle -90 or 90 degrees, half lit: a crescent.
TEST(Almanac, HalfLitIsACrescent) {
    // python3-ephem: first quarter 2026-01-26 04:47:13 UTC, last quarter 2026-01-10 15:48:18 UTC.
    for (const long long instant : {1769402833LL, 1768060098LL}) {
        CAstroInfo a(0, 0);
        a.bCalculateAlmanac(2026, 1, 20, 0.0);
        SLONG found = 0;
        SINT phase = 0;
        ASSERT_EQ(TC_next_moon_phase((SLONG)instant - 120, &found, &phase), TC_PHASE_OK);
        a.vCalculateMoonPhase((double)(found - 946728000) / 86400.0);
        EXPECT_EQ(a.m_dMoonPercentIlluminated, 50.0) << instant;
        EXPECT_EQ(a.m_eQuadrum, phase == 1 ? CAstroInfo::AstroQuadrumWaxingCrescent
                                           : CAstroInfo::AstroQuadrumWaningCrescent);
    }
}

// Before the reference new moon of 2000 January 6 the phase still lies in [-1, 1) and every
// next phase within the coming month.
TEST(Almanac, DatesBeforeTheReferenceNewMoonKeepTheCycle) {
    for (U32 day : {1u, 5u, 25u}) {
        CAstroInfo a(0, 0);
        a.bCalculateAlmanac(day > 5 ? 1999 : 2000, day > 5 ? 12 : 1, day, 0.0);
        EXPECT_GE(a.m_dMoonPhase, -1.0) << day;
        EXPECT_LT(a.m_dMoonPhase, 1.0) << day;
        const long long today =
            (long long)CAstroInfo::dConvertDaysToJ2000(a.m_u32Year, a.m_u32Month, a.m_u32Day, 12);
        const U32* const kDates[4][3] = {
            {&a.m_u32NextNewMoon_u32Year, &a.m_u32NextNewMoon_u32Month, &a.m_u32NextNewMoon_u32Day},
            {&a.m_u32NextFirstQuarterMoon_u32Year, &a.m_u32NextFirstQuarterMoon_u32Month,
             &a.m_u32NextFirstQuarterMoon_u32Day},
            {&a.m_u32NextFullMoon_u32Year, &a.m_u32NextFullMoon_u32Month, &a.m_u32NextFullMoon_u32Day},
            {&a.m_u32NextLastQuarterMoon_u32Year, &a.m_u32NextLastQuarterMoon_u32Month,
             &a.m_u32NextLastQuarterMoon_u32Day},
        };
        for (const auto& date : kDates) {
            const long long when =
                (long long)CAstroInfo::dConvertDaysToJ2000(*date[0], *date[1], *date[2], 12);
            EXPECT_GE(when, today) << day;
            EXPECT_LE(when, today + 30) << day;
        }
        EXPECT_EQ(a.m_u32ValidityFlags, kAllBits);
    }
}

TEST(Almanac, UnconvertibleDatesLeaveZerosAndNoBits) {
    CAstroInfo a(45, 7);
    EXPECT_EQ(a.m_u32ValidityFlags, CAstroInfo::kConstructed);
    EXPECT_EQ(a.m_eQuadrum, CAstroInfo::AstroQuadrumNewMoon);
    a.m_u32SunriseHours = 5;
    EXPECT_TRUE(a.bCalculateAlmanac(0xFFFFFFFFu, 6, 1, 0.0));
    EXPECT_EQ(a.m_u32SunriseHours, 0u);
    EXPECT_EQ(a.m_u32NextFullMoon_u32Day, 0u);
    EXPECT_EQ(a.m_u32ValidityFlags, CAstroInfo::kConstructed | CAstroInfo::kDate | CAstroInfo::kTomorrowDate |
                                        CAstroInfo::kMoonPhase);
    // Bits are never taken back.
    a.bCalculateAlmanac(2026, 6, 1, 0.0);
    a.bCalculateAlmanac(0xFFFFFFFFu, 6, 1, 0.0);
    EXPECT_EQ(a.m_u32ValidityFlags, kAllBits);
}

TEST(Almanac, ReportLinesAsPrinted) {
    CAstroInfo a(0, 0);
    a.bCalculateAlmanac(2000, 1, 1, 0.0);
    testing::internal::CaptureStdout();
    a.vPrint();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string dashes(50, '-');
    const std::string kLines[] = {
        dashes + "\nLat: 0, Lon: 0, TZ: 0\nToday: 1/1/2000 -- Tomorrow: 1/2/2000\n" + dashes + "\n",
        "Sunrise Today:    6:3:18\nSunset Today:     18:3:18\nSunrise Tomorrow: 6:3:46\n",
        "Morning Twilight: 6:3:18\nEvening Twilight: 18:3:18\n" + dashes +
            "\nMoonrise:    0:0:0\nMoonset:     0:0:0\n",
        "New Moon:    1/6/2000\nFirst Quarter: 1/14/2000\nFull Moon:    1/21/2000\nLast Quarter: 1/28/2000\n",
        "Phase: 0.678182, angle: 122.073, Percent: 23.4503, wax: 0, quad: 8\n",
    };
    for (const std::string& line : kLines)
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

// The almanac tool's reports against python3-ephem over a year (every fifth day): sunrise and
// sunset within 6 minutes up to 60 degrees either side, phase dates the UTC dates of the phases.
TEST(Almanac, ToolAgreesWithPythonEphemWithinItsPrecision) {
    std::string out;
    EXPECT_EQ(
        tessix_test::runProgram({"/usr/bin/python3", ALMANAC_EPHEM_PY, ALMANAC_BIN, "5", "quick"}, "", &out),
        0)
        << out;
    EXPECT_NE(out.find("misses: 0"), std::string::npos) << out;
}

// --- The shared instance (each test runs in a process of its own) ---

// The first test needs the instance before its first use, and the instance is never given back.
TESSIX_PROCESS_PER_TEST(AlmanacInstance);

TEST(AlmanacInstance, MoonDatesFirstCreateAndCompute) {
    U32 d, m, y;
    EXPECT_FALSE(ASTRO_bGetDateTomorrow(&d, &m, &y));
    U32 v[8] = {};
    ASSERT_TRUE(ASTRO_bGetMoonPhaseDates(48.85, 2.35, 2026, 12, 14, 0.0, &v[0], &v[1], &v[2], &v[3], &v[4],
                                         &v[5], &v[6], &v[7]));
    CAstroInfo ref(48.85, 2.35);
    ref.bCalculateAlmanac(2026, 12, 14, 0.0);
    const U32 want[8] = {ref.m_u32NextNewMoon_u32Month,          ref.m_u32NextNewMoon_u32Day,
                         ref.m_u32NextFullMoon_u32Month,         ref.m_u32NextFullMoon_u32Day,
                         ref.m_u32NextFirstQuarterMoon_u32Month, ref.m_u32NextFirstQuarterMoon_u32Day,
                         ref.m_u32NextLastQuarterMoon_u32Month,  ref.m_u32NextLastQuarterMoon_u32Day};
    for (int i = 0; i < 8; i++) EXPECT_EQ(v[i], want[i]) << i;
    ASSERT_TRUE(ASTRO_bGetDateTomorrow(&d, &m, &y));
    EXPECT_EQ(d * 100 + m, 1512u);
}

// The moon wrappers as the data boxes call them, after the sunrise, with the user's date and zone:
// every date of a year in zones from ten hours west to thirteen east, the phase dates are those
// python3-ephem gives for the phase instants from the local midnight on, and the next phase after
// the day's step is the first from the next midnight on. 2045 lies past the phase table.
TEST(AlmanacInstance, PhaseDatesAreTheLocalDatesOfThePhaseInstants) {
    const struct {
        double lat, lon;
        int zone;  // minutes east of UTC
    } kPlaces[] = {{0, 0, 0},         {66.5, 25.7, 180},    {40.7, -74.0, -300}, {-33.9, 151.2, 600},
                   {19.1, 72.9, 330}, {21.3, -157.9, -600}, {-21.1, -175.2, 780}};
    for (const char* year : {"2026", "2045"}) {
        std::vector<std::string> argv = {"/usr/bin/python3", PHASE_DATES_EPHEM_PY, year};
        // tc_flmoon, used past the table, is within minutes of the true instants.
        if (std::string(year) == "2045") argv.insert(argv.end(), {"--near", "10"});
        for (const auto& p : kPlaces) argv.push_back(std::to_string(p.zone));
        std::string out;
        ASSERT_EQ(tessix_test::runProgram(argv, "", &out), 0) << out;
        std::istringstream in(out);
        int lines = 0, checked = 0, wrong = 0;
        for (std::string line; std::getline(in, line); lines++) {
            std::istringstream l(line);
            int zone = 0, y = 0, m = 0, d = 0, doubt = 0;
            U32 kind = 0;
            char dash;
            std::string want[5];
            l >> zone >> y >> dash >> m >> dash >> d >> want[0] >> want[1] >> want[2] >> want[3] >> kind >>
                want[4] >> doubt;
            if (doubt) continue;
            checked++;
            const auto* place = std::find_if(std::begin(kPlaces), std::end(kPlaces),
                                             [zone](const auto& p) { return p.zone == zone; });
            const double tz = zone / 60.0;
            U32 a, b, c, e, f, g, v[8], phase = 0, pm = 0, pd = 0;
            ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(place->lat, place->lon, (U32)y, (U32)m, (U32)d, tz, &a,
                                                     &b, &c, &e, &f, &g));
            ASTRO_bGetMoonPhaseDates(place->lat, place->lon, (U32)y, (U32)m, (U32)d, tz, &v[0], &v[1], &v[2],
                                     &v[3], &v[4], &v[5], &v[6], &v[7]);
            ASTRO_bGetNextMoonPhase(place->lat, place->lon, (U32)y, (U32)m, (U32)d, tz, &phase, &pm, &pd);
            // New, full, first quarter, last quarter as the wrapper gives them; the reference's
            // order is new, first quarter, full, last quarter.
            auto text = [](U32 month, U32 day) {
                char t[8];
                snprintf(t, sizeof t, "%02u/%02u", month, day);
                return std::string(t);
            };
            const std::string got[5] = {text(v[0], v[1]), text(v[4], v[5]), text(v[2], v[3]),
                                        text(v[6], v[7]), text(pm, pd)};
            bool same = phase == kind;
            for (int i = 0; i < 5; i++) same = same && got[i] == want[i];
            if (!same && ++wrong <= 10)
                ADD_FAILURE() << line << ": " << got[0] << " " << got[1] << " " << got[2] << " " << got[3]
                              << " " << phase << " " << got[4];
        }
        EXPECT_EQ(lines, 365 * 7) << year;
        EXPECT_GT(checked, lines * 4 / 5) << year;
        EXPECT_EQ(wrong, 0) << year;
    }
}

TEST(AlmanacInstance, MoonWrappersReadWhatTheSunriseCallLeft) {
    U32 a, b, c, e, f, g;
    ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(48.85, 2.35, 2026, 12, 14, 0.0, &a, &b, &c, &e, &f, &g));
    const CAstroInfo* first = ASTRO_pGetAstroInfo();
    U32 v[8];
    ASSERT_TRUE(ASTRO_bGetMoonPhaseDates(-33.0, 151.0, 2027, 6, 1, 0.0, &v[0], &v[1], &v[2], &v[3], &v[4],
                                         &v[5], &v[6], &v[7]));
    EXPECT_EQ(v[0] * 100 + v[1], 107u);  // the next new moon after 2026-12-14, not after 2027-06-01
    EXPECT_EQ(ASTRO_pGetAstroInfo(), first);
    EXPECT_EQ(first->m_u32Month, 12u);

    // The next principal phase after each step, with its date.
    struct Case {
        U32 m, d, phase;
    } const kCases[] = {{1, 18, 3}, {1, 25, 3}, {1, 26, 5}, {1, 3, 7},
                        {1, 4, 7},  {1, 10, 1}, {1, 16, 1}, {1, 17, 1}};
    for (const Case& k : kCases) {
        ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(48.85, 2.35, 2026, k.m, k.d, 0.0, &a, &b, &c, &e, &f, &g));
        U32 phase = 0, month = 0, day = 0;
        EXPECT_TRUE(ASTRO_bGetNextMoonPhase(0, 0, 1999, 1, 1, 0.0, &phase, &month, &day));
        const CAstroInfo* s = ASTRO_pGetAstroInfo();
        const U32 wantDay = phase == 1   ? s->m_u32NextNewMoon_u32Day
                            : phase == 3 ? s->m_u32NextFirstQuarterMoon_u32Day
                            : phase == 5 ? s->m_u32NextFullMoon_u32Day
                                         : s->m_u32NextLastQuarterMoon_u32Day;
        EXPECT_EQ(phase, k.phase) << k.m << "/" << k.d;
        EXPECT_EQ(day, wantDay) << k.m << "/" << k.d;
    }

    // Another position replaces the instance; the same one keeps it.
    ASSERT_TRUE(ASTRO_bGetSunriseSunsetTimes(10.0, 20.0, 2026, 1, 1, 0.0, &a, &b, &c, &e, &f, &g));
    EXPECT_EQ(ASTRO_pGetAstroInfo()->m_dLatitude, 10.0);
    EXPECT_EQ(ASTRO_pGetAstroInfo()->m_dLongitude, 20.0);
}

}  // namespace
