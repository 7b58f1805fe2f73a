// Harmonic-method requests: single values, series and the day's events of tide and current
// stations loaded from a port database.

#include "tc_station_fixture.h"
#include "vectorkit/tc_noaa.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;

const std::vector<Pair> kWaves = {{0.8f, 120.0f}, {0.3f, 150.0f}, {0.1f, 200.0f}};

// Tide records: 1 primary (UTC+1), 2 secondary of 1 with every value, 3 the same without its
// low-water height offset. Current records: 1 reversing, 2 secondary of 1 missing its second
// slack, 3 of kind 4.
PortSpec sRequests() {
    const U32 m = kMissing;
    const Bytes primary = tideRecord(60, 1.2f, kWaves);
    // Time offset in minutes, height ratio and height offset in metres, first for high water and
    // then for low water. Index 5 is thus the low-water height offset that record 3 lacks.
    const std::vector<U32> six = {bitsOf(25.0f), bitsOf(1.1f), bitsOf(0.05f), bitsOf(40.0f), bitsOf(0.9f), bitsOf(-0.02f)};
    std::vector<U32> noLowOffset = six;
    noLowOffset[5] = m;
    const Bytes current = currentRecord(60, bitsOf(45.0f), bitsOf(225.0f), 0.1f, {{1.5f, 20.0f}, {0.4f, 60.0f}});
    // Secondary records refer to their reference by the offset of record 1, so the primary has to
    // stay first in its list. Current record 3 reuses the bytes of record 1 and differs only in
    // its kind.
    return stationSpec({dataRecord(0, primary), dataRecord(0, tideSecondary(60, six), 13, dataRecordOffset(1)),
                        dataRecord(0, tideSecondary(60, noLowOffset), 13, dataRecordOffset(1))},
                       {dataRecord(0, current),
                        dataRecord(0, currentSecondary(60, {bitsOf(-15.0f), bitsOf(10.0f), m, bitsOf(-5.0f),
                                                            bitsOf(0.8f), bitsOf(1.2f)}),
                                   14, dataRecordOffset(1)),
                        dataRecord(4, current)});
}

class Requests : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        ASSERT_EQ(load(buildPorts(sRequests())), BP_SUCCESS);
        // 3600 s agrees with the 60 minutes written into the records; the expected local times
        // below depend on the two matching.
        t.HarmonicInfoTable.LocalTimeOffset = 3600;
    }
    // Loads station n afresh before each request, so one request does not depend on the station an
    // earlier one left in g. A failed load is recorded with EXPECT because ASSERT macros cannot be
    // used in a function that returns a value; the request then still runs.
    ERRORCODE tide(int n, const std::function<ERRORCODE(NOAA_TIDE_GLOBALS*)>& f) {
        EXPECT_EQ(loadTide(n, &g), TC_SUCCESS);
        return call([&] { return f(&g); });
    }
    ERRORCODE current(int n, const std::function<ERRORCODE(NOAA_CURRENT_GLOBALS*)>& f) {
        EXPECT_EQ(loadCurrent(n, &c), TC_SUCCESS);
        return call([&] { return f(&c); });
    }
    NOAA_TIDE_GLOBALS g;
    NOAA_CURRENT_GLOBALS c;
};

TEST(HarmonicRequests, MinuteRounding) {
    const struct {
        // The split lies between 30 and 31 seconds: 43230 goes down to 43200 and 43231 up to
        // 43260. The last expected value works out to 0, so -30 and -31 both give 0.
        S64 s, rounded;
    } cases[] = {{43230, 43200}, {43231, 43260}, {43200, 43200}, {43259, 43260}, {-30, 0}, {-31, -31 + 31 - 60 + 60}};
    for (const auto& c : cases) EXPECT_EQ(tc_MinuteRounded(c.s), c.rounded) << c.s;
    EXPECT_EQ(tc_MinuteRounded(12 * 3600 + 30), 12 * 3600);       // 12:00:30 -> 12:00
    EXPECT_EQ(tc_MinuteRounded(12 * 3600 + 31), 12 * 3600 + 60);  // 12:00:31 -> 12:01
}

