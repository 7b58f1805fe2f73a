// Sun and moon events and the moon's principal phases: the fixed-point phase table and its
// searches, the public rise, set and phase requests, and python3-ephem as the outside reference.

#include "vectorkit/tc_sun_moon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"

namespace {

constexpr ULONG kUnset = 0xDEADBEEF;

ULONG instant(SLONG k) {
    return (ULONG)moon_phase_instant(k);
}

// Quarter 0 is python3-ephem's new moon of 2000-01-06, 18:13:39 UT.
TEST(MoonPhaseTable, FirstNewMoon) {
    EXPECT_EQ(moon_approximated_phase(0), 483638 + 16440);
    EXPECT_EQ(moon_phase_correction[0], -2459);
    EXPECT_EQ(instant(0), 5u * 86400 + 18 * 3600 + 13 * 60 + 39);
}

TEST(MoonPhaseTable, SearchesAroundInstants) {
    for (SLONG k : {1, 2, 3, 4, 100, 1881, 2522}) {
        SCOPED_TRACE(k);
        ULONG t = 0;
        SINT phase = -1;
        // At an instant the next search gives the following one, the previous search the one before.
        ASSERT_EQ(next_moon_phase(instant(k), &t, &phase), TC_PHASE_OK);
        EXPECT_EQ(t, instant(k + 1));
        EXPECT_EQ(phase, (k + 1) % 4);
        ASSERT_EQ(previous_moon_phase(instant(k), &t, &phase), TC_PHASE_OK);
        EXPECT_EQ(t, instant(k - 1));
        EXPECT_EQ(phase, (k - 1) % 4);
        ASSERT_EQ(next_moon_phase(instant(k) - 1, &t, &phase), TC_PHASE_OK);
        EXPECT_EQ(t, instant(k));
        ASSERT_EQ(previous_moon_phase(instant(k) + 1, &t, &phase), TC_PHASE_OK);
        EXPECT_EQ(t, instant(k));
        EXPECT_EQ(phase, k % 4);
    }
    ULONG t = 0;
    SINT phase = -1;
    ASSERT_EQ(next_moon_phase(0, &t, &phase), TC_PHASE_OK);
    EXPECT_EQ(t, instant(0));
    EXPECT_EQ(phase, 0);
}

// Answers that would need a quarter before the table's first or past its last are refused and
// write nothing.
TEST(MoonPhaseTable, OutsideTheTableRefused) {
    const struct {
        const char* what;
        ERRORCODE (*search)(ULONG, ULONG*, SINT*);
        ULONG t;
    } cases[] = {
        {"previous at 2000-01-01", previous_moon_phase, 0},
        {"previous at quarter 0", previous_moon_phase, instant(0)},
        {"next at the last quarter", next_moon_phase, instant(TC_QUARTERS - 1)},
        {"next at the end of time", next_moon_phase, 0xFFFFFFFFu},
        {"previous past the last quarter", previous_moon_phase, instant(TC_QUARTERS - 1) + 1},
    };
    for (const auto& c : cases) {
        ULONG t = kUnset;
        SINT phase = 7;
        EXPECT_EQ(c.search(c.t, &t, &phase), TC_PHASE_OUTSIDE) << c.what;
        EXPECT_EQ(t, kUnset) << c.what;
        EXPECT_EQ(phase, 7) << c.what;
    }
    fixed f = 123;
    EXPECT_EQ(moon_phase_fraction(instant(0) - 1, &f), TC_PHASE_OUTSIDE);
    EXPECT_EQ(moon_phase_fraction(instant(TC_QUARTERS - 1) + 1, &f), TC_PHASE_OUTSIDE);
    EXPECT_EQ(f, 123);
}

TEST(MoonPhaseTable, FractionCountsLunations) {
    for (SLONG k : {0, 1, 2, 3, 4, 10, 2000, 2523}) {
        fixed f = -1;
        ASSERT_EQ(moon_phase_fraction(instant(k), &f), TC_PHASE_OK) << k;
        EXPECT_EQ(f, k * FIXED_ONE / 4) << k;
    }
    // Half way from a full moon to its last quarter: 1 lunation and 5/8.
    fixed f = -1;
    ASSERT_EQ(moon_phase_fraction((instant(6) + instant(7)) / 2, &f), TC_PHASE_OK);
    EXPECT_NEAR(f, FIXED_ONE + 5 * FIXED_ONE / 8, 2);
}

TEST(EngineInterface, MoonPhasesInUtSeconds) {
    SLONG t = 0;
    SINT phase = -1;
    ASSERT_EQ(TC_next_moon_phase(TC_ENGINE_EPOCH, &t, &phase), TC_PHASE_OK);
    EXPECT_EQ(t, TC_ENGINE_EPOCH + (SLONG)instant(0));
    EXPECT_EQ(phase, 0);
    ASSERT_EQ(TC_previous_moon_phase(TC_ENGINE_EPOCH + (SLONG)instant(9), &t, &phase), TC_PHASE_OK);
    EXPECT_EQ(t, TC_ENGINE_EPOCH + (SLONG)instant(8));
    fixed f = -1;
    ASSERT_EQ(TC_moon_phase_fraction(TC_ENGINE_EPOCH + (SLONG)instant(8), &f), TC_PHASE_OK);
    EXPECT_EQ(f, 2 * FIXED_ONE);
    // Before the engine epoch, and a next phase past the last UT second.
    EXPECT_EQ(TC_previous_moon_phase(TC_ENGINE_EPOCH - 1, &t, &phase), TC_PHASE_OUTSIDE);
    EXPECT_EQ(TC_next_moon_phase(-5, &t, &phase), TC_PHASE_OUTSIDE);
    EXPECT_EQ(TC_next_moon_phase(2147483647, &t, &phase), TC_PHASE_OUTSIDE);
    EXPECT_EQ(TC_moon_phase_fraction(0, &f), TC_PHASE_OUTSIDE);
}

TEST(MoonPhaseRequests, LocalDatesAndTimes) {
    const struct {
        SLONG offset;
        UT_DATETIME dt;
        SINT direction;
        ERRORCODE status;
        UT_DATETIME expected;
        SINT phase;
    } cases[] = {
        // python3-ephem: new moon 2000-02-05 13:03:17 UT, last quarter 2000-01-28 07:56:42 UT.
        {0, {10200, 0}, 1, TC_SUCCESS, {50200, 130317}, 0},
        {3600, {10200, 0}, 1, TC_SUCCESS, {50200, 140317}, 0},
        {-14 * 3600, {10200, 0}, 1, TC_SUCCESS, {40200, 230317}, 0},
        {0, {10200, 0}, -1, TC_SUCCESS, {280100, 75642}, 3},
        {0, {50200, 130317}, -1, TC_SUCCESS, {280100, 75642}, 3},
        {0, {50200, 130316}, 1, TC_SUCCESS, {50200, 130317}, 0},
        {0, {310100, 235959}, 1, TC_PHASE_OUTSIDE, {310100, 235959}, -1},
        {0, {311299, 0}, -1, TC_PHASE_OUTSIDE, {311299, 0}, -1},
        {0, {320100, 0}, 1, TC_BAD_TIME, {320100, 0}, -1},
        // The next phase after 2038-01-18 lies past the last UT second.
        {0, {180138, 0}, 1, TC_PHASE_OUTSIDE, {180138, 0}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dt.Date << " " << c.dt.Time << " " << c.offset << " " << c.direction);
        UT_DATETIME dt = c.dt;
        SINT phase = -1;
        ASSERT_EQ(tc_GetNextPrevMoonPhase(c.offset, &dt, &phase, c.direction), c.status);
        EXPECT_EQ(dt.Date, c.expected.Date);
        EXPECT_EQ(dt.Time, c.expected.Time);
        EXPECT_EQ(phase, c.phase);
    }
    SINT phase = -1;
    EXPECT_EQ(tc_GetMoonPhase(0, {310100, 120000}, &phase), TC_PHASE_OUTSIDE);
    ASSERT_EQ(tc_GetMoonPhase(0, {10200, 0}, &phase), TC_SUCCESS);
    EXPECT_EQ(phase, 3);
    UT_DATETIME dt = {10200, 0};
    ASSERT_EQ(tc_GetNextMoonPhase(0, &dt, &phase), TC_SUCCESS);
    EXPECT_EQ(dt.Time, 130317u);
    ASSERT_EQ(tc_GetPrevMoonPhase(0, &dt, &phase), TC_SUCCESS);
    EXPECT_EQ(dt.Date, 280100u);
}

S32 secondsOfDay(UT_TIME t) {
    return (S32)(t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100);
}

// With the offset that puts the sunrise at 06:00:00 local, the request answers 060000 and the
// sunset at the local time of the sun's next set, to the searches' 15 seconds.
TEST(SunEvents, LocalTimesOfDay) {
    UT_TIME_T m = 0;
    ASSERT_EQ(ut_date2time(0, 200326, 0, &m), UT_OK);
    UT_TIME_T rise = m, set = 0;
    SINT rising = -1;
    ASSERT_EQ(tc_next_sun_event(&rise, 50.0, 0.0, 1, &rising), TC_SUCCESS);
    EXPECT_EQ(rising, 1);
    set = rise;
    ASSERT_EQ(tc_next_sun_event(&set, 50.0, 0.0, 1, &rising), TC_SUCCESS);
    EXPECT_EQ(rising, 0);
    const SLONG offset = 6 * 3600 - (rise - m);
    UT_TIME r = 0, s = 0;
    ASSERT_EQ(tc_GetSunriseSunset(offset, 200326, 50.0, 0.0, &r, &s), TC_SUCCESS);
    EXPECT_NEAR(secondsOfDay(r), 6 * 3600, 15);
    EXPECT_NEAR(secondsOfDay(s), (set + offset) % 86400, 15);
    // The previous event from the set is the rise.
    UT_TIME_T back = set;
    ASSERT_EQ(tc_next_sun_event(&back, 50.0, 0.0, -1, &rising), TC_SUCCESS);
    EXPECT_EQ(rising, 1);
    EXPECT_NEAR(back, rise, 15);
}

// Where the sun never crosses the horizon on a date the searches give up after two days and the
// request answers its no-event status; poles included.
TEST(SunEvents, MidnightSunAndPolarNight) {
    const struct {
        double lat;
        UT_DATE date;
    } cases[] = {{70.0, 210626}, {70.0, 211226}, {90.0, 210626}, {-90.0, 210626}, {89.999, 10126}, {-70.0, 10126}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.date);
        const ULONG before = tc_altitude_evaluations();
        UT_TIME r = kUnset, s = kUnset;
        EXPECT_EQ(tc_GetSunriseSunset(0, c.date, c.lat, 19.0, &r, &s), TC_NO_SUN_EVENT);
        EXPECT_EQ(r, kUnset);
        EXPECT_EQ(s, kUnset);
        // 13 retries of at most 15 altitudes, for the rise and for the set.
        EXPECT_LE(tc_altitude_evaluations() - before, 2u * 14 * 16);
        UT_TIME_T t = 0;
        ASSERT_EQ(ut_date2time(0, c.date, 0, &t), UT_OK);
        SINT rising = -1;
        EXPECT_EQ(tc_next_sun_event(&t, c.lat, 19.0, 1, &rising), TC_NO_CROSSING);
    }
}

