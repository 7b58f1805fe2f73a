// The current-track log as the navigation task replays it at start-up: the input is one log file
// (base point and records); the rebuilt ring must stay within its bounds and scan to its end.

#include <stdint.h>
#include <stdlib.h>

#include <memory>

#include "base/u_nav.h"
#include "navstore/t_nav_nvram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<TRACK> track(new TRACK());
    U_NAV_vClearTrack(&track->sHeader);
    BOOLEAN reject = FALSE;
    const U32 used = T_NAV_NVRAM_u32ReplayCurrentTrack(track.get(), data, (U32)size, &reject);
    if (used > size || (reject && used != 0)) abort();
    if (!reject && size > 0 && (used < 10 || (used - 10) % 6 != 0)) abort();
    const TRACK_HEADER& h = track->sHeader;
    if (h.u16Count > MAX_TRACK_DELTAS + 1 || h.u16FirstDelta >= MAX_TRACK_DELTAS) abort();
    U16 it = 0, depth = 0;
    POINT pt = {0, 0};
    U32 points = 0;
    while (U_NAV_eScanTrack(track.get(), &it, &pt, &depth) != TRACKPOINT_INVALID) {
        if (++points > MAX_TRACK_DELTAS + 1) abort();
    }
    if (points > 0 && (pt.x != h.ptLast.x || pt.y != h.ptLast.y)) abort();
    return 0;
}