TEST_F(Requests, SeriesAndSingleTides) {
    std::vector<TIDE> out(101);
    // Dates are written DDMMYY and times HHMMSS. Step 5 gives samples 15 minutes apart, so 25
    // hours make 100 values, and times after midnight count on past 24 hours.
    EXPECT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAATides(p, 1, 150612, 0, 25, 5, out.data()); }),
              TC_SUCCESS);
    EXPECT_EQ(out[0].Time, 0);
    EXPECT_EQ(out[1].Time, 1500);
    EXPECT_EQ(out[99].Time, 244500);  // 24:45, past midnight
    // In these requests the type follows the sign of the height, not whether the tide is rising or
    // falling.
    for (int k = 0; k < 100; k++) EXPECT_EQ(out[k].Type, out[k].Intensity >= 0 ? UP_TIDE : DOWN_TIDE);
    TIDE one;
    EXPECT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAATide(p, 1, 150612, 30000, &one); }), TC_SUCCESS);
    EXPECT_EQ(one.Time, 30000);
    // Sample 12 at 15-minute spacing is 3 hours after midnight, the time of the single request.
    EXPECT_DOUBLE_EQ(one.Intensity, out[12].Intensity);  // 03:00
    // Secondary with every value; without its low-water offset only the day's list answers.
    EXPECT_EQ(tide(2, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAATides(p, 0, 150612, 0, 1, 5, out.data()); }),
              TC_SUCCESS);
    EXPECT_EQ(tide(3, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAATides(p, 0, 150612, 0, 1, 5, out.data()); }),
              TC_VALUE_MISSING);
    EXPECT_EQ(tide(3, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAATide(p, 0, 150612, 0, &one); }), TC_VALUE_MISSING);
    // Dates the engines do not cover, and a step of 0.
    const struct {
        UT_DATE date;
        UT_TIME time;
        UINT step;
        // Besides dates outside the span, the rows hold a day that does not exist, 30 February
        // 2001, and a time with 60 minutes, 12:60:00. Both give TC_BAD_TIME, as the uncovered
        // dates do.
        ERRORCODE status;
    } refused[] = {{311299, 0, 5, TC_BAD_TIME}, {300201, 0, 5, TC_BAD_TIME}, {150612, 0, 0, TC_BAD_STEP},
                   {170138, 0, 5, TC_BAD_TIME}, {150612, 126000, 5, TC_BAD_TIME}};
    for (const auto& r : refused)
        EXPECT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAATides(p, 1, r.date, r.time, 25, r.step, out.data()); }),
                  r.status)
            << r.date;
}

TEST_F(Requests, DailyTides) {
    DAILY_TIDES day;
    ASSERT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAADailyTides(p, 1, 150612, &day); }), TC_SUCCESS);
    int events = 0;
    for (const TIDE& e : day.Tide) {
        // Unused or rejected slots are NOTIDE and may come before real events, so the list must be
        // scanned to its end rather than stopped at the first one.
        if (e.Type == NOTIDE) continue;
        events++;
        EXPECT_TRUE(e.Type == HIGH_TIDE || e.Type == LOW_TIDE);
        EXPECT_GE(e.Time, 0);
        EXPECT_LT(e.Time, 240000);
        EXPECT_EQ(e.Time % 100, 0);  // whole minutes
    }
    EXPECT_GE(events, 3);
    // Missing only the low-water offset: high waters corrected from the reference, low waters none.
    DAILY_TIDES ref, sec;
    ASSERT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAADailyTides(p, 1, 150612, &ref); }), TC_SUCCESS);
    ASSERT_EQ(tide(3, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAADailyTides(p, 0, 150612, &sec); }), TC_SUCCESS);
    int highs = 0;
    for (const TIDE& e : sec.Tide) {
        EXPECT_NE(e.Type, LOW_TIDE);
        if (e.Type != HIGH_TIDE) continue;
        highs++;
        bool matched = false;  // a reference high water 25 minutes earlier, 1.1 x + 0.05 m
        // Times are turned into seconds before 1500 is added, since HHMMSS values do not add up
        // across an hour. Exact equality holds because both times are whole minutes and so is the
        // offset.
        for (const TIDE& r : ref.Tide)
            if (r.Type == HIGH_TIDE && ut_timeofstosecs(r.Time) + 1500 == ut_timeofstosecs(e.Time)) {
                EXPECT_NEAR(e.Intensity, 1.1 * r.Intensity + 0.05, 1e-6);
                matched = true;
            }
        // A secondary high water before 00:25 belongs to a reference high water of the previous
        // day, which the reference list for this date does not contain, so no match is required.
        EXPECT_TRUE(matched || ut_timeofstosecs(e.Time) < 1500) << e.Time;
    }
    EXPECT_GE(highs, 1);
    DAILY_TIDES full;
    ASSERT_EQ(tide(2, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAADailyTides(p, 0, 150612, &full); }), TC_SUCCESS);
    // Record 2 differs from record 3 only in having the low-water height offset, so low waters
    // appearing here tie their absence above to that one value.
    int lows = 0;
    for (const TIDE& e : full.Tide) lows += e.Type == LOW_TIDE;
    EXPECT_GE(lows, 1);
}

