/*
 * Draws the circular sonar flasher: a ring of 1024 sectors with the shallow end at the top and
 * depth growing clockwise, plus the dial, labels and readouts around it.
 * T_N_HISTORY_vDrawCircularFlasher copies the shared history state under RES_S_INFO, then fetches
 * the beam, turns it into one colour per sector, paints the ring and lays icons and texts over it.
 * Zoom redistributes the sectors, so the ring, the tick labels and the cursor readout each compute
 * the same three-part split and have to be changed together. The zoom and cursor atomics are read
 * during the drawing.
 */
#include "history/t_n_history_flasher.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <algorithm>

#include "base/u_wstring.h"
#include "graphics/g_arc.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_icon.h"
#include "graphics/g_pixel.h"
#include "graphics/g_string.h"
#include "history/t_n_history_ascope.h"
#include "history/t_n_history_flasher_icons.h"
#include "history/t_n_history_intake.h"
#include "history/t_n_history_labels.h"
#include "history/t_n_history_view.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "runtime/error.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/lsvc_objects.h"
#include "runtime/u_convert.h"
#include "runtime/u_reset.h"
#include "sonar/t_n_ping_internal.h"
#include "sonar/t_n_process.h"
#include "texts/u_text_menu.h"

// Equal to FLASHER_RTS_ASCOPE it draws each sector as a centred bar of variable length; other
// values fill the ring.
std::atomic<U32> s_u32FlasherRTS{66};
std::atomic<BOOLEAN> s_bFlasherZoomOn{FALSE};
std::atomic<U8> s_zoomFlasherLevel{0};
// 0 to 10 moves the zoom window from the shallow end to the deep end; 10 shows the last quarter of
// the range.
std::atomic<U8> s_u8FlasherZoomPos{10};
std::atomic<BOOLEAN> s_bFlasherCurorOn{FALSE};
std::atomic<U16> s_u16FlasherCursorPos{0};
std::atomic<U8> s_u8FlasherCursorPressed{0};
std::atomic<U8> s_u8cursor_counter{0};
std::atomic<BOOLEAN> s_bShowCursorData{FALSE};

const U8 u8ZoomFlasherTable[1] = {2};

