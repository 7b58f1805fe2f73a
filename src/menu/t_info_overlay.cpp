// Data-box overlays written in outlined digits onto the picture, and the cursor bar.

#include <math.h>
#include <string.h>
#include <time.h>

#include <cmath>

#include "base/u_nav.h"
#include "graphics/g_box.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "menu/t_info_icons.h"
#include "menu/t_info_layers.h"
#include "menu/t_info_layers_internal.h"
#include "navscreens/castro.h"
#include "navscreens/t_nav_infobox.h"
#include "texts/u_text_info.h"
#include "view/t_n_history_view.h"
#include "view/t_nav_view.h"

using namespace tinfo_layers;

namespace {

// A pen without a bitmap only measures: it moves along as drawing would and keeps the right edge
// reached.
struct Pen {
    BITMAP* b;
    COLOR text, outline;
    // Null in a drawing pen, which makes reach do nothing. A measuring pen points it at a variable
    // that its owner has set to a start value, since reach only ever raises it.
    S32* pRight = nullptr;
};

void reach(const Pen& p, S32 x) {
    if (p.pRight && x > *p.pRight) *p.pRight = x;
}

// A text already in the current language's form.
void outlined(const Pen& p, POINT* at, const FONT_DEF* f, const char* text) {
    // Drawing and measuring must both leave at->x at the end of the text, because putNumber and
    // the ice rows append the next piece there.
    if (p.b)
        G_STRING_vPutWithOutline(p.b, p.text, at, f, text, p.outline);
    else
        at->x += (S32)G_STRING_u32GetWidth(f, text);
    reach(p, at->x);
}

// Takes the position by const reference and does not advance it: a caller that writes text after
// the icon adds the icon's width and a gap itself.
void picture(const Pen& p, const ICON* icon, const POINT& at) {
    if (p.b) G_ICON_vPut(p.b, icon, &at);
    reach(p, at.x + (S32)G_ICON_u32GetWidth(icon));
}

void put(const Pen& p, POINT* at, const FONT_DEF* f, const char* narrow) {
    // The buffer holds the text in the language's form, so in the Unicode languages, with two
    // bytes a character, about half as many characters fit before inForm cuts.
    char text[T_INFO_VALUE_SIZE];
    inForm(text, sizeof text, narrow);
    outlined(p, at, f, text);
}

DIGITS_FORMAT digitsFormat() {
    const U32 f = fetchU32(FCC("SFMT"), DONT_FORCE);
    // A stored number past NO_TENTHS is treated like no setting. With DONT_FORCE, putNumber leaves
    // the decimals out.
    return f <= NO_TENTHS ? (DIGITS_FORMAT)f : DONT_FORCE;
}

// "%0.1f" (or a course's "%0.0f") split at ".": the decimal part in the value font under
// LARGE_TENTHS, in the tenths font under SMALL_TENTHS, dropped otherwise; then the unit.
void putNumber(const Pen& p, POINT at, const char* number, const FONT_DEF* valueFont,
               const FONT_DEF* tenthsFont, const char* unit) {
    // With "12.3" the dot is at index 2, so "12" is copied here and the pointer dot still names
    // ".3", point included. The integer part is cut, not rounded: without tenths 12.9 reads 12. A
    // text without a dot, such as "---" or a course, is copied whole, up to the buffer's size less
    // its terminator.
    char integer[T_INFO_VALUE_SIZE];
    const char* dot = strchr(number, '.');
    const size_t n = dot ? (size_t)(dot - number) : strlen(number);
    memcpy(integer, number, n < sizeof integer ? n : sizeof integer - 1);
    integer[n < sizeof integer ? n : sizeof integer - 1] = 0;
    put(p, &at, valueFont, integer);
    const DIGITS_FORMAT fmt = digitsFormat();
    if (dot && fmt == LARGE_TENTHS) put(p, &at, valueFont, dot);
    if (dot && fmt == SMALL_TENTHS) put(p, &at, tenthsFont, dot);
    put(p, &at, font(21), unit);
}

// The live key an entry such as "BDEP" names, with its valid value and kind.
bool reading(FOURCHARID entry, float* pValue, DATA_TYPE* pType) {
    U32 live = 0;
    // The entry holds the key of the value to show, not the value, so two fetches are needed; a
    // stored 0 means that no live key is chosen. On any false return *pValue and *pType keep what
    // they had, so callers may use them only after true.
    if (!H_DATABASE_bFetchU32(entry, &live) || live == 0) return false;
    DB_DATA_TYPE v;
    BOOLEAN valid = FALSE;
    DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, 0};
    if (!H_DATABASE_bFetch(live, &v, &valid, &a) || !valid) return false;
    *pValue = v.fVal;
    if (pType) *pType = a.DataType;
    return true;
}

bool temperatureText(float v, char* out, size_t size, const char** unit) {
    // Any unit other than Fahrenheit is shown as Celsius.
    const bool f = H_DATABASE_CurrentUnits(D_TEMPERATURE) == U_FAHRENHEIT;
    // The degree sign in the units below is an octal escape, which ends after three digits. A
    // hexadecimal escape would also swallow the F or C that follows, as both are hex digits.
    snprintf(out, size, "%0.1f", dConvertFromInternal(v, D_TEMPERATURE, f ? U_FAHRENHEIT : U_CELSIUS));
    *unit = f ? "\272F" : "\272C";
    return true;
}

