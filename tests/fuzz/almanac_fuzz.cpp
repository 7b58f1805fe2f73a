// Any position, date, time zone and time values through the almanac's wrappers and the time
// value operations: nothing may overflow or convert out of range (UBSan), whatever the doubles
// hold (NaN, infinities, huge values) and whatever the dates are.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "navscreens/castro.h"
#include "navscreens/gtime.h"
#include "runtime/l_log.h"

namespace {

// Reads the next value from the input, zeros once it runs out.
struct Reader {
    const uint8_t* data;
    size_t size;
    template <typename T>
    T next() {
        T v;
        memset(&v, 0, sizeof v);
        const size_t n = size < sizeof v ? size : sizeof v;
        memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    opt_nolog = TRUE;
    Reader r{data, size};
    const double lat = r.next<double>(), lon = r.next<double>(), zone = r.next<double>();
    const U32 year = r.next<U32>(), month = r.next<U32>(), day = r.next<U32>();
    U32 out[8];
    ASTRO_bGetSunriseSunsetTimes(lat, lon, year, month, day, zone, &out[0], &out[1], &out[2], &out[3],
                                 &out[4], &out[5]);
    ASTRO_bGetMoonPhaseDates(lon, lat, day, month, year, zone, &out[0], &out[1], &out[2], &out[3], &out[4],
                             &out[5], &out[6], &out[7]);
    ASTRO_bGetNextMoonPhase(lat, lon, year, month, day, zone, &out[0], &out[1], &out[2]);
    ASTRO_bGetDateTomorrow(&out[0], &out[1], &out[2]);
    double d, rise, set, am, pm;
    CAstroInfo a(lat, lon);
    a.bCalculateAlmanac(year, month, day, zone);
    a.bCalculateAlmanc(true, d, rise, set, am, pm);
    CAstroInfo::bConvertHoursAndMinutesFromDouble(zone, year, month, day, out[0], out[1], out[2]);

    GTIME t1, t2, t3;
    GTIME_bInitTime(&t1, r.next<int32_t>());
    GTIME_bMakeTime(&t2, r.next<int32_t>(), r.next<int32_t>(), r.next<int32_t>(), r.next<int32_t>());
    GTIME_bMakeDate(&t3, r.next<int32_t>(), r.next<int32_t>(), r.next<int32_t>(), r.next<uint8_t>() & 1);
    t1.tv_sec = (time_t)r.next<int64_t>();
    t1.tv_nsec = (long)r.next<int64_t>();
    GTIME_nCompareTime(&t1, &t2);
    GTIME_bAddTime(&t1, &t2, &t3);
    GTIME_bSubTime(&t1, &t2, &t3);
    GTIME_bAbsTime(&t3);
    GTIME_bSetTime(&t3);
    const std::string server(reinterpret_cast<const char*>(r.data), r.size);
    GTIME_bIsServerName(server.c_str());
    GTIME_bSetTimeWithNtpServer(server.c_str());
    return 0;
}
