// Data boxes: formatting one value (target: under 1 us) and drawing a column of eight boxes
// (target: under 1 ms). Each reports its time as a ratio to a plain reference measured in the same
// run: snprintf of the same number, and a memset of the drawn area.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "graphics/g_buffers.h"
#include "graphics/g_fonts.h"
#include "graphics/g_truetype.h"
#include "menu/u_info.h"
#include "runtime/h_database.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts whole nanoseconds on the steady clock, which never steps backwards, and returns a double
// so callers can divide by a pass count without integer rounding.
double nsSince(Clock::time_point start) {
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// Runs at the start of each benchmark body, which the library may call several times, so every run
// begins from a freshly initialised database. The initialisation has to come before the updates,
// which write into it.
void seed() {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateEverythingU32(FCC("SUDP"), U_FEET, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUSP"), U_KNOTS, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SUTE"), U_FAHRENHEIT, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SFMT"), SMALL_TENTHS, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    // These five keys are the ones the benchmarks read: the format benchmark uses the depth alone,
    // the column draws all five.
    H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 12.34f, P_NORMAL, D_DEPTH, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ISPD"), 4.2f, P_NORMAL, D_SPEED, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), 18.5f, P_NORMAL, D_TEMPERATURE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("IVLT"), 12.6f, P_NORMAL, D_VOLTAGE, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("ITTG"), 3725, P_NORMAL, D_TIME, nullptr, DB_NO_TIMEOUT);
}

void BM_InfoFormatValue(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    seed();
    const FONT_DEF* v = sans_bold_size44_font_def_ptr;
    char value[T_INFO_VALUE_SIZE];
    const char* units = nullptr;
    // The reference: the same number through snprintf.
    constexpr int kReference = 200000;
    const Clock::time_point r0 = Clock::now();
    for (int i = 0; i < kReference; i++) {
        // The volatile forces a store and a load on every pass, so the compiler can't format a
        // known constant in advance. 12.34 / 0.3048 is about 40.49, which prints as 40.5.
        volatile double d = 12.34 / 0.3048;
        snprintf(value, sizeof value, "%.1f", (double)d);
        benchmark::DoNotOptimize(value);
    }
    const double referenceNs = nsSince(r0) / kReference;

    // Counted by hand for the mean below; the division falls back to 1 if the loop never ran.
    int64_t n = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state) {
        T_INFO_nInfoStrings(value, &units, nullptr, 160, FCC("IDEP"), v, sans_bold_size14_font_def_ptr, v,
                            LARGE_TENTHS, 0, sizeof value, nullptr, nullptr);
        benchmark::DoNotOptimize(value);
        n++;
    }
    const double ns = nsSince(t0) / (double)(n ? n : 1);
    state.counters["ratio_to_snprintf"] = ns / referenceNs;
}
BENCHMARK(BM_InfoFormatValue);

void BM_InfoDrawColumnOfEight(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    seed();
    std::vector<U32> buffer(800 * 480 / 2);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(800, 480, &bmp, buffer.data());
    // Eight boxes from five distinct keys: the last three repeat depth, speed and temperature.
    const FOURCHARID keys[8] = {FCC("IDEP"), FCC("ISPD"), FCC("ITMP"), FCC("IVLT"),
                                FCC("ITTG"), FCC("IDEP"), FCC("ISPD"), FCC("ITMP")};
    constexpr U32 kWidth = 160, kHeight = 60;
    // Box i starts at y = 480 - 60 * (i + 1), so the first sits at 420 and the eighth at 0, and
    // together they fill the page height exactly.
    auto column = [&] {
        for (int i = 0; i < 8; i++)
            T_INFO_nDrawDigitsInfoBox(&bmp, kWidth, kHeight, 0, 480 - (S32)kHeight * (i + 1), keys[i],
                                      sans_bold_size44_font_def_ptr, sans_bold_size14_font_def_ptr,
                                      sans_bold_size26_font_def_ptr, DONT_FORCE, IBS_GRAY_ROUNDED_BORDER,
                                      INSTRUMENTATION_JUSTIFY_RIGHT, 0);
    };
    column();  // warm the glyph caches
    // The reference: filling the same area.
    constexpr int kReference = 2000;
    // 8 * 160 * 60 pixels at two bytes each make 153,600 bytes. The memset writes them as one
    // contiguous run, equal to 96 full page rows, while the boxes are 160 pixels wide on an
    // 800-pixel page.
    const size_t bytes = (size_t)8 * kWidth * kHeight * 2;
    const Clock::time_point r0 = Clock::now();
    for (int i = 0; i < kReference; i++) {
        memset(buffer.data(), i & 0xFF, bytes);
        // Makes the compiler assume the buffer is read here, so it can't drop a fill that the next
        // pass overwrites.
        benchmark::ClobberMemory();
    }
    const double referenceNs = nsSince(r0) / kReference;

    int64_t n = 0;
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state) {
        column();
        benchmark::ClobberMemory();
        n++;
    }
    const double ns = nsSince(t0) / (double)(n ? n : 1);
    state.counters["ratio_to_memset"] = ns / referenceNs;
}
BENCHMARK(BM_InfoDrawColumnOfEight)->Unit(benchmark::kMicrosecond);

}  // namespace
