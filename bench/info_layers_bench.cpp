// Data-box layers as the view task calls them on every redraw: the sonar view with its column of
// five boxes and the cursor bar, the chart instrument view with compass tape and cross-track scale,
// and the ice-fishing overlay with its almanac row. Each reports its time as a ratio to a memset of
// the whole 800 x 480 frame measured in the same run; "cold" flushes the glyph caches before every
// frame, "warm" keeps them.
#include <benchmark/benchmark.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_truetype.h"
#include "menu/t_info_layers.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// Settings are stored with the default type D_UNKNOWN; keys that hold another key pass D_FCID
// instead.
void setU32(FOURCHARID k, U32 v, DATA_TYPE t = D_UNKNOWN) {
    H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}
void setFloat(FOURCHARID k, float v, DATA_TYPE t) {
    H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, t, nullptr, DB_NO_TIMEOUT);
}

// The view written here is the one run() also hands to the draw function, so the database and the
// call agree on the current view.
void seed(DATA_BOXES_OPTION option, LAYER_ID view) {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    setU32(FCC("SDBO"), option);
    setU32(FCC("CVEW"), (U32)view);
    setU32(FCC("SUDP"), U_FEET);
    setU32(FCC("SUSP"), U_KNOTS);
    setU32(FCC("SUTE"), U_FAHRENHEIT);
    setU32(FCC("SFMT"), SMALL_TENTHS);
    setU32(FCC("SITF"), 4);
    setU32(FCC("SUHD"), U_DEG_TRUE);
    setFloat(FCC("IDEP"), 12.34f, D_DEPTH);
    setFloat(FCC("ISPD"), 4.2f, D_SPEED);
    setFloat(FCC("ITMP"), 18.5f, D_TEMPERATURE);
    setFloat(FCC("IHDG"), 47.0f, D_HEADING);
    setFloat(FCC("IBAT"), 87.0f, D_PERCENT);
    setFloat(FCC("ILTD"), 61.5f, D_POSITION_LAT);
    setFloat(FCC("ILND"), 23.8f, D_POSITION_LON);
    setU32(FCC("IDTM"), 1797260000, D_DATETIME);
    // The two arrays pair up by index and build a two-step lookup: slot 0 of the sonar set holds
    // BDEP, BDEP holds IDEP, and IDEP holds 12.34. Reordering one array alone would attach entries
    // to other values.
    const FOURCHARID live[5] = {FCC("IDEP"), FCC("ISPD"), FCC("ITMP"), FCC("IHDG"), FCC("IBAT")};
    const FOURCHARID entries[5] = {FCC("BDEP"), FCC("BSPD"), FCC("BTMP"), FCC("BHDG"), FCC("BBAT")};
    for (int i = 0; i < 5; i++) {
        setU32(entries[i], live[i], D_FCID);
        setU32(T_INFO_aSonarSet[i], entries[i], D_FCID);
    }
    // The cursor bar of a sonar cursor with a position.
    setU32(FCC("ICAC"), 1);
    setU32(FCC("ICLV"), 1);
    setFloat(FCC("ICDP"), 20.0f, D_DEPTH);
    setFloat(FCC("ICCD"), 8.0f, D_DEPTH);
    setFloat(FCC("ICBD"), 150.0f, D_DISTANCE);
    setFloat(FCC("ICBH"), 90.0f, D_HEADING);
}

// Shared body of the three benchmarks. The draw function comes in as a plain pointer, so each
// layer needs a wrapper with this signature. The benchmark argument selects warm (0) or cold (1).
void run(benchmark::State& state, DATA_BOXES_OPTION option, LAYER_ID view, void (*draw)(BITMAP*, LAYER_ID)) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    seed(option, view);
    const bool cold = state.range(0) != 0;
    std::vector<U32> buffer(800 * 480 / 2 + 1);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data());
    // An untimed draw after seeding, so that warm frames don't pay for the first use of the
    // glyphs.
    draw(&bmp, view);

    constexpr int kReference = 2000;
    const Clock::time_point r0 = Clock::now();
    for (int i = 0; i < kReference; i++) {
        memset(buffer.data(), i & 0xFF, (size_t)800 * 480 * 2);
        benchmark::ClobberMemory();
    }
    const double referenceNs = nsSince(r0) / kReference;

    int64_t n = 0;
    double ns = 0;
    for (auto _ : state) {
        // Flushed before the clock is read, so the ratio covers the redraw with empty caches but
        // not the flush itself. The library's own timer is not paused, so the time it prints for
        // cold runs includes the flush.
        if (cold) G_TRUETYPE_vFlushCaches();
        const Clock::time_point t0 = Clock::now();
        draw(&bmp, view);
        benchmark::ClobberMemory();
        // Summed frame by frame, because one interval around the whole loop would take in the
        // flushes.
        ns += nsSince(t0);
        n++;
    }
    // A ratio of 2 means that one redraw costs as much as two fills of the frame.
    state.counters["ratio_to_frame_memset"] = ns / (double)(n ? n : 1) / referenceNs;
}

// The specification is zeroed and filled anew on each call, so this small cost is part of the
// timed frame.
void sonarLayer(BITMAP* b, LAYER_ID view) {
    WINDOW_SPECIFICATION spec = {};
    spec.currentLayer = view;
    spec.u32User = 0x33;
    T_INFO_vDrawInfoLayer_Instrumentation_SonarView(b, &spec);
}

void instrumentLayer(BITMAP* b, LAYER_ID view) {
    WINDOW_SPECIFICATION spec = {};
    spec.currentLayer = view;
    T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(b, &spec);
}

// This overlay takes the view directly, so no window specification is built.
void iceOverlay(BITMAP* b, LAYER_ID view) {
    T_INFO_vDrawIceDataBoxOverlay(b, view);
}

void BM_InfoLayerSonarColumnAndCursor(benchmark::State& state) {
    run(state, DATA_BOXES_ON, SONAR_VIEW_PRIORITY, sonarLayer);
}
// Registers two runs, cold:0 and cold:1. The microsecond unit applies to the library's printed
// times, not to the ratio counter.
BENCHMARK(BM_InfoLayerSonarColumnAndCursor)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond);

void BM_InfoLayerChartInstrument(benchmark::State& state) {
    run(state, DATA_BOXES_OFF, CHART_INSTRUMENT_VIEW_PRIORITY, instrumentLayer);
}
BENCHMARK(BM_InfoLayerChartInstrument)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond);

// Uses the same view as the sonar benchmark but seeds the overlay option instead of DATA_BOXES_ON.
void BM_InfoIceOverlay(benchmark::State& state) {
    run(state, DATA_BOXES_OVERLAY, SONAR_VIEW_PRIORITY, iceOverlay);
}
BENCHMARK(BM_InfoIceOverlay)->Arg(0)->Arg(1)->ArgName("cold")->Unit(benchmark::kMicrosecond);

}  // namespace
