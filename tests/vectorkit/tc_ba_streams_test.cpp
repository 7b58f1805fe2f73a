// BA tidal streams: the slack and maximum hours of a table, labels, the spring-neap ratio, and
// streams at a time, for a day and as series hung on the standard port's high waters.

#include <cmath>

#include "tc_ba_fixture.h"
#include "vectorkit/tc_ba_streams.h"

namespace kit_test {
namespace {

using tessix_test::vkit::buildPorts;
using tessix_test::vkit::dataRecordOffset;

constexpr UT_DATE kDate = 150612;

const std::vector<float> kFlow = {0.2f, 0.8f, 1.5f, 2.0f, 1.6f, 0.9f, 0.1f, 0.7f, 1.4f, 1.8f, 1.3f, 0.6f, 0.2f};

std::vector<S16> directions() {
    std::vector<S16> d;
    for (int k = 0; k < 13; k++) d.push_back((S16)(k < 6 ? 60 : 240));
    return d;
}

BA_CURRENT_STATION stream(const std::vector<float>& spring, const std::vector<float>& neap) {
    BA_CURRENT_STATION c = BA_CURRENT_STATION();
    for (int k = 0; k < 13; k++) c.Hours[k] = {(DOUBLE)directions()[(size_t)k], spring[(size_t)k], 0,
                                               neap[(size_t)k], 0};
    return c;
}

TEST(BaStreams, SlackAndMaximumHours) {
    const std::vector<float> falling = {1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.6f, 0.4f, 1.0f, 1.8f, 1.2f, 0.9f, 0.5f, 0.3f};
    std::vector<float> tieAtStart = falling;
    tieAtStart[0] = 0.3f;
    const std::vector<float> flat(13, 1.0f);
    const struct {
        std::vector<float> v;
        int p, q, r, s;
        ERRORCODE status;
    } cases[] = {
        {kFlow, -6, -3, 0, 3, TC_SUCCESS},
        {falling, 6, -4, 0, 2, TC_SUCCESS},      // falling to +6: the first slack there
        {tieAtStart, -6, -4, 0, 2, TC_SUCCESS},  // hour -6 as low: it takes the first slack
        {flat, -1, -1, -1, -1, TC_BAD_CYCLE},
    };
    for (const auto& c : cases) {
        const BA_CURRENT_STATION st = stream(c.v, c.v);
        SINT p, q, r, s;
        EXPECT_EQ(tc_FindBACurrentOffsets(&st, 0, 1.0, &p, &q, &r, &s), c.status);
        EXPECT_EQ(std::vector<int>({p, q, r, s}), std::vector<int>({c.p, c.q, c.r, c.s})) << c.v[0];
    }
    const BA_CURRENT_STATION flatSprings = stream(flat, kFlow), flow = stream(kFlow, kFlow);
    EXPECT_EQ(tc_CheckBACurrent(&flatSprings), TC_EQUAL_SPRINGS);
    BA_CURRENT_STATION negative = stream(kFlow, kFlow);
    negative.Hours[3].Direction = -1;
    EXPECT_EQ(tc_CheckBACurrent(&negative), TC_VALUE_MISSING);
    EXPECT_EQ(tc_CheckBACurrent(&flow), TC_SUCCESS);
}

TEST(BaStreams, Labels) {
    auto hour = [](int h, double rate) { return CURRENT{(unsigned char)(signed char)h, 0, 0, rate}; };
    const struct {
        int h;
        unsigned type;
    } plain[] = {{-6, SLACK_BEFORE_FLOOD}, {-3, MAX_FLOOD}, {0, SLACK_BEFORE_EBB}, {3, MAX_EBB},
                 {1, UNDIRECT_CURRENT},    {6, SLACK_BEFORE_FLOOD}};
    for (const auto& c : plain) {
        CURRENT v = hour(c.h, 1.0);
        tc_BACurrentType(&v, nullptr, -6, -3, 0, 3);
        EXPECT_EQ(v.Type, c.type) << c.h;
    }
    // At the seam two slacks keep the label on the weaker (the newer on a tie), two maxima on
    // the stronger.
    const struct {
        int p, q;
        double before, after;
        unsigned typeBefore, typeAfter;
    } seam[] = {
        {-6, -3, 0.2, 0.2, UNDIRECT_CURRENT, SLACK_BEFORE_FLOOD},
        {-6, -3, 0.1, 0.2, SLACK_BEFORE_FLOOD, UNDIRECT_CURRENT},
        {-5, 6, 2.0, 1.9, MAX_FLOOD, UNDIRECT_CURRENT},
        {-5, 6, 1.9, 2.0, UNDIRECT_CURRENT, MAX_FLOOD},
    };
    for (const auto& c : seam) {
        CURRENT before = hour(6, c.before), after = hour(-6, c.after);
        tc_BACurrentType(&before, nullptr, c.p, c.q, 0, 3);
        tc_BACurrentType(&after, &before, c.p, c.q, 0, 3);
        EXPECT_EQ(before.Type, c.typeBefore);
        EXPECT_EQ(after.Type, c.typeAfter);
    }
}

TEST(BaStreams, SpringNeapRatio) {
    // New moon 2012-06-19 15:02 UTC, first quarter 2012-06-27 03:30.
    BA_CURRENT_STATION c = stream(kFlow, std::vector<float>(13, 0.5f));
    const struct {
        UT_DATE date;
        UT_TIME time;
        SINT phase;
        double x;
    } cases[] = {
        {190612, 160000, 1, 1.0},      // the day of the new moon, after it
        {250612, 0, 1, 3.0 / 9.0},     // 6 days after it, 3 before the quarter
        {190612, 120000, 0, 1.0 / 9.0},  // before it: 8 days after the last quarter, 1 before
        // New moon 2001-08-19 02:55, first quarter 2001-08-25 19:55: the 25th is 6 days after
        // the one and 1 before the other, spring / 7 + 6 neap / 7.
        {250801, 120000, 1, 1.0 / 7.0},
    };
    for (const auto& k : cases) {
        SINT phase = -1;
        DOUBLE x = -1;
        ASSERT_EQ(tc_DaySpringNeapRatio(&c, k.date, k.time, &phase, &x), TC_SUCCESS);
        EXPECT_EQ(phase, k.phase) << k.date;
        EXPECT_DOUBLE_EQ(x, k.x) << k.date;
        CURRENT v;
        tc_BADayCurrent(&c, -3, phase, x, &v);
        const double expected = phase == 1 ? x * 2.0 + (1 - x) * 0.5 : x * 0.5 + (1 - x) * 2.0;
        EXPECT_NEAR(v.Intensity, expected, 1e-6);
        EXPECT_EQ(v.Direction, 60.0);
        EXPECT_EQ((signed char)v.Type, -3);
    }
}

class BaStreamStations : public BaTest {
protected:
    void SetUp() override {
        BaTest::SetUp();
        std::vector<float> neap;
        for (float v : kFlow) neap.push_back(v / 2);
        const std::vector<float> flat(13, 1.0f);
        ASSERT_EQ(load(buildPorts(stationSpec(
                      {dataRecord(0x80, baSimple(60, BaConstants()))},
                      {dataRecord(0x20, baStream(60, streamHours(kFlow, neap, directions())), 13, dataRecordOffset(1)),
                       dataRecord(0x20, baStream(60, streamHours(flat, neap, directions())), 13, dataRecordOffset(1)),
                       dataRecord(0x20, baStream(60, streamHours(flat, flat, directions())), 13,
                                  dataRecordOffset(1))}))),
                  BP_SUCCESS);
        t.HarmonicInfoTable.LocalTimeOffset = 3600;
    }
    BA_TIDE_STATION tide;
    BA_CURRENT_STATION c;
};

// The table hours of a time by the high waters around it (seconds from midnight; the neighbouring
// days' given when asked for): one high water within 5 hours of it, else a pair.
TEST(BaStreams, HoursHungOnTheHighWaters) {
    constexpr S64 kH = 3600;
    const struct {
        const char* what;
        std::vector<S64> highs;
        S64 t;
        SINT side;  // the neighbouring day asked for: -1, 1 or 0 for none
        S64 i, j, u;
    } cases[] = {
        {"06:00 by 02:00 alone", {2 * kH, 14 * kH + 2400}, 6 * kH, 0, 4, 5, 4 * kH},
        {"08:00 on the pair 02:00, 14:40: hour +6", {2 * kH, 14 * kH + 2400}, 8 * kH, 0, 6, -6, 6 * kH},
        {"08:30 half-way to the second's -6", {2 * kH, 14 * kH + 2400}, 8 * kH + 1800, 0, 6, -6, 6 * kH + 1800},
        {"09:40, 5 hours before 14:40, still on the pair", {2 * kH, 14 * kH + 2400}, 9 * kH + 2400, 0, -5, -4, -5 * kH},
        {"09:41 by 14:40 alone", {2 * kH, 14 * kH + 2400}, 9 * kH + 2460, 0, -5, -4, -5 * kH + 60},
        {"midnight by 02:00 alone", {2 * kH, 14 * kH + 2400}, 0, 0, -2, -1, -2 * kH},
        {"20:00 on the pair with the next day's 03:05", {2 * kH, 14 * kH + 2400}, 20 * kH, 1, 5, 6, 5 * kH + 1200},
        {"00:30 on the pair with the previous day's 17:55", {6 * kH, 18 * kH + 1200}, 1800, -1, 6, -5,
         6 * kH + 1800 + 300},
        {"18:00 on the second pair of three", {600, 12 * kH + 2100, 23 * kH + 3540}, 18 * kH, 0, 5, 6,
         5 * kH + 1500},
    };
    const S64 d0 = 1339718400;  // any midnight
    for (const auto& c : cases) {
        std::vector<S64> a;
        for (S64 h : c.highs) a.push_back(d0 + h);
        SINT asked = 0;
        const auto neighbour = [&](SINT side, S64* hw) {
            asked = side;
            *hw = d0 + (side < 0 ? -6 * kH - 300 : 27 * kH + 300);  // 17:55 before, 03:05 after
            return TC_SUCCESS;
        };
        S64 i = 99, j = 99, u = 99;
        ASSERT_EQ(tc_BAStreamHours(d0 + c.t, a.data(), (SINT)a.size(), neighbour, &i, &j, &u), TC_SUCCESS) << c.what;
        EXPECT_EQ(asked, c.side) << c.what;
        EXPECT_EQ(i, c.i) << c.what;
        EXPECT_EQ(j, c.j) << c.what;
        EXPECT_EQ(u, c.u) << c.what;
    }
    // A neighbouring day without high water ends the search with its status.
    const S64 a[] = {d0 + 2 * kH, d0 + 14 * kH + 2400};
    S64 i, j, u;
    EXPECT_EQ(tc_BAStreamHours(d0 + 20 * kH, a, 2, [](SINT, S64*) { return TC_VALUE_MISSING; }, &i, &j, &u),
              TC_VALUE_MISSING);
}

TEST_F(BaStreamStations, AtOneTime) {
    ASSERT_EQ(loadBaStream(1, &tide, &c), TC_SUCCESS);
    BA_TIDE_PARAMS p;
    ASSERT_EQ(tc_GetTideParamByDate(&tide, kDate, 0, &p), TC_SUCCESS);
    SINT n;
    UT_TIME_T hw[3];
    ASSERT_EQ(tc_GetHWTides(&tide, kDate, &n, &hw[0], &hw[1], &hw[2]), TC_SUCCESS);
    SINT phase;
    DOUBLE x;
    ASSERT_EQ(tc_DaySpringNeapRatio(&c, kDate, 0, &phase, &x), TC_SUCCESS);
    // On a table hour, and half-way to the next, after the day's first high water.
    for (int h : {-2, 0, 2, 4}) {
        for (int half : {0, 1}) {
            UT_DATE d;
            UT_TIME tm;
            ASSERT_EQ(ut_time2date(c.TimeMeridian, &d, &tm, hw[0] + h * 3600 + half * 1800), UT_OK);
            if (d != kDate) continue;
            CURRENT v, a, b;
            ASSERT_EQ(tc_BACurrent(&tide, &c, d, tm, &v), TC_SUCCESS) << h;
            tc_BADayCurrent(&c, h, phase, x, &a);
            tc_BADayCurrent(&c, h + 1, phase, x, &b);
            EXPECT_NEAR(v.Intensity, half ? (a.Intensity + b.Intensity) / 2 : a.Intensity, 1e-9) << h;
            EXPECT_NEAR(v.Direction, half ? (a.Direction + b.Direction) / 2 : a.Direction, 1e-9) << h;
            EXPECT_EQ(v.Type, UNDIRECT_CURRENT);
            EXPECT_EQ((UT_TIME)v.Time, tm);
        }
    }
    // More than 5 hours from both of the day's first two high waters the pair carries the table
    // from hour +6 of the first to the hours before the second (half an hour on: half-way to the
    // hour after (T - second) / 3600); 4 hours before the second it alone is the reference.
    ASSERT_GE(n, 2);
    ASSERT_GE(hw[1] - hw[0], 11 * 3600 + 1800);
    const struct {
        UT_TIME_T at;
        int i, j;
        double f;
    } pair[] = {
        {hw[0] + 6 * 3600, 6, 6, 0},
        {hw[0] + 6 * 3600 + 1800, 6, (int)std::floor((6.5 * 3600 - (double)(hw[1] - hw[0])) / 3600 + 1), 0.5},
        {hw[1] - 4 * 3600, -4, -4, 0},
    };
    for (const auto& k : pair) {
        UT_DATE d;
        UT_TIME tm;
        ASSERT_EQ(ut_time2date(c.TimeMeridian, &d, &tm, k.at), UT_OK);
        ASSERT_EQ(d, kDate);
        CURRENT v, a, b;
        ASSERT_EQ(tc_BACurrent(&tide, &c, d, tm, &v), TC_SUCCESS) << tm;
        tc_BADayCurrent(&c, k.i, phase, x, &a);
        tc_BADayCurrent(&c, k.j, phase, x, &b);
        EXPECT_NEAR(v.Intensity, (1 - k.f) * a.Intensity + k.f * b.Intensity, 1e-9) << tm;
        EXPECT_NEAR(v.Direction, (1 - k.f) * a.Direction + k.f * b.Direction, 1e-9) << tm;
    }
    CURRENT v;
    ASSERT_EQ(loadBaStream(2, &tide, &c), TC_SUCCESS);
    EXPECT_EQ(tc_BACurrent(&tide, &c, kDate, 120000, &v), TC_EQUAL_SPRINGS);  // answered all the same
    EXPECT_EQ(v.Type, UNDIRECT_CURRENT);
}

TEST_F(BaStreamStations, DailyEvents) {
    for (UT_DATE date : {kDate, 10112u, 300612u}) {
        ASSERT_EQ(loadBaStream(1, &tide, &c), TC_SUCCESS);
        DAILY_CURRENTS day;
        ASSERT_EQ(tc_BADailyCurrents(&tide, &c, date, &day), TC_SUCCESS) << date;
        int events = 0;
        unsigned last = NOCURR;
        for (const CURRENT& e : day.Curr) {
            if (e.Type == NOCURR) {
                last = NOCURR;
                continue;
            }
            EXPECT_EQ(last == NOCURR && events > 0, false) << "an event after NOCURR";
            EXPECT_LE(e.Type, (unsigned)SLACK_BEFORE_EBB);
            EXPECT_NE(e.Type, last);
            EXPECT_GE(e.Time, 0);
            EXPECT_LE(e.Time, 235959);
            last = e.Type;
            events++;
        }
        EXPECT_GE(events, 6) << date;
    }
    DAILY_CURRENTS day;
    ASSERT_EQ(loadBaStream(2, &tide, &c), TC_SUCCESS);
    EXPECT_EQ(tc_BADailyCurrents(&tide, &c, kDate, &day), TC_EQUAL_SPRINGS);
}

TEST_F(BaStreamStations, Series) {
    const struct {
        UT_TIME start;
        SINT hours;
        UINT step;
        size_t count;
    } cases[] = {{0, 25, 20, 25}, {0, 25, 5, 100}, {60000, 25, 5, 100}, {30000, 24, 7, 68}};
    for (const auto& k : cases) {
        ASSERT_EQ(loadBaStream(1, &tide, &c), TC_SUCCESS);
        std::vector<CURRENT> out(k.count + 1, CURRENT{99, 0, 0, 0});
        ASSERT_EQ(tc_BACurrents(&tide, &c, kDate, k.start, k.hours, k.step, out.data()), TC_SUCCESS) << k.step;
        EXPECT_EQ(out[k.count].Type, 99);
        const S32 start = ut_timeofstosecs((UT_TIMEOFS)k.start);
        for (size_t m = 0; m < k.count; m++) {
            const CURRENT& e = out[m];
            EXPECT_TRUE(e.Type == FLOOD_CURRENT || e.Type == EBB_CURRENT) << m << " " << (int)e.Type;
            EXPECT_GE(e.Intensity, 0.0);
            EXPECT_LE(e.Intensity, 2.0 + 1e-9);
            // Each value lies within a step of its place in the series.
            EXPECT_NEAR(ut_timeofstosecs(e.Time), start + (S32)(m * k.step * 180), k.step * 180.0) << m;
        }
        // Past midnight the times go on beyond 24 hours.
        EXPECT_GT(out[k.count - 1].Time, 235959);
    }
    std::vector<CURRENT> out(30);
    EXPECT_EQ(tc_BACurrents(&tide, &c, kDate, 0, 1, 21, out.data()), TC_BAD_STEP);
    EXPECT_EQ(tc_BACurrents(&tide, &c, kDate, 0, 1, 65536, out.data()), TC_BAD_STEP);
    ASSERT_EQ(loadBaStream(2, &tide, &c), TC_SUCCESS);
    ASSERT_EQ(tc_BACurrents(&tide, &c, kDate, 0, 25, 20, out.data()), TC_EQUAL_SPRINGS);
    for (size_t m = 0; m < 25; m++) EXPECT_EQ(out[m].Type, UNDIRECT_CURRENT) << m;
}

}  // namespace
}  // namespace kit_test
