#pragma once
// Stand-ins until the navigation data screens are built: the waypoint manager's visibility, the
// time box of the big-digit panel, the AM/PM suffix and the sun and moon almanac the ice-fishing
// overlay reads. The almanac computes from low-precision formulas (sun to about a minute, moon
// phases to a few minutes) and keeps the last date asked for, as the overlay relies on.

#include <time.h>

#include "graphics/g_types.h"
#include "runtime/types.h"

// True while the waypoint manager window is shown (never, until it exists).
BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void);

// The time of "IDTM" in large digits with its title, in the box at the point.
void IBRF_vRenderTimeOnlyZavnInfoBox(BITMAP* pBitmap, POINT* pPoint, U32 u32Lang, U32 u32Width,
                                     U32 u32Height);
// "AM" or "PM" for the broken-down time into pcSuffix (20 bytes; the language's texts in wide
// form in the Unicode languages); empty in the 24-hour format ("SITF" = 4) or without "SITF".
void IBRF_vAddAmPm(char* pcSuffix, const struct tm* pTime);

// Today's sunrise and sunset and tomorrow's sunrise (hours and minutes, in dTimeZone hours from
// UTC) at the position (degrees, north and east positive). FALSE when the sun does not rise or
// set that day (polar day or night); the outputs are then untouched.
BOOLEAN ASTRO_bGetSunriseSunsetTimes(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                     double dTimeZone, U32* u32RiseHr, U32* u32RiseMin, U32* u32SetHr,
                                     U32* u32SetMin, U32* u32NextRiseHr, U32* u32NextRiseMin);
// The principal phase that follows the moon's current step at the start of the last date given
// to ASTRO_bGetSunriseSunsetTimes (this date when none was): 1 new, 3 first quarter, 5 full,
// 7 last quarter, with that phase's month and day (UTC). Always TRUE.
BOOLEAN ASTRO_bGetNextMoonPhase(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                double dTimeZone, U32* u32MoonPhase, U32* u32NextMonth, U32* u32NextDay);
// The day after the last almanac date; FALSE before any almanac was computed.
BOOLEAN ASTRO_bGetDateTomorrow(U32* u32Day, U32* u32Month, U32* u32Year);