namespace {

constexpr U32 kOctant = FLASHER_SECTORS / 8;
// Sizes s_au8ZoomFetch, so it must not be less than the largest entry of u8ZoomFlasherTable.
constexpr U32 kMaxZoom = 2;
constexpr COLOR kYellow = 0xFFE0;
constexpr COLOR kGreen = 0x56E1;

// Cotangents of the sector borders in the first octant, times 65536, falling as k grows. The
// cotangent of 0 is infinite, so entry 0 is the largest S32; entry 1 is about 163 * 65536, which
// still fits.
struct TangentTable {
    S32 v[kOctant];
    TangentTable() {
        v[0] = 0x7FFFFFFF;
        for (U32 k = 1; k < kOctant; k++) v[k] = (S32)lround(65536.0 / tan(k * 2.0 * M_PI / FLASHER_SECTORS));
    }
};
const TangentTable s_tangents;

// The view task's buffers, kept between refreshes.
U8 u8RtsValues[FLASHER_SECTORS];
U8 s_au8ZoomFetch[FLASHER_SECTORS * kMaxZoom];
COLOR ColorRTSData[FLASHER_SECTORS];
S32 s_FlasherColorRTSIndex[FLASHER_SECTORS];
FLASHER_ASCOPE_POSITION s_aValidPosition[FLASHER_SECTORS];
float s_fZoomDepthValues[FLASHER_ZOOM_LABELS];
// What s_fZoomDepthValues was computed from; valid starts false as a static, so the first zoomed
// drawing computes the depths.
struct {
    U32 upper, lower, pos, level;
    bool valid;
} s_zoomLabelKey;

COLOR tableColour(U32 i) {
    return COLOR_colEntry(i);
}

// Callers count on it not coming back: T_N_HISTORY_ptFlasherLabelOrigin has no return value after
// the call.
[[noreturn]] void fatal(const char* what) {
    ERROR_error(__FILE__, __LINE__, what);
    U_RESET_vReset(FALSE, FALSE);
}

U32 fetchU32(const char (&key)[5], U32 dflt) {
    U32 v = dflt;
    return H_DATABASE_bFetchU32(FCC(key), &v) ? v : dflt;
}

const FONT_DEF* sans(U32 size) {
    switch (size) {
        case 14:
            return sans_size14_font_def_ptr;
        case 16:
            return sans_size16_font_def_ptr;
        case 17:
            return sans_size17_font_def_ptr;
        default:
            return sans_size21_font_def_ptr;
    }
}

const FONT_DEF* bold(U32 size) {
    switch (size) {
        case 9:
            return sans_bold_size9_font_def_ptr;
        case 14:
            return sans_bold_size14_font_def_ptr;
        case 16:
            return sans_bold_size16_font_def_ptr;
        case 17:
            return sans_bold_size17_font_def_ptr;
        case 19:
            return sans_bold_size19_font_def_ptr;
        case 21:
            return sans_bold_size21_font_def_ptr;
        case 32:
            return sans_bold_size32_font_def_ptr;
        case 38:
            return sans_bold_size38_font_def_ptr;
        default:
            return sans_bold_size62_font_def_ptr;
    }
}

// Our own texts are narrow; the wide languages draw them widened.
struct Text {
    char buf[200];
    explicit Text(const char* narrow) { U_WSTRING_vAscii2Unicode(buf, narrow, sizeof buf, FALSE); }
};

U32 width(const FONT_DEF* f, const char* narrow) {
    return G_STRING_u32GetWidth(f, Text(narrow).buf);
}

// Draws at the anchor, which moves to the end of the text.
void put(BITMAP* b, COLOR c, POINT* at, const FONT_DEF* f, const char* narrow) {
    G_STRING_vPut(b, c, at, f, Text(narrow).buf);
}

void putAt(BITMAP* b, COLOR c, PIXEL x, PIXEL y, const FONT_DEF* f, const char* narrow) {
    POINT at = {x, y};
    put(b, c, &at, f, narrow);
}

void icon(BITMAP* b, const ICON* i, PIXEL x, PIXEL y) {
    const POINT at = {x, y};
    G_ICON_vPut(b, i, &at);
}

const char* unitText(U32 u) {
    return u == U_METRES ? "m" : u == U_FEET ? "ft" : "fthm";
}

// Everything the renderer copies under mutex 28.
struct Snapshot {
    // Digits are the range as the labels print it; samples are the same window's bounds in the
    // beam data.
    U32 upperDigits, lowerDigits, upperSample, lowerSample;
    BEAM rts;
    S8 gain;
    BOOLEAN ice;
    float currentDepth;
    U32 rejection, coneAngle;
    CIRCULAR_FLASHER_DESCRIPTOR dial;
    COLOR background;
};

void fillValues(const Snapshot& s) {
    if (s_bEndFill) {
        memset(u8RtsValues, 0, sizeof u8RtsValues);
        return;
    }
    // An inverted or empty window gives a span of 0; the plain difference would wrap to a huge
    // unsigned number.
    const U32 span = s.lowerSample > s.upperSample ? s.lowerSample - s.upperSample : 0;
    if (s_bFlasherZoomOn && s.ice) {
        const U32 pos = s_u8FlasherZoomPos;
        if (pos > 10) return;  // the previous refresh's values stay
        // A factor of 2 fetches 2048 values over the whole range, twice what the ring shows, and
        // T_N_HISTORY_vFlasherZoomCompose thins them out.
        const U32 z = T_N_HISTORY_u32FlasherZoomFactor(s_zoomFlasherLevel);
        T_N_PROCESS_vGetRtsDataForDisplay(s.rts, s_au8ZoomFetch, s.upperSample, span, z * FLASHER_SECTORS);
        T_N_HISTORY_vFlasherZoomCompose(s_au8ZoomFetch, z, pos, u8RtsValues);
        return;
    }
    T_N_PROCESS_vGetRtsDataForDisplay(s.rts, u8RtsValues, s.upperSample, span, FLASHER_SECTORS);
}

// Text of a label depth: whole values and 999.95 on without decimals.
void labelText(float v, char* out, size_t n) {
    if (v >= 999.95f || v == floorf(v))
        snprintf(out, n, "%1.0f", v);
    else
        snprintf(out, n, "%1.1f", v);
}

void drawTickLabels(BITMAP* b, const Snapshot& s) {
    const FONT_DEF* f = U_WSTRING_bIsUnicodeLanguage() ? wide_size14_font_def_ptr : sans_size14_font_def_ptr;
    const BOOLEAN zoom = s_bFlasherZoomOn;
    const U32 U = s.upperDigits, L = s.lowerDigits, p = s_u8FlasherZoomPos, level = s_zoomFlasherLevel;
    if (zoom && (!s_zoomLabelKey.valid || s_zoomLabelKey.upper != U || s_zoomLabelKey.lower != L ||
                 s_zoomLabelKey.pos != p || s_zoomLabelKey.level != level)) {
        for (U32 j = 0; j < FLASHER_ZOOM_LABELS; j++)
            s_fZoomDepthValues[j] = T_N_HISTORY_fFlasherZoomLabelDepth(U, L, p, j);
        s_zoomLabelKey = {U, L, p, level, true};
    }
    const S32 H = (S32)G_FONTS_u32GetHeight(f) - (S32)G_FONTS_u32GetDescenderHeight(f) -
                  (S32)G_FONTS_u32GetAscenderHeight(f);
    for (U32 k = 0; k < 10; k++) {
        const FLASHER_TICK_MARK& t = s.dial.TickMark[k];
        if (t.Style == TINY_TICK) continue;
        if (t.Style != MAJOR_TICK_WITH_LABEL && t.Style != MINOR_TICK_WITH_LABEL) fatal("Invalid tick style");
        // Zoom depths are spaced a twentieth of the ring apart and the ten ticks take the even
        // entries. Without zoom, tick 5 of a range 0 to 40 is 20.
        const float depth =
            zoom ? s_fZoomDepthValues[2 * k] : (float)U + (float)k * ((float)L - (float)U) / 10.0f;
        char text[32];
        labelText(depth, text, sizeof text);
        const S32 W = (S32)width(f, text) - 1;
        POINT at = T_N_HISTORY_ptFlasherLabelOrigin(t.Finish, t.Justification, W, H);
        put(b, tableColour(35), &at, f, text);
    }
}

// Two texts in two sizes drawn as one, ending at x or centred on it.
void pair(BITMAP* b, COLOR c1, COLOR c2, const char* t1, const FONT_DEF* f1, const char* t2,
          const FONT_DEF* f2, PIXEL x, PIXEL y, bool centred) {
    // Both widths are needed before the first text is placed; the first put then leaves the anchor
    // where the second begins.
    const S32 w = (S32)(width(f1, t1) + width(f2, t2));
    POINT at = {centred ? x - w / 2 : x - w, y};
    put(b, c1, &at, f1, t1);
    put(b, c2, &at, f2, t2);
}

// Centred in the 89-pixel column of the full dial's left readouts.
PIXEL column(PIXEL left, U32 w) {
    return left + (89 - (S32)w) / 2;
}

void drawCursorOrZoomRange(BITMAP* b, const Snapshot& s, U32 units) {
    const COLOR white = tableColour(35);
    const U32 U = s.upperDigits, L = s.lowerDigits;
    char v[48];
    // The cursor readout takes the place of the zoom range while s_bShowCursorData is set, since
    // both use the same corner.
    if (s_bShowCursorData) {
        putAt(b, white, 775 - (S32)width(bold(14), "CURSOR"), 443, bold(14), "CURSOR");
        snprintf(v, sizeof v, "%.1f",
                 T_N_HISTORY_fFlasherCursorDepth(U, L, s_bFlasherZoomOn, s_u8FlasherZoomPos,
                                                 s_u16FlasherCursorPos));
        pair(b, tableColour(241), tableColour(241), v, bold(21), unitText(units), bold(17), 775, 417, false);
    } else if (s_bFlasherZoomOn) {
        putAt(b, white, 775 - (S32)width(bold(14), "ZOOM RANGE"), 443, bold(14), "ZOOM RANGE");
        // The window starts at 0.075 of the span for each position and covers a quarter: with 0 to
        // 40 and position 10 the text is 30.0-40.0.
        const float d1 = (float)U + 0.075f * (float)s_u8FlasherZoomPos * ((float)L - (float)U);
        const float d2 = d1 + 0.25f * ((float)L - (float)U);
        snprintf(v, sizeof v, "%.1f-%.1f", d1, d2);
        pair(b, kYellow, kYellow, v, bold(21), unitText(units), bold(17), 775, 417, false);
    }
}

void drawRange(BITMAP* b, const Snapshot& s, bool full, U32 units) {
    const S32 P = full ? 800 : FLASHER_HALF_PANE_WIDTH;
    putAt(b, tableColour(35), (P - (S32)width(bold(14), "RANGE")) / 2, 315, bold(14), "RANGE");
    char v[32];
    snprintf(v, sizeof v, "%d-%d", (int)s.upperDigits, (int)s.lowerDigits);
    pair(b, tableColour(241), tableColour(241), v, bold(19), unitText(units), bold(16), P / 2, 287, true);
    float lower = 0;
    H_DATABASE_bFetchFloat(FCC("SSLD"), &lower);
    icon(b, lower < 0.6096f ? &Ice_Flasher_Range_Mode_Auto : &Ice_Flasher_Range_Mode_Manual, full ? 464 : 312,
         285);
}

void drawBattery(BITMAP* b, bool full) {
    S32 pct = 0;
    H_DATABASE_bFetchS32(FCC("IBAT"), &pct);
    char v[16];
    snprintf(v, sizeof v, "%d%%", (int)pct);
    if (full) {
        icon(b, s_FlasherBattery[T_N_HISTORY_u32FlasherBatteryIcon(pct)], 715, 164);
        putAt(b, tableColour(241), column(696, width(bold(17), v)), 136, bold(17), v);
    } else {
        putAt(b, tableColour(35), 483 - (S32)width(bold(14), "BATTERY"), 450, bold(14), "BATTERY");
        putAt(b, pct <= 20 ? tableColour(36) : kGreen, 483 - (S32)width(bold(21), v), 427, bold(21), v);
    }
}

void drawRejection(BITMAP* b, const Snapshot& s, bool full, U32 transducer) {
    if (transducer != 27) return;
    const U32 r = s.rejection;
    const ICON* i = (r >= 1 && r <= 6)
                        ? (full ? &Ice_Flasher_CHIRP_Icon_Full[r - 1] : &Ice_Flasher_CHIRP_Icon_Half[r - 1])
                        : (full ? &Ice_Flasher_CHIRP_Icon_Full_Off : &Ice_Flasher_CHIRP_Icon_Half_Off);
    if (full)
        icon(b, i, 698, 12);
    else
        icon(b, i, 408, 14);
}

void drawGainAndPalette(BITMAP* b, bool full) {
    const U32 gain = fetchU32("SSS2", 0);
    if (gain >= 1 && gain <= FLASHER_GAIN_ICONS) icon(b, s_pGainIconList[gain - 1], full ? 358 : 206, 156);
    // A stored palette outside the list draws no icon rather than reading past it.
    const U32 palette = fetchU32("SSPL", 0);
    if (palette >= 1 && palette <= FLASHER_PALETTE_ICONS)
        icon(b, s_pPaletteIconList[palette - 1], full ? 310 : 158, 205);
}

void drawCone(BITMAP* b, const Snapshot& s, bool full, U32 transducer) {
    U32 angle = 0;
    const FLASHER_CONE cone =
        T_N_HISTORY_eFlasherCone(transducer, s.rejection, s.coneAngle, fetchU32("SSSV", 0), &angle);
    if (cone == FLASHER_CONE_NONE) return;
    // Indexed by FLASHER_CONE, so the order here must follow that enum, with no icon for
    // FLASHER_CONE_NONE.
    static const ICON* const kFull[] = {nullptr, &Ice_Flasher_Cone_Angle_Wide, &Ice_Flasher_Cone_Angle_Narrow,
                                        &Ice_Flasher_Cone_Angle_Dual};
    static const ICON* const kHalf[] = {nullptr, &Ice_Flasher_Half_Cone_Angle_Wide,
                                        &Ice_Flasher_Half_Cone_Angle_Narrow,
                                        &Ice_Flasher_Half_Cone_Angle_Dual};
    const COLOR value = tableColour(241);
    char a[16];
    snprintf(a, sizeof a, "%d", (int)angle);
    const char degree[2] = {(char)0xBA, 0};
    if (full) {
        if (s.rejection == 0) {
            putAt(b, tableColour(35), column(18, width(bold(14), "CONE")), 331, bold(14), "CONE");
            icon(b, kFull[cone], 38, 160);
            const U32 w = width(bold(21), a) + width(bold(21), degree);
            POINT at = {column(18, w), 299};
            put(b, value, &at, bold(21), a);
            put(b, value, &at, bold(21), degree);
        } else {
            icon(b, &Ice_Flasher_CHIRP_Icon_Full_Large, 21, 290);
            icon(b, kFull[cone], 38, 160);
        }
    } else {
        if (s.rejection != 0) icon(b, &Ice_Flasher_CHIRP_Icon_Half_Small, 5, 89);
        icon(b, kHalf[cone], 14, 34);
        if (s.rejection == 0) {
            POINT at = {14, 88};
            put(b, value, &at, bold(16), a);
            put(b, value, &at, bold(16), degree);
        }
    }
    // Diameter of the cone at the current depth, 2 * depth * tan(angle / 2); dividing by 360 both
    // halves the angle and turns it into radians. A depth of 10 m and 60 degrees give 11.5,
    // printed as 12 m.
    double d = 2.0 * (double)s.currentDepth * tan((double)angle * M_PI / 360.0);
    const U32 suds = fetchU32("SUDS", 0);
    const bool feet = suds == 2 || suds == 32;
    if (feet) d = dConvertFromInternal(d, D_DEPTH, U_FEET);
    char v[32];
    snprintf(v, sizeof v, "%.0f", d);
    const char* unit = feet ? "ft" : "m";
    if (full) {
        const U32 w = width(bold(21), v) + width(bold(17), unit);
        POINT at = {column(18, w), 136};
        put(b, value, &at, bold(21), v);
        put(b, value, &at, bold(17), unit);
    } else {
        POINT at = {45, 34};
        put(b, value, &at, bold(19), v);
        put(b, value, &at, bold(14), unit);
    }
}

void drawFrequency(BITMAP* b, const Snapshot& s, bool full) {
    if (s.rejection != 0) return;
    char text[100] = {};
    T_N_HISTORY_vGet2DFreqencyString(text, t_n_ping::s_u32ChirpTypeShared.load(), FALSE);
    const FONT_DEF* f = full ? sans(14) : bold(9);
    POINT at = full ? POINT{26, 25} : POINT{14, 17};
    // These texts go to G_STRING_vPut as they are, not through put, which would run them through
    // the narrow-to-wide conversion.
    G_STRING_vPut(b, tableColour(35), &at, f, text);
    G_STRING_vPut(b, tableColour(241), &at, f, Freq_kHz[nCurrentLanguage()]);
}

void drawDepth(BITMAP* b, const Snapshot& s, bool full, U32 units) {
    // Without a positive depth the readout blinks: nothing is drawn while the blink state is off.
    if (s.currentDepth <= 0 && !T_INFO_bBlinkState()) return;
    char value[T_INFO_VALUE_SIZE] = {}, whole[T_INFO_VALUE_SIZE] = {};
    T_INFO_vFormatDepth(s.currentDepth, (UNIT_TYPE)units, value, FALSE);
    const char* tenths = nullptr;
    const bool split = T_INFO_pSplitTenths(value, whole, &tenths, FALSE);
    const char* first = split ? whole : value;
    const char* unit = unitText(units);
    const COLOR white = tableColour(35);
    // The unit is left out of the width, so the number is centred and the unit hangs on its right.
    const U32 w = width(bold(62), first) + (split ? width(bold(38), tenths) : 0);
    POINT at = {(full ? 400 : 248) - (S32)w / 2, 217};
    put(b, white, &at, bold(62), first);
    if (split) put(b, white, &at, bold(38), tenths);
    put(b, white, &at, bold(17), unit);
}

void drawTime(BITMAP* b, bool full) {
    const U32 now = fetchU32("IDTM", 0);
    // A clock that is 0 or cannot be read draws neither time nor date.
    if (now == 0) return;
    const U32 format = fetchU32("SITF", 0);
    S32 zone = 0;
    U32 dst = 0;
    time_t t = (time_t)now;
    // Zone and daylight flag are applied together or not at all. The zone is in minutes: -300 with
    // the flag set shifts by -18000 + 3600 = -14400 seconds.
    if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone) && H_DATABASE_bFetchU32(FCC("SDST"), &dst))
        t += 60 * (time_t)zone + (dst ? 3600 : 0);
    // The unit's clock runs on UTC; the zone is added above.
    struct tm tm {};
    gmtime_r(&t, &tm);
    char text[32];
    if (format == 4) {
        snprintf(text, sizeof text, "%02d:%02d", tm.tm_hour, tm.tm_min);
    } else {
        const int h = tm.tm_hour == 0 ? 12 : tm.tm_hour > 12 ? tm.tm_hour - 12 : tm.tm_hour;
        snprintf(text, sizeof text, "%d:%02d", h, tm.tm_min);
    }
    POINT at = full ? POINT{25, 432} : POINT{16, 445};
    put(b, tableColour(35), &at, bold(full ? 32 : 21), text);
    if (format == 3)
        putAt(b, tableColour(241), at.x + 3, full ? 444 : 450, sans(full ? 17 : 14),
              tm.tm_hour <= 11 ? "AM" : "PM");
    const U32 order = fetchU32("SIDF", 0);
    // tm_year counts from 1900, so 2024 is 124 and prints as 24.
    const int yy = tm.tm_year - 100;
    if (order == 1)
        snprintf(text, sizeof text, "%02d.%02d.%02d", tm.tm_mday, tm.tm_mon + 1, yy);
    else if (order == 2)
        snprintf(text, sizeof text, "%02d.%02d.%02d", yy, tm.tm_mon + 1, tm.tm_mday);
    else
        snprintf(text, sizeof text, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, yy);
    putAt(b, tableColour(35), full ? 27 : 15, full ? 410 : 427, sans(full ? 16 : 14), text);
}

}  // namespace

