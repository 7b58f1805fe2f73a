// The info window's tide and current graphs: the common frame, the curves, and the object window's
// graph from the chart engine's prediction (the list window's comes from the vector kit's, in
// t_nav_info_sites.cpp).
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "base/u_wstring.h"
#include "chartsource/u_chart_generic.h"
#include "graphics/g_bmp.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/u_info.h"
#include "navscreens/t_nav_info_priv.h"
#include "pilotbook/t_html_icons.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "runtime/u_convert.h"

namespace {

// The time axis is 384 pixels wide for 24 hours, so one pixel stands for 225 seconds and the grid
// lines, 96 pixels apart, for six hours. The same x range serves both graphs and the time mark, so
// these numbers must change together with those in s32Mark.
constexpr S32 kAxisLeft = 68, kAxisRight = 452;
constexpr S32 kGrid[] = {68, 164, 260, 356, 452};
// With a step of 1.6 pixels, 240 samples fill the 384 pixels of the axis; the plots thus take the
// samples as 360 seconds apart.
constexpr U32 kEngineSamples = 240;

// The engine's samples, kept as file statics (callers hold RES_NAV_INFO).
VOSSARTTIDE Tides[500];
S32 nTideSize;
VOSSARTCURRENT Currents[500];
S32 nCurrentSize;
// Converted values, one per sample, kept between the pass that finds the maximum and the pass that
// draws. A caller of the plot functions may hand in at most 500 samples.
float s_afHeights[500], s_afSpeeds[500], s_afDirections[500];

COLOR col(U32 entry) {
    return COLOR_colEntry(entry);
}

void vLine(BITMAP* b, U32 entry, S32 x0, S32 y0, S32 x1, S32 y1) {
    POINT a = {x0, y0}, e = {x1, y1};
    G_LINE_vDraw(b, col(entry), &a, &e);
}

// A narrow text in the current text form.
void vWiden(char* out, U32 n, const char* narrow) {
    memset(out, 0, n);
    U_WSTRING_vAscii2Unicode(out, narrow, n / 2 - 2, FALSE);
}

void vPut(BITMAP* b, U32 entry, S32 x, S32 y, const FONT_DEF* f, const char* s) {
    POINT at = {x, y};
    G_STRING_vPut(b, col(entry), &at, f, s);
}

// "%1d " and the unit text, right-aligned to end at the axis.
void vAxisLabel(BITMAP* b, S32 y, long value, const char* unit) {
    char n[32], text[128];
    snprintf(n, sizeof n, "%1ld ", value);
    vWiden(text, sizeof text, n);
    // The unit is appended as it is, so it must already be in the current text form; without one
    // the label is the number alone.
    if (unit) U_WSTRING_vw_strncat(text, unit, 48, FALSE);
    const FONT_DEF* f = T_NAV_INFO_pSmallFont();
    vPut(b, 128, kAxisLeft - (S32)G_STRING_u32GetWidth(f, text), y, f, text);
}

// Seconds since local midnight, 0 to 86399. The remainder takes the sign of the sum, so a negative
// one is moved up by a day: date 1000 with offset -3600 gives -2600, then 83800. The sum is formed
// in 64 bits and cannot overflow.
S32 s32DayPhase(S32 nGraphDate, S32 s32Offset) {
    const S64 t = ((S64)nGraphDate + s32Offset) % 86400;
    return (S32)(t < 0 ? t + 86400 : t);
}

// Clears the whole bitmap, so it has to run before anything else is drawn. The y values grow
// upwards: s32Bottom is the smaller one.
void vFrame(BITMAP* b, S32 nGraphDate, S32 s32Bottom, S32 s32Top, S32 s32Labels) {
    U32 format = F_12HOUR;
    if (!H_DATABASE_bFetchU32(FCC("SITF"), &format)) format = F_12HOUR;
    G_BMP_vSet(b, col(237));
    char time[64] = {}, date[64] = {};
    T_INFO_vFormatTime((U32)nGraphDate, FALSE, FALSE, time, date, nullptr);
    const FONT_DEF* big = T_NAV_INFO_pTextFont();
    const S32 w = (S32)G_STRING_u32GetWidth(big, date);
    vPut(b, 241, (460 - w) / 2, 156, big, date);
    // The arrows follow the width of the date: at 100 pixels the date spans 180 to 280, the left
    // arrow ends at 175 and the right one starts at 285.
    const POINT prev = {(460 - w) / 2 - (S32)G_ICON_u32GetWidth(&previous_arrow_icon) - 5, 152};
    G_ICON_vPut(b, &previous_arrow_icon, &prev);
    const POINT next = {235 + w / 2, 152};
    G_ICON_vPut(b, &next_arrow_icon, &next);
    for (S32 x : kGrid) vLine(b, 131, x, s32Bottom, x, s32Top);
    static const char* const k12[] = {"12AM", "6AM", "12PM", "6PM", "12AM"};
    static const char* const k24[] = {"0:00", "6:00", "12:00", "18:00", "0:00"};
    const FONT_DEF* small = T_NAV_INFO_pSmallFont();
    for (int i = 0; i < 5; i++) {
        char text[32];
        vWiden(text, sizeof text, format == F_12HOUR ? k12[i] : k24[i]);
        const S32 tw = (S32)G_STRING_u32GetWidth(small, text);
        // The outer labels are kept inside the axis ends, the first starting at 68 and the last
        // ending at 454; the three between are centred on their grid lines.
        const S32 x = i == 0 ? kAxisLeft : i == 4 ? 454 - tw : kGrid[i] - tw / 2;
        vPut(b, 128, x, s32Labels, small, text);
    }
}

// The x of the graph's time, in steps of two pixels per 450 seconds: midnight gives 68, noon 2 *
// (96 + 34) = 260, and the last second of the day 450.
S32 s32Mark(S32 nGraphDate, S32 s32Offset) {
    return 2 * (s32DayPhase(nGraphDate, s32Offset) / 450 + 34);
}

// The result can point into buf, which must therefore live as long as the text is used.
const char* pcUnit(UNIT_TYPE u, U32 lang, char* buf, U32 n) {
    const char* s = H_DATABASE_pcUnitsString(u, lang);
    if (!s) return nullptr;
    // The depth unit comes in English (narrow) and is shown in the current text form.
    if (lang == 0) {
        vWiden(buf, n, s);
        return buf;
    }
    return s;
}

}  // namespace

