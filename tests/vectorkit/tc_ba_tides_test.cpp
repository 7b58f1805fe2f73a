// Tides of BA standard and secondary ports: heights, series, the day's high and low waters, and
// the conversion of standard-port events by time and height differences.

#include <algorithm>
#include <cmath>

#include "tc_ba_fixture.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;

// Dates are packed as DDMMYY, so this is 15 June 2012. Its month picks entry 5 of the seasonal
// tables in EventConversion.
constexpr UT_DATE kDate = 150612;

// HeightsAndSeries depends on this low mean: it demands that the day's heights have both signs,
// since the sign decides between UP_TIDE and DOWN_TIDE.
BaConstants lowMean() {
    BaConstants c;
    c.mean = 0.3f;  // heights fall below chart datum
    return c;
}

// Record 1 a standard port (UTC+1), 2 a secondary of it with no differences at all, 3 the same
// interpolating its time differences, 4 one an hour later, 5 a standard port without tide and 6 a
// secondary of it.
PortSpec sPorts() {
    BaConstants flat;
    flat.m2 = flat.s2 = flat.k1 = flat.o1 = 0;
    // The values go in pairs, a time of day in minutes and its difference in minutes: 0 and 360
    // first, then 180 and 540. In `later` each second value is 60, so whatever the time of day,
    // interpolation still gives one hour.
    const std::vector<U32> zeros8 = {bitsOf(0), bitsOf(0), bitsOf(360), bitsOf(0),
                                     bitsOf(180), bitsOf(0), bitsOf(540), bitsOf(0)};
    const std::vector<U32> later = {bitsOf(0), bitsOf(60), bitsOf(360), bitsOf(60),
                                    bitsOf(180), bitsOf(60), bitsOf(540), bitsOf(60)};
    const std::vector<U32> zeros4 = {bitsOf(0), bitsOf(0), bitsOf(0), bitsOf(0)};
    // Record order matters, because the tests address ports by number and the secondaries find
    // their standard port through dataRecordOffset. Moving record 1 or 5 means changing those
    // offsets and the numbers passed to prepared().
    return stationSpec({dataRecord(0x80, baSimple(60, lowMean())),
                        dataRecord(0x20, baSecondary(zeros8, zeros4), 13, dataRecordOffset(1)),
                        dataRecord(0x28, baSecondary(zeros8, zeros4), 13, dataRecordOffset(1)),
                        dataRecord(0x20, baSecondary(later, zeros4), 13, dataRecordOffset(1)),
                        dataRecord(0x80, baSimple(60, flat)),
                        dataRecord(0x20, baSecondary(later, zeros4), 13, dataRecordOffset(5))},
                       {});
}

class BaTides : public BaTest {
protected:
    void SetUp() override {
        BaTest::SetUp();
        ASSERT_EQ(load(buildPorts(sPorts())), BP_SUCCESS);
        t.HarmonicInfoTable.LocalTimeOffset = 3600;
    }
    // A station loaded with the constants of date.
    void prepared(int n, BA_TIDE_STATION* s, UT_DATE date = kDate) {
        // An ASSERT here leaves only this helper, not the calling test. The constants go into the
        // one `params` of the fixture, so each call overwrites those of the call before. Tests
        // that hold two stations therefore prepare both for the same date.
        ASSERT_EQ(loadBaTide(n, s), TC_SUCCESS);
        ASSERT_EQ(tc_GetTideParamByDate(s, date, 0, &params), TC_SUCCESS);
    }
    // Heights in metres every minute from midnight of the date for `minutes`.
    std::vector<double> minutes(const BA_TIDE_STATION& s, UT_DATE date, int from, int count) {
        // `from` counts minutes and may be negative: -60 starts at 23:00 the day before, so
        // midnight is then at index 60 and minute m of the day at index m + 60.
        UT_TIME_T d0;
        // EXPECT is used because the ASSERT macros of GoogleTest return without a value and do not
        // compile in a function that returns a vector.
        EXPECT_EQ(ut_date2time(s.TimeMeridian, date, 0, &d0), UT_OK);
        std::vector<TIDE> out((size_t)count);
        TC_ba_compute_primary_tide_array(s.Params, d0 + s.TimeMeridian + 60 * from, 60, (ULONG)count, out.data(),
                                         t.HarmonicInfoTable.MHC.Buffer.Vect.Sint);
        std::vector<double> h;
        for (const TIDE& e : out) h.push_back(e.Intensity);
        return h;
    }
    BA_TIDE_PARAMS params;
};

