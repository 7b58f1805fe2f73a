#pragma once
// Date and time utilities of the vector chart kit: seconds since 1970 (UTC), packed decimal dates
// (DDMMYY), times of day (HHMMSS) and signed offsets (HHHHMMSS), and the C library's broken-down
// record. Proleptic Gregorian, UTC; a local time is the UTC instant plus an offset in seconds that
// the caller gives.
//
// Two-digit years: a date made from seconds writes 1970..1999 as 70..99 and 2000 on as the year
// minus 2000; a date read takes 00..69 as 2000..2069 and 70..99 as 1970..1999.
//
// Results are small codes, not the kit's status words (UT_OK ... UT_NEGATIVE). No state is kept
// between calls: month lengths are computed where they are needed, so the functions are reentrant.

#include <ctime>

#include "runtime/types.h"

typedef S32 UT_TIME_T;   // seconds since 1970-01-01 00:00 UTC, 0 .. 2147483647
typedef U32 UT_DATE;     // day x 10000 + month x 100 + two-digit year
typedef U32 UT_TIME;     // hours x 10000 + minutes x 100 + seconds
typedef S32 UT_TIMEOFS;  // the same for a signed duration, every part carrying the sign

typedef struct {
    UT_DATE Date;
    UT_TIME Time;
} UT_DATETIME;

enum : S32 {
    UT_OK = 0,
    UT_INVALID = 1,         // invalid date or time
    UT_NO_CONVERGENCE = 2,  // ut_tm2gmt's search did not settle
    UT_NO_INSTANT = 3,      // no such instant, or outside 0 .. 2147483647
    UT_NEGATIVE = 4,        // a negative seconds count
};

constexpr S32 UT_TIMEOFS_LIMIT = 99995959;     // largest |UT_TIMEOFS|
constexpr S32 UT_TIMEOFS_SECONDS = 35999999;   // its seconds: 9999 h 59 min 59 s

// Days since 1970-01-01 (0 or more) to tm_year, tm_mon, tm_mday and tm_yday.
S32 ut_calcsUTCdate(S32 days, struct tm* out);
// tm_yday = day (0 based) and the year's month and day of month.
S32 ut_calcsdate(S32 yearSince1900, S32 day, struct tm* out);
// UT_NEGATIVE for t < 0; else the date fields and tm_hour, tm_min, tm_sec.
S32 ut_gmtime(UT_TIME_T t, struct tm* out);
// tm_hour = seconds / 3600 (no wrap at 24), tm_min, tm_sec.
S32 ut_calcstime(S32 seconds, struct tm* out);
S32 ut_yearofuttimet(UT_TIME_T t, S32* year);
// The largest seconds count whose breakdown does not pass the calendar instant of `in`
// (tm_year .. tm_sec); UT_NO_INSTANT when that breakdown is not the instant itself (30 February,
// hour 24, beyond 2038-01-19 03:14:07). *out holds the best candidate whatever the result.
S32 ut_tm2gmt(UT_TIME_T* out, const struct tm* in);
S32 ut_yearisleap(S32 year);

// t + offset as a packed local date and time; nothing written unless UT_OK (UT_NEGATIVE for a
// negative sum, UT_NO_INSTANT for one past 2147483647).
S32 ut_time2date(S32 offset, UT_DATE* date, UT_TIME* time, UT_TIME_T t);
// The seconds of the local date and time less offset. The hours are not limited to 23 and carry
// into the following days. A negative result is stored and answers UT_NO_INSTANT; one past
// 2147483647 answers UT_NO_INSTANT and stores nothing.
S32 ut_date2time(S32 offset, UT_DATE date, UT_TIME time, UT_TIME_T* out);
// UT_INVALID, *out untouched, when the time or the date is invalid.
S32 ut_mkdatetime(UT_DATETIME* out, UT_DATE date, UT_TIME time);
// 0 valid, 1 not. A date's February has 29 days when its two-digit year divides by 4.
S32 ut_dateisvalid(UT_DATE date);
S32 ut_timeisvalid(UT_TIME time);

// 0 outside -35999999 .. 35999999 seconds.
UT_TIMEOFS ut_secstotimeofs(S32 seconds);
// 0 outside -99995959 .. 99995959; minute and second digits above 59 are taken as they are.
S32 ut_timeofstosecs(UT_TIMEOFS ofs);
// 0 when an operand or the sum is out of range.
UT_TIMEOFS ut_addtimeofs(UT_TIMEOFS a, UT_TIMEOFS b);

S32 ut_getdate(UT_DATETIME dt, UT_DATE* out);
S32 ut_gettime(UT_DATETIME dt, UT_TIME* out);
S32 ut_getday(UT_DATE date, S32* out);
S32 ut_getmonth(UT_DATE date, S32* out);
S32 ut_getyear(UT_DATE date, S32* out);
S32 ut_getcompleteyear(UT_DATE date, S32* out);
S32 ut_gethour(UT_TIME time, S32* out);
S32 ut_getmin(UT_TIME time, S32* out);
S32 ut_getsec(UT_TIME time, S32* out);
