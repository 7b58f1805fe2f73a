// The simulated GPS receiver's harbour file from a unit's file tree: any bytes loaded, then the
// depth looked up over and beyond the grid and the route followed, as the receiver and the
// simulated sonar do.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "platform/dd_gps_sim.h"
#include "runtime/l_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        opt_nolog = TRUE;
        char name[] = "/tmp/gps-sim-harbour-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    DD_GPS_SIM_vForgetHarbour();
    DD_GPS_SIM_bLoadHarbour(path.c_str());
    float metres;
    for (double lat = 59.9; lat < 60.3; lat += 0.037)
        for (double lon = 24.3; lon < 25.3; lon += 0.041) DD_GPS_SIM_bDepthAt(lat, lon, &metres);
    DD_GPS_SIM_FIX fix;
    char sentences[2048];
    for (U64 ms = 0; ms < 7200000; ms += 600000) {
        DD_GPS_SIM_vFixAt(ms, &fix);
        DD_GPS_SIM_bDepthAt(fix.dLatitude, fix.dLongitude, &metres);
    }
    DD_GPS_SIM_u32Sentences(123456, 1782036000, sentences, sizeof sentences);
    return 0;
}
