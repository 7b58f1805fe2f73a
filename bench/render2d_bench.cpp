// One frame of the full-screen 2D sonar view as the view task draws it: the renderer (history
// copy, depth lines, depth scale, full colour real-time strip) and the data-box layer with its
// five boxes. Reported against a memcpy of the frame's 800 x 480 pixels in the same run; "cold"
// flushes the data caches before both and the glyph caches before the frame.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "frame_timing.h"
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

// The type argument is left out for plain settings, which are then stored as D_UNKNOWN; live
// values and data-box entries pass their own type.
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
    // Each data box is reached through two steps of keys. For i = 0, T_INFO_aSonarSet[0] holds
    // BDEP, BDEP holds IDEP, and IDEP holds the depth 12.34 set above. The two arrays must
    // therefore keep the same order.
    const FOURCHARID live[5] = {FCC("IDEP"), FCC("ISPD"), FCC("ITMP"), FCC("IHDG"), FCC("IBAT")};
    const FOURCHARID entries[5] = {FCC("BDEP"), FCC("BSPD"), FCC("BTMP"), FCC("BHDG"), FCC("BBAT")};
    for (int i = 0; i < 5; i++) {
        setU32(entries[i], live[i], D_FCID);
        setU32(T_INFO_aSonarSet[i], entries[i], D_FCID);
    }

    T_N_HISTORY_vResetState();
    T_N_HISTORY_vCreateHistoryBitmaps();
    HISTORY_STATE& h = g_sHistory;
    // The view, the data-box option, the strip width of 66 and the feet unit stand both in the
    // database and in this state. Nothing here copies one to the other, so change both together.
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
    // The fixed seed gives the same noise picture in every run. The history bitmap must exist by
    // now, as the noise goes straight into its buffer, one 16-bit value a pixel.
    std::mt19937 rng(7);
    BITMAP* ring = w.ScreenHistory.pBmp;
    U16* p = (U16*)ring->pBuffer;
    for (size_t i = 0; i < (size_t)ring->pixels_wide * ring->pixels_high; i++) p[i] = (U16)rng();
    // Multiplying by 257 repeats the byte in both halves of 16 bits: 1 gives 0x0101, 128 gives
    // 0x8080 and 255 gives 0xFFFF, so the table spans the whole range.
    for (U32 k = 0; k < 256; k++) h.StandardBeamGrayScaleTable.acColor[k] = (COLOR)(k * 257);
}

void frameRounds(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    seed();
    const bool cold = state.range(0) != 0;
    // Two 16-bit pixels share a U32, so 384,000 pixels take 192,000 words; one more is spare.
    std::vector<U32> buffer(800 * 480 / 2 + 1);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data());
    WINDOW_SPECIFICATION spec = {};
    spec.currentLayer = SONAR_VIEW_PRIORITY;
    spec.activeWindow = SPLIT_FULL_WINDOW;
    spec.drawWindowType = SPLIT_FULL_WINDOW;
    // The edges are inclusive: 799 and 479 are the last column and row.
    spec.drawWindow = {0, 479, 799, 0};
    WINDOW_SPECIFICATION info = spec;
    info.u32User = 0x33;
    // The order matters: both calls draw into the same bitmap, and the data boxes have to land on
    // top of the sonar picture.
    auto frame = [&] {
        T_N_HISTORY_vDrawFullScreenSonar(&bmp, &spec);
        T_INFO_vDrawInfoLayer_Instrumentation_SonarView(&bmp, &info);
        benchmark::ClobberMemory();
    };
    // One frame is drawn before measuring, so that work done only on a first draw stays out of the
    // times.
    frame();

    // Cold frames start with the fonts' caches empty too.
    state.counters["vs_memcpy_frame"] =
        tessix_bench::frameVsMemcpy(state, cold, (size_t)800 * 480, frame, [] { G_TRUETYPE_vFlushCaches(); });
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
