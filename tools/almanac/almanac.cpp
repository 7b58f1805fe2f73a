// Prints the almanac report of a position and a UTC date: almanac LAT LON YYYY-MM-DD [DAYS]
// (degrees, north and east positive); with DAYS, the reports of that many days from the date.
// Times are UTC.

#include <stdio.h>

#include "../tool_args.h"
#include "app/app_main.h"
#include "navscreens/castroinfo.h"

int main(int argc, char** argv) {
    // The upper folders' hooks, as the unit's Main sets them.
    MAIN_vRegisterHooks();
    double lat = 0, lon = 0;
    U32 year = 0, month = 0, day = 0;
    char dash1 = 0, dash2 = 0, rest = 0;
    U32 days = 1;
    if ((argc != 4 && (argc != 5 || !TOOL_bNumber(argv[4], 1, 36600, &days))) || !TOOL_bReal(argv[1], &lat) ||
        !TOOL_bReal(argv[2], &lon) || lat < -90 || lat > 90 || lon < -180 || lon > 180 ||
        sscanf(argv[3], "%4u%c%2u%c%2u%c", &year, &dash1, &month, &dash2, &day, &rest) != 5 || dash1 != '-' ||
        dash2 != '-' || month < 1 || month > 12 || day < 1 || day > 31) {
        fprintf(stderr, "usage: almanac LAT LON YYYY-MM-DD [DAYS] (degrees, north and east positive)\n");
        return 2;
    }
    CAstroInfo almanac(lat, lon);
    for (U32 i = 0; i < days; i++) {
        almanac.bCalculateAlmanac(year, month, day, 0.0);
        almanac.vPrint();
        year = almanac.m_u32YearTomorrow;
        month = almanac.m_u32MonthTomorrow;
        day = almanac.m_u32DayTomorrow;
    }
    return 0;
}
