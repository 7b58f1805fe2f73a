/*
 * Draws two overlays on the sonar picture: the downrigger weights with their depth lines, and the
 * temperature chart with its scale. T_N_HISTORY_vScanDovrigs fills a DOVRIG_DISPLAY that
 * vDrawDovrigWeight later reads, so the scan has to come first. Each weight drawn also advances a
 * small ring of past depths, which decides whether its line shows. The chart keeps its scale
 * limits between calls and picks new ones only when the first reading leaves them or their span no
 * longer suits the unit. T_N_HISTORY_vResetOverlays returns both overlays to their starting state.
 */
#include "history/t_n_history_overlays.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <array>
#include <cstddef>

#include "accessory/u_plendor_control_profile.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "history/t_n_history_state.h"
#include "history/t_n_history_temperature.h"
#include "menu/t_info.h"
#include "menu/t_info_layers.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"
#include "texts/u_text.h"
#include "view/u_view.h"

// Weight indicators: a pennant pointing left into the picture with the downrigger's number,
// drawn per pixel (x right, y down from the top row) in icon-palette colours 0 black, 4 white,
// 15 transparent.
namespace {

constexpr U8 T = 15, K = 0, W = 4;
constexpr U8 kTransparent = T;
constexpr int kPennantW = 30, kPennantH = 24;

// Digits 1 to 4, 3 x 5, one row per string.
constexpr const char* kDigits[4][5] = {
    {".#.", "##.", ".#.", ".#.", "###"},
    {"##.", "..#", ".#.", "#..", "###"},
    {"##.", "..#", ".#.", "..#", "##."},
    {"#.#", "#.#", "###", "..#", "..#"},
};

constexpr int iabs(int v) {
    return v < 0 ? -v : v;
}

// The shape is a tip that widens over columns 0 to 9 and is full height from column 10. The number
// must be 1 to 4, as it indexes kDigits directly.
constexpr U8 pennant(int x, int y, int number) {
    // Doubled because the middle of 24 rows lies between rows 11 and 12; this keeps the arithmetic
    // in whole numbers.
    const int fromMiddle = iabs(2 * y - (kPennantH - 1));  // twice the distance from the middle
    // Column 0 gives 3, which covers rows 10 to 13, the four rows the moving line later joins.
    const int half = x < 10 ? 2 * x + 3 : kPennantH - 1;
    if (fromMiddle > half) return T;
    // The values of fromMiddle are odd, so this margin of 3 makes the border two rows thick where
    // the pennant has its full height.
    if (fromMiddle > half - 3 || x == 0 || x == kPennantW - 1) return K;
    const int dx = x - 15, dy = y - 7;  // the digit, doubled
    if (dx >= 0 && dx < 6 && dy >= 0 && dy < 10 && kDigits[number - 1][dy / 2][dx / 2] == '#') return K;
    return W;
}

// Two pixels share a byte, the even one in the high half; 30 x 24 = 720 pixels take 360 bytes.
template <int N>
constexpr std::array<U8, (kPennantW * kPennantH + 1) / 2> drawPennant() {
    std::array<U8, (kPennantW * kPennantH + 1) / 2> out{};
    for (int i = 0; i < kPennantW * kPennantH; i++) {
        const U8 v = pennant(i % kPennantW, i / kPennantW, N);
        out[(size_t)i / 2] = (U8)(out[(size_t)i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
    return out;
}

constexpr auto kPennant1 = drawPennant<1>();
constexpr auto kPennant2 = drawPennant<2>();
constexpr auto kPennant3 = drawPennant<3>();
constexpr auto kPennant4 = drawPennant<4>();

}  // namespace

#define TESSIX_ICON(name, pixels) \
    const ICON name = {pixels.data(), &kTransparent, kPennantW, kPennantH, ICON_TRANSPARENT_COLOR}
TESSIX_ICON(WSVGA_Dovrig_Depth_Indicator_1, kPennant1);
TESSIX_ICON(WSVGA_Dovrig_Depth_Indicator_2, kPennant2);
TESSIX_ICON(WSVGA_Dovrig_Depth_Indicator_3, kPennant3);
TESSIX_ICON(WSVGA_Dovrig_Depth_Indicator_4, kPennant4);
#undef TESSIX_ICON

namespace {

constexpr U32 kRing = 10;
// Distances from the right edge by position. The step of 33 is the pennant width of 30 plus a gap
// of 3.
constexpr U32 s_u32DovrigRtsWidth[DOVRIG_MAX] = {36, 69, 102, 135};
const ICON* const s_apIndicator[DOVRIG_MAX] = {
    &WSVGA_Dovrig_Depth_Indicator_1, &WSVGA_Dovrig_Depth_Indicator_2, &WSVGA_Dovrig_Depth_Indicator_3,
    &WSVGA_Dovrig_Depth_Indicator_4};

// View task only.
float s_fDepthHistory[DOVRIG_MAX][kRing];
// For each downrigger, the slot of the reference depth and the slot to be written next.
U32 s_u32FirstDepthEntry[DOVRIG_MAX];
U32 s_u32NextDepthEntry[DOVRIG_MAX];
BOOLEAN s_bDrawMovingLine[DOVRIG_MAX];
S32 s32UpperRange = 0;
S32 s32LowerRange = 0;

constexpr COLOR kLabelBoxColor = 0x3A08;
constexpr U32 kLabelAlphaVector = 3355443;  // 0x33 in each byte

// Wraps from 9 to 0.
U32 next(U32 i) {
    return i + 1 == kRing ? 0 : i + 1;
}

// A float to whole units, truncated toward zero; values beyond the screen's reach are held to
// a bound instead of overflowing the conversion.
S32 truncated(double v) {
    // NaN is the one value that differs from itself; it passes both bounds below, so it has to be
    // caught here.
    if (!(v == v)) return 0;
    if (v > 1.0e6) return 1000000;
    if (v < -1.0e6) return -1000000;
    return (S32)v;
}

// Moves the ring of downrigger k on by depth d; TRUE while its moving line shows.
BOOLEAN stepRing(U32 k, float d) {
    U32& f = s_u32FirstDepthEntry[k];
    U32& n = s_u32NextDepthEntry[k];
    // Compares with the reference and not with the previous sample, so slow drift adds up: steps
    // of 0.03 count as movement at the fourth one.
    const float diff = d - s_fDepthHistory[k][f];
    if (fabs((double)diff) >= 0.1) {
        // f must take n before n moves on, so that the new depth becomes the reference.
        f = n;
        s_fDepthHistory[k][n] = d;
        n = next(n);
        s_bDrawMovingLine[k] = TRUE;
    } else {
        // Slots between the reference and the write position, corrected for wrapping: n = 0 and f
        // = 9 give 1.
        const U32 m = n >= f ? n - f : n + kRing - f;
        // Reached on the ninth steady call after a movement. The line goes off and the current
        // depth becomes the new reference. The count is in pictures drawn, not in time.
        if (m == kRing - 1) {
            s_bDrawMovingLine[k] = FALSE;
            f = n;
        }
        s_fDepthHistory[k][n] = d;
        n = next(n);
    }
    return s_bDrawMovingLine[k];
}

void row(BITMAP* pBitmap, COLOR c, S32 x, S32 y) {
    POINT a = {0, y}, b = {x, y};
    G_LINE_vDraw(pBitmap, c, &a, &b);
}

void filled(BITMAP* pBitmap, COLOR c, S32 x, S32 y, U32 w, U32 h) {
    const POINT at = {x, y};
    G_BOX_vDrawFilled(pBitmap, c, &at, w, h);
}

// "%d" of the number, widened in the wide languages.
void numberText(char* out, size_t size, S32 v) {
    char narrow[16];
    snprintf(narrow, sizeof narrow, "%d", (int)v);
    U_WSTRING_vAscii2Unicode(out, narrow, (U32)size, FALSE);
}

void scaleLabel(BITMAP* pBitmap, const FONT_DEF* f, const char* pUnit, S32 value, S32 boxX, S32 boxY,
                S32 textY, S32 height) {
    char number[40];
    numberText(number, sizeof number, value);
    // The 7 is made up of 4 pixels before the number, 2 between number and unit and 1 at the end.
    const U32 width = G_STRING_u32GetWidth(f, pUnit) + G_STRING_u32GetWidth(f, number) + 7;
    if (height > 0) {
        const POINT at = {boxX, boxY};
        G_BOX_vDrawFilledAlpha(pBitmap, kLabelBoxColor, &at, width, (U32)height,
                               T_INFO_u8ConvertAlphaVector(kLabelAlphaVector));
    }
    const COLOR white = COLOR_colEntry(35);
    POINT pen = {boxX + 4, textY};
    G_STRING_vPut(pBitmap, white, &pen, f, number);
    // Relies on G_STRING_vPut having moved the pen past the number; the 2 is the gap counted in
    // the width.
    pen.x += 2;
    G_STRING_vPut(pBitmap, white, &pen, f, pUnit);
}

}  // namespace

void T_N_HISTORY_vScanDovrigs(DOVRIG_DISPLAY* pDovrigControl, FOURCHARID cwId, FOURCHARID vtId) {
    DOVRIG_DISPLAY& d = *pDovrigControl;
    // Cleared first, so a device that is connected but has no valid depth shows at 0 and not at
    // its last depth.
    for (float& f : d.fDepth) f = 0;
    d.u32Number = 0;
    for (U32 k = 0; k < DOVRIG_MAX; k++) {
        // Relies on the device labels having consecutive values.
        const jsonDeviceId id =
            U_PLENDOR_CONTROL_PROFILE_eGetDeviceIdFromLabel((PlendorDeviceLabel)(PlendorDeviceLabel_1 + k));
        if (!U_PLENDOR_CONTROL_PROFILE_bDeviceConnected(id)) {
            d.bConnected[k] = FALSE;
            continue;
        }
        d.bConnected[k] = TRUE;
        float depth = 0;
        BOOLEAN valid = FALSE;
        const FOURCHARID key = U_PLENDOR_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(FCC("RDLC"), id);
        // A depth from the network that is no number counts as not valid.
        if (H_DATABASE_bFetchFloat(key, &depth, &valid) && valid && isfinite(depth)) d.fDepth[k] = depth;
        d.u32Number++;
    }
    BOOLEAN on = FALSE, valid = FALSE;
    // The setting must be found, valid and set; failing any of these, the overlay is off.
    d.bCwEnable = H_DATABASE_bFetchBoolean(cwId, &on, &valid) && valid && on ? TRUE : FALSE;
    on = valid = FALSE;
    d.bVtEnable = H_DATABASE_bFetchBoolean(vtId, &on, &valid) && valid && on ? TRUE : FALSE;
}

void vDrawDovrigWeight(BITMAP* pBitmap, const DOVRIG_DISPLAY* pDovrigControl, U32 u32RightPixel,
                       float fUpperDisplayedMetres, float fLowerDisplayedMetres) {
    const DOVRIG_DISPLAY& d = *pDovrigControl;
    if (!d.bCwEnable) return;
    // Preset to white, then passed by address so that the colour lookup can change it.
    COLOR outline = COLOR_colEntry(35);
    const COLOR fill = T_INFO_u32GetVantrekOverlayColor(U_VIEW_eCurrentView(), &outline);
    // An empty depth span places nothing.
    if (!(fUpperDisplayedMetres != fLowerDisplayedMetres)) return;
    // Negative when the lower depth is the larger number. As y grows upward, the upper depth lands
    // at 480 and the lower one at 0.
    const float s = 1.0f / (fUpperDisplayedMetres - fLowerDisplayedMetres);
    U32 c = 0;
    for (U32 k = 0; k < DOVRIG_MAX; k++) {
        if (!d.bConnected[k]) continue;
        const float depth = d.fDepth[k];
        // Position follows the count of connected devices and the icon follows k, so if only
        // number 2 is connected it takes the rightmost place and still shows a 2.
        const S32 x = (S32)u32RightPixel + 3 - (S32)s_u32DovrigRtsWidth[c];
        // The 11 centres the 24 row pennant on its depth. With 0 to 30 m displayed, a depth of 15
        // gives 480 - 240 - 11 = 229.
        const S32 y = truncated(480.0f + 480.0f * s * (depth - fUpperDisplayedMetres) - 11.0f);
        const POINT at = {x, y};
        G_ICON_vPut(pBitmap, s_apIndicator[k], &at);
        c++;
        // Has to run once per picture for each connected weight, since it also advances the ring.
        if (stepRing(k, depth)) {
            row(pBitmap, outline, x, y + 10);
            row(pBitmap, fill, x, y + 11);
            row(pBitmap, fill, x, y + 12);
            row(pBitmap, outline, x, y + 13);
        }
    }
}

void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, POINT* pt, U32 u32TemperatureGraphWidth) {
    const HISTORY_STATE& h = g_sHistory;
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const FONT_DEF* font = wide ? wide_size14_font_def_ptr : sans_bold_size14_font_def_ptr;
    char unit[8] = "\xBA";
    const COLOR black = COLOR_colEntry(32), white = COLOR_colEntry(35);
    COLOR C;
    if (U_VIEW_eCurrentView() == NADRELIMAGING_VIEW_PRIORITY)
        C = h.u32WKColor == 2 ? black : white;
    else
        C = h.BackGroundColor == 0xFFFF ? black : white;

    DB_DATA_TYPE value{};
    BOOLEAN valid = FALSE;
    DB_ATTRIBUTES attributes{};
    const BOOLEAN found = H_DATABASE_bFetch(FCC("ITMP"), &value, &valid, &attributes);
    const DATA_TYPE type = found && attributes.DataType != D_UNKNOWN ? attributes.DataType : D_TEMPERATURE;
    UNIT_TYPE u = H_DATABASE_CurrentUnits(type);
    // The scale span and the unit text below know only these two units, so anything else is
    // brought to Celsius here.
    if (u != U_FAHRENHEIT && u != U_CELSIUS) {
        log_me("[%d]%s: temperature unit %u is neither Celsius nor Fahrenheit, using Celsius\n", 30, __func__,
               (U32)u);
        u = U_CELSIUS;
    }
    const U32 R = u == U_FAHRENHEIT ? 20 : 10;
    if (wide)
        U_WSTRING_vw_strncpy(unit, (u == U_FAHRENHEIT ? Degrees_F : Degrees_C)[nCurrentLanguage()], 8, TRUE);

    static TEMPERATURE_TRACE s_trace;  // view task only; too big for its stack
    T_N_HISTORY_vCopyTemperatureTrace(&s_trace, R);
    if (s_trace.bInitialCycle) return;

    auto display = [&](float internal) { return (float)dConvertFromInternal(internal, type, u); };
    const float Max = display(s_trace.fMax), Min = display(s_trace.fMin), T = display(s_trace.afReading[0]);
    // Keeps the scale still while the first reading stays within it. The span test forces new
    // limits after a change of unit and after a reset, when both limits are 0.
    if (!(T <= s32UpperRange && T >= s32LowerRange && (S64)s32UpperRange - s32LowerRange == (S64)R)) {
        const double span = (double)Max - (double)Min;
        const U32 D = span > 0 ? (U32)truncated(span) : 0;
        if (D > R) {
            // The readings spread wider than the scale, so it centres on the first one: 72.6 with
            // a span of 20 gives 82 and 62.
            s32UpperRange = truncated(T + R * 0.5);
            s32LowerRange = truncated(T - R * 0.5);
        } else if (D < R) {
            // Half of the spare room goes above the maximum, worked out in tenths. In Celsius a
            // maximum of 18.4 and a minimum of 15.1 give D = 3 and k = 35, so the upper limit is
            // (35 + 184) / 10 = 21 and the lower 11.
            const S64 k = (S64)(R - D) * 5;
            s32UpperRange = (S32)((k + truncated(Max * 10.0f)) / 10);
            // Derived from the upper limit so the span is exactly R, as the test above requires.
            s32LowerRange = s32UpperRange - (S32)R;
        } else {
            s32UpperRange = truncated(Max);
            s32LowerRange = truncated(Min);
        }
    }

    const S32 X = pt->x, Y = pt->y;
    S32 b0 = 0, b1 = 0;
    const bool boxes = h.eDataBoxOption == DATA_BOXES_ON;
    if (boxes) {
        b0 = T_INFO_nBoxWidth_SonarView(Y, Y);
        b1 = T_INFO_nBoxWidth_SonarView(Y - 15, Y);
    }

    const U32 W = u32TemperatureGraphWidth;
    const COLOR edge = C == 0 ? white : black, core = C == 0 ? black : white;
    for (U32 i = 0; i <= W && i < TEMPERATURE_TRACE_LENGTH; i++) {
        // Entry 0 belongs at the right end and later entries run to the left.
        const S64 x = (W == 800 ? 799 : (S64)X + W) - (S64)i;
        if (b1 == 0) {
            // Leaves the left columns free for the tick marks; the other branch does the same for
            // ticks placed beside a data box.
            if (x <= 17) continue;
        } else if (!(x >= 180 || (x <= 161 && b0 != 160))) {
            continue;
        }
        if (i == 0 && W != 800) continue;
        const float stored = s_trace.afReading[i];
        // Compared before conversion, because the marker is a stored value and not a display
        // temperature.
        if (stored == NO_TEMPERATURE) continue;
        const float v = display(stored);
        const float tenths = 10.0f * v;
        if (!(tenths > 10.0f * s32LowerRange && tenths < 10.0f * s32UpperRange)) continue;
        const S64 above = (S64)truncated(tenths) - 10 * (S64)s32LowerRange;
        // The scale is 40 pixels high, so a degree takes 4 pixels in Celsius and 2 in Fahrenheit.
        // With a lower limit of 11, a reading of 16.0 gives 4 * 50 / 10 = 20 above Y + 5.
        const S32 y = Y + 5 + (S32)((40 / R) * above / 10);
        // Each reading is a column of six pixels, four in the core colour between two in the
        // opposite one, so the trace stands out on light and dark pictures.
        filled(pBitmap, edge, (S32)x, y, 1, 1);
        filled(pBitmap, core, (S32)x, y - 4, 1, 4);
        filled(pBitmap, edge, (S32)x, y - 5, 1, 1);
    }

    const S32 x0 = X + (boxes && b1 != 0 ? 165 : 2);
    static const U32 tickWidth[5] = {10, 5, 10, 5, 10};
    // Five ticks 10 pixels apart cover the 40 pixel scale; the long ones mark the lower limit, the
    // middle and the upper limit.
    for (S32 i = 0; i < 5; i++) filled(pBitmap, C, x0, Y + 10 * i, tickWidth[i], 2);

    const S32 a = (S32)G_FONTS_u32GetAscenderHeight(font);
    // The offsets depend on the ascender so that this box ends at Y whatever the font.
    scaleLabel(pBitmap, font, unit, s32LowerRange, x0 + 9, Y + a - 23, Y + a - 20, 23 - a);
    scaleLabel(pBitmap, font, unit, s32UpperRange, x0 + 9, Y + 42, Y + 45, 23 - a);
}

// Gives the limits in the unit of the last chart that set them; both are 0 before that and after a
// reset.
void T_N_HISTORY_vGetTemperatureScale(S32* ps32Upper, S32* ps32Lower) {
    *ps32Upper = s32UpperRange;
    *ps32Lower = s32LowerRange;
}

// Call it on the view task, as the state it clears has no lock. With both limits at 0 the next
// chart has to choose a new scale, and a first depth of 0.1 or more counts as movement.
void T_N_HISTORY_vResetOverlays(void) {
    memset(s_fDepthHistory, 0, sizeof s_fDepthHistory);
    memset(s_u32FirstDepthEntry, 0, sizeof s_u32FirstDepthEntry);
    memset(s_u32NextDepthEntry, 0, sizeof s_u32NextDepthEntry);
    memset(s_bDrawMovingLine, 0, sizeof s_bDrawMovingLine);
    s32UpperRange = s32LowerRange = 0;
}