// Far north in summer the sun sets after midnight and rises again two hours later: that sunset is
// the day's (python3-ephem: 66.5 N 25.7 E, UTC+3, 2026-06-01 set 00:18, rise 02:12; 65 N, 20 June,
// set 00:19, rise 02:18).
TEST(SunEvents, ShortNightsSetBeforeTheRise) {
    const struct {
        double lat;
        UT_DATE date;
        S32 set, rise;  // seconds of the local day
    } cases[] = {{66.5, 10626, 18 * 60, 2 * 3600 + 12 * 60}, {65.0, 200626, 19 * 60, 2 * 3600 + 18 * 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.date);
        UT_TIME r = kUnset, s = kUnset;
        EXPECT_EQ(tc_GetSunriseSunset(3 * 3600, c.date, c.lat, 25.7, &r, &s), TC_SUCCESS);
        EXPECT_NEAR(secondsOfDay(r), c.rise, 120);
        EXPECT_NEAR(secondsOfDay(s), c.set, 120);
    }
}

TEST(SunEvents, BadPlacesAndDirections) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct {
        double lat, lon;
    } places[] = {{90.5, 0}, {-91, 0}, {nan, 0}, {inf, 0}, {50, nan}, {50, -inf}};
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << p.lat << " " << p.lon);
        UT_TIME r = kUnset, s = kUnset;
        EXPECT_EQ(tc_GetSunriseSunset(0, 10126, p.lat, p.lon, &r, &s), TC_BAD_SEARCH);
        EXPECT_EQ(tc_GetMoonriseMoonset(0, 10126, p.lat, p.lon, &r, &s), TC_BAD_SEARCH);
        EXPECT_EQ(r, kUnset);
        UT_TIME_T t = 1700000000;
        SINT rising;
        EXPECT_EQ(tc_next_sun_event(&t, p.lat, p.lon, 1, &rising), TC_BAD_SEARCH);
        EXPECT_EQ(tc_next_moon_event(&t, p.lat, p.lon, 1, &rising), TC_BAD_SEARCH);
    }
    for (SINT direction : {0, 2, -2}) {
        double jd = 2460000.5;
        SINT rising;
        EXPECT_EQ(tc_find_next_body_event(&jd, 50, 0, &rising, direction, TC_SUN), TC_BAD_SEARCH) << direction;
    }
    UT_TIME r, s;
    EXPECT_EQ(tc_GetSunriseSunset(0, 320126, 50, 0, &r, &s), TC_BAD_TIME);
    EXPECT_EQ(tc_GetMoonriseMoonset(0, 10169, 50, 0, &r, &s), TC_BAD_TIME);  // 2069
}

