/*
 * Stores each satellite of a GSV sentence as one packed 32-bit settings key, and draws the GPS
 * diagnostic page from those keys and the receiver's other published values. The parser and the
 * page share nothing but the settings database, so a record passes through the pack function on
 * one side and the unpack function on the other. A page draw collects the records into a list,
 * places a label for each on a circle around the sky chart, and then takes the signal figures from
 * the same list. During the in-line test the parser also fills a sample table, guarded by a mutex,
 * which the averaging function reads.
 */
#include "sensors/t_nmea_diag.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <mutex>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "graphics/g_bmp.h"
#include "graphics/g_box.h"
#include "graphics/g_circle.h"
#include "graphics/g_color.h"
#include "graphics/g_fonts.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info.h"
#include "menu/u_info.h"
#include "runtime/l_sema.h"
#include "runtime/model.h"
#include "runtime/system_state.h"
#include "runtime/u_convert.h"
#include "sensors/t_nmea.h"
#include "sensors/t_nmea_fields.h"
#include "sensors/t_nmea_internal.h"
#include "storage/t_mmc.h"
#include "texts/u_text_gps.h"
#include "texts/u_text_info.h"
#include "texts/u_text_nav.h"
#include "texts/u_text_nmea.h"

namespace {

constexpr U32 kSatTimeoutSeconds = 4;
// The entries of a port's satellites-in-use list searched: the GSA sentences of several
// constellations fill it beyond twelve.
constexpr S32 kSatsInUseListed = (S32)NMEA_SATS_IN_USE;
// Length of each channel's sample ring and also the divisor of the mean, so the two stay in step.
constexpr S32 kTestSamples = 10;
// Limit for GPS and GLONASS together, although the two have 20 channels each. It also sizes the
// signal list.
constexpr S32 kMaxSkySats = 20;
// Only records arriving with this write priority feed the in-line test table.
constexpr U32 kPriorityInternalGps = 7;

// In-line test samples: written by the NMEA task, read by the in-line test task.
struct GPS_TEST_DATA {
    // Zero marks a channel without a satellite; the averaging function skips such entries.
    U8 satNum;
    // Index of the sample to be overwritten next, 0 to 9, wrapping to 0 after the tenth.
    U8 nextSatIndex;
    U8 satData[kTestSamples];
};
GPS_TEST_DATA s_satelliteTestData[NMEA_SAT_CHANNELS];
std::mutex s_testDataLock;

// One satellite on the chart. nAzimuth is where the satellite stands and stays as reported; nAngle
// is where its label sits on the label circle and is chosen by placeLabels, so the two may differ.
struct SAT_INFO {
    U8 nSatNum;
    U8 nElevation;
    U16 nAzimuth;
    U8 nSNR;
    BOOLEAN bUsed;
    U16 nAngle;
};

// ---- label placement -------------------------------------------------------------------------

constexpr S32 kChartX = 211;  // centre, from the left edge of the page
// Heights on this page count upwards from the bottom edge: north is drawn at a positive offset
// from the centre and the title near 452.
constexpr S32 kChartY = 297;
constexpr S32 kLabelWidth = 87;
constexpr S32 kLabelHeight = 25;
// Labels closer than this apart horizontally (and overlapping vertically) hide each other; the
// label's number cell and bar are narrower than its frame, so neighbours may tuck under its ends.
constexpr S32 kLabelClearX = 71;
constexpr S32 kLabelClearY = kLabelHeight + 1;

// Offset of a label's centre from the chart's centre. The sine is scaled to 65536, so adding 512
// before the multiplication by 64 adds half a unit and rounds to the nearest of 64 steps. A full
// sine gives 64, and 64 * 41 / 20 = 131 pixels, which puts the label circle inside the outer ring
// of 180.
POINT labelOffset(S32 angle) {
    const S32 dx = (S32)((((S64)U_NAV_nIntSin(angle) + 512) * 64) >> 16) * 41 / 20;
    const S32 dy = (S32)((((S64)U_NAV_nIntCos(angle) + 512) * 64) >> 16) * 41 / 20;
    return POINT{dx, dy};
}

// One sufficient distance is enough: labels side by side may share a height, and stacked labels
// may share a column.
bool labelsClear(S32 a, S32 b) {
    const POINT pa = labelOffset(a), pb = labelOffset(b);
    return abs(pa.x - pb.x) >= kLabelClearX || abs(pa.y - pb.y) >= kLabelClearY;
}

// For each label angle, the nearest angle on either side at which a neighbour is clear of it. The
// gap depends on the place: upper[0] is 33, because labels at the top must part sideways by 71
// pixels, while upper[90] is 102, because at the side 26 pixels of height suffice.
struct FootprintTables {
    std::array<U16, 360> lower;
    std::array<U16, 360> upper;
};

// The tables only depend on the label size and the sine table, so they are built once.
const FootprintTables& footprint() {
    static const FootprintTables tables = [] {
        FootprintTables t{};
        for (S32 a = 0; a < 360; a++) {
            // The search starts one degree away and stops at the opposite side, so it ends even if
            // no angle were clear.
            S32 d = 1;
            while (d < 180 && !labelsClear(a, (a + d) % 360)) d++;
            t.upper[a] = (U16)((a + d) % 360);
            d = 1;
            while (d < 180 && !labelsClear(a, (a - d + 360) % 360)) d++;
            t.lower[a] = (U16)((a - d + 360) % 360);
        }
        return t;
    }();
    return tables;
}

// Signed turn from b to a: the callers add the result to b to arrive at a, and take its sign as
// the direction to move.
S32 diff(S32 a, S32 b) {
    return U_NAV_nHeadingDiff((U16)a, (U16)b);
}

U16 add(S32 a, S32 d) {
    return U_NAV_nHeadingSum((U16)a, (S16)d);
}

// Moves label i towards its satellite's azimuth, but no further than the limit set by the
// neighbour on that side. With the label at 0, the azimuth at 100 and the next label at 90,
// lower[90] = 78 stops it at 78. If the label already lies beyond the limit, the min or max
// changes sign and moves it back out of the overlap.
void pull(SAT_INFO* s, S32 m, S32 i) {
    const FootprintTables& f = footprint();
    SAT_INFO& e = s[i];
    // The list is a ring, so the last satellite's next neighbour is the first. Adding m before the
    // subtraction keeps the remainder from going negative at i = 0.
    const S32 next = (i + 1) % m, prev = (i + m - 1) % m;
    const S32 d = diff(e.nAzimuth, e.nAngle);
    if (d > 0)
        e.nAngle = add(e.nAngle, std::min(d, diff(f.lower[s[next].nAngle], e.nAngle)));
    else if (d < 0)
        e.nAngle = add(e.nAngle, std::max(d, diff(f.upper[s[prev].nAngle], e.nAngle)));
}

// Needs the list in azimuth order, since list neighbours are treated as neighbours on the circle.
// Labels start evenly spread and are then pulled towards their satellites in both directions,
// because a label blocked in one pass may find room once its neighbour has moved.
void placeLabels(SAT_INFO* s, S32 m) {
    for (S32 i = 0; i < m; i++) s[i].nAngle = (U16)(i * 360 / m);
    // Up to four labels keep the even spread, for example 0, 90, 180 and 270. From five on, the
    // indices i - 1, i, i + 1 and i + 2 used below are four different labels.
    if (m <= 4) return;
    const FootprintTables& f = footprint();
    for (S32 i = m - 1; i >= 0; i--) pull(s, m, i);
    for (S32 i = 0; i < m; i++) pull(s, m, i);
    for (S32 i = m - 1; i >= 0; i--) {
        SAT_INFO& e = s[i];
        SAT_INFO& n = s[(i + 1) % m];
        const SAT_INFO& nn = s[(i + 2) % m];
        const SAT_INFO& p = s[(i + m - 1) % m];
        // Only pairs that touch exactly are balanced here; a label with room left was not held up
        // by its next neighbour.
        if (e.nAngle != f.lower[n.nAngle]) continue;
        // a is how far this label still wants to go forward and b how far the next one wants to go
        // back. When both are zero or more, the two press against each other.
        const S32 a = diff(e.nAzimuth, e.nAngle);
        const S32 b = diff(n.nAngle, n.nAzimuth);
        if (a < 0 || b < 0) continue;
        // Shares the displacement. With a = 20 and b = 4 the pair moves forward by (20 - 4) / 2 =
        // 8, leaving 12 each, unless the label after next stops it sooner. A difference of one is
        // left alone, as its half rounds to zero.
        if (b + 1 < a) {
            n.nAngle = add(n.nAngle, std::min(diff(f.lower[nn.nAngle], n.nAngle), (a - b) / 2));
            e.nAngle = f.lower[n.nAngle];
        } else if (a + 1 < b) {
            e.nAngle = add(e.nAngle, std::max(diff(f.upper[p.nAngle], e.nAngle), (a - b) / 2));
            n.nAngle = f.upper[e.nAngle];
        }
    }
    // Balancing may have opened gaps, so a last pass lets labels close up to their satellites.
    for (S32 i = m - 1; i >= 0; i--) pull(s, m, i);
}

// ---- drawing helpers -------------------------------------------------------------------------

COLOR colour(U32 entry) {
    return COLOR_colEntry(entry);
}

struct Fonts {
    bool wide;
    const FONT_DEF* regular14;
    const FONT_DEF* bold14;
    const FONT_DEF* bold19;
};

// The wide languages use one face for regular and bold at size 14, so code that switches between
// the two sees no change of width there.
Fonts currentFonts() {
    if (U_WSTRING_bIsUnicodeLanguage())
        return Fonts{true, wide_size14_font_def_ptr, wide_size14_font_def_ptr, wide_size19_font_def_ptr};
    return Fonts{false, sans_size14_font_def_ptr, sans_bold_size14_font_def_ptr,
                 sans_bold_size19_font_def_ptr};
}

// Every text table drawn here is indexed with this result, so an out-of-range setting falls back
// to entry 0 instead of reading past the table.
S32 language() {
    const int lang = nCurrentLanguage();
    return lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES ? lang : 0;
}

void put(BITMAP* b, S32 x, S32 y, const char* text, const FONT_DEF* font, U32 entry) {
    POINT at = {x, y};
    G_STRING_vPut(b, colour(entry), &at, font, text);
}

void putRight(BITMAP* b, S32 xRight, S32 y, const char* text, const FONT_DEF* font, U32 entry) {
    put(b, xRight - (S32)G_STRING_u32GetWidth(font, text), y, text, font, entry);
}

void putText(BITMAP* b, S32 x, S32 y, const char* const* text, const FONT_DEF* font, U32 entry) {
    put(b, x, y, text[language()], font, entry);
}

// An ASCII value in the form the current language draws (wide in the wide languages).
struct Value {
    // Two bytes for each character of a value and two for a wide terminator. The text lives in the
    // object, so the object must outlast the drawing call that uses it.
    char text[2 * T_INFO_VALUE_SIZE + 2];
    Value(const Fonts& f, const char* ascii) {
        if (f.wide)
            U_WSTRING_vAscii2Unicode(text, ascii, sizeof text, TRUE);
        else
            snprintf(text, sizeof text, "%s", ascii);
    }
};

void box(BITMAP* b, U32 entry, S32 x, S32 y, U32 w, U32 h, bool filled) {
    POINT at = {x, y};
    if (filled)
        G_BOX_vDrawFilled(b, colour(entry), &at, w, h);
    else
        G_BOX_vDraw(b, colour(entry), &at, w, h);
}

void line(BITMAP* b, U32 entry, S32 x1, S32 y1, S32 x2, S32 y2) {
    POINT p1 = {x1, y1}, p2 = {x2, y2};
    G_LINE_vDraw(b, colour(entry), &p1, &p2);
}

void doubleSeparator(BITMAP* b, S32 x1, S32 x2, S32 y) {
    line(b, 236, x1, y, x2, y);
    line(b, 236, x1, y + 2, x2, y + 2);
}

bool fetchU32(FOURCHARID k, U32* v, BOOLEAN* valid = nullptr) {
    return H_DATABASE_bFetchU32(k, v, valid) != 0;
}

bool fetchFloat(FOURCHARID k, float* v, BOOLEAN* valid = nullptr, DB_ATTRIBUTES* extras = nullptr) {
    return H_DATABASE_bFetchFloat(k, v, valid, extras) != 0;
}

const char* const* sourceName(U32 cgps) {
    if (cgps == ID_EXTERNAL_GPS || cgps == ID_EXTERNAL_AIS || cgps == ID_EXTERNAL_AIS2) return External_GPS;
    if (cgps == ID_INTERNAL_GPS) return Internal_GPS;
    return GPS_Source_Auto;
}

// ---- the view's parts ------------------------------------------------------------------------

void drawFrame(BITMAP* b, S32 x0) {
    G_BMP_vSet(b, colour(239));
    box(b, 32, x0, 0, (U32)(800 - x0), 480, false);
    box(b, 238, x0 + 1, 1, (U32)(798 - x0), 478, false);
    box(b, 238, x0, 442, (U32)(800 - x0), 38, true);
    line(b, 236, x0 + 424, 1, x0 + 424, 441);
    line(b, 32, x0 + 425, 1, x0 + 425, 441);
}

// Must run before the position and source rows: it sets *pbBlink, which decides whether they show
// values that are no longer valid.
void drawTitleAndTime(BITMAP* b, S32 x0, const Fonts& f, BOOLEAN* pbBlink) {
    const char* title = GPS_Diagnostic_View[language()];
    // Centres the title in the 423 pixels of the left column; a title 203 wide starts 110 pixels
    // in.
    put(b, x0 + (423 - (S32)G_STRING_u32GetWidth(f.bold19, title)) / 2, 452, title, f.bold19, 196);
    putText(b, x0 + 10, 9, GPS_Time, f.regular14, 35);
    putText(b, x0 + 10, 30, GPS_Date, f.regular14, 35);
    U32 time = 0;
    BOOLEAN valid = FALSE;
    *pbBlink = FALSE;
    if (fetchU32(FCC("IDTM"), &time, &valid)) {
        char t[T_INFO_TIME_SIZE] = {}, d[T_INFO_TIME_SIZE] = {};
        T_INFO_vFormatTime(time, TRUE, TRUE, t, d, pbBlink);
        if (valid || *pbBlink) {
            putRight(b, x0 + 412, 9, t, f.bold14, 241);
            putRight(b, x0 + 412, 30, d, f.bold14, 241);
        }
    }
    doubleSeparator(b, x0 + 10, x0 + 412, 50);
    doubleSeparator(b, x0 + 10, x0 + 412, 100);
}

void drawSourceAndFix(BITMAP* b, S32 x0, const Fonts& f, BOOLEAN bBlink) {
    U32 cgps = 0;
    BOOLEAN valid = FALSE;
    if (fetchU32(FCC("CGPS"), &cgps, &valid)) {
        putText(b, x0 + 10, 109, GPS_Source, f.regular14, 35);
        if (valid || bBlink) putRight(b, x0 + 412, 109, sourceName(cgps)[language()], f.bold14, 241);
    }
    putText(b, x0 + 10, 130, GPS_Fix_Type, f.regular14, 35);
    putRight(b, x0 + 412, 130, T_NMEA_pFixType()[language()], f.bold14, 241);
}

struct SkyList {
    SAT_INFO sats[kMaxSkySats];
    S32 count = 0;
    // Signal strengths for the two averages, kept apart from sats because not every satellite
    // drawn is counted.
    U32 signals[kMaxSkySats];
    S32 signalCount = 0;
    U32 signalSum = 0;
};

void addSatellite(SkyList& l, const SAT_RECORD_FIELDS& r) {
    SAT_INFO e = {(U8)r.u32SatNum, (U8)r.u32Elevation, (U16)r.u32Azimuth, (U8)r.u32SNR, r.bUsed, 0};
    // A number already listed has its entry replaced where it stands, so one satellite does not
    // get two labels.
    for (S32 i = 0; i < l.count; i++) {
        if (l.sats[i].nSatNum == e.nSatNum) {
            l.sats[i] = e;
            return;
        }
    }
    // A full list drops further satellites. GPS is collected first, so it is GLONASS that loses
    // out.
    if (l.count >= kMaxSkySats) return;
    // Inserts before the first entry of equal or greater azimuth. The shift runs from the end, so
    // that no entry is overwritten before it has been copied.
    S32 at = 0;
    while (at < l.count && l.sats[at].nAzimuth < e.nAzimuth) at++;
    for (S32 i = l.count; i > at; i--) l.sats[i] = l.sats[i - 1];
    l.sats[at] = e;
    l.count++;
}

void collectSatellites(SkyList& l) {
    for (BOOLEAN glonass : {FALSE, TRUE}) {
        for (S32 ch = 1; ch <= NMEA_SAT_CHANNELS; ch++) {
            U32 rec = 0;
            BOOLEAN valid = FALSE;
            // A record of 0 means the channel holds no satellite, even when the key itself is
            // valid.
            if (!fetchU32(T_NMEA_fcidSatKey(ch, glonass), &rec, &valid) || !valid || rec == 0) continue;
            const SAT_RECORD_FIELDS r = T_NMEA_sUnpackSatRecord(rec);
            addSatellite(l, r);
            // GPS satellites count towards the averages as soon as they have a signal, GLONASS
            // ones only when used for the fix.
            const bool counted = glonass ? r.bUsed != 0 : r.u32SNR != 0;
            if (counted && l.signalCount < kMaxSkySats) {
                l.signals[l.signalCount++] = r.u32SNR;
                l.signalSum += r.u32SNR;
            }
        }
    }
}

// Mean rounded to the nearest whole number by working in tenths: a sum of 125 over 3 signals gives
// 416, plus 5 is 421, and the result is 42. No signals give 0 and avoid the division.
U32 averageCno(const SkyList& l) {
    return l.signalCount ? (l.signalSum * 10 / (U32)l.signalCount + 5) / 10 : 0;
}

// Takes the list by value because it sorts the signals. Four times the mean becomes tenths through
// * 5 / 2: signals 45, 44, 42 and 40 sum to 171, which gives 427, plus 5 is 432, and the result is
// 43. Fewer than four signals give 0.
U32 topFourCno(SkyList l) {
    if (l.signalCount < 4) return 0;
    std::sort(l.signals, l.signals + l.signalCount, [](U32 a, U32 b) { return a > b; });
    const U32 sum4 = l.signals[0] + l.signals[1] + l.signals[2] + l.signals[3];
    return (sum4 * 5 / 2 + 5) / 10;
}

void drawCardinal(BITMAP* b, POINT c, S32 dx, S32 dy, U32 height, const char* const* letter, const Fonts& f) {
    const char* text = letter[language()];
    const S32 w = (S32)G_STRING_u32GetWidth(f.bold19, text) + 6;
    const S32 left = c.x + dx - w / 2;
    box(b, 237, left, c.y + dy, (U32)w, height, true);
    put(b, left + 3, c.y + dy + 3, text, f.bold19, 35);
}

void drawSatellite(BITMAP* b, POINT c, const SAT_INFO& s, const Fonts& f) {
    const U32 barFill = s.bUsed ? 241 : 236;
    const U32 barOutline = s.bUsed ? 240 : 243;
    const U32 separator = s.bUsed ? 242 : 238;
    // Angle down from the zenith. An elevation of 30 leaves 60 degrees, so the dot lies 120 pixels
    // from the centre, on the middle ring.
    const S32 r = 90 - s.nElevation;
    // Two pixels a degree from the zenith, so that the horizon lies on the outer ring.
    POINT p = {c.x + 2 * (S32)(((S64)r * U_NAV_nIntSin(s.nAzimuth) + 32768) >> 16),
               c.y + 2 * (S32)(((S64)r * U_NAV_nIntCos(s.nAzimuth) + 32768) >> 16)};
    G_CIRCLE_vDrawFilled(b, colour(35), &p, 20);
    const POINT off = labelOffset(s.nAngle);
    const POINT l = {c.x + off.x, c.y + off.y};
    line(b, 35, p.x, p.y, l.x, l.y);
    // The connecting line is drawn twice for thickness. The copy is shifted across the line's main
    // direction, since a shift along it would mostly cover the same pixels.
    if (abs(l.y - p.y) > abs(l.x - p.x))
        line(b, 35, p.x + 1, p.y, l.x + 1, l.y);
    else
        line(b, 35, p.x, p.y + 1, l.x, l.y + 1);

    // Half the label's size each way: 43 + 1 + 43 = 87 wide and 12 + 1 + 12 = 25 high, so the
    // label is centred on the point that labelsClear reasons about.
    const S32 left = l.x - 43, bottom = l.y - 12;
    box(b, 32, left, bottom, kLabelWidth, kLabelHeight, true);
    box(b, 239, left + 2, bottom + 2, kLabelWidth - 4, kLabelHeight - 4, true);
    box(b, 237, left + 2, bottom + 2, 35, 21, true);
    box(b, 236, left + 2, bottom + 2, 35, 21, false);
    line(b, separator, left + 37, bottom + 2, left + 37, bottom + 22);
    line(b, separator, left + 38, bottom + 2, left + 38, bottom + 22);
    // The bar is full at 50 dB-Hz: 25 gives 23 pixels, and anything above 50 stays at 46, which
    // ends at the frame's inner edge. A signal of 1 rounds down to 0 and draws no bar.
    const U32 bar = s.nSNR >= 50 ? 46 : (U32)s.nSNR * 46 / 50;
    if (bar > 0) {
        box(b, barFill, left + 39, bottom + 2, bar, 21, true);
        box(b, barOutline, left + 39, bottom + 2, bar, 21, false);
    }
    char number[8];
    snprintf(number, sizeof number, "%d", s.nSatNum);
    const Value v(f, number);
    put(b, l.x - 21 - (S32)G_STRING_u32GetWidth(f.bold14, v.text) / 2, l.y - 6, v.text, f.bold14, 35);
}

void drawSky(BITMAP* b, S32 x0, const Fonts& f, SkyList& l) {
    box(b, 237, x0 + 2, 153, 421, 286, true);
    doubleSeparator(b, x0 + 2, x0 + 422, 150);
    const POINT c = {x0 + kChartX, kChartY};
    // Rings at elevations 60, 30 and 0, two pixels a degree. Each consists of four circles with
    // neighbouring radii to make a thick line; the circle call takes the diameter, hence 2 * k.
    for (S32 r : {60, 120, 180}) {
        for (S32 k : {r - 2, r, r - 1, r + 1}) {
            POINT at = c;
            G_CIRCLE_vDraw(b, colour(236), &at, (U32)(2 * k));
        }
    }
    drawCardinal(b, c, -2, 78, 25, Direction_N, f);
    drawCardinal(b, c, 87, -15, 23, Direction_E, f);
    drawCardinal(b, c, -2, -101, 25, Direction_S, f);
    drawCardinal(b, c, -92, -15, 23, Direction_W, f);
    // Labels need the complete list, so they are placed before the first satellite is drawn.
    placeLabels(l.sats, l.count);
    for (S32 i = 0; i < l.count; i++) drawSatellite(b, c, l.sats[i], f);
}

// Shows the chart's name if the card has one, else the card type with free and total space. The
// dashes remain when there is no card or its volume information is not available.
void drawCardInfo(BITMAP* b, S32 x, const Fonts& f) {
    const int slot = T_MMC_vFindMMCSlot(0);
    BOOLEAN present = FALSE, valid = FALSE;
    const bool known = H_DATABASE_bFetchBoolean(slot == 0 ? FCC("CSD0") : FCC("CSD1"), &present, &valid);
    const char* const* caption = GPS_SD_Card;
    char value[T_INFO_VALUE_SIZE] = "---";
    if (known && valid && present) {
        void* chart = nullptr;
        if (H_DATABASE_bFetchVoidPointer(slot == 0 ? FCC("CCHA") : FCC("CCH1"), &chart) && chart &&
            *static_cast<const char*>(chart)) {
            caption = GPS_Chart_Card;
            snprintf(value, sizeof value, "%s", static_cast<const char*>(chart));
        } else {
            static const char* const* const kTypes[] = {GPS_SD_Card,   GPS_SD_Card,   GPS_MMC_Card,
                                                        GPS_SD_Card,   GPS_HCSD_Card, GPS_SD_Card,
                                                        GPS_Chart_Card};
            const U32 type = T_MMC_eReadMMCCardType(slot);
            // Types outside the table are shown as entry 0.
            caption = kTypes[type < 7 ? type : 0];
            VOL_INFO info = {};
            if (type >= 2 && type <= 4 && T_MMC_bGetVolumeInfoFromDeviceIndex(slot, &info)) {
                const double freeKB = info.u32FreeKB, totalKB = info.u32TotalKB;
                // The unit follows the total size and applies to both figures: 1572864 KB free of
                // 2097152 KB reads "1.50/2.0GB". A total of exactly 1024 KB is still given in KB.
                if (info.u32TotalKB >= 1048576)
                    snprintf(value, sizeof value, "%.2f/%.1fGB", freeKB / 1048576, totalKB / 1048576);
                else if (info.u32TotalKB > 102399)
                    snprintf(value, sizeof value, "%.0f/%.0fMB", freeKB / 1024, totalKB / 1024);
                else if (info.u32TotalKB > 1024)
                    snprintf(value, sizeof value, "%.1f/%.1fMB", freeKB / 1024, totalKB / 1024);
                else
                    snprintf(value, sizeof value, "%u/%uKB", (unsigned)info.u32FreeKB,
                             (unsigned)info.u32TotalKB);
            }
        }
    }
    putText(b, x + 10, 80, caption, f.regular14, 35);
    const Value v(f, value);
    // The value is right-aligned at 790, so a long chart name grows to the left; if it would pass
    // the column's margin in bold, the regular face is used.
    const bool fits = 790 - (S32)G_STRING_u32GetWidth(f.bold14, v.text) >= x + 10;
    putRight(b, 790, 59, v.text, fits ? f.bold14 : f.regular14, 241);
}

void drawRow(BITMAP* b, S32 x0, S32 y, const char* const* caption, const char* value, const char* units,
             const Fonts& f) {
    putText(b, x0 + 436, y, caption, f.regular14, 35);
    // No value leaves the caption standing alone, so the column keeps its layout when a key cannot
    // be fetched.
    if (!value) return;
    S32 right = 790;
    if (units && *units) {
        const S32 w = (S32)G_STRING_u32GetWidth(f.regular14, units);
        put(b, right - w, y - 22, units, f.regular14, 35);
        // The value ends four pixels left of its units, whatever their width in the current
        // language.
        right -= w + 4;
    }
    const Value v(f, value);
    putRight(b, right, y - 22, v.text, f.bold19, 241);
}

// The fetch is made only for the key's data type, from which the user's display unit follows; the
// value in v is discarded.
const char* unitsOf(FOURCHARID k, UNIT_TYPE* pUnits) {
    DB_ATTRIBUTES extras = {};
    float v;
    H_DATABASE_bFetchFloat(k, &v, nullptr, &extras);
    *pUnits = H_DATABASE_CurrentUnits(extras.DataType);
    return H_DATABASE_pcUnitsString(*pUnits, (U32)language());
}

void drawValueColumn(BITMAP* b, S32 x0, const Fonts& f, const SkyList& l) {
    for (S32 y : {100, 150, 207, 265, 323, 381}) doubleSeparator(b, x0 + 436, 790, y);
    // One buffer serves several rows in turn. This works because drawRow has finished with the
    // text before the next row is formatted.
    char text[T_INFO_VALUE_SIZE];
    float v = 0;
    UNIT_TYPE units;

    const char* value = nullptr;
    const char* unitText = nullptr;
    if (fetchFloat(FCC("IHDG"), &v)) {
        unitText = unitsOf(FCC("IHDG"), &units);
        double course = v;
        value = text;
        // The course is held as true, so a magnetic display subtracts the variation. Adding 360
        // first keeps fmod's argument positive: 5 with a variation of 10 gives 355. Without a
        // variation dashes are shown, not a true course labelled as magnetic.
        if (units == U_DEG_MAGNETIC) {
            float variation = 0;
            if (fetchFloat(FCC("IMGV"), &variation)) {
                course = fmod(v + 360.0 - variation, 360.0);
            } else {
                value = "---";
                unitText = nullptr;
            }
        }
        if (value == text) snprintf(text, sizeof text, "%03.0f", course);
    }
    drawRow(b, x0, 130, GPS_COG, value, unitText, f);

    value = nullptr;
    unitText = nullptr;
    DB_ATTRIBUTES extras = {};
    if (fetchFloat(FCC("ISPD"), &v, nullptr, &extras)) {
        unitText = unitsOf(FCC("ISPD"), &units);
        snprintf(text, sizeof text, "%6.1f", dConvertFromInternal(v, extras.DataType, units));
        value = text;
    }
    drawRow(b, x0, 184, GPS_Speed, value, unitText, f);

    char top4[16], average[16];
    snprintf(top4, sizeof top4, "%u", (unsigned)topFourCno(l));
    snprintf(average, sizeof average, "%u", (unsigned)averageCno(l));
    drawRow(b, x0, 242, GPS_Top_4, top4, nullptr, f);
    drawRow(b, x0, 300, GPS_Average_CNO, average, nullptr, f);

    value = nullptr;
    unitText = nullptr;
    if (fetchFloat(FCC("IEPE"), &v)) {
        unitsOf(FCC("IEPE"), &units);
        // The units are passed by address, so their label is looked up after the call and matches
        // the text produced.
        T_INFO_vFormatDistance(v, &units, text);
        unitText = H_DATABASE_pcUnitsString(units, (U32)language());
        value = text;
    }
    drawRow(b, x0, 358, GPS_Est_Pos_Error, value, unitText, f);

    value = nullptr;
    if (fetchFloat(FCC("IHDP"), &v)) {
        snprintf(text, sizeof text, "%6.2f", v);
        value = text;
    }
    drawRow(b, x0, 416, GPS_HDOP, value, nullptr, f);
}

// Reports a fix state only if IPFI is valid together with IGSM or GPSC. On the first failure
// *gsmKnown is not written, so the caller has to initialise it.
bool fetchFix(U32* pfi, U32* gsm, bool* gsmKnown) {
    BOOLEAN valid = FALSE;
    if (!fetchU32(FCC("IPFI"), pfi, &valid) || !valid) return false;
    valid = FALSE;
    *gsmKnown = fetchU32(FCC("IGSM"), gsm, &valid) && valid;
    U32 gpsc = 0;
    valid = FALSE;
    const bool compass = fetchU32(FCC("GPSC"), &gpsc, &valid) && valid;
    return *gsmKnown || compass;
}

// The next comma-separated field as a whole number, 0 when absent or empty (a satellite not
// tracked has no signal), -1 when it holds anything else; *pp becomes none after the last.
S32 nextField(char** pp) {
    char* p = *pp;
    if (!p) return 0;
    S32 value = 0;
    // An empty field skips the reader and stays 0, so a missing signal remains acceptable while
    // garbage becomes -1 and fails the range check.
    if (*p != ',' && *p != '*' && *p != 0 && !nmea::bReadInt(p, 0, 999, &value)) value = -1;
    while (*p && *p != ',' && *p != '*') p++;
    *pp = *p == ',' ? p + 1 : nullptr;
    return value;
}

}  // namespace

