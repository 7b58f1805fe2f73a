// Time values: arithmetic, calendar dates and the clock setters off the unit.

#include "navscreens/gtime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pair {
    long long sec;
    long nsec;
};

GTIME make(Pair p) {
    GTIME t;
    t.tv_sec = (time_t)p.sec;
    t.tv_nsec = p.nsec;
    return t;
}

// Widens tv_sec to long long so that the comparison and the failure text don't depend on the width
// of time_t; what names the failing row.
void expectTime(const GTIME& t, Pair want, const std::string& what) {
    EXPECT_EQ((long long)t.tv_sec, want.sec) << what;
    EXPECT_EQ(t.tv_nsec, want.nsec) << what;
}

// The clock fields and the milliseconds add up: 1:02:03 is 3723 s, and 4500 ms adds 4 s with
// 500000000 ns left, giving 3727. The smallest int, -2147483648 ms, splits into -2147483 s and
// -648 ms, so the remainder keeps the sign.
TEST(GTime, MillisecondsAndClockTimesTruncateTowardZero) {
    struct Case {
        int h, m, s, ms;
        Pair want;
    } const kCases[] = {
        {0, 0, 0, -1500, {-1, -500000000}},
        {0, 0, 0, 1500, {1, 500000000}},
        {0, 0, 0, 999, {0, 999000000}},
        {1, 2, 3, 4500, {3727, 500000000}},
        {0, 0, 0, -2147483647 - 1, {-2147483, -648000000}},
        {2147483647, 0, 0, 0, {7730941129200LL, 0}},  // no int overflow on the way
    };
    for (const Case& c : kCases) {
        GTIME t;
        EXPECT_TRUE(GTIME_bMakeTime(&t, c.h, c.m, c.s, c.ms));
        expectTime(t, c.want, std::to_string(c.ms));
        // GTIME_bInitTime takes milliseconds alone, so just the rows without hours, minutes or
        // seconds have the same expected value there.
        if (c.h == 0 && c.m == 0 && c.s == 0) {
            EXPECT_TRUE(GTIME_bInitTime(&t, c.ms));
            expectTime(t, c.want, "init " + std::to_string(c.ms));
        }
    }
}

// In the first row the nanoseconds sum to exactly 1000000000, which has to carry into the seconds
// and leave 0. For 2.5 - 1.7 the nanosecond difference is negative while the seconds differ by +1,
// so one second is borrowed: 0 s and 800000000 ns. For 1 - 2.5 both fields end up negative and no
// borrow is wanted.
TEST(GTime, AddingCarriesAndSubtractingBorrowsBySign) {
    struct Case {
        char op;
        Pair a, b, want;
    } const kCases[] = {
        {'+', {1, 600000000}, {2, 400000000}, {4, 0}},
        {'+', {1, 600000000}, {2, 500000000}, {4, 100000000}},
        {'+', {1, 100000000}, {2, 200000000}, {3, 300000000}},
        {'-', {1, 0}, {2, 500000000}, {-1, -500000000}},
        {'-', {2, 500000000}, {1, 700000000}, {0, 800000000}},
        {'-', {5, 0}, {5, 0}, {0, 0}},
        {'-', {3, 200000000}, {1, 100000000}, {2, 100000000}},
    };
    for (const Case& c : kCases) {
        GTIME a = make(c.a), b = make(c.b), out;
        if (c.op == '+') {
            EXPECT_TRUE(GTIME_bAddTime(&a, &b, &out));
            expectTime(out, c.want, "add");
            // Has to come last in this branch, because it overwrites the input a.
            EXPECT_TRUE(GTIME_bAddTime(&a, &b, &a));  // into one of its inputs
            expectTime(a, c.want, "add in place");
        } else {
            EXPECT_TRUE(GTIME_bSubTime(&a, &b, &out));
            expectTime(out, c.want, "sub");
        }
    }
    GTIME d = make({-1, -500000000});
    EXPECT_TRUE(GTIME_bAbsTime(&d));
    expectTime(d, {1, 500000000}, "abs");
}

