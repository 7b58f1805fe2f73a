// Runs the sonar processing chain offline and writes the scrolling sonar picture as PNG, so that
// the chain can be looked at without the sonar tasks and views.
//
//   sonar_chain [-n pings] [-b beam] [-r folder] out.png
//
// -n pings to run (default 800, one column each, newest at the right); -b beam 0 to 3 (default
// 1, the 2D 200 kHz beam); -r replays the demonstration recording in that folder ("WKREV2.SON"
// and ".IDX") instead of the simulated scenario.

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "../tool_args.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "sonar_chain_lib.h"

namespace {

int usage() {
    fprintf(stderr, "usage: sonar_chain [-n pings] [-b beam] [-r folder] out.png\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    U32 pings = 800, beam = 1;
    const char* folder = nullptr;
    int opt;
    while ((opt = getopt(argc, argv, "n:b:r:")) != -1) {
        bool ok = true;
        switch (opt) {
            case 'n':
                ok = TOOL_bNumber(optarg, 1, 1000000, &pings);
                break;
            case 'b':
                ok = TOOL_bNumber(optarg, 0, 3, &beam);
                break;
            case 'r':
                folder = optarg;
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

    const SONAR_CHAIN_OPTIONS o = {pings, (BEAM)beam, folder};
    SONAR_CHAIN_RESULT r;
    if (!SONAR_CHAIN_bRun(&o, out, &r)) return 2;
    printf("%s: %u pings, %u samples deep, bottom found in %u, %u fish\n", out, r.u32Pings, r.u32SamplesShown,
           r.u32Bottoms, r.u32Fish);
    return 0;
}
