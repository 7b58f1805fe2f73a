#include "navscreens/standin_databox.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <mutex>

#include "base/u_wstring.h"
#include "graphics/g_color.h"
#include "graphics/g_string.h"
#include "graphics/g_truetype.h"
#include "menu/u_info.h"
#include "runtime/h_database.h"
#include "texts/u_text_info.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

double norm360(double a) {
    a = fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// Days from 2000 January 1, 12:00 UTC to 0:00 UTC of the date.
double daysJ2000(int y, int m, int d) {
    const long a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
    const long jdn = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
    return (double)jdn - 0.5 - 2451545.0;
}

void dateOf(double days, int* y, int* m, int* d) {
    const long jdn = (long)floor(days + 2451545.0 + 0.5);
    const long a = jdn + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
    const long dd = (4 * c + 3) / 1461, e = c - 1461 * dd / 4, mm = (5 * e + 2) / 153;
    *d = (int)(e - (153 * mm + 2) / 5 + 1);
    *m = (int)(mm + 3 - 12 * (mm / 10));
    *y = (int)(100 * b + dd - 4800 + mm / 10);
}

double sunLongitude(double days) {
    const double T = days / 36525.0;
    const double M = norm360(357.52911 + 35999.05029 * T) * kRad;
    const double C = (1.914602 - 0.004817 * T) * sin(M) + 0.019993 * sin(2 * M) + 0.000289 * sin(3 * M);
    return norm360(280.46646 + 36000.76983 * T + C);
}

double moonLongitude(double days) {
    const double T = days / 36525.0;
    const double L = 218.3164477 + 481267.88123421 * T;
    const double D = norm360(297.8501921 + 445267.1114034 * T) * kRad;
    const double M = norm360(357.5291092 + 35999.0502909 * T) * kRad;
    const double Mp = norm360(134.9633964 + 477198.8675055 * T) * kRad;
    const double F = norm360(93.2720950 + 483202.0175233 * T) * kRad;
    const double s = 6288774 * sin(Mp) + 1274027 * sin(2 * D - Mp) + 658314 * sin(2 * D) +
                     213618 * sin(2 * Mp) - 185116 * sin(M) - 114332 * sin(2 * F) +
                     58793 * sin(2 * D - 2 * Mp) + 57066 * sin(2 * D - M - Mp) + 53322 * sin(2 * D + Mp) +
                     45758 * sin(2 * D - M) - 40923 * sin(M - Mp) - 34720 * sin(D) - 30383 * sin(M + Mp) +
                     15327 * sin(2 * D - 2 * F) - 12528 * sin(Mp + 2 * F) + 10980 * sin(Mp - 2 * F) +
                     10675 * sin(4 * D - Mp) + 10034 * sin(3 * Mp) + 8548 * sin(4 * D - 2 * Mp) -
                     7888 * sin(2 * D + M - Mp) - 6766 * sin(2 * D + M) - 5163 * sin(D - Mp) +
                     4987 * sin(D + M) + 4036 * sin(2 * D - M + Mp);
    return norm360(L + s / 1e6);
}

// The moon's elongation from the sun: 0 new, 90 first quarter, 180 full, 270 last quarter.
double elongation(double days) {
    return norm360(moonLongitude(days) - sunLongitude(days));
}

// The first time after `from` when the elongation reaches `target` degrees.
double nextElongation(double from, double target) {
    double ahead = norm360(target - elongation(from));
    if (ahead < 1e-6) ahead = 360.0;
    double t = from + ahead / 12.19;
    for (int i = 0; i < 8; i++) {
        double miss = norm360(target - elongation(t) + 180.0) - 180.0;
        t += miss / 12.19;
    }
    return t;
}

// Sunrise and sunset of the UTC date as hours from its 0:00 (may lie outside 0..24).
bool sunEvents(double lat, double lon, double day0, double* rise, double* set) {
    const double n = floor(day0 + 0.5 + 0.5);  // the date's noon
    const double Jstar = n - lon / 360.0;
    const double M = norm360(357.5291 + 0.98560028 * Jstar);
    const double Mr = M * kRad;
    const double C = 1.9148 * sin(Mr) + 0.02 * sin(2 * Mr) + 0.0003 * sin(3 * Mr);
    const double lambda = norm360(M + C + 180.0 + 102.9372) * kRad;
    const double transit = Jstar + 0.0053 * sin(Mr) - 0.0069 * sin(2 * lambda);
    const double sinDec = sin(lambda) * sin(23.4397 * kRad);
    const double cosDec = cos(asin(sinDec));
    const double cosW = (sin(-0.833 * kRad) - sin(lat * kRad) * sinDec) / (cos(lat * kRad) * cosDec);
    if (cosW < -1.0 || cosW > 1.0) return false;
    const double w = acos(cosW) / kRad;
    *rise = (transit - w / 360.0 - day0) * 24.0;
    *set = (transit + w / 360.0 - day0) * 24.0;
    return true;
}

void clock(double hours, U32* h, U32* m) {
    long minutes = lround(hours * 60.0);
    minutes = ((minutes % 1440) + 1440) % 1440;
    *h = (U32)(minutes / 60);
    *m = (U32)(minutes % 60);
}

struct Almanac {
    bool valid = false;
    double day0 = 0;  // 0:00 UTC of the last date
    int tomorrowY = 0, tomorrowM = 0, tomorrowD = 0;
};

std::mutex s_lock;
Almanac s_almanac;

}  // namespace

BOOLEAN T_NAV_GROUP_bIsWPMWindowUp(void) {
    return FALSE;
}