TEST_F(BaTides, HeightsAndSeries) {
    BA_TIDE_STATION s;
    prepared(1, &s);
    const std::vector<double> day = minutes(s, kDate, 0, 1440);
    bool sawUp = false, sawDown = false;
    // Times are packed as HHMMSS. 123400 gives 123400 / 10000 * 60 = 720 plus 1234 % 100 = 34,
    // hence index 754 of the minute heights.
    for (UT_TIME time : {0u, 10700u, 123400u, 235900u}) {
        TIDE e;
        ASSERT_EQ(tc_BATide(&s, 1, kDate, time, &e), TC_SUCCESS);
        const int minute = (int)(time / 10000 * 60 + time / 100 % 100);
        EXPECT_DOUBLE_EQ(e.Intensity, day[(size_t)minute]) << time;
        // The type of a single height tells its sign, not whether the water is rising or falling;
        // zero counts as UP_TIDE.
        EXPECT_EQ(e.Type, e.Intensity >= 0 ? UP_TIDE : DOWN_TIDE);
        EXPECT_EQ((UT_TIME)e.Time, time);
    }
    // The conditional picks which flag to set. Together the two flags prove that the day has
    // heights on both sides of zero.
    for (double h : day) (h >= 0 ? sawUp : sawDown) = true;
    EXPECT_TRUE(sawUp && sawDown);
    // A step unit is three minutes and only the low 16 bits of the step count. Step 5 is 15
    // minutes: 25 h hold 100 heights, the last at 99 * 15 = 1485 minutes, or 244500. Step 7 is 21
    // minutes: 1500 / 21 gives 71 whole steps, the last at 1470 minutes, or 243000. 20 + 65536
    // acts as 20, one height an hour.
    const struct {
        SINT hours;
        UINT step;
        size_t count;
        UT_TIMEOFS last;
    } series[] = {{25, 5, 100, 244500}, {25, 7, 71, 243000}, {25, 20 + 65536, 25, 240000}, {1, 20, 1, 0}};
    for (const auto& c : series) {
        // The output has one element more than the series needs, marked with Type 9, so that a
        // write past the expected count shows up.
        std::vector<TIDE> out(c.count + 1, TIDE{9, 0, 0});
        ASSERT_EQ(tc_BATides(&s, 1, kDate, 0, c.hours, c.step, out.data()), TC_SUCCESS);
        EXPECT_EQ(out[c.count - 1].Time, c.last);
        EXPECT_EQ(out[c.count].Type, 9);  // nothing past the count
        const UINT step = c.step & 0xFFFF;
        for (size_t k = 0; k < c.count; k++) {
            const size_t minute = k * step * 3;
            // The series runs for 25 hours but `day` holds 1440 minutes, so heights from 24:00 on
            // have nothing to be compared with here.
            if (minute < day.size()) {
                EXPECT_DOUBLE_EQ(out[k].Intensity, day[minute]) << k;
            }
        }
    }
    // The low 16 bits of 65536 are zero, which makes it a zero step. The output pointer is null,
    // so the refusal has to come before any height is written.
    EXPECT_EQ(tc_BATides(&s, 1, kDate, 0, 25, 65536, nullptr), TC_BAD_STEP);
    TIDE e;
    // Day 32 of June does not exist.
    EXPECT_EQ(tc_BATide(&s, 1, 320612, 0, &e), TC_BAD_TIME);
}

