// The receiving side of a whole-store transfer: the input is the byte stream as the transport
// delivers it, cut into 1024-byte segments (the last padded with 0x1A); its first byte says
// whether the transport reports the stream complete. Whatever was stored must walk cleanly and
// stream out again.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fixtures/test_runtime.h"
#include "navstore/t_nav_data.h"
#include "navstore/t_nav_nvram.h"
#include "navstore/t_nav_twr.h"
#include "runtime/fs.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/system_state.h"

namespace {

void noFlush() {}
int noSync(int) {
    return 0;
}

struct Unit {
    tessix_test::TempDir root, data;
    Unit() {
        opt_nolog = TRUE;
        setenv("TESSIX_ROOT", root.path().c_str(), 1);
        setenv("TESSIX_CWD", data.path().c_str(), 1);
        tessix_test::vInitRuntime();
        H_DATABASE_vInit();
        FS_vSetFlushFunction(noFlush);
        // Whether a file reaches the storage is no matter of the inputs.
        T_NAV_NVRAM_vSetSyncFunction(noSync);
        H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
        H_DATABASE_bUpdateValueBoolean(FCC("SAIS"), FALSE, P_NORMAL);
        T_NAV_vInitTracksWaypointsRoutes();
    }
};

void vCheckStore() {
    for (U16 r = 0; r < MAX_ROUTES; r++)
        if (T_NAV_pGetRoute(r)->nCount > MAX_ROUTE_POINTS) abort();
    for (U16 t = 0; t < MAX_TRACKS; t++) {
        const TRACK_HEADER* h = T_NAV_pGetTrackHeader(t);
        if (h->u16Count > MAX_TRACK_DELTAS + 1 || h->u16FirstDelta >= MAX_TRACK_DELTAS) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Unit unit;
    if (size == 0) return 0;
    const bool complete = data[0] & 1;
    data++;
    size--;
    static U8 segment[NAV_SEGMENT_SIZE];
    T_NAV_DATA_vSaveBufferInit();
    for (size_t at = 0; at < size; at += NAV_SEGMENT_SIZE) {
        const size_t n = size - at < NAV_SEGMENT_SIZE ? size - at : NAV_SEGMENT_SIZE;
        memcpy(segment, data + at, n);
        memset(segment + n, 0x1A, NAV_SEGMENT_SIZE - n);
        T_NAV_DATA_vSaveBufferSegment((U32)n, segment, nullptr);
    }
    const bool stored = complete && T_NAV_DATA_bSaveBufferComplete();
    T_NAV_DATA_vSaveBufferFree();
    vCheckStore();
    if (stored) {
        T_NAV_DATA_vFillBufferInit();
        U32 segments = 0;
        while (T_NAV_DATA_u32FillBufferSegment(segment, nullptr) != 0)
            if (++segments > 50 * 129 + 200) abort();
    }
    return 0;
}