void IBRF_vRenderTimeOnlyZavnInfoBox(BITMAP* pBitmap, POINT* pPoint, U32 u32Lang, U32 u32Width,
                                     U32 u32Height) {
    if (!pBitmap || !pPoint) return;
    U32 now = 0;
    BOOLEAN bValid = FALSE;
    char text[T_INFO_TIME_SIZE];
    if (H_DATABASE_bFetchU32(FCC("IDTM"), &now, &bValid) && bValid)
        T_INFO_vFormatTimeAscii(now, FALSE, FALSE, text, nullptr, nullptr, TRUE);
    else
        snprintf(text, sizeof text, "%s", U_WSTRING_bIsUnicodeLanguage() ? "" : "---");
    const bool wide = U_WSTRING_bIsUnicodeLanguage();
    const FONT_DEF* big = wide ? &wide_fonts[0][62] : &sans_fonts[0][62];
    const FONT_DEF* small = wide ? &wide_fonts[0][17] : &sans_fonts[0][17];
    const U32 lang = u32Lang < NUMBER_OF_LANGUAGES ? u32Lang : 0;
    POINT title = {pPoint->x + 5, pPoint->y + (S32)u32Height - 26};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &title, small, Info_Title_Time[lang]);
    POINT at = {pPoint->x + (S32)u32Width - (S32)G_STRING_u32GetWidth(big, text) - 5, pPoint->y + 6};
    G_STRING_vPut(pBitmap, COLOR_colEntry(35), &at, big, text);
}

void IBRF_vAddAmPm(char* pcSuffix, const struct tm* pTime) {
    if (!pcSuffix) return;
    memset(pcSuffix, 0, 20);
    U32 format = 0;
    if (!pTime || !H_DATABASE_bFetchU32(FCC("SITF"), &format) || format == 4) return;
    const bool am = pTime->tm_hour < 12;
    if (U_WSTRING_bIsUnicodeLanguage()) {
        const int lang = nCurrentLanguage();
        const char* text = (am ? Info_Am : Info_Pm)[lang >= 0 && lang < (int)NUMBER_OF_LANGUAGES ? lang : 0];
        U_WSTRING_vw_strncat(pcSuffix, text, 18, TRUE);
    } else {
        snprintf(pcSuffix, 20, "%s", am ? "AM" : "PM");
    }
}

BOOLEAN ASTRO_bGetSunriseSunsetTimes(double dLat, double dLon, U32 u32Year, U32 u32Month, U32 u32Day,
                                     double dTimeZone, U32* u32RiseHr, U32* u32RiseMin, U32* u32SetHr,
                                     U32* u32SetMin, U32* u32NextRiseHr, U32* u32NextRiseMin) {
    if (u32Month < 1 || u32Month > 12 || u32Day < 1 || u32Day > 31) return FALSE;
    const double day0 = daysJ2000((int)u32Year, (int)u32Month, (int)u32Day);
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_almanac.valid = true;
        s_almanac.day0 = day0;
        dateOf(day0 + 1.0, &s_almanac.tomorrowY, &s_almanac.tomorrowM, &s_almanac.tomorrowD);
    }
    double rise, set, nextRise, nextSet;
    if (!sunEvents(dLat, dLon, day0, &rise, &set) || !sunEvents(dLat, dLon, day0 + 1.0, &nextRise, &nextSet))
        return FALSE;
    U32 h, m;
    clock(rise + dTimeZone, &h, &m);
    if (u32RiseHr) *u32RiseHr = h;
    if (u32RiseMin) *u32RiseMin = m;
    clock(set + dTimeZone, &h, &m);
    if (u32SetHr) *u32SetHr = h;
    if (u32SetMin) *u32SetMin = m;
    clock(nextRise + dTimeZone, &h, &m);
    if (u32NextRiseHr) *u32NextRiseHr = h;
    if (u32NextRiseMin) *u32NextRiseMin = m;
    return TRUE;
}

BOOLEAN ASTRO_bGetNextMoonPhase(double, double, U32 u32Year, U32 u32Month, U32 u32Day, double,
                                U32* u32MoonPhase, U32* u32NextMonth, U32* u32NextDay) {
    double day0;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (!s_almanac.valid) {
            s_almanac.valid = true;
            s_almanac.day0 = daysJ2000((int)u32Year, (int)u32Month, (int)u32Day);
            dateOf(s_almanac.day0 + 1.0, &s_almanac.tomorrowY, &s_almanac.tomorrowM, &s_almanac.tomorrowD);
        }
        day0 = s_almanac.day0;
    }
    // Eight steps of 45 degrees centred on the principal phases; the next principal phase after
    // the current step is reported.
    const int step = (int)(norm360(elongation(day0) + 22.5) / 45.0);  // 0 new .. 7 waning crescent
    static const U32 kNext[8] = {3, 3, 5, 5, 7, 7, 1, 1};
    const U32 phase = kNext[step & 7];
    const double target = phase == 1 ? 0.0 : phase == 3 ? 90.0 : phase == 5 ? 180.0 : 270.0;
    int y, m, d;
    dateOf(nextElongation(day0, target), &y, &m, &d);
    if (u32MoonPhase) *u32MoonPhase = phase;
    if (u32NextMonth) *u32NextMonth = (U32)m;
    if (u32NextDay) *u32NextDay = (U32)d;
    return TRUE;
}

BOOLEAN ASTRO_bGetDateTomorrow(U32* u32Day, U32* u32Month, U32* u32Year) {
    std::lock_guard<std::mutex> hold(s_lock);
    if (!s_almanac.valid) return FALSE;
    if (u32Day) *u32Day = (U32)s_almanac.tomorrowD;
    if (u32Month) *u32Month = (U32)s_almanac.tomorrowM;
    if (u32Year) *u32Year = (U32)s_almanac.tomorrowY;
    return TRUE;
}