void speedText(float v, DATA_TYPE type, char* out, size_t size, const char** unit) {
    UNIT_TYPE u = H_DATABASE_CurrentUnits(D_SPEED);
    // Units other than knots and kph are shown as mph, so the number and its label can't disagree.
    if (u != U_KNOTS && u != U_KPH) u = U_MPH;
    // A wind speed is converted as its own data type, yet in the unit set for boat speed. Any
    // other type, D_UNKNOWN included, is converted as D_SPEED.
    snprintf(out, size, "%0.1f", dConvertFromInternal(v, type == D_WIND_SPEED ? D_WIND_SPEED : D_SPEED, u));
    *unit = u == U_KNOTS ? "kts" : u == U_KPH ? "kph" : "mph";
}

void depthText(float v, char* out, size_t size, const char** unit) {
    UNIT_TYPE u = H_DATABASE_CurrentUnits(D_DEPTH);
    // Feet and fathoms are kept; whatever else is set is shown in metres.
    if (u != U_FEET && u != U_FATHOMS) u = U_METRES;
    snprintf(out, size, "%0.1f", dConvertFromInternal(v, D_DEPTH, u));
    *unit = u == U_FEET ? "ft" : u == U_FATHOMS ? "fthm" : "m";
}

// Each row returns whether it drew.
bool rowTime(const Pen& p, POINT at, U32 size) {
    U32 now = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) || !valid) return false;
    char text[T_INFO_TIME_SIZE];
    T_INFO_vFormatTimeAscii(now, FALSE, FALSE, text, nullptr, nullptr, TRUE);
    outlined(p, &at, font(size), text);
    return true;
}

bool rowTemperature(const Pen& p, POINT at) {
    float v;
    if (!reading(FCC("BTMP"), &v, nullptr)) return false;
    char text[32];
    const char* unit;
    temperatureText(v, text, sizeof text, &unit);
    putNumber(p, at, text, font(44), font(32), unit);
    return true;
}

bool rowSpeed(const Pen& p, POINT at) {
    float v;
    DATA_TYPE type = D_SPEED;
    if (!reading(FCC("BSPD"), &v, &type)) return false;
    char text[32];
    const char* unit;
    speedText(v, type, text, sizeof text, &unit);
    putNumber(p, at, text, font(44), font(32), unit);
    return true;
}

bool rowDepth(const Pen& p, POINT at) {
    float v;
    if (!reading(FCC("BDEP"), &v, nullptr)) return false;
    char text[32];
    const char* unit;
    depthText(v, text, sizeof text, &unit);
    putNumber(p, at, text, font(62), digitsFormat() == LARGE_TENTHS ? font(62) : font(32), unit);
    return true;
}

bool rowDistanceToGo(const Pen& p, POINT at) {
    BOOLEAN valid = FALSE;
    float v = 0;
    // "IDTG" is itself the live value, so it is fetched directly and not through reading, which
    // expects a key that names another.
    if (!H_DATABASE_bFetchFloat(FCC("IDTG"), &v, &valid) || !valid) return false;
    const U32 suds = fetchU32(FCC("SUDS"));
    UNIT_TYPE u = U_STAT_MILES;
    const char* unit = "sm";
    // The distance setting also carries a foot or metre choice for short ranges; the nautical
    // variants share one unit here. Anything that is neither nautical nor kilometres is shown in
    // statute miles.
    if (suds == U_NAUT_MILES_FT || suds == U_NAUT_MILES_M || suds == U_NAUT_MILES) {
        u = U_NAUT_MILES;
        unit = "nm";
    } else if (suds == U_KM) {
        u = U_KM;
        unit = "km";
    }
    char text[32];
    snprintf(text, sizeof text, "%0.1f", dConvertFromInternal(v, D_DISTANCE, u));
    putNumber(p, at, text, font(44), font(32), unit);
    return true;
}

bool rowCourse(const Pen& p, POINT at) {
    float v;
    if (!reading(FCC("BHDG"), &v, nullptr)) return false;
    char text[32];
    const char* unit;
    if (fetchU32(FCC("SUHD")) == U_DEG_MAGNETIC) {
        unit = "\272m";
        float variation = 0;
        // Without a usable variation the row shows dashes with the magnetic unit, and still
        // returns true, so the rows after it keep their places.
        BOOLEAN known = FALSE;
        // A variation gone stale with the fix that gave it is no variation.
        if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, &known) || !known || !std::isfinite(variation)) {
            snprintf(text, sizeof text, "---");
        } else {
            // Variation is taken off the true course, and the added 360 keeps the usual case
            // positive: course 5 with variation 10 gives 355, and course 350 with variation -15
            // gives fmod(725, 360), which is 5. The next line catches a variation so large that
            // the sum is still negative.
            double c = fmod((double)v + 360.0 - variation, 360.0);
            if (c < 0) c += 360.0;
            // "%0.0f" would round 359.7 to "360", so values from 359.5 up are shown as 0.
            if (c >= 359.5) c = 0;
            snprintf(text, sizeof text, "%0.0f", c);
        }
    } else {
        unit = "\272t";
        double c = dConvertFromInternal(v, D_HEADING, U_DEG_TRUE);
        if (c >= 359.5) c = 0;
        snprintf(text, sizeof text, "%0.0f", c);
    }
    // The course text has no decimal point, so the tenths font passed here is not used.
    putNumber(p, at, text, font(44), font(44), unit);
    return true;
}

bool sideViewWithoutTime(S32 view) {
    return oneOf(view,
                 {SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY, NADRELIMAGING_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY,
                  VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY});
}

// The chirp label's height above the 17-point ascender.
S32 chirpLift() {
    // What is left of the 17-pixel font's height after its ascender; the overlays raise their
    // first row by this, plus a small gap, while the chirp label is on.
    const FONT_DEF* f = font(17);
    return (S32)G_FONTS_u32GetHeight(f) - (S32)G_FONTS_u32GetAscenderHeight(f);
}

