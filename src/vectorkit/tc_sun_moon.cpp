/*
 * Finds when the sun and moon rise and set and when the moon's principal phases fall. A body's
 * altitude is built from its position, the local sidereal time and the observer's place; a secant
 * iteration turns a wanted altitude back into an instant, and a stepped search around it picks the
 * next rise or set in the wanted direction. The public functions wrap that search between
 * conversions from and to packed local dates and times. Phase queries take a separate path through
 * the phase lookup functions and use no altitudes. The state kept between calls is a per-thread
 * count of altitude evaluations.
 */
#include "vectorkit/tc_sun_moon.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kJ2000 = 2451545.0;
constexpr double kUnixEpoch = 2440587.5;
constexpr double kTolerance = 1.0 / 5760.0;  // days: 15 seconds
constexpr double kSearchStep = 4.0 / 24.0;   // days between retries of a rise or set search
constexpr double kSearchLimit = 2.0;         // days a search goes on before it gives up
constexpr SLONG kDay = 86400;

// One counter per thread, so searches on different threads neither race on it nor mix their
// counts.
thread_local ULONG s_evaluations = 0;

double sinDeg(double d) {
    return std::sin(d * kDeg);
}

double cosDeg(double d) {
    return std::cos(d * kDeg);
}

// Rounding can push a sum of products just past 1, for instance with a body at the zenith; the
// clamp keeps std::asin from returning NaN there.
double asinDeg(double x) {
    return std::asin(x > 1.0 ? 1.0 : x < -1.0 ? -1.0 : x) / kDeg;
}

double altitudeAt(double jd, double latitude, double longitudeWest, SINT body) {
    double a = 0;
    tc_body_altitude(jd, latitude, longitudeWest, body, &a);
    return a;
}

// Longitude needs no range, only a finite value, because tc_lst drops whole turns. The same test
// therefore serves degrees east and hours west.
bool bPlace(double latitude, double longitude) {
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90.0 && latitude <= 90.0;
}

// The local time of day of t.
bool bLocalTime(SLONG offset, UT_TIME_T t, UT_DATE* date, UT_TIME* time) {
    return ut_time2date(offset, date, time, t) == UT_OK;
}

}  // namespace

// The epoch constant ends in .5 because Julian days begin at noon: t = 43200, noon on 1 January
// 1970, gives 2440588.0.
double tc_time_t2julian(UT_TIME_T t) {
    return kUnixEpoch + t / 86400.0;
}

bool tc_julian2time_t(double jd, UT_TIME_T* t) {
    const double s = (jd - kUnixEpoch) * 86400.0;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. Near
    // today's dates a double Julian date resolves about 40 microseconds, so with truncation a
    // whole second can come back one lower after a round trip.
    if (!(s >= 0.0 && s < 2147483648.0)) return false;
    *t = (UT_TIME_T)s;
    return true;
}

double tc_atan_circ(double x, double y) {
    if (x == 0.0 && y == 0.0) return 0.0;
    // atan2 answers -pi to pi; negative angles are lifted by a full turn, so (0, -1) gives 3 pi /
    // 2 rather than -pi / 2.
    const double a = std::atan2(y, x);
    return a < 0.0 ? a + 2.0 * kPi : a;
}

// Mean longitude plus two sine terms in the mean anomaly gives the ecliptic longitude lambda; the
// ecliptic latitude is taken as zero, and epsilon tilts the result to the equator. At jd =
// 2451545.0 lambda is about 280.38 and the declination about -23.03 degrees.
ERRORCODE tc_lpsun(double jd, double* ra, double* dec) {
    const double n = jd - kJ2000;
    const double g = 357.528 + 0.9856003 * n;
    const double lambda = 280.46 + 0.9856474 * n + 1.915 * sinDeg(g) + 0.02 * sinDeg(2.0 * g);
    const double epsilon = 23.439 - 0.0000004 * n;
    *ra = tc_atan_circ(cosDeg(lambda), cosDeg(epsilon) * sinDeg(lambda)) * 12.0 / kPi;
    *dec = asinDeg(sinDeg(epsilon) * sinDeg(lambda));
    return CH2_SUCCESS;
}