const S32* const fpTangentTable1024 = s_tangents.v;

U32 T_N_HISTORY_u32FlasherZoomFactor(U32 u32Level) {
    if (u32Level >= sizeof u8ZoomFlasherTable) {
        log_me("[%d]%s: flasher zoom level %u out of range, level 0 used", __LINE__, __func__,
               (unsigned)u32Level);
        u32Level = 0;
    }
    return u8ZoomFlasherTable[u32Level];
}

// Fills the ring from z * 1024 fetched values: 512 go in one to one as the magnified window, and
// the rest are thinned to one value in step. For z = 2 and position 5, step is 3, b is 768 and e
// is 1280, which gives 256 + 512 + 256 sectors.
void T_N_HISTORY_vFlasherZoomCompose(const U8* pu8Fetched, U32 u32Zoom, U32 u32Pos, U8* pu8Out) {
    const U32 z = u32Zoom, n = z * FLASHER_SECTORS, step = 2 * z - 1;
    const U32 b = z * ((u32Pos * FLASHER_SECTORS * step / (2 * z)) / 10), e = b + 512;
    // Rounding can yield one value too many, so the loops stop at a full ring: position 1 has b =
    // 152 and would give 51 + 512 + 462 = 1025.
    U32 out = 0;
    for (U32 i = 0; i < b && out < FLASHER_SECTORS; i += step) pu8Out[out++] = pu8Fetched[i];
    for (U32 i = b; i < e && i < n && out < FLASHER_SECTORS; i++) pu8Out[out++] = pu8Fetched[i];
    for (U32 i = e; i < n && out < FLASHER_SECTORS; i += step) pu8Out[out++] = pu8Fetched[i];
    while (out < FLASHER_SECTORS) pu8Out[out++] = 0;
}

