/*
 * Draws fixed-layout data boxes into a bitmap. A renderer first checks its pointers and, where it
 * depends on them, the database keys; a background, where drawn, comes before rules, icons and
 * texts, which lie on top of it. The stacked boxes hand their rows on by key, while the clock,
 * position, sun and moon boxes fetch and format their values here. Offsets count from the
 * lower-left corner with y growing upwards. Texts are measured and drawn through the same font
 * choice, which keeps aligned texts in place.
 */
#include "navscreens/t_nav_infobox.h"

#include <stdio.h>
#include <string.h>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "graphics/g_box.h"
#include "graphics/g_color.h"
#include "graphics/g_icon.h"
#include "graphics/g_line.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/t_info_layers.h"
#include "menu/u_info.h"
#include "nav/t_nav_actions.h"
#include "nav/t_nav_icons.h"
#include "navscreens/castro.h"
#include "navscreens/t_nav_infobox_icons.h"
#include "navstore/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/model.h"
#include "texts/u_text_info.h"
#include "texts/u_text_nav.h"

namespace {

constexpr U32 kTextEntry = 35;
constexpr U32 kLineEntry = 236;
constexpr U16 kNoWaypoint = 0xFFFF;
// A name of at most 7 characters, wide in a Unicode language, and its end.
constexpr U32 kNameLimit = 8;
constexpr U32 kNameSize = 2 * kNameLimit + 2;

// size indexes a row in two parallel tables and is not checked, so a new value must exist in both.
// Text has to be in the encoding that the current language selects here.
const FONT_DEF* font(U32 size) {
    return U_WSTRING_bIsUnicodeLanguage() ? &wide_fonts[0][size] : &sans_fonts[0][size];
}

// Keeps an index into the per-language text tables in range: a number at or past
// NUMBER_OF_LANGUAGES falls back to entry 0.
U32 language(U32 nLang) {
    return nLang < NUMBER_OF_LANGUAGES ? nLang : 0;
}

void text(BITMAP* b, POINT* at, U32 size, const char* s) {
    G_STRING_vPut(b, COLOR_colEntry(kTextEntry), at, font(size), s);
}

S32 width(U32 size, const char* s) {
    return (S32)G_STRING_u32GetWidth(font(size), s);
}

// Centred across the box; a text wider than the box starts at its left edge.
void centred(BITMAP* b, const POINT* ppt, S32 y, U32 size, const char* s) {
    // y is already absolute while x is taken from ppt. A text 100 wide leaves room 58 and starts
    // at +29; one 170 wide gives room -12 and starts at +0.
    const S32 room = NAV_INFOBOX_WIDTH - width(size, s);
    POINT at = {ppt->x + (room > 0 ? room / 2 : 0), y};
    text(b, &at, size, s);
}

void invalidText(char* out, U32 size) {
    U_WSTRING_vAscii2Unicode(out, "---", size, FALSE);
}

void background(BITMAP* b, const POINT* ppt) {
    T_INFO_vDrawInfoBar(b, NAV_INFOBOX_WIDTH, NAV_INFOBOX_HEIGHT, ppt->x, ppt->y,
                        IBS_SEMITRANSPARENT_ZORVU_DARK_GRAY_BAR);
}

// Two one-pixel lines at h and h + 1 form a rule that ends at +155. left moves its start, which
// the sunrise box uses to clear its icon.
void linePair(BITMAP* b, const POINT* ppt, S32 h, S32 left = 4) {
    for (S32 i = 0; i < 2; i++) {
        POINT from = {ppt->x + left, ppt->y + h + i}, to = {ppt->x + 155, ppt->y + h + i};
        G_LINE_vDraw(b, COLOR_colEntry(kLineEntry), &from, &to);
    }
}

void bar(BITMAP* b, S32 x, S32 y, U32 w) {
    const POINT at = {x, y};
    G_BOX_vDrawFilled(b, COLOR_colEntry(kLineEntry), &at, w, 2);
}

void valueRow(BITMAP* b, U32 minWidth, U32 height, S32 x, S32 y, FOURCHARID key, U32 valueSize, U32 nLang) {
    T_INFO_nDrawInfoBox(b, minWidth, height, x, y, key, font(valueSize), font(14), IBS_NONE, JUSTIFY_LEFT,
                        nLang);
}

bool navigating() {
    return T_INFO_bNavigating() != FALSE;
}

// The destination, or the last waypoint of the route being navigated; kNoWaypoint for none.
U16 chosenWaypoint(bool bLast) {
    if (!bLast) {
        U32 slot = kNoWaypoint;
        // The range test comes before the cast: 0x10005 would otherwise shrink to 5 and name a
        // wrong slot.
        if (!H_DATABASE_bFetchU32(FCC("IDWP"), &slot) || slot > kNoWaypoint) return kNoWaypoint;
        return (U16)slot;
    }
    const ROUTE* route = T_NAV_pGetCurrentRoute();
    // A count of 3 picks anWaypoint[2]. An empty route has no last point, and a count above
    // MAX_ROUTE_POINTS would index past the array.
    if (!route || route->nCount == 0 || route->nCount > MAX_ROUTE_POINTS) return kNoWaypoint;
    return route->anWaypoint[route->nCount - 1];
}

// The waypoint's name cut to 7 characters, or "---" without one.
void waypointName(U16 slot, char* name) {
    invalidText(name, kNameSize);
    if (slot == kNoWaypoint) return;
    char copy[kNameSize] = {};
    T_NAV_vCopyWaypointName(slot, copy, U_WSTRING_bIsUnicodeLanguage() ? 2 * kNameLimit : kNameLimit);
    // A wide character may have a zero in either byte, so the name counts as empty only when both
    // are zero; it then keeps the dashes.
    if (copy[0] || copy[1]) memcpy(name, copy, sizeof copy);
}

void dualBox(BITMAP* b, POINT* ppt, U32 nLang, FOURCHARID upper, FOURCHARID lower) {
    if (!b || !ppt || !navigating()) return;
    background(b, ppt);
    linePair(b, ppt, 48);
    // The upper row covers 50 to 94, the top edge of the box; the lower one starts at -1 and ends
    // at 48, where the two-pixel rule begins.
    valueRow(b, 158, 44, ppt->x, ppt->y + 50, upper, 26, nLang);
    valueRow(b, 158, 49, ppt->x, ppt->y - 1, lower, 26, nLang);
}

// Expects b and ppt to be checked by the caller. Bars at 30 and 62 split the box: bottom row from
// -1 to 30, name, caption and icon between the bars, top row from 64 to 94. caption and name may
// be null and are then left out.
void threeRowBox(BITMAP* b, POINT* ppt, U32 nLang, const char* caption, const char* name, FOURCHARID top,
                 FOURCHARID bottom, U8 icon) {
    background(b, ppt);
    bar(b, ppt->x + 2, ppt->y + 62, 154);
    bar(b, ppt->x + 2, ppt->y + 30, 154);
    valueRow(b, 158, 30, ppt->x + 2, ppt->y + 64, top, 26, nLang);
    const ICON* picture = icon < NAV_NUM_LARGE_ICONS ? g_NAV_Icons_Large[icon] : nullptr;
    if (picture) {
        // Centred on +47, half the box height: an icon 30 high starts at +32 and ends at +62, just
        // under the upper bar.
        const POINT at = {ppt->x + 2, ppt->y + 47 - (S32)(G_ICON_u32GetHeight(picture) / 2)};
        G_ICON_vPut(b, picture, &at);
    }
    if (caption) {
        POINT at = {ppt->x + 156 - width(9, caption), ppt->y + 64 - (S32)G_STRING_u32GetHeight(font(9))};
        text(b, &at, 9, caption);
    }
    if (name) {
        POINT at = {ppt->x + 156 - width(14, name), ppt->y + 36};
        text(b, &at, 14, name);
    }
    valueRow(b, 158, 31, ppt->x + 2, ppt->y - 1, bottom, 26, nLang);
}

// Common body of the four waypoint renderers. bLast picks the route's last point and the END
// caption instead of the current destination and NEXT.
void waypointBox(BITMAP* b, POINT* ppt, U32 nLang, bool bLast, FOURCHARID top, FOURCHARID bottom) {
    if (!b || !ppt) return;
    char name[kNameSize];
    U8 icon = 0;
    U16 slot = kNoWaypoint;
    if (navigating()) {
        slot = chosenWaypoint(bLast);
        if (slot != kNoWaypoint) icon = T_NAV_u8GetWaypointIcon(slot);
    }
    waypointName(slot, name);
    const U32 lang = language((U32)nCurrentLanguage());
    threeRowBox(b, ppt, nLang, (bLast ? END : NEXT)[lang], name, top, bottom, icon);
}

// The position and today's date in the user's zone ("SLTZ", "SDST"), when the keys exist: the
// almanac works in that zone, so that its phase dates are the user's dates.
struct Today {
    float lat, lon;
    S32 zone;  // seconds east of UTC
    struct tm date;
};

// Fills t or returns false, on which the callers draw nothing. Position and time are required, the
// zone is optional.
bool today(Today* t) {
    U32 now = 0;
    if (!H_DATABASE_bFetchFloat(FCC("ILTD"), &t->lat) || !H_DATABASE_bFetchFloat(FCC("ILND"), &t->lon) ||
        !H_DATABASE_bFetchU32(FCC("IDTM"), &now))
        return false;
    S32 zone = 0;
    U32 dst = 0;
    t->zone = 0;
    // SLTZ counts minutes: -300 with dst set gives -18000 + 3600 = -14400, four hours west. If
    // either key is missing the zone stays 0, that is UTC.
    if (H_DATABASE_bFetchS32(FCC("SLTZ"), &zone) && H_DATABASE_bFetchU32(FCC("SDST"), &dst))
        t->zone = 60 * zone + (dst ? 3600 : 0);
    // Shifting the time first makes gmtime_r return the zone's date: 23:30 UTC with a zone of 3600
    // becomes 00:30 on the next day.
    const time_t seconds = (time_t)now + t->zone;
    return gmtime_r(&seconds, &t->date) != nullptr;
}

// struct tm counts years from 1900 and months from 0, hence the offsets. Dividing by 3600.0 keeps
// part hours: 19800 seconds become 5.5. The nextH and nextM results are dropped.
bool sunTimes(const Today& t, U32* riseH, U32* riseM, U32* setH, U32* setM) {
    U32 nextH, nextM;
    return ASTRO_bGetSunriseSunsetTimes(t.lat, t.lon, (U32)t.date.tm_year + 1900, (U32)t.date.tm_mon + 1,
                                        (U32)t.date.tm_mday, t.zone / 3600.0, riseH, riseM, setH, setM,
                                        &nextH, &nextM) != FALSE;
}

// One row of the sunrise box: a clock time of the user's zone in the hour format, and its AM/PM
// suffix in the smaller font, ending at x + 155.
void sunRow(BITMAP* b, const POINT* ppt, S32 y, const Today& today, U32 hour, U32 minute) {
    struct tm event;
    memset(&event, 0, sizeof event);
    event.tm_year = today.date.tm_year;
    event.tm_mon = today.date.tm_mon;
    event.tm_mday = today.date.tm_mday;
    event.tm_hour = (int)hour;
    event.tm_min = (int)minute;
    // timegm reads the fields as UTC, so local differs from real UTC by the zone. For 06:30 in
    // zone 7200 it stands for 06:30 UTC, and subtracting the zone below hands the formatter 04:30.
    const time_t local = timegm(&event);
    char clock[T_INFO_TIME_SIZE];
    // The formatter shifts a UTC time into the user's zone.
    T_INFO_vFormatTime((U32)(local - today.zone), FALSE, FALSE, clock, nullptr, nullptr);
    struct tm broken;
    char suffix[20] = {};
    // Breaks down local, not the UTC value, so the suffix follows the hour that the user sees.
    if (gmtime_r(&local, &broken)) IBRF_vAddAmPm(suffix, &broken);
    POINT at = {ppt->x + 155 - width(26, clock) - width(16, suffix), y};
    text(b, &at, 26, clock);
    // Uses the same point as the clock and relies on the first drawing call having moved it past
    // the digits.
    text(b, &at, 16, suffix);
}

// Reads a position key with the position box's rules: false to stop drawing.
bool positionPart(FOURCHARID key, float* value) {
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchFloat(key, value, &valid)) return false;
    // An invalid value is still drawn while the blink state is on, so it flashes.
    return valid || T_INFO_bBlinkState();
}

}  // namespace

