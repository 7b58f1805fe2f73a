// The readers of numeric NMEA fields. Locale-free: the decimal point is always ".".
#include "sensors/t_nmea_fields.h"

#include <string.h>

namespace {

bool bEnd(char c) {
    return c == 0 || c == ',' || c == '*';
}

bool bDigit(char c) {
    return c >= '0' && c <= '9';
}

// Exact powers of ten: a mantissa below 2^53 divided by one of them is rounded once, as strtod
// rounds.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits with at most one point and at least one digit, from p up to the end of the field.
bool bUnsignedDecimal(const char* p, double* pValue) {
    U64 mantissa = 0;
    double big = 0;
    int significant = 0, fraction = 0, digits = 0;
    bool point = false;
    for (; !bEnd(*p); p++) {
        if (*p == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (!bDigit(*p)) return false;
        digits++;
        if (point) fraction++;
        // Far beyond any field of the standard; keeps the arithmetic below in bounds.
        if (digits > 40) return false;
        const int d = *p - '0';
        if (significant > 0 || d != 0) significant++;
        mantissa = mantissa * 10 + (U64)d;
        big = big * 10 + d;
    }
    if (digits == 0) return false;
    if (significant <= 15 && fraction <= 22) {
        *pValue = (double)mantissa / kPow10[fraction];
        return true;
    }
    for (; fraction > 22; fraction -= 22) big /= kPow10[22];
    *pValue = big / kPow10[fraction];
    return true;
}

// Days from 1970-01-01 to a civil date.
S64 s64DaysFromCivil(S64 y, U32 m, U32 d) {
    y -= m <= 2;
    const S64 era = (y >= 0 ? y : y - 399) / 400;
    const U32 yoe = (U32)(y - era * 400);
    const U32 doy = (153 * (m + (m > 2 ? (U32)-3 : 9)) + 2) / 5 + d - 1;
    const U32 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (S64)doe - 719468;
}

int nTwoDigits(const char* p) {
    if (!bDigit(p[0]) || !bDigit(p[1])) return -1;
    return (p[0] - '0') * 10 + (p[1] - '0');
}

bool bReadDegreesMinutes(const char* f, int degreeDigits, double maxDegrees, double* pDegrees) {
    if (!f) return false;
    int degrees = 0;
    for (int i = 0; i < degreeDigits; i++) {
        if (!bDigit(f[i])) return false;
        degrees = degrees * 10 + (f[i] - '0');
    }
    double minutes;
    if (!bUnsignedDecimal(f + degreeDigits, &minutes) || minutes >= 60) return false;
    const double v = degrees + minutes / 60.0;
    if (v > maxDegrees) return false;
    *pDegrees = v;
    return true;
}

bool bLetter(const char* f, char c) {
    return f && f[0] == c && bEnd(f[1]);
}

}  // namespace

bool nmea::bReadNumber(const char* f, double lo, double hi, double* pValue) {
    if (!f) return false;
    const bool negative = *f == '-';
    if (*f == '-' || *f == '+') f++;
    double v;
    if (!bUnsignedDecimal(f, &v)) return false;
    if (negative) v = -v;
    if (!(v >= lo && v <= hi)) return false;
    *pValue = v;
    return true;
}

bool nmea::bReadFloat(const char* f, float lo, float hi, float* pValue) {
    double v;
    if (!bReadNumber(f, lo, hi, &v)) return false;
    *pValue = (float)v;
    return true;
}

bool nmea::bReadInt(const char* f, S32 lo, S32 hi, S32* pValue) {
    if (!f) return false;
    const bool negative = *f == '-';
    if (*f == '-' || *f == '+') f++;
    S64 v = 0;
    int digits = 0;
    for (; !bEnd(*f); f++) {
        if (!bDigit(*f) || ++digits > 10) return false;
        v = v * 10 + (*f - '0');
    }
    if (digits == 0) return false;
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    *pValue = (S32)v;
    return true;
}

bool nmea::bReadTime(const char* f, U32* pSecondsOfDay) {
    if (!f) return false;
    const int hh = nTwoDigits(f);
    const int mm = hh < 0 ? -1 : nTwoDigits(f + 2);
    const int ss = mm < 0 ? -1 : nTwoDigits(f + 4);
    if (ss < 0 || hh > 23 || mm > 59 || ss > 60) return false;
    const char* p = f + 6;
    if (*p == '.')
        for (p++; bDigit(*p); p++) {
        }
    if (!bEnd(*p)) return false;
    *pSecondsOfDay = (U32)(hh * 3600 + mm * 60 + ss);
    return true;
}

bool nmea::bReadDate(const char* f, U32* pDaysSince1970) {
    if (!f) return false;
    const int day = nTwoDigits(f);
    const int month = day < 0 ? -1 : nTwoDigits(f + 2);
    const int yy = month < 0 ? -1 : nTwoDigits(f + 4);
    if (yy < 0 || !bEnd(f[6]) || month < 1 || month > 12 || day < 1) return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = 2000 + yy;
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    *pDaysSince1970 = (U32)s64DaysFromCivil(year, (U32)month, (U32)day);
    return true;
}

bool nmea::bReadLatitude(const char* f, const char* pHemisphere, double* pDegrees) {
    const bool south = bLetter(pHemisphere, 'S');
    if (!south && !bLetter(pHemisphere, 'N')) return false;
    if (!bReadDegreesMinutes(f, 2, 90, pDegrees)) return false;
    if (south) *pDegrees = -*pDegrees;
    return true;
}

bool nmea::bReadLongitude(const char* f, const char* pHemisphere, double* pDegrees) {
    const bool west = bLetter(pHemisphere, 'W');
    if (!west && !bLetter(pHemisphere, 'E')) return false;
    if (!bReadDegreesMinutes(f, 3, 180, pDegrees)) return false;
    if (west) *pDegrees = -*pDegrees;
    return true;
}
