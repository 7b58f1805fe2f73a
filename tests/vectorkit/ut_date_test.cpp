/*
 * Checks the conversions between packed dates and times and seconds since 1970, along with the
 * validity checks, offset arithmetic and broken-down fields around them. A date packs as day *
 * 10000 + month * 100 + two-digit year and a time as hours * 10000 + minutes * 100 + seconds.
 * Conversion to a local date adds the offset in seconds, and conversion back subtracts it. Many
 * outputs are set to odd values before a call, which shows whether a refused call wrote to them.
 * The last test sends random instants both ways and compares them with Python's results.
 */
#include "vectorkit/ut_date.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fixtures/run_program.h"
#include "fixtures/test_paths.h"

namespace {

// Dates and times are written without leading zeros, because C++ would read 010170 as an octal
// number: 10170 stands for 01 01 70.
struct DateCase {
    S32 offset;
    UT_DATE date;
    UT_TIME time;
    S32 status;
    UT_TIME_T seconds;  // when status is UT_OK
};

TEST(UtDate, PackedDateToSeconds) {
    // The upper limit is 2147483647, the largest signed 32-bit value, which is 03:14:07 on 19
    // January 2038. Hours may exceed 23 and carry into later days, but minute 60 is refused.
    const DateCase cases[] = {
        {0, 290200, 0, UT_OK, 951782400},          // 29 February 2000
        {0, 290201, 0, UT_NO_INSTANT, 0},          // no 29 February in 2001
        {0, 310499, 0, UT_NO_INSTANT, 0},
        {3600, 10170, 120000, UT_OK, 39600},
        {0, 10100, 0, UT_OK, 946684800},
        {0, 200138, 0, UT_NO_INSTANT, 0},          // after 19 January 2038
        {0, 190138, 40000, UT_NO_INSTANT, 0},      // past 03:14:07
        {0, 190138, 31407, UT_OK, 2147483647},
        {0, 10170, 990000, UT_OK, 99 * 3600},      // hours carry into the following days
        {0, 10170, 6000, UT_NO_INSTANT, 0},        // minute 60
        {0, 11370, 0, UT_NO_INSTANT, 0},           // month 13
        {0, 10170, 1000000, UT_OK, 100 * 3600},
        {0, 190138, 99990000, UT_NO_INSTANT, 0},   // hours x 3600 beyond 32 bits
    };
    for (const DateCase& c : cases) {
        UT_TIME_T t = -7;
        EXPECT_EQ(ut_date2time(c.offset, c.date, c.time, &t), c.status) << c.date << " " << c.time;
        if (c.status == UT_OK) {
            EXPECT_EQ(t, c.seconds) << c.date << " " << c.time;
        }
    }
    UT_TIME_T t = -7;
    EXPECT_EQ(ut_date2time(0, 10169, 0, &t), UT_NO_INSTANT);  // 2069 is read as 2069, not 1969
}

TEST(UtDate, NegativeResultIsStoredAndRefused) {
    UT_TIME_T t = 0;
    // Midnight at one hour ahead of UTC is 23:00 on 31 December 1969, or -3600. The value is
    // written although the status refuses it, so a caller cannot take a changed output for
    // success.
    EXPECT_EQ(ut_date2time(3600, 10170, 0, &t), UT_NO_INSTANT);
    EXPECT_EQ(t, -3600);
    t = 5;
    // Subtracting the negative offset adds an hour to the largest value, which would no longer fit
    // in 32 bits.
    EXPECT_EQ(ut_date2time(-3600, 190138, 31407, &t), UT_NO_INSTANT);
    EXPECT_EQ(t, 5);  // past the range: nothing stored
}

// The offset is added before the range is checked: 82800 + 3600 = 86400 is midnight on 2 January,
// 0 - 1 is negative, and 2147483647 + 1 is past the end.
TEST(UtDate, SecondsToPackedDate) {
    const struct {
        S32 offset;
        UT_TIME_T t;
        S32 status;
        UT_DATE date;
        UT_TIME time;
    } cases[] = {
        {0, 0, UT_OK, 10170, 0},
        {0, 946684800, UT_OK, 10100, 0},
        {0, 951782400, UT_OK, 290200, 0},
        {3600, 82800, UT_OK, 20170, 0},
        {0, 2147483647, UT_OK, 190138, 31407},
        {-1, 0, UT_NEGATIVE, 0, 0},
        {1, 2147483647, UT_NO_INSTANT, 0, 0},
        {0, -5, UT_NEGATIVE, 0, 0},
    };
    for (const auto& c : cases) {
        // Both outputs have to keep these values whenever the status is not UT_OK.
        UT_DATE date = 12345;
        UT_TIME time = 54321;
        EXPECT_EQ(ut_time2date(c.offset, &date, &time, c.t), c.status) << c.t;
        EXPECT_EQ(date, c.status == UT_OK ? c.date : 12345u) << c.t;
        EXPECT_EQ(time, c.status == UT_OK ? c.time : 54321u) << c.t;
    }
}

// The checks return 0 for a valid value and 1 for an invalid one, the reverse of what their names
// suggest. 112 is day 0 of January 2012 and 10012 is month 0. 240000 is refused here although
// ut_date2time accepts hours above 23.
TEST(UtDate, Validity) {
    const struct {
        UT_DATE date;
        S32 invalid;
    } dates[] = {{311299, 0}, {311300, 1}, {290204, 0}, {290203, 1}, {112, 1}, {11312, 1},
                 {10012, 1},  {310412, 1}, {300412, 0}, {290200, 0}, {300200, 1}};
    for (const auto& c : dates) EXPECT_EQ(ut_dateisvalid(c.date), c.invalid) << c.date;
    const struct {
        UT_TIME time;
        S32 invalid;
    } times[] = {{235959, 0}, {236000, 1}, {120060, 1}, {0, 0}, {240000, 1}, {126000, 1}};
    for (const auto& c : times) EXPECT_EQ(ut_timeisvalid(c.time), c.invalid) << c.time;

    // The second call has a valid date and a bad time, yet Date stays 1: both parts are checked
    // before either is stored.
    UT_DATETIME dt = {1, 2};
    EXPECT_EQ(ut_mkdatetime(&dt, 290203, 120000), UT_INVALID);
    EXPECT_EQ(ut_mkdatetime(&dt, 290204, 126000), UT_INVALID);
    EXPECT_EQ(dt.Date, 1u);
    EXPECT_EQ(dt.Time, 2u);
    EXPECT_EQ(ut_mkdatetime(&dt, 290204, 235959), UT_OK);
    EXPECT_EQ(dt.Date, 290204u);
    EXPECT_EQ(dt.Time, 235959u);
}

// Offsets are packed as signed hours, minutes and seconds, so -3661 seconds is -(1:01:01), or
// -10101. The largest is 9999:59:59, which is 35999999 seconds. Anything beyond gives 0, the same
// result as a true offset of zero.
TEST(UtDate, Offsets) {
    EXPECT_EQ(ut_secstotimeofs(-3661), -10101);
    EXPECT_EQ(ut_secstotimeofs(36000000), 0);
    EXPECT_EQ(ut_secstotimeofs(35999999), 99995959);
    EXPECT_EQ(ut_secstotimeofs(-35999999), -99995959);
    EXPECT_EQ(ut_timeofstosecs(99995959), 35999999);
    EXPECT_EQ(ut_timeofstosecs(100000000), 0);
    EXPECT_EQ(ut_timeofstosecs(-10101), -3661);
    EXPECT_EQ(ut_timeofstosecs(99), 99);  // second digits above 59 are taken as they are
    EXPECT_EQ(ut_addtimeofs(99995959, 1), 0);
    // 1:30:00 minus 2:30:00 is -1:00:00. The sum is taken in seconds, since adding the packed
    // numbers fails as soon as minutes or seconds carry.
    EXPECT_EQ(ut_addtimeofs(13000, -23000), -10000);
    EXPECT_EQ(ut_addtimeofs(100000000, 0), 0);
    EXPECT_EQ(ut_addtimeofs(235959, 1), 240000);
}

TEST(UtDate, Accessors) {
    S32 v = 0;
    // Two-digit years from 70 belong to the 1900s and those up to 69 to the 2000s, so 69 and 70
    // are the two ends of the window.
    ut_getcompleteyear(311269, &v);
    EXPECT_EQ(v, 2069);
    ut_getcompleteyear(10170, &v);
    EXPECT_EQ(v, 1970);
    ut_getday(140712, &v);
    EXPECT_EQ(v, 14);
    ut_getmonth(140712, &v);
    EXPECT_EQ(v, 7);
    ut_getyear(140712, &v);
    EXPECT_EQ(v, 12);
    ut_gethour(130509, &v);
    EXPECT_EQ(v, 13);
    ut_getmin(130509, &v);
    EXPECT_EQ(v, 5);
    ut_getsec(130509, &v);
    EXPECT_EQ(v, 9);
    UT_DATE d = 0;
    UT_TIME t = 0;
    ut_getdate(UT_DATETIME{140712, 130509}, &d);
    ut_gettime(UT_DATETIME{140712, 130509}, &t);
    EXPECT_EQ(d, 140712u);
    EXPECT_EQ(t, 130509u);
}

TEST(UtDate, BrokenDown) {
    struct tm b = {};
    // 90061 is 25 * 3600 + 60 + 1. Whole days are not taken out, so tm_hour can exceed 23.
    ut_calcstime(90061, &b);
    EXPECT_EQ(b.tm_hour, 25);
    EXPECT_EQ(b.tm_min, 1);
    EXPECT_EQ(b.tm_sec, 1);

    // The year counts from 1900 and the day from 0, as in struct tm. Months count from 0 too, so
    // tm_mon 1 is February.
    ut_calcsdate(100, 59, &b);  // day 59 of 2000 is 29 February
    EXPECT_EQ(b.tm_mon, 1);
    EXPECT_EQ(b.tm_mday, 29);
    ut_calcsdate(101, 59, &b);  // of 2001, 1 March
    EXPECT_EQ(b.tm_mon, 2);
    EXPECT_EQ(b.tm_mday, 1);

    EXPECT_EQ(ut_gmtime(-1, &b), UT_NEGATIVE);
    S32 year = 0;
    EXPECT_EQ(ut_yearofuttimet(-1, &year), UT_NEGATIVE);
    EXPECT_EQ(ut_yearofuttimet(946684799, &year), UT_OK);
    EXPECT_EQ(year, 1999);
    EXPECT_EQ(ut_yearisleap(2000), 1);
    EXPECT_EQ(ut_yearisleap(2100), 0);
    EXPECT_EQ(ut_yearisleap(2024), 1);
    EXPECT_EQ(ut_yearisleap(2023), 0);

    // The search keeps its best candidate even when the instant does not exist.
    struct tm target = {};
    target.tm_year = 100;
    target.tm_mon = 1;
    target.tm_mday = 30;  // 30 February 2000
    UT_TIME_T t = -1;
    EXPECT_EQ(ut_tm2gmt(&t, &target), UT_NO_INSTANT);
    EXPECT_EQ(t, 951868799);  // 29 February 23:59:59
    target.tm_year = 69;       // before 1970
    // The day is still 30 February. With a year before the range the candidate left in t is 0, the
    // earliest instant.
    EXPECT_EQ(ut_tm2gmt(&t, &target), UT_NO_INSTANT);
    EXPECT_EQ(t, 0);
}

// 10,000 random instants of 1970-2038 with random offsets, broken down by python3's datetime, both
// ways.
TEST(UtDate, AgreesWithPythonDatetime) {
    std::string out;
    ASSERT_EQ(tessix_test::runProgram({"/usr/bin/python3",
                                       std::string(TESSIX_SOURCE_DIR) + "/tests/vectorkit/ut_date_reference.py",
                                       "10000", "91"},
                                      "", &out),
              0);
    std::istringstream in(out);
    long long t = 0, offset = 0, date = 0, time = 0;
    int lines = 0, wrong = 0;
    // Reading ends at the first item that is not a number, so cut or garbled output shows up as a
    // line count below 10000.
    while (in >> t >> offset >> date >> time) {
        lines++;
        UT_DATE d = 0;
        UT_TIME h = 0;
        UT_TIME_T back = -1;
        // The way back is tried only after the first conversion agreed; otherwise back stays -1 in
        // the message.
        const bool ok = ut_time2date((S32)offset, &d, &h, (UT_TIME_T)t) == UT_OK && d == (UT_DATE)date &&
                        h == (UT_TIME)time && ut_date2time((S32)offset, d, h, &back) == UT_OK && back == t;
        // Every disagreement is counted, but only the first five are printed.
        if (!ok && ++wrong <= 5) ADD_FAILURE() << t << " " << offset << " " << date << " " << time << ": " << d << " " << h << " " << back;
    }
    EXPECT_EQ(lines, 10000);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