// The day's extremes against the minute heights: each slot a local extreme at the rounded minute.
TEST_F(BaTides, DailyEvents) {
    // The dates include 1 January, a leap day and 31 December. 10112u has no leading zero because
    // 010112 would be an octal literal.
    for (UT_DATE date : {kDate, 10112u, 290212u, 311237u}) {
        BA_TIDE_STATION s;
        prepared(1, &s, date);
        DAILY_TIDES day;
        ASSERT_EQ(tc_BADailyTides(&s, 1, date, &day), TC_SUCCESS) << date;
        const std::vector<double> h = minutes(s, date, -60, 1560);  // 01:00 before to 01:00 after
        int events = 0;
        SINT highs = 0;
        for (const TIDE& e : day.Tide) {
            if (e.Type == NOTIDE) continue;
            events++;
            highs += e.Type == HIGH_TIDE;
            // The added 60 turns a minute of the day into an index of `h`, which starts an hour
            // before midnight: 12:34 is minute 754 and index 814. The two ASSERTs below keep the
            // event inside the day, so that m - 3 and m + 3 stay inside `h`.
            const int m = ut_timeofstosecs(e.Time) / 60 + 60;
            ASSERT_GE(m, 60);
            ASSERT_LT(m, 1500);
            EXPECT_EQ(ut_timeofstosecs(e.Time) % 60, 0);
            // The sign turns a low water upside down, so one comparison serves both kinds. The
            // small tolerance allows for the event having been rounded to a whole minute.
            const double sign = e.Type == HIGH_TIDE ? 1 : -1;
            for (int d : {-3, 3}) EXPECT_GE(sign * (h[(size_t)m] - h[(size_t)(m + d)]), -0.002) << date << " " << e.Time;
            EXPECT_NEAR(e.Intensity, h[(size_t)m], 0.003);
        }
        EXPECT_GE(events, 3);
        // Every extreme of the minute heights inside the day is in the list: the first minute of
        // the highest (lowest) height within half an hour either side.
        int found = 0;
        // The window spans indices m - 30 to m + 30, as `hi` is exclusive. The extra hour at each
        // end of `h` keeps it in range: the lowest index used is 30 and the highest 1529. The
        // strict comparison with h[m - 1] counts a flat top or bottom once.
        for (size_t m = 60; m < 1500; m++) {
            const auto lo = h.begin() + (long)m - 30, hi = h.begin() + (long)m + 31;
            if ((h[m] == *std::max_element(lo, hi) && h[m] > h[m - 1]) ||
                (h[m] == *std::min_element(lo, hi) && h[m] < h[m - 1]))
                found++;
        }
        EXPECT_EQ(found, events) << date;
        // Starting from -1 shows that the call really writes the count.
        SINT count = -1;
        UT_TIME_T hw[3];
        ASSERT_EQ(tc_GetHWTides(&s, date, &count, &hw[0], &hw[1], &hw[2]), TC_SUCCESS);
        EXPECT_EQ(count, highs);
        UT_TIME_T d0;
        ut_date2time(s.TimeMeridian, date, 0, &d0);
        // High waters must come back in slot order as absolute times, that is the day's midnight
        // plus the slot's offset. The k < 3 test guards `hw`, which has three entries.
        int k = 0;
        for (const TIDE& e : day.Tide)
            if (e.Type == HIGH_TIDE && k < 3) {
                EXPECT_EQ(hw[k++], d0 + ut_timeofstosecs(e.Time));
            }
    }
}