ERRORCODE tc_lpmoon(double jd, double latitude, double lst, double* ra, double* dec) {
    // Julian centuries from J2000, the unit in which every rate below is expressed.
    const double T = (jd - kJ2000) / 36525.0;
    const double lambda = 218.32 + 481267.883 * T + 6.29 * sinDeg(134.9 + 477198.85 * T) -
                          1.27 * sinDeg(259.2 - 413335.38 * T) + 0.66 * sinDeg(235.7 + 890534.23 * T) +
                          0.21 * sinDeg(269.9 + 954397.7 * T) - 0.19 * sinDeg(357.5 + 35999.05 * T) -
                          0.11 * sinDeg(186.6 + 966404.05 * T);
    const double beta = 5.13 * sinDeg(93.3 + 483202.03 * T) + 0.28 * sinDeg(228.2 + 960400.87 * T) -
                        0.28 * sinDeg(318.3 + 6003.18 * T) - 0.17 * sinDeg(217.6 - 407332.2 * T);
    const double pie = 0.9508 + 0.0518 * cosDeg(134.9 + 477198.85 * T) + 0.0095 * cosDeg(259.2 - 413335.38 * T) +
                       0.0078 * cosDeg(235.7 + 890534.23 * T) + 0.0028 * cosDeg(269.9 + 954397.7 * T);
    // The horizontal parallax gives the distance in Earth radii: 0.9508 degrees alone makes about
    // 60.3. Working in that unit lets the observer be subtracted below as a point on a unit
    // sphere.
    const double r = 1.0 / sinDeg(pie);
    double x = r * cosDeg(beta) * cosDeg(lambda);
    // 0.9175 and 0.3978 are the cosine and sine of the obliquity, turning ecliptic coordinates
    // into equatorial ones.
    double y = r * (0.9175 * cosDeg(beta) * sinDeg(lambda) - 0.3978 * sinDeg(beta));
    double z = r * (0.3978 * cosDeg(beta) * sinDeg(lambda) + 0.9175 * sinDeg(beta));
    const double theta = lst * 15.0;
    // Moves the origin from the Earth's centre to the observer. The moon is near enough for this
    // to shift it by up to about a degree, which matters for a rise or set. lst must be in hours
    // and belong to the same instant as jd.
    x -= cosDeg(latitude) * cosDeg(theta);
    y -= cosDeg(latitude) * sinDeg(theta);
    z -= sinDeg(latitude);
    const double d = std::sqrt(x * x + y * y + z * z);
    *ra = tc_atan_circ(x / d, y / d) * 3.819718634;
    *dec = asinDeg(z / d);
    return CH2_SUCCESS;
}

ERRORCODE tc_lst(double jd, double longitudeWest, double* lst) {
    // Splits jd into the preceding midnight and the part of the day since, as the polynomial below
    // holds for midnight. For 2451545.25 the fraction is 0.25, so jd0 is 2451544.5 and ut is 0.75,
    // which is 18:00.
    const double whole = std::floor(jd), fraction = jd - whole;
    double jd0, ut;
    if (fraction < 0.5) {
        jd0 = whole - 0.5;
        ut = fraction + 0.5;
    } else {
        jd0 = whole + 0.5;
        ut = fraction - 0.5;
    }
    const double T = (jd0 - kJ2000) / 36525.0;
    double theta0 = (24110.54841 + 8640184.812866 * T + 0.093104 * T * T - 0.0000062 * T * T * T) / 86400.0;
    // floor rather than trunc, so that dates before J2000, where the polynomial is negative, also
    // land in 0 to 1.
    theta0 -= std::floor(theta0);
    double s = theta0 + 1.0027379093 * ut - longitudeWest / 24.0;
    // trunc keeps the sign, so a far western longitude can leave a negative remainder: s = -0.4
    // becomes -9.6 hours and then 14.4.
    s = (s - std::trunc(s)) * 24.0;
    *lst = s < 0.0 ? s + 24.0 : s;
    return CH2_SUCCESS;
}

ERRORCODE tc_altit(double dec, double hourAngle, double latitude, double* altitude) {
    const double h = hourAngle * 15.0;
    *altitude = asinDeg(sinDeg(dec) * sinDeg(latitude) + cosDeg(dec) * cosDeg(latitude) * cosDeg(h));
    return CH2_SUCCESS;
}

ERRORCODE tc_body_altitude(double jd, double latitude, double longitudeWest, SINT body, double* altitude) {
    s_evaluations++;
    double ra, dec, lst;
    if (body == TC_SUN) {
        tc_lpsun(jd, &ra, &dec);
    } else {
        // The moon's position depends on where the observer stands, so sidereal time must be known
        // before tc_lpmoon runs.
        tc_lst(jd, longitudeWest, &lst);
        tc_lpmoon(jd, latitude, lst, &ra, &dec);
    }
    tc_lst(jd, longitudeWest, &lst);
    // The hour angle may fall outside 0 to 24; tc_altit uses just its cosine, which repeats every
    // 24 hours.
    return tc_altit(dec, lst - ra, latitude, altitude);
}

