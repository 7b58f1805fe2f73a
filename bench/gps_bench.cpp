// The GPS diagnostic view with twenty satellites, whose labels go through the full placement.
// Reported as a ratio to a memset of the same page measured in the same run; the first draw of
// the process (footprint tables built, keys and fonts cold) is reported on its own.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "runtime/h_database.h"
#include "sensors/t_nmea_diag.h"

namespace {

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

void seedSky() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    for (S32 ch = 1; ch <= NMEA_SAT_CHANNELS; ch++) {
        const SAT_RECORD_FIELDS s = {(U32)ch + 1, (U32)(ch * 4 % 90), (U32)(ch * 37 % 360), (U32)(20 + ch),
                                     ch % 3 != 0};
        H_DATABASE_bUpdateEverythingU32(T_NMEA_fcidSatKey(ch, FALSE), T_NMEA_u32PackSatRecord(s),
                                        P_INTERNAL_GPS, D_SAT_DATA, nullptr, DB_NO_TIMEOUT);
    }
    H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("IGSM"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IHDP"), 0.9f, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
}

void BM_GpsDiagnosticView(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    seedSky();
    std::vector<U32> buffer(800 * 480 / 2);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data());
    WINDOW_SPECIFICATION spec = {};

    // The benchmark body runs more than once; only the first draw of the process is cold.
    static double s_coldNs = 0;
    if (s_coldNs == 0) {
        const Clock::time_point c0 = Clock::now();
        T_NMEA_vDrawDiagnosticView(&bmp, &spec);
        s_coldNs = nsSince(c0);
    }

    constexpr int kReference = 200;
    const Clock::time_point r0 = Clock::now();
    for (int i = 0; i < kReference; i++) {
        memset(buffer.data(), i, buffer.size() * sizeof buffer[0]);
        benchmark::ClobberMemory();
    }
    const double referenceNs = nsSince(r0) / kReference;

    int64_t n = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state) {
        T_NMEA_vDrawDiagnosticView(&bmp, &spec);
        benchmark::ClobberMemory();
        n++;
    }
    state.counters["ratio_to_memset"] = nsSince(t0) / (double)(n ? n : 1) / referenceNs;
    state.counters["first_draw_ratio_to_memset"] = s_coldNs / referenceNs;
}
BENCHMARK(BM_GpsDiagnosticView);

}  // namespace
