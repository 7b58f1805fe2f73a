#pragma once
// Sunrise, sunset, moonrise, moonset and the moon's principal phases for the tide service.
//
// Rises and sets come from low-precision positions in floating point: Julian dates, right
// ascensions and sidereal times in hours, declinations, altitudes and latitudes in degrees;
// longitudes are hours west in the astronomical functions and degrees east in the public ones.
// An event is the body's centre crossing -0.83 degrees, found by secant iteration.
//
// A search for the next (previous) event gives up 2 days past its start (poles, grazing bodies)
// with TC_NO_CROSSING; the public functions then answer their no-event statuses. A latitude
// beyond +-90 degrees, a longitude or date that is not finite, or a direction other than +-1
// answers TC_BAD_SEARCH. Results are written only for events found.
//
// The public functions take the offset of local time from UTC in seconds and local dates and
// times (UT_DATE, UT_TIME); a conversion that fails answers TC_BAD_TIME.

#include "vectorkit/gp2chart.h"
#include "vectorkit/tc_noaa.h"

constexpr ERRORCODE TC_NO_SUNRISE = 0x10010018u;        // a sunset may have been found
constexpr ERRORCODE TC_NO_SUNSET = 0x10010019u;         // the sunrise was found
constexpr ERRORCODE TC_NO_SUN_EVENT = 0x1001001Au;
constexpr ERRORCODE TC_MOONRISE_ELSEWHEN = 0x1001001Bu;  // the moonset is on the date
constexpr ERRORCODE TC_MOONSET_ELSEWHEN = 0x1001001Cu;   // the moonrise is on the date
constexpr ERRORCODE TC_NO_MOON_EVENT = 0x1001001Du;
constexpr ERRORCODE TC_NO_CROSSING = 0x1001Cu;
constexpr ERRORCODE TC_BAD_SEARCH = 0x1001Du;

constexpr double TC_EVENT_ALTITUDE = -0.83;  // degrees: refraction and semidiameter
constexpr double TC_NO_JD = -10000000000.0;  // stored by a crossing search that failed
constexpr SINT TC_SUN = 1;                   // body selector; any other value is the moon

double tc_time_t2julian(UT_TIME_T t);
// Truncated to the second; false (nothing written) outside 0 .. 2147483647 or not finite.
bool tc_julian2time_t(double jd, UT_TIME_T* t);

// The angle of (x, y) in radians, 0 to below 2 pi.
double tc_atan_circ(double x, double y);
ERRORCODE tc_lpsun(double jd, double* ra, double* dec);
// Topocentric, for an observer at latitude with local sidereal time `lst`.
ERRORCODE tc_lpmoon(double jd, double latitude, double lst, double* ra, double* dec);
ERRORCODE tc_lst(double jd, double longitudeWest, double* lst);
// hourAngle in hours.
ERRORCODE tc_altit(double dec, double hourAngle, double latitude, double* altitude);
ERRORCODE tc_body_altitude(double jd, double latitude, double longitudeWest, SINT body, double* altitude);
// The crossing of `altitude` nearest the guess (within half a day); TC_NO_CROSSING with
// TC_NO_JD stored when the iteration does not settle.
ERRORCODE tc_jd_sun_alt(double altitude, double guess, double latitude, double longitudeWest, SINT* rising,
                        SINT body, double* jd);
// The Julian date of a phase (0 new .. 3 last quarter) of a lunation counted from January 1900.
ERRORCODE tc_flmoon(SLONG lunation, SINT phase, double* jd);
// The next (direction +1) or previous (-1) rise or set of the body after *jd.
ERRORCODE tc_find_next_body_event(double* jd, double latitude, double longitudeWest, SINT* rising,
                                  SINT direction, SINT body);
ERRORCODE tc_next_sun_event(UT_TIME_T* t, double latitude, double longitudeEast, SINT direction, SINT* rising);
// Any failed search answers TC_BAD_SEARCH.
ERRORCODE tc_next_moon_event(UT_TIME_T* t, double latitude, double longitudeEast, SINT direction, SINT* rising);

// The altitudes computed since the thread started (for measurements).
ULONG tc_altitude_evaluations();

// The first sunrise on the local date and the first sunset after it on the date, or, where the
// sun sets after midnight and only then rises (short summer nights far north), that sunset.
ERRORCODE tc_GetSunriseSunset(SLONG offset, UT_DATE date, FLOAT latitude, FLOAT longitude, UT_TIME* rise,
                              UT_TIME* set);
// The first moonrise and moonset after local midnight, each with the status saying which of them
// fall on the date.
ERRORCODE tc_GetMoonriseMoonset(SLONG offset, UT_DATE date, FLOAT latitude, FLOAT longitude, UT_TIME* rise,
                                UT_TIME* set);

// The phase number of the last principal phase before dt.
ERRORCODE tc_GetMoonPhase(SLONG offset, UT_DATETIME dt, SINT* phase);
// dt becomes the local date and time of the next (previous) principal phase. Dates before
// 1 February 2000 answer TC_PHASE_OUTSIDE.
ERRORCODE tc_GetNextMoonPhase(SLONG offset, UT_DATETIME* dt, SINT* phase);
ERRORCODE tc_GetPrevMoonPhase(SLONG offset, UT_DATETIME* dt, SINT* phase);
ERRORCODE tc_GetNextPrevMoonPhase(SLONG offset, UT_DATETIME* dt, SINT* phase, SINT direction);
