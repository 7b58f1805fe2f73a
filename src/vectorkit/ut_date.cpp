/*
 * Converts between seconds since 1970, broken-down calendar records and packed decimal dates,
 * times and offsets. Going from seconds to a calendar, whole years and then whole months are
 * subtracted from a day count. The way back has no formula of its own: ut_tm2gmt searches for the
 * seconds whose breakdown matches, so both directions share one calendar. The packed conversions
 * sit on top of these two, adding or removing the local offset in 64 bits.
 */
#include "vectorkit/ut_date.h"

namespace {

constexpr S64 kTimeMax = 2147483647;

// February's length is worked out per call rather than patched into a shared table: the
// navigation screens convert dates from other tasks.
S32 monthLength(S32 month, bool leap) {
    static const S32 kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Zero for an impossible month makes any day in it too large for ut_dateisvalid.
    if (month < 1 || month > 12) return 0;
    return month == 2 && leap ? 29 : kDays[month];
}

void monthWalk(S32 year, S32 day, struct tm* out) {
    const bool leap = ut_yearisleap(year) != 0;
    S32 month = 1;
    // day counts from 0. Day 59 loses 31 and then 28 in a common year, giving 1 March; in a leap
    // year 28 is less than 29, giving 29 February. The walk stops at December, so a day past the
    // year's end shows as a day of month above 31.
    while (month < 12 && day >= monthLength(month, leap)) {
        day -= monthLength(month, leap);
        month++;
    }
    out->tm_mon = month - 1;
    out->tm_mday = day + 1;
}

// -1, 0, 1 as a is before, equal to or after b over year, month, day, hour, minute, second.
int compareFields(const struct tm& a, const struct tm& b) {
    // Most significant field first, so the first difference decides. The weekday and day of year
    // are not compared, and callers need not fill them.
    const int fa[6] = {a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec};
    const int fb[6] = {b.tm_year, b.tm_mon, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec};
    for (int k = 0; k < 6; k++)
        if (fa[k] != fb[k]) return fa[k] < fb[k] ? -1 : 1;
    return 0;
}

}  // namespace

