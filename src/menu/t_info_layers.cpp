// Data-box layers: the column of five boxes, the big-digit panel, the compass tape with the
// cross-track scale, the navigation strip along the bottom, and the debug boxes.

#include "menu/t_info_layers.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <cmath>

#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info_icons.h"
#include "menu/t_info_layers_internal.h"
#include "menu/u_menu_records.h"
#include "nav/t_nav.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_group.h"
#include "navscreens/t_nav_infobox.h"
#include "runtime/u_hook.h"
#include "texts/u_text_info.h"
#include "view/t_n_history_view.h"

using namespace tinfo_layers;

namespace {

// Paints the data boxes and navigation graphics of a frame into a bitmap whose y grows upward, so
// the first entry here is the top box. The view functions choose a set of box keys by whether
// navigation is active and normally end in the Common function, which draws a column or an
// overlay, then the cursor, then the waypoint or man-overboard strip. Values are fetched from the
// database while drawing. The box alpha is shared state, so it has to be set before the boxes that
// use it, and later drawing covers earlier drawing.
constexpr S32 kBoxY[5] = {385, 289, 193, 97, 1};

void hline(BITMAP* b, U32 entry, S32 x0, S32 x1, S32 y) {
    POINT a = {x0, y}, e = {x1, y};
    G_LINE_vDraw(b, colour(entry), &a, &e);
}

void vline(BITMAP* b, U32 entry, S32 x, S32 y0, S32 y1) {
    POINT a = {x, y0}, e = {x, y1};
    G_LINE_vDraw(b, colour(entry), &a, &e);
}

void fill(BITMAP* b, U32 entry, S32 x, S32 y, U32 w, U32 h) {
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, colour(entry), &at, w, h);
}

// Live keys whose boxes show their tenths small.
bool smallTenthsKey(FOURCHARID k) {
    static const FOURCHARID kKeys[] = {FCC("ISPD"), FCC("ISOG"), FCC("ISTW"), FCC("ITMP"),
                                       FCC("ITMS"), FCC("IVLT"), FCC("IVMG"), FCC("IDEP"),
                                       FCC("IRTP"), FCC("IRTS"), FCC("ITMT")};
    for (FOURCHARID key : kKeys)
        if (key == k) return true;
    return false;
}

// Live boxes are drawn here from a database key, while Renderer boxes hand the work to a stored
// function.
enum class Box { Hidden, Live, Renderer };

// live has meaning only for Box::Live and render only for Box::Renderer. The defaults describe a
// hidden box, so an early return needs no further setup.
struct BoxContent {
    Box kind = Box::Hidden;
    FOURCHARID live = 0;
    INFO_BOX_RENDERING_FUNCTION render = nullptr;
};

// Resolves a box in two steps: the box key holds the key of an entry, and the type of that entry
// decides the kind. If the entry itself holds a key such as ISPD, the box is Live with ISPD; if it
// holds a non-null pointer, that is the renderer. Anything else leaves the box hidden.
BoxContent boxContent(FOURCHARID boxKey) {
    BoxContent c;
    U32 entry = 0;
    DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, 0};
    if (!H_DATABASE_bFetchU32(boxKey, &entry, nullptr, &a) || a.DataType != D_FCID || entry == 0) return c;
    DB_DATA_TYPE value;
    DB_ATTRIBUTES e = {D_UNKNOWN, nullptr, 0};
    if (!H_DATABASE_bFetch(entry, &value, nullptr, &e)) return c;
    if (e.DataType == D_FCID) {
        c.kind = Box::Live;
        c.live = value.u32Val;
    } else if (e.DataType == D_POINTER && value.vpPointer) {
        c.kind = Box::Renderer;
        // The type tag says only that this is a pointer, so whoever stores the entry must store a
        // function of exactly this signature.
        c.render = reinterpret_cast<INFO_BOX_RENDERING_FUNCTION>(value.vpPointer);
    }
    return c;
}

// Works in two passes, because a separator depends on whether both neighbouring boxes are shown
// and has to lie on top of them.
void drawColumn(BITMAP* b, const FOURCHARID* pSet, S32 view, U32 lang) {
    const bool sideView = oneOf(
        view, {SONAR_SIDEVIEW, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY,
               VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY, CHART_PLUS_SIDESCAN_VIEW_PRIORITY});
    const bool managerView =
        T_NAV_GROUP_bIsWPMWindowUp() &&
        oneOf(view, {CHART_VIEW_PRIORITY, CHART_INSTRUMENT_VIEW_PRIORITY, SKYVIEW_VIEW_PRIORITY,
                     CHART_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_SKYVIEW_VIEW_PRIORITY,
                     RADAR_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY,
                     CHART_ICE_VIEW_PRIORITY, CHART_PLUS_CHART_ICE_VIEW_PRIORITY});
    // These views use the semitransparent box style, so the column first gets a plain background.
    // With an x origin of 0 nothing is cleared.
    if ((sideView || managerView) && T_INFO_u32XOrigin() != 0) fill(b, 238, 0, 0, 160, 480);

    const INFO_BOX_STYLE style = view == SONAR_PPI_DISPLAY_VIEW_PRIORITY
                                     ? IBS_ZORVU_DARK_GRAY_BAR
                                     : IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR;
    bool shown[5] = {};
    for (U32 i = 0; i < 5; i++) {
        const BoxContent c = boxContent(pSet[i]);
        if (c.kind == Box::Live) {
            // A box is 158 x 94 in a cell of 160 x 96. The spare two columns take the right border
            // and the spare two rows the separator: box 1 fills rows 289 to 382, its separator 383
            // and 384, and box 0 starts at 385.
            T_INFO_nDrawDigitsInfoBox(b, 158, 94, 0, kBoxY[i], c.live, font(62), font(17),
                                      smallTenthsKey(c.live) ? font(32) : font(62), DONT_FORCE, style,
                                      INSTRUMENTATION_JUSTIFY_RIGHT, lang);
        } else if (c.kind == Box::Renderer) {
            POINT at = {0, kBoxY[i]};
            c.render(b, &at, VIBD_DOWN, lang);
        }
        shown[i] = c.kind != Box::Hidden;
    }
    for (U32 i = 0; i < 5; i++) {
        const S32 y = kBoxY[i];
        if (i > 0 && (shown[i] || shown[i - 1])) {
            // Between two shown boxes the line is inset and uses entry 236. Next to a hidden box
            // it becomes an outer edge, nearly full width in entry 239.
            const bool both = shown[i] && shown[i - 1];
            for (S32 dy = 94; dy <= 95; dy++) {
                if (both)
                    hline(b, 236, 4, 155, y + dy);
                else
                    hline(b, 239, 0, 157, y + dy);
            }
        }
        if (shown[i]) {
            // The lowest box starts at y = 1, so its border is extended to row 0 to meet the
            // bitmap edge.
            const S32 bottom = i == 4 ? 0 : y;
            vline(b, 239, 158, bottom, y + 93);
            vline(b, 239, 159, bottom, y + 93);
        }
    }
}

// The ice flag swaps in the ice overlay for both sonar and chart views; a view in neither group
// gets no overlay. Decluttering suppresses only the ice overlay of sonar views.
void drawOverlays(BITMAP* b, S32 view) {
    const bool ice = fetchFlag(FCC("SICE"));
    if (isSonarOverlayView(view)) {
        if (ice) {
            if (!decluttered(view)) T_INFO_vDrawIceDataBoxOverlay(b, (LAYER_ID)view);
        } else {
            T_INFO_vDrawSonarDataBoxOverlay(b, (LAYER_ID)view);
        }
    } else if (isChartOverlayView(view)) {
        if (ice)
            T_INFO_vDrawIceDataBoxOverlay(b, (LAYER_ID)view);
        else
            T_INFO_vDrawChartDataBoxOverlay(b, (LAYER_ID)view);
    }
}

// Three cells side by side: icon, position and elapsed time, split by the bars at x0 + 46 and x0 +
// 356. It spans from x0 to the right edge of the bitmap.
void drawMobStrip(BITMAP* b, S32 x0, U32 lang) {
    const S32 right = b->pixels_wide;
    fill(b, 238, x0, 0, (U32)(right - x0), 48);
    vline(b, 239, x0, 0, 47);
    hline(b, 239, x0, right - 1, 47);
    fill(b, 36, x0 + 46, 2, 2, 43);
    fill(b, 36, x0 + 356, 2, 2, 43);
    // The label width differs by language, so the position boxes take what is left. A 60 px label
    // gives boxes of 244 px from x0 + 108 to x0 + 352, just short of the second bar. The clamp to
    // 0 stops a long label from wrapping to a huge unsigned width.
    const S32 w = (S32)G_STRING_u32GetWidth(font(17), Info_MOB_At[lang]);
    T_INFO_nDrawDigitsInfoBox(b, (U32)(304 - w > 0 ? 304 - w : 0), 24, x0 + w + 48, 24, FCC("MOBX"), font(17),
                              font(17), font(17), DONT_FORCE, IBS_NONE, JUSTIFY_RIGHT, lang);
    T_INFO_nDrawDigitsInfoBox(b, (U32)(304 - w > 0 ? 304 - w : 0), 24, x0 + w + 48, 0, FCC("MOBY"), font(17),
                              font(17), font(17), DONT_FORCE, IBS_NONE, JUSTIFY_RIGHT, lang);
    POINT at = {x0 + 50, 28};
    G_STRING_vPut(b, colour(35), &at, font(14), Info_MOB_At[lang]);
    // Leaves 6 px at the right edge: an 800 px bitmap with x0 = 160 gives 274 px. It is clamped
    // before the unsigned cast like the widths above.
    const S32 mobWidth = right - x0 - 366;
    T_INFO_nDrawDigitsInfoBox(b, (U32)(mobWidth > 0 ? mobWidth : 0), 48, x0 + 360, 2, FCC("MOBT"), font(32),
                              font(21), font(32), DONT_FORCE, IBS_NONE, JUSTIFY_RIGHT, lang);
    POINT elapsed = {x0 + 360, 28};
    G_STRING_vPut(b, colour(35), &elapsed, font(14), Info_Elapsed_Time[lang]);
    // The modulo keeps any stored icon number inside the table.
    const ICON* icon =
        g_NAV_Icons_Large[U_MENU_u8GetWaypointIcon(fetchU32(FCC("IDWP"))) % NAV_NUM_LARGE_ICONS];
    const POINT iconAt = {x0 + 4, (48 - (S32)G_ICON_u32GetHeight(icon)) / 2};
    G_ICON_vPut(b, icon, &iconAt);
}

// The tenths form of a big-digit row.
DIGITS_FORMAT bigDigitTenths(FOURCHARID key, const char* integerPart) {
    // This key shows whole numbers whatever the tenths setting says.
    if (key == FCC("IBAT")) return NO_TENTHS;
    U32 f = fetchU32(FCC("SFMT"), DONT_FORCE);
    DIGITS_FORMAT fmt = f == LARGE_TENTHS ? LARGE_TENTHS : f == NO_TENTHS ? NO_TENTHS : SMALL_TENTHS;
    char narrow[T_INFO_VALUE_SIZE];
    // The text may be in the two-byte form, which strtol cannot read, so it is narrowed first.
    // Text without digits, such as "---", parses as 0 and keeps the setting.
    U_WSTRING_vUnicode2Ascii(narrow, integerPart, sizeof narrow, FALSE);
    const long whole = strtol(narrow, nullptr, 10);
    // Large values leave less room for tenths: 12.3 follows the setting, 123.4 gets small tenths
    // and 1234.5 gets none.
    if (whole >= 1000)
        fmt = NO_TENTHS;
    else if (whole >= 100)
        fmt = SMALL_TENTHS;
    return fmt;
}

// Draws one row of 160 px with its lower edge at y. The number is laid out from the right, so its
// start can be found only after the integer part and the tenths form are known.
void drawBigDigitRow(BITMAP* b, S32 y, FOURCHARID key, U32 W, U32 lang) {
    POINT at = {0, y};
    G_BOX_vDrawFilledAlpha(b, colour(238), &at, W, 160, T_INFO_u8GetAlpha());
    if (key == FCC("IDTM")) {
        IBRF_vRenderTimeOnlyZavnInfoBox(b, &at, lang, W, 160);
    } else {
        char value[T_INFO_VALUE_SIZE];
        const char* units = "";
        BOOLEAN valid = FALSE;
        U32 vw = 0, uw = 0;
        // The text is requested with tenths whatever the user's setting; the final form is chosen
        // below, once the integer part has been split off.
        T_INFO_nInfoStrings(value, &units, &valid, (S32)W, key, font(100), font(14), font(62), SMALL_TENTHS,
                            lang, sizeof value, &vw, &uw);
        if (!valid) inForm(value, sizeof value, "---");
        POINT title = {5, y + 134};
        T_INFO_vDrawInfoBoxTitle(b, &title, key, font(17), lang);
        const S32 unitsWidth = (S32)G_STRING_u32GetWidth(font(14), units);
        if (unitsWidth > 0) {
            // Units are aligned to the right edge, and the two lines beside them move with their
            // width.
            POINT u = {(S32)W - unitsWidth - 3, y + 141};
            G_STRING_vPut(b, colour(35), &u, font(14), units);
            vline(b, 236, (S32)W - unitsWidth - 6, y + 141, y + 160);
            vline(b, 236, (S32)W - unitsWidth - 7, y + 141, y + 160);
        }
        char integer[T_INFO_VALUE_SIZE];
        const char* tenths = nullptr;
        // When there are no tenths to split off, the whole text, including the dashes of an
        // invalid value, is drawn as the integer part. Both buffers have the same size, so the
        // full copy fits either text form.
        if (!T_INFO_pSplitTenths(value, integer, &tenths, FALSE)) {
            memcpy(integer, value, sizeof integer);
            tenths = nullptr;
        }
        const DIGITS_FORMAT fmt = bigDigitTenths(key, integer);
        const FONT_DEF* tenthsFont = fmt == LARGE_TENTHS ? font(100) : font(62);
        char reserve[8];
        // A fixed sample reserves the room for the tenths, so the integer part does not shift as
        // the last digit changes. With W = 400, an integer 100 px wide and 50 px reserved, the pen
        // starts at 245.
        inForm(reserve, sizeof reserve, ".4");
        const S32 reserved = fmt == NO_TENTHS ? 0 : (S32)G_STRING_u32GetWidth(tenthsFont, reserve);
        const S32 intWidth = (S32)G_STRING_u32GetWidth(font(100), integer);
        POINT pen = {(S32)W - intWidth - reserved - 5, y + 6};
        G_STRING_vPut(b, colour(35), &pen, font(100), integer);
        // The tenths use the pen as the integer call leaves it, so these two calls must stay in
        // this order.
        if (fmt != NO_TENTHS && tenths) G_STRING_vPut(b, colour(35), &pen, tenthsFont, tenths);
    }
    vline(b, 239, (S32)W - 1, y, y + 159);
    vline(b, 239, (S32)W, y, y + 159);
    // A boundary between rows is two lines, the top line of the lower row and the bottom line of
    // the upper one. The outer edges of the 480 px panel get none.
    if (y > 0) hline(b, 236, 4, (S32)W - 4, y);
    if (y + 160 < 480) hline(b, 236, 4, (S32)W - 4, y + 159);
}