// Seconds to add to the clock to get local time; the zone is stored in minutes. A zone of -300
// with daylight saving gives -18000 + 3600 = -14400.
S32 T_NAV_INFO_s32LocalOffset(void) {
    S32 zone = 0;
    BOOLEAN dst = FALSE;
    H_DATABASE_bFetchS32(FCC("SLTZ"), &zone);
    H_DATABASE_bFetchBoolean(FCC("SDST"), &dst);
    return zone * 60 + (dst ? 3600 : 0);
}

// Takes heights in metres and scales them, in the user's depth unit, to y 26 to 146. Heights from
// -0.4 to 2.3 give a scale of -1 to 3: zero lies at 26 + 120 / 4 = 56 and the peak at 26 + 99 =
// 125.
void T_NAV_INFO_vPlotTides(BITMAP* b, S32 nGraphDate, S32 s32Offset, const float* pHeights, U32 u32Count,
                           double dStep) {
    vFrame(b, nGraphDate, 26, 146, 2);
    const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_DEPTH);
    double mx = -1000, mn = 1000;
    for (U32 i = 0; i < u32Count; i++) {
        double h = dConvertFromInternal(dConvertToInternal(pHeights[i], D_DEPTH, U_METRES), D_DEPTH, units);
        // Written as a negated range test so that a NaN, which fails every comparison, is also
        // replaced by zero.
        if (!(h >= -100 && h <= 100)) h = 0;
        s_afHeights[i] = (float)h;
        if (h > mx) mx = h;
        if (h < mn) mn = h;
    }
    // Adding or taking half a unit before rounding moves the limits outwards to whole units, so
    // that no point leaves the frame.
    long highest = u32Count ? lrint(mx + 0.5) : 0;
    long lowest = u32Count ? lrint(mn - 0.5) : 0;
    // Zero is forced into the scale, even when all heights lie on one side of it.
    if (highest < 0) highest = 0;
    if (lowest > 0) lowest = 0;
    // A day of zero heights has no range: it is scaled as one unit.
    const long range = highest > lowest ? highest - lowest : 1;
    char ub[64];
    const char* unit = pcUnit(units, 0, ub, sizeof ub);
    vAxisLabel(b, 26, lowest, unit);
    vAxisLabel(b, 130, highest, unit);
    vLine(b, 131, kAxisLeft, 26, kAxisRight, 26);
    vLine(b, 131, kAxisLeft, 146, kAxisRight, 146);
    const S32 zero = lowest < 0 ? (S32)(26 + (-lowest * 120) / range) : 86;
    vLine(b, 131, kAxisLeft, zero, kAxisRight, zero);
    S32 px = 0, py = 0;
    for (U32 i = 0; i < u32Count; i++) {
        const S32 x = kAxisLeft + (S32)(dStep * i);
        const S32 y = 26 + (S32)lrint((s_afHeights[i] - lowest) * 120.0 / range);
        if (i) vLine(b, 128, px, py, x, y);
        px = x;
        py = y;
    }
    // Drawn after the curve so that the mark stays visible where they cross.
    const S32 mark = s32Mark(nGraphDate, s32Offset);
    vLine(b, 241, mark, 27, mark, 145);
}

