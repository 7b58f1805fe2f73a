// One frame of the full-screen circular flasher: the real-time column resampled to 1024 sectors,
// coloured, the ring painted, the dial face, tick labels, zoom band, cursor bar and readouts.
// Timed against a memcpy of the frame's 800 x 480 pixels in the same run, with warm caches and
// with the caches flushed before both.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <memory>
#include <vector>

#include "frame_timing.h"
#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "history/t_n_history_fishing.h"
#include "history/t_n_history_flasher.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/u_convert.h"
#include "sonar/t_n_process_internal.h"

namespace {

// The reference copies this many 16-bit pixels: 384,000 of them, or 768,000 bytes.
constexpr size_t kPixels = 800 * 480;

// Puts the flasher's global state into one fixed scene, then draws it on demand. The state lives
// in globals, so two Frames alive at once would share it.
struct Frame {
    std::unique_ptr<BITMAP, void (*)(BITMAP*)> screen{G_BUFFERS_pCreateFullScreenBitmap(),
                                                      G_BUFFERS_vFreeFullScreenBitmap};
    WINDOW_SPECIFICATION spec{};

    Frame() {
        // The library may call a benchmark function several times, each call building a new Frame;
        // these process-wide set-ups run for the first one only.
        static bool s_bOnce = false;
        if (!s_bOnce) {
            H_DATABASE_vInit();
            U_CONVERT_vInitialiseConversionUtility();
            G_TRUETYPE_bInit();
            s_bOnce = true;
        }
        T_N_HISTORY_vResetState();
        H_DATABASE_bUpdateValueS32(FCC("CVEW"), SONAR_FLASHER_ICE_PRIORITY, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SSTS"), 27, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SSPL"), 20, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("SSS2"), 10, P_NORMAL);
        H_DATABASE_bUpdateValueU32(FCC("IDTM"), 1700000000, P_NORMAL);
        g_sHistory.bFlasherICEOn = TRUE;
        g_sHistory.fCurrentDepth = 12.3f;
        T_N_HISTORY_vCircularFlasherSetup(TRUE);
        SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
        w.u32UpperDigits = 0;
        w.u32LowerDigits = 40;
        w.u32UpperSample = 0;
        w.u32LowerSample = 1500;
        g_sHistory.SonarViewInfo.RTSBeam = 1;
        GRAYSCALE_TABLE& t = g_sHistory.StandardBeamGrayScaleTable;
        // The pointer has to be set before the loop, which writes through it.
        t.ps32IndexTable = g_sHistory.as32StandardIndex;
        for (U32 v = 0; v < 256; v++) {
            // Times 257 repeats the byte in both halves of a 16-bit colour: 0x12 gives 0x1212. The
            // index table puts eight neighbouring values together, so 240 gives 30.
            t.acColor[v] = (COLOR)(v * 257);
            t.ps32IndexTable[v] = (S32)(v / 8);
        }
        vInitializeAccumulators();
        RETURN_ACCUMULATOR* a = T_N_PROCESS_pAccumulator(1);
        // Samples and their count change under one lock, so another holder of it can't find the
        // new count with the old samples.
        L_MUTEX_LockWait(a->Resource);
        // Samples up to 1400 hold a weak pattern of 0 to 89 (i = 3 gives 111 % 90 = 21); later
        // ones are a strong 240, which begins inside the window's 0 to 1500.
        for (U32 i = 0; i < 2000; i++) a->pu8RtsData[i] = (U8)(i > 1400 ? 240 : (i * 37) % 90);
        a->u32RtsSamples = 2000;
        L_MUTEX_Unlock(a->Resource);
        s_bFlasherZoomOn = TRUE;
        s_u8FlasherZoomPos = 4;
        s_bFlasherCurorOn = TRUE;
        s_u16FlasherCursorPos = 300;
        s_bShowCursorData = TRUE;
        spec.currentLayer = SONAR_FLASHER_ICE_PRIORITY;
    }
    // These flags are globals that outlive the Frame, so they are switched off here; the positions
    // keep their values.
    ~Frame() {
        s_bFlasherZoomOn = FALSE;
        s_bFlasherCurorOn = FALSE;
        s_bShowCursorData = FALSE;
    }
    void run() {
        T_N_HISTORY_vDrawCircularFlasher(screen.get(), &spec);
        benchmark::DoNotOptimize(screen->pBuffer);
    }
};

// The Frame is built before the timed loop. The counter is frame time over copy time, so a larger
// number means a slower frame.
void frameRounds(benchmark::State& state, bool cold) {
    Frame frame;
    state.counters["vs_memcpy_800x480"] =
        tessix_bench::frameVsMemcpy(state, cold, kPixels, [&] { frame.run(); });
}

void BM_CircularFlasherFrameWarm(benchmark::State& state) {
    frameRounds(state, false);
}
BENCHMARK(BM_CircularFlasherFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CircularFlasherFrameCold(benchmark::State& state) {
    frameRounds(state, true);
}
// The count is fixed because each cold iteration walks the 32 MB buffer twice outside the manual
// time, a cost that an automatic count would not see.
BENCHMARK(BM_CircularFlasherFrameCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