// The day's slots from given extremes (seconds from midnight): minute rounding, merging of events of
// one kind, the window and its margin. Times of the slots before other days are dropped.
TEST(BaDaySlots, ExtremesIntoSlots) {
    struct X {
        unsigned type;
        S64 s;
        double h;
    };
    // Slot times are packed as HHMMSS with the sign in front and may leave the day: -3000 s is 50
    // minutes before midnight, hence -5000, and 88200 s is 24:30, hence 243000.
    struct Slot {
        unsigned type;
        UT_TIMEOFS time;
        double h;
    };
    // Two extremes of one kind 3 h apart leave one slot, with the higher high. At 7 h apart the
    // later low replaces the first only if it is lower: 0.8 after 1.0 does, an equal 1.0 opens its
    // own slot. With margin 0 the extreme at -3000 s is kept and the one at -9000 s dropped; with
    // margin 3600 the one at -9000 s is kept and the one at 84000 s dropped.
    const struct {
        const char* what;
        double margin;
        std::vector<X> extremes;
        std::vector<Slot> slots;
    } cases[] = {
        {"rounded down at 30 s", 0,
         {{HIGH_TIDE, 600, 4.1}, {LOW_TIDE, 22800, 1.0}, {HIGH_TIDE, 45270, 5.0}, {LOW_TIDE, 67200, 0.9},
          {HIGH_TIDE, 90000, 4.8}},
         {{HIGH_TIDE, 1000, 4.1}, {LOW_TIDE, 62000, 1.0}, {HIGH_TIDE, 123400, 5.0}, {LOW_TIDE, 184000, 0.9}}},
        {"rounded up at 31 s", 0,
         {{LOW_TIDE, 22800, 1.0}, {HIGH_TIDE, 45271, 5.0}, {LOW_TIDE, 67200, 0.9}},
         {{LOW_TIDE, 62000, 1.0}, {HIGH_TIDE, 123500, 5.0}, {LOW_TIDE, 184000, 0.9}}},
        {"highs 3 h apart, the later higher", 0,
         {{LOW_TIDE, 10800, 1.0}, {HIGH_TIDE, 32400, 4.0}, {HIGH_TIDE, 43200, 4.5}, {LOW_TIDE, 64800, 1.2}},
         {{LOW_TIDE, 30000, 1.0}, {HIGH_TIDE, 120000, 4.5}, {LOW_TIDE, 180000, 1.2}}},
        {"highs 3 h apart, the earlier higher", 0,
         {{LOW_TIDE, 10800, 1.0}, {HIGH_TIDE, 32400, 4.5}, {HIGH_TIDE, 43200, 4.0}, {LOW_TIDE, 64800, 1.2}},
         {{LOW_TIDE, 30000, 1.0}, {HIGH_TIDE, 90000, 4.5}, {LOW_TIDE, 180000, 1.2}}},
        {"a second low 7 h on, not lower, opens a slot", 0,
         {{LOW_TIDE, 10800, 1.0}, {LOW_TIDE, 36000, 1.0}, {HIGH_TIDE, 57600, 4.0}},
         {{LOW_TIDE, 30000, 1.0}, {LOW_TIDE, 100000, 1.0}, {HIGH_TIDE, 160000, 4.0}}},
        {"a lower low 7 h on replaces the first", 0,
         {{LOW_TIDE, 10800, 1.0}, {LOW_TIDE, 36000, 0.8}, {HIGH_TIDE, 57600, 4.0}},
         {{LOW_TIDE, 100000, 0.8}, {HIGH_TIDE, 160000, 4.0}}},
        {"a higher high after midnight takes the slot beyond 24 h", 0,
         {{LOW_TIDE, 61200, 1.0}, {HIGH_TIDE, 82800, 4.0}, {HIGH_TIDE, 88200, 4.2}},
         {{LOW_TIDE, 170000, 1.0}, {HIGH_TIDE, 243000, 4.2}}},
        {"before midnight, in the first two hours", 0,
         {{HIGH_TIDE, -9000, 4.0}, {LOW_TIDE, -3000, 1.0}, {HIGH_TIDE, 19800, 4.1}},
         {{LOW_TIDE, -5000, 1.0}, {HIGH_TIDE, 53000, 4.1}}},
        {"a margin of an hour: the window an hour earlier", 3600,
         {{HIGH_TIDE, -9000, 4.0}, {LOW_TIDE, 12600, 1.0}, {HIGH_TIDE, 34200, 4.1}, {LOW_TIDE, 57600, 0.9},
          {HIGH_TIDE, 84000, 4.2}},
         {{HIGH_TIDE, -23000, 4.0}, {LOW_TIDE, 33000, 1.0}, {HIGH_TIDE, 93000, 4.1}, {LOW_TIDE, 160000, 0.9}}},
        {"the same without a margin", 0,
         {{HIGH_TIDE, -9000, 4.0}, {LOW_TIDE, 12600, 1.0}, {HIGH_TIDE, 34200, 4.1}, {LOW_TIDE, 57600, 0.9},
          {HIGH_TIDE, 84000, 4.2}},
         {{LOW_TIDE, 33000, 1.0}, {HIGH_TIDE, 93000, 4.1}, {LOW_TIDE, 160000, 0.9}, {HIGH_TIDE, 232000, 4.2}}},
        {"five slots at most", 0,
         {{HIGH_TIDE, 1800, 4.0}, {LOW_TIDE, 16200, 1.0}, {HIGH_TIDE, 30600, 4.1}, {LOW_TIDE, 45000, 0.9},
          {HIGH_TIDE, 59400, 4.2}, {LOW_TIDE, 73800, 1.1}},
         {{HIGH_TIDE, 3000, 4.0}, {LOW_TIDE, 43000, 1.0}, {HIGH_TIDE, 83000, 4.1}, {LOW_TIDE, 123000, 0.9},
          {HIGH_TIDE, 163000, 4.2}}},
    };
    const S64 d0 = 1339718400;  // any midnight
    for (const auto& c : cases) {
        // This stands in for the tide engine's search. It returns the first listed extreme
        // strictly later than `after`, so asking again from an extreme's own time moves on to the
        // next; the lists must therefore be in time order. When a list runs out, the answer is
        // NOTIDE three days on.
        const auto next = [&](S64 after) {
            for (const X& x : c.extremes)
                if (d0 + x.s > after) return TC_BA_EXTREME{x.type, d0 + x.s, x.h};
            return TC_BA_EXTREME{NOTIDE, d0 + 3 * 86400, 0};
        };
        DAILY_TIDES day;
        tc_BADaySlots(d0, c.margin, next, &day);
        for (size_t k = 0; k < 5; k++) {
            // Slots beyond the expected ones must be empty. The `continue` also keeps c.slots[k]
            // from being read past its end.
            if (k >= c.slots.size()) {
                EXPECT_EQ(day.Tide[k].Type, NOTIDE) << c.what << " slot " << k;
                continue;
            }
            EXPECT_EQ(day.Tide[k].Type, c.slots[k].type) << c.what << " slot " << k;
            EXPECT_EQ(day.Tide[k].Time, c.slots[k].time) << c.what << " slot " << k;
            EXPECT_DOUBLE_EQ(day.Tide[k].Intensity, c.slots[k].h) << c.what << " slot " << k;
        }
    }
}