TEST(SunEvents, CrossingNotFound) {
    double jd = 0;
    SINT rising = -1;
    // At the pole in June the sun stays near +23 degrees.
    EXPECT_EQ(tc_jd_sun_alt(TC_EVENT_ALTITUDE, 2461212.5, 90.0, 0.0, &rising, TC_SUN, &jd), TC_NO_CROSSING);
    EXPECT_EQ(jd, TC_NO_JD);
}

TEST(SunEvents, JulianDates) {
    EXPECT_EQ(tc_time_t2julian(0), 2440587.5);
    EXPECT_EQ(tc_time_t2julian(946728000), 2451545.0);
    UT_TIME_T t = -1;
    ASSERT_TRUE(tc_julian2time_t(2451545.0, &t));
    EXPECT_EQ(t, 946728000);
    t = 7;
    EXPECT_FALSE(tc_julian2time_t(2440587.0, &t));
    EXPECT_FALSE(tc_julian2time_t(std::numeric_limits<double>::quiet_NaN(), &t));
    EXPECT_FALSE(tc_julian2time_t(2440587.5 + 2147483650.0 / 86400, &t));
    EXPECT_EQ(t, 7);
    EXPECT_DOUBLE_EQ(tc_atan_circ(0, -1), 1.5 * M_PI);
    EXPECT_EQ(tc_atan_circ(0, 0), 0.0);
}