void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION,
                                                        U32 nLang) {
    dualBox(pBitmap, ppt, nLang, FCC("IXTE"), FCC("IDTG"));
}

void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
    dualBox(pBitmap, ppt, nLang, FCC("ITTG"), FCC("ISPD"));
}

void IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION,
                                                        U32 nLang) {
    dualBox(pBitmap, ppt, nLang, FCC("ICMG"), FCC("ISMG"));
}

void IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION,
                                                       U32 nLang) {
    dualBox(pBitmap, ppt, nLang, FCC("ITRK"), FCC("ICMG"));
}

// The first key fills the top row, so ITTG stands above IDTG, whatever order the function name
// suggests.
void IBRF_vRenderDistanceToGoOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
    waypointBox(pBitmap, ppt, nLang, false, FCC("ITTG"), FCC("IDTG"));
}

void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION,
                                                             U32 nLang) {
    waypointBox(pBitmap, ppt, nLang, false, FCC("IETA"), FCC("IDTG"));
}

void IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
    waypointBox(pBitmap, ppt, nLang, true, FCC("ITTF"), FCC("IDTF"));
}

void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION,
                                                                  U32 nLang) {
    waypointBox(pBitmap, ppt, nLang, true, FCC("IETF"), FCC("IDTF"));
}