// A secondary port without differences is its standard port.
TEST_F(BaTides, SecondaryWithoutDifferences) {
    BA_TIDE_STATION standard, s;
    prepared(1, &standard);
    // Port 3 differs from port 2 in its flag byte, so both ways of applying time differences have
    // to reproduce the standard port.
    for (int n : {2, 3}) {
        prepared(n, &s);
        DAILY_TIDES a, b;
        // The second argument of these calls is 1 for a standard port and 0 for a secondary one.
        ASSERT_EQ(tc_BADailyTides(&standard, 1, kDate, &a), TC_SUCCESS);
        ASSERT_EQ(tc_BADailyTides(&s, 0, kDate, &b), TC_SUCCESS);
        for (int k = 0; k < 5; k++) {
            EXPECT_EQ(a.Tide[k].Type, b.Tide[k].Type);
            // For an empty slot only the type is compared, not its time or height.
            if (a.Tide[k].Type == NOTIDE) continue;
            EXPECT_EQ(a.Tide[k].Time, b.Tide[k].Time);
            EXPECT_NEAR(a.Tide[k].Intensity, b.Tide[k].Intensity, 1e-9);
        }
        for (UT_TIME time : {0u, 33000u, 120000u, 201500u}) {
            TIDE x, y;
            ASSERT_EQ(tc_BATide(&standard, 1, kDate, time, &x), TC_SUCCESS);
            ASSERT_EQ(tc_BATide(&s, 0, kDate, time, &y), TC_SUCCESS) << time;
            EXPECT_NEAR(x.Intensity, y.Intensity, 0.001) << time;
        }
        std::vector<TIDE> x(100), y(100);
        ASSERT_EQ(tc_BATides(&standard, 1, kDate, 0, 25, 5, x.data()), TC_SUCCESS);
        ASSERT_EQ(tc_BATides(&s, 0, kDate, 0, 25, 5, y.data()), TC_SUCCESS);
        for (size_t k = 0; k < 100; k++) {
            EXPECT_EQ(x[k].Time, y[k].Time) << k;
            EXPECT_NEAR(x[k].Intensity, y[k].Intensity, 0.001) << k;
        }
    }
}

// An hour's difference everywhere: the standard port's tide an hour later.
TEST_F(BaTides, SecondaryAnHourLater) {
    BA_TIDE_STATION standard, s;
    prepared(1, &standard);
    prepared(4, &s);
    // Starting an hour early builds the shift into the index: day[m] is the standard port's height
    // at minute m - 60, which is what the secondary port should have at minute m.
    const std::vector<double> day = minutes(standard, kDate, -60, 1560);
    for (UT_TIME time = 0; time < 240000; time += 3700) {
        // Adding 3700 to a packed time also yields numbers that are no clock time, such as 7400
        // with 74 minutes. Those are skipped; 3700 (00:37) and 11100 (01:11) are used.
        if (time % 10000 >= 6000) continue;
        TIDE e;
        ASSERT_EQ(tc_BATide(&s, 0, kDate, time, &e), TC_SUCCESS) << time;
        const int minute = (int)(time / 10000 * 60 + time / 100 % 100);
        EXPECT_NEAR(e.Intensity, day[(size_t)minute], 0.001) << time;
    }
    std::vector<TIDE> y(100);
    ASSERT_EQ(tc_BATides(&s, 0, kDate, 0, 25, 5, y.data()), TC_SUCCESS);
    // Step 5 is 15 minutes, so the last index is 99 * 15 = 1485, still inside the 1560 minutes of
    // `day`.
    for (size_t k = 0; k < 100; k++) EXPECT_NEAR(y[k].Intensity, day[k * 15], 0.001) << k;
    DAILY_TIDES a, b;
    ASSERT_EQ(tc_BADailyTides(&standard, 1, kDate, &a), TC_SUCCESS);
    ASSERT_EQ(tc_BADailyTides(&s, 0, kDate, &b), TC_SUCCESS);
    for (const TIDE& e : b.Tide) {
        if (e.Type == NOTIDE) continue;
        const S32 secs = ut_timeofstosecs(e.Time);
        // An event that the hour's difference moves past midnight must not be in the list, so
        // those left lie within the day.
        EXPECT_TRUE(secs >= 0 && secs < 86400);
        EXPECT_NEAR(e.Intensity, day[(size_t)(secs / 60)], 0.003);
    }
}

