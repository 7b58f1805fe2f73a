// A frame of the chart object info window as the view task draws it, with its tide graph (drawn
// once, copied into every frame; the unchanged window's picture kept from its first frame): the
// list window of a vector chart with six lines (/0) and the object window of an engine chart with
// the boat and a station (/1). Each against a plain copy of the window's area between two bitmaps
// in the same run; and a frame drawn afresh after every change of the window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "chartsource/u_chart_generic.h"
#include "graphics/g_bmp.h"
#include "graphics/g_buffers.h"
#include "graphics/g_pixel.h"
#include "graphics/g_truetype.h"
#include "nav/t_nav_icons.h"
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

void vListWindow() {
    U_CHART_GENERIC_vSetChartSourceZadavezor();
    T_NAV_INFO_vSetup(FALSE, TRUE);
    const char* labels[] = {
        "Latitude: ", "Longitude: ", "TIDE STATION: ", "High Tide: ", "Low Tide: ", "High Tide: "};
    const char* values[] = {"N 45 30.000",  "W 084 12.000", "Harbour Point",
                            "03:12 1.52 m", "09:40 0.21 m", "15:31 1.47 m"};
    for (int i = 0; i < 6; i++) T_NAV_INFO_bAddChartInfoLine((char*)labels[i], (char*)values[i], FALSE, 0);
}

void vObjectWindow() {
    U_CHART_GENERIC_vSetChartSourceMode(CSM_VOSSARTBASEMAP);
    T_NAV_INFO_vSetup(FALSE, TRUE);
    const POSITION boat = {45.5, -84.2}, station = {45.51, -84.19};
    T_NAV_INFO_vInsertVossartPosition(&boat_icon_0_medium, &boat);
    T_NAV_INFO_vInsertVossartPosition(&boat_icon_0_medium, &station);
    for (const char* t : {"Tide station", "Harbour Point", "High water 03:12 1.52 m"})
        T_NAV_INFO_vInsertVossartData(t, (U32)strlen(t));
}

void BM_InfoWindowWithGraph(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    const bool objects = state.range(0) != 0;
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateEverythingU32(FCC("SITF"), 4, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUDP"), U_METRES, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    std::vector<U32> screen(800 * 480 / 2), other(800 * 480 / 2);
    BITMAP frame, copy;
    G_BUFFERS_pCreateBitmap(800, 480, &frame, screen.data());
    G_BUFFERS_pCreateBitmap(800, 480, &copy, other.data());

    // The list window is a vector chart's; on an engine chart the object window opens instead.
    const U_CHART_GENERIC_CHART_SOURCE_MODE mode = U_CHART_GENERIC_eGetChartSourceMode();
    if (objects)
        vObjectWindow();
    else
        vListWindow();
    std::vector<float> heights(objects ? 240 : 97);
    for (size_t i = 0; i < heights.size(); i++)
        heights[i] = 0.8f + 0.7f * (float)((i % (heights.size() / 2)) < heights.size() / 4 ? 1 : -1);
    L_MUTEX_LockWait(RES_NAV_INFO);
    BITMAP* graph = T_NAV_INFO_pCreateGraphBitmap();
    T_NAV_INFO_vPlotTides(graph, 1797206400, 0, heights.data(), (U32)heights.size(), objects ? 1.6 : 4.0);
    if (objects) {
        s_VossartInfo.pGraphBitmap = graph;
        s_VossartInfo.bGraphPresent = TRUE;
        s_VossartInfo.bRetrievingData = FALSE;
    } else {
        s_Info.pGraphBitmap = graph;
        s_Info.bGraphPresent = TRUE;
        s_Info.bRetrievingData = FALSE;
    }
    const bool open =
        objects ? s_VossartInfo.bActive && !s_Info.bActive : s_Info.bActive && !s_VossartInfo.bActive;
    T_NAV_INFO_vUnlock();
    if (!open) {
        T_NAV_INFO_vReset(P_NORMAL);
        U_CHART_GENERIC_vSetChartSourceMode(mode);
        state.SkipWithError("the window did not open");
        return;
    }

    // The window's area: where the first frame changed a plain background.
    const COLOR background = 0x0841;
    G_BMP_vSet(&frame, background);
    T_NAV_INFO_vRender(&frame, nullptr);
    S32 left = 800, right = -1, bottom = 480, top = -1;
    for (S32 y = 0; y < 480; y++)
        for (S32 x = 0; x < 800; x++)
            if (*G_PIXEL_pu16Logical(&frame, x, y) != background) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
    if (right < left) {
        T_NAV_INFO_vReset(P_NORMAL);
        U_CHART_GENERIC_vSetChartSourceMode(mode);
        state.SkipWithError("nothing drawn");
        return;
    }
    const U32 w = (U32)(right - left + 1), h = (U32)(top - bottom + 1);
    const POINT at = {left, bottom};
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
    // After a change (any release of the window's mutex) the frame is drawn afresh.
    constexpr int kFresh = 200;
    double freshNs = 0;
    for (int i = 0; i < kFresh; i++) {
        L_MUTEX_LockWait(RES_NAV_INFO);
        T_NAV_INFO_vUnlock();
        const Clock::time_point t0 = Clock::now();
        T_NAV_INFO_vRender(&frame, nullptr);
        benchmark::ClobberMemory();
        freshNs += nsSince(t0);
    }
    T_NAV_INFO_vReset(P_NORMAL);
    U_CHART_GENERIC_vSetChartSourceMode(mode);
    state.counters["ratio_to_plain_copy"] = ns / (double)(n ? n : 1) / referenceNs;
    state.counters["fresh_vs_plain_copy"] = freshNs / kFresh / referenceNs;
    state.counters["area_pixels"] = (double)w * h;
}
BENCHMARK(BM_InfoWindowWithGraph)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