Pen overlayPen(BITMAP* b, S32 view) {
    // pRight stays null, so a pen made here draws without recording how far it reached.
    Pen p{b, 0, 0};
    p.text = T_INFO_u32GetDataBoxOverlayColor((LAYER_ID)view, &p.outline);
    return p;
}

}  // namespace

// Picks the text and outline pair from the setting that governs the view's picture: "SSPL",
// "SDSC", "SSSC" or, for charts, "SPAL". Inverted means entry 35 on 32 instead of 32 on 35. A view
// in none of the lists gets the plain pair. A null pOutline is allowed.
COLOR T_INFO_u32GetDataBoxOverlayColor(LAYER_ID eView, COLOR* pOutline) {
    bool inverted = false;
    const S32 v = eView;
    if (oneOf(v,
              {SONAR_VIEW_PRIORITY, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SONAR_SIDESCAN_PLUS_2D_PRIORITY,
               SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SONAR_ZOOM_VIEW_PRIORITY, SONAR_DUAL_BEAM_VIEW_PRIORITY,
               NADRELIMAGING_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY, VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY,
               CHART_PLUS_2D_VIEW_PRIORITY, SONAR_ICE_VIEW_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY,
               SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY, CHART_PLUS_2D_ICE_VIEW_PRIORITY})) {
        const U32 pal = fetchU32(FCC("SSPL"));
        // Palettes 8 to 17 and 19 to 22 are inverted and 18 is not. The Vantrek colours use a
        // narrower set, so palette 20 is inverted here but not there.
        inverted = (pal >= 8 && pal <= 17) || (pal >= 19 && pal <= 22);
    } else if (oneOf(v, {NADRELIMAGING_VIEW_PRIORITY, SONAR_SIDEVIEW_AND_DOWN,
                         CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY})) {
        // A missing setting reads as 0, which differs from 2, so these views are inverted by
        // default. The side views below work alike.
        inverted = fetchU32(FCC("SDSC")) != 2;
    } else if (oneOf(v, {SONAR_SIDEVIEW, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY,
                         VK_ON_TOP_AND_WK_ON_BOTTOM_VIEW_PRIORITY, CHART_PLUS_VK_VIEW_PRIORITY,
                         CHART_PLUS_SIDESCAN_VIEW_PRIORITY})) {
        inverted = fetchU32(FCC("SSSC")) != 2;
    } else if (oneOf(v,
                     {CHART_VIEW_PRIORITY, CHART_INSTRUMENT_VIEW_PRIORITY, SKYVIEW_INSTRUMENT_VIEW_PRIORITY,
                      SKYVIEW_VIEW_PRIORITY, CHART_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_SKYVIEW_VIEW_PRIORITY,
                      CHART_PLUS_SKYVIEW_INSTRUMENT_VIEW_PRIORITY, SONAR_PPI_PLUS_CHART_VIEW_PRIORITY,
                      RADAR_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY})) {
        U32 pal = 0;
        const CHART_SOURCE_MODE mode = T_INFO_eChartSourceMode();
        // The fetch must succeed here: fetchU32 would turn a missing palette into 0, which would
        // pass the test for "not 1". When the test fails the chart views drop through to the plain
        // pair at the end.
        if (H_DATABASE_bFetchU32(FCC("SPAL"), &pal) && pal != 1 &&
            (mode == CSM_NORMAL || mode == CSM_BASEMAP)) {
            if (pOutline) *pOutline = colour(35);
            // As RGB565 this is a mid grey: red 18 of 31, green 37 of 63, blue 18 of 31.
            return 0x94B2;
        }
    } else if (v == RADAR_VIEW_PRIORITY) {
        inverted = true;
    }
    if (pOutline) *pOutline = inverted ? colour(32) : colour(35);
    return inverted ? colour(35) : colour(32);
}

COLOR T_INFO_u32GetVantrekOverlayColor(LAYER_ID eView, COLOR* pOutline) {
    bool inverted = false;
    const S32 v = eView;
    if (oneOf(v, {SONAR_VIEW_PRIORITY, NADRELIMAGING_PLUS_2D_VIEW_PRIORITY, SONAR_SIDESCAN_PLUS_2D_PRIORITY,
                  SONAR_PPI_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_2D_VIEW_PRIORITY})) {
        const U32 pal = fetchU32(FCC("SSPL"));
        inverted = (pal >= 8 && pal <= 17) || pal == 19;
    } else if (oneOf(v, {NADRELIMAGING_VIEW_PRIORITY, CHART_PLUS_NADRELIMAGING_VIEW_PRIORITY})) {
        inverted = fetchU32(FCC("SDSC")) != 2;
    }
    if (pOutline) *pOutline = inverted ? colour(32) : colour(35);
    return inverted ? colour(35) : colour(32);
}

namespace {

// The overlays' rows, drawn or measured; each returns the height its rows reach.
S32 sonarOverlay(const Pen& p, LAYER_ID eView) {
    POINT at = {10, 12};
    if (T_INFO_bChirpLabelOn()) at.y = 12 + chirpLift() + 4;
    const bool navChart = T_INFO_bNavigating() && isChartOverlayView(eView);
    // rowTime draws as a side effect, so the conditions that suppress the time must stand before
    // it in the chain.
    if (!navChart && !sideViewWithoutTime(eView) && rowTime(p, at, 32)) at.y += 39;
    if (rowTemperature(p, at)) at.y += 51;
    if (rowSpeed(p, at)) at.y += 51;
    rowDepth(p, at);
    // Depth uses the tallest font, so its height is added for the last row. The space is counted
    // even when there is no depth to show.
    return at.y + (S32)G_FONTS_u32GetHeight(font(62));
}

S32 chartOverlay(const Pen& p, LAYER_ID eView) {
    const bool navigating = T_INFO_bNavigating();
    if (eView != RADAR_VIEW_PRIORITY) {
        // Instrument views start 86 pixels higher. Time and distance to go share the lowest place:
        // the first is shown when not navigating, the second when navigating. While navigating,
        // full rows stand at 13, 65, 117 and 169.
        POINT at = {10, 13 + (T_NAV_bIsMyInstrumentView(eView) ? 86 : 0)};
        if (!navigating && !sideViewWithoutTime(eView) && rowTime(p, at, 32)) at.y += 40;
        if (navigating && rowDistanceToGo(p, at)) at.y += 52;
        if (rowCourse(p, at)) at.y += 52;
        if (rowSpeed(p, at)) at.y += 52;
        rowDepth(p, at);
        return at.y + (S32)G_FONTS_u32GetHeight(font(62));
    }
    // The radar view stacks downward from the top with the order reversed, starting 45 pixels
    // lower while the cursor is active and its bar takes the top. From 408, speed comes at 350 and
    // course at 292; then distance to go at 233 when navigating, or the time at 246.
    POINT at = {10, 408 - (T_INFO_bFCIDNonZero(FCC("ICAC")) ? 45 : 0)};
    if (rowDepth(p, at)) at.y -= 58;
    if (rowSpeed(p, at)) at.y -= 58;
    if (rowCourse(p, at)) at.y -= navigating ? 59 : 46;
    if (navigating) {
        if (rowDistanceToGo(p, at)) at.y -= 83;
    } else {
        rowTime(p, at, 32);
    }
    return 480;  // its rows hang from the top
}

// Builds upward: next moon phase (sonar views only), next sunrise or sunset, time, battery, depth.
// The first two need a valid position, a valid clock and a successful almanac call; without them
// both rows go and the others move down. With everything shown in a sonar view without the chirp
// label, the rows stand at 13, 53, 93, 150 and 207.
S32 iceOverlay(const Pen& p, LAYER_ID eView) {
    POINT at = {10, 13};
    if (isSonarOverlayView(eView) && T_INFO_bChirpLabelOn()) at.y = 17 + chirpLift();

    float lat = 0, lon = 0;
    BOOLEAN latValid = FALSE, lonValid = FALSE, nowValid = FALSE;
    U32 now = 0;
    H_DATABASE_bFetchFloat(FCC("ILTD"), &lat, &latValid);
    H_DATABASE_bFetchFloat(FCC("ILND"), &lon, &lonValid);
    H_DATABASE_bFetchU32(FCC("IDTM"), &now, &nowValid);
    U32 riseH = 0, riseM = 0, setH = 0, setM = 0, nextH = 0, nextM = 0;
    // The almanac works in the user's zone: its times are clock times there and its phase dates
    // the user's dates.
    S32 zoneMinutes = 0;
    U32 summer = 0;
    long zone = 0;
    // "SLTZ" is in minutes and summer time adds an hour: -300 with summer time gives -18000 + 3600
    // = -14400 seconds, passed on to the almanac as -4.0 hours. If either key is missing, zone
    // stays 0 and the almanac works in UTC.
    if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zoneMinutes) && H_DATABASE_bFetchU32(FCC("SDST"), &summer))
        zone = 60L * zoneMinutes + (summer ? 3600 : 0);
    struct tm today;
    // Adding the offset before gmtime_r yields the user's date and clock fields without depending
    // on the process's own time zone.
    const time_t nowT = (time_t)now + zone;
    gmtime_r(&nowT, &today);
    if (latValid && lonValid && nowValid &&
        ASTRO_bGetSunriseSunsetTimes(lat, lon, (U32)today.tm_year + 1900, (U32)today.tm_mon + 1,
                                     (U32)today.tm_mday, zone / 3600.0, &riseH, &riseM, &setH, &setM, &nextH,
                                     &nextM)) {
        if (isSonarOverlayView(eView)) {
            U32 phase = 0, month = 0, day = 0;
            ASTRO_bGetNextMoonPhase(lat, lon, (U32)today.tm_year + 1900, (U32)today.tm_mon + 1,
                                    (U32)today.tm_mday, zone / 3600.0, &phase, &month, &day);
            // The bound keeps the index inside phases 0 to 8. With no icon, the date starts at the
            // left edge instead.
            const ICON* moon = phase < 9 ? aMoonPhaseIcon[phase] : nullptr;
            POINT pen = at;
            if (moon) {
                picture(p, moon, POINT{pen.x, pen.y - 2});
                pen.x += (S32)G_ICON_u32GetWidth(moon) + 10;
            }
            char date[16];
            // Month first: month 3 and day 7 give "03/07".
            snprintf(date, sizeof date, "%02u/%02u", month, day);
            put(p, &pen, font(32), date);
            at.x = 10;
            at.y += 40;
        }
        const ICON* sun = p.text == colour(32) ? &T_INFO_SunWhiteIcon : &T_INFO_SunIcon;
        POINT pen = at;
        picture(p, sun, POINT{pen.x, pen.y - 8});
        pen.x += (S32)G_ICON_u32GetWidth(sun) + 10;

        // The user's midnight as a UTC time: the almanac's clock times count from it.
        const long midnight = (long)now - (long)(today.tm_hour * 3600 + today.tm_min * 60 + today.tm_sec);
        const long secOfDay = (long)now - midnight;
        const long rise = (long)(riseH * 3600 + riseM * 60), set = (long)(setH * 3600 + setM * 60);
        // Stays -1 when no event can be named, which shows dashes. By day the coming event is
        // today's sunset, after it tomorrow's sunrise, before dawn today's sunrise. With sunrise
        // 06:10 and sunset 19:45 at 11:30, the sunset is midnight + 71100; with midnight at 04:00
        // UTC that is 23:45 UTC.
        long event = -1;
        if (rise < secOfDay && secOfDay < set) {
            event = midnight + set;
            U32 d, m, y;
            if (setH < 12 && ASTRO_bGetDateTomorrow(&d, &m, &y)) event += 86400;
        } else if (secOfDay > set) {
            U32 d, m, y;
            // The date itself is not used, only whether there is one; on failure the dashes stay.
            if (ASTRO_bGetDateTomorrow(&d, &m, &y))
                event = midnight + 86400 + (long)(nextH * 3600 + nextM * 60);
        } else {
            event = midnight + rise;
        }
        if (event < 0) {
            put(p, &pen, font(44), "----");
        } else {
            char text[T_INFO_TIME_SIZE];
            // The formatter gets the event as UTC, the same kind of time that rowTime hands it, so
            // the zone must not be added here.
            T_INFO_vFormatTimeAscii((U32)event, FALSE, FALSE, text, nullptr, nullptr, TRUE);
            outlined(p, &pen, font(32), text);
            // The am/pm suffix is worked out from broken-down fields instead, so these do need the
            // user's zone added. The suffix goes straight to outlined, without inForm.
            const time_t localT = (time_t)(event + zone);
            struct tm broken;
            gmtime_r(&localT, &broken);
            char suffix[20];
            IBRF_vAddAmPm(suffix, &broken);
            outlined(p, &pen, font(21), suffix);
        }
        at.y += 40;
    }
    // Time and battery use the 44-pixel font here, hence steps of 57 instead of 40.
    if (rowTime(p, at, 44)) at.y += 57;
    float battery;
    if (reading(FCC("BBAT"), &battery, nullptr)) {
        char text[16];
        // The cast drops the fraction: 87.9 reads 87.
        snprintf(text, sizeof text, "%d", (int)battery);
        POINT pen = at;
        put(p, &pen, font(44), text);
        put(p, &pen, font(21), "%");
        at.y += 57;
    }
    rowDepth(p, at);
    return at.y + (S32)G_FONTS_u32GetHeight(font(62));
}