ULONG tc_altitude_evaluations() {
    return s_evaluations;
}

ERRORCODE tc_jd_sun_alt(double altitude, double guess, double latitude, double longitudeWest, SINT* rising,
                        SINT body, double* jd) {
    const double a0 = altitudeAt(guess, latitude, longitudeWest, body);
    double current = altitudeAt(guess + 0.002, latitude, longitudeWest, body);
    // The first slope, in degrees per day, comes from two altitudes 0.002 days apart, and 1 /
    // 0.002 is 500.
    double slope = (current - a0) * 500.0;
    double t = guess + 0.002;
    // Twelve corrections, then the next must be small enough to stop at.
    for (int k = 0; k <= 12; k++) {
        // A flat curve offers no direction to step in, and the division below would not be finite.
        if (slope == 0.0) break;
        const double delta = (altitude - current) / slope;
        // Stops when the next correction would be under 15 seconds, and reports t without applying
        // it.
        if (std::fabs(delta) < kTolerance) {
            *jd = t;
            // Compares with the altitude five seconds earlier to tell a rise from a set. rising
            // may be null, and is left unwritten when the iteration fails.
            if (rising) *rising = altitudeAt(t - 5.0 / 86400.0, latitude, longitudeWest, body) < current;
            return CH2_SUCCESS;
        }
        if (k == 12) break;
        t += delta;
        // Keeps the answer within half a day of the guess, so a wild step from a nearly flat slope
        // ends the iteration. The negated form also stops on NaN.
        if (!(std::fabs(t - guess) <= 0.5)) break;
        const double next = altitudeAt(t, latitude, longitudeWest, body);
        // The new slope runs through the last two points. delta cannot be zero here, since
        // anything below the tolerance has returned.
        slope = (next - current) / delta;
        current = next;
    }
    *jd = TC_NO_JD;
    return TC_NO_CROSSING;
}

// Starts from the mean phase, which advances 29.53058868 days per lunation, and adds periodic
// corrections. phase must be 0 to 3: a 4 would count as a whole further lunation but receive the
// quarter series.
ERRORCODE tc_flmoon(SLONG lunation, SINT phase, double* jd) {
    const double lun = lunation + phase / 4.0;
    const double T = lun / 1236.85, T2 = T * T, T3 = T2 * T;
    double j = 2415020.75933 + 29.53058868 * lun + 0.0001178 * T2 - 0.000000155 * T3 +
               0.00033 * sinDeg(166.56 + 132.87 * T - 0.009173 * T2);
    const double M = (359.2242 + 29.10535608 * lun - 0.0000333 * T2 - 0.00000347 * T3) * kDeg;
    const double Mp = (306.0253 + 385.81691806 * lun + 0.0107306 * T2 + 0.00001236 * T3) * kDeg;
    const double F = (21.2964 + 390.67050646 * lun - 0.0016528 * T2 - 0.00000239 * T3) * kDeg;
    using std::cos;
    using std::sin;
    if (phase == 0 || phase == 2) {
        j += (0.1734 - 0.000393 * T) * sin(M) + 0.0021 * sin(2 * M) - 0.4068 * sin(Mp) + 0.0161 * sin(2 * Mp) -
             0.0004 * sin(3 * Mp) + 0.0104 * sin(2 * F) - 0.0051 * sin(M + Mp) - 0.0074 * sin(M - Mp) +
             0.0004 * sin(2 * F + M) - 0.0004 * sin(2 * F - M) - 0.0006 * sin(2 * F + Mp) +
             0.001 * sin(2 * F - Mp) + 0.0005 * sin(M + 2 * Mp);
    } else {
        j += (0.1721 - 0.0004 * T) * sin(M) + 0.0021 * sin(2 * M) - 0.628 * sin(Mp) + 0.0089 * sin(2 * Mp) -
             0.0004 * sin(3 * Mp) + 0.0079 * sin(2 * F) - 0.0119 * sin(M + Mp) - 0.0047 * sin(M - Mp) +
             0.0003 * sin(2 * F + M) - 0.0004 * sin(2 * F - M) - 0.0006 * sin(2 * F + Mp) +
             0.0021 * sin(2 * F - Mp) + 0.0003 * sin(M + 2 * Mp) + 0.0004 * sin(M - 2 * Mp) -
             0.0003 * sin(2 * M + Mp);
        // Quarters need a further shift of about four minutes, later for the first and earlier for
        // the last.
        const double quarter = 0.0028 - 0.0004 * cos(M) + 0.0003 * cos(Mp);
        j += phase == 1 ? quarter : -quarter;
    }
    *jd = j;
    return CH2_SUCCESS;
}