// Without tide there is no high or low water: the day's list is empty, and a secondary port has
// no events to hang its heights on.
TEST_F(BaTides, NoTide) {
    BA_TIDE_STATION s;
    prepared(5, &s);
    DAILY_TIDES day;
    ASSERT_EQ(tc_BADailyTides(&s, 1, kDate, &day), TC_SUCCESS);
    for (const TIDE& e : day.Tide) EXPECT_EQ(e.Type, NOTIDE);
    SINT count = -1;
    UT_TIME_T hw[3];
    // The count is set to 0 even though the call reports TC_VALUE_MISSING.
    EXPECT_EQ(tc_GetHWTides(&s, kDate, &count, &hw[0], &hw[1], &hw[2]), TC_VALUE_MISSING);
    EXPECT_EQ(count, 0);
    TIDE e;
    ASSERT_EQ(tc_BATide(&s, 1, kDate, 120000, &e), TC_SUCCESS);
    EXPECT_NEAR(e.Intensity, 2.5, 1e-9);
    // Port 6 takes its tide from port 5. Single heights and series fail for lack of events, while
    // the daily list succeeds with all its slots empty.
    prepared(6, &s);
    EXPECT_EQ(tc_BATide(&s, 0, kDate, 120000, &e), TC_VALUE_MISSING);
    std::vector<TIDE> series(100);
    EXPECT_EQ(tc_BATides(&s, 0, kDate, 0, 25, 5, series.data()), TC_VALUE_MISSING);
    ASSERT_EQ(tc_BADailyTides(&s, 0, kDate, &day), TC_SUCCESS);
    for (const TIDE& t : day.Tide) EXPECT_EQ(t.Type, NOTIDE);
}

// Arguments are in minutes and the station's fields in seconds. Only the high-water columns are
// filled; the low-water ones stay zero.
BA_TIDE_STATION table(double t1, double t2, double d1, double d2) {
    BA_TIDE_STATION s = BA_TIDE_STATION();
    s.HWTime1 = t1 * 60, s.HWTime2 = t2 * 60, s.HWDiff1 = d1 * 60, s.HWDiff2 = d2 * 60;
    s.LWTime1 = s.LWTime2 = s.LWDiff1 = s.LWDiff2 = 0;
    return s;
}