// An event between 23:45 and midnight is found by the next day's search, which starts 15 minutes
// before midnight, and marked NOTIDE; so is one of the day after.
TEST_F(Requests, EventsOfOtherDaysAreNoTide) {
    std::vector<TIDE> events(200);
    ASSERT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) {
                  // The engine is called directly to find events near midnight; the surrounding
                  // helper serves to load the station into p->Primary first.
                  TC_next_primary_tides(&p->Primary, 1339718400 + 3600, events.data(), 200,
                                        t.HarmonicInfoTable.MHC.Buffer.Vect.Fixed);
                  return TC_SUCCESS;
              }),
              TC_SUCCESS);
    int checked = 0;
    for (const TIDE& e : events) {
        // Event times are in local seconds. Taking off 3600 gives UTC for the date conversion
        // below, and the next line adds it back to get the local time of day.
        const S64 s = tc_MinuteRounded((S64)e.Time - 3600);
        const S64 tod = (s + 3600) % 86400;  // local time of day
        // Only 23:46 to 23:59 is used, a minute clear of both the search start at 23:45 and
        // midnight.
        if (tod < 23 * 3600 + 46 * 60 || tod > 23 * 3600 + 59 * 60) continue;
        UT_DATE next;
        UT_TIME unused;
        ASSERT_EQ(ut_time2date(3600, &next, &unused, (UT_TIME_T)(s + 86400)), UT_OK);
        DAILY_TIDES day;
        ASSERT_EQ(tide(1, [&](NOAA_TIDE_GLOBALS* p) { return tc_NOAADailyTides(p, 1, next, &day); }), TC_SUCCESS);
        // The next day's search meets this event first, so it takes slot 0 and is blanked there
        // instead of being dropped.
        EXPECT_EQ(day.Tide[0].Type, NOTIDE) << next;
        checked++;
    }
    // Without this check the test would pass even if no event fell into the window.
    EXPECT_GE(checked, 1);
}

TEST_F(Requests, Currents) {
    std::vector<CURRENT> out(100);
    // The argument after p is 0 for primary record 1 and 1 for secondary record 2 in the series
    // and daily current calls, whereas the tide calls and tc_NOAACurrent are given 1 for a
    // primary.
    EXPECT_EQ(current(1, [&](NOAA_CURRENT_GLOBALS* p) { return tc_NOAACurrents(p, 0, 0, 150612, 0, 25, 5, out.data()); }),
              TC_SUCCESS);
    for (const CURRENT& r : out) {
        EXPECT_TRUE(r.Type == FLOOD_CURRENT || r.Type == EBB_CURRENT);
        // 45 and 225 are the record's flood and ebb directions; 0 is also allowed, as weak
        // currents carry no direction.
        EXPECT_TRUE(r.Direction == 0 || r.Direction == 45 || r.Direction == 225) << r.Direction;
    }
    EXPECT_EQ(current(3, [&](NOAA_CURRENT_GLOBALS* p) { return tc_NOAACurrents(p, 0, 4, 150612, 0, 25, 5, out.data()); }),
              TC_UNSUPPORTED);
    // A series cannot be corrected with one of the six values missing, but the daily list below
    // still answers for the same station.
    EXPECT_EQ(current(2, [&](NOAA_CURRENT_GLOBALS* p) { return tc_NOAACurrents(p, 1, 0, 150612, 0, 25, 5, out.data()); }),
              TC_VALUE_MISSING);
    CURRENT one;
    EXPECT_EQ(current(1, [&](NOAA_CURRENT_GLOBALS* p) { return tc_NOAACurrent(p, 1, 150612, 0, &one); }), TC_SUCCESS);
    EXPECT_DOUBLE_EQ(one.Intensity, out[0].Intensity);

    DAILY_CURRENTS ref, sec;
    ASSERT_EQ(current(1, [&](NOAA_CURRENT_GLOBALS* p) { return tc_NOAADailyCurrents(p, 0, 0, 150612, &ref); }),
              TC_SUCCESS);
    int events = 0;
    for (const CURRENT& e : ref.Curr) events += e.Type != NOCURR;
    EXPECT_GE(events, 6);
    // The secondary without its second slack time: corrected from the reference, no slack before ebb.
    ASSERT_EQ(current(2, [&](NOAA_CURRENT_GLOBALS* p) { return tc_NOAADailyCurrents(p, 1, 0, 150612, &sec); }),
              TC_SUCCESS);
    int floods = 0;
    for (const CURRENT& e : sec.Curr) {
        EXPECT_NE(e.Type, SLACK_BEFORE_EBB);
        // The slack whose time offset is present is still listed, and its direction is -1 rather
        // than a compass value.
        if (e.Type == SLACK_BEFORE_FLOOD) {
            EXPECT_EQ(e.Direction, -1.0);
        }
        floods += e.Type == MAX_FLOOD;
    }
    // Makes sure the loop saw real events, since a list of nothing but NOCURR would satisfy the
    // checks inside it.
    EXPECT_GE(floods, 1);
}

}  // namespace
}  // namespace kit_test
