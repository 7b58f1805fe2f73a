// Satellite blocks of GSV sentences as they arrive from a receiver, and the sky chart drawn from
// what they leave in the satellite keys. Input:
//   byte 0: bit 0 GLONASS, bits 1-7 the first channel (modulo 23, so channels outside 1..20 too);
//   bytes 1-24: the port's satellites-in-use list (all its NMEA_SATS_IN_USE entries);
//   the rest: the text of the blocks.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/lsvc.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_diag.h"

namespace {

bool init() {
    opt_nolog = TRUE;
    LSVC_vInitObjects();
    H_DATABASE_vInit();
    G_TRUETYPE_bInit();
    return true;
}

BITMAP* page() {
    static std::vector<U32> buffer(800 * 480 / 2 + 1);
    static BITMAP bitmap;
    static bool made = false;
    if (!made) G_BUFFERS_pCreateBitmap(800, 480, &bitmap, buffer.data());
    made = true;
    return &bitmap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = init();
    (void)ready;
    constexpr size_t kList = NMEA_SATS_IN_USE;
    if (size < 1 + kList) return 0;
    const BOOLEAN glonass = data[0] & 1;
    const S32 first = (data[0] >> 1) % 23;
    S32 inUse[kList];
    for (size_t i = 0; i < kList; i++) inUse[i] = data[1 + i];
    S32* pInUse = inUse;
    std::vector<char> text(data + 1 + kList, data + size);
    text.push_back(0);
    char* p = text.data();
    const U32 priority = P_INTERNAL_GPS;
    for (S32 k = 0; k < 4 && p; k++) {
        T_NMEA_vParseSatelliteDetails(&p, first + k, &priority, &pInUse, glonass);
        if (p && (p < text.data() || p >= text.data() + text.size())) abort();
    }
    for (S32 ch = 1; ch <= NMEA_SAT_CHANNELS; ch++) {
        U32 record;
        if (!H_DATABASE_bFetchU32(T_NMEA_fcidSatKey(ch, glonass), &record) || record == 0) continue;
        // Whatever is stored is a record the view can draw.
        if (T_NMEA_u32PackSatRecord(T_NMEA_sUnpackSatRecord(record)) != record) abort();
    }
    WINDOW_SPECIFICATION spec = {};
    T_NMEA_vDrawDiagnosticView(page(), &spec);
    return 0;
}