void vDrawSectors(BITMAP* pBitmap, const COLOR* pColors, const S32* pIndex, PIXEL CenterX, PIXEL CenterY,
                  U16 u16InsideRadiusPixels, U16 u16Width, BOOLEAN bAscope) {
    const S32 inner = u16InsideRadiusPixels, outer = inner + u16Width;
    // The pixels below are written through a pointer with no clip test of their own, so a ring
    // that does not fit whole is not drawn at all.
    if (CenterX - outer < pBitmap->s32ClipLeft || CenterX + outer > pBitmap->s32ClipRight ||
        CenterY - outer < pBitmap->s32ClipBottom || CenterY + outer > pBitmap->s32ClipTop)
        return;
    if (bAscope) {
        for (U32 i = 0; i < FLASHER_SECTORS; i++) {
            U32 len = u16Width;
            // Marker sectors keep the full width; others take a length in 256ths of it from their
            // colour index, held to 0 to 31.
            if (pColors[i] != FLASHER_MARKER_COLOR) {
                const S32 c = std::min<S32>(std::max<S32>(pIndex[i], 0), 31);
                len = (U32)s_s32ColorAScopeLength2D[c] * u16Width / 256;
            }
            // The bar is centred in the ring: inner 182, width 53 and length 21 give radii 198 to
            // 219.
            s_aValidPosition[i].u16Inside = (U16)(inner + (u16Width - len) / 2);
            s_aValidPosition[i].u16Outside = (U16)(s_aValidPosition[i].u16Inside + len);
        }
    }
    const S32* cot = fpTangentTable1024;
    const S32 in2 = inner * inner, out2 = outer * outer;
    U16* const centre = G_PIXEL_pu16Logical(pBitmap, CenterX, CenterY);
    const ptrdiff_t pitch = (ptrdiff_t)pBitmap->__u32PixelWidthOfBuffer;  // one row up is -pitch
    // (dx, dy) with 0 <= dx <= dy, y up: clockwise angle from the top within the first octant.
    for (S32 dy = 1; dy <= outer; dy++) {
        // The angle grows with dx along a row, so k just moves forward from 0 and finds the sector
        // without a division or an arctangent per pixel. The 64-bit product is needed because cot
        // times dx can exceed 32 bits.
        U32 k = 0;
        for (S32 dx = 0; dx <= dy; dx++) {
            const S32 r2 = dx * dx + dy * dy;
            if (r2 > out2) break;
            while (k + 1 < kOctant && (S64)cot[k + 1] * dx >= (S64)dy * 65536) k++;
            if (r2 < in2) continue;
            // One octant is computed and mirrored into eight; sectors[m] and offsets[m] belong
            // together in this order. k = 10 gives 10, 246, 266, 502, 522, 758, 778 and 1014, and
            // the mask turns 1024 into 0 when k is 0.
            const U32 sectors[8] = {k,       256 - k, 256 + k, 512 - k,
                                    512 + k, 768 - k, 768 + k, (1024 - k) & (FLASHER_SECTORS - 1)};
            const ptrdiff_t offsets[8] = {dx - dy * pitch,  dy - dx * pitch,  dy + dx * pitch,
                                          dx + dy * pitch,  -dx + dy * pitch, -dy + dx * pitch,
                                          -dy - dx * pitch, -dx - dy * pitch};
            for (U32 m = 0; m < 8; m++) {
                const U32 s = sectors[m];
                if (bAscope) {
                    const S32 a = s_aValidPosition[s].u16Inside, o = s_aValidPosition[s].u16Outside;
                    if (r2 < a * a || r2 > o * o) continue;
                }
                centre[offsets[m]] = pColors[s];
            }
        }
    }
}