void IBRF_vRenderWayPointOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION eDirection,
                                             U32 nLang) {
    if (!pBitmap || !ppt) return;
    background(pBitmap, ppt);
    char name[kNameSize];
    waypointName(navigating() ? chosenWaypoint(false) : kNoWaypoint, name);
    POINT at = {ppt->x + 156 - width(14, name), ppt->y + 98 - (S32)G_STRING_u32GetHeight(font(14))};
    text(pBitmap, &at, 14, name);
    const ICON* icon = g_NAV_Icons_Large[0];
    if (icon) {
        const POINT iconAt = {ppt->x + 2, ppt->y + 71 - (S32)G_ICON_u32GetHeight(icon) / 2};
        G_ICON_vPut(pBitmap, icon, &iconAt);
    }
    linePair(pBitmap, ppt, 48);
    valueRow(pBitmap, 156, 49, ppt->x, ppt->y - 1, FCC("ITTG"), 32, nLang);
    // Has to stay last, since the lines above place things from ppt->x. The early return leaves
    // the point unmoved.
    if (eDirection == VIBD_RIGHT) ppt->x += NAV_INFOBOX_WIDTH;
}

void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
    float lat = 0, lon = 0;
    // This first fetch only asks whether the latitude exists; without it not even the background
    // appears.
    if (!pBitmap || !ppt || !H_DATABASE_bFetchFloat(FCC("ILTD"), &lat)) return;
    background(pBitmap, ppt);
    if (!positionPart(FCC("ILTD"), &lat)) return;
    U32 format = F_DD_MM_MMM;
    H_DATABASE_bFetchU32(FCC("SIPF"), &format);
    char value[U_NAV_POSITION_TEXT_SIZE];
    U_NAV_vFormatPosition(D_POSITION_LAT, lat, value, (NAV_FORMAT_ENUM)format, nLang, IPS_SPACE);
    centred(pBitmap, ppt, ppt->y + 55, 16, value);
    if (!positionPart(FCC("ILND"), &lon)) return;
    // value is reused, so the latitude has to be drawn before this line.
    U_NAV_vFormatPosition(D_POSITION_LON, lon, value, (NAV_FORMAT_ENUM)format, nLang, IPS_SPACE);
    centred(pBitmap, ppt, ppt->y + 47 - (S32)G_STRING_u32GetHeight(font(16)), 16, value);
}

