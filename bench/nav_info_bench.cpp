// A frame of the chart object info window as the view task draws it: the list window with six lines
// and its tide graph (drawn once, copied into every frame; the unchanged window's picture kept from
// its first frame), against a plain copy of the window's area between two bitmaps in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "navscreens/t_nav_info_priv.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"

namespace {

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

void BM_InfoWindowWithGraph(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateEverythingU32(FCC("SITF"), 4, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUDP"), U_METRES, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    std::vector<U32> screen(800 * 480 / 2), other(800 * 480 / 2);
    BITMAP frame, copy;
    G_BUFFERS_pCreateBitmap(800, 480, &frame, screen.data());
    G_BUFFERS_pCreateBitmap(800, 480, &copy, other.data());

    T_NAV_INFO_vSetup(FALSE, TRUE);
    const char* labels[] = {"Latitude: ", "Longitude: ", "TIDE STATION: ", "High Tide: ", "Low Tide: ", "High Tide: "};
    const char* values[] = {"N 45 30.000", "W 084 12.000", "Harbour Point", "03:12 1.52 m", "09:40 0.21 m",
                            "15:31 1.47 m"};
    for (int i = 0; i < 6; i++) T_NAV_INFO_bAddChartInfoLine((char*)labels[i], (char*)values[i], FALSE, 0);
    std::vector<float> heights(97);
    for (size_t i = 0; i < heights.size(); i++) heights[i] = 0.8f + 0.7f * (float)((i % 48) < 24 ? 1 : -1);
    L_MUTEX_LockWait(RES_NAV_INFO);
    s_Info.pGraphBitmap = T_NAV_INFO_pCreateGraphBitmap();
    T_NAV_INFO_vPlotTides(s_Info.pGraphBitmap, 1797206400, 0, heights.data(), (U32)heights.size(), 4.0);
    s_Info.bGraphPresent = TRUE;
    s_Info.bRetrievingData = FALSE;
    L_MUTEX_Unlock(RES_NAV_INFO);
    T_NAV_INFO_vRender(&frame, nullptr);

    // The window's area: 480 wide, 6 lines with the graph (27 x 6 + 55 + 185 high).
    const U32 w = 480, h = 27 * 6 + 55 + 185;
    const POINT at = {(800 - (S32)w) / 2, (480 - (S32)h) / 2};
    constexpr int kReference = 2000;
    const Clock::time_point r0 = Clock::now();
    for (int i = 0; i < kReference; i++) {
        G_BMP_vPlaceLogicalOnLogical(&copy, &at, &frame, &at, w, h);
        benchmark::ClobberMemory();
    }
    const double referenceNs = nsSince(r0) / kReference;
    int64_t n = 0;
    double ns = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        T_NAV_INFO_vRender(&frame, nullptr);
        benchmark::ClobberMemory();
        ns += nsSince(t0);
        n++;
    }
    T_NAV_INFO_vReset(P_NORMAL);
    state.counters["ratio_to_plain_copy"] = ns / (double)(n ? n : 1) / referenceNs;
}
BENCHMARK(BM_InfoWindowWithGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