void T_N_HISTORY_vDrawFlasherCursor(BITMAP* pBitmap, PIXEL CenterX, PIXEL CenterY, U16 u16Pos) {
    // Angles run counter-clockwise from the right and sectors clockwise from the top, so the bar
    // starts from 90 degrees to lie on the sector whose depth the cursor readout gives.
    const float a = 90.0f - (float)u16Pos * 0.3515625f;
    POINT centre = {CenterX, CenterY};
    for (U32 r = 181; r <= 239; r++)
        G_ARC_vDraw(pBitmap, FLASHER_MARKER_COLOR, &centre, r, a + 359.47265625f, a + 360.52734375f);
}

void T_N_HISTORY_vStepFlasherCursor(void) {
    if (!s_bFlasherCurorOn) return;
    const U8 pressed = s_u8FlasherCursorPressed;
    if (pressed == 0) return;
    const U32 counter = (U32)s_u8cursor_counter + 1;
    s_u8cursor_counter = (U8)std::min<U32>(counter, 255);
    const bool fast = counter > 10;
    U32 pos = s_u16FlasherCursorPos;
    if (pressed == 1) {
        if (!fast)
            pos = pos > 0 ? pos - 1 : 0;
        else
            pos = pos > 10 ? pos - 10 : std::min<U32>(pos, 1);
    } else if (pressed == 5) {
        if (pos > 1021) return;
        pos = !fast ? pos + 1 : pos > 1012 ? 1023 : pos + 10;
    } else {
        return;
    }
    s_u16FlasherCursorPos = (U16)pos;
    // Taking 3 off paces the jumps: counting from 0, the eleventh refresh moves ten sectors and
    // sets the counter to 8, the next two move one each, and at 11 it jumps again, 12 sectors in
    // three refreshes.
    if (fast) s_u8cursor_counter = (U8)(s_u8cursor_counter - 3);
}

