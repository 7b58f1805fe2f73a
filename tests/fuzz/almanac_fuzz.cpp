// Any position, date, time zone and time values through the almanac's wrappers and the time
// value operations: nothing may overflow or convert out of range (UBSan), whatever the doubles
// hold (NaN, infinities, huge values) and whatever the dates are.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "fuzz_input.h"
#include "navscreens/castro.h"
#include "navscreens/gtime.h"
#include "runtime/l_log.h"

// Cuts the input into typed values and passes them to the almanac and then to the time functions.
// No result is looked at, so an input fails only by a crash or a sanitizer report. Whatever data
// and size still hold after the last value becomes the server name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    opt_nolog = TRUE;
    const double lat = take<double>(data, size), lon = take<double>(data, size),
                 zone = take<double>(data, size);
    const U32 year = take<U32>(data, size), month = take<U32>(data, size), day = take<U32>(data, size);
    // Shared by the calls below, which overwrite each other's results; the moon phase dates need
    // all eight.
    U32 out[8];
    ASTRO_bGetSunriseSunsetTimes(lat, lon, year, month, day, zone, &out[0], &out[1], &out[2], &out[3],
                                 &out[4], &out[5]);
    // Takes longitude before latitude and day before month and year, unlike the calls around it.
    ASTRO_bGetMoonPhaseDates(lon, lat, day, month, year, zone, &out[0], &out[1], &out[2], &out[3], &out[4],
                             &out[5], &out[6], &out[7]);
    ASTRO_bGetNextMoonPhase(lat, lon, year, month, day, zone, &out[0], &out[1], &out[2]);
    ASTRO_bGetDateTomorrow(&out[0], &out[1], &out[2]);
    double d, rise, set, am, pm;
    CAstroInfo a(lat, lon);
    a.bCalculateAlmanac(year, month, day, zone);
    a.bCalculateAlmanc(true, d, rise, set, am, pm);
    // The zone doubles as the hours to convert, so NaN and huge values get here too.
    CAstroInfo::bConvertHoursAndMinutesFromDouble(zone, year, month, day, out[0], out[1], out[2]);

    GTIME t1, t2, t3;
    GTIME_bInitTime(&t1, take<int32_t>(data, size));
    GTIME_bMakeTime(&t2, take<int32_t>(data, size), take<int32_t>(data, size), take<int32_t>(data, size),
                    take<int32_t>(data, size));
    GTIME_bMakeDate(&t3, take<int32_t>(data, size), take<int32_t>(data, size), take<int32_t>(data, size),
                    take<uint8_t>(data, size) & 1);
    // Set directly, so the nanoseconds may be negative or exceed a second.
    t1.tv_sec = (time_t)take<int64_t>(data, size);
    t1.tv_nsec = (long)take<int64_t>(data, size);
    GTIME_nCompareTime(&t1, &t2);
    GTIME_bAddTime(&t1, &t2, &t3);
    GTIME_bSubTime(&t1, &t2, &t3);
    GTIME_bAbsTime(&t3);
    GTIME_bSetTime(&t3);
    // The copy adds the terminating zero that the raw input lacks.
    const std::string server(reinterpret_cast<const char*>(data), size);
    GTIME_bIsServerName(server.c_str());
    GTIME_bSetTimeWithNtpServer(server.c_str());
    return 0;
}