ERRORCODE tc_find_next_body_event(double* jd, double latitude, double longitudeWest, SINT* rising,
                                  SINT direction, SINT body) {
    if ((direction != 1 && direction != -1) || !bPlace(latitude, longitudeWest) || !std::isfinite(*jd))
        return TC_BAD_SEARCH;
    // Starts one minute past the given instant, more than the 15 second tolerance, so that passing
    // a found event back in moves on to the following one.
    const double start = *jd + direction / 1440.0;
    const bool below = altitudeAt(start, latitude, longitudeWest, body) < TC_EVENT_ALTITUDE;
    // Forward from below the horizon the next event is a rise; backward it was a set.
    const SINT expectRise = below == (direction > 0);
    // Retries from guesses four hours apart, because the iteration may fail from one guess or
    // settle on a crossing on the wrong side of start. Such results are dropped by the tests
    // below.
    for (double s = start; std::fabs(s - start) <= kSearchLimit; s += direction * kSearchStep) {
        double found;
        SINT r;
        if (tc_jd_sun_alt(TC_EVENT_ALTITUDE, s, latitude, longitudeWest, &r, body, &found) != CH2_SUCCESS) continue;
        if (found >= 0.0 && (found - start) * direction > 0.0 && r == expectRise) {
            *jd = found;
            *rising = r;
            return CH2_SUCCESS;
        }
    }
    return TC_NO_CROSSING;
}

namespace {

ERRORCODE nextEvent(UT_TIME_T* t, double latitude, double longitudeEast, SINT direction, SINT* rising, SINT body) {
    if (!std::isfinite(longitudeEast)) return TC_BAD_SEARCH;
    double jd = tc_time_t2julian(*t);
    // Degrees east become hours west: 10.5 east is -0.7. *t changes only on success, though
    // *rising may be set before TC_BAD_TIME is answered.
    const ERRORCODE s = tc_find_next_body_event(&jd, latitude, -longitudeEast / 15.0, rising, direction, body);
    if (s != CH2_SUCCESS) return s;
    return tc_julian2time_t(jd, t) ? CH2_SUCCESS : TC_BAD_TIME;
}

}  // namespace

ERRORCODE tc_next_sun_event(UT_TIME_T* t, double latitude, double longitudeEast, SINT direction, SINT* rising) {
    return nextEvent(t, latitude, longitudeEast, direction, rising, TC_SUN);
}

ERRORCODE tc_next_moon_event(UT_TIME_T* t, double latitude, double longitudeEast, SINT direction, SINT* rising) {
    return nextEvent(t, latitude, longitudeEast, direction, rising, 2) == CH2_SUCCESS ? CH2_SUCCESS : TC_BAD_SEARCH;
}

ERRORCODE tc_GetSunriseSunset(SLONG offset, UT_DATE date, FLOAT latitude, FLOAT longitude, UT_TIME* rise,
                              UT_TIME* set) {
    if (!bPlace(latitude, longitude)) return TC_BAD_SEARCH;
    UT_TIME_T m;
    if (ut_date2time(offset, date, 0, &m) != UT_OK) return TC_BAD_TIME;
    // 64 bits, because a midnight near the top of the 32-bit range plus a day would overflow.
    const S64 end = (S64)m + kDay;
    UT_DATE d;
    UT_TIME_T t = m, previous = 0, earlySet = 0;
    bool risen = false, setEarly = false;
    // A search that gives up has no event on the date, as one found past it.
    for (;;) {
        UT_TIME_T e = t;
        SINT r;
        const ERRORCODE s = tc_next_sun_event(&e, latitude, longitude, 1, &r);
        if (s == TC_BAD_TIME) return s;
        if (s != CH2_SUCCESS) break;
        if (!bLocalTime(offset, e, &d, rise)) return TC_BAD_TIME;
        // An event at exactly the following midnight still counts as on the date. The test against
        // previous ends the loop if the search returns the same second again.
        if (e > end || e == previous) break;
        previous = e;
        t = e;
        if (r) {
            risen = true;
            break;
        }
        // Where the night is short the sun may set after midnight, before the day's sunrise.
        if (!setEarly) earlySet = e, setEarly = true;
    }
    const ERRORCODE status = risen ? TC_SUCCESS : TC_NO_SUNRISE;
    // Without a sunrise the second search begins again at midnight. With a lone set at 22:00 it
    // meets that set again, finds it equal to previous, and answers earlySet with TC_NO_SUNRISE.
    if (!risen) t = m;
    for (;;) {
        UT_TIME_T e = t;
        SINT r;
        const ERRORCODE s = tc_next_sun_event(&e, latitude, longitude, 1, &r);
        if (s == TC_BAD_TIME) return s;
        bool onDate = s == CH2_SUCCESS;
        if (onDate) {
            if (!bLocalTime(offset, e, &d, set)) return TC_BAD_TIME;
            onDate = e <= end && e != previous;
        }
        if (!onDate) {
            // No set after the sunrise on the date: one before it is the day's sunset.
            if (setEarly) return bLocalTime(offset, earlySet, &d, set) ? status : TC_BAD_TIME;
            return risen ? TC_NO_SUNSET : TC_NO_SUN_EVENT;
        }
        if (!r) return status;
        previous = e;
        t = e;
    }
}

