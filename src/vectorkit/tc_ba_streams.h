#pragma once
// Tidal streams of BA stream stations: the 13-hour table (six hours before to six after high water
// at the standard port) read at the rates of the date between springs and neaps, hung on the
// standard port's high waters, at one time, as the day's slacks and maxima, and as a series.
//
// While hourly values are built a CURRENT's Type holds its table hour (-6 .. 6) as a signed byte;
// tc_BACurrentType replaces it with its label. Times are UT_TIMEOFS from midnight of the requested
// date (beyond 24 hours for the next day).
//
// Where two high waters lie more than 13 hours apart the table has no hour for the middle of the
// interval: a single time there answers TC_VALUE_MISSING and series items there stay NOCURR.

#include "vectorkit/tc_ba_tides.h"

constexpr ERRORCODE TC_BAD_CYCLE = 0x1001001Fu;  // slack and maximum hours without a proper cycle

ERRORCODE tc_CheckBACurrent(const BA_CURRENT_STATION* stream);
// The direction and rate of hour h (-6 .. 6) at the spring-neap ratio; Type = h.
ERRORCODE tc_BADayCurrent(const BA_CURRENT_STATION* stream, SINT h, SINT phaseType, DOUBLE ratio, CURRENT* out);
// First slack p, first maximum q, second slack r and second maximum s (hours).
ERRORCODE tc_FindBACurrentOffsets(const BA_CURRENT_STATION* stream, SINT phaseType, DOUBLE ratio, SINT* p, SINT* q,
                                  SINT* r, SINT* s);
// Labels an hourly value; at the table's ends against the previous value (which may change too).
ERRORCODE tc_BACurrentType(CURRENT* value, CURRENT* previous, SINT p, SINT q, SINT r, SINT s);

// The table hours i and j that instant T lies between and its offset u (seconds) from the high water
// they count from: T hung on one of the day's high waters a[0 .. n - 1] (n 1 to 3), or on a pair of
// them, or beyond 5 hours outside them on a pair with the previous day's last or the next day's
// first high water, which neighbour(-1 or 1, out) gives. Its failure is returned.
ERRORCODE tc_BAStreamHours(S64 T, const S64* a, SINT n, const std::function<ERRORCODE(SINT, S64*)>& neighbour,
                           S64* i, S64* j, S64* u);
ERRORCODE tc_BACurrent(BA_TIDE_STATION* tide, const BA_CURRENT_STATION* stream, UT_DATE date, UT_TIME time,
                       CURRENT* out);
ERRORCODE tc_BADailyCurrents(BA_TIDE_STATION* tide, const BA_CURRENT_STATION* stream, UT_DATE date,
                             DAILY_CURRENTS* out);
// hours x 20 / step values, one every step x 180 seconds; a step above 20 (or 0) answers TC_BAD_STEP.
ERRORCODE tc_BACurrents(BA_TIDE_STATION* tide, const BA_CURRENT_STATION* stream, UT_DATE date, UT_TIME time,
                        SINT hours, UINT step, CURRENT* out);