// Draws two panels over one time axis: speed at y 82 to 142 and direction at y 1 to 61. Speeds
// come in knots; with bAbsolute their sign is dropped, without it a negative speed makes the
// sample invalid.
void T_NAV_INFO_vPlotCurrents(BITMAP* b, S32 nGraphDate, S32 s32Offset, const float* pSpeeds,
                              const float* pDirections, U32 u32Count, double dStep, BOOLEAN bAbsolute) {
    vFrame(b, nGraphDate, 82, 142, 64);
    for (S32 x : kGrid) vLine(b, 131, x, 1, x, 61);
    const UNIT_TYPE units = H_DATABASE_CurrentUnits(D_SPEED);
    const UNIT_TYPE heading = H_DATABASE_CurrentUnits(D_HEADING);
    double mx = -1000;
    for (U32 i = 0; i < u32Count; i++) {
        double s = bAbsolute ? fabs(pSpeeds[i]) : pSpeeds[i];
        s = dConvertFromInternal(dConvertToInternal(s, D_SPEED, U_KNOTS), D_SPEED, units);
        double d = pDirections[i];
        // An invalid sample, NaN included, loses both speed and direction, which the slack water
        // test below relies on to carry the last direction on.
        if (!(s <= 100) || (!bAbsolute && s < 0) || !(d >= 0 && d <= 360)) s = d = 0;
        s_afSpeeds[i] = (float)s;
        s_afDirections[i] = (float)d;
        if (s > mx) mx = s;
    }
    long highest = u32Count ? lrint(mx + 0.5) : 0;
    // A day without current has no speed range: it is scaled as one unit.
    const long range = highest > 0 ? highest : 1;
    const U32 lang = (U32)nCurrentLanguage() % NUMBER_OF_LANGUAGES;
    const char* speedUnit = H_DATABASE_pcUnitsString(units, lang);
    const char* headingUnit = H_DATABASE_pcUnitsString(heading, lang);
    vAxisLabel(b, 82, 0, speedUnit);
    vAxisLabel(b, 126, highest, speedUnit);
    vAxisLabel(b, 1, 0, headingUnit);
    vAxisLabel(b, 45, 359, headingUnit);
    vLine(b, 131, kAxisLeft, 82, kAxisRight, 82);
    vLine(b, 131, kAxisLeft, 142, kAxisRight, 142);
    vLine(b, 131, kAxisLeft, 1, kAxisRight, 1);
    vLine(b, 131, kAxisLeft, 61, kAxisRight, 61);
    float variation = 0;
    H_DATABASE_bFetchFloat(FCC("IMGV"), &variation);
    S32 px = 0, sy = 0, dy = 0;
    for (U32 i = 0; i < u32Count; i++) {
        const S32 x = kAxisLeft + (S32)(dStep * i);
        // With a top of 2 units, a speed of 1.5 lands at 82 + 45 = 127.
        const S32 y = 82 + (S32)lrint(s_afSpeeds[i] * 60.0 / range);
        double d = s_afDirections[i];
        S32 ny;
        // The first sample has no predecessor, so it is plotted at its own direction even in slack
        // water.
        if (i && s_afSpeeds[i] < 0.2 && d == 0) {
            ny = dy;  // slack water: no direction
        } else {
            // Adding 360 first keeps the result from going negative: 5 degrees with a variation of
            // 10 becomes 355, plotted at 1 + 59 = 60.
            if (heading == U_DEG_MAGNETIC) d = fmod(d + 360.0 - variation, 360.0);
            ny = 1 + (S32)lrint(d / 6.0);
        }
        if (i) {
            vLine(b, 128, px, sy, x, y);
            vLine(b, 128, px, dy, x, ny);
        }
        px = x;
        sy = y;
        dy = ny;
    }
    const S32 mark = s32Mark(nGraphDate, s32Offset);
    vLine(b, 241, mark, 83, mark, 141);
    vLine(b, 241, mark, 2, mark, 60);
}