ERRORCODE tc_GetMoonriseMoonset(SLONG offset, UT_DATE date, FLOAT latitude, FLOAT longitude, UT_TIME* rise,
                                UT_TIME* set) {
    if (!bPlace(latitude, longitude)) return TC_BAD_SEARCH;
    UT_TIME_T m;
    if (ut_date2time(offset, date, 0, &m) != UT_OK) return TC_BAD_TIME;
    bool riseOnDate = false, setOnDate = false;
    UT_TIME_T t = m;
    // Each search starts from the event before it, since t is advanced in place. The times are
    // stored even when they fall on a later date, and the status tells which belong to this one.
    for (int k = 0; k < 2; k++) {
        SINT r;
        if (tc_next_moon_event(&t, latitude, longitude, 1, &r) != CH2_SUCCESS) break;
        UT_DATE d;
        if (!bLocalTime(offset, t, &d, r ? rise : set)) return TC_BAD_TIME;
        (r ? riseOnDate : setOnDate) = d == date;
    }
    if (riseOnDate && setOnDate) return TC_SUCCESS;
    if (setOnDate) return TC_MOONRISE_ELSEWHEN;
    if (riseOnDate) return TC_MOONSET_ELSEWHEN;
    return TC_NO_MOON_EVENT;
}

ERRORCODE tc_GetNextPrevMoonPhase(SLONG offset, UT_DATETIME* dt, SINT* phase, SINT direction) {
    UT_DATE date;
    UT_TIME time;
    if (ut_getdate(*dt, &date) != UT_OK || ut_gettime(*dt, &time) != UT_OK) return TC_BAD_TIME;
    UT_TIME_T midnight, t;
    // The phase table begins in January 2000.
    if (ut_date2time(0, date, 0, &midnight) != UT_OK) return TC_BAD_TIME;
    // Midnight is taken with offset 0, so the limit follows the calendar date given, whatever the
    // local offset.
    if (midnight < 949363200) return TC_PHASE_OUTSIDE;
    if (ut_date2time(offset, date, time, &t) != UT_OK) return TC_BAD_TIME;
    SLONG found;
    SINT p;
    const ERRORCODE s =
        direction > 0 ? TC_next_moon_phase(t, &found, &p) : TC_previous_moon_phase(t, &found, &p);
    if (s != TC_PHASE_OK) return s;
    UT_DATETIME result;
    // The result is assembled in locals, so *dt and *phase keep their values on any failure.
    if (ut_time2date(offset, &date, &time, found) != UT_OK || ut_mkdatetime(&result, date, time) != UT_OK)
        return TC_BAD_TIME;
    *dt = result;
    *phase = p;
    return TC_SUCCESS;
}

ERRORCODE tc_GetNextMoonPhase(SLONG offset, UT_DATETIME* dt, SINT* phase) {
    return tc_GetNextPrevMoonPhase(offset, dt, phase, 1);
}

ERRORCODE tc_GetPrevMoonPhase(SLONG offset, UT_DATETIME* dt, SINT* phase) {
    return tc_GetNextPrevMoonPhase(offset, dt, phase, -1);
}

// dt is a copy here, so the step back to the previous phase leaves the caller's date alone.
ERRORCODE tc_GetMoonPhase(SLONG offset, UT_DATETIME dt, SINT* phase) {
    return tc_GetNextPrevMoonPhase(offset, &dt, phase, -1);
}
