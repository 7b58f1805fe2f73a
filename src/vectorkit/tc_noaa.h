#pragma once
// The tide service's requests for stations of the harmonic method: the tide or current at one
// time, series over a number of hours, and the day's high and low waters or current events.
// Dates and times are the caller's local ones; results are the public records with times of day
// (UT_TIMEOFS from the start of the date) and directions in degrees. A secondary station whose
// corrections are incomplete answers its day's list from the reference station, corrected where
// it can be.
//
// A date or time that does not convert, or that lies outside the engines' span (before 2000, or
// past early 2038 less the engines' 40-hour reach), answers TC_BAD_TIME; a series step of 0
// answers TC_BAD_STEP.

#include "vectorkit/tc_interface.h"
#include "vectorkit/tc_station.h"

constexpr ERRORCODE TC_VALUE_MISSING = 0x10010017u;  // a secondary value needed is absent
constexpr ERRORCODE TC_BAD_TIME = 0x10021u;
constexpr ERRORCODE TC_UNSUPPORTED = 0x1001Du;  // an event or station kind the request cannot handle
constexpr ERRORCODE TC_BAD_STEP = 0x10024u;

// primary: non-zero for a primary station.
ERRORCODE tc_NOAATide(NOAA_TIDE_GLOBALS* g, SINT primary, UT_DATE date, UT_TIME time, TIDE* out);
// hours x 20 / step samples, one every step x 180 seconds.
ERRORCODE tc_NOAATides(NOAA_TIDE_GLOBALS* g, SINT primary, UT_DATE date, UT_TIME time, SINT hours, UINT step,
                       TIDE* out);
ERRORCODE tc_NOAADailyTides(NOAA_TIDE_GLOBALS* g, SINT primary, UT_DATE date, DAILY_TIDES* out);
ERRORCODE tc_NOAACurrent(NOAA_CURRENT_GLOBALS* g, SINT primary, UT_DATE date, UT_TIME time, CURRENT* out);
// secondary: non-zero for a secondary station; kindWord: the station's type word (kind bits 0xC).
ERRORCODE tc_NOAACurrents(NOAA_CURRENT_GLOBALS* g, SINT secondary, SINT kindWord, UT_DATE date, UT_TIME time,
                          SINT hours, UINT step, CURRENT* out);
ERRORCODE tc_NOAADailyCurrents(NOAA_CURRENT_GLOBALS* g, SINT secondary, SINT kindWord, UT_DATE date,
                               DAILY_CURRENTS* out);
// The secondary corrections applied to a list computed for the reference station.
ERRORCODE tc_NOAADailySecondaryCurrents(NOAA_CURRENT_GLOBALS* g, UT_DATE date, DAILY_CURRENTS* list);
ERRORCODE tc_NOAADailySimpleCurrents(NOAA_CURRENT_GLOBALS* g, SINT secondary, UT_DATE date, DAILY_CURRENTS* list);
// s rounded to the nearest minute, a remainder of 30 seconds down.
S64 tc_MinuteRounded(S64 s);
// One rotary sample at local seconds t.
ERRORCODE tc_NOAAPrimaryRotaryCurrent(NOAA_CURRENT_GLOBALS* g, const void* unused, SLONG t, CURRENT* out);
