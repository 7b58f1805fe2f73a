/*
 * Does arithmetic on second and nanosecond pairs and sets the system clock by running external
 * commands. Add, subtract and compare expect normalised input and carry at most one second between
 * the fields; subtraction gives a negative result its sign in both. The two clock setters check
 * their input first, then that they run on the unit, and only then start a command through sudo
 * with an argument array.
 */
#include "navscreens/gtime.h"

#include <arpa/inet.h>
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/dd_path.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"

const GTIME gGTIME_tInfinite = {2147483647, 999999999};
const GTIME gGTIME_tZero = {0, 0};

namespace {

constexpr long kNanoPerSecond = 1000000000L;

// Values from outside may be anything: sums wrap instead of overflowing.
time_t addSeconds(time_t a, time_t b) {
    // The sum is formed in unsigned arithmetic, where wrapping is defined; signed overflow would
    // be undefined behaviour.
    return (time_t)((uint64_t)a + (uint64_t)b);
}
time_t subSeconds(time_t a, time_t b) {
    return (time_t)((uint64_t)a - (uint64_t)b);
}
long addNano(long a, long b) {
    return (long)((unsigned long)a + (unsigned long)b);
}
long subNano(long a, long b) {
    return (long)((unsigned long)a - (unsigned long)b);
}

constexpr const char* kSudo = "/usr/bin/sudo";

}  // namespace

BOOLEAN GTIME_bInitTime(GTIME* pTime, int nMilliseconds) {
    pTime->tv_sec = nMilliseconds / 1000;
    // The remainder takes the sign of nMilliseconds and stays below one second: 2750 gives {2,
    // 750000000}.
    pTime->tv_nsec = (long)(nMilliseconds % 1000) * 1000000L;
    return TRUE;
}

BOOLEAN GTIME_bMakeTime(GTIME* pTime, int nHours, int nMinutes, int nSeconds, int nMilliseconds) {
    // The LL factors widen the products before they can overflow an int. Parts may exceed their
    // usual range or be negative: 1 hour, -1 minute, 0 seconds and 1500 ms give 3541 seconds and
    // 500000000 ns.
    pTime->tv_sec = (time_t)(3600LL * nHours + 60LL * nMinutes + nSeconds + nMilliseconds / 1000);
    pTime->tv_nsec = (long)(nMilliseconds % 1000) * 1000000L;
    return TRUE;
}

// timegm carries days and months that are out of range, so success does not mean the date exists:
// 2023-02-30 becomes 2 March, and month 13 the next January.
BOOLEAN GTIME_bMakeDate(GTIME* pTime, int nYear, int nMonth, int nDay, BOOLEAN bFromUTC) {
    (void)bFromUTC;  // the unit's local time is UTC
    const long long year = (long long)nYear - 1900, month = (long long)nMonth - 1;
    if (year < INT32_MIN || year > INT32_MAX || month < INT32_MIN) return FALSE;
    struct tm date;
    memset(&date, 0, sizeof date);
    date.tm_year = (int)year;
    date.tm_mon = (int)month;
    date.tm_mday = nDay;
    const time_t t = timegm(&date);
    // A midnight is a multiple of 86400 seconds, so -1 here can only mean failure.
    if (t == (time_t)-1) return FALSE;
    pTime->tv_sec = t;
    pTime->tv_nsec = 0;
    return TRUE;
}

BOOLEAN GTIME_bGetTime(GTIME* pTime) {
    return clock_gettime(CLOCK_REALTIME, pTime) == 0;
}

// Nanoseconds count only when the seconds are equal, so both values must be normalised: {1,
// 1500000000} ranks before {2, 0}.
int GTIME_nCompareTime(const GTIME* pTimeA, const GTIME* pTimeB) {
    if (pTimeA->tv_sec != pTimeB->tv_sec) return pTimeA->tv_sec > pTimeB->tv_sec ? 1 : -1;
    if (pTimeA->tv_nsec != pTimeB->tv_nsec) return pTimeA->tv_nsec > pTimeB->tv_nsec ? 1 : -1;
    return 0;
}

BOOLEAN GTIME_bAddTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeSum) {
    // Built in a local so that pTimeSum may be one of the inputs. One carry is enough for
    // normalised values: {1, 700000000} plus {2, 600000000} becomes {4, 300000000}.
    GTIME sum = {addSeconds(pTimeA->tv_sec, pTimeB->tv_sec), addNano(pTimeA->tv_nsec, pTimeB->tv_nsec)};
    if (sum.tv_nsec >= kNanoPerSecond) {
        sum.tv_sec = addSeconds(sum.tv_sec, 1);
        sum.tv_nsec -= kNanoPerSecond;
    }
    *pTimeSum = sum;
    return TRUE;
}