// Rows are stacked from the bottom, so the first key of a set is the lowest row and IDEP is on top
// in both sets.
void drawBigDigitPanel(BITMAP* b, U32 lang) {
    const bool ice = fetchFlag(FCC("SICE"));
    const FOURCHARID normal[3] = {FCC("ISPD"), FCC("ITMP"), FCC("IDEP")};
    const FOURCHARID iced[3] = {FCC("IBAT"), FCC("IDTM"), FCC("IDEP")};
    const U32 W = T_INFO_u32XOrigin();
    for (U32 row = 0; row < 3; row++) {
        FOURCHARID key = (ice ? iced : normal)[row];
        // Fetching without a destination only tests that the key exists; a missing one is replaced
        // by the time row instead of leaving a hole.
        if (!H_DATABASE_bFetch(key, nullptr)) key = FCC("IDTM");
        drawBigDigitRow(b, (S32)(row * 160), key, W, lang);
    }
}

// Persists between frames; touched by the view task only.
std::atomic<U32> s_u32CompassSpan{0};
// The x origin for which the cached span was computed; the starting value marks that there is none
// yet.
std::atomic<U32> s_u32CompassFor{~0u};
U_HOOK<BOOLEAN(BITMAP*, WINDOW_SPECIFICATION_POINTER, S32*, S32*)> s_ZoomWindow;
U_HOOK<CHART_SOURCE_MODE()> s_ChartSourceMode;

// Returns the degrees shown on each side of the compass centre: the largest value from 100 down to
// 35 that divides half evenly, else 34. A half of 400 gives 100, while 319 = 11 x 29 has no such
// divisor and gives 34. Only L is compared with the cache, so half must depend on L alone.
U32 compassSpan(U32 L, U32 half) {
    if (s_u32CompassFor.load() != L || s_u32CompassSpan.load() == 0) {
        U32 span = 34;
        for (U32 n = 100; n >= 35; n--)
            if (half % n == 0) {
                span = n;
                break;
            }
        s_u32CompassSpan = span;
        s_u32CompassFor = L;
    }
    return s_u32CompassSpan.load();
}

// Gives the shorter way round, from -180 to 180 with both ends possible. A mark at 5 with heading
// 355 is -350 apart and comes out as 10, which keeps the tape continuous across north.
S32 wrap180(S32 d) {
    d %= 360;
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    return d;
}

// Here x is the middle of the text, not its left end. The buffer holds 16 bytes in whichever text
// form is active, so labels must be short.
void putCentred(BITMAP* b, S32 x, S32 y, const char* narrow) {
    char text[16];
    inForm(text, sizeof text, narrow);
    POINT at = {x - (S32)G_STRING_u32GetWidth(font(17), text) / 2, y};
    G_STRING_vPut(b, colour(35), &at, font(17), text);
}

// A missing value and one flagged invalid both give false, so callers need only one test.
bool fetchFloatValid(FOURCHARID k, float* v) {
    BOOLEAN valid = FALSE;
    return H_DATABASE_bFetchFloat(k, v, &valid) && valid;
}

}  // namespace

void T_INFO_vSetChartSourceModeHook(CHART_SOURCE_MODE (*pfnHook)(void)) {
    s_ChartSourceMode.vSet(pfnHook);
}

CHART_SOURCE_MODE T_INFO_eChartSourceMode(void) {
    return s_ChartSourceMode();
}

void T_INFO_vSetZoomWindowHook(T_INFO_ZOOM_WINDOW_HOOK pfnHook) {
    s_ZoomWindow.vSet(pfnHook);
}

// An installed hook takes over completely and receives the pointers unchecked, so it has to cope
// with null ones itself. Without a hook both results are set to 0 where a pointer was given.
BOOLEAN T_INFO_bDrawZoomWindow(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                               S32* ps32WkZoomFactor, S32* ps32TopOffset) {
    if (s_ZoomWindow.pfnGet()) return s_ZoomWindow(pBitmap, psWindowSpec, ps32WkZoomFactor, ps32TopOffset);
    if (ps32WkZoomFactor) *ps32WkZoomFactor = 0;
    if (ps32TopOffset) *ps32TopOffset = 0;
    return FALSE;
}

// Returns 0 until the chart instrument view has drawn its first compass.
U32 T_INFO_u32CompassSpan(void) {
    return s_u32CompassSpan.load();
}

// Diagnostic views use the column whatever the option. A decluttered or flasher view that fails
// the inner test gets no boxes at all and does not fall back to the overlay.
void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                                  const FOURCHARID* pSet) {
    if (!pBitmap || !pSet) return;
    const U32 lang = language();
    const DATA_BOXES_OPTION opt = option();
    const S32 view = U_VIEW_eCurrentView();
    const bool diagnostic =
        oneOf(view, {DIAGNOSTIC_SELF_TEST, DIAGNOSTIC_GPS_CARTOGRAPHY, DIAGNOSTIC_ACCESSORY_CATALOG});
    if (diagnostic || opt == DATA_BOXES_ON) {
        if (!decluttered(view) &&
            !oneOf(view, {SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY,
                          SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY}))
            drawColumn(pBitmap, pSet, view, lang);
    } else if (opt == DATA_BOXES_OVERLAY) {
        drawOverlays(pBitmap, view);
    }
    if (T_N_HISTORY_bIsVantrekDataEnabled()) T_INFO_vDrawVantrekOverlay(pBitmap, (LAYER_ID)view, opt);
    T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, psWindowSpec, -2, 0);
    if (T_INFO_bNavigating()) {
        // The strip starts at 160, beside the box column, when boxes are on and SC54 has a valid
        // selection; otherwise it takes the full width.
        const S32 x0 = opt == DATA_BOXES_ON && T_INFO_bFCIDIsValidSelection(FCC("SC54")) ? 160 : 0;
        // The man-overboard strip replaces the waypoint bar and appears with any box option,
        // whereas the bar returns at once unless boxes are on.
        if (T_NAV_bIsMOBInProgress()) {
            drawMobStrip(pBitmap, x0, lang);
        } else {
            POINT at = {x0, 0};
            T_INFO_vDrawInfoLayer_WaypointIndicatorBar(pBitmap, &at);
        }
    }
}

