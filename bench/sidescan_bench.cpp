// One frame of the full-screen side-looking view: both beams' rings (480 rows of up to 400
// samples) turned onto the page, the divider, labels, range scale with division lines and the
// boat. Timed against a memcpy of the frame's 800 x 480 pixels in the same run, with warm caches
// and with the caches flushed before both.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <random>
#include <vector>

#include "frame_timing.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "history/t_n_history.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_windows.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

constexpr U32 kWidth = 800, kHeight = 480;

// The bitmap is built on the page's buffer, so the page must keep its size while the frame is in
// use. Two 16-bit pixels share a U32: 800 * 480 / 2 is 192,000 words, plus 2 spare.
struct SideFrame {
    std::vector<U32> page = std::vector<U32>(kWidth * kHeight / 2 + 2);
    BITMAP bitmap;
    WINDOW_SPECIFICATION spec{};

    SideFrame() {
        // Set up once for the process, since the library may call a benchmark function several
        // times and each call builds a new SideFrame. The flag is set only after the fonts have
        // loaded.
        static bool s_bReady = false;
        if (!s_bReady) {
            H_DATABASE_vInit();
            U_CONVERT_vInitialiseConversionUtility();
            if (!G_TRUETYPE_bInit()) abort();
            s_bReady = true;
        }
        T_N_HISTORY_vResetState();
        T_N_HISTORY_vCreateHistoryBitmaps();
        H_DATABASE_bUpdateValueU32(FCC("SSWV"), SIDE_BEAM_BOTH, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SSVL"), 1, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("ICAC"), 0, P_NORMAL);
        H_DATABASE_bUpdateValueFloat(FCC("SSSR"), 40.0f, P_NORMAL);
        g_sHistory.CurrentView = SONAR_SIDEVIEW;
        vSetupSonarWindows();
        // A fixed seed gives the warm and the cold benchmark the same ring contents.
        std::mt19937 rng(11);
        for (U32 w : {1u, 2u}) {
            SONAR_WINDOW& win = g_sHistory.SonarViewInfo.Window[w];
            BITMAP* ring = win.ScreenHistory.pBmp;
            U16* px = reinterpret_cast<U16*>(ring->pBuffer);
            for (size_t i = 0; i < (size_t)ring->__u32PixelWidthOfBuffer * ring->__u32PixelHeightOfBuffer;
                 i++)
                px[i] = (U16)rng();
            // Written after vSetupSonarWindows, so that the setup cannot overwrite these fields. A
            // position other than 0 puts the seam between newest and oldest columns inside the
            // ring, not at its edge.
            win.ScreenHistory.u16NextFreeColumn = 123;
            win.bTriggerTotalScreenUpdate = FALSE;
            win.u32LowerDigits = 40;
        }
        G_BUFFERS_pCreateBitmap(kWidth, kHeight, &bitmap, page.data());
        spec.currentLayer = SONAR_SIDEVIEW;
        spec.activeWindow = SPLIT_FULL_WINDOW;
        spec.drawWindowType = SPLIT_FULL_WINDOW;
        // The edges are inclusive: 0 to 479 is 480 rows and 0 to 799 is 800 columns.
        spec.drawWindow = {0, (S32)kHeight - 1, (S32)kWidth - 1, 0};
    }

    void run() {
        T_N_HISTORY_vDrawVerticalScrollView(&bitmap, &spec);
        benchmark::DoNotOptimize(page.data());
    }
};

// The frame is built before the rounds start, so its setup is not part of the ratio.
void frameRounds(benchmark::State& state, bool cold) {
    SideFrame frame;
    state.counters["vs_memcpy_800x480"] =
        tessix_bench::frameVsMemcpy(state, cold, (size_t)kWidth * kHeight, [&] { frame.run(); });
}

void BM_SideLookingFrameWarm(benchmark::State& state) {
    frameRounds(state, false);
}
BENCHMARK(BM_SideLookingFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SideLookingFrameCold(benchmark::State& state) {
    frameRounds(state, true);
}
// A fixed count bounds the run; otherwise the library repeats until the manual times add up to its
// minimum.
BENCHMARK(BM_SideLookingFrameCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
