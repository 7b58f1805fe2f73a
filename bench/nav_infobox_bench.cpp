// The sunrise/sunset and moon-phase data boxes as the info task draws them on every redraw,
// almanac included, against drawing the same backgrounds, lines, icons and texts directly in the
// same run: the ratio is what the almanac and the keys cost on top of the drawing itself.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "graphics/g_box.h"
#include "graphics/g_buffers.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/u_info.h"
#include "navscreens/t_nav_infobox.h"
#include "navscreens/t_nav_infobox_icons.h"
#include "runtime/h_database.h"
#include "runtime/u_convert.h"

namespace {

using Clock = std::chrono::steady_clock;

double nsSince(Clock::time_point start) {
    return (double)std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// The size is used directly as the index into row 0 of the font table; the callers here ask for 16
// and 26.
const FONT_DEF* font(U32 size) {
    return &sans_fonts[0][size];
}

void text(BITMAP* b, S32 x, S32 y, U32 size, const char* s) {
    POINT at = {x, y};
    G_STRING_vPut(b, COLOR_colEntry(35), &at, font(size), s);
}

// Draws a horizontal rule two pixels thick as two adjacent rows. With y 0, h 48 and left 41 it
// covers rows 48 and 49 from x 41 to 155.
void lines(BITMAP* b, S32 x, S32 y, S32 h, S32 left) {
    for (S32 i = 0; i < 2; i++) {
        POINT from = {x + left, y + h + i}, to = {x + 155, y + h + i};
        G_LINE_vDraw(b, COLOR_colEntry(236), &from, &to);
    }
}

void icon(BITMAP* b, const ICON* i, S32 x, S32 y) {
    const POINT at = {x, y};
    G_ICON_vPut(b, i, &at);
}

// The same pictures as the two boxes at (0, 0) and (0, 100), without keys or almanac.
void direct(BITMAP* b) {
    T_INFO_vDrawInfoBar(b, 158, 94, 0, 0, IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR);
    lines(b, 0, 0, 48, 41);
    icon(b, &Zvl_Sunrise_Sunset_Icon, 4, 18);
    text(b, 80, 54, 26, "6:45");
    text(b, 130, 54, 16, "AM");
    text(b, 80, 4, 26, "8:15");
    text(b, 130, 4, 16, "PM");
    T_INFO_vDrawInfoBar(b, 158, 94, 0, 100, IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR);
    lines(b, 0, 100, 46, 4);
    // Columns 78 and 79 together form the divider, two pixels wide like the horizontal rules.
    for (S32 x = 78; x <= 79; x++) {
        POINT from = {x, 102}, to = {x, 190};
        G_LINE_vDraw(b, COLOR_colEntry(236), &from, &to);
    }
    const ICON* moons[4] = {&Zvl_Zorvu_9_Moon_Phase_Databox_New, &Zvl_Zorvu_9_Moon_Phase_Databox_First,
                            &Zvl_Zorvu_9_Moon_Phase_Databox_Full, &Zvl_Zorvu_9_Moon_Phase_Databox_Third};
    const char* dates[4] = {"01/07", "12/16", "12/23", "12/30"};
    // The quarters fill a two by two grid: odd q goes to the column starting at x 79, and q below
    // 2 to the row with the larger y. For q = 3, left is 79 and top 143, so the icon lands at
    // (107, 121) and its date at (99, 102).
    for (int q = 0; q < 4; q++) {
        const S32 left = q % 2 ? 79 : 0, top = q < 2 ? 191 : 143, textY = q < 2 ? 151 : 102;
        icon(b, moons[q], left + 28, top - 22);
        text(b, left + 20, textY, 16, dates[q]);
    }
}

// The two positions must stay equal to those in direct(), or the ratio would compare different
// pictures.
void boxes(BITMAP* b) {
    POINT at = {0, 0};
    IBRF_vRenderSunriseSunsetInfoBox(b, &at, VIBD_DOWN, 0);
    at = {0, 100};
    IBRF_vRenderMoonPhaseInfoBox(b, &at, VIBD_DOWN, 0);
}

void BM_SunAndMoonBoxes(benchmark::State& state) {
    if (!G_TRUETYPE_bInit()) {
        state.SkipWithError("no fonts");
        return;
    }
    // The keys are written once, after the database is initialised and before the first drawing,
    // so every timed call works from the same inputs.
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_bUpdateEverythingU32(FCC("SITF"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), -300, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("SDST"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ILTD"), 48.85f, P_NORMAL, D_POSITION_LAT, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingFloat(FCC("ILND"), 2.35f, P_NORMAL, D_POSITION_LON, nullptr, DB_NO_TIMEOUT);
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 1797206400, P_NORMAL, D_DATETIME, nullptr, DB_NO_TIMEOUT);
    // Two 16-bit pixels share each U32, so 200 x 200 pixels take 20,000 words, plus one spare.
    std::vector<U32> buffer(200 * 200 / 2 + 1);
    BITMAP bmp;
    G_BUFFERS_pCreateBitmap(200, 200, &bmp, buffer.data());
    // Both drawings run once untimed, which keeps first-call work out of either figure.
    boxes(&bmp);
    direct(&bmp);

    constexpr int kReference = 500;
    const Clock::time_point r0 = Clock::now();
    for (int i = 0; i < kReference; i++) {
        direct(&bmp);
        // Makes the compiler treat the pixels as read, so that it cannot drop the drawing.
        benchmark::ClobberMemory();
    }
    const double referenceNs = nsSince(r0) / kReference;
    int64_t n = 0;
    double ns = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        boxes(&bmp);
        benchmark::ClobberMemory();
        ns += nsSince(t0);
        n++;
    }
    // Mean time per iteration over mean reference time: 1.5 would mean the boxes take half as long
    // again as the bare drawing. The inner test avoids dividing by zero when no iteration ran.
    state.counters["ratio_to_direct_drawing"] = ns / (double)(n ? n : 1) / referenceNs;
}
BENCHMARK(BM_SunAndMoonBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace
