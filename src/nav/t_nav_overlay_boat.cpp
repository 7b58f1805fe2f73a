// The boat with its course projection and heading line, and the AIS targets of the overlay pass.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/gp_navig.h"
#include "chartsource/u_chart_generic.h"
#include "charttask/t_chart_view.h"
#include "graphics/g_circle.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_image.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/u_menu_fonts.h"
#include "nav/t_nav_icons.h"
#include "nav/t_nav_internal.h"
#include "nav/t_nav_overlay.h"
#include "runtime/h_database.h"
#include "sensors/t_nmea_ais.h"

namespace {

// Draws the own boat and the AIS targets on the chart bitmap, with lines that project their
// courses ahead. Positions start as Mercator points, become offsets from the view centre, are
// tested against the clip limit and only then turn into pixels, with chart rotation taken off the
// headings used for pixel directions. The boat and target routines read their settings from
// database keys on each call and share the small helpers for rotation, text and vectors. Lines go
// either straight to the bitmap or through the view's graphics context, whose colour, tool and
// size carry over from one drawing step to the next.
constexpr double kDegToRad = M_PI / 180.0;

// Statute miles between the course marks, by chart scale.
constexpr float kMarkMiles[26] = {0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  0,
                                  15.0f / 5280,
                                  30.0f / 5280,
                                  60.0f / 5280,
                                  160.0f / 5280,
                                  330.0f / 5280,
                                  724.0f / 5280,
                                  1550.0f / 5280,
                                  0.5f,
                                  1,
                                  2,
                                  4,
                                  8,
                                  15,
                                  30,
                                  60,
                                  130,
                                  215,
                                  500};

// Turns a 16.16 fixed-point product, such as a length times an integer sine, into the nearest
// whole number. Adding half before the shift does the rounding: 98304 (1.5) gives 2, and -98304
// gives -1 because halves go upwards.
S32 s32Round16(S64 v) {
    return (S32)((v + 0x8000) >> 16);
}

// Gives the heading as seen on the rotated chart: 30 on a chart turned by 90 becomes 300. The
// added 360 keeps fmod's argument from going negative for ordinary headings. With no rotation the
// value is returned as it is, without being normalised.
double dRelative(double h, S32 rotation) {
    return rotation != 0 ? std::fmod(h - rotation + 360.0, 360.0) : h;
}

void vPutRotated(BITMAP* b, const ICON* icon, POINT p, double degrees) {
    POINT centre{icon->nWidth / 2, icon->nHeight / 2};
    G_IMAGE32_vPutRotated(b, (const IMAGE32*)icon, &p, &centre, degrees * kDegToRad);
}

// Left and bottom edges are inside, right and top edges are outside, so a point on s32ClipRight is
// rejected.
bool bInClip(const BITMAP* b, POINT p) {
    return p.x >= b->s32ClipLeft && p.x < b->s32ClipRight && p.y >= b->s32ClipBottom && p.y < b->s32ClipTop;
}

// Only the anchor point is tested, not the extent of the text. The cut to 22 characters leaves
// room in the 48-byte buffer for widening in place: at two bytes each, with the terminator, that
// is 46 bytes.
void vTextIfInside(BITMAP* b, COLOR c, POINT at, const char* text) {
    if (!bInClip(b, at)) return;
    char buf[48];
    snprintf(buf, 23, "%.22s", text);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(buf);
    G_STRING_vPut(b, c, &at, U_MENU_pBold14(), buf);
}

// Must cut and convert the text exactly as vTextIfInside does, otherwise right-aligned labels
// would be placed by a width that differs from what is drawn.
S32 s32TextWidth(const char* text) {
    char buf[48];
    snprintf(buf, 23, "%.22s", text);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(buf);
    return (S32)G_STRING_u32GetWidth(U_MENU_pBold14(), buf);
}

// Puts the tool and size back to the one-pixel standard pen afterwards, but leaves the colour set
// to c, so later context drawing has to choose its own colour.
void vWideLine(NAV_VIEW_INFO* pNVI, POINT a, POINT b, COLOR c) {
    GR_CONTEXT* gc = &pNVI->GrContext;
    gr_SetDrawingTool(gc, BRUSH);
    gr_SetPixelSize(gc, 2);
    gr_SetColor(gc, GL_DIRECT_COLOUR | c);
    for (int k = 0; k < 2; k++) {
        gr_SetAbsPenPos(gc, a.x, a.y);
        gr_DrawAbsLine(gc, b.x, b.y);
    }
    gr_SetDrawingTool(gc, STD_PEN);
    gr_SetPixelSize(gc, 1);
}

// Whether a boat off the screen heads into it.
bool bHeadsIntoScreen(const NAV_VIEW_INFO* pNVI, double h) {
    // Mercator units per screen pixel, from a scale held as pixels per 2^20 units: a scale of 1024
    // gives 1024 units, so a corner 400 pixels away lies 409600 units from the centre. The max
    // keeps the division away from zero.
    const S32 u = (S32)((1 << 20) / std::max(1, pNVI->nPixelsPerMMM));
    const POINT C = pNVI->ptCenterMM;
    S32 a1x, a1y, a2x, a2y;
    // For each quadrant of travel, the two opposite corners of an 800 by 480 screen are chosen
    // that bound it as seen by a boat approaching that way. Heading north-east, these are the top
    // left (smaller bearing) and the bottom right (larger bearing).
    if (h <= 90)
        a1x = -400, a1y = 240, a2x = 400, a2y = -240;
    else if (h <= 180)
        a1x = 400, a1y = 240, a2x = -400, a2y = -240;
    else if (h < 270)
        a1x = 400, a1y = -240, a2x = -400, a2y = 240;
    else
        a1x = -400, a1y = -240, a2x = 400, a2y = 240;
    const POINT c1{(S32)(C.x + (S64)a1x * u), (S32)(C.y + (S64)a1y * u)};
    const POINT c2{(S32)(C.x + (S64)a2x * u), (S32)(C.y + (S64)a2y * u)};
    double A1 = 0, A2 = 0;
    nv_RouteAngle(&pNVI->ptBoatMM, &c1, &A1);
    nv_RouteAngle(&pNVI->ptBoatMM, &c2, &A2);
    // When the bearings run through north, A1 is larger than A2 and the range has to be split:
    // with A1 = 350 and A2 = 20, a heading of 5 passes through h < A2.
    return A2 > A1 ? (A1 < h && h < A2) : (h > A1 || h < A2);
}

// Draws up to four cross bars ahead of the boat, labelled with time and distance, plus a row of
// unit names at the bow. heading is the unrotated one, needed for the geographic projection, while
// S and C are the 16.16 sine and cosine of the heading already relative to the chart.
void vCourseMarks(NAV_VIEW_INFO* pNVI, POINT p, double heading, S32 S, S32 C, S32 B, float sog, COLOR text) {
    // Guards the index into kMarkMiles. Scales 0 to 7 hold a spacing of 0 and so get no marks.
    if (pNVI->nChartScale < 0 || pNVI->nChartScale > 25) return;
    const double J = kMarkMiles[pNVI->nChartScale];
    if (J <= 0) return;
    if ((p.x < 0 || p.x > 800 || p.y < 0 || p.y > 480) && !bHeadsIntoScreen(pNVI, heading)) return;
    U32 units = 0;
    const bool haveUnits = H_DATABASE_bFetchU32(FCC("SUDS"), &units);
    U32 cor = 0;
    H_DATABASE_bFetchU32(FCC("SCOR"), &cor);
    const bool fine = J < 0.5;
    // f converts statute miles to the displayed unit. Spacings under half a mile switch to feet or
    // metres: at scale 14 the first mark reads 1550 ft, while at scale 15 with nautical miles the
    // second mark, one statute mile out, reads 0.9 nm.
    double f = 1;
    const char* unit = "Unknown";
    if (haveUnits) {
        if (units == U_STAT_MILES)
            f = fine ? 5280 : 1, unit = fine ? "ft" : "sm";
        else if (units == U_NAUT_MILES || units == U_NAUT_MILES_FT)
            f = fine ? 5280 : 0.8689763, unit = fine ? "ft" : "nm";
        else if (units == U_NAUT_MILES_M)
            f = fine ? 1609.3472 : 0.8689763, unit = fine ? "m" : "nm";
        else if (units == U_KM)
            f = fine ? 1609.3472 : 1.6093472, unit = fine ? "m" : "km";
    }
    // The angle is a quarter turn off the course, so t is half of a 36-pixel bar lying across it.
    // For a course straight up the screen t is (-18, 0), which puts e1 on the right and e2 on the
    // left.
    const double alpha = (heading - 90) * kDegToRad - pNVI->RotContext.AngleRad;
    const double sa = std::sin(alpha), ca = std::cos(alpha);
    const POINT t{(S32)(18 * sa), (S32)(18 * ca)};
    const POINT bow{p.x + s32Round16((S64)B * S), p.y + s32Round16((S64)B * C)};
    const COLOR c39 = COLOR_colEntry(39);
    BITMAP* b = pNVI->pBitmap;
    // On southerly headings e1 and e2 change sides on a north-up picture, so the label positions
    // are swapped too; otherwise the texts would run across the bar instead of away from it.
    const bool flipped = cor == 0 && heading > 90 && heading < 270;
    for (S32 i = 0; i <= 4; i++) {
        const double R = i * J;
        POINT m = bow;
        // Each mark is projected from the boat's geographic position, with the distance converted
        // from statute to nautical miles, so its spacing follows the chart projection. Mark 0
        // stays at the bow. A failed projection ends the drawing of this and the remaining marks.
        if (i > 0) {
            POINT g;
            if (!NV_bSucceeded(
                    nv_PolarToGeographic(pNVI->ptBoatMM, POLAR{R * 0.86897624190065, heading}, &g)))
                return;
            m = T_NAV_ptToPixel(pNVI, T_NAV_ptOffset(pNVI, g));
        }
        POINT e1{m.x - t.x, m.y - t.y}, e2{m.x + t.x, m.y + t.y};
        if (i == 1) {
            // The course line is drawn once, as soon as the first mark's pixel distance is known,
            // and reaches four times that far from the boat: 50 pixels gives D = 800 and 3 * 800 /
            // 12 = 200. It therefore ends near the fourth mark.
            const S64 D = 16 * (S64)std::hypot((double)(m.x - p.x), (double)(m.y - p.y));
            const POINT end{p.x + s32Round16(3 * D * S) / 12, p.y + s32Round16(3 * D * C) / 12};
            vWideLine(pNVI, bow, end, c39);
        }
        if (i >= 1) {
            G_LINE_vDraw(b, c39, &e1, &e2);
            POINT f1{e1.x, e1.y - 1}, f2{e2.x, e2.y + 1};
            G_LINE_vDraw(b, c39, &f1, &f2);
        }
        char timeText[24], distText[24];
        if (i == 0) {
            snprintf(timeText, sizeof timeText, "min");
            snprintf(distText, sizeof distText, "%s", unit);
        } else {
            // The miles become metres, and speed is in metres per second: one mile at 5 m/s is
            // 1609.3 / 5 / 60, shown as 5.4 minutes.
            const double minutes = sog > 0 ? R * 5280 * 0.3048 / sog / 60 : 0;
            if (minutes < 1400)
                snprintf(timeText, sizeof timeText, "%.1f", minutes);
            else
                snprintf(timeText, sizeof timeText, ">1 Day");
            const double v = R * f;
            snprintf(distText, sizeof distText, v < 10 ? "%.1f" : "%.0f", v);
        }
        const S32 W = s32TextWidth(distText);
        POINT tAt, dAt;
        if (flipped) {
            tAt = POINT{e2.x, e2.y - 9};
            dAt = i == 0 ? POINT{(S32)(m.x - 9 * sa - W), (S32)(m.y - 18 * ca - 9)}
                         : POINT{(S32)(m.x - 18 * sa - 2 - W), (S32)(m.y - 18 * ca - 9)};
        } else {
            tAt = POINT{e1.x + 2, e1.y - 9};
            dAt = i == 0 ? POINT{e2.x - W, e2.y - 9} : POINT{e2.x - W - 2, e2.y - 9};
        }
        vTextIfInside(b, text, tAt, timeText);
        vTextIfInside(b, text, dAt, distText);
    }
}

// state picks the column and must be 0 for normal, 1 for grey or 2 for red, in the order of the
// table.
const ICON* pAisIcon(U32 type, int state) {
    static const ICON* const kFamilies[8][3] = {
        {&dredge_boat_0, &dredge_boat_grey0, &dredge_boat_red0},
        {&cargo_boat_0, &cargo_boat_grey0, &cargo_boat_red0},
        {&passenger_boat_0, &passenger_boat_grey0, &passenger_boat_red0},
        {&tug_boat_0, &tug_boat_grey0, &tug_boat_red0},
        {&law_boat_0, &law_boat_grey0, &law_boat_red0},
        {&tow_boat_0, &tow_boat_grey0, &tow_boat_red0},
        {&sail_boat_0, &sail_boat_grey0, &sail_boat_red0},
        {&unknown_boat_0, &unknown_boat_grey0, &unknown_boat_red0},
    };
    // Row 7, the unknown boat, stays selected for types that no branch below lists, such as 0 or
    // 51.
    int f = 7;
    if ((type >= 20 && type <= 29) || type == 33 || type == 34 || type == 38 || type == 39 ||
        (type >= 54 && type <= 59))
        f = 0;
    else if ((type >= 40 && type <= 49) || type == 53 || (type >= 70 && type <= 89))
        f = 1;
    else if (type == 30 || type == 37 || (type >= 60 && type <= 69))
        f = 2;
    else if (type == 50 || type == 52)
        f = 3;
    else if (type == 35)
        f = 4;
    else if (type == 31 || type == 32)
        f = 5;
    else if (type == 36)
        f = 6;
    return kFamilies[f][state];
}

// Pixel length of m metres at the view centre's latitude, capped at twice the clip limit.
S32 s32PixelLength(const NAV_VIEW_INFO* pNVI, double dMetres) {
    // Computed in 64 bits because twice the limit can exceed an S32; the returns cut it to the S32
    // maximum.
    const S64 cap = 2 * (S64)T_NAV_s32ClipLimit(pNVI);
    // Written as a negated range test so that NaN, which fails both comparisons, also ends up at
    // the cap and never reaches the integer cast.
    if (!(dMetres > -1e12 && dMetres < 1e12)) return (S32)std::min<S64>(cap, 0x7FFFFFFF);
    const S64 m = (S64)dMetres;
    const S64 S = U_NAV_u16ScalingMMPerKm(pNVI->ptCenterMM.y);
    // Fixed-point product of scale, metres and the latitude factor, with half of the divisor added
    // before each shift to round. A negative result is replaced by the cap, just like one that is
    // too long.
    const S64 v = ((((S64)pNVI->nPixelsPerMMM * m + 512) >> 10) * S + 0x80000) >> 20;
    return (S32)(v < 0 || v > cap ? std::min<S64>(cap, 0x7FFFFFFF) : v);
}

// A line from p along the course n, clipped to [lo, hi] in pixels; returns its end.
POINT ptVector(NAV_VIEW_INFO* pNVI, POINT p, S32 n, S32 len, S32 lo, S32 hi) {
    // The end returned is this unclipped one. Clipping works on the copies a and b, so a marker
    // placed at the result sits at the true projected position even when the line itself is cut
    // short.
    POINT e{(S32)(p.x + (((S64)len * U_NAV_nIntSin(n) + 0x8000) >> 16)),
            (S32)(p.y + (((S64)len * U_NAV_nIntCos(n) + 0x8000) >> 16))};
    POINT a = p, b = e;
    U_NAV_vClipLineToBox(&a, &b, lo, hi);
    gr_SetAbsPenPos(&pNVI->GrContext, a.x, a.y);
    gr_DrawAbsLine(&pNVI->GrContext, b.x, b.y);
    return e;
}

void vCentred(BITMAP* b, const ICON* icon, POINT c) {
    POINT ll{c.x - icon->nWidth / 2, c.y - icon->nHeight / 2};
    G_ICON_vPut(b, icon, &ll);
}

}  // namespace