void T_INFO_vDrawInfoLayer_WaypointIndicatorBar(BITMAP* pBitmap, POINT* pAnchor) {
    if (!pBitmap || !pAnchor || option() != DATA_BOXES_ON) return;
    char name[T_INFO_VALUE_SIZE] = {0, 0};
    const ICON* icon = nullptr;
    // These sizes stand when there is no waypoint, leaving a small empty bar.
    S32 height = 47, width = 29, inner = 43, rule = 44;
    if (T_INFO_bNavigating()) {
        const U32 index = fetchU32(FCC("IDWP"));
        U_MENU_vCopyWaypointName(index, name, U_WSTRING_bIsUnicodeLanguage() ? 26 : 13);
        icon = g_NAV_Icons_Large[U_MENU_u8GetWaypointIcon(index) % NAV_NUM_LARGE_ICONS];
        const S32 ih = (S32)G_ICON_u32GetHeight(icon);
        // Small icons share one height and taller ones stretch the bar: a 40 px icon gives height
        // 47, inner 43 and rule 44, a 50 px icon gives 53, 49 and 50.
        height = ih + 3 > 47 ? ih + 3 : 47;
        width = (S32)G_ICON_u32GetWidth(icon) + 29;
        inner = height - 4;
        rule = ih > 44 ? ih : 44;
    }
    const S32 x = pAnchor->x;
    // The instrument view has its cross-track scale in rows 0 to 80, so the bar is lifted above
    // it.
    const S32 y = pAnchor->y + (T_NAV_bIsMyInstrumentView(UNKNOWN_VIEW) ? 81 : 0);
    width += (S32)G_STRING_u32GetWidth(font(17), name);
    POINT at = {x, y};
    G_BOX_vDraw(pBitmap, colour(32), &at, (U32)width, (U32)height);
    at = {x + 1, y + 1};
    G_BOX_vDraw(pBitmap, colour(32), &at, (U32)(width - 2), (U32)(height - 2));
    fill(pBitmap, 238, x + 2, y + 2, (U32)(width - 4), (U32)(height - 4));
    if (icon) {
        const POINT iconAt = {x + 5, y + (height - (S32)G_ICON_u32GetHeight(icon)) / 2};
        G_ICON_vPut(pBitmap, icon, &iconAt);
        POINT text = {x + (S32)G_ICON_u32GetWidth(icon) + 10, y + (height - 23) / 2 + 2};
        G_STRING_vPut(pBitmap, colour(35), &text, font(17), name);
    }
    // These lines must follow the outline and the fill: they cover the left and bottom outline
    // with the fill's own entry and then add the inner top and right edges.
    vline(pBitmap, 238, x, y, y + rule);
    vline(pBitmap, 238, x + 1, y, y + rule);
    hline(pBitmap, 236, x, x + width - 3, y + rule);
    hline(pBitmap, 238, x, x + width - 3, y);
    hline(pBitmap, 238, x, x + width - 3, y + 1);
    vline(pBitmap, 239, x + width - 3, y, y + inner);
}

// The digit views replace everything else, cursor and strip included. With SIRO clear, the side
// views get only the cursor and an overlay, regardless of the box option; with it set they go
// through the Common function like the rest.
void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap,
                                                     WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap) return;
    // Without a window specification the alpha of the previous drawing stays in force.
    if (psWindowSpec) T_INFO_vSetAlpha(T_INFO_u8ConvertAlphaVector(psWindowSpec->u32User));
    const S32 view = U_VIEW_eCurrentView();
    if (view == ZAVN_DIGIT_VIEW_PRIORITY || view == ZAVN_DIGIT_ICE_VIEW_PRIORITY) {
        drawBigDigitPanel(pBitmap, language());
        return;
    }
    if (!fetchFlag(FCC("SIRO")) && oneOf(view, {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, SONAR_SIDEVIEW,
                                                VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY,
                                                VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY})) {
        T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, psWindowSpec, -2, 0);
        if (fetchFlag(FCC("SICE")))
            T_INFO_vDrawIceDataBoxOverlay(pBitmap, (LAYER_ID)view);
        else
            T_INFO_vDrawSonarDataBoxOverlay(pBitmap, (LAYER_ID)view);
        return;
    }
    T_INFO_vDrawInfoLayer_Instrumentation_Common(
        pBitmap, psWindowSpec, T_INFO_bNavigating() ? T_INFO_aNavigationSet : T_INFO_aSonarSet);
}

// Like the sonar view but without special cases: set the alpha, then pick the box set by
// navigation state.
void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP* pBitmap,
                                                          WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap) return;
    if (psWindowSpec) T_INFO_vSetAlpha(T_INFO_u8ConvertAlphaVector(psWindowSpec->u32User));
    T_INFO_vDrawInfoLayer_Instrumentation_Common(
        pBitmap, psWindowSpec, T_INFO_bNavigating() ? T_INFO_aNavigationSet : T_INFO_aTrackChartSet);
}