// Inverse of the ring's layout, from sector to depth. Unzoomed, sector 1023 gives the lower limit
// exactly. Zoomed, the ring splits into the part above the window, 512 sectors of window and the
// part below: for 0 to 40 at position 5 the window is 15 to 25 and sector 512 reads 20.
float T_N_HISTORY_fFlasherCursorDepth(U32 u32Upper, U32 u32Lower, BOOLEAN bZoom, U32 u32Pos, U32 u32Sector) {
    const float U = (float)u32Upper, L = (float)u32Lower, c = (float)u32Sector;
    if (!bZoom) return U + (L - U) * (c + 1) / 1024.0f;
    const float p = (float)std::min<U32>(u32Pos, 10);
    const float d1 = U + 0.075f * p * (L - U), d2 = d1 + 0.25f * (L - U);
    // s and r are both the sector where the window starts, rounded up and down: at position 1 they
    // are 52 and 51.
    const U32 s = 512 - ((10 - std::min<U32>(u32Pos, 10)) * 512) / 10;
    const U32 r = (std::min<U32>(u32Pos, 10) * 512) / 10;
    // At position 0 no sectors lie above the window and s is 0, so the division is avoided; at
    // position 10 the last part is empty in the same way.
    if (u32Sector <= r) return s == 0 ? U : U + (c / (float)s) * (d1 - U);
    if (u32Sector <= r + 511) return d1 + (c - (float)s) * (d2 - d1) / 512.0f;
    return s >= 512 ? d2 : d2 + (L - d2) * (c - (float)s - 512.0f) / (float)(512 - s);
}

