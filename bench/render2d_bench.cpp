// One frame of the full-screen 2D sonar view as the view task draws it: the renderer (history
// copy, depth lines, depth scale, full colour real-time strip) and the data-box layer with its
// five boxes. Reported against a memcpy of the frame's 800 x 480 pixels in the same run; "cold"
// flushes the data caches and the glyph caches before both.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <random>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "history/t_n_history.h"
#include "history/t_n_history_render2d.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_windows.h"
#include "menu/t_info_layers.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr size_t kFlushBytes = 32u << 20;

void setU32(FOURCHARID k, U32 v, DATA_TYPE t = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
void setFloat(FOURCHARID k, float v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}

void seed() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    setU32(FCC("SDBO"), DATA_BOXES_ON);
    setU32(FCC("CVEW"), (U32)SONAR_VIEW_PRIORITY);
    setU32(FCC("SUDP"), U_FEET);
    setU32(FCC("SUSP"), U_KNOTS);
    setU32(FCC("SUTE"), U_FAHRENHEIT);
    setU32(FCC("SICS"), 0);
    setU32(FCC("SSRW"), 66);
    setFloat(FCC("SSRT"), 1.0f, D_UNKNOWN);
    setFloat(FCC("IDEP"), 12.34f, D_DEPTH);
    setFloat(FCC("ISPD"), 4.2f, D_SPEED);
    setFloat(FCC("ITMP"), 18.5f, D_TEMPERATURE);
    setFloat(FCC("IHDG"), 47.0f, D_HEADING);
    setFloat(FCC("IBAT"), 87.0f, D_PERCENT);
    const FOURCHARID live[5] = {FCC("IDEP"), FCC("ISPD"), FCC("ITMP"), FCC("IHDG"), FCC("IBAT")};
    const FOURCHARID entries[5] = {FCC("BDEP"), FCC("BSPD"), FCC("BTMP"), FCC("BHDG"), FCC("BBAT")};
    for (int i = 0; i < 5; i++) {
        setU32(entries[i], live[i], D_FCID);
        setU32(T_INFO_aSonarSet[i], entries[i], D_FCID);
    }

    T_N_HISTORY_vResetState();
    T_N_HISTORY_vCreateHistoryBitmaps();
    HISTORY_STATE& h = g_sHistory;
    h.beamSelect = 1;
    h.CurrentView = SONAR_VIEW_PRIORITY;
    h.eDataBoxOption = DATA_BOXES_ON;
    vSetupSonarWindows();
    SONAR_VIEW_INFO& v = h.SonarViewInfo;
    v.RTSBeam = 1;
    v.u32RTSWidth = 66;
    v.u32DepthLines = 4;
    v.unitsDepth = U_FEET;
    SONAR_WINDOW& w = v.Window[0];
    w.u32UpperDigits = 0;
    w.u32LowerDigits = 60;
    w.u32UpperSample = 0;
    w.u32LowerSample = 1900;
    w.bTriggerTotalScreenUpdate = FALSE;
    std::mt19937 rng(7);
    BITMAP* ring = w.ScreenHistory.pBmp;
    U16* p = (U16*)ring->pBuffer;
    for (size_t i = 0; i < (size_t)ring->pixels_wide * ring->pixels_high; i++) p[i] = (U16)rng();
    for (U32 k = 0; k < 256; k++) h.StandardBeamGrayScaleTable.acColor[k] = (COLOR)(k * 257);
}

void flushCaches(std::vector<U8>& junk) {
    for (size_t i = 0; i < junk.size(); i += 64) junk[i]++;
    G_TRUETYPE_vFlushCaches();
    benchmark::ClobberMemory();
}

void frameRounds(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    seed();
    const bool cold = state.range(0) != 0;
    std::vector<U8> junk(cold ? kFlushBytes : 0, 1);
    std::vector<U32> buffer(800 * 480 / 2 + 1);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data());
    std::vector<U16> src((size_t)800 * 480, 3), dst((size_t)800 * 480, 4);
    WINDOW_SPECIFICATION spec = {};
    spec.currentLayer = SONAR_VIEW_PRIORITY;
    spec.activeWindow = SPLIT_FULL_WINDOW;
    spec.drawWindowType = SPLIT_FULL_WINDOW;
    spec.drawWindow = {0, 479, 799, 0};
    WINDOW_SPECIFICATION info = spec;
    info.u32User = 0x33;
    auto frame = [&] {
        T_N_HISTORY_vDrawFullScreenSonar(&bmp, &spec);
        T_INFO_vDrawInfoLayer_Instrumentation_SonarView(&bmp, &info);
        benchmark::ClobberMemory();
    };
    frame();

    double frameSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        if (cold) flushCaches(junk);
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        if (cold) flushCaches(junk);
        const auto t2 = Clock::now();
        memcpy(dst.data(), src.data(), dst.size() * sizeof dst[0]);
        benchmark::ClobberMemory();
        const auto t3 = Clock::now();
        const double each = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += each;
        copySeconds += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(each);
    }
    state.counters["vs_memcpy_frame"] = copySeconds > 0 ? frameSeconds / copySeconds : 0;
}

void BM_Sonar2DFrameWithDataBoxes(benchmark::State& state) {
    frameRounds(state);
}
BENCHMARK(BM_Sonar2DFrameWithDataBoxes)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cold")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