// The moon rising after local midnight and setting only on the next day (python3-ephem: 50N 8.7E,
// UTC+1, 2026-02-22: rise 08:54:39, set on the 23rd), and the day after.
TEST(MoonEvents, SetOnTheNextDay) {
    UT_TIME r = kUnset, s = kUnset;
    EXPECT_EQ(tc_GetMoonriseMoonset(3600, 220226, 50.0, 8.7, &r, &s), TC_MOONSET_ELSEWHEN);
    EXPECT_NEAR(secondsOfDay(r), 32079, 240);
    EXPECT_EQ(tc_GetMoonriseMoonset(3600, 230226, 50.0, 8.7, &r, &s), TC_SUCCESS);
}

// How python3-ephem's lines for one part of its reference (a place's events of a year, or the
// phases) compare with ours; each line that disagrees is a failure, the first ten reported.
struct EphemAgreement {
    int days = 0, decided = 0, phases = 0, wrong = 0;
};

EphemAgreement compareWithEphem(const std::string& part) {
    EphemAgreement a;
    std::string out;
    EXPECT_EQ(tessix_test::runProgram({"/usr/bin/python3",
                                       std::string(TESSIX_SOURCE_DIR) + "/tests/vectorkit/tc_sun_moon_reference.py",
                                       "2026", part},
                                      "", &out),
              0);
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        std::string kind;
        l >> kind;
        if (kind == "phase") {
            SLONG k = 0;
            long long seconds = 0;
            l >> k >> seconds;
            a.phases++;
            const long long ours = (long long)instant(k) + TC_ENGINE_EPOCH;
            double jd = 0;
            tc_flmoon(1237 + k / 4, (SINT)(k % 4), &jd);
            const double flmoon = (jd - 2440587.5) * 86400;
            if ((std::llabs(ours - seconds) > 60 || std::fabs(flmoon - seconds) > 300) && ++a.wrong <= 10)
                ADD_FAILURE() << line << ": table " << ours << ", flmoon " << (long long)flmoon;
            continue;
        }
        double lat = 0, lon = 0;
        SLONG offset = 0;
        UT_DATE date = 0;
        std::string status, rise, set;
        double riseRate = 0, setRate = 0;
        l >> lat >> lon >> offset >> date >> status >> rise >> set >> riseRate >> setRate;
        a.days++;
        if (status == "?") continue;
        a.decided++;
        const bool sun = kind == "sun";
        UT_TIME r = kUnset, s = kUnset;
        const ERRORCODE got = sun ? tc_GetSunriseSunset(offset, date, lat, lon, &r, &s)
                                  : tc_GetMoonriseMoonset(offset, date, lat, lon, &r, &s);
        // A body crossing the horizon slowly (the moon near 70 degrees) may take longer than that to
        // move by the low-precision moon's stated error of 0.3 degree.
        auto near = [&](const std::string& expected, UT_TIME ours, double rate) {
            const S32 e = std::stoi(expected);
            if (e < 0) return true;
            const double tolerance = std::max(sun ? 120.0 : 240.0, 0.3 / std::fabs(rate) * 60);
            S32 d = std::abs(secondsOfDay(ours) - e);
            return ours != kUnset && std::min(d, 86400 - d) <= tolerance;
        };
        if ((got != std::stoul(status, nullptr, 16) || !near(rise, r, riseRate) || !near(set, s, setRate)) &&
            ++a.wrong <= 10)
            ADD_FAILURE() << line << ": " << std::hex << got << std::dec << " " << r << " " << s;
    }
    return a;
}