// On FALSE the bitmap is left as it was, since drawing starts after the samples have been fetched
// and counted.
BOOLEAN T_NAV_INFO_bDrawVossartGraph(void) {
    BITMAP* b = s_VossartInfo.pGraphBitmap;
    if (!b) return FALSE;
    const S32 offset = T_NAV_INFO_s32LocalOffset();
    const S32 date = s_VossartInfo.nGraphDate;
    // Steps back to the local midnight, expressed in clock time: date 50000 with offset -14400 has
    // a day phase of 35600, so the day starts at 14400.
    const S32 start = date - s32DayPhase(date, offset);
    if (s_VossartInfo.bGraphIsTideStation) {
        nTideSize = 0;
        if (!U_CHART_GENERIC_bGetVossartTideInfo(start, start + 86400, Tides, &nTideSize)) return FALSE;
        // Fewer samples would leave part of the day empty, so the graph is refused; samples beyond
        // 240 are ignored.
        if (nTideSize < (S32)kEngineSamples) return FALSE;
        static float h[kEngineSamples];
        for (U32 i = 0; i < kEngineSamples; i++) h[i] = Tides[i].fTideHight;
        T_NAV_INFO_vPlotTides(b, date, offset, h, kEngineSamples, 1.6);
    } else {
        nCurrentSize = 0;
        if (!U_CHART_GENERIC_bGetVossartCurrentInfo(0, start, start + 86400, Currents, &nCurrentSize)) return FALSE;
        if (nCurrentSize < (S32)kEngineSamples) return FALSE;
        static float s[kEngineSamples], d[kEngineSamples];
        for (U32 i = 0; i < kEngineSamples; i++) {
            s[i] = Currents[i].fCurrentSpeed;
            d[i] = Currents[i].fCurrentDirection;
        }
        T_NAV_INFO_vPlotCurrents(b, date, offset, s, d, kEngineSamples, 1.6, TRUE);
    }
    return TRUE;
}