// Depending on the state, draws only a pointer line towards a boat out of range, a stationary
// icon, or a turned icon with course projection and heading line. The projection is drawn before
// the icon, so the icon covers its start.
void T_NAV_vRenderBoat(NAV_VIEW_INFO* pNVI) {
    if (U_CHART_GENERIC_bIsPOSMode() || pNVI->nPixelsPerMMM <= 0) return;
    const S32 L = T_NAV_s32ClipLimit(pNVI);
    const POINT off = T_NAV_ptOffset(pNVI, pNVI->ptBoatMM);
    U32 pal = 0;
    H_DATABASE_bFetchU32(FCC("SPAL"), &pal);
    const COLOR text = COLOR_colEntry(pal == 1 ? 32 : 35);
    GR_CONTEXT* gc = &pNVI->GrContext;
    BITMAP* b = pNVI->pBitmap;
    // A boat outside the limit gets no icon. With the cursor active, a line from the view centre
    // runs towards it, clipped to the limit box before the conversion to pixels so that the
    // coordinates stay bounded.
    if (!T_NAV_bInsideLimit(off, L)) {
        if (!pNVI->bCursorActive) return;
        POINT a{0, 0}, e = off;
        U_NAV_vClipLineToBox(&a, &e, -L, L);
        const POINT pe = T_NAV_ptToPixel(pNVI, e);
        gr_SetColor(gc, GL_DIRECT_COLOUR | text);
        gr_SetAbsPenPos(gc, pNVI->CenterOffset.x, pNVI->CenterOffset.y);
        gr_DrawAbsLine(gc, pe.x, pe.y);
        return;
    }
    const POINT p = T_NAV_ptToPixel(pNVI, off);
    if (pNVI->bCursorActive) {
        gr_SetColor(gc, GL_DIRECT_COLOUR | text);
        gr_SetPixelSize(gc, 3);
        gr_SetAbsPenPos(gc, p.x, p.y);
        gr_DrawAbsLine(gc, pNVI->CenterOffset.x, pNVI->CenterOffset.y);
        // The context is shared with later drawing, so the three-pixel width must not be left
        // behind.
        gr_SetPixelSize(gc, 1);
    }
    float sog = 0, sensor = 0;
    U32 source = 0, style = 0;
    BOOLEAN headingLine = FALSE, motorCompass = FALSE;
    H_DATABASE_bFetchFloat(FCC("ISOG"), &sog);
    H_DATABASE_bFetchU32(FCC("GPSC"), &source);
    H_DATABASE_bFetchFloat(FCC("IHDC"), &sensor);
    H_DATABASE_bFetchBoolean(FCC("SNHL"), &headingLine);
    H_DATABASE_bFetchBoolean(FCC("IPCD"), &motorCompass);
    const bool noFix = T_CHART_bGPSNoFix();
    // Below 0.25 m/s, and without a heading source to turn the icon by, the boat is drawn
    // unrotated and with no projection. Past this block, a slow boat has either source 5 or the
    // motor compass.
    if (sog < 0.25f && source != 5 && motorCompass != TRUE) {
        if (motorCompass != FALSE) return;
        const ICON* icon = noFix          ? &boat_icon_no_gps
                           : s_bInIceMode ? &Ice_icon_stationary
                                          : &boat_icon_stationary;
        POINT ll{p.x - 1 - icon->nWidth / 2, p.y - icon->nHeight / 2};
        G_ICON_vPut(b, icon, &ll);
        return;
    }
    const double bh = dRelative(pNVI->fBoatHeading, pNVI->nChartRotation);
    const double sh = dRelative(sensor, pNVI->nChartRotation);
    // The extra 5 degrees turn the later floor by tens into rounding to the nearest ten: 47
    // becomes 52 and yields step 5 (50 degrees), and 357 wraps to 2 and yields step 0.
    const double bq = std::fmod(bh + 365, 360), sq = std::fmod(sh + 365, 360);
    const ICON* still = s_bInIceMode ? &Ice_icon_stationary : &boat_icon_stationary;
    // The stationary icon's height serves as the boat length for the bow offset and the heading
    // line, whichever icon is finally drawn.
    const S32 B = still->nHeight;
    if (sog >= 0.25f && std::isfinite(bh)) {
        const S32 n = (S32)std::lround(bh);
        const S32 S = U_NAV_nIntSin(n), C = U_NAV_nIntCos(n);
        H_DATABASE_bFetchU32(FCC("SCCP"), &style);
        const COLOR c39 = COLOR_colEntry(39);
        if (style == 2) {
            // M is the smaller of the window width, less 160 when the clip area starts at the left
            // edge, and nine tenths of the height. The line is 30 / 12 = 2.5 times M long: a
            // height of 480 gives M = 432 and 1080 pixels.
            const S32 M =
                std::min(pNVI->nWindowWidth - (b->s32ClipLeft == 0 ? 160 : 0), pNVI->nWindowHeight * 9 / 10);
            const POINT e{p.x + s32Round16(30LL * M * S) / 12, p.y + s32Round16(30LL * M * C) / 12};
            vWideLine(pNVI, p, e, c39);
        } else if (style == 3) {
            // Takes the unrotated heading, because vCourseMarks applies the chart rotation itself;
            // passing bh here would rotate the bars twice and misplace the marks.
            vCourseMarks(pNVI, p, pNVI->fBoatHeading, S, C, B, sog, text);
        } else if (style != 0) {
            // Changes a compass heading into a mathematical angle, in the same ten-degree steps as
            // the icon so that both point the same way: 47 gives step 5, hence 40 degrees from the
            // x axis, which is compass 50.
            const double a = (9 - std::floor(bq / 10)) * 10 * kDegToRad;
            const POINT e{p.x + (S32)std::floor(175 * std::cos(a)), p.y + (S32)std::floor(175 * std::sin(a))};
            // The line and its end disc are drawn twice, one pixel apart horizontally, to make
            // them thicker.
            POINT from{p.x - 1, p.y}, to = e;
            G_LINE_vDraw(b, c39, &from, &to);
            G_CIRCLE_vDrawFilled(b, c39, &to, 5);
            from = p, to = POINT{e.x + 1, e.y};
            G_LINE_vDraw(b, c39, &from, &to);
            G_CIRCLE_vDrawFilled(b, c39, &to, 5);
        }
    }
    const ICON* icon;
    // A missing fix takes precedence over scale and ice mode. Otherwise scales above 21 use the
    // small icon, 14 to 21 the medium one and lower scales the full size.
    if (noFix)
        icon = &boat_icon_no_gps;
    else if (pNVI->nChartScale > 21)
        icon = s_bInIceMode ? &boat_icon_ice_0_small : &boat_icon_0_small;
    else if (pNVI->nChartScale >= 14)
        icon = s_bInIceMode ? &boat_icon_ice_0_medium : &boat_icon_0_medium;
    else
        icon = s_bInIceMode ? &boat_icon_ice_0 : &boat_icon_0;
    // The sensor heading turns the icon only at low speed; from 0.25 m/s upwards the boat heading
    // is used, even when a sensor is present.
    const bool bySensor = (source == 5 || motorCompass == TRUE) && sog < 0.25f;
    const double q = bySensor ? sq : bq;
    // A heading that is not finite falls back to step 0, so the icon points up instead of a NaN
    // being cast to an integer.
    const S32 k = std::isfinite(q) ? (S32)std::floor(q / 10) : 0;
    if (icon->eCompression == ICON_PNG_IMAGE32) {
        // The rotation is 360 minus the heading: step 5 gives 310 degrees. Icons not stored as PNG
        // cannot take this path and are drawn upright.
        vPutRotated(b, icon, p, (36 - k) * 10.0);
    } else {
        POINT ll{p.x - icon->nWidth / 2, p.y - icon->nHeight / 2};
        G_ICON_vPut(b, icon, &ll);
    }
    if (headingLine && (source == 5 || motorCompass == TRUE) && std::isfinite(sh)) {
        const S32 n = (S32)std::lround(sh);
        const S32 S = U_NAV_nIntSin(n), C = U_NAV_nIntCos(n);
        // Starts half a boat length ahead of the centre, so that the line begins at about the tip
        // of the icon.
        POINT a{p.x + s32Round16((S64)(B / 2) * S), p.y + s32Round16((S64)(B / 2) * C)};
        // The line is as long as the distance from the boat to pixel (800, 480): from (400, 240)
        // that is 466 pixels.
        const S64 K = (S64)std::floor(std::hypot(800.0 - p.x, 480.0 - p.y));
        POINT e{a.x + s32Round16(K * S), a.y + s32Round16(K * C)};
        G_LINE_vDraw(b, 0x9192, &a, &e);
        a.y -= 1, e.y -= 1;
        G_LINE_vDraw(b, 0x9192, &a, &e);
    }
}

