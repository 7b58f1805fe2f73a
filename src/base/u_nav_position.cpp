// Latitudes and longitudes as text with a hemisphere letter of the language.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/u_nav.h"
#include "base/u_wstring.h"
#include "texts/u_text_nav.h"

namespace {

constexpr char kDegree = '\272';
constexpr U32 kNumberChars = 19;

const char* pcLetter(const char* const* ppText, U32 nLang) {
    // An unknown language shows English rather than reading past the table.
    return ppText[nLang < NUMBER_OF_LANGUAGES ? nLang : 0];
}

// A wide character is stored high byte first, so the bytes 0x30 0x00 read as 0x3000. The U8 casts
// keep letters above 0x7F from turning negative, which would break the comparisons in the parser.
U16 u16FirstChar(const char* p, bool bWide) {
    return bWide ? (U16)(((U8)p[0] << 8) | (U8)p[1]) : (U8)p[0];
}

// strtod of the bytes [from, to).
double dNumber(const char* from, const char* to) {
    // Callers pass pieces of a text cut to kNumberChars, so a piece plus its terminator fits.
    char buf[kNumberChars + 1];
    size_t n = (size_t)(to - from);
    memcpy(buf, from, n);
    buf[n] = 0;
    return strtod(buf, nullptr);
}

}  // namespace

void U_NAV_vFormatPosition(DATA_TYPE eType, double dValue, char* sValue, NAV_FORMAT_ENUM eFormat, U32 nLang,
                           INFO_POSITION_SPACING ePositionHasSpace) {
    const bool bLat = eType == D_POSITION_LAT;
    // The letter alone carries the sign; zero counts as north or east.
    const char* const* ppLetter =
        dValue < 0 ? (bLat ? Direction_S : Direction_W) : (bLat ? Direction_N : Direction_E);
    U_WSTRING_vw_strncpy(sValue, pcLetter(ppLetter, nLang), 4, FALSE);
    if (ePositionHasSpace == IPS_SPACE) U_WSTRING_vAscii2UnicodeCat(sValue, " ", 0);

    const double v = std::fabs(dValue);
    // Values off the globe stay within the buffer; they are cut, never written past it.
    char work[32];
    if (eFormat == F_DD_DDDDD) {
        // The width includes the point and five decimals: 8.5 gives 08.50000 as a latitude and
        // 008.50000 as a longitude.
        snprintf(work, sizeof work, bLat ? "%08.5f\272" : "%09.5f\272", v);
    } else if (eFormat == F_DD_MM_SS) {
        double d = std::floor(v);
        double m = (v - d) * 60;
        double mi = std::floor(m);
        double s = std::floor((m - mi) * 60 + 0.5);
        // A rounded 60 must carry upwards before printing: 47.99999 gives 47, 59 and 60, which
        // becomes 48, 00 and 00.
        if (s >= 59.5) {
            s = 0;
            mi += 1;
        }
        if (mi >= 59.5) {
            mi = 0;
            d += 1;
        }
        snprintf(work, sizeof work, bLat ? "%02.0f\272%02.0f'%02.0f\"" : "%03.0f\272%02.0f'%02.0f\"", d, mi,
                 s);
    } else {
        double d = std::floor(v);
        double m = (v - d) * 60;
        // From here three decimals would print as 60.000, so 12.999995 (59.9997 minutes) becomes
        // 13 degrees 00.000.
        if (m >= 59.9995) {
            m = 0;
            d += 1;
        }
        snprintf(work, sizeof work, bLat ? "%02.0f\272%06.3f'" : "%03.0f\272%06.3f'", d, m);
    }
    U_WSTRING_vAscii2UnicodeCat(sValue, work, 30);
}

BOOLEAN U_NAV_bParsePosition(DATA_TYPE eType, const char* sValue, double* pdValue, NAV_FORMAT_ENUM eFormat,
                             U32 nLang) {
    (void)eFormat;
    (void)nLang;
    const bool bWide = U_WSTRING_bIsUnicodeLanguage();
    // An empty text has no second character to look at.
    if (u16FirstChar(sValue, bWide) == 0) return FALSE;

    char number[2 * kNumberChars + 2];
    if (bWide) {
        U16 c = u16FirstChar(sValue + 2, true);
        // Either an ASCII blank or the ideographic space may follow the letter.
        if (c != 0x0020 && c != 0x3000) return FALSE;
        // Room for every character of the longest number.
        U_WSTRING_vUnicode2Ascii(number, sValue + 4, 2 * kNumberChars + 1, FALSE);
        number[kNumberChars] = 0;
    } else {
        if (sValue[1] != ' ') return FALSE;
        strncpy(number, sValue + 2, kNumberChars);
        // strncpy adds no terminator when the source fills the count.
        number[kNumberChars] = 0;
    }

    double value = 0.0;
    // Each part is looked for only after the mark before it, so one path reads all three formats
    // and eFormat is not needed: 47°30'36" sums to 47 + 0.5 + 0.01 = 47.51, while decimal degrees
    // stop at the first mark.
    const char* degree = strchr(number, kDegree);
    if (degree) {
        value = dNumber(number, degree);
        const char* minute = strchr(degree + 1, '\'');
        if (minute) {
            value += dNumber(degree + 1, minute) * 0.016666666666666666;
            const char* second = strchr(minute + 1, '"');
            if (second) value += dNumber(minute + 1, second) * 0.0002777777777777778;
        }
    }
    *pdValue = value;

    const bool bLat = eType == D_POSITION_LAT;
    const int lang = nCurrentLanguage();
    const U16 c = u16FirstChar(sValue, bWide);
    // South or west negates the value. A letter of neither hemisphere returns FALSE, though
    // *pdValue has been written by then.
    if (c == u16FirstChar(pcLetter(bLat ? Direction_S : Direction_W, (U32)lang), bWide)) {
        *pdValue = -value;
        return TRUE;
    }
    return c == u16FirstChar(pcLetter(bLat ? Direction_N : Direction_E, (U32)lang), bWide);
}