// Depth at one twentieth of the ring per entry. Entries inside the window are 0.025 of the span
// apart, those outside 0.075: for 0 to 40 at position 5, entry 5 is 15, entry 10 is 20, entry 15
// is 25 and entry 20 is 40.
float T_N_HISTORY_fFlasherZoomLabelDepth(U32 u32Upper, U32 u32Lower, U32 u32Pos, U32 u32Entry) {
    const float U = (float)u32Upper, span = (float)u32Lower - (float)u32Upper;
    const float p = (float)u32Pos, j = (float)u32Entry;
    const float d1 = U + 0.075f * p * span, d2 = d1 + 0.25f * span;
    if (u32Entry <= u32Pos) return U + j * 0.075f * span;
    if (u32Entry <= u32Pos + 10) return d1 + (j - p) * 0.025f * span;
    return d2 + (j - p - 10.0f) * 0.075f * span;
}

// The justification names the point of the text that sits at a; the result is the text's lower
// left corner, with y upward. A bottom-centred text 20 wide at 400, 358 starts at 390, 360.
POINT T_N_HISTORY_ptFlasherLabelOrigin(const POINT& a, U32 u32Justification, S32 W, S32 H) {
    switch (u32Justification) {
        case JUST_TOP_LEFT:
            return {a.x + 1, a.y - H - 1};
        case JUST_TOP_CENTER:
            return {a.x - W / 2, a.y - H - 1};
        case JUST_TOP_RIGHT:
            return {a.x - W - 1, a.y - H - 1};
        case JUST_RIGHT_CENTER:
            return {a.x - W - 1, a.y - H / 2};
        case JUST_BOTTOM_RIGHT:
            return {a.x - W - 1, a.y + 1};
        case JUST_BOTTOM_CENTER:
            return {a.x - W / 2, a.y + 2};
        case JUST_BOTTOM_LEFT:
            return {a.x + 2, a.y + 1};
        case JUST_LEFT_CENTER:
            return {a.x + 2, a.y - H / 2};
        case JUST_CENTER_CENTER:
            return {a.x - W / 2, a.y - H / 2};
        default:
            fatal("Invalid justification");
    }
}

U32 T_N_HISTORY_u32FlasherBatteryIcon(S32 b) {
    if (b <= 0) return 0;
    // Fives up to 20 and tens up to 90, rounded up: 1 to 5 gives 1, 20 gives 4, 21 gives 5 and 90
    // gives 11.
    if (b <= 20) return (U32)(b + 4) / 5;
    if (b <= 90) return (U32)(b - 1) / 10 + 3;
    return 12;
}

// Chooses the cone icon and angle from the transducer. On 27 the rejection decides: 0 leaves it to
// the cone setting, odd values up to 6 are narrow, even ones wide. On 1 and 4 the beam decides.
// Anything else gives FLASHER_CONE_NONE and an angle of 0, and a null pu32Angle is allowed.
FLASHER_CONE T_N_HISTORY_eFlasherCone(U32 u32Transducer, U32 u32Rejection, U32 u32ConeAngle, U32 u32Beam,
                                      U32* pu32Angle) {
    U32 angle = 0;
    FLASHER_CONE cone = FLASHER_CONE_NONE;
    if (u32Transducer == 27) {
        if (u32Rejection == 0) {
            cone = u32ConeAngle == Spectrum_15 ? FLASHER_CONE_NARROW : FLASHER_CONE_WIDE;
            angle = u32ConeAngle == Spectrum_15 ? 15 : 21;
        } else if (u32Rejection <= 6) {
            cone = u32Rejection % 2 ? FLASHER_CONE_NARROW : FLASHER_CONE_WIDE;
            angle = u32Rejection % 2 ? 17 : 21;
        }
    } else if (u32Transducer == 1 || u32Transducer == 4) {
        const U32 wide = u32Transducer == 1 ? 60 : 74;
        if (u32Beam == 0) {
            cone = FLASHER_CONE_WIDE;
            angle = wide;
        } else if (u32Beam == 5) {
            cone = FLASHER_CONE_DUAL;
            angle = wide;
        } else {
            cone = FLASHER_CONE_NARROW;
            angle = 20;
        }
    }
    if (pu32Angle) *pu32Angle = angle;
    return cone;
}