U16 T_NMEA_u16LabelLimit(U16 u16Angle, BOOLEAN bUpper) {
    const FootprintTables& f = footprint();
    return bUpper ? f.upper[u16Angle % 360] : f.lower[u16Angle % 360];
}

// Because a valid number is at least 1, a packed satellite cannot be 0, which is free to mean
// "none". Number 5, elevation 45, azimuth 120, signal 40 and used gives 0xA83C2D05.
U32 T_NMEA_u32PackSatRecord(const SAT_RECORD_FIELDS& s) {
    if (s.u32SatNum < 1 || s.u32SatNum > 99 || s.u32Elevation > 90 || s.u32Azimuth > 359 || s.u32SNR > 99)
        return 0;
    return s.u32SatNum | (s.u32Elevation << 8) | (s.u32Azimuth << 15) | (s.u32SNR << 24) |
           (s.bUsed ? 0x80000000u : 0u);
}

// The masks follow the packed widths: seven bits each, but nine for the azimuth, since 359 does
// not fit in eight.
SAT_RECORD_FIELDS T_NMEA_sUnpackSatRecord(U32 r) {
    return SAT_RECORD_FIELDS{r & 0x7F, (r >> 8) & 0x7F, (r >> 15) & 0x1FF, (r >> 24) & 0x7F,
                             (BOOLEAN)((r >> 31) & 1)};
}

