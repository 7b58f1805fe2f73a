// Column intake: the process task hands the history one accumulated 2D ping of 4,000 samples,
// which is stored, scaled into the full-screen sonar window's ring and traced with the bottom, as
// the unit does for every ping. Against a memcpy of the ping's samples and of one 480-pixel
// column (counter vs_copy_column), warm and with the caches flushed before each column.

#include <benchmark/benchmark.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "graphics/g_bmp.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_store.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sonar/t_n_process.h"
#include "sonar/t_n_process_internal.h"
#include "view/t_view.h"

namespace {

constexpr U32 kSamples = 4000;
constexpr BEAM kBeam = 1;

void setU32(const char (&key)[5], U32 v) {
    H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL);
}

void setUp() {
    static const bool done = [] {
        H_DATABASE_vInit();
        U_CONVERT_vInitialiseConversionUtility();
        T_N_HISTORY_vResetState();
        setU32("CCST", STATE_NORMAL_RUN);
        g_u32SpeedOfSoundInWater = 1463;
        vInitializeAccumulators();
        T_N_HISTORY_vCreateHistoryBitmaps();
        T_N_HISTORY_vInitColumnStores();
        g_sHistory.bDrawDepthLine = TRUE;
        g_sHistory.beamSelect = kBeam;
        g_sHistory.sBeamInfo[kBeam].bPinging = TRUE;
        setU32("CVEW", (U32)SONAR_VIEW_PRIORITY);
        setU32("CVAS", (U32)SPLIT_FULL_WINDOW);
        g_sHistory.CurrentView = SONAR_VIEW_PRIORITY;
        g_sHistory.CurrentSplit = SPLIT_FULL_WINDOW;
        vSetupSonarWindows();
        SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
        w.bManualDepthRange = TRUE;
        w.u32UpperSample = 0;
        w.u32LowerSample = kSamples;
        return true;
    }();
    (void)done;
}

// A ping as the process task leaves it in the beam's accumulator: water, a fish, the bottom.
void ping(U32 n) {
    RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(kBeam);
    const U8 u = a->u8Use;
    U8* d = a->pu8Data[u];
    for (U32 i = 0; i < kSamples; i++) d[i] = (U8)(i < 3000 ? 16 + (i * 7 + n) % 24 : 200 - (i - 3000) / 8);
    std::fill(d + 1200, d + 1210, (U8)180);
    a->u32NumberOfSamples[u] = kSamples;
    a->fDepthMetres = 30.0f;
}

void flushCaches() {
    static std::vector<char> big(64u << 20);
    for (size_t i = 0; i < big.size(); i += 64) big[i]++;
    benchmark::ClobberMemory();
}

void BM_HistoryColumnIntake(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    setUp();
    const bool cold = state.range(0) != 0;
    std::vector<U8> samples(kSamples, 7), store(kSamples);
    std::vector<U16> column(480, 9), ring(800 * 480);
    double reference = 1e300;
    for (int round = 0; round < 6; round++) {
        if (cold) flushCaches();
        const auto t0 = Clock::now();
        memcpy(store.data(), samples.data(), kSamples);
        for (U32 r = 0; r < 480; r++) ring[r * 800 + (U32)round] = column[r];
        benchmark::ClobberMemory();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (round > 0 && s < reference) reference = s;
    }
    double total = 0;
    U32 n = 0;
    for (auto _ : state) {
        ping(n++);
        if (cold) flushCaches();
        const auto t0 = Clock::now();
        T_N_HISTORY_vAddColumns(1, kBeam, 1);
        benchmark::ClobberMemory();
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(s);
        total += s;
    }
    state.counters["vs_copy_column"] = total / (double)state.iterations() / reference;
}
BENCHMARK(BM_HistoryColumnIntake)->ArgName("cold")->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);
// Flushing takes milliseconds a column: a fixed count keeps the run short.
BENCHMARK(BM_HistoryColumnIntake)
    ->ArgName("cold")
    ->Arg(1)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
