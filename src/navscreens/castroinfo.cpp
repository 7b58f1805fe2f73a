/*
 * Works out the sun times and the moon phase of one date in one time zone and keeps the results in
 * the object's fields. bCalculateAlmanac stores the date and zone first and derives tomorrow's
 * date, because the later steps read those fields. The sun path runs from a day count through
 * solar longitude and declination to half the length of the day, and ends as hour values that
 * vConvert turns into clock fields. The moon path finds the principal phases on either side of
 * noon and interpolates between them. Results that succeed set bits in m_u32ValidityFlags, which
 * later runs add to and do not clear.
 */
#include "navscreens/castroinfo.h"

#include <math.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

#include <iostream>

#include "navscreens/gtime.h"
#include "vectorkit/tc_interface.h"
#include "vectorkit/tc_sun_moon.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = kPi / 2;
constexpr double kInvTwoPi = 0.15915494309189535;
constexpr double kDegToRad = 0.017453292519943295;
// Twelve hours to pi radians, so an arc of pi/2 is 6 hours.
constexpr double kHoursPerRadian = 3.819718634205488;
// About 0.83 degrees. It lengthens the day a little, as rise and set are taken with the sun's
// centre slightly below the horizon.
constexpr double kSunriseAltitude = 0.014515321612419507;
// Six degrees, the sun's depth at the outer edge of civil twilight.
constexpr double kTwilightAltitude = 0.10471975511965978;
// Past this the sun stays up (or, mirrored, down) all day.
constexpr double kAlwaysLimit = 0.99999;
constexpr double kSynodicMonthDays = 29.530588861;