// Which overlay a view shows, as the info layers choose it; null for none.
using OverlayRows = S32 (*)(const Pen&, LAYER_ID);
OverlayRows overlayOf(LAYER_ID eView) {
    // The sonar and chart groups name no view in common, so the order of the two tests doesn't
    // matter. Decluttering is asked for sonar views alone, because its list names no view of the
    // chart group.
    const bool ice = fetchFlag(FCC("SICE"));
    if (isSonarOverlayView(eView)) {
        if (!ice) return sonarOverlay;
        return decluttered(eView) ? nullptr : iceOverlay;
    }
    if (isChartOverlayView(eView)) return ice ? iceOverlay : chartOverlay;
    return nullptr;
}

}  // namespace

void T_INFO_vDrawSonarDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView) {
    // Tests for the off option only; which of the three overlays suits the view is left to the
    // caller.
    if (!pBitmap || option() == DATA_BOXES_OFF) return;
    sonarOverlay(overlayPen(pBitmap, eView), eView);
}

void T_INFO_vDrawChartDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView) {
    if (!pBitmap || option() == DATA_BOXES_OFF) return;
    chartOverlay(overlayPen(pBitmap, eView), eView);
}

void T_INFO_vDrawIceDataBoxOverlay(BITMAP* pBitmap, LAYER_ID eView) {
    if (!pBitmap || option() == DATA_BOXES_OFF) return;
    iceOverlay(overlayPen(pBitmap, eView), eView);
}

BOOLEAN T_INFO_bOverlayExtent(LAYER_ID eView, S32* pTop, S32* pRight) {
    // Measures under the overlay option alone, by running the same row function with a pen that
    // has no bitmap. Rows added to an overlay are thus measured without further work here, as long
    // as they draw through the pen.
    const OverlayRows rows = option() == DATA_BOXES_OVERLAY ? overlayOf(eView) : nullptr;
    S32 right = 0;
    const S32 top = rows ? rows(Pen{nullptr, 0, 0, &right}, eView) : 0;
    if (pTop) *pTop = top;
    if (pRight) *pRight = right;
    // Rows start at x 10, so a right edge still at 0 means that no row had anything to show.
    return rows && right > 0;
}