TEST(BaSecondary, TimeDifferenceByTimeOfDay) {
    DOUBLE none;
    // A double with all bits set is a NaN and marks a value as missing. It compares unequal even
    // to itself, so == cannot find it.
    std::memset(&none, 0xFF, sizeof none);
    BA_TIDE_STATION missing = table(0, 360, 10, 40);
    missing.HWDiff2 = none;
    // The difference is interpolated between T1 and T2, then back from T2 to T1 twelve hours on.
    // With +10 at 00:00 and +40 at 06:00, 03:00 lies halfway and gets +25, hence 32500. With T1 at
    // 01:00 and T2 at 07:00, 00:30 lies 330 of the 360 minutes from 19:00 (+40) to 01:00 (+10): 40
    // - 27.5 = 12.5 minutes, hence 4230.
    const struct {
        BA_TIDE_STATION s;
        UT_TIMEOFS in;
        ERRORCODE status;
        // A time beyond the table's reach, like one 25 h before midnight, returns an error and
        // stays unchanged. A missing difference is no error: the time also stays, but the event
        // becomes NOTIDE.
        UT_TIMEOFS out;
        unsigned type;
    } cases[] = {
        {table(0, 360, 10, 40), 30000, TC_SUCCESS, 32500, HIGH_TIDE},    // between 00:00 and 06:00
        {table(0, 360, 10, 40), 90000, TC_SUCCESS, 92500, HIGH_TIDE},    // back from +40 to +10
        {table(0, 360, 10, 40), 150000, TC_SUCCESS, 152500, HIGH_TIDE},  // the table 12 hours on
        {table(0, 360, 10, 40), 210000, TC_SUCCESS, 212500, HIGH_TIDE},
        {table(0, 360, 10, 40), -10000, TC_SUCCESS, -4500, HIGH_TIDE},   // 23:00 the day before
        {table(0, 360, 10, 40), 250000, TC_SUCCESS, 251500, HIGH_TIDE},  // 01:00 the day after
        {table(60, 420, 10, 40), 3000, TC_SUCCESS, 4230, HIGH_TIDE},  // before T1: from T2 - 12 h
        {table(120, 120, 10, 40), 30000, TC_SUCCESS, 33730, HIGH_TIDE},
        {table(0, 720, 10, 40), 240000, TC_SUCCESS, 244000, HIGH_TIDE},  // an empty interval: its first difference
        {table(0, 360, 10, 40), -250000, TC_OUTSIDE_TABLE, -250000, HIGH_TIDE},
        {missing, 30000, TC_SUCCESS, 30000, NOTIDE},
    };
    for (const auto& c : cases) {
        TIDE e{HIGH_TIDE, c.in, 1.0};
        UT_TIMEOFS time = c.in;
        EXPECT_EQ(tc_GetBASecWaterTime(&c.s, &e, &time, 1), c.status) << c.in;
        EXPECT_EQ(time, c.out) << c.in;
        EXPECT_EQ(e.Type, c.type) << c.in;
    }
}