bool isLeap(U32 y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, since it indexes the table; vSetTomorrowDate tests that before it
// calls.
U32 monthLength(U32 m, U32 y) {
    static const U32 kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// The sunrise half-arc s (asin(x) + pi/2), clamped where the sun never sets or never rises.
double halfArc(double x) {
    // An arc of pi is 12 hours on each side of noon, a full day of light, while the 0 below puts
    // rise and set together at noon. The clamps also keep asin away from arguments beyond 1, where
    // it gives NaN.
    if (x > kAlwaysLimit) return kPi;
    if (x < -kAlwaysLimit) return 0.0;
    return asin(x) + kHalfPi;
}

// Has no pi/2 offset, unlike halfArc: bCalculateAlmanc takes the offset out of the sunrise arc
// before it combines the two.
double twilightArc(double y) {
    if (y > kAlwaysLimit) return kHalfPi;
    if (y < -kAlwaysLimit) return -kHalfPi;
    return asin(y);
}

}  // namespace

CAstroInfo::CAstroInfo(double lat, double lon) {
    // Every result field is plain data: zero them all, then the few that are not 0.
    memset(static_cast<void*>(this), 0, sizeof *this);
    m_dLatitude = lat;
    m_dLongitude = lon;
    m_bMoonWaxing = false;
    // The enumeration starts at 1, so the zeroed field would match none of its names.
    m_eQuadrum = AstroQuadrumNewMoon;
    m_u32ValidityFlags = kConstructed;
}

// The order matters: both day calculations read the zone and date fields, and tomorrow's needs the
// date that vSetTomorrowDate derives.
bool CAstroInfo::bCalculateAlmanac(U32 u32Year, U32 u32Month, U32 u32Day, double dTimeZone) {
    m_dTimezone = dTimeZone;
    m_u32Year = u32Year;
    m_u32Month = u32Month;
    m_u32Day = u32Day;
    m_u32ValidityFlags |= kDate;
    vSetTomorrowDate();
    bCalculateAlmanacToday();
    return bCalculateAlmanacTomorrow();
}

// Rolls day, month and year over: 2023-12-31 gives day 32, past 31, so day 1 of month 13, which
// becomes 2024-01-01. With 2024-02-28 the leap test keeps day 29 in February. A month of 0 skips
// the length lookup and only has its day raised.
void CAstroInfo::vSetTomorrowDate() {
    U32 y = m_u32Year, m = m_u32Month, d = m_u32Day + 1;
    if (m > 12) {
        m = 1;
        y++;
    } else if (m >= 1 && d > monthLength(m, y)) {
        d = 1;
        if (++m > 12) {
            m = 1;
            y++;
        }
    }
    m_u32YearTomorrow = y;
    m_u32MonthTomorrow = m;
    m_u32DayTomorrow = d;
    m_u32ValidityFlags |= kTomorrowDate;
}

bool CAstroInfo::bCalculateAlmanacToday() {
    double d, rise, set, am, pm;
    bCalculateAlmanc(false, d, rise, set, am, pm);
    vConvert(rise, m_u32Year, m_u32Month, m_u32Day, m_u32SunriseHours, m_u32SunriseMinutes,
             m_u32SunriseSeconds, kSunrise);
    vConvert(set, m_u32Year, m_u32Month, m_u32Day, m_u32SunsetHours, m_u32SunsetMinutes, m_u32SunsetSeconds,
             kSunset);
    vConvert(am, m_u32Year, m_u32Month, m_u32Day, m_u32MorningTwilightHours, m_u32MorningTwilightMinutes,
             m_u32MorningTwilightSeconds, kMorningTwilight);
    vConvert(pm, m_u32Year, m_u32Month, m_u32Day, m_u32EveningTwilightHours, m_u32EveningTwilightMinutes,
             m_u32EveningTwilightSeconds, kEveningTwilight);
    // d is the noon day count that the sun calculation returned, so this must follow it.
    vCalculateMoonPhase(d);
    m_u32MoonriseHours = m_u32MoonriseMinutes = m_u32MoonriseSeconds = 0;
    m_u32MoonsetHours = m_u32MoonsetMinutes = m_u32MoonsetSeconds = 0;
    return true;
}

// Tomorrow's twilights are computed but not kept. Running after today's calculation, this leaves
// m_dMeanLongitude and m_dMeanAnomaly at tomorrow's values.
bool CAstroInfo::bCalculateAlmanacTomorrow() {
    double d, rise, set, am, pm;
    bCalculateAlmanc(true, d, rise, set, am, pm);
    vConvert(rise, m_u32YearTomorrow, m_u32MonthTomorrow, m_u32DayTomorrow, m_u32SunriseTomorrowHours,
             m_u32SunriseTomorrowMinutes, m_u32SunriseTomorrowSeconds, kSunriseTomorrow);
    vConvert(set, m_u32YearTomorrow, m_u32MonthTomorrow, m_u32DayTomorrow, m_u32SunsetTomorrowHours,
             m_u32SunsetTomorrowMinutes, m_u32SunsetTomorrowSeconds, kSunsetTomorrow);
    return true;
}

bool CAstroInfo::bCalculateAlmanc(bool bTomorrow, double& dDaysInJ2000, double& dRiseTime, double& dSetTime,
                                  double& dTwilightAm, double& dTwilightPm) {
    const double d = bTomorrow
                         ? dConvertDaysToJ2000(m_u32YearTomorrow, m_u32MonthTomorrow, m_u32DayTomorrow, 12)
                         : dConvertDaysToJ2000(m_u32Year, m_u32Month, m_u32Day, 12);
    dDaysInJ2000 = d;
    const double lambda = dGetSunEclipticLongitude(d);
    // Valid only after the call above, which stores the mean longitude for this day.
    const double L = m_dMeanLongitude;
    const double obliquity = (23.439 - 0.0000004 * d) * kDegToRad;
    const double ra = atan2(sin(lambda) * cos(obliquity), cos(lambda));
    const double declination = asin(sin(obliquity) * sin(lambda));
    // The equation of time as a fraction of a day, near 0. atan2 gives ra in -pi to pi while L
    // runs from 0 to 2 pi, so for L past pi the difference already holds a full turn, and below pi
    // one is added. If the two disagree right at pi, m is off by a whole day, which leaves the
    // clock time unchanged.
    const double m = L >= kPi ? 1 - (L - ra) / kTwoPi : 1 - (L - ra + kTwoPi) / kTwoPi;

    const double s = dHourAngle(m_dLatitude, declination);
    const double halfDay = s * kHoursPerRadian;
    // This is minus the arcsine inside s, so t + u below is the extra arc between the sunrise
    // altitude and the twilight altitude.
    const double u = kHalfPi - s;
    const double t = dTwilightHourAngle(m_dLatitude, declination);

    // Solar noon on the zone's clock; each 15 degrees of eastern longitude brings it an hour
    // earlier. At longitude 15 in zone +1 with m at 0 it is 1 + 12 - 1 = 12, and on the equator,
    // where halfDay is 6, the sun rises at 6 and sets at 18.
    const double noon = m_dTimezone + 12 - m_dLongitude * 0.06666666666666667 + 24 * m;
    double rise = noon - halfDay, set = noon + halfDay;
    const double w = (t + u) * kHoursPerRadian;
    // Taken from the rise and set before they are folded below. The twilights may stay outside 0
    // to 24, as the conversion to clock time drops the day.
    dTwilightAm = rise - w;
    dTwilightPm = set + w;
    if (rise > 24) rise -= 24;
    if (set > 24) set -= 24;
    dRiseTime = rise;
    dSetTime = set;
    return true;
}

// Adds the two leading terms of the equation of centre to the mean longitude, in radians. It also
// stores the mean longitude and anomaly in the object, and bCalculateAlmanc relies on the former.
double CAstroInfo::dGetSunEclipticLongitude(double date) {
    m_dMeanLongitude = dAngleInRange(4.894967873435816 + 0.017202792393721557 * date);
    m_dMeanAnomaly = dAngleInRange(6.240040768070287 + 0.017201970343643867 * date);
    const double g = m_dMeanAnomaly;
    return dAngleInRange(m_dMeanLongitude + 0.03342305517569141 * sin(g) +
                         0.00034906585039886593 * sin(2 * g));
}

namespace {

// Principal phase instants (UT seconds) with their numbers, 0 new moon to 3 last quarter: from the
// tide service's phase table where it reaches, otherwise from the lunation series of tc_flmoon
// (minutes from the true instants, for dates outside 2000 to 2037).
struct PhaseInstant {
    S64 when;
    // -1 when no phase was found; callers test this before using the number or the instant.
    int phase;
};

bool tableReaches(S64 t) {
    // Table answers stay within SLONG, with a month to spare for the next phase.
    return t >= 949363200 && t < 2147483647LL - 40 * 86400;
}

double julianOf(S64 t) {
    // 2440587.5 is the Julian date of 1970-01-01 00:00 UTC; 946728000 seconds, or 10957.5 days,
    // gives 2451545.0.
    return 2440587.5 + (double)t / 86400.0;
}

// The instant of a phase of the lunation counted from January 1900.
S64 flmoonInstant(S64 lunation, int phase) {
    double jd = 0;
    tc_flmoon((SLONG)lunation, (SINT)phase, &jd);
    // floor rounds instants before 1970 downwards as well, where a plain cast would round them up.
    return (S64)floor((jd - 2440587.5) * 86400.0);
}

S64 lunationNear(S64 t) {
    // An estimate from the mean month length, since true phases run ahead of or behind the mean.
    // For 2000-01-01 12:00 UTC the quotient is about 1236.83, giving lunation 1236. The search in
    // phaseBeside therefore covers neighbouring lunations too.
    return (S64)floor((julianOf(t) - 2415020.75933) / kSynodicMonthDays);
}

// Times the lunation series is taken for: some hundred thousand years either side.
constexpr S64 kFarest = 10000000000000LL;

// The first phase after t (after: strictly later), or the last one before t; {t, -1} for a time
// beyond kFarest.
PhaseInstant phaseBeside(S64 t, bool after) {
    SLONG found = 0;
    SINT phase = 0;
    // If the table call does not succeed, control falls through to the series, so a failed lookup
    // still gets an answer.
    if (tableReaches(t) && (after ? TC_next_moon_phase((SLONG)t, &found, &phase)
                                  : TC_previous_moon_phase((SLONG)t, &found, &phase)) == TC_PHASE_OK)
        return {found, phase};
    // The bound also keeps the lunation number to about four million, well within the SLONG that
    // flmoonInstant casts it to.
    if (t < -kFarest || t > kFarest) return {t, -1};
    const S64 n = lunationNear(t);
    if (after) {
        // Instants are tried in rising order, so the first one past t is the nearest. Starting a
        // lunation early matters: if the estimate were one too high, starting at n could skip the
        // right phase.
        for (S64 lunation = n - 1; lunation <= n + 2; lunation++)
            for (int phase = 0; phase < 4; phase++) {
                const S64 when = flmoonInstant(lunation, phase);
                if (when > t) return {when, phase};
            }
    } else {
        // The mirror image: lunations and phases run backwards, so the first instant below t is
        // the latest one before it.
        for (S64 lunation = n + 1; lunation >= n - 2; lunation--)
            for (int phase = 3; phase >= 0; phase--) {
                const S64 when = flmoonInstant(lunation, phase);
                if (when < t) return {when, phase};
            }
    }
    return {t, -1};  // not reached: a lunation holds all four phases
}

}  // namespace

void CAstroInfo::vCalculateMoonPhase(double dDaysInJ2000) {
    // The phase dates are the dates in the almanac's zone of the next phase instants from the date's
    // 00:00 there on; the phase value is that of the day's noon there.
    GTIME midnight = gGTIME_tZero;
    // The range tests come first because the values are cast to int for GTIME_bMakeDate. If any
    // part fails, the phase value is still computed but the four dates stay 0.
    const bool dated = m_u32Year <= (U32)INT32_MAX && m_u32Month <= (U32)INT32_MAX &&
                       m_u32Day <= (U32)INT32_MAX &&
                       GTIME_bMakeDate(&midnight, (int)m_u32Year, (int)m_u32Month, (int)m_u32Day, TRUE);
    // Seconds east of UTC, so 5.5 hours becomes 19800. A zone that is not finite or is beyond 48
    // hours counts as UTC.
    const S64 zone = isfinite(m_dTimezone) && fabs(m_dTimezone) <= 48 ? (S64)llround(m_dTimezone * 3600) : 0;
    // The noon of the day count (day 0 is 2000-01-01 12:00 UTC) in the zone.
    const double day = isfinite(dDaysInJ2000) && fabs(dDaysInJ2000) < 1e8 ? dDaysInJ2000 : 0.0;
    // Noon in a zone east of UTC comes earlier: at +2 it is 10:00 UTC, hence the subtraction.
    const S64 noon = 946728000 + (S64)llround(day * 86400) - zone;

    // The fraction of the lunation at noon, linear in time between the principal phases around it.
    const PhaseInstant before = phaseBeside(noon + 1, false), after = phaseBeside(noon, true);
    double p = 0;
    if (before.phase >= 0 && after.phase >= 0 && after.when > before.when)
        p = (before.phase + (double)(noon - before.when) / (double)(after.when - before.when)) / 4.0;
    p -= floor(p);
    // Runs from -1 at new moon through 0 at full moon towards 1. The 0.375 above gives -0.25, an
    // angle of -45 degrees and about 85 percent lit, and the negative sign means waxing.
    const double phase = (p - 0.5) * 2;
    m_dMoonPhase = phase;
    m_dMoonPhaseAngle = phase * 180;
    m_dMoonPercentIlluminated = 50 + 50 * cos(m_dMoonPhaseAngle * kDegToRad);
    m_bMoonWaxing = m_dMoonPhaseAngle < 0;
    m_u32ValidityFlags |= kMoonPhase;

    // The rows of kNext must stay in PhaseInstant's phase order, because the phase number found
    // below is used as the index.
    struct Next {
        U32 *year, *month, *day;
        U32 bit;
    } const kNext[4] = {
        {&m_u32NextNewMoon_u32Year, &m_u32NextNewMoon_u32Month, &m_u32NextNewMoon_u32Day, kNewMoon},
        {&m_u32NextFirstQuarterMoon_u32Year, &m_u32NextFirstQuarterMoon_u32Month,
         &m_u32NextFirstQuarterMoon_u32Day, kFirstQuarter},
        {&m_u32NextFullMoon_u32Year, &m_u32NextFullMoon_u32Month, &m_u32NextFullMoon_u32Day, kFullMoon},
        {&m_u32NextLastQuarterMoon_u32Year, &m_u32NextLastQuarterMoon_u32Month,
         &m_u32NextLastQuarterMoon_u32Day, kLastQuarter},
    };
    // Clears dates left by an earlier calculation, so a phase not found this time reads as 0/0/0.
    for (const Next& n : kNext) *n.year = *n.month = *n.day = 0;
    if (dated) {
        // The four phases that follow one another from the zone's midnight on, one of each kind.
        S64 t = (S64)midnight.tv_sec - zone - 1;
        for (int i = 0; i < 4; i++) {
            const PhaseInstant next = phaseBeside(t, true);
            if (next.phase < 0) break;
            // Moving t to the instant just found makes the next pass return the phase after it.
            // This comes before the date conversion so that a failed conversion still advances.
            t = next.when;
            // With the zone added, the UTC breakdown gives the zone's own calendar date.
            const time_t local = (time_t)(next.when + zone);
            struct tm date;
            if (next.phase > 3 || !gmtime_r(&local, &date)) continue;
            const Next& n = kNext[next.phase];
            *n.year = (U32)((int64_t)date.tm_year + 1900);
            *n.month = (U32)(date.tm_mon + 1);
            *n.day = (U32)date.tm_mday;
            m_u32ValidityFlags |= n.bit;
        }
    }

    if (m_bMoonWaxing)
        m_eQuadrum = m_dMoonPercentIlluminated > 50 ? AstroQuadrumWaxingGibbous : AstroQuadrumWaxingCrescent;
    else
        m_eQuadrum = m_dMoonPercentIlluminated > 50 ? AstroQuadrumWaningGibbous : AstroQuadrumWaningCrescent;
    // The year can be left out, as the next phase of each kind lies about a month away at most. A
    // match names the whole date: with a full moon at 23:00, noon is still waxing gibbous but the
    // day is reported as full moon.
    auto today = [this](U32 month, U32 day) { return month == m_u32Month && day == m_u32Day; };
    if (today(m_u32NextNewMoon_u32Month, m_u32NextNewMoon_u32Day))
        m_eQuadrum = AstroQuadrumNewMoon;
    else if (today(m_u32NextFirstQuarterMoon_u32Month, m_u32NextFirstQuarterMoon_u32Day))
        m_eQuadrum = AstroQuadrumFirstQuarter;
    else if (today(m_u32NextFullMoon_u32Month, m_u32NextFullMoon_u32Day))
        m_eQuadrum = AstroQuadrumFullMoon;
    else if (today(m_u32NextLastQuarterMoon_u32Month, m_u32NextLastQuarterMoon_u32Day))
        m_eQuadrum = AstroQuadrumThirdQuarter;
}

// Relies on integer division at each step. For 2000-01-01 at hour 12 it is 734000 - 3500 + 30 + 1
// = 730531, and the last line brings that to 0. Every fourth year counts as a leap year, which
// matches the calendar from March 1900 to February 2100.
double CAstroInfo::dConvertDaysToJ2000(U32 u32Year, U32 u32Month, U32 u32Day, double dHour) {
    const int64_t Y = u32Year, M = u32Month, D = u32Day;
    const int64_t days = 367 * Y - 7 * (Y + (M + 9) / 12) / 4 + 275 * M / 9 + D;
    return (double)days - 730531.5 + dHour * 0.041666666666666664;
}

// Drops whole turns and lifts a negative rest by one: -pi/2 is -0.25 turns and comes back as 3
// pi/2.
double CAstroInfo::dAngleInRange(double x) {
    const double q = x * kInvTwoPi;
    double a = (q - trunc(q)) * kTwoPi;
    if (a < 0) a += kTwoPi;
    return a;
}

// The altitude changes sign in the south because tan(lat) does too, so it lengthens the day in
// both hemispheres. The hemisphere comes from m_dLatitude, so lat should be that same latitude, as
// in bCalculateAlmanc.
double CAstroInfo::dHourAngle(double lat, double declin) const {
    const double a0 = m_dLatitude < 0 ? -kSunriseAltitude : kSunriseAltitude;
    return halfArc(tan(lat * kDegToRad) * tan(declin + a0));
}

double CAstroInfo::dTwilightHourAngle(double lat, double declin) const {
    const double a1 = m_dLatitude < 0 ? -kTwilightAltitude : kTwilightAltitude;
    return twilightArc(tan(lat * kDegToRad) * tan(declin + a1));
}

bool CAstroInfo::bConvertHoursAndMinutesFromDouble(double dTime, U32 u32Year, U32 u32Month, U32 u32Day,
                                                   U32& u32Hours, U32& u32Minutes, U32& u32Seconds) {
    u32Hours = u32Minutes = u32Seconds = 0;
    // An hour value that no calendar record can hold (not finite, or from a wild longitude)
    // fails as a date timegm cannot convert does.
    if (!(fabs(dTime) < 1e6) || u32Year > (U32)INT32_MAX || u32Month > (U32)INT32_MAX ||
        u32Day > (U32)INT32_MAX)
        return false;
    // Truncation gives all three parts the sign of dTime, and timegm carries them into the
    // neighbouring day: -0.5 becomes minute -30 and reads 23:30, while 25.25 reads 01:15.
    const int hours = (int)trunc(dTime);
    const double f = (dTime - hours) * 60;
    const int minutes = (int)trunc(f);
    const int seconds = (int)trunc((f - minutes) * 60);
    struct tm date;
    memset(&date, 0, sizeof date);
    const int64_t year = (int64_t)u32Year - 1900;
    if (year > INT32_MAX) return false;
    date.tm_year = (int)year;
    date.tm_mon = (int)u32Month - 1;
    date.tm_mday = (int)u32Day;
    date.tm_hour = hours;
    date.tm_min = minutes;
    date.tm_sec = seconds;
    const time_t t = timegm(&date);
    struct tm clock;
    if (t == (time_t)-1 || !gmtime_r(&t, &clock)) return false;
    u32Hours = (U32)clock.tm_hour;
    u32Minutes = (U32)clock.tm_min;
    u32Seconds = (U32)clock.tm_sec;
    return true;
}

// On failure the clock fields are zeroed, so only the bit tells a real 00:00:00 from no result,
// and a bit set by an earlier run stays set.
void CAstroInfo::vConvert(double dTime, U32 u32Year, U32 u32Month, U32 u32Day, U32& u32Hours, U32& u32Minutes,
                          U32& u32Seconds, U32 u32Bit) {
    if (bConvertHoursAndMinutesFromDouble(dTime, u32Year, u32Month, u32Day, u32Hours, u32Minutes, u32Seconds))
        m_u32ValidityFlags |= u32Bit;
}

// Prints the fields without consulting m_u32ValidityFlags, so a result that was not produced shows
// as zeros.
void CAstroInfo::vPrint() const {
    const char* const kDashes = "--------------------------------------------------";
    std::ostream& o = std::cout;
    // Numbers are not padded: five past six prints as 6:5:0.
    auto clock = [&o](const char* label, U32 h, U32 m, U32 s) {
        o << label << h << ":" << m << ":" << s << std::endl;
    };
    auto date = [&o](const char* label, U32 m, U32 d, U32 y) {
        o << label << m << "/" << d << "/" << y << std::endl;
    };
    o << kDashes << std::endl;
    o << "Lat: " << m_dLatitude << ", Lon: " << m_dLongitude << ", TZ: " << m_dTimezone << std::endl;
    o << "Today: " << m_u32Month << "/" << m_u32Day << "/" << m_u32Year
      << " -- Tomorrow: " << m_u32MonthTomorrow << "/" << m_u32DayTomorrow << "/" << m_u32YearTomorrow
      << std::endl;
    o << kDashes << std::endl;
    clock("Sunrise Today:    ", m_u32SunriseHours, m_u32SunriseMinutes, m_u32SunriseSeconds);
    clock("Sunset Today:     ", m_u32SunsetHours, m_u32SunsetMinutes, m_u32SunsetSeconds);
    clock("Sunrise Tomorrow: ", m_u32SunriseTomorrowHours, m_u32SunriseTomorrowMinutes,
          m_u32SunriseTomorrowSeconds);
    clock("Sunset Tomorrow:  ", m_u32SunsetTomorrowHours, m_u32SunsetTomorrowMinutes,
          m_u32SunsetTomorrowSeconds);
    clock("Morning Twilight: ", m_u32MorningTwilightHours, m_u32MorningTwilightMinutes,
          m_u32MorningTwilightSeconds);
    clock("Evening Twilight: ", m_u32EveningTwilightHours, m_u32EveningTwilightMinutes,
          m_u32EveningTwilightSeconds);
    o << kDashes << std::endl;
    clock("Moonrise:    ", m_u32MoonriseHours, m_u32MoonriseMinutes, m_u32MoonriseSeconds);
    clock("Moonset:     ", m_u32MoonsetHours, m_u32MoonsetMinutes, m_u32MoonsetSeconds);
    date("New Moon:    ", m_u32NextNewMoon_u32Month, m_u32NextNewMoon_u32Day, m_u32NextNewMoon_u32Year);
    date("First Quarter: ", m_u32NextFirstQuarterMoon_u32Month, m_u32NextFirstQuarterMoon_u32Day,
         m_u32NextFirstQuarterMoon_u32Year);
    date("Full Moon:    ", m_u32NextFullMoon_u32Month, m_u32NextFullMoon_u32Day, m_u32NextFullMoon_u32Year);
    date("Last Quarter: ", m_u32NextLastQuarterMoon_u32Month, m_u32NextLastQuarterMoon_u32Day,
         m_u32NextLastQuarterMoon_u32Year);
    o << "Phase: " << m_dMoonPhase << ", angle: " << m_dMoonPhaseAngle
      << ", Percent: " << m_dMoonPercentIlluminated << ", wax: " << (m_bMoonWaxing ? 1 : 0)
      << ", quad: " << (int)m_eQuadrum << std::endl;
}