FOURCHARID T_NMEA_fcidSatKey(S32 nChannel, BOOLEAN bGlonass) {
    if (nChannel < 1 || nChannel > NMEA_SAT_CHANNELS) return 0;
    // Channels 1 to 9 become digits and 10 to 20 letters: '7' + 10 is 'A' and '7' + 20 is 'K'.
    const char ch = (char)(nChannel <= 9 ? '0' + nChannel : '7' + nChannel);
    return MAKE_FOURCHARID('I', 'S', bGlonass ? 'B' : 'A', ch);
}

void T_NMEA_vParseSatelliteDetails(char** ppSentence, S32 nChannel, const U32* pPriority, S32** ppnSatsInUse,
                                   BOOLEAN bGlonass) {
    if (!ppSentence) return;
    S32 f[4];
    // All four fields are consumed before any check can return, so the caller's next block starts
    // at the right place even if this one is rejected.
    for (S32& v : f) v = nextField(ppSentence);
    SAT_RECORD_FIELDS s = {0, 0, 0, 0, FALSE};
    const bool inRange = f[0] >= 1 && f[0] < 100 && f[1] >= 0 && f[1] <= 90 && f[2] >= 0 && f[2] < 360 &&
                         f[3] >= 0 && f[3] < 100;
    if (inRange) {
        s = SAT_RECORD_FIELDS{(U32)f[0], (U32)f[1], (U32)f[2], (U32)f[3], FALSE};
        const S32* inUse = ppnSatsInUse ? *ppnSatsInUse : nullptr;
        // The list ends at its first zero entry or when full, so entries after a gap are not seen.
        for (S32 i = 0; inUse && i < kSatsInUseListed && inUse[i] != 0; i++) {
            if (inUse[i] == f[0]) s.bUsed = TRUE;
        }
    }
    const FOURCHARID key = T_NMEA_fcidSatKey(nChannel, bGlonass);
    // Also protects the test table below: past this point nChannel is 1 to 20, so nChannel - 1 is
    // a valid index.
    if (key == 0) return;
    const U32 priority = pPriority ? *pPriority : P_DEFAULT_SETTING;
    // A block out of range writes 0 and so clears the channel, rather than leaving the previous
    // satellite on display.
    H_DATABASE_bUpdateEverythingU32(key, inRange ? T_NMEA_u32PackSatRecord(s) : 0, priority, D_SAT_DATA,
                                    nullptr, kSatTimeoutSeconds);

    U32 state = 0;
    if (bGlonass || priority != kPriorityInternalGps || !fetchU32(FCC("CCST"), &state) ||
        state != STATE_INLINE_TEST)
        return;
    bool bFull = false;
    {
        std::lock_guard<std::mutex> guard(s_testDataLock);
        GPS_TEST_DATA& t = s_satelliteTestData[nChannel - 1];
        // For a rejected block s is still all zeros, which marks the channel as empty in the
        // table.
        t.satNum = (U8)s.u32SatNum;
        t.satData[t.nextSatIndex] = (U8)s.u32SNR;
        if (++t.nextSatIndex >= kTestSamples) {
            t.nextSatIndex = 0;
            bFull = true;
        }
    }
    // Signalled after the lock is released, so the woken task does not run straight into a held
    // mutex. It happens once per ten samples of a channel.
    if (bFull) L_SEMA_Signal(SEMA_USER_TEST);
}