void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32) {
    U32 now = 0;
    BOOLEAN valid = FALSE;
    if (!pBitmap || !ppt || !H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) || !valid) return;
    char clock[T_INFO_TIME_SIZE], date[T_INFO_TIME_SIZE];
    BOOLEAN blink;
    T_INFO_vFormatTime(now, TRUE, TRUE, clock, date, &blink);
    background(pBitmap, ppt);
    bar(pBitmap, ppt->x + 18, ppt->y + 46, 120);
    centred(pBitmap, ppt, ppt->y + 63, 17, clock);
    centred(pBitmap, ppt, ppt->y + 15, 17, date);
}

void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang) {
    if (!pBitmap || !ppt) return;
    U32 now = 0;
    BOOLEAN valid = FALSE;
    char clock[T_INFO_TIME_SIZE];
    // Unlike the time and date box, this one falls back to dashes and still shows its title.
    if (H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) && valid) {
        BOOLEAN blink;
        T_INFO_vFormatTime(now, FALSE, TRUE, clock, nullptr, &blink);
        background(pBitmap, ppt);
    } else {
        invalidText(clock, sizeof clock);
    }
    centred(pBitmap, ppt, ppt->y + 4, 26, clock);
    POINT at = {ppt->x + 5, ppt->y + 97 - (S32)G_FONTS_u32GetCoreHeight(font(17))};
    text(pBitmap, &at, 17, Info_Title_Time[language(nLang)]);
}

