// Runs the sonar simulator for a number of pings and writes the raw sample columns as a grayscale
// picture (one column per ping, the surface at the top), so that the returns can be looked at.
//
//   synthsim_png [-b beam] [-n pings] [-i ms] [-p period] [-s start] [-r folder] [-H rows] out.png
//
// Without -r the scenario generator is run for beam 0 to 3 (default 1), starting at clock count
// -s (default 0), one ping every -i milliseconds of scenario time (default 100: 10 counts) with
// -p microseconds a sample (default 26). With -r the demonstration recording in that folder
// ("WKREV2.SON" and ".IDX") is replayed instead. At most -H samples of each ping are drawn
// (default 2048).

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "../tool_args.h"
#include "graphics/g_png.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar/s_synthsim.h"

namespace {

U32 s_u32Ms = 0;
U32 scenarioMs() {
    return s_u32Ms;
}

int usage() {
    fprintf(stderr,
            "usage: synthsim_png [-b beam] [-n pings] [-i ms] [-p period] [-s start] [-r folder] [-H rows] "
            "out.png\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    U32 beam = 1, pings = 720, interval = 100, period = 26, start = 0, rows = 2048;
    const char* folder = nullptr;
    int opt;
    while ((opt = getopt(argc, argv, "b:n:i:p:s:r:H:")) != -1) {
        bool ok = true;
        switch (opt) {
            case 'b':
                ok = TOOL_bNumber(optarg, 0, 3, &beam);
                break;
            case 'n':
                ok = TOOL_bNumber(optarg, 1, 20000, &pings);
                break;
            case 'i':
                ok = TOOL_bNumber(optarg, 0, 3600000, &interval);
                break;
            case 'p':
                ok = TOOL_bNumber(optarg, 1, 10000, &period);
                break;
            case 's':
                ok = TOOL_bNumber(optarg, 0, SYNTHSIM_LOOP_COUNTS, &start);
                break;
            case 'r':
                folder = optarg;
                break;
            case 'H':
                ok = TOOL_bNumber(optarg, 1, PING_MAX_SAMPLES, &rows);
                break;
            default:
                ok = false;
        }
        if (!ok) return usage();
    }
    if (optind + 1 != argc) return usage();
    const char* out = argv[optind];

    opt_noadc = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    S_SYNTHSIM_vSetMillisecondSource(scenarioMs);
    S_SYNTHSIM_vSetClock(start);
    if (folder) S_SYNTHSIM_vReplayFrom(folder);

    std::vector<U8> raw(PING_MAX_SAMPLES), tvgd(PING_MAX_SAMPLES);
    std::vector<std::vector<U8>> columns;
    U32 height = 0;
    for (U32 k = 0; k < pings; k++) {
        PING_DESCRIPTOR ping{};
        ping.Beam = (BEAM)beam;
        ping.u32SamplePeriodMicroSeconds = period;
        ping.pu8RawSonarData = raw.data();
        ping.pu8TvgdData = tvgd.data();
        if (folder) {
            if (S_SYNTHSIM_fSynthesizeReturn(&ping) == 0) {
                fprintf(stderr, "synthsim_png: no usable recording in %s\n", folder);
                return 2;
            }
        } else {
            fSynthesizeReturn(&ping);
        }
        const U32 n = std::min(ping.u32NumberOfSamples, rows);
        columns.emplace_back(raw.begin(), raw.begin() + n);
        height = std::max(height, n);
        s_u32Ms += interval;
    }
    if (height == 0) height = 1;

    const U32 width = (U32)columns.size();
    std::vector<U16> pixels((size_t)width * height, 0);
    for (U32 x = 0; x < width; x++) {
        for (U32 y = 0; y < columns[x].size(); y++) {
            const U32 g = columns[x][y];
            pixels[(size_t)y * width + x] = (U16)((g >> 3) << 11 | (g >> 2) << 5 | (g >> 3));
        }
    }
    if (!G_PNG_bWriteRGB565(out, pixels.data(), width, height, width)) {
        fprintf(stderr, "synthsim_png: cannot write %s\n", out);
        return 2;
    }
    printf("%s: %u pings, %u samples deep\n", out, width, height);
    return 0;
}
