#pragma once
// The almanac as the rest of the system uses it: one shared instance, created by the first call
// and replaced by ASTRO_bGetSunriseSunsetTimes when the position changes. Callers ask for the
// sunrise first; the others read what that call left. All run in the view task's drawing.

#include "navscreens/castroinfo.h"

// Today's sunrise and sunset and tomorrow's sunrise, hours and minutes in dTimeZone. TRUE.
BOOLEAN ASTRO_bGetSunriseSunsetTimes(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                     double dTimeZone, U32* u32RiseHr, U32* u32RiseMin, U32* u32SetHr,
                                     U32* u32SetMin, U32* u32NextRiseHr, U32* u32NextRiseMin);
// Month and day of the next new moon, full moon, first quarter and last quarter in dTimeZone
// (each the date of the first such instant from the date's 00:00 there on). Computes only when no
// instance exists; otherwise the instance's last results. TRUE.
BOOLEAN ASTRO_bGetMoonPhaseDates(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                 double dTimeZone, U32* u32NewMonth, U32* u32NewDay, U32* u32FullMonth,
                                 U32* u32FullDay, U32* u32FirstMonth, U32* u32FirstDay, U32* u32ThirdMonth,
                                 U32* u32ThirdDay);
// The principal phase after the current step (1 new, 3 first quarter, 5 full, 7 last quarter)
// with its month and day, from the instance as ASTRO_bGetMoonPhaseDates takes it. TRUE.
BOOLEAN ASTRO_bGetNextMoonPhase(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                double dTimeZone, U32* u32MoonPhase, U32* u32NextMonth, U32* u32NextDay);
// The day after the instance's date; FALSE before any instance exists.
BOOLEAN ASTRO_bGetDateTomorrow(U32* u32Day, U32* u32Month, U32* u32Year);
// The shared instance, null before the first call (for the report and tests).
const CAstroInfo* ASTRO_pGetAstroInfo(void);