S32 ut_yearisleap(S32 year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

S32 ut_calcsUTCdate(S32 days, struct tm* out) {
    S32 year = 1970;
    for (;;) {
        const S32 length = ut_yearisleap(year) ? 366 : 365;
        if (days < length) break;
        days -= length;
        year++;
    }
    out->tm_year = year - 1900;
    out->tm_yday = days;
    monthWalk(year, days, out);
    return UT_OK;
}

S32 ut_calcsdate(S32 yearSince1900, S32 day, struct tm* out) {
    out->tm_yday = day;
    out->tm_year = yearSince1900;
    monthWalk(yearSince1900 + 1900, day, out);
    return UT_OK;
}

S32 ut_gmtime(UT_TIME_T t, struct tm* out) {
    if (t < 0) return UT_NEGATIVE;
    ut_calcsUTCdate(t / 86400, out);
    out->tm_hour = (t % 86400) / 3600;
    out->tm_min = (t % 3600) / 60;
    out->tm_sec = t % 60;
    return UT_OK;
}

S32 ut_calcstime(S32 seconds, struct tm* out) {
    out->tm_hour = seconds / 3600;
    out->tm_min = (seconds % 3600) / 60;
    out->tm_sec = seconds % 60;
    return UT_OK;
}

S32 ut_yearofuttimet(UT_TIME_T t, S32* year) {
    struct tm b = {};
    if (ut_gmtime(t, &b) != UT_OK) return UT_NEGATIVE;
    *year = b.tm_year + 1900;
    return UT_OK;
}

// Builds the answer bit by bit from the top, keeping a bit when the breakdown does not pass the
// wanted fields. This works because a later second never breaks down to an earlier calendar
// instant. For 30 February 2001 it ends at 28 February 23:59:59, which differs from the request,
// hence UT_NO_INSTANT.
S32 ut_tm2gmt(UT_TIME_T* out, const struct tm* in) {
    S32 result = 0;
    *out = 0;
    for (S32 bit = 30; bit >= 0; bit--) {
        const S32 candidate = result | (S32)(1u << bit);
        if (candidate < 0) return UT_NEGATIVE;
        struct tm b = {};
        ut_gmtime(candidate, &b);
        if (compareFields(b, *in) <= 0) {
            result = candidate;
            *out = result;
        }
    }
    if (result < 0) return UT_NEGATIVE;
    struct tm b = {};
    ut_gmtime(result, &b);
    return compareFields(b, *in) == 0 ? UT_OK : UT_NO_INSTANT;
}

S32 ut_time2date(S32 offset, UT_DATE* date, UT_TIME* time, UT_TIME_T t) {
    // Widened before adding, as t near its maximum plus an eastern offset passes 32 bits.
    const S64 local = (S64)t + offset;
    if (local < 0) return UT_NEGATIVE;
    if (local > kTimeMax) return UT_NO_INSTANT;
    struct tm b = {};
    ut_gmtime((UT_TIME_T)local, &b);
    const S32 year = b.tm_year + 1900;
    // 946684800 with offset 3600 is 01:00 on 1 January 2000, packed as date 10100 and time 10000.
    const S32 yy = year < 2000 ? year - 1900 : year - 2000;
    *date = (UT_DATE)(b.tm_mday * 10000 + (b.tm_mon + 1) * 100 + yy);
    *time = (UT_TIME)(b.tm_hour * 10000 + b.tm_min * 100 + b.tm_sec);
    return UT_OK;
}

S32 ut_date2time(S32 offset, UT_DATE date, UT_TIME time, UT_TIME_T* out) {
    S32 year = 0;
    ut_getcompleteyear(date, &year);
    struct tm b = {};
    b.tm_year = year - 1900;
    b.tm_mon = (S32)((date % 10000) / 100) - 1;
    b.tm_mday = (S32)(date / 10000);
    // Hours stay out of the search, which would refuse 24 and above, and are added afterwards:
    // 250000 on 1 January 2000 becomes 01:00 on 2 January. Minutes and seconds do go through it,
    // so 60 in either is refused.
    b.tm_hour = 0;
    b.tm_min = (S32)((time % 10000) / 100);
    b.tm_sec = (S32)(time % 100);
    UT_TIME_T midnight = 0;
    const S32 status = ut_tm2gmt(&midnight, &b);
    if (status != UT_OK) return status;
    // 64 bits: the hours are unbounded and hours x 3600 passes 32 bits from 596524 hours.
    const S64 t = (S64)midnight + (S64)(time / 10000) * 3600 - offset;
    if (t > kTimeMax) return UT_NO_INSTANT;
    *out = (UT_TIME_T)t;
    // The cast holds for negative results too: midnight and hours are at least 0, so t cannot fall
    // below -2147483647.
    return t < 0 ? UT_NO_INSTANT : UT_OK;
}

S32 ut_dateisvalid(UT_DATE date) {
    if (date > 311299) return 1;
    const U32 month = (date % 10000) / 100;
    const U32 day = date / 10000;
    if (month == 0 || month > 12 || day == 0) return 1;
    // Dividing by 4 is enough because 2000, the one century year in the 1970 to 2069 window, is a
    // leap year.
    return day > (U32)monthLength((S32)month, (date % 100) % 4 == 0) ? 1 : 0;
}

S32 ut_timeisvalid(UT_TIME time) {
    // The upper bound alone would let 126000 through, so minutes and seconds are tested
    // separately.
    return time > 235959 || (time % 10000) / 100 > 59 || time % 100 > 59 ? 1 : 0;
}

S32 ut_mkdatetime(UT_DATETIME* out, UT_DATE date, UT_TIME time) {
    if (ut_timeisvalid(time) || ut_dateisvalid(date)) return UT_INVALID;
    out->Date = date;
    out->Time = time;
    return UT_OK;
}

UT_TIMEOFS ut_secstotimeofs(S32 seconds) {
    if (seconds < -UT_TIMEOFS_SECONDS || seconds > UT_TIMEOFS_SECONDS) return 0;
    const S32 h = seconds / 3600;
    const S32 m = (seconds % 3600) / 60;
    // Packing weighs an hour 10000 instead of 3600 and a minute 100 instead of 60, so the
    // differences are added: 3661 + 6400 + 40 = 10101. Division truncates toward zero, so -3661
    // gives -10101.
    return seconds + 6400 * h + 40 * m;
}

S32 ut_timeofstosecs(UT_TIMEOFS ofs) {
    if (ofs < -UT_TIMEOFS_LIMIT || ofs > UT_TIMEOFS_LIMIT) return 0;
    return ofs - 6400 * (ofs / 10000) - 40 * ((ofs % 10000) / 100);
}

UT_TIMEOFS ut_addtimeofs(UT_TIMEOFS a, UT_TIMEOFS b) {
    // Operands are checked here because ut_timeofstosecs answers 0 for a bad one, which would pass
    // as no offset. The sum is taken in seconds so that minutes carry: 3000 + 4500 gives 11500.
    if (a < -UT_TIMEOFS_LIMIT || a > UT_TIMEOFS_LIMIT || b < -UT_TIMEOFS_LIMIT || b > UT_TIMEOFS_LIMIT) return 0;
    const S32 sum = ut_timeofstosecs(a) + ut_timeofstosecs(b);
    if (sum < -UT_TIMEOFS_SECONDS || sum > UT_TIMEOFS_SECONDS) return 0;
    return ut_secstotimeofs(sum);
}

S32 ut_getdate(UT_DATETIME dt, UT_DATE* out) {
    *out = dt.Date;
    return UT_OK;
}
S32 ut_gettime(UT_DATETIME dt, UT_TIME* out) {
    *out = dt.Time;
    return UT_OK;
}
S32 ut_getday(UT_DATE date, S32* out) {
    *out = (S32)(date / 10000);
    return UT_OK;
}
S32 ut_getmonth(UT_DATE date, S32* out) {
    *out = (S32)((date % 10000) / 100);
    return UT_OK;
}
S32 ut_getyear(UT_DATE date, S32* out) {
    *out = (S32)(date % 100);
    return UT_OK;
}
S32 ut_getcompleteyear(UT_DATE date, S32* out) {
    // The window splits at 70: 69 is 2069 and 70 is 1970.
    const S32 yy = (S32)(date % 100);
    *out = yy > 69 ? yy + 1900 : yy + 2000;
    return UT_OK;
}
S32 ut_gethour(UT_TIME time, S32* out) {
    *out = (S32)(time / 10000);
    return UT_OK;
}
S32 ut_getmin(UT_TIME time, S32* out) {
    *out = (S32)((time % 10000) / 100);
    return UT_OK;
}
S32 ut_getsec(UT_TIME time, S32* out) {
    *out = (S32)(time % 100);
    return UT_OK;
}