void IBRF_vRenderTimeOnlyZavnInfoBox(BITMAP* pBitmap, POINT* ppt, U32 nLang, U32 u32Width, U32 u32Height) {
    U32 now = 0;
    BOOLEAN valid = FALSE;
    if (!pBitmap || !ppt || !H_DATABASE_bFetchU32(FCC("IDTM"), &now, &valid) || !valid) return;
    char clock[T_INFO_TIME_SIZE];
    BOOLEAN blink;
    T_INFO_vFormatTime(now, FALSE, FALSE, clock, nullptr, &blink);
    // A clock 200 wide in a box of 300 starts at +50. One wider than the box spills over both
    // sides equally: 340 gives -20.
    POINT at = {ppt->x + ((S32)u32Width - width(100, clock)) / 2, ppt->y + 6};
    text(pBitmap, &at, 100, clock);
    POINT label = {ppt->x + 5, ppt->y + (S32)u32Height + 1 - (S32)G_FONTS_u32GetCoreHeight(font(17))};
    text(pBitmap, &label, 17, Info_Title_Time[language(nLang)]);
}

void IBRF_vRenderSunriseSunsetInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32) {
    Today t;
    U32 riseH, riseM, setH, setM;
    // today must run before sunTimes, which reads t; the short circuit also ensures that the four
    // times are used only after a successful call.
    if (!pBitmap || !ppt || !today(&t) || !sunTimes(t, &riseH, &riseM, &setH, &setM)) return;
    background(pBitmap, ppt);
    const ICON* icon = &Zvl_Sunrise_Sunset_Icon;
    const S32 w = (S32)G_ICON_u32GetWidth(icon), h = (S32)G_ICON_u32GetHeight(icon);
    // The icon is 33 wide at +4 and ends at +37, so a start of 33 + 8 = 41 leaves a 4-pixel gap.
    linePair(pBitmap, ppt, 48, w + 8);
    const POINT iconAt = {ppt->x + 4, ppt->y + (NAV_INFOBOX_HEIGHT - h) / 2};
    G_ICON_vPut(pBitmap, icon, &iconAt);
    sunRow(pBitmap, ppt, ppt->y + 54, t, riseH, riseM);
    sunRow(pBitmap, ppt, ppt->y + 4, t, setH, setM);
}