// Real means stay below 100, so the diagnostic codes from 996 up cannot be mistaken for one.
U32 T_NMEA_u32GetAvgCnoValues(U32 satNum) {
    S32 seen = 0;
    U32 last = 0;
    {
        std::lock_guard<std::mutex> guard(s_testDataLock);
        for (const GPS_TEST_DATA& t : s_satelliteTestData) {
            if (t.satNum == 0) continue;
            if (t.satNum == satNum) {
                U32 sum = 0;
                for (U8 v : t.satData) sum += v;
                // Divides by the full ring in whole numbers, so samples not yet taken since
                // start-up count as zero and lower the result.
                return sum / kTestSamples;
            }
            seen++;
            last = t.satNum;
        }
    }
    const NMEA_PORT_INFO* port = T_NMEA_pGetPortInfo(PORT_INDEX_INTERNAL_GPS);
    // The codes go from the most basic failure onwards: no data at all, data but no sentence,
    // sentences but no satellite.
    if (!port || !port->bDataReceived) return 998;
    if (!port->bSentenceReceived) return 997;
    if (seen == 0) return 996;
    // Three occupied channels, the last holding satellite 17, give 1317. Satellite numbers stay
    // below 100, so they do not run into the count.
    return 1000 + 100 * (U32)seen + last;
}