void T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(BITMAP* pBitmap,
                                                               WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    if (!pBitmap) return;
    // Unlike the other views, a missing specification means alpha 0 here. The value is kept
    // because the scale changes the shared alpha and it must be put back before the boxes.
    const U8 alpha = psWindowSpec ? T_INFO_u8ConvertAlphaVector(psWindowSpec->u32User) : 0;
    T_INFO_vSetAlpha(alpha);
    const U32 lang = language();
    const U32 L = T_INFO_u32XOrigin();
    const bool column = L != 0;
    // Positions on the tape and scale are relative to left. Beside the column the centre is 159 +
    // 321 = 480, the middle between 160 and 800.
    const S32 left = column ? 159 : 0, width = column ? 642 : 800, half = column ? 319 : 400;
    const S32 centre = column ? 321 : 400, tickFrom = column ? 2 : 0, tickTo = column ? 639 : 799;
    const S32 tickRange = tickTo - tickFrom + 1;
    const bool navigating = T_INFO_bNavigating();

    T_INFO_vDrawInfoBar(pBitmap, (U32)width, 84, left, 396, IBS_ZORVU_DARK_GRAY_BAR);
    fill(pBitmap, 131, left, 395, (U32)width, 3);
    if (column) vline(pBitmap, 239, left, 395, 395 + 84);
    const U32 span = compassSpan(L, (U32)half);
    // Whole pixels per degree: 638 / 68 gives 9 beside the column and 800 / 200 gives 4 at full
    // width.
    const S32 ppd = tickRange / (S32)(2 * span);

    bool skipScale = false;
    float heading = 0;
    if (fetchFloatValid(FCC("IHDG"), &heading)) {
        bool tape = true;
        if (fetchU32(FCC("SUHD")) == U_DEG_MAGNETIC) {
            float variation = 0;
            BOOLEAN known = FALSE;
            if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, &known) || !known ||
                !std::isfinite(variation)) {
                // Without a usable variation there is no magnetic heading, so both the tape and
                // the cross-track scale are left out. A heading that is merely invalid drops only
                // the tape.
                tape = false;
                skipScale = true;
            } else {
                // Adding 360 first keeps ordinary results positive: heading 5 with variation 12
                // gives 353. fmodf keeps the sign of its argument, hence the check that follows.
                heading = fmodf(heading + 360.0f - variation, 360.0f);
                if (heading < 0) heading += 360.0f;
            }
        }
        if (tape) {
            const S32 H = (S32)lround(heading);
            for (S32 d = 0; d < 360; d += 5) {
                // With heading 350, the mark for 10 is 20 degrees to the right, so at 9 px per
                // degree it lands at 321 + 180 = 501.
                const S32 x = centre + wrap180(d - H) * ppd;
                if (x < tickFrom || x > tickTo) continue;
                S32 w = 4, h = 21;
                // Multiples of 90 are also multiples of 30 and 10, so they are tested first. Their
                // tick is short because the compass letter stands above the number at y = 428.
                if (d % 90 == 0)
                    w = 6, h = 21;
                else if (d % 30 == 0)
                    w = 6, h = 45;
                else if (d % 10 == 0)
                    w = 4, h = 41;
                S32 x0 = x - w / 2, x1 = x0 + w - 1;
                // A tick at the end of the tape is trimmed rather than dropped, so it slides out
                // smoothly.
                if (x0 < tickFrom) x0 = tickFrom;
                if (x1 > tickTo) x1 = tickTo;
                T_INFO_vDrawInfoBar(pBitmap, (U32)(x1 - x0 + 1), (U32)h, left + x0, 399,
                                    IBS_ALWAYS_WHITE_BAR);
                if (d % 30 == 0) {
                    char label[16];
                    snprintf(label, sizeof label, "%03d", d);
                    putCentred(pBitmap, left + x, 453, label);
                }
                if (d % 90 == 0)
                    putCentred(pBitmap, left + x, 428, d == 0 ? "N" : d == 90 ? "E" : d == 180 ? "S" : "W");
            }
            float bearing = 0;
            if (navigating && fetchFloatValid(FCC("IBRG"), &bearing)) {
                const S32 iw = (S32)G_ICON_u32GetWidth(&T_INFO_BearingNeedleIcon);
                const S32 x = centre + wrap180((S32)lround(bearing) - H) * ppd;
                // The needle is drawn only where the whole icon fits; a bearing outside the tape
                // shows no needle.
                if (iw < x && x < width - iw) {
                    const POINT at = {left + x - iw / 2, 398};
                    G_ICON_vPut(pBitmap, &T_INFO_BearingNeedleIcon, &at);
                }
            }
            // Drawn last so that the heading mark stays above ticks and needle.
            T_INFO_vDrawInfoBar(pBitmap, 4, 41, left + (width - 4) / 2, 399, IBS_RED_BAR);
        }
    }

    if (!skipScale) {
        T_INFO_vDrawInfoBar(pBitmap, (U32)width, 81, left, 0, IBS_ZORVU_DARK_GRAY_BAR);
        fill(pBitmap, 131, left, 78, (U32)width, 3);
        if (column) vline(pBitmap, 239, left, 0, 80);
        const S32 halfRed = (S32)G_ICON_u32GetWidth(&T_INFO_BoatRedIcon) / 2;
        if (navigating) {
            float xte = 0, limit = 0;
            H_DATABASE_bFetchFloat(FCC("IXTE"), &xte);
            H_DATABASE_bFetchFloat(FCC("SNAO"), &limit);
            const ICON* boat = T_INFO_bInvertedCrossTrackBoat() ? &T_INFO_BoatInvertedIcon : &T_INFO_BoatIcon;
            S32 x;
            // A limit of zero or less has no scale: any error but none pins the boat.
            if (limit > 0 && xte >= -limit && xte <= limit) {
                // The factor centre - 75 puts the middle of the boat on a yellow mark when the
                // error equals the limit: bitmap x 234 or 726 beside the column, 75 or 725 at full
                // width.
                x = centre + (S32)lround((centre - 75) * (double)xte / limit) -
                    (S32)G_ICON_u32GetWidth(boat) / 2;
            } else if (limit <= 0 && xte == 0) {
                x = centre - (S32)G_ICON_u32GetWidth(boat) / 2;
            } else {
                boat = &T_INFO_BoatRedIcon;
                // The pinned positions lie outside the yellow marks, 37 px from either end, so an
                // error beyond the limit cannot be mistaken for one on it.
                x = xte < 0 ? 37 - halfRed : width - 38 - halfRed;
            }
            const POINT at = {left + x, (80 - (S32)G_ICON_u32GetHeight(boat)) / 2};
            G_ICON_vPut(pBitmap, boat, &at);
        }
        const S32 R = column ? 801 : 800;
        S32 m = 0;
        // m is the measured result for the limit text plus 1, and stays 0 when the limit is
        // missing. Both labels use it for their width and placing.
        if (H_DATABASE_bFetch(FCC("SNAO"), nullptr)) {
            char value[T_INFO_VALUE_SIZE];
            const char* units = "";
            U32 vw = 0, uw = 0;
            m = T_INFO_nInfoStrings(value, &units, nullptr, 0, FCC("SNAO"), font(17), font(17), font(17),
                                    DONT_FORCE, lang, sizeof value, &vw, &uw) +
                1;
        }
        const S32 amber = column ? 234 : 75;
        T_INFO_vDrawInfoBar(pBitmap, 4, 20, amber, 55, IBS_ZORVU_VORLANE_YELLOW_BAR);
        T_INFO_vDrawInfoBar(pBitmap, 4, 20, amber, 5, IBS_ZORVU_VORLANE_YELLOW_BAR);
        // The alpha is raised only for the semitransparent label boxes and set back to 0 before
        // the next marks, because it is shared by the drawing calls.
        T_INFO_vSetAlpha(51);
        T_INFO_nDrawDigitsInfoBox(pBitmap, (U32)m, 26, (column ? 260 : 101) - m / 2 - halfRed, 27,
                                  FCC("SNAO"), font(17), font(17), font(17), DONT_FORCE,
                                  IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR, JUSTIFY_RIGHT, lang);
        T_INFO_vSetAlpha(0);
        // Four dashes of 10 px with 10 px gaps form the centre line.
        for (S32 y : {5, 25, 45, 65})
            T_INFO_vDrawInfoBar(pBitmap, 4, 10, left + centre - 2, y, IBS_ZORVU_LIGHT_GRAY_BAR);
        T_INFO_vDrawInfoBar(pBitmap, 4, 20, R - 75, 55, IBS_ZORVU_VORLANE_YELLOW_BAR);
        T_INFO_vDrawInfoBar(pBitmap, 4, 20, R - 75, 5, IBS_ZORVU_VORLANE_YELLOW_BAR);
        T_INFO_vSetAlpha(51);
        T_INFO_nDrawDigitsInfoBox(pBitmap, (U32)m, 26, R - m / 2 - halfRed - 49, 27, FCC("SNAO"), font(17),
                                  font(17), font(17), DONT_FORCE, IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR,
                                  JUSTIFY_RIGHT, lang);
    }
    // The boxes drawn by the Common function read the shared alpha, so the caller's value has to
    // be back by now.
    T_INFO_vSetAlpha(alpha);
    T_INFO_vDrawInfoLayer_Instrumentation_Common(pBitmap, psWindowSpec,
                                                 navigating ? T_INFO_aNavigationSet : T_INFO_aTrackChartSet);
}

void T_INFO_vDrawInfoLayer_Instrumentation_Bare(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_INFO_vDrawInfoLayer_ActiveCursor(pBitmap, psWindowSpec, -2, 0);
}

// This layer deliberately leaves the bitmap untouched.
void T_INFO_vDrawInfoLayer_Instrumentation_NMEA2000_VIEW(BITMAP*) {}

void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 u32Lang) {
    static const FOURCHARID kKeys[6] = {FCC("DDB1"), FCC("DDB2"), FCC("DDB3"),
                                        FCC("DDB4"), FCC("DDB5"), FCC("DDB6")};
    // The boxes are 24 px high and y runs from -24 to -144 in steps of 24, so they adjoin without
    // overlapping.
    for (S32 i = 0; i < 6; i++)
        T_INFO_nDrawInfoBox(pBitmap, 20, 24, 0, -24 * (i + 1), kKeys[i], font(14), font(14), IBS_WHITE_BAR,
                            eJustification, u32Lang);
}
