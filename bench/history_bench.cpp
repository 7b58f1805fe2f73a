// The total rebuild of an 800-column sonar window from the column store: 800 stored columns of
// 2,000 samples resampled into 480 rows, coloured and written into the ring (the imaging tables
// it refreshes on every call included). Timed against a memcpy of the same 800 x 480 pixels in
// the same run, with warm caches and with the caches flushed before both.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <random>
#include <vector>

#include "frame_timing.h"
#include "graphics/g_bmp.h"
#include "history/t_n_history_draw.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

constexpr U32 kSamples = 2000;
constexpr U32 kColumns = 800;
constexpr U32 kRows = 480;

struct Rebuild {
    std::vector<U8> data = std::vector<U8>((size_t)TSU_STORE_COLUMNS * kSamples);

    Rebuild() {
        static bool s_bDatabase = false;
        if (!s_bDatabase) {
            H_DATABASE_vInit();
            U_CONVERT_vInitialiseConversionUtility();
            s_bDatabase = true;
        }
        T_N_HISTORY_vResetState();
        T_N_HISTORY_vCreateHistoryBitmaps();
        g_sHistory.beamSelect = 1;
        g_sHistory.CurrentView = SONAR_VIEW_PRIORITY;
        vSetupSonarWindows();
        std::mt19937 rng(7);
        FULL_SCREEN_TSU& s = g_sHistory.TSUStore[1];
        for (U32 k = 0; k < TSU_STORE_COLUMNS; k++) {
            TSU_STORE_COLUMN& c = s.aTsuStore[k];
            c.au8Data = &data[(size_t)k * kSamples];
            for (U32 i = 0; i < kSamples; i++) c.au8Data[i] = (U8)(i > 1500 ? 240 : rng() % 60);
            c.u32SamplesInStore = kSamples;
            c.u8SampleFactor = 1;
            c.fDepthMetres = 1500 * 26 * 1463 * 5e-7f;
        }
        s.u32NextFreeColumn = 5;
        SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
        w.u32UpperSample = 0;
        w.u32LowerSample = 1900;
        w.fUpperDisplayedMetres = 0;
        w.fLowerDisplayedMetres = 1900 * 26 * 1463 * 5e-7f;
        for (U32 v = 0; v < 256; v++) g_sHistory.StandardBeamGrayScaleTable.acColor[v] = (COLOR)(v * 257);
    }

    void run() {
        SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
        vTotalScreenUpdate(&w, kRows, kColumns, POST_PROCESS_BOTTOM_BLACK, FALSE);
        benchmark::DoNotOptimize(w.ScreenHistory.pBmp->pBuffer);
    }
};

void rebuildRounds(benchmark::State& state, bool cold) {
    Rebuild rebuild;
    state.counters["vs_memcpy_800x480"] =
        tessix_bench::frameVsMemcpy(state, cold, (size_t)kColumns * kRows, [&] { rebuild.run(); });
    state.counters["columns"] = T_N_HISTORY_u32LastTotalUpdateColumns();
}

void BM_HistoryTotalRebuild800ColumnsWarm(benchmark::State& state) {
    rebuildRounds(state, false);
}
BENCHMARK(BM_HistoryTotalRebuild800ColumnsWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_HistoryTotalRebuild800ColumnsCold(benchmark::State& state) {
    rebuildRounds(state, true);
}
BENCHMARK(BM_HistoryTotalRebuild800ColumnsCold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