TEST(GTime, ComparesSecondsFirstThenNanoseconds) {
    struct Case {
        Pair a, b;
        int want;
    } const kCases[] = {
        {{5, 1}, {5, 0}, 1},
        {{4, 999999999}, {5, 0}, -1},
        {{-1, 0}, {0, 0}, -1},
        {{7, 7}, {7, 7}, 0},
    };
    for (const Case& c : kCases) {
        GTIME a = make(c.a), b = make(c.b);
        EXPECT_EQ(GTIME_nCompareTime(&a, &b), c.want);
        // Swapping the operands must flip the sign; for the equal row the result stays 0.
        EXPECT_EQ(GTIME_nCompareTime(&b, &a), -c.want);
    }
    EXPECT_EQ(GTIME_nCompareTime(&gGTIME_tInfinite, &gGTIME_tZero), 1);
}

// Expected seconds from Python's calendar.timegm.
TEST(GTime, DatesAreMidnightUtc) {
    struct Case {
        int y, m, d;
        long long want;
    } const kCases[] = {
        {2000, 1, 1, 946684800},    {1970, 1, 1, 0},           {2024, 2, 29, 1709164800},
        {2038, 1, 19, 2147472000},  {2100, 3, 1, 4107542400},  {1969, 12, 31, -86400},
        {2026, 12, 31, 1798675200}, {2026, 13, 1, 1798761600},  // month 13 normalises to January of the next
                                                                // year
    };
    for (const Case& c : kCases) {
        for (BOOLEAN utc : {TRUE, FALSE}) {  // the unit's local time is UTC
            // Starts from a nonzero time so that a nanosecond field left unset by GTIME_bMakeDate
            // would show up as 2.
            GTIME t = make({1, 2});
            EXPECT_TRUE(GTIME_bMakeDate(&t, c.y, c.m, c.d, utc));
            expectTime(t, {c.want, 0}, std::to_string(c.y));
        }
    }
    GTIME untouched = make({1, 2});
    // The first pass takes the largest year with the largest month, the second the smallest year
    // with month 12. Both must fail and leave the output as it was.
    for (int month : {2147483647, 12}) {
        EXPECT_FALSE(
            GTIME_bMakeDate(&untouched, month == 12 ? -2147483647 - 1 : 2147483647, month, 2147483647, TRUE));
        expectTime(untouched, {1, 2}, "year out of range");
    }
}

TEST(GTime, ReadsTheClock) {
    GTIME t;
    ASSERT_TRUE(GTIME_bGetTime(&t));
    // 1700000000 falls in November 2023, so the host's clock has to be set later than that.
    EXPECT_GT((long long)t.tv_sec, 1700000000LL);
    EXPECT_GE(t.tv_nsec, 0);
    EXPECT_LT(t.tv_nsec, 1000000000L);
}

TEST(GTime, ServerNamesAreHostNamesOrAddresses) {
    // Three labels of 63, three dots and one label of 61. One more d gives 254 characters while
    // the last label is only 62 long, so that row can fail on total length alone; the row of 64
    // a's tests the label limit in a short name.
    const std::string longest = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                std::string(63, 'c') + "." + std::string(61, 'd');  // 253 characters
    struct Case {
        std::string name;
        bool ok;
    } const kCases[] = {
        {"pool.ntp.org", true},
        {"192.168.1.10", true},
        {"2001:db8::1", true},
        {"time-a.example", true},
        {longest, true},
        {longest + "d", false},
        {std::string(64, 'a') + ".org", false},
        {"", false},
        {"-s", false},
        {"pool.ntp.org; reboot", false},
        {"pool.ntp.org >& /dev/null", false},
        {"a..b", false},
        {"host-.org", false},
        {"$(id)", false},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(GTIME_bIsServerName(c.name.c_str()), c.ok ? TRUE : FALSE) << c.name;
    EXPECT_FALSE(GTIME_bIsServerName(nullptr));
}

// A valid time and a valid server name are refused here too, so the FALSE results don't come from
// bad arguments alone.
TEST(GTime, ClockSettersTouchNothingOffTheUnit) {
    GTIME t = make({1700000000, 0});
    EXPECT_FALSE(GTIME_bSetTime(&t));
    EXPECT_FALSE(GTIME_bSetTimeWithNtpServer("pool.ntp.org"));
    EXPECT_FALSE(GTIME_bSetTimeWithNtpServer(std::string(300, 'a').c_str()));
}

}  // namespace