const char* const* T_NMEA_pFixType(void) {
    U32 pfi = 0, gsm = 0;
    bool gsmKnown = false;
    if (!fetchFix(&pfi, &gsm, &gsmKnown) || pfi == 0) return GPS_No_Fix;
    // Any quality other than 0 or 1 counts as enhanced before the 2D or 3D state is considered;
    // that state only refines quality 1.
    if (pfi != 1) return GPS_Enhanced;
    if (gsmKnown && gsm == 2) return GPS_2D_Fix;
    if (gsmKnown && gsm == 3) return GPS_3D_Fix;
    return GPS_Unknown;
}

S32 T_NMEA_pFixTypeEnum(void) {
    U32 pfi = 0, gsm = 0;
    BOOLEAN pfiValid = FALSE, gsmValid = FALSE;
    const bool pfiKnown = fetchU32(FCC("IPFI"), &pfi, &pfiValid) && pfiValid;
    const bool gsmKnown = fetchU32(FCC("IGSM"), &gsm, &gsmValid) && gsmValid;
    // Stricter than the text version: without a valid IGSM this is no fix, and GPSC is not
    // consulted.
    if (!gsmKnown || gsm == 1 || !pfiKnown || pfi == 0) return 1;
    if (pfi != 1) return 4;
    if (gsm == 2 || gsm == 3) return (S32)gsm;
    return 0;
}