// Height differences, seasonal changes and the events that cannot be converted.
TEST_F(BaTides, EventConversion) {
    DOUBLE none;
    std::memset(&none, 0xFF, sizeof none);
    BA_TIDE_STATION base = BA_TIDE_STATION();
    base.BPTable = &t;
    base.TimeMeridian = 3600;
    // Differences are interpolated by height between the neap and spring levels. A high water of
    // 4.0 lies midway between 3.5 (+0.2) and 4.5 (+0.3) and gains 0.25; a low water of 1.0 lies
    // midway between 0.5 (-0.1) and 1.5 (+0.1) and gains nothing.
    base.MHWS = 4.5, base.MHWN = 3.5, base.MLWN = 1.5, base.MLWS = 0.5;
    base.DiffMHWS = 0.3, base.DiffMHWN = 0.2, base.DiffMLWN = 0.1, base.DiffMLWS = -0.1;
    // Without table times the first difference applies as it stands: 600 s moves a high water from
    // 12:00 to 12:10, and -300 s a low water to 11:55.
    base.HWDiff1 = 600, base.LWDiff1 = -300, base.HWDiff2 = base.LWDiff2 = none;
    base.HWTime1 = base.HWTime2 = base.LWTime1 = base.LWTime2 = none;
    // Seasonal entries count months from 0, so 5 is June and 6 is July. The standard port's change
    // is subtracted and the secondary's added. A high water at 23:55 on 30 June moves to 00:05 on
    // 1 July: it loses June's 0.1 of the standard port but takes July's -0.2 of the secondary.
    base.StdSeasonal[5] = 0.1, base.SecSeasonal[5] = 0.05, base.SecSeasonal[6] = -0.2;
    BA_TIDE_STATION springs = base;
    // With only the spring differences given, one line runs from 0.5 (-0.1) to 4.5 (+0.3) for both
    // kinds of event, so 2.5 gains 0.1 whether it is high or low.
    springs.DiffMHWN = springs.DiffMLWN = none;
    BA_TIDE_STATION noHigh = base;
    // One missing neap difference disables that kind of event only: high waters become NOTIDE, low
    // waters still convert.
    noHigh.DiffMHWN = none;
    BA_TIDE_STATION flat = base;
    // Equal spring and neap levels leave no range to interpolate over. The call returns
    // TC_UNSUPPORTED with the height unchanged, yet the time has already moved to 12:10.
    flat.MHWN = 4.5;
    const struct {
        BA_TIDE_STATION s;
        UT_DATE date;
        TIDE in;
        ERRORCODE status;
        TIDE out;
    } cases[] = {
        {base, kDate, {HIGH_TIDE, 120000, 4.0}, TC_SUCCESS, {HIGH_TIDE, 121000, 4.25 - 0.1 + 0.05}},
        {base, kDate, {LOW_TIDE, 120000, 1.0}, TC_SUCCESS, {LOW_TIDE, 115500, -0.1 + 1.0 + 0.5 * 0.2 - 0.05}},
        {base, 300612, {HIGH_TIDE, 235500, 4.5}, TC_SUCCESS, {HIGH_TIDE, 240500, 4.8 - 0.1 - 0.2}},  // July's
        {springs, kDate, {HIGH_TIDE, 120000, 2.5}, TC_SUCCESS, {HIGH_TIDE, 121000, 2.6 - 0.05}},
        {springs, kDate, {LOW_TIDE, 120000, 2.5}, TC_SUCCESS, {LOW_TIDE, 115500, 2.6 - 0.05}},
        {noHigh, kDate, {HIGH_TIDE, 120000, 4.0}, TC_SUCCESS, {NOTIDE, 120000, 4.0}},
        {noHigh, kDate, {LOW_TIDE, 120000, 1.0}, TC_SUCCESS, {LOW_TIDE, 115500, 0.95}},
        {flat, kDate, {HIGH_TIDE, 120000, 4.0}, TC_UNSUPPORTED, {HIGH_TIDE, 121000, 4.0}},
        {base, kDate, {NOTIDE, 120000, 4.0}, TC_VALUE_MISSING, {NOTIDE, 120000, 4.0}},
        {base, kDate, {UP_TIDE, 120000, 4.0}, TC_UNSUPPORTED, {UP_TIDE, 120000, 4.0}},
    };
    for (const auto& c : cases) {
        // The station is copied because tc_SetBASecHeight may rewrite its levels. That call comes
        // before tc_GetBABigSec.
        BA_TIDE_STATION s = c.s;
        TIDE e = c.in;
        tc_SetBASecHeight(&s, &e);
        // An event that turned into NOTIDE on the way must report TC_VALUE_MISSING, whatever
        // status its row lists; this covers the high water of `noHigh`.
        EXPECT_EQ(tc_GetBABigSec(&s, c.date, &e), e.Type == NOTIDE && c.in.Type != NOTIDE ? TC_VALUE_MISSING : c.status)
            << c.in.Type << " " << c.in.Time;
        EXPECT_EQ(e.Type, c.out.Type);
        EXPECT_EQ(e.Time, c.out.Time);
        EXPECT_NEAR(e.Intensity, c.out.Intensity, 1e-9) << c.in.Type << " " << c.in.Time;
    }
    // Spring-only differences turn the station once and for all to the whole range.
    BA_TIDE_STATION s = springs;
    TIDE e{LOW_TIDE, 0, 1.0};
    tc_SetBASecHeight(&s, &e);
    // The neap levels now hold the opposite spring levels, MHWN that of MLWS and MLWN that of
    // MHWS, so later interpolation covers the whole range from 0.5 to 4.5.
    EXPECT_EQ(s.MHWN, 0.5);
    EXPECT_EQ(s.MLWN, 4.5);
    EXPECT_EQ(s.DiffMLWN, 0.3);
    // The day's list: events moved past midnight either way leave it.
    DAILY_TIDES day;
    // Low water at 00:02 moves back five minutes to 23:57 the day before, and high water at 23:55
    // moves on ten minutes to 00:05 the day after. Only 06:10 stays in the day, as 06:20.
    day.Tide[0] = {LOW_TIDE, 200, 1.0};
    day.Tide[1] = {HIGH_TIDE, 61000, 4.0};
    day.Tide[2] = {HIGH_TIDE, 235500, 4.0};
    day.Tide[3] = {NOTIDE, 0, 0};
    day.Tide[4] = {NOTIDE, 0, 0};
    // `s` still holds the levels rewritten for the spring-only case, so it is set back to `base`.
    s = base;
    ASSERT_EQ(tc_BASecondaryDailyTides(&s, kDate, &day), TC_SUCCESS);
    // Events that leave the day are blanked in place; the one that remains keeps slot 1 and does
    // not move up.
    const unsigned types[] = {NOTIDE, HIGH_TIDE, NOTIDE, NOTIDE, NOTIDE};
    for (int k = 0; k < 5; k++) EXPECT_EQ(day.Tide[k].Type, types[k]) << k;
    EXPECT_EQ(day.Tide[1].Time, 62000);
}

}  // namespace
}  // namespace kit_test