// For each target in range, draws the icon, its projected course and, for an active alarm, red
// crosses where the target and the own boat are expected at closest approach. Targets outside the
// clip limit are skipped together with their crosses.
void T_NAV_vRenderAisTargets(NAV_VIEW_INFO* pNVI) {
    if (pNVI->nPixelsPerMMM <= 0) return;
    const S32 L = T_NAV_s32ClipLimit(pNVI);
    U32 now = 0;
    BOOLEAN nowValid = FALSE;
    const bool haveNow = H_DATABASE_bFetchU32(FCC("IDTM"), &now, &nowValid) && nowValid;
    float ownSog = 0, courseTime = 0;
    H_DATABASE_bFetchFloat(FCC("ISOG"), &ownSog);
    H_DATABASE_bFetchFloat(FCC("STCL"), &courseTime);
    // Knots, unlike the raw ISOG value used for the boat, so the 0.25 threshold further down is a
    // different speed from the one in T_NAV_vRenderBoat.
    const double v = dConvertFromInternal(ownSog, D_SPEED, U_KNOTS);
    BOOLEAN labels = FALSE;
    const bool showLabels =
        H_DATABASE_bFetchBoolean(FCC("SLBL"), &labels) && labels && pNVI->nChartScale <= 17;
    GR_CONTEXT* gc = &pNVI->GrContext;
    BITMAP* b = pNVI->pBitmap;
    ais_DeviceInfo* t = nullptr;
    for (U32 index = 0; T_NMEA_bScanAisPoints(index, &t); index++) {
        if (!t) continue;
        const aisTargetINFO& info = t->aisInfo;
        // An alarm wins over staleness. The second comparison is needed because the subtraction is
        // unsigned: now = 100 against a last reception of 105 would wrap to a huge age and turn a
        // fresh target grey.
        const int state = t->bAisAlarmActive                                                          ? 2
                          : (haveNow && now - t->ReceiveLastTime >= 660 && now >= t->ReceiveLastTime) ? 1
                                                                                                      : 0;
        const ICON* icon = pAisIcon(info.ShipType, state);
        POSITION pos{info.Latitude, info.Longitude};
        POINT mm;
        if (nv_DegrToMeter(&pos, &mm) != NV_SUCCESS) continue;
        const POINT off = T_NAV_ptOffset(pNVI, mm);
        if (!T_NAV_bInsideLimit(off, L)) continue;
        const POINT p = T_NAV_ptToPixel(pNVI, off);
        if (info.validityFlag[AIS_VALID_COG] && std::isfinite(info.Cog)) {
            const double c = dRelative(info.Cog, pNVI->nChartRotation);
            vPutRotated(b, icon, p, (36 - (S32)std::floor(std::fmod(c + 365, 360) * 0.1)) * 10.0);
            const S32 n = (S32)std::lround(c);
            // Knots become metres per second, and courseTime counts seconds: 10 knots over 600
            // gives 3086 metres. With a time of 0 the length is 0 and the circle lies on the
            // target itself.
            const S32 len = courseTime != 0
                                ? s32PixelLength(pNVI, std::floor(info.Sog * 0.5144444444444445 * courseTime))
                                : 0;
            gr_SetDrawingTool(gc, STD_PEN);
            gr_SetColor(gc, 0);
            const POINT e = ptVector(pNVI, p, n, len, -800, 800);
            vCentred(b, &AIS_circle, e);
            if (t->bAisAlarmActive) {
                // TCPA is in minutes, and 30.87 is the metres covered per minute at one knot: 5
                // minutes at 10 knots is 1543 metres. A closest approach already past leaves the
                // cross on the target.
                const S32 cpa =
                    info.TCPA > 0
                        ? s32PixelLength(pNVI, std::floor(info.TCPA * info.Sog * 30.866666666666667))
                        : 0;
                gr_SetColor(gc, 9);
                vCentred(b, &red_x_icon, ptVector(pNVI, p, n, cpa, 0, 1600));
            }
        } else {
            // Without a valid course the icon stays unrotated, and neither the course line nor the
            // target's cross is drawn.
            POINT ll{p.x - icon->nWidth / 2 - 1, p.y - icon->nHeight / 2};
            G_ICON_vPut(b, icon, &ll);
        }
        const POINT boat = T_NAV_ptOffset(pNVI, pNVI->ptBoatMM);
        // The own boat's cross depends on this target's TCPA, so it is drawn once per alarming
        // target. A slow boat or a past approach gives length 0, which puts the cross on the boat.
        if (t->bAisAlarmActive && T_NAV_bInsideLimit(boat, L)) {
            const POINT bp = T_NAV_ptToPixel(pNVI, boat);
            const double h = dRelative(pNVI->fBoatHeading, pNVI->nChartRotation);
            const S32 len = v < 0.25 || info.TCPA <= 0
                                ? 0
                                : s32PixelLength(pNVI, std::floor(info.TCPA * v * 30.866666666666667));
            gr_SetColor(gc, 9);
            gr_SetDrawingTool(gc, STD_PEN);
            vCentred(b, &red_x_icon,
                     ptVector(pNVI, bp, std::isfinite(h) ? (S32)std::lround(h) : 0, len, 0, 1600));
        }
        if (showLabels) {
            // The call sign field has no terminator of its own when all eight bytes are used.
            char label[2 * 24 + 2] = {};
            // The zero-filled array supplies the terminator that memcpy does not write, and its
            // size leaves room for widening the text in place. A target without a call sign is
            // labelled with its MMSI number.
            if (info.CallSign[0] != 0)
                memcpy(label, info.CallSign, strnlen((const char*)info.CallSign, sizeof info.CallSign));
            else
                snprintf(label, 16, "%lu", (unsigned long)info.MMSI);
            if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vReplaceNarrowWithWide(label);
            POINT at{p.x + icon->nWidth / 2 + 1, p.y - 9};
            G_STRING_vPut(b, COLOR_colEntry(101), &at, U_MENU_pBold14(), label);
        }
    }
}