const char* const* T_NMEA_pFixTypeFromEnum(S32 e) {
    if (e <= 0) return GPS_No_Fix;
    return e == 1 ? GPS_Fix : GPS_Enhanced;
}

void T_NMEA_vDrawDiagnosticLatLon(BITMAP* pBitmap, S32 x, BOOLEAN bBlinkStateOn, S32 nLang) {
    const Fonts f = currentFonts();
    float lat = 0, lon = 0;
    BOOLEAN latValid = FALSE, lonValid = FALSE;
    if (!fetchFloat(FCC("ILTD"), &lat, &latValid) || !fetchFloat(FCC("ILND"), &lon, &lonValid)) return;
    // Both coordinates must be showable, or neither row is drawn.
    if (!(latValid || bBlinkStateOn) || !(lonValid || bBlinkStateOn)) return;
    const S32 lang = nLang >= 0 && nLang < (S32)NUMBER_OF_LANGUAGES ? nLang : 0;
    U32 format = F_DD_MM_MMM;
    fetchU32(FCC("SIPF"), &format);
    struct Row {
        DATA_TYPE type;
        double value;
        S32 y;
        const char* const* caption;
    };
    // The caption carries the sign, with zero counted as east and north.
    const Row rows[] = {{D_POSITION_LON, lon, 59, lon < 0 ? GPS_West : GPS_East},
                        {D_POSITION_LAT, lat, 80, lat < 0 ? GPS_South : GPS_North}};
    for (const Row& r : rows) {
        put(pBitmap, x + 10, r.y, r.caption[lang], f.regular14, 35);
        char text[U_NAV_POSITION_TEXT_SIZE] = {};
        U_NAV_vFormatPosition(r.type, r.value, text, (NAV_FORMAT_ENUM)format, (U32)lang, IPS_SPACE);
        // Without the hemisphere letter, which the caption gives.
        const char* number = text + (f.wide ? 2 : 1);
        if (f.wide ? (text[0] == 0 && text[1] == 0) : text[0] == 0) number = text;
        putRight(pBitmap, x + 412, r.y, number, f.bold14, 241);
    }
}

void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER) {
    if (!pBitmap) return;
    const U32 origin = T_INFO_u32XOrigin();
    const S32 x0 = origin ? (S32)origin - 1 : 0;
    const Fonts f = currentFonts();
    BOOLEAN bBlink = FALSE;
    drawFrame(pBitmap, x0);
    // Sets bBlink for the position and source rows that follow.
    drawTitleAndTime(pBitmap, x0, f, &bBlink);
    T_NMEA_vDrawDiagnosticLatLon(pBitmap, x0, bBlink, language());
    drawSourceAndFix(pBitmap, x0, f, bBlink);
    SkyList sky;
    // Collected once for both the chart and the averages, so the two agree within a drawing even
    // if new sentences arrive meanwhile. drawSky changes only the label angles and leaves the
    // signals untouched.
    collectSatellites(sky);
    drawSky(pBitmap, x0, f, sky);
    drawCardInfo(pBitmap, x0 + 426, f);
    drawValueColumn(pBitmap, x0, f, sky);
}