// python3-ephem's events of a year at one place, short summer nights whose sunset comes after
// midnight before the sunrise included (sun within 2 minutes, moon within 4 or the time it takes to
// move 0.3 degree, equal statuses where the reference decides one). A place a test: the reference
// takes a minute a place on a loaded machine.
struct EphemPlace {
    const char* name;
    const char* latitude;  // as the reference script names its place
};

void PrintTo(const EphemPlace& p, std::ostream* os) {
    *os << p.latitude << " N";
}

class SunMoonReference : public testing::TestWithParam<EphemPlace> {};

TEST_P(SunMoonReference, AgreesWithEphem) {
    const EphemAgreement a = compareWithEphem(GetParam().latitude);
    EXPECT_EQ(a.days, 365 * 2);
    EXPECT_GT(a.decided, a.days * 9 / 10);
    EXPECT_EQ(a.phases, 0);
    EXPECT_EQ(a.wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Places, SunMoonReference,
                         testing::Values(EphemPlace{"North50", "50"}, EphemPlace{"North10", "10"},
                                         EphemPlace{"North70", "70"}, EphemPlace{"North66_5", "66.5"},
                                         EphemPlace{"North65", "65"}),
                         [](const testing::TestParamInfo<EphemPlace>& info) { return std::string(info.param.name); });

// python3-ephem's phases of 2000-2037: the table within 60 seconds, tc_flmoon within 5 minutes.
TEST(MoonPhaseReference, AgreesWithEphem) {
    const EphemAgreement a = compareWithEphem("phases");
    EXPECT_EQ(a.days, 0);
    EXPECT_GT(a.phases, 38 * 49);
    EXPECT_EQ(a.wrong, 0);
}

}  // namespace
