#pragma once
// Time values of seconds and nanoseconds: making, comparing, adding and subtracting them, reading
// the system clock and setting it. Everything but the clock setters works only on the records
// it is given and may run in any task.

#include <time.h>

#include "runtime/types.h"

// tv_sec since 1970-01-01 00:00 UTC (or a duration); a normalised value has tv_nsec in
// 0..999,999,999. A negative duration carries its sign in both fields.
typedef struct timespec GTIME;

extern const GTIME gGTIME_tInfinite;  // the largest value
extern const GTIME gGTIME_tZero;

// Both fields truncate toward zero: -1500 ms gives {-1, -500000000}.
BOOLEAN GTIME_bInitTime(GTIME* pTime, int nMilliseconds);
BOOLEAN GTIME_bMakeTime(GTIME* pTime, int nHours, int nMinutes, int nSeconds, int nMilliseconds);
// 00:00:00 of the date (nMonth from 1), taken as UTC when bFromUTC, else as local time. FALSE,
// and pTime untouched, when the calendar conversion fails.
BOOLEAN GTIME_bMakeDate(GTIME* pTime, int nYear, int nMonth, int nDay, BOOLEAN bFromUTC);
// The real-time clock; FALSE when it cannot be read.
BOOLEAN GTIME_bGetTime(GTIME* pTime);
// 1 when A is later, -1 when earlier, 0 when equal.
int GTIME_nCompareTime(const GTIME* pTimeA, const GTIME* pTimeB);
// pTimeSum may be A or B.
BOOLEAN GTIME_bAddTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeSum);
// pTimeDiff must be a record other than A and B.
BOOLEAN GTIME_bSubTime(const GTIME* pTimeA, const GTIME* pTimeB, GTIME* pTimeDiff);
BOOLEAN GTIME_bAbsTime(GTIME* pTime);

// Set the system clock, on the unit only and without a shell; blocks until the command ends.
// FALSE off the unit (nothing is touched), for a time the UTC breakdown cannot give, for a
// server that is not a host name or address, or when the command fails.
BOOLEAN GTIME_bSetTime(const GTIME* pTime);
BOOLEAN GTIME_bSetTimeWithNtpServer(const char* pNtpServer);
// Whether the text can be handed to the time server command: a host name of letters, digits,
// hyphens and dots, or an IPv4 or IPv6 address; 253 characters at most.
BOOLEAN GTIME_bIsServerName(const char* pNtpServer);