// Draws a fixed ladder of surface readings, the surface icon, probe readings and the probe icon.
// With all keys present the readings stand at 318, 353, 437, 472 and 507, and the icons at 391 and
// 546.
void T_INFO_vDrawVantrekOverlay(BITMAP* pBitmap, LAYER_ID eView, DATA_BOXES_OPTION eOption) {
    if (!pBitmap || eOption == DATA_BOXES_OFF || !T_N_HISTORY_bIsVantrekDataEnabled()) return;
    Pen p{pBitmap, 0, 0};
    p.text = T_INFO_u32GetVantrekOverlayColor(eView, &p.outline);
    const bool whiteText = p.text == colour(35);
    // With the column of boxes on, the readouts start to the right of it.
    POINT at = {eOption == DATA_BOXES_ON ? 178 : 20, 318};
    struct Row {
        FOURCHARID key;
        int kind;  // 0 speed, 1 temperature, 2 depth
        // The absolute y of what comes after this row, not a step. It is used only when the row's
        // key could be fetched: without "OFSS", "OFST" is drawn at 318 and the icon still lands at
        // 391.
        S32 next;
    };
    static const Row kRows[] = {{FCC("OFSS"), 0, 353},
                                {FCC("OFST"), 1, 391},
                                {FCC("OFPS"), 0, 472},
                                {FCC("OFPD"), 2, 507},
                                {FCC("OFPT"), 1, 546}};
    for (const Row& r : kRows) {
        BOOLEAN valid = FALSE;
        float v = 0;
        if (H_DATABASE_bFetchFloat(r.key, &v, &valid)) {
            char text[32];
            const char* unit;
            if (r.kind == 0)
                speedText(v, D_SPEED, text, sizeof text, &unit);
            else if (r.kind == 1)
                temperatureText(v, text, sizeof text, &unit);
            else
                depthText(v, text, sizeof text, &unit);
            // A key that exists without a valid number keeps its row and unit but shows dashes; a
            // key that can't be fetched gets no row at all.
            if (!valid || std::isnan(v)) snprintf(text, sizeof text, "-----");
            putNumber(p, at, text, font(32), digitsFormat() == LARGE_TENTHS ? font(32) : font(21), unit);
            at.y = r.next;
        }
        // Runs whether or not the temperature was fetched, so the surface icon is drawn in either
        // case and the probe rows start at 437.
        if (r.key == FCC("OFST")) {
            const ICON* icon = whiteText ? &T_INFO_SurfaceBlackIcon : &T_INFO_SurfaceWhiteIcon;
            G_ICON_vPut(pBitmap, icon, &at);
            at.y = 437;
        }
    }
    G_ICON_vPut(pBitmap, whiteText ? &T_INFO_ProbeBlackIcon : &T_INFO_ProbeWhiteIcon, &at);
}

void T_INFO_vDrawCursor(BITMAP* pBitmap, U32, BOOLEAN) {
    if (!pBitmap) return;
    S32 x = 0, y = 0;
    // Both coordinates are needed; with one missing nothing is drawn.
    if (!H_DATABASE_bFetchS32(FCC("ICPX"), &x) || !H_DATABASE_bFetchS32(FCC("ICPY"), &y)) return;
    const bool chartPane = T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_VIEW);
    const bool white = T_N_HISTORY_bInLatrelImageView() || T_N_HISTORY_bInNadrelImageView() ||
                       (chartPane && fetchU32(FCC("SPAL")) == 3);
    const ICON* icon = white ? &T_INFO_CursorWhiteIcon : &T_INFO_CursorIcon;
    const S32 w = (S32)G_ICON_u32GetWidth(icon), h = (S32)G_ICON_u32GetHeight(icon);
    // Centres the icon: one 21 pixels square for cursor pixel (100, 200) is put at (91, 190).
    const POINT at = {x - w / 2 + 1, y - h / 2};
    G_ICON_vPut(pBitmap, icon, &at);
    const S32 view = U_VIEW_eCurrentView();
    // In these two views a cursor in the right window is repeated at the matching spot of a sister
    // pane: 240 pixels lower in the first. In the second it goes to the left by 400 less half the
    // x origin, so by 320 for an origin of 160.
    if (U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW) {
        if (view == CHART_PLUS_2D_PLUS_NADRELIMAGING_VIEW_PRIORITY) {
            const POINT second = {at.x, at.y - 240};
            G_ICON_vPut(pBitmap, icon, &second);
        } else if (view == VK_ON_TOP_AND_2D_WK_ON_BOTTOM_VIEW_PRIORITY) {
            const POINT second = {at.x + (S32)T_INFO_u32XOrigin() / 2 - 400, at.y};
            G_ICON_vPut(pBitmap, icon, &second);
        }
    }
}

namespace {

struct Bar {
    BITMAP* b;
    // X0 and Y0 are the bar's left and bottom lines; C is a column's width without its 2-pixel
    // separator, so neighbouring columns lie C + 2 apart. C must be set before column is called.
    S32 X0, Y0, C;
    U32 lang;
};

// Draws the separator just left of the column, then the title near the top and the value. A null
// title or a zero key skips that part, which callers use to get a bare separator and fill the
// column themselves.
void column(const Bar& bar, S32 left, const char* const* title, FOURCHARID key, bool onlyValid) {
    const POINT sep = {left - 2, bar.Y0 + 3};
    G_BOX_vDraw(bar.b, colour(236), &sep, 2, 52);
    if (title) {
        POINT at = {left + 5, bar.Y0 + 58 - (S32)G_FONTS_u32GetCoreHeight(font(14))};
        G_STRING_vPut(bar.b, colour(35), &at, font(14), title[bar.lang]);
    }
    if (!key) return;
    // With onlyValid, a value that is missing or not valid leaves the column with its title alone,
    // instead of being handed to the box renderer.
    if (onlyValid) {
        BOOLEAN valid = FALSE;
        if (!H_DATABASE_bFetch(key, nullptr, &valid) || !valid) return;
    }
    T_INFO_nDrawDigitsInfoBox(bar.b, (U32)bar.C, 56, left, bar.Y0 + 1, key, font(32), font(14), font(32),
                              DONT_FORCE, IBS_NONE, JUSTIFY_RIGHT, bar.lang);
}

// Lines are drawn at the left, bottom and right; the top has none. The right line's x is given
// apart from the width because the two don't coincide in each layout.
void frame(const Bar& bar, S32 W, S32 rightLine, S32 lineHeight) {
    POINT a = {bar.X0, bar.Y0}, e = {bar.X0, bar.Y0 + lineHeight - 1};
    G_LINE_vDraw(bar.b, colour(239), &a, &e);
    T_INFO_vDrawInfoBar(bar.b, (U32)W, 56, bar.X0 + 1, bar.Y0 + 1, IBS_ZORVU_DARK_GRAY_BAR);
    a = {bar.X0 + 1, bar.Y0};
    e = {bar.X0 + W, bar.Y0};
    G_LINE_vDraw(bar.b, colour(239), &a, &e);
    a = {rightLine, bar.Y0};
    e = {rightLine, bar.Y0 + lineHeight - 1};
    G_LINE_vDraw(bar.b, colour(239), &a, &e);
}

void whiteCursor(const Bar& bar, S32 leftmost, S32 gap) {
    const ICON* icon = &T_INFO_CursorWhiteIcon;
    // Leaves gap pixels between the icon and the separator: with leftmost 200, gap 4 and a
    // 20-pixel icon, it covers 174 to 193 and the separator begins at 198.
    const POINT at = {leftmost - 2 - gap - (S32)G_ICON_u32GetWidth(icon),
                      bar.Y0 + 29 - (S32)G_ICON_u32GetHeight(icon) / 2};
    G_ICON_vPut(bar.b, icon, &at);
}

}  // namespace