BOOLEAN GTIME_bSubTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeDiff) {
    const bool earlier = GTIME_nCompareTime(pTimeA, pTimeB) < 0;
    GTIME diff = {subSeconds(pTimeA->tv_sec, pTimeB->tv_sec), subNano(pTimeA->tv_nsec, pTimeB->tv_nsec)};
    // Borrows a second so that both fields share one sign. {2, 200000000} minus {1, 700000000}
    // starts as {1, -500000000} and becomes {0, 500000000}; the other way round, {-1, 500000000}
    // becomes {0, -500000000}.
    if (!earlier && diff.tv_nsec < 0) {
        diff.tv_sec = subSeconds(diff.tv_sec, 1);
        diff.tv_nsec = addNano(diff.tv_nsec, kNanoPerSecond);
    } else if (earlier && diff.tv_nsec > 0) {
        diff.tv_sec = addSeconds(diff.tv_sec, 1);
        diff.tv_nsec = subNano(diff.tv_nsec, kNanoPerSecond);
    }
    *pTimeDiff = diff;
    return TRUE;
}

// Each field is negated by itself, which suits durations that carry their sign in both: {-1,
// -500000000} becomes {1, 500000000}.
BOOLEAN GTIME_bAbsTime(GTIME* pTime) {
    // The most negative value has no positive counterpart and stays as it is.
    if (pTime->tv_sec < 0) pTime->tv_sec = (time_t)(0 - (uint64_t)pTime->tv_sec);
    if (pTime->tv_nsec < 0) pTime->tv_nsec = (long)(0 - (unsigned long)pTime->tv_nsec);
    return TRUE;
}

BOOLEAN GTIME_bIsServerName(const char* pNtpServer) {
    if (!pNtpServer) return FALSE;
    // Reading at most 254 characters is enough to tell that a name exceeds 253 without scanning
    // all of it.
    const size_t n = strnlen(pNtpServer, 254);
    if (n == 0 || n > 253) return FALSE;
    unsigned char address[16];
    if (inet_pton(AF_INET, pNtpServer, address) == 1 || inet_pton(AF_INET6, pNtpServer, address) == 1)
        return TRUE;
    // Host name: dot-separated labels of 1 to 63 letters, digits and hyphens, none starting or
    // ending with a hyphen (so none can be read as an option).
    size_t label = 0;
    // The loop includes the terminating zero, so the last label is checked like the others.
    for (size_t i = 0; i <= n; i++) {
        const char c = pNtpServer[i];
        if (c == '.' || c == '\0') {
            // An empty label covers a leading, doubled or trailing dot. It is tested first, so
            // index i - 1 is not read when i is 0.
            if (label == 0 || pNtpServer[i - 1] == '-') return FALSE;
            label = 0;
        } else if (isalnum((unsigned char)c) || (c == '-' && label > 0)) {
            if (++label > 63) return FALSE;
        } else {
            return FALSE;
        }
    }
    return TRUE;
}

BOOLEAN GTIME_bSetTime(const GTIME* pTime) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    struct tm utc;
    if (!pTime || !gmtime_r(&pTime->tv_sec, &utc) || utc.tm_wday < 0 || utc.tm_wday > 6 || utc.tm_mon < 0 ||
        utc.tm_mon > 11)
        return FALSE;
    // The C library's asctime text, without its newline.
    char text[64];
    // Yields text such as "Sun Mar  5 07:08:09 2023"; the nanoseconds are dropped.
    snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %lld", kDays[utc.tm_wday], kMonths[utc.tm_mon],
             utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, (long long)utc.tm_year + 1900);
    if (!DD_PATH_bOnDevice()) return FALSE;
    // The text contains spaces but stays one argument, and -u makes date read it as UTC, matching
    // gmtime_r above.
    const char* argv[] = {kSudo, "date", "-u", "-s", text, nullptr};
    const int status = L_UTILS_nRunProgram(argv, TRUE);
    if (status == 0) return TRUE;
    if (status == -1) log_me("[%d]%s: %s\n", __LINE__, __func__, "no process for date");
    log_me("Is sudo setup to work with 'date'?\n");
    return FALSE;
}

BOOLEAN GTIME_bSetTimeWithNtpServer(const char* pNtpServer) {
    // Checked before the name is logged or passed on; a refused name is left out of the log
    // message.
    if (!GTIME_bIsServerName(pNtpServer)) {
        log_me("[%d]%s: refused time server name\n", __LINE__, __func__);
        return FALSE;
    }
    if (!DD_PATH_bOnDevice()) return FALSE;
    log_me("sudo ntpdate -s -u %s\n", pNtpServer);
    const char* argv[] = {kSudo, "ntpdate", "-s", "-u", pNtpServer, nullptr};
    const int status = L_UTILS_nRunProgram(argv, TRUE);
    log_me("Return value = %d\n", status);
    return status == 0;
}