void T_N_HISTORY_vDrawCircularFlasher(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_N_HISTORY_vPaintFlasherIcons();
    const LAYER_ID layer = psWindowSpec->currentLayer;
    const bool full = layer == SONAR_FLASHER_ICE_PRIORITY;
    Snapshot s;
    // RES_S_INFO is held just for the copy, so the fetching and drawing afterwards do not hold up
    // others that take it.
    L_MUTEX_LockWait(RES_S_INFO);
    const BOOLEAN ice = g_sHistory.bFlasherICEOn;
    if (ice) {
        // Runs before the window is read, so the digits and samples copied below belong to this
        // layer's settings.
        vVerifyAndUpdateWindowSettings(layer);
        const SONAR_WINDOW& w = g_sHistory.SonarViewInfo.Window[0];
        s.upperDigits = w.u32UpperDigits;
        s.lowerDigits = w.u32LowerDigits;
        s.upperSample = w.u32UpperSample;
        s.lowerSample = w.u32LowerSample;
        s.rts = g_sHistory.SonarViewInfo.RTSBeam;
        s.gain = s.rts < HISTORY_BEAMS ? g_sHistory.sBeamInfo[s.rts].s8Gain : 0;
        s.ice = ice;
        s.currentDepth = g_sHistory.fCurrentDepth;
        s.rejection = g_sHistory.eInterferenceRejection;
        s.coneAngle = g_sHistory.eConeAngleSelection;
        s.dial = g_sHistory.FlasherDescriptor;
        s.background = g_sHistory.BackGroundColor;
    }
    L_MUTEX_Unlock(RES_S_INFO);
    // Without ice mode s has not been filled; the return stands after the unlock so that the mutex
    // is released on both paths.
    if (!ice) return;
    const U32 units = fetchU32("SUDP", U_FEET);
    const U32 transducer = fetchU32("SSTS", 0);

    fillValues(s);
    S_GRAYSCALE_vCategorize(u8RtsValues, ColorRTSData, s_FlasherColorRTSIndex, FLASHER_SECTORS,
                            &g_sHistory.StandardBeamGrayScaleTable, 0, s.gain);

    const BOOLEAN ascope = s_u32FlasherRTS == FLASHER_RTS_ASCOPE;
    // Bars leave gaps, and vDrawSectors does not touch the pixels beside them, so the old picture
    // has to be cleared first. A filled ring writes its whole area.
    if (ascope) {
        if (full) {
            G_BMP_vSet(pBitmap, s.background);
        } else {
            const POINT origin = {0, 0};
            G_BOX_vDrawFilled(pBitmap, s.background, &origin, (U32)(pBitmap->s32ClipRight + 1), 480);
        }
    }
    // Stepped once per refresh, before the bar and the depth readout are drawn, so that both take
    // the new position.
    T_N_HISTORY_vStepFlasherCursor();

    const CIRCULAR_FLASHER_DESCRIPTOR& d = s.dial;
    // The ring lies between the second circle's outer edge and the third radius: with 178, 4 and
    // 235 that is 182 and a width of 53.
    const U32 inside = d.au32CircleRadii[1] + d.au8LineThickness[1];
    const U32 ringWidth = d.au32CircleRadii[2] > inside ? d.au32CircleRadii[2] - inside : 0;
    vDrawSectors(pBitmap, ColorRTSData, s_FlasherColorRTSIndex, d.CenterX, d.CenterY, (U16)inside,
                 (U16)ringWidth, ascope);
    if (s_bFlasherCurorOn)
        T_N_HISTORY_vDrawFlasherCursor(pBitmap, d.CenterX, d.CenterY, s_u16FlasherCursorPos);
    // The dial face goes over the ring and the cursor bar, and the labels and readouts go over the
    // face; another order could hide them.
    icon(pBitmap, full ? &Ice_Flasher_Full_Background : &Ice_Flasher_Half_Background, 0, 0);
    drawTickLabels(pBitmap, s);
    if (s_bFlasherZoomOn) {
        const U32 level = std::min<U32>(s_zoomFlasherLevel, FLASHER_ZOOM_LEVELS - 1);
        icon(pBitmap, s_pZoomFlasherIconList480x800[level], full ? 358 : 206, 379);
        const U32 pos = s_u8FlasherZoomPos;
        if (pos < FLASHER_ZOOM_POSITIONS)
            icon(pBitmap, s_pZoomArcIconList[pos],
                 d.CenterX - (S32)G_ICON_u32GetWidth(&Ice_Flasher_Zoom_Ring_0) / 2,
                 d.CenterY - (S32)G_ICON_u32GetHeight(&Ice_Flasher_Zoom_Ring_0) / 2);
    }

    if (full) drawCursorOrZoomRange(pBitmap, s, units);
    drawRange(pBitmap, s, full, units);
    drawBattery(pBitmap, full);
    drawRejection(pBitmap, s, full, transducer);
    drawGainAndPalette(pBitmap, full);
    drawCone(pBitmap, s, full, transducer);
    drawFrequency(pBitmap, s, full);
    drawDepth(pBitmap, s, full, units);
    drawTime(pBitmap, full);
}
