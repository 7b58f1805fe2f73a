#pragma once
// The tide and current service of the chart kit: the height or current at one time, series at a
// step and the day's events for a tide or current station of the port database, named by its site
// code or its name, whatever its method (harmonic, BA standard or secondary port, BA stream
// table). Every date and time given and returned is local: UTC plus the table's LocalTimeOffset.
// Current directions are corrected by the table's MagneticVariation (0 switches that off).
//
// The station is loaded afresh on every call. Series take the room of the output array: a request
// of fewer than one hour, a step whose low 16 bits are 0, or more values than the array holds is
// refused with TC_BAD_STEP and nothing is written.

#include <cstddef>

#include "vectorkit/tc_ba_streams.h"

constexpr ERRORCODE TC_TOO_EARLY = 0x1001001Eu;    // a date before 1 February 2000
constexpr ERRORCODE TC_NO_METHOD = 0x1001Fu;       // the type word names no method this call supports
constexpr ERRORCODE TC_NO_CURRENT_DATA = 0x10011u;  // daily currents of a site without current data
constexpr UT_TIME_T TC_FIRST_DAY = 949363200;       // 2000-02-01 00:00

ERRORCODE tc_SetLocalTimeOffset(BPTABLE* table, UT_TIMEOFS offset);
ERRORCODE tc_SetMagneticVariation(BPTABLE* table, FLOAT variation);
// The station's meridian, seconds east of UTC (current non-zero: the current data).
ERRORCODE tc_GetTimeMeridian(BPTABLE* table, SINT code, SINT current, SLONG* meridian);

ERRORCODE tc_GetTideByPortCode(BPTABLE* table, SINT code, UT_DATETIME dt, TIDE* out);
ERRORCODE tc_GetCurrentByPortCode(BPTABLE* table, SINT code, UT_DATETIME dt, CURRENT* out);
// hours x 20 / step values, one every step x 180 seconds, into out[0 .. capacity - 1].
ERRORCODE tc_GetTidesByPortCode(BPTABLE* table, SINT code, UT_DATETIME dt, SINT hours, UINT step, TIDE out[],
                                size_t capacity);
ERRORCODE tc_GetCurrentsByPortCode(BPTABLE* table, SINT code, UT_DATETIME dt, SINT hours, UINT step,
                                   CURRENT out[], size_t capacity);
ERRORCODE tc_DailyTidesByPortCode(BPTABLE* table, SINT code, UT_DATE date, DAILY_TIDES* out);
ERRORCODE tc_DailyCurrentsByPortCode(BPTABLE* table, SINT code, UT_DATE date, DAILY_CURRENTS* out);

// The same for the first of up to four stations whose name matches.
ERRORCODE tc_GetTideByPortName(BPTABLE* table, const char* name, UT_DATETIME dt, TIDE* out);
ERRORCODE tc_GetCurrentByPortName(BPTABLE* table, const char* name, UT_DATETIME dt, CURRENT* out);
ERRORCODE tc_GetTidesByPortName(BPTABLE* table, const char* name, UT_DATETIME dt, SINT hours, UINT step,
                                TIDE out[], size_t capacity);
ERRORCODE tc_GetCurrentsByPortName(BPTABLE* table, const char* name, UT_DATETIME dt, SINT hours, UINT step,
                                   CURRENT out[], size_t capacity);
ERRORCODE tc_DailyTidesByPortName(BPTABLE* table, const char* name, UT_DATE date, DAILY_TIDES* out);
ERRORCODE tc_DailyCurrentsByPortName(BPTABLE* table, const char* name, UT_DATE date, DAILY_CURRENTS* out);

// Splits dt (when given) into date and time and checks the date: TC_BAD_TIME when it does not
// convert, TC_TOO_EARLY before 1 February 2000; month and day when both are asked for.
ERRORCODE tc_SplitDateTime(const UT_DATETIME* dt, UT_DATE* date, UT_TIME* time, SINT* month, SINT* day);
// A direction above 0 plus the variation, reduced to 0 .. below 360; 0 (no direction) stays.
FLOAT tc_MagneticVariation(const BPTABLE* table, FLOAT direction);
SINT tc_sign(FLOAT x);