void T_INFO_vDrawInfoLayer_ActiveCursor(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec,
                                        S32 s32XOrigin, S32) {
    if (!pBitmap || !T_INFO_bFCIDNonZero(FCC("ICAC"))) return;
    // Without a window specification the bar is laid out for the current view and split.
    const S32 view = psWindowSpec ? (S32)psWindowSpec->currentLayer : (S32)U_VIEW_eCurrentView();
    const S32 pane = psWindowSpec ? (S32)psWindowSpec->activeWindow : (S32)U_VIEW_eCurrentSplit();
    if (T_NAV_bIsMySkyViewCursorView(view, pane)) return;
    const U32 lang = language();
    Bar bar{pBitmap, 0, 0, 0, lang};
    // With neither "HACH" nor an instrument view to lower it, the bar stands at 423 and its
    // 57-pixel side lines end at 479. In an instrument view it moves down to 337.
    bar.Y0 = 423 - (S32)fetchU32(FCC("HACH")) - (T_NAV_bIsMyInstrumentView((LAYER_ID)view) ? 86 : 0);
    const bool sideWithoutReadouts =
        oneOf(view, {SONAR_SIDEVIEW, SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY}) && !fetchFlag(FCC("SIRO"));
    // Starts the bar right of the box column when that is shown. From the renderers' origin of -2
    // this gives 159, or 0 without the column.
    bar.X0 = s32XOrigin + (option() == DATA_BOXES_ON && !sideWithoutReadouts ? 161 : 2);
    const S32 iconW = (S32)G_ICON_u32GetWidth(&T_INFO_CursorWhiteIcon);

    if (T_N_HISTORY_bIsMyCursorView((LAYER_ID)view, (SPLIT_WINDOW_TYPE)pane)) {
        S32 zoom = 1;
        // Must come before the layout: the result decides whether the cursor icon is drawn on the
        // picture and which columns appear, and zoom supplies the factor they print. It stays 1 if
        // the hook leaves it alone.
        const bool zoomOpen = T_INFO_bDrawZoomWindow(pBitmap, psWindowSpec, &zoom, nullptr) != FALSE;
        if (!zoomOpen) T_INFO_vDrawCursor(pBitmap, lang, FALSE);
        // In the zoom views the bar needs "ICCV" as well; the inset or the cursor has been drawn
        // by then and stays.
        if (oneOf(view, {SONAR_ZOOM_VIEW_PRIORITY, SONAR_ZOOM_ICE_VIEW_PRIORITY}) &&
            !T_INFO_bFCIDNonZero(FCC("ICCV")))
            return;
        // The pixels lost by the division go back in through r, so the four-column width comes to
        // 800 - X0. With X0 = 0 and a 21-pixel icon, span is 760, C is 190 and W is 21 + 760 + 19
        // = 800.
        const S32 span = 781 - bar.X0 - iconW;
        bar.C = span / 4;
        const S32 r = span % 4;
        if (T_INFO_bFCIDNonZero(FCC("ICLV"))) {
            const S32 W = iconW + 4 * bar.C + 19 + r;
            frame(bar, W, bar.X0 + 1 + W, 57);
            const S32 right = bar.X0 + 1 + iconW + 3 * bar.C + 19;
            // With the inset open the last column is halved by a divider: the bearing above it and
            // the zoom factor below, both in the small font.
            if (zoomOpen) {
                column(bar, right, nullptr, 0, false);
                const S32 T = (S32)G_FONTS_u32GetCoreHeight(font(14));
                POINT at = {right + 5, bar.Y0 + 56 - T};
                G_STRING_vPut(pBitmap, colour(35), &at, font(14), Info_Cursor_BRG[lang]);
                const POINT divider = {right, bar.Y0 + 28};
                G_BOX_vDraw(pBitmap, colour(236), &divider, (U32)bar.C, 2);
                char sample[16];
                // A sample of the widest bearing text; its width is kept free of the title and
                // sets where the value box begins.
                inForm(sample, sizeof sample, " 000\272t");
                const S32 w = (S32)G_STRING_u32GetWidth(font(14), sample);
                // The width is passed as unsigned, so a negative difference in a narrow column
                // must be stopped at 0 before the cast, or it would become huge.
                T_INFO_nDrawDigitsInfoBox(pBitmap, (U32)(bar.C - w - 6 > 0 ? bar.C - w - 6 : 0), 28,
                                          right + bar.C - w - 5, bar.Y0 + 52 - T, FCC("ICBH"), font(14),
                                          font(14), font(14), DONT_FORCE, IBS_NONE, JUSTIFY_LEFT, lang);
                char label[32], text[T_INFO_VALUE_SIZE];
                snprintf(label, sizeof label, " %dx", (int)zoom);
                // The title is already in the language's form, so the factor is converted before
                // it is appended. Both limits keep two bytes back for a wide terminator.
                U_WSTRING_vw_strncpy(text, Info_Cursor_Zoom[lang], sizeof text - 2, FALSE);
                char tail[32];
                inForm(tail, sizeof tail, label);
                U_WSTRING_vw_strncat(text, tail, sizeof text - 2, FALSE);
                POINT z = {right + (bar.C - (S32)G_STRING_u32GetWidth(font(14), text)) / 2 - 1, bar.Y0 + 8};
                G_STRING_vPut(pBitmap, colour(35), &z, font(14), text);
            } else {
                column(bar, right, Info_Cursor_BRG, FCC("ICBH"), false);
            }
            column(bar, right - (bar.C + 2), Info_Cursor_Distance, FCC("ICBD"), false);
            column(bar, right - 2 * (bar.C + 2), Info_Cursor_Depth, FCC("ICDP"), true);
            column(bar, right - 3 * (bar.C + 2), Info_Cursor_Cursor, FCC("ICCD"), false);
            whiteCursor(bar, right - 3 * (bar.C + 2), 4);
        } else {
            // Without "ICLV" there is no distance or bearing to show: cursor position and depth
            // remain, with the zoom factor as a third column when the inset is open.
            const S32 n = zoomOpen ? 3 : 2;
            const S32 W = (bar.C + 2) * n + iconW + 11;
            frame(bar, W, bar.X0 + 1 + W + r, 57);
            // Columns are placed from the right, and left steps by C + 2 after each. The leftmost
            // ends up at X0 + iconW + 14, as in the four-column layout, so the cursor icon keeps
            // its place when the layout changes.
            S32 left = bar.X0 + 1 + W - bar.C;
            if (zoomOpen) {
                column(bar, left, nullptr, 0, false);
                const S32 T = (S32)G_FONTS_u32GetCoreHeight(font(14));
                POINT at = {left + 5, bar.Y0 + 60 - T};
                G_STRING_vPut(pBitmap, colour(35), &at, font(14), Info_Cursor_Zoom[lang]);
                char factor[16];
                snprintf(factor, sizeof factor, "%u", zoom);
                char text[32];
                inForm(text, sizeof text, factor);
                POINT f = {left + bar.C - (S32)G_STRING_u32GetWidth(font(14), Info_Cursor_Zoom[lang]) - 5,
                           bar.Y0 + 5};
                G_STRING_vPut(pBitmap, colour(128), &f, font(32), text);
                // f has moved past the digits during drawing; these 3 pixels separate them from
                // the "x".
                f.x += 3;
                inForm(text, sizeof text, "x");
                G_STRING_vPut(pBitmap, colour(128), &f, font(14), text);
                left -= bar.C + 2;
            }
            column(bar, left, Info_Cursor_Depth, FCC("ICDP"), true);
            left -= bar.C + 2;
            column(bar, left, Info_Cursor_Cursor, FCC("ICCD"), false);
            whiteCursor(bar, left, 4);
        }
        return;
    }
    if (!T_NAV_bIsMyChartCursorView(view, pane)) return;
    // Three columns here, by the same sum: with X0 = 0 and a 22-pixel icon, span is 761, C is 253,
    // r is 2 and W is 22 + 759 + 17 + 2 = 800.
    const S32 span = 783 - bar.X0 - iconW;
    bar.C = span / 3;
    const S32 r = span % 3;
    const S32 W = iconW + 3 * bar.C + 17 + r;
    frame(bar, W, bar.X0 + 1 + W, 58);
    const S32 right = bar.X0 + 1 + iconW + 2 * bar.C + 17;
    column(bar, right, Info_Cursor_Bearing, FCC("ICBH"), false);
    column(bar, right - (bar.C + 2), Info_Cursor_Distance, FCC("ICBD"), false);
    const S32 left = right - 2 * (bar.C + 2);
    // The position takes two lines in one column, so just the separator is drawn here. Longitude
    // goes to the lower line and latitude to the upper.
    column(bar, left, nullptr, 0, false);
    U32 format = 0;
    H_DATABASE_bFetchU32(FCC("SIPF"), &format);
    struct {
        FOURCHARID key;
        DATA_TYPE type;
        S32 y;
    } const kLines[2] = {{FCC("ICND"), D_POSITION_LON, bar.Y0 + 5},
                         {FCC("ICTD"), D_POSITION_LAT, bar.Y0 + 29}};
    for (const auto& line : kLines) {
        float v = 0;
        // Each line stands alone: if one coordinate can't be fetched, the other is still drawn.
        if (!H_DATABASE_bFetchFloat(line.key, &v)) continue;
        char text[U_NAV_POSITION_TEXT_SIZE];
        U_NAV_vFormatPosition(line.type, v, text, (NAV_FORMAT_ENUM)format, lang, IPS_SPACE);
        // The text is formatted here to learn its width; the box below gets the key and writes the
        // value itself. With C = 253 and a text of 153, the box starts 50 pixels into the column.
        const S32 tw = (S32)G_STRING_u32GetWidth(font(17), text);
        T_INFO_nDrawDigitsInfoBox(pBitmap, (U32)tw, 28, left + (bar.C - tw) / 2, line.y, line.key, font(17),
                                  font(17), font(17), DONT_FORCE, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT,
                                  lang);
    }
    whiteCursor(bar, left, 5);
    // In chart panes the cursor goes on after the bar, so it stays visible where the two overlap.
    T_INFO_vDrawCursor(pBitmap, lang, FALSE);
}