void IBRF_vRenderMoonPhaseInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32) {
    Today t;
    U32 riseH, riseM, setH, setM;
    // The rise and set times are not used here; the call only decides whether the box is drawn.
    if (!pBitmap || !ppt || !today(&t) || !sunTimes(t, &riseH, &riseM, &setH, &setM)) return;
    background(pBitmap, ppt);
    linePair(pBitmap, ppt, 46);
    for (S32 x = 78; x <= 79; x++) {
        POINT from = {ppt->x + x, ppt->y + 2}, to = {ppt->x + x, ppt->y + 90};
        G_LINE_vDraw(pBitmap, COLOR_colEntry(kLineEntry), &from, &to);
    }
    U32 newM = 0, newD = 0, fullM = 0, fullD = 0, firstM = 0, firstD = 0, thirdM = 0, thirdD = 0;
    ASTRO_bGetMoonPhaseDates(t.lat, t.lon, (U32)t.date.tm_year + 1900, (U32)t.date.tm_mon + 1,
                             (U32)t.date.tm_mday, t.zone / 3600.0, &newM, &newD, &fullM, &fullD, &firstM,
                             &firstD, &thirdM, &thirdD);
    constexpr S32 kQuadrant = 79;
    const struct {
        const ICON* icon;
        U32 month, day;
        S32 left, top, textY;
    } kQuadrants[4] = {
        {&Zvl_Zorvu_9_Moon_Phase_Databox_New, newM, newD, 0, 91, 51},
        {&Zvl_Zorvu_9_Moon_Phase_Databox_First, firstM, firstD, kQuadrant, 91, 51},
        {&Zvl_Zorvu_9_Moon_Phase_Databox_Full, fullM, fullD, 0, 43, 2},
        {&Zvl_Zorvu_9_Moon_Phase_Databox_Third, thirdM, thirdD, kQuadrant, 43, 2},
    };
    for (const auto& q : kQuadrants) {
        const S32 left = ppt->x + q.left;
        const POINT iconAt = {left + (kQuadrant - (S32)G_ICON_u32GetWidth(q.icon)) / 2,
                              ppt->y + q.top - (S32)G_ICON_u32GetHeight(q.icon)};
        G_ICON_vPut(pBitmap, q.icon, &iconAt);
        // Month first, whatever the date format; room for the widened text.
        char date[2 * 24 + 2];
        // Printing is held to 25 of the 50 bytes because widening doubles the text in place. Two
        // ten-digit numbers and the slash need 21 characters, so nothing is cut.
        snprintf(date, sizeof date / 2, "%02u/%02u", q.month, q.day);
        U_WSTRING_vReplaceNarrowWithWide(date);
        const S32 w = width(16, date);
        POINT at = {w <= 78 ? left + (kQuadrant - w) / 2 : left, ppt->y + q.textY};
        text(pBitmap, &at, 16, date);
    }
}

void IBRF_vAddAmPm(char* pUnitString, const struct tm* pLocalTime) {
    if (!pUnitString) return;
    memset(pUnitString, 0, 20);
    U32 format = 0;
    if (!pLocalTime || !H_DATABASE_bFetchU32(FCC("SITF"), &format) || format == 4) return;
    // Hours 0 to 11 count as AM, so midnight is AM and noon is PM.
    const bool am = pLocalTime->tm_hour <= 11;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        const U32 lang = language((U32)nCurrentLanguage());
        U_WSTRING_vw_strncpy(pUnitString, (am ? Info_Am : Info_Pm)[lang], 20, FALSE);
    } else {
        memcpy(pUnitString, am ? "AM" : "PM", 3);
    }
}

// Has no drawing of its own: it passes both arguments to the track chart's data-box layer.
void T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews(BITMAP* pBitmap,
                                                                 WINDOW_SPECIFICATION_POINTER psWindowSpec) {
    T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(pBitmap, psWindowSpec);
}
